-- The opening balance reads a company's kept months from the first month
-- of a year on (the years before come from ZORV_SALDOS_ANO). The key leads
-- with the account, so without this index that reading would walk every
-- month of every account; this one holds the whole row in month order and
-- answers it alone.
CREATE INDEX IX_SALDOS_MES ON ZORV_SALDOS (BDCODEMP, BDANOMES, BDCODTPLA, BDCODTERCEIRO, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE);
