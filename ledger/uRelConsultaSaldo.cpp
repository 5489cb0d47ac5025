/*
 * Shows one account's figures for a period on a form that runs its query when the focus moves
 * forward out of the "Ignora zeramento:" box. The constructor builds the panel and hides the
 * inherited print and export controls. The company and account handlers end in
 * pHabilitaParticipante, which opens or closes the participant field according to the account.
 * ckIgnZeroExit then reads that enabled state, the ticked branches and the dates, runs the balance
 * procedure and fills the five result labels. FRetornaSaldo exists only while one query runs.
 */
#include "ledger/uRelConsultaSaldo.h"

#include "ledger/ControlesConsultaMovimento.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/accounting/uSP_Retorna_Saldo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace zorv {

namespace {

// Results are labels drawn as sunken fields, so the user can't type in them. They read "0,00"
// until the first query, and the parent widget owns them.
QLabel *campoSaldoPeriodo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(130);
    return l;
}

} // namespace

TfrRelConsultaSaldo::TfrRelConsultaSaldo(QWidget *parent) : TfrRelConsulta_Empresa_Conta_Padrao(parent)
{
    setObjectName(QStringLiteral("frRelConsultaSaldo"));
    setWindowTitle(QStringLiteral("Consulta Saldos do Período"));
    edCODCTA->SetDigitos(9);
    spConsultar = AddBotao(QStringLiteral("spConsultar"), QStringLiteral("Consultar"), QStringLiteral("Consulta (F9)"),
                           style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spConsultar->setShortcut(QKeySequence(Qt::Key_F9));
    spConsultar->hide();
    connect(spConsultar, &QToolButton::clicked, this, [this] { spConsultarClick(); });
    spFiliais->setToolTip(QStringLiteral("Seleciona filiais..."));
    montaPainel();
    // Nothing of this screen is printed.
    for (QWidget *w : {static_cast<QWidget *>(spPreviaImpressao), static_cast<QWidget *>(spImpressora),
                       static_cast<QWidget *>(spPDF), static_cast<QWidget *>(spExportar),
                       static_cast<QWidget *>(spEmail), static_cast<QWidget *>(spConfiguracoes)})
        if (w)
            w->hide();
    // These are actions, not widgets, so they need setVisible instead of hide. Either kind may be
    // null, hence the test in both loops.
    for (QAction *a : {spExportaPDF, spExportaHTML, spExportaCSV, spExportaTXT, spExportaWord, spExportaExcel})
        if (a)
            a->setVisible(false);
    // Connected after montaPainel because the handler touches the participant controls, which
    // exist only from that call on.
    connect(edCODCTA, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edCODCTAChange(); });
}

// Defined here, where TSP_Retorna_Saldo is a complete type. The header only declares that class,
// and a unique_ptr can't delete an incomplete type.
TfrRelConsultaSaldo::~TfrRelConsultaSaldo() = default;

// Grid rows: 0 the participant, 1 the accounting kind, 2 the dates, 3 the "Ignora zeramento:" box,
// and 4 to 8 the results, placed by a loop.
void TfrRelConsultaSaldo::montaPainel()
{
    auto *painel = new QFrame(pnRelatorio_Padrao);
    painel->setObjectName(QStringLiteral("pnOpcoesSaldo"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    lbPartIni = new QLabel(QStringLiteral("Participante:"), painel);
    lbPartIni->setObjectName(QStringLiteral("lbPartIni"));
    edParticipante = new TEdit_Codigo_Search_ZorvantA(painel);
    edParticipante->setObjectName(QStringLiteral("edParticipante"));
    edParticipante->SetTypeCodeZorvantA(tcFornecedor);
    edParticipante->SetCampoRetorno(QStringLiteral("BDCODTER"));
    edParticipante->SetDigitos(9);
    edParticipante->setFixedWidth(90);
    spPartIni = new QToolButton(painel);
    spPartIni->setObjectName(QStringLiteral("spPartIni"));
    spPartIni->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without a focus policy, clicking the lookup button leaves the focus where it was and Tab
    // skips the button.
    spPartIni->setFocusPolicy(Qt::NoFocus);
    edParticipante->SetBotaoSearch(spPartIni);
    pnPartIni = novoPainelNome(painel, "pnPartIni");
    edParticipante->SetPainelDescricao(pnPartIni);
    // The participant starts closed. Only pHabilitaParticipante opens it, once the account is
    // known to take participants.
    for (QWidget *w : {static_cast<QWidget *>(lbPartIni), static_cast<QWidget *>(edParticipante),
                       static_cast<QWidget *>(spPartIni)})
        w->setEnabled(false);
    g->addWidget(lbPartIni, 0, 0);
    g->addWidget(edParticipante, 0, 1);
    g->addWidget(spPartIni, 0, 2);
    g->addWidget(pnPartIni, 0, 3, 1, 3);

    rgContabilizacao = novoGrupoContabilizacao(painel, rbFiscal, rbSocietaria);
    g->addWidget(rgContabilizacao, 1, 0, 1, 3);

    auto *lbIni = new QLabel(QStringLiteral("Data inicial:"), painel);
    lbIni->setObjectName(QStringLiteral("lbDataInicial"));
    edDataInicial = new TEdit_Date_Padrao_QZM(tdData, painel);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    auto *lbFim = new QLabel(QStringLiteral("Data final:"), painel);
    lbFim->setObjectName(QStringLiteral("lbDataFinal"));
    eddataFinal = new TEdit_Date_Padrao_QZM(tdData, painel);
    eddataFinal->setObjectName(QStringLiteral("eddataFinal"));
    eddataFinal->setEditInicial(edDataInicial);
    eddataFinal->SetEditDataFinal(true);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    // The period defaults to the whole current month. On 15 February 2024 it runs from the 1st to
    // the 29th, since daysInMonth knows leap years.
    edDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    eddataFinal->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    g->addWidget(lbIni, 2, 0);
    g->addWidget(edDataInicial, 2, 1);
    g->addWidget(lbFim, 2, 3);
    g->addWidget(eddataFinal, 2, 4);
    ckIgnZero = novaCaixa(painel, "ckIgnZero", QStringLiteral("Ignora zeramento:"));
    g->addWidget(ckIgnZero, 3, 0, 1, 3);
    // The query hangs on leaving this box, the last input of the panel. An exit that isForwardExit
    // does not accept, for example, leaves the figures as they are.
    auto *saida = new ControlExit(ckIgnZero);
    connect(saida, &ControlExit::exited, this, [this](TExitKind how) {
        if (isForwardExit(how))
            ckIgnZeroExit();
    });

    // Each entry holds the address of a member pointer, so one loop creates the label and stores
    // it in its member. Adding a result takes a new entry here and one in the table of
    // ckIgnZeroExit.
    const struct {
        const char *rotulo;
        const char *nome;
        QLabel **campo;
    } campos[] = {{"Saldo anterior:", "edSaldoAnt", &edSaldoAnt}, {"Débitos:", "edDebito", &edDebito},
                  {"Créditos:", "edCredito", &edCredito},        {"Movimento:", "edMovimento", &edMovimento},
                  {"Saldo atual:", "edSaldoAtu", &edSaldoAtu}};
    int row = 4;
    for (const auto &c : campos) {
        auto *l = new QLabel(QString::fromUtf8(c.rotulo), painel);
        // The caption's name swaps the "ed" prefix for "lb": "edSaldoAnt" loses two characters and
        // becomes "lbSaldoAnt".
        l->setObjectName(QStringLiteral("lb") + QLatin1String(c.nome).mid(2));
        *c.campo = campoSaldoPeriodo(painel, c.nome);
        g->addWidget(l, row, 0);
        g->addWidget(*c.campo, row, 1, 1, 2);
        ++row;
    }
    g->setColumnStretch(5, 1);
    LayoutRelatorio()->addWidget(painel);
    LayoutRelatorio()->addStretch(1);
}

// The icon is set again after the base class has done its own work on the buttons, so this one is
// the last applied.
void TfrRelConsultaSaldo::AfterAddButtons()
{
    TfrRelConsulta_Empresa_Conta_Padrao::AfterAddButtons();
    spConsultar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

// A company already filled in is validated first, because the participant check needs its chart
// code. The participant code is kept in that case. Without a company the account is cleared, as it
// means nothing without a chart.
void TfrRelConsultaSaldo::FormShow()
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormShow();
    if (edCODEMP->ValorInteger() > 0) {
        edCODEMP->Validar();
        pHabilitaParticipante(false);
    } else {
        edCODCTA->clear();
        pHabilitaParticipante(true);
    }
}

// Reads BDPARTICIPANTE of the account in the company's chart, and a value above zero opens the
// three controls. Without an account or a chart it returns early and leaves them untouched,
// whatever limpar says. With limpar true, a code left in a field that has just closed is erased.
// Handlers that run while the account is still changing pass false, so a passing value doesn't
// wipe the participant.
void TfrRelConsultaSaldo::pHabilitaParticipante(bool limpar)
{
    const int conta = edCODCTA->ValorInteger();
    const int plano = edCODEMP->GetCodigoPlanoContas();
    if (conta <= 0 || plano <= 0)
        return;
    const bool habilita =
        TContasPlanosMGR::GetCampoConta(this, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt() > 0;
    for (QWidget *w : {static_cast<QWidget *>(lbPartIni), static_cast<QWidget *>(edParticipante),
                       static_cast<QWidget *>(spPartIni)})
        w->setEnabled(habilita);
    if (limpar && !habilita)
        edParticipante->clear();
}

void TfrRelConsultaSaldo::edCODCTAChange()
{
    pHabilitaParticipante(false);
    // Cleared here because pHabilitaParticipante returns before its own clearing when there is no
    // account.
    if (edCODEMP->ValorInteger() == 0 || edCODCTA->ValorInteger() == 0)
        edParticipante->clear();
}

void TfrRelConsultaSaldo::edCODCTAExit() { pHabilitaParticipante(true); }

void TfrRelConsultaSaldo::edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODCTAAfterSearch(sender, campos);
    pHabilitaParticipante(false);
}

void TfrRelConsultaSaldo::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPAfterSearch(sender, campos);
    SelecionaFiliais->getLista(false);
}

// The base handler runs first, so that the company is settled before its branches are asked for.
// The list is fetched before CheckTodos, which ticks every branch in it. A query therefore covers
// them all until the user unticks some.
void TfrRelConsultaSaldo::edCODEMPExit()
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPExit();
    if (edCODEMP->ValorInteger() > 0) {
        spFiliais->setEnabled(SelecionaFiliais->getPossuiFiliais());
        SelecionaFiliais->getLista(false);
        SelecionaFiliais->getFiliais()->CheckTodos(true);
    }
    pHabilitaParticipante(true);
}

// With a missing or reversed date, no company or no account it returns silently, and the figures
// of the previous query stay on display.
void TfrRelConsultaSaldo::ckIgnZeroExit()
{
    const QDate ini = edDataInicial->GetData(), fim = eddataFinal->GetData();
    if (!ini.isValid() || !fim.isValid() || fim < ini)
        return;
    const int conta = edCODCTA->ValorInteger();
    if (GetEmpresa() <= 0 || conta <= 0)
        return;
    auto proc = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    // Its destructor runs on every way out, an exception included. It closes the progress window,
    // puts the focus back on the account for the next query and drops the procedure object. It is
    // declared after proc, so proc is still alive when it runs.
    struct Fecha {
        TfrRelConsultaSaldo *t;
        std::unique_ptr<TfrStatusProcesso> &p;
        ~Fecha()
        {
            p->Finalize();
            t->edCODCTA->setFocus(Qt::OtherFocusReason);
            t->FRetornaSaldo.reset();
        }
    } fecha{this, proc};
    proc->setCaption(QStringLiteral("Consultando Saldos do Período, Aguarde..."));
    proc->setPrimaryStatusLabel(QStringLiteral("Período de ") + edDataInicial->Texto() + QStringLiteral(" até ") +
                                eddataFinal->Texto());
    FRetornaSaldo.reset(TSP_Retorna_Saldo::Create(nullptr));
    FRetornaSaldo->SetConnection(&ConexaoDoDono(this));
    // Ticked items replace the company code altogether. The code in the edit is used only when
    // nothing is ticked.
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    const QString empresas = marcadas.isEmpty() ? QString::number(edCODEMP->ValorInteger()) : marcadas;
    // A closed participant edit may still hold a code, since pHabilitaParticipante(false) doesn't
    // erase it. Sending 0 keeps that code out of the query.
    const int participante = edParticipante->isEnabled() ? edParticipante->ValorInteger() : 0;
    // ISO dates: a day-month text and a month-day one read alike below the 13th.
    const QString referencia = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The accounting kind goes as 1 for fiscal and 2 for "societária".
    FRetornaSaldo->ExecutarSQL(empresas, conta, ini.toString(Qt::ISODate), fim.toString(Qt::ISODate),
                               rbSocietaria->isChecked() ? 2 : 1, ckIgnZero->isChecked(), referencia, participante, 0,
                               0, false, QString(), false, QString());
    // The values are read before the function returns, because fecha then destroys FRetornaSaldo.
    const struct {
        QLabel *campo;
        Currency valor;
    } valores[] = {{edSaldoAtu, FRetornaSaldo->GetSaldoAtual()},
                   {edSaldoAnt, FRetornaSaldo->GetSaldoAnterior()},
                   {edDebito, FRetornaSaldo->GetDebito()},
                   {edCredito, FRetornaSaldo->GetCredito()},
                   {edMovimento, FRetornaSaldo->GetMovimento()}};
    for (const auto &v : valores) {
        v.campo->setText(v.valor.toString());
        v.campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Does nothing when the focused widget is not a code edit or when no widget has the focus, as the
// cast then gives null.
void TfrRelConsultaSaldo::spConsultarClick()
{
    // F9 opens the lookup of the code edit that has the focus.
    if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(QApplication::focusWidget()))
        ed->Search();
}

// The name must equal the one given to UnRegisterClass below, or the class would stay registered
// after finalization.
void uRelConsultaSaldo_Initialization() { RegisterClass<TfrRelConsultaSaldo>(QStringLiteral("TfrRelConsultaSaldo")); }

void uRelConsultaSaldo_Finalization() { UnRegisterClass(QStringLiteral("TfrRelConsultaSaldo")); }

} // namespace zorv
