/*
 * Works out the previous month as the texts the depreciation routine expects, runs that routine by
 * name and offers the statement that lists its result. Registra puts the local routine under the
 * name when it is free, so it belongs before GerarInconsistencias. The result travels through the
 * work table, not through the returned rows, which the local routine leaves empty.
 */
#include "platform/accounting/TInconDepAutoMGR.h"

#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ListaObj.h"

namespace zorv {

namespace {

// Pads with zeros to two digits: 7 gives "07".
QString depAutoDoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// "MM/DD/YYYY" as the routine takes its dates.
QDate depAutoData(const QVariant &v) { return QDate::fromString(v.toString(), QStringLiteral("MM/dd/yyyy")); }

// Checks the argument count first, then uses just the third argument, the month's last day.
ResultRows depAutoProcedimento(Connection &c, const QVariantList &args)
{
    if (args.size() != 4)
        throw EDatabase(QStringLiteral("%1 espera 4 parâmetros, recebeu %2.")
                            .arg(TInconDepAutoMGR::NomeProcedimento())
                            .arg(args.size()));
    const QDate ultimoDia = depAutoData(args.at(2));
    // Emptied before the checks below, so that a missing register or an unreadable date leaves no
    // rows of an earlier run.
    Sql::exec(c, QStringLiteral("DELETE FROM TMP_KLEM_INCON_TDEPAUTO"));
    if (SchemaInfo::columns(c, QStringLiteral("KLEM_TBEM")).empty() || !ultimoDia.isValid())
        return {};
    // A null account counts as 0, and an asset without an acquisition date is listed too. The LEFT
    // JOIN keeps assets whose company is not found, and COALESCE stops a null description from
    // turning the whole message null.
    Sql::exec(c,
              QStringLiteral("INSERT INTO TMP_KLEM_INCON_TDEPAUTO (BDCODEMP, BDNOMEMP, BDINCONSISTENCIA) "
                             "SELECT B.BDCODEMP, E.BDNOMEMP, 'Bem ' || CAST(B.BDCODBEM AS VARCHAR(20)) || ' - ' || "
                             "COALESCE(B.BDDESCRICAO, '') || ' sem conta de depreciação.' FROM KLEM_TBEM B "
                             "LEFT JOIN TEMPRESAS E ON E.BDCODEMP = B.BDCODEMP WHERE COALESCE(B.BDCTADEPRECIACAO, 0) = 0 "
                             "AND (B.BDDATAAQUISICAO IS NULL OR B.BDDATAAQUISICAO <= ?)"),
              {Dialect::dateValue(ultimoDia)});
    return {};
}

} // namespace

PeriodoInconDepAuto PeriodoInconDepAuto::DoMesAnterior(const QDate &hoje)
{
    // Starting from day 1 lets the month step back cleanly, also over the year: 15 March 2024
    // gives 202402, 02/01/2024, 02/29/2024 and "15"; a day in January 2024 gives 202312.
    const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const QString mm = depAutoDoisDigitos(mes.month());
    const QString ano = QString::number(mes.year());
    PeriodoInconDepAuto p;
    p.FReferencia = ano + mm;
    p.FDiaInicial = mm + QStringLiteral("/01/") + ano;
    const int ultimoDia = TDateTime_QZM::GetUltimoDiaData(mes.year() * 100 + mes.month()).day();
    p.FDiaFinal = mm + QLatin1Char('/') + QString::number(ultimoDia) + QLatin1Char('/') + ano;
    p.FDiaAtual = depAutoDoisDigitos(hoje.day());
    return p;
}

const QString &TInconDepAutoMGR::NomeProcedimento()
{
    static const QString n = QStringLiteral("SP_KLEM_GERAR_INCON_TDEPAUTO");
    return n;
}

const QString &TInconDepAutoMGR::SelectInconsistencias()
{
    static const QString s = QStringLiteral("SELECT * FROM TMP_KLEM_INCON_TDEPAUTO");
    return s;
}

void TInconDepAutoMGR::Registra()
{
    if (StoredProcedures::isRegistered(NomeProcedimento()))
        return;
    try {
        // The check above and this call are separate steps, so another thread can take the name in
        // between; the error is swallowed just when the name is then found registered.
        StoredProcedures::registerProcedure(NomeProcedimento(), depAutoProcedimento);
    } catch (const EDatabase &) {
        // Registered meanwhile by another thread.
        if (!StoredProcedures::isRegistered(NomeProcedimento()))
            throw;
    }
}

void TInconDepAutoMGR::Remove() { StoredProcedures::unregisterProcedure(NomeProcedimento()); }

void TInconDepAutoMGR::GerarInconsistencias(Connection &c, const PeriodoInconDepAuto &periodo)
{
    Transaction tx(c);
    // The routine reads its arguments by position, so this order must not change.
    StoredProcedures::call(NomeProcedimento(), c,
                           {periodo.FReferencia, periodo.FDiaInicial, periodo.FDiaFinal, periodo.FDiaAtual});
    tx.commit();
}

} // namespace zorv
