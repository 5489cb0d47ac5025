/*
 * Feeds dataset rows to the report engine as vectors of values, one per field in field order.
 * ClientDataSetSource counts rows itself and reads them by position, while DataSetCursorSource
 * moves the dataset's own cursor and runs optional callbacks. In both, next returns false at the
 * end or when the dataset is not active.
 */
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

std::vector<ReportField> DataSetCursorSource::fields() const
{
    std::vector<ReportField> out;
    for (const FieldDef &def : m_ds.FieldDefs())
        out.push_back({def.name, def.type});
    return out;
}

bool DataSetCursorSource::next(std::vector<QVariant> &row)
{
    if (!m_ds.Active())
        return false;
    // The first call positions on the first row, through m_reinicia if set; later calls advance.
    if (m_inicio) {
        m_inicio = false;
        if (m_reinicia)
            m_reinicia();
        else
            m_ds.First();
        if (!m_ds.Active() || m_ds.IsEmpty())
            return false;
    } else {
        m_ds.Next();
        if (m_ds.EOF())
            return false;
    }
    // Runs after every move and before reading, so emptiness is checked again afterwards.
    if (m_moveu)
        m_moveu();
    if (m_ds.IsEmpty())
        return false;
    const int n = m_ds.FieldCount();
    // Record numbers start at 1, rows at 0.
    const int linha = m_ds.GetRecNo() - 1;
    row.resize(std::size_t(n));
    for (int f = 0; f < n; ++f)
        row[std::size_t(f)] = m_ds.ValueAt(linha, f);
    return true;
}

} // namespace zorv
