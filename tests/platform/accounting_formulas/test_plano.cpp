// A whole plan evaluated: titles, both natures, a participant line, a
// defined period, branches summed; the same plan from memory and from the
// database.

#include "FormulasFixture.h"

#include "platform/services/TInconsistencias_QZM.h"

#include <gtest/gtest.h>

#include <map>

using namespace zorv;

namespace {

// The hand-worked plan 10 (chart 1):
//   code cl    type    nature  formula
//    1   1     title   D       (its lines: 1.01 + 1.02 + 1.03)
//    2   1.01  analytic D      CONTA(2)                           Caixa
//    3   1.02  analytic D      participant line: Clientes, debit balances
//    4   1.03  analytic D      CONTA(2,'01/02/2024','29/02/2024') Caixa up to February
//    5   2     title   C       (2.01 - 2.02: 2.02 is of the other nature)
//    6   2.01  analytic C      CONTA(5)                           Fornecedores
//    7   2.02  analytic D      CONTA(3)/2
//    8   3     title   C       (3.01 - 3.02), the profit-or-loss line
//    9   3.01  analytic C      CONTA(6)                           RECEITAS and its subtree
//   10   3.02  analytic D      CONTA(9)                           DESPESAS and its subtree
//   11   4     title   D       (4.01)
//   12   4.01  analytic D      FORMULA(10)*100/FORMULA(9)
TPlanoFormulas planoDoze()
{
    // The code 10 has to agree with the plan number set in preparado and written into the SQL of
    // the tests below.
    TPlanoFormulas p;
    p.codigo = 10;
    p.tipo = 1;
    p.planoContas = 1;
    auto l = [](int codigo, const char *cl, int tipo, int natureza, const char *formula) {
        TLinhaPlanoFormula x;
        x.codigo = codigo;
        x.classificacao = QString::fromLatin1(cl);
        x.tipo = tipo;
        x.natureza = natureza;
        x.formula = QString::fromLatin1(formula);
        x.nome = QStringLiteral("Linha ") + x.classificacao;
        return x;
    };
    // A participant line has no formula: it takes its figures from account 3, Clientes, one
    // participant at a time. No participants are listed, and the expected 350 holds those on the
    // debit side: 7 with 300 and 9 with 50, while 8 with 100 - 300 = -200 is left out.
    TLinhaPlanoFormula clientes = l(3, "1.02", 1, 0, "");
    clientes.participante = true;
    clientes.tipoParticipante = 3;
    clientes.contaParticipante = 3;
    // The line whose result ValidaPlanoFormulaDRE compares with the trial balance.
    TLinhaPlanoFormula resultado = l(8, "3", 0, 1, "");
    resultado.lucroPrejuizo = true;
    p.linhas = {l(1, "1", 0, 0, ""),       l(2, "1.01", 1, 0, "CONTA(2)"),
                clientes,                  l(4, "1.03", 1, 0, "CONTA(2,'01/02/2024','29/02/2024')"),
                l(5, "2", 0, 1, ""),       l(6, "2.01", 1, 1, "CONTA(5)"),
                l(7, "2.02", 1, 0, "CONTA(3)/2"),
                resultado,                 l(9, "3.01", 1, 1, "CONTA(6)"),
                l(10, "3.02", 1, 0, "CONTA(9)"),
                l(11, "4", 0, 0, ""),      l(12, "4.01", 1, 0, "FORMULA(10)*100/FORMULA(9)")};
    return p;
}

// Writes a plan into the formula tables.
void gravaPlano(Connection &c, const TPlanoFormulas &p)
{
    // The header row carries the plan's chart and the switch for titles that ignore nature; the
    // lines refer to it by BDCODPFOR. BDREALIZOUVALIDACAO is not written here:
    // ValidaPlanoFormulaDRE sets it.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                             "BDDESCONSNATTITULO) VALUES (?, ?, ?, ?, ?, ?)"),
              {p.codigo, QStringLiteral("DRE"), QStringLiteral("Demonstração"), p.planoContas, p.tipo,
               p.desconsideraNaturezaTitulo ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
    const auto texto = [](bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    for (const TLinhaPlanoFormula &l : p.linhas) {
        // Empty texts go in as NULL, as do the participant type and account of an ordinary line.
        // The plan read back has to give the same rows as the one in memory.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                                 "BDDESCFOR, BDCONDICAO, BDGRUPOFOR, BDCTALUCROPREJ, BDTERCEIRO, BDTIPFOR_TERC, "
                                 "BDCODTPLA_TERC, BDCODPLAPADRAO, BDNIVELFOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {p.codigo, l.codigo, l.classificacao, l.tipo, l.nome,
                   l.formula.isEmpty() ? QVariant() : QVariant(l.formula),
                   l.condicao.isEmpty() ? QVariant() : QVariant(l.condicao), l.natureza, texto(l.lucroPrejuizo),
                   texto(l.participante), l.participante ? QVariant(l.tipoParticipante) : QVariant(),
                   l.participante ? QVariant(l.contaParticipante) : QVariant(), p.planoContas, l.nivel()});
        for (const int t : l.participantes)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO_TER (BDCODPFOR, BDCODFOR, BDCODTER) VALUES (?, ?, ?)"),
                      {p.codigo, l.codigo, t});
    }
}

// Evaluates the twelve-line plan as a whole and compares the rows of FResult with figures worked
// by hand. preparado gives an evaluator with balances loaded and the plan chosen; a test may still
// change range, grouping or dates before Execute, then reads FResult. The plan comes from a memory
// source or, when none is given, from the formula tables, so tests that edit the plan through SQL
// pass nullptr.
class PlanoFormulas : public FormulasFixture {
protected:
    // "code: atual anterior movimento" of every row of FResult.
    static QStringList valores(ClientDataSet &r)
    {
        QStringList out;
        for (r.First(); !r.EOF(); r.Next())
            out << QStringLiteral("%1 %2: %3 %4 %5")
                       .arg(r.FN("BDCODEMP").AsInteger())
                       .arg(r.FN("BDCLAFOR").AsString())
                       .arg(r.FN("BDSALATU").AsCurrency().toDbString(4), r.FN("BDSALANT").AsCurrency().toDbString(4),
                            r.FN("BDMOVPER").AsCurrency().toDbString(4));
        return out;
    }

    std::unique_ptr<TParserZorvanta> preparado(TFonteFormulas *fonte, const QString &empresas = QStringLiteral("1,2"),
                                               TInconsistencias_QZM *inc = nullptr)
    {
        auto p = avaliador(empresas, inc);
        if (fonte)
            p->SetFonte(fonte);
        // The three columns asked for here fill BDSALATU, BDSALANT and BDMOVPER, the fields that
        // valores prints. A FORMULA reference reads the other line in the same column: 4.01 before
        // the period is 600 * 100 / 1000 = 60.
        p->Tipo_Calculo = {psAtual, psAnterior, psMovPer};
        p->CalcParams.Plano_Formula = 10;
        p->DREFields.bdCODPLAFOR = 10;
        // Grouped companies give a single set of rows under company 1, so Caixa shows 1249.25 + 10
        // = 1259.25.
        p->FAgrupaEmpresas = true;
        return p;
    }
};

// Worked by hand from the fixture's balances (companies 1 and 2, fiscal book,
// 02/2024 to 03/2024): current, previous, movement.
const QStringList kEsperado = {
    // 1.01 + 1.02 + 1.03
    "1 1: 2948.7500 2650.0000 648.7500",
    // Caixa: 1000 + 200 - 50 before; 300 + 10 - 120.50 - 80.25 in the period
    "1 1.01: 1259.2500 1150.0000 109.2500",
    // participants 7 (300 D) and 9 (50 D); 8 stands on the credit side: the same in every column
    "1 1.02: 350.0000 350.0000 350.0000",
    // up to February only: 1150 + 300 + 10 - 120.50
    "1 1.03: 1339.5000 1150.0000 189.5000",
    // 2.01 - 2.02
    "1 2: 275.1000 150.0000 125.1000",
    // credit nature: 400 before; 90 + 10.10 - 150 in the period
    "1 2.01: 350.1000 400.0000 -49.9000",
    // Clientes / 2
    "1 2.02: 75.0000 250.0000 -175.0000",
    // 3.01 - 3.02
    "1 3: 2596.7700 400.0000 2196.7700",
    // Vendas (without the corporate 5000) + Serviços + the branch's 40
    "1 3.01: 4820.5500 1000.0000 3820.5500",
    "1 3.02: 2223.7800 600.0000 1623.7800",
    "1 4: 46.1313 60.0000 42.5012",
    // 222378 / 4820.55 = 46.13125.. ; 162378 / 3820.55 = 42.50121..
    "1 4.01: 46.1313 60.0000 42.5012",
};

TEST_P(PlanoFormulas, DozeLinhasNasTresColunasDaMemoriaEDoBanco)
{
    gravaPlano(conn(), planoDoze());
    TFonteFormulasMemoria memoria;
    memoria.Adiciona(planoDoze());
    // The casts give both list entries one type, without which the braced list would not compile.
    // The null entry leaves SetFonte uncalled, so the second round reads the plan that gravaPlano
    // has just stored.
    for (TFonteFormulas *fonte : {static_cast<TFonteFormulas *>(&memoria), static_cast<TFonteFormulas *>(nullptr)}) {
        SCOPED_TRACE(fonte ? "memória" : "banco");
        auto p = preparado(fonte);
        p->ClearResult();
        // With "9999" the lines of both levels come out; FaixaDeLinhasENiveis passes "1" and gets
        // the titles alone.
        ASSERT_TRUE(p->Execute(true, QStringLiteral("9999")));
        EXPECT_EQ(valores(*p->FResult), kEsperado);
    }
}

TEST_P(PlanoFormulas, EmpresasSeparadasETitulosSemNatureza)
{
    TFonteFormulasMemoria memoria;
    memoria.Adiciona(planoDoze());
    auto p = preparado(&memoria);
    // Ungrouped, the rows are the twelve lines of company 1 followed by the twelve of company 2,
    // so company 2 starts at index 12 and its 3.01 is at 12 + 8 = 20.
    p->FAgrupaEmpresas = false;
    ASSERT_TRUE(p->Execute(false, QStringLiteral("9999")));
    const QStringList linhas = valores(*p->FResult);
    ASSERT_EQ(linhas.size(), 24);
    EXPECT_EQ(linhas[1], QStringLiteral("1 1.01: 1249.2500 1150.0000 99.2500"));
    EXPECT_EQ(linhas[13], QStringLiteral("2 1.01: 10.0000 0.0000 10.0000"));
    EXPECT_EQ(linhas[20], QStringLiteral("2 3.01: 40.0000 0.0000 40.0000"));
    EXPECT_EQ(p->FResult->Lookup(QStringLiteral("BDCODEMP;BDCODFOR"), {2, 2}, QStringLiteral("BDNOMEMP")).toString(),
              QStringLiteral("Filial"));

    // Titles adding their lines as they are, whatever their nature.
    TPlanoFormulas semNatureza = planoDoze();
    semNatureza.desconsideraNaturezaTitulo = true;
    TFonteFormulasMemoria outra;
    outra.Adiciona(semNatureza);
    auto q = preparado(&outra);
    // Title 3 is now 4820.55 + 2223.78 = 7044.33 where the signed sum gave 2596.77, and title 2 is
    // 350.10 + 75 = 425.10 in place of 275.10.
    ASSERT_TRUE(q->Execute());
    EXPECT_TRUE(q->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("3")));
    EXPECT_EQ(q->FResult->FN("BDSALATU").AsCurrency(), valor("7044.33"));
    EXPECT_TRUE(q->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("2")));
    EXPECT_EQ(q->FResult->FN("BDSALATU").AsCurrency(), valor("425.10"));
}

TEST_P(PlanoFormulas, RecalculaSemRelerOsSaldos)
{
    TFonteFormulasMemoria memoria;
    memoria.Adiciona(planoDoze());
    auto p = preparado(&memoria);
    ASSERT_TRUE(p->Execute());
    // A balance posted after the load is not seen until setSaldo runs again.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_SALDOS (BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, "
                             "BDVLRDEB, BDVLRCRE) VALUES (1, 2, 0, 202403, 1, ?, 0)"),
              {valor("1000").raw()});
    // Narrowing the period needs no reload because the loaded balances can be cut by month:
    // February ends at 1150 + 300 + 10 - 120.50 = 1339.50. Going back to March gives 1259.25,
    // still without the posted 1000, which shows that Execute did not return to the database for
    // balances.
    p->DREFields.bdDATFIN = QDate(2024, 2, 29);
    p->ClearResult();
    ASSERT_TRUE(p->Execute());
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("1.01")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("1339.50"));
    p->DREFields.bdDATFIN = QDate(2024, 3, 31);
    p->ClearResult();
    ASSERT_TRUE(p->Execute());
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("1.01")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("1259.25"));

    // setSaldo is what reads the balances again: 1259.25 + 1000 = 2259.25. Its dates repeat those
    // in DREFields, which Execute goes by.
    p->setSaldo(nullptr, QStringLiteral("1,2"), QString(), QDate(2024, 2, 1), QDate(2024, 3, 31), 1);
    p->ClearResult();
    ASSERT_TRUE(p->Execute());
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("1.01")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("2259.25"));
}

TEST_P(PlanoFormulas, UmaLinhaAlteradaEntraNoRecalculo)
{
    // The line query recomputes after the editor closes: the plan is read
    // again, the balances are not.
    gravaPlano(conn(), planoDoze());
    // nullptr makes the parser read the plan from the tables; a plan held in memory would not see
    // the UPDATE.
    auto p = preparado(nullptr);
    ASSERT_TRUE(p->Execute());
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDDESCFOR = 'CONTA(25)' "
                                     "WHERE BDCODPFOR = 10 AND BDCODFOR = 2"));
    p->ClearResult();
    ASSERT_TRUE(p->Execute());
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("1.01")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("325.55"));
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("1")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("2015.05"));   // 325.55 + 350 + 1339.50
}

TEST_P(PlanoFormulas, FaixaDeLinhasENiveis)
{
    TFonteFormulasMemoria memoria;
    memoria.Adiciona(planoDoze());
    auto p = preparado(&memoria);
    const auto classificacoes = [&] {
        QStringList out;
        for (p->FResult->First(); !p->FResult->EOF(); p->FResult->Next())
            out << p->FResult->FN("BDCLAFOR").AsString();
        return out;
    };
    // Both ends are line codes, not classifications: 5 is title 2 and 8 is title 3.
    p->DREFields.bdCODCTAINI = 5;
    p->DREFields.bdCODCTAFIN = 8;   // the final line brings its own lines
    ASSERT_TRUE(p->Execute());
    EXPECT_EQ(classificacoes(), QStringList({"2", "2.01", "2.02", "3", "3.01", "3.02"}));
    // Zero at both ends lifts the range, so the next run is limited by level alone.
    p->DREFields.bdCODCTAINI = 0;
    p->DREFields.bdCODCTAFIN = 0;
    p->ClearResult();
    ASSERT_TRUE(p->Execute(true, QStringLiteral("1")));
    EXPECT_EQ(classificacoes(), QStringList({"1", "2", "3", "4"}));
    // Titles still add lines that are not printed.
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("3")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), valor("2596.77"));

    // First and last line codes of plan 10; a plan that does not exist gives 0.
    EXPECT_EQ(p->getCtaIni(1, 10), 1);
    EXPECT_EQ(p->getCtaFin(1, 10), 12);
    EXPECT_EQ(p->getCtaIni(1, 99), 0);
    EXPECT_EQ(p->GetClassFormula(7), QStringLiteral("2.02"));
}

TEST_P(PlanoFormulas, DivisaoPorZeroDaZeroEAvisaALinha)
{
    TPlanoFormulas plano = planoDoze();
    // The divisor is 325.55 - 325.55 in the current column and equally zero in the other two, so
    // the line meets the division three times.
    plano.linhas[11].formula = QStringLiteral("FORMULA(10)/(CONTA(25)-CONTA(25))");
    TFonteFormulasMemoria memoria;
    memoria.Adiciona(plano);
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    auto p = preparado(&memoria, QStringLiteral("1,2"), &inc);
    ASSERT_TRUE(p->Execute());
    ASSERT_TRUE(p->FResult->Locate(QStringLiteral("BDCLAFOR"), QStringLiteral("4.01")));
    EXPECT_EQ(p->FResult->FN("BDSALATU").AsCurrency(), Currency());
    EXPECT_EQ(p->FResult->FN("BDMOVPER").AsCurrency(), Currency());
    // One line for the line, however many columns met the zero.
    EXPECT_EQ(inc.Linhas(), QStringList{QStringLiteral(
                                "Atenção: Divisão por zero na fórmula da linha 4.01 (código 12): o valor considerado é zero.")});
}

TEST_P(PlanoFormulas, ValidacaoDoPlano)
{
    // The stages below share one database and build on the changes of the one before, so they
    // cannot be reordered. Each has its own list of inconsistencies, which keeps earlier messages
    // out of the later comparisons.
    gravaPlano(conn(), planoDoze());
    const auto validado = [&] {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDREALIZOUVALIDACAO FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = 10"))
            .toString();
    };
    {
        // Sound, and its profit-or-loss line agrees with the trial balance's result.
        TInconsistencias_QZM inc;
        auto p = preparado(nullptr, QStringLiteral("1,2"), &inc);
        // The marked line is title 3, whose movement 3820.55 - 1623.78 = 2196.77 is the result the
        // trial balance gives for the period.
        EXPECT_TRUE(p->ValidaPlanoFormulaDRE(&inc, 10, 1));
        EXPECT_EQ(inc.Count(), 0) << inc.Texto().toStdString();
        EXPECT_EQ(validado(), QStringLiteral("TRUE"));
    }
    // The first stage left TRUE here; without the reset, a refused plan could not be told from one
    // that kept its old mark.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDREALIZOUVALIDACAO = 'FALSE'"));
    {
        // The profit-or-loss mark on the revenue line: it differs from the result.
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDCTALUCROPREJ = CASE WHEN BDCODFOR = 9 "
                                         "THEN 'TRUE' ELSE 'FALSE' END WHERE BDCODPFOR = 10"));
        TInconsistencias_QZM inc;
        auto p = preparado(nullptr, QStringLiteral("1,2"), &inc);
        EXPECT_FALSE(p->ValidaPlanoFormulaDRE(&inc, 10, 1));
        EXPECT_EQ(inc.Linhas(), QStringList{QStringLiteral("Erro: Linha 3.01 (código 9): o lucro/prejuízo da DRE (3.820,55) "
                                                           "difere do resultado do balancete (2.196,77).")});
        EXPECT_EQ(validado(), QStringLiteral("FALSE"));
    }
    {
        // Wrong formulas, each with its line and position; nothing marked.
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDDESCFOR = 'CONTA(' WHERE BDCODPFOR = 10 AND BDCODFOR = 6"));
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDDESCFOR = 'FORMULA(12)' WHERE BDCODPFOR = 10 AND BDCODFOR = 10"));
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDCONDICAO = 'CONTA(2) >' WHERE BDCODPFOR = 10 AND BDCODFOR = 2"));
        TInconsistencias_QZM inc;
        auto p = preparado(nullptr, QStringLiteral("1,2"), &inc);
        EXPECT_FALSE(p->ValidaPlanoFormulaDRE(&inc, 10, 1));
        EXPECT_EQ(inc.Linhas(),
                  QStringList({
                      "Erro: Linha 1.01 (código 2), condição de impressão, posição 11: Fórmula incompleta: esperado um "
                      "número, uma função ou \"(\".",
                      "Erro: Linha 2.01 (código 6), posição 7: Fórmula incompleta: esperado um código de conta na função CONTA.",
                      "Erro: Linha 3.02 (código 10), posição 9: Referência circular entre fórmulas: 10 → 12 → 10.",
                      "Erro: Linha 4.01 (código 12), posição 9: Referência circular entre fórmulas: 12 → 10 → 12.",
                  }));
        EXPECT_EQ(validado(), QStringLiteral("FALSE"));
    }
}

ZORV_ON_EACH_BACKEND(PlanoFormulas);

} // namespace
