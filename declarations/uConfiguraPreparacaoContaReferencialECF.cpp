#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConfiguraPreparacaoContaReferencialECF::TfrConfiguraPreparacaoContaReferencialECF(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoContaReferencialECF"));
    setWindowTitle(QStringLiteral("Preparação de exportação do plano de contas referencial para ECD/ECF"));
}

TfrConfiguraPreparacaoContaReferencialECF::~TfrConfiguraPreparacaoContaReferencialECF() = default;

void uConfiguraPreparacaoContaReferencialECF_Initialization()
{
    RegisterClass<TfrConfiguraPreparacaoContaReferencialECF>(
        QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
}

void uConfiguraPreparacaoContaReferencialECF_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
}

} // namespace zorv
