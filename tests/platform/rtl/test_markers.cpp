/*
 * Checks a small markup for messages, in which ~...~ encloses a value and ^ marks the word after
 * it as one whose case is kept. Each table row goes through the parser, which splits the text into
 * typed runs, and through the two functions that return the text without its marks. The last test
 * covers the writing side: a value is wrapped and the resulting message is parsed back.
 */
#include "platform/rtl/TextMarkers.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace zorv;

namespace zorv {
// Readable runs in failure messages.
void PrintTo(const MarkedRun &run, std::ostream *out)
{
    // GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the
    // namespace of MarkedRun.
    const char *kind = run.kind == MarkedRunKind::Plain      ? "Plain"
                       : run.kind == MarkedRunKind::KeepCase ? "KeepCase"
                                                             : "Value";
    *out << kind << "(\"" << run.text.toStdString() << "\")";
}
} // namespace zorv

namespace {

MarkedRun plain(const char *t) { return {QString::fromUtf8(t), MarkedRunKind::Plain}; }
MarkedRun keep(const char *t) { return {QString::fromUtf8(t), MarkedRunKind::KeepCase}; }
MarkedRun value(const char *t) { return {QString::fromUtf8(t), MarkedRunKind::Value}; }

} // namespace

TEST(TextMarkers, RunsAndShownText)
{
    struct Case {
        const char *text;
        const char *shown;
        std::vector<MarkedRun> runs;
    };
    // Neighbouring plain pieces merge, so the empty pair in "a~~b" leaves a single run "ab". A
    // closed enclosure drops a ^ inside it, as in "~^X~". A ~ without a partner is dropped and the
    // rest is read as ordinary text, where ^ still works: "~a~ e ~^b" ends in a KeepCase "b".
    const Case cases[] = {
        {"", "", {}},
        {"texto simples", "texto simples", {plain("texto simples")}},
        {"Conta ~1.1.01~ inexistente", "Conta 1.1.01 inexistente",
         {plain("Conta "), value("1.1.01"), plain(" inexistente")}},
        {"Arquivo ^ECD gerado", "Arquivo ECD gerado", {plain("Arquivo "), keep("ECD"), plain(" gerado")}},
        // '.' and '-' belong to the word only between word characters.
        {"Informe o ^CNPJ.", "Informe o CNPJ.", {plain("Informe o "), keep("CNPJ"), plain(".")}},
        {"Conta ^1.1.01-5 ok", "Conta 1.1.01-5 ok", {plain("Conta "), keep("1.1.01-5"), plain(" ok")}},
        {"^ECD- fim", "ECD- fim", {keep("ECD"), plain("- fim")}},
        {"^ECD, ^FCont e ^DES_IF", "ECD, FCont e DES_IF",
         {keep("ECD"), plain(", "), keep("FCont"), plain(" e "), keep("DES_IF")}},
        {"^São_Paulo", "São_Paulo", {keep("São_Paulo")}},
        {"^^ECD", "ECD", {keep("ECD")}},
        {"^ abc", " abc", {plain(" abc")}},
        {"fim^", "fim", {plain("fim")}},
        {"a^.b", "a.b", {plain("a.b")}},
        {"^CNPJ~123~", "CNPJ123", {keep("CNPJ"), value("123")}},
        // Values.
        {"a~~b", "ab", {plain("ab")}},
        {"~a~~b~", "ab", {value("a"), value("b")}},
        {"~^X~", "X", {value("X")}},
        {"~ valor com espaços ~", " valor com espaços ", {value(" valor com espaços ")}},
        {"Valor ~10,00 sem fim", "Valor 10,00 sem fim", {plain("Valor 10,00 sem fim")}},
        {"~a~ e ~b", "a e b", {value("a"), plain(" e b")}},
        {"~a~ e ~^b", "a e b", {value("a"), plain(" e "), keep("b")}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString shown = QString::fromUtf8(c.shown);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMarkers(text), c.runs);
        // Both functions must agree with the joined text of the runs.
        EXPECT_EQ(interpretMarkers(text), shown);
        EXPECT_EQ(removeMarkers(text), shown);
    }
}

TEST(TextMarkers, MarkValueKeepsTheEnclosureWhole)
{
    EXPECT_EQ(markValue(QStringLiteral("1.1.01")), QStringLiteral("~1.1.01~"));
    // A ~ inside the value would close the enclosure early, so marks within it are removed before
    // wrapping.
    EXPECT_EQ(markValue(QStringLiteral("a~b^c")), QStringLiteral("~abc~"));

    const QString message = QStringLiteral("Histórico ") + markValue(QStringLiteral("x~y")) + QStringLiteral(" já existe");
    const std::vector<MarkedRun> expected = {plain("Histórico "), value("xy"), plain(" já existe")};
    EXPECT_EQ(parseMarkers(message), expected);
}
