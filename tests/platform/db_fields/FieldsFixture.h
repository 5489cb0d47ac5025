/*
 * Builds a complete form, two tables and the container that binds them, so that derived tests can
 * type into controls and check what reaches the database. SetUp creates the tables, then the two
 * factories, then the form, and finally registers the controls with the container and attaches the
 * master factory. Tests enter a key through open(), change controls and confirm through the
 * container, then read the stored columns with direct SQL so that the container does not vouch for
 * itself. TearDown releases things in the opposite direction, with the database last.
 */
#pragma once
// A small register screen for the field-container tests: a table with one
// column of each kind, a detail table, the controls bound to them and a
// log of the events in the order they were raised.

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

// The top widget is declared first because the initializers of the other members take its address.
// It is the Qt parent of the controls and deletes them when it is destroyed, so the raw pointers
// need no delete and must not be used after the form is gone.
struct CadForm {
    QWidget top;
    QLineEdit *edCODEMP = new QLineEdit(&top);
    QLineEdit *edCODIGO = new QLineEdit(&top);
    QLineEdit *edNOME = new QLineEdit(&top);
    QCheckBox *ckATIVO = new QCheckBox(QStringLiteral("&Ativo"), &top);
    QCheckBox *ckBLOQ = new QCheckBox(QStringLiteral("Bloqueado"), &top);
    QLineEdit *edVALOR = new QLineEdit(&top);
    QDateEdit *dtDATA = new QDateEdit(&top);
    QLineEdit *edVENC = new QLineEdit(&top);
    QComboBox *cbTIPO = new QComboBox(&top);
    QComboBox *cbCATEG = new QComboBox(&top);
    QSpinBox *spQTDE = new QSpinBox(&top);
    QPlainTextEdit *mmOBS = new QPlainTextEdit(&top);
    QLineEdit *edCRIADO = new QLineEdit(&top);

    CadForm()
    {
        // The object names are functional: the container derives the column from them, so edNOME
        // binds to BDNOME. They must be set before the controls are added to it.
        const std::pair<QWidget *, const char *> names[] = {
            {edCODEMP, "edCODEMP"}, {edCODIGO, "edCODIGO"}, {edNOME, "edNOME"}, {ckATIVO, "ckATIVO"},
            {ckBLOQ, "ckBLOQ"},     {edVALOR, "edVALOR"},   {dtDATA, "dtDATA"}, {edVENC, "edVENC"},
            {cbTIPO, "cbTIPO"},     {cbCATEG, "cbCATEG"},   {spQTDE, "spQTDE"}, {mmOBS, "mmOBS"},
            {edCRIADO, "edCRIADO"}};
        for (const auto &[w, n] : names)
            w->setObjectName(QString::fromLatin1(n));
        dtDATA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // A QDateEdit cannot be empty, so its minimum date plays that part: at 01/01/1900 it shows
        // the special text, a single space, and the tests expect NULL to be stored.
        dtDATA->setMinimumDate(QDate(1900, 1, 1));
        dtDATA->setSpecialValueText(QStringLiteral(" "));
        // The position of these entries is data, because cbTIPO is bound by index: "Dois" is
        // stored as 2. Reordering them would change the meaning of stored rows. cbCATEG is bound
        // by its text instead.
        cbTIPO->addItems({QStringLiteral("Nenhum"), QStringLiteral("Um"), QStringLiteral("Dois")});
        cbCATEG->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornecedor")});
        spQTDE->setRange(0, 1000);

        // The row labels serve as captions in error messages, without the ampersand and the colon:
        // "&Empresa:" is reported as "Empresa". Changing a label therefore changes the messages
        // tests expect.
        auto *form = new QFormLayout(&top);
        form->addRow(QStringLiteral("&Empresa:"), edCODEMP);
        form->addRow(QStringLiteral("Código:"), edCODIGO);
        form->addRow(QStringLiteral("Nome:"), edNOME);
        form->addRow(ckATIVO);
        form->addRow(ckBLOQ);
        form->addRow(QStringLiteral("Valor:"), edVALOR);
        form->addRow(QStringLiteral("Data:"), dtDATA);
        form->addRow(QStringLiteral("Vencimento:"), edVENC);
        form->addRow(QStringLiteral("Tipo:"), cbTIPO);
        form->addRow(QStringLiteral("Categoria:"), cbCATEG);
        form->addRow(QStringLiteral("Quantidade:"), spQTDE);
        form->addRow(QStringLiteral("Observação:"), mmOBS);
        form->addRow(QStringLiteral("Criado por:"), edCRIADO);
    }
};

class FieldsTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // The CHECK on BDNOME gives tests a value that passes the controls but is refused by the
        // database. BDATIVO is text and BDBLOQ an integer although both are bound as booleans, so
        // both stored forms are exercised.
        Sql::exec(conn(), QStringLiteral(
                              "CREATE TABLE T_CAD (BDCODEMP INTEGER NOT NULL, BDCODIGO INTEGER NOT NULL, "
                              "BDNOME VARCHAR(40) NOT NULL CHECK (BDNOME <> 'PROIBIDO'), BDATIVO VARCHAR(5), "
                              "BDBLOQ INTEGER, BDVALOR CURRENCY, BDDATA DATE, BDVENC DATE, BDTIPO INTEGER, "
                              "BDCATEG VARCHAR(20), BDQTDE INTEGER, BDOBS VARCHAR(200), BDCRIADO VARCHAR(20), "
                              "CONSTRAINT PK_T_CAD PRIMARY KEY (BDCODEMP, BDCODIGO))"));
        // The detail key repeats the master's two columns and adds BDSEQ. A negative BDVALOR makes
        // a detail row fail in the database.
        Sql::exec(conn(), QStringLiteral("CREATE TABLE T_CAD_ITEM (BDCODEMP INTEGER NOT NULL, BDCODIGO INTEGER NOT NULL, "
                                         "BDSEQ INTEGER NOT NULL, BDVALOR CURRENCY NOT NULL CHECK (BDVALOR >= 0), "
                                         "CONSTRAINT PK_T_CAD_ITEM PRIMARY KEY (BDCODEMP, BDCODIGO, BDSEQ))"));
        Connection::setDefaultConnection(&conn());

        mgr = std::make_unique<TDAOFactory>(nullptr, QString(), QStringLiteral("tbCAD"), QStringLiteral("T_CAD"));
        itens = std::make_unique<TDAOFactory>(nullptr, QString(), QStringLiteral("tbCADITEM"),
                                              QStringLiteral("T_CAD_ITEM"), dtFireBird, tpMemory);
        // The master receives a plain pointer; the fixture's unique_ptr still owns the detail
        // factory.
        mgr->AddAggregateDAO(itens.get());
        f = std::make_unique<CadForm>();
        fc = std::make_unique<TFieldsContainer>();
        // The items marked true are the two columns of the table's primary key. The order of these
        // calls is also the order in which input errors are listed.
        fc->Add(f->edCODEMP, ltInteger, true);
        fc->Add(f->edCODIGO, ltInteger, true);
        fc->Add(f->edNOME, ltString);
        fc->Add(f->ckATIVO, ltBoolean);
        fc->Add(f->ckBLOQ, ltBoolean);
        fc->Add(f->edVALOR, ltCurrency);
        fc->Add(f->dtDATA, ltDate);
        fc->Add(f->edVENC, ltDate);
        fc->Add(f->cbTIPO, ltComboBox_Index);
        fc->Add(f->cbCATEG, ltString);
        fc->Add(f->spQTDE, ltInteger);
        fc->Add(f->mmOBS, ltMemo);
        fc->Add(f->edCRIADO, ltString, false, /*readOnly*/ true);
        fc->SetDAOFactory(mgr.get());
    }
    void TearDown() override
    {
        // The container goes first because it was given pointers to the controls and to the master
        // factory. The default connection is cleared only when the factories are gone, and before
        // the base class finishes its own teardown.
        fc.reset();
        f.reset();
        itens.reset();
        mgr.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void addRow(int emp, int cod, const QString &nome)
    {
        // Only the NOT NULL columns are filled, leaving the others null. The row is written
        // without the container, so no events are raised and no control changes.
        Sql::exec(conn(), QStringLiteral("INSERT INTO T_CAD (BDCODEMP, BDCODIGO, BDNOME) VALUES (?, ?, ?)"),
                  {emp, cod, nome});
    }
    qint64 count(const char *table)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; the same goes
        // for the column name in column(), whose key values are bound.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
    }
    QVariant column(int emp, int cod, const char *col)
    {
        // Returns the value as stored, before any conversion for display: money comes back as its
        // scaled integer, so 10,00 reads as 100000.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM T_CAD WHERE BDCODEMP = ? AND BDCODIGO = ?").arg(QString::fromLatin1(col)),
                           {emp, cod});
    }
    // Opens the record of the typed key, as leaving the key edit does.
    bool open(const QString &emp, const QString &cod)
    {
        f->edCODEMP->setText(emp);
        f->edCODIGO->setText(cod);
        return fc->FindKeyLoadFields();
    }

    // Every event appends its name to `events`.
    void logEvents()
    {
        // Builds a handler that carries its own event name. Only the pointer is kept, which works
        // because the names are string literals and outlive the test.
        auto note = [this](const char *name) {
            return [this, name](TFieldsContainer &) { events.emplace_back(name); };
        };
        fc->BeforeLoadFields = note("BeforeLoadFields");
        fc->AfterLoadFields = note("AfterLoadFields");
        fc->OnClearFields = note("ClearFields");
        fc->AfterInsert = note("AfterInsert");
        fc->AfterEdit = note("AfterEdit");
        fc->AfterPermissions = note("AfterPermissions");
        fc->OnMensagemAbandonarAlteracoes = note("MensagemAbandonarAlteracoes");
        // Handlers with a bool parameter do not fit note(). They leave the flag untouched, so
        // logging does not alter the outcome of validation, posting or deletion.
        fc->OnValidateOK = [this](TFieldsContainer &, bool &) { events.emplace_back("ValidateOK"); };
        fc->BeforeConfirmation = note("BeforeConfirmation");
        fc->BeforePost = [this](TFieldsContainer &, bool &) { events.emplace_back("BeforePost"); };
        fc->AfterApplyUpdates = note("AfterApplyUpdates");
        fc->AfterConfirmationAggregates = note("AfterConfirmationAggregates");
        fc->AfterConfirmation = note("AfterConfirmation");
        fc->AfterPostClick = note("AfterPostClick");
        fc->BeforeDelete = [this](TFieldsContainer &, bool &) { events.emplace_back("BeforeDelete"); };
        fc->AfterDelete = note("AfterDelete");
    }

    // Members are destroyed in reverse order of declaration, so even without TearDown the
    // container would go before the form and the factories it refers to.
    std::unique_ptr<TDAOFactory> mgr;
    std::unique_ptr<TDAOFactory> itens;
    std::unique_ptr<CadForm> f;
    std::unique_ptr<TFieldsContainer> fc;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace zorv::test
