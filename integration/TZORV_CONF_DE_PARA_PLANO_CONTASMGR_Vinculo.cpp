// The linking screen's side of the chart mapping rows: the queries and link writes
// are the framework's (platform/migracao/ConsultaVinculoDePara.h), on this
// table's columns.

#include "integration/TZORV_CONF_DE_PARA_PLANO_CONTASMGR.h"

#include "platform/migracao/ConsultaVinculoDePara.h"

namespace zorv {

// Forwards to the inherited SelectVazio. The two names differ only in case, which C++ treats as
// distinct methods, so this is not a call to itself.
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::selectVazio() { SelectVazio(); }

// Asks about one preparation of the chart. The PlanoContas description passed here and in the
// calls below tells the shared code which table and columns to work on, and it must be the same
// one in all of them so that they look at the same rows.
bool TZORV_CONF_DE_PARA_PLANO_CONTASMGR::validaClassificao(int plano, int preparacao)
{
    return TConsultaVinculoDePara::ClassificacaoValida(GetConnection(), TDescricaoVinculoDePara::PlanoContas(), plano, preparacao);
}

// Takes no preparation, unlike its neighbours: the question is about the target chart alone.
bool TZORV_CONF_DE_PARA_PLANO_CONTASMGR::planoVazio(int plano)
{
    return TConsultaVinculoDePara::PlanoVazio(GetConnection(), TDescricaoVinculoDePara::PlanoContas(), plano);
}

// Only builds the statement: no connection is handed over and nothing is run. The caller must bind
// the returned values in list order, because the text and its values belong together.
std::pair<QString, QVariantList> TZORV_CONF_DE_PARA_PLANO_CONTASMGR::getSQLConsultaTreeView(int plano, int preparacao,
                                                                                       const QString &filtroNo,
                                                                                       bool porClassificacao,
                                                                                       bool filtroRapido)
{
    return TConsultaVinculoDePara::SQLConsulta(TDescricaoVinculoDePara::PlanoContas(), plano, preparacao, filtroNo, porClassificacao, filtroRapido);
}

// The result is a separate dataset that the caller owns through the unique_ptr; it is not this
// manager's own row set.
std::unique_ptr<ClientDataSet> TZORV_CONF_DE_PARA_PLANO_CONTASMGR::getNiveisByClassificacao(int plano, int preparacao,
                                                                                       const QString &classificacao,
                                                                                       int tamanho, bool primeiro)
{
    // tamanho: the children's level (number of "." segments), -1 for the
    // first row under the classification.
    return TConsultaVinculoDePara::Niveis(GetConnection(), TDescricaoVinculoDePara::PlanoContas(), plano, preparacao, classificacao, tamanho,
                                          primeiro);
}

std::unique_ptr<ClientDataSet> TZORV_CONF_DE_PARA_PLANO_CONTASMGR::getNiveisByGrupo(int plano, int preparacao)
{
    return TConsultaVinculoDePara::Grupos(GetConnection(), TDescricaoVinculoDePara::PlanoContas(), plano, preparacao);
}

// Works straight on the connection, with the row named by plano, preparacao and contaDe, and does
// not go through Append, Post or the count of pending rows. The log is passed on as the pointer
// received.
void TZORV_CONF_DE_PARA_PLANO_CONTASMGR::AtualizarConta(TLogEvent *log, int plano, int preparacao, int contaDe,
                                                   int contaPara, int tipoDe, const QString &classificacaoDe,
                                                   bool automatico)
{
    TConsultaVinculoDePara::AtualizaVinculo(GetConnection(), TDescricaoVinculoDePara::PlanoContas(), log, plano, preparacao, contaDe, contaPara,
                                            tipoDe, classificacaoDe, automatico);
}

// Static and without a connection: the group comes from the text alone, so it can be asked before
// any manager exists.
int TZORV_CONF_DE_PARA_PLANO_CONTASMGR::getGrupoConta(const QString &classificacao)
{
    return TConsultaVinculoDePara::GrupoConta(classificacao);
}

} // namespace zorv
