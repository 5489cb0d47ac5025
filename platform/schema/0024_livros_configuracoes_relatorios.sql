-- The numbered books a company prints or exports in definitive, and the
-- report settings each screen keeps per company.
--
-- TLIVRO: one row per definitive print (or export) of a book. BDCODREL is
-- the kind of book (1 the general ledger, 9 the ECD diary); BDCODLIVRO its
-- number, which goes on from one print to the next; BDREFERENCIA the last
-- month (yyyymm) the print covers and BDREFINICIAL its first (null: the
-- month alone); BDPAGINICIAL..BDPAGFINAL the pages it took in the book (0
-- when the book has no pages of ours, as an exported diary); BDENCERRADO
-- 'TRUE' when the print closed the book with its closing term (the next
-- print goes to the next book). A month is printed in definitive once per
-- book: the key refuses a second row for it.
CREATE TABLE TLIVRO (
  BDCODEMP          INTEGER      NOT NULL,
  BDCODREL          INTEGER      NOT NULL,
  BDCODLIVRO        INTEGER      NOT NULL,
  BDREFERENCIA      INTEGER      NOT NULL,
  BDREFINICIAL      INTEGER,
  BDPAGINICIAL      INTEGER      DEFAULT 0 NOT NULL,
  BDPAGFINAL        INTEGER      DEFAULT 0 NOT NULL,
  BDCONTABILIZACAO  INTEGER      DEFAULT 0 NOT NULL,
  BDENCERRADO       VARCHAR(5)   DEFAULT 'FALSE' NOT NULL,
  BDDATAIMPRESSAO   TIMESTAMP,
  BDCODUSU          INTEGER,
  CONSTRAINT PK_TLIVRO PRIMARY KEY (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA)
);

CREATE INDEX IX_TLIVRO_REFERENCIA ON TLIVRO (BDCODEMP, BDCODREL, BDREFERENCIA);

-- The ledger's earlier register of definitive prints moves here, and goes.
INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA, BDPAGINICIAL, BDPAGFINAL, BDCONTABILIZACAO,
                    BDDATAIMPRESSAO, BDCODUSU)
SELECT BDCODEMP, BDTIPOLIVRO, BDNUMLIVRO, BDREF, BDPAGINICIAL, BDPAGFINAL, BDCONTABILIZACAO, BDDATAIMPRESSAO, BDCODUSU
  FROM ZORV_LIVROS_RAZAO_IMPRESSOES
 WHERE 1 = 1
ON CONFLICT (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA) DO NOTHING;

DROP TABLE ZORV_LIVROS_RAZAO_IMPRESSOES;
DROP TABLE ZORV_LIVROS_RAZAO;

-- The settings of a report screen (BDCLASSE, its class name) for a company:
-- the first page number of its next print and how pages are numbered
-- ('TRUE'/'FALSE' flags), the orientation (-1 the template's, 0 portrait,
-- 1 landscape) and how negative amounts are written (0 "-1,00", 1 "1,00-",
-- 2 "(1,00)").
CREATE TABLE TCONFIG_RELATORIOS (
  BDCLASSE          VARCHAR(100) NOT NULL,
  BDCODEMP          INTEGER      NOT NULL,
  BDPAGINICONREL    INTEGER      DEFAULT 1 NOT NULL,
  BDFOLHA           VARCHAR(5)   DEFAULT 'FALSE' NOT NULL,
  BDFRENTEVERSO     VARCHAR(5)   DEFAULT 'FALSE' NOT NULL,
  BDORIENTACAO      INTEGER      DEFAULT -1 NOT NULL,
  BDSINAIS          INTEGER      DEFAULT 0 NOT NULL,
  BDDATAALTERACAO   TIMESTAMP,
  BDCODUSU          INTEGER,
  CONSTRAINT PK_TCONFIG_RELATORIOS PRIMARY KEY (BDCLASSE, BDCODEMP)
);
