/*
 * Builds the screen that edits the accounting-entry layouts and opens the sub-layout screens that
 * work on its managers. The constructor creates the formula edits and buttons; SetDAOFactory then
 * creates the layout manager, attaches the cost-centre manager to it and binds the edits. From
 * there the container's events keep the delimiter mode, the cost-centre check box and the
 * cost-centre rows in step with the layout on screen. The code held in m_codigoNaTela lets
 * BuscaChave notice that the user is leaving that layout, and both it and FormCloseQuery go
 * through abandonaSubLayouts before unsaved sub-layouts are dropped.
 */
#include "integration/uGeradorIntegracaoLancContabeis.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_CCMGR.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zorv {

TfrGeradorIntegracaoLancContabeis::TfrGeradorIntegracaoLancContabeis(QWidget *parent)
    : TfrGeradorIntegracao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoLancContabeis"));
    setWindowTitle(QStringLiteral("Gerador de integração de lançamentos contábeis"));
    resize(900, 480);
    edCodImportacao->SetSearchClass(QStringLiteral("TfrConsultaGeradorIntegracaoLancamentosContabeis"));
    montaPainelFormulas();
    montaBotoes();
}

TfrGeradorIntegracaoLancContabeis::~TfrGeradorIntegracaoLancContabeis() = default;

// Places fourteen formulas from a table in a seven-row grid, and under it a second grid with the
// cost-centre identifier and the line limits. The identifier joins m_formulas after the table's
// edits, so the list follows the screen from top to bottom within each column.
void TfrGeradorIntegracaoLancContabeis::montaPainelFormulas()
{
    QWidget *p = pnCampos;
    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 8, 0, 0);
    g->setVerticalSpacing(4);
    // Two columns of formulas: (label, edit) pairs.
    struct Campo {
        // Address of the member to fill: the members are still null when the table is built, so
        // their values would be of no use.
        TEditFormulaLayout **edit;
        const char *nome;
        const char *caption;
    };
    const Campo campos[] = {
        {&edDATA, "edDATA", "Data:"},
        {&edDEBITO, "edDEBITO", "Débito:"},
        {&edCREDITO, "edCREDITO", "Crédito:"},
        {&edPARTICIPANTED, "edPARTICIPANTED", "Participante D:"},
        {&edPARTICIPANTEC, "edPARTICIPANTEC", "Participante C:"},
        {&edVALOR, "edVALOR", "Valor:"},
        {&edCONTABILIZACAO, "edCONTABILIZACAO", "Contabilização:"},
        {&edHISTORICO, "edHISTORICO", "Histórico:"},
        {&edDOCUMENTO, "edDOCUMENTO", "Documento:"},
        {&edCOMPLEMENTO, "edCOMPLEMENTO", "Complemento:"},
        {&edLOTE, "edLOTE", "Lote:"},
        {&edCONCILIADO, "edCONCILIADO", "Conciliado:"},
        {&edFILIAL, "edFILIAL", "CNPJ da filial:"},
        {&edNOTAEXP, "edNOTAEXP", "Nota explicativa:"},
    };
    int i = 0;
    for (const Campo &c : campos) {
        TEditFormulaLayout *e = novaFormulaLayout(p, c.nome);
        *c.edit = e;
        auto *l = new QLabel(QString::fromUtf8(c.caption), p);
        l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(c.nome + 2));
        l->setBuddy(e);
        // Fills the left pair of columns downwards, then the right one. Complemento is i = 9: row
        // 9 % 7 = 2, label in column 9 / 7 * 2 = 2, edit in column 3. A fifteenth entry (i = 14)
        // would open a third pair at column 4, beyond the stretched columns and the span of the
        // grid below.
        const int linha = i % 7;
        const int coluna = (i / 7) * 2;
        g->addWidget(l, linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        m_formulas << e;
        ++i;
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The cost-centre lines and the lines read.
    auto *linhaCC = new QGridLayout;
    ckIdentificadoCC =
        novaCaixa(p, "ckIdentificadoCC", QStringLiteral("Identificador de centro de custo por linha:"));
    edIDENTCC = novaFormulaLayout(p, "edIDENTCC");
    lbIDENTCC = new QLabel(QStringLiteral("Identificador CC:"), p);
    lbIDENTCC->setObjectName(QStringLiteral("lbIDENTCC"));
    lbIDENTCC->setBuddy(edIDENTCC);
    // Being in the list, this edit is bound, validated and switched by delimiter like the rest,
    // also while the check box keeps it disabled; it is empty then.
    m_formulas << edIDENTCC;
    edLINHA_INICIAL = NovoEditLinhas(p, "edLINHA_INICIAL");
    auto *lbLinha = new QLabel(QStringLiteral("Linha inicial:"), p);
    lbLinha->setObjectName(QStringLiteral("lbLINHA_INICIAL"));
    lbLinha->setBuddy(edLINHA_INICIAL);
    edDESCARTAR_LINHAS = NovoEditLinhas(p, "edDESCARTAR_LINHAS");
    auto *lbDescartar = new QLabel(QStringLiteral("Total de linhas a descartar no final do arquivo:"), p);
    lbDescartar->setObjectName(QStringLiteral("lbDESCARTAR_LINHAS"));
    lbDescartar->setBuddy(edDESCARTAR_LINHAS);
    linhaCC->addWidget(ckIdentificadoCC, 0, 0, 1, 4, Qt::AlignLeft);
    linhaCC->addWidget(lbIDENTCC, 1, 0);
    linhaCC->addWidget(edIDENTCC, 1, 1, 1, 4);
    linhaCC->addWidget(lbLinha, 2, 0);
    linhaCC->addWidget(edLINHA_INICIAL, 2, 1);
    linhaCC->addWidget(lbDescartar, 2, 2);
    linhaCC->addWidget(edDESCARTAR_LINHAS, 2, 3);
    linhaCC->setColumnMinimumWidth(1, 70);
    linhaCC->setColumnStretch(4, 1);
    // Row 7 is the first free one under the formulas (rows 0 to 6); the empty row 8 takes the
    // spare height so the rows stay together at the top.
    g->addLayout(linhaCC, 7, 0, 1, 4);
    g->setRowStretch(8, 1);

    // The signal clicked is not emitted by setChecked, so code that ticks the box itself must call
    // ckIdentificadoCCClick afterwards, as the container's handlers do.
    connect(ckIdentificadoCC, &QCheckBox::clicked, this, [this](bool) { ckIdentificadoCCClick(); });
    // The box starts unticked, so this disables the identifier edit and its label from the start.
    ckIdentificadoCCClick();
}

// Each button is moved to just before spCancelar in list order, which leaves Rateio, Incorp.,
// Produtor and then the closing button.
void TfrGeradorIntegracaoLancContabeis::montaBotoes()
{
    Toolbar *tb = tlbCadastro_Padrao;
    spRateio = tb->AddButton(QStringLiteral("spRateio"), QStringLiteral("Rateio"),
                             QStringLiteral("Gerador de integração de centros de custos"),
                             QStyle::SP_FileDialogDetailedView);
    spProtocoloSaidaEmpresa =
        tb->AddButton(QStringLiteral("spProtocoloSaidaEmpresa"), QStringLiteral("Incorp."),
                      QStringLiteral("Gerador de integração de empreendimentos e unidades imobiliárias"),
                      QStyle::SP_DirHomeIcon);
    spProdutorRural = tb->AddButton(QStringLiteral("spProdutorRural"), QStringLiteral("Produtor"),
                                    QStringLiteral("Gerador de integração de Produtor rural"),
                                    QStyle::SP_DriveNetIcon);
    // The sub-layouts before the closing button.
    for (QToolButton *b : {spRateio, spProtocoloSaidaEmpresa, spProdutorRural})
        tb->MoveBefore(b, spCancelar);
    connect(spRateio, &QToolButton::clicked, this, [this] { spRateioClick(); });
    connect(spProtocoloSaidaEmpresa, &QToolButton::clicked, this, [this] { spProtocoloSaidaEmpresaClick(); });
    connect(spProdutorRural, &QToolButton::clicked, this, [this] { spProdutorRuralClick(); });
}

QList<TEditFormulaLayout *> TfrGeradorIntegracaoLancContabeis::EditsFormula() const { return m_formulas; }

// Both managers are created before anything else, because abreCentros and the handlers set in
// ligaContainer use them.
TDAOFactory *TfrGeradorIntegracaoLancContabeis::SetDAOFactory()
{
    FLayoutDAO = TZORV_TCONFIG_IMP_LANCMGR::CreateMgr(this, true);
    FLayoutDAO->SetSearch(QStringLiteral("TfrConsultaGeradorIntegracaoLancamentosContabeis"));
    FCentrosDAO = TZORV_TCONFIG_IMP_CCMGR::CreateMgr(this, true, true);
    // Makes the cost-centre rows part of the layout's own save, so the Rateio screen does not have
    // to write to the table itself.
    FLayoutDAO->AddAggregateDAO(FCentrosDAO);
    abreCentros();
    ligaContainer();
    FuncoesDelimitador();
    return FLayoutDAO;
}

// Binds the edits to the layout's columns and sets the handlers that follow a change of record.
// The check box is left out of the binding, as its state is derived from the identifier formula.
void TfrGeradorIntegracaoLancContabeis::ligaContainer()
{
    TFieldsContainer *f = FieldsContainer;
    f->SetExitLastEdit(true);
    f->Add(edCodImportacao, QStringLiteral("BDCODIMPLANC"), ltInteger, true);
    f->Add(edModelo, ltString);
    f->Add(ckComDelimitador, ltBoolean);
    f->Add(edDelimitador, ltString);
    for (TEditFormulaLayout *e : m_formulas)
        f->Add(e, ltMemo);
    f->Add(edLINHA_INICIAL, ltInteger);
    f->Add(edDESCARTAR_LINHAS, ltInteger);

    // The order matters: the box is ticked from the loaded formula before ckIdentificadoCCClick
    // runs, since that method clears the formula when it finds the box unticked. Coming from a
    // layout without an identifier, the box would still be off and the formula just loaded would
    // be lost. A formula of blanks counts as none and is cleared.
    auto aposCarregar = [this](TFieldsContainer &) {
        m_codigoNaTela = edCodImportacao->IsBlank() ? 0 : edCodImportacao->ValorInteger();
        FuncoesDelimitador();
        ckIdentificadoCC->setChecked(!edIDENTCC->Texto().trimmed().isEmpty());
        ckIdentificadoCCClick();
        abreCentros();
    };
    f->AfterLoadFields = aposCarregar;
    f->AfterInsert = aposCarregar;
    f->OnClearFields = [this](TFieldsContainer &) {
        // With 0 here BuscaChave sees no layout on screen, so the next code typed is looked up
        // without a question about sub-layouts.
        m_codigoNaTela = 0;
        FuncoesDelimitador();
        ckIdentificadoCC->setChecked(false);
        ckIdentificadoCCClick();
        abreCentros();
    };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { inconsistente = !ValidaLayout(); };
    defineUltimoEdit();
}

// Queries the cost-centre rows for the code on screen, with 0 standing for a blank code. It does
// nothing until SetDAOFactory has created the manager.
void TfrGeradorIntegracaoLancContabeis::abreCentros()
{
    if (!FCentrosDAO)
        return;
    FCentrosDAO->Consulta(edCodImportacao->IsBlank() ? 0 : edCodImportacao->ValorInteger());
}

void TfrGeradorIntegracaoLancContabeis::FuncoesDelimitador()
{
    TfrGeradorIntegracao_Padrao_QZM::FuncoesDelimitador();
    for (TEditFormulaLayout *e : m_formulas)
        formulaLayoutDelimitado(e, LayoutDelimitado());
}

// Applies the state of the box to the identifier edit. The enabled state is set before
// defineUltimoEdit, which reads it to choose the last edit.
void TfrGeradorIntegracaoLancContabeis::ckIdentificadoCCClick()
{
    const bool ligado = ckIdentificadoCC->isChecked();
    lbIDENTCC->setEnabled(ligado);
    edIDENTCC->setEnabled(ligado);
    if (!ligado)
        edIDENTCC->clear();
    defineUltimoEdit();
}

// The last edit must be one the user can reach: the identifier while it is enabled, otherwise Nota
// explicativa, the last formula of the grid. The constructor already gets here through
// ckIdentificadoCCClick, so the container is tested first.
void TfrGeradorIntegracaoLancContabeis::defineUltimoEdit()
{
    if (FieldsContainer)
        FieldsContainer->setLastEdit(edIDENTCC->isEnabled() ? static_cast<QWidget *>(edIDENTCC)
                                                            : static_cast<QWidget *>(edNOTAEXP));
}

bool TfrGeradorIntegracaoLancContabeis::ValidaLayout()
{
    if (!TfrGeradorIntegracao_Padrao_QZM::ValidaLayout())
        return false;
    for (TEditFormulaLayout *e : m_formulas)
        if (!e->Valida())
            return false;
    return true;
}

void TfrGeradorIntegracaoLancContabeis::FormShow()
{
    TfrGeradorIntegracao_Padrao_QZM::FormShow();
    for (TEditFormulaLayout *e : m_formulas)
        formulaLayoutSistema(e, 1);
}

void TfrGeradorIntegracaoLancContabeis::FormClose()
{
    // The managers go with the screen; what was not saved is dropped.
    for (TDAOFactory *m : {static_cast<TDAOFactory *>(FCentrosDAO), static_cast<TDAOFactory *>(FLayoutDAO)})
        if (m)
            m->Close();
    TfrGeradorIntegracao_Padrao_QZM::FormClose();
}

// Looks in two places because the sub-layouts are kept in two: cost centres are rows of their own
// manager, while the other two screens receive the layout manager. For the latter, a layout row
// that is merely being browsed does not count as changed.
bool TfrGeradorIntegracaoLancContabeis::subLayoutsAlterados() const
{
    if (FCentrosDAO && FCentrosDAO->Active() && FCentrosDAO->UpdatesPending())
        return true;
    return FLayoutDAO && FLayoutDAO->Active() && FLayoutDAO->GetState() != sdBrowserDAO && FLayoutDAO->getAlter();
}

// Returns true without asking or rolling back when the screen's own fields were changed too, so
// the user is not asked twice. Any answer other than yes keeps the changes and returns false.
bool TfrGeradorIntegracaoLancContabeis::abandonaSubLayouts()
{
    if (!subLayoutsAlterados() || FieldsContainer->Alterado(false))
        return true;
    if (DlgConfSimNao(QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")) != mrYes)
        return false;
    FLayoutDAO->RollBack();
    return true;
}

// Steps in before the base looks up a typed code. With layout 12 on screen and pending
// sub-layouts, typing 15 asks first; if the user declines, the edit goes back to 12 and the lookup
// is skipped, so the layout and its changes stay. A new code, an empty screen or the same code
// typed again goes straight to the base.
bool TfrGeradorIntegracaoLancContabeis::BuscaChave()
{
    const int digitado = edCodImportacao->IsBlank() ? 0 : edCodImportacao->ValorInteger();
    if (!GetNovoCodigo() && m_codigoNaTela > 0 && digitado != m_codigoNaTela && !abandonaSubLayouts()) {
        edCodImportacao->SetValorInteger(m_codigoNaTela);
        return true;
    }
    return TfrGeradorIntegracao_Padrao_QZM::BuscaChave();
}

// A refusal ends the matter here; the base is consulted when the sub-layouts raise no objection.
void TfrGeradorIntegracaoLancContabeis::FormCloseQuery(bool &canClose)
{
    if (!abandonaSubLayouts()) {
        canClose = false;
        return;
    }
    TfrGeradorIntegracao_Padrao_QZM::FormCloseQuery(canClose);
}

// Acts just on a loaded layout that is being browsed: a row already in edition or insertion can be
// written to as it is.
void TfrGeradorIntegracaoLancContabeis::editaLayout()
{
    if (FLayoutDAO && FLayoutDAO->GetState() == sdBrowserDAO && !FieldsContainer->IsNovo())
        FieldsContainer->Edit();
}

bool TfrGeradorIntegracaoLancContabeis::temLayoutNaTela()
{
    // Sub-layouts belong to a layout: typed before its code, they would be
    // dropped when the code is looked up.
    if (!edCodImportacao->IsBlank())
        return true;
    DlgInfOk(QStringLiteral("Campo obrigatório não preenchido, por favor verifique."));
    edCodImportacao->setFocus(Qt::OtherFocusReason);
    return false;
}

// The code is checked first, then the layout row is put in edition, and the screen is opened last,
// so that it finds a row it can write to. Cost centres skip the middle step because their manager
// has rows of its own.
void TfrGeradorIntegracaoLancContabeis::abreSubLayout(const QString &classe, TDAOFactory *dao)
{
    if (!temLayoutNaTela())
        return;
    // A screen that is not available changes nothing.
    if (dao == FLayoutDAO && ClassRegistry::instance().isRegistered(classe))
        editaLayout();
    // The code edit goes as a reference, so the opened screen can read the layout's code from it.
    TPackagesUtil::CarregaFormParamsObjListaDAO(classe, this, {dao}, TListaObj().AddRef(edCodImportacao));
}

void TfrGeradorIntegracaoLancContabeis::spRateioClick()
{
    abreSubLayout(QStringLiteral("TfrGeradorIntegracaoCentrosCustos"), FCentrosDAO);
}

// Unlike Rateio, this screen and the rural-producer one are given the layout manager itself, which
// is what makes abreSubLayout start an edition.
void TfrGeradorIntegracaoLancContabeis::spProtocoloSaidaEmpresaClick()
{
    abreSubLayout(QStringLiteral("TfrGeradorIntegracaoIncorp"), FLayoutDAO);
}

void TfrGeradorIntegracaoLancContabeis::spProdutorRuralClick()
{
    abreSubLayout(QStringLiteral("TfrGeradorIntegracaoProdRural"), FLayoutDAO);
}

// Registers the screen under its class name, the same kind of key abreSubLayout tests before
// opening a sub-layout; the finalization must use the identical string.
void uGeradorIntegracaoLancContabeis_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
}

void uGeradorIntegracaoLancContabeis_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
}

} // namespace zorv
