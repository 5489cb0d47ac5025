#pragma once
// The book of a statement over entries or kept balances: " AND
// <alias>BDCONTABILIZACAO IN (0, ?)" for the fiscal (1) or the corporate (2)
// book, whose rows also count those of both books (0); nothing for both.

#include <QString>
#include <QVariantList>

namespace zorv {

inline QString condicaoLivroContabil(int livro, const QString &alias, QVariantList &params)
{
    if (livro != 1 && livro != 2)
        return QString();
    params << livro;
    return QStringLiteral(" AND %1BDCONTABILIZACAO IN (0, ?)").arg(alias);
}

} // namespace zorv
