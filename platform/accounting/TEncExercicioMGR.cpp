#include "platform/accounting/TEncExercicioMGR.h"

#include "platform/db/TSQLMGR.h"
#include "platform/db/TModuloInstance.h"
#include "platform/services/TInconsistencias_QZM.h"

namespace zorv {

const QString &TEncExercicioMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TENCEXE");
    return t;
}

TEncExercicioMGR::TEncExercicioMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataModuleName.isEmpty() ? QString() : dataSetName, Tabela())
{
}

TEncExercicioMGR::~TEncExercicioMGR() = default;

TEncExercicioMGR *TEncExercicioMGR::CreateMgr(QObject *owner, bool editing)
{
    QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TEncExercicioMGR(owner, dm, QStringLiteral("tbTENCEXE"));
}

QDate TEncExercicioMGR::DataParametro(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

TSQLMGR *TEncExercicioMGR::getContasPlanoContasZeramento(QObject *owner, int, int, bool)
{
    return TSQLMGR::CreateMgr(owner);
}

bool TEncExercicioMGR::EncerrarExercicio(TInconsistencias_QZM *, const QList<int> &, bool)
{
    return false;
}

void TEncExercicioMGR::ValidaContaReferencial(TInconsistencias_QZM *) {}

bool TEncExercicioMGR::TemRateioOutroPlanoCentroCusto(const QList<int> &, const QDate &, const QDate &, int)
{
    return false;
}

int TEncExercicioMGR::LimpaRateiosCentroCusto(const QList<int> &, const QDate &, const QDate &, int)
{
    return 0;
}

} // namespace zorv
