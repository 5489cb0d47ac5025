/*
 * Builds the screen that edits the layouts for importing accounting entries from a spreadsheet.
 * The constructor creates the header fields and hands the code and file edits to the base, which
 * manages the sheet; SetDAOFactory then gives the base the manager and the options for the
 * columns, and binds header and columns to the layout's fields. CampoDaColuna links the two sides
 * by telling which field a sheet column stands for. The edits must exist before the base receives
 * them, and the manager before the columns are bound.
 */
#include "integration/uGeradorIntegracaoLancContabilPlan.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zorv {

TfrGeradorIntegracaoLancContabilPlan::TfrGeradorIntegracaoLancContabilPlan(QWidget *parent)
    : TfrCadastro_Padrao_Planilha_QZM(parent)
{
    setObjectName(QStringLiteral("frGeradorIntegracaoLancContabilPlan"));
    setWindowTitle(QStringLiteral("Gerador de integração de lançamentos contábeis por planilha"));
    resize(1000, 560);
    // Comes before setEditsPlanilha, which passes on edits that are null until this has created
    // them.
    montaPainelCampos();
    setNumeroColunas(C_COLUNAS_PLANILHA);
    setEditsPlanilha(edCodImportacao, edARQUIVO);
}

TfrGeradorIntegracaoLancContabilPlan::~TfrGeradorIntegracaoLancContabilPlan() = default;

void TfrGeradorIntegracaoLancContabilPlan::montaPainelCampos()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    // Creates a label tied to its edit. The edit is passed by value as the buddy, so each call has
    // to come after the edit has been created.
    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, p);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };

    edCodImportacao = new TEdit_Codigo_Search_ZorvantA(p);
    edCodImportacao->setObjectName(QStringLiteral("edCodImportacao"));
    // Any code goes: one not yet registered starts a new layout; the search
    // lists the layouts.
    edCodImportacao->SetTypeCodeZorvantA(tcNenhum);
    edCodImportacao->SetAceitaRetornoNulo(true);
    edCodImportacao->SetDigitos(6);
    edCodImportacao->SetSearchClass(QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
    edCodImportacao->setFixedWidth(80);
    lbCodImportacao = rotulo("lbCodImportacao", QStringLiteral("Código:"), edCodImportacao);

    edModelo = new QLineEdit(p);
    edModelo->setObjectName(QStringLiteral("edModelo"));
    edModelo->setMaxLength(60);
    lbModelo = rotulo("lbModelo", QStringLiteral("* Modelo:"), edModelo);

    edLinha_Inicial = new QSpinBox(p);
    edLinha_Inicial->setObjectName(QStringLiteral("edLinha_Inicial"));
    // Lines count from 1 here, while the number of discarded lines below starts at 0, meaning
    // none. A spin box keeps its value inside its range, so a lower number would be held as 1.
    edLinha_Inicial->setRange(1, 9999999);
    edLinha_Inicial->setFixedWidth(90);
    lbLinha_Inicial = rotulo("lbLinha_Inicial", QStringLiteral("Linha inicial:"), edLinha_Inicial);

    edDescartar_Linhas = new QSpinBox(p);
    edDescartar_Linhas->setObjectName(QStringLiteral("edDescartar_Linhas"));
    edDescartar_Linhas->setRange(0, 9999999);
    edDescartar_Linhas->setFixedWidth(90);
    lbDescartar_Linhas = rotulo("lbDescartar_Linhas", QStringLiteral("Total de linhas a descartar no final do arquivo:"),
                                edDescartar_Linhas);

    edARQUIVO = new TEdit_Diretorio_Padrao_QZM(p);
    edARQUIVO->setObjectName(QStringLiteral("edARQUIVO"));
    edARQUIVO->SetTipo(todAbrirArquivo);
    edARQUIVO->SetFiltro(QStringLiteral("Planilhas (*.xlsx *.xls)"));
    edARQUIVO->SetTitulo(QStringLiteral("Planilha de exemplo"));
    edARQUIVO->setMaxLength(1500);
    // The layout's default file may live on another machine: it is kept
    // as typed, and previewed only when it exists here.
    edARQUIVO->setValidar(false);
    lbARQUIVO = rotulo("lbARQUIVO", QStringLiteral("Arquivo:"), edARQUIVO);

    g->addWidget(lbCodImportacao, 0, 0);
    g->addWidget(edCodImportacao, 0, 1, Qt::AlignLeft);
    g->addWidget(lbModelo, 0, 2, Qt::AlignRight);
    // Modelo covers columns 3 to 5. The row below uses the same space differently, with its long
    // label over columns 2 to 4 and the spin box in 5; column 3 takes the spare width for both.
    g->addWidget(edModelo, 0, 3, 1, 3);
    g->addWidget(lbLinha_Inicial, 1, 0);
    g->addWidget(edLinha_Inicial, 1, 1, Qt::AlignLeft);
    g->addWidget(lbDescartar_Linhas, 1, 2, 1, 3, Qt::AlignRight);
    g->addWidget(edDescartar_Linhas, 1, 5, Qt::AlignLeft);
    g->addWidget(lbARQUIVO, 2, 0);
    g->addWidget(edARQUIVO, 2, 1, 1, 5);
    g->setColumnStretch(3, 1);
}

// Gives the layout field behind a sheet column, so the columns need no binding of their own in
// SetDAOFactory beside the header fields.
QString TfrGeradorIntegracaoLancContabilPlan::CampoDaColuna(int coluna) const { return ColunaLayoutPlanilha(coluna); }

TDAOFactory *TfrGeradorIntegracaoLancContabilPlan::SetDAOFactory()
{
    FCadastroDAO = TZORV_TCONFIG_IMP_LANC_PLANMGR::CreateMgrFirst0(this, true);
    FCadastroDAO->SetSearch(QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
    // Built in index order, so that the position in the list equals the option's number. As that
    // number is what gets stored, new options belong at the end: moving one would change the
    // meaning of layouts already saved.
    QStringList opcoes;
    for (int i = 0; i < int(C_OPCOES.size()); ++i)
        opcoes << OpcaoPlanilha(i);
    // The option's index is what the layout stores ("Nenhum", index 0, frees).
    setDAOS(FCadastroDAO, nullptr, opcoes, 0);
    TFieldsContainer *f = FieldsContainer;
    f->Add(edCodImportacao, QStringLiteral("BDCODIMPLANC"), ltInteger, true);
    f->Add(edModelo, QStringLiteral("BDMODELO"), ltString);
    f->Add(edLinha_Inicial, QStringLiteral("BDLINHA_INICIAL"), ltInteger);
    f->Add(edDescartar_Linhas, QStringLiteral("BDDESCARTAR_LINHAS"), ltInteger);
    f->Add(edARQUIVO, QStringLiteral("BDARQUIVO"), ltString);
    // Comes after setDAOS, which supplies the manager and the options the columns work with.
    LigaColunasPlanilha();
    // Raises the flag and does not lower it, so an inconsistency found earlier stands. A model of
    // blanks counts as missing: the user is told, the focus goes to the edit and the layout is not
    // accepted.
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) {
        if (edModelo->text().trimmed().isEmpty()) {
            DlgWarOk(QStringLiteral("Informe o modelo."));
            edModelo->setFocus(Qt::OtherFocusReason);
            inconsistente = true;
        }
    };
    return FCadastroDAO;
}

// The focus is set last, after the base's own work and the resizing, so that the user starts at
// the layout code.
void TfrGeradorIntegracaoLancContabilPlan::FormShow()
{
    TfrCadastro_Padrao_Planilha_QZM::FormShow();
    setaTamanhoTelaCheia(this);
    edCodImportacao->setFocus(Qt::OtherFocusReason);
}

// Passes the given form on to setTamanhoTelaCheia; FormShow calls it with the screen itself.
void TfrGeradorIntegracaoLancContabilPlan::setaTamanhoTelaCheia(QWidget *form) { setTamanhoTelaCheia(form); }

void uGeradorIntegracaoLancContabilPlan_Initialization()
{
    RegisterClass<TfrGeradorIntegracaoLancContabilPlan>(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"));
}

// Removes the entry made at initialization, so both strings have to stay equal.
void uGeradorIntegracaoLancContabilPlan_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"));
}

} // namespace zorv
