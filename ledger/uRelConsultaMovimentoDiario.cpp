/*
 * Runs a per-account daily query and shows its rows in a list that can also be printed. A search
 * on the account decides whether the participant edit opens, and leaving the account edit decides
 * whether the query button does. The query starts from that button or from leaving the last check
 * box forwards while FExecutar is set. spConsultaClick loads the dataset of FContasPlanosDAO,
 * SetValues copies it into the list, and the preview later prints that same dataset. FormCreate
 * must run before a query or a preview, since it creates that manager.
 */
#include "ledger/uRelConsultaMovimentoDiario.h"

#include "ledger/ControlesConsultaMovimento.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Both helpers keep the year and month of d: for 15/02/2024 they give 01/02/2024 and, because
// daysInMonth counts the leap day, 29/02/2024.
QDate primeiroDiaMovDiario(const QDate &d) { return QDate(d.year(), d.month(), 1); }
QDate ultimoDiaMovDiario(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

} // namespace

// The constructor only builds and wires the controls; FContasPlanosDAO stays null until
// FormCreate.
TfrRelConsultaMovimentoDiario::TfrRelConsultaMovimentoDiario(QWidget *parent)
    : TfrRelConsulta_Empresa_Conta_Padrao(parent)
{
    setObjectName(QStringLiteral("frRelConsultaMovimentoDiario"));
    setWindowTitle(QStringLiteral("Consulta do Movimento Diário"));
    // Further names for buttons the base already holds, not new buttons, so a change made through
    // one name shows through the other.
    spConsulta_Empresas = spConsultaEmpresa;
    spConsulta_Conta = spConsultaConta;
    if (spConsulta_Empresas)
        spConsulta_Empresas->setToolTip(QStringLiteral("Consultar"));
    edCODCTA->SetDigitos(9);
    spConsulta = AddBotao(QStringLiteral("spConsulta"), QStringLiteral("Consultar"), QStringLiteral("Visualizar consulta"),
                          style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Stays disabled until edCODCTAExit finds both a company and an account code. spConsultaClick
    // tests this state too, so it also holds back the run started from the keyboard.
    spConsulta->setEnabled(false);
    connect(spConsulta, &QToolButton::clicked, this, [this] { spConsultaClick(); });
    spConfiguracoes->setToolTip(QStringLiteral("Configurações padrões de consultas"));
    spFiliais->setToolTip(QStringLiteral("Seleciona filiais..."));
    // The hover reaches spFiliaisMouseEnter through eventFilter, which watches this button for its
    // Enter event.
    spFiliais->installEventFilter(this);
    montaPainelOpcoes();
    setMaximumHeight(590);
    // The five list columns take 87 + 4 * 112 = 535 pixels, so this width leaves 50 for margins
    // and a scroll bar.
    setMinimumWidth(585);
}

TfrRelConsultaMovimentoDiario::~TfrRelConsultaMovimentoDiario() = default;

// Builds the option panel and, below it, the list, both added to the base's report layout. The
// list gets stretch 1 and the panel none, so extra height goes to the rows.
void TfrRelConsultaMovimentoDiario::montaPainelOpcoes()
{
    auto *painel = new QFrame(pnRelatorio_Padrao);
    painel->setObjectName(QStringLiteral("pnOpcoesDiario"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    lbCODTER = new QLabel(QStringLiteral("Participante:"), painel);
    lbCODTER->setObjectName(QStringLiteral("lbCODTER"));
    edCODTER = new TEdit_Codigo_Search_ZorvantA(painel);
    edCODTER->setObjectName(QStringLiteral("edCODTER"));
    edCODTER->SetTypeCodeZorvantA(tcParticipante);
    edCODTER->SetDigitos(9);
    edCODTER->setFixedWidth(90);
    edCODTER->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    spConsultaCodTer = new QToolButton(painel);
    spConsultaCodTer->setObjectName(QStringLiteral("spConsultaCodTer"));
    spConsultaCodTer->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spConsultaCodTer->setFocusPolicy(Qt::NoFocus);
    edCODTER->SetBotaoSearch(spConsultaCodTer);
    pnNomeTer = novoPainelNome(painel, "pnNomeTer");
    edCODTER->SetPainelDescricao(pnNomeTer);
    // The participant starts locked; edCODCTAAfterSearch unlocks these three controls when the
    // account found takes participants.
    for (QWidget *w : {static_cast<QWidget *>(lbCODTER), static_cast<QWidget *>(edCODTER),
                       static_cast<QWidget *>(spConsultaCodTer)})
        w->setEnabled(false);
    g->addWidget(lbCODTER, 0, 0);
    g->addWidget(edCODTER, 0, 1);
    g->addWidget(spConsultaCodTer, 0, 2);
    g->addWidget(pnNomeTer, 0, 3, 1, 4);

    rgContabilizacao = novoGrupoContabilizacao(painel, rbFiscal, rbSocietaria);
    g->addWidget(rgContabilizacao, 1, 0, 1, 2);

    lbDATINI = new QLabel(QStringLiteral("Data inicial:"), painel);
    lbDATINI->setObjectName(QStringLiteral("lbDATINI"));
    edDATINI = new TEdit_Date_Padrao_QZM(tdData, painel);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    lbDATFIN = new QLabel(QStringLiteral("Data final:"), painel);
    lbDATFIN->setObjectName(QStringLiteral("lbDATFIN"));
    edDATFIN = new TEdit_Date_Padrao_QZM(tdData, painel);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    edDATFIN->setEditInicial(edDATINI);
    edDATFIN->SetEditDataFinal(true);
    // The period starts as the whole current month, so a query can run without touching the dates.
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDATINI->SetData(primeiroDiaMovDiario(hoje));
    edDATFIN->SetData(ultimoDiaMovDiario(hoje));
    g->addWidget(lbDATINI, 1, 2);
    g->addWidget(edDATINI, 1, 3);
    g->addWidget(lbDATFIN, 1, 4);
    g->addWidget(edDATFIN, 1, 5);
    ckMovimento = novaCaixa(painel, "ckMovimento", QStringLiteral("Dias com movimento"));
    ckSaldoNegativo = novaCaixa(painel, "ckSaldoNegativo", QStringLiteral("Saldo negativo em vermelho"));
    g->addWidget(ckMovimento, 2, 0, 1, 2);
    g->addWidget(ckSaldoNegativo, 2, 2, 1, 3);
    g->setColumnStretch(6, 1);
    LayoutRelatorio()->addWidget(painel);

    lvMovDiario = new TListView_Padrao_QZM(pnRelatorio_Padrao);
    lvMovDiario->setObjectName(QStringLiteral("lvMovDiario"));
    // The column order is a contract: SetValues fills the cells by position and the drawing
    // handler takes index 4 as the balance.
    lvMovDiario->AddColuna(QStringLiteral("Data"), 87);
    for (const QString &c : {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Movimento"),
                             QStringLiteral("Saldo atual")})
        lvMovDiario->AddColuna(c, 112, Qt::AlignRight);
    lvMovDiario->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMovDiario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMovDiario->setRootIsDecorated(false);
    // The lambda holds this screen, so the drawing handler can read ckSaldoNegativo at each paint;
    // the tick is not stored in the rows.
    lvMovDiario->CustomDrawSubItem = [this](TListView_Padrao_QZM &l, QTreeWidgetItem *it, int sub, TCanvasGrid &cv,
                                            QString &txt) { lvMovDiarioCustomDrawSubItem(l, it, sub, cv, txt); };
    LayoutRelatorio()->addWidget(lvMovDiario, 1);

    // Keys on the boxes: Shift goes back without running the query.
    for (QCheckBox *c : {ckMovimento, ckSaldoNegativo})
        c->installEventFilter(this);
    // ckSaldoNegativo is the last option, so going forward from it runs the query without the
    // button. Both tests are needed: FExecutar is cleared by the Shift keys handled in
    // eventFilter, and isForwardExit rejects an exit in the other direction.
    auto *saida = new ControlExit(ckSaldoNegativo);
    connect(saida, &ControlExit::exited, this, [this](TExitKind how) {
        if (FExecutar && isForwardExit(how))
            spConsultaClick();
    });
}

// Only observes: both branches fall through to the base filter, whose result decides whether the
// event goes on to the control.
bool TfrRelConsultaMovimentoDiario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == spFiliais && event->type() == QEvent::Enter)
        spFiliaisMouseEnter();
    if ((watched == ckMovimento || watched == ckSaldoNegativo) && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->modifiers() & Qt::ShiftModifier) {
            // Must be cleared before the focus moves, because leaving ckSaldoNegativo fires the
            // exit handler, which reads FExecutar.
            SetExecutar(false);
            // Shift+Tab arrives as Key_Backtab and Qt moves the focus back by itself; moving it
            // here as well would skip a control.
            if (ke->key() != Qt::Key_Backtab)
                focusPreviousChild();
        } else {
            SetExecutar(true);
        }
    }
    return TfrRelConsulta_Empresa_Conta_Padrao::eventFilter(watched, event);
}

// --- creation -----------------------------------------------------------------------------

void TfrRelConsultaMovimentoDiario::FormCreate()
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormCreate();
    // The unique_ptr owns this manager and its dataset holds the last query, so the rows stay
    // available for printing for as long as the screen lives.
    FContasPlanosDAO.reset(TContasPlanosMGR::CreateMgr(nullptr, false));
    SelecionaFiliais->setSPFiliais(spFiliais);
    // The same label is answered in frxUserDataSetGetValue; the two texts must agree, apart from
    // case and outer spaces.
    setDefaultField(QStringLiteral("Saldo negativo em vermelho"));
    setReportDll(FDllReportZrv);
}

void TfrRelConsultaMovimentoDiario::AfterAddButtons()
{
    TfrRelConsulta_Empresa_Conta_Padrao::AfterAddButtons();
    // Set again after the base's step, so that the icon chosen here is the one that remains.
    spConsulta->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
}

void TfrRelConsultaMovimentoDiario::FormShow()
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormShow();
    // No query has run yet, so there is nothing to print. It follows the base call so that this
    // state is the final one.
    HabilitarImpressao(false);
}

QString TfrRelConsultaMovimentoDiario::getTituloRelatorio() { return QStringLiteral("Consulta de movimento diário"); }

void TfrRelConsultaMovimentoDiario::FormKeyDown(QKeyEvent *event)
{
    // A key handled by the form arms the run again after a Shift step back had cleared it.
    SetExecutar(true);
    // Up and Down belong to the list while it has the focus, so they are kept from the base's key
    // handling.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && lvMovDiario->hasFocus())
        return;
    TfrRelConsulta_Empresa_Conta_Padrao::FormKeyDown(event);
}

// --- company and account ------------------------------------------------------------------

void TfrRelConsultaMovimentoDiario::edCODEMPEnter()
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPEnter();
    SetExecutar(true);
}

void TfrRelConsultaMovimentoDiario::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPAfterSearch(sender, campos);
    SelecionaFiliais->getLista(false);
}

void TfrRelConsultaMovimentoDiario::edCODEMPExit()
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPExit();
    // The rows on screen may belong to the company chosen before, so the outputs close until the
    // next query.
    HabilitarImpressao(false);
    if (edCODEMP->ValorInteger() > 0) {
        spFiliais->setEnabled(SelecionaFiliais->getPossuiFiliais());
        // The list is loaded before ticking, as CheckTodos works on the branches it holds. Each
        // exit with a valid company ticks them all again, which drops a narrower choice made
        // earlier.
        SelecionaFiliais->getLista(false);
        SelecionaFiliais->getFiliais()->CheckTodos(true);
    }
}

// Opens or closes the participant according to the account's bdPARTICIPANTE: a value of 1 enables
// the controls and moves the focus there, while 0 disables them and empties the edit. With no
// valid account the controls keep their state.
void TfrRelConsultaMovimentoDiario::edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODCTAAfterSearch(sender, campos);
    const int conta = edCODCTA->ValorInteger();
    if (conta <= 0)
        return;
    const bool habilita = TContasPlanosMGR::GetCampoConta(this, edCODEMP->GetCodigoPlanoContas(), conta,
                                                          QStringLiteral("bdPARTICIPANTE"))
                              .toInt() > 0;
    for (QWidget *w : {static_cast<QWidget *>(lbCODTER), static_cast<QWidget *>(edCODTER),
                       static_cast<QWidget *>(spConsultaCodTer)})
        w->setEnabled(habilita);
    // Disabling is not enough: spConsultaClick reads the code even from a disabled edit, so a
    // leftover participant would narrow the next account's query.
    if (!habilita)
        edCODTER->clear();
    else
        edCODTER->setFocus(Qt::OtherFocusReason);
}

void TfrRelConsultaMovimentoDiario::edCODCTAExit()
{
    // This is where the button's state is worked out; both codes must be other than zero.
    spConsulta->setEnabled(edCODCTA->ValorInteger() != 0 && edCODEMP->ValorInteger() != 0);
}

// --- the query ----------------------------------------------------------------------------

void TfrRelConsultaMovimentoDiario::spConsultaClick()
{
    if (!edDATFIN->ValidaData(true))
        return;
    const int conta = edCODCTA->ValorInteger();
    // The button state is tested because the exit of ckSaldoNegativo calls this method directly,
    // without a click. The account is also looked up in the company's chart, as a typed code need
    // not exist.
    if (!spConsulta->isEnabled() || conta <= 0 ||
        !TContasPlanosMGR::GetExisteConta(this, edCODEMP->GetCodigoPlanoContas(), conta))
        return;
    // Created only after the checks, so a refused query shows no progress. As a local it lives to
    // the end of the method and so covers both the load and SetValues.
    const ProgressoConsulta proc(this, TfrStatusProcesso::kBarra, FProc,
                                 QStringLiteral("Consultando Movimento Diário, Aguarde..."),
                                 QStringLiteral("Período de ") + edDATINI->Texto() + QStringLiteral(" até ") +
                                     edDATFIN->Texto());
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    // With no branch ticked the query falls back to the company typed: company 3 gives "3".
    const QString empresas = marcadas.isEmpty() ? QString::number(edCODEMP->ValorInteger()) : marcadas;
    // Zero stands for no participant, which covers an empty edit.
    const int participante = edCODTER->ValorInteger() > 0 ? edCODTER->ValorInteger() : 0;
    // The bookkeeping kind goes as 2 when rbSocietaria is checked and as 1 otherwise. When the
    // call returns false the list is emptied, so rows of an earlier query are not taken for this
    // one.
    if (FContasPlanosDAO->getRetornaMovimentoDiario(this, empresas, conta, edDATINI->GetData(), edDATFIN->GetData(),
                                                    rbSocietaria->isChecked() ? 2 : 1, ckMovimento->isChecked(),
                                                    participante))
        SetValues();
    else
        lvMovDiario->clear();
    HabilitarImpressao(true);
}

// Copies the dataset into the list. The previous balance comes as fields of the daily records, so
// it is read once from the first record, before the loop, and becomes row 0.
void TfrRelConsultaMovimentoDiario::SetValues()
{
    lvMovDiario->clear();
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    ds.First();
    if (FProc)
        FProc->setPrimaryStatusLabel(QStringLiteral("Atualizando Dados..."));
    // Right after First, EOF means there are no records; the list has already been cleared and
    // stays empty, without the "Anterior" row.
    if (ds.EOF())
        return;
    const Currency debant = ds.FN("debant").AsCurrency(), creant = ds.FN("creant").AsCurrency();
    lvMovDiario->AddItem({QStringLiteral("Anterior"), debant.toString(), creant.toString(), (debant - creant).toString(),
                          ds.FN("salant").AsCurrency().toString()});
    const int total = ds.RecordCount();
    if (FProc)
        FProc->setPrimaryMaxProgress(100);
    int n = 0;
    // Holds back repainting while rows are added. The early return lies above this line, so the
    // normal path always reaches the matching call that turns it on again.
    lvMovDiario->setUpdatesEnabled(false);
    for (; !ds.EOF(); ds.Next()) {
        const Currency deb = ds.FN("deb").AsCurrency(), cre = ds.FN("cre").AsCurrency();
        // The movement is worked out here: a debit of 100 and a credit of 150 show -50. The
        // balance is taken ready from "sal", not accumulated in the loop.
        lvMovDiario->AddItem({ds.FN("data").AsDate().toString(QStringLiteral("dd/MM/yyyy")), deb.toString(),
                              cre.toString(), (deb - cre).toString(), ds.FN("sal").AsCurrency().toString()});
        ++n;
        // Integer percentage of the rows done: row 10 of 31 gives 1000 / 31 = 32. Testing total
        // avoids a division by zero.
        if (FProc && total > 0)
            FProc->setPrimaryStatusProgress(n * 100 / total);
    }
    lvMovDiario->setUpdatesEnabled(true);
    // The loop leaves the dataset at its end; it goes back to the first record because the preview
    // uses this same dataset.
    ds.First();
}

void TfrRelConsultaMovimentoDiario::lvMovDiarioCustomDrawSubItem(TListView_Padrao_QZM &lista, QTreeWidgetItem *item,
                                                                 int subItem, TCanvasGrid &canvas, QString &texto)
{
    Q_UNUSED(texto);
    const int linha = lista.indexOfTopLevelItem(item);
    const QPalette pal = lista.palette();
    // Rows alternate by position: row 0, the "Anterior" line, takes the base colour, row 1 the
    // button colour, and so on.
    canvas.BrushColor = linha % 2 == 1 ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
    // The sign is read from the cell's text, so this relies on Currency::toString writing
    // negatives with a minus sign. The "Anterior" balance is tested like the others.
    if (subItem == 4 && ckSaldoNegativo->isChecked() && item->text(4).contains(QLatin1Char('-')))
        canvas.FontColor = Qt::red;
}

// --- output -------------------------------------------------------------------------------

void TfrRelConsultaMovimentoDiario::HabilitarImpressao(bool habilita)
{
    setButtonsState(habilita);
    // Comes after setButtonsState so that the settings button remains usable even when the outputs
    // are closed.
    if (spConfiguracoes)
        spConfiguracoes->setEnabled(true);
}

void TfrRelConsultaMovimentoDiario::spPreviaImpressaoClick(QObject *sender)
{
    // Must be set before the base call, which starts the preview. The report prints what the last
    // query loaded; changing the edits afterwards does not change these rows.
    frxDBDados = &FContasPlanosDAO->DataSet();
    TfrRelConsulta_Empresa_Conta_Padrao::spPreviaImpressaoClick(sender);
}

void TfrRelConsultaMovimentoDiario::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    TfrRelConsulta_Empresa_Conta_Padrao::frxUserDataSetGetValue(name, value);
    // Runs after the base so that this answer wins for the one label; other names keep the value
    // the base gave. Trimming and upper-casing make the match independent of case and outer
    // spaces.
    if (name.trimmed().toUpper() == QStringLiteral("SALDO NEGATIVO EM VERMELHO"))
        value = ckSaldoNegativo->isChecked();
}

// Lays out the printed counterpart of the list: the title band carries the previous balance and
// the detail band one line per record. Names in brackets are fields resolved when printing, so
// they must match the dataset; the movement comes from "movant" and "mov" instead of being
// subtracted here.
ReportDefinition TfrRelConsultaMovimentoDiario::GetDefinicaoRelatorio()
{
    ReportDefinition def;
    def.name = fNameFormRel();
    const qreal w = def.bodyWidthMm();
    cabecalhoConsultaConta(def, QStringLiteral("Conta: [CONTA] - [NOMECONTA]"));
    // The date takes 30 mm and the four values share the rest: a 190 mm body gives 40 mm each,
    // starting at 30, 70, 110 and 150. The three bands use the same c0 and cw, which keeps
    // headings above their values.
    const qreal c0 = 30, cw = (w - c0) / 4;
    const QString titulos[] = {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Movimento"),
                               QStringLiteral("Saldo atual")};
    def.columnHeader.height = 6;
    def.columnHeader.addText(QRectF(0, 0, c0, 6), QStringLiteral("Data")).font = ReportDefinition::defaultFont(8, true);
    for (int i = 0; i < 4; ++i)
        def.columnHeader.addText(QRectF(c0 + i * cw, 0, cw, 6), titulos[i], Qt::AlignRight | Qt::AlignVCenter).font =
            ReportDefinition::defaultFont(8, true);
    def.reportTitle.height = 5;
    def.reportTitle.addText(QRectF(0, 0, c0, 5), QStringLiteral("Anterior"));
    const QString anteriores[] = {QStringLiteral("debant"), QStringLiteral("creant"), QStringLiteral("movant"),
                                  QStringLiteral("salant")};
    for (int i = 0; i < 4; ++i)
        def.reportTitle.addText(QRectF(c0 + i * cw, 0, cw, 5), QStringLiteral("[%1]").arg(anteriores[i]),
                                Qt::AlignRight | Qt::AlignVCenter)
            .format = ReportFormat::number(2);
    def.detail.height = 5;
    def.detail.addText(QRectF(0, 0, c0, 5), QStringLiteral("[data]"));
    const QString campos[] = {QStringLiteral("deb"), QStringLiteral("cre"), QStringLiteral("mov"), QStringLiteral("sal")};
    for (int i = 0; i < 4; ++i)
        def.detail.addText(QRectF(c0 + i * cw, 0, cw, 5), QStringLiteral("[%1]").arg(campos[i]), Qt::AlignRight | Qt::AlignVCenter)
            .format = ReportFormat::number(2);
    return def;
}

// --- lookups ------------------------------------------------------------------------------

void TfrRelConsultaMovimentoDiario::spFiliaisClick() { TfrRelConsulta_Empresa_Conta_Padrao::spFiliaisClick(); }

void TfrRelConsultaMovimentoDiario::spFiliaisMouseEnter() { SelecionaFiliais->setSPFiliais(); }

void uRelConsultaMovimentoDiario_Initialization()
{
    // Registers the screen under its class name; the finalization must use the same text to remove
    // it.
    RegisterClass<TfrRelConsultaMovimentoDiario>(QStringLiteral("TfrRelConsultaMovimentoDiario"));
}

void uRelConsultaMovimentoDiario_Finalization() { UnRegisterClass(QStringLiteral("TfrRelConsultaMovimentoDiario")); }

} // namespace zorv
