// The field codec of the ECD file: pieces, groups and kinds, amounts, dates,
// the writer's refusals and Windows-1252.
#include "platform/legal/CampoECD.h"
#include "platform/legal/LeitorECD.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Runs tables of literal text through the ecd:: functions and compares each result with a fixed
// value. The expected pieces and the writer's input are both lists built by L, which reads its
// literals as UTF-8 so that accents survive. Split pieces are the common currency: LerI155 takes
// them directly, and the writer's output is split again to prove the round trip. Refusals are
// checked by exception type and by the offending text in the message. No file or shared state is
// involved.
QStringList L(std::initializer_list<const char *> itens)
{
    QStringList r;
    for (const char *i : itens)
        r << QString::fromUtf8(i);
    return r;
}

TEST(CampoECD, PiecesKeepTheLayoutNumbering)
{
    // Piece 0 is the empty text before the first bar, so the record name sits at 1 and later
    // fields follow by position. Only the one empty piece made by the closing bar is dropped:
    // "|I155|1.01||" keeps its empty third field. Control characters are trimmed at the ends as
    // blanks are.
    const struct {
        const char *linha;
        QStringList pecas;
    } casos[] = {
        {"|I150|01012024|31012024|", L({"", "I150", "01012024", "31012024"})},
        {"  |I155|1.01||10,00|D|\t\r\n", L({"", "I155", "1.01", "", "10,00", "D"})},
        {"|I155|1.01||", L({"", "I155", "1.01", ""})},     // an empty last field stays
        {"|I150|01012024", L({"", "I150", "01012024"})},   // an unclosed line loses nothing
        {"texto", L({"texto"})},
        {"|", L({""})},
        {"", L({""})},
        {"\x01\x02  ", L({""})},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ecd::SepararCampos(QString::fromUtf8(c.linha)), c.pecas) << c.linha;
}

TEST(CampoECD, GroupAndKindLabels)
{
    // A known code matches with or without its zero and with blanks around it. An unknown one
    // comes back untouched, blanks included, so " X " stays " X ".
    const struct {
        const char *codigo, *grupo;
    } grupos[] = {
        {"1", "Ativo"}, {" 02", "Passivo"}, {"03", "Patrimônio líquido"}, {"04", "Receitas"},
        {"05", "Despesas"}, {"09", "Outros"}, {"07", "07"}, {"X", "X"}, {" X ", " X "}, {"", ""}, {"0", "0"},
    };
    for (const auto &g : grupos)
        EXPECT_EQ(ecd::ConverterGrupo(QString::fromUtf8(g.codigo)), QString::fromUtf8(g.grupo)) << g.codigo;

    EXPECT_EQ(ecd::ConverterTipo(QStringLiteral("S")), QStringLiteral("T"));
    EXPECT_EQ(ecd::ConverterTipo(QStringLiteral("s")), QStringLiteral("T"));
    EXPECT_EQ(ecd::ConverterTipo(QStringLiteral("A")), QString());
    EXPECT_EQ(ecd::ConverterTipo(QStringLiteral("SS")), QString());
}

TEST(CampoECD, AmountsReadOnlyTheLayoutForm)
{
    // The fifth decimal rounds: 1,23456 gives 12346 and 1,23454 gives 12345. Text outside the
    // accepted form gives 0 without an exception, and so does a number too large to hold.
    const struct {
        const char *texto;
        qint64 raw; // ten-thousandths
    } casos[] = {
        {"1234,56", 12345600}, {"17", 170000}, {"0,010", 100}, {",5", 5000}, {" 18,5 ", 185000},
        {"-3,25", -32500}, {"0", 0}, {"1,23456", 12346}, {"1,23454", 12345},
        // Not amounts of the layout: 0.
        {"1.234,56", 0}, {"1e5", 0}, {"", 0}, {"abc", 0}, {"1,2,3", 0}, {",", 0}, {"-", 0},
        {"+5", 0}, {"1 000,00", 0}, {"99999999999999999999", 0},
    };
    for (const auto &c : casos) {
        // The text and the byte overloads must agree on each row.
        EXPECT_EQ(ecd::ConverterValor(QStringView(QString::fromUtf8(c.texto))).raw(), c.raw) << c.texto;
        EXPECT_EQ(ecd::ConverterValor(QByteArrayView(c.texto)).raw(), c.raw) << c.texto;
    }
    EXPECT_EQ(ecd::EscreverValor(Currency::fromRaw(12345000)), QStringLiteral("1234,50"));
    EXPECT_EQ(ecd::EscreverValor(Currency::fromRaw(12345), 2), QStringLiteral("1,23"));
    EXPECT_EQ(ecd::EscreverValor(Currency(17), 0), QStringLiteral("17"));
    // Two decimals are written by default, so 98765,4321 goes out as "98765,43" and its last two
    // raw digits do not come back.
    EXPECT_EQ(ecd::ConverterValor(QStringView(ecd::EscreverValor(Currency::fromRaw(987654321)))).raw(), 987654300);
}

TEST(CampoECD, BalanceLineFieldsAndMissingOnes)
{
    // The opening balance is piece 4 and the closing one piece 8; the two movement amounts lie
    // between them.
    const TRegistroI155 r = ecd::LerI155(ecd::SepararCampos(QStringLiteral("|I155|1.01|CC1|1.234,56|D|5,00|1,00|100,50|C|")));
    EXPECT_EQ(r.Classificacao, QStringLiteral("1.01"));
    EXPECT_EQ(r.CentroCusto, QStringLiteral("CC1"));
    EXPECT_EQ(r.SaldoInicial, Currency()) << "a thousands separator is no amount";
    EXPECT_EQ(r.DebCredInicial, QStringLiteral("D"));
    EXPECT_EQ(r.SaldoFinal, Currency::fromRaw(1005000));
    EXPECT_EQ(r.DebCredFinal, QStringLiteral("C"));

    // This line ends at piece 4. Later fields must read as empty or zero, not reach past the list.
    const TRegistroI155 curto = ecd::LerI155(ecd::SepararCampos(QStringLiteral("|I155|2.01||1234,56")));
    EXPECT_EQ(curto.SaldoInicial, Currency::fromRaw(12345600));
    EXPECT_TRUE(curto.DebCredInicial.isEmpty());
    EXPECT_EQ(curto.SaldoFinal, Currency());
    EXPECT_TRUE(curto.DebCredFinal.isEmpty());
}

TEST(CampoECD, DatesBothWays)
{
    EXPECT_EQ(ecd::ConverterData(QStringLiteral("29022024")), QDate(2024, 2, 29));
    EXPECT_EQ(ecd::ConverterData(QStringLiteral(" 01012025 ")), QDate(2025, 1, 1));
    EXPECT_EQ(ecd::EscreverData(QDate(2024, 3, 5)), QStringLiteral("05032024"));
    EXPECT_EQ(ecd::EscreverData(QDate()), QString());
    // "01-01-24" has the right length of eight, so counting characters is not enough; the calendar
    // must also refuse 31 February and day 00.
    for (const char *errada : {"31022024", "29022023", "0101202", "010120245", "01-01-24", "", "aa012024", "00012024"}) {
        try {
            ecd::ConverterData(QString::fromLatin1(errada));
            ADD_FAILURE() << errada << " was taken as a date";
        } catch (const ErroLeituraECD &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(errada)))) << e.message().toStdString();
        }
    }
}

TEST(CampoECD, WriterRefusesWhatWouldBreakTheRecord)
{
    EXPECT_EQ(ecd::EscreverLinha(L({"I150", "01012024", "31012024"})), QStringLiteral("|I150|01012024|31012024|"));
    EXPECT_EQ(ecd::EscreverLinha(L({"I155", "", "0,00"})), QStringLiteral("|I155||0,00|"));
    // A bar would add a field and a line break would start another record; the tab is refused as
    // well.
    for (const char *ruim : {"a|b", "linha\r\nnova", "tab\there"}) {
        try {
            ecd::EscreverLinha(L({"I050", ruim}));
            ADD_FAILURE() << ruim;
        } catch (const ErroEscritaECD &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(ruim))) << e.message().toStdString();
        }
    }
    // What the writer writes, the reader splits back into the same values.
    const QStringList valores = L({"I050", "01012024", "01", "S", "1", "1.01", "", "Caixa e equivalentes"});
    QStringList lidos = ecd::SepararCampos(ecd::EscreverLinha(valores));
    // The reader adds the empty piece 0, which the writer does not take as input.
    lidos.removeFirst();
    EXPECT_EQ(lidos, valores);
}

TEST(CampoECD, Windows1252BothWays)
{
    // 0x80-0x9F are the Windows characters, the rest is Latin-1.
    const QByteArray bytes("\x80\x93\x94\x96\x9F\xC7\xE3o\x81", 9);
    const QString texto = ecd::DecodificarWindows1252(bytes);
    // 0x81 has no Windows-1252 character. It becomes U+0081 so that encoding gives the same byte
    // back.
    EXPECT_EQ(texto, QString::fromUtf8("€“”–ŸÇão\u0081"));
    EXPECT_EQ(ecd::CodificarWindows1252(texto), bytes);
    // A character without a code is written as "?" and does not raise an error.
    EXPECT_EQ(ecd::CodificarWindows1252(u"ação Ω"), QByteArray("a\xE7\xE3o ?"));
}

} // namespace
} // namespace zorv
