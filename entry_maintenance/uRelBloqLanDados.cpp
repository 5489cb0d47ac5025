/*
 * Builds the SQL text of two pick lists, with a catch-all row joined in by UNION ALL and the
 * ordering done by code.
 */
#include "entry_maintenance/uRelBloqLanDados.h"

namespace zorv::RelBloqLanDados {

QString SqlSistemas()
{
    return QStringLiteral("SELECT BDCODSIS, BDNOMSIS FROM (SELECT -1 AS BDCODSIS, 'Todos' AS BDNOMSIS "
                          "UNION ALL SELECT BDCODSIS, BDNOMSIS FROM TSISTEMA WHERE BDCODSIS IN (2, 3, 4)) S "
                          "ORDER BY BDCODSIS");
}

QString SqlTelas(int sistema, QVariantList &params)
{
    // Emptied first, so the list ends up matching the placeholders: one value for sistema 3, none
    // for 0 or -1.
    params.clear();
    QString sql = QStringLiteral("SELECT BDCODBLQ, BDDESCRICAO FROM (SELECT 0 AS BDCODBLQ, 'Todas' AS BDDESCRICAO "
                                 "UNION ALL SELECT BDCODBLQ, BDDESCRICAO FROM TBLOQLAN WHERE BDDESCRICAO IS NOT NULL");
    if (sistema > 0) {
        sql += QStringLiteral(" AND BDCODSIS = ?");
        params << sistema;
    }
    return sql + QStringLiteral(") T ORDER BY BDCODBLQ");
}

} // namespace zorv::RelBloqLanDados
