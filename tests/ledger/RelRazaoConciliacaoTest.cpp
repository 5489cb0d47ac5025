// The ledger by reconciliation status: its controls and rules, the status
// boxes reaching the ledger query, the printed figures of the hand-worked
// reconciliation of Caixa, the plain ledger's templates and the opening from
// the host's menu.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "module/Subsystems.h"
#include "module/UnitTable.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace zorv::test {
namespace {

// Runs the reconciliation screen with a recording output in place of the report service. Results
// are checked at two depths: linhas reads the dataset the query left on the screen, and pdfTexto
// reads the printed page. umaConta and marca set the filters the way the screen expects, including
// the handlers that follow a change.
class RelRazaoConciliacaoTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the replaced report service lives
        // entirely within the ledger fixture's lifetime.
        LedgerFixture::SetUp();
        auto r = std::make_unique<RecordingReportOutput>();
        // saida is taken while r still owns the object; after the move below, r is null and the
        // service is the owner.
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // Puts the earlier service back before the base is torn down; saida is not to be used from
        // here on.
        setReportOutputService(std::move(m_anterior));
        LedgerFixture::TearDown();
    }

    // Account, kind of row, date, debit, credit, balance and side of each
    // ledger row.
    static QStringList linhas(TfrRelRazao *tela)
    {
        QStringList out;
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            // Null becomes an empty text and not 0.00, so a column without a value can be told
            // from a zero. The opening row reads "10|0|01/01|||1000.00|D", with neither debit nor
            // credit.
            auto v = [&](const char *f) {
                const Field c = ds.FN(f);
                return c.AsVariant().isNull() ? QString() : c.AsCurrency().toDbString(2);
            };
            // The second field is 0 on the opening row and 1 on the entries, so a credit of 300 on
            // 5 January reads "10|1|05/01||300.00|700.00|D".
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(ds.FN("BDCONTA").AsInteger())
                       .arg(ds.FN("BDORDSALDO").AsInteger())
                       .arg(ds.FN("BDDATA").AsVariant().toDate().toString(QStringLiteral("dd/MM")))
                       .arg(v("BDDEBITO"), v("BDCREDITO"), v("BDSALDO"), ds.FN("BDDC").AsString());
        }
        return out;
    }

    // n counts from 1, as the recorder's file names do: saida_1.pdf is the first output of the
    // test. If pdftotext cannot run the text is empty, and the checks that look for a line fail.
    QString pdfTexto(int n) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(n)), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Both account edits on one account, as an opener sets them.
    static void umaConta(TfrRelRazaoConciliacao *t, int conta)
    {
        // The casts give both edits one pointer type, which the braced list needs.
        for (TEdit_Codigo_Search_QZM *ed : {static_cast<TEdit_Codigo_Search_QZM *>(t->edCODCTAINI),
                                            static_cast<TEdit_Codigo_Search_QZM *>(t->edCODCTAFIN)}) {
            ed->SetCodigo(QString::number(conta));
            // Setting the code from the program is not the same as typing it and leaving the edit,
            // so the validation is called explicitly.
            ed->Validar();
        }
        // Called after both edits hold the account, because the participant controls depend on it:
        // with Clientes the final participant edit becomes enabled.
        t->setControleParticipante();
    }

    // setChecked() does not emit clicked(), so the click handler is called by hand, once, when the
    // three boxes already have their final state.
    static void marca(TfrRelRazaoConciliacao *t, bool conciliados, bool naoConciliados, bool pendentes)
    {
        t->ckConciliados->setChecked(conciliados);
        t->ckNaoConciliados->setChecked(naoConciliados);
        t->ckPendentes->setChecked(pendentes);
        t->tpConciliacaoClick();
    }

    // Borrowed from the report service, which owns it between SetUp and TearDown.
    RecordingReportOutput *saida = nullptr;
    // Receives the PDFs that pdfTexto opens by name; it is removed together with the fixture.
    QTemporaryDir m_dir;

private:
    // Keeps the replaced service alive during the test, for TearDown to restore.
    std::unique_ptr<ReportOutputService> m_anterior;
};

// --- the screen ----------------------------------------------------------------------------------------------------

TEST_P(RelRazaoConciliacaoTest, TheScreenOffersOnlyWhatTheReconciliationLedgerUses)
{
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Relatório Conciliação"));
    EXPECT_EQ(tela->rgModelo->Items(), (QStringList{QStringLiteral("Normal"), QStringLiteral("Simplificado")}));
    EXPECT_EQ(tela->rgModelo->ItemIndex(), 0);
    EXPECT_EQ(tela->gbTipoConciliacao->title(), QStringLiteral("Tipo de conciliação"));
    EXPECT_EQ(tela->gbTipoConciliacao->parentWidget(), tela->Panel1);
    EXPECT_EQ(tela->ckConciliados->text(), QStringLiteral("Conciliados"));
    EXPECT_EQ(tela->ckNaoConciliados->text(), QStringLiteral("Não conciliados"));
    EXPECT_EQ(tela->ckPendentes->text(), QStringLiteral("Pendentes"));
    // The box stays ticked but hidden: the screen is fixed on reconciliation and the user cannot
    // turn it off. isHidden() is true for a widget hidden itself, whichever tab is in front.
    EXPECT_TRUE(tela->ckRelConciliacao->isChecked());
    EXPECT_TRUE(tela->ckRelConciliacao->isHidden());
    EXPECT_FALSE(tela->ckImprimirObservacao->isEnabled());
    EXPECT_FALSE(tela->ckTotalizarParticipante->isEnabled());
    EXPECT_TRUE(tela->ckTotalizarParticipante->isHidden());
    EXPECT_TRUE(tela->edPartIni->MultiSelecao());
    EXPECT_EQ(tela->edPartIni->TipoCodigo(), tcMultiParticipante);
    EXPECT_EQ(tela->edPartIni->toolTip(), QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    EXPECT_EQ(tela->spOk->toolTip(), QStringLiteral("Razão em Vídeo ( PageDown )"));
    // Controls of the plain ledger that must not be offered here. The message names the widget, as
    // the loop would otherwise not show which one failed.
    for (QWidget *w : {static_cast<QWidget *>(tela->ckContasSemMovimento), static_cast<QWidget *>(tela->ckOrdemNatureza),
                       static_cast<QWidget *>(tela->ckContabilizacaoTitulo), static_cast<QWidget *>(tela->ckIgnoraZeramento),
                       static_cast<QWidget *>(tela->ckLancSemDadosProdRural),
                       static_cast<QWidget *>(tela->gbMostraContaTitulo), static_cast<QWidget *>(tela->rgImpContaCC),
                       static_cast<QWidget *>(tela->pnTipoLanc), static_cast<QWidget *>(tela->gbLivros),
                       static_cast<QWidget *>(tela->ckDetalharUnidadeImobiliaria),
                       static_cast<QWidget *>(tela->ckDetalharEmpreendimento),
                       static_cast<QWidget *>(tela->spConfigPadraoRel), static_cast<QWidget *>(tela->spTrocaIdioma),
                       static_cast<QWidget *>(tela->spVINCBEM)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Tabs are looked up through their page, so the check does not depend on the order of the
    // tabs.
    EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tsOpcoesIncorp)));
    EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tsTermos)));
    EXPECT_TRUE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tsOpcoes)));
}

TEST_P(RelRazaoConciliacaoTest, ImprimirObservacaoNeedsAStatusBox)
{
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    // Each click toggles a box. The sequence goes through one box ticked, two ticked, one left and
    // none, and the option must stay enabled until the last is cleared.
    d.click(QStringLiteral("ckPendentes"));
    EXPECT_TRUE(tela->ckImprimirObservacao->isEnabled());
    // Ticked here so that the checks below can tell whether the tick survives while a status box
    // remains and is removed with the last one.
    tela->ckImprimirObservacao->setChecked(true);
    d.click(QStringLiteral("ckConciliados"));
    d.click(QStringLiteral("ckPendentes"));
    EXPECT_TRUE(tela->ckImprimirObservacao->isEnabled()) << "one box is still ticked";
    EXPECT_TRUE(tela->ckImprimirObservacao->isChecked());
    d.click(QStringLiteral("ckConciliados"));
    EXPECT_FALSE(tela->ckImprimirObservacao->isEnabled());
    // Disabling is not enough: a tick left on a disabled box would still be there when the report
    // reads it.
    EXPECT_FALSE(tela->ckImprimirObservacao->isChecked());
}

TEST_P(RelRazaoConciliacaoTest, SeveralParticipantsClearAndDisableTheSecondEdit)
{
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    umaConta(tela, kClientes);
    // Asserted at the start because the later checks on the edit being disabled mean nothing
    // unless it begins enabled.
    ASSERT_TRUE(tela->edPartFin->isEnabled()) << "Clientes is kept per participant";

    // One participant: a range as in the plain ledger.
    d.fill(QStringLiteral("edPartIni"), QString::number(kAlfa));
    EXPECT_TRUE(tela->edPartFin->isEnabled());
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));

    // Two: F11 keeps the first, the second is typed; the final edit has no
    // meaning any more.
    d.focus(QStringLiteral("edPartIni"));
    d.key(Qt::Key_F11);
    d.type(QStringLiteral("edPartIni"), QString::number(kExport));
    d.tab();
    // The selection keeps the order of entry, and the code typed last is part of it although F11
    // was pressed just once.
    EXPECT_EQ(tela->edPartIni->codigosSelecionados(), (QList<int>{kAlfa, kExport}));
    EXPECT_FALSE(tela->edPartFin->isEnabled());
    EXPECT_TRUE(tela->edPartFin->IsBlank());

    // The query gets the list, not a range starting at the code left typed.
    const RazaoParametros p = tela->MontaParametrosRazao(QStringLiteral("1"), QString());
    // The codes are joined by a comma, 100 for kAlfa and 300 for kExport. Both range limits are 0,
    // so the list is not combined with a range.
    EXPECT_EQ(p.participantesSelecionados, QStringLiteral("100,300"));
    EXPECT_EQ(p.participanteInicial, 0);
    EXPECT_EQ(p.participanteFinal, 0);

    // Ctrl+F11 drops the selection: one code again, the final edit back.
    d.focus(QStringLiteral("edPartIni"));
    d.key(Qt::Key_F11, Qt::ControlModifier);
    d.tab();
    EXPECT_TRUE(tela->edPartFin->isEnabled());
}

TEST_P(RelRazaoConciliacaoTest, TotalizarPorParticipanteFollowsTheOptionsAtEachRun)
{
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    umaConta(tela, kClientes);
    // The expected value is totalConta and detalhar together. In the first three cases antes is
    // the opposite of it, so the run must work the box out again and not keep what it finds.
    const struct {
        bool totalConta, detalhar, antes, esperado;
    } casos[] = {
        {true, true, false, true},
        {true, false, true, false},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.totalConta << c.detalhar << c.antes);
        tela->cktotcta->setChecked(c.totalConta);
        tela->ckDetalharParticipante->setChecked(c.detalhar);
        tela->ckTotalizarParticipante->setChecked(c.antes);
        // The preview is run through its handler, since the box is updated as part of a run and
        // not when the options change.
        tela->spPreviaImpressaoClick(nullptr);
        EXPECT_EQ(tela->ckTotalizarParticipante->isChecked(), c.esperado);
    }
}

TEST_P(RelRazaoConciliacaoTest, PrintsWithThePlainLedgersTemplates)
{
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    EXPECT_EQ(tela->fNameFormRel(), QStringLiteral("FRRELRAZAO"));
    // Both entries of rgModelo must resolve to the template NomeModeloRazao gives for the same
    // index.
    for (int modelo : {0, 1}) {
        tela->rgModelo->SetItemIndex(modelo);
        EXPECT_EQ(tela->GetDefinicaoRelatorio().name, QString::fromLatin1(NomeModeloRazao(modelo)));
    }
    umaConta(tela, kCaixa);
    // The second part prints for real: model 1 goes through the button, and the name the output
    // service received is compared, not just the one the screen announces.
    tela->rgModelo->SetItemIndex(1);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saida->saidas()[0].relatorio, QString::fromLatin1(kRelRazaoModelo1));
}

// --- the status filter and the figures ---------------------------------------------------------------------------

TEST_P(RelRazaoConciliacaoTest, TheStatusBoxesChooseTheSidesOfTheLedger)
{
    // The movements of Caixa get their status before the screen queries them: the credit of 300 on
    // 05/01 is reconciled, the debit of 500 on 20/01 pending and the credit of 200 on 10/02 not
    // reconciled.
    conciliacaoDoCaixa();
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    umaConta(tela, kCaixa);
    QList<TTiposRazao> recebidos;
    // The replacement query notes the status set it is given and then runs the real one, so the
    // same run checks both the parameter and the rows. recebidos is captured by reference and has
    // to outlive the previews.
    tela->SetConsultaRazao([&](TContasPlanosMGR &mgr, const RazaoParametros &p) {
        recebidos << p.tipoConciliacao;
        return mgr.getRazao(tela, p);
    });
    // The opening balance is not filtered by status: this row heads each of the cases.
    const QString abertura = QStringLiteral("10|0|01/01|||1000.00|D");
    // The balance runs over the rows listed, not over the whole account. Reconciled alone gives
    // 1000 - 300 = 700, pending alone 1000 + 500 = 1500, both 700 + 500 = 1200, and every side
    // 1200 - 200 = 1000. With no box ticked the set is trTodos, not an empty one.
    const struct {
        const char *caso;
        bool conc, nao, pend;
        TTiposRazao tipos;
        QStringList linhas;
    } casos[] = {
        {"reconciled", true, false, false, TTiposRazao{trConciliados},
         {abertura, QStringLiteral("10|1|05/01||300.00|700.00|D")}},
        {"not reconciled", false, true, false, TTiposRazao{trNaoConciliados},
         {abertura, QStringLiteral("10|1|10/02||200.00|800.00|D")}},
        {"pending", false, false, true, TTiposRazao{trPendentes},
         {abertura, QStringLiteral("10|1|20/01|500.00||1500.00|D")}},
        {"reconciled and pending", true, false, true, TTiposRazao{trConciliados, trPendentes},
         {abertura, QStringLiteral("10|1|05/01||300.00|700.00|D"), QStringLiteral("10|1|20/01|500.00||1200.00|D")}},
        {"no box: every side", false, false, false, TTiposRazao{trTodos},
         {abertura, QStringLiteral("10|1|05/01||300.00|700.00|D"), QStringLiteral("10|1|20/01|500.00||1200.00|D"),
          QStringLiteral("10|1|10/02||200.00|1000.00|D")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        marca(tela, c.conc, c.nao, c.pend);
        // Cleared for each case, so that a size of 1 means exactly one query per preview.
        recebidos.clear();
        tela->spPreviaImpressaoClick(nullptr);
        ASSERT_EQ(recebidos.size(), 1);
        EXPECT_EQ(recebidos[0], c.tipos);
        EXPECT_EQ(tela->FTipoConciliacao, c.tipos);
        EXPECT_EQ(linhas(tela), c.linhas);
    }
    // None of the five runs may have raised a message, such as one about having nothing to print.
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(RelRazaoConciliacaoTest, ThePrintedLedgerOfThePendingAndReconciledSides)
{
    conciliacaoDoCaixa();
    ScreenDriver d;
    auto *tela = abreConciliacao(d);
    umaConta(tela, kCaixa);
    // The account total and the separate debit and credit columns are switched on because the
    // lines compared below contain them.
    tela->cktotcta->setChecked(true);
    tela->ckColDebCre->setChecked(true);
    marca(tela, true, false, true);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    const QString texto = pdfTexto(1);
    // Finds the first printed line holding the text and reduces its spacing, so the figures can be
    // compared whatever the column widths.
    const auto linha = [&](const QString &com) {
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (l.contains(com))
                return l.simplified();
        return QString();
    };
    // "1.000,00 D" is ten characters long, which is why the last ten are compared.
    EXPECT_EQ(linha(QStringLiteral("Saldo anterior")).right(10), QStringLiteral("1.000,00 D"));
    EXPECT_TRUE(linha(QStringLiteral("05/01/2024")).endsWith(QStringLiteral("300,00 700,00 D"))) << texto.toStdString();
    EXPECT_TRUE(linha(QStringLiteral("20/01/2024")).endsWith(QStringLiteral("500,00 1.200,00 D"))) << texto.toStdString();
    // Debits 500 and credits 300 on an opening of 1.000,00 D give 1.200,00 D. The 200 of the
    // unreconciled credit is in neither the columns nor the balance.
    EXPECT_TRUE(linha(QStringLiteral("Total da conta")).endsWith(QStringLiteral("500,00 300,00 1.200,00 D")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("10/02/2024"))) << "the side not reconciled is left out";
    // With a single account the grand total repeats the account's figures; here the whole line is
    // compared.
    EXPECT_EQ(linha(QStringLiteral("Total geral")), QStringLiteral("Total geral 500,00 300,00 1.200,00 D"));
    // Produces page images for viewing when the variable names a directory; the result of the test
    // does not depend on it.
    if (const QByteArray dir = qgetenv("ZORV_RELATORIOS_PNG"); !dir.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           m_dir.filePath(QStringLiteral("saida_1.pdf")),
                           QString::fromLocal8Bit(dir) + QStringLiteral("/conciliacao")});
}

// --- opening -----------------------------------------------------------------------------------------------------

TEST_P(RelRazaoConciliacaoTest, OpensByClassNameInTheLedgersGroup)
{
    // The module registers it in the ledger's group, right after the ledger.
    int razao = -1, conciliacao = -1;
    // Walks the table by position because the order matters as well as the presence: the indexes
    // found here are compared after the loop.
    for (std::size_t i = 0; i < moduleUnits().size(); ++i) {
        const QString nome = QString::fromLatin1(moduleUnits().unit(i).unitName);
        if (nome == QLatin1String("uRelRazao"))
            razao = int(i);
        if (nome == QLatin1String("uRelRazaoConciliacao")) {
            conciliacao = int(i);
            EXPECT_STREQ(moduleUnits().unit(i).group, grupo::Razao);
        }
    }
    // Needed besides the next check: with the ledger absent razao stays -1, and a conciliacao of 0
    // would still satisfy razao + 1.
    EXPECT_GE(razao, 0);
    EXPECT_EQ(conciliacao, razao + 1);

    // The launcher creates it by class name, as the host's menu does.
    ScreenDriver d;
    // Opened directly by name, without the fixture's helper, so that nothing but the class
    // registration is relied on.
    auto *tela = d.open<TfrRelRazaoConciliacao>(QStringLiteral("TfrRelRazaoConciliacao"));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Relatório Conciliação"));
    // The test types no company, so the code has to be filled in by the opening itself.
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), kEmpresa);
}

// Instantiates the parameterised tests above for each database backend; without it they would not
// run.
ZORV_ON_EACH_BACKEND(RelRazaoConciliacaoTest);

} // namespace
} // namespace zorv::test
