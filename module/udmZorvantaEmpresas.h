#pragma once

#include <QObject>

namespace zorv {

class TdmZorvantaEmpresas : public QObject {
    Q_OBJECT
public:
    explicit TdmZorvantaEmpresas(QObject *owner = nullptr);
};

void udmZorvantaEmpresas_Initialization();
void udmZorvantaEmpresas_Finalization();

} // namespace zorv
