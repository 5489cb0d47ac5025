// The partner who signs the ledger's terms: the name kept per month, the
// CPF or CNPJ on the partner's own row.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RazaoDados.h"
#include "platform/db/Sql.h"

namespace zorv::test {
namespace {

class TermoRazaoSocioTest : public LedgerFixture {};

TEST_P(TermoRazaoSocioTest, TheSigningPartnerComesWithTheLatestNameAndTheirDocument)
{
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC) VALUES (?, 5, '123.456.789-09')"),
              {kEmpresa});
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) VALUES "
                                "(?, 5, 201501, 'João Sócio'), (?, 5, 202301, 'João da Silva Sócio')"),
              {kEmpresa, kEmpresa});
    const DadosTermoRazao d = dadosTermoRazao(c, kEmpresa, 5, 0);
    EXPECT_EQ(d.socio, QStringLiteral("João da Silva Sócio"));
    EXPECT_EQ(d.socioDocumento, QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(dadosTermoRazao(c, kEmpresa, 6, 0).socio.isEmpty()) << "a partner the company does not have";
}

ZORV_ON_EACH_BACKEND(TermoRazaoSocioTest);

} // namespace
} // namespace zorv::test
