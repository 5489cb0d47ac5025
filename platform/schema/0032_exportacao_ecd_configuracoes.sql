-- Requests for the automatic SPED validations (the runner lives outside the
-- module): one row per company and request. BDTIPO is the kind of SPED
-- (1 fiscal, 2 contributions, 3 ECD, 4 ECF); BDDATAINI..BDDATAFIM the period
-- and BDREFERENCIA its year; BDQUANDOEXECUTAR when the runner may start it
-- (null: as soon as it can); BDSITUACAO 0 waiting, 1 taken by the runner,
-- 2 done. A company has one waiting request per kind and period: asking
-- again refreshes it instead of queueing a second run.
CREATE TABLE TVALIDACAOSPED_AGENDAMENTOS (
  BDCODIGO          INTEGER      NOT NULL,
  BDCODEMP          INTEGER      NOT NULL,
  BDTIPO            INTEGER      NOT NULL,
  BDDATAINI         DATE         NOT NULL,
  BDDATAFIM         DATE         NOT NULL,
  BDREFERENCIA      INTEGER      NOT NULL,
  BDQUANDOEXECUTAR  TIMESTAMP,
  BDSITUACAO        INTEGER      DEFAULT 0 NOT NULL,
  BDDATACADASTRO    TIMESTAMP,
  BDCODUSU          INTEGER,
  CONSTRAINT PK_TVALIDACAOSPED_AGENDAMENTOS PRIMARY KEY (BDCODIGO),
  CONSTRAINT CK_TVALIDACAOSPED_AGENDAMENTOS_TIPO CHECK (BDTIPO IN (1, 2, 3, 4))
);

CREATE UNIQUE INDEX UX_TVALIDACAOSPED_AGENDAMENTOS_ESPERA
  ON TVALIDACAOSPED_AGENDAMENTOS (BDCODEMP, BDTIPO, BDDATAINI, BDDATAFIM) WHERE BDSITUACAO = 0;

