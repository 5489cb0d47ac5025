/*
 * Lets a field caption act as a switch that freezes its buddy widget. A left click released on the
 * label reaches Congelar, which disables or restores the field, passes the state to the container
 * if there is one, then restyles the label and signals the change. SetPodeCongelar and
 * SetFieldsContainer may come in either order, but freezing needs a buddy set first.
 */
#include "platform/ui/TLabel_Padrao_QZM.h"

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TFieldsContainer.h"

#include <QMouseEvent>

namespace zorv {

TLabel_Padrao_QZM::TLabel_Padrao_QZM(QWidget *parent) : QLabel(parent) {}

TLabel_Padrao_QZM::TLabel_Padrao_QZM(const QString &caption, QWidget *parent) : QLabel(caption, parent) {}

void TLabel_Padrao_QZM::SetPodeCongelar(bool on)
{
    // Unfreezing has to come before the flag is cleared, since Congelar returns at once when
    // m_podeCongelar is false.
    if (!on && m_congelado)
        Congelar(false);
    m_podeCongelar = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    refresh();
}

void TLabel_Padrao_QZM::SetFieldsContainer(TFieldsContainer *container)
{
    m_container = container;
    // A label frozen before it got its container reports that state now.
    if (m_container && buddy() && m_congelado)
        m_container->SetCongelado(buddy(), true);
}

void TLabel_Padrao_QZM::Congelar(bool congelar)
{
    QWidget *field = buddy();
    // Skipping an unchanged state also protects m_wasEnabled: a second freeze would record the
    // field as disabled.
    if (!m_podeCongelar || !field || congelar == m_congelado)
        return;
    m_congelado = congelar;
    if (congelar) {
        m_wasEnabled = field->isEnabled();
        field->setEnabled(false);
    } else {
        field->setEnabled(m_wasEnabled);
    }
    if (m_container)
        m_container->SetCongelado(field, congelar);
    refresh();
    emit congeladoChanged(congelar);
}

void TLabel_Padrao_QZM::refresh()
{
    // The caption itself stays as it is (messages name the field by it).
    setStyleSheet(m_congelado ? QStringLiteral("color: #1f4fa8; font-weight: bold; text-decoration: underline;")
                              : QString());
    if (m_podeCongelar)
        setToolTip(m_congelado ? QStringLiteral("Campo congelado: mantém o valor. Clique para descongelar.")
                               : QStringLiteral("Clique para congelar o campo (manter o valor)."));
    else
        setToolTip(QString());
}

void TLabel_Padrao_QZM::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Dragging off the label before releasing cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_podeCongelar)
        Congelar(!m_congelado);
    emit AfterClick();
    if (OnAfterClick)
        OnAfterClick(*this);
}

} // namespace zorv
