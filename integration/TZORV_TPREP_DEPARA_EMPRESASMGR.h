#pragma once
// The company mapping of the older product line (ZORV_TPREP_DEPARA_EMPRESAS),
// key BDCODEMP: for a company of this product, the accounting company code
// (BDCODCONTABIL) and branch code (BDCODFILIAL) that identify it in the
// older line's books. Both may be 0; the company need not be registered.
//
// An audit record handed to SetRegistroAuditoria is written inside the
// transaction of the next Commit, so a saved or deleted mapping never lacks
// its record and a failed one leaves none.

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

class Connection;

struct DeParaEmpresa {
    int empresa = 0;
    int contabil = 0;
    int filial = 0;

    friend bool operator==(const DeParaEmpresa &, const DeParaEmpresa &) = default;
};

class TZORV_TPREP_DEPARA_EMPRESASMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TPREP_DEPARA_EMPRESAS"

    TZORV_TPREP_DEPARA_EMPRESASMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_TPREP_DEPARA_EMPRESAS of dmZorvantA (editing)
    // or dmZorvantaConsulta (query), when they hold it.
    static TZORV_TPREP_DEPARA_EMPRESASMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the mappings by company. "#" (or empty) lists every row; a
    // company code lists that company's row alone. False when none.
    bool SelectConsulta(const QString &filtro = QStringLiteral("#"));

    // The record written with the next Commit (then dropped).
    void SetRegistroAuditoria(const TLogEvent &registro) { m_registro = registro; }
    void LimpaRegistroAuditoria() { m_registro.reset(); }
    bool TemRegistroAuditoria() const { return m_registro.has_value(); }

    // The mapping of a company, or nothing when it has none.
    static std::optional<DeParaEmpresa> Carrega(Connection &c, int empresa);
    // Every mapping, by company.
    static std::vector<DeParaEmpresa> Lista(Connection &c);

protected:
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    std::optional<TLogEvent> m_registro;
};

} // namespace zorv
