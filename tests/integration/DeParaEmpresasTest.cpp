// The company mapping of the older product line: saving, changing and
// deleting a mapping through its register screen, each with exactly one
// audit record in the same transaction (a code of 0 reads "Vazio"), a
// company not registered yet, and the query that lists the mappings.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/TZORV_TPREP_DEPARA_EMPRESASMGR.h"
#include "integration/uCadPreparacaoDeParaEmpresas.h"
#include "integration/uConsultaDeParaEmpresas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// One audit record as registros reads it; the field order matters because the rows are built by
// position.
struct RegistroLog {
    int acao = 0;
    int empresa = 0;
    QStringList linhas;
};

// Prepares two registered companies and both mapping screens. Changes are made through the
// register screen and checked from two sides: mapeamentos asks the manager for the stored
// mappings, and registros reads the audit table directly.
class DeParaEmpresas : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Only companies 1 and 2 are registered, which makes 500 a valid code for the case of an
        // unknown company.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Empresa Exemplo'), "
                                         "(2, 'Comércio Dois Ltda')"));
        // Set before the data modules are created, because they are not given a connection of
        // their own.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        registra("TfrCadPreparacaoDeParaEmpresas", &uCadPreparacaoDeParaEmpresas_Initialization,
                 &uCadPreparacaoDeParaEmpresas_Finalization);
        registra("TfrConsultaDeParaEmpresas", &uConsultaDeParaEmpresas_Initialization,
                 &uConsultaDeParaEmpresas_Finalization);
    }
    // Runs the finalizers backwards and drops the modules while the default connection is still
    // set, then leaves the rest to the base.
    void TearDown() override
    {
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    TfrCadPreparacaoDeParaEmpresas *abreCadastro(ScreenDriver &d)
    {
        return d.open<TfrCadPreparacaoDeParaEmpresas>(QStringLiteral("TfrCadPreparacaoDeParaEmpresas"));
    }
    std::vector<DeParaEmpresa> mapeamentos() { return TZORV_TPREP_DEPARA_EMPRESASMGR::Lista(conn()); }
    // Lists the audit records of the mapping table, oldest first, so a test that makes three
    // changes finds them at 0, 1 and 2.
    std::vector<RegistroLog> registros()
    {
        std::vector<RegistroLog> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDCODEMP, BDTEXTO FROM ZORV_LOG_EVENT "
                                                        "WHERE BDTABELA = ? ORDER BY BDCODIGO"),
                                 {TZORV_TPREP_DEPARA_EMPRESASMGR::Tabela()});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().split(QLatin1Char('\n'))});
        return out;
    }
    // Builds the four lines expected in an audit record. The caller passes the codes as they
    // should read, so a stored 0 is given as "Vazio".
    static QStringList linhas(const char *empresa, const char *contabil, const char *filial)
    {
        return {QStringLiteral("Tela: frCadPreparacaoDeParaEmpresas"),
                QStringLiteral("Código da empresa no Nexil: ") + QString::fromUtf8(empresa),
                QStringLiteral("Código da empresa no contábil QZM PRISMO Zorvanta: ") + QString::fromUtf8(contabil),
                QStringLiteral("Código da filial no contábil QZM PRISMO Zorvanta: ") + QString::fromUtf8(filial)};
    }

private:
    // Keeps a finalizer only for a class it registered itself, so that TearDown leaves the others
    // in the registry.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::unique_ptr<QObject> m_modulos;
    std::vector<void (*)()> m_finais;
};

// Checks the captions, the first focus and the length allowed for each code, then that a
// registered company's name reaches the panel tied to the field.
TEST_P(DeParaEmpresas, TelaEMensagensDoCadastro)
{
    ScreenDriver d;
    auto *t = abreCadastro(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preparação de/para empresas - Linha PRISMO"));
    EXPECT_EQ(t->lbCODEMP->text(), QStringLiteral("Código da empresa no Zorvanta:"));
    EXPECT_EQ(t->lbCODCONTABIL->text(), QStringLiteral("Código da empresa no contábil QZM PRISMO Zorvanta:"));
    EXPECT_EQ(t->lbCODFILIAL->text(), QStringLiteral("Código da filial no contábil QZM PRISMO Zorvanta:"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    EXPECT_EQ(t->edCODEMP->Digitos(), 9);
    EXPECT_EQ(t->edCODCONTABIL->Digitos(), 4);
    EXPECT_EQ(t->edCODFILIAL->Digitos(), 4);
    EXPECT_EQ(t->edCODEMP->PainelDescricao(), t->pnNomEmp);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    EXPECT_EQ(t->pnNomEmp->text(), QStringLiteral("Comércio Dois Ltda"));
    d.screenshot(QStringLiteral("depara_empresas_cadastro"));
}

// Insert, edit and delete: the row as typed, zeros for blank codes, and one
// record per change whose action follows the manager's state.
TEST_P(DeParaEmpresas, IncluiAlteraEExcluiComUmRegistroDeAuditoriaCada)
{
    ScreenDriver d;
    auto *t = abreCadastro(d);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    EXPECT_EQ(t->pnNomEmp->text(), QStringLiteral("Empresa Exemplo"));
    d.fill(QStringLiteral("edCODCONTABIL"), QStringLiteral("12"));
    d.fill(QStringLiteral("edCODFILIAL"), QStringLiteral("3"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(mapeamentos(), (std::vector<DeParaEmpresa>{{1, 12, 3}}));
    {
        const auto r = registros();
        ASSERT_EQ(r.size(), 1u);
        // The company had no mapping, so this save is recorded as an inclusion; the next one for
        // the same company is an alteration.
        EXPECT_EQ(r[0].acao, int(TAcaoLog::Inclusao));
        EXPECT_EQ(r[0].empresa, 1);
        EXPECT_EQ(r[0].linhas, linhas("1", "12", "3"));
    }

    // The form was cleared; typing the company loads its mapping.
    EXPECT_TRUE(t->edCODCONTABIL->text().isEmpty());
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    EXPECT_EQ(t->edCODCONTABIL->text(), QStringLiteral("12"));
    EXPECT_EQ(t->edCODFILIAL->text(), QStringLiteral("3"));
    EXPECT_EQ(t->pnNomEmp->text(), QStringLiteral("Empresa Exemplo"));
    // Older-line company 0, branch left blank: both stored as 0, both "Vazio".
    d.fill(QStringLiteral("edCODCONTABIL"), QStringLiteral("0"));
    // Clears the branch loaded from the mapping, so the 0 saved below comes from a blank field and
    // not from a typed zero.
    d.type(QStringLiteral("edCODFILIAL"), QString());
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // Still a single row: saving a company that already has a mapping replaces its codes.
    EXPECT_EQ(mapeamentos(), (std::vector<DeParaEmpresa>{{1, 0, 0}}));
    {
        const auto r = registros();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1].acao, int(TAcaoLog::Alteracao));
        EXPECT_EQ(r[1].linhas, linhas("1", "Vazio", "Vazio"));
    }

    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    EXPECT_EQ(t->edCODCONTABIL->text(), QStringLiteral("0"));
    // The answer is given first because the confirmation appears during the click.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_TRUE(mapeamentos().empty());
    const auto r = registros();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].acao, int(TAcaoLog::Exclusao));
    EXPECT_EQ(r[2].empresa, 1);
    // The record of a deletion shows the values the row had, here the two zeros from the change
    // before.
    EXPECT_EQ(r[2].linhas, linhas("1", "Vazio", "Vazio"));
}

// A company not registered (yet) is mapped like any other: no message, an
// empty name panel, on saving and on loading it again.
TEST_P(DeParaEmpresas, EmpresaNaoCadastradaEAceita)
{
    ScreenDriver d;
    auto *t = abreCadastro(d);
    // A registered company comes first so that the panel has a name in it; the check after 500
    // then proves that the old name was cleared.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    ASSERT_FALSE(t->pnNomEmp->text().isEmpty());
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("500"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(t->pnNomEmp->text().isEmpty());
    d.fill(QStringLiteral("edCODCONTABIL"), QStringLiteral("7"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // The branch was never filled and is stored as 0.
    EXPECT_EQ(mapeamentos(), (std::vector<DeParaEmpresa>{{500, 7, 0}}));
    ASSERT_EQ(registros().size(), 1u);
    EXPECT_EQ(registros()[0].linhas, linhas("500", "7", "Vazio"));

    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("500"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(t->edCODCONTABIL->text(), QStringLiteral("7"));
    EXPECT_TRUE(t->pnNomEmp->text().isEmpty());
    EXPECT_EQ(TZORV_TPREP_DEPARA_EMPRESASMGR::Carrega(conn(), 500), (DeParaEmpresa{500, 7, 0}));
    // Company 2 is registered but has no mapping. Carrega returns an empty optional for it, which
    // differs from a mapping whose codes are 0.
    EXPECT_FALSE(TZORV_TPREP_DEPARA_EMPRESASMGR::Carrega(conn(), 2).has_value());
}

// The audit record is part of the change: when it cannot be written the
// mapping is not saved (nor deleted) either, and the user is told.
TEST_P(DeParaEmpresas, SemRegistroDeAuditoriaNadaEGravado)
{
    // Inserted directly, before the audit table goes, so that there is a mapping whose deletion
    // can be tried.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, BDCODFILIAL) "
                                     "VALUES (2, 4, 5)"));
    // Without this table the audit record cannot be written, which makes both the save and the
    // deletion below fail.
    Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_LOG_EVENT"));
    ScreenDriver d;
    abreCadastro(d);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    d.fill(QStringLiteral("edCODCONTABIL"), QStringLiteral("12"));
    d.click(QStringLiteral("spOK"));
    // Only the number of messages is checked, as this test does not fix the wording of the
    // failure.
    EXPECT_EQ(d.takeMessages().size(), 1);
    // Company 1 is absent and company 2 unchanged, so the failed save left nothing behind.
    EXPECT_TRUE(mapeamentos() == (std::vector<DeParaEmpresa>{{2, 4, 5}}));
    // The unsaved company 1 is abandoned for company 2, which stays after a failed deletion.
    d.answer(mrYes);
    // The failed save kept the typed data on the form, so moving to another company asks whether
    // to abandon it.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    const QStringList m = d.takeMessages();
    // The first message is the confirmation and the second tells of the failure.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringLiteral("Confirma a exclusão do registro?"));
    EXPECT_EQ(mapeamentos(), (std::vector<DeParaEmpresa>{{2, 4, 5}}));
}

TEST_P(DeParaEmpresas, ConsultaListaOsMapeamentosPorEmpresa)
{
    // Inserted out of order, so the rows expected below show that the query sorts by company.
    for (const auto &[empresa, contabil, filial] : {std::tuple{500, 7, 0}, std::tuple{1, 12, 3}, std::tuple{2, 0, 1}})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, "
                                         "BDCODFILIAL) VALUES (?, ?, ?)"),
                  {empresa, contabil, filial});
    ScreenDriver d;
    auto *q = d.open<TfrConsultaDeParaEmpresas>(QStringLiteral("TfrConsultaDeParaEmpresas"));
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Consulta preparação de/para empresas PRISMO"));
    ASSERT_EQ(q->grGrid->ColunaCount(), 3);
    const char *const campos[] = {"BDCODEMP", "BDCODCONTABIL", "BDCODFILIAL"};
    const char *const titulos[] = {"Empresa", "Empresa contábil", "Filial"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(q->grGrid->Coluna(c).FieldName, QString::fromLatin1(campos[c]));
        EXPECT_EQ(q->grGrid->Coluna(c).Caption, QString::fromUtf8(titulos[c]));
    }
    ASSERT_EQ(q->grGrid->model()->rowCount(), 3);
    // A code of 0 appears as "0" in the grid; "Vazio" belongs to the audit text only.
    const QStringList esperado[] = {{"1", "12", "3"}, {"2", "0", "1"}, {"500", "7", "0"}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(q->grGrid->TextoCelula(l, c), esperado[l][c]) << l << "," << c;
    d.screenshot(QStringLiteral("depara_empresas_consulta"));

    // A company code narrows the query to its row; a text that is no code finds none.
    auto *m = TZORV_TPREP_DEPARA_EMPRESASMGR::CreateMgr(q, false);
    ASSERT_TRUE(m->SelectConsulta(QStringLiteral("2")));
    EXPECT_EQ(m->RecordCount(), 1);
    // The branch 1 identifies the row of company 2 among the three inserted.
    EXPECT_EQ(m->FN("BDCODFILIAL").AsInteger(), 1);
    // The text starts with a valid code, yet the whole of it is no number, so the select reports
    // false instead of finding company 1.
    EXPECT_FALSE(m->SelectConsulta(QStringLiteral("1 OR 1=1")));
}

// F9 on the company opens the query as its search; the row chosen comes
// back as the company's code, and leaving the company loads that mapping.
TEST_P(DeParaEmpresas, ConsultaEABuscaDoCadastro)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, BDCODFILIAL) "
                                     "VALUES (1, 12, 3), (2, 8, 0)"));
    ScreenDriver d;
    auto *t = abreCadastro(d);
    // The query button works for the field being typed in, so the company must have the focus
    // before the click.
    d.focus(QStringLiteral("edCODEMP"));
    d.click(QStringLiteral("spConsulta_Digitacao"));
    auto *q = qobject_cast<TfrConsultaDeParaEmpresas *>(d.switchTo(QStringLiteral("TfrConsultaDeParaEmpresas")));
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->grGrid->model()->rowCount(), 2);
    // The list runs by company, so the last record is company 2; taking it rules out a result that
    // merely returned the first row.
    q->GetDAOFactory()->Last();
    q->EscolheRegistro();
    ScreenDriver::processEvents();
    EXPECT_EQ(t->edCODEMP->text(), QStringLiteral("2"));
    EXPECT_EQ(t->pnNomEmp->text(), QStringLiteral("Comércio Dois Ltda"));
    // Leaving the company forwards loads its mapping.
    ASSERT_EQ(d.switchTo(QStringLiteral("TfrCadPreparacaoDeParaEmpresas")), t);
    // Choosing the row filled in the code and the name, but the mapping is loaded on leaving the
    // field, hence the focus and the tab.
    d.focus(QStringLiteral("edCODEMP"));
    d.tab();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // The mapping of company 2, whose branch 0 is shown as "0" and not as a blank.
    EXPECT_EQ(t->edCODCONTABIL->text(), QStringLiteral("8"));
    EXPECT_EQ(t->edCODFILIAL->text(), QStringLiteral("0"));
}

// Without this instantiation none of the TEST_P cases above would run.
ZORV_ON_EACH_BACKEND(DeParaEmpresas);

} // namespace
} // namespace zorv::test
