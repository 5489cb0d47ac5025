/*
 * Checks a key request and passes it to KeyService::reserve; the overload without a connection
 * looks up the default one and then runs the same checks.
 */
#include "platform/db/TdmQZMConnection.h"

#include "platform/db/KeyService.h"

namespace zorv {

qint64 TdmQZMConnection::GetChaveDoServidor(const QString &tabela, int quantidade, int empresa)
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase(QStringLiteral("Não há conexão com o banco de dados para reservar a chave de ~%1~.").arg(tabela));
    return GetChaveDoServidor(*c, tabela, quantidade, empresa);
}

qint64 TdmQZMConnection::GetChaveDoServidor(Connection &c, const QString &tabela, int quantidade, int empresa)
{
    if (tabela.trimmed().isEmpty())
        throw EDatabase(QStringLiteral("A tabela da chave não foi informada."));
    if (quantidade < 1)
        throw EDatabase(QStringLiteral("Quantidade de chaves inválida: %1.").arg(quantidade));
    // Normalised so that " zorv_x " and "ZORV_X" draw from the same counter.
    return KeyService::reserve(c, empresa, tabela.trimmed().toUpper(), quantidade);
}

} // namespace zorv
