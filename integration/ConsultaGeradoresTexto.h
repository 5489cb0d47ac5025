#pragma once
// What the lists of the text layouts (entries and bank statements) share:
// the same four columns, keyed by the layout's code, with the delimiter
// flag shown as "Sim" / "Não".

#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QString>

namespace zorv {

inline void montaGradeGeradorTexto(TDBGrid_Padrao_QZM *grid, const QString &campoCodigo)
{
    grid->AddColuna(campoCodigo, QStringLiteral("Código"), 70);
    grid->AddColuna(QStringLiteral("BDMODELO"), QStringLiteral("Modelo"), 320);
    grid->AddColuna(QStringLiteral("BDCOMDELIMITADOR"), QStringLiteral("Com delimitador"), 110);
    grid->AddColuna(QStringLiteral("BDDELIMITADOR"), QStringLiteral("Delimitador"), 90);
}

// The text of a cell of that grid: the flag column as a word.
inline void textoGradeGeradorTexto(const QString &campo, QString &texto)
{
    if (campo.compare(QLatin1String("BDCOMDELIMITADOR"), Qt::CaseInsensitive) == 0)
        texto = texto.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Sim")
                                                                                          : QStringLiteral("Não");
}

} // namespace zorv
