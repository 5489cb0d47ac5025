#pragma once
// The session of the benchmarks that open the entry query through its
// screens: what the host sets up before a screen opens (the session's
// connection, its data modules, the user and company, the registered
// classes, and a dialog service that never waits for a person), on the
// reference base's company 1 in March 2024.

#include "bench/support/BenchSessao.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QDate>
#include <QObject>

#include <memory>

namespace zorv::bench {

// Sets the session up with the data modules owned by `dms`; returns the
// dialog service it replaced.
inline std::unique_ptr<DialogService> sessaoDaConsultaLancamento(Connection &c, QObject &dms)
{
    Connection::setDefaultConnection(&c);
    createFrameworkDataModules(&dms);
    // The query module's template reads lists in packets, as in the host.
    new TdmZorvantaConsultaEmpresas(&dms);
    TfrStatusProcesso::SetVisivel(false);
    std::unique_ptr<DialogService> anterior = setDialogService(std::make_unique<ScriptedDialogs>());
    sessaoDoBench(1);
    HostGlobals &g = hostGlobals();
    g.WP_NOMEEMPRESA = QStringLiteral("Empresa de referência");
    g.WP_REFERENCIA = 202403;
    TfrConsultaLancamento::SetDataAtual([] { return QDate(2024, 3, 15); });
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 15));
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancamento")))
        uConsultaLancamento_Initialization();
    return anterior;
}

} // namespace zorv::bench
