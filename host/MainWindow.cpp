#include "host/MainWindow.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <map>

namespace zorv {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frPrincipal"));
    setWindowTitle(QStringLiteral("Zorvanta Contábil"));
    m_area = new QMdiArea(this);
    m_area->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_area);
    rebuildMenus();
    // Screens opened by class name, from the menus or by other screens,
    // open inside the main window.
    TPackagesUtil::SetShowScreen([area = m_area](TfrSimples_QZM *screen) {
        QMdiSubWindow *sub = area->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    });
    const HostGlobals &g = hostGlobals();
    statusBar()->showMessage(QStringLiteral("Usuário: %1    Empresa: %2    Banco: %3")
                                 .arg(g.WP_NOMEUSUARIO.isEmpty() ? QString::number(g.WP_CODIGOUSUARIO) : g.WP_NOMEUSUARIO,
                                      g.WP_EMPRESA ? QString::number(g.WP_EMPRESA) : QStringLiteral("-"),
                                      g.databaseUrl));
    resize(1200, 800);
}

void MainWindow::rebuildMenus()
{
    menuBar()->clear();
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addAction(QStringLiteral("&Sair"), this, &QWidget::close);

    // Groups keep the order in which their first screen was registered: the unit order.
    std::vector<QString> order;
    std::map<QString, QMenu *> menus;
    for (const RegisteredClass &c : ClassRegistry::instance().classes()) {
        if (c.kind != ClassKind::Screen)
            continue;
        const QString group = c.group.isEmpty() ? QStringLiteral("Outros") : c.group;
        QMenu *&menu = menus[group];
        if (!menu)
            menu = menuBar()->addMenu(group);
        const QString name = c.name;
        QAction *a = menu->addAction(name, this, [this, name] { openScreen(name); });
        a->setObjectName(QStringLiteral("mi") + name);
    }
    QMenu *janelas = menuBar()->addMenu(QStringLiteral("&Janelas"));
    janelas->addAction(QStringLiteral("Lado a lado"), m_area, &QMdiArea::tileSubWindows);
    janelas->addAction(QStringLiteral("Cascata"), m_area, &QMdiArea::cascadeSubWindows);
}

bool MainWindow::openScreen(const QString &className)
{
    try {
        QObject *obj = ClassRegistry::instance().create(className, nullptr);
        // Screens of the framework are shown by the launcher (FormCreate, then shown inside the window).
        if (auto *screen = qobject_cast<TfrSimples_QZM *>(obj))
            return TPackagesUtil::Exibe(screen, nullptr, TListaObj(), {});
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w) {
            delete obj;
            DlgWarOk(QStringLiteral("A classe ~%1~ não é uma tela.").arg(className));
            return false;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *sub = m_area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return true;
    } catch (const std::exception &e) {
        DlgWarOk(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace zorv
