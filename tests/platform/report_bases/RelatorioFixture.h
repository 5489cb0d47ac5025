/*
 * Puts test versions of the process-wide services in place for the length of one test: default
 * connection, dialogs, report output and host globals. SetUp keeps what was there before and
 * TearDown gives it back, so a screen must be opened and used between the two. abre() builds a
 * screen that takes its template from the test library. When that screen previews, the engine
 * calls back into its UserFunction and frxUserDataSetGetValue, and the result ends in the
 * recording output, where textoSaida() reads the PDF text.
 */
#pragma once
// The report bases over a fresh database: three companies (a head office
// with a branch and a cost-centre plan, and a company on its own), the
// framework's data modules, scripted dialogs, the recording report output
// (each preview or print also written as a PDF), a test template library,
// and a report screen of entries on the product's company report base.

#include "tests/platform/report/ReportTestSupport.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportIdiomas.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::testes {

// SetUp registers the template under this name and abre() points the screen at it; the two must
// agree or the template is not found.
inline const QString kBibliotecaTeste = QStringLiteral("BibliotecaTeste");

inline void processa()
{
    // Handling one event can post others, so the queue is run a fixed three times; this does not
    // wait for timers.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The entries report of the tests: the product's usual header (company,
// page, title, period), column titles, the rows, the total and a footer.
inline ReportDefinition modeloLancamentos()
{
    // Column titles, rows and total stay as the sample ledger defines them; the lines below
    // replace its name, page header and page footer.
    ReportDefinition def = test::sampleLedger();
    def.name = QStringLiteral("frRelLancamentosTeste");
    const qreal w = def.bodyWidthMm();
    // A new band drops whatever texts the sample header had; without this the ones below would be
    // added to them.
    def.pageHeader = ReportBand();
    def.pageHeader.height = 18;
    def.pageHeader.addText(QRectF(0, 0, w - 50, 6), QStringLiteral("[NomeEmpresa]"));
    // The last 50 mm of the first line belong to the page text, which is why the company name
    // stops at w - 50.
    def.pageHeader.addText(QRectF(w - 50, 0, 50, 6), QStringLiteral("[getTextoPagina(Page, TotalPages)]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 6, w, 6), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 12, w, 5), QStringLiteral("Período: [Periodo]"));
    def.pageFooter = ReportBand();
    def.pageFooter.height = 6;
    def.pageFooter.addText(QRectF(0, 0, w, 6), QStringLiteral("Rodapé do teste: [Usuario]"));
    return def;
}

// A report of entries on the product's company report base: its rows are
// the sample entries; it answers "SOMA" and "ECO" and the variable
// "Variável da tela", and records what the engine asked of it.
class TfrRelLancamentosTeste : public TfrRelatorio_Padrao_Empresa_Zorvanta {
public:
    explicit TfrRelLancamentosTeste(QWidget *parent = nullptr) : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
    {
        // Also feeds the suggested file name, which is built from the window caption.
        setWindowTitle(QStringLiteral("Lançamentos de teste"));
        test::defineEntries(dados);
        // The fields must be defined before the data set is created, and the rows can go in only
        // after it.
        dados.CreateDataSet();
        test::fillEntries(dados, test::sampleEntries());
    }

    void spPreviaImpressaoClick(QObject *sender) override
    {
        // Set on each preview before the base handler runs, so that the handler finds the sample
        // entries as the data to print.
        frxDBDados = &dados;
        TfrRelatorio_Padrao_Empresa_Zorvanta::spPreviaImpressaoClick(sender);
    }
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override
    {
        // Recorded before any answer is chosen, so calls handed on to the base are listed too. The
        // comparisons below are exact and rely on names arriving in capitals.
        chamadas << methodName;
        // Wrapped in a QVariant so the whole list becomes one entry; appending the bare list would
        // add its arguments one by one and entry 0 would no longer be the first call's list.
        argumentos << QVariant(params);
        if (methodName == QLatin1String("SOMA"))
            return params.value(0).toLongLong() + params.value(1).toLongLong();
        if (methodName == QLatin1String("ECO"))
            return params.value(0);
        // The base answers this name itself, so this text in a result would mean the call had been
        // let through to the screen.
        if (methodName == QLatin1String("CAMPOIDIOMAITENS"))
            return QStringLiteral("a tela respondeu");
        return TfrRelatorio_Padrao_Empresa_Zorvanta::UserFunction(methodName, params);
    }
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override
    {
        // The base goes first and its answer is noted before the screen changes it, so
        // respostaDaBase shows what the base alone gave.
        TfrRelatorio_Padrao_Empresa_Zorvanta::frxUserDataSetGetValue(name, value);
        respostaDaBase[name] = value;
        if (name == QStringLiteral("Variável da tela"))
            value = QStringLiteral("valor da tela");
        // An empty usuarioDaTela leaves the base's user name as it is.
        if (name.compare(QStringLiteral("Usuario"), Qt::CaseInsensitive) == 0 && !usuarioDaTela.isEmpty())
            value = usuarioDaTela;
    }
    QString getTituloRelatorio() override
    {
        return titulo.isEmpty() ? TfrRelatorio_Padrao_Empresa_Zorvanta::getTituloRelatorio() : titulo;
    }
    // Together with the library name this is the key of the template lookup, so it must match the
    // name registered in SetUp.
    QString fNameFormRel() override { return QStringLiteral("frRelLancamentosTeste"); }

    ClientDataSet dados;
    QString titulo;
    QString usuarioDaTela;
    QStringList chamadas;
    QVariantList argumentos;
    QMap<QString, QVariant> respostaDaBase;
};

class RelatorioFixture : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // From here on, code that asks for the default connection works on this test's database.
        Connection::setDefaultConnection(&conn());
        m_dmOwner = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmOwner.get());
        auto s = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to the dialog service; it stays good
        // until TearDown puts the previous service back. The report output below is handled the
        // same way.
        dialogs = s.get();
        m_previousDialogs = setDialogService(std::move(s));
        auto r = std::make_unique<RecordingReportOutput>();
        saida = r.get();
        saida->setPastaPdf(pasta.filePath(QStringLiteral("saidas")));
        m_previousOutput = setReportOutputService(std::move(r));
        // A copy taken before the changes below, so TearDown can restore every global at once.
        m_globais = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 3;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("MARIA");
        // No company is chosen to begin with; a test that needs one sets it before calling abre().
        hostGlobals().WP_EMPRESA = 0;
        hostGlobals().WP_NOMEEMPRESA.clear();
        hostGlobals().WP_REFERENCIA = 202401;

        // An empty QVariant for matriz or centros stands for no head office or no cost-centre
        // plan.
        const auto empresa = [this](int codigo, const char *nome, const char *cnpj, QVariant matriz, QVariant centros) {
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, "
                                     "BDCODPLAPADRAO, BDCODCENTROS, BDNOMCID, BDSIGLAUF) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                      {codigo, QString::fromUtf8(nome), QStringLiteral("AP%1").arg(codigo), QString::fromLatin1(cnpj),
                       matriz, centros, QStringLiteral("Curitiba"), QStringLiteral("PR")});
        };
        empresa(1, "Comércio Silva Ltda", "11.222.333/0001-81", QVariant(), 7);
        // Company 2 names company 1 as its head office, which is why the branch list of company 1
        // reads "1,2".
        empresa(2, "Comércio Silva Ltda - Filial Centro", "11.222.333/0002-62", 1, 7);
        empresa(3, "Indústria Souza S.A.", "44.555.666/0001-99", QVariant(), QVariant());
        for (const auto &[codigo, classificacao, nome] :
             std::vector<std::tuple<int, const char *, const char *>>{{1, "1", "Administrativo"}, {2, "1.01", "Financeiro"}})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (7, ?, ?, ?, ?)"),
                      {codigo, QString::fromLatin1(classificacao), QString::fromUtf8(nome), codigo == 1 ? 0 : 1});

        // The function itself is registered, not a finished definition, so each load builds its
        // own and a change to one does not reach the next.
        ReportLibrary::instance().registerTemplate(kBibliotecaTeste, QStringLiteral("frRelLancamentosTeste"),
                                                   &modeloLancamentos);
    }
    void TearDown() override
    {
        ReportLibrary::instance().unregisterLibrary(kBibliotecaTeste);
        // Read while the scripted dialogs are still installed, since restoring the previous
        // service below destroys them.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        hostGlobals() = m_globais;
        setReportOutputService(std::move(m_previousOutput));
        setDialogService(std::move(m_previousDialogs));
        // The data modules go while the default connection is still set, and both go before the
        // base tears down.
        m_dmOwner.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A report screen created and shown as the launcher does.
    template <class T = TfrRelLancamentosTeste> std::unique_ptr<T> abre()
    {
        auto tela = std::make_unique<T>();
        tela->Inicializar();
        // The library must be named before the first preview or export, because the template is
        // looked up in it.
        tela->setReportDll(kBibliotecaTeste);
        tela->SetListaObj(TListaObj());
        tela->show();
        processa();
        return tela;
    }

    QString arquivo(const QString &nome) const { return pasta.filePath(nome); }
    // The PDF text of the n-th recorded output (1-based).
    QString textoSaida(std::size_t n) const
    {
        // A missing output is reported as a failure and gives an empty text, so the test carries
        // on instead of reading past the end of the list.
        if (saida->saidas().size() < n) {
            ADD_FAILURE() << "no output " << n;
            return QString();
        }
        return test::pdfText(saida->saidas()[n - 1].pdf);
    }
    QStringList mensagens() const { return dialogs->texts(); }

    QTemporaryDir pasta;
    // Borrowed pointers: the dialog and output services own these two objects.
    ScriptedDialogs *dialogs = nullptr;
    RecordingReportOutput *saida = nullptr;

private:
    std::unique_ptr<QObject> m_dmOwner;
    std::unique_ptr<DialogService> m_previousDialogs;
    std::unique_ptr<ReportOutputService> m_previousOutput;
    HostGlobals m_globais;
};

} // namespace zorv::testes
