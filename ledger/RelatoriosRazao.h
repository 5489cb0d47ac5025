#pragma once
// The report templates of the printed general ledger (TfrRelRazao), one per
// model of its "Modelo" choice, written in code and kept in the product's
// template library under the names of RelatoriosRazaoNomes.h.
//
// Every template prints over the rows of TContasPlanosMGR::getRazao (one
// opening row and one row per entry side for each ledger, ordered by
// BDORDEM then date):
//
//   page header    company, CNPJ, emission date, the title variable, the
//                  period and the page ("Folha n" of the numbered book when
//                  the report configuration asks for sheets, else
//                  "Página n"); "Transporte" of the debits and credits on
//                  the pages after the first when ckLinha is checked
//   column header  the model's column titles
//   ledger header  the title accounts above the account (GetTituloConta),
//                  the account (code, classification or both, as rgImpCta
//                  says) with its participant, cost centre, development and
//                  branch when the ledger is split by them; repeated on
//                  every continued page with the balance brought forward
//   detail         "Saldo anterior" (the opening row), then one line per
//                  entry side: date, key or transaction, batch, document,
//                  branch, counterpart, history and complement (wrapped with
//                  ckQuebrarComplExtenso), single cost centre, debit,
//                  credit and the running balance with D/C
//   footers        day, month and year totals (cktotdia, cktotmes,
//                  cktotano) and the account totals (cktotcta)
//   summary        the debits and credits of the whole report
//   page footer    "A transportar" with ckLinha, the product and the time
//
// Balances print as their absolute value followed by "D" or "C" (the side
// they stand on), whatever the account's nature.
//
// The library templates read the options of the screen while printing: a
// box that is not checked hides its column (the column keeps its place). A
// screen that wants the columns laid out for its options, with the history
// taking the room of the columns left out, and the page breaks it asks for
// (which a template cannot decide while printing), loads the template
// itself:
//
//     ReportDefinition TfrRelRazao::GetDefinicaoRelatorio()
//     {
//         return ModeloRazao(rgModelo->ItemIndex(), OpcoesModeloRazaoDaTela(*this));
//     }
//
// (OpcoesModeloRazaoDaTela, in uRelRazao.h, reads the boxes; the templates
// themselves know no control.)
//
// Report functions the templates call (the screen registers them): AddNrPagImp
// and getPagImp (every model), getPagLivro and GetTextoTermo (the terms),
// getTextoPagina (the base's), GetTituloConta
// (unless contaTitulo is false), GetImpCC100 (model 6, and the others unless
// centroCusto is false). Only the terms show TotalPages (their last page
// number), so a long ledger without terms is laid out once.
//
// Amount columns hold the bold "9.999.999.999.999,99" of a total: they are
// as wide as that amount at the detail's font while the line has room, and
// never narrower than what keeps it whole at the engine's smallest shrink.
//
// Clickable objects: "mmColChave" (the key, tag
// "company|entry company|0|key|online key") and "mmColDoc" (the document,
// tag "entry company|key|date|online key or 0").
//
// The export columns (CSV, XLSX) are the same flat table in every model:
// account, classification, account name, participant, participant name,
// date, key, batch, document, counterpart, history, debit, credit (entries
// and payments in the cash books), balance and D/C, one line per data row.

#include "platform/report/ReportModel.h"

#include <optional>

namespace zorv {

// The models of the ledger (the item index of rgModelo).
enum ModeloRazaoImpresso {
    mrNormal = 0,
    mrSimplificado = 1,
    mrDiario = 2,
    mrLivroCaixa = 3,
    mrLivroCaixaInvertido = 4,
    mrConta = 5,
    mrAuditoria = 6,
    mrLivroCaixaRural = 7,
};

// How a ledger template is laid out. A switch left unset follows, while
// printing, the screen's box named beside it (its column keeps its place and
// is left empty when the box is not checked); set, the column is laid out or
// left out. Models that fix an option (the audit model always prints debit,
// credit and counterpart, never the key nor the document; the simplified
// model prints only date, key, history and amounts; ...) ignore it.
struct OpcoesModeloRazao {
    std::optional<bool> chave;              // ckChave: the entry key column
    std::optional<bool> transacao;          // ckTransacao: the transaction in that column instead
    std::optional<bool> lote;               // ckLote
    std::optional<bool> documento;          // ckNumDoc
    std::optional<bool> contrapartida;      // ckContra
    std::optional<bool> debitoCredito;      // ckColDebCre: debit and credit columns; else one amount with D/C
    std::optional<bool> filial;             // ckMostrarFilial: the entry's company
    std::optional<bool> centroCusto;        // ckMostraCC: the single cost centre (GetImpCC100)
    std::optional<bool> documentoParticipante;   // ckCNPJParticipante or ckCPFCNPJParticipante
    std::optional<bool> contaTitulo;        // ckMostraContaTitulo: title accounts above the account
    std::optional<bool> quebrarComplemento; // ckQuebrarComplExtenso: long histories wrap
    std::optional<bool> zebrado;            // ckLinhasZebradas
    std::optional<bool> transporte;         // ckLinha: "Transporte" / "A transportar"
    std::optional<bool> totalDia;           // cktotdia
    std::optional<bool> totalMes;           // cktotmes (always in the cash books)
    std::optional<bool> totalAno;           // cktotano
    std::optional<bool> totalConta;         // cktotcta
    // ckTotalizarParticipante: a total per participant (its ledgers within
    // the account) and the account's total over all its participants.
    std::optional<bool> totalParticipante;
    // ckTermos: the opening term on a first page of its own and the closing
    // term on a last one (the book's page numbers of both ends are counted
    // through getPagLivro and TotalPages, so this layout is counted first).
    bool termos = false;
    // Page breaks: only when asked here.
    bool quebraPaginaConta = false;         // ckQuebraContaPagina
    bool quebraPaginaMes = false;           // ckQuebraPaginaPorMes (never in the "Conta" model)
    bool quebraPaginaDia = false;           // ckQuebraPaginaPorDia
};

// The template of a model (model 0 for an index out of range), named as in
// RelatoriosRazaoNomes.h.
ReportDefinition ModeloRazao(int modelo, const OpcoesModeloRazao &opcoes = OpcoesModeloRazao());

// Registers the eight templates in the product's library (again: replaced),
// and takes them away. The ledger units call them in their initialization
// and finalization; both may run any number of times.
void registraRelatoriosRazao();
void removeRelatoriosRazao();

} // namespace zorv
