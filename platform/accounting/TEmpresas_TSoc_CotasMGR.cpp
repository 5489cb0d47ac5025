/*
 * Decides whether a payment's competence month is acceptable for a receipt date. The overload for
 * edits reduces both texts to bare digits and turns mm/yyyy into yyyymm, and the date overload
 * then makes the actual range check. In both, true means out of range and a missing value gives
 * false.
 */
#include "platform/accounting/TEmpresas_TSoc_CotasMGR.h"


#include <QVariant>

namespace zorv {

TEmpresas_TSoc_CotasMGR::TEmpresas_TSoc_CotasMGR(QObject *owner, const QString &dataModuleName,
                                                 const QString &dataSetName, const QString &tableName,
                                                 TDataBaseType dbType, TTypePost typePost, const QString &keyField)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField)
{
}

TEmpresas_TSoc_CotasMGR *TEmpresas_TSoc_CotasMGR::CreateMgr(QObject *owner, bool editing)
{
    Q_UNUSED(editing);
    return new TEmpresas_TSoc_CotasMGR(owner, QString(), QStringLiteral("tbTSOCCOTAS"));
}

bool TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(const QDate &dataRecibo, int competencia)
{
    if (competencia == 0 || !dataRecibo.isValid())
        return false;
    const int ano = dataRecibo.year();
    const int mesRecibo = ano * 100 + dataRecibo.month();
    // The month after the end of the receipt's quarter (January of the next
    // year for the last quarter).
    const int fimTrimestre = ((dataRecibo.month() - 1) / 3 + 1) * 3;
    // A receipt of 10 November 2023 has fimTrimestre 12, so the accepted range runs from 202311 to
    // 202401.
    const int maximo = fimTrimestre == 12 ? (ano + 1) * 100 + 1 : ano * 100 + fimTrimestre + 1;
    const int mes = competencia % 100;
    // The range test alone would let 202313 through, since it lies between 202311 and 202401.
    if (mes < 1 || mes > 12)
        return true;
    return competencia < mesRecibo || competencia > maximo;
}

namespace {

QString cotasSoDigitos(const QObject *edit)
{
    if (!edit)
        return QString();
    const QString texto = edit->property("text").toString();
    QString out;
    for (QChar ch : texto)
        if (ch.isDigit())
            out += ch;
    return out;
}

} // namespace

bool TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(const QObject *edDataRecibo, const QObject *edCompetencia)
{
    const QString recibo = cotasSoDigitos(edDataRecibo);
    const QString competencia = cotasSoDigitos(edCompetencia);
    // The separators are already gone, so 05/02/2024 has 8 digits; an unpadded 5/2/2024 has 6 and
    // counts as not given.
    if (recibo.size() != 8 || competencia.size() != 6)
        return false;
    const QDate data = QDate::fromString(recibo, QStringLiteral("ddMMyyyy"));
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2).toInt();
    // An impossible month stops here with false; passed on to the date overload, it would give
    // true.
    if (!data.isValid() || mes < 1 || mes > 12)
        return false;
    return fControlaCompEnvio(data, ano * 100 + mes);
}

} // namespace zorv
