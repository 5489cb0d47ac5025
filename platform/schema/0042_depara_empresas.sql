-- Company mapping of the older product line: one row per company of this
-- product (BDCODEMP) with the accounting company (BDCODCONTABIL) and branch
-- (BDCODFILIAL) that identify it in the older line's books. Zero is a code
-- like any other there. BDCODEMP has no foreign key on purpose: the mapping
-- is often typed before the company is registered here.
CREATE TABLE ZORV_TPREP_DEPARA_EMPRESAS (
  BDCODEMP      INTEGER NOT NULL,
  BDCODCONTABIL INTEGER DEFAULT 0 NOT NULL,
  BDCODFILIAL   INTEGER DEFAULT 0 NOT NULL,
  CONSTRAINT PK_ZORV_TPREP_DEPARA_EMPRESAS PRIMARY KEY (BDCODEMP)
);
