/*
 * Exercises a process-wide registry that creates objects by class name, and the unit table that
 * fills it. A registration takes its module and group from the ClassRegistry::Scope in force; a
 * refused one returns false and leaves an error for takeErrors to collect. PackageUnits runs the
 * units' start functions in table order and their end functions in reverse, with a counter per
 * unit so that repeated loads register once. The registry outlives each test, so the fixture
 * empties it afterwards.
 */
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PackageUnits.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Wants a QWidget as parent, so creating it for an owner that is a plain QObject needs special
// handling.
class TfrTelaA : public QWidget {
public:
    explicit TfrTelaA(QWidget *parent) : QWidget(parent) {}
};

class TdmDados : public QObject {
public:
    explicit TdmDados(QObject *owner) : QObject(owner) {}
};

// Leaves the process-wide registry as it found it.
class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const char *module : {"modA", "modB", "host"}) {
            // A class can be unregistered only under the module that holds it, so each module
            // tries every name still there and is refused the ones it does not hold.
            ClassRegistry::Scope scope(QString::fromLatin1(module));
            for (const QString &n : ClassRegistry::instance().names())
                UnRegisterClass(n);
        }
        // Errors pile up until they are taken; left here, they would upset the error counts of the
        // next test.
        ClassRegistry::instance().takeErrors();
        // The unregistrations above still reach the listener and add to g_events, which UnitsTest
        // clears before its next test.
        ClassRegistry::instance().setListener({});
    }
};

TEST_F(RegistryTest, RegistersFindsAndCreatesByNameWithOwner)
{
    {
        // The scope ends with this block, so the lookups below also show that finding and creating
        // need no module in force.
        ClassRegistry::Scope scope(QStringLiteral("modA"), QStringLiteral("Grupo A"));
        ASSERT_TRUE(RegisterClass<TfrTelaA>(QStringLiteral("TfrTelaA")));
        ASSERT_TRUE(RegisterClass<TdmDados>(QStringLiteral("TdmDados"), ClassKind::DataModule));
    }
    auto found = ClassRegistry::instance().find(QStringLiteral("tfrtelaa")); // names ignore case
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("TfrTelaA"));
    EXPECT_EQ(found->module, QStringLiteral("modA"));
    EXPECT_EQ(found->group, QStringLiteral("Grupo A"));
    EXPECT_EQ(found->kind, ClassKind::Screen);

    QWidget owner;
    QObject *tela = ClassRegistry::instance().create(QStringLiteral("TfrTelaA"), &owner);
    EXPECT_EQ(tela->parent(), &owner);
    // The object is named after the registered name without its leading T: TfrTelaA gives frTelaA.
    EXPECT_EQ(tela->objectName(), QStringLiteral("frTelaA"));

    // A widget whose owner is no widget still goes with its owner.
    QPointer<QObject> orphan;
    {
        QObject plainOwner;
        orphan = ClassRegistry::instance().create(QStringLiteral("TfrTelaA"), &plainOwner);
        ASSERT_TRUE(orphan);
        // Qt accepts only a widget as a widget's parent, so the parent stays null and the owner's
        // destruction has to reach the widget some other way.
        EXPECT_EQ(orphan->parent(), nullptr);
    }
    EXPECT_TRUE(orphan.isNull());

    QObject dmOwner;
    QObject *dm = ClassRegistry::instance().create(QStringLiteral("TdmDados"), &dmOwner);
    EXPECT_EQ(dm->parent(), &dmOwner);
}

TEST_F(RegistryTest, UnknownNameIsAClearErrorNotACrash)
{
    EXPECT_FALSE(ClassRegistry::instance().find(QStringLiteral("TfrNaoExiste")));
    try {
        ClassRegistry::instance().create(QStringLiteral("TfrNaoExiste"), nullptr);
        FAIL() << "create of an unknown class must throw";
    } catch (const ERegistry &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("TfrNaoExiste")), -1);
    }
}

TEST_F(RegistryTest, NameHeldByAnotherModuleIsRefusedAndKept)
{
    {
        ClassRegistry::Scope scope(QStringLiteral("modA"));
        ASSERT_TRUE(RegisterClass<TfrTelaA>(QStringLiteral("TfrTelaA")));
    }
    {
        ClassRegistry::Scope scope(QStringLiteral("modB"));
        // The upper-case spelling clashes with TfrTelaA, so the duplicate check ignores case just
        // as the lookup does.
        EXPECT_FALSE(RegisterClass<TdmDados>(QStringLiteral("TFRTELAA")));
        // modB cannot take away what modA holds.
        EXPECT_FALSE(UnRegisterClass(QStringLiteral("TfrTelaA")));
    }
    const QStringList errors = ClassRegistry::instance().takeErrors();
    // Two calls were refused but one error is kept: a refused unregistration only returns false.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("modA")) && errors[0].contains(QStringLiteral("modB")))
        << errors[0].toStdString();
    EXPECT_EQ(ClassRegistry::instance().find(QStringLiteral("TfrTelaA"))->module, QStringLiteral("modA"));

    // The same module registering a name twice is refused as well.
    ClassRegistry::Scope scope(QStringLiteral("modA"));
    EXPECT_FALSE(RegisterClass<TfrTelaA>(QStringLiteral("TfrTelaA")));
    // The earlier takeErrors emptied the list, so this counts just the second refusal.
    EXPECT_EQ(ClassRegistry::instance().takeErrors().size(), 1);
    EXPECT_TRUE(UnRegisterClass(QStringLiteral("TfrTelaA")));
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrTelaA")));
}

// ---- unit table and load counters ----------------------------------------

std::vector<QString> g_events;
// When set, uTres_Init throws; SetUp clears it, so a test must set it before calling Initialize.
bool g_failFirst = false;

// The registry goes by the given name, not the C++ class, so TfrTelaA can serve here under several
// names.
void uUm_Init() { RegisterClass<TfrTelaA>(QStringLiteral("TfrUm")); }
void uUm_Fin() { UnRegisterClass(QStringLiteral("TfrUm")); }
void uDois_Init()
{
    // the unit that registers two classes, unregistering both in the same order
    RegisterClass<TfrTelaA>(QStringLiteral("TfrDoisA"));
    RegisterClass<TfrTelaA>(QStringLiteral("TfrDoisB"));
}
void uDois_Fin()
{
    UnRegisterClass(QStringLiteral("TfrDoisA"));
    UnRegisterClass(QStringLiteral("TfrDoisB"));
}
void uTres_Init()
{
    // Throws before registering anything, so the failed unit leaves no class behind.
    if (g_failFirst)
        throw std::runtime_error("tabela ausente");
    RegisterClass<TdmDados>(QStringLiteral("TdmTres"), ClassKind::DataModule);
}
void uTres_Fin() { UnRegisterClass(QStringLiteral("TdmTres")); }

// Four units in two groups. uSemClasse has no functions at all, yet it must still be counted and
// keep its place in the package info.
std::vector<UnitEntry> sampleUnits()
{
    return {
        {"uUm", "G1", &uUm_Init, &uUm_Fin},
        {"uSemClasse", "G1", nullptr, nullptr},
        {"uDois", "G2", &uDois_Init, &uDois_Fin},
        {"uTres", "G2", &uTres_Init, &uTres_Fin},
    };
}

class UnitsTest : public RegistryTest {
protected:
    void SetUp() override
    {
        g_events.clear();
        g_failFirst = false;
        // Events are kept as text such as "register TfrUm", so one comparison checks both what
        // happened and in which order.
        ClassRegistry::instance().setListener(
            [](const QString &ev, const QString &name) { g_events.push_back(ev + QLatin1Char(' ') + name); });
    }
};

TEST_F(UnitsTest, InitializeRegistersInUnitOrderAndFinalizeUndoesInReverse)
{
    PackageUnits units(QStringLiteral("modA"), sampleUnits());
    units.Initialize();
    EXPECT_EQ(g_events, (std::vector<QString>{"register TfrUm", "register TfrDoisA", "register TfrDoisB", "register TdmTres"}));
    // Initialize takes one from each counter and Finalize adds one back, here 0 to -1 and to 0
    // again, also for the unit without functions.
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units.counter(i), -1) << units.unit(i).unitName;
    // The group comes from the unit's own entry in the table; no scope is opened in this test.
    EXPECT_EQ(ClassRegistry::instance().find(QStringLiteral("TfrDoisB"))->group, QStringLiteral("G2"));

    g_events.clear();
    units.Finalize();
    // Only the order of the units is reversed. Within uDois its own function decides, so TfrDoisA
    // still goes before TfrDoisB.
    EXPECT_EQ(g_events,
              (std::vector<QString>{"unregister TdmTres", "unregister TfrDoisA", "unregister TfrDoisB", "unregister TfrUm"}));
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(units.counter(i), 0);
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrUm")));
}

TEST_F(UnitsTest, SecondInitializeRegistersNothingTwiceAndOnlyTheMatchingFinalizeUnregisters)
{
    PackageUnits units(QStringLiteral("modA"), sampleUnits());
    units.Initialize();
    units.Initialize();
    EXPECT_EQ(units.counter(0), -2);
    // The four events are those of the first run: one class from uUm, two from uDois and one from
    // uTres.
    EXPECT_EQ(g_events.size(), 4u);
    EXPECT_TRUE(ClassRegistry::instance().takeErrors().isEmpty()) << "no duplicate registration attempted";

    // The counters go from -2 to -1 here and to 0 on the next call, and only reaching 0 runs the
    // end functions.
    units.Finalize();
    EXPECT_EQ(g_events.size(), 4u) << "the first Finalize leaves every class registered";
    EXPECT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrUm")));
    units.Finalize();
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrUm")));
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TdmTres")));
}

TEST_F(UnitsTest, FailingUnitIsReportedAndTheOthersStillLoad)
{
    g_failFirst = true;
    PackageUnits units(QStringLiteral("modA"), sampleUnits());
    units.Initialize();
    const QStringList errors = ClassRegistry::instance().takeErrors();
    ASSERT_EQ(errors.size(), 1);
    // Initialize catches the exception and reports the unit's name along with the exception's
    // text.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("uTres")) && errors[0].contains(QStringLiteral("tabela ausente")));
    EXPECT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrDoisB")));
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TdmTres")));
    // Finalizing after a partial load must still clear the classes of the units that did start.
    units.Finalize();
    EXPECT_TRUE(ClassRegistry::instance().names().isEmpty());
}

TEST_F(UnitsTest, PackageInfoListsEveryUnitInOrder)
{
    PackageUnits units(QStringLiteral("modA"), sampleUnits());
    const ZorvPackageInfo *info = units.packageInfo();
    ASSERT_EQ(info->UnitCount, 4);
    ASSERT_EQ(info->UnitNameCount, 4);
    // UnitNames and UnitInfo run in parallel, so index 1 is uSemClasse in both and its missing
    // function stays null.
    EXPECT_STREQ(info->UnitNames[1], "uSemClasse");
    EXPECT_EQ(info->UnitInfo[1].Initialization, nullptr);
    EXPECT_EQ(info->UnitInfo[2].Initialization, &uDois_Init);
}

} // namespace
