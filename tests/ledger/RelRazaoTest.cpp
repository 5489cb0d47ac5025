// The ledger print: option rules, refusals, the ledger query's arguments,
// the printed figures of the hand-worked company, the CSV split of the
// "Conta" model and the opening by class name.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "module/RelatoriosZorvanta.h"
#include "platform/accounting/TConfigRelatoriosMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TControleLivroMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace zorv::test {
namespace {

// A plain template over the ledger rows, for the models whose own template
// is not registered.
ReportDefinition modeloTeste()
{
    // The columns stand side by side across the body: they start at 0, 20, 45, 105, 130 and 155 mm
    // and the last one ends at 180. The width is read from the definition before any band is
    // added, because the standard page header is built from it.
    ReportDefinition def;
    const qreal w = def.bodyWidthMm();
    def.pageHeader = CabecalhoPadraoZorvanta(w);
    def.detail.height = 6;
    def.detail.addText(QRectF(0, 0, 20, 6), QStringLiteral("[BDCONTA]"));
    def.detail.addText(QRectF(20, 0, 25, 6), QStringLiteral("[BDDATA]"));
    def.detail.addText(QRectF(45, 0, 60, 6), QStringLiteral("[BDHISTCOMPL]"));
    def.detail.addText(QRectF(105, 0, 25, 6), QStringLiteral("[BDDEBITO]"), Qt::AlignRight);
    def.detail.addText(QRectF(130, 0, 25, 6), QStringLiteral("[BDCREDITO]"), Qt::AlignRight);
    def.detail.addText(QRectF(155, 0, 25, 6), QStringLiteral("[BDSALDO] [BDDC]"), Qt::AlignRight);
    return def;
}

// Fixture for the ledger screen. It puts a recording output service in place of the current one,
// so that a preview ends as a PDF in a temporary directory, and it gives the tests two ways to
// read a run: linhas() for the dataset rows and pdfTexto() for the printed text.
class RelRazaoTest : public LedgerFixture {
protected:
    // The base fixture comes up first and goes down last in TearDown, so the templates and the
    // output service are swapped while it is in place.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // Only the models with no template in the library get the plain one, and their names are
        // kept. A model that already has its own template prints with it, and TearDown takes away
        // nothing but what was added here.
        for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
            if (!ReportLibrary::instance().hasTemplate(QString::fromLatin1(kBibliotecaRelatoriosZorvanta),
                                                       QString::fromLatin1(kRelRazaoModelos[m]))) {
                RegistraModeloZorvanta(QString::fromLatin1(kRelRazaoModelos[m]), &modeloTeste);
                m_registrados << QString::fromLatin1(kRelRazaoModelos[m]);
            }
        // The raw pointer is taken before the ownership moves into the service; after the move the
        // unique_ptr is empty and saida is the tests' way to the recorder.
        auto r = std::make_unique<RecordingReportOutput>();
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        // The service that was installed comes back from the call and is held here, so that
        // TearDown can put it back for the tests that follow.
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // Putting the earlier service back releases the recorder, so saida must not be used from
        // here on.
        setReportOutputService(std::move(m_anterior));
        for (const QString &n : m_registrados)
            RemoveModeloZorvanta(n);
        LedgerFixture::TearDown();
    }

    // The ledger rows as the report reads them: account, kind of row, key,
    // debit, credit, balance and side.
    static QStringList linhas(TfrRelRazao *tela)
    {
        QStringList out;
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        // The walk moves the screen's own cursor and leaves it at the end. A test that reads
        // fields from the dataset afterwards has to call First() again.
        for (ds.First(); !ds.EOF(); ds.Next()) {
            // A null amount becomes empty text and not "0.00", so the expected rows tell a column
            // without a value from one holding zero.
            auto v = [&](const char *f) {
                const Field c = ds.FN(f);
                return c.AsVariant().isNull() ? QString() : c.AsCurrency().toDbString(2);
            };
            // An opening row of 1000.00 on the debit side reads "10|0|01/01|||1000.00|D", and an
            // entry has 1 as its second part. A null date gives an invalid QDate and so an empty
            // third part.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(ds.FN("BDCONTA").AsInteger())
                       .arg(ds.FN("BDORDSALDO").AsInteger())
                       .arg(ds.FN("BDDATA").AsVariant().toDate().toString(QStringLiteral("dd/MM")))
                       .arg(v("BDDEBITO"), v("BDCREDITO"), v("BDSALDO"), ds.FN("BDDC").AsString());
        }
        return out;
    }

    QString pdfTexto(int n) const
    {
        // n counts from 1, in the order of the prints of one test. The layout option keeps the
        // columns of a row on one text line, which the tests that search by line depend on. If
        // pdftotext cannot run, the text is empty and the checks for figures fail.
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(n)), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Not owned: it points into the installed output service and is valid from SetUp to TearDown.
    RecordingReportOutput *saida = nullptr;
    // Holds the PDFs and CSVs of one test; the directory is removed with the fixture.
    QTemporaryDir m_dir;

private:
    std::unique_ptr<ReportOutputService> m_anterior;
    // Names of the models given the plain template by SetUp, for TearDown to remove.
    QStringList m_registrados;
};

// --- refusals ------------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, RefusalsStopTheRunWithTheirMessages)
{
    // Each case starts from a screen ready to print Caixa and spoils one thing, so the message it
    // expects can be put down to that change.
    const struct {
        const char *caso;
        std::function<void(ScreenDriver &, TfrRelRazao *)> prepara;
        const char *mensagem;
    } casos[] = {
        {"final date before the initial one",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->edDatIni->SetData(QDate(2024, 2, 1));
             t->edDatFin->SetData(QDate(2024, 1, 31));
         },
         "A data final deve ser posterior ou igual à data inicial."},
        {"terms without the closing date",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->ckTermos->setChecked(true);
             t->edDtEncerraExeSocial->clear();
         },
         "Favor inserir uma data de encerramento do exercício social válida."},
        {"no accounts",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->edCODCTAINI->SetCodigo(QString());
             t->edCODCTAFIN->SetCodigo(QString());
         },
         "Informe as contas contábeis!"},
        {"nothing to print",
         [](ScreenDriver &d, TfrRelRazao *t) {
             d.fill(QStringLiteral("edCODCTAINI"), QStringLiteral("60"));
             t->edDatFin->SetData(QDate(2024, 1, 31));
         },
         "Não há dados a serem impressos."},
    };
    // The driver and the screen are made anew for each case, so that a cleared account or a ticked
    // option does not carry over to the next one.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        auto *tela = abreRazao(d);
        contas(d, kCaixa, kCaixa);
        c.prepara(d, tela);
        // Whatever the preparation itself raised is thrown away here, so the comparison below sees
        // the messages of the run alone.
        d.takeMessages();
        tela->spPreviaImpressaoClick(tela->spPreviaImpressao);
        // The whole list is compared: a refusal tells one message and stops, and a second message
        // would fail the case.
        EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.mensagem)});
        // The recorder is shared by the cases, so one that printed by mistake would make the later
        // ones fail here too.
        EXPECT_TRUE(saida->saidas().empty());
    }
}

// --- option rules ----------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, InvertedCashBookIsOneAccountRelabelled)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kBanco);
    // The range is first set from Caixa to Banco so that the change shows: choosing item 4 pulls
    // the final account back to the initial one, locks it, copies the account name and changes the
    // label.
    tela->rgModelo->SetItemIndex(4);
    EXPECT_FALSE(tela->edCODCTAFIN->isEnabled());
    EXPECT_EQ(tela->lbCTAINI->text(), QStringLiteral("Conta inverter:"));
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->pnNOMCTAFIN->text(), tela->pnNOMCTAINI->text());
    // Going back to the normal model must undo the lock and the label, or the person could no
    // longer choose a range.
    tela->rgModelo->SetItemIndex(0);
    EXPECT_TRUE(tela->edCODCTAFIN->isEnabled());
    EXPECT_EQ(tela->lbCTAINI->text(), QStringLiteral("Inicial:"));
}

TEST_P(RelRazaoTest, AuditModelFixesItsOptions)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // These four are ticked beforehand so that the checks below show the model clearing them, and
    // not merely finding them unticked.
    for (QCheckBox *c : {tela->ckChave, tela->ckLote, tela->ckNumDoc, tela->ckMostraContaTitulo})
        c->setChecked(true);
    tela->rgModelo->SetItemIndex(6);
    // The audit model forces these two on; the options in the loop below are forced off.
    EXPECT_TRUE(tela->ckColDebCre->isChecked());
    EXPECT_TRUE(tela->ckContra->isChecked());
    for (QCheckBox *c : {tela->ckChave, tela->ckLote, tela->ckNumDoc, tela->ckTransacao, tela->ckMostraContaTitulo,
                         tela->ckCNPJParticipante, tela->ckCPFCNPJParticipante, tela->ckMostraCC}) {
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_FALSE(c->isChecked());
    }
    // Being locked matters as much as the value: an option left enabled could be changed after the
    // model had fixed it. ckColDebCre is locked while on, ckChave while off.
    EXPECT_FALSE(tela->ckChave->isEnabled());
    EXPECT_FALSE(tela->ckColDebCre->isEnabled());
    EXPECT_FALSE(tela->rgImpCta->isEnabled());
}

TEST_P(RelRazaoTest, ExclusiveOptionPairs)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The clicks go through the driver, so that the screen reacts as it does to a person and the
    // partner option is updated.
    d.click(QStringLiteral("ckChave"));
    EXPECT_FALSE(tela->ckTransacao->isEnabled());
    // The second click unticks ckChave, which must release ckTransacao; otherwise the next click
    // would have nothing to act on and the reverse direction could not be tried.
    d.click(QStringLiteral("ckChave"));
    d.click(QStringLiteral("ckTransacao"));
    EXPECT_FALSE(tela->ckChave->isChecked());
    EXPECT_FALSE(tela->ckChave->isEnabled());

    // The same rule for the participant documents, here with the release checked in between: one
    // ticked locks the other, unticking frees it, and then the other way round.
    d.click(QStringLiteral("ckCNPJParticipante"));
    EXPECT_FALSE(tela->ckCPFCNPJParticipante->isEnabled());
    d.click(QStringLiteral("ckCNPJParticipante"));
    EXPECT_TRUE(tela->ckCPFCNPJParticipante->isEnabled());
    d.click(QStringLiteral("ckCPFCNPJParticipante"));
    EXPECT_FALSE(tela->ckCNPJParticipante->isEnabled());

    // For the page breaks the test covers one direction: breaking by day locks breaking by month.
    d.click(QStringLiteral("ckQuebraPaginaPorDia"));
    EXPECT_FALSE(tela->ckQuebraPaginaPorMes->isEnabled());
}

TEST_P(RelRazaoTest, RuralCashBookOnlyForRuralProducersAndFallsBackToNormal)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    // Item 7 is the rural cash book, which is open for this company. Choosing it enables the
    // option for entries without rural data and locks the detail by participant.
    EXPECT_TRUE(tela->rgModelo->Button(7)->isEnabled());
    tela->rgModelo->SetItemIndex(7);
    EXPECT_TRUE(tela->ckLancSemDadosProdRural->isEnabled());
    EXPECT_FALSE(tela->ckDetalharParticipante->isEnabled());
    // The company is changed while the rural model is chosen. The button must be locked, the
    // choice must fall back to item 0, and the option that belongs to the rural model must be
    // locked again with it.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    EXPECT_FALSE(tela->rgModelo->Button(7)->isEnabled());
    EXPECT_EQ(tela->rgModelo->ItemIndex(), 0);
    EXPECT_FALSE(tela->ckLancSemDadosProdRural->isEnabled());
}

TEST_P(RelRazaoTest, ParticipantControlsFollowTheRangeAndForeignParticipantsCannotBeGrouped)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kBanco);
    EXPECT_FALSE(tela->edPartIni->isEnabled()) << "no account of the range takes participants";
    EXPECT_FALSE(tela->ckDetalharParticipante->isEnabled());

    // Extending the range to Clientes is enough to open the participant fields: it takes one
    // account in the range that has participants, not all of them.
    contas(d, kCaixa, kClientes);
    // An ASSERT, since the clicks and fills below need the participant controls to be open.
    ASSERT_TRUE(tela->edPartIni->isEnabled());
    d.click(QStringLiteral("ckDetalharParticipante"));
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
    // With the foreign participant at both ends there is nobody in the range to group by CNPJ or
    // CPF, so both options are locked.
    d.fill(QStringLiteral("edPartIni"), QString::number(kExport));
    d.fill(QStringLiteral("edPartFin"), QString::number(kExport));
    EXPECT_FALSE(tela->ckAgruparPorCNPJ->isEnabled());
    EXPECT_FALSE(tela->ckAgruparPorCPF->isEnabled());
    // Once the range ends at another participant, grouping is offered again; the lock depends on
    // the whole range and not on its first participant.
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
}

TEST_P(RelRazaoTest, DefaultConfigurationLocksTheContaAndAuditoriaModels)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The "Conta" model is chosen before the flag changes, so that the test sees a choice already
    // made being taken back and not just two locked buttons.
    tela->rgModelo->SetItemIndex(5);
    tela->FMatricial = true;
    // Setting the flag by hand tells the screen nothing; this call applies the rule.
    tela->controlaModelo();
    EXPECT_FALSE(tela->rgModelo->Button(5)->isEnabled());
    EXPECT_FALSE(tela->rgModelo->Button(6)->isEnabled());
    EXPECT_EQ(tela->rgModelo->ItemIndex(), 0);
}

TEST_P(RelRazaoTest, TermsFollowTheRegistryBody)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    // The terms tab is brought to the front before its check box is clicked.
    tela->PageControl1->setCurrentWidget(tela->tsTermos);
    d.click(QStringLiteral("ckTermos"));
    // Ticking the terms is what opens the definitive print; impressaoDefinitiva() below relies on
    // the same order.
    EXPECT_TRUE(tela->ckImpDefinitiva->isEnabled());
    EXPECT_TRUE(tela->ckNaoImprimirEndNaAssinatura->isEnabled()) << "CARTÓRIO";
    EXPECT_FALSE(tela->ckCarimboHomologacao->isEnabled());
    // After the tick the closing date equals the final date of the period. A test that needs
    // another date has to set it after ticking.
    EXPECT_EQ(tela->edDtEncerraExeSocial->text(), tela->edDatFin->text());
}

// --- the query's arguments ---------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, TheLedgerQueryReceivesTheControls)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // A synthetic start: an analytic one would make a range of one account.
    contas(d, kDisponivel, kClientes);
    // The two groups reach the query differently: item 1 here arrives as contabilizacao 2, while
    // item 1 of rgOrdemContas arrives as ordemContas 1.
    tela->rgContabilizacao->SetItemIndex(1);
    tela->ckIgnoraSalAnt->setChecked(true);
    tela->ckIgnoraZeramento->setChecked(true);
    tela->ckOrdemNatureza->setChecked(true);
    tela->ckNumDoc->setChecked(true);
    tela->ckContasSemMovimento->setChecked(true);
    tela->rgImpCta->SetItemIndex(1);
    tela->rgOrdemContas->SetItemIndex(1);
    d.click(QStringLiteral("ckDetalharParticipante"));
    d.fill(QStringLiteral("edPartIni"), QString::number(kAlfa));
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));

    QList<RazaoParametros> chamadas;
    // The hook stands where the screen runs its query. It copies the arguments and then runs the
    // real query, so each preview goes on as usual and the arguments are those of a working run.
    tela->SetConsultaRazao([&](TContasPlanosMGR &mgr, const RazaoParametros &p) {
        chamadas << p;
        return mgr.getRazao(tela, p);
    });
    // Three models with the same controls, to show that changing the model leaves the chosen range
    // alone.
    for (int modelo : {0, 3, 5}) {
        tela->rgModelo->SetItemIndex(modelo);
        tela->spPreviaImpressaoClick(nullptr);
    }
    // One preview makes one query; a screen that queried twice would show up here.
    ASSERT_EQ(chamadas.size(), 3);
    const RazaoParametros &p = chamadas[0];
    EXPECT_EQ(p.empresas, QStringLiteral("1,2")) << "the company with its ticked branch";
    EXPECT_EQ(p.contaInicial, kDisponivel);
    EXPECT_EQ(p.contaFinal, kClientes);
    EXPECT_EQ(p.dataInicial, QDate(2024, 1, 1));
    // 2024 is a leap year, so the period of January and February ends on the 29th.
    EXPECT_EQ(p.dataFinal, QDate(2024, 2, 29));
    EXPECT_EQ(p.centrosCusto, QString());
    EXPECT_EQ(p.tipoConciliacao, TTiposRazao{trTodos});
    EXPECT_EQ(p.contabilizacao, 2);
    EXPECT_TRUE(p.detalharParticipante);
    EXPECT_EQ(p.participanteInicial, kAlfa);
    EXPECT_EQ(p.participanteFinal, kAlfa);
    EXPECT_TRUE(p.ignoraSaldoAnterior);
    EXPECT_TRUE(p.ignoraZeramento);
    EXPECT_TRUE(p.ordemNatureza);
    EXPECT_TRUE(p.numeroDocumento);
    EXPECT_TRUE(p.contasSemMovimento);
    EXPECT_FALSE(p.codigoCurto);
    EXPECT_EQ(p.ordemContas, 1);
    EXPECT_TRUE(p.constante);
    EXPECT_EQ(p.empresa, kEmpresa);
    // Zero means that no secondary chart is chosen.
    EXPECT_EQ(p.planoSecundario, 0);
    EXPECT_FALSE(p.livroCaixaRural);
    EXPECT_EQ(p.tiposLancamento, QString());
    // The first call is checked field by field above. For all three the final account must still
    // be Clientes and not have shrunk to the initial one.
    for (const auto &c : chamadas)
        EXPECT_EQ(c.contaFinal, kClientes);
}

TEST_P(RelRazaoTest, CostCentreTextAndRuralBook)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    contas(d, 100, 110);
    tela->rgModelo->SetItemIndex(7);
    // The arguments are built directly, without printing. The second text is the cost centre
    // selection: "0" goes through unchanged, a list such as "1,2" is replaced by the fixed
    // CentrosCustoSelecionados() text, and an empty text stays empty.
    RazaoParametros p = tela->MontaParametrosRazao(QStringLiteral("3"), QStringLiteral("0"));
    EXPECT_TRUE(p.livroCaixaRural);
    EXPECT_EQ(p.centrosCusto, QStringLiteral("0"));
    p = tela->MontaParametrosRazao(QStringLiteral("3"), QStringLiteral("1,2"));
    EXPECT_EQ(p.centrosCusto, RazaoParametros::CentrosCustoSelecionados());
    EXPECT_EQ(tela->MontaParametrosRazao(QStringLiteral("3"), QString()).centrosCusto, QString());
}

// --- figures -------------------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, TheHandWorkedLedgerOfCaixaForEveryModel)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    // The balance runs row by row: 1000.00 brought forward, less 300.00 is 700.00, plus 500.00 is
    // 1200.00, less 200.00 is 1000.00. Debits add up to 500.00 and credits to 300.00 + 200.00 =
    // 500.00, so the period ends where it began.
    const QStringList esperado = {
        QStringLiteral("10|0|01/01|||1000.00|D"),     QStringLiteral("10|1|05/01||300.00|700.00|D"),
        QStringLiteral("10|1|20/01|500.00||1200.00|D"), QStringLiteral("10|1|10/02||200.00|1000.00|D"),
    };
    // Items 4 and 7 are left out: the inverted cash book shows the balance on the other side, and
    // the rural one is not open to this company. The others change the layout and must not change
    // a figure.
    for (int modelo : {0, 1, 2, 3, 5, 6}) {
        SCOPED_TRACE(modelo);
        tela->rgModelo->SetItemIndex(modelo);
        tela->spPreviaImpressaoClick(nullptr);
        EXPECT_EQ(linhas(tela), esperado);
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        // linhas() has left the cursor at the end, so it goes back to the first row, where the
        // totals of the account can already be read.
        ds.First();
        EXPECT_EQ(ds.FN("BDTOTALDEBITO").AsCurrency().toDbString(2), QStringLiteral("500.00"));
        EXPECT_EQ(ds.FN("BDTOTALCREDITO").AsCurrency().toDbString(2), QStringLiteral("500.00"));
        EXPECT_EQ(ds.FN("BDSALDOFINAL").AsCurrency().toDbString(2), QStringLiteral("1000.00"));
    }
    // None of the six previews may have told the person anything.
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(RelRazaoTest, AccountsWithoutMovementAreMergedInOrder)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The range runs from a synthetic account to Capital, so it covers accounts with entries and
    // at least one without.
    contas(d, kDisponivel, kCapital);
    tela->ckContasSemMovimento->setChecked(true);
    tela->spPreviaImpressaoClick(nullptr);
    const QStringList l = linhas(tela);
    // Capital has its balance and no entry in the period: one opening row after the others.
    ASSERT_FALSE(l.isEmpty());
    // The row added for an account without movement has no date, debit or credit, just the balance
    // and its side; the opening row of Caixa, which has entries, carries the first day of the
    // period.
    EXPECT_EQ(l.last(), QStringLiteral("40|0||||1000.00|C"));
    // This is the same day and amount that leave Caixa in the hand-worked ledger, here on the
    // debit side of the other account.
    EXPECT_TRUE(l.contains(QStringLiteral("11|1|05/01|300.00||300.00|D")));
    EXPECT_TRUE(l.contains(QStringLiteral("20|1|25/01|150.00||150.00|D")));
}

TEST_P(RelRazaoTest, PreviewPrintsTheFiguresAndTheTitle)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    d.click(QStringLiteral("spPreviaImpressao"));
    // An ASSERT, because the next line reads the first output.
    ASSERT_EQ(saida->saidas().size(), 1u);
    // Both names are brought to lower case, so a difference in capitals between the registered
    // name and the recorded one does not matter.
    EXPECT_EQ(saida->saidas()[0].relatorio.toLower(), QString::fromLatin1(kRelRazaoModelo0).toLower());
    // Every branch of the company is ticked: the consolidated ledger.
    EXPECT_EQ(tela->TituloAvaliado(), QStringLiteral("Razão consolidado Número 1 de 01/01/2024 a 29/02/2024"));
    const QString texto = pdfTexto(1);
    // The page shows the figures in the Brazilian form, "1.000,00" for what the dataset gives as
    // "1000.00".
    for (const char *s : {"Razão consolidado Número 1", "1.000,00", "300,00", "1.200,00", "200,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // Pictures are written only when the variable names a directory; an ordinary run leaves
    // nothing outside the temporary one.
    if (const QByteArray dir = qgetenv("ZORV_RELATORIOS_PNG"); !dir.isEmpty())
        tela->FReport->Engine().exportPng(QString::fromLocal8Bit(dir) + QStringLiteral("/razao"));
}

// Each model as the screen prints it: the hand-worked ledger of Caixa, its
// running balances with their side and the grand total with the balance it
// leaves. ZORV_RELATORIOS_PNG=<dir> keeps the pages as pictures to look at.
TEST_P(RelRazaoTest, EveryModelPrintsTheLedgerOfCaixaFromTheScreen)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    // Every option is ticked once, before the loop. The audit model clears some of them for
    // itself, which does no harm because it is the last one printed.
    tela->ckColDebCre->setChecked(true);
    tela->cktotmes->setChecked(true);
    tela->cktotcta->setChecked(true);
    tela->ckNumDoc->setChecked(true);
    tela->ckContra->setChecked(true);
    tela->ckChave->setChecked(true);
    const QByteArray png = qgetenv("ZORV_RELATORIOS_PNG");
    // The rural cash book belongs to rural producers (its template is
    // checked on its own); every other model prints from this company.
    for (int modelo = 0; modelo < 7; ++modelo) {
        SCOPED_TRACE(testing::Message() << "modelo " << modelo);
        tela->rgModelo->SetItemIndex(modelo);
        d.click(QStringLiteral("spPreviaImpressao"));
        // The recorder keeps the outputs of the earlier turns, so model 0 leaves one, model 1 two,
        // and so on. That count is also the number of the PDF read next.
        ASSERT_EQ(saida->saidas().size(), std::size_t(modelo + 1)) << d.messages().join(QLatin1Char('\n')).toStdString();
        const QString texto = pdfTexto(modelo + 1);
        // Gives the first printed line holding the text, with runs of spaces made one, so that
        // column widths do not matter. When no line has it the result is empty and the checks
        // below fail.
        const auto linha = [&](const QString &com) {
            for (const QString &l : texto.split(QLatin1Char('\n')))
                if (l.contains(com))
                    return l.simplified();
            return QString();
        };
        // The inverted cash book reads Caixa from the other side.
        const QString dc = modelo == 4 ? QStringLiteral("C") : QStringLiteral("D");
        EXPECT_TRUE(linha(QStringLiteral("Saldo anterior")).endsWith(QStringLiteral("1.000,00 ") + dc)) << texto.toStdString();
        // A line ends with the amount, the running balance and the side. In the inverted cash book
        // the numbers stay the same and just the side letter changes.
        EXPECT_TRUE(linha(QStringLiteral("Depósito")).endsWith(QStringLiteral("300,00 700,00 ") + dc)) << texto.toStdString();
        EXPECT_TRUE(linha(QStringLiteral("Venda à vista")).endsWith(QStringLiteral("500,00 1.200,00 ") + dc));
        EXPECT_TRUE(linha(QStringLiteral("Aluguel fevereiro")).endsWith(QStringLiteral("200,00 1.000,00 ") + dc));
        // The whole line is compared, not its end: the total must show debits, credits and the
        // final balance and nothing else.
        EXPECT_EQ(linha(QStringLiteral("Total geral")), QStringLiteral("Total geral 500,00 500,00 1.000,00 ") + dc)
            << texto.toStdString();
        // Turns the PDF of this model into pictures at 60 dots per inch, one file name per model.
        if (!png.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                               m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(modelo + 1)),
                               QString::fromLocal8Bit(png) + QStringLiteral("/razao_modelo%1").arg(modelo)});
    }
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(RelRazaoTest, TitlesFileNameAndTitleAccounts)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    tela->rgModelo->SetItemIndex(3);
    // The title is still a report expression at this point; TituloAvaliado() gives the text after
    // evaluation. With all branches ticked the consolidated title is used, whatever the model.
    EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_RAZAO_CONSOLIDADO>)]")))
        << "every branch ticked";
    // With one branch unticked the ledger is no longer consolidated, and the title of the chosen
    // model shows.
    tela->SelecionaFiliais->getFiliais()->setCheck(kFilial, false);
    EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_LIVRO_CAIXA>)]")));
    tela->ckContabilizacaoTitulo->setChecked(true);
    EXPECT_TRUE(tela->getTituloRelatorio().contains(QStringLiteral(" [CampoIdiomaItens(<C_CONTABILIZACAO_FISCAL>)]")));
    // The file name carries the company, both dates as year, month and day, and the initial and
    // final accounts, so prints of different periods or ranges get different names.
    EXPECT_EQ(tela->GetNomeArquivoPDF(), QStringLiteral("Razao_HORIZONTE_20240101_20240229_10_10__"));

    tela->ckMostraContaTitulo->setChecked(true);
    tela->GetContasTitulos();
    // The value says how many levels above the account are named. With 1 it is the nearest parent,
    // with 3 the line of parents from the top down, each ending in a line break.
    tela->edMostraContaTitulo->setValue(1);
    EXPECT_EQ(tela->GetContaTitulo(kCaixa), QStringLiteral("3 - DISPONÍVEL\r\n"));
    // The level goes from 1 to 3 and the answer for Caixa stays as it was, because the title is
    // kept until another account is asked for. Banco is then worked out with the new level.
    tela->edMostraContaTitulo->setValue(3);
    EXPECT_EQ(tela->GetContaTitulo(kCaixa), QStringLiteral("3 - DISPONÍVEL\r\n")) << "cached for the same account";
    EXPECT_EQ(tela->GetContaTitulo(kBanco),
              QStringLiteral("1 - ATIVO\r\n2 - ATIVO CIRCULANTE\r\n3 - DISPONÍVEL\r\n"));
    // An account at the top of the chart has nothing above it, so the title is empty.
    EXPECT_EQ(tela->GetContaTitulo(kAtivo), QString());
}

TEST_P(RelRazaoTest, BookPagesCountFrontAndBack)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->FConfig.Pagina.NumeroInicial = 1;
    tela->FConfig.Pagina.Folha = true;
    tela->FConfig.Pagina.FrenteVerso = true;
    tela->ckTermos->setChecked(true);
    QList<int> paginas;
    for (int p = 1; p <= 5; ++p) {
        // The report reaches the screen's page counter through these function names: one call
        // records the page being printed, the other gives the number to show.
        tela->UserFunction(QStringLiteral("ADDNRPAGIMP"), {p});
        paginas << tela->UserFunction(QStringLiteral("GETPAGIMP"), {}).toInt();
    }
    // The first page stands alone and each sheet after it takes two pages: with whole division, p
    // / 2 + 1 gives 1 for page 1, 2 for pages 2 and 3, and 3 for pages 4 and 5.
    EXPECT_EQ(paginas, (QList<int>{1, 2, 2, 3, 3}));
    tela->ckTermos->setChecked(false);
    tela->FConfig.Pagina.NumeroInicial = 10;
    // Without the terms each page counts, although sheets and front and back are still set: page 3
    // starting from 10 is 10 + 3 - 1 = 12.
    tela->AddNrPagImp(3);
    EXPECT_EQ(tela->getPagImp(), 12);
}

TEST_P(RelRazaoTest, SingleCostCentreOfAnEntrySide)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // The entries are loaded before any cost centre is asked for.
    tela->GetLancamentoCC100(QStringLiteral("1"));
    // The last argument picks the side of the entry. Side 0 of e3 has cost centre 1 and side 1 has
    // none, which gives "0". When the third argument is not zero, as with 7 below, it is returned
    // as it is.
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e1, 7, 0), QStringLiteral("7"));
    // The controls are enabled by hand, since the test is about the value printed and not about
    // when they open. With item 1 the same cost centre comes out as 01.001 in place of 1.
    tela->ckMostraCC->setEnabled(true);
    tela->ckMostraCC->setChecked(true);
    tela->rgImpContaCC->setEnabled(true);
    tela->rgImpContaCC->SetItemIndex(1);
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 0), QStringLiteral("01.001"));
}

// --- CSV split of the "Conta" model --------------------------------------------------------------------------------

TEST_P(RelRazaoTest, ContaCsvIsSplitAtTheSpreadsheetLimit)
{
    // Scaled down: a limit of 4 lines stands for 1,048,576.
    TfrRelRazao::SetLimiteLinhasCSV(4);
    // With a limit of 4 a part holds the header and three rows. Five lines are the header and four
    // rows, so the parts have 4 and 1 + 1 = 2 lines. Four lines fill the first part exactly, which
    // still opens a second one holding the header alone.
    const struct {
        int linhas;   // header included
        QList<int> partes;
    } casos[] = {{3, {3}}, {4, {4, 1}}, {5, {4, 2}}, {8, {4, 4, 2}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        ScreenDriver d;
        auto *tela = abreRazao(d);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("razao.csv"));
        {
            // The block ends before the split so that the stream is flushed and the file closed;
            // otherwise the split could read a file still being written.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QTextStream s(&f);
            s << "Conta;Data;Valor\r\n";
            // Starts at 1 because the header already counts as a line, so c.linhas - 1 rows are
            // written.
            for (int i = 1; i < c.linhas; ++i) {
                s << "10;0" << i << "/01/2024;" << i << ",00\r\n";
                s << ";;;\r\n";   // separator-only lines are dropped
            }
        }
        const QStringList arquivos = tela->DivideCSVEmPartes(arquivo);
        ASSERT_EQ(arquivos.size(), c.partes.size());
        for (int i = 0; i < arquivos.size(); ++i) {
            QFile f(arquivos[i]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // The separator-only lines must be gone: one left behind would raise the count of its
            // part.
            EXPECT_EQ(l.size(), c.partes[i]);
            EXPECT_EQ(l.value(0), QStringLiteral("Conta;Data;Valor"));
        }
        if (c.partes.size() > 1) {
            EXPECT_FALSE(QFile::exists(arquivo)) << "the original goes once every part is written";
            EXPECT_EQ(arquivos[0], dir.filePath(QStringLiteral("razao_1.csv")));
        }
        // The limit reached is told once; below it nothing is said.
        const QStringList msgs = d.takeMessages();
        // The message goes by the raw lines, separators included: three useful lines make 3 * 2 -
        // 1 = 5 in the file, which passes 4. So the case that ends as a single part expects the
        // message as well.
        EXPECT_EQ(msgs.size(), c.linhas * 2 - 1 >= 4 ? 1 : 0);
    }
}

// The "Conta" model exported from the screen as CSV without page breaks:
// split, then told, naming every part the person finds on disk.
TEST_P(RelRazaoTest, ContaCsvSplitIsToldNamingEveryPart)
{
    // Reads an exported file as its useful lines. The byte order mark is removed so that the
    // header of one file compares equal to that of another, and a file that cannot be opened gives
    // an empty list, which the checks below catch.
    auto linhasDe = [](const QString &arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    tela->rgModelo->SetItemIndex(5);
    tela->rgModeloClick();

    // The first export has a limit far above its size. The one whole file it gives is the
    // reference that the parts are compared with later.
    TfrRelRazao::SetLimiteLinhasCSV(1000000);
    const QString inteiro = m_dir.filePath(QStringLiteral("inteiro.csv"));
    // The answer to the file dialog has to be waiting before the export starts, since the dialog
    // opens inside that call.
    d.dialogs().answerFile(inteiro);
    tela->spPreviaImpressaoClick(tela->spExportaCSVSemQuebraPag);
    const QStringList todas = linhasDe(inteiro);
    // At least four lines, so that the limit of 3 used next is sure to split the file.
    ASSERT_GE(todas.size(), 4) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Relatório gerado no arquivo %1.").arg(inteiro)});

    TfrRelRazao::SetLimiteLinhasCSV(3);
    const QString csv = m_dir.filePath(QStringLiteral("razao.csv"));
    d.dialogs().answerFile(csv);
    tela->spPreviaImpressaoClick(tela->spExportaCSVSemQuebraPag);
    const QStringList partes = tela->ArquivosGerados();
    // The limit belongs to the class and outlives the screen. It is put back before the ASSERTs
    // below, which could leave the test early and pass a limit of 3 on to later tests.
    TfrRelRazao::SetLimiteLinhasCSV(0);
    // The header plus two lines each; a part that reaches the limit is
    // followed by the next one, the last one possibly the header alone.
    const int esperadas = int((todas.size() - 1) / 2 + 1);
    // With five lines, the header and four rows, 4 / 2 + 1 = 3 parts are expected and the third is
    // the header alone. With four lines it is 3 / 2 + 1 = 2, and the second part has the header
    // and one row.
    ASSERT_EQ(partes.size(), esperadas) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(csv));
    // The header goes in once and each part then adds its lines without its own header. If the
    // result equals the whole file, no row was lost, repeated or moved by the split.
    QStringList juntas{todas.first()};
    for (int i = 0; i < partes.size(); ++i) {
        EXPECT_EQ(partes[i], m_dir.filePath(QStringLiteral("razao_%1.csv").arg(i + 1)));
        const QStringList l = linhasDe(partes[i]);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l.first(), todas.first()) << "each part starts with the header";
        juntas += l.mid(1);
    }
    EXPECT_EQ(juntas, todas);
    // The export object must list the same files as the screen does.
    EXPECT_EQ(tela->frxCSVExport.Arquivos, partes);
    // Two messages in this order: the warning that the limit was passed, then the result naming
    // all the parts instead of the single file.
    EXPECT_EQ(d.takeMessages(),
              (QStringList{QStringLiteral("O arquivo que está sendo exportado ultrapassa o limite de linhas do "
                                          "Excel.\rO relatório será dividido em mais de um arquivo para realizar a "
                                          "exportação completa."),
                           QStringLiteral("Relatório gerado em %1 arquivos: %2.")
                               .arg(partes.size())
                               .arg(partes.join(QStringLiteral(", ")))}));
}

// --- opening ----------------------------------------------------------------------------------------------------------

// A secondary chart onto which only Caixa is mapped: Banco moves in the
// period without a secondary account, so the run first asks whether to map
// it. "Sim" goes to the mapping screen and prints nothing; "Não" prints the
// ledger of the secondary account, which holds Caixa's figures.
TEST_P(RelRazaoTest, UnmappedAccountsOfASecondaryChartAreAskedAboutFirst)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) "
                                     "VALUES (5, 'Gerencial', 0)"));
    // The secondary chart has a parent, 500, and under it the account 510 that takes the figures.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, "
                                     "BDCTALON_UNICO, BDTIPCTA, BDNOMCTA) VALUES (5, 500, '1', '1', 0, 'Ativo gerencial'), "
                                     "(5, 510, '1.1', '1.1', 1, 'Disponível gerencial')"));
    // The one mapping row: Caixa goes to 510. Any other account that moves in the period is
    // therefore unmapped, which is what brings up the question.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, "
                                     "BDCODPLAPADRAO_SEC, BDCODTPLA, BDCODTPLA_SEC) VALUES (?, ?, 5, ?, 510)"),
              {kEmpresa, kPlano, kCaixa});
    ScreenDriver d;
    auto *tela = abreRazao(d);
    QAction *gerencial = nullptr;
    // The menu entry of a chart is found by its "Tag" property, which holds the code of the chart,
    // here 5, and not by its text.
    for (QAction *a : tela->pmPlanoSecundario->actions())
        if (a->property("Tag").toInt() == 5)
            gerencial = a;
    ASSERT_NE(gerencial, nullptr);
    gerencial->trigger();
    ASSERT_EQ(tela->getCodigoPlanoSecundario(), 5);
    // With the secondary chart chosen, the account fields take its codes, so the range is 510 and
    // not the code of Caixa.
    contas(d, 510, 510);
    const QString pergunta = QStringLiteral("existem contas contábeis que possuem movimento e/ou saldo e que não foram "
                                            "preparadas para as contas do plano secundário. Deseja preparar agora?");

    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    d.answer(mrYes);
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_TRUE(saida->saidas().empty());
    QStringList mensagens = d.takeMessages();
    ASSERT_FALSE(mensagens.isEmpty());
    // Only the first message is compared here, as going to the mapping screen may bring others
    // after it.
    EXPECT_TRUE(mensagens.front().contains(pergunta)) << mensagens.join(QLatin1Char('\n')).toStdString();

    d.answer(mrNo);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    mensagens = d.takeMessages();
    // After "Não" the question is the one thing told, and the print goes on.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.front().contains(pergunta));
    const QString texto = pdfTexto(1);
    for (const char *s : {"Disponível gerencial", "1.000,00", "300,00", "1.200,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // The movement of Banco stays out of the page, since it has no account in this chart.
    EXPECT_FALSE(texto.contains(QStringLiteral("Banco"))) << texto.toStdString();
}

TEST_P(RelRazaoTest, OpeningWithAnAccountAndReferencesPreviewsAtOnce)
{
    ScreenDriver d;
    TListaObj params;
    params.AddNew<TString_Padrao_QZM>(QStringLiteral("10.0.0.0"));
    params.AddNil();
    // The period comes as year and month: 202401 becomes the first day of January and 202403 the
    // last day of March.
    params.AddInteger(202401);
    params.AddInteger(202403);
    auto *tela = d.open<TfrRelRazao>(QStringLiteral("TfrRelRazao"), params);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Razão e Livro Caixa"));
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->edDatIni->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(tela->edDatFin->GetData(), QDate(2024, 3, 31));
    EXPECT_FALSE(tela->ckDetalharParticipante->isChecked());
    // Nothing was clicked: the print came from opening the screen with these arguments.
    EXPECT_EQ(saida->saidas().size(), 1u);
}

// Parameterised tests run only when they are instantiated. LivrosRazaoTest is a suite of its own,
// so it needs its own line at the end.
ZORV_ON_EACH_BACKEND(RelRazaoTest);

// --- the books printed in definitive -------------------------------------------------------------------------------

// On a database file, so that a second connection sees what the first wrote.
class LivrosRazaoTest : public RelRazaoTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        // The test of the terms opens a second connection with db().connect() and reads the
        // register through it.
        o.storage = TestDatabase::Storage::File;
        return o;
    }

    // A definitive print of the Caixa ledger to PDF, with the terms.
    void impressaoDefinitiva(ScreenDriver &d, TfrRelRazao *tela, const QString &arquivo)
    {
        // The order matters: the definitive option opens when the terms are ticked, and the tick
        // fills the closing date from the final one, so 31/12/2024 has to be set afterwards.
        contas(d, kCaixa, kCaixa);
        tela->PageControl1->setCurrentWidget(tela->tsTermos);
        // A click toggles, and the helper is called twice on the same screen; without the test the
        // second call would untick the terms.
        if (!tela->ckTermos->isChecked())
            d.click(QStringLiteral("ckTermos"));
        tela->edDtEncerraExeSocial->SetData(QDate(2024, 12, 31));
        // An ASSERT in a helper leaves the helper and not the test, so when this fails the caller
        // goes on without a print.
        ASSERT_TRUE(tela->ckImpDefinitiva->isEnabled());
        if (!tela->ckImpDefinitiva->isChecked())
            d.click(QStringLiteral("ckImpDefinitiva"));
        // No file is asked for when the print is refused before it runs.
        if (!arquivo.isEmpty())
            d.dialogs().answerFile(m_dir.filePath(arquivo));
        d.click(QStringLiteral("spPDF"));
    }

    QString pdfDoArquivo(const QString &arquivo) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_dir.filePath(arquivo), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The pages of a PDF's text (pdftotext ends each with a form feed).
    QStringList paginasPdf(const QString &arquivo) const
    {
        // The form feed after the last page leaves an empty piece at the end of the split, which
        // would count as one page too many.
        QStringList p = pdfDoArquivo(arquivo).split(QLatin1Char('\f'));
        if (!p.isEmpty() && p.last().trimmed().isEmpty())
            p.removeLast();
        return p;
    }
    // Makes line breaks and runs of spaces single spaces, so that a sentence of the terms is found
    // even where the page wraps it.
    static QString simples(QString t) { return t.simplified(); }
};

TEST_P(LivrosRazaoTest, TheRegisterKeepsBooksPagesAndPeriodsApart)
{
    using L = TControleLivroMGR;
    const int r = L::kLivroRazao;
    // After the kind of book and a flag comes the first month of the period; the month given
    // before the book number is the last. This records January on pages 1 to 9, and the next call
    // February to March on pages 10 to 14.
    L::SetInformacoesLivros(conn(), kEmpresa, 202401, 1, 1, 9, r, false, 202401);
    L::SetInformacoesLivros(conn(), kEmpresa, 202403, 1, 10, 14, r, false, 202402);
    EXPECT_EQ(L::UltimoLivro(conn(), kEmpresa, r), 1);
    EXPECT_EQ(L::UltimaPagina(conn(), kEmpresa, 1, r), 14);
    EXPECT_EQ(L::UltimaReferencia(conn(), kEmpresa, 1, r), 202403);

    // What the register refuses, with nothing written.
    const struct {
        // The first month leads in this table but goes last in the call below. The third case
        // shows that a month is taken for the company and the kind of book, whatever the book
        // number; the fourth that page 14 is used and the next free one is 15.
        const char *caso;
        int referenciaInicial, referencia, livro, paginaInicial, paginaFinal;
        const char *mensagem;
    } recusas[] = {
        {"the same month again", 202401, 202401, 1, 15, 16,
         "O período de 01/2024 já foi impresso em definitivo no livro razão número 1 (páginas 1 a 9) e não pode ser "
         "impresso em definitivo novamente."},
        {"a period overlapping one printed", 202403, 202404, 1, 15, 16,
         "O período de 02/2024 a 03/2024 já foi impresso em definitivo no livro razão número 1 (páginas 10 a 14) e não "
         "pode ser impresso em definitivo novamente."},
        {"the same month in another book", 202402, 202402, 2, 1, 3,
         "O período de 02/2024 a 03/2024 já foi impresso em definitivo no livro razão número 1 (páginas 10 a 14) e não "
         "pode ser impresso em definitivo novamente."},
        {"pages that do not come after the book's last", 202404, 202404, 1, 14, 20,
         "O livro razão número 1 já tem as páginas até a 14 impressas em definitivo: a impressão das páginas 14 a 20 não "
         "pode ser registrada."},
    };
    for (const auto &c : recusas) {
        try {
            L::SetInformacoesLivros(conn(), kEmpresa, c.referencia, c.livro, c.paginaInicial, c.paginaFinal, r, false,
                                    c.referenciaInicial);
            // Reached when nothing was thrown. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.caso << ": not refused";
        } catch (const ELivroJaRegistrado &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.caso;
        }
    }
    // Still the two rows written at the start: a refusal leaves no part of itself behind.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TLIVRO")).toInt(), 2);

    // Another company and another kind of book have books of their own.
    L::SetInformacoesLivros(conn(), kIncorp, 202401, 1, 1, 3, r, false);
    L::SetInformacoesLivros(conn(), kEmpresa, 202401, 1, 0, 0, L::kLivroDiarioECD, false);
    // The pages of the two companies do not mix, and the record of the other kind of book has not
    // moved the ledger's last page from 14.
    EXPECT_EQ(L::UltimaPagina(conn(), kIncorp, 1, r), 3);
    EXPECT_EQ(L::UltimaPagina(conn(), kEmpresa, 1, r), 14);

    // The numbering a screen proposes, and the books it may print in.
    ScreenDriver d;
    auto *tela = abreRazao(d);
    int livro = 0, pagina = 0;
    // The call returns the last page printed, 14, in its argument and sets the first page number
    // of the screen to the next one, 15.
    L::GetNumeracaoLivro(tela, kEmpresa, QDate(2024, 4, 30), r, livro, pagina);
    EXPECT_EQ(livro, 1);
    EXPECT_EQ(pagina, 14);
    EXPECT_EQ(tela->edNumLiv->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->FConfig.Pagina.NumeroInicial, 15);
    // The current book and the one right after it are allowed. Zero, a number that skips a book,
    // and a month not later than the last one printed are refused.
    const struct {
        int livro;
        QDate data;
        const char *mensagem;   // empty: allowed
    } livros[] = {
        {1, QDate(2024, 4, 30), ""},
        {2, QDate(2024, 4, 30), ""},
        {0, QDate(2024, 4, 30), "Informe o número do livro razão."},
        {3, QDate(2024, 4, 30), "O livro razão número 3 não pode ser usado: o próximo livro desta empresa é o número 2."},
        {1, QDate(2024, 3, 31),
         "O livro razão número 1 já tem impressão definitiva até 03/2024: a impressão até 03/2024 não pode ser incluída "
         "nele."},
    };
    for (const auto &c : livros) {
        const bool esperado = *c.mensagem == 0;
        EXPECT_EQ(L::PermiteImpressaoLivros(tela, kEmpresa, c.data, c.livro, r), esperado) << c.livro;
        // An allowed book must say nothing, and a refused one must give its reason and nothing
        // more.
        EXPECT_EQ(d.takeMessages(), esperado ? QStringList() : QStringList{QString::fromUtf8(c.mensagem)}) << c.livro;
    }
    // Once a later book is used, or a book is closed by its closing term,
    // the next print goes to the next book.
    L::SetInformacoesLivros(conn(), kEmpresa, 202404, 2, 1, 5, r, false, 0, true);
    // The record just written closes book 2, so the proposal is book 3 with no page printed yet.
    // Book 1 is refused even for a later month.
    L::GetNumeracaoLivro(tela, kEmpresa, QDate(2024, 5, 31), r, livro, pagina);
    EXPECT_EQ(livro, 3);
    EXPECT_EQ(pagina, 0);
    EXPECT_FALSE(L::PermiteImpressaoLivros(tela, kEmpresa, QDate(2024, 5, 31), 1, r));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O livro razão número 1 já foi encerrado: a próxima impressão "
                                                           "definitiva desta empresa vai para o livro número 3.")});
}

TEST_P(LivrosRazaoTest, TermsOfADefinitiveBookGoOnAcrossRunsAndRefuseAPeriodTwice)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    EXPECT_EQ(tela->edNumLiv->text(), QStringLiteral("1"));
    impressaoDefinitiva(d, tela, QStringLiteral("livro1.pdf"));
    d.takeMessages();
    // The last page number of the print. The book starts at 1, so it must equal the number of
    // pages in the PDF.
    const int paginas = tela->FNrPaginaImp;
    const QStringList p1 = paginasPdf(QStringLiteral("livro1.pdf"));
    ASSERT_EQ(p1.size(), paginas) << "the opening and closing terms are pages of the book";
    // One page for each term and at least one of ledger between them.
    ASSERT_GE(paginas, 3);
    // The opening term on the first page, the closing one on the last, each
    // naming the book's pages, the period and the company.
    const QString abertura = simples(p1.first());
    const QString encerramento = simples(p1.last());
    EXPECT_TRUE(abertura.contains(QStringLiteral("TERMO DE ABERTURA"))) << abertura.toStdString();
    EXPECT_TRUE(encerramento.contains(QStringLiteral("TERMO DE ENCERRAMENTO"))) << encerramento.toStdString();
    // The marker %1 appears twice and one value fills both, since in a book that starts at page 1
    // the count and the last page are the same.
    const QString paginasTexto = QStringLiteral("Contém este livro %1 páginas numeradas eletronicamente de 1 a %1")
                                     .arg(paginas);
    for (const QString &t : {abertura, encerramento}) {
        EXPECT_TRUE(t.contains(paginasTexto)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Livro Razão número 1 da empresa Comercial Horizonte Ltda"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("referente ao período de 01/01/2024 a 29/02/2024"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Saldo anterior"))) << "a term page holds the term alone";
    }
    EXPECT_TRUE(encerramento.contains(QStringLiteral("com encerramento do exercício social em 31/12/2024")));
    EXPECT_TRUE(simples(p1.at(1)).contains(QStringLiteral("Caixa Geral")));

    // Another connection reads the book where the print left it.
    {
        // The separate connection sees what was really committed and not what the first one still
        // holds open.
        std::unique_ptr<Connection> outra = db().connect();
        QSqlQuery q = Sql::query(*outra,
                                 QStringLiteral("SELECT BDCODLIVRO, BDREFINICIAL, BDREFERENCIA, BDPAGINICIAL, BDPAGFINAL "
                                                "FROM TLIVRO WHERE BDCODEMP = ? AND BDCODREL = 1"),
                                 {kEmpresa});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 202401);
        EXPECT_EQ(q.value(2).toInt(), 202402);
        EXPECT_EQ(q.value(3).toInt(), 1);
        EXPECT_EQ(q.value(4).toInt(), paginas);
        // One print makes one row in the register.
        EXPECT_FALSE(q.next());
    }

    // A new screen: the same period is refused, nothing printed or recorded.
    d.closeScreen();
    auto *nova = abreRazao(d);
    EXPECT_EQ(nova->edNumLiv->text(), QStringLiteral("1"));
    // The new screen takes its numbering from the register: the last page printed, and the one
    // after it as the first page of the next print.
    EXPECT_EQ(nova->FNrPagina, paginas);
    EXPECT_EQ(nova->FConfig.Pagina.NumeroInicial, paginas + 1);
    const std::size_t antes = saida->saidas().size();
    // The empty name leaves no answer queued for the file dialog, because the refusal must come
    // before a file is asked for.
    impressaoDefinitiva(d, nova, QString());
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O período de 01/2024 a 02/2024 já foi impresso em definitivo no livro razão "
                                         "número 1 (páginas 1 a %1) e não pode ser impresso em definitivo novamente.")
                              .arg(paginas)});
    EXPECT_EQ(saida->saidas().size(), antes);

    // The next month goes on in the same book, after its last page.
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, "50.00", QStringLiteral("Venda de março"));
    nova->edDatIni->SetData(QDate(2024, 3, 1));
    nova->edDatFin->SetData(QDate(2024, 3, 31));
    impressaoDefinitiva(d, nova, QStringLiteral("livro1b.pdf"));
    d.takeMessages();
    const QStringList p2 = paginasPdf(QStringLiteral("livro1b.pdf"));
    ASSERT_GE(p2.size(), 3);
    // If the first print had 3 pages and this one has 3 too, its pages are numbered 4 to 6 and the
    // last is 6.
    const int ultima2 = paginas + int(p2.size());
    EXPECT_EQ(nova->FNrPaginaImp, ultima2);
    // The terms of a continued book give the pages of this print, but number them on from the
    // earlier one: in that example, 3 pages from 4 to 6.
    EXPECT_TRUE(simples(p2.first())
                    .contains(QStringLiteral("Contém este livro %1 páginas numeradas eletronicamente de %2 a %3")
                                  .arg(p2.size())
                                  .arg(paginas + 1)
                                  .arg(ultima2)))
        << simples(p2.first()).toStdString();
    // The register has moved on with the second print, in the same book, up to March.
    EXPECT_EQ(TControleLivroMGR::UltimaPagina(conn(), kEmpresa, 1, TControleLivroMGR::kLivroRazao), ultima2);
    EXPECT_EQ(TControleLivroMGR::UltimaReferencia(conn(), kEmpresa, 1, TControleLivroMGR::kLivroRazao), 202403);

    // Another company's book starts on its own.
    d.closeScreen();
    auto *outra = abreRazao(d, kIncorp);
    EXPECT_EQ(outra->edNumLiv->text(), QStringLiteral("1"));
    EXPECT_EQ(outra->FNrPagina, 0);
}

TEST_P(LivrosRazaoTest, TermsOnSheetsPrintedFrontAndBackCountTheFirstPageAlone)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->FConfig.Pagina.Folha = true;
    tela->FConfig.Pagina.FrenteVerso = true;
    tela->ckTermos->setChecked(true);
    tela->FConfig.Pagina.NumeroInicial = 1;
    // The same count as in BookPagesCountFrontAndBack, here asked for a given page directly,
    // without the running counter.
    const int esperado[] = {1, 2, 2, 3, 3};
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(tela->getPagLivro(p), esperado[p - 1]) << p;
    tela->ckTermos->setChecked(false);
    tela->FConfig.Pagina.NumeroInicial = 15;
    // Sheets and both sides are still set and make no difference: 3 - 1 + 15 = 17.
    EXPECT_EQ(tela->getPagLivro(3), 17) << "without terms page n counts n - 1 + the first page number";
    // The terms say sheets, and count them.
    tela->FConfig.Pagina.NumeroInicial = 1;
    tela->ckTermos->setChecked(true);
    EXPECT_TRUE(tela->GetTextoTermo(true, 1, 3).startsWith(
        QStringLiteral("Contém este livro 3 folhas numeradas eletronicamente de 1 a 3")));
}

TEST_P(LivrosRazaoTest, TheReportSettingsAreKeptPerCompany)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->miFolha->setChecked(true);
    tela->miFrenteVerso->setChecked(true);
    // Saves the two marks just set in the menu; the checks below read them back from the database.
    tela->SalvaConfiguracaoRelatorio();
    // Stands for a book printed up to page 41; the first page number stored by the next call is
    // the one after it, 42.
    tela->FNrPagina = 41;
    tela->spConfiguracoesClick();
    d.closeScreen();

    TConfigRelatoriosMGR mgr(conn());
    // Read by a separate manager and not from the screen, so the check covers what was stored.
    ASSERT_TRUE(mgr.SelectConfig(QStringLiteral("TfrRelRazao"), kEmpresa));
    EXPECT_EQ(mgr.Config().GetPAGINICONREL(), 42);
    EXPECT_TRUE(mgr.Config().GetFOLHA());
    // The other company has no settings stored, and the search says so by returning false.
    EXPECT_FALSE(mgr.SelectConfig(QStringLiteral("TfrRelRazao"), kIncorp));

    // Opening the screen again for the same company must load the marks into the settings and show
    // them in the menu.
    auto *nova = abreRazao(d);
    EXPECT_TRUE(nova->FConfig.Pagina.Folha);
    EXPECT_TRUE(nova->FConfig.Pagina.FrenteVerso);
    EXPECT_TRUE(nova->miFrenteVerso->isChecked());
    d.closeScreen();
    // For the other company the screen starts without the marks, so the settings of the first have
    // not leaked into it.
    auto *outra = abreRazao(d, kIncorp);
    EXPECT_FALSE(outra->FConfig.Pagina.Folha);
}

ZORV_ON_EACH_BACKEND(LivrosRazaoTest);

} // namespace
} // namespace zorv::test
