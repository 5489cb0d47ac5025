/*
 * Builds the budget entry screen and supplies the hooks its fields container calls. The
 * constructor lays out the header and the month grid and chains the tab order; SetDAOFactory then
 * binds those controls to the budget manager, so the controls must exist first. On saving, the
 * validation hook refuses a duplicate new row and the before-post hook fills the columns no
 * control holds. The exit handlers steer the focus past disabled header fields, and the book and
 * cost centre left by the query are applied on activation.
 */
#include "entries/uLancamentoOrcamento.h"

#include "entries/TZORV_EMPRESAS_TORCMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

// Whether the focus can go to a control now.
bool uLancamentoOrcamento_PodeFocar(const QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

// Only a forward key (Tab, Enter, down arrow) asks for the next control:
// leaving backwards, with Esc or with a click keeps the focus where the user
// sent it.
bool uLancamentoOrcamento_SaidaParaTras(TExitKind how) { return !isForwardExit(how); }

} // namespace

TfrLancamentoOrcamento::TfrLancamentoOrcamento(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frLancamentoOrcamento"));
    setWindowTitle(QStringLiteral("Orçamentos"));
    resize(640, 520);
    ContainerOrcamento = FieldsContainer;
    ContainerOrcamento->setObjectName(QStringLiteral("ContainerOrcamento"));
    // The layout must be on the panel before the two builders run: both cast the panel's layout()
    // to QVBoxLayout and add their own part to it.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 10, 12, 10);
    montaCabecalho();
    montaDetalhe();
    layout->addStretch(1);

    // Header, then detail, in the order the user types them.
    QWidget *ordem[] = {edCODEMP, edANO, cbCONTABILIZACAO, edCODTPCC, edCODTPLA, ckContaRedutora};
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // Joins the two halves of the chain, so leaving the reducing-account box goes to January. The
    // loop below then links the months in array order, up to December.
    setTabOrder(ckContaRedutora, edMES[0]);
    for (std::size_t i = 1; i < edMES.size(); ++i)
        setTabOrder(edMES[i - 1], edMES[i]);
}

TfrLancamentoOrcamento::~TfrLancamentoOrcamento() = default;

const QStringList &TfrLancamentoOrcamento::NomesMeses()
{
    // The position is the month's index: montaDetalhe takes entry m as the caption of edMES[m], so
    // the order must stay January to December.
    static const QStringList nomes{QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return nomes;
}

void TfrLancamentoOrcamento::montaCabecalho()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    // Makes a label tied to its edit. The edit is passed in as the buddy, which is why every
    // control here is created before its label.
    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *lb = new QLabel(texto, p);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
        return lb;
    };

    edCODEMP = new TEdit_Codigo_Search_ZorvantA(p);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTypeCodeZorvantA(tcEmpresas);
    edCODEMP->SetDigitos(9);
    edCODEMP->setFixedWidth(90);
    pnDESCEMP = novoPainelNome(p, "pnDESCEMP");
    edCODEMP->SetPainelDescricao(pnDESCEMP);
    lbCODEMP = rotulo("lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);

    edANO = new TEdit_Date_Padrao_QZM(tdAno, p);
    edANO->setObjectName(QStringLiteral("edANO"));
    edANO->setFixedWidth(60);
    lbANO = rotulo("lbANO", QStringLiteral("Ano:"), edANO);

    cbCONTABILIZACAO = new TComboBox_Padrao_QZM(p);
    cbCONTABILIZACAO->setObjectName(QStringLiteral("cbCONTABILIZACAO"));
    // The position is what counts: the container binds this combo by index (ltComboBox_Index) and
    // the duplicate test receives the same index. 0 is both books, 1 fiscal and 2 corporate, so
    // reordering the items would change the meaning of rows already stored.
    cbCONTABILIZACAO->SetItems({QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    cbCONTABILIZACAO->SetItemIndex(0);
    lbCONTABILIZACAO = rotulo("lbCONTABILIZACAO", QStringLiteral("Contabilização:"), cbCONTABILIZACAO);

    edCODTPCC = new TEdit_Codigo_Search_ZorvantA(p);
    edCODTPCC->setObjectName(QStringLiteral("edCODTPCC"));
    edCODTPCC->SetTypeCodeZorvantA(tcCentroPlanoCentroCustos);
    edCODTPCC->SetDigitos(10);
    // The company edit is the master of this code, because centres belong to the company's own
    // cost-centre plan.
    edCODTPCC->SetEditMaster(edCODEMP);
    edCODTPCC->setFixedWidth(100);
    pnCCD = novoPainelNome(p, "pnCCD");
    edCODTPCC->SetPainelDescricao(pnCCD);
    lbCODTPCC = rotulo("lbCODTPCC", QStringLiteral("Centro de custo:"), edCODTPCC);

    g->addWidget(lbCODEMP, 0, 0);
    g->addWidget(edCODEMP, 0, 1);
    g->addWidget(pnDESCEMP, 0, 2, 1, 3);
    g->addWidget(lbANO, 1, 0);
    g->addWidget(edANO, 1, 1);
    g->addWidget(lbCONTABILIZACAO, 1, 2, Qt::AlignRight);
    g->addWidget(cbCONTABILIZACAO, 1, 3);
    g->addWidget(lbCODTPCC, 2, 0);
    g->addWidget(edCODTPCC, 2, 1);
    g->addWidget(pnCCD, 2, 2, 1, 3);
    g->setColumnStretch(4, 1);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);

    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) { edCODEMPExit(k); });
    // By the time the year is entered the company has been typed, so this is where the cost centre
    // is switched on or off to suit the company's plan.
    connect(edANO, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { pControlaComponentesCC(); });
    connect(edANO, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) { edANOExit(k); });
    connect(cbCONTABILIZACAO, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind k) { cbCONTABILIZACAOExit(k); });
}

void TfrLancamentoOrcamento::montaDetalhe()
{
    QWidget *p = pnCadastro_Padrao;
    gbDetalhe = new QGroupBox(p);
    gbDetalhe->setObjectName(QStringLiteral("gbDetalhe"));
    auto *g = new QGridLayout(gbDetalhe);

    edCODTPLA = new TEdit_Codigo_Search_ZorvantA(gbDetalhe);
    edCODTPLA->setObjectName(QStringLiteral("edCODTPLA"));
    edCODTPLA->SetTypeCodeZorvantA(tcContasPlanoContasAnalitica);
    edCODTPLA->SetDigitos(6);
    edCODTPLA->SetEditMaster(edCODEMP);
    edCODTPLA->setFixedWidth(90);
    edCODTPLA->setToolTip(QStringLiteral("Alt + F9 Consulta orçamentos"));
    pnDebito = novoPainelNome(gbDetalhe, "pnDebito");
    edCODTPLA->SetPainelDescricao(pnDebito);
    lbCODTPLA = new QLabel(QStringLiteral("* Conta:"), gbDetalhe);
    lbCODTPLA->setObjectName(QStringLiteral("lbCODTPLA"));
    lbCODTPLA->setBuddy(edCODTPLA);

    ckContaRedutora = new QCheckBox(gbDetalhe);
    ckContaRedutora->setObjectName(QStringLiteral("ckContaRedutora"));
    lbContaRedutora = new QLabel(QStringLiteral("Conta redutora do grupo:"), gbDetalhe);
    lbContaRedutora->setObjectName(QStringLiteral("lbContaRedutora"));
    lbContaRedutora->setBuddy(ckContaRedutora);
    imInfoContaRedutora = new QLabel(gbDetalhe);
    imInfoContaRedutora->setObjectName(QStringLiteral("imInfoContaRedutora"));
    imInfoContaRedutora->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imInfoContaRedutora->setToolTip(QStringLiteral("Ao marcar esta opção, os valores serão apresentados \n"
                                                   "invertidos quanto a natureza da conta. \n"
                                                   "Exemplo, contas redutoras da receita."));

    g->addWidget(lbCODTPLA, 0, 0);
    g->addWidget(edCODTPLA, 0, 1);
    g->addWidget(pnDebito, 0, 2, 1, 3);
    auto *linhaRedutora = new QHBoxLayout;
    linhaRedutora->addWidget(ckContaRedutora);
    linhaRedutora->addWidget(imInfoContaRedutora);
    linhaRedutora->addStretch(1);
    g->addWidget(lbContaRedutora, 1, 0);
    g->addLayout(linhaRedutora, 1, 1, 1, 4);

    // Two columns of six months.
    for (int m = 0; m < 12; ++m) {
        auto *ed = new TEdit_Numerico_Padrao_QZM(gbDetalhe);
        // The number is padded to two digits: index 0 gives edMES01 and index 11 gives edMES12.
        // The label below follows the same pattern.
        ed->setObjectName(QStringLiteral("edMES%1").arg(m + 1, 2, 10, QLatin1Char('0')));
        ed->SetDigitosInteiros(10);
        ed->SetDigitosDecimais(2);
        ed->SetAceitaNegativo(false);
        ed->SetValor(Currency());
        ed->setFixedWidth(120);
        auto *lb = new QLabel(NomesMeses().at(m) + QLatin1Char(':'), gbDetalhe);
        lb->setObjectName(QStringLiteral("lbMES%1").arg(m + 1, 2, 10, QLatin1Char('0')));
        lb->setBuddy(ed);
        // Rows 0 and 1 hold the account and the reducing-account box, so months start at row 2.
        // June (m = 5) lands on row 7, column 0; August (m = 7) on row 3, column 3, with its edit
        // in column 4.
        const int linha = 2 + m % 6;
        const int coluna = m < 6 ? 0 : 3;
        g->addWidget(lb, linha, coluna);
        g->addWidget(ed, linha, coluna + 1);
        edMES[std::size_t(m)] = ed;
        lbMES[std::size_t(m)] = lb;
        // December is the last: leaving it saves, and nothing comes after it.
        if (m < 11)
            connect(ed, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this, ed](TExitKind) { pPreencheValor(ed); });
    }
    // Shortcuts to the first and last month. They can be set only after the loop has filled the
    // array, and SetDAOFactory uses edMES12 as the last edit.
    edMES01 = edMES[0];
    edMES12 = edMES[11];
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(5, 1);
    static_cast<QVBoxLayout *>(p->layout())->addWidget(gbDetalhe);
}

// Creates the manager and binds the controls to its columns. The company, year, account and cost
// centre are added with the extra flag set to true, which the months, the book and the
// reducing-account box do not get.
TDAOFactory *TfrLancamentoOrcamento::SetDAOFactory()
{
    FOrcamentoDAO = TZORV_EMPRESAS_TORCMGR::CreateMgr(this, true);
    FOrcamentoDAO->SetSearchMaster(QStringLiteral("TfrConsultaEmpresas"));
    FOrcamentoDAO->SetSearch(QStringLiteral("TfrConsultaLancOrcamento"));
    FOrcamentoDAO->SetFieldsContainer(ContainerOrcamento);
    TFieldsContainer *f = ContainerOrcamento;
    f->Add(edCODEMP, ltInteger, true);
    f->Add(edANO, QStringLiteral("BDANO"), ltInteger, true);
    f->Add(edCODTPLA, ltInteger, true);
    f->Add(edCODTPCC, ltInteger, true);
    for (TEdit_Numerico_Padrao_QZM *ed : edMES)
        f->Add(ed, ltCurrency);
    f->Add(cbCONTABILIZACAO, ltComboBox_Index);
    f->Add(ckContaRedutora, ltBoolean);
    f->SetExitLastEdit(true);
    f->setLastEdit(edMES12);
    // The cost centre is the one key left empty on purpose (no centre): it
    // must be stored as 0, never given the next free code.
    f->SetGeraNovoCodigo(false);
    // A new row starts with every month at zero.
    f->AfterInsert = [this](TFieldsContainer &) {
        // Just the blank months are set to zero, so an amount that is already in an edit when the
        // insert starts is kept.
        for (TEdit_Numerico_Padrao_QZM *ed : edMES)
            if (ed->text().trimmed().isEmpty())
                ed->SetValor(Currency());
    };
    // The focus goes where the refusal puts it (the account).
    f->SetValidateOKLastEdit(false);
    f->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { ContainerOrcamentoValidateOK(s, inc); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { ContainerOrcamentoBeforePost(s, abortar); };
    f->AfterConfirmation = [this](TFieldsContainer &s) { ContainerOrcamentoAfterConfirmation(s); };
    return FOrcamentoDAO;
}

// The book handed over starts at 0 (both), the same item the combo is built with, until the budget
// query sets another one.
void TfrLancamentoOrcamento::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    FContabilizacaoLanc = 0;
}

int TfrLancamentoOrcamento::PlanoCentros() const { return edCODEMP->GetCodigoPlanoCentroCustos(); }
int TfrLancamentoOrcamento::PlanoContas() const { return edCODEMP->GetCodigoPlanoContas(); }

// Alt+F9 opens the budget query when the focus is on the account and both company and year are
// filled. The base class sees the key first, and the key is marked as handled before the button is
// clicked.
void TfrLancamentoOrcamento::FormKeyDown(QKeyEvent *event)
{
    TfrDigitacao_Padrao_QZM::FormKeyDown(event);
    if (event->key() == Qt::Key_F9 && (event->modifiers() & Qt::AltModifier) && edCODEMP->ValorInteger() > 0 &&
        edANO->GetData_Ano() > 0 && edCODTPLA->hasFocus()) {
        TeclaTratada();
        spConsulta_Digitacao->click();
    }
}

void TfrLancamentoOrcamento::OnActivate()
{
    TfrDigitacao_Padrao_QZM::OnActivate();
    // Without a hand-over from the budget query the activation leaves the cost centre and the book
    // as the user typed them.
    if (!FBuscaCCLanc)
        return;
    if (FCODTPCCLanc > 0) {
        if (edCODTPCC->isEnabled())
            edCODTPCC->SetValorInteger(FCODTPCCLanc);
        FCODTPCCLanc = 0;
    } else {
        edCODTPCC->SetValorInteger(0);
    }
    cbCONTABILIZACAO->SetItemIndex(FContabilizacaoLanc);
}

// Runs before a new row is saved. The manager answers with the refusal text, or an empty string
// when the row may be stored; a refusal is shown, flagged as inconsistent and sends the user back
// to the account.
void TfrLancamentoOrcamento::ContainerOrcamentoValidateOK(TFieldsContainer &sender, bool &inconsistente)
{
    // A stored row would find itself in the duplicate search, so the test is limited to new rows.
    if (!sender.IsNovo())
        return;
    // A blank centre is searched as 0 because that is what the before-post hook stores. If the two
    // differed, two rows without a centre would not be seen as duplicates.
    const qint64 centro = edCODTPCC->IsBlank() ? 0 : edCODTPCC->Codigo().toLongLong();
    const QString recusa = TZORV_EMPRESAS_TORCMGR::VerificaDuplicidade(
        FOrcamentoDAO->GetConnection(), edCODEMP->ValorInteger(), edANO->Texto().toInt(), edCODTPLA->ValorInteger(),
        centro, cbCONTABILIZACAO->ItemIndex());
    if (recusa.isEmpty())
        return;
    MessageDlgQZM(recusa, mtInformation, mbOK);
    inconsistente = true;
    edCODTPLA->setFocus(Qt::OtherFocusReason);
    // After the container's own focus handling.
    QTimer::singleShot(0, edCODTPLA, [e = QPointer<QWidget>(edCODTPLA)] {
        if (e)
            e->setFocus(Qt::OtherFocusReason);
    });
}

// Fills the columns that have no control of their own. The chart and the cost-centre plan are read
// from the company at this moment, so the row carries the plans that its account and centre codes
// belong to.
void TfrLancamentoOrcamento::ContainerOrcamentoBeforePost(TFieldsContainer &, bool &)
{
    TZORV_EMPRESAS_TORCMGR &m = *FOrcamentoDAO;
    m.FN("BDCODPLAPADRAO").SetAsInteger(PlanoContas());
    m.FN("BDCODCENTRO").SetAsInteger(PlanoCentros());
    // No cost centre is stored as 0, the value the duplicate rule and the
    // query look for.
    if (m.FN("BDCODTPCC").IsNull())
        m.FN("BDCODTPCC").SetAsInteger(0);
    // The order is set just for a row being inserted; an edited row keeps the one it has.
    if (m.GetState() == sdInsertDAO)
        m.FN("BDORDEM").SetAsInteger(0);
}

void TfrLancamentoOrcamento::ContainerOrcamentoAfterConfirmation(TFieldsContainer &)
{
    TResourceCountQZM::Increment(this, 27, 4);
}

// Leaving March with 500.00 on a new row puts 500.00 into April through December and leaves
// January and February alone. Later months are overwritten even when they already had an amount,
// and a zero is copied like any other value.
void TfrLancamentoOrcamento::pPreencheValor(TEdit_Numerico_Padrao_QZM *mes)
{
    // In a stored row the months may differ on purpose, so walking through them must not level
    // them.
    if (!ContainerOrcamento->IsNovo())
        return;
    const auto it = std::find(edMES.begin(), edMES.end(), mes);
    if (it == edMES.end())
        return;
    const Currency valor = mes->GetValor();
    for (auto seguinte = it + 1; seguinte != edMES.end(); ++seguinte)
        (*seguinte)->SetValor(valor);
}

// With a plan code of 0 the label, edit, search button and name panel are all disabled together;
// with a positive code they are all enabled. The edit's text is not touched.
void TfrLancamentoOrcamento::pControlaComponentesCC()
{
    const bool usa = PlanoCentros() > 0;
    lbCODTPCC->setEnabled(usa);
    edCODTPCC->setEnabled(lbCODTPCC->isEnabled());
    // The search button may be absent, hence the test before it is used.
    if (QAbstractButton *b = edCODTPCC->BotaoSearch())
        b->setEnabled(lbCODTPCC->isEnabled());
    pnCCD->setEnabled(lbCODTPCC->isEnabled());
}

// The exit handlers run while the focus is still moving, so the jump waits for the event loop. The
// edit is tested again at that point because it may have been destroyed or disabled in between.
void TfrLancamentoOrcamento::focaCentroCusto()
{
    QTimer::singleShot(0, edCODTPCC, [e = QPointer<QWidget>(edCODTPCC)] {
        if (e && e->isEnabled())
            e->setFocus(Qt::TabFocusReason);
    });
}

// The normal tab order is enough while the year or the book can take the focus. The jump to the
// cost centre happens only when both are disabled or hidden and the centre is usable.
void TfrLancamentoOrcamento::edCODEMPExit(TExitKind how)
{
    if (uLancamentoOrcamento_SaidaParaTras(how))
        return;
    if (!uLancamentoOrcamento_PodeFocar(cbCONTABILIZACAO) && !uLancamentoOrcamento_PodeFocar(edANO) &&
        uLancamentoOrcamento_PodeFocar(edCODTPCC))
        focaCentroCusto();
}

// Same idea one field later: from the year, only an unusable book makes the focus skip to the cost
// centre.
void TfrLancamentoOrcamento::edANOExit(TExitKind how)
{
    if (uLancamentoOrcamento_SaidaParaTras(how))
        return;
    if (!uLancamentoOrcamento_PodeFocar(cbCONTABILIZACAO) && uLancamentoOrcamento_PodeFocar(edCODTPCC))
        focaCentroCusto();
}

// Nothing stands between the book and the cost centre, so a forward exit goes there as soon as the
// centre can take the focus.
void TfrLancamentoOrcamento::cbCONTABILIZACAOExit(TExitKind how)
{
    if (uLancamentoOrcamento_SaidaParaTras(how))
        return;
    if (uLancamentoOrcamento_PodeFocar(edCODTPCC))
        focaCentroCusto();
}

// The string is the name under which the class is looked up at run time, and the finalization must
// remove it under exactly the same one.
void uLancamentoOrcamento_Initialization()
{
    RegisterClass<TfrLancamentoOrcamento>(QStringLiteral("TfrLancamentoOrcamento"));
}

void uLancamentoOrcamento_Finalization() { UnRegisterClass(QStringLiteral("TfrLancamentoOrcamento")); }

} // namespace zorv
