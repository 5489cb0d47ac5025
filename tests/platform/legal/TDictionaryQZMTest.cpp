// The sorted string dictionary: ownership flags, replacement, and the
// positional reading over the sorted keys, rebuilt after adds and removes.
#include "platform/rtl/TDictionaryQZM.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Counts the live instances, so a test sees what the dictionary freed.
struct Contado {
    // Shared by the tests here, which compare it with absolute numbers, so each must leave it at
    // zero. Only the int constructor counts up; a copied instance would be counted down without
    // having been counted up.
    static inline int vivos = 0;
    explicit Contado(int v) : valor(v) { ++vivos; }
    ~Contado() { --vivos; }
    int valor;
};

TEST(TDictionaryQZM, OwnershipFlagsRefuseWhatCannotBeOwned)
{
    EXPECT_THROW(TDictionaryQZM<Contado>{doOwnsKeys}, EInvalidCastQZM) << "keys are texts";
    EXPECT_THROW(TDictionaryQZM<Contado>{doOwnsKeys | doOwnsValues}, EInvalidCastQZM);
    EXPECT_THROW(TDictionaryQZM<int>{doOwnsValues}, EInvalidCastQZM) << "an int cannot be owned";
    EXPECT_NO_THROW(TDictionaryQZM<int>{0});
    // Built without flags, so it borrows, and the Add that takes a unique_ptr has to throw.
    TDictionaryQZM<Contado> emprestado;
    EXPECT_THROW(emprestado.Add(QStringLiteral("a"), std::make_unique<Contado>(1)), EDicionarioQZM)
        << "a borrowing dictionary would leak what it is given";
    EXPECT_EQ(Contado::vivos, 0);
}

TEST(TDictionaryQZM, OwnedValuesAreFreedOnReplaceRemoveClearAndDestruction)
{
    {
        TDictionaryQZM<Contado> d(doOwnsValues);
        d.AddOrSetValue(QStringLiteral("1.1"), std::make_unique<Contado>(1));
        d.AddOrSetValue(QStringLiteral("1.2"), std::make_unique<Contado>(2));
        // The count goes from 2 to 3 as the new value is made and back to 2 once the old value of
        // "1.1" is freed.
        d.AddOrSetValue(QStringLiteral("1.1"), std::make_unique<Contado>(3));
        EXPECT_EQ(Contado::vivos, 2) << "the replaced value is freed";
        EXPECT_EQ(d.Items(QStringLiteral("1.1"))->valor, 3);
        EXPECT_THROW(d.Add(QStringLiteral("1.2"), std::make_unique<Contado>(4)), EDicionarioQZM);
        EXPECT_EQ(Contado::vivos, 2) << "a refused value is not kept alive";
        d.Remove(QStringLiteral("1.2"));
        // Removing an absent key is no error and frees nothing; the drop from 2 to 1 comes from
        // "1.2" alone.
        d.Remove(QStringLiteral("nada"));
        EXPECT_EQ(Contado::vivos, 1);
        // Leaves two live values at the end of the scope, so the zero below depends on the
        // destructor.
        d.Add(QStringLiteral("2"), std::make_unique<Contado>(5));
    }
    EXPECT_EQ(Contado::vivos, 0);

    // Borrowed values stay with their owner.
    Contado a(1);
    {
        TDictionaryQZM<Contado> d;
        d.Add(QStringLiteral("a"), &a);
        // Replaces the pointer with itself. The object is on the stack, so a delete here, in Clear
        // or in the destructor would be undefined behaviour.
        d.AddOrSetValue(QStringLiteral("a"), &a);
        d.Clear();
    }
    EXPECT_EQ(Contado::vivos, 1);
}

TEST(TDictionaryQZM, PositionalReadingFollowsSortedKeysAndIsRebuiltOnlyAfterChanges)
{
    TDictionaryQZM<int> d;
    // Keys go in unsorted, each with its length as value: "1.10" holds 4.
    for (const char *k : {"2.1", "1.10", "1.2", "1", "10", "1.1"})
        d.Add(QString::fromLatin1(k), int(qstrlen(k)));
    EXPECT_EQ(d.OrdenacoesFeitas(), 0) << "built on first use only";
    // Text order, not numeric: "1.10" precedes "1.2", and "1.2" precedes "10" because '.' sorts
    // before '0'.
    EXPECT_EQ(d.Keys(), QStringList({"1", "1.1", "1.10", "1.2", "10", "2.1"}));
    EXPECT_EQ(d.GetItemKey(2), QStringLiteral("1.10"));
    EXPECT_EQ(d.GetItemValue(2), 4);
    // Keys and both positional reads shared one sort.
    EXPECT_EQ(d.OrdenacoesFeitas(), 1);

    d.AddOrSetValue(QStringLiteral("1.2"), 99); // a new value for a key keeps the order
    EXPECT_EQ(d.GetItemValue(3), 99);
    EXPECT_EQ(d.OrdenacoesFeitas(), 1);

    d.Add(QStringLiteral("0"), 7);
    EXPECT_EQ(d.GetItemKey(0), QStringLiteral("0"));
    EXPECT_EQ(d.GetItemKey(1), QStringLiteral("1"));
    EXPECT_EQ(d.OrdenacoesFeitas(), 2);

    // Seven keys become six, and "1.1" moves from position 2 to 1.
    d.Remove(QStringLiteral("1"));
    EXPECT_EQ(d.GetItemKey(1), QStringLiteral("1.1"));
    EXPECT_EQ(d.Count(), 6);
    EXPECT_EQ(d.OrdenacoesFeitas(), 3);

    // With six keys the valid positions are 0 to 5.
    EXPECT_THROW(d.GetItemKey(6), EDicionarioQZM);
    EXPECT_THROW(d.GetItemValue(-1), EDicionarioQZM);
    EXPECT_THROW(d.Items(QStringLiteral("1")), EDicionarioQZM);
    int v = 0;
    EXPECT_FALSE(d.TryGetValue(QStringLiteral("1"), v));
    EXPECT_TRUE(d.TryGetValue(QStringLiteral("10"), v));
    EXPECT_EQ(v, 2);

    d.Clear();
    EXPECT_TRUE(d.Keys().isEmpty());
    EXPECT_THROW(d.GetItemKey(0), EDicionarioQZM);
}

} // namespace
} // namespace zorv
