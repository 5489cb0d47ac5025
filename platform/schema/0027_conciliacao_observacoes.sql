-- Notes on one side of a journal entry (BDDEBCRE 0 debit, 1 credit),
-- typically why the side is pending reconciliation. At most one note per
-- side. The reconciliation centre keeps the notes of its period in memory
-- while the user works and writes them with the marks it applies. A note
-- goes with its entry.
CREATE TABLE ZORV_EMPRESAS_TOBS (
  BDCODEMP     INTEGER NOT NULL,
  BDCHAVE      INTEGER NOT NULL,
  BDDEBCRE     INTEGER NOT NULL,
  BDOBSERVACAO TEXT,
  CONSTRAINT PK_ZORV_EMPRESAS_TOBS PRIMARY KEY (BDCODEMP, BDCHAVE, BDDEBCRE),
  CONSTRAINT CK_ZORV_EMPRESAS_TOBS_SIDE CHECK (BDDEBCRE IN (0, 1)),
  CONSTRAINT FK_ZORV_EMPRESAS_TOBS FOREIGN KEY (BDCODEMP, BDCHAVE)
    REFERENCES ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);
