// The entry import on the reference size: 1,000,000 entries of one month
// read through a stored layout up to the filled review, then posted.
//
//     ZORV_BENCH_DIR=/work/benchdata bench_importacao [execuções]
//
//   texto      1,000,000 ";"-delimited lines through a text layout, read,
//              checked and resolved into the review rows (target: at least
//              100,000 lines/s), with the resident peak of the process;
//   planilha   the same entries as an .xlsx (written in constant-memory
//              mode, so its strings are inline) through a spreadsheet
//              layout (target: at least 50,000 rows/s);
//   gravação   the review rows of the text run posted in one transaction
//              through GravaImportacaoLancamentos (the entry store's batch
//              path), rolled back after each run (target: 100,000
//              entries/s).
//
// The database is a copy of ZORV_BENCH_DIR/ref_1000000.db (made by the
// generators beside this program when there is none); its chart and company
// 1 receive the import. The input files are kept in ZORV_BENCH_DIR
// (importacao_1000000.txt / .xlsx) and made again only when missing. Each
// figure is the median of the runs. Not part of the tests.

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/importacao/PostagemImportacao.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/LancadorTelas.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace zorv;

namespace {

constexpr int kLinhas = 1000000;
constexpr int kEmpresa = 1;
constexpr int kLayoutTexto = 901;
constexpr int kLayoutPlanilha = 901;

// The analytic accounts of the reference chart, by reduced code.
std::vector<int> contasAnaliticas(Connection &c)
{
    std::vector<int> contas;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = "
                                               "(SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?) "
                                               "AND BDTIPCTA <> 0 ORDER BY BDCODTPLA"),
                             {kEmpresa});
    while (q.next())
        contas.push_back(q.value(0).toInt());
    return contas;
}

struct LinhaGerada {
    QDate data;
    int debito, credito;
    qint64 centavos;
    int documento;
};

// The same entries for both files: a month of the reference year, two
// different analytic accounts, values from 1,00 to 10.000,00.
template <class F>
void geraLinhas(const std::vector<int> &contas, F &&emite)
{
    std::mt19937 rng(24);
    std::uniform_int_distribution<size_t> conta(0, contas.size() - 1);
    std::uniform_int_distribution<int> dia(1, 30);
    std::uniform_int_distribution<qint64> valor(100, 1000000);
    for (int i = 0; i < kLinhas; ++i) {
        LinhaGerada l;
        l.data = QDate(2024, 11, dia(rng));
        l.debito = contas[conta(rng)];
        do
            l.credito = contas[conta(rng)];
        while (l.credito == l.debito);
        l.centavos = valor(rng);
        l.documento = i + 1;
        emite(l);
    }
}

QString textoValor(qint64 centavos)
{
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

bool geraTexto(const QString &arquivo, const std::vector<int> &contas)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bloco;
    bloco.reserve(1 << 20);
    geraLinhas(contas, [&](const LinhaGerada &l) {
        bloco += (l.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(';') + QString::number(l.debito) +
                  QLatin1Char(';') + QString::number(l.credito) + QLatin1Char(';') + textoValor(l.centavos) +
                  QStringLiteral(";1;Importação de teste;") + QString::number(l.documento) + QLatin1Char('\n'))
                     .toUtf8();
        if (bloco.size() > (1 << 20) - 256) {
            f.write(bloco);
            bloco.clear();
        }
    });
    f.write(bloco);
    return f.error() == QFile::NoError;
}

// The dates as spreadsheet serial days, the accounts and values as numbers,
// the texts inline (constant-memory mode writes no shared strings).
bool geraPlanilha(const QString &arquivo, const std::vector<int> &contas)
{
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *wb = workbook_new_opt(nome.constData(), &opcoes);
    if (!wb)
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const char *titulos[] = {"Data", "Débito", "Crédito", "Valor", "Histórico", "Complemento", "Documento"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titulos[c], nullptr);
    const QDate base(1899, 12, 30);
    lxw_row_t linha = 1;
    geraLinhas(contas, [&](const LinhaGerada &l) {
        worksheet_write_number(ws, linha, 0, double(base.daysTo(l.data)), nullptr);
        worksheet_write_number(ws, linha, 1, l.debito, nullptr);
        worksheet_write_number(ws, linha, 2, l.credito, nullptr);
        worksheet_write_number(ws, linha, 3, double(l.centavos) / 100.0, nullptr);
        worksheet_write_number(ws, linha, 4, 1, nullptr);
        worksheet_write_string(ws, linha, 5, "Importação de teste", nullptr);
        worksheet_write_number(ws, linha, 6, l.documento, nullptr);
        ++linha;
    });
    return workbook_close(wb) == LXW_NO_ERROR;
}

QString arquivoEntrada(QTemporaryDir &dir, const QString &nome, const std::vector<int> &contas,
                       bool (*gera)(const QString &, const std::vector<int> &))
{
    const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR");
    const QString arquivo = pasta.isEmpty() ? dir.filePath(nome) : QDir(pasta).filePath(nome);
    if (QFileInfo::exists(arquivo))
        return arquivo;
    std::fprintf(stderr, "gerando %s ...\n", qPrintable(arquivo));
    if (!gera(arquivo, contas)) {
        QFile::remove(arquivo);
        return QString();
    }
    return arquivo;
}

// Takes note of the review the worker opens, and opens nothing.
class LancadorRevisaoBench : public TLancadorTelas {
public:
    QObject *abre(const QString &, QObject *, const TListaObj &, AoFechar) override
    {
        ++aberturas;
        return &m_tela;
    }
    int aberturas = 0;

private:
    QObject m_tela;
};

void criaLayouts(Connection &c)
{
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TCONFIG_IMP_LANC WHERE BDCODIMPLANC = ?"), {kLayoutTexto});
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = ?"), {kLayoutPlanilha});
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR, "
                             "BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDHISTORICO, BDCOMPLEMENTO, BDDOCUMENTO) "
                             "VALUES (?, 'Benchmark', 'TRUE', ';', 'CAMPO(1)', 'CAMPO(2)', 'CAMPO(3)', 'CAMPO(4)', "
                             "'CAMPO(5)', 'CAMPO(6)', 'CAMPO(7)')"),
              {kLayoutTexto});
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, BDA, BDB, BDC, "
                             "BDD, BDE, BDF, BDG) VALUES (?, 'Benchmark', 2, 1, 2, 3, 4, 5, 6, 7)"),
              {kLayoutPlanilha});
    // The reference company has no history plan: the lines' history 1 is
    // one of this one.
    Sql::exec(c, QStringLiteral("DELETE FROM HIST_TPHI WHERE BDCODHIST = ?"), {kLayoutTexto});
    Sql::exec(c, QStringLiteral("DELETE FROM THIST WHERE BDCODHIST = ?"), {kLayoutTexto});
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (?, 'Históricos do benchmark')"), {kLayoutTexto});
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, 1, 'Importação')"),
              {kLayoutTexto});
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = ? WHERE BDCODEMP = ?"), {kLayoutTexto, kEmpresa});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int execucoes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::printMachine();

    QTemporaryDir dir;
    const QString db = bench::copiaDaReferencia(dir);
    if (db.isEmpty())
        return 1;
    auto conexao = std::make_unique<Connection>(db);
    Connection &c = *conexao;
    Migrations::apply(c);
    Connection::setDefaultConnection(&c);
    hostGlobals().WP_CODIGOUSUARIO = 1;
    criaLayouts(c);

    const std::vector<int> contas = contasAnaliticas(c);
    if (contas.size() < 2) {
        std::fprintf(stderr, "o plano de referência não tem contas analíticas\n");
        return 1;
    }
    const QString texto = arquivoEntrada(dir, QStringLiteral("importacao_1000000.txt"), contas, &geraTexto);
    const QString planilhaArquivo =
        arquivoEntrada(dir, QStringLiteral("importacao_1000000.xlsx"), contas, &geraPlanilha);
    if (texto.isEmpty() || planilhaArquivo.isEmpty())
        return 1;

    // The review is "opened" by a launcher that only takes note: the worker
    // stops with its rows filled, as it does before a person looks at them.
    LancadorRevisaoBench lancador;
    setLancadorTelas(&lancador);
    // One worker per kind of file: a worker given a spreadsheet layout reads
    // spreadsheets from then on.
    auto novaImportacao = [&](bool planilha) {
        auto imp = std::make_unique<TImportacaoLancamentoContabilTxtMgr>();
        imp->SetConexao(&c);
        imp->SetCodEmpValor(kEmpresa);
        imp->SetTransacaoAutomaticaValor(false);
        imp->FReplace = QStringLiteral("ç|ç@ç");
        if (planilha) {
            imp->SetLayoutPlanilhaValor(kLayoutPlanilha);
            imp->SetArquivoValor(planilhaArquivo);
            imp->FLimitador = QStringLiteral(";");
        } else {
            imp->SetLayoutTextoValor(kLayoutTexto);
            imp->SetArquivoValor(texto);
        }
        return imp;
    };
    auto importacaoTexto = novaImportacao(false);
    auto importacaoPlanilha = novaImportacao(true);

    // Seconds the run took up to the filled review; -1 when it did not get there.
    auto leAteARevisao = [&](TImportacaoLancamentoContabilTxtMgr &importacao) {
        importacao.Inicializa();
        lancador.aberturas = 0;
        QElapsedTimer t;
        t.start();
        const bool ok = importacao.Execute();
        const double segundos = t.nsecsElapsed() / 1e9;
        const int linhas = importacao.Lancamentos() ? importacao.Lancamentos()->RecordCount() : 0;
        if (!ok || lancador.aberturas != 1 || linhas != kLinhas) {
            TInconsistencias_QZM *lista = importacao.Inconsistencias();
            std::fprintf(stderr, "a importação não chegou à revisão: %d linha(s) na revisão, %d erro(s)%s%s\n", linhas,
                         lista ? lista->CountErros() : -1, lista && lista->Count() ? ": " : "",
                         lista && lista->Count() ? qPrintable(lista->Item(0).texto) : "");
            return -1.0;
        }
        return segundos;
    };
    auto taxa = [&](TImportacaoLancamentoContabilTxtMgr &importacao) {
        const double segundos = leAteARevisao(importacao);
        if (segundos <= 0)
            std::exit(1);
        return kLinhas / segundos;
    };

    bench::runMedian("texto até a revisão", "linhas/s", [&] { return taxa(*importacaoTexto); }, execucoes);
    std::printf("pico de memória: %.0f MB\n", bench::memoriaMb("VmHWM:"));
    std::fflush(stdout);
    if (leAteARevisao(*importacaoPlanilha) > 0) {
        bench::runMedian("planilha .xlsx até a revisão", "linhas/s", [&] { return taxa(*importacaoPlanilha); },
                         execucoes);
        std::printf("pico de memória: %.0f MB\n", bench::memoriaMb("VmHWM:"));
    } else {
        std::printf("planilha .xlsx até a revisão: não mediu (a leitura não chegou à revisão)\n");
    }
    importacaoPlanilha.reset();
    std::fflush(stdout);

    // Posting: the text run's rows, one transaction each run, undone after it.
    TImportacaoLancamentoContabilTxtMgr &importacao = *importacaoTexto;
    if (leAteARevisao(importacao) <= 0)
        return 1;
    const OpcoesGravacaoImportacao opcoes = importacao.OpcoesGravacao();
    bench::runMedian(
        "gravação", "lançamentos/s",
        [&] {
            Transaction tx(c);
            QElapsedTimer t;
            t.start();
            const ResultadoGravacaoImportacao r = GravaImportacaoLancamentos(
                c, *importacao.Lancamentos(), importacao.Rateios(), importacao.Participantes(), opcoes);
            const double segundos = t.nsecsElapsed() / 1e9;
            tx.rollback();
            if (r.lancamentos != kLinhas) {
                std::fprintf(stderr, "gravou %d lançamento(s)\n", r.lancamentos);
                std::exit(1);
            }
            return r.lancamentos / segundos;
        },
        execucoes);
    std::printf("pico de memória: %.0f MB\n", bench::memoriaMb("VmHWM:"));
    setLancadorTelas(nullptr);
    Connection::setDefaultConnection(nullptr);
    return 0;
}
