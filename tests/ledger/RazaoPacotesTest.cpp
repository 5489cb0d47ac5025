// The ledger read in packets: the manager's window never holds more than a
// packet, gives the same rows in the same order as the ledger read whole
// (running balances carried from packet to packet, the totals of a ledger on
// each of its rows), and the printed ledger read that way gives the same
// pages, accounts without movement merged across packet boundaries.

#include "tests/ledger/LedgerFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/TRelatorioQZM.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace zorv::test {

namespace {

// The columns that tell one ledger row from another, as text.
QString linha(const ClientDataSet &ds)
{
    QStringList v;
    for (const char *f : {"BDORDEM", "BDORDSALDO", "BDCODEMP", "BDCONTA", "BDCOD_TERCEIRO_CONTA", "BDCODTPCC", "BDCHAVE",
                          "BDDATA", "BDDEBCRE", "BDDEBITO", "BDCREDITO", "BDSALDOANTERIOR", "BDSALDO", "BDDC",
                          "BDTOTALDEBITO", "BDTOTALCREDITO", "BDSALDOFINAL", "BDHISTCOMPL", "BDNOME_TERCEIRO"}) {
        const Field c = ds.FN(f);
        if (c.AsVariant().isNull())
            v << QString();
        else if (c.Def().type == FieldType::Currency)
            v << c.AsCurrency().toDbString(4);
        else
            v << c.AsVariant().toString();
    }
    return v.join(QLatin1Char('|'));
}

// The pages' text, the emission time masked (two prints differ in it).
QString textoDoPdfSemHora(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression emitido(QStringLiteral(" *Emitido em \\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d(:\\d\\d)?"));
    return QString::fromUtf8(p.readAllStandardOutput()).replace(emitido, QStringLiteral(" Emitido em <data> às <hora>"));
}

} // namespace

class RazaoPacotesTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Caixa moves every few days of January and February: its ledger is
        // longer than any packet below, with a day of three sides.
        for (int i = 0; i < 16; ++i) {
            const QDate dia = QDate(2024, 1, 2).addDays(i * 3);
            lanca(dia, i % 2 ? kCaixa : kBanco, i % 2 ? kReceita : kCaixa, i % 3 ? "12.50" : "40.00",
                  QStringLiteral("Movimento %1").arg(i), QStringLiteral("DOC-%1").arg(i), 0, i % 4 == 0 ? 1 : 0);
        }
        lanca(QDate(2024, 1, 20), kAluguel, kCaixa, "7.00", QStringLiteral("Mesmo dia"));
    }
    void TearDown() override
    {
        TfrRelRazao::SetTamanhoPacoteRazao(0);
        LedgerFixture::TearDown();
    }

    static RazaoParametros todas()
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = kEmpresa;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 2, 29);
        return p;
    }

    // Every row of the ledger, read as the report reads it with packets of
    // `pacote` rows (0: the ledger whole); `maior` receives the most rows
    // the dataset held.
    QStringList le(const RazaoParametros &p, int pacote, int *maior = nullptr)
    {
        TContasPlanosMGR mgr(nullptr, QString(), QString());
        mgr.SetConnection(&conn());
        mgr.SetTamanhoPacoteRazao(pacote);
        QStringList out;
        if (!mgr.getRazao(nullptr, p))
            return out;
        ClientDataSet &ds = mgr.DataSet();
        int m = 0;
        for (ds.First(); !ds.EOF(); ds.Next()) {
            m = std::max(m, ds.RecordCount());
            out << linha(ds);
            mgr.pAtualizaDao();
            m = std::max(m, ds.RecordCount());
        }
        EXPECT_FALSE(mgr.TemMaisRazao());
        if (maior)
            *maior = m;
        return out;
    }

    // The year's ledger of every account printed to PDF with packets of
    // `pacote` rows; the pages' text. `maior` receives the most rows the
    // ledger dataset held while the report read it.
    QString imprime(int pacote, const std::function<void(ScreenDriver &, TfrRelRazao *)> &opcoes, int *maior = nullptr)
    {
        TfrRelRazao::SetTamanhoPacoteRazao(pacote);
        ScreenDriver d;
        auto *tela = abreRazao(d);
        contas(d, kAtivo, kAluguel);
        if (opcoes)
            opcoes(d, tela);
        tela->FReport->Engine().setRunDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        int m = 0;
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        const auto mede = [&] { m = std::max(m, ds.RecordCount()); };
        QObject::connect(&ds, &ClientDataSet::viewReset, &ds, mede);
        QObject::connect(&ds, &ClientDataSet::rowsInserted, &ds, mede);
        QObject::connect(&ds, &ClientDataSet::currentRowChanged, &ds, mede);
        const QString arquivo = m_dir.filePath(QStringLiteral("p%1.pdf").arg(++m_n));
        d.dialogs().answerFile(arquivo);
        d.click(QStringLiteral("spPDF"));
        const QStringList mensagens = d.takeMessages();
        EXPECT_TRUE(QFileInfo::exists(arquivo)) << mensagens.join(QLatin1Char('\n')).toStdString();
        if (maior)
            *maior = m;
        return textoDoPdfSemHora(arquivo);
    }

    QTemporaryDir m_dir;
    int m_n = 0;
};

TEST_P(RazaoPacotesTest, PacketsGiveTheRowsOfTheWholeLedgerAndHoldNoMore)
{
    struct Caso {
        const char *nome;
        std::function<void(RazaoParametros &)> ajusta;
    };
    const Caso casos[] = {
        {"every account", [](RazaoParametros &) {}},
        {"alphabetical, nature first", [](RazaoParametros &p) {
             p.ordemContas = 1;
             p.ordemNatureza = true;
         }},
        {"per participant (accounts read whole)", [](RazaoParametros &p) { p.detalharParticipante = true; }},
        {"per cost centre with the sides without one", [](RazaoParametros &p) {
             p.detalharCentroCusto = true;
             p.lancamentoSemCC = true;
         }},
        {"by company, the branch listed", [](RazaoParametros &p) {
             p.empresas = QStringLiteral("1,2");
             p.ordemImpressao = oiEmpresa;
         }},
        {"no opening balance, one book", [](RazaoParametros &p) {
             p.ignoraSaldoAnterior = true;
             p.contabilizacao = 2;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RazaoParametros p = todas();
        c.ajusta(p);
        const QStringList inteiro = le(p, 0);
        ASSERT_GT(inteiro.size(), 20);
        for (int pacote : {2, 5, 7}) {
            int maior = 0;
            EXPECT_EQ(le(p, pacote, &maior), inteiro) << "pacote " << pacote;
            EXPECT_LE(maior, pacote) << "pacote " << pacote;
        }
    }
}

TEST_P(RazaoPacotesTest, ALedgerSpanningPacketsCarriesItsBalanceAndTotals)
{
    RazaoParametros p = todas();
    p.contaInicial = p.contaFinal = kCaixa;
    int maior = 0;
    const QStringList linhas = le(p, 3, &maior);
    EXPECT_LE(maior, 3);
    // Caixa: 1.000,00 D brought forward; E1..E3 and the generated sides.
    ASSERT_GT(linhas.size(), 12);
    Currency saldo, deb, cre;
    QString totais;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(QLatin1Char('|'));
        const Currency anterior = *Currency::tryParseDb(c[11]), depois = *Currency::tryParseDb(c[12]);
        if (i == 0) {
            EXPECT_EQ(c[1], QStringLiteral("0")) << "the opening row first";
            EXPECT_EQ(depois.toDbString(2), QStringLiteral("1000.00"));
        } else {
            EXPECT_EQ(anterior, saldo) << "row " << i << " continues the balance of the row before";
            const Currency d = c[9].isEmpty() ? Currency() : *Currency::tryParseDb(c[9]);
            const Currency k = c[10].isEmpty() ? Currency() : *Currency::tryParseDb(c[10]);
            EXPECT_EQ(depois, anterior + d - k) << "row " << i;
            deb += d;
            cre += k;
        }
        saldo = depois;
        // The ledger's totals are on every row, the first packet's included.
        const QString t = c[14] + QLatin1Char('/') + c[15] + QLatin1Char('/') + c[16];
        if (i == 0)
            totais = t;
        EXPECT_EQ(t, totais) << "row " << i;
    }
    EXPECT_EQ(totais, deb.toDbString(4) + QLatin1Char('/') + cre.toDbString(4) + QLatin1Char('/') + saldo.toDbString(4))
        << "totals of the rows read";
}

TEST_P(RazaoPacotesTest, PrintedInSmallPacketsThePagesAreThoseOfTheWholeLedger)
{
    const auto opcoes = [](ScreenDriver &d, TfrRelRazao *) {
        for (const char *box : {"ckChave", "ckContra", "ckLinha", "cktotmes", "cktotcta", "ckContasSemMovimento"})
            d.click(QString::fromLatin1(box));
    };
    const QString inteiro = imprime(100000, opcoes);
    ASSERT_TRUE(inteiro.contains(QStringLiteral("Capital Social"))) << "the account without movement is printed";
    // Packets of 2 and 3 rows: every ledger, and the merge of Capital
    // (balance, no movement) and of the accounts around it, crosses their
    // boundaries; the window stays a packet but for the merged rows.
    for (int pacote : {2, 3}) {
        int maior = 0;
        EXPECT_EQ(imprime(pacote, opcoes, &maior), inteiro) << "pacote " << pacote;
        EXPECT_LE(maior, pacote + 2) << "pacote " << pacote;
    }
    // Without the merge the window is exactly the packet.
    int maior = 0;
    const auto semMescla = [](ScreenDriver &d, TfrRelRazao *) {
        for (const char *box : {"ckChave", "ckLinha", "cktotcta"})
            d.click(QString::fromLatin1(box));
    };
    EXPECT_EQ(imprime(3, semMescla, &maior), imprime(0, semMescla));
    EXPECT_LE(maior, 3);
}

ZORV_ON_EACH_BACKEND(RazaoPacotesTest);

} // namespace zorv::test
