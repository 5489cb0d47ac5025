/*
 * Specialises the shared process screen for the SPED family and registers its class by name. The
 * chart edit owns the grid, which takes the chart from it and the year from the parameter list.
 */
#include "sped_ecd/uPreparacaoContasSped.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

TfrPreparacaoContasSped::TfrPreparacaoContasSped(QWidget *parent)
    : TfrPreparacaoContasSpedFCont_Base(familiaTelaSped(), parent)
{
    setObjectName(QStringLiteral("frPreparacaoContasSped"));
}

QObject *TfrPreparacaoContasSped::DonoDaGrade() { return edCODPLAPADRAO; }

void uPreparacaoContasSped_Initialization()
{
    RegisterClass<TfrPreparacaoContasSped>(QStringLiteral("TfrPreparacaoContasSped"));
}

void uPreparacaoContasSped_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparacaoContasSped")); }

} // namespace zorv
