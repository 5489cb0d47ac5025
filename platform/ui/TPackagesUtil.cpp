/*
 * Opens screens by class name: checks that the class is registered and that the user may access
 * it, creates the object, prepares it and shows it. The Carrega functions all go through open,
 * which ends in Exibe; the launcher at the end offers the same path to code that knows only
 * TLancadorTelas. Expected failures are reported in a dialog and come back as null or false. Where
 * a screen appears is decided by the function given to SetShowScreen, which should be set before
 * the first screen is opened.
 */
#include "platform/ui/TPackagesUtil.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TfrSimples_QZM.h"

namespace zorv {

namespace {

TPackagesUtil::ShowScreen &showScreen()
{
    // Created on first use and empty until SetShowScreen is called; Exibe tests for that.
    static TPackagesUtil::ShowScreen show;
    return show;
}

TfrSimples_QZM *open(const QString &className, QObject *owner, const QList<TDAOFactory *> *daoList,
                     const TListaObj &params, TPackagesUtil::AfterClose afterClose)
{
    // Tested ahead of the permission, so a missing module is reported as such.
    if (!ClassRegistry::instance().isRegistered(className)) {
        DlgWarOk(QStringLiteral("A tela ~%1~ não está disponível: o módulo que a registra não está carregado.").arg(className));
        return nullptr;
    }
    if (!TPackagesUtil::PodeAbrir(className))
        return nullptr;
    QObject *obj = nullptr;
    try {
        obj = ClassRegistry::instance().create(className, owner);
    } catch (const std::exception &e) {
        DlgWarOk(QString::fromUtf8(e.what()));
        return nullptr;
    }
    auto *screen = qobject_cast<TfrSimples_QZM *>(obj);
    // An object of another class is still ours to free; the cast also gives null if create
    // returned null, and deleting null does nothing.
    if (!screen) {
        delete obj;
        DlgWarOk(QStringLiteral("A classe ~%1~ não é uma tela.").arg(className));
        return nullptr;
    }
    // The name has to be in place before Exibe runs Inicializar and the screen's own permission
    // test.
    screen->SetNomeClasse(className);
    // When Exibe returns false it has already deleted the screen, so the pointer must not be used
    // again.
    return TPackagesUtil::Exibe(screen, daoList, params, std::move(afterClose)) ? screen : nullptr;
}

} // namespace

bool TPackagesUtil::PodeAbrir(const QString &className)
{
    try {
        // The permissions are a bit mask, and only the pmAcessar bit matters here. If they cannot
        // be read, access is refused.
        if (TControleUsuario().PermissoesSessao(className) & pmAcessar)
            return true;
    } catch (const std::exception &e) {
        DlgWarOk(QStringLiteral("Não foi possível verificar as permissões do usuário: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    DlgInfOk(TControleUsuario::MensagemSemPermissao(pmAcessar));
    return false;
}

// Takes over the screen: on failure it is deleted here, on success it deletes itself when closed.
// Callers must not touch the pointer after false.
bool TPackagesUtil::Exibe(TfrSimples_QZM *screen, const QList<TDAOFactory *> *daoList, const TListaObj &params,
                          AfterClose afterClose)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    try {
        screen->Inicializar();
        if (!screen->TemPermissao(pmAcessar)) {
            delete screen;
            DlgInfOk(TControleUsuario::MensagemSemPermissao(pmAcessar));
            return false;
        }
        // A null list means SetListaDAO is not called at all, whereas an empty list is still
        // handed over.
        if (daoList)
            screen->SetListaDAO(*daoList);
        screen->SetListaObj(params);
    } catch (const std::exception &e) {
        delete screen;
        DlgWarOk(QString::fromUtf8(e.what()));
        return false;
    }
    // Registered only once preparation has succeeded, so a screen rejected above never triggers
    // the callback.
    screen->AddAfterClose(std::move(afterClose));
    if (showScreen()) {
        showScreen()(screen);
    } else {
        // The owner is the screen's Qt parent (it is freed with it); without a
        // host to place it, it still opens as a window of its own rather than
        // being drawn inside its owner.
        if (screen->parentWidget() && !screen->isWindow())
            screen->setWindowFlag(Qt::Window, true);
        screen->show();
    }
    return true;
}

TfrSimples_QZM *TPackagesUtil::CarregaFormParamsObj(const QString &className, QObject *owner, const TListaObj &params,
                                                    AfterClose afterClose)
{
    return open(className, owner, nullptr, params, std::move(afterClose));
}

TfrSimples_QZM *TPackagesUtil::CarregaForm(QObject *owner, const QString &className)
{
    return open(className, owner, nullptr, TListaObj(), {});
}

TfrSimples_QZM *TPackagesUtil::CarregaFormParamsObjListaDAO(const QString &className, QObject *owner,
                                                            const QList<TDAOFactory *> &daoList, const TListaObj &params,
                                                            AfterClose afterClose)
{
    return open(className, owner, &daoList, params, std::move(afterClose));
}

void TPackagesUtil::SetShowScreen(ShowScreen show) { showScreen() = std::move(show); }

namespace {
class LancadorDesktop : public TLancadorTelas {
public:
    QObject *abre(const QString &className, QObject *owner, const TListaObj &params, AoFechar aoFechar) override
    {
        TPackagesUtil::AfterClose depois;
        // Wrapped only when there is something to call; an empty aoFechar leaves depois empty
        // instead of a lambda that would throw when run.
        if (aoFechar)
            depois = [aoFechar = std::move(aoFechar)](TfrSimples_QZM &tela) { aoFechar(tela); };
        return TPackagesUtil::CarregaFormParamsObj(className, owner, params, std::move(depois));
    }
};
} // namespace

TLancadorTelas &lancadorDesktop()
{
    // One shared instance, built on the first call, so the returned reference can be kept.
    static LancadorDesktop lancador;
    return lancador;
}

} // namespace zorv
