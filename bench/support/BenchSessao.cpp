/*
 * Prepares what the benchmarks of the accounting program need: a migrated database, a user and
 * session, dialogs that wait for no one, and screens driven as a user would. Reference databases
 * are made by running gen_entries and then post_entries, or copied from a kept folder. Two ready
 * main bodies build on this: one measures changes on a copy of the reference and then checks the
 * kept balances, the other runs each database size in a child process. The session and the default
 * connection are process-wide, so a connection must outlive the work done through it.
 */
#include "bench/support/BenchSessao.h"

#include "bench/BaseReferencia.h"
#include "bench/support/BenchMachine.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/report/TfrRelatorio_Padrao_QZM.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace zorv::bench {

// An empty path is how the makers of databases report failure; it becomes a null connection, which
// callers must test. Opening also writes, since pending migrations are applied to the file.
std::unique_ptr<Connection> abreBase(const QString &db)
{
    if (db.isEmpty())
        return nullptr;
    auto conn = std::make_unique<Connection>(db);
    Migrations::apply(*conn);
    return conn;
}

long long lancamentosNaBase(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong();
}

long long saldosMantidos(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS")).toLongLong();
}

// Call after initializeGoogleBenchmark. The flush puts the lines already printed ahead of the
// library's own report.
void executaBenchmarks()
{
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// A user 1 already in the database is left as it is, so administrador counts only when the row is
// created here. Code 1 must match the user code set by sessaoDoBench.
void garanteUsuarioBench(Connection &c, bool administrador)
{
    if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TUSUARIO WHERE BDCODUSU = 1")).toInt() != 0)
        return;
    if (administrador)
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO, BDADMINISTRADOR) VALUES "
                                    "(1, 'bench', 'Bench', 'TRUE')"));
    else
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (1, 'bench')"));
}

void sessaoDoBench(int empresa)
{
    HostGlobals &g = hostGlobals();
    g.WP_CODIGOUSUARIO = 1;
    g.WP_NOMEUSUARIO = QStringLiteral("bench");
    g.WP_EMPRESA = empresa;
}

void sessaoDeImpressao(Connection &c, QObject &modulos)
{
    // Nothing here resets the default connection, so c must stay alive for as long as screens and
    // reports use it.
    Connection::setDefaultConnection(&c);
    garanteUsuarioBench(c, true);
    sessaoDoBench(1);
    createFrameworkDataModules(&modulos);
    // No one is there to answer: a message would end the run.
    setDialogService(std::make_unique<TaskDialogs>());
    TfrStatusProcesso::SetVisivel(false);
}

// Activation is granted by the window system and arrives as an event, so events are pumped until
// tela is active. After 2 seconds the wait ends anyway, and the caller gets no sign of it.
void ativa(QWidget *tela)
{
    tela->activateWindow();
    QElapsedTimer ativa;
    ativa.start();
    while (QApplication::activeWindow() != tela && ativa.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void digita(QLineEdit *edit, const QString &texto)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(texto);
    // The Tab makes the field lose focus, so whatever the screen does on leaving it runs as part
    // of the entry. It goes to the widget that really has the focus, or to edit if none has.
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : edit, &tab);
    QCoreApplication::processEvents();
}

QWidget *abreTela(const QString &classe)
{
    if (!TPackagesUtil::PodeAbrir(classe))
        return nullptr;
    return TPackagesUtil::CarregaForm(nullptr, classe);
}

int imprimeEmPdf(TfrRelatorio_Padrao_QZM *tela, const QString &pdf)
{
    tela->setExportFileName(pdf);
    tela->spPDF->click();
    // The page count is read before close(), because tela may be destroyed by the deferred
    // deletions run below. The caller must not use tela afterwards.
    const int paginas = tela->FReport->Engine().lastPageCount();
    tela->close();
    // processEvents() does not run deferred deletions; asking for this event type by name does, so
    // closed screens do not pile up between runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return paginas;
}

QString baseDoTamanho(QTemporaryDir &tmp, long entradas)
{
    // Without ZORV_BENCH_DIR the database lives in tmp and goes away with it. With it, the file is
    // found again by its size in later runs, such as ref_100000.db for 100,000 entries.
    const QString pasta = qEnvironmentVariable("ZORV_BENCH_DIR", tmp.path());
    QDir().mkpath(pasta);
    const QString db = QDir(pasta).filePath(QStringLiteral("ref_%1.db").arg(entradas));
    if (QFileInfo::exists(db)) {
        if (pasta == tmp.path())
            return db;
        // The run writes (migrations, the bench user, the WAL): a kept
        // reference is read through a copy, never changed.
        const QString copia = QDir(tmp.path()).filePath(QStringLiteral("ref.db"));
        // QFile::copy does not overwrite, so one tmp can take only one such copy. A failed copy
        // gives the empty path that abreBase turns into null.
        return QFile::copy(db, copia) ? copia : QString();
    }
    const QString chart = QDir(tmp.path()).filePath(QStringLiteral("chart.csv"));
    const QString entries = QDir(tmp.path()).filePath(QStringLiteral("entries.csv"));
    std::fprintf(stderr, "gerando %ld lançamentos em %s ...\n", entradas, qPrintable(db));
    // The || stops at the first failure, so nothing is posted from files that gen_entries did not
    // finish.
    if (!executa(QStringLiteral("gen_entries"), {QString::number(entradas), chart, entries}) ||
        !executa(QStringLiteral("post_entries"), {chart, entries, db}))
        return QString();
    return db;
}

// Picks the first entries, in key order, that TLancamentoMGR accepts for batch changes, so the
// same database always gives the same set. The result may hold fewer than quantas; the caller must
// check its size.
std::vector<std::pair<int, qint64>> chavesAlteraveis(Connection &c, int empresa, int quantas, bool comCredito)
{
    std::vector<std::pair<int, qint64>> chaves;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCHAVE, BDTIPOLAN, BDDATAEXTEMPORANEO, BDTIPOLANCFILIAL, BDCREDITO FROM "
                                            "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? ORDER BY BDCHAVE"),
                             {empresa});
    // The size is tested before next(), so no row is read once enough are found. A null date is
    // passed as an invalid QDate. With comCredito, entries whose credit account is null or 0 are
    // passed over, as both read as 0.
    while (int(chaves.size()) < quantas && q.next())
        if (TLancamentoMGR::MotivoForaDoLote(q.value(1).toInt(),
                                             q.value(2).isNull() ? QDate() : Dialect::toDate(q.value(2)),
                                             q.value(3).toInt()) == ForaDoLote::Nenhum &&
            (!comCredito || q.value(4).toInt() > 0))
            chaves.emplace_back(empresa, q.value(0).toLongLong());
    return chaves;
}

// Adds accounts to the chart the company uses, which other companies may share. Account 701 gets
// the classification "9.701": one dot, hence level 2, the same count loadChart makes. The codes
// must not be in the chart already.
void contasSemUso(Connection &c, int empresa, const std::vector<int> &contas, const QString &nome)
{
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, empresa);
    for (int conta : contas)
        Sql::exec(c,
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                 "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, ?, ?, 1, 4, 2, 0)"),
                  {plano, conta, QStringLiteral("9.%1").arg(conta), nome + QStringLiteral(" %1").arg(conta)});
}

// conexao refers to the caller's own pointer, through which the registered benchmarks reach the
// database; it is valid only from the opening to the end of this call. A failed prepara skips the
// measures but still goes through the cleanup at the end.
int mainAlteracaoNaReferencia(int argc, char **argv, int empresa, Connection *&conexao,
                              const std::function<bool(Connection &)> &prepara, const char *falhaPreparo)
{
    QCoreApplication app(argc, argv);
    initializeGoogleBenchmark(&argc, argv);
    // Declared before conn so that it is destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir dir;
    const std::unique_ptr<Connection> conn = abreBase(copiaDaReferencia(dir));
    if (!conn)
        return 1;
    conexao = conn.get();
    Connection::setDefaultConnection(conexao);
    sessaoDoBench(empresa);
    garanteUsuarioBench(*conexao, false);
    std::printf("%lld lançamentos\n", lancamentosNaBase(*conexao));
    int rc = 0;
    if (!prepara(*conexao)) {
        std::fprintf(stderr, "%s\n", falhaPreparo);
        rc = 1;
    } else {
        executaBenchmarks();
        // The verify command's check: kept balances against a rebuild from the entries.
        const std::vector<DiferencaSaldo> diferencas = TSaldosContabeis::Verificar(*conexao, empresa);
        for (const QString &linha : TSaldosContabeis::TextoVerificacao(empresa, diferencas))
            std::printf("%s\n", qPrintable(linha));
        rc = diferencas.empty() ? 0 : 1;
    }
    // Both pointers are cleared while conn still exists, so neither is left pointing at a
    // destroyed connection.
    Connection::setDefaultConnection(nullptr);
    conexao = nullptr;
    return rc;
}

// pdf goes in and out: a path given by the user is kept, an empty one becomes arquivo inside tmp.
// On a null result no session was set up and pdf is unchanged.
std::unique_ptr<Connection> abreImpressaoDoTamanho(QTemporaryDir &tmp, long entradas, QObject &modulos, QString &pdf,
                                                   const QString &arquivo)
{
    const QString db = baseDoTamanho(tmp, entradas);
    std::unique_ptr<Connection> conn = abreBase(db);
    if (!conn)
        return conn;
    sessaoDeImpressao(*conn, modulos);
    if (pdf.isEmpty())
        pdf = QDir(tmp.path()).filePath(arquivo);
    std::printf("base %s\n", qPrintable(db));
    return conn;
}

// The parent starts this same program once per size with --um, and only the child calls umTamanho.
// Each size thus begins with a fresh process, so the memory peak and global state of one do not
// carry over to the next.
int mainPorTamanho(int argc, char **argv, const std::function<int(long, int, QString)> &umTamanho, const char *metas)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<long> tamanhos;
    int execucoes = 5;
    QString pdf;
    bool filho = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Fewer than 5 runs, or text that is not a number, become 5. An option left without its
        // value falls through to the last test, reads as 0 and is ignored.
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            execucoes = std::max(5, args[++i].toInt());
        else if (args[i] == QLatin1String("--pdf") && i + 1 < args.size())
            pdf = args[++i];
        else if (args[i] == QLatin1String("--um"))
            filho = true;
        else if (args[i].toLong() > 0)
            tamanhos.push_back(args[i].toLong());
    }
    // The child returns here, before the machine is printed, so that line appears once, from the
    // parent.
    if (filho && tamanhos.size() == 1)
        return umTamanho(tamanhos.front(), execucoes, pdf);

    printMachine();
    if (tamanhos.empty())
        tamanhos = {100000, 1000000};
    int falhas = 0;
    for (long n : tamanhos) {
        QStringList a{QString::number(n), QStringLiteral("--um"), QStringLiteral("--runs"), QString::number(execucoes)};
        if (!pdf.isEmpty())
            a << QStringLiteral("--pdf") << pdf;
        QProcess p;
        // The child writes straight to the parent's output, so its figures appear as they are
        // made. The wait below has no time limit, and sizes run one after another without
        // competing for the processor.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), a);
        p.waitForFinished(-1);
        // A child that crashed counts the same as one that returned an error or missed its goals;
        // the remaining sizes still run.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            ++falhas;
    }
    std::printf("%s (%s)\n", falhas == 0 ? "metas atingidas" : "ABAIXO DAS METAS", metas);
    return falhas == 0 ? 0 : 1;
}

} // namespace zorv::bench
