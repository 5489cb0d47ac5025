#pragma once
// The report templates of the trial balance, written in code and kept in
// the product's template library under the names of
// RelatoriosBalanceteNomes.h.
//
// The ordinary layout (portrait A4) over the engine's rows:
//
//   page header    company (and the economic-group line, the NomeEmpresa
//                  variable, when not empty), CNPJ, emission
//                  date (the run's), the title variable, the period, page
//   column header  Conta | Saldo anterior | Débito | Crédito | Movimento |
//                  Saldo atual, the balances with their side (D/C)
//   groups         branch (ckFilial: code, name, CNPJ with ckCNPJFil),
//                  cost centre (ckCC in the model "Centro de custo/Conta":
//                  code/classification as rgImpContaCC says, the levels above
//                  with ckImprimirNiveisCC, a page per centre with
//                  ckPularPaginaCC), a page per account group
//                  (ckPulPagGrup); each with its totals
//   detail         the account as "Imprimir conta" asks (code, short name,
//                  classification, type) and its name, bold up to the
//                  chosen level (getNegritarNivel), analytic accounts
//                  highlighted (ckDestacaAnalitica), participant rows with
//                  their CPF/CNPJ, total rows in bold, blank rows empty,
//                  zebra lines (ckLinhasZebradas); model "Conta/Centro de
//                  custo": the cost centres under each analytic account
//                  (the function LinhasCentroCusto)
//   summary        "Total geral" under the amount columns; the summary
//                  (Resumo, Débitos, Créditos) with ckResumo; the mandatory
//                  accounts without movement with ckControlaCtaObrig; the
//                  amount-in-words text with ckExtenso
//   page footer    the product, page, emission date and time
//
// The model "Centro de custo por coluna" (landscape) prints the pivot: one
// line per account with one current-balance column per kept cost centre
// (the columns of QTDECC, as many as the page holds) and their total.
//
// Balances are signed debit minus credit; they print as their absolute
// value followed by "D" or "C".
//
// What a template cannot know while printing (the options, the summary
// rows, the cost centres of the pivot, the amount-in-words text) is given
// to ModeloBalancete, which the screen calls from GetDefinicaoRelatorio();
// the library's templates are the same layouts with the default options.

#include "statements/OpcoesBalancete.h"

#include "platform/report/ReportModel.h"

#include <QList>
#include <QPair>
#include <QString>

namespace zorv {

class ClientDataSet;

// The data-dependent parts of the layout. Every pointer may be null (the
// part is left out).
struct FontesModeloBalancete {
    QString nomeEmpresa;                    // the company of the screen ("": the NomeEmpresa variable alone)
    ClientDataSet *resumo = nullptr;        // "Resumo"
    ClientDataSet *resumoDebitos = nullptr; // "ResumoDebitos"
    ClientDataSet *resumoCreditos = nullptr;// "ResumoCreditos"
    ClientDataSet *contasObrigatorias = nullptr; // "Contas Obrigatórias" (BDCODTPLA, BDCTALON, BDNOMCTA)
    QString textoExtenso;                   // the amount-in-words template's text (may hold [expressions])
    // The pivot's cost centres (code, caption) in column order; empty: read
    // from `pivo` (its bdSALATU_<code> fields and QTDECC).
    QList<QPair<int, QString>> centrosCusto;
    ClientDataSet *pivo = nullptr;
};

// The template the options ask for (rgModeloCC 2: the cost-centre columns;
// ckBalanceteMensal: the monthly layout).
ReportDefinition ModeloBalancete(const OpcoesBalancete &opcoes, const FontesModeloBalancete &fontes = {});

// The cost centres of a pivot: its bdSALATU_<code> fields, captioned from
// QTDECC ("code - name" joined by ",") when it names them.
QList<QPair<int, QString>> CentrosCustoDoPivo(ClientDataSet &pivo);

// The extra function the ordinary layout calls in the model "Conta/Centro
// de custo": the cost-centre detail lines of one account (values joined by
// line breaks). The screen registers it and answers it with
// LinhasCentroCusto below.
QString DeclaracaoLinhasCentroCusto();
// The lines of column `coluna` (BDNOMTPCC caption or one of the amount
// fields, amounts "#,##0.00" with D/C for balances) of the detail rows of
// one company and account, in the detail's order.
QString LinhasCentroCusto(ClientDataSet *detalhe, int empresa, int conta, const QString &coluna, int rgImpContaCC);

// Registers the templates in the product's library (again: replaced), and
// takes them away; the trial balance unit calls them in its initialization
// and finalization.
void registraRelatoriosBalancete();
void removeRelatoriosBalancete();

} // namespace zorv
