// The trial balance's opening balance takes whole years from the yearly
// sums and the months of the last year from the monthly ones: it must equal
// the plain sum of every kept month before the period, across year
// boundaries, in every book, and after entries of earlier years change.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"

#include <map>
#include <random>

using namespace zorv;
using namespace zorv::test;

namespace {

class SaldoAbertura : public EntriesTest {
protected:
    // "account: opening debits credits current" of the analytic accounts,
    // from the trial balance.
    std::map<int, QString> doBalancete(const QDate &ini, const QDate &fim, int livro)
    {
        TContasPlanosMGR bal(nullptr, QString(), QString());
        bal.SetConnection(&conn());
        BalanceteParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.dataInicial = ini;
        p.dataFinal = fim;
        p.contabilizacao = livro;
        p.consolidaFiliais = true;
        p.niveis = QStringLiteral("1");
        std::map<int, QString> out;
        if (!bal.getBalancete(nullptr, p))
            return out;
        ClientDataSet &ds = bal.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            if (ds.FN("BDTIPOLINHA").AsInteger() >= 2 || ds.FN("BDTIPCTA").AsInteger() != 1)
                continue;
            out[int(ds.FN("BDCODCTA").AsInteger())] =
                QStringLiteral("%1 %2 %3 %4")
                    .arg(ds.FN("BDSALDO_ANTERIOR").AsCurrency().toDbString(2), ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2),
                         ds.FN("BDSALDO_CRE").AsCurrency().toDbString(2), ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
        }
        return out;
    }
    // The same from every kept month, summed without the yearly rows.
    std::map<int, QString> dosMeses(const QDate &ini, const QDate &fim, int livro)
    {
        FiltroSaldos f;
        f.empresas = {1};
        f.mesInicial = ini.year() * 100 + ini.month();
        f.mesFinal = fim.year() * 100 + fim.month();
        f.contabilizacao = livro;
        f.semMovimento = false;
        std::map<int, QString> out;
        for (const SaldoConta &s : TSaldosContabeis::SaldosPeriodo(conn(), f))
            if (s.tipo == 1)
                out[s.conta] = QStringLiteral("%1 %2 %3 %4")
                                   .arg(s.anterior.toDbString(2), s.debitos.toDbString(2), s.creditos.toDbString(2),
                                        s.atual.toDbString(2));
        return out;
    }
    void confere(const char *quando)
    {
        const struct {
            QDate ini, fim;
        } periodos[] = {
            {QDate(2021, 1, 1), QDate(2021, 12, 31)}, {QDate(2022, 1, 1), QDate(2022, 3, 31)},
            {QDate(2022, 12, 1), QDate(2023, 2, 28)}, {QDate(2023, 1, 1), QDate(2023, 1, 31)},
            {QDate(2023, 7, 1), QDate(2024, 6, 30)},  {QDate(2024, 12, 1), QDate(2024, 12, 31)},
            {QDate(2025, 1, 1), QDate(2025, 12, 31)},
        };
        for (const auto &p : periodos)
            for (int livro : {0, 1, 2})
                EXPECT_EQ(doBalancete(p.ini, p.fim, livro), dosMeses(p.ini, p.fim, livro))
                    << quando << ": " << p.ini.toString(Qt::ISODate).toStdString() << " a "
                    << p.fim.toString(Qt::ISODate).toStdString() << ", livro " << livro;
    }
};

TEST_P(SaldoAbertura, EqualsTheSumOfEveryMonthBeforeThePeriod)
{
    std::mt19937 rng(99);
    const int contas[] = {kCaixa, kBanco, kFornecedores, kVendas, kAluguel, kSalarios};
    std::uniform_int_distribution<int> conta(0, 5), dia(0, 4 * 365 - 1), livro(0, 2), centavos(100, 90000);
    std::vector<Lancamento> lote;
    for (int i = 0; i < 400; ++i) {
        int d = contas[conta(rng)], c = contas[conta(rng)];
        while (c == d)
            c = contas[conta(rng)];
        Lancamento l = entry(1, QDate(2021, 1, 1).addDays(dia(rng)), d, c, "0,01", livro(rng));
        l.valor = Currency::fromCents(centavos(rng));
        lote.push_back(l);
    }
    mgr->LancarLote(lote);
    ASSERT_NO_FATAL_FAILURE(confere("depois do lote"));

    // An entry of an earlier year changes value, book and year; another
    // goes; a new one lands on the last day of a year.
    std::optional<Lancamento> l = mgr->Ler(1, lote[3].chave);
    ASSERT_TRUE(l);
    l->data = QDate(2022, 12, 31);
    l->valor = R("12345,67");
    l->contabilizacao = l->contabilizacao == 1 ? 2 : 1;
    mgr->Alterar(*l);
    mgr->Excluir(1, lote[5].chave);
    Lancamento novo = entry(1, QDate(2021, 12, 31), kCaixa, kVendas, "999,99", 0);
    mgr->Lancar(novo);
    ASSERT_NO_FATAL_FAILURE(confere("depois das alterações"));
    expectBalancesMatchEntries();
}

TEST_P(SaldoAbertura, TheCheckFindsAndTheRepairMendsAWrongYearlySum)
{
    Lancamento l = entry(1, QDate(2022, 5, 10), kCaixa, kVendas, "100,00", 1);
    mgr->Lancar(l);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_SALDOS_ANO SET BDVLRDEB = BDVLRDEB + 10000 WHERE BDCODTPLA = ?"), {kCaixa});
    EXPECT_EQ(TSaldosContabeis::VerificarTexto(conn(), 1),
              QStringList{QStringLiteral("Conta 11, participante 0, ano 2022 (soma anual), contabilização 1: mantido D 101,00 "
                                         "C 0,00; calculado D 100,00 C 0,00")});
    EXPECT_EQ(TSaldosContabeis::Reconstruir(conn(), 1), 1);
    expectBalancesMatchEntries();
}

ZORV_ON_EACH_BACKEND(SaldoAbertura);

} // namespace
