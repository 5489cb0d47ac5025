// Filter expressions (valid and invalid) and how filtering shapes the cursor.

#include "DataSetFixtures.h"

using namespace zorv;
using namespace zorv::test;

namespace {

// Five fixed rows are loaded into an in-memory dataset, and filter expressions or a callback then
// decide which of them the cursor can reach. Tests mostly go through filtered(), which installs a
// text and returns the codes met while walking the dataset, so an expectation is a list of row
// codes in arrival order. The rows mix nulls, a negative value, names differing in case and an
// apostrophe, and the expected lists depend on those exact values. Later tests cover rejected
// expressions, posting under an active filter, and a filter set before the provider has supplied
// any fields.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defineAccounts(ds);
        // Both extra fields are defined before CreateDataSet, so the rows appended below already
        // have them.
        ds.AddFieldDef(QStringLiteral("BDHISTORICO"), FieldType::Memo);
        ds.AddFieldDef(QStringLiteral("BDMOMENTO"), FieldType::DateTime);
        ds.CreateDataSet();
        // code, name, value, date, rate, active, history
        add(1, "Caixa", "100,00", QDate(2024, 1, 10), 1.5, true, "pagamento O'Brien");
        add(2, "Bancos", "250,50", QDate(2024, 2, 29), 0.25, false, "tarifa");
        add(3, "caixa pequeno", "0,10", QDate(2023, 12, 31), 0.0, true, nullptr);
        add(4, "Clientes", nullptr, QDate(), 10.0, false, "100%");
        add(5, "Fornecedores", "-30,00", QDate(2024, 1, 31), -1.0, true, "a_b");
        // With no index, Last lands on row 5, the only row given a BDMOMENTO. Rows 1 to 4 keep it
        // null, which is why "BDMOMENTO > BDDATA" selects just 5: 08:00 on 31 January is later
        // than the start of that day.
        ds.Last();
        ds.Edit();
        ds.FN("BDMOMENTO").SetAsDateTime(QDateTime(QDate(2024, 1, 31), QTime(8, 0)));
        ds.Post();
    }
    void add(qint64 code, const char *name, const char *value, QDate date, double rate, bool active,
             const char *history)
    {
        ds.Append();
        ds.FN("BDCODIGO").SetAsInteger(code);
        ds.FN("BDNOME").SetAsString(QString::fromUtf8(name));
        // A null pointer skips the assignment and leaves the field null. Row 4 relies on this for
        // BDVALOR and row 3 for BDHISTORICO; an empty string would be a value to test, not an
        // absent one.
        if (value)
            ds.FN("BDVALOR").SetAsCurrency(money(value));
        ds.FN("BDDATA").SetAsDate(date);
        ds.FN("BDTAXA").SetAsFloat(rate);
        ds.FN("BDATIVO").SetAsBoolean(active);
        if (history)
            ds.FN("BDHISTORICO").SetAsString(QString::fromUtf8(history));
        ds.Post();
    }
    std::vector<qint64> filtered(const QString &text, FilterOptions options = {})
    {
        // Filtering is off while options and text change, so the rows are judged once by the
        // finished pair. If SetFilter throws, the last step is not reached and filtering stays
        // off. The default options put back case-sensitive matching after a call that asked for
        // the other.
        ds.SetFiltered(false);
        ds.SetFilterOptions(options);
        ds.SetFilter(text);
        ds.SetFiltered(true);
        return walk(ds);
    }
    ClientDataSet ds;
};

using Codes = std::vector<qint64>;

} // namespace

TEST_F(FilterTest, ExpressionsSelectTheExpectedRows)
{
    struct Case {
        const char *expr;
        Codes expected;
    };
    // Null operands make a comparison fail in both directions: row 4 has no BDVALOR, so it is
    // missing from "BDVALOR = 250.50" and also from "BDVALOR <> 100", and only IS NULL reaches it.
    // Money compares exactly: row 3 holds 0,10, so "> 0.1" leaves it out and ">= 0.10" takes it
    // in. For "BDTAXA > BDVALOR" row 5 passes because -1.0 is above -30,00, while row 1 fails with
    // 1.5 against 100,00.
    const Case cases[] = {
        {"BDCODIGO = 2", {2}},
        {"bdcodigo <> 2", {1, 3, 4, 5}},
        {"BDCODIGO != 2 AND BDCODIGO < 4", {1, 3}},
        {"BDCODIGO >= 4 OR BDCODIGO <= 1", {1, 4, 5}},
        {"BDCODIGO > 1 AND BDCODIGO < 5 AND NOT BDCODIGO = 3", {2, 4}},
        {"(BDCODIGO = 1 OR BDCODIGO = 2) AND BDATIVO", {1}},
        {"BDCODIGO = 1 OR BDCODIGO = 2 AND BDATIVO", {1}},   // AND binds tighter
        {"NOT (BDCODIGO = 1 OR BDCODIGO = 2)", {3, 4, 5}},
        {"BDCODIGO > 2.5", {3, 4, 5}},                      // integer against a decimal
        {"BDVALOR = 250.50", {2}},                          // exact money literal
        {"BDVALOR > 0.1", {1, 2}},
        {"BDVALOR >= 0.10", {1, 2, 3}},
        {"BDVALOR < 0", {5}},
        {"BDVALOR = -30", {5}},
        {"BDVALOR > BDCODIGO", {1, 2}},                     // Currency with Integer
        {"BDTAXA > BDVALOR", {5}},                          // Float with Currency; nulls never match
        {"BDTAXA >= 1.5", {1, 4}},
        {"BDVALOR IS NULL", {4}},
        {"BDVALOR IS NOT NULL", {1, 2, 3, 5}},
        {"BDDATA IS NULL OR BDHISTORICO IS NULL", {3, 4}},
        {"BDVALOR <> 100", {2, 3, 5}},                      // null is not "different"
        {"BDNOME = 'Caixa'", {1}},
        {"BDNOME = 'caixa'", {}},
        {"UPPER(BDNOME) = 'CAIXA'", {1}},
        {"LOWER(BDNOME) LIKE 'caixa%'", {1, 3}},
        {"BDNOME LIKE 'C%'", {1, 4}},
        {"BDNOME LIKE '%a'", {1}},
        {"BDNOME LIKE '_ancos'", {2}},
        {"BDNOME LIKE '%e%s'", {4, 5}},
        {"BDNOME NOT LIKE '%a%'", {4, 5}},
        {"BDHISTORICO LIKE '%O''Brien'", {1}},              // doubled quote inside the text
        {"BDHISTORICO = 'pagamento O''Brien'", {1}},
        {"BDHISTORICO LIKE '100%'", {4}},
        {"BDCODIGO LIKE '_'", {1, 2, 3, 4, 5}},             // LIKE reads numbers as text
        {"BDCODIGO IN (1, 3, 9)", {1, 3}},
        {"BDCODIGO NOT IN (1, 3)", {2, 4, 5}},
        {"BDNOME IN ('Caixa', 'Bancos')", {1, 2}},
        {"BDVALOR IN (0.1, 100)", {1, 3}},
        {"BDDATA = '2024-02-29'", {2}},
        {"BDDATA = '29/02/2024'", {2}},
        {"BDDATA >= DATE '2024-01-01' AND BDDATA < DATE '2024-02-01'", {1, 5}},
        {"BDDATA < '01/01/2024'", {3}},
        {"BDMOMENTO > BDDATA", {5}},                        // Date meets DateTime
        {"BDMOMENTO = '2024-01-31T08:00:00'", {5}},
        {"BDATIVO = TRUE", {1, 3, 5}},
        {"NOT BDATIVO", {2, 4}},
        {"BDATIVO = 'F'", {2, 4}},
        {"[BDCODIGO] = 1 OR \"BDCODIGO\" = 2", {1, 2}},
        {"  BDCODIGO=1  ", {1}},
        {"TRUE", {1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filtered(QString::fromUtf8(c.expr)), c.expected) << c.expr;
}

TEST_F(FilterTest, CaseInsensitiveOptionCoversComparisonsLikeAndIn)
{
    const FilterOptions ci{true};
    EXPECT_EQ(filtered(QStringLiteral("BDNOME = 'CAIXA'"), ci), (Codes{1}));
    EXPECT_EQ(filtered(QStringLiteral("BDNOME LIKE 'caixa%'"), ci), (Codes{1, 3}));
    EXPECT_EQ(filtered(QStringLiteral("BDNOME IN ('bancos')"), ci), (Codes{2}));
    // Without the option "Caixa" no longer matches the lower-case pattern, so row 1 drops out and
    // the earlier calls have left no trace.
    EXPECT_EQ(filtered(QStringLiteral("BDNOME LIKE 'caixa%'")), (Codes{3}));
}

TEST_F(FilterTest, InvalidExpressionsAreRefusedInPortuguese)
{
    // The object name is set because the messages must identify the dataset that refused the text.
    ds.setObjectName(QStringLiteral("cdsFiltro"));
    struct Case {
        const char *expr;
        const char *fragment;
    };
    const Case cases[] = {
        {"BDNADA = 1", "'BDNADA' não existe"},
        {"BDCODIGO = ", "incompleta"},
        {"BDCODIGO = 1 AND", "incompleta"},
        {"(BDCODIGO = 1", "')'"},
        {"BDCODIGO = 1)", "')' inesperado"},
        {"BDNOME = 'aberto", "aspa"},
        {"BDCODIGO = 'abc'", "'abc'"},
        {"BDDATA = '32/01/2024'", "'32/01/2024'"},
        {"BDDATA = DATE '2024-13-01'", "data inválida"},
        {"BDCODIGO", "não é uma condição"},
        {"BDCODIGO = 1 BDNOME = 'x'", "inesperado"},
        {"BDNOME LIKE BDNOME", "LIKE espera"},
        {"BDCODIGO IN 1", "'('"},
        {"BDCODIGO IS 1", "NULL"},
        {"BDDATA > BDCODIGO", "não é possível comparar"},
        {"BDCODIGO # 1", "caractere inesperado"},
        {"BDCODIGO = 1 AND NOT", "incompleta"},
        {"", "vazia"},
    };
    for (const Case &c : cases) {
        try {
            // The dataset is already open with known fields, so SetFilter itself reports the error
            // and filtering need not be switched on.
            ds.SetFilter(QString::fromUtf8(c.expr));
            if (*c.expr == 0) // an empty text just clears the filter; enabling it is fine
                continue;
            ADD_FAILURE() << "accepted: " << c.expr;
        } catch (const EDataSet &e) {
            // Three things are required of a message: the fragment specific to the mistake, the
            // dataset's name and the word that introduces the position in the text.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment))) << c.expr << " -> " << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("cdsFiltro"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("posição"))) << e.what();
        }
    }
}

TEST_F(FilterTest, ABadFilterLeavesTheCurrentOneInPlace)
{
    EXPECT_EQ(filtered(QStringLiteral("BDATIVO")), (Codes{1, 3, 5}));
    // A refused text must change neither the stored expression nor the visible rows, so the caller
    // can catch the exception and carry on with the old filter.
    EXPECT_THROW(ds.SetFilter(QStringLiteral("BDATIVO = ")), EDataSet);
    EXPECT_EQ(ds.Filter(), QStringLiteral("BDATIVO"));
    EXPECT_EQ(walk(ds), (Codes{1, 3, 5}));
}

TEST_F(FilterTest, FilteredRowsAreInvisibleAndPostedRowsFollowTheFilter)
{
    filtered(QStringLiteral("BDATIVO"));
    // Rows 1, 3 and 5 are active. RecordCount and Locate work on visible rows only, so code 2
    // cannot be located although it is stored.
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_FALSE(ds.Locate(QStringLiteral("BDCODIGO"), 2));

    ds.First();
    ds.Edit();
    ds.FN("BDATIVO").SetAsBoolean(false); // leaves the filter: the cursor goes to the next row
    ds.Post();
    EXPECT_EQ(ds.FN("BDCODIGO").AsInteger(), 3);
    EXPECT_EQ(ds.RecordCount(), 2);

    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(6);
    ds.FN("BDATIVO").SetAsBoolean(true);
    ds.Post();
    ds.Append();
    ds.FN("BDCODIGO").SetAsInteger(7); // null BDATIVO: filtered out once posted
    ds.Post();
    EXPECT_EQ(walk(ds), (Codes{3, 5, 6}));

    // Hidden rows were kept, not deleted: the five original rows plus codes 6 and 7 make seven.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 7);
}

TEST_F(FilterTest, CallbackFilterReadsTheRowBeingTested)
{
    ds.SetOnFilterRecord([](const ClientDataSet &d) { return d.FN("BDCODIGO").AsInteger() % 2 == 0; });
    EXPECT_EQ(ds.RecordCount(), 5); // only while Filtered
    ds.SetFiltered(true);
    EXPECT_EQ(walk(ds), (Codes{2, 4}));
    // Text and callback are combined with AND. The inactive rows 2 and 4 are both even, so nothing
    // changes here; "BDCODIGO > 2" then removes 2 and leaves 4.
    ds.SetFilter(QStringLiteral("BDATIVO = FALSE"));
    EXPECT_EQ(walk(ds), (Codes{2, 4}));
    ds.SetFilter(QStringLiteral("BDCODIGO > 2"));
    EXPECT_EQ(walk(ds), (Codes{4}));

    int threshold = 0;
    // Clearing the text matters, since "BDCODIGO > 2" would otherwise still be combined with the
    // new callback and hide rows 1 and 2.
    ds.SetFilter(QString());
    ds.SetOnFilterRecord([&threshold](const ClientDataSet &d) { return d.FN("BDCODIGO").AsInteger() > threshold; });
    EXPECT_EQ(ds.RecordCount(), 5);
    threshold = 3;
    // The callback holds threshold by reference, and assigning to it involves no dataset call.
    // RefreshFilter has the rows tested again, now with 3 as the limit.
    ds.RefreshFilter();
    EXPECT_EQ(walk(ds), (Codes{4, 5}));
}

TEST(FilterBeforeOpen, IsCompiledWhenTheFieldsBecomeKnown)
{
    auto p = FakeProvider::numbered(5);
    ClientDataSet ds;
    ds.SetProvider(p);
    // No field is known yet, so the text can only be kept here and resolved against the provider's
    // fields during Open.
    ds.SetFilter(QStringLiteral("BDCODIGO > 3"));
    ds.SetFiltered(true);
    ds.Open();
    EXPECT_EQ(walk(ds), (Codes{4, 5}));

    ClientDataSet broken;
    broken.SetProvider(FakeProvider::numbered(1));
    broken.SetFilter(QStringLiteral("BDNADA > 3"));
    broken.SetFiltered(true);
    // The unknown field was accepted before opening, so its error surfaces from Open, which must
    // leave the dataset closed and not half open.
    EXPECT_THROW(broken.Open(), EDataSet);
    EXPECT_FALSE(broken.Active());
}
