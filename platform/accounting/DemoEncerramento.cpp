/*
 * Prepares and runs year-end closings for the sample database. Accounts are found by their
 * classification in the sample chart and turned into codes, which both the stored preparation rows
 * and a closing run take from the same lookup. The preparation is written with plain SQL on the
 * caller's connection, without a commit of its own. A closing instead fills the engine's screen
 * parameters in memory and lets the engine do the posting, so it does not read the preparation
 * rows here.
 */
#include "platform/accounting/DemoEncerramento.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Periods.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QStringList>

namespace zorv::demoEncerramento {

namespace {

// Result groups of the chart whose top titles a closing ticks.
constexpr int kPrimeiroGrupoResultado = 3;
// Inclusive upper bound: groups 3, 4 and 5 are zeroed, while groups 0 to 2 keep their balances.
constexpr int kUltimoGrupoResultado = 5;
// Periods of the preparation: 0 annual, 1-4 the quarters, 5 monthly.
constexpr int kTiposPreparacao = 6;

// Scans the whole chart for an exact match and raises when there is none, so a renumbered chart
// stops the creation instead of storing account 0.
int codigoDaConta(const QString &classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == classificacao)
            return a.code;
    throw EDatabase(QStringLiteral("A conta %1 não existe no plano da demonstração.").arg(classificacao));
}

} // namespace

// The three fixed accounts come from the lookup by classification; the accounts to zero are
// gathered in one pass over the chart, which relies on its order.
ContasEncerramento contas()
{
    ContasEncerramento r;
    r.resultado = codigoDaConta(QStringLiteral("2.3.4.01.003"));
    r.lucros = codigoDaConta(QStringLiteral("2.3.4.01.001"));
    r.prejuizos = codigoDaConta(QStringLiteral("2.3.4.01.002"));
    QStringList titulos;
    QList<int> gruposVistos;
    for (const DemoAccount &a : DemoDatabase::chart()) {
        // The chart comes in classification order: the first account of a
        // result group is its top title.
        if (a.group < kPrimeiroGrupoResultado || a.group > kUltimoGrupoResultado || a.kind != 0 ||
            gruposVistos.contains(a.group))
            continue;
        // Once a group is marked, its deeper synthetic titles are skipped, leaving one code per
        // group.
        gruposVistos << a.group;
        titulos << QString::number(a.code);
    }
    r.contasZerar = titulos.join(QLatin1Char(','));
    return r;
}

void criaPreparacao(Connection &c)
{
    Sql::exec(c,
              QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) VALUES (?, ?, ?)"),
              {kPlanoOnline, QStringLiteral("Configuração on-line padrão - comércio e serviços"), DemoDatabase::kChart});
    // Without a WHERE clause this reaches the company rows present now, so the companies and their
    // dated rows must be created before this runs.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODPLANOONLINE = ?"), {kPlanoOnline});
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS_REF SET BDCODPLANOONLINE = ?"), {kPlanoOnline});
    Sql::Statement hist(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, ?, ?)"));
    hist.exec({DemoDatabase::kHistoryPlan, kHistoricoEncerramento, QStringLiteral("Encerramento do exercício")});
    hist.exec({DemoDatabase::kHistoryPlan, kHistoricoTransferencia, QStringLiteral("Transferência do resultado do exercício")});

    const ContasEncerramento cts = contas();
    Sql::Statement prep(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                          "BDPRINCIPAL, BDCODPLAPADRAO, BDCODHIST, BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, "
                                          "BDCP, BDTRANSPL, BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TRUE', 'TRUE', ?, ?, ?, ?, ?)"));
    // Keys run from 1 to 6 for types 0 to 5; the annual row stores 0 in BDPRINCIPAL and the other
    // five store 1.
    for (int tipo = 0; tipo < kTiposPreparacao; ++tipo)
        prep.exec({kPlanoOnline, tipo + 1, tipo, tipo == 0 ? 0 : 1, DemoDatabase::kChart, DemoDatabase::kHistoryPlan,
                   cts.resultado, kHistoricoEncerramento, QStringLiteral("Zeramento das contas de resultado"),
                   QStringLiteral("ENC"), cts.lucros, cts.prejuizos, kHistoricoTransferencia,
                   QStringLiteral("Resultado do período"), QStringLiteral("ENC")});
}

// The company is passed as its own head office and is the only one in the list, so branches need a
// call each. The closing entries and the transfer of the result share the date fim.
qint64 encerraAno(Connection &c, int empresa, const QDate &inicio, const QDate &fim, int livro)
{
    const ContasEncerramento cts = contas();
    TEncExercicioMGR mgr(nullptr);
    mgr.SetConnection(&c);
    TParametrosTelaEnc &p = mgr.ParametrosTela;
    p.Empresa = empresa;
    p.Matriz = empresa;
    p.PlanoContas = DemoDatabase::kChart;
    p.PlanoHistorico = DemoDatabase::kHistoryPlan;
    p.PlanoCentroCusto = DemoDatabase::kCostCentrePlan;
    p.PlanoOnline = kPlanoOnline;
    p.DataInicial = formatMDY(inicio);
    p.DataFinal = formatMDY(fim);
    p.DataLancamento = formatMDY(fim);
    p.Conta = cts.resultado;
    p.Historico = kHistoricoEncerramento;
    p.Complemento = QStringLiteral("Encerramento do exercício de %1").arg(fim.year());
    p.Lote = QStringLiteral("ENC");
    p.Contrapartida = true;
    p.Transferencia = true;
    p.DataTransferenc = formatMDY(fim);
    p.Lucro = cts.lucros;
    p.Prejuizo = cts.prejuizos;
    p.HistoricoTrans = kHistoricoTransferencia;
    p.ComplementoTrans = QStringLiteral("Resultado do exercício de %1").arg(fim.year());
    p.LoteTrans = QStringLiteral("ENC");
    p.Contabilizacao = livro;
    p.ContasZerar = cts.contasZerar;
    TInconsistencias_QZM inc;
    const bool zerou = mgr.EncerrarExercicio(&inc, {empresa}, false);
    // Problems are collected in the list rather than relied on as exceptions, so it is checked
    // before the returned key is trusted to mean a finished closing.
    if (inc.CountErros() > 0)
        throw EDatabase(QStringLiteral("Encerramento da demonstração (empresa %1): %2").arg(empresa).arg(inc.Texto()));
    return zerou ? mgr.FChaveZeramento : 0;
}

} // namespace zorv::demoEncerramento
