// The printed ledger of the sample company, page by page: the text of every
// page of a year of every account, in the default layout and in two option
// sets that change it, compared with golden files (tests/ledger/golden/)
// read by hand once. The emission date and time of the page header and
// footer are masked.
//
// ZORV_ATUALIZA_GOLDEN=1 rewrites the golden files from the current print
// instead of comparing.

#include "ledger/uRelRazao.h"
#include "platform/accounting/TControleLivroMGR.h"
#include "ledger/uRelatorio_Contas_Zorvanta.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zorv::test {

namespace {

// The pages with the emission date and time masked (with the blanks before
// them, which the text extraction lays out by their width).
QString mascara(QString texto)
{
    static const QRegularExpression emitido(QStringLiteral(" *Emitido em \\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d(:\\d\\d)?"));
    static const QRegularExpression emissao(QStringLiteral(" *Emissão: \\d\\d/\\d\\d/\\d{4}"));
    texto.replace(emitido, QStringLiteral(" Emitido em <data> às <hora>"));
    texto.replace(emissao, QStringLiteral(" Emissão: <data>"));
    return texto;
}

// Beside this file; a relative __FILE__ is relative to the build folder, the
// parent of the test binary's folder.
QString pastaGolden()
{
    QFileInfo fonte(QString::fromUtf8(__FILE__));
    if (fonte.isRelative())
        fonte = QFileInfo(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(fonte.filePath()));
    return fonte.dir().filePath(QStringLiteral("golden"));
}

// The pages of a PDF as text, page by page (form feeds between pages).
QString textoDoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext falhou>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class RazaoPaginasTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 12, 31));
        DemoDatabase::create(conn(), 202412);
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', "
                                         "'Ana Lima')"));
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = 7;
        g.WP_NOMEUSUARIO = QStringLiteral("ana");
        g.WP_EMPRESA = 1;
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelatorio_Contas_Zorvanta")))
            uRelatorio_Contas_Zorvanta_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelRazao")))
            uRelRazao_Initialization();
    }

    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The year 2024 of every account of the head office to PDF, as a user
    // prints it, after `opcoes` sets the screen; the pages' text.
    QString imprime(const std::function<void(ScreenDriver &, TfrRelRazao *)> &opcoes)
    {
        ScreenDriver d;
        auto *tela = d.open<TfrRelRazao>(QStringLiteral("TfrRelRazao"));
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        tela->edDatIni->SetData(QDate(2024, 1, 1));
        tela->edDatFin->SetData(QDate(2024, 12, 31));
        // Every account: from the first of the chart to the last.
        const std::vector<DemoAccount> plano = DemoDatabase::chart();
        const auto [primeira, ultima] = std::minmax_element(
            plano.begin(), plano.end(), [](const DemoAccount &a, const DemoAccount &b) { return a.classification < b.classification; });
        d.fill(QStringLiteral("edCODCTAINI"), QString::number(primeira->code));
        d.fill(QStringLiteral("edCODCTAFIN"), QString::number(ultima->code));
        if (opcoes)
            opcoes(d, tela);
        tela->FReport->Engine().setRunDateTime(QDateTime(QDate(2025, 1, 6), QTime(9, 30)));
        const QString arquivo = m_dir.filePath(QStringLiteral("razao%1.pdf").arg(++m_impressoes));
        d.dialogs().answerFile(arquivo);
        d.click(QStringLiteral("spPDF"));
        const QStringList mensagens = d.takeMessages();
        EXPECT_TRUE(QFileInfo::exists(arquivo)) << mensagens.join(QLatin1Char('\n')).toStdString();
        return textoDoPdf(arquivo);
    }

    void confere(const QString &nome, const QString &texto)
    {
        const QString arquivo = QDir(pastaGolden()).filePath(nome + QStringLiteral(".txt"));
        if (qEnvironmentVariableIntValue("ZORV_ATUALIZA_GOLDEN") == 1) {
            QDir().mkpath(pastaGolden());
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto.toUtf8());
            return;
        }
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QStringList esperadas = mascara(QString::fromUtf8(f.readAll())).split(QLatin1Char('\f'));
        const QStringList obtidas = mascara(texto).split(QLatin1Char('\f'));
        ASSERT_GT(esperadas.size(), 2);
        // Page by page, so a difference names its page.
        for (qsizetype i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i)
            ASSERT_EQ(obtidas[i], esperadas[i]) << nome.toStdString() << ", página " << i + 1;
        EXPECT_EQ(obtidas.size(), esperadas.size()) << nome.toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QObject> m_modulos;
    int m_impressoes = 0;
};

TEST_P(RazaoPaginasTest, StreamedPagesAreThoseOfTheWholeLedgerOnTheSampleCompany)
{
    // The default layout.
    confere(QStringLiteral("razao_demo_padrao"), imprime({}));

    // Totals, "Transporte"/"A transportar", a page per account and the
    // accounts with a balance but no movement merged in their place.
    confere(QStringLiteral("razao_demo_opcoes"), imprime([](ScreenDriver &d, TfrRelRazao *) {
                for (const char *box : {"ckChave", "ckNumDoc", "ckContra", "ckLinha", "ckQuebraContaPagina",
                                        "cktotmes", "cktotcta", "ckContasSemMovimento"})
                    d.click(QString::fromLatin1(box));
            }));

    // The daily ledger: another template, with day totals.
    confere(QStringLiteral("razao_demo_diario"), imprime([](ScreenDriver &d, TfrRelRazao *tela) {
                tela->rgModelo->SetItemIndex(2);
                d.click(QStringLiteral("cktotdia"));
            }));
}

// The sample company's year printed as a definitive book with its terms:
// the opening term on the first page, the closing one on the last, both
// counting every page of the file; the book records them.
// ZORV_RAZAO_DEMO_PDF=<file> keeps the PDF.
TEST_P(RazaoPaginasTest, ADefinitiveBookOfTheSampleCompanyCarriesItsTerms)
{
    const QString texto = imprime([](ScreenDriver &d, TfrRelRazao *tela) {
        tela->PageControl1->setCurrentWidget(tela->tsTermos);
        d.click(QStringLiteral("ckTermos"));
        tela->edDtEncerraExeSocial->SetData(QDate(2024, 12, 31));
        d.click(QStringLiteral("ckImpDefinitiva"));
    });
    QStringList paginas = texto.split(QLatin1Char('\f'));
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    ASSERT_GT(paginas.size(), 3);
    const QString contem = QStringLiteral("Contém este livro %1 páginas numeradas eletronicamente de 1 a %1")
                               .arg(paginas.size());
    EXPECT_TRUE(paginas.first().simplified().startsWith(QStringLiteral("Página 1 TERMO DE ABERTURA")))
        << paginas.first().simplified().toStdString();
    EXPECT_TRUE(paginas.first().simplified().contains(contem)) << paginas.first().simplified().toStdString();
    EXPECT_TRUE(paginas.last().simplified().contains(QStringLiteral("TERMO DE ENCERRAMENTO")));
    EXPECT_TRUE(paginas.last().simplified().contains(contem));
    EXPECT_EQ(TControleLivroMGR::UltimaPagina(conn(), 1, 1, TControleLivroMGR::kLivroRazao), paginas.size());
    const QString destino = qEnvironmentVariable("ZORV_RAZAO_DEMO_PDF");
    if (!destino.isEmpty()) {
        QFile::remove(destino);
        QFile::copy(m_dir.filePath(QStringLiteral("razao%1.pdf").arg(m_impressoes)), destino);
    }
}

ZORV_ON_EACH_BACKEND(RazaoPaginasTest);

} // namespace zorv::test
