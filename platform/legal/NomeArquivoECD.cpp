/*
 * Builds an ECD file name from one pattern; numbers wider than their padding are kept whole.
 */
#include "platform/legal/NomeArquivoECD.h"

namespace zorv {

QString NomeArquivoECD(int empresa, QChar forma, int ano, int mes)
{
    return QStringLiteral("ECD%1_%2_%3_%4.txt")
        .arg(empresa, 6, 10, QLatin1Char('0'))
        .arg(forma)
        .arg(ano)
        .arg(mes, 2, 10, QLatin1Char('0'));
}

} // namespace zorv
