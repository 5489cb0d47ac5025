/*
 * Opens a screen by its registered class name and follows it from creation to deletion. The test
 * screen appends a line to a shared list at each event, and the test compares that list with the
 * expected order. The fixture clears the list, registers the class and installs scripted dialogs
 * before each test, then undoes the registration and the dialogs. A second test asks for a name
 * that was never registered.
 */
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Kept outside the screen because the list is read after the screen has been deleted.
std::vector<QString> g_steps;

class TfrTesteLancador : public TfrSimples_QZM {
public:
    explicit TfrTesteLancador(QWidget *parent) : TfrSimples_QZM(parent) {}
    bool recusaFechar = false;

protected:
    // A virtual call made inside the base constructor would not reach this override, so its entry
    // shows that FormCreate runs once construction is over.
    void FormCreate() override { g_steps.push_back(QStringLiteral("FormCreate")); }
    void AfterAddButtons() override { g_steps.push_back(QStringLiteral("AfterAddButtons")); }
    void SetListaObj(const TListaObj &l) override
    {
        TfrSimples_QZM::SetListaObj(l);
        g_steps.push_back(QStringLiteral("SetListaObj %1 %2").arg(l.Integer(0)).arg(l.As<TString_QZM>(1)->GetValor()));
    }
    void SetListaDAO(const QList<TDAOFactory *> &l) override
    {
        TfrSimples_QZM::SetListaDAO(l);
        g_steps.push_back(QStringLiteral("SetListaDAO %1").arg(l.size()));
    }
    void FormShow() override { g_steps.push_back(QStringLiteral("FormShow")); }
    // Leaves no entry in g_steps, so a refused close is invisible in the recorded order.
    void FormCloseQuery(bool &canClose) override { canClose = !recusaFechar; }
    void FormClose() override { g_steps.push_back(QStringLiteral("FormClose")); }
    void FormDestroy() override { g_steps.push_back(QStringLiteral("FormDestroy")); }
};

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_steps.clear();
        auto s = std::make_unique<ScriptedDialogs>();
        scripted = s.get();
        previous = setDialogService(std::move(s));
        // Registration and removal name the same scope; the class must be removed because each
        // test registers it again.
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrTesteLancador>(QStringLiteral("TfrTesteLancador"));
    }
    void TearDown() override
    {
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QStringLiteral("TfrTesteLancador"));
        setDialogService(std::move(previous));
    }
    ScriptedDialogs *scripted = nullptr;
    std::unique_ptr<DialogService> previous;
};

TEST_F(Launcher, OpensByNameWithParametersInOrderAndCallsBackOnClose)
{
    TListaObj params;
    params.AddNew<TInteger_Padrao_QZM>(7);
    params.AddNew<TString_Padrao_QZM>(QStringLiteral("1.42"));
    // The screen keeps this address and not a copy, so the object has to outlive the screen.
    TDAOFactory mgr(nullptr, QString(), QStringLiteral("tbX"), QString());
    int closed = 0;
    // A QPointer turns null when its object is deleted, which is what lets the test observe the
    // freeing further down.
    QPointer<TfrSimples_QZM> screen = TPackagesUtil::CarregaFormParamsObjListaDAO(
        QStringLiteral("TfrTesteLancador"), nullptr, {&mgr}, params, [&](TfrSimples_QZM &) { ++closed; });
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible()) << "shown at once, without waiting";
    EXPECT_EQ(screen->ListaDAO().value(0), &mgr);

    static_cast<TfrTesteLancador *>(screen.data())->recusaFechar = true;
    EXPECT_FALSE(screen->close());
    EXPECT_EQ(closed, 0);
    static_cast<TfrTesteLancador *>(screen.data())->recusaFechar = false;
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(closed, 1);
    // Deletion is only posted by the close, and no event loop runs here, so the pending deletes
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull()) << "a screen closed for good is freed";

    // Both lists arrive before FormShow, the DAO list first, so a screen can rely on its
    // parameters when it is shown.
    EXPECT_EQ(g_steps, (std::vector<QString>{QStringLiteral("FormCreate"), QStringLiteral("AfterAddButtons"),
                                             QStringLiteral("SetListaDAO 1"), QStringLiteral("SetListaObj 7 1.42"),
                                             QStringLiteral("FormShow"), QStringLiteral("FormClose"),
                                             QStringLiteral("FormDestroy")}));
    EXPECT_TRUE(scripted->texts().isEmpty());
}

TEST_F(Launcher, AClassNotRegisteredIsOneMessage)
{
    EXPECT_EQ(TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrConsultaLancamento")), nullptr);
    ASSERT_EQ(scripted->texts().size(), 1);
    EXPECT_TRUE(scripted->texts()[0].contains(QStringLiteral("TfrConsultaLancamento")));
}

} // namespace
