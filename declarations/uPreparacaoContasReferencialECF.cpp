#include "declarations/uPreparacaoContasReferencialECF.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrPreparacaoContasReferencialECF::TfrPreparacaoContasReferencialECF(QWidget *parent)
    : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frPreparacaoContasReferencialECF"));
    setWindowTitle(QStringLiteral("Preparação do plano de contas referencial para ECD/ECF"));
}

TfrPreparacaoContasReferencialECF::~TfrPreparacaoContasReferencialECF() = default;

void uPreparacaoContasReferencialECF_Initialization()
{
    RegisterClass<TfrPreparacaoContasReferencialECF>(QStringLiteral("TfrPreparacaoContasReferencialECF"));
}

void uPreparacaoContasReferencialECF_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrPreparacaoContasReferencialECF"));
}

} // namespace zorv
