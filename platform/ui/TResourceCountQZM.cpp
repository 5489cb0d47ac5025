/*
 * Counts the use of features per screen by handing the work to ContadorUso. The overload that
 * takes a screen object finds the default connection and derives the screen's name with NomeTela,
 * then calls the overload that takes both ready-made.
 */
#include "platform/ui/TResourceCountQZM.h"

#include "platform/db/Connection.h"
#include "platform/db/ContadorUso.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace zorv {

QString TResourceCountQZM::NomeTela(const QObject *tela)
{
    if (!tela)
        return QStringLiteral(""); // empty, never null: it is a key column
    if (!tela->objectName().isEmpty())
        return tela->objectName();
    QString nome = QString::fromLatin1(tela->metaObject()->className());
    // For "zorv::TfrLancamento" the last "::" is at 4, so the name starts at 6; dropping the T
    // then gives "frLancamento". A T followed by a capital stays.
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
    // Without a connection the use is only logged as lost, so the caller's work goes on.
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
    ContadorUso::Incrementa(c, tela, recurso, sistema);
}

int TResourceCountQZM::Quantidade(Connection &c, int recurso, int sistema, int usuario, const QDate &dia,
                                  const QString &tela)
{
    return ContadorUso::Quantidade(c, recurso, sistema, usuario, dia, tela);
}

} // namespace zorv
