-- The on-screen ledger reads an account's entry sides a page at a time in
-- (date, key) order and sums them per day. The side indexes carry the key,
-- so a page is an index range that stops after its rows, and the columns
-- those sums read (book, value, reconciled flag of the side), so a node's
-- grouping never visits the table. Same number of indexes as before: the
-- two are replaced, not added.
DROP INDEX IX_TLAN_DEBITO;
CREATE INDEX IX_TLAN_DEBITO ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDDEBITO, BDDATA, BDCHAVE, BDCONTABILIZACAO, BDVALOR, BDCONCD);
DROP INDEX IX_TLAN_CREDITO;
CREATE INDEX IX_TLAN_CREDITO ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDCREDITO, BDDATA, BDCHAVE, BDCONTABILIZACAO, BDVALOR, BDCONCC);
