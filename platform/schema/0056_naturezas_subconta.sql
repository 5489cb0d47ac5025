-- Natures of subaccounts (auxiliary ledger of subaccounts). BDCODNATSUBCONTA
-- is the code an account's BDCODNATSUBCONTA names; BDCODEXP the code the
-- digital bookkeeping files carry for it (kept as text, as the table of
-- natures publishes it).
CREATE TABLE TNATSUBCONTA_ECD (
  BDCODNATSUBCONTA INTEGER      NOT NULL,
  BDDESCRICAO      VARCHAR(200),
  BDCODEXP         VARCHAR(10),
  CONSTRAINT PK_TNATSUBCONTA_ECD PRIMARY KEY (BDCODNATSUBCONTA)
);
