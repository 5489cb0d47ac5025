// The choice of year-end closings to leave out of the trial balance: the
// holder (its list, its transaction, the filter that drops the choice, the
// condition it builds), the screen driven as a user drives it, and the
// engine leaving out exactly the closings chosen.
//
// Closings of the screen fixture (ZORV_EMPRESAS_TENCEXE):
//
//   company  key  start       end         book
//   1        1    2022-01-01  2022-12-31  1     year before the range
//   1        2    2023-01-01  2023-12-31  1
//   1        3    2023-12-01  2024-11-30  1     starts in 2023, ends in 2024
//   1        4    2024-01-01  2024-12-31  1
//   1        5    2025-01-01  2025-12-31  1     year after the range
//   1        6    2024-01-01  2024-12-31  2     corporate book
//   2        7    2024-02-01  2024-12-31  1     the branch
//   9        8    2024-01-01  2024-12-31  1     a company not chosen
//
// A trial balance of companies 1 and 2, 01/03/2023 to 30/06/2024, fiscal
// book, lists 1/2, 1/3, 1/4 and 2/7.

#include "statements/DadosSelecaoEncerramento.h"
#include "statements/uConsultaSelecaoEncExercicio.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ScreenDriver.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace zorv::test {
namespace {

using Pares = QList<ZeramentoSelecionado>;

// ---------------------------------------------------------------------------
// The list of pairs and its transaction
// ---------------------------------------------------------------------------

TEST(ListaEmpresaCodigo, AddRemoveAndCount)
{
    // The two arguments are column names, company first and code second. They matter only when
    // getSQL writes its condition.
    TListaEmpresaCodigo l(QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVEZER"));
    EXPECT_EQ(l.CountEmpresas(), 0);
    l.AddValue(2, 7);
    l.AddValue(1, 4);
    l.AddValue(1, 3);
    l.AddValue(1, 3);   // twice is once
    // The pairs went in as 2/7, 1/4, 1/3, 1/3 and come back ordered by company and then by code,
    // with the duplicate held once. Later comparisons rely on this order, so they can name the
    // expected pairs without sorting.
    EXPECT_EQ(l.Pares(), (Pares{{1, 3}, {1, 4}, {2, 7}}));
    // Companies are counted once each, not once per pair: three pairs, two companies.
    EXPECT_EQ(l.CountEmpresas(), 2);
    l.RemoveValue(2, 7);
    l.RemoveValue(5, 5);   // absent: nothing happens
    EXPECT_EQ(l.Pares(), (Pares{{1, 3}, {1, 4}}));
    // 2/7 was the only pair of company 2, so removing it takes the company out of the count as
    // well.
    EXPECT_EQ(l.CountEmpresas(), 1);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.CountEmpresas(), 0);
}

TEST(ListaEmpresaCodigo, Transaction)
{
    // One list runs through the whole test, so each block starts from what the previous one left:
    // {1/1}, then {1/1, 1/2} from the commit onwards.
    TListaEmpresaCodigo l(QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVEZER"));
    l.AddValue(1, 1);

    // Rollback returns to the content at the start.
    l.StartTransacao();
    l.AddValue(1, 2);
    // Before the rollback the list holds only 1/2. Undoing both an addition and a removal needs
    // the whole starting content, not just a record of what was added.
    l.RemoveValue(1, 1);
    l.RollbackTransacao();
    EXPECT_EQ(l.Pares(), (Pares{{1, 1}}));

    // Commit keeps the changes; a rollback after it changes nothing.
    l.StartTransacao();
    l.AddValue(1, 2);
    l.CommitTransacao();
    // The commit has ended the transaction, so this rollback must not find the old starting
    // content {1/1} and bring it back.
    l.RollbackTransacao();
    EXPECT_EQ(l.Pares(), (Pares{{1, 1}, {1, 2}}));

    // A clear inside the transaction is rolled back too.
    l.StartTransacao();
    l.Clear();
    l.RollbackTransacao();
    EXPECT_EQ(l.Pares(), (Pares{{1, 1}, {1, 2}}));

    // A rollback without a transaction does nothing.
    l.RollbackTransacao();
    // The two pairs survive. A rollback that restored an empty or stale copy when no transaction
    // is open would show up here as a different count.
    EXPECT_EQ(l.Count(), 2);
}

TEST(ListaEmpresaCodigo, ConditionBindsEveryValue)
{
    TListaEmpresaCodigo l(QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVEZER"));
    QVariantList params;
    // An empty list gives a condition that is never true, not an empty string, so the SQL around
    // it stays valid and matches no row. It has no question mark, hence no parameter.
    EXPECT_EQ(l.getSQL(params), QStringLiteral("(1 = 0)"));
    EXPECT_TRUE(params.isEmpty());

    // Added in reverse on purpose: the condition must follow the list's sorted order, with company
    // 1 before company 2.
    l.AddValue(2, 7);
    l.AddValue(1, 3);
    // The prefix goes in front of each column name, for queries where the table has an alias. The
    // same params list is used again, which works because the empty list put nothing in it.
    const QString sql = l.getSQL(params, QStringLiteral("ENC."));
    EXPECT_EQ(sql, QStringLiteral("((ENC.BDCODEMP = ? AND ENC.BDCHAVEZER = ?) OR (ENC.BDCODEMP = ? AND ENC.BDCHAVEZER = ?))"));
    // Values stand in the order of the question marks: company, code, company, code. Changing the
    // order of one without the other would bind a key to a company column.
    EXPECT_EQ(params, (QVariantList{1, qint64(3), 2, qint64(7)}));

    // A column name cannot be bound as a parameter and ends up in the SQL text itself, so the
    // constructor refuses one that is not a plain name.
    EXPECT_THROW(TListaEmpresaCodigo(QStringLiteral("BDCODEMP; drop"), QStringLiteral("X")), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// The holder's filter
// ---------------------------------------------------------------------------

TEST(DadosSelecaoEncerramento, FreshHolderIsEmpty)
{
    TDadosSelecaoEncerramento h;
    EXPECT_TRUE(h.DadosTela().Empresas.isEmpty());
    // An invalid QDate stands for "no filter given yet", so the first real filter can be told
    // apart from an earlier one.
    EXPECT_FALSE(h.DadosTela().DatIni.isValid());
    EXPECT_FALSE(h.DadosTela().DatFin.isValid());
    // The holder fixes the column names of its list, and they match the company and key columns of
    // the closings table.
    EXPECT_EQ(h.ListaEmpresaCodigo().CampoEmpresa(), QStringLiteral("BDCODEMP"));
    EXPECT_EQ(h.ListaEmpresaCodigo().CampoCodigo(), QStringLiteral("BDCHAVEZER"));
    EXPECT_TRUE(h.Zeramentos().isEmpty());
}

TEST(DadosSelecaoEncerramento, ChangesOfFilterClearTheChoice)
{
    // One changed filter per case; mantem says whether the choice made under the first filter must
    // survive it.
    struct Caso {
        const char *nome;
        QString empresas;
        QDate ini, fim;
        int livro;
        bool ignora;
        bool mantem;
    };
    // The starting filter of every case. What counts for the dates is the year: moving the end
    // from 31/03/2024 to 30/06/2024 keeps the choice, moving it to 31/01/2025 drops it, because
    // the closings on offer depend on the years.
    const QDate ini(2024, 1, 1), fim(2024, 3, 31);
    const Caso casos[] = {
        {"nothing changed", QStringLiteral("1,2"), ini, fim, 1, true, true},
        {"end from March to June", QStringLiteral("1,2"), ini, QDate(2024, 6, 30), 1, true, true},
        {"start day inside the year", QStringLiteral("1,2"), QDate(2024, 2, 10), fim, 1, true, true},
        {"blanks in the company text", QStringLiteral(" 1, 2 "), ini, fim, 1, true, true},
        {"end in another year", QStringLiteral("1,2"), ini, QDate(2025, 1, 31), 1, true, false},
        {"start in another year", QStringLiteral("1,2"), QDate(2023, 12, 1), fim, 1, true, false},
        {"another company", QStringLiteral("1"), ini, fim, 1, true, false},
        {"another book", QStringLiteral("1,2"), ini, fim, 2, true, false},
        {"ignore flag off", QStringLiteral("1,2"), ini, fim, 1, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new holder for each case, so that a choice dropped in one case cannot affect the next.
        TDadosSelecaoEncerramento h;
        h.alterarDados(QStringLiteral("1,2"), ini, fim, 1, true);
        // The choice is made after the first filter and before the second; it is the second call
        // that is under test.
        h.ListaEmpresaCodigo().AddValue(1, 4);
        h.alterarDados(c.empresas, c.ini, c.fim, c.livro, c.ignora);
        EXPECT_EQ(h.Zeramentos(), (c.mantem ? Pares{{1, 4}} : Pares{}));
        // The new filter is stored whether or not the choice was dropped.
        EXPECT_EQ(h.DadosTela().DatIni, c.ini);
        EXPECT_EQ(h.DadosTela().DatFin, c.fim);
        EXPECT_EQ(h.DadosTela().Contabilizacao, c.livro);
        EXPECT_EQ(h.DadosTela().IgnoraZer, c.ignora);
    }
}

TEST(DadosSelecaoEncerramento, CompanyTextIsCodesOnly)
{
    EXPECT_EQ(TDadosSelecaoEncerramento::parseEmpresas(QStringLiteral("1, 4,7")), (QList<int>{1, 4, 7}));
    // Empty text is valid and means no company. It gives an empty list, not an exception.
    EXPECT_EQ(TDadosSelecaoEncerramento::parseEmpresas(QString()), QList<int>{});
    // Refused are SQL fragments, a wrong separator, letters, a sign and a decimal point. Blanks
    // around a code are accepted, as in "1, 4,7".
    for (const char *ruim : {"1) or (1 = 1", "1;2", "a", "-3", "1.5"}) {
        SCOPED_TRACE(ruim);
        TDadosSelecaoEncerramento h;
        h.alterarDados(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 12, 31), 1, true);
        h.ListaEmpresaCodigo().AddValue(1, 4);
        // The dates, book and flag equal those already stored, so only the company text can cause
        // the refusal. The text has to be parsed before anything is stored or cleared, or the two
        // checks below would fail.
        EXPECT_THROW(h.alterarDados(QString::fromLatin1(ruim), QDate(2024, 1, 1), QDate(2024, 12, 31), 1, true),
                     std::invalid_argument);
        // A refused call leaves the holder as it was.
        EXPECT_EQ(h.DadosTela().Empresas, QList<int>{1});
        EXPECT_EQ(h.Zeramentos(), (Pares{{1, 4}}));
    }
}

// ---------------------------------------------------------------------------
// The selection screen
// ---------------------------------------------------------------------------

class SelecaoEncerramentoTela : public DbBackendTest {
protected:
    // The order matters: the base opens the database, then its connection becomes the default, and
    // only then are the data modules created. The screen gets no connection from the test.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Registered here, taken back in TearDown: the trial balance's tests
        // put a recorder under the same name.
        m_registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaSelecaoEncExercicio"));
        if (m_registrou)
            uConsultaSelecaoEncExercicio_Initialization();
        const struct {
            int empresa, chave;
            const char *ini, *fim;
            int livro;
        } linhas[] = {
            {1, 1, "2022-01-01", "2022-12-31", 1}, {1, 2, "2023-01-01", "2023-12-31", 1},
            {1, 3, "2023-12-01", "2024-11-30", 1}, {1, 4, "2024-01-01", "2024-12-31", 1},
            {1, 5, "2025-01-01", "2025-12-31", 1}, {1, 6, "2024-01-01", "2024-12-31", 2},
            {2, 7, "2024-02-01", "2024-12-31", 1}, {9, 8, "2024-01-01", "2024-12-31", 1},
        };
        // The end date is bound twice, once as the closing's end and once as BDDATALANCZER.
        for (const auto &l : linhas)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, "
                                     "BDDATAFIMZER, BDCONTABILIZACAO, BDDATALANCZER) VALUES (?, ?, ?, ?, ?, ?)"),
                      {l.empresa, l.chave, QDate::fromString(QString::fromLatin1(l.ini), Qt::ISODate),
                       QDate::fromString(QString::fromLatin1(l.fim), Qt::ISODate), l.livro,
                       QDate::fromString(QString::fromLatin1(l.fim), Qt::ISODate)});
        dados = std::make_unique<TDadosSelecaoEncerramento>();
        // Companies 1 and 2, book 1, years 2023 and 2024. Tests that need another filter call
        // alterarDados again before they open the screen.
        dados->alterarDados(QStringLiteral("1,2"), QDate(2023, 3, 1), QDate(2024, 6, 30), 1, true);
    }
    void TearDown() override
    {
        // Undoes SetUp roughly backwards. The default connection is cleared before the base's
        // TearDown, so no global pointer is left to a connection that may be gone.
        if (m_registrou)
            uConsultaSelecaoEncExercicio_Finalization();
        dados.reset();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Opens the screen by its registered name. The holder goes in by reference and stays owned by
    // the fixture, so what the user ticks can be read from dados while the screen is still open.
    // With comDados false the parameter list is empty.
    TfrConsultaSelecaoEncExercicio *abre(ScreenDriver &d, bool comDados = true)
    {
        TListaObj params;
        if (comDados)
            params.AddRef(dados.get());
        return d.open<TfrConsultaSelecaoEncExercicio>(QStringLiteral("TfrConsultaSelecaoEncExercicio"), params);
    }

    // The listed rows as "company/key" with a "*" when ticked, in order.
    static QStringList lista(TfrConsultaSelecaoEncExercicio *t)
    {
        QStringList out;
        TDAOFactory *mgr = t->GetDAOFactory();
        // A screen without an open data set counts as an empty list, so callers can compare the
        // result without checking first.
        if (!mgr || !mgr->Active())
            return out;
        ClientDataSet &ds = mgr->DataSet();
        // The walk below moves the data set's cursor. It is put back at the end because tests
        // check the current row after calling this helper.
        const int recNo = ds.GetRecNo();
        for (int n = 1; n <= ds.RecordCount(); ++n) {
            ds.SetRecNo(n);
            out << QStringLiteral("%1/%2%3")
                       .arg(ds.FN("BDCODEMP").AsInteger())
                       .arg(ds.FN("BDCHAVEZER").AsInteger())
                       .arg(ds.FN("BDCHECK").AsString() == QLatin1String("TRUE") ? QStringLiteral("*") : QString());
        }
        // An empty data set may have no current record to return to, and record numbers start at
        // 1.
        if (recNo > 0)
            ds.SetRecNo(recNo);
        return out;
    }

    // A mouse click on a cell of the grid.
    static void clica(TfrConsultaSelecaoEncExercicio *t, int linha, const QString &campo)
    {
        // linha is a model row counted from 0, while record numbers count from 1: row 1 is record
        // 2, the closing 1/3. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        TDBGrid_Padrao_QZM *g = t->grGrid;
        const QModelIndex idx = g->model()->index(linha, g->GetColunaPorNome(campo));
        ASSERT_TRUE(idx.isValid());
        // visualRect is only useful for a cell in view. Without the scroll, the click on a hidden
        // row or column would land outside the viewport.
        g->scrollTo(idx);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(idx).center());
        // Lets events still queued after the click run before the test looks at the result.
        ScreenDriver::processEvents();
    }

    // recNo counts from 1, unlike the row number that clica takes.
    static void vaiPara(TfrConsultaSelecaoEncExercicio *t, int recNo) { t->GetDAOFactory()->SetRecNo(recNo); }

    // Shared by the test and the open screen. It is released in TearDown, after the ScreenDriver
    // local to the test body has been destroyed.
    std::unique_ptr<TDadosSelecaoEncerramento> dados;
    std::unique_ptr<QObject> m_modulos;
    // True only when this fixture did the registration, so TearDown does not remove one that was
    // already there.
    bool m_registrou = false;
};

TEST_P(SelecaoEncerramentoTela, ListsTheClosingsOfTheCompaniesYearsAndBook)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Seleção de zeramentos"));
    // Years are compared, not days: 1/2 starts on 01/01/2023, before the range's first day of
    // 01/03/2023, and is still listed. The year of the start date decides, so 1/1 (2022) and 1/5
    // (2025) stay out.
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4", "2/7"}));
    // Grid columns and toolbar.
    QStringList colunas;
    for (int i = 0; i < t->grGrid->ColunaCount(); ++i)
        colunas << t->grGrid->Coluna(i).FieldName + QLatin1Char(':') + t->grGrid->Coluna(i).Caption;
    // The tick column has only blanks as its caption, which is why two spaces follow its colon.
    EXPECT_EQ(colunas, (QStringList{"BDCHECK:  ", "BDCODEMP:Empresa", "BDCHAVEZER:Zeramento",
                                    "BDDATAINIZER:Data inicial", "BDDATAFIMZER:Data final"}));
    // The screen only chooses closings, so the buttons for deleting them must not be on offer.
    EXPECT_FALSE(t->spExcluir->isVisible());
    EXPECT_FALSE(t->spExcluirTodos->isVisible());
    EXPECT_TRUE(t->spOk->isVisible());
    EXPECT_TRUE(t->spCancelar->isVisible());
    EXPECT_EQ(t->height(), 710);
    // The width is at least the toolbar's: its buttons may ask for more.
    EXPECT_GE(t->width(), 629);
    // The book 0 lists every book; 1/3 began in 2023, before the year asked.
    d.closeScreen();
    // The screen is closed before the filter changes, and the one opened next reads the new
    // filter. With book 0, company 1 shows 1/4 of book 1 and 1/6 of book 2.
    dados->alterarDados(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 12, 31), 0, true);
    t = abre(d);
    EXPECT_EQ(lista(t), (QStringList{"1/4", "1/6"}));
}

TEST_P(SelecaoEncerramentoTela, NoCompanyOrNoHolderListsNothing)
{
    ScreenDriver d;
    auto *t = abre(d, false);
    EXPECT_TRUE(lista(t).isEmpty());
    // The columns are built even when there is nothing to list, so the grid is not left bare.
    EXPECT_GE(t->grGrid->ColunaCount(), 5);
    d.closeScreen();

    // An empty company text does not open the whole table.
    dados->alterarDados(QString(), QDate(2024, 1, 1), QDate(2024, 12, 31), 1, true);
    t = abre(d);
    EXPECT_TRUE(lista(t).isEmpty());
}

TEST_P(SelecaoEncerramentoTela, ClickOnTheTickTogglesTheRow)
{
    ScreenDriver d;
    auto *t = abre(d);
    clica(t, 1, QStringLiteral("BDCHECK"));
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3*", "1/4", "2/7"}));
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 3}}));
    // Row 1, column 0 is the tick of 1/3: image 1 for a ticked row, image 0 for an unticked one.
    EXPECT_EQ(t->grGrid->ImagemCelula(1, 0), 1);
    EXPECT_EQ(t->grGrid->ImagemCelula(0, 0), 0);
    clica(t, 3, QStringLiteral("BDCHECK"));
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 3}, {2, 7}}));
    // A second click unticks; a click elsewhere only moves.
    clica(t, 1, QStringLiteral("BDCHECK"));
    clica(t, 0, QStringLiteral("BDCHAVEZER"));
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4", "2/7*"}));
    // 1/3 was unticked by the second click, and 1/2 was only visited through its key column. That
    // leaves 2/7 alone.
    EXPECT_EQ(dados->Zeramentos(), (Pares{{2, 7}}));
    // The last click landed on grid row 0, which is record 1. The helper lista ran in between and
    // had to restore this position.
    EXPECT_EQ(t->GetDAOFactory()->GetRecNo(), 1);
    // Nothing is written to the table.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")).toInt(), 8);
}

TEST_P(SelecaoEncerramentoTela, PopupCommands)
{
    ScreenDriver d;
    auto *t = abre(d);
    // Runs one menu command from a given row. The commands may walk through many rows, so the
    // cursor check after each one catches a walk that does not return.
    const auto comando = [&](QAction *a, int recNo) {
        vaiPara(t, recNo);
        a->trigger();
        ScreenDriver::processEvents();
        // The cursor comes back to the row the command started on.
        EXPECT_EQ(t->GetDAOFactory()->GetRecNo(), recNo) << a->text().toStdString();
    };
    QStringList itens;
    for (QAction *a : t->pmSelecao->actions())
        if (!a->isSeparator())
            itens << a->text();
    EXPECT_EQ(itens, (QStringList{"Selecionar todos", "Tirar seleção de todos", "Inverter seleção",
                                  "Selecionar todos acima", "Tirar seleção de todos acima", "Selecionar todos abaixo",
                                  "Tirar seleção de todos abaixo"}));

    // "Below" includes the current row: from record 3 it ticks records 3 and 4.
    comando(t->miSelecionarTodosAbaixo, 3);
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4*", "2/7*"}));
    // "Above" includes the current row too: from record 2 it ticks records 1 and 2. Rows ticked
    // earlier stay ticked, so now all four are.
    comando(t->miSelecionarTodosAcima, 2);
    EXPECT_EQ(lista(t), (QStringList{"1/2*", "1/3*", "1/4*", "2/7*"}));
    // From record 3, records 1 to 3 lose their tick and only 2/7 keeps it.
    comando(t->miTirarSelecaoTodosAcima, 3);
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4", "2/7*"}));
    comando(t->miSelecinarTodos, 2);
    EXPECT_EQ(lista(t), (QStringList{"1/2*", "1/3*", "1/4*", "2/7*"}));
    // From record 2, records 2 to 4 are unticked, leaving 1/2.
    comando(t->miTirarSelecaoTodosAbaixo, 2);
    EXPECT_EQ(lista(t), (QStringList{"1/2*", "1/3", "1/4", "2/7"}));
    comando(t->miTirarSelecaoTodos, 4);
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4", "2/7"}));
    EXPECT_TRUE(dados->Zeramentos().isEmpty());
    // Inverting two ticked of four.
    vaiPara(t, 2);
    // SetSelected acts on the current row, so the cursor is moved first. This ticks 1/3 and then
    // 2/7 without going through the menu.
    t->SetSelected(true);
    vaiPara(t, 4);
    t->SetSelected(true);
    // Ticked 1/3 and 2/7 become unticked, and 1/2 and 1/4 take their place.
    comando(t->miInverterSelecao, 1);
    EXPECT_EQ(lista(t), (QStringList{"1/2*", "1/3", "1/4*", "2/7"}));
    // The holder follows every row.
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 2}, {1, 4}}));
}

TEST_P(SelecaoEncerramentoTela, ConfirmKeepsTheChoiceAndOtherExitsRollBack)
{
    ScreenDriver d;
    auto *t = abre(d);
    clica(t, 0, QStringLiteral("BDCHECK"));
    clica(t, 2, QStringLiteral("BDCHECK"));
    // Confirming also ends this screen, so t is set again by the next call to abre and must not be
    // used in between.
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 2}, {1, 4}}));

    // Opening again shows exactly the confirmed closings ticked.
    t = abre(d);
    EXPECT_EQ(lista(t), (QStringList{"1/2*", "1/3", "1/4*", "2/7"}));
    // Changes then "Cancelar": back to the confirmed choice.
    clica(t, 0, QStringLiteral("BDCHECK"));
    clica(t, 3, QStringLiteral("BDCHECK"));
    // Ticks reach the holder at once, before any confirmation: {1/2, 1/4} loses 1/2 and gains 2/7.
    // Cancelling therefore has to undo real changes.
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 4}, {2, 7}}));
    d.click(QStringLiteral("spCancelar"));
    // The rollback goes back to the choice confirmed earlier, not to an empty one.
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 2}, {1, 4}}));

    // Changes then the window's close box: the same.
    t = abre(d);
    t->miSelecinarTodos->trigger();
    // Checks that the holder really held the four listed closings, so that the comparison after
    // closing proves a rollback.
    EXPECT_EQ(dados->Zeramentos().size(), 4);
    ASSERT_TRUE(d.closeScreen());
    EXPECT_EQ(dados->Zeramentos(), (Pares{{1, 2}, {1, 4}}));

    // A new year in the trial balance drops the choice, and the list shows it.
    dados->alterarDados(QStringLiteral("1,2"), QDate(2023, 3, 1), QDate(2025, 6, 30), 1, true);
    t = abre(d);
    EXPECT_EQ(lista(t), (QStringList{"1/2", "1/3", "1/4", "1/5", "2/7"}));
    EXPECT_TRUE(dados->Zeramentos().isEmpty());
}

// The TEST_P bodies above run only once their suite is instantiated with parameters, so the line
// must stay with the fixture.
ZORV_ON_EACH_BACKEND(SelecaoEncerramentoTela);

// ---------------------------------------------------------------------------
// The engine leaves out exactly the closings chosen
// ---------------------------------------------------------------------------
//
// Company 1, plan 10, fiscal book, first quarter of 2024:
//   E1  2024-01-10  Caixa 11     Vendas 41        500,00
//   E2  2024-02-05  Aluguel 51   Caixa 11         200,00
//   Z1  2024-03-31  Vendas 41    Aluguel 51       100,00  closing run 77
//   Z2  2024-03-31  Vendas 41    Fornecedores 21  400,00  closing run 78
//
//                   nothing left out   77 left out     78 left out     both
//   4.1 Vendas      500 D 500 C  0     400 D 500 C     100 D 500 C     - 500 C
//   5.1 Aluguel     200 D 100 C        200 D           200 D 100 C     200 D
//   2.1 Fornec.     400 C              400 C           (absent)        (absent)

class SelecaoEncerramentoMotor : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Closing entries are recognised by their entry type, so the code is asked for here
        // instead of being written as a number. The two ordinary entries use type 1.
        const int zer = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        lanca(QDate(2024, 1, 10), kCaixa, kVendas, "500.00", 1);
        lanca(QDate(2024, 2, 5), kAluguel, kCaixa, "200.00", 1);
        const qint64 z1 = lanca(QDate(2024, 3, 31), kVendas, kAluguel, "100.00", zer);
        const qint64 z2 = lanca(QDate(2024, 3, 31), kVendas, kFornecedores, "400.00", zer);
        // Gives each closing entry the key of its run, as the holder's pairs name it: company 1
        // with 77 or 78. Lancar returns the entry keys, which pick the rows to update.
        for (const auto &[chave, run] : {std::pair{z1, 77}, std::pair{z2, 78}})
            Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCHAVEZER = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                      {run, chave});
        bal = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
        bal->SetConnection(&conn());
    }
    void TearDown() override
    {
        // Released before the base fixture, because it holds a pointer to that fixture's
        // connection.
        bal.reset();
        EntriesTest::TearDown();
    }

    qint64 lanca(const QDate &d, int deb, int cre, const char *v, int tipo)
    {
        // The amount given to entry is only a filler and is replaced on the next line by v,
        // written with a decimal point. v must be a valid amount, since the parsed result is used
        // without a check.
        Lancamento l = entry(1, d, deb, cre, "1,00", 0);
        l.valor = *Currency::tryParseDb(QString::fromLatin1(v));
        l.tipoLancamento = tipo;
        return mgr->Lancar(l);
    }

    // "classification debits credits current D/C" of the analytic rows, and the debit/credit totals.
    QStringList balancete(TDadosSelecaoEncerramento &h, Currency *deb = nullptr, Currency *cre = nullptr)
    {
        BalanceteParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 3, 31);
        p.contabilizacao = 1;
        p.consolidaFiliais = true;
        // The flag is inverted here: the holder says "ignore", the engine says "consider". The
        // chosen pairs go along with it, and with the flag set only those pairs are left out, not
        // every closing.
        p.consideraZeramento = !h.DadosTela().IgnoraZer;
        p.zeramentosIgnorados = h.Zeramentos();
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and the walk goes on.
        EXPECT_TRUE(bal->getBalancete(nullptr, p));
        QStringList out;
        Currency td, tc;
        ClientDataSet &ds = bal->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            // Rows skipped here enter neither the text nor the totals, so a group row does not add
            // its accounts' amounts a second time.
            if (ds.FN("BDTIPOLINHA").AsInteger() >= 2 || ds.FN("BDTIPCTA").AsInteger() != 1)
                continue;
            // The current balance carries a sign as well as its letter: debits of 400.00 and
            // credits of 500.00 give "-100.00 C".
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(ds.FN("BDCTALON").AsString(), ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_CRE").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2), ds.FN("BDDC_ATUAL").AsString());
            td += ds.FN("BDSALDO_DEB").AsCurrency();
            tc += ds.FN("BDSALDO_CRE").AsCurrency();
        }
        // Either total may be left out by passing null, as the last call in the test does.
        if (deb)
            *deb = td;
        if (cre)
            *cre = tc;
        return out;
    }

    std::unique_ptr<TContasPlanosMGR> bal;
};

TEST_P(SelecaoEncerramentoMotor, OnlyTheChosenClosingLeaves)
{
    TDadosSelecaoEncerramento h;
    // Caixa gets 500.00 from the first sale and pays 200.00 of rent. No closing touches it, so
    // this row must be the same whichever run is left out.
    const QString caixa = QStringLiteral("1.1.01.001 500.00 200.00 300.00 D");
    Currency deb, cre;

    h.alterarDados(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 3, 31), 1, false);
    const QStringList todos = balancete(h, &deb, &cre);
    EXPECT_TRUE(todos.contains(QStringLiteral("2.1 0.00 400.00 -400.00 C"))) << todos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("5.1 200.00 100.00 100.00 D"))) << todos.join(QLatin1Char('|')).toStdString();
    // The closings debit Vendas 100.00 and 400.00 against its credit of 500.00, so no row is
    // expected. The blank after "4.1" keeps a longer classification such as 4.1.01 from matching.
    EXPECT_FALSE(todos.join(QLatin1Char('|')).contains(QStringLiteral("4.1 "))) << "Vendas closed to zero";
    EXPECT_TRUE(todos.contains(caixa));
    // The listed rows balance: debits 500.00 + 200.00 and credits 200.00 + 100.00 + 400.00 are
    // 700.00 each. The missing Vendas row would add 500.00 to both sides.
    EXPECT_EQ(deb, cre);

    // Turning the flag on clears the choice, so the pair has to be added after this call, not
    // before it.
    h.alterarDados(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 3, 31), 1, true);
    h.ListaEmpresaCodigo().AddValue(1, 77);
    const QStringList sem77 = balancete(h, &deb, &cre);
    // Without run 77, Vendas is debited only by run 78 and Aluguel loses its credit of 100.00.
    // Debits and credits then come to 1,100.00 each.
    EXPECT_TRUE(sem77.contains(QStringLiteral("4.1 400.00 500.00 -100.00 C"))) << sem77.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sem77.contains(QStringLiteral("5.1 200.00 0.00 200.00 D"))) << sem77.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sem77.contains(QStringLiteral("2.1 0.00 400.00 -400.00 C"))) << sem77.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sem77.contains(caixa));
    EXPECT_EQ(deb, cre);

    // Empties the choice so that run 77 counts again and only 78 is left out.
    h.ListaEmpresaCodigo().Clear();
    h.ListaEmpresaCodigo().AddValue(1, 78);
    const QStringList sem78 = balancete(h, &deb, &cre);
    EXPECT_TRUE(sem78.contains(QStringLiteral("4.1 100.00 500.00 -400.00 C"))) << sem78.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sem78.contains(QStringLiteral("5.1 200.00 100.00 100.00 D"))) << sem78.join(QLatin1Char('|')).toStdString();
    // Only run 78 moves Fornecedores, so without it the account has no row at all. Debits and
    // credits are now 800.00 each.
    EXPECT_FALSE(sem78.join(QLatin1Char('|')).contains(QStringLiteral("2.1 ")));
    EXPECT_TRUE(sem78.contains(caixa));
    EXPECT_EQ(deb, cre);

    // A closing of another company leaves this company's closings in.
    h.ListaEmpresaCodigo().Clear();
    // The same key 77 under company 2. The pair has to match as a whole: filtering by key alone
    // would drop the 100.00 credit from Aluguel checked below.
    h.ListaEmpresaCodigo().AddValue(2, 77);
    const QStringList outra = balancete(h);
    EXPECT_TRUE(outra.contains(QStringLiteral("2.1 0.00 400.00 -400.00 C"))) << outra.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(outra.contains(QStringLiteral("5.1 200.00 100.00 100.00 D"))) << outra.join(QLatin1Char('|')).toStdString();
}

ZORV_ON_EACH_BACKEND(SelecaoEncerramentoMotor);

} // namespace
} // namespace zorv::test
