// The tree-import review (groups beside their rows, one transaction to
// store them) and the layout generator's delimiter rule.
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/services/TUtilImportacao_Padrao_Treeview.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"
#include "platform/ui/TfrImportacao_Padrao_Itens_TreeView_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Banks read from a file: stored into TBANCOS; a bank without a name is an error.
class TImportaBancosTeste : public TUtilImportacao_Padrao_Treeview {
public:
    // Both groups get their fields and data set here, so bancos and agencias can take rows as soon
    // as the object exists. The order of the AddGrupo calls matters: the tree test expects Bancos
    // at index 0 and Agências at index 1.
    explicit TImportaBancosTeste(QObject *owner = nullptr) : TUtilImportacao_Padrao_Treeview(owner)
    {
        bancos = AddGrupo(QStringLiteral("Bancos"));
        bancos->AddFieldDef(QStringLiteral("BDCODBAN"), FieldType::Integer);
        bancos->AddFieldDef(QStringLiteral("BDNOMBAN"), FieldType::String, 100);
        bancos->CreateDataSet();
        agencias = AddGrupo(QStringLiteral("Agências"));
        agencias->AddFieldDef(QStringLiteral("BDCODAG"), FieldType::String, 10);
        agencias->CreateDataSet();
    }
    ClientDataSet *bancos = nullptr;
    ClientDataSet *agencias = nullptr;

protected:
    void ConsisteDados(TInconsistencias_QZM &lista) override
    {
        // Walks the group with its own cursor. Names are trimmed first, so a name made of spaces
        // counts as missing just as an empty one does. A finding is added for every bad row; the
        // loop does not stop at the first.
        for (bancos->First(); !bancos->Eof(); bancos->Next())
            if (bancos->FN("BDNOMBAN").AsString().trimmed().isEmpty())
                lista.Add_Erro(QStringLiteral("Banco %1 sem nome.").arg(bancos->FN("BDCODBAN").AsInteger()));
    }
    // Inserts row by row on the connection it is handed and neither begins nor commits anything. A
    // refused INSERT has to leave the loop as an exception, with the earlier rows already sent, so
    // undoing them is the caller's job. The agencias rows are not stored at all.
    void Grava(Connection &c) override
    {
        for (bancos->First(); !bancos->Eof(); bancos->Next())
            Sql::exec(c, QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                      {bancos->FN("BDCODBAN").AsInteger(), bancos->FN("BDNOMBAN").AsString()});
    }
};

class TfrRevisaoBancosTeste : public TfrImportacao_Padrao_Itens_TreeView_QZM {
public:
    using TfrImportacao_Padrao_Itens_TreeView_QZM::TfrImportacao_Padrao_Itens_TreeView_QZM;
    // Null until the base calls CreateUtilImportacao; the tests read it after the screen has been
    // shown.
    TImportaBancosTeste *worker = nullptr;

protected:
    // One assignment serves two users: the base receives the worker through its base type, while
    // the tests keep the concrete pointer and can reach bancos and agencias directly.
    TUtilImportacao_Padrao_Treeview *CreateUtilImportacao() override { return worker = new TImportaBancosTeste(this); }
    bool EditaGrupo(const QString &grupo) const override { return grupo == QStringLiteral("Bancos"); }
    // Hands out the same agencias set whichever bank row is current. Null for another group means
    // its rows have no items, which the tree test sees as a disabled grItens.
    ClientDataSet *ItensDoRegistro(const QString &grupo) override
    {
        return grupo == QStringLiteral("Bancos") ? worker->agencias : nullptr;
    }
};

// Overrides nothing, so the delimiter test runs against the base's own behaviour.
class TfrGeradorTeste : public TfrGeradorIntegracao_Padrao_QZM {
public:
    using TfrGeradorIntegracao_Padrao_QZM::TfrGeradorIntegracao_Padrao_QZM;
};

class ImportacaoGeradorTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        // The table starts with one bank, so the counts below start from 1, and code 1 is the one
        // a later INSERT collides with.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (1, 'Banco Um')"));
    }
    void TearDown() override
    {
        // The default is a plain pointer to the fixture's connection, so it is cleared before the
        // base fixture takes that connection down.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    int bancos() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TBANCOS")).toInt(); }
};

TEST_P(ImportacaoGeradorTest, TheTreeListsTheGroupsAndTheGridFollowsTheChosenNode)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrRevisaoBancosTeste);
    tela->worker->bancos->AppendRecord({2, QStringLiteral("Banco Dois")});
    tela->worker->bancos->AppendRecord({3, QStringLiteral("Banco Três")});
    tela->worker->agencias->AppendRecord({QStringLiteral("0001")});
    // The rows were appended behind the screen's back after it was shown, so the tree is built
    // again before anything is checked.
    tela->MontaArvore();

    ASSERT_EQ(tela->tvGrupos->topLevelItemCount(), 2);
    EXPECT_EQ(tela->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Bancos"));
    EXPECT_EQ(tela->tvGrupos->topLevelItem(1)->text(0), QStringLiteral("Agências"));
    EXPECT_EQ(tela->GrupoAtual(), tela->worker->bancos) << "the first group is chosen at first";
    EXPECT_EQ(tela->grGrid->model()->rowCount(), 2);
    EXPECT_TRUE(tela->grItens->isEnabled()) << "the bank rows have items";
    EXPECT_EQ(tela->grItens->model()->rowCount(), 1);

    // Choosing the node is enough: no method of the screen is called, so the grid has to follow
    // the tree's own change of current item.
    tela->tvGrupos->setCurrentItem(tela->tvGrupos->topLevelItem(1));
    EXPECT_EQ(tela->GrupoAtual(), tela->worker->agencias);
    EXPECT_EQ(tela->GrupoAtualNome(), QStringLiteral("Agências"));
    EXPECT_EQ(tela->grGrid->model()->rowCount(), 1);
    EXPECT_FALSE(tela->grItens->isEnabled());
    EXPECT_EQ(tela->grGrid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Rebuilding the tree keeps the chosen node; an unknown text binds nothing.
    tela->MontaArvore();
    EXPECT_EQ(tela->GrupoAtual(), tela->worker->agencias);
    EXPECT_EQ(tela->PesquisaDAONodo(QStringLiteral("Contas")), nullptr);
    // The group was added as Bancos, so the refusal of bancos also shows that the comparison
    // ignores case.
    EXPECT_THROW(tela->worker->AddGrupo(QStringLiteral("bancos")), EZorvanta) << "nodes are found by their text";
}

TEST_P(ImportacaoGeradorTest, ImportStoresEverythingInOneTransactionOrNothing)
{
    ScreenDriver d;
    TInconsistencias_QZM listaDoAbridor;
    TListaObj params;
    // The nil fills position 0 so that the list lands at position 1, where the screen looks for
    // it.
    params.AddNil().AddRef(&listaDoAbridor);
    // The screen may delete itself on closing at the end of this test; a QPointer turns null then,
    // where a plain pointer would dangle.
    QPointer<TfrRevisaoBancosTeste> tela = d.exibe(new TfrRevisaoBancosTeste, params);
    EXPECT_EQ(tela->worker->Inconsistencias(), &listaDoAbridor) << "[1] is the findings list the worker reports to";
    ClientDataSet *b = tela->worker->bancos;

    // A bank without a name: the findings are shown and nothing is stored.
    b->AppendRecord({2, QStringLiteral("Banco Dois")});
    b->AppendRecord({3, QString()});
    d.click(QStringLiteral("spImportar"));
    QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().contains(QStringLiteral("Banco 3 sem nome."))) << m.front().toStdString();
    EXPECT_EQ(bancos(), 1);
    EXPECT_FALSE(tela->Importou());

    // A failure halfway (a bank that exists already) undoes the rows before it.
    b->Last();
    // The rows become 2 Banco Dois and 1 Repetido, in that order. Bank 2 must come first: it is
    // inserted without trouble, then code 1 hits the seeded row, so there is something to undo.
    b->Edit();
    b->FN("BDCODBAN").SetValue(1);
    b->FN("BDNOMBAN").SetValue(QStringLiteral("Repetido"));
    b->Post();
    d.click(QStringLiteral("spImportar"));
    m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.front().startsWith(QStringLiteral("Não foi possível importar os dados."))) << m.front().toStdString();
    EXPECT_EQ(bancos(), 1) << "bank 2 went in before the failure and was undone";

    // Corrected: both go in, the user is told, the review closes.
    b->Edit();
    // No Last() before this edit: it relies on the cursor still standing on the second row, the
    // one whose INSERT failed.
    b->FN("BDCODBAN").SetValue(3);
    b->Post();
    // Set just before the run that should succeed, since the two refused imports above still need
    // the screen.
    tela->setAttribute(Qt::WA_DeleteOnClose);
    // F9 takes the same road as a click on spImportar.
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação realizada com sucesso.")});
    // The seeded bank plus banks 2 and 3.
    EXPECT_EQ(bancos(), 3);
    // Deletion on close is deferred to the event loop, so events are processed before looking. The
    // check after it accepts both a deleted and a merely hidden screen.
    ScreenDriver::processEvents();
    EXPECT_TRUE(!tela || !tela->isVisible());
}

TEST_P(ImportacaoGeradorTest, AReviewWithoutWorkerHasNothingToImport)
{
    ScreenDriver d;
    // The base screen is used as it is, with no CreateUtilImportacao of its own to supply a
    // worker.
    auto *tela = d.exibe(new TfrImportacao_Padrao_TreeView_QZM);
    EXPECT_EQ(tela->tvGrupos->topLevelItemCount(), 0);
    d.click(QStringLiteral("spImportar"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há dados para importar.")});
}

TEST_P(ImportacaoGeradorTest, ADelimitedLayoutNeedsItsDelimiterBeforeSaving)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrGeradorTeste);
    EXPECT_FALSE(tela->edDelimitador->isEnabled()) << "a fixed-width layout has no delimiter";
    d.click(QStringLiteral("ckComDelimitador"));
    ASSERT_TRUE(tela->edDelimitador->isEnabled());
    // An empty text and a single space are both refused, so a space cannot serve as the delimiter.
    for (const char *vazio : {"", " "}) {
        tela->edDelimitador->setText(QString::fromLatin1(vazio));
        // Focus is moved away first; otherwise finding it on edDelimitador afterwards would not
        // prove that spOK put it there.
        d.focus(QStringLiteral("edModelo"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Campo obrigatório não preenchido, por favor verifique.")});
        EXPECT_EQ(d.focusedName(), QStringLiteral("edDelimitador"));
    }
    d.type(QStringLiteral("edDelimitador"), QStringLiteral(";"));
    EXPECT_EQ(tela->Delimitador(), QLatin1Char(';'));
    // Unticking clears the delimiter: a fixed-width layout keeps none.
    d.click(QStringLiteral("ckComDelimitador"));
    EXPECT_TRUE(tela->edDelimitador->text().isEmpty());
    EXPECT_FALSE(tela->edDelimitador->isEnabled());
    EXPECT_EQ(tela->Delimitador(), QChar());
}

// The tests above are parameterised, and a TEST_P suite runs nothing until it is instantiated for
// its parameters.
ZORV_ON_EACH_BACKEND(ImportacaoGeradorTest);

} // namespace
