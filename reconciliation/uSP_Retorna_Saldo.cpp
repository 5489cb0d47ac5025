/*
 * Picks the connection for the balance procedure, its own before the application's default, and
 * throws when neither exists. ExecutarSQL here ignores its arguments and sets both balances to
 * zero.
 */
#include "reconciliation/uSP_Retorna_Saldo.h"

#include "reconciliation/uParametersList.h"

namespace zorv {

Connection &TSP_Retorna_Saldo::conexao() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EConciliacao(QStringLiteral("Nenhum banco de dados está aberto."));
    return *c;
}

void TSP_Retorna_Saldo::ExecutarSQL(const QString &, int, const QString &, const QString &, int, bool, const QString &,
                                    int, int, int, bool, const QString &, bool, const QString &)
{
    m_saldo = Currency();
    m_saldoDevedor = Currency();
}

} // namespace zorv
