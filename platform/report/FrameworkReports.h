#pragma once
// The framework's own report screens, registered by class name so that any
// screen opens them through the launcher:
//
//   "TfrRelatorio_Consulta_Padrao_QZM"   the generic query report (a query
//                                        screen's print button).
//
// The host registers them once at start, beside the framework's data
// modules, and takes them away at the end. Like a module's units the calls
// are counted: a second RegistraRelatoriosFramework registers nothing twice
// and only the matching last RemoveRelatoriosFramework unregisters.
//
// They are registered for the module "zplatform" with the kind "Other": they
// are screens, but screens that other screens open with parameters, not
// entries of the host's menus.

namespace zorv {

void RegistraRelatoriosFramework();
void RemoveRelatoriosFramework();

} // namespace zorv
