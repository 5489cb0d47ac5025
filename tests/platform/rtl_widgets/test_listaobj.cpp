/*
 * Checks a list whose slots own an object, refer to one, hold a plain integer or are nil, and
 * which an opener hands to a receiver by copying it. Copies share their boxes, so a value written
 * or an object taken through one shows in the other. Owned objects die with the last copy, while
 * referenced ones stay with whoever made them. The last test covers month helpers that take year
 * and month as one number.
 */
#include "platform/rtl/ListaObj.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zorv;

TEST(TListaObj, SlotsReadByPositionWithTheirKinds)
{
    // A stack object may enter the list only by reference, since an owning slot would delete it.
    QLineEdit edit;
    TListaObj lista;
    lista.AddNew<TInteger_Padrao_QZM>(42);
    lista.AddRef(&edit);
    lista.AddInteger(7);
    lista.AddNil();
    lista.AddNew<TString_Padrao_QZM>(QStringLiteral("1.25"));

    ASSERT_EQ(lista.Count(), 5);
    EXPECT_EQ(lista.Kind(0), TListaObj::SlotKind::Owned);
    EXPECT_EQ(lista.Kind(1), TListaObj::SlotKind::Reference);
    EXPECT_EQ(lista.Kind(2), TListaObj::SlotKind::Integer);
    EXPECT_TRUE(lista.IsNil(3));
    EXPECT_TRUE(lista.IsNil(99));

    EXPECT_EQ(lista.Integer(0), 42) << "a boxed integer reads through";
    EXPECT_EQ(lista.Integer(2), 7);
    EXPECT_EQ(lista.As<QLineEdit>(1), &edit);
    EXPECT_EQ(lista.As<TString_QZM>(4)->GetValor(), QStringLiteral("1.25")) << "a standard box is also its base";
    EXPECT_EQ(lista.As<TInteger_QZM>(4), nullptr) << "a wrong kind reads as null, not as garbage";
}

TEST(TListaObj, ReceiverWritesBackIntoABoxTheOpenerStillHolds)
{
    TListaObj opener;
    auto *data = opener.AddNew<TDateTime_QZM>(QDate(2024, 1, 31));
    TListaObj receiver = opener; // what the launcher hands to the opened screen
    receiver.As<TDateTime_QZM>(0)->SetData(QDate(2024, 2, 29));
    EXPECT_EQ(data->GetData(), QDate(2024, 2, 29));
}

TEST(TListaObj, OwnershipIsExplicitSoNothingIsFreedTwice)
{
    // A QPointer turns null when its object is destroyed, so it can watch the box without keeping
    // it alive.
    QPointer<QObject> box;
    {
        TListaObj a;
        box = a.AddNew<TString_QZM>(QStringLiteral("x"));
        TListaObj b = a;
    }
    EXPECT_TRUE(box.isNull()) << "the last copy frees an owned box";

    // A referenced object is never freed by the list, and reads as null once gone.
    TListaObj refs;
    auto *edit = new QLineEdit;
    refs.AddRef(edit);
    delete edit;
    EXPECT_EQ(refs.Obj(0), nullptr);
    EXPECT_TRUE(refs.IsNil(0));

    // An object with a Qt parent cannot be owned by the list too.
    QObject parent;
    auto *child = new TInteger_QZM(1, &parent);
    // After the refusal the child still belongs to parent, which deletes it when the test ends.
    EXPECT_THROW(refs.AddOwned(child), std::invalid_argument);

    // A receiver that takes an object frees it itself; every copy sees nil.
    TListaObj opener;
    opener.AddNew<TStringList_QZM>(QStringList{QStringLiteral("1"), QStringLiteral("55")});
    TListaObj copy = opener;
    std::unique_ptr<QObject> taken = copy.Take(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(qobject_cast<TStringList_QZM *>(taken.get())->Strings(1), QStringLiteral("55"));
    EXPECT_TRUE(opener.IsNil(0));
    EXPECT_EQ(copy.Take(0), nullptr);
}

TEST(TDateTime_QZM, MonthHelpers)
{
    // 202402 reads as year 2024, month 2: a leap year, hence the 29th, against the 28th for
    // 202302.
    EXPECT_EQ(TDateTime_QZM::GetDataUltimoDia(nullptr, 202402), QDate(2024, 2, 29));
    EXPECT_EQ(TDateTime_QZM::GetDataUltimoDia(nullptr, 202302), QDate(2023, 2, 28));
    EXPECT_EQ(TDateTime_QZM::GetRefComBarras(202412), QStringLiteral("12/2024"));
}
