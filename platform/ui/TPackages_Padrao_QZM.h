#pragma once
// TPackages_Padrao_QZM: the launcher as an object. A screen creates one
// (owned by itself), opens another screen by class name through it and
// frees it:
//
//     TPackages_Padrao_QZM pkg(this);
//     pkg.CarregaForm("TfrConsultaEmpresas", edCODEMP);          // a lookup
//     pkg.CarregaFormParamsObj("TfrLanRateio", this, FListaObj);  // parameters
//
// Everything goes through TPackagesUtil (the registry, the user's right to
// open the screen, FormCreate, the parameters, the non-modal show, one
// message for a class that is not registered or not allowed); freeing the launcher never closes what it opened. The opened
// screen belongs to the owner given to each call.
//
// An owner that is an edit (a lookup opened for a code edit): the screen is
// created with the edit as its owner, so it can write the chosen code back
// into it when the user picks a row; since the host moves opened screens
// into its main window, the edit is also kept on the screen as the property
// "EditRetorno" (a QObject pointer; null once the edit is gone).

#include "platform/rtl/ListaObj.h"
#include "platform/ui/TPackagesUtil.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zorv {

class TDAOFactory;
class TfrSimples_QZM;

class TPackages_Padrao_QZM : public QObject {
    Q_OBJECT
public:
    explicit TPackages_Padrao_QZM(QObject *owner = nullptr);
    ~TPackages_Padrao_QZM() override;

    // Opens className without parameters; null when it could not be opened.
    TfrSimples_QZM *CarregaForm(const QString &className, QObject *owner = nullptr);
    // Opens className with the parameter array (read by position in its
    // SetListaObj); afterClose runs when it closes.
    TfrSimples_QZM *CarregaFormParamsObj(const QString &className, QObject *owner, const TListaObj &params,
                                         TPackagesUtil::AfterClose afterClose = {});
    // The same, handing the managers to its SetListaDAO first.
    TfrSimples_QZM *CarregaFormParamsObjListaDAO(const QString &className, QObject *owner,
                                                 const QList<TDAOFactory *> &daoList, const TListaObj &params,
                                                 TPackagesUtil::AfterClose afterClose = {});

    // The screen the last call opened (null when it failed or has gone).
    TfrSimples_QZM *UltimaTela() const;

private:
    TfrSimples_QZM *marca(TfrSimples_QZM *screen, QObject *owner);

    QPointer<TfrSimples_QZM> m_ultima;
};

} // namespace zorv
