-- Secondary charts of accounts: a second chart (a regulator's, a group's)
-- onto which a company maps the analytic accounts of its own chart, so that
-- the ledger and the trial balance can be printed over it.
--
-- TPLANO_SECUNDARIO names the charts; BDTIPO is the chart's kind as the
-- reports read it (1: a regulator's chart whose accounts are valid for a
-- range of years).
CREATE TABLE IF NOT EXISTS TPLANO_SECUNDARIO (
  BDCODPLAPADRAO_SEC INTEGER      NOT NULL,
  BDNOME             VARCHAR(100),
  BDTIPO             INTEGER      DEFAULT 0 NOT NULL,
  CONSTRAINT PK_TPLANO_SECUNDARIO PRIMARY KEY (BDCODPLAPADRAO_SEC)
);

-- The accounts of a secondary chart. BDCTALON is the dotted classification
-- (its number of points gives the level); BDCTALON_UNICO a classification
-- unique within the chart even when a regulator reuses one across the years
-- of validity (BDANOINIVALCOSIF to BDANOFIMVALCOSIF; empty: always valid).
-- BDTIPCTA is 0 for synthetic and 1 for analytic accounts.
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_SECUNDARIO (
  BDCODPLAPADRAO_SEC INTEGER      NOT NULL,
  BDCODTPLA          INTEGER      NOT NULL,
  BDCTALON           VARCHAR(40)  NOT NULL,
  BDCTALON_UNICO     VARCHAR(60),
  BDTIPCTA           INTEGER      DEFAULT 1 NOT NULL,
  BDNOMCTA           VARCHAR(150),
  BDANOINIVALCOSIF   INTEGER,
  BDANOFIMVALCOSIF   INTEGER,
  BDCODCOSIF         VARCHAR(20),
  CONSTRAINT PK_PLANOS_TPLA_SECUNDARIO PRIMARY KEY (BDCODPLAPADRAO_SEC, BDCODTPLA),
  CONSTRAINT CK_PLANOS_TPLA_SECUNDARIO_TIPO CHECK (BDTIPCTA IN (0, 1))
);

-- Ranges and first/last account of a chart run by classification.
CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_SEC_CTALON ON PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCTALON);
CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_SEC_UNICO ON PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCTALON_UNICO);

-- The mapping of a company's chart onto a secondary chart: each account of
-- the company's chart (BDCODPLAPADRAO, BDCODTPLA) goes to at most one
-- account of the secondary chart (BDCODPLAPADRAO_SEC, BDCODTPLA_SEC).
CREATE TABLE IF NOT EXISTS ZORV_PREPARACAO_TPLA_SECUNDARIO (
  BDCODEMP           INTEGER NOT NULL,
  BDCODPLAPADRAO     INTEGER NOT NULL,
  BDCODPLAPADRAO_SEC INTEGER NOT NULL,
  BDCODTPLA          INTEGER NOT NULL,
  BDCODTPLA_SEC      INTEGER NOT NULL,
  CONSTRAINT PK_ZORV_PREPARACAO_TPLA_SEC PRIMARY KEY (BDCODEMP, BDCODPLAPADRAO, BDCODPLAPADRAO_SEC, BDCODTPLA)
);

-- The secondary-chart menu of a company (its mapped charts) is served by the
-- key; the accounts mapped onto one secondary account by this index.
CREATE INDEX IF NOT EXISTS IX_PREPARACAO_TPLA_SEC_CONTA
  ON ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA_SEC);
