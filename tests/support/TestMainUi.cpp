// The main of every test binary: the product's application object (an error
// a screen lets escape is shown through the dialog service, as on the
// desktop; offscreen in CI) and a neutral locale, so no machine setting
// changes a figure or a date.
#include "platform/ui/TAplicacao_QZM.h"

#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
    zorv::TAplicacao_QZM app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
