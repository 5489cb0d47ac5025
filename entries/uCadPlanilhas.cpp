/*
 * Builds the edit screen of an entry template and wires it to its manager. The constructor lays
 * the edits out in one grid; SetDAOFactory then creates the manager and hooks the callbacks of the
 * inherited fields container, which drive loading, validation, storing and the clean-up
 * afterwards. The configuration edit is the source of the three dependent plans: they are shown as
 * soon as a configuration is found and derived once more before the store. FInserindo and
 * FCodigoGerado carry decisions taken before the post into ContainerCamposBeforePost, so both must
 * be settled by the time it runs.
 */
#include "entries/uCadPlanilhas.h"

#include "entries/TPlanilhasMGR.h"
#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace zorv {

namespace {

// The buddy has to exist already, which is why each edit is created before its label.
QLabel *cadPlanilhas_Rotulo(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

// All code edits of the screen come from here and so share the width and the acceptance of an
// empty result; digitos is 4 for template codes and 6 for plan codes.
TEdit_Codigo_Search_ZorvantA *cadPlanilhas_Codigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(digitos);
    e->SetAceitaRetornoNulo(true);
    e->setFixedWidth(80);
    return e;
}

} // namespace

TfrCadPlanilhas::TfrCadPlanilhas(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadPlanilhas"));
    setWindowTitle(QStringLiteral("Planilhas de lançamentos"));
    resize(640, 330);
    // Constructing the layout with the panel as parent installs it there. Both monta methods fetch
    // it back through layout() and cast it, so it must be created first and stay a QGridLayout.
    new QGridLayout(pnCadastro_Padrao);
    montaPainelPlanilha();
    montaPainelPlanos();
    // One copy object serves every store of this screen: ContainerCamposBeforePost fills it and
    // either hands it to the manager or hands over nullptr.
    FCopiaPlanilha = new TCriaPlanosCopiaZorv(this, tpPlanilha);
}

TfrCadPlanilhas::~TfrCadPlanilhas() = default;

void TfrCadPlanilhas::montaPainelPlanilha()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    g->setContentsMargins(16, 14, 16, 14);
    QWidget *p = pnCadastro_Padrao;

    edCodPlanilha = cadPlanilhas_Codigo(p, "edCodPlanilha", tcPlanilhas, 4);
    edCodPlanilha->SetSearchClass(QStringLiteral("TfrConsultaPlanilhas"));
    lbCodPlanilha = cadPlanilhas_Rotulo(p, "lbCodPlanilha", QStringLiteral("Código:"), edCodPlanilha);
    connect(edCodPlanilha, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edCodPlanilhaEnter(); });
    connect(edCodPlanilha, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCodPlanilhaExit(); });

    edAPELIDO = new QLineEdit(p);
    edAPELIDO->setObjectName(QStringLiteral("edAPELIDO"));
    edAPELIDO->setMaxLength(20);
    lbAPELIDO = cadPlanilhas_Rotulo(p, "lbAPELIDO", QStringLiteral("* Apelido:"), edAPELIDO);
    edNOME = new QLineEdit(p);
    edNOME->setObjectName(QStringLiteral("edNOME"));
    edNOME->setMaxLength(40);
    lbNOME = cadPlanilhas_Rotulo(p, "lbNOME", QStringLiteral("* Nome:"), edNOME);
    // Qt emits editingFinished on Return and again when the focus leaves, even for unchanged text.
    // The modified flag limits the check to names the user typed, and it is reset before the
    // handler runs because the warning dialog takes the focus and could trigger the signal a
    // second time.
    connect(edNOME, &QLineEdit::editingFinished, this, [this] {
        if (edNOME->isModified()) {
            edNOME->setModified(false);
            edNOMEExit();
        }
    });

    g->addWidget(lbCodPlanilha, 0, 0);
    g->addWidget(edCodPlanilha, 0, 1);
    g->addWidget(lbAPELIDO, 1, 0);
    // Spans columns 1 and 2, since the description panels that use column 2 start only at row 3.
    g->addWidget(edAPELIDO, 1, 1, 1, 2);
    g->addWidget(lbNOME, 2, 0);
    g->addWidget(edNOME, 2, 1, 1, 2);
}

// Fills rows 3 to 7 of the grid begun by montaPainelPlanilha. The configuration edit comes first
// because the copy edit takes it as its master.
void TfrCadPlanilhas::montaPainelPlanos()
{
    auto *g = static_cast<QGridLayout *>(pnCadastro_Padrao->layout());
    QWidget *p = pnCadastro_Padrao;
    auto linha = [g](int row, QLabel *rotulo, QWidget *edit, QLabel *painel) {
        g->addWidget(rotulo, row, 0);
        g->addWidget(edit, row, 1);
        g->addWidget(painel, row, 2);
    };

    edCODPLANOONLINE = cadPlanilhas_Codigo(p, "edCODPLANOONLINE", tcConfOnline, 6);
    pnNomPlanoOnline = novoPainelNome(p, "pnNomPlanoOnline");
    edCODPLANOONLINE->SetPainelDescricao(pnNomPlanoOnline);
    lbCODPLANOONLINE =
        cadPlanilhas_Rotulo(p, "lbCODPLANOONLINE", QStringLiteral("* Plano de contabilização:"), edCODPLANOONLINE);
    // The bool argument is ignored: the handler only fills the dependent plans and does not
    // influence the search result.
    edCODPLANOONLINE->AfterSearch = [this](TEdit_Codigo_Search_QZM &ed, TDAOFactory *encontrado, bool &) {
        edCODPLANOONLINEAfterSearch(ed, encontrado);
    };

    edCODPLAPADRAO = cadPlanilhas_Codigo(p, "edCODPLAPADRAO", tcPlanoContas, 6);
    pnNomPlaPadrao = novoPainelNome(p, "pnNomPlaPadrao");
    edCODPLAPADRAO->SetPainelDescricao(pnNomPlaPadrao);
    lbCODPLAPADRAO = cadPlanilhas_Rotulo(p, "lbCODPLAPADRAO", QStringLiteral("Plano de contas:"), edCODPLAPADRAO);
    edCODHIST = cadPlanilhas_Codigo(p, "edCODHIST", tcPlanoHistorico, 6);
    pnNomHist = novoPainelNome(p, "pnNomHist");
    edCODHIST->SetPainelDescricao(pnNomHist);
    lbCODHIST = cadPlanilhas_Rotulo(p, "lbCODHIST", QStringLiteral("Plano de histórico:"), edCODHIST);
    edCODCENTROS = cadPlanilhas_Codigo(p, "edCODCENTROS", tcPlanoCentroCustos, 6);
    pnNomCentros = novoPainelNome(p, "pnNomCentros");
    edCODCENTROS->SetPainelDescricao(pnNomCentros);
    lbCODCENTROS = cadPlanilhas_Rotulo(p, "lbCODCENTROS", QStringLiteral("Plano de centro custo:"), edCODCENTROS);

    edCopiaPlanilha = cadPlanilhas_Codigo(p, "edCopiaPlanilha", tcPlanilhas, 4);
    edCopiaPlanilha->SetEditMaster(edCODPLANOONLINE);
    edCopiaPlanilha->SetSearchClass(QStringLiteral("TfrConsultaPlanilhas"));
    pnNomCopiaPlanilha = novoPainelNome(p, "pnNomCopiaPlanilha");
    edCopiaPlanilha->SetPainelDescricao(pnNomCopiaPlanilha);
    lbCopiaPlanilha = cadPlanilhas_Rotulo(p, "lbCopiaPlanilha", QStringLiteral("Copiar lançamentos de qual planilha?"),
                                          edCopiaPlanilha);

    linha(3, lbCODPLANOONLINE, edCODPLANOONLINE, pnNomPlanoOnline);
    linha(4, lbCODPLAPADRAO, edCODPLAPADRAO, pnNomPlaPadrao);
    linha(5, lbCODHIST, edCODHIST, pnNomHist);
    linha(6, lbCODCENTROS, edCODCENTROS, pnNomCentros);
    linha(7, lbCopiaPlanilha, edCopiaPlanilha, pnNomCopiaPlanilha);
    // Column 2 takes the spare width, so the descriptions grow with the window, and the empty row
    // 8 takes the spare height, which keeps the rows together at the top.
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);
    // Chart and histories plan are display only, as their values follow from the configuration.
    // habilitaCopia and AfterPermissions disable them again later.
    for (QWidget *w : {static_cast<QWidget *>(edCODPLAPADRAO), static_cast<QWidget *>(edCODHIST)})
        w->setEnabled(false);
}

// FPlanilhaDAO is assigned before the container is wired because the callbacks use it, and the
// base receives the same manager as its factory.
TDAOFactory *TfrCadPlanilhas::SetDAOFactory()
{
    FPlanilhaDAO = TPlanilhasMGR::CreateMgr(this, true);
    FPlanilhaDAO->SetSearch(QStringLiteral("TfrConsultaPlanilhas"));
    ligaContainer();
    return FPlanilhaDAO;
}

// Binds the stored fields and the callbacks. The copy edit is not added to the container, so this
// screen has to enable, validate and clear it by itself.
void TfrCadPlanilhas::ligaContainer()
{
    TFieldsContainer *f = FieldsContainer;
    f->SetExitLastEdit(true);
    f->SetGeraNovoCodigo(true);
    f->Add(edCodPlanilha, ltInteger, true);
    f->Add(edAPELIDO, ltString);
    f->Add(edNOME, ltString);
    f->Add(edCODPLANOONLINE, ltInteger);
    f->Add(edCODPLAPADRAO, ltInteger);
    f->Add(edCODHIST, ltInteger);
    f->Add(edCODCENTROS, ltInteger);

    f->AfterLoadFields = [this](TFieldsContainer &) {
        // A loaded template is not a new one; a flag left from an earlier attempt must not arm a
        // copy.
        FInserindo = false;
        // The chart and histories plan shown are the configuration's; the
        // cost-centre plan is the stored one.
        edCODPLANOONLINE->Validar();
        mostraPlano(edCODPLAPADRAO, edCODPLANOONLINE->GetCodigoPlanoContas());
        mostraPlano(edCODHIST, edCODPLANOONLINE->GetCodigoPlanoHistoricos());
        edCODCENTROS->Validar();
        habilitaCopia(false);
    };
    // A copy can be chosen only while a template is being inserted, not when an existing one is
    // changed.
    f->AfterEdit = [this](TFieldsContainer &) { habilitaCopia(false); };
    f->AfterInsert = [this](TFieldsContainer &) { habilitaCopia(true); };
    // Repeated after the permissions step so that it cannot leave the two derived plans open for
    // typing.
    f->AfterPermissions = [this](TFieldsContainer &) {
        edCODPLAPADRAO->setEnabled(false);
        edCODHIST->setEnabled(false);
    };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { ContainerCamposValidateOK(inconsistente); };
    // The blank test is taken here because, once a code has been filled in, BeforePost could not
    // tell a typed code from a generated one.
    f->BeforeConfirmation = [this](TFieldsContainer &c) { FCodigoGerado = c.IsNovo() && edCodPlanilha->IsBlank(); };
    f->BeforePost = [this](TFieldsContainer &, bool &abortar) { ContainerCamposBeforePost(abortar); };
    f->AfterConfirmation = [this](TFieldsContainer &) { ContainerCamposAfterConfirmation(); };
}

// 0 stands for a template without a code yet; the name check and the comparisons of the store rely
// on it.
int TfrCadPlanilhas::codigoPlanilha() const { return edCodPlanilha->IsBlank() ? 0 : edCodPlanilha->ValorInteger(); }

// Besides switching the copy edit, this moves the container's last edit. Leaving the last edit
// forwards starts the confirmation, so it has to be a field the user can reach: the copy edit
// while it is enabled, otherwise the cost-centre plan.
void TfrCadPlanilhas::habilitaCopia(bool habilita)
{
    edCopiaPlanilha->setEnabled(habilita);
    lbCopiaPlanilha->setEnabled(habilita);
    edCODPLAPADRAO->setEnabled(false);
    edCODHIST->setEnabled(false);
    FieldsContainer->setLastEdit(habilita ? static_cast<QWidget *>(edCopiaPlanilha)
                                          : static_cast<QWidget *>(edCODCENTROS));
}

// Shows a plan code and refreshes its description. Zero or less means no plan: 12 is written and
// validated, 0 empties the edit and validates the blank, so no description of a previous plan is
// meant to stay.
void TfrCadPlanilhas::mostraPlano(TEdit_Codigo_Search_QZM *edit, int plano)
{
    if (plano > 0)
        edit->SetValorInteger(plano);
    else
        edit->clear();
    edit->Validar();
}

void TfrCadPlanilhas::edCodPlanilhaEnter()
{
    // Only disarms: the copy runs with the header's store, and leaving the
    // copy field forwards may bring the focus here before the confirmation
    // it started has run, so the field is emptied by the store instead.
    FInserindo = false;
}

// Leaving the code empty means a new template, so the copy is offered at once.
void TfrCadPlanilhas::edCodPlanilhaExit()
{
    if (edCodPlanilha->IsBlank())
        habilitaCopia(true);
}

// A duplicate name is cleared after the warning. The current code goes along with the name, 0 when
// there is none yet.
void TfrCadPlanilhas::edNOMEExit()
{
    if (edNOME->text().trimmed().isEmpty() || !FPlanilhaDAO)
        return;
    if (FPlanilhaDAO->ExisteNome(edNOME->text(), codigoPlanilha())) {
        DlgWarOk(TPlanilhasMGR::MsgNomeDuplicado);
        edNOME->clear();
        // The focus is still moving when this runs, so setting it waits for the next turn of the
        // event loop. With edNOME as context, the call is dropped if the edit is gone by then.
        QTimer::singleShot(0, edNOME, [this] { edNOME->setFocus(); });
    }
}

// A search that finds nothing leaves the plans as they are. With chart 7 on screen, another
// configuration of chart 7 changes nothing, while one of chart 9 replaces all three plans. The
// blank test covers a configuration without a chart: its 0 must not count as equal to an empty
// edit.
void TfrCadPlanilhas::edCODPLANOONLINEAfterSearch(TEdit_Codigo_Search_QZM &edit, TDAOFactory *encontrado)
{
    if (!encontrado)
        return;
    const int planoContas = edit.Campo(QStringLiteral("BDCODPLAPADRAO")).toInt();
    // Another configuration of the same chart leaves the screen alone; the
    // store derives all three again anyway.
    if (planoContas == edCODPLAPADRAO->ValorInteger() && !edCODPLAPADRAO->IsBlank())
        return;
    mostraPlano(edCODPLAPADRAO, planoContas);
    mostraPlano(edCODHIST, edit.Campo(QStringLiteral("BDCODHIST")).toInt());
    mostraPlano(edCODCENTROS, edit.Campo(QStringLiteral("BDCODCENTRO")).toInt());
}

// The required fields are checked in order and the first failure ends the method. The two later
// checks only set the flag and go on.
void TfrCadPlanilhas::ContainerCamposValidateOK(bool &inconsistente)
{
    auto recusa = [&](const QString &texto, QWidget *foco) {
        DlgWarOk(texto);
        if (foco)
            QTimer::singleShot(0, foco, [foco] { foco->setFocus(); });
        inconsistente = true;
    };
    if (edAPELIDO->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o apelido."), edAPELIDO);
    if (edNOME->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o nome."), edNOME);
    if (edCODPLANOONLINE->IsBlank())
        return recusa(QStringLiteral("Informe o plano de contabilização."), edCODPLANOONLINE);
    if (!edCODPLANOONLINE->Vale())
        return recusa(edCODPLANOONLINE->GetMensagemInconsistencia(), edCODPLANOONLINE);

    // The stored configuration can be compared only when a record is loaded, hence the tests for
    // an open and filled dataset.
    if (!FieldsContainer->IsNovo() && FPlanilhaDAO->Active() && !FPlanilhaDAO->IsEmpty()) {
        const int armazenado = int(FPlanilhaDAO->FN("BDCODPLANOONLINE").AsInteger());
        // The entries are counted last, only when the configuration really changes. Stored 5 and
        // typed 8 is refused if the template has entries; stored 5 and typed 5 passes without
        // counting.
        if (armazenado != 0 && armazenado != edCODPLANOONLINE->ValorInteger() &&
            FPlanilhaDAO->ContaLancamentos(codigoPlanilha()) > 0) {
            DlgWarOk(TPlanilhasMGR::MsgPlanoEmUso);
            edCODPLANOONLINE->selectAll();
            inconsistente = true;
        }
    }
    // Checked also after a refusal above: the user hears of both at once.
    if (!edCopiaPlanilha->IsBlank()) {
        // Copied entries refer to codes of the three plans, so the source must match the plans on
        // screen in all of them.
        if (edCopiaPlanilha->GetCodigoPlanoContas() != edCODPLAPADRAO->ValorInteger() ||
            edCopiaPlanilha->GetCodigoPlanoCentroCustos() != edCODCENTROS->ValorInteger() ||
            edCopiaPlanilha->GetCodigoPlanoHistoricos() != edCODHIST->ValorInteger()) {
            DlgWarOk(TCriaPlanosCopiaZorv::MsgPlanosDiferentes);
            if (edCopiaPlanilha->isEnabled() && edCopiaPlanilha->isVisible())
                QTimer::singleShot(0, edCopiaPlanilha, [this] { edCopiaPlanilha->setFocus(); });
            inconsistente = true;
        }
    }
    // Arms the copy only when nothing was refused. BeforePost also asks for a new record, so
    // arming it during a change copies nothing.
    if (!inconsistente)
        FInserindo = true;
}

// Last step before the record is written: overwrites the plan fields, says whether the code is to
// be generated and attaches or detaches the copy.
void TfrCadPlanilhas::ContainerCamposBeforePost(bool &abortar)
{
    Q_UNUSED(abortar);
    // They start at zero, so a plan that the lookup does not fill in is treated as none.
    int planoContas = 0, planoHist = 0, planoCentros = 0;
    TPlanilhasMGR::PlanosDaConfiguracao(FPlanilhaDAO->GetConnection(), edCODPLANOONLINE->ValorInteger(), &planoContas,
                                        &planoHist, &planoCentros);
    // What is stored is always the configuration's.
    mostraPlano(edCODPLAPADRAO, planoContas);
    mostraPlano(edCODHIST, planoHist);
    mostraPlano(edCODCENTROS, planoCentros);
    // No plan is stored as null, not as code 0.
    auto campo = [](int plano) { return plano > 0 ? QVariant(plano) : QVariant(); };
    FPlanilhaDAO->FN("BDCODPLAPADRAO").SetValue(campo(planoContas));
    FPlanilhaDAO->FN("BDCODHIST").SetValue(campo(planoHist));
    FPlanilhaDAO->FN("BDCODCENTROS").SetValue(campo(planoCentros));

    FPlanilhaDAO->SetGerarCodigo(FCodigoGerado);
    const int origem = edCopiaPlanilha->IsBlank() ? 0 : edCopiaPlanilha->ValorInteger();
    // A copy needs a new record, a validation that passed, an enabled copy edit and a source other
    // than the template itself. With source 12 and new code 30 it goes ahead; with source 12 and
    // code 12 it does not.
    if (FieldsContainer->IsNovo() && FInserindo && edCopiaPlanilha->isEnabled() && origem > 0 &&
        origem != codigoPlanilha()) {
        FCopiaPlanilha->SetCodigoCopiar(origem);
        FCopiaPlanilha->SetApelidoNovoPlano(edAPELIDO->text());
        FPlanilhaDAO->SetCopia(FCopiaPlanilha);
    } else {
        // The manager outlives one store, so a copy attached earlier is detached explicitly.
        FPlanilhaDAO->SetCopia(nullptr);
    }
}

// Brings the screen in line with what was stored: if 15 was proposed and 16 was written, the edit
// changes to 16. A code of 0 leaves it alone.
void TfrCadPlanilhas::ContainerCamposAfterConfirmation()
{
    // The key service may have given another code than the one proposed.
    if (const int codigo = FPlanilhaDAO->CodigoGravado(); codigo > 0 && codigo != codigoPlanilha())
        edCodPlanilha->SetValorInteger(codigo);
    // The copy went with the header it was typed for.
    FInserindo = false;
    edCopiaPlanilha->clear();
}

void TfrCadPlanilhas::FormClose() { TfrCadastro_Padrao_QZM::FormClose(); }

// The screen is found by this text, so registering and unregistering must use the same spelling.
void uCadPlanilhas_Initialization() { RegisterClass<TfrCadPlanilhas>(QStringLiteral("TfrCadPlanilhas")); }
void uCadPlanilhas_Finalization() { UnRegisterClass(QStringLiteral("TfrCadPlanilhas")); }

} // namespace zorv
