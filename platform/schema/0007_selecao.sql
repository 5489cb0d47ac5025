-- What the selectors of the screens keep: the account selections users save
-- per screen and company.
--
-- The cost centres ticked in a cost-centre selector are NOT kept here. They
-- go to TMP_EMPRESAS_TPCC_SELECT (BDCODTPCC), which report statements read
-- as "... IN (SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT)". That table
-- is a temporary one: every connection (one user's session) has its own,
-- created by the selector on the connection's first use, and no other
-- session ever sees its rows. A table made here would be one table for all
-- users, and the statement above would read everybody's cost centres.

-- Accounts a user ticked in the account selection of a screen, per company
-- and chart (the chart is the company's when the selection was saved).
-- BDCODUSU 0 holds the screen's default configuration, shared by every
-- user. BDTELA is the screen's class name.
CREATE TABLE ZORV_SELECAO_CONTAS (
  BDCODUSU       INTEGER      NOT NULL,
  BDTELA         VARCHAR(100) NOT NULL,
  BDCODEMP       INTEGER      NOT NULL,
  BDCODPLAPADRAO INTEGER      NOT NULL,
  BDCODTPLA      INTEGER      NOT NULL,
  CONSTRAINT PK_ZORV_SELECAO_CONTAS PRIMARY KEY (BDCODUSU, BDTELA, BDCODEMP, BDCODPLAPADRAO, BDCODTPLA)
);
