// Confirming and deleting through the field container: the order of the
// events, refusals and aborts, database failures, new codes and the
// aggregates posted and deleted with the record.

#include "FieldsFixture.h"

#include <stdexcept>

using namespace zorv;
using namespace zorv::test;

namespace {

// Drives Confirmar and Excluir on the container fc and checks, after each call, the places that
// have to agree: the rows in the tables, the state and fields of the manager mgr, the text in the
// controls of f, and LastError. A test opens or inserts a record, types into the controls,
// installs handlers on fc and then confirms or deletes. Results are read back with SQL through
// stored(), column(), count() and Sql::scalar, so a value that only sits in memory does not pass
// for a saved one. A handler stays installed until it is replaced or set to nullptr, so the order
// of the steps inside a test matters.
class FieldsConfirm : public FieldsTest {
protected:
    // Leaves the detail row posted in itens only; the table gets it when Confirmar runs. The
    // master's key is not set here, yet the rows are later found under BDCODEMP and BDCODIGO of
    // the record confirmed. The amount is text with a decimal comma, such as "5,50".
    void addItem(int seq, const char *valor)
    {
        // Opened only when not yet active, so a second call adds to the rows of the first instead
        // of starting over.
        if (!itens->Active())
            itens->SelectVazio();
        itens->Append();
        itens->FN("BDSEQ").SetAsInteger(seq);
        itens->FN("BDVALOR").SetAsCurrency(Currency::parse(QString::fromLatin1(valor)));
        itens->Post();
    }
    // The name stored for the key on screen.
    QString stored() { return column(f->edCODEMP->text().toInt(), f->edCODIGO->text().toInt(), "BDNOME").toString(); }
};

TEST_P(FieldsConfirm, EventsRunInTheFrameworkOrder)
{
    logEvents();
    // What the handlers see at the moments that matter.
    fc->BeforePost = [this](TFieldsContainer &, bool &) {
        events.emplace_back("BeforePost");
        EXPECT_EQ(mgr->FN("BDNOME").AsString(), f->edNOME->text());   // written before the post
        // At this moment the manager already has the new name and the table still has the old one:
        // nothing for the insert, "Ana" for the later edit to "Ana Maria". The literal ties this
        // handler to the names typed below.
        EXPECT_EQ(stored(), fc->IsNovo() ? QString() : QStringLiteral("Ana"));
        // An extra entry right after "BeforePost", so that comparing the event lists also checks
        // the manager's state at the post.
        events.emplace_back(mgr->GetState() == sdInsertDAO ? "(inserting)" : "(editing)");
    };
    fc->AfterApplyUpdates = [this](TFieldsContainer &) {
        events.emplace_back("AfterApplyUpdates");
        EXPECT_EQ(stored(), f->edNOME->text());   // committed already
    };

    // A key that does not exist starts a new record.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("3")));
    // A missing key is no failure for open(). Neither a load event nor ClearFields shows up, and
    // the key typed stays in use.
    EXPECT_EQ(events, (Events{"AfterInsert", "AfterPermissions"}));
    EXPECT_TRUE(fc->IsNovo());
    EXPECT_EQ(mgr->GetState(), sdInsertDAO);
    EXPECT_EQ(mgr->FN("BDCODIGO").AsInteger(), 3);   // the key fields come from the key controls

    events.clear();
    f->edNOME->setText(QStringLiteral("Ana"));
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    const Events confirmed{"ValidateOK",         "BeforeConfirmation",          "BeforePost",        "(inserting)",
                           "AfterApplyUpdates", "AfterConfirmationAggregates", "AfterConfirmation", "AfterPostClick"};
    EXPECT_EQ(events, confirmed);

    // The same record confirmed again is an edit.
    events.clear();
    f->edNOME->setText(QStringLiteral("Ana Maria"));
    ASSERT_TRUE(fc->Confirmar());
    Events edited = confirmed;
    // Index 3 is the state marker: ValidateOK is 0, BeforeConfirmation 1, BeforePost 2. Adding an
    // event before it in the confirmed list means moving this index too.
    edited[3] = "(editing)";
    EXPECT_EQ(events, edited);
    EXPECT_EQ(count("T_CAD"), 1);

    // Loading an existing record.
    events.clear();
    ASSERT_TRUE(fc->Insert());
    // Unlike opening a missing key, Insert() clears the controls first.
    EXPECT_EQ(events, (Events{"ClearFields", "AfterInsert", "AfterPermissions"}));
    events.clear();
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("3")));
    EXPECT_EQ(events, (Events{"BeforeLoadFields", "AfterLoadFields", "AfterPermissions"}));
    events.clear();
    ASSERT_TRUE(fc->Edit());
    EXPECT_EQ(events, Events{"AfterEdit"});
    EXPECT_EQ(mgr->GetState(), sdEditDAO);

    // Deleting: the handler still sees the record in the table.
    events.clear();
    fc->BeforeDelete = [this](TFieldsContainer &, bool &) {
        events.emplace_back("BeforeDelete");
        EXPECT_EQ(mgr->FN("BDCODIGO").AsInteger(), 3);
        EXPECT_EQ(count("T_CAD"), 1);
    };
    // The deletion starts while the manager is still in sdEditDAO from the Edit() above, so an
    // open edit must not stand in its way.
    ASSERT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    EXPECT_EQ(events, (Events{"BeforeDelete", "AfterDelete", "ClearFields"}));
    EXPECT_EQ(count("T_CAD"), 0);
    EXPECT_EQ(f->edCODIGO->text(), QString());
    EXPECT_TRUE(fc->IsNovo());

    // Clearing after each confirmation, when the screen asks for it.
    fc->SetLimparAposConfirmar(true);
    // Code 5 does not exist, so this is an insert again and the unchanged confirmed list, with
    // "(inserting)", applies.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("5")));
    f->edNOME->setText(QStringLiteral("Bia"));
    events.clear();
    ASSERT_TRUE(fc->Confirmar());
    Events cleared = confirmed;
    // The clearing comes last, after AfterConfirmation and AfterPostClick, so those handlers can
    // still read the controls.
    cleared.push_back("ClearFields");
    EXPECT_EQ(events, cleared);
    EXPECT_EQ(f->edNOME->text(), QString());
}

TEST_P(FieldsConfirm, ARefusedValidationWritesNothing)
{
    addRow(1, 1, QStringLiteral("Ana"));
    bool refuse = true;
    int beforeConfirmation = 0;
    // Captures refuse by reference: setting it to false further down lets the same handler accept.
    fc->OnValidateOK = [&](TFieldsContainer &, bool &inconsistent) { inconsistent = refuse; };
    fc->BeforeConfirmation = [&](TFieldsContainer &) { ++beforeConfirmation; };

    // An existing record: the row and the manager keep the loaded values.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
    f->edNOME->setText(QStringLiteral("Bia"));
    EXPECT_FALSE(fc->Confirmar());
    // A refusal through the flag is not reported as an error, so LastError stays empty.
    EXPECT_EQ(fc->LastError(), QString());
    EXPECT_EQ(beforeConfirmation, 0);
    EXPECT_EQ(column(1, 1, "BDNOME").toString(), QStringLiteral("Ana"));
    EXPECT_EQ(mgr->FN("BDNOME").AsString(), QStringLiteral("Ana"));
    EXPECT_EQ(mgr->GetState(), sdBrowserDAO);
    EXPECT_FALSE(mgr->UpdatesPending());
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Bia"));

    // A new record: nothing inserted.
    ASSERT_TRUE(fc->Insert());
    f->edCODEMP->setText(QStringLiteral("1"));
    f->edCODIGO->setText(QStringLiteral("2"));
    f->edNOME->setText(QStringLiteral("Carla"));
    EXPECT_FALSE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 1);

    refuse = false;
    // Nothing is typed again, so this passes only if the refused attempt left the new record's key
    // and name in the controls. BeforeConfirmation then counts 1, because both refused attempts
    // stopped ahead of it.
    ASSERT_TRUE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 2);
    EXPECT_EQ(beforeConfirmation, 1);
}

TEST_P(FieldsConfirm, AnAbortBeforeThePostRollsTheManagerBack)
{
    addRow(1, 1, QStringLiteral("Ana"));
    enum Way { Flag, Throw, HandlerRollsBack };
    for (Way way : {Flag, Throw, HandlerRollsBack}) {
        SCOPED_TRACE(int(way));
        // Reopened on each pass, because the previous abort leaves "Bia" in the control while the
        // table still has "Ana".
        ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
        f->edNOME->setText(QStringLiteral("Bia"));
        fc->BeforePost = [&](TFieldsContainer &, bool &abort) {
            addItem(1, "5,00");   // an aggregate row written by the handler goes too
            switch (way) {
            case Flag: abort = true; break;
            case Throw: throw std::runtime_error("Período bloqueado.");
            // Neither the flag nor an exception tells the container about this one. Confirmar
            // still has to notice that the handler rolled the manager back, and return false.
            case HandlerRollsBack: mgr->RollBack(); break;
            }
        };
        EXPECT_FALSE(fc->Confirmar());
        // Only the exception brings a text of its own, and it has to reach LastError with its
        // accent intact.
        EXPECT_EQ(fc->LastError().contains(QStringLiteral("Período bloqueado.")), way == Throw);
        EXPECT_EQ(column(1, 1, "BDNOME").toString(), QStringLiteral("Ana"));
        EXPECT_EQ(mgr->FN("BDNOME").AsString(), QStringLiteral("Ana"));
        EXPECT_EQ(mgr->GetState(), sdBrowserDAO);
        EXPECT_FALSE(mgr->UpdatesPending());
        EXPECT_EQ(f->edNOME->text(), QStringLiteral("Bia"));
    }

    // A new record aborted stays a new record with its key, ready to confirm again.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("2")));
    f->edNOME->setText(QStringLiteral("Carla"));
    fc->BeforePost = [](TFieldsContainer &, bool &abort) { abort = true; };
    EXPECT_FALSE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 1);
    // The rollback must not drop to browse here as it does for an existing record: without the
    // insert state and key 2, the second Confirmar below would have nothing to insert.
    EXPECT_EQ(mgr->GetState(), sdInsertDAO);
    EXPECT_EQ(mgr->FN("BDCODIGO").AsInteger(), 2);
    fc->BeforePost = nullptr;
    ASSERT_TRUE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 2);
    EXPECT_EQ(count("T_CAD_ITEM"), 0);   // none of the aborted aggregate rows
}

TEST_P(FieldsConfirm, ADatabaseFailureLeavesTableManagerAndControlsAsTheyWere)
{
    addRow(1, 1, QStringLiteral("Ana"));
    QStringList errors;
    fc->OnErro = [&](TFieldsContainer &, const QString &message) { errors << message; };
    // Counts commits. It stays 0 after a refused update and ends at 2: the corrected "Ana Paula"
    // and the insert of "Bia".
    int after = 0;
    fc->AfterApplyUpdates = [&](TFieldsContainer &) { ++after; };

    // An update the table refuses.
    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
    // The name the table refuses; the failure therefore comes from the database, after validation
    // and BeforePost have passed.
    f->edNOME->setText(QStringLiteral("PROIBIDO"));
    f->edVALOR->setText(QStringLiteral("2,50"));
    EXPECT_FALSE(fc->Confirmar());
    ASSERT_EQ(errors.size(), 1);
    // Only the first line of the message is fixed; the text after the line break is not compared.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível gravar o registro.\n")));
    EXPECT_EQ(fc->LastError(), errors[0]);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(column(1, 1, "BDNOME").toString(), QStringLiteral("Ana"));
    EXPECT_TRUE(column(1, 1, "BDVALOR").isNull());
    EXPECT_EQ(mgr->FN("BDNOME").AsString(), QStringLiteral("Ana"));
    EXPECT_FALSE(mgr->UpdatesPending());
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("PROIBIDO"));
    EXPECT_EQ(f->edVALOR->text(), QStringLiteral("2,50"));
    // Corrected, it goes through.
    f->edNOME->setText(QStringLiteral("Ana Paula"));
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    EXPECT_EQ(column(1, 1, "BDNOME").toString(), QStringLiteral("Ana Paula"));
    // BDVALOR holds the amount times 10000, so "2,50" is 25000. It was typed before the failed
    // attempt and not again, which shows that the control kept it.
    EXPECT_EQ(column(1, 1, "BDVALOR").toLongLong(), 25000);

    // An insert with a generated code: the code leaves the control again.
    fc->SetGeraNovoCodigo(true);
    ASSERT_TRUE(fc->Insert());
    f->edCODEMP->setText(QStringLiteral("1"));
    f->edNOME->setText(QStringLiteral("PROIBIDO"));
    EXPECT_FALSE(fc->Confirmar());
    // The generated code must not stay behind, or the next attempt would take it for a typed one
    // and keep it instead of working out a new one.
    EXPECT_EQ(f->edCODIGO->text(), QString());
    EXPECT_EQ(count("T_CAD"), 1);
    EXPECT_EQ(mgr->GetState(), sdInsertDAO);

    // A detail row the table refuses takes the master down with it.
    f->edNOME->setText(QStringLiteral("Bia"));
    // The master is valid this time and only the negative detail is refused, so an empty
    // T_CAD_ITEM and an unchanged T_CAD show that both are written in one transaction.
    addItem(1, "-1,00");
    EXPECT_FALSE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 1);
    EXPECT_EQ(count("T_CAD_ITEM"), 0);
    EXPECT_EQ(f->edCODIGO->text(), QString());

    // Confirmed again with nothing changed. It can only succeed if the failed attempt also dropped
    // the refused detail row from itens. The code is 2, one above the highest stored code of
    // company 1.
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    EXPECT_EQ(f->edCODIGO->text(), QStringLiteral("2"));
    EXPECT_EQ(count("T_CAD"), 2);
    EXPECT_EQ(after, 2);
}

TEST_P(FieldsConfirm, ANewRecordWithoutCodeGetsTheNextCodeOfItsCompany)
{
    addRow(1, 1, QStringLiteral("Ana"));
    addRow(1, 5, QStringLiteral("Bia"));
    addRow(2, 9, QStringLiteral("Carla"));
    fc->SetGeraNovoCodigo(true);
    // The next code is the company's highest plus one: company 1 has 1 and 5, so it gets 6 and the
    // gap is not filled. The cases build on each other, so their order matters: the second sees
    // the 6 just saved and gets 7.
    const struct {
        const char *empresa;
        const char *codigo;   // as typed
        const char *expected;
    } cases[] = {
        {"1", "", "6"},
        {"1", "", "7"},     // counts the record just saved
        {"2", "", "10"},
        {"3", "", "1"},     // a company without records
        {"1", "50", "50"},  // a typed code is kept
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.empresa) + "/" + c.codigo);
        // After a confirmation the record stays on screen, so without Insert() the next Confirmar
        // would edit it.
        ASSERT_TRUE(fc->Insert());
        f->edCODEMP->setText(QString::fromLatin1(c.empresa));
        f->edCODIGO->setText(QString::fromLatin1(c.codigo));
        f->edNOME->setText(QStringLiteral("Novo"));
        ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
        EXPECT_EQ(f->edCODIGO->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(column(QString::fromLatin1(c.empresa).toInt(), QString::fromLatin1(c.expected).toInt(), "BDNOME")
                      .toString(),
                  QStringLiteral("Novo"));
    }
    // Three rows to start with plus five confirmed.
    EXPECT_EQ(count("T_CAD"), 8);

    // Switched off, an empty code is just a missing key.
    fc->SetGeraNovoCodigo(false);
    ASSERT_TRUE(fc->Insert());
    f->edCODEMP->setText(QStringLiteral("1"));
    f->edNOME->setText(QStringLiteral("Sem código"));
    EXPECT_FALSE(fc->Confirmar());
    EXPECT_EQ(count("T_CAD"), 8);
}

TEST_P(FieldsConfirm, AggregateRowsArePostedAndDeletedWithTheRecord)
{
    addRow(1, 3, QStringLiteral("Outro"));
    // A detail row of another record, written directly with SQL. It makes the count below 3
    // instead of 2 and must survive the deletion.
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_CAD_ITEM (BDCODEMP, BDCODIGO, BDSEQ, BDVALOR) VALUES (1, 3, 1, ?)"),
              {Currency(7).raw()});

    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("2")));
    f->edNOME->setText(QStringLiteral("Com itens"));
    addItem(1, "10,00");
    addItem(2, "5,50");
    ASSERT_TRUE(fc->Confirmar()) << fc->LastError().toStdString();
    EXPECT_EQ(count("T_CAD_ITEM"), 3);
    // Filtering by the master's key also proves that the rows received it: 10,00 + 5,50 = 15,50,
    // stored as 155000.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT SUM(BDVALOR) FROM T_CAD_ITEM WHERE BDCODEMP = 1 AND BDCODIGO = 2"))
                  .toLongLong(),
              Currency::parse(QStringLiteral("15,50")).raw());
    EXPECT_FALSE(itens->UpdatesPending());

    // Deleting the record takes its rows and leaves the other record's.
    ASSERT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    EXPECT_EQ(count("T_CAD"), 1);
    EXPECT_EQ(count("T_CAD_ITEM"), 1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODIGO FROM T_CAD_ITEM")).toLongLong(), 3);
}

TEST_P(FieldsConfirm, ADeletionCanBeRefusedAndAFailedOneKeepsTheRecord)
{
    addRow(1, 1, QStringLiteral("Ana"));
    int afterDelete = 0;
    fc->AfterDelete = [&](TFieldsContainer &) { ++afterDelete; };

    // Nothing loaded: nothing to delete.
    EXPECT_FALSE(fc->Excluir());
    EXPECT_FALSE(fc->LastError().isEmpty());

    ASSERT_TRUE(open(QStringLiteral("1"), QStringLiteral("1")));
    enum Way { Flag, Throw, HandlerRollsBack };
    // The record is not reopened between passes, so each refused deletion must leave it loaded for
    // the next Excluir.
    for (Way way : {Flag, Throw, HandlerRollsBack}) {
        SCOPED_TRACE(int(way));
        fc->BeforeDelete = [&](TFieldsContainer &, bool &refuse) {
            switch (way) {
            case Flag: refuse = true; break;
            case Throw: throw std::runtime_error("Lançamento bloqueado.");
            // As with confirming, a rollback made by the handler counts as a refusal even though
            // the flag stays false.
            case HandlerRollsBack: mgr->RollBack(); break;
            }
        };
        EXPECT_FALSE(fc->Excluir());
        EXPECT_EQ(count("T_CAD"), 1);
        EXPECT_EQ(mgr->GetState(), sdBrowserDAO);
        EXPECT_EQ(mgr->FN("BDNOME").AsString(), QStringLiteral("Ana"));
        EXPECT_EQ(f->edNOME->text(), QStringLiteral("Ana"));
    }
    EXPECT_EQ(afterDelete, 0);

    // A row the database will not let go.
    fc->BeforeDelete = nullptr;
    // The foreign key makes the database itself reject the deletion of record (1, 1), after the
    // handlers have had their say.
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_CAD_REF (BDCODEMP INTEGER NOT NULL, BDCODIGO INTEGER NOT NULL, "
                                     "CONSTRAINT FK_T_CAD_REF FOREIGN KEY (BDCODEMP, BDCODIGO) "
                                     "REFERENCES T_CAD (BDCODEMP, BDCODIGO))"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_CAD_REF (BDCODEMP, BDCODIGO) VALUES (1, 1)"));
    EXPECT_FALSE(fc->Excluir());
    EXPECT_TRUE(fc->LastError().startsWith(QStringLiteral("Não foi possível excluir o registro.\n")));
    EXPECT_EQ(count("T_CAD"), 1);
    EXPECT_FALSE(mgr->UpdatesPending());
    EXPECT_EQ(mgr->FN("BDNOME").AsString(), QStringLiteral("Ana"));
    EXPECT_EQ(f->edNOME->text(), QStringLiteral("Ana"));
    EXPECT_EQ(afterDelete, 0);

    Sql::exec(conn(), QStringLiteral("DELETE FROM T_CAD_REF"));
    // With the reference gone the same call succeeds without reopening the record, so the failed
    // attempt left it loaded and deletable.
    EXPECT_TRUE(fc->Excluir()) << fc->LastError().toStdString();
    EXPECT_EQ(count("T_CAD"), 0);
    EXPECT_EQ(afterDelete, 1);
}

// TEST_P bodies do not run until they are instantiated with parameter values, so this line has to
// stay for the tests above to run.
ZORV_ON_EACH_BACKEND(FieldsConfirm);

} // namespace
