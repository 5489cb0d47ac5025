#pragma once
// TfrConsultaSelecaoEncExercicio ("Seleção de zeramentos"): the year-end
// closings of the companies, years and book of a TDadosSelecaoEncerramento,
// one row per closing with a tick column (BDCHECK 'TRUE'/'FALSE') telling
// whether it is chosen. A click on the tick toggles the row; the pop-up menu
// of the tick column ticks or unticks all, above or below the current row,
// or inverts the choice. Every change goes to the holder's list at once, in
// a transaction started when the screen receives the holder: "Confirmar"
// (spOk) commits it, and closing in any other way rolls it back.
//
// Opened by class name with one parameter, the holder (not owned). Without
// a holder, or with a holder whose filter names no company, the list is
// empty. It deletes nothing.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "statements/DadosSelecaoEncerramento.h"

#include <QPointer>

class QAction;
class QMenu;

namespace zorv {

class TfrConsultaSelecaoEncExercicio : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaSelecaoEncExercicio(QWidget *parent = nullptr);
    ~TfrConsultaSelecaoEncExercicio() override;

    void SetListaObj(const TListaObj &lista) override;

    TDadosSelecaoEncerramento *Dados() const { return FDados.data(); }

    // Ticks (true) or unticks the current row, in the grid and in the holder.
    void SetSelected(bool selecionado);

    QToolButton *spOk = nullptr;
    QToolButton *spCancelar = nullptr;
    QMenu *pmSelecao = nullptr;
    QAction *miSelecinarTodos = nullptr;
    QAction *miTirarSelecaoTodos = nullptr;
    QAction *miInverterSelecao = nullptr;
    QAction *miSelecionarTodosAcima = nullptr;
    QAction *miTirarSelecaoTodosAcima = nullptr;
    QAction *miSelecionarTodosAbaixo = nullptr;
    QAction *miTirarSelecaoTodosAbaixo = nullptr;

    void spOkClick();
    void spCancelarClick();
    // The one handler of the seven selection commands.
    void miSelecaoClick(QAction *item);
    void grGridCellClick(int coluna);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    TDAOFactory *SetDAOFactory() override;
    bool PodeDeletarRegistro() override { return false; }
    bool getPermissaoExcluir() override { return false; }
    void grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                const TColunaGrid &coluna, int &indice) override;

private:
    // The listing statement for the holder (none: the empty query) and its values.
    QString montaSQL(QVariantList &params) const;
    void carregaLista();

    QPointer<TDadosSelecaoEncerramento> FDados;
    TDAOFactory *FDAOEncerramento = nullptr;
    QPointer<QWidget> m_donoDesabilitado;
};

void uConsultaSelecaoEncExercicio_Initialization();
void uConsultaSelecaoEncExercicio_Finalization();

} // namespace zorv
