#pragma once
// TfrPreparacaoDeParaPlanoContasTreeView ("Preparação de/para plano de
// contas"): links the source accounts of a chart mapping preparation
// (ZORV_CONF_DE_PARA_PLANO_CONTAS) to accounts of the target chart, by hand
// ("Código futuro") or automatically; the tree follows the source
// classifications, or the account groups when those cannot be used as
// levels. Opened by the chart mapping engine with [chart edit, preparation
// edit, source kind].
//
// spCriarContas ("Importa todas as contas contábeis"), enabled only when
// the tree follows the classifications and the target chart has no account,
// creates the whole target chart from the source accounts in one
// transaction (TCriaPlanoDePara): all accounts or none. An older-line source
// has no groups, so it first asks whether the groups may come from the
// first digit of the classification.

#include "platform/ui/TfrVinculoDePara_Padrao_QZM.h"

namespace zorv {

class TZORV_CONF_DE_PARA_PLANO_CONTASMGR;

class TfrPreparacaoDeParaPlanoContasTreeView : public TfrVinculoDePara_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoDeParaPlanoContasTreeView(QWidget *parent = nullptr);
    ~TfrPreparacaoDeParaPlanoContasTreeView() override;

    TZORV_CONF_DE_PARA_PLANO_CONTASMGR *DAOPreparacao() const { return FDAOPreparacao; }
    // Creates the target chart (see above); does nothing unless it is empty.
    void CriarContas();

    QToolButton *spCriarContas = nullptr;
    virtual void spCriarContasClick();

protected:
    TDAOFactory *setDaoFactory() override;
    std::pair<QString, QVariantList> SQLConsulta(const QString &filtroNo, bool porClassificacao,
                                                 bool filtroRapido) override;
    bool ValidaClassificacao() override;
    std::unique_ptr<ClientDataSet> NiveisPorClassificacao(const QString &classificacao, int nivel,
                                                          bool primeiro) override;
    std::unique_ptr<ClientDataSet> NiveisPorGrupo() override;
    void AtualizaVinculo(int codigoDe, int codigoPara, int tipoDe, const QString &classificacaoDe,
                         bool automatico) override;
    std::vector<TDestinoVinculoDePara> LeDestinos() override;
    TTipoCodigo TipoCodigoDestino() const override { return tcContasPlanoContasAnalitica; }
    void AposDefinirNiveis() override;
    void MontaColunasOcultas() override;

private:
    TZORV_CONF_DE_PARA_PLANO_CONTASMGR *FDAOPreparacao = nullptr;
};

void uPreparacaoDeParaPlanoContasTreeView_Initialization();
void uPreparacaoDeParaPlanoContasTreeView_Finalization();

} // namespace zorv
