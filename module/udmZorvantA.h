#pragma once
// The shared data module of the base tables, for editing.

#include "platform/db/DataModule.h"

#include <QPointer>

namespace zorv {

class TdmZorvantA : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 1;
    static constexpr const char *kRemoteServer = "dmProviders.dsContabilidadeCadastro";

    explicit TdmZorvantA(QObject *owner = nullptr);

private:
    void DataModuleCreate();
};

// The module-wide variable through which the instance the host created is reached.
extern QPointer<TdmZorvantA> dmZorvantA;

void udmZorvantA_Initialization();
void udmZorvantA_Finalization();

} // namespace zorv
