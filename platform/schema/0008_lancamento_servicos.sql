-- What the services of the entry screen keep beyond the entry tables.
--
-- (The FCont flag per company and month that the entry screen reads is the
-- view VW_TEMP_SPED_FCONT_REF of 0002.)

-- General parameters of the installation: one row, key 1.
-- BDLANCCONCILIADOMENS 'TRUE': ask before a reconciled entry is altered.
CREATE TABLE TPARGER (
  BDCHAVE              INTEGER    NOT NULL,
  BDLANCCONCILIADOMENS VARCHAR(5) DEFAULT 'TRUE',
  CONSTRAINT PK_TPARGER PRIMARY KEY (BDCHAVE)
);

INSERT INTO TPARGER (BDCHAVE, BDLANCCONCILIADOMENS) VALUES (1, 'TRUE');

-- 'TRUE' when the company numbers its SPED transactions by hand (the entry
-- screen then neither closes a balanced transaction without asking nor
-- offers the user's open transaction). A branch follows its head office.
ALTER TABLE TEMPRESAS ADD COLUMN BDTRANSACAOMANUAL VARCHAR(5) DEFAULT 'FALSE';

-- The entry screen lists the user's last entries of a company and looks for
-- the transaction the user left open.
CREATE INDEX IX_TLAN_USUARIO ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDCODUSU, BDCHAVE);

-- Generated entries are found again by the run that posted them.
CREATE INDEX IX_TLAN_CHAVEONLINE ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDTIPOLAN, BDCHAVEONLINE);
