#pragma once
// The launcher: opens a screen by its registered class name, hands it the
// opener's parameters and shows it without waiting. A class that is not
// registered (its module is not loaded, or it is not built yet) is one
// warning to the user and a null result, never a crash.
//
// A screen the logged-in user may not open (no pmAcessar, see
// TControleUsuario.h) is not created: the user is told WP_NOMEUSUARIO +
// C_MENSAGEM_PERMISSAO and the result is null. Exibe refuses in the same way
// a screen created elsewhere whose own permissions (NomePermissao) deny it.

#include "platform/rtl/ListaObj.h"
#include "platform/services/LancadorTelas.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace zorv {

class TDAOFactory;
class TfrSimples_QZM;

class TPackagesUtil {
public:
    using AfterClose = std::function<void(TfrSimples_QZM &)>;

    // Creates the class, runs its FormCreate, hands params to SetListaObj,
    // shows it non-modally and returns it at once (null when it cannot be
    // opened). afterClose is called when it closes.
    static TfrSimples_QZM *CarregaFormParamsObj(const QString &className, QObject *owner, const TListaObj &params,
                                                AfterClose afterClose = {});
    // The same without parameters.
    static TfrSimples_QZM *CarregaForm(QObject *owner, const QString &className);
    // The same, handing the opener's managers to SetListaDAO first.
    static TfrSimples_QZM *CarregaFormParamsObjListaDAO(const QString &className, QObject *owner,
                                                        const QList<TDAOFactory *> &daoList, const TListaObj &params,
                                                        AfterClose afterClose = {});

    // Shows a screen already created (from its class): FormCreate, the
    // managers and parameters, then shown as every launched screen is. The
    // launcher owns it from then on; false (after one message, with the screen
    // freed) when its FormCreate or parameters fail.
    static bool Exibe(TfrSimples_QZM *screen, const QList<TDAOFactory *> *daoList, const TListaObj &params,
                      AfterClose afterClose);

    // Whether the logged-in user may open the screen registered as className;
    // when not, the user is told so (through the dialog service) and false
    // comes back. Also false, after a warning, when the permissions cannot
    // be read.
    static bool PodeAbrir(const QString &className);

    // Where opened screens go: the host puts them inside its main window.
    // Without a host, a screen shows as a window of its own.
    using ShowScreen = std::function<void(TfrSimples_QZM *)>;
    static void SetShowScreen(ShowScreen show);
};

// The launcher as the core reaches it (AbreTelaPorNome): CarregaFormParamsObj.
TLancadorTelas &lancadorDesktop();

} // namespace zorv
