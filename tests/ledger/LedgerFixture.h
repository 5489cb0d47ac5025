#pragma once

#include <memory>
// A small company whose ledger was worked out by hand, for the tests of the
// printed ledger and its report base (read-only for other ledger tests).
//
// Company 1 "Comercial Horizonte Ltda" (HORIZONTE), chart 1, cost centres
// plan 1, histories plan 1, branch 2 "Horizonte Filial Londrina"; company 3
// "Serviços Aurora Ltda" (chart 2, rural producer, registered at "CARTÓRIO");
// company 4 "Incorporadora Sol Ltda" (chart 1, developer).
//
// Chart 1 (code  classification  name            type):
//    1  1            ATIVO               synthetic
//    2  1.1          ATIVO CIRCULANTE    synthetic
//    3  1.1.01       DISPONÍVEL          synthetic
//   10  1.1.01.001   Caixa Geral         analytic
//   11  1.1.01.002   Banco do Brasil     analytic
//   20  1.1.02.001   Clientes            analytic, per participant
//   40  2.3.01.001   Capital Social      analytic (equity)
//   50  3.1.01.001   Receita de Vendas   analytic (revenue)
//   60  4.1.01.001   Aluguéis            analytic (expenses)
// Chart 2: 100 "1" ATIVO, 110 "1.1.01" Caixa Rural.
// Participants 100 "Comercial Alfa Ltda" (Brazil), 300 "Export Corp" (country 249).
//
// Entries of company 1 (every one in both books):
//   E0  15/12/2023  D Caixa 10        C Capital 40      1.000,00  "Integralização de capital"
//   E1  05/01/2024  D Banco 11        C Caixa 10          300,00  "Depósito" doc "DEP-1"
//   E2  20/01/2024  D Caixa 10        C Receita 50        500,00  "Venda à vista" doc "NF 10"
//   E3  10/02/2024  D Aluguéis 60     C Caixa 10          200,00  "Aluguel fevereiro" (centre 1, 100 %)
//   E4  25/01/2024  D Clientes 20/100 C Receita 50        150,00  "Venda a prazo"
// Ledger of Caixa Geral, 01/01/2024 to 29/02/2024:
//   opening 1.000,00 D; E1 credit 300,00 → 700,00 D; E2 debit 500,00 →
//   1.200,00 D; E3 credit 200,00 → 1.000,00 D; totals D 500,00 C 500,00.
// Banco: opening 0; E1 debit 300,00 → 300,00 D. Capital: opening 1.000,00 C,
// no movement in the period.

#include "ledger/uRelRazao.h"
#include "ledger/uRelRazaoConciliacao.h"

#include "platform/rtl/ListaObj.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/TestPrinters.h"

namespace zorv::test {

class LedgerFixture : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;
    static constexpr int kFilial = 2;
    static constexpr int kRural = 3;
    static constexpr int kIncorp = 4;
    static constexpr int kPlano = 1;
    static constexpr int kAtivo = 1, kCirculante = 2, kDisponivel = 3;
    static constexpr int kCaixa = 10, kBanco = 11, kClientes = 20, kCapital = 40, kReceita = 50, kAluguel = 60;
    static constexpr int kAlfa = 100, kExport = 300;

    void SetUp() override;
    void TearDown() override;

    // Posts an entry of company 1 through the entry manager (kept balances).
    qint64 lanca(QDate data, int debito, int credito, const char *valor, const QString &complemento,
                 const QString &documento = QString(), int terceiroDebito = 0, int centro = 0);

    // Opens the ledger print through the launcher, on company 1 (left with
    // Tab so its options load), for the period 01/01/2024 - 29/02/2024.
    TfrRelRazao *abreRazao(ScreenDriver &d, int empresa = kEmpresa);
    // Sets both account edits as a person types them.
    void contas(ScreenDriver &d, int inicial, int final);

    // Stores the reconciliation of an entry as the reconciliation screens do:
    // each side's flag (BDCONCD / BDCONCC 'TRUE' or 'FALSE') and the pending
    // sides (BDCONCILIACAOPENDENTE: 1 debit, 2 credit, 3 both).
    void concilia(qint64 chave, bool debito, bool credito, int pendente = 0);
    // The reconciliation status of the Caixa sides worked out by hand for the
    // reconciliation ledger: E1's credit (Caixa) reconciled, E2's debit
    // (Caixa) pending, E3 not reconciled; E1's debit (Banco) not reconciled.
    // Caixa, 01/01/2024 to 29/02/2024, opening 1.000,00 D:
    //   reconciled      E1 C 300,00 → 700,00 D
    //   not reconciled  E3 C 200,00 → 800,00 D
    //   pending         E2 D 500,00 → 1.500,00 D
    void conciliacaoDoCaixa();
    // Opens the reconciliation ledger as abreRazao opens the ledger.
    TfrRelRazaoConciliacao *abreConciliacao(ScreenDriver &d, int empresa = kEmpresa);

    qint64 e0 = 0, e1 = 0, e2 = 0, e3 = 0, e4 = 0;
    // Owner of the framework's data modules, as the host creates them.
    std::unique_ptr<QObject> m_modulos;
};

} // namespace zorv::test
