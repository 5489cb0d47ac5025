// The closing preparation screens driven as a person drives them: the
// ordinary preparation (six periods saved together, the validation lines
// and their tabs, the transfer box) and the political-parties preparation
// (accounts another preparation closes greyed, editing replacing one list,
// the lookup setting the kind, Esc on the plan edit).

#include "tests/period_end_core/PreparacaoEncFixture.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "period_end/uConsultaPrepEncExePartPoliticos.h"
#include "period_end/uPreEncExePartidoPolitico.h"
#include "period_end/uPreparacaoEncerramentoExe.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TListViewDB_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

// Gives a test its own SQLite database, the framework data modules and the three screen classes,
// all built in SetUp and undone in TearDown in the reverse spirit: screens unregistered, modules
// dropped, then the database. The helpers open a screen through a ScreenDriver and read the tables
// directly, so a test compares what the screen shows with what was stored. A ScreenDriver is a
// local of the test body and is therefore gone before TearDown runs.
class PreparacaoEncTelas : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>("sqlite");
        criaEmpresaPreparacao(conn());
        // The default connection is set before the data modules and screens exist, because some
        // calls name no connection, such as TemPreparacaoCompleta(7, periodicidade) below. It is a
        // bare pointer into m_db, so it must not outlive that object.
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 7;
        // Pairs a class name with the function that registers it. A name found in the registry is
        // skipped, which keeps a class from being registered twice when something else in the test
        // program did it first.
        for (const auto &[nome, ini] :
             {std::pair{"TfrPreparacaoEncerramentoExe", &uPreparacaoEncerramentoExe_Initialization},
              std::pair{"TfrPreEncExePartidoPolitico", &uPreEncExePartidoPolitico_Initialization},
              std::pair{"TfrConsultaPrepEncExePartPoliticos", &uConsultaPrepEncExePartPoliticos_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                // Remembers what this SetUp registered, so TearDown finalizes those classes and
                // leaves an earlier registration in place.
                m_registrados << QString::fromLatin1(nome);
            }
    }
    void TearDown() override
    {
        if (m_registrados.contains(QStringLiteral("TfrPreparacaoEncerramentoExe")))
            uPreparacaoEncerramentoExe_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrPreEncExePartidoPolitico")))
            uPreEncExePartidoPolitico_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrConsultaPrepEncExePartPoliticos")))
            uConsultaPrepEncExePartPoliticos_Finalization();
        // The modules go while the connection still works; then the default pointer is cleared,
        // and the database it pointed to is destroyed last. Resetting m_db earlier would leave a
        // dangling default connection.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        m_db.reset();
    }
    Connection &conn() { return m_db->connection(); }

    // Builds the parameter list a screen is opened with: one integer, the code of the online plan.
    // Passing 0 opens the screen without a plan, which leaves the focus on the plan edit, as the
    // Esc test expects.
    static TListaObj plano(int codigo)
    {
        TListaObj p;
        p.AddInteger(codigo);
        return p;
    }
    TfrPreparacaoEncerramentoExe *abreOrdinaria(ScreenDriver &d, int planoOnline = 7)
    {
        return d.open<TfrPreparacaoEncerramentoExe>(QStringLiteral("TfrPreparacaoEncerramentoExe"), plano(planoOnline));
    }
    TfrPreEncExePartidoPolitico *abrePartido(ScreenDriver &d, int planoOnline = 7)
    {
        return d.open<TfrPreEncExePartidoPolitico>(QStringLiteral("TfrPreEncExePartidoPolitico"), plano(planoOnline));
    }
    static QString texto(ScreenDriver &d, const QString &nome) { return d.find<QLineEdit>(nome)->text(); }
    // Counts the whole table, whatever the plan, which works because the test database is new for
    // each test. One complete preparation counts as 6 rows.
    int linhasOrdinarias()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE_PREP")).toInt();
    }
    // Reads the accounts stored for one political-parties preparation, in ascending order, so that
    // lists can be compared directly. An unknown or deleted key gives an empty list.
    QList<int> contasDe(int chave)
    {
        QList<int> r;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCTAENC FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCHAVEZER = ? "
                                                "ORDER BY BDCTAENC"),
                                 {chave});
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
    // The political-parties preparations' codes in the order they were made.
    QList<int> chaves()
    {
        QList<int> r;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT "
                                                        "ORDER BY BDCHAVEZER"));
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
    // Finds the list row by the account's number (102), not by its position or by the
    // classification shown in the row (3.1). The result is handed straight on to the ticking
    // calls, so tests use accounts that the list of plan 7 holds.
    static QTreeWidgetItem *item(TfrPreEncExePartidoPolitico *t, int conta) { return t->lvLista->ItemDaChave(conta); }
    // A preparation typed on the political-parties screen: kind, counterpart
    // account 404 and history 1, the accounts ticked, saved.
    void novaPreparacaoPartido(ScreenDriver &d, TfrPreEncExePartidoPolitico *t, int tipo, const QList<int> &contas)
    {
        // The combo gets the focus before its index is set and is then left with Tab, so the
        // change is followed by the same exit a person would cause.
        d.focus(QStringLiteral("cbTipo"));
        t->cbTipo->setCurrentIndex(tipo);
        d.tab();
        // An empty key asks for a new preparation; typing an existing key here loads that one for
        // editing instead.
        d.fill(QStringLiteral("edChaveZer"), QString());
        d.fill(QStringLiteral("edCODTPLA"), QStringLiteral("404"));
        d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
        // An empty account list skips the loop but still presses spOK, which is how the test for a
        // save with nothing ticked uses this helper. A tick refused here is reported with the
        // account's number and the typing goes on.
        for (int c : contas)
            EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, c), true)) << c;
        // The messages of the save are left in the driver: the caller must take them, both to
        // check the outcome and to keep them out of the next check.
        d.click(QStringLiteral("spOK"));
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QObject> m_modulos;
    // Names registered by this SetUp; empty if the three classes were registered before it ran.
    QStringList m_registrados;
};

// A quarter with an account but no history must stop the save of the whole preparation, including
// the annual period, which is complete. The resulting line must then lead back to the field
// concerned.
TEST_F(PreparacaoEncTelas, OrdinariaRecusaT2SemHistoricoEAbreAAba)
{
    ScreenDriver d;
    auto *t = abreOrdinaria(d);
    // Both values follow from online plan 7, which the fixture data ties to chart of accounts 10
    // and history plan 20; the test typed neither.
    EXPECT_EQ(t->FPlanoContas, 10);
    EXPECT_EQ(t->FPlanoHistorico, 20);
    d.fill(QStringLiteral("edAnualConta"), QStringLiteral("404"));
    d.fill(QStringLiteral("edAnualHist"), QStringLiteral("1"));
    t->pcPeriodos->setCurrentWidget(t->tsT2);
    d.fill(QStringLiteral("edT2Conta"), QStringLiteral("404"));
    // Saving from the general tab matters for the check further down: if T2 were still in front,
    // finding it current would not prove that choosing the line switches tabs.
    t->pcPeriodos->setCurrentWidget(t->tsDadosGerais);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Erro: T2: Deve ser informada a conta e o histórico")});
    // No row at all, not even the annual one: validation comes before the first insert.
    EXPECT_EQ(linhasOrdinarias(), 0);

    // The line points to the second quarter's account, on its own tab.
    ASSERT_EQ(t->Inconsistencias()->Count(), 1);
    t->InconsistenciaEscolhida(0);
    EXPECT_EQ(t->pcPeriodos->currentWidget(), t->tsT2);
    EXPECT_EQ(t->pcPeriodos->currentWidget()->objectName(), QStringLiteral("tsT2"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edT2Conta"));
}

// The transfer box of a period governs five fields, which are disabled while it is unticked.
// Unticking must empty them as well, so that a hidden transfer cannot be saved, and must touch no
// other period.
TEST_F(PreparacaoEncTelas, OrdinariaDesmarcarTransferenciaLimpaOsCincoCampos)
{
    ScreenDriver d;
    auto *t = abreOrdinaria(d);
    t->pcPeriodos->setCurrentWidget(t->tsT1);
    // The names follow one scheme, "ed" plus the period plus the field, which the Controle checks
    // at the end of this test also rely on.
    const QStringList campos{QStringLiteral("edT1Lucro"), QStringLiteral("edT1Prejuizo"), QStringLiteral("edT1HistPL"),
                             QStringLiteral("edT1ComplPL"), QStringLiteral("edT1LotePL")};
    for (const QString &c : campos)
        EXPECT_FALSE(d.find(c)->isEnabled()) << qPrintable(c);
    d.click(QStringLiteral("ckT1PL"));
    for (const QString &c : campos)
        EXPECT_TRUE(d.find(c)->isEnabled()) << qPrintable(c);
    d.fill(QStringLiteral("edT1Lucro"), QStringLiteral("402"));
    d.fill(QStringLiteral("edT1Prejuizo"), QStringLiteral("403"));
    d.fill(QStringLiteral("edT1HistPL"), QStringLiteral("2"));
    d.fill(QStringLiteral("edT1ComplPL"), QStringLiteral("Resultado"));
    d.fill(QStringLiteral("edT1LotePL"), QStringLiteral("L9"));
    // Another period's transfer is left alone.
    t->pcPeriodos->setCurrentWidget(t->tsT2);
    // T2 gets a transfer too, so that clearing T1 can be seen to leave edT2Lucro with its 402.
    d.click(QStringLiteral("ckT2PL"));
    d.fill(QStringLiteral("edT2Lucro"), QStringLiteral("402"));
    t->pcPeriodos->setCurrentWidget(t->tsT1);
    d.click(QStringLiteral("ckT1PL"));
    for (const QString &c : campos) {
        EXPECT_EQ(texto(d, c), QString()) << qPrintable(c);
        EXPECT_FALSE(d.find(c)->isEnabled()) << qPrintable(c);
    }
    EXPECT_EQ(texto(d, QStringLiteral("edT2Lucro")), QStringLiteral("402"));
    // Controls are found by their composed names, in any case.
    EXPECT_EQ(t->Controle(QStringLiteral("EDT1HISTPL")), d.find(QStringLiteral("edT1HistPL")));
    // The overload with an index composes the name itself: 0 is Anual, 1 to 4 are T1 to T4 and 5
    // is Mensal. So 1 with "HistPL" gives edT1HistPL, while the suffix "PL" alone gives the check
    // box, ckMensalPL for 5.
    EXPECT_EQ(t->Controle(1, QStringLiteral("HistPL")), d.find(QStringLiteral("edT1HistPL")));
    EXPECT_EQ(t->Controle(5, QStringLiteral("PL")), t->ckMensalPL);
    EXPECT_EQ(t->Controle(0, QStringLiteral("Conta")), t->edAnualConta);
    // An unknown name gives a null pointer, so a caller composing names must be ready for one.
    EXPECT_EQ(t->Controle(QStringLiteral("edNada")), nullptr);
    // The monthly tab's last edit follows its box.
    EXPECT_EQ(t->FieldsContainer5->getLastEdit(), t->ckMensalPL);
    t->pcPeriodos->setCurrentWidget(t->tsMensal);
    // Ticking the box enables the transfer edits, so the last edit of the container moves from the
    // box itself to the lot edit at the end of the tab.
    d.click(QStringLiteral("ckMensalPL"));
    EXPECT_EQ(t->FieldsContainer5->getLastEdit(), t->edMensalLotePL);
}

// Follows one preparation through its life: six tabs saved by one click, the rows checked in the
// table, the screen opened anew, one quarter changed, and the whole removed. The inner block ends
// the first driver, so what the second one shows has to come from the database.
TEST_F(PreparacaoEncTelas, OrdinariaGravaOsSeisPeriodosJuntosERecarrega)
{
    {
        ScreenDriver d;
        auto *t = abreOrdinaria(d);
        // The same number serves as tab index, as position in C_PERIODOS_ENC and, further down, as
        // the stored BDTIPO. The history p % 2 + 1 alternates 1, 2, 1, 2, 1, 2, so neighbouring
        // periods differ and a mix-up between tabs would show.
        for (int p = 0; p < 6; ++p) {
            const QString nome = C_PERIODOS_ENC().at(p);
            t->pcPeriodos->setCurrentIndex(p);
            d.fill(QStringLiteral("ed") + nome + QStringLiteral("Conta"), QStringLiteral("404"));
            d.fill(QStringLiteral("ed") + nome + QStringLiteral("Hist"), QString::number(p % 2 + 1));
            d.fill(QStringLiteral("ed") + nome + QStringLiteral("Compl"), QStringLiteral("Zeramento ") + nome);
        }
        // Tab 4 is T4; it is the one period given a transfer, and the table check expects TRUE and
        // 402 for p == 4 alone.
        t->pcPeriodos->setCurrentIndex(4);
        d.click(QStringLiteral("ckT4PL"));
        d.fill(QStringLiteral("edT4Lucro"), QStringLiteral("402"));
        d.fill(QStringLiteral("edT4Prejuizo"), QStringLiteral("403"));
        d.fill(QStringLiteral("edT4HistPL"), QStringLiteral("2"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList());
    }
    ASSERT_EQ(linhasOrdinarias(), 6);
    // ORDER BY 1 sorts by the first column, BDCHAVEZER. In a new database the keys run from 1 to 6
    // in period order, so row p is period p.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVEZER, BDTIPO, BDPRINCIPAL, BDCODPLAPADRAO, BDCODHIST, "
                                                    "BDCODTPHI, BDCOMPL, BDTRANSPL, BDPLCTALUCRO FROM "
                                                    "ZORV_EMPRESAS_TENCEXE_PREP WHERE BDCODPLANOONLINE = 7 ORDER BY 1"));
    for (int p = 0; p < 6; ++p) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), p + 1);
        EXPECT_EQ(q.value(1).toInt(), p);
        // The annual row holds 0 and the other five hold 1, which is also the annual row's key
        // here.
        EXPECT_EQ(q.value(2).toInt(), p == 0 ? 0 : 1);
        EXPECT_EQ(q.value(3).toInt(), 10);
        EXPECT_EQ(q.value(4).toInt(), 20);
        EXPECT_EQ(q.value(5).toInt(), p % 2 + 1);
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("Zeramento ") + C_PERIODOS_ENC().at(p));
        // The flag is stored as the text TRUE or FALSE, hence the comparison with strings rather
        // than a conversion to bool.
        EXPECT_EQ(q.value(7).toString(), p == 4 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        // A null account also converts to 0, so this check does not tell a stored 0 from a null.
        EXPECT_EQ(q.value(8).toInt(), p == 4 ? 402 : 0);
    }
    // Ends the open SELECT before the same connection is used for further work; an unfinished
    // statement can keep a SQLite table locked against the later save.
    q.finish();
    // With the six periods stored, the preparation counts as complete for each of the three
    // periodicities tried. The number is streamed so a failure tells which one.
    for (int periodicidade : {1, 2, 3})
        EXPECT_TRUE(TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(7, periodicidade)) << periodicidade;
    // The count kept under 24 is 1 after one visit to the screen that saved six rows, so it does
    // not follow the number of rows.
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), 24), 1);

    // Opened again: every tab shows its row; a change to one quarter is saved.
    ScreenDriver d;
    auto *t = abreOrdinaria(d);
    EXPECT_EQ(texto(d, QStringLiteral("edMensalCompl")), QStringLiteral("Zeramento Mensal"));
    // The codes are looked up in the plan's chart and history plan.
    EXPECT_EQ(t->edAnualConta->Descricao(), QStringLiteral("Resultado do exercício"));
    // T1 was saved with history 1 % 2 + 1 = 2, whose description is the one expected here.
    // Controle returns a general control, so it is cast to reach Descricao.
    EXPECT_EQ(qobject_cast<TEdit_Codigo_Search_QZM *>(t->Controle(QStringLiteral("edT1Hist")))->Descricao(),
              QStringLiteral("Transferência"));
    // The transfer saved for T4 comes back with its fields enabled, whereas those of T3, saved
    // without one, stay disabled.
    EXPECT_EQ(texto(d, QStringLiteral("edT4Lucro")), QStringLiteral("402"));
    EXPECT_TRUE(d.find(QStringLiteral("edT4Lucro"))->isEnabled());
    EXPECT_FALSE(d.find(QStringLiteral("edT3Lucro"))->isEnabled());
    d.screenshot(QStringLiteral("preparacao_encerramento_exercicio"));
    // Tab 3 is T3, stored under key 3 + 1 = 4; that is the key the next SELECT asks for.
    t->pcPeriodos->setCurrentIndex(3);
    d.fill(QStringLiteral("edT3Compl"), QStringLiteral("Terceiro"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TENCEXE_PREP WHERE BDCHAVEZER = 4"))
                  .toString(),
              QStringLiteral("Terceiro"));
    // Still six rows: saving again updates the rows under their old keys instead of adding a
    // second set.
    EXPECT_EQ(linhasOrdinarias(), 6);

    // Deleting removes the six rows.
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // The answer is queued before the click, because the confirmation is asked while the click is
    // being handled.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(d.takeMessages().value(0), QStringLiteral("Confirma a exclusão do registro?"));
    EXPECT_EQ(linhasOrdinarias(), 0);
}

// Codes typed for one chart of accounts mean nothing in another. Moving from plan 7 (chart 10,
// histories 20) to plan 8 (chart 11, histories 21) must therefore empty the account and the typed
// text, without a message.
TEST_F(PreparacaoEncTelas, OrdinariaPlanoDeOutroPlanoDeContasLimpaOQueFoiDigitado)
{
    ScreenDriver d;
    auto *t = abreOrdinaria(d);
    d.fill(QStringLiteral("edAnualConta"), QStringLiteral("404"));
    d.fill(QStringLiteral("edAnualCompl"), QStringLiteral("digitado"));
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("8"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(t->FPlanoContas, 11);
    EXPECT_EQ(t->FPlanoHistorico, 21);
    EXPECT_EQ(texto(d, QStringLiteral("edAnualConta")), QString());
    EXPECT_EQ(texto(d, QStringLiteral("edAnualCompl")), QString());
}

// Within one kind, an account can be closed by a single preparation. A first one takes 102; a
// second of the same kind must find 102 and its title blocked but may still take 104, and a
// different kind is not affected.
TEST_F(PreparacaoEncTelas, PartidoContaDeOutraPreparacaoFicaCinzaENaoMarca)
{
    ScreenDriver d;
    auto *t = abrePartido(d);
    ASSERT_EQ(t->lvLista->Count(), 7); // the titles of groups 3, 4 and 5
    EXPECT_EQ(t->lvLista->Item(0)->text(1), QStringLiteral("3"));
    novaPreparacaoPartido(d, t, 0, {102});
    EXPECT_EQ(d.takeMessages(), QStringList());
    // An ASSERT, because the at(0) that follows needs an element.
    ASSERT_EQ(chaves().size(), 1);
    const int a = chaves().at(0);
    ASSERT_GT(a, 0);
    EXPECT_EQ(contasDe(a), QList<int>{102});
    // The stored chart code is 10, which the screen worked out from plan 7; the helper typed no
    // such value.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODPLAPADRAO FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT "
                                                 "WHERE BDCHAVEZER = ?"),
                          {a})
                  .toInt(),
              10);

    // A second annual preparation: 3.1 and the title above it are taken.
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // Nothing ticked: refused, the second preparation needs an account.
    novaPreparacaoPartido(d, t, 0, {});
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Erro: Pelo menos uma conta para encerramento deve ser selecionada")});
    // 102 is the account closed by the first preparation and 101 the title above it. The title is
    // blocked too, since ticking it would take 102 along.
    for (int conta : {101, 102}) {
        EXPECT_TRUE(t->ContaPreparadaOutra(item(t, conta))) << conta;
        // A refused tick returns false and leaves the row as it was, which the next check
        // confirms.
        EXPECT_FALSE(t->lvLista->AlterarMarcacao(item(t, conta), true)) << conta;
        EXPECT_FALSE(TListViewDB_QZM::IsChecked(item(t, conta))) << conta;
        EXPECT_EQ(item(t, conta)->toolTip(2), QStringLiteral("Conta para encerramento já preparada"));
    }
    // 104 lies under the same title but is free, so a blocked title does not block its other
    // accounts. The kind, account and history typed before the refused save are still on the
    // screen, so one tick and another spOK are enough.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 104), true));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    ASSERT_EQ(chaves().size(), 2);
    // The keys come in ascending order, so the later preparation is the second.
    const int b = chaves().at(1);
    EXPECT_NE(b, a);
    EXPECT_EQ(contasDe(b), QList<int>{104});
    d.screenshot(QStringLiteral("preparacao_encerramento_partidos"));
    // Another kind is free to close the same accounts.
    d.focus(QStringLiteral("cbTipo"));
    // Setting the index alone, without leaving the combo, is enough for the taken accounts to be
    // worked out again for the new kind.
    t->cbTipo->setCurrentIndex(1);
    EXPECT_FALSE(t->ContaPreparadaOutra(item(t, 102)));
}

// Two preparations of the same plan and kind are stored through the manager, then the first is
// edited and later deleted on the screen. Neither step may alter the accounts of the second.
TEST_F(PreparacaoEncTelas, PartidoEditarSubstituiSoASuaLista)
{
    using PPLT = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR;
    PPLT::Dados dados;
    dados.PlanoOnline = 7;
    dados.PlanoContas = 10;
    dados.PlanoHistorico = 20;
    dados.Opcoes.Conta = 404;
    dados.Opcoes.Historico = 1;
    // SalvaPreparacao returns the new key. The same Dados serves for both calls, so the two differ
    // just in their account lists.
    const int a = PPLT::SalvaPreparacao(conn(), dados, {102});
    const int b = PPLT::SalvaPreparacao(conn(), dados, {201});

    ScreenDriver d;
    auto *t = abrePartido(d);
    // The kind is left unchanged; the combo is merely passed through on the way to the key, as it
    // would be from the keyboard.
    d.focus(QStringLiteral("cbTipo"));
    d.tab();
    d.fill(QStringLiteral("edChaveZer"), QString::number(a));
    // Stops here unless typing the key has loaded the stored record, since the later checks would
    // otherwise examine an empty form.
    ASSERT_EQ(t->edCODTPLA->ValorInteger(), 404);
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(t, 102)));
    // An account held by the preparation being edited does not count as taken, or it could not be
    // unticked; 201, held by the other one, does.
    EXPECT_FALSE(t->ContaPreparadaOutra(item(t, 102)));
    EXPECT_TRUE(t->ContaPreparadaOutra(item(t, 201)));
    // The title above the account moves it along; the other one is new.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 102), false));
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 302), true));
    d.fill(QStringLiteral("edCOMPL"), QStringLiteral("editada"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    // The new list replaces the old one: 102 is gone and 302 is in. The count of 2 further down
    // shows that the edit did not create a third preparation.
    EXPECT_EQ(contasDe(a), QList<int>{302});
    EXPECT_EQ(contasDe(b), QList<int>{201});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT")).toInt(), 2);

    // Deleting takes the preparation's accounts along, the other's stay.
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // Tab passes over the kind so that the key can be typed again, which reloads the preparation
    // to be deleted.
    d.tab();
    d.fill(QStringLiteral("edChaveZer"), QString::number(a));
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    // Discards the confirmation and whatever else was shown; this test looks at the tables, not at
    // the texts.
    d.takeMessages();
    EXPECT_TRUE(contasDe(a).isEmpty());
    EXPECT_EQ(contasDe(b), QList<int>{201});
    EXPECT_FALSE(t->ContaPreparadaOutra(item(t, 102)));
}

// A ticked title holds the accounts below it: they cannot be unticked one by one. One command on
// the list may meet this rule several times but must warn just once, and the next command must be
// able to warn again.
TEST_F(PreparacaoEncTelas, PartidoTituloMarcadoImpedeDesmarcarAbaixoUmaVezPorComando)
{
    ScreenDriver d;
    auto *t = abrePartido(d);
    // Ticking "3" takes 3.1 and 3.2 along.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 101), true));
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(t, 102)));
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(t, 104)));
    // Account 101 is still ticked above 102, so the call returns false and gives the message
    // checked next.
    EXPECT_FALSE(t->lvLista->AlterarMarcacao(item(t, 102), false));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral(
                                    "Não é possível remover esta conta, pois existem contas de nível superior "
                                    "selecionadas!")});
    // Inverting with 3.1 and 4.1 ticked alone ticks "3" and "4", then
    // refuses to untick both: one warning for the command.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 101), false));
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 102), true));
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 202), true));
    // Drops whatever the set-up steps produced, so the count after the popup command belongs to
    // that command alone.
    d.takeMessages();
    t->lvLista->ClicarPopup(t->lvLista->miInverter);
    EXPECT_EQ(d.takeMessages().size(), 1);
    // 102 and 202 sit under different titles, so the inversion was refused twice, yet both stay
    // ticked and one message was shown.
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(t, 102)));
    EXPECT_TRUE(TListViewDB_QZM::IsChecked(item(t, 202)));
    // The next command warns again.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 101), false));
    // Puts 102 back as the ticked account under an unticked title, so the next inversion ticks 101
    // and runs into the same refusal.
    EXPECT_TRUE(t->lvLista->AlterarMarcacao(item(t, 102), true));
    t->lvLista->ClicarPopup(t->lvLista->miInverter);
    EXPECT_EQ(d.takeMessages().size(), 1);
}

// The lookup must be limited to the plan on the screen and must bring back the kind along with the
// key.
TEST_F(PreparacaoEncTelas, ConsultaListaOPlanoMostraOTipoEAcertaOEncerramento)
{
    using PPLT = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR;
    PPLT::Dados dados;
    dados.PlanoOnline = 7;
    dados.PlanoContas = 10;
    dados.Opcoes.Conta = 404;
    dados.Opcoes.Historico = 1;
    dados.Tipo = 3;
    const int terceiro = PPLT::SalvaPreparacao(conn(), dados, {102});
    // The second record differs in plan; if the lookup ignored the plan, the count of 1 below
    // would be 2.
    dados.PlanoOnline = 8;
    PPLT::SalvaPreparacao(conn(), dados, {900});

    ScreenDriver d;
    auto *t = abrePartido(d);
    // The screen opens with kind 0, so the 3 found at the end can only come from the chosen row.
    EXPECT_EQ(t->cbTipo->currentIndex(), 0);
    d.focus(QStringLiteral("edChaveZer"));
    d.key(Qt::Key_F3);
    auto *lista = qobject_cast<TfrConsultaPrepEncExePartPoliticos *>(
        d.switchTo(QStringLiteral("TfrConsultaPrepEncExePartPoliticos")));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->GetDAOFactory()->RecordCount(), 1); // plan 7's only
    // The grid shows the kind as text: 3 reads as the third quarter.
    EXPECT_EQ(lista->grGrid->TextoCelula(0, 2), QStringLiteral("3º trimestre"));
    // Return chooses the current row, the single one in the list; the driver then has to be
    // pointed back to the first screen before its fields are read.
    d.key(Qt::Key_Return);
    d.switchTo(QStringLiteral("frPreEncExePartidoPolitico"));
    EXPECT_EQ(t->cbTipo->currentIndex(), 3);
    EXPECT_EQ(t->edChaveZer->ValorInteger(), terceiro);
}

// Opened with plan 0, the screen waits on the plan edit, the first field, where Esc has no earlier
// field to go back to and closes the screen.
TEST_F(PreparacaoEncTelas, PartidoEscNoPlanoFechaATela)
{
    ScreenDriver d;
    auto *t = abrePartido(d, 0);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLANOONLINE"));
    // QPointer turns null when the widget is deleted, so the last check holds whether closing
    // destroys the screen or just hides it; t itself must not be used after the Esc.
    QPointer<QWidget> tela(t);
    d.escape();
    EXPECT_TRUE(tela.isNull() || !tela->isVisible());
}

} // namespace
} // namespace zorv::test
