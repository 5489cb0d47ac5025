#pragma once
// The referential mapping of the sample database: the sample chart mapped
// to the general referential plan (1) for a base year, written through the
// mapping manager as a user would fill the grid.

namespace zorv {

class Connection;

class DemoReferencial {
public:
    static constexpr int kPlanoReferencial = 1;
    // Maps the sample chart (DemoDatabase::kChart) for the base year and
    // the year before, and names plan 1 as the companies' referential plan.
    static void create(Connection &c, int anoBase);
    // Maps the sample chart for one year (see the .cpp for the accounts
    // deliberately left for the validation to report).
    static void mapeiaAno(Connection &c, int ano);
};

} // namespace zorv
