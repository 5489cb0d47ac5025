/*
 * Specialises the shared process screen for the FCont family and registers its class by name. The
 * form itself is the grid's owner, so the grid can read both chart and year from it.
 */
#include "sped_ecd/uPreparacaoContasFCont.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

TfrPreparacaoContasFCont::TfrPreparacaoContasFCont(QWidget *parent)
    : TfrPreparacaoContasSpedFCont_Base(familiaTelaFCont(), parent)
{
    setObjectName(QStringLiteral("frPreparacaoContasFCont"));
}

QObject *TfrPreparacaoContasFCont::DonoDaGrade() { return this; }

void uPreparacaoContasFCont_Initialization()
{
    RegisterClass<TfrPreparacaoContasFCont>(QStringLiteral("TfrPreparacaoContasFCont"));
}

void uPreparacaoContasFCont_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparacaoContasFCont")); }

} // namespace zorv
