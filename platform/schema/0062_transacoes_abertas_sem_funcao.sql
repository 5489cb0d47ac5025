-- The index of open transactions again, with a condition free of functions.
-- On SQLite a function in the condition of an index may fail for any row, so
-- every statement that writes many entries at once (imports, migrations,
-- copies) had to keep a journal of every page it touched, to undo itself
-- halfway: several times the cost of the rows. A plain comparison cannot
-- fail. The look-up repeats this condition word for word, so that it still
-- takes the index, and keeps the case-blind test beside it for the rare
-- mark written in lower case.
DROP INDEX IF EXISTS IX_TLAN_TRANSACAO_ABERTA;
CREATE INDEX IX_TLAN_TRANSACAO_ABERTA ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDCODUSU, BDTRANSACAO, BDCHAVE)
  WHERE BDTRANSACAO > 0 AND (BDTRANFECHADA IS NULL OR BDTRANFECHADA <> 'TRUE');
