#pragma once
// The cost-centre mapping rows (ZORV_CONF_DE_PARA_CENTRO_CUSTO), key (target
// cost-centre plan BDCODCENTRO, preparation BDCODPREP, source cost centre
// BDCODTPCC_DE): one row per cost centre of the source plan, written once
// by the mapping engine and later linked to a cost centre of the target
// plan (BDCODTPCC_PARA).
//
// Appending works as the chart twin's (TZORV_CONF_DE_PARA_PLANO_CONTASMGR):
// Append, the setters (a column never set stays null), Post, then
// CommitRetanning writes every row in one transaction. setCtaLonDe also
// fills BDCTALONNIVEL1 with ClassificacaoSemZeros of the classification.
// The text setters store an empty text as an empty text, never as null.

#include "platform/db/TDAOFactory.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <utility>

namespace zorv {

class Connection;
class TLogEvent;

class TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_CONF_DE_PARA_CENTRO_CUSTO"

    TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR *CreateMgr(QObject *owner, bool edicao);

    // ---- the mapping engine ----------------------------------------------------
    // Whether rows exist for the pair (codes as text; a text that is not a
    // code answers false).
    bool ExistePreparacao(const QString &plano, const QString &preparacao);
    void Append();
    void setCodCentro(int plano);
    void setCodPrep(int preparacao);
    void setCodTpccDe(int centro);
    // Also sets BDCTALONNIVEL1.
    void setCtaLonDe(const QString &classificacao);
    void setNomCtaDe(const QString &nome);
    void setApeCtaDe(const QString &apelido);
    void setTipCtaDe(int tipo);
    void setTipCcDe(int tipoCC);
    void Post();
    void CommitRetanning();
    void pLimparDao();
    int Pendentes() const { return m_pendentes; }

    // ---- linking screen ---------------------------------------------------------
    void selectVazio();
    bool validaClassificao(int plano, int preparacao);
    bool planoVazio(int plano);
    // SQL + bound values of the rows under a node; columns: the grid's +
    // CTALONNIVEL1 (= BDCTALONNIVEL1) and the linked cost centre's
    // classification and name.
    std::pair<QString, QVariantList> getSQLConsultaTreeView(int plano, int preparacao, const QString &filtroNo,
                                                            bool porClassificacao, bool filtroRapido);
    std::unique_ptr<ClientDataSet> getNiveisByClassificacao(int plano, int preparacao, const QString &classificacao,
                                                            int tamanho, bool primeiro);
    std::unique_ptr<ClientDataSet> getNiveisByGrupo(int plano, int preparacao);
    void AtualizarConta(TLogEvent *log, int plano, int preparacao, int contaDe, int contaPara, int tipoDe,
                        const QString &classificacaoDe, bool automatico);

private:
    void garanteAberto();

    int m_pendentes = 0;
};

} // namespace zorv
