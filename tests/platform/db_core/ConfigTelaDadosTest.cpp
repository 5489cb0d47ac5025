// Where the kept values of the screens live, and the usage counter.
#include "platform/db/ConfigTelaDados.h"
#include "platform/db/ContadorUso.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

class ConfigTelaDadosTest : public DbBackendTest {
protected:
    TPedidoEscopoConfigTela pedidoConfig(int tipo, int usuario = 0, int empresa = 0, int sequencia = 0,
                                         bool exportacao = false)
    {
        TPedidoEscopoConfigTela p;
        p.tipo = tipo;
        p.tela = QStringLiteral("frRelRazao");
        p.usuario = usuario;
        p.empresa = empresa;
        p.sequencia = sequencia;
        p.padraoExportacao = exportacao;
        return p;
    }
    QStringList valores(const TEscopoConfigTela &e, const QStringList &nomes = {})
    {
        QStringList out;
        for (const TLinhaConfigTela &l : ConfigTelaDados::Ler(conn(), e, nomes))
            out << QStringLiteral("%1[%2]=%3").arg(l.nome).arg(l.indice).arg(l.valor);
        return out;
    }
};

TEST_P(ConfigTelaDadosTest, EachKindKeepsItsOwnRows)
{
    struct Caso {
        const char *porque;
        TPedidoEscopoConfigTela pedido;
        const char *tabela;
    } casos[] = {
        {"user 5", pedidoConfig(tscUser, 5), "TSCREENUSERCONFIG"},
        {"user 6", pedidoConfig(tscUser, 6), "TSCREENUSERCONFIG"},
        {"unknown kind: the user's", pedidoConfig(9, 7), "TSCREENUSERCONFIG"},
        {"report sequence 3 of company 1", pedidoConfig(tscSequenciaRelTela, 5, 1, 3), "TSCREENUSERCONFIG"},
        {"report sequence 4 of company 1", pedidoConfig(tscSequenciaRelTela, 5, 1, 4), "TSCREENUSERCONFIG"},
        {"export 2 of company 1", pedidoConfig(tscExportacao, 5, 1, 2), "TEXPORTACAO_ITEMSTELA_CONFIG"},
        {"company 1 default", pedidoConfig(tscConfigPadrao, 5, 1), "TEMPRESA_ITENSREL_CONFIG"},
        {"company 1 export default", pedidoConfig(tscConfigPadrao, 5, 1, 0, true), "TEMPRESA_ITENSEXP_CONFIG"},
    };
    std::vector<TEscopoConfigTela> escopos;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.porque);
        escopos.push_back(ConfigTelaDados::Escopo(conn(), k.pedido, true));
        EXPECT_EQ(escopos.back().tabela, QString::fromLatin1(k.tabela));
        ConfigTelaDados::Gravar(conn(), escopos.back(),
                                {{QStringLiteral("ckDetalhe"), 0, QString::fromLatin1(k.porque)},
                                 {QStringLiteral("lbContas_Itens"), 1, QStringLiteral("True")}});
    }
    // Written twice: updated, not doubled.
    ConfigTelaDados::Gravar(conn(), escopos[0], {{QStringLiteral("ckDetalhe"), 0, QStringLiteral("de novo")}});
    for (std::size_t i = 0; i < escopos.size(); ++i) {
        SCOPED_TRACE(casos[i].porque);
        EXPECT_EQ(valores(escopos[i]),
                  QStringList({QStringLiteral("ckDetalhe[0]=%1").arg(i == 0 ? QStringLiteral("de novo")
                                                                            : QString::fromLatin1(casos[i].porque)),
                               QStringLiteral("lbContas_Itens[1]=True")}));
    }
    // Only the names asked for; removing one name leaves the others.
    EXPECT_EQ(valores(escopos[1], {QStringLiteral("lbContas_Itens"), QStringLiteral("cbOrdem")}),
              QStringList({"lbContas_Itens[1]=True"}));
    ConfigTelaDados::Apagar(conn(), escopos[1], QStringLiteral("lbContas_Itens"));
    EXPECT_EQ(valores(escopos[1]), QStringList({"ckDetalhe[0]=user 6"}));
    EXPECT_EQ(valores(escopos[0]).size(), 2);
}

TEST_P(ConfigTelaDadosTest, ExportSequencesReadTheLatestAndNumberNewOnesAboveAll)
{
    // Rows that came from elsewhere: sequence 7 of another screen of the company.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO TEXPORTACAO_ITEMSTELA_CONFIG (BDCODEMP, BDTELA, BDSEQUENCIA, BDCOMPNAME, "
                             "BDCOMPINDEX, BDCOMPVALUE) VALUES (1, 'frOutra', 7, 'x', 0, 'y')"));
    EXPECT_EQ(ConfigTelaDados::UltimaSequenciaExportacao(conn(), 1, QStringLiteral("frRelRazao")), 0);

    int reservada = 0;
    const TEscopoConfigTela nova = ConfigTelaDados::Escopo(conn(), pedidoConfig(tscExportacao, 5, 1), true, &reservada);
    EXPECT_EQ(reservada, 8);
    EXPECT_EQ(nova.valores.last().toInt(), 8);
    ConfigTelaDados::Gravar(conn(), nova, {{QStringLiteral("edDiretorio"), 0, QStringLiteral("/tmp/a")}});
    const TEscopoConfigTela outra = ConfigTelaDados::Escopo(conn(), pedidoConfig(tscExportacao, 5, 1), true, &reservada);
    EXPECT_EQ(reservada, 9);
    ConfigTelaDados::Gravar(conn(), outra, {{QStringLiteral("edDiretorio"), 0, QStringLiteral("/tmp/b")}});

    // Reading with no sequence: the latest of the screen, nothing reserved.
    reservada = 0;
    const TEscopoConfigTela lida = ConfigTelaDados::Escopo(conn(), pedidoConfig(tscExportacao, 5, 1), false, &reservada);
    EXPECT_EQ(reservada, 0);
    EXPECT_EQ(valores(lida), QStringList({"edDiretorio[0]=/tmp/b"}));
    EXPECT_EQ(valores(ConfigTelaDados::Escopo(conn(), pedidoConfig(tscExportacao, 5, 1, 8), false)),
              QStringList({"edDiretorio[0]=/tmp/a"}));
    // Another company numbers its own.
    ConfigTelaDados::Escopo(conn(), pedidoConfig(tscExportacao, 5, 2), true, &reservada);
    EXPECT_EQ(reservada, 1);
}

TEST_P(ConfigTelaDadosTest, AScopeOutsideTheFixedListsIsRefused)
{
    const TEscopoConfigTela boa = ConfigTelaDados::Escopo(conn(), pedidoConfig(tscConfigPadrao, 0, 1), false);
    TEscopoConfigTela tabela = boa;
    tabela.tabela = QStringLiteral("TUSUARIO");
    TEscopoConfigTela coluna = boa;
    coluna.colunas[1] = QStringLiteral("BDTELA = BDTELA OR 1");
    TEscopoConfigTela valores = boa;
    valores.valores.removeLast();
    for (const TEscopoConfigTela &ruim : {tabela, coluna, valores}) {
        EXPECT_THROW(ConfigTelaDados::Ler(conn(), ruim), EDatabase);
        EXPECT_THROW(ConfigTelaDados::Gravar(conn(), ruim, {{QStringLiteral("a"), 0, QStringLiteral("b")}}), EDatabase);
        EXPECT_THROW(ConfigTelaDados::Apagar(conn(), ruim, QStringLiteral("a")), EDatabase);
    }
}

TEST_P(ConfigTelaDadosTest, UsageCounterAddsUpAndNeverSpoilsTheCallersTransaction)
{
    const HostGlobals antes = hostGlobals();
    hostGlobals().WP_CODIGOUSUARIO = 5;
    ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 4);
    ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 4);
    ContadorUso::Incrementa(conn(), QStringLiteral("frRazao"), 27, 4);
    ContadorUso::Incrementa(conn(), QString(), 27, 4);
    ContadorUso::Incrementa(conn(), QString(150, QLatin1Char('x')), 27, 4);
    ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 3);
    hostGlobals().WP_CODIGOUSUARIO = 6;
    ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 4);

    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 4, 0, QDate(), QString()), 6);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 4, 5, hoje, QString()), 5);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 4, 0, QDate(), QStringLiteral("frLancamento")), 3);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 4, 5, QDate(), QString(100, QLatin1Char('x'))), 1);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 4, 0, hoje.addDays(-1), QString()), 0);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 27, 3, 0, QDate(), QString()), 1);
    EXPECT_EQ(ContadorUso::Quantidade(conn(), 28, 4, 0, QDate(), QString()), 0);

    // Without its table, inside a transaction: nothing counted, the work goes on.
    Sql::exec(conn(), QStringLiteral("DROP TABLE TRESOURCECOUNT"));
    {
        Transaction tx(conn());
        ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 4);
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESA_ITENSREL_CONFIG (BDCODEMP, BDTELA, BDCOMPNAME, BDCOMPINDEX, "
                                         "BDCOMPVALUE) VALUES (1, 't', 'c', 0, 'v')"));
        EXPECT_NO_THROW(tx.commit());
    }
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESA_ITENSREL_CONFIG")).toInt(), 1);
    // Outside one, the failure is only logged.
    EXPECT_NO_THROW(ContadorUso::Incrementa(conn(), QStringLiteral("frLancamento"), 27, 4));
    hostGlobals() = antes;
}

ZORV_ON_EACH_BACKEND(ConfigTelaDadosTest);

} // namespace
} // namespace zorv
