-- Kept balances: the debits and credits of the entries of ZORV_EMPRESAS_TLAN
-- summed per company, account, participant, month and book, and per
-- company, account, cost centre, month and book from the splits of
-- ZORV_EMPRESAS_TLCC. The entry manager keeps them in the transaction that
-- posts, alters or deletes an entry (platform/accounting/SaldosMGR.h), so
-- trial balances read a few rows per account instead of every entry.
--
-- BDCODTPLA is an analytic account (synthetic totals are summed at read
-- time by classification). BDCODTERCEIRO is the participant of the entry's
-- side, 0 for none. BDANOMES is the month of BDDATA (yyyymm).
-- BDCONTABILIZACAO is the book the entry was posted in, as the entry has
-- it: 0 both, 1 fiscal, 2 corporate (-1 when the entry has none); a read
-- for book 1 takes the rows of books 0 and 1. BDVLRDEB and BDVLRCRE are
-- the sums of the debits and credits (money). A row whose sums both reach
-- zero is removed.
CREATE TABLE ZORV_SALDOS (
  BDCODEMP         INTEGER  NOT NULL,
  BDCODTPLA        INTEGER  NOT NULL,
  BDCODTERCEIRO    INTEGER  NOT NULL,
  BDANOMES         INTEGER  NOT NULL,
  BDCONTABILIZACAO INTEGER  NOT NULL,
  BDVLRDEB         CURRENCY NOT NULL,
  BDVLRCRE         CURRENCY NOT NULL,
  CONSTRAINT PK_ZORV_SALDOS PRIMARY KEY (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO)
);

-- The same per cost centre (plan BDCODCENTRO, centre BDCODTPCC): the split
-- rows of a side count on that side's account.
CREATE TABLE ZORV_SALDOS_CC (
  BDCODEMP         INTEGER  NOT NULL,
  BDCODTPLA        INTEGER  NOT NULL,
  BDCODCENTRO      INTEGER  NOT NULL,
  BDCODTPCC        INTEGER  NOT NULL,
  BDANOMES         INTEGER  NOT NULL,
  BDCONTABILIZACAO INTEGER  NOT NULL,
  BDVLRDEB         CURRENCY NOT NULL,
  BDVLRCRE         CURRENCY NOT NULL,
  CONSTRAINT PK_ZORV_SALDOS_CC PRIMARY KEY (BDCODEMP, BDCODTPLA, BDCODCENTRO, BDCODTPCC, BDANOMES, BDCONTABILIZACAO)
);
