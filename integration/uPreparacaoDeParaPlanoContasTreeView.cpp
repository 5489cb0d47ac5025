/*
 * Fits the general linking screen to the chart of accounts. The base class asks for queries, tree
 * levels and link updates through virtual methods, and these are passed to one manager along with
 * the target chart (FPlano) and the preparation (FPreparacao). setDaoFactory creates that manager,
 * so it has to run before the other overrides. On top of the base, a toolbar button fills an empty
 * target chart from the source accounts: it is enabled once the tree levels are known, checked
 * again on the click, and followed by a reload of the grid.
 */
#include "integration/uPreparacaoDeParaPlanoContasTreeView.h"

#include "integration/TZORV_CONF_DE_PARA_PLANO_CONTASMGR.h"
#include "platform/migracao/CriaPlanoDePara.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QStyle>
#include <QToolButton>

namespace zorv {

TfrPreparacaoDeParaPlanoContasTreeView::TfrPreparacaoDeParaPlanoContasTreeView(QWidget *parent)
    : TfrVinculoDePara_Padrao_QZM(TDescricaoVinculoDePara::PlanoContas(), parent)
{
    setObjectName(QStringLiteral("frPreparacaoDeParaPlanoContasTreeView"));
    setWindowTitle(QStringLiteral("Preparação de/para plano de contas"));
    spCriarContas = tbBarraConsulta->AddButton(QStringLiteral("spCriarContas"), QStringLiteral("Importar contas"),
                                               QStringLiteral("Importa todas as contas contábeis"),
                                               QStyle::SP_ArrowDown);
    // Stays off until AposDefinirNiveis knows how the tree was built and whether the target chart
    // is empty.
    spCriarContas->setEnabled(false);
    // The lambda calls a virtual method, so a subclass that overrides spCriarContasClick receives
    // the click too.
    connect(spCriarContas, &QToolButton::clicked, this, [this] { spCriarContasClick(); });
}

TfrPreparacaoDeParaPlanoContasTreeView::~TfrPreparacaoDeParaPlanoContasTreeView() = default;

TDAOFactory *TfrPreparacaoDeParaPlanoContasTreeView::setDaoFactory()
{
    // FDAOPreparacao starts null and the overrides below use it unchecked, so it is set before the
    // base class does its own setup. The factory returned is the one the base supplies.
    FDAOPreparacao = TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CreateMgr(this, true);
    FDAOPreparacao->selectVazio();
    return TfrVinculoDePara_Padrao_QZM::setDaoFactory();
}

std::pair<QString, QVariantList> TfrPreparacaoDeParaPlanoContasTreeView::SQLConsulta(const QString &filtroNo,
                                                                                     bool porClassificacao,
                                                                                     bool filtroRapido)
{
    return FDAOPreparacao->getSQLConsultaTreeView(FPlano, FPreparacao, filtroNo, porClassificacao, filtroRapido);
}

bool TfrPreparacaoDeParaPlanoContasTreeView::ValidaClassificacao()
{
    return FDAOPreparacao->validaClassificao(FPlano, FPreparacao);
}

std::unique_ptr<ClientDataSet> TfrPreparacaoDeParaPlanoContasTreeView::NiveisPorClassificacao(
    const QString &classificacao, int nivel, bool primeiro)
{
    return FDAOPreparacao->getNiveisByClassificacao(FPlano, FPreparacao, classificacao, nivel, primeiro);
}

std::unique_ptr<ClientDataSet> TfrPreparacaoDeParaPlanoContasTreeView::NiveisPorGrupo()
{
    return FDAOPreparacao->getNiveisByGrupo(FPlano, FPreparacao);
}

void TfrPreparacaoDeParaPlanoContasTreeView::AtualizaVinculo(int codigoDe, int codigoPara, int tipoDe,
                                                             const QString &classificacaoDe, bool automatico)
{
    // FLogEvent is only lent to the manager here; the screen's smart pointer keeps ownership.
    FDAOPreparacao->AtualizarConta(FLogEvent.get(), FPlano, FPreparacao, codigoDe, codigoPara, tipoDe,
                                   classificacaoDe, automatico);
}

std::vector<TDestinoVinculoDePara> TfrPreparacaoDeParaPlanoContasTreeView::LeDestinos()
{
    // Destinations are read by target chart alone; the preparation describes the source side and
    // plays no part.
    return TVinculoAutomaticoDePara::LeContasPlano(Conexao(), FPlano);
}

void TfrPreparacaoDeParaPlanoContasTreeView::AposDefinirNiveis()
{
    // The chart is queried for accounts only when the tree follows the classifications; a tree by
    // groups leaves the button off at once.
    spCriarContas->setEnabled(FCTALONPadrao && FDAOPreparacao->planoVazio(FPlano));
}

void TfrPreparacaoDeParaPlanoContasTreeView::MontaColunasOcultas()
{
    // These fields become grid columns but stay out of sight. Each one is added first and then
    // found again by name, because hiding needs the column that AddColuna has just created.
    const QList<QPair<QString, QString>> ocultas{{QStringLiteral("BDAPECTADE"), QStringLiteral("Apelido")},
                                                 {QStringLiteral("BDTIPCTADE"), QStringLiteral("Tipo")},
                                                 {QStringLiteral("BDRELCTADE"), QStringLiteral("Relatório")},
                                                 {QStringLiteral("BDGRUPOCTADE"), QStringLiteral("Grupo")},
                                                 {QStringLiteral("BDPARTICIPANTEDE"), QString()}};
    for (const auto &[campo, caption] : ocultas) {
        grGrid->AddColuna(campo, caption);
        grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(campo), false);
    }
}

void TfrPreparacaoDeParaPlanoContasTreeView::spCriarContasClick() { CriarContas(); }

void TfrPreparacaoDeParaPlanoContasTreeView::CriarContas()
{
    // Checked again: the chart may have received accounts since the tree was built.
    if (!FDAOPreparacao->planoVazio(FPlano)) {
        // The condition that enabled the button no longer holds, so it goes off and nothing is
        // created.
        spCriarContas->setEnabled(false);
        return;
    }
    // Only a tiPrismo source is asked. Any answer but Yes, closing the dialog included, leaves
    // before anything is written.
    if (FTipoIntegracao == tiPrismo
        && MessageDlgQZM(TCriaPlanoDePara::TextoPerguntaGrupo(), mtInformation, mbYesNo) != mrYes)
        return;
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    status->setPrimaryStatusLabel(QStringLiteral("Importando contas..."));
    status->setPrimaryMaxProgress(100);
    try {
        // Turns the counts into the percentage the bar expects: 30 of 120 gives 25. A total of
        // zero gives 100 and avoids a division by zero.
        TCriaPlanoDePara::Cria(Conexao(), FPlano, FPreparacao, [&status](int feitas, int total) {
            status->setPrimaryStatusProgress(total > 0 ? feitas * 100 / total : 100);
        });
    } catch (const std::exception &e) {
        // The progress window is closed before the error is shown. The button stays enabled, so
        // the import can be tried again.
        status->Finalize();
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    status->Finalize();
    spCriarContas->setEnabled(false);
    // The record position is read before the reload replaces the data, and is passed less one:
    // record 5 goes as 4.
    RecarregarDados(FDAOConsulta->GetRecNo() - 1);
    DlgInfOk(TCriaPlanoDePara::TextoSucesso());
}

void uPreparacaoDeParaPlanoContasTreeView_Initialization()
{
    // The finalization must use this same string, or the class would stay registered.
    RegisterClass<TfrPreparacaoDeParaPlanoContasTreeView>(QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView"));
}

void uPreparacaoDeParaPlanoContasTreeView_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView"));
}

} // namespace zorv
