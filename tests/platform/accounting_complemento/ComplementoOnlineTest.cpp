// The readable complement of grouped online entries: the key split into its
// parts, and the text of a run for the companies of a screen.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TComplementoOnline.h"

namespace zorv::test {
namespace {

TEST(ChaveOnLine, SplitsTheRunKeyAndRefusesOtherShapes)
{
    const struct {
        const char *chave;
        bool valida;
        const char *origem;
        int referencia, calculo, lote;
    } casos[] = {
        {"FOLHA-202405-1-3", true, "FOLHA", 202405, 1, 3},
        {" folha-202405-6 ", true, "FOLHA", 202405, 6, 0},
        {"FOLHA-0-2", true, "FOLHA", 0, 2, 0},
        {"FOLHA--2-7", true, "FOLHA", 0, 2, 7},
        {"FISCAL2-199912-12", true, "FISCAL2", 199912, 12, 0},
        {"FOLHA-1", false, "", 0, 0, 0},
        {"DL-7", false, "", 0, 0, 0},
        {"FOLHA-202413-1", false, "", 0, 0, 0},
        {"FOLHA-2024-1", false, "", 0, 0, 0},
        {"FOLHA-202405-0", false, "", 0, 0, 0},
        {"FOLHA-202405-x", false, "", 0, 0, 0},
        {"FOLHA-202405-1-", false, "", 0, 0, 0},
        {"FOLHA-202405-1-2-3", false, "", 0, 0, 0},
        {"FO LHA-202405-1", false, "", 0, 0, 0},
        {"-202405-1", false, "", 0, 0, 0},
        {"", false, "", 0, 0, 0},
    };
    for (const auto &c : casos) {
        const TChaveOnLine k = GetChaveOnLineDesagupar(QString::fromLatin1(c.chave));
        EXPECT_EQ(k.Valida, c.valida) << c.chave;
        EXPECT_EQ(k.Chave, QString::fromLatin1(c.chave).trimmed()) << c.chave;
        if (!c.valida)
            continue;
        EXPECT_EQ(k.Origem, QString::fromLatin1(c.origem)) << c.chave;
        EXPECT_EQ(k.Referencia, c.referencia) << c.chave;
        EXPECT_EQ(k.Calculo, c.calculo) << c.chave;
        EXPECT_EQ(k.Lote, c.lote) << c.chave;
    }
}

// Two payroll runs of company 1 and one entry of its branch 4 in the first:
//   FOLHA-202405-1-3  company 1: "Salários" twice; branch 4: "Outro"
//   FOLHA-202405-3    company 1: "Férias Ana", "Férias Bia"
class ComplementoOnlineTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlIntegracaoOnlineFolha);
        for (const auto &[emp, chave, compl_] :
             {std::tuple{1, "FOLHA-202405-1-3", "Salários"}, std::tuple{1, "FOLHA-202405-1-3", "Salários"},
              std::tuple{4, "FOLHA-202405-1-3", "Outro"}, std::tuple{1, "FOLHA-202405-3", "Férias Ana"},
              std::tuple{1, "FOLHA-202405-3", "Férias Bia"}}) {
            Lancamento l = entry(emp, QDate(2024, 6, 5), kSalarios, kBanco, "100,00");
            l.tipoLancamento = tipo;
            l.complemento = QString::fromUtf8(compl_);
            const qint64 k = mgr->Lancar(l);
            Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCHAVEONLINE = ? WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                      {QString::fromLatin1(chave), emp, k});
            ultima = k;
        }
    }

    QString texto(TComplementoOnline &c, const char *chave, const char *complemento, const QDate &data = QDate(2024, 6, 5))
    {
        return c.getChaveOnLineComplementoFast(GetChaveOnLineDesagupar(QString::fromLatin1(chave)),
                                               QString::fromUtf8(complemento), data);
    }

    qint64 ultima = 0;
};

TEST_P(ComplementoOnlineTest, TheRunIsNamedAndItsSharedComplementFollows)
{
    TComplementoOnline c(nullptr, 1, QStringLiteral("1"));
    c.SetConnection(&conn());
    EXPECT_EQ(texto(c, "FOLHA-202405-1-3", "Salários"),
              QStringLiteral("Folha de pagamento - Mensal - competência 05/2024 - Salários"));
    // One employee's complement does not stand for the run.
    EXPECT_EQ(texto(c, "FOLHA-202405-3", "Férias Bia"), QStringLiteral("Folha de pagamento - Férias - competência 05/2024"));
    // No month in the key: the entry's.
    EXPECT_EQ(texto(c, "FOLHA-0-2", "Adiantamento", QDate(2024, 7, 20)),
              QStringLiteral("Folha de pagamento - Adiantamento - competência 07/2024"));
    EXPECT_EQ(texto(c, "FINANCEIRO-202405-15", ""), QStringLiteral("Financeiro - Cálculo 15 - competência 05/2024"));
    // A key of another shape keeps the row's complement.
    EXPECT_EQ(texto(c, "DL-7", "Como lançado"), QStringLiteral("Como lançado"));

    // With the branch the run no longer shares one complement.
    TComplementoOnline grupo(nullptr, 1, QStringLiteral("1,4"), true);
    grupo.SetConnection(&conn());
    EXPECT_EQ(texto(grupo, "FOLHA-202405-1-3", "Salários"),
              QStringLiteral("Folha de pagamento - Mensal - competência 05/2024 - lote 3"));
    EXPECT_EQ(grupo.GetCodEmp(), 1);
    EXPECT_EQ(grupo.GetEmpresas(), QStringLiteral("1,4"));
    // A companies text that is not a list counts as the company alone.
    TComplementoOnline mau(nullptr, 1, QStringLiteral("1; DROP TABLE TEMPRESAS"));
    mau.SetConnection(&conn());
    EXPECT_EQ(texto(mau, "FOLHA-202405-1-3", "Salários"),
              QStringLiteral("Folha de pagamento - Mensal - competência 05/2024 - Salários"));
}

TEST_P(ComplementoOnlineTest, OneEntryReadByItsKey)
{
    EXPECT_EQ(TComplementoOnline::GetChaveOnLineComplemento(nullptr, 1, GetChaveOnLineDesagupar(QStringLiteral("FOLHA-202405-3")),
                                                           ultima, QDate(2024, 6, 5)),
              QStringLiteral("Folha de pagamento - Férias - competência 05/2024"));
}

ZORV_ON_EACH_BACKEND(ComplementoOnlineTest);

} // namespace
} // namespace zorv::test
