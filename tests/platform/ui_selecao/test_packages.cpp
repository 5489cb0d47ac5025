// The launcher object: it opens a registered screen with the opener's
// parameters and goes away without taking the screen with it; a lookup
// opened for an edit finds the edit to write the chosen code into.
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

namespace {

// A screen that keeps what it was given.
class TfrTestePacote : public TfrSimples_QZM {
public:
    explicit TfrTestePacote(QWidget *parent) : TfrSimples_QZM(parent) {}
    // -1 is not a value the test passes, so a screen that never got its parameters can't be
    // mistaken for one that did.
    qint64 inteiro = -1;
    QString texto;
    QLineEdit *edit = nullptr;

protected:
    void SetListaObj(const TListaObj &l) override
    {
        TfrSimples_QZM::SetListaObj(l);
        // The parameters are read by position, so these indexes must follow the order of the Add
        // calls in the test: number, text, edit.
        inteiro = l.Integer(0);
        if (auto *s = l.As<TString_Padrao_QZM>(1))
            texto = s->GetValor();
        // Only the pointer is kept; the edit still belongs to the opener's window.
        edit = l.As<QLineEdit>(2);
    }
};

// A lookup: when it closes with a chosen row it writes the code back into
// the edit it was opened for.
class TfrTesteConsultaPacotes : public TfrSimples_QZM {
public:
    explicit TfrTesteConsultaPacotes(QWidget *parent) : TfrSimples_QZM(parent) {}
    QString escolhido;

protected:
    void FormClose() override
    {
        // The tests never set EditRetorno themselves; it has to come from the opening. If it is
        // absent or is no QLineEdit, the cast gives null and nothing is written.
        if (auto *edit = qobject_cast<QLineEdit *>(property("EditRetorno").value<QObject *>()))
            edit->setText(escolhido);
    }
};

class Pacotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto s = std::make_unique<ScriptedDialogs>();
        // The service is handed over on the next line, so this plain pointer is the test's only
        // way to it. It is valid until TearDown puts the former service back.
        dialogs = s.get();
        anterior = setDialogService(std::move(s));
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrTestePacote>(QStringLiteral("TfrTestePacote"));
        // The registered name differs from the class name here, and CarregaForm must be given the
        // registered one.
        RegisterClass<TfrTesteConsultaPacotes>(QStringLiteral("TfrTesteConsulta"));
    }
    void TearDown() override
    {
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QStringLiteral("TfrTestePacote"));
        UnRegisterClass(QStringLiteral("TfrTesteConsulta"));
        setDialogService(std::move(anterior));
    }
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<DialogService> anterior;
};

TEST_F(Pacotes, OpensWithTheParametersAndOutlivesTheLauncher)
{
    QWidget dono;
    QLineEdit edCODEMP(&dono);
    // A QPointer turns null when its object is destroyed, which lets the test tell a screen still
    // open from one freed with the launcher.
    QPointer<TfrSimples_QZM> aberta;
    // Declared outside the block because the callback holds it by reference and runs at close,
    // after the block has ended.
    int fechou = 0;
    {
        TPackages_Padrao_QZM pkg(&dono);
        TListaObj params;
        params.AddInteger(7);
        params.AddNew<TString_Padrao_QZM>(QStringLiteral("1.42"));
        // AddRef passes the edit itself, which stays a child of dono; the check on tela->edit
        // below expects this same address.
        params.AddRef(&edCODEMP);
        aberta = pkg.CarregaFormParamsObj(QStringLiteral("TfrTestePacote"), &dono, params,
                                          [&](TfrSimples_QZM &) { ++fechou; });
        ASSERT_TRUE(aberta);
        EXPECT_EQ(pkg.UltimaTela(), aberta.data());
    }
    ASSERT_TRUE(aberta) << "freeing the launcher leaves the screen open";
    auto *tela = static_cast<TfrTestePacote *>(aberta.data());
    EXPECT_FALSE(tela->isHidden()) << "shown at once";
    // The launcher and params are both gone by now, so the screen must have taken these values
    // while it was being opened.
    EXPECT_EQ(tela->inteiro, 7);
    EXPECT_EQ(tela->texto, QStringLiteral("1.42"));
    EXPECT_EQ(tela->edit, &edCODEMP);
    EXPECT_EQ(tela->parent(), &dono);
    EXPECT_TRUE(tela->close());
    EXPECT_EQ(fechou, 1);
    // close() only posts the deletion and no event loop runs here, so the posted deletes are sent
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(Pacotes, ALookupOpenedForAnEditWritesTheChosenCodeIntoIt)
{
    QWidget dono;
    QLineEdit edCODEMP(&dono);
    TfrSimples_QZM *aberta = nullptr;
    {
        TPackages_Padrao_QZM pkg(&dono);
        // The edit stands where the first test passes the owner window; this is how the lookup
        // learns where to write.
        aberta = pkg.CarregaForm(QStringLiteral("TfrTesteConsulta"), &edCODEMP);
    }
    ASSERT_NE(aberta, nullptr);
    // The host moves opened screens into its main window; the edit stays known.
    aberta->setParent(nullptr);
    // setParent hides a widget, so the screen is shown again before it is closed. With no parent
    // left, the lookup can't find the edit by walking up from itself.
    aberta->show();
    static_cast<TfrTesteConsultaPacotes *>(aberta)->escolhido = QStringLiteral("4");
    // escolhido has to be set before this, since FormClose reads it during the close.
    aberta->close();
    EXPECT_EQ(edCODEMP.text(), QStringLiteral("4"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Pacotes, AClassNotRegisteredIsOneWarningAndNoScreen)
{
    TPackages_Padrao_QZM pkg;
    EXPECT_EQ(pkg.CarregaForm(QStringLiteral("TfrConsultaDiferencas")), nullptr);
    // A failed opening leaves no last screen behind, and the one warning must name the class that
    // was asked for.
    EXPECT_EQ(pkg.UltimaTela(), nullptr);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("TfrConsultaDiferencas")));
}

} // namespace
