/*
 * Keeps, for one account of a company, the percentage that each cost centre takes. The fields
 * container posts the share being typed through FRateioDAO, while the handlers read shares and
 * totals, and remove a share deleted in the list, through FConsulta. Leaving the account or
 * cost-centre edit, loading, saving and deleting lead to pCarregaRateios, which refreshes the list
 * and the total from the stored data. The chart and the plan of cost centres are read from the
 * company edit at the moment of use, so the company has to be filled in first.
 */
#include "entries/uPreparaRateio.h"

#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/accounting/TRateio.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TRateioCentros_ZorvantA.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrPreparaRateio::TfrPreparaRateio(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frPreparaRateio"));
    setWindowTitle(QStringLiteral("Cadastro de rateio"));
    resize(620, 480);
    // A second name for the base form's container, not a new one. SetDAOFactory dereferences it,
    // so it has to be set before that runs.
    ContainerCampos = FieldsContainer;
    montaTela();
}

TfrPreparaRateio::~TfrPreparaRateio() = default;

QString TfrPreparaRateio::MensagemSemCentro()
{
    return QStringLiteral("Não há centro de custo cadastrado para esta empresa.");
}

QString TfrPreparaRateio::PerguntaIncompleto()
{
    return QStringLiteral("Rateio não fechou 100%!\rDeseja continuar cadastrando?");
}

void TfrPreparaRateio::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(12, 10, 12, 10);
    auto codigo = [](QWidget *pai, const char *nome, TTipoCodigo tipo, int digitos) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(pai);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetTypeCodeZorvantA(tipo);
        ed->SetDigitos(digitos);
        ed->setFixedWidth(90);
        return ed;
    };
    // The label takes its edit as buddy, which is why each edit below is created before its label.
    auto rotulo = [](QWidget *pai, const char *nome, const QString &texto, QWidget *buddy) {
        auto *lb = new QLabel(texto, pai);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
        return lb;
    };

    auto *topo = new QGridLayout;
    edCODEMP = codigo(p, "edCODEMP", tcEmpresas, 9);
    pnDESCEMP = novoPainelNome(p, "pnDESCEMP");
    edCODEMP->SetPainelDescricao(pnDESCEMP);
    lbCODEMP = rotulo(p, "lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    topo->addWidget(lbCODEMP, 0, 0);
    topo->addWidget(edCODEMP, 0, 1);
    topo->addWidget(pnDESCEMP, 0, 2);
    topo->setColumnStretch(2, 1);
    layout->addLayout(topo);

    gbContas = new QGroupBox(QStringLiteral(" Contas para rateio "), p);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *g = new QGridLayout(gbContas);
    edCODTPLA = codigo(gbContas, "edCODTPLA", tcContasPlanoContasAnalitica, 6);
    // The chart is unknown until a company is typed, so the account edit follows the company edit
    // and asks for its filter through a callback at lookup time instead of receiving a fixed text
    // here.
    edCODTPLA->SetEditMaster(edCODEMP);
    edCODTPLA->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) { return edCODTPLAGetReferencia(); });
    pnNOMTPLA = novoPainelNome(gbContas, "pnNOMTPLA");
    edCODTPLA->SetPainelDescricao(pnNOMTPLA);
    lbCODTPLA = rotulo(gbContas, "lbCODTPLA", QStringLiteral("Conta:"), edCODTPLA);
    edCODTPCC = codigo(gbContas, "edCODTPCC", tcCentroPlanoCentroCustos, 10);
    edCODTPCC->SetEditMaster(edCODEMP);
    pnNOMTPCC = novoPainelNome(gbContas, "pnNOMTPCC");
    edCODTPCC->SetPainelDescricao(pnNOMTPCC);
    lbCODTPCC = rotulo(gbContas, "lbCODTPCC", QStringLiteral("Centro de custo:"), edCODTPCC);
    edPerc = new TEdit_Numerico_Padrao_QZM(gbContas);
    edPerc->setObjectName(QStringLiteral("edPerc"));
    // Three integer digits are needed to type 100,00, so the edit alone does not stop a figure
    // such as 150,00; ContainerCamposBeforePost applies the ceiling.
    edPerc->SetDigitosInteiros(3);
    edPerc->SetDigitosDecimais(2);
    edPerc->SetAceitaNegativo(false);
    edPerc->setFixedWidth(90);
    lbPerc = rotulo(gbContas, "lbPerc", QStringLiteral("Percentual (%):"), edPerc);
    g->addWidget(lbCODTPLA, 0, 0);
    g->addWidget(edCODTPLA, 0, 1);
    g->addWidget(pnNOMTPLA, 0, 2);
    g->addWidget(lbCODTPCC, 1, 0);
    g->addWidget(edCODTPCC, 1, 1);
    g->addWidget(pnNOMTPCC, 1, 2);
    g->addWidget(lbPerc, 2, 0);
    g->addWidget(edPerc, 2, 1);
    g->setColumnStretch(2, 1);
    layout->addWidget(gbContas);

    gbRateio = new QGroupBox(QStringLiteral(" Contas do rateio"), p);
    gbRateio->setObjectName(QStringLiteral("gbRateio"));
    auto *r = new QVBoxLayout(gbRateio);
    RateioCentros1 = new TRateioCentros_ZorvantA(gbRateio);
    RateioCentros1->setObjectName(QStringLiteral("RateioCentros1"));
    // The list's delete action is how a share is removed, so the list is
    // not read-only.
    RateioCentros1->SetReadOnly(false);
    RateioCentros1->SetCheckPercentual(true);
    // Prepared shares are bare percentages with no entry amount behind them, so there is no value
    // to show.
    RateioCentros1->SetShowColunaValor(false);
    RateioCentros1->SetTipoCodigoMaster(tcEmpresa);
    RateioCentros1->SetTipoRateio(trDebito);
    // The list passes the code of the cost centre it dropped; the handler then removes the stored
    // share, which keeps the list and the stored data in step.
    RateioCentros1->AfterDeleteItemList = [this](int tpcc) { RateioCentros1AfterDeleteItemList(tpcc); };
    r->addWidget(RateioCentros1, 1);
    auto *linhaTotal = new QHBoxLayout;
    edTotal = new TEdit_Numerico_Padrao_QZM(gbRateio);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->SetDigitosInteiros(3);
    edTotal->SetDigitosDecimais(2);
    edTotal->setEnabled(false);
    edTotal->setFixedWidth(90);
    lbTotal = rotulo(gbRateio, "lbTotal", QStringLiteral("Total:"), edTotal);
    linhaTotal->addStretch(1);
    linhaTotal->addWidget(lbTotal);
    linhaTotal->addWidget(edTotal);
    r->addLayout(linhaTotal);
    layout->addWidget(gbRateio, 1);

    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(edCODTPLA, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODTPLAExit(); });
    connect(edCODTPCC, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODTPCCExit(); });
    // Entering a field and pressing Esc reach the screen through eventFilter, while leaving the
    // code edits comes from the signals above. The casts give the braced list one common pointer
    // type.
    for (QWidget *w : {static_cast<QWidget *>(edCODTPLA), static_cast<QWidget *>(edCODTPCC), static_cast<QWidget *>(edPerc)})
        w->installEventFilter(this);
}

TDAOFactory *TfrPreparaRateio::SetDAOFactory()
{
    FRateioDAO = TPreparaRateioMGR::CreateMgr(this, true);
    FRateioDAO->SetSearchMaster(QStringLiteral("TfrConsultaEmpresas"));
    FRateioDAO->SetSearch(QStringLiteral("TfrConsultaPreparaRateio"));
    FRateioDAO->SetFieldsContainer(ContainerCampos);
    // A second manager, so that the totals and deletions asked for by the handlers do not go
    // through the object holding the record being edited.
    FConsulta = TPreparaRateioMGR::CreateMgr(this, false);
    TFieldsContainer *f = ContainerCampos;
    f->Add(edCODEMP, ltInteger, true);
    f->Add(edCODTPLA, ltInteger, true);
    f->Add(edCODTPCC, ltInteger, true);
    // The chart and the plan of cost centres have no edit in this container;
    // ContainerCamposBeforePost writes them into a new record.
    f->Add(edPerc, QStringLiteral("BDPERC"), ltCurrency);
    f->AfterLoadFields = [this](TFieldsContainer &s) { ContainerCamposAfterLoadFields(s); };
    f->AfterApplyUpdates = [this](TFieldsContainer &s) { ContainerCamposAfterApplyUpdates(s); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { ContainerCamposBeforePost(s, abortar); };
    f->AfterDelete = [this](TFieldsContainer &s) { ContainerCamposAfterDelete(s); };
    return FRateioDAO;
}

void TfrPreparaRateio::FormShow()
{
    TfrDigitacao_Padrao_QZM::FormShow();
    edCODEMP->setFocus(Qt::OtherFocusReason);
}

void TfrPreparaRateio::FormClose()
{
    TfrDigitacao_Padrao_QZM::FormClose();
}

int TfrPreparaRateio::PlanoContas() const { return edCODEMP->GetCodigoPlanoContas(); }
int TfrPreparaRateio::PlanoCentros() const { return edCODEMP->GetCodigoPlanoCentroCustos(); }

void TfrPreparaRateio::edCODEMPExit()
{
    if (edCODEMP->IsBlank() || !edCODEMP->Validar())
        return;
    // Without a plan of cost centres there is nothing to share the account among, so the user is
    // sent back to choose another company.
    if (PlanoCentros() <= 0) {
        DlgInfOk(MensagemSemCentro());
        // The focus is still moving to another control while this exit handler runs, so the return
        // to the company edit waits for the next turn of the event loop. With the edit as context
        // object, Qt drops the call if it is destroyed meanwhile.
        QTimer::singleShot(0, edCODEMP, [e = QPointer<QWidget>(edCODEMP)] {
            if (e)
                e->setFocus(Qt::OtherFocusReason);
        });
    }
}

void TfrPreparaRateio::edCODTPLAEnter() { spOK->setEnabled(false); }

void TfrPreparaRateio::edCODTPLAExit() { pCarregaRateios(); }

bool TfrPreparaRateio::edCODTPLAKeyDown(int key)
{
    // The question is asked for Esc alone. When it returns false the key goes on to the base
    // form's handling.
    return key == Qt::Key_Escape && pTrataTotalPercentual();
}

void TfrPreparaRateio::edCODTPCCEnter() { spOK->setEnabled(false); }

void TfrPreparaRateio::edCODTPCCExit() { pCarregaRateios(); }

void TfrPreparaRateio::edPercEnter() { spOK->setEnabled(true); }

// Gives zero while the company or the account is blank; otherwise the total comes from the
// manager, not from the list on screen.
Currency TfrPreparaRateio::getPercentualTotal()
{
    if (edCODEMP->IsBlank() || edCODTPLA->IsBlank())
        return Currency();
    return FConsulta->getPercentualTotal(edCODEMP->ValorInteger(), PlanoContas(), edCODTPLA->ValorInteger(),
                                         PlanoCentros());
}

void TfrPreparaRateio::pCarregaRateios()
{
    if (edCODTPLA->IsBlank() || edCODTPLA->ValorInteger() <= 0)
        return;
    // Company and account must be set before the load, which works on them. The two zeros stand
    // where the entry viewer passes a company and an entry key, since prepared shares belong to no
    // entry.
    RateioCentros1->SetCodigoMaster(edCODEMP->ValorInteger());
    RateioCentros1->SetContaRateio(edCODTPLA->ValorInteger());
    RateioCentros1->carregaRateios(0, 0, true);
    edTotal->SetValor(getPercentualTotal());
}

bool TfrPreparaRateio::pTrataTotalPercentual()
{
    if (edCODTPLA->IsBlank())
        return false;
    const auto partes = FConsulta->Preparacao(edCODEMP->ValorInteger(), PlanoContas(), edCODTPLA->ValorInteger(),
                                              PlanoCentros());
    // An account with no shares is let go without a question, although its total of 0 is also
    // below 100. Shares of 60 and 30 give 90 and raise the question; 60 and 40 do not.
    if (partes.empty() || getPercentualTotal() >= Currency::fromUnits(100))
        return false;
    // Yes means going on with the same account: the focus returns to it and the true result makes
    // eventFilter swallow the Esc. With another answer the key takes its normal course.
    if (MessageDlgQZM(PerguntaIncompleto(), mtWarning, mbYesNo) != mrYes)
        return false;
    edCODTPLA->setFocus(Qt::OtherFocusReason);
    return true;
}

// Account lookups stay within the company's chart.
QString TfrPreparaRateio::edCODTPLAGetReferencia()
{
    // For a company on chart 12 the filter reads "bdCODPLAPADRAO = 12".
    return QStringLiteral("bdCODPLAPADRAO = ") + QString::number(PlanoContas());
}

void TfrPreparaRateio::ContainerCamposAfterLoadFields(TFieldsContainer &) { pCarregaRateios(); }

void TfrPreparaRateio::ContainerCamposAfterApplyUpdates(TFieldsContainer &) { pCarregaRateios(); }

void TfrPreparaRateio::ContainerCamposBeforePost(TFieldsContainer &, bool &abortar)
{
    // Taken from the record about to be posted rather than from the edit.
    const Currency perc = TPreparaRateio::Le(*FRateioDAO).percentual;
    if (perc <= Currency()) {
        abortar = true;
        edPerc->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The account's total with this share in place of what it held before.
    Currency outros;
    const int tpcc = edCODTPCC->ValorInteger();
    // The cost centre being saved is skipped, or its old share would count twice. With A at 60 and
    // B at 30, changing B to 40 gives 60 + 40 = 100 and passes, while 41 gives 101 and is refused.
    for (const PreparaRateioItem &i : FConsulta->Preparacao(edCODEMP->ValorInteger(), PlanoContas(),
                                                           edCODTPLA->ValorInteger(), PlanoCentros()))
        if (i.tpcc != tpcc)
            outros += i.percentual;
    if (outros + perc > Currency::fromUnits(100)) {
        abortar = true;
        edCODTPLA->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only a new record receives the two plan codes; a changed one keeps those it was stored with.
    if (FRateioDAO->GetState() == sdInsertDAO) {
        FRateioDAO->FN("BDCODPLAPADRAO").SetAsInteger(PlanoContas());
        FRateioDAO->FN("BDCODCENTRO").SetAsInteger(PlanoCentros());
    }
}

void TfrPreparaRateio::ContainerCamposAfterDelete(TFieldsContainer &) { pCarregaRateios(); }

void TfrPreparaRateio::RateioCentros1AfterDeleteItemList(int codTpcc)
{
    // The share of the item deleted in the list, whatever the edit holds.
    FConsulta->Exclui(edCODEMP->ValorInteger(), PlanoContas(), edCODTPLA->ValorInteger(), PlanoCentros(), codTpcc);
    // Brings the total down by the share just removed.
    pCarregaRateios();
}

bool TfrPreparaRateio::eventFilter(QObject *watched, QEvent *event)
{
    // Focus changes are only observed, so the event still reaches the base. Entering the account
    // or the cost centre turns OK off and entering the percentage turns it on, so the button
    // becomes available at the last field.
    if (event->type() == QEvent::FocusIn) {
        if (watched == edCODTPLA)
            edCODTPLAEnter();
        else if (watched == edCODTPCC)
            edCODTPCCEnter();
        else if (watched == edPerc)
            edPercEnter();
    } else if (event->type() == QEvent::KeyPress && watched == edCODTPLA) {
        // Returning true stops the Esc here, so neither the edit nor the base form acts on it.
        if (edCODTPLAKeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
}

void uPreparaRateio_Initialization() { RegisterClass<TfrPreparaRateio>(QStringLiteral("TfrPreparaRateio")); }
void uPreparaRateio_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparaRateio")); }

} // namespace zorv
