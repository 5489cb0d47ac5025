#pragma once
// The shared data module of the per-company tables, for queries.

#include "platform/db/DataModule.h"

#include <QPointer>

namespace zorv {

class TdmZorvantaConsultaEmpresas : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 50;
    static constexpr const char *kRemoteServer = "dmProviders.dsContabilidadeEmpresaConsulta";

    explicit TdmZorvantaConsultaEmpresas(QObject *owner = nullptr);

private:
    void DataModuleCreate();
};

// The module-wide variable through which the instance the host created is reached.
extern QPointer<TdmZorvantaConsultaEmpresas> dmZorvantaConsultaEmpresas;

void udmZorvantaConsultaEmpresas_Initialization();
void udmZorvantaConsultaEmpresas_Finalization();

} // namespace zorv
