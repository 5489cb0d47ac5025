/*
 * Edits one configuration of automatic locks and the list of companies it applies to. The record's
 * events run through handlers hooked to the fields container: validation asks for confirmation,
 * the step before posting completes the row and hands the companies and the audit record to the
 * manager, and the manager writes them with the row. Two members carry state between these steps:
 * FConfirmouMensagem holds the answer to the question, and FEmpresasLista the companies chosen in
 * this editing. An unset list means that the user chose nothing, which differs from choosing an
 * empty list. Both are reset at set points, so that nothing passes from one record to the next.
 */
#include "entry_maintenance/uConfigBloqueioAutomatico.h"

#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaInteiros.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/Periods.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/Toolbar.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

// --- company selection ------------------------------------------------------------------

TfrSelecionaEmpresasBloqueio::TfrSelecionaEmpresasBloqueio(QWidget *owner) : TfrLista_Selecao_Empresas_QZM(owner)
{
    setObjectName(QStringLiteral("frSelecionaEmpresasBloqueio"));
}

// The query lists the companies and also says which ones the configuration already has; the choice
// of this editing, when there is one, takes the place of that stored state.
void TfrSelecionaEmpresasBloqueio::Carrega(int chave, const std::optional<TIntegerList> &escolha)
{
    QVariantList params;
    const QString sql = TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::SqlSelecaoEmpresas(chave, params);
    CarregaEmpresas(sql, params);
    // An empty list is still a choice and ticks nothing. The stored companies are ticked just when
    // no choice was made at all.
    if (escolha)
        MarcaEmpresas(*escolha);
    else
        MarcaPelaSituacao();
}

// --- the record screen --------------------------------------------------------------------

TfrConfigBloqueioAutomatico::TfrConfigBloqueioAutomatico(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConfigBloqueioAutomatico"));
    setWindowTitle(QStringLiteral("Configuração de bloqueio automático"));
    resize(900, 210);
    // This layout must exist before montaPainelConfiguracao runs, since that method fetches it
    // from the panel to add its grid.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    montaPainelConfiguracao();
    // The stretch takes up the spare height, so the fields stay at the top of the panel.
    layout->addStretch(1);
    montaBotoes();
}

TfrConfigBloqueioAutomatico::~TfrConfigBloqueioAutomatico() = default;

void TfrConfigBloqueioAutomatico::montaPainelConfiguracao()
{
    QWidget *p = pnCadastro_Padrao;
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(8);

    edChave = new TEdit_Codigo_Search_ZorvantA(p);
    edChave->setObjectName(QStringLiteral("edChave"));
    edChave->SetDigitos(4);
    // Code 0 is a configuration like any other.
    edChave->SetAceitaRetornoNulo(true);
    edChave->SetAceitaNaoCadastrado(true);
    edChave->setFixedWidth(70);
    lbChave = new QLabel(QStringLiteral("Código:"), p);
    lbChave->setObjectName(QStringLiteral("lbChave"));
    lbChave->setBuddy(edChave);
    connect(edChave, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edChaveEnter(); });
    connect(edChave, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind como) { edChaveExit(como); });

    edReferencia = new TEdit_Date_Padrao_QZM(p);
    edReferencia->setObjectName(QStringLiteral("edReferencia"));
    edReferencia->SetTipoData(tdReferencia);
    edReferencia->setFixedWidth(80);
    lbReferencia = new QLabel(QStringLiteral("Referência:"), p);
    lbReferencia->setObjectName(QStringLiteral("lbReferencia"));
    lbReferencia->setBuddy(edReferencia);

    edDia = new QLineEdit(p);
    edDia->setObjectName(QStringLiteral("edDia"));
    edDia->setMaxLength(2);
    // The validator just limits the typing to a number of up to two digits. A day such as 45 can
    // still be typed and is refused by ContainerValidateOK.
    edDia->setValidator(new QIntValidator(0, 99, edDia));
    edDia->setFixedWidth(40);
    lbDia = new QLabel(QStringLiteral("Dia:"), p);
    lbDia->setObjectName(QStringLiteral("lbDia"));
    lbDia->setBuddy(edDia);

    grade->addWidget(lbChave, 0, 0);
    grade->addWidget(edChave, 0, 1, Qt::AlignLeft);
    grade->addWidget(lbReferencia, 1, 0);
    grade->addWidget(edReferencia, 1, 1, Qt::AlignLeft);
    grade->addWidget(lbDia, 2, 0);
    grade->addWidget(edDia, 2, 1, Qt::AlignLeft);
    grade->setColumnStretch(2, 1);
    // The cast is unchecked and relies on the constructor having given the panel a QVBoxLayout.
    static_cast<QVBoxLayout *>(p->layout())->addLayout(grade);
}

void TfrConfigBloqueioAutomatico::montaBotoes()
{
    QFrame *separador = tlbCadastro_Padrao->AddSeparator(QStringLiteral("tbSeparadorEmpresa"));
    spEmpresa = tlbCadastro_Padrao->AddButton(QStringLiteral("spEmpresa"), QStringLiteral("Seleção de Empresas"),
                                              QStringLiteral("Seleção de Empresas"), QStyle::SP_FileDialogListView);
    // Before the closing button, as the screens' own buttons go.
    tlbCadastro_Padrao->MoveBefore(separador, spCancelar);
    // Moved after the separator, the button lands between it and the closing button. The opposite
    // order would put the separator on the wrong side.
    tlbCadastro_Padrao->MoveBefore(spEmpresa, spCancelar);
    connect(spEmpresa, &QToolButton::clicked, this, [this] { spEmpresaClick(); });
}

// Connects the manager, the fields and the event handlers. The fields container and edChave are
// used here, so both must exist before the call.
TDAOFactory *TfrConfigBloqueioAutomatico::SetDAOFactory()
{
    FConfiguracaoDAO = TZORV_CONFIG_BLOQUEIO_AUTOMGR::CreateMgr(this, true);
    FConfiguracaoDAO->SetSearch(QStringLiteral("TfrConsultaBloqueioAutomatico"));
    FConfiguracaoDAO->SetFieldsContainer(FieldsContainer);
    edChave->SetSearchClass(QStringLiteral("TfrConsultaBloqueioAutomatico"));
    TFieldsContainer *f = FieldsContainer;
    // The code and the day are bound to the container, but the reference is not. It is carried by
    // hand: shown in ContainerAfterLoadFields, stored in ContainerBeforePost and cleared by the
    // two lambdas below.
    f->Add(edChave, ltInteger, true);
    f->Add(edDia, ltInteger);
    f->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { ContainerValidateOK(s, inc); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { ContainerBeforePost(s, abortar); };
    f->AfterConfirmation = [this](TFieldsContainer &s) { ContainerAfterConfirmation(s); };
    f->AfterLoadFields = [this](TFieldsContainer &s) { ContainerAfterLoadFields(s); };
    f->BeforeDelete = [this](TFieldsContainer &s, bool &recusar) { ContainerBeforeDelete(s, recusar); };
    // A new record must not inherit the answer or the companies of the one shown before it.
    f->AfterInsert = [this](TFieldsContainer &) {
        FConfirmouMensagem = false;
        FEmpresasLista.reset();
        edReferencia->clear();
        // A new configuration takes the next code when it is saved.
        edChave->clear();
    };
    // A "yes" given for an earlier editing does not count for this one.
    f->AfterEdit = [this](TFieldsContainer &) { FConfirmouMensagem = false; };
    f->OnClearFields = [this](TFieldsContainer &) {
        edReferencia->clear();
        FEmpresasLista.reset();
    };
    return FConfiguracaoDAO;
}

void TfrConfigBloqueioAutomatico::FormCreate()
{
    TfrCadastro_Padrao_QZM::FormCreate();
    FEmpresasDAO = TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::CreateMgr(this, true);
    // The question is asked only when the record is confirmed.
    FieldsContainer->SetValidateOKLastEdit(false);
}

void TfrConfigBloqueioAutomatico::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edChave->setFocus(Qt::OtherFocusReason);
}

void TfrConfigBloqueioAutomatico::FormDestroy()
{
    TfrCadastro_Padrao_QZM::FormDestroy();
    // The pointer is cleared with the deletion because spEmpresaClick deletes whatever it holds
    // before making a new list.
    delete FSelEmp;
    FSelEmp = nullptr;
}

void TfrConfigBloqueioAutomatico::ContainerAfterLoadFields(TFieldsContainer &)
{
    edReferencia->SetData_AnoMesBD(FConfiguracaoDAO->FN("BDREFERENCIA").AsInteger());
    // A choice made for the record shown before does not belong to this one. Unset, it makes the
    // selection start from the stored companies.
    FEmpresasLista.reset();
}

// The reference and the day are checked before the question, because the message works out the
// first lock date from them. Each refusal warns, puts the cursor in the field and marks the record
// inconsistent.
void TfrConfigBloqueioAutomatico::ContainerValidateOK(TFieldsContainer &, bool &inconsistente)
{
    // The answer is cleared on each attempt, so a refusal further down cannot leave an older "yes"
    // standing.
    FConfirmouMensagem = false;
    const int referencia = edReferencia->GetData_AnoMesBD();
    if (!TDateTime_QZM::GetDataPrimeiroDia(referencia).isValid()) {
        DlgWarOk(QStringLiteral("Informe a referência."));
        edReferencia->setFocus(Qt::OtherFocusReason);
        inconsistente = true;
        return;
    }
    // Empty text converts to 0 and is refused by the range check. Day 31 is accepted for any
    // month, as PrimeiroBloqueio shortens it to the month's last day.
    const int dia = edDia->text().trimmed().toInt();
    if (dia < 1 || dia > 31) {
        DlgWarOk(QStringLiteral("Informe um dia entre 1 e 31."));
        edDia->setFocus(Qt::OtherFocusReason);
        inconsistente = true;
        return;
    }
    // This "yes" is what lets the record through: without it ContainerBeforePost aborts.
    if (DlgConfSimNao(TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(referencia, dia)) == mrYes) {
        FConfirmouMensagem = true;
        return;
    }
    // Declined: nothing of this editing is stored.
    FConfiguracaoDAO->RollBack();
    inconsistente = true;
}

// Completes the row in a fixed order: reference, code, companies and last the audit record, which
// reads the fields and the list set before it.
void TfrConfigBloqueioAutomatico::ContainerBeforePost(TFieldsContainer &, bool &abortar)
{
    if (!FConfirmouMensagem) {
        abortar = true;
        return;
    }
    FConfiguracaoDAO->FN("BDREFERENCIA").SetValue(edReferencia->GetData_AnoMesBD());
    const TStateDAO estado = FConfiguracaoDAO->GetState();
    if (estado == sdInsertDAO) {
        // A new configuration that has no choice yet gets the selection window now, before its
        // code is taken.
        if (!FEmpresasLista)
            spEmpresaClick();
        // On insertion the code comes from the manager's counter and is written to both the row
        // and the field on screen.
        const int codigo = FConfiguracaoDAO->GetCodigo();
        FConfiguracaoDAO->FN("BDCHAVE").SetValue(codigo);
        edChave->SetCodigo(QString::number(codigo));
    }
    // A list, even an empty one, replaces the stored companies. With no list the manager leaves
    // them as they are.
    if (FEmpresasLista)
        FConfiguracaoDAO->SetEmpresas(*FEmpresasLista);
    else
        FConfiguracaoDAO->LimpaEmpresas();
    gravaRegistroAuditoria(estado);
}

// Puts the audit record together and hands it to the manager without writing it. The manager
// writes it along with the data, so the two are stored together.
void TfrConfigBloqueioAutomatico::gravaRegistroAuditoria(TStateDAO estado)
{
    // A state that is neither insertion nor deletion is recorded as a change.
    TLogEvent log(estado == sdInsertDAO ? TAcaoLog::Inclusao
                  : estado == sdDelete  ? TAcaoLog::Exclusao
                                        : TAcaoLog::Alteracao,
                  TZORV_CONFIG_BLOQUEIO_AUTOMGR::Tabela(), 0);
    log.setNomeTela(objectName());
    log.Add(QStringLiteral("Código: ") + FConfiguracaoDAO->FN("BDCHAVE").AsString());
    log.Add(QStringLiteral("Referência: ") + refComBarras(FConfiguracaoDAO->FN("BDREFERENCIA").AsInteger()));
    log.Add(QStringLiteral("Dia: ") + FConfiguracaoDAO->FN("BDDIA").AsString());
    // A deletion has no choice of companies and no confirmation message behind it, so neither is
    // recorded.
    if (estado != sdDelete) {
        if (FEmpresasLista)
            log.Add(QStringLiteral("Empresas selecionadas: ") + juntar(*FEmpresasLista, u", "));
        log.Add(QStringLiteral("Resposta da mensagem de confirmação: ") + BoolToStrQZM(FConfirmouMensagem));
    }
    FConfiguracaoDAO->SetRegistroAuditoria(log);
}

void TfrConfigBloqueioAutomatico::ContainerAfterConfirmation(TFieldsContainer &)
{
    TResourceCountQZM::Increment(this, 4, 4);
    // The choice has been stored by now; the next editing starts again from what the database
    // holds.
    FEmpresasLista.reset();
}

void TfrConfigBloqueioAutomatico::ContainerBeforeDelete(TFieldsContainer &, bool &)
{
    // The record is built before the deletion, while the fields still hold the row's code,
    // reference and day.
    gravaRegistroAuditoria(sdDelete);
}

void TfrConfigBloqueioAutomatico::spEmpresaClick()
{
    // The window is made anew each time, so its ticks come from the current code and choice and
    // not from an earlier opening.
    delete FSelEmp;
    FSelEmp = new TfrSelecionaEmpresasBloqueio(this);
    FSelEmp->Carrega(edChave->ValorInteger(), FEmpresasLista);
    // The focused field is noted before the window opens. A QPointer becomes null if that widget
    // is destroyed meanwhile, which the check below relies on.
    QPointer<QWidget> foco = focusWidget();
    // A cancelled window leaves the earlier choice as it was, set or unset.
    if (FSelEmp->ExecutaEAguarda())
        FEmpresasLista = FSelEmp->EmpresasMarcadas();
    // The list was a window of its own: the typing goes on here.
    activateWindow();
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// While the code is being typed the companies cannot be chosen, since the code decides which ones
// are ticked.
void TfrConfigBloqueioAutomatico::edChaveEnter() { spEmpresa->setEnabled(false); }

void TfrConfigBloqueioAutomatico::edChaveExit(TExitKind)
{
    spEmpresa->setEnabled(true);
    // The choice was made for the code held before, so leaving the field drops it.
    FEmpresasLista.reset();
}

void uConfigBloqueioAutomatico_Initialization()
{
    // The finalization unregisters this same name, so the two texts must change together.
    RegisterClass<TfrConfigBloqueioAutomatico>(QStringLiteral("TfrConfigBloqueioAutomatico"));
}

void uConfigBloqueioAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TfrConfigBloqueioAutomatico")); }

} // namespace zorv
