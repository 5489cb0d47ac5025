#pragma once
// TfrConsultaImportaLancTXT ("Consulta importação dos lançamentos"): the
// review of entries read from a text layout or a spreadsheet, before they
// are posted (import kind 4). Opened by the import worker by class name:
//   [0] the import (an IImportacaoRevisada, else any object whose children
//       hold the datasets "Lançamentos", "Rateios"), [1] the inconsistency
//       list of the calling screen, [2] the company edit (or nil), [3] nil,
//   [4] the automatic-transaction flag (TBoolean_QZM), [5] the initial and
//   [6] the final date (TEdit_Date_Padrao_QZM or TDateTime_QZM); with more
//   than seven parameters the "Salvar como" button shows.
// One group, "Lançamentos", edited as TRevisaoLancamentosTela says, with
// the legend under the grid. Importar: the debits and credits of each date
// must balance (TContasPlanosMGR::getDiferencaDebitoCredito), then the
// worker posts everything in one transaction and the import is told
// (IImportacaoRevisada::AposGravar).

#include "platform/ui/TfrImportacao_Padrao_TreeView_QZM.h"

namespace zorv {

class TRevisaoLancamentosTela;
class TUtilImportacao_Lanc_TXT_Treeview;

class TfrConsultaImportaLancTXT : public TfrImportacao_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaImportaLancTXT(QWidget *parent = nullptr);
    ~TfrConsultaImportaLancTXT() override;

    void SetListaObj(const TListaObj &lista) override;
    int GetTipoImportacao() const override { return 4; }
    void spImportacaoClick() override;
    QList<ClientDataSet *> GetArrayOfCDS() override;
    void AtualizaDados() override;

    TUtilImportacao_Lanc_TXT_Treeview *Worker() const;
    TRevisaoLancamentosTela *Revisao() const { return m_revisao; }

protected:
    TUtilImportacao_Padrao_Treeview *CreateUtilImportacao() override;
    void AfterListaObj() override;
    void SetFieldsContainerGrid(const QString &grupo) override;
    void FimImportacao() override;

private:
    TRevisaoLancamentosTela *m_revisao = nullptr;
};

// Reads the review parameters [0], [2], [4], [5], [6] into the worker and
// the review helper (shared with the fiscal-books review).
void LeParametrosRevisaoLancamentos(const TListaObj &lista, TUtilImportacao_Lanc_TXT_Treeview &worker,
                                    TRevisaoLancamentosTela &revisao);

void uConsultaImportaLancTXT_Initialization();
void uConsultaImportaLancTXT_Finalization();

} // namespace zorv
