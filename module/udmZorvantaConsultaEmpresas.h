#pragma once

#include <QObject>

namespace zorv {

class TdmZorvantaConsultaEmpresas : public QObject {
    Q_OBJECT
public:
    explicit TdmZorvantaConsultaEmpresas(QObject *owner = nullptr);
};

void udmZorvantaConsultaEmpresas_Initialization();
void udmZorvantaConsultaEmpresas_Finalization();

} // namespace zorv
