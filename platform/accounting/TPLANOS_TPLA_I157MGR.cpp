/*
 * Stores and reads how the old accounts and cost centres of an I157 preparation map onto the
 * current chart. Writes go through an upsert on the mapping's key, and the read statements
 * left-join the mapping, so rows without a destination still come back. The account listing can be
 * had as a statement with its parameters, as a direct call, or by name through StoredProcedures,
 * and both constructors see to the registration. Mapping a title also fills the accounts below it,
 * within the same transaction.
 */
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Turns a code of zero or less into a typed integer null, so that "no destination" is stored as
// NULL. The M.BDCODTPLA IS NULL test in updateContaPreparacao relies on this: a stored 0 would
// look like a mapping already made.
QVariant inteiroOuNuloI157(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType::fromType<int>());
}

// ZORV_SP_RETORNA_CONTAS_I157(chart, preparation).
ResultRows retornaContasI157(Connection &c, const QVariantList &args)
{
    // The routine is called by name with a plain list, so the count has to be checked before at(0)
    // and at(1) are read.
    if (args.size() != 2)
        throw EDatabase(QStringLiteral("%1 espera 2 parâmetros, recebeu %2.")
                            .arg(TPLANOS_TPLA_I157MGR::Procedimento())
                            .arg(args.size()));
    return TPLANOS_TPLA_I157MGR::RetornaContas(c, args.at(0).toInt(), args.at(1).toInt());
}

} // namespace

const QString &TPLANOS_TPLA_I157MGR::Tabela()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QString t = QStringLiteral("PLANOS_TPLA_I157");
    return t;
}

const QString &TPLANOS_TPLA_I157MGR::Procedimento()
{
    static const QString t = QStringLiteral("ZORV_SP_RETORNA_CONTAS_I157");
    return t;
}

TPLANOS_TPLA_I157MGR::TPLANOS_TPLA_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    RegistraProcedimento();
}

// The editing flag is ignored: both modes get a manager with the default, empty data module and
// data set names.
TPLANOS_TPLA_I157MGR *TPLANOS_TPLA_I157MGR::CreateMgr(QObject *owner, bool) { return new TPLANOS_TPLA_I157MGR(owner); }

void TPLANOS_TPLA_I157MGR::RegistraProcedimento()
{
    // Makes repeated calls harmless. Another thread can still register between this test and the
    // call below, which is why that call is guarded.
    if (StoredProcedures::isRegistered(Procedimento()))
        return;
    try {
        StoredProcedures::registerProcedure(Procedimento(), retornaContasI157);
    } catch (const EDatabase &) {
        // Registered meanwhile by another thread: the same routine.
        if (!StoredProcedures::isRegistered(Procedimento()))
            throw;
    }
}

void TPLANOS_TPLA_I157MGR::RemoveProcedimento() { StoredProcedures::unregisterProcedure(Procedimento()); }

// The old accounts (A) lead the joins, and the mapping (M) is matched on its four key columns, so
// an old account does not repeat. The destination account takes its chart from M, so it is null
// whenever the mapping is. The parameters follow the two placeholders of the WHERE: chart 3 and
// preparation 2 give {3, 2}.
TConsultaI157 TPLANOS_TPLA_I157MGR::GetSQLContas(int plano, int preparacao)
{
    // The destination is looked for in the preparation's own chart: the
    // mapping's BDCODPLAPADRAO is always the chart of the preparation.
    return {QStringLiteral(
                "SELECT A.BDCODTPLA AS BDCODTPLAI157, A.BDCTALON AS BDCTALONI157, A.BDNOMCTA AS BDNOMCTAI157, "
                "A.BDTIPCTA, A.BDCODGRUPOCTA, A.BDVALOR_ORIGINAL, A.BDDEBCRE_ORIGINAL, A.BDCTALON_FISICO, "
                "A.BDPARTICIPANTE, M.BDCODTPLA, P.BDCTALON, P.BDNOMCTA, M.BDCODTER, T.BDNOMETER "
                "FROM PLANOS_TPLA_ECD_I157 A "
                "LEFT JOIN PLANOS_TPLA_I157 M ON M.BDCODPLAPADRAOECD = A.BDCODPLAPADRAO "
                "AND M.BDCODPLAPADRAOI157 = A.BDCODPLAPADRAOI157 AND M.BDCODTPLAI157 = A.BDCODTPLA "
                "AND M.BDCODPLAPADRAO = A.BDCODPLAPADRAO "
                "LEFT JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = M.BDCODPLAPADRAO AND P.BDCODTPLA = M.BDCODTPLA "
                "LEFT JOIN TTERCEIRO T ON T.BDCODTER = M.BDCODTER "
                "WHERE A.BDCODPLAPADRAO = ? AND A.BDCODPLAPADRAOI157 = ? ORDER BY A.BDCODTPLA"),
            {plano, preparacao}};
}

ResultRows TPLANOS_TPLA_I157MGR::RetornaContas(Connection &c, int plano, int preparacao)
{
    // Runs the same statement the grids receive, so the routine and the grids cannot differ in
    // columns or order.
    const TConsultaI157 q = GetSQLContas(plano, preparacao);
    QSqlQuery query = Sql::query(c, q.sql, q.params);
    return ResultRows::fromQuery(query);
}

void TPLANOS_TPLA_I157MGR::updateContaPreparacao(QObject *owner, int preparacao, int contaI157, int plano, int conta,
                                                 int participante, bool sintetica,
                                                 const QString &classificacaoFisica)
{
    Connection &c = ConexaoDoDono(owner);
    // Key columns first, then the two stored values: the lists bound to the upsert below must keep
    // this order. The chart is bound twice, as the preparation's chart and as the destination's.
    static const QStringList chave{QStringLiteral("BDCODPLAPADRAOECD"), QStringLiteral("BDCODPLAPADRAOI157"),
                                   QStringLiteral("BDCODTPLAI157"), QStringLiteral("BDCODPLAPADRAO")};
    static const QString upsert =
        Dialect::upsert(Tabela(), chave + QStringList{QStringLiteral("BDCODTPLA"), QStringLiteral("BDCODTER")}, chave);
    // The account's own row and the rows carried down from it belong together, so nothing is
    // committed until the loop below has finished.
    Transaction tx(c);
    // A participant is kept only along with an account: conta 0 with participante 7 stores two
    // nulls.
    Sql::exec(c, upsert,
              {plano, preparacao, contaI157, plano, inteiroOuNuloI157(conta),
               inteiroOuNuloI157(conta > 0 ? participante : 0)});
    // Clearing a title (conta 0) does not reach the accounts below it. The added point keeps the
    // prefix on a level boundary: for "1.1" the first 4 characters must be "1.1.", which accepts
    // "1.1.01" and rejects "1.10". The null test finds accounts with no mapping row as well as
    // those whose row holds no destination.
    if (sintetica && conta > 0 && !classificacaoFisica.isEmpty()) {
        // The old accounts under the title (by physical classification) that
        // have no destination yet receive the title's.
        QSqlQuery q = Sql::query(
            c,
            QStringLiteral("SELECT A.BDCODTPLA FROM PLANOS_TPLA_ECD_I157 A "
                           "LEFT JOIN PLANOS_TPLA_I157 M ON M.BDCODPLAPADRAOECD = A.BDCODPLAPADRAO "
                           "AND M.BDCODPLAPADRAOI157 = A.BDCODPLAPADRAOI157 AND M.BDCODTPLAI157 = A.BDCODTPLA "
                           "AND M.BDCODPLAPADRAO = A.BDCODPLAPADRAO "
                           "WHERE A.BDCODPLAPADRAO = ? AND A.BDCODPLAPADRAOI157 = ? AND A.BDCODTPLA <> ? "
                           "AND SUBSTR(A.BDCTALON_FISICO, 1, ?) = ? AND M.BDCODTPLA IS NULL"),
            {plano, preparacao, contaI157, int(classificacaoFisica.size() + 1), classificacaoFisica + QLatin1Char('.')});
        // The codes are collected before anything is written, so the query is not still being read
        // while the table it joins changes.
        QList<int> abaixo;
        while (q.next())
            abaixo << q.value(0).toInt();
        // The title's participant is not passed down. An upsert is needed because some of these
        // accounts already have a row with a null destination.
        for (int a : abaixo)
            Sql::exec(c, upsert, {plano, preparacao, a, plano, conta, inteiroOuNuloI157(0)});
    }
    tx.commit();
}

const QString &TCENTROS_TPCC_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("CENTROS_TPCC_I157");
    return t;
}

TCENTROS_TPCC_I157MGR::TCENTROS_TPCC_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    TPLANOS_TPLA_I157MGR::RegistraProcedimento();
}

TCENTROS_TPCC_I157MGR *TCENTROS_TPCC_I157MGR::CreateMgr(QObject *owner, bool) { return new TCENTROS_TPCC_I157MGR(owner); }

// The cost-centre plan is part of the key, so mapping the same old centre under another plan adds
// a row and leaves the earlier one in place.
void TCENTROS_TPCC_I157MGR::updatePreparacao(QObject *owner, int preparacao, int plano, int planoCentroCusto,
                                             int centroI157, int centro)
{
    Connection &c = ConexaoDoDono(owner);
    static const QStringList chave{QStringLiteral("BDCODPLAPADRAOECD"), QStringLiteral("BDCODPLAPADRAOI157"),
                                   QStringLiteral("BDCODTPCCI157"), QStringLiteral("BDCODCENTRO")};
    static const QString upsert = Dialect::upsert(Tabela(), chave + QStringList{QStringLiteral("BDCODTPCC")}, chave);
    Sql::exec(c, upsert, {plano, preparacao, centroI157, planoCentroCusto, inteiroOuNuloI157(centro)});
}

// The preparation's header (H) supplies the cost-centre plan, and mappings made under another plan
// are not matched. H is an inner join: without a header row the result is empty, while a header
// with a null plan still lists the old centres, all unmapped.
TConsultaI157 TCENTROS_TPCC_I157MGR::GetSQLConsulta(int plano, int preparacao)
{
    return {QStringLiteral(
                "SELECT A.BDCODTPCC AS BDCODTPCCI157, A.BDCTALON AS BDCTALONI157, A.BDNOMCTA AS BDNOMCTAI157, "
                "H.BDCODCENTRO, M.BDCODTPCC, C.BDCTALON, C.BDNOMCTA "
                "FROM CENTROS_TPCC_ECD_I157 A "
                "JOIN TPLANO_PADRAO_ECD_I157 H ON H.BDCODPLAPADRAO = A.BDCODPLAPADRAO "
                "AND H.BDCODPLAPADRAOI157 = A.BDCODPLAPADRAOI157 "
                "LEFT JOIN CENTROS_TPCC_I157 M ON M.BDCODPLAPADRAOECD = A.BDCODPLAPADRAO "
                "AND M.BDCODPLAPADRAOI157 = A.BDCODPLAPADRAOI157 AND M.BDCODTPCCI157 = A.BDCODTPCC "
                "AND M.BDCODCENTRO = H.BDCODCENTRO "
                "LEFT JOIN CENTROS_TPCC C ON C.BDCODCENTRO = M.BDCODCENTRO AND C.BDCODTPCC = M.BDCODTPCC "
                "WHERE A.BDCODPLAPADRAO = ? AND A.BDCODPLAPADRAOI157 = ? ORDER BY A.BDCTALON"),
            {plano, preparacao}};
}

} // namespace zorv
