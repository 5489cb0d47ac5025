#pragma once
// The shared data module of the per-company tables, for editing.

#include "platform/db/DataModule.h"

#include <QPointer>

namespace zorv {

class TdmZorvantaEmpresas : public TDataModule {
    Q_OBJECT
public:
    static constexpr int kPacketRecords = 1;
    static constexpr const char *kRemoteServer = "dmProviders.dsContabilidadeEmpresaCadastro";

    explicit TdmZorvantaEmpresas(QObject *owner = nullptr);

private:
    void DataModuleCreate();
};

// The module-wide variable through which the instance the host created is reached.
extern QPointer<TdmZorvantaEmpresas> dmZorvantaEmpresas;

void udmZorvantaEmpresas_Initialization();
void udmZorvantaEmpresas_Finalization();

} // namespace zorv
