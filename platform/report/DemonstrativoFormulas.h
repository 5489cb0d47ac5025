#pragma once
// The statements printed from a formula plan (DRE, DLPA, DMPL, DOAR, DFC,
// DVA, DRA, DID, the monthly statement, the balance sheet), computed through
// the formula evaluator. Free of screens: the statement base
// (TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta) gathers the options,
// calls CalculaDemonstrativoFormulas and prints the rows with the layout of
// MontaLayoutDemonstrativo; tests reach both without a window.
//
// The rows (one per printed line of the plan, in classification order):
//   BDCODFOR, BDCLAFOR, BDNOMFOR (indented two blanks per level below the
//   first), BDTIPFOR (0 title, 1 analytic), BDNIVEL, BDNEGFOR (bold),
//   BDVALATU (the period) and BDVALANT (the previous period; null without
//   that column or on a line without value).
//
// Which balance a line takes: the balance sheet (kind 10) and the index
// statement (kind 0) read balances at the period's end; the others are flows
// and read the movement of the period. The previous column reads the same
// kind over the previous period.

#include "platform/accounting/TParserZorvanta.h"
#include "platform/accounting/TPlanoFormulaMGR.h"

#include <QDate>
#include <QString>

namespace zorv {

class ClientDataSet;
struct ReportDefinition;

// Formula kinds of a plan (BDTIPFOR of ZORV_BASE_TFORMULA): TTipoPlanoFormula
// of TPlanoFormulaMGR.h, under the names the statements use for two of them.
inline constexpr int tpfIndicesDiversos = tpfIndices;
inline constexpr int tpfResultadoAbrangente = tpfDRA;

struct TOpcoesDemonstrativoFormulas {
    QString empresas;              // "1,2": summed into one statement
    int plano = 0;                 // BDCODPFOR
    QDate inicio, fim;             // the period
    bool colunaAnterior = false;   // the "Saldo Anterior" column
    QDate anteriorInicio, anteriorFim;
    bool contasZeradas = false;    // keep lines whose values are all zero
    bool ignoraZeramento = false;
    int contabilizacao = 1;        // 1 fiscal, 2 corporate
};

// The statement's title of a kind; empty for a kind outside 0..10.
QString TituloDemonstrativoFormulas(int tipoFor);
// The balance a kind reads (above).
TSaldoPZrv TipoCalculoDemonstrativo(int tipoFor);
// The previous period: the whole year before the start's year when anual,
// else the same period a year earlier (a month's last day stays its last day).
void PeriodoAnteriorDemonstrativo(const QDate &inicio, const QDate &fim, bool anual, QDate &anteriorInicio,
                                  QDate &anteriorFim);
// The kind of a plan (-1 when the plan does not exist).
int TipoPlanoFormulas(TParserZorvanta &parser, int plano);

// Fills `saida` (its fields are (re)defined) with the statement. Returns
// false when the plan printed no line. A wrong formula throws EFormula; a
// division by zero goes, as an attention line, to the evaluator's list.
bool CalculaDemonstrativoFormulas(TParserZorvanta &parser, const TOpcoesDemonstrativoFormulas &opcoes,
                                  ClientDataSet &saida);

// The layout of the statements: the title, the column titles "Descrição",
// "Saldo Atual" and, with the previous column, "Saldo Anterior"; one line
// per row, titles in bold, amounts right-aligned (four places for the
// index statement, two for the others).
ReportDefinition MontaLayoutDemonstrativo(int tipoFor, bool colunaAnterior);

// A file name (without folder) that every system accepts: ":" is dropped,
// "/" and "\" become "-", the other reserved characters and control
// characters "_", blanks run together and the ends trimmed of blanks and dots.
QString NomeArquivoValido(const QString &nome);

} // namespace zorv
