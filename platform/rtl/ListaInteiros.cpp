/*
 * Parses comma-separated codes into distinct integers, and turns such a list into joined text or
 * bindable values. Parsing reports trouble through the erro field instead of throwing, so callers
 * must check it before using valores.
 */
#include "platform/rtl/ListaInteiros.h"

#include <QStringList>

#include <QRegularExpression>

namespace zorv {

ListaInteiros lerListaInteiros(const QString &texto, const QString &oQue)
{
    // Signs, a trailing comma and empty items such as "1,,2" fail here, before any number is
    // converted.
    static const QRegularExpression valida(QStringLiteral("^\\s*\\d+\\s*(,\\s*\\d+\\s*)*$"));
    ListaInteiros r;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return r;
    if (!valida.match(t).hasMatch()) {
        r.erro = QStringLiteral("A lista de %1 \"%2\" não é uma lista de números inteiros separados por vírgulas.")
                     .arg(oQue, t);
        return r;
    }
    for (const QString &parte : t.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = parte.trimmed().toInt(&ok);
        if (!ok) {
            // The pattern does not limit size: "1,99999999999" passes it but overflows int. The
            // values already read are dropped, so an error never comes with a partial list.
            r.valores.clear();
            r.erro = QStringLiteral("A lista de %1 \"%2\" tem um número fora do limite.").arg(oQue, t);
            return r;
        }
        // The first occurrence keeps its place: "4,1,4" gives {4, 1}.
        if (!r.valores.contains(v))
            r.valores << v;
    }
    return r;
}

QString juntar(const QList<int> &codigos, QStringView separador)
{
    QStringList partes;
    partes.reserve(codigos.size());
    for (int c : codigos)
        partes << QString::number(c);
    return partes.join(separador);
}

QVariantList valores(const QList<int> &codigos)
{
    QVariantList out;
    out.reserve(codigos.size());
    for (int c : codigos)
        out << c;
    return out;
}

} // namespace zorv
