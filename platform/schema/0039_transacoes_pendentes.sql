-- The entries still without a SPED transaction number, by company and date:
-- the closing asks, before it writes anything, whether a period has any, and
-- in a company whose entries are all numbered the answer would otherwise
-- walk every entry of the period. Only the unnumbered entries are indexed.
CREATE INDEX IX_TLAN_SEM_TRANSACAO ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDDATA, BDCONTABILIZACAO)
  WHERE (BDTRANSACAO IS NULL OR BDTRANSACAO = 0);
