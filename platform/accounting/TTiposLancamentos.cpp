/*
 * Keeps the fixed table of entry types in kLinhas and answers lookups between code, name and kind
 * from it. The first call to indices() turns the table into a list and three hashes, which the
 * lookups then share without changing them. AtualizaTabela goes the other way and copies the same
 * list into the database, so a new or renamed type is entered in kLinhas alone and reaches the
 * stored table at the next call.
 */
#include "platform/accounting/TTiposLancamentos.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>

#include <stdexcept>

namespace zorv {

namespace {

// The kind is a plain int here so that -1 can mark a row without one; indices() turns that into an
// empty optional.
struct TipoDaTabela {
    int codigo;
    const char *nome; // UTF-8
    int tipo;         // ordinal of the kind, or -1
};

// The vocabulary of entry types.
//
// Rules the codes follow, which the screens rely on:
//  - entries typed by hand are 1; one transferred to another company 11;
//  - the generated types (closing, result transfer, online integrations,
//    present value, cost of goods, exchange variation …) are never among
//    the types a user may edit on the entry screen;
//  - an edited import takes 1000; edited template, transfer, provision and
//    online-copy entries take the code after theirs (9→24, 11→25, 27→28,
//    29→30, 40→41, 43→44, 45→46);
//  - 100 and 200 are the batch integrations of the fiscal books and the
//    payroll, 2000 an entry changed by the bulk alteration.
constexpr TipoDaTabela kLinhas[] = {
    {1, "Lançamento manual", tlManual},
    {2, "Importação via arquivo CSV", tlImportacaoViaArquivoCSV},
    {3, "Integração online com o sistema fiscal", tlIntegracaoOnlineFiscal},
    {4, "Integração por arquivo texto", tlIntegracao_TXT},
    {5, "Importação de convênio", tlImportacao_Convenio},
    {9, "Lançamento de planilha", tlPlanilha},
    {10, "Zeramento das contas de resultado", tlZeramento},
    {11, "Lançamento transferido para outra empresa", tlTransferenciaEntreEmpresas},
    {12, "Transferência do resultado", tlTransferenciaResultado},
    {13, "Gerador de integração", tlGeradorIntegracao},
    {14, "Integração com o ativo imobilizado", tlIntegracaoAtivoImobilizado},
    {15, "Lançamento do Zorvanta Net", tlZorvantaNet},
    {21, "Importação de extrato bancário", tlImportacaoExtratoBancario},
    {22, "Importação via arquivo TXT", tlImportacaoViaArquivoTxt},
    {23, "Integração online com os recursos humanos", tlItegracaoRecursosHumanos},
    {24, "Lançamento de planilha alterado", -1},
    {25, "Lançamento transferido alterado", -1},
    {26, "Ajuste a valor presente", tlValorPresente},
    {27, "Provisão automática", tlProvisaoAutomatica},
    {28, "Provisão automática alterada", -1},
    {29, "Pagamento de provisão automática", tlPagamentoProvisaoAutomatica},
    {30, "Pagamento de provisão automática alterado", -1},
    {31, "Lançamento de empreendimento imobiliário", tlLancamentoEmpreendimentoImob},
    {32, "Integração com o LALUR", tlIntegracao_com_Lalur_LR},
    {33, "Apuração do CMV/CPV/CSV", tlApuracaoCMVCPVCSV},
    {34, "Variação cambial", tlVariacaoCambial},
    {37, "Integração online com a escrita fiscal", tlIntegracaoEscritaFiscal},
    {38, "Lançamento na filial", tlLancamentoFilial},
    {39, "Integração online com o controle patrimonial", tlIntegracaoOnlinePatrimonio},
    {40, "Cópia online de lançamento do sistema fiscal", tlCopiaLanOnlineNexil_Fiscal},
    {41, "Cópia online de lançamento do sistema fiscal alterada", tlCopiaLanOnlineNexil_FiscalAlterado},
    {43, "Cópia online de lançamento da folha de pagamento", tlCopiaLanOnlineNexil_Folha},
    {44, "Cópia online de lançamento da folha de pagamento alterada", tlCopiaLanOnlineNexil_FolhaAlterado},
    {45, "Cópia online de lançamento do sistema financeiro", tlCopiaLanOnlineNexil_Financeiro},
    {46, "Cópia online de lançamento do sistema financeiro alterada", tlCopiaLanOnlineNexil_FinanceiroAlterado},
    {47, "Distribuição de lucros", tlDistribuicaoLucros},
    {48, "Juros sobre capital próprio", tlJurosSobCap},
    {49, "Migração contábil", tlMigracaoContabil},
    {50, "Importação do arquivo da ECD", tlImportacaoECD},
    {100, "Integração com a escrita fiscal", tlIntegracaoLoteFiscal},
    {200, "Integração com a folha de pagamento", tlIntegracaoLoteFolha},
    {300, "Importação do sistema fiscal anterior", tlImportacaoFiscalAnterior},
    {400, "Integração com o sistema financeiro", tlIntegracaoFinanceiro},
    {600, "Integração online com o sistema financeiro", tlIntegracaoOnlineFinanceiro},
    {601, "Integração online com a folha de pagamento", tlIntegracaoOnlineFolha},
    {1000, "Lançamento importado alterado", tlImportadoArquivoTXT_AlteradoAposImportacao},
    {2000, "Lançamento alterado pela troca global", tlAlteracaoGlobal},
};

// The maps do not all hold the same thing: porCodigo gives a position in tipos, while porTipo and
// porNome give a code. The positions hold as long as tipos keeps the order in which it was filled.
struct IndicesDosTipos {
    std::vector<TTipoLancamento> tipos;
    QHash<int, int> porCodigo;  // code → position
    QHash<int, int> porTipo;    // ordinal → code
    QHash<QString, int> porNome; // name → code
};

const IndicesDosTipos &indices()
{
    // A function-local static is built once, on first use, and C++ makes other threads wait until
    // that is done. The references handed out by Tipos() therefore stay valid until the program
    // shuts down.
    static const IndicesDosTipos ix = [] {
        IndicesDosTipos out;
        for (const TipoDaTabela &l : kLinhas) {
            TTipoLancamento t;
            t.codigo = l.codigo;
            t.nome = QString::fromUtf8(l.nome);
            // The test is >= 0 because ordinal 0 is a real kind, tlManual. A row with -1, such as
            // code 24, gets no entry in porTipo and keeps its tipo empty.
            if (l.tipo >= 0) {
                t.tipo = static_cast<TTypeLancamentos>(l.tipo);
                out.porTipo.insert(l.tipo, l.codigo);
            }
            // The size before push_back is the position the row is about to take: code 9 is the
            // sixth row, so it is stored with position 5. This line must stay ahead of the
            // push_back.
            out.porCodigo.insert(l.codigo, int(out.tipos.size()));
            // QHash::insert replaces the value of an existing key, so two rows with the same name
            // would leave just the later code reachable by name. Names in kLinhas have to stay
            // distinct.
            out.porNome.insert(t.nome, l.codigo);
            out.tipos.push_back(std::move(t));
        }
        return out;
    }();
    return ix;
}

} // namespace

const std::vector<TTipoLancamento> &TTiposLancamentos::Tipos() { return indices().tipos; }

int TTiposLancamentos::getCodigoTipoLancamento(TTypeLancamentos tipo)
{
    // A kind without a row in kLinhas raises an exception instead of returning a number, so a new
    // enumerator needs its row before it is used here.
    const auto it = indices().porTipo.constFind(int(tipo));
    if (it == indices().porTipo.cend())
        throw std::invalid_argument("tipo de lançamento sem código: " + std::to_string(int(tipo)));
    return it.value();
}

QString TTiposLancamentos::getNomeTipoLancamento(int codigo)
{
    const auto it = indices().porCodigo.constFind(codigo);
    return it == indices().porCodigo.cend() ? QString() : indices().tipos[size_t(it.value())].nome;
}

std::optional<TTypeLancamentos> TTiposLancamentos::getTipoLancamento(int codigo)
{
    const auto it = indices().porCodigo.constFind(codigo);
    // An empty result has two meanings: the code is unknown, or it is known but has no kind, as
    // with 24. getNomeTipoLancamento tells them apart, since it returns a name for the second.
    return it == indices().porCodigo.cend() ? std::nullopt : indices().tipos[size_t(it.value())].tipo;
}

QStringList TTiposLancamentos::getListaTipoLancamento()
{
    QStringList out{TextoTodos()};
    for (const TTipoLancamento &t : Tipos())
        out << t.nome;
    return out;
}

int TTiposLancamentos::getCodigoTipoLancamentoDesc(const QString &descricao)
{
    // 0 can stand for "no type" because no row of kLinhas uses it as a code. Outer spaces are
    // ignored, but case and accents must match.
    return indices().porNome.value(descricao.trimmed(), 0);
}

void TTiposLancamentos::AtualizaTabela(Connection &c)
{
    Transaction tx(c);
    QStringList marcadores;
    QVariantList codigos;
    Sql::Statement grava(c, Dialect::upsert(QStringLiteral("TIPOS_LANCAMENTOS_PADRAO"),
                                            {QStringLiteral("BDCODTIPO"), QStringLiteral("BDDESCRICAO")},
                                            {QStringLiteral("BDCODTIPO")}));
    // The loop writes the rows and also gathers one placeholder and one code per type, so the
    // delete below binds exactly the codes just written.
    for (const TTipoLancamento &t : Tipos()) {
        grava.exec({t.codigo, t.nome});
        marcadores << QStringLiteral("?");
        codigos << t.codigo;
    }
    // kLinhas is never empty, so the NOT IN list always has at least one code. Any other code in
    // the table is removed before the commit.
    Sql::exec(c,
              QStringLiteral("DELETE FROM TIPOS_LANCAMENTOS_PADRAO WHERE BDCODTIPO NOT IN (%1)")
                  .arg(marcadores.join(QStringLiteral(", "))),
              codigos);
    tx.commit();
}

} // namespace zorv
