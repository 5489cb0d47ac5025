/*
 * Works out the state a side takes when it is marked, and reads the name and group of the account
 * on show. EstadoAposComando drops commands that would change nothing and turns the rest into a
 * call to NovoEstadoConciliacao, which holds the transitions; both depend on their arguments
 * alone. LeContaCentral is the part that queries the database.
 */
#include "reconciliation/uCentralConciliacoes_Regras.h"

#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

int NovoEstadoConciliacao(int base, int atual, int estadoPedido, bool pendente)
{
    if (estadoPedido >= 0)
        return estadoPedido;
    if (pendente)
        return base == 2 ? 2 : 5;
    // A toggle that undoes the last mark goes back to what is stored, so the
    // pending change disappears instead of restating the stored value.
    if ((base == 1 && EstadoConciliado(atual)) || (base == 0 && EstadoNaoConciliado(atual)))
        return base;
    // With base 0 and atual 0 the toggle gives 4; a second toggle meets the test above and returns
    // to 0.
    return EstadoConciliado(atual) ? 4 : 3;
}

std::optional<int> EstadoAposComando(int base, int atual, TComandoConciliacao comando)
{
    switch (comando) {
    case TComandoConciliacao::Inverter:
        return NovoEstadoConciliacao(base, atual, -1, false);
    case TComandoConciliacao::Pendente:
        return NovoEstadoConciliacao(base, atual, -1, true);
    case TComandoConciliacao::Conciliar:
        if (EstadoConciliado(atual))
            return std::nullopt;
        // Conciliar on base 0 marked 4 restores 0, while base 1 or 2 becomes 3.
        return NovoEstadoConciliacao(base, atual, base != 0 ? 3 : 0, false);
    case TComandoConciliacao::Desconciliar:
        if (EstadoNaoConciliado(atual))
            return std::nullopt;
        return NovoEstadoConciliacao(base, atual, base == 1 ? 1 : 4, false);
    }
    return std::nullopt;
}

TContaCentral LeContaCentral(Connection &c, int planoContas, int conta, int participante)
{
    TContaCentral out;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDNOMCTA, BDGRUPOCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                               "AND BDCODTPLA = ?"),
                             {planoContas, conta});
    if (q.next()) {
        out.nome = q.value(0).toString();
        out.grupo = q.value(1).toInt();
    }
    if (participante > 0) {
        const QVariant nome =
            Sql::scalar(c, QStringLiteral("SELECT BDNOMETER FROM VW_TTERCEIRO WHERE BDCODTER = ?"), {participante});
        // When the participant is not found, the account's name stays.
        if (nome.isValid())
            out.nome = nome.toString();
    }
    return out;
}

} // namespace zorv
