/*
 * Works out the paper size in millimetres; a landscape A4 turns 210 x 297 into 297 x 210.
 */
#include "platform/report/ReportModel.h"

namespace zorv {

QSizeF ReportDefinition::paperSizeMm() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

} // namespace zorv
