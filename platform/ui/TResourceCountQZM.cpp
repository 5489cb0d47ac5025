#include "platform/ui/TResourceCountQZM.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

#include <exception>

namespace zorv {

namespace {

const QString kTabela = QStringLiteral("TRESOURCECOUNT");

} // namespace

QString TResourceCountQZM::NomeTela(const QObject *tela)
{
    if (!tela)
        return QStringLiteral(""); // empty, never null: it is a key column
    if (!tela->objectName().isEmpty())
        return tela->objectName();
    QString nome = QString::fromLatin1(tela->metaObject()->className());
    const qsizetype ns = nome.lastIndexOf(QLatin1String("::"));
    if (ns >= 0)
        nome = nome.mid(ns + 2);
    // A screen class "TfrLancamento" is the form "frLancamento".
    if (nome.size() > 1 && nome.at(0) == QLatin1Char('T') && nome.at(1).isLower())
        nome = nome.mid(1);
    return nome;
}

void TResourceCountQZM::Increment(QObject *tela, int recurso, int sistema)
{
    Connection *c = Connection::defaultConnection();
    if (!c) {
        qWarning().noquote() << QStringLiteral("Contador de uso: sem conexão com o banco; o uso do recurso %1 não foi "
                                               "registrado.")
                                    .arg(recurso);
        return;
    }
    Increment(*c, NomeTela(tela), recurso, sistema);
}

void TResourceCountQZM::Increment(Connection &c, const QString &tela, int recurso, int sistema)
{
    try {
        // A failed statement would mark the caller's transaction failed.
        if (c.transactionDepth() > 0 && !tableExists(c, kTabela)) {
            qWarning().noquote() << QStringLiteral("Contador de uso: a tabela %1 não existe; o uso do recurso %2 não "
                                                   "foi registrado.")
                                        .arg(kTabela)
                                        .arg(recurso);
            return;
        }
        UpsertSpec spec;
        spec.table = kTabela;
        spec.columns = {QStringLiteral("BDSISTEMA"), QStringLiteral("BDRECURSO"), QStringLiteral("BDCODUSU"),
                        QStringLiteral("BDDATA"),    QStringLiteral("BDTELA"),    QStringLiteral("BDQUANTIDADE")};
        spec.keys = {QStringLiteral("BDSISTEMA"), QStringLiteral("BDRECURSO"), QStringLiteral("BDCODUSU"),
                     QStringLiteral("BDDATA"), QStringLiteral("BDTELA")};
        spec.accumulate = {QStringLiteral("BDQUANTIDADE")};
        Sql::exec(c, Dialect::upsert(spec),
                  {sistema, recurso, hostGlobals().WP_CODIGOUSUARIO, Dialect::dateValue(QDate::currentDate()),
                   tela.isNull() ? QStringLiteral("") : tela.left(100), 1});
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Contador de uso: o uso do recurso %1 não foi registrado: %2")
                                    .arg(recurso)
                                    .arg(QString::fromUtf8(e.what()));
    }
}

int TResourceCountQZM::Quantidade(Connection &c, int recurso, int sistema, int usuario, const QDate &dia,
                                  const QString &tela)
{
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
