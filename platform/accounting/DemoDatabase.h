#pragma once
// The sample database a new user sees: a head office with two branches and a
// second company, a Brazilian-style chart of accounts over five levels, a
// cost-centre plan, a history plan, customers and suppliers with valid
// CNPJ/CPF, and a year of entries with cost-centre splits, all posted through
// the entry manager so that the kept balances agree with the entries.

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace zorv {

struct DemoAccount {
    int code = 0;
    QString classification;
    QString name;
    int kind = 0;  // 0 synthetic, 1 analytic
    int group = 0; // 0 assets … 5 others
};

class DemoDatabase {
public:
    static constexpr int kChart = 1;
    static constexpr int kHistoryPlan = 1;
    static constexpr int kCostCentrePlan = 1;

    // The chart of accounts of the sample (about 300 accounts).
    static std::vector<DemoAccount> chart();
    // Whether the database holds no company yet.
    static bool isEmpty(Connection &c);
    // The entries of the sample year ending in lastMonth (yyyymm), about 5,000,
    // the same for the same month (a fixed seed).
    static std::vector<Lancamento> entries(int lastMonth);

    // Creates the sample in an empty database: the registers in one
    // transaction, then the entries through postEntries (the entry manager's
    // bulk path). Throws, leaving nothing, when the database is not empty.
    using PostEntries = std::function<void(Connection &, std::vector<Lancamento> &)>;
    static void create(Connection &c, const PostEntries &postEntries, int lastMonth = 0);
    // The same, posting through the entry manager's bulk path.
    static void create(Connection &c, int lastMonth = 0);
    // Posts sample entries through the entry manager's bulk path.
    static void postEntries(Connection &c, std::vector<Lancamento> &entries);

private:
    static void createRegisters(Connection &c);
};

} // namespace zorv
