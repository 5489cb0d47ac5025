// Block J of the ECD: the statements of each closing period worked by hand
// from a small company's entries, the formula plans' structure as records,
// the ECD order, the equity statement, the attached files and the warnings.

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/legal/BlocoJECD.h"
#include "platform/legal/CampoECD.h"
#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/legal/SaidaRegistrosECD.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace blocoj_teste {

// Records as the sink received them, one text per record: "J100|f1|f2|…".
// An RTF record keeps its bytes apart.
struct SaidaGravada : SaidaRegistrosECD {
    QStringList linhas;
    struct Rtf {
        QString reg;
        QStringList campos;
        QByteArray bytes;
        QString fim;
    };
    std::vector<Rtf> rtfs;

    void registro(const QString &reg, const QStringList &campos) override
    {
        linhas << (QStringList{reg} + campos).join(QLatin1Char('|'));
    }
    void registroRtf(const QString &reg, const QStringList &camposAntes, const QByteArray &rtf,
                     const QString &marcaFim) override
    {
        linhas << (QStringList{reg} + camposAntes).join(QLatin1Char('|')) + QStringLiteral("|<rtf>");
        rtfs.push_back({reg, camposAntes, rtf, marcaFim});
    }
    QStringList de(const QString &reg) const
    {
        QStringList out;
        for (const QString &l : linhas)
            if (l.startsWith(reg + QLatin1Char('|')))
                out << l;
        return out;
    }
};

// Signed value (debit positive) of an amount and its D/C field.
Currency assinado(const QString &valor, const QString &dc)
{
    const Currency v = ecd::ConverterValor(valor);
    return dc == QLatin1String("C") ? -v : v;
}

// Chart 10:
//    1 "1"      ATIVO            synthetic  assets
//   11 "1.1"    Caixa            analytic
//   12 "1.2"    Clientes         analytic
//    2 "2"      PASSIVO          synthetic  liabilities
//   21 "2.1"    Fornecedores     analytic
//    3 "3"      PL               synthetic  equity
//   31 "3.1"    Capital          analytic
//   32 "3.2"    Lucros acumulados analytic
//    4 "4"      RECEITAS         synthetic  revenue
//   41 "4.1"    Vendas           analytic
//    5 "5"      DESPESAS         synthetic  expenses
//   51 "5.1"    Custos           analytic
//   55 "5.2"    Operacionais     synthetic
//   52 "5.2.01" Aluguel          analytic
//   53 "5.2.02" Energia          analytic
//
// Company 1, 2024, one closing on 31/12 (kind 10):
//   15/12/2023 Caixa D / Capital C 1000      10/02 Clientes D / Vendas C 3000
//   05/03 Custos D / Caixa C 1200            20/05 Aluguel D / Fornecedores C 300
//   10/06 Energia D / Caixa C 100            15/08 Caixa D / Clientes C 2000
//   31/12 closing: Vendas D / Lucros C 3000 (history 50); Lucros D / Custos C 1200,
//         Lucros D / Aluguel C 300, Lucros D / Energia C 100 (history 51)
// Result 1400. Company 2: a sale of 100 × q in each quarter q, closed at the
// quarter's end. Company 3: a sale and no closing.
//
// Balance-sheet plan 100 and income-statement plan 200 (the DRE's classes
// start at 3 so that no code of one is a code of the other).
class BlocoJ : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        const struct {
            int codigo;
            const char *cl, *nome;
            int tipo, grupo;
        } contas[] = {
            {1, "1", "ATIVO", 0, 0},       {11, "1.1", "Caixa", 1, 0},        {12, "1.2", "Clientes", 1, 0},
            {2, "2", "PASSIVO", 0, 1},     {21, "2.1", "Fornecedores", 1, 1}, {3, "3", "PL", 0, 2},
            {31, "3.1", "Capital", 1, 2},  {32, "3.2", "Lucros acumulados", 1, 2},
            {4, "4", "RECEITAS", 0, 3},    {41, "4.1", "Vendas", 1, 3},       {5, "5", "DESPESAS", 0, 4},
            {51, "5.1", "Custos", 1, 4},   {55, "5.2", "Operacionais", 0, 4}, {52, "5.2.01", "Aluguel", 1, 4},
            {53, "5.2.02", "Energia", 1, 4},
        };
        for (const auto &a : contas) {
            const QString cl = QString::fromUtf8(a.cl);
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDRELCTA) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.codigo, cl, QString::fromUtf8(a.nome), a.tipo, a.grupo, int(cl.count(QLatin1Char('.'))) + 1,
                       a.grupo >= 3 ? 1 : 0});
        }
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 50, "
                                    "'Transferência das receitas'), (1, 51, 'Transferência das despesas')"));
        for (int e : {1, 2, 3})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST) "
                                     "VALUES (?, ?, 10, 1)"),
                      {e, QStringLiteral("Empresa %1").arg(e)});

        mgr = std::make_unique<TLancamentoMGR>(nullptr);
        mgr->SetConnection(&c);
        lanca(1, QDate(2023, 12, 15), 11, 31, "1000");
        lanca(1, QDate(2024, 2, 10), 12, 41, "3000");
        lanca(1, QDate(2024, 3, 5), 51, 11, "1200");
        lanca(1, QDate(2024, 5, 20), 52, 21, "300");
        lanca(1, QDate(2024, 6, 10), 53, 11, "100");
        lanca(1, QDate(2024, 8, 15), 11, 12, "2000");
        const QDate fim(2024, 12, 31);
        lanca(1, fim, 41, 32, "3000", 10, 50);
        lanca(1, fim, 32, 51, "1200", 10, 51);
        lanca(1, fim, 32, 52, "300", 10, 51);
        lanca(1, fim, 32, 53, "100", 10, 51);
        for (int q = 1; q <= 4; ++q) {
            const QByteArray v = QByteArray::number(100 * q);
            lanca(2, QDate(2024, 3 * q - 1, 10), 12, 41, v.constData());
            lanca(2, QDate(2024, 3 * q, 1).addMonths(1).addDays(-1), 41, 32, v.constData(), 10, 50);
        }
        lanca(3, QDate(2024, 4, 1), 12, 41, "500");

        // Plan 100, balance sheet.
        plano(100, 10, 0);
        linha(100, 1, "1", 0, 0, "ATIVO", "");
        linha(100, 2, "1.01", 1, 0, "Caixa", "CONTA(11)");
        linha(100, 3, "1.02", 1, 0, "Clientes", "CONTA(12)");
        linha(100, 4, "2", 0, 1, "PASSIVO E PATRIMÔNIO LÍQUIDO", "");
        linha(100, 5, "2.01", 0, 1, "Passivo", "");
        linha(100, 6, "2.01.01", 1, 1, "Fornecedores", "CONTA(21)");
        linha(100, 7, "2.02", 0, 1, "Patrimônio líquido", "");
        linha(100, 8, "2.02.01", 1, 1, "Capital", "CONTA(31)");
        linha(100, 9, "2.02.02", 1, 1, "Lucros acumulados", "CONTA(32)");
        // Plan 200, income statement; 3.02 names a synthetic account.
        plano(200, 1, 0);
        linha(200, 10, "3", 0, 1, "RESULTADO DO EXERCÍCIO", "");
        linha(200, 11, "3.01", 0, 1, "Lucro bruto", "");
        linha(200, 12, "3.01.01", 1, 1, "Receita de vendas", "CONTA(41)");
        linha(200, 13, "3.01.02", 1, 0, "Custo das vendas", "CONTA(51)");
        linha(200, 14, "3.02", 1, 0, "Despesas operacionais", "CONTA(55)");

        op.empresa = 1;
        op.dataIni = QDate(2024, 1, 1);
        op.dataFim = QDate(2024, 12, 31);
        op.planoFormulaJ100 = 100;
        op.planoFormulaDRE = 200;
    }
    void TearDown() override
    {
        mgr.reset();
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    void lanca(int empresa, const QDate &data, int debito, int credito, const char *valor, int tipo = 1,
               int historico = 0)
    {
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.valor = Currency::parse(QString::fromLatin1(valor));
        l.tipoLancamento = tipo;
        l.historico = historico;
        l.complemento = QStringLiteral("Teste");
        mgr->Lancar(l);
    }
    void plano(int codigo, int tipo, int totalizador)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, "
                                 "BDTIPFOR, BDTOTALIZADORECD) VALUES (?, 'P', ?, 10, ?, ?)"),
                  {codigo, QStringLiteral("Plano %1").arg(codigo), tipo, totalizador});
    }
    void linha(int plano, int codigo, const char *cl, int tipo, int natureza, const char *nome, const char *formula,
               int dlpa = 0)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                                 "BDDESCFOR, BDGRUPOFOR, BDDLPAECD, BDCODPLAPADRAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 10)"),
                  {plano, codigo, QString::fromLatin1(cl), tipo, QString::fromUtf8(nome),
                   *formula ? QVariant(QString::fromLatin1(formula)) : QVariant(), natureza, dlpa});
    }

    SaidaGravada exporta(QStringList *avisos = nullptr)
    {
        SaidaGravada s;
        QStringList proprios;
        GravaDemonstracoesECD(conn(), op, s, avisos ? avisos : &proprios);
        return s;
    }

    std::unique_ptr<TLancamentoMGR> mgr;
    OpcoesExportacaoECD op;
};

TEST_P(BlocoJ, AnnualStatementsMatchTheHandWorkedBooks)
{
    QStringList avisos;
    const SaidaGravada s = exporta(&avisos);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.de(QStringLiteral("J005")), QStringList{QStringLiteral("J005|01012024|31122024|1|")});
    // The balance sheet after the closing; the opening balances of 2024.
    const QStringList j100 = {
        QStringLiteral("J100|1|T|1||A|ATIVO|1000,00|D|2700,00|D|"),
        QStringLiteral("J100|1.01|D|2|1|A|Caixa|1000,00|D|1700,00|D|"),
        QStringLiteral("J100|1.02|D|2|1|A|Clientes|0,00|D|1000,00|D|"),
        QStringLiteral("J100|2|T|1||P|PASSIVO E PATRIMÔNIO LÍQUIDO|1000,00|C|2700,00|C|"),
        QStringLiteral("J100|2.01|T|2|2|P|Passivo|0,00|C|300,00|C|"),
        QStringLiteral("J100|2.01.01|D|3|2.01|P|Fornecedores|0,00|C|300,00|C|"),
        QStringLiteral("J100|2.02|T|2|2|P|Patrimônio líquido|1000,00|C|2400,00|C|"),
        QStringLiteral("J100|2.02.01|D|3|2.02|P|Capital|1000,00|C|1000,00|C|"),
        QStringLiteral("J100|2.02.02|D|3|2.02|P|Lucros acumulados|0,00|C|1400,00|C|"),
    };
    EXPECT_EQ(s.de(QStringLiteral("J100")), j100);
    // The result before the closing; 2023 had none.
    const QStringList j150 = {
        QStringLiteral("J150|1|3|T|1||RESULTADO DO EXERCÍCIO|0,00|C|1400,00|C|R|"),
        QStringLiteral("J150|2|3.01|T|2|3|Lucro bruto|0,00|C|1800,00|C|R|"),
        QStringLiteral("J150|3|3.01.01|D|3|3.01|Receita de vendas|0,00|C|3000,00|C|R|"),
        QStringLiteral("J150|4|3.01.02|D|3|3.01|Custo das vendas|0,00|D|1200,00|D|D|"),
        QStringLiteral("J150|5|3.02|D|2|3|Despesas operacionais|0,00|D|400,00|D|D|"),
    };
    EXPECT_EQ(s.de(QStringLiteral("J150")), j150);
    // Children follow their J005 in the layout's order.
    EXPECT_EQ(s.linhas.size(), 1 + j100.size() + j150.size());
    EXPECT_TRUE(s.linhas.first().startsWith(QLatin1String("J005|")));
}

TEST_P(BlocoJ, StatementsHoldTheLayoutsArithmetic)
{
    const SaidaGravada s = exporta();
    // J100: level-1 totals equal with opposite sides; D lines of A and P cancel;
    // each T line is the sum of its children, initial and final.
    Currency somaD, totalA, totalP;
    QHash<QString, std::pair<Currency, Currency>> valor, filhos;
    for (const QString &l : s.de(QStringLiteral("J100"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        const Currency ini = assinado(f[7], f[8]), fin = assinado(f[9], f[10]);
        valor[f[1]] = {ini, fin};
        if (!f[4].isEmpty()) {
            filhos[f[4]].first += ini;
            filhos[f[4]].second += fin;
        }
        if (f[2] == QLatin1String("D"))
            somaD += fin;
        if (f[3] == QLatin1String("1"))
            (f[5] == QLatin1String("A") ? totalA : totalP) = fin;
    }
    EXPECT_TRUE(somaD.isZero());
    EXPECT_EQ(totalA, -totalP);
    for (auto it = filhos.cbegin(); it != filhos.cend(); ++it)
        EXPECT_EQ(valor.value(it.key()), it.value()) << it.key().toStdString();

    // J150: the level-1 result is the signed sum of the D lines.
    Currency resultado, somaDre;
    for (const QString &l : s.de(QStringLiteral("J150"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        const Currency fin = assinado(f[9], f[10]);
        if (f[3] == QLatin1String("D"))
            somaDre += fin;
        if (f[4] == QLatin1String("1"))
            resultado = fin;
    }
    EXPECT_EQ(resultado, somaDre);
    EXPECT_EQ(resultado, -Currency::parse(QStringLiteral("1400")));

    // The D lines agree with the accounts through their aggregation codes:
    // the codes the writer's I052 takes, synthetic accounts expanded.
    const QHash<int, QString> agl = CodigosAglutinacaoECD(conn(), op);
    const QHash<int, QString> esperado = {{11, "1.01"},    {12, "1.02"},    {21, "2.01.01"}, {31, "2.02.01"},
                                          {32, "2.02.02"}, {41, "3.01.01"}, {51, "3.01.02"}, {52, "3.02"},
                                          {53, "3.02"}};
    EXPECT_EQ(agl, esperado);
}

TEST_P(BlocoJ, IncomeStatementFollowsThePlansEcdOrder)
{
    // Totalizers down to level 2 follow their lines.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDTOTALIZADORECD = 2 WHERE BDCODPFOR = 200"));
    QStringList ordem;
    for (const QString &l : exporta().de(QStringLiteral("J150"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        ordem << f[1] + QLatin1Char(':') + f[2];
    }
    EXPECT_EQ(ordem, (QStringList{"1:3.01.01", "2:3.01.02", "3:3.01", "4:3.02", "5:3"}));
}

TEST_P(BlocoJ, QuarterlyBookHasOneJ005PerClosedQuarter)
{
    op.empresa = 2;
    op.apuracao = 1;
    const SaidaGravada s = exporta();
    EXPECT_EQ(s.de(QStringLiteral("J005")),
              (QStringList{"J005|01012024|31032024|1|", "J005|01042024|30062024|1|", "J005|01072024|30092024|1|",
                           "J005|01102024|31122024|1|"}));
    // Each quarter's result alone: the earlier quarters were closed; the
    // previous quarter's result is the comparative.
    QStringList receitas, lucros;
    for (const QString &l : s.de(QStringLiteral("J150")))
        if (l.contains(QLatin1String("|3.01.01|")))
            receitas << l.section(QLatin1Char('|'), 7, 10);
    for (const QString &l : s.de(QStringLiteral("J100")))
        if (l.startsWith(QLatin1String("J100|2.02.02|")))
            lucros << l.section(QLatin1Char('|'), 7, 10);
    EXPECT_EQ(receitas, (QStringList{"0,00|C|100,00|C", "100,00|C|200,00|C", "200,00|C|300,00|C", "300,00|C|400,00|C"}));
    EXPECT_EQ(lucros, (QStringList{"0,00|C|100,00|C", "100,00|C|300,00|C", "300,00|C|600,00|C", "600,00|C|1000,00|C"}));
    // Records of a quarter follow its J005.
    EXPECT_TRUE(s.linhas.indexOf(QStringLiteral("J005|01042024|30062024|1|")) <
                s.linhas.indexOf(QStringLiteral("J150|3|3.01.01|D|3|3.01|Receita de vendas|100,00|C|200,00|C|R|")));
}

TEST_P(BlocoJ, WithoutClosingThereIsNoStatement)
{
    op.empresa = 3;
    QStringList avisos;
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("nota.rtf"));
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 nota}");
    f.close();
    op.anexosJ800 = {{QStringLiteral("010"), arq, QString()}};
    EXPECT_TRUE(exporta(&avisos).linhas.isEmpty());
    EXPECT_EQ(avisos.size(), 1);
    // A quarterly book leaves out the quarters without a closing.
    op.empresa = 1;
    op.apuracao = 1;
    EXPECT_EQ(exporta().de(QStringLiteral("J005")), QStringList{QStringLiteral("J005|01102024|31122024|1|")});
}

TEST_P(BlocoJ, RetainedEarningsFromTheEquityAccount)
{
    op.tipoDemonstracaoJ210 = 1;
    op.contaDLPA = 32;
    const SaidaGravada s = exporta();
    EXPECT_EQ(s.de(QStringLiteral("J210")),
              QStringList{QStringLiteral("J210|0|2.02.02|Lucros acumulados|0,00|D|1400,00|C|")});
    EXPECT_EQ(s.de(QStringLiteral("J215")),
              (QStringList{"J215|50|Transferência das receitas|3000,00|C", "J215|51|Transferência das despesas|1600,00|D"}));
    // Final = initial + facts.
    Currency fatos;
    for (const QString &l : s.de(QStringLiteral("J215")))
        fatos += assinado(l.section(QLatin1Char('|'), 3, 3), l.section(QLatin1Char('|'), 4, 4));
    EXPECT_EQ(fatos, -Currency::parse(QStringLiteral("1400")));
    // J210 and J215 come after J150, J215 under its J210.
    EXPECT_EQ(s.linhas.indexOf(s.de(QStringLiteral("J210")).first()) + 1,
              s.linhas.indexOf(s.de(QStringLiteral("J215")).first()));
}

TEST_P(BlocoJ, RetainedEarningsFromAFormulaPlan)
{
    plano(300, 2, 0);
    linha(300, 1, "1", 1, 1, "Saldo inicial", "CONTA(32,'01/01/2023','31/12/2023')", 1);
    linha(300, 2, "2", 1, 1, "Lucro do exercício", "FORMULA(3)-FORMULA(1)");
    linha(300, 3, "3", 1, 1, "Saldo final", "CONTA(32)", 2);
    op.tipoDemonstracaoJ210 = 1;
    op.planoFormulaJ210 = 300;
    const SaidaGravada s = exporta();
    EXPECT_EQ(s.de(QStringLiteral("J210")),
              QStringList{QStringLiteral("J210|0|2.02.02|Saldo final|0,00|C|1400,00|C|")});
    EXPECT_EQ(s.de(QStringLiteral("J215")), QStringList{QStringLiteral("J215|2|Lucro do exercício|1400,00|C")});
}

TEST_P(BlocoJ, AttachedFilesGoThroughUnchanged)
{
    QTemporaryDir dir;
    const auto grava = [&](const QString &nome, const QByteArray &conteudo) {
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    const QByteArray rtf = "{\\rtf1\\ansi Receita | Despesa\r\n\\par linha 2}\r\n";
    const QString dfc = grava(QStringLiteral("Fluxo de caixa de 01_04_2024 a 30_06_2024.rtf"), rtf);
    const QString nota = grava(QStringLiteral("nota.rtf"), "{\\rtf1 nota}");
    const QString ruim = grava(QStringLiteral("ruim.rtf"), "texto simples");
    const QString termo = grava(QStringLiteral("termo.rtf"), "{\\rtf1 termo}");
    op.empresa = 2;
    op.apuracao = 1;
    op.anexosJ800 = {{QStringLiteral("002"), dfc, QString()},
                     {QStringLiteral("010"), nota, QStringLiteral("Notas explicativas")},
                     {QStringLiteral("099"), ruim, QString()}};
    op.finalidade = 1;
    op.arquivoJ801 = termo;
    op.motivoSubstituicao = 2;
    QStringList avisos;
    const SaidaGravada s = exporta(&avisos);

    ASSERT_EQ(s.rtfs.size(), 3u);
    // The statement of a quarter goes under that quarter, the bytes as they are.
    EXPECT_EQ(s.rtfs[0].reg, QStringLiteral("J800"));
    EXPECT_EQ(s.rtfs[0].campos, (QStringList{"002", "Fluxo de caixa de 01_04_2024 a 30_06_2024.rtf", ""}));
    EXPECT_EQ(s.rtfs[0].bytes, rtf.trimmed());
    EXPECT_EQ(s.rtfs[0].fim, QStringLiteral("J800FIM"));
    const qsizetype segundo = s.linhas.indexOf(QStringLiteral("J005|01042024|30062024|1|"));
    const qsizetype terceiro = s.linhas.indexOf(QStringLiteral("J005|01072024|30092024|1|"));
    const qsizetype j800 = s.linhas.indexOf(QStringLiteral("J800|002|Fluxo de caixa de 01_04_2024 a 30_06_2024.rtf||<rtf>"));
    EXPECT_TRUE(segundo < j800 && j800 < terceiro);
    // Other files go under the last J005; the substitution term closes the block.
    EXPECT_EQ(s.rtfs[1].campos, (QStringList{"010", "Notas explicativas", ""}));
    EXPECT_GT(s.linhas.indexOf(QStringLiteral("J800|010|Notas explicativas||<rtf>")),
              s.linhas.indexOf(QStringLiteral("J005|01102024|31122024|1|")));
    EXPECT_EQ(s.rtfs[2].reg, QStringLiteral("J801"));
    EXPECT_EQ(s.rtfs[2].campos, (QStringList{"001", "termo.rtf", "003", ""}));
    EXPECT_EQ(s.rtfs[2].fim, QStringLiteral("J801FIM"));
    EXPECT_EQ(s.linhas.last(), QStringLiteral("J801|001|termo.rtf|003||<rtf>"));
    // The file that is not RTF is named in a warning.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QLatin1String("ruim.rtf")));
}

TEST_P(BlocoJ, IncomeStatementFromTheReferentialPreparation)
{
    // Referential plan 1 for 2024; result accounts mapped in group 04 (two
    // of them to one referential account), a balance account in group 01.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF) "
                                     "VALUES (1, 202401, 10, 1)"));
    for (const auto &[conta, ref, grupo] : {std::tuple{41, 124, 4}, std::tuple{51, 138, 4}, std::tuple{52, 147, 4},
                                            std::tuple{53, 147, 4}, std::tuple{11, 0, 1}})
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, "
                                 "BDCODTPLAREF, BDCODGRUPOCTA) VALUES (2024, 10, ?, 1, ?, ?)"),
                  {conta, ref > 0 ? QVariant(ref) : QVariant(), grupo});
    op.planoFormulaDRE = 0;
    op.estruturaJ150Referencial = true;
    QStringList avisos;
    const SaidaGravada s = exporta(&avisos);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    // One D line per referential account, before the closing, no totals.
    EXPECT_EQ(s.de(QStringLiteral("J150")),
              (QStringList{"J150|1|3.01.01.01.01|D|1||Venda de mercadorias|0,00|D|3000,00|C|R|",
                           "J150|2|3.01.02.01.01|D|1||Custo das mercadorias vendidas|0,00|D|1200,00|D|D|",
                           QStringLiteral("J150|3|3.01.03.02.01|D|1||Aluguéis e ocupação|0,00|D|400,00|D|D|")}));
    const QHash<int, QString> agl = CodigosAglutinacaoECD(conn(), op);
    EXPECT_EQ(agl.value(41), QStringLiteral("3.01.01.01.01"));
    EXPECT_EQ(agl.value(52), QStringLiteral("3.01.03.02.01"));
    EXPECT_EQ(agl.value(53), QStringLiteral("3.01.03.02.01"));
    EXPECT_EQ(agl.value(11), QStringLiteral("1.01"));
}

TEST_P(BlocoJ, PlanFaultsAreWarnedNotWritten)
{
    // No plan: no statement from plans, and the warnings say so.
    {
        op.planoFormulaJ100 = 0;
        op.planoFormulaDRE = 0;
        QStringList avisos;
        const SaidaGravada s = exporta(&avisos);
        EXPECT_EQ(s.linhas, QStringList{QStringLiteral("J005|01012024|31122024|1|")});
        ASSERT_EQ(avisos.size(), 2);
        EXPECT_TRUE(avisos[0].contains(QLatin1String("J100")));
        EXPECT_TRUE(avisos[1].contains(QLatin1String("J150")));
    }
    // An analytic line without accounts is left out with its plan and line named.
    op.planoFormulaJ100 = 100;
    op.planoFormulaDRE = 200;
    linha(200, 15, "3.03", 1, 0, "Sem contas", "10");
    QStringList avisos;
    const SaidaGravada s = exporta(&avisos);
    for (const QString &l : s.de(QStringLiteral("J150")))
        EXPECT_FALSE(l.contains(QLatin1String("|3.03|"))) << l.toStdString();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("Plano de fórmulas 200 - Plano 200, linha 3.03 (Sem contas)")))
        << avisos.first().toStdString();
    EXPECT_FALSE(CodigosAglutinacaoECD(conn(), op).values().contains(QStringLiteral("3.03")));

    // A formula the evaluator refuses leaves that statement out of the
    // period, said with the plan and the line; the others are written.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDDESCFOR = 'CONTA(11' WHERE BDCODPFOR = 100 "
                                     "AND BDCODFOR = 2"));
    avisos.clear();
    const SaidaGravada quebrado = exporta(&avisos);
    EXPECT_TRUE(quebrado.de(QStringLiteral("J100")).isEmpty());
    EXPECT_EQ(quebrado.de(QStringLiteral("J150")).size(), 5);
    EXPECT_TRUE(avisos.filter(QStringLiteral("O registro J100 do período de 01/01/2024 a 31/12/2024 não foi exportado"))
                    .size() == 1)
        << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("linha 1.01")).size(), 2) << avisos.join(QLatin1Char('\n')).toStdString();
}

ZORV_ON_EACH_BACKEND(BlocoJ);

} // namespace blocoj_teste
} // namespace zorv
