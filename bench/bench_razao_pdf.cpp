// The printed general ledger of every account of the reference company for
// the year 2024 (1,000,000 entries, two sides each) to PDF, through the
// ledger's "Normal" template (key, document, counterpart, month and account
// totals), and reports pages per second and the peak resident memory. The
// goal: 500 pages/s or more with memory that stays flat however long the
// ledger is.
//
//   bench_razao_pdf [accounts=all] [output.pdf] [readers=1]
//
// The rows come from TContasPlanosMGR::getRazao one account at a time, the
// way the screen's packet window reads them: worker threads (`readers`, each
// with its own connection) query the next accounts while the engine lays
// out and writes the current one, the accounts reach the engine in their
// order, and at most a few accounts' rows exist at once. One account's query
// costs about what laying out and writing its pages costs, so with a single
// reader the output mostly waits for it. The
// resident memory is printed at each quarter of the accounts, so a ledger
// that held everything would show it growing. The time counts everything:
// the queries that the page output waited for, the layout and the PDF.
//
// The database is ZORV_BENCH_DB when that file exists; otherwise it is made
// in a temporary folder by the generators beside this program. Exits with 1
// when a goal is missed. This program is not part of the test suite.

#include "bench/BaseReferencia.h"
#include "ledger/RelatoriosRazao.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace zorv;

namespace {

long memoriaKb(const char *campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(campo))
            return line.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLong();
    return -1;
}

RazaoParametros umaConta(int conta)
{
    RazaoParametros p;
    p.empresas = QStringLiteral("1");
    p.empresa = 1;
    p.contaInicial = p.contaFinal = conta;
    p.dataInicial = QDate(2024, 1, 1);
    p.dataFinal = QDate(2024, 12, 31);
    p.contabilizacao = 1;
    return p;
}

// The ledgers of a list of accounts, one account's rows at a time, queried
// ahead by worker threads (at most `fila` accounts ahead of the one read).
class RazaoEmPacotes : public ReportDataSource {
public:
    RazaoEmPacotes(QString db, std::vector<int> contas, int leitores = 1, std::size_t fila = 2)
        : m_db(std::move(db)), m_contas(std::move(contas)), m_leitores(std::max(1, leitores)), m_fila(fila)
    {
        // The columns, from the ledger of the first account.
        Connection c(m_db);
        TContasPlanosMGR mgr(nullptr, QString(), QString());
        mgr.SetConnection(&c);
        mgr.getRazao(nullptr, umaConta(m_contas.empty() ? 0 : m_contas.front()));
        for (const ReportField &f : ClientDataSetSource(mgr.DataSet()).fields())
            m_campos.push_back(f);
    }
    ~RazaoEmPacotes() override { para(); }

    std::vector<ReportField> fields() const override { return m_campos; }

    void rewind() override
    {
        para();
        m_atual.reset();
        m_fonte.reset();
        m_lidas = 0;
        m_proxima = 0;
        m_parar = false;
        for (int i = 0; i < m_leitores; ++i)
            m_trabalhadores.emplace_back([this] { trabalha(); });
    }

    bool next(std::vector<QVariant> &row) override
    {
        for (;;) {
            if (m_fonte && m_fonte->next(row))
                return true;
            m_fonte.reset();
            m_atual.reset();
            if (m_lidas == m_contas.size())
                return false;
            QElapsedTimer espera;
            espera.start();
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_prontos.count(m_lidas) > 0; });
            const auto pronta = m_prontos.find(m_lidas);
            m_atual = std::move(pronta->second);
            m_prontos.erase(pronta);
            ++m_lidas;
            lock.unlock();
            m_cv.notify_all();
            m_esperaMs += espera.elapsed();
            if (aoLerConta)
                aoLerConta(m_lidas);
            if (m_atual)
                m_fonte = std::make_unique<ClientDataSetSource>(m_atual->DataSet());
        }
    }

    qint64 esperaMs() const { return m_esperaMs; }
    qint64 linhas() const { return m_linhas; }
    std::function<void(std::size_t)> aoLerConta;

private:
    void trabalha()
    {
        Connection c(m_db);
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(m_mutex);
                m_cv.wait(lock, [this] {
                    return m_parar || m_proxima >= m_contas.size() || m_proxima < m_lidas + m_fila;
                });
                if (m_parar || m_proxima >= m_contas.size())
                    return;
                i = m_proxima++;
            }
            auto mgr = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
            mgr->SetConnection(&c);
            if (!mgr->getRazao(nullptr, umaConta(m_contas[i])))
                mgr.reset();
            else
                m_linhas += mgr->RecordCount();
            if (mgr)
                mgr->moveToThread(m_thread);
            {
                std::lock_guard lock(m_mutex);
                if (m_parar)
                    return;
                m_prontos.emplace(i, std::move(mgr));
            }
            m_cv.notify_all();
        }
    }
    void para()
    {
        {
            std::lock_guard lock(m_mutex);
            m_parar = true;
        }
        m_cv.notify_all();
        for (std::thread &t : m_trabalhadores)
            t.join();
        m_trabalhadores.clear();
        m_prontos.clear();
    }

    QString m_db;
    std::vector<int> m_contas;
    int m_leitores;
    std::size_t m_fila;
    std::vector<ReportField> m_campos;
    QThread *m_thread = QThread::currentThread();
    std::vector<std::thread> m_trabalhadores;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::size_t, std::unique_ptr<TContasPlanosMGR>> m_prontos;   // by position in m_contas
    std::size_t m_proxima = 0;   // the next account a reader takes
    bool m_parar = false;
    std::unique_ptr<TContasPlanosMGR> m_atual;
    std::unique_ptr<ClientDataSetSource> m_fonte;
    std::size_t m_lidas = 0;
    qint64 m_esperaMs = 0;
    std::atomic<qint64> m_linhas = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = bench::baseReferencia(dir);
    if (db.isEmpty())
        return 1;
    {
        Connection c(db);
        Migrations::apply(c);
    }
    std::vector<int> contas;
    {
        Connection c(db);
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT P.BDCODTPLA FROM PLANOS_TPLA P JOIN TEMPRESAS E ON "
                                                   "E.BDCODPLAPADRAO = P.BDCODPLAPADRAO WHERE E.BDCODEMP = 1 AND "
                                                   "P.BDTIPCTA = 1 ORDER BY P.BDCTALON"));
        while (q.next())
            contas.push_back(q.value(0).toInt());
    }
    const int limite = argc > 1 ? std::atoi(argv[1]) : 0;
    if (limite > 0 && std::size_t(limite) < contas.size())
        contas.resize(std::size_t(limite));
    const QString saida = argc > 2 && argv[2][0] ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("razao.pdf"));
    const int leitores = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;

    OpcoesModeloRazao o;
    o.chave = o.documento = o.contrapartida = true;
    o.transacao = o.lote = o.filial = o.centroCusto = o.documentoParticipante = o.contaTitulo = false;
    o.debitoCredito = true;
    o.quebrarComplemento = o.zebrado = o.transporte = false;
    o.totalDia = o.totalAno = false;
    o.totalMes = o.totalConta = true;
    ReportEngine engine(ModeloRazao(mrNormal, o));
    engine.setVariable(QStringLiteral("NomeEmpresa"), QStringLiteral("Empresa de referência Ltda"));
    engine.setVariable(QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-95"));
    engine.setVariable(QStringLiteral("Titulo"), QStringLiteral("Razão Nº 1 de 01/01/2024 até 31/12/2024"));
    engine.setVariable(QStringLiteral("Periodo"), QStringLiteral("01/01/2024 a 31/12/2024"));
    int paginaLivro = 0;
    engine.addFunction(QStringLiteral("procedure AddNrPagImp(ActualPage: Integer);"), QStringLiteral("Zorvanta"),
                       [&](const QString &, const QVariantList &p) {
                           paginaLivro = p.value(0).toInt();
                           return QVariant();
                       });
    engine.addFunction(QStringLiteral("function getPagImp: Integer"), QStringLiteral("Zorvanta"),
                       [&](const QString &, const QVariantList &) { return QVariant(qlonglong(paginaLivro)); });
    engine.addFunction(QStringLiteral("function getTextoPagina(Pagina: Integer; Total: Integer = 0): String"),
                       QStringLiteral("QZM"), [](const QString &, const QVariantList &p) {
                           return QVariant(QStringLiteral("Página %1").arg(p.value(0).toInt()));
                       });

    RazaoEmPacotes fonte(db, contas, leitores);
    const std::size_t quarto = std::max<std::size_t>(1, contas.size() / 4);
    fonte.aoLerConta = [&](std::size_t n) {
        if (n % quarto == 0 || n == contas.size())
            std::printf("  %zu de %zu contas: memória residente %.1f MB\n", n, contas.size(),
                        memoriaKb("VmRSS:") / 1024.0);
        std::fflush(stdout);
    };
    engine.setDataSource(&fonte);
    std::printf("%zu contas analíticas; razão de 2024 em %s (%d leitores)\n", contas.size(), qPrintable(saida), leitores);
    QElapsedTimer timer;
    timer.start();
    const int paginas = engine.exportPdf(saida);
    const double segundos = timer.elapsed() / 1000.0;
    const double taxa = paginas / segundos;
    const double picoMb = memoriaKb("VmHWM:") / 1024.0;
    std::printf("linhas: %lld  páginas: %d  tempo: %.2f s (à espera das consultas: %.2f s)  páginas/s: %.0f  "
                "memória residente máxima: %.1f MB  PDF: %.1f MB\n",
                fonte.linhas(), paginas, segundos, fonte.esperaMs() / 1000.0, taxa, picoMb,
                QFileInfo(saida).size() / 1048576.0);
    const bool ok = taxa >= 500 && picoMb < 400;
    std::printf("%s\n", ok ? "metas atingidas (>= 500 páginas/s, memória estável)"
                           : "ABAIXO DAS METAS (>= 500 páginas/s, memória estável)");
    return ok ? 0 : 1;
}
