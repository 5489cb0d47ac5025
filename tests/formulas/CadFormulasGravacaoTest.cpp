// Writing one formula line: the refusals of the line rules, the line and its
// participants as one write, and the subordinate lines of a retitled title.

#include "tests/formulas/FormulasTelasFixture.h"

#include "platform/db/LinhasFormula.h"

#include <functional>

namespace zorv::test {
namespace {

using CadFormulasGravacaoTest = FormulasTelasTest;

// Saves the lines the rules need to collide with, then passes each candidate through valida, which
// returns the refusal text, or an empty string when the line is accepted. The candidates are not
// stored: 1.02 of plan 2 is accepted in more than one case and never counts as a repeat, so the
// cases do not depend on their order.
TEST_P(CadFormulasGravacaoTest, RecusasDasRegrasDaLinha)
{
    // Existing lines: plan 1 (layout 8) has level 1 "3" (code 1) and the
    // profit-or-loss line 3.01 (code 2); plan 2 (DLPA) has an opening
    // balance line 1.01 (code 2); plan 4 (CMV) its cost line 1.01 (code 2).
    const int p1Nivel1 = grava(linha(1, "3", 0));
    auto lucro = linha(1, "3.01", 1, "CONTA(41)");
    lucro.lucroPrejuizo = true;
    const int p1Lucro = grava(lucro);
    grava(linha(2, "1", 0));
    auto inicial = linha(2, "1.01", 1, "CONTA(11)");
    // 1 marks an opening balance and 2 a closing one: the plan refuses a second 1 but accepts a 2
    // beside this line.
    inicial.dlpaEcd = 1;
    const int p2Inicial = grava(inicial);
    grava(linha(4, "1", 0));
    auto apura = linha(4, "1.01", 1, "CONTA(51)");
    apura.apuracao = true;
    grava(apura);

    const QString nivel1 = QStringLiteral("Não é permitido inserir mais de um nível 1 para o leiaute 8 do Sped ECD");
    const QString dlpa = QStringLiteral("Não é permitido indicar mais de uma conta como \"^Saldo inicial\" ou \"^Saldo final\".");
    const struct {
        const char *caso;
        // Building through a function lets a case copy in a code returned by grava. With its own
        // codigo set, a line is not counted as a second one against itself: 3.01 of plan 1 passes
        // with code p1Lucro, while a new 3.02 with the same mark is refused.
        std::function<TLinhaEdicaoFormula()> monta;
        QString esperado;
    } casos[] = {
        {"analítica no nível 1", [] { return linha(2, "3", 1); }, QStringLiteral("Verifique a classificação da conta!")},
        {"analítica no nível 2", [] { return linha(2, "1.02", 1); }, QString()},
        {"formato", [] { return linha(2, "1..2", 0); },
         QStringLiteral("Classificação ~1..2~ inválida: use números separados por pontos.")},
        {"sem linha superior", [] { return linha(2, "7.01", 1); },
         QStringLiteral("A classificação superior ~7~ não está cadastrada neste plano de fórmulas.")},
        {"classificação repetida", [] { return linha(2, "1.01", 1); },
         QStringLiteral("A classificação ~1.01~ já existe neste plano de fórmulas.")},
        {"segundo nível 1 no leiaute 8", [] { return linha(1, "4", 0); }, nivel1},
        {"o próprio nível 1 no leiaute 8", [&] { auto l = linha(1, "3", 0); l.codigo = p1Nivel1; return l; }, QString()},
        {"nível 1 fora do leiaute 8", [] { return linha(2, "2", 0); }, QString()},
        {"segundo saldo inicial", [] { auto l = linha(2, "1.02", 1); l.dlpaEcd = 1; return l; }, dlpa},
        {"saldo final ao lado do inicial", [] { auto l = linha(2, "1.02", 1); l.dlpaEcd = 2; return l; }, QString()},
        {"o próprio saldo inicial", [&] { auto l = linha(2, "1.01", 1); l.codigo = p2Inicial; l.dlpaEcd = 1; return l; },
         QString()},
        {"segundo lucro/prejuízo", [] { auto l = linha(1, "3.02", 1); l.lucroPrejuizo = true; return l; },
         QStringLiteral("Já existe outra fórmula marcada como conta de lucro/prejuízo da DRE neste plano.")},
        {"o próprio lucro/prejuízo", [&] { auto l = linha(1, "3.01", 1); l.codigo = p1Lucro; l.lucroPrejuizo = true;
             return l; }, QString()},
        {"segunda apuração CMV", [] { auto l = linha(4, "1.02", 1); l.apuracao = true; return l; },
         QStringLiteral("Já existe outra fórmula de apuração CMV/CPV/CSV neste plano.")},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(valida(caso.monta()), caso.esperado) << caso.caso;

    grava(linha(3, "1", 0));
    auto semConta = linha(3, "1.01", 1);
    semConta.participante = true;
    EXPECT_EQ(valida(semConta), QStringLiteral("Informe a conta participante"));
    semConta.contaParticipante = 13;
    EXPECT_EQ(valida(semConta), QString());
}

TEST_P(CadFormulasGravacaoTest, MarcasUnicasEParticipantesDependemDoTipoDoPlano)
{
    grava(linha(1, "3", 0));
    EXPECT_TRUE(PodeMarcarLucroPrejuizo(conn(), plano(1), 0));
    auto lucro = linha(1, "3.01", 1);
    lucro.lucroPrejuizo = true;
    const int codigo = grava(lucro);
    EXPECT_FALSE(PodeMarcarLucroPrejuizo(conn(), plano(1), 0));
    EXPECT_TRUE(PodeMarcarLucroPrejuizo(conn(), plano(1), codigo));
    // This test marks no line in plan 2, so the refusal comes from the kind of plan and not from
    // the mark being taken.
    EXPECT_FALSE(PodeMarcarLucroPrejuizo(conn(), plano(2), 0));
    EXPECT_TRUE(PodeMarcarApuracao(conn(), plano(4), 0));
    EXPECT_FALSE(PodeMarcarApuracao(conn(), plano(1), 0));

    // The second argument is the line type: a title (0) cannot be a participant line even in plan
    // 3, which accepts an analytic one (1).
    EXPECT_TRUE(PodeSerParticipante(plano(3), 1));
    EXPECT_FALSE(PodeSerParticipante(plano(3), 0));
    EXPECT_FALSE(PodeSerParticipante(plano(1), 1));

    // An empty message means the plan may be edited here; plans 5 and 6 each name their own
    // structure in the refusal.
    EXPECT_EQ(MensagemPlanoNaoEditavel(plano(5)),
              QStringLiteral("Este plano de fórmula é uma estrutura demonstrativo mensal, não pode ser alterada nesta tela."));
    EXPECT_EQ(MensagemPlanoNaoEditavel(plano(6)),
              QStringLiteral("Este plano de fórmula é uma estrutura DMPL ^CPC 26, não pode ser alterada nesta tela."));
    EXPECT_EQ(MensagemPlanoNaoEditavel(plano(1)), QString());
}

TEST_P(CadFormulasGravacaoTest, LinhaNovaTomaOCodigoDoProprioInsertEGuardaSoParticipantesExistentes)
{
    grava(linha(3, "1", 0));
    grava(linha(3, "2", 0));
    auto l = linha(3, "1.01", 1, "CONTA(11)");
    l.participante = true;
    l.contaParticipante = 13;
    l.tipoParticipante = 2;
    // 999 is not a registered participant and 100 is repeated, so the stored list comes out as 100
    // and 101. 101 is inactive and is written all the same, so activity has to be checked before
    // the save.
    l.participantes = {100, 999, 101, 100};
    const int codigo = grava(l);
    // Codes 1 and 2 went to the two titles, so the insert yields 3 whatever the line's place in
    // classification order.
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(ParticipantesDaLinha(conn(), 3, codigo), (QList<int>{100, 101}));
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDDESCFOR, BDTERCEIRO, BDTIPFOR_TERC, BDCODTPLA_TERC, BDNIVELFOR, "
                                            "BDCODPLAPADRAO FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 3 AND BDCODFOR = ?"),
                             {codigo});
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull()) << "a participant line keeps no formula text";
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toInt(), 13);
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toInt(), 10);

    // Clearing the participant box on save deletes its participants.
    l.codigo = codigo;
    // The list in l still holds its four codes; the cleared flag alone makes the save remove the
    // stored ones.
    l.participante = false;
    EXPECT_EQ(grava(l), codigo);
    EXPECT_TRUE(ParticipantesDaLinha(conn(), 3, codigo).isEmpty());

    EXPECT_EQ(ParticipantesInativos(conn(), {100, 101, 102, 5}), (QList<int>{101, 102}));
    // The wording turns plural with the second code, and a comma follows each code, the last one
    // included.
    EXPECT_EQ(MensagemParticipantesInativosNovo({101}),
              QStringLiteral("O participante 101, está inativo e não pode ser selecionado!"));
    EXPECT_EQ(MensagemParticipantesInativosNovo({101, 102}),
              QStringLiteral("Os participantes 101, 102, estão inativos e não podem ser selecionados!"));
    EXPECT_EQ(MensagemParticipantesInativosAlteracao({101}),
              QStringLiteral("O participante 101, está inativo, deseja salvar este lançamento?"));
    EXPECT_EQ(MensagemParticipantesInativosAlteracao({101, 102}),
              QStringLiteral("Os participantes 101, 102, estão inativos, deseja salvar este lançamento?"));
}

TEST_P(CadFormulasGravacaoTest, FalhaAoGravarParticipantesNaoDeixaALinha)
{
    grava(linha(3, "1", 0));
    const QStringList antes = linhas(3);
    // The participant insert reads TTERCEIRO: without it the insert fails
    // after the line itself was written.
    Sql::exec(conn(), QStringLiteral("ALTER TABLE TTERCEIRO RENAME TO TTERCEIRO_FORA"));
    auto l = linha(3, "1.01", 1);
    l.participante = true;
    l.contaParticipante = 13;
    l.participantes = {100};
    // The error must reach the caller, and the queries after it show that the connection still
    // takes statements once the write is undone.
    EXPECT_THROW(grava(l), EDatabase);
    EXPECT_EQ(linhas(3), antes);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO_TER")).toInt(), 0);
    // The rename was issued outside the failed write, so undoing that write does not reverse it
    // and it is put back by hand.
    Sql::exec(conn(), QStringLiteral("ALTER TABLE TTERCEIRO_FORA RENAME TO TTERCEIRO"));
}

TEST_P(CadFormulasGravacaoTest, TituloReclassificadoLevaSubordinadasENatureza)
{
    const int titulo = grava(linha(1, "2", 0));
    grava(linha(1, "2.01", 0));
    grava(linha(1, "2.01.001", 1, "CONTA(41)"));
    // grava stores a second level 1 in plan 1, which valida refuses for layout 8: the rules are
    // checked before the write, not inside it.
    grava(linha(1, "3", 0));
    grava(linha(1, "3.01", 1, "CONTA(51)"));

    auto l = linha(1, "4", 0);
    l.codigo = titulo;
    l.natureza = 1;
    // The last two arguments are the classification and nature held before the edit. The old
    // prefix finds the subordinates: 2.01.001 becomes 4.01.001 and takes nature 1, while 3 and
    // 3.01 keep theirs.
    EXPECT_EQ(GravaLinhaFormula(conn(), l, QStringLiteral("2"), 0), titulo);
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("3:0"), QStringLiteral("3.01:0"), QStringLiteral("4:1"),
                                      QStringLiteral("4.01:1"), QStringLiteral("4.01.001:1")}));

    // A move onto classifications in use changes nothing, the title included.
    auto choque = linha(1, "3", 0);
    // Moving 4 to 3 would also turn 4.01 into 3.01, so the title and a subordinate both collide.
    choque.codigo = titulo;
    EXPECT_THROW(GravaLinhaFormula(conn(), choque, QStringLiteral("4"), 1), EDatabase);
    EXPECT_EQ(linhas(1).size(), 5);
    EXPECT_TRUE(linhas(1).contains(QStringLiteral("4.01.001:1")));
}

ZORV_ON_EACH_BACKEND(CadFormulasGravacaoTest);

} // namespace
} // namespace zorv::test
