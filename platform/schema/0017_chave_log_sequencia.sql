-- On PostgreSQL the keys of the audit log come from a sequence. A counter
-- row in ZORV_CHAVES would stay locked by every writing transaction until
-- it commits, so every writer of the office would wait for the others just
-- to log. The sequence starts above every key already given (the table's
-- and the counter's). Its keys are never handed out twice, but a rolled
-- back transaction leaves a gap. SQLite keeps the counter: it lets one
-- writer at a time in anyway.

-- only: postgresql
CREATE SEQUENCE ZORV_LOG_EVENT_SEQ;

-- only: postgresql
SELECT setval('ZORV_LOG_EVENT_SEQ',
              1 + GREATEST((SELECT COALESCE(MAX(BDCODIGO), 0) FROM ZORV_LOG_EVENT),
                           (SELECT COALESCE(MAX(BDULTIMA), 0) FROM ZORV_CHAVES
                             WHERE BDCODEMP = 0 AND BDTIPO = 'ZORV_LOG_EVENT')),
              false);
