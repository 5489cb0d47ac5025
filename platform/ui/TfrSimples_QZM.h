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

#include "platform/rtl/ListaObj.h"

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

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_inicializado = false;
    bool m_destruido = false;
    bool m_teclaTratada = false;
    TListaObj m_lista;
    QList<QPointer<TDAOFactory>> m_listaDAO;
    std::vector<std::function<void(TfrSimples_QZM &)>> m_afterClose;
};

} // namespace zorv
