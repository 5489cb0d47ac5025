#pragma once
// The mapping of an I157 preparation onto the current chart: each old
// account to a destination account (and participant), each old cost centre
// to a cost centre of the plan.
//
// TPLANOS_TPLA_I157MGR writes PLANOS_TPLA_I157 (key: chart of the
// preparation, preparation, old account, chart of the destination), and
// answers the accounts of a preparation with their mapping as the routine
// ZORV_SP_RETORNA_CONTAS_I157(chart, preparation) — registered by name in
// StoredProcedures — and as a statement the grids can run themselves.
// TCENTROS_TPCC_I157MGR does the same for CENTROS_TPCC_I157.

#include "platform/db/TDAOFactory.h"

#include <QString>
#include <QVariantList>

namespace zorv {

struct ResultRows;

// A statement and its bound values, for a grid's data access to run.
struct TConsultaI157 {
    QString sql;
    QVariantList params;
};

class TPLANOS_TPLA_I157MGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();        // "PLANOS_TPLA_I157"
    static const QString &Procedimento();  // "ZORV_SP_RETORNA_CONTAS_I157"

    TPLANOS_TPLA_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                         const QString &dataSetName = QString());
    static TPLANOS_TPLA_I157MGR *CreateMgr(QObject *owner, bool editing = false);

    // Registers ZORV_SP_RETORNA_CONTAS_I157 when it is not yet (every
    // manager of this family does it on creation); Remove takes it out.
    static void RegistraProcedimento();
    static void RemoveProcedimento();

    // The columns of ZORV_SP_RETORNA_CONTAS_I157, in order: BDCODTPLAI157,
    // BDCTALONI157, BDNOMCTAI157, BDTIPCTA, BDCODGRUPOCTA, BDVALOR_ORIGINAL,
    // BDDEBCRE_ORIGINAL, BDCTALON_FISICO, BDPARTICIPANTE, BDCODTPLA,
    // BDCTALON, BDNOMCTA, BDCODTER, BDNOMETER — one row per old account of
    // the preparation, unmapped ones with nulls on the destination side, in
    // the order of the file (BDCODTPLAI157).
    static TConsultaI157 GetSQLContas(int plano, int preparacao);
    static ResultRows RetornaContas(Connection &c, int plano, int preparacao);

    // Stores the mapping of one old account (update or insert on the key).
    // conta <= 0 leaves the old account unprepared (no account, no
    // participant); participante <= 0 stores none. For a synthetic old
    // account (sintetica) the destination is carried down, by the physical
    // classification, to every old account under it that has no destination
    // yet: mapping a title maps the accounts below it that the user has not
    // mapped one by one, and never overwrites one that was.
    static void updateContaPreparacao(QObject *owner, int preparacao, int contaI157, int plano, int conta,
                                      int participante, bool sintetica, const QString &classificacaoFisica);
};

class TCENTROS_TPCC_I157MGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "CENTROS_TPCC_I157"

    TCENTROS_TPCC_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                          const QString &dataSetName = QString());
    static TCENTROS_TPCC_I157MGR *CreateMgr(QObject *owner, bool editing = false);

    // Stores the destination cost centre of one old cost centre (update or
    // insert on the key); centro <= 0 clears it.
    static void updatePreparacao(QObject *owner, int preparacao, int plano, int planoCentroCusto,
                                 int centroI157, int centro);

    // The rows of the cost-centre node: BDCODTPCCI157, BDCTALONI157,
    // BDNOMCTAI157 (the old cost centre), BDCODCENTRO (the preparation's
    // plan), BDCODTPCC, BDCTALON, BDNOMCTA (the destination, null when not
    // mapped), ordered by BDCTALONI157.
    static TConsultaI157 GetSQLConsulta(int plano, int preparacao);
};

} // namespace zorv
