#pragma once
// Filter expressions of ClientDataSet: parsed once against the field list,
// then evaluated per row without further parsing or allocation on the
// common paths (a field compared with a literal).
//
// Language (keywords and field names case-insensitive):
//   condition := condition OR condition | condition AND condition
//              | NOT condition | ( condition )
//              | operand op operand            op: = <> != < > <= >=
//              | operand IS [NOT] NULL
//              | operand [NOT] LIKE 'pattern'  % any run, _ one character
//              | operand [NOT] IN (operand, ...)
//              | boolean field | TRUE | FALSE
//   operand   := FIELD | [FIELD WITH BLANKS] | "FIELD"
//              | 123 | -12.50 | 'text' ('' inside for a quote)
//              | DATE '2024-01-31' | TRUE | FALSE
//              | UPPER(operand) | LOWER(operand) | ( operand )
// AND binds tighter than OR. A literal takes the type of the field it meets:
// 'text' against a Date field must read as a date ('2024-01-31' or
// '31/01/2024'), 12.50 against a Currency field is exact. Numbers of
// different types compare as numbers (Integer with Currency exactly; with
// Float as double). A comparison, LIKE or IN with a null side is false (as
// in SQL); use IS NULL. With caseInsensitive, every text comparison, LIKE
// and IN ignores case.
//
// Errors (syntax, unknown field, a literal that does not fit its field, a
// comparison between unrelated types) throw EDataSet with a Portuguese
// message naming the dataset, the problem and its position in the text.

#include "platform/db/Field.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace zorv {

struct FilterOptions {
    bool caseInsensitive = false;
};

struct FilterFieldInfo {
    int index = -1;            // position in the row
    FieldType type = FieldType::String;
    QString name;
};

namespace filter_detail {
struct BoolNode;
}

class FilterExpression {
public:
    using FieldResolver = std::function<std::optional<FilterFieldInfo>(QStringView name)>;

    // Throws EDataSet (dataSetName goes into the message).
    static std::unique_ptr<FilterExpression> compile(const QString &text, const FieldResolver &resolve,
                                                     FilterOptions options = {},
                                                     const QString &dataSetName = QString());
    ~FilterExpression();
    FilterExpression(const FilterExpression &) = delete;
    FilterExpression &operator=(const FilterExpression &) = delete;

    // `row` points at the row's stored values, one per field.
    bool matches(const QVariant *row) const;

    const QString &text() const { return m_text; }
    FilterOptions options() const { return m_options; }

private:
    FilterExpression() = default;
    QString m_text;
    FilterOptions m_options;
    std::unique_ptr<filter_detail::BoolNode> m_root;
};

} // namespace zorv
