-- Registers shared by every company: companies and their dated data, charts
-- of accounts, cost-centre and history plans, participants, users, banks.
--
-- Flags hold the texts 'TRUE'/'FALSE' (VARCHAR(5)); codes are integers and
-- a code of 0 or null means "none"; months are yyyymm integers; amounts are
-- CURRENCY.

-- ---------------------------------------------------------------------------
-- Companies and branches
-- ---------------------------------------------------------------------------

-- A branch names its head office in BDCODMATRIZ; a head office has it null
-- or 0. The plan codes and names here are the company's current data;
-- TEMPRESAS_REF keeps the data that change in time, per month of validity,
-- and the VW_ views below combine the two.
--
-- BDCODCENTRO and BDCODCENTROS both name the company's cost-centre plan
-- (TCENTROS); writers keep them equal. The company views give it as
-- BDCODCENTROS (the dated row's, else this one's, else BDCODCENTRO).
CREATE TABLE TEMPRESAS (
  BDCODEMP                INTEGER      NOT NULL,
  BDNOMEMP                VARCHAR(150),
  BDAPEEMP                VARCHAR(60),
  BDNOMFANEMP             VARCHAR(150),
  BDCNPJEMP               VARCHAR(18),
  BDCODMATRIZ             INTEGER,
  BDCODPLAPADRAO          INTEGER,
  BDCODPLAPADRAOREF       INTEGER,
  BDCODHIST               INTEGER,
  BDCODCENTRO             INTEGER,
  BDCODCENTROS            INTEGER,
  BDCODPLANOONLINE        INTEGER,
  BDENDEMP                VARCHAR(150),
  BDCODCID                INTEGER,
  BDNOMCID                VARCHAR(60),
  BDSIGLAUF               VARCHAR(2),
  BDDATAINIATIVEMP        DATE,
  -- registry office of the books: JUNTA, OAB or CARTÓRIO
  BDORGAOEMP              VARCHAR(20),
  BDDESCCARTEMP           VARCHAR(100),
  BDFORMATRIBUTACAO       INTEGER,
  BDTIPOCAEPF             INTEGER,
  BDABRIRRATEIO           VARCHAR(5)   DEFAULT 'FALSE',
  BDNAOPERMITERATEIOGRUPO VARCHAR(5)   DEFAULT 'FALSE',
  -- kinds of bookkeeping the company keeps
  BDCARNELEAO             VARCHAR(5)   DEFAULT 'FALSE',
  BDPRODUTORRURAL         VARCHAR(5)   DEFAULT 'FALSE',
  BDINCORPORADORAS        VARCHAR(5)   DEFAULT 'FALSE',
  -- bank statements through the statement service, and its code there
  BDDPX                   VARCHAR(5)   DEFAULT 'FALSE',
  BDCODWEB                VARCHAR(60),
  BDQZMREPORT             VARCHAR(5)   DEFAULT 'FALSE',
  -- access to the company's ERP service; the password column holds it only
  -- in the protected (encrypted) form the service client writes
  BDCHAVEACESSOOMIE       VARCHAR(200),
  BDSENHAOMIE             VARCHAR(400),
  CONSTRAINT PK_TEMPRESAS PRIMARY KEY (BDCODEMP)
);

CREATE INDEX IX_TEMPRESAS_MATRIZ ON TEMPRESAS (BDCODMATRIZ);

-- Company data valid from the month BDREFEMP (yyyymm) until the next row.
-- BDCODENQFED is 'TRUE' when the company exports the FCont in that period.
CREATE TABLE TEMPRESAS_REF (
  BDCODEMP                INTEGER      NOT NULL,
  BDREFEMP                INTEGER      NOT NULL,
  BDNOMEMP                VARCHAR(150),
  BDNOMFANEMP             VARCHAR(150),
  BDCODPLAPADRAO          INTEGER,
  BDCODPLAPADRAOREF       INTEGER,
  BDCODHIST               INTEGER,
  BDCODCENTROS            INTEGER,
  BDCODPLANOONLINE        INTEGER,
  BDENDEMP                VARCHAR(150),
  BDCODCID                INTEGER,
  BDCODCONT               INTEGER,
  BDABRIRRATEIO           VARCHAR(5)   DEFAULT 'FALSE',
  BDNAOPERMITERATEIOGRUPO VARCHAR(5)   DEFAULT 'FALSE',
  BDCODENQFED             VARCHAR(5)   DEFAULT 'FALSE',
  CONSTRAINT PK_TEMPRESAS_REF PRIMARY KEY (BDCODEMP, BDREFEMP)
);

-- Federal tax classification of a company from a month on.
CREATE TABLE TENQFED (
  BDCODEMP          INTEGER NOT NULL,
  BDREFEMP          INTEGER NOT NULL,
  BDFORMATRIBUTACAO INTEGER,
  CONSTRAINT PK_TENQFED PRIMARY KEY (BDCODEMP, BDREFEMP)
);

-- The month the month-dependent views answer for (at most one row, key 1).
-- Without a row they answer for the latest data.
CREATE TABLE ZORV_COMPETENCIA (
  BDCHAVE      INTEGER NOT NULL,
  BDREFERENCIA INTEGER NOT NULL,
  CONSTRAINT PK_ZORV_COMPETENCIA PRIMARY KEY (BDCHAVE)
);

-- Per company, the month of the TEMPRESAS_REF row in force: the latest one
-- not after the competence month, or the company's first one when all of
-- them come later.
CREATE VIEW VW_TEMPRESAS_REF_MAX_MIN AS
SELECT R.BDCODEMP,
       COALESCE(MAX(CASE WHEN R.BDREFEMP <= C.BDREFERENCIA THEN R.BDREFEMP END), MIN(R.BDREFEMP)) AS BDREFEMP
  FROM TEMPRESAS_REF R
 CROSS JOIN (SELECT COALESCE(MAX(BDREFERENCIA), 999912) AS BDREFERENCIA FROM ZORV_COMPETENCIA) C
 GROUP BY R.BDCODEMP;

-- Every company with its data in force in the competence month; a company
-- without dated rows with the register's own values. Each view is written
-- out over the tables, and each column of its first branch is a plain
-- column: that is what keeps the column types of a view on SQLite.
CREATE VIEW VW_TEMPRESAS_REF AS
SELECT R.BDCODEMP,
       R.BDREFEMP,
       R.BDNOMEMP,
       R.BDNOMFANEMP,
       R.BDCODPLAPADRAO,
       R.BDCODPLAPADRAOREF,
       R.BDCODHIST,
       R.BDCODCENTROS,
       R.BDCODPLANOONLINE,
       R.BDENDEMP,
       R.BDCODCID,
       R.BDCODCONT,
       R.BDABRIRRATEIO,
       R.BDNAOPERMITERATEIOGRUPO,
       R.BDCODENQFED
  FROM TEMPRESAS_REF R
  JOIN VW_TEMPRESAS_REF_MAX_MIN M ON M.BDCODEMP = R.BDCODEMP AND M.BDREFEMP = R.BDREFEMP
UNION ALL
SELECT E.BDCODEMP,
       NULL,
       E.BDNOMEMP,
       E.BDNOMFANEMP,
       E.BDCODPLAPADRAO,
       E.BDCODPLAPADRAOREF,
       E.BDCODHIST,
       COALESCE(E.BDCODCENTROS, E.BDCODCENTRO),
       E.BDCODPLANOONLINE,
       E.BDENDEMP,
       E.BDCODCID,
       NULL,
       E.BDABRIRRATEIO,
       E.BDNAOPERMITERATEIOGRUPO,
       CAST('FALSE' AS VARCHAR(5))
  FROM TEMPRESAS E
 WHERE NOT EXISTS (SELECT 1 FROM TEMPRESAS_REF X WHERE X.BDCODEMP = E.BDCODEMP);

-- Every company with its latest data, whatever the competence month, under
-- both names the screens use.
CREATE VIEW VW_TEMPRESAS_REF_ATUAL AS
SELECT R.BDCODEMP,
       R.BDREFEMP,
       R.BDNOMEMP,
       R.BDNOMFANEMP,
       R.BDCODPLAPADRAO,
       R.BDCODPLAPADRAOREF,
       R.BDCODHIST,
       R.BDCODCENTROS,
       R.BDCODPLANOONLINE,
       R.BDENDEMP,
       R.BDCODCID,
       R.BDCODCONT,
       R.BDABRIRRATEIO,
       R.BDNAOPERMITERATEIOGRUPO,
       R.BDCODENQFED
  FROM TEMPRESAS_REF R
 WHERE R.BDREFEMP = (SELECT MAX(X.BDREFEMP) FROM TEMPRESAS_REF X WHERE X.BDCODEMP = R.BDCODEMP)
UNION ALL
SELECT E.BDCODEMP,
       NULL,
       E.BDNOMEMP,
       E.BDNOMFANEMP,
       E.BDCODPLAPADRAO,
       E.BDCODPLAPADRAOREF,
       E.BDCODHIST,
       COALESCE(E.BDCODCENTROS, E.BDCODCENTRO),
       E.BDCODPLANOONLINE,
       E.BDENDEMP,
       E.BDCODCID,
       NULL,
       E.BDABRIRRATEIO,
       E.BDNAOPERMITERATEIOGRUPO,
       CAST('FALSE' AS VARCHAR(5))
  FROM TEMPRESAS E
 WHERE NOT EXISTS (SELECT 1 FROM TEMPRESAS_REF X WHERE X.BDCODEMP = E.BDCODEMP);

CREATE VIEW VW_EMPRESAS_REF_ATUAL AS
SELECT R.BDCODEMP,
       R.BDREFEMP,
       R.BDNOMEMP,
       R.BDNOMFANEMP,
       R.BDCODPLAPADRAO,
       R.BDCODPLAPADRAOREF,
       R.BDCODHIST,
       R.BDCODCENTROS,
       R.BDCODPLANOONLINE,
       R.BDENDEMP,
       R.BDCODCID,
       R.BDCODCONT,
       R.BDABRIRRATEIO,
       R.BDNAOPERMITERATEIOGRUPO,
       R.BDCODENQFED
  FROM TEMPRESAS_REF R
 WHERE R.BDREFEMP = (SELECT MAX(X.BDREFEMP) FROM TEMPRESAS_REF X WHERE X.BDCODEMP = R.BDCODEMP)
UNION ALL
SELECT E.BDCODEMP,
       NULL,
       E.BDNOMEMP,
       E.BDNOMFANEMP,
       E.BDCODPLAPADRAO,
       E.BDCODPLAPADRAOREF,
       E.BDCODHIST,
       COALESCE(E.BDCODCENTROS, E.BDCODCENTRO),
       E.BDCODPLANOONLINE,
       E.BDENDEMP,
       E.BDCODCID,
       NULL,
       E.BDABRIRRATEIO,
       E.BDNAOPERMITERATEIOGRUPO,
       CAST('FALSE' AS VARCHAR(5))
  FROM TEMPRESAS E
 WHERE NOT EXISTS (SELECT 1 FROM TEMPRESAS_REF X WHERE X.BDCODEMP = E.BDCODEMP);

-- Whether the company exports the FCont ('TRUE'), in the competence month.
CREATE VIEW VW_TEMP_SPED_FCONT_REF AS
SELECT R.BDCODEMP,
       R.BDREFEMP,
       R.BDCODENQFED
  FROM TEMPRESAS_REF R
  JOIN VW_TEMPRESAS_REF_MAX_MIN M ON M.BDCODEMP = R.BDCODEMP AND M.BDREFEMP = R.BDREFEMP
UNION ALL
SELECT E.BDCODEMP,
       NULL,
       CAST('FALSE' AS VARCHAR(5))
  FROM TEMPRESAS E
 WHERE NOT EXISTS (SELECT 1 FROM TEMPRESAS_REF X WHERE X.BDCODEMP = E.BDCODEMP);

-- The federal classification in force in the competence month.
CREATE VIEW VW_TENQFED AS
SELECT T.BDCODEMP, T.BDREFEMP, T.BDFORMATRIBUTACAO
  FROM TENQFED T
 WHERE T.BDREFEMP = (SELECT MAX(X.BDREFEMP)
                       FROM TENQFED X
                      WHERE X.BDCODEMP = T.BDCODEMP
                        AND X.BDREFEMP <= (SELECT COALESCE(MAX(BDREFERENCIA), 999912) FROM ZORV_COMPETENCIA));

-- Cities and states of the addresses.
CREATE TABLE TUF (
  BDCODUF   INTEGER     NOT NULL,
  BDSIGLAUF VARCHAR(2)  NOT NULL,
  BDNOMUF   VARCHAR(60),
  CONSTRAINT PK_TUF PRIMARY KEY (BDCODUF)
);

CREATE TABLE TCIDADE (
  BDCODCID  INTEGER     NOT NULL,
  BDNOMCID  VARCHAR(60) NOT NULL,
  BDCODUF   INTEGER,
  BDCODIBGE INTEGER,
  CONSTRAINT PK_TCIDADE PRIMARY KEY (BDCODCID)
);

-- Rural properties of a company (rural-producer bookkeeping).
CREATE TABLE EMPRESAS_TIMOVRUR (
  BDCODEMP        INTEGER      NOT NULL,
  BDCODIMOVRUR    INTEGER      NOT NULL,
  BDNOMIMOVRUR    VARCHAR(100),
  BDCAEPF         VARCHAR(20),
  BDLOGRIMOVRUR   VARCHAR(20),
  BDENDIMOVRUR    VARCHAR(150),
  BDBAIIMOVRUR    VARCHAR(60),
  BDCOMPLIMOVRUR  VARCHAR(60),
  BDCEPIMOVRUR    VARCHAR(9),
  BDCODCID        INTEGER,
  BDPEREXPLORACAO NUMERIC(9,4),
  CONSTRAINT PK_EMPRESAS_TIMOVRUR PRIMARY KEY (BDCODEMP, BDCODIMOVRUR)
);

-- ---------------------------------------------------------------------------
-- Charts of accounts
-- ---------------------------------------------------------------------------

CREATE TABLE TPLANO_PADRAO (
  BDCODPLAPADRAO INTEGER      NOT NULL,
  BDNOME         VARCHAR(100),
  BDAPELIDO      VARCHAR(30),
  CONSTRAINT PK_TPLANO_PADRAO PRIMARY KEY (BDCODPLAPADRAO)
);

-- Accounts. BDCTALON is the classification ("1.1.01.001") and BDNIVEL its
-- level: the number of its points plus one (checked; writers fill it).
-- BDTIPCTA 0 synthetic (title), 1 analytic, 2 consolidated; BDGRUPOCTA 0
-- assets, 1 liabilities, 2 equity, 3 revenue, 4 expenses, 5 others;
-- BDRELCTA 0 balance sheet, 1 income statement; BDPARTICIPANTE 1 when the
-- account takes participants. BDCODSUBCONTA / BDCODNATSUBCONTA: the
-- correlated account and the nature of a subaccount. The 'TRUE'/'FALSE' flags: equity method (BDCONTAMEP),
-- open apportionment (BDCTARATEIO), real-estate development and unit
-- (BDCTAEMPREENDIMENTOSIMOB, BDCTAUNIDADEIMOB), rural producer's cash, bank
-- and transfer accounts (BDCTACAIXAPR, BDCTABANCOPR, BDCTATRANSPR),
-- compensation account (BDCTACOMP), automatic reconciliation
-- (BDCONCILIAAUTOMATICA).
CREATE TABLE PLANOS_TPLA (
  BDCODPLAPADRAO           INTEGER      NOT NULL,
  BDCODTPLA                INTEGER      NOT NULL,
  BDCTALON                 VARCHAR(40)  NOT NULL,
  BDNOMCTA                 VARCHAR(150),
  BDAPECTA                 VARCHAR(30),
  BDTIPCTA                 INTEGER      NOT NULL DEFAULT 1,
  BDGRUPOCTA               INTEGER,
  BDRELCTA                 INTEGER,
  BDNIVEL                  INTEGER,
  BDPARTICIPANTE           INTEGER      DEFAULT 0,
  BDFORMULA                VARCHAR(500),
  BDCODSUBCONTA            INTEGER,
  BDCODNATSUBCONTA         INTEGER,
  BDAPLIFIN                VARCHAR(5)   DEFAULT 'FALSE',
  BDCONTAMEP               VARCHAR(5)   DEFAULT 'FALSE',
  BDCTARATEIO              VARCHAR(5)   DEFAULT 'FALSE',
  BDCTAEMPREENDIMENTOSIMOB VARCHAR(5)   DEFAULT 'FALSE',
  BDCTAUNIDADEIMOB         VARCHAR(5)   DEFAULT 'FALSE',
  BDABRIRPRODUTORRURAL     VARCHAR(5)   DEFAULT 'FALSE',
  BDCTACAIXAPR             VARCHAR(5)   DEFAULT 'FALSE',
  BDCTABANCOPR             VARCHAR(5)   DEFAULT 'FALSE',
  BDCTATRANSPR             VARCHAR(5)   DEFAULT 'FALSE',
  BDCTACOMP                VARCHAR(5)   DEFAULT 'FALSE',
  BDCONCILIAAUTOMATICA     VARCHAR(5)   DEFAULT 'FALSE',
  BDDATACADCTA             DATE,
  BDDTFIMVALIDADE          DATE,
  CONSTRAINT PK_PLANOS_TPLA PRIMARY KEY (BDCODPLAPADRAO, BDCODTPLA),
  CONSTRAINT CK_PLANOS_TPLA_NIVEL CHECK (BDNIVEL IS NULL OR BDNIVEL = LENGTH(BDCTALON) - LENGTH(REPLACE(BDCTALON, '.', '')) + 1),
  CONSTRAINT CK_PLANOS_TPLA_TIPO CHECK (BDTIPCTA IN (0, 1, 2)),
  CONSTRAINT CK_PLANOS_TPLA_GRUPO CHECK (BDGRUPOCTA IS NULL OR BDGRUPOCTA BETWEEN 0 AND 5)
);

CREATE INDEX IX_PLANOS_TPLA_CTALON ON PLANOS_TPLA (BDCODPLAPADRAO, BDCTALON);

-- Online configurations (ready-made setups of a chart for integrations).
CREATE TABLE TPLANO_CONF_ONLINE (
  BDCODPLANOONLINE INTEGER      NOT NULL,
  BDDESCRICAO      VARCHAR(100),
  BDCODPLAPADRAO   INTEGER,
  CONSTRAINT PK_TPLANO_CONF_ONLINE PRIMARY KEY (BDCODPLANOONLINE)
);

-- ---------------------------------------------------------------------------
-- Cost-centre plans and history plans
-- ---------------------------------------------------------------------------

CREATE TABLE TCENTROS (
  BDCODCENTRO INTEGER      NOT NULL,
  BDNOME      VARCHAR(100),
  BDAPELIDO   VARCHAR(30),
  CONSTRAINT PK_TCENTROS PRIMARY KEY (BDCODCENTRO)
);

-- Cost centres, shaped like accounts (classification, level, 0 synthetic /
-- 1 analytic).
CREATE TABLE CENTROS_TPCC (
  BDCODCENTRO INTEGER      NOT NULL,
  BDCODTPCC   INTEGER      NOT NULL,
  BDCTALON    VARCHAR(40),
  BDNOMCTA    VARCHAR(150),
  BDAPECTA    VARCHAR(30),
  BDTIPCTA    INTEGER      DEFAULT 1,
  BDNIVEL     INTEGER,
  CONSTRAINT PK_CENTROS_TPCC PRIMARY KEY (BDCODCENTRO, BDCODTPCC),
  CONSTRAINT CK_CENTROS_TPCC_NIVEL CHECK (BDNIVEL IS NULL OR BDNIVEL = LENGTH(BDCTALON) - LENGTH(REPLACE(BDCTALON, '.', '')) + 1)
);

CREATE INDEX IX_CENTROS_TPCC_CTALON ON CENTROS_TPCC (BDCODCENTRO, BDCTALON);

CREATE TABLE THIST (
  BDCODHIST INTEGER      NOT NULL,
  BDNOME    VARCHAR(100),
  BDAPELIDO VARCHAR(30),
  CONSTRAINT PK_THIST PRIMARY KEY (BDCODHIST)
);

-- Standard histories. BDPULACOMPL 'TRUE': the history needs no complement.
CREATE TABLE HIST_TPHI (
  BDCODHIST   INTEGER      NOT NULL,
  BDCODTPHI   INTEGER      NOT NULL,
  BDNOME      VARCHAR(200),
  BDPULACOMPL VARCHAR(5)   DEFAULT 'FALSE',
  CONSTRAINT PK_HIST_TPHI PRIMARY KEY (BDCODHIST, BDCODTPHI)
);

-- ---------------------------------------------------------------------------
-- Participants
-- ---------------------------------------------------------------------------

-- BDCGCTER holds the CNPJ or CPF as typed (with its punctuation); country
-- 30 is the home country, where BDCGCTER is a Brazilian document.
CREATE TABLE TTERCEIRO (
  BDCODTER     INTEGER      NOT NULL,
  BDNOMETER    VARCHAR(150),
  BDAPELIDOTER VARCHAR(60),
  BDCGCTER     VARCHAR(18),
  BDCODPAIS    INTEGER      DEFAULT 30,
  BDINATIVO    VARCHAR(5)   DEFAULT 'FALSE',
  CONSTRAINT PK_TTERCEIRO PRIMARY KEY (BDCODTER)
);

CREATE INDEX IX_TTERCEIRO_CGC ON TTERCEIRO (BDCGCTER);

-- A participant's name from the month BDREFTER (yyyymm) on. Every
-- participant has at least the row of the month it was registered.
CREATE TABLE TTERCEIRO_REF (
  BDCODTER     INTEGER      NOT NULL,
  BDREFTER     INTEGER      NOT NULL,
  BDNOMETER    VARCHAR(150),
  BDAPELIDOTER VARCHAR(60),
  CONSTRAINT PK_TTERCEIRO_REF PRIMARY KEY (BDCODTER, BDREFTER)
);

-- Every participant with the name in force in the competence month (the
-- register's own name when it has no dated rows).
CREATE VIEW VW_TTERCEIRO AS
SELECT T.BDCODTER,
       R.BDNOMETER,
       R.BDAPELIDOTER,
       T.BDCGCTER,
       T.BDCODPAIS,
       T.BDINATIVO
  FROM TTERCEIRO T
  JOIN TTERCEIRO_REF R ON R.BDCODTER = T.BDCODTER
 WHERE R.BDREFTER = (SELECT COALESCE(MAX(CASE WHEN X.BDREFTER <= C.BDREFERENCIA THEN X.BDREFTER END), MIN(X.BDREFTER))
                       FROM TTERCEIRO_REF X
                      CROSS JOIN (SELECT COALESCE(MAX(BDREFERENCIA), 999912) AS BDREFERENCIA FROM ZORV_COMPETENCIA) C
                      WHERE X.BDCODTER = T.BDCODTER)
UNION ALL
SELECT T.BDCODTER,
       T.BDNOMETER,
       T.BDAPELIDOTER,
       T.BDCGCTER,
       T.BDCODPAIS,
       T.BDINATIVO
  FROM TTERCEIRO T
 WHERE NOT EXISTS (SELECT 1 FROM TTERCEIRO_REF X WHERE X.BDCODTER = T.BDCODTER);

-- ---------------------------------------------------------------------------
-- Users
-- ---------------------------------------------------------------------------

-- User 1 is the supervisor. Passwords are never stored: BDSENHAHASH is the
-- hash of the password with the user's own random salt BDSENHASAL (both as
-- hexadecimal text).
CREATE TABLE TUSUARIO (
  BDCODUSU         INTEGER      NOT NULL,
  BDNOMUSU         VARCHAR(60)  NOT NULL,
  BDNOMECOMPLETO   VARCHAR(150),
  BDSENHAHASH      VARCHAR(128),
  BDSENHASAL       VARCHAR(64),
  BDADMINISTRADOR  VARCHAR(5)   DEFAULT 'FALSE',
  BDINATIVO        VARCHAR(5)   DEFAULT 'FALSE',
  CONSTRAINT PK_TUSUARIO PRIMARY KEY (BDCODUSU)
);

CREATE UNIQUE INDEX UX_TUSUARIO_NOME ON TUSUARIO (BDNOMUSU);

CREATE TABLE TGRUPOUSUARIO (
  BDCODGRUPO INTEGER      NOT NULL,
  BDNOMGRUPO VARCHAR(60)  NOT NULL,
  CONSTRAINT PK_TGRUPOUSUARIO PRIMARY KEY (BDCODGRUPO)
);

CREATE TABLE TGRUPOUSUARIO_USUARIO (
  BDCODGRUPO INTEGER NOT NULL,
  BDCODUSU   INTEGER NOT NULL,
  CONSTRAINT PK_TGRUPOUSUARIO_USUARIO PRIMARY KEY (BDCODGRUPO, BDCODUSU)
);

-- ---------------------------------------------------------------------------
-- Banks, their branches and the companies' bank accounts
-- ---------------------------------------------------------------------------

CREATE TABLE TBANCOS (
  BDCODBAN INTEGER      NOT NULL,
  BDNOMBAN VARCHAR(100),
  CONSTRAINT PK_TBANCOS PRIMARY KEY (BDCODBAN)
);

CREATE TABLE TBANCOS_AG (
  BDCODBAN INTEGER      NOT NULL,
  BDCODAG  VARCHAR(10)  NOT NULL,
  BDNOMAG  VARCHAR(100),
  CONSTRAINT PK_TBANCOS_AG PRIMARY KEY (BDCODBAN, BDCODAG)
);

-- BDCODLCDPR: the account's code in the rural producer's digital book.
CREATE TABLE TEMPRESAS_CTACORRENTE (
  BDCODEMP      INTEGER      NOT NULL,
  BDCODBAN      INTEGER      NOT NULL,
  BDCODAG       VARCHAR(10)  NOT NULL,
  BDCTACORRENTE VARCHAR(20)  NOT NULL,
  BDCODLCDPR    INTEGER,
  CONSTRAINT PK_TEMPRESAS_CTACORRENTE PRIMARY KEY (BDCODEMP, BDCODBAN, BDCODAG, BDCTACORRENTE)
);
