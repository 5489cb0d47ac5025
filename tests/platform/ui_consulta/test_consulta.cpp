// The query base over a real table, driven as a user would: listing,
// searching, filtering, deleting, editing, printing and choosing a row for
// the edit that opened the query.

#include "ConsultaFixture.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own. They count on eight
// banks in code order, 1, 33, 77, 104, 237, 341, 422 and 756, so bank 237 is row 4.
class Consulta : public ConsultaFixture {};

// A screen opened by class name that keeps what it was handed.
struct Abertura {
    // Becomes null when the screen is destroyed, so a record can outlive its screen.
    QPointer<TfrSimples_QZM> tela;
    // This pointer and the next are compared by address with the objects the query should have
    // passed.
    QObject *primeiro = nullptr;
    QObject *segundo = nullptr;
    bool terceiroNil = false;
    // A copy of the text, so the tests need not reach into the list after the call.
    QString texto;
};
// The screens are created by class name and the test holds no pointer to them, so they report
// here. Registro empties the list at both ends of its life.
std::vector<Abertura> g_aberturas;

class TfrRecebeParametros : public TfrSimples_QZM {
public:
    explicit TfrRecebeParametros(QWidget *parent) : TfrSimples_QZM(parent) {}
    // Lets the base take the list first, then records what came in. The entries are read by
    // position: object, object or text, and possibly nil.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        Abertura a;
        a.tela = this;
        a.primeiro = lista.Obj(0);
        a.segundo = lista.Obj(1);
        a.terceiroNil = lista.IsNil(2);
        // As gives null when the second entry is not a text. That happens in printing, where it is
        // the manager, and texto then stays empty.
        if (auto *s = lista.As<TString_QZM>(1))
            a.texto = s->GetValor();
        g_aberturas.push_back(a);
    }
};

// Registers the recording screen under a given class name for as long as the object lives, so that
// a name known in one test is unknown again in the next.
class Registro {
public:
    explicit Registro(const QString &nome) : m_nome(nome)
    {
        g_aberturas.clear();
        // The same scope name is used for registering here and for unregistering in the
        // destructor.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrRecebeParametros>(nome);
    }
    ~Registro()
    {
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(m_nome);
        g_aberturas.clear();
    }

private:
    // Kept because the destructor has to unregister the very name that was registered.
    QString m_nome;
};

// Checks the cell texts through TextoCelula, with and without a canvas, and then through a real
// paint.
TEST_P(Consulta, ListsTheRowsWithItsColumnsAndThePainterChangesACell)
{
    auto tela = abreConsultaBancos();
    TDBGrid_Padrao_QZM *g = tela->grGrid;
    ASSERT_EQ(g->model()->rowCount(), 8);
    // The grid can be reached under two member names, and both must point to the same object.
    EXPECT_EQ(g, tela->grGrid_Padrao_QZM);
    EXPECT_EQ(g->TextoCelula(0, 0), QStringLiteral("1"));
    EXPECT_EQ(g->TextoCelula(0, 1), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome do banco"));
    // Column names are found whatever their case, and a name that does not exist gives -1 rather
    // than an error.
    EXPECT_EQ(g->GetColunaPorNome(QStringLiteral("bdnomban")), 1);
    EXPECT_EQ(g->GetColunaPorNome(QStringLiteral("BDNAOEXISTE")), -1);
    EXPECT_EQ(tela->lbQuantidade->text(), QStringLiteral("8 registros"));

    // The painter reads another column of the painted row and changes the
    // text and the colour of that one cell only.
    TCanvasGrid canvas;
    EXPECT_EQ(g->TextoCelula(4, 1, &canvas), QStringLiteral("Bradesco (preferencial)"));
    EXPECT_EQ(canvas.FontColor, QColor(Qt::darkBlue));
    EXPECT_EQ(g->TextoCelula(4, 0), QStringLiteral("237"));
    // The same canvas is passed again on purpose: the dark blue left by row 4 must not carry over
    // to row 5.
    EXPECT_EQ(g->TextoCelula(5, 1, &canvas), QStringLiteral("Itaú Unibanco"));
    EXPECT_NE(canvas.FontColor, QColor(Qt::darkBlue));

    // Painting the screen goes through the same hook, with a painter.
    tela->grab();
    // grab() renders the widget before it returns, so the flag can be read at once.
    EXPECT_TRUE(tela->pintouComPainter);
    if (GetParam() == "sqlite") {
        tela->vaiPara(104);
        salvaImagem(*tela, QStringLiteral("consulta_bancos"));
    }
}

// One screen goes through all the steps, so the column, the text and the "Início do campo" setting
// left by one step are the start of the next.
TEST_P(Consulta, IncrementalSearchMovesToTheMatchingRowAndTheGridFollowsTheCursor)
{
    auto tela = abreConsultaBancos();
    TDBGrid_Padrao_QZM *g = tela->grGrid;
    g->SetSelectedIndex(1);
    EXPECT_EQ(tela->lbPesquisa->text(), QStringLiteral("Pesquisar por Nome do banco:"));

    // Typing in the grid spells the search letter by letter.
    QTest::keyClicks(g, QStringLiteral("bra"));
    EXPECT_EQ(tela->edSearch->text(), QStringLiteral("bra"));
    // "Banco do Brasil" in row 0 also contains "bra", but the search matches the start of the
    // field, so it passes on to Bradesco in row 4.
    EXPECT_EQ(tela->codigoAtual(), 237);
    EXPECT_EQ(g->currentIndex().row(), 4);
    EXPECT_EQ(g->currentIndex().column(), 1) << "the search column stays current";

    // Escape clears the search first; the screen stays open.
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(tela->edSearch->text().isEmpty());
    EXPECT_TRUE(tela->isVisible());

    // Case and accents do not matter.
    QTest::keyClicks(g, QStringLiteral("ITAU"));
    EXPECT_EQ(tela->codigoAtual(), 341);
    tela->edSearch->clear();

    // F3 goes to the next match and comes back round to the first.
    tela->edSearch->setText(QStringLiteral("banco"));
    // The search finds the first match in the list, bank 1, although the one before ended further
    // down at 341.
    EXPECT_EQ(tela->codigoAtual(), 1);
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_EQ(tela->codigoAtual(), 77);
    QTest::keyClick(g, Qt::Key_F3);
    // Banks 1 and 77 begin with "banco", so the third match is the first again. "Itaú Unibanco"
    // has it inside the name and does not count yet.
    EXPECT_EQ(tela->codigoAtual(), 1);

    // Anywhere in the field, when "Início do campo" is off.
    tela->spPesquisaInicio->setChecked(false);
    tela->edSearch->setText(QStringLiteral("unibanco"));
    EXPECT_EQ(tela->codigoAtual(), 341);
    // Switched back on, since the code search below expects matches at the start.
    tela->spPesquisaInicio->setChecked(true);

    // Nothing found: the row stays where it was.
    EXPECT_FALSE(tela->Pesquisar(QStringLiteral("xyz")));
    // A failed search returns false and leaves the cursor on 341, the result of the search before.
    EXPECT_EQ(tela->codigoAtual(), 341);

    // The code column searches the codes.
    g->SetSelectedIndex(0);
    tela->edSearch->setText(QStringLiteral("42"));
    // The code is compared as text from its start: "42" finds 422, although no bank has the code
    // 42.
    EXPECT_EQ(tela->codigoAtual(), 422);

    // Moving in the grid moves the cursor, and moving the cursor the grid.
    QTest::keyClick(g, Qt::Key_Down);
    // 756 is the row after 422 and the last of the eight.
    EXPECT_EQ(tela->codigoAtual(), 756);
    tela->GetDAOFactory()->First();
    EXPECT_EQ(g->currentIndex().row(), 0);
    tela->spUltimo->click();
    EXPECT_EQ(g->currentIndex().row(), 7);
}

TEST_P(Consulta, TheDelayedSearchWaitsForTypingToPause)
{
    auto tela = abreConsultaBancos();
    tela->SetDelayedIncrementalSearch(true);
    tela->grGrid->SetSelectedIndex(1);
    QTest::keyClicks(tela->grGrid, QStringLiteral("sic"));
    // The cursor is still on the first bank, where the screen opened.
    EXPECT_EQ(tela->codigoAtual(), 1) << "nothing moves while typing";
    // qWait keeps the event loop running, so the delayed search can fire during the wait; a plain
    // sleep would block it.
    QTest::qWait(700);
    EXPECT_EQ(tela->codigoAtual(), 756);
}

TEST_P(Consulta, ATitleOrderOutlivesARefreshButNotItsColumn)
{
    auto tela = abreConsultaBancos();
    auto *header = tela->grGrid->horizontalHeader();
    // Emits the header's own signal instead of working out where to click. The first click orders
    // upwards and the second reverses it.
    header->sectionClicked(1);
    header->sectionClicked(1);   // descending
    // Bank 756 is last by code and also last by name, so it comes first only when the order is
    // reversed.
    EXPECT_EQ(codigos(tela->ds()).first(), 756);
    tela->spAtualizar->click();
    EXPECT_EQ(codigos(tela->ds()).first(), 756) << "the order stays after a refresh";
    EXPECT_TRUE(header->isSortIndicatorShown());

    // A statement without the column opens, in its own order.
    EXPECT_NO_THROW(tela->GetDAOFactory()->CommandText(QStringLiteral("SELECT BDCODBAN FROM TBANCOS ORDER BY BDCODBAN")));
    // The new statement has no BDNOMBAN to order by, so its own ORDER BY counts and bank 1 is
    // first; the header must drop its arrow too.
    EXPECT_EQ(codigos(tela->ds()).first(), 1);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_P(Consulta, SearchReadsFurtherPacketsUntilItFindsTheRow)
{
    // Adds codes 1001 to 1070 to the eight banks, 78 rows in all, to have more than one packet to
    // read.
    for (int i = 1; i <= 70; ++i)
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                  {1000 + i, QStringLiteral("Cooperativa %1").arg(1000 + i)});
    auto tela = abreConsultaBancos();
    // A precondition: if the whole list were loaded on opening, the search below would prove
    // nothing about reading further.
    ASSERT_LT(tela->ds().VisibleCount(), 78) << "the query data module reads in packets";
    tela->grGrid->SetSelectedIndex(1);
    // The last row but one by code, and the whole name is given so that no other cooperative
    // matches.
    tela->edSearch->setText(QStringLiteral("Cooperativa 1069"));
    EXPECT_EQ(tela->codigoAtual(), 1069);
    // GetRecNo counts from 1 and grid rows from 0, hence the subtraction.
    EXPECT_EQ(tela->grGrid->currentIndex().row(), tela->ds().GetRecNo() - 1);
}

// Here SetFilterSearch gets a condition with its values and a description for the user, not a
// whole statement.
TEST_P(Consulta, AFilterNarrowsTheListAndRemovingItListsEverythingAgain)
{
    auto tela = abreConsultaBancos();
    tela->SetFilterSearch(QStringLiteral("BDCODBAN > ?"), {200}, QStringLiteral("bancos acima de 200"));
    // Of the eight codes these four are above 200, still in code order.
    EXPECT_EQ(codigos(tela->ds()), (QList<qint64>{237, 341, 422, 756}));
    EXPECT_TRUE(tela->pnRegistrosFiltrados->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->lbRegistrosFiltrados->text(), QStringLiteral("Registros filtrados: bancos acima de 200"));
    EXPECT_TRUE(tela->GetRegistrosFiltrados());

    QTest::keyClick(tela->grGrid, Qt::Key_F11);
    EXPECT_EQ(codigos(tela->ds()).size(), 8);
    EXPECT_FALSE(tela->pnRegistrosFiltrados->isVisibleTo(tela.get()));
    EXPECT_FALSE(tela->GetRegistrosFiltrados());

    // A subclass that filters by itself marks the list; F11 lists the base again.
    tela->GetDAOFactory()->CommandText(QStringLiteral("SELECT BDCODBAN, BDNOMBAN FROM TBANCOS WHERE BDCODBAN = ?"),
                                       eaNone, false, {33});
    tela->SetRegistrosFiltrados(true);
    // No description was given this time, so the label has just the general words.
    EXPECT_EQ(tela->lbRegistrosFiltrados->text(), QStringLiteral("Registros filtrados"));
    tela->imClose->click();
    // The statement with bank 33 was put straight into the manager; closing the filter must go
    // back to the base list, not run that statement again.
    EXPECT_EQ(codigos(tela->ds()).size(), 8);
}

// The cases share one screen, so each must leave it unfiltered for the next.
TEST_P(Consulta, TheQuickFilterKeepsTheRowsWhoseColumnMatchesOnTheServerOrInMemory)
{
    // One case: the column searched, the text typed, whether it must match at the start, whether
    // memory is forced, and the codes that should remain.
    struct Caso {
        int coluna;
        const char *texto;
        bool inicio;
        bool memoria;
        QList<qint64> esperado;
    };
    const std::vector<Caso> casos = {
        {1, "banco", false, false, {1, 77, 341}},     // text column, on the server
        {1, "banco", false, true, {1, 77, 341}},      // the same in memory
        {1, "s", true, false, {33, 422, 756}},
        {1, "econômica", false, false, {104}},       // accents: compared in memory
        {0, "4", true, false, {422}},                 // a code column: in memory
    };
    auto tela = abreConsultaBancos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // The settings come before the text, because it is setting the text that applies the
        // filter; changed afterwards, they would not be part of what this case checks.
        tela->FForcaFiltroEmMemoria = c.memoria;
        tela->spPesquisaInicio->setChecked(c.inicio);
        tela->spFiltrar->setChecked(true);
        tela->grGrid->SetSelectedIndex(c.coluna);
        tela->edSearch->setText(QString::fromUtf8(c.texto));
        // Matching at the start matters in two cases: "s" leaves out "Banco do Brasil", which has
        // an s further on, and "4" keeps 422 but not 104 or 341.
        EXPECT_EQ(codigos(tela->ds()), c.esperado);
        EXPECT_EQ(tela->grGrid->GetSelectedIndex(), c.coluna) << "the search column outlives the reload";
        EXPECT_TRUE(tela->lbRegistrosFiltrados->text().startsWith(QStringLiteral("Filtro rápido: ")));
        // Closing the filter must bring back all eight rows, release the button and empty the
        // text, which is also what the next case needs to start.
        tela->imClose->click();
        EXPECT_EQ(codigos(tela->ds()).size(), 8);
        EXPECT_FALSE(tela->spFiltrar->isChecked());
        EXPECT_TRUE(tela->edSearch->text().isEmpty());
    }

    // A filter and the quick filter together; F11 removes both.
    tela->FForcaFiltroEmMemoria = false;
    tela->spPesquisaInicio->setChecked(false);
    // Codes below 300 leave 1, 33, 77, 104 and 237. Of these, 1 and 77 contain "banco"; 341 does
    // too but is already outside the filter.
    tela->SetFilterSearch(QStringLiteral("BDCODBAN < ?"), {300});
    tela->spFiltrar->setChecked(true);
    tela->grGrid->SetSelectedIndex(1);
    tela->edSearch->setText(QStringLiteral("banco"));
    EXPECT_EQ(codigos(tela->ds()), (QList<qint64>{1, 77}));
    if (GetParam() == "sqlite")
        salvaImagem(*tela, QStringLiteral("consulta_bancos_filtrada"));
    tela->spRetirarFiltro->click();
    EXPECT_EQ(codigos(tela->ds()).size(), 8);
}

// What the user types is text: %, _ and \ in it match themselves only,
// on the server (both databases) as in memory.
TEST_P(Consulta, TheQuickFilterTakesWildcardsTypedAsPlainText)
{
    // The names come in pairs that differ where a wildcard would hide it: read as a pattern, "10%"
    // would also find 902 and "a_c" also 904, while 906 lacks the backslash of 905.
    for (const auto &[codigo, nome] : std::vector<std::pair<int, const char *>>{
             {901, "Tarifa 10% ao mês"}, {902, "Tarifa 100 ao mês"}, {903, "Conta_Corrente"},
             {904, "ContaXCorrente"}, {905, "Pasta C:\\Dados"}, {906, "Pasta C:Dados"}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (?, ?)"),
                  {codigo, QString::fromUtf8(nome)});
    struct Caso {
        const char *texto;
        bool inicio;
        QList<qint64> esperado;
    };
    // As patterns "%" and "_" would match every name. As text, "%" is found in 901 alone, and no
    // name begins with "_", so that list is empty.
    const std::vector<Caso> casos = {
        {"10%", false, {901}},
        {"a_c", false, {903}},
        {"conta_", true, {903}},
        {"c:\\d", false, {905}},
        {"%", false, {901}},
        {"_", true, {}},
    };
    auto tela = abreConsultaBancos();
    for (const bool memoria : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (memoria ? " in memory" : " on the server"));
            tela->FForcaFiltroEmMemoria = memoria;
            tela->spPesquisaInicio->setChecked(c.inicio);
            tela->spFiltrar->setChecked(true);
            tela->grGrid->SetSelectedIndex(1);
            tela->edSearch->setText(QString::fromUtf8(c.texto));
            EXPECT_EQ(codigos(tela->ds()), c.esperado);
            tela->imClose->click();
        }
    }
    // No message may have come up in either mode; if one did, its text is printed with the
    // failure.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

// Goes through a refusal, a single deletion and a deletion of several rows on the same screen, so
// the counts build on each other.
TEST_P(Consulta, DeletingAsksAndRemovesTheRowAndNoKeepsIt)
{
    auto tela = abreConsultaBancos();
    const QString total = QStringLiteral("SELECT COUNT(*) FROM TBANCOS");

    ASSERT_TRUE(tela->vaiPara(104));
    // The answer is set before the click, because the question is asked and answered while click()
    // is still running.
    dialogs->answer(mrNo);
    tela->spExcluir->click();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Confirma a exclusão do registro selecionado?"));
    // Table and grid are checked apart, since a row could vanish from the one and stay in the
    // other.
    EXPECT_EQ(conta(total), 8);
    EXPECT_EQ(tela->grGrid->model()->rowCount(), 8);
    // After No the before-delete event must not run at all.
    EXPECT_TRUE(tela->antesExcluir.isEmpty());

    // Delete in the grid asks the same; Yes removes it from the table too.
    dialogs->answer(mrYes);
    QTest::keyClick(tela->grGrid, Qt::Key_Delete);
    EXPECT_EQ(conta(total), 7);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TBANCOS WHERE BDCODBAN = ?"), {104}), 0);
    EXPECT_EQ(tela->grGrid->model()->rowCount(), 7);
    EXPECT_EQ(tela->antesExcluir, (QList<qint64>{104}));
    // One finished deletion: the one answered with No is not counted.
    EXPECT_EQ(tela->fimExclusao, 1);
    EXPECT_EQ(tela->lbQuantidade->text(), QStringLiteral("7 registros"));

    // Several rows: each may be refused by the before-delete event.
    tela->grGrid->SetMultiSelecao(true);
    // Without this the 104 from the deletion above would still be in the list of rows asked about.
    tela->antesExcluir.clear();
    // The before-delete event will turn down bank 33, while 77 in the same selection goes ahead.
    tela->recusar = {33};
    auto *sel = tela->grGrid->selectionModel();
    sel->clearSelection();
    for (int row : {1, 2})   // 33 and 77
        sel->select(tela->grGrid->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs->answer(mrYes);
    tela->spExcluir->click();
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Confirma a exclusão dos 2 registros selecionados?"));
    EXPECT_EQ(tela->antesExcluir, (QList<qint64>{33, 77}));
    // Of the two selected banks one is left, so refusing a row skips that row and does not stop
    // the others.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TBANCOS WHERE BDCODBAN IN (33, 77)")), 1);
    EXPECT_EQ(codigos(tela->ds()), (QList<qint64>{1, 33, 237, 341, 422, 756}));
}

// A foreign key held by another table makes the database turn down a deletion the user has already
// confirmed.
TEST_P(Consulta, ADeletionTheDatabaseRefusesIsShownAndLeavesEverything)
{
    Sql::exec(conn(), QStringLiteral("CREATE TABLE T_USO_BANCO (BDCODBAN INTEGER NOT NULL, "
                                     "CONSTRAINT FK_T_USO_BANCO FOREIGN KEY (BDCODBAN) REFERENCES TBANCOS (BDCODBAN))"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO T_USO_BANCO (BDCODBAN) VALUES (341)"));
    auto tela = abreConsultaBancos();
    ASSERT_TRUE(tela->vaiPara(341));
    dialogs->answer(mrYes);
    tela->spExcluir->click();
    // The question comes first and the error second; the size is asserted because back() needs an
    // entry to read.
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown().back().tipo, mtError);
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Não foi possível excluir: "))) << ultimaMensagem().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TBANCOS")), 8);
    EXPECT_EQ(codigos(tela->ds()).size(), 8) << "the row comes back on the screen";
    // Nothing may stay pending, or the refused deletion would still be waiting among the manager's
    // changes.
    EXPECT_FALSE(tela->GetDAOFactory()->UpdatesPending());
    // The event at the end of a deletion comes even when the database refuses it.
    EXPECT_EQ(tela->fimExclusao, 1);
}

TEST_P(Consulta, EditingOpensTheRegisterScreenWithTheKeyAndRefreshesWhenItCloses)
{
    // Declared before the query, so it is destroyed after it and the class name stays registered
    // while the query exists.
    Registro reg(QStringLiteral("TfrCadBancoTeste"));
    auto tela = abreConsultaBancos();
    tela->SetTelaCadastro(QStringLiteral("TfrCadBancoTeste"));
    tela->hide();
    tela->show();   // FormShow shows the buttons of a query with a register screen
    EXPECT_FALSE(tela->spEditar->isHidden());
    EXPECT_FALSE(tela->spNovo->isHidden());

    ASSERT_TRUE(tela->vaiPara(237));
    QTest::keyClick(tela->grGrid, Qt::Key_Return);
    ASSERT_EQ(g_aberturas.size(), 1u);
    // The register screen gets the query's manager first and the key second, as text.
    EXPECT_EQ(g_aberturas[0].primeiro, tela->GetDAOFactory());
    EXPECT_EQ(g_aberturas[0].texto, QStringLiteral("237"));
    ASSERT_TRUE(g_aberturas[0].tela);
    EXPECT_TRUE(g_aberturas[0].tela->isWindow());

    QTest::keyClick(tela->grGrid, Qt::Key_Insert);
    ASSERT_EQ(g_aberturas.size(), 2u);
    EXPECT_TRUE(g_aberturas[1].texto.isEmpty()) << "a new record has no key";

    // A bank saved meanwhile shows when the register screen closes; the row stays.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (208, 'BTG Pactual')"));
    g_aberturas[0].tela->close();
    // The eight banks and the new 208, which was inserted past the query and can show only after a
    // new read.
    EXPECT_EQ(codigos(tela->ds()).size(), 9);
    // Bank 208 sorts before 237 and pushes it from row 4 to row 5, so the place is kept by key and
    // not by row number.
    EXPECT_EQ(tela->codigoAtual(), 237);
    g_aberturas[1].tela->close();
}

TEST_P(Consulta, PrintingOpensTheGenericReportWithGridAndManager)
{
    auto tela = abreConsultaBancos();
    // Not there yet: the launcher's warning, nothing else.
    tela->spImpressora->click();
    // No Registro exists yet in this test, so the report's class name is unknown to the launcher.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM")));

    Registro reg(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"));
    QTest::keyClick(tela->grGrid, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(g_aberturas.size(), 1u);
    EXPECT_EQ(g_aberturas[0].primeiro, tela->grGrid);
    EXPECT_EQ(g_aberturas[0].segundo, tela->GetDAOFactory());
    // The third place in the list is present but nil, after the grid and the manager.
    EXPECT_TRUE(g_aberturas[0].terceiroNil);
}

// The query is built with the edit as its parent, and that is what makes it a lookup.
TEST_P(Consulta, AsALookupTheChosenCodeGoesBackToTheEditThatOpenedIt)
{
    QWidget dono;
    auto *edit = new QLineEdit(&dono);
    // The query destroys itself once a row is chosen; the QPointer turns null then and lets the
    // test see it.
    QPointer<TfrConsultaBancosTeste> tela = new TfrConsultaBancosTeste(edit);
    ASSERT_TRUE(TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}));
    EXPECT_TRUE(tela->isWindow()) << "a window of its own, not inside the edit";
    EXPECT_TRUE(tela->IsConsultaRetorno());
    QString emitido;
    QObject::connect(tela, &TfrConsulta_Padrao_QZM::codigoEscolhido, [&](const QString &c) { emitido = c; });

    tela->grGrid->SetSelectedIndex(1);
    QTest::keyClicks(tela->grGrid, QStringLiteral("sant"));
    QTest::keyClick(tela->grGrid, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("33"));
    EXPECT_EQ(emitido, QStringLiteral("33"));
    // The deletion is deferred to the event loop, which is not running here, so the pending
    // deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull()) << "choosing closes the query";

    // Another return column, chosen with a double click.
    tela = new TfrConsultaBancosTeste(edit);
    ASSERT_TRUE(TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}));
    // The first round returned the code without being told to; here the bank's name is asked for
    // instead.
    tela->SetCampoRetorno(QStringLiteral("BDNOMBAN"));
    ASSERT_TRUE(tela->vaiPara(77));
    // Row 2 is bank 77. visualRect gives viewport coordinates, so the double click is sent to the
    // viewport and not to the grid.
    const QRect r = tela->grGrid->visualRect(tela->grGrid->model()->index(2, 0));
    QTest::mouseDClick(tela->grGrid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(edit->text(), QStringLiteral("Banco Inter"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull());
}

// Here the opener is a code edit, which takes the code and then finds the description by itself.
TEST_P(Consulta, AsTheSearchOfACodeEditTheEditLooksTheChosenCodeUp)
{
    QWidget dono;
    auto *edit = new TEdit_Codigo_Search_QZM(&dono);
    edit->SetTipoCodigo(tcBancos);
    auto *painel = new QLabel(&dono);
    edit->SetPainelDescricao(painel);
    QPointer<TfrConsultaBancosTeste> tela = new TfrConsultaBancosTeste(edit);
    ASSERT_TRUE(TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}));
    // The return column is right without a call to SetCampoRetorno.
    EXPECT_EQ(tela->GetCampoRetorno(), QStringLiteral("BDCODBAN"));
    ASSERT_TRUE(tela->vaiPara(341));
    tela->spEditar->click();   // "Escolher" in a lookup
    EXPECT_EQ(edit->Codigo(), QStringLiteral("341"));
    // The edit accepts the code as valid, and the panel's text below shows that it looked the bank
    // up, since the query was not told about the panel.
    EXPECT_TRUE(edit->Vale());
    EXPECT_EQ(painel->text(), QStringLiteral("Itaú Unibanco"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull());
}

ZORV_ON_EACH_BACKEND(Consulta);

} // namespace
