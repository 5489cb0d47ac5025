// The linking screen's side of the cost-centre mapping rows: the queries and link writes
// are the framework's (platform/migracao/ConsultaVinculoDePara.h), on this
// table's columns.

#include "integration/TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR.h"

#include "platform/migracao/ConsultaVinculoDePara.h"

namespace zorv {

// Forwards to the inherited SelectVazio, whose name differs only in the first letter; C++ tells
// the two apart, so this is not a recursive call.
void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::selectVazio() { SelectVazio(); }

bool TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::validaClassificao(int plano, int preparacao)
{
    // The CentroCusto description is what ties the shared check to this table. Each call in this
    // file that takes a description must pass the same one, or it would work on other columns.
    return TConsultaVinculoDePara::ClassificacaoValida(GetConnection(), TDescricaoVinculoDePara::CentroCusto(), plano, preparacao);
}

bool TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::planoVazio(int plano)
{
    // Takes the plan alone, so the answer is not tied to one preparation.
    return TConsultaVinculoDePara::PlanoVazio(GetConnection(), TDescricaoVinculoDePara::CentroCusto(), plano);
}

std::pair<QString, QVariantList> TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::getSQLConsultaTreeView(int plano, int preparacao,
                                                                                       const QString &filtroNo,
                                                                                       bool porClassificacao,
                                                                                       bool filtroRapido)
{
    // Needs no connection because it only builds the statement. The caller must bind the returned
    // values in their order.
    return TConsultaVinculoDePara::SQLConsulta(TDescricaoVinculoDePara::CentroCusto(), plano, preparacao, filtroNo, porClassificacao, filtroRapido);
}

// The caller owns the returned dataset, which is separate from the one this object appends to.
std::unique_ptr<ClientDataSet> TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::getNiveisByClassificacao(int plano, int preparacao,
                                                                                       const QString &classificacao,
                                                                                       int tamanho, bool primeiro)
{
    // tamanho: the children's level (number of "." segments), -1 for the
    // first row under the classification.
    return TConsultaVinculoDePara::Niveis(GetConnection(), TDescricaoVinculoDePara::CentroCusto(), plano, preparacao, classificacao, tamanho,
                                          primeiro);
}

std::unique_ptr<ClientDataSet> TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::getNiveisByGrupo(int plano, int preparacao)
{
    // Takes no classification, unlike getNiveisByClassificacao, so plan and preparation alone
    // select the groups. Ownership of the result passes to the caller here too.
    return TConsultaVinculoDePara::Grupos(GetConnection(), TDescricaoVinculoDePara::CentroCusto(), plano, preparacao);
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::AtualizarConta(TLogEvent *log, int plano, int preparacao, int contaDe,
                                                   int contaPara, int tipoDe, const QString &classificacaoDe,
                                                   bool automatico)
{
    // The link is written through the connection and not through Append and Post, so m_pendentes
    // does not change and CommitRetanning is not called. No transaction is opened here. The log
    // stays the caller's: this method passes the pointer on without checking or freeing it.
    TConsultaVinculoDePara::AtualizaVinculo(GetConnection(), TDescricaoVinculoDePara::CentroCusto(), log, plano, preparacao, contaDe, contaPara,
                                            tipoDe, classificacaoDe, automatico);
}

} // namespace zorv
