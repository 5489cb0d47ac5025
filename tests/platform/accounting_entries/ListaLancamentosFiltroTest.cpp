// Lists the entry manager builds for the screens that open the entry query
// on a selection of their own: the work table LISTA_LANC of each session,
// and the day of one account of the screen of balances against nature.

#include "EntriesFixture.h"

#include "platform/accounting/TListaLanc.h"

#include <algorithm>

using namespace zorv;
using namespace zorv::test;

namespace {

class ListaLancamentosFiltro : public EntriesTest {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    qint64 lanca(Lancamento l) { return mgr->Lancar(l); }

    static QList<qint64> chaves(TLancamentoMGR &m)
    {
        QList<qint64> out;
        for (m.First(); !m.EOF(); m.Next())
            out << m.FN("BDCHAVE").AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The entries of company 1 in March that the work table of this connection names.
    static QList<qint64> listadas(Connection &c)
    {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&c);
        m.FFiltroLancamento.SetEmpresas(QList<int>{1});
        m.FFiltroLancamento.FDataLanInicial = QDate(2024, 3, 1);
        m.FFiltroLancamento.FDataLanFinal = QDate(2024, 3, 31);
        m.FFiltroLancamento.FListaLanc = true;
        m.CommandText(m.getFiltroLancamentoFast(true, false, true, false));
        return chaves(m);
    }
};

// Two users choose different entries at the same time: each query lists
// its own user's choice, and clearing one leaves the other's alone.
TEST_P(ListaLancamentosFiltro, EachSessionListsTheEntriesItChose)
{
    const qint64 a = lanca(entry(1, QDate(2024, 3, 5), kCaixa, kVendas, "10,00"));
    const qint64 b = lanca(entry(1, QDate(2024, 3, 6), kBanco, kVendas, "20,00"));
    const qint64 c = lanca(entry(1, QDate(2024, 3, 7), kAluguel, kBanco, "30,00"));
    const qint64 fora = lanca(entry(1, QDate(2024, 4, 7), kAluguel, kBanco, "40,00"));   // April
    std::unique_ptr<Connection> outro = db().connect();

    TListaLanc::Grava(conn(), {{1, a, 0}, {1, c, 0}, {1, fora, 0}});
    TListaLanc::Grava(*outro, {{1, b, 1}});
    EXPECT_EQ(listadas(conn()), (QList<qint64>{a, c}));   // the period still holds
    EXPECT_EQ(listadas(*outro), QList<qint64>{b});
    // A new choice replaces the old one.
    TListaLanc::Grava(conn(), {{1, b, 0}});
    EXPECT_EQ(listadas(conn()), QList<qint64>{b});
    TListaLanc::Limpa(conn());
    EXPECT_TRUE(listadas(conn()).isEmpty());
    EXPECT_EQ(listadas(*outro), QList<qint64>{b});
    // Without the flag the work table plays no part.
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    m.FFiltroLancamento.SetEmpresas(QList<int>{1});
    m.FFiltroLancamento.FReferencia = 202403;
    m.CommandText(m.getFiltroLancamentoFast(true, false, true, false));
    EXPECT_EQ(chaves(m), (QList<qint64>{a, b, c}));
}

// The day of one account of the company alone: a branch ticked beside it
// and the criteria of an earlier list do not count.
TEST_P(ListaLancamentosFiltro, BalanceAgainstNatureListsTheDayOfTheAccountInTheCompany)
{
    const qint64 dia = lanca(entry(1, QDate(2024, 3, 5), kAluguel, kCaixa, "10,00"));
    const qint64 debito = lanca(entry(1, QDate(2024, 3, 5), kCaixa, kVendas, "15,00"));
    lanca(entry(2, QDate(2024, 3, 5), kAluguel, kCaixa, "20,00"));   // the other company
    lanca(entry(1, QDate(2024, 3, 6), kAluguel, kCaixa, "30,00"));   // another day
    lanca(entry(1, QDate(2024, 3, 5), kAluguel, kBanco, "40,00"));   // another account
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    m.FFiltroLancamento.FCodTPHI = 99;          // left over from an earlier list
    m.FFiltroLancamento.FComplemento = QStringLiteral("nada");
    const TComandoSql comando = m.getLancamentoSaldoCredor(1, QDate(2024, 3, 5), kCaixa, {1, 2});
    EXPECT_FALSE(comando.isEmpty());
    EXPECT_EQ(chaves(m), (QList<qint64>{dia, debito}));
    EXPECT_EQ(m.FFiltroLancamento.GetEmpresas(), QList<int>{1});
    EXPECT_EQ(m.FFiltroLancamento.FCodTPHI, 0);
}

ZORV_ON_EACH_BACKEND(ListaLancamentosFiltro);

} // namespace
