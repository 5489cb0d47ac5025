-- Economic groups: companies reported together (the trial balance of a
-- group). One row per company of a group; the description is the group's
-- and is repeated on each of its rows. A company may belong to several groups.
CREATE TABLE ZORV_BASE_TGRPECO (
  BDCODGRPECO             INTEGER NOT NULL,
  BDDESCRICAO             VARCHAR(60),
  BDCODEMP                INTEGER NOT NULL,
  PRIMARY KEY (BDCODGRPECO, BDCODEMP)
);

CREATE INDEX IX_TGRPECO_EMP ON ZORV_BASE_TGRPECO (BDCODEMP);
