#include "platform/report/ReportDataSource.h"

#include "platform/db/ClientDataSet.h"

namespace zorv {

std::vector<ReportField> ClientDataSetSource::fields() const
{
    std::vector<ReportField> out;
    for (const FieldDef &def : m_ds.FieldDefs())
        out.push_back({def.name, def.type});
    return out;
}

void ClientDataSetSource::rewind()
{
    // The engine reads rows by position, which covers fetched rows only.
    if (m_ds.Active())
        m_ds.FetchAll();
    m_row = 0;
}

bool ClientDataSetSource::next(std::vector<QVariant> &row)
{
    if (!m_ds.Active() || m_row >= m_ds.VisibleCount())
        return false;
    const int n = m_ds.FieldCount();
    row.resize(std::size_t(n));
    for (int f = 0; f < n; ++f)
        row[std::size_t(f)] = m_ds.ValueAt(m_row, f);
    ++m_row;
    return true;
}

} // namespace zorv
