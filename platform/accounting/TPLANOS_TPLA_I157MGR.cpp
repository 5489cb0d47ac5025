#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"

#include "platform/db/StoredProcedures.h"

namespace zorv {

const QString &TPLANOS_TPLA_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_I157");
    return t;
}

const QString &TPLANOS_TPLA_I157MGR::Procedimento()
{
    static const QString t = QStringLiteral("ZORV_SP_RETORNA_CONTAS_I157");
    return t;
}

TPLANOS_TPLA_I157MGR::TPLANOS_TPLA_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_I157MGR *TPLANOS_TPLA_I157MGR::CreateMgr(QObject *owner, bool) { return new TPLANOS_TPLA_I157MGR(owner); }

void TPLANOS_TPLA_I157MGR::RegistraProcedimento() {}
void TPLANOS_TPLA_I157MGR::RemoveProcedimento() {}

TConsultaI157 TPLANOS_TPLA_I157MGR::GetSQLContas(int, int) { return {}; }

ResultRows TPLANOS_TPLA_I157MGR::RetornaContas(Connection &, int, int) { return {}; }

void TPLANOS_TPLA_I157MGR::updateContaPreparacao(QObject *, int, int, int, int, int, bool, const QString &) {}

const QString &TCENTROS_TPCC_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("CENTROS_TPCC_I157");
    return t;
}

TCENTROS_TPCC_I157MGR::TCENTROS_TPCC_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TCENTROS_TPCC_I157MGR *TCENTROS_TPCC_I157MGR::CreateMgr(QObject *owner, bool) { return new TCENTROS_TPCC_I157MGR(owner); }

void TCENTROS_TPCC_I157MGR::updatePreparacao(QObject *, int, int, int, int, int) {}

TConsultaI157 TCENTROS_TPCC_I157MGR::GetSQLConsulta(int, int) { return {}; }

} // namespace zorv
