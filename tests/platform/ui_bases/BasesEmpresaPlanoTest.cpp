// The checklist base (company and period header) and the two bases of the
// tax-bookkeeping preparations (the process that asks for chart and year,
// the grid that receives them).
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrChecklist_Empresa_Padrao_QZM.h"
#include "platform/ui/TfrConfiguraPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/TfrPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Company and year notifications go into one list, so the tests can check their order as well as
// their number.
class TfrChecklistTeste : public TfrChecklist_Empresa_Padrao_QZM {
public:
    using TfrChecklist_Empresa_Padrao_QZM::TfrChecklist_Empresa_Padrao_QZM;
    QStringList eventos;

protected:
    void EmpresaAlterada() override { eventos << QStringLiteral("empresa %1").arg(CodEmpresa()); }
    void PeriodoAlterado() override { eventos << QStringLiteral("ano %1").arg(Ano()); }
};

// The counter rises after the base FimProcesso has returned, so it counts processes that reached
// their end.
class TfrPreparacaoECFTeste : public TfrPreparacaoContasECF_Padrao_QZM {
public:
    using TfrPreparacaoContasECF_Padrao_QZM::TfrPreparacaoContasECF_Padrao_QZM;
    int fins = 0;

protected:
    void FimProcesso() override
    {
        TfrPreparacaoContasECF_Padrao_QZM::FimProcesso();
        ++fins;
    }
};

class TfrConfiguraECFTeste : public TfrConfiguraPreparacaoContasECF_Padrao_QZM {
public:
    using TfrConfiguraPreparacaoContasECF_Padrao_QZM::TfrConfiguraPreparacaoContasECF_Padrao_QZM;
    int diferencas = 0;
    // The base handler is not called; the count proves only that the button is wired to this
    // method.
    void spConsultaDiferencaClick() override { ++diferencas; }
};

class BasesEmpresaPlanoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // The screens below are created without being given a connection, so the default one is
        // set before any of them exists.
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (7, 'Comércio Sete Ltda'), "
                                         "(8, 'Indústria Oito SA')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano geral')"));
    }
    void TearDown() override
    {
        // The host's company is global state and would carry over into the next test's opening
        // values.
        hostGlobals().WP_EMPRESA = 0;
        // Cleared before the base tears down, so the default never points to a connection that is
        // already gone.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    // Moves the focus into the edit and out again after setting the date, so that the screen
    // handles the change as it would a user leaving the field.
    static void sai(ScreenDriver &d, TEdit_Date_Padrao_QZM *ed, const QDate &data)
    {
        ed->SetData(data);
        d.focus(ed->objectName());
        d.tab();
    }
};

TEST_P(BasesEmpresaPlanoTest, ChecklistStartsOnTheHostsCompanyAndTheYearBeforeAndReportsEachChangeOnce)
{
    hostGlobals().WP_EMPRESA = 7;
    ScreenDriver d;
    auto *tela = d.exibe(new TfrChecklistTeste);
    // The reference is year times 100 plus month, so integer division leaves the year: 202603
    // gives 2026, and the expected year is 2025.
    const int ano = GetRefMicro() / 100 - 1;
    EXPECT_EQ(tela->CodEmpresa(), 7);
    EXPECT_EQ(tela->lbNomeEmpresa->text(), QStringLiteral("Comércio Sete Ltda"));
    EXPECT_EQ(tela->DataIni(), QDate(ano, 1, 1));
    EXPECT_EQ(tela->DataFim(), QDate(ano, 12, 31));
    // On opening, the year is reported before the company.
    EXPECT_EQ(tela->eventos, (QStringList{QStringLiteral("ano %1").arg(ano), QStringLiteral("empresa 7")}));
    tela->eventos.clear();

    // Another company, then the same again, then one that does not exist.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("8"));
    // Entering the same code a second time adds no event.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("8"));
    EXPECT_EQ(tela->eventos, QStringList{QStringLiteral("empresa 8")});
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("99"));
    d.tab();
    // Drains the complaint about the unknown code. The company then reads 0, yet EmpresaAlterada
    // is not called, so code that depends on it is not told that the company was cleared.
    d.takeMessages();
    EXPECT_EQ(tela->CodEmpresa(), 0);
    EXPECT_EQ(tela->eventos, QStringList{QStringLiteral("empresa 8")});
    tela->eventos.clear();

    // A start in another year moves the end to that year's last day; one in
    // the same year leaves the end alone.
    sai(d, tela->edDatIni, QDate(2022, 3, 15));
    EXPECT_EQ(tela->DataFim(), QDate(2022, 12, 31));
    // Setting the end directly gives it a value other than 31 December, so the next step can tell
    // an end left alone from one recomputed.
    tela->edDatFin->SetData(QDate(2022, 6, 30));
    sai(d, tela->edDatIni, QDate(2022, 2, 1));
    EXPECT_EQ(tela->DataFim(), QDate(2022, 6, 30));
    EXPECT_EQ(tela->Ano(), 2022);
    // The start changed twice but the year only once, hence a single event.
    EXPECT_EQ(tela->eventos, QStringList{QStringLiteral("ano 2022")});
}

TEST_P(BasesEmpresaPlanoTest, ChecklistClosesOnEscapeAndOnItsButton)
{
    for (const bool porBotao : {false, true}) {
        ScreenDriver d;
        // With WA_DeleteOnClose the screen may already be deleted when it is checked; the QPointer
        // then reads null, and the assertion accepts either a deleted or a hidden screen.
        QPointer<TfrChecklistTeste> tela = d.exibe(new TfrChecklistTeste);
        tela->setAttribute(Qt::WA_DeleteOnClose);
        if (porBotao)
            d.click(QStringLiteral("spFechar"));
        else {
            d.focus(QStringLiteral("edDatIni"));
            d.escape();
        }
        EXPECT_TRUE(!tela || !tela->isVisible()) << porBotao;
    }
}

// Each rejected case must give exactly one message, put the focus on the edit at fault, leave
// FimProcesso uncalled and hand over no parameters. The same screen is used throughout, so a
// rejection must not spoil the valid attempt that follows.
TEST_P(BasesEmpresaPlanoTest, PreparationAsksForChartAndYearThenHandsBothToItsGrid)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrPreparacaoECFTeste);
    struct Caso {
        const char *nome;
        const char *plano;
        int ano;
        const char *mensagem; // null: the edit's own
        const char *foco;
    } casos[] = {
        {"no chart", "", 2024, "Informe o plano de contas.", "edCODPLAPADRAO"},
        {"unknown chart", "99", 2024, nullptr, "edCODPLAPADRAO"},
        {"no year", "1", 0, "Informe o ano base.", "edAno"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        d.type(QStringLiteral("edCODPLAPADRAO"), QString::fromLatin1(c.plano));
        // Year 0 becomes an invalid QDate, which leaves the year edit empty.
        tela->edAno->SetData(c.ano ? QDate(c.ano, 1, 1) : QDate());
        d.focus(QStringLiteral("edAno"));
        // Without this, a warning raised on leaving the chart edit would be counted together with
        // the one from the OK button.
        d.takeMessages(); // what leaving the edit said
        d.click(QStringLiteral("spOK"));
        const QStringList m = d.takeMessages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m.front(), c.mensagem ? QString::fromUtf8(c.mensagem) : tela->edCODPLAPADRAO->GetMensagemInconsistencia());
        EXPECT_EQ(d.focusedName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(tela->fins, 0);
        EXPECT_EQ(tela->ListaObj().Count(), 0);
    }

    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("1"));
    EXPECT_EQ(tela->pnDESCPLAPADRAO->text(), QStringLiteral("Plano geral"));
    tela->edAno->SetData(QDate(2024, 1, 1));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty()) << "no question before opening the grid";
    EXPECT_EQ(tela->fins, 1);
    ASSERT_EQ(tela->ListaObj().Count(), 2);
    // The list carries the edits themselves, chart first and year second, and not copies of their
    // values. The preparation screen must therefore still exist while the grid reads them.
    EXPECT_EQ(tela->ListaObj().Obj(0), tela->edCODPLAPADRAO);
    EXPECT_EQ(tela->ListaObj().Obj(1), tela->edAno);

    auto *grade = d.exibe(new TfrConfiguraECFTeste, tela->ListaObj());
    EXPECT_EQ(grade->CodPlanoEmp(), 1);
    EXPECT_EQ(grade->Ano(), 2024);
    d.click(QStringLiteral("spConsultaDiferenca"));
    EXPECT_EQ(grade->diferencas, 1);
}

// The grid accepts integers in the same two positions where the preparation screen passes edits.
TEST_P(BasesEmpresaPlanoTest, PreparationGridTakesPlainNumbersAndHasNothingToDoWithoutAYear)
{
    ScreenDriver d;
    TListaObj numeros;
    numeros.AddInteger(3).AddInteger(2021);
    auto *grade = d.exibe(new TfrConfiguraECFTeste, numeros);
    EXPECT_EQ(grade->CodPlanoEmp(), 3);
    EXPECT_EQ(grade->Ano(), 2021);
    EXPECT_TRUE(d.takeMessages().isEmpty());

    TListaObj semAno;
    // AddNil keeps the second position occupied, so the year is missing without the list becoming
    // shorter.
    semAno.AddInteger(3).AddNil();
    auto *vazia = d.exibe(new TfrConfiguraECFTeste, semAno);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Plano de contas e ano base não informados.")});
    EXPECT_FALSE(vazia->spConsultaDiferenca->isEnabled());
    EXPECT_FALSE(vazia->spAtualizaConfOnline->isEnabled());
    // Cancel stays available so the user can still leave a grid that has nothing to work on.
    EXPECT_TRUE(vazia->spCancelar->isEnabled());
}

ZORV_ON_EACH_BACKEND(BasesEmpresaPlanoTest);

} // namespace
