// The year-end closing engine on the reference size (1,000,000 entries of
// one company over 2024), as the closing run calls it:
//
//   checks    before the first write: entries without SPED transaction in
//             each book (every entry has one here, so nothing stops the
//             search early) and splits of another cost-centre plan;
//   closing   an annual closing of both books (fiscal, then corporate) of
//             every revenue, cost and expense account, with the transfer
//             of the result, in one transaction (target: well under 5 s);
//   old way   the same closing summing the entries instead of reading the
//             kept balances (for comparison).
//
//     encerramento_motor [runs]
//
// Each closing is rolled back after it is timed, so every run closes the
// same balances. The database is a copy of the reference base (see
// bench/BaseReferencia.h). This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int contaPorClassificacao(zorv::Connection &c, const char *classificacao)
{
    return zorv::Sql::scalar(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 1 AND BDCTALON = ?"),
                             {QString::fromLatin1(classificacao)})
        .toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    zorv::bench::printMachine();
    QTemporaryDir dir;
    const QString db = zorv::bench::copiaDaReferencia(dir);
    if (db.isEmpty())
        return 1;
    zorv::Connection c(db);
    zorv::Migrations::apply(c);

    // Every entry with a SPED transaction, in both books.
    if (zorv::Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTRANSACAO IS NULL")).toLongLong() > 0) {
        std::fprintf(stderr, "numerando as transações ...\n");
        zorv::Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = BDCHAVE, BDCONTABILIZACAO = 0"));
    }
    const qint64 n = zorv::Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1")).toLongLong();
    std::printf("lançamentos da empresa 1: %lld\n", n);

    zorv::TEncExercicioMGR mgr(nullptr);
    mgr.SetConnection(&c);
    zorv::TZORV_EMPRESAS_TVINCTRANSACAOMGR vinc(nullptr, QString(), QString());
    vinc.SetConnection(&c);
    const QDate ini(2024, 1, 1), fim(2024, 12, 31);

    zorv::bench::runMedian("verificação de transações Sped (2 livros)", "ms", [&] {
        QElapsedTimer t;
        t.start();
        for (int livro : {1, 2})
            if (vinc.GetLancamentoSemTransacao(QStringLiteral("1"), ini, fim, livro))
                std::fprintf(stderr, "lançamento sem transação?\n");
        return double(t.nsecsElapsed()) / 1e6;
    }, runs);
    zorv::bench::runMedian("verificação de rateios de outro plano (2 livros)", "ms", [&] {
        QElapsedTimer t;
        t.start();
        for (int livro : {1, 2})
            mgr.TemRateioOutroPlanoCentroCusto({1}, ini, fim, livro);
        return double(t.nsecsElapsed()) / 1e6;
    }, runs);

    zorv::TParametrosTelaEnc p;
    p.Matriz = 1;
    p.Empresa = 1;
    p.PlanoContas = 1;
    p.DataInicial = QStringLiteral("01/01/2024");
    p.DataFinal = QStringLiteral("12/31/2024");
    p.DataLancamento = p.DataFinal;
    p.DataTransferenc = p.DataFinal;
    p.Conta = contaPorClassificacao(c, "3.1.01.01.0001");
    p.Lucro = contaPorClassificacao(c, "3.1.01.01.0002");
    p.Prejuizo = contaPorClassificacao(c, "3.1.01.01.0003");
    p.Contrapartida = true;
    p.Transferencia = true;
    p.ContasZerar = QStringLiteral("%1,%2,%3")
                        .arg(contaPorClassificacao(c, "4"))
                        .arg(contaPorClassificacao(c, "5"))
                        .arg(contaPorClassificacao(c, "6"));
    if (p.Conta == 0 || p.Lucro == 0 || p.Prejuizo == 0) {
        std::fprintf(stderr, "plano de referência sem as contas esperadas\n");
        return 1;
    }
    for (bool antiga : {false, true}) {
        int lancados = 0;
        zorv::bench::runMedian(antiga ? "encerramento anual, 2 livros, somando os lançamentos"
                                      : "encerramento anual, 2 livros, com transferência",
                               "ms",
                               [&] {
                                   zorv::Transaction tx(c);
                                   QElapsedTimer t;
                                   t.start();
                                   for (int livro : {1, 2}) {
                                       mgr.ParametrosTela = p;
                                       mgr.ParametrosTela.Contabilizacao = livro;
                                       mgr.ParametrosTela.FormaAntiga = antiga;
                                       if (!mgr.EncerrarExercicio(nullptr, {1}, false))
                                           std::fprintf(stderr, "nada zerado?\n");
                                   }
                                   const double ms = double(t.nsecsElapsed()) / 1e6;
                                   lancados = zorv::Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN "
                                                                                  "WHERE BDCHAVEZER IS NOT NULL"))
                                                  .toInt();
                                   tx.rollback();
                                   return ms;
                               },
                               runs);
        std::printf("lançamentos de encerramento por execução: %d\n", lancados);
    }
    return 0;
}
