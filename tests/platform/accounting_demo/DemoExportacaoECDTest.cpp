// The sample companies are ready for an ECD export: the registry office and
// accountant data the export signs with, a responsible partner, the year-end
// closing, and every entry in a SPED transaction. Each check is written here
// as a plain query, apart from the export's own code.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoExportacaoECD.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/legal/LeitorECD.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"
#include "platform/rtl/Documentos.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Builds the sample companies up to December 2024 and then questions the stored rows and the files
// written from them. The first two tests read the tables directly: master data and transactions,
// then the closing entries and the balances they leave. The last test writes two files, the
// delivered one for 2023 and the export for 2024, and loads both into one comparison session.
// Whatever a test does, the balances are checked again before the database is torn down.
class DemoExportacaoECDTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), 202412);
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT as well, and has to come before the base tear-down because it
        // still needs the connection.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }
};

TEST_P(DemoExportacaoECDTest, CompaniesPassTheChecksBeforeTheExport)
{
    Connection &c = conn();
    for (int empresa : {1, 2, 3, 4}) {
        SCOPED_TRACE(empresa);
        // The registry office and its number.
        QSqlQuery e = Sql::query(c, QStringLiteral("SELECT BDORGAOEMP, BDDESCCARTEMP FROM TEMPRESAS WHERE BDCODEMP = ?"),
                                 {empresa});
        ASSERT_TRUE(e.next());
        EXPECT_EQ(e.value(0).toString().trimmed().toUpper(), QStringLiteral("JUNTA"));
        EXPECT_EQ(e.value(1).toString().trimmed().size(), 11) << "a NIRE";

        // The accountant of the company's dated data in force.
        QSqlQuery a = Sql::query(
            c, QStringLiteral("SELECT T.BDQUALIFICACAOSOC, Q.BDEXPQUALISOC, T.BDCRCCONT, T.BDEMAILCONT, T.BDDDDCONT, "
                              "T.BDFONECONT, T.BDINDCRC, T.BDDATAVALIDACONT, T.BDCPFCONT FROM TEMPRESAS_REF R "
                              "JOIN TCONTADOR_PADRAO T ON T.BDCODCONT = R.BDCODCONT "
                              "LEFT JOIN TQUALIFICACAOSOC Q ON Q.BDQUALIFICACAOSOC = T.BDQUALIFICACAOSOC "
                              "WHERE R.BDCODEMP = ? AND R.BDREFEMP = (SELECT MAX(X.BDREFEMP) FROM TEMPRESAS_REF X "
                              "WHERE X.BDCODEMP = R.BDCODEMP AND X.BDREFEMP <= 202412)"),
            {empresa});
        // The subquery takes the latest BDREFEMP up to 202412: with rows for 202301 and 202501,
        // the one for 202301 counts. The qualification is a LEFT JOIN, so a missing one still
        // returns the row and fails below as 0 instead of 900.
        ASSERT_TRUE(a.next()) << "no accountant";
        EXPECT_NE(a.value(0).toInt(), 0);
        EXPECT_EQ(a.value(1).toInt(), 900);
        for (int campo : {2, 3, 4, 6})
            EXPECT_FALSE(a.value(campo).toString().trimmed().isEmpty()) << campo;
        EXPECT_TRUE(a.value(5).toString().contains(QLatin1Char('-')));
        // Two capitals, a four-digit group and a number, parted by slashes, as in SP/2024/123.
        EXPECT_TRUE(a.value(6).toString().contains(QRegularExpression(QStringLiteral("^[A-Z]{2}/\\d{4}/\\d+$"))));
        EXPECT_TRUE(a.value(7).toDate().isValid());
        EXPECT_TRUE(cpfValido(a.value(8).toString()));
    }

    // The responsible partner of the head offices, found for the company or
    // for one whose backup is the company, with the SPED qualification of a
    // director.
    for (int empresa : {1, 4}) {
        SCOPED_TRACE(empresa);
        QSqlQuery s = Sql::query(
            c, QStringLiteral("SELECT V.BDQUALISPEDSOC, V.BDCGCCEISOC, Q.BDEXPQUALISOC FROM VW_EMPRESAS_TSOC_REF V "
                              "JOIN TEMPRESAS E ON E.BDCODEMP = V.BDCODEMP "
                              "LEFT JOIN TEMPRESAS_BACKUP_ONLINE B ON B.BDCODEMP = E.BDCODEMP "
                              "LEFT JOIN TQUALIFICACAOSOC Q ON Q.BDQUALIFICACAOSOC = V.BDQUALISPEDSOC "
                              "WHERE (V.BDCODEMP = ? OR B.BDCODEMPBKP = ?) AND V.BDRESPONSAVELSOC = 'TRUE'"),
            {empresa, empresa});
        ASSERT_TRUE(s.next()) << "no responsible partner";
        EXPECT_NE(s.value(0).toInt(), 0);
        EXPECT_TRUE(cpfValido(s.value(1).toString()));
        EXPECT_EQ(s.value(2).toInt(), 203);
        // A second row fails the test, whether it comes from another responsible partner or from a
        // join that repeats the same one.
        EXPECT_FALSE(s.next()) << "one responsible partner";
    }

    // No entry of the year outside a SPED transaction, in either book.
    TZORV_EMPRESAS_TVINCTRANSACAOMGR vinculos(nullptr, QString(), QString());
    // The manager is built without a connection, so it must be given one before the first query.
    vinculos.SetConnection(&c);
    for (int livro : {0, 1, 2})
        EXPECT_FALSE(vinculos.GetLancamentoSemTransacao(QStringLiteral("1,2,3,4"), QDate(2024, 1, 1), QDate(2024, 12, 31),
                                                        livro))
            << livro;
    // Wider than the loop above: it covers every company and date in the table, and COALESCE makes
    // a NULL transaction count as missing too.
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE COALESCE(BDTRANSACAO, 0) = 0"))
                  .toInt(),
              0);
}

TEST_P(DemoExportacaoECDTest, TheYearEndClosingZeroesEveryResultAccountIntoEquity)
{
    Connection &c = conn();
    // BDTIPOLAN is compared with the stored code of the kind, not with its enum ordinal.
    const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    int resultado = 0;
    QString contasResultado;
    // One pass finds the account that receives the year's result and collects the accounts of kind
    // 1 in groups from 3 up. Their codes are joined with commas to fill the IN (%1) of both
    // queries below. If the result account were not in the chart, resultado would stay 0 and the
    // check of the closing entries' sides would fail.
    for (const DemoAccount &a : DemoDatabase::chart()) {
        if (a.classification == demoExportacaoECD::contaResultadoExercicio())
            resultado = a.code;
        if (a.kind == 1 && a.group >= 3)
            contasResultado += (contasResultado.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(a.code);
    }
    const QVariant fim = Dialect::dateValue(QDate(2024, 12, 31));
    for (int empresa : {1, 2, 3, 4}) {
        SCOPED_TRACE(empresa);
        // Closing entries on 31/12 only, each against the year's result.
        EXPECT_GT(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDTIPOLAN = ? "
                                                "AND BDDATA = ?"),
                              {empresa, zeramento, fim})
                      .toInt(),
                  10);
        // Counts the offenders: closing entries on another date, or with the result account on
        // neither side.
        EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDTIPOLAN = ? "
                                                "AND (BDDATA <> ? OR (BDDEBITO <> ? AND BDCREDITO <> ?))"),
                              {empresa, zeramento, fim, resultado, resultado})
                      .toInt(),
                  0);
        // After it, every result account is at zero, also by cost centre
        // (contasResultado: codes of the sample chart).
        const QString porConta =
            QStringLiteral("SELECT SUM(V) FROM (SELECT BDDEBITO AS CONTA, BDVALOR AS V FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                           "UNION ALL SELECT BDCREDITO, -BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?) X "
                           "WHERE CONTA IN (%1) GROUP BY CONTA HAVING SUM(V) <> 0")
                .arg(contasResultado);
        // Each entry is read twice, as plus its value on the debit account and minus it on the
        // credit account. Debits of 100 closed by a credit of 100 sum to 0, and HAVING drops the
        // account, so a null scalar means no account was left over.
        EXPECT_TRUE(Sql::scalar(c, porConta, {empresa, empresa}).isNull());
        const QString porCentro =
            QStringLiteral("SELECT SUM(CASE WHEN C.BDDEBCRE = 0 THEN C.BDVALOR ELSE -C.BDVALOR END) FROM ZORV_EMPRESAS_TLCC C "
                           "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = C.BDCODEMP AND L.BDCHAVE = C.BDCHAVE "
                           "WHERE L.BDCODEMP = ? AND (CASE WHEN C.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END) IN (%1) "
                           "GROUP BY CASE WHEN C.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END, C.BDCODTPCC "
                           "HAVING SUM(CASE WHEN C.BDDEBCRE = 0 THEN C.BDVALOR ELSE -C.BDVALOR END) <> 0")
                .arg(contasResultado);
        // The same test per account and cost centre. BDDEBCRE 0 marks a split of the debit side,
        // which selects both the sign and the entry's account. An account can be at zero in total
        // while two centres hold 50 and -50, which only this query shows.
        EXPECT_TRUE(Sql::scalar(c, porCentro, {empresa}).isNull());
        EXPECT_TRUE(TSaldosContabeis::Verificar(c, empresa).empty());
    }
    // The closing ran once: a second call finds nothing left to zero.
    EXPECT_EQ(demoExportacaoECD::criaEncerramento(c, 1, QDate(2024, 1, 1), QDate(2024, 12, 31)), 0);
}

// The year before the sample as the head office delivered it, and the
// sample year as the export writes it: they go together and agree.
TEST_P(DemoExportacaoECDTest, ThePreviousYearsDeliveredFileMeetsTheSampleYearsExport)
{
    // The directory and its files are deleted when dir goes out of scope, so it has to live until
    // both files have been imported.
    QTemporaryDir dir;
    const QString anterior = demoExportacaoECD::escreveEcdAnoAnterior(conn(), 202412, dir.path());
    ASSERT_FALSE(anterior.isEmpty());
    EXPECT_TRUE(anterior.endsWith(QStringLiteral("ECD000001_G_2023_12.txt"))) << anterior.toStdString();
    EXPECT_TRUE(LeitorECD::ArquivoEstaAssinado(anterior));
    QString cnpj, inicio, fim;
    LeitorECD::LerDadosArquivo(anterior, cnpj, inicio, fim);
    EXPECT_EQ(inicio, QStringLiteral("01012023"));
    EXPECT_EQ(fim, QStringLiteral("31122023"));
    // The file is for the year before the given month: 202412 gives 2023, while 202012 would need
    // 2019 and yields an empty path.
    EXPECT_TRUE(demoExportacaoECD::escreveEcdAnoAnterior(conn(), 202012, dir.path()).isEmpty())
        << "no layout before 2020";

    OpcoesExportacaoECD op;
    op.empresa = 1;
    op.dataIni = QDate(2024, 1, 1);
    op.dataFim = QDate(2024, 12, 31);
    op.pasta = dir.path();
    // The head office's book takes in its branches, so companies 2 and 3 are written together with
    // company 1.
    op.matrizFiliais = QStringLiteral("1,2,3");
    op.numeroLivroDiario = 2;
    op.exportaZeradas = true;
    op.exportarCentroCusto = true;
    op.dataReferenciaI157 = op.dataIni;
    op.contadores = QString::number(demoExportacaoECD::kContador);
    // The sample year already holds its closing entries, made when the database was created.
    op.temEncerramento = true;
    TExportacaoSpedZorvDBMGR escritor;
    escritor.SetConnection(&conn());
    escritor.SetOpcoes(op);
    // The connection and the options must be set before this call, which returns the path of the
    // written file.
    const QString atual = escritor.Gerar();
    // The older file goes first. An empty string means the pair was accepted.
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(anterior, atual), QString());

    TComparativoI155Dados ds;
    QString erro;
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), anterior, {}, ds, true, &erro))
        << erro.toStdString();
    // Uses the same ds as the first import, with the flag now false for the current year, so that
    // both files land in one session and can be compared.
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), atual, {}, ds, false, &erro))
        << erro.toStdString();
    const QList<LinhaComparativoI155> linhas = TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds.Sessao());
    // Keeps the next check from passing on an empty or nearly empty comparison.
    EXPECT_GT(linhas.size(), 200);
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::Verificar(linhas), QStringList());
    // The session is released last, once its rows have been read into linhas.
    TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(conn(), ds.Sessao());
}

ZORV_ON_EACH_BACKEND(DemoExportacaoECDTest);

} // namespace
} // namespace zorv
