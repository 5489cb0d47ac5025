-- Most entries have no transaction, branch counterpart or integration key:
-- an index on such a column holds a row per entry all the same, and every
-- posting pays for it. Indexed only where the column is filled, they serve
-- the same look-ups (every statement that reads them compares the column
-- with a value, which the database takes as "is not null") and cost
-- nothing to an entry without the column.
DROP INDEX IX_TLAN_TRANSACAO;
CREATE INDEX IX_TLAN_TRANSACAO ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDTRANSACAO) WHERE BDTRANSACAO IS NOT NULL;

DROP INDEX IX_TLAN_FILIAL;
CREATE INDEX IX_TLAN_FILIAL ON ZORV_EMPRESAS_TLAN (BDFILIAL, BDDATA) WHERE BDFILIAL IS NOT NULL;

DROP INDEX IX_TLAN_CHAVEONLINE;
CREATE INDEX IX_TLAN_CHAVEONLINE ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDTIPOLAN, BDCHAVEONLINE) WHERE BDCHAVEONLINE IS NOT NULL;
