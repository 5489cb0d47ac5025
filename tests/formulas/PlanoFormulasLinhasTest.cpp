// Lines of formula plans written in bulk: chart accounts chosen one by one
// (the account selection), a range of accounts and levels (the import
// routine), a plan copied into another, subordinates moved or re-natured.
// Each is one transaction; a classification is unique in its plan. The
// chart and the helpers are in PlanoFormulasFixture.h.

#include "tests/formulas/PlanoFormulasFixture.h"

#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/accounting/TFormulaMGR.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/LinhasFormula.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"

namespace zorv::test {
namespace {

class LinhasDeContas : public PlanoFormulasTest {};

// Covers the mapping from account to line: the type is carried over, the formula uses the
// account's code, and the group becomes a nature of 0 or 1. Account 2.01 is chosen without its
// title 2, and no line for 2 appears, so missing parents are not added.
TEST_P(LinhasDeContas, SelectedAccountsBecomeTitleAndAnalyticLinesWithTheirNature)
{
    novoPlano(1, tpfDRE);
    const int feitas = TFormulaMGR::AdicionaContasDoPlano(
        conn(), 1, 10, {QStringLiteral("1"), QStringLiteral("1.01"), QStringLiteral("2.01"), QStringLiteral("3"),
                        QStringLiteral("4.01")});
    EXPECT_EQ(feitas, 5);
    // Synthetic: title without formula; analytic: CONTA(code). Groups 1-3
    // credit, 0 and 4 debit; a quote in a name is kept.
    EXPECT_EQ(linhas(1), (QStringList{
                             QStringLiteral("1|0|0|-|Ativo"),
                             QStringLiteral("1.01|1|0|CONTA(25)|Caixa"),
                             QStringLiteral("2.01|1|1|CONTA(28)|Fornecedores"),
                             QStringLiteral("3|0|1|-|Patrimônio líquido"),
                             QStringLiteral("4.01|1|0|CONTA(30)|Conta d'água"),
                         }));
    // Codes come from the inserts, in classification order; levels are kept.
    EXPECT_EQ(codigos(1), (QStringList{QStringLiteral("1=1"), QStringLiteral("1.01=2"), QStringLiteral("2.01=3"),
                                       QStringLiteral("3=4"), QStringLiteral("4.01=5")}));
    // The chosen lines have at most one point, so only levels 1 and 2 are listed.
    EXPECT_EQ(TPlanoFormulaMGR::NiveisDasLinhas(conn(), 1), (QList<int>{1, 2}));
    // Written lines make the plan owe a new validation.
    EXPECT_FALSE(TPlanoFormulaMGR::Le(conn(), 1)->REALIZOUVALIDACAO);
}

// The returned count covers inserted lines only: of two requested accounts, 1.01 is already there
// and 1 is returned. The existing line keeps its nature, name and formula.
TEST_P(LinhasDeContas, NothingTickedAddsNothingAndExistingClassificationsAreSkipped)
{
    novoPlano(1, tpfDRE);
    EXPECT_EQ(TFormulaMGR::AdicionaContasDoPlano(conn(), 1, 10, {}), 0);
    EXPECT_TRUE(linhas(1).isEmpty());
    novaLinha(1, 7, QStringLiteral("1.01"), 1, 1, QStringLiteral("CONTA(99)"));
    EXPECT_EQ(TFormulaMGR::AdicionaContasDoPlano(conn(), 1, 10, {QStringLiteral("1"), QStringLiteral("1.01")}), 1);
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("1|0|0|-|Ativo"), QStringLiteral("1.01|1|1|CONTA(99)|Linha 1.01")}));
    // The new line takes the highest code of the plan plus one: 7 is in use, so 1 gets 8, although
    // codes 1 to 6 are free.
    EXPECT_EQ(codigos(1), (QStringList{QStringLiteral("1=8"), QStringLiteral("1.01=7")}));
}

// The refused classification is the last of the three, so 1 and 1.01 have to vanish with it.
TEST_P(LinhasDeContas, AFailureHalfwayLeavesNoLine)
{
    novoPlano(1, tpfDRE);
    falhaAoInserir(QStringLiteral("2.01"));
    EXPECT_THROW(TFormulaMGR::AdicionaContasDoPlano(conn(), 1, 10,
                                                    {QStringLiteral("1"), QStringLiteral("1.01"), QStringLiteral("2.01")}),
                 EDatabase);
    EXPECT_TRUE(linhas(1).isEmpty());
    // The validation mark belongs to the same transaction as the lines: a failed write must not
    // make the plan owe a validation.
    EXPECT_TRUE(TPlanoFormulaMGR::Le(conn(), 1)->REALIZOUVALIDACAO); // untouched
}

TEST_P(LinhasDeContas, AClassificationIsUniqueInItsPlan)
{
    novoPlano(1, tpfDRE);
    novoPlano(2, tpfDRE);
    // The same struct is inserted again and again with only the plan changed, so the plan alone
    // decides between success and refusal.
    TLinhaFormula l;
    l.plano = 1;
    l.classificacao = QStringLiteral("1.01");
    l.nome = QStringLiteral("Caixa");
    EXPECT_EQ(TFormulaMGR::InsereLinha(conn(), l), 1);
    EXPECT_THROW(TFormulaMGR::InsereLinha(conn(), l), EDatabase);
    l.plano = 2;
    // Codes are counted per plan, which is why the first line of plan 2 is again 1.
    EXPECT_EQ(TFormulaMGR::InsereLinha(conn(), l), 1); // another plan may have it
    // The table itself refuses a second one, whatever writes it.
    EXPECT_THROW(novaLinha(1, 50, QStringLiteral("1.01")), EDatabase);
    // A plan that does not exist takes no line.
    l.plano = 99;
    EXPECT_THROW(TFormulaMGR::InsereLinha(conn(), l), EDatabase);
}

ZORV_ON_EACH_BACKEND(LinhasDeContas);

// ---------------------------------------------------------------------------
// The import routine
// ---------------------------------------------------------------------------

class ImportaFormulasRotina : public PlanoFormulasTest {
protected:
    // Reduces each line to its first field, for tests that care about which accounts were taken
    // and not how they were built.
    QStringList classificacoes(int plano, int quadro = -1)
    {
        QStringList out;
        for (const QString &l : linhas(plano, quadro))
            out << l.section(QLatin1Char('|'), 0, 0);
        return out;
    }
};

// An account is taken when its classification lies between both ends, ends included, and its level
// is above the first limit and not above the second. With limits 1 and 2 only level 2 remains, so
// 1.02.001 is left out. The ends compare as text: "2".."2" does not take 2.01, which sorts after
// "2", and a reversed range takes nothing.
TEST_P(ImportaFormulasRotina, RangeAndLevelsChooseTheAccounts)
{
    // Arguments as the import screen passes them: the level above which
    // (initial level - 1) and the last level.
    const struct {
        const char *ini, *fim;
        int acimaDe, ate;
        QStringList esperadas;
    } casos[] = {
        {"1", "4.01", 0, 5,
         {"1", "1.01", "1.02", "1.02.001", "2", "2.01", "3", "3.01", "4", "4.01"}},
        {"1", "4.01", 1, 2, {"1.01", "1.02", "2.01", "3.01", "4.01"}},
        {"1", "4.01", 0, 1, {"1", "2", "3", "4"}},
        {"1.02", "2.01", 0, 5, {"1.02", "1.02.001", "2", "2.01"}},
        {"2", "2", 0, 5, {"2"}},
        {"3", "1", 0, 5, {}},
        {"1", "4.01", 3, 5, {}},
    };
    int plano = 0;
    for (const auto &c : casos) {
        // Each case gets a fresh plan, because lines left by an earlier case would be skipped and
        // falsify the count.
        novoPlano(++plano, tpfDFC);
        // The arguments are chart, plan, the two level limits, first and last classification, and
        // the quadro. The name is in lower case here and in upper case in the tests below; both
        // reach the same routine.
        const ResultRows r = StoredProcedures::call(QStringLiteral("zorv_sp_importaformula"), conn(),
                                                    {10, plano, c.acimaDe, c.ate, QString::fromLatin1(c.ini),
                                                     QString::fromLatin1(c.fim), 0});
        EXPECT_EQ(classificacoes(plano), c.esperadas) << c.ini << ".." << c.fim << " (" << c.acimaDe << "," << c.ate << "]";
        EXPECT_EQ(r.value(0, QStringLiteral("QUANTIDADE")).toInt(), c.esperadas.size());
    }
}

TEST_P(ImportaFormulasRotina, LinesAreBuiltAsTheAccountSelectionBuildsThemAndExistingOnesStay)
{
    novoPlano(1, tpfDRE);
    novaLinha(1, 1, QStringLiteral("2.01"), 0, 0);
    StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                           {10, 1, 1, 2, QStringLiteral("1.01"), QStringLiteral("3.01"), 0});
    EXPECT_EQ(linhas(1), (QStringList{
                             QStringLiteral("1.01|1|0|CONTA(25)|Caixa"),
                             QStringLiteral("1.02|0|0|-|Bancos"),
                             QStringLiteral("2.01|0|0|-|Linha 2.01"), // not replaced
                             QStringLiteral("3.01|1|1|CONTA(29)|Capital"), // levels 2 only: not 2 nor 3
                         }));
    // Running it again makes nothing new.
    const ResultRows r = StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                                                {10, 1, 1, 2, QStringLiteral("1.01"), QStringLiteral("3.01"), 0});
    // All four accounts of the range now have a line, so the second run skips each one and reports
    // zero instead of failing on the duplicates.
    EXPECT_EQ(r.value(0, QStringLiteral("QUANTIDADE")).toInt(), 0);
}

// The kind of the plan decides the table: a monthly plan receives nothing among its ordinary
// lines, and the last argument picks the quadro. Uniqueness is per quadro, so 1 and 2 can stand in
// both.
TEST_P(ImportaFormulasRotina, AMonthlyPlanTakesTheLinesIntoTheQuadro)
{
    novoPlano(1, tpfDemonstrativoMensal);
    StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                           {10, 1, 0, 1, QStringLiteral("1"), QStringLiteral("4.01"), 1});
    EXPECT_TRUE(linhas(1).isEmpty());
    EXPECT_TRUE(classificacoes(1, 0).isEmpty());
    EXPECT_EQ(classificacoes(1, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                 QStringLiteral("4")}));
    // The same classifications may go into the other quadro.
    StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                           {10, 1, 0, 1, QStringLiteral("1"), QStringLiteral("2"), 0});
    EXPECT_EQ(classificacoes(1, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// Three ways to fail, each with EDatabase: a line refused during the import, too few arguments,
// and a plan that does not exist. After the first one the plan must be empty, without even the
// accounts that sort before 3.
TEST_P(ImportaFormulasRotina, AllOrNothing)
{
    novoPlano(1, tpfDRE);
    falhaAoInserir(QStringLiteral("3"));
    EXPECT_THROW(StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                                        {10, 1, 0, 5, QStringLiteral("1"), QStringLiteral("4.01"), 0}),
                 EDatabase);
    EXPECT_TRUE(linhas(1).isEmpty());
    EXPECT_THROW(StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(), {10, 1, 0}), EDatabase);
    EXPECT_THROW(StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                                        {10, 42, 0, 5, QStringLiteral("1"), QStringLiteral("4.01"), 0}),
                 EDatabase);
}

ZORV_ON_EACH_BACKEND(ImportaFormulasRotina);

// ---------------------------------------------------------------------------
// Copying a plan
// ---------------------------------------------------------------------------

class CopiaPlanoFormulas : public PlanoFormulasTest {};

TEST_P(CopiaPlanoFormulas, CopiesLinesWithTheirCodesAndParticipants)
{
    novoPlano(1, tpfDFC);
    // The codes 10, 12 and 15 leave gaps, so a copy that renumbers its lines from 1 would be
    // noticed.
    novaLinha(1, 10, QStringLiteral("1"), 0, 1);
    novaLinha(1, 12, QStringLiteral("1.01"), 1, 1, QStringLiteral("CONTA(25)+CONTA(28)"));
    novaLinha(1, 15, QStringLiteral("1.02"), 1, 0, QStringLiteral("CONTA(27)"));
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDTERCEIRO = 'TRUE', BDCODTPLA_TERC = 25, "
                                     "BDTIPFOR_TERC = 2 WHERE BDCODPFOR = 1 AND BDCODFOR = 15"));
    for (int ter : {7, 9})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO_TER (BDCODPFOR, BDCODFOR, BDCODTER) "
                                         "VALUES (1, 15, ?)"),
                  {ter});
    // The target plan is made before the copy, which fills an existing plan.
    novoPlano(2, tpfDFC);

    TCriaPlanosCopiaZorv copia(nullptr, 0);
    copia.SetCodigoNovoPlano(2);
    copia.SetApelidoNovoPlano(QStringLiteral("P2"));
    copia.SetCodigoCopiar(1);
    copia.SetRelatorio(tpfDFC);
    copia.SetVinculoPlanoContas(true);
    ASSERT_TRUE(copia.CriarCopia(conn()));
    EXPECT_EQ(copia.LinhasCopiadas(), 3);
    EXPECT_EQ(linhas(2), linhas(1));
    EXPECT_EQ(codigos(2), codigos(1));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO_TER WHERE BDCODPFOR = 2 "
                                                 "AND BDCODFOR = 15"))
                  .toInt(),
              2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTPLA_TERC FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 2 "
                                                 "AND BDCODFOR = 15"))
                  .toInt(),
              25);
    // The mark is set on the target by a copy that succeeded with the chart link on; the failure
    // test below expects it to stay off.
    EXPECT_TRUE(TPlanoFormulaMGR::Le(conn(), 2)->CADAUTOMATICO);
    // The source is untouched.
    EXPECT_EQ(linhas(1).size(), 3);
}

TEST_P(CopiaPlanoFormulas, IntoAPlanThatHasLinesNumbersAfterItsOwnAndSkipsItsClassifications)
{
    novoPlano(1, tpfDRE);
    novaLinha(1, 1, QStringLiteral("1"), 0);
    novaLinha(1, 2, QStringLiteral("1.01"), 1, 0, QStringLiteral("CONTA(25)"));
    novaLinha(1, 3, QStringLiteral("2"), 0, 1);
    novoPlano(2, tpfDRE);
    novaLinha(2, 1, QStringLiteral("1.01"), 1, 1, QStringLiteral("CONTA(1)"));
    TCriaPlanosCopiaZorv copia;
    copia.SetCodigoNovoPlano(2);
    copia.SetCodigoCopiar(1);
    ASSERT_TRUE(copia.CriarCopia(conn()));
    EXPECT_EQ(codigos(2), (QStringList{QStringLiteral("1=2"), QStringLiteral("1.01=1"), QStringLiteral("2=3")}));
    // The target's own 1.01 stays as it was, with nature 1 and CONTA(1) where the source has
    // nature 0 and CONTA(25).
    EXPECT_EQ(linhas(2).at(1), QStringLiteral("1.01|1|1|CONTA(1)|Linha 1.01"));
}

TEST_P(CopiaPlanoFormulas, MonthlyLinesAndTheCpc26GridGoWithThePlan)
{
    novoPlano(1, tpfDemonstrativoMensal);
    StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                           {10, 1, 0, 1, QStringLiteral("1"), QStringLiteral("4"), 0});
    // The two quadros get different contents, four titles in 0 and three lines in 1 (1, 1.01,
    // 1.02), so a copy that mixes them up cannot pass.
    StoredProcedures::call(QStringLiteral("ZORV_SP_IMPORTAFORMULA"), conn(),
                           {10, 1, 0, 2, QStringLiteral("1"), QStringLiteral("1.02"), 1});
    novoPlano(2, tpfDemonstrativoMensal);
    TCriaPlanosCopiaZorv mensal;
    mensal.SetCodigoNovoPlano(2);
    mensal.SetCodigoCopiar(1);
    mensal.SetRelatorio(tpfDemonstrativoMensal);
    ASSERT_TRUE(mensal.CriarCopia(conn()));
    EXPECT_EQ(linhas(2, 0), linhas(1, 0));
    EXPECT_EQ(linhas(2, 1), linhas(1, 1));
    // Two empty lists would also be equal; the size shows that there was something to copy.
    EXPECT_EQ(linhas(2, 1).size(), 3);

    // A DMPL plan with the CPC 26 structure keeps its formulas in a grid: a column, a line, and a
    // cell that names both by code. The column and the line are inserted before the cell that
    // refers to them.
    novoPlano(3, tpfDMPL, 10, true);
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TCOLUNAS (BDCODPFOR, BDCODCOLUNA, BDTIPODESC, "
                                     "BDDESCRICAO) VALUES (3, 1, 1, 'Capital')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TLINHAS (BDCODPFOR, BDCODLINHA, BDDESCRICAO) "
                                     "VALUES (3, 1, 'Saldo em *DATINI ')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TLINCOL (BDCODPFOR, BDCODCOLUNA, BDCODLINHA, "
                                     "BDDESCFOR) VALUES (3, 1, 1, 'CONTA(29)')"));
    novoPlano(4, tpfDMPL, 10, true);
    TCriaPlanosCopiaZorv grade;
    grade.SetCodigoNovoPlano(4);
    grade.SetCodigoCopiar(3);
    grade.SetESTRUTURADMPLCPC26(true);
    ASSERT_TRUE(grade.CriarCopia(conn()));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCFOR FROM ZORV_BASE_FORMULA_TLINCOL WHERE BDCODPFOR = 4"))
                  .toString(),
              QStringLiteral("CONTA(29)"));
    // Plan 4 was given no ordinary lines, so this holds through the copied grid.
    EXPECT_TRUE(TPlanoFormulaMGR::TemEstruturaOuLinhas(conn(), 4));
}

// Two kinds of refusal: a target equal to the source or a target of 0 returns false and changes
// nothing, while a source that does not exist raises EDatabase. Callers have to handle both.
TEST_P(CopiaPlanoFormulas, NothingIsCopiedOntoItselfOrFromNothingAndAFailureLeavesNothing)
{
    novoPlano(1, tpfDRE);
    novaLinha(1, 1, QStringLiteral("1"), 0);
    novaLinha(1, 2, QStringLiteral("2"), 0);
    TCriaPlanosCopiaZorv copia;
    copia.SetCodigoNovoPlano(1);
    copia.SetCodigoCopiar(1);
    EXPECT_FALSE(copia.CriarCopia(conn()));
    copia.SetCodigoNovoPlano(0);
    EXPECT_FALSE(copia.CriarCopia(conn()));
    EXPECT_EQ(linhas(1).size(), 2);

    novoPlano(2, tpfDRE);
    copia.SetCodigoNovoPlano(2);
    copia.SetCodigoCopiar(77);
    EXPECT_THROW(copia.CriarCopia(conn()), EDatabase);
    copia.SetCodigoCopiar(1);
    copia.SetVinculoPlanoContas(true);
    falhaAoInserir(QStringLiteral("2"));
    EXPECT_THROW(copia.CriarCopia(conn()), EDatabase);
    EXPECT_TRUE(linhas(2).isEmpty());
    // The plan's own mark is undone together with the lines.
    EXPECT_FALSE(TPlanoFormulaMGR::Le(conn(), 2)->CADAUTOMATICO);
}

ZORV_ON_EACH_BACKEND(CopiaPlanoFormulas);

// ---------------------------------------------------------------------------
// Subordinate lines
// ---------------------------------------------------------------------------

class SubordinadasFormulas : public PlanoFormulasTest {
protected:
    // Codes follow the order of the list: 1.01 is 2, its children are 3 and 4, 1.02 is 5, 1.02.001
    // is 6, 1.010 is 7 and 2 is 8. The tests below recognise a moved line by that code. Lines with
    // fewer than two points are titles.
    void SetUp() override
    {
        PlanoFormulasTest::SetUp();
        novoPlano(1, tpfDRE);
        int codigo = 0;
        for (const char *c : {"1", "1.01", "1.01.001", "1.01.002", "1.02", "1.02.001", "1.010", "2"})
            novaLinha(1, ++codigo, QString::fromLatin1(c), QString::fromLatin1(c).count(QLatin1Char('.')) < 2 ? 0 : 1);
    }
};

TEST_P(SubordinadasFormulas, MovingATitleTakesItsSubordinatesOnly)
{
    // The title itself was renamed by the editor: 1.01 -> 1.03.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDCLAFOR = '1.03' WHERE BDCODPFOR = 1 AND "
                                     "BDCODFOR = 2"));
    // Moves what is below the old classification and not the title, whose own row was changed
    // beforehand. The result is the number of lines moved, here 1.01.001 and 1.01.002. The match
    // needs the point after the prefix.
    EXPECT_EQ(TFormulaMGR::AlteraFormulasSubordinadas(conn(), 1, QStringLiteral("1.01"), QStringLiteral("1.03")), 2);
    // 1.010 only starts like 1.01: it is not below it.
    EXPECT_EQ(codigos(1), (QStringList{QStringLiteral("1=1"), QStringLiteral("1.010=7"), QStringLiteral("1.02=5"),
                                       QStringLiteral("1.02.001=6"), QStringLiteral("1.03=2"),
                                       QStringLiteral("1.03.001=3"), QStringLiteral("1.03.002=4"),
                                       QStringLiteral("2=8")}));
    // The level is checked too, since it is stored in its own column and has to agree with the
    // classification: 1.03.001 is still on level 3.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDNIVELFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 1 AND "
                                                 "BDCODFOR = 3"))
                  .toInt(),
              3);
}

TEST_P(SubordinadasFormulas, AMoveOntoTakenClassificationsIsRefusedWhole)
{
    EXPECT_THROW(TFormulaMGR::AlteraFormulasSubordinadas(conn(), 1, QStringLiteral("1.01"), QStringLiteral("1.02")),
                 EDatabase);
    EXPECT_EQ(codigos(1).size(), 8);
    EXPECT_TRUE(codigos(1).contains(QStringLiteral("1.01.001=3")));
}

// Goes through a positioned manager, as the screens do: Select_Edit() takes plan and code, and
// SetTrocaClassificacao() renames that line and carries along what is below it.
TEST_P(SubordinadasFormulas, RenamingALineCarriesItsSubordinatesEvenIntoADeeperPrefix)
{
    TFormulaMGR mgr(nullptr, QString(), QStringLiteral("tbTFormulaTPFO"));
    mgr.SetConnection(&conn());
    ASSERT_TRUE(mgr.Select_Edit(1, 2));
    // 1.02 is another line's.
    EXPECT_THROW(mgr.SetTrocaClassificacao(mgr.GetCLAFOR(), QStringLiteral("1.02")), EDatabase);
    // Positions the manager afresh after the refused change before trying again.
    ASSERT_TRUE(mgr.Select_Edit(1, 2));
    EXPECT_TRUE(mgr.SetTrocaClassificacao(mgr.GetCLAFOR(), QStringLiteral("1.05")));
    // The manager still stands on the same line after the change and already answers with the new
    // classification.
    EXPECT_EQ(mgr.GetCODFOR(), 2);
    EXPECT_EQ(mgr.GetCLAFOR(), QStringLiteral("1.05"));
    EXPECT_TRUE(codigos(1).contains(QStringLiteral("1.05.002=4")));
    // Renaming a line to the classification it has returns false and is not an error.
    EXPECT_FALSE(mgr.SetTrocaClassificacao(mgr.GetCLAFOR(), QStringLiteral("1.05")));
    // Into a deeper prefix of itself: 1 -> 1.1 takes 1.05 to 1.1.05 and so on,
    // names the moving lines held before.
    ASSERT_TRUE(mgr.Select_Edit(1, 1));
    EXPECT_TRUE(mgr.SetTrocaClassificacao(mgr.GetCLAFOR(), QStringLiteral("1.1")));
    EXPECT_TRUE(codigos(1).contains(QStringLiteral("1.1.05.001=3")));
    EXPECT_TRUE(codigos(1).contains(QStringLiteral("1.1=1")));
}

// The title 1.01 keeps its nature: only its two children turn to 1, and the returned count is 2.
TEST_P(SubordinadasFormulas, NatureGoesToTheSubordinates)
{
    EXPECT_EQ(TFormulaMGR::AlteraGrupoFormulasSubordinadas(conn(), 1, QStringLiteral("1.01"), 1), 2);
    QStringList credoras;
    for (const QString &l : linhas(1))
        if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String("1"))
            credoras << l.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(credoras, (QStringList{QStringLiteral("1.01.001"), QStringLiteral("1.01.002")}));
    // Natures are 0 or 1; another value such as 3 is refused with an error and not stored.
    EXPECT_THROW(TFormulaMGR::AlteraGrupoFormulasSubordinadas(conn(), 1, QStringLiteral("1"), 3), EDatabase);
}

TEST_P(SubordinadasFormulas, NewLineSuggestions)
{
    const struct {
        const char *atual;
        int tipo;
        const char *sugestao;
    } casos[] = {
        {"1.01.001", 1, "1.01.003"}, // 1.01.002 is taken
        {"1.02.001", 1, "1.02.002"},
        {"1.01", 0, "1.01.003"},     // after its last child
        {"2", 0, "2.01"},            // a title without children
        {"2", 1, "3"},
        {"", 1, "3"},                // no current line: "1" and "2" are taken
        {"1.009", 1, "1.011"},       // 1.010 is taken, the width is kept
    };
    for (const auto &c : casos)
        EXPECT_EQ(TFormulaMGR::SugereClassificacao(conn(), 1, QString::fromLatin1(c.atual), c.tipo),
                  QString::fromLatin1(c.sugestao))
            << c.atual;
}

ZORV_ON_EACH_BACKEND(SubordinadasFormulas);

} // namespace
} // namespace zorv::test
