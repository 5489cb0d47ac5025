#pragma once

#include <QObject>

namespace zorv {

class TdmZorvantA : public QObject {
    Q_OBJECT
public:
    explicit TdmZorvantA(QObject *owner = nullptr);
};

void udmZorvantA_Initialization();
void udmZorvantA_Finalization();

} // namespace zorv
