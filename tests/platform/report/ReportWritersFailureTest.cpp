// Every report writer against a device that fails after N bytes (nothing,
// a few bytes, half the file, almost all of it): the run ends with a clear
// Portuguese error, never as a success. The file variants, run under a file
// size limit (the kernel's own "disk full" for one process), leave an
// earlier file of the same name as it was and no temporary file behind.
// What the writers produce is read back: CSV parsed, XLSX unzipped, PDF
// pages counted with pdfinfo.

#include "ReportTestSupport.h"

#include "platform/report/ReportExports.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace zorv {
namespace {

// Enough rows for the PDFs to pass ten pages. The count and sum checks follow this number, but the
// sheet's expected last amount is written out as 20, so changing it means changing that check.
constexpr int kLinhas = 2000;

// A history with the CSV separator, quotes and accents, so that quoting is
// read back too.
QString historico(int i)
{
    // Depends on the row number alone, so the reading test can work out the expected text again.
    // Row 7 is the first quoted one and is searched for literally in the sheet.
    return i % 7 == 0 ? QStringLiteral("Pagto; \"NF %1\" — ação").arg(i) : QStringLiteral("Histórico %1").arg(i);
}

// The exports, each on a device.
struct Escritor {
    const char *nome;
    std::function<void(ReportEngine &, QIODevice &)> grava;
    bool motorDoQt = false;   // a report our PDF writer leaves to Qt's engine (underlined text)
};

// The reading test picks entries by position (0 CSV, 1 XLSX, 2 text, 3 HTML, 4 and 5 PDF), so a
// new writer goes at the end. Both PDF entries make the same call; the flag only changes the
// report that motor() builds.
const Escritor kEscritores[] = {
    {"csv", [](ReportEngine &e, QIODevice &d) { e.exportCsv(d); }},
    {"xlsx", [](ReportEngine &e, QIODevice &d) { e.exportXlsx(d); }},
    {"txt", [](ReportEngine &e, QIODevice &d) { e.exportText(d); }},
    {"html", [](ReportEngine &e, QIODevice &d) { e.exportHtml(d); }},
    {"pdf", [](ReportEngine &e, QIODevice &d) { e.exportPdf(d); }},
    {"pdf (motor do Qt)", [](ReportEngine &e, QIODevice &d) { e.exportPdf(d); }, true},
};

// The same exports to a named file.
struct EscritorArquivo {
    const char *nome;
    // Includes the dot, as it is appended directly to the base name.
    const char *extensao;
    std::function<void(ReportEngine &, const QString &)> grava;
};

const EscritorArquivo kArquivos[] = {
    {"csv", ".csv", [](ReportEngine &e, const QString &f) { e.exportCsv(f); }},
    {"xlsx", ".xlsx", [](ReportEngine &e, const QString &f) { e.exportXlsx(f); }},
    {"txt", ".txt", [](ReportEngine &e, const QString &f) { e.exportText(f); }},
    {"html", ".html", [](ReportEngine &e, const QString &f) { e.exportHtml(f); }},
    {"pdf", ".pdf", [](ReportEngine &e, const QString &f) { e.exportPdf(f); }},
};

// No file of this process may grow past `bytes` while it lives: writes
// beyond fail with EFBIG, as on a full disk (SIGXFSZ ignored meanwhile).
class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(rlim_t bytes)
    {
        // The old limit is saved first because the destructor puts it back. The signal is silenced
        // before the limit drops: its default action ends the process, and the write would never
        // get to return an error.
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again,
        // so lowering that one would last for the rest of the run.
        r.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~LimiteDeArquivo()
    {
        // Undone in reverse order: the limit is lifted before the signal handler returns, so no
        // write meets the low limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    LimiteDeArquivo(const LimiteDeArquivo &) = delete;
    LimiteDeArquivo &operator=(const LimiteDeArquivo &) = delete;
    // To be checked before exporting: without the limit in force, a successful export would prove
    // nothing.
    bool ok() const { return m_ok; }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
    bool m_ok = false;
};

// Reads one CSV line of the exports (';' separated, '"' quoting).
QStringList celulasCsv(const QString &linha)
{
    // A one-pass reader whose only state is whether it is inside quotes. For example a;"b;""c"""
    // gives the two cells a and b;"c", since the second semicolon is inside quotes and each
    // doubled quote stands for one.
    QStringList out;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            // The doubled quote is tested before the closing one; otherwise the first of the pair
            // would end the quoted part. The extra step skips the second.
            if (c == u'"' && i + 1 < linha.size() && linha[i + 1] == u'"') {
                atual += u'"';
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                atual += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u';') {
            out << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last cell has no separator after it, so it is added here; an empty line gives one empty
    // cell.
    out << atual;
    return out;
}

QString rodar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginasPdf(const QString &arquivo)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(rodar(QStringLiteral("pdfinfo"), {arquivo}));
    // No page count is -1, so a failed pdfinfo run or unknown output also fails the caller's
    // comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ReportWritersFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::defineEntries(ds);
        ds.CreateDataSet();
        // Row i is worth i cents and belongs to account i / 100 in two digits: rows 1 to 99 go to
        // 1.1.00 and row 2000 to 1.1.20, which makes 21 groups in order. Dates start over every
        // 365 rows.
        for (int i = 1; i <= kLinhas; ++i)
            ds.AppendRecord({QStringLiteral("1.1.%1").arg(i / 100, 2, 10, QLatin1Char('0')), historico(i),
                             QDate(2024, 1, 1).addDays(i % 365), QVariant::fromValue(Currency::fromCents(i)), qlonglong(i)});
    }

    // Gives each export a new engine, so a run broken off by an error leaves nothing for the next.
    // The dataset is shared and belongs to the fixture, which outlives the engines.
    std::unique_ptr<ReportEngine> motor(bool motorDoQt = false)
    {
        ReportDefinition def = test::sampleLedger();
        if (motorDoQt) {
            QFont f = ReportDefinition::defaultFont();
            f.setUnderline(true);
            def.summary.objects.front().font = f;
        }
        auto e = std::make_unique<ReportEngine>(def);
        e->setDataSet(&ds);
        // A fixed run time keeps the output comparable between runs, as the failure limits come
        // from the size of an earlier one.
        e->setRunDateTime(QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
        return e;
    }

    QByteArray completo(const Escritor &w)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The temporary engine lives until the end of this statement, so it is still there for the
        // whole export.
        w.grava(*motor(w.motorDoQt), buffer);
        return buffer.data();
    }

    QString salva(const QString &nome, const QByteArray &bytes)
    {
        // Opening for writing empties an earlier file of the same name. The file is closed when
        // the function returns, so the outside programs find all the bytes on disk.
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QStringList arquivosDaPasta() const
    {
        // Hidden files are listed too, so a leftover temporary with a dotted name would show up.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir dir;
    ClientDataSet ds;
};

TEST_F(ReportWritersFailureTest, EveryWriterReportsADeviceThatFailsAfterNBytes)
{
    for (const Escritor &w : kEscritores) {
        const qint64 tamanho = completo(w).size();
        ASSERT_GT(tamanho, 1000) << w.nome;
        // A 5000-byte export would be cut at 0, 7, 2500 and 4984 bytes. The last limit leaves only
        // the final bytes unwritten, which catches a writer that ignores errors when finishing.
        // The minimum size above keeps the four limits distinct.
        for (const qint64 limite : {qint64(0), qint64(7), tamanho / 2, tamanho - 16}) {
            SCOPED_TRACE(std::string(w.nome) + ", falha após " + std::to_string(limite) + " bytes");
            test::FailingDevice dispositivo(limite);
            try {
                w.grava(*motor(w.motorDoQt), dispositivo);
                ADD_FAILURE() << "the export reported success";
            } catch (const EReport &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar"))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio"))) << e.message().toStdString();
            }
            EXPECT_TRUE(dispositivo.hasFailed());
            // The device took exactly its limit, so the error comes from the failed write and not
            // from a run that stopped earlier.
            EXPECT_EQ(dispositivo.transferred(), limite);
        }
    }
}

TEST_F(ReportWritersFailureTest, WhatTheWritersProduceReadsBack)
{
    const QByteArray csv = completo(kEscritores[0]);
    QStringList linhas = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    // The last line also ends in CRLF, which leaves an empty piece after the split; it is checked
    // and removed so that it does not count as a row.
    ASSERT_EQ(linhas.takeLast(), QString());
    ASSERT_EQ(linhas.size(), kLinhas + 1);
    EXPECT_EQ(celulasCsv(linhas[0]), (QStringList{QStringLiteral("Conta"), QStringLiteral("Histórico"), QStringLiteral("Data"),
                                                  QStringLiteral("Valor")}));
    Currency soma;
    for (int i = 1; i <= kLinhas; ++i) {
        const QStringList c = celulasCsv(linhas[i]);
        ASSERT_EQ(c.size(), 4) << linhas[i].toStdString();
        EXPECT_EQ(c[1], historico(i));
        soma += Currency::parse(c[3]);
    }
    // The sum of 1 to 2000 is 2000 * 2001 / 2 = 2,001,000 cents, or 20.010,00.
    EXPECT_EQ(soma, Currency::fromCents(qint64(kLinhas) * (kLinhas + 1) / 2));

    const QString xlsx = salva(QStringLiteral("lido.xlsx"), completo(kEscritores[1]));
    const QString planilha = test::zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(planilha.count(QStringLiteral("<row ")), kLinhas + 1);
    // XML allows a quote in text to be written either way, so both spellings pass.
    EXPECT_TRUE(planilha.contains(QStringLiteral("Pagto; &quot;NF 7&quot; — ação")) ||
                planilha.contains(QStringLiteral("Pagto; \"NF 7\" — ação")));
    EXPECT_TRUE(planilha.contains(QStringLiteral("<v>20</v>")));   // the last amount, 2000/100

    const QStringList texto = QString::fromUtf8(completo(kEscritores[2])).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(texto.size(), kLinhas + 2);   // titles, dashes, rows

    EXPECT_EQ(QString::fromUtf8(completo(kEscritores[3])).count(QStringLiteral("<tr>")), kLinhas + 1);

    for (const Escritor &w : {kEscritores[4], kEscritores[5]}) {
        SCOPED_TRACE(w.nome);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto e = motor(w.motorDoQt);
        // Exports directly instead of through completo(), because the returned page count is
        // needed to compare with pdfinfo's.
        const int paginas = e->exportPdf(buffer);
        EXPECT_GT(paginas, 10);
        const QString pdf = salva(QStringLiteral("lido.pdf"), buffer.data());
        EXPECT_EQ(paginasPdf(pdf), paginas);
        // The caption sits in the summary, after the last row, so finding it shows that the report
        // was written to its end.
        EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Total geral")));
    }
}

TEST_F(ReportWritersFailureTest, AFailedFileExportLeavesTheEarlierFileAsItWas)
{
    for (const EscritorArquivo &w : kArquivos) {
        const QString nome = QStringLiteral("relatorio") + QString::fromLatin1(w.extensao);
        const QString arquivo = dir.filePath(nome);
        {
            // The inner block closes the file, so the old content is on disk before an export
            // begins.
            QFile antigo(arquivo);
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("ANTIGO");
        }
        // the size of a good run, for a limit halfway
        const QString medida = dir.filePath(QStringLiteral("medida") + QString::fromLatin1(w.extensao));
        w.grava(*motor(), medida);
        const qint64 tamanho = QFileInfo(medida).size();
        ASSERT_GT(tamanho, 1000) << w.nome;
        // Removed because the later checks expect a single file in the folder.
        QFile::remove(medida);

        for (const rlim_t limite : {rlim_t(0), rlim_t(100), rlim_t(tamanho / 2)}) {
            SCOPED_TRACE(std::string(w.nome) + ", disco cheio após " + std::to_string(limite) + " bytes");
            bool falhou = false;
            {
                // The limit covers the whole process, so it lives only in this block and is lifted
                // before the results are checked, even when the assertion leaves the test early.
                LimiteDeArquivo limiteAtivo(limite);
                ASSERT_TRUE(limiteAtivo.ok());
                try {
                    w.grava(*motor(), arquivo);
                } catch (const EReport &e) {
                    falhou = true;
                    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível"))) << e.message().toStdString();
                    EXPECT_TRUE(e.message().contains(nome)) << e.message().toStdString();
                }
            }
            EXPECT_TRUE(falhou) << "the export reported success";
            QFile antigo(arquivo);
            ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
            EXPECT_EQ(antigo.readAll(), QByteArray("ANTIGO"));
            EXPECT_EQ(arquivosDaPasta(), QStringList{nome});
        }
        // with room again the file is replaced whole
        w.grava(*motor(), arquivo);
        // Half the measured size, over 500 bytes, is enough to tell a new report from the six
        // bytes of the old content.
        EXPECT_GT(QFileInfo(arquivo).size(), tamanho / 2) << w.nome;
        EXPECT_EQ(arquivosDaPasta(), QStringList{nome});
        // Leaves the folder empty for the next writer, whose listing must show only its own file.
        QFile::remove(arquivo);
    }
}

} // namespace
} // namespace zorv
