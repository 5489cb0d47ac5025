-- The history of the exports made from an export screen: one row per saved
-- export (the company, the screen's component name and the sequence of its
-- values in TEXPORTACAO_ITEMSTELA_CONFIG), with its description, whether it
-- was detailed by cost centre, when and by whom. Written in the transaction
-- that saves the export's values, after the file was written.
CREATE TABLE TEXPORTACAO_HISTORICO (
  BDCODEMP      INTEGER      NOT NULL,
  BDTELA        VARCHAR(100) NOT NULL,
  BDSEQUENCIA   INTEGER      NOT NULL,
  BDDESCRICAO   VARCHAR(300),
  BDDETALHADOCC VARCHAR(5)   DEFAULT 'FALSE',
  BDDATAHORA    TIMESTAMP    NOT NULL,
  BDCODUSU      INTEGER,
  CONSTRAINT PK_TEXPORTACAO_HISTORICO PRIMARY KEY (BDCODEMP, BDTELA, BDSEQUENCIA)
);
