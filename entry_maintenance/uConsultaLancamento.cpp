// The entry query: construction, openers, loading, the grid's cells, the
// description panel and the keys. The maintenance actions are in
// uConsultaLancamento_Acoes.cpp.

#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/ConsultaLancamentoConsultas.h"
#include "entry_maintenance/uConsultaLancamento_Impl.h"

#include "entries/uLancamento.h"
#include "platform/accounting/TComplementoOnline.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TListaLanc.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/ApertarEnter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include "platform/ui/EditsPadrao.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace zorv {

namespace {

const char *const kClasse = "TfrConsultaLancamento";

// The labels get no layout. pnContaHistoriocoResize measures and places them by hand, so a label
// added here needs a place there as well.
QLabel *rotulo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The grid's pictures.
enum class FiguraConsultaLancamento { Checked, UnChecked, Warning, Plus, Minus, Checked_X_SB, Checked_SB };

// Each picture is drawn on a transparent 14 by 14 pixmap. The coordinates below are pixels of that
// square, and the box leaves a margin of 1.5 so that its line is not cut at the edge.
QIcon desenhaIcone(FiguraConsultaLancamento indice)
{
    using F = FiguraConsultaLancamento;
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caixa(1.5, 1.5, 11, 11);
    // The tick is two strokes that meet at (6, 10). The same shape serves the picture with a box
    // and the one without.
    auto marca = [&p](const QColor &cor) {
        p.setPen(QPen(cor, 2));
        p.drawLine(QPointF(3.5, 7.5), QPointF(6, 10));
        p.drawLine(QPointF(6, 10), QPointF(11, 3.5));
    };
    auto xis = [&p](const QColor &cor) {
        p.setPen(QPen(cor, 2));
        p.drawLine(QPointF(4, 4), QPointF(10, 10));
        p.drawLine(QPointF(10, 4), QPointF(4, 10));
    };
    switch (indice) {
    case F::Checked:
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(caixa);
        marca(QColor(0, 120, 0));
        break;
    case F::UnChecked:
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(caixa);
        break;
    case F::Warning: {
        p.setPen(QPen(QColor(160, 110, 0), 1));
        p.setBrush(QColor(255, 210, 60));
        const QPointF tri[3] = {QPointF(7, 1), QPointF(13, 13), QPointF(1, 13)};
        p.drawPolygon(tri, 3);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(7, 5), QPointF(7, 9));
        p.drawPoint(QPointF(7, 11));
        break;
    }
    // Plus and minus share the box and the horizontal bar; plus adds the vertical one.
    case F::Plus:
    case F::Minus:
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawRect(caixa);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(4, 7), QPointF(10, 7));
        if (indice == F::Plus)
            p.drawLine(QPointF(7, 4), QPointF(7, 10));
        break;
    // The two pictures from here on have no box, since they show a state and not something to
    // tick.
    case F::Checked_X_SB:
        xis(QColor(180, 0, 0));
        break;
    case F::Checked_SB:
        marca(QColor(0, 120, 0));
        break;
    }
    return QIcon(pm);
}

// The class name without its namespace.
QString nomeDaClasse(const QObject *obj)
{
    QString nome = QString::fromLatin1(obj->metaObject()->className());
    // "zorv::TfrLancamento" has its separator at 4, so the cut at 6 gives "TfrLancamento". A class
    // outside a namespace keeps its whole name.
    const int sep = nome.lastIndexOf(QStringLiteral("::"));
    return sep >= 0 ? nome.mid(sep + 2) : nome;
}

// A month edit's month (yyyymm), 0 when empty.
int mesDoControle(QObject *controle)
{
    // The date edit is tried first because it can give its month directly. Another line edit is
    // read as text below.
    if (auto *dt = qobject_cast<TEdit_Date_Padrao_QZM *>(controle))
        return dt->GetData_AnoMesBD();
    if (auto *ed = qobject_cast<QLineEdit *>(controle)) {
        // "03/2024" loses its slash and becomes "032024". The last four digits times 100 plus the
        // first two give 202403. A text of another length, such as a half-typed month, gives 0.
        const QString t = ed->text().remove(QLatin1Char('/')).trimmed();   // mm/yyyy
        if (t.size() == 6)
            return t.mid(2).toInt() * 100 + t.left(2).toInt();
    }
    return 0;
}

// 202402 gives 1 February 2024. Zero, or a month part outside 1 to 12 such as 202413, gives an
// invalid date, which callers test with isValid.
QDate primeiroDia(int anoMes)
{
    return anoMes > 0 && anoMes % 100 >= 1 && anoMes % 100 <= 12 ? QDate(anoMes / 100, anoMes % 100, 1) : QDate();
}

// One month on and one day back finds the length of the month by itself: 202402 goes to 1 March
// and back to 29 February 2024. An invalid month stays invalid.
QDate ultimoDia(int anoMes)
{
    const QDate d = primeiroDia(anoMes);
    return d.isValid() ? d.addMonths(1).addDays(-1) : QDate();
}

// A text slot of a parameter array (a boxed text, a boxed integer or a plain integer).
QString textoDaLista(const TListaObj &lista, int i)
{
    // The boxed text is tried first and then the integer forms. A slot of another kind gives an
    // empty text, which the callers read as "not given".
    if (auto *t = lista.As<TString_QZM>(i))
        return t->GetValor();
    if (lista.Kind(i) == TListaObj::SlotKind::Integer || lista.As<TInteger_QZM>(i))
        return QString::number(lista.Integer(i));
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TfrConsultaLancamento::TfrConsultaLancamento(QWidget *parent) : TfrConsulta_Padrao_QZM(parent), d(new Impl)
{
    // The opener is kept in d->dono because FormCreate chooses the company, the period and the
    // behaviour by its class. The grid is built last: its row signal leads to AtualizaDetalhes,
    // which uses the panels and buttons made by the calls before it.
    d->dono = parent;
    setObjectName(QStringLiteral("frConsultaLancamento"));
    setWindowTitle(QStringLiteral("Lançamentos"));

    montaBotoesFiltro();
    montaBotoesVisualizacao();
    montaBotoesAlteracao();
    montaBotoesTransacao();
    montaPainelContaHistorico();
    montaPainelComplemento();
    montaPainelCentroCusto();
    montaGrade();
}

// The filter and delete buttons the base toolbar already holds.
void TfrConsultaLancamento::montaBotoesFiltro()
{
    spFiltrar->setText(QStringLiteral("Filtrar"));
    tbBarraConsulta->SetHint(spFiltrar, QStringLiteral("Filtrar ( F12 )"));
    spRetirarFiltro->setText(QStringLiteral("Retirar"));
    tbBarraConsulta->SetHint(spRetirarFiltro, QStringLiteral("Retirar filtro ( F11 )"));
    spFiltroRapido->setText(QStringLiteral("Manter filtro"));
    tbBarraConsulta->SetHint(spFiltroRapido, QStringLiteral("Manter filtro"));
    // The button starts disabled and hidden. FormCreate shows it when the entry screen's search
    // opened this query, and typing in the list or a filter restored by aplicaManterFiltro enables
    // it.
    spFiltroRapido->setCheckable(true);
    spFiltroRapido->setEnabled(false);
    spFiltroRapido->hide();
    spExcluir->setText(QStringLiteral("Excluir"));
    tbBarraConsulta->SetHint(spExcluir, QStringLiteral("Excluir o lançamento selecionado (Delete - F3)"));
    spExcluirTodos->setText(QStringLiteral("Excluir todos"));
    tbBarraConsulta->SetHint(spExcluirTodos, QStringLiteral("Excluir todos os lançamentos listados"));
}

// Grouping, apportionment, totals, the current entry, reconciliation columns and highlighting.
void TfrConsultaLancamento::montaBotoesVisualizacao()
{
    ToolButton2 = tbBarraConsulta->AddSeparator(QStringLiteral("ToolButton2"));
    spAgruparLancamento = AddBotao(QStringLiteral("spAgruparLancamento"), QStringLiteral("Agrupar"), QStringLiteral("Agrupar lançamentos"),
                   style()->standardIcon(QStyle::SP_FileDialogListView));
    pmAgrupar = new QMenu(this);
    pmAgrupar->setObjectName(QStringLiteral("pmAgrupar"));
    // The tag stored in each item is the number that getAgrupamento collects for the statement. A
    // tag of 0 is skipped there, so such an item does not group even when it is ticked.
    auto itemAgrupar = [this](const char *nome, const QString &caption, int tag) {
        QAction *a = pmAgrupar->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        a->setCheckable(true);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this] { setAgruparClick(); });
        return a;
    };
    d->mmIntEscFis = itemAgrupar("mmIntEscFis", QStringLiteral("Integração escrita fiscal"), 100);
    d->mmIntRecHum = itemAgrupar("mmIntRecHum", QStringLiteral("Integração folha de pagamento"), 200);
    // This item carries tag 0 and starts disabled, as does the one after it; neither reaches the
    // grouping list.
    d->mmIntGesFin = itemAgrupar("mmIntGesFin", QStringLiteral("Integração gestão financeira"), 0);
    d->mmIntGesFin->setEnabled(false);
    d->mmIntAdmCond = itemAgrupar("mmIntAdmCond", QStringLiteral("Integração administração de condomínio"), 0);
    d->mmIntAdmCond->setEnabled(false);
    d->mmIntAdmCond->setVisible(false);
    spAgruparLancamento->setMenu(pmAgrupar);
    spAgruparLancamento->setPopupMode(QToolButton::InstantPopup);

    spRateio = AddBotao(QStringLiteral("spRateio"), QStringLiteral("Rateios"), QStringLiteral("Mostra tela para visualizar rateios do lançamento"),
                   style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    pmCentroCusto = new QMenu(this);
    pmCentroCusto->setObjectName(QStringLiteral("pmCentroCusto"));
    miVisualizar = pmCentroCusto->addAction(QStringLiteral("Visualizar centro de custo"));
    miVisualizar->setObjectName(QStringLiteral("miVisualizar"));
    miVisualizar->setCheckable(true);
    // The tick is set before the signal is connected further down. Connected earlier, it would
    // call mostraGradesCentroCusto while the cost-centre panel does not exist yet.
    miVisualizar->setChecked(true);
    spRateio->setMenu(pmCentroCusto);
    spRateio->setPopupMode(QToolButton::MenuButtonPopup);

    spTotLan = AddBotao(QStringLiteral("spTotLan"), QStringLiteral("Totais"), QStringLiteral("Total lançamentos ( F5 )..."),
                   style()->standardIcon(QStyle::SP_FileDialogInfoView));
    spLancAtual = AddBotao(QStringLiteral("spLancAtual"), QStringLiteral("Mostrar"), QStringLiteral("Mostrar lançamento ( F9 )..."),
                   style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spConciliacao = AddBotao(QStringLiteral("spConciliacao"), QStringLiteral("Concil."), QStringLiteral("Mostra Colunas de Conciliação"),
                   style()->standardIcon(QStyle::SP_DialogApplyButton));
    spConciliacao->setCheckable(true);

    btCor = AddBotao(QStringLiteral("btCor"), QStringLiteral("Destacar"), QStringLiteral("Destacar Lançamentos"),
                   style()->standardIcon(QStyle::SP_DesktopIcon));
    pmDestacaLanc = new QMenu(this);
    pmDestacaLanc->setObjectName(QStringLiteral("pmDestacaLanc"));
    // The colours are decided while painting, from the flags that copiaFlagsCores copies. A
    // repaint of the viewport is therefore enough, and the list is not read again. The toggled
    // signal also fires when a tick is set by code.
    auto itemCor = [this](const char *nome, const QString &caption) {
        QAction *a = pmDestacaLanc->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this] {
            copiaFlagsCores();
            grGrid->viewport()->update();
        });
        return a;
    };
    mmLancRateios = itemCor("mmLancRateios", QStringLiteral("Lançamentos com Rateio (azul)"));
    mmLancPlanilhas = itemCor("mmLancPlanilhas", QStringLiteral("Lançamentos de Planilhas (Marrom)"));
    mmLancZeramento = itemCor("mmLancZeramento", QStringLiteral("Lançamentos de Zeramento (verde)"));
    mmLancOnLine = itemCor("mmLancOnLine", QStringLiteral("Integração online (Vermelho)"));
    mmLancIntegracoes = itemCor("mmLancIntegracoes", QStringLiteral("Integrações diversas (Oliva)"));
    mmLancConciliados = itemCor("mmLancConciliados", QStringLiteral("Lançamentos conciliados (Roxo)"));
    btCor->setMenu(pmDestacaLanc);
    btCor->setPopupMode(QToolButton::InstantPopup);

    connect(spRateio, &QToolButton::clicked, this, [this] { spRateioClick(); });
    connect(miVisualizar, &QAction::toggled, this, [this] { mostraGradesCentroCusto(); });
    connect(spTotLan, &QToolButton::clicked, this, [this] { spTotLanClick(); });
    connect(spLancAtual, &QToolButton::clicked, this, [this] { spLancAtualClick(); });
    connect(spConciliacao, &QToolButton::clicked, this, [this] { spConciliacaoClick(); });
}

// Bulk change, manual transaction, copy/cut and the rural producer swap.
void TfrConsultaLancamento::montaBotoesAlteracao()
{
    ToolButton3 = tbBarraConsulta->AddSeparator(QStringLiteral("ToolButton3"));
    spTrocaGlobalFiltro = AddBotao(QStringLiteral("spTrocaGlobalFiltro"), QStringLiteral("Alterar"), QStringLiteral("Alteração por filtro"),
                   style()->standardIcon(QStyle::SP_BrowserReload));
    spGerarTransacao = AddBotao(QStringLiteral("spGerarTransacao"), QStringLiteral("Transação"), QStringLiteral("Gerar transação manual"),
                   style()->standardIcon(QStyle::SP_CommandLink));
    spCopiar = AddBotao(QStringLiteral("spCopiar"), QStringLiteral("Copiar"), QStringLiteral("Copiar/Recortar lançamentos"),
                   style()->standardIcon(QStyle::SP_FileLinkIcon));
    pmCopiar = new QMenu(this);
    pmCopiar->setObjectName(QStringLiteral("pmCopiar"));
    miCopiar = pmCopiar->addAction(QStringLiteral("Copiar"));
    miCopiar->setObjectName(QStringLiteral("miCopiar"));
    miRecortar = pmCopiar->addAction(QStringLiteral("Recortar"));
    miRecortar->setObjectName(QStringLiteral("miRecortar"));
    spCopiar->setMenu(pmCopiar);
    spCopiar->setPopupMode(QToolButton::InstantPopup);
    spTrocaProdutorRural = AddBotao(QStringLiteral("spTrocaProdutorRural"), QStringLiteral("Produtor"), QStringLiteral("Troca global do produtor rural"),
                   style()->standardIcon(QStyle::SP_DirHomeIcon));
    // The older substitution of a few fields (date, accounts, history, batch).
    spSubistituirLancamentos = AddBotao(QStringLiteral("spSubistituirLancamentos"), QStringLiteral("Substituir"),
                                        QStringLiteral("Substituir dados"), style()->standardIcon(QStyle::SP_ArrowRight));
    connect(spSubistituirLancamentos, &QToolButton::clicked, this, [this] { spSubistituirLancamentosClick(); });
    connect(spTrocaGlobalFiltro, &QToolButton::clicked, this, [this] { spTrocaGlobalFiltroClick(); });
    connect(spGerarTransacao, &QToolButton::clicked, this, [this] { spGerarTransacaoClick(); });
    // Both menu items open the same window: 0 asks for a copy and 1 for a cut.
    connect(miCopiar, &QAction::triggered, this, [this] { pAbrirCopia(0); });
    connect(miRecortar, &QAction::triggered, this, [this] { pAbrirCopia(1); });
    connect(spTrocaProdutorRural, &QToolButton::clicked, this, [this] { spTrocaProdutorRuralClick(); });
}

// Branches, the transaction status filter, the long complement and the withholding data.
void TfrConsultaLancamento::montaBotoesTransacao()
{
    ToolButton4 = tbBarraConsulta->AddSeparator(QStringLiteral("ToolButton4"));
    sepFiliais = tbBarraConsulta->AddSeparator(QStringLiteral("sepFiliais"));
    spFiliais = AddBotao(QStringLiteral("spFiliais"), QStringLiteral("Filiais"), QStringLiteral("Detalhar por filiais"),
                   style()->standardIcon(QStyle::SP_DirIcon));
    // The event filter watches for the mouse entering the button and has the selector refresh it
    // at that moment.
    spFiliais->installEventFilter(this);
    spTransacaoAberta = AddBotao(QStringLiteral("spTransacaoAberta"), QStringLiteral("Status"), QStringLiteral("Filtrar transações"),
                   style()->standardIcon(QStyle::SP_ArrowDown));
    pmFiltroTransacao = new QMenu(this);
    pmFiltroTransacao->setObjectName(QStringLiteral("pmFiltroTransacao"));
    // An action group is exclusive by default, so ticking one status clears the other.
    // carregaLancamentos takes the tag of the ticked item as the status: 1 open, 2 closed, 0 both.
    auto *grupoTransacao = new QActionGroup(this);
    auto itemTransacao = [&](const char *nome, const QString &caption, int tag) {
        QAction *a = pmFiltroTransacao->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        a->setCheckable(true);
        a->setData(tag);
        grupoTransacao->addAction(a);
        // The triggered signal comes from the user's choice and not from setChecked, so the
        // default tick set below and in FormCreate loads nothing. With toggled, one choice would
        // load twice, since two items of the group change.
        connect(a, &QAction::triggered, this, [this] {
            FOrderByNormal = true;
            recarrega();
        });
        return a;
    };
    miTransacaoAberta = itemTransacao("miTransacaoAberta", QStringLiteral("Aberta"), 1);
    miTransacaoFechada = itemTransacao("miTransacaoFechada", QStringLiteral("Fechada"), 2);
    miTransacaoTodas = itemTransacao("miTransacaoTodas", QStringLiteral("Todas"), 0);
    miTransacaoTodas->setChecked(true);
    spTransacaoAberta->setMenu(pmFiltroTransacao);
    spTransacaoAberta->setPopupMode(QToolButton::InstantPopup);
    ToolButton5 = tbBarraConsulta->AddSeparator(QStringLiteral("ToolButton5"));
    spDestacar = AddBotao(QStringLiteral("spDestacar"), QStringLiteral("Compl."), QStringLiteral("Complemento extenso"),
                   style()->standardIcon(QStyle::SP_FileIcon));
    spDestacar->setCheckable(true);
    spY570 = AddBotao(QStringLiteral("spY570"), QStringLiteral("Y570"), QStringLiteral("Dados de retenção (Y570)"),
                   style()->standardIcon(QStyle::SP_DriveHDIcon));
    // pAbilitaY570 enables the button for the current row when withholding data exists for it.
    spY570->setEnabled(false);
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    connect(spDestacar, &QToolButton::toggled, this, [this] { spDestacarClick(); });
    connect(spY570, &QToolButton::clicked, this, [this] { spY570Click(); });
}

// The description of the current entry.
void TfrConsultaLancamento::montaPainelContaHistorico()
{
    pnContaHistorico = new QFrame(pnCliente);
    pnContaHistorico->setObjectName(QStringLiteral("pnContaHistorico"));
    pnContaHistorico->setFrameShape(QFrame::StyledPanel);
    // The height is a starting value. pnContaHistoriocoResize raises it to fit the lines it has
    // placed.
    pnContaHistorico->setMinimumHeight(64);
    // The labels have no layout, so the screen watches the panel's resize events and places them
    // again.
    pnContaHistorico->installEventFilter(this);
    lbDebito = rotulo(pnContaHistorico, "lbDebito");
    lbCredito = rotulo(pnContaHistorico, "lbCredito");
    lbHistorico = rotulo(pnContaHistorico, "lbHistorico");
    lbObservacaoDebito = rotulo(pnContaHistorico, "lbObservacaoDebito");
    lbObservacaoCredito = rotulo(pnContaHistorico, "lbObservacaoCredito");
    lbDescricaoLancamento = rotulo(pnContaHistorico, "lbDescricaoLancamento");
    {
        QFont f = lbDescricaoLancamento->font();
        f.setBold(true);
        lbDescricaoLancamento->setFont(f);
        // Bold red sets this line apart: it warns that the entry has its counterpart in another
        // company and cannot be changed from here.
        QPalette pal = lbDescricaoLancamento->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        lbDescricaoLancamento->setPalette(pal);
    }
    lbEmpreendimentoDeb = rotulo(pnContaHistorico, "lbEmpreendimentoDeb");
    lbUnidadeDeb = rotulo(pnContaHistorico, "lbUnidadeDeb");
    lbEmpreendimentoCre = rotulo(pnContaHistorico, "lbEmpreendimentoCre");
    lbUnidadeCre = rotulo(pnContaHistorico, "lbUnidadeCre");
    layoutCliente->addWidget(pnContaHistorico);
}

// The long complement of the current entry.
void TfrConsultaLancamento::montaPainelComplemento()
{
    pnComplementoCompleto = new QFrame(pnCliente);
    pnComplementoCompleto->setObjectName(QStringLiteral("pnComplementoCompleto"));
    auto *lc = new QVBoxLayout(pnComplementoCompleto);
    lc->setContentsMargins(0, 0, 0, 0);
    mmComplementoCompleto = new QPlainTextEdit(pnComplementoCompleto);
    mmComplementoCompleto->setObjectName(QStringLiteral("mmComplementoCompleto"));
    mmComplementoCompleto->setReadOnly(true);
    mmComplementoCompleto->setMaximumHeight(70);
    lc->addWidget(mmComplementoCompleto);
    // The panel starts hidden and follows the tick of spDestacar. While it is hidden the
    // complement is shown beside the history description instead.
    pnComplementoCompleto->hide();
    layoutCliente->addWidget(pnComplementoCompleto);
}

// The cost-centre apportionment of the debit and the credit.
void TfrConsultaLancamento::montaPainelCentroCusto()
{
    pnCentroCusto = new QWidget(pnCliente);
    pnCentroCusto->setObjectName(QStringLiteral("pnCentroCusto"));
    auto *lcc = new QHBoxLayout(pnCentroCusto);
    lcc->setContentsMargins(0, 0, 0, 0);
    // The debit and the credit grid are built by the same function, so their columns stay equal.
    // The field names must match those of the statement opened by abreRateiosLancamento.
    auto gradeCC = [this, lcc](const char *nome) {
        auto *g = new TDBGrid_Padrao_QZM(pnCentroCusto);
        g->setObjectName(QString::fromLatin1(nome));
        g->setMaximumHeight(110);
        // Focus by click alone keeps the Tab key from stopping in these grids.
        g->setFocusPolicy(Qt::ClickFocus);
        g->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Centro de custo"));
        g->AddColuna(QStringLiteral("BDNOMTPCC"), QStringLiteral("Nome do centro"), 220);
        g->AddColuna(QStringLiteral("BDVALORCC"), QStringLiteral("Valor")).Formato = QStringLiteral("#,##0.00");
        g->AddColuna(QStringLiteral("BDPERC"), QStringLiteral("Percentual"));
        lcc->addWidget(g);
        return g;
    };
    grCentroCustoDebito = gradeCC("grCentroCustoDebito");
    grCentroCustoCredito = gradeCC("grCentroCustoCredito");
    pnCentroCusto->hide();
    layoutCliente->addWidget(pnCentroCusto);
}

// The grid of entries.
void TfrConsultaLancamento::montaGrade()
{
    struct Col {
        const char *campo;
        const char *caption;
        bool visivel;
    };
    // The order of this table is the first order of the columns on screen. Columns marked false
    // are shown later by code: the two reconciliation columns by carregaLancamentos and the group
    // column by setColunaGrupo.
    static const Col colunas[] = {
        {"bdCHAVE", "Chave", true},
        {"bdCODEMP", "Cód. empresa", true},
        {"bdLOTE", "Lote", true},
        {"bdDATA", "Data", true},
        {"bdDEBITO", "Débito", true},
        {"bdCREDITO", "Crédito", true},
        {"bdVALOR", "Valor", true},
        {"bdCODTPHI", "Histórico", true},
        {"bdCOMPL", "Complemento", true},
        {"BDDCTO", "Nº Doc.", true},
        {"bdCONCD", "Conciliação débito", false},
        {"bdCONCC", "Conciliação crédito", false},
        {"bdtiplan", "Tipo de lançamento", true},
        {"BDDESCLANORIG", "Lançamento original", true},
        {"bdtransferido", "Transferido de/para", true},
        {"bdcodterceirod", "Participante a débito", true},
        {"bdcodterceiroc", "Participante a crédito", true},
        {"bdgrupo", " ", false},
        {"BDTIPOFCONT", "Tipo FCont", true},
        {"BDTIPOLANCFILIAL", "Lançar a", true},
        {"BDFILIAL", "Empresa contrapartida", true},
        {"BDCONTABILIZACAO", "Contabilização", true},
        {"UsuLan", "Usuário", true},
        {"UsuAlt", "Alteração", true},
        {"BDTRANSACAO", "Transação", true},
        {"BDTRANFECHADA", "Status transação", true},
        {"BDLANCAEXTEMPORANEO", "Lançamento extemporâneo", true},
        {"BDDATAEXTEMPORANEO", "Data extemporâneo", true},
        {"BDDATALAN", "Data lançamento", true},
        {"BDDATALANALT", "Data última alteração", true},
    };
    for (const Col &c : colunas) {
        // Captions hold accents and are read as UTF-8; the field names are plain ASCII.
        TColunaGrid &col = grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.caption));
        col.Visible = c.visivel;
        // These tests compare the exact spelling used in the table above. Writing "BDVALOR" there
        // would silently lose the number format.
        if (QLatin1String(c.campo) == QLatin1String("bdVALOR"))
            col.Formato = QStringLiteral("#,##0.00");
        if (QLatin1String(c.campo) == QLatin1String("bdCOMPL"))
            col.Width = 320;
        if (QLatin1String(c.campo) == QLatin1String("bdgrupo"))
            col.Width = 22;
    }
    {
        using F = FiguraConsultaLancamento;
        QList<QIcon> icones;
        // The function returns the position at which the picture was added. The cells use the
        // stored positions, so pictures may be reordered or inserted here without touching the
        // painting code.
        auto adiciona = [&icones](F f) {
            icones << desenhaIcone(f);
            return int(icones.size()) - 1;
        };
        FBMPIndex.Checked = adiciona(F::Checked);
        FBMPIndex.UnChecked = adiciona(F::UnChecked);
        FBMPIndex.Warning = adiciona(F::Warning);
        FBMPIndex.Plus = adiciona(F::Plus);
        FBMPIndex.Minus = adiciona(F::Minus);
        FBMPIndex.Checked_X_SB = adiciona(F::Checked_X_SB);
        FBMPIndex.Checked_SB = adiciona(F::Checked_SB);
        // The pictures go to the grid once the list is complete, since the stored positions refer
        // to the whole list.
        grGrid->SetImagens(icones);
    }
    grGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grGrid->SetMultiSelecao(true);
    grGrid->installEventFilter(this);
    // A grouped list keeps its group column first, wherever the user drags it.
    connect(grGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        // Moving the column back raises the same signal again. setColunaGrupo does nothing when
        // the group column already stands first, and this ends the recursion.
        if (!FAgrupar.isEmpty())
            setColunaGrupo();
    });
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) { grGrid_Padrao_QZMCellClick(coluna); });
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers mods) { grGridKeyUp(key, mods); });
    // A change of row refreshes the panels below the grid, whether the keyboard, the mouse or code
    // moved it.
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this] { AtualizaDetalhes(); });
    connect(grGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { grGridTitleClick(s); });
}

TfrConsultaLancamento::~TfrConsultaLancamento()
{
    // A borrowed selector goes back to its owner also when the screen is
    // freed without being closed (its owner closing first, the host quitting).
    devolveSeletor();
    // The private part goes last, because devolveSeletor still reads the saved button and edit
    // from it.
    delete d;
}

QString TfrConsultaLancamento::GetCaptionTela() { return QStringLiteral("Consulta lançamentos da empresa"); }
TTypeConsultas TfrConsultaLancamento::GetTipoConsulta() { return tcLancamentos; }
TTypeCodeMasterRateio TfrConsultaLancamento::GetTipoMasterRateio() { return tcEmpresa; }

QString TfrConsultaLancamento::GetChaveListaExclusao()
{
    // The key joins company and entry, since entry numbers are told apart by company: company 5
    // and entry 1203 give "5;1203". Without a row it is empty, and the caller does nothing.
    if (!temLinha())
        return QString();
    return FLancamentoDAO->FN("BDCODEMP").AsString() + QLatin1Char(';') + FLancamentoDAO->FN("BDCHAVE").AsString();
}

void TfrConsultaLancamento::ToggleListaExclusao()
{
    // The list works as a set of ticks. removeOne fails when the row is not in it, and the row is
    // then added, so a second call undoes the first. Group rows stand for several entries and
    // cannot be ticked.
    const QString item = GetChaveListaExclusao();
    if (item.isEmpty() || linhaDeGrupo())
        return;
    if (!FListaLixeira.removeOne(item))
        FListaLixeira << item;
    grGrid->viewport()->update();
    ListaLixeiraAlterada();
}

QObject *TfrConsultaLancamento::GetLancamentoDAOObj() const { return FLancamentoDAO; }

int TfrConsultaLancamento::getCodPlano()
{
    // With no plan known for the screen, the current row's plan is used. It is not stored in
    // FCodPlano, so a list of several companies gives each row its own plan.
    if (FCodPlano == 0 && temLinha() && FLancamentoDAO->DataSet().FieldIndex(u"BDCODPLAPADRAO") >= 0)
        return int(FLancamentoDAO->FN("BDCODPLAPADRAO").AsInteger());
    return FCodPlano;
}

int TfrConsultaLancamento::getCodHistorico()
{
    // Works as getCodPlano does: the plan of the screen comes first, then that of the current row,
    // and 0 when neither is known.
    if (FCodHistorico == 0 && temLinha() && FLancamentoDAO->DataSet().FieldIndex(u"BDCODHIST") >= 0)
        return int(FLancamentoDAO->FN("BDCODHIST").AsInteger());
    return FCodHistorico;
}

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

bool TfrConsultaLancamento::temLinha() const
{
    // This is the guard to pass before a field of the current row is read: the manager exists and
    // is open, has columns, is not past the end and stands on a numbered row. An opened but empty
    // list fails it.
    return FLancamentoDAO && FLancamentoDAO->Active() && FLancamentoDAO->DataSet().FieldCount() > 0 &&
           !FLancamentoDAO->DataSet().EOF() && FLancamentoDAO->GetRecNo() > 0;
}

bool TfrConsultaLancamento::temCampo(const char *campo) const
{
    // Statements of this screen differ in their columns, for instance when grouped or in the
    // trash. Code that reads a column found in some of them asks here first.
    return FLancamentoDAO && FLancamentoDAO->Active() &&
           FLancamentoDAO->DataSet().FieldIndex(QString::fromLatin1(campo)) >= 0;
}

QVariant TfrConsultaLancamento::valorLinha(const char *campo) const
{
    // A missing row or column gives an invalid QVariant, which converts to 0 or an empty text.
    // Callers can therefore chain toInt or toString without a test of their own.
    if (!temLinha() || !temCampo(campo))
        return QVariant();
    return FLancamentoDAO->FN(campo).AsVariant();
}

bool TfrConsultaLancamento::linhaDeGrupo() const
{
    // A row is a group heading when BDAGRUPADOR is 1. A null, another value or a statement without
    // that column means a plain entry.
    return temLinha() && temCampo("BDAGRUPADOR") && !FLancamentoDAO->FN("BDAGRUPADOR").IsNull() &&
           FLancamentoDAO->FN("BDAGRUPADOR").AsInteger() == 1;
}

TfrLancamento *TfrConsultaLancamento::telaLancamento() const { return d->lancamento.data(); }

// True while the entry screen whose edit opened this search still exists; if that screen is
// destroyed the answer becomes false.
bool TfrConsultaLancamento::abertoPelaBusca() const { return d->busca && d->lancamento; }

QDate TfrConsultaLancamento::hoje()
{
    // The function given to SetDataAtual comes first and the system clock second. It is shared by
    // all instances, so setting it changes the date for each open query.
    return Impl::dataAtual ? Impl::dataAtual() : QDate::currentDate();
}

void TfrConsultaLancamento::SetDataAtual(std::function<QDate()> fn) { Impl::dataAtual = std::move(fn); }

QString TfrConsultaLancamento::NomeEmpresa(int codigo)
{
    Connection *c = Connection::defaultConnection();
    // Without a default connection or with a code of 0 or less the name is empty, and no statement
    // is run.
    if (!c || codigo <= 0)
        return QString();
    return nomeEmpresaLancamento(*c, codigo);
}

TEdit_Codigo_Search_QZM *TfrConsultaLancamento::EditEmpresaAcao()
{
    // The edit chosen when the screen was created comes first, then the entry screen's own. Null
    // means that the screen was opened without a company, and callers must test for it.
    if (FEditEmp)
        return FEditEmp.data();
    if (TfrLancamento *l = telaLancamento())
        return l->edCODEMP;
    return nullptr;
}

TTransacaoContabil *TfrConsultaLancamento::GetTransacao()
{
    // The object is made at the first request and owned by this screen, so later calls share it.
    if (!FTransacao)
        FTransacao = new TTransacaoContabil(this);
    return FTransacao;
}

// ---------------------------------------------------------------------------
// Managers
// ---------------------------------------------------------------------------

TDAOFactory *TfrConsultaLancamento::SetDAOFactory()
{
    FLancamentoDAO = TLancamentoMGR::CreateMgr(this, false, true, tscTxt, true, false);
    FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
    FLancamentoAlterando = TLancamentoMGR::CreateMgr(this, false, true, tscTxt, true, false);
    FLancamentoAlterando->setObjectName(QStringLiteral("FLancamentoAlterando"));
    // The list opens empty with the table's columns; the load of the show
    // (or of an opener's parameters) fills it.
    CheckAbreDataSetInicial(FLancamentoDAO);
    CheckAbreDataSetInicial(FLancamentoAlterando);
    fieldsContainerLancamentos = new TFieldsContainer(this);
    fieldsContainerLancamentos->setObjectName(QStringLiteral("fieldsContainerLancamentos"));
    // The rights are those of the entry screen and not of this query. getPermissaoExcluir reads
    // the name back from this container.
    fieldsContainerLancamentos->SetPrivilegioForm(QStringLiteral("TfrLancamento"));
    FZORV_EMPRESAS_TRANSLAN = TZORV_EMPRESA_TTRANSLANMGR::CreateMgr(this);
    FZORV_EMPRESAS_TLANCARADAO = TZORV_EMPRESAS_TLANCARAMGR::CreateMgr(this);
    // The filter kind must be set before the first load, because the manager's statement depends
    // on the filter record. Code that clears the filter for a new opening sets it again.
    FLancamentoDAO->FFiltroLancamento.FTipoConsulta = GetTipoConsulta();
    return FLancamentoDAO;
}

void TfrConsultaLancamento::CheckAbreDataSetInicial(TLancamentoMGR *mgr)
{
    // An empty select gives the data set its columns without rows. A manager that is already open
    // is left as it is.
    if (!mgr->Active())
        mgr->SelectVazio();
}

bool TfrConsultaLancamento::getPermissaoExcluir()
{
    // Both must agree: the base's own check and the user's rights for the entry screen.
    if (!TfrConsulta_Padrao_QZM::getPermissaoExcluir())
        return false;
    const QString privilegio = TControleUsuario::NomeTela(fieldsContainerLancamentos->GetPrivilegioForm());
    // Comparing with the whole mask requires each bit of pmExcluir to be set; a test for non-zero
    // would accept a part of it.
    return (TControleUsuario().PermissoesSessao(privilegio) & pmExcluir) == pmExcluir;
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::FormCreate()
{
    // 1. Flags.
    FConsultaParaCadastro = false;
    wDiferenca = false;
    FPintaLCC = FPintaLanPla = FPintaLanZera = FPintaOnLine = FPintaIntegra = FPintaLanConciliado = false;
    FAbertoPeloMenuConsultas = false;
    FPodeDesconciliar = false;
    FFiltroRef = 0;
    FAgrupar.clear();
    miTransacaoTodas->setChecked(true);
    FOrderByNormal = true;
    // The base's FormCreate brings the managers into being through SetDAOFactory. The code below
    // uses FLancamentoDAO and its filter, so it cannot move above this call.
    TfrConsulta_Padrao_QZM::FormCreate();
    FExecutarPosicionamentoRegistroConsulta = false;
    FAbreConsultaOrdenadaTitle = false;
    FDelayedIncrementalSearch = true;
    SetDelayedIncrementalSearch(true);

    // 2. The owner.
    QObject *dono = d->dono.data();
    // The name is put in capitals once, and the comparisons with it are written in capitals. It
    // stays empty when there is no owner.
    d->donoClasse = dono ? nomeDaClasse(dono).toUpper() : QString();
    // Three kinds of owner lead to an entry screen: the screen itself, a differences query inside
    // it, and one of its edits. d->lancamento is set in all three, while the flags tell them apart
    // for the rest of the code.
    if (auto *l = qobject_cast<TfrLancamento *>(dono)) {
        d->lancamento = l;
        d->donoLancamento = true;
    } else if (d->donoClasse == QLatin1String("TFRCONSULTADIFERENCAS") && dono->parent() &&
               qobject_cast<TfrLancamento *>(dono->parent())) {
        // The differences query of an entry screen: the key chosen here goes
        // back to that entry screen.
        d->lancamento = qobject_cast<TfrLancamento *>(dono->parent());
        d->diferencasDoLancamento = true;
    } else if (qobject_cast<QLineEdit *>(dono)) {
        // The search of the entry screen is owned by one of its edits: a
        // TEdit or a TMaskEdit where the host's screens are built of those,
        // one of our QLineEdit-based edits here.
        for (QObject *o = dono->parent(); o; o = o->parent())
            if (auto *l = qobject_cast<TfrLancamento *>(o)) {
                d->lancamento = l;
                // This flag makes the choice of a row type its key into the entry screen, and it
                // allows the filter to be kept for the next search.
                d->busca = true;
                break;
            }
    }
    if (TfrLancamento *l = telaLancamento(); l && d->diferencasDoLancamento) {
        leEmpresaDaTelaLancamento();
        // The period is the differences query's months.
        FDtIni = primeiroDia(mesDoControle(membroDoDono("edDataInicial")));
        FDtFim = ultimoDia(mesDoControle(membroDoDono("edDataFinal")));
        // If either month is missing or unreadable, both ends are replaced by the current
        // reference month, so the period is never half set.
        if (!FDtIni.isValid() || !FDtFim.isValid()) {
            const int ref = GetRefMicro(hoje());
            FDtIni = primeiroDia(ref);
            FDtFim = ultimoDia(ref);
        }
        FEditEmp = l->edCODEMP;
    } else if (TfrLancamento *l = telaLancamento()) {
        leEmpresaDaTelaLancamento();
        const int mes = l->dtMes->text().trimmed().toInt();
        const int ano = l->dtAno->text().trimmed().toInt();
        // Year 2024 with month 2 gives 1 to 29 February. Year 2024 with no valid month gives 1
        // January to 31 December.
        if (ano > 0 && mes >= 1 && mes <= 12) {
            FDtIni = QDate(ano, mes, 1);
            FDtFim = FDtIni.addMonths(1).addDays(-1);
        } else if (ano > 0) {
            FDtIni = QDate(ano, 1, 1);
            FDtFim = QDate(ano, 12, 31);
        } else {
            // Without a year, the host's reference month is used. A search from an edit, or a host
            // without a reference, takes the month of today's date instead.
            const int ref = d->busca || hostGlobals().WP_REFERENCIA <= 0 ? GetRefMicro(hoje()) : hostGlobals().WP_REFERENCIA;
            FDtIni = QDate(ref / 100, ref % 100, 1);
            FDtFim = FDtIni.addMonths(1).addDays(-1);
        }
        if (d->busca) {
            if (l->spFiltroRapido->isEnabled() && l->spFiltroRapido->isChecked())
                FExecutarPosicionamentoRegistroConsulta = true;
            // The search lists the entry screen's month (or year).
            if (mes > 0 || ano > 0) {
                TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
                // A complete month goes to the filter as a reference, for example 2024 * 100 + 2 =
                // 202402. Otherwise the period worked out above is given as two dates.
                if (ano > 0 && mes >= 1 && mes <= 12)
                    f.FReferencia = ano * 100 + mes;
                else {
                    f.FDataLanInicial = FDtIni;
                    f.FDataLanFinal = FDtFim;
                }
                SetRegistrosFiltrados(true, QStringLiteral("lançamentos de %1").arg(
                                                mes > 0 ? QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano)
                                                        : QString::number(ano)));
            }
            spFiltroRapido->show();
        }
        // The entry screen is blocked while the query is open. If this screen is still drawn
        // inside it the call does nothing, and FormShow tries again.
        desabilitaTelaLancamento();
        FEditEmp = l->edCODEMP;
    } else if (d->donoClasse == QLatin1String("TFRCONSULTABALANCETEMENSAL")) {
        abrePeloBalancete();
    } else if (d->dono && ehDaClasse(d->dono, QLatin1String("TfrConciliacaoClientesFornecedores"))) {
        // The flag outlives this opening: each later statement built by getSelectLancamentos_X
        // stays tied to the entries that the reconciliation wrote down.
        d->donoConciliacao = true;
        abrePelaConciliacao();
    } else {
        empresaDoHost();
    }

    // 3. Controls that follow the company.
    mmLancRateios->setEnabled(FUsaCC);
    setWindowTitle(GetCaptionTela() + QLatin1Char(' ') + FNomeEmpresa);
    FChaveLancConciliado.clear();
    FEmpLancConciliado.clear();
    // A selector borrowed from the opener is already in place by now. The screen makes its own
    // when there is none.
    if (!SelecionaFiliais) {
        SelecionaFiliais = new TSelecionaFiliais_QZM(this);
        SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
    }
    // With an edit the selector follows the company typed in it. Without one it is given the fixed
    // code, if there is a company at all.
    if (TEdit_Codigo_Search_QZM *ed = EditEmpresaAcao())
        SelecionaFiliais->SetEditEmpresa(ed);
    else if (FCodEmpresa > 0)
        SelecionaFiliais->SetEmpresa(FCodEmpresa);
    bool temFiliais = false;
    // If the branches cannot be read, the company is treated as having none and the button stays
    // disabled.
    try {
        temFiliais = FCodEmpresa > 0 && SelecionaFiliais->getPossuiFiliais();
    } catch (const std::exception &) {
    }
    spFiliais->setEnabled(SelecionaFiliais->EditEmpresa() && temFiliais);
    SelecionaFiliais->setSPFiliais(spFiliais);
    if (FUsaCC && miVisualizar->isChecked()) {
        FCentroCustoDebitoDAO = TLancamentoCentroCustoMGR::CreateMgr(this);
        FCentroCustoCreditoDAO = TLancamentoCentroCustoMGR::CreateMgr(this);
    }
    // Called once FUsaCC is known, to show or hide the panel.
    mostraGradesCentroCusto();
    spRateio->setEnabled(FUsaCC);
    spTrocaProdutorRural->setEnabled(false);
}

void TfrConsultaLancamento::empresaDoHost()
{
    const HostGlobals &g = hostGlobals();
    const int ref = GetRefMicro(hoje());
    FDtIni = QDate(ref / 100, ref % 100, 1);
    FDtFim = FDtIni.addMonths(1).addDays(-1);
    // Without a company in the host there is no hidden edit and no period in the filter. The early
    // return leaves FEditEmp null, which FormShow and the actions test for.
    if (g.WP_EMPRESA == 0) {
        FCodEmpresa = 0;
        FCodPlano = 0;
        FUsaCC = false;
        FLancaIncorporadora = false;
        return;
    }
    FCodEmpresa = g.WP_EMPRESA;
    FNomeEmpresa = QString::number(FCodEmpresa) + QStringLiteral(" - ") +
                   (g.WP_NOMEEMPRESA.isEmpty() ? NomeEmpresa(FCodEmpresa) : g.WP_NOMEEMPRESA);
    // A hidden company edit for the actions and the branch selector.
    auto *ed = new TEdit_Codigo_Search_QZM(this);
    ed->setObjectName(QStringLiteral("edEmpresaOculta"));
    ed->SetTipoCodigo(tcEmpresas);
    ed->hide();
    ed->SetValorInteger(FCodEmpresa);
    // The code must be validated before the plans are read from the edit, because the values below
    // depend on the company that it loads.
    ed->Validar();
    FEditEmp = ed;
    // The screen owns this edit: FormShow closes the query if its company is not valid, and
    // FormDestroy frees it.
    FEditEmpProprio = true;
    FLancaIncorporadora = ed->GetIncorporadoras();
    FUsaCC = ed->GetCodigoPlanoCentroCustos() > 0;
    FCodPlano = ed->GetCodigoPlanoContas();
    FAbertoPeloMenuConsultas = true;
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // The list covers two whole years. A reference of 202403 gives 1 January 2023 to 31 December
    // 2024, while FDtIni and FDtFim stay on March 2024.
    f.FDataLanInicial = QDate(ref / 100 - 1, 1, 1);
    f.FDataLanFinal = QDate(ref / 100, 12, 31);
    SetRegistrosFiltrados(true, QStringLiteral("lançamentos de %1 a %2")
                                    .arg(f.FDataLanInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                         f.FDataLanFinal.toString(QStringLiteral("dd/MM/yyyy"))));
}

void TfrConsultaLancamento::leEmpresaDaTelaLancamento()
{
    // Called at creation and again in FormShow, so a company changed on the entry screen in
    // between is taken over with its plans.
    TfrLancamento *l = telaLancamento();
    if (!l)
        return;
    TEdit_Codigo_Search_QZM *ed = l->edCODEMP;
    FCodEmpresa = ed->ValorInteger();
    // Validation comes before the plans are read, and is left out when no company is typed.
    if (FCodEmpresa > 0)
        ed->Vale();
    FCodPlano = ed->GetCodigoPlanoContas();
    FCodHistorico = ed->GetCodigoPlanoHistoricos();
    FUsaCC = ed->GetCodigoPlanoCentroCustos() > 0;
    FLancaIncorporadora = ed->GetIncorporadoras();
    // The edit's own description saves a database read; the name is looked up when the description
    // is empty.
    const QString nome = ed->Descricao().isEmpty() ? NomeEmpresa(FCodEmpresa) : ed->Descricao();
    FNomeEmpresa = FCodEmpresa > 0 ? QString::number(FCodEmpresa) + QStringLiteral(" - ") + nome : QString();
}

QObject *TfrConsultaLancamento::membroDoDono(const char *nome) const
{
    QObject *dono = d->dono.data();
    if (!dono)
        return nullptr;
    // The owner is known here by names alone. A property holding an object is tried first and then
    // a child with that object name, so an owner may publish its controls in either way. Null is
    // returned when both fail, and callers cast the result, which keeps null as null.
    const QVariant v = dono->property(nome);
    if (v.isValid())
        if (QObject *o = v.value<QObject *>())
            return o;
    return dono->findChild<QObject *>(QString::fromLatin1(nome));
}

void TfrConsultaLancamento::empresaDaEdit(TEdit_Codigo_Search_QZM *ed)
{
    if (!ed)
        return;
    FEditEmp = ed;
    // The edit belongs to the opener, so FormDestroy must not free it.
    FEditEmpProprio = false;
    FCodEmpresa = ed->ValorInteger();
    if (FCodEmpresa > 0)
        ed->Vale();
    // These values are read after the validation above, which is what loads the company behind
    // them.
    FCodPlano = ed->GetCodigoPlanoContas();
    FCodHistorico = ed->GetCodigoPlanoHistoricos();
    FUsaCC = ed->GetCodigoPlanoCentroCustos() > 0;
    FLancaIncorporadora = ed->GetIncorporadoras();
    const QString nome = ed->Descricao().isEmpty() ? NomeEmpresa(FCodEmpresa) : ed->Descricao();
    FNomeEmpresa = FCodEmpresa > 0 ? ed->Codigo().trimmed() + QStringLiteral(" - ") + nome : QString();
}

void TfrConsultaLancamento::usaSeletor(TSelecionaFiliais_QZM *seletor)
{
    // The same selector given twice is ignored. Otherwise the second call would save this screen's
    // own button as the one to be given back.
    if (!seletor || seletor == SelecionaFiliais.data())
        return;
    devolveSeletor();
    // The opener's selector works for this screen while it is open and
    // goes back to the opener's button and edit when it closes.
    d->seletorEmprestado = true;
    // The opener's button and edit are saved before setSPFiliais below replaces the button;
    // afterwards they could not be found.
    d->selFilspFilial = seletor->SPFiliais();
    d->selFiledCodEmp = seletor->EditEmpresa();
    SelecionaFiliais = seletor;
    seletor->setSPFiliais(spFiliais);
}

void TfrConsultaLancamento::devolveSeletor()
{
    if (!d->seletorEmprestado)
        return;
    // The flag is cleared first, so the later call from the destructor finds nothing left to
    // return after FormDestroy has done it.
    d->seletorEmprestado = false;
    // The selector, the button and the edit belong to the opener and may already be gone. The
    // selector is tested before use, and the edit is put back when it still exists and has been
    // replaced.
    if (TSelecionaFiliais_QZM *sel = SelecionaFiliais.data()) {
        sel->setSPFiliais(d->selFilspFilial.data());
        if (d->selFiledCodEmp && sel->EditEmpresa() != d->selFiledCodEmp.data())
            sel->SetEditEmpresa(d->selFiledCodEmp.data());
    }
}

void TfrConsultaLancamento::abrePeloBalancete()
{
    // FiltroLancamentos: [0] companies, [1] first month, [2] last month, [3] account.
    QStringList filtro;
    // The owner may publish the filter as a string-list object or as a plain list. Both end up in
    // the same QStringList.
    const QVariant v = d->dono ? d->dono->property("FiltroLancamentos") : QVariant();
    if (auto *lista = qobject_cast<TStringList_QZM *>(v.value<QObject *>()))
        filtro = lista->Linhas();
    else
        for (const QVariant &item : v.toList())
            filtro << item.toString();
    empresaDaEdit(qobject_cast<TEdit_Codigo_Search_QZM *>(membroDoDono("EditEmpresa")));
    usaSeletor(qobject_cast<TSelecionaFiliais_QZM *>(membroDoDono("SelecionaFilial")));
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // value() gives an empty text for a position that does not exist. A short list therefore means
    // no company, an invalid date or no account, and does not fail.
    const QString empresas = filtro.value(0).trimmed();
    if (!empresas.isEmpty()) {
        f.SetEmpresas(empresas);
        // When the edit has no company, the first one of the list is used for the caption and as
        // the screen's company. The filter still holds them all.
        if (FCodEmpresa == 0 && !f.GetEmpresas().isEmpty()) {
            FCodEmpresa = f.GetEmpresas().constFirst();
            FNomeEmpresa = QString::number(FCodEmpresa) + QStringLiteral(" - ") + NomeEmpresa(FCodEmpresa);
        }
    }
    // Months 202401 and 202403 become 1 January and 31 March 2024.
    f.FDataLanInicial = primeiroDia(filtro.value(1).trimmed().toInt());
    f.FDataLanFinal = ultimoDia(filtro.value(2).trimmed().toInt());
    const int conta = filtro.value(3).trimmed().toInt();
    // One account is given as both ends of the range. Without one, the range stays open.
    if (conta > 0)
        f.FContaContabilInicial = f.FContaContabilFinal = conta;
    FDtIni = f.FDataLanInicial;
    FDtFim = f.FDataLanFinal;
    // With this flag a chosen row opens in the entry screen, and FormShow closes the query with a
    // message when the list is empty.
    FConsultaParaCadastro = true;
    FAbertoPeloMenuConsultas = true;
}

void TfrConsultaLancamento::abrePelaConciliacao()
{
    empresaDaEdit(qobject_cast<TEdit_Codigo_Search_QZM *>(membroDoDono("edCODEMP")));
    usaSeletor(qobject_cast<TSelecionaFiliais_QZM *>(membroDoDono("SelecionaFiliais")));
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    f.FDataLanInicial = primeiroDia(mesDoControle(membroDoDono("edDataInicial")));
    f.FDataLanFinal = ultimoDia(mesDoControle(membroDoDono("edDataFinal")));
    // Reconciled and pending entries are both listed, since the opener's own choice of entries
    // narrows the list.
    f.FLancamentoConciliados = TFiltroLancamentoMGR::ConciliacaoTodos;
    auto *contaIni = qobject_cast<TEdit_Codigo_Search_QZM *>(membroDoDono("edContaInicial"));
    auto *contaFim = qobject_cast<TEdit_Codigo_Search_QZM *>(membroDoDono("edContaFinal"));
    // The range is used when both edits hold the same account: 101 and 101 filter by it, while 101
    // and 250 leave the account open.
    if (contaIni && contaFim && contaIni->ValorInteger() > 0 && contaIni->ValorInteger() == contaFim->ValorInteger())
        f.FContaContabilInicial = f.FContaContabilFinal = contaIni->ValorInteger();
    // The dates of the screen follow the filter's where these are valid. If the first one is still
    // missing, both ends become the current reference month.
    FDtIni = f.FDataLanInicial.isValid() ? f.FDataLanInicial : FDtIni;
    FDtFim = f.FDataLanFinal.isValid() ? f.FDataLanFinal : FDtFim;
    if (!FDtIni.isValid()) {
        const int ref = GetRefMicro(hoje());
        FDtIni = primeiroDia(ref);
        FDtFim = ultimoDia(ref);
    }
}

bool TfrConsultaLancamento::abrePelaConferencia(const TListaObj &lista)
{
    // [0] companies, [1] first and [2] last date (yyyymmdd), [3] account,
    // [4] company edit, [5] cost centre ("0": none), [6] branch selector.
    auto *ed = lista.As<TEdit_Codigo_Search_QZM>(4);
    auto *sel = lista.As<TSelecionaFiliais_QZM>(6);
    // The parameters are recognised by the opener's class and by the types in slots 4 and 6. A
    // false answer means that they are not for this case, and SetListaObj tries the next one.
    if (d->donoClasse != QLatin1String("TFRCONFERENCIASALDOSTREEVIEW") || lista.Count() < 7 || !ed || !sel)
        return false;
    // FormShow reads this flag and does not load the list a second time over the one opened here.
    d->carregadoPorParametro = true;
    empresaDaEdit(ed);
    usaSeletor(sel);
    mmLancRateios->setEnabled(FUsaCC);
    spRateio->setEnabled(FUsaCC);
    mostraGradesCentroCusto();
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // The filter is emptied before the parameters are written into it, and that also drops the
    // kind of query, so the kind is set again at once.
    f.Clear();
    f.FTipoConsulta = GetTipoConsulta();
    const QString empresas = textoDaLista(lista, 0).trimmed();
    if (!empresas.isEmpty())
        f.SetEmpresas(empresas);
    // "20240131" becomes 31 January 2024; a text in another form gives an invalid date.
    f.FDataLanInicial = QDate::fromString(textoDaLista(lista, 1).trimmed(), QStringLiteral("yyyyMMdd"));
    f.FDataLanFinal = QDate::fromString(textoDaLista(lista, 2).trimmed(), QStringLiteral("yyyyMMdd"));
    const int conta = textoDaLista(lista, 3).trimmed().toInt();
    // As with the balance query, a single account is written to both ends of the range.
    if (conta > 0)
        f.FContaContabilInicial = f.FContaContabilFinal = conta;
    const QString centro = textoDaLista(lista, 5).trimmed();
    f.FCentroCusto = centro == QLatin1String("0") ? QString() : centro;
    FConsultaParaCadastro = true;
    FAbertoPeloMenuConsultas = true;
    FDtIni = f.FDataLanInicial;
    FDtFim = f.FDataLanFinal;
    // This window is the owner's child: disabling the owner disables it
    // too, and a window enabled on its own stays usable.
    if (auto *w = qobject_cast<QWidget *>(d->dono.data()); w && w != this && !isAncestorOf(w)) {
        w->setEnabled(false);
        setEnabled(true);
    }
    setWindowTitle(GetCaptionTela() + QLatin1Char(' ') + FNomeEmpresa);
    SetRegistrosFiltrados(true, QStringLiteral("lançamentos de %1 a %2")
                                    .arg(FDtIni.toString(QStringLiteral("dd/MM/yyyy")),
                                         FDtFim.toString(QStringLiteral("dd/MM/yyyy"))));
    // The list is loaded here, during the hand-over of the parameters, so its rows are ready when
    // FormShow runs.
    carregaLancamentos(FPintaLCC, spConciliacao->isChecked());
    return true;
}

bool TfrConsultaLancamento::abrePeloSaldoCredor(const TListaObj &lista)
{
    // [0] company edit, [1] the date, [2] account edit.
    auto *ed = lista.As<TEdit_Codigo_Search_QZM>(0);
    auto *data = lista.As<TDateTime_QZM>(1);
    auto *conta = lista.As<TEdit_Codigo_Search_QZM>(2);
    // The opener's class and the types of the three slots must all match; otherwise nothing is
    // changed and false is returned.
    if (d->donoClasse != QLatin1String("TFRCONSULTASALDOCREDOR") || !ed || !data || !conta)
        return false;
    d->carregadoPorParametro = true;
    empresaDaEdit(ed);
    // Only the company itself ticked: the balance was read for it alone.
    if (SelecionaFiliais) {
        SelecionaFiliais->SetEditEmpresa(ed);
        try {
            SelecionaFiliais->getLista(false);
        } catch (const std::exception &) {
        }
        // All ticks are cleared before the company's own is set, because getLista may have left
        // branches ticked.
        SelecionaFiliais->getFiliais()->CheckTodos(false);
        SelecionaFiliais->getFiliais()->setCheck(FCodEmpresa, true);
    }
    mmLancRateios->setEnabled(FUsaCC);
    spRateio->setEnabled(FUsaCC);
    mostraGradesCentroCusto();
    // The balance belongs to one day, so the period starts and ends on it.
    FDtIni = FDtFim = data->GetData();
    setWindowTitle(GetCaptionTela() + QLatin1Char(' ') + FNomeEmpresa);
    SetRegistrosFiltrados(true, QStringLiteral("lançamentos de %1 a %2")
                                    .arg(FDtIni.toString(QStringLiteral("dd/MM/yyyy")),
                                         FDtFim.toString(QStringLiteral("dd/MM/yyyy"))));
    getAgrupamento();
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    f.FTipoConsulta = GetTipoConsulta();
    f.FLancaIncorporadora = FLancaIncorporadora;
    const QList<int> filiais =
        SelecionaFiliais ? SelecionaFiliais->getFiliais()->getCheckedCodigos() : QList<int>{FCodEmpresa};
    try {
        // No CommandText follows, unlike in SelectLancamento: this code relies on the call to open
        // the list, and keeps the returned statement for the search line and for later use.
        d->comandoAtual = FLancamentoDAO->getLancamentoSaldoCredor(FCodEmpresa, data->GetData(), conta->ValorInteger(), filiais);
        if (!d->comandoAtual.isEmpty())
            SetFilterSearch(d->comandoAtual.sql(), d->comandoAtual.params);
    } catch (const std::exception &e) {
        // The statement is cleared after a failure, so a later step does not take it for the one
        // that the list shows.
        d->comandoAtual = TComandoSql();
        DlgErrOk(QStringLiteral("Não foi possível listar os lançamentos: ") + QString::fromUtf8(e.what()));
    }
    // A list that did not open gets the empty select, so that the grid and the detail panels find
    // the columns they ask for.
    if (!FLancamentoDAO->Active() || FLancamentoDAO->DataSet().FieldCount() == 0)
        FLancamentoDAO->SelectVazio();
    setColunaGrupo();
    AtualizaQuantidade();
    AtualizaDetalhes();
    emit listaCarregada();
    return true;
}

void TfrConsultaLancamento::desabilitaTelaLancamento()
{
    TfrLancamento *l = telaLancamento();
    // A second call would read the already disabled state as the original one, so it stops here.
    if (!l || d->lancamentoDesabilitado)
        return;
    // Disabling a widget disables what is drawn inside it: while this
    // screen is not yet a window of its own (the launcher makes it one
    // before it shows), the entry screen is disabled at show time.
    bool dentro = false;
    for (QObject *o = parent(); o; o = o->parent())
        if (o == l)
            dentro = true;
    // The flag is not set on this way out, so the call from FormShow makes the change once this
    // screen has become a window.
    if (dentro && !isWindow())
        return;
    d->lancamentoHabilitado = l->isEnabled();
    l->setEnabled(false);
    d->lancamentoDesabilitado = true;
    // A window stays usable when its Qt parent is disabled.
    if (dentro)
        setEnabled(true);
}

void TfrConsultaLancamento::reabilitaTelaLancamento()
{
    // The entry screen is enabled again only if this query had disabled it. It may have been
    // destroyed in the meantime, so the pointer is tested first.
    TfrLancamento *l = telaLancamento();
    if (l && d->lancamentoDesabilitado)
        l->setEnabled(true);
    d->lancamentoDesabilitado = false;
}

void TfrConsultaLancamento::SetListaObj(const TListaObj &lista)
{
    // The opener is recognised from the types in the list, one case after the other, and the first
    // match returns. A list that matches none changes nothing, and FormShow then loads as usual.
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    if (lista.Count() == 0)
        return;

    // The entry screen's F3/F5 search.
    auto *dados = lista.As<TDadosLancamento>(0);
    // The second slot is read after the count has been tested, because a list with one parameter
    // is also valid.
    auto *busca = lista.Count() > 1 ? lista.As<tParametrosBuscaLancTecla>(1) : nullptr;
    if (dados && busca) {
        d->carregadoPorParametro = true;
        // The edit sent with the search comes first, and the screen's own company edit replaces it
        // when none was sent.
        TEdit_Codigo_Search_QZM *ed = busca->FCodEmp ? busca->FCodEmp.data() : EditEmpresaAcao();
        // The branches are loaded if no company has been loaded yet, so that the ticked codes read
        // below belong to a filled list. A failure leaves the list as it is.
        if (SelecionaFiliais && SelecionaFiliais->EmpresaCarregada() == 0) {
            try {
                SelecionaFiliais->getLista(false);
            } catch (const std::exception &) {
            }
        }
        TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
        f.FTipoConsulta = GetTipoConsulta();
        f.FLancaIncorporadora = FLancaIncorporadora;
        TComandoSql comando;
        const int empresaEdit = ed ? ed->ValorInteger() : 0;
        const QList<int> filiais = SelecionaFiliais ? SelecionaFiliais->getFiliais()->getCheckedCodigos() : QList<int>();
        try {
            // Key code 114 asks for the entries that share the searched field; another code asks
            // for entries similar to the one typed. Both calls take the same data, company and
            // branches.
            comando = busca->FTecla == 114
                          ? FLancamentoDAO->GetBuscaLancF3(busca->FBuscaLancTecla, *dados, empresaEdit, filiais)
                          : FLancamentoDAO->GetBuscaLancF5(busca->FBuscaLancTecla, *dados, empresaEdit, filiais);
        } catch (const std::exception &e) {
            DlgErrOk(QStringLiteral("Não foi possível pesquisar os lançamentos: ") + QString::fromUtf8(e.what()));
        }
        // The command is stored even when it is empty, so a failed search does not leave the
        // previous statement as the current one.
        d->comandoAtual = comando;
        if (!comando.isEmpty()) {
            SetFilterSearch(comando.sql(), comando.params);
            SetRegistrosFiltrados(true, busca->FTecla == 114 ? QStringLiteral("lançamentos com o campo pesquisado")
                                                              : QStringLiteral("lançamentos semelhantes ao digitado"));
        }
        if (FLancamentoDAO->DataSet().FieldCount() == 0)
            FLancamentoDAO->SelectVazio();
        AtualizaQuantidade();
        emit listaCarregada();
        return;
    }

    // Differences drill-down: [0] the PREMPRESA field, [1] the date. The
    // differences query hands over its row's fields (TField objects of its
    // data set where the host has them): objects that carry the field's
    // name (FieldName) and value (Value).
    QObject *p0 = lista.Obj(0);
    // The parameter is recognised by its FieldName property, without regard to case, and not by a
    // C++ class, so any object that carries the two properties will do.
    if (p0 && p0->property("FieldName").toString().compare(QLatin1String("PREMPRESA"), Qt::CaseInsensitive) == 0) {
        d->carregadoPorParametro = true;
        FCodEmpresa = p0->property("Value").toInt();
        QDate data;
        // The date comes from a second field object or from a boxed date. If neither gives one it
        // stays invalid, and the select below falls back to the first day of the reference month.
        if (QObject *p1 = lista.Obj(1))
            data = p1->property("Value").toDate();
        else if (auto *dt = lista.As<TDateTime_QZM>(1))
            data = dt->GetData();
        getSelectLancamentosDiferenca(FCodEmpresa, data);
        return;
    }

    // The analytic balance check and the accounts against their nature.
    if (abrePelaConferencia(lista) || abrePeloSaldoCredor(lista))
        return;

    // Reconciled-entries view: a manager whose rows carry bdCONCAUT.
    if (auto *sql = qobject_cast<TDAOFactory *>(p0);
        sql && sql->Active() && !sql->IsEmpty() && sql->DataSet().FieldIndex(u"BDCONCAUT") >= 0) {
        d->carregadoPorParametro = true;
        QStringList chaves;
        QString empresas;
        sql->First();
        while (!sql->EOF()) {
            chaves << sql->FN("BDCHAVE").AsString();
            const QString emp = sql->FN("BDCODEMP").AsString();
            // The commas on both sides make the test exact. In "1,12" the company 2 would be found
            // inside 12 by a plain search, but ",2," does not occur in ",1,12,".
            if (!(QLatin1Char(',') + empresas + QLatin1Char(',')).contains(QLatin1Char(',') + emp + QLatin1Char(',')))
                empresas += (empresas.isEmpty() ? QString() : QStringLiteral(",")) + emp;
            sql->Next();
        }
        // The keys and companies become comma-separated texts, which getSelectLancamentos_X puts
        // into the filter.
        FChaveLancConciliado = chaves.join(QLatin1Char(','));
        FEmpLancConciliado = empresas;
        // The mark lasts as long as the screen, so pVerificaBotoesAgrupar does not enable the
        // grouping button again.
        d->semAgrupamento = true;
        spAgruparLancamento->setEnabled(false);
        FAgrupar.clear();
        carregaLancamentos(false, true);
        // The keys serve this one load. Left in place, they would tie each later reload to the
        // same entries.
        FChaveLancConciliado.clear();
        FEmpLancConciliado.clear();
        return;
    }
}

void TfrConsultaLancamento::FormShow()
{
    if (FEditEmp && FEditEmpProprio && FEditEmp->GetInconsistencia()) {
        // A company that is not valid: nothing to list.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    bool conciliacao = false;
    if (TfrLancamento *l = telaLancamento()) {
        leEmpresaDaTelaLancamento();
        // The request to reconcile is read and cleared at once, so it holds for this opening and
        // not for the next.
        conciliacao = l->Conciliacao;
        l->Conciliacao = false;
        // Inside a differences query the chosen key goes back to the key edit and the entry screen
        // is left enabled. In the other cases the entry screen is blocked now if creation could
        // not do it.
        if (d->diferencasDoLancamento)
            SetEditConsulta(l->edCHAVE);
        else
            desabilitaTelaLancamento();
    } else if (!FAbertoPeloMenuConsultas && FCodEmpresa == 0) {
        FCodPlano = FCodHistorico = 0;
        FUsaCC = false;
    }
    TfrConsulta_Padrao_QZM::FormShow();
    setWindowTitle(GetCaptionTela() + QLatin1Char(' ') + FNomeEmpresa);
    FCaptionOriginal = GetCaptionTela();
    try {
        // Loading the branches needs a company, from an edit or from the code. A failure is
        // ignored, and the list then falls back to the company itself.
        if (SelecionaFiliais && (SelecionaFiliais->EditEmpresa() || FCodEmpresa > 0))
            SelecionaFiliais->getLista(false);
    } catch (const std::exception &) {
    }
    // The user's last choices (colours, grouping, panels) before the first
    // load, so that the list opens grouped as it was left. Not kept while the
    // entry screen reconciles: that opening forces its own view.
    preparaConfiguracao();
    d->config->SetNotSave(conciliacao);
    // This puts back the ticks and runs the callback set in preparaConfiguracao, which brings the
    // flags, the group column and the panels into line with them.
    d->config->LoadAll();
    SetTituloPopUpAgrupar();
    if (conciliacao) {
        d->semAgrupamento = true;
        spAgruparLancamento->setEnabled(false);
    }
    // Openers that came with parameters have loaded their list already. The normal way goes
    // through setAgruparClick, which checks the grouping items before it loads; a reconciliation
    // loads directly and stays ungrouped.
    if (!d->carregadoPorParametro) {
        if (!conciliacao)
            setAgruparClick();
        else
            carregaLancamentos(FPintaLCC, spConciliacao->isChecked());
    }
    // A grouped list cannot be filtered further, so the filter button is shown pressed and
    // disabled.
    if (!FAgrupar.isEmpty()) {
        spFiltrar->setChecked(true);
        spFiltrar->setEnabled(false);
    } else {
        spFiltrar->setEnabled(true);
    }
    spTrocaProdutorRural->setEnabled(FEditEmp && FEditEmp->getProdutorRural());
    AtualizaDetalhes();

    // A balance opener with nothing to show.
    if (FConsultaParaCadastro && FLancamentoDAO->Active() && FLancamentoDAO->IsEmpty()) {
        // The ending of the class name is compared, so the namespace in front of it does not
        // matter.
        const bool balancete = d->dono && QString::fromLatin1(d->dono->metaObject()->className())
                                              .toUpper()
                                              .endsWith(QLatin1String("TFRCONSULTABALANCETEMENSAL"));
        if (balancete) {
            // The owner is told through its property that this query is not in use, before the
            // message is shown and the window closes.
            d->dono->setProperty("FNaConsulta", false);
            DlgWarOk(QStringLiteral("Não existem lançamentos para a conta no período."));
        } else {
            DlgWarOk(QStringLiteral("Não existem lançamentos para o filtro informado."));
        }
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // This comes last because a kept filter replaces the list just loaded with the one that the
    // user left before.
    aplicaManterFiltro();
}

void TfrConsultaLancamento::OnActivate()
{
    TfrConsulta_Padrao_QZM::OnActivate();
    // The entry may have been changed in another window while this one was inactive, so what
    // depends on the current row is read again.
    pAbilitaY570();
    atualizaGradesCentroCusto();
}

void TfrConsultaLancamento::FormCloseQuery(bool &canClose)
{
    // The base may refuse the close. In that case the owner must stay blocked, and nothing below
    // may run.
    TfrConsulta_Padrao_QZM::FormCloseQuery(canClose);
    if (!canClose)
        return;
    reabilitaTelaLancamento();
    // The balance check is told through its property that the query is over and gets its window
    // back, which abrePelaConferencia had disabled.
    if (d->dono && ehDaClasse(d->dono, QLatin1String("TfrConferenciaSaldosTreeview"))) {
        d->dono->setProperty("FNaConsulta", true);
        if (auto *w = qobject_cast<QWidget *>(d->dono.data()))
            w->setEnabled(true);
    }
    // An opener that is itself a window is enabled again; one embedded in another window is left
    // alone here.
    if (FConsultaParaCadastro)
        if (auto *w = qobject_cast<QWidget *>(d->dono.data()); w && w->isWindow())
            w->setEnabled(true);
    // The filter is stored while the controls and the entry screen can still be read.
    guardaManterFiltro();
}

void TfrConsultaLancamento::preparaConfiguracao()
{
    // The object is made once per screen; a further call keeps it together with its callback.
    if (d->config)
        return;
    d->config = new TScreenUserConfig(this, objectName());
    d->config->setObjectName(QStringLiteral("ScreenUserConfig"));
    // The ticks of these controls are what is saved and restored for the user. A control that is
    // not in this list opens in its built-in state.
    d->config->AddComponents({d->mmIntEscFis, d->mmIntRecHum, mmLancRateios, mmLancPlanilhas, mmLancZeramento,
                              mmLancOnLine, mmLancIntegracoes, mmLancConciliados, miVisualizar, spDestacar,
                              spConciliacao});
    // Restoring sets ticks, but the painting reads flags and the panels have their own visibility.
    // This callback copies the state over after the last control has been restored.
    d->config->OnAfterAllConfigScreen = [this](TScreenUserConfig &) {
        copiaFlagsCores();
        setColunaGrupo();
        mostraGradesCentroCusto();
        pnComplementoCompleto->setVisible(spDestacar->isChecked());
    };
}

void TfrConsultaLancamento::FormClose()
{
    // While the entry screen reconciles nothing is saved, so that forced view does not replace the
    // user's own choices.
    if (d->config && !d->config->GetNotSave())
        d->config->Save();
    TfrConsulta_Padrao_QZM::FormClose();
    // A change still open on the row is dropped and not posted when the window closes.
    if (FLancamentoDAO && FLancamentoDAO->Active() && FLancamentoDAO->GetState() != sdBrowserDAO)
        FLancamentoDAO->Cancel();
    // The differences query closes with this one after a choice. The call is queued, so this
    // window finishes its own closing first.
    if (d->fecharDiferencas && d->dono)
        if (auto *w = qobject_cast<QWidget *>(d->dono.data()))
            QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
}

void TfrConsultaLancamento::FormDestroy()
{
    // The selector goes back before the edit is freed, because it may still refer to that edit.
    devolveSeletor();
    // An edit made by empresaDoHost is freed here; one borrowed from the opener is not this
    // screen's to delete.
    if (FEditEmp && FEditEmpProprio && !FConsultaParaCadastro)
        delete FEditEmp.data();
    TfrConsulta_Padrao_QZM::FormDestroy();
}

// ---------------------------------------------------------------------------
// Keep-filter of the entry screen's search
// ---------------------------------------------------------------------------

QString TfrConsultaLancamento::chaveManterFiltro() const
{
    // The key joins the company code and the month: company 12 and 03/2024 give "12202403". A kept
    // filter is restored when the entry screen still gives the same text.
    TfrLancamento *l = telaLancamento();
    if (!l)
        return QString();
    const int ano = l->dtAno->text().trimmed().toInt();
    const int mes = l->dtMes->text().trimmed().toInt();
    return (l->edCODEMP->Codigo() + QString::number(ano * 100 + mes)).trimmed();
}

void TfrConsultaLancamento::guardaManterFiltro()
{
    if (!abertoPelaBusca())
        return;
    // The state is kept in static members of the manager because this screen is destroyed at
    // closing. There is one such state for the whole program, and a later search overwrites it.
    TLancamentoMGR::FSalvaFazFiltro = spFiltroRapido->isChecked();
    TLancamentoMGR::FSalvaCodEmp_Mes_ano = chaveManterFiltro();
    TLancamentoMGR::FSalvaConsultaSQL = d->comandoAtual;
    TLancamentoMGR::FSalvaEdSearch = edSearch->text();
}

void TfrConsultaLancamento::aplicaManterFiltro()
{
    if (!abertoPelaBusca())
        return;
    // With nothing stored the button has nothing to keep, so it is disabled and the list just
    // loaded stays.
    if (TLancamentoMGR::FSalvaConsultaSQL.isEmpty()) {
        spFiltroRapido->setEnabled(false);
        return;
    }
    // A different company or month, or a search closed without the tick, makes the stored
    // statement useless. It is discarded, so it does not come back at a later opening.
    if (TLancamentoMGR::FSalvaCodEmp_Mes_ano.trimmed() != chaveManterFiltro() || !TLancamentoMGR::FSalvaFazFiltro) {
        TLancamentoMGR::FSalvaConsultaSQL = TComandoSql();
        spFiltroRapido->setEnabled(false);
        return;
    }
    spFiltroRapido->setEnabled(true);
    spFiltroRapido->setChecked(true);
    SetRegistrosFiltrados(true, QString());
    // The statement is copied out of the shared state before it is run.
    const TComandoSql comando = TLancamentoMGR::FSalvaConsultaSQL;
    try {
        FLancamentoDAO->CommandText(comando);
        // The statement becomes the current one after it has run; on a failure the previous one
        // remains in force.
        d->comandoAtual = comando;
        SetFilterSearch(comando.sql(), comando.params);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível repetir o filtro anterior: ") + QString::fromUtf8(e.what()));
    }
    if (!TLancamentoMGR::FSalvaEdSearch.isEmpty()) {
        // The signals are blocked so that putting the text back does not start a new search over
        // the restored list.
        const QSignalBlocker b(edSearch);
        edSearch->setText(TLancamentoMGR::FSalvaEdSearch);
        pnPesquisa->show();
    }
    spFiltrar->setChecked(true);
    AtualizaQuantidade();
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

const TComandoSql &TfrConsultaLancamento::GetComandoAtual() const { return d->comandoAtual; }

TComandoSql TfrConsultaLancamento::getSelectLancamentos_X()
{
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // The companies are chosen in this order: those of the reconciled entries, then the ticked
    // branches. The trial-balance opener is left out, since its companies are already in the
    // filter and the ticks would replace them.
    QString empresas;
    if (!FEmpLancConciliado.trimmed().isEmpty())
        empresas = FEmpLancConciliado;
    else if (SelecionaFiliais && !(d->dono && ehDaClasse(d->dono, QLatin1String("TfrConsultaBalanceteMensal"))))
        empresas = SelecionaFiliais->getCheckedItens();
    if (!empresas.trimmed().isEmpty())
        f.SetEmpresas(empresas);
    // When the filter is still without companies the screen's own is used. With no company at all
    // the list stays empty, and the manager decides what to build.
    if (f.GetEmpresas().isEmpty() && FCodEmpresa > 0)
        f.SetEmpresas(QList<int>{FCodEmpresa});
    // Chosen keys select reconciled and pending entries alike. Without such keys the field is
    // cleared, because the filter record survives from one load to the next.
    if (!FChaveLancConciliado.trimmed().isEmpty()) {
        f.FLancamentoConciliados = TFiltroLancamentoMGR::ConciliacaoTodos;
        f.FChaveLancConciliado = FChaveLancConciliado.trimmed();
    } else {
        f.FChaveLancConciliado.clear();
    }
    f.FLancamentoRateados = TFiltroLancamentoMGR::RateioTodos;
    // The reconciliation of customers and suppliers chose its entries and
    // wrote them into LISTA_LANC; the list keeps to them whatever filter
    // the user adds or removes.
    f.FListaLanc = d->donoConciliacao;
    // The statement refers to LISTA_LANC, so the table must exist on this connection before it is
    // run.
    if (f.FListaLanc)
        TListaLanc::CriaTabela(FLancamentoDAO->GetConnection());
    f.FLancaIncorporadora = FLancaIncorporadora;
    f.FTipoConsulta = GetTipoConsulta();
    // The grouping is copied into the filter at each load; getAgrupamento must have run before, or
    // the list keeps the former one.
    f.FAgrupar = FAgrupar;
    // The list always comes in the normal order: the grid's title sort works
    // on the rows read, and a statement without order would list the
    // entries in whatever order the server finds them.
    const TComandoSql comando = FLancamentoDAO->getFiltroLancamentoFast(true, false, true, false);
    FOrderByNormal = false;
    return comando;
}

void TfrConsultaLancamento::SelectLancamento()
{
    // A row still being edited is cancelled, because the data set is about to be opened with
    // another statement.
    if (FLancamentoDAO->Active() && FLancamentoDAO->GetState() != sdBrowserDAO)
        FLancamentoDAO->Cancel();
    wDiferenca = false;
    try {
        // The current statement is cleared before the new one is built. If building fails, no one
        // can take the old statement for that of the list.
        d->comandoAtual = TComandoSql();
        const TComandoSql comando = getSelectLancamentos_X();
        d->comandoAtual = comando;
        // An empty command means that there is nothing to list. The empty select then keeps the
        // columns in place.
        if (comando.isEmpty())
            FLancamentoDAO->SelectVazio();
        else {
            FLancamentoDAO->CommandText(comando);
            // The search line gets the statement after it has opened without error, so it does not
            // build on one that the server refused.
            SetFilterSearch(comando.sql(), comando.params);
        }
    } catch (const std::exception &e) {
        // A list that cannot open stays empty and keeps its columns.
        qWarning("TfrConsultaLancamento: %s", e.what());
        if (!FLancamentoDAO->Active() || FLancamentoDAO->DataSet().FieldCount() == 0) {
            try {
                FLancamentoDAO->SelectVazio();
            } catch (const std::exception &) {
            }
        }
        // The filtering search wants the error itself, to retry or report it; other loads end with
        // the log entry and an empty or unchanged list. On this way out the count is refreshed,
        // but listaCarregada is not emitted.
        if (d->propagaErroLista) {
            AtualizaQuantidade();
            throw;
        }
    }
    AtualizaQuantidade();
    emit listaCarregada();
}

void TfrConsultaLancamento::carregaLancamentos(bool prCentroCusto, bool prConciliacao)
{
    // The cost-centre argument has no effect here: the blue of apportioned entries follows the
    // menu flag when the cells are painted.
    Q_UNUSED(prCentroCusto);
    // The two reconciliation columns are shown or hidden together, as the caller asks.
    for (const char *c : {"BDCONCD", "BDCONCC"}) {
        const int i = grGrid->GetColunaPorNome(QString::fromLatin1(c));
        if (i >= 0)
            grGrid->SetColunaVisivel(i, prConciliacao);
    }
    getAgrupamento();
    if (QAction *a = pmFiltroTransacao->actions().value(0); a) {
        // The ticked status goes into the filter at each load: with "Fechada" ticked the value is
        // 2.
        for (QAction *it : pmFiltroTransacao->actions())
            if (it->isChecked())
                FLancamentoDAO->FFiltroLancamento.FStatusTransacao = it->data().toInt();
    }
    SelectLancamento();
    // The group column is arranged after the load, when the columns are in place, and the panels
    // are filled last from the row that is then current.
    setColunaGrupo();
    AtualizaDetalhes();
}

void TfrConsultaLancamento::recarrega()
{
    carregaLancamentos(mmLancRateios->isChecked() || FPintaLCC, spConciliacao->isChecked());
}

void TfrConsultaLancamento::Select_Consulta()
{
    recarrega();
}

void TfrConsultaLancamento::RepeteConsultaNoRegistro()
{
    if (!FLancamentoDAO->Active())
        return;
    // The position is read before the reload, which starts again at the top. A failure leaves the
    // method here, after the message, without moving the cursor.
    const int registro = FLancamentoDAO->GetRecNo();
    try {
        FLancamentoDAO->Reload();
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar os lançamentos novamente: ") + QString::fromUtf8(e.what()));
        return;
    }
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    // The rows arrive in packets. To return to row 350 when the first packet holds 100, further
    // packets are fetched until 350 rows are there or a packet brings none.
    while (ds.VisibleCount() < registro && ds.GetNextPacket() > 0) {
    }
    // If fewer rows are left than before, the cursor stays where the reload put it.
    if (registro > 0 && ds.VisibleCount() >= registro)
        FLancamentoDAO->SetRecNo(registro);
    AtualizaQuantidade();
    AtualizaDetalhes();
}

void TfrConsultaLancamento::getSelectLancamentosDiferenca(int prCodEmp, const QDate &prData)
{
    // The flag marks the list of one-sided entries; while it is set the group column gets no plus
    // or minus.
    wDiferenca = true;
    QList<int> empresas;
    try {
        // The companies of the reconciled entries come first and the ticked branches second. If
        // neither gives a code, or the text cannot be read as codes, the company passed in is
        // used.
        if (!FEmpLancConciliado.trimmed().isEmpty())
            empresas = TFiltroLancamentoMGR::listaCodigos(FEmpLancConciliado, QStringLiteral("empresas"));
        else if (SelecionaFiliais)
            empresas = SelecionaFiliais->getFiliais()->getCheckedCodigos();
    } catch (const EFiltroLancamento &) {
    }
    if (empresas.isEmpty())
        empresas << prCodEmp;
    QDate data = prData;
    // 30 December 1899 is day zero of the Delphi date type, so it stands for an empty date just as
    // an invalid one does. The first day of the current reference month is taken instead.
    if (!data.isValid() || data == QDate(1899, 12, 30)) {
        const int ref = GetRefMicro(hoje());
        data = QDate(ref / 100, ref % 100, 1);
    }
    // The scope comes from the entry manager (companies as bound values); the
    // one-sided condition, the date and the keys are added here, bound too.
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // The filter is copied and put back after the statement is built, so that this drill-down does
    // not change what the next ordinary load will list.
    TFiltroLancamentoMGR guardado = f;
    f.SetEmpresas(empresas);
    f.FTipoConsulta = GetTipoConsulta();
    f.FAgrupar.clear();
    QString condicao = QStringLiteral("(LAN.BDDEBITO IS NULL OR LAN.BDCREDITO IS NULL) AND LAN.BDDATA = ?");
    // The values must follow the order of the placeholders, and the date comes first. With keys 10
    // and 11 the text gains "IN (?,?)" and the values are the date, 10 and 11.
    QVariantList params{data};
    if (!FChaveLancConciliado.trimmed().isEmpty()) {
        const QList<int> chaves = TFiltroLancamentoMGR::listaCodigos(FChaveLancConciliado, QStringLiteral("chaves"));
        QStringList marcas;
        for (int c : chaves) {
            marcas << QStringLiteral("?");
            params << c;
        }
        condicao += QStringLiteral(" AND LAN.BDCHAVE IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    TComandoSql comando = FLancamentoDAO->getFiltroLancamentoFast(true, true, false, true, condicao, params);
    f = guardado;
    // The order is replaced for this list: the highest company first and, within it, the newest
    // key first.
    if (!comando.isEmpty())
        comando.ordem = QStringLiteral(" ORDER BY BDCODEMP DESC, BDCHAVE DESC");
    d->comandoAtual = comando;
    try {
        if (comando.isEmpty())
            FLancamentoDAO->SelectVazio();
        else {
            FLancamentoDAO->CommandText(comando);
            SetFilterSearch(comando.sql(), comando.params);
        }
    } catch (const std::exception &e) {
        qWarning("TfrConsultaLancamento: %s", e.what());
        // After a failure the empty select is opened when nothing else is, so the refresh calls
        // below find a list.
        if (!FLancamentoDAO->Active())
            FLancamentoDAO->SelectVazio();
    }
    AtualizaQuantidade();
    AtualizaDetalhes();
    emit listaCarregada();
}

// ---------------------------------------------------------------------------
// Grouping
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::getAgrupamento()
{
    // With the tax and the payroll items ticked the result is "100,200"; with none it is empty,
    // which the rest of the code reads as "not grouped".
    QStringList tags;
    if (spAgruparLancamento->isEnabled() && spAgruparLancamento->isVisible() != false)
        for (QAction *a : pmAgrupar->actions())
            if (a->isChecked() && a->isEnabled() && a->data().toInt() > 0)
                tags << QString::number(a->data().toInt());
    // The trash and a disabled button both mean an ungrouped list, whatever the items still show
    // as ticked.
    if (FLixeira || !spAgruparLancamento->isEnabled())
        tags.clear();
    FAgrupar = tags.join(QLatin1Char(','));
    FLancamentoDAO->FFiltroLancamento.FAgrupar = FAgrupar;
}

void TfrConsultaLancamento::setAgruparClick()
{
    // This runs before the grouping is read, because it may clear or disable items of systems that
    // the host does not have.
    pVerificaBotoesAgrupar();
    getAgrupamento();
    // Before the screen shows, the first load may take a while: say what runs.
    std::unique_ptr<TfrStatusProcesso> status;
    // The status window appears on the first load, while the screen is not visible yet. Later
    // changes of the grouping reload without it.
    if (!isVisible()) {
        status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
        status->setPrimaryStatusLabel(FAgrupar.trimmed().isEmpty()
                                          ? QStringLiteral("Carregando lançamentos contábeis...")
                                          : QStringLiteral("Agrupando os lançamentos contábeis..."));
    }
    // The destructor closes the status window also when the load throws. The object is declared
    // after the pointer it refers to, so it is destroyed first and the reference is still good.
    struct Fecha {
        std::unique_ptr<TfrStatusProcesso> &s;
        ~Fecha()
        {
            if (s)
                s->Finalize();
        }
    } fecha{status};
    recarrega();
    // Filtering is offered for an ungrouped list, so the button follows the grouping after each
    // change.
    spFiltrar->setEnabled(FAgrupar.isEmpty());
}

void TfrConsultaLancamento::grGridTitleClick(int secao)
{
    // In an ungrouped list the grid sorts by itself, and nothing is done here. A section outside
    // the columns is ignored as well.
    if (FAgrupar.trimmed().isEmpty() || secao < 0 || secao >= grGrid->ColunaCount())
        return;
    // The grouped list keeps its own order: group rows next to their entries.
    if (grGrid->Coluna(secao).FieldName.compare(QLatin1String("BDGRUPO"), Qt::CaseInsensitive) == 0) {
        recarrega();
        return;
    }
    DlgInfOk(QStringLiteral("Com o agrupamento habilitado a ordenação por coluna é desabilitado."));
}

void TfrConsultaLancamento::setColunaGrupo()
{
    const int i = grGrid->GetColunaPorNome(QStringLiteral("BDGRUPO"));
    if (i >= 0) {
        // The column with the plus and minus is shown while the list is grouped.
        grGrid->SetColunaVisivel(i, !FAgrupar.isEmpty());
        // The group's plus and minus come first, where the eye starts.
        QHeaderView *h = grGrid->horizontalHeader();
        // The move uses visual positions, because the user may have dragged columns. Nothing is
        // moved when the column already stands first, and that also stops the header's signal from
        // calling this method for ever.
        if (!FAgrupar.isEmpty() && i < h->count() && h->visualIndex(i) != 0)
            h->moveSection(h->visualIndex(i), 0);
    }
    // Sorting by title would pull the entries away from their group rows, so it is switched off
    // while grouping is on.
    grGrid->SetOrdenaTitulo(FAgrupar.isEmpty());
}

bool TfrConsultaLancamento::expandeOuRecolheGrupo(TGestoGrupoLancamento prGesto)
{
    // False tells the caller that the row takes no part in grouping. An entry under a group may
    // still go on, since its field holds a value.
    if (!temLinha() || !temCampo("BDAGRUPADOR") || FLancamentoDAO->FN("BDAGRUPADOR").IsNull())
        return false;
    // The row is copied into a plain record, so the decision in expandeOuRecolheGrupoLancamento
    // works on values. Columns that the statement lacks arrive there as 0 or an empty text.
    TLinhaGrupoLancamento linha;
    linha.agrupador = int(FLancamentoDAO->FN("BDAGRUPADOR").AsInteger());
    linha.tipoLancamento = valorLinha("BDTIPOLAN").toInt();
    const QVariant chave = valorLinha("BDCHAVEONLINE");
    linha.chaveOnLineNula = chave.isNull();
    linha.chaveOnLine = chave.toString();
    linha.data = valorLinha("BDDATA").toDate();
    linha.debito = valorLinha("BDDEBITO").toInt();
    linha.credito = valorLinha("BDCREDITO").toInt();
    linha.transacao = valorLinha("BDTRANSACAO").toLongLong();
    linha.totLan = int(valorLinha("BDTOTLAN").toLongLong());
    // The state consists of the group that is open now, its row number and its number of entries.
    // The function returns the state that follows from the gesture.
    TEstadoGrupoLancamento estado{FLancamentoDAO->FFiltroLancamento.Expandir, FRecNoExpandir, FTotLanExpandir};
    estado = expandeOuRecolheGrupoLancamento(prGesto, linha, FLancamentoDAO->GetRecNo(), estado,
                                             temCampo("BDCHAVEONLINE"));
    // The new state is stored before the reload, because the statement is built from the Expandir
    // record in the filter.
    FLancamentoDAO->FFiltroLancamento.Expandir = estado.Expandir;
    FRecNoExpandir = estado.FRecNoExpandir;
    FTotLanExpandir = estado.FTotLanExpandir;
    recarrega();
    // Back to the row clicked, where it stands after the reload.
    FLancamentoDAO->First();
    // Record numbers start at 1: a stored row 7 takes 6 steps from the first row. The lower limit
    // of 0 keeps the cursor on the first row when no number is stored.
    FLancamentoDAO->MoveBy(qMax(0, FRecNoExpandir - 1));
    // After the Enter key the focus returns to the grid, so that the keyboard can go on from the
    // same row.
    if (prGesto == TGestoGrupoLancamento::Enter)
        grGrid->setFocus();
    return true;
}

void TfrConsultaLancamento::pVerificaBotoesAgrupar()
{
    const TSistemas &sistemas = hostGlobals().WP_SISTEMAS;
    const bool fiscal = sistemas.Contem(TTypeSistema::Fiscal);
    const bool folha = sistemas.Contem(TTypeSistema::Folha);
    d->mmIntEscFis->setEnabled(fiscal);
    // The tick is removed as well, so that a saved choice for a system the host does not have
    // leaves no trace in the menu.
    if (!fiscal)
        d->mmIntEscFis->setChecked(false);
    d->mmIntRecHum->setEnabled(folha);
    if (!folha)
        d->mmIntRecHum->setChecked(false);
    // Shown while the entry screen reconciles or for the reconciled entries:
    // that view stays ungrouped.
    if (d->semAgrupamento) {
        spAgruparLancamento->setEnabled(false);
        return;
    }
    // One of the three systems is enough to offer the button, though the items inside depend on
    // the tax and payroll systems.
    spAgruparLancamento->setEnabled(fiscal || folha || sistemas.Contem(TTypeSistema::Lalur));
}

void TfrConsultaLancamento::SetTituloPopUpAgrupar()
{
    const auto titulo = [](const char *sistema) {
        return QStringLiteral("Integração ") + TString_QZM::GetFormataTextoPadraoQZM(QString::fromLatin1(sistema), true);
    };
    d->mmIntEscFis->setText(titulo("FISCAL"));
    d->mmIntGesFin->setText(titulo("FINANCEIRO"));
    d->mmIntRecHum->setText(titulo("FOLHA"));
}

// ---------------------------------------------------------------------------
// Filter builder and removal of the filter
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::spRetirarFiltroClick(QObject *sender)
{
    // The removal may be asked for while nothing is open. The empty select gives the list the
    // columns that the code below reads.
    if (!FLancamentoDAO->Active() || FLancamentoDAO->DataSet().FieldCount() == 0)
        FLancamentoDAO->SelectVazio();
    {
        // The text is cleared with the signals blocked; otherwise the empty search line would
        // start a search of its own in the middle of the removal.
        const QSignalBlocker b(edSearch);
        edSearch->clear();
    }
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // These fields keep the column and the kind of search chosen by the user, with an empty text.
    // They are written again after Clear, which would leave the search line without them.
    auto copiaPesquisa = [this, &f] {
        f.FFilterField = getCollumnSearch();
        f.FFilterContent.clear();
        f.FFilterStart = spPesquisaInicio->isChecked();
        f.FFilterEnabled = true;
        f.FTypeFilter = 0;
    };
    copiaPesquisa();
    FOrderByNormal = true;
    // When the filter window asks for the removal itself, it stays open. From elsewhere, the
    // filter windows that belong to this query are closed, while those of other queries stay.
    const bool doFiltro = sender && ehDaClasse(sender, QLatin1String("TfrFiltroLancamentos"));
    if (!doFiltro)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName().toUpper() == QLatin1String("FRFILTROLANCAMENTOS") && filtroDestaTela(w))
                w->close();
    // A bulk alteration is recognised by either of its two class names, and it forces the reload
    // even if the list is not marked as filtered.
    const bool alteracao = sender && (ehDaClasse(sender, QLatin1String("TfrAlteracaoCamposLancamento")) ||
                                      ehDaClasse(sender, QLatin1String("TfrAlteracaoCamposLancamentoNovo")));
    // The reference month is read before the filter is cleared, so the list can go back to it
    // below.
    const int ref = FFiltroRef;
    f.Clear();
    copiaPesquisa();
    if (alteracao || pnRegistrosFiltrados->isVisible()) {
        TfrConsulta_Padrao_QZM::spRetirarFiltroClick(sender);
        // The list goes back to the stored reference month once. The value is then set to 0, so a
        // second removal lists without it.
        if (!alteracao && ref > 0) {
            f.FReferencia = ref;
            FFiltroRef = 0;
        }
        recarrega();
    } else {
        // With no filter shown the list is loaded again with the reconciliation columns hidden.
        carregaLancamentos(false, false);
    }
    spFiltrar->setChecked(false);
    spFiliais->setChecked(false);
    FOrderByNormal = true;
}

void TfrConsultaLancamento::spRepetePesquisaClick(QObject *sender)
{
    // After a bulk alteration the same statement runs again and the cursor returns to its row. A
    // tool button means "find the next match" and goes to the base. Another sender, or none, is
    // ignored.
    if (sender && (ehDaClasse(sender, QLatin1String("TfrAlteracaoCamposLancamento")) ||
                   ehDaClasse(sender, QLatin1String("TfrAlteracaoCamposLancamentoNovo")))) {
        RepeteConsultaNoRegistro();
        return;
    }
    if (qobject_cast<QToolButton *>(sender))
        TfrConsulta_Padrao_QZM::spRepetePesquisaClick(sender);
}

void TfrConsultaLancamento::SearchFilter(const QString &campo, const QString &texto)
{
    TfrConsulta_Padrao_QZM::SearchFilter(campo, texto);
}

void TfrConsultaLancamento::TimerDelayedIncrementalSearchTimer()
{
    // Without the filtering mode the base searches in its own way; the code below handles the
    // search that reads from the server.
    if (!ForcaFiltro()) {
        TfrConsulta_Padrao_QZM::TimerDelayedIncrementalSearchTimer();
        return;
    }
    // The filtering search runs on the server through the entry manager:
    // the text typed is a bound value of its statement.
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    // The lambda is used twice: for the first attempt and, after Clear, for the attempt with the
    // search alone. An empty text switches the search condition off.
    auto copiaPesquisa = [this, &f] {
        f.FFilterField = getCollumnSearch();
        f.FFilterContent = edSearch->text();
        f.FFilterStart = spPesquisaInicio->isChecked();
        f.FFilterEnabled = !edSearch->text().isEmpty();
        f.FTypeFilter = 0;
        FOrderByNormal = true;
    };
    // The grid stays frozen while the list is read again, whatever happens.
    struct GradeCongelada {
        // Disabling in the constructor and enabling in the destructor keeps the pair together,
        // also when the search leaves by an exception.
        QWidget *grade;
        explicit GradeCongelada(QWidget *g) : grade(g) { grade->setEnabled(false); }
        ~GradeCongelada() { grade->setEnabled(true); }
    } congelada(grGrid);
    // For the length of this method SelectLancamento passes its error on after logging it. The old
    // value comes back on the way out, so other loads keep the quiet behaviour.
    const QScopedValueRollback<bool> propaga(d->propagaErroLista, true);
    copiaPesquisa();
    try {
        recarrega();
    } catch (const std::exception &e) {
        // The second attempt is made for one configured customization; elsewhere the first error
        // goes straight to the caller.
        if (!RecuperaPesquisaHabilitada())
            throw;
        // The filter around the search may be what the server cannot run:
        // the failure is recorded and the search tried once more on its own.
        const QString primeira = QString::fromUtf8(e.what()).trimmed();
        TLogEvent log(TAcaoLog::Erro, TLancamentoMGR::Tabela(), FCodEmpresa);
        // The statement is logged before the retry, because the second load replaces comandoAtual.
        log.Add(QStringLiteral("Erro na consulta de lançamentos. SQL: ") + d->comandoAtual.sql());
        log.Gravar(FLancamentoAlterando->GetConnection());
        // Clear drops the companies and conditions too. getSelectLancamentos_X puts the companies
        // back, so the retry searches with the scope of the screen and the typed text.
        f.Clear();
        copiaPesquisa();
        try {
            recarrega();
        } catch (const std::exception &) {
            // When the retry fails as well, the message of the first failure is raised, followed
            // by the statement that was built last.
            throw EZorvanta(primeira + QStringLiteral(" SQL: ") + d->comandoAtual.sql());
        }
    }
    grGrid->setFocus();
}

int TfrConsultaLancamento::FPersonalizacaoRecuperaPesquisa = 0;

bool TfrConsultaLancamento::RecuperaPesquisaHabilitada()
{
    // The default code of 0 switches the retry off. It is on when a code above 0 has been set and
    // equals the host's.
    return FPersonalizacaoRecuperaPesquisa > 0 &&
           hostGlobals().WP_PERSONALIZACAO_CODIGO == FPersonalizacaoRecuperaPesquisa;
}

// ---------------------------------------------------------------------------
// The cells
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::copiaFlagsCores()
{
    // The menu ticks are the source and these flags the copy that the painting reads. A tick
    // changed by code with its signals blocked needs a call here to take effect.
    FPintaLCC = mmLancRateios->isChecked();
    FPintaLanPla = mmLancPlanilhas->isChecked();
    FPintaLanZera = mmLancZeramento->isChecked();
    FPintaOnLine = mmLancOnLine->isChecked();
    FPintaIntegra = mmLancIntegracoes->isChecked();
    FPintaLanConciliado = mmLancConciliados->isChecked();
}

void TfrConsultaLancamento::grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                        TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base sets the text and colours first; the code below replaces what this screen shows in
    // its own way. A field that is not valid keeps the base's result.
    TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (!campo.Valido())
        return;
    const QString nome = campo.FieldName().toUpper();
    // The group test reads the row being painted through campo. linhaDeGrupo would answer for the
    // cursor's row, which is another one for most cells.
    const bool grupo = campo.Existe(QStringLiteral("BDAGRUPADOR")) && !campo.FN(QStringLiteral("BDAGRUPADOR")).IsNull() &&
                       campo.FN(QStringLiteral("BDAGRUPADOR")).AsInteger() == 1;
    // These columns show a picture. For a group row the text is cleared, as it stands for several
    // entries that may differ.
    if (nome == QLatin1String("BDCONCD") || nome == QLatin1String("BDCONCC")) {
        if (grupo)
            texto.clear();
    } else if (nome == QLatin1String("BDTIPOFCONT")) {
        // A null type counts as 0 and is shown as not exported, like the codes other than 1 and 2.
        switch (campo.IsNull() ? 0 : campo.AsInteger()) {
        case 1: texto = QStringLiteral("X-Lançamento de eXpurgo"); break;
        case 2: texto = QStringLiteral("F-Lançamento Fiscal"); break;
        default: texto = QStringLiteral("Não exporta"); break;
        }
    } else if (nome == QLatin1String("BDTIPOLANCFILIAL")) {
        switch (campo.IsNull() ? 0 : campo.AsInteger()) {
        case 1: texto = QStringLiteral("Débito"); break;
        case 2: texto = QStringLiteral("Crédito"); break;
        default: texto = QStringLiteral("Nenhum"); break;
        }
    } else if (nome == QLatin1String("BDCONTABILIZACAO")) {
        // Null and 0 differ here: null means that no book was given and shows "Nenhum", while 0 is
        // a stored choice and shows "Ambas".
        if (campo.IsNull())
            texto = QStringLiteral("Nenhum");
        else
            switch (campo.AsInteger()) {
            case 0: texto = QStringLiteral("Ambas"); break;
            case 1: texto = QStringLiteral("Fiscal"); break;
            case 2: texto = QStringLiteral("Societária"); break;
            default: texto = QStringLiteral("Nenhum"); break;
            }
    } else if (nome == QLatin1String("BDTRANFECHADA") || nome == QLatin1String("BDGRUPO")) {
        // The cell is drawn as a picture by grGrid_Padrao_QZMMostraDadoImagem, so its text must be
        // empty.
        texto.clear();
    } else if (nome == QLatin1String("BDCOMPL") && grupo && campo.Existe(QStringLiteral("BDCHAVEONLINE"))) {
        texto = ComplementoOnLineGrupo(campo, texto);
    }
    if (grupo)
        canvas.Font.setBold(true);
    // The group row and the entries listed under the open group share the
    // menu's background, so the open group reads as one block.
    if (!focado && (grupo || linhaDoGrupoAberto(campo)))
        canvas.BrushColor = QApplication::palette().color(QPalette::Button);
    // The focused cell keeps its selection colours, and the highlights below do not apply to it.
    if (focado)
        return;

    // Colours; a later rule wins.
    auto tipoEntre = [&campo](std::initializer_list<TTypeLancamentos> tipos) {
        // Without the type column the answer is false, so lists that lack it are painted without
        // these colours.
        if (!campo.Existe(QStringLiteral("BDTIPOLAN")))
            return false;
        const int t = int(campo.FN(QStringLiteral("BDTIPOLAN")).AsInteger());
        for (TTypeLancamentos k : tipos)
            if (TTiposLancamentos::getCodigoTipoLancamento(k) == t)
                return true;
        return false;
    };
    auto negrito = [&canvas](const QColor &cor) {
        canvas.FontColor = cor;
        canvas.Font.setBold(true);
    };
    // The tests are not exclusive. An apportioned entry that is also reconciled turns blue first
    // and ends purple and bold when both highlights are on.
    if (FUsaCC && FPintaLCC && campo.Existe(QStringLiteral("BDCHAVELCC")) &&
        campo.FN(QStringLiteral("BDCHAVELCC")).AsInteger() != 0)
        canvas.FontColor = Qt::blue;
    if (FPintaLanPla && tipoEntre({tlPlanilha}))
        canvas.FontColor = QColor(128, 0, 0);
    if (FPintaLanZera && tipoEntre({tlZeramento, tlTransferenciaResultado}))
        negrito(QColor(0, 128, 0));
    if (FPintaOnLine &&
        tipoEntre({tlIntegracaoOnlineFiscal, tlIntegracaoOnlineFinanceiro, tlIntegracaoOnlineFolha, tlZorvantaNet,
                   tlIntegracaoEscritaFiscal, tlItegracaoRecursosHumanos, tlIntegracaoFinanceiro,
                   tlLancamentoEmpreendimentoImob}))
        negrito(Qt::red);
    if (FPintaIntegra &&
        tipoEntre({tlIntegracao_TXT, tlIntegracaoLoteFiscal, tlIntegracaoLoteFolha, tlImportacao_Convenio,
                   tlImportacaoFiscalAnterior, tlGeradorIntegracao, tlIntegracaoAtivoImobilizado,
                   tlImportacaoExtratoBancario, tlImportacaoViaArquivoTxt, tlImportacaoViaArquivoCSV,
                   tlImportadoArquivoTXT_AlteradoAposImportacao}))
        negrito(QColor(128, 128, 0));
    // One reconciled side, debit or credit, is enough for this colour.
    if (FPintaLanConciliado && campo.Existe(QStringLiteral("BDCONCC")) && campo.Existe(QStringLiteral("BDCONCD")) &&
        (consulta_lancamento::verdadeiro(campo.FN(QStringLiteral("BDCONCC")).AsString()) ||
         consulta_lancamento::verdadeiro(campo.FN(QStringLiteral("BDCONCD")).AsString())))
        negrito(QColor(128, 0, 128));
}

bool TfrConsultaLancamento::linhaDoGrupoAberto(const TCampoGrid &campo) const
{
    // The columns compared below come with the grouped statement; without grouping or without them
    // no row can belong to an open group.
    if (FAgrupar.trimmed().isEmpty() || !campo.Existe(QStringLiteral("BDAGRUPADOR")) ||
        !campo.Existe(QStringLiteral("BDGRUPO")) || !campo.Existe(QStringLiteral("BDCHAVEONLINE")))
        return false;
    TLinhaGrupoLancamento l;
    l.chaveOnLine = campo.FN(QStringLiteral("BDCHAVEONLINE")).AsString();
    l.data = campo.FN(QStringLiteral("BDDATA")).AsDate();
    l.debito = int(campo.FN(QStringLiteral("BDDEBITO")).AsInteger());
    l.credito = int(campo.FN(QStringLiteral("BDCREDITO")).AsInteger());
    // The transaction is optional in the statement, and 0 stands for a missing one in the
    // comparison.
    l.transacao = campo.Existe(QStringLiteral("BDTRANSACAO")) ? campo.FN(QStringLiteral("BDTRANSACAO")).AsInteger() : 0;
    // The filter's Expandir record says which group is open. The row belongs to it when the shared
    // function finds that its values match.
    return linhaDoGrupoExpandido(l, FLancamentoDAO->FFiltroLancamento.Expandir);
}

QString TfrConsultaLancamento::ComplementoOnLineGrupo(const TCampoGrid &campo, const QString &texto)
{
    const QString chave = campo.FN(QStringLiteral("BDCHAVEONLINE")).AsString().trimmed();
    // A group without an online key keeps the text that it came with.
    if (chave.isEmpty())
        return texto;
    // An expanded group lists its entries below: its row keeps the complement.
    const TExpandirRecord &e = FLancamentoDAO->FFiltroLancamento.Expandir;
    const QDate data = campo.FN(QStringLiteral("BDDATA")).AsDate();
    // The group is recognised by online key, date, debit and credit together, since one key can
    // appear with several dates or accounts.
    if (!e.ChaveOnLine.isEmpty() && chave == e.ChaveOnLine && data == e.Data &&
        campo.FN(QStringLiteral("BDDEBITO")).AsInteger() == e.Debito &&
        campo.FN(QStringLiteral("BDCREDITO")).AsInteger() == e.Credito)
        return texto;
    const QString empresas = FLancamentoDAO->FFiltroLancamento.GetEmpresasTexto();
    // The helper is kept between cells, because this runs for each group row painted. It is made
    // again when the company or the list of companies changes, as it was created for those values.
    if (!FComplementoOnLine || FComplementoOnLine->GetCodEmp() != FCodEmpresa ||
        FComplementoOnLine->GetEmpresas() != empresas) {
        delete FComplementoOnLine.data();
        FComplementoOnLine = TComplementoOnline::Create(this, FCodEmpresa, empresas, false);
        // The helper reads through the list's connection, so it works on the same database session
        // as the rows on screen.
        FComplementoOnLine->SetConnection(&FLancamentoDAO->GetConnection());
    }
    return FComplementoOnLine->getChaveOnLineComplementoFast(GetChaveOnLineDesagupar(chave), texto, data);
}

void TfrConsultaLancamento::grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                              TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                              int &indice)
{
    TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    if (!campo.Valido())
        return;
    const QString nome = campo.FieldName().toUpper();
    const bool temAgrupador = campo.Existe(QStringLiteral("BDAGRUPADOR"));
    const bool grupo = temAgrupador && !campo.FN(QStringLiteral("BDAGRUPADOR")).IsNull() &&
                       campo.FN(QStringLiteral("BDAGRUPADOR")).AsInteger() == 1;
    if (nome == QLatin1String("BDGRUPO")) {
        // The sign shows what a click will do: minus on the open group and plus on a closed one.
        // The differences list gets no sign.
        if (grupo && !wDiferenca && campo.Existe(QStringLiteral("BDTOTLAN"))) {
            indice = linhaDoGrupoAberto(campo) ? FBMPIndex.Minus : FBMPIndex.Plus;
        }
        return;
    }
    // A group row gets no tick or warning in the other columns, because it has no single state of
    // its own.
    if (grupo)
        return;
    if (nome == QLatin1String("BDCONCD") || nome == QLatin1String("BDCONCC")) {
        // The pending code is 1 for the debit, 2 for the credit and 3 for both. With code 2 the
        // credit column shows the warning, while the debit column shows its normal box.
        const int pendente = campo.Existe(QStringLiteral("BDCONCILIACAOPENDENTE"))
                                 ? int(campo.FN(QStringLiteral("BDCONCILIACAOPENDENTE")).AsInteger())
                                 : 0;
        const bool debito = nome == QLatin1String("BDCONCD");
        if ((debito && (pendente == 3 || pendente == 1)) || (!debito && (pendente == 3 || pendente == 2)))
            indice = FBMPIndex.Warning;
        else
            indice = consulta_lancamento::verdadeiro(campo.AsString()) ? FBMPIndex.Checked : FBMPIndex.UnChecked;
    } else if (nome == QLatin1String("BDTRANFECHADA")) {
        // A closed transaction gets the tick and an open one the cross, both without a box, since
        // the cell cannot be ticked.
        indice = consulta_lancamento::verdadeiro(campo.AsString()) ? FBMPIndex.Checked_SB : FBMPIndex.Checked_X_SB;
    }
}

QString TfrConsultaLancamento::TextoCelula(const QString &campo)
{
    if (!temLinha())
        return QString();
    const int c = grGrid->GetColunaPorNome(campo);
    // A field that is not a grid column is taken from the data set as it is stored, and a field
    // unknown to both gives an empty text.
    if (c < 0)
        return FLancamentoDAO->DataSet().FieldIndex(campo) >= 0 ? FLancamentoDAO->FN(campo).AsString() : QString();
    // Record numbers start at 1 and grid rows at 0, so record 5 is grid row 4. The text is the one
    // that the user sees, with formats and words applied.
    return grGrid->TextoCelula(FLancamentoDAO->GetRecNo() - 1, c);
}

void TfrConsultaLancamento::CopiarCelula()
{
    if (!temLinha())
        return;
    const QString campo = grGrid->GetSelectedField();
    if (campo.isEmpty())
        return;
    QString texto = TextoCelula(campo);
    // A complement of exactly 200 characters may be the beginning of a longer one, so the long
    // text is looked up. A shorter one is copied as it is, without a database read.
    if (campo.compare(QLatin1String("BDCOMPL"), Qt::CaseInsensitive) == 0 && texto.size() == 200) {
        const QString longo =
            complementoLongoLancamento(FLancamentoDAO->GetConnection(), valorLinha("BDCODEMP"), valorLinha("BDCHAVE"));
        // When no long text is stored, the 200 characters of the cell are copied.
        if (!longo.isEmpty())
            texto = longo;
    }
    QApplication::clipboard()->setText(texto);
}

// ---------------------------------------------------------------------------
// Description panel, cost-centre grids, withholding button
// ---------------------------------------------------------------------------

QString TfrConsultaLancamento::descricaoConta(int conta, int participante)
{
    // An account of 0 means that this side of the entry is empty, and so is its description.
    if (conta <= 0)
        return QString();
    // The plan may come from the current row, so the same account number can be described
    // differently from one company to the next.
    const int plano = getCodPlano();
    // The manager is created without a parent; the unique_ptr frees it on each way out.
    std::unique_ptr<TContasPlanosMGR> c(TContasPlanosMGR::GetContaDAO(nullptr, plano, conta));
    if (!c || !c->Active() || c->IsEmpty() || c->FN("BDCODTPLA").AsString().trimmed().isEmpty())
        return QString();
    // The parts are joined in a fixed order: number, BDCTALON, BDAPECTA and name, with " - "
    // between them.
    QString texto = QString::number(conta) + QStringLiteral(" - ") + c->FN("BDCTALON").AsString().trimmed() +
                    QStringLiteral(" - ") + c->FN("BDAPECTA").AsString().trimmed() + QStringLiteral(" - ") +
                    c->FN("BDNOMCTA").AsString().trimmed();
    // The participant is added when the entry has one and the account is marked as using them. If
    // no name is found, the number is left out too.
    if (participante > 0 && c->FN("BDPARTICIPANTE").AsInteger() != 0) {
        const QString nome = nomeParticipanteLancamento(FLancamentoDAO->GetConnection(), participante);
        if (!nome.isEmpty())
            texto += QStringLiteral(" - ") + QString::number(participante) + QStringLiteral(" - ") + nome;
    }
    return texto;
}

void TfrConsultaLancamento::pMostraDescricao_ContaHistorico()
{
    // The labels are cleared first, so a row without some of these data does not show those of the
    // row before.
    for (QLabel *l : {lbDebito, lbCredito, lbHistorico, lbObservacaoDebito, lbObservacaoCredito, lbDescricaoLancamento,
                      lbEmpreendimentoDeb, lbUnidadeDeb, lbEmpreendimentoCre, lbUnidadeCre})
        l->clear();
    // Without a row, for a group row or with a statement that lacks the remarks, the panel stays
    // empty. It is still laid out, so its height remains right.
    if (!temLinha() || !temCampo("BDOBSERVACAODEB") || linhaDeGrupo()) {
        pnContaHistoriocoResize();
        return;
    }
    lbDebito->setText(descricaoConta(valorLinha("BDDEBITO").toInt(), valorLinha("BDCODTERCEIROD").toInt()));
    lbCredito->setText(descricaoConta(valorLinha("BDCREDITO").toInt(), valorLinha("BDCODTERCEIROC").toInt()));
    QString historico;
    const int codHist = valorLinha("BDCODTPHI").toInt();
    if (codHist > 0)
        historico = nomeHistoricoLancamento(FLancamentoDAO->GetConnection(), getCodHistorico(), codHist);
    // The complement joins the history text while its own panel is hidden; otherwise it would be
    // shown twice.
    if (!pnComplementoCompleto->isVisible())
        historico = (historico + QLatin1Char(' ') + valorLinha("BDCOMPL").toString()).trimmed();
    lbHistorico->setText(historico);
    const int pendente = valorLinha("BDCONCILIACAOPENDENTE").toInt();
    // The labels are measured as one line by the layout method, so line breaks become spaces.
    auto semQuebras = [](QString t) {
        return t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    // The remarks are tied to the pending code: 1 shows the debit's, 2 the credit's and 3 both.
    // With 0 they stay empty even when the row has texts.
    if (pendente == 1 || pendente == 3)
        lbObservacaoDebito->setText(QStringLiteral("Observação a débito: ") +
                                    semQuebras(valorLinha("BDOBSERVACAODEB").toString()));
    if (pendente == 2 || pendente == 3)
        lbObservacaoCredito->setText(QStringLiteral("Observação a crédito: ") +
                                     semQuebras(valorLinha("BDOBSERVACAOCRE").toString()));
    // The warning is extra information. If its lookup fails it is left out, and the rest of the
    // description is kept.
    try {
        if (FZORV_EMPRESAS_TLANCARADAO &&
            FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresasOrigem(valorLinha("BDCODEMP").toInt(),
                                                                       valorLinha("BDCHAVE").toLongLong()))
            lbDescricaoLancamento->setText(
                QStringLiteral("Lançamento com contrapartida em outra empresa. Para efetuar qualquer alteração, na tela "
                               "de lançamento deverá selecionar a empresa origem e a respectiva chave."));
    } catch (const std::exception &) {
    }
    // Project and unit labels are filled for companies that post them, and each one when its code
    // is above 0.
    if (FLancaIncorporadora) {
        auto rotuloImob = [this](QLabel *l, const char *prefixo, const char *colCodigo) {
            const int codigo = valorLinha(colCodigo).toInt();
            if (codigo > 0)
                l->setText(QString::fromUtf8(prefixo) + QString::number(codigo));
        };
        rotuloImob(lbEmpreendimentoDeb, "Empreendimento a débito: ", "BDCODEMPREENDIMENTODEB");
        rotuloImob(lbUnidadeDeb, "Unidade imobiliária a débito: ", "BDCODINUSIMOBDEB");
        rotuloImob(lbEmpreendimentoCre, "Empreendimento a crédito: ", "BDCODEMPREENDIMENTOCRE");
        rotuloImob(lbUnidadeCre, "Unidade imobiliária a crédito: ", "BDCODINUSIMOBCRE");
    }
    // The layout follows the texts, because the label widths are measured from them.
    pnContaHistoriocoResize();
}

void TfrConsultaLancamento::pnContaHistoriocoResize()
{
    const int largura = pnContaHistorico->width();
    // The label is made as wide as its text plus 4 pixels, and an empty one gets width 0. The
    // width is returned, so the positions can be worked out from it.
    auto ajusta = [](QLabel *l) {
        const int w = l->text().isEmpty() ? 0 : l->fontMetrics().horizontalAdvance(l->text()) + 4;
        l->resize(w, l->fontMetrics().height() + 2);
        return w;
    };
    const int wd = ajusta(lbDebito), wc = ajusta(lbCredito), wh = ajusta(lbHistorico);
    const int linha = lbDebito->height() + 2;
    // What is left of the width is shared between two gaps. With a panel of 900 and labels of 200,
    // 200 and 190 each gap is (900 - 590 - 10) / 2 = 150, so the labels start at 5, 355 and 705.
    // Long texts keep a gap of at least 30 and run past the right edge instead of over each other.
    const int g = qMax(30, (largura - wd - wc - wh - 10) / 2);
    lbDebito->move(5, 2);
    lbCredito->move(5 + wd + g, 2);
    lbHistorico->move(lbCredito->x() + wc + g, 2);
    int y = 2 + linha;
    if (FLancaIncorporadora) {
        const int we = ajusta(lbEmpreendimentoDeb), wu = ajusta(lbUnidadeDeb), wce = ajusta(lbEmpreendimentoCre);
        ajusta(lbUnidadeCre);
        const int r = largura - we - wu - wce - lbUnidadeCre->width() - 10;
        // A remainder of 200 gives gaps of 50. Below 120 the fixed gap of 30 is used, which also
        // covers a negative remainder.
        const int gi = r >= 120 ? r / 4 : 30;
        lbEmpreendimentoDeb->move(lbDebito->x(), y);
        lbUnidadeDeb->move(lbEmpreendimentoDeb->x() + we + gi, y);
        lbEmpreendimentoCre->move(lbCredito->x(), y);
        lbUnidadeCre->move(lbEmpreendimentoCre->x() + wce + gi, y);
        // The line for projects and units takes up height when the company uses it; otherwise the
        // remarks move up into its place.
        y += linha;
    }
    const int wod = ajusta(lbObservacaoDebito), woc = ajusta(lbObservacaoCredito);
    lbObservacaoDebito->move(5, y);
    lbObservacaoCredito->move(5 + wod + qMax(30, (largura - wod - woc - 10) / 2), y);
    y += linha;
    lbDescricaoLancamento->move(5, y);
    // The warning gets the width of the panel and not that of its text. In a panel narrower than
    // 40 it is kept at 30, so the width does not become negative.
    lbDescricaoLancamento->resize(largura < 40 ? 30 : largura - 10, lbDescricaoLancamento->height());
    // The minimum height follows the last line placed, so the panel grows by one line when the
    // project line is shown.
    pnContaHistorico->setMinimumHeight(y + linha + 2);
}

void TfrConsultaLancamento::mostraGradesCentroCusto()
{
    const bool mostra = FUsaCC && miVisualizar->isChecked();
    // The managers are made when the panel is first needed. Testing the debit one is enough,
    // because the two are created together.
    if (mostra && !FCentroCustoDebitoDAO) {
        FCentroCustoDebitoDAO = TLancamentoCentroCustoMGR::CreateMgr(this);
        FCentroCustoCreditoDAO = TLancamentoCentroCustoMGR::CreateMgr(this);
    }
    pnCentroCusto->setVisible(mostra);
    // The grids are filled after the panel's visibility is set, since the method below skips a
    // panel that is not shown.
    atualizaGradesCentroCusto();
}

void TfrConsultaLancamento::atualizaGradesCentroCusto()
{
    // isVisibleTo asks whether the panel would show with this screen, so it is already true during
    // the first load, before the window appears. Without a current entry the grids are left as
    // they were.
    if (FUsaCC && pnCentroCusto->isVisibleTo(this) && FCentroCustoDebitoDAO && temLinha() && !linhaDeGrupo()) {
        // The row's company comes first, and the company edit replaces it when the statement gives
        // none.
        int empresa = valorLinha("BDCODEMP").toInt();
        if (empresa <= 0 && EditEmpresaAcao())
            empresa = EditEmpresaAcao()->ValorInteger();
        const qint64 chave = valorLinha("BDCHAVE").toLongLong();
        // The split with the centre's name, under the columns the grids
        // show; the trash keeps its own copy of the split per deletion.
        const bool lixeira = FLixeira && temCampo("BDCHAVEEXCLUSAO");
        ChaveRateioLancamento k;
        k.lixeira = lixeira;
        // In the trash the same entry can have been deleted more than once, so the key of the
        // deletion picks the right copy of its split.
        if (lixeira)
            k.chaveExclusao = valorLinha("BDCHAVEEXCLUSAO");
        k.empresa = empresa;
        k.chave = chave;
        try {
            abreRateiosLancamento(*FCentroCustoDebitoDAO, *FCentroCustoCreditoDAO, k);
            // The grids get their managers after both have been opened. On a failure the error is
            // logged, and the screen goes on without the split.
            grCentroCustoDebito->SetDAOFactory(FCentroCustoDebitoDAO);
            grCentroCustoCredito->SetDAOFactory(FCentroCustoCreditoDAO);
        } catch (const std::exception &e) {
            qWarning("TfrConsultaLancamento: %s", e.what());
        }
    }
    if (spDestacar->isChecked()) {
        // The full text is used when the row has it, and the normal complement otherwise. This
        // part does not depend on the cost-centre panel and runs for group rows too.
        QString texto;
        if (temCampo("BDCOMPLEMENTOCOMPLETO") && !valorLinha("BDCOMPLEMENTOCOMPLETO").isNull())
            texto = valorLinha("BDCOMPLEMENTOCOMPLETO").toString();
        else
            texto = valorLinha("BDCOMPL").toString();
        mmComplementoCompleto->setPlainText(texto);
    }
}

void TfrConsultaLancamento::AtualizaDetalhes()
{
    // The current row feeds three places: the description, the split with the long complement, and
    // the withholding button. Code that moves the cursor or reloads calls this method and not the
    // single parts.
    pMostraDescricao_ContaHistorico();
    atualizaGradesCentroCusto();
    pAbilitaY570();
}

void TfrConsultaLancamento::spDestacarClick()
{
    // The visibility changes first, because the description adds the complement to the history
    // when this panel is hidden.
    pnComplementoCompleto->setVisible(spDestacar->isChecked());
    AtualizaDetalhes();
}

void TfrConsultaLancamento::pAbilitaY570()
{
    // The button is disabled before the checks, so an early return or a failing lookup leaves it
    // off. The database is asked when the entry has a credit account.
    spY570->setEnabled(false);
    if (!temLinha() || valorLinha("BDCREDITO").toInt() <= 0)
        return;
    spY570->setEnabled(lancamentoTemRetencaoY570(FLancamentoDAO->GetConnection(), valorLinha("BDCODEMP"), valorLinha("BDCHAVE")));
}

// ---------------------------------------------------------------------------
// Keys and mouse
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A key the grid's filter hands over came from the grid, whether or not
    // its window is the active one.
    const bool naGrade = grGrid->hasFocus() || d->teclaDaGrade;
    // A list that is open but has no columns is first brought to a usable state, because the keys
    // below move and read in it.
    if (FLancamentoDAO && FLancamentoDAO->Active() && FLancamentoDAO->DataSet().FieldCount() == 0)
        spRetirarFiltroClick(nullptr);
    // Each key handled here is marked with TeclaTratada, accepted, and ends the method. A key that
    // finds its condition unmet leaves the switch and goes to the base at the end.
    if (ctrl && key == Qt::Key_End) {
        FLancamentoDAO->Last();
        TeclaTratada();
        event->accept();
        return;
    }
    if (ctrl && key == Qt::Key_C && naGrade) {
        CopiarCelula();
        TeclaTratada();
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is tried in a fixed order: open or close a group, return the entry to the opener,
        // answer the differences query. What is left goes to the base.
        if (naGrade && linhaDeGrupo()) {
            expandeOuRecolheGrupo(TGestoGrupoLancamento::Enter);
            TeclaTratada();
            event->accept();
            return;
        }
        if (naGrade && RetornaLancamento()) {
            TeclaTratada();
            event->accept();
            return;
        }
        // The differences drill-down: the company went to the entry screen,
        // the key goes back as the base's lookup answer.
        if (naGrade && d->fecharDiferencas && IsConsultaRetorno()) {
            TfrConsulta_Padrao_QZM::EscolheRegistro();
            TeclaTratada();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F9:
        // Without a current row F9 is not taken, and the key goes on to the base.
        if (temLinha()) {
            spLancAtualClick();
            TeclaTratada();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F5:
        if (naGrade && spTotLan->isVisible()) {
            spTotLanClick();
            TeclaTratada();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F3:
    case Qt::Key_Delete:
        // The delete keys follow the button: where it is hidden or disabled they do not delete.
        if (spExcluir->isVisible() && spExcluir->isEnabled()) {
            spExcluirClick();
            TeclaTratada();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F11:
        spRetirarFiltroClick(spRetirarFiltro);
        TeclaTratada();
        event->accept();
        return;
    case Qt::Key_F12:
        if (spFiltrar->isEnabled()) {
            // A click would switch the button's tick before its handler runs. The key does the
            // same by hand, so that the handler finds the state it expects.
            spFiltrar->setChecked(!spFiltrar->isChecked());
            spFiltrarClick();
            TeclaTratada();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        if (naGrade) {
            const QString campo = grGrid->GetSelectedField().toUpper();
            // In the trash the space bar ticks the row for recovery when the cursor is in the tick
            // column.
            if (FLixeira && campo == QLatin1String("BDCHECK")) {
                ToggleListaExclusao();
                TeclaTratada();
                event->accept();
                return;
            }
            if (campo == QLatin1String("BDCONCD") || campo == QLatin1String("BDCONCC")) {
                setLancamentoConciliado();
                TeclaTratada();
                event->accept();
                return;
            }
            // The space is swallowed here without an action, so it does not reach the incremental
            // search from a column that shows a picture.
            if (campo == QLatin1String("BDTRANFECHADA")) {
                TeclaTratada();
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    // Typed text in the grid narrows the list, so from then on there is something that "Manter
    // filtro" can keep.
    if (naGrade && spFiltrar->isEnabled() && !event->text().isEmpty())
        spFiltroRapido->setEnabled(true);
    TfrConsulta_Padrao_QZM::FormKeyDown(event);
}

bool TfrConsultaLancamento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGrid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The grid would take these keys for itself (choose, delete, its own
        // search); the screen decides.
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_F3:
        case Qt::Key_F5:
        case Qt::Key_F9:
        case Qt::Key_F11:
        case Qt::Key_F12:
        case Qt::Key_Space: {
            {
                // The flag tells FormKeyDown that the key came from the grid. The inner block ends
                // its life before the result is looked at.
                QScopedValueRollback<bool> daGrade(d->teclaDaGrade, true);
                FormKeyDown(ke);
            }
            // An accepted key stops here, so the grid does not act on it a second time. An ignored
            // one goes on to the base filter below.
            if (ke->isAccepted())
                return true;
            break;
        }
        case Qt::Key_C:
        case Qt::Key_End:
            // C and End are taken over together with Ctrl. Alone they are typing and cursor
            // movement, which belong to the grid.
            if (ke->modifiers() & Qt::ControlModifier) {
                FormKeyDown(ke);
                return true;
            }
            break;
        default:
            break;
        }
        // The grid keeps the typed keys for its incremental search; the
        // screen still sees them as the form's own keys: typing offers
        // "Manter filtro".
        if (spFiltrar->isEnabled() && !ke->text().isEmpty() && ke->text().at(0).isPrint())
            spFiltroRapido->setEnabled(true);
    }
    // The double click opens the entry for queries opened from a balance. In other cases it passes
    // to the base, and on a group row it opens nothing here.
    if (watched == grGrid && event->type() == QEvent::MouseButtonDblClick && FConsultaParaCadastro) {
        if (temLinha() && !linhaDeGrupo()) {
            AbrirLancamento(valorLinha("BDCODEMP").toInt(), valorLinha("BDCHAVE").toLongLong());
            return true;
        }
    }
    if (watched == pnContaHistorico && event->type() == QEvent::Resize)
        pnContaHistoriocoResize();
    // The branch button is refreshed when the mouse enters it, so what it shows is up to date at
    // that moment.
    if (watched == spFiliais && event->type() == QEvent::Enter && SelecionaFiliais)
        SelecionaFiliais->setSPFiliais();
    return TfrConsulta_Padrao_QZM::eventFilter(watched, event);
}

void TfrConsultaLancamento::grGridKeyUp(int key, Qt::KeyboardModifiers mods)
{
    Q_UNUSED(mods);
    // F4 is handled when the key is released. AlterarOuCopiarLancamento takes over from here, and
    // the panels are not refreshed by this method.
    if (key == Qt::Key_F4) {
        AlterarOuCopiarLancamento();
        return;
    }
    // Left and right stay on the same row, so the database reads behind the panels are spared.
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        AtualizaDetalhes();
}

void TfrConsultaLancamento::grGrid_Padrao_QZMCellClick(int coluna)
{
    if (coluna < 0 || coluna >= grGrid->ColunaCount())
        return;
    const QString campo = grGrid->Coluna(coluna).FieldName.toUpper();
    // A click on the sign opens or closes the group. Both extra columns must be in the statement,
    // because the group's state is built from them.
    if (campo == QLatin1String("BDGRUPO") && linhaDeGrupo() && temCampo("BDCHAVEONLINE") && temCampo("BDTOTLAN")) {
        expandeOuRecolheGrupo(TGestoGrupoLancamento::Clique);
        return;
    }
    // The trash's "Recuperar" tick of the row.
    if (FLixeira && campo == QLatin1String("BDCHECK")) {
        ToggleListaExclusao();
        return;
    }
    // A click in a reconciliation column changes the entry's mark at once; the panels are then
    // read again for the row.
    if (campo == QLatin1String("BDCONCD") || campo == QLatin1String("BDCONCC"))
        setLancamentoConciliado();
    AtualizaDetalhes();
}

void TfrConsultaLancamento::EscolheRegistro()
{
    // A group row cannot be chosen, as it is no single entry. It opens or closes, just as with the
    // Enter key.
    if (linhaDeGrupo()) {
        expandeOuRecolheGrupo(TGestoGrupoLancamento::Enter);
        return;
    }
    // True means that the entry has been dealt with or refused with a message. The base's answer
    // to a lookup is used in the remaining cases.
    if (RetornaLancamento())
        return;
    TfrConsulta_Padrao_QZM::EscolheRegistro();
}

// ---------------------------------------------------------------------------
// Returning an entry to the opener
// ---------------------------------------------------------------------------

bool TfrConsultaLancamento::RetornaLancamento()
{
    // A false result does not mean an error: it leaves the answer to the base's lookup.
    if (!temLinha() || linhaDeGrupo())
        return false;
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();

    // Queries opened from a balance have no edit waiting for a key, so the entry is opened in the
    // entry screen.
    if (FConsultaParaCadastro) {
        AbrirLancamento(empresa, chave);
        return true;
    }
    if (abertoPelaBusca()) {
        TfrLancamento *l = telaLancamento();
        const int empresaTela = l->edCODEMP->ValorInteger();
        bool destino = false;
        try {
            // The lookup tells whether this entry is the counterpart of one posted from another
            // company. If it fails, the entry is treated as an ordinary one.
            destino = FZORV_EMPRESAS_TLANCARADAO && FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresasDestino(empresa, chave);
        } catch (const std::exception &) {
        }
        // An entry of another company, or one created by another company's entry, cannot be
        // changed on this screen. The user is told where it came from, and the query stays open.
        if (empresa > 0 && (empresa != empresaTela || destino)) {
            // For a counterpart the origin is read from the row that the lookup has just found.
            // Otherwise the entry's own company is the origin.
            const int origem = destino ? int(FZORV_EMPRESAS_TLANCARADAO->FN("BDCODEMPORIGEM").AsInteger()) : empresa;
            const QString cabeca = QStringLiteral("Este lançamento foi originado na empresa ") + QString::number(origem) +
                                   QStringLiteral(" - ") + NomeEmpresa(origem) + QStringLiteral(".") + QLatin1Char('\r');
            // The hint about F4 is given for an entry that merely belongs to another company, and
            // left out for a counterpart.
            DlgWarOk(cabeca + (destino ? QStringLiteral("^Para alterá-lo favor selecionar a mesma.")
                                       : QStringLiteral("^Para alterá-lo favor selecionar a mesma ou teclar ^F4 sobre a chave.")));
            return true;
        }
        // The query goes first, so that the entry screen is the window the
        // user is in when it takes the key, as if it had been typed there.
        QPointer<TfrLancamento> tela = l;
        // Closing may destroy this screen, so the code below uses local variables. The guarded
        // pointer covers the case in which the entry screen goes with it.
        close();
        if (!tela)
            return true;
        tela->setEnabled(true);
        // Setting the text alone would not load the entry. The Enter sent to the edit starts the
        // same steps as a key typed by the user.
        tela->edCHAVE->setText(QString::number(chave));
        ApertarEnter(tela->edCHAVE);
        return true;
    }
    if (d->dono && ehDaClasse(d->dono, QLatin1String("TfrConsultaDiferencas")) && d->dono->parent() &&
        ehDaClasse(d->dono->parent(), QLatin1String("TfrLancamento"))) {
        if (auto *l = qobject_cast<TfrLancamento *>(d->dono->parent())) {
            l->edCODEMP->SetValorInteger(empresa);
            // The company is validated before the key goes back, because the key is looked up
            // within that company.
            l->edCODEMP->Validar();
            SetEditConsulta(l->edCHAVE);
            SetCampoRetorno(QStringLiteral("BDCHAVE"));
            // The method still returns false, so the base writes the key into the edit chosen
            // above. FormClose reads this flag and closes the differences query as well.
            d->fecharDiferencas = true;
        }
        return false;
    }
    return false;
}

void TfrConsultaLancamento::AbrirLancamento(int empresa, qint64 chave)
{
    // A row without a company or a key, such as an empty one, opens nothing.
    if (empresa <= 0 || chave <= 0)
        return;
    TListaObj params;
    // The parameter list owns the data object, so it is not deleted here. The entry screen is
    // opened by class name and receives the company and the key in it.
    params.AddOwned(new TDadosLancamento(empresa, int(chave)));
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, params);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void uConsultaLancamento_Initialization() { RegisterClass<TfrConsultaLancamento>(QString::fromLatin1(kClasse)); }

void uConsultaLancamento_Finalization() { UnRegisterClass(QString::fromLatin1(kClasse)); }

} // namespace zorv
