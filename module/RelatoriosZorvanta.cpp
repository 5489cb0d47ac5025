/*
 * Lays out report pages in code and files report templates in the shared ReportLibrary under a
 * single library name. The header and footer builders return finished bands for a given body
 * width, and the report definition places them around its own column titles, detail lines and
 * export columns. Positions are in millimetres within each band, so heights and offsets have to be
 * changed together. No data is read here: the bracketed texts are expressions stored in the
 * definition as they stand.
 */
#include "module/RelatoriosZorvanta.h"

namespace zorv {

namespace {

// Set during static initialization, so the two functions below must not be called from another
// file's static initializers, whose order against this one is not fixed.
const QString kBiblioteca = QString::fromLatin1(kBibliotecaRelatoriosZorvanta);

} // namespace

void RegistraModeloZorvanta(const QString &nome, ReportLibrary::Factory modelo)
{
    ReportLibrary::instance().registerTemplate(kBiblioteca, nome, std::move(modelo));
}

// Needs the same name the template was registered under, since the library and that name are all
// it is found by.
void RemoveModeloZorvanta(const QString &nome) { ReportLibrary::instance().unregisterTemplate(kBiblioteca, nome); }

// The rows stack to 18 mm: company 0 to 6, CNPJ 6 to 11, title 11 to 18. The rule at 19.2 still
// falls inside the 20 mm band. The right-hand 55 mm are kept for page number and date, so w must
// be greater than 55.
ReportBand CabecalhoPadraoZorvanta(qreal w)
{
    ReportBand b;
    b.height = 20;
    b.addText(QRectF(0, 0, w - 55, 6), QStringLiteral("[NomeEmpresa]")).font = ReportDefinition::defaultFont(10, true);
    b.addText(QRectF(w - 55, 0, 55, 6), QStringLiteral("[getTextoPagina(Page, TotalPages)]"),
              Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(8);
    ReportObject &cnpj = b.addText(QRectF(0, 6, w - 55, 5), QStringLiteral("CNPJ: [CNPJ]"));
    cnpj.font = ReportDefinition::defaultFont(8);
    // Keeps the bare label "CNPJ: " from printing when there is no number.
    cnpj.visibleIf = QStringLiteral("CNPJ <> ''");
    b.addText(QRectF(w - 55, 6, 55, 5), QStringLiteral("Data: [Date]"), Qt::AlignRight | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(8);
    b.addText(QRectF(0, 11, w, 7), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter).font = ReportDefinition::defaultFont(12, true);
    b.add(ReportObject::lineObject(QPointF(0, 19.2), QPointF(w, 19.2), 0.4));
    return b;
}

// The texts run from 1 to 6 mm, which fills the band exactly, and each takes half of the width.
ReportBand RodapePadraoZorvanta(qreal w)
{
    ReportBand b;
    b.height = 6;
    b.add(ReportObject::lineObject(QPointF(0, 0.6), QPointF(w, 0.6), 0.2));
    b.addText(QRectF(0, 1, w / 2, 5), QStringLiteral("Zorvanta Contábil")).font = ReportDefinition::defaultFont(7);
    b.addText(QRectF(w / 2, 1, w / 2, 5), QStringLiteral("Emitido em [Date] às [Time]"), Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(7);
    return b;
}

ReportDefinition ModeloRelTeste()
{
    ReportDefinition def;
    def.name = QStringLiteral("frRelTeste");
    // Both standard bands and the last column are sized from this width.
    const qreal w = def.bodyWidthMm();
    def.pageHeader = CabecalhoPadraoZorvanta(w);
    def.pageFooter = RodapePadraoZorvanta(w);

    struct Col {
        qreal x, largura;
        const char *titulo;
        const char *texto;
        Qt::Alignment alinhamento;
    };
    // Each x is the sum of the widths before it: 16 + 68 = 84, 84 + 36 = 120, and so on to 165.
    // Widening one column means moving those after it. The last takes what is left, so w must
    // exceed 165; a body of 190 mm would give it 25.
    const Col cols[] = {
        {0, 16, "Código", "[BDCODEMP]", Qt::AlignRight},
        {16, 68, "Razão social", "[BDNOMEMP]", Qt::AlignLeft},
        {84, 36, "CNPJ", "[BDCNPJEMP]", Qt::AlignHCenter},
        {120, 35, "Cidade", "[BDNOMCID]", Qt::AlignLeft},
        {155, 10, "UF", "[BDSIGLAUF]", Qt::AlignHCenter},
        {165, w - 165, "Início ativ.", "[BDDATAINIATIVEMP]", Qt::AlignHCenter},
    };
    def.columnHeader.height = 6;
    def.detail.height = 14;
    // Title and value are placed from the same x and width, which keeps them aligned.
    for (const Col &c : cols) {
        // Titles hold accented letters and are decoded as UTF-8; the expressions are plain ASCII,
        // for which Latin-1 is enough.
        ReportObject &t = def.columnHeader.addText(QRectF(c.x, 0, c.largura, 6), QString::fromUtf8(c.titulo),
                                                   c.alinhamento | Qt::AlignVCenter);
        t.font = ReportDefinition::defaultFont(8, true);
        t.fill = QColor(0xE3, 0xE7, 0xEC);
        t.frame = ReportFrame::bottomLine(0.3);
        ReportObject &d = def.detail.addText(QRectF(c.x, 0.5, c.largura, 5), QString::fromLatin1(c.texto),
                                             c.alinhamento | Qt::AlignVCenter);
        d.font = ReportDefinition::defaultFont(8, c.x == 16);
        // The name column is recognised by its position here and for the bold font above, so
        // moving it means changing both tests.
        if (c.x == 16)
            t.padding = d.padding = 2.5;   // the name stands clear of the code
    }
    // The rest of the register in smaller type under the name.
    const QColor cinza(0x50, 0x57, 0x60);
    // The two small lines take 5.5 to 9.5 and 9.5 to 13.5 mm, under the main row and above the
    // closing rule at 13.8, all within the 14 mm detail band.
    ReportObject &l2 = def.detail.addText(
        QRectF(18, 5.5, w - 18, 4),
        QStringLiteral("Apelido: [BDAPEEMP]    Nome fantasia: [BDNOMFANEMP]    Endereço: [BDENDEMP]"));
    l2.font = ReportDefinition::defaultFont(7);
    l2.color = cinza;
    // The last expression prints the head office's code when it is above zero and the word
    // "própria" otherwise: 12 prints as 12, 0 as própria.
    ReportObject &l3 = def.detail.addText(
        QRectF(18, 9.5, w - 18, 4),
        QStringLiteral("Plano de contas: [BDCODPLAPADRAO]    Centros de custo: [BDCODCENTROS]    "
                       "Históricos: [BDCODHIST]    Matriz: [IIF(BDCODMATRIZ > 0, IntToStr(BDCODMATRIZ), 'própria')]"));
    l3.font = ReportDefinition::defaultFont(7);
    l3.color = cinza;
    def.detail.add(ReportObject::lineObject(QPointF(0, 13.8), QPointF(w, 13.8), 0.1)).penColor = QColor(0xC8, 0xCC, 0xD2);

    // The exports: one column per register column.
    const std::pair<const char *, const char *> exportadas[] = {
        {"Código", "[BDCODEMP]"},
        {"Razão social", "[BDNOMEMP]"},
        {"Apelido", "[BDAPEEMP]"},
        {"Nome fantasia", "[BDNOMFANEMP]"},
        {"CNPJ", "[BDCNPJEMP]"},
        {"Endereço", "[BDENDEMP]"},
        {"Cidade", "[BDNOMCID]"},
        {"UF", "[BDSIGLAUF]"},
        {"Início das atividades", "[BDDATAINIATIVEMP]"},
        {"Matriz", "[BDCODMATRIZ]"},
        {"Plano de contas", "[BDCODPLAPADRAO]"},
        {"Plano de centros de custo", "[BDCODCENTROS]"},
        {"Plano de históricos", "[BDCODHIST]"},
    };
    // This list is separate from the printed columns, so a new field must be added in both places.
    // Its order is the order of the exported columns, and Matriz goes out as the bare code,
    // without the wording used in print.
    for (const auto &[titulo, texto] : exportadas) {
        ReportColumn c;
        c.title = QString::fromUtf8(titulo);
        c.text = QString::fromLatin1(texto);
        def.columns.push_back(c);
    }
    return def;
}

} // namespace zorv
