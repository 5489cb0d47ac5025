#pragma once
// The template names of the trial balance (TfrRelBalancete and the monthly
// TfrRelBalanceteMensal, whose fNameFormRel() answers the trial balance's
// own name), kept in the product's template library
// (kBibliotecaRelatoriosZorvanta) and written in code by
// RelatoriosBalancete.cpp.
//
// What every template can read
// ----------------------------
// "Dados" (frxDBDados): the engine's trial balance rows, one per account
// (and per branch / cost centre / participant / development as asked):
// the columns of TContasPlanosMGR::getBalancete (BDCODEMPFILIAL, BDNOMEMP,
// BDCNPJEMP, BDCODTPCC, BDNOMTPCC, BDTPCCLON, BDCODCTA, BDCTALON, BDAPECTA,
// BDNOMCTA, BDTIPCTA 0 synthetic / 1 analytic / 2 consolidated /
// 3 participant, BDTIPOLINHA 0 account / 1 participant / 2 total / 3 blank,
// BDGRPCTA, BDCODTER, BDCPFCNPJTER, BDDATAULTLAN and the signed amounts
// BDSALDO_ANTERIOR, BDSALDO_DEB, BDSALDO_CRE, BDMOVIMENTO, BDSALDO_ATUAL); the monthly
// trial balance adds bdREFBALANCETE (first day of the month). In the model
// "Centro de custo por coluna" it is the pivot instead: one row per
// account with QTDECC ("code - name" of each kept cost centre, comma
// separated) and one column bdSALATU_<code> per kept cost centre.
// "Filiais": the ticked branches (BDCODEMP, BDNOMEMP, BDCNPJEMP).
// "Resumo", "ResumoDebitos", "ResumoCreditos": the summary data sets the
// engine fills (group totals; debit and credit sides).
// "Contas Obrigatórias": the mandatory accounts without movement
// (BDCODTPLA, BDCTALON, BDNOMCTA).
// "Lançamentos CC": the cost-centre detail linked to the main rows
// (model "Conta/Centro de custo").
// "Extenso": the amount-in-words template chosen in edExtenso (BDCODIGO,
// BDDESCRICAO, BDTEXTO).
//
// Report functions (answered by TBalanceteFuncoes through the screen;
// LinhasCentroCusto(Empresa, Conta, Coluna) gives the cost-centre detail of
// the model "Conta/Centro de custo"):
// getNiveisCC, GetTributacao, ValorAtivo, ValorPassivo, ResultadoExercicio,
// SALANT_CTA, SALATU_CTA, SALMOV_CTA, SALDEB_CTA, SALCRE_CTA, SALANT_FOR,
// SALATU_FOR, SALMOV_FOR, GER_EXTENSO, NumeroLivroDiario, DataInicial,
// DataFinal; the account-range base's getNegritarNivel; the report base's
// CampoIdiomaItens, getNumeroPagina, getTextoPagina.
//
// Report variables: Titulo (the evaluated getTituloRelatorio), NomeEmpresa,
// DataInicial, DataFinal, Periodo, Usuario, "Título do relatório",
// "Grupo econômico", "Extenso", and every control of the screen by its
// name (clImpCta as the ticked items "Curta,Apelido,Longa,Tipo",
// ckDestacaAnalitica, ckPulLin, ckPulPagGrup, ckQuebraLinha,
// ckLinhasZebradas, ckFilial, ckCNPJFil, ckResumo, ckCC, ckPularPaginaCC,
// ckImprimirNiveisCC, rgImpContaCC, rgModeloCC, ckDetalharParticipante,
// ckCPFCNPJParticipante, ckDataUltLancamento, ckControlaCtaObrig,
// ckCsvCabecalho, ckContaPorMes, rgImprimirColuna...).

namespace zorv {

// The trial balance's own name: the screen's fNameFormRel() and the saved
// report settings use it.
inline constexpr const char *kRelBalanceteTemplate = "frRelBalancete";

// Models 0 "Centro de custo/Conta" and 1 "Conta/Centro de custo" (and no
// cost-centre detail): portrait. Data sets "Dados", "Filiais", "Resumo",
// "ResumoDebitos", "ResumoCreditos", "Contas Obrigatórias",
// "Lançamentos CC" (model 1: the cost centres under each analytic
// account), "Extenso" (when the variable Extenso is true). Functions:
// getNegritarNivel, getNiveisCC (ckImprimirNiveisCC), GER_EXTENSO and the
// SALxxx functions inside the amount-in-words text. Group headers per
// branch (ckFilial), per cost centre (ckCC, model 0; page break with
// ckPularPaginaCC) and page break per account group (ckPulPagGrup).
inline constexpr const char *kRelBalanceteNormal = "frRelBalancete";

// Model 2 "Centro de custo por coluna": landscape, over the pivot (one
// balance column per entry of QTDECC, as many as fit the page, then the
// total). Meant for spreadsheets; data set "Dados" only.
inline constexpr const char *kRelBalanceteCCColuna = "RelBalancete_CCColuna";

// The monthly trial balance (TfrRelBalanceteMensal): the rows of
// "Dados" grouped by bdREFBALANCETE (ckContaPorMes: by account, one line
// per month). Data sets "Dados", "Filiais".
inline constexpr const char *kRelBalanceteMensal = "RelBalancete_Mensal";

// The template of a cost-centre model (rgModeloCC index; anything else is
// the ordinary layout).
inline const char *NomeModeloBalancete(int modeloCC)
{
    return modeloCC == 2 ? kRelBalanceteCCColuna : kRelBalanceteNormal;
}

} // namespace zorv
