// The SPED transaction-link process: its dates (typed, or copied from the
// year-end closing screen that opens it), its modes and the period lock.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "sped_ecd/uProcessoVinculoTransacao.h"

#include <QCheckBox>
#include <QRadioButton>

namespace zorv::test {
namespace {

// Runs the transaction-link screen against a small set of ledger entries and checks how its dates
// are filled, what each mode does and when a lock refuses the run. SetUp registers the screen if
// needed, sets company 1 and user ANA, and posts three entries in March and one in April. The
// tests open the screen alone or through an owner widget, fill in the dates, answer the question
// and click OK. They then compare the number of transactions generated with semTransacao, which
// counts the entries still without one.
class ProcessoVinculoTransacaoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        // Remembers whether this fixture did the registration, so that TearDown does not
        // unregister a class that was already there.
        m_registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrProcessoVinculoTransacao"));
        if (m_registrou)
            uProcessoVinculoTransacao_Initialization();
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        // The entries, the locks and semTransacao all use company 1, so the screen must run for
        // that company too.
        hostGlobals().WP_EMPRESA = 1;
        // The refusal message addresses the user by this name.
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ANA");
        // March: a whole entry and two halves that balance on one day; April:
        // one entry outside the period.
        lanca(1, QDate(2024, 3, 10), kCaixa, kVendas, "100,00");
        // An account of 0 leaves that side of the entry empty. This half and the next balance at
        // 40,00 on 20 March, so together they form one transaction.
        lanca(1, QDate(2024, 3, 20), kCaixa, 0, "40,00");
        lanca(1, QDate(2024, 3, 20), 0, kVendas, "40,00");
        lanca(1, QDate(2024, 4, 2), kCaixa, kVendas, "7,00");
    }
    void TearDown() override
    {
        // The globals go back before the base fixture is torn down, the reverse of SetUp.
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        if (m_registrou)
            uProcessoVinculoTransacao_Finalization();
        ServicosTest::TearDown();
    }

    int semTransacao(const QDate &inicio, const QDate &fim)
    {
        // An entry counts as unlinked when its transaction is null or zero. BETWEEN includes both
        // ends, so entries on the first and last day count.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDDATA BETWEEN ? AND ? "
                                          "AND (BDTRANSACAO IS NULL OR BDTRANSACAO = 0)"),
                           {Dialect::dateValue(inicio), Dialect::dateValue(fim)})
            .toInt();
    }

private:
    bool m_registrou = false;
    int m_empresaAnterior = 0;
    QString m_nomeAnterior;
};

TEST_P(ProcessoVinculoTransacaoTest, FromTheClosingScreenItTakesItsDatesAndKeepsTheFinalOneAsCopied)
{
    ScreenDriver d;
    // The closing screen as this screen sees it: its name and two date edits.
    QWidget dono;
    // The screen recognises the closing screen by this object name; with another owner the next
    // test finds both dates blank.
    dono.setObjectName(QStringLiteral("frEncExercicio"));
    auto *edDataIni = new TEdit_Date_Padrao_QZM(tdData, &dono);
    auto *edDataFim = new TEdit_Date_Padrao_QZM(tdData, &dono);
    edDataIni->SetData(QDate(2024, 3, 1));
    edDataFim->SetData(QDate(2024, 3, 31));
    TListaObj params;
    // The order matters: the initial date comes first and the final date second.
    params.AddRef(edDataIni).AddRef(edDataFim);
    // The screen is opened this way so that it gets an owner and parameters; the driver then finds
    // it by its object name.
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrProcessoVinculoTransacao"), &dono, params);
    auto *tela = qobject_cast<TfrProcessoVinculoTransacao *>(d.switchTo(QStringLiteral("frProcessoVinculoTransacao")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Processo de vínculo de transação Sped"));
    EXPECT_EQ(tela->edDataInicial->GetData(), QDate(2024, 3, 1));
    EXPECT_EQ(tela->edDataFinal->GetData(), QDate(2024, 3, 31));

    // Detached: going through the initial date leaves the final one alone.
    d.fill(QStringLiteral("edDataInicial"), QStringLiteral("05/03/2024"));
    EXPECT_EQ(tela->edDataFinal->GetData(), QDate(2024, 3, 31));
    // The period goes back to the whole of March before the run.
    d.fill(QStringLiteral("edDataInicial"), QStringLiteral("01/03/2024"));

    // The three March entries must be unlinked before the run, otherwise the counts below would
    // prove nothing.
    ASSERT_EQ(semTransacao(QDate(2024, 3, 1), QDate(2024, 3, 31)), 3);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    // Three entries give two transactions: the whole entry of 100,00 makes one and the two halves
    // of 40,00 make the other.
    EXPECT_EQ(tela->TransacoesGeradas(), 2) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(semTransacao(QDate(2024, 3, 1), QDate(2024, 3, 31)), 0);
    EXPECT_EQ(semTransacao(QDate(2024, 4, 1), QDate(2024, 4, 30)), 1) << "April is outside the period";
    EXPECT_TRUE(d.lastMessage().contains(QStringLiteral("2 transação(ões) Sped gerada(s)."))) << d.lastMessage().toStdString();
}

TEST_P(ProcessoVinculoTransacaoTest, OpenedAloneItIsEmptyAndTheFinalDateFollowsTheInitialOne)
{
    // Neither owner is the closing screen, so the dates passed along must be ignored.
    for (const char *dono : {"", "frRelBalancete"}) {
        SCOPED_TRACE(dono);
        ScreenDriver d;
        QWidget owner;
        owner.setObjectName(QString::fromLatin1(dono));
        auto *data = new TEdit_Date_Padrao_QZM(tdData, &owner);
        // The parameters hold a real date, so blank fields show that it was not taken, and not
        // that none was given.
        data->SetData(QDate(2024, 1, 1));
        TListaObj params;
        params.AddRef(data).AddRef(data);
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrProcessoVinculoTransacao"), &owner, params);
        auto *tela = qobject_cast<TfrProcessoVinculoTransacao *>(d.switchTo(QStringLiteral("frProcessoVinculoTransacao")));
        ASSERT_NE(tela, nullptr);
        EXPECT_TRUE(tela->edDataInicial->IsBlank());
        EXPECT_TRUE(tela->edDataFinal->IsBlank());
        d.fill(QStringLiteral("edDataInicial"), QStringLiteral("10/02/2024"));
        // The final date becomes the last day of the initial date's month: 10 February 2024 gives
        // 29 February, as 2024 is a leap year.
        EXPECT_EQ(tela->edDataFinal->GetData(), QDate(2024, 2, 29));
    }
}

TEST_P(ProcessoVinculoTransacaoTest, ManualNeverRedoesAndHandsTheWorkToTheLinkTree)
{
    ScreenDriver d;
    auto *tela = d.open<TfrProcessoVinculoTransacao>(QStringLiteral("TfrProcessoVinculoTransacao"));
    EXPECT_TRUE(tela->rbAutomatico->isChecked());
    // The redo option is ticked first, so that switching to manual has something to clear.
    tela->ckRefazerTransacoes->setChecked(true);
    ASSERT_TRUE(tela->ckRefazerTransacoes->isChecked());
    d.click(QStringLiteral("rbManual"));
    EXPECT_FALSE(tela->ckRefazerTransacoes->isChecked());
    // Clearing the option is not enough: it is also disabled, so it cannot be ticked again while
    // manual is chosen.
    EXPECT_FALSE(tela->ckRefazerTransacoes->isEnabled());
    EXPECT_EQ(tela->TipoVinculo(), 1);

    // Only the initial date is typed; the final one follows it to 31 March.
    d.fill(QStringLiteral("edDataInicial"), QStringLiteral("01/03/2024"));
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    // The tree is another screen's work; the entries stay as they were.
    EXPECT_EQ(tela->TransacoesGeradas(), 0);
    EXPECT_EQ(semTransacao(QDate(2024, 3, 1), QDate(2024, 3, 31)), 3);
    // The message names the class of the link tree, which shows where the manual work was sent.
    EXPECT_TRUE(d.lastMessage().contains(QStringLiteral("TfrConsultaVincTranTreeView"))) << d.lastMessage().toStdString();

    d.click(QStringLiteral("rbAutomatico"));
    // Going back to automatic makes the option available again.
    EXPECT_TRUE(tela->ckRefazerTransacoes->isEnabled());
}

TEST_P(ProcessoVinculoTransacaoTest, ALockOfTheScreenOverThePeriodRefusesTheRun)
{
    // Locks of company 1 over March: one for this screen and the user, one
    // for the entry screen only (which does not concern the links).
    Sql::exec(conn(), QStringLiteral("INSERT INTO TBLOQLAN_EMPRESA (BDCODBLE, BDCODEMP, BDDATAINICIAL, BDDATAFINAL) "
                                     "VALUES (1, 1, ?, ?)"),
              {Dialect::dateValue(QDate(2024, 3, 1)), Dialect::dateValue(QDate(2024, 3, 31))});
    // Resource 1 is the entry screen. The period is the same in both runs, so the resource decides
    // whether the lock applies.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TBLOQLAN_EMPRESA_RECURSO (BDCODBLE, BDCODBLQ) VALUES (1, 1)"));

    ScreenDriver d;
    auto *tela = d.open<TfrProcessoVinculoTransacao>(QStringLiteral("TfrProcessoVinculoTransacao"));
    d.fill(QStringLiteral("edDataInicial"), QStringLiteral("01/03/2024"));
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(tela->TransacoesGeradas(), 2) << "a lock of the entry screen does not stop the links";

    // Resource 3 is this screen. The row is added while the screen is open, so the second run must
    // read the locks again.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TBLOQLAN_EMPRESA_RECURSO (BDCODBLE, BDCODBLQ) VALUES (1, 3)"));
    // The messages of the first run are removed, so the next check sees the second run alone.
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    // The refusal is the single message expected, so it comes before any confirmation is asked and
    // no answer is queued.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("ANA, você não tem permissão para gerar ou excluir \"Transações\" nesse período, "
                                         "verifique os bloqueios de lançamentos e encerramentos de exercício.")});
    // The first run left one row in this table; a second row would mean the refused run had
    // started.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TVINCTRANSACAO")).toInt(), 1)
        << "the second run was refused before it started";
}

// Instantiates the tests above for the database backends, without which TEST_P would run none of
// them.
ZORV_ON_EACH_BACKEND(ProcessoVinculoTransacaoTest);

} // namespace
} // namespace zorv::test
