/*
 * Sets the name and title of a query window whose opening and closing work is left to the base
 * form, and registers its class; registration and removal use the same string, so the two must be
 * changed together.
 */
#include "module/uConsultaParamEmp.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaParamEmp::TfrConsultaParamEmp(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaParamEmp"));
    setWindowTitle(QStringLiteral("Consulta parâmetros das empresas"));
}

TfrConsultaParamEmp::~TfrConsultaParamEmp() = default;

void TfrConsultaParamEmp::FormCreate() { TfrConsulta_Padrao_QZM::FormCreate(); }

void TfrConsultaParamEmp::FormClose() { TfrConsulta_Padrao_QZM::FormClose(); }

void uConsultaParamEmp_Initialization() { RegisterClass<TfrConsultaParamEmp>(QStringLiteral("TfrConsultaParamEmp")); }
void uConsultaParamEmp_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaParamEmp")); }

} // namespace zorv
