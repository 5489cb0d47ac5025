#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"

namespace zorv {

TEMPRESAS_CONTAS_ECD_I157MGR::TEMPRESAS_CONTAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                           const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, QString())
{
}

TEMPRESAS_CONTAS_ECD_I157MGR *TEMPRESAS_CONTAS_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TEMPRESAS_CONTAS_ECD_I157MGR(owner);
}

const QString &TEMPRESAS_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("EMPRESAS_ECD_I157");
    return t;
}

TEMPRESAS_ECD_I157MGR::TEMPRESAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TEMPRESAS_ECD_I157MGR *TEMPRESAS_ECD_I157MGR::CreateMgr(QObject *owner, bool) { return new TEMPRESAS_ECD_I157MGR(owner); }

bool TEMPRESAS_ECD_I157MGR::getExistePlano(int, int) { return false; }
QString TEMPRESAS_ECD_I157MGR::getArquivo(QObject *, int, int) { return {}; }
bool TEMPRESAS_ECD_I157MGR::GetImportacaoSaldosTransferencia(const QString &, int, const QString &, int,
                                                             const QString &, QObject *,
                                                             TEMPRESAS_CONTAS_ECD_I157MGR &, int)
{
    return false;
}

} // namespace zorv
