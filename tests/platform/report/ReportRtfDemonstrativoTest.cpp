// Formula statements: the figures the evaluator gives a plan for the period
// and the previous one (hand-worked from the formula fixture's balances),
// the lines left out, a division by zero reported; and the RTF output of the
// engine read back: a well-formed document holding the statement's lines
// and amounts, escaped text, and a clear error on a failing device.

#include "tests/platform/accounting_formulas/FormulasFixture.h"
#include "tests/support/FailingDevice.h"

#include "platform/db/ClientDataSet.h"
#include "platform/report/DemonstrativoFormulas.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExports.h"
#include "platform/report/ReportModel.h"
#include "platform/report/ReportRtf.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorv {
namespace {

// Plan 20, an income statement (kind 1) of company 1:
//   1    title  C   (1.01 - 1.02)
//   1.01        C   CONTA(7)            Vendas
//   1.02        D   CONTA(10)           Custos
//   2           D   CONTA(11)           Aluguel (nothing before March)
//   3           D   CONTA(7)/CONTA(11)  a quotient by zero until March
// Plan 21, a balance sheet (kind 10): 1 CONTA(2) Caixa.
void gravaPlanosRtf(Connection &c)
{
    const QString plano = QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, "
                                         "BDTIPFOR, BDDESCONSNATTITULO) VALUES (?, ?, ?, 1, ?, 'FALSE')");
    Sql::exec(c, plano, {20, QStringLiteral("DRE"), QStringLiteral("Resultado"), 1});
    Sql::exec(c, plano, {21, QStringLiteral("BP"), QStringLiteral("Balanço"), 10});
    const QString linha = QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, "
                                         "BDNOMFOR, BDDESCFOR, BDGRUPOFOR, BDCTALUCROPREJ, BDTERCEIRO, BDCODPLAPADRAO, "
                                         "BDNIVELFOR) VALUES (?, ?, ?, ?, ?, ?, ?, 'FALSE', 'FALSE', 1, ?)");
    struct L {
        int plano, codigo;
        const char *cl;
        int tipo;
        const char *nome, *formula;
        int natureza;
    };
    const L linhas[] = {
        {20, 1, "1", 0, "Resultado bruto", nullptr, 1},
        {20, 2, "1.01", 1, "Vendas", "CONTA(7)", 1},
        {20, 3, "1.02", 1, "Custos", "CONTA(10)", 0},
        {20, 4, "2", 1, "Aluguel", "CONTA(11)", 0},
        {20, 5, "3", 1, "Índice de aluguel", "CONTA(7)/CONTA(11)", 0},
        {21, 1, "1", 1, "Caixa", "CONTA(2)", 0},
    };
    for (const L &l : linhas) {
        const QString cl = QString::fromLatin1(l.cl);
        Sql::exec(c, linha,
                  {l.plano, l.codigo, cl, l.tipo, QString::fromUtf8(l.nome),
                   l.formula ? QVariant(QString::fromLatin1(l.formula)) : QVariant(), l.natureza,
                   int(cl.count(QLatin1Char('.'))) + 1});
    }
}

class DemonstrativoFormulasCalculo : public FormulasFixture {
protected:
    void SetUp() override
    {
        FormulasFixture::SetUp();
        gravaPlanosRtf(conn());
    }

    // "classification name: current | previous" of every row.
    static QStringList linhas(ClientDataSet &ds)
    {
        QStringList out;
        for (ds.First(); !ds.EOF(); ds.Next()) {
            const auto texto = [&](const char *campo) {
                const Field &f = ds.FN(QString::fromLatin1(campo));
                return f.IsNull() ? QStringLiteral("-") : f.AsCurrency().toDbString(2);
            };
            out << QStringLiteral("%1 %2: %3 | %4")
                       .arg(ds.FN("BDCLAFOR").AsString(), ds.FN("BDNOMFOR").AsString().trimmed(), texto("BDVALATU"),
                            texto("BDVALANT"));
        }
        return out;
    }

    TOpcoesDemonstrativoFormulas fevereiro(int plano)
    {
        TOpcoesDemonstrativoFormulas o;
        o.empresas = QStringLiteral("1");
        o.plano = plano;
        o.inicio = QDate(2024, 2, 1);
        o.fim = QDate(2024, 2, 29);
        o.colunaAnterior = true;
        o.anteriorInicio = QDate(2024, 1, 1);
        o.anteriorFim = QDate(2024, 1, 31);
        return o;
    }
};

TEST_P(DemonstrativoFormulasCalculo, MovementOfThePeriodAndOfThePreviousOne)
{
    TInconsistencias_QZM inc;
    TParserZorvanta p(nullptr, &inc, &conn());
    ClientDataSet ds;
    // February: sales 2,000.00 (the 5,000.00 of the corporate book stays
    // out), costs 700.00; January: 1,000.00 and 600.00. Rent has no
    // movement in either, so its line and the quotient by it are left out.
    ASSERT_TRUE(CalculaDemonstrativoFormulas(p, fevereiro(20), ds));
    EXPECT_EQ(linhas(ds), QStringList({"1 Resultado bruto: 1300.00 | 400.00", "1.01 Vendas: 2000.00 | 1000.00",
                                       "1.02 Custos: 700.00 | 600.00"}));
    // Lines below the first level are indented; titles are bold.
    ds.First();
    EXPECT_TRUE(ds.FN("BDNEGFOR").AsBoolean());
    ds.Next();
    EXPECT_EQ(ds.FN("BDNOMFOR").AsString(), QStringLiteral("  Vendas"));

    // The quotient by a zero rent is 0 and reported, naming its line.
    ASSERT_GE(inc.CountAtencao(), 1);
    EXPECT_TRUE(inc.Texto().contains(QStringLiteral("Divisão por zero"))) << inc.Texto().toStdString();
    EXPECT_TRUE(inc.Texto().contains(QStringLiteral("linha 3 (código 5)"))) << inc.Texto().toStdString();

    // Zeroed lines kept on request; without the previous column it stays null.
    TOpcoesDemonstrativoFormulas o = fevereiro(20);
    o.contasZeradas = true;
    o.colunaAnterior = false;
    ASSERT_TRUE(CalculaDemonstrativoFormulas(p, o, ds));
    EXPECT_EQ(linhas(ds), QStringList({"1 Resultado bruto: 1300.00 | -", "1.01 Vendas: 2000.00 | -",
                                       "1.02 Custos: 700.00 | -", "2 Aluguel: 0.00 | -",
                                       "3 Índice de aluguel: 0.00 | -"}));
}

TEST_P(DemonstrativoFormulasCalculo, BalanceSheetReadsTheBalanceAtThePeriodsEnd)
{
    TParserZorvanta p(nullptr, nullptr, &conn());
    ClientDataSet ds;
    // Caixa of company 1 at 29/02/2024: 1,000.00 + 150.00 + 179.50; at
    // 31/01/2024: 1,150.00.
    ASSERT_TRUE(CalculaDemonstrativoFormulas(p, fevereiro(21), ds));
    EXPECT_EQ(linhas(ds), QStringList({"1 Caixa: 1329.50 | 1150.00"}));
    EXPECT_EQ(TipoPlanoFormulas(p, 21), 10);
    EXPECT_EQ(TipoPlanoFormulas(p, 99), -1);
    // No plan, nothing to print.
    EXPECT_FALSE(CalculaDemonstrativoFormulas(p, fevereiro(0), ds));
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.IsEmpty());
}

TEST_P(DemonstrativoFormulasCalculo, AWrongFormulaThrows)
{
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDDESCFOR = 'CONTA(7' "
                                     "WHERE BDCODPFOR = 20 AND BDCODFOR = 2"));
    TParserZorvanta p(nullptr, nullptr, &conn());
    ClientDataSet ds;
    EXPECT_THROW(CalculaDemonstrativoFormulas(p, fevereiro(20), ds), EFormula);
}

ZORV_ON_EACH_BACKEND(DemonstrativoFormulasCalculo);

TEST(DemonstrativoFormulas, PreviousPeriodAndFileNames)
{
    struct Caso {
        QDate inicio, fim;
        bool anual;
        QDate antIni, antFim;
    };
    const Caso casos[] = {
        {{2024, 4, 1}, {2024, 6, 30}, false, {2023, 4, 1}, {2023, 6, 30}},
        {{2024, 1, 1}, {2024, 2, 29}, false, {2023, 1, 1}, {2023, 2, 28}},
        {{2025, 1, 1}, {2025, 2, 28}, false, {2024, 1, 1}, {2024, 2, 29}},
        {{2024, 4, 1}, {2024, 6, 30}, true, {2023, 1, 1}, {2023, 12, 31}},
    };
    for (const Caso &c : casos) {
        QDate i, f;
        PeriodoAnteriorDemonstrativo(c.inicio, c.fim, c.anual, i, f);
        EXPECT_EQ(i, c.antIni) << c.inicio.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(f, c.antFim) << c.fim.toString(Qt::ISODate).toStdString();
    }

    const std::pair<const char *, const char *> nomes[] = {
        {"Plano de fórmulas: 12 - Demonstração dos fluxos de caixa EMPRESA 0015 de 01/01/2023 a 31/12/2023",
         "Plano de fórmulas 12 - Demonstração dos fluxos de caixa EMPRESA 0015 de 01-01-2023 a 31-12-2023"},
        {"a\\b*c?d\"e<f>g|h\ti", "a-b_c_d_e_f_g_h_i"},
        {"  título.. ", "título"},
    };
    for (const auto &[entrada, esperado] : nomes)
        EXPECT_EQ(NomeArquivoValido(QString::fromUtf8(entrada)), QString::fromUtf8(esperado));
}

// --- RTF ---------------------------------------------------------------------------

// Braces balance (escaped ones aside) and the group opened first closes last.
bool rtfBemFormado(const QByteArray &rtf)
{
    int nivel = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char ch = rtf[i];
        if (ch == '\\') {
            ++i;
            continue;
        }
        if (ch == '{')
            ++nivel;
        else if (ch == '}' && --nivel == 0 && rtf.indexOf('{', i) >= 0)
            return false;
        if (nivel < 0)
            return false;
    }
    return nivel == 0;
}

void preencheDemonstrativo(ClientDataSet &ds)
{
    ds.AddFieldDef(QStringLiteral("BDNOMFOR"), FieldType::String, 300);
    ds.AddFieldDef(QStringLiteral("BDNEGFOR"), FieldType::Boolean);
    ds.AddFieldDef(QStringLiteral("BDVALATU"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("BDVALANT"), FieldType::Currency);
    ds.CreateDataSet();
    const auto v = [](const char *t) { return QVariant::fromValue(Currency::parseDb(QString::fromLatin1(t))); };
    ds.AppendRecord({QStringLiteral("Receita líquida {bruta}"), true, v("1234.56"), v("-10")});
    ds.AppendRecord({QStringLiteral("  Custo – serviços \\ 5€"), false, v("0"), QVariant()});
}

TEST(ReportRtf, TheStatementAsAWellFormedDocument)
{
    ClientDataSet ds;
    preencheDemonstrativo(ds);
    ReportEngine e(MontaLayoutDemonstrativo(tpfDFC, true));
    e.definition().title = QStringLiteral("Demonstração dos fluxos de caixa de 01/01/2023 a 31/12/2023");
    e.setDataSet(&ds);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ExportaRTF(e, buffer);
    const QByteArray rtf = buffer.data();

    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtfBemFormado(rtf)) << rtf.toStdString();
    // Title, column titles, lines and amounts; Latin letters as \'xx, the
    // rest as \uN?, RTF's own characters escaped.
    EXPECT_TRUE(rtf.contains("Demonstra\\'e7\\'e3o dos fluxos de caixa de 01/01/2023 a 31/12/2023"));
    EXPECT_TRUE(rtf.contains("{\\b Descri\\'e7\\'e3o}"));
    EXPECT_TRUE(rtf.contains("{\\b Saldo Anterior}"));
    EXPECT_TRUE(rtf.contains("Receita l\\'edquida \\{bruta\\}"));
    EXPECT_TRUE(rtf.contains("Custo \\u8211? servi\\'e7os \\\\ 5\\u8364?"));
    EXPECT_TRUE(rtf.contains("\\qr{1.234,56}\\cell")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\qr{-10,00}\\cell"));
    EXPECT_TRUE(rtf.contains("\\qr{0,00}\\cell"));
    // Two data rows and the header row.
    EXPECT_EQ(rtf.count("\\row"), 3);
}

TEST(ReportRtf, AFailingDeviceOrFolderGivesAClearError)
{
    ClientDataSet ds;
    preencheDemonstrativo(ds);
    ReportEngine e(MontaLayoutDemonstrativo(tpfDRE, false));
    e.setDataSet(&ds);
    for (const qint64 limite : {qint64(0), qint64(100), qint64(600)}) {
        test::FailingDevice falha(limite);
        try {
            ExportaRTF(e, falha);
            ADD_FAILURE() << "no error after " << limite << " bytes";
        } catch (const EReport &erro) {
            EXPECT_FALSE(erro.message().isEmpty());
        }
    }
    // A file that cannot be created leaves nothing behind.
    QTemporaryDir dir;
    QFile bloqueio(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString arquivo = dir.filePath(QStringLiteral("ocupado/demonstrativo.rtf"));
    EXPECT_THROW(ExportaRTF(e, arquivo), EReport);
    EXPECT_FALSE(QFile::exists(arquivo));
    // A good one is there whole.
    const QString bom = dir.filePath(QStringLiteral("Temp/demonstrativo.rtf"));
    ExportaRTF(e, bom);
    QFile lido(bom);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtfBemFormado(lido.readAll()));
}

} // namespace
} // namespace zorv
