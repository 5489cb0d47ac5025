-- The trial balance reads the kept balances, and the entries only for what
-- those do not keep: the year-end closing entries to leave out of the
-- period (by type, or by the closing run that posted them). These indexes
-- find them without walking the period's entries.
CREATE INDEX IX_TLAN_TIPOLAN ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDTIPOLAN, BDDATA);

CREATE INDEX IX_TLAN_CHAVEZER ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVEZER) WHERE BDCHAVEZER IS NOT NULL;
