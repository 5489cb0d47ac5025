// The SPED and FCont chart preparations: the grid's rows, the saving of a
// cell (carried to a title account's subordinates), the deletion of a year
// and the copies to another base year, which replace the target year in one
// transaction and leave it untouched when cancelled or failing.

#include "tests/platform/accounting_sped/PreparacaoSpedFixture.h"

#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/db/StoredProcedures.h"
#include "platform/rtl/Excecao.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

using PreparacaoSpedTest = PreparacaoSpedFixture;

class CopiaSpedTest : public PreparacaoSpedTest {
protected:
    // A 2011 preparation on referential chart 1: accounts whose referential
    // classification goes on in chart 2, one whose classification does not
    // (ref 8 "1.01.02.09.00"), one with only a group, one with 0s.
    void preparacao2011()
    {
        linhaSped(2011, 3, 1, 4, 1);
        linhaSped(2011, 4, 1, 5, 1);
        linhaSped(2011, 5, 1, 8, 1);
        linhaSped(2011, 7, 1, QVariant(), 2);
        linhaSped(2011, 9, 1, 0, 0);
    }
};

TEST_P(CopiaSpedTest, From2011To2012MovesEveryRowToChart2ByClassification)
{
    preparacao2011();
    const ResultadoCopiaPreparacao r = TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2011, 2012);
    EXPECT_TRUE(r.concluida);
    EXPECT_TRUE(r.planoReferencialMudou);
    EXPECT_EQ(r.linhas, 5);
    // Caixa 4 -> 104, Bancos 5 -> 105 (same classification, new name),
    // "Outros créditos" has no twin, the group-only and 0 rows stay empty.
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012),
              (QStringList{"3:2/104/1", "4:2/105/1", "5:2/-/1", "7:2/-/2", "9:2/-/-"}));
    // The source year is untouched and the copy left one audit record.
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2011).size(), 5);
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_SPED")), 1);
}

TEST_P(CopiaSpedTest, WithinAChartsYearsRowsAreCopiedUnchangedAndZeroBecomesNull)
{
    struct Caso {
        int de, para, planoRef, conta;
        const char *esperado;
    };
    // 2012 -> 2013 on chart 2; 2010 -> 2011 on chart 1 (no change of chart
    // up to 2011); 0 written as null in both.
    const Caso casos[] = {{2012, 2013, 2, 104, "3:2/104/1"}, {2010, 2011, 1, 4, "3:1/4/1"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.de);
        linhaSped(c.de, 3, c.planoRef, c.conta, 1);
        linhaSped(c.de, 5, c.planoRef, 0, 0);
        const ResultadoCopiaPreparacao r = TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, c.de, c.para);
        EXPECT_TRUE(r.concluida);
        EXPECT_FALSE(r.planoReferencialMudou);
        EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), c.para),
                  (QStringList{QString::fromLatin1(c.esperado), QStringLiteral("5:%1/-/-").arg(c.planoRef)}));
    }
}

TEST_P(CopiaSpedTest, CopyingOntoAYearWithAPreparationReplacesIt)
{
    linhaSped(2012, 3, 2, 104, 1);
    linhaSped(2013, 3, 2, 105, 2);
    linhaSped(2013, 7, 2, 111, 2);   // not in the source year: goes
    TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2012, 2013);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2013), QStringList{"3:2/104/1"});
}

TEST_P(CopiaSpedTest, ACancelledOrFailingCopyLeavesTheTargetYearAsItWas)
{
    preparacao2011();
    linhaSped(2012, 7, 2, 111, 2);
    linhaSped(2012, 8, 2, QVariant(), 5);
    const QStringList antes = linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012);

    // Cancelled after the second row: nothing of the copy stays, no success.
    const ResultadoCopiaPreparacao r = TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2011, 2012,
                                                                             [](int feitas) { return feitas < 2; });
    EXPECT_FALSE(r.concluida);
    EXPECT_FALSE(r.planoReferencialMudou);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012), antes);

    // An error in the middle of the copy: raised, everything rolled back.
    EXPECT_THROW(TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2011, 2012,
                                                       [](int feitas) -> bool {
                                                           if (feitas == 3)
                                                               throw EZorvanta(QStringLiteral("falha no meio"));
                                                           return true;
                                                       }),
                 EZorvanta);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012), antes);
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_SPED")), 0);

    // The connection is usable afterwards and the same copy completes.
    EXPECT_TRUE(TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2011, 2012).concluida);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012).size(), 5);
}

TEST_P(CopiaSpedTest, EqualYearsAreRefused)
{
    linhaSped(2012, 3, 2, 104, 1);
    EXPECT_THROW(TPLANOS_TPLA_SPEDMGR::CopiaPreparacao(conn(), kPlano, 2012, 2012), EZorvanta);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012), QStringList{"3:2/104/1"});
}

ZORV_ON_EACH_BACKEND(CopiaSpedTest);

class GradeSpedTest : public PreparacaoSpedTest {
protected:
    void SetUp() override
    {
        PreparacaoSpedTest::SetUp();
        m_owner = std::make_unique<QObject>();
        m_mgr = TPLANOS_TPLA_SPEDMGR::CreateMgr(m_owner.get());
    }
    void TearDown() override
    {
        m_owner.reset();
        PreparacaoSpedTest::TearDown();
    }
    // "classification|referential|group" per grid row.
    QStringList grade(bool exportacao, int ano = 2012)
    {
        m_mgr->GetConsultaPlanoEmpresa(kPlano, ano, exportacao);
        QStringList out;
        for (m_mgr->First(); !m_mgr->EOF(); m_mgr->Next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(m_mgr->FN("BDCTALON").AsString(), m_mgr->FN("BDNOMCTA_SPED").AsString(),
                            m_mgr->FN("BDNOME").AsString());
        return out;
    }

    std::unique_ptr<QObject> m_owner;
    TPLANOS_TPLA_SPEDMGR *m_mgr = nullptr;
};

TEST_P(GradeSpedTest, ListsEveryAccountOrExportModesUnmappedAnalyticOnes)
{
    linhaSped(2012, 3, 2, 104, 1);
    linhaSped(2012, 4, 2, QVariant(), 1);    // group only: still unmapped
    linhaSped(2011, 5, 1, 7, 1);             // another year
    EXPECT_EQ(grade(false), (QStringList{"1||", "1.1||", "1.1.01|1.01.01.01.00 - Caixa|01 - Contas de ativo",
                                         "1.1.02||01 - Contas de ativo", "1.1.03||", "1.10||", "2||", "2.1.01||",
                                         "3.1.01||"}));
    EXPECT_EQ(grade(true), (QStringList{"1.1.02||01 - Contas de ativo", "1.1.03||", "1.10||", "2.1.01||"}));
}

TEST_P(GradeSpedTest, ATitleAccountsValueGoesToItsSubordinatesOnly)
{
    // "1.1" carries to 1.1.01, 1.1.02, 1.1.03, never to "1.10".
    m_mgr->UpdateCampoCodTPlaContaSped(kPlano, 2, 2, 2012, QStringLiteral(" 1.1 "),
                                       QStringLiteral(" 1.01.01.02.00 - Bancos conta movimento "), true);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012),
              (QStringList{"2:2/105/-", "3:2/105/-", "4:2/105/-", "5:2/105/-"}));
    // An analytic account changes alone; the group keeps the stored chart.
    m_mgr->UpdateCampoGrupoContaSped(kPlano, 1, 3, 2012, QStringLiteral("1.1.01"), QStringLiteral("09 - Outras"), false);
    m_mgr->UpdateCampoGrupoContaSped(kPlano, 2, 9, 2012, QStringLiteral("1.10"), QStringLiteral("01 - Contas de ativo"), false);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012),
              (QStringList{"2:2/105/-", "3:2/105/9", "4:2/105/-", "5:2/105/-", "9:2/-/1"}));
    // An empty text clears the value, for the title account and below it.
    m_mgr->UpdateCampoCodTPlaContaSped(kPlano, 2, 2, 2012, QStringLiteral("1.1"), QString(), true);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012),
              (QStringList{"2:2/-/-", "3:2/-/9", "4:2/-/-", "5:2/-/-", "9:2/-/1"}));
    // One audit record per saved cell, the old and new values in it.
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_SPED")), 4);
    const QString ultimo = Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                              "ORDER BY BDCODIGO DESC LIMIT 1"),
                                       {QStringLiteral("PLANOS_TPLA_SPED")})
                               .toString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("1.01.01.02.00 - Bancos conta movimento para vazio"))) << ultimo.toStdString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Replicado para as contas subordinadas: Sim"))) << ultimo.toStdString();
}

TEST_P(GradeSpedTest, ATextOutsideTheListsIsRefusedAndWritesNothing)
{
    // An account of the other referential chart, a synthetic one, an unknown group.
    EXPECT_THROW(m_mgr->UpdateCampoCodTPlaContaSped(kPlano, 2, 3, 2012, QStringLiteral("1.1.01"),
                                                    QStringLiteral("1.01.02.09.00 - Outros créditos"), false),
                 EZorvanta);
    EXPECT_THROW(m_mgr->UpdateCampoCodTPlaContaSped(kPlano, 2, 3, 2012, QStringLiteral("1.1.01"),
                                                    QStringLiteral("1.01 - ATIVO CIRCULANTE"), false),
                 EZorvanta);
    EXPECT_THROW(m_mgr->UpdateCampoGrupoContaSped(kPlano, 2, 3, 2012, QStringLiteral("1.1.01"), QStringLiteral("Outro"), false),
                 EZorvanta);
    EXPECT_TRUE(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012).isEmpty());
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_SPED")), 0);
}

TEST_P(GradeSpedTest, LookupListsAndDeletionOfAYear)
{
    const QStringList plano1 = TPLANOS_TPLA_SPEDMGR::ContasReferenciais(conn(), 1);
    EXPECT_EQ(plano1.first(), QStringLiteral("1.01.01.01.00 - Caixa"));
    EXPECT_TRUE(plano1.contains(QStringLiteral("1.01.02.09.00 - Outros créditos")));
    EXPECT_FALSE(plano1.contains(QStringLiteral("1.01 - ATIVO CIRCULANTE")));
    EXPECT_FALSE(TPLANOS_TPLA_SPEDMGR::ContasReferenciais(conn(), 2).contains(QStringLiteral("1.01.02.09.00 - Outros créditos")));
    EXPECT_EQ(TPLANOS_TPLA_SPEDMGR::Grupos(conn()).last(), QStringLiteral("09 - Outras"));

    linhaSped(2012, 3, 2, 104, 1);
    linhaSped(2012, 4, 2, 105, 1);
    linhaSped(2013, 3, 2, 104, 1);
    EXPECT_EQ(TPLANOS_TPLA_SPEDMGR::ExcluirPreparacao(conn(), kPlano, 2012), 2);
    EXPECT_TRUE(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2012).isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_SPED"), 2013).size(), 1);
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_SPED")), 1);
}

ZORV_ON_EACH_BACKEND(GradeSpedTest);

class FContTest : public PreparacaoSpedTest {};

TEST_P(FContTest, TheCopyProcedureReplacesTheTargetYearWithZerosAsNull)
{
    linhaFCont(2022, 3, 3, 1);
    linhaFCont(2022, 5, 0, 0);
    linhaFCont(2023, 7, 7, 2);   // replaced
    linhaFCont(2021, 7, 7, 2);   // another year: kept
    // The module registers it when it loads; a second registration is harmless.
    RegistraSP_ZORV_COPIA_CT_PLANO_FCONT();
    RegistraSP_ZORV_COPIA_CT_PLANO_FCONT();
    const ResultRows r = StoredProcedures::call(QStringLiteral("sp_zorv_copia_ct_plano_fcont"), conn(), {kPlano, 2022, 2023});
    EXPECT_EQ(r.value(0, QStringLiteral("QUANTIDADE")).toInt(), 2);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_FCONT"), 2023), (QStringList{"3:1/3/1", "5:1/-/-"}));
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_FCONT"), 2021), QStringList{"7:1/7/2"});

    // Through the manager: one transaction with its audit record.
    EXPECT_EQ(TPLANOS_TPLA_FCONTMGR::CopiaPreparacao(conn(), kPlano, 2021, 2023), 1);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_FCONT"), 2023), QStringList{"7:1/7/2"});
    EXPECT_EQ(registrosLog(QStringLiteral("PLANOS_TPLA_FCONT")), 1);
    EXPECT_THROW(StoredProcedures::call(QStringLiteral("SP_ZORV_COPIA_CT_PLANO_FCONT"), conn(), {kPlano, 2022}), EDatabase);
}

TEST_P(FContTest, GridAndSavesUseTheOneReferentialChart)
{
    auto owner = std::make_unique<QObject>();
    auto *mgr = TPLANOS_TPLA_FCONTMGR::CreateMgr(owner.get());
    // A synthetic account (kind 0) carries to its subordinates.
    mgr->UpdateCampoCodTPlaContaFCONT(kPlano, 2022, 1, 2, QStringLiteral("1.1"), QStringLiteral("1.01.01.01.00 - Caixa"), true);
    mgr->UpdateCampoGrupoContaFCONT(kPlano, 2022, 1, 7, QStringLiteral("2.1.01"), QStringLiteral("02 - Contas de passivo"), false);
    EXPECT_EQ(linhas(QStringLiteral("PLANOS_TPLA_FCONT"), 2022),
              (QStringList{"2:1/3/-", "3:1/3/-", "4:1/3/-", "5:1/3/-", "7:1/-/2"}));
    mgr->GetConsultaPlanoEmpresa(kPlano, 2022, true);
    QStringList naoPreparadas;
    for (mgr->First(); !mgr->EOF(); mgr->Next())
        naoPreparadas << mgr->FN("BDCTALON").AsString();
    EXPECT_EQ(naoPreparadas, (QStringList{"1.10", "2.1.01"}));
    EXPECT_EQ(TPLANOS_TPLA_FCONTMGR::ContasReferenciais(conn()).size(), 7);
    EXPECT_EQ(TPLANOS_TPLA_FCONTMGR::ExcluirPreparacao(conn(), kPlano, 2022), 5);
}

ZORV_ON_EACH_BACKEND(FContTest);

} // namespace
} // namespace zorv::test
