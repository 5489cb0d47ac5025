-- The SPED transactions a user left open, by company and user: the entry
-- screen looks for them whenever it returns to the key of a new entry, so
-- after every post. Indexed by company and transaction alone, that look-up
-- walked every numbered entry of the company; by user alone, every entry the
-- user ever posted. Only the entries of transactions not yet closed are
-- indexed here, so the look-up reads those and the closed ones cost nothing.
-- The condition is written exactly as the look-up writes it, which is what
-- lets the database take this index for it.
CREATE INDEX IX_TLAN_TRANSACAO_ABERTA ON ZORV_EMPRESAS_TLAN (BDCODEMP, BDCODUSU, BDTRANSACAO, BDCHAVE)
  WHERE BDTRANSACAO > 0 AND (BDTRANFECHADA IS NULL OR UPPER(BDTRANFECHADA) <> 'TRUE');
