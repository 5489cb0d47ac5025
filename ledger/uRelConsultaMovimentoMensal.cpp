/*
 * Builds a screen that shows one account's debits, credits, movement and balance month by month,
 * one year at a time, and prints the same figures as a report. The inputs go through
 * RealizaConsulta into the dataset of FContasPlanosDAO, which holds one record per year; SetValues
 * copies the current record to the grid, and the preview hands the same dataset to the report. A
 * second dataset, FTodasContasPlanos, holds the chart of accounts and serves only to step from
 * account to account. FormCreate must run before any query or navigation, because it creates both
 * managers. Leaving the company field unlocks the consult and account buttons, and entering it
 * locks them again.
 */
#include "ledger/uRelConsultaMovimentoMensal.h"

#include "ledger/ControlesConsultaMovimento.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Indexed from zero, so month m is read at m - 1: month 3 takes entry 2, "Março:". The text holds
// non-ASCII letters, which is why the readers convert it with fromUtf8.
const char *const kMesesMovMensal[] = {"Janeiro:", "Fevereiro:", "Março:", "Abril:", "Maio:", "Junho:", "Julho:",
                                       "Agosto:", "Setembro:", "Outubro:", "Novembro:", "Dezembro:"};

// Pads the month to two digits, so 3 gives "03" and 12 gives "12". The result is the suffix of
// both the cell names and the dataset fields, so changing the width breaks the lookups in celula
// and SetValues as well as the report.
QString mesMovMensal(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

// A read-only cell of the grid of panels.
QLabel *celulaMovMensal(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    // The object name is how the cell is found again, by findChild in montaGrade and by celula for
    // the months. Its "ed" prefix also marks it as a value cell for preencheZeros.
    l->setObjectName(nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

QLabel *tituloMovMensal(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void pesquisaMovMensal(TEdit_Codigo_Search_QZM *ed, const QString &codigo)
{
    // Setting the code does not stand in for validating it here, so both calls are made, in this
    // order, as Validar works on the code just set.
    ed->SetCodigo(codigo);
    ed->Validar();
}

// The value of an edit handed over by an opener, as text.
QString valorEditMovMensal(const TListaObj &lista, int i)
{
    // A slot may hold either a search edit or a plain integer. Zero, a negative number or a slot
    // of another kind gives an empty string, which SetListaObj reads as "not supplied" for the
    // participant and the cost centre.
    if (const auto *ed = lista.As<TEdit_Codigo_Search_QZM>(i))
        return ed->ValorInteger() > 0 ? QString::number(ed->ValorInteger()) : QString();
    if (lista.Kind(i) == TListaObj::SlotKind::Integer)
        return lista.Integer(i) > 0 ? QString::number(lista.Integer(i)) : QString();
    return QString();
}

} // namespace

TfrRelConsultaMovimentoMensal::TfrRelConsultaMovimentoMensal(QWidget *parent) : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRelConsultaMovimentoMensal"));
    setWindowTitle(QStringLiteral("Consulta de movimento mensal"));
    // The build order matters: each later step adds its panel to the shared report layout, so the
    // calls fix the order account, options, year bar, grid. All of them must come before the event
    // filter loop below, which finds only the line edits that exist by then.
    montaBotoes();
    montaPainelConta();
    montaPainelOpcoes();
    montaBarraAno();
    montaGrade();
    edCODEMP->SetDigitos(9);
    // The year keys (Ctrl + arrows, Home, End) reach the screen even from an
    // edit, which would otherwise take them to move its cursor.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->installEventFilter(this);
}

bool TfrRelConsultaMovimentoMensal::eventFilter(QObject *watched, QEvent *event)
{
    // The company edit is left out, so there these keys keep their normal cursor behaviour.
    // FormKeyDown makes the same exception for it.
    if (event->type() == QEvent::KeyPress && watched != edCODEMP) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int k = ke->key();
        // The keys are taken over only when a result is loaded. Until then, and before FormCreate
        // has made the manager, Ctrl + arrow goes on moving the cursor in the edit.
        if ((ke->modifiers() & Qt::ControlModifier) &&
            (k == Qt::Key_Right || k == Qt::Key_Left || k == Qt::Key_Home || k == Qt::Key_End) && FContasPlanosDAO &&
            FContasPlanosDAO->DataSet().Active() && !FContasPlanosDAO->DataSet().IsEmpty()) {
            FormKeyDown(ke);
            // Returning true stops the edit from also handling the key, which would move its
            // cursor as well as the year.
            return true;
        }
    }
    return TfrRelatorio_Empresa_Padrao_QZM::eventFilter(watched, event);
}

TfrRelConsultaMovimentoMensal::~TfrRelConsultaMovimentoMensal() = default;

void TfrRelConsultaMovimentoMensal::montaBotoes()
{
    const QStyle *st = style();
    spPrimeiro_Digitacao = AddBotao(QStringLiteral("spPrimeiro_Digitacao"), QStringLiteral("Primeiro"),
                                    QStringLiteral("Primeira conta"), st->standardIcon(QStyle::SP_MediaSkipBackward));
    spAnterior_Digitacao = AddBotao(QStringLiteral("spAnterior_Digitacao"), QStringLiteral("Anterior"),
                                    QStringLiteral("Conta anterior"), st->standardIcon(QStyle::SP_MediaSeekBackward));
    spProximo_Digitacao = AddBotao(QStringLiteral("spProximo_Digitacao"), QStringLiteral("Próximo"),
                                   QStringLiteral("Próxima conta"), st->standardIcon(QStyle::SP_MediaSeekForward));
    spUltimo_Digitacao = AddBotao(QStringLiteral("spUltimo_Digitacao"), QStringLiteral("Último"),
                                  QStringLiteral("Última conta"), st->standardIcon(QStyle::SP_MediaSkipForward));
    spOk = AddBotao(QStringLiteral("spOk"), QStringLiteral("Consultar"), QStringLiteral("Consultar movimento (Page Down)"),
                    st->standardIcon(QStyle::SP_DialogApplyButton));
    spMoeda = AddBotao(QStringLiteral("spMoeda"), QStringLiteral("Com movimento"),
                       QStringLiteral("Apenas contas com movimento"), st->standardIcon(QStyle::SP_FileDialogDetailedView));
    // A toggle rather than a command: it has no clicked handler here, and MoveConta reads its
    // state to decide whether accounts without movement are skipped.
    spMoeda->setCheckable(true);
    spCC->setToolTip(QStringLiteral("Selecionar centros de custos..."));
    spCC->show();
    spFiliais->setToolTip(QStringLiteral("Selecionar filiais..."));
    // Everything that depends on a company starts disabled; edCODEMPExit enables it.
    // ConsultaSaldos also tests spOk, so this state blocks the keyboard route to the query too.
    for (QToolButton *b : {spPrimeiro_Digitacao, spAnterior_Digitacao, spProximo_Digitacao, spUltimo_Digitacao, spOk,
                           spMoeda, spCC})
        b->setEnabled(false);

    connect(spOk, &QToolButton::clicked, this, [this] { ConsultaSaldos(); });
    connect(spPrimeiro_Digitacao, &QToolButton::clicked, this, [this] { MoveConta(First); });
    connect(spAnterior_Digitacao, &QToolButton::clicked, this, [this] { MoveConta(Prior); });
    connect(spProximo_Digitacao, &QToolButton::clicked, this, [this] { MoveConta(Next); });
    connect(spUltimo_Digitacao, &QToolButton::clicked, this, [this] { MoveConta(Last); });
}

void TfrRelConsultaMovimentoMensal::montaPainelConta()
{
    auto *painel = new QFrame(pnRelatorio_Padrao);
    painel->setObjectName(QStringLiteral("pnContaMovimento"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    // Builds one row of label, code edit and description panel, and stores the three widgets in
    // the members passed by reference. The members are therefore unset until their row has been
    // built, and the edit setup has to come after the three calls.
    auto linha = [&](int row, const char *nomeRotulo, const QString &rotulo, const char *nomeEdit, const char *nomePainel,
                     QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn) {
        lb = new QLabel(rotulo, painel);
        lb->setObjectName(QLatin1String(nomeRotulo));
        ed = new TEdit_Codigo_Search_ZorvantA(painel);
        ed->setObjectName(QLatin1String(nomeEdit));
        ed->SetDigitos(9);
        ed->setFixedWidth(90);
        lb->setBuddy(ed);
        pn = novoPainelNome(painel, nomePainel);
        ed->SetPainelDescricao(pn);
        g->addWidget(lb, row, 0);
        g->addWidget(ed, row, 1);
        g->addWidget(pn, row, 2);
    };
    linha(0, "lbCTAINI", QStringLiteral("Conta:"), "edCODCTA", "pnNOMCTAINI", lbCTAINI, edCODCTA, pnNOMCTAINI);
    linha(1, "lbCODTER", QStringLiteral("Participante:"), "edCODTER", "pnNomeTer", lbCODTER, edCODTER, pnNomeTer);
    linha(2, "lbCodTpcc", QStringLiteral("Centro de custo:"), "edCodTpcc", "pnCodTpcc", lbCodTpcc, edCodTpcc, pnCodTpcc);
    g->setColumnStretch(2, 1);
    edCODCTA->SetTypeCodeZorvantA(tcContasPlanoContas);
    // The company edit is the master of the account edit, as it is of the cost centre edit below;
    // the participant edit has no master.
    edCODCTA->SetEditMaster(edCODEMP);
    edCODTER->SetTypeCodeZorvantA(tcParticipante);
    edCODTER->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    edCodTpcc->SetTypeCodeZorvantA(tcCentroPlanoCentroCustos);
    edCodTpcc->SetEditMaster(edCODEMP);
    // The participant stays disabled until edCODCTAAfterSearch finds an account that calls for
    // one.
    for (QWidget *w : {static_cast<QWidget *>(lbCODTER), static_cast<QWidget *>(edCODTER)})
        w->setEnabled(false);
    edCODCTA->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODCTAAfterSearch(); };
    LayoutRelatorio()->addWidget(painel);
}

void TfrRelConsultaMovimentoMensal::montaPainelOpcoes()
{
    auto *painel = new QFrame(pnRelatorio_Padrao);
    painel->setObjectName(QStringLiteral("pnOpcoesMovimento"));
    auto *h = new QHBoxLayout(painel);
    h->setContentsMargins(0, 0, 0, 0);
    rgContabilizacao = novoGrupoContabilizacao(painel, rbFiscal, rbSocietaria);
    h->addWidget(rgContabilizacao);
    Label2 = new QLabel(QStringLiteral("Ano inicial:"), painel);
    Label2->setObjectName(QStringLiteral("Label2"));
    edAnoInicial = new TEdit_Date_Padrao_QZM(tdAno, painel);
    edAnoInicial->setObjectName(QStringLiteral("edAnoInicial"));
    Label3 = new QLabel(QStringLiteral("Ano final:"), painel);
    Label3->setObjectName(QStringLiteral("Label3"));
    edAnoFinal = new TEdit_Date_Padrao_QZM(tdAno, painel);
    edAnoFinal->setObjectName(QStringLiteral("edAnoFinal"));
    // Both ends of the period start at the current year, so a query without further input covers
    // one year. The edits hold whole dates, so the year is stored as its first of January.
    const int ano = TEdit_Date_Padrao_QZM::Hoje().year();
    edAnoInicial->SetData(QDate(ano, 1, 1));
    edAnoFinal->SetData(QDate(ano, 1, 1));
    for (QWidget *w : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(edAnoInicial),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(edAnoFinal)})
        h->addWidget(w);
    ckIgnZero = novaCaixa(painel, "ckIgnZero", QStringLiteral("Ignora zeramento:"), h);
    h->addStretch(1);
    // The check box is the last input of the panel, so moving forward out of it runs the query.
    // Going backwards from it does not, which lets the user return to an earlier field without
    // waiting for a query.
    auto *saida = new ControlExit(ckIgnZero);
    connect(saida, &ControlExit::exited, this, [this](TExitKind how) {
        if (isForwardExit(how))
            ConsultaSaldos();
    });
    LayoutRelatorio()->addWidget(painel);
}

void TfrRelConsultaMovimentoMensal::montaBarraAno()
{
    pnAno = new QFrame(pnRelatorio_Padrao);
    pnAno->setObjectName(QStringLiteral("pnAno"));
    auto *h = new QHBoxLayout(pnAno);
    h->setContentsMargins(0, 0, 0, 0);
    auto botao = [&](const char *nome, const QString &hint, QStyle::StandardPixmap icone) {
        auto *b = new QToolButton(pnAno);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icone));
        b->setEnabled(false);
        // Keeps the year buttons out of the tab order and leaves the focus where it was when one
        // is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    h->addStretch(1);
    spPrimeiro = botao("spPrimeiro", QStringLiteral("Ano Inicial (Ctrl + Home)"), QStyle::SP_MediaSkipBackward);
    spAnterior = botao("spAnterior", QStringLiteral("Ano Anterior (Ctrl + Seta p/ Esquerda)"), QStyle::SP_MediaSeekBackward);
    edAno = new QLineEdit(pnAno);
    edAno->setObjectName(QStringLiteral("edAno"));
    edAno->setMaxLength(4);
    edAno->setFixedWidth(60);
    edAno->setAlignment(Qt::AlignCenter);
    // Typing a year makes sense only with several years to choose from; botoesAno enables the edit
    // once the result has at least two records.
    edAno->setEnabled(false);
    spProximo = botao("spProximo", QStringLiteral("Próximo Ano (Ctrl + Seta p/ Direita)"), QStyle::SP_MediaSeekForward);
    spUltimo = botao("spUltimo", QStringLiteral("Ano Final (Ctrl + End)"), QStyle::SP_MediaSkipForward);
    for (QWidget *w : {static_cast<QWidget *>(spPrimeiro), static_cast<QWidget *>(spAnterior),
                       static_cast<QWidget *>(edAno), static_cast<QWidget *>(spProximo), static_cast<QWidget *>(spUltimo)})
        h->addWidget(w);
    h->addStretch(1);
    connect(spPrimeiro, &QToolButton::clicked, this, [this] { MoveAno(First); });
    connect(spAnterior, &QToolButton::clicked, this, [this] { MoveAno(Prior); });
    connect(spProximo, &QToolButton::clicked, this, [this] { MoveAno(Next); });
    connect(spUltimo, &QToolButton::clicked, this, [this] { MoveAno(Last); });
    auto *saida = new ControlExit(edAno);
    // The typed year is looked up when the edit is left, and edAnoExit needs the kind of exit to
    // decide whether to insist on a valid year.
    connect(saida, &ControlExit::exited, this, [this](TExitKind how) { edAnoExit(how); });
    LayoutRelatorio()->addWidget(pnAno);
}

void TfrRelConsultaMovimentoMensal::montaGrade()
{
    pnGrade = new QFrame(pnRelatorio_Padrao);
    pnGrade->setObjectName(QStringLiteral("pnGrade"));
    auto *g = new QGridLayout(pnGrade);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    pnLabel = tituloMovMensal(pnGrade, "pnLabel", QString());
    pnDebitos = tituloMovMensal(pnGrade, "pnDebitos", QStringLiteral("Débitos"));
    pnCreditos = tituloMovMensal(pnGrade, "pnCreditos", QStringLiteral("Créditos"));
    pnMovimento = tituloMovMensal(pnGrade, "pnMovimento", QStringLiteral("Movimento"));
    pnSaldos = tituloMovMensal(pnGrade, "pnSaldos", QStringLiteral("Saldo"));
    g->addWidget(pnLabel, 0, 0);
    g->addWidget(pnDebitos, 0, 1);
    g->addWidget(pnCreditos, 0, 2);
    g->addWidget(pnMovimento, 0, 3);
    g->addWidget(pnSaldos, 0, 4);
    // Adds a label in column 0 and four named cells in columns 1 to 4. The caller gets no pointers
    // back, so the cells have to be fetched by name afterwards.
    auto linha = [&](int row, const QString &rotulo, const QString &deb, const QString &cre, const QString &mov,
                     const QString &sal) {
        auto *l = new QLabel(rotulo, pnGrade);
        l->setObjectName(QStringLiteral("lbLinha%1").arg(row));
        g->addWidget(l, row, 0);
        QLabel *c[4] = {celulaMovMensal(pnGrade, deb), celulaMovMensal(pnGrade, cre), celulaMovMensal(pnGrade, mov),
                        celulaMovMensal(pnGrade, sal)};
        for (int i = 0; i < 4; ++i)
            g->addWidget(c[i], row, i + 1);
    };
    linha(1, QStringLiteral("Saldo anterior:"), QStringLiteral("edDebAnt"), QStringLiteral("edCreAnt"),
          QStringLiteral("edMovAnt"), QStringLiteral("edSalAnt"));
    // Row 1 is the previous balance, so month m sits in row m + 1: January in row 2 and December
    // in row 13, with the year's total in row 14. For March the cells are named edDeb03, edCre03,
    // edMov03 and edVlr03.
    for (int m = 1; m <= 12; ++m)
        linha(m + 1, QString::fromUtf8(kMesesMovMensal[m - 1]), QStringLiteral("edDeb") + mesMovMensal(m),
              QStringLiteral("edCre") + mesMovMensal(m), QStringLiteral("edMov") + mesMovMensal(m),
              QStringLiteral("edVlr") + mesMovMensal(m));
    linha(14, QStringLiteral("Total do ano:"), QStringLiteral("edVlrTotDeb"), QStringLiteral("edVlrTotCre"),
          QStringLiteral("edVlrTotMov"), QStringLiteral("edVlrTotVlrAtu"));
    // Only the previous balance and total cells are kept in members. The month cells are looked up
    // by celula when they are filled.
    edDebAnt = pnGrade->findChild<QLabel *>(QStringLiteral("edDebAnt"));
    edCreAnt = pnGrade->findChild<QLabel *>(QStringLiteral("edCreAnt"));
    edMovAnt = pnGrade->findChild<QLabel *>(QStringLiteral("edMovAnt"));
    edSalAnt = pnGrade->findChild<QLabel *>(QStringLiteral("edSalAnt"));
    edVlrTotDeb = pnGrade->findChild<QLabel *>(QStringLiteral("edVlrTotDeb"));
    edVlrTotCre = pnGrade->findChild<QLabel *>(QStringLiteral("edVlrTotCre"));
    edVlrTotMov = pnGrade->findChild<QLabel *>(QStringLiteral("edVlrTotMov"));
    edVlrTotVlrAtu = pnGrade->findChild<QLabel *>(QStringLiteral("edVlrTotVlrAtu"));
    LayoutRelatorio()->addWidget(pnGrade);
    LayoutRelatorio()->addStretch(1);
}

// --- creation -----------------------------------------------------------------------------

void TfrRelConsultaMovimentoMensal::FormCreate()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormCreate();
    // Two separate managers are needed because MoveConta keeps its place in the chart of accounts
    // while each step replaces the query result.
    FContasPlanosDAO.reset(TContasPlanosMGR::CreateMgr(nullptr, false));
    FTodasContasPlanos.reset(TContasPlanosMGR::CreateMgr(nullptr, false));
    // Makes the first edCODEMPExit load the saved screen settings instead of restoring the toggle
    // state from memory.
    FPrimeiraVez = true;
    setReportDll(FDllReportZrv);
    // Offers the function to the report; UserFunction answers it, and the header built in
    // GetDefinicaoRelatorio calls it as [GetCentrosCustos].
    addFunction(QStringLiteral("function GetCentrosCustos: String;"), QStringLiteral("QZM"),
                QStringLiteral("Retorna quais os Centros de Custos estão marcados."));
    SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
    SelecionaFiliais->setSPFiliais(spFiliais);
    setButtonsState(false);
}

void TfrRelConsultaMovimentoMensal::FormShow()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormShow();
    // The print buttons wait for a result.
    if (!FContasPlanosDAO || !FContasPlanosDAO->DataSet().Active() || FContasPlanosDAO->DataSet().IsEmpty()) {
        setButtonsState(false);
        return;
    }
    // Opened with a result (the entry screen's F8): the person goes on from
    // the account, not from the company.
    edCODCTA->setFocus(Qt::OtherFocusReason);
    HabilitarImpressao();
}

void TfrRelConsultaMovimentoMensal::FormDestroy()
{
    // The managers are released before the base class tears down its part. The key filter tests
    // FContasPlanosDAO for null, but FormKeyDown, MoveAno and SetValues do not, so they must not
    // run after this point.
    FContasPlanosDAO.reset();
    FTodasContasPlanos.reset();
    TfrRelatorio_Empresa_Padrao_QZM::FormDestroy();
}

QString TfrRelConsultaMovimentoMensal::getTituloRelatorio() { return QStringLiteral("Consulta de movimento mensal"); }

// --- company and account ------------------------------------------------------------------

void TfrRelConsultaMovimentoMensal::edCODEMPEnter()
{
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPEnter();
    // The toggle is remembered here and put back by edCODEMPExit, so passing through the company
    // field does not lose the user's choice.
    FSaveMoeda = spMoeda->isChecked();
    for (QToolButton *b : {spOk, spCC, spMoeda, spPrimeiro_Digitacao, spAnterior_Digitacao, spProximo_Digitacao,
                           spUltimo_Digitacao})
        b->setEnabled(false);
}

void TfrRelConsultaMovimentoMensal::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPAfterSearch(sender, campos);
    // Loads the chart of accounts belonging to the company just found, so that MoveConta walks
    // that chart and not the one of the previous company.
    FTodasContasPlanos->getTodasContas(edCODEMP->GetCodigoPlanoContas());
}

void TfrRelConsultaMovimentoMensal::edCODEMPExit()
{
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPExit();
    spOk->setEnabled(true);
    // The print outputs are withdrawn on every exit from the company field, since a result already
    // on screen may belong to another company. HabilitarImpressao brings them back after the next
    // query.
    setButtonsState(false);
    // Cost centres are offered only if a company is set and has some. Otherwise the code is also
    // cleared, because RealizaConsulta reads the edit whether it is enabled or not and would
    // filter by a leftover value.
    const bool possuiCC = GetEmpresa() > 0 && SelecionaCentroCustos->getPossuiCC();
    spCC->setEnabled(possuiCC);
    lbCodTpcc->setEnabled(possuiCC);
    edCodTpcc->setEnabled(possuiCC);
    if (!possuiCC)
        edCodTpcc->clear();
    for (QToolButton *b : {spPrimeiro_Digitacao, spAnterior_Digitacao, spProximo_Digitacao, spUltimo_Digitacao, spMoeda})
        b->setEnabled(true);
    // The saved settings are loaded once, on the first exit, and set the toggle. Later exits must
    // not load them again, or they would overwrite what the user has since chosen.
    if (FPrimeiraVez) {
        FPrimeiraVez = false;
        ScreenUserConfig->AddComponent(spMoeda);
        ScreenUserConfig->LoadAll();
    } else {
        spMoeda->setChecked(FSaveMoeda);
    }
}

void TfrRelConsultaMovimentoMensal::edCODCTAAfterSearch()
{
    const int conta = edCODCTA->ValorInteger();
    if (conta <= 0)
        return;
    // The account's own record says whether it is kept by participant. A value that does not
    // convert to a number counts as 0 and so disables the field.
    const int participante = TContasPlanosMGR::GetCampoConta(this, edCODEMP->GetCodigoPlanoContas(), conta,
                                                             QStringLiteral("bdPARTICIPANTE"))
                                 .toInt();
    const bool habilita = participante > 0;
    lbCODTER->setEnabled(habilita);
    edCODTER->setEnabled(habilita);
    // Clearing matters as much as disabling, because RealizaConsulta would still pass a leftover
    // participant code for an account that has none. When a participant applies, the focus moves
    // to it at once; callers that want the focus elsewhere must set it after this method.
    if (!habilita)
        edCODTER->clear();
    else
        edCODTER->setFocus(Qt::OtherFocusReason);
}

// --- the query ----------------------------------------------------------------------------

int TfrRelConsultaMovimentoMensal::anoEdit(TEdit_Date_Padrao_QZM *ed) const { return ed->GetData_Ano(); }

QString TfrRelConsultaMovimentoMensal::textoPeriodo() const
{
    return QStringLiteral("Período de ") + QString::number(anoEdit(edAnoInicial)) + QStringLiteral(" até ") +
           QString::number(anoEdit(edAnoFinal));
}

void TfrRelConsultaMovimentoMensal::ConsultaSaldos()
{
    const int conta = edCODCTA->ValorInteger();
    // This one test guards every route here: the button, Page Down, leaving the check box, the
    // preview and SetListaObj. A disabled spOk means the company is still being entered. A missing
    // or unknown account returns silently and leaves the previous result on screen.
    if (!spOk->isEnabled() || conta <= 0 ||
        !TContasPlanosMGR::GetExisteConta(this, edCODEMP->GetCodigoPlanoContas(), conta))
        return;
    // Held as a named local so that it lasts through both the query and the filling of the grid;
    // SetValues writes its own status text through FProc meanwhile.
    const ProgressoConsulta proc(this, TfrStatusProcesso::kTexto, FProc,
                                 QStringLiteral("Consultando Movimento Mensal, Aguarde..."), textoPeriodo());
    RealizaConsulta(conta);
    SetValues();
    HabilitarImpressao();
}

void TfrRelConsultaMovimentoMensal::RealizaConsulta(int conta)
{
    const int participante = edCODTER->ValorInteger() > 0 ? edCODTER->ValorInteger() : 0;
    QString centros;
    // A single cost centre typed in the edit takes precedence over the ones ticked in the
    // selection list. With neither, the string stays empty and no centre is named in the query.
    if (edCodTpcc->ValorInteger() >= 1)
        centros = QString::number(edCodTpcc->ValorInteger());
    else if (SelecionaCentroCustos->GetCheckedCount() > 0)
        centros = SelecionaCentroCustos->GetCheckedItens();
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    // Ticked branches replace the company code rather than adding to it, so the typed company is
    // included only if it is among those ticked.
    const QString empresas = marcadas.isEmpty() ? QString::number(edCODEMP->ValorInteger()) : marcadas;
    // Two choices are turned into numbers here: a ticked ckIgnZero passes 0 and an unticked one 1,
    // while the corporate option passes 2 and the fiscal one 1. The call refills the dataset that
    // the grid, the year buttons and the report all read, so SetValues must follow.
    FContasPlanosDAO->getRetornaMovimentoMensal(this, empresas, conta, centros, anoEdit(edAnoInicial),
                                                anoEdit(edAnoFinal), ckIgnZero->isChecked() ? 0 : 1,
                                                rbSocietaria->isChecked() ? 2 : 1, participante);
}

QLabel *TfrRelConsultaMovimentoMensal::celula(const QString &coluna, int mes) const
{
    // SetValues passes the column in capitals, so for March debits this builds "edDEB03" while the
    // cell is called "edDeb03". The comparison below has to ignore case, or no debit, credit or
    // movement cell would be found.
    const QString nome = QStringLiteral("ed") + coluna + mesMovMensal(mes);
    for (QLabel *l : pnGrade->findChildren<QLabel *>())
        if (l->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

void TfrRelConsultaMovimentoMensal::preencheZeros()
{
    // The prefix test picks out the value cells: column titles start with "pn" and row labels with
    // "lb", so their texts survive.
    for (QLabel *l : pnGrade->findChildren<QLabel *>())
        if (l->objectName().startsWith(QLatin1String("ed")))
            l->setText(QStringLiteral("0,00"));
}

void TfrRelConsultaMovimentoMensal::SetValues()
{
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    if (FProc)
        FProc->setPrimaryStatusLabel(QStringLiteral("Atualizando Dados..."));
    // Without a current record the grid is zeroed and the year emptied, so that figures of an
    // earlier query do not stay on screen under the new account.
    if (!ds.Active() || ds.IsEmpty() || ds.GetRecNo() < 1) {
        preencheZeros();
        edAno->clear();
    } else {
        auto escreve = [&](QLabel *l, const char *campo) {
            if (!l)
                return;
            l->setText(ds.FN(campo).AsCurrency().toString());
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        };
        edAno->setText(QString::number(ds.FN("bdano").AsInteger()));
        escreve(edDebAnt, "bddebant");
        escreve(edCreAnt, "bdcreant");
        escreve(edSalAnt, "bdsalant");
        // Debits minus credits, as every other movement of the screen.
        edMovAnt->setText((ds.FN("bddebant").AsCurrency() - ds.FN("bdcreant").AsCurrency()).toString());
        // Each field name is a prefix plus the two-digit month, such as bddeb03 or bdsal03. The
        // balance column is called VLR in the cells but bdsal in the dataset, which is why the
        // names are listed in pairs.
        for (int m = 1; m <= 12; ++m) {
            const QString mm = mesMovMensal(m);
            const struct {
                const char *coluna, *campo;
            } pares[] = {{"DEB", "bddeb"}, {"CRE", "bdcre"}, {"MOV", "bdmov"}, {"VLR", "bdsal"}};
            for (const auto &p : pares) {
                QLabel *l = celula(QLatin1String(p.coluna), m);
                if (l)
                    l->setText(ds.FN(QString(QLatin1String(p.campo) + mm)).AsCurrency().toString());
            }
        }
        escreve(edVlrTotDeb, "bdsaltotdeb");
        escreve(edVlrTotCre, "bdsaltotcre");
        escreve(edVlrTotMov, "bdsaltotmov");
        escreve(edVlrTotVlrAtu, "bdsaltotatu");
    }
    edCODCTA->setFocus(Qt::OtherFocusReason);
    // Must come after the dataset has been positioned, as the buttons follow the current record.
    // Since each year move ends in SetValues, they are refreshed on every step.
    botoesAno();
}

void TfrRelConsultaMovimentoMensal::botoesAno()
{
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    const int linhas = ds.Active() ? ds.RecordCount() : 0;
    const bool varios = linhas >= 2;
    // With fewer than two records everything is disabled. With three records, record 1 enables
    // only next and last, record 2 enables all four buttons, and record 3 only first and previous.
    const int atual = varios ? ds.GetRecNo() : 0;
    edAno->setEnabled(varios);
    spPrimeiro->setEnabled(varios && atual > 1);
    spAnterior->setEnabled(varios && atual > 1);
    spProximo->setEnabled(varios && atual < linhas);
    spUltimo->setEnabled(varios && atual < linhas);
}

void TfrRelConsultaMovimentoMensal::HabilitarImpressao()
{
    // The outputs the user may use (the base keeps the permission); the DOCX,
    // XLSX and ODS items stay as the company exit left them.
    setButtonsState(true);
    for (QAction *a : {spExportaWordDOCX, spExportaExcelXlsX, spExportaODS})
        if (a)
            a->setEnabled(false);
}

// --- years --------------------------------------------------------------------------------

void TfrRelConsultaMovimentoMensal::MoveAno(TTipoMove tipo)
{
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    switch (tipo) {
    case First: ds.First(); break;
    case Prior: ds.Prior(); break;
    // Moving past the last record would leave the dataset at its end with no year to show, so the
    // move falls back to the last record.
    case Next: ds.Next(); if (ds.EOF()) ds.Last(); break;
    case Last: ds.Last(); break;
    }
    SetValues();
}

void TfrRelConsultaMovimentoMensal::edAnoExit(TExitKind how)
{
    ClientDataSet &ds = FContasPlanosDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    bool ok = false;
    const int ano = edAno->text().trimmed().toInt(&ok);
    // The typed year must lie within the period in the two year edits as they stand now. Text that
    // is not a number fails here too.
    if (ok && ano >= anoEdit(edAnoInicial) && ano <= anoEdit(edAnoFinal)) {
        const int antes = ds.GetRecNo();
        // The search moves the dataset itself, so on a match it already stands on the wanted year
        // and SetValues can show it directly.
        for (ds.First(); !ds.EOF(); ds.Next())
            if (ds.FN("bdano").AsInteger() == ano) {
                SetValues();
                return;
            }
        // The year is within the period but has no record. The search ran to the end of the
        // dataset, so the earlier position is restored to keep it in step with the grid and the
        // year buttons.
        ds.SetRecNo(antes);
        return;
    }
    // Someone going back or pressing Escape may leave with an invalid year. Only the other exits
    // bring the warning and return the focus to the edit.
    if (how == TExitKind::BackTab || how == TExitKind::Escape || how == TExitKind::Up)
        return;
    DlgWarOk(QStringLiteral("Ano não encontrado dentro do período definido!"));
    edAno->setFocus(Qt::OtherFocusReason);
}

void TfrRelConsultaMovimentoMensal::FormKeyDown(QKeyEvent *event)
{
    // While the company is being typed, neither Page Down nor the year keys act on the screen;
    // they go to the base class.
    if (!edCODEMP->hasFocus()) {
        if (event->key() == Qt::Key_PageDown && event->modifiers() == Qt::NoModifier) {
            ConsultaSaldos();
            event->accept();
            return;
        }
        ClientDataSet &ds = FContasPlanosDAO->DataSet();
        if ((event->modifiers() & Qt::ControlModifier) && ds.Active() && !ds.IsEmpty()) {
            QToolButton *b = nullptr;
            switch (event->key()) {
            case Qt::Key_Right: b = spProximo; break;
            case Qt::Key_Left: b = spAnterior; break;
            case Qt::Key_Home: b = spPrimeiro; break;
            case Qt::Key_End: b = spUltimo; break;
            default: break;
            }
            if (b) {
                // The keys go through the buttons, so they obey the same limits as the mouse. At
                // the last year Ctrl + Right does nothing, yet the key still counts as handled and
                // is not passed on.
                if (b->isEnabled())
                    b->click();
                event->accept();
                return;
            }
        }
    }
    TfrRelatorio_Empresa_Padrao_QZM::FormKeyDown(event);
}

// --- accounts -----------------------------------------------------------------------------

void TfrRelConsultaMovimentoMensal::MoveConta(TTipoMove tipo)
{
    TContasPlanosMGR &lista = *FTodasContasPlanos;
    ClientDataSet &ds = lista.DataSet();
    const int conta = edCODCTA->ValorInteger();
    // The chart is normally loaded by the company search. This covers a list that was never
    // opened, or one that is empty although a company is set.
    if (!ds.Active() || (ds.IsEmpty() && GetEmpresa() > 0))
        lista.getTodasContas(edCODEMP->GetCodigoPlanoContas());
    // The whole chart is fetched before it is searched and walked.
    const int total = ds.Active() ? ds.RecordCount() : 0;
    // The walk starts from the list's current record, so that record must be the account in the
    // edit. If the user typed another one, the list is repositioned by its BDCTALON key, taken
    // from the record the edit found. With no account typed, the walk starts wherever the list
    // stands.
    if (conta > 0 && (ds.IsEmpty() || ds.EOF() || lista.FN("BDCODTPLA").AsInteger() != conta)) {
        const QString classificacao = edCODCTA->Encontrado() ? edCODCTA->Campo(QStringLiteral("BDCTALON")).toString() : QString();
        if (classificacao.isEmpty() || !lista.SearchKey(QStringLiteral("BDCTALON"), {classificacao})) {
            DlgInfOk(QStringLiteral("Não foi possível navegar, verifique o código da empresa"));
            return;
        }
    }
    if (ds.IsEmpty()) {
        DlgInfOk(QStringLiteral("Não foi possível navegar, verifique o código da empresa"));
        return;
    }
    const ProgressoConsulta proc(this, TfrStatusProcesso::kTexto, FProc,
                                 QStringLiteral("Consultando Movimento Mensal, Aguarde..."), textoPeriodo());

    bool primeiroPasso = true;
    for (;;) {
        int pos = ds.GetRecNo();
        bool fora = false;
        const bool paraFrente = tipo == First || tipo == Next;
        // First and Last jump to an end only on the first pass; if that account is skipped, they
        // continue inwards one at a time. In a list of 5, Last tries 5, then 4, then 3; Next from
        // record 2 tries 3, then 4.
        if (primeiroPasso && tipo == First)
            pos = 1;
        else if (primeiroPasso && tipo == Last)
            pos = total;
        else if (paraFrente)
            ++pos;
        else
            --pos;
        primeiroPasso = false;
        // A step beyond either end ends the walk without moving the list or running a query, so
        // the result already loaded stays and is shown again below.
        if (pos < 1 || pos > total) {
            fora = true;
        } else {
            ds.SetRecNo(pos);
        }
        if (fora)
            break;
        RealizaConsulta(lista.FN("BDCODTPLA").AsInteger());
        ClientDataSet &r = FContasPlanosDAO->DataSet();
        bool comMovimento = false;
        // The account counts as having movement as soon as one of these fields is positive in one
        // of its years. The scan stops there, but leaves the dataset past the first year.
        for (r.First(); !r.EOF() && !comMovimento; r.Next())
            for (const char *campo : {"bddebant", "bdcreant", "bdsalant", "bdsaltotdeb", "bdsaltotcre", "bdsaltotatu"})
                if (r.FN(campo).AsCurrency().isPositive())
                    comMovimento = true;
        // Puts the result back on its first year, which is the one SetValues shows. Without this
        // the grid would open on whatever record the scan reached.
        r.First();
        // With the toggle off, one step is enough. With it on, accounts are passed over until one
        // has movement; an empty result ends the walk as well.
        if (!spMoeda->isChecked() || r.IsEmpty() || comMovimento)
            break;
        // At an end of the list the walk stops on the last account tried.
        if ((paraFrente && pos >= total) || (!paraFrente && pos <= 1))
            break;
    }
    SetValues();
    HabilitarImpressao();
    const int atual = lista.FN("BDCODTPLA").AsInteger();
    // The list now stands on the account that was queried last, which may be several steps from
    // the one typed. Its code is written back so that the edit, its description and the
    // participant field match the figures shown.
    pesquisaMovMensal(edCODCTA, QString::number(atual));
    edCODCTAAfterSearch();
    const int pos = ds.GetRecNo();
    // The account buttons follow the position in the chart, regardless of the movement filter: a
    // button may be enabled although every account further on would be skipped.
    spPrimeiro_Digitacao->setEnabled(pos > 1);
    spAnterior_Digitacao->setEnabled(pos > 1);
    spProximo_Digitacao->setEnabled(pos < total);
    spUltimo_Digitacao->setEnabled(pos < total);
    // Set again because edCODCTAAfterSearch may have moved the focus to the participant, which
    // would interrupt stepping through the accounts.
    edCODCTA->setFocus(Qt::OtherFocusReason);
}

// --- cost centres, configuration, print ---------------------------------------------------

void TfrRelConsultaMovimentoMensal::spCCClick()
{
    SelecionaCentroCustos->getLista(QString(), true);
    spCC->setCheckable(true);
    // The pressed look of the button tells the user that a cost centre filter is in force, so it
    // is set from the number ticked and not from the click.
    spCC->setChecked(SelecionaCentroCustos->GetCheckedCount() > 0);
}

void TfrRelConsultaMovimentoMensal::spPreviaImpressaoClick(QObject *sender)
{
    // Previewing without a prior query runs one first. If a dataset is already open it is printed
    // as it stands, even when the inputs have changed since.
    if (!FContasPlanosDAO->DataSet().Active())
        ConsultaSaldos();
    // The report reads the very dataset the grid shows, so this must be set before the base class
    // starts the preview.
    frxDBDados = &FContasPlanosDAO->DataSet();
    TfrRelatorio_Empresa_Padrao_QZM::spPreviaImpressaoClick(sender);
}

QVariant TfrRelConsultaMovimentoMensal::UserFunction(const QString &methodName, const QVariantList &params)
{
    // The name is compared in capitals, so the report may write the function in any case. Names
    // not known here go on to the base class.
    if (methodName.toUpper() != QLatin1String("GETCENTROSCUSTOS"))
        return TfrRelatorio_Empresa_Padrao_QZM::UserFunction(methodName, params);
    // Follows the precedence of RealizaConsulta, so the header names the filter really used: the
    // typed centre first, then the ticked ones. One ticked centre is printed by its code and none
    // gives an empty text; with several, a fixed phrase replaces the list.
    if (edCodTpcc->ValorInteger() > 0)
        return QString::number(edCodTpcc->ValorInteger());
    const int marcados = SelecionaCentroCustos->GetCheckedCount();
    if (marcados == 1)
        return SelecionaCentroCustos->GetCheckedItens();
    if (marcados == 0)
        return QString();
    return QStringLiteral("Conforme o filtro");
}

ReportDefinition TfrRelConsultaMovimentoMensal::GetDefinicaoRelatorio()
{
    ReportDefinition def;
    def.name = fNameFormRel();
    const qreal w = def.bodyWidthMm();
    cabecalhoConsultaConta(def, QStringLiteral("Conta: [edCODCTA] - [pnNOMCTAINI]   Centros de custos: [GetCentrosCustos]"));
    // Measures are in millimetres. The label column takes 36 and the four value columns share the
    // rest equally: a body 190 wide would give (190 - 36) / 4 = 38.5 each.
    const qreal lin = 5, col0 = 36, colW = (w - col0) / 4;
    // The band holds 16 lines of 5 mm, which are the year, the column titles and 14 rows of
    // figures, plus 4 mm of space: 84 mm for each year printed.
    def.detail.height = lin * 16 + 4;
    ReportObject &ano = def.detail.addText(QRectF(0, 0, w, lin), QStringLiteral("Ano: [bdano]"));
    ano.font = ReportDefinition::defaultFont(9, true);
    const QString titulos[] = {QStringLiteral("Débitos"), QStringLiteral("Créditos"), QStringLiteral("Movimento"),
                               QStringLiteral("Saldo")};
    for (int i = 0; i < 4; ++i)
        def.detail.addText(QRectF(col0 + i * colW, lin, colW, lin), titulos[i], Qt::AlignRight | Qt::AlignVCenter).font =
            ReportDefinition::defaultFont(8, true);
    auto linha = [&](int row, const QString &rotulo, const QString &deb, const QString &cre, const QString &mov,
                     const QString &sal) {
        // The two heading lines come first, so row 0 starts at 10 mm and row 13, the total, at 75
        // mm. A new row would need the band height raised as well.
        const qreal y = lin * (row + 2);
        def.detail.addText(QRectF(0, y, col0, lin), rotulo);
        const QString campos[] = {deb, cre, mov, sal};
        for (int i = 0; i < 4; ++i)
            def.detail.addText(QRectF(col0 + i * colW, y, colW, lin), QStringLiteral("[%1]").arg(campos[i]),
                               Qt::AlignRight | Qt::AlignVCenter)
                .format = ReportFormat::number(2);
    };
    linha(0, QStringLiteral("Saldo anterior:"), QStringLiteral("bddebant"), QStringLiteral("bdcreant"),
          QStringLiteral("bdsalant"), QStringLiteral("bdsalant"));
    // The month rows bind to the same field names SetValues reads, so a renamed field has to be
    // changed in both places.
    for (int m = 1; m <= 12; ++m)
        linha(m, QString::fromUtf8(kMesesMovMensal[m - 1]), QStringLiteral("bddeb") + mesMovMensal(m),
              QStringLiteral("bdcre") + mesMovMensal(m), QStringLiteral("bdmov") + mesMovMensal(m),
              QStringLiteral("bdsal") + mesMovMensal(m));
    linha(13, QStringLiteral("Total do ano:"), QStringLiteral("bdsaltotdeb"), QStringLiteral("bdsaltotcre"),
          QStringLiteral("bdsaltotmov"), QStringLiteral("bdsaltotatu"));
    return def;
}

// --- parameters ---------------------------------------------------------------------------

void TfrRelConsultaMovimentoMensal::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Empresa_Padrao_QZM::SetListaObj(lista);
    if (lista.IsEmpty())
        return;
    // The opener's list is read by position: company, date, account, participant, cost centre. The
    // company must go first, because the account and cost centre edits have it as their master.
    pesquisaMovMensal(edCODEMP, valorEditMovMensal(lista, 0));
    // Called by hand because the field is filled by code here; it enables the buttons and decides
    // whether cost centres apply before the cost centre is filled in.
    edCODEMPExit();
    edCODCTA->setFocus(Qt::OtherFocusReason);
    QDate data;
    // The date may come as a date edit or as a date value. Only its year is used, for both ends of
    // the period: 15 May 2020 gives 2020 to 2020. Without a valid date the years stay as they are.
    if (const auto *d = lista.As<TEdit_Date_Padrao_QZM>(1))
        data = d->GetData();
    else if (const auto *dt = lista.As<TDateTime_QZM>(1))
        data = dt->GetData();
    if (data.isValid()) {
        edAnoInicial->SetData(QDate(data.year(), 1, 1));
        edAnoFinal->SetData(QDate(data.year(), 1, 1));
    }
    pesquisaMovMensal(edCODCTA, valorEditMovMensal(lista, 2));
    // Run before the participant is filled in, because for an account without participants this
    // step clears the field.
    edCODCTAAfterSearch();
    const QString participante = valorEditMovMensal(lista, 3);
    if (!participante.isEmpty())
        pesquisaMovMensal(edCODTER, participante);
    const QString centro = valorEditMovMensal(lista, 4);
    if (!centro.isEmpty())
        pesquisaMovMensal(edCodTpcc, centro);
    else
        edCodTpcc->clear();
    // Replaces the unconditional enabling done by edCODEMPExit. If the account or the company is
    // missing, spOk is disabled and the ConsultaSaldos call below returns without a query.
    spOk->setEnabled(edCODCTA->ValorInteger() != 0 && edCODEMP->ValorInteger() != 0);
    ConsultaSaldos();
}

void uRelConsultaMovimentoMensal_Initialization()
{
    // The class is registered under its name as text, and the finalization must use exactly the
    // same text to remove it.
    RegisterClass<TfrRelConsultaMovimentoMensal>(QStringLiteral("TfrRelConsultaMovimentoMensal"));
}

void uRelConsultaMovimentoMensal_Finalization() { UnRegisterClass(QStringLiteral("TfrRelConsultaMovimentoMensal")); }

} // namespace zorv
