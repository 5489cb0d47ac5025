// The tree queries over real tables: the groups narrow the list on every
// node change, on the server or in memory, the lower levels appear when their
// parent is chosen, and the items grid follows the list's row.

#include "ConsultaFixture.h"

#include "platform/db/TSQLMGR.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QLabel>
#include <QSplitter>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// Each test starts from these five histories. Plan 1 has the flags FALSE, FALSE and TRUE, and plan
// 2 has FALSE and TRUE, so both plans get the same two child nodes; the lists and counts expected
// below follow from them.
class Arvore : public ConsultaFixture {
protected:
    void SetUp() override
    {
        // The inserts go through conn() into HIST_TPHI, which nothing here creates, so the base
        // set-up has to come first.
        ConsultaFixture::SetUp();
        const std::vector<std::tuple<int, int, const char *, const char *>> historicos = {
            {1, 1, "Pagamento de fornecedor", "FALSE"}, {1, 2, "Recebimento de cliente", "FALSE"},
            {1, 3, "Tarifa bancária", "TRUE"},          {2, 1, "Compra à vista", "FALSE"},
            {2, 2, "Venda a prazo", "TRUE"}};
        // The names carry accents and are decoded as UTF-8; the flags are plain text, not
        // booleans, which is why the tests compare with "TRUE" and "FALSE".
        for (const auto &[plano, codigo, nome, pula] : historicos)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES (?, ?, ?, ?)"),
                      {plano, codigo, QString::fromUtf8(nome), QString::fromLatin1(pula)});
    }
};

// Histories grouped by plan and, under each plan, by the skip-complement flag.
class TfrArvoreHistoricosTeste : public TfrConsulta_Padrao_TreeView_QZM {
public:
    explicit TfrArvoreHistoricosTeste(bool memoria) : TfrConsulta_Padrao_TreeView_QZM(nullptr)
    {
        // Set in the constructor so that it is in force before Inicializar and the first load.
        FForcaFiltroEmMemoria = memoria;
        setWindowTitle(QStringLiteral("Históricos por plano"));
    }
    int chamadasGroupSQL = 0;
    QVariantList valores;   // the groups' values at the last node change

    ClientDataSet &ds() const { return GetDAOFactory()->DataSet(); }
    // Reads the rows by position instead of stepping the manager's cursor, and returns them as
    // (plan, code) pairs in list order.
    QList<std::pair<qint64, qint64>> linhas() const
    {
        QList<std::pair<qint64, qint64>> out;
        const int p = ds().FieldIndex(QStringLiteral("BDCODHIST"));
        const int c = ds().FieldIndex(QStringLiteral("BDCODTPHI"));
        for (int r = 0; r < ds().VisibleCount(); ++r)
            out << std::make_pair(ds().ValueAt(r, p).toLongLong(), ds().ValueAt(r, c).toLongLong());
        return out;
    }

protected:
    TDAOFactory *setDaoFactory() override
    {
        auto *m = new TDAOFactory(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbTPHI"),
                                  QStringLiteral("HIST_TPHI"));
        // Ordering by both key columns gives linhas() a fixed sequence, so the tests can compare
        // whole lists.
        SetFilterSearch(QStringLiteral("SELECT BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL FROM HIST_TPHI "
                                       "ORDER BY BDCODHIST, BDCODTPHI"));
        return m;
    }
    // The order of the Add calls is the order of the levels: plan at the top, flag beneath it.
    // groupSQL stays as it came and no description column is named, so the nodes show the bare
    // values, such as "1" and "FALSE".
    void setGroups(TGroups &groups, QString &groupSQL) override
    {
        Q_UNUSED(groupSQL);
        groups.Add(QStringLiteral("BDCODHIST"), QString(), FieldType::Integer);
        groups.Add(QStringLiteral("BDPULACOMPL"));
    }
    // Records the call and then hands over to the base, so the screen under test behaves as it
    // would without the recording.
    void setGroupSQL(TGroups &groups) override
    {
        ++chamadasGroupSQL;
        // Cleared on each call, otherwise the values of earlier nodes would pile up.
        valores.clear();
        // A level below the chosen node has no value and is skipped: plan 2 gives {2}, and its
        // TRUE child gives {2, "TRUE"}.
        for (int i = 0; i < groups.Count(); ++i)
            if (groups[i]->HasValue())
                valores << groups[i]->GetValue();
        TfrConsulta_Padrao_TreeView_QZM::setGroupSQL(groups);
    }
};

using Linhas = QList<std::pair<qint64, qint64>>;

// Walks the same nodes once with the filter on the server and once in memory, with a new screen
// each time; both passes must give the same lists.
TEST_P(Arvore, EachNodeChangeCallsSetGroupSQLAndNarrowsTheList)
{
    for (bool memoria : {false, true}) {
        SCOPED_TRACE(memoria ? "em memória" : "no servidor");
        TfrArvoreHistoricosTeste tela(memoria);
        tela.Inicializar();
        tela.SetListaObj(TListaObj());
        tela.show();
        QTreeWidget *tv = tela.tvGrupos;
        // An assertion rather than an expectation, because the lines below dereference both nodes.
        ASSERT_EQ(tv->topLevelItemCount(), 2);
        EXPECT_EQ(tv->topLevelItem(0)->text(0), QStringLiteral("1"));
        EXPECT_EQ(tv->topLevelItem(1)->text(0), QStringLiteral("2"));
        EXPECT_EQ(TfrConsulta_Padrao_TreeView_QZM::GetObjItem(tv->topLevelItem(1)).FChave.toLongLong(), 2);

        // The first node is chosen at once.
        EXPECT_EQ(tv->currentItem(), tv->topLevelItem(0));
        // One call while opening: choosing the first node must not run the hook twice.
        EXPECT_EQ(tela.chamadasGroupSQL, 1);
        EXPECT_EQ(tela.valores, (QVariantList{1}));
        EXPECT_EQ(tela.linhas(), (Linhas{{1, 1}, {1, 2}, {1, 3}}));
        EXPECT_EQ(tela.lbQuantidade->text(), QStringLiteral("3 registros"));
        // Where the narrowing happened.
        EXPECT_EQ(tela.GetDAOFactory()->GetCommandText().contains(QStringLiteral("WHERE")), !memoria);

        // The next level: the flag's values among the plan's rows.
        QTreeWidgetItem *plano1 = tv->topLevelItem(0);
        // Three rows make two nodes, because FALSE occurs twice in plan 1 and is listed once.
        ASSERT_EQ(plano1->childCount(), 2);
        EXPECT_EQ(plano1->child(0)->text(0), QStringLiteral("FALSE"));
        EXPECT_TRUE(plano1->isExpanded());

        tv->setCurrentItem(tv->topLevelItem(1));
        // The count goes from 1 to 2, one call for one change of node.
        EXPECT_EQ(tela.chamadasGroupSQL, 2);
        EXPECT_EQ(tela.valores, (QVariantList{2}));
        EXPECT_EQ(tela.linhas(), (Linhas{{2, 1}, {2, 2}}));

        // Child 0 is FALSE and child 1 is TRUE. child() returns null for an index out of range,
        // hence the assertion before the node is used.
        QTreeWidgetItem *plano2Pula = tv->topLevelItem(1)->child(1);
        ASSERT_NE(plano2Pula, nullptr);
        tv->setCurrentItem(plano2Pula);
        // A lower node brings its parent's value along, parent first, so the list is narrowed by
        // plan and flag together.
        EXPECT_EQ(tela.valores, (QVariantList{2, QStringLiteral("TRUE")}));
        EXPECT_EQ(tela.linhas(), (Linhas{{2, 2}}));

        // Refreshing reads the new rows and keeps the chosen node.
        Sql::exec(conn(), QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) "
                                         "VALUES (2, 3, 'Juros pagos', 'TRUE')"));
        QTest::keyClick(tela.grGrid, Qt::Key_F5);
        // The node is fetched again rather than reached through plano2Pula, so the check does not
        // depend on the refresh keeping the same item objects.
        ASSERT_NE(tv->currentItem(), nullptr);
        EXPECT_EQ(tv->currentItem()->text(0), QStringLiteral("TRUE"));
        EXPECT_EQ(tv->currentItem()->parent()->text(0), QStringLiteral("2"));
        EXPECT_EQ(tela.linhas(), (Linhas{{2, 2}, {2, 3}}));
        // Puts the table back to five rows; with history 3 left in, the second pass would find
        // three rows under plan 2 where it expects two.
        Sql::exec(conn(), QStringLiteral("DELETE FROM HIST_TPHI WHERE BDCODHIST = 2 AND BDCODTPHI = 3"));
    }
}

// The search line and the quick filter work inside the rows of the chosen node, which here is plan
// 1, chosen on opening.
TEST_P(Arvore, TheSearchLineWorksOnTheGroupsRows)
{
    TfrArvoreHistoricosTeste tela(false);
    tela.Inicializar();
    tela.SetListaObj(TListaObj());
    // The column is picked before the text is set, since the search looks in the selected column.
    // "tarifa" then finds "Tarifa bancária", code 3, whatever its case.
    tela.grGrid->SetSelectedIndex(tela.grGrid->GetColunaPorNome(QStringLiteral("BDNOME")));
    tela.edSearch->setText(QStringLiteral("tarifa"));
    EXPECT_EQ(tela.GetDAOFactory()->FN("BDCODTPHI").AsInteger(), 3);
    // A quick filter keeps to the chosen group.
    tela.edSearch->clear();
    // With spFiltrar down the typed text filters the rows instead of moving among them, and with
    // spPesquisaInicio up it may match anywhere in the name.
    tela.spFiltrar->setChecked(true);
    tela.spPesquisaInicio->setChecked(false);
    tela.edSearch->setText(QStringLiteral("e"));
    // "Venda a prazo" in plan 2 also has an 'e'; its absence shows that the group's condition
    // still holds beside the quick filter.
    EXPECT_EQ(tela.linhas(), (Linhas{{1, 1}, {1, 2}})) << "Tarifa bancária has no 'e'";

    // Leaving the grid and the search line for the tree drops the quick
    // filter, unless the screen asked to keep it.
    tela.show();
    // Qt gives a widget keyboard focus only in the active window, and the steps below depend on
    // real focus changes.
    QApplication::setActiveWindow(&tela);
    tela.SetRetirarFiltroExitGrid(false);
    tela.edSearch->setFocus();
    tela.tvGrupos->setFocus();
    processa();
    EXPECT_EQ(tela.linhas().size(), 2);
    tela.SetRetirarFiltroExitGrid(true);
    // Focus is already on the tree, so it has to go back to the grid first for there to be an
    // exit. The first half left from the search line, this one leaves from the grid.
    tela.grGrid->setFocus();
    tela.tvGrupos->setFocus();
    processa();
    // Three rows, not five: the quick filter goes and the group's narrowing stays.
    EXPECT_EQ(tela.linhas().size(), 3);
    EXPECT_TRUE(tela.edSearch->text().isEmpty());
    EXPECT_FALSE(tela.spFiltrar->isChecked());
}

// Agencies grouped by bank (names from the group statement), with the
// company accounts of the chosen agency in the items grid.
class TfrArvoreAgenciasTeste : public TfrConsulta_Padrao_Itens_TreeView_QZM {
public:
    TfrArvoreAgenciasTeste() : TfrConsulta_Padrao_Itens_TreeView_QZM(nullptr)
    {
        setWindowTitle(QStringLiteral("Agências e contas correntes"));
    }
    ClientDataSet &detalhe() const { return GetDAOFactoryDetalhe()->DataSet(); }
    int cargasDetalhe = 0;

protected:
    TDAOFactory *setDaoFactory() override
    {
        auto *m = new TDAOFactory(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbBancos"),
                                  QStringLiteral("TBANCOS_AG"));
        // Ordered by bank and agency, so agency 0001 is the row the items grid starts on.
        SetFilterSearch(QStringLiteral("SELECT BDCODBAN, BDCODAG, BDNOMAG FROM TBANCOS_AG ORDER BY BDCODBAN, BDCODAG"));
        return m;
    }
    void FormCreate() override
    {
        TfrConsulta_Padrao_Itens_TreeView_QZM::FormCreate();
        grGrid->AddColuna(QStringLiteral("BDCODAG"), QStringLiteral("Agência"), 90);
        grGrid->AddColuna(QStringLiteral("BDNOMAG"), QStringLiteral("Nome da agência"), 260);
        // The account is added first, so it is the column 0 that the test reads with
        // TextoCelula(0, 0).
        grGridDetalhe->AddColuna(QStringLiteral("BDCTACORRENTE"), QStringLiteral("Conta corrente"), 140);
        grGridDetalhe->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 80);
    }
    // The list's statement has no bank name, so the nodes are read by a statement of their own.
    // Its EXISTS leaves out banks without agencies: two nodes appear, for banks 1 and 237.
    void setGroups(TGroups &groups, QString &groupSQL) override
    {
        groups.Add(QStringLiteral("BDCODBAN"), QStringLiteral("BDNOMBAN"), FieldType::Integer, QStringLiteral("BDNOMBAN"));
        groupSQL = QStringLiteral("SELECT B.BDCODBAN, B.BDNOMBAN FROM TBANCOS B WHERE EXISTS "
                                  "(SELECT 1 FROM TBANCOS_AG A WHERE A.BDCODBAN = B.BDCODBAN) ORDER BY B.BDCODBAN");
    }
    TDAOFactory *SetDAOFactoryDetalhe() override { return new TSQLMGR(this); }
    // Loads the accounts of the current agency. It needs an open list with a row to read the key
    // from; without one it returns and leaves the items as they were.
    void SetConsultaGridDetalhe() override
    {
        TDAOFactory *m = GetDAOFactory();
        if (!m || !m->Active() || m->IsEmpty() || !GetDAOFactoryDetalhe())
            return;
        ++cargasDetalhe;
        // The values follow the order of the question marks. The agency is passed as text, because
        // as a number "0001" would lose its zeros and match nothing.
        GetDAOFactoryDetalhe()->CommandText(
            QStringLiteral("SELECT BDCTACORRENTE, BDCODEMP FROM TEMPRESAS_CTACORRENTE "
                           "WHERE BDCODBAN = ? AND BDCODAG = ? ORDER BY BDCTACORRENTE"),
            eaNone, false, {m->FN("BDCODBAN").AsInteger(), m->FN("BDCODAG").AsString()});
    }
};

TEST_P(Arvore, TheGroupStatementNamesTheNodesAndTheItemsFollowTheRow)
{
    for (const auto &[ban, ag, nome] : std::vector<std::tuple<int, const char *, const char *>>{
             {1, "0001", "Agência Centro"}, {1, "0002", "Agência Norte"}, {237, "1234", "Agência Paulista"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS_AG (BDCODBAN, BDCODAG, BDNOMAG) VALUES (?, ?, ?)"),
                  {ban, QString::fromLatin1(ag), QString::fromUtf8(nome)});
    // Agency 0001 has two accounts, 0002 none and 1234 one, so each move below changes the number
    // of items.
    for (const auto &[ban, ag, conta] : std::vector<std::tuple<int, const char *, const char *>>{
             {1, "0001", "12345-6"}, {1, "0001", "98765-4"}, {237, "1234", "555-0"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_CTACORRENTE (BDCODEMP, BDCODBAN, BDCODAG, BDCTACORRENTE) "
                                         "VALUES (1, ?, ?, ?)"),
                  {ban, QString::fromLatin1(ag), QString::fromLatin1(conta)});

    TfrArvoreAgenciasTeste tela;
    tela.Inicializar();
    tela.SetListaObj(TListaObj());
    tela.show();
    processa();
    QTreeWidget *tv = tela.tvGrupos;
    ASSERT_EQ(tv->topLevelItemCount(), 2);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), QStringLiteral("1 - Banco do Brasil"));
    EXPECT_EQ(tv->topLevelItem(1)->text(0), QStringLiteral("237 - Bradesco"));
    const TObjItem obj = TfrConsulta_Padrao_TreeView_QZM::GetObjItem(tv->topLevelItem(1));
    EXPECT_EQ(obj.FChave.toLongLong(), 237);
    EXPECT_EQ(obj.FClassificacao, QStringLiteral("Bradesco"));

    EXPECT_TRUE(tela.pnDetalhe->isVisibleTo(&tela));
    EXPECT_EQ(codigos(tela.GetDAOFactory()->DataSet(), "BDCODBAN"), (QList<qint64>{1, 1}));
    // Both accounts belong to agency 0001; "12345-6" sorts before "98765-4" and is the first item.
    EXPECT_EQ(tela.detalhe().VisibleCount(), 2);
    EXPECT_EQ(tela.grGridDetalhe->TextoCelula(0, 0), QStringLiteral("12345-6"));

    // The second agency has no account; moving in the grid follows.
    QTest::keyClick(tela.grGrid, Qt::Key_Down);
    EXPECT_EQ(tela.GetDAOFactory()->FN("BDCODAG").AsString(), QStringLiteral("0002"));
    // The items must be emptied here, not left showing the two accounts of the row before.
    EXPECT_EQ(tela.detalhe().VisibleCount(), 0);

    // A change of node moves the list to another row without a key press in the grid, and the
    // items have to follow that as well.
    tv->setCurrentItem(tv->topLevelItem(1));
    EXPECT_EQ(tela.GetDAOFactory()->DataSet().VisibleCount(), 1);
    ASSERT_EQ(tela.detalhe().VisibleCount(), 1);
    EXPECT_EQ(tela.grGridDetalhe->TextoCelula(0, 0), QStringLiteral("555-0"));

    // The picture is saved for one database only; the checks above run for each. Bank 1 is chosen
    // again to show a list with items.
    if (GetParam() == "sqlite") {
        tv->setCurrentItem(tv->topLevelItem(0));
        tela.resize(1000, 560);
        salvaImagem(tela, QStringLiteral("consulta_arvore_itens"));
    }
}

// The variant without a grid still loads and narrows its data set.
TEST_P(Arvore, WithoutGridTheTreeStandsAloneWithTheSubclassPanel)
{
    class TfrSemGrid : public TfrConsulta_Padrao_TreeView_Sem_Grid_QZM {
    public:
        TfrSemGrid() : TfrConsulta_Padrao_TreeView_Sem_Grid_QZM(nullptr) {}
        int nos = 0;

    protected:
        TDAOFactory *setDaoFactory() override
        {
            auto *m = new TDAOFactory(this, QStringLiteral("dmQZMConsulta"), QStringLiteral("tbTPHI"),
                                      QStringLiteral("HIST_TPHI"));
            SetFilterSearch(QStringLiteral("SELECT * FROM HIST_TPHI ORDER BY BDCODHIST, BDCODTPHI"));
            return m;
        }
        void setGroups(TGroups &groups, QString &) override
        {
            groups.Add(QStringLiteral("BDCODHIST"), QString(), FieldType::Integer);
        }
        void setGroupSQL(TGroups &groups) override
        {
            ++nos;
            TfrConsulta_Padrao_TreeView_Sem_Grid_QZM::setGroupSQL(groups);
        }
    } tela;
    tela.Inicializar();
    tela.SetListaObj(TListaObj());
    tela.show();
    // The grid object still exists and is merely hidden, so it can be asked about its visibility.
    EXPECT_FALSE(tela.grGrid->isVisibleTo(&tela));
    EXPECT_TRUE(tela.pnConteudo->isVisibleTo(&tela));
    EXPECT_EQ(tela.tvGrupos->topLevelItemCount(), 2);
    tela.tvGrupos->setCurrentItem(tela.tvGrupos->topLevelItem(1));
    // One call for the node chosen on opening and one for the change just made.
    EXPECT_EQ(tela.nos, 2);
    // Plan 2 has two histories: the data is narrowed even with no grid to show it.
    EXPECT_EQ(tela.GetDAOFactory()->DataSet().VisibleCount(), 2);
}

ZORV_ON_EACH_BACKEND(Arvore);

} // namespace
