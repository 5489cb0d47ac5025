#pragma once
// TfrConsultaImportaLancEscritaTXT ("Consulta importação dos lançamentos"):
// the review of entries from the tax-books product, before they are posted
// (import kind 3). The parameters are those of TfrConsultaImportaLancTXT.
// Groups "Participantes" (participants the import creates, their own
// columns) and "Lançamentos" (the entries: document column, company
// hidden); the legend shows only while "Lançamentos" is chosen. Under the
// entries, the items grid lists the rural-producer rows of the current
// entry, enabled only when the company is a rural producer; their texts,
// padlocks and rules are TUtilImportacao_LancEF_TXT_Treeview's.
// Importing reports the host's task write-off first (setBaixaTarefa false,
// no printing); the screen takes part in it (ExecutaBaixaTarefa).

#include "platform/ui/TfrImportacao_Padrao_Itens_TreeView_QZM.h"

namespace zorv {

class TRevisaoLancamentosTela;
class TUtilImportacao_LancEF_TXT_Treeview;

class TfrConsultaImportaLancEscritaTXT : public TfrImportacao_Padrao_Itens_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaImportaLancEscritaTXT(QWidget *parent = nullptr);
    ~TfrConsultaImportaLancEscritaTXT() override;

    void SetListaObj(const TListaObj &lista) override;
    int GetTipoImportacao() const override { return 3; }
    void spImportacaoClick() override;
    // [0] "Participantes", [1] "Lançamentos".
    QList<ClientDataSet *> GetArrayOfCDS() override;
    void AtualizaDados() override;
    bool ExecutaBaixaTarefa() const override { return true; }
    // The host's task write-off as last reported: done, print kind.
    void setBaixaTarefa(bool baixar, int tipoImpressao);
    bool BaixaTarefa() const { return m_baixaTarefa; }
    int TipoImpressaoBaixa() const { return m_tipoImpressaoBaixa; }

    // An edit of a rural-producer cell of the current item row (the rules
    // of the worker); false when the cell may not be edited.
    bool ItemEditado(const QString &campo, const QVariant &valor);

    TUtilImportacao_LancEF_TXT_Treeview *Worker() const;
    TRevisaoLancamentosTela *Revisao() const { return m_revisao; }

protected:
    TUtilImportacao_Padrao_Treeview *CreateUtilImportacao() override;
    void SetFieldsContainerGrid(const QString &grupo) override;
    ClientDataSet *ItensDoRegistro(const QString &grupo) override;
    void setDaoFactoryItens(ClientDataSet *itens) override;
    void FimImportacao() override;

private:
    void filtraItens();

    TRevisaoLancamentosTela *m_revisao = nullptr;
    bool m_baixaTarefa = true;
    int m_tipoImpressaoBaixa = -1;
};

void uConsultaImportaLancEscritaTXT_Initialization();
void uConsultaImportaLancEscritaTXT_Finalization();

} // namespace zorv
