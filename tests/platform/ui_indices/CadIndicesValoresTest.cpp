// The register of economic indexes and their values, opened by class name
// after the framework's registration, over a real database.

#include "platform/accounting/TIndicesValoresMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/ui/TfrCadIndicesValores.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Runs each test over a real database, with the registers known by class name and the fixture's
// connection as the default one. The helpers type into the grid through the keyboard, and the
// results are read back from two sides: `linhas` takes what the grid shows, `gravados` what the
// database keeps.
class CadIndicesValoresTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        // `ScreenDriver::open` is given only a class name in these tests, so the registers have to
        // be registered before a screen is opened.
        RegistraCadastrosFramework();
    }
    void TearDown() override
    {
        // Undone in the reverse order of `SetUp`: the default connection is cleared while the base
        // fixture still holds the connection it points to.
        RemoveCadastrosFramework();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Types a cell as a person would: F2 opens the editor, Enter commits.
    static void digitaCelula(ScreenDriver &d, QTableWidget *grid, int linha, int coluna, const QString &texto)
    {
        grid->setFocus();
        // F2 edits the current cell, so the cell has to be chosen before the key is sent.
        grid->setCurrentCell(linha, coluna);
        d.key(Qt::Key_F2);
        // The cell's editor exists only after F2, so it is reached through the focus and not by an
        // object name.
        d.type(d.focused(), texto);
        d.key(Qt::Key_Return);
    }

    // Adds one row from the button to the committed value: the reference goes into the editor that
    // is already open, and column 1 is then edited through `digitaCelula`.
    static void novaLinha(ScreenDriver &d, QTableWidget *grid, const QString &referencia, const QString &valor)
    {
        d.click(QStringLiteral("btIncluirValor"));
        // Read after the click, so it is the index of the row just appended. The value goes to
        // this same index, which relies on the row staying last while its reference is committed.
        const int linha = grid->rowCount() - 1;
        // The new row opens with its reference being edited.
        d.type(d.focused(), referencia);
        d.key(Qt::Key_Return);
        digitaCelula(d, grid, linha, 1, valor);
    }

    // Joins the two columns as displayed, in grid order, for example "01/2024 0,5000", so a
    // comparison checks order and format together.
    static QStringList linhas(QTableWidget *grid)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 1)->text();
        return out;
    }

    // Reads through the manager and not the screen, giving the stored reference number and the
    // value with a decimal point, as in "202401 0.5000". An index that does not exist gives an
    // empty list, the same as one without values.
    QStringList gravados(int codigo)
    {
        QStringList out;
        if (const auto i = TIndicesValoresMGR::Carrega(conn(), codigo))
            for (const ValorIndice &v : i->valores)
                out << QStringLiteral("%1 %2").arg(v.referencia).arg(v.valor.toDbString());
        return out;
    }
};

TEST_P(CadIndicesValoresTest, NewIndexWithThreeValuesIsSavedAndShownAgain)
{
    {
        ScreenDriver d;
        d.open(QStringLiteral("TfrCadIndicesValores"));
        d.fill(QStringLiteral("edCODIND"), QStringLiteral("7"));
        d.fill(QStringLiteral("edNOMIND"), QStringLiteral("Taxa de juros de longo prazo"));
        d.fill(QStringLiteral("edSIGLAIND"), QStringLiteral("TJLP"));
        auto *grid = d.find<QTableWidget>(QStringLiteral("grValores"));
        // Out of order, a point as decimal separator and a day reference.
        novaLinha(d, grid, QStringLiteral("02/2024"), QStringLiteral("0.6000"));
        novaLinha(d, grid, QStringLiteral("1/2024"), QStringLiteral("0,5"));
        novaLinha(d, grid, QStringLiteral("15/03/2024"), QStringLiteral("1,2345"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList());
        // A month is kept as yyyymm and a day as yyyymmdd. The rows were typed as February,
        // January, 15 March and come back ascending, with each value brought to four decimals.
        EXPECT_EQ(gravados(7), (QStringList{"202401 0.5000", "202402 0.6000", "20240315 1.2345"}));
        // Shown as kept.
        EXPECT_EQ(linhas(grid), (QStringList{"01/2024 0,5000", "02/2024 0,6000", "15/03/2024 1,2345"}));
        d.screenshot(QStringLiteral("TfrCadIndicesValores"));
    }
    {
        // A second driver opens a fresh screen, so whatever it shows for code 7 has to come from
        // the database.
        ScreenDriver d;
        d.open(QStringLiteral("TfrCadIndicesValores"));
        d.fill(QStringLiteral("edCODIND"), QStringLiteral("7"));
        EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edNOMIND"))->text(), QStringLiteral("Taxa de juros de longo prazo"));
        EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edSIGLAIND"))->text(), QStringLiteral("TJLP"));
        auto *grid = d.find<QTableWidget>(QStringLiteral("grValores"));
        EXPECT_EQ(linhas(grid), (QStringList{"01/2024 0,5000", "02/2024 0,6000", "15/03/2024 1,2345"}));

        // Changing one value and removing another rewrites exactly the grid.
        digitaCelula(d, grid, 0, 1, QStringLiteral("0,5500"));
        // The delete button works on the current row. Row 1 is 02/2024, so January and the day in
        // March must remain.
        grid->setCurrentCell(1, 0);
        d.click(QStringLiteral("btExcluirValor"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(gravados(7), (QStringList{"202401 0.5500", "20240315 1.2345"}));
        EXPECT_EQ(TIndicesValoresMGR::Valor(conn(), 7, 202401), std::optional<Currency>(Currency::parse("0,55")));

        // The answer is prepared before the click, because the confirmation is asked while the
        // click is being handled.
        d.answer(mrYes);
        d.click(QStringLiteral("spExcluir"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
        EXPECT_FALSE(TIndicesValoresMGR::Carrega(conn(), 7).has_value());
        // Counted without a filter on the index, so value rows left behind by the deletion would
        // show.
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TINDVAL")).toInt(), 0);
    }
}

TEST_P(CadIndicesValoresTest, RowsThatCannotBeKeptAreRefusedAndNothingIsWritten)
{
    TIndicesValoresMGR::Grava(conn(), Indice{3, QStringLiteral("IPCA"), QString(), {{202401, Currency::parse("0,42")}}});
    struct Caso {
        const char *nome;
        QList<std::pair<const char *, const char *>> novas;
        QString mensagem;
    };
    // Duplicates are judged on the reference that was read and not on the typed text: "03/2024"
    // and "3/2024" are the same month and collide.
    const Caso casos[] = {
        {"month given twice", {{"03/2024", "0,1"}, {"3/2024", "0,2"}},
         QStringLiteral("A referência 03/2024 foi informada mais de uma vez para o índice.")},
        {"the month already in the grid", {{"01/2024", "0,1"}},
         QStringLiteral("A referência 01/2024 foi informada mais de uma vez para o índice.")},
        {"no such month", {{"13/2024", "0,1"}},
         QStringLiteral("Referência inválida na linha 2: informe o mês (mm/aaaa) ou o dia (dd/mm/aaaa).")},
        {"no such day", {{"30/02/2024", "0,1"}},
         QStringLiteral("Referência inválida na linha 2: informe o mês (mm/aaaa) ou o dia (dd/mm/aaaa).")},
        {"value not a number", {{"02/2024", "abc"}}, QStringLiteral("Valor inválido na linha 2.")},
    };
    for (const Caso &caso : casos) {
        // Each case gets its own driver and screen, so rows refused in one case cannot remain in
        // the grid of the next.
        ScreenDriver d;
        d.open(QStringLiteral("TfrCadIndicesValores"));
        d.fill(QStringLiteral("edCODIND"), QStringLiteral("3"));
        auto *grid = d.find<QTableWidget>(QStringLiteral("grValores"));
        // Only the stored value may be there. This also shows that the previous case wrote
        // nothing.
        ASSERT_EQ(grid->rowCount(), 1) << caso.nome;
        for (const auto &[ref, valor] : caso.novas)
            novaLinha(d, grid, QString::fromLatin1(ref), QString::fromLatin1(valor));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{caso.mensagem}) << caso.nome;
        // The save is refused as a whole: in the first case the row 03/2024 with 0,1 is acceptable
        // on its own, yet it is not written either.
        EXPECT_EQ(gravados(3), QStringList{QStringLiteral("202401 0.4200")}) << caso.nome;
    }

    // A new index needs a name.
    ScreenDriver d;
    d.open(QStringLiteral("TfrCadIndicesValores"));
    d.fill(QStringLiteral("edCODIND"), QStringLiteral("4"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe o nome do índice.")});
    EXPECT_FALSE(TIndicesValoresMGR::Carrega(conn(), 4).has_value());
}

// A plain `TEST` without the fixture, since both conversions work on their arguments alone and
// need no connection.
TEST(CadIndicesReferencias, MonthAndDayReferencesBothWays)
{
    // A `referencia` of 0 marks a text that must be refused. Blanks around the text and one-digit
    // days and months are accepted; a two-digit year, the order year-month and 29 February outside
    // a leap year are not.
    const struct {
        const char *texto;
        int referencia;
        const char *mostrada;
    } casos[] = {
        {"03/2024", 202403, "03/2024"},   {"3/2024", 202403, "03/2024"},       {" 12 / 1999 ", 199912, "12/1999"},
        {"15/03/2024", 20240315, "15/03/2024"}, {"1/1/2026", 20260101, "01/01/2026"}, {"29/02/2024", 20240229, "29/02/2024"},
        {"29/02/2023", 0, ""},            {"00/2024", 0, ""},                  {"13/2024", 0, ""},
        {"2024-03", 0, ""},               {"", 0, ""},                         {"03/24", 0, ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(TIndicesValoresMGR::LeReferencia(QString::fromLatin1(c.texto)), c.referencia) << c.texto;
        // Refused texts have no reference to turn back, so only the accepted ones are checked for
        // their padded form, such as "1/1/2026" shown as "01/01/2026".
        if (c.referencia) {
            EXPECT_EQ(TIndicesValoresMGR::TextoReferencia(c.referencia), QString::fromLatin1(c.mostrada)) << c.texto;
        }
    }
    // The way back checks its input as well: month 13 gives an empty text and not "13/2024".
    EXPECT_EQ(TIndicesValoresMGR::TextoReferencia(202413), QString());
}

ZORV_ON_EACH_BACKEND(CadIndicesValoresTest);

} // namespace
