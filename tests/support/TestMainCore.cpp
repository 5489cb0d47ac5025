// The main of the core test binaries: no widget and no screen. A
// QCoreApplication, or a QGuiApplication where the tests paint (reports:
// fonts and painting need one; offscreen in CI), and a neutral locale, so
// no machine setting changes a figure or a date.
#include <QLocale>

#ifdef ZORV_TEST_GUI
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
#ifdef ZORV_TEST_GUI
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
