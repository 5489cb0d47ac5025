-- The entry lists open on one company and a period, newest first: with the
-- key in the date index the first page of a month comes straight from the
-- index, in order, without sorting the month. The index it replaces is its
-- prefix, so every statement that used that one uses this one.
DROP INDEX IX_TLAN_DATA;
CREATE INDEX IX_TLAN_DATA_CHAVE ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDDATA, BDCHAVE);
