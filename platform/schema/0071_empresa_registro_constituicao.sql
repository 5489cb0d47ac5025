-- What the opening and closing terms of the books say of a company that its
-- row did not keep: the registry number at its registry office (NIRE, or
-- the notary's or the bar's number) and the date of its constitution.
ALTER TABLE TEMPRESAS ADD COLUMN BDNIREEMP VARCHAR(30);
ALTER TABLE TEMPRESAS ADD COLUMN BDDATACONSTEMP DATE;
