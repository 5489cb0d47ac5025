-- The company's own choice of its mandatory accounts, account by account:
-- 1 mandatory in the company, 2 not mandatory in the company; no row: the
-- account follows the chart's own flag (BDCTAOBRIGATORIA of PLANOS_TPLA).
CREATE TABLE ZORV_EMPRESAS_TCONTROLECONTAS (
  BDCODEMP         INTEGER NOT NULL,
  BDCODPLAPADRAO   INTEGER NOT NULL,
  BDCODTPLA        INTEGER NOT NULL,
  BDCTAOBRIGATORIA INTEGER NOT NULL,
  CONSTRAINT PK_ZORV_EMPRESAS_TCONTROLECONTAS PRIMARY KEY (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA),
  CONSTRAINT CK_ZORV_EMPRESAS_TCONTROLECONTAS CHECK (BDCTAOBRIGATORIA IN (1, 2))
);

-- The chart's default: whether an account is mandatory in every company
-- that made no choice of its own.
ALTER TABLE PLANOS_TPLA ADD COLUMN BDCTAOBRIGATORIA VARCHAR(5) DEFAULT 'FALSE';

-- The work table the fixed-asset product's routine fills with the reasons
-- why a company's automatic depreciation of a month cannot be posted.
CREATE TABLE TMP_KLEM_INCON_TDEPAUTO (
  BDCODEMP         INTEGER NOT NULL,
  BDNOMEMP         VARCHAR(150),
  BDINCONSISTENCIA VARCHAR(500)
);
