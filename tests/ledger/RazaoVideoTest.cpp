// The options screen of the on-screen ledger: the array it hands to the
// ledger, the completion of an empty range, the runs that open nothing, the
// rules of its fields and boxes, and its two openers (Ctrl+R on the entry
// screen, Ctrl+click on an account of the trial balance).

#include "tests/ledger/LedgerFixture.h"

#include "entries/uLancamento.h"
#include "ledger/uRazaoVideo.h"
#include "statements/uRelBalancete.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

namespace zorv::test {

// Stands in for the on-screen ledger: keeps the array and the owner of the
// last opening.
class TfrConsultaRazaoVideoDuplo : public TfrSimples_QZM {
    Q_OBJECT
public:
    // The parent is handed on because SetListaObj records it as the owner of the opening.
    explicit TfrConsultaRazaoVideoDuplo(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    // Runs once for an opening and records it after the base class has taken the list. The record
    // replaces the one before, so a test that opens the ledger twice must look at the first
    // opening before it makes the second.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        recebida() = lista;
        dono() = parent();
        ++aberturas();
    }
    // Static, because the launcher creates the instance and the test never gets a pointer to it.
    // The list refers to controls of the options screen, so its objects may be read only while
    // that screen lives.
    static TListaObj &recebida()
    {
        static TListaObj l;
        return l;
    }
    // A QPointer, so an owner that has been destroyed reads as null and not as a dangling address.
    static QPointer<QObject> &dono()
    {
        static QPointer<QObject> d;
        return d;
    }
    // Counts openings since the last SetUp. Zero is how a test proves that a run stopped before
    // the ledger.
    static int &aberturas()
    {
        static int n = 0;
        return n;
    }
};

namespace {

// The class name under which the options screen looks for the ledger. Registering the class above
// under it is what brings the launcher to the recorder.
constexpr const char *kLedger = "TfrConsultaRazaoVideo";

// Registers the two screens under test and the recorder, sends the archive's messages to the
// dialogs, and adds the register rows the tests count on. The recorder's statics live as long as
// the process, so SetUp has to clear them.
class RazaoVideoTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        auto &reg = ClassRegistry::instance();
        // A unit already registered by something else is not initialised again. m_unidades notes
        // the ones started here, and TearDown finalises only those.
        for (auto [nome, inicia] : {std::pair{"TfrRazaoVideo", &uRazaoVideo_Initialization},
                                    std::pair{"TfrLancamento", &uLancamento_Initialization}})
            if (!reg.isRegistered(QString::fromLatin1(nome))) {
                inicia();
                m_unidades << QString::fromLatin1(nome);
            }
        registraRazao();
        // The values left by an earlier test would otherwise count as openings of this one, and
        // the list would still refer to controls of a closed screen.
        TfrConsultaRazaoVideoDuplo::recebida() = TListaObj();
        TfrConsultaRazaoVideoDuplo::dono() = nullptr;
        TfrConsultaRazaoVideoDuplo::aberturas() = 0;
        // The archive reports through a callback. Sent to DlgWarOk, its text lands among the
        // messages that ScreenDriver collects, where the archived-period test reads it.
        TArquivamentoContabil::SetMostraMensagem([](const QString &texto) { DlgWarOk(texto); });

        Connection &c = conn();
        // A second cost centre no entry is apportioned to.
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 2, '01.002', 'Comercial', 'COM', 1, 2)"));
        // The participants register, participant 100 in two months.
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) VALUES "
                                    "(300, 202401, 'Export Corp', 'EXPORT'), (100, 202401, 'Comercial Alfa Ltda', "
                                    "'ALFA'), (100, 202402, 'Comercial Alfa Ltda', 'ALFA')"));
        // Types 1 and 9 are what the grouping list offers. The test of the OK button reads them
        // back as two items, with 9 in second place.
        Sql::exec(c, QStringLiteral("INSERT INTO TIPOS_LANCAMENTOS_PADRAO (BDCODTIPO, BDDESCRICAO) VALUES "
                                    "(1, 'Lançamento digitado'), (9, 'Importado de planilha')"));
    }
    void TearDown() override
    {
        // The callback is global as well, so it is cleared before the rest is taken down.
        TArquivamentoContabil::SetMostraMensagem(nullptr);
        // One test takes the ledger out of the registry itself, so the name may be gone already.
        // The scope bears the same name as the one it was registered under.
        if (ClassRegistry::instance().isRegistered(QString::fromLatin1(kLedger))) {
            ClassRegistry::Scope scope(QStringLiteral("testes"));
            UnRegisterClass(QString::fromLatin1(kLedger));
        }
        // Finalised in the reverse order of their initialisation, and before the base fixture
        // goes.
        if (m_unidades.contains(QStringLiteral("TfrLancamento")))
            uLancamento_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrRazaoVideo")))
            uRazaoVideo_Finalization();
        LedgerFixture::TearDown();
    }

    static void registraRazao()
    {
        // The scope lasts to the end of this function, so only this registration is made under the
        // name "testes".
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrConsultaRazaoVideoDuplo>(QString::fromLatin1(kLedger));
    }

    // The screen opened from the menu, company 1 left with Tab, January and
    // February of 2024.
    TfrRazaoVideo *abre(ScreenDriver &d, int empresa = kEmpresa)
    {
        auto *tela = d.open<TfrRazaoVideo>(QStringLiteral("TfrRazaoVideo"));
        // fill goes through the edit as a user does, so the rules for leaving the company run and
        // settle which boxes are enabled. The dates are set directly, with no typing.
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        tela->edDATINI->SetData(QDate(2024, 1, 1));
        tela->edDATFIN->SetData(QDate(2024, 2, 29));
        return tela;
    }

    // The screen the last opening of the ledger came from.
    static TfrRazaoVideo *telaDoRazao() { return qobject_cast<TfrRazaoVideo *>(TfrConsultaRazaoVideoDuplo::dono()); }

    static QStringList nomesRecebidos()
    {
        // Keeps one name for each position, in the order received. A null object shows as <nil>
        // and is not skipped, so the names after it do not move up and a failed comparison points
        // at the right place.
        const TListaObj &l = TfrConsultaRazaoVideoDuplo::recebida();
        QStringList nomes;
        for (int i = 0; i < l.Count(); ++i)
            nomes << (l.Obj(i) ? l.Obj(i)->objectName() : QStringLiteral("<nil>"));
        return nomes;
    }

    static QStringList itens(const TRadioGroup_Padrao_QZM *rg) { return rg->Items(); }

    // The units this fixture initialised, by class name.
    QStringList m_unidades;
};

// --- the screen and its run ---------------------------------------------------------------------------------------

TEST_P(RazaoVideoTest, TheScreenOpensWithItsCaptionsAndTheBoxesThatWaitForOtherChoices)
{
    // Opened directly and not through abre, which would already run the company's rules; the
    // checks below are on the state before any field is touched.
    ScreenDriver d;
    auto *tela = d.open<TfrRazaoVideo>(QStringLiteral("TfrRazaoVideo"));
    d.screenshot(QStringLiteral("TfrRazaoVideo"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Razão em vídeo"));
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), kEmpresa) << "the host's company";
    EXPECT_EQ(itens(tela->rgContabilizacao), (QStringList{QStringLiteral("Fiscal"), QStringLiteral("Societária")}));
    EXPECT_EQ(itens(tela->rgOrdemImpressa),
              (QStringList{QStringLiteral("Código da Conta"), QStringLiteral("Nome da Conta")}));
    EXPECT_EQ(itens(tela->rgSinais), (QStringList{QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                                                  QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                                                  QStringLiteral("Valor negativo entre parênteses = (1.000,00)"),
                                                  QStringLiteral("Débito / Crédito = 1.000,00D ou 1.000,00C")}));
    for (const TRadioGroup_Padrao_QZM *rg : {tela->rgContabilizacao, tela->rgOrdemImpressa, tela->rgSinais})
        EXPECT_EQ(rg->ItemIndex(), 0) << rg->objectName().toStdString();
    EXPECT_EQ(tela->edCodTipoLancamento->toolTip(), QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    EXPECT_EQ(tela->spCC->toolTip(), QStringLiteral("Detalhar por centro de custo"));
    EXPECT_EQ(tela->spSelecaoContas->toolTip(), QStringLiteral("Seleciona contas..."));
    EXPECT_TRUE(tela->spSelecaoContas->isCheckable());
    EXPECT_EQ(tela->edDATFIN->getEditInicial(), tela->edDATINI);
    // isVisibleTo asks whether the box would show if the screen did, so the answer does not depend
    // on the window being on display.
    EXPECT_FALSE(tela->gbAgrupaTipoLancamento->isVisibleTo(tela));

    // Each box waits for another choice: CNPJ and CPF grouping for the participant detail, the
    // entries without centre for ckCC, the two real-estate details for a company of that kind, and
    // the owner for the detail by unit.
    for (QCheckBox *c : {tela->ckAgruparPorCNPJ, tela->ckAgruparPorCPF, tela->ckLancamentoSemCC,
                         tela->ckDetalharEmpreendimento, tela->ckDetalharUnidadeImobiliaria, tela->ckMostrarPropUnidade})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // No single account yet: no participant.
    for (QWidget *w : {static_cast<QWidget *>(tela->edPartIni), static_cast<QWidget *>(tela->edPartFin),
                       static_cast<QWidget *>(tela->ckDetalharParticipante)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // ckDCDoisLancamentos is open because ckCC is not ticked yet, and ckCC because this company
    // works with cost centres.
    for (QCheckBox *c : {tela->ckDCDoisLancamentos, tela->ckCC, tela->ckConciliados,
                         tela->ckNaoConciliados, tela->ckPendentes})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

TEST_P(RazaoVideoTest, OkOpensTheLedgerWithTheScreensControlsInTheirOrder)
{
    ScreenDriver d;
    auto *tela = abre(d);
    contas(d, kCaixa, kBanco);
    d.screenshot(QStringLiteral("TfrRazaoVideo_preenchida"));
    d.click(QStringLiteral("spOK"));
    // An assertion and not an expectation, since everything below reads the list and the owner
    // which that opening recorded.
    ASSERT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1) << d.messages().join(QLatin1Char('|')).toStdString();
    // The order is part of the contract, since the array carries no keys and a control is known by
    // its position. There are 25 names: the branches at 0, the screen itself at 5, the entry-type
    // edit at 24. A control inserted midway would shift the ones after it.
    EXPECT_EQ(nomesRecebidos(),
              (QStringList{"SelecionaFiliais", "edDATINI", "edDATFIN", "edCODCTAINI", "edCODCTAFIN", "frRazaoVideo",
                           "rgOrdemImpressa", "ckDetalharParticipante", "edCODEMP", "edPartIni", "edPartFin", "rgSinais",
                           "clAgrupaTipoLancamento", "rgContabilizacao", "scContas", "ckAgruparPorCNPJ", "ckCC",
                           "ckLancamentoSemCC", "SelecionaCentroCustos", "ckDCDoisLancamentos",
                           "ckDetalharEmpreendimento", "ckDetalharUnidadeImobiliaria", "ckMostrarPropUnidade",
                           "ckAgruparPorCPF", "edCodTipoLancamento"}));
    // An equal name could belong to a second screen of the same class; comparing addresses ties
    // the array to this one.
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::recebida().Obj(5), tela);
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::recebida().Obj(0), tela->SelecionaFiliais);
    EXPECT_EQ(telaDoRazao(), tela);
    EXPECT_TRUE(tela->isVisible()) << "the ledger reads this screen's controls";
    EXPECT_TRUE(d.messages().isEmpty()) << "nothing is asked";
    // The cost centres offered are the ones some entry is apportioned to.
    const TListaCC *cc = tela->SelecionaCentroCustos->getCC();
    // SetUp added centre 2 with no entry on it, so a count of 1 shows that unused centres are left
    // out.
    ASSERT_EQ(cc->Count(), 1);
    EXPECT_EQ(cc->Item(0).codigo, 1);
    EXPECT_TRUE(cc->Item(0).marcado);
    ASSERT_EQ(tela->clAgrupaTipoLancamento->count(), 2) << "the entry-type groups, none ticked";
    EXPECT_EQ(tela->clAgrupaTipoLancamento->item(1)->data(Qt::UserRole).toInt(), 9);
    EXPECT_EQ(tela->clAgrupaTipoLancamento->item(1)->checkState(), Qt::Unchecked);
}

TEST_P(RazaoVideoTest, AnEmptyRangeRunsFromTheFirstAssetAccountToTheLastOfTheChart)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // No account has been entered, so the run itself has to complete the range. It writes the
    // result into the edits, where the user can see what was printed.
    d.click(QStringLiteral("spOK"));
    ASSERT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1);
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kAtivo);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kAluguel);
    // The name beside the edit is filled too, so the account was looked up and not just its number
    // written.
    EXPECT_EQ(tela->pnCODCTAFIN->text(), QStringLiteral("Aluguéis"));
}

// The runs that end without the ledger: a chart with no account (silently,
// and no array is built) and an archived period (the archive tells why).
TEST_P(RazaoVideoTest, AChartWithoutAccountsOrAnArchivedPeriodOpensNothing)
{
    // Company 5 uses chart 9, which has no accounts, so there is neither a first nor a last
    // account to complete the range with.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (9, 'Plano vazio')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCODPLAPADRAO, BDCODHIST) "
                                     "VALUES (5, 'Empresa Nova Ltda', 'NOVA', 9, 1)"));
    {
        ScreenDriver d;
        auto *tela = abre(d, 5);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 0);
        // The list is checked as well as the count: the run stops before it gathers the controls,
        // not between gathering and opening.
        EXPECT_TRUE(tela->ListaRazao().IsEmpty());
        EXPECT_TRUE(d.messages().isEmpty());
        EXPECT_TRUE(tela->spOK->isEnabled()) << "the screen can run again";
    }
    // Only February is archived while the screen asks for January and February. Touching the
    // archived days is enough to stop the run, and the message gives the archive's dates, not the
    // ones asked for.
    const int arquivo = TArquivamentoContabil::Arquivar(conn(), kEmpresa, QDate(2024, 2, 1), QDate(2024, 2, 29));
    ASSERT_GT(arquivo, 0);
    ScreenDriver d;
    abre(d);
    contas(d, kCaixa, kCaixa);
    // Drops whatever filling the screen may have said, so the comparison below sees the run's
    // messages alone.
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 0);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A escrituração contábil da empresa 1 está arquivada no "
                                                           "período de 01/02/2024 a 29/02/2024.")});
}

TEST_P(RazaoVideoTest, UntilTheLedgerIsRegisteredTheLauncherSaysItIsMissing)
{
    {
        // SetUp registered the recorder, so it is taken out here first. The block ends the scope
        // before any screen opens.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QString::fromLatin1(kLedger));
    }
    ScreenDriver d;
    abre(d);
    contas(d, kCaixa, kCaixa);
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    // The text comes from the launcher and names the class it could not find, so renaming the
    // ledger changes what the user reads.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A tela TfrConsultaRazaoVideo não está disponível: o módulo que a registra não "
                                         "está carregado.")});
}

// The presentation is the user's: it comes back the next time the screen opens.
TEST_P(RazaoVideoTest, TheSignsOrderAndReconciliationKindsAreKeptForTheUser)
{
    {
        // In a block of its own, so the first screen is closed before the second opens and the
        // values can only come from what was kept. They differ from the defaults: option 3 for the
        // signs, option 1 for the order, and one box ticked.
        ScreenDriver d;
        auto *tela = abre(d);
        tela->rgSinais->SetItemIndex(3);
        tela->rgOrdemImpressa->SetItemIndex(1);
        tela->ckPendentes->click();
        EXPECT_TRUE(d.closeScreen());
    }
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_EQ(tela->rgSinais->ItemIndex(), 3);
    EXPECT_EQ(tela->rgOrdemImpressa->ItemIndex(), 1);
    EXPECT_TRUE(tela->ckPendentes->isChecked());
    // A box left alone comes back unticked, so the kinds are kept one by one and not as a group.
    EXPECT_FALSE(tela->ckConciliados->isChecked());
}

// --- field rules ------------------------------------------------------------------------------------------------------

TEST_P(RazaoVideoTest, OneParticipantAccountOpensTheParticipantRangeAndARangeClosesIt)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The same account at both ends, and one that has participants; the participant range needs
    // both conditions.
    contas(d, kClientes, kClientes);
    EXPECT_TRUE(tela->edPartIni->isEnabled());
    EXPECT_TRUE(tela->edPartFin->isEnabled());
    EXPECT_EQ(d.focused(), tela->edPartIni) << "the range goes on to the participants";

    // The participant range completes itself from the register.
    d.tab();
    // The edit was left blank, and the lower of the two registered participants was filled in.
    // Participant 100 has rows for two months but is still one participant.
    EXPECT_EQ(tela->edPartIni->ValorInteger(), kAlfa) << "the lowest participant";
    EXPECT_EQ(tela->edPartFin->ValorInteger(), kAlfa) << "entering the final one copies the initial one";
    // Emptied first, because the copied value would otherwise stay and leaving the edit would have
    // nothing to complete.
    d.type(QStringLiteral("edPartFin"), QString());
    d.tab();
    EXPECT_EQ(tela->edPartFin->ValorInteger(), kExport) << "the highest participant";
    // A reversed range, Export to Alfa. It is refused on leaving the final edit, which keeps the
    // focus so the user can correct it there.
    d.fill(QStringLiteral("edPartIni"), QString::number(kExport));
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O participante final deve ser posterior ou igual ao participante inicial.")});
    EXPECT_EQ(d.focused(), tela->edPartFin);
    // Equal ends are a valid range: Export to Export raises no message.
    d.fill(QStringLiteral("edPartFin"), QString::number(kExport));
    EXPECT_TRUE(d.takeMessages().isEmpty());

    tela->ckDetalharParticipante->click();
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
    EXPECT_TRUE(tela->ckAgruparPorCPF->isEnabled());
    // Ticked so that there is something for the wider range below to clear.
    tela->ckAgruparPorCNPJ->click();

    // Two accounts: no participant, and the participant detail goes.
    contas(d, kCaixa, kClientes);
    for (QWidget *w : {static_cast<QWidget *>(tela->edPartIni), static_cast<QWidget *>(tela->edPartFin),
                       static_cast<QWidget *>(tela->spPartIni), static_cast<QWidget *>(tela->lbPartFin),
                       static_cast<QWidget *>(tela->ckDetalharParticipante)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The edits go to the ledger in the array whether enabled or not, so disabling them is not
    // enough: a participant left behind would still be handed on.
    EXPECT_TRUE(tela->edPartIni->IsBlank());
    EXPECT_TRUE(tela->edPartFin->IsBlank());
    // The rules chain: the range unticks the participant detail, and that in turn unticks and
    // disables the grouping by CNPJ.
    EXPECT_FALSE(tela->ckDetalharParticipante->isChecked());
    EXPECT_FALSE(tela->ckAgruparPorCNPJ->isChecked());
    EXPECT_FALSE(tela->ckAgruparPorCNPJ->isEnabled());
    // With the participants disabled, the focus passes over them to the entry type.
    EXPECT_EQ(d.focused(), tela->edCodTipoLancamento);
}

// A final account before the initial one is told; left forwards the range's
// rules still run and the focus goes on, left backwards nothing else runs.
TEST_P(RazaoVideoTest, AFinalAccountBeforeTheInitialOneIsTold)
{
    // participantesAtualizados says whether leaving the edit brought the participant edits up to
    // date. After Tab they follow the new range and close; after Shift+Tab they stay open as the
    // earlier range left them.
    const struct {
        bool paraTras;
        bool participantesAtualizados;
    } casos[] = {{false, true}, {true, false}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.paraTras ? "Shift+Tab" : "Tab");
        ScreenDriver d;
        auto *tela = abre(d);
        // A valid single account first, so that the participants start enabled and a change can be
        // told from no change.
        contas(d, kClientes, kClientes);
        ASSERT_TRUE(tela->edPartIni->isEnabled());
        d.takeMessages();
        // type leaves the focus in the edit, so the key pressed next decides in which direction it
        // is left.
        d.type(QStringLiteral("edCODCTAFIN"), QString::number(kCaixa));
        if (caso.paraTras)
            d.shiftTab();
        else
            d.tab();
        EXPECT_EQ(d.takeMessages(),
                  QStringList{QStringLiteral("A conta final deve ser posterior ou igual à conta inicial.")});
        EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa) << "what the user typed stays";
        // Clientes to Caixa is no longer a single account, so the participants close wherever the
        // rules ran.
        EXPECT_EQ(tela->edPartIni->isEnabled(), !caso.participantesAtualizados);
        // Backwards the focus is held on the final account; forwards it goes on to the entry type
        // in spite of the message.
        EXPECT_EQ(d.focused(), caso.paraTras ? static_cast<QWidget *>(tela->edCODCTAFIN)
                                             : static_cast<QWidget *>(tela->edCodTipoLancamento));
    }
}

TEST_P(RazaoVideoTest, TheCompanyDecidesTheCostCentreAndRealEstateOptions)
{
    // Three kinds of company: one with cost centres, one with neither option, one with the
    // real-estate options. They share one screen, so each case also has to undo what the one
    // before it enabled.
    const struct {
        int empresa;
        bool centros, incorporadora;
    } casos[] = {{kEmpresa, true, false}, {kRural, false, false}, {kIncorp, false, true}};
    ScreenDriver d;
    auto *tela = abre(d);
    // Ticked beforehand, so that moving to the company without centres has a tick to clear.
    tela->ckCC->click();
    ASSERT_TRUE(tela->ckCC->isChecked());
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.empresa);
        // Entering the edit closes the two buttons, because what they would offer belongs to a
        // company that may be about to change. Leaving it opens them again according to the new
        // company.
        d.focus(QStringLiteral("edCODEMP"));
        EXPECT_FALSE(tela->spSelecaoContas->isEnabled()) << "while the company is being chosen";
        EXPECT_FALSE(tela->spCC->isEnabled());
        d.fill(QStringLiteral("edCODEMP"), QString::number(caso.empresa));
        EXPECT_TRUE(tela->spSelecaoContas->isEnabled());
        EXPECT_EQ(tela->spCC->isEnabled(), caso.centros);
        EXPECT_EQ(tela->ckCC->isEnabled(), caso.centros);
        // Only a company without centres has to drop the tick; nothing is claimed about it for the
        // others.
        if (!caso.centros) {
            EXPECT_FALSE(tela->ckCC->isChecked());
        }
        EXPECT_EQ(tela->ckDetalharEmpreendimento->isEnabled(), caso.incorporadora);
        EXPECT_EQ(tela->ckDetalharUnidadeImobiliaria->isEnabled(), caso.incorporadora);
        // Stays closed even for the real-estate company, since it waits for the detail by unit and
        // not for the company.
        EXPECT_FALSE(tela->ckMostrarPropUnidade->isEnabled());
    }
    // The developer: the owner is shown only by unit.
    tela->ckDetalharUnidadeImobiliaria->click();
    EXPECT_TRUE(tela->ckMostrarPropUnidade->isEnabled());
    // Ticked, then its condition taken away: the box must lose the tick along with being disabled,
    // or a hidden choice would reach the ledger in the array.
    tela->ckMostrarPropUnidade->click();
    tela->ckDetalharUnidadeImobiliaria->click();
    EXPECT_FALSE(tela->ckMostrarPropUnidade->isEnabled());
    EXPECT_FALSE(tela->ckMostrarPropUnidade->isChecked());
}

TEST_P(RazaoVideoTest, CostCentreDetailTradesTheTwoEntryBoxForTheEntriesWithoutCentre)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Ticked first, so that choosing the cost centre has to clear it and not merely disable it.
    tela->ckDCDoisLancamentos->click();
    tela->ckCC->click();
    EXPECT_TRUE(tela->ckLancamentoSemCC->isEnabled());
    EXPECT_FALSE(tela->ckDCDoisLancamentos->isEnabled());
    EXPECT_FALSE(tela->ckDCDoisLancamentos->isChecked());
    // The same in the other direction: the box is ticked, then closed by unticking ckCC. The
    // two-entry box opens again at that point, with no claim about its old tick.
    tela->ckLancamentoSemCC->click();
    tela->ckCC->click();
    EXPECT_FALSE(tela->ckLancamentoSemCC->isEnabled());
    EXPECT_FALSE(tela->ckLancamentoSemCC->isChecked());
    EXPECT_TRUE(tela->ckDCDoisLancamentos->isEnabled());
}

// The sign presentation is the last option: leaving it forwards, round to
// the company, runs the ledger; going back from it does not.
TEST_P(RazaoVideoTest, LeavingTheSignsForTheCompanyRunsTheLedger)
{
    ScreenDriver d;
    auto *tela = abre(d);
    contas(d, kCaixa, kCaixa);
    // The focus goes to the last of the four sign options, the one from which Tab leaves the
    // group. Events are processed before the key is pressed, so that the focus change has taken
    // effect.
    tela->rgSinais->Button(3)->setFocus(Qt::MouseFocusReason);
    ScreenDriver::processEvents();
    d.shiftTab();
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 0);
    // Shift+Tab moved the focus away, so it is put back. The count of 1 at the end then belongs to
    // the Tab alone.
    tela->rgSinais->Button(3)->setFocus(Qt::MouseFocusReason);
    ScreenDriver::processEvents();
    d.tab();
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1) << d.messages().join(QLatin1Char('|')).toStdString();
}

TEST_P(RazaoVideoTest, EscapeGoesBackToTheCompanyAndThenCloses)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // Closing may destroy the screen, and a plain pointer could not tell. The last check therefore
    // accepts either a null pointer or a screen that is no longer visible.
    QPointer<TfrRazaoVideo> viva(tela);
    // Starts away from the company, because Escape pressed there closes the screen.
    d.focus(QStringLiteral("edCODCTAINI"));
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.focused(), tela->edCODEMP);
    ASSERT_TRUE(viva);
    EXPECT_TRUE(tela->isVisible());
    d.key(Qt::Key_Escape);
    EXPECT_TRUE(!viva || !viva->isVisible());
}

// --- the openers ------------------------------------------------------------------------------------------------------

// Ctrl+R on the entry screen: the ledger of the focused account on the
// entry's day, at once; with no account, the screen is only filled.
TEST_P(RazaoVideoTest, CtrlROnTheEntryScreenShowsTheAccountsLedgerOnTheEntrysDay)
{
    ScreenDriver d;
    auto *lancamento = d.exibe(new TfrLancamento);
    lancamento->edCODEMP->SetValorInteger(kEmpresa);
    // Setting the value in code is not the same as leaving the edit, so the validation is called
    // for explicitly.
    lancamento->edCODEMP->Validar();
    lancamento->dtDATA->SetData(QDate(2024, 2, 10));
    lancamento->edCredito->SetValorInteger(kCaixa);
    // The shortcut takes its account from the edit that has the focus, which is why the focus
    // matters here and not only the value.
    d.focus(QStringLiteral("edCredito"));
    d.key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1) << d.messages().join(QLatin1Char('|')).toStdString();
    // The shortcut returns nothing to the test, so the options screen is reached as the owner of
    // the ledger it opened.
    TfrRazaoVideo *tela = telaDoRazao();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->parent(), lancamento);
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa);
    // Both ends of the period are the entry's day, so the ledger covers February 10 alone.
    EXPECT_EQ(tela->edDATINI->GetData(), QDate(2024, 2, 10));
    EXPECT_EQ(tela->edDATFIN->GetData(), QDate(2024, 2, 10));
    // A screen filled by an opener stays open to changes, so the user can widen the range and run
    // it again.
    for (QWidget *w : {static_cast<QWidget *>(tela->edCODEMP), static_cast<QWidget *>(tela->edCODCTAINI),
                       static_cast<QWidget *>(tela->edCODCTAFIN), static_cast<QWidget *>(tela->edDATINI),
                       static_cast<QWidget *>(tela->edDATFIN)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Qt returns null when no override cursor is set, so this would catch a wait cursor left
    // behind by the opener.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An empty account edit: filled, not run.
    lancamento->edDebito->SetCodigo(QString());
    // The company, the account edit and the date, in that order, sent through the loader by hand.
    // This calls the screen with an empty account without going through the shortcut.
    TListaObj lista;
    lista.AddRef(lancamento->edCODEMP).AddRef(lancamento->edDebito).AddRef(lancamento->dtDATA);
    auto *outra = qobject_cast<TfrRazaoVideo *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRazaoVideo"), lancamento, lista));
    ASSERT_NE(outra, nullptr);
    // Still the single opening from above: the screen was filled but did not run.
    EXPECT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1);
    EXPECT_EQ(outra->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_TRUE(outra->edCODCTAINI->IsBlank());
    EXPECT_EQ(outra->edDATINI->GetData(), QDate(2024, 2, 10));
    EXPECT_TRUE(outra->edCODCTAINI->isEnabled());
}

// Ctrl+click on an account line of the trial balance: that account (and
// participant) with the balance's period, book and detail boxes, at once.
TEST_P(RazaoVideoTest, CtrlClickOnTheTrialBalanceShowsTheLedgerOfThatLine)
{
    ScreenDriver d;
    auto *balancete = d.exibe(new TfrRelBalancete);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    balancete->edDatIni->SetData(QDate(2024, 1, 1));
    balancete->edDatFin->SetData(QDate(2024, 1, 31));
    balancete->rgContabilizacao->SetItemIndex(1);
    balancete->ckDetalharParticipante->setChecked(true);
    // setChecked emits no clicked signal, so the grouping is enabled here by hand and not left to
    // follow from the line before.
    balancete->ckAgruparPorCNPJ->setEnabled(true);
    balancete->ckAgruparPorCNPJ->setChecked(true);

    // The line's key is a text split by bars, with the account in second place and the participant
    // in fourth. Here that is Clientes and Alfa.
    balancete->ClicaConta(QStringLiteral("MMBDCODTPLA"), QStringLiteral("1|%1|1|%2|0|0|False").arg(kClientes).arg(kAlfa),
                          true);
    ASSERT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 1) << d.messages().join(QLatin1Char('|')).toStdString();
    TfrRazaoVideo *tela = telaDoRazao();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->parent(), balancete);
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kClientes);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kClientes);
    EXPECT_EQ(tela->edDATINI->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(tela->edDATFIN->GetData(), QDate(2024, 1, 31));
    // The balance was set to option 1, not the default 0, so the book shown here must have been
    // carried over.
    EXPECT_EQ(tela->rgContabilizacao->ItemIndex(), 1);
    EXPECT_EQ(tela->edPartIni->ValorInteger(), kAlfa);
    EXPECT_EQ(tela->edPartFin->ValorInteger(), kAlfa);
    // Both boxes arrive ticked and enabled. The account has to be in place before them, since a
    // range without participants would clear them.
    EXPECT_TRUE(tela->ckDetalharParticipante->isChecked());
    EXPECT_TRUE(tela->ckDetalharParticipante->isEnabled());
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isChecked());
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(tela->edCODEMP), static_cast<QWidget *>(tela->edCODCTAINI),
                       static_cast<QWidget *>(tela->edDATFIN), static_cast<QWidget *>(tela->rgContabilizacao)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // An account without participants: participant "0", and the balance's
    // participant detail does not carry over.
    balancete->ClicaConta(QStringLiteral("MMBDCODTPLA"), QStringLiteral("1|%1|1|0|0|0|False").arg(kCaixa), true);
    ASSERT_EQ(TfrConsultaRazaoVideoDuplo::aberturas(), 2);
    // Read again, because the pointer held so far is the screen of the first opening.
    tela = telaDoRazao();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kCaixa);
    // Participant 0 in the key means none: the edit is left blank and does not show a 0 that would
    // read as a code.
    EXPECT_TRUE(tela->edPartIni->IsBlank());
    EXPECT_FALSE(tela->edPartIni->isEnabled());
    EXPECT_FALSE(tela->edPartFin->isEnabled());
    // The balance still has its own box ticked; the account without participants overrules it.
    EXPECT_FALSE(tela->ckDetalharParticipante->isChecked());
    for (QCheckBox *c : {tela->ckConciliados, tela->ckNaoConciliados, tela->ckPendentes})
        EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Placed after the last test and inside the anonymous namespace, where the fixture's name is
// visible.
ZORV_ON_EACH_BACKEND(RazaoVideoTest);

} // namespace
} // namespace zorv::test

#include "RazaoVideoTest.moc"
