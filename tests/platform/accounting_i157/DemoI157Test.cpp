// The sample database's I157 preparation: read from the file the sample
// writes, mapped onto the sample chart, and checked against the sample's
// opening capital: every mapped account agrees but the cash.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoI157.h"
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

using namespace zorv;

namespace {

// Creates the sample database and runs the I157 managers on it as the program would, with a null
// parent and no connection passed in. For that reason the fixture makes its connection the default
// one and puts scripted dialogs in place of the dialog service, so a test can prove that no
// message appeared. One test sums the transferred balances and sets them against the books; the
// other writes the sample file and passes it to both file checks.
class DemoI157 : public DbBackendTest {
protected:
    // The base runs first because conn() is needed right after it.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // The raw pointer is taken before ownership moves to the service, so the tests can still
        // read the recorded texts.
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        m_anteriores = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        // Read before the service is swapped back, since this fixture no longer owns the scripted
        // dialogs. The default connection is cleared before the base tears down.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_anteriores));
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    ScriptedDialogs *dialogs = nullptr;

private:
    // The service that was active before the test, kept so that TearDown can put it back.
    std::unique_ptr<DialogService> m_anteriores;
};

TEST_P(DemoI157, ThePreparationOfTheSampleAgreesWithItsOpeningCapitalButForTheCash)
{
    // Only the opening entries (the capital paid in) are posted.
    DemoDatabase::create(
        conn(),
        [](Connection &c, std::vector<Lancamento> &todos) {
            std::vector<Lancamento> abertura;
            for (const Lancamento &e : todos)
                if (e.data == QDate(2024, 1, 1) && e.empresa == 1 && e.valor == Currency(500000))
                    abertura.push_back(e);
            // In a lambda ASSERT leaves the lambda alone: on a mismatch nothing is posted and the
            // test itself goes on.
            ASSERT_EQ(abertura.size(), 1u);
            DemoDatabase::postEntries(c, abertura);
        },
        202412);
    TPLANO_PADRAO_ECD_I157MGR prep(nullptr);
    ASSERT_TRUE(prep.getExistePlano(DemoDatabase::kChart, demoI157::kPreparacao));
    EXPECT_TRUE(TPLANO_PADRAO_ECD_I157MGR::getArquivo(nullptr, DemoDatabase::kChart, demoI157::kPreparacao)
                    .endsWith(QLatin1String("ECD_demonstracao_2023.txt")));
    EXPECT_EQ(prep.GetCodigoCentroCusto(DemoDatabase::kChart, demoI157::kPreparacao), DemoDatabase::kCostCentrePlan);
    auto conta = [&](const char *sql) { return Sql::scalar(conn(), QString::fromLatin1(sql)).toInt(); };
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PLANOS_TPLA_ECD_I157"), 33);
    // Counts the rows that have a target account; unmapped ones hold NULL and are left out.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM PLANOS_TPLA_I157 WHERE BDCODTPLA IS NOT NULL"), 20);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CENTROS_TPCC_I157 WHERE BDCODTPCC IS NOT NULL"), 3);

    TPLANOS_TPLA_ECD_I157MGR contas(nullptr);
    ASSERT_TRUE(contas.SelectPreparacao(DemoDatabase::kChart, demoI157::kPreparacao));
    auto soma = TPLANOS_TPLA_ECD_I157MGR::criaListaSomaSaldos();
    // Every prepared account is added to one running sum before the comparison.
    for (contas.First(); !contas.EOF(); contas.Next())
        TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(*soma, contas);
    // The books after the opening day.
    contas.FDataInicial = QDate(2024, 1, 2);
    bool tem = false;
    // The cash brings 1.500,00 D from the file, but the filter above posted the capital alone, so
    // its book balance is 0,00 and the difference 1.500,00. The list has one element, so any other
    // disagreeing account would fail the test.
    EXPECT_EQ(TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(nullptr, *soma, contas, QStringLiteral("1,2,3"), 0,
                                                                DemoDatabase::kChart, tem, DemoDatabase::kCostCentrePlan),
              QStringList{"Conta 1.1.1.01.001 - Caixa Geral: saldo transferido 1.500,00 D, saldo contábil em "
                          "01/01/2024 0,00, diferença de 1.500,00."});
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_P(DemoI157, TheSampleFileIsSignedAndFitForAPreparationWithCostCentres)
{
    // The callback posts nothing, so the file must pass without any entries in the books.
    DemoDatabase::create(conn(), [](Connection &, std::vector<Lancamento> &) {}, 202412);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("ecd.txt"));
    demoI157::escreveArquivo(conn(), arquivo, 202412);
    // Both checks return true for an unfit file, so false is the good result.
    EXPECT_FALSE(TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistente(nullptr, arquivo));
    EXPECT_FALSE(TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistenteCC(arquivo));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

ZORV_ON_EACH_BACKEND(DemoI157);

} // namespace
