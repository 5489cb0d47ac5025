#pragma once
// The migration definitions (ZORV_TMIGRACAO_LANCAMENTOS), key (plan, code):
// what the definition screen edits and its query lists.
//
// Codes are numbered per chart-configuration plan by the key service; a
// code is reserved inside the transaction that inserts the definition, so
// a failed insert leaves no gap and two sessions never get the same code.
//
// Audit: a record handed to SetRegistroAuditoria is written inside the
// transaction of the next Commit (then dropped). Without one, while the
// automatic audit is on, the manager writes a short record of each row it
// inserts, changes or deletes (plan, code, description); a screen that
// writes its own record switches it off. Deleting a definition deletes its
// companies with it.

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"

#include <optional>

namespace zorv {

class Connection;

class TZORV_TMIGRACAO_LANCAMENTOSMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TMIGRACAO_LANCAMENTOS"

    TZORV_TMIGRACAO_LANCAMENTOSMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_TMIGRACAO_LANCAMENTOS of dmZorvantA (editing) or
    // dmZorvantaConsulta (query), when they hold it.
    static TZORV_TMIGRACAO_LANCAMENTOSMGR *CreateMgr(QObject *owner, bool editing = false);

    // Reserves `quantidade` new definition codes of the plan and returns the
    // first; joins the caller's transaction (call it inside the insert's).
    static int GetChaveServidor(Connection &c, int plano, int quantidade = 1);

    // The definitions of a plan, by code (0: none is listed). False when none.
    bool SelectConsulta(int plano);

    // The chart of an online plan and the history plan its companies use
    // (the first company of the plan that has one); false when the plan
    // does not exist. Any pointer may be null.
    static bool PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas, int *planoHistorico,
                                    QString *descricao = nullptr);

    void SetLogAutomatico(bool ligado) { m_logAutomatico = ligado; }
    bool GetLogAutomatico() const { return m_logAutomatico; }
    void SetRegistroAuditoria(const TLogEvent &registro) { m_registro = registro; }
    void LimpaRegistroAuditoria() { m_registro.reset(); }
    bool TemRegistroAuditoria() const { return m_registro.has_value(); }

protected:
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    std::optional<TLogEvent> m_registro;
    bool m_logAutomatico = false;
};

} // namespace zorv
