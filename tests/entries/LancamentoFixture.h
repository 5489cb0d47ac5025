#pragma once
// A small company to type entries in, and the entry screen opened on it the
// way the host opens it (by class name, through the launcher), for the tests
// of the journal-entry screen.
//
// The data (fresh per test, on each backend):
//   companies  1 "Comercial Horizonte Ltda" (head office, Curitiba/PR,
//              charts 1, histories 1, cost centres 1), 2 its branch
//              "Horizonte Filial Londrina", 3 "Serviços Aurora Ltda" (no
//              branches, no cost-centre plan);
//   chart 1    1 ATIVO (synthetic), 10 Caixa Geral, 11 Banco do Brasil S.A.,
//              20 Clientes (takes participants), 30 Fornecedores (takes
//              participants, liabilities), 40 Capital Social (equity),
//              50 Receita de Vendas (revenue), 60 Aluguéis (expenses);
//   participants 100 "Comercial Alfa Ltda" (a CNPJ), 101 "Maria Souza" (a CPF);
//   cost centres 1 "Administrativo", 2 "Comercial" (plan 1);
//   histories  1 "Pagamento de fornecedor", 2 "Tarifa bancária" (needs no
//              complement), 3 "Recebimento ref. NF *" (a template);
//   user       7 "ana" (the logged user).
// "Today" for the date edits is 20/03/2024.

#include "entries/uLancamento.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/ListaObj.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in test failures.
#include "tests/support/TestPrinters.h"

namespace zorv::test {

class LancamentoFixture : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;
    static constexpr int kFilial = 2;
    static constexpr int kOutraEmpresa = 3;
    static constexpr int kPlano = 1;
    static constexpr int kUsuario = 7;

    static constexpr int kAtivo = 1;
    static constexpr int kCaixa = 10;
    static constexpr int kBanco = 11;
    static constexpr int kClientes = 20;
    static constexpr int kFornecedores = 30;
    static constexpr int kCapital = 40;
    static constexpr int kReceita = 50;
    static constexpr int kAluguel = 60;

    static constexpr int kAlfa = 100;
    static constexpr int kMaria = 101;

    static QDate hoje() { return QDate(2024, 3, 20); }

    void SetUp() override;
    void TearDown() override;

    // Posts an entry through the entry manager (key, kept balances); the
    // user and the transaction are written as given. Returns the key.
    qint64 lanca(QDate data, int debito, int credito, const QString &valor, const QString &complemento = QString(),
                 int historico = 0, int tipo = 1, int empresa = kEmpresa);
    // The same with everything an entry may carry (participants, splits...);
    // the company defaults to kEmpresa when l.empresa is 0.
    qint64 lanca(Lancamento l);
    // Sets a column of a stored entry (type, transaction, user...).
    void altera(qint64 chave, const QString &coluna, const QVariant &valor, int empresa = kEmpresa);
    // A column of a stored entry (null when there is no such entry).
    QVariant campo(qint64 chave, const QString &coluna, int empresa = kEmpresa);

    // Opens the entry screen by class name through the driver.
    TfrLancamento *abre(ScreenDriver &d, const TListaObj &params = TListaObj());
    // Types company, key and leaves the key (loads an entry or starts one).
    void digitaChave(ScreenDriver &d, int empresa, qint64 chave);
};

} // namespace zorv::test
