/*
 * Builds and drives the edit screen that gives an online plan its debit account, credit account
 * and history for each extra value of a spreadsheet line. The plan edit is the master of the other
 * code edits, which montaAbas creates in groups of three and keeps in FValores. Loading, inserting
 * or leaving the plan forwards runs ajustaPlanos, which looks up the chart and history plan and
 * stores them on the plan edit. Saving passes through ValidaGravacao, which asks for a plan and at
 * least one other code.
 */
#include "integration/uCadPreparacaoImpLancPlanilha.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Shared by the exit handler and the save check, so both show the same message.
const QString &uCadPrepPlan_MsgPlano()
{
    static const QString t = QStringLiteral("Necessário informar o Plano de contabilização!");
    return t;
}

} // namespace

TfrCadPreparacaoImpLancPlanilha::TfrCadPreparacaoImpLancPlanilha(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadPreparacaoImpLancPlanilha"));
    setWindowTitle(QStringLiteral("Preparação para importação via planilha eletrônica"));
    resize(720, 470);
    // The layout belongs to the panel and needs no variable: both builders fetch it with layout()
    // and cast it to QVBoxLayout, so its type must not change alone.
    new QVBoxLayout(pnCadastro_Padrao);
    // The plan edit must exist before the tabs are built, because montaGrupo hands it to each code
    // edit as its master.
    montaPainelPlano();
    montaAbas();
}

TfrCadPreparacaoImpLancPlanilha::~TfrCadPreparacaoImpLancPlanilha() = default;

void TfrCadPreparacaoImpLancPlanilha::montaPainelPlano()
{
    QWidget *p = pnCadastro_Padrao;
    edCODPLANOONLINE = new TEdit_Codigo_Search_ZorvantA(p);
    edCODPLANOONLINE->setObjectName(QStringLiteral("edCODPLANOONLINE"));
    edCODPLANOONLINE->SetTypeCodeZorvantA(tcConfOnline);
    edCODPLANOONLINE->SetDigitos(6);
    edCODPLANOONLINE->SetAceitaRetornoNulo(true);
    edCODPLANOONLINE->setFixedWidth(80);
    pnNomPlanoOnline = novoPainelNome(p, "pnNomPlanoOnline");
    edCODPLANOONLINE->SetPainelDescricao(pnNomPlanoOnline);
    lbCODPLANOONLINE = new QLabel(QStringLiteral("* Plano de contabilização:"), p);
    lbCODPLANOONLINE->setObjectName(QStringLiteral("lbCODPLANOONLINE"));
    lbCODPLANOONLINE->setBuddy(edCODPLANOONLINE);
    connect(edCODPLANOONLINE, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind como) { edCODPLANOONLINEExit(como); });

    auto *linha = new QHBoxLayout;
    linha->addWidget(lbCODPLANOONLINE);
    linha->addWidget(edCODPLANOONLINE);
    linha->addWidget(pnNomPlanoOnline, 1);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(linha);
}

// Builds the box of one extra value, with a row each for debit, credit and history, and returns
// the pointers. The widgets are owned by their Qt parents, so the struct can be copied freely and
// must not delete them.
TfrCadPreparacaoImpLancPlanilha::EditsValor TfrCadPreparacaoImpLancPlanilha::montaGrupo(QWidget *pai,
                                                                                       TValorAdicionalPlanilha v,
                                                                                       const QString &titulo)
{
    // Control names follow the columns: edMULTADEB -> BDMULTADEB.
    const QString prefixo = TZORV_PREPARACAO_IMP_PLANILHAMGR::PrefixoColunas(v).mid(2);
    EditsValor e;
    e.grupo = new QGroupBox(titulo, pai);
    e.grupo->setObjectName(QStringLiteral("gb") + prefixo);
    auto *g = new QGridLayout(e.grupo);
    int linha = 0;
    // Adds one row of label, edit and name panel. The row counter is captured by reference and
    // moves on after each call, so the order of the calls below is the order on screen.
    auto codigo = [&](const QString &sufixo, const QString &caption, TTipoCodigo kind) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(e.grupo);
        // With prefix MULTA and suffix DEB this gives edMULTADEB. SetDAOFactory adds these edits
        // without naming a column, so keep the names in step with the columns.
        ed->setObjectName(QStringLiteral("ed") + prefixo + sufixo);
        ed->SetTypeCodeZorvantA(kind);
        // Ties the edit to the plan edit, where ajustaPlanos stores the chart and history plan to
        // be used.
        ed->SetEditMaster(edCODPLANOONLINE);
        ed->SetAceitaRetornoNulo(true);
        ed->setFixedWidth(80);
        auto *painel = new QLabel(e.grupo);
        painel->setObjectName(QStringLiteral("pnNom") + prefixo + sufixo);
        painel->setFrameShape(QFrame::StyledPanel);
        ed->SetPainelDescricao(painel);
        auto *r = new QLabel(caption, e.grupo);
        r->setObjectName(QStringLiteral("lb") + prefixo + sufixo);
        r->setBuddy(ed);
        g->addWidget(r, linha, 0);
        g->addWidget(ed, linha, 1);
        g->addWidget(painel, linha, 2);
        ++linha;
        return ed;
    };
    e.debito = codigo(QStringLiteral("DEB"), QStringLiteral("Conta débito:"), tcContasPlanoContasAnalitica);
    e.credito = codigo(QStringLiteral("CRED"), QStringLiteral("Conta crédito:"), tcContasPlanoContasAnalitica);
    e.historico = codigo(QStringLiteral("HIST"), QStringLiteral("Histórico:"), tcHistPlanoHistoricos);
    // The history edit answers the history's code, whatever the kind returns.
    e.historico->SetCampoRetorno(QStringLiteral("BDCODTPHI"));
    g->setColumnMinimumWidth(0, 110);
    g->setColumnStretch(2, 1);
    return e;
}

void TfrCadPreparacaoImpLancPlanilha::montaAbas()
{
    pcPreparacao = new QTabWidget(pnCadastro_Padrao);
    pcPreparacao->setObjectName(QStringLiteral("pcPreparacao"));
    auto aba = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(nome));
        new QVBoxLayout(w);
        pcPreparacao->addTab(w, titulo);
        return w;
    };
    tsPrincipal = aba("tsPrincipal", QStringLiteral("Principal"));
    tsAdicionais = aba("tsAdicionais", QStringLiteral("Adicionais"));

    // Indexed by TValorAdicionalPlanilha, so the titles must stay in the order of that enum; a
    // swap would put a caption over another value's columns.
    const QString titulos[vaQuantidade] = {QStringLiteral("Multa"),   QStringLiteral("Juros"),   QStringLiteral("Descontos"),
                                           QStringLiteral("Valor 1"), QStringLiteral("Valor 2"), QStringLiteral("Valor 3"),
                                           QStringLiteral("Valor 4"), QStringLiteral("Valor 5")};
    for (int v = 0; v < vaQuantidade; ++v) {
        // Values up to vaDesconto go on the first tab and the rest on the second: "Descontos" is
        // the last box of "Principal" and "Valor 1" the first of "Adicionais".
        QWidget *pai = v <= vaDesconto ? tsPrincipal : tsAdicionais;
        FValores[size_t(v)] = montaGrupo(pai, TValorAdicionalPlanilha(v), titulos[v]);
        static_cast<QVBoxLayout *>(pai->layout())->addWidget(FValores[size_t(v)].grupo);
    }
    // The stretch is added after the boxes, so spare height gathers below them instead of
    // spreading them apart.
    for (QWidget *a : {tsPrincipal, tsAdicionais})
        static_cast<QVBoxLayout *>(a->layout())->addStretch(1);
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(pcPreparacao, 1);
}

TDAOFactory *TfrCadPreparacaoImpLancPlanilha::SetDAOFactory()
{
    FPreparacaoDAO = TZORV_PREPARACAO_IMP_PLANILHAMGR::CreateMgr(this, true);
    FPreparacaoDAO->SetSearch(QStringLiteral("TfrConsultaPreparacaoImpPlanilha"));
    TFieldsContainer *f = FieldsContainer;
    // The plan is the only edit added with its column name spelled out.
    f->Add(edCODPLANOONLINE, QStringLiteral("BDCODPLANOONLINE"), ltInteger, true);
    // FValores must be filled by now; the constructor does that through montaAbas, and a null edit
    // would be added otherwise.
    for (const EditsValor &e : FValores)
        for (TEdit_Codigo_Search_ZorvantA *ed : {e.debito, e.credito, e.historico})
            f->Add(ed, ltInteger);
    // The plans are set before the codes are validated, so that each name is looked up in the
    // chart or history plan of the record just loaded, not of the one shown before.
    f->AfterLoadFields = [this](TFieldsContainer &) {
        ajustaPlanos();
        // The names of the codes loaded are shown beside them.
        for (const EditsValor &e : FValores)
            for (TEdit_Codigo_Search_ZorvantA *ed : {e.debito, e.credito, e.historico})
                if (!ed->IsBlank())
                    ed->Validar();
    };
    // A new record refreshes the plans too, so those of the previous record do not linger.
    f->AfterInsert = [this](TFieldsContainer &) { ajustaPlanos(); };
    // The result is inverted: ValidaGravacao answers true for "may be saved", while the flag means
    // "inconsistent".
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { inconsistente = !ValidaGravacao(); };
    return FPreparacaoDAO;
}

void TfrCadPreparacaoImpLancPlanilha::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edCODPLANOONLINE->setFocus(Qt::OtherFocusReason);
}

void TfrCadPreparacaoImpLancPlanilha::ajustaPlanos()
{
    // Both are cleared first, so a blank plan leaves 0 in them and that 0 is passed on below in
    // place of the former plan's numbers.
    FPlanoContas = FPlanoHistorico = 0;
    if (!edCODPLANOONLINE->IsBlank())
        TZORV_PREPARACAO_IMP_PLANILHAMGR::PlanosDoPlanoOnline(ConexaoDoDono(FPreparacaoDAO),
                                                             edCODPLANOONLINE->ValorInteger(), &FPlanoContas,
                                                             &FPlanoHistorico);
    // Stored on the plan edit alone; the account and history edits have it as their master.
    edCODPLANOONLINE->SetCodigoPlanoContas(FPlanoContas);
    edCODPLANOONLINE->SetCodigoPlanoHistoricos(FPlanoHistorico);
}

void TfrCadPreparacaoImpLancPlanilha::edCODPLANOONLINEExit(TExitKind como)
{
    // Only Tab, Enter and Down count as going forwards. Any other exit returns here, with no
    // message and no refresh of the plans.
    if (como != TExitKind::Tab && como != TExitKind::Enter && como != TExitKind::Down)
        return;
    // Zero and negative codes are treated like a blank. The edit is also the timer's context
    // object, so the pending focus call is dropped if the edit is destroyed first.
    if (edCODPLANOONLINE->IsBlank() || edCODPLANOONLINE->ValorInteger() <= 0) {
        DlgInfOk(uCadPrepPlan_MsgPlano());
        // After the focus change that is still under way.
        QTimer::singleShot(0, edCODPLANOONLINE, [e = edCODPLANOONLINE] { e->setFocus(Qt::OtherFocusReason); });
        return;
    }
    ajustaPlanos();
}

// Checks the plan first, then looks for one filled code, and shows a warning for whichever is
// missing. A plan with only the fine's debit account filled passes; a plan with every other code
// at 0 does not.
bool TfrCadPreparacaoImpLancPlanilha::ValidaGravacao()
{
    if (edCODPLANOONLINE->IsBlank() || edCODPLANOONLINE->ValorInteger() <= 0) {
        DlgWarOk(uCadPrepPlan_MsgPlano());
        edCODPLANOONLINE->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The first code above 0 settles it. Debit, credit and history are not checked against each
    // other, so a debit without a credit is accepted.
    for (const EditsValor &e : FValores)
        for (TEdit_Codigo_Search_ZorvantA *ed : {e.debito, e.credito, e.historico})
            if (ed->ValorInteger() > 0)
                return true;
    DlgWarOk(QStringLiteral("Preencha corretamente os campos para salvar a preparação!"));
    return false;
}

void uCadPreparacaoImpLancPlanilha_Initialization()
{
    RegisterClass<TfrCadPreparacaoImpLancPlanilha>(QStringLiteral("TfrCadPreparacaoImpLancPlanilha"));
}

// Must be given the same string as the registration above.
void uCadPreparacaoImpLancPlanilha_Finalization() { UnRegisterClass(QStringLiteral("TfrCadPreparacaoImpLancPlanilha")); }

} // namespace zorv
