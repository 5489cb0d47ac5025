#include "platform/ui/TfrSimples_QZM.h"

#include <QApplication>

#include "platform/db/TDAOFactory.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zorv {

TfrSimples_QZM::TfrSimples_QZM(QWidget *parent) : QWidget(parent) {}

TfrSimples_QZM::~TfrSimples_QZM()
{
    // QWidget's destructor deletes the controls after the subclasses are
    // gone; a control losing the focus or its text on the way out must not
    // call a handler of a screen that no longer exists.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

void TfrSimples_QZM::Inicializar()
{
    if (m_inicializado)
        return;
    m_inicializado = true;
    FormCreate();
    AfterAddButtons();
}

void TfrSimples_QZM::SetListaObj(const TListaObj &lista) { m_lista = lista; }

void TfrSimples_QZM::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    m_listaDAO.clear();
    for (TDAOFactory *m : lista)
        m_listaDAO << m;
}

QList<TDAOFactory *> TfrSimples_QZM::ListaDAO() const
{
    QList<TDAOFactory *> out;
    for (const auto &p : m_listaDAO)
        out << p.data();
    return out;
}

void TfrSimples_QZM::AddAfterClose(std::function<void(TfrSimples_QZM &)> callback)
{
    if (callback)
        m_afterClose.push_back(std::move(callback));
}

void TfrSimples_QZM::showEvent(QShowEvent *event)
{
    Inicializar();
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrSimples_QZM::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
    const auto callbacks = std::move(m_afterClose);
    m_afterClose.clear();
    for (const auto &cb : callbacks)
        cb(*this);
    if (testAttribute(Qt::WA_DeleteOnClose) && !m_destruido) {
        m_destruido = true;
        FormDestroy();
    }
}

void TfrSimples_QZM::keyPressEvent(QKeyEvent *event)
{
    m_teclaTratada = false;
    FormKeyDown(event);
    QWidget::keyPressEvent(event);
    if (m_teclaTratada)
        event->accept();
}

bool TfrSimples_QZM::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QWidget::event(event);
}

} // namespace zorv
