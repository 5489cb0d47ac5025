#pragma once
// TUtilImportacao_LancEF_TXT_Treeview: the worker of the review of entries
// from the tax-books product (TfrConsultaImportaLancEscritaTXT). Groups, in
// the tree's order: "Participantes" (participants the import creates) and
// "Lançamentos"; each entry row may have rural-producer rows (the items,
// ProdutorRural(), keyed by the entry's bdCHAVE and following its key).
// Rural-producer rows have no table of their own in this database yet: they
// are reviewed and corrected here and go no further.
//
// Importing (one transaction): the base's key step first — the
// participants' codes (TTERCEIRO keys) and then the entry keys of each
// company (GetChaveLancamento with false); GetAposChaveServidor puts each
// created participant's code into the entries that refer to it
// (bdALTTERD/C = 1); then the posting and, with the flag, the transactions.

#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"

#include <vector>

namespace zorv {

// The rural-producer rows of the fiscal-books review, empty, owned by owner.
ClientDataSet *CriaProdutorRuralRevisao(QObject *owner);

class TUtilImportacao_LancEF_TXT_Treeview : public TUtilImportacao_Lanc_TXT_Treeview {
    Q_OBJECT
public:
    explicit TUtilImportacao_LancEF_TXT_Treeview(QObject *owner = nullptr);
    ~TUtilImportacao_LancEF_TXT_Treeview() override;

    // Groups "Participantes" (when given) and "Lançamentos".
    void SetLancamentos(ClientDataSet *lancamentos, ClientDataSet *rateios,
                        ClientDataSet *participantes = nullptr) override;
    // The rural-producer rows (owned by the worker).
    ClientDataSet *ProdutorRural() const { return m_produtorRural; }
    // Whether the review's company is a rural producer (BDPRODUTORRURAL).
    bool EmpresaProdutorRural(Connection &c) const;
    // Applies the rules of an edited rural-producer field to the current
    // item row (edited in place, posted): "Tipo de participante" 0 or 1
    // clears BDCPFMANUAL, 1 or 2 clears BDCODTER; "Tipo de movimento" other
    // than 1 clears BDCTACOR; "Operação" sets BDTRANSTIPOPE to the other one.
    void ProdutorRuralEditado(const QString &campo, const QVariant &valor);
    // Whether the item field may be edited on the current item row.
    bool PodeEditarProdutorRural(const QString &campo) const;

protected:
    void GetChaveServidor(Connection &c) override;
    void GetAposChaveServidor(Connection &c) override;
    void DesfazAposChaveServidor() override;
    bool FlagChaveLancamento() const override { return false; }

private:
    struct Troca {
        qint64 marca;
        int campo;
        QVariant codigo;
        QVariant alterado;
    };
    ClientDataSet *m_produtorRural = nullptr;
    std::vector<Troca> m_trocas;
};

} // namespace zorv
