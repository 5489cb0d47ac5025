#pragma once
// A hand-worked company for the formula evaluator, on every backend.
//
// Companies: 1 "Matriz" and its branch 2 "Filial", both on chart 1.
// Chart 1 (group: 0 debit nature, 1..3 credit nature):
//    1 "1"   ATIVO        synthetic  group 0
//    2 "1.1" Caixa        analytic   group 0
//    3 "1.2" Clientes     analytic   group 0 (participants 7, 8, 9)
//   25 "1.3" Bancos       analytic   group 0
//    4 "2"   PASSIVO      synthetic  group 1
//    5 "2.1" Fornecedores analytic   group 1
//    6 "3"   RECEITAS     synthetic  group 3
//    7 "3.1" Vendas       analytic   group 3, income statement
//    8 "3.2" Serviços     analytic   group 3, income statement
//    9 "4"   DESPESAS     synthetic  group 4
//   10 "4.1" Custos       analytic   group 4, income statement
//   11 "4.2" Aluguel      analytic   group 4, income statement
//
// Kept balances (ZORV_SALDOS: company, account, participant, month, book,
// debits, credits):
//   1 Caixa      202312 D 1000,00 · 202401 D 200,00 C 50,00 · 202402 D 300,00 C 120,50
//                202403 C 80,25 · 202404 D 999,99 (after the period)
//   1 Clientes   part. 7: 202401 D 500,00 · 202402 C 200,00
//                part. 8: 202402 D 100,00 C 300,00
//                part. 9: 202403 D 50,00 (book 1, fiscal)
//   1 Bancos     202401 D 100,00 · 202402 D 250,00 C 30,00 · 202403 D 5,55
//   1 Fornecedores 202401 C 400,00 · 202402 D 150,00 C 90,00 · 202403 C 10,10
//   1 Vendas     202401 C 1000,00 · 202402 C 2000,00 · 202403 C 1500,55
//                202402 C 5000,00 in book 2 (corporate: outside the fiscal book)
//   1 Serviços   202402 D 20,00 C 300,00
//   1 Custos     202401 D 600,00 · 202402 D 700,00 · 202403 D 800,33
//   1 Aluguel    202403 D 123,45
//   2 Caixa      202402 D 10,00
//   2 Vendas     202403 C 40,00
//
// ZORV_SALDOS_ANO holds their yearly sums. The period of the tests is
// 01/02/2024 to 31/03/2024, fiscal book.

#include "platform/accounting/TParserZorvanta.h"
#include "platform/db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace zorv {

class FormulasFixture : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCNPJEMP) "
                                           "VALUES (?, ?, ?, ?, ?)");
        Sql::exec(c, emp, {1, QStringLiteral("Matriz"), QVariant(), 1, QStringLiteral("11.222.333/0001-81")});
        Sql::exec(c, emp, {2, QStringLiteral("Filial"), 1, 1, QStringLiteral("11.222.333/0002-62")});
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                             "BDGRUPOCTA, BDNIVEL, BDRELCTA, BDPARTICIPANTE, BDFORMULA) "
                                             "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        struct Conta {
            int codigo;
            const char *cl, *nome;
            int tipo, grupo, relacao, participante;
        };
        const Conta contas[] = {
            {1, "1", "ATIVO", 0, 0, 0, 0},         {2, "1.1", "Caixa", 1, 0, 0, 0},
            {3, "1.2", "Clientes", 1, 0, 0, 1},    {25, "1.3", "Bancos", 1, 0, 0, 0},
            {4, "2", "PASSIVO", 0, 1, 0, 0},       {5, "2.1", "Fornecedores", 1, 1, 0, 0},
            {6, "3", "RECEITAS", 0, 3, 1, 0},      {7, "3.1", "Vendas", 1, 3, 1, 0},
            {8, "3.2", "Serviços", 1, 3, 1, 0},    {9, "4", "DESPESAS", 0, 4, 1, 0},
            {10, "4.1", "Custos", 1, 4, 1, 0},     {11, "4.2", "Aluguel", 1, 4, 1, 0},
        };
        for (const Conta &ct : contas) {
            const QString cl = QString::fromLatin1(ct.cl);
            Sql::exec(c, conta,
                      {ct.codigo, cl, QString::fromUtf8(ct.nome), ct.tipo, ct.grupo, int(cl.count(QLatin1Char('.'))) + 1,
                       ct.relacao, ct.participante, QVariant()});
        }
        struct Saldo {
            int empresa, conta, terceiro, anoMes, livro;
            const char *debito, *credito;
        };
        const Saldo saldos[] = {
            {1, 2, 0, 202312, 0, "1000", "0"},  {1, 2, 0, 202401, 0, "200", "50"},   {1, 2, 0, 202402, 0, "300", "120.50"},
            {1, 2, 0, 202403, 0, "0", "80.25"}, {1, 2, 0, 202404, 0, "999.99", "0"},
            {1, 3, 7, 202401, 0, "500", "0"},   {1, 3, 7, 202402, 0, "0", "200"},    {1, 3, 8, 202402, 0, "100", "300"},
            {1, 3, 9, 202403, 1, "50", "0"},
            {1, 25, 0, 202401, 0, "100", "0"},  {1, 25, 0, 202402, 0, "250", "30"},  {1, 25, 0, 202403, 0, "5.55", "0"},
            {1, 5, 0, 202401, 0, "0", "400"},   {1, 5, 0, 202402, 0, "150", "90"},   {1, 5, 0, 202403, 0, "0", "10.10"},
            {1, 7, 0, 202401, 0, "0", "1000"},  {1, 7, 0, 202402, 0, "0", "2000"},   {1, 7, 0, 202403, 0, "0", "1500.55"},
            {1, 7, 0, 202402, 2, "0", "5000"},
            {1, 8, 0, 202402, 0, "20", "300"},
            {1, 10, 0, 202401, 0, "600", "0"},  {1, 10, 0, 202402, 0, "700", "0"},   {1, 10, 0, 202403, 0, "800.33", "0"},
            {1, 11, 0, 202403, 0, "123.45", "0"},
            {2, 2, 0, 202402, 0, "10", "0"},    {2, 7, 0, 202403, 0, "0", "40"},
        };
        const QString saldo = QStringLiteral("INSERT INTO ZORV_SALDOS (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, "
                                             "BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const Saldo &s : saldos)
            Sql::exec(c, saldo,
                      {s.empresa, s.conta, s.terceiro, s.anoMes, s.livro, valor(s.debito).raw(), valor(s.credito).raw()});
        // The yearly sums kept beside the months (the trial balance reads the
        // years before the period from them).
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_SALDOS_ANO (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANO, BDCONTABILIZACAO, "
                                    "BDVLRDEB, BDVLRCRE) SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES / 100, "
                                    "BDCONTABILIZACAO, SUM(BDVLRDEB), SUM(BDVLRCRE) FROM ZORV_SALDOS "
                                    "GROUP BY BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES / 100, BDCONTABILIZACAO"));
    }

    static Currency valor(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

    // An evaluator over the kept balances of the companies, for the tests' period.
    std::unique_ptr<TParserZorvanta> avaliador(const QString &empresas = QStringLiteral("1,2"),
                                               TInconsistencias_QZM *inconsistencias = nullptr)
    {
        auto p = std::make_unique<TParserZorvanta>(nullptr, inconsistencias, &conn());
        p->DREFields.bdCODEMP = empresas;
        p->DREFields.bdDATINI = QDate(2024, 2, 1);
        p->DREFields.bdDATFIN = QDate(2024, 3, 31);
        p->CalcParams.Contabilizacao = 1;
        p->setSaldo(nullptr, empresas, QString(), p->DREFields.bdDATINI, p->DREFields.bdDATFIN, 1);
        return p;
    }

    static TLinhaPlanoFormula linha(int codigo, const char *cl, int tipo, int natureza, const char *formula,
                               const char *nome = "")
    {
        TLinhaPlanoFormula l;
        l.codigo = codigo;
        l.classificacao = QString::fromLatin1(cl);
        l.tipo = tipo;
        l.natureza = natureza;
        l.formula = QString::fromLatin1(formula);
        l.nome = QString::fromUtf8(nome);
        return l;
    }
};

} // namespace zorv
