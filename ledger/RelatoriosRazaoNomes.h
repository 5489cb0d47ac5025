#pragma once
// The template names of the printed general ledger (TfrRelRazao), one per
// model of its "Modelo" choice, in the product's template library
// (kBibliotecaRelatoriosZorvanta). The screen prints NomeModeloRazao(model);
// its fNameFormRel() answers the same name, and a derived screen whose
// fNameFormRel() answers the plain ledger name (kRelRazaoTemplate, compared
// without regard to case, e.g. "FRRELRAZAO") gets the template of its
// current model too.
//
// What every template can read
// ----------------------------
// Data rows (frxDBDados): the rows of TContasPlanosMGR::getRazao, one ledger
// per account (and per company / participant / cost centre / development
// when asked), ordered by BDORDEM then date. Each ledger has one opening row
// (BDORDSALDO 0: BDSALDO is the opening balance, BDDATA empty) and one row
// per entry side (BDORDSALDO 1). Columns: BDORDEM, BDORDSALDO, BDCODEMP,
// BDEMPRESA, BDCONTA, BDCLASSIFICACAO, BDNOME_CONTA, BDGRUPOCONTA,
// BDCOD_TERCEIRO_CONTA, BDNOME_TERCEIRO, BDCNPJPART, BDCODTPCC,
// BDEMPREENDIMENTO, BDUNIDIMOB, BDCHAVE, BDDATA, BDREF (yyyymm), BDDEBCRE
// (0 debit, 1 credit), BDDCTO, BDLOTE, BDTRANSACAO, BDCODHIST, BDCODTPHI,
// BDHISTORICO, BDCOMPL, BDHISTCOMPL, BDCONTRA (counterpart account),
// BDDEBITO, BDCREDITO (one of them null), BDSALDOANTERIOR, BDSALDO (running
// balance as the account's nature reads it), BDDC ("D"/"C"/""), BDTIPOLAN,
// BDFILIAL, BDCONCILIADO, BDCONCILIACAOPENDENTE, BDCHAVEONLINE,
// BDQTDAGRUPADOS, and the ledger's BDTOTALDEBITO, BDTOTALCREDITO and
// BDSALDOFINAL on every row. Accounts without movement (option "Contas sem
// movimento") arrive as an opening row alone with zero totals.
//
// Report functions (answered by the screen; names without regard to case):
//   AddTotalPages(ActualPage)           copies the page into CopyName0/1
//   AddNrPagImp(ActualPage)             counts the book page printed (call it
//                                       on every page, e.g. in the page footer)
//   getPagImp: Integer                  the book page number of the page
//   Complemento(Value): String          complement with "*" markers resolved
//   ComplementoOnLine(Value): String    complement of grouped payroll entries
//   GetGrupoTipoLancamento: String      entry types printed grouped, "1,5"
//   GetImpCC100(prCodEmp, prChaveLan, prCodCentro, prDebCre): String
//                                       the single cost centre of an entry
//                                       side ("0" when none)
//   GetComplementoHistorico(prHistorico, prComplemento, prComplementoBlob)
//                                       history and complement in one text
//   GetTituloConta(prConta): String     the title accounts above an account,
//                                       one per line, highest first ("" when
//                                       "Mostra conta título" is off)
//   GetDataFormatada(prData): Integer   the month position of a date in the
//                                       period (INDEX of "Totalizador")
// and the base's CampoIdiomaItens, getNumeroPagina, getTextoPagina,
// FormatReferencia.
//
// Report variables: Titulo (the evaluated title of getTituloRelatorio),
// NomeEmpresa, DataInicial, DataFinal, Periodo, Usuario, NumeroInicial,
// Folha, FrenteVerso, CopyName0, CopyName1, "Título do relatório" (the
// company name of the company panel), "Impressão em Vídeo" (true in the
// preview), and the value of any control of the screen by its name, e.g.
// ckChave, ckLote, ckNumDoc, ckColDebCre, ckContra, ckTransacao, ckMostraCC,
// ckMostrarFilial, ckCNPJParticipante, ckCPFCNPJParticipante, ckLinha,
// ckLinhasZebradas, ckQuebraPaginaPorMes, ckQuebraPaginaPorDia,
// ckQuebraContaPagina, ckQuebrarComplExtenso, ckMostraContaTitulo, cktotdia,
// cktotmes, cktotano, cktotcta (true/false), rgImpCta (0 short code,
// 1 classification, 2 both), rgImpContaCC (0 short, 1 long, 2 both,
// 3 none), ckTermos, ckImpDefinitiva, edNumLiv (book number text).
//
// Further datasets: "Termo" (the company row, for the terms), "Gerador" (the
// text model of the terms) and "Totalizador" (model 7: BDDATA the first day
// of each month of the period, INDEX its position from 0).

namespace zorv {

// The ledger's own template name (model 0).
inline constexpr const char *kRelRazaoTemplate = "frRelRazao";

// Model 0 "Normal": date, key, history/complement, counterpart, debit,
// credit, running balance and D/C; opening balance row per ledger; monthly
// page break with ckQuebraPaginaPorMes; totals by day/month/year/account as
// cktotdia/cktotmes/cktotano/cktotcta ask. Title "Razão".
inline constexpr const char *kRelRazaoModelo0 = "frRelRazao";
// Model 1 "Simplificado": one line per side (date, history, debit, credit,
// balance), no complement block.
inline constexpr const char *kRelRazaoModelo1 = "RelRazao_Modelo1";
// Model 2 "Diário": the daily ledger, grouped by date within each account,
// daily totals.
inline constexpr const char *kRelRazaoModelo2 = "RelRazao_Modelo2";
// Model 3 "Livro caixa": the cash book (entries, receipts/payments columns,
// balance).
inline constexpr const char *kRelRazaoModelo3 = "RelRazao_Modelo3";
// Model 4 "Livro caixa invertido": the cash book of one account with debit
// and credit swapped (the counterpart reads the movement).
inline constexpr const char *kRelRazaoModelo4 = "RelRazao_Modelo4";
// Model 5 "Conta": one flat line per side with the account on every line
// (no page break per month); meant for CSV/XLSX.
inline constexpr const char *kRelRazaoModelo5 = "RelRazao_Modelo5";
// Model 6 "Auditoria": audit layout (debit/credit columns and counterpart
// always, the single cost centre through GetImpCC100).
inline constexpr const char *kRelRazaoModelo6 = "RelRazao_Modelo6";
// Model 7 "Livro caixa Produtor rural": the rural producer's cash book with
// the monthly totaliser dataset "Totalizador" (GetDataFormatada).
inline constexpr const char *kRelRazaoModelo7 = "RelRazao_Modelo7";

inline constexpr int kRelRazaoQuantidadeModelos = 8;

inline constexpr const char *kRelRazaoModelos[kRelRazaoQuantidadeModelos] = {
    kRelRazaoModelo0, kRelRazaoModelo1, kRelRazaoModelo2, kRelRazaoModelo3,
    kRelRazaoModelo4, kRelRazaoModelo5, kRelRazaoModelo6, kRelRazaoModelo7};

// The template of a model index (model 0 for an index out of range).
inline const char *NomeModeloRazao(int modelo)
{
    return (modelo >= 0 && modelo < kRelRazaoQuantidadeModelos) ? kRelRazaoModelos[modelo] : kRelRazaoModelo0;
}

} // namespace zorv
