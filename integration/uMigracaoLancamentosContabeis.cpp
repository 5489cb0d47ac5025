/*
 * Edits an accounting migration definition, picks its companies, saves it and can run it. A
 * definition has one of two kinds, PRISMO or other systems, whose tabs share columns:
 * FieldsContainer binds the common fields, while its BeforeLoadFields and BeforePost hooks move
 * those of the kind. Validation stores the user's answer in FConfirmacao, which the audit text and
 * IniciaImportacao read later, so it must come before posting. An insertion holds m_txInsercao
 * open from the reservation of its code until it is applied or fails. The run goes through a
 * replaceable executor and then opens the conference filter.
 */
#include "integration/uMigracaoLancamentosContabeis.h"

#include "integration/ImportacaoMigracaoLancContabeis.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Connection.h"
#include "platform/migracao/TMigracaoLancamentosPrismoMgr.h"
#include "platform/db/Transaction.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrLista_Selecao_Empresas_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Holds the executor that SetExecutor stores and executaMigracao reads. Being a local static, it
// is built on first use and shared by every form of the process. It starts empty, which selects
// executorPadrao.
TfrMigracaoLancamentosContabeis::TExecutor &uMigLanc_Executor()
{
    static TfrMigracaoLancamentosContabeis::TExecutor e;
    return e;
}

// Built on first use and handed out by reference. The text stops at "para o" because the
// constructor appends the system name.
const QString &uMigLanc_Caption()
{
    static const QString t = QStringLiteral("Migração contábil para o");
    return t;
}

// Validation messages take the field's name from its label on screen, so changing a caption in the
// builders changes the message too. A null label gives an empty name.
QString uMigLanc_Rotulo(const QLabel *l)
{
    return l ? l->text() : QString();
}

// The expected last folders of a path, as the messages show them.
QString uMigLanc_Cauda(const QStringList &pastas)
{
    // QZM, ZORV and EMPRESAS come out as "QZM\ZORV\EMPRESAS", the quotes being part of the text.
    return QStringLiteral("\"") + pastas.join(QLatin1Char('\\')) + QStringLiteral("\"");
}

// An invalid or unfilled date gives an empty text, so the audit line keeps its caption with
// nothing after it. The edit must exist: unlike the label and box helpers, this one does not test
// for null.
QString uMigLanc_Data(const TEdit_Date_Padrao_QZM *ed)
{
    const QDate d = ed->GetData();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A null box counts as unticked.
bool uMigLanc_Marcado(const QCheckBox *c)
{
    return c && c->isChecked();
}

// The text in which BeforePost stores BDUTILIZARCC; BeforeLoadFields reads the same column back
// with AsBoolean.
QString uMigLanc_Bool(bool v)
{
    return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// Builds the controls only. The data managers come later, in SetDAOFactory and FormCreate, and the
// group boxes are connected in FormShow.
TfrMigracaoLancamentosContabeis::TfrMigracaoLancamentosContabeis(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frMigracaoLancamentosContabeis"));
    setWindowTitle(interpretMarkers(uMigLanc_Caption() + QStringLiteral(" ^")
                                    + TControleNomeSistema::getNomeSistema()));
    resize(860, 640);
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    // The definition panel must come before the tabs: several edits there take edCODPLANOONLINE as
    // their master, and the pointer is set here.
    montaPainelDefinicao();
    montaAbas();
    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));

    // Besides opening the company list, this button is the control that the "no companies
    // selected" message points to in FieldsContainerOnValidateOK.
    spEmpresa = tlbCadastro_Padrao->AddButton(QStringLiteral("spEmpresa"), QStringLiteral("Empresas"),
                                              QStringLiteral("Selecionar empresas para o processo"),
                                              QStyle::SP_FileDialogListView);
    tlbCadastro_Padrao->MoveBefore(spEmpresa, spCancelar);
    connect(spEmpresa, &QToolButton::clicked, this, [this] { spEmpresaClick(); });
}

TfrMigracaoLancamentosContabeis::~TfrMigracaoLancamentosContabeis()
{
    // An insert that never reached its end leaves nothing behind.
    m_txInsercao.reset();
}

// Replaces the executor for the whole process, not for one form. It is read when a run starts, so
// the change counts from the next run; an empty function brings executorPadrao back.
void TfrMigracaoLancamentosContabeis::SetExecutor(TExecutor executor)
{
    uMigLanc_Executor() = std::move(executor);
}

// ---- building ----------------------------------------------------------------------

TEdit_Codigo_Search_ZorvantA *TfrMigracaoLancamentosContabeis::codigo(QWidget *pai, QGridLayout *g, int &linha,
                                                                      const char *nome, const QString &caption,
                                                                      TTipoCodigo kind, QLabel **rotulo, int digitos)
{
    // Builds one grid row, with the label, the code edit and the name panel in columns 0, 1 and 2.
    // The name must start with a two-letter prefix, because nome + 2 skips it: "edCODIGO" yields
    // the label "lbCODIGO" and the panel name "pnNomCODIGO".
    auto *ed = new TEdit_Codigo_Search_ZorvantA(pai);
    ed->setObjectName(QString::fromLatin1(nome));
    ed->SetTypeCodeZorvantA(kind);
    ed->SetDigitos(digitos);
    ed->SetAceitaRetornoNulo(true);
    ed->setFixedWidth(80);
    // The pnNom prefix is more than a naming habit: limpaControles finds the name panels by it and
    // empties them, while other labels keep their text. The byte array is a temporary, so the
    // pointer passed is valid only during this call.
    auto *painel = novoPainelNome(pai, (QByteArray("pnNom") + (nome + 2)).constData());
    ed->SetPainelDescricao(painel);
    auto *l = new QLabel(caption, pai);
    l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nome + 2));
    l->setBuddy(ed);
    g->addWidget(l, linha, 0);
    g->addWidget(ed, linha, 1);
    g->addWidget(painel, linha, 2);
    // linha is a reference, so the caller's next control lands on the following row without
    // counting by hand.
    ++linha;
    // rotulo may be null when the caller does not need the label.
    if (rotulo)
        *rotulo = l;
    return ed;
}

// Adds a three-column grid under whatever the tab already holds; column 2 takes the spare width.
// The cast is unchecked, so the tab's layout must be a QVBoxLayout, as montaAbas creates it.
QGridLayout *TfrMigracaoLancamentosContabeis::grade(QWidget *aba)
{
    auto *g = new QGridLayout;
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(0, 230);
    static_cast<QVBoxLayout *>(aba->layout())->addLayout(g);
    return g;
}

// Builds the fields that identify a definition whatever its kind: plan, code and description.
void TfrMigracaoLancamentosContabeis::montaPainelDefinicao()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    g->setColumnStretch(2, 1);
    g->setColumnMinimumWidth(0, 170);
    // The two calls to codigo take rows 0 and 1 and leave linha at 2, where the description goes.
    int linha = 0;
    edCODPLANOONLINE = codigo(p, g, linha, "edCODPLANOONLINE", QStringLiteral("Plano de contabilização:"),
                              tcConfOnline, &lbCODPLANOONLINE);
    pnNomPlanoOnline = qobject_cast<QLabel *>(edCODPLANOONLINE->PainelDescricao());
    edCODIGO = codigo(p, g, linha, "edCODIGO", QStringLiteral("Código:"), tcMigracaoLancContabil, &lbCODIGO, 9);
    // The code is looked up under the plan chosen above it, so the plan has to be filled first.
    edCODIGO->SetEditMaster(edCODPLANOONLINE);
    // A new definition's code is given when it is saved.
    edCODIGO->SetAceitaNaoCadastrado(true);
    edDescricao = new TEdit_String_Padrao(p);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(300);
    lbDescricao = new QLabel(QStringLiteral("Descrição:"), p);
    lbDescricao->setObjectName(QStringLiteral("lbDescricao"));
    lbDescricao->setBuddy(edDescricao);
    g->addWidget(lbDescricao, linha, 0);
    g->addWidget(edDescricao, linha, 1, 1, 2);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);

    connect(edCODPLANOONLINE, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind como) { edCODPLANOONLINEExit(como); });
    connect(edCODIGO, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind como) { edCODIGOExit(como); });
    connect(edDescricao, &TEdit_String_Padrao::OnEnter, this, [this](TExitKind como) { edDescricaoEnter(como); });
}

// Creates the three tabs and then fills them. The builders read tsDadosGerais, tsOutros and
// tsConfGerais, so these must be assigned before the montaAba calls.
void TfrMigracaoLancamentosContabeis::montaAbas()
{
    pgCadastro_Padrao_Filho = new QTabWidget(pnCadastro_Padrao);
    pgCadastro_Padrao_Filho->setObjectName(QStringLiteral("pgCadastro_Padrao_Filho"));
    // Gives the tab the QVBoxLayout that grade and the tab builders later cast to without
    // checking.
    auto aba = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(nome));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(10, 8, 10, 8);
        pgCadastro_Padrao_Filho->addTab(w, titulo);
        return w;
    };
    tsDadosGerais = aba("tsDadosGerais", QStringLiteral("Sistemas Prismo"));
    tsOutros = aba("tsOutros", QStringLiteral("Outros sistemas"));
    tsConfGerais = aba("tsConfGerais", QStringLiteral("Configurações gerais"));
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(pgCadastro_Padrao_Filho, 1);
    montaAbaPrismo();
    montaAbaOutros();
    montaAbaConfGerais();
}

// Builds the PRISMO tab. The kind box stays above the grid, and three further boxes each have a
// panel whose fields count only while the box is ticked; grupoDe records those pairs.
void TfrMigracaoLancamentosContabeis::montaAbaPrismo()
{
    QWidget *t = tsDadosGerais;
    auto *lt = static_cast<QVBoxLayout *>(t->layout());
    ckMigrarPrismo = novaCaixa(t, "ckMigrarPrismo", QStringLiteral("Migrar lançamentos contábeis da linha PRISMO"));
    lt->addWidget(ckMigrarPrismo);
    QGridLayout *g = grade(t);
    int linha = 0;
    edDataPartirDe = new TEdit_Date_Padrao_QZM(tdData, t);
    edDataPartirDe->setObjectName(QStringLiteral("edDataPartirDe"));
    edDataPartirDe->setFixedWidth(100);
    lbDataPartirDe = new QLabel(QStringLiteral("Migrar lançamentos à partir de:"), t);
    lbDataPartirDe->setObjectName(QStringLiteral("lbDataPartirDe"));
    lbDataPartirDe->setBuddy(edDataPartirDe);
    g->addWidget(lbDataPartirDe, linha, 0);
    g->addWidget(edDataPartirDe, linha++, 1);
    edDeParaPlanContas = codigo(t, g, linha, "edDeParaPlanContas", QStringLiteral("De/para plano de contas:"),
                                tcPreparacaoPlanoContas, &lbDeParaPlanContas);
    // The account mapping is looked up under the accounting plan, hence the plan edit as its
    // master.
    edDeParaPlanContas->SetEditMaster(edCODPLANOONLINE);
    ckCentroCusto = novaCaixa(t, "ckCentroCusto", QStringLiteral("Utilizar centro de custo"));
    g->addWidget(ckCentroCusto, linha++, 0, 1, 3);

    pnCentroCusto = new QGroupBox(t);
    pnCentroCusto->setObjectName(QStringLiteral("pnCentroCusto"));
    auto *gc = new QGridLayout(pnCentroCusto);
    gc->setColumnStretch(2, 1);
    gc->setColumnMinimumWidth(0, 218);
    int lc = 0;
    edPlanoCentro = codigo(pnCentroCusto, gc, lc, "edPlanoCentro", QStringLiteral("Plano centro de custo:"),
                           tcPlanoCentroCustos, &lbPlanoCentro);
    edDeParaCentro = codigo(pnCentroCusto, gc, lc, "edDeParaCentro", QStringLiteral("De/para plano centro de custo:"),
                            tcPreparacaoCentroCusto, &lbDeParaCentro);
    // The master here is the cost-centre plan, not the accounting plan. A mapping belongs to one
    // such plan, so edPlanoCentroExit empties this edit when the plan changes.
    edDeParaCentro->SetEditMaster(edPlanoCentro);
    g->addWidget(pnCentroCusto, linha++, 0, 1, 3);

    edDIR_EMP_ZORVANTA = new TEdit_Diretorio_Padrao_QZM(t);
    edDIR_EMP_ZORVANTA->setObjectName(QStringLiteral("edDIR_EMP_ZORVANTA"));
    edDIR_EMP_ZORVANTA->SetTipo(todAbrirPasta);
    // Checked by components on confirming, whatever case or separator.
    edDIR_EMP_ZORVANTA->setValidar(false);
    edDIR_EMP_ZORVANTA->setMaxLength(1500);
    edDIR_EMP_ZORVANTA->setToolTip(QStringLiteral("Exemplo: C:\\QZM\\ZORV\\EMPRESAS"));
    edDIR_EMP_ZORVANTA->setPlaceholderText(QStringLiteral("C:\\QZM\\ZORV\\EMPRESAS"));
    lbDIR_EMP_ZORVANTA = new QLabel(QStringLiteral("Caminho empresa (Prismo Zorvanta):"), t);
    lbDIR_EMP_ZORVANTA->setObjectName(QStringLiteral("lbDIR_EMP_ZORVANTA"));
    lbDIR_EMP_ZORVANTA->setBuddy(edDIR_EMP_ZORVANTA);
    g->addWidget(lbDIR_EMP_ZORVANTA, linha, 0);
    g->addWidget(edDIR_EMP_ZORVANTA, linha++, 1, 1, 2);

    ckLancComParticipantes =
        novaCaixa(t, "ckLancComParticipantes", QStringLiteral("Importar lançamentos com participantes"));
    g->addWidget(ckLancComParticipantes, linha++, 0, 1, 3);
    pnLancComParticipantes = new QGroupBox(t);
    pnLancComParticipantes->setObjectName(QStringLiteral("pnLancComParticipantes"));
    auto *gp = new QGridLayout(pnLancComParticipantes);
    gp->setColumnStretch(1, 1);
    gp->setColumnMinimumWidth(0, 218);
    ckIMP_CLIENTE_TOLVENA =
        novaCaixa(pnLancComParticipantes, "ckIMP_CLIENTE_TOLVENA", QStringLiteral("Importar clientes do Prismo Tolvena"));
    ckIMP_FORNECEDOR_TOLVENA = novaCaixa(pnLancComParticipantes, "ckIMP_FORNECEDOR_TOLVENA",
                                         QStringLiteral("Importar fornecedores do Prismo Tolvena"));
    edBASE_TOLVENA = new TEdit_Diretorio_Padrao_QZM(pnLancComParticipantes);
    edBASE_TOLVENA->setObjectName(QStringLiteral("edBASE_TOLVENA"));
    edBASE_TOLVENA->SetTipo(todAbrirPasta);
    // As with the company folder, the path is judged on confirming, by the pasta helper in
    // FieldsContainerOnValidateOK.
    edBASE_TOLVENA->setValidar(false);
    edBASE_TOLVENA->setMaxLength(1500);
    edBASE_TOLVENA->setToolTip(QStringLiteral("Exemplo: C:\\QZM\\KOYU\\BASE"));
    edBASE_TOLVENA->setPlaceholderText(QStringLiteral("C:\\QZM\\KOYU\\BASE"));
    lbBASE_TOLVENA = new QLabel(QStringLiteral("Caminho base (Prismo Tolvena):"), pnLancComParticipantes);
    lbBASE_TOLVENA->setObjectName(QStringLiteral("lbBASE_TOLVENA"));
    lbBASE_TOLVENA->setBuddy(edBASE_TOLVENA);
    ckSOMENTE_PART_ATIVOS = novaCaixa(pnLancComParticipantes, "ckSOMENTE_PART_ATIVOS",
                                      QStringLiteral("Importar somente participantes ativos"));
    gp->addWidget(ckIMP_CLIENTE_TOLVENA, 0, 0, 1, 2);
    gp->addWidget(ckIMP_FORNECEDOR_TOLVENA, 1, 0, 1, 2);
    gp->addWidget(lbBASE_TOLVENA, 2, 0);
    gp->addWidget(edBASE_TOLVENA, 2, 1);
    gp->addWidget(ckSOMENTE_PART_ATIVOS, 3, 0, 1, 2);
    g->addWidget(pnLancComParticipantes, linha++, 0, 1, 3);

    ckCONTABILIZAR_FILAL_MATRIZ = novaCaixa(t, "ckCONTABILIZAR_FILAL_MATRIZ",
                                            QStringLiteral("Contabilizar lançamentos da filial consolidando na matriz"));
    g->addWidget(ckCONTABILIZAR_FILAL_MATRIZ, linha++, 0, 1, 3);
    ckIMPLANTAR_SALDO_ANTERIOR = novaCaixa(t, "ckIMPLANTAR_SALDO_ANTERIOR",
                                           QStringLiteral("Implantar saldo anterior à data de migração"));
    g->addWidget(ckIMPLANTAR_SALDO_ANTERIOR, linha++, 0, 1, 3);
    pnIMPLANTAR_SALDO_ANTERIOR = new QGroupBox(t);
    pnIMPLANTAR_SALDO_ANTERIOR->setObjectName(QStringLiteral("pnIMPLANTAR_SALDO_ANTERIOR"));
    auto *gs = new QGridLayout(pnIMPLANTAR_SALDO_ANTERIOR);
    gs->setColumnStretch(2, 1);
    gs->setColumnMinimumWidth(0, 218);
    int ls = 0;
    edCODHIST = codigo(pnIMPLANTAR_SALDO_ANTERIOR, gs, ls, "edCODHIST", QStringLiteral("Histórico:"),
                       tcHistPlanoHistoricos, &lbCODHIST);
    // Histories are looked up through the accounting plan, using the history plan that
    // ajustaPlanos puts on its edit.
    edCODHIST->SetEditMaster(edCODPLANOONLINE);
    edCOMPL = new TEdit_Memo_Complemento_QZM(pnIMPLANTAR_SALDO_ANTERIOR);
    edCOMPL->setObjectName(QStringLiteral("edCOMPL"));
    edCOMPL->SetMaxLength(32700);
    edCOMPL->setFixedHeight(56);
    edCOMPL->setToolTip(QStringLiteral("Variáveis: D, C, M, N, F, T, AD, AC, DC, PD, PC, CNPJCPF_PD, CNPJCPF_PC, "
                                       "EMP_D, EMP_C, UND_D, UND_C, ADQ_D, ADQ_C, CTT_D, CTT_C"));
    lbCOMPL = new QLabel(QStringLiteral("Complemento:"), pnIMPLANTAR_SALDO_ANTERIOR);
    lbCOMPL->setObjectName(QStringLiteral("lbCOMPL"));
    lbCOMPL->setBuddy(edCOMPL);
    gs->addWidget(lbCOMPL, ls, 0, Qt::AlignTop);
    gs->addWidget(edCOMPL, ls, 1, 1, 2);
    g->addWidget(pnIMPLANTAR_SALDO_ANTERIOR, linha++, 0, 1, 3);
    lt->addStretch(1);

    connect(edPlanoCentro, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind como) { edPlanoCentroExit(como); });
    connect(edCOMPL, &TEdit_Memo_Complemento_QZM::OnExit, this, [this](TExitKind como) { edCOMPLExit(como); });
    // QCheckBox has no signal for leaving it, so a helper object attached to the box reports the
    // exit and its direction.
    auto *saidaSaldo = new ControlExit(ckIMPLANTAR_SALDO_ANTERIOR);
    connect(saidaSaldo, &ControlExit::exited, this, [this](TExitKind como) { ckIMPLANTAR_SALDO_ANTERIORExit(como); });
    connect(ckMigrarPrismo, &QCheckBox::clicked, this, [this] { ckMigrarPrismoClick(); });
}

// Builds the tab of the other systems. It repeats the date, account mapping and cost-centre fields
// of the PRISMO tab as separate controls, though both sets end up in the same columns.
void TfrMigracaoLancamentosContabeis::montaAbaOutros()
{
    QWidget *t = tsOutros;
    auto *lt = static_cast<QVBoxLayout *>(t->layout());
    ckMigrarOutros = novaCaixa(t, "ckMigrarOutros", QStringLiteral("Migrar lançamentos contábeis de outros sistemas"));
    lt->addWidget(ckMigrarOutros);
    QGridLayout *g = grade(t);
    int linha = 0;
    edCODGERADOR = codigo(t, g, linha, "edCODGERADOR", QStringLiteral("Gerador:"), tcGeradorImportLancamentoPlanilha,
                          &lbCODGERADOR);
    edCODGERADOR->SetCampoRetorno(QStringLiteral("BDCODIMPLANC"));
    edMigrarPartirDeOutros = new TEdit_Date_Padrao_QZM(tdData, t);
    edMigrarPartirDeOutros->setObjectName(QStringLiteral("edMigrarPartirDeOutros"));
    edMigrarPartirDeOutros->setFixedWidth(100);
    lbMigrarPartirDeOutros = new QLabel(QStringLiteral("Migrar lançamentos à partir de:"), t);
    lbMigrarPartirDeOutros->setObjectName(QStringLiteral("lbMigrarPartirDeOutros"));
    lbMigrarPartirDeOutros->setBuddy(edMigrarPartirDeOutros);
    g->addWidget(lbMigrarPartirDeOutros, linha, 0);
    g->addWidget(edMigrarPartirDeOutros, linha++, 1);
    edDeParaPlanContas_Outros = codigo(t, g, linha, "edDeParaPlanContas_Outros",
                                       QStringLiteral("De/para plano de contas:"), tcPreparacaoPlanoContas,
                                       &lbDeParaPlanContas_Outros);
    // Same master as on the PRISMO tab, so both kinds look their account mapping up under the one
    // plan.
    edDeParaPlanContas_Outros->SetEditMaster(edCODPLANOONLINE);
    ckCentroCusto_Outros = novaCaixa(t, "ckCentroCusto_Outros", QStringLiteral("Utilizar centro de custo"));
    g->addWidget(ckCentroCusto_Outros, linha++, 0, 1, 3);
    pnCentroCusto_Outros = new QGroupBox(t);
    pnCentroCusto_Outros->setObjectName(QStringLiteral("pnCentroCusto_Outros"));
    auto *gc = new QGridLayout(pnCentroCusto_Outros);
    gc->setColumnStretch(2, 1);
    gc->setColumnMinimumWidth(0, 218);
    int lc = 0;
    edPlanoCentro_Outros = codigo(pnCentroCusto_Outros, gc, lc, "edPlanoCentro_Outros",
                                  QStringLiteral("Plano centro de custo:"), tcPlanoCentroCustos, &lbPlanoCentro_Outros);
    edDeParaCentro_Outros = codigo(pnCentroCusto_Outros, gc, lc, "edDeParaCentro_Outros",
                                   QStringLiteral("De/para plano centro de custo:"), tcPreparacaoCentroCusto,
                                   &lbDeParaCentro_Outros);
    edDeParaCentro_Outros->SetEditMaster(edPlanoCentro_Outros);
    g->addWidget(pnCentroCusto_Outros, linha++, 0, 1, 3);
    edARQUIVO = new TEdit_Diretorio_Padrao_QZM(t);
    edARQUIVO->setObjectName(QStringLiteral("edARQUIVO"));
    edARQUIVO->SetTipo(todAbrirArquivo);
    edARQUIVO->SetFiltro(QStringLiteral("Planilhas (*.xlsx *.xls);;Planilhas (*.xlsx);;Planilhas (*.xls)"));
    // The edit does not check the path itself; edARQUIVOExit and FieldsContainerOnValidateOK test
    // that the file exists.
    edARQUIVO->setValidar(false);
    edARQUIVO->setMaxLength(1500);
    lbARQUIVO = new QLabel(QStringLiteral("Arquivo:"), t);
    lbARQUIVO->setObjectName(QStringLiteral("lbARQUIVO"));
    lbARQUIVO->setBuddy(edARQUIVO);
    g->addWidget(lbARQUIVO, linha, 0);
    g->addWidget(edARQUIVO, linha++, 1, 1, 2);
    lt->addStretch(1);

    connect(edPlanoCentro_Outros, &TEdit_Codigo_Search_QZM::OnExit, this,
            [this](TExitKind como) { edPlanoCentro_OutrosExit(como); });
    connect(edCODGERADOR, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind como) { edCODGERADORExit(como); });
    connect(edARQUIVO, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind como) { edARQUIVOExit(como); });
    connect(ckMigrarOutros, &QCheckBox::clicked, this, [this] { ckMigrarOutrosClick(); });
}

// These options apply to both kinds, so they are bound to the container directly. The caption of
// the last one is cut short here and completed with the system name in FormCreate.
void TfrMigracaoLancamentosContabeis::montaAbaConfGerais()
{
    QWidget *t = tsConfGerais;
    auto *lt = static_cast<QVBoxLayout *>(t->layout());
    ckIMPDIFERENCA = novaCaixa(t, "ckIMPDIFERENCA",
                               QStringLiteral("Importar mesmo que possua diferença entre débito e crédito"), lt);
    ckCOMPRARLANC =
        novaCaixa(t, "ckCOMPRARLANC", QStringLiteral("Comparar lançamentos a importar com já importados"), lt);
    ckLANC_SEM_CC_NEXIL = novaCaixa(t, "ckLANC_SEM_CC_NEXIL",
                                    QStringLiteral("Importar lançamentos que possuem centro de custo no Prismo "
                                                   "Zorvanta sem utilizar centro de custo no"),
                                    lt);
    lt->addStretch(1);
}

// ---- life -------------------------------------------------------------------------------

TDAOFactory *TfrMigracaoLancamentosContabeis::SetDAOFactory()
{
    // Binds to the container just the fields that mean the same for both kinds. The kind, start
    // date, mappings, cost centre, generator and file are left out on purpose: two controls may
    // stand for one column, so BeforeLoadFields and BeforePost move them by hand.
    FDAO = TZORV_TMIGRACAO_LANCAMENTOSMGR::CreateMgr(this, true);
    FDAO->SetSearch(QStringLiteral("TfrConsultaMigracaoLancContabeis"));
    FDAO->SetFieldsContainer(FieldsContainer);
    TFieldsContainer *f = FieldsContainer;
    f->Add(edCODPLANOONLINE, ltInteger, true);
    f->Add(edCODIGO, ltInteger, true);
    f->Add(edDescricao, ltString);
    f->Add(edDIR_EMP_ZORVANTA, ltString);
    // The column is passed explicitly because its name differs from the control's.
    f->Add(ckLancComParticipantes, QStringLiteral("BDLANCPARTICIPANTES"), ltBoolean);
    f->Add(ckIMP_CLIENTE_TOLVENA, ltBoolean);
    f->Add(ckIMP_FORNECEDOR_TOLVENA, ltBoolean);
    f->Add(edBASE_TOLVENA, ltString);
    f->Add(ckSOMENTE_PART_ATIVOS, ltBoolean);
    f->Add(ckCONTABILIZAR_FILAL_MATRIZ, ltBoolean);
    f->Add(ckIMPLANTAR_SALDO_ANTERIOR, ltBoolean);
    f->Add(edCODHIST, ltInteger);
    f->Add(edCOMPL, ltMemo);
    f->Add(ckIMPDIFERENCA, ltBoolean);
    f->Add(ckCOMPRARLANC, ltBoolean);
    f->Add(ckLANC_SEM_CC_NEXIL, ltBoolean);
    // The code of a new definition comes from the key service (BeforePost).
    f->SetGeraNovoCodigo(false);
    // Leaving the last option forwards confirms the definition.
    f->SetExitLastEdit(true);
    f->setLastEdit(ckLANC_SEM_CC_NEXIL);
    f->BeforeLoadFields = [this](TFieldsContainer &s) { FieldsContainerBeforeLoadFields(s); };
    f->AfterLoadFields = [this](TFieldsContainer &s) { FieldsContainerAfterLoadFields(s); };
    f->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { FieldsContainerOnValidateOK(s, inc); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { FieldsContainerBeforePost(s, abortar); };
    f->AfterApplyUpdates = [this](TFieldsContainer &s) { FieldsContainerAfterApplyUpdates(s); };
    f->AfterPostClick = [this](TFieldsContainer &s) { FieldsContainerAfterPostClick(s); };
    f->BeforeDelete = [this](TFieldsContainer &s, bool &recusar) { FieldsContainerBeforeDelete(s, recusar); };
    f->AfterDelete = [this](TFieldsContainer &s) { FieldsContainerAfterDelete(s); };
    f->OnClearFields = [this](TFieldsContainer &) { FieldsContainerClearFields(); };
    // A failed insert lets go of the code it reserved.
    m_onErroBase = f->OnErro;
    // The handler already installed was saved first, otherwise this one would replace it for good.
    // The rollback comes before it, so the transaction is closed by the time the error is
    // reported.
    f->OnErro = [this](TFieldsContainer &s, const QString &texto) {
        encerraTransacaoInsercao(false);
        if (m_onErroBase)
            m_onErroBase(s, texto);
    };
    return FDAO;
}

// Prepares what the form needs besides its controls: the manager of the companies, the run
// parameters and the audit event.
void TfrMigracaoLancamentosContabeis::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    FCodMigracao = 0;
    FDAOEmp = TZORV_TMIGRACAO_EMPRESASMGR::CreateMgr(this, false);
    FParametrosTela.InicializaVariaveis();
    FLogEvent.SetTabela(TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela());
    FLogEvent.setNomeTela(objectName());
    // The name is appended to the text already there, so running this twice on one form would
    // repeat it.
    ckLANC_SEM_CC_NEXIL->setText(ckLANC_SEM_CC_NEXIL->text() + QLatin1Char(' ')
                                 + TControleNomeSistema::getNomeSistema());
}

// Shows the PRISMO tab first, brings the enabled states in line with the boxes, and only then
// connects the group boxes and lets them act.
void TfrMigracaoLancamentosContabeis::FormShow()
{
    TfrDigitacao_Padrao_QZM::FormShow();
    pgCadastro_Padrao_Filho->setCurrentWidget(tsDadosGerais);
    aplicaEstadoAbas();
    m_grupoLigado = true;
    for (QCheckBox *c : {ckCentroCusto, ckLancComParticipantes, ckIMPLANTAR_SALDO_ANTERIOR, ckCentroCusto_Outros})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // While a definition is being loaded m_grupoLigado is false, and a group box does
            // nothing.
            if (m_grupoLigado)
                CheckGrupoClick(c);
        });
    edCODPLANOONLINE->setFocus(Qt::OtherFocusReason);
}

// Tells a new definition from a saved one. The kind and its fields can be edited only on a new
// one; for a saved one aplicaEstadoAbas and aplicaGrupo keep them disabled.
bool TfrMigracaoLancamentosContabeis::inserindo() const
{
    return FieldsContainer->IsNovo();
}

// ---- kinds and groups ----------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::limpaControles(QWidget *raiz, bool habilitar)
{
    // Empties and enables or disables what lies below raiz, at any depth. raiz itself is not
    // touched and must not be null. Controls of a type not handled below are left as they are.
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        // The kind boxes sit inside the tabs being emptied. Without this exception, ticking a kind
        // would untick it again at once.
        if (w == ckMigrarPrismo || w == ckMigrarOutros)
            continue;
        if (auto *c = qobject_cast<QCheckBox *>(w)) {
            // setChecked does not emit clicked, so unticking a group box here does not start
            // CheckGrupoClick.
            c->setChecked(false);
            c->setEnabled(habilitar);
        } else if (auto *ed = qobject_cast<QLineEdit *>(w)) {
            ed->clear();
            ed->setEnabled(habilitar);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->clear();
            m->setEnabled(habilitar);
        } else if (qobject_cast<QGroupBox *>(w)) {
            // The group's own box decides its controls afterwards.
            w->setEnabled(habilitar);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // A name panel shows what its edit found: nothing now.
            if (l->objectName().startsWith(QLatin1String("pnNom")))
                l->clear();
            l->setEnabled(habilitar);
        }
    }
}

// Pairs each group box with its panel. Another box gives null, which aplicaGrupo tests for;
// callers that pass the result straight to limpaControles must use one of these four.
QWidget *TfrMigracaoLancamentosContabeis::grupoDe(QCheckBox *caixa) const
{
    if (caixa == ckCentroCusto)
        return pnCentroCusto;
    if (caixa == ckLancComParticipantes)
        return pnLancComParticipantes;
    if (caixa == ckIMPLANTAR_SALDO_ANTERIOR)
        return pnIMPLANTAR_SALDO_ANTERIOR;
    if (caixa == ckCentroCusto_Outros)
        return pnCentroCusto_Outros;
    return nullptr;
}

// Opens the panel of a ticked box on a new definition. Otherwise the panel is emptied as well as
// disabled, so values typed before the box was unticked are not saved with the definition.
void TfrMigracaoLancamentosContabeis::aplicaGrupo(QCheckBox *caixa)
{
    QWidget *grupo = grupoDe(caixa);
    if (!grupo)
        return;
    // The box and its children are enabled separately because limpaControles disables the children
    // one by one.
    if (caixa->isChecked() && inserindo()) {
        grupo->setEnabled(true);
        for (QWidget *w : grupo->findChildren<QWidget *>())
            w->setEnabled(true);
    } else {
        limpaControles(grupo, false);
    }
}

// Runs on a user's click, not when code changes the box, since it is connected to clicked.
void TfrMigracaoLancamentosContabeis::CheckGrupoClick(QCheckBox *caixa)
{
    aplicaGrupo(caixa);
    if (caixa == ckCentroCusto || caixa == ckCentroCusto_Outros) {
        // Entries with cost centres go in without them only when the
        // migration does not use cost centres.
        ckLANC_SEM_CC_NEXIL->setChecked(false);
        ckLANC_SEM_CC_NEXIL->setEnabled(!caixa->isChecked());
        // aplicaGrupo either emptied the plan or opened an empty panel, so the remembered plan
        // goes back to 0 with it. The next plan entered then counts as a change.
        if (caixa == ckCentroCusto)
            m_planoCentroAnterior = 0;
        else
            m_planoCentroOutrosAnterior = 0;
    }
}

// Sets the enabled states from the boxes without emptying an open tab. The box of each kind is
// skipped, since whoever calls this decides whether the kind may be changed.
void TfrMigracaoLancamentosContabeis::aplicaEstadoAbas()
{
    for (auto [caixa, aba] : {std::pair{ckMigrarPrismo, tsDadosGerais}, std::pair{ckMigrarOutros, tsOutros}}) {
        // Both conditions matter: a saved definition shows its kind ticked, yet its fields stay
        // disabled.
        const bool ligado = caixa->isChecked() && inserindo();
        for (QWidget *w : aba->findChildren<QWidget *>())
            if (w != caixa)
                w->setEnabled(ligado);
    }
    // The loop above enabled everything on the chosen tab, the panels of unticked boxes included,
    // so those are shut again here.
    if (inserindo())
        for (QCheckBox *g : {ckCentroCusto, ckLancComParticipantes, ckIMPLANTAR_SALDO_ANTERIOR, ckCentroCusto_Outros})
            if (!g->isChecked())
                limpaControles(grupoDe(g), false);
}

// The two kinds exclude each other: ticking this one unticks and disables the other, and unticking
// it gives the other back.
void TfrMigracaoLancamentosContabeis::ckMigrarPrismoClick()
{
    if (!ckMigrarPrismo->isEnabled())
        return;
    ckMigrarOutros->setChecked(false);
    ckMigrarOutros->setEnabled(!ckMigrarPrismo->isChecked());
    // The companies offered depend on the kind, which ConsultaMultiEmpresas passes to its query,
    // so a choice made under the other kind is dropped.
    FListaEmpresas.clear();
    FSelcEmpJaAbriu = false;
    // Order matters: this call unticks the group boxes but also enables their panels, so the three
    // panels have to be closed after it.
    limpaControles(tsDadosGerais, ckMigrarPrismo->isChecked());
    if (ckMigrarPrismo->isChecked())
        for (QCheckBox *g : {ckCentroCusto, ckLancComParticipantes, ckIMPLANTAR_SALDO_ANTERIOR})
            limpaControles(grupoDe(g), false);
}

// Mirrors ckMigrarPrismoClick for the other kind, with a single cost-centre panel to close. It
// also settles the general option about entries with cost centres.
void TfrMigracaoLancamentosContabeis::ckMigrarOutrosClick()
{
    if (!ckMigrarOutros->isEnabled())
        return;
    ckMigrarPrismo->setChecked(false);
    ckMigrarPrismo->setEnabled(!ckMigrarOutros->isChecked());
    FListaEmpresas.clear();
    FSelcEmpJaAbriu = false;
    limpaControles(tsOutros, ckMigrarOutros->isChecked());
    if (ckMigrarOutros->isChecked())
        limpaControles(pnCentroCusto_Outros, false);
    // Cost centres of the older line mean nothing to another system.
    ckLANC_SEM_CC_NEXIL->setChecked(false);
    ckLANC_SEM_CC_NEXIL->setEnabled(!ckMigrarOutros->isChecked());
}

// ---- navigation ------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::vaiParaConfGerais()
{
    pgCadastro_Padrao_Filho->setCurrentWidget(tsConfGerais);
    // After the focus change that is still under way.
    QTimer::singleShot(0, ckIMPDIFERENCA, [c = ckIMPDIFERENCA] { c->setFocus(Qt::OtherFocusReason); });
}

// Looks up the chart of accounts and the history plan of the accounting plan and puts them on its
// edit, which is the master of the mapping and history edits. Both start at 0, so a lookup that
// finds nothing does not leave the plans of an earlier choice.
void TfrMigracaoLancamentosContabeis::ajustaPlanos()
{
    int planoContas = 0, planoHistorico = 0;
    TZORV_TMIGRACAO_LANCAMENTOSMGR::PlanosDoPlanoOnline(FDAO->GetConnection(), edCODPLANOONLINE->ValorInteger(),
                                                       &planoContas, &planoHistorico);
    edCODPLANOONLINE->SetCodigoPlanoContas(planoContas);
    edCODPLANOONLINE->SetCodigoPlanoHistoricos(planoHistorico);
}

// Going backwards is let through without a plan, so the user is not trapped in the field.
void TfrMigracaoLancamentosContabeis::edCODPLANOONLINEExit(TExitKind como)
{
    if (!isForwardExit(como))
        return;
    if (edCODPLANOONLINE->IsBlank() || edCODPLANOONLINE->ValorInteger() <= 0) {
        DlgInfOk(QStringLiteral("Necessário informar o Plano de contabilização!"));
        // Focus is asked for from the event loop, once the exit in progress has finished. The edit
        // is the timer's context object, so nothing runs if it is destroyed meanwhile.
        QTimer::singleShot(0, edCODPLANOONLINE, [e = edCODPLANOONLINE] { e->setFocus(Qt::OtherFocusReason); });
        return;
    }
    ajustaPlanos();
}

// A different code may be a different definition, so the next confirmation offers the companies
// again, marked by their situation and not by the earlier choice.
void TfrMigracaoLancamentosContabeis::edCODIGOExit(TExitKind)
{
    FSelcEmpJaAbriu = false;
}

// On a new definition the kind is chosen after the description, so entering it frees both kind
// boxes, resets the general options and keeps the tabs disabled until one is ticked. Coming back
// to the description starts that choice over. A saved definition only becomes read-only here.
void TfrMigracaoLancamentosContabeis::edDescricaoEnter(TExitKind)
{
    edDescricao->setReadOnly(!inserindo());
    if (!inserindo())
        return;
    for (QCheckBox *c : {ckMigrarPrismo, ckMigrarOutros}) {
        c->setChecked(false);
        c->setEnabled(true);
    }
    limpaControles(tsConfGerais, true);
    aplicaEstadoAbas();
}

// Empties the mapping only if the plan really changed. With plan 3 remembered, leaving the field
// with 3 keeps the mapping, while leaving it with 5 empties it and remembers 5.
void TfrMigracaoLancamentosContabeis::edPlanoCentroExit(TExitKind)
{
    if (edPlanoCentro->ValorInteger() != m_planoCentroAnterior)
        edDeParaCentro->clear();
    m_planoCentroAnterior = edPlanoCentro->ValorInteger();
}

// Same rule as edPlanoCentroExit, with its own remembered value, so the two tabs do not disturb
// each other.
void TfrMigracaoLancamentosContabeis::edPlanoCentro_OutrosExit(TExitKind)
{
    if (edPlanoCentro_Outros->ValorInteger() != m_planoCentroOutrosAnterior)
        edDeParaCentro_Outros->clear();
    m_planoCentroOutrosAnterior = edPlanoCentro_Outros->ValorInteger();
}

void TfrMigracaoLancamentosContabeis::edCODGERADORExit(TExitKind)
{
    // A layout keeps the spreadsheet it was made on; a name typed stays.
    if (edCODGERADOR->Encontrado() && edARQUIVO->text().trimmed().isEmpty())
        edARQUIVO->setText(edCODGERADOR->Campo(QStringLiteral("BDARQUIVO")).toString());
}

// Moves on to the general options only when the file exists; otherwise focus follows its normal
// course and the message waits for the confirmation.
void TfrMigracaoLancamentosContabeis::edARQUIVOExit(TExitKind como)
{
    if (isForwardExit(como) && QFileInfo(edARQUIVO->text().trimmed()).isFile())
        vaiParaConfGerais();
}

// The complement is the last field of the PRISMO tab when its panel is open, so leaving it
// forwards goes to the next tab.
void TfrMigracaoLancamentosContabeis::edCOMPLExit(TExitKind como)
{
    if (isForwardExit(como))
        vaiParaConfGerais();
}

// Covers the other way out of the PRISMO tab: with the box unticked its panel is disabled and
// there is no complement to leave. With it ticked, focus goes on into the panel.
void TfrMigracaoLancamentosContabeis::ckIMPLANTAR_SALDO_ANTERIORExit(TExitKind como)
{
    if (isForwardExit(como) && !ckIMPLANTAR_SALDO_ANTERIOR->isChecked())
        vaiParaConfGerais();
}

// ---- loading ------------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::FieldsContainerBeforeLoadFields(TFieldsContainer &)
{
    // Silences the group boxes until the end of this method, where the flag is set again.
    m_grupoLigado = false;
    // The kind of a saved definition cannot be changed, so both boxes are disabled and the one
    // that applies is ticked below.
    for (QCheckBox *c : {ckMigrarPrismo, ckMigrarOutros}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    for (QWidget *aba : {tsDadosGerais, tsOutros, tsConfGerais})
        limpaControles(aba, false);
    // The plan first: the mappings are looked up in its chart.
    edCODPLANOONLINE->SetValorInteger(FDAO->FN("BDCODPLANOONLINE").AsInteger());
    ajustaPlanos();
    // A NULL column empties the edit and skips the lookup; a stored code is validated at once, so
    // that its name is found.
    auto codigoDe = [this](TEdit_Codigo_Search_ZorvantA *ed, const char *coluna) {
        const Field f = FDAO->FN(coluna);
        if (f.IsNull())
            ed->clear();
        else
            ed->SetValorInteger(int(f.AsInteger()));
        if (!ed->IsBlank())
            ed->Validar();
    };
    const bool centro = FDAO->FN("BDUTILIZARCC").AsBoolean();
    // BDTIPO decides which tab receives the shared columns: 1 fills the one of other systems, any
    // other value the PRISMO one.
    if (FDAO->FN("BDTIPO").AsInteger() == 1) {
        ckMigrarOutros->setChecked(true);
        codigoDe(edCODGERADOR, "BDCODGERADOR");
        edMigrarPartirDeOutros->SetData(FDAO->FN("BDMIGRARDE").AsDate());
        codigoDe(edDeParaPlanContas_Outros, "BDDEPARA_PLANCONTAS");
        codigoDe(edPlanoCentro_Outros, "BDCODCENTRO");
        codigoDe(edDeParaCentro_Outros, "BDDEPARA_CC");
        // Ticked after its plan and mapping are loaded. As setChecked does not emit clicked, the
        // group logic does not run and the two codes stay.
        ckCentroCusto_Outros->setChecked(centro);
        edARQUIVO->setText(FDAO->FN("BDARQUIVO").AsString());
        pgCadastro_Padrao_Filho->setCurrentWidget(tsOutros);
        for (QLineEdit *e : {static_cast<QLineEdit *>(edPlanoCentro), static_cast<QLineEdit *>(edDeParaCentro)})
            e->clear();
    } else {
        ckMigrarPrismo->setChecked(true);
        edDataPartirDe->SetData(FDAO->FN("BDMIGRARDE").AsDate());
        codigoDe(edDeParaPlanContas, "BDDEPARA_PLANCONTAS");
        codigoDe(edPlanoCentro, "BDCODCENTRO");
        codigoDe(edDeParaCentro, "BDDEPARA_CC");
        ckCentroCusto->setChecked(centro);
        pgCadastro_Padrao_Filho->setCurrentWidget(tsDadosGerais);
        for (QLineEdit *e :
             {static_cast<QLineEdit *>(edPlanoCentro_Outros), static_cast<QLineEdit *>(edDeParaCentro_Outros)})
            e->clear();
    }
    // Remembers the plans as loaded. Otherwise just passing through the plan field would look like
    // a change and empty the mapping read from the definition.
    m_planoCentroAnterior = edPlanoCentro->ValorInteger();
    m_planoCentroOutrosAnterior = edPlanoCentro_Outros->ValorInteger();
    m_grupoLigado = true;
}

void TfrMigracaoLancamentosContabeis::FieldsContainerClearFields()
{
    // No definition on screen: nothing of the last one stays, the kind is free.
    FCodMigracao = 0;
    FListaEmpresas.clear();
    FSelcEmpJaAbriu = false;
    for (QCheckBox *c : {ckMigrarPrismo, ckMigrarOutros}) {
        c->setChecked(false);
        c->setEnabled(true);
    }
    // The fields of both kinds stay disabled until a kind is ticked; the general options below are
    // open from the start.
    for (QWidget *aba : {tsDadosGerais, tsOutros})
        limpaControles(aba, false);
    limpaControles(tsConfGerais, true);
    edDescricao->setReadOnly(false);
    pgCadastro_Padrao_Filho->setCurrentWidget(tsDadosGerais);
}

void TfrMigracaoLancamentosContabeis::FieldsContainerAfterLoadFields(TFieldsContainer &)
{
    // From here on the stored code takes precedence over what is typed in edCODIGO, in the company
    // list, the audit and the run. The company choice of the previous definition is dropped.
    FCodMigracao = int(FDAO->FN("BDCODIGO").AsInteger());
    FSelcEmpJaAbriu = false;
    FListaEmpresas.clear();
    edDescricao->setReadOnly(true);
}

// ---- companies ------------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::spEmpresaClick()
{
    ConsultaMultiEmpresas();
}

// Lets the user mark the companies and returns whether the list was confirmed. Cancelling leaves
// FListaEmpresas and FSelcEmpJaAbriu as they were.
bool TfrMigracaoLancamentosContabeis::ConsultaMultiEmpresas()
{
    // A code already loaded or reserved wins. For a new definition FCodMigracao is 0 and the
    // edit's value is used.
    const int codigo = FCodMigracao > 0 ? FCodMigracao : edCODIGO->ValorInteger();
    const auto [sql, valores] = TZORV_TMIGRACAO_EMPRESASMGR::SelectEmpresas(
        TEmpresasMGR::ReferenciaAtual(), edCODPLANOONLINE->ValorInteger(), codigo, ckMigrarPrismo->isChecked());
    auto *lista = new TfrLista_Selecao_Empresas_QZM(this);
    lista->CarregaEmpresas(sql, valores, &FDAO->GetConnection());
    // The first time the marks come from the situation of the companies; once a choice was
    // confirmed, reopening shows that choice again.
    if (FSelcEmpJaAbriu)
        lista->MarcaEmpresas(FListaEmpresas);
    else
        lista->MarcaPelaSituacao();
    // The list waits for the user with the form still alive around it, so it may be gone when the
    // call returns. The guard turns null then, and the list is neither read nor deleted.
    QPointer<TfrLista_Selecao_Empresas_QZM> guarda(lista);
    const bool ok = lista->ExecutaEAguarda();
    if (ok && guarda) {
        FListaEmpresas = lista->EmpresasMarcadas();
        FSelcEmpJaAbriu = true;
    }
    if (guarda)
        lista->deleteLater();
    return ok;
}

// ---- validation -----------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::FieldsContainerOnValidateOK(TFieldsContainer &, bool &inconsistente)
{
    // Confirming without a choice opens the list by itself. If the user cancels and there is still
    // no company, the last check below reports it.
    if (!FSelcEmpJaAbriu || FListaEmpresas.isEmpty())
        ConsultaMultiEmpresas();
    // Taken after the company list closes and before the messages open, so that focus and tab can
    // be put back. The guards cover a control destroyed in between.
    QPointer<QWidget> ativo = focusWidget();
    QPointer<QWidget> aba = pgCadastro_Padrao_Filho->currentWidget();
    TInconsistencias_QZM &I = *Inconsistencias_QZM;
    I.Clear();
    // Repeated here because edCODPLANOONLINEExit skips it when the plan is left backwards.
    ajustaPlanos();

    const QString vazioEm = QStringLiteral(" não pode ficar em vazio!");
    const QString vazio = QStringLiteral(" não pode ficar vazio!");
    // A code is missing both when the field is blank and when it holds a value the edit does not
    // accept.
    auto semCodigo = [](TEdit_Codigo_Search_ZorvantA *ed) { return ed->IsBlank() || !ed->Vale(); };
    // Checks a folder in three steps and reports the first that fails: empty, not found, or not
    // ending in the expected folders. For the company folder, C:\QZM\ZORV\EMPRESAS passes the last
    // step, while an existing C:\QZM\ZORV does not.
    auto pasta = [&](TEdit_Diretorio_Padrao_QZM *ed, QLabel *rotulo, const QStringList &esperadas) {
        const QString caminho = ed->text().trimmed();
        if (caminho.isEmpty()) {
            I.Add_Atencao(uMigLanc_Rotulo(rotulo) + vazio, ed);
            return;
        }
        try {
            // Called for its exception alone; the resolved path is not used. Errors other than
            // EMigracao are not caught here.
            TTabelaLinhaAntiga::ResolvePasta(caminho);
        } catch (const EMigracao &) {
            I.Add_Atencao(uMigLanc_Rotulo(rotulo) + QStringLiteral(" não encontrado!"), ed);
            return;
        }
        if (!TTabelaLinhaAntiga::TerminaComPastas(caminho, esperadas))
            I.Add_Atencao(uMigLanc_Rotulo(rotulo) + QStringLiteral(" não contém as pastas esperadas: ")
                              + uMigLanc_Cauda(esperadas),
                          ed);
    };

    // From here on problems are gathered, not stopped at the first, so the user sees them
    // together. Just the fields of the ticked kind and of its ticked groups are examined.
    if (!ckMigrarPrismo->isChecked() && !ckMigrarOutros->isChecked())
        I.Add_Atencao(QStringLiteral("Necessário informar um tipo de importação!"), ckMigrarPrismo);
    if (ckMigrarPrismo->isChecked()) {
        if (!edDataPartirDe->GetData().isValid())
            I.Add_Atencao(uMigLanc_Rotulo(lbDataPartirDe) + vazioEm, edDataPartirDe);
        if (semCodigo(edDeParaPlanContas))
            I.Add_Atencao(uMigLanc_Rotulo(lbDeParaPlanContas) + vazio, edDeParaPlanContas);
        if (ckCentroCusto->isChecked()) {
            if (semCodigo(edPlanoCentro))
                I.Add_Atencao(uMigLanc_Rotulo(lbPlanoCentro) + vazio, edPlanoCentro);
            if (semCodigo(edDeParaCentro))
                I.Add_Atencao(uMigLanc_Rotulo(lbDeParaCentro) + vazio, edDeParaCentro);
        }
        pasta(edDIR_EMP_ZORVANTA, lbDIR_EMP_ZORVANTA,
              {QStringLiteral("QZM"), QStringLiteral("ZORV"), QStringLiteral("EMPRESAS")});
        if (ckLancComParticipantes->isChecked())
            pasta(edBASE_TOLVENA, lbBASE_TOLVENA, {QStringLiteral("QZM"), QStringLiteral("KOYU"), QStringLiteral("BASE")});
        // One of the two is enough: a history code without a complement passes, and so does the
        // reverse.
        if (ckIMPLANTAR_SALDO_ANTERIOR->isChecked() && edCODHIST->IsBlank() && edCOMPL->Texto().trimmed().isEmpty())
            I.Add_Atencao(QStringLiteral("Lançamento sem histórico e complemento. Pelo menos um deve ser preenchido, "
                                         "pois é obrigatório para o Sped-ECD"),
                          edCODHIST);
    }
    if (ckMigrarOutros->isChecked()) {
        if (!edMigrarPartirDeOutros->GetData().isValid())
            I.Add_Atencao(uMigLanc_Rotulo(lbMigrarPartirDeOutros) + vazioEm, edMigrarPartirDeOutros);
        if (semCodigo(edCODGERADOR))
            I.Add_Atencao(uMigLanc_Rotulo(lbCODGERADOR) + vazioEm, edCODGERADOR);
        if (semCodigo(edDeParaPlanContas_Outros))
            I.Add_Atencao(uMigLanc_Rotulo(lbDeParaPlanContas_Outros) + vazioEm, edDeParaPlanContas_Outros);
        if (ckCentroCusto_Outros->isChecked()) {
            if (semCodigo(edPlanoCentro_Outros))
                I.Add_Atencao(uMigLanc_Rotulo(lbPlanoCentro_Outros) + vazio, edPlanoCentro_Outros);
            if (semCodigo(edDeParaCentro_Outros))
                I.Add_Atencao(uMigLanc_Rotulo(lbDeParaCentro_Outros) + vazio, edDeParaCentro_Outros);
        }
        // isFile is false for an empty path, a missing file and a folder alike, so one message
        // serves the three cases.
        if (!QFileInfo(edARQUIVO->text().trimmed()).isFile())
            I.Add_Atencao(uMigLanc_Rotulo(lbARQUIVO) + QStringLiteral(" não encontrado ou inexistente!"), edARQUIVO);
    }
    if (FListaEmpresas.isEmpty())
        I.Add_Atencao(QStringLiteral("Selecione as empresas desejadas para realizar o processo!"), spEmpresa);

    if (I.Count() > 0) {
        I.Execute();
        if (aba)
            pgCadastro_Padrao_Filho->setCurrentWidget(aba);
        if (ativo)
            ativo->setFocus(Qt::OtherFocusReason);
        // Tells the container to refuse the confirmation; without it the post would go on after
        // the messages.
        inconsistente = true;
        return;
    }

    const QString pergunta = QStringLiteral("Confirma a realização do processo para as empresas selecionadas?");
    // "Sim" saves and runs; "Não" and the third button save the definition and its companies
    // without running. The third is offered only for a new definition.
    std::vector<TBotaoDlg> botoes{{QStringLiteral("&Sim"), mrYes}, {QStringLiteral("&Não"), mrNo}};
    if (inserindo())
        botoes.push_back({QStringLiteral("&Apenas salvar os dados"), mrApenasSalvar});
    // Kept in a field because it is needed after the post: GravarLog writes it down and
    // IniciaImportacao acts on it. Cancelling refuses the confirmation.
    FConfirmacao = MessageDlgQZMBotoes(pergunta, mtConfirmation, botoes, mrCancel);
    if (FConfirmacao == mrCancel)
        inconsistente = true;
}

// ---- posting -------------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::encerraTransacaoInsercao(bool gravar)
{
    // The pointer leaves the member before the commit or rollback. If the commit throws and the
    // error handler calls this again, it finds nothing to close. With no transaction open the call
    // does nothing.
    std::unique_ptr<Transaction> tx = std::move(m_txInsercao);
    if (!tx)
        return;
    if (gravar)
        tx->commit();
    else
        tx->rollback();
}

// Completes a new definition just before it is written: its code, the columns of its kind and the
// audit text.
void TfrMigracaoLancamentosContabeis::FieldsContainerBeforePost(TFieldsContainer &, bool &)
{
    // Drops the record of an earlier post, so a saved definition confirmed again does not carry it
    // along.
    FDAO->LimpaRegistroAuditoria();
    FDAO->SetLogAutomatico(false);
    const int plano = edCODPLANOONLINE->ValorInteger();
    // A saved definition stops here: its kind and the columns that depend on it are not written
    // again.
    if (!inserindo() || plano <= 0)
        return;
    FDAO->SetLogAutomatico(true);
    // The code is reserved in the transaction that inserts the definition
    // (closed once it is applied, or rolled back when it fails).
    encerraTransacaoInsercao(false);
    // Opened before the code is requested, so that the reservation and the insert are committed or
    // undone together.
    m_txInsercao = std::make_unique<Transaction>(FDAO->GetConnection());
    FCodMigracao = TZORV_TMIGRACAO_LANCAMENTOSMGR::GetChaveServidor(FDAO->GetConnection(), plano, 1);
    FDAO->FN("BDCODIGO").SetAsInteger(FCodMigracao);

    // A blank edit is stored as NULL, not 0; on loading, codigoDe turns that NULL back into an
    // empty edit.
    auto codigo = [this](const char *coluna, TEdit_Codigo_Search_ZorvantA *ed) {
        if (ed->IsBlank())
            FDAO->FN(coluna).SetValue(QVariant());
        else
            FDAO->FN(coluna).SetAsInteger(ed->ValorInteger());
    };
    // Both kinds write the same date, mapping and cost-centre columns, each from its own tab. The
    // generator and the file are set only for the other systems.
    if (ckMigrarPrismo->isChecked()) {
        FDAO->FN("BDTIPO").SetAsInteger(tiPrismo);
        FDAO->FN("BDMIGRARDE").SetAsDate(edDataPartirDe->GetData());
        codigo("BDDEPARA_PLANCONTAS", edDeParaPlanContas);
        FDAO->FN("BDUTILIZARCC").SetAsString(uMigLanc_Bool(ckCentroCusto->isChecked()));
        codigo("BDCODCENTRO", edPlanoCentro);
        codigo("BDDEPARA_CC", edDeParaCentro);
    } else {
        FDAO->FN("BDTIPO").SetAsInteger(tiGerador);
        codigo("BDCODGERADOR", edCODGERADOR);
        FDAO->FN("BDMIGRARDE").SetAsDate(edMigrarPartirDeOutros->GetData());
        codigo("BDDEPARA_PLANCONTAS", edDeParaPlanContas_Outros);
        FDAO->FN("BDUTILIZARCC").SetAsString(uMigLanc_Bool(ckCentroCusto_Outros->isChecked()));
        codigo("BDCODCENTRO", edPlanoCentro_Outros);
        codigo("BDDEPARA_CC", edDeParaCentro_Outros);
        FDAO->FN("BDARQUIVO").SetAsString(edARQUIVO->text().trimmed());
    }
    // Has to follow the reservation of the code, since the audit text shows FCodMigracao.
    GravarLog(TAcaoLog::Inclusao);
}

// Commits the insertion together with its reserved code. For a saved definition no transaction was
// opened, and this does nothing.
void TfrMigracaoLancamentosContabeis::FieldsContainerAfterApplyUpdates(TFieldsContainer &)
{
    encerraTransacaoInsercao(true);
}

// A new definition was confirmed with its code left blank, so the reserved one is shown now.
// IniciaImportacao then acts on the answer kept in FConfirmacao.
void TfrMigracaoLancamentosContabeis::FieldsContainerAfterPostClick(TFieldsContainer &)
{
    FDAO->SetLogAutomatico(false);
    if (edCODIGO->IsBlank() && FCodMigracao > 0)
        edCODIGO->SetValorInteger(FCodMigracao);
    IniciaImportacao();
}

// The code is read and the audit text built while the row and the controls still hold the
// definition; after the deletion there would be nothing to describe.
void TfrMigracaoLancamentosContabeis::FieldsContainerBeforeDelete(TFieldsContainer &, bool &)
{
    FCodMigracao = int(FDAO->FN("BDCODIGO").AsInteger());
    FDAO->SetLogAutomatico(false);
    GravarLog(TAcaoLog::Exclusao);
}

// With the code at 0 and no companies, nothing that follows can refer to the deleted definition.
void TfrMigracaoLancamentosContabeis::FieldsContainerAfterDelete(TFieldsContainer &)
{
    FCodMigracao = 0;
    FListaEmpresas.clear();
    FSelcEmpJaAbriu = false;
}

// ---- audit -----------------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::GravarLog(TAcaoLog acao)
{
    // Builds the audit text from the controls, not from the row, listing just the fields of the
    // ticked kind, and hands it to the manager. The automatic log is turned off because this text
    // is given in its place.
    FDAO->SetLogAutomatico(false);
    FLogEvent.InicializaVariaveis();
    FLogEvent.SetAcao(acao);
    FLogEvent.SetEmpresaAtual(0);
    auto linha = [this](const char *caption, const QString &valor) {
        FLogEvent.AddAcao(QString::fromUtf8(caption) + valor);
    };
    auto sn = [](const QCheckBox *c) { return BoolToStrQZM(uMigLanc_Marcado(c)); };
    linha("Plano de contabilização: ", edCODPLANOONLINE->text());
    // Same precedence as in ConsultaMultiEmpresas: the reserved or loaded code, else the one
    // typed.
    linha("Código: ", QString::number(FCodMigracao > 0 ? FCodMigracao : edCODIGO->ValorInteger()));
    linha("Descrição: ", edDescricao->text());
    if (ckMigrarPrismo->isChecked()) {
        linha("Migrar lançamentos contábeis da linha PRISMO: ", sn(ckMigrarPrismo));
        linha("Migrar lançamentos à partir de: ", uMigLanc_Data(edDataPartirDe));
        linha("Caminho empresa (Prismo Zorvanta): ", edDIR_EMP_ZORVANTA->text());
        linha("De/para plano de contas: ", edDeParaPlanContas->text());
        linha("Utilizar centro de custo: ", sn(ckCentroCusto));
        linha("Plano centro de custo: ", edPlanoCentro->text());
        linha("De/para plano centro de custo: ", edDeParaCentro->text());
        linha("Importar lançamentos com participantes: ", sn(ckLancComParticipantes));
        linha("Importar clientes do Prismo Tolvena: ", sn(ckIMP_CLIENTE_TOLVENA));
        linha("Importar fornecedores do Prismo Tolvena: ", sn(ckIMP_FORNECEDOR_TOLVENA));
        linha("Caminho base (Prismo Tolvena): ", edBASE_TOLVENA->text());
        linha("Importar somente participantes ativos: ", sn(ckSOMENTE_PART_ATIVOS));
        linha("Contabilizar lançamentos da filial consolidando na matriz: ", sn(ckCONTABILIZAR_FILAL_MATRIZ));
        linha("Implantar saldo anterior à data de migração: ", sn(ckIMPLANTAR_SALDO_ANTERIOR));
        linha("Histórico: ", edCODHIST->text());
        linha("Complemento: ", edCOMPL->Texto());
    } else {
        linha("Migrar lançamentos contábeis de outros sistemas: ", sn(ckMigrarOutros));
        linha("Migrar lançamentos à partir de: ", uMigLanc_Data(edMigrarPartirDeOutros));
        linha("Gerador: ", edCODGERADOR->text());
        linha("De/para plano de contas: ", edDeParaPlanContas_Outros->text());
        linha("Utilizar centro de custo: ", sn(ckCentroCusto_Outros));
        linha("Plano centro de custo: ", edPlanoCentro_Outros->text());
        linha("De/para plano centro de custo: ", edDeParaCentro_Outros->text());
        linha("Arquivo: ", edARQUIVO->text());
    }
    linha("Importar mesmo que possua diferença entre débito e crédito: ", sn(ckIMPDIFERENCA));
    linha("Comparar lançamentos a importar com já importados: ", sn(ckCOMPRARLANC));
    // A deletion asks no such question, so the line is written for insertions alone. A cancelled
    // answer does not get this far, because validation refuses it, which leaves the third button
    // as the last case.
    if (acao == TAcaoLog::Inclusao)
        linha("Confirma a realização do processo para as empresas selecionadas? ",
              FConfirmacao == mrYes  ? QStringLiteral("Sim")
              : FConfirmacao == mrNo ? QStringLiteral("Não")
                                     : QStringLiteral("Apenas salvar os dados"));
    FDAO->SetRegistroAuditoria(FLogEvent);
}

// ---- the run -----------------------------------------------------------------------------------

void TfrMigracaoLancamentosContabeis::PreencheParametros()
{
    // Copies the screen into the parameters handed to the executor, so that they carry everything
    // typed for the chosen kind.
    TParametrosTela &p = FParametrosTela;
    // The parameters are a field reused by each run. Resetting them first leaves the fields of the
    // other kind at their initial values, not at those of an earlier run.
    p.InicializaVariaveis();
    p.CodPlanoOnline = edCODPLANOONLINE->ValorInteger();
    // The run needs only the chart of accounts, so null is passed in place of the history plan.
    TZORV_TMIGRACAO_LANCAMENTOSMGR::PlanosDoPlanoOnline(FDAO->GetConnection(), p.CodPlanoOnline, &p.CodPlanoContas,
                                                       nullptr);
    p.CodMigracao = FCodMigracao > 0 ? FCodMigracao : edCODIGO->ValorInteger();
    p.ImportarComDiferenca = ckIMPDIFERENCA->isChecked();
    p.CompararLancamentos = ckCOMPRARLANC->isChecked();
    p.LancComParticipanes = ckLancComParticipantes->isChecked();
    p.LancSemCCNexil = ckLANC_SEM_CC_NEXIL->isChecked();
    p.CodUsuario = hostGlobals().WP_CODIGOUSUARIO;
    if (ckMigrarPrismo->isChecked()) {
        p.Migracao = tiPrismo;
        p.MigrarPartirDe = edDataPartirDe->GetData();
        p.DirEmpZorvanta = edDIR_EMP_ZORVANTA->text().trimmed();
        p.DeParaPlanoContas = edDeParaPlanContas->ValorInteger();
        p.UtilizarCC = ckCentroCusto->isChecked();
        p.PlanoCentro = edPlanoCentro->ValorInteger();
        p.DeParaCC = edDeParaCentro->ValorInteger();
        p.ImpClientesTolvena = ckIMP_CLIENTE_TOLVENA->isChecked();
        p.ImpFornecedorTolvena = ckIMP_FORNECEDOR_TOLVENA->isChecked();
        p.DirBaseTolvena = edBASE_TOLVENA->text().trimmed();
        p.SomentePartAtivos = ckSOMENTE_PART_ATIVOS->isChecked();
        p.ContabilizarFilalMatriz = ckCONTABILIZAR_FILAL_MATRIZ->isChecked();
        p.ImplantarSaldoAnterior = ckIMPLANTAR_SALDO_ANTERIOR->isChecked();
        p.CodHistorico = edCODHIST->ValorInteger();
        p.Complemento = edCOMPL->Texto();
    } else {
        p.Migracao = tiGerador;
        p.MigrarPartirDe = edMigrarPartirDeOutros->GetData();
        p.CodGerador = edCODGERADOR->ValorInteger();
        p.DeParaPlanoContas = edDeParaPlanContas_Outros->ValorInteger();
        p.UtilizarCC = ckCentroCusto_Outros->isChecked();
        p.PlanoCentro = edPlanoCentro_Outros->ValorInteger();
        p.DeParaCC = edDeParaCentro_Outros->ValorInteger();
        p.Arquivo = edARQUIVO->text().trimmed();
    }
}

// Saves the chosen companies and, if the user said yes, runs the migration and shows its outcome.
void TfrMigracaoLancamentosContabeis::IniciaImportacao()
{
    if (FConfirmacao == mrCancel)
        return;
    const int codigo = FCodMigracao > 0 ? FCodMigracao : edCODIGO->ValorInteger();
    // Written for every answer but cancel, so a definition that was only saved keeps its companies
    // for a later run.
    FDAOEmp->Gravar(edCODPLANOONLINE->ValorInteger(), codigo, FListaEmpresas);
    if (FConfirmacao != mrYes)
        return;
    PreencheParametros();
    // Frees the edits of the previous run before the list is emptied; otherwise they would remain
    // as hidden children until the form closes.
    qDeleteAll(FListaEditsEmps);
    FListaEditsEmps.clear();
    for (int empresa : std::as_const(FListaEmpresas)) {
        // The executor receives companies as code edits, so a hidden one is made for each, in the
        // order of the selection. Company 12 gets the name edEmpresaMigracao12.
        auto *ed = new TEdit_Codigo_Search_ZorvantA(this);
        ed->setObjectName(QStringLiteral("edEmpresaMigracao%1").arg(empresa));
        ed->hide();
        ed->SetTypeCodeZorvantA(tcEmpresas);
        // Set before the value is validated, so that a code the lookup does not find is still
        // accepted.
        ed->SetAceitaNaoCadastrado(true);
        ed->SetValorInteger(empresa);
        ed->Validar();
        FListaEditsEmps << ed;
    }
    // Validation uses the same object, so it is emptied for the run to add its own messages.
    Inconsistencias_QZM->Clear();
    // The result is read right after this call, so an executor has to finish its work, messages
    // included, before it returns.
    executaMigracao();
    // What the run found for each company (performed, with inconsistencies,
    // not performed) is told before the conference opens.
    if (Inconsistencias_QZM->Count() > 0)
        Inconsistencias_QZM->Execute();
    // Opened whether or not the run left inconsistencies.
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrFiltroCentralConferenciaMigracao"));
}

// Uses the executor set through SetExecutor, or the built-in one when none is set. Both receive
// the same form, parameters and company edits.
void TfrMigracaoLancamentosContabeis::executaMigracao()
{
    const TExecutor &e = uMigLanc_Executor();
    if (e)
        e(*this, FParametrosTela, FListaEditsEmps);
    else
        executorPadrao(*this, FParametrosTela, FListaEditsEmps);
}

// The built-in run: one manager for the PRISMO line, another for the other systems. Both get the
// companies, the parameters and the form's inconsistency list before Execute, and report through
// that list.
void TfrMigracaoLancamentosContabeis::executorPadrao(TfrMigracaoLancamentosContabeis &tela,
                                                     const TParametrosTela &parametros,
                                                     const QList<TEdit_Codigo_Search_ZorvantA *> &empresas)
{
    // Both managers take plain QObject pointers. Only the pointers are copied; the edits stay with
    // the form.
    QList<QObject *> edits;
    for (auto *ed : empresas)
        edits << ed;
    if (parametros.Migracao == tiPrismo) {
        // The manager lives for this run alone: the unique_ptr deletes it at the end of the
        // branch, even when Execute throws.
        std::unique_ptr<TMigracaoLancamentosPrismoMgr> m(TMigracaoLancamentosPrismoMgr::CreateMgr(&tela));
        m->SetOwner(&tela);
        m->SetEmpresas(edits);
        m->SetParametrosTela(parametros);
        m->SetInconsistencias_QZM(tela.Inconsistencias_QZM);
        m->Execute();
    } else {
        TImportacaoMigracaoLancContabeis r(&tela);
        r.FEmpresas = edits;
        r.SetParametrosTela(parametros);
        r.SetInconsistencias_QZM(tela.Inconsistencias_QZM);
        r.Execute();
    }
}

// Registers the form under its class name, the kind of name by which TPackagesUtil::CarregaForm is
// asked for a form above.
void uMigracaoLancamentosContabeis_Initialization()
{
    RegisterClass<TfrMigracaoLancamentosContabeis>(QStringLiteral("TfrMigracaoLancamentosContabeis"));
}

// Undoes the registration; the name must match the one used there.
void uMigracaoLancamentosContabeis_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrMigracaoLancamentosContabeis"));
}

} // namespace zorv
