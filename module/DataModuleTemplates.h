#pragma once
// The stored form of the four shared data modules: their templates, providers
// and data sources. The two base-table modules hold the same templates, as do
// the two company-table modules, apart from the providers and spares noted.

#include <QString>

#include <vector>

class QObject;

namespace zorv {

class TDataModule;
class TDAOFactory;

// Which template of which shared data module a manager of the module's own
// tables is built on. The table is the manager's: one template serves
// several tables (ZORV_EMPRESAS_TLAN is opened on tbTLAN, tbTLancPlanilhas
// and tbTORC). The managers of tables later screens bring are named here
// already, so that each of them finds its template by its own name.
struct TemplateBinding {
    const char *dataModule; // "dmZorvantA", "dmZorvantaConsulta", "dmZorvantaEmpresas", "dmZorvantaConsultaEmpresas"
    const char *templ;
    const char *table;
    const char *manager;    // the manager class that binds so
};

const std::vector<TemplateBinding> &templateBindings();
// The binding of a manager on a table in the editing (true) or the query
// module; null when the table lists none. When a manager binds to several
// templates of a module on the same table, the first listed is taken.
const TemplateBinding *findTemplateBinding(const QString &manager, const QString &table, bool editing);
// A manager of the base class on that binding (owner, editing module when
// editing). Throws EDataSet when no binding is listed or the data module
// has not been created by the host yet.
TDAOFactory *criaGerenciadorLigado(QObject *owner, const QString &manager, const QString &table, bool editing);

void buildBaseTemplates(TDataModule *dm, bool editing, const char *remoteServer);
void buildCompanyTemplates(TDataModule *dm, bool editing, const char *remoteServer);

} // namespace zorv
