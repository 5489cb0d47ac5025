/*
 * Builds and drives the edit screen that pairs one company code with an accounting company code
 * and a branch code. The constructor lays out three rows in a shared grid, and SetDAOFactory then
 * ties the three edits to the manager and routes the container's load, save and delete events to
 * the handlers here. Before a save, blank accounting codes become 0 and an audit record is
 * prepared from the edits; a deletion prepares one too. FLogEvent carries that record and is
 * reused, so FormCreate sets its table and screen name before GravarLog fills in the rest.
 */
#include "integration/uCadPreparacaoDeParaEmpresas.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace zorv {

namespace {

// The text still holds its caret markers, so pass it through interpretMarkers before showing it,
// as the constructor does.
const QString &uCadDeParaEmp_Caption()
{
    static const QString t = QStringLiteral("Preparação de/para empresas - ^Linha ^PRISMO^");
    return t;
}

// The older-line code as the audit record shows it: "Vazio" for 0.
QString uCadDeParaEmp_CodigoOuVazio(const TEdit_Codigo_Search_QZM *ed)
{
    // The test is "above 0": 12 gives "12", while 0 or a negative value gives "Vazio".
    const int codigo = ed->ValorInteger();
    return codigo > 0 ? QString::number(codigo) : QStringLiteral("Vazio");
}

} // namespace

TfrCadPreparacaoDeParaEmpresas::TfrCadPreparacaoDeParaEmpresas(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadPreparacaoDeParaEmpresas"));
    setWindowTitle(interpretMarkers(uCadDeParaEmp_Caption()));
    resize(640, 200);
    // This layout must be on the panel before the builders run, because montaPainelEmpresa fetches
    // it back through the panel and casts it to QVBoxLayout.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    // The company row comes first since it creates m_grade, which montaPainelPrismo uses without a
    // null check.
    montaPainelEmpresa();
    montaPainelPrismo();
    layout->addStretch(1);
}

TfrCadPreparacaoDeParaEmpresas::~TfrCadPreparacaoDeParaEmpresas() = default;

void TfrCadPreparacaoDeParaEmpresas::montaPainelEmpresa()
{
    QWidget *p = pnCadastro_Padrao;
    edCODEMP = new TEdit_Codigo_Search_ZorvantA(p);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTypeCodeZorvantA(tcEmpresas);
    edCODEMP->SetDigitos(9);
    // The mapping may be typed before the company is registered here.
    edCODEMP->SetAceitaNaoCadastrado(true);
    edCODEMP->setFixedWidth(90);
    pnNomEmp = novoPainelNome(p, "pnNomEmp");
    edCODEMP->SetPainelDescricao(pnNomEmp);
    lbCODEMP = new QLabel(TControleNomeSistema::getTextoSubstituindoSistema(
                              QStringLiteral("Código da empresa no #SISTEMA#:")),
                          p);
    lbCODEMP->setObjectName(QStringLiteral("lbCODEMP"));
    lbCODEMP->setBuddy(edCODEMP);
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind como) { edCODEMPExit(como); });

    // One grid for the three rows, so the edits line up under each other.
    m_grade = new QGridLayout;
    m_grade->addWidget(lbCODEMP, 0, 0);
    m_grade->addWidget(edCODEMP, 0, 1);
    m_grade->addWidget(pnNomEmp, 0, 2);
    // Column 2, the company's name, takes the spare width, so the labels and code edits keep their
    // size when the window grows.
    m_grade->setColumnStretch(2, 1);
    // The cast is unchecked and relies on the QVBoxLayout made in the constructor. Adding the grid
    // here also hands its ownership to that layout.
    static_cast<QVBoxLayout *>(p->layout())->addLayout(m_grade);
}

void TfrCadPreparacaoDeParaEmpresas::montaPainelPrismo()
{
    QWidget *p = pnCadastro_Padrao;
    QGridLayout *grade = m_grade;
    // Builds one label and edit pair in the given grid row and returns both, so the caller can
    // store them in the members. Row 0 belongs to the company, hence rows 1 and 2 below.
    auto codigo = [&](const char *nome, const char *rotulo, const QString &caption, int linha) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(p);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetDigitos(4);
        // Blank is taken as 0, a code of the older line like any other.
        ed->SetAceitaRetornoNulo(true);
        ed->setFixedWidth(60);
        auto *lb = new QLabel(caption, p);
        lb->setObjectName(QString::fromLatin1(rotulo));
        lb->setBuddy(ed);
        grade->addWidget(lb, linha, 0);
        grade->addWidget(ed, linha, 1, Qt::AlignLeft);
        return std::pair{lb, ed};
    };
    std::tie(lbCODCONTABIL, edCODCONTABIL) =
        codigo("edCODCONTABIL", "lbCODCONTABIL", QStringLiteral("Código da empresa no contábil QZM PRISMO Zorvanta:"), 1);
    std::tie(lbCODFILIAL, edCODFILIAL) =
        codigo("edCODFILIAL", "lbCODFILIAL", QStringLiteral("Código da filial no contábil QZM PRISMO Zorvanta:"), 2);
}

TDAOFactory *TfrCadPreparacaoDeParaEmpresas::SetDAOFactory()
{
    // The manager is kept in a member as well as returned, because BeforePost and GravarLog work
    // on it later.
    FDeParaEmpresasMGR = TZORV_TPREP_DEPARA_EMPRESASMGR::CreateMgr(this, true);
    FDeParaEmpresasMGR->SetSearch(QStringLiteral("TfrConsultaDeParaEmpresas"));
    FDeParaEmpresasMGR->SetFieldsContainer(FieldsContainer);
    TFieldsContainer *f = FieldsContainer;
    f->Add(edCODEMP, ltInteger, true);
    f->Add(edCODCONTABIL, ltInteger);
    f->Add(edCODFILIAL, ltInteger);
    // The hooks capture this and only forward to the public handlers, so calling a handler
    // directly runs the same code as the event.
    f->AfterLoadFields = [this](TFieldsContainer &s) { FieldsContainerAfterLoadFields(s); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { FieldsContainerBeforePost(s, abortar); };
    f->BeforeDelete = [this](TFieldsContainer &s, bool &recusar) { FieldsContainerBeforeDelete(s, recusar); };
    return FDeParaEmpresasMGR;
}

void TfrCadPreparacaoDeParaEmpresas::FormCreate()
{
    TfrCadastro_Padrao_QZM::FormCreate();
    // Set once, after the base class has run. GravarLog does not set the table or the screen name
    // again.
    FLogEvent.SetTabela(TZORV_TPREP_DEPARA_EMPRESASMGR::Tabela());
    FLogEvent.setNomeTela(objectName());
}

void TfrCadPreparacaoDeParaEmpresas::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edCODEMP->setFocus(Qt::OtherFocusReason);
}

// The kind of exit is ignored: a filled code is validated whichever way the focus leaves.
void TfrCadPreparacaoDeParaEmpresas::edCODEMPExit(TExitKind)
{
    // The name of a company registered meanwhile is shown as well.
    if (!edCODEMP->IsBlank())
        edCODEMP->Validar();
}

void TfrCadPreparacaoDeParaEmpresas::FieldsContainerAfterLoadFields(TFieldsContainer &)
{
    edCODEMP->Validar();
}

// Fills null codes with 0 in the manager's fields, then prepares the audit record. The record
// takes its values from the edits, not from those fields, and shows 0 as "Vazio". The abort flag
// is left as it came, so this handler does not stop a save by itself.
void TfrCadPreparacaoDeParaEmpresas::FieldsContainerBeforePost(TFieldsContainer &, bool &)
{
    // The older line has no "no code": a blank one is its code 0.
    for (const char *coluna : {"BDCODCONTABIL", "BDCODFILIAL"})
        if (FDeParaEmpresasMGR->FN(coluna).IsNull())
            FDeParaEmpresasMGR->FN(coluna).SetAsInteger(0);
    // The manager's state at this moment tells an insert from an edit.
    GravarLog(FDeParaEmpresasMGR->GetState());
}

void TfrCadPreparacaoDeParaEmpresas::FieldsContainerBeforeDelete(TFieldsContainer &, bool &)
{
    // The deletion is named outright instead of being read from the manager's state, which
    // BeforePost uses.
    GravarLog(sdDelete);
}

void TfrCadPreparacaoDeParaEmpresas::GravarLog(TStateDAO estado)
{
    // Action numbers stored in the log: 0 for an insert, 1 for an edit, 2 for a deletion. An edit
    // of company 7 with codes 12 and 0 thus gives action 1, company 7 and the texts "12" and
    // "Vazio".
    int tipo = 0;
    switch (estado) {
    case sdEditDAO:
        tipo = 1;
        break;
    case sdInsertDAO:
        tipo = 0;
        break;
    case sdDelete:
        tipo = 2;
        break;
    case sdBrowserDAO:
        // Nothing is being written: no record.
        FDeParaEmpresasMGR->LimpaRegistroAuditoria();
        return;
    }
    // The reused event is reset before the new texts are added, and handed to the manager only
    // once it is complete.
    FLogEvent.InicializaVariaveis();
    FLogEvent.SetTipoAcao(tipo);
    FLogEvent.SetEmpresaAtual(edCODEMP->ValorInteger());
    FLogEvent.AddAcao(QStringLiteral("Código da empresa no Nexil: ") + QString::number(edCODEMP->ValorInteger()));
    FLogEvent.AddAcao(QStringLiteral("Código da empresa no contábil QZM PRISMO Zorvanta: ")
                      + uCadDeParaEmp_CodigoOuVazio(edCODCONTABIL));
    FLogEvent.AddAcao(QStringLiteral("Código da filial no contábil QZM PRISMO Zorvanta: ")
                      + uCadDeParaEmp_CodigoOuVazio(edCODFILIAL));
    FDeParaEmpresasMGR->SetRegistroAuditoria(FLogEvent);
}

void uCadPreparacaoDeParaEmpresas_Initialization()
{
    // TfrConsultaDeParaEmpresas names this screen by the same string in its SetSearch, so a rename
    // must change both.
    RegisterClass<TfrCadPreparacaoDeParaEmpresas>(QStringLiteral("TfrCadPreparacaoDeParaEmpresas"));
}

void uCadPreparacaoDeParaEmpresas_Finalization() { UnRegisterClass(QStringLiteral("TfrCadPreparacaoDeParaEmpresas")); }

} // namespace zorv
