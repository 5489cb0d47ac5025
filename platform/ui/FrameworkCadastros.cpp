/*
 * Registers three screen classes under their names and takes them away again. Each screen has a
 * pair of functions, one that registers and one that unregisters, and cadastrosFramework() gathers
 * the pairs in a single PackageUnits object. The two public functions only start and finish that
 * object, so both must reach the same one for its count of calls to balance.
 */
#include "platform/ui/FrameworkCadastros.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PackageUnits.h"
#include "platform/ui/TfrCadIndicesValores.h"
#include "platform/ui/TfrConsultaContabilizacao.h"
#include "platform/ui/TfrPreparacaoDeParaCentroCustoTreeView.h"

namespace zorv {

namespace {

void uCadIndicesValores_Initialization()
{
    RegisterClass<TfrCadIndicesValores>(QStringLiteral("TfrCadIndicesValores"), ClassKind::Other);
}

// The text must equal the one given to RegisterClass in the matching initialization, because the
// name is the only link between the two calls.
void uCadIndicesValores_Finalization() { UnRegisterClass(QStringLiteral("TfrCadIndicesValores")); }

void uPreparacaoDeParaCentroCustoTreeView_Initialization()
{
    RegisterClass<TfrPreparacaoDeParaCentroCustoTreeView>(QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView"),
                                                           ClassKind::Other);
}

void uPreparacaoDeParaCentroCustoTreeView_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView"));
}

void uConsultaContabilizacao_Initialization()
{
    RegisterClass<TfrConsultaContabilizacao>(QStringLiteral("TfrConsultaContabilizacao"), ClassKind::Other);
}

void uConsultaContabilizacao_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaContabilizacao")); }

PackageUnits &cadastrosFramework()
{
    // A local static is built on the first call and kept until the program ends, so no other
    // file's static objects have to exist before it. A new screen needs its own UnitEntry here,
    // since its pair of functions is reached only through this list.
    static PackageUnits units(QStringLiteral("zplatform"),
                              {UnitEntry{"uCadIndicesValores", "", &uCadIndicesValores_Initialization,
                                         &uCadIndicesValores_Finalization},
                               UnitEntry{"uPreparacaoDeParaCentroCustoTreeView", "",
                                         &uPreparacaoDeParaCentroCustoTreeView_Initialization,
                                         &uPreparacaoDeParaCentroCustoTreeView_Finalization},
                               UnitEntry{"uConsultaContabilizacao", "", &uConsultaContabilizacao_Initialization,
                                         &uConsultaContabilizacao_Finalization}});
    return units;
}

} // namespace

void RegistraCadastrosFramework() { cadastrosFramework().Initialize(); }

void RemoveCadastrosFramework() { cadastrosFramework().Finalize(); }

} // namespace zorv
