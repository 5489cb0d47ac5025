#pragma once
// The cost-centre mapping engine: the twin of the chart engine
// (IntegracaoDeParaPlanoContas.h) for a cost-centre plan. It loads the
// source cost centres (the older line's "TPCC" + "%.4d" table, or a ";"
// file through a cost-centre layout) into ZORV_CONF_DE_PARA_CENTRO_CUSTO
// and opens "TfrPreparacaoDeParaCentroCustoTreeView".
//
// Its differences: the older line's table is read in its own order, with
// no report and no inheritance; bdTIPCTA "T" is 0, "A" 1 and anything else
// is rejected; the cost-centre type of an older-line record is 0. Checks:
//   "Código"            integer above 0, unique in the run     mandatory
//   "Classificação"     text, at most 100 characters            mandatory
//   "Nome da conta"     text, at most 100 characters            mandatory
//   "Apelino da conta"  text, at most 100 characters            optional
//   "Tipo da conta"     0 or 1                                  mandatory
//   "Tipo CC"           0 or 1 (the layout's "Tipo de CC")      mandatory
// Classification, name and alias are always written: an empty alias is
// stored as an empty text.

#include "integration/IntegracaoDeParaComum.h"

namespace zorv {

class TTabelaLinhaAntiga;
class TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR;

class TImportacaoCentroCustoDePara {
public:
    // The texts' "not set" marker: a text column is written whenever its
    // text differs from it.
    static const QString &Marcador(); // "#"

    int FCodCentro = -1;
    int FCodPreparacao = -1;
    int FCodConta = -1;
    QString FClassificacao;
    QString FNomeConta;
    QString FApelidoConta;
    int FTipoConta = -1;
    int FTipoCC = -1;
    TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR *FDAOImportacao = nullptr;

    // Integers -1, texts "#".
    void IniciaVariaveis();
    void SetRegistros();
};

// One cost centre of the older line while it is read.
struct TCCPrismo {
    int bdCTACUR = -1;
    QString bdCTALON;
    QString bdNOMCTA;
    QString bdAPELIDO;
    int bdTIPCTA = -1;

    void IniciarRecord() { *this = TCCPrismo(); }
};

class TIntegracaoDeParaCentroCustoMgr : public TIntegracaoDeParaComum {
    Q_OBJECT
public:
    explicit TIntegracaoDeParaCentroCustoMgr(QObject *owner = nullptr);
    ~TIntegracaoDeParaCentroCustoMgr() override;

    void Inicializa() override;

    // Assigned directly by the preparation screen.
    QPointer<QObject> FedCentroCusto;
    QPointer<QObject> FedCCPrismo;

    // Validates one source cost centre ([code, classification, name, alias,
    // kind, cost-centre type]) and appends it when valid.
    void MontaDados(const QStringList &textos, int linha);

protected:
    QObject *EditPlano() const override { return FedCentroCusto; }
    QObject *EditPlanoPrismo() const override { return FedCCPrismo; }
    QString NomeTelaVinculo() const override;
    QString PrefixoTabelaPrismo() const override;
    QString MensagemTabelaVazia() const override;
    QStringList CamposGerador() const override;
    std::unique_ptr<TGeradorDeParaMgr> CriaDAOGerador() const override;
    void CriaDestino(int plano, int preparacao) override;
    void LiberaDestino() override;
    bool ExistePreparacaoDestino(const QString &plano, const QString &preparacao) override;
    void GravaDestino() override;
    int PendentesDestino() const override;
    void LeTabelaPrismo(TTabelaLinhaAntiga &tabela) override;
    void MontaDadosTextos(const QStringList &textos, int linha, TTipoIntegracaoDePara) override
    {
        MontaDados(textos, linha);
    }

private:
    TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR *m_dao = nullptr;
    std::unique_ptr<TImportacaoCentroCustoDePara> FImportacaoDePara;
};

} // namespace zorv
