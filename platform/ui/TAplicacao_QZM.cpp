#include "platform/ui/TAplicacao_QZM.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QMutex>
#include <QScopedValueRollback>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <exception>

namespace zorv {

namespace {
std::atomic<int> g_escapados{0};
QString g_ultimo;
QMutex g_ultimoMutex;

void conta(const QString &texto)
{
    {
        const QMutexLocker lock(&g_ultimoMutex);
        g_ultimo = texto;
    }
    ++g_escapados;
}
} // namespace

// The desktop services become the process's defaults with the application.
TAplicacao_QZM::TAplicacao_QZM(int &argc, char **argv) : QApplication(argc, argv) { InstalaServicosDesktop(); }

int TAplicacao_QZM::ErrosEscapados() { return g_escapados.load(); }

QString TAplicacao_QZM::UltimoErroEscapado()
{
    const QMutexLocker lock(&g_ultimoMutex);
    return g_ultimo;
}

TAplicacao_QZM::~TAplicacao_QZM() = default;

QString TAplicacao_QZM::MensagemErroDesconhecido()
{
    return QStringLiteral("Ocorreu um erro inesperado. A operação não foi concluída.");
}

bool TAplicacao_QZM::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbortaProcesso &) {
        // Stopped on purpose; whoever stopped it has said what there was to say.
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what()).trimmed();
        conta(texto);
        MostraErro(texto.isEmpty() ? MensagemErroDesconhecido() : texto);
    } catch (...) {
        conta(MensagemErroDesconhecido());
        MostraErro(MensagemErroDesconhecido());
    }
    return true;
}

void TAplicacao_QZM::MostraErro(const QString &texto)
{
    if (QThread::currentThread() != thread()) {
        // Boxes belong to the screen's thread: an event loop of another
        // thread hands its error over.
        QMetaObject::invokeMethod(this, [this, texto] { MostraErro(texto); }, Qt::QueuedConnection);
        return;
    }
    if (m_mostrando) {
        qWarning().noquote() << texto;
        return;
    }
    QScopedValueRollback<bool> mostrando(m_mostrando, true);
    try {
        DlgErrOk(texto);
    } catch (...) {
        // A service that cannot show it (no display, a task): the log keeps it.
        qWarning().noquote() << texto;
    }
}

} // namespace zorv
