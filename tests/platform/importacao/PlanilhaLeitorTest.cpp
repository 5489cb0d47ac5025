// Spreadsheets read as rows of cell texts: .xlsx (both ways libxlsxwriter
// writes them, and sheet XML as other programs write it), .xls, text files
// given as spreadsheets, and the faults of files that are none of these.

#include "platform/importacao/PlanilhaImportacao.h"
#include "platform/importacao/PlanilhaInterno.h"
#include "platform/report/ReportExports.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

using namespace zorv;

namespace {

// Rows of a spreadsheet, trailing empty cells dropped (a reader may leave
// them out), each row "sheet-row: a|b|c".
QStringList PlanilhaTeste_Linhas(const QString &arquivo, const QString &delimitador = QStringLiteral(";"))
{
    // The delimiter is handed over for any kind of file; the workbook tests simply leave it at the
    // default ";".
    LeitorPlanilha l(arquivo, delimitador);
    QStringList saida;
    QStringList c;
    while (l.Proxima(c)) {
        // Only the end of the row is trimmed. Empty cells between others stay, so a text keeps its
        // column: "a", "", "b", "" becomes "a||b". A row of nothing but empty cells ends as an
        // empty list and is still reported, as "4: ".
        while (!c.isEmpty() && c.last().isEmpty())
            c.removeLast();
        // The number is the reader's own row number, not a count kept here, so a wrongly skipped
        // or doubled row shows in the comparison. The cell texts go in by the last arg(), so a
        // "%1" inside a cell is not taken for a marker.
        saida << QStringLiteral("%1: %2").arg(l.Linha()).arg(c.join(u'|'));
    }
    // A fault in the middle of the file leaves by exception and the rows gathered so far are lost;
    // tests that need them call Proxima() themselves.
    return saida;
}

// ASSERT_ macros return from the function they stand in, so these helpers must return void, and a
// failure here does not stop the test that called them. The file is flushed and closed when f goes
// out of scope, before the caller opens it for reading.
void PlanilhaTeste_Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// A zip of the given parts (name → content), for workbooks written by hand.
void PlanilhaTeste_Zip(const QString &arquivo, const std::vector<std::pair<const char *, QByteArray>> &partes)
{
    int erro = 0;
    // ZIP_TRUNCATE drops whatever an earlier call left under the same name, so a test may write
    // one file name again for each case.
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    for (const auto &[nome, conteudo] : partes) {
        // The last argument, 0, leaves the buffer owned by the caller: libzip neither copies nor
        // frees it. It is read only when the archive is closed, so partes must stay alive and
        // unchanged until zip_close().
        zip_source_t *src = zip_source_buffer(z, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
        ASSERT_GE(zip_file_add(z, nome, src, ZIP_FL_OVERWRITE), 0);
    }
    // Nothing is written to disk before this call, so faults in writing the archive come out here.
    ASSERT_EQ(zip_close(z), 0);
}

// A workbook whose first sheet is sheetXml (what goes inside <sheetData>).
void PlanilhaTeste_XlsxManual(const QString &arquivo, const QByteArray &sheetData, const QByteArray &sharedStrings = {},
                              const QByteArray &prefixo = {})
{
    // A prefix comes with its colon: "x:" gives ":x", and the root becomes <x:worksheet
    // xmlns:x="...">. Without a prefix ns is empty and the same address is the default namespace.
    // The test for empty comes first because chopped(1) needs at least one byte.
    const QByteArray ns = prefixo.isEmpty() ? QByteArray() : ":" + prefixo.chopped(1);
    // The parts are laid out so that a shortcut reads the wrong sheet. The first sheet listed,
    // "Dados", has the higher sheetId and points by rId7 to an absolute path, while sheet1.xml,
    // which a guess by file name would take, holds only "errada". The target of the strings,
    // "textos.xml", is relative to xl/ and not the customary name, so it too must be found through
    // the relationships.
    std::vector<std::pair<const char *, QByteArray>> partes = {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Dados\" sheetId=\"2\" r:id=\"rId7\"/><sheet name=\"Outra\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/dados.xml\"/>"
         "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"textos.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>errada</t></is></c></row></sheetData></worksheet>"},
        {"xl/worksheets/dados.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + prefixo + "worksheet xmlns" + ns
             + "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><" + prefixo + "sheetData>" + sheetData + "</"
             + prefixo + "sheetData></" + prefixo + "worksheet>"},
    };
    // Without texts the part is left out, though the relationship rId9 still names it. Workbooks
    // that use no shared string must read all the same, and a cell that does point to one finds no
    // text there.
    if (!sharedStrings.isEmpty())
        partes.push_back({"xl/textos.xml", "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                               + sharedStrings + "</sst>"});
    PlanilhaTeste_Zip(arquivo, partes);
}

// Googletest builds a new fixture for each test, so each has its own empty directory, removed with
// its contents when m_dir is destroyed. File names can therefore repeat from one test to another.
class PlanilhaLeitorTest : public ::testing::Test {
protected:
    QString Caminho(const QString &nome) const { return m_dir.filePath(nome); }
    QTemporaryDir m_dir;
};

// The workbook of the twin test: strings (with accents and a delimiter),
// numbers, a date, booleans, formulas with their cached results, a skipped
// row and a cell alone at the end of its row.
void PlanilhaTeste_GravaXlsx(const QString &arquivo, bool memoriaConstante)
{
    // The braces set every option to zero first, so the ones not named below keep the library's
    // defaults.
    lxw_workbook_options o = {};
    o.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    // The bytes need a variable of their own: o.tmpdir holds a bare pointer, and a temporary would
    // be gone before workbook_new_opt() reads it.
    const QByteArray tmp = QDir::tempPath().toUtf8();
    o.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(arquivo).constData(), &o);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Lançamentos");
    lxw_format *data = workbook_add_format(wb);
    // The format changes only how the cell is shown. What is stored is the day number, so the twin
    // text has 46037 in this place and not 15/01/2026.
    format_set_num_format(data, "dd/mm/yyyy");
    const char *titulos[] = {"Data", "Débito", "Crédito", "Valor", "Histórico", "Complemento", "Documento"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titulos[c], nullptr);
    lxw_datetime d1 = {2026, 1, 15, 0, 0, 0};
    // Cells are written row by row and from left to right. In constant-memory mode the library
    // keeps only the current row, so a cell of an earlier row could no longer be written.
    worksheet_write_datetime(ws, 1, 0, &d1, data);
    worksheet_write_string(ws, 1, 1, "1.1.01.001", nullptr);
    // An account code stored as a number must come back as "2101", with no decimals or separators.
    worksheet_write_number(ws, 1, 2, 2101, nullptr);
    worksheet_write_number(ws, 1, 3, 1234.5, nullptr);
    worksheet_write_number(ws, 1, 4, 12, nullptr);
    worksheet_write_string(ws, 1, 5, "Pagto ação nº 7", nullptr);
    // Written as a string, so the leading zeros survive; a number would lose them, as "007"
    // becomes "7" in the number tests below.
    worksheet_write_string(ws, 1, 6, "000123", nullptr);
    lxw_datetime d2 = {2026, 2, 28, 0, 0, 0};
    worksheet_write_datetime(ws, 2, 0, &d2, data);
    worksheet_write_string(ws, 2, 1, "CAIXA", nullptr);
    worksheet_write_string(ws, 2, 2, "3.1.1", nullptr);
    worksheet_write_number(ws, 2, 3, 0.1, nullptr);
    // Column 4 of this row is never written, which gives the empty field between "0.1" and the
    // quoted text in the twin. The text itself needs quotes in the CSV and escapes in the XML.
    worksheet_write_string(ws, 2, 5, "texto; com \"aspas\" & <sinais>", nullptr);
    // row 4 (index 3) skipped
    worksheet_write_formula_num(ws, 4, 0, "=A2+1", nullptr, 46038);
    // libxlsxwriter does not calculate formulas: the last argument is stored as the result, and
    // that is what the reader must return, not the formula text.
    worksheet_write_formula_str(ws, 4, 1, "=B2&\"x\"", nullptr, "1.1.01.001x");
    worksheet_write_number(ws, 4, 2, -7.25, nullptr);
    worksheet_write_number(ws, 4, 3, 1234567890123, nullptr);
    // Comes back written out as 0.0000001, with no exponent.
    worksheet_write_number(ws, 4, 4, 1e-7, nullptr);
    worksheet_write_boolean(ws, 4, 5, 1, nullptr);
    worksheet_write_boolean(ws, 4, 6, 0, nullptr);
    // Six empty cells come before this one, and the reader has to supply them for the text to stay
    // in the seventh column.
    worksheet_write_string(ws, 5, 6, "só a última", nullptr);
    // Closing writes the file and frees the workbook with its sheets and formats, so wb, ws and
    // data must not be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

} // namespace

// libxlsxwriter writes shared strings normally and inline strings in
// constant-memory mode; both must read as the text twin reads.
TEST_F(PlanilhaLeitorTest, XlsxDeAmbosOsModosIgualAoGemeoTexto)
{
    // Dates stand here as the day numbers a workbook stores: 46037 is 15/01/2026, and 46081 is 44
    // days later, 28/02/2026. The empty line takes the place of the skipped row, so the row
    // numbers match as well as the texts.
    PlanilhaTeste_Grava(Caminho("gemeo.csv"),
                        "Data;Débito;Crédito;Valor;Histórico;Complemento;Documento\n"
                        "46037;1.1.01.001;2101;1234.5;12;Pagto ação nº 7;000123\n"
                        "46081;CAIXA;3.1.1;0.1;;\"texto; com \"\"aspas\"\" & <sinais>\"\n"
                        "\n"
                        "46038;1.1.01.001x;-7.25;1234567890123;0.0000001;TRUE;FALSE\n"
                        ";;;;;;só a última\n");
    const QStringList gemeo = PlanilhaTeste_Linhas(Caminho("gemeo.csv"));
    // Checked before the comparison, since two readings that both came out empty would be equal
    // too. The six rows include the blank fourth one.
    ASSERT_EQ(gemeo.size(), 6);
    for (bool constante : {false, true}) {
        SCOPED_TRACE(constante ? "constant_memory" : "normal");
        const QString arq = Caminho(constante ? "constante.xlsx" : "normal.xlsx");
        PlanilhaTeste_GravaXlsx(arq, constante);
        EXPECT_EQ(PlanilhaTeste_Linhas(arq), gemeo);
        // A second reader on the same file, because the helper returns only the rows and not what
        // the reader says about the file.
        LeitorPlanilha l(arq);
        EXPECT_EQ(l.Formato(), QStringLiteral("xlsx"));
        QStringList c;
        ASSERT_TRUE(l.Proxima(c));
        // The blank row counts: cells exist in only five rows, but the sheet spans rows 1 to 6.
        EXPECT_EQ(l.TotalLinhas(), 6);   // the sheet's dimension, for progress
    }
}

TEST_F(PlanilhaLeitorTest, XlsIgualAoGemeoTexto)
{
    // The macro is a string literal, joined to the next one at compile time.
    const QString dir = QStringLiteral(ZORV_FIXTURES_DIR "/importacao/");
    const QStringList xls = PlanilhaTeste_Linhas(dir + "planilha_pequena.xls");
    EXPECT_EQ(xls, PlanilhaTeste_Linhas(dir + "planilha_pequena.csv"));
    // Equality alone would also hold if both files gave no rows, so the count and one whole row
    // are pinned as well.
    EXPECT_EQ(xls.size(), 6);
    // The .5 in 46082.5 is noon. Booleans come out of an .xls as 1 and 0, where the .xlsx tests
    // get TRUE and FALSE. value() gives an empty string when the row is missing, so a short result
    // fails here without a crash.
    EXPECT_EQ(xls.value(4), QStringLiteral("5: 46082.5|x|-7.25|1234567890123|0.000125|1|0"));
    // What a file is comes from its content: the .xls under another name
    // is still read as one.
    QFile::copy(dir + "planilha_pequena.xls", Caminho("renomeada.xlsx"));
    EXPECT_EQ(PlanilhaTeste_Linhas(Caminho("renomeada.xlsx")), xls);
}

// Sheet XML as other programs write it: rich-text and phonetic runs, cells
// and rows without their references, entities, character references,
// CDATA, comments, namespace prefixes, error cells, ISO date cells, and
// numbers in the long forms some programs keep.
TEST_F(PlanilhaLeitorTest, XmlDaPlanilhaComoOutrosProgramasEscrevem)
{
    // textos is what goes inside <sst>, with the part left out when it is empty; linhas is the
    // result in the form PlanilhaTeste_Linhas gives.
    struct Caso {
        const char *nome;
        QByteArray sheetData;
        QByteArray textos;
        QByteArray prefixo;
        QStringList linhas;
    };
    // In the first case A1 points to text 1, whose runs join as "Hist" + " óri" + "co" while the
    // phonetic "NAO" is left out; B1 is absent and comes back empty. In the second, a cell without
    // a reference takes the column after the one before it: E1 jumps over C and D, and the next
    // cell is F. Rows do the same, so row 5 after row 2 yields empty rows 3 and 4.
    const std::vector<Caso> casos = {
        {"compartilhados com runs e fonética",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>0</v></c></row>",
         "<si><t>Açúcar &amp; cia</t></si><si><r><rPr><b/></rPr><t>Hist</t></r><r><t xml:space=\"preserve\"> óri</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>NAO</t></rPh><r><t>co</t></r></si>",
         {},
         {"1: Hist órico||Açúcar & cia"}},
        {"sem referências",
         "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>2</v></c><c r=\"E1\"><v>5</v></c><c><v>6</v></c></row>"
         "<row><c><v>7</v></c></row><row r=\"5\"><c r=\"B5\"><v>8</v></c></row>",
         {},
         {},
         {"1: a|2|||5|6", "2: 7", "3: ", "4: ", "5: |8"}},
        {"referências, CDATA e comentários",
         "<!-- antes --><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lt;x&gt; &#233;&#xE9; &quot;q&quot; &apos;</t></is></c>"
         "<c r=\"B1\" t=\"str\"><f>A1</f><v><![CDATA[<cru> & ]]>fim</v></c><?pi algo?></row>",
         {},
         {},
         {"1: <x> éé \"q\" '|<cru> & fim"}},
        {"prefixo de espaço de nomes",
         "<x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>com prefixo</x:t></x:is></x:c></x:row>",
         {},
         "x:",
         {"1: ", "2: |com prefixo"}},
        {"erros, datas ISO, booleanos e números longos",
         "<row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"B1\" t=\"d\"><v>2026-01-15T12:00:00</v></c>"
         "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\"><v>1.0000000000000001E-2</v></c><c r=\"E1\" t=\"n\"><v>1234.50</v></c>"
         "<c r=\"F1\"><v>0.30000000000000004</v></c><c r=\"G1\"><v>-1E-7</v></c><c r=\"H1\" s=\"3\"/></row>",
         {},
         {},
         {"1: #DIV/0!|46037.5|TRUE|0.01|1234.5|0.3|-0.0000001"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arq = Caminho(QStringLiteral("manual.xlsx"));
        PlanilhaTeste_XlsxManual(arq, c.sheetData, c.textos, c.prefixo);
        // In the case of long numbers, 2026-01-15T12:00:00 becomes 46037.5, the same form a
        // numeric date has, and an error cell gives its own text. H1 has a style but no value, so
        // it is trimmed as a trailing empty cell.
        EXPECT_EQ(PlanilhaTeste_Linhas(arq), c.linhas);
    }
}

TEST(PlanilhaNumeros, TextoMaisCurtoSemExpoente)
{
    // Numbers are cut to 15 significant digits, which turns 0.1 + 0.2 into 0.3 and a number of 18
    // digits into 1.23456789012346e+17. Small values such as 1e-7 are written out, but the
    // exponent stays where the number would grow too long, as in 1e+20 and 2.5e-12. Negative zero
    // loses its sign.
    const std::vector<std::pair<double, const char *>> valores = {
        {0.1, "0.1"},           {1234.5, "1234.5"},       {1234.0, "1234"},       {1234567890123.0, "1234567890123"},
        {-7.25, "-7.25"},       {1e-7, "0.0000001"},      {0.1 + 0.2, "0.3"},     {-0.0, "0"},
        {1e20, "1e+20"},        {123456789012345678.0, "1.23456789012346e+17"}, {2.5e-12, "2.5e-12"},
        {46037.5, "46037.5"},   {100, "100"},
    };
    for (const auto &[v, texto] : valores)
        EXPECT_EQ(TextoNumeroPlanilha(v), QString::fromLatin1(texto)) << v;

    // The overload for text reads the number and writes it by the same rules, so
    // "1.0000000000000001E-2" becomes "0.01" and a final zero is dropped. Text that is not a
    // number comes back as it was.
    const std::vector<std::pair<const char *, const char *>> textos = {
        {"1234.5", "1234.5"}, {"1.0000000000000001E-2", "0.01"}, {"1234.50", "1234.5"}, {"007", "7"},
        {"-0", "0"},          {"0.25", "0.25"},                   {"abc", "abc"},        {"1E3", "1000"},
        {"12345678901234567", "1.23456789012346e+16"},
    };
    // The view points into a temporary string, which lives until the end of the whole statement,
    // long enough for the call.
    for (const auto &[entrada, texto] : textos)
        EXPECT_EQ(TextoNumeroPlanilha(QStringView(QString::fromLatin1(entrada))), QString::fromLatin1(texto)) << entrada;
}

TEST(PlanilhaNumeros, SerialDeDatasComoAsPlanilhasContam)
{
    // Spreadsheets count a 29 February 1900 that never existed. Day 59 is 28 February and 1 March
    // is 61, so 60 belongs to no real date, and the days before March need a different offset from
    // those after.
    EXPECT_EQ(SerialDataPlanilha(QDate(2026, 1, 15)), QStringLiteral("46037"));
    EXPECT_EQ(SerialDataPlanilha(QDate(1900, 3, 1)), QStringLiteral("61"));
    EXPECT_EQ(SerialDataPlanilha(QDate(1900, 2, 28)), QStringLiteral("59"));
    EXPECT_EQ(SerialDataPlanilha(QDate(1900, 1, 1)), QStringLiteral("1"));
    // The second argument is seconds since midnight, given as a fraction of the day: 21600 / 86400
    // = 0.25.
    EXPECT_EQ(SerialDataPlanilha(QDate(2026, 1, 15), 6 * 3600), QStringLiteral("46037.25"));
}

// What the report export writes (constant memory: inline strings, dates as
// formatted numbers, amounts as numbers) reads back as the values written.
TEST_F(PlanilhaLeitorTest, ExportacaoDoRelatorioLidaDeVolta)
{
    const QString arq = Caminho(QStringLiteral("relatorio.xlsx"));
    {
        // The writer lives in a block of its own, so it is finished and destroyed before the file
        // is opened for reading.
        XlsxWriter w(arq);
        std::vector<ExportColumn> cols(5);
        cols[0].title = QStringLiteral("Data");
        cols[1].title = QStringLiteral("Conta");
        cols[2].title = QStringLiteral("Valor");
        cols[3].title = QStringLiteral("Quantidade");
        cols[4].title = QStringLiteral("Conciliado");
        w.begin(cols);
        // Currency::parse takes a decimal comma, and the value is read back with a point, as
        // 1234.56. The five values follow the order of the columns and have a different type each:
        // date, text, amount, integer and boolean.
        w.row({QDate(2026, 3, 31), QStringLiteral("1.1.01.001 – Caixa"), QVariant::fromValue(Currency::parse("1234,56")), 42,
               true});
        // A text that begins with "=" has to stay text; written as a formula it would not come
        // back as these words.
        w.row({QDate(2025, 12, 1), QStringLiteral("=não é fórmula"), QVariant::fromValue(Currency::parse("-0,01")), 0, false});
        w.finish();
    }
    // The titles passed to begin() are row 1, so the data starts at row 2. 46112 is 31/03/2026, 75
    // days after 46037.
    EXPECT_EQ(PlanilhaTeste_Linhas(arq),
              (QStringList{"1: Data|Conta|Valor|Quantidade|Conciliado",
                           "2: 46112|1.1.01.001 – Caixa|1234.56|42|TRUE",
                           "3: 45992|=não é fórmula|-0.01|0|FALSE"}));
}

TEST_F(PlanilhaLeitorTest, TextoComoPlanilhaCodificacaoEAspas)
{
    // Windows-1252 (not valid UTF-8), quotes holding the delimiter, \r line
    // ends, a blank line kept as an empty row.
    PlanilhaTeste_Grava(Caminho("w1252.csv"), QByteArray("Descri\xe7\xe3o;\x80 10;\"a;b\"\"c\"\r\rfim;\x93x\x94\n"));
    // Each \r alone ends a line, so "\r\r" gives the empty row 2. Inside quotes the delimiter is
    // plain text and a doubled quote stands for one: "a;b""c" reads as a;b"c.
    EXPECT_EQ(PlanilhaTeste_Linhas(Caminho("w1252.csv")),
              (QStringList{QStringLiteral("1: Descrição|€ 10|a;b\"c"), QStringLiteral("2: "), QStringLiteral("3: fim|“x”")}));
    // UTF-8 with its byte-order mark, another delimiter.
    PlanilhaTeste_Grava(Caminho("utf8.txt"), QByteArray("\xEF\xBB\xBF" "a\xC3\xA7\xC3\xA3o|2\n"));
    // The byte-order mark must not end up in the first cell, where it would be invisible but make
    // "ação" compare as different.
    EXPECT_EQ(PlanilhaTeste_Linhas(Caminho("utf8.txt"), QStringLiteral("|")), QStringList{QStringLiteral("1: ação|2")});
}

TEST_F(PlanilhaLeitorTest, ArquivosQueNaoSaoPlanilhas)
{
    // A valid workbook to cut.
    PlanilhaTeste_GravaXlsx(Caminho("inteira.xlsx"), true);
    QFile inteira(Caminho("inteira.xlsx"));
    ASSERT_TRUE(inteira.open(QIODevice::ReadOnly));
    const QByteArray bytes = inteira.readAll();

    struct Caso {
        const char *arquivo;
        std::function<void(const QString &)> prepara;
        // Left empty when only the start of the message is fixed and the reason after it is not
        // compared.
        QString mensagem;
    };
    // Both markers are filled by a single arg() call with two texts, so a "%" in the file name
    // cannot be taken for the second marker.
    const QString inval = QStringLiteral("O arquivo %1 não é uma planilha válida: %2");
    // Some cases fail on the first look at the content and others only once the rows are read, so
    // each file is read to its end. Contents that hold zero bytes are given with their length, as
    // a plain literal would stop at the first zero.
    const std::vector<Caso> casos = {
        {"truncada.xlsx", [&](const QString &a) { PlanilhaTeste_Grava(a, bytes.left(bytes.size() / 2)); },
         inval.arg("truncada.xlsx", "o arquivo compactado está incompleto ou danificado.")},
        {"zip.xlsx", [](const QString &a) { PlanilhaTeste_Zip(a, {{"leiame.txt", "nada"}}); },
         inval.arg("zip.xlsx", "o arquivo compactado não contém uma pasta de trabalho.")},
        {"texto.xlsx", [](const QString &a) { PlanilhaTeste_Grava(a, "Data;Valor\n01/01/2026;10\n"); },
         inval.arg("texto.xlsx", "o conteúdo não é de uma pasta de trabalho (.xlsx ou .xls).")},
        {"vazia.xlsx", [](const QString &a) { PlanilhaTeste_Grava(a, {}); }, inval.arg("vazia.xlsx", "o arquivo está vazio.")},
        {"lixo.xls",
         [](const QString &a) { PlanilhaTeste_Grava(a, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x7f')); },
         QString()},
        {"sem_planilha.xlsx",
         [](const QString &a) {
             // The workbook names a sheet, but there is no relationships part to resolve rId1, so
             // no sheet can be reached and the file counts as having none.
             PlanilhaTeste_Zip(a, {{"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"}});
         },
         inval.arg("sem_planilha.xlsx", "a pasta de trabalho não contém planilhas.")},
        {"xml_quebrado.xlsx",
         [](const QString &a) { PlanilhaTeste_XlsxManual(a, "<row r=\"1\"><c r=\"A1\"><v>1</v></c>"); },
         inval.arg("xml_quebrado.xlsx", "a planilha está danificada (o texto termina antes do fim).")},
        {"doctype.xlsx",
         [](const QString &a) { PlanilhaTeste_XlsxManual(a, "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><row r=\"1\"/>"); },
         inval.arg("doctype.xlsx", "a planilha está danificada (declarações de tipo de documento não são aceitas).")},
        {"texto_inexistente.xlsx",
         [](const QString &a) { PlanilhaTeste_XlsxManual(a, "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>3</v></c></row>"); },
         inval.arg("texto_inexistente.xlsx", "a célula da linha 1, coluna 2 aponta um texto que não existe.")},
        {"binario.csv", [](const QString &a) { PlanilhaTeste_Grava(a, QByteArray("a;b\0\0\x01", 6)); },
         QStringLiteral("O arquivo binario.csv não é um arquivo de texto.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString arq = Caminho(QString::fromLatin1(c.arquivo));
        c.prepara(arq);
        try {
            // The rows are thrown away: what matters is that either the constructor or a call to
            // Proxima() throws.
            PlanilhaTeste_Linhas(arq);
            ADD_FAILURE() << "lida sem erro";
        } catch (const EImportacao &e) {
            // With an empty reason inval ends in ": ", so this still checks the file name and that
            // a reason is introduced.
            if (c.mensagem.isEmpty())
                EXPECT_TRUE(e.message().startsWith(inval.arg(c.arquivo, QString()))) << e.message().toStdString();
            else
                EXPECT_EQ(e.message(), c.mensagem);
            // These faults belong to the file as a whole and carry no row number, even the one
            // whose text names row 1, column 2.
            EXPECT_EQ(e.linha(), 0);
        }
    }
}

TEST_F(PlanilhaLeitorTest, ArquivoQueNaoAbreDaAMotivoDoSistema)
{
    const QString arq = Caminho(QStringLiteral("nao_existe.xlsx"));
    QFile f(arq);
    // This open is meant to fail. The system's wording differs by platform and language, so the
    // expected text is taken from the same failure and not written out.
    f.open(QIODevice::ReadOnly);   // the system's own reason, as the reader gets it
    try {
        // The constructor itself must throw; no row is asked for.
        LeitorPlanilha l(arq);
        ADD_FAILURE() << "aberto sem erro";
    } catch (const EImportacao &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível abrir o arquivo nao_existe.xlsx: ") + f.errorString());
    }
}

TEST_F(PlanilhaLeitorTest, TextoComLinhaLongaOuNulo)
{
    PlanilhaTeste_Grava(Caminho("longa.csv"), "a;b\n" + QByteArray(70000, 'x') + "\n");
    PlanilhaTeste_Grava(Caminho("nulo.csv"), QByteArray("a;b\n") + QByteArray(5000, 'y') + QByteArray("\nc;d\0e\n", 7));
    const std::vector<std::pair<QString, QString>> casos = {
        {Caminho("longa.csv"), QStringLiteral("Linha 2: a linha tem mais de 65536 bytes.")},
        {Caminho("nulo.csv"), QStringLiteral("Linha 3: a linha contém um caractere nulo.")},
    };
    for (const auto &[arq, msg] : casos) {
        try {
            PlanilhaTeste_Linhas(arq);
            ADD_FAILURE() << "lida sem erro";
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(), msg);
        }
    }
}

// The reader takes the file in blocks of 1 MiB: a \r\n split between two
// blocks is still one line end, and a long file is no long line.
TEST_F(PlanilhaLeitorTest, FimDeLinhaNaDivisaDosBlocos)
{
    // The first line takes 96 bytes and each later one 101, its \r at offset 99. After 10380 full
    // lines the next \r falls at 96 + 101 × 10380 + 99 = 1048575, and its \n opens the second
    // block. Changing either length moves the line end off the boundary.
    QByteArray dados = QByteArray(94, 'a') + "\r\n";
    const QByteArray linha = QByteArray(49, 'b') + ';' + QByteArray(49, 'c') + "\r\n";   // 101 bytes
    while (dados.size() < 1100000)
        dados += linha;
    // Guards the arithmetic above: if the lengths change, the test stops here and does not go on
    // to pass without a split line end.
    ASSERT_EQ(dados.indexOf('\r', 1048570), 1048575);   // the last byte of the first block
    PlanilhaTeste_Grava(Caminho("blocos.csv"), dados);
    LeitorPlanilha l(Caminho("blocos.csv"));
    QStringList c;
    qint64 linhas = 0;
    while (l.Proxima(c)) {
        ++linhas;
        // The first line has no delimiter, so it is the only one with a single cell.
        if (linhas > 1) {
            ASSERT_EQ(c.size(), 2) << "linha " << linhas;
        }
    }
    // As a lone \r also ends a line, a split \r\n taken as two ends would add an empty row; it
    // would fail the cell count above and this total.
    EXPECT_EQ(linhas, dados.count('\n'));
}

// The sheet is read ahead of its rows' use: a fault far into a large file
// still comes after every row before it, with that row's number, and a
// reader closed early (a preview of the first rows) does not wait for the
// rest of the file.
TEST_F(PlanilhaLeitorTest, LeituraAFrenteDaAsLinhasAntesDoErroEFechaCedo)
{
    QByteArray dados("Data;Valor\n");
    // With the header this makes 20001 good rows, so the fault added to the second file is in row
    // 20002.
    for (int i = 1; i <= 20000; ++i)
        dados += "01/01/2026;" + QByteArray::number(i) + "\n";
    PlanilhaTeste_Grava(Caminho("grande.csv"), dados);
    PlanilhaTeste_Grava(Caminho("nulo_no_fim.csv"), dados + QByteArray("c;d\0e\n", 7));
    {
        LeitorPlanilha l(Caminho("nulo_no_fim.csv"));
        QStringList c;
        qint64 lidas = 0;
        try {
            while (l.Proxima(c)) {
                ++lidas;
                // The number must be that of the row just handed out, not of how far the reading
                // ahead has got.
                ASSERT_EQ(l.Linha(), lidas);
            }
            ADD_FAILURE() << "lida sem erro";
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Linha 20002: a linha contém um caractere nulo."));
        }
        EXPECT_EQ(lidas, 20001);
        // The call that throws leaves c as it was, still holding the last good row.
        EXPECT_EQ(c, QStringList({QStringLiteral("01/01/2026"), QStringLiteral("20000")}));
    }
    // Each reader is destroyed after two rows with almost the whole file unread, so its destructor
    // has to stop the reading ahead. Repeating it gives faults that depend on timing more chances
    // to show.
    for (int vezes = 0; vezes < 20; ++vezes) {
        LeitorPlanilha l(Caminho("grande.csv"));
        QStringList c;
        ASSERT_TRUE(l.Proxima(c));
        ASSERT_TRUE(l.Proxima(c));
        EXPECT_EQ(c, QStringList({QStringLiteral("01/01/2026"), QStringLiteral("1")}));
    }
}

TEST_F(PlanilhaLeitorTest, ExcelToCSVDaAsPrimeirasLinhas)
{
    // The separator has several characters and contains "ç", which is also the text of a cell, so
    // the result is right only if cells are joined with no escaping or replacing.
    const QString sep = QStringLiteral("ç|ç@ç");
    // One file is shorter than the limit of 10 rows and the other longer.
    for (int linhas : {3, 100}) {
        const QString arq = Caminho(QStringLiteral("l%1.xlsx").arg(linhas));
        lxw_workbook *wb = workbook_new(QFile::encodeName(arq).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < linhas; ++r) {
            worksheet_write_number(ws, lxw_row_t(r), 0, r + 1, nullptr);
            // Column 1 is left empty, so each line must carry two separators in a row; without
            // them the "ç" would move one column to the left.
            worksheet_write_string(ws, lxw_row_t(r), 2, "ç", nullptr);
        }
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

        const QStringList dez = ExcelToCSV(nullptr, arq, 10, QString(), sep);
        ASSERT_EQ(dez.size(), std::min(linhas, 10));
        EXPECT_EQ(dez.first(), QStringLiteral("1") + sep + sep + QStringLiteral("ç"));
        // Column A holds the row's own number, so the last line shows that the rows are the first
        // ones, in order: 10 for the long file and 3 for the short one.
        EXPECT_EQ(dez.last(), QString::number(dez.size()) + sep + sep + QStringLiteral("ç"));
        // A limit of 0 means no limit: all 3 or 100 rows come back.
        EXPECT_EQ(ExcelToCSV(nullptr, arq, 0, QString(), sep).size(), linhas);
    }
}
