// The cost-centre mapping engine's differences from the chart's: its
// checks ("Tipo CC", kinds 0 and 1 only), the "#" marker that stores an
// empty alias as an empty text, the older line's table read in its own
// order with an unknown kind rejected, its empty-table message, a second
// run, and the linking screen it asks for.

#include "tests/integration/DeParaEngineFixture.h"

#include "integration/IntegracaoDeParaCentroCusto.h"

namespace zorv::test {
namespace {

// Every run goes through a new engine over the same database and temporary folder, so what carries
// from one run to the next is the stored rows and the files, not engine state.
class DeParaEngineCentroCusto : public DeParaEngineBase {
protected:
    // Plan 30 is fixed here, and centros() and centro() rely on the same number. The engine comes
    // back ready except for its source: the caller still has to set the layout and file edits, or
    // the table number and folder, before Execute().
    std::unique_ptr<TIntegracaoDeParaCentroCustoMgr> engine(TTipoIntegracaoDePara tipo, int preparacao)
    {
        auto e = std::make_unique<TIntegracaoDeParaCentroCustoMgr>();
        e->Inicializa();
        liga(*e);
        e->FedCentroCusto = edit(QStringLiteral("30"));
        e->FedPreparacao = edit(QString::number(preparacao));
        e->FTipo = tipo;
        return e;
    }
    // Uses layout 4 and preparation 1, so a test must first insert layout 4 with layout(), and
    // reads its rows back with centros(1).
    std::unique_ptr<TIntegracaoDeParaCentroCustoMgr> rodaArquivo(const QString &caminho)
    {
        auto e = engine(tiGerador, 1);
        e->FedGerador = edit(QStringLiteral("4"));
        e->FedArquivo = edit(caminho);
        e->Execute();
        return e;
    }
    // The table number selects a file in the temporary folder: 3 reads TPCC0003.csv. Preparation
    // defaults to 2, which keeps these rows apart from those of rodaArquivo().
    std::unique_ptr<TIntegracaoDeParaCentroCustoMgr> rodaPrismo(int numero, int preparacao = 2)
    {
        auto e = engine(tiPrismo, preparacao);
        e->FedCCPrismo = edit(QString::number(numero));
        e->FedCaminho = edit(m_dir.path());
        e->Execute();
        return e;
    }
    // Rows come back by code, not in the order the source gave them, so expected lists must be
    // written in code order.
    std::vector<QStringList> centros(int preparacao)
    {
        return linhasSql(QStringLiteral("SELECT BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, BDCTALON_DE, BDNOMCTA_DE, "
                                        "BDAPECTA_DE, BDTIPCTA_DE, BDTIPCC_DE, BDCTALONNIVEL1, BDCODTPCC_PARA "
                                        "FROM ZORV_CONF_DE_PARA_CENTRO_CUSTO WHERE BDCODCENTRO = 30 AND BDCODPREP = ? "
                                        "ORDER BY BDCODTPCC_DE"),
                         {preparacao});
    }
    // The values follow the column order of the SELECT in centros(). The closing "<null>" is
    // BDCODTPCC_PARA, which stays null until a row is linked; an empty alias is passed as "" and
    // so does not match a null column.
    static QStringList centro(int preparacao, const char *codigo, const char *classificacao, const char *nome,
                              const char *apelido, const char *tipo, const char *tipoCC, const char *nivel1)
    {
        return {QStringLiteral("30"),           QString::number(preparacao),    QString::fromUtf8(codigo),
                QString::fromUtf8(classificacao), QString::fromUtf8(nome),      QString::fromUtf8(apelido),
                QString::fromUtf8(tipo),        QString::fromUtf8(tipoCC),      QString::fromUtf8(nivel1),
                QStringLiteral("<null>")};
    }
};

TEST_P(DeParaEngineCentroCusto, ArquivoTipoCCEApelidoVazio)
{
    layout(QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO"), 4, 2, 1,
           {{QStringLiteral("Código"), 1}, {QStringLiteral("Classificação"), 2}, {QStringLiteral("Nome da conta"), 3},
            {QStringLiteral("Apelido"), 4}, {QStringLiteral("Tipo"), 5}, {QStringLiteral("Tipo de CC"), 6}});
    const auto e = rodaArquivo(arquivo(QStringLiteral("cc.csv"),
                                       "Codigo;Classificacao;Nome;Apelido;Tipo;TipoCC\n"
                                       "1;01;ADMINISTRATIVO;;0;0\n"           // 2: alias stored as ""
                                       "2;01.001;Diretoria;DIR;1;1\n"         // 3
                                       "3;01.002;Tipo de CC dois;;1;2\n"      // 4
                                       "4;01.003;Tipo dois;;2;0\n"            // 5
                                       "2;01.004;Repetido;;1;0\n"             // 6
                                       "Total: 5\n"));                        // 7 discarded
    const QString p = QStringLiteral("Linha %1 do arquivo, campo \"%2\"");
    const std::vector<DeParaEngineLinha> esperado{
        atencao(p.arg(4).arg(QStringLiteral("Tipo CC")) + QStringLiteral(": Valor inválido! Valores esperados: [0, 1].")),
        atencao(p.arg(5).arg(QStringLiteral("Tipo da conta")) + QStringLiteral(": Valor inválido! Valores esperados: [0, 1].")),
        atencao(p.arg(6).arg(QStringLiteral("Código")) + QStringLiteral(": Código já informado, verifique o arquivo.")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    // Only codes 1 and 2 survive, and of the two rows with code 2 the first is kept. The last
    // value is the classification without leading zeros in each level: 01.001 becomes 1.1.
    const std::vector<QStringList> gravados{
        centro(1, "1", "01", "ADMINISTRATIVO", "", "0", "0", "1"),
        centro(1, "2", "01.001", "Diretoria", "DIR", "1", "1", "1.1"),
    };
    EXPECT_EQ(centros(1), gravados);
    EXPECT_EQ(listasMostradas(), 1);
    // Rejected lines do not hold back the linking step; it is requested once, after the good rows
    // are stored.
    EXPECT_EQ(e->VinculosChamados(), 1);
}

TEST_P(DeParaEngineCentroCusto, PrismoOrdemDaTabelaTipoDesconhecidoEVazia)
{
    // In the table's own order: the first of two rows with code 7 wins,
    // though its classification sorts after the second's.
    arquivo(QStringLiteral("TPCC0003.csv"),
            "bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA\n"
            "7;2;Segundo;;a\n"
            "7;1;Primeiro;PRI;T\n"
            "5;3;Kind X;;X\n"
            "6;4;Sem tipo;;\n"
            "0;5;Zero;;A\n");
    const auto e = rodaPrismo(3);
    // Messages follow the table's order too. Kind X and a blank kind are both rejected, unlike in
    // the chart, where X is stored as kind 2. The first message carries the repeated code 7, while
    // the others name the account by its code.
    const std::vector<DeParaEngineLinha> esperado{
        atencao(QStringLiteral("Linha 7 do arquivo, campo \"Código\": Código já informado, verifique o arquivo.")),
        atencao(QStringLiteral("Conta 5 do plano 30, campo \"Tipo da conta\": Valor inválido!")),
        atencao(QStringLiteral("Conta 6 do plano 30, campo \"Tipo da conta\": Valor inválido!")),
        atencao(QStringLiteral("Conta 0 do plano 30, campo \"Código\": Conteúdo inválido, verifique cadastro da conta.")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    // A lower-case "a" counts as an account and gives kind 1. The table has no cost-centre kind
    // column, and 0 is stored for it.
    const std::vector<QStringList> gravados{centro(2, "7", "2", "Segundo", "", "1", "0", "2")};
    EXPECT_EQ(centros(2), gravados);

    // A second run on the pair reads nothing and still opens the linking screen.
    arquivo(QStringLiteral("TPCC0003.csv"), "bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA\n9;9;Novo;;A\n");
    const auto segunda = rodaPrismo(3);
    // Code 9 is valid, so an empty list alone would not show that the file was skipped; the
    // unchanged rows in the next check do.
    EXPECT_TRUE(linhas(*segunda).empty());
    EXPECT_EQ(centros(2), gravados);
    EXPECT_EQ(segunda->VinculosChamados(), 1);

    // An empty table: its own message.
    arquivo(QStringLiteral("tpcc0004.csv"), "bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA\n");
    // The first run already showed its list, so the record is emptied for the size check below to
    // count this run alone.
    m_dialogos->clear();
    // Preparation 3 is needed because plan 30 with preparation 2 already has rows, and the table
    // would not be read. The lower-case file name also checks that the table is found whatever its
    // case.
    const auto vazia = rodaPrismo(4, 3);
    ASSERT_EQ(m_dialogos->shown().size(), 1u);
    EXPECT_EQ(m_dialogos->shown()[0].text, QStringLiteral("O plano de centro de custo informado está vazio."));
    EXPECT_EQ(vazia->VinculosChamados(), 1);
}

// Without the test switch the engine asks the launcher for the cost-centre
// linking screen with [plan edit, preparation edit, source kind].
TEST_P(DeParaEngineCentroCusto, AbreOVinculoPeloNomeDaClasse)
{
    DeParaEngineLancador lancador;
    // The launcher is shared beyond this test, so the earlier one is kept to be put back.
    TLancadorTelas *antes = lancadorTelas();
    setLancadorTelas(&lancador);
    arquivo(QStringLiteral("TPCC0001.csv"), "bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA\n1;1;Geral;;A\n");
    auto e = engine(tiPrismo, 1);
    // Undoes the setting made by liga(), so that the request really reaches the launcher.
    e->SetAbreVinculo(true);
    e->FedCCPrismo = edit(QStringLiteral("1"));
    e->FedCaminho = edit(m_dir.path());
    e->Execute();
    // Must come before the ASSERT below, which leaves the function on failure: the shared pointer
    // would then still point at the local lancador after its destruction.
    setLancadorTelas(antes);
    EXPECT_EQ(e->VinculosChamados(), 1);
    EXPECT_EQ(lancador.classe, QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView"));
    ASSERT_EQ(lancador.parametros.Count(), 3);
    // Compares addresses, not texts: the screen must receive the very edits the engine holds.
    EXPECT_EQ(lancador.parametros.Obj(0), e->FedCentroCusto.data());
    EXPECT_EQ(lancador.parametros.Obj(1), e->FedPreparacao.data());
    EXPECT_EQ(lancador.parametros.Integer(2), qint64(tiPrismo));
    // The row is stored as well, so the real linking path does not replace the import.
    EXPECT_EQ(centros(1).size(), 1u);
}

// TEST_P only declares the cases; they run once this instantiates them for the database backends.
ZORV_ON_EACH_BACKEND(DeParaEngineCentroCusto);

} // namespace
} // namespace zorv::test
