-- What the screen framework keeps for itself: saved screen settings, the
-- usage counter, screen permissions and the log of the background tasks.
--
-- Saved values (BDCOMPVALUE) are texts: "True"/"False" for check boxes and
-- checkable buttons, the item index for combos and radio groups, dates as
-- dd/mm/yyyy, codes and texts as typed. A component with several values (a
-- check list) keeps one row per item, numbered by BDCOMPINDEX; a single
-- value has BDCOMPINDEX 0.

-- ---------------------------------------------------------------------------
-- Screen settings (TScreenUserConfig)
-- ---------------------------------------------------------------------------

-- A user's values of a screen (BDTIPO 0: BDCODUSU is the user, BDCODEMP and
-- BDSEQUENCIA are 0) and the values of a screen inside a report sequence
-- (BDTIPO 1: BDCODEMP and BDSEQUENCIA name the sequence, BDCODUSU is 0).
-- BDTELA is the screen's name ("frFiltroLancamentos").
CREATE TABLE TSCREENUSERCONFIG (
  BDTIPO      INTEGER      NOT NULL,
  BDCODUSU    INTEGER      NOT NULL,
  BDCODEMP    INTEGER      NOT NULL,
  BDSEQUENCIA INTEGER      NOT NULL,
  BDTELA      VARCHAR(100) NOT NULL,
  BDCOMPNAME  VARCHAR(100) NOT NULL,
  BDCOMPINDEX INTEGER      NOT NULL,
  BDCOMPVALUE TEXT,
  CONSTRAINT PK_TSCREENUSERCONFIG PRIMARY KEY (BDTIPO, BDCODUSU, BDCODEMP, BDSEQUENCIA, BDTELA, BDCOMPNAME, BDCOMPINDEX)
);

-- A company's default configuration of a report screen: when the screen is
-- opened for the company with its default configuration on, these values
-- are loaded and the configured components are locked.
CREATE TABLE TEMPRESA_ITENSREL_CONFIG (
  BDCODEMP    INTEGER      NOT NULL,
  BDTELA      VARCHAR(100) NOT NULL,
  BDCOMPNAME  VARCHAR(100) NOT NULL,
  BDCOMPINDEX INTEGER      NOT NULL,
  BDCOMPVALUE TEXT,
  CONSTRAINT PK_TEMPRESA_ITENSREL_CONFIG PRIMARY KEY (BDCODEMP, BDTELA, BDCOMPNAME, BDCOMPINDEX)
);

-- The same for the export screens.
CREATE TABLE TEMPRESA_ITENSEXP_CONFIG (
  BDCODEMP    INTEGER      NOT NULL,
  BDTELA      VARCHAR(100) NOT NULL,
  BDCOMPNAME  VARCHAR(100) NOT NULL,
  BDCOMPINDEX INTEGER      NOT NULL,
  BDCOMPVALUE TEXT,
  CONSTRAINT PK_TEMPRESA_ITENSEXP_CONFIG PRIMARY KEY (BDCODEMP, BDTELA, BDCOMPNAME, BDCOMPINDEX)
);

-- The values of each export made from an export screen, one sequence number
-- per export of a company and screen, so that a later export (or a task)
-- can start from the values of an earlier one.
CREATE TABLE TEXPORTACAO_ITEMSTELA_CONFIG (
  BDCODEMP    INTEGER      NOT NULL,
  BDTELA      VARCHAR(100) NOT NULL,
  BDSEQUENCIA INTEGER      NOT NULL,
  BDCOMPNAME  VARCHAR(100) NOT NULL,
  BDCOMPINDEX INTEGER      NOT NULL,
  BDCOMPVALUE TEXT,
  CONSTRAINT PK_TEXPORTACAO_ITEMSTELA_CONFIG PRIMARY KEY (BDCODEMP, BDTELA, BDSEQUENCIA, BDCOMPNAME, BDCOMPINDEX)
);

-- ---------------------------------------------------------------------------
-- Usage counter (TResourceCountQZM): uses of a numbered feature of a system,
-- per user, day and screen.
-- ---------------------------------------------------------------------------

CREATE TABLE TRESOURCECOUNT (
  BDSISTEMA    INTEGER      NOT NULL,
  BDRECURSO    INTEGER      NOT NULL,
  BDCODUSU     INTEGER      NOT NULL,
  BDDATA       DATE         NOT NULL,
  BDTELA       VARCHAR(100) NOT NULL,
  BDQUANTIDADE INTEGER      NOT NULL,
  CONSTRAINT PK_TRESOURCECOUNT PRIMARY KEY (BDSISTEMA, BDRECURSO, BDCODUSU, BDDATA, BDTELA)
);

-- ---------------------------------------------------------------------------
-- Screen permissions (TControleUsuario). BDTELA is the screen's class name
-- in upper case ("TFRLANCAMENTO"); BDPERMISSOES holds the permission bits
-- (1 open, 2 delete, 4 insert, 8 change, 16 print or export). A user's own
-- row wins over the rows of the user's groups.
-- ---------------------------------------------------------------------------

CREATE TABLE TUSUARIO_PERMISSAO (
  BDCODUSU     INTEGER      NOT NULL,
  BDTELA       VARCHAR(100) NOT NULL,
  BDPERMISSOES INTEGER      NOT NULL,
  CONSTRAINT PK_TUSUARIO_PERMISSAO PRIMARY KEY (BDCODUSU, BDTELA)
);

CREATE TABLE TGRUPOUSUARIO_PERMISSAO (
  BDCODGRUPO   INTEGER      NOT NULL,
  BDTELA       VARCHAR(100) NOT NULL,
  BDPERMISSOES INTEGER      NOT NULL,
  CONSTRAINT PK_TGRUPOUSUARIO_PERMISSAO PRIMARY KEY (BDCODGRUPO, BDTELA)
);

-- ---------------------------------------------------------------------------
-- Log of the background tasks: the lines a task writes (GravarLogGluvo) and
-- how each run ended. BDEXECUCAO groups the lines of one run; BDTIPO: 0 a
-- line of the task, 1 the run ended with information, 2 the run failed.
-- ---------------------------------------------------------------------------

CREATE TABLE ZORV_LOG_TAREFAS (
  BDCODIGO   BIGINT       NOT NULL,
  BDEXECUCAO BIGINT       NOT NULL,
  BDTAREFA   VARCHAR(100) NOT NULL,
  BDTIPO     INTEGER      NOT NULL,
  BDCODUSU   INTEGER      NOT NULL,
  BDDATAHORA TIMESTAMP    NOT NULL,
  BDTEXTO    TEXT,
  CONSTRAINT PK_ZORV_LOG_TAREFAS PRIMARY KEY (BDCODIGO)
);

CREATE INDEX IX_ZORV_LOG_TAREFAS_EXECUCAO ON ZORV_LOG_TAREFAS (BDEXECUCAO, BDCODIGO);
CREATE INDEX IX_ZORV_LOG_TAREFAS_TAREFA ON ZORV_LOG_TAREFAS (BDTAREFA, BDDATAHORA);
