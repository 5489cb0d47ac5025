// Texts that do not fit their boxes: drawn smaller, or cut with a visible
// "…", never over the neighbouring box. Checked on every drawing path (our
// PDF writer and the raster page through the glyph fast path, Qt's PDF
// engine and the raster page through the text-layout path, wrapped texts)
// from the boxes the engine laid out, from the pixels of the page and from
// the PDF's text.

#include "ReportTestSupport.h"

#include <QImage>

namespace zorv {
namespace {

constexpr qreal kAltura = 8;       // detail band, mm
constexpr qreal kFonte = 8;        // points

enum class Esperado { Cabe, Reduzido, Cortado };

struct CasoTexto {
    const char *nome;
    qreal x, largura, altura;      // mm in the band
    QString texto;
    Qt::Alignment alinhamento;
    bool negrito = false;
    bool quebra = false;           // word wrap
    bool cresce = false;           // canGrow
    Esperado esperado;
};

const QString kMaior = QStringLiteral("9.999.999.999.999,99");

// Side by side with at least 3 mm between boxes: what a box draws over its
// neighbour shows as ink in the gap.
std::vector<CasoTexto> casos()
{
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esq = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {"amount that fits", 0, 20, 5, QStringLiteral("1.234,56"), dir, false, false, false, Esperado::Cabe},
        {"13-digit bold amount a little too wide: smaller", 23, 28, 5, kMaior, dir, true, false, false,
         Esperado::Reduzido},
        {"the same amount in half the room: cut", 54, 16, 5, kMaior, dir, true, false, false, Esperado::Cortado},
        {"long name left-aligned: cut", 73, 22, 5,
         QStringLiteral("Fornecedores nacionais de matéria-prima e embalagens"), esq, false, false, false,
         Esperado::Cortado},
        {"centred caption a little too wide: smaller", 98, 26, 5, QStringLiteral("Saldo anterior (R$)"),
         Qt::AlignHCenter | Qt::AlignVCenter, false, false, false, Esperado::Reduzido},
        {"wrapped text longer than its two lines: the last one cut", 127, 22, 7.5,
         QStringLiteral("Provisão para créditos de liquidação duvidosa de clientes do mercado externo"), esq, false,
         true, false, Esperado::Cortado},
        {"wrapped growing box with a word wider than the box: broken inside it", 152, 12, 4,
         QStringLiteral("Contas 1234567890123456789"), esq, false, true, true, Esperado::Cabe},
        {"right-aligned text with a glyph outside Latin-1, too wide: smaller", 167, 23, 5,
         QStringLiteral("→ 99.999.999,99"), dir, true, false, false, Esperado::Reduzido},
    };
}

ReportDefinition definicao(bool sublinhado)
{
    ReportDefinition def;
    def.title = QStringLiteral("Textos e caixas");
    def.font = ReportDefinition::defaultFont(kFonte);
    def.font.setUnderline(sublinhado);
    def.detail.height = kAltura;
    for (const CasoTexto &c : casos()) {
        ReportObject &o = def.detail.addText(QRectF(c.x, 0, c.largura, c.altura), c.texto, c.alinhamento);
        o.name = QString::fromUtf8(c.nome);
        QFont f = def.font;
        f.setBold(c.negrito);
        o.font = f;
        o.wordWrap = c.quebra;
        o.canGrow = c.cresce;
        if (c.quebra)
            o.alignment = c.alinhamento | Qt::AlignTop;
    }
    return def;
}

class ReportTextFitTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ds.AddFieldDef(QStringLiteral("BDSEQ"), FieldType::Integer);
        ds.CreateDataSet();
        ds.AppendRecord({1});
        engine.setDefinition(definicao(GetParam()));
        engine.setDataSet(&ds);
        engine.setRunDateTime(QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
        engine.setRecordTextBoxes(true);
    }

    // Every case drawn once, where the table says, inside its box.
    void confereCaixas(const char *saida)
    {
        SCOPED_TRACE(saida);
        const std::vector<ReportTextBox> &caixas = engine.textBoxes();
        for (const CasoTexto &c : casos()) {
            SCOPED_TRACE(c.nome);
            const ReportTextBox *t = nullptr;
            for (const ReportTextBox &b : caixas)
                if (b.objectName == QString::fromUtf8(c.nome))
                    t = &b;
            ASSERT_NE(t, nullptr);
            EXPECT_GE(t->ink.left(), t->box.left() - 0.01) << t->text.toStdString();
            EXPECT_LE(t->ink.right(), t->box.right() + 0.01) << t->text.toStdString();
            EXPECT_EQ(t->cut, c.esperado == Esperado::Cortado) << t->text.toStdString();
            EXPECT_EQ(t->shrunk, c.esperado == Esperado::Reduzido) << t->pointSize;
            switch (c.esperado) {
            case Esperado::Cabe:
                EXPECT_DOUBLE_EQ(t->pointSize, kFonte);
                EXPECT_EQ(QString(t->text).remove(QChar::LineSeparator), c.texto);
                break;
            case Esperado::Reduzido:
                EXPECT_EQ(t->text, c.texto) << "shrunk, not shortened";
                EXPECT_LT(t->pointSize, kFonte);
                EXPECT_GE(t->pointSize, kFonte * 0.7 - 0.01);
                break;
            case Esperado::Cortado: {
                EXPECT_TRUE(t->text.endsWith(QChar(0x2026))) << t->text.toStdString();
                const QString antes = QString(t->text).remove(QChar::LineSeparator).chopped(1);
                EXPECT_TRUE(c.texto.simplified().startsWith(antes.simplified())) << "the head of the text";
                EXPECT_GT(antes.size(), 3);
                break;
            }
            }
        }
        // and no two texts of the line overlap
        for (const ReportTextBox &a : caixas)
            for (const ReportTextBox &b : caixas)
                if (&a != &b && a.band == b.band) {
                    EXPECT_FALSE(a.ink.intersects(b.ink)) << a.objectName.toStdString() << " x " << b.objectName.toStdString();
                }
    }

    QTemporaryDir dir;
    ClientDataSet ds;
    ReportEngine engine;
};

TEST_P(ReportTextFitTest, TooWideTextsShrinkOrAreCutVisiblyInTheirBoxes)
{
    const QString pdf = dir.filePath(QStringLiteral("caixas.pdf"));
    ASSERT_EQ(engine.exportPdf(pdf), 1);
    confereCaixas("PDF");
    const QString texto = test::pdfText(pdf, false);
    EXPECT_TRUE(texto.contains(kMaior)) << "the shrunk amount is whole\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\n9\\.999[0-9.]*…")))) << "the cut amount shows its mark\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Fornecedore…"))) << texto.toStdString();

    const QStringList png = engine.exportPng(dir.filePath(QStringLiteral("caixas")), 300);
    ASSERT_EQ(png.size(), 1);
    confereCaixas("PNG");
    // The gaps between the boxes stay blank: nothing was drawn over a
    // neighbour, whatever the recorded boxes say.
    const QImage pagina(png.first());
    ASSERT_FALSE(pagina.isNull());
    auto px = [](qreal mm) { return int(std::lround(mm / 25.4 * 300)); };
    const qreal topo = engine.definition().margins.top();
    const std::vector<CasoTexto> cs = casos();
    for (std::size_t i = 0; i + 1 < cs.size(); ++i) {
        const qreal de = engine.definition().margins.left() + cs[i].x + cs[i].largura, ate = engine.definition().margins.left() + cs[i + 1].x;
        int tinta = 0;
        for (int y = px(topo); y <= px(topo + kAltura); ++y)
            for (int x = px(de) + 2; x <= px(ate) - 2; ++x)
                if (qGray(pagina.pixel(x, y)) < 160)
                    ++tinta;
        EXPECT_EQ(tinta, 0) << "between \"" << cs[i].nome << "\" and \"" << cs[i + 1].nome << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Caminhos, ReportTextFitTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "SublinhadoPeloLayoutDeTexto" : "GlifosDiretos");
                         });

} // namespace
} // namespace zorv
