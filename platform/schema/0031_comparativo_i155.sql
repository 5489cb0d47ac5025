-- Work table of the I155 balance comparison between the ECD a company
-- delivered for the year before and the ECD of the current year: one row per
-- account code and cost centre of either file, the previous file's closing
-- balance beside the current file's opening balance. The comparison empties
-- and refills it on every run; the result screen reads it.
--
-- Texts are never null (an account or cost centre missing on one side is
-- the empty text), so the four codes can key the row as the comparison
-- matches it. Amounts are CURRENCY (ten-thousandths); a side without a
-- balance line holds 0.
CREATE TABLE IF NOT EXISTS TMP_ZORV_TCOMPARATIVO_I155 (
  BDCODIGO             INTEGER       NOT NULL,
  BDCLASSIFICACAO_ANT  VARCHAR(50)   DEFAULT '' NOT NULL,
  BDCLASSIFICACAO_ATU  VARCHAR(50)   DEFAULT '' NOT NULL,
  BDCC_ANT             VARCHAR(100)  DEFAULT '' NOT NULL,
  BDCC_ATU             VARCHAR(100)  DEFAULT '' NOT NULL,
  BDGRUPO_ANT          VARCHAR(50)   DEFAULT '' NOT NULL,
  BDGRUPO_ATU          VARCHAR(50)   DEFAULT '' NOT NULL,
  BDTIPO_ANT           VARCHAR(5)    DEFAULT '' NOT NULL,
  BDTIPO_ATU           VARCHAR(5)    DEFAULT '' NOT NULL,
  BDNOME_ANT           VARCHAR(100)  DEFAULT '' NOT NULL,
  BDNOME_ATU           VARCHAR(100)  DEFAULT '' NOT NULL,
  BDSALDO_ANT          CURRENCY      DEFAULT 0 NOT NULL,
  BDDEB_CRED_ANT       VARCHAR(1)    DEFAULT '' NOT NULL,
  BDSALDO_ATU          CURRENCY      DEFAULT 0 NOT NULL,
  BDDEB_CRED_ATU       VARCHAR(1)    DEFAULT '' NOT NULL,
  BDDIFERENCA          CURRENCY      DEFAULT 0 NOT NULL,
  BDCTALON_FISICO_ANT  VARCHAR(100)  DEFAULT '' NOT NULL,
  BDCTALON_FISICO_ATU  VARCHAR(100)  DEFAULT '' NOT NULL,
  CONSTRAINT PK_TMP_ZORV_TCOMPARATIVO_I155
    PRIMARY KEY (BDCLASSIFICACAO_ANT, BDCC_ANT, BDCLASSIFICACAO_ATU, BDCC_ATU)
);
