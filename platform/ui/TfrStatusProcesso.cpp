/*
 * Keeps the state of a long operation's progress and mirrors it in an optional modal window. The
 * setters store the value first and then call refresh, which does nothing without a window, so the
 * stored state is the same either way. With a window, refresh also runs pending events, so a click
 * on Cancel can arrive inside any setter; it only raises a flag that the running process has to
 * poll.
 */
#include "platform/ui/TfrStatusProcesso.h"

#include "platform/rtl/TextMarkers.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace zorv {

namespace {
// Read only in the constructor: changing it does not show or hide windows that already exist.
bool g_visivel = true;
// Not an owner; the destructor clears it so that it never points to a destroyed object.
TfrStatusProcesso *g_ultimo = nullptr;
} // namespace

void TfrStatusProcesso::SetVisivel(bool visible) { g_visivel = visible; }
TfrStatusProcesso *TfrStatusProcesso::ultimo() { return g_ultimo; }

std::unique_ptr<TfrStatusProcesso> TfrStatusProcesso::createStatusProcess(QObject *owner, int kind, bool show)
{
    return std::unique_ptr<TfrStatusProcesso>(new TfrStatusProcesso(owner, kind, show));
}

// A kind outside 0 to 4 falls back to plain text: 7 becomes 0.
TfrStatusProcesso::TfrStatusProcesso(QObject *owner, int kind, bool show)
    : m_kind(kind >= kTexto && kind <= kDuasBarras ? kind : kTexto)
{
    // Set before the early return, so an object without a window can be found through ultimo()
    // too.
    g_ultimo = this;
    if (!g_visivel || !show)
        return;
    auto *w = new QWidget(qobject_cast<QWidget *>(owner), Qt::Dialog);
    w->setObjectName(QStringLiteral("frStatusProcesso"));
    w->setWindowModality(Qt::ApplicationModal);
    w->setMinimumWidth(420);
    auto *layout = new QVBoxLayout(w);
    m_label = new QLabel(w);
    m_label->setObjectName(QStringLiteral("lbStatus"));
    layout->addWidget(m_label);
    if (m_kind >= kBarra) {
        m_bar = new QProgressBar(w);
        layout->addWidget(m_bar);
    }
    if (m_kind == kDuasBarras) {
        m_label2 = new QLabel(w);
        m_bar2 = new QProgressBar(w);
        layout->addWidget(m_label2);
        layout->addWidget(m_bar2);
    }
    if (m_kind == kTextoCancelar || m_kind == kBarraCancelar) {
        auto *cancel = new QPushButton(QStringLiteral("Cancelar"), w);
        cancel->setObjectName(QStringLiteral("spCancelar"));
        // The lambda holds this without a context object; that works because Finalize, called by
        // the destructor, deletes the button along with its window.
        QObject::connect(cancel, &QPushButton::clicked, [this] { requestCancel(); });
        layout->addWidget(cancel);
    }
    m_window = w;
    w->show();
    refresh();
}

TfrStatusProcesso::~TfrStatusProcesso()
{
    Finalize();
    // When a newer object has taken the place, destroying an older one must leave it alone.
    if (g_ultimo == this)
        g_ultimo = nullptr;
}

void TfrStatusProcesso::refresh()
{
    // This test also protects the label and bar pointers, which are not cleared when the window is
    // deleted.
    if (!m_window)
        return;
    m_window->setWindowTitle(m_caption);
    m_label->setText(m_primaryLabel);
    if (m_bar) {
        // A maximum of 0 would turn the bar into a busy indicator, and QProgressBar ignores values
        // above its maximum; so 12 of 10 is drawn as 10, while m_primaryPos stays 12.
        m_bar->setMaximum(std::max(m_primaryMax, 1));
        m_bar->setValue(std::min(m_primaryPos, m_bar->maximum()));
    }
    if (m_bar2) {
        m_label2->setText(m_secondaryLabel);
        m_bar2->setMaximum(std::max(m_secondaryMax, 1));
        m_bar2->setValue(std::min(m_secondaryPos, m_bar2->maximum()));
    }
    // Keep the screen drawn and let Cancel be pressed.
    QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void TfrStatusProcesso::setCaption(const QString &caption)
{
    m_caption = interpretMarkers(caption);
    refresh();
}

void TfrStatusProcesso::setPrimaryStatusLabel(const QString &text)
{
    m_primaryLabel = interpretMarkers(text);
    m_history << m_primaryLabel;
    refresh();
}

void TfrStatusProcesso::setPrimaryMaxProgress(int max)
{
    m_primaryMax = max;
    // A new maximum starts a new count, so set it before the position.
    m_primaryPos = 0;
    refresh();
}

void TfrStatusProcesso::setPrimaryStatusProgress(int position)
{
    m_primaryPos = position;
    refresh();
}

void TfrStatusProcesso::setSecondaryStatusLabel(const QString &text)
{
    m_secondaryLabel = interpretMarkers(text);
    refresh();
}

void TfrStatusProcesso::setSecondaryMaxProgress(int max)
{
    m_secondaryMax = max;
    m_secondaryPos = 0;
    refresh();
}

void TfrStatusProcesso::setSecondaryStatusProgress(int position)
{
    m_secondaryPos = position;
    refresh();
}

void TfrStatusProcesso::requestCancel()
{
    if (m_kind == kTextoCancelar || m_kind == kBarraCancelar)
        m_cancel = true;
}

void TfrStatusProcesso::Finalize()
{
    if (m_finalized)
        return;
    m_finalized = true;
    // The QPointer is null if the owner widget has already deleted the window as its child, which
    // avoids a second delete.
    if (m_window)
        delete m_window.data();
}

} // namespace zorv
