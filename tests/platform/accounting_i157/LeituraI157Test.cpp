// A delivered ECD read into an I157 preparation: the old accounts with
// their physical classification, kinds, groups and closing balances, the
// old cost centres, the refresh of balances, the fitness checks and the
// balance items the export loads. A file that cannot be read writes nothing.

#include "tests/platform/accounting_i157/I157Fixture.h"

#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"


using namespace zorv;
using namespace zorv::test;

namespace {

// Runs the import against a real file for each case and reads the result back from the tables or
// from the loaded items. The scripted dialogs are part of the result: a file that is read cleanly
// shows none, a refused one shows exactly one.
class LeituraI157 : public I157Test {
protected:
    void SetUp() override
    {
        I157Test::SetUp();
        // The manager is created only after the base set-up, when the default connection exists.
        prep = std::make_unique<TPLANO_PADRAO_ECD_I157MGR>(nullptr);
    }
    void TearDown() override
    {
        // Released before the base tear-down takes the default connection away.
        prep.reset();
        I157Test::TearDown();
    }
    std::unique_ptr<TPLANO_PADRAO_ECD_I157MGR> prep;
};

TEST_P(LeituraI157, ANewPreparationTakesTheOldChartCostCentresAndClosingBalances)
{
    const QString ecd = arquivo(QStringLiteral("ecd2024.txt"), linhasEcd());
    // The arguments start with the chart (10) and the preparation (1). The true asks for a new
    // preparation with its chart; the refresh test passes false to change balances only.
    ASSERT_TRUE(prep->GetImportacaoPlanoContas(10, 1, ecd, nullptr, true, kPlanoCC, QStringLiteral("Plano antigo")));
    // Titles carry the net of the accounts under them: 1.1 has 1.000,00 D and 250,00 D less 200,00
    // C, which is 1.050,00 D, and 1 takes the same total. An account without a balance is stored
    // as 0,00 D.
    EXPECT_EQ(contasPreparacao(10, 1),
              (QStringList{
                  "1|1|1|0|1|0|1.050,00 D||ATIVO",
                  "2|1.1|1.1|0|1|0|1.050,00 D|1|CIRCULANTE",
                  // 300,00 D and 500,00 C of the last period, over its cost centres.
                  "3|1.1.1|1.1.1|1|1|0|200,00 C|1.1|CAIXA",
                  "4|1.1.2|1.1.2|1|1|0|1.000,00 D|1.1|BANCO",
                  "5|1.1.3|1.1.3|0|1|0|250,00 D|1.1|CLIENTES",
                  "6|1.1.3.000000007|1.1.3.1|1|1|1|250,00 D|1.1.3|CLIENTE SETE",
                  "7|2|2|0|2|0|750,00 C||PASSIVO",
                  "8|2.1|2.1|1|2|0|750,00 C|2|FORNECEDORES",
                  "9|2.5|2.2|1|3|0|0,00 D|2|CAPITAL SOCIAL",
                  "10|4|3|1|4|0|1.200,00 C||VENDAS",
                  // Only the last period counts: its 77,00 of January is gone.
                  "11|9|4|1|6|0|0,00 D||OUTRAS",
              }));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDNOME || '|' || BDARQUIVO || '|' || BDCODCENTRO FROM "
                                                 "TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = 10 AND BDCODPLAPADRAOI157 = 1"))
                  .toString(),
              QStringLiteral("Plano antigo|%1|5").arg(ecd));
    // Both I100 rows must have been stored, since the accounts' balances above are already netted
    // over the centres and would not show a missing one.
    EXPECT_EQ(count(QStringLiteral("CENTROS_TPCC_ECD_I157"), QStringLiteral("BDCTALON IN ('CC1', 'CC2')")), 2);
    EXPECT_TRUE(prep->getExistePlano(10, 1));
    EXPECT_EQ(prep->getUltimoRegistro(10), 1);
    EXPECT_EQ(TPLANO_PADRAO_ECD_I157MGR::getArquivo(nullptr, 10, 1), ecd);
    // The name is compared without regard to case. The last argument is the preparation to leave
    // out, so that one being edited does not collide with its own name: 0 finds it, 1 does not.
    EXPECT_TRUE(prep->getExisteNome(10, QStringLiteral("plano ANTIGO"), 0));
    EXPECT_FALSE(prep->getExisteNome(10, QStringLiteral("Plano antigo"), 1));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The second import runs on the same preparation with the new-chart flag off. Accounts, stored
// path and mapping must survive it, while every balance is taken afresh from the last period of
// the other file.
TEST_P(LeituraI157, RefreshingTakesOnlyTheBalancesOfTheOtherFile)
{
    const QString ecd = arquivo(QStringLiteral("ecd2024.txt"), linhasEcd());
    ASSERT_TRUE(prep->GetImportacaoPlanoContas(10, 1, ecd, nullptr, true, 0));
    // Maps old account 3 (1.1.1) before the refresh, so that there is a mapping to lose.
    TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, 1, 3, 10, kCaixa, 0, false, QStringLiteral("1.1.1"));
    QStringList outro = linhasEcd();
    // The replacement works on the literal row. If the sample text changes and no longer matches,
    // nothing is replaced and the expectations below fail.
    outro.replaceInStrings(QStringLiteral("|I155|1.1.2||1000,00|D|0,00|0,00|1000,00|D|"),
                           QStringLiteral("|I155|1.1.2||1000,00|D|0,00|0,00|40,00|C|"));
    // Takes the only balance of 2.1 out of the last period and gives one to 9. Account 2.1 must
    // then fall to 0,00 D rather than keep its old 750,00 C, and 9 must rise to 5,00 D.
    outro.replaceInStrings(QStringLiteral("|I155|2.1||750,00|C|0,00|0,00|750,00|C|"), QStringLiteral("|I155|9||0|D|0|0|5,00|D|"));
    const QString novo = arquivo(QStringLiteral("outro.txt"), outro);
    ASSERT_TRUE(prep->GetImportacaoPlanoContas(10, 1, novo, nullptr, false, 0));
    const QStringList contas = contasPreparacao(10, 1);
    EXPECT_EQ(contas.value(3), QStringLiteral("4|1.1.2|1.1.2|1|1|0|40,00 C|1.1|BANCO"));
    EXPECT_EQ(contas.value(7), QStringLiteral("8|2.1|2.1|1|2|0|0,00 D|2|FORNECEDORES"));
    EXPECT_EQ(contas.value(10), QStringLiteral("11|9|4|1|6|0|5,00 D||OUTRAS"));
    // The stored file and the mapping stay.
    EXPECT_EQ(TPLANO_PADRAO_ECD_I157MGR::getArquivo(nullptr, 10, 1), ecd);
    EXPECT_EQ(mapeamento(10, 1), QStringList{"3>11/-"});
}

// Each way of refusing a file must end in false, one message and no rows, even for files whose
// first records are valid.
TEST_P(LeituraI157, AFileThatCannotBeReadWritesNothing)
{
    const struct {
        const char *caso;
        QStringList linhas;
        // Every text contains the empty one, so the last case checks only that the file is refused
        // with a single message.
        const char *mensagem; // part of the message shown
    } casos[] = {
        {"without the closing record", linhasEcd(false, false), "9999"},
        {"without accounts", {"|0000|LECD|01012024|31122024|X|1|SP||1||||0|1|0||0|0||N|N|0|0|1|", "|I150|01012024|31012024|",
                              "|9999|3|"},
         "I050"},
        {"without balance periods", {"|I050|01012024|01|A|1|1||ATIVO|", "|9999|2|"}, "I150"},
        {"a record after the closing one", linhasEcd(false) + QStringList{"|I050|01012024|01|A|1|X||TARDE|"}, ""},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogs->clear();
        // Each case has its own number for file, preparation and name, so no refusal can come from
        // a clash with an earlier case.
        const QString ecd = arquivo(QStringLiteral("ruim%1.txt").arg(++n), c.linhas);
        EXPECT_FALSE(prep->GetImportacaoPlanoContas(10, n, ecd, nullptr, true, 0, QStringLiteral("Ruim %1").arg(n)));
        // Stops here if there is no message, because first() needs a list that is not empty.
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts().first().contains(QString::fromLatin1(c.mensagem))) << dialogs->texts().first().toStdString();
    }
    dialogs->clear();
    EXPECT_FALSE(prep->GetImportacaoPlanoContas(10, 9, QStringLiteral("/nao/existe.txt"), nullptr, true, 0));
    EXPECT_EQ(dialogs->texts(), QStringList{"Arquivo não encontrado: /nao/existe.txt"});
    // Counted once after all cases, without a filter, so a row left behind by any of them shows up
    // here.
    for (const char *t : {"TPLANO_PADRAO_ECD_I157", "PLANOS_TPLA_ECD_I157", "CENTROS_TPCC_ECD_I157"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
}

// A loop in the old chart is not a reason to refuse the file: the import returns true, warns once
// and still has to finish its sums.
TEST_P(LeituraI157, ACycleOfSuperiorAccountsIsReadWithAWarning)
{
    QStringList l = linhasEcd();
    // "1" declared again under 1.1.1, which is under 1.1, under "1": the
    // chain loops. The account becomes top-level; the balances above Caixa
    // are summed once each, however the chain turns.
    l.insert(l.indexOf(QStringLiteral("|I050|01012024|01|S|1|1||ATIVO|")) + 4,
             QStringLiteral("|I050|01012024|01|S|1|1|1.1.1|ATIVO|"));
    ASSERT_TRUE(prep->GetImportacaoPlanoContas(10, 1, arquivo(QStringLiteral("ciclo.txt"), l), nullptr, true, 0));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("ciclo"))) << dialogs->texts().first().toStdString();
    const QStringList contas = contasPreparacao(10, 1);
    // The total stays 1.050,00 D, as without the loop. The superior is kept as declared, 1.1.1,
    // although the account now counts as top-level.
    EXPECT_EQ(contas.value(0), QStringLiteral("1|1|2|0|1|0|1.050,00 D|1.1.1|ATIVO"));
    // Still 11 accounts: the second declaration changes account 1 and does not add another.
    EXPECT_EQ(contasPreparacao(10, 1).size(), 11);
}

// The three flags ask for signature, balances and closing records separately. A missing file or
// closing record must be reported whichever flags are set, as the "incomplete" case shows with all
// three off.
TEST_P(LeituraI157, FitnessOfAFile)
{
    const QString assinado = arquivo(QStringLiteral("a.txt"), linhasEcd());
    const QString semAssinatura = arquivo(QStringLiteral("b.txt"), linhasEcd(false));
    const QString incompleto = arquivo(QStringLiteral("c.txt"), linhasEcd(false, false));
    QStringList linhasSemCentros = linhasEcd();
    // Only the I100 rows go; the balance rows still name CC1 and CC2. Such a file must still count
    // as one without cost centres.
    linhasSemCentros.removeIf([](const QString &l) { return l.startsWith(QLatin1String("|I100|")); });
    const QString semCentros = arquivo(QStringLiteral("d.txt"), linhasSemCentros);
    const struct {
        const char *caso;
        QString arquivo;
        bool assinatura, saldos, encerramento;
        bool inconsistente;
        const char *mensagem;
    } casos[] = {
        {"signed", assinado, true, true, false, false, ""},
        {"unsigned", semAssinatura, true, true, false, true, "não está assinado"},
        {"unsigned, signature not asked", semAssinatura, false, true, false, false, ""},
        {"incomplete", incompleto, false, false, false, true, "9999"},
        {"missing", QStringLiteral("/nao/existe.txt"), true, true, false, true, "não encontrado"},
        {"without I355", assinado, true, true, true, true, "I355"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dialogs->clear();
        EXPECT_EQ(TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistente(nullptr, c.arquivo, c.assinatura, c.saldos,
                                                                     c.encerramento),
                  c.inconsistente);
        EXPECT_EQ(dialogs->texts().size(), c.inconsistente ? 1 : 0);
        // The size check above does not stop the test, so the list is tested again before first()
        // is used.
        if (c.inconsistente && !dialogs->texts().isEmpty()) {
            // The expected texts contain accents and are read as UTF-8, the encoding of the
            // source.
            EXPECT_TRUE(dialogs->texts().first().contains(QString::fromUtf8(c.mensagem)))
                << dialogs->texts().first().toStdString();
        }
    }
    dialogs->clear();
    EXPECT_FALSE(TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistenteCC(assinado));
    EXPECT_TRUE(TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistenteCC(semCentros));
    // One message after two calls: the file that has cost centres was accepted silently.
    EXPECT_EQ(dialogs->texts().size(), 1);
}

// The export works on the items of the file, not on the netted balances in the tables. Account
// 1.1.1 therefore gives 300,00 D for CC1 and 500,00 C for CC2, where the preparation stores 200,00
// C.
TEST_P(LeituraI157, TheExportLoadsOneItemPerOldAccountAndCostCentreOfTheLastPeriod)
{
    const QString ecd = arquivo(QStringLiteral("ecd2024.txt"), linhasEcd());
    ASSERT_TRUE(prep->GetImportacaoPlanoContas(10, 1, ecd, nullptr, true, 0));
    TPLANOS_TPLA_ECD_I157MGR contas(nullptr);
    ASSERT_TRUE(TPLANO_PADRAO_ECD_I157MGR::GetImportacaoSaldosTransferencia(QStringLiteral("G - Diário Geral"), 1,
                                                                             QStringLiteral("1,2"), 1, ecd, nullptr,
                                                                             contas, 1));
    QStringList itens;
    for (const TItemSaldoI157 &i : contas.FItensSaldo)
        itens << QStringLiteral("%1/%2 %3 %4").arg(i.BDCTALON, i.BDCC, i.BDSALDO.toString(), i.BDDEBCRE);
    // The items keep the order of the file. Account 9 is missing because its only balance row
    // belongs to the January period.
    EXPECT_EQ(itens, (QStringList{"1.1.1/CC1 300,00 D", "1.1.1/CC2 500,00 C", "1.1.2/ 1.000,00 D",
                                  "1.1.3.000000007/ 250,00 D", "2.1/ 750,00 C", "4/CC1 1.200,00 C"}));
    EXPECT_EQ(contas.ItensDaConta(QStringLiteral("1.1.1")).size(), 2);
    EXPECT_EQ(contas.FArquivo, ecd);

    // A preparation the company's chart does not have loads nothing.
    TPLANOS_TPLA_ECD_I157MGR vazio(nullptr);
    EXPECT_FALSE(TPLANO_PADRAO_ECD_I157MGR::GetImportacaoSaldosTransferencia(QString(), 2, QStringLiteral("1"), 1, ecd,
                                                                              nullptr, vazio, 1));
    // The dialogs have not been cleared since the test began, so this also shows that the
    // successful load above was silent.
    EXPECT_EQ(dialogs->texts(), QStringList{"Nenhum plano cadastrado pra empresa informada"});
    EXPECT_TRUE(vazio.FItensSaldo.isEmpty());

    // Developers: none has a preparation yet; with one, the same items.
    TEMPRESAS_ECD_I157MGR dev(nullptr);
    TEMPRESAS_CONTAS_ECD_I157MGR devContas(nullptr);
    EXPECT_FALSE(dev.getExistePlano(1, 1));
    dialogs->clear();
    EXPECT_FALSE(TEMPRESAS_ECD_I157MGR::GetImportacaoSaldosTransferencia(QString(), 1, QStringLiteral("1"), 1, ecd, nullptr,
                                                                          devContas, 1));
    EXPECT_EQ(dialogs->texts(), QStringList{"Nenhum plano cadastrado pra empresa informada"});
    // Only a header is inserted, no old accounts, so the six items expected below can come from
    // the file alone.
    Sql::exec(conn(), QStringLiteral("INSERT INTO EMPRESAS_ECD_I157 (BDCODEMP, BDCODPLAPADRAOI157, BDNOME, BDARQUIVO) "
                                     "VALUES (1, 1, 'Dev', ?)"),
              {ecd});
    EXPECT_EQ(TEMPRESAS_ECD_I157MGR::getArquivo(nullptr, 1, 1), ecd);
    EXPECT_TRUE(TEMPRESAS_ECD_I157MGR::GetImportacaoSaldosTransferencia(QString(), 1, QStringLiteral("1"), 1, ecd, nullptr,
                                                                         devContas, 1));
    EXPECT_EQ(devContas.FItensSaldo.size(), 6);
}

// Bodies written with TEST_P do not run until their suite is instantiated, so this line is needed
// for any of them to run.
ZORV_ON_EACH_BACKEND(LeituraI157);

} // namespace
