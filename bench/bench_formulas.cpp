// The formula evaluator on the reference size (1,000,000 entries of one
// company over 2024), the way the formula-line query drives it: a plan of
// 200 lines (40 titles, 160 analytic lines reading accounts, synthetic
// subtrees, defined periods and other lines) evaluated for the company and
// the year in the current-balance column, the companies grouped.
//
//   carga + avaliação    a new evaluator: setSaldo (the kept balances, once)
//                        then ClearResult + Execute (target: 50 ms at most);
//   recálculo            ClearResult + Execute again without reloading
//                        (after the line editor closes; target: 5 ms at most);
//   três colunas         the same recomputation with the current, previous
//                        and movement columns (for reference, no target);
//   validação            ValidaPlanoFormulaDRE of the whole plan (target: 5 ms at most).
//
//     bench_formulas [--runs N]
//
// The database is ref_1000000.db of ZORV_BENCH_DIR, read through a copy
// (the run writes: migrations, the plan); without it the generators beside
// this program make one in a temporary folder. Median of N runs (at least
// 5). Exits with 1 when a target is missed. Not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zorv;

namespace {

constexpr int kPlano = 900;

// The plan: 40 titles "k" (alternating natures), each with four lines:
//   k.01 CONTA(analytic)                         an account with balances
//   k.02 CONTA(synthetic)+CONTA(analytic)        a subtree and an account
//   k.03 CONTA(a,b,c,'01/01/2024','30/06/2024')  a defined period
//   k.04 FORMULA(k.01)*100/FORMULA(k.02)         other lines, a quotient
// with a print condition on every k.04.
int gravaPlano(Connection &c, int planoContas)
{
    std::vector<int> analiticas, sinteticas;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT P.BDCODTPLA, P.BDTIPCTA FROM PLANOS_TPLA P WHERE P.BDCODPLAPADRAO = ? "
                                            "ORDER BY P.BDCTALON"),
                             {planoContas});
    while (q.next())
        (q.value(1).toInt() == 0 ? sinteticas : analiticas).push_back(q.value(0).toInt());
    if (analiticas.size() < 3 || sinteticas.empty())
        return 0;
    Transaction t(c);
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), {kPlano});
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR) "
                             "VALUES (?, 'BENCH', 'Plano de 200 linhas', ?, 1)"),
              {kPlano, planoContas});
    Sql::Statement &ins = Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, "
                                                     "BDTIPFOR, BDNOMFOR, BDDESCFOR, BDCONDICAO, BDGRUPOFOR, BDCODPLAPADRAO, "
                                                     "BDNIVELFOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int codigo = 0, linhas = 0;
    const auto a = [&](std::size_t i) { return analiticas[i % analiticas.size()]; };
    for (int k = 1; k <= 40; ++k) {
        const QString titulo = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        const int natureza = k % 2;
        ins.exec({kPlano, ++codigo, titulo, 0, QStringLiteral("Título ") + titulo, QVariant(), QVariant(), natureza,
                  planoContas, 1});
        const int primeira = codigo + 1;
        const QString formulas[4] = {
            QStringLiteral("CONTA(%1)").arg(a(k * 5)),
            QStringLiteral("CONTA(%1)+CONTA(%2)").arg(sinteticas[std::size_t(k) % sinteticas.size()]).arg(a(k * 5 + 1)),
            QStringLiteral("CONTA(%1,%2,%3,'01/01/2024','30/06/2024')").arg(a(k * 5 + 2)).arg(a(k * 5 + 3)).arg(a(k * 5 + 4)),
            QStringLiteral("FORMULA(%1)*100/FORMULA(%2)").arg(primeira).arg(primeira + 1),
        };
        for (int j = 0; j < 4; ++j) {
            const QString cl = titulo + QStringLiteral(".0%1").arg(j + 1);
            ins.exec({kPlano, ++codigo, cl, 1, QStringLiteral("Linha ") + cl, formulas[j],
                      j == 3 ? QVariant(QStringLiteral("FORMULA(%1) <> 0 OU FORMULA(%2) > 0").arg(primeira).arg(primeira + 1))
                             : QVariant(),
                      j % 2 == 0 ? natureza : 1 - natureza, planoContas, 2});
        }
        linhas += 5;
    }
    t.commit();
    return linhas;
}

void prepara(TParserZorvanta &p, const QList<TSaldoPZrv> &colunas)
{
    p.Tipo_Calculo = colunas;
    p.SomenteUmaColunaRel = colunas.size() == 1;
    p.CalcParams.Plano_Formula = kPlano;
    p.CalcParams.Ignore_CODEMP = true;
    p.CalcParams.Contabilizacao = 1;
    p.DREFields.bdCODEMP = QStringLiteral("1");
    p.DREFields.bdCODPLAFOR = kPlano;
    p.DREFields.bdDATINI = QDate(2024, 1, 1);
    p.DREFields.bdDATFIN = QDate(2024, 12, 31);
    p.DREFields.bdCONTABILIZACAO = 1;
    p.FAgrupaEmpresas = true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int execucoes = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            execucoes = std::max(5, args[++i].toInt());

    bench::printMachine();
    QTemporaryDir tmp;
    const QString db = bench::copiaDaReferencia(tmp);
    if (db.isEmpty())
        return 2;
    Connection c(db);
    Migrations::apply(c);
    Connection::setDefaultConnection(&c);
    const int planoContas = Sql::scalar(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = 1")).toInt();
    const int linhas = gravaPlano(c, planoContas);
    const int saldos = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS WHERE BDCODEMP = 1")).toInt();
    std::printf("plano de fórmulas: %d linhas; saldos mantidos da empresa: %d linhas\n", linhas, saldos);
    if (linhas != 200)
        return 2;

    int falhas = 0;
    const auto confere = [&](const char *nome, double mediana, double alvo) {
        const bool ok = mediana <= alvo;
        std::printf("%s: mediana %.2f ms (alvo %.0f ms) %s\n", nome, mediana, alvo, ok ? "ok" : "ACIMA DO ALVO");
        if (!ok)
            ++falhas;
    };

    // A new evaluator each time: the balances loaded, the plan evaluated.
    const double carga = bench::runMedian("carga + avaliação", "ms", [&] {
        QElapsedTimer t;
        t.start();
        TParserZorvanta p(nullptr, nullptr, &c);
        prepara(p, {psAtual});
        p.setSaldo(nullptr, QStringLiteral("1"), QString(), p.DREFields.bdDATINI, p.DREFields.bdDATFIN, 1);
        p.ClearResult();
        p.Execute(true, QStringLiteral("9999"), false, false);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (p.FResult->RecordCount() != 200)
            std::fprintf(stderr, "resultado com %d linhas\n", p.FResult->RecordCount());
        return ms;
    }, execucoes);

    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    TParserZorvanta p(nullptr, &inc, &c);
    prepara(p, {psAtual});
    p.setSaldo(nullptr, QStringLiteral("1"), QString(), p.DREFields.bdDATINI, p.DREFields.bdDATFIN, 1);
    p.Execute();
    const double recalculo = bench::runMedian("recálculo", "ms", [&] {
        QElapsedTimer t;
        t.start();
        p.ClearResult();
        p.Execute(true, QStringLiteral("9999"), false, false);
        return double(t.nsecsElapsed()) / 1e6;
    }, execucoes);

    prepara(p, {psAtual, psAnterior, psMovPer});
    bench::runMedian("três colunas (recálculo)", "ms", [&] {
        QElapsedTimer t;
        t.start();
        p.ClearResult();
        p.Execute(true, QStringLiteral("9999"), false, false);
        return double(t.nsecsElapsed()) / 1e6;
    }, execucoes);

    const double validacao = bench::runMedian("validação", "ms", [&] {
        inc.Clear();
        QElapsedTimer t;
        t.start();
        const bool ok = p.ValidaPlanoFormulaDRE(&inc, kPlano, planoContas);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!ok)
            std::fprintf(stderr, "a validação achou %d faltas: %s\n", inc.Count(), qPrintable(inc.Texto()));
        return ms;
    }, execucoes);

    confere("carga + avaliação", carga, 50);
    confere("recálculo", recalculo, 5);
    confere("validação", validacao, 5);
    return falhas == 0 ? 0 : 1;
}
