// The file layouts of charts and cost-centre plans of other systems, driven
// through their screens on each backend: a new layout's code from the
// server, its columns stored beside it and loaded back as the menu's state,
// the fields that must have a column (every one but "Apelido"), deletion
// refused while preparations use the layout, the audit records, and the
// search screens.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/TZORV_GERADOR_CENTRO_CUSTOMGR.h"
#include "integration/TZORV_GERADOR_PLANO_CONTASMGR.h"
#include "integration/uConsultaGeradorDePara.h"
#include "integration/uGeradorDePara.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// Names that let one test body run against either layout screen. The table and column names are
// joined straight into SQL text, because identifiers cannot be bound as parameters, so they must
// stay plain identifiers. colunaPlano is the plan column of tabelaPreparacoes.
struct GdpTela {
    const char *classe;
    const char *tabela;
    const char *tabelaColunas;
    const char *tabelaPreparacoes;
    const char *colunaPlano;
};

const GdpTela gdpPlano{"TfrGeradorPlanoContas", "ZORV_GERADOR_PLANO_CONTAS", "ZORV_GERADOR_COLUNAS_PLANO_CONTAS",
                      "ZORV_INT_PREPARACAO_PLANO_CONTAS", "BDCODPLAPADRAO"};
// The two entries also differ in the plan column of their preparation tables: BDCODCENTRO here,
// BDCODPLAPADRAO for the chart.
const GdpTela gdpCentro{"TfrGeradorCentroCusto", "ZORV_GERADOR_CENTRO_CUSTO", "ZORV_GERADOR_COLUNAS_CENTRO_CUSTO",
                       "ZORV_INT_PREPARACAO_CENTRO_CUSTO", "BDCODCENTRO"};

// Shared ground of the tests: SetUp builds the process-wide state the screens need, the helpers
// act on a screen as a user would, and the query helpers read what reached the tables. Column
// numbers count from 0 on the screen side and from 1 in the database, so screen column 5 (F) is
// stored as 6.
class GeradorDeParaTelas : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base comes first because everything below works on conn(). The default connection is
        // set before the data modules are created and is cleared only after they are destroyed.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 7;
        registra("TfrGeradorPlanoContas", &uGeradorPlanoContas_Initialization, &uGeradorPlanoContas_Finalization);
        registra("TfrGeradorCentroCusto", &uGeradorCentroCusto_Initialization, &uGeradorCentroCusto_Finalization);
        registra("TfrConsultaGeradorPlanoContas", &uConsultaGeradorPlanoContas_Initialization,
                 &uConsultaGeradorPlanoContas_Finalization);
        registra("TfrConsultaGeradorCentroCusto", &uConsultaGeradorCentroCusto_Initialization,
                 &uConsultaGeradorCentroCusto_Finalization);
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: class registrations in reverse order, then the data modules
        // while the default connection is still set, then the connection itself.
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Both classes open as their common base TfrGeradorDePara, so a test needs no branch per
    // screen. The class name must already be registered, which SetUp does.
    TfrGeradorDePara *abre(ScreenDriver &d, const GdpTela &caso)
    {
        return d.open<TfrGeradorDePara>(QString::fromLatin1(caso.classe));
    }
    // Leaves the code empty: a new layout, whose code comes on saving.
    static void novo(ScreenDriver &d) { d.fill(QStringLiteral("edCodGerador"), QString()); }
    // A click on a column's title, then the field's item; false when the
    // menu does not offer it.
    static bool escolhe(TfrGeradorDePara *t, int coluna, const QString &campo)
    {
        // The signal is emitted directly instead of simulating a mouse press, so the click does
        // not depend on where the header section is drawn. Column 0 is A and column 25 is Z.
        emit t->grGridCad->horizontalHeader()->sectionClicked(coluna);
        // Pending events are processed before the menu is searched, and again after the trigger,
        // so that each step sees the finished result of the one before.
        ScreenDriver::processEvents();
        QAction *a = t->AcaoDaOpcao(t->ValorDoCampo(campo));
        if (!a) {
            // The menu was opened by the click above and nothing was chosen from it; it is hidden
            // so that it does not stay open over the next step.
            t->pmGrid->hide();
            return false;
        }
        a->trigger();
        ScreenDriver::processEvents();
        return true;
    }
    // Every field of the list but "Limpar" and those left out, in columns A, B, …
    static void atribuiTodos(TfrGeradorDePara *t, const QStringList &exceto = {})
    {
        // Advances only for fields that are assigned, so a field left out leaves no gap: without
        // the first field of the list, the second one lands in column A.
        int coluna = 0;
        for (const QString &campo : t->Campos()) {
            if (campo != QLatin1String("Limpar") && !exceto.contains(campo)) {
                // ASSERT_TRUE returns only from this helper, not from the calling test, which goes
                // on with the fields assigned so far. The helper returns void because a fatal
                // assertion requires it.
                ASSERT_TRUE(escolhe(t, coluna++, campo)) << qPrintable(campo);
            }
        }
    }
    // Reads the stored field and column pairs of one layout. Sorting by column gives a fixed
    // order, so a test can compare the whole list at once and also catches rows left over from an
    // earlier save.
    std::vector<std::pair<QString, int>> colunas(const GdpTela &caso, int codigo)
    {
        std::vector<std::pair<QString, int>> out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCAMPO, BDCOLUNA FROM ") + QString::fromLatin1(caso.tabelaColunas) +
                                     QStringLiteral(" WHERE BDCODGERADOR = ? ORDER BY BDCOLUNA"),
                                 {codigo});
        while (q.next())
            out.emplace_back(q.value(0).toString(), q.value(1).toInt());
        return out;
    }
    // First value of the query as an int; an empty or null result reads as 0.
    int conta(const QString &sql, const QVariantList &valores = {})
    {
        return Sql::scalar(conn(), sql, valores).toInt();
    }
    // Audit records of the layout's main table in BDCODIGO order, so index 0 is the oldest. The
    // text is split into lines, which makes contains() match a whole line: "Gerador: 2" is not
    // found in "Gerador: 21".
    std::vector<std::pair<int, QStringList>> registros(const GdpTela &caso)
    {
        std::vector<std::pair<int, QStringList>> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                        "ORDER BY BDCODIGO"),
                                 {QString::fromLatin1(caso.tabela)});
        while (q.next())
            out.emplace_back(q.value(0).toInt(), q.value(1).toString().split(QLatin1Char('\n')));
        return out;
    }
    // Writes the bytes into the temporary folder and returns the full path. The file is closed
    // when f goes out of scope, so the content is on disk before a screen opens it. EXPECT is used
    // because a fatal assertion cannot stand in a function that returns a value.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(m_dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }

    // The folder and its files are removed with the fixture object. Each test gets its own object,
    // so equal file names in two tests do not clash.
    QTemporaryDir m_dir;

private:
    // Registers a screen only when its name is still free, and remembers the finalizer only in
    // that case. A class that was registered before this fixture is therefore still registered
    // after TearDown.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    // Handed to createFrameworkDataModules as the object the modules hang from; resetting it ends
    // their life, so TearDown does that before the connection goes away.
    std::unique_ptr<QObject> m_modulos;
    // Finalizers of the screens this fixture registered itself, in order of registration.
    std::vector<void (*)()> m_finais;
};

// A new chart layout: code from the server (the counter moved inside the
// save), its row, its columns (not "Apelido", left out), one insert record;
// loading it back gives the titles and a menu without the assigned fields.
TEST_P(GeradorDeParaTelas, NovoLayoutGravaColunasECodigoDoServidor)
{
    // Another session took code 1 already.
    KeyService::reserve(conn(), 0, QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"));
    // Three lines: one of titles and two of accounts. The starting line is later set to 2, which
    // skips the titles.
    const QString amostra = arquivo(QStringLiteral("plano.csv"),
                                    "Cod;Class;Nome;Tipo;Rel;Grupo\n1;1;ATIVO;0;0;0\n2;1.01;Caixa;1;0;0\n");
    {
        // The inner scope closes the screen before the tables are checked, so the later part of
        // the test opens a new one that can know the layout only from the database.
        ScreenDriver d;
        auto *t = abre(d, gdpPlano);
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Gerador do plano de contas"));
        EXPECT_EQ(t->grGridCad->ColunaCount(), 26);
        EXPECT_EQ(t->TituloColuna(25), QStringLiteral("Z"));
        novo(d);
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Plano do cliente"));
        t->edLinha_Inicial->setValue(2);
        d.fill(QStringLiteral("edArquivo"), amostra);
        // The preview shows the whole file, titles included: 3 records although the starting line
        // is 2.
        EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 3);
        atribuiTodos(t, {QStringLiteral("Apelido")});
        // A field that already has a column is no longer offered, so only the one left out and the
        // clearing item remain.
        EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Apelido"), QStringLiteral("Limpar")}));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_PLANO_CONTAS")), 1);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODGERADOR, BDMODELO, BDLINHA_INICIAL, BDARQUIVO "
                                                    "FROM ZORV_GERADOR_PLANO_CONTAS"));
    ASSERT_TRUE(q.next());
    // Code 1 was reserved at the top of the test, so the server has to give 2. The counter check
    // below shows that the save moved it by exactly one.
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Plano do cliente"));
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toString(), amostra);
    EXPECT_EQ(KeyService::last(conn(), 0, QStringLiteral("ZORV_GERADOR_PLANO_CONTAS")), 2);
    const std::vector<std::pair<QString, int>> esperadas{
        {QStringLiteral("Código"), 1}, {QStringLiteral("Classificação"), 2}, {QStringLiteral("Nome da conta"), 3},
        {QStringLiteral("Tipo"), 4},   {QStringLiteral("Relatório"), 5},     {QStringLiteral("Grupo"), 6}};
    EXPECT_EQ(colunas(gdpPlano, 2), esperadas);
    {
        const auto r = registros(gdpPlano);
        // Stops the test when the count is wrong, since r[0] would otherwise be read from an empty
        // vector.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].first, int(TAcaoLog::Inclusao));
        EXPECT_TRUE(r[0].second.contains(QStringLiteral("Gerador: 2")));
        // The record names columns by letter: Grupo is stored as column 6 and written as F.
        EXPECT_TRUE(r[0].second.contains(QStringLiteral("Coluna F: Grupo")));
    }

    // What the engines read.
    TZORV_GERADOR_PLANO_CONTASMGR mgr(nullptr);
    ASSERT_TRUE(mgr.getPlanilha_Gerador(QStringLiteral("2")));
    EXPECT_EQ(mgr.LinhaInicial(), 2);
    EXPECT_EQ(mgr.Arquivo(), amostra);
    // The manager returns the stored number counted from 1, so C is 3. A field without a column
    // gives 0, which cannot be mistaken for a real column.
    EXPECT_EQ(mgr.ColunaDoCampo(QStringLiteral("Nome da conta")), 3);
    EXPECT_EQ(mgr.ColunaDoCampo(QStringLiteral("Apelido")), 0);
    EXPECT_FALSE(mgr.getPlanilha_Gerador(QStringLiteral("99")));

    ScreenDriver d;
    auto *t = abre(d, gdpPlano);
    // Entering an existing code loads the layout, its columns and the preview of its file; nothing
    // else is filled in before the checks that follow.
    d.fill(QStringLiteral("edCodGerador"), QStringLiteral("2"));
    EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edModelo"))->text(), QStringLiteral("Plano do cliente"));
    EXPECT_EQ(t->TituloColuna(1), QStringLiteral("Classificação"));
    // Index 6 has no field, so its title is the plain letter.
    EXPECT_EQ(t->TituloColuna(6), QStringLiteral("G"));
    EXPECT_EQ(t->CamposOferecidos(), (QStringList{QStringLiteral("Apelido"), QStringLiteral("Limpar")}));
    EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 3);
    d.screenshot(QStringLiteral("gerador_plano_contas"));

    // Moving "Grupo" to H and giving G the alias: replaced whole, one edit record.
    ASSERT_TRUE(escolhe(t, 5, QStringLiteral("Limpar")));
    // Clearing a column brings its letter back and frees the field. Grupo has to be free again
    // here, because the menu would not offer it for column H otherwise.
    EXPECT_EQ(t->TituloColuna(5), QStringLiteral("F"));
    ASSERT_TRUE(escolhe(t, 7, QStringLiteral("Grupo")));
    ASSERT_TRUE(escolhe(t, 6, QStringLiteral("Apelido")));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    const std::vector<std::pair<QString, int>> depois{
        {QStringLiteral("Código"), 1}, {QStringLiteral("Classificação"), 2}, {QStringLiteral("Nome da conta"), 3},
        {QStringLiteral("Tipo"), 4},   {QStringLiteral("Relatório"), 5},     {QStringLiteral("Apelido"), 7},
        {QStringLiteral("Grupo"), 8}};
    // Column 6 must be missing: a save that only added or updated rows could leave the old pair
    // Grupo and 6 beside the new 8.
    EXPECT_EQ(colunas(gdpPlano, 2), depois);
    const auto r = registros(gdpPlano);
    // One record from the first save and one from the second; replacing the columns adds no
    // records of its own.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].first, int(TAcaoLog::Alteracao));
}

// Every field but "Apelido" needs a column; the warning names the field,
// nothing is written and no code is taken.
TEST_P(GeradorDeParaTelas, CamposSemColunaRecusamAGravacao)
{
    // One save attempt: the screen, the fields left without a column, and the expected messages.
    // An empty avisos means that the save must succeed.
    struct Caso {
        const GdpTela *tela;
        QStringList semColuna;
        QStringList avisos;
    };
    // Each screen has one accepted case. The case with two missing fields expects a single message
    // with both warnings joined by a line break, not two messages.
    const std::vector<Caso> casos{
        {&gdpPlano, {QStringLiteral("Apelido")}, {}},
        {&gdpPlano, {QStringLiteral("Tipo")}, {QStringLiteral("Atenção: Favor informar a coluna com o Tipo.")}},
        {&gdpPlano,
         {QStringLiteral("Código"), QStringLiteral("Grupo")},
         {QStringLiteral("Atenção: Favor informar a coluna com o Código.\n"
                         "Atenção: Favor informar a coluna com o Grupo.")}},
        {&gdpCentro, {QStringLiteral("Apelido")}, {}},
        {&gdpCentro,
         {QStringLiteral("Tipo de CC")},
         {QStringLiteral("Atenção: Favor informar a coluna com o Tipo de CC.")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(qPrintable(QString::fromLatin1(c.tela->classe) + QLatin1Char(' ') + c.semColuna.join(u',')));
        const QString tabela = QString::fromLatin1(c.tela->tabela);
        // Rows pile up over the cases, so the check compares with the count before each one. For
        // the chart it goes from 0 to 1 in the first case and must stay at 1 in the two refused
        // ones.
        const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        ScreenDriver d;
        auto *t = abre(d, *c.tela);
        novo(d);
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Modelo"));
        atribuiTodos(t, c.semColuna);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), c.avisos);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), antes + (c.avisos.isEmpty() ? 1 : 0));
        if (!c.avisos.isEmpty()) {
            // After a refusal the focus goes to the grid, where the missing column is chosen. The
            // next check looks at column A, whose field is the second of the list when the first
            // was left out.
            EXPECT_EQ(d.focusedName(), QStringLiteral("grGridCad"));
            // The choices stay on screen for the next try.
            EXPECT_EQ(t->CampoDaColunaAtribuido(0), t->Campos().first() == c.semColuna.first() ? t->Campos()[1]
                                                                                                : t->Campos().first());
        }
    }
    // Refused saves took no code: the two accepted ones are 1 and 1.
    EXPECT_EQ(KeyService::last(conn(), 0, QStringLiteral("ZORV_GERADOR_PLANO_CONTAS")), 1);
    // Each layout table has its own counter, so the chart's save does not affect the code given
    // here.
    EXPECT_EQ(KeyService::last(conn(), 0, QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO")), 1);
}

// A layout used by preparations stays, with one warning per preparation;
// once unused it goes with its columns and a delete record.
TEST_P(GeradorDeParaTelas, ExclusaoRecusadaEnquantoPreparacoesUsamOLayout)
{
    // The preparations that use layout 3 and the one text expected for them, with the lines in the
    // same order as the pairs.
    struct Caso {
        const GdpTela *tela;
        std::vector<std::pair<int, int>> preparacoes; // (plan, preparation)
        QString avisos;
    };
    const std::vector<Caso> casos{
        {&gdpPlano,
         {{10, 1}, {12, 3}},
         QStringLiteral("Atenção: Este registro está sendo utilizado pela Preparação de/para plano de contas. Plano 10 "
                        "preparação 1\n"
                        "Atenção: Este registro está sendo utilizado pela Preparação de/para plano de contas. Plano 12 "
                        "preparação 3")},
        {&gdpCentro,
         {{4, 2}},
         QStringLiteral("Atenção: Este registro está sendo utilizado pela Preparação de/para plano de contas. Plano 4 "
                        "preparação 2")},
    };
    // Both passes use code 3 and run on the same database; they do not collide because each works
    // on its own three tables.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tela->classe);
        const QString tabela = QString::fromLatin1(c.tela->tabela);
        const QString tabelaColunas = QString::fromLatin1(c.tela->tabelaColunas);
        const QString tabelaPreparacoes = QString::fromLatin1(c.tela->tabelaPreparacoes);
        // Written directly and not through the screen, so no audit record exists yet. That is why
        // the deletion at the end must leave exactly one.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (BDCODGERADOR, BDMODELO) VALUES (3, 'Usado')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO ") + tabelaColunas +
                              QStringLiteral(" (BDCODGERADOR, BDCAMPO, BDCOLUNA) VALUES (3, 'Código', 1)"));
        // A preparation of another layout does not count.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ") + tabelaPreparacoes + QStringLiteral(" (") +
                              QString::fromLatin1(c.tela->colunaPlano) +
                              QStringLiteral(", BDCODPREP, BDCODGERADOR) VALUES (99, 9, 4)"));
        // One row per preparation, all on layout 3. For the chart these are plan 10 with
        // preparation 1 and plan 12 with preparation 3.
        for (const auto &[plano, preparacao] : c.preparacoes)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ") + tabelaPreparacoes + QStringLiteral(" (") +
                                  QString::fromLatin1(c.tela->colunaPlano) +
                                  QStringLiteral(", BDCODPREP, BDCODGERADOR) VALUES (?, ?, 3)"),
                      {plano, preparacao});

        ScreenDriver d;
        abre(d, *c.tela);
        d.fill(QStringLiteral("edCodGerador"), QStringLiteral("3"));
        // The answer must be ready before the click, because the question is raised while the
        // click is still being handled.
        d.answer(mrYes);
        d.click(QStringLiteral("spExcluir"));
        QStringList msgs = d.takeMessages();
        ASSERT_FALSE(msgs.isEmpty());
        // The question comes before the warnings in the list of messages, so the text is compared
        // with the last one. The assertion above keeps last() from being called on an empty list.
        EXPECT_EQ(msgs.last(), c.avisos);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaColunas), 1);

        // Removes only the uses of layout 3. The preparation of layout 4 stays, so the deletion
        // that follows also shows that it does not block this one.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ") + tabelaPreparacoes + QStringLiteral(" WHERE BDCODGERADOR = 3"));
        d.fill(QStringLiteral("edCodGerador"), QStringLiteral("3"));
        d.answer(mrYes);
        d.click(QStringLiteral("spExcluir"));
        // The question is now the only message; any warning would make the list longer.
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") + tabelaColunas), 0);
        const auto r = registros(*c.tela);
        // The refused attempt must not have left a record, so the one found belongs to the second
        // attempt.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].first, int(TAcaoLog::Exclusao));
        // The columns are gone from their table by now, so their place in the layout survives only
        // in this text: stored column 1 appears as A.
        EXPECT_TRUE(r[0].second.contains(QStringLiteral("Coluna A: Código")));
    }
}

// The search screens list every layout of their own table and open the
// chosen one in its layout screen.
TEST_P(GeradorDeParaTelas, ConsultasListamEAbremOsLayouts)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_GERADOR_PLANO_CONTAS (BDCODGERADOR, BDMODELO, BDARQUIVO) "
                                     "VALUES (1, 'Contas A', 'a.csv'), (2, 'Contas B', 'b.xlsx')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_GERADOR_CENTRO_CUSTO (BDCODGERADOR, BDMODELO) VALUES (5, 'Centros')"));
    // What each search screen must show. tela is the name the driver uses to find the opened
    // screen, not its class name, and modelo is the layout expected in it.
    struct Caso {
        const char *consulta;
        const char *titulo;
        int linhas;
        const char *tela;
        const char *modelo;
    };
    for (const Caso &c : {Caso{"TfrConsultaGeradorPlanoContas", "Consulta do gerador do plano de contas", 2,
                               "frGeradorPlanoContas", "Contas B"},
                          Caso{"TfrConsultaGeradorCentroCusto", "Consulta do gerador de centro de custo", 1,
                               "frGeradorCentroCusto", "Centros"}}) {
        SCOPED_TRACE(c.consulta);
        ScreenDriver d;
        auto *t = d.open<TfrConsultaGeradorDePara>(QString::fromLatin1(c.consulta));
        EXPECT_EQ(t->windowTitle(), QString::fromUtf8(c.titulo));
        // A wrong row count ends the test here, because the steps below move to the last row by
        // counting.
        ASSERT_EQ(t->grGrid->model()->rowCount(), c.linhas);
        for (const char *coluna : {"BDCODGERADOR", "BDMODELO", "BDARQUIVO"})
            EXPECT_GE(t->grGrid->GetColunaPorNome(QString::fromLatin1(coluna)), 0) << coluna;
        EXPECT_EQ(t->grGrid->Coluna(t->grGrid->GetColunaPorNome(QStringLiteral("BDMODELO"))).Caption,
                  QStringLiteral("Modelo"));
        // The keys go to the focused widget, so the grid needs the focus first.
        t->grGrid->setFocus();
        t->grGrid->SetSelectedIndex(0);
        // Moves from row 0 to the last row: one press for the two charts, reaching "Contas B", and
        // none for the single cost-centre layout.
        for (int i = 1; i < c.linhas; ++i)
            d.key(Qt::Key_Down);
        d.click(QStringLiteral("spEditar"));
        // The edit button opens a second screen, and the driver has to move to it before it can be
        // inspected. The cast gives null if something else was opened under that name.
        auto *tela = qobject_cast<TfrGeradorDePara *>(d.switchTo(QString::fromLatin1(c.tela)));
        ASSERT_NE(tela, nullptr);
        EXPECT_EQ(tela->edModelo->text(), QString::fromUtf8(c.modelo));
    }
}

// The code, the layout, its columns and its audit record go together: when
// the record cannot be written nothing is kept and no code is used up; a
// code typed by hand is never handed out by the server afterwards.
TEST_P(GeradorDeParaTelas, GravacaoQueFalhaNaoGuardaNadaNemGastaCodigo)
{
    // Without the audit table the save meets a write that must fail, which shows whether its other
    // writes are undone with it.
    Sql::exec(conn(), QStringLiteral("DROP TABLE ZORV_LOG_EVENT"));
    {
        ScreenDriver d;
        auto *t = abre(d, gdpCentro);
        novo(d);
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Centros"));
        atribuiTodos(t);
        d.click(QStringLiteral("spOK"));
        // One message is expected, whatever its wording.
        EXPECT_EQ(d.takeMessages().size(), 1);
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_CENTRO_CUSTO")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_COLUNAS_CENTRO_CUSTO")), 0);
    // The counter is still 0, so the next new layout would get code 1.
    EXPECT_EQ(KeyService::last(conn(), 0, QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO")), 0);
}

// The order of the two saves matters: 5 is typed first, then an empty code asks the server. The
// server must continue after the typed code and give 6; a counter that ignored it would give 1.
TEST_P(GeradorDeParaTelas, CodigoDigitadoNaoVoltaDoServidor)
{
    for (const char *codigo : {"5", ""}) {
        ScreenDriver d;
        auto *t = abre(d, gdpCentro);
        d.fill(QStringLiteral("edCodGerador"), QString::fromLatin1(codigo));
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Centros"));
        atribuiTodos(t);
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    // Sorted by code, so the comparison does not depend on the order in which the backend returns
    // rows.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODGERADOR FROM ZORV_GERADOR_CENTRO_CUSTO ORDER BY 1"));
    QList<int> codigos;
    while (q.next())
        codigos << q.value(0).toInt();
    EXPECT_EQ(codigos, (QList<int>{5, 6}));
}

// The TEST_P bodies are only patterns; they run through this instantiation, once for each backend.
ZORV_ON_EACH_BACKEND(GeradorDeParaTelas);

} // namespace
} // namespace zorv::test
