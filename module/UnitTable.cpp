// Every unit of the module, once, in unit order. Initialize walks this table
// forward and Finalize backward; a unit registers its classes only on the
// first initialization and unregisters them only on the matching last
// finalization. Units that register nothing keep their place and counter.

#include "module/UnitTable.h"

#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"
#include "declarations/uPreparacaoContasReferencialECF.h"
#include "entries/uAutoThreadLancamentoAutomatico.h"
#include "entries/uCadLancPlanilhas.h"
#include "entries/uBaixaLancamentoAutomatico.h"
#include "entries/uConsultaContabilizacaoLancamentoAutomatico.h"
#include "entries/uCadPlanilhas.h"
#include "entries/uConsultaPlanilhas.h"
#include "entries/uConsultaLancOrcamento.h"
#include "entries/uConsultaBaixaLancamentoAutomatico.h"
#include "entries/uConsultaLancamentoAutomatico.h"
#include "entries/uConsultaParcelasLancamentoAutomatico.h"
#include "entries/uConsultaPreparaRateio.h"
#include "entries/uConsultaRateioLancamento.h"
#include "entries/uContraPartidaFlutuante.h"
#include "entries/uImportaLancPlanilhas.h"
#include "entries/uImportacaoPlanilha.h"
#include "entries/uLancamentoAutomaticoRateio.h"
#include "entries/uLanPlanilhaRate.h"
#include "entries/uLanRateio.h"
#include "entries/uLancamentoAutomatico.h"
#include "entries/uLancamento.h"
#include "entries/uLancamentoOrcamento.h"
#include "entries/uPlanilhaLancTrocaDatas.h"
#include "entries/uPreparaRateio.h"
#include "entries/uRateioLan.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/uConsultaLancamentoAtual.h"
#include "entry_maintenance/uConsultaTotalizacaoLanc.h"
#include "entry_maintenance/uCopiaLancamentoContabil.h"
#include "entry_maintenance/uSelecionaEmpresaCopiaLanc.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"
#include "entry_maintenance/uFiltroLancamentos.h"
#include "entry_maintenance/uConsultaLancPlanilhas.h"
#include "entry_maintenance/uRecuperarLancamentos.h"
#include "entry_maintenance/uSubistituirLancamentos.h"
#include "entry_maintenance/uAlteracaoCamposLancamento.h"
#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "entry_maintenance/uControleContasObrigatoria.h"
#include "entry_maintenance/uConsultaControleContasObrigatoria.h"
#include "entry_maintenance/uConsultaInconDepAuto.h"
#include "entry_maintenance/uConsultaBloqueioAutomatico.h"
#include "entry_maintenance/uConfigBloqueioAutomatico.h"
#include "entry_maintenance/uAutoThreadBloqueioAutomatico.h"
#include "entry_maintenance/uRelBloqLan.h"
#include "entry_maintenance/uRelCriticaLancamentos.h"
#include "formulas/uCadFormulasPlanoFormulas.h"
#include "formulas/uConfiguracaoFormulasContabilFormulasSaldo.h"
#include "formulas/uConsultaFormulasPlanoFormulas.h"
#include "formulas/uSelecionaEmpresaValorFormula.h"
#include "integration/uCadPreparacaoDeParaEmpresas.h"
#include "integration/uCadPreparacaoImpLancPlanilha.h"
#include "integration/uConsultaGeradorIntegracaoLancContabeisPlan.h"
#include "integration/uConsultaPreparacaoImpPlanilha.h"
#include "integration/uGeradorIntegracaoLancContabilPlan.h"
#include "integration/uConsultaImportaLancEscritaTXT.h"
#include "integration/uConsultaImportaLancTXT.h"
#include "module/Subsystems.h"
#include "integration/uConsultaDeParaEmpresas.h"
#include "integration/uConsultaMigracaoLancContabeis.h"
#include "integration/uMigracaoLancamentosContabeis.h"
#include "integration/uPreparacaoDeParaPlanoContasTreeView.h"
#include "integration/uConsultaGeradorDePara.h"
#include "integration/uGeradorDePara.h"
#include "integration/uPreparacaoDePara.h"
#include "integration/uFiltroCentralConferenciaMigracao.h"
#include "integration/uMigracaoCentralConferiencia.h"
#include "integration/uConsultaGeradorIntegracaoCentrosCustos.h"
#include "integration/uConsultaGeradorIntegracaoExtratosBancarios.h"
#include "integration/uConsultaGeradorIntegracaoLancamentosContabeis.h"
#include "integration/uGeradorIntegracaoCentrosCustos.h"
#include "integration/uGeradorIntegracaoExtratosBancarios.h"
#include "integration/uGeradorIntegracaoLancContabeis.h"
#include "integration/uGeradorIntegracaoProdRural.h"
#include "module/uCadParamEmp.h"
#include "module/uConsultaParamEmp.h"
#include "module/uRelTeste.h"
#include "period_end/uAutoThreadEncerramentoExercicio.h"
#include "period_end/uConsultaPrepEncExePartPoliticos.h"
#include "period_end/uEncExercicio.h"
#include "period_end/uPreEncExePartidoPolitico.h"
#include "period_end/uLancamentoDistribuicaoLucros.h"
#include "period_end/uProcessoDistribuicaoLucros.h"
#include "period_end/uProcessoJurosSobCap.h"
#include "period_end/uPreparacaoEncerramentoExe.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"
#include "formulas/uCadPlanoFormulas.h"
#include "formulas/uConsultaPlanoFormulas.h"
#include "formulas/uImportaFormulas.h"
#include "formulas/uSelecionaContasFormulas.h"
#include "integration/uImportacaoLancamentoViaArquivo.h"
#include "integration/uImportacaoLancamentoViaPlanilha.h"
#include "ledger/uConsultaRazao.h"
#include "ledger/uConsultaRazaoVideo.h"
#include "ledger/uRelRazao.h"
#include "ledger/uRelRazaoConciliacao.h"
#include "ledger/uRazaoAuxiliarSubcontas.h"
#include "ledger/uRazaoVideo.h"
#include "ledger/uConsultaBalanceteMensal.h"
#include "ledger/uFiltroConsultaBalanceteMensal.h"
#include "ledger/uRelGrafico.h"
#include "ledger/uConferenciaSaldosTreeview.h"
#include "ledger/uConfiguraConsultaConferencia.h"
#include "ledger/uConsultaSaldoCredor.h"
#include "ledger/uFiltroSaldoCredor.h"
#include "ledger/uRelContasMovimentadas.h"
#include "ledger/uRelRazaoAuxiliarSubcontas.h"
#include "ledger/uConsultaSaldosPadrao.h"
#include "ledger/uConsultaSaldos.h"
#include "ledger/uConsultaSaldosMensal.h"
#include "ledger/uRelConsultaMovimentoDiario.h"
#include "ledger/uRelConsultaSaldo.h"
#include "ledger/uRelConsultaMovimentoMensal.h"
#include "ledger/uConsultaDiferencas.h"
#include "ledger/uRelDiario.h"
#include "ledger/uRelTermo.h"
#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "reconciliation/uCentralConciliacoes.h"
#include "sped_ecd/uConfiguraPreparacaoContasFCont.h"
#include "sped_ecd/uConfiguraPreparacaoContasSped.h"
#include "sped_ecd/uConsultaTransacoes.h"
#include "sped_ecd/uProcessoVinculoTransacao.h"
#include "period_end/uConsultaEncExercicio.h"
#include "period_end/uFiltroConsultaEncerramentos.h"
#include "period_end/uConsultaEncerramentoTreeView.h"
#include "sped_ecd/uCopiaPreparacaoContasFCont.h"
#include "sped_ecd/uCopiaPreparacaoContasSped.h"
#include "sped_ecd/uPreparacaoContasFCont.h"
#include "sped_ecd/uPreparacaoContasSped.h"
#include "sped_ecd/uConfiguraPreparacaoContasECDI157.h"
#include "sped_ecd/uConfiguraPreparacaoECDI157.h"
#include "sped_ecd/uExportacaoI157.h"
#include "sped_ecd/uExportacaoSpedZorv.h"
#include "sped_ecd/uComparativoSaldosI155.h"
#include "sped_ecd/uConsultaComparativoSaldosI155.h"
#include "statements/uConsultaSelecaoEncExercicio.h"
#include "statements/uRelBalancete.h"

namespace zorv {

// A unit, its group and the classes it registers: MENU(class, caption) is a
// screen the host's menu offers under its caption, SO(class) one that only
// another screen opens (or a data module), never the menu.
#define ZORV_UNIT(unit, group, ...) UnitEntry{#unit, group, &unit##_Initialization, &unit##_Finalization, {__VA_ARGS__}}
// The class name is turned into text, so the compiler does not check it: a misspelled class still
// builds and is simply listed under the wrong name. The unit name in ZORV_UNIT is different,
// because it also forms the names of two functions whose addresses are taken, and a misspelling
// there fails to build. The caption is passed on unchanged, accents included, so this source must
// be kept in the encoding the reader of the captions expects.
#define MENU(cls, caption) UnitType{#cls, caption}
// The null caption is the only thing that tells these entries from MENU ones, so code reading the
// table must test for null before using a caption. To offer such a screen in the menu, change its
// entry to MENU and give it a caption; the unit's place in the table need not change.
#define SO(cls) UnitType{#cls, nullptr}

// Gives the whole module one table. Initialize, Finalize and GetPackageInfoTable each come through
// here, so they must all receive this same object: a copy would carry counters of its own, and a
// Finalize on it would not match the earlier Initialize. That is why a reference is returned.
PackageUnits &moduleUnits()
{
    // Being a local static, the table is built on the first call and not when the library is
    // loaded. Building it only takes the addresses of the units' functions and calls none of them.
    // As an example, the uRelTeste line becomes UnitEntry{"uRelTeste", grupo::Modulo,
    // &uRelTeste_Initialization, &uRelTeste_Finalization, {UnitType{"TfrRelTeste", "Relatório
    // testes"}}}. A line with no class, such as uImportaFormulas, ends in an empty list. Class
    // names need not follow the unit's: uLanPlanilhaRate lists TfrLanPlanilhaRateios. A new unit
    // also needs its header included above, for the two function declarations.
    static PackageUnits units(QStringLiteral("zorvanta_contabil"),
                              {
                                  // Module frame and shared data
                                  ZORV_UNIT(uConsultaParamEmp, grupo::Modulo, MENU(TfrConsultaParamEmp, "Consulta parâmetros das empresas")),
                                  ZORV_UNIT(uCadParamEmp, grupo::Modulo, MENU(TfrCadParamEmp, "Parâmetros das empresas")),
                                  ZORV_UNIT(udmZorvantA, grupo::Modulo, SO(TdmZorvantA)),
                                  ZORV_UNIT(udmZorvantaConsulta, grupo::Modulo, SO(TdmZorvantaConsulta)),
                                  ZORV_UNIT(udmZorvantaConsultaEmpresas, grupo::Modulo, SO(TdmZorvantaConsultaEmpresas)),
                                  ZORV_UNIT(udmZorvantaEmpresas, grupo::Modulo, SO(TdmZorvantaEmpresas)),
                                  ZORV_UNIT(uRelTeste, grupo::Modulo, MENU(TfrRelTeste, "Relatório testes")),
                                  // Journal entries
                                  ZORV_UNIT(uImportaLancPlanilhas, grupo::Lancamentos, SO(TfrImportaLancPlanilhas)),
                                  ZORV_UNIT(uContraPartidaFlutuante, grupo::Lancamentos, SO(TfrContraPartidaFlutuante)),
                                  ZORV_UNIT(uLancamento, grupo::Lancamentos, MENU(TfrLancamento, "Lançamentos contábeis")),
                                  ZORV_UNIT(uRateioLan, grupo::Lancamentos, SO(TfrRateioLan)),
                                  ZORV_UNIT(uLanPlanilhaRate, grupo::Lancamentos, SO(TfrLanPlanilhaRateios)),
                                  ZORV_UNIT(uCadLancPlanilhas, grupo::Lancamentos, MENU(TfrCadLancPlanilhas, "Lançamentos de planilhas")),
                                  ZORV_UNIT(uCadPlanilhas, grupo::Lancamentos, MENU(TfrCadPlanilhas, "Planilhas de lançamentos")),
                                  ZORV_UNIT(uPreparaRateio, grupo::Lancamentos, MENU(TfrPreparaRateio, "Cadastro de rateio")),
                                  ZORV_UNIT(uConsultaPlanilhas, grupo::Lancamentos, MENU(TfrConsultaPlanilhas, "Consulta de planilhas")),
                                  ZORV_UNIT(uConsultaPreparaRateio, grupo::Lancamentos, SO(TfrConsultaPreparaRateio)),
                                  ZORV_UNIT(uLanRateio, grupo::Lancamentos, SO(TfrLanRateio)),
                                  ZORV_UNIT(uPlanilhaLancTrocaDatas, grupo::Lancamentos, SO(TfrPlanilhaLancTrocaDatas)),
                                  ZORV_UNIT(uImportacaoPlanilha, grupo::Lancamentos, SO(TfrImportacaoPlanilha)),
                                  ZORV_UNIT(uLancamentoOrcamento, grupo::Lancamentos, MENU(TfrLancamentoOrcamento, "Orçamentos")),
                                  ZORV_UNIT(uConsultaLancOrcamento, grupo::Lancamentos, SO(TfrConsultaLancOrcamento)),
                                  ZORV_UNIT(uConsultaRateioLancamento, grupo::Lancamentos, SO(TfrConsultaRateioLancamento)),
                                  ZORV_UNIT(uAutoThreadLancamentoAutomatico, grupo::Lancamentos, SO(TAutoThreadLancamentoAutomatico)),
                                  ZORV_UNIT(uLancamentoAutomatico, grupo::Lancamentos, MENU(TfrLancamentoAutomatico, "Lançamentos automáticos")),
                                  ZORV_UNIT(uLancamentoAutomaticoRateio, grupo::Lancamentos, SO(TfrLancamentoAutomaticoRateio)),
                                  ZORV_UNIT(uBaixaLancamentoAutomatico, grupo::Lancamentos, SO(TfrBaixaLancamentoAutomatico)),
                                  ZORV_UNIT(uConsultaContabilizacaoLancamentoAutomatico, grupo::Lancamentos,
                                            SO(TfrConsultaContabilizacaoLancamentoAutomatico)),
                                  ZORV_UNIT(uConsultaLancamentoAutomatico, grupo::Lancamentos, SO(TfrConsultaLancamentoAutomatico)),
                                  ZORV_UNIT(uConsultaBaixaLancamentoAutomatico, grupo::Lancamentos, SO(TfrConsultaBaixaLancamentoAutomatico)),
                                  ZORV_UNIT(uConsultaParcelasLancamentoAutomatico, grupo::Lancamentos, SO(TfrConsultaParcelasLancamentoAutomatico)),
                                  // Ledger and balances
                                  ZORV_UNIT(uRelatorio_Contas_Zorvanta, grupo::Razao, SO(TfrRelatorio_Contas_Zorvanta)),
                                  ZORV_UNIT(uRazaoVideo, grupo::Razao, MENU(TfrRazaoVideo, "Razão em vídeo")),
                                  ZORV_UNIT(uConsultaRazao, grupo::Razao, SO(TfrConsultaRazao)),
                                  ZORV_UNIT(uRelRazao, grupo::Razao, MENU(TfrRelRazao, "Razão e Livro Caixa")),
                                  ZORV_UNIT(uRelRazaoConciliacao, grupo::Razao, SO(TfrRelRazaoConciliacao)),
                                  ZORV_UNIT(uConsultaDiferencas, grupo::Razao, SO(TfrConsultaDiferencas)),
                                  ZORV_UNIT(uRelGrafico, grupo::Razao, SO(TfrRelGrafico)),
                                  ZORV_UNIT(uConsultaBalanceteMensal, grupo::Razao, SO(TfrConsultaBalanceteMensal)),
                                  ZORV_UNIT(uConferenciaSaldosTreeview, grupo::Razao, SO(TfrConferenciaSaldosTreeview)),
                                  ZORV_UNIT(uConsultaRazaoVideo, grupo::Razao, SO(TfrConsultaRazaoVideo)),
                                  ZORV_UNIT(uConsultaSaldosPadrao, grupo::Razao, SO(TfrConsultaSaldosPadrao)),
                                  ZORV_UNIT(uConsultaSaldos, grupo::Razao, MENU(TfrConsultaSaldos, "Consulta de Saldos")),
                                  ZORV_UNIT(uConsultaSaldosMensal, grupo::Razao, MENU(TfrConsultaSaldosMensal, "Consulta Saldos Mensal")),
                                  ZORV_UNIT(uRelConsultaMovimentoDiario, grupo::Razao, MENU(TfrRelConsultaMovimentoDiario, "Consulta do Movimento Diário")),
                                  ZORV_UNIT(uRelConsultaSaldo, grupo::Razao, MENU(TfrRelConsultaSaldo, "Consulta Saldos do Período")),
                                  ZORV_UNIT(uRelDiario, grupo::Razao, MENU(TfrRelDiario, "Relatório Diário")),
                                  ZORV_UNIT(uRelTermo, grupo::Razao, MENU(TfrRelTermo, "Termo")),
                                  ZORV_UNIT(uFiltroSaldoCredor, grupo::Razao, MENU(TfrFiltroSaldoCredor, "Saldo devedor ou credor de contas")),
                                  ZORV_UNIT(uConsultaSaldoCredor, grupo::Razao, SO(TfrConsultaSaldoCredor)),
                                  ZORV_UNIT(uRazaoAuxiliarSubcontas, grupo::Razao, SO(TfrRazaoAuxiliarSubcontas)),
                                  ZORV_UNIT(uRelRazaoAuxiliarSubcontas, grupo::Razao, MENU(TfrRelRazaoAuxiliarSubcontas, "Razão auxiliar das subcontas")),
                                  ZORV_UNIT(uRelContasMovimentadas, grupo::Razao, MENU(TfrRelContasMovimentadas, "Contas movimentadas por empresa")),
                                  ZORV_UNIT(uRelConsultaMovimentoMensal, grupo::Razao, MENU(TfrRelConsultaMovimentoMensal, "Consulta de movimento mensal")),
                                  ZORV_UNIT(uFiltroConsultaBalanceteMensal, grupo::Razao,
                                            MENU(TfrFiltroConsultaBalanceteMensal, "Consulta balancete comparativo")),
                                  ZORV_UNIT(uConfiguraConsultaConferencia, grupo::Razao, MENU(TfrConfiguraConsultaConferencia, "Conferência analítica de saldos")),
                                  // Entry query and maintenance
                                  ZORV_UNIT(uConsultaLancamento, grupo::ManutencaoLancamentos, MENU(TfrConsultaLancamento, "Lançamentos")),
                                  ZORV_UNIT(uConsultaLixeiraLancamento, grupo::ManutencaoLancamentos, SO(TfrConsultaLixeiraLancamento)),
                                  ZORV_UNIT(uRecuperarLancamentos, grupo::ManutencaoLancamentos, MENU(TfrRecuperarLancamentos, "Recuperação de lançamentos")),
                                  ZORV_UNIT(uFiltroLancamentos, grupo::ManutencaoLancamentos, SO(TfrFiltroLancamentos)),
                                  ZORV_UNIT(uConsultaLancPlanilhas, grupo::ManutencaoLancamentos, SO(TfrConsultaLancPlanilhas)),
                                  ZORV_UNIT(uConsultaLancamentoAtual, grupo::ManutencaoLancamentos, SO(TfrConsultaLancamentoAtual)),
                                  ZORV_UNIT(uConsultaTotalizacaoLanc, grupo::ManutencaoLancamentos, SO(TfrConsultaTotalizacaoLanc)),
                                  ZORV_UNIT(uCopiaLancamentoContabil, grupo::ManutencaoLancamentos, SO(TfrCopiaLancamentoContabil)),
                                  ZORV_UNIT(uSelecionaEmpresaCopiaLanc, grupo::ManutencaoLancamentos, SO(TfrSelecionaEmpresaCopiaLanc)),
                                  ZORV_UNIT(uSubistituirLancamentos, grupo::ManutencaoLancamentos, SO(TfrSubistituirLancamentos)),
                                  ZORV_UNIT(uAlteracaoCamposLancamento, grupo::ManutencaoLancamentos, SO(TfrAlteracaoCamposLancamento)),
                                  ZORV_UNIT(uAlteracaoCamposLancamentoNovo, grupo::ManutencaoLancamentos, SO(TfrAlteracaoCamposLancamentoNovo)),
                                  ZORV_UNIT(uControleContasObrigatoria, grupo::ManutencaoLancamentos, MENU(TfrControleContasObrigatoria, "Controle de contas obrigatórias")),
                                  ZORV_UNIT(uConsultaControleContasObrigatoria, grupo::ManutencaoLancamentos, SO(TfrConsultaControleContasObrigatoria)),
                                  ZORV_UNIT(uConsultaInconDepAuto, grupo::ManutencaoLancamentos, MENU(TfrConsultaInconDepAuto, "Consulta de inconsistências da depreciação automática")),
                                  ZORV_UNIT(uConsultaBloqueioAutomatico, grupo::ManutencaoLancamentos, SO(TfrConsultaBloqueioAutomatico)),
                                  ZORV_UNIT(uConfigBloqueioAutomatico, grupo::ManutencaoLancamentos, MENU(TfrConfigBloqueioAutomatico, "Configuração de bloqueio automático")),
                                  ZORV_UNIT(uAutoThreadBloqueioAutomatico, grupo::ManutencaoLancamentos, SO(TAutoThreadBloqueioAutomatico)),
                                  ZORV_UNIT(uRelBloqLan, grupo::ManutencaoLancamentos, MENU(TfrRelBloqLan, "Relatório de bloqueios no sistema")),
                                  ZORV_UNIT(uRelCriticaLancamentos, grupo::ManutencaoLancamentos, MENU(TfrRelCriticaLancamentos, "Relatório Crítica de Lançamentos")),
                                  // Formula plans
                                  ZORV_UNIT(uConsultaPlanoFormulas, grupo::Formulas, SO(TfrConsultaPlanoFormulas)),
                                  ZORV_UNIT(uCadPlanoFormulas, grupo::Formulas, MENU(TfrCadPlanoFormulas, "Cadastro de plano de fórmulas")),
                                  ZORV_UNIT(uSelecionaContasFormulas, grupo::Formulas),
                                  ZORV_UNIT(uImportaFormulas, grupo::Formulas),
                                  ZORV_UNIT(uCadFormulasPlanoFormulas, grupo::Formulas, MENU(TfrCadFormulasPlanoFormulas, "Cadastro de fórmulas")),
                                  ZORV_UNIT(uConsultaFormulasPlanoFormulas, grupo::Formulas, SO(TfrConsultaFormulasPlanoFormulas)),
                                  ZORV_UNIT(uSelecionaEmpresaValorFormula, grupo::Formulas, SO(TfrSelecionaEmpresaValorFormula)),
                                  ZORV_UNIT(uConfiguracaoFormulasContabilFormulasSaldo, grupo::Formulas, SO(TfrConfiguracaoFormulasContabilFormulasSaldo)),
                                  // Trial balance and financial statements
                                  ZORV_UNIT(uRelBalancete, grupo::Demonstracoes, MENU(TfrRelBalancete, "Balancete")),
                                  ZORV_UNIT(uConsultaSelecaoEncExercicio, grupo::Demonstracoes, SO(TfrConsultaSelecaoEncExercicio)),
                                  // Reconciliation and bank statements
                                  ZORV_UNIT(uFiltroCentralConciliacoes, grupo::Conciliacao, MENU(TfrFiltroCentralConciliacoes, "Filtro da Central de Conciliações")),
                                  ZORV_UNIT(uCentralConciliacoes, grupo::Conciliacao, SO(TfrCentralConciliacoes)),
                                  // SPED ECD
                                  ZORV_UNIT(uConsultaTransacoes, grupo::SpedEcd, MENU(TfrConsultaTransacoes, "Transações abertas")),
                                  ZORV_UNIT(uProcessoVinculoTransacao, grupo::SpedEcd, MENU(TfrProcessoVinculoTransacao, "Processo de vínculo de transação Sped")),
                                  ZORV_UNIT(uPreparacaoContasSped, grupo::SpedEcd, MENU(TfrPreparacaoContasSped, "Preparação de exportação para Receita Federal  - Sped")),
                                  ZORV_UNIT(uConfiguraPreparacaoContasSped, grupo::SpedEcd, SO(TfrConfiguraPreparacaoContasSped)),
                                  ZORV_UNIT(uCopiaPreparacaoContasSped, grupo::SpedEcd, SO(TfrCopiaPreparacaoContasSped)),
                                  ZORV_UNIT(uPreparacaoContasFCont, grupo::SpedEcd, MENU(TfrPreparacaoContasFCont, "Preparação de exportação para Receita Federal  - FCont")),
                                  ZORV_UNIT(uConfiguraPreparacaoContasFCont, grupo::SpedEcd, SO(TfrConfiguraPreparacaoContasFCont)),
                                  ZORV_UNIT(uCopiaPreparacaoContasFCont, grupo::SpedEcd, SO(TfrCopiaPreparacaoContasFCont)),
                                  ZORV_UNIT(uConfiguraPreparacaoECDI157, grupo::SpedEcd, SO(TfrConfiguraPreparacaoECDI157)),
                                  ZORV_UNIT(uExportacaoI157, grupo::SpedEcd, SO(TfrExportacaoI157)),
                                  ZORV_UNIT(uConfiguraPreparacaoContasECDI157, grupo::SpedEcd, SO(TfrConfiguraPreparacaoContasECDI157)),
                                  ZORV_UNIT(uExportacaoSpedZorv, grupo::SpedEcd, MENU(TfrExportacaoSpedZorv, "Exportação de dados para o Sped contábil")),
                                  ZORV_UNIT(uComparativoSaldosI155, grupo::SpedEcd, MENU(TfrComparativoSaldosI155, "Comparativo de saldos I155")),
                                  ZORV_UNIT(uConsultaComparativoSaldosI155, grupo::SpedEcd, SO(TfrConsultaComparativoSaldosI155)),
                                  // ECF and declarations
                                  ZORV_UNIT(uConfiguraPreparacaoContaReferencialECF, grupo::Declaracoes, SO(TfrConfiguraPreparacaoContaReferencialECF)),
                                  ZORV_UNIT(uPreparacaoContasReferencialECF, grupo::Declaracoes, MENU(TfrPreparacaoContasReferencialECF, "Preparação do plano de contas referencial para ECD/ECF")),
                                  // Year-end closing: query, undo and companies overview
                                  ZORV_UNIT(uConsultaEncExercicio, grupo::Encerramento, SO(TfrConsultaEncExercicio)),
                                  ZORV_UNIT(uFiltroConsultaEncerramentos, grupo::Encerramento, SO(TfrFiltroConsultaEncerramentos)),
                                  ZORV_UNIT(uConsultaEncerramentoTreeView, grupo::Encerramento, SO(TfrConsultaEncerramentoTreeView)),
                                  // Period-end closing
                                  ZORV_UNIT(uEncExercicio, grupo::Encerramento, MENU(TfrEncExercicio, "Encerramento do exercício - zeramento")),
                                  ZORV_UNIT(uPreparacaoEncerramentoExe, grupo::Encerramento, SO(TfrPreparacaoEncerramentoExe)),
                                  ZORV_UNIT(uConsultaPrepEncExePartPoliticos, grupo::Encerramento, SO(TfrConsultaPrepEncExePartPoliticos)),
                                  ZORV_UNIT(uPreEncExePartidoPolitico, grupo::Encerramento, SO(TfrPreEncExePartidoPolitico)),
                                  ZORV_UNIT(uAutoThreadEncerramentoExercicio, grupo::Encerramento, SO(TAutoThreadEncerramentoExercicio)),
                                  ZORV_UNIT(uLancamentoDistribuicaoLucros, grupo::Encerramento, SO(TfrLancamentoDistribuicaoLucros)),
                                  ZORV_UNIT(uProcessoDistribuicaoLucros, grupo::Encerramento, MENU(TfrProcessoDistribuicaoLucros, "Processo de distribuição de lucros")),
                                  ZORV_UNIT(uProcessoJurosSobCap, grupo::Encerramento, MENU(TfrProcessoJurosSobCap, "Processo de juros sobre capital próprio")),
                                  // Integration and migration: text import layouts
                                  ZORV_UNIT(uConsultaGeradorIntegracaoLancamentosContabeis, grupo::Integracao, SO(TfrConsultaGeradorIntegracaoLancamentosContabeis)),
                                  ZORV_UNIT(uConsultaGeradorIntegracaoCentrosCustos, grupo::Integracao, SO(TfrConsultaGeradorIntegracaoCentrosCustos)),
                                  ZORV_UNIT(uGeradorIntegracaoCentrosCustos, grupo::Integracao, SO(TfrGeradorIntegracaoCentrosCustos)),
                                  ZORV_UNIT(uGeradorIntegracaoProdRural, grupo::Integracao, SO(TfrGeradorIntegracaoProdRural)),
                                  ZORV_UNIT(uGeradorIntegracaoLancContabeis, grupo::Integracao, MENU(TfrGeradorIntegracaoLancContabeis, "Gerador de integração de lançamentos contábeis")),
                                  ZORV_UNIT(uConsultaGeradorIntegracaoExtratosBancarios, grupo::Integracao, SO(TfrConsultaGeradorIntegracaoExtratosBancarios)),
                                  ZORV_UNIT(uGeradorIntegracaoExtratosBancarios, grupo::Integracao, MENU(TfrGeradorIntegracaoExtratosBancarios, "Gerador de integração de extrato bancário")),
                                  // Integration and migration: spreadsheet layouts and preparations
                                  ZORV_UNIT(uConsultaGeradorIntegracaoLancContabeisPlan, grupo::Integracao, SO(TfrConsultaGeradorIntegracaoLancContabeisPlan)),
                                  ZORV_UNIT(uGeradorIntegracaoLancContabilPlan, grupo::Integracao, MENU(TfrGeradorIntegracaoLancContabilPlan, "Gerador de integração de lançamentos contábeis por planilha")),
                                  ZORV_UNIT(uConsultaPreparacaoImpPlanilha, grupo::Integracao, SO(TfrConsultaPreparacaoImpPlanilha)),
                                  ZORV_UNIT(uCadPreparacaoImpLancPlanilha, grupo::Integracao, MENU(TfrCadPreparacaoImpLancPlanilha, "Preparação para importação via planilha eletrônica")),
                                  // Integration and migration
                                  // Integration and migration: entry imports
                                  ZORV_UNIT(uImportacaoLancamentoViaArquivo, grupo::Integracao, MENU(TfrImportacaoLancamentoViaArquivo, "Importação de lançamentos via arquivo TXT")),
                                  ZORV_UNIT(uImportacaoLancamentoViaPlanilha, grupo::Integracao, MENU(TfrImportacaoLancamentoViaPlanilha, "Importação de lançamentos via arquivo planilha")),
                                  ZORV_UNIT(uConsultaImportaLancTXT, grupo::Integracao, SO(TfrConsultaImportaLancTXT)),
                                  ZORV_UNIT(uConsultaImportaLancEscritaTXT, grupo::Integracao, SO(TfrConsultaImportaLancEscritaTXT)),
                                  // Integration and migration: company mapping of the older product line
                                  ZORV_UNIT(uConsultaDeParaEmpresas, grupo::Integracao, SO(TfrConsultaDeParaEmpresas)),
                                  ZORV_UNIT(uCadPreparacaoDeParaEmpresas, grupo::Integracao, MENU(TfrCadPreparacaoDeParaEmpresas, "Preparação de/para empresas - Linha PRISMO")),
                                  // Integration and migration: conference of the migration runs
                                  ZORV_UNIT(uMigracaoCentralConferiencia, grupo::Integracao, SO(TfrMigracaoCentralConferiencia)),
                                  ZORV_UNIT(uFiltroCentralConferenciaMigracao, grupo::Integracao, MENU(TfrFiltroCentralConferenciaMigracao, "Central de conferência migrações")),
                                  // Integration and migration: migration definitions
                                  ZORV_UNIT(uConsultaMigracaoLancContabeis, grupo::Integracao, SO(TfrConsultaMigracaoLancContabeis)),
                                  ZORV_UNIT(uMigracaoLancamentosContabeis, grupo::Integracao, MENU(TfrMigracaoLancamentosContabeis, "Migração contábil para o Zorvanta")),
                                  // Integration and migration: linking a chart mapping
                                  ZORV_UNIT(uPreparacaoDeParaPlanoContasTreeView, grupo::Integracao, SO(TfrPreparacaoDeParaPlanoContasTreeView)),
                                  // Integration and migration: file layouts of charts and cost-centre plans
                                  ZORV_UNIT(uConsultaGeradorPlanoContas, grupo::Integracao, SO(TfrConsultaGeradorPlanoContas)),
                                  ZORV_UNIT(uGeradorPlanoContas, grupo::Integracao, MENU(TfrGeradorPlanoContas, "Gerador do plano de contas")),
                                  ZORV_UNIT(uConsultaGeradorCentroCusto, grupo::Integracao, SO(TfrConsultaGeradorCentroCusto)),
                                  ZORV_UNIT(uGeradorCentroCusto, grupo::Integracao, MENU(TfrGeradorCentroCusto, "Gerador de centro de custo")),
                                  // Integration and migration: chart and cost-centre mapping preparations
                                  ZORV_UNIT(uConsultaPreparacaoDeParaPlanoContas, grupo::Integracao, SO(TfrConsultaPreparacaoDeParaPlanoContas)),
                                  ZORV_UNIT(uPreparacaoDeParaPlanoContas, grupo::Integracao, MENU(TfrPreparacaoDeParaPlanocontas, "Preparação de/para planos de contas")),
                                  ZORV_UNIT(uConsultaPreparacaoDeParaCentroCusto, grupo::Integracao, SO(TfrConsultaPreparacaoDeParaCentroCusto)),
                                  ZORV_UNIT(uPreparacaoDeParaCentroCusto, grupo::Integracao, MENU(TfrPreparacaoDeParaCentroCusto, "Preparação de/para centro de custo")),
                              });
    // Later calls skip the construction and come straight here, so the state left by earlier calls
    // is kept. The object belongs to this function and callers must not delete it.
    return units;
}

#undef ZORV_UNIT
#undef MENU
#undef SO

} // namespace zorv
