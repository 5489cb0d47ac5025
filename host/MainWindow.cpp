#include "host/MainWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/PackageUnits.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include <QHash>

#include <functional>
#include <map>
#include <memory>

namespace zorv {

namespace {

constexpr int kCodigoRole = Qt::UserRole;
constexpr int kNomeRole = Qt::UserRole + 1;

// The company chooser reads the companies again each time it opens, so a
// company registered meanwhile is there to choose.
class CompanyCombo : public QComboBox {
public:
    explicit CompanyCombo(QWidget *parent, std::function<void()> beforePopup)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup))
    {
    }
    void showPopup() override
    {
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

// A screen shown in its own sub-window; the sub-window goes with the screen
// (a screen closed by Escape or by its own code leaves no empty frame).
void showInside(QMdiArea *area, QWidget *screen)
{
    QMdiSubWindow *sub = area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QMdiSubWindow> guard(sub);
    QObject::connect(
        screen, &QObject::destroyed, sub, [guard] {
            if (guard)
                guard->close();
        },
        Qt::QueuedConnection);
    sub->show();
    screen->setFocus();
}

} // namespace

std::optional<QString> MainWindow::captionDoMenu(const QString &className)
{
    // The modules declare their screens' captions, and which screens only
    // another screen opens, in their unit tables.
    if (const std::optional<TTelaMenu> m = PackageUnits::TelaMenu(className)) {
        if (!m->noMenu)
            return std::nullopt;
        return removeMarkers(m->caption);
    }
    // A class no unit table declares (a module of another maker, a test's
    // own screen): its caption is the one it shows; one without a caption
    // is offered under its name rather than hidden.
    static QHash<QString, QString> lidos;
    auto it = lidos.constFind(className);
    if (it == lidos.constEnd()) {
        QString caption;
        try {
            std::unique_ptr<QObject> obj(ClassRegistry::instance().create(className, nullptr));
            if (auto *w = qobject_cast<QWidget *>(obj.get()))
                caption = removeMarkers(w->windowTitle()).trimmed();
        } catch (const std::exception &) {
        }
        // Deep copies: a name or title a module gave as a literal lives in
        // that module's memory, which is gone once the module is unloaded,
        // while this cache lives on.
        const QString texto = caption.isEmpty() ? className : caption;
        it = lidos.insert(QString(className.constData(), className.size()), QString(texto.constData(), texto.size()));
    }
    return *it;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frPrincipal"));
    setWindowTitle(QStringLiteral("Zorvanta Contábil"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiPrincipal"));
    m_area->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_area);

    m_usuario = new QLabel(this);
    m_usuario->setObjectName(QStringLiteral("lbUsuario"));
    m_rotuloEmpresa = new QLabel(QStringLiteral("&Empresa:"), this);
    m_empresa = new CompanyCombo(this, [this] { reloadCompanies(); });
    m_empresa->setObjectName(QStringLiteral("cbEmpresa"));
    m_empresa->setMinimumContentsLength(30);
    m_empresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_rotuloEmpresa->setBuddy(m_empresa);
    m_banco = new QLabel(this);
    m_banco->setObjectName(QStringLiteral("lbBanco"));
    statusBar()->addWidget(m_usuario);
    statusBar()->addWidget(m_rotuloEmpresa);
    statusBar()->addWidget(m_empresa);
    statusBar()->addPermanentWidget(m_banco);
    connect(m_empresa, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading)
            applyCompany(index);
    });

    rebuildMenus();
    // Screens opened by class name, from the menus or by other screens,
    // open inside the main window.
    TPackagesUtil::SetShowScreen([area = m_area](TfrSimples_QZM *screen) { showInside(area, screen); });

    reloadCompanies();
    if (m_empresa->currentIndex() < 0 && m_empresa->count() > 0)
        m_empresa->setCurrentIndex(0);
    applyCompany(m_empresa->currentIndex());
    resize(1200, 800);
}

MainWindow::~MainWindow()
{
    // Screens opened after the window is gone show on their own.
    TPackagesUtil::SetShowScreen({});
}

void MainWindow::rebuildMenus()
{
    menuBar()->clear();
    QMenu *arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QAction *empresa = arquivo->addAction(QStringLiteral("Selecionar &empresa..."), this, &MainWindow::chooseCompany);
    empresa->setObjectName(QStringLiteral("miSelecionarEmpresa"));
    empresa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    arquivo->addSeparator();
    QAction *sair = arquivo->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    sair->setObjectName(QStringLiteral("miSair"));

    // Screens the user may not open are not offered; a group left without
    // screens has no menu.
    const std::vector<RegisteredClass> classes = ClassRegistry::instance().classes();
    QHash<QString, int> permissoes;
    if (TControleUsuario::AplicaPermissoes()) {
        QStringList telas;
        for (const RegisteredClass &c : classes)
            if (c.kind == ClassKind::Screen)
                telas << c.name;
        try {
            permissoes = TControleUsuario().getPermissoes(telas);
        } catch (const std::exception &e) {
            DlgWarOk(QStringLiteral("Não foi possível verificar as permissões do usuário: %1").arg(QString::fromUtf8(e.what())));
            for (const QString &t : telas)
                permissoes.insert(t, pmNenhuma);
        }
    }
    // Groups keep the order in which their first screen was registered: the unit order.
    std::map<QString, QMenu *> menus;
    for (const RegisteredClass &c : classes) {
        if (c.kind != ClassKind::Screen)
            continue;
        if (!(permissoes.value(c.name, pmTodas) & pmAcessar))
            continue;
        const std::optional<QString> caption = captionDoMenu(c.name);
        if (!caption)
            continue;
        const QString group = c.group.isEmpty() ? QStringLiteral("Outros") : c.group;
        QMenu *&menu = menus[group];
        if (!menu)
            menu = menuBar()->addMenu(group);
        const QString name = c.name;
        QString texto = *caption;
        texto.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = menu->addAction(texto, this, [this, name] { openScreen(name); });
        a->setObjectName(QStringLiteral("mi") + name);
    }
    QMenu *janelas = menuBar()->addMenu(QStringLiteral("&Janelas"));
    janelas->addAction(QStringLiteral("Lado a lado"), m_area, &QMdiArea::tileSubWindows);
    janelas->addAction(QStringLiteral("Cascata"), m_area, &QMdiArea::cascadeSubWindows);
}

bool MainWindow::openScreen(const QString &className)
{
    if (!TPackagesUtil::PodeAbrir(className))
        return false;
    try {
        QObject *obj = ClassRegistry::instance().create(className, nullptr);
        // Screens of the framework are shown by the launcher (FormCreate, then shown inside the window).
        if (auto *screen = qobject_cast<TfrSimples_QZM *>(obj)) {
            screen->SetNomeClasse(className);
            return TPackagesUtil::Exibe(screen, nullptr, TListaObj(), {});
        }
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w) {
            delete obj;
            DlgWarOk(QStringLiteral("A classe ~%1~ não é uma tela.").arg(className));
            return false;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        showInside(m_area, w);
        return true;
    } catch (const std::exception &e) {
        DlgWarOk(QString::fromUtf8(e.what()));
        return false;
    }
}

void MainWindow::reloadCompanies()
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        return;
    const int current = hostGlobals().WP_EMPRESA;
    m_loading = true;
    m_empresa->clear();
    try {
        QSqlQuery q = Sql::query(*c, QStringLiteral("SELECT BDCODEMP, BDNOMEMP FROM TEMPRESAS ORDER BY BDCODEMP"));
        while (q.next()) {
            const int code = q.value(0).toInt();
            const QString name = q.value(1).toString().trimmed();
            m_empresa->addItem(QStringLiteral("%1 - %2").arg(code).arg(name));
            m_empresa->setItemData(m_empresa->count() - 1, code, kCodigoRole);
            m_empresa->setItemData(m_empresa->count() - 1, name, kNomeRole);
        }
    } catch (const std::exception &e) {
        m_loading = false;
        DlgWarOk(QStringLiteral("Não foi possível ler as empresas: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    m_empresa->setCurrentIndex(m_empresa->findData(current, kCodigoRole));
    m_loading = false;
    m_empresa->setEnabled(m_empresa->count() > 0);
    // The current company was removed meanwhile: there is none now.
    if (current != 0 && m_empresa->currentIndex() < 0)
        applyCompany(-1);
}

bool MainWindow::setCurrentCompany(int code)
{
    int index = m_empresa->findData(code, kCodigoRole);
    if (index < 0) {
        reloadCompanies();
        index = m_empresa->findData(code, kCodigoRole);
    }
    if (index < 0)
        return false;
    m_loading = true;
    m_empresa->setCurrentIndex(index);
    m_loading = false;
    applyCompany(index);
    return true;
}

void MainWindow::chooseCompany()
{
    m_empresa->setFocus(Qt::ShortcutFocusReason);
    m_empresa->showPopup();
}

void MainWindow::applyCompany(int index)
{
    HostGlobals &g = hostGlobals();
    const int before = g.WP_EMPRESA;
    if (index < 0) {
        g.WP_EMPRESA = 0;
        g.WP_NOMEEMPRESA.clear();
    } else {
        g.WP_EMPRESA = m_empresa->itemData(index, kCodigoRole).toInt();
        g.WP_NOMEEMPRESA = m_empresa->itemData(index, kNomeRole).toString();
    }
    updateStatus();
    if (g.WP_EMPRESA != before)
        emit empresaAlterada(g.WP_EMPRESA);
}

void MainWindow::updateStatus()
{
    const HostGlobals &g = hostGlobals();
    const QString user = !g.WP_NOMEUSUARIO.isEmpty() ? g.WP_NOMEUSUARIO
                         : g.WP_CODIGOUSUARIO      ? QString::number(g.WP_CODIGOUSUARIO)
                                                   : QStringLiteral("-");
    m_usuario->setText(QStringLiteral("Usuário: %1").arg(user));
    m_banco->setText(QStringLiteral("Banco: %1").arg(g.databaseUrl));
    if (m_empresa->count() == 0) {
        m_empresa->setPlaceholderText(QStringLiteral("(nenhuma empresa cadastrada)"));
    }
}

QString MainWindow::statusText() const
{
    const QString empresa = m_empresa->currentIndex() >= 0 ? m_empresa->currentText() : QStringLiteral("-");
    return QStringLiteral("%1 | Empresa: %2 | %3").arg(m_usuario->text(), empresa, m_banco->text());
}

} // namespace zorv
