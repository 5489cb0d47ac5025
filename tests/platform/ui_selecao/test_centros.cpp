// The cost-centre selector: the company's plan ticked by default, the tree
// chooser (a title ticks what is under it), and the work table the reports
// join: written on every change, emptied before each fill, and private to
// the connection that wrote it.
#include "SelecaoFixture.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QLineEdit>

#include <set>

using namespace zorv;

namespace {

// Adds to the group of companies a selector that follows the company edit. The tests change ticks
// through the list or the chooser and then compare two results: the selector's own list of codes
// and, through `tabela`, the work table as a given connection sees it.
class CentrosCusto : public SelecaoTest {
protected:
    void SetUp() override
    {
        SelecaoTest::SetUp();
        sel = new TSelecionaCentroCustos_QZM(tela.get());
        sel->SetEditEmpresa(edEmpresa);
    }
    void TearDown() override
    {
        // The check of the balances reads the database, so it has to come before the base fixture
        // takes the connection away.
        ConfereSaldos(conn());
        SelecaoTest::TearDown();
    }
    // Takes the connection as an argument because the same query gives different rows on each one.
    // The set drops order and duplicates, so only which codes are present is compared.
    std::set<int> tabela(Connection &c)
    {
        std::set<int> out;
        QSqlQuery q = Sql::query(c, TSelecionaCentroCustos_QZM::SubconsultaSelecao());
        while (q.next())
            out.insert(q.value(0).toInt());
        return out;
    }
    std::set<int> tabela() { return tabela(conn()); }
    // Writes one entry of 100000 and a split of the same value over a single cost centre of plan
    // 1. Company and `chave` tie the two rows together, so each call needs a pair not used before.
    void lancamento(int emp, int chave, int centro)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR) "
                                 "VALUES (?, ?, '2024-03-15', 3, 12, 100000)"),
                  {emp, chave});
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR) "
                                 "VALUES (?, 1, ?, 0, ?, 100000)"),
                  {emp, chave, centro});
        // Written by hand: the kept balances follow as after an import.
        TSaldosContabeis::Reconstruir(conn(), emp);
    }
    TSelecionaCentroCustos_QZM *sel = nullptr;
};

TEST_P(CentrosCusto, LoadsThePlanTickedAndWritesTheWorkTable)
{
    empresa(1);
    EXPECT_TRUE(sel->getPossuiCC());
    EXPECT_TRUE(sel->getLista());
    // Titles count as items: the two titles 1 and 6 and the three cost centres 2, 3 and 7 make 5.
    EXPECT_EQ(sel->getCC()->Count(), 5);
    EXPECT_EQ(sel->getCC()->Item(0).classificacao, QStringLiteral("1"));
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("1,2,3,6,7"));
    EXPECT_EQ(sel->getCC()->GetCheckedCount(), 5);
    EXPECT_EQ(tabela(), (std::set<int>{1, 2, 3, 6, 7}));

    // A report filters through the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = 1 AND BDCODTPCC IN (%1)")
                        .arg(TSelecionaCentroCustos_QZM::SubconsultaSelecao())),
              5);
}

TEST_P(CentrosCusto, UntickingATitleUnticksItsCostCentres)
{
    empresa(1);
    // The function given to `responde` does not run here but inside `getLista`, when the second
    // argument asks for the chooser.
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvCentros"));
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem *comercial = linha(tree, 6);
        ASSERT_NE(comercial, nullptr);
        EXPECT_EQ(comercial->childCount(), 1);
        // Changing the title in the tree must carry down at once, which the next line checks on
        // cost centre 7 before anything is confirmed.
        comercial->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(linha(tree, 7)->checkState(0), Qt::Unchecked);
        // Unticking one cost centre of a title leaves the title half ticked:
        // the title itself is then not selected.
        linha(tree, 3)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(linha(tree, 1)->checkState(0), Qt::PartiallyChecked);
        clica(d, "btOk");
    });
    EXPECT_TRUE(sel->getLista(QString(), true));
    // Title 6 took 7 with it, 3 was unticked by hand, and title 1 is only half ticked; of the five
    // codes just 2 is left.
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("2"));
    EXPECT_EQ(tabela(), (std::set<int>{2}));

    // Cancelling changes nothing; confirming with nothing ticked is refused.
    responde([](QDialog &d) {
        clica(d, "btDesmarcarTodos");
        clica(d, "btOk");
        clica(d, "btCancelar");
    });
    // The refused OK leaves the chooser open for the cancel that follows, so the result is false
    // and the earlier selection {2} stays in the table.
    EXPECT_FALSE(sel->getLista(QString(), true));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Marque ao menos um centro de custo.")});
    EXPECT_EQ(tabela(), (std::set<int>{2}));
}

TEST_P(CentrosCusto, TheTreeShowsTheTicksOfTheList)
{
    empresa(1);
    sel->getLista();
    // `setCheck` on the list changes that one item and leaves its title alone, unlike a tick in
    // the tree, which works on whole branches.
    sel->getCC()->setCheck(2, false); // the title "1" stays ticked in the list
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvCentros"));
        EXPECT_EQ(linha(tree, 2)->checkState(0), Qt::Unchecked) << "the lines under a title decide";
        EXPECT_EQ(linha(tree, 3)->checkState(0), Qt::Checked);
        EXPECT_EQ(linha(tree, 1)->checkState(0), Qt::PartiallyChecked);
        clica(d, "btOk");
    });
    EXPECT_TRUE(sel->getLista(QString(), true));
    // The OK reads the ticks back from the tree, so title 1, now half ticked, drops out although
    // the list still had it. Title 6 stays because its only cost centre is ticked.
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("3,6,7"));
}

TEST_P(CentrosCusto, TheSearchShowsMatchingLinesWithTheirTitles)
{
    empresa(1);
    responde([](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("tvCentros"));
        // The search ignores case: "vendas" finds "Vendas". Clearing the text brings the hidden
        // lines back.
        d.findChild<QLineEdit *>(QStringLiteral("edPesquisa"))->setText(QStringLiteral("vendas"));
        EXPECT_FALSE(linha(tree, 7)->isHidden());
        EXPECT_FALSE(linha(tree, 6)->isHidden()) << "the title of a match stays";
        EXPECT_TRUE(linha(tree, 2)->isHidden());
        EXPECT_TRUE(linha(tree, 1)->isHidden());
        d.findChild<QLineEdit *>(QStringLiteral("edPesquisa"))->setText(QString());
        EXPECT_FALSE(linha(tree, 2)->isHidden());
        clica(d, "btCancelar");
    });
    EXPECT_FALSE(sel->getLista(QString(), true));
}

TEST_P(CentrosCusto, EachFillEmptiesTheTableFirstAndASameCompanyReloadKeepsTheTicks)
{
    empresa(1);
    sel->getLista();
    sel->getCC()->setCheck(2, false);
    EXPECT_EQ(tabela(), (std::set<int>{1, 3, 6, 7})) << "written on every change";
    // The company has not changed, so this call must not tick everything again; code 2 stays out.
    sel->getLista();
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("1,3,6,7"));

    // A company without a plan empties it.
    empresa(4);
    EXPECT_FALSE(sel->getPossuiCC());
    EXPECT_FALSE(sel->getLista());
    EXPECT_TRUE(tabela().empty());
    // Asking for the chooser for a company without a plan gives a message and false, while the
    // plain call above returns false silently.
    EXPECT_FALSE(sel->getLista(QString(), true));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("A empresa 4 não utiliza centros de custo.")});
}

TEST_P(CentrosCusto, TheLastSelectorAskedWritesTheTable)
{
    empresa(1);
    sel->getLista();
    auto *outro = new TSelecionaCentroCustos_QZM(tela.get());
    outro->SetEditEmpresa(edEmpresa);
    // Without the default ticks the second selector starts empty, so the 7 ticked below is all it
    // selects.
    outro->SetMarcarTodosAoCarregar(false);
    outro->getLista();
    outro->getCC()->setCheck(7, true);
    EXPECT_EQ(tabela(), (std::set<int>{7}));
    // Both selectors share the one work table of the connection. Reading the ticks of `sel` writes
    // them to it again, so the selector whose report is about to run has to be the last one asked.
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("1,2,3,6,7"));
    EXPECT_EQ(tabela(), (std::set<int>{1, 2, 3, 6, 7}));
}

TEST_P(CentrosCusto, AFilterLimitsTheListAndEntriesLimitTheTickedOnes)
{
    // Three companies each use one cost centre: company 1 uses 2, company 2 uses 7 and company 4
    // uses 3.
    lancamento(1, 1, 2);
    lancamento(2, 2, 7);
    lancamento(4, 3, 3);
    empresa(1);
    // Only the cost centres that some entry is split over.
    const QString usados = QStringLiteral(
        "select centros_tpcc.* from centros_tpcc centros_tpcc where exists (select 1 from ZORV_EMPRESAS_TLCC tlcc "
        "where tlcc.bdcodcentro = centros_tpcc.bdcodcentro and tlcc.bdcodtpcc = centros_tpcc.bdcodtpcc)");
    EXPECT_TRUE(sel->getLista(usados));
    // The filter does not look at the company, so 3 is included although only company 4 has an
    // entry for it. Titles have no entries and drop out.
    EXPECT_EQ(sel->GetCheckedItens(), QStringLiteral("2,3,7"));
    EXPECT_EQ(tabela(), (std::set<int>{2, 3, 7}));

    // Loading without the filter brings back the whole plan with its ticks, which the calls below
    // start from.
    sel->getLista();
    // Limited to entries of companies 1 and 2, the ticked codes come down to 2 and 7; 3 is used by
    // company 4 alone. With false in the third argument, as in the next call, entries are not
    // considered.
    EXPECT_EQ(sel->GetCheckedItensLancamento(tela.get(), 1, true, QStringLiteral("1,2")), QStringLiteral("2,7"));
    EXPECT_EQ(sel->GetCheckedItensLancamento(tela.get(), 1, false, QStringLiteral("1,2")), QStringLiteral("1,2,3,6,7"));
    EXPECT_EQ(sel->GetCheckedItensLancamento(tela.get(), 2, true, QStringLiteral("1,2")), QString()) << "another plan";
    EXPECT_EQ(sel->GetCheckedItensLancamento(tela.get(), 1, true, QStringLiteral("1;2")), QString()) << "not a list";
}

ZORV_ON_EACH_BACKEND(CentrosCusto);

// Two sessions on one database: each connection has its own work table.
class CentrosCustoSessoes : public CentrosCusto {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        // Kept in a file so that a second connection can open the same database.
        o.storage = TestDatabase::Storage::File;
        return o;
    }
};

TEST_P(CentrosCustoSessoes, TwoConnectionsNeverSeeEachOthersCostCentres)
{
    empresa(1);
    sel->getLista();
    sel->getCC()->setCheck(6, false);
    sel->getCC()->setCheck(7, false);
    EXPECT_EQ(tabela(), (std::set<int>{1, 2, 3}));

    std::unique_ptr<Connection> outra = db().connect();
    // The work table belongs to a connection, so it is prepared on the new one before `tabela`
    // reads it there.
    TSelecionaCentroCustos_QZM::PreparaTabelaTrabalho(*outra);
    EXPECT_TRUE(tabela(*outra).empty());

    // A selector of the other session fills its own table.
    Connection::setDefaultConnection(outra.get());
    {
        // The inner block ends the other session's selector and its parent while their connection
        // is still the default one.
        QWidget outraTela;
        TSelecionaCentroCustos_QZM outroSel(&outraTela);
        outroSel.SetEmpresa(1);
        outroSel.getLista();
        outroSel.getCC()->CheckTodos(false);
        outroSel.getCC()->setCheck(7, true);
        EXPECT_EQ(tabela(*outra), (std::set<int>{7}));
    }
    // Set back before `outra` is closed, so the default connection does not point to a closed one.
    Connection::setDefaultConnection(&conn());
    EXPECT_EQ(tabela(), (std::set<int>{1, 2, 3}));
    outra.reset();
}

ZORV_ON_EACH_BACKEND(CentrosCustoSessoes);

} // namespace
