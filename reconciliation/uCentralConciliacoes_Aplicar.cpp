// "Aplicar" (F12) of the reconciliation centre: the questions, the status
// window and the reloads around the apply engine, which writes everything
// in one transaction.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "reconciliation/AplicaConciliacao.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QLineEdit>
#include <QToolButton>

namespace zorv {

namespace {

constexpr int kRespostaTodos = 101;
constexpr int kRespostaFiltragem = 102;

} // namespace

// Every return before the guard is created leaves grid, filter and pending marks as they were.
// From there on the order is reduced reload, plan, optional question, write, balances, full
// reload.
void TfrCentralConciliacoes::btIniciarClick()
{
    if (!m_parametros || !btIniciar->isEnabled())
        return;
    TParametersFilter &f = FObsDAO->FParametersFilter;
    QTreeWidgetItem *no = NodoSelecionado();
    // The list counts as unfiltered only with the root (level 0) or no node selected and an empty
    // search box. A day node, or any search text, leads to the three-button question instead.
    if ((!no || NivelNodo(no) == 0) && edSearch->text().isEmpty()) {
        if (DlgConfSimNao(QStringLiteral("Deseja aplicar todas as alterações?")) != mrYes)
            return;
    } else {
        const int r = MessageDlgQZMBotoes(
            QStringLiteral("A consulta atual está filtrada. Deseja aplicar as alterações para todos os os registros?"),
            mtConfirmation,
            {{QStringLiteral("Todos"), kRespostaTodos},
             {QStringLiteral("Somente filtragem atual"), kRespostaFiltragem},
             {QStringLiteral("Cancelar"), mrCancel}});
        // With FilterEnabled off, recarregaGrade skips both branches that derive dates and state
        // from the selected node. The guard below turns it on again.
        if (r == kRespostaTodos)
            f.FilterEnabled = false;
        else if (r != kRespostaFiltragem)
            return;
    }

    ClientDataSet &ds = FDAOFactory->DataSet();
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    int recNo = 0;
    // Whatever happens, the screen comes back usable with its filter on.
    auto fim = aoSair([&] {
        // This runs on every exit, exceptions included, so a failed reload cannot leave InnerJoin
        // set or the grid's controls disabled.
        FObsDAO->FParametersFilter.FilterEnabled = true;
        FObsDAO->FParametersFilter.InnerJoin = false;
        ds.EnableControls();
        EnableSaveButton();
        status->Finalize();
    });

    // Only the rows that carry a pending change are loaded for the apply.
    f.InnerJoin = true;
    recarregaGrade();
    // InnerJoin is needed for that single reload. It is cleared at once because the later calls to
    // recarregaGrade have to bring back the unmarked rows as well.
    f.InnerJoin = false;
    status->setPrimaryStatusLabel(QStringLiteral("Aguarde, carregando os lançamentos."));
    ds.DisableControls();
    recNo = ds.GetRecNo();

    TAplicaConciliacao aplica(conexaoCentral(), *FMantemConciliacao, FObsDAO);
    aplica.SetLogEvent(&FObsDAO->FLogEvent);
    aplica.SetProgresso([&status](const QString &rotulo, int posicao, int maximo) {
        status->setPrimaryStatusLabel(rotulo);
        status->setPrimaryMaxProgress(maximo);
        status->setPrimaryStatusProgress(posicao);
    });
    const TPlanoAplicacao plano = aplica.Prepara(TAplicaConciliacao::LinhasDoDataSet(ds));
    if (TAplicaConciliacao::PerguntarDiferenca(plano) &&
        DlgConfSimNao(QStringLiteral("Existem diferenças entre débito e crédito nos lançamentos à serem conciliados. "
                                     "Deseja conciliá-los mesmo assim?")) != mrYes) {
        // The filter has to be on before this reload. The guard also sets it, but runs only after
        // the return, when the grid would already have been loaded without the node's range.
        f.FilterEnabled = true;
        recarregaGrade();
        return;
    }
    status->setPrimaryStatusLabel(QStringLiteral("Salvando os lançamentos..."));
    // The result is an error text, and an empty one means success.
    const QString erro = aplica.Aplica(plano);
    status->setPrimaryStatusLabel(QStringLiteral("Finalizando a conciliação..."));
    if (!erro.isEmpty()) {
        // Nothing was written: every mark stays pending as it was.
        f.FilterEnabled = true;
        recarregaGrade();
        DlgErrOk(erro);
        return;
    }
    // The work table is reloaded before recarregaGrade, which recalculates the balances and
    // redraws the labels. Passing the open window keeps SetSaldo from creating a second one.
    SetSaldo(status.get());
    f.FilterEnabled = true;
    recarregaGrade();
    if (recNo > 0 && recNo <= ds.RecordCount())
        ds.SetRecNo(recNo);
}

} // namespace zorv
