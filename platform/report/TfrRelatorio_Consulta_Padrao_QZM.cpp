/*
 * Builds a printable report out of whatever a query screen shows, with no template. SetListaObj
 * receives the grid and the manager, takes the title from the query screen and fills the list of
 * columns to tick. On preview the dataset is handed to the base, and GetDefinicaoRelatorio lays
 * out the ticked columns, scaled to the page, with header, totals and footer. Both the list and
 * the layout come from colunas(), which reads the grid and dataset afresh, so SetListaObj must run
 * before either has anything to work on.
 */
#include "platform/report/TfrRelatorio_Consulta_Padrao_QZM.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

constexpr qreal kMmPorPixel = 25.4 / 96.0;

bool numerico(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency;
}

// A width for a column the grid fits by itself: its title or its kind of value.
int larguraEstimada(const QString &titulo, FieldType tipo, int tamanho)
{
    int px = 0;
    switch (tipo) {
    case FieldType::Integer: px = 70; break;
    case FieldType::Currency:
    case FieldType::Float: px = 110; break;
    case FieldType::Date: px = 80; break;
    case FieldType::DateTime: px = 130; break;
    case FieldType::Boolean: px = 50; break;
    // About 7 px a character, held between 60 and 320: size 5 gives 35 and is raised to 60, size
    // 30 gives 210, size 100 gives 700 and is cut to 320. A field without a size gets 200.
    default: px = tamanho > 0 ? std::clamp(tamanho * 7, 60, 320) : 200; break;
    }
    // A long title widens the column: 20 characters need 20 * 7 + 12 = 152 px, so a Date column
    // grows from 80 to 152.
    return std::max(px, int(titulo.size()) * 7 + 12);
}

} // namespace

TfrRelatorio_Consulta_Padrao_QZM::TfrRelatorio_Consulta_Padrao_QZM(QWidget *parent) : TfrRelatorio_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRelatorio_Consulta_Padrao_QZM"));
    setWindowTitle(QStringLiteral("Impressão da consulta"));
    resize(560, 420);

    auto *linha = new QHBoxLayout;
    auto *gbColunas = new QGroupBox(QStringLiteral(" Colunas impressas "), pnRelatorio_Padrao);
    gbColunas->setObjectName(QStringLiteral("gbColunas"));
    auto *lc = new QVBoxLayout(gbColunas);
    clColunas = new QListWidget(gbColunas);
    clColunas->setObjectName(QStringLiteral("clColunas"));
    lc->addWidget(clColunas);
    linha->addWidget(gbColunas, 1);

    auto *direita = new QVBoxLayout;
    rgOrientacao = new TRadioGroup_Padrao_QZM(
        QStringLiteral(" Orientação "), {QStringLiteral("Automática"), QStringLiteral("Retrato"), QStringLiteral("Paisagem")},
        pnRelatorio_Padrao);
    rgOrientacao->setObjectName(QStringLiteral("rgOrientacao"));
    rgOrientacao->SetItemIndex(0);
    ckTotalRegistros = new QCheckBox(QStringLiteral("Imprimir o total de registros"), pnRelatorio_Padrao);
    ckTotalRegistros->setObjectName(QStringLiteral("ckTotalRegistros"));
    ckTotalRegistros->setChecked(true);
    direita->addWidget(rgOrientacao);
    direita->addWidget(ckTotalRegistros);
    direita->addStretch(1);
    linha->addLayout(direita);
    LayoutRelatorio()->addLayout(linha, 1);
}

TfrRelatorio_Consulta_Padrao_QZM::~TfrRelatorio_Consulta_Padrao_QZM() = default;

void TfrRelatorio_Consulta_Padrao_QZM::FormCreate()
{
    TfrRelatorio_Padrao_QZM::FormCreate();
    // Every query prints through this screen: its columns are the query's own.
    ScreenUserConfig->AddNaoSalvar(clColunas);
}

// The three objects are not owned here. QPointer turns null when one is destroyed, so these
// getters can return null even after a list was set.
TDBGrid_Padrao_QZM *TfrRelatorio_Consulta_Padrao_QZM::GetGrid() const { return FGrid.data(); }
TDAOFactory *TfrRelatorio_Consulta_Padrao_QZM::GetDAO() const { return FDAO.data(); }
TFieldsContainer *TfrRelatorio_Consulta_Padrao_QZM::GetFieldsContainer() const { return FFieldsContainer.data(); }

void TfrRelatorio_Consulta_Padrao_QZM::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Padrao_QZM::SetListaObj(lista);
    FGrid = lista.As<TDBGrid_Padrao_QZM>(0);
    FDAO = lista.As<TDAOFactory>(1);
    FFieldsContainer = lista.As<TFieldsContainer>(2);

    // The title is the caption of the query screen that holds the grid.
    FTituloConsulta.clear();
    // Climbs from the grid, or from this screen's parent when there is no grid, to the nearest
    // TfrSimples_QZM other than this one. When none is found the title stays empty and
    // getTituloRelatorio falls back to "Consulta".
    for (QObject *o = FGrid ? static_cast<QObject *>(FGrid.data()) : parent(); o; o = o->parent())
        if (auto *tela = qobject_cast<TfrSimples_QZM *>(o); tela && tela != this) {
            FTituloConsulta = tela->windowTitle();
            break;
        }
    if (!FTituloConsulta.isEmpty())
        setWindowTitle(QStringLiteral("Impressão da consulta: ") + FTituloConsulta);

    clColunas->clear();
    // Needs FGrid and FDAO, set above. The list is rebuilt with every column ticked, so earlier
    // ticks are lost when a new list arrives.
    for (const Coluna &c : colunas()) {
        auto *item = new QListWidgetItem(c.titulo, clColunas);
        // The field name travels with the item, because GetDefinicaoRelatorio matches items to
        // columns by field and not by the title shown.
        item->setData(Qt::UserRole, c.campo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

ClientDataSet *TfrRelatorio_Consulta_Padrao_QZM::dados() const
{
    // The manager's dataset wins over the grid's; the result is null when neither object is there.
    if (FDAO)
        return &FDAO->DataSet();
    return FGrid ? FGrid->DataSet() : nullptr;
}

std::vector<TfrRelatorio_Consulta_Padrao_QZM::Coluna> TfrRelatorio_Consulta_Padrao_QZM::colunas() const
{
    std::vector<Coluna> out;
    ClientDataSet *ds = dados();
    // Without a grid there are no columns, even if the manager has a dataset;
    // GetDefinicaoRelatorio then refuses to print.
    if (!FGrid || !ds)
        return out;
    auto tipoDe = [ds](const QString &campo, int *tamanho) {
        const int i = ds->FieldIndex(campo);
        if (i < 0)
            return FieldType::String;
        const FieldDef &d = ds->FieldDefs()[std::size_t(i)];
        if (tamanho)
            *tamanho = d.size;
        return d.type;
    };
    if (FGrid->ColunaCount() == 0) {
        // A grid without columns of its own shows every field.
        for (const FieldDef &d : ds->FieldDefs()) {
            Coluna c;
            c.campo = d.name;
            c.titulo = d.displayLabel.isEmpty() ? d.name : d.displayLabel;
            c.tipo = d.type;
            c.largura = larguraEstimada(c.titulo, d.type, d.size);
            out.push_back(c);
        }
    } else {
        for (int i = 0; i < FGrid->ColunaCount(); ++i) {
            const TColunaGrid &g = FGrid->Coluna(i);
            // Hidden columns are left out, and so are those whose field the dataset lacks, as
            // their "[field]" expression would have nothing to read.
            if (!g.Visible || ds->FieldIndex(g.FieldName) < 0)
                continue;
            Coluna c;
            c.campo = g.FieldName;
            c.titulo = g.Caption.isEmpty() ? g.FieldName : g.Caption;
            int tamanho = 0;
            c.tipo = tipoDe(g.FieldName, &tamanho);
            // A width set in the grid is kept as it is; the estimate serves columns whose width is
            // 0 or less.
            c.largura = g.Width > 0 ? g.Width : larguraEstimada(c.titulo, c.tipo, tamanho);
            c.alinhamento = g.Alignment;
            c.formato = g.Formato;
            out.push_back(c);
        }
    }
    // A horizontal alignment chosen in the grid stands. Otherwise numbers go right, Date is
    // centred and the rest, DateTime included, goes left. Columns made from the bare fields carry
    // no alignment, so they take these defaults.
    for (Coluna &c : out)
        if (!(c.alinhamento & Qt::AlignHorizontal_Mask))
            c.alinhamento = numerico(c.tipo)            ? Qt::AlignRight
                            : c.tipo == FieldType::Date ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    return out;
}

void TfrRelatorio_Consulta_Padrao_QZM::spPreviaImpressaoClick(QObject *sender)
{
    // Set again on each call, before the base goes on, so the report reads the dataset in use now.
    frxDBDados = dados();
    // The warning is for a user's click. A call with a null sender, or an empty list, passes on;
    // GetDefinicaoRelatorio throws EReport if it finds no column to print.
    if (sender && clColunas->count() > 0) {
        bool alguma = false;
        for (int i = 0; i < clColunas->count(); ++i)
            alguma = alguma || clColunas->item(i)->checkState() == Qt::Checked;
        if (!alguma) {
            DlgWarOk(QStringLiteral("Marque ao menos uma coluna para imprimir."));
            return;
        }
    }
    TfrRelatorio_Padrao_QZM::spPreviaImpressaoClick(sender);
}

QString TfrRelatorio_Consulta_Padrao_QZM::getTituloRelatorio()
{
    // A title set in TituloRel comes before the query screen's caption.
    if (!TituloRel.isEmpty())
        return TituloRel;
    return FTituloConsulta.isEmpty() ? QStringLiteral("Consulta") : FTituloConsulta;
}

QString TfrRelatorio_Consulta_Padrao_QZM::getNomeEmpresa() { return hostGlobals().WP_NOMEEMPRESA; }

ReportDefinition TfrRelatorio_Consulta_Padrao_QZM::GetDefinicaoRelatorio()
{
    // Columns are read from the grid again rather than from the list, so widths and visibility are
    // those of the moment of printing. The list just removes the unticked ones: a column with no
    // item in it counts as ticked.
    std::vector<Coluna> todas = colunas();
    std::vector<Coluna> cols;
    for (const Coluna &c : todas) {
        bool marcada = true;
        for (int i = 0; i < clColunas->count(); ++i)
            if (clColunas->item(i)->data(Qt::UserRole).toString() == c.campo)
                marcada = clColunas->item(i)->checkState() == Qt::Checked;
        if (marcada)
            cols.push_back(c);
    }
    if (cols.empty())
        throw EReport(QStringLiteral("A consulta não tem colunas para imprimir."));

    ReportDefinition def;
    def.name = fNameFormRel();
    qreal natural = 0;
    for (const Coluna &c : cols)
        natural += c.largura * kMmPorPixel;
    // Read before an orientation is chosen, as the measure for the automatic choice. If it were
    // 190 mm, columns of 700 px (about 185 mm) would stay portrait and 900 px (about 238 mm) would
    // go landscape.
    const qreal larguraRetrato = def.bodyWidthMm();
    switch (rgOrientacao->ItemIndex()) {
    // The numbers follow the order of the radio items; 0, "Automática", falls to the default
    // branch.
    case 1: def.orientation = QPageLayout::Portrait; break;
    case 2: def.orientation = QPageLayout::Landscape; break;
    default: def.orientation = natural <= larguraRetrato ? QPageLayout::Portrait : QPageLayout::Landscape; break;
    }
    // Asked again now that the orientation is set: everything below is placed within this width.
    const qreal w = def.bodyWidthMm();
    // The columns fill the page's width, keeping the proportions they have on screen.
    const qreal escala = natural > 0 ? w / natural : 1.0;

    def.pageHeader.height = 17;
    def.pageHeader.addText(QRectF(0, 0, w - 50, 6), QStringLiteral("[NomeEmpresa]")).font = ReportDefinition::defaultFont(9, true);
    def.pageHeader.addText(QRectF(w - 50, 0, 50, 6), QStringLiteral("[getTextoPagina(Page, TotalPages)]"),
                           Qt::AlignRight | Qt::AlignVCenter);
    def.pageHeader.addText(QRectF(0, 7, w, 8), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(12, true);
    def.pageHeader.add(ReportObject::lineObject(QPointF(0, 16.5), QPointF(w, 16.5), 0.3));

    def.columnHeader.height = 6;
    def.detail.height = 5;
    def.detail.alternateFill = QColor(0xF2, 0xF4, 0xF7);
    qreal x = 0;
    // Left edge and width of each printed column, in the order of cols, kept so that the sums can
    // stand exactly under their columns.
    std::vector<std::pair<qreal, qreal>> posicoes;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Coluna &c = cols[i];
        // The last column takes what is left of the width, so rounding in the earlier ones cannot
        // leave a gap or run past the right edge.
        const qreal largura = i + 1 == cols.size() ? w - x : c.largura * kMmPorPixel * escala;
        posicoes.emplace_back(x, largura);
        ReportObject &t = def.columnHeader.addText(QRectF(x, 0, largura, 6), c.titulo, c.alinhamento | Qt::AlignVCenter);
        t.font = ReportDefinition::defaultFont(8, true);
        t.fill = QColor(0xE3, 0xE7, 0xEC);
        t.frame = ReportFrame::bottomLine(0.3);
        ReportObject &d = def.detail.addText(QRectF(x, 0, largura, 5), QStringLiteral("[%1]").arg(c.campo),
                                             c.alinhamento | Qt::AlignVCenter);
        // A field named "valor" gives an object named "MMVALOR".
        d.name = QStringLiteral("MM") + c.campo.toUpper();
        // A grid format such as "#,##0.00" asks for two decimals here; "#,##0" leaves the object's
        // default format.
        if (c.formato.contains(QLatin1String("0.00")))
            d.format = ReportFormat::number(2);
        x += largura;
    }

    // Unticked, the summary band stays as the definition made it: the sums go away along with the
    // count.
    if (ckTotalRegistros->isChecked()) {
        def.summary.height = 7;
        def.summary.add(ReportObject::lineObject(QPointF(0, 0.5), QPointF(w, 0.5), 0.3));
        // The count under the first columns, the sums under the money columns.
        qreal fimTexto = w;
        // Just Currency columns are summed; Integer and Float ones are not. The loop also finds
        // the left edge of the first sum, where the count's text has to end.
        for (std::size_t i = 0; i < cols.size(); ++i)
            if (cols[i].tipo == FieldType::Currency) {
                fimTexto = std::min(fimTexto, posicoes[i].first);
                ReportObject &s = def.summary.addText(QRectF(posicoes[i].first, 1, posicoes[i].second, 6),
                                                      QStringLiteral("[SUM(%1)]").arg(cols[i].campo),
                                                      Qt::AlignRight | Qt::AlignVCenter);
                s.font = ReportDefinition::defaultFont(8, true);
                s.format = ReportFormat::number(2);
            }
        // With the first sum at 80 mm the count gets 80 mm; at 30 mm that is judged too narrow and
        // the text box takes the full width.
        if (fimTexto < 45)
            fimTexto = w;
        def.summary.addText(QRectF(0, 1, fimTexto, 6), QStringLiteral("Total de registros: [COUNT()]")).font =
            ReportDefinition::defaultFont(8, true);
    }

    def.pageFooter.height = 6;
    def.pageFooter.add(ReportObject::lineObject(QPointF(0, 0.5), QPointF(w, 0.5), 0.2));
    def.pageFooter.addText(QRectF(0, 1, w / 2, 5), QStringLiteral("Emitido em [Date] às [Time]")).font = ReportDefinition::defaultFont(7, false);
    def.pageFooter.addText(QRectF(w / 2, 1, w / 2, 5), QStringLiteral("Zorvanta Contábil"),
                           Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(7, false);

    // The exports take the columns as the detail band lays them out.
    return def;
}

} // namespace zorv
