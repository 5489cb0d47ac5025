// The register screen with an insert grid (agencies of a bank) and the
// process screen with a company bar, over a real database.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrCadastro_Padrao_Grid.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorv;

namespace {

using Eventos = std::vector<std::string>;

// A register of the agencies of one bank, given at construction. The bank is the fixed first part
// of the key and the user types the second. The screen records two container events for the tests
// to compare.
class TfrCadAgencias : public TfrCadastro_Padrao_Grid {
public:
    explicit TfrCadAgencias(int banco, QWidget *parent = nullptr) : TfrCadastro_Padrao_Grid(parent), m_banco(banco)
    {
        setWindowTitle(QStringLiteral("Agências do banco"));
        resize(640, 380);
        auto *form = new QFormLayout(pnCadastro_Padrao);
        form->setContentsMargins(16, 12, 16, 12);
        edCODBAN = new QLineEdit(pnCadastro_Padrao);
        edCODBAN->setObjectName(QStringLiteral("edCODBAN"));
        edCODBAN->setMaximumWidth(80);
        // Disabled because the bank is not the user's to change. The focus then starts on the
        // agency code.
        edCODBAN->setEnabled(false);
        edCODAG = new QLineEdit(pnCadastro_Padrao);
        edCODAG->setObjectName(QStringLiteral("edCODAG"));
        edCODAG->setMaximumWidth(80);
        edNOMAG = new QLineEdit(pnCadastro_Padrao);
        edNOMAG->setObjectName(QStringLiteral("edNOMAG"));
        form->addRow(QStringLiteral("Banco:"), edCODBAN);
        form->addRow(QStringLiteral("Agência:"), edCODAG);
        form->addRow(QStringLiteral("Nome:"), edNOMAG);
    }

    QLineEdit *edCODBAN = nullptr;
    QLineEdit *edCODAG = nullptr;
    QLineEdit *edNOMAG = nullptr;
    TDAOFactory *mgr = nullptr;
    Eventos eventos;

    // Counts the rows the grid shows, which the tests check apart from what the table holds.
    int linhasGrid() const { return grGridCad->model()->rowCount(); }

protected:
    // Ties the screen to its data: the query for the manager, the edits for the container and the
    // columns for the grid. The edits must already exist, which the constructor sees to.
    TDAOFactory *SetDAOFactory() override
    {
        mgr = new TDAOFactory(this, QString(), QStringLiteral("tbTBANCOS_AG"), QStringLiteral("TBANCOS_AG"));
        // The parameter limits the rows to this bank. The order by agency fixes the row numbers
        // the tests click on: row 0 is 001 and row 1 is 002.
        mgr->CommandText(QStringLiteral("SELECT * FROM TBANCOS_AG WHERE BDCODBAN = ? ORDER BY BDCODAG"), eaNone, false,
                         {m_banco});
        // Both parts of the key are added with true, the name without it. The agency is a string,
        // as codes such as 001 would lose their zeros as numbers.
        FieldsContainer->Add(edCODBAN, ltInteger, true);
        FieldsContainer->Add(edCODAG, ltString, true);
        FieldsContainer->Add(edNOMAG, ltString);
        // The bank is the master's: every row keeps it.
        edCODBAN->setText(QString::number(m_banco));
        // Frozen after the text is set, so the value kept when the fields are cleared for the next
        // row is the bank's number and not an empty text.
        FieldsContainer->SetCongelado(edCODBAN, true);
        // The name is the last edit, so leaving it forwards saves the row without a click on OK.
        FieldsContainer->setLastEdit(edNOMAG);
        // With inserts and loads both recorded, an empty list means that neither a new row was
        // started nor a row loaded.
        FieldsContainer->AfterInsert = [this](TFieldsContainer &) { eventos.emplace_back("AfterInsert"); };
        FieldsContainer->AfterLoadFields = [this](TFieldsContainer &) { eventos.emplace_back("AfterLoadFields"); };
        grGridCad->AddColuna(QStringLiteral("BDCODAG"), QStringLiteral("Agência"), 90);
        grGridCad->AddColuna(QStringLiteral("BDNOMAG"), QStringLiteral("Nome"), 300);
        return mgr;
    }

private:
    int m_banco;
};

// Prepares the banks, agencies and companies shared by the grid tests and the company process
// tests.
class GridTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // The screens are built without being given a connection, so they depend on this default.
        // It is global and has to be undone in TearDown.
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS (BDCODBAN, BDNOMBAN) VALUES (1, 'Banco Um'), (2, 'Banco Dois')"));
        // Agency 001 exists in both banks, so a change or deletion that left the bank out of the
        // key would show up in the row of bank 2.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TBANCOS_AG (BDCODBAN, BDCODAG, BDNOMAG) VALUES "
                                         "(1, '001', 'Centro'), (1, '002', 'Paulista'), (2, '001', 'Outra')"));
        // Company 8 points to 7 as its head office, while 9 stands alone. This gives one company
        // with a branch and one without.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ) VALUES "
                                         "(7, 'Matriz Comércio Ltda', NULL), (8, 'Filial Centro', 7), "
                                         "(9, 'Serviços Gerais SA', NULL)"));
    }
    // The globals outlive each test, so the company is reset for the next one. The default
    // connection is dropped before the base class takes the database down, so it does not point to
    // something gone.
    void TearDown() override
    {
        hostGlobals().WP_EMPRESA = 0;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    // Reads the name straight from the table, past the screen. The value is invalid when the row
    // does not exist, which the deletion tests rely on.
    QVariant agencia(int banco, const char *codigo)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDNOMAG FROM TBANCOS_AG WHERE BDCODBAN = ? AND BDCODAG = ?"),
                           {banco, QString::fromLatin1(codigo)});
    }
    // Clicks the centre of the first cell of a row. visualRect is in viewport coordinates, and
    // item views take their mouse events there, so the click goes to the viewport and not to the
    // grid itself. The row must be visible, or the rectangle is empty.
    static void clicaLinha(TDBGrid_Padrao_QZM *grid, int linha)
    {
        const QRect r = grid->visualRect(grid->model()->index(linha, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        ScreenDriver::processEvents();
    }
};

// Row and edits must follow each other: moving in the grid loads the row, and a refused move puts
// the grid back on the row being edited.
TEST_P(GridTest, TheGridListsTheRowsAndMovingInItLoadsTheRow)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadAgencias(1));
    EXPECT_EQ(tela->linhasGrid(), 2);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODAG")) << "a new row is ready; the bank is kept and skipped";
    EXPECT_EQ(tela->edCODBAN->text(), QStringLiteral("1"));

    clicaLinha(tela->grGridCad, 1);
    EXPECT_EQ(tela->edCODAG->text(), QStringLiteral("002"));
    EXPECT_EQ(tela->edNOMAG->text(), QStringLiteral("Paulista"));
    // The click left the focus in the grid, so the arrow moves it from row 1 to row 0.
    d.key(Qt::Key_Up);
    EXPECT_EQ(tela->edNOMAG->text(), QStringLiteral("Centro"));
    d.screenshot(QStringLiteral("cadastro_grid_agencias"));

    // Unsaved changes are asked about before the grid moves; No keeps them.
    d.type(QStringLiteral("edNOMAG"), QStringLiteral("Centro velho"));
    d.answer(mrNo);
    clicaLinha(tela->grGridCad, 1);
    EXPECT_EQ(tela->edNOMAG->text(), QStringLiteral("Centro velho"));
    // The click was on row 1, but after No the current row is 0 again, the one whose edit is still
    // on screen.
    EXPECT_EQ(tela->grGridCad->LinhaAtual(), 0);
    EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    EXPECT_EQ(tela->linhasGrid(), 2) << "no blank row was posted by moving";
}

// Down has nowhere to go from the last row, so it opens a new one. Saving that row opens another,
// which lets the user type a whole list without the mouse.
TEST_P(GridTest, DownOnTheLastRowStartsANewRowThatTheLastEditSaves)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadAgencias(1));
    clicaLinha(tela->grGridCad, 1);
    tela->eventos.clear();
    d.key(Qt::Key_Down);
    // AfterInsert alone: no row was loaded on the way to the new one.
    EXPECT_EQ(tela->eventos, Eventos{"AfterInsert"});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODAG"));
    EXPECT_TRUE(tela->edNOMAG->text().isEmpty());

    // No listed row has this code, so the screen stays on the new row when the key is left.
    d.fill(QStringLiteral("edCODAG"), QStringLiteral("003"));
    d.fill(QStringLiteral("edNOMAG"), QStringLiteral("Rua da Consolacao"));

    EXPECT_EQ(agencia(1, "003").toString(), QStringLiteral("Rua da Consolacao"));
    // The two rows of bank 1 and the one just saved. The new row now waiting is not counted.
    EXPECT_EQ(tela->linhasGrid(), 3);
    EXPECT_TRUE(tela->edCODAG->text().isEmpty()) << "the next row is ready";
    EXPECT_EQ(tela->edCODBAN->text(), QStringLiteral("1"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODAG"));
    EXPECT_TRUE(d.messages().isEmpty());
}

// The screen opens on a new row, yet typing the key of a listed one switches to changing that row.
TEST_P(GridTest, TypingTheKeyOfAListedRowLoadsItAndOkChangesIt)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadAgencias(1));
    d.fill(QStringLiteral("edCODAG"), QStringLiteral("002"));
    EXPECT_EQ(tela->edNOMAG->text(), QStringLiteral("Paulista"));
    d.type(QStringLiteral("edNOMAG"), QStringLiteral("Avenida Paulista"));
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(agencia(1, "002").toString(), QStringLiteral("Avenida Paulista"));
    // Still two rows, so OK updated 002 and did not add a second one.
    EXPECT_EQ(tela->linhasGrid(), 2);
    EXPECT_EQ(agencia(2, "001").toString(), QStringLiteral("Outra")) << "another bank's row is untouched";
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(GridTest, DeleteInTheGridAsksAndYesRemovesTheRow)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadAgencias(1));
    clicaLinha(tela->grGridCad, 0);
    d.answer(mrNo);
    d.key(Qt::Key_Delete);
    EXPECT_TRUE(agencia(1, "001").isValid());
    EXPECT_EQ(tela->linhasGrid(), 2);

    // The row is clicked again so that the grid has the focus and the right current row before the
    // second Delete.
    clicaLinha(tela->grGridCad, 0);
    d.answer(mrYes);
    d.key(Qt::Key_Delete);
    EXPECT_FALSE(agencia(1, "001").isValid());
    EXPECT_EQ(tela->linhasGrid(), 1);
    // One question for each Delete: an earlier No is not remembered.
    EXPECT_EQ(d.messages(), (QStringList{QStringLiteral("Confirma a exclusão do registro?"),
                                         QStringLiteral("Confirma a exclusão do registro?")}));
}

// A user who may change the rows but neither insert nor delete them: no new
// row starts by itself, the grid's Insert and Delete keys say why nothing
// happens, and a change is still saved.
TEST_P(GridTest, WithoutInsertAndDeleteRightsTheGridKeysAreRefusedAndChangesStillSave)
{
    // A copy of the globals, not a reference, so that the values can be put back at the end.
    const HostGlobals globais = hostGlobals();
    const bool aplicava = TControleUsuario::AplicaPermissoes();
    TControleUsuario::SetAplicaPermissoes(true);
    Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) "
                                     "VALUES (3, 'MARIA', 'FALSE', 'FALSE')"));
    // Access and change are granted, insert and delete are not. The rights are stored under a
    // class name, which has to be the one the screen is given below.
    TControleUsuario::SetPermissoesUsuario(conn(), 3, QStringLiteral("TfrCadAgencias"), pmAcessar | pmAlterar);
    hostGlobals().WP_CODIGOUSUARIO = 3;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("MARIA");
    {
        // The inner block ends the driver's life before the rights switch and the globals are
        // restored, so the screen does not meet other settings midway.
        ScreenDriver d;
        auto *tela = new TfrCadAgencias(1);
        // Set before the screen is shown, since the buttons checked just below already follow the
        // user's rights by then.
        tela->SetNomeClasse(QStringLiteral("TfrCadAgencias"));
        d.exibe(tela);
        EXPECT_FALSE(tela->GetNovoCodigo());
        EXPECT_FALSE(tela->spNovoCodigo->isEnabled());
        EXPECT_FALSE(tela->spExcluir->isEnabled());

        // Row 1 is the last, so for a user with the insert right the Down key below would start a
        // new row.
        clicaLinha(tela->grGridCad, 1);
        tela->eventos.clear();
        d.key(Qt::Key_Down);
        d.key(Qt::Key_Insert);
        d.key(Qt::Key_Delete);
        EXPECT_TRUE(tela->eventos.empty()) << "no new row";
        EXPECT_EQ(tela->linhasGrid(), 2);
        EXPECT_TRUE(agencia(1, "002").isValid());
        // Three keys but two messages: Down at the end of the list is plain movement and stays
        // silent, while Insert and Delete are requests and get an answer.
        EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("MARIA, você não tem permissão para incluir registros nesta tela."),
                                                 QStringLiteral("MARIA, você não tem permissão para excluir registros nesta tela.")}));

        // With new codes off, the typed key opens the record. Changing it needs no right beyond
        // the one granted.
        d.fill(QStringLiteral("edCODAG"), QStringLiteral("002"));
        d.type(QStringLiteral("edNOMAG"), QStringLiteral("Avenida Paulista"));
        d.key(Qt::Key_PageDown);
        EXPECT_EQ(agencia(1, "002").toString(), QStringLiteral("Avenida Paulista"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    TControleUsuario::SetAplicaPermissoes(aplicava);
    hostGlobals() = globais;
}

// --- the company process screen ----------------------------------------------------------------------

class TfrProcessoEmpresaTeste : public TfrProcesso_Empresa_Padrao_QZM {
public:
    // The extra edit gives the tests a control outside the company bar to move the focus to.
    explicit TfrProcessoEmpresaTeste(QWidget *parent = nullptr) : TfrProcesso_Empresa_Padrao_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Processo por empresa"));
        resize(560, 240);
        auto *form = new QFormLayout(pnCadastro_Padrao);
        form->setContentsMargins(16, 12, 16, 12);
        auto *ed = new QLineEdit(pnCadastro_Padrao);
        ed->setObjectName(QStringLiteral("edReferencia"));
        ed->setMaximumWidth(90);
        form->addRow(QStringLiteral("Referência:"), ed);
    }
    // Holds the steps the subclass reached. It stays empty when the base class refuses the start.
    QStringList passos;
    QString empresasNoProcesso;

protected:
    // Without the question, the message lists in the tests hold just what the company check has to
    // say.
    bool GetPerguntaConfirmaProcesso() override { return false; }
    // The inherited check goes first and its refusal is passed on. The step is recorded after it,
    // so an entry in passos means that the company was accepted.
    bool PodeIniciarProcesso() override
    {
        if (!TfrProcesso_Empresa_Padrao_QZM::PodeIniciarProcesso())
            return false;
        passos << QStringLiteral("PodeIniciarProcesso");
        return true;
    }
    void Processo() override
    {
        passos << QStringLiteral("Processo");
        // Copied while the process runs, as the list of companies that the process itself would
        // work with.
        empresasNoProcesso = FEmpresas();
    }
};

// An empty code and an unknown one must both stop before the subclass, with a single message and
// the focus back on the company.
TEST_P(GridTest, CompanyProcessRefusesAnEmptyOrUnknownCompanyBeforeTheSubclass)
{
    // A null mensagem means that the expected text is the one the company edit itself gives for an
    // inconsistent code.
    struct Caso {
        const char *codigo;
        const char *mensagem;
    };
    // The database has companies 7, 8 and 9, so 99 matches none.
    for (const Caso c : {Caso{"", "Informe a empresa."}, Caso{"99", nullptr}}) {
        SCOPED_TRACE(c.codigo);
        ScreenDriver d;
        auto *tela = d.exibe(new TfrProcessoEmpresaTeste);
        d.type(QStringLiteral("edCODEMP"), QString::fromLatin1(c.codigo));
        d.focus(QStringLiteral("edReferencia"));
        // Leaving the company edit may already have shown a message. It is cleared so that the
        // count below is for OK alone.
        d.dialogs().clear();
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(tela->passos.isEmpty());
        // Must hold before front is called on the list.
        ASSERT_EQ(d.messages().size(), 1);
        if (c.mensagem)
            EXPECT_EQ(d.messages().front(), QString::fromUtf8(c.mensagem));
        else
            EXPECT_EQ(d.messages().front(), tela->edCODEMP->GetMensagemInconsistencia());
        EXPECT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    }
}

// The typed company is 7, and the process must receive its branch 8 as well, in one list separated
// by commas.
TEST_P(GridTest, CompanyProcessRunsForAValidCompanyWithItsBranches)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrProcessoEmpresaTeste);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("7"));
    EXPECT_EQ(tela->pnDESCEMP->text(), QStringLiteral("Matriz Comércio Ltda"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(tela->passos, (QStringList{QStringLiteral("PodeIniciarProcesso"), QStringLiteral("Processo")}));
    EXPECT_EQ(tela->empresasNoProcesso, QStringLiteral("7,8"));
    EXPECT_TRUE(d.messages().isEmpty());
    d.screenshot(QStringLiteral("processo_empresa"));
}

TEST_P(GridTest, CompanyProcessStartsOnTheHostsCurrentCompany)
{
    // Set before the screen is built, as it takes its starting company from here. TearDown puts it
    // back to 0.
    hostGlobals().WP_EMPRESA = 9;
    ScreenDriver d;
    auto *tela = d.exibe(new TfrProcessoEmpresaTeste);
    EXPECT_EQ(tela->edCODEMP->text(), QStringLiteral("9"));
    d.click(QStringLiteral("spOK"));
    // Company 9 has no branches, so the list is its own code with no comma.
    EXPECT_EQ(tela->empresasNoProcesso, QStringLiteral("9"));
}

// Runs both the grid and the company process tests on each backend, as they share the one fixture.
ZORV_ON_EACH_BACKEND(GridTest);

} // namespace
