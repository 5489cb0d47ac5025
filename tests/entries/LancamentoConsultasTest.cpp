// The look-ups of the entry screen reached without a window: the search for
// an identical entry across the company, its branch and its head office, and
// the explanatory note written and removed.

#include "tests/entries/LancamentoFixture.h"

#include "entries/LancamentoConsultas.h"

#include <functional>
#include <utility>

namespace zorv::test {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own, which TEST_P
// and the backend macro at the end must both use.
class LancamentoConsultas : public LancamentoFixture {};

// Stored and typed entries share this date, so a mismatch in a case comes from the field that case
// changes.
const QDate kDiaIgual(2024, 3, 12);

// A typed entry of 100,00 on kDiaIgual, document "NF 7", complement "Venda".
LancamentoComparado comparadoBase()
{
    // Company, accounts, history, branch side and head office keep their defaults; each case fills
    // in what it needs.
    LancamentoComparado l;
    l.data = kDiaIgual;
    l.valor = Currency::parse(QStringLiteral("100,00")).raw();
    l.documento = QStringLiteral("NF 7");
    l.complemento = QStringLiteral("Venda");
    return l;
}

} // namespace

// Stored: the company's own entry, the company's half of an entry whose
// debit went to the branch (and the branch's half), and an entry the head
// office posted for the branch. Each typed entry finds exactly its matches.
TEST_P(LancamentoConsultas, IdenticalEntriesFollowTheBranchSides)
{
    // Document, complement and date repeat those of comparadoBase(), and the history is left
    // unset, so the stored entries differ only in company, accounts and branch marks.
    auto grava = [&](int empresa, int debito, int credito, const char *valor) {
        Lancamento l;
        l.empresa = empresa;
        l.data = kDiaIgual;
        l.debito = debito;
        l.credito = credito;
        l.valor = Currency::parse(QString::fromLatin1(valor));
        l.documento = QStringLiteral("NF 7");
        l.complemento = QStringLiteral("Venda");
        return lanca(l);
    };
    const qint64 propria = grava(kEmpresa, kCaixa, kReceita, "100,00");
    // Account 0 leaves the debit side empty here, because the debit is held by the branch in
    // metadeFilial. The two updates below then mark the debit side as belonging to kFilial.
    const qint64 metadeEmpresa = grava(kEmpresa, 0, kAluguel, "100,00");
    altera(metadeEmpresa, QStringLiteral("BDTIPOLANCFILIAL"), 1);
    altera(metadeEmpresa, QStringLiteral("BDFILIAL"), kFilial);
    const qint64 metadeFilial = grava(kFilial, kBanco, 0, "100,00");
    // Both accounts are filled, yet the marks give the debit to the branch: a branch entry
    // debiting kClientes should match this row, which is stored under kEmpresa.
    const qint64 daMatriz = grava(kEmpresa, kClientes, kReceita, "100,00");
    altera(daMatriz, QStringLiteral("BDTIPOLANCFILIAL"), 1);
    altera(daMatriz, QStringLiteral("BDFILIAL"), kFilial);

    using Achado = std::pair<int, qint64>;
    // digita edits a fresh copy of the base entry. esperado holds (company, key) pairs and is
    // compared as a list, so order counts: the typed company's match comes before the branch's.
    struct Caso {
        const char *nome;
        std::function<void(LancamentoComparado &)> digita;
        QList<Achado> esperado;
    };
    const std::vector<Caso> casos = {
        {"the same entry", [](LancamentoComparado &l) { l.empresa = kEmpresa; l.debito = kCaixa; l.credito = kReceita; },
         {{kEmpresa, propria}}},
        {"another value",
         [](LancamentoComparado &l) {
             l.empresa = kEmpresa;
             l.debito = kCaixa;
             l.credito = kReceita;
             // One raw unit is the smallest possible difference, so this case rules out any
             // tolerance in the comparison of values.
             l.valor += 1;
         },
         {}},
        {"another document",
         [](LancamentoComparado &l) {
             l.empresa = kEmpresa;
             l.debito = kCaixa;
             l.credito = kReceita;
             l.documento = QStringLiteral("NF 8");
         },
         {}},
        {"a history where none was stored",
         [](LancamentoComparado &l) {
             l.empresa = kEmpresa;
             l.debito = kCaixa;
             l.credito = kReceita;
             l.historico = 2;
         },
         {}},
        {"the debit to the branch: the company's half and the branch's half",
         [](LancamentoComparado &l) {
             l.empresa = kEmpresa;
             l.debito = kBanco;
             l.credito = kAluguel;
             // Side 1 is the debit, matching the BDTIPOLANCFILIAL value stored above: kBanco is
             // looked for in the branch and kAluguel in the company.
             l.ladoFilial = 1;
             l.filial = kFilial;
         },
         {{kEmpresa, metadeEmpresa}, {kFilial, metadeFilial}}},
        {"a one-sided entry of the branch finds what its head office posted to it",
         [](LancamentoComparado &l) {
             l.empresa = kFilial;
             l.debito = kClientes;
             l.matriz = kEmpresa;
         },
         {{kEmpresa, daMatriz}}},
        {"without a head office the branch looks at itself only",
         [](LancamentoComparado &l) {
             // Same debit as the case before, but with matriz unset daMatriz must stay unfound,
             // since it is stored under kEmpresa.
             l.empresa = kFilial;
             l.debito = kClientes;
         },
         {}},
        {"the company typed as its own head office",
         [](LancamentoComparado &l) {
             // daMatriz does sit in kEmpresa with this debit, but it was posted for kFilial, so it
             // must not come back as a match for the company itself.
             l.empresa = kEmpresa;
             l.debito = kClientes;
             l.matriz = kEmpresa;
         },
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LancamentoComparado l = comparadoBase();
        c.digita(l);
        EXPECT_EQ(lancamentosIguais(conn(), l), c.esperado);
    }

    // Repeats the first case, which finds propria, except for the null date: without a date the
    // search returns nothing instead of ignoring the field.
    LancamentoComparado semData = comparadoBase();
    semData.empresa = kEmpresa;
    semData.debito = kCaixa;
    semData.credito = kReceita;
    semData.data = QDate();
    EXPECT_TRUE(lancamentosIguais(conn(), semData).isEmpty());
}

// A note is written, replaced, and a blank one removes it.
TEST_P(LancamentoConsultas, TheExplanatoryNoteIsWrittenReplacedAndRemoved)
{
    const qint64 chave = lanca(kDiaIgual, kCaixa, kReceita, QStringLiteral("10,00"));
    // A missing note is an empty optional, not an empty string.
    EXPECT_FALSE(notaExplicativaLancamento(conn(), kEmpresa, chave).has_value());
    gravaNotaExplicativaLancamento(conn(), kEmpresa, chave, QStringLiteral("Primeira"));
    gravaNotaExplicativaLancamento(conn(), kEmpresa, chave, QStringLiteral("Segunda"));
    EXPECT_EQ(notaExplicativaLancamento(conn(), kEmpresa, chave), std::optional<QString>(QStringLiteral("Segunda")));
    // The same key under another company finds nothing, because a note belongs to the pair of
    // company and key.
    EXPECT_FALSE(notaExplicativaLancamento(conn(), kOutraEmpresa, chave).has_value());
    // Three spaces count as blank, so the note is gone afterwards rather than stored as spaces.
    gravaNotaExplicativaLancamento(conn(), kEmpresa, chave, QStringLiteral("   "));
    EXPECT_FALSE(notaExplicativaLancamento(conn(), kEmpresa, chave).has_value());
}

ZORV_ON_EACH_BACKEND(LancamentoConsultas);

} // namespace zorv::test
