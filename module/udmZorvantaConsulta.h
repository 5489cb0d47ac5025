#pragma once

#include <QObject>

namespace zorv {

class TdmZorvantaConsulta : public QObject {
    Q_OBJECT
public:
    explicit TdmZorvantaConsulta(QObject *owner = nullptr);
};

void udmZorvantaConsulta_Initialization();
void udmZorvantaConsulta_Finalization();

} // namespace zorv
