/*
 * Keeps one system name for the whole process, in a static built on first use, and puts it into
 * texts; a blank name brings back the default, others are stored trimmed.
 */
#include "platform/rtl/TControleNomeSistema.h"

namespace zorv {

namespace {
QString &nomeSistemaEmUso()
{
    static QString nome = QStringLiteral("Zorvanta");
    return nome;
}
} // namespace

QString TControleNomeSistema::getNomeSistema() { return nomeSistemaEmUso(); }

void TControleNomeSistema::setNomeSistema(const QString &nome)
{
    nomeSistemaEmUso() = nome.trimmed().isEmpty() ? QStringLiteral("Zorvanta") : nome.trimmed();
}

QString TControleNomeSistema::getTextoSubstituindoSistema(const QString &texto)
{
    QString out = texto;
    return out.replace(QStringLiteral("#SISTEMA#"), nomeSistemaEmUso());
}

} // namespace zorv
