// The mandatory-accounts control: the process screen's account range, the
// tree query's toggle and conversions written one transaction each, and
// the trial balance reading the company's choice over the chart's flag.
//
// Chart 1 (code classification name type):
//    1 "1"          ATIVO              synthetic
//    2 "1.1"        ATIVO CIRCULANTE   synthetic
//    3 "1.1.01"     DISPONÍVEL         synthetic
//   10 "1.1.01.001" Caixa Geral        analytic
//   11 "1.1.01.002" Banco do Brasil    analytic (mandatory by the chart)
//    4 "1.1.02"     CRÉDITOS           synthetic
//   20 "1.1.02.001" Clientes           analytic
//    5 "2"          PASSIVO            synthetic
//   30 "2.1"        Fornecedores       analytic
//    7 "4"          DESPESAS           synthetic
//   60 "4.1"        Aluguéis           analytic
// Company 1 "Comercial Horizonte Ltda" keeps chart 1.

#include "entry_maintenance/uConsultaControleContasObrigatoria.h"
#include "entry_maintenance/uControleContasObrigatoria.h"
#include "statements/BalanceteMontagem.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TControleContasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSqlQuery>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zorv::test::controle_contas {
namespace {

// These codes are the BDCODTPLA keys the seed inserts, so company 1 and chart 1 here must agree
// with the literal 1s in the SQL of semeia, salvos and salva.
constexpr int kEmpresa = 1;
constexpr int kPlano = 1;
// Account codes are not classifications and do not sort like them: CRÉDITOS has code 4 but stands
// after Banco, code 11, in the chart. Ranges and choices are given by code, while the grid is
// checked by classification. Accounts 2, 3, 4, 5 and 7 have no constant because the tests only
// meet them as tree nodes.
constexpr int kAtivo = 1, kCaixa = 10, kBanco = 11, kClientes = 20, kFornecedores = 30, kAluguel = 60;

// Each test starts from a freshly seeded company with no saved choice. abreConsulta drives the
// process screen and hands back the query; salva and salvos go straight to the table with SQL.
// Keeping the two apart lets a test compare what the screen shows with what is stored, and lets
// salva play another session whose change the open screen has not read.
class ControleContasObrigatoriaTest : public DbBackendTest {
protected:
    // The base SetUp runs first because everything after it uses conn(). The default connection is
    // set before the data modules are created, and the seed comes last, before a test opens its
    // screens.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dms = std::make_unique<QObject>();
        createFrameworkDataModules(m_dms.get());
        TfrStatusProcesso::SetVisivel(false);
        // A fixed day keeps the date edits independent of the clock of the machine; TearDown hands
        // back a null date to end the override.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        // hostGlobals() is shared by the whole process, so whatever is set here would leak into
        // the next test if TearDown did not assign a fresh HostGlobals. User 7 "ana" is the same
        // user semeia inserts.
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        hostGlobals().WP_EMPRESA = kEmpresa;
        // The registry outlives a single test. Without this check the second test of the run would
        // register the same screen class again.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrControleContasObrigatoria")))
            uControleContasObrigatoria_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaControleContasObrigatoria")))
            uConsultaControleContasObrigatoria_Initialization();
        semeia();
    }

    // The order mirrors SetUp: the data modules are destroyed while the default connection is
    // still set, and only then is it cleared. ConfereSaldos needs conn(), so it runs before the
    // base TearDown. It also runs after every test here, including those that write no entry.
    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals() = HostGlobals();
        m_dms.reset();
        Connection::setDefaultConnection(nullptr);
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // Rows are inserted before the rows that point to them: the chart before its accounts, and the
    // chart, centre and history sets before the company that names all three with code 1.
    void semeia()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // In tipo, 0 is synthetic and 1 analytic. The flag is stored as the text TRUE or FALSE,
        // unlike the company's choice, which is the number 1 or 2. Only Banco is TRUE, so a result
        // holding just Banco means that the chart decided.
        const struct {
            int codigo;
            const char *cls, *nome;
            int tipo, grupo;
            const char *obrigatoria;
        } contas[] = {
            {kAtivo, "1", "ATIVO", 0, 0, "FALSE"},
            {2, "1.1", "ATIVO CIRCULANTE", 0, 0, "FALSE"},
            {3, "1.1.01", "DISPONÍVEL", 0, 0, "FALSE"},
            {kCaixa, "1.1.01.001", "Caixa Geral", 1, 0, "FALSE"},
            {kBanco, "1.1.01.002", "Banco do Brasil", 1, 0, "TRUE"},
            {4, "1.1.02", "CRÉDITOS", 0, 0, "FALSE"},
            {kClientes, "1.1.02.001", "Clientes", 1, 0, "FALSE"},
            {5, "2", "PASSIVO", 0, 1, "FALSE"},
            {kFornecedores, "2.1", "Fornecedores", 1, 1, "FALSE"},
            {7, "4", "DESPESAS", 0, 4, "FALSE"},
            {kAluguel, "4.1", "Aluguéis", 1, 4, "FALSE"},
        };
        for (const auto &a : contas) {
            // The names hold accents, so the bytes are decoded as UTF-8 before anything is cut.
            // The short name takes the first ten characters of the decoded text, not ten bytes:
            // "ATIVO CIRCULANTE" gives "ATIVO CIRC".
            const QString cls = QString::fromUtf8(a.cls);
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDCTAOBRIGATORIA) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.codigo, cls, QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10), a.tipo, a.grupo,
                       int(cls.count(QLatin1Char('.'))) + 1, QString::fromLatin1(a.obrigatoria)});
        }
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP, BDPRODUTORRURAL, "
                                    "BDINCORPORADORAS, BDORGAOEMP) VALUES (1, 'Comercial Horizonte Ltda', 'HORIZONTE', "
                                    "'11.222.333/0001-81', 1, 1, 1, 1, 'Curitiba', 'PR', '2015-01-01', 'FALSE', 'FALSE', 'JUNTA')"));
    }

    // The saved choices: account → value.
    std::map<int, int> salvos()
    {
        // An account missing from the map has no row, which is a state of its own: the chart
        // decides. Tests compare the whole map, so a row written for the wrong account fails them
        // as surely as a wrong value does.
        std::map<int, int> m;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTPLA, BDCTAOBRIGATORIA FROM ZORV_EMPRESAS_TCONTROLECONTAS "
                                                        "WHERE BDCODEMP = 1 AND BDCODPLAPADRAO = 1"));
        while (q.next())
            m[q.value(0).toInt()] = q.value(1).toInt();
        return m;
    }
    // The map is the complete new state, because the table is emptied first, for every company; an
    // empty map leaves no choice at all. An open screen is not told, so its picture is stale until
    // it reads the choices again.
    void salva(const std::map<int, int> &m)
    {
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TCONTROLECONTAS"));
        for (const auto &[conta, valor] : m)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TCONTROLECONTAS (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, "
                                             "BDCTAOBRIGATORIA) VALUES (1, 1, ?, ?)"),
                      {conta, valor});
    }

    // The process run on company 1 with the range typed (0: left empty);
    // answers the query it opened.
    TfrConsultaControleContasObrigatoria *abreConsulta(ScreenDriver &d, int inicial = 0, int final = 0)
    {
        // The process screen is kept in a member because the tests look at its edits after the
        // run, when the empty ones have been filled in.
        m_processo = d.open<TfrControleContasObrigatoria>(QStringLiteral("TfrControleContasObrigatoria"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        // No account has code 0, so 0 can stand for "nothing typed" and leave the edit blank
        // instead of holding a zero.
        if (inicial)
            m_processo->edCODCTAINI->SetValorInteger(inicial);
        if (final)
            m_processo->edCODCTAFIN->SetValorInteger(final);
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile
        // in a function that returns a pointer. A failed run is therefore recorded here, and the
        // caller stops at its own check for null.
        EXPECT_TRUE(m_processo->ExecutaProcesso()) << d.messages().join('|').toStdString();
        // The cast gives null when the last screen opened is not the query, which is why callers
        // test the result before using it.
        return qobject_cast<TfrConsultaControleContasObrigatoria *>(m_processo->FPackages->UltimaTela());
    }

    // Reads the dataset behind the grid, in its own order, and leaves the cursor past the last
    // row. A test that clicks afterwards has to position the cursor again.
    static QStringList contasDaGrade(TfrConsultaControleContasObrigatoria *q)
    {
        QStringList out;
        ClientDataSet &ds = q->FContasDAO->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << ds.FN("BDCTALON").AsString();
        return out;
    }
    // CellClick carries only a column, so the account it acts on is the current row. Tests assert
    // the answer of this search, since a miss would let the click fall on another account.
    static bool posiciona(TfrConsultaControleContasObrigatoria *q, int conta)
    {
        return q->FContasDAO->SearchKey(QStringLiteral("BDCODTPLA"), {conta});
    }

    // Parent of the data modules; resetting it destroys them with it.
    std::unique_ptr<QObject> m_dms;
    // Set by abreConsulta and not owned here; null in a test that opens the process screen by
    // itself.
    TfrControleContasObrigatoria *m_processo = nullptr;
};

// An empty range takes the first and the last account of the chart; the
// tree starts at "Contas" with the first-level synthetic accounts, a node
// adds the synthetic accounts under it, and the grid lists the analytic
// accounts under the selected node.
TEST_P(ControleContasObrigatoriaTest, EmptyRangeTakesTheWholeChartAndTheTreeNarrowsTheGrid)
{
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    // The run writes the accounts it chose back into the edits. Both ends may be of either type:
    // the first is the synthetic ATIVO, the last the analytic Aluguéis.
    EXPECT_EQ(m_processo->edCODCTAINI->ValorInteger(), kAtivo);
    EXPECT_EQ(m_processo->edCODCTAFIN->ValorInteger(), kAluguel);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(q->tvGrupos->topLevelItemCount(), 1);
    QTreeWidgetItem *raiz = q->tvGrupos->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Contas"));
    QStringList filhos;
    for (int i = 0; i < raiz->childCount(); ++i)
        filhos << raiz->child(i)->text(0);
    // Node texts start with the account code, not the classification, so PASSIVO is "5" here
    // although its classification is "2".
    EXPECT_EQ(filhos, (QStringList{"1 - ATIVO", "5 - PASSIVO", "7 - DESPESAS"}));
    EXPECT_EQ(contasDaGrade(q), (QStringList{"1.1.01.001", "1.1.01.002", "1.1.02.001", "2.1", "4.1"}));

    // Selecting a node is what loads its children and filters the grid, so the child counts are
    // read only after this call. ATIVO gets the single node 1.1, and the grid drops 2.1 and 4.1.
    q->SelecionaNodo(raiz->child(0));
    ASSERT_EQ(raiz->child(0)->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->child(0)->text(0), QStringLiteral("2 - ATIVO CIRCULANTE"));
    EXPECT_EQ(contasDaGrade(q), (QStringList{"1.1.01.001", "1.1.01.002", "1.1.02.001"}));
    q->SelecionaNodo(raiz->child(0)->child(0));
    QTreeWidgetItem *circulante = raiz->child(0)->child(0);
    // ASSERT, because the next line takes the second child, which would be null if the node had
    // not been filled. The two children are DISPONÍVEL and CRÉDITOS.
    ASSERT_EQ(circulante->childCount(), 2);
    q->SelecionaNodo(circulante->child(1));
    EXPECT_EQ(circulante->child(1)->text(0), QStringLiteral("4 - CRÉDITOS"));
    EXPECT_EQ(contasDaGrade(q), QStringList{"1.1.02.001"});
}

// A range narrows the tree's first level and the grid; a final account
// before the initial one is reported and the query opens all the same.
TEST_P(ControleContasObrigatoriaTest, RangeNarrowsAndAReversedRangeIsReported)
{
    {
        ScreenDriver d;
        auto *q = abreConsulta(d, kBanco, kFornecedores);
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(d.takeMessages().isEmpty());
        QTreeWidgetItem *raiz = q->tvGrupos->topLevelItem(0);
        ASSERT_EQ(raiz->childCount(), 2);
        EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("1 - ATIVO"));
        EXPECT_EQ(raiz->child(1)->text(0), QStringLiteral("5 - PASSIVO"));
        EXPECT_EQ(contasDaGrade(q), (QStringList{"1.1.01.002", "1.1.02.001", "2.1"}));
    }
    ScreenDriver d;
    auto *q = abreConsulta(d, kAluguel, kCaixa);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A conta final deve ser posterior ou igual à conta inicial.")});
    EXPECT_NE(q, nullptr);
}

// Four clicks on the icon of an account without a saved row: 1, 2, no row,
// 1 again, each written at once and shown by the icon; Space toggles on the
// icon column and searches on another.
TEST_P(ControleContasObrigatoriaTest, FourClicksCycleTheAccountsStateAndSpaceTogglesOnlyOnTheIcon)
{
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(posiciona(q, kCaixa));
    const int icone = q->grGrid->GetColunaPorNome(QStringLiteral("bdctaobrig"));
    // The other tests click column 0 directly and rely on the icon being there.
    ASSERT_EQ(icone, 0);
    // Taken once and used after every click: a click has to leave the account on the same grid
    // row.
    const int linha = q->grGrid->LinhaAtual();
    EXPECT_EQ(q->grGrid->ImagemCelula(linha, icone), 0);
    // The image number equals the stored value, with 0 for an account without a row. The fourth
    // step repeats the first to show that the cycle starts over once the row is gone.
    const struct {
        std::map<int, int> salvo;
        int imagem;
    } passos[] = {{{{kCaixa, 1}}, 1}, {{{kCaixa, 2}}, 2}, {{}, 0}, {{{kCaixa, 1}}, 1}};
    for (const auto &p : passos) {
        emit q->grGrid->CellClick(icone);
        // Read from the table right after the click, with no save or close between them, so the
        // write must be finished when the signal returns.
        EXPECT_EQ(salvos(), p.salvo);
        EXPECT_EQ(q->grGrid->ImagemCelula(linha, icone), p.imagem);
    }
    EXPECT_TRUE(q->tvGrupos->topLevelItem(0)->font(0).bold()) << "the root shows that choices exist";
    EXPECT_TRUE(q->tvGrupos->topLevelItem(0)->child(0)->font(0).bold()) << "ATIVO holds the choice";
    // PASSIVO has no account with a choice, so the bold must follow the branch of the tree and not
    // be set on all first-level nodes.
    EXPECT_FALSE(q->tvGrupos->topLevelItem(0)->child(1)->font(0).bold());

    // A click on another column changes nothing.
    emit q->grGrid->CellClick(q->grGrid->GetColunaPorNome(QStringLiteral("bdnomcta")));
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 1}}));

    q->grGrid->setFocus();
    // Space is judged by the selected column, so the column is chosen before the key is sent.
    // sendEvent delivers the key at once, and the next line can already check the table.
    q->grGrid->SetSelectedIndex(icone);
    QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(q->grGrid, &espaco);
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 2}}));
    EXPECT_TRUE(q->GetConsultaSoletrada()) << "the spelled search is back on";
    q->grGrid->SetSelectedIndex(q->grGrid->GetColunaPorNome(QStringLiteral("bdnomcta")));
    // A new event, because the first one carries the accepted flag its handling left. Had this key
    // toggled too, Caixa would have gone from 2 to no row; the unchanged 2 shows it did not.
    QKeyEvent outro(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(q->grGrid, &outro);
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 2}}));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// A click acts on what the screen showed: when another session changed the
// account meanwhile, the click is refused and the other session's choice
// stays.
TEST_P(ControleContasObrigatoriaTest, ClickOnAnAccountAnotherSessionChangedIsRefused)
{
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(posiciona(q, kCaixa));
    // Written after the query was loaded, so the screen still holds "no row" while the table holds
    // 2. A click that trusted the screen would write 1 over the other session's 2.
    salva({{kCaixa, 2}});
    emit q->grGrid->CellClick(0);
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs.first().contains(QStringLiteral("alterado ou excluído por outro usuário"))) << msgs.first().toStdString();
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 2}}));
    EXPECT_EQ(q->ImagemConta(kCaixa), 2) << "the screen shows the stored state again";

    // Another session forgets the choice; after a refresh the click goes on
    // from what is stored.
    salva({});
    // The screen now holds 2 and the table nothing, the same kind of mismatch that was refused
    // above. The refresh brings both to "no row", and the click then gives 1, the first step of
    // the cycle.
    q->spAtualizarClick();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(q->ImagemConta(kCaixa), 0);
    // Positioned again so that the click does not depend on where the refresh left the cursor.
    ASSERT_TRUE(posiciona(q, kCaixa));
    emit q->grGrid->CellClick(0);
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 1}}));
}

// Leaving the initial account fills only it; leaving the final one fills it.
TEST_P(ControleContasObrigatoriaTest, LeavingEachAccountEditFillsItWhenEmpty)
{
    ScreenDriver d;
    // Opened without abreConsulta, because running the process would fill both edits and hide what
    // leaving each one does.
    auto *p = d.open<TfrControleContasObrigatoria>(QStringLiteral("TfrControleContasObrigatoria"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.focus(QStringLiteral("edCODCTAINI"));
    d.tab();
    EXPECT_EQ(p->edCODCTAINI->ValorInteger(), kAtivo);
    // The name beside the edit has to follow a code that was filled in and not typed.
    EXPECT_EQ(p->pnCODCTAINI->text(), QStringLiteral("ATIVO"));
    EXPECT_TRUE(p->edCODCTAFIN->IsBlank());
    d.focus(QStringLiteral("edCODCTAFIN"));
    d.tab();
    EXPECT_EQ(p->edCODCTAFIN->ValorInteger(), kAluguel);
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// Each pop-up item over the five accounts of the grid, from the same
// starting choices: Caixa none, Banco 1, Clientes 2, Fornecedores 1,
// Aluguéis 2.
TEST_P(ControleContasObrigatoriaTest, ConversionsOfTheMenuOverEveryAccountOfTheGrid)
{
    // Caixa is left out on purpose, as the account that follows the chart. Values 1 and 2 each
    // appear twice, so a conversion that stops after its first match is caught.
    const std::map<int, int> inicio{{kBanco, 1}, {kClientes, 2}, {kFornecedores, 1}, {kAluguel, 2}};
    // Each conversion touches only the accounts in its source state. From "plano de contas" only
    // Caixa changes; Banco keeps its row although the chart marks it mandatory. Going back to the
    // chart deletes the row instead of storing a 0: "Controlada para plano de contas" leaves just
    // Clientes and Aluguéis, both at 2.
    const struct {
        const char *item;
        QString texto;
        std::map<int, int> esperado;
    } casos[] = {
        {"mmPlaContas_Controlada", QStringLiteral("Plano de contas para controlada"),
         {{kCaixa, 1}, {kBanco, 1}, {kClientes, 2}, {kFornecedores, 1}, {kAluguel, 2}}},
        {"mmPlaContas_NaoControlada", QStringLiteral("Plano de contas para não controlada"),
         {{kCaixa, 2}, {kBanco, 1}, {kClientes, 2}, {kFornecedores, 1}, {kAluguel, 2}}},
        {"mmControlada_NaoControlada", QStringLiteral("Controlada para não controlada"),
         {{kBanco, 2}, {kClientes, 2}, {kFornecedores, 2}, {kAluguel, 2}}},
        {"mmControlada_PlaContas", QStringLiteral("Controlada para plano de contas"), {{kClientes, 2}, {kAluguel, 2}}},
        {"mmNaoControlada_Controlada", QStringLiteral("Não controlada para controlada"),
         {{kBanco, 1}, {kClientes, 1}, {kFornecedores, 1}, {kAluguel, 1}}},
        {"mmNaoControlada_PlaContas", QStringLiteral("Não controlada para plano de contas"), {{kBanco, 1}, {kFornecedores, 1}}},
        {"mmTirarSelecao", QStringLiteral("Tirar seleção (controla pelo plano de contas)"), {}},
    };
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->FContasDAO->RecordCount(), 5);
    const QList<QAction *> acoes = q->pmControleContas->actions();
    // Seven items and three separators; a new menu item shifts the positions checked below.
    ASSERT_EQ(acoes.size(), 10);
    for (int sep : {2, 5, 8})
        EXPECT_TRUE(acoes.at(sep)->isSeparator());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        salva(inicio);
        // salva changed the table behind the screen, which still holds the result of the previous
        // case. Reading the choices again makes the conversion start from inicio.
        q->setCommandTextCtaControladas();
        auto *acao = q->findChild<QAction *>(QString::fromLatin1(c.item));
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->text(), c.texto);
        acao->trigger();
        EXPECT_EQ(salvos(), c.esperado);
        for (const auto &[conta, valor] : c.esperado)
            EXPECT_EQ(q->ImagemConta(conta), valor) << conta;
    }
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// A conversion that fails on its third account leaves every account as it
// was (the first two were already written inside the transaction), and the
// failure is shown.
TEST_P(ControleContasObrigatoriaTest, ConversionFailingMidwayChangesNothing)
{
    // PostgreSQL triggers call a function, while the other backend takes the body inside the
    // trigger, so the same failure is written twice. Both refuse only the insert of account 30,
    // Fornecedores; rows for other accounts still go in.
    if (isPostgreSQL()) {
        Sql::exec(conn(), QStringLiteral("CREATE FUNCTION falha_controle() RETURNS trigger AS $$ BEGIN "
                                         "RAISE EXCEPTION 'falha injetada'; END; $$ LANGUAGE plpgsql"));
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_FALHA_CONTROLE BEFORE INSERT ON ZORV_EMPRESAS_TCONTROLECONTAS "
                                         "FOR EACH ROW WHEN (NEW.BDCODTPLA = 30) EXECUTE FUNCTION falha_controle()"));
    } else {
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_FALHA_CONTROLE BEFORE INSERT ON ZORV_EMPRESAS_TCONTROLECONTAS "
                                         "WHEN NEW.BDCODTPLA = 30 BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"));
    }
    salva({{kAluguel, 2}});
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    q->findChild<QAction *>(QStringLiteral("mmPlaContas_Controlada"))->trigger();
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs.first().contains(QStringLiteral("falha injetada"))) << msgs.first().toStdString();
    // Only the row that existed before is left. A row for Caixa here would mean that the accounts
    // written before the failure were not rolled back with it.
    EXPECT_EQ(salvos(), (std::map<int, int>{{kAluguel, 2}}));
    EXPECT_EQ(q->ImagemConta(kCaixa), 0);
    EXPECT_TRUE(q->grGrid->isEnabled());
    EXPECT_EQ(TfrStatusProcesso::ultimo(), nullptr) << "the progress window is closed";

    // The screen goes on working after the failure.
    ASSERT_TRUE(posiciona(q, kCaixa));
    // The trigger is still in place but ignores Caixa. On PostgreSQL this click also proves that
    // the failed transaction was ended, since an aborted one refuses every later statement until
    // it is rolled back.
    emit q->grGrid->CellClick(0);
    EXPECT_EQ(salvos(), (std::map<int, int>{{kCaixa, 1}, {kAluguel, 2}}));
}

// The trial balance's mandatory accounts follow the company's choice over
// the chart's flag, and only those without movement in the period stay.
TEST_P(ControleContasObrigatoriaTest, TrialBalanceMandatoryAccountsFollowTheCompanysChoice)
{
    EXPECT_EQ(TControleContasMGR::GetContasObrigatorias(conn(), kEmpresa, kPlano), QList<int>{kBanco}) << "the chart's flag";
    // Each row contradicts the chart: Caixa and Aluguéis are FALSE there and become mandatory with
    // 1, Banco is TRUE and is taken out by 2. The answer changes from 11 to 10 and 60.
    salva({{kCaixa, 1}, {kBanco, 2}, {kAluguel, 1}});
    EXPECT_EQ(TControleContasMGR::GetContasObrigatorias(conn(), kEmpresa, kPlano), (QList<int>{kCaixa, kAluguel}));
    // Company 2 is not even seeded; the point is that the rows of company 1 do not reach it.
    EXPECT_EQ(TControleContasMGR::GetContasObrigatorias(conn(), 2, kPlano), QList<int>{kBanco})
        << "another company follows the chart";

    TLancamentoMGR mgr(nullptr);
    Lancamento l;
    l.empresa = kEmpresa;
    l.data = QDate(2024, 1, 10);
    // This entry gives Caixa its movement in January. It also moves Fornecedores, which is not
    // mandatory and so should not matter to the list.
    l.debito = kCaixa;
    l.credito = kFornecedores;
    l.valor = *Currency::tryParseDb(QStringLiteral("250.00"));
    l.complemento = QStringLiteral("Compra a prazo");
    mgr.Lancar(l);

    OpcoesBalancete o;
    o.edCODEMP = kEmpresa;
    o.edDatIni = QDate(2024, 1, 1);
    o.edDatFin = QDate(2024, 1, 31);
    o.niveis = QStringLiteral("9999");
    o.ckControlaCtaObrig = true;
    TBalanceteMontagem m(conn(), o);
    // The balance gets its mandatory accounts through this callback, so it has to be set before
    // Executar. It captures the fixture for its connection.
    m.onContasObrigatorias = [this](int empresa, int plano) {
        return TControleContasMGR::GetContasObrigatorias(conn(), empresa, plano);
    };
    // Mandatory are 10 and 60; Caixa moved on 10 January, inside the period, and drops out, which
    // leaves Aluguéis, 4.1.
    ASSERT_TRUE(m.Executar());
    QStringList restantes;
    ClientDataSet &c = m.ContasObrigatorias();
    for (c.First(); !c.EOF(); c.Next())
        restantes << c.FN("BDCTALON").AsString();
    // Caixa moved; Banco is mandatory by the chart but not in this company.
    EXPECT_EQ(restantes, QStringList{"4.1"});
}

// A picture of the query for a person to look at.
TEST_P(ControleContasObrigatoriaTest, Screenshot)
{
    // Runs only on request through the environment variable; otherwise it counts as skipped and
    // not as passed.
    if (qEnvironmentVariableIsEmpty("ZORV_SCREENSHOTS"))
        GTEST_SKIP() << "ZORV_SCREENSHOTS não informado";
    salva({{kCaixa, 1}, {kClientes, 2}});
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_NE(q, nullptr);
    // The driver was last on the process screen, so it is moved to the query before the picture is
    // taken.
    d.switchTo(QStringLiteral("TfrConsultaControleContasObrigatoria"));
    q->show();
    // Lets the pending show and paint events run, so that the picture has the finished grid.
    ScreenDriver::processEvents();
    EXPECT_FALSE(d.screenshot(QStringLiteral("controle_contas_obrigatorias"), q).isEmpty());
}

// TEST_P only declares the tests; this line instantiates them for the backends, and isPostgreSQL
// tells a test which one it is on.
ZORV_ON_EACH_BACKEND(ControleContasObrigatoriaTest);

} // namespace
} // namespace zorv::test::controle_contas
