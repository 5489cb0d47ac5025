#pragma once
// The cost-centre linking screen's queries and link writes
// (ZORV_CONF_DE_PARA_CENTRO_CUSTO linked through BDCODTPCC_PARA to
// CENTROS_TPCC of the target cost-centre plan): the chart mapping's rules
// (ConsultaVinculoDePara.h) on the cost-centre columns. Cost centres have no
// group: without usable classifications the tree has one root.

#include "platform/migracao/ConsultaVinculoDePara.h"

namespace zorv {

class TVinculoCentroCustoDePara {
public:
    static const TDescricaoVinculoDePara &Descricao() { return TDescricaoVinculoDePara::CentroCusto(); }

    static std::pair<QString, QVariantList> getSQLConsultaTreeView(int plano, int preparacao, const QString &filtroNo,
                                                                   bool porClassificacao, bool filtroRapido)
    {
        return TConsultaVinculoDePara::SQLConsulta(Descricao(), plano, preparacao, filtroNo, porClassificacao,
                                                   filtroRapido);
    }
    static std::unique_ptr<ClientDataSet> getNiveisByClassificacao(Connection &c, int plano, int preparacao,
                                                                   const QString &classificacao, int nivel,
                                                                   bool primeiro)
    {
        return TConsultaVinculoDePara::Niveis(c, Descricao(), plano, preparacao, classificacao, nivel, primeiro);
    }
    static bool validaClassificao(Connection &c, int plano, int preparacao)
    {
        return TConsultaVinculoDePara::ClassificacaoValida(c, Descricao(), plano, preparacao);
    }
    static bool planoVazio(Connection &c, int plano) { return TConsultaVinculoDePara::PlanoVazio(c, Descricao(), plano); }
    static void AtualizarCentro(Connection &c, TLogEvent *log, int plano, int preparacao, int centroDe,
                                int centroPara, int tipoDe, const QString &classificacaoDe, bool automatico)
    {
        TConsultaVinculoDePara::AtualizaVinculo(c, Descricao(), log, plano, preparacao, centroDe, centroPara, tipoDe,
                                                classificacaoDe, automatico);
    }
};

} // namespace zorv
