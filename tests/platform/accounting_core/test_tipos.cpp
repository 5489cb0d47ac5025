// Entry types and the entry data that travels between screens.

#include "AccountingFixture.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/rtl/ListaObj.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace zorv;

namespace {

// Ordinals other parts of the system name.
static_assert(tlZeramento == 9 && tlIntegracaoAtivoImobilizado == 14 && tlIntegracaoEscritaFiscal == 22
              && tlItegracaoRecursosHumanos == 23 && tlIntegracao_com_Lalur_LR == 27 && tlValorPresente == 62
              && tlCopiaLanOnlineNexil_Fiscal == 66 && tlCopiaLanOnlineNexil_FinanceiroAlterado == 71
              && tlLancamentoEmpreendimentoImob == 72 && tlDistribuicaoLucros == 74 && tlTransferenciaResultado == 75
              && tlApuracaoCMVCPVCSV == 82 && tlVariacaoCambial == 83);

const TTypeLancamentos kTodos[] = {
    tlManual, tlPlanilha, tlIntegracaoOnlineFiscal, tlIntegracaoLoteFiscal, tlIntegracaoLoteFolha,
    tlIntegracaoOnlineFinanceiro, tlIntegracaoOnlineFolha, tlZorvantaNet, tlIntegracao_TXT, tlZeramento,
    tlIntegracaoFinanceiro, tlImportacao_Convenio, tlImportacaoFiscalAnterior, tlGeradorIntegracao,
    tlIntegracaoAtivoImobilizado, tlImportacaoExtratoBancario, tlImportacaoViaArquivoTxt, tlImportacaoViaArquivoCSV,
    tlImportadoArquivoTXT_AlteradoAposImportacao, tlTransferenciaEntreEmpresas, tlLancamentoFilial, tlAlteracaoGlobal,
    tlIntegracaoEscritaFiscal, tlItegracaoRecursosHumanos, tlImportacaoECD, tlIntegracaoOnlinePatrimonio,
    tlProvisaoAutomatica, tlIntegracao_com_Lalur_LR, tlPagamentoProvisaoAutomatica, tlValorPresente,
    tlCopiaLanOnlineNexil_Fiscal, tlCopiaLanOnlineNexil_FiscalAlterado, tlCopiaLanOnlineNexil_Folha,
    tlCopiaLanOnlineNexil_FolhaAlterado, tlCopiaLanOnlineNexil_Financeiro, tlCopiaLanOnlineNexil_FinanceiroAlterado,
    tlLancamentoEmpreendimentoImob, tlDistribuicaoLucros, tlTransferenciaResultado, tlApuracaoCMVCPVCSV, tlVariacaoCambial,
};

TEST(TiposLancamentos, KindsCodesAndNames)
{
    // Codes other parts of the system store or look for literally.
    struct Fixo {
        TTypeLancamentos tipo;
        int codigo;
    } fixos[] = {
        {tlManual, 1},       {tlTransferenciaEntreEmpresas, 11}, {tlPlanilha, 9},         {tlZeramento, 10},
        {tlLancamentoFilial, 38}, {tlIntegracaoLoteFiscal, 100},  {tlIntegracaoLoteFolha, 200}, {tlAlteracaoGlobal, 2000},
        {tlImportadoArquivoTXT_AlteradoAposImportacao, 1000}, {tlValorPresente, 26},
    };
    for (const Fixo &f : fixos)
        EXPECT_EQ(TTiposLancamentos::getCodigoTipoLancamento(f.tipo), f.codigo) << int(f.tipo);

    // Every kind has its own code, and the code leads back to the kind.
    QSet<int> codigos;
    for (TTypeLancamentos t : kTodos) {
        const int codigo = TTiposLancamentos::getCodigoTipoLancamento(t);
        EXPECT_FALSE(codigos.contains(codigo)) << codigo;
        codigos.insert(codigo);
        EXPECT_EQ(TTiposLancamentos::getTipoLancamento(codigo), t) << codigo;
        EXPECT_FALSE(TTiposLancamentos::getNomeTipoLancamento(codigo).isEmpty()) << codigo;
    }

    // Generated entries are changed where they were made, never on the entry
    // screen: none of their codes is among the editable ones.
    const QSet<int> editaveis{1, 2, 4, 5, 9, 11, 13, 21, 22, 24, 25, 27, 28, 29, 30, 38,
                              40, 41, 43, 44, 45, 46, 50, 100, 200, 300, 1000, 2000};
    for (TTypeLancamentos t : {tlZeramento, tlTransferenciaResultado, tlIntegracaoAtivoImobilizado, tlIntegracaoEscritaFiscal,
                               tlItegracaoRecursosHumanos, tlIntegracao_com_Lalur_LR, tlLancamentoEmpreendimentoImob,
                               tlValorPresente, tlApuracaoCMVCPVCSV, tlVariacaoCambial})
        EXPECT_FALSE(editaveis.contains(TTiposLancamentos::getCodigoTipoLancamento(t))) << int(t);
    // Every editable code, and every altered form an edit can produce, has a name.
    for (int codigo : editaveis)
        EXPECT_FALSE(TTiposLancamentos::getNomeTipoLancamento(codigo).isEmpty()) << codigo;

    // The choice list: "Todos", then one name per code, each leading back to it.
    const QStringList lista = TTiposLancamentos::getListaTipoLancamento();
    ASSERT_EQ(lista.size(), qsizetype(TTiposLancamentos::Tipos().size()) + 1);
    EXPECT_EQ(lista.first(), QStringLiteral("Todos"));
    EXPECT_EQ(TTiposLancamentos::getCodigoTipoLancamentoDesc(lista.first()), 0);
    for (const TTipoLancamento &t : TTiposLancamentos::Tipos())
        EXPECT_EQ(TTiposLancamentos::getCodigoTipoLancamentoDesc(t.nome), t.codigo) << t.codigo;
    EXPECT_EQ(TTiposLancamentos::getCodigoTipoLancamentoDesc(QStringLiteral("Não existe")), 0);
    EXPECT_TRUE(TTiposLancamentos::getNomeTipoLancamento(-101).isEmpty());
    EXPECT_FALSE(TTiposLancamentos::getTipoLancamento(24).has_value()); // an altered form has no kind
}

TEST(TiposLancamentos, EntryDataTravelsInTheParameterArray)
{
    TListaObj lista;
    auto *dados = lista.AddNew<TDadosLancamento>(7, 42, QDate(2024, 3, 15));
    dados->FValor = Currency::parse(QStringLiteral("1.234,56"));
    dados->FParticipanteCre = 9;
    TListaObj copia = lista;
    const TDadosLancamento *lido = copia.As<TDadosLancamento>(0);
    ASSERT_NE(lido, nullptr);
    EXPECT_EQ(lido->FCodEmp, 7);
    EXPECT_EQ(lido->FChave, 42);
    EXPECT_EQ(lido->FData, QDate(2024, 3, 15));
    EXPECT_EQ(lido->FValor, Currency::fromCents(123456));
    EXPECT_EQ(lido->FParticipanteCre, 9);
    EXPECT_EQ(lido->FDebito, 0);
}

class TiposNoBanco : public AccountingCore {};

TEST_P(TiposNoBanco, TableHoldsTheSameNames)
{
    // A stale name and a code the list does not have are put right.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TIPOS_LANCAMENTOS_PADRAO (BDCODTIPO, BDDESCRICAO) VALUES (1, 'Velho'), (777, 'Sumiu')"));
    TTiposLancamentos::AtualizaTabela(conn());
    TTiposLancamentos::AtualizaTabela(conn());
    QStringList banco, codigo;
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTIPO, BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO ORDER BY BDCODTIPO"));
    while (q.next())
        banco << QString::number(q.value(0).toInt()) + QLatin1Char(' ') + q.value(1).toString();
    for (const TTipoLancamento &t : TTiposLancamentos::Tipos())
        codigo << QString::number(t.codigo) + QLatin1Char(' ') + t.nome;
    EXPECT_EQ(banco, codigo);
}

ZORV_ON_EACH_BACKEND(TiposNoBanco);

} // namespace
