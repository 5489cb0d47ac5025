#pragma once
// The chart mapping rows (ZORV_CONF_DE_PARA_PLANO_CONTAS), key (target chart
// BDCODPLAPADRAO, preparation BDCODPREP, source account BDCODTPLADE): one row
// per account of the source chart, written once by the mapping engine, and
// later linked to an account of the target chart (BDCODTPLAPARA) on the
// linking screen.
//
// Appending: Append opens a new row (on an empty result of the table the
// first time), the setters fill its columns (a column never set stays
// null), Post keeps it in memory, CommitRetanning writes every kept row in
// one transaction: all of them or none (a refused row fails the whole
// commit and the rows stay pending). setCtaLonDe also fills BDCTALONNIVEL1
// with ClassificacaoSemZeros of the classification, the key the automatic
// matching compares.

#include "platform/db/TDAOFactory.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <utility>

namespace zorv {

class Connection;
class TLogEvent;

class TZORV_CONF_DE_PARA_PLANO_CONTASMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_CONF_DE_PARA_PLANO_CONTAS"

    TZORV_CONF_DE_PARA_PLANO_CONTASMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_CONF_DE_PARA_PLANO_CONTAS of dmZorvantA
    // (edicao) or dmZorvantaConsulta, when the data module holds it; else a
    // manager without template.
    static TZORV_CONF_DE_PARA_PLANO_CONTASMGR *CreateMgr(QObject *owner, bool edicao);

    // ---- the mapping engine ----------------------------------------------------
    // Whether rows exist for the pair (codes as text; a text that is not a
    // code answers false).
    bool existePreparacao(const QString &plano, const QString &preparacao);
    // A new row to fill; the previous one is posted first.
    void Append();
    void setCodPlaPadrao(int plano);
    void setCodPrep(int preparacao);
    void setCodTplaDe(int conta);
    // Also sets BDCTALONNIVEL1.
    void setCtaLonDe(const QString &classificacao);
    void setNomCtaDe(const QString &nome);
    void setApeCtaDe(const QString &apelido);
    void setTipCtaDe(int tipo);
    void setRelCtaDe(int relatorio);
    void setGrupoCtaDe(int grupo);
    void setParticipanteDe(int participante);
    void Post();
    // Writes the appended rows in one transaction (all or none); raises
    // EDatabase when the database refuses one, leaving them pending.
    void CommitRetanning();
    // Drops the rows and any pending change.
    void pLimparDao();
    // Rows appended and not yet written.
    int Pendentes() const { return m_pendentes; }

    // ---- linking screen ---------------------------------------------------------
    void selectVazio();
    bool validaClassificao(int plano, int preparacao);
    bool planoVazio(int plano);
    // SQL + bound values of the rows under a node; columns: the grid's +
    // CTALONNIVEL1 (= BDCTALONNIVEL1), BDCTALONPARA, BDNOMCTAPARA (joined
    // from PLANOS_TPLA).
    std::pair<QString, QVariantList> getSQLConsultaTreeView(int plano, int preparacao, const QString &filtroNo,
                                                            bool porClassificacao, bool filtroRapido);
    std::unique_ptr<ClientDataSet> getNiveisByClassificacao(int plano, int preparacao, const QString &classificacao,
                                                            int tamanho, bool primeiro);
    std::unique_ptr<ClientDataSet> getNiveisByGrupo(int plano, int preparacao);
    void AtualizarConta(TLogEvent *log, int plano, int preparacao, int contaDe, int contaPara, int tipoDe,
                        const QString &classificacaoDe, bool automatico);
    // The group of a classification by its first digit: 1 Ativo, 2 Passivo,
    // 3/5 Receitas, 4 Despesas, else Outros (codes of BDGRUPOCTA).
    static int getGrupoConta(const QString &classificacao);

private:
    void garanteAberto();

    int m_pendentes = 0;
};

} // namespace zorv
