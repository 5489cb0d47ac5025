-- Balance transfer after a change of chart (ECD register I157).
--
-- A preparation is the old chart of a company as the ECD it delivered for
-- the year before shows it, kept under a code inside the current chart
-- (TPLANO_PADRAO_ECD_I157), with its old accounts (PLANOS_TPLA_ECD_I157)
-- and old cost centres (CENTROS_TPCC_ECD_I157) as read from the file, and
-- the mapping of each old account and cost centre onto the current chart
-- and cost-centre plan (PLANOS_TPLA_I157, CENTROS_TPCC_I157).

-- The header: BDCODPLAPADRAOI157 numbers the preparations of one chart;
-- BDARQUIVO is the delivered file it was read from; BDCODCENTRO the
-- cost-centre plan its old cost centres are mapped onto (null: none).
CREATE TABLE IF NOT EXISTS TPLANO_PADRAO_ECD_I157 (
  BDCODPLAPADRAO     INTEGER       NOT NULL,
  BDCODPLAPADRAOI157 INTEGER       NOT NULL,
  BDNOME             VARCHAR(100)  NOT NULL,
  BDARQUIVO          VARCHAR(1500),
  BDCODCENTRO        INTEGER,
  CONSTRAINT PK_TPLANO_PADRAO_ECD_I157 PRIMARY KEY (BDCODPLAPADRAO, BDCODPLAPADRAOI157),
  CONSTRAINT UQ_TPLANO_PADRAO_ECD_I157_NOME UNIQUE (BDCODPLAPADRAO, BDNOME)
);

-- The old accounts. BDCODTPLA numbers them inside the preparation in the
-- order of the file; BDCTALON is the account code as the file writes it,
-- BDCTALON_FISICO the dotted position the reader gives it from the order of
-- register I050, BDCTALONSUP the superior account's code. BDTIPCTA 0
-- synthetic, 1 analytic; BDCODGRUPOCTA the ECD group from the nature code
-- (1 assets, 2 liabilities, 3 equity, 4 result, 5 compensation, 6 others);
-- BDPARTICIPANTE 1 for an analytic account written as a participant
-- sub-account (its last part nine digits). BDVALOR_ORIGINAL and
-- BDDEBCRE_ORIGINAL: the closing balance of the file's last period, summed
-- over the cost centres (synthetic accounts: over the accounts under them).
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_ECD_I157 (
  BDCODPLAPADRAO     INTEGER       NOT NULL,
  BDCODPLAPADRAOI157 INTEGER       NOT NULL,
  BDCODTPLA          INTEGER       NOT NULL,
  BDCTALON           VARCHAR(100)  NOT NULL,
  BDCTALON_FISICO    VARCHAR(100),
  BDCTALONSUP        VARCHAR(100),
  BDNOMCTA           VARCHAR(150),
  BDTIPCTA           INTEGER       DEFAULT 1 NOT NULL,
  BDCODGRUPOCTA      INTEGER,
  BDPARTICIPANTE     INTEGER       DEFAULT 0 NOT NULL,
  BDVALOR_ORIGINAL   CURRENCY      DEFAULT 0 NOT NULL,
  BDDEBCRE_ORIGINAL  CHAR(1)       DEFAULT 'D' NOT NULL,
  CONSTRAINT PK_PLANOS_TPLA_ECD_I157 PRIMARY KEY (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPLA)
);
CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_ECD_I157_CTALON
  ON PLANOS_TPLA_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCTALON);

-- The old cost centres (register I100): BDCTALON the code in the file.
CREATE TABLE IF NOT EXISTS CENTROS_TPCC_ECD_I157 (
  BDCODPLAPADRAO     INTEGER       NOT NULL,
  BDCODPLAPADRAOI157 INTEGER       NOT NULL,
  BDCODTPCC          INTEGER       NOT NULL,
  BDCTALON           VARCHAR(100)  NOT NULL,
  BDNOMCTA           VARCHAR(150),
  CONSTRAINT PK_CENTROS_TPCC_ECD_I157 PRIMARY KEY (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPCC)
);

-- The mapping of an old account: destination account (null: not prepared)
-- and participant (null: none) of the chart BDCODPLAPADRAO.
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_I157 (
  BDCODPLAPADRAOECD  INTEGER NOT NULL,
  BDCODPLAPADRAOI157 INTEGER NOT NULL,
  BDCODTPLAI157      INTEGER NOT NULL,
  BDCODPLAPADRAO     INTEGER NOT NULL,
  BDCODTPLA          INTEGER,
  BDCODTER           INTEGER,
  CONSTRAINT PK_PLANOS_TPLA_I157 PRIMARY KEY (BDCODPLAPADRAOECD, BDCODPLAPADRAOI157, BDCODTPLAI157, BDCODPLAPADRAO)
);

-- The mapping of an old cost centre onto a cost centre of the plan.
CREATE TABLE IF NOT EXISTS CENTROS_TPCC_I157 (
  BDCODPLAPADRAOECD  INTEGER NOT NULL,
  BDCODPLAPADRAOI157 INTEGER NOT NULL,
  BDCODTPCCI157      INTEGER NOT NULL,
  BDCODCENTRO        INTEGER NOT NULL,
  BDCODTPCC          INTEGER,
  CONSTRAINT PK_CENTROS_TPCC_I157 PRIMARY KEY (BDCODPLAPADRAOECD, BDCODPLAPADRAOI157, BDCODTPCCI157, BDCODCENTRO)
);

-- Preparations of real-estate developers, kept per company: the header
-- only for now (BDCENTROCUSTO 'TRUE' when the company's cost-centre plan is
-- used). Their accounts and mapping come with the developer screens.
CREATE TABLE IF NOT EXISTS EMPRESAS_ECD_I157 (
  BDCODEMP           INTEGER       NOT NULL,
  BDCODPLAPADRAOI157 INTEGER       NOT NULL,
  BDNOME             VARCHAR(100)  NOT NULL,
  BDARQUIVO          VARCHAR(1500),
  BDCENTROCUSTO      VARCHAR(5)    DEFAULT 'FALSE' NOT NULL,
  CONSTRAINT PK_EMPRESAS_ECD_I157 PRIMARY KEY (BDCODEMP, BDCODPLAPADRAOI157),
  CONSTRAINT UQ_EMPRESAS_ECD_I157_NOME UNIQUE (BDCODEMP, BDNOME)
);
