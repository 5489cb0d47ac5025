#pragma once
// The chart mapping engine: loads the accounts of a source chart (the older
// line's "TPLA" + "%.4d" table in a folder, or a ";" file of another system
// read through a column layout) into ZORV_CONF_DE_PARA_PLANO_CONTAS for a
// target chart and preparation, one row per valid account, then opens the
// linking screen "TfrPreparacaoDeParaPlanoContasTreeView".
//
// The rows of a (chart, preparation) pair are written once: a later run
// finds them and goes straight to the linking screen, since the links on
// them are the user's work.
//
// Checks, in this order (captions as the messages give them):
//   "Código"            integer above 0, unique in the run     mandatory
//   "Classificação"     text, at most 100 characters            mandatory
//   "Nome da conta"     text, at most 100 characters            mandatory
//   "Apelino da conta"  text, at most 100 characters            optional
//   "Tipo da conta"     0, 1 or 2                               mandatory
//   "Relatório"         0 or 1                                  mandatory
//   "Grupo da conta"    0 to 5                                  optional
// The older line's table is read ordered by bdCTALON: bdTIPCTA "T" is 0,
// "A" 1, any other text 2 (any case); bdRELATORIO is stored minus 1, and an
// account without one takes the report of the title above it whose
// classification begins its own; bdTPCONTAUNICAPARTI above 0 marks a
// participant account. A field the table lacks is not read (so a table
// without bdRELATORIO rejects every account for "Relatório").

#include "integration/IntegracaoDeParaComum.h"

namespace zorv {

class TTabelaLinhaAntiga;
class TZORV_CONF_DE_PARA_PLANO_CONTASMGR;

// One source account while it is validated; appended when valid.
class TImportacaoPlanoContasDePara {
public:
    int FCodplaPadrao = -1;
    int FCodPreparacao = -1;
    int FCodConta = -1;
    QString FClassificacao;
    QString FNomeConta;
    QString FApelidoConta;
    int FTipoConta = -1;
    int FRelConta = -1;
    int FGrupoConta = -1;
    int FCtaParticipante = -1;
    TZORV_CONF_DE_PARA_PLANO_CONTASMGR *FDAOImportacao = nullptr;

    // Empty texts and -1 before each row.
    void IniciaVariaveis();
    // Appends and posts the row: integers only when 0 or more, texts only
    // when not empty; BDPARTICIPANTEDE 1 when the account is a participant's.
    void setRegistros();
};

// One account of the older line's chart while it is read.
struct TPLAPrismo {
    int bdCTACUR = -1;
    QString bdCTALON;
    QString bdNOMCTA;
    QString bdAPELIDO;
    int bdTIPCTA = -1;
    int bdRELATORIO = -1;
    int bdGRUPO = -1;
    int bdCONTAUNICAPARTI = -1;

    void IniciaRecord() { *this = TPLAPrismo(); }
};

class TIntegracaoDeParaPlanoContasMgr : public TIntegracaoDeParaComum {
    Q_OBJECT
public:
    explicit TIntegracaoDeParaPlanoContasMgr(QObject *owner = nullptr);
    ~TIntegracaoDeParaPlanoContasMgr() override;

    void Inicializa() override;
    void setPlaPadrao(QObject *edit) { FedPlaPadrao = edit; }
    void setPreparacao(QObject *edit) { FedPreparacao = edit; }
    void setPlaPrismo(QObject *edit) { FedPlaPrismo = edit; }
    void setGerador(QObject *edit) { FedGerador = edit; }
    void setCaminho(QObject *edit) { FedCaminho = edit; }

    QPointer<QObject> FedPlaPadrao;
    QPointer<QObject> FedPlaPrismo;

    // Validates one source account ([code, classification, name, alias,
    // kind, report, group] and, for the older line, the participant mark)
    // and appends it when valid.
    void MontaDados(const QStringList &textos, int linha, TTipoIntegracaoDePara tipo);

protected:
    QObject *EditPlano() const override { return FedPlaPadrao; }
    QObject *EditPlanoPrismo() const override { return FedPlaPrismo; }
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
    void MontaDadosTextos(const QStringList &textos, int linha, TTipoIntegracaoDePara tipo) override
    {
        MontaDados(textos, linha, tipo);
    }

private:
    TZORV_CONF_DE_PARA_PLANO_CONTASMGR *m_dao = nullptr;
    std::unique_ptr<TImportacaoPlanoContasDePara> FImportacaoDePara;
};

} // namespace zorv
