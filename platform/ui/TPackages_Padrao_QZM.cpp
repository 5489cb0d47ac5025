/*
 * Lets a screen open others through an object instead of the static launcher calls. Each of the
 * three opening methods passes its arguments to TPackagesUtil and sends the result through marca,
 * which remembers it for UltimaTela and ties it to the edit that asked for it.
 */
#include "platform/ui/TPackages_Padrao_QZM.h"

#include "platform/ui/TfrSimples_QZM.h"

#include <QLineEdit>

namespace zorv {

TPackages_Padrao_QZM::TPackages_Padrao_QZM(QObject *owner) : QObject(owner) {}

TPackages_Padrao_QZM::~TPackages_Padrao_QZM() = default;

TfrSimples_QZM *TPackages_Padrao_QZM::marca(TfrSimples_QZM *screen, QObject *owner)
{
    // Set on null too, so after a failed call UltimaTela returns null and not the screen opened
    // before.
    m_ultima = screen;
    if (screen) {
        if (auto *edit = qobject_cast<QLineEdit *>(owner)) {
            screen->setProperty("EditRetorno", QVariant::fromValue<QObject *>(edit));
            QPointer<TfrSimples_QZM> tela(screen);
            // The property holds a plain pointer, so it has to be emptied when the edit is
            // destroyed first. With the screen as context, the connection ends when the screen
            // goes.
            connect(edit, &QObject::destroyed, screen, [tela] {
                if (tela)
                    tela->setProperty("EditRetorno", QVariant());
            });
        }
    }
    return screen;
}

TfrSimples_QZM *TPackages_Padrao_QZM::CarregaForm(const QString &className, QObject *owner)
{
    return marca(TPackagesUtil::CarregaForm(owner, className), owner);
}

TfrSimples_QZM *TPackages_Padrao_QZM::CarregaFormParamsObj(const QString &className, QObject *owner, const TListaObj &params,
                                                           TPackagesUtil::AfterClose afterClose)
{
    return marca(TPackagesUtil::CarregaFormParamsObj(className, owner, params, std::move(afterClose)), owner);
}

TfrSimples_QZM *TPackages_Padrao_QZM::CarregaFormParamsObjListaDAO(const QString &className, QObject *owner,
                                                                   const QList<TDAOFactory *> &daoList,
                                                                   const TListaObj &params, TPackagesUtil::AfterClose afterClose)
{
    return marca(TPackagesUtil::CarregaFormParamsObjListaDAO(className, owner, daoList, params, std::move(afterClose)), owner);
}

TfrSimples_QZM *TPackages_Padrao_QZM::UltimaTela() const { return m_ultima.data(); }

} // namespace zorv
