#pragma once
// The marking rules of the reconciliation centre, free of the screen so that
// one table drives them: what state a side goes to under each command, given
// the state stored in the database and the state it has in the open centre.
//
// States (TStatusConciliacao): 0/1/2 reconciled, not reconciled, pending as
// stored; 3/4/5 the same marked in the open centre; 6 blocked (display only).

#include "reconciliation/uParametersList.h"

#include <QString>

#include <optional>

namespace zorv {

class Connection;

enum class TComandoConciliacao {
    Inverter,      // a click, Enter or Space in the state column; "Inverter conciliação"
    Conciliar,     // "Conciliar os selecionados" / "Conciliar todos"
    Desconciliar,  // "Desconciliar os selecionados" / "Desconciliar todos"
    Pendente,      // "P" in the state column
};

// The state SetConciliar gives a side: the requested state when there is one
// (>= 0), else pending (2 when stored pending, else 5), else the toggle.
int NovoEstadoConciliacao(int base, int atual, int estadoPedido, bool pendente);

// The state a command leaves the side in, or nothing when the command leaves
// it as it is ("Conciliar" on a side already reconciled, "Desconciliar" on
// one already not reconciled).
std::optional<int> EstadoAposComando(int base, int atual, TComandoConciliacao comando);

// The states the centre treats as reconciled, not reconciled and pending,
// stored or marked.
inline bool EstadoConciliado(int estado) { return estado == 0 || estado == 3; }
inline bool EstadoNaoConciliado(int estado) { return estado == 1 || estado == 4; }
inline bool EstadoPendente(int estado) { return estado == 2 || estado == 5; }

// The name the tree root shows and the group of the centre's account: the
// account's name, or the participant's when there is one (participante > 0).
struct TContaCentral {
    QString nome;
    int grupo = 0;
};
TContaCentral LeContaCentral(Connection &c, int planoContas, int conta, int participante);

} // namespace zorv
