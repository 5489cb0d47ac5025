#pragma once
// The chart accounts the complement tests of the entry screen build on:
// analytic accounts of chart 1 and the flags that call for each complement.

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace zorv::test {

struct ContaComplementoTeste {
    int codigo;
    const char *cls;
    const char *nome;
    int participante;   // BDPARTICIPANTE
};

inline void insereContasComplemento(Connection &c, std::initializer_list<ContaComplementoTeste> contas)
{
    for (const auto &a : contas)
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 1, 0, 4, ?)"),
                  {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome), QStringLiteral("C%1").arg(a.codigo),
                   a.participante});
}

// Sets one column of an account of chart 1; the columns come from the
// tests' own fixed lists.
inline void marcaContaComplemento(Connection &c, int conta, const char *coluna, const QVariant &valor)
{
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET %1 = ? WHERE BDCODPLAPADRAO = 1 AND BDCODTPLA = ?")
                     .arg(QLatin1String(coluna)),
              {valor, conta});
}

} // namespace zorv::test
