#pragma once
// The stored form of the four shared data modules: their templates, providers
// and data sources. The two base-table modules hold the same templates, as do
// the two company-table modules, apart from the providers and spares noted.

namespace zorv {

class TDataModule;

void buildBaseTemplates(TDataModule *dm, bool editing, const char *remoteServer);
void buildCompanyTemplates(TDataModule *dm, bool editing, const char *remoteServer);

} // namespace zorv
