// Value, date, book and reconciled-flag texts of imported lines: what each
// accepts and the message of each refusal.
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

using Mgr = TImportacaoLancamentoContabilTxtMgr;

// The message of the EImportacao f raises ("" when it raises none).
template <typename F>
QString importacaoValoresErro(F f)
{
    // Only EImportacao is caught. An exception of another type passes through the helper and fails
    // the calling test instead of being compared as a message.
    try {
        f();
    } catch (const EImportacao &e) {
        return e.message();
    }
    // An f that raises nothing gives an empty text, so a refusal case whose input is accepted
    // fails with "" against the expected message.
    return QString();
}

} // namespace

TEST(ImportacaoValores, ValoresAceitos)
{
    // The raw values count ten-thousandths: "1.234,56" is 1234.56 * 10000 = 12345600. A comma is
    // the decimal mark and the dots before it group thousands. Without a comma, one dot is the
    // decimal mark ("1234.56"), while two or more dots group ("1.234.567" is 1234567, raw
    // 12345670000). The currency prefix, in either case, the outer spaces, a plus sign and leading
    // zeros change nothing.
    const struct {
        const char *texto;
        qint64 raw;
    } casos[] = {
        {"1.234,56", 12345600},    {"1234,56", 12345600},  {"1234.56", 12345600}, {"1234", 12340000},
        {"R$ 10,00", 100000},      {"  7,5 ", 75000},      {"0,01", 100},          {"1.234.567", 12345670000},
        {"1.234.567,89", 12345678900}, {"+3", 30000},       {"r$12", 120000},       {"0012,30", 123000},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Mgr::ConverteValor(QString::fromUtf8(c.texto), 7).raw(), c.raw);
    }
}

TEST(ImportacaoValores, ValoresRecusadosNomeiamLinhaECampo)
{
    // Two refusals are told apart. Malformed texts get "valor inválido" with the text quoted,
    // among them "12,345" and "1.234", whose decimal mark leaves three places. Texts that do parse
    // but give zero or less get the "maior que zero" message, which doesn't quote them; "R$ -1"
    // shows that the sign is read after the prefix.
    const struct {
        const char *texto;
        const char *mensagem;
    } casos[] = {
        {"12,345", "Linha 9, campo \"Valor:\": valor inválido \"12,345\"."},
        {"1.234", "Linha 9, campo \"Valor:\": valor inválido \"1.234\"."},   // a lone dot is the decimal mark
        {"12a", "Linha 9, campo \"Valor:\": valor inválido \"12a\"."},
        {"--5", "Linha 9, campo \"Valor:\": valor inválido \"--5\"."},
        {"1,2,3", "Linha 9, campo \"Valor:\": valor inválido \"1,2,3\"."},
        {"12.34.5", "Linha 9, campo \"Valor:\": valor inválido \"12.34.5\"."},
        {"", "Linha 9, campo \"Valor:\": valor inválido \"\"."},
        {"1e-07", "Linha 9, campo \"Valor:\": valor inválido \"1e-07\"."},
        {"99999999999999", "Linha 9, campo \"Valor:\": valor inválido \"99999999999999\"."},
        {"0,00", "Linha 9, campo \"Valor:\": o valor deve ser maior que zero."},
        {"-10,00", "Linha 9, campo \"Valor:\": o valor deve ser maior que zero."},
        {"R$ -1", "Linha 9, campo \"Valor:\": o valor deve ser maior que zero."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // The 9 is the line number the message must repeat. The field caption isn't passed here,
        // so "Valor:" comes from the converter itself.
        EXPECT_EQ(importacaoValoresErro([&] { Mgr::ConverteValor(QString::fromUtf8(c.texto), 9); }),
                  QString::fromUtf8(c.mensagem));
    }
    // The extra values of a spreadsheet row may be zero, never negative.
    EXPECT_EQ(Mgr::ConverteValorOpcional(QStringLiteral("0"), 2, QStringLiteral("Multa:")).raw(), 0);
    // The caption passed as third argument replaces "Valor:" in the message, which lets each extra
    // value be reported under its own name.
    EXPECT_EQ(importacaoValoresErro([] { Mgr::ConverteValorOpcional(QStringLiteral("-1"), 2, QStringLiteral("Multa:")); }),
              QStringLiteral("Linha 2, campo \"Multa:\": o valor deve ser maior que zero."));
}

TEST(ImportacaoValores, DatasAceitas)
{
    // Eight digits without separators are day, month and year, not a serial number. Serial 1 is 1
    // January 1900. Spreadsheets count a 29 February 1900 that never existed as 60, so 59 and 60
    // both give 28 February and 61 gives 1 March. The fraction in "45292.75" is the time of day
    // and is dropped.
    const struct {
        const char *texto;
        QDate data;
    } casos[] = {
        {"05/03/2026", QDate(2026, 3, 5)},  {"5/3/2026", QDate(2026, 3, 5)},   {"05-03-2026", QDate(2026, 3, 5)},
        {"05.03.2026", QDate(2026, 3, 5)},  {"2026-03-05", QDate(2026, 3, 5)}, {"05032026", QDate(2026, 3, 5)},
        {" 29/02/2024 ", QDate(2024, 2, 29)},
        // Serial day numbers as the spreadsheets count them.
        {"45292", QDate(2024, 1, 1)},       {"45292.75", QDate(2024, 1, 1)},   {"1", QDate(1900, 1, 1)},
        {"59", QDate(1900, 2, 28)},         {"60", QDate(1900, 2, 28)},        {"61", QDate(1900, 3, 1)},
        {"2958465", QDate(9999, 12, 31)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Mgr::ConverteData(QString::fromUtf8(c.texto), 3), c.data);
    }
}

TEST(ImportacaoValores, DatasRecusadasNomeiamLinhaECampo)
{
    // The serials "0" and "2958466" sit just outside the accepted range of 1 to 2958465. "45292,5"
    // fails because a serial takes its fraction after a dot only, "05/03-2026" because it mixes
    // separators, and "5/3/26" because the year has two digits.
    for (const char *t : {"31/02/2026", "29/02/2025", "00/01/2026", "2026-13-01", "32012026", "0", "2958466", "5/3/26",
                          "ontem", "", "05/03-2026", "45292,5"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(importacaoValoresErro([&] { Mgr::ConverteData(QString::fromUtf8(t), 12); }),
                  QStringLiteral("Linha 12, campo \"Data:\": data inválida \"%1\".").arg(QString::fromUtf8(t)));
    }
}

TEST(ImportacaoValores, ContabilizacaoEConciliado)
{
    // An empty text means book 0, the same as "0", and outer spaces are ignored.
    const struct {
        const char *texto;
        int livro;
    } livros[] = {{"", 0}, {"0", 0}, {" 1 ", 1}, {"2", 2}};
    for (const auto &c : livros)
        EXPECT_EQ(Mgr::ConverteContabilizacao(QString::fromUtf8(c.texto), 1), c.livro) << c.texto;
    EXPECT_EQ(importacaoValoresErro([] { Mgr::ConverteContabilizacao(QStringLiteral("3"), 4); }),
              QStringLiteral("Linha 4, campo \"Contabilização:\": contabilização inválida \"3\"."));

    // The result combines two sides: "D" alone gives 1, "C" alone gives 2, and a yes gives 3,
    // which is 1 + 2. An empty text counts as no. Letter case and outer spaces don't matter, and
    // "não" is taken with or without its accent.
    const struct {
        const char *texto;
        int lados;
    } conciliados[] = {{"", 0},    {"n", 0},    {"NAO", 0},  {"não", 0}, {"false", 0}, {"0", 0}, {"S", 3}, {"sim", 3},
                       {"TRUE", 3}, {"t", 3},   {"1", 3},    {"D", 1},   {" c ", 2}};
    for (const auto &c : conciliados)
        EXPECT_EQ(Mgr::ConverteConciliado(QString::fromUtf8(c.texto), 1), c.lados) << c.texto;
    EXPECT_EQ(importacaoValoresErro([] { Mgr::ConverteConciliado(QStringLiteral("X"), 6); }),
              QStringLiteral("Linha 6, campo \"Conciliado:\": conciliado inválido \"X\"."));
}
