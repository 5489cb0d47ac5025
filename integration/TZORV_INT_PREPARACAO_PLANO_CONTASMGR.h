#pragma once
// The headers of the mapping preparations: ZORV_INT_PREPARACAO_PLANO_CONTAS
// (a target chart, BDCODPLAPADRAO) and its cost-centre twin
// ZORV_INT_PREPARACAO_CENTRO_CUSTO (a target cost-centre plan,
// BDCODCENTRO). A header names the preparation (BDCODPREP, numbered per
// chart or plan), its description and its source: BDSISTEMA 0 the older
// line's table BDCODPLAPRISMO in the folder BDCAMINHO, 1 a file BDARQUIVOGER
// read through the layout BDCODGERADOR.
//
// Audit. A record handed to SetRegistroAuditoria is written inside the
// transaction of the next Commit (so a saved or deleted header never lacks
// its record and a failed one leaves none). The manager's own record
// (SetLogAutomatico, off by default) lists the columns of each inserted row
// and is written in the same transaction.

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"

#include <QString>

#include <optional>
#include <utility>

namespace zorv {

class Connection;

class TZORV_INT_PREPARACAO_DEPARAMGR : public TDAOFactory {
    Q_OBJECT
public:
    // The table and its master column (the target chart or plan).
    TZORV_INT_PREPARACAO_DEPARAMGR(QObject *owner, const QString &tabela, const QString &colunaMestre,
                                   const QString &dataModuleName, const QString &dataSetName);

    const QString &ColunaMestre() const { return m_colunaMestre; }

    // The preparations of a chart (plan), by number; "" or a text that is
    // not a code lists none. False when none.
    bool selectConsulta(const QString &plano);
    bool SelectConsulta(const QString &plano) { return selectConsulta(plano); }

    void SetRegistroAuditoria(const TLogEvent &registro) { m_registro = registro; }
    void LimpaRegistroAuditoria() { m_registro.reset(); }
    bool TemRegistroAuditoria() const { return m_registro.has_value(); }
    // Writes the record handed over when no change carried it (a header
    // saved unchanged); nothing when none is pending.
    void GravaRegistroPendente();

    // The manager's own audit record of inserted rows.
    void SetLogAutomatico(bool on) { m_logAutomatico = on; }
    bool GetLogAutomatico() const { return m_logAutomatico; }

    // Reserves `n` preparation numbers of the chart (plan) and returns the
    // first. Never below a number already stored, so numbers typed in by
    // other means are not handed out again.
    static int ChaveServidor(Connection &c, const QString &tabela, const QString &colunaMestre, int plano, int n);

protected:
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    QString m_colunaMestre;
    std::optional<TLogEvent> m_registro;
    bool m_logAutomatico = false;
};

class TZORV_INT_PREPARACAO_PLANO_CONTASMGR : public TZORV_INT_PREPARACAO_DEPARAMGR {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_INT_PREPARACAO_PLANO_CONTAS"

    TZORV_INT_PREPARACAO_PLANO_CONTASMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_INT_PREPARACAO_PLANO_CONTASMGR *CreateMgr(QObject *owner, bool edicao);

    // A new preparation number of the chart.
    int GetChaveServidor(int plano, int n = 1);
    static int GetChaveServidor(Connection &c, int plano, int n = 1);
    // The chart's name ("" when there is no such chart).
    static QString NomePlano(Connection &c, int plano);
};

} // namespace zorv
