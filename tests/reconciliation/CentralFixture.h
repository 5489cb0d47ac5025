#pragma once
// A company whose bank and supplier accounts were reconciled by hand, for the
// tests of the reconciliation centre screen.
//
// Company 1 "Comercial Horizonte Ltda", branch 2, chart 1:
//   10 Caixa Geral (assets)  11 Banco Horizonte (assets)  30 Fornecedores
//   (liabilities, group 1)   40 Capital Social (equity)   50 Receita (3)
//   60 Aluguéis (4).
//
// Entries (key order) and the stored state of the sides that matter:
//   E0 10/02/2024 D Banco C Capital      1.000,00
//   E1 04/03/2024 D Banco C Receita        500,00  Banco side reconciled (0)
//   E2 04/03/2024 D Aluguel C Banco        200,00  Banco side not reconciled (1)
//   E3 15/03/2024 D Banco C Caixa          300,00  Banco side pending (2)
//   E4 20/03/2024 D Banco C Banco           50,00  debit reconciled, credit not
//                 (participants 100 and 101 on the sides)
//   E5 28/03/2024 D Fornecedores C Banco   120,00  both sides not reconciled
//   E6 05/03/2024 D Aluguel C Fornecedores 400,00  not reconciled
//
// Banco, 01/03/2024 to 31/03/2024 (assets: debit positive):
//   Saldo anterior 1.000,00; Saldo atual 1.480,00 (500 - 200 + 300 + 0 - 120);
//   Saldo conciliação 550,00 (E1 500 + E4 debit 50);
//   Saldo pendente 300,00 (E3); Saldo a conciliar 370,00 (E2 200, E4 credit
//   50, E5 120); Débito 850,00, Crédito 370,00 over the 6 rows.
//   Day 04/03: anterior 1.000,00, atual 1.300,00, nodes "Conciliados" and
//   "Não conciliados"; its "Conciliados" node: conciliação 500,00, nothing
//   else.
// Fornecedores, March (liabilities: credit positive): anterior 0,00, atual
//   280,00 (400 - 120); E5's debit side reconciled counts -120,00.

#include "reconciliation/uCentralConciliacoes.h"
#include "reconciliation/uParametersList.h"

#include "platform/rtl/ListaObj.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

class CentralFixture : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;
    static constexpr int kFilial = 2;
    static constexpr int kCaixa = 10, kBanco = 11, kFornecedores = 30, kCapital = 40, kReceita = 50, kAluguel = 60;

    void SetUp() override;
    void TearDown() override;

    qint64 lanca(QDate data, int debito, int credito, const char *valor, const QString &documento = QString(),
                 int terceiroDebito = 0, int terceiroCredito = 0);
    // Stores the reconciliation of an entry: each side's flag and the pending sides (1 debit, 2 credit).
    void concilia(qint64 chave, bool debito, bool credito, int pendente = 0);

    // The parameters of the centre on Banco for March 2024.
    TParametersList parametros(int conta = kBanco) const;
    // Opens the centre through the launcher, as the filter opens it.
    TfrCentralConciliacoes *abre(ScreenDriver &d, const TParametersList &p);
    TfrCentralConciliacoes *abre(ScreenDriver &d) { return abre(d, parametros()); }

    // Moves the grid to the row of the entry's side (0 debit, 1 credit); false when it is not listed.
    static bool vaiPara(TfrCentralConciliacoes *t, qint64 chave, int lado);
    // State shown (BDCONCILIADO) and stored (BDCONCILIADOBASE) of the current row.
    static int estado(TfrCentralConciliacoes *t);
    static int estadoBase(TfrCentralConciliacoes *t);
    // The stored reconciliation of an entry: "BDCONCD|BDCONCC|BDCONCILIACAOPENDENTE|BDTIPOCONC".
    QString armazenado(qint64 chave);

    qint64 e0 = 0, e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0;
    std::unique_ptr<QObject> m_modulos;
};

} // namespace zorv::test
