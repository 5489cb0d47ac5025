#pragma once
// Module-wide values of the host: who is logged in, the current company and
// reference month, where the application lives. The host fills them; every
// subsystem reads them.

#include <QString>

namespace zorv {

struct HostGlobals {
    int WP_CODIGOUSUARIO = 0;
    QString WP_NOMEUSUARIO;
    int WP_EMPRESA = 0;          // current company code (0: none chosen)
    QString WP_NOMEEMPRESA;
    int WP_REFERENCIA = 0;       // current reference month, yyyymm
    QString applicationFolder;   // folder of the host executable
    QString databaseUrl;         // what the host opened (file path or postgresql URL)
};

HostGlobals &hostGlobals();

} // namespace zorv
