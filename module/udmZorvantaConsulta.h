#pragma once
// The shared data module of the base tables, for queries.

#include "platform/db/DataModule.h"

#include <QPointer>

namespace zorv {

class TdmZorvantaConsulta : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 50;
    static constexpr const char *kRemoteServer = "dmProviders.dsContabilidadeConsulta";

    explicit TdmZorvantaConsulta(QObject *owner = nullptr);

private:
    void DataModuleCreate();
};

// The module-wide variable through which the instance the host created is reached.
extern QPointer<TdmZorvantaConsulta> dmZorvantaConsulta;

void udmZorvantaConsulta_Initialization();
void udmZorvantaConsulta_Finalization();

} // namespace zorv
