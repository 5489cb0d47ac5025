#pragma once
// The name of the system in use, for captions written once for every
// system of the product: "#SISTEMA#" in a text becomes that name.

#include <QString>

namespace zorv {

class TControleNomeSistema {
public:
    // The name shown in place of the placeholder ("Zorvanta" unless the host
    // sets another).
    static QString getNomeSistema();
    static void setNomeSistema(const QString &nome);
    // texto with every "#SISTEMA#" replaced by the system's name.
    static QString getTextoSubstituindoSistema(const QString &texto);
};

} // namespace zorv
