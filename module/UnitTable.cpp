// Every unit of the module, once, in unit order. Initialize walks this table
// forward and Finalize backward; a unit registers its classes only on the
// first initialization and unregisters them only on the matching last
// finalization. Units that register nothing keep their place and counter.

#include "module/UnitTable.h"

#include "entries/uContraPartidaFlutuante.h"
#include "entries/uLancamento.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"
#include "entry_maintenance/uFiltroLancamentos.h"
#include "entry_maintenance/uRecuperarLancamentos.h"
#include "module/Subsystems.h"
#include "module/uCadParamEmp.h"
#include "module/uConsultaParamEmp.h"
#include "module/uRelTeste.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"
#include "ledger/uConsultaRazao.h"
#include "ledger/uRelRazao.h"
#include "ledger/uRelRazaoConciliacao.h"
#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "sped_ecd/uConsultaTransacoes.h"
#include "statements/uConsultaSelecaoEncExercicio.h"
#include "statements/uRelBalancete.h"

namespace zorv {

#define ZORV_UNIT(unit, group) UnitEntry{#unit, group, &unit##_Initialization, &unit##_Finalization}

PackageUnits &moduleUnits()
{
    static PackageUnits units(QStringLiteral("zorvanta_contabil"),
                              {
                                  // Module frame and shared data
                                  ZORV_UNIT(uConsultaParamEmp, grupo::Modulo),
                                  ZORV_UNIT(uCadParamEmp, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantA, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaConsulta, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaConsultaEmpresas, grupo::Modulo),
                                  ZORV_UNIT(udmZorvantaEmpresas, grupo::Modulo),
                                  ZORV_UNIT(uRelTeste, grupo::Modulo),
                                  // Journal entries
                                  ZORV_UNIT(uContraPartidaFlutuante, grupo::Lancamentos),
                                  ZORV_UNIT(uLancamento, grupo::Lancamentos),
                                  // Ledger and balances
                                  ZORV_UNIT(uRelatorio_Contas_Zorvanta, grupo::Razao),
                                  ZORV_UNIT(uConsultaRazao, grupo::Razao),
                                  ZORV_UNIT(uRelRazao, grupo::Razao),
                                  ZORV_UNIT(uRelRazaoConciliacao, grupo::Razao),
                                  // Entry query and maintenance
                                  ZORV_UNIT(uConsultaLancamento, grupo::ManutencaoLancamentos),
                                  ZORV_UNIT(uConsultaLixeiraLancamento, grupo::ManutencaoLancamentos),
                                  ZORV_UNIT(uRecuperarLancamentos, grupo::ManutencaoLancamentos),
                                  ZORV_UNIT(uFiltroLancamentos, grupo::ManutencaoLancamentos),
                                  // Trial balance and financial statements
                                  ZORV_UNIT(uRelBalancete, grupo::Demonstracoes),
                                  ZORV_UNIT(uConsultaSelecaoEncExercicio, grupo::Demonstracoes),
                                  // SPED ECD
                                  ZORV_UNIT(uConsultaTransacoes, grupo::SpedEcd),
                              });
    return units;
}

#undef ZORV_UNIT

} // namespace zorv
