// Charts of accounts: finding accounts, reading their columns, walking
// classifications.

#include "AccountingFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Exercises the chart-of-accounts manager against the rows the AccountingCore fixture loads:
// positioning on an account, arithmetic on dotted classifications, reads of one column and the
// charts of several companies at a month. Instance calls move a manager made by CreateMgr and its
// getters then read the row it stands on, so each getter check depends on the positioning call
// just before it. The static calls take owner() or plain text and answer directly. Expected codes
// and names come from the fixture's rows, so a change to that data has to be carried into the
// tables here.
class Contas : public AccountingCore {};

TEST_P(Contas, PositioningFindsTheAccountInChartOrder)
{
    // One manager serves all the cases and is not reset between them. A case that finds nothing
    // therefore also proves that the previous row is let go: "no account of group 2" runs right
    // after account 10 was found and must still read code 0 and an empty classification.
    TContasPlanosMGR *mgr = TContasPlanosMGR::CreateMgr(owner());
    using Op = std::function<bool(TContasPlanosMGR &)>;
    struct Caso {
        const char *nome;
        // Each operation is a lambda because getConta is overloaded on a code and on a
        // classification text; the call inside the lambda picks the overload.
        Op op;
        int codigo; // 0: nothing found
        const char *cl;
    } casos[] = {
        {"first", [](auto &m) { return m.getFirst(1); }, 1, "1"},
        {"last: 3.10.01 sorts after 3.1.01", [](auto &m) { return m.getLast(1); }, 24, "3.10.01"},
        {"last of chart 2", [](auto &m) { return m.getLast(2); }, 3, "1.9"},
        {"first of group 0", [](auto &m) { return m.getContaGrupo(1, 0); }, 1, "1"},
        {"first of group 1", [](auto &m) { return m.getContaGrupo(1, 1); }, 10, "2"},
        {"no account of group 2", [](auto &m) { return m.getContaGrupo(1, 2); }, 0, ""},
        {"by code", [](auto &m) { return m.getConta(1, 5); }, 5, "1.1.02.001"},
        {"same code, other chart", [](auto &m) { return m.getConta(2, 3); }, 3, "1.9"},
        {"by classification", [](auto &m) { return m.getConta(1, QStringLiteral(" 2.1.01 ")); }, 11, "2.1.01"},
        {"code not in chart", [](auto &m) { return m.getConta(2, 5); }, 0, ""},
        {"for editing", [](auto &m) { return m.Select_Edit(1, 22); }, 22, "3.1.01"},
        {"last under 3.1 is not under 3.10", [](auto &m) { return m.getLastCtaLon(1, QStringLiteral("3.1")); }, 22, "3.1.01"},
        {"last under a synthetic", [](auto &m) { return m.getLastCtaLon(1, QStringLiteral("1")); }, 6, "1.1.03"},
        {"last under an analytic is itself", [](auto &m) { return m.getLastCtaLon(1, QStringLiteral("1.1.01")); }, 3, "1.1.01"},
        {"last under nothing", [](auto &m) { return m.getLastCtaLon(1, QStringLiteral("9")); }, 0, ""},
        {"empty chart", [](auto &m) { return m.getFirst(7); }, 0, ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The expected code doubles as the expected result: any nonzero code means the call must
        // return true, 0 means false.
        EXPECT_EQ(k.op(*mgr), k.codigo != 0);
        EXPECT_EQ(mgr->GetCODTPLA(), k.codigo);
        EXPECT_EQ(mgr->GetCTALON(), QString::fromLatin1(k.cl));
    }
    // ASSERT rather than EXPECT, since the column checks below mean nothing unless the manager
    // stands on account 6.
    ASSERT_TRUE(mgr->getConta(1, 6));
    EXPECT_EQ(mgr->GetNOMCTA(), QStringLiteral("Clientes"));
    EXPECT_EQ(mgr->GetPARTICIPANTE(), 1);
    EXPECT_EQ(mgr->GetTIPCTA(), 1);
    EXPECT_EQ(mgr->GetCODPLAPADRAO(), 1);
    // Group 3 is in use although the cases above find no account of group 2, so group numbers in a
    // chart may have gaps.
    ASSERT_TRUE(mgr->getConta(1, 20));
    EXPECT_EQ(mgr->GetGRUPOCTA(), 3);
}

TEST_P(Contas, ClassificationArithmetic)
{
    struct Acima {
        const char *cl, *acima;
        int nivel;
    } acima[] = {{"1.1.02.001", "1.1.02", 4}, {"3.10", "3", 2}, {"1", "", 1}, {"", "", 0}, {" 2.1 ", "2", 2}};
    for (const Acima &k : acima) {
        EXPECT_EQ(TContasPlanosMGR::GetNivelAcimaConta(QString::fromLatin1(k.cl)), QString::fromLatin1(k.acima)) << k.cl;
        EXPECT_EQ(TContasPlanosMGR::GetNivelConta(QString::fromLatin1(k.cl)), k.nivel) << k.cl;
    }
    // The group is the nearest account above, skipping levels the chart lacks.
    struct Grupo {
        // Unlike the pure text functions above, this one looks in the chart. For "2.1.01" in chart
        // 1 the level "2.1" is missing, so the answer is "2"; in chart 2 neither "2.1" nor "2"
        // exists, so it is empty.
        int plano;
        const char *cl, *grupo;
    } grupos[] = {{1, "1.1.02.001", "1.1.02"}, {1, "2.1.01", "2"}, {1, "3.10.01", "3.10"}, {1, "1", ""}, {2, "1.9", "1"},
                  {2, "2.1.01", ""}};
    for (const Grupo &k : grupos)
        EXPECT_EQ(TContasPlanosMGR::GetGrupoConta(owner(), k.plano, QString::fromLatin1(k.cl)), QString::fromLatin1(k.grupo))
            << k.cl;

    // Participant rows sort inside their account's range.
    const QString primeiro = TContasPlanosMGR::getClassificacaoParticipante(QStringLiteral("1.1.03"), 1);
    // Nine digits is the full width of the participant part, so this is the highest classification
    // a participant row can take under the account.
    const QString ultimo = TContasPlanosMGR::getClassificacaoParticipante(QStringLiteral("1.1.03"), 999999999);
    EXPECT_EQ(primeiro, QStringLiteral("1.1.03.000000001"));
    EXPECT_EQ(ultimo, QStringLiteral("1.1.03.999999999"));
    const QString p42 = TContasPlanosMGR::getClassificacaoParticipante(QStringLiteral("1.1.03"), 42);
    EXPECT_TRUE(primeiro < p42 && p42 < ultimo);
    // The next account must sort after the last participant, or a range read over "1.1.03" would
    // run into "1.1.04".
    EXPECT_GT(QStringLiteral("1.1.04"), ultimo);
}

TEST_P(Contas, CampoContaReadsOnlyListedColumns)
{
    QObject *o = owner();
    // Column names are matched without regard to case; the next check spells the prefix in
    // capitals.
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 6, QStringLiteral("bdPARTICIPANTE")).toInt(), 1);
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 3, QStringLiteral("BDPARTICIPANTE")).toInt(), 0);
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 5, QStringLiteral("BDCTALON")).toString(), QStringLiteral("1.1.02.001"));
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 5, QStringLiteral("bdNOMCTA")).toString(), QStringLiteral("Banco Alfa"));
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 5, QStringLiteral("BDAPECTA")).toString(), QStringLiteral("ALFA"));
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 11, QStringLiteral("BDGRUPOCTA")).toInt(), 1);
    // An unknown account gives a null value and no exception; only a refused column name throws.
    EXPECT_TRUE(TContasPlanosMGR::GetCampoConta(o, 1, 999, QStringLiteral("BDNOMCTA")).isNull());
    // Every listed column is a column of the chart on this database.
    for (const QString &coluna : TContasPlanosMGR::ColunasConsultaveis())
        EXPECT_NO_THROW(TContasPlanosMGR::GetCampoConta(o, 1, 5, coluna)) << coluna.toStdString();
    // This flag is compared as text, so the column gives back the word and not a boolean.
    EXPECT_EQ(TContasPlanosMGR::GetCampoConta(o, 1, 5, QStringLiteral("BDCONTAMEP")).toString(), QStringLiteral("FALSE"));

    // Real columns outside the list, names that are not columns and text made
    // to break out of the statement are all refused before anything runs.
    for (const char *ruim : {"BDNOMCTA FROM PLANOS_TPLA --", "BDCODTPLA) OR (1=1", "1; DELETE FROM PLANOS_TPLA",
                             "BDNOMEMP", "*", ""})
        EXPECT_THROW(TContasPlanosMGR::GetCampoConta(o, 1, 5, QString::fromLatin1(ruim)), EDatabase) << ruim;
    // Chart 1 holds 13 accounts and chart 2 holds two. The total still being 15 shows that none of
    // the refused texts deleted a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA")), 15);

    EXPECT_EQ(TContasPlanosMGR::getTipoConta(o, 1, 3), 1);
    EXPECT_EQ(TContasPlanosMGR::getTipoConta(o, 1, 4), 0);
    // The unknown account needs its own answer because 0 is a real type, the one account 4 has.
    // Callers must compare with -1 and not test for zero.
    EXPECT_EQ(TContasPlanosMGR::getTipoConta(o, 1, 999), -1);
    EXPECT_TRUE(TContasPlanosMGR::GetExisteConta(o, 2, 3));
    // Code 4 exists in chart 1 only, so an account is identified by chart and code together.
    EXPECT_FALSE(TContasPlanosMGR::GetExisteConta(o, 2, 4));

    // The manager returned becomes a child of the owner passed in, which by Qt's rules deletes it;
    // the caller must not outlive that owner with the pointer.
    TContasPlanosMGR *dao = TContasPlanosMGR::GetContaDAO(o, 1, 11);
    EXPECT_EQ(dao->parent(), o);
    EXPECT_EQ(dao->GetNOMCTA(), QStringLiteral("Fornecedores"));
    // A missing account still gives a usable object, so the sign of failure is IsEmpty() and not a
    // null pointer.
    TContasPlanosMGR *vazio = TContasPlanosMGR::GetContaDAO(o, 1, 999);
    EXPECT_TRUE(vazio->IsEmpty());
    EXPECT_EQ(vazio->GetCODTPLA(), 0);
}

TEST_P(Contas, ChartsOfTheCompaniesAtTheMonth)
{
    TContasPlanosMGR *mgr = TContasPlanosMGR::CreateMgr(owner());
    // The companies are given out of order on purpose: the rows must come back as 1, 2, 3, each
    // with its own chart.
    ASSERT_TRUE(mgr->GetPlanoContasEmpresas(QStringLiteral("3,1,2"), 202406));
    QStringList linhas;
    for (mgr->First(); !mgr->EOF(); mgr->Next())
        linhas << QStringLiteral("%1 %2 %3")
                      .arg(mgr->FN("BDCODEMPFILIAL").AsInteger())
                      .arg(mgr->FN("BDNOMEMP").AsString())
                      .arg(mgr->FN("BDCODPLAPADRAO").AsInteger());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 Matriz Ltda 1"), QStringLiteral("2 Filial Norte 1"),
                                   QStringLiteral("3 Filial Sul 2")}));
    // The list overload, one month later. Both the name and the chart of company 1 change with the
    // month: chart 1 in 06/2024, chart 5 in 07/2024.
    ASSERT_TRUE(mgr->GetPlanoContasEmpresas(QList<int>{1}, 202407));
    EXPECT_EQ(mgr->FN("BDNOMEMP").AsString(), QStringLiteral("Matriz Nova Ltda"));
    EXPECT_EQ(mgr->FN("BDCODPLAPADRAO").AsInteger(), 5);
    EXPECT_FALSE(mgr->GetPlanoContasEmpresas(QList<int>{}));
}

ZORV_ON_EACH_BACKEND(Contas);

} // namespace
