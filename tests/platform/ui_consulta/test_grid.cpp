// The grid over an in-memory dataset: the Brazilian forms of the values,
// the painters, the tick column, sorting by a title and the cursor kept in
// step with the grid.

#include "platform/db/ClientDataSet.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Gives the tests a grid bound to three rows in memory, so a cell can be read through TextoCelula,
// with its colours and alignment put in an optional TCanvasGrid, without a window on screen. The
// painter hooks change that same text and canvas. The tests that send mouse or keys show the grid
// first, then act on the grid or the dataset and check the other side. Grid rows count from 0 and
// record numbers from 1, so grid row 1 is record 2 throughout. The list test at the end uses
// neither the grid nor the dataset.
class Grade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.setObjectName(QStringLiteral("tbTeste"));
        ds.AddFieldDef(QStringLiteral("CODIGO"), FieldType::Integer);
        ds.AddFieldDef(QStringLiteral("NOME"), FieldType::String, 40);
        ds.AddFieldDef(QStringLiteral("VALOR"), FieldType::Currency);
        ds.AddFieldDef(QStringLiteral("TAXA"), FieldType::Float);
        ds.AddFieldDef(QStringLiteral("DATA"), FieldType::Date);
        ds.AddFieldDef(QStringLiteral("ATIVO"), FieldType::Boolean);
        ds.CreateDataSet();
        ds.SetLogChanges(false);
        // Values follow the order of the field definitions, and currency is given as text with a
        // decimal comma. Row 0 is full, row 1 has no VALOR and a leap day, row 2 has a negative
        // VALOR and neither TAXA nor DATA.
        ds.AppendRecord({1234, QStringLiteral("Ação"), QStringLiteral("1234,56"), 1234.5, QDate(2024, 3, 15), true});
        ds.AppendRecord({7, QStringLiteral("Banco"), QVariant(), 0.25, QDate(2024, 2, 29), false});
        ds.AppendRecord({12, QStringLiteral("Caixa"), QStringLiteral("-0,5"), QVariant(), QVariant(), false});
        // Appending leaves the cursor on the new row. Tests that take row 0 as the current one
        // depend on this step back.
        ds.First();
        // With no column added, the grid makes one per field in definition order. The literal
        // column numbers used below rest on that: 1 is NOME, 2 is VALOR, 5 is ATIVO.
        grid.SetDataSet(&ds);
        grid.resize(700, 300);
    }

    QString texto(int row, const char *campo) { return grid.TextoCelula(row, grid.GetColunaPorNome(QString::fromLatin1(campo))); }

    // Declared before the grid, so it is destroyed after it and the grid's dataset pointer stays
    // valid to the end.
    ClientDataSet ds;
    TDBGrid_Padrao_QZM grid;
};

TEST_F(Grade, ShowsEveryFieldInTheBrazilianFormsWhenNoColumnIsGiven)
{
    ASSERT_EQ(grid.ColunaCount(), 6);
    struct Caso {
        int row;
        const char *campo;
        QString esperado;
        Qt::Alignment horizontal;
    };
    const std::vector<Caso> casos = {
        {0, "CODIGO", QStringLiteral("1234"), Qt::AlignRight},          // codes are not grouped
        {0, "NOME", QStringLiteral("Ação"), Qt::AlignLeft},
        {0, "VALOR", QStringLiteral("1.234,56"), Qt::AlignRight},
        {2, "VALOR", QStringLiteral("-0,50"), Qt::AlignRight},
        {1, "VALOR", QString(), Qt::AlignRight},                         // null
        {0, "DATA", QStringLiteral("15/03/2024"), Qt::AlignHCenter},
        {1, "DATA", QStringLiteral("29/02/2024"), Qt::AlignHCenter},
        {0, "ATIVO", QStringLiteral("Sim"), Qt::AlignHCenter},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " row " + std::to_string(c.row));
        // A new canvas for each case, so an alignment left by the case before cannot satisfy the
        // check.
        TCanvasGrid canvas;
        EXPECT_EQ(grid.TextoCelula(c.row, grid.GetColunaPorNome(QString::fromLatin1(c.campo)), &canvas), c.esperado);
        EXPECT_EQ(canvas.Alignment & Qt::AlignHorizontal_Mask, c.horizontal);
    }
}

TEST_F(Grade, GivenColumnsTakeCaptionsFormatsAndCanBeHidden)
{
    // The first column given drops the six automatic ones: four calls leave four columns, not ten.
    grid.AddColuna(QStringLiteral("NOME"), QStringLiteral("Descrição"), 200);
    grid.AddColuna(QStringLiteral("TAXA"), QStringLiteral("Taxa"));
    grid.AddColuna(QStringLiteral("DATA"), QStringLiteral("Mês"));
    grid.AddColuna(QStringLiteral("CODIGO"), QStringLiteral("Código"));
    ASSERT_EQ(grid.ColunaCount(), 4);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(grid.columnWidth(0), 200);
    EXPECT_EQ(texto(0, "TAXA"), QStringLiteral("1234,5"));
    // The pattern uses a comma for thousands and a point for decimals, and the result swaps them:
    // 1234.5 gives 1.234,50. The 0 before the point keeps the leading zero of 0,25.
    grid.SetColunaFormato(1, QStringLiteral("#,##0.00"));
    EXPECT_EQ(texto(0, "TAXA"), QStringLiteral("1.234,50"));
    EXPECT_EQ(texto(1, "TAXA"), QStringLiteral("0,25"));
    grid.SetColunaFormato(2, QStringLiteral("mm/yyyy"));
    EXPECT_EQ(texto(0, "DATA"), QStringLiteral("03/2024"));

    grid.SetColunaVisivel(3, false);
    EXPECT_TRUE(grid.isColumnHidden(3));
    // Names are matched without regard to case, and hiding a column does not shift the indexes.
    EXPECT_EQ(grid.GetColunaPorNome(QStringLiteral("codigo")), 3) << "a hidden column is still found";

    grid.SetSelectedIndex(2);
    EXPECT_EQ(grid.GetSelectedIndex(), 2);
    EXPECT_EQ(grid.GetSelectedField(), QStringLiteral("DATA"));
}

TEST_F(Grade, PaintersChangeTextColourAndPictureReadingTheWholeRow)
{
    // Empty icons are enough, since ImagemCelula gives the index of the picture and not the
    // picture.
    grid.SetImagens({QIcon(), QIcon()});
    // The text arrives already formatted and is changed in place. FN reads another field of the
    // row being drawn, not of the current record: row 1 gets its prefix while the cursor is on
    // record 1, where ATIVO is true.
    grid.MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &canvas,
                         const TColunaGrid &, QString &texto) {
        if (campo.FieldName() == QLatin1String("NOME") && !campo.FN(QStringLiteral("ATIVO")).AsBoolean()) {
            texto = QStringLiteral("(inativo) ") + texto;
            canvas.FontColor = QColor(Qt::gray);
        }
        if (campo.FieldName() == QLatin1String("VALOR") && campo.AsCurrency().isNegative())
            canvas.FontColor = QColor(Qt::red);
    };
    grid.MostraDadoImagem = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                               const TColunaGrid &, int &indice) {
        if (campo.FieldName() == QLatin1String("ATIVO"))
            indice = campo.AsBoolean() ? 0 : 1;
    };
    TCanvasGrid canvas;
    EXPECT_EQ(texto(0, "NOME"), QStringLiteral("Ação"));
    EXPECT_EQ(grid.TextoCelula(1, 1, &canvas), QStringLiteral("(inativo) Banco"));
    EXPECT_EQ(canvas.FontColor, QColor(Qt::gray));
    grid.TextoCelula(2, 2, &canvas);
    EXPECT_EQ(canvas.FontColor, QColor(Qt::red));
    EXPECT_EQ(grid.ImagemCelula(0, 5), 0);
    EXPECT_EQ(grid.ImagemCelula(1, 5), 1);
    // The picture hook leaves the index alone for NOME, and -1 stands for no picture.
    EXPECT_EQ(grid.ImagemCelula(0, 1), -1);

    // Painting never moves the cursor, and reading a field that does not exist is an error.
    ds.SetRecNo(2);
    // grab() paints the grid into a pixmap without showing it, so both hooks run over rows other
    // than the current one.
    grid.grab();
    EXPECT_EQ(ds.GetRecNo(), 2);
    const TCampoGrid campo(&ds, 0, 0);
    EXPECT_THROW(campo.FN(QStringLiteral("NAOEXISTE")), EDataSet);
}

TEST_F(Grade, OddRowsAreStripedAndTheSelectedRowHighlighted)
{
    grid.SetCorZebrado(QColor(0xD6, 0xD6, 0xD6));
    TCanvasGrid c1, c2;
    grid.TextoCelula(1, 1, &c1);
    EXPECT_EQ(c1.BrushColor, QColor(0xD6, 0xD6, 0xD6));
    grid.TextoCelula(0, 1, &c2);
    // The grid is not shown in this test, so its window is not active and the highlight comes from
    // the inactive colour group.
    EXPECT_EQ(c2.BrushColor, grid.palette().color(QPalette::Inactive, QPalette::Highlight)) << "row 0 is current";
    grid.SetZebrado(false);
    // c1 still holds the stripe colour from above. The check passes only because the brush is
    // written again even with the stripes off.
    grid.TextoCelula(1, 1, &c1);
    EXPECT_EQ(c1.BrushColor, grid.palette().color(QPalette::Base));
}

TEST_F(Grade, TheTickColumnEditsTheRowByClickAndSpace)
{
    // Without texts for on and off, the Boolean value itself is the tick. The model then gives it
    // as a check state and the cell's text is empty.
    grid.SetCampoCheck(QStringLiteral("ATIVO"));
    int alterados = 0;
    QObject::connect(&grid, &TDBGrid_Padrao_QZM::CheckAlterado, [&] { ++alterados; });
    EXPECT_TRUE(grid.Marcado(0));
    EXPECT_FALSE(grid.Marcado(1));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 5), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(texto(0, "ATIVO").isEmpty()) << "a tick, not a text";

    grid.show();
    // visualRect is in viewport coordinates, which is why the click goes to the viewport and not
    // to the grid.
    const QRect r = grid.visualRect(grid.model()->index(1, 5));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(grid.Marcado(1));
    // One click does two things: it makes row 1 current and flips its tick. Space then flips the
    // same row back, which makes two signals.
    EXPECT_EQ(ds.GetRecNo(), 2);
    EXPECT_TRUE(ds.FN("ATIVO").AsBoolean());
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_FALSE(grid.Marcado(1));
    EXPECT_EQ(alterados, 2);

    // Ticks kept as texts.
    ds.AddFieldDef(QStringLiteral("SEL"), FieldType::String, 5);
    // The field was added after the rows, so they hold no value in it, and anything but the on
    // text counts as not ticked.
    grid.SetCampoCheck(QStringLiteral("SEL"), QStringLiteral("TRUE"), QStringLiteral("FALSE"));
    EXPECT_FALSE(grid.Marcado(0));
    EXPECT_TRUE(grid.AlternaCheck(0));
    // The tick was changed by row number, so the cursor is put on that row before the field is
    // read.
    ds.SetRecNo(1);
    EXPECT_EQ(ds.FN("SEL").AsString(), QStringLiteral("TRUE"));
}

TEST_F(Grade, TheGridAndTheCursorMoveTogether)
{
    grid.show();
    ds.SetRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(ds.GetRecNo(), 2);
    // Control is needed, because Home alone moves a table view to the first column of the same
    // row.
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ds.GetRecNo(), 1);
    // Rows appended or deleted keep them together.
    ds.AppendRecord({99, QStringLiteral("Nova")});
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    // The appended row is the current one, so it is the row deleted. The last check does not fix
    // where the cursor lands, only that both sides agree.
    ds.Delete();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), ds.GetRecNo() - 1);
}

TEST_F(Grade, KeysChooseAskToDeleteAndSearchByTyping)
{
    int escolhas = 0, exclusoes = 0;
    QObject::connect(&grid, &TDBGrid_Padrao_QZM::Escolher, [&] { ++escolhas; });
    QObject::connect(&grid, &TDBGrid_Padrao_QZM::PedidoExclusao, [&] { ++exclusoes; });
    grid.show();
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    // Delete only raises the request. The row stays, as the search for "acao" finds it at record 1
    // further down.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(escolhas, 2);
    EXPECT_EQ(exclusoes, 1);

    // Nobody takes the typed text: the grid searches its current column itself.
    grid.SetSelectedIndex(1);
    // The keys add up to one search text, matched against the start of the value without regard to
    // case: "ca" goes from Ação to Caixa at record 3.
    QTest::keyClicks(&grid, QStringLiteral("ca"));
    EXPECT_EQ(ds.GetRecNo(), 3);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(ds.GetRecNo(), 3) << "'c' alone still finds Caixa";
    // Accents are ignored as well as case, so "acao" finds Ação. A search that fails leaves the
    // cursor where it was.
    EXPECT_TRUE(grid.Localizar(QStringLiteral("NOME"), QStringLiteral("acao")));
    EXPECT_EQ(ds.GetRecNo(), 1);
    EXPECT_FALSE(grid.Localizar(QStringLiteral("NOME"), QStringLiteral("zz")));
    EXPECT_EQ(ds.GetRecNo(), 1);
}

TEST_F(Grade, ATitleClickSortsAndKeepsTheCurrentRow)
{
    grid.show();
    grid.SetOrdenaTitulo(true);
    ds.SetRecNo(2);   // Banco
    const int coluna = grid.GetColunaPorNome(QStringLiteral("CODIGO"));
    // Emits the header's own signal, which needs no mouse position. The first click sorts upwards
    // (7, 12, 1234), the second downwards.
    grid.horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(texto(0, "CODIGO"), QStringLiteral("7"));
    EXPECT_EQ(texto(2, "CODIGO"), QStringLiteral("1234"));
    // The cursor follows the record and not its position: Banco goes from record 2 to 1, and to 3
    // after the second click.
    EXPECT_EQ(ds.FN("NOME").AsString(), QStringLiteral("Banco"));
    EXPECT_EQ(grid.currentIndex().row(), ds.GetRecNo() - 1);
    grid.horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(texto(0, "CODIGO"), QStringLiteral("1234"));
    EXPECT_EQ(ds.FN("NOME").AsString(), QStringLiteral("Banco"));

    grid.SetOrdenaTitulo(false);
    grid.horizontalHeader()->sectionClicked(grid.GetColunaPorNome(QStringLiteral("NOME")));
    EXPECT_EQ(texto(0, "CODIGO"), QStringLiteral("1234")) << "off: the order stays";
}

TEST(ListaPadrao, TheSubItemHookChangesTextAndColour)
{
    TListView_Padrao_QZM lista;
    lista.AddColuna(QStringLiteral("Conta"), 120);
    lista.AddColuna(QStringLiteral("Saldo"), 100, Qt::AlignRight);
    QTreeWidgetItem *item = lista.AddItem({QStringLiteral("1.1.01"), QStringLiteral("-10,00")});
    // Only the second column is changed: mid(1) drops the minus sign, so "-10,00" becomes
    // "(10,00)".
    lista.CustomDrawSubItem = [](TListView_Padrao_QZM &, QTreeWidgetItem *, int sub, TCanvasGrid &canvas, QString &texto) {
        if (sub == 1 && texto.startsWith(QLatin1Char('-'))) {
            texto = QStringLiteral("(") + texto.mid(1) + QStringLiteral(")");
            canvas.FontColor = QColor(Qt::red);
        }
    };
    TCanvasGrid canvas;
    EXPECT_EQ(lista.TextoItem(item, 1, &canvas), QStringLiteral("(10,00)"));
    EXPECT_EQ(canvas.FontColor, QColor(Qt::red));
    EXPECT_EQ(canvas.Alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(lista.TextoItem(item, 0), QStringLiteral("1.1.01"));
    // Painting takes the list through its drawing code too, which the calls to TextoItem do not
    // do.
    lista.grab();
}

} // namespace
