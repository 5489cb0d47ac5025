/*
 * Builds the screen that edits bank-statement layouts on top of the base screen's code, model and
 * delimiter fields. The constructor fills the base's panel, SetDAOFactory binds the edits to the
 * manager and to the container's events, and the other overrides add the formula edits to what the
 * base already does. The list m_formulas ties these steps together: the constructor fills it in
 * screen order, and binding, delimiter changes, validation and showing walk through it. The
 * constructor must therefore have run before SetDAOFactory, which also uses the edits by name.
 */
#include "integration/uGeradorIntegracaoExtratosBancarios.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_EXTMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv {

TfrGeradorIntegracaoExtratosBancarios::TfrGeradorIntegracaoExtratosBancarios(QWidget *parent)
    : TfrGeradorIntegracao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoExtratosBancarios"));
    setWindowTitle(QStringLiteral("Gerador de integração de extrato bancário"));
    resize(720, 400);
    edCodImportacao->SetSearchClass(QStringLiteral("TfrConsultaGeradorIntegracaoExtratosBancarios"));

    QWidget *p = pnCampos;
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(0, 8, 0, 0);
    // The lines read, then the formulas.
    auto *linhas = new QGridLayout;
    edLINHA_INICIAL = NovoEditLinhas(p, "edLINHA_INICIAL");
    auto *lbLinha = new QLabel(QStringLiteral("Linha inicial:"), p);
    lbLinha->setObjectName(QStringLiteral("lbLINHA_INICIAL"));
    lbLinha->setBuddy(edLINHA_INICIAL);
    edDESCARTAR_LINHAS = NovoEditLinhas(p, "edDESCARTAR_LINHAS");
    auto *lbDescartar = new QLabel(QStringLiteral("Total de linhas a descartar no final do arquivo:"), p);
    lbDescartar->setObjectName(QStringLiteral("lbDESCARTAR_LINHAS"));
    lbDescartar->setBuddy(edDESCARTAR_LINHAS);
    ckNAOIMPORT_DIF_DC = novaCaixa(p, "ckNAOIMPORT_DIF_DC", QStringLiteral("Campo D/C deve ser 'D' ou 'C':"));
    linhas->addWidget(lbLinha, 0, 0);
    linhas->addWidget(edLINHA_INICIAL, 0, 1);
    linhas->addWidget(lbDescartar, 0, 2);
    linhas->addWidget(edDESCARTAR_LINHAS, 0, 3);
    // Spans the four columns of the row above, so its long caption does not widen the narrow
    // line-count edits.
    linhas->addWidget(ckNAOIMPORT_DIF_DC, 1, 0, 1, 4, Qt::AlignLeft);
    linhas->setColumnMinimumWidth(1, 70);
    // Column 4 holds no widget; it takes the surplus width and keeps the two numeric edits short.
    linhas->setColumnStretch(4, 1);
    v->addLayout(linhas);

    auto *g = new QGridLayout;
    g->setVerticalSpacing(4);
    int linha = 0;
    // Each tuple holds the address of the member pointer, since the member is still null here and
    // receives its edit inside the loop. The order given is the order on screen, in m_formulas and
    // so in validation.
    for (auto [edit, nome, caption] : {std::tuple{&edDATA_HIST, "edDATA_HIST", "Data:"},
                                       std::tuple{&edVALOR_HIST, "edVALOR_HIST", "Valor:"},
                                       std::tuple{&edHISTORICO_HIST, "edHISTORICO_HIST", "Histórico:"},
                                       std::tuple{&edNDOC_HIST, "edNDOC_HIST", "Documento:"},
                                       std::tuple{&edDC_HIST, "edDC_HIST", "D/C:"}}) {
        *edit = novaFormulaLayout(p, nome);
        auto *l = new QLabel(QString::fromUtf8(caption), p);
        // Skips the "ed" prefix: "edDATA_HIST" + 2 gives "DATA_HIST", so the label is named
        // "lbDATA_HIST". A name in the list without a two-letter prefix would lose its own
        // letters.
        l->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nome + 2));
        l->setBuddy(*edit);
        g->addWidget(l, linha, 0);
        g->addWidget(*edit, linha++, 1);
        m_formulas << *edit;
    }
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addStretch(1);
}

TfrGeradorIntegracaoExtratosBancarios::~TfrGeradorIntegracaoExtratosBancarios() = default;

TDAOFactory *TfrGeradorIntegracaoExtratosBancarios::SetDAOFactory()
{
    FExtratoDAO = TZORV_TCONFIG_IMP_EXTMGR::CreateMgr(this, true);
    FExtratoDAO->SetSearch(QStringLiteral("TfrConsultaGeradorIntegracaoExtratosBancarios"));
    TFieldsContainer *f = FieldsContainer;
    f->SetExitLastEdit(true);
    // The key is the one field here bound with an explicit column name; the others are added by
    // edit and type alone.
    f->Add(edCodImportacao, QStringLiteral("BDCODEXTBANC"), ltInteger, true);
    f->Add(edModelo, ltString);
    f->Add(ckComDelimitador, ltBoolean);
    f->Add(edDelimitador, ltString);
    f->Add(edLINHA_INICIAL, ltInteger);
    f->Add(edDESCARTAR_LINHAS, ltInteger);
    f->Add(ckNAOIMPORT_DIF_DC, ltBoolean);
    for (TEditFormulaLayout *e : m_formulas)
        f->Add(e, ltMemo);
    // Has to name the last formula of the constructor's list; a formula added after D/C would need
    // this moved to it.
    f->setLastEdit(edDC_HIST);
    // Loading, inserting and clearing can change the delimiter fields without a click by the user,
    // so each of them sets the formula edits to the matching mode again.
    f->AfterLoadFields = [this](TFieldsContainer &) { FuncoesDelimitador(); };
    f->AfterInsert = [this](TFieldsContainer &) { FuncoesDelimitador(); };
    f->OnClearFields = [this](TFieldsContainer &) { FuncoesDelimitador(); };
    // The two flags are opposite: ValidaLayout returns true for a valid layout, while the
    // container expects true for an inconsistent one.
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { inconsistente = !ValidaLayout(); };
    // Sets the starting mode, as none of the events above has fired for the new bindings yet.
    FuncoesDelimitador();
    return FExtratoDAO;
}

void TfrGeradorIntegracaoExtratosBancarios::FuncoesDelimitador()
{
    TfrGeradorIntegracao_Padrao_QZM::FuncoesDelimitador();
    for (TEditFormulaLayout *e : m_formulas)
        formulaLayoutDelimitado(e, LayoutDelimitado());
}

// Stops at the first failure, the base's check coming before the formulas. With both Data and
// Valor invalid, just Data is validated; Valor gets its turn on the next attempt to save.
bool TfrGeradorIntegracaoExtratosBancarios::ValidaLayout()
{
    if (!TfrGeradorIntegracao_Padrao_QZM::ValidaLayout())
        return false;
    for (TEditFormulaLayout *e : m_formulas)
        if (!e->Valida())
            return false;
    return true;
}

void TfrGeradorIntegracaoExtratosBancarios::FormShow()
{
    TfrGeradorIntegracao_Padrao_QZM::FormShow();
    for (TEditFormulaLayout *e : m_formulas)
        formulaLayoutSistema(e, 1);
}

// The manager is null until SetDAOFactory has run, hence the test; it is closed before the base
// does its own closing.
void TfrGeradorIntegracaoExtratosBancarios::FormClose()
{
    if (FExtratoDAO)
        FExtratoDAO->Close();
    TfrGeradorIntegracao_Padrao_QZM::FormClose();
}

void uGeradorIntegracaoExtratosBancarios_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoExtratosBancarios>(QStringLiteral("TfrGeradorIntegracaoExtratosBancarios"));
}

void uGeradorIntegracaoExtratosBancarios_Finalization()
{
    // Must be the same string as in the registration, which is the key of the entry.
    UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoExtratosBancarios"));
}

} // namespace zorv
