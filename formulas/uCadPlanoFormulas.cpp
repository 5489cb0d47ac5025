/*
 * Builds the formula-plan register screen, binds its controls to the plan's fields and runs the
 * save of a plan. The constructor creates the controls; SetDAOFactory then hands them to the
 * FieldsContainer, whose events drive loading, inserting, validating and posting. Changes of kind
 * or chart go through aplicaOpcoes, which asks the rules in PlanoFormulasRegras what is allowed
 * and ends by choosing the last edit again. A save passes validaGravacao, antesDeGravar and
 * depoisDeGravar, the last of which makes the copy and opens the account selection. FInserindo,
 * FDeletando and FNovoGravado carry the state between these events.
 */
#include "formulas/uCadPlanoFormulas.h"

#include "formulas/PlanoFormulasRegras.h"
#include "formulas/uSelecionaContasFormulas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TComboBox_FormulaRelatorio.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace zorv {

namespace {

// The object name goes through fromLatin1, so it must stay plain ASCII; the visible text comes as
// a QString because it may carry accents.
QLabel *rotuloPlano(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

// Enabling and clearing are separate answers of the rules: a box can be disabled and keep its
// tick. This helper may untick a box but never ticks one.
void aplicaOpcao(QCheckBox *caixa, const formulas::TOpcaoPlano &o)
{
    caixa->setEnabled(o.habilitada);
    if (o.limpa)
        caixa->setChecked(false);
}

} // namespace

TfrCadPlanoFormulas::TfrCadPlanoFormulas(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadPlanoFormulas"));
    setWindowTitle(QStringLiteral("Cadastro de plano de fórmulas"));
    resize(680, 420);
    // The grid installs itself as the panel's layout, and both monta methods fetch it back with a
    // cast, so it must exist before they run. montaPainelPlano comes first because the copy edit
    // takes edCODPLAPADRAO as its master.
    new QGridLayout(pnCadastro_Padrao);
    montaPainelPlano();
    montaPainelOpcoes();
    FCriaPlanoCopia = new TCriaPlanosCopiaZorv(this, 0);
}

TfrCadPlanoFormulas::~TfrCadPlanoFormulas() = default;

void TfrCadPlanoFormulas::montaPainelPlano()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    g->setContentsMargins(16, 14, 16, 14);
    QWidget *p = pnCadastro_Padrao;

    edCODPFOR = new TEdit_Codigo_Search_ZorvantA(p);
    edCODPFOR->setObjectName(QStringLiteral("edCODPFOR"));
    // Any code goes: one not yet registered starts a new plan; the search
    // (F9, the manager's) lists the plans.
    edCODPFOR->SetTypeCodeZorvantA(tcNenhum);
    edCODPFOR->SetAceitaRetornoNulo(true);
    edCODPFOR->SetDigitos(6);
    edCODPFOR->setFixedWidth(80);
    lbCODPFOR = rotuloPlano(p, "lbCODPFOR", QStringLiteral("Código:"), edCODPFOR);
    // Entering the code edit starts a new round, so marks left by the previous insert or delete
    // are dropped here.
    connect(edCODPFOR, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) {
        FInserindo = false;
        FDeletando = false;
    });

    edAPEPFOR = new QLineEdit(p);
    edAPEPFOR->setObjectName(QStringLiteral("edAPEPFOR"));
    edAPEPFOR->setMaxLength(20);
    lbAPEPFOR = rotuloPlano(p, "lbAPEPFOR", QStringLiteral("* Apelido:"), edAPEPFOR);
    edNOMPFOR = new QLineEdit(p);
    edNOMPFOR->setObjectName(QStringLiteral("edNOMPFOR"));
    edNOMPFOR->setMaxLength(40);
    lbNOMPFOR = rotuloPlano(p, "lbNOMPFOR", QStringLiteral("* Nome:"), edNOMPFOR);
    edTIPFOR = new TComboBox_FormulaRelatorio(p);
    edTIPFOR->setObjectName(QStringLiteral("edTIPFOR"));
    lbTIPFOR = rotuloPlano(p, "lbTIPFOR", QStringLiteral("Relatório:"), edTIPFOR);
    // The handler ends up reading the check boxes and the totalizer combo, which montaPainelOpcoes
    // creates later. Nothing may change the kind's index between this connection and the end of
    // that method, or null pointers would be used.
    connect(edTIPFOR, &QComboBox::currentIndexChanged, this, [this](int) { edTIPFORChange(); });
    connect(edTIPFOR, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind) { edTIPFORChange(); });

    edCODPLAPADRAO = new TEdit_Codigo_Search_ZorvantA(p);
    edCODPLAPADRAO->setObjectName(QStringLiteral("edCODPLAPADRAO"));
    edCODPLAPADRAO->SetTypeCodeZorvantA(tcPlanoContas);
    edCODPLAPADRAO->SetAceitaRetornoNulo(true);
    edCODPLAPADRAO->setFixedWidth(80);
    pnNomPlaPadrao = novoPainelNome(p, "pnNomPlaPadrao");
    edCODPLAPADRAO->SetPainelDescricao(pnNomPlaPadrao);
    lbCODPLAPADRAO = rotuloPlano(p, "lbCODPLAPADRAO", QStringLiteral("Plano de contas base:"), edCODPLAPADRAO);
    connect(edCODPLAPADRAO, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPLAPADRAOExit(); });

    g->addWidget(lbCODPFOR, 0, 0);
    g->addWidget(edCODPFOR, 0, 1);
    g->addWidget(lbAPEPFOR, 1, 0);
    g->addWidget(edAPEPFOR, 1, 1, 1, 2);
    g->addWidget(lbNOMPFOR, 2, 0);
    g->addWidget(edNOMPFOR, 2, 1, 1, 2);
    g->addWidget(lbTIPFOR, 3, 0);
    g->addWidget(edTIPFOR, 3, 1, 1, 2);
    g->addWidget(lbCODPLAPADRAO, 4, 0);
    g->addWidget(edCODPLAPADRAO, 4, 1);
    g->addWidget(pnNomPlaPadrao, 4, 2);
    g->setColumnStretch(2, 1);
}

void TfrCadPlanoFormulas::montaPainelOpcoes()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    QWidget *p = pnCadastro_Padrao;
    auto caixa = [p](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, p);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    ckESTRUTURADMPLCPC26 = caixa("ckESTRUTURADMPLCPC26", QStringLiteral("Estrutura DMPL conforme CPC 26"));
    ckDRELeiaute8 = caixa("ckDRELeiaute8", QStringLiteral("DRE Sped ECD a partir do leiaute 8"));
    ckNaturezaTitulo = caixa("ckNaturezaTitulo", QStringLiteral("Desconsiderar natureza na conta título"));
    // The boxes use clicked, not toggled, because clicked does not fire on setChecked. Loading a
    // plan therefore asks no questions, and the two handlers can untick each other's box without
    // calling each other.
    connect(ckESTRUTURADMPLCPC26, &QCheckBox::clicked, this, [this](bool) { ckESTRUTURADMPLCPC26Click(); });
    connect(ckNaturezaTitulo, &QCheckBox::clicked, this, [this](bool) { ckNaturezaTituloClick(); });

    edCopiaPlano = new TEdit_Codigo_Search_ZorvantA(p);
    edCopiaPlano->setObjectName(QStringLiteral("edCopiaPlano"));
    edCopiaPlano->SetTypeCodeZorvantA(tcPlanoFormula);
    edCopiaPlano->SetDigitos(6);
    edCopiaPlano->SetAceitaRetornoNulo(true);
    edCopiaPlano->SetEditMaster(edCODPLAPADRAO);
    edCopiaPlano->SetSearchClass(QStringLiteral("TfrConsultaPlanoFormulas"));
    edCopiaPlano->setProperty("Tag", 1); // the copy source lists plans of every chart
    edCopiaPlano->setFixedWidth(80);
    pnNomCopiaPlano = novoPainelNome(p, "pnNomCopiaPlano");
    edCopiaPlano->SetPainelDescricao(pnNomCopiaPlano);
    lbCopiaPlano = rotuloPlano(p, "lbCopiaPlano", QStringLiteral("Copiar fórmulas de qual plano?"), edCopiaPlano);
    connect(edCopiaPlano, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edCopiaPlanoEnter(); });

    ckCadAutomatico = caixa("ckCadAutomatico", QStringLiteral("Utilizar vínculo automático com o plano de contas"));
    connect(ckCadAutomatico, &QCheckBox::clicked, this, [this](bool) { ckCadAutomaticoClick(); });

    cbTotalizadorECD = new TComboBox_Loockup_Padrao_QZM(p);
    cbTotalizadorECD->setObjectName(QStringLiteral("cbTotalizadorECD"));
    cbTotalizadorECD->SetKeyField(QStringLiteral("BDNIVELFOR"));
    cbTotalizadorECD->SetDescriptionField(QStringLiteral("BDDESCRICAO"));
    lbTotalizadorECD = rotuloPlano(p, "lbTotalizadorECD", QStringLiteral("Totalizadoras ECD:"), cbTotalizadorECD);
    imAjudaTotalizadorECD = new QLabel(QStringLiteral("?"), p);
    imAjudaTotalizadorECD->setObjectName(QStringLiteral("imAjudaTotalizadorECD"));
    imAjudaTotalizadorECD->setToolTip(QStringLiteral(
        "Nível mais profundo das linhas totalizadoras que ficam no topo da DRE (registro J150 a partir do leiaute 8)."));

    g->addWidget(ckESTRUTURADMPLCPC26, 5, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(ckDRELeiaute8, 6, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(ckNaturezaTitulo, 7, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(lbCopiaPlano, 8, 0);
    g->addWidget(edCopiaPlano, 8, 1);
    g->addWidget(pnNomCopiaPlano, 8, 2);
    g->addWidget(ckCadAutomatico, 9, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(lbTotalizadorECD, 10, 0);
    auto *linha = new QHBoxLayout;
    linha->addWidget(cbTotalizadorECD, 1);
    linha->addWidget(imAjudaTotalizadorECD);
    g->addLayout(linha, 10, 1, 1, 2);
    g->setRowStretch(11, 1);
}

TDAOFactory *TfrCadPlanoFormulas::SetDAOFactory()
{
    // The manager is stored before the container is wired because carregaTotalizador, run from the
    // container's events, reads the current record through it.
    FPlanoFormulaDAO = TPlanoFormulaMGR::CreateMgr(this, true);
    FPlanoFormulaDAO->SetSearch(QStringLiteral("TfrConsultaPlanoFormulas"));
    ligaContainer();
    return FPlanoFormulaDAO;
}

// Registers the controls that map to plan fields and attaches the screen's logic to the
// container's events. edCopiaPlano is left out on purpose: the copy source is not part of the
// plan's record, so this class checks, uses and clears it by itself.
void TfrCadPlanoFormulas::ligaContainer()
{
    TFieldsContainer *f = FieldsContainer;
    f->SetExitLastEdit(true);
    f->SetGeraNovoCodigo(true);
    f->Add(edCODPFOR, ltInteger, true);
    f->Add(edAPEPFOR, ltString);
    f->Add(edNOMPFOR, ltString);
    // The kind is saved as the combo's position, the same number that is compared with tpfDMPL and
    // passed to the rules. Reordering the combo's items would change the meaning of stored plans.
    f->Add(edTIPFOR, ltComboBox_Index);
    f->Add(edCODPLAPADRAO, ltInteger);
    f->Add(ckESTRUTURADMPLCPC26, ltBoolean);
    f->Add(ckDRELeiaute8, ltBoolean);
    f->Add(ckNaturezaTitulo, QStringLiteral("BDDESCONSNATTITULO"), ltBoolean);
    f->Add(ckCadAutomatico, ltBoolean);
    f->Add(cbTotalizadorECD, QStringLiteral("BDTOTALIZADORECD"), ltComboBox_Index);

    f->BeforeLoadFields = [this](TFieldsContainer &) {
        ckCadAutomatico->setEnabled(true);
        ckESTRUTURADMPLCPC26->setEnabled(true);
        // The lookup gets the plan's levels before the stored one is shown.
        carregaTotalizador(-1);
    };
    // FInserindo is cleared first because aplicaOpcoes reads it. The automatic link, CPC 26 and
    // title-nature boxes are then disabled whatever the rules answered; only a DMPL plan with
    // neither grid nor lines gets the CPC 26 box back.
    f->AfterLoadFields = [this](TFieldsContainer &) {
        FInserindo = false;
        habilitaChaveNova(false);
        aplicaOpcoes();
        const int k = edTIPFOR->currentIndex();
        ckCadAutomatico->setEnabled(false);
        ckESTRUTURADMPLCPC26->setEnabled(false);
        ckNaturezaTitulo->setEnabled(false);
        if (k != tpfDMPL)
            ckESTRUTURADMPLCPC26->setChecked(false);
        else if (!TPlanoFormulaMGR::TemEstruturaOuLinhas(ConexaoDoDono(this), codigoPlano())) {
            // The structure can change only while the plan is still empty.
            ckNaturezaTitulo->setChecked(false);
            ckESTRUTURADMPLCPC26->setEnabled(true);
        }
        // Runs last because it picks the container's last edit from what is enabled at that
        // moment, and the lines above have just changed that.
        aplicaTotalizador();
    };
    // The order matters: aplicaOpcoes needs the inserting flag, the enabled state of the chart and
    // copy edits, and the number of totalizer entries, so these three are settled before it is
    // called.
    f->AfterInsert = [this](TFieldsContainer &) {
        FInserindo = true;
        habilitaChaveNova(true);
        carregaTotalizador(0);
        aplicaOpcoes();
    };
    // Remembered so that depoisDeGravar does nothing after a delete; without it the screen could
    // copy lines into a plan that has just been removed.
    f->AfterDelete = [this](TFieldsContainer &) { FDeletando = true; };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { validaGravacao(inconsistente); };
    // This notice only informs. The event has no way to refuse, so the save goes on after the user
    // closes the message.
    f->BeforeConfirmation = [this](TFieldsContainer &) {
        if (edCopiaPlano->isEnabled() && !edCopiaPlano->IsBlank()) {
            const QString aviso = formulas::AvisoPlanoContasDaCopia(ConexaoDoDono(this), edCopiaPlano->ValorInteger(),
                                                                     edCODPLAPADRAO->ValorInteger());
            if (!aviso.isEmpty())
                DlgInfOk(aviso);
        }
    };
    f->BeforePost = [this](TFieldsContainer &, bool &abortar) { antesDeGravar(abortar); };
    f->AfterConfirmation = [this](TFieldsContainer &) { depoisDeGravar(); };
    // The copy source is cleared only here, not in depoisDeGravar, which still has to read it. It
    // needs clearing by hand because the container does not know this edit.
    f->AfterPostClick = [this](TFieldsContainer &) {
        if (FNovoGravado && GetLimpaCampos())
            edCopiaPlano->clear();
    };
}

// A blank edit counts as plan 0, which callers treat as no plan by testing for a code above zero.
int TfrCadPlanoFormulas::codigoPlano() const { return edCODPFOR->IsBlank() ? 0 : edCODPFOR->ValorInteger(); }

// The base chart and the copy source can be chosen only while the plan is new. The enabled state
// of edCopiaPlano is more than appearance: the validation and both save steps read it to decide
// whether a copy source counts, so a code left in the disabled edit is ignored.
void TfrCadPlanoFormulas::habilitaChaveNova(bool novo)
{
    for (QWidget *w : {static_cast<QWidget *>(edCODPLAPADRAO), static_cast<QWidget *>(lbCODPLAPADRAO),
                       static_cast<QWidget *>(pnNomPlaPadrao), static_cast<QWidget *>(edCopiaPlano),
                       static_cast<QWidget *>(lbCopiaPlano)})
        w->setEnabled(novo);
    // The search button is handled apart from the edit, and only when the edit has one.
    if (QAbstractButton *b = edCODPLAPADRAO->BotaoSearch())
        b->setEnabled(novo);
}

// Describes the screen to the rules, applies their answer box by box, and then narrows it for a
// plan already stored. IsNovo is tested besides FInserindo because returning to the code edit
// clears the flag while the record may still be new.
void TfrCadPlanoFormulas::aplicaOpcoes()
{

    formulas::TSituacaoPlano s;
    s.tipo = edTIPFOR->currentIndex();
    s.inserindo = FInserindo;
    s.semPlanoContas = edCODPLAPADRAO->IsBlank();
    s.itensTotalizador = cbTotalizadorECD->count();
    const formulas::TOpcoesPlano o = formulas::OpcoesDoPlano(s);
    aplicaOpcao(ckCadAutomatico, o.vinculo);
    // A stored automatic link is never switched off here.
    if (!FInserindo && ckCadAutomatico->isChecked() && !FieldsContainer->IsNovo())
        ckCadAutomatico->setEnabled(false);
    // The check that follows reads the database, so it stands last in its condition and runs only
    // for a plan with a code whose CPC 26 box would otherwise be enabled.
    aplicaOpcao(ckESTRUTURADMPLCPC26, o.cpc26);
    // An existing plan with lines or a grid keeps its structure.
    if (!FInserindo && o.cpc26.habilitada && codigoPlano() > 0 &&
        TPlanoFormulaMGR::TemEstruturaOuLinhas(ConexaoDoDono(this), codigoPlano()))
        ckESTRUTURADMPLCPC26->setEnabled(false);
    aplicaOpcao(ckDRELeiaute8, o.leiaute8);
    aplicaOpcao(ckNaturezaTitulo, o.natureza);
    // Must stay the final step, since it also chooses the last edit from the enabled states set
    // above.
    aplicaTotalizador();
}

// Only the kind and the entry count are filled in, because only the totalizer's part of the answer
// is used. It is separate from aplicaOpcoes so that reloading the list does not touch the other
// options.
void TfrCadPlanoFormulas::aplicaTotalizador()
{
    formulas::TSituacaoPlano s;
    s.tipo = edTIPFOR->currentIndex();
    s.itensTotalizador = cbTotalizadorECD->count();
    const bool habilitado = formulas::OpcoesDoPlano(s).totalizador.habilitada;
    for (QWidget *w : {static_cast<QWidget *>(cbTotalizadorECD), static_cast<QWidget *>(lbTotalizadorECD),
                       static_cast<QWidget *>(imAjudaTotalizadorECD)})
        w->setEnabled(habilitado);
    defineUltimoEdit();
}

// The container reacts to the user leaving the last edit, so that edit has to be a control that
// can take focus. Call this after any change to what is enabled; otherwise a disabled control
// could remain the last one and never be left. The kind combo is the fallback, as nothing here
// disables it.
void TfrCadPlanoFormulas::defineUltimoEdit()
{
    formulas::TControlesHabilitados h;
    h.totalizador = cbTotalizadorECD->isEnabled();
    h.vinculo = ckCadAutomatico->isEnabled();
    h.copiaPlano = edCopiaPlano->isEnabled();
    h.natureza = ckNaturezaTitulo->isEnabled();
    h.leiaute8 = ckDRELeiaute8->isEnabled();
    h.cpc26 = ckESTRUTURADMPLCPC26->isEnabled();
    h.planoContas = edCODPLAPADRAO->isEnabled();
    QWidget *ultimo = edTIPFOR;
    switch (formulas::UltimoEdit(h)) {
    case formulas::TUltimoEdit::Totalizador: ultimo = cbTotalizadorECD; break;
    case formulas::TUltimoEdit::Vinculo: ultimo = ckCadAutomatico; break;
    case formulas::TUltimoEdit::CopiaPlano: ultimo = edCopiaPlano; break;
    case formulas::TUltimoEdit::Natureza: ultimo = ckNaturezaTitulo; break;
    case formulas::TUltimoEdit::Leiaute8: ultimo = ckDRELeiaute8; break;
    case formulas::TUltimoEdit::CPC26: ultimo = ckESTRUTURADMPLCPC26; break;
    case formulas::TUltimoEdit::PlanoContas: ultimo = edCODPLAPADRAO; break;
    case formulas::TUltimoEdit::Tipo: ultimo = edTIPFOR; break;
    }
    FieldsContainer->setLastEdit(ultimo);
}

// A negative argument asks for the value stored in the current record. Without a current record
// the plan stays 0 and the negative value is later raised to 0, which selects the first entry.
void TfrCadPlanoFormulas::carregaTotalizador(int valorArmazenado)
{
    int plano = 0;
    if (FPlanoFormulaDAO && FPlanoFormulaDAO->Active() && !FPlanoFormulaDAO->IsEmpty() && !FPlanoFormulaDAO->EOF()) {
        plano = int(FPlanoFormulaDAO->FN("BDCODPFOR").AsInteger());
        if (valorArmazenado < 0)
            valorArmazenado = int(FPlanoFormulaDAO->FN("BDTOTALIZADORECD").AsInteger());
    }
    // The fixed row for level 0 keeps the list from being empty, and UNION with GROUP BY gives one
    // row per distinct level. A plan with lines at levels 1, 2 and 3 yields four entries, in level
    // order.
    cbTotalizadorECD->SetSQL(QStringLiteral("SELECT * FROM (SELECT 0 AS BDNIVELFOR, '[Nenhum]' AS BDDESCRICAO "
                                            "UNION SELECT BDNIVELFOR, 'Nível ' || BDNIVELFOR AS BDDESCRICAO "
                                            "FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? AND BDNIVELFOR IS NOT "
                                            "NULL GROUP BY BDNIVELFOR) T ORDER BY BDNIVELFOR"),
                             {plano});
    cbTotalizadorECD->LoadComboLoockup();
    // The value is used as a position in the list and clamped to it. With four entries, 2 selects
    // the third one, while 7 falls back to position 3, the last.
    cbTotalizadorECD->setCurrentIndex(qBound(0, valorArmazenado, cbTotalizadorECD->count() - 1));
    aplicaTotalizador();
}

void TfrCadPlanoFormulas::edTIPFORChange() { aplicaOpcoes(); }

void TfrCadPlanoFormulas::edCODPLAPADRAOExit() { aplicaOpcoes(); }

// The search type is set on every entry rather than once, because the kind may have changed since
// the edit was last used.
void TfrCadPlanoFormulas::edCopiaPlanoEnter()
{
    // A DMPL source may have either structure: the save refuses a CPC 26
    // source for a CPC 26 plan with its own message.
    const int k = edTIPFOR->currentIndex();
    edCopiaPlano->SetTypeCodeZorvantA(k == tpfDMPL ? tcPlanoFormulaDMPLeCPC26 : GetTipoFormulaParaTipoCodigoZorvanta(k));
}

// Ticking the box disables the title-nature option; unticking it enables that option again only if
// the rules allow it for the kind and chart on screen. The title-nature tick is dropped in both
// cases.
void TfrCadPlanoFormulas::ckESTRUTURADMPLCPC26Click()
{

    if (!ckESTRUTURADMPLCPC26->isEnabled())
        return;
    // A plan is never both: the CPC 26 grid has no title lines.
    formulas::TSituacaoPlano s{edTIPFOR->currentIndex(), FInserindo, edCODPLAPADRAO->IsBlank(),
                               cbTotalizadorECD->count()};
    ckNaturezaTitulo->setEnabled(!ckESTRUTURADMPLCPC26->isChecked() && formulas::OpcoesDoPlano(s).natureza.habilitada);
    ckNaturezaTitulo->setChecked(false);
    defineUltimoEdit();
}

// Mirror of the CPC 26 handler. On a DMPL plan, ticking this box disables and unticks CPC 26, and
// unticking it makes CPC 26 available again, still unticked. On other kinds CPC 26 stays disabled.
void TfrCadPlanoFormulas::ckNaturezaTituloClick()
{
    if (!ckNaturezaTitulo->isEnabled())
        return;
    ckESTRUTURADMPLCPC26->setEnabled(!ckNaturezaTitulo->isChecked() && edTIPFOR->currentIndex() == tpfDMPL);
    ckESTRUTURADMPLCPC26->setChecked(false);
    defineUltimoEdit();
}

// Asks only when the box has just been ticked on a plan being inserted. Any answer but yes takes
// the tick back; yes disables the box so that the choice stands.
void TfrCadPlanoFormulas::ckCadAutomaticoClick()
{
    if (!ckCadAutomatico->isChecked() || !FInserindo)
        return;
    const int r = MessageDlgQZMBotoes(
        QStringLiteral("Ao habilitar esse parâmetro, o mesmo não poderá ser desabilitado. Deseja continuar?"),
        mtConfirmation, {{QStringLiteral("&Sim"), mrYes}, {QStringLiteral("&Não"), mrNo}}, mrNo);
    if (r == mrYes) {
        // Off the box before it goes disabled, so that its leaving does not
        // count as leaving the last edit forwards.
        ckCadAutomatico->clearFocus();
        ckCadAutomatico->setEnabled(false);
    } else
        ckCadAutomatico->setChecked(false);
    // The box may have been the last edit and may now be disabled, so the last edit is chosen
    // again.
    defineUltimoEdit();
}

// Stops at the first problem, with the blank checks ahead of the rules that need the connection.
// It only ever sets inconsistente to true, so a refusal made before it is kept.
void TfrCadPlanoFormulas::validaGravacao(bool &inconsistente)
{
    // Trimmed first, so a short name made only of spaces counts as blank.
    if (edAPEPFOR->text().trimmed().isEmpty()) {
        DlgWarOk(QStringLiteral("Informe o apelido."));
        edAPEPFOR->setFocus();
        inconsistente = true;
        return;
    }
    if (edNOMPFOR->text().trimmed().isEmpty()) {
        DlgWarOk(QStringLiteral("Informe o nome."));
        edNOMPFOR->setFocus();
        inconsistente = true;
        return;
    }
    formulas::TDadosGravacaoPlano d;
    d.plano = codigoPlano();
    d.inserindo = FieldsContainer->IsNovo();
    d.tipo = edTIPFOR->currentIndex();
    // The stored kind is filled in only for an existing plan, so that the rules can compare it
    // with the one on screen.
    if (!d.inserindo && FPlanoFormulaDAO)
        d.tipoArmazenado = FPlanoFormulaDAO->GetTIPFOR();
    d.cpc26 = ckESTRUTURADMPLCPC26->isChecked();
    // Zero stands for no copy.
    d.copiaDe = edCopiaPlano->isEnabled() && !edCopiaPlano->IsBlank() ? edCopiaPlano->ValorInteger() : 0;
    const formulas::TRecusaPlano r = formulas::ValidaGravacaoPlano(ConexaoDoDono(this), d);
    if (!r.recusada())
        return;
    inconsistente = true;
    // After the container has put the focus back where a refusal leaves it.
    if (r.foco == formulas::TFocoRecusa::CopiaPlano)
        QTimer::singleShot(0, edCopiaPlano, [this] { edCopiaPlano->setFocus(); });
    // The flag changes only the style of the message; the save is refused either way.
    if (r.informacao)
        DlgInfOk(r.mensagem);
    else
        DlgWarOk(r.mensagem);
}

void TfrCadPlanoFormulas::antesDeGravar(bool &abortar)
{
    // Saving moves the focus to the code edit, whose entering clears the
    // inserting flag: what happens after the save is decided now.
    FNovoGravado = FInserindo;
    // A copy source that does not exist takes the save back.
    if (edCopiaPlano->isEnabled() && !edCopiaPlano->IsBlank() && !edCopiaPlano->Vale()) {
        DlgWarOk(edCopiaPlano->GetMensagemInconsistencia());
        edCopiaPlano->setFocus();
        abortar = true;
    }
}

// Works after the save because the copy and the account selection both need the plan's final code.
// The copy runs first, and both steps can happen for the same new plan.
void TfrCadPlanoFormulas::depoisDeGravar()
{
    if (FDeletando)
        return;
    const int plano = codigoPlano();
    const int copiaDe = edCopiaPlano->IsBlank() ? 0 : edCopiaPlano->ValorInteger();
    // A plan is never copied onto itself: saving plan 12 with 12 as its source skips the copy.
    if (edCopiaPlano->isEnabled() && copiaDe > 0 && copiaDe != plano) {
        FCriaPlanoCopia->SetCodigoNovoPlano(plano);
        FCriaPlanoCopia->SetApelidoNovoPlano(edAPEPFOR->text());
        FCriaPlanoCopia->SetCodigoCopiar(copiaDe);
        FCriaPlanoCopia->SetESTRUTURADMPLCPC26(ckESTRUTURADMPLCPC26->isChecked());
        FCriaPlanoCopia->SetRelatorio(edTIPFOR->currentIndex());
        FCriaPlanoCopia->SetVinculoPlanoContas(ckCadAutomatico->isChecked());
        FCriaPlanoCopia->CriarCopia();
    }
    // A new plan tied to a chart takes its first lines from the chart.
    if (FNovoGravado && plano > 0 && !edCODPLAPADRAO->IsBlank() && !ckESTRUTURADMPLCPC26->isChecked()) {
        // The selection is remembered only if it was really shown. FSelecaoContas is a QPointer,
        // so it turns null by itself once that window is destroyed.
        auto *selecao = new TfrSelecionaContasFormulas(this, plano, edCODPLAPADRAO->ValorInteger());
        if (TPackagesUtil::Exibe(selecao, nullptr, TListaObj(), {}))
            FSelecaoContas = selecao;
    }
}

// The selection was created with this screen as its parent, so it is closed before the screen
// itself.
void TfrCadPlanoFormulas::FormClose()
{
    if (FSelecaoContas)
        FSelecaoContas->close();
    TfrCadastro_Padrao_QZM::FormClose();
}

// The text is the key of the class registry, so the registering and unregistering calls must use
// the same one.
void uCadPlanoFormulas_Initialization() { RegisterClass<TfrCadPlanoFormulas>(QStringLiteral("TfrCadPlanoFormulas")); }
void uCadPlanoFormulas_Finalization() { UnRegisterClass(QStringLiteral("TfrCadPlanoFormulas")); }

} // namespace zorv
