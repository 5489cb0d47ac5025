// The field container over a manager that keeps its rows in memory (the
// items of an order, applied only when the order itself is saved): typing,
// clearing, finding, deleting and confirming act on the row on screen, the
// other typed rows survive, and nothing reaches the table before the
// master applies.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "tests/support/TestDatabase.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace zorv;

namespace {

// The item part of an order screen: the order's key (frozen: every item
// keeps it), the item's sequence and its data.
struct ItemForm {
    QWidget top;
    QLineEdit *edCODEMP = new QLineEdit(&top);
    QLineEdit *edCODPED = new QLineEdit(&top);
    QLineEdit *edSEQ = new QLineEdit(&top);
    QLineEdit *edDESCR = new QLineEdit(&top);
    QLineEdit *edVALOR = new QLineEdit(&top);

    ItemForm()
    {
        edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
        edCODPED->setObjectName(QStringLiteral("edCODPED"));
        edSEQ->setObjectName(QStringLiteral("edSEQ"));
        edDESCR->setObjectName(QStringLiteral("edDESCR"));
        edVALOR->setObjectName(QStringLiteral("edVALOR"));
        auto *form = new QFormLayout(&top);
        form->addRow(QStringLiteral("Empresa:"), edCODEMP);
        form->addRow(QStringLiteral("Pedido:"), edCODPED);
        form->addRow(QStringLiteral("Item:"), edSEQ);
        form->addRow(QStringLiteral("Descrição:"), edDESCR);
        form->addRow(QStringLiteral("Valor:"), edVALOR);
    }
};

// Item sequence -> description, as stored or held in memory.
using Itens = std::map<int, std::string>;

class FieldsMemory : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_PED (BDCODEMP INTEGER NOT NULL, BDCODPED INTEGER NOT NULL, "
                                         "BDCLIENTE VARCHAR(40), CONSTRAINT PK_T_PED PRIMARY KEY (BDCODEMP, BDCODPED))"));
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_PED_ITEM (BDCODEMP INTEGER NOT NULL, BDCODPED INTEGER NOT NULL, "
                                         "BDSEQ INTEGER NOT NULL, BDDESCR VARCHAR(40) NOT NULL, BDVALOR CURRENCY, "
                                         "CONSTRAINT PK_T_PED_ITEM PRIMARY KEY (BDCODEMP, BDCODPED, BDSEQ))"));
        // Order 1/5 exists with one item; order 1/6 is another order's.
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_PED (BDCODEMP, BDCODPED, BDCLIENTE) VALUES (1, 5, 'Ana'), (1, 6, 'Bia')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_PED_ITEM (BDCODEMP, BDCODPED, BDSEQ, BDDESCR, BDVALOR) VALUES "
                                         "(1, 5, 1, 'Parafuso', ?), (1, 6, 1, 'Outro pedido', ?)"),
                  {Currency(10).raw(), Currency(3).raw()});
        Connection::setDefaultConnection(&conn());

        pedido = std::make_unique<TDAOFactory>(nullptr, QString(), QStringLiteral("tbPED"), QStringLiteral("T_PED"));
        itens = std::make_unique<TDAOFactory>(nullptr, QString(), QStringLiteral("tbPEDITEM"),
                                              QStringLiteral("T_PED_ITEM"), dtFireBird, tpMemory);
        pedido->AddAggregateDAO(itens.get());
        pedido->CommandText(QStringLiteral("SELECT * FROM T_PED WHERE BDCODEMP = ? AND BDCODPED = ?"), eaNone, false, {1, 5});
        itens->CommandText(QStringLiteral("SELECT * FROM T_PED_ITEM WHERE BDCODEMP = ? AND BDCODPED = ? ORDER BY BDSEQ"),
                           eaNone, false, {1, 5});

        f = std::make_unique<ItemForm>();
        fc = std::make_unique<TFieldsContainer>();
        fc->Add(f->edCODEMP, ltInteger, true);
        fc->Add(f->edCODPED, ltInteger, true);
        fc->Add(f->edSEQ, ltInteger, true);
        fc->Add(f->edDESCR, ltString);
        fc->Add(f->edVALOR, ltCurrency);
        fc->SetCongelado(f->edCODEMP, true);
        fc->SetCongelado(f->edCODPED, true);
        f->edCODEMP->setText(QStringLiteral("1"));
        f->edCODPED->setText(QStringLiteral("5"));
        fc->SetDAOFactory(itens.get());
    }
    void TearDown() override
    {
        fc.reset();
        f.reset();
        itens.reset();
        pedido.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Leaves the item key edit with this sequence typed.
    bool find(int seq)
    {
        f->edSEQ->setText(QString::number(seq));
        return fc->FindKeyLoadFields();
    }
    // Types an item through the screen and confirms it.
    void type(int seq, const char *descr, const char *valor)
    {
        ASSERT_TRUE(find(seq)) << fc->LastError().toStdString();
        f->edDESCR->setText(QString::fromUtf8(descr));
        f->edVALOR->setText(QString::fromLatin1(valor));
        ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    }
    // The items of order 1/5 the manager holds.
    Itens inMemory()
    {
        Itens out;
        ClientDataSet rows;
        rows.CloneCursor(itens->DataSet());
        for (rows.First(); !rows.EOF(); rows.Next())
            out[int(rows.FN("BDSEQ").AsInteger())] = rows.FN("BDDESCR").AsString().toStdString();
        return out;
    }
    // The items of order 1/5 in the table.
    Itens stored()
    {
        Itens out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDSEQ, BDDESCR FROM T_PED_ITEM WHERE BDCODEMP = 1 AND "
                                                        "BDCODPED = 5 ORDER BY BDSEQ"));
        while (q.next())
            out[q.value(0).toInt()] = q.value(1).toString().toStdString();
        return out;
    }
    qint64 storedValue(int seq)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDVALOR FROM T_PED_ITEM WHERE BDCODEMP = 1 AND BDCODPED = 5 "
                                                  "AND BDSEQ = ?"),
                           {seq})
            .toLongLong();
    }
    // The order is saved: its items go with it.
    void applyOrder()
    {
        pedido->Edit();
        pedido->FN("BDCLIENTE").SetAsString(QStringLiteral("Ana Souza"));
        pedido->Post();
        pedido->Commit();
    }

    std::unique_ptr<TDAOFactory> pedido;
    std::unique_ptr<TDAOFactory> itens;
    std::unique_ptr<ItemForm> f;
    std::unique_ptr<TFieldsContainer> fc;
};

const Itens kTabela{{1, "Parafuso"}};

TEST_P(FieldsMemory, TypedItemsSurviveClearFindDeleteAndConfirmUntilTheMasterApplies)
{
    // As the insert grid types: each saved row starts the next one.
    fc->SetNovoCodigoAposConfirmar(true);
    type(2, "Porca", "1,50");
    type(3, "Arruela", "0,25");
    type(4, "Rebite", "2,00");
    EXPECT_EQ(inMemory(), (Itens{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}, {4, "Rebite"}}));
    EXPECT_EQ(stored(), kTabela);

    // The clear button.
    fc->ClearFields(true);
    EXPECT_EQ(inMemory().size(), 4u);

    // An item typed earlier is found among the typed rows, not offered as new.
    ASSERT_TRUE(find(2)) << fc->LastError().toStdString();
    EXPECT_FALSE(fc->IsNovo());
    EXPECT_EQ(f->edDESCR->text(), QStringLiteral("Porca"));
    EXPECT_EQ(f->edVALOR->text(), QStringLiteral("1,50"));
    f->edDESCR->setText(QStringLiteral("Porca sextavada"));
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();

    // Abandoning unsaved changes drops them from that row only.
    ASSERT_TRUE(find(4));
    f->edDESCR->setText(QStringLiteral("Rebite (não confirmado)"));
    ASSERT_TRUE(fc->AbandonarAlteracoes());
    fc->ClearFields(true);

    // Deleting the table's item and a typed one.
    ASSERT_TRUE(find(1));
    EXPECT_EQ(f->edDESCR->text(), QStringLiteral("Parafuso"));
    ASSERT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    ASSERT_TRUE(find(3));
    ASSERT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    EXPECT_EQ(inMemory(), (Itens{{2, "Porca sextavada"}, {4, "Rebite"}}));
    EXPECT_EQ(stored(), kTabela) << "a deletion waits for the master too";

    // A key deleted in memory is free, although the table still has it.
    ASSERT_TRUE(find(1));
    EXPECT_TRUE(fc->IsNovo());
    EXPECT_TRUE(f->edDESCR->text().isEmpty());
    fc->ClearFields(true);
    EXPECT_EQ(inMemory().size(), 2u);

    EXPECT_EQ(stored(), kTabela);
    applyOrder();
    EXPECT_EQ(stored(), (Itens{{2, "Porca sextavada"}, {4, "Rebite"}}));
    EXPECT_EQ(storedValue(4), Currency::parse(QStringLiteral("2,00")).raw());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDESCR FROM T_PED_ITEM WHERE BDCODPED = 6")).toString(),
              QStringLiteral("Outro pedido"));
    EXPECT_FALSE(itens->UpdatesPending());
}

TEST_P(FieldsMemory, InsertCancelAndTheClearAfterConfirmingKeepTheOtherRows)
{
    type(2, "Porca", "1,50");
    type(3, "Arruela", "0,25");

    // Insert over a loaded row with unsaved changes (the user lets go).
    ASSERT_TRUE(find(2));
    f->edDESCR->setText(QStringLiteral("Porca torta"));
    ASSERT_TRUE(fc->Insert()) << fc->LastError().toStdString();
    EXPECT_EQ(inMemory(), (Itens{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}}));

    // Cancel of a new row and of an edited one.
    f->edSEQ->setText(QStringLiteral("9"));
    f->edDESCR->setText(QStringLiteral("Nunca"));
    fc->Cancel();
    ASSERT_TRUE(find(3));
    ASSERT_TRUE(fc->Edit());
    f->edDESCR->setText(QStringLiteral("Arruela lisa"));
    fc->Cancel();
    EXPECT_EQ(f->edDESCR->text(), QStringLiteral("Arruela"));
    EXPECT_EQ(inMemory(), (Itens{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}}));

    // The clear after a confirmation and after a deletion.
    fc->SetLimparAposConfirmar(true);
    type(4, "Rebite", "2,00");
    ASSERT_TRUE(find(1));
    ASSERT_TRUE(fc->Excluir());
    EXPECT_EQ(inMemory(), (Itens{{2, "Porca"}, {3, "Arruela"}, {4, "Rebite"}}));
    EXPECT_EQ(stored(), kTabela);
}

TEST_P(FieldsMemory, AFailedConfirmationPutsBackOnlyTheRowOnScreen)
{
    type(2, "Porca", "1,50");
    type(3, "Arruela", "0,25");
    const Itens before{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}};

    enum Way { Flag, Throw, PostsThenAborts, PostsThenThrows };
    for (bool novo : {true, false})
        for (Way way : {Flag, Throw, PostsThenAborts, PostsThenThrows}) {
            SCOPED_TRACE(std::string(novo ? "new row" : "loaded row") + ", way " + std::to_string(int(way)));
            fc->BeforePost = [&](TFieldsContainer &, bool &abort) {
                if (way == PostsThenAborts || way == PostsThenThrows)
                    itens->Post();
                if (way == Throw || way == PostsThenThrows)
                    throw std::runtime_error("Item bloqueado.");
                abort = true;
            };
            ASSERT_TRUE(find(novo ? 7 : 2));
            f->edDESCR->setText(QStringLiteral("Recusado"));
            EXPECT_FALSE(fc->Confirmar());
            EXPECT_EQ(inMemory(), before);
            EXPECT_EQ(f->edDESCR->text(), QStringLiteral("Recusado")) << "the typed text stays on screen";
            fc->BeforePost = nullptr;
            fc->ClearFields(true);
        }

    // After the refusals the row is still confirmable.
    ASSERT_TRUE(find(8));
    f->edDESCR->setText(QStringLiteral("Pino"));
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    applyOrder();
    EXPECT_EQ(stored(), (Itens{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}, {8, "Pino"}}));
}

TEST_P(FieldsMemory, NewCodesCountTheTypedRowsAndTheTable)
{
    fc->SetGeraNovoCodigo(true);
    for (const char *descr : {"Porca", "Arruela", "Rebite"}) {
        ASSERT_TRUE(fc->Insert());
        f->edDESCR->setText(QString::fromLatin1(descr));
        ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    }
    EXPECT_EQ(inMemory(), (Itens{{1, "Parafuso"}, {2, "Porca"}, {3, "Arruela"}, {4, "Rebite"}}));

    // The table's item deleted in memory keeps its code taken until applied.
    ASSERT_TRUE(find(1));
    ASSERT_TRUE(fc->Excluir());
    ASSERT_TRUE(fc->Insert());
    f->edDESCR->setText(QStringLiteral("Pino"));
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    EXPECT_EQ(f->edSEQ->text(), QStringLiteral("5"));
    applyOrder();
    EXPECT_EQ(stored(), (Itens{{2, "Porca"}, {3, "Arruela"}, {4, "Rebite"}, {5, "Pino"}}));
}

TEST_P(FieldsMemory, WithoutAMasterTheRowsWaitForTheirOwnersCommit)
{
    // A screen that keeps the rows itself applies them when it saves.
    TDAOFactory solto(nullptr, QString(), QStringLiteral("tbPEDITEM"), QStringLiteral("T_PED_ITEM"), dtFireBird, tpMemory);
    solto.CommandText(QStringLiteral("SELECT * FROM T_PED_ITEM WHERE BDCODEMP = ? AND BDCODPED = ?"), eaNone, false, {1, 5});
    fc->SetDAOFactory(&solto);
    type(2, "Porca", "1,50");
    type(3, "Arruela", "0,25");
    ASSERT_TRUE(find(1));
    ASSERT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    EXPECT_EQ(stored(), kTabela);

    EXPECT_EQ(solto.Commit(), 3);
    EXPECT_EQ(stored(), (Itens{{2, "Porca"}, {3, "Arruela"}}));
}

ZORV_ON_EACH_BACKEND(FieldsMemory);

} // namespace
