#pragma once
// TfrConsultaLixeiraLancamento: "Consulta da lixeira de lançamentos da
// empresa". The entry query working on the trash of deleted entries
// (ZORV_LX_EMPRESAS_TLAN): the user ticks entries and recovers them
// (btIniciar, "Executar recuperação"), or deletes them from the trash for
// good (spExcluir, Delete, F3; spExcluirTodos: the entry query's deletion,
// which under the trash flag removes trash rows without the lock checks).
//
// Opening (by class name; the recovery screen or the report of accounts
// with movement):
//   [0] TString_Padrao_QZM  companies (one code or a comma list)
//   [1] TDateTime_QZM       first date
//   [2] TDateTime_QZM       last date
//   [3] integer             0: the dates are entry dates; else deletion dates
// The boxes are taken out of the list and freed here (TListaObj::Take), so an
// opener that keeps its copy of the list never frees them a second time.
// The caption shows the host's current company (the query's own company);
// the rows listed are those of the companies of [0].
//
// Ticks. The recovery list (FListaLixeira) holds one item per ticked entry:
// "company;key;deletion key" (GetChaveListaExclusao): the deletion key tells
// apart two deletions of the same key. btIniciar is enabled exactly while
// the list is not empty. The grid's popup pmSelecao ticks, unticks or
// inverts all rows, the rows above or the rows below (the current included).
//
// Recovery (btIniciarClick): TLancamentoMGR::RecuperarLancamentosLixeira
// with the ticked items, the entry-lock component, the inconsistency list
// Inconsistencias_QZM (shown when it has lines) and the transaction keeper;
// then the recovered items leave the recovery list and the list is loaded
// again.
//
// Closing: when opened by "TfrRelContasMovimentadas", asks "Atualizar a
// visualização do relatório <its caption>?" and on Yes runs the report's
// preview button (spPreviaImpressao) again.

#include "entry_maintenance/uConsultaLancamento.h"

#include <QDate>

class QAction;
class QMenu;
class QToolButton;

namespace zorv {

class TBloqueioLancamento_QZM;
class TInconsistencias_QZM;

class TfrConsultaLixeiraLancamento : public TfrConsultaLancamento {
    Q_OBJECT
public:
    // The kinds of the selection menu (setSelecao).
    enum TSelecao {
        slSelecionarTodos = 0,
        slTirarTodos,
        slInverter,
        slSelecionarAcima,
        slTirarAcima,
        slSelecionarAbaixo,
        slTirarAbaixo,
    };

    explicit TfrConsultaLixeiraLancamento(QWidget *parent = nullptr);
    ~TfrConsultaLixeiraLancamento() override;

    QString GetChaveListaExclusao() override;
    void SetListaObj(const TListaObj &lista) override;
    QString GetCaptionTela() override;
    TTypeConsultas GetTipoConsulta() override;
    TTypeCodeMasterRateio GetTipoMasterRateio() override;

    void btIniciarClick();
    void setSelecao(int selecao);

    // The recovery list as it stands.
    const QStringList &ListaLixeira() const { return FListaLixeira; }
    // Ticks or unticks the current row.
    void MarcaRegistroAtual() { ToggleListaExclusao(); }

    QToolButton *btIniciar = nullptr;
    QMenu *pmSelecao = nullptr;
    QAction *miSelecionarTodos = nullptr;
    QAction *miTirarSelecaoTodos = nullptr;
    QAction *miInverterSelecao = nullptr;
    QAction *miSelecionarAcima = nullptr;
    QAction *miTirarSelecaoAcima = nullptr;
    QAction *miSelecionarAbaixo = nullptr;
    QAction *miTirarSelecaoAbaixo = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void ListaLixeiraAlterada() override;
    void grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                           const TColunaGrid &coluna, int &indice) override;

private:
    // Writes the opener's companies and dates into the filter and lists the
    // trash with them.
    void carregaLixeira();

    bool m_temParametros = false;
    QString m_empresas;
    QDate m_inicio, m_fim;
    bool m_porExclusao = false;
};

void uConsultaLixeiraLancamento_Initialization();
void uConsultaLixeiraLancamento_Finalization();

} // namespace zorv
