#pragma once
// Opening a screen by its registered class name, as the core asks for it
// (a manager that hands the user over to another screen). The user
// interface provides the launcher (TPackagesUtil) when it starts; in a
// process without one (a background task, a core test) nothing opens and
// the user is told so through the dialog service.

#include "platform/rtl/ListaObj.h"

#include <QObject>
#include <QString>

#include <functional>

namespace zorv {

class TLancadorTelas {
public:
    // Called with the screen when it closes.
    using AoFechar = std::function<void(QObject &tela)>;

    virtual ~TLancadorTelas();
    // Opens className with the parameters (read by position in SetListaObj)
    // without waiting; the screen, or null when it could not be opened.
    virtual QObject *abre(const QString &className, QObject *owner, const TListaObj &params, AoFechar aoFechar) = 0;
};

// The launcher in use (not owned); null: none.
void setLancadorTelas(TLancadorTelas *lancador);
TLancadorTelas *lancadorTelas();

// Opens className through the launcher in use; null when it could not be
// opened (one warning when there is no launcher).
QObject *AbreTelaPorNome(const QString &className, QObject *owner, const TListaObj &params,
                         TLancadorTelas::AoFechar aoFechar = {});

} // namespace zorv
