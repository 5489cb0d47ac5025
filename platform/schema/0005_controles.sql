-- Controls over the books: the systems and screens that can be locked, the
-- period locks of the companies and archived bookkeeping. (The names of the
-- entry types, TIPOS_LANCAMENTOS_PADRAO, are written by the program itself:
-- TTiposLancamentos::AtualizaTabela.)

-- The maker's systems a lock can name (2 payroll, 3 fiscal, 4 accounting).
CREATE TABLE TSISTEMA (
  BDCODSIS INTEGER      NOT NULL,
  BDNOMSIS VARCHAR(60)  NOT NULL,
  CONSTRAINT PK_TSISTEMA PRIMARY KEY (BDCODSIS)
);

INSERT INTO TSISTEMA (BDCODSIS, BDNOMSIS) VALUES
  (2, 'Folha de pagamento'),
  (3, 'Escrita fiscal'),
  (4, 'Contabilidade');

-- Lockable resources: the screens a lock may cover, by the name the screens
-- ask with (BDRECURSO, compared without regard to case). BDCODSIS 0: the
-- resource is the same in every system.
CREATE TABLE TBLOQLAN (
  BDCODBLQ    INTEGER      NOT NULL,
  BDCODSIS    INTEGER      NOT NULL DEFAULT 0,
  BDRECURSO   VARCHAR(100) NOT NULL,
  BDDESCRICAO VARCHAR(150),
  CONSTRAINT PK_TBLOQLAN PRIMARY KEY (BDCODBLQ)
);

CREATE INDEX IX_TBLOQLAN_RECURSO ON TBLOQLAN (BDRECURSO);

INSERT INTO TBLOQLAN (BDCODBLQ, BDCODSIS, BDRECURSO, BDDESCRICAO) VALUES
  (1, 4, 'frLancamento', 'Lançamentos contábeis'),
  (2, 4, 'frConsultaLancamento', 'Consulta de lançamentos'),
  (3, 4, 'frProcessoVinculoTransacao', 'Vínculo de transações Sped'),
  (4, 4, 'frFiltroCentralConciliacoes', 'Central de conciliações'),
  (5, 4, 'TfrConsultaEncExercicio', 'Encerramentos de exercício'),
  (6, 4, 'frProcessoDistribuicaoLucros', 'Distribuição de lucros'),
  (7, 4, 'frProcessoDistratoEstornos', 'Estornos de distratos'),
  (8, 4, 'frConsultaDistratoEstornos', 'Consulta de estornos de distratos'),
  (9, 4, 'frProcessoTransfCustoIncorp', 'Transferência de custos da incorporação');

-- Period locks. A lock closes BDDATAINICIAL..BDDATAFINAL of one company;
-- each list below narrows it only when it holds rows for the lock (see
-- platform/accounting/TBloqLanMGR.h). BDCODBLE is unique over all companies.
CREATE TABLE TBLOQLAN_EMPRESA (
  BDCODBLE      INTEGER      NOT NULL,
  BDCODEMP      INTEGER      NOT NULL,
  BDDATAINICIAL DATE         NOT NULL,
  BDDATAFINAL   DATE         NOT NULL,
  BDCODUSU      INTEGER,
  BDDATAHORA    TIMESTAMP,
  BDMOTIVO      VARCHAR(200),
  CONSTRAINT PK_TBLOQLAN_EMPRESA PRIMARY KEY (BDCODBLE)
);

CREATE INDEX IX_TBLOQLAN_EMPRESA_PERIODO ON TBLOQLAN_EMPRESA (BDCODEMP, BDDATAINICIAL, BDDATAFINAL);

-- The screens a lock covers.
CREATE TABLE TBLOQLAN_EMPRESA_RECURSO (
  BDCODBLE INTEGER NOT NULL,
  BDCODBLQ INTEGER NOT NULL,
  CONSTRAINT PK_TBLOQLAN_EMPRESA_RECURSO PRIMARY KEY (BDCODBLE, BDCODBLQ),
  CONSTRAINT FK_TBLOQLAN_EMPRESA_RECURSO FOREIGN KEY (BDCODBLE)
    REFERENCES TBLOQLAN_EMPRESA (BDCODBLE) ON DELETE CASCADE
);

-- The users a lock holds back.
CREATE TABLE TBLOQLAN_EMPRESA_USUARIO (
  BDCODBLE INTEGER NOT NULL,
  BDCODUSU INTEGER NOT NULL,
  CONSTRAINT PK_TBLOQLAN_EMPRESA_USUARIO PRIMARY KEY (BDCODBLE, BDCODUSU),
  CONSTRAINT FK_TBLOQLAN_EMPRESA_USUARIO FOREIGN KEY (BDCODBLE)
    REFERENCES TBLOQLAN_EMPRESA (BDCODBLE) ON DELETE CASCADE
);

-- The accounts (of the company's chart) a lock covers.
CREATE TABLE TBLOQLAN_EMPRESA_CONTA (
  BDCODBLE  INTEGER NOT NULL,
  BDCODTPLA INTEGER NOT NULL,
  CONSTRAINT PK_TBLOQLAN_EMPRESA_CONTA PRIMARY KEY (BDCODBLE, BDCODTPLA),
  CONSTRAINT FK_TBLOQLAN_EMPRESA_CONTA FOREIGN KEY (BDCODBLE)
    REFERENCES TBLOQLAN_EMPRESA (BDCODBLE) ON DELETE CASCADE
);

-- The participants a lock covers.
CREATE TABLE TBLOQLAN_EMPRESA_TERCEIRO (
  BDCODBLE INTEGER NOT NULL,
  BDCODTER INTEGER NOT NULL,
  CONSTRAINT PK_TBLOQLAN_EMPRESA_TERCEIRO PRIMARY KEY (BDCODBLE, BDCODTER),
  CONSTRAINT FK_TBLOQLAN_EMPRESA_TERCEIRO FOREIGN KEY (BDCODBLE)
    REFERENCES TBLOQLAN_EMPRESA (BDCODBLE) ON DELETE CASCADE
);

-- Archived bookkeeping: periods of a company put away for good; nothing in
-- them is read or changed by the screens and processes any more.
CREATE TABLE TARQUIVAMENTO_CONTABIL (
  BDCODEMP      INTEGER      NOT NULL,
  BDCODARQ      INTEGER      NOT NULL,
  BDDATAINICIAL DATE         NOT NULL,
  BDDATAFINAL   DATE         NOT NULL,
  BDCODUSU      INTEGER,
  BDDATAHORA    TIMESTAMP,
  BDOBSERVACAO  VARCHAR(200),
  CONSTRAINT PK_TARQUIVAMENTO_CONTABIL PRIMARY KEY (BDCODEMP, BDCODARQ)
);

CREATE INDEX IX_TARQUIVAMENTO_PERIODO ON TARQUIVAMENTO_CONTABIL (BDCODEMP, BDDATAINICIAL, BDDATAFINAL);
