// The check-box account list (TListViewDB_QZM) on its own: loading from a
// dataset, the title hierarchy rule, the warning shown once per popup
// command, items that may not be checked, and the popup rerouted.

#include "platform/db/ClientDataSet.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TListViewDB_QZM.h"
#include "tests/support/ScreenDriver.h"

#include <QAction>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

const QString kAviso = QString::fromUtf8(TListViewDB_QZM::MsgContaNivelSuperior);

std::unique_ptr<ClientDataSet> contas(const QList<std::tuple<int, const char *>> &linhas)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->AddFieldDef(QStringLiteral("CONTA"), FieldType::Integer);
    ds->AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 40);
    ds->AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String, 60);
    ds->CreateDataSet();
    for (const auto &[conta, cls] : linhas)
        ds->AppendRecord({conta, QString::fromUtf8(cls), QStringLiteral("Conta %1").arg(conta)});
    return ds;
}

// 40 "4" > 41 "4.1" > 411 "4.1.01"; 42 "4.2"; 44 "4.10" (not under 4.1); 50 "5".
std::unique_ptr<ClientDataSet> titulos()
{
    return contas({{40, "4"}, {41, "4.1"}, {411, "4.1.01"}, {42, "4.2"}, {44, "4.10"}, {50, "5"}});
}

class ListaContas : public ::testing::Test {
protected:
    void SetUp() override
    {
        lista = d.adopt(new TListViewDB_QZM);
        lista->SetCampoChave(QStringLiteral("Conta"));
        lista->AddColuna(QStringLiteral("Conta"), QStringLiteral("CONTA"));
        lista->AddColuna(QStringLiteral("Classificação"), QStringLiteral("BDCTALON"));
        lista->AddColuna(QStringLiteral("Nome conta"), QStringLiteral("BDNOMCTA"));
        lista->SetColunaClassificacao(1);
        lista->SetRegraHierarquia(true);
        dados = titulos();
        lista->Carregar(*dados);
    }

    QTreeWidgetItem *item(int conta) { return lista->ItemDaChave(conta); }
    QString marcadas() { return lista->ChavesMarcadasTexto(); }
    // Checks or unchecks an item as a click on its box does.
    void clica(int conta, bool marcar) { item(conta)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked); }

    ScreenDriver d;
    TListViewDB_QZM *lista = nullptr;
    std::unique_ptr<ClientDataSet> dados;
};

TEST_F(ListaContas, LoadsColumnsAndKeysAndTellsWhenToReload)
{
    ASSERT_EQ(lista->Count(), 6);
    EXPECT_EQ(lista->headerItem()->text(2), QStringLiteral("Nome conta"));
    EXPECT_EQ(lista->Item(1)->text(1), QStringLiteral("4.1"));
    EXPECT_EQ(lista->Chave(lista->Item(1)).toInt(), 41);
    EXPECT_EQ(lista->CheckedCount(), 0);

    EXPECT_FALSE(lista->PrecisaRecarregar(*titulos()));
    // Another first account, or another number of accounts, asks for a reload.
    EXPECT_TRUE(lista->PrecisaRecarregar(*contas({{50, "5"}, {41, "4.1"}, {411, "4.1.01"}, {42, "4.2"}, {44, "4.10"}, {40, "4"}})));
    EXPECT_TRUE(lista->PrecisaRecarregar(*contas({{40, "4"}})));
}

TEST_F(ListaContas, ATitleCarriesItsSubTitlesAndASubTitleOfACheckedTitleStays)
{
    clica(41, true);
    EXPECT_EQ(marcadas(), QStringLiteral("41,411"));   // 4.10 is no sub-title of 4.1
    clica(40, true);
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,42,44"));
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Unchecking a sub-title under a checked title is refused with the warning.
    clica(411, false);
    EXPECT_EQ(d.takeMessages(), QStringList{kAviso});
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(411)));
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,42,44"));

    // The title itself may go, and takes its sub-titles along.
    clica(40, false);
    EXPECT_EQ(marcadas(), QString());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_F(ListaContas, WithoutTheRuleItemsAreIndependent)
{
    lista->SetRegraHierarquia(false);
    clica(40, true);
    clica(411, true);
    clica(411, false);
    EXPECT_EQ(marcadas(), QStringLiteral("40"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// "Inverter" over 41, 411 and 42 checked: 40 becomes checked first and holds
// its sub-titles, so 41, 411, 42 and 44's unchecking is refused. Only the
// first refusal of a command shows the warning while show-once mode is on.
TEST_F(ListaContas, WarningShownOncePerCommandInShowOnceMode)
{
    struct Caso {
        bool umaVez;
        int avisos;
    };
    for (const Caso &c : {Caso{true, 1}, Caso{false, 3}}) {
        SCOPED_TRACE(c.umaVez);
        lista->CheckAll(false);
        clica(41, true);
        clica(42, true);
        ASSERT_EQ(marcadas(), QStringLiteral("41,411,42"));
        d.takeMessages();

        lista->SetExibeMsgUmaVez(c.umaVez);
        lista->InverterSelecao();
        lista->SetExibeMsgUmaVez(false);
        EXPECT_EQ(d.takeMessages(), QStringList(c.avisos, kAviso));
        EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,42,44,50"));
    }
}

TEST_F(ListaContas, ItemsThatMayNotBeCheckedAreGreyTippedAndNeverStayChecked)
{
    clica(42, true);
    lista->SetNaoMarcavel([](const TListViewDB_QZM &l, const QTreeWidgetItem *i) { return l.Chave(i).toInt() == 42; },
                          QStringLiteral("Já usada"));
    // Repainting unchecked the item already checked.
    EXPECT_FALSE(TListViewDB_QZM::IsChecked(item(42)));
    EXPECT_EQ(item(42)->foreground(0).color(), QColor(Qt::gray));
    EXPECT_EQ(item(42)->toolTip(2), QStringLiteral("Já usada"));
    EXPECT_TRUE(item(50)->toolTip(0).isEmpty());

    clica(42, true);
    EXPECT_FALSE(TListViewDB_QZM::IsChecked(item(42)));
    lista->SetChecked(item(42), true);
    EXPECT_FALSE(TListViewDB_QZM::IsChecked(item(42)));
    // A title does not carry the item along either.
    clica(40, true);
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,44"));
    lista->CheckAll(true);
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,44,50"));
}

TEST_F(ListaContas, PopupItemsCanBeReroutedAroundTheListsOwnHandler)
{
    QList<QObject *> remetentes;
    const auto proprio = lista->HandlerPopup();
    lista->SetHandlerPopup([&](QObject *sender) {
        remetentes << sender;
        proprio(sender);
    });
    lista->ClicarPopup(lista->miMarcarTodos);
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,42,44,50"));
    lista->ClicarPopup(lista->miDesmarcarTodos);
    EXPECT_EQ(marcadas(), QString());
    EXPECT_EQ(remetentes, (QList<QObject *>{lista->miMarcarTodos, lista->miDesmarcarTodos}));

    int sinais = 0;
    QObject::connect(lista, &TListViewDB_QZM::checksChanged, [&] { ++sinais; });
    lista->miInverter->trigger();
    EXPECT_EQ(marcadas(), QStringLiteral("40,41,411,42,44,50"));
    EXPECT_EQ(sinais, 1);
}

} // namespace
} // namespace zorv::test
