/*
 * Adds uses to TRESOURCECOUNT and sums them back. Incrementa sends an upsert that adds to the row
 * already there, and turns exceptions into a warning; Quantidade composes a filtered sum and lets
 * exceptions reach its caller. Both pass the day through Dialect::dateValue, so the form stored is
 * the form compared.
 */
#include "platform/db/ContadorUso.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"

#include <QDebug>

#include <exception>

namespace zorv {

namespace {

const QString kTabelaContadorUso = QStringLiteral("TRESOURCECOUNT");

} // namespace

void ContadorUso::Incrementa(Connection &c, const QString &tela, int recurso, int sistema)
{
    // Outside a transaction the table is not looked up first; an error thrown by the statement
    // simply ends in the catch below.
    try {
        // A failed statement would mark the caller's transaction failed.
        if (c.transactionDepth() > 0 && !tableExists(c, kTabelaContadorUso)) {
            qWarning().noquote() << QStringLiteral("Contador de uso: a tabela %1 não existe; o uso do recurso %2 não "
                                                   "foi registrado.")
                                        .arg(kTabelaContadorUso)
                                        .arg(recurso);
            return;
        }
        UpsertSpec spec;
        spec.table = kTabelaContadorUso;
        spec.columns = {QStringLiteral("BDSISTEMA"), QStringLiteral("BDRECURSO"), QStringLiteral("BDCODUSU"),
                        QStringLiteral("BDDATA"),    QStringLiteral("BDTELA"),    QStringLiteral("BDQUANTIDADE")};
        // These columns become the ON CONFLICT target, which both databases accept only if a
        // unique index or primary key covers exactly them.
        spec.keys = {QStringLiteral("BDSISTEMA"), QStringLiteral("BDRECURSO"), QStringLiteral("BDCODUSU"),
                     QStringLiteral("BDDATA"), QStringLiteral("BDTELA")};
        // The second use on the same day finds 1 and stores 1 + 1 = 2 instead of replacing the
        // count.
        spec.accumulate = {QStringLiteral("BDQUANTIDADE")};
        // The values follow the order of spec.columns. A null screen name is replaced by a
        // non-null text because NULLs do not conflict in a unique key, so each such use would add
        // its own row.
        Sql::exec(c, Dialect::upsert(spec),
                  {sistema, recurso, hostGlobals().WP_CODIGOUSUARIO, Dialect::dateValue(QDate::currentDate()),
                   tela.isNull() ? QStringLiteral("") : tela.left(100), 1});
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Contador de uso: o uso do recurso %1 não foi registrado: %2")
                                    .arg(recurso)
                                    .arg(QString::fromUtf8(e.what()));
    }
}

int ContadorUso::Quantidade(Connection &c, int recurso, int sistema, int usuario, const QDate &dia, const QString &tela)
{
    // SUM over no rows is NULL; COALESCE turns it into 0.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(BDQUANTIDADE), 0) FROM TRESOURCECOUNT"
                                 " WHERE BDSISTEMA = ? AND BDRECURSO = ?");
    QVariantList params{sistema, recurso};
    if (usuario > 0) {
        sql += QStringLiteral(" AND BDCODUSU = ?");
        params << usuario;
    }
    if (dia.isValid()) {
        sql += QStringLiteral(" AND BDDATA = ?");
        params << Dialect::dateValue(dia);
    }
    if (!tela.isEmpty()) {
        sql += QStringLiteral(" AND BDTELA = ?");
        params << tela;
    }
    return Sql::scalar(c, sql, params).toInt();
}

} // namespace zorv
