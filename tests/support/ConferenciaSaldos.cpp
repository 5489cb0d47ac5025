/*
 * Collects the company codes from three tables, has TSaldosContabeis verify each company, and
 * returns the differences as text lines. The check for tests turns a non-empty list into a single
 * failure.
 */
#include "tests/support/ConferenciaSaldos.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"

#include <gtest/gtest.h>

#include <set>

namespace zorv {

QStringList DiferencasSaldos(Connection &c)
{
    // A set, so a company present in several tables is verified once, in ascending order of code.
    std::set<int> empresas;
    for (const char *tabela : {"ZORV_EMPRESAS_TLAN", "ZORV_SALDOS", "ZORV_SALDOS_CC"}) {
        // A table without columns in this schema is skipped before the query names it.
        if (SchemaInfo::columns(c, QString::fromLatin1(tabela)).empty())
            continue;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT DISTINCT BDCODEMP FROM ") + QString::fromLatin1(tabela));
        while (q.next())
            empresas.insert(q.value(0).toInt());
    }
    QStringList out;
    for (int empresa : empresas)
        for (const DiferencaSaldo &d : TSaldosContabeis::Verificar(c, empresa))
            out << d.texto();
    return out;
}

void ConfereSaldos(Connection &c)
{
    const QStringList diferencas = DiferencasSaldos(c);
    if (!diferencas.isEmpty())
        ADD_FAILURE() << "Os saldos mantidos diferem dos lançamentos:\n" << diferencas.join(QLatin1Char('\n')).toStdString();
}

} // namespace zorv
