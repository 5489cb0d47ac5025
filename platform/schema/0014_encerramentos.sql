-- The year-end closing runs of a company: one row per closing, with the
-- period it closed and the book it was made in. The zeroing entries a
-- closing posts carry its key in ZORV_EMPRESAS_TLAN.BDCHAVEZER, which is
-- how the trial balance leaves out the closings the user chose.
CREATE TABLE IF NOT EXISTS ZORV_EMPRESAS_TENCEXE (
  BDCODEMP         INTEGER NOT NULL,
  BDCHAVEZER       INTEGER NOT NULL,
  BDDATAINIZER     DATE    NOT NULL,
  BDDATAFIMZER     DATE    NOT NULL,
  BDCONTABILIZACAO INTEGER NOT NULL DEFAULT 0,
  BDDATALANCZER    DATE,
  CONSTRAINT PK_ZORV_EMPRESAS_TENCEXE PRIMARY KEY (BDCODEMP, BDCHAVEZER)
);

-- The selection lists a company's closings that begin in a range of years.
CREATE INDEX IF NOT EXISTS IX_TENCEXE_DATAINI ON ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDDATAINIZER);
