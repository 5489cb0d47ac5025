/*
 * Prepares the process-wide state the formula screens depend on and offers helpers to open the
 * editor and watch the focus. SetUp layers the default connection, the data modules, the fixed
 * date and user, and the class registrations over the seeded plans. TearDown takes the modules and
 * the default connection away before the database fixture closes. A test makes a ScreenDriver and
 * opens screens by registered name, or calls abreEditor() for the plan editor.
 */
#pragma once
// The formula screens over FormulasTelasTest's plans: the framework's data
// modules, the screens registered by class name, a fixed today (2024-01-31)
// and the scripted dialogs of a ScreenDriver.

#include "tests/formulas/FormulasTelasFixture.h"
#include "tests/support/ScreenDriver.h"

#include "formulas/uCadFormulasPlanoFormulas.h"
#include "formulas/uConfiguracaoFormulasContabilFormulasSaldo.h"
#include "formulas/uConsultaFormulasPlanoFormulas.h"
#include "formulas/uSelecionaEmpresaValorFormula.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace zorv::test {

class FormulasTelasUiTest : public FormulasTelasTest {
protected:
    void SetUp() override
    {
        FormulasTelasTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // A bare QObject handed to the module factory as the owner, so one reset() in TearDown
        // removes the modules made under it.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 1, 31));
        hostGlobals().WP_CODIGOUSUARIO = 7;
        auto &reg = ClassRegistry::instance();
        // The registry is a singleton that outlives each test, so the units register themselves
        // only the first time. The editor's name stands for all four: they are registered together
        // in this block.
        if (!reg.isRegistered(QStringLiteral("TfrCadFormulasPlanoFormulas"))) {
            uCadFormulasPlanoFormulas_Initialization();
            uConsultaFormulasPlanoFormulas_Initialization();
            uSelecionaEmpresaValorFormula_Initialization();
            uConfiguracaoFormulasContabilFormulasSaldo_Initialization();
        }
    }
    void TearDown() override
    {
        // The reverse of SetUp: the modules go while the connection still exists, and the default
        // pointer is cleared before the base ends, so that it does not outlive what it points to.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        FormulasTelasTest::TearDown();
    }
    TfrCadFormulasPlanoFormulas *abreEditor(ScreenDriver &d, int plano)
    {
        // The plan's code travels as the first object of the list the screen is opened with.
        TListaObj p;
        p.AddNew<TInteger_QZM>(plano);
        return d.open<TfrCadFormulasPlanoFormulas>(QStringLiteral("TfrCadFormulasPlanoFormulas"), p);
    }
    int linhasDoPlano(int plano)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ?"),
                           {plano})
            .toInt();
    }
    // The names of the widgets that took the focus, in turn, while f ran.
    static QStringList focosDurante(const std::function<void()> &f)
    {
        QStringList focos;
        const auto c = QObject::connect(qApp, &QApplication::focusChanged, [&focos](QWidget *, QWidget *agora) {
            // The new focus widget is null when the focus leaves the application; such changes are
            // not recorded.
            if (agora)
                focos << agora->objectName();
        });
        f();
        // The lambda holds a reference to the local list, so the connection must end before the
        // function returns; qApp would otherwise keep calling it.
        QObject::disconnect(c);
        return focos;
    }
    std::unique_ptr<QObject> m_modulos;
};

} // namespace zorv::test
