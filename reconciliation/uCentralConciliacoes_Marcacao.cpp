// Marking in the reconciliation centre: one row (SetConciliar), the pop-up
// commands over the selected or every row, the keys and clicks of the state
// column, and the rows blocked by a period lock, which no command touches.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Guarda.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QKeyEvent>

namespace zorv {

namespace {

QString chaveLadoCentral(const ClientDataSet &ds)
{
    return QStringLiteral("%1;%2;%3")
        .arg(ds.FN("BDCODEMP").AsInteger())
        .arg(ds.FN("BDCHAVE").AsInteger())
        .arg(ds.FN("BDDEBCRE").AsInteger());
}

} // namespace

bool TfrCentralConciliacoes::bloqueada(int empresa, qint64 chave, int estado, const QDate &data)
{
    if (estado != scConciliadoBase)
        return false;
    const auto k = std::make_pair(empresa, chave);
    if (FBloqueados.contains(k))
        return true;
    for (const auto &[emp, ini, fim] : m_periodosBloqueados)
        if (emp == empresa && ini <= data && data <= fim) {
            FBloqueados.insert(k);
            return true;
        }
    return false;
}

bool TfrCentralConciliacoes::LinhaBloqueada()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return false;
    const ClientDataSet &ds = FDAOFactory->DataSet();
    return bloqueada(int(ds.FN("BDCODEMP").AsInteger()), ds.FN("BDCHAVE").AsInteger(),
                     int(ds.FN("BDCONCILIADO").AsInteger()), ds.FN("BDDATA").AsDate());
}

void TfrCentralConciliacoes::SetConciliar(int prStatusConciliacao, bool prPendente)
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty() || LinhaBloqueada())
        return;
    const ClientDataSet &ds = FDAOFactory->DataSet();
    const int b = int(ds.FN("BDCONCILIADOBASE").AsInteger());
    const int c = int(ds.FN("BDCONCILIADO").AsInteger());
    aplicaEstado(NovoEstadoConciliacao(b, c, prStatusConciliacao, prPendente));
    AtualizaRotulosEstado();
    EnableSaveButton();
}

// Moves the current row to the state novo: out of the balances by its old
// state, the grid cell, the cached note, the pending change, back into the
// balances by the new state.
void TfrCentralConciliacoes::aplicaEstado(int novo)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    const int b = int(ds.FN("BDCONCILIADOBASE").AsInteger());
    const int lado = int(ds.FN("BDDEBCRE").AsInteger());

    saldoLinha(ds, -1);
    if (ds.LogChanges())
        ds.SetLogChanges(false);
    ds.Edit();
    ds.FN("BDCONCILIADO").SetAsInteger(novo);
    ds.Post();

    // A side leaving the pending state keeps no note.
    if (!EstadoPendente(novo))
        FObsDAO->DeleteObservacao(int(ds.FN("BDCODEMP").AsInteger()), int(ds.FN("BDCHAVE").AsInteger()), lado);
    const QString chave = chaveLadoCentral(ds);
    if (novo == b)
        FMantemConciliacao->Delete(chave);
    else
        FMantemConciliacao->SetValue(chave, novo);
    saldoLinha(ds, +1);
}

// One row in or out of the balances. A command over many rows gathers the
// work-table changes by (date, side, states) and applies each sum once at
// the end: the same table, without one patch per row.
void TfrCentralConciliacoes::saldoLinha(const ClientDataSet &ds, int multiplicador)
{
    if (!m_lote) {
        FSaldos->AtualizarSaldoLinha(ds, multiplicador);
        return;
    }
    const int lado = int(ds.FN("BDDEBCRE").AsInteger());
    const int estado = int(ds.FN("BDCONCILIADO").AsInteger());
    const Currency valor = ds.FN("BDVALOR").AsCurrency();
    const TChaveSaldoLote chave{ds.FN("BDDATA").AsDate(), int(ds.FN("BDCONCILIADOBASE").AsInteger()), estado, lado};
    m_deltas[chave] += multiplicador < 0 ? -valor : valor;
    FSaldos->AtualizarTotais(estado, lado, valor, multiplicador);
}

void TfrCentralConciliacoes::aplicaDeltasSaldo()
{
    for (auto it = m_deltas.cbegin(); it != m_deltas.cend(); ++it)
        if (!it.value().isZero())
            FSaldos->InsertSaldo(it.key().data, it.key().base, it.key().estado, it.key().lado, it.value());
    m_deltas.clear();
}

void TfrCentralConciliacoes::marcaLinhaAtual(TComandoConciliacao comando)
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty() || LinhaBloqueada())
        return;
    const ClientDataSet &ds = FDAOFactory->DataSet();
    const auto novo = EstadoAposComando(int(ds.FN("BDCONCILIADOBASE").AsInteger()),
                                        int(ds.FN("BDCONCILIADO").AsInteger()), comando);
    if (novo)
        aplicaEstado(*novo);
}

void TfrCentralConciliacoes::MarcarLinhas(TComandoConciliacao comando, bool selecionados)
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    const int recNo = ds.GetRecNo();
    QList<int> linhas;
    if (selecionados) {
        linhas = grGrid->GetLinhasSelecionadas();
    } else {
        const int n = ds.RecordCount();
        linhas.reserve(n);
        for (int i = 0; i < n; ++i)
            linhas << i;
    }
    {
        // Every row of a command goes to the pending changes in one queue,
        // flushed in pieces; the grid repaints once at the end.
        ds.DisableControls();
        m_lote = true;
        auto fim = aoSair([&] {
            m_lote = false;
            aplicaDeltasSaldo();
            ds.EnableControls();
        });
        FMantemConciliacao->StartTransaction();
        int n = 0;
        for (int linha : linhas) {
            ds.SetRecNo(linha + 1);
            marcaLinhaAtual(comando);
            if (++n % 5000 == 0)
                FMantemConciliacao->StartTransaction();
        }
        FMantemConciliacao->EndTransaction();
    }
    if (recNo > 0)
        ds.SetRecNo(recNo);
    AtualizaRotulosEstado();
    EnableSaveButton();
    grGrid->viewport()->update();
}

bool TfrCentralConciliacoes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGrid->viewport() && event->type() == QEvent::MouseButtonRelease)
        grGridMouseUp();
    if (watched == grGrid && event->type() == QEvent::FocusOut)
        grGridExit();
    if (watched == grGrid && event->type() == QEvent::KeyPress) {
        // The grid's own copy would take the cell's text with its separators.
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_C && (k->modifiers() & Qt::ControlModifier)) {
            copiaValorCelula();
            return true;
        }
    }
    if (watched == grGrid && event->type() == QEvent::KeyPress && grGrid->GetSelectedField() == QLatin1String("BDCONCILIADO")) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool navegacao = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Left ||
                               k->key() == Qt::Key_Right || k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown ||
                               k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->key() == Qt::Key_Tab ||
                               (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35) || k->key() == Qt::Key_Escape ||
                               (k->modifiers() & Qt::ControlModifier);
        if (!navegacao) {
            // In the state column keys mark; what else is typed there is ignored.
            if (grGrid->GetLinhasSelecionadas().size() <= 1) {
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
                    SetConciliar(-1, false);
                    if (FDAOFactory && FDAOFactory->Active())
                        FDAOFactory->DataSet().Next();
                } else if (k->key() == Qt::Key_P) {
                    SetConciliar(-1, true);
                }
            }
            return true;
        }
    }
    return TfrConsulta_Padrao_TreeView_QZM::eventFilter(watched, event);
}

} // namespace zorv
