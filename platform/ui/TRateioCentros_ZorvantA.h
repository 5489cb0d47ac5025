#pragma once
// TRateioCentros_ZorvantA: the list of the cost-centre shares of one side
// of an apportionment, with a total line. Columns: cost centre code, name,
// value (when ShowColunaValor) and percentage; the total shows the sum of
// the values and of the percentages. With CheckPercentual the total
// percentage is checked against 100 (PercentualFechado; shown in red when
// it is not 100).
//
// What it reads (carregaRateios; rows through TRateioCentrosLeitura):
//  - preparado false: the shares of the side (TipoRateio) of one entry:
//    tcEmpresa the company's entry (empresa, chave; empresa 0: the master
//    code), tcLixeira the deleted entry whose deletion key is chave,
//    tcPlanilha the line chave of the template given as master code;
//  - preparado true: the prepared apportionment of ContaRateio of the
//    company given as master code.
//
// Read-only lists offer no delete. Otherwise the delete action (Del key,
// context menu "Excluir") removes the selected item from the list and then
// calls AfterDeleteItemList with its cost centre; the owner deletes the
// stored row there.

#include "platform/accounting/RateioCentrosLeitura.h"
#include "platform/accounting/TRateio.h"
#include "platform/rtl/Currency.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QTreeWidget;

namespace zorv {

class TRateioCentros_ZorvantA : public QWidget {
    Q_OBJECT
public:
    explicit TRateioCentros_ZorvantA(QWidget *parent = nullptr);
    ~TRateioCentros_ZorvantA() override;

    void SetCheckPercentual(bool on);
    bool CheckPercentual() const { return m_checkPercentual; }
    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void SetShowColunaValor(bool on);
    bool ShowColunaValor() const { return m_showColunaValor; }
    void SetTipoCodigoMaster(TTypeCodeMasterRateio tipo) { m_tipoMaster = tipo; }
    TTypeCodeMasterRateio TipoCodigoMaster() const { return m_tipoMaster; }
    // The side shown: trDebito or trCredito (trAmbos reads the debit).
    void SetTipoRateio(TTypeRateio lado) { m_tipoRateio = lado; }
    TTypeRateio TipoRateio() const { return m_tipoRateio; }
    // The company (tcEmpresa, tcLixeira) or the template code (tcPlanilha).
    void SetCodigoMaster(int codigo) { m_codigoMaster = codigo; }
    int CodigoMaster() const { return m_codigoMaster; }
    // The account apportioned (the prepared rows are read for it).
    void SetContaRateio(int conta) { m_contaRateio = conta; }
    int ContaRateio() const { return m_contaRateio; }

    // Replaces the list with the stored rows (see above).
    void carregaRateios(int empresa, qint64 chave, bool preparado);
    // Empties the list.
    void Limpa();

    TRateio getRateios() const;
    Currency getPercentualTotal() const;
    Currency getValorTotal() const;
    // Whether the percentages total exactly 100.
    bool PercentualFechado() const;
    int Count() const;
    // The caption of item i (its first column), "" out of range.
    QString ItemCaption(int i) const;
    // The cost centre of item i, 0 out of range.
    int ItemCentro(int i) const;
    // The selected item, -1 when none.
    int ItemSelecionado() const;
    void SelecionaItem(int i);
    // Removes the selected item and calls AfterDeleteItemList; false (and
    // nothing done) when the list is read-only or nothing is selected.
    bool ExcluiItemSelecionado();

    std::function<void(int codTpcc)> AfterDeleteItemList;

    QTreeWidget *lvRateio = nullptr;
    QLabel *lbTotal = nullptr;
    QAction *acExcluir = nullptr;

private:
    void mostra();
    void mostraTotal();

    bool m_checkPercentual = false;
    bool m_readOnly = false;
    bool m_showColunaValor = true;
    TTypeCodeMasterRateio m_tipoMaster = tcEmpresa;
    TTypeRateio m_tipoRateio = trDebito;
    int m_codigoMaster = 0;
    int m_contaRateio = 0;
    std::vector<LinhaRateioCentros> m_linhas;
};

} // namespace zorv
