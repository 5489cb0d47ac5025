#pragma once
// The menu groups of the module: one per subsystem, in the order of the books'
// work, as the host's main window lists them.

namespace zorv::grupo {
inline constexpr const char *Modulo = "Parâmetros e dados compartilhados";
inline constexpr const char *Lancamentos = "Lançamentos";
inline constexpr const char *Razao = "Razão e saldos";
inline constexpr const char *ManutencaoLancamentos = "Consulta e manutenção de lançamentos";
inline constexpr const char *Formulas = "Fórmulas e modelos de texto";
inline constexpr const char *Demonstracoes = "Balancete e demonstrações";
inline constexpr const char *Conciliacao = "Conciliação e extratos";
inline constexpr const char *SpedEcd = "SPED ECD";
inline constexpr const char *Declaracoes = "ECF e declarações";
inline constexpr const char *PlanosContas = "Planos de contas";
inline constexpr const char *Encerramento = "Encerramento e processos societários";
inline constexpr const char *Integracao = "Integração e migração";
} // namespace zorv::grupo
