/*
 * Fills the sample with two automatic postings, a loan paid in instalments and an insurance
 * premium spread over the months, and with yearly budgets. Each posting is described by a
 * DemoLancAuto and stored by demoLancAutoGrava, whose returned key ties the loan to its
 * cost-centre shares. The budget by cost centre reads the payroll splits of the last month, so the
 * sample's entries must be posted before cria runs. One transaction covers all the inserts, and
 * the result carries the two keys and the number of budget rows.
 */
#include "platform/accounting/DemoLancamentosAutomaticos.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Currency.h"

#include <QDate>

namespace zorv::demoLancamentosAutomaticos {

namespace {

// Throws for a classification the chart does not have, so a changed chart shows up here and not as
// a posting on a wrong account.
int demoLancAutoConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    throw EDatabase(QStringLiteral("Conta %1 não encontrada no plano de demonstração.").arg(QLatin1String(classificacao)));
}

// The texts use a decimal point ("60000.00"), unlike the decimal comma of the ECD file.
Currency demoLancAutoValor(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

// The history codes of the sample's plan used here.
constexpr int kDemoLancAutoHistDespesa = 10;
constexpr int kDemoLancAutoHistPagamentoDespesa = 11;

// One entry of a posting: its accounts, date and description. For the instalments the date is that
// of the first one.
struct DemoLancAutoLado {
    const char *debito;
    const char *credito;
    QDate data;
    int historico;  // 0: none, the complement alone describes it
    const char *complemento;
    bool gluvo;
};

// The first entry is posted once for the whole total; the second is repeated kParcelas times for a
// part of it.
struct DemoLancAuto {
    int tipo;       // 0 "Apropriação", 1 "Parcelamento"
    const char *descricao;
    const char *total;
    DemoLancAutoLado provisao;
    DemoLancAutoLado parcelas;
};

// Inserts the posting's main row and then its instalments under one reserved key, and returns that
// key for rows that depend on it.
qint64 demoLancAutoGrava(Connection &c, const DemoLancAuto &d)
{
    const qint64 chave = KeyService::reserve(c, kEmpresa, QStringLiteral("ZORV_EMP_TLAN_AUTO"));
    const Currency total = demoLancAutoValor(d.total);
    // The instalment value as the screen proposes it: the quotient rounded
    // down to cents; the last instalment carries what is left.
    const Currency parcela = Currency::fromRaw(total.raw() / kParcelas / 100 * 100);
    // History 0 is stored as null, not as a history with code 0.
    auto historico = [](int h) { return h ? QVariant(h) : QVariant(); };
    auto flag = [](bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, BDDATAPROV, "
                             "BDDEBITOPROV, BDCREDITOPROV, BDCODTPHIPROV, BDCOMPLPROV, BDVALORPROV, BDCONTABILIZACAOPROV, "
                             "BDGLUVOPROV, BDDATAPAR, BDDEBITOPAR, BDCREDITOPAR, BDCODTPHIPAR, BDCOMPLPAR, BDVALORPAR, "
                             "BDCONTABILIZACAOPAR, BDQTDPAR, BDGLUVOPAR, BDCODPLAPADRAO, BDCODHIST) "
                             "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
              {kEmpresa, chave, d.tipo, QString::fromUtf8(d.descricao), d.provisao.data.toString(Qt::ISODate),
               demoLancAutoConta(d.provisao.debito), demoLancAutoConta(d.provisao.credito), historico(d.provisao.historico),
               QString::fromUtf8(d.provisao.complemento), total.raw(), flag(d.provisao.gluvo),
               d.parcelas.data.toString(Qt::ISODate), demoLancAutoConta(d.parcelas.debito),
               demoLancAutoConta(d.parcelas.credito), historico(d.parcelas.historico),
               QString::fromUtf8(d.parcelas.complemento), parcela.raw(), kParcelas, flag(d.parcelas.gluvo),
               DemoDatabase::kChart, DemoDatabase::kHistoryPlan});
    Sql::Statement par(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                         "VALUES (?, ?, ?, ?, ?)"));
    Currency lancado;
    for (int ordem = 1; ordem <= kParcelas; ++ordem) {
        // The last instalment takes what remains, so the parts add up to the total exactly. With a
        // total of 1000.00 in 12 parts, eleven are 83.33 (916.63 together) and the last is 83.37.
        // Dates are counted from the first one, not from the one before: 31 January, 28 February
        // and then 31 March again, with no drift to the 28th.
        const Currency valor = ordem == kParcelas ? total - lancado : parcela;
        lancado += valor;
        // QDate::addMonths keeps the day or falls on the month's last day.
        par.exec({kEmpresa, chave, ordem, d.parcelas.data.addMonths(ordem - 1).toString(Qt::ISODate), valor.raw()});
    }
    return chave;
}

} // namespace

DemoLancamentosAutomaticosCriados cria(Connection &c, int lastMonth)
{
    Transaction tx(c);
    DemoLancamentosAutomaticosCriados out;
    // The month arrives as yyyymm: 202412 splits into 2024 and 12.
    const int ano = lastMonth / 100;
    const int mes = lastMonth % 100;
    const QDate inicioMes(ano, mes, 1);

    // The money comes in on the first of the last month, debiting the bank and crediting loans,
    // and the instalments reverse these accounts. They start on the 15th of the following month:
    // for 202412 that is 15/01/2025.
    const DemoLancAuto emprestimo{
        1, kDescricaoEmprestimo, kValorEmprestimo,
        {kContaBanco, kContaEmprestimos, inicioMes, 0, "Empréstimo bancário recebido - contrato 4471", false},
        {kContaEmprestimos, kContaBanco, inicioMes.addMonths(1).addDays(14), kDemoLancAutoHistPagamentoDespesa,
         "Parcela do empréstimo bancário - contrato 4471", false}};
    out.emprestimo = demoLancAutoGrava(c, emprestimo);
    Sql::Statement cc(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOCC (BDCODEMP, BDCHAVE, BDDEBCRE, BDPROVPAR, BDORDEM, "
                                        "BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS) VALUES (?, ?, 0, 1, ?, ?, ?, ?, ?)"));
    {
        // The shares of the instalment value, the last closing on it.
        const Currency total = demoLancAutoValor(kValorEmprestimo);
        // Must stay the same formula as in demoLancAutoGrava, or the shares would no longer add up
        // to the stored instalment.
        const Currency parcela = Currency::fromRaw(total.raw() / kParcelas / 100 * 100);
        Currency repartido;
        int ordem = 0;
        for (const RateioDemo &r : kRateioParcelas) {
            ++ordem;
            const QString perc = QString::fromLatin1(r.percentual);
            // Each share is rounded to cents and the last one takes the rest. An instalment of
            // 83.33 shared 60 to 40 gives 50.00 and 33.33. The percentage is stored as listed,
            // even where the last value differs from it by a cent.
            const Currency valor = ordem == int(std::size(kRateioParcelas))
                                       ? parcela - repartido
                                       : TNumeric_QZM::GetArredonda(parcela * (perc.toDouble() / 100.0), 2);
            repartido += valor;
            cc.exec({kEmpresa, out.emprestimo, ordem, r.tpcc, valor.raw(), perc, DemoDatabase::kCostCentrePlan});
        }
    }

    // The premium is paid on the 10th of the last month into an asset account, and from the 25th
    // of that same month each instalment moves a part of it to expense.
    const DemoLancAuto seguro{
        0, kDescricaoSeguro, kValorSeguro,
        {kContaSegurosAApropriar, kContaBanco, inicioMes.addDays(9), kDemoLancAutoHistPagamentoDespesa,
         "Prêmio anual do seguro empresarial", true},
        {kContaSeguros, kContaSegurosAApropriar, inicioMes.addDays(24), kDemoLancAutoHistDespesa,
         "Apropriação mensal do seguro empresarial", true}};
    out.seguro = demoLancAutoGrava(c, seguro);

    // The budget of each calendar year the sample covers, for accounts the
    // sample moves every month.
    struct Orcado {
        const char *conta;
        const char *mensal;
    };
    const Orcado orcados[] = {
        {kContaSalarios, "60000.00"},
        {kContaTarifas, "200.00"},
        {kContaDepreciacao, "1100.00"},
    };
    Sql::Statement orc(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TORC (BDCODEMP, BDANO, BDCODTPLA, BDCODTPCC, BDCONTABILIZACAO, "
                                         "BDMES01, BDMES02, BDMES03, BDMES04, BDMES05, BDMES06, BDMES07, BDMES08, BDMES09, "
                                         "BDMES10, BDMES11, BDMES12, BDCONTAREDUTORA, BDCODPLAPADRAO, BDCODCENTRO, BDORDEM) "
                                         "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'FALSE', ?, ?, 0)"));
    // Adds one budget row with the same amount in all twelve months. The values must follow the
    // markers: four keys, twelve months, then the chart and the cost-centre plan. Centre 0 stands
    // for the account as a whole.
    auto orca = [&](int a, int conta, qint64 centro, const char *mensal) {
        QVariantList v{kEmpresa, a, conta, centro};
        for (int m = 1; m <= 12; ++m)
            v << demoLancAutoValor(mensal).raw();
        v << DemoDatabase::kChart << DemoDatabase::kCostCentrePlan;
        orc.exec(v);
        ++out.orcamentos;
    };
    // A sample ending in 202406 starts in July 2023 and gets budgets for 2023 and 2024, six rows
    // in all; one ending in December stays within a single year and gets three.
    const int primeiroAno = inicioMes.addMonths(-11).year();
    for (int a = primeiroAno; a <= ano; ++a)
        for (const Orcado &o : orcados)
            orca(a, demoLancAutoConta(o.conta), 0, o.mensal);
    // The payroll's cost centres are drawn with the sample: the budget by
    // cost centre follows the one that carries most of the last month's.
    const int salarios = demoLancAutoConta(kContaSalarios);
    // The largest single split of a payroll entry in the last month decides, not the sum by
    // centre; on equal values the lower centre code wins.
    const qint64 centro =
        Sql::scalar(c,
                    QStringLiteral("SELECT R.BDCODTPCC FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = "
                                   "R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE WHERE L.BDCODEMP = ? AND L.BDDEBITO = ? AND "
                                   "R.BDDEBCRE = 0 AND L.BDDATA BETWEEN ? AND ? ORDER BY R.BDVALOR DESC, R.BDCODTPCC"),
                    {kEmpresa, salarios, inicioMes.toString(Qt::ISODate),
                     inicioMes.addMonths(1).addDays(-1).toString(Qt::ISODate)})
            .toLongLong();
    // Without a centre the row is left out. Otherwise the last year alone gets it, at 36000.00 of
    // the 60000.00 budgeted for salaries each month.
    if (centro > 0)
        orca(ano, salarios, centro, "36000.00");
    // An exception in any step above leaves before this line, with nothing committed here.
    tx.commit();
    return out;
}

} // namespace zorv::demoLancamentosAutomaticos
