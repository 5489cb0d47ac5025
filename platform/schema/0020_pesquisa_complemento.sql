-- The entry query looks for a text anywhere in the complement of the
-- entries (BDCOMPL). Read row by row, a year of a busy company takes about
-- a second; these indexes of three-character sequences find the few
-- entries that may hold the text, and the query's own comparison decides.
-- A text of one or two characters has no sequence to look up and is read
-- row by row as before.
--
-- SQLite: an FTS5 index with the trigram tokenizer that keeps no copy of
-- the text (content=''), keyed by BDCODEMP * 2^32 + BDCHAVE. Triggers keep
-- it in step with every statement that writes the entries, so no writer
-- can forget it. Removing a row from such an index needs the text it was
-- indexed with, which the triggers have in OLD.
-- only: sqlite
CREATE VIRTUAL TABLE ZORV_TLAN_TEXTO USING fts5(BDCOMPL, content='', tokenize='trigram');

-- only: sqlite
INSERT INTO ZORV_TLAN_TEXTO (rowid, BDCOMPL)
SELECT BDCODEMP * 4294967296 + BDCHAVE, BDCOMPL FROM ZORV_EMPRESAS_TLAN WHERE BDCOMPL <> '';

-- only: sqlite
CREATE TRIGGER TG_TLAN_TEXTO_INS AFTER INSERT ON ZORV_EMPRESAS_TLAN
WHEN NEW.BDCOMPL <> ''
BEGIN
  INSERT INTO ZORV_TLAN_TEXTO (rowid, BDCOMPL) VALUES (NEW.BDCODEMP * 4294967296 + NEW.BDCHAVE, NEW.BDCOMPL);
END;

-- only: sqlite
CREATE TRIGGER TG_TLAN_TEXTO_DEL AFTER DELETE ON ZORV_EMPRESAS_TLAN
WHEN OLD.BDCOMPL <> ''
BEGIN
  INSERT INTO ZORV_TLAN_TEXTO (ZORV_TLAN_TEXTO, rowid, BDCOMPL)
  VALUES ('delete', OLD.BDCODEMP * 4294967296 + OLD.BDCHAVE, OLD.BDCOMPL);
END;

-- only: sqlite
CREATE TRIGGER TG_TLAN_TEXTO_UPD AFTER UPDATE OF BDCODEMP, BDCHAVE, BDCOMPL ON ZORV_EMPRESAS_TLAN
WHEN OLD.BDCOMPL IS NOT NEW.BDCOMPL OR OLD.BDCODEMP <> NEW.BDCODEMP OR OLD.BDCHAVE <> NEW.BDCHAVE
BEGIN
  INSERT INTO ZORV_TLAN_TEXTO (ZORV_TLAN_TEXTO, rowid, BDCOMPL)
  SELECT 'delete', OLD.BDCODEMP * 4294967296 + OLD.BDCHAVE, OLD.BDCOMPL WHERE OLD.BDCOMPL <> '';
  INSERT INTO ZORV_TLAN_TEXTO (rowid, BDCOMPL)
  SELECT NEW.BDCODEMP * 4294967296 + NEW.BDCHAVE, NEW.BDCOMPL WHERE NEW.BDCOMPL <> '';
END;

-- PostgreSQL: a GIN index of pg_trgm on the column, which serves ILIKE
-- itself. The extension is made once per database (in public, where every
-- schema of the database finds it), under a lock so that two schemas
-- migrating at once do not both try.
-- only: postgresql
DO 'BEGIN
  PERFORM pg_advisory_xact_lock(1515146838, 20);
  IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = ''pg_trgm'') THEN
    CREATE EXTENSION pg_trgm SCHEMA public;
  END IF;
  EXECUTE format(''CREATE INDEX IX_TLAN_COMPL_TRGM ON ZORV_EMPRESAS_TLAN USING gin (BDCOMPL %I.gin_trgm_ops)'',
                 (SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
                  WHERE e.extname = ''pg_trgm''));
END';
