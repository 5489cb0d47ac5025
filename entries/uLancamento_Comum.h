#pragma once
// Small readings shared by the units of the entry screen.

#include <QString>
#include <QVariant>
#include <QWidget>

namespace zorv::lancamento {

// A flag column as stored ('TRUE'/'FALSE'), in any case.
inline bool verdadeiro(const QVariant &v)
{
    return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// The control can take the focus now.
inline bool podeFocar(const QWidget *w)
{
    return w && w->isEnabled() && w->isVisibleTo(w->window()) && w->focusPolicy() != Qt::NoFocus;
}

// A column of an account of the company's chart; null when the account or
// the column does not exist (a flag this database does not keep reads false).
QVariant campoConta(QObject *owner, int plano, int conta, const QString &coluna);

} // namespace zorv::lancamento
