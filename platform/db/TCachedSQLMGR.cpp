#include "platform/db/TCachedSQLMGR.h"

#include "platform/db/TSQLMGR.h"

#include <QMetaType>

namespace zorv {

TCachedSQLMGRBase::TCachedSQLMGRBase(QObject *owner) : QObject(owner), m_sql(new TSQLMGR(this)) {}

TCachedSQLMGRBase::~TCachedSQLMGRBase() = default;

void TCachedSQLMGRBase::SetConnection(Connection *c)
{
    m_sql->SetConnection(c);
}

QString TCachedSQLMGRBase::Chave(const QString &sql, const QVariantList &params)
{
    // Each value carries its type and the length of its text, so no value
    // can be read as part of its neighbour.
    QString chave = sql;
    for (const QVariant &v : params) {
        const QString texto = v.isNull() ? QString() : v.toString();
        chave += QChar(0x1f);
        chave += v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.metaType().name());
        chave += QLatin1Char(':') + QString::number(texto.size()) + QLatin1Char(':') + texto;
    }
    return chave;
}

void TCachedSQLMGRBase::Executa(const QString &sql, const QVariantList &params)
{
    ++m_consultas;
    m_sql->CommandText(sql, eaOpen, false, params);
}

} // namespace zorv
