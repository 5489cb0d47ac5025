-- The compare of a migration reads the company's migrated rows once, by
-- company, and keeps their source keys in memory: nothing looks a single
-- source key up. An index led by the source key (a SHA-1, in no order)
-- made every migrated row land at a random place of a large index; one by
-- company alone takes the rows in the order they are written.
DROP INDEX IX_TLAN_MIGRACAO_ORIGEM;
CREATE INDEX IX_TLAN_MIGRACAO_EMPRESA ON ZORV_TLAN_MIGRACAO (BDCODEMP);
