// The sample's migration data: the other system's files and their layouts,
// the two preparations with their links (every account but the two of the
// other system's own, every cost centre), the spreadsheet of entries with
// its layout, and the definition with its two companies, not run.

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/DemoMigracao.h"
#include "platform/db/Sql.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

constexpr int kDemoMigracaoUltimoMes = 202612;

QStringList demoMigracaoLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class DemoMigracaoBanco : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kDemoMigracaoUltimoMes);
    }
    qint64 n(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }
};

TEST_P(DemoMigracaoBanco, PreparacoesLayoutsEDefinicaoProntasSemExecucao)
{
    const qint64 contas = qint64(DemoDatabase::chart().size());
    // Layouts of the two register files and their columns.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_PLANO_CONTAS")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_COLUNAS_PLANO_CONTAS")), 7);
    EXPECT_EQ(n(QStringLiteral("SELECT BDCOLUNA FROM ZORV_GERADOR_COLUNAS_PLANO_CONTAS WHERE BDCAMPO = ?"),
                {QStringLiteral("Classificação")}),
              2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_GERADOR_COLUNAS_CENTRO_CUSTO")), 6);

    // The chart preparation: every sample account linked to itself by its
    // classification key; the other system's two own accounts unlinked.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS")), contas + 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODTPLAPARA IS NULL")), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODTPLAPARA IS NULL AND "
                               "BDCODTPLADE IN (?, ?)"),
                {demoMigracao::kContaSemVinculo, demoMigracao::kContaCaixaAntigo}),
              2);
    {
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT D.BDCTALONDE, D.BDCTALONNIVEL1, P.BDCTALON, D.BDCODTPLADE, "
                                                        "P.BDCODTPLA FROM ZORV_CONF_DE_PARA_PLANO_CONTAS D "
                                                        "JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = D.BDCODPLAPADRAO "
                                                        "AND P.BDCODTPLA = D.BDCODTPLAPARA"));
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            EXPECT_NE(q.value(0).toString(), q.value(2).toString());
            EXPECT_EQ(q.value(1).toString(), ClassificacaoSemZeros(q.value(0).toString()));
            EXPECT_EQ(q.value(1).toString(), ClassificacaoSemZeros(q.value(2).toString()));
            EXPECT_EQ(q.value(3).toInt(), demoMigracao::kDeslocamentoConta + q.value(4).toInt());
        }
        EXPECT_EQ(linhas, contas);
    }
    // The cost-centre preparation: all linked through the same key.
    const qint64 centros = n(QStringLiteral("SELECT COUNT(*) FROM CENTROS_TPCC WHERE BDCODCENTRO = ?"),
                             {DemoDatabase::kCostCentrePlan});
    EXPECT_GT(centros, 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_CENTRO_CUSTO D JOIN CENTROS_TPCC C "
                               "ON C.BDCODCENTRO = D.BDCODCENTRO AND C.BDCODTPCC = D.BDCODTPCC_PARA")),
              centros);

    // The definition: other systems, both preparations, its two companies, no run yet.
    QSqlQuery d = Sql::query(conn(), QStringLiteral("SELECT BDTIPO, BDDEPARA_PLANCONTAS, BDDEPARA_CC, BDCODCENTRO, "
                                                    "BDCODGERADOR, BDARQUIVO, BDMIGRARDE, BDCODIGO FROM "
                                                    "ZORV_TMIGRACAO_LANCAMENTOS WHERE BDCODPLANOONLINE = ?"),
                             {demoEncerramento::kPlanoOnline});
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toInt(), 1);
    EXPECT_EQ(d.value(1).toInt(), n(QStringLiteral("SELECT BDCODPREP FROM ZORV_INT_PREPARACAO_PLANO_CONTAS")));
    EXPECT_EQ(d.value(2).toInt(), n(QStringLiteral("SELECT BDCODPREP FROM ZORV_INT_PREPARACAO_CENTRO_CUSTO")));
    EXPECT_EQ(d.value(3).toInt(), DemoDatabase::kCostCentrePlan);
    EXPECT_EQ(d.value(4).toInt(), demoMigracao::kLayoutPlanilha);
    EXPECT_EQ(d.value(6).toDate(), QDate(2025, 10, 1));   // the three months before the sample year
    const QString planilha = d.value(5).toString();
    const int definicao = d.value(7).toInt();
    EXPECT_FALSE(d.next());
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_TMIGRACAO_EMPRESAS WHERE BDCODIGO = ?"), {definicao}), 2);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TCONF_TLAN_MIGRACAO")), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO")), 0);

    // The files the layouts and the definition name: headers and line counts.
    const QStringList lanc = demoMigracaoLinhas(planilha);
    ASSERT_EQ(lanc.size(), 11);
    EXPECT_EQ(lanc.first(), QStringLiteral("Data;Débito;Crédito;Valor;Histórico;Complemento;Documento"));
    EXPECT_TRUE(lanc.last().contains(QStringLiteral(";%1;").arg(demoMigracao::kContaSemVinculo)));
    const QString arqPlano = Sql::scalar(conn(), QStringLiteral("SELECT BDARQUIVOGER FROM ZORV_INT_PREPARACAO_PLANO_CONTAS")).toString();
    EXPECT_EQ(demoMigracaoLinhas(arqPlano).size(), contas + 3);
    const QString arqCentros = Sql::scalar(conn(), QStringLiteral("SELECT BDARQUIVO FROM ZORV_GERADOR_CENTRO_CUSTO")).toString();
    EXPECT_EQ(demoMigracaoLinhas(arqCentros).size(), centros + 1);

    // The keys came from the key service: the next preparation does not collide.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_INT_PREPARACAO_PLANO_CONTAS WHERE BDCODPREP = 1")), 1);

    ConfereSaldos(conn());
}

ZORV_ON_EACH_BACKEND(DemoMigracaoBanco);

// The files go next to a database file, in a folder of their own.
TEST(DemoMigracaoPasta, PastaAoLadoDoBanco)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = QDir(dir.path()).filePath(QStringLiteral("demo.zdb"));
    Connection c(arquivo);
    EXPECT_EQ(demoMigracao::PastaArquivos(c), QDir(dir.path()).filePath(QStringLiteral("migracao")));
}

} // namespace
