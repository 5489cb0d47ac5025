// In-place editing of a grid's lookup columns: which keys open the editor,
// what it shows, when a choice is saved and how a refused save is reported.

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Excecao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEditorLookupGrid.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

class EditorLookupGrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.AddFieldDef(QStringLiteral("CONTA"), FieldType::String, 20);
        ds.AddFieldDef(QStringLiteral("GRUPO"), FieldType::String, 40);
        ds.CreateDataSet();
        ds.SetLogChanges(false);
        ds.AppendRecord({QStringLiteral("1.1.01"), QStringLiteral("Ativo")});
        ds.AppendRecord({QStringLiteral("2.1.01"), QVariant()});
        ds.First();
        grid.SetDataSet(&ds);
        grid.resize(500, 200);
        editor = new TEditorLookupGrid(&grid);
        editor->AddColunaLookup(QStringLiteral("GRUPO"), {QStringLiteral("Ativo"), QStringLiteral("Passivo")});
        editor->OnSalvar = [this](const QString &campo, const QString &texto) { salvos << campo + QLatin1Char('=') + texto; };
        connect();
    }
    void connect()
    {
        QObject::connect(&grid, &TDBGrid_Padrao_QZM::Escolher, [this] { ++escolhas; });
    }
    void colunaAtual(const char *campo) { grid.SetSelectedIndex(grid.GetColunaPorNome(QString::fromLatin1(campo))); }

    ClientDataSet ds;
    TDBGrid_Padrao_QZM grid;
    TEditorLookupGrid *editor = nullptr;
    QStringList salvos;
    int escolhas = 0;
};

TEST_F(EditorLookupGrade, OnlyLookupColumnsOpenAndTheEditorShowsTheRowsValue)
{
    colunaAtual("CONTA");
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(editor->Editor(), nullptr);
    EXPECT_EQ(escolhas, 1);   // Enter on another column still chooses the row

    colunaAtual("GRUPO");
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_NE(editor->Editor(), nullptr);
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(editor->Editor()->currentText(), QStringLiteral("Ativo"));
    EXPECT_EQ(editor->Editor()->count(), 3);   // the empty item first
    // Escape, and the same item confirmed, save nothing.
    QTest::keyClick(editor->Editor(), Qt::Key_Escape);
    EXPECT_EQ(editor->Editor(), nullptr);
    ASSERT_TRUE(editor->Editar(QStringLiteral("GRUPO")));
    QTest::keyClick(editor->Editor(), Qt::Key_Return);
    EXPECT_TRUE(salvos.isEmpty());

    // A row without a value opens on the empty item; a choice is saved once.
    ds.Next();
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_NE(editor->Editor(), nullptr);
    EXPECT_EQ(editor->Editor()->currentIndex(), 0);
    editor->Editor()->setCurrentIndex(2);
    QTest::keyClick(editor->Editor(), Qt::Key_Return);
    EXPECT_EQ(salvos, QStringList{QStringLiteral("GRUPO=Passivo")});
    EXPECT_EQ(editor->Editor(), nullptr);
}

TEST_F(EditorLookupGrade, ARefusedSaveGoesToOnErroAndTheEditorCloses)
{
    QStringList erros;
    editor->OnSalvar = [](const QString &, const QString &) { throw EZorvanta(QStringLiteral("Grupo recusado.")); };
    editor->OnErro = [&erros](const QString &m) { erros << m; };
    colunaAtual("GRUPO");
    ASSERT_TRUE(editor->Editar(QStringLiteral("GRUPO")));
    editor->Editor()->setCurrentIndex(0);
    EXPECT_FALSE(editor->Confirmar());
    EXPECT_EQ(erros, QStringList{QStringLiteral("Grupo recusado.")});
    EXPECT_EQ(editor->Editor(), nullptr);
    // Without OnErro the error goes through to the caller.
    editor->OnErro = nullptr;
    ASSERT_TRUE(editor->Editar(QStringLiteral("GRUPO")));
    editor->Editor()->setCurrentIndex(2);
    EXPECT_THROW(editor->Confirmar(), EZorvanta);
    EXPECT_FALSE(editor->Editar(QStringLiteral("CONTA")));
}

} // namespace
} // namespace zorv::test
