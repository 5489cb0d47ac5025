#pragma once
// What the formula-line query shows of a plan evaluated for companies and a
// period: each line's value (absolute, "#,##0.00") with D or C read against
// the line's nature, and the texts of its coded columns. Free of widgets.

#include "platform/rtl/Currency.h"

#include <QHash>
#include <QString>

#include <optional>

namespace zorv {

class Connection;
class TFiltroConsulta;
class TParserZorvanta;

struct TValorExibidoFormula {
    QString valor;   // "1.234,56", empty when the line has no value
    QString dc;      // "D", "C" or empty
};

// Nature 0 (debit): "C" for a negative balance, else "D"; nature 1 (credit):
// "D" for a negative balance, else "C". No balance: both empty.
TValorExibidoFormula ValorExibidoFormula(const std::optional<Currency> &saldo, int natureza);

QString TextoNaturezaFormula(int natureza);                 // "Devedor" / "Credor"
QString TextoTipoFormulaParticipante(bool participante, int tipo);
QString TextoIndicadorSaldo(int indicador);                 // "Nenhum", "Saldo inicial", "Saldo final"

// Sets up the evaluator for the plan and the filter's companies (added
// together) and period, loads the kept balances when recarregaSaldos (or
// when none are loaded yet), evaluates and gives the current balance by
// classification.
QHash<QString, Currency> CalculaValoresPlanoFormulas(TParserZorvanta &parser, const TFiltroConsulta &filtro, int plano,
                                                     bool recarregaSaldos);

} // namespace zorv
