// The host's values the screens read: the systems present and the month of a date.
#include "platform/rtl/Excecao.h"
#include "platform/rtl/HostGlobals.h"

#include <gtest/gtest.h>

using namespace zorv;

TEST(HostGlobals, SystemsPresentReadAndWriteTheirNumbers)
{
    const TSistemas padrao = HostGlobals().WP_SISTEMAS;
    EXPECT_TRUE(padrao.Contem(TTypeSistema::Zorvanta)) << "the accounting system is where the module runs";
    EXPECT_FALSE(padrao.Contem(TTypeSistema::Folha));

    // Reading accepts spaces and any order; writing gives ascending numbers without spaces, so "
    // 3, 2 ,7" comes back as "2,3,7".
    const TSistemas s = TSistemas::DeTexto(QStringLiteral(" 3, 2 ,7"));
    EXPECT_TRUE(s.Contem(TTypeSistema::Fiscal));
    EXPECT_TRUE(s.Contem(TTypeSistema::Folha));
    EXPECT_TRUE(s.Contem(TTypeSistema::Lalur));
    EXPECT_FALSE(s.Contem(TTypeSistema::Incorporadora));
    EXPECT_EQ(s.Texto(), QStringLiteral("2,3,7"));
    EXPECT_EQ(TSistemas::DeTexto(s.Texto()), s);
    EXPECT_EQ(TSistemas::DeTexto(QString()), TSistemas());

    TSistemas t{TTypeSistema::Incorporadora};
    t.Inclui(TTypeSistema::Fiscal);
    t.Remove(TTypeSistema::Incorporadora);
    EXPECT_EQ(t.Texto(), QStringLiteral("3"));

    // One bad item refuses the whole text: "2,x" throws although 2 alone is accepted.
    for (const char *errado : {"5", "2,x", "64", "-1"})
        EXPECT_THROW(TSistemas::DeTexto(QString::fromLatin1(errado)), EZorvanta) << errado;
}

TEST(HostGlobals, ReferenceMonthOfADay)
{
    // The reference is year * 100 + month, so 31 January 2024 gives 202401 and the day plays no
    // part.
    EXPECT_EQ(GetRefMicro(QDate(2024, 1, 31)), 202401);
    EXPECT_EQ(GetRefMicro(QDate(1999, 12, 1)), 199912);
    // The date is read before the reference, so a month that turns in between can only make ref
    // one month later, which is why addMonths(1) is the alternative accepted below.
    const QDate hoje = QDate::currentDate();
    const int ref = GetRefMicro();
    // The clock may turn a month between the two reads.
    EXPECT_TRUE(ref == GetRefMicro(hoje) || ref == GetRefMicro(hoje.addMonths(1))) << ref;
}
