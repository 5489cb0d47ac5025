/*
 * Builds the shared part of report screens that cover a company, a period and an account range,
 * and keeps that range consistent with the company's chart. Leaving the company edit checks or
 * clears the accounts; its search reloads the level list and the secondary-chart menu, and every
 * menu pick passes through OnClickPlanoSecundario. Both account handlers branch on the kind of
 * code the initial edit holds. The chart code, the level-list key and the secondary-chart type are
 * cached between events. FormCreate must run before the handlers that query the chart managers it
 * creates.
 */
#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "ledger/RelatorioContasConsultas.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Dialect.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelectContas.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace zorv {

namespace {

QLabel *painelNome(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setMinimumWidth(220);
    return l;
}

QToolButton *botaoConsulta(QWidget *parent, const char *name, QStyle *style)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Consultar contas (F3)"));
    // Without focus of its own, the button leaves the cursor in the account edit when clicked, so
    // the click does not by itself run that edit's exit handler.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The order of the builders matters: both panels add themselves to the layout of pnColuna1, and
// montaBotoesContas hands the account edits made by montaPainelContas to SelectContas. The exit
// signals are connected last, once the edits and the selection button exist, and they call virtual
// handlers so that a subclass's version runs.
TfrRelatorio_Contas_Zorvanta::TfrRelatorio_Contas_Zorvanta(QWidget *parent) : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
{
    edDatIni->SetUltimoDiaAno(true);
    edDatFin->SetUltimoDiaAno(true);
    edDatFin->SetEditDataFinal(true);
    edDatFin->setEditInicial(edDatIni);

    pnColuna1 = new QFrame(pnRelatorio_Padrao);
    pnColuna1->setObjectName(QStringLiteral("pnColuna1"));
    auto *col = new QVBoxLayout(pnColuna1);
    col->setContentsMargins(0, 0, 0, 0);

    montaPainelContas();
    montaPainelNivelConta();
    LayoutRelatorio()->addWidget(pnColuna1);

    montaBotoesContas();

    connect(edCODCTAINI, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODCTAINIExit(); });
    // The flag is raised only around this one call. A direct call of edCODCTAFINExit, such as the
    // one in getAutoContas, finds it false and therefore does report a wrong order.
    connect(edCODCTAFIN, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind kind) {
        m_semAvisoOrdem = isBackwardExit(kind) || kind == TExitKind::Mouse || kind == TExitKind::Escape;
        edCODCTAFINExit();
        m_semAvisoOrdem = false;
    });
    connect(spSelecaoContas, &QToolButton::clicked, this, [this] { spSelecaoContasClick(); });
}

// The first and last account of the range, each with its search button and name.
void TfrRelatorio_Contas_Zorvanta::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Conta "), pnColuna1);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *g = new QGridLayout(gbContas);
    // Control pointers come in by reference because the lambda fills the class members themselves.
    // It runs once per row, and the edits' tags 1 and 2 tell the initial account from the final
    // one.
    auto linhaConta = [&](int row, QLabel *&lb, const char *lbName, TEdit_Codigo_Search_ZorvantA *&ed,
                          const char *edName, QToolButton *&sp, const char *spName, QLabel *&pn, const char *pnName,
                          int tag) {
        lb = new QLabel(QStringLiteral("Inicial:"), gbContas);
        lb->setObjectName(QString::fromLatin1(lbName));
        ed = new TEdit_Codigo_Search_ZorvantA(gbContas);
        ed->setObjectName(QString::fromLatin1(edName));
        ed->setProperty("Tag", tag);
        ed->SetTypeCodeZorvantA(tcContasPlanoContas);
        ed->SetDigitos(6);
        // Ties the account edit to the company edit, which has to exist already; the base
        // constructor has run by this point.
        ed->SetEditMaster(edCODEMP);
        // Left empty, the edit takes the chart's first or last account.
        ed->SetAceitaRetornoNulo(true);
        ed->setFixedWidth(80);
        lb->setBuddy(ed);
        sp = botaoConsulta(gbContas, spName, style());
        ed->SetBotaoSearch(sp);
        pn = painelNome(gbContas, pnName);
        ed->SetPainelDescricao(pn);
        g->addWidget(lb, row, 0);
        g->addWidget(ed, row, 1);
        g->addWidget(sp, row, 2);
        g->addWidget(pn, row, 3);
    };
    linhaConta(0, lbCTAINI, "lbCTAINI", edCODCTAINI, "edCODCTAINI", spConsulta_ContaInicial, "spConsulta_ContaInicial",
               pnNOMCTAINI, "pnNOMCTAINI", 1);
    linhaConta(1, lbCTAFIN, "lbCTAFIN", edCODCTAFIN, "edCODCTAFIN", spConsulta_ContaFinal, "spConsulta_ContaFinal",
               pnNOMCTAFIN, "pnNOMCTAFIN", 2);
    // The lambda labels both rows "Inicial:", so the second one is renamed after it is built.
    lbCTAFIN->setText(QStringLiteral("Final:"));
    g->setColumnStretch(3, 1);
    static_cast<QVBoxLayout *>(pnColuna1->layout())->addWidget(gbContas);
}

// The account levels to print and the level printed in bold.
void TfrRelatorio_Contas_Zorvanta::montaPainelNivelConta()
{
    gbNivelConta = new QGroupBox(QStringLiteral(" Niveis de contas "), pnColuna1);
    gbNivelConta->setObjectName(QStringLiteral("gbNivelConta"));
    // The group, the filter label and the list are each disabled separately. In Qt a child
    // disabled explicitly stays disabled when its parent is enabled, so a subclass that wants the
    // filter has to enable the list as well as the group. The bold combo has no such setting and
    // follows the group alone.
    gbNivelConta->setEnabled(false);
    auto *gn = new QGridLayout(gbNivelConta);
    lbNiveis = new QLabel(QStringLiteral("Filtrar:"), gbNivelConta);
    lbNiveis->setObjectName(QStringLiteral("lbNiveis"));
    lbNiveis->setEnabled(false);
    clNivelConta = new QListWidget(gbNivelConta);
    clNivelConta->setObjectName(QStringLiteral("clNivelConta"));
    clNivelConta->setFlow(QListView::LeftToRight);
    clNivelConta->setWrapping(true);
    clNivelConta->setMaximumHeight(60);
    clNivelConta->setEnabled(false);
    lbNegritarNivel = new QLabel(QStringLiteral("Negrito até:"), gbNivelConta);
    lbNegritarNivel->setObjectName(QStringLiteral("lbNegritarNivel"));
    cbNegritarNivel = new QComboBox(gbNivelConta);
    cbNegritarNivel->setObjectName(QStringLiteral("cbNegritarNivel"));
    lbNegritarNivel->setBuddy(cbNegritarNivel);
    gn->addWidget(lbNiveis, 0, 0);
    gn->addWidget(clNivelConta, 0, 1);
    gn->addWidget(lbNegritarNivel, 1, 0);
    gn->addWidget(cbNegritarNivel, 1, 1);
    static_cast<QVBoxLayout *>(pnColuna1->layout())->addWidget(gbNivelConta);
}

// The account selection and the secondary chart buttons, and the selection over the range edits.
void TfrRelatorio_Contas_Zorvanta::montaBotoesContas()
{
    spSelecaoContas = AddBotao(QStringLiteral("spSelecaoContas"), QStringLiteral("Seleciona contas..."),
                               QStringLiteral("Seleciona contas..."));
    // Checkable, so the button can show a pressed state; it is handed to SelectContas below and
    // must be created before it.
    spSelecaoContas->setCheckable(true);
    spSelecaoContas->hide();
    spPlanoSecundario = AddBotao(QStringLiteral("spPlanoSecundario"), QStringLiteral("Plano secundário"),
                                 QStringLiteral("Plano de contas secundário"));
    pmPlanoSecundario = new QMenu(this);
    pmPlanoSecundario->setObjectName(QStringLiteral("pmPlanoSecundario"));
    agPlanoSecundario = new QActionGroup(this);
    // Exclusive, so at most one chart is checked at a time; getCodigoPlanoSecundario relies on
    // this when it reads the single checked action.
    agPlanoSecundario->setExclusive(true);
    spPlanoSecundario->setMenu(pmPlanoSecundario);
    spPlanoSecundario->setPopupMode(QToolButton::InstantPopup);
    spPlanoSecundario->hide();

    SelectContas = new TSelectContas(this);
    SelectContas->setObjectName(QStringLiteral("SelectContas"));
    SelectContas->SetEditContaInicial(edCODCTAINI);
    SelectContas->SetEditContaFinal(edCODCTAFIN);
    SelectContas->SetEditEmpresa(edCODEMP);
    SelectContas->SetButtonSelecionaContas(spSelecaoContas);
    SelectContas->SetTipoFiltro(tfNenhum);
}

TfrRelatorio_Contas_Zorvanta::~TfrRelatorio_Contas_Zorvanta() = default;

// Inherited creation runs first; the managers, the report functions and the settings hooks are
// added on top of it.
void TfrRelatorio_Contas_Zorvanta::FormCreate()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate();
    pnColuna1->setFrameShape(QFrame::NoFrame);
    // A manager holds the record of its last successful lookup, which callers then read with
    // GetCODTPLA or GetCTALON. The range handlers and the settings hooks do their lookups on
    // FContasPlanosDAOAux, which leaves the record held by FContasPlanosDAO alone.
    auto criaMgr = [this](const char *nome) {
        auto *m = new TContasPlanosMGR(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbTPla"),
                                       QStringLiteral("PLANOS_TPLA"), dtFireBird, tpTable, QString());
        m->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    FContasPlanosDAO = criaMgr("FContasPlanosDAO");
    FContasPlanosDAOAux = criaMgr("FContasPlanosDAOAux");
    FContasPlanosDAO_CC = TContasPlanosMGR::CreateMgr(this, false);
    FContasPlanosDAO_CC->setObjectName(QStringLiteral("FContasPlanosDAO_CC"));

    // These declarations are only the visible half of the functions: the calls are answered in
    // UserFunction, by name. A function renamed or added here needs the matching change there.
    addFunction(QStringLiteral("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean"),
                QStringLiteral("Zorvanta"),
                QStringLiteral("Informa se o nivel passado por parâmetro está selecionado para negritar."));
    addFunction(QStringLiteral("function getPlanoSecundario(): Integer"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna o código do plano secundário selecionado."));
    addFunction(QStringLiteral("function getTipoPlanoSecundario(): Integer"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna o tipo do plano secundário selecionado."));
    // No key built by getNiveisContas can equal "-1", since they all begin with "Plano", so the
    // first call is certain to load the list.
    FCacheNivelContas = QStringLiteral("-1");
    FTipoPlanoSecundario = 0;

    // Lets the screen replace the text about to be saved: a range covering the whole chart is
    // stored as empty for a report sequence.
    ScreenUserConfig->OnBeforeSaveComponent = [this](TScreenUserConfig &, QObject *component, QString &value, bool &) {
        value = ScreenUserConfigBeforeSaveComponent(component, value);
    };
    ScreenUserConfig->SetOnAfterAllConfigScreen(edDatIni, [this](QObject *) { edDatIniAfterAllConfigScreen(); });
    ScreenUserConfig->SetOnAfterAllConfigScreen(edDatFin, [this](QObject *) { edDatFinAfterAllConfigScreen(); });
    ScreenUserConfig->SetOnAfterAllConfigScreen(edCODCTAINI, [this](QObject *) { edCODCTAINIAfterAllConfigScreen(); });
    ScreenUserConfig->SetOnAfterAllConfigScreen(edCODCTAFIN, [this](QObject *) { edCODCTAFINAfterAllConfigScreen(); });
}

void TfrRelatorio_Contas_Zorvanta::FormClose()
{
    // Set before the controls are saved, so they go to the user's own settings. It also takes
    // ScreenUserConfigBeforeSaveComponent out of its sequence case, and the account codes are then
    // saved as they stand.
    ScreenUserConfig->setScreenConfig(tscUser);
    // The root keeps the controls non-virtually: the selection goes with them here.
    TfrRelatorio_Padrao_QZM::FormClose();
    SelectContas->SaveItems();
    if (FContasPlanosDAO_CC)
        delete FContasPlanosDAO_CC.data();
}

void TfrRelatorio_Contas_Zorvanta::FormShow()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormShow();
    // The flag limits this to the first show; showing the screen again keeps the selection the
    // person has made since.
    if (!m_selecaoCarregada) {
        // What CarregaBotoes adds, as the root loads the controls on the first show.
        m_selecaoCarregada = true;
        SelectContas->Execute(false);
        OnClickPlanoSecundario(this);
    }
}

void TfrRelatorio_Contas_Zorvanta::FormDestroy()
{
    delete FContasPlanosDAO;
    FContasPlanosDAO = nullptr;
    delete FContasPlanosDAOAux;
    FContasPlanosDAOAux = nullptr;
    // FContasPlanosDAO_CC is a QPointer and turns null when its object dies, so the test skips a
    // manager that FormClose has already deleted. The two plain pointers above do not clear
    // themselves and are set to null by hand.
    if (FContasPlanosDAO_CC)
        delete FContasPlanosDAO_CC.data();
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormDestroy();
}

// --- company ---------------------------------------------------------------------------------------------

int TfrRelatorio_Contas_Zorvanta::PlanoEmpresa()
{
    // An edit without a chart yields zero or less, and the chart remembered at the last company
    // exit is used instead. That can also be 0, before any company has been left.
    const int plano = edCODEMP->GetCodigoPlanoContas();
    return plano > 0 ? plano : FCodPlaPadrao;
}

// FCodPlaPadrao still holds the previous company's chart here and is replaced only on the last
// line, because both branches depend on the old value. A blank company gives chart 0, so the next
// company entered is treated as the first one again.
void TfrRelatorio_Contas_Zorvanta::edCODEMPExit()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPExit();
    const int empresa = edCODEMP->ValorInteger();
    const int plano =
        empresa > 0 ? TEmpresasMGR::GetRetornaCampoEmpresaRef(this, empresa, QStringLiteral("BDCODPLAPADRAO")).toInt() : 0;
    // With no previous chart, accounts already typed are kept when they exist in the new company's
    // chart; only the ones missing from it are cleared.
    if (FCodPlaPadrao < 1) {
        for (TEdit_Codigo_Search_QZM *ed : {static_cast<TEdit_Codigo_Search_QZM *>(edCODCTAINI),
                                            static_cast<TEdit_Codigo_Search_QZM *>(edCODCTAFIN)})
            if (!ed->IsBlank() && !TContasPlanosMGR::GetExisteConta(this, plano, ed->ValorInteger()))
                ed->SetCodigo(QString());
    } else {
        SelectContas->ClearAll();
        bool achou = false;
        ScreenUserConfig->Load(edCODEMP->objectName(), achou, false);
        // Account codes belong to one chart. Going from a company on chart 5 to another on chart 5
        // keeps the range; going from chart 5 to chart 8 clears both edits, provided the load
        // reported settings for the company edit.
        if (achou && plano != FCodPlaPadrao) {
            edCODCTAINI->SetCodigo(QString());
            edCODCTAFIN->SetCodigo(QString());
        }
    }
    SelectContas->SetControles();
    FCodPlaPadrao = plano;
}

void TfrRelatorio_Contas_Zorvanta::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    // Called directly even though getPlanoSecundario ends by loading the levels too: that method
    // returns at once while its button is hidden, and the levels would then stay those of the
    // previous company. When both run, the cached key avoids a second load for the same chart.
    getNiveisContas();
    getPlanoSecundario();
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPAfterSearch(sender, campos);
    SelectContas->setConfigPadrao(spConfigPadraoRel->isChecked());
}

void TfrRelatorio_Contas_Zorvanta::spConfigPadraoRelClick()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::spConfigPadraoRelClick();
    SelectContas->setConfigPadrao(spConfigPadraoRel->isChecked());
}

void TfrRelatorio_Contas_Zorvanta::spSelecaoContasClick() { SelectContas->Execute(true); }

// Both conditions are needed: the button pressed without a default configuration locks nothing.
// The four hooks registered in FormCreate all end here, so the lock is applied again after each
// edit receives its settings.
void TfrRelatorio_Contas_Zorvanta::travaComponentesConfigPadrao()
{
    if (getPossuiConfigPadrao() && spConfigPadraoRel->isChecked())
        ScreenUserConfig->controlComponentsScreen(false);
}

void TfrRelatorio_Contas_Zorvanta::edDatIniAfterAllConfigScreen() { travaComponentesConfigPadrao(); }
void TfrRelatorio_Contas_Zorvanta::edDatFinAfterAllConfigScreen() { travaComponentesConfigPadrao(); }
void TfrRelatorio_Contas_Zorvanta::edCODCTAINIAfterAllConfigScreen() { travaComponentesConfigPadrao(); }
void TfrRelatorio_Contas_Zorvanta::edCODCTAFINAfterAllConfigScreen() { travaComponentesConfigPadrao(); }

// --- accounts --------------------------------------------------------------------------------------------

bool TfrRelatorio_Contas_Zorvanta::EditsPlanoSecundario() const
{
    // Only the initial edit's kind is examined and the answer is applied to both, so a subclass
    // that switches the kind has to switch the two edits together.
    const TTipoCodigo t = edCODCTAINI->TipoCodigo();
    return t == tcContasPlanoSecundario || t == tcContasPlanoSecundarioAnalitica;
}

bool TfrRelatorio_Contas_Zorvanta::EditsFormula() const
{
    const TTipoCodigo t = edCODCTAINI->TipoCodigo();
    return t == tcFormulaPlanoFormula || t == tcFormulaPlanoFormulaTitulo;
}

void TfrRelatorio_Contas_Zorvanta::PreencheConta(TEdit_Codigo_Search_QZM *edit, int codigo)
{
    // A code of 0 or less empties the edit instead of showing a zero. The lookup runs in both
    // cases, so the edit is validated with its new content.
    edit->SetCodigo(codigo > 0 ? QString::number(codigo) : QString());
    edit->Validar();
}

// Formula kinds are left alone. A blank edit takes the first account of the chart in use,
// secondary or main. A filled one is looked up, and when its type is 1 it becomes the final
// account too, replacing whatever was there. If no first account is found, the edit stays blank.
void TfrRelatorio_Contas_Zorvanta::edCODCTAINIExit()
{
    if (EditsFormula())
        return;
    if (EditsPlanoSecundario()) {
        const int sec = getCodigoPlanoSecundario();
        if (edCODCTAINI->IsBlank()) {
            const int primeira = contaExtremaSecundario(ConexaoDoDono(this), sec, false);
            if (primeira > 0)
                PreencheConta(edCODCTAINI, primeira);
        } else if (campoContaSecundario(ConexaoDoDono(this), sec, edCODCTAINI->ValorInteger(), CampoContaSecundario::Tipo).toInt() == 1) {
            PreencheConta(edCODCTAFIN, edCODCTAINI->ValorInteger());
        }
        return;
    }
    const int plano = PlanoEmpresa();
    if (edCODCTAINI->IsBlank()) {
        if (FContasPlanosDAOAux && FContasPlanosDAOAux->getContaGrupo(plano, 0))
            PreencheConta(edCODCTAINI, FContasPlanosDAOAux->GetCODTPLA());
    } else if (TContasPlanosMGR::getTipoConta(this, plano, edCODCTAINI->ValorInteger()) == 1) {
        PreencheConta(edCODCTAFIN, edCODCTAINI->ValorInteger());
    }
}

// Completes a blank final account, then compares the two accounts by classification and not by
// code. Initial code 500 classified "1.1" with final code 20 classified "2.1" is in order,
// although 500 is greater than 20. When the chart has no last account to offer, the method leaves
// before comparing.
void TfrRelatorio_Contas_Zorvanta::edCODCTAFINExit()
{
    if (EditsFormula())
        return;
    QString clIni, clFin;
    if (EditsPlanoSecundario()) {
        const int sec = getCodigoPlanoSecundario();
        if (edCODCTAFIN->IsBlank()) {
            const int ultima = contaExtremaSecundario(ConexaoDoDono(this), sec, true);
            if (ultima <= 0)
                return;
            PreencheConta(edCODCTAFIN, ultima);
        }
        clIni = campoContaSecundario(ConexaoDoDono(this), sec, edCODCTAINI->ValorInteger(), CampoContaSecundario::Classificacao).toString();
        clFin = campoContaSecundario(ConexaoDoDono(this), sec, edCODCTAFIN->ValorInteger(), CampoContaSecundario::Classificacao).toString();
    } else {
        const int plano = PlanoEmpresa();
        if (edCODCTAFIN->IsBlank()) {
            if (!FContasPlanosDAOAux || !FContasPlanosDAOAux->getLast(plano))
                return;
            PreencheConta(edCODCTAFIN, FContasPlanosDAOAux->GetCODTPLA());
        }
        // Both lookups share one manager, so each classification has to be copied out before the
        // next search replaces the record. An account not found leaves its text empty, and an
        // empty initial text sorts before everything and raises no message.
        if (FContasPlanosDAOAux->getConta(plano, edCODCTAINI->ValorInteger()))
            clIni = FContasPlanosDAOAux->GetCTALON();
        if (FContasPlanosDAOAux->getConta(plano, edCODCTAFIN->ValorInteger()))
            clFin = FContasPlanosDAOAux->GetCTALON();
    }
    // Ordinal comparison, character by character, as the chart orders itself.
    if (!m_semAvisoOrdem && clIni.compare(clFin, Qt::CaseSensitive) > 0) {
        MessageDlgQZM(QStringLiteral("A conta final deve ser posterior ou igual à conta inicial."), mtInformation, mbOK);
        // Focus goes back only to an edit that can take it; a subclass may have hidden or disabled
        // the final account.
        if (edCODCTAFIN->isEnabled() && edCODCTAFIN->isVisible())
            edCODCTAFIN->setFocus();
    }
}

// The initial account goes first because its handler may fill the final one: with an account of
// type 1 and a blank final edit, the copy is made before the second test looks at the text. A
// blank edit does not run its own handler here, so one still blank afterwards counts as 0 and ends
// in the warning.
bool TfrRelatorio_Contas_Zorvanta::getAutoContas()
{
    if (!edCODCTAINI->text().trimmed().isEmpty())
        edCODCTAINIExit();
    if (!edCODCTAFIN->text().trimmed().isEmpty())
        edCODCTAFINExit();
    if (edCODCTAINI->ValorInteger() == 0 || edCODCTAFIN->ValorInteger() == 0) {
        DlgWarOk(QStringLiteral("Informe as contas contábeis!"));
        return false;
    }
    return true;
}

// --- levels ----------------------------------------------------------------------------------------------

void TfrRelatorio_Contas_Zorvanta::getNiveisContas()
{
    const int sec = getCodigoPlanoSecundario();
    const int plano = edCODEMP->GetCodigoPlanoContas();
    // The key names the kind of chart as well as its code, so secondary chart 3
    // ("PlanoSecundario3") and main chart 3 ("Plano3") are never taken for the same list. While
    // the key is unchanged the list is not rebuilt, which preserves the levels the person
    // unchecked.
    const QString chave = sec > 0 ? QStringLiteral("PlanoSecundario") + QString::number(sec)
                                  : QStringLiteral("Plano") + QString::number(plano);
    if (chave == FCacheNivelContas)
        return;
    clNivelConta->clear();
    const int nivel = nivelMaximoPlano(ConexaoDoDono(this), plano, sec);
    QStringList itens{QStringLiteral("Analíticas")};
    // A maximum of 3 gives "Analíticas", "Nível 2", "Nível 3" and "Nível 4". There is no "Nível
    // 1": the first position belongs to the analytic accounts, so from the second on the position
    // equals the level number.
    for (int k = 2; k <= nivel + 1; ++k)
        itens << QStringLiteral("Nível %1").arg(k);
    for (const QString &t : itens) {
        auto *it = new QListWidgetItem(t, clNivelConta);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    cbNegritarNivel->clear();
    cbNegritarNivel->addItems(itens);
    // No item chosen means nothing is printed in bold; addItems may have selected the first one,
    // so the choice is removed explicitly.
    cbNegritarNivel->setCurrentIndex(-1);
    FCacheNivelContas = chave;
}

QString TfrRelatorio_Contas_Zorvanta::getNiveisSelecionado(TPlanoNivelSelecao plano) const
{
    if (plano == tnsPlanoContas && getCodigoPlanoSecundario() > 0)
        return QStringLiteral("9999");
    QStringList pos;
    // Positions count from 1. With "Analíticas", "Nível 2" and "Nível 4" checked out of four items
    // the result is "1,2,4"; with nothing checked it is the empty text, which the caller has to
    // handle.
    for (int i = 0; i < clNivelConta->count(); ++i)
        if (clNivelConta->item(i)->checkState() == Qt::Checked)
            pos << QString::number(i + 1);
    return pos.join(QLatin1Char(','));
}

bool TfrRelatorio_Contas_Zorvanta::getNegritarNivel(const QString &ctaLon, int tipCta) const
{
    const int i = cbNegritarNivel->currentIndex();
    if (i < 0)
        return false;
    // Index 0 is "Analíticas" and goes by account type alone, whatever the depth of the
    // classification.
    if (i == 0)
        return tipCta == 1 || tipCta == 2;
    return ctaLon.count(QLatin1Char('.')) <= i && tipCta >= 0 && tipCta <= 2;
}

// --- secondary charts ------------------------------------------------------------------------------------

int TfrRelatorio_Contas_Zorvanta::getCodigoPlanoSecundario() const
{
    QAction *a = agPlanoSecundario->checkedAction();
    return a ? a->property("Tag").toInt() : 0;
}

QString TfrRelatorio_Contas_Zorvanta::OnReferenciaPlanoSecundario() const
{
    const int sec = getCodigoPlanoSecundario();
    // Secondary chart 7 gives " BDCODPLAPADRAO_SEC = 7", with a leading space; without a secondary
    // chart the text is empty and adds no condition.
    return sec > 0 ? QStringLiteral(" BDCODPLAPADRAO_SEC = ") + QString::number(sec) : QString();
}

QAction *TfrRelatorio_Contas_Zorvanta::AdicionaItemPlanoSecundario(int codigo, const QString &caption)
{
    // A real chart shows its code, as in "7 - " followed by the name; code 0 shows only the
    // caption. The Tag property is what getCodigoPlanoSecundario later reads back, so it must hold
    // the code and not the menu position.
    auto *a = new QAction(codigo > 0 ? QString::number(codigo) + QStringLiteral(" - ") + caption : caption, this);
    a->setObjectName(QStringLiteral("miPlanoSecundario") + QString::number(pmPlanoSecundario->actions().size()));
    a->setProperty("Tag", codigo);
    a->setCheckable(true);
    agPlanoSecundario->addAction(a);
    pmPlanoSecundario->addAction(a);
    // The current override runs, so a subclass's switch follows every pick.
    connect(a, &QAction::triggered, this, [this, a] { OnClickPlanoSecundario(a); });
    return a;
}

void TfrRelatorio_Contas_Zorvanta::getPlanoSecundario()
{
    // isVisibleTo asks whether the button would show once the screen does, so the menu is also
    // built before the first show, provided a subclass has made the button visible.
    if (!spPlanoSecundario->isVisibleTo(this))
        return;
    // actions() returns a copy of the list, so removing items does not disturb the loop.
    // deleteLater puts the destruction off until control returns to the event loop, in case an
    // action is still delivering its signal.
    for (QAction *a : pmPlanoSecundario->actions()) {
        agPlanoSecundario->removeAction(a);
        pmPlanoSecundario->removeAction(a);
        a->deleteLater();
    }
    AdicionaItemPlanoSecundario(0, QStringLiteral("Nenhum"));
    for (const PlanoSecundarioPreparado &p : planosSecundariosPreparados(ConexaoDoDono(this), edCODEMP->ValorInteger(), PlanoEmpresa()))
        AdicionaItemPlanoSecundario(p.codigo, p.nome);
    // The new items all start unchecked, so the selected code is 0 after a rebuild. This call
    // brings the level list and the cached type back in line with that, even if a secondary chart
    // was selected before.
    OnClickPlanoSecundario(this);
}

void TfrRelatorio_Contas_Zorvanta::OnClickPlanoSecundario(QObject *sender)
{
    Q_UNUSED(sender);
    getNiveisContas();
    const int sec = getCodigoPlanoSecundario();
    // Kept in a field so that the report function getTipoPlanoSecundario can answer for each
    // printed line without another query.
    FTipoPlanoSecundario = tipoPlanoSecundario(ConexaoDoDono(this), sec);
}

// --- functions and overrides -----------------------------------------------------------------------------

QVariant TfrRelatorio_Contas_Zorvanta::UserFunction(const QString &methodName, const QVariantList &params)
{
    // Names are compared in upper case, so the report may write them in any case. Missing
    // parameters do not fail: value() returns an empty QVariant, read as empty text or 0. Names
    // not handled here go on to the base class.
    const QString nome = methodName.toUpper();
    if (nome == QLatin1String("GETNEGRITARNIVEL"))
        return getNegritarNivel(params.value(0).toString(), params.value(1).toInt());
    if (nome == QLatin1String("GETPLANOSECUNDARIO"))
        return qlonglong(getCodigoPlanoSecundario());
    if (nome == QLatin1String("GETTIPOPLANOSECUNDARIO"))
        return qlonglong(FTipoPlanoSecundario);
    return TfrRelatorio_Padrao_Empresa_Zorvanta::UserFunction(methodName, params);
}

TDadosAberturaTela TfrRelatorio_Contas_Zorvanta::getDadosSelecionarSequencia()
{
    TDadosAberturaTela d = TfrRelatorio_Padrao_Empresa_Zorvanta::getDadosSelecionarSequencia();
    // Added only when the inherited options lack it, so this class does not list it twice.
    if (!d.Contem(oaCarregarDepoisDaEmpresa))
        d.OpcoesDeAbertura << oaCarregarDepoisDaEmpresa;
    return d;
}

QString TfrRelatorio_Contas_Zorvanta::getDescricaoExportEmail(const QString &referencia)
{
    Q_UNUSED(referencia);
    return QStringLiteral("Prezado(a) ") + pnNOMEMP->text() + QStringLiteral(".\r\n") +
           QStringLiteral("Segue anexo o relatório ") + windowTitle() + QStringLiteral(" de ") +
           edDatIni->GetData().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ") +
           edDatFin->GetData().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".\r\n");
}

void TfrRelatorio_Contas_Zorvanta::SetDadosEmpresaQZMReport(const TDadosRelatorioQZMReport &prDados)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::SetDadosEmpresaQZMReport(prDados);
    edDatIni->SetData(prDados.DataInicial);
    edDatFin->SetData(prDados.DataFinal);
}

int TfrRelatorio_Contas_Zorvanta::GetRefRelatorio() { return edDatFin->GetData_AnoMesBD(); }

void TfrRelatorio_Contas_Zorvanta::ResetFirstLoad()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::ResetFirstLoad();
    SelectContas->setFirstLoad(true);
}

void TfrRelatorio_Contas_Zorvanta::CarregaBotoes()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::CarregaBotoes();
    SelectContas->Execute(false);
    OnClickPlanoSecundario(this);
}

void TfrRelatorio_Contas_Zorvanta::replicarBotoes(const QString &empresas)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::replicarBotoes(empresas);
    // A list such as "3, 5,,8" is replicated to companies 3, 5 and 8: empty parts are skipped and
    // blanks around a number are trimmed.
    for (const QString &e : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        SelectContas->replicaChecked(e.trimmed().toInt());
}

void TfrRelatorio_Contas_Zorvanta::salvaBotoes()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::salvaBotoes();
    SelectContas->SaveItems();
}

// Applies only to the two account edits in a report sequence. If the chart runs from account 1 to
// 950 and the edits hold exactly 1 and 950, each is saved as empty; with 1 and 400 both codes are
// saved, because the pair is tested together for either edit. Other components and kinds of
// settings keep their text.
QString TfrRelatorio_Contas_Zorvanta::ScreenUserConfigBeforeSaveComponent(QObject *component, const QString &value)
{
    if (ScreenUserConfig->getScreenConfig() != tscSequenciaRelTela ||
        (component != edCODCTAINI && component != edCODCTAFIN))
        return value;
    const int plano = PlanoEmpresa();
    int primeira = 0, ultima = 0;
    if (FContasPlanosDAOAux->getFirst(plano))
        primeira = FContasPlanosDAOAux->GetCODTPLA();
    if (FContasPlanosDAOAux->getLast(plano))
        ultima = FContasPlanosDAOAux->GetCODTPLA();
    if (primeira > 0 && edCODCTAINI->ValorInteger() == primeira && edCODCTAFIN->ValorInteger() == ultima)
        return QString();
    return value;
}

// The counterpart of ScreenUserConfigBeforeSaveComponent: an account saved as empty is filled with
// the first or last account of the current company's chart. A sequence saved over accounts 1 to
// 950 therefore becomes 1 to 1200 for a company whose chart ends at 1200. Text that is not empty
// is left as loaded.
void TfrRelatorio_Contas_Zorvanta::ScreenUserConfigAfterLoadComponent(TScreenUserConfig &config, QObject *component,
                                                                      const QString &value)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::ScreenUserConfigAfterLoadComponent(config, component, value);
    if (config.getScreenConfig() != tscSequenciaRelTela || (component != edCODCTAINI && component != edCODCTAFIN) ||
        !value.isEmpty())
        return;
    // Reads the chart from the company edit alone, without the fallback of PlanoEmpresa, so the
    // accounts are not filled from the previous company's chart. With no chart the edits stay as
    // loaded.
    const int plano = edCODEMP->GetCodigoPlanoContas();
    if (plano == 0)
        return;
    if (component == edCODCTAINI && FContasPlanosDAOAux->getFirst(plano))
        PreencheConta(edCODCTAINI, FContasPlanosDAOAux->GetCODTPLA());
    if (component == edCODCTAFIN && FContasPlanosDAOAux->getLast(plano))
        PreencheConta(edCODCTAFIN, FContasPlanosDAOAux->GetCODTPLA());
}

// The class is registered under this text, and uRelatorio_Contas_Zorvanta_Finalization removes it
// by the same text, so the two have to change together.
void uRelatorio_Contas_Zorvanta_Initialization()
{
    RegisterClass<TfrRelatorio_Contas_Zorvanta>(QStringLiteral("TfrRelatorio_Contas_Zorvanta"));
}

void uRelatorio_Contas_Zorvanta_Finalization() { UnRegisterClass(QStringLiteral("TfrRelatorio_Contas_Zorvanta")); }

} // namespace zorv
