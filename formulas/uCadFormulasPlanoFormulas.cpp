/*
 * Edits one line of a formula plan and saves it together with its participants. Leaving edCODPFOR
 * reads the plan into FPlano, and aplicaRegrasDoPlano then opens or closes the options that plan
 * permits. A loaded or newly started line passes through aposCarregar, which remembers the old
 * classification and nature and fills the participants. Leaving the last enabled edit forwards
 * queues spOKClick, which checks the permission and calls ConfirmaLinha; that validates a snapshot
 * of the controls and hands it to GravaLinhaFormula. FPlano has to be set before a line is loaded,
 * because the rules read it.
 */
#include "formulas/uCadFormulasPlanoFormulas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/accounting/TFormulaMGR.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Formula_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zorv {

namespace {

QLabel *rotuloCadFormula(QWidget *pai, const QString &nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setBuddy(buddy);
    return l;
}

// For controls whose constructor needs just the parent. The check boxes also take their text and
// are created directly, so they set their object name themselves.
template <class T>
T *controleCadFormula(QWidget *pai, const QString &nome)
{
    auto *w = new T(pai);
    w->setObjectName(nome);
    return w;
}

} // namespace

// The grid has to exist before the three panel methods, which fetch it back from
// pnCadastro_Padrao. The panels are built from top to bottom, since the second and third start at
// the first free row. The event filters come after them because the panels create the boxes being
// watched.
TfrCadFormulasPlanoFormulas::TfrCadFormulasPlanoFormulas(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadFormulasPlanoFormulas"));
    setWindowTitle(QStringLiteral("Cadastro de fórmulas"));
    resize(760, 520);
    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 12, 12, 8);
    montaPainelLinha();
    montaPainelOpcoes();
    montaPainelParticipante();
    spImportaPlanLan = tlbCadastro_Padrao->AddButton(QStringLiteral("spImportaPlanLan"), QStringLiteral("Importar"),
                                                    QStringLiteral("Importa contas do plano de contas e transforma em fórmulas"));
    connect(spImportaPlanLan, &QToolButton::clicked, this, [this] { spImportaPlanLanClick(); });
    // The line is saved by ConfirmaLinha (one transaction with its
    // participants and subordinates), never by the container's own post:
    // the last edit is watched here.
    FieldsContainer->SetExitLastEdit(false);
    ckTerceiro->installEventFilter(this);
    ckLINSEMVALFOR->installEventFilter(this);
}

TfrCadFormulasPlanoFormulas::~TfrCadFormulasPlanoFormulas() = default;

// The plan and code edits come first: the code search takes the plan edit as its master, and both
// formula edits take the pair.
void TfrCadFormulasPlanoFormulas::montaPainelLinha()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    QWidget *p = pnCadastro_Padrao;
    edCODPFOR = controleCadFormula<TEdit_Codigo_Search_ZorvantA>(p, QStringLiteral("edCODPFOR"));
    edCODPFOR->SetTipoCodigo(tcPlanoFormula);
    edCODPFOR->SetDigitos(6);
    edCODFOR = controleCadFormula<TEdit_Codigo_Search_ZorvantA>(p, QStringLiteral("edCODFOR"));
    edCODFOR->SetTipoCodigo(tcFormulaPlanoFormula);
    edCODFOR->SetEditMaster(edCODPFOR);
    edCODFOR->SetAceitaRetornoNulo(true);
    edCLAFOR = controleCadFormula<QLineEdit>(p, QStringLiteral("edCLAFOR"));
    edCLAFOR->setMaxLength(40);
    cbTIPFOR = controleCadFormula<QComboBox>(p, QStringLiteral("cbTIPFOR"));
    cbTIPFOR->addItems({QStringLiteral("Título"), QStringLiteral("Analítica")});
    edNOMFOR = controleCadFormula<QLineEdit>(p, QStringLiteral("edNOMFOR"));
    edNOMFOR->setMaxLength(65);
    edAPEFOR = controleCadFormula<QLineEdit>(p, QStringLiteral("edAPEFOR"));
    edAPEFOR->setMaxLength(20);
    mmDESCFOR = controleCadFormula<TEdit_Formula_QZM>(p, QStringLiteral("mmDESCFOR"));
    mmDESCFOR->SetTipoFormula(tfsContabilFormulasSaldo);
    mmDESCFOR->SetEditsMaster({edCODPFOR, edCODFOR});
    mmDESCFOR->setFixedHeight(60);
    spEditarFormula = controleCadFormula<QToolButton>(p, QStringLiteral("spEditarFormula"));
    spEditarFormula->setText(QStringLiteral("..."));
    spEditarFormula->setToolTip(QStringLiteral("Configuração de fórmulas"));
    mmDESCFOR->SetBotaoEditar(spEditarFormula);
    edCondicao = controleCadFormula<TEdit_Formula_QZM>(p, QStringLiteral("edCondicao"));
    edCondicao->SetTipoFormula(tfsNenhum);
    edCondicao->SetEditsMaster({edCODPFOR, edCODFOR});
    edCondicao->setFixedHeight(40);

    int r = 0;
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbCODPFOR"), QStringLiteral("Plano:"), edCODPFOR), r, 0);
    g->addWidget(edCODPFOR, r, 1);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbCODFOR"), QStringLiteral("Código:"), edCODFOR), r, 2);
    g->addWidget(edCODFOR, r++, 3);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbCLAFOR"), QStringLiteral("* Classificação:"), edCLAFOR), r, 0);
    g->addWidget(edCLAFOR, r, 1);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbTIPFOR"), QStringLiteral("* Tipo conta:"), cbTIPFOR), r, 2);
    g->addWidget(cbTIPFOR, r++, 3);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbNOMFOR"), QStringLiteral("* Nome:"), edNOMFOR), r, 0);
    g->addWidget(edNOMFOR, r, 1);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbAPEFOR"), QStringLiteral("Apelido:"), edAPEFOR), r, 2);
    g->addWidget(edAPEFOR, r++, 3);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbDESCFOR"), QStringLiteral("Fórmula:"), mmDESCFOR), r, 0);
    g->addWidget(mmDESCFOR, r, 1, 1, 3);
    g->addWidget(spEditarFormula, r++, 4);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbCondicao"), QStringLiteral("Condição:"), edCondicao), r, 0);
    g->addWidget(edCondicao, r++, 1, 1, 3);
    connect(edCODPFOR, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPFORExit(); });
    // Connected only after addItems, which already changes the index from -1 to 0. The handler
    // touches ckTerceiro and edCODTPLA, and those are created by the later panels, so an earlier
    // connection would run it on controls that do not exist yet.
    connect(cbTIPFOR, &QComboBox::currentIndexChanged, this, [this] { cbTIPFORChange(); });
}

void TfrCadFormulasPlanoFormulas::montaPainelOpcoes()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    QWidget *p = pnCadastro_Padrao;
    // Continues below what is already in the grid. The line panel fills rows 0 to 4, so rowCount
    // gives 5 here; this panel then takes 5 to 8 and the participant panel starts at 9. A row
    // added to an earlier panel moves the later ones by itself.
    int r = g->rowCount();
    edCODTPLA = controleCadFormula<TEdit_Codigo_Search_ZorvantA>(p, QStringLiteral("edCODTPLA"));
    edCODTPLA->SetTipoCodigo(tcContasPlanoContasTitulo);
    edCODTPLA->SetAceitaRetornoNulo(true);
    lbCODTPLA = rotuloCadFormula(p, QStringLiteral("lbCODTPLA"), QStringLiteral("Referência:"), edCODTPLA);
    cbGRUPOFOR = controleCadFormula<QComboBox>(p, QStringLiteral("cbGRUPOFOR"));
    cbGRUPOFOR->addItems({QStringLiteral("Devedor"), QStringLiteral("Credor")});
    ckNEGFOR = new QCheckBox(QStringLiteral("Negrito"), p);
    ckNEGFOR->setObjectName(QStringLiteral("ckNEGFOR"));
    ckSUBLFOR = new QCheckBox(QStringLiteral("Sublinhado"), p);
    ckSUBLFOR->setObjectName(QStringLiteral("ckSUBLFOR"));
    ckLINSEMVALFOR = new QCheckBox(QStringLiteral("Linha sem valor"), p);
    ckLINSEMVALFOR->setObjectName(QStringLiteral("ckLINSEMVALFOR"));
    ckAPURAFOR = new QCheckBox(QStringLiteral("Fórmula apuração CMV/CPV/CSV:"), p);
    ckAPURAFOR->setObjectName(QStringLiteral("ckAPURAFOR"));
    ckCTALUCROPREJ = new QCheckBox(QStringLiteral("Conta de lucro/prejuízo da DRE:"), p);
    ckCTALUCROPREJ->setObjectName(QStringLiteral("ckCTALUCROPREJ"));
    edNotaExp = controleCadFormula<QLineEdit>(p, QStringLiteral("edNotaExp"));
    edNotaExp->setMaxLength(6);
    cbDLPAECD = controleCadFormula<QComboBox>(p, QStringLiteral("cbDLPAECD"));
    cbDLPAECD->addItems({QStringLiteral("Nenhum"), QStringLiteral("Saldo inicial"), QStringLiteral("Saldo final")});
    lbDLPAECD = rotuloCadFormula(p, QStringLiteral("lbDLPAECD"), QStringLiteral("DLPA ECD:"), cbDLPAECD);

    g->addWidget(lbCODTPLA, r, 0);
    g->addWidget(edCODTPLA, r, 1);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbGRUPOFOR"), QStringLiteral("Natureza:"), cbGRUPOFOR), r, 2);
    g->addWidget(cbGRUPOFOR, r++, 3);
    g->addWidget(ckNEGFOR, r, 0);
    g->addWidget(ckSUBLFOR, r, 1);
    g->addWidget(ckLINSEMVALFOR, r++, 2);
    g->addWidget(ckAPURAFOR, r, 0, 1, 2);
    g->addWidget(ckCTALUCROPREJ, r++, 2, 1, 2);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbNotaExp"), QStringLiteral("Nota explicativa:"), edNotaExp), r, 0);
    g->addWidget(edNotaExp, r, 1);
    g->addWidget(lbDLPAECD, r, 2);
    g->addWidget(cbDLPAECD, r++, 3);
    // The reference account is checked only on a forward exit, so the user can go back to an
    // earlier edit without being stopped by the message.
    connect(edCODTPLA, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (isForwardExit(k))
            edCODTPLAExit();
    });
}

void TfrCadFormulasPlanoFormulas::montaPainelParticipante()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    QWidget *p = pnCadastro_Padrao;
    int r = g->rowCount();
    ckTerceiro = new QCheckBox(QStringLiteral("Participante"), p);
    ckTerceiro->setObjectName(QStringLiteral("ckTerceiro"));
    cbTIPFOR_TERC = controleCadFormula<QComboBox>(p, QStringLiteral("cbTIPFOR_TERC"));
    cbTIPFOR_TERC->addItems({QStringLiteral("Saldo atual"), QStringLiteral("Saldo anterior"), QStringLiteral("Movimento"),
                             QStringLiteral("Saldo a débito"), QStringLiteral("Saldo a crédito")});
    edCODTPLA_TERC = controleCadFormula<TEdit_Codigo_Search_ZorvantA>(p, QStringLiteral("edCODTPLA_TERC"));
    edCODTPLA_TERC->SetTipoCodigo(tcContasPlanoContasParticipantes);
    edCODTPLA_TERC->SetAceitaRetornoNulo(true);
    edParticipante = controleCadFormula<TEdit_Codigo_Search_ZorvantA>(p, QStringLiteral("edParticipante"));
    edParticipante->SetTipoCodigo(tcParticipante);
    edParticipante->SetAceitaRetornoNulo(true);
    edParticipante->SetMultiSelecao(true);
    g->addWidget(ckTerceiro, r++, 0);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbTIPFOR_TERC"), QStringLiteral("Tipo de fórmula:"), cbTIPFOR_TERC), r, 0);
    g->addWidget(cbTIPFOR_TERC, r, 1);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbCODTPLA_TERC"), QStringLiteral("Conta:"), edCODTPLA_TERC), r, 2);
    g->addWidget(edCODTPLA_TERC, r++, 3);
    g->addWidget(rotuloCadFormula(p, QStringLiteral("lbParticipante"), QStringLiteral("Participante:"), edParticipante), r, 0);
    g->addWidget(edParticipante, r++, 1);
    // The spare height goes to the empty row after the last one, which keeps the controls together
    // at the top.
    g->setRowStretch(r, 1);
    connect(ckTerceiro, &QCheckBox::clicked, this, [this] { ckTerceiroClick(); });
    // The order of the tests matters: an inconsistent code is not taken further, and
    // edParticipanteExit may ask about inactive participants. Only when it accepts them can
    // leaving this edit lead to the save.
    connect(edParticipante, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (isForwardExit(k) && !edParticipante->GetInconsistencia() && edParticipanteExit())
            saiuDoEdit(edParticipante);
    });
    connect(edCODTPLA_TERC, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) {
        if (isForwardExit(k) && !edCODTPLA_TERC->GetInconsistencia())
            saiuDoEdit(edCODTPLA_TERC);
    });
}

// The last edit moves with the rules. With the participant box ticked it is edParticipante; with
// the box available but not ticked it is the box itself; when the plan or type permits no
// participant it falls back to ckLINSEMVALFOR. Leaving any other control forwards does not save.
QWidget *TfrCadFormulasPlanoFormulas::UltimoEdit() const
{
    if (edParticipante->isEnabled())
        return edParticipante;
    if (edCODTPLA_TERC->isEnabled())
        return edCODTPLA_TERC;
    if (ckTerceiro->isEnabled())
        return ckTerceiro;
    return ckLINSEMVALFOR;
}

// Only observes: the event still goes to the base class. Shift+Tab and a mouse click carry other
// focus reasons, so leaving a box in those ways saves nothing.
bool TfrCadFormulasPlanoFormulas::eventFilter(QObject *watched, QEvent *event)
{
    // The boxes are left forwards by Tab or Enter (which moves on as Tab).
    if (event->type() == QEvent::FocusOut && (watched == ckTerceiro || watched == ckLINSEMVALFOR)
        && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
        saiuDoEdit(static_cast<QWidget *>(watched));
    return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
}

// The save is queued so that the focus change in progress ends first; ConfirmaLinha may open
// dialogs, move the focus or close the screen. While one is waiting, further exits are ignored.
void TfrCadFormulasPlanoFormulas::saiuDoEdit(QWidget *edit)
{
    if (edit != UltimoEdit() || FConfirmacaoAgendada)
        return;
    FConfirmacaoAgendada = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Released before the save runs, so that after a refusal leaving the last edit can
            // trigger another attempt.
            FConfirmacaoAgendada = false;
            spOKClick();
        },
        Qt::QueuedConnection);
}

// The cast is needed because ConexaoDoDono is given a non-const pointer, while const methods of
// the screen also need the connection.
Connection &TfrCadFormulasPlanoFormulas::conexao() const { return ConexaoDoDono(const_cast<TfrCadFormulasPlanoFormulas *>(this)); }

// Binds the controls to the entry's fields, except edParticipante. A line may have several
// participants, so they are read by aposCarregar, emptied by OnClearFields and written by
// GravaLinhaFormula.
TDAOFactory *TfrCadFormulasPlanoFormulas::SetDAOFactory()
{
    FFormulaMGR = TFormulaMGR::CreateMgr(this, true);
    FFormulaMGR->SetSearch(QStringLiteral("TfrConsultaFormulasPlanoFormulas"));
    FFormulaMGR->SetSearchMaster(QStringLiteral("TfrConsultaFormulas"));
    TFieldsContainer *fc = FieldsContainer;
    fc->SetPrivilegioForm(QStringLiteral("TfrCadFormulasPlanoFormulas"));
    fc->Add(edCODPFOR, ltInteger, true);
    fc->Add(edCODFOR, ltInteger, true);
    fc->Add(edCLAFOR, ltString);
    fc->Add(cbTIPFOR, ltComboBox_Index);
    fc->Add(edNOMFOR, ltString);
    fc->Add(edAPEFOR, ltString);
    fc->Add(mmDESCFOR, ltMemo);
    fc->Add(edCondicao, ltMemo);
    fc->Add(edCODTPLA, ltInteger);
    fc->Add(ckNEGFOR, ltString);
    fc->Add(ckSUBLFOR, ltString);
    fc->Add(ckLINSEMVALFOR, ltString);
    fc->Add(cbGRUPOFOR, ltComboBox_Index);
    fc->Add(ckAPURAFOR, ltString);
    fc->Add(ckCTALUCROPREJ, ltString);
    fc->Add(edNotaExp, ltString);
    fc->Add(ckTerceiro, ltString);
    fc->Add(cbTIPFOR_TERC, ltComboBox_Index);
    fc->Add(edCODTPLA_TERC, ltInteger);
    fc->Add(cbDLPAECD, ltComboBox_Index);
    // Loading and inserting share one handler, which tells them apart by IsNovo.
    fc->AfterLoadFields = [this](TFieldsContainer &) { aposCarregar(); };
    fc->AfterInsert = [this](TFieldsContainer &) { aposCarregar(); };
    fc->OnClearFields = [this](TFieldsContainer &) {
        edParticipante->clear();
        edParticipante->LimparMultiSelecao();
    };
    return FFormulaMGR;
}

void TfrCadFormulasPlanoFormulas::FormShow()
{
    TfrDigitacao_Padrao_QZM::FormShow();
    // A new record started on show empties the plan given by the opener.
    if (FPlano && edCODPFOR->ValorInteger() == 0)
        edCODPFOR->SetValorInteger(FPlano->codigo);
    aplicaRegrasDoPlano();
}

// The number of parameters selects the mode: 1 brings a plan, 2 a plan and the code of a line to
// edit, 5 a query, a plan and the classification, type and nature for a new line. Other counts
// change nothing here. In each mode edCODPFORExit is called by hand, because setting the value
// from code does not count as leaving the edit, and FPlano must be ready before the line is loaded
// or inserted.
void TfrCadFormulasPlanoFormulas::SetListaObj(const TListaObj &lista)
{
    TfrDigitacao_Padrao_QZM::SetListaObj(lista);
    // A missing item, or one that is not a TInteger_QZM, counts as 0.
    auto inteiro = [&](int i) { auto *v = lista.As<TInteger_QZM>(i); return v ? int(v->GetValor()) : 0; };
    if (lista.Count() == 1) {
        edCODPFOR->SetValorInteger(inteiro(0));
        edCODPFORExit();
    } else if (lista.Count() == 2) {
        // Null when the parent is not a query; ConfirmaLinha then keeps the screen open for
        // another line instead of closing it.
        FConsultaOrigem = qobject_cast<TfrConsulta_Padrao_QZM *>(parent());
        if (spNovoCodigo->isChecked())
            spNovoCodigo->setChecked(false);
        edCODPFOR->SetValorInteger(inteiro(0));
        edCODPFORExit();
        edCODFOR->SetValorInteger(inteiro(1));
        FieldsContainer->FindKeyLoadFields();
        edNOMFOR->setFocus();
    } else if (lista.Count() == 5) {
        FConsultaOrigem = lista.As<TfrConsulta_Padrao_QZM>(0);
        spLimpaCampos->setChecked(false);
        spLimpaCampos->setEnabled(false);
        edCODPFOR->SetValorInteger(inteiro(1));
        edCODPFORExit();
        FieldsContainer->Insert();
        // The plan is set again because starting a new record may empty it.
        edCODPFOR->SetValorInteger(inteiro(1));
        edCODFOR->clear();
        auto *cla = lista.As<TString_QZM>(2);
        edCLAFOR->setText(cla ? cla->GetValor() : QString());
        cbTIPFOR->setCurrentIndex(inteiro(3) == 0 ? 0 : 1);
        cbGRUPOFOR->setCurrentIndex(inteiro(4) == 0 ? 0 : 1);
        edNOMFOR->clear();
        // Insert already applied the rules, but before the classification and type were filled in;
        // the reference and participant rules depend on those, so they run once more.
        aplicaRegrasDoPlano();
        edNOMFOR->setFocus();
    }
}

// FPlano ends up empty when the number is not positive, when no plan is found and when the plan
// may not be edited. In the last case the number stays typed, yet ConfirmaLinha still refuses to
// save, since it looks at FPlano and not at the edit.
void TfrCadFormulasPlanoFormulas::edCODPFORExit()
{
    const int plano = edCODPFOR->ValorInteger();
    FPlano = plano > 0 ? LePlanoDaLinha(conexao(), plano) : std::nullopt;
    if (FPlano) {
        const QString recusa = MensagemPlanoNaoEditavel(*FPlano);
        if (!recusa.isEmpty()) {
            DlgInfOk(recusa);
            FPlano.reset();
            // The edit is still being left at this moment, so the focus returns on the next turn
            // of the event loop. The QPointer covers a screen destroyed in the meantime.
            QTimer::singleShot(0, edCODPFOR, [e = QPointer<QWidget>(edCODPFOR)] {
                if (e)
                    e->setFocus();
            });
        }
    }
    aplicaRegrasDoPlano();
}

// Can be called at any time, with or without a plan. Without one the chart is 0, the formula
// button is disabled and the options that depend on the plan are closed.
void TfrCadFormulasPlanoFormulas::aplicaRegrasDoPlano()
{
    const bool temPlano = FPlano.has_value();
    const int planoContas = temPlano ? FPlano->planoContas : 0;
    edCODTPLA->SetCodigoPlanoContas(planoContas);
    edCODTPLA_TERC->SetCodigoPlanoContas(planoContas);
    mmDESCFOR->SetPlanoContas(planoContas);
    spEditarFormula->setEnabled(planoContas > 0);
    const bool dlpa = temPlano && FPlano->tipo == 2;
    cbDLPAECD->setEnabled(dlpa);
    lbDLPAECD->setEnabled(dlpa);
    const int codigo = edCODFOR->ValorInteger();
    const bool lucro = temPlano && PodeMarcarLucroPrejuizo(conexao(), *FPlano, codigo);
    ckCTALUCROPREJ->setEnabled(lucro);
    // A box that is no longer permitted is also unticked, because LinhaDosControles reads the tick
    // without looking at whether the box is enabled. The same goes for ckAPURAFOR below.
    if (!lucro)
        ckCTALUCROPREJ->setChecked(false);
    const bool apura = temPlano && PodeMarcarApuracao(conexao(), *FPlano, codigo);
    ckAPURAFOR->setEnabled(apura);
    if (!apura)
        ckAPURAFOR->setChecked(false);
    aplicaRegraParticipante();
    aplicaRegraReferencia();
}

// Keeps a line either calculated by a formula or taken from participants, not both. Ticking the
// box empties the formula, and unticking it empties the account, type and participants. Neither
// side is restored, so ticking and unticking again leaves both empty.
void TfrCadFormulasPlanoFormulas::aplicaRegraParticipante()
{
    const bool pode = FPlano && PodeSerParticipante(*FPlano, cbTIPFOR->currentIndex());
    ckTerceiro->setEnabled(pode);
    // setChecked emits toggled but not clicked, so ckTerceiroClick is not entered again from here.
    if (!pode)
        ckTerceiro->setChecked(false);
    const bool terceiro = ckTerceiro->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(cbTIPFOR_TERC), static_cast<QWidget *>(edCODTPLA_TERC),
                       static_cast<QWidget *>(edParticipante)})
        w->setEnabled(terceiro);
    mmDESCFOR->setEnabled(!terceiro);
    if (!terceiro) {
        edCODTPLA_TERC->clear();
        cbTIPFOR_TERC->setCurrentIndex(0);
        edParticipante->clear();
        edParticipante->LimparMultiSelecao();
    } else {
        mmDESCFOR->clear();
    }
}

// Only a title line of a plan with automatic registration can have a reference account. The
// database is asked about the last level only after the cheaper conditions hold. The edit keeps
// its content when disabled, and LinhaDosControles then sends a null reference.
void TfrCadFormulasPlanoFormulas::aplicaRegraReferencia()
{
    const bool habilita = FPlano && FPlano->cadAutomatico && cbTIPFOR->currentIndex() == 0
        && EhTituloUltimoNivel(conexao(), FPlano->codigo, edCLAFOR->text());
    edCODTPLA->setEnabled(habilita);
    lbCODTPLA->setEnabled(habilita);
}

// Both rules read the line type, so both follow a change in it.
void TfrCadFormulasPlanoFormulas::cbTIPFORChange()
{
    aplicaRegraParticipante();
    aplicaRegraReferencia();
}

void TfrCadFormulasPlanoFormulas::ckTerceiroClick() { aplicaRegraParticipante(); }

// An empty reference passes. A refused account stays typed and only the focus returns, so the next
// forward exit checks it again.
void TfrCadFormulasPlanoFormulas::edCODTPLAExit()
{
    if (!FPlano || edCODTPLA->ValorInteger() <= 0)
        return;
    if (!ContaReferenciaValida(conexao(), FPlano->planoContas, edCODTPLA->ValorInteger())) {
        DlgInfOk(QStringLiteral("A conta referência informada para o cadastro automático de contas no plano de formulas, "
                                "deve ser uma conta título de último nível."));
        edCODTPLA->setFocus();
    }
}

// A single participant may be typed without being added to the selection: with 7 typed and nothing
// selected the result is {7}. As soon as the selection holds something, the answer comes from
// codigosSelecionados.
QList<int> TfrCadFormulasPlanoFormulas::participantesDigitados() const
{
    if (edParticipante->ValorInteger() > 0 && edParticipante->GetMultiSelecao().isEmpty())
        return {edParticipante->ValorInteger()};
    return edParticipante->codigosSelecionados();
}

// True means the save may go on. With inactive participants a new line only gets a warning and is
// refused, while an existing line gets a question and goes on with Yes. A refusal returns the
// focus to the participant edit.
bool TfrCadFormulasPlanoFormulas::confirmaParticipantesInativos(const QList<int> &participantes)
{
    const QList<int> inativos = ParticipantesInativos(conexao(), participantes);
    if (inativos.isEmpty())
        return true;
    bool segue = false;
    if (FieldsContainer->IsNovo())
        DlgWarOk(MensagemParticipantesInativosNovo(inativos));
    else
        segue = DlgConfSimNao(MensagemParticipantesInativosAlteracao(inativos)) == mrYes;
    if (!segue) {
        edParticipante->setFocus();
        edParticipante->selectAll();
        // Asked while the edit was being left: select again once the focus
        // has settled back in it.
        QMetaObject::invokeMethod(
            edParticipante,
            [e = QPointer<QLineEdit>(edParticipante)] {
                if (e && e->hasFocus())
                    e->selectAll();
            },
            Qt::QueuedConnection);
    }
    return segue;
}

// Remembers which inactive participants were accepted, so that the save queued by this same exit
// does not repeat the question. The list is emptied first, so a refusal leaves no earlier answer
// behind.
bool TfrCadFormulasPlanoFormulas::edParticipanteExit()
{
    FInativosAceitos.clear();
    const QList<int> participantes = participantesDigitados();
    if (!confirmaParticipantesInativos(participantes))
        return false;
    FInativosAceitos = ParticipantesInativos(conexao(), participantes);
    return true;
}

// Puts the screen in step with the record just loaded or started. An empty classification and a
// nature of -1 tell GravaLinhaFormula that there was no earlier line.
void TfrCadFormulasPlanoFormulas::aposCarregar()
{
    FClassificacaoAntiga = FieldsContainer->IsNovo() ? QString() : edCLAFOR->text().trimmed();
    FNaturezaAntiga = FieldsContainer->IsNovo() ? -1 : cbGRUPOFOR->currentIndex();
    FInativosAceitos.clear();
    edParticipante->clear();
    edParticipante->LimparMultiSelecao();
    if (!FieldsContainer->IsNovo()) {
        const QList<int> participantes =
            ParticipantesDaLinha(conexao(), edCODPFOR->ValorInteger(), edCODFOR->ValorInteger());
        // One participant is shown in the edit itself. Several are typed and added to the
        // selection one at a time, and the edit is then emptied so that the last one does not look
        // like a separate entry.
        if (participantes.size() == 1) {
            edParticipante->SetValorInteger(participantes.first());
        } else {
            for (int p : participantes) {
                edParticipante->SetValorInteger(p);
                edParticipante->AdicionarMultiSelecao();
            }
            edParticipante->clear();
        }
    }
    const bool terceiro = ckTerceiro->isChecked();
    // Has to come after the load, since the rules read the type, classification and box of this
    // line. They also empty the participants again when the box is not ticked.
    aplicaRegrasDoPlano();
    if (terceiro && ckTerceiro->isEnabled()) {
        // The rules ran over a loaded participant line: keep what was stored.
        ckTerceiro->setChecked(true);
        for (QWidget *w : {static_cast<QWidget *>(cbTIPFOR_TERC), static_cast<QWidget *>(edCODTPLA_TERC),
                           static_cast<QWidget *>(edParticipante)})
            w->setEnabled(true);
        mmDESCFOR->setEnabled(false);
    }
}

// Takes one snapshot of the controls, so that what ConfirmaLinha validates is exactly what it
// writes.
TLinhaEdicaoFormula TfrCadFormulasPlanoFormulas::LinhaDosControles()
{
    TLinhaEdicaoFormula l;
    l.plano = edCODPFOR->ValorInteger();
    // A new line goes with code 0, whatever the code edit shows.
    l.codigo = FieldsContainer->IsNovo() ? 0 : edCODFOR->ValorInteger();
    l.classificacao = edCLAFOR->text().trimmed();
    l.tipo = cbTIPFOR->currentIndex() == 0 ? 0 : 1;
    l.nome = edNOMFOR->text();
    l.apelido = edAPEFOR->text();
    l.formula = mmDESCFOR->Texto();
    l.condicao = edCondicao->Texto();
    l.contaReferencia = edCODTPLA->isEnabled() && edCODTPLA->ValorInteger() > 0 ? QVariant(edCODTPLA->ValorInteger())
                                                                                 : QVariant();
    l.negrito = ckNEGFOR->isChecked();
    l.sublinhado = ckSUBLFOR->isChecked();
    l.semValor = ckLINSEMVALFOR->isChecked();
    l.natureza = cbGRUPOFOR->currentIndex() == 1 ? 1 : 0;
    l.apuracao = ckAPURAFOR->isChecked();
    l.lucroPrejuizo = ckCTALUCROPREJ->isChecked();
    l.notaExplicativa = edNotaExp->text();
    l.participante = ckTerceiro->isChecked();
    // A combo without a selection has index -1, which is stored as the first option, 0.
    l.tipoParticipante = qMax(0, cbTIPFOR_TERC->currentIndex());
    l.contaParticipante = edCODTPLA_TERC->ValorInteger();
    l.dlpaEcd = qMax(0, cbDLPAECD->currentIndex());
    l.participantes = participantesDigitados();
    return l;
}

// The permission depends on the state of the record: including for a new line, altering for a
// stored one. The automatic save on leaving the last edit also comes through here, so it is
// checked in the same way.
void TfrCadFormulasPlanoFormulas::spOKClick()
{
    if (!TemPermissao(FieldsContainer->IsNovo() ? pmIncluir : pmAlterar)) {
        RecusaPermissao(FieldsContainer->IsNovo() ? pmIncluir : pmAlterar);
        return;
    }
    ConfirmaLinha();
}

// Returns true only when the line was written. Checks on the typed values come first, then the
// ones that need the database, and each refusal puts the focus on a control to correct before
// anything is saved.
bool TfrCadFormulasPlanoFormulas::ConfirmaLinha()
{
    if (!FPlano) {
        DlgWarOk(QStringLiteral("Informe o plano de fórmulas."));
        edCODPFOR->setFocus();
        return false;
    }
    // The answer given on leaving the participant edit holds for this save only.
    const QList<int> inativosAceitos = std::exchange(FInativosAceitos, {});
    const TLinhaEdicaoFormula linha = LinhaDosControles();
    // Level 1 is recognised by the absence of a dot: an analytic line "1" is refused, "1.01" goes
    // on.
    if (linha.tipo == 1 && !linha.classificacao.contains(QLatin1Char('.'))) {
        // An analytic line cannot stand at level 1: the type is shown, then
        // the line is taken back to its code, as a confirmation rolled back.
        DlgWarOk(QStringLiteral("Verifique a classificação da conta!"));
        cbTIPFOR->setFocus();
        edCODFOR->setFocus();
        return false;
    }
    if (linha.nome.trimmed().isEmpty() || linha.classificacao.isEmpty()) {
        DlgWarOk(QStringLiteral("Informe a classificação e o nome da fórmula."));
        (linha.classificacao.isEmpty() ? static_cast<QWidget *>(edCLAFOR) : edNOMFOR)->setFocus();
        return false;
    }
    const QString recusa = ValidaLinhaFormula(conexao(), *FPlano, linha);
    if (!recusa.isEmpty()) {
        // The control to focus is chosen by comparing the text of the refusal. If
        // ValidaLinhaFormula words that message differently, the focus goes to the classification
        // instead of the participant account.
        DlgWarOk(recusa);
        (recusa == QLatin1String("Informe a conta participante") ? static_cast<QWidget *>(edCODTPLA_TERC) : edCLAFOR)
            ->setFocus();
        return false;
    }
    if (linha.participante && !edCODTPLA_TERC->Vale()) {
        // Not an account of the chart that controls participants.
        DlgWarOk(edCODTPLA_TERC->GetMensagemInconsistencia());
        edCODTPLA_TERC->setFocus();
        return false;
    }
    // A participant line has its formula disabled and empty, so only the other lines have it
    // validated; the condition is validated for both.
    if (!linha.participante && !mmDESCFOR->Valida())
        return false;
    if (!edCondicao->Valida())
        return false;
    if (linha.participante && edParticipante->isEnabled()) {
        // An answer already given is used only if the inactive list is still the same. If {4, 9}
        // was accepted and now only {4} is inactive, the question comes again. A new line gets no
        // such exemption, so it cannot be saved with an inactive participant. The answer is used
        // up even by a save refused earlier for another reason.
        const QList<int> inativos = ParticipantesInativos(conexao(), linha.participantes);
        if (!inativos.isEmpty() && (inativos != inativosAceitos || FieldsContainer->IsNovo())
            && !confirmaParticipantesInativos(linha.participantes))
            return false;
    }
    int codigo = 0;
    // A failed save shows its message and leaves the typed values in place for another attempt.
    try {
        codigo = GravaLinhaFormula(conexao(), linha, FClassificacaoAntiga, FNaturezaAntiga);
    } catch (const EZorvanta &e) {
        DlgErrOk(e.message());
        return false;
    }
    // Opened from a query: the list is reloaded first, so that the search by classification can
    // find the line just written, and the screen closes without preparing another one.
    if (FConsultaOrigem) {
        if (TDAOFactory *m = FConsultaOrigem->GetDAOFactory()) {
            m->Reload();
            m->SearchKey(QStringLiteral("BDCLAFOR"), {linha.classificacao});
        }
        close();
        return true;
    }
    // Ready for the next line of the same plan.
    const int plano = linha.plano;
    FieldsContainer->ClearFields(true);
    edCODPFOR->SetValorInteger(plano);
    edCODFOR->clear();
    FieldsContainer->Insert();
    // Set once before and once after Insert, since starting a record may empty the plan. FPlano
    // still holds the same plan, so it is not read again, and the rules are applied to the empty
    // line.
    edCODPFOR->SetValorInteger(plano);
    aplicaRegrasDoPlano();
    edCLAFOR->setFocus();
    Q_UNUSED(codigo);
    return true;
}

// Does nothing without a plan number. The parameters go by position: the chart, which is 0 when
// the plan was not read, then the plan, then 0.
void TfrCadFormulasPlanoFormulas::spImportaPlanLanClick()
{
    const int plano = edCODPFOR->ValorInteger();
    if (plano <= 0)
        return;
    TListaObj params;
    params.AddNew<TInteger_QZM>(FPlano ? FPlano->planoContas : 0);
    params.AddNew<TInteger_QZM>(plano);
    params.AddNew<TInteger_QZM>(0);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrImportaFormulas"), this, params);
}

// Registers the screen under its class name, so that it can be created from that text. The
// finalization below has to use the same name to remove it.
void uCadFormulasPlanoFormulas_Initialization()
{
    RegisterClass<TfrCadFormulasPlanoFormulas>(QStringLiteral("TfrCadFormulasPlanoFormulas"));
}

void uCadFormulasPlanoFormulas_Finalization() { UnRegisterClass(QStringLiteral("TfrCadFormulasPlanoFormulas")); }

} // namespace zorv
