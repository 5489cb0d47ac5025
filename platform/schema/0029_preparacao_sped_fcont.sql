-- Chart preparations for the digital bookkeeping of base years up to 2013
-- (SPED) and for the FCont: per chart of accounts and base year, each
-- account of the company's chart may be mapped to an analytic account of
-- the government's referential chart and given an account group.
--
-- The account groups of the SPED (the nature codes of the bookkeeping).
CREATE TABLE IF NOT EXISTS TGRUPOCONTAS_SPED (
  BDCODGRUPOCONTA_SPED INTEGER      NOT NULL,
  BDNOME               VARCHAR(100) NOT NULL,
  CONSTRAINT PK_TGRUPOCONTAS_SPED PRIMARY KEY (BDCODGRUPOCONTA_SPED)
);

INSERT INTO TGRUPOCONTAS_SPED (BDCODGRUPOCONTA_SPED, BDNOME) VALUES
  (1, '01 - Contas de ativo'),
  (2, '02 - Contas de passivo'),
  (3, '03 - Patrimônio líquido'),
  (4, '04 - Contas de resultado'),
  (5, '05 - Contas de compensação'),
  (9, '09 - Outras');

-- The referential charts of the SPED: chart 1 serves the base years up to
-- 2011, chart 2 those from 2012 on. Where an account went on from one chart
-- to the other it kept its classification (BDCTALON), which is how a
-- preparation is carried to the new chart; the codes differ. BDTIPCTA is
-- 0 synthetic, 1 analytic (only analytic accounts are mapped).
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_SPED_PADRAO (
  BDCODPLAPADRAO_SPED   INTEGER      NOT NULL,
  BDCODTPLA_SPED_PADRAO INTEGER      NOT NULL,
  BDCTALON              VARCHAR(40)  NOT NULL,
  BDNOMCTA              VARCHAR(200),
  BDTIPCTA              INTEGER      DEFAULT 1 NOT NULL,
  CONSTRAINT PK_PLANOS_TPLA_SPED_PADRAO PRIMARY KEY (BDCODPLAPADRAO_SPED, BDCODTPLA_SPED_PADRAO),
  CONSTRAINT CK_PLANOS_TPLA_SPED_PADRAO_TIPO CHECK (BDTIPCTA IN (0, 1))
);

CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_SPED_PADRAO_CL ON PLANOS_TPLA_SPED_PADRAO (BDCODPLAPADRAO_SPED, BDCTALON);

INSERT INTO PLANOS_TPLA_SPED_PADRAO (BDCODPLAPADRAO_SPED, BDCODTPLA_SPED_PADRAO, BDCTALON, BDNOMCTA, BDTIPCTA) VALUES
  (1, 1,  '1',             'ATIVO', 0),
  (1, 2,  '1.01',          'ATIVO CIRCULANTE', 0),
  (1, 3,  '1.01.01',       'DISPONIBILIDADES', 0),
  (1, 4,  '1.01.01.01.00', 'Caixa', 1),
  (1, 5,  '1.01.01.02.00', 'Bancos', 1),
  (1, 6,  '1.01.02',       'CRÉDITOS', 0),
  (1, 7,  '1.01.02.01.00', 'Clientes', 1),
  (1, 8,  '1.01.02.09.00', 'Outros créditos', 1),
  (1, 9,  '2',             'PASSIVO', 0),
  (1, 10, '2.01',          'PASSIVO CIRCULANTE', 0),
  (1, 11, '2.01.01.01.00', 'Fornecedores', 1),
  (1, 12, '2.03',          'PATRIMÔNIO LÍQUIDO', 0),
  (1, 13, '2.03.01.01.00', 'Capital social', 1),
  (1, 14, '3',             'CONTAS DE RESULTADO', 0),
  (1, 15, '3.01.01.01.01', 'Receita de vendas', 1),
  (1, 16, '3.01.01.07.01', 'Despesas gerais', 1),
  (2, 101, '1',             'ATIVO', 0),
  (2, 102, '1.01',          'ATIVO CIRCULANTE', 0),
  (2, 103, '1.01.01',       'DISPONIBILIDADES', 0),
  (2, 104, '1.01.01.01.00', 'Caixa', 1),
  (2, 105, '1.01.01.02.00', 'Bancos conta movimento', 1),
  (2, 106, '1.01.02',       'CRÉDITOS', 0),
  (2, 107, '1.01.02.01.00', 'Clientes', 1),
  (2, 108, '1.01.03.01.00', 'Estoques', 1),
  (2, 109, '2',             'PASSIVO', 0),
  (2, 110, '2.01',          'PASSIVO CIRCULANTE', 0),
  (2, 111, '2.01.01.01.00', 'Fornecedores', 1),
  (2, 112, '2.03',          'PATRIMÔNIO LÍQUIDO', 0),
  (2, 113, '2.03.01.01.00', 'Capital subscrito', 1),
  (2, 114, '3',             'CONTAS DE RESULTADO', 0),
  (2, 115, '3.01.01.01.01', 'Receita da venda de mercadorias', 1),
  (2, 117, '3.01.01.07.02', 'Despesas gerais e administrativas', 1);

-- The SPED preparation: one row per chart (BDCODPLAPADRAO), base year
-- (BDANO) and account (BDCODTPLA) with its referential chart, referential
-- account and group (both null when none).
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_SPED (
  BDCODPLAPADRAO       INTEGER NOT NULL,
  BDANO                INTEGER NOT NULL,
  BDCODTPLA            INTEGER NOT NULL,
  BDCODPLA_SPED        INTEGER,
  BDCODTPLA_SPED       INTEGER,
  BDCODGRUPOCONTA_SPED INTEGER,
  CONSTRAINT PK_PLANOS_TPLA_SPED PRIMARY KEY (BDCODPLAPADRAO, BDANO, BDCODTPLA)
);

-- The account groups of the FCont.
CREATE TABLE IF NOT EXISTS TGRUPOCONTAS_FCONT (
  BDCODGRUPOCONTA_FCONT INTEGER      NOT NULL,
  BDNOME                VARCHAR(100) NOT NULL,
  CONSTRAINT PK_TGRUPOCONTAS_FCONT PRIMARY KEY (BDCODGRUPOCONTA_FCONT)
);

INSERT INTO TGRUPOCONTAS_FCONT (BDCODGRUPOCONTA_FCONT, BDNOME) VALUES
  (1, '01 - Contas de ativo'),
  (2, '02 - Contas de passivo'),
  (3, '03 - Patrimônio líquido'),
  (4, '04 - Contas de resultado'),
  (5, '05 - Contas de compensação'),
  (9, '09 - Outras');

-- The referential chart of the FCont (one chart, code 1).
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_FCONT_PADRAO (
  BDCODPLAPADRAO_FCONT   INTEGER      NOT NULL,
  BDCODTPLA_FCONT_PADRAO INTEGER      NOT NULL,
  BDCTALON               VARCHAR(40)  NOT NULL,
  BDNOMCTA               VARCHAR(200),
  BDTIPCTA               INTEGER      DEFAULT 1 NOT NULL,
  CONSTRAINT PK_PLANOS_TPLA_FCONT_PADRAO PRIMARY KEY (BDCODPLAPADRAO_FCONT, BDCODTPLA_FCONT_PADRAO),
  CONSTRAINT CK_PLANOS_TPLA_FCONT_PADRAO_TIPO CHECK (BDTIPCTA IN (0, 1))
);

CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_FCONT_PADRAO_CL ON PLANOS_TPLA_FCONT_PADRAO (BDCODPLAPADRAO_FCONT, BDCTALON);

INSERT INTO PLANOS_TPLA_FCONT_PADRAO (BDCODPLAPADRAO_FCONT, BDCODTPLA_FCONT_PADRAO, BDCTALON, BDNOMCTA, BDTIPCTA) VALUES
  (1, 1,  '1',             'ATIVO', 0),
  (1, 2,  '1.01',          'ATIVO CIRCULANTE', 0),
  (1, 3,  '1.01.01.01.00', 'Caixa', 1),
  (1, 4,  '1.01.01.02.00', 'Bancos conta movimento', 1),
  (1, 5,  '1.01.02.01.00', 'Clientes', 1),
  (1, 6,  '2',             'PASSIVO', 0),
  (1, 7,  '2.01.01.01.00', 'Fornecedores', 1),
  (1, 8,  '2.03.01.01.00', 'Capital social', 1),
  (1, 9,  '3',             'CONTAS DE RESULTADO', 0),
  (1, 10, '3.01.01.01.01', 'Receita de vendas', 1),
  (1, 11, '3.01.01.07.01', 'Despesas gerais', 1);

-- The FCont preparation, shaped like the SPED one.
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_FCONT (
  BDCODPLAPADRAO        INTEGER NOT NULL,
  BDANO                 INTEGER NOT NULL,
  BDCODTPLA             INTEGER NOT NULL,
  BDCODPLA_FCONT        INTEGER,
  BDCODTPLA_FCONT       INTEGER,
  BDCODGRUPOCONTA_FCONT INTEGER,
  CONSTRAINT PK_PLANOS_TPLA_FCONT PRIMARY KEY (BDCODPLAPADRAO, BDANO, BDCODTPLA)
);
