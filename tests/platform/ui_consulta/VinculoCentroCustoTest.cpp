// The cost-centre mapping's linking screen, opened by class name as the
// cost-centre engine opens it: a link typed in "Código futuro" (stored with
// its audit record), the automatic run by key and name or alias, and the
// tree of its classifications.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TfrPreparacaoDeParaCentroCustoTreeView.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zorv::test {
namespace {

// Seeds cost-centre plan 5 with four destinations and preparation 1 with five source rows, none of
// them linked yet. The tests drive the screen and then read the links from the table, so they
// check what was stored and not just what is displayed.
class VinculoCentroCusto : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        TfrStatusProcesso::SetVisivel(false);
        // Has to come before abre(), which finds the screen by its class name. TearDown takes the
        // registration back.
        RegistraCadastrosFramework();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (5, 'Centros da matriz')"));
        // Code, classification, name, type and alias of each destination. Only 12 has an alias,
        // the one that source 12 is matched by.
        const std::vector<std::tuple<int, const char *, const char *, int, const char *>> destinos{
            {1, "1", "ADMINISTRATIVO", 0, nullptr},
            {11, "1.1", "FINANCEIRO", 1, nullptr},
            {12, "1.2", "Comercial", 1, "VENDAS"},
            {13, "1.3", "Jurídico", 1, nullptr}};
        // A missing alias is bound as a null string value, so the column holds NULL and not an
        // empty text.
        for (const auto &[codigo, classificacao, nome, tipo, apelido] : destinos)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDAPECTA) VALUES (5, ?, ?, ?, ?, ?)"),
                      {codigo, QString::fromLatin1(classificacao), QString::fromUtf8(nome), tipo,
                       apelido ? QVariant(QString::fromLatin1(apelido)) : QVariant(QMetaType(QMetaType::QString))});
        // The sources resemble the destinations without being equal to them. "Financeiro " has a
        // trailing blank and other case than FINANCEIRO, "vendas" meets the alias VENDAS although
        // the names differ, and 14 has no counterpart at all. The classifications carry leading
        // zeros, 01.02 against 1.2.
        const std::vector<std::tuple<int, const char *, const char *, int, const char *>> origens{
            {10, "01", "Administrativo", 0, nullptr},
            {11, "01.01", "Financeiro ", 1, nullptr},
            {12, "01.02", "Setor de vendas", 1, "vendas"},
            {13, "01.03", "Jurídico", 1, nullptr},
            {14, "01.04", "Diretoria", 1, nullptr}};
        for (const auto &[codigo, classificacao, nome, tipo, apelido] : origens)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, "
                                     "BDCTALON_DE, BDNOMCTA_DE, BDAPECTA_DE, BDTIPCTA_DE, BDTIPCC_DE, BDCTALONNIVEL1) "
                                     "VALUES (5, 1, ?, ?, ?, ?, ?, 0, ?)"),
                      {codigo, QString::fromLatin1(classificacao), QString::fromUtf8(nome),
                       apelido ? QVariant(QString::fromLatin1(apelido)) : QVariant(QMetaType(QMetaType::QString)),
                       tipo, ClassificacaoSemZeros(QString::fromLatin1(classificacao))});
    }
    void TearDown() override
    {
        RemoveCadastrosFramework();
        // The modules go while the default connection is still set, in the reverse order of SetUp.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    TfrPreparacaoDeParaCentroCustoTreeView *abre(ScreenDriver &d)
    {
        TListaObj params;
        // Read by position: the plan, the preparation, then tiGerador. The first two come back in
        // the window title that the test checks.
        params.AddInteger(5).AddInteger(1).AddInteger(tiGerador);
        return d.open<TfrPreparacaoDeParaCentroCustoTreeView>(QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView"),
                                                              params);
    }
    // Maps each source code to its stored destination. The value stays a QVariant so that a row
    // without a link, NULL, can be told from a number; at() on the result throws for a code that
    // has no row.
    std::map<int, QVariant> vinculos()
    {
        std::map<int, QVariant> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTPCC_DE, BDCODTPCC_PARA FROM "
                                                        "ZORV_CONF_DE_PARA_CENTRO_CUSTO ORDER BY BDCODTPCC_DE"));
        while (q.next())
            out[q.value(0).toInt()] = q.value(1);
        return out;
    }

private:
    std::unique_ptr<QObject> m_modulos;
};

TEST_P(VinculoCentroCusto, VinculoManualEAutomatico)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(),
              QStringLiteral("Preparação de/para centro de custo - Plano de centro de custo 5 - Preparação 1"));
    QTreeWidgetItem *raiz = t->tvGrupos->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Plano de centro de custo"));
    // The tree shows just source 10, the one row of type 0, while the grid's manager counts all
    // five rows.
    ASSERT_EQ(raiz->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("Administrativo"));
    EXPECT_EQ(t->DAOConsulta()->RecordCount(), 5);

    // By hand: a cost centre of the plan, then one that does not exist.
    ASSERT_TRUE(t->DAOConsulta()->SearchKey(QStringLiteral("BDCODTPCC_DE"), {13}));
    d.focus(QStringLiteral("grGrid"));
    d.enter();
    d.type(QStringLiteral("edCodigoFuturo"), QStringLiteral("12"));
    // Leaving the field is what stores the link: there is no separate save before the table is
    // read.
    d.tab();
    d.processEvents();
    EXPECT_EQ(vinculos().at(13).toInt(), 12);
    // The audit text names the screen, the plan, the preparation and the source row, then the
    // change itself. The old value reads "Vazio" because the link was still NULL.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ?"),
                          {QStringLiteral("ZORV_CONF_DE_PARA_CENTRO_CUSTO")})
                  .toString(),
              QStringLiteral("Tela: frPreparacaoDeParaCentroCustoTreeView\nPlano de centro de custo: 5\n"
                             "Preparação: 1\nCentro de custo: 13 - 01.03\n") +
                  TLogEvent::LinhaAlteracao(QStringLiteral("Código futuro"), QStringLiteral("Vazio"),
                                            QStringLiteral("12")) +
                  QStringLiteral("\nPreparação automática: Não"));
    // Positions on the row again before reading it. The name belongs to destination 12, which
    // shows that the typed code was resolved and not merely stored.
    ASSERT_TRUE(t->DAOConsulta()->SearchKey(QStringLiteral("BDCODTPCC_DE"), {13}));
    EXPECT_EQ(t->DAOConsulta()->FN("BDNOMCTA_PARA").AsString(), QStringLiteral("Comercial"));

    // Automatically: by name (trailing blank, other case) and by alias;
    // the row linked by hand is kept (the answer), the unmatched row stays.
    d.answer(mrNo);
    d.click(QStringLiteral("spPreparacaoAutomatica"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs.at(0), QStringLiteral("Foi encontrado uma preparação para a conta 13 - Jurídico\n\n"
                                         "Qual ação deve ser tomada nesta situação?"));
    // The two are sources 11 and 12. Row 13 kept its link and is not counted, and 10 and 14 were
    // left without one.
    EXPECT_EQ(msgs.at(1), QStringLiteral("Preparação automática realizada com sucesso! 2 conta(s) preparada(s)."));
    const auto v = vinculos();
    // Row 10 stays unlinked although its name equals that of destination 1 apart from case; both
    // are of type 0.
    EXPECT_TRUE(v.at(10).isNull());
    EXPECT_EQ(v.at(11).toInt(), 11);
    EXPECT_EQ(v.at(12).toInt(), 12);
    // Its name would have led to destination 13, so the 12 proves that the link typed by hand was
    // kept.
    EXPECT_EQ(v.at(13).toInt(), 12);
    EXPECT_TRUE(v.at(14).isNull());
    d.screenshot(QStringLiteral("vinculo_depara_centro_custo"));
    // The answer has to be waiting before closeScreen() is called.
    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
}

ZORV_ON_EACH_BACKEND(VinculoCentroCusto);

} // namespace
} // namespace zorv::test
