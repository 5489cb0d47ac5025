#pragma once
// What the analytic balance conference and the debit-or-credit balance
// query decide without a window: the grid's client filter for the chosen
// balance columns, the classification range of a tree node, the sign
// presentations of amounts and the entry query's parameters for a row.

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// The captions of the conference's column list, in its order.
QStringList ColunasSaldoConferencia();

// The client filter of the conference grid: only analytic rows and, for
// each column named in colunasSaldo ("Anterior", "Movimento", "Atual" found
// in the ticked captions), rows with a value other than zero in one of
// them. The columns shown are those named.
QString FiltroZerosConferencia(const QString &colunasSaldo);
struct ColunasVisiveis {
    bool anterior = false, movimento = false, atual = false;
};
ColunasVisiveis ColunasDaConferencia(const QString &colunasSaldo);

// The classification range of a node: from its classification to that
// classification followed by "." and padded with "9" to 60 characters; the
// root ("" classification) from "0" to 60 nines.
std::pair<QString, QString> FaixaNodoConferencia(const QString &classificacao);

// An amount in the sign presentation chosen: 0 "-1.000,00", 1 "1.000,00-",
// 2 "(1.000,00)"; 3 a letter after the absolute amount by the account's
// group: groups 0 and 4 "D" for zero or positive and "C" for negative,
// groups 1 and 3 "C" for zero or positive and "D" for negative, no letter
// for other groups or a zero amount.
QString FormataValorSinais(Currency valor, int sinais, int grupo = -1);
// The amount columns of the account reports: two decimals, the pt-BR
// separators and one of the first three presentations above.
inline QString getFormataValorRelatorio(Currency valor, int decimais, int sinais)
{
    Q_UNUSED(decimais);
    return FormataValorSinais(valor, sinais);
}

// The text of a conference row's cost centre: "code - name", empty for 0.
QString TextoCentroCustoConferencia(int codigo, const QString &nome);

// The synthetic accounts of the chart whose codes are in codigos, as
// (classification, name) in classification (byte) order: the tree of the
// conference.
std::vector<std::pair<QString, QString>> SinteticasDaConferencia(Connection &c, int plano, const QSet<int> &codigos);

// The first and the last cost centre of a plan in classification order.
struct CentroCustoConferencia {
    int codigo = 0;
    QString classificacao;
};
std::optional<CentroCustoConferencia> PrimeiroCentroCusto(Connection &c, int plano);
std::optional<CentroCustoConferencia> UltimoCentroCusto(Connection &c, int plano);

} // namespace zorv
