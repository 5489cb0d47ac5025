-- The ledger books printed in definitive, per company: each book kind has
-- numbered books (BDTIPOLIVRO 1: the general ledger) whose pages run on
-- from one definitive print to the next. ZORV_LIVROS_RAZAO keeps where each
-- book stands (the last month and the last page printed); every definitive
-- print adds the pages it took to ZORV_LIVROS_RAZAO_IMPRESSOES, in the same
-- transaction that moves the book on, so the two always agree.
CREATE TABLE IF NOT EXISTS ZORV_LIVROS_RAZAO (
  BDCODEMP          INTEGER      NOT NULL,
  BDTIPOLIVRO       INTEGER      NOT NULL,
  BDNUMLIVRO        INTEGER      NOT NULL,
  BDULTREF          INTEGER      DEFAULT 0 NOT NULL,
  BDULTPAGINA       INTEGER      DEFAULT 0 NOT NULL,
  BDDATAALTERACAO   TIMESTAMP,
  BDCODUSU          INTEGER,
  PRIMARY KEY (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO)
);

CREATE TABLE IF NOT EXISTS ZORV_LIVROS_RAZAO_IMPRESSOES (
  BDCODEMP          INTEGER      NOT NULL,
  BDTIPOLIVRO       INTEGER      NOT NULL,
  BDNUMLIVRO        INTEGER      NOT NULL,
  BDPAGINICIAL      INTEGER      NOT NULL,
  BDPAGFINAL        INTEGER      NOT NULL,
  BDREF             INTEGER      NOT NULL,
  BDCONTABILIZACAO  INTEGER      DEFAULT 0 NOT NULL,
  BDDATAIMPRESSAO   TIMESTAMP    NOT NULL,
  BDCODUSU          INTEGER,
  PRIMARY KEY (BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO, BDPAGINICIAL)
);
