#pragma once
// TfrConsultaEncerramentoTreeView ("Consulta de empresas com encerramento de
// exercício"): the companies of a TFiltroConsulta that have closings inside
// its period (and book), under one root 'Todas'; opened by the filter with
// [the filter, the company's online plan].
//
// The root lists the closings of every company of the filter, a company node
// that company's; "Sem encerramentos no período" stands alone when there is
// none, with the grid, spOnline and the print preview disabled. The detail
// grid shows the accounts of the current closing, and the display rules and
// the entries browser are the closing query's. The status window is shared by
// nested requests: the first opens it, the last to end closes it.

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <memory>

namespace zorv {

class TEncExercicioMGR;
class TFieldsContainer;
class TfrStatusProcesso;
class TZORV_TENCEXE_CONTASMGR;

class TfrConsultaEncerramentoTreeView : public TfrConsulta_Padrao_Itens_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaEncerramentoTreeView(QWidget *parent = nullptr);
    ~TfrConsultaEncerramentoTreeView() override;

    void SetListaObj(const TListaObj &lista) override;
    void spAtualizarClick() override;
    virtual void spOnlineClick();
    virtual void spPreviaImpressaoClick();

    QToolButton *spOnline = nullptr;
    QToolButton *spPreviaImpressao = nullptr;
    TFieldsContainer *fieldsContainerEncExercicio = nullptr;

    const TFiltroConsulta &Filtro() const { return FFiltro; }
    int PlanoOnline() const { return FPlanoOnline; }
    static QString TextoSemEncerramentos() { return QStringLiteral("Sem encerramentos no período"); }

    // The shared status window: each request shows texto; the window closes
    // when the last request ends. Counter of the open requests.
    void AbreStatus(const QString &texto);
    void FechaStatus();
    int ContadorStatus() const { return FContadorStatus; }

protected:
    TDAOFactory *setDaoFactory() override;
    TDAOFactory *SetDAOFactoryDetalhe() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void SetConsultaGridDetalhe() override;
    void FormCreate() override;
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    void montaArvore();
    void atualizaBotoes();

    TFiltroConsulta FFiltro;
    int FPlanoOnline = 0;
    TEncExercicioMGR *FEncExercicioDAO = nullptr;
    TZORV_TENCEXE_CONTASMGR *FContasDAO = nullptr;
    std::unique_ptr<TfrStatusProcesso> FStatus;
    int FContadorStatus = 0;
    bool FArvorePronta = false;
};

void uConsultaEncerramentoTreeView_Initialization();
void uConsultaEncerramentoTreeView_Finalization();

} // namespace zorv
