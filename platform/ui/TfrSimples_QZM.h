#pragma once
// The root of every screen. A screen is created by class name (or directly),
// then Inicializar runs its FormCreate once; the launcher hands it the
// opener's parameters (SetListaObj, SetListaDAO) and shows it. A subclass's
// handlers call the inherited one first.
//
// Order: constructor -> Inicializar (FormCreate, AfterAddButtons) ->
// SetListaDAO -> SetListaObj -> show (FormShow) -> … -> close
// (FormCloseQuery may refuse; FormClose; the after-close callbacks;
// FormDestroy) -> deleted when it closes for good.
//
// Permissions. Once FormCreate and AfterAddButtons have run, Inicializar
// applies the logged-in user's permissions on the screen (AplicaPermissoes,
// see TControleUsuario.h): the buttons of the screen's toolbars that need a
// permission the user lacks are locked (Toolbar::SetPermissao), and every
// field container of the screen refuses to save a new record without
// pmIncluir, a loaded one without pmAlterar and to delete without
// pmExcluir, whichever way it is asked to (buttons, keys, leaving the last
// edit, a subclass's own call). The permissions are those of NomePermissao():
// a field container with a privilege name (SetPrivilegioForm) answers to
// that name instead.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/ScreenRegistry.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zorv {

class TDAOFactory;

class TfrSimples_QZM : public QWidget {
    Q_OBJECT
public:
    explicit TfrSimples_QZM(QWidget *parent = nullptr);
    ~TfrSimples_QZM() override;

    // Runs FormCreate and AfterAddButtons once; later calls do nothing.
    void Inicializar();
    bool Inicializado() const { return m_inicializado; }

    // The opener's parameters, read by position.
    virtual void SetListaObj(const TListaObj &lista);
    const TListaObj &ListaObj() const { return m_lista; }
    // The opener's managers (an entry screen hands its managers to a complement).
    virtual void SetListaDAO(const QList<TDAOFactory *> &lista);
    QList<TDAOFactory *> ListaDAO() const;

    // Called when the screen has closed (the launcher's after-close callbacks).
    void AddAfterClose(std::function<void(TfrSimples_QZM &)> callback);

    // The name the screen was registered and created under (the launcher
    // sets it); without one, its class name.
    void SetNomeClasse(const QString &nome) { m_nomeClasse = nome; }
    QString NomeClasse() const;
    // The name the user's permissions on this screen are kept under.
    virtual QString NomePermissao() const;
    // The logged-in user's permission bits on the screen (TPermissao; all of
    // them while permissions are not applied). Read once per name; an error
    // reading them grants nothing.
    int Permissoes() const;
    // Whether the user holds every bit of permissao on the screen.
    bool TemPermissao(int permissao) const { return (Permissoes() & permissao) == permissao; }
    // Tells the user, through the dialog service, that the action needing
    // permissao (one bit) is not theirs (TControleUsuario::MensagemSemPermissao).
    virtual void RecusaPermissao(int permissao);

protected:
    virtual void FormCreate() {}
    virtual void AfterAddButtons() {}
    virtual void FormShow() {}
    // False in canClose keeps the screen open.
    virtual void FormCloseQuery(bool &canClose) { Q_UNUSED(canClose); }
    virtual void FormClose() {}
    virtual void FormDestroy() {}
    virtual void FormKeyDown(QKeyEvent *event) { Q_UNUSED(event); }
    // Called from FormKeyDown when the screen acted on the key: the key then
    // stops at this screen instead of going on to its parent, so a screen
    // inside another does not act on it twice (or close both).
    void TeclaTratada() { m_teclaTratada = true; }
    virtual void OnActivate() {}

    // Locks the toolbars' buttons and guards the field containers (see
    // above). A base that adds rules of its own calls the inherited one first.
    virtual void AplicaPermissoes();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    int permissoesDe(const QString &nome) const;
    void protegeContainers();

    bool m_inicializado = false;
    bool m_destruido = false;
    bool m_teclaTratada = false;
    TListaObj m_lista;
    QList<QPointer<TDAOFactory>> m_listaDAO;
    std::vector<std::function<void(TfrSimples_QZM &)>> m_afterClose;
    QString m_nomeClasse;
    // Bits already read, by permission name.
    mutable QHash<QString, int> m_permissoes;
};

} // namespace zorv
