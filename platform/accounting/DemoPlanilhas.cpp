/*
 * Fills the sample with a prepared cost-centre split for one expense account and a monthly entry
 * template. It first points the online plan at the histories and cost-centre plans, then writes
 * the split, the template header and the template's entries, whose accounts are looked up by
 * classification in the sample chart. Everything runs inside one Transaction, committed after the
 * last insert, and the new keys and counts are returned.
 */
#include "platform/accounting/DemoPlanilhas.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QDate>

namespace zorv::demoPlanilhas {

namespace {

// Throws when the chart lacks the classification, so no template entry is stored with an account
// code that does not exist.
int demoPlanilhasConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    throw EDatabase(QStringLiteral("Conta %1 não encontrada no plano de demonstração.").arg(QLatin1String(classificacao)));
}

} // namespace

DemoPlanilhasCriada cria(Connection &c, int lastMonth)
{
    Transaction tx(c);
    DemoPlanilhasCriada out;
    const int plano = DemoDatabase::kChart;
    const int hist = DemoDatabase::kHistoryPlan;
    const int centros = DemoDatabase::kCostCentrePlan;

    // An UPDATE creates nothing, so the online plan's row must already exist when cria is called.
    Sql::exec(c, QStringLiteral("UPDATE TPLANO_CONF_ONLINE SET BDCODHIST = ?, BDCODCENTRO = ? WHERE BDCODPLANOONLINE = ?"),
              {hist, centros, demoEncerramento::kPlanoOnline});

    out.contaRateada = demoPlanilhasConta(kContaRateada);
    Sql::Statement rat(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRAT (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, BDCODCENTRO, "
                                         "BDCODTPCC, BDPERC) VALUES (?, ?, ?, ?, ?, ?)"));
    // The percentages are bound as decimal text, avoiding binary fractions. They must add up to
    // 100, as 40 + 35 + 25 do.
    for (const ParcelaPreparada &p : kRateioPreparado)
        rat.exec({kEmpresa, plano, out.contaRateada, centros, p.tpcc, QString::fromLatin1(p.percentual)});

    out.planilha = int(KeyService::reserve(c, 0, QStringLiteral("ZORV_BASE_TPLANILHAS")));
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {out.planilha, QStringLiteral("FIXAS"), QString::fromLatin1(kNomePlanilha), demoEncerramento::kPlanoOnline,
               plano, hist, centros});

    // lastMonth must be a real yyyymm, as there is no fallback for 0. For 202402 the year is 2024
    // and the month 2, and stepping a month ahead and a day back gives 29 February.
    const int ano = lastMonth / 100;
    const int mes = lastMonth % 100;
    const QDate ultimo = QDate(ano, mes, 1).addMonths(1).addDays(-1);
    struct Entrada {
        const char *debito;
        const char *credito;
        int dia;            // 0: the month's last day
        const char *valor;
        const char *formula;
        int historico;
        const char *complemento;
        const char *nota;
    };
    // Fixed days should stay at 28 or below so that they exist in every month; day 0 covers the
    // month's end.
    const Entrada entradas[] = {
        {kContaAluguel, kContaBanco, 5, "3500.00", "", 10, "Aluguel da sede", "Contrato de locação com reajuste anual."},
        {kContaRateada, kContaBanco, 15, "1200.00", "1200.00 * 1.05", 10, "Energia elétrica da sede", ""},
        {kContaTarifas, kContaBanco, 0, "45.90", "", 12, "Tarifas do mês", ""},
    };
    // Reserves one run of consecutive keys for all the entries and keeps the first, so the size
    // asked for must match the number of times the loop advances chave.
    const qint64 primeira = KeyService::reserve(c, out.planilha, QStringLiteral("ZORV_PLANILHAS_TLAN"), int(std::size(entradas)));
    Sql::Statement lan(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, "
                                         "BDFORMULA, BDVALOR, BDCONTABILIZACAO, BDCODTPHI, BDCOMPL, BDDESCRICAO, "
                                         "BDCODPLAPADRAO, BDCODHIST) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"));
    Sql::Statement tlcc(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                          "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (?, ?, 0, ?, ?, ?, ?)"));
    qint64 chave = primeira;
    for (const Entrada &e : entradas) {
        const QDate data = e.dia ? QDate(ano, mes, e.dia) : ultimo;
        const QString formula = QString::fromLatin1(e.formula);
        // An empty formula or note is stored as null instead of empty text. The complement and the
        // note contain accented letters and are therefore decoded as UTF-8.
        lan.exec({out.planilha, chave, data.toString(Qt::ISODate), demoPlanilhasConta(e.debito), demoPlanilhasConta(e.credito),
                  formula.isEmpty() ? QVariant() : QVariant(formula), Currency::parseDb(QLatin1String(e.valor)).raw(),
                  e.historico, QString::fromUtf8(e.complemento),
                  *e.nota ? QVariant(QString::fromUtf8(e.nota)) : QVariant(), plano, hist});
        // Having a formula is what marks the electricity entry here; another entry given one would
        // get these same two rows. The amounts are 60 % and 40 % of its 1200.00, so 720.00 and
        // 480.00 must change along with that value.
        if (!formula.isEmpty()) {
            // The electricity of the sede goes 60 % to the board, 40 % to finance.
            tlcc.exec({out.planilha, chave, 2, centros, Currency::parseDb(QStringLiteral("720.00")).raw(), QStringLiteral("60.0000")});
            tlcc.exec({out.planilha, chave, 3, centros, Currency::parseDb(QStringLiteral("480.00")).raw(), QStringLiteral("40.0000")});
        }
        ++chave;
        ++out.lancamentos;
    }
    tx.commit();
    return out;
}

} // namespace zorv::demoPlanilhas
