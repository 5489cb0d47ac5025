// The migration definition screen: what it checks before saving (a table of
// definitions and the exact lines they give), what each answer to the
// confirmation saves and runs, how a stored definition keeps its kind, first
// date and mappings, the company selection (stored ticks, the user's ticks,
// mapped companies only for the older line, companies of the plan only),
// the audit record written with the insert, and the query of definitions.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/TZORV_TMIGRACAO_EMPRESASMGR.h"
#include "integration/TZORV_TMIGRACAO_LANCAMENTOSMGR.h"
#include "integration/uConsultaMigracaoLancContabeis.h"
#include "integration/uMigracaoLancamentosContabeis.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrLista_Selecao_Empresas_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv::test {
namespace {

// What the company selection showed when it opened.
struct SelecaoVista {
    // Stays false when the poll gives up, so a test that checks it proves the list really came up
    // and was answered.
    bool aberta = false;
    // Company codes in the order the list shows them, so comparing them also fixes the order.
    QList<int> listadas;
    // Read before the wanted ticks are applied, so it holds what the screen itself had ticked on
    // opening.
    QList<int> marcadas;
};

// One call of the recording executor: the parameters as copied at the call and the company codes
// taken out of the edits it was handed.
struct Execucao {
    TParametrosTela parametros;
    QList<int> empresas;
};

// Drives the real screen over a small fixed database and a temporary folder tree, with the runner
// replaced by one that only records its calls. The helpers fall into three groups: filling the
// screen (preenchePrismo, preencheOutros, carrega, clica), answering the company selection
// (respondeSelecao), and reading back what was stored (definicao, definicoes, empresas,
// registros). The expected values in the tests come from the rows inserted in SetUp, so a change
// there moves the tests with it.
class MigracaoDefinicao : public DbBackendTest {
public:
    // Stores the rows first, then makes the connection the default, creates the data modules,
    // registers the screens and last puts the recording executor in place. TearDown takes these
    // apart in roughly the opposite order.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Connection &c = conn();
        // Plan 10 points at standard chart 1 and plan 20 at chart 2; a run on plan 10 is therefore
        // expected to carry CodPlanoContas 1.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                    "VALUES (10, 'Plano Dez', 1), (20, 'Plano Vinte', 2)"));
        // Companies 1 and 2 book through plan 10, company 3 through plan 20;
        // 1 and 3 are mapped to the older line.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLANOONLINE, BDCODHIST) VALUES "
                                    "(1, 'Alfa Ltda', 10, 5), (2, 'Beta Ltda', 10, 5), (3, 'Gama Ltda', 20, 5)"));
        // Company 2 has no row here on purpose. On plan 10 the older line must then list company 1
        // alone: 2 is unmapped, and 3 is mapped but books through plan 20.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, BDCODFILIAL) "
                                    "VALUES (1, 11, 0), (3, 13, 0)"));
        // Both mappings belong to chart 1. Mapping 1 is the one the definitions use; mapping 3
        // exists so that a stored definition can be given another valid code and be seen to ignore
        // it.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, "
                                    "BDDESCRICAO, BDSISTEMA) VALUES (1, 1, 'Contas do sistema antigo', 0), "
                                    "(1, 3, 'Outra preparação', 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (3, 'Centros')"));
        // Mapping 2 is the only one of centre plan 3, so a test can type 99 to get a mapping that
        // does not exist.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, "
                                    "BDDESCRICAO, BDSISTEMA) VALUES (3, 2, 'Centros do sistema antigo', 0)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (5, 'Históricos')"));
        // History 7 hangs under history plan 5, the one the three companies carry in BDCODHIST.
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (5, 7, 'Saldo')"));
        // The file only has to exist for the definition's check, so a single byte is enough. It is
        // not a readable spreadsheet, and a test that had to read it would need real content.
        m_planilha = m_dir.filePath(QStringLiteral("lancamentos.xlsx"));
        QFile f(m_planilha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Layout 4 carries the path of that file, which is what the screen should copy into an
        // empty file name when the layout is chosen.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDARQUIVO) "
                                    "VALUES (4, 'Planilha do outro sistema', ?)"),
                  {m_planilha});
        // Folder a is complete for the companies path, in mixed case, and c is complete for the
        // base path. Folder b lacks the QZM level and d lacks KOYU, so those two exist on disk yet
        // must be refused for their components.
        for (const char *p : {"a/qzm/ZORV/Empresas", "b/ZORV/EMPRESAS", "c/QZM/KOYU/BASE", "d/QZM/BASE"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(p)));

        // Code that is not handed a connection finds this one. It is set before the data modules
        // are created and cleared after they are destroyed.
        Connection::setDefaultConnection(&c);
        // A bare parent object, so that the data modules, and the manager created in
        // insereDefinicao, have an owner the fixture can destroy at a chosen moment.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        // User 7 must come back in the parameters of a run and in the stored row of the real
        // runner.
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_REFERENCIA = 202406;
        registra("TfrMigracaoLancamentosContabeis", &uMigracaoLancamentosContabeis_Initialization,
                 &uMigracaoLancamentosContabeis_Finalization);
        registra("TfrConsultaMigracaoLancContabeis", &uConsultaMigracaoLancContabeis_Initialization,
                 &uConsultaMigracaoLancContabeis_Finalization);
        // The executor belongs to the screen class, not to one screen, so it serves every screen a
        // test opens. It captures this, and TearDown must remove it before the fixture goes away.
        TfrMigracaoLancamentosContabeis::SetExecutor(
            [this](TfrMigracaoLancamentosContabeis &, const TParametrosTela &p,
                   const QList<TEdit_Codigo_Search_ZorvantA *> &empresas) {
                Execucao e{p, {}};
                // The codes are read now instead of keeping the pointers, since the edits belong
                // to the screen and a test may look at the record after it has closed.
                for (auto *ed : empresas)
                    e.empresas << ed->ValorInteger();
                m_execucoes.push_back(e);
            });
    }
    void TearDown() override
    {
        // An empty executor gives the class its real runner back; the test of the real runner uses
        // the same call.
        TfrMigracaoLancamentosContabeis::SetExecutor({});
        // Undoes the registrations last to first, and just those that registra really made.
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        // The modules go while the default connection is still set, and before the base class ends
        // the test's database.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Joins names only and creates nothing, so a path such as x/QZM/ZORV/EMPRESAS serves as a
    // folder that does not exist.
    QString caminho(const char *relativo) const { return m_dir.filePath(QString::fromLatin1(relativo)); }
    // The company folder of the complete definition, as a Windows user types it.
    QString pastaEmpresas() const { return caminho("a/qzm/ZORV/Empresas").replace(QLatin1Char('/'), QLatin1Char('\\')); }

    // Opens the screen by its registered class name, which works only after SetUp has registered
    // it.
    TfrMigracaoLancamentosContabeis *abre(ScreenDriver &d)
    {
        return d.open<TfrMigracaoLancamentosContabeis>(QStringLiteral("TfrMigracaoLancamentosContabeis"));
    }

    // The next company selection: records what it shows, ticks `marcar`
    // (when given) and confirms or cancels.
    static void respondeSelecao(SelecaoVista *vista, std::optional<QList<int>> marcar = std::nullopt, bool ok = true)
    {
        // Polls until the list is up: events may run before it opens.
        auto *timer = new QTimer(qApp);
        // With a tick each 5 ms and 400 attempts, the poll lasts about 2 seconds before it gives
        // up.
        timer->setInterval(5);
        // Shared and captured by value because the callback runs after this function has returned;
        // a local counter would be gone by then.
        auto tentativas = std::make_shared<int>(0);
        // The callback keeps the bare pointer to the caller's SelecaoVista, so that object must
        // outlive the click that opens the list. The tests declare it beside the click for that
        // reason.
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, tentativas, vista, marcar, ok] {
            // Ticks 1 to 400 look for the list and tick 401 ends the poll without touching vista,
            // which leaves aberta false for the test to notice.
            if (++*tentativas > 400) {
                timer->deleteLater();
                timer->stop();
                return;
            }
            // The list is a window of its own and the test holds no pointer to it, so it is
            // searched among the application's top-level windows.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *l = qobject_cast<TfrLista_Selecao_Empresas_QZM *>(w);
                // A list object that exists but is not active is skipped, so the poll waits for
                // one that can be answered.
                if (!l || !l->Ativo())
                    continue;
                // Stopped before the list is answered, because the click may process events and
                // another tick would then answer a second time. The timer is deleted later, not at
                // once, as its own signal is still being delivered.
                timer->stop();
                timer->deleteLater();
                vista->aberta = true;
                EXPECT_EQ(l->windowTitle(), QStringLiteral("Seleção de empresas"));
                for (int i = 0; i < l->Count(); ++i)
                    vista->listadas << l->Codigo(i).toInt();
                // Must come before MarcaEmpresas, which replaces the ticks that the test wants to
                // see.
                vista->marcadas = l->EmpresasMarcadas();
                // Three cases: no value leaves the ticks as the screen set them, an empty list
                // leaves no company ticked, and a list ticks exactly those codes.
                if (marcar)
                    l->MarcaEmpresas(*marcar);
                // Either click closes the list and lets the screen go on from where it was
                // waiting.
                if (ok)
                    l->spOKClick();
                else
                    l->spCancelarClick();
                return;
            }
        });
        // The callers arm this before the click that opens the list, since that click does not
        // return until the list has been answered.
        timer->start();
    }

    // A new definition of the older line, complete, on plan 10.
    void preenchePrismo(ScreenDriver &d, TfrMigracaoLancamentosContabeis *t)
    {
        // The plan comes first: the mappings, the centres and the company list all depend on it.
        d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
        d.fill(QStringLiteral("edDescricao"), QStringLiteral("Livros de 2023"));
        // The controls of the tab are disabled until its kind is ticked, and ticking it locks the
        // other kind.
        clica(d, "ckMigrarPrismo");
        t->edDataPartirDe->SetData(QDate(2023, 1, 1));
        t->edDeParaPlanContas->SetValorInteger(1);
        // Opens the centre plan and its mapping; unticking it again clears both, so it has to be
        // ticked before they are filled.
        clica(d, "ckCentroCusto");
        t->edPlanoCentro->SetValorInteger(3);
        t->edDeParaCentro->SetValorInteger(2);
        t->edDIR_EMP_ZORVANTA->setText(pastaEmpresas());
        clica(d, "ckIMPLANTAR_SALDO_ANTERIOR");
        t->edCODHIST->SetValorInteger(7);
        // The marker is expected to reach the parameters and the audit record exactly as typed,
        // unexpanded.
        t->edCOMPL->SetTexto(QStringLiteral("Saldo de #D#"));
        // Despite its spelling, this box is the one behind CompararLancamentos and the audit line
        // about comparing entries.
        clica(d, "ckCOMPRARLANC");
    }

    // A new definition of another system, complete, on plan 10.
    void preencheOutros(ScreenDriver &d, TfrMigracaoLancamentosContabeis *t)
    {
        // The same plan 10 as the other kind, so definitions of both kinds draw their codes from
        // one sequence.
        d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
        d.fill(QStringLiteral("edDescricao"), QStringLiteral("Planilha"));
        clica(d, "ckMigrarOutros");
        t->edCODGERADOR->SetValorInteger(4);
        t->edMigrarPartirDeOutros->SetData(QDate(2022, 7, 1));
        t->edDeParaPlanContas_Outros->SetValorInteger(1);
        // Set explicitly, so the definition is complete whether or not setting the layout code has
        // already filled the file name.
        t->edARQUIVO->setText(m_planilha);
        // Ticked here and left off in preenchePrismo, while the comparison box is the other way
        // round. The two fills together therefore cover both values of each general setting.
        clica(d, "ckIMPDIFERENCA");
    }

    // The stored columns the tests compare, not the whole row. NULL columns arrive as 0 or as an
    // empty string.
    struct Definicao {
        // The table holds 0 for the older line and 1 for other systems, so -1 cannot be mistaken
        // for a stored kind.
        int tipo = -1;
        QDate migrarDe;
        int deParaContas = 0;
        // Kept as the text the table stores, TRUE or FALSE, so that a change of format would also
        // be noticed.
        QString utilizarCC;
        int centro = 0;
        int deParaCC = 0;
        int gerador = 0;
        QString arquivo;
        QString descricao;
    };
    // Gives no value when the row does not exist, which lets a test tell a definition that was not
    // saved from one saved with empty columns.
    std::optional<Definicao> definicao(int plano, int codigo)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDTIPO, BDMIGRARDE, BDDEPARA_PLANCONTAS, BDUTILIZARCC, "
                                                "BDCODCENTRO, BDDEPARA_CC, BDCODGERADOR, BDARQUIVO, BDDESCRICAO "
                                                "FROM ZORV_TMIGRACAO_LANCAMENTOS WHERE BDCODPLANOONLINE = ? AND "
                                                "BDCODIGO = ?"),
                                 {plano, codigo});
        if (!q.next())
            return std::nullopt;
        // The values follow the order of both the SELECT and the struct members, so the three must
        // be changed together. Cutting the date to 10 characters keeps 2021-03-01 even when a
        // backend returns a time after it.
        return Definicao{q.value(0).toInt(), QDate::fromString(q.value(1).toString().left(10), Qt::ISODate),
                         q.value(2).toInt(),  q.value(3).toString(), q.value(4).toInt(), q.value(5).toInt(),
                         q.value(6).toInt(),  q.value(7).toString(), q.value(8).toString()};
    }
    // Counts the definitions of all plans, so 0 also proves that nothing was saved under another
    // plan by mistake.
    int definicoes()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TMIGRACAO_LANCAMENTOS")).toInt();
    }
    // Needs both plan and code, because each plan numbers its definitions from 1.
    QList<int> empresas(int plano, int codigo) { return TZORV_TMIGRACAO_EMPRESASMGR::Empresas(conn(), plano, codigo); }
    // The audit text split into its lines, so that a failed comparison points at the line that
    // differs.
    struct Registro {
        int acao = 0;
        QStringList linhas;
    };
    // The records of the definition table alone, oldest first by code, so back() is the one
    // written last.
    std::vector<Registro> registros()
    {
        std::vector<Registro> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                        "ORDER BY BDCODIGO"),
                                 {TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela()});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString().split(QLatin1Char('\n'))});
        return out;
    }
    // Writes the row directly, without the screen, so no audit record is made and a test may
    // expect an empty log or just its own record. Mapping 1, centre plan 3 with mapping 2 and the
    // date 01/03/2021 are the same for each definition made here.
    void insereDefinicao(int plano, int codigo, int tipo, const QList<int> &emps)
    {
        // Kind 0 gets the company folder, kind 1 gets layout 4 and the spreadsheet, and the
        // columns of the other kind are bound as NULL through an empty QVariant.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_TMIGRACAO_LANCAMENTOS (BDCODPLANOONLINE, BDCODIGO, BDDESCRICAO, "
                                 "BDTIPO, BDMIGRARDE, BDDEPARA_PLANCONTAS, BDUTILIZARCC, BDCODCENTRO, BDDEPARA_CC, "
                                 "BDDIR_EMP_ZORVANTA, BDCODGERADOR, BDARQUIVO, BDIMPDIFERENCA) "
                                 "VALUES (?, ?, ?, ?, ?, 1, 'TRUE', 3, 2, ?, ?, ?, 'TRUE')"),
                  {plano, codigo, QStringLiteral("Gravada %1").arg(codigo), tipo, QStringLiteral("2021-03-01"),
                   tipo == 0 ? QVariant(caminho("a/qzm/ZORV/Empresas")) : QVariant(),
                   tipo == 1 ? QVariant(4) : QVariant(), tipo == 1 ? QVariant(m_planilha) : QVariant()});
        TZORV_TMIGRACAO_EMPRESASMGR *m = TZORV_TMIGRACAO_EMPRESASMGR::CreateMgr(m_modulos.get(), true);
        // The companies go in through the manager whose Empresas the tests use to read them back.
        m->Gravar(plano, codigo, emps);
        delete m;
    }
    // Opens a stored definition as a person would: "new code" raised, then
    // the plan and the code.
    void carrega(ScreenDriver &d, int plano, int codigo)
    {
        d.click(QStringLiteral("spNovoCodigo"));
        // The plan must be filled before the code, since code 1 can exist in plan 10 and in plan
        // 20 as two different definitions.
        d.fill(QStringLiteral("edCODPLANOONLINE"), QString::number(plano));
        d.fill(QStringLiteral("edCODIGO"), QString::number(codigo));
    }

    // Clicks a box of any tab, bringing its tab forward first as a person would.
    static void clica(ScreenDriver &d, const char *nome)
    {
        // The cast is unchecked, so this may be called only while the driver's current screen is
        // the definition screen.
        auto *t = static_cast<TfrMigracaoLancamentosContabeis *>(d.screen());
        QWidget *w = d.find(QString::fromLatin1(nome));
        // Looks for the tab that contains the box. A control outside the three tabs matches none
        // of them, and the current tab then stays as it is.
        for (QWidget *aba : {t->tsDadosGerais, t->tsOutros, t->tsConfGerais})
            if (aba->isAncestorOf(w))
                t->pgCadastro_Padrao_Filho->setCurrentWidget(aba);
        d.click(QString::fromLatin1(nome));
    }

    QTemporaryDir m_dir;
    QString m_planilha;
    // Grows by one for each run handed to the recording executor; it must stay empty for answers
    // that only save and for definitions that are refused.
    std::vector<Execucao> m_execucoes;
    // Held by pointer so that TearDown can destroy the modules before it clears the default
    // connection.
    std::unique_ptr<QObject> m_modulos;

private:
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        // A class already registered by someone else is left alone and its finalizer is not kept,
        // so TearDown never removes a registration this fixture did not make.
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::vector<void (*)()> m_finais;
};

// The screen shows all refusals in one dialog. Two lines A and B become "Atenção: A", a line
// break, "Atenção: B", so the tests compare a single string.
QString atencao(const QStringList &linhas)
{
    QStringList out;
    for (const QString &l : linhas)
        out << QStringLiteral("Atenção: ") + l;
    return out.join(QLatin1Char('\n'));
}

// Serves two checks: the text of the confirmation dialog and, followed by the answer, the last
// line of the audit record.
const QString kPergunta = QStringLiteral("Confirma a realização do processo para as empresas selecionadas?");
// The conference filter is not registered in these tests, so this message is the sign that the
// screen tried to open it after a run.
const QString kFiltroIndisponivel = QStringLiteral(
    "A tela TfrFiltroCentralConferenciaMigracao não está disponível: o módulo que a registra não está carregado.");

// Walks one screen through both kinds in sequence, so each step starts from the state the previous
// one left and the steps cannot be reordered.
TEST_P(MigracaoDefinicao, TelaAbasEEstadosDosTipos)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Migração contábil para o Zorvanta"));
    // Asserted and not just expected, because the tab texts below are read by index.
    ASSERT_EQ(t->pgCadastro_Padrao_Filho->count(), 3);
    EXPECT_EQ(t->pgCadastro_Padrao_Filho->tabText(0), QStringLiteral("Sistemas Prismo"));
    EXPECT_EQ(t->pgCadastro_Padrao_Filho->tabText(1), QStringLiteral("Outros sistemas"));
    EXPECT_EQ(t->pgCadastro_Padrao_Filho->tabText(2), QStringLiteral("Configurações gerais"));
    EXPECT_EQ(t->ckLANC_SEM_CC_NEXIL->text(),
              QStringLiteral("Importar lançamentos que possuem centro de custo no Prismo Zorvanta sem utilizar "
                             "centro de custo no Zorvanta"));
    // Compares the hint up to the first opening bracket, so anything added in brackets after it
    // does not matter.
    EXPECT_EQ(t->spEmpresa->toolTip().section(QLatin1String(" ("), 0, 0),
              QStringLiteral("Selecionar empresas para o processo"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLANOONLINE"));
    // No kind yet: both boxes free, the tabs' controls off.
    EXPECT_TRUE(t->ckMigrarPrismo->isEnabled());
    EXPECT_TRUE(t->ckMigrarOutros->isEnabled());
    // One control of each kind's tab stands for the rest while no kind is chosen.
    EXPECT_FALSE(t->edDataPartirDe->isEnabled());
    EXPECT_FALSE(t->edCODGERADOR->isEnabled());

    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
    EXPECT_EQ(t->pnNomPlanoOnline->text(), QStringLiteral("Plano Dez"));
    clica(d, "ckMigrarPrismo");
    EXPECT_FALSE(t->ckMigrarOutros->isEnabled());
    EXPECT_TRUE(t->edDataPartirDe->isEnabled());
    EXPECT_TRUE(t->edDeParaPlanContas->isEnabled());
    // A group opens with its box only.
    EXPECT_FALSE(t->edPlanoCentro->isEnabled());
    EXPECT_FALSE(t->edBASE_TOLVENA->isEnabled());
    clica(d, "ckCentroCusto");
    EXPECT_TRUE(t->edPlanoCentro->isEnabled());
    // Importing without cost centres contradicts using them, so this box closes while the
    // cost-centre group is open and is free again once it is unticked.
    EXPECT_FALSE(t->ckLANC_SEM_CC_NEXIL->isEnabled());
    t->edPlanoCentro->SetValorInteger(3);
    t->edDeParaCentro->SetValorInteger(2);
    clica(d, "ckLancComParticipantes");
    EXPECT_TRUE(t->edBASE_TOLVENA->isEnabled());
    d.screenshot(QStringLiteral("migracao_definicao_prismo"));
    // Unticking a group clears and closes it.
    clica(d, "ckCentroCusto");
    EXPECT_FALSE(t->edPlanoCentro->isEnabled());
    EXPECT_TRUE(t->edPlanoCentro->text().isEmpty());
    EXPECT_TRUE(t->edDeParaCentro->text().isEmpty());
    EXPECT_TRUE(t->ckLANC_SEM_CC_NEXIL->isEnabled());

    // Changing the kind clears the tab it leaves free again.
    clica(d, "ckMigrarPrismo");
    // Unticking the kind must free the other box, otherwise a wrong first choice could not be
    // corrected.
    EXPECT_TRUE(t->ckMigrarOutros->isEnabled());
    EXPECT_FALSE(t->ckLancComParticipantes->isChecked());
    EXPECT_FALSE(t->edDataPartirDe->isEnabled());
    clica(d, "ckMigrarOutros");
    EXPECT_FALSE(t->ckMigrarPrismo->isEnabled());
    EXPECT_TRUE(t->edCODGERADOR->isEnabled());
    // The box speaks of the older line's entries, so it stays closed for other systems even with
    // the cost-centre group unticked.
    EXPECT_FALSE(t->ckLANC_SEM_CC_NEXIL->isEnabled());
    // A layout found fills an empty file name with its own spreadsheet.
    d.fill(QStringLiteral("edCODGERADOR"), QStringLiteral("4"));
    EXPECT_EQ(t->edARQUIVO->text(), m_planilha);
    t->pgCadastro_Padrao_Filho->setCurrentWidget(t->tsOutros);
    d.screenshot(QStringLiteral("migracao_definicao_outros"));
    // Nothing above may have raised a dialog; this also leaves the list empty for the next check.
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Leaving the plan empty is refused at once.
    d.type(QStringLiteral("edCODPLANOONLINE"), QString());
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Necessário informar o Plano de contabilização!")});
}

// Each definition gives exactly these lines; the post is refused and nothing
// is stored.
TEST_P(MigracaoDefinicao, ValidacaoDaDefinicao)
{
    using Prepara = std::function<void(MigracaoDefinicao &, ScreenDriver &, TfrMigracaoLancamentosContabeis *)>;
    // One refused definition: how to fill the screen, the lines expected in their exact order, and
    // the companies to tick.
    struct Caso {
        const char *nome;
        Prepara prepara;
        QStringList linhas;
        // One company by default, so a case about the fields does not also raise the line about
        // missing companies. Only the last case replaces it with an empty list.
        QList<int> empresas = {1};
    };
    // Begins with a space because it is put straight after the field's label and colon.
    const QString sufixoZorv = QStringLiteral(" não contém as pastas esperadas: \"QZM\\ZORV\\EMPRESAS\"");
    const std::vector<Caso> casos = {
        {"sem tipo",
         [](auto &, auto &d, auto *) {
             d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
         },
         {QStringLiteral("Necessário informar um tipo de importação!")}},
        {"prismo vazio",
         [](auto &, auto &d, auto *) {
             d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
             clica(d, "ckMigrarPrismo");
         },
         {QStringLiteral("Migrar lançamentos à partir de: não pode ficar em vazio!"),
          QStringLiteral("De/para plano de contas: não pode ficar vazio!"),
          QStringLiteral("Caminho empresa (Prismo Zorvanta): não pode ficar vazio!")}},
        {"prismo centro de custo sem plano e mapeamento inexistente",
         [](auto &f, auto &d, auto *t) {
             // Starts from a complete definition and spoils two fields. Mapping 99 does not exist
             // and is reported with the same words as an empty one.
             f.preenchePrismo(d, t);
             t->edPlanoCentro->clear();
             t->edDeParaCentro->SetValorInteger(99);
         },
         {QStringLiteral("Plano centro de custo: não pode ficar vazio!"),
          QStringLiteral("De/para plano centro de custo: não pode ficar vazio!")}},
        {"pasta inexistente",
         [](auto &f, auto &d, auto *t) {
             f.preenchePrismo(d, t);
             t->edDIR_EMP_ZORVANTA->setText(f.caminho("x/QZM/ZORV/EMPRESAS"));
         },
         {QStringLiteral("Caminho empresa (Prismo Zorvanta): não encontrado!")}},
        {"pasta sem QZM",
         [](auto &f, auto &d, auto *t) {
             // The folder exists, so the refusal comes from its missing QZM level and not from the
             // disk.
             f.preenchePrismo(d, t);
             t->edDIR_EMP_ZORVANTA->setText(f.caminho("b/ZORV/EMPRESAS"));
         },
         {QStringLiteral("Caminho empresa (Prismo Zorvanta):") + sufixoZorv}},
        {"participantes sem base",
         [](auto &f, auto &d, auto *t) {
             f.preenchePrismo(d, t);
             clica(d, "ckLancComParticipantes");
         },
         {QStringLiteral("Caminho base (Prismo Tolvena): não pode ficar vazio!")}},
        {"participantes base errada",
         [](auto &f, auto &d, auto *t) {
             f.preenchePrismo(d, t);
             clica(d, "ckLancComParticipantes");
             // This folder exists too and even has QZM and BASE, but not KOYU between them.
             t->edBASE_TOLVENA->setText(f.caminho("d/QZM/BASE"));
         },
         {QStringLiteral("Caminho base (Prismo Tolvena): não contém as pastas esperadas: \"QZM\\KOYU\\BASE\"")}},
        {"saldo anterior sem histórico e complemento",
         [](auto &f, auto &d, auto *t) {
             f.preenchePrismo(d, t);
             t->edCODHIST->clear();
             // Two blanks must count as no complement; with the history cleared as well, neither
             // of the two texts is left.
             t->edCOMPL->SetTexto(QStringLiteral("  "));
         },
         {QStringLiteral("Lançamento sem histórico e complemento. Pelo menos um deve ser preenchido, pois é "
                         "obrigatório para o Sped-ECD")}},
        {"outros vazio",
         [](auto &, auto &d, auto *) {
             // With the cost-centre box ticked and nothing else filled, all six lines of this kind
             // appear, which also fixes their order.
             d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
             clica(d, "ckMigrarOutros");
             clica(d, "ckCentroCusto_Outros");
         },
         {QStringLiteral("Migrar lançamentos à partir de: não pode ficar em vazio!"),
          QStringLiteral("Gerador: não pode ficar em vazio!"),
          QStringLiteral("De/para plano de contas: não pode ficar em vazio!"),
          QStringLiteral("Plano centro de custo: não pode ficar vazio!"),
          QStringLiteral("De/para plano centro de custo: não pode ficar vazio!"),
          QStringLiteral("Arquivo: não encontrado ou inexistente!")}},
        {"outros arquivo inexistente",
         [](auto &f, auto &d, auto *t) {
             f.preencheOutros(d, t);
             t->edARQUIVO->setText(f.caminho("nenhum.xlsx"));
         },
         {QStringLiteral("Arquivo: não encontrado ou inexistente!")}},
        {"nenhuma empresa",
         [](auto &f, auto &d, auto *t) { f.preencheOutros(d, t); },
         {QStringLiteral("Selecione as empresas desejadas para realizar o processo!")},
         {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new screen for each case, so that no field of one case remains in the next.
        ScreenDriver d;
        auto *t = abre(d);
        caso.prepara(*this, d, t);
        // Drops whatever filling the screen may have shown, for example on a mapping that does not
        // exist, so that just the answer to the click is compared.
        d.takeMessages();
        SelecaoVista vista;
        respondeSelecao(&vista, caso.empresas);
        d.click(QStringLiteral("spOK"));
        // The selection opens even for a definition that is refused afterwards: the companies are
        // asked for first and everything is checked together.
        EXPECT_TRUE(vista.aberta);
        // A list of one element: all the lines must come in a single dialog, and the confirmation
        // must not follow.
        EXPECT_EQ(d.takeMessages(), QStringList{atencao(caso.linhas)});
        EXPECT_EQ(definicoes(), 0);
    }
    EXPECT_TRUE(m_execucoes.empty());
}

// The folders are compared by components, either separator, any case: the
// complete definitions pass, with their folders written in every way.
TEST_P(MigracaoDefinicao, PastasAceitasEmQualquerFormato)
{
    // The tree was created as a/qzm/ZORV/Empresas. The second path differs in case at each level
    // and ends in a separator, and the third uses backslashes, so the check cannot rely on how the
    // file system compares names.
    for (const QString &pasta : {caminho("a/qzm/ZORV/Empresas"), caminho("A/QZM/zorv/EMPRESAS/"),
                                 QString(caminho("a/qzm/ZORV/Empresas")).replace(QLatin1Char('/'), QLatin1Char('\\'))}) {
        SCOPED_TRACE(pasta.toStdString());
        ScreenDriver d;
        auto *t = abre(d);
        preenchePrismo(d, t);
        t->edDIR_EMP_ZORVANTA->setText(pasta);
        clica(d, "ckLancComParticipantes");
        // Written in lower case while the folder was created as c/QZM/KOYU/BASE, to put the base
        // path under the same rule.
        t->edBASE_TOLVENA->setText(caminho("c/qzm/koyu/base"));
        SelecaoVista vista;
        respondeSelecao(&vista, QList<int>{1});
        // Cancelling keeps the table empty, so each turn of the loop starts from the same state.
        d.answer(mrCancel);
        d.click(QStringLiteral("spOK"));
        // Only the question: the definition passed every check.
        EXPECT_EQ(d.takeMessages(), QStringList{kPergunta});
        EXPECT_EQ(definicoes(), 0);
    }
}

// Leaving the complement goes on to the general settings; leaving the last
// of them confirms the definition.
TEST_P(MigracaoDefinicao, NavegacaoAteAConfirmacao)
{
    ScreenDriver d;
    auto *t = abre(d);
    preenchePrismo(d, t);
    // The second click on the box unticks what preenchePrismo ticked. Without this the last
    // general setting would stay disabled and could not take the focus.
    clica(d, "ckCentroCusto");
    t->pgCadastro_Padrao_Filho->setCurrentWidget(t->tsDadosGerais);
    d.focus(QStringLiteral("edCOMPL"));
    d.tab();
    EXPECT_EQ(t->pgCadastro_Padrao_Filho->currentWidget(), t->tsConfGerais);
    EXPECT_EQ(d.focusedName(), QStringLiteral("ckIMPDIFERENCA"));
    // Stops here if the box is disabled, since the steps below depend on its taking the focus.
    ASSERT_TRUE(t->ckLANC_SEM_CC_NEXIL->isEnabled());
    d.focus(QStringLiteral("ckLANC_SEM_CC_NEXIL"));
    SelecaoVista vista;
    // The selection and the answer must be ready before the tab key, because leaving this box
    // confirms the definition at once.
    respondeSelecao(&vista, QList<int>{1});
    d.answer(TfrMigracaoLancamentosContabeis::mrApenasSalvar);
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{kPergunta});
    EXPECT_EQ(definicoes(), 1);
    EXPECT_EQ(definicao(10, 1)->utilizarCC, QStringLiteral("FALSE"));
}

// "&Não" and "&Apenas salvar os dados" save the definition and its
// companies, run nothing and open nothing; the audit record names the answer.
TEST_P(MigracaoDefinicao, SalvarSemExecutar)
{
    // Both answers are run against the same database, so the second definition is saved beside the
    // first.
    const std::pair<int, const char *> respostas[] = {
        {mrNo, "Não"}, {TfrMigracaoLancamentosContabeis::mrApenasSalvar, "Apenas salvar os dados"}};
    int codigo = 0;
    for (const auto &[resposta, palavra] : respostas) {
        SCOPED_TRACE(palavra);
        // Follows the code the screen should give: 1 for the first answer and 2 for the second,
        // since each save takes one code of plan 10.
        ++codigo;
        ScreenDriver d;
        auto *t = abre(d);
        preenchePrismo(d, t);
        SelecaoVista vista;
        respondeSelecao(&vista, QList<int>{1});
        d.answer(resposta);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{kPergunta});
        const auto &mostrada = d.dialogs().shown().back();
        // A definition not stored yet offers three ways to go on; one already stored offers just
        // the first two.
        EXPECT_EQ(mostrada.captions, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não"),
                                                  QStringLiteral("Apenas salvar os dados")}));
        EXPECT_TRUE(vista.listadas == QList<int>{1}) << "only mapped companies of the plan";

        const auto def = definicao(10, codigo);
        ASSERT_TRUE(def.has_value());
        EXPECT_EQ(def->tipo, 0);
        EXPECT_EQ(def->migrarDe, QDate(2023, 1, 1));
        EXPECT_EQ(def->deParaContas, 1);
        EXPECT_EQ(def->utilizarCC, QStringLiteral("TRUE"));
        EXPECT_EQ(def->centro, 3);
        EXPECT_EQ(def->deParaCC, 2);
        EXPECT_EQ(def->descricao, QStringLiteral("Livros de 2023"));
        EXPECT_EQ(empresas(10, codigo), QList<int>{1});
        // The last code handed out for the plan must match the row, or the next definition would
        // skip or repeat a code.
        EXPECT_EQ(KeyService::last(conn(), 10, TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela()), codigo);
        EXPECT_TRUE(m_execucoes.empty());

        const auto r = registros();
        // One record for each save, so their number equals the code reached so far.
        ASSERT_EQ(int(r.size()), codigo);
        EXPECT_EQ(r.back().acao, int(TAcaoLog::Inclusao));
        // The whole text in its order. Fields left empty still have their line, such as the base
        // path, and the folder is written with the separators the user typed.
        const QStringList esperado = {
            QStringLiteral("Tela: frMigracaoLancamentosContabeis"),
            QStringLiteral("Plano de contabilização: 10"),
            QStringLiteral("Código: %1").arg(codigo),
            QStringLiteral("Descrição: Livros de 2023"),
            QStringLiteral("Migrar lançamentos contábeis da linha PRISMO: Sim"),
            QStringLiteral("Migrar lançamentos à partir de: 01/01/2023"),
            QStringLiteral("Caminho empresa (Prismo Zorvanta): ") + pastaEmpresas(),
            QStringLiteral("De/para plano de contas: 1"),
            QStringLiteral("Utilizar centro de custo: Sim"),
            QStringLiteral("Plano centro de custo: 3"),
            QStringLiteral("De/para plano centro de custo: 2"),
            QStringLiteral("Importar lançamentos com participantes: Não"),
            QStringLiteral("Importar clientes do Prismo Tolvena: Não"),
            QStringLiteral("Importar fornecedores do Prismo Tolvena: Não"),
            QStringLiteral("Caminho base (Prismo Tolvena): "),
            QStringLiteral("Importar somente participantes ativos: Não"),
            QStringLiteral("Contabilizar lançamentos da filial consolidando na matriz: Não"),
            QStringLiteral("Implantar saldo anterior à data de migração: Sim"),
            QStringLiteral("Histórico: 7"),
            QStringLiteral("Complemento: Saldo de #D#"),
            QStringLiteral("Importar mesmo que possua diferença entre débito e crédito: Não"),
            QStringLiteral("Comparar lançamentos a importar com já importados: Sim"),
            QStringLiteral("Confirma a realização do processo para as empresas selecionadas? ")
                + QString::fromUtf8(palavra)};
        EXPECT_EQ(r.back().linhas, esperado);
    }
}

// Cancelling the question saves nothing and takes no code.
TEST_P(MigracaoDefinicao, CancelarNaoGrava)
{
    ScreenDriver d;
    auto *t = abre(d);
    preencheOutros(d, t);
    SelecaoVista vista;
    // Company 2 has no mapping to the older line and can be ticked here because that restriction
    // does not hold for other systems.
    respondeSelecao(&vista, QList<int>{2});
    d.answer(mrCancel);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{kPergunta});
    EXPECT_EQ(vista.listadas, (QList<int>{1, 2})) << "every company of the plan for other systems";
    EXPECT_EQ(definicoes(), 0);
    EXPECT_TRUE(empresas(10, 1).isEmpty());
    // The last code is still 0, so the code is taken when saving and not when the screen opens or
    // asks.
    EXPECT_EQ(KeyService::last(conn(), 10, TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela()), 0);
    EXPECT_TRUE(registros().empty());
}

// "&Sim" saves, runs the runner of the kind with the parameters of the
// screen and the chosen companies, then opens the conference filter.
TEST_P(MigracaoDefinicao, SimExecutaComOsParametros)
{
    {
        ScreenDriver d;
        auto *t = abre(d);
        preenchePrismo(d, t);
        // Set here because the complete definition leaves it off, so the parameter can be seen to
        // follow the box.
        t->ckCONTABILIZAR_FILAL_MATRIZ->setChecked(true);
        SelecaoVista vista;
        respondeSelecao(&vista, QList<int>{1});
        d.answer(mrYes);
        d.click(QStringLiteral("spOK"));
        // The order matters: the question comes first, and the attempt to open the filter comes
        // after the run.
        EXPECT_EQ(d.takeMessages(), (QStringList{kPergunta, kFiltroIndisponivel}));
        ASSERT_EQ(m_execucoes.size(), 1u);
        const TParametrosTela &p = m_execucoes[0].parametros;
        EXPECT_EQ(m_execucoes[0].empresas, QList<int>{1});
        EXPECT_EQ(p.Migracao, tiPrismo);
        EXPECT_EQ(p.CodPlanoOnline, 10);
        // Not typed anywhere on the screen: it is the standard chart that plan 10 carries in its
        // own row.
        EXPECT_EQ(p.CodPlanoContas, 1);
        EXPECT_EQ(p.CodMigracao, 1);
        EXPECT_EQ(p.MigrarPartirDe, QDate(2023, 1, 1));
        EXPECT_EQ(p.DeParaPlanoContas, 1);
        EXPECT_TRUE(p.UtilizarCC);
        EXPECT_EQ(p.PlanoCentro, 3);
        EXPECT_EQ(p.DeParaCC, 2);
        // Passed on exactly as typed, backslashes included; whoever runs the migration has to deal
        // with the separators.
        EXPECT_EQ(p.DirEmpZorvanta, pastaEmpresas());
        EXPECT_TRUE(p.ImplantarSaldoAnterior);
        EXPECT_TRUE(p.ContabilizarFilalMatriz);
        EXPECT_EQ(p.CodHistorico, 7);
        EXPECT_EQ(p.Complemento, QStringLiteral("Saldo de #D#"));
        EXPECT_TRUE(p.CompararLancamentos);
        EXPECT_FALSE(p.ImportarComDiferenca);
        EXPECT_EQ(p.CodUsuario, 7);
        EXPECT_EQ(registros().back().linhas.back(),
                  QStringLiteral("Confirma a realização do processo para as empresas selecionadas? Sim"));
    }
    {
        ScreenDriver d;
        auto *t = abre(d);
        preencheOutros(d, t);
        SelecaoVista vista;
        // Given in reverse on purpose: the runner must receive the companies as the list shows
        // them, 1 and then 2.
        respondeSelecao(&vista, QList<int>{2, 1});
        d.answer(mrYes);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), (QStringList{kPergunta, kFiltroIndisponivel}));
        ASSERT_EQ(m_execucoes.size(), 2u);
        const TParametrosTela &p = m_execucoes[1].parametros;
        EXPECT_EQ(m_execucoes[1].empresas, (QList<int>{1, 2})) << "in list order";
        EXPECT_EQ(p.Migracao, tiGerador);
        // Code 2 although it is the first of its kind, because the plan numbers both kinds
        // together.
        EXPECT_EQ(p.CodMigracao, 2);
        EXPECT_EQ(p.CodGerador, 4);
        EXPECT_EQ(p.Arquivo, m_planilha);
        EXPECT_EQ(p.MigrarPartirDe, QDate(2022, 7, 1));
        EXPECT_TRUE(p.ImportarComDiferenca);
        // Left unticked, and stored below as the text FALSE instead of NULL.
        EXPECT_FALSE(p.UtilizarCC);
        const auto def = definicao(10, 2);
        ASSERT_TRUE(def.has_value());
        EXPECT_EQ(def->tipo, 1);
        EXPECT_EQ(def->gerador, 4);
        EXPECT_EQ(def->arquivo, m_planilha);
        EXPECT_EQ(def->utilizarCC, QStringLiteral("FALSE"));
        const QStringList linhas = registros().back().linhas;
        // This kind writes its own set of lines, with the layout and the file in place of the
        // folder, the participants and the opening balance. The unused cost-centre fields keep
        // their labels with nothing after them.
        const QStringList esperado = {
            QStringLiteral("Tela: frMigracaoLancamentosContabeis"),
            QStringLiteral("Plano de contabilização: 10"),
            QStringLiteral("Código: 2"),
            QStringLiteral("Descrição: Planilha"),
            QStringLiteral("Migrar lançamentos contábeis de outros sistemas: Sim"),
            QStringLiteral("Migrar lançamentos à partir de: 01/07/2022"),
            QStringLiteral("Gerador: 4"),
            QStringLiteral("De/para plano de contas: 1"),
            QStringLiteral("Utilizar centro de custo: Não"),
            QStringLiteral("Plano centro de custo: "),
            QStringLiteral("De/para plano centro de custo: "),
            QStringLiteral("Arquivo: ") + m_planilha,
            QStringLiteral("Importar mesmo que possua diferença entre débito e crédito: Sim"),
            QStringLiteral("Comparar lançamentos a importar com já importados: Não"),
            QStringLiteral("Confirma a realização do processo para as empresas selecionadas? Sim")};
        EXPECT_EQ(linhas, esperado);
    }
}

// With the real runner: a company whose cost-centre plan is not the
// definition's is not performed; its run is kept with the reason and the
// user reads it before the conference filter opens.
TEST_P(MigracaoDefinicao, SimComOExecutorReal)
{
    // Takes away the recording executor from SetUp, so m_execucoes stays empty here and the
    // results have to be read from the tables.
    TfrMigracaoLancamentosContabeis::SetExecutor({});
    ScreenDriver d;
    auto *t = abre(d);
    preencheOutros(d, t);
    clica(d, "ckCentroCusto_Outros");
    // Company 1 was inserted without any cost-centre plan, so centre plan 3 cannot match it and
    // the company is turned down.
    t->edPlanoCentro_Outros->SetValorInteger(3);
    t->edDeParaCentro_Outros->SetValorInteger(2);
    SelecaoVista vista;
    respondeSelecao(&vista, QList<int>{1});
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    const QStringList m = d.takeMessages();
    // At least the question, one message about the outcome and the filter; first() and last()
    // below need a list that is not empty.
    ASSERT_GE(m.size(), 3);
    EXPECT_EQ(m.first(), kPergunta);
    // The closing message is expected even though the one chosen company was turned down, so it
    // says that the process ended and not that entries were imported.
    EXPECT_TRUE(m.contains(QStringLiteral("Migração de dados realizada com sucesso!"))) << m.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m.last(), kFiltroIndisponivel);
    const QString motivo = QStringLiteral("Processo não realizado pois a empresa utiliza um plano de centro de custo "
                                          "diferente do informado para o processo.");
    // The reason may be part of a longer message, so it is searched for inside the texts; it has
    // to appear in exactly one of them.
    EXPECT_TRUE(m.filter(motivo).size() == 1) << m.join(QLatin1Char('|')).toStdString();
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDORDEM, BDCODSTATUS, BDCODUSUARIO FROM "
                                                    "ZORV_EMP_TCONF_TLAN_MIGRACAO WHERE BDCODPLANOONLINE = 10 AND "
                                                    "BDCODIGO = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    // The status the runner stores for a company it did not process.
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toInt(), 7);
    // One company and one run give one row; a second would mean the run was recorded twice.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDINCONSISTENCIA FROM ZORV_MIGRACAO_INCONSISTENCIAS WHERE "
                                                 "BDCODPLANOONLINE = 10 AND BDCODIGOMIGRACAO = 1 AND BDCODEMP = 1"))
                  .toString(),
              motivo);
}

// A stored definition keeps its kind, first date and mappings: shown
// disabled, and never written again, whatever the controls hold when it is
// confirmed again (two answers only, then).
TEST_P(MigracaoDefinicao, DefinicaoGravadaFicaFixa)
{
    // Stored with date 01/03/2021, mapping 1 and centre mapping 2, the values the controls must
    // show after loading.
    insereDefinicao(10, 1, 0, {1});
    ScreenDriver d;
    auto *t = abre(d);
    carrega(d, 10, 1);
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(t->edDescricao->text(), QStringLiteral("Gravada 1"));
    EXPECT_TRUE(t->ckMigrarPrismo->isChecked());
    EXPECT_FALSE(t->ckMigrarPrismo->isEnabled());
    EXPECT_FALSE(t->ckMigrarOutros->isEnabled());
    EXPECT_EQ(t->edDataPartirDe->GetData(), QDate(2021, 3, 1));
    EXPECT_EQ(t->edDeParaPlanContas->text(), QStringLiteral("1"));
    EXPECT_TRUE(t->ckCentroCusto->isChecked());
    EXPECT_EQ(t->edDeParaCentro->text(), QStringLiteral("2"));
    EXPECT_TRUE(t->ckIMPDIFERENCA->isChecked());
    // Covers the fixed fields of the definition's own kind, a general setting and one control of
    // the other kind's tab.
    for (QWidget *w : std::initializer_list<QWidget *>{t->edDataPartirDe, t->edDeParaPlanContas, t->ckCentroCusto,
                                                       t->edPlanoCentro, t->edDeParaCentro, t->edDIR_EMP_ZORVANTA,
                                                       t->ckIMPDIFERENCA, t->edCODGERADOR})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(t->pgCadastro_Padrao_Filho->currentWidget(), t->tsDadosGerais);
    d.focus(QStringLiteral("edDescricao"));
    EXPECT_TRUE(t->edDescricao->isReadOnly());
    d.screenshot(QStringLiteral("migracao_definicao_gravada"));

    // What the disabled controls hold is never written back.
    t->edDataPartirDe->SetData(QDate(2020, 1, 1));
    // Mapping 3 exists for the same chart, so the value would be acceptable; it must be ignored
    // because the definition is stored, not because it is invalid.
    t->edDeParaPlanContas->SetValorInteger(3);
    SelecaoVista vista;
    respondeSelecao(&vista, QList<int>{1});
    // Saves without running, so whatever was written can only have come from the save itself.
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{kPergunta});
    // Saving alone is no longer offered once the definition exists.
    EXPECT_EQ(d.dialogs().shown().back().captions, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
    EXPECT_EQ(vista.marcadas, QList<int>{1}) << "the stored companies, ticked";
    const auto def = definicao(10, 1);
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->migrarDe, QDate(2021, 3, 1));
    EXPECT_EQ(def->deParaContas, 1);
    EXPECT_EQ(def->tipo, 0);
    EXPECT_TRUE(registros().empty()) << "only inserts and deletions are audited";
    EXPECT_TRUE(m_execucoes.empty());
    // The form is cleared for the next definition: nothing of this one stays.
    EXPECT_FALSE(t->ckMigrarPrismo->isChecked());
    EXPECT_TRUE(t->ckMigrarPrismo->isEnabled());
    EXPECT_TRUE(t->ckMigrarOutros->isEnabled());
    // An empty date may still show its separators and blanks, so these are removed before the test
    // for emptiness.
    EXPECT_TRUE(t->edDataPartirDe->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    EXPECT_TRUE(t->edDeParaPlanContas->text().isEmpty());
}

// The selection: the first opening ticks what the definition (of this
// plan) has stored, a reopening what the user ticked; a definition of the
// same code in another plan never counts.
TEST_P(MigracaoDefinicao, SelecaoDeEmpresas)
{
    // Plan 20 has the same code with companies 1 and 3. Company 1 also belongs to the list of plan
    // 10, so a query that forgot the plan would show it ticked in the first opening.
    insereDefinicao(10, 1, 1, {2});
    insereDefinicao(20, 1, 1, {1, 3});
    ScreenDriver d;
    abre(d);
    carrega(d, 10, 1);
    auto *t = static_cast<TfrMigracaoLancamentosContabeis *>(d.screen());
    ASSERT_TRUE(t->ckMigrarOutros->isChecked());
    SelecaoVista primeira;
    // Confirms with company 1 in place of the stored 2; the change lives in the screen until the
    // definition is saved.
    respondeSelecao(&primeira, QList<int>{1});
    d.click(QStringLiteral("spEmpresa"));
    EXPECT_TRUE(primeira.aberta);
    EXPECT_EQ(primeira.listadas, (QList<int>{1, 2}));
    EXPECT_EQ(primeira.marcadas, QList<int>{2});
    SelecaoVista segunda;
    // Ticks nothing and cancels, so the second opening shows just what the screen remembered.
    respondeSelecao(&segunda, std::nullopt, false);
    d.click(QStringLiteral("spEmpresa"));
    EXPECT_EQ(segunda.marcadas, QList<int>{1});
    // Cancelled: the selection stays the user's.
    EXPECT_EQ(t->FListaEmpresas, QList<int>{1});

    // Yes saves the new selection, whatever the selection of the same code
    // in plan 20.
    d.answer(mrYes);
    // No answer to the selection is prepared here: it has already been made, so the click must go
    // straight to the question.
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), (QStringList{kPergunta, kFiltroIndisponivel}));
    EXPECT_EQ(empresas(10, 1), QList<int>{1});
    // Saving replaces the companies of plan 10 by plan and code; the same code in plan 20 must
    // keep both of its own.
    EXPECT_EQ(empresas(20, 1), (QList<int>{1, 3}));
    ASSERT_EQ(m_execucoes.size(), 1u);
    EXPECT_EQ(m_execucoes[0].parametros.CodMigracao, 1);
    EXPECT_EQ(m_execucoes[0].parametros.Migracao, tiGerador);
    EXPECT_EQ(m_execucoes[0].parametros.CodGerador, 4);
}

// The code and the audit record go in with the definition: when the record
// cannot be written, neither the definition nor its code is kept.
TEST_P(MigracaoDefinicao, FalhaNaGravacaoNaoConsomeCodigo)
{
    // Makes the audit insert fail after the screen has passed every check, which is the point
    // where a partly saved definition could be left behind.
    Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_LOG_EVENT"));
    ScreenDriver d;
    auto *t = abre(d);
    preenchePrismo(d, t);
    SelecaoVista vista;
    respondeSelecao(&vista, QList<int>{1});
    d.answer(TfrMigracaoLancamentosContabeis::mrApenasSalvar);
    d.click(QStringLiteral("spOK"));
    const QStringList m = d.takeMessages();
    // The question and one error. The error's text is not compared, as it may differ between
    // backends.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], kPergunta);
    EXPECT_EQ(definicoes(), 0);
    EXPECT_TRUE(empresas(10, 1).isEmpty());
    // Back at 0: the code must be undone together with the definition, or the next save would
    // start at 2.
    EXPECT_EQ(KeyService::last(conn(), 10, TZORV_TMIGRACAO_LANCAMENTOSMGR::Tabela()), 0);
    EXPECT_TRUE(m_execucoes.empty());
}

// Deleting a definition takes its companies and leaves a deletion record.
TEST_P(MigracaoDefinicao, ExclusaoLevaAsEmpresas)
{
    insereDefinicao(10, 1, 0, {1});
    ScreenDriver d;
    abre(d);
    carrega(d, 10, 1);
    // The answer is queued before the click because the confirmation dialog opens inside it.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_EQ(definicoes(), 0);
    EXPECT_TRUE(empresas(10, 1).isEmpty());
    const auto r = registros();
    // The definition was inserted without the screen and so left no record; the only one is that
    // of the deletion.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].acao, int(TAcaoLog::Exclusao));
    // Skips the first line of the text and compares the next three, enough to identify what was
    // deleted.
    EXPECT_EQ(r[0].linhas.mid(1, 3), (QStringList{QStringLiteral("Plano de contabilização: 10"),
                                                  QStringLiteral("Código: 1"),
                                                  QStringLiteral("Descrição: Gravada 1")}));
}

// The query lists the definitions of the plan on the opening screen, with
// their kind as a word, and names the plan in its caption.
TEST_P(MigracaoDefinicao, ConsultaDasDefinicoesDoPlano)
{
    insereDefinicao(10, 1, 0, {1});
    insereDefinicao(10, 2, 1, {2});
    // Same code as the first definition but in another plan; it must not appear in the query of
    // plan 10.
    insereDefinicao(20, 1, 1, {3});
    ScreenDriver d;
    abre(d);
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("10"));
    // The query is started from the code field, so it is the list of definitions that should open
    // and not that of another field.
    d.focus(QStringLiteral("edCODIGO"));
    d.click(QStringLiteral("spConsulta_Digitacao"));
    auto *q = qobject_cast<TfrConsultaMigracaoLancContabeis *>(
        d.switchTo(QStringLiteral("TfrConsultaMigracaoLancContabeis")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(),
              QStringLiteral("Consulta migração contábil para o Zorvanta - plano de contabilização 10 - Plano Dez"));
    ASSERT_EQ(q->grGrid->ColunaCount(), 3);
    const char *const titulos[] = {"Código", "Descrição", "Sistema"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(q->grGrid->Coluna(c).Caption, QString::fromUtf8(titulos[c]));
    // Two of the three stored definitions; asserted because the cells below are read by row.
    ASSERT_EQ(q->grGrid->model()->rowCount(), 2);
    EXPECT_EQ(q->grGrid->TextoCelula(0, 0), QStringLiteral("1"));
    // Kind 0 is shown as this word and kind 1 as Outros; the number itself must not reach the
    // grid.
    EXPECT_EQ(q->grGrid->TextoCelula(0, 2), QStringLiteral("Prismo"));
    EXPECT_EQ(q->grGrid->TextoCelula(1, 1), QStringLiteral("Gravada 2"));
    EXPECT_EQ(q->grGrid->TextoCelula(1, 2), QStringLiteral("Outros"));
    d.screenshot(QStringLiteral("migracao_definicao_consulta"));

    // Opened from elsewhere: no plan, no definitions.
    ScreenDriver outra;
    // A second driver opens the query by itself, so it has no definition screen to take the plan
    // from, and the caption loses the part about the plan.
    auto *sozinha = outra.open<TfrConsultaMigracaoLancContabeis>(QStringLiteral("TfrConsultaMigracaoLancContabeis"));
    EXPECT_EQ(sozinha->windowTitle(), QStringLiteral("Consulta migração contábil para o Zorvanta"));
    EXPECT_EQ(sozinha->grGrid->model()->rowCount(), 0);
}

// Runs each test above once for each database backend, so the SQL written in the fixture has to be
// valid in all of them.
ZORV_ON_EACH_BACKEND(MigracaoDefinicao);

} // namespace
} // namespace zorv::test
