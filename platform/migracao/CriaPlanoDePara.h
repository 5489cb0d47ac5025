#pragma once
// Creating a whole target chart from the source accounts of a chart mapping
// (ZORV_CONF_DE_PARA_PLANO_CONTAS of a chart and preparation), for a target
// chart that has no account yet: each source row becomes the account of the
// same code, classification, name, alias, kind, report and participant flag.
//
// All or none: every row is checked first (classification present, texts
// that fit PLANOS_TPLA's columns, valid kind), and a refused row names the
// account and stops before anything is written; the accounts are then
// written in one transaction, so a failure half-way (the database refusing a
// row) leaves the chart empty. A chart that already has an account is
// refused as well: the accounts would mix two charts.
//
// Group: the row's own group when it has one; otherwise the group of the
// first digit of the top classification the row falls under (the source
// chart of the older line has no groups):
// 1 Ativo, 2 Passivo, 3 and 5 Receitas, 4 Despesas, any other Outros.
// Report: the row's report when 0 or 1, 0 when it has none.

#include "platform/db/Connection.h"

#include <QString>

#include <functional>

namespace zorv {

class TCriaPlanoDePara {
public:
    // Creates the accounts; returns how many. Throws EZorvanta with the
    // reason (nothing written) when refused.
    static int Cria(Connection &c, int plano, int preparacao,
                    const std::function<void(int feitas, int total)> &progresso = {});
    // The question asked before creating from an older-line source.
    static QString TextoPerguntaGrupo();
    static QString TextoSucesso() { return QStringLiteral("Importação realizada com sucesso!"); }
};

} // namespace zorv
