// The terms screen: the enabling rule by registry office and generator
// model, the template's variables and the printed terms.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/uRelTermo.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace zorv::test {
namespace {

// Drives the terms screen through a ScreenDriver with the report output service swapped for a
// recording one, so a print ends as a PDF in a temporary folder whose text the test can read back.
// The two tests share the company rows prepared in SetUp: one compares which options are enabled
// for a company and model, the other fills the screen, prints and checks the text of both pages.
class RelTermoTest : public LedgerFixture {
protected:
    // The base set-up runs first because the updates below need its connection and company rows.
    // Registration is guarded since SetUp runs again before the next test in the same process,
    // while the class registry outlives the fixture.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelTermo")))
            uRelTermo_Initialization();
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDORGAOEMP = 'OAB' WHERE BDCODEMP = ?"), {kIncorp});
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDNIREEMP = '41.2.0012345-6', BDDATACONSTEMP = ?, "
                                         "BDENDEMP = 'Rua das Flores, 100' WHERE BDCODEMP = ?"),
                  {QStringLiteral("2010-03-15"), kEmpresa});
        auto r = std::make_unique<RecordingReportOutput>();
        // The raw pointer is taken before the move, because ownership then passes to the service
        // slot. It stays valid until TearDown puts the previous service back.
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // Restoring the saved service also ends the life of the recording one, so saida must not
        // be used after this point. It happens before the base tear-down, in the reverse order of
        // SetUp.
        setReportOutputService(std::move(m_anterior));
        LedgerFixture::TearDown();
    }
    // Filling the company code after opening makes the screen apply that company's registry
    // office, which is what the first test observes. The callers use the returned pointer only
    // while their ScreenDriver is in scope.
    TfrRelTermo *abre(ScreenDriver &d, int empresa)
    {
        auto *t = d.open<TfrRelTermo>(QStringLiteral("TfrRelTermo"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        return t;
    }
    // The final "-" sends the text to standard output instead of a file, with pages separated by
    // form feeds. If pdftotext cannot start, the result is an empty string, which splits into a
    // single part and fails the caller's page count check.
    QString pdfTexto(const QString &arquivo) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    RecordingReportOutput *saida = nullptr;
    // QTemporaryDir deletes the folder when the fixture is destroyed, so the PDFs remain readable
    // for the whole test body.
    QTemporaryDir m_dir;

private:
    std::unique_ptr<ReportOutputService> m_anterior;
};

TEST_P(RelTermoTest, TheOptionsFollowTheRegistryOfficeAndTheGeneratorModel)
{
    const struct {
        int empresa;
        bool modelo;
        bool carimbo, enderecoAssinatura, dataRelatorio, enderecoTermos, numero;
    } casos[] = {
        {kEmpresa, false, true, false, true, true, true},   // JUNTA
        {kIncorp, false, true, false, true, true, true},    // OAB
        {kRural, false, false, true, true, true, true},     // CARTÓRIO
        {kEmpresa, true, false, false, false, false, true}, // a model replaces the options
        {kRural, true, false, false, false, false, true},
    };
    for (const auto &c : casos) {
        // The trace joins both keys of the row: a company with code 3 shows as 30 without a model
        // and 31 with one.
        SCOPED_TRACE(c.empresa * 10 + c.modelo);
        ScreenDriver d;
        auto *t = abre(d, c.empresa);
        // The stamp is ticked only where the office allows it. For kEmpresa with a model it is
        // therefore ticked before the model is chosen, and the later check proves that disabling
        // the box also clears it.
        t->ckCarimbo->setChecked(t->ckCarimbo->isEnabled());
        t->ckNaoImprimirEndNosTermos->setChecked(true);
        if (c.modelo) {
            // The model is added by hand because the test database gives the list no models.
            // Selecting the last index then fires the change that makes the screen recompute its
            // options.
            t->cbCODREP->addItem(QStringLiteral("Repositório - Modelo"), QStringLiteral("5.1"));
            t->cbCODREP->setCurrentIndex(t->cbCODREP->count() - 1);
        }
        EXPECT_EQ(t->ckCarimbo->isEnabled(), c.carimbo);
        EXPECT_EQ(t->ckNaoImprimirEndNaAssinatura->isEnabled(), c.enderecoAssinatura);
        EXPECT_EQ(t->terDataRelatorio->isEnabled(), c.dataRelatorio);
        EXPECT_EQ(t->ckNaoImprimirEndNosTermos->isEnabled(), c.enderecoTermos);
        EXPECT_EQ(t->edNUMLIV->isEnabled(), c.numero);
        if (!c.carimbo) {
            EXPECT_FALSE(t->ckCarimbo->isChecked());
        }
        if (!c.enderecoTermos) {
            EXPECT_FALSE(t->ckNaoImprimirEndNosTermos->isChecked());
        }
        if (c.modelo) {
            // The empty item gives the options back.
            t->cbCODREP->setCurrentIndex(0);
            // Only these two are checked because both companies in the model rows have them
            // enabled without a model. The stamp and the signature address differ between the two
            // offices.
            EXPECT_TRUE(t->terDataRelatorio->isEnabled());
            EXPECT_TRUE(t->ckNaoImprimirEndNosTermos->isEnabled());
        }
    }
}

TEST_P(RelTermoTest, VariablesAndBothTermsPrinted)
{
    // The signers the ECD has: the responsible partner and the accountant.
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDCRCCONT) VALUES (3, 'Marta Contadora', "
                                "'PR-012345/O-6')"));
    // The reference rows are for 201501 while the printed period is 2024, so the print has to find
    // signers recorded under an earlier month. The partner's document comes from EMPRESAS_TSOC and
    // the name from EMPRESAS_TSOC_REF, tied by partner code 5.
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODCONT) VALUES (?, 201501, 3)"), {kEmpresa});
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC) VALUES (?, 5, '123.456.789-09')"),
              {kEmpresa});
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, BDRESPONSAVELSOC) "
                                "VALUES (?, 5, 201501, 'João Sócio', 'TRUE')"),
              {kEmpresa});
    ScreenDriver d;
    auto *t = abre(d, kEmpresa);
    // No generator register: the list holds only the empty item.
    EXPECT_EQ(t->cbCODREP->count(), 1);
    EXPECT_FALSE(t->edRelatorio->isEnabled());
    // Index 4 is the choice that opens the free edit. The group goes back to 0 so that the later
    // print runs with the first choice.
    t->rgRelatorio->SetItemIndex(4);
    EXPECT_TRUE(t->edRelatorio->isEnabled());
    t->rgRelatorio->SetItemIndex(0);
    // The dot is a thousands separator: "1.234" must reach the template as the integer 1234, and
    // the terms later print it without the dot.
    d.fill(QStringLiteral("edNUMLIV"), QStringLiteral("1.234"));
    QVariant v;
    t->frxUserDataSetGetValue(QStringLiteral("Número livro"), v);
    EXPECT_EQ(v.toInt(), 1234);
    t->edDATINI->SetData(QDate(2024, 1, 1));
    t->edDATFIN->SetData(QDate(2024, 12, 31));
    // Leaving the final date through the keyboard is what copies it into the closing date of the
    // fiscal year.
    d.focus(QStringLiteral("edDATFIN"));
    d.tab();
    EXPECT_EQ(t->edDtEncerraExeSocial->GetData(), QDate(2024, 12, 31));
    // With the closing date blank the preview must stop at the message. The check for exactly one
    // output after the second click also proves that this first click printed nothing.
    t->edDtEncerraExeSocial->clear();
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Favor inserir uma data de encerramento do exercício social válida.")});
    t->edDtEncerraExeSocial->SetData(QDate(2024, 12, 31));
    d.fill(QStringLiteral("edPagFin"), QStringLiteral("250"));
    // Index 2 prints both terms in one document, the opening term on the first page and the
    // closing term on the second.
    t->cbTermo->SetItemIndex(2);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('|')).toStdString();
    if (const QString pasta = qEnvironmentVariable("ZORV_SCREENSHOTS"); !pasta.isEmpty())
        t->FReport->Engine().exportPng(pasta + QStringLiteral("/termos"), 80);
    // A form feed after the last page would leave an empty extra part, so the check asks for at
    // least two parts rather than exactly two.
    const QStringList p = pdfTexto(saida->saidas().back().pdf).split(QLatin1Char('\f'));
    ASSERT_GE(p.size(), 2);
    // The layout option keeps the line breaks and padding of the page. Collapsing them to single
    // spaces lets a sentence wrapped over several lines match as one string.
    const QString abertura = p[0].simplified(), encerramento = p[1].simplified();
    EXPECT_TRUE(abertura.contains(QStringLiteral("TERMO DE ABERTURA")));
    EXPECT_TRUE(abertura.contains(QStringLiteral("Contém este livro 250 páginas numeradas eletronicamente de 1 a 250, "
                                                 "que servirá de Livro Diário número 1234 da empresa Comercial Horizonte "
                                                 "Ltda, inscrita no CNPJ sob o número 11.222.333/0001-81, registrada no(a) "
                                                 "JUNTA sob o número 41.2.0012345-6, constituída em 15/03/2010")))
        << abertura.toStdString();
    EXPECT_TRUE(abertura.contains(QStringLiteral("referente ao período de 01/01/2024 a 31/12/2024.")));
    // The opening term is dated with the first day of the period and the closing term, checked
    // below, with the last.
    EXPECT_TRUE(abertura.contains(QStringLiteral("Curitiba/PR, 01/01/2024")));
    EXPECT_TRUE(encerramento.contains(QStringLiteral("TERMO DE ENCERRAMENTO")));
    EXPECT_TRUE(encerramento.contains(QStringLiteral("que serviu de Livro Diário número 1234")));
    EXPECT_TRUE(encerramento.contains(QStringLiteral("com encerramento do exercício social em 31/12/2024")));
    EXPECT_TRUE(encerramento.contains(QStringLiteral("Curitiba/PR, 31/12/2024")));
    for (const QString &pagina : {abertura, encerramento}) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("João Sócio"))) << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("CPF/CNPJ: 123.456.789-09")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Marta Contadora")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("CRC: PR-012345/O-6")));
    }
}

ZORV_ON_EACH_BACKEND(RelTermoTest);

} // namespace
} // namespace zorv::test
