// The main of every test binary: the product's application object (an error
// a screen lets escape is shown through the dialog service, as on the
// desktop; offscreen in CI) and a neutral locale, so no machine setting
// changes a figure or a date.
#include "platform/ui/TAplicacao_QZM.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The folders of one binary share the process: every test starts from the
// product's own settings, whatever the test before it switched.
class EstadoInicial : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        zorv::TfrStatusProcesso::SetVisivel(true);
        zorv::TControleUsuario::SetAplicaPermissoes(false);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
    zorv::TAplicacao_QZM app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoInicial);
    return RUN_ALL_TESTS();
}
