#pragma once
// A hand-worked company for the trial-balance tests (chart 10 and
// cost-centre plan 5 of the entry-store fixture). Company 1 is the head
// office; 2 and 4 are its branches.
//
//   entry  co. date        debit              credit             value    book  notes
//   E0     1   2023-12-15  Caixa 11           Fornecedores 21    1000,00  0     previous year
//   E1     1   2024-01-10  Caixa 11           Vendas 41           500,00  0
//   E2     1   2024-01-20  Clientes 13/100    Vendas 41           300,00  0
//   E3     1   2024-02-05  Aluguel 51         Caixa 11            200,00  0     debit split: centre 10 150, 11 50
//   E4     1   2024-02-10  Banco 12           Clientes 13/100     120,00  1     fiscal only
//   E5     1   2024-02-15  Salários 52        Banco 12             80,00  2     corporate only
//   E6     1   2024-02-20  Caixa 11           Clientes 13/101      40,00  0
//   E7     1   2024-03-05  Salários 52        Caixa 11             30,00  0
//   E8     1   2024-03-06  Caixa 11           Salários 52          30,00  0     Salários back to zero
//   E9     1   2024-03-31  Vendas 41          Aluguel 51          100,00  0     year-end closing (type 10, run 77)
//   F1     2   2024-02-12  Caixa 11           Vendas 41            60,00  0     branch 2
//   G1     4   2024-03-10  Banco 12           Vendas 41            25,00  0     branch 4
//
// Participants 100 and 101 (account Clientes takes participants) share the
// CNPJ root 11.222.333.
//
// Fiscal trial balance of company 1, first quarter of 2024 (previous
// balance, debits, credits, current balance; D/C by sign):
//
//   1           Ativo            1000,00 D   990,00   390,00   1600,00 D
//   1.1         Circulante       1000,00 D   990,00   390,00   1600,00 D
//   1.1.01      Caixa e bancos   1000,00 D   690,00   230,00   1460,00 D
//   1.1.01.001  Caixa            1000,00 D   570,00   230,00   1340,00 D
//   1.1.01.002  Banco                  -     120,00       -     120,00 D
//   1.1.02      Clientes               -     300,00   160,00    140,00 D
//   2           Passivo          1000,00 C       -        -    1000,00 C
//   2.1         Fornecedores     1000,00 C       -        -    1000,00 C
//   4           Receitas               -     100,00   800,00    700,00 C
//   4.1         Vendas                 -     100,00   800,00    700,00 C
//   5           Despesas               -     230,00   130,00    100,00 D
//   5.1         Aluguel                -     200,00   100,00    100,00 D
//   (5.2 Salários: 30,00 each way, current balance zero: left out unless asked)

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"

#include <QStringList>

namespace zorv::test {

// Participants and the closing run of the fixture.
constexpr int kParticipanteAlfa = 100;
constexpr int kParticipanteAlfaFilial = 101;
constexpr qint64 kRodadaZeramento = 77;
constexpr int kFilial2 = 2;
constexpr int kFilial4 = 4;

// Posts the participants, branch 4 and the entries above on a database that
// already holds the entry-store fixture's chart and companies 1 and 2.
// Answers the key of the closing entry E9.
qint64 popularEmpresaBalancete(Connection &c, TLancamentoMGR &lancamentos);

// A row of a trial-balance data set as text: "classification tipo anterior
// deb cre atual DC" (amounts as 1234.56).
QString linhaBalancete(const ClientDataSet &ds);
// Every account or participant row (BDTIPOLINHA below 2) of a data set as text.
QStringList linhasBalancete(ClientDataSet &ds);

// Creates ds with the columns of the engine's trial-balance rows (those the
// templates read), empty.
void criaLinhasBalancete(ClientDataSet &ds);

// The lines of a text file ({} when it cannot be read).
QStringList linhasDoArquivo(const QString &arquivo);

class BalanceteFixture : public EntriesTest {
protected:
    void SetUp() override;
    qint64 chaveZeramento = 0;
};

} // namespace zorv::test
