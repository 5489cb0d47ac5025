#pragma once
// The framework's own register screens, registered by class name so that
// any screen opens them through the launcher:
//
//   "TfrCadIndicesValores"   economic indexes and their values (a process
//                            that lacks a rate offers to open it).
//   "TfrPreparacaoDeParaCentroCustoTreeView"   links a cost-centre mapping
//                            preparation to the target plan (opened by the
//                            cost-centre mapping engine).
//   "TfrConsultaContabilizacao"   the entries a process posted from an
//                            origin (TContabilizacaoMGR's posting inquiry).
//
// The host registers them once at start and takes them away at the end.
// Like a module's units the calls are counted: a second
// RegistraCadastrosFramework registers nothing twice and only the matching
// last RemoveCadastrosFramework unregisters. They are registered for the
// module "zplatform" with the kind "Other": screens other screens open, not
// entries of the host's menus.

namespace zorv {

void RegistraCadastrosFramework();
void RemoveCadastrosFramework();

} // namespace zorv
