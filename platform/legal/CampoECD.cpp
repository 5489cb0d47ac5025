#include "platform/legal/CampoECD.h"

namespace zorv::ecd {

QStringList SepararCampos(const QString &) { return {QString()}; }
QString ConverterGrupo(const QString &pValor) { return pValor; }
QString ConverterTipo(const QString &) { return {}; }
QDate ConverterData(const QString &) { return {}; }
QString EscreverData(const QDate &) { return {}; }
Currency ConverterValor(QStringView) { return {}; }
Currency ConverterValor(QByteArrayView) { return {}; }
QString EscreverValor(Currency, int) { return {}; }
QString EscreverLinha(const QStringList &) { return {}; }
QString DecodificarWindows1252(QByteArrayView) { return {}; }
QByteArray CodificarWindows1252(QStringView) { return {}; }

} // namespace zorv::ecd
