// The J800 statements of the ECD export: for each ticked formula plan and
// each period one RTF file in the host's "Temp" folder, appended ticked to
// the attachment list with the prefix of the plan's kind; quarters titled
// with their own dates; a period without figures and a plan with a wrong
// formula add nothing; the evaluator's findings reach the export's list.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "sped_ecd/uExportacaoEcdSpedDemonstrativo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

namespace zorv::test {
namespace {

// What the export screen hands over.
struct ExportacaoJ800Falsa {
    // Declared first because the members below take it as parent while they are initialised in
    // declaration order. It owns them all, so destroying it frees the widgets.
    std::unique_ptr<QWidget> tela = std::make_unique<QWidget>();
    TEdit_Date_Padrao_QZM *edDataIni = new TEdit_Date_Padrao_QZM(tdData, tela.get());
    TEdit_Date_Padrao_QZM *edDataFim = new TEdit_Date_Padrao_QZM(tdData, tela.get());
    QListWidget *clbPlanoFormula = new QListWidget(tela.get());
    QListWidget *clbListaArquivos = new QListWidget(tela.get());
    QCheckBox *ckSaldoAnteriorAnualDFC = new QCheckBox(tela.get());
    TInconsistencias_QZM *inInconsistencias_QZM = new TInconsistencias_QZM(tela.get());

    ExportacaoJ800Falsa()
    {
        tela->setObjectName(QStringLiteral("frExportacaoSpedZorv"));
        // A full calendar year, so an annual run has one period and a quarterly run has four.
        edDataIni->SetData(QDate(2023, 1, 1));
        edDataFim->SetData(QDate(2023, 12, 31));
        // The user's own attachment stays first.
        auto *proprio = new QListWidgetItem(QStringLiteral("010 - /notas/nota.rtf"), clbListaArquivos);
        proprio->setCheckState(Qt::Checked);
    }
    // kind -1: the item carries no kind (read from the plan).
    void plano(const QString &texto, bool marcado, int tipo = -1)
    {
        auto *item = new QListWidgetItem(texto, clbPlanoFormula);
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
        // A negative kind stores nothing on the item, which forces the export to find the kind by
        // itself.
        if (tipo >= 0)
            TTipoFormula::Grava(item, tipo);
    }
    void exporta(int tipoPeriodo, bool zeradas)
    {
        // Constructing the object is the whole run: no other method is called before it is
        // deleted. Results are read afterwards from the lists passed in, which outlive it. The
        // company is fixed at 1.
        auto *j800 = new TfrExportacaoEcdSpedDemonstrativo(tela.get(), 1, tipoPeriodo, edDataIni, edDataFim, zeradas,
                                                           clbPlanoFormula, clbListaArquivos, 0, inInconsistencias_QZM,
                                                           ckSaldoAnteriorAnualDFC);
        delete j800;
    }
    QStringList anexos() const
    {
        QStringList out;
        // Keeps the order of the list, since the tests check the position of each attachment as
        // well as its text.
        for (int i = 0; i < clbListaArquivos->count(); ++i)
            out << clbListaArquivos->item(i)->text();
        return out;
    }
};

class ExportacaoEcdSpedDemonstrativoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        // Holds the framework's data modules for the length of one test. TearDown drops them
        // before the base fixture is taken down.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        m_pastaAnterior = hostGlobals().applicationFolder;
        // The export writes below the application folder, so pointing it at a temporary directory
        // keeps the generated files apart from the real one. The old value is put back in
        // TearDown.
        hostGlobals().applicationFolder = m_pasta.path();

        // 2023: company 1 sells 1,000.00 in February and 250.00 in May;
        // its branch 4 30.00 in August. Nothing in the last quarter.
        lanca(1, QDate(2023, 2, 10), kCaixa, kVendas, "1000,00");
        lanca(1, QDate(2023, 5, 10), kCaixa, kVendas, "250,00");
        lanca(4, QDate(2023, 8, 10), kCaixa, kVendas, "30,00");

        // The arguments are plan code, kind and lines. Codes 5, 6 and 8 equal their kinds, but
        // plan 9 is of kind 1, so a file from it would carry the prefix "001 - ".
        plano(5, 5, {{1, "1", "Caixa gerado", "CONTA(11)"}});
        plano(6, 6, {{1, "1", "Receitas", "CONTA(41)"}});
        // The second line divides by account 52, which receives no entry above, so evaluating it
        // divides by zero while the first line still has a figure.
        plano(8, 8, {{1, "1", "Caixa", "CONTA(11)"}, {2, "2", "Caixa por salários", "CONTA(11)/CONTA(52)"}});
        // The parenthesis is left open on purpose, to make a formula that cannot be evaluated.
        plano(9, 1, {{1, "1", "Errada", "CONTA(11"}});
    }
    void TearDown() override
    {
        hostGlobals().applicationFolder = m_pastaAnterior;
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    struct Linha {
        int codigo;
        const char *cl, *nome, *formula;
    };
    // Inserts the plan's header row and then one row per line, tied together by the plan code.
    // Names go through UTF-8 because they may have accents; the class and the formula are plain
    // ASCII.
    void plano(int codigo, int tipo, std::initializer_list<Linha> linhas)
    {
        Connection &c = conn();
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                                 "BDDESCONSNATTITULO) VALUES (?, 'P', 'Plano', 10, ?, 'FALSE')"),
                  {codigo, tipo});
        for (const Linha &l : linhas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                                     "BDDESCFOR, BDGRUPOFOR, BDCTALUCROPREJ, BDTERCEIRO, BDCODPLAPADRAO, BDNIVELFOR) "
                                     "VALUES (?, ?, ?, 1, ?, ?, 0, 'FALSE', 'FALSE', 10, 1)"),
                      {codigo, l.codigo, QString::fromLatin1(l.cl), QString::fromUtf8(l.nome),
                       QString::fromLatin1(l.formula)});
    }
    // Gives the full path as the export writes it into the attachment text, so it can be compared
    // directly.
    QString temp(const QString &nome) const { return QDir(m_pasta.path()).filePath(QStringLiteral("Temp/") + nome); }
    static QByteArray conteudo(const QString &arquivo)
    {
        QFile f(arquivo);
        // A file that cannot be opened gives empty bytes, so a missing statement fails the content
        // checks that follow.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Removed with its contents when the fixture object is destroyed, after TearDown has run. Each
    // test therefore starts with an empty folder.
    QTemporaryDir m_pasta;

private:
    std::unique_ptr<QObject> m_modulos;
    QString m_pastaAnterior;
};

TEST_P(ExportacaoEcdSpedDemonstrativoTest, AnnualStatementsGetTheirKindsPrefixes)
{
    ExportacaoJ800Falsa e;
    e.plano(QStringLiteral("5 - Fluxo de caixa"), true, 5);
    e.plano(QStringLiteral("6 - Valor adicionado"), true);   // kind read from the plan
    // Unticked, and no such plan is inserted in SetUp: it must leave no trace among the
    // attachments.
    e.plano(QStringLiteral("7 - Não marcado"), false, 1);
    e.plano(QStringLiteral("8 - Resultado abrangente"), true, 8);
    e.exporta(0, false);

    // The dates in the file name use hyphens, as a slash would split the path, while the title
    // inside the file keeps the slashes. The company number is padded to four digits.
    const QString dfc = temp(QStringLiteral("Plano de fórmulas 5 - Demonstração dos fluxos de caixa EMPRESA 0001 de "
                                            "01-01-2023 a 31-12-2023.rtf"));
    const QString dva = temp(QStringLiteral("Plano de fórmulas 6 - Demonstração do valor adicionado EMPRESA 0001 de "
                                            "01-01-2023 a 31-12-2023.rtf"));
    const QString dra = temp(QStringLiteral("Plano de fórmulas 8 - Demonstração de resultado abrangente EMPRESA 0001 de "
                                            "01-01-2023 a 31-12-2023.rtf"));
    // The attachments follow the order of the ticked plans, after the one that was already there.
    // Plan 6 gets "003 - " although its item carried no kind.
    EXPECT_EQ(e.anexos(), QStringList({QStringLiteral("010 - /notas/nota.rtf"), QStringLiteral("002 - ") + dfc,
                                       QStringLiteral("003 - ") + dva, QStringLiteral("099 - ") + dra}));
    // Starts at 1 to skip the user's own attachment and look only at what the run added.
    for (int i = 1; i < e.clbListaArquivos->count(); ++i)
        EXPECT_EQ(e.clbListaArquivos->item(i)->checkState(), Qt::Checked);

    // The statement of the head office and its branch, titled with the period,
    // beside the previous year's (empty) column.
    const QByteArray rtf = conteudo(dfc);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1")) << dfc.toStdString();
    // RTF writes accented letters as hexadecimal escapes: \'e7 is ç and \'e3 is ã.
    EXPECT_TRUE(rtf.contains("Demonstra\\'e7\\'e3o dos fluxos de caixa de 01/01/2023 a 31/12/2023"));
    EXPECT_TRUE(rtf.contains("Caixa gerado"));
    // 1.000,00 in February, 250,00 in May and the branch's 30,00 in August make 1.280,00, so the
    // figure also proves that company 4 is included.
    EXPECT_TRUE(rtf.contains("\\qr{1.280,00}\\cell")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\b Saldo Anterior}"));
    EXPECT_TRUE(conteudo(dva).contains("Receitas"));

    // The division by zero of plan 8 is in the export's list.
    EXPECT_EQ(e.inInconsistencias_QZM->CountErros(), 0);
    EXPECT_TRUE(e.inInconsistencias_QZM->Texto().contains(QStringLiteral("Divisão por zero")))
        << e.inInconsistencias_QZM->Texto().toStdString();
}

TEST_P(ExportacaoEcdSpedDemonstrativoTest, QuartersEachGetAFileTitledWithTheirDates)
{
    ExportacaoJ800Falsa e;
    e.plano(QStringLiteral("5 - Fluxo de caixa"), true, 5);
    // Period type 1 means quarters. Zeroed lines are allowed here, so the last quarter gets a file
    // although nothing was posted in it.
    e.exporta(1, true);
    const QStringList trimestres = {QStringLiteral("01-01-2023 a 31-03-2023"), QStringLiteral("01-04-2023 a 30-06-2023"),
                                    QStringLiteral("01-07-2023 a 30-09-2023"), QStringLiteral("01-10-2023 a 31-12-2023")};
    QStringList esperado{QStringLiteral("010 - /notas/nota.rtf")};
    for (const QString &t : trimestres)
        esperado << QStringLiteral("002 - ") +
                        temp(QStringLiteral("Plano de fórmulas 5 - Demonstração dos fluxos de caixa EMPRESA 0001 de ") + t +
                             QStringLiteral(".rtf"));
    // Stops the test on a mismatch, because the checks below open the files named in the expected
    // list.
    ASSERT_EQ(e.anexos(), esperado);
    // Dropping the first six characters, "002 - ", leaves the path. Index 0 is the user's
    // attachment, so index 2 is the second quarter.
    EXPECT_TRUE(conteudo(esperado[2].mid(6)).contains("de 01/04/2023 a 30/06/2023"));
    // Only May's 250,00 appears, not the 1.250,00 accumulated since January: each quarter shows
    // its own movement.
    EXPECT_TRUE(conteudo(esperado[2].mid(6)).contains("\\qr{250,00}\\cell"));
    // The third quarter has nothing but the branch's sale of 30,00.
    EXPECT_TRUE(conteudo(esperado[3].mid(6)).contains("\\qr{30,00}\\cell"));
}

TEST_P(ExportacaoEcdSpedDemonstrativoTest, NothingToPrintOrAWrongFormulaAddsNoAttachment)
{
    ExportacaoJ800Falsa e;
    // The wrong plan comes first, so the test also shows that its failure does not stop the plan
    // after it.
    e.plano(QStringLiteral("9 - Errada"), true);
    e.plano(QStringLiteral("5 - Fluxo de caixa"), true, 5);
    // Without zeroed lines the last quarter has nothing to print.
    e.exporta(1, false);
    const QStringList anexos = e.anexos();
    // The user's attachment plus the first three quarters of plan 5 make four.
    ASSERT_EQ(anexos.size(), 4) << anexos.join(QLatin1Char('\n')).toStdString();
    // The prefix belongs to kind 5; a file from plan 9 would start with "001 - " and fail here.
    for (int i = 1; i < anexos.size(); ++i)
        EXPECT_TRUE(anexos[i].startsWith(QStringLiteral("002 - "))) << anexos[i].toStdString();
    // Among the four quarters only the last one ends on this date, so its absence shows which
    // period was left out.
    EXPECT_FALSE(anexos.join(QLatin1Char('\n')).contains(QStringLiteral("31-12-2023")));
    // One error per period of the wrong plan, naming it.
    EXPECT_EQ(e.inInconsistencias_QZM->CountErros(), 4);
    EXPECT_TRUE(e.inInconsistencias_QZM->Texto().contains(QStringLiteral("Plano de fórmulas 9")))
        << e.inInconsistencias_QZM->Texto().toStdString();
}

// A plain test without the database fixture, since the prefix is worked out by a static method
// from the kind alone.
TEST(ExportacaoEcdSpedDemonstrativo, PrefixesAndTitlesByKind)
{
    struct Caso {
        int tipo;
        const char *prefixo;
    };
    // Kinds 0 and 10 get the same "099 - " as kind 8, which shows that it also serves kinds
    // without a prefix of their own.
    for (const Caso c : {Caso{1, "001 - "}, Caso{5, "002 - "}, Caso{6, "003 - "}, Caso{8, "099 - "}, Caso{0, "099 - "},
                         Caso{10, "099 - "}})
        EXPECT_EQ(TfrExportacaoEcdSpedDemonstrativo::GetIDSped(c.tipo), QString::fromLatin1(c.prefixo)) << c.tipo;
}

ZORV_ON_EACH_BACKEND(ExportacaoEcdSpedDemonstrativoTest);

} // namespace
} // namespace zorv::test
