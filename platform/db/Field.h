#pragma once
// Field definitions, the stored form of field values and the Field accessor
// of ClientDataSet.
//
// Every value a dataset keeps is held in the stored form of its field type,
// so reading never has to guess:
//
//   FieldType   stored QVariant          notes
//   Integer     qlonglong (qint64)
//   Float       double                   rates and quantities, never money
//   Currency    zorv::Currency           exact money
//   String      QString                  size = maximum length (0: unlimited)
//   Date        QDate
//   DateTime    QDateTime
//   Boolean     bool
//   Memo        QString                  no size limit
//   Blob        QByteArray
//
// A null value is an invalid QVariant (QVariant()). The empty string is a
// value, not a null.

#include "platform/rtl/Excecao.h"
#include "platform/rtl/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <stdexcept>
#include <utility>

namespace zorv {

class ClientDataSet;

enum class FieldType { Integer, Float, Currency, String, Date, DateTime, Boolean, Memo, Blob };

// FieldDef{name, type, size, required, readOnly, key} with any tail left out.
struct FieldDef {
    FieldDef() = default;
    FieldDef(QString name_, FieldType type_ = FieldType::String, int size_ = 0, bool required_ = false,
             bool readOnly_ = false, bool key_ = false, QString displayLabel_ = QString())
        : name(std::move(name_)), type(type_), size(size_), required(required_), readOnly(readOnly_), key(key_),
          displayLabel(std::move(displayLabel_))
    {
    }

    QString name;                  // matched case-insensitively
    FieldType type = FieldType::String;
    int size = 0;                  // String: maximum length in characters; 0 = unlimited
    bool required = false;         // Post refuses a null
    bool readOnly = false;         // setters refuse it (the dataset itself may still fill it)
    bool key = false;              // part of the row's key (providers match updates by it)
    QString displayLabel;          // grid header; empty = the name
};

// Every error of the dataset layer. The message is a Portuguese sentence
// that names the field and the dataset involved; what() gives it in UTF-8.
class EDataSet : public EZorvanta {
public:
    explicit EDataSet(const QString &message) : EZorvanta(message) {}
};

// --- stored form --------------------------------------------------------------

// "Integer", "Float", ... for messages.
QString fieldTypeName(FieldType type);
// The QMetaType of the stored form (Currency's for FieldType::Currency).
QMetaType fieldMetaType(FieldType type);

// Converts any value to the stored form of `def` (see the table above).
// A null QVariant, a typed null (QVariant::isNull) and, for the non-text
// types, a blank text become QVariant(). Refuses, returning false with a
// Portuguese reason in *reason, what does not fit: "abc" or 2.5 for an
// Integer, a String longer than def.size (when checkSize; never truncated),
// "31/02/2024" for a Date. Accepted forms: numbers as numbers or text
// ('.' decimals; Brazilian "1.234,56" too), Currency from whole integers or
// exact text, dates as "yyyy-MM-dd" or "dd/MM/yyyy", booleans as
// TRUE/FALSE/T/F/S/N/SIM/NÃO/1/0.
bool coerceFieldValue(const FieldDef &def, const QVariant &in, QVariant *out, QString *reason,
                      bool checkSize = true);

// Three-way comparison of two stored values of `type`; null sorts first.
// Strings compare by code point, or case-insensitively when asked.
int compareFieldValues(FieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive = false);

// The machine text of a stored value, as Field::AsString gives it:
// Integer "1234"; Float shortest round-trip with '.' ("0.1"); Currency
// "1234.56" ('.', no grouping, two places or up to four when the value
// needs them: "1234.50", "0.1234"); Date "yyyy-MM-dd"; DateTime
// "yyyy-MM-ddTHH:mm:ss" (".zzz" when there are milliseconds); Boolean
// "TRUE"/"FALSE"; Blob as UTF-8; null "".
QString fieldValueText(FieldType type, const QVariant &stored);
// The pt-BR text for grids and reports: Currency "1.234,56", Float with ','
// ("1234,5"), Date "dd/MM/yyyy", DateTime "dd/MM/yyyy hh:mm:ss", Boolean
// "Sim"/"Não", Integer plain digits (codes are not grouped), Blob "(BLOB)",
// null "".
QString fieldDisplayText(FieldType type, const QVariant &stored);

// --- Field --------------------------------------------------------------------

// A light handle (dataset + field index) on one field of the dataset's
// current row: the record under the cursor, the edit buffer in dsEdit and
// dsInsert, or the record being tested inside an OnFilterRecord callback.
// Cheap to copy; valid while the dataset's field list stays the same
// (adding fields keeps it valid; reopening with another provider does not).
//
// Getters are lenient, as a classic dataset is: a null reads as 0, 0.0,
// Currency(0), "", an invalid QDate/QDateTime or false; numbers convert
// between the numeric types (AsInteger of a Float or Currency rounds half
// away from zero); AsString gives the machine text above; a text field
// reads as a number or date when its text is one. A conversion that makes
// no sense ("abc" as an integer, a date as a number) throws EDataSet
// naming the field.
//
// Setters need the dataset in dsEdit or dsInsert, refuse read-only fields
// and values that do not fit (coerceFieldValue), each with an EDataSet
// naming the field and the dataset.
class Field {
public:
    Field(ClientDataSet *dataSet, int index) : m_ds(dataSet), m_index(index) {}

    ClientDataSet *DataSet() const { return m_ds; }
    int Index() const { return m_index; }
    const FieldDef &Def() const;
    const QString &Name() const { return Def().name; }
    FieldType DataType() const { return Def().type; }
    int Size() const { return Def().size; }
    bool Required() const { return Def().required; }
    bool ReadOnly() const { return Def().readOnly; }
    bool IsKey() const { return Def().key; }
    QString DisplayLabel() const;   // displayLabel, or the name

    bool IsNull() const;
    qint64 AsInteger() const;
    qint64 AsLargeInt() const { return AsInteger(); }
    double AsFloat() const;
    Currency AsCurrency() const;
    QString AsString() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    QVariant AsVariant() const;     // the stored form; QVariant() when null
    QVariant Value() const { return AsVariant(); }
    QString DisplayText() const;    // fieldDisplayText
    // The value at the last applied state: differs from AsVariant only for a
    // row modified since; QVariant() for a row inserted since.
    QVariant OldValue() const;

    void SetAsInteger(qint64 value);
    void SetAsLargeInt(qint64 value) { SetAsInteger(value); }
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsString(const QString &value);
    void SetAsDate(const QDate &value);           // an invalid date clears
    void SetAsDateTime(const QDateTime &value);   // an invalid date-time clears
    void SetAsBoolean(bool value);
    void SetAsBytes(const QByteArray &value);
    void SetValue(const QVariant &value);         // any accepted form; QVariant() clears
    void Clear();

private:
    const QVariant &cell() const;
    [[noreturn]] void conversionError(const char *target) const;

    ClientDataSet *m_ds;
    int m_index;
};

} // namespace zorv
