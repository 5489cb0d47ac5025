#pragma once
// Small tables and a scriptable provider shared by the dataset tests.

#include <gtest/gtest.h>

#include "platform/db/ClientDataSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace zorv::test {

inline Currency money(const char *brazilian)
{
    return Currency::parse(QString::fromUtf8(brazilian));
}

inline QVariant moneyV(const char *brazilian)
{
    return QVariant::fromValue(money(brazilian));
}

// BDCODIGO Integer (key, required), BDNOME String(20), BDVALOR Currency,
// BDDATA Date, BDTAXA Float, BDATIVO Boolean.
inline void defineAccounts(ClientDataSet &ds)
{
    ds.setObjectName(QStringLiteral("cdsContas"));
    FieldDef code{QStringLiteral("BDCODIGO"), FieldType::Integer, 0, true, false, true};
    ds.AddFieldDef(code);
    ds.AddFieldDef(QStringLiteral("BDNOME"), FieldType::String, 20);
    ds.AddFieldDef(QStringLiteral("BDVALOR"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("BDDATA"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("BDTAXA"), FieldType::Float);
    ds.AddFieldDef(QStringLiteral("BDATIVO"), FieldType::Boolean);
}

// Codes walked from First to EOF.
inline std::vector<qint64> walk(ClientDataSet &ds, const char *field = "BDCODIGO")
{
    std::vector<qint64> out;
    for (ds.First(); !ds.EOF(); ds.Next())
        out.push_back(ds.FN(field).AsInteger());
    return out;
}

// Codes of the visible rows, read without moving the cursor.
inline std::vector<qint64> visibleCodes(const ClientDataSet &ds, int field = 0)
{
    std::vector<qint64> out;
    for (int r = 0; r < ds.VisibleCount(); ++r)
        out.push_back(ds.ValueAt(r, field).toLongLong());
    return out;
}

// An open in-memory table of accounts with the given rows:
// {code, name, value (Brazilian text or nullptr for null)}.
struct AccountRow {
    qint64 code;
    const char *name;
    const char *value;
};

inline void fillAccounts(ClientDataSet &ds, std::initializer_list<AccountRow> rows)
{
    for (const AccountRow &r : rows) {
        ds.Append();
        ds.FN("BDCODIGO").SetAsInteger(r.code);
        if (r.name)
            ds.FN("BDNOME").SetAsString(QString::fromUtf8(r.name));
        if (r.value)
            ds.FN("BDVALOR").SetAsCurrency(money(r.value));
        ds.Post();
    }
}

// A result held in memory, served in packets, that records what the
// dataset asked of it.
class FakeProvider : public DataSetProvider {
public:
    std::vector<FieldDef> defs;
    std::vector<std::vector<QVariant>> table;
    std::vector<int> fetchCounts;   // `count` of every fetch call
    int resets = 0;
    std::vector<ChangeLog> applied;
    bool failApply = false;

    std::vector<FieldDef> fieldDefs() override { return defs; }
    int fetch(int count, std::vector<std::vector<QVariant>> &rows) override
    {
        fetchCounts.push_back(count);
        int n = 0;
        while ((count < 0 || n < count) && m_next < table.size()) {
            rows.push_back(table[m_next++]);
            ++n;
        }
        return n;
    }
    void applyUpdates(const ChangeLog &log) override
    {
        if (failApply)
            throw std::runtime_error("falha simulada do banco");
        applied.push_back(log);
    }
    void reset() override
    {
        ++resets;
        m_next = 0;
    }

    // BDCODIGO (key) Integer, BDNOME String(30), BDVALOR Currency; rows
    // 1..n named "Conta n" worth n,00.
    static std::shared_ptr<FakeProvider> numbered(int n)
    {
        auto p = std::make_shared<FakeProvider>();
        p->defs = {FieldDef{QStringLiteral("BDCODIGO"), FieldType::Integer, 0, true, false, true},
                   FieldDef{QStringLiteral("BDNOME"), FieldType::String, 30},
                   FieldDef{QStringLiteral("BDVALOR"), FieldType::Currency}};
        for (int i = 1; i <= n; ++i)
            p->table.push_back({QVariant(qlonglong(i)), QVariant(QStringLiteral("Conta %1").arg(i)),
                                QVariant::fromValue(Currency(i))});
        return p;
    }

private:
    std::size_t m_next = 0;
};

} // namespace zorv::test
