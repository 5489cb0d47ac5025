/*
 * Supplies the Portuguese wording that reports ask for by key, from one constant table.
 * TextoPadrao does the lookup, and both GetCampoIdiomaItens and ExisteItem go through it, so they
 * agree on which keys exist. The language set on either manager does not change a result here: the
 * item texts come from the same table, and the translation of account names leaves the data set
 * alone and reports zero replacements.
 */
#include "platform/report/ReportIdiomas.h"

#include "platform/db/ClientDataSet.h"

#include <QHash>

namespace zorv {

namespace {

// The Portuguese texts of the items the report titles and templates use.
const QHash<QString, QString> &textosPadrao()
{
    // Built on the first call and then shared for the rest of the run; C++ guarantees that a local
    // static is initialised once, even with several threads. Keys must be written in capitals
    // without outer blanks, because TextoPadrao brings the requested key to that form and a key
    // written otherwise would never be found. Some entries are date patterns, not wording: in
    // "dd/mm/yyyy" the mm is meant as the month.
    static const QHash<QString, QString> textos = {
        {QStringLiteral("C_TOTAL"), QStringLiteral("Total")},
        {QStringLiteral("C_FROM"), QStringLiteral("de")},
        {QStringLiteral("C_TO"), QStringLiteral("a")},
        {QStringLiteral("C_DE"), QStringLiteral("de")},
        {QStringLiteral("C_A"), QStringLiteral("a")},
        {QStringLiteral("C_NUMERO"), QStringLiteral("Número")},
        {QStringLiteral("C_FORMATO_DATA"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("C_FORMATO_REFERENCIA"), QStringLiteral("mm/yyyy")},
        {QStringLiteral("C_GRUPO_ECONOMICO"), QStringLiteral("Grupo econômico")},
        {QStringLiteral("C_EMPRESA"), QStringLiteral("Empresa")},
        {QStringLiteral("C_PAGINA"), QStringLiteral("Página")},
        {QStringLiteral("C_FOLHA"), QStringLiteral("Folha")},
        {QStringLiteral("C_CONTABILIZACAO_FISCAL"), QStringLiteral("Contabilização fiscal")},
        {QStringLiteral("C_CONTABILIZACAO_SOCIETARIA"), QStringLiteral("Contabilização societária")},
        {QStringLiteral("C_TITULO_BALANCETE"), QStringLiteral("Balancete")},
        {QStringLiteral("C_TITULO_BALANCETE_CONSOLIDADO"), QStringLiteral("Balancete consolidado")},
        {QStringLiteral("C_TITULO_BALANCO_PATRIMONIAL"), QStringLiteral("Balanço patrimonial")},
        {QStringLiteral("C_TITULO_BALANCO_PATR_CONSOLID"), QStringLiteral("Balanço patrimonial consolidado")},
        {QStringLiteral("C_TITULO_BALANCO_PATR_DUAS_COL"), QStringLiteral("Balanço patrimonial")},
        {QStringLiteral("C_TITULO_BALANCO__DUAS_CONSOLI"), QStringLiteral("Balanço patrimonial consolidado")},
        {QStringLiteral("C_TITULO_BALAN_COMPARA_FILIAIS"), QStringLiteral("Balancete comparativo por filiais")},
        {QStringLiteral("C_TITULO_BALANCO_RESULTADO_ECO"), QStringLiteral("Balanço de resultado econômico")},
        {QStringLiteral("C_TITULO_BALANCO_CLIENTES"), QStringLiteral("Saldos de clientes e fornecedores")},
        {QStringLiteral("C_TITULO_RAZAO"), QStringLiteral("Razão")},
        {QStringLiteral("C_TITULO_RAZAO_CONSOLIDADO"), QStringLiteral("Razão consolidado")},
        {QStringLiteral("C_TITULO_RAZAO_DIARIO"), QStringLiteral("Razão diário")},
        {QStringLiteral("C_TITULO_LIVRO_CAIXA"), QStringLiteral("Livro caixa")},
        {QStringLiteral("C_TITULO_LIVRO_CAIXA_RURAL"), QStringLiteral("Livro caixa do produtor rural")},
        {QStringLiteral("C_TITULO_DIARIO"), QStringLiteral("Livro diário")},
        {QStringLiteral("C_TITULO_DIARIO_CONSOLIDADO"), QStringLiteral("Livro diário consolidado")},
        {QStringLiteral("C_COMPARATIVO_MENSAL"), QStringLiteral("Comparativo mensal")},
        {QStringLiteral("C_COMPARATIVO_TRIMESTRAL"), QStringLiteral("Comparativo trimestral")},
        {QStringLiteral("C_COMPARATIVO_ANUAL"), QStringLiteral("Comparativo anual")},
        {QStringLiteral("C_DRE"), QStringLiteral("Demonstração do resultado do exercício")},
        {QStringLiteral("C_DRE_CONSOLIDADO"), QStringLiteral("Demonstração do resultado do exercício consolidada")},
        {QStringLiteral("C_DID"), QStringLiteral("Demonstrativo de índices diversos")},
        {QStringLiteral("C_DLPA"), QStringLiteral("Demonstração dos lucros e prejuízos acumulados")},
        {QStringLiteral("C_DMPL"), QStringLiteral("Demonstração das mutações do patrimônio líquido")},
        {QStringLiteral("C_DOAR"), QStringLiteral("Demonstração das origens e aplicações de recursos")},
        {QStringLiteral("C_DFC"), QStringLiteral("Demonstração dos fluxos de caixa")},
        {QStringLiteral("C_DVA"), QStringLiteral("Demonstração do valor adicionado")},
        {QStringLiteral("C_DRA"), QStringLiteral("Demonstrativo do resultado abrangente")},
        {QStringLiteral("C_ORCADO_REALIZADO"), QStringLiteral("Orçado x realizado")},
        {QStringLiteral("C_ANALISE_VERTICAL"), QStringLiteral("Análise vertical")},
        {QStringLiteral("C_ANALISE_HORIZONTAL"), QStringLiteral("Análise horizontal")},
        {QStringLiteral("C_ANALISE_VERTICAL_TITULO"), QStringLiteral("Análise vertical por título")},
        {QStringLiteral("C_ANALISE_VERTICAL_HORIZONTAL"), QStringLiteral("Análise vertical e horizontal")},
        {QStringLiteral("C_ANALISE_POR_NIVEL"), QStringLiteral("Análise por nível")},
        {QStringLiteral("C_SALDO_ATUAL"), QStringLiteral("Saldo atual")},
        {QStringLiteral("C_SALDO_ANTERIOR"), QStringLiteral("Saldo anterior")},
        {QStringLiteral("C_MOVIMENTO"), QStringLiteral("Movimento")},
        {QStringLiteral("C_DEBITO"), QStringLiteral("Débito")},
        {QStringLiteral("C_CREDITO"), QStringLiteral("Crédito")},
        {QStringLiteral("C_PERIODO_ATUAL"), QStringLiteral("Período atual")},
        {QStringLiteral("C_PERIODO_ANTERIOR"), QStringLiteral("Período anterior")},
    };
    // Handed out by reference, so repeated calls reach the same table. TextoPadrao depends on this
    // when it compares an iterator from one call with the end from another.
    return textos;
}

} // namespace

// The owner becomes the Qt parent and deletes this object with itself; with a null owner the
// creator has to delete it.
TCONF_ITENS_IDIOMASMGR::TCONF_ITENS_IDIOMASMGR(QObject *owner) : QObject(owner)
{
    // The object name lets QObject::findChild locate the manager under its owner, so changing it
    // would break a lookup by that name.
    setObjectName(QStringLiteral("FDAO_Itens"));
}

QString TCONF_ITENS_IDIOMASMGR::TextoPadrao(const QString &chave, bool *existe)
{
    // Makes the lookup indifferent to case and outer blanks: " c_total " finds "C_TOTAL" and gives
    // "Total".
    const QString k = chave.trimmed().toUpper();
    const auto it = textosPadrao().constFind(k);
    // existe is optional and is written for both outcomes, so the caller need not set it
    // beforehand.
    if (existe)
        *existe = it != textosPadrao().constEnd();
    // An unknown key comes back as the caller wrote it, not in the trimmed capitals used for the
    // search.
    return it != textosPadrao().constEnd() ? *it : chave;
}

QString TCONF_ITENS_IDIOMASMGR::GetCampoIdiomaItens(const QString &chave) const
{
    // No language has texts of its own yet: every language reads Portuguese.
    return TextoPadrao(chave);
}

// Relies on the flag and discards the text, since the text alone does not say whether it was found
// or is the key handed back.
bool TCONF_ITENS_IDIOMASMGR::ExisteItem(const QString &chave) const
{
    bool existe = false;
    TextoPadrao(chave, &existe);
    return existe;
}

// The list is empty, so a screen that fills a chooser from it must cope with having no entries.
std::vector<std::pair<int, QString>> TCONF_ITENS_IDIOMASMGR::Idiomas() const { return {}; }

TPLANO_PADRAO_IDIOMASMGR::TPLANO_PADRAO_IDIOMASMGR(QObject *owner) : QObject(owner)
{
    // Differs from the name of the item manager, so both can live under one owner and be told
    // apart by name.
    setObjectName(QStringLiteral("FDAO_Planos"));
}

// Leaves the rows and the current position of dados as they were, so it can be called at any point
// while a report is prepared. The answer 0 means that no name was replaced, not that the call
// failed. The -1 for "current language" is not resolved, as no argument affects the result.
int TPLANO_PADRAO_IDIOMASMGR::GetTraduzNomeContas(ClientDataSet &dados, int tipo, int plano, int idioma,
                                                  const QString &campoChave, const QString &campoNome)
{
    Q_UNUSED(dados);
    Q_UNUSED(tipo);
    Q_UNUSED(plano);
    Q_UNUSED(campoChave);
    Q_UNUSED(campoNome);
    Q_UNUSED(idioma);
    // There is no table of translated names: the Portuguese names stay.
    return 0;
}

} // namespace zorv
