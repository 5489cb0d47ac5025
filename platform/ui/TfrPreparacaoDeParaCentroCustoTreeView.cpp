/*
 * Adapts the shared linking screen to cost centres by supplying its title, the list of possible
 * targets and three extra source columns.
 */
#include "platform/ui/TfrPreparacaoDeParaCentroCustoTreeView.h"

#include "platform/migracao/VinculoCentroCustoDePara.h"
#include "platform/ui/TConsultaGrupoDAO.h"

namespace zorv {

TfrPreparacaoDeParaCentroCustoTreeView::TfrPreparacaoDeParaCentroCustoTreeView(QWidget *parent)
    : TfrVinculoDePara_Padrao_QZM(TVinculoCentroCustoDePara::Descricao(), parent)
{
    setObjectName(QStringLiteral("frPreparacaoDeParaCentroCustoTreeView"));
    setWindowTitle(QStringLiteral("Preparação de/para centro de custo"));
}

std::vector<TDestinoVinculoDePara> TfrPreparacaoDeParaCentroCustoTreeView::LeDestinos()
{
    // The targets are the centres of the plan held in FPlano, read through the screen's own
    // connection.
    return TVinculoAutomaticoDePara::LeCentrosPlano(Conexao(), FPlano);
}

void TfrPreparacaoDeParaCentroCustoTreeView::MontaColunasOcultas()
{
    const QList<QPair<QString, QString>> ocultas{{QStringLiteral("BDAPECTA_DE"), QStringLiteral("Apelido")},
                                                 {QStringLiteral("BDTIPCTA_DE"), QStringLiteral("Tipo")},
                                                 {QStringLiteral("BDTIPCC_DE"), QStringLiteral("Tipo de CC")}};
    // Each column is added first and then hidden, since its index can only be looked up by name
    // once it exists in the grid.
    for (const auto &[campo, caption] : ocultas) {
        grGrid->AddColuna(campo, caption);
        grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(campo), false);
    }
}

} // namespace zorv
