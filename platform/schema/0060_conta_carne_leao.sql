-- An account of an individual's company whose entries carry Carnê-Leão data
-- (the holder and dependant of each side): the entry screen asks for them
-- when the company keeps the Carnê-Leão too.
ALTER TABLE PLANOS_TPLA ADD COLUMN BDCARNELEAO VARCHAR(5) DEFAULT 'FALSE';
