#pragma once

#include <QMainWindow>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QMdiArea;

namespace zorv {

// The host's main window: one menu per group of registered screens; a choice
// opens the screen by its class name inside the window (non-modal, one
// sub-window per screen, gone when the screen closes). The status bar shows
// the logged-in user, the current company and the database; the company
// chooser there (Arquivo > Selecionar empresa, Ctrl+E) lists the companies
// of TEMPRESAS and makes the chosen one current for the screens opened
// afterwards (hostGlobals().WP_EMPRESA and WP_NOMEEMPRESA).
//
// Permissions: once a user has logged in (TControleUsuario::AplicaPermissoes),
// a screen the user may not open (no pmAcessar) has no menu item, a group
// left without items has no menu, and openScreen refuses it with the
// launcher's message (TPackagesUtil::PodeAbrir). Menus are built for the
// user logged in when the window is created (rebuildMenus builds them again).
//
// The window reads the default connection (Connection::defaultConnection()).
// The current company at start is hostGlobals().WP_EMPRESA when that company
// exists, else the first one by code.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens a registered screen by class name; false (with a message) if it
    // cannot be created or the user may not open it.
    bool openScreen(const QString &className);
    void rebuildMenus();

    // Reads the companies again (the chooser also does before it opens),
    // keeping the current one while it exists.
    void reloadCompanies();
    // Makes the company current (globals, chooser, status bar); false, with
    // nothing changed, when there is no such company.
    bool setCurrentCompany(int code);
    // What the status bar says, in one line: "Usuário: … | Empresa: … | Banco: …".
    QString statusText() const;
    QMdiArea *mdiArea() const { return m_area; }
    // The caption the menu shows for a registered class, or nothing when
    // the menu does not offer it.
    static std::optional<QString> captionDoMenu(const QString &className);

signals:
    // The current company changed (code 0: none).
    void empresaAlterada(int codigo);

private:
    void chooseCompany();
    void applyCompany(int index);
    void updateStatus();

    QMdiArea *m_area = nullptr;
    QLabel *m_usuario = nullptr;
    QLabel *m_rotuloEmpresa = nullptr;
    QComboBox *m_empresa = nullptr;
    QLabel *m_banco = nullptr;
    bool m_loading = false;
};

} // namespace zorv
