#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"

#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"

namespace zorv {

const QString &TPLANO_PADRAO_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("TPLANO_PADRAO_ECD_I157");
    return t;
}

TPLANO_PADRAO_ECD_I157MGR::TPLANO_PADRAO_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                     const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANO_PADRAO_ECD_I157MGR *TPLANO_PADRAO_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TPLANO_PADRAO_ECD_I157MGR(owner);
}

bool TPLANO_PADRAO_ECD_I157MGR::getExistePlano(int, int) { return false; }
bool TPLANO_PADRAO_ECD_I157MGR::getPlanoCentroCusto(int, int) { return false; }
int TPLANO_PADRAO_ECD_I157MGR::GetCodigoCentroCusto(int, int) { return 0; }
bool TPLANO_PADRAO_ECD_I157MGR::getExisteNome(int, const QString &, int) { return false; }
int TPLANO_PADRAO_ECD_I157MGR::getUltimoRegistro(int) { return 0; }
int TPLANO_PADRAO_ECD_I157MGR::getProximoCodigo(int) { return 1; }
QString TPLANO_PADRAO_ECD_I157MGR::getArquivo(QObject *, int, int) { return {}; }
void TPLANO_PADRAO_ECD_I157MGR::deleteUltimoRegistro(QObject *, int, int) {}
bool TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistente(QObject *, const QString &, bool, bool, bool) { return true; }
bool TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistenteCC(const QString &) { return true; }
bool TPLANO_PADRAO_ECD_I157MGR::GetImportacaoPlanoContas(int, int, const QString &, QObject *, bool, int, const QString &)
{
    return false;
}
bool TPLANO_PADRAO_ECD_I157MGR::GetImportacaoSaldosTransferencia(const QString &, int, const QString &, int,
                                                                 const QString &, QObject *,
                                                                 TPLANOS_TPLA_ECD_I157MGR &, int)
{
    return false;
}

} // namespace zorv
