#pragma once
// A chart and formula plans for the formula tests.
//
// Chart 10 (PLANOS_TPLA):
//
//   code  classification  name                 type  group
//   1     1                Ativo                0     0
//   25    1.01             Caixa                1     0
//   26    1.02             Bancos               0     0
//   27    1.02.001         Banco do Povo        1     0
//   2     2                Passivo              0     1
//   28    2.01             Fornecedores         1     2
//   3     3                Patrimônio líquido   0     3
//   29    3.01             Capital              1     3
//   4     4                Despesas             0     4
//   30    4.01             Conta d'água         1     4
//
// Chart 20 has one account (1 "Outro"). Plans (ZORV_BASE_TFORMULA) are
// made by the tests with novoPlano().

#include "platform/db/Connection.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

namespace zorv::test {

class PlanoFormulasTest : public DbBackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plan row: code, kind, chart (0: none), CPC 26 structure.
    void novoPlano(int codigo, int tipo, int planoContas = 10, bool cpc26 = false);
    // A line of a plan by hand (code, classification, type, nature, formula).
    void novaLinha(int plano, int codigo, const QString &classificacao, int tipo = 1, int natureza = 0,
                   const QString &formula = QString());
    // "classification|type|nature|formula|name" of every line of a plan (or
    // of a quadro's monthly lines), in classification order.
    QStringList linhas(int plano, int quadro = -1);
    // The codes of the plan's lines in classification order, "cla=code".
    QStringList codigos(int plano);
    // Makes the next insert of a line with that classification fail (a
    // stand-in for any database error halfway through a bulk write).
    void falhaAoInserir(const QString &classificacao);
};

} // namespace zorv::test
