/*
 * Lets the user filter accounting entries and prints them as a plain listing with optional totals,
 * or as an analytic listing grouped by error code. Two free functions lay out the pages; the
 * screen class gathers options, fetches rows and answers the report's custom fields and functions.
 * A print request passes through spPreviaImpressaoClick, which validates, calls executaModelo for
 * the rows and montaResumo for the summary, then hands over to the base class. The data pointers
 * and m_resumo carry the results to the report. setControles keeps the option boxes in step with
 * the chosen model, and the later steps rely on that.
 */
#include "entry_maintenance/uRelCriticaLancamentos.h"

#include "entries/uLancamento.h"
#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPlanosHistoricoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/StoredProcedures.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Key of the class registry: registration and removal at the end of this unit must use the same
// text.
constexpr const char *kClasseCritica = "TfrRelCriticaLancamentos";
constexpr const char *kSemDados = "Não há dados a serem impressos.";

// With a pattern, typing is limited by a validator; with a null one, by a length of ten characters
// of any kind. The validator is a child of the edit, because QLineEdit does not take ownership of
// it.
QLineEdit *editCritica(QWidget *pai, const char *nome, const char *padrao)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (padrao)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(padrao)), e));
    else
        e->setMaxLength(10);
    return e;
}

// A null layout leaves the placing of the box to the caller.
QCheckBox *caixaCritica(QWidget *pai, const char *nome, const QString &texto, QLayout *layout)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    if (layout)
        layout->addWidget(c);
    return c;
}

void mensagemCritica(const QString &texto, TMsgDlgTipo tipo = mtInformation)
{
    MessageDlgQZM(texto, tipo, mbOK);
}

// The page header and footer of both models.
void moldura(ReportDefinition &def)
{
    // Needs the orientation of def to be set beforehand, since the width is read here and the
    // right-hand texts are placed from it.
    const qreal w = def.bodyWidthMm();
    def.pageHeader.height = 14;
    def.pageHeader.addText(QRectF(0, 0, w - 40, 5), QStringLiteral("[NomeEmpresa]")).font = ReportDefinition::defaultFont(9, true);
    def.pageHeader.addText(QRectF(w - 40, 0, 40, 5), QStringLiteral("Página [Page] de [TotalPages]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 6, w, 6), QStringLiteral("[TituloRelatorio]")).font = ReportDefinition::defaultFont(10, true);
    def.pageHeader.add(ReportObject::lineObject(QPointF(0, 13), QPointF(w, 13), 0.3));
    def.pageFooter.height = 5;
    def.pageFooter.addText(QRectF(0, 0, w, 5), QStringLiteral("Emitido em [Date] às [Time]"), Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(6);
}

// Prints a key that can be clicked. The object name and the "company,key" tag are a contract with
// ReportClickObject, which tests the name and splits the tag at the comma: company 3 with key 120
// should arrive there as "3,120".
ReportObject &chaveClicavel(ReportBand &band, const QRectF &r, const QString &campoEmpresa, const QString &campoChave)
{
    ReportObject &o = band.addText(r, QStringLiteral("[") + campoChave + QLatin1Char(']'), Qt::AlignRight | Qt::AlignVCenter);
    o.name = QStringLiteral("mmChave");
    o.tag = QStringLiteral("[") + campoEmpresa + QStringLiteral("],[") + campoChave + QLatin1Char(']');
    o.format = ReportFormat::number(0, false);
    return o;
}

} // namespace

// --- templates -----------------------------------------------------------------------------------------

ReportDefinition ModeloCriticaLancamentosNormal(bool totalDia, bool totalMes, bool totalAno, bool totalLote,
                                                bool totalTransacao, bool resumo, bool duasColunas)
{
    // The switches come from the option boxes through GetDefinicaoRelatorio. Column positions are
    // in millimetres; the fixed columns start at the left, the amounts are measured back from the
    // right edge w, and the history text takes what is left between them.
    ReportDefinition def;
    def.name = QStringLiteral("frRelCriticaLancamentos");
    def.orientation = QPageLayout::Landscape;
    def.font = ReportDefinition::defaultFont(7);
    moldura(def);
    const qreal w = def.bodyWidthMm();
    def.columnHeader.height = 5;
    // The history column starts at 108 and is w - 188 wide, so it ends at w - 80, where the first
    // amount column begins. With w = 277 it is 89 wide and ends at 197. Widths here must stay
    // equal to those of the detail band below.
    const struct {
        qreal x, largura;
        const char *titulo;
        bool direita;
    } colunas[] = {{0, 18, "Data", false},          {18, 16, "Chave", true},         {36, 16, "Lote", false},
                   {52, 16, "Transação", true},    {70, 18, "Débito", true},        {88, 18, "Crédito", true},
                   {108, w - 188, "Histórico", false}};
    // The titles hold accented letters in UTF-8, so fromLatin1 would garble them.
    for (const auto &c : colunas)
        def.columnHeader.addText(QRectF(c.x, 0, c.largura, 5), QString::fromUtf8(c.titulo),
                                 c.direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Two columns fill the last 80 mm; a single one uses the last 40 and leaves the 40 before it
    // blank. The group footers and the summary print debit and credit totals side by side in both
    // layouts.
    if (duasColunas) {
        def.columnHeader.addText(QRectF(w - 80, 0, 40, 5), QStringLiteral("Valor débito"), Qt::AlignRight | Qt::AlignVCenter);
        def.columnHeader.addText(QRectF(w - 40, 0, 40, 5), QStringLiteral("Valor crédito"), Qt::AlignRight | Qt::AlignVCenter);
    } else {
        def.columnHeader.addText(QRectF(w - 40, 0, 40, 5), QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter);
    }
    def.columnHeader.add(ReportObject::lineObject(QPointF(0, 5), QPointF(w, 5)));

    // Adds a group that has a footer with both sums and no header. The group is copied into def at
    // the end, so it must be complete by then.
    auto grupo = [&](const QString &condicao, const QString &rotulo) {
        ReportGroup g;
        g.condition = condicao;
        g.footer.height = 5;
        g.footer.addText(QRectF(0, 0, w - 80, 5), rotulo).font = ReportDefinition::defaultFont(7, true);
        ReportObject &d = g.footer.addText(QRectF(w - 80, 0, 40, 5), QStringLiteral("[SUM(prvalor_debito)]"),
                                           Qt::AlignRight | Qt::AlignVCenter);
        d.format = ReportFormat::number(2);
        d.font = ReportDefinition::defaultFont(7, true);
        ReportObject &c = g.footer.addText(QRectF(w - 40, 0, 40, 5), QStringLiteral("[SUM(prvalor_credito)]"),
                                           Qt::AlignRight | Qt::AlignVCenter);
        c.format = ReportFormat::number(2);
        c.font = ReportDefinition::defaultFont(7, true);
        def.groups.push_back(g);
    };
    // Pushed from the widest span to the narrowest: year, month, day. Another order would nest the
    // totals wrongly, a year inside a month. The lot and transaction groups don't meet these on
    // the screen, because setControles allows each kind of total under a single sort order.
    if (totalAno)
        grupo(QStringLiteral("prano"), QStringLiteral("Total do ano [prano]"));
    if (totalMes)
        grupo(QStringLiteral("prmes"), QStringLiteral("Total do mês [FormatReferencia(prmes)]"));
    if (totalDia)
        grupo(QStringLiteral("prdia"), QStringLiteral("Total do dia [prdata]"));
    if (totalLote)
        grupo(QStringLiteral("prlote"), QStringLiteral("Total do lote [prlote]"));
    if (totalTransacao)
        grupo(QStringLiteral("bdtransacao"), QStringLiteral("Total da transação [bdtransacao]"));

    def.detail.height = 4.5;
    def.detail.addText(QRectF(0, 0, 18, 4.5), QStringLiteral("[prdata]"));
    chaveClicavel(def.detail, QRectF(18, 0, 16, 4.5), QStringLiteral("prempresa"), QStringLiteral("prchave"));
    def.detail.addText(QRectF(36, 0, 16, 4.5), QStringLiteral("[prlote]"));
    // A transaction or account code of zero or less prints as blank instead of as 0.
    def.detail.addText(QRectF(52, 0, 16, 4.5), QStringLiteral("[IIF(bdtransacao > 0, IntToStr(bdtransacao), '')]"),
                       Qt::AlignRight | Qt::AlignVCenter);
    def.detail.addText(QRectF(70, 0, 18, 4.5), QStringLiteral("[IIF(prcodigo_debito > 0, IntToStr(prcodigo_debito), '')]"),
                       Qt::AlignRight | Qt::AlignVCenter);
    def.detail.addText(QRectF(88, 0, 18, 4.5),
                       QStringLiteral("[IIF(prcodigo_credito > 0, IntToStr(prcodigo_credito), '')]"),
                       Qt::AlignRight | Qt::AlignVCenter);
    // The function is declared to the report in FormCreate and computed in UserFunction; name and
    // parameter order must agree in all three places.
    def.detail.addText(QRectF(108, 0, w - 188, 4.5),
                       QStringLiteral("[GetComplementoHistorico(prhistorico, prcomplemento, bdcomplementocompleto)]"));
    if (duasColunas) {
        def.detail.addText(QRectF(w - 80, 0, 40, 4.5), QStringLiteral("[prvalor_debito]"), Qt::AlignRight | Qt::AlignVCenter)
            .format = ReportFormat::number(2);
        def.detail.addText(QRectF(w - 40, 0, 40, 4.5), QStringLiteral("[prvalor_credito]"), Qt::AlignRight | Qt::AlignVCenter)
            .format = ReportFormat::number(2);
    } else {
        def.detail.addText(QRectF(w - 40, 0, 40, 4.5), QStringLiteral("[bdvalor]"), Qt::AlignRight | Qt::AlignVCenter).format =
            ReportFormat::number(2);
    }

    def.summary.height = 6;
    def.summary.add(ReportObject::lineObject(QPointF(0, 0.5), QPointF(w, 0.5)));
    def.summary.addText(QRectF(0, 1, w - 80, 5), QStringLiteral("Total geral")).font = ReportDefinition::defaultFont(7, true);
    def.summary.addText(QRectF(w - 80, 1, 40, 5), QStringLiteral("[SUM(prvalor_debito)]"), Qt::AlignRight | Qt::AlignVCenter)
        .format = ReportFormat::number(2);
    def.summary.addText(QRectF(w - 40, 1, 40, 5), QStringLiteral("[SUM(prvalor_credito)]"), Qt::AlignRight | Qt::AlignVCenter)
        .format = ReportFormat::number(2);
    // The summary text sits below the total line, from 7 to 12 mm, hence the band height going
    // from 6 to 12. It may hold one line per company, so it wraps and grows. Its content is
    // m_resumo, supplied by frxUserDataSetGetValue.
    if (resumo) {
        ReportObject &r = def.summary.addText(QRectF(0, 7, w, 5), QStringLiteral("[Resumo]"));
        r.wordWrap = true;
        r.canGrow = true;
        def.summary.height = 12;
    }
    return def;
}

// Lays out the analytic model, one block per error code with a count of its rows. The field names
// are those of the rows that executaModelo puts in m_linhasAnalitico.
ReportDefinition ModeloCriticaLancamentosAnalitico()
{
    ReportDefinition def;
    def.name = QStringLiteral("frRelCriticaLancamentos2");
    def.orientation = QPageLayout::Landscape;
    def.font = ReportDefinition::defaultFont(7);
    moldura(def);
    const qreal w = def.bodyWidthMm();
    ReportGroup erro;
    // Rows of one error must be adjacent or its heading would appear more than once; that is why
    // every sort order in executaModelo starts with BDERRO. The heading is repeated on a new page
    // so that continued rows keep their error text.
    erro.condition = QStringLiteral("BDERRO");
    erro.reprintHeaderOnNewPage = true;
    erro.header.height = 7;
    ReportObject &t = erro.header.addText(QRectF(0, 1, w, 5), QStringLiteral("[BDERRO] - [GetDescErro(BDERRO)]"));
    t.font = ReportDefinition::defaultFont(8, true);
    t.fill = QColor(230, 230, 230);
    erro.footer.height = 5;
    erro.footer.addText(QRectF(0, 0, w, 5), QStringLiteral("Ocorrências: [COUNT()]"), Qt::AlignRight | Qt::AlignVCenter);
    def.groups.push_back(erro);

    def.columnHeader.height = 5;
    // Same scheme as the normal model, with one amount column: the history text starts at 136 and
    // is w - 176 wide, so it ends at w - 40. With w = 277 that is 101 wide, ending at 237.
    const struct {
        qreal x, largura;
        const char *titulo;
        bool direita;   // over a column of numbers
    } colunas[] = {{0, 12, "Empresa", false},         {12, 18, "Data", false},        {30, 16, "Chave", true},
                   {48, 14, "Lote", false},           {62, 16, "Débito", true},       {78, 16, "Crédito", true},
                   {96, 40, "Centro de custo", false}, {136, w - 176, "Histórico", false}};
    for (const auto &c : colunas)
        def.columnHeader.addText(QRectF(c.x, 0, c.largura, 5), QString::fromUtf8(c.titulo),
                                 c.direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    def.columnHeader.addText(QRectF(w - 40, 0, 40, 5), QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter);
    def.columnHeader.add(ReportObject::lineObject(QPointF(0, 5), QPointF(w, 5)));

    def.detail.height = 4.5;
    def.detail.addText(QRectF(0, 0, 12, 4.5), QStringLiteral("[PRCODEMPFILIAL]"));
    def.detail.addText(QRectF(12, 0, 18, 4.5), QStringLiteral("[PRDATA]"));
    chaveClicavel(def.detail, QRectF(30, 0, 16, 4.5), QStringLiteral("PREMPRESA"), QStringLiteral("PRCHAVE"));
    def.detail.addText(QRectF(48, 0, 14, 4.5), QStringLiteral("[PRLOTE]"));
    def.detail.addText(QRectF(62, 0, 16, 4.5), QStringLiteral("[IIF(PRCODIGO_DEBITO > 0, IntToStr(PRCODIGO_DEBITO), '')]"),
                       Qt::AlignRight | Qt::AlignVCenter);
    def.detail.addText(QRectF(78, 0, 16, 4.5), QStringLiteral("[IIF(PRCODIGO_CREDITO > 0, IntToStr(PRCODIGO_CREDITO), '')]"),
                       Qt::AlignRight | Qt::AlignVCenter);
    // A row that carries a cost centre shows code, name and side, such as "15 Obras (D)" when
    // PRDEBCRE is 0 and "(C)" for other values. A row without one leaves the cell blank.
    def.detail.addText(QRectF(96, 0, 40, 4.5),
                       QStringLiteral("[IIF(PRCODTPCC > 0, IntToStr(PRCODTPCC) + ' ' + PRNOMECC + ' (' + "
                                      "IIF(PRDEBCRE = 0, 'D', 'C') + ')', '')]"));
    def.detail.addText(QRectF(136, 0, w - 176, 4.5),
                       QStringLiteral("[GetComplementoHistorico(PRHISTORICO, PRCOMPLEMENTO, BDCOMPLEMENTOCOMPLETO)]"));
    // A cost centre row prints its apportioned amount, other rows the full amount of the entry.
    def.detail.addText(QRectF(w - 40, 0, 40, 4.5),
                       QStringLiteral("[IIF(PRCODTPCC > 0, PRVALORRAT, BDVALOR)]"), Qt::AlignRight | Qt::AlignVCenter)
        .format = ReportFormat::number(2);
    return def;
}

// --- the screen ------------------------------------------------------------------------------------------

TfrRelCriticaLancamentos::TfrRelCriticaLancamentos(QWidget *parent) : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
{
    // The three panels are built before any signal is connected, because setControles touches
    // widgets from all of them. The initial choices made while building therefore don't run the
    // handlers; FormShow brings the controls into line.
    setObjectName(QStringLiteral("frRelCriticaLancamentos"));
    setWindowTitle(QStringLiteral("Relatório Crítica de Lançamentos"));
    montaPainelFiltros();
    montaPainelModelos();
    montaPainelOpcoes();
    LayoutRelatorio()->addStretch(1);
    connect(rgModelos, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { setControles(); });
    connect(rgOrdemContas, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { setControles(); });
    // QCheckBox::clicked comes from the user and not from setChecked, so setControles can untick
    // these boxes without calling itself again.
    for (QCheckBox *c : {cktotdia, cktotmes, cktotano, cktotcta, ckTotTrans})
        connect(c, &QCheckBox::clicked, this, [this] { setControles(); });
    connect(ckCC, &QCheckBox::clicked, this, [this] { ckCCClick(); });
    // The summary box shares the handler of the cost centre box, which just settles the value
    // column choice again from the state of ckCC.
    connect(ckImpResumo, &QCheckBox::clicked, this, [this] { ckCCClick(); });
    connect(cbTransacao, &QComboBox::currentIndexChanged, this, [this](int) { cbTransacaoChange(); });
}

// m_linhasAnalitico is a unique_ptr, so the destructor is generated here, where ClientDataSet is a
// complete type.
TfrRelCriticaLancamentos::~TfrRelCriticaLancamentos() = default;

// Builds the filter grid: labels in columns 0 and 2, edits in 1 and 3. The order of the combo
// items matters, since their positions are later passed on as numbers.
void TfrRelCriticaLancamentos::montaPainelFiltros()
{
    gbFiltros = new QGroupBox(QStringLiteral(" Filtros"), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    auto *g = new QGridLayout(gbFiltros);
    // The period edits of the base, in this screen's filter group.
    gbData->hide();
    rgContabilizacao->hide();
    lbDatIni->setText(QStringLiteral("Data inicial:"));
    lbDatFin->setText(QStringLiteral("Data final:"));
    // Adding the widgets to this grid makes them children of gbFiltros. As children of the hidden
    // gbData they would stay hidden too.
    g->addWidget(lbDatIni, 0, 0);
    g->addWidget(edDatIni, 0, 1);
    g->addWidget(lbDatFin, 0, 2);
    g->addWidget(edDatFin, 0, 3);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    // The period starts as the current month. The last day is found as the first of the next month
    // less one day, so month lengths and leap years need no table: 1 February 2024 gives 1 March,
    // then 29 February.
    edDatIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDatFin->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    auto par = [&](int linha, const QString &r1, QLineEdit *e1, const QString &r2, QLineEdit *e2) {
        g->addWidget(new QLabel(r1, gbFiltros), linha, 0);
        g->addWidget(e1, linha, 1);
        g->addWidget(new QLabel(r2, gbFiltros), linha, 2);
        g->addWidget(e2, linha, 3);
    };
    // Keys: ten digits, zero refused; transactions: zero accepted.
    edChaveIni = editCritica(gbFiltros, "edChaveIni", "[1-9][0-9]{0,9}");
    edChaveFim = editCritica(gbFiltros, "edChaveFim", "[1-9][0-9]{0,9}");
    edLoteIni = editCritica(gbFiltros, "edLoteIni", nullptr);
    edLoteFim = editCritica(gbFiltros, "edLoteFim", nullptr);
    edTransIni = editCritica(gbFiltros, "edTransIni", "[0-9]{0,10}");
    edTransFim = editCritica(gbFiltros, "edTransFim", "[0-9]{0,10}");
    par(1, QStringLiteral("Chave inicial:"), edChaveIni, QStringLiteral("Chave final:"), edChaveFim);
    par(2, QStringLiteral("Lote inicial:"), edLoteIni, QStringLiteral("Lote final:"), edLoteFim);
    par(3, QStringLiteral("Transação inicial:"), edTransIni, QStringLiteral("Transação final:"), edTransFim);
    // An empty list selects nothing (-1); a filled one starts on its first item.
    auto combo = [&](const char *nome, const QStringList &itens) {
        auto *c = new TComboBox_Padrao_QZM(gbFiltros);
        c->setObjectName(QString::fromLatin1(nome));
        c->SetItems(itens);
        c->SetItemIndex(itens.isEmpty() ? -1 : 0);
        return c;
    };
    // Position 0 becomes 99 in spPreviaImpressaoClick, while 1 and 2 are passed on as they are.
    // Inserting or moving an item changes which book is asked for.
    cbContabilizacao = combo("cbContabilizacao", {QStringLiteral("Todos"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    cbTransacao = combo("cbTransacao", {QStringLiteral("Todas"), QStringLiteral("Aberta"), QStringLiteral("Fechada")});
    // Starts empty; FormCreate fills it.
    cbTipoLanc = combo("cbTipoLanc", {});
    g->addWidget(new QLabel(QStringLiteral("Contabilização:"), gbFiltros), 4, 0);
    g->addWidget(cbContabilizacao, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Transação:"), gbFiltros), 4, 2);
    g->addWidget(cbTransacao, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo de lançamento:"), gbFiltros), 5, 0);
    g->addWidget(cbTipoLanc, 5, 1, 1, 3);
    LayoutRelatorio()->addWidget(gbFiltros);
}

// Positions in these three groups are used as numbers elsewhere: 1 in rgModelos means analytic, 2
// in rgModelo2 is the item tied to rural producers, and rgOrdemContas selects the sort order and
// decides which totals are allowed. Items must not be reordered without changing those places.
void TfrRelCriticaLancamentos::montaPainelModelos()
{
    auto *linha = new QHBoxLayout;
    rgModelos = new TRadioGroup_Padrao_QZM(QStringLiteral("Modelo"),
                                           {QStringLiteral("Normal"), QStringLiteral("Analítico de lançamento")}, this);
    rgModelos->setObjectName(QStringLiteral("rgModelos"));
    rgModelos->SetItemIndex(0);
    rgModelo2 = new TRadioGroup_Padrao_QZM(QStringLiteral("Modelo analítico de lançamentos"),
                                           {QStringLiteral("Lançamentos"), QStringLiteral("Centros de custos"),
                                            QStringLiteral("Livro caixa produtor rural"), QStringLiteral("Todos")},
                                           this);
    rgModelo2->setObjectName(QStringLiteral("rgModelo2"));
    rgModelo2->SetItemIndex(0);
    rgOrdemContas = new TRadioGroup_Padrao_QZM(QStringLiteral(" Ordenação"),
                                               {QStringLiteral("Chave"), QStringLiteral("Data"), QStringLiteral("Lote"),
                                                QStringLiteral("Transação")},
                                               this);
    rgOrdemContas->setObjectName(QStringLiteral("rgOrdemContas"));
    rgOrdemContas->SetItemIndex(0);
    linha->addWidget(rgModelos);
    linha->addWidget(rgModelo2);
    linha->addWidget(rgOrdemContas);
    LayoutRelatorio()->addLayout(linha);
}

// Builds the option and total boxes. Their enabled state is not decided here but in setControles,
// ckCCClick and cbTransacaoChange.
void TfrRelCriticaLancamentos::montaPainelOpcoes()
{
    gbOpcoes = new QGroupBox(QStringLiteral(" Opções de impressão "), this);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *g = new QGridLayout(gbOpcoes);
    auto *col1 = new QVBoxLayout;
    auto *col2 = new QVBoxLayout;
    ckDestacarFiliais = caixaCritica(gbOpcoes, "ckDestacarFiliais", QStringLiteral("Imprime filiais"), col1);
    ckCC = caixaCritica(gbOpcoes, "ckCC", QStringLiteral("Imprime centro de custo"), col1);
    ckImpResumo = caixaCritica(gbOpcoes, "ckImpResumo", QStringLiteral("Imprime resumo"), col1);
    ckLote = caixaCritica(gbOpcoes, "ckLote", QStringLiteral("Imprime lotes"), col1);
    ckDatasDif = caixaCritica(gbOpcoes, "ckDatasDif", QStringLiteral("Imprimir somente datas com diferenças"), col2);
    ckDestacarDiferencas = caixaCritica(gbOpcoes, "ckDestacarDiferencas", QStringLiteral("Destacar diferenças"), col2);
    ckImprimirLancSemTrans =
        caixaCritica(gbOpcoes, "ckImprimirLancSemTrans", QStringLiteral("Imprimir lançamentos sem transação"), col2);
    g->addLayout(col1, 0, 0);
    g->addLayout(col2, 0, 1);
    LayoutRelatorio()->addWidget(gbOpcoes);

    auto *linha = new QHBoxLayout;
    gbTotais = new QGroupBox(QStringLiteral(" Totais "), this);
    gbTotais->setObjectName(QStringLiteral("gbTotais"));
    auto *t = new QHBoxLayout(gbTotais);
    cktotdia = caixaCritica(gbTotais, "cktotdia", QStringLiteral("Total dia"), t);
    cktotmes = caixaCritica(gbTotais, "cktotmes", QStringLiteral("Total mês"), t);
    cktotano = caixaCritica(gbTotais, "cktotano", QStringLiteral("Total ano"), t);
    cktotcta = caixaCritica(gbTotais, "cktotcta", QStringLiteral("Total lote"), t);
    ckTotTrans = caixaCritica(gbTotais, "ckTotTrans", QStringLiteral("Total transação"), t);
    // The listing receives the position plus one, that is 1 or 2 columns, and the template is told
    // whether position 1 is chosen.
    rgColunaValores =
        new TRadioGroup_Padrao_QZM(QStringLiteral("Coluna de valores"), {QStringLiteral("1 coluna"), QStringLiteral("2 colunas")}, this);
    rgColunaValores->setObjectName(QStringLiteral("rgColunaValores"));
    rgColunaValores->SetColumns(2);
    rgColunaValores->SetItemIndex(0);
    // Disabled until FormShow runs setControles, which opens the choice for the normal model.
    rgColunaValores->setEnabled(false);
    linha->addWidget(gbTotais, 1);
    linha->addWidget(rgColunaValores);
    LayoutRelatorio()->addLayout(linha);
}

void TfrRelCriticaLancamentos::FormCreate()
{
    pnRelatorio_Padrao->setToolTip(QString());
    // Both boxes are handed over before the base FormCreate runs, so that it can already find
    // them.
    SetCheckBoxCC(ckCC);
    FCheckBoxFiliais = ckDestacarFiliais;
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate();
    setDefaultField(QStringLiteral("Empresa"));
    // Owned by the screen but deleted earlier, in FormClose. Every query of this report goes
    // through this object or its connection.
    FLancamentos = new TLancamentoMGR(this, QString(), QString());
    FLancamentos->setObjectName(QStringLiteral("FLancamentos"));
    FDAOContas = TContasPlanosMGR::CreateMgr(this);
    FDAOHistorico = TPlanosHistoricoMGR::CreateMgr(this);
    FDAOCentros = TCentros_TPCCMGR::CreateMgr(this);
    // montaResumo calls this routine, so it has to be registered before the first preview. The
    // unit's initialization registers it as well.
    TLancamentoMGR::RegistraProcedimentoTotaisCritica();
    // Declares to the report engine the two functions used in the templates. The computation is in
    // UserFunction, which matches them by name.
    addFunction(QStringLiteral("function GetDescErro(prErro: Integer): String"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna a descrição do erro informado (para o Modelo 2)."));
    addFunction(QStringLiteral("function GetComplementoHistorico(prHistorico, prComplemento, prComplementoBlob : String) "
                               ": String"),
                QStringLiteral("Zorvanta"), QStringLiteral("Retorna o complemento com histórico contábil"));
    cbTipoLanc->SetItems(TTiposLancamentos::getListaTipoLancamento());
    // The listing filters by the text of this combo, so a first item is chosen if filling the list
    // left none selected.
    if (cbTipoLanc->count() > 0 && cbTipoLanc->ItemIndex() < 0)
        cbTipoLanc->SetItemIndex(0);
    setReportDll(FDllReportZrv);
}

// Brings the controls into a consistent state once the base has shown the screen. setControles
// comes first; ckCCClick then forces two value columns if the cost centre box is ticked.
void TfrRelCriticaLancamentos::FormShow()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormShow();
    wImpressaoVideo = false;
    setControles();
    ckCCClick();
    for (QLineEdit *e : {edChaveIni, edChaveFim, edTransIni, edTransFim})
        e->setMinimumWidth(80);
}

// The data pointers don't own what they point to: one refers to a source obtained from
// FLancamentos, the other to m_linhasAnalitico. They are cleared before those objects go, so that
// neither is left dangling.
void TfrRelCriticaLancamentos::FormClose()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormClose();
    frxFonteDados = nullptr;
    frxDBDados = nullptr;
    delete FLancamentos;
    FLancamentos = nullptr;
    m_linhasAnalitico.reset();
}

// Runs the base step, then, if the parent is the rural cash-book export screen, copies its filters
// and starts a preview at once. With another parent, or none, the user fills in the screen.
void TfrRelCriticaLancamentos::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::SetListaObj(lista);
    QObject *dono = parent();
    // className() includes the namespace, so the comparison looks at the end of the name.
    if (!dono || !QString::fromLatin1(dono->metaObject()->className()).endsWith(QLatin1String("TfrExportacaoLCDProdutorRural")))
        return;
    // Opened by the producer's cash-book export: its company and period.
    auto *empresa = dono->findChild<TEdit_Codigo_Search_QZM *>(QStringLiteral("edCODEMP"));
    // The edits are found by object name. If one is renamed over there, findChild returns null and
    // that filter keeps its present value.
    auto *ini = dono->findChild<TEdit_Date_Padrao_QZM *>(QStringLiteral("edDataIni"));
    auto *fim = dono->findChild<TEdit_Date_Padrao_QZM *>(QStringLiteral("edDataFim"));
    if (empresa) {
        edCODEMP->SetValorInteger(empresa->ValorInteger());
        edCODEMP->Vale();
    }
    edDatIni->setFocus();
    if (ini)
        edDatIni->SetData(ini->GetData());
    if (fim)
        edDatFin->SetData(fim->GetData());
    // The order matters. setControles may disable item 2 and move the choice back to 0 when the
    // company is not marked as a rural producer, so the item is enabled and selected after it. The
    // other way round, the selection could be lost.
    rgModelos->SetItemIndex(1);
    setControles();
    rgModelo2->SetItemEnabled(2, true);
    rgModelo2->SetItemIndex(2);
    // Passing the preview button as sender marks the run as a screen preview.
    spPreviaImpressaoClick(spPreviaImpressao);
}

// The company decides whether the rural producer item may be chosen, so the controls are settled
// again after each search.
void TfrRelCriticaLancamentos::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPAfterSearch(sender, campos);
    setControles();
}

TfrLancamento *TfrRelCriticaLancamentos::TelaLancamento() const { return qobject_cast<TfrLancamento *>(FTelaLancamento.data()); }

// Single test for the model. No selection (-1) counts as the normal one.
bool TfrRelCriticaLancamentos::analitico() const { return rgModelos->ItemIndex() == 1; }

// Recomputes which options are available from the model, the sort order, the company and the cost
// centre box. It can be called at any time and as often as needed; the handlers of the radio
// groups and total boxes, FormShow and the company search all do so.
void TfrRelCriticaLancamentos::setControles()
{
    const bool ana = analitico();
    rgModelo2->setEnabled(ana);
    if (ana) {
        // The rural item needs a chosen company that is marked as a producer. If it was selected
        // and is no longer allowed, the choice falls back to the first item instead of staying on
        // a disabled one.
        const bool rural = edCODEMP->ValorInteger() > 0 && edCODEMP->getProdutorRural();
        rgModelo2->SetItemEnabled(2, rural);
        if (!rural && rgModelo2->ItemIndex() == 2)
            rgModelo2->SetItemIndex(0);
    }
    // Disabling also unticks. The query and template code reads isChecked() without looking at the
    // enabled state, so a tick left on a grey box would still take effect. Enabling does not bring
    // an old tick back.
    const auto habilita = [](QCheckBox *c, bool on) {
        c->setEnabled(on);
        if (!on)
            c->setChecked(false);
    };
    // ckDestacarFiliais is left out of this list because the analytic model uses it as well, to
    // choose its companies.
    for (QCheckBox *c : {ckCC, ckImpResumo, ckLote, ckDatasDif, ckDestacarDiferencas, ckImprimirLancSemTrans})
        habilita(c, !ana);
    gbTotais->setEnabled(!ana);
    if (ana) {
        rgColunaValores->SetItemIndex(0);
        rgColunaValores->setEnabled(false);
    } else {
        // With cost centres printed, two columns are compulsory and the choice stays locked, as in
        // ckCCClick.
        rgColunaValores->setEnabled(!ckCC->isChecked());
    }
    // A total makes sense when its rows are adjacent, so each kind needs its sort order: 1 (date)
    // for day, month and year, 2 for lot, 3 for transaction. Going from date to lot unticks the
    // three date totals; sorting by key (0) allows none.
    const int ordem = rgOrdemContas->ItemIndex();
    for (QCheckBox *c : {cktotdia, cktotmes, cktotano})
        habilita(c, !ana && ordem == 1);
    habilita(cktotcta, !ana && ordem == 2);
    habilita(ckTotTrans, !ana && ordem == 3);
    // Must come after the loop above, which enabled ckImprimirLancSemTrans without regard to the
    // transaction filter.
    if (!ana)
        cbTransacaoChange();
}

// Printing cost centres selects two value columns and locks the choice. Unticking unlocks it but
// leaves two columns selected until the user changes that. Nothing is done in the analytic model,
// where setControles keeps the group disabled.
void TfrRelCriticaLancamentos::ckCCClick()
{
    if (analitico())
        return;
    if (ckCC->isChecked()) {
        rgColunaValores->SetItemIndex(1);
        rgColunaValores->setEnabled(false);
    } else {
        rgColunaValores->setEnabled(true);
    }
}

// Entries without a transaction can be asked for when the filter is on "Todas" (0, or -1 with
// nothing selected). "Aberta" or "Fechada" unticks and disables the box. The early return keeps
// the analytic model from enabling it again.
void TfrRelCriticaLancamentos::cbTransacaoChange()
{
    if (analitico())
        return;
    const bool todas = cbTransacao->ItemIndex() <= 0;
    if (!todas)
        ckImprimirLancSemTrans->setChecked(false);
    ckImprimirLancSemTrans->setEnabled(todas);
}

QString TfrRelCriticaLancamentos::getTituloRelatorio()
{
    return QStringLiteral("Crítica de lançamentos de ") + edDatIni->text() + QStringLiteral(" a ") + edDatFin->text();
}

// Slashes in the dates would be taken as folder separators, so 01/03/2024 becomes 01-03-2024.
QString TfrRelCriticaLancamentos::GetNomeArquivoPDF()
{
    QString nome = windowTitle() + QStringLiteral(" de ") + edDatIni->text() + QStringLiteral(" até ") + edDatFin->text();
    return nome.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Runs a preview or a print: clear the last results, check dates and selections, fetch the rows
// under a status window, then let the base class produce the report. Each failed check shows a
// message and returns before any query, and an empty result ends the run before the base is
// called.
void TfrRelCriticaLancamentos::spPreviaImpressaoClick(QObject *sender)
{
    wImpressaoVideo = sender == spPreviaImpressao;
    // Results of the previous run are dropped first. A leftover m_dias would restrict the new
    // listing to old days, and a leftover pointer could offer the other model's rows.
    m_dias.reset();
    m_resumo.clear();
    frxDBDados = nullptr;
    frxFonteDados = nullptr;
    const QString cnpj = GetCNPJ();
    Q_UNUSED(cnpj);

    if (!edDatIni->ValidaData()) {
        mensagemCritica(QString::fromUtf8(kSemDados));
        edDatIni->setFocus();
        return;
    }
    // The order first: the final edit's own check would refuse it in other words.
    const QDate inicial = edDatIni->GetData(), final_ = edDatFin->GetData();
    // An empty or invalid final date skips this comparison and is left to ValidaData below. Equal
    // dates pass, giving a period of one day.
    if (final_.isValid() && final_ < inicial) {
        mensagemCritica(QStringLiteral("A data final deve ser posterior ou igual à data inicial."), mtWarning);
        mensagemCritica(QString::fromUtf8(kSemDados));
        edDatFin->setFocus();
        return;
    }
    if (!edDatFin->ValidaData()) {
        mensagemCritica(QString::fromUtf8(kSemDados));
        edDatFin->setFocus();
        return;
    }
    // The box is ticked in the normal model alone, as setControles clears it for the other.
    // Without a selector object the check is skipped; with one, an empty selection opens its list
    // so that the user can choose.
    if (ckCC->isChecked() && SelecionaCentroCustos && SelecionaCentroCustos->GetCheckedCount() == 0) {
        mensagemCritica(QStringLiteral("Verifique se existem centros de custos selecionados."));
        SelecionaCentroCustos->getLista(QString(), true);
        return;
    }
    if (ckDestacarFiliais->isChecked() && SelecionaFiliais && SelecionaFiliais->getCountChecked() == 0) {
        mensagemCritica(QStringLiteral("Verifique se há filiais selecionadas."));
        SelecionaFiliais->getLista(true);
        return;
    }

    // Declared outside the block so that the message about missing rows comes after the status
    // window is finished and the cursor restored.
    bool temLinhas = false;
    {
        auto status = TfrStatusProcesso::createStatusProcess(this, 0);
        status->setCaption(QStringLiteral("Relatório crítica de lançamentos, Aguarde..."));
        status->setPrimaryStatusLabel(QStringLiteral("Período de ") + edDatIni->text() + QStringLiteral(" até ") +
                                      edDatFin->text());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Undoes the wait cursor and finishes the status window on every way out of the block,
        // including the early return and an exception. Declared after status, it is destroyed
        // before it, so s is still valid in the destructor.
        struct Restaura {
            TfrStatusProcesso *s;
            ~Restaura()
            {
                s->Finalize();
                QApplication::restoreOverrideCursor();
            }
        } restaura{status.get()};
        const int livro = cbContabilizacao->ItemIndex() <= 0 ? 99 : cbContabilizacao->ItemIndex();
        const QString codigo = QString::number(edCODEMP->ValorInteger());
        // First of two steps for the option that limits the listing to days with differences: the
        // routine returns the days, and m_dias then passes them to the listing and the summary.
        if (ckDatasDif->isChecked() && !analitico()) {
            const ResultRows r = StoredProcedures::call(
                TLancamentoMGR::ProcedimentoDiferencas(), FLancamentos->GetConnection(),
                {codigo, inicial, final_, livro, 1, 0});
            // The days are handed on as values, never written into a statement.
            QList<QDate> wDatas;
            for (int i = 0; i < r.size(); ++i)
                wDatas << r.value(i, QStringLiteral("PRDATA")).toDate();
            // No day found has to end the run here. Going on with m_dias unset would mean no
            // restriction, and the whole period would be listed.
            if (wDatas.isEmpty()) {
                status->Finalize();
                mensagemCritica(QString::fromUtf8(kSemDados));
                return;
            }
            m_dias = wDatas;
        }
        const QString wCC = ckCC->isChecked() && SelecionaCentroCustos ? SelecionaCentroCustos->GetCheckedItens() : QString();
        // A comma-separated list of the ticked branches, or the company's own code if none is
        // ticked or there is no selector.
        const QString wFiliais = SelecionaFiliais && SelecionaFiliais->getCountChecked() > 0
                                     ? SelecionaFiliais->getCheckedItens()
                                     : codigo;
        // The normal model and the summary receive wFiliais; the analytic model receives this
        // list, which contains the branches when their box is ticked and otherwise just the
        // company.
        const QString wCodEmpFiliais = ckDestacarFiliais->isChecked() ? wFiliais : codigo;
        temLinhas = executaModelo(wFiliais, wCodEmpFiliais, wCC, livro);
        if (temLinhas && ckImpResumo->isChecked())
            montaResumo(wFiliais, livro);
    }
    if (!temLinhas) {
        mensagemCritica(QString::fromUtf8(kSemDados));
        return;
    }
    // Last step, since the report built from here on reads the data pointers and m_resumo set
    // above.
    TfrRelatorio_Padrao_Empresa_Zorvanta::spPreviaImpressaoClick(sender);
}

bool TfrRelCriticaLancamentos::executaModelo(const QString &filiais, const QString &empresasAnalitico,
                                             const QString &centros, int livro)
{
    // Runs the query of the chosen model and returns whether it found rows. On success it sets one
    // data pointer, frxFonteDados for the normal model and frxDBDados for the analytic one; the
    // other stays null, as the caller cleared both.
    if (!analitico()) {
        // Arguments go by position. The tick boxes are passed as 1 or 0, the column choice as 1 or
        // 2, and a null pointer in place of the days means that no day list was made.
        const bool tem = FLancamentos->GetRelatorioCriticaLanc(
            filiais, edDatIni->GetData(), edDatFin->GetData(), edChaveIni->text().trimmed(), edChaveFim->text().trimmed(),
            edLoteIni->text(), edLoteFim->text(), edTransIni->text(), edTransFim->text(), centros,
            rgOrdemContas->ItemIndex(), rgColunaValores->ItemIndex() + 1, cktotdia->isChecked() ? 1 : 0,
            cktotmes->isChecked() ? 1 : 0, cktotano->isChecked() ? 1 : 0, cktotcta->isChecked() ? 1 : 0,
            m_dias ? &*m_dias : nullptr, ckImprimirLancSemTrans->isChecked() ? 1 : 0, cbTipoLanc->currentText(), livro,
            true, cbTransacao->ItemIndex() < 0 ? 0 : cbTransacao->ItemIndex());
        if (tem)
            frxFonteDados = FLancamentos->FonteCriticaLancamentos();
        return tem;
    }
    TLancamentoMGR::OpcoesCriticaAnalitica o;
    // Turns the list into numbers, ignoring blanks and empty parts: "3, 7," gives 3 and 7.
    for (const QString &p : empresasAnalitico.split(QLatin1Char(','), Qt::SkipEmptyParts))
        o.empresas << p.trimmed().toInt();
    o.dataInicial = edDatIni->GetData();
    o.dataFinal = edDatFin->GetData();
    o.chaveInicial = edChaveIni->text();
    o.chaveFinal = edChaveFim->text();
    o.loteInicial = edLoteIni->text();
    o.loteFinal = edLoteFim->text();
    o.transacaoInicial = edTransIni->text();
    o.transacaoFinal = edTransFim->text();
    o.familias = rgModelo2->ItemIndex() < 0 ? 0 : rgModelo2->ItemIndex();
    o.incorporadora = hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora);
    o.produtorRural = edCODEMP->getProdutorRural();
    o.cnpj = GetCNPJ();
    // Created on the first analytic preview and reused by later ones, until FormClose frees it.
    if (!m_linhasAnalitico)
        m_linhasAnalitico = std::make_unique<ClientDataSet>();
    const bool tem = FLancamentos->GetCriticaAnalitica(o, *m_linhasAnalitico);
    if (tem) {
        // One entry per item of rgOrdemContas, in the same order: key, date, lot, transaction.
        // BDERRO leads each of them because the template groups by it.
        static const char *const ordens[] = {"BDERRO;PRCHAVE;PRSEQUENCIA", "BDERRO;PRDATA;PREMPRESA;PRCHAVE;PRSEQUENCIA",
                                             "BDERRO;PRLOTE;PRSEQUENCIA", "BDERRO;BDTRANSACAO;PRDATA;PRSEQUENCIA"};
        // No selection (-1) sorts by key, and the index can't leave the array.
        const int i = std::clamp(rgOrdemContas->ItemIndex(), 0, 3);
        m_linhasAnalitico->SetIndexFieldNames(QString::fromLatin1(ordens[i]));
        m_linhasAnalitico->First();
        frxDBDados = m_linhasAnalitico.get();
    }
    return tem;
}

// The per-company summary: counts, totals and differences of the same
// entries the listing chose, from the totals routine.
void TfrRelCriticaLancamentos::montaResumo(const QString &filiais, int livro)
{
    // The limits travel as named values, and an empty edit is sent as an empty text.
    QVariantMap faixa;
    faixa.insert(QStringLiteral("chaveInicial"), edChaveIni->text().trimmed());
    faixa.insert(QStringLiteral("chaveFinal"), edChaveFim->text().trimmed());
    faixa.insert(QStringLiteral("loteInicial"), edLoteIni->text().trimmed());
    faixa.insert(QStringLiteral("loteFinal"), edLoteFim->text().trimmed());
    // Stays an invalid QVariant when no day list was made, which differs from an empty list.
    QVariant dias;
    if (m_dias) {
        QVariantList l;
        for (const QDate &d : *m_dias)
            l << d;
        dias = l;
    }
    const ResultRows r = StoredProcedures::call(
        TLancamentoMGR::ProcedimentoTotaisCritica(), FLancamentos->GetConnection(),
        {filiais, edDatIni->GetData(), edDatFin->GetData(), faixa, GetRefMicro(), livro, 0,
         cbTransacao->ItemIndex() < 0 ? 0 : cbTransacao->ItemIndex(),
         ckImprimirLancSemTrans->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), dias});
    // The dataset is built once, from the columns of the first result, and kept for later
    // previews. Later results must therefore bring the same columns in the same order.
    if (!wConsultaResumo) {
        wConsultaResumo = new ClientDataSet(this);
        wConsultaResumo->setObjectName(QStringLiteral("Resumo"));
        // The company code and the counts (BDQTD...) are integers; every other column is treated
        // as an amount.
        for (const QString &col : r.columns)
            wConsultaResumo->AddFieldDef(col, col == QLatin1String("BDCODEMP") || col.startsWith(QLatin1String("BDQTD"))
                                                  ? FieldType::Integer
                                                  : FieldType::Currency);
        wConsultaResumo->CreateDataSet();
        wConsultaResumo->SetLogChanges(false);
    }
    // Without this, the companies of the previous preview would remain in front of the new ones.
    wConsultaResumo->EmptyDataSet();
    std::vector<QVariant> valores;
    // AppendRows takes one flat list, row after row, so two rows of ten columns become twenty
    // values and the column order must match the field definitions. Plain ints are widened to 64
    // bits on the way.
    for (const QVariantList &linha : r.rows)
        for (const QVariant &x : linha)
            valores.push_back(x.typeId() == QMetaType::Int ? QVariant(qlonglong(x.toInt())) : x);
    wConsultaResumo->AppendRows(std::move(valores));
    frxDbResumo = wConsultaResumo;
    QStringList linhas;
    // Reads from the current row of frxDbResumo, so it has to be called inside the loop.
    const auto v = [&](const char *c) { return frxDbResumo->FN(c).AsCurrency().format(2); };
    // All ten texts go into a single arg call, which fills %1 to %10 in one pass. Chained calls
    // would search the text already inserted for further markers.
    for (frxDbResumo->First(); !frxDbResumo->EOF(); frxDbResumo->Next())
        linhas << QStringLiteral("Empresa %1: %2 lançamentos (%3); débitos %4 (%5); créditos %6 (%7); geral %8 (%9); "
                                 "diferença %10")
                      .arg(frxDbResumo->FN("BDCODEMP").AsString(), frxDbResumo->FN("BDQTDLINHA").AsString(),
                           v("BDVALLINHA"), frxDbResumo->FN("BDQTDDEB").AsString(), v("BDVALDEB"),
                           frxDbResumo->FN("BDQTDCRE").AsString(), v("BDVALCRE"), frxDbResumo->FN("BDQTDGERAL").AsString(),
                           v("BDVALGERAL"), v("BDDIF"));
    // One line per company; with no rows the text is empty.
    m_resumo = linhas.join(QLatin1Char('\n'));
}

// Picks the template by the same test executaModelo used for the rows. The two templates name
// different fields, so the model must not change between the query and this call.
ReportDefinition TfrRelCriticaLancamentos::GetDefinicaoRelatorio()
{
    if (analitico())
        return ModeloCriticaLancamentosAnalitico();
    return ModeloCriticaLancamentosNormal(cktotdia->isChecked(), cktotmes->isChecked(), cktotano->isChecked(),
                                          cktotcta->isChecked(), ckTotTrans->isChecked(), ckImpResumo->isChecked(),
                                          rgColunaValores->ItemIndex() == 1);
}

// Computes the functions declared in FormCreate, ignoring case in the name. A missing parameter
// reads as 0 or as an empty text through value(), and other names go to the base class.
QVariant TfrRelCriticaLancamentos::UserFunction(const QString &methodName, const QVariantList &params)
{
    const QString nome = methodName.toUpper();
    if (nome == QLatin1String("GETDESCERRO"))
        return TLancamentoMGR::DescricaoErroLancamento(params.value(0).toInt());
    if (nome == QLatin1String("GETCOMPLEMENTOHISTORICO"))
        return TContasPlanosMGR::getHistoricoComplemento(params.value(0).toString(), params.value(1).toString(),
                                                         params.value(2).toString());
    return TfrRelatorio_Padrao_Empresa_Zorvanta::UserFunction(methodName, params);
}

// The base answers first, so the three names handled here override whatever it gave and other
// names keep its value.
void TfrRelCriticaLancamentos::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::frxUserDataSetGetValue(name, value);
    const QString n = name.trimmed().toUpper();
    // The accented name is compared as UTF-16; a QLatin1String would read the UTF-8 bytes of the
    // letter Ã as two characters and never match.
    if (n == QStringLiteral("IMPRESSÃO EM VÍDEO"))
        value = wImpressaoVideo;
    else if (n == QLatin1String("EMPRESA"))
        value = edCODEMP->ValorInteger();
    else if (n == QLatin1String("RESUMO"))
        value = m_resumo;
}

// Opens the entry behind a clicked key. Clicks on other objects and tags that don't hold two
// positive numbers are ignored without a message.
void TfrRelCriticaLancamentos::ReportClickObject(const ReportClick &click)
{
    if (click.objectName.toUpper() != QLatin1String("MMCHAVE"))
        return;
    // "3,120" gives company 3 and key 120. A key written as "1.200" fails the conversion, so the
    // tag has to carry plain digits.
    const QStringList p = click.tag.split(QLatin1Char(','));
    if (p.size() != 2)
        return;
    bool okEmp = false, okChave = false;
    const int empresa = p[0].trimmed().toInt(&okEmp);
    const qint64 chave = p[1].trimmed().toLongLong(&okChave);
    if (!okEmp || !okChave || empresa <= 0 || chave <= 0)
        return;
    auto *tela = new TfrLancamento(this);
    if (!TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}))
        return;
    // Recorded once the screen has been shown, so a failed opening leaves the earlier pointer in
    // place. TelaLancamento reads it.
    FTelaLancamento = tela;
    // The company goes in before the key, because the two together identify the entry.
    tela->edCODEMP->SetValorInteger(empresa);
    tela->edCODEMP->Vale();
    tela->edCHAVE->SetValorInteger(int(chave));
    tela->edCHAVE->Vale();
    tela->edCHAVE->setFocus();
}

// Makes the screen available by class name through the registry, and registers the totals routine
// without waiting for a screen to be created.
void uRelCriticaLancamentos_Initialization()
{
    TLancamentoMGR::RegistraProcedimentoTotaisCritica();
    RegisterClass<TfrRelCriticaLancamentos>(QString::fromLatin1(kClasseCritica));
}

void uRelCriticaLancamentos_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseCritica)); }

} // namespace zorv
