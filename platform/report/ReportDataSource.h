#pragma once
// Where a report's rows come from: the report data set of the screens
// (frxDBDados), either an in-memory ClientDataSet or a row callback that
// produces rows one at a time, so a report of a million lines never holds
// them all.
//
// A source can be read more than once: the engine rewinds it for the pass
// that counts pages (when a template shows the total) and again to print.
// Values come in the stored forms of Field.h (Currency for amounts,
// qlonglong, double, QString, QDate, QDateTime, bool; QVariant() for null).

#include "platform/db/Field.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace zorv {

class ClientDataSet;

struct ReportField {
    QString name;
    FieldType type = FieldType::String;
};

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual std::vector<ReportField> fields() const = 0;
    // Back to before the first row.
    virtual void rewind() = 0;
    // Fills `row` (one value per field, in field order) with the next row;
    // false after the last one.
    virtual bool next(std::vector<QVariant> &row) = 0;
};

// The visible rows of a ClientDataSet (filter, index and range apply), read
// without moving its cursor. The dataset must outlive the source.
class ClientDataSetSource : public ReportDataSource {
public:
    explicit ClientDataSetSource(ClientDataSet &dataSet) : m_ds(dataSet) {}
    std::vector<ReportField> fields() const override;
    void rewind() override;
    bool next(std::vector<QVariant> &row) override;

private:
    ClientDataSet &m_ds;
    int m_row = 0;
};

// The rows of a ClientDataSet read at its cursor, as a report data set of
// the screens reads them: the dataset may hold only a window of the rows
// (a packet), which the screen moves as the cursor reaches its end, and
// rows may be put ahead of the cursor while the report reads.
//   rewind  the next row read is the first: `reinicia` runs then and must
//           leave the cursor on the first row (without it, First());
//   next    the first row, or the cursor moves on (Next) and, past the last
//           row held, the rows end; then `moveu` runs (it may move the
//           window or put rows ahead of the cursor) and the row under the
//           cursor is the one read.
// The dataset must outlive the source.
class DataSetCursorSource : public ReportDataSource {
public:
    using Evento = std::function<void()>;

    DataSetCursorSource(ClientDataSet &dataSet, Evento reinicia, Evento moveu)
        : m_ds(dataSet), m_reinicia(std::move(reinicia)), m_moveu(std::move(moveu))
    {
    }
    std::vector<ReportField> fields() const override;
    void rewind() override { m_inicio = true; }
    bool next(std::vector<QVariant> &row) override;

private:
    ClientDataSet &m_ds;
    Evento m_reinicia, m_moveu;
    bool m_inicio = true;
};

// Rows from callbacks: `rewind` starts over, `next` fills the next row and
// answers false at the end.
class RowCallbackSource : public ReportDataSource {
public:
    using Rewind = std::function<void()>;
    using Next = std::function<bool(std::vector<QVariant> &row)>;

    RowCallbackSource(std::vector<ReportField> fields, Rewind rewind, Next next)
        : m_fields(std::move(fields)), m_rewind(std::move(rewind)), m_next(std::move(next))
    {
    }
    std::vector<ReportField> fields() const override { return m_fields; }
    void rewind() override
    {
        if (m_rewind)
            m_rewind();
    }
    bool next(std::vector<QVariant> &row) override
    {
        row.resize(m_fields.size());
        return m_next(row);
    }

private:
    std::vector<ReportField> m_fields;
    Rewind m_rewind;
    Next m_next;
};

} // namespace zorv
