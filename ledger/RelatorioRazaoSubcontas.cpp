/*
 * Builds the printed and exported layout of the subaccounts' auxiliary ledger as a
 * ReportDefinition, without reading any data. Field names and conditions are written as
 * expressions in the texts, to be evaluated when the report runs over its rows. The column table
 * is laid out first, because the total bands take their positions from the Valor column. The
 * export columns are a separate list that shares the account expressions with the print.
 */
#include "ledger/RelatorioRazaoSubcontas.h"

#include "module/RelatoriosZorvanta.h"

namespace zorv {

namespace {

// An account (code, classification) as rgImpCta asks: 0 the reduced code,
// 1 the classification, 2 both.
QString RazaoSubcontasRotulo(const char *codigo, const char *classificacao)
{
    const QString c = QString::fromLatin1(codigo);
    const QString l = QString::fromLatin1(classificacao);
    // For code 15 and classification "1.1.01" the options 0, 1 and 2 print "15", "1.1.01" and "15
    // - 1.1.01"; a code of 0 prints nothing. The text comes back without brackets so that callers
    // can place it inside a longer expression.
    return QStringLiteral("IIF(%1 > 0, IIF(rgImpCta = 1, %2, IIF(rgImpCta = 2, IntToStr(%1) + ' - ' + %2, "
                          "IntToStr(%1))), '')")
        .arg(c, l);
}

ReportFormat RazaoSubcontasValor()
{
    return ReportFormat::number(2);
}

} // namespace

// Assembles the bands from the page header down to the summary, then the export columns. The order
// matters where a later part uses a measure found earlier: the body width, the width left for the
// description and the place of the Valor column.
ReportDefinition ModeloRazaoAuxiliarSubcontas()
{
    ReportDefinition def;
    def.name = QString::fromLatin1(kRelRazaoSubcontasTemplate);
    def.orientation = QPageLayout::Landscape;
    def.font = ReportDefinition::defaultFont(7);
    // Read after the orientation is set, because the headers, columns and totals are all laid out
    // across this width.
    const qreal w = def.bodyWidthMm();
    def.pageHeader = CabecalhoPadraoZorvanta(w);
    // The period and the book under the standard header.
    def.pageHeader.height += 5;
    ReportObject &periodo = def.pageHeader.addText(QRectF(0, 19.8, w / 2, 4.5), QStringLiteral("Período: [Periodo]"));
    periodo.font = ReportDefinition::defaultFont(7.5);
    periodo.visibleIf = QStringLiteral("Periodo <> ''");
    def.pageHeader.addText(QRectF(w / 2, 19.8, w / 2, 4.5),
                           QStringLiteral("Contabilização: [IIF(Contabilizacao = 2, 'Societária', 'Fiscal')]"),
                           Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(7.5);
    def.pageFooter = RodapePadraoZorvanta(w);

    const QString conta = RazaoSubcontasRotulo("BDCODTPLA", "BDCTALON");
    const QString correlata = RazaoSubcontasRotulo("BDCONTACORRELATA", "BDCTALONCORRELATA");
    // BDDEBCRE is 0 for a debit and 1 for a credit, and the IIF makes the other side count as 0.
    // Rows of debit 100, credit 40 and debit 10 give 110 and 40. The same texts serve the account
    // total and the grand total.
    const QString debitos = QStringLiteral("[SUM(IIF(BDDEBCRE = 0, BDVALOR, 0))]");
    const QString creditos = QStringLiteral("[SUM(IIF(BDDEBCRE = 1, BDVALOR, 0))]");

    struct Col {
        qreal largura;
        const char *titulo;
        QString texto;
        Qt::Alignment alinhamento;
        ReportFormat formato;
    };
    // Widths are in millimetres and the order is the printed order. Only one column may have width
    // 0, since each such column would take the whole remainder.
    const Col cols[] = {
        {17, "Data", QStringLiteral("[BDDATA]"), Qt::AlignHCenter, {}},
        {14, "Chave", QStringLiteral("[BDCHAVE]"), Qt::AlignRight, ReportFormat::number(0, false)},
        {8, "D/C", QStringLiteral("[IIF(BDDEBCRE = 0, 'D', 'C')]"), Qt::AlignHCenter, {}},
        {32, "Conta correlata", QLatin1Char('[') + correlata + QLatin1Char(']'), Qt::AlignLeft, {}},
        {13, "Natureza", QStringLiteral("[IIF(BDNATUREZA > 0, IntToStr(BDNATUREZA), '')]"), Qt::AlignHCenter, {}},
        {25, "Cód. patrimonial", QStringLiteral("[BDCODPATRIMONIAL]"), Qt::AlignLeft, {}},
        {30, "CNPJ investida", QStringLiteral("[BDCNPJINVESTIDA]"), Qt::AlignLeft, {}},
        {22, "Item", QStringLiteral("[BDIDENTIFICADORITEM]"), Qt::AlignLeft, {}},
        {0, "Descrição", QStringLiteral("[BDDESCRESUMIDA]"), Qt::AlignLeft, {}},   // takes what is left
        {23, "Reconhecimento", QStringLiteral("[BDDATARECONHECIMENTO]"), Qt::AlignHCenter, {}},
        {22, "Parcela", QStringLiteral("[BDVLRPARCELA]"), Qt::AlignRight, RazaoSubcontasValor()},
        {11, "Adoção", QStringLiteral("[IIF(UpperCase(BDADOCAOINICIAL) = 'TRUE', 'Sim', 'Não')]"), Qt::AlignHCenter, {}},
        {26, "Valor", QStringLiteral("[BDVALOR]"), Qt::AlignRight, RazaoSubcontasValor()},
    };
    qreal fixas = 0;
    for (const Col &c : cols)
        fixas += c.largura;
    // The fixed widths add up to 243, so a body of 277 mm would leave 34 for the description.
    // Widening another column takes that space from it.
    const qreal resto = w - fixas;

    def.columnHeader.height = 5;
    def.detail.height = 4.5;
    qreal x = 0;
    qreal xValor = 0, larguraValor = 0;
    for (const Col &c : cols) {
        const qreal largura = c.largura > 0 ? c.largura : resto;
        ReportObject &t = def.columnHeader.addText(QRectF(x, 0, largura, 5), QString::fromUtf8(c.titulo),
                                                   c.alinhamento | Qt::AlignVCenter);
        t.font = ReportDefinition::defaultFont(7, true);
        t.fill = QColor(0xE3, 0xE7, 0xEC);
        t.frame = ReportFrame::bottomLine(0.3);
        ReportObject &d = def.detail.addText(QRectF(x, 0.25, largura, 4), c.texto, c.alinhamento | Qt::AlignVCenter);
        d.format = c.formato;
        // The totals are placed from this column, which is recognised by its title. If the title
        // changes, this test has to change with it, or both measures stay 0.
        if (QLatin1String(c.titulo) == QLatin1String("Valor")) {
            xValor = x;
            larguraValor = largura;
        }
        x += largura;
    }

    // The subaccount account, then its total of debits and credits.
    ReportGroup g;
    // A group closes when the account code changes, so the rows of one account must come together;
    // otherwise the account would get several headers and partial totals.
    g.condition = QStringLiteral("BDCODTPLA");
    g.reprintHeaderOnNewPage = true;
    g.header.height = 6;
    // Label and name form a single bracketed expression, which is why the brackets are added here
    // around the bare label.
    ReportObject &cab = g.header.addText(QRectF(0, 1, w, 5),
                                         QStringLiteral("Subconta: [") + conta + QStringLiteral(" + ' - ' + BDNOMCTA]"));
    cab.font = ReportDefinition::defaultFont(8, true);
    cab.name = QStringLiteral("mmSubconta");

    // Lays out a total band for both the account footer and the summary. It reads xValor and
    // larguraValor by reference, so it can be called only after the column loop has set them.
    auto totais = [&](ReportBand &band, const QString &rotulo) {
        band.height = 5.5;
        // With a value width of 26 the block starts 76 mm left of the Valor column. Its two pairs
        // of a 22 mm caption and a 26 mm value take 96 mm, within the 102 mm left up to the right
        // edge.
        const qreal xDeb = xValor - 2 * larguraValor - 24;
        ReportObject &r = band.addText(QRectF(0, 0.5, xDeb, 4.5), rotulo, Qt::AlignRight | Qt::AlignVCenter);
        r.font = ReportDefinition::defaultFont(7, true);
        auto soma = [&](qreal xs, const QString &titulo, const QString &expr) {
            ReportObject &t = band.addText(QRectF(xs, 0.5, 22, 4.5), titulo, Qt::AlignRight | Qt::AlignVCenter);
            t.font = ReportDefinition::defaultFont(7, true);
            ReportObject &v = band.addText(QRectF(xs + 22, 0.5, larguraValor, 4.5), expr, Qt::AlignRight | Qt::AlignVCenter);
            v.font = ReportDefinition::defaultFont(7, true);
            v.format = RazaoSubcontasValor();
            v.frame = ReportFrame::topLine(0.2);
        };
        soma(xDeb, QStringLiteral("Débitos:"), debitos);
        soma(xDeb + 22 + larguraValor, QStringLiteral("Créditos:"), creditos);
    };
    totais(g.footer, QStringLiteral("Total da conta"));
    // The group is moved into the definition, so its header and footer must be complete before
    // this point.
    def.groups.push_back(std::move(g));
    totais(def.summary, QStringLiteral("Total geral"));

    // These columns do not follow the printed ones: they add the account, its name and the initial
    // quantity. A changed expression has to be changed in both lists.
    const std::pair<const char *, QString> exportadas[] = {
        {"Conta", QLatin1Char('[') + conta + QLatin1Char(']')},
        {"Nome da conta", QStringLiteral("[BDNOMCTA]")},
        {"Data", QStringLiteral("[BDDATA]")},
        {"Chave", QStringLiteral("[BDCHAVE]")},
        {"D/C", QStringLiteral("[IIF(BDDEBCRE = 0, 'D', 'C')]")},
        {"Conta correlata", QLatin1Char('[') + correlata + QLatin1Char(']')},
        {"Natureza", QStringLiteral("[IIF(BDNATUREZA > 0, IntToStr(BDNATUREZA), '')]")},
        {"Código patrimonial", QStringLiteral("[BDCODPATRIMONIAL]")},
        {"CNPJ investida", QStringLiteral("[BDCNPJINVESTIDA]")},
        {"Quantidade inicial", QStringLiteral("[BDQTDEINICIAL]")},
        {"Identificador do item", QStringLiteral("[BDIDENTIFICADORITEM]")},
        {"Descrição resumida", QStringLiteral("[BDDESCRESUMIDA]")},
        {"Data do reconhecimento", QStringLiteral("[BDDATARECONHECIMENTO]")},
        {"Parcela da realização", QStringLiteral("[BDVLRPARCELA]")},
        {"Adoção inicial", QStringLiteral("[IIF(UpperCase(BDADOCAOINICIAL) = 'TRUE', 'Sim', 'Não')]")},
        {"Valor", QStringLiteral("[BDVALOR]")},
    };
    for (const auto &[titulo, texto] : exportadas) {
        ReportColumn c;
        c.title = QString::fromUtf8(titulo);
        c.text = texto;
        // The format is found by comparing titles, so renaming one of these columns in the list
        // above also means renaming it here; otherwise it would export with the default format.
        if (c.title == u"Parcela da realização" || c.title == u"Valor")
            c.format = RazaoSubcontasValor();
        if (c.title == u"Chave" || c.title == u"Quantidade inicial")
            c.format = ReportFormat::number(0, false);
        def.columns.push_back(c);
    }
    return def;
}

} // namespace zorv
