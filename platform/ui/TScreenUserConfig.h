#pragma once
// TScreenUserConfig: keeps the values of a screen's controls in the database
// so that the screen opens again as it was left.
//
//     ScreenUserConfig = new TScreenUserConfig(this);       // screen name: this screen's
//     ScreenUserConfig->AddComponent(ckDetalharFilial);      // by objectName
//     ScreenUserConfig->AddComponent(cbOrdem);
//     ScreenUserConfig->AddNaoSalvar(ckMostraCC);            // never kept
//     ScreenUserConfig->LoadAll();                           // FormShow
//     …
//     ScreenUserConfig->Save();                              // FormClose
//
// Where the values live depends on the configuration kind (setScreenConfig):
//   tscUser (0)             the logged-in user's values of the screen
//                           (TSCREENUSERCONFIG, by HostGlobals::WP_CODIGOUSUARIO);
//   tscSequenciaRelTela (1) the screen's values inside a report sequence
//                           (TSCREENUSERCONFIG, by company and sequence);
//   tscExportacao (2)       the values of one export of a company
//                           (TEXPORTACAO_ITEMSTELA_CONFIG, by company and
//                           sequence; loading with sequence 0 takes the
//                           latest, saving with sequence 0 numbers a new one);
//   tscConfigPadrao (3)     the company's default configuration of the screen
//                           (TEMPRESA_ITENSREL_CONFIG; TEMPRESA_ITENSEXP_CONFIG
//                           for an export screen, setConfigPadraoExportacao).
//
// Values are texts: a line edit (the framework's code and date edits are
// line edits) its text; a check box, radio button, checkable tool button,
// checkable group box or checkable menu action "True"/"False"; a combo box
// its item index; a button group the position of its checked button; a
// date edit dd/mm/yyyy; a spin box its number; a memo its text; a list
// with checkable items its current row, and one row per item under the
// name + "_Itens" with the item's index. Any other object is kept through
// its USER property (QMetaObject::userProperty).
//
// Order of events:
//   LoadAll: for each registered component that has a saved value and is
//     not on the never-save list, in the order they were registered: the
//     value is applied, then OnAfterLoadComponent(config, component, value).
//     Then every per-component OnAfterAllConfigScreen handler (in the same
//     order, whether a value was found or not), then OnAfterAllConfigScreen.
//   Save: in one transaction, for each registered component not on the
//     never-save list: OnBeforeSaveComponent(config, component, value,
//     salvar) may change the value or skip it; the rows are written
//     (insert or update). Values saved by name only (Save(name, value)) are
//     left as they are.
// SetNotSave(true) turns every save off until SetNotSave(false).
//
// Database trouble never stops a screen: LoadAll, Save and Load answer
// false (LastError() tells why, and it goes to the application log).

#include "platform/db/ConfigTelaDados.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <vector>

class QLineEdit;

namespace zorv {

class Connection;


class TScreenUserConfig : public QObject {
    Q_OBJECT
public:
    // tela: the name the values are kept under; empty takes the owner's
    // (TResourceCountQZM::NomeTela: its objectName, or its class name without
    // the leading "T"). The connection defaults to the session's.
    explicit TScreenUserConfig(QObject *owner, const QString &tela = QString(), Connection *connection = nullptr);
    ~TScreenUserConfig() override;

    QString Tela() const;
    void SetTela(const QString &tela) { m_tela = tela; }
    void SetConnection(Connection *connection) { m_connection = connection; }

    // --- components -------------------------------------------------------------
    // Registers a control (or a QAction, or a QButtonGroup) by its objectName;
    // one with the same name takes the other's place. False when it has no
    // name or its value cannot be kept.
    bool AddComponent(QObject *component);
    void AddComponents(const QList<QObject *> &components);
    // Registers every named child of the owner whose value can be kept (Qt's
    // inner widgets and plain push buttons are left out).
    void AddAllComponents();
    void RemoveComponent(const QString &name);
    QObject *Component(const QString &name) const;
    QStringList Components() const;
    // Whether the value of such an object can be kept.
    static bool Suporta(const QObject *component);

    // Never saved (and so never loaded either).
    void AddNaoSalvar(const QString &name);
    void AddNaoSalvar(QObject *component);
    bool NaoSalva(const QString &name) const;
    // Components whose enabled state controlComponentsScreen manages, besides
    // those the last load found values for.
    void AddControlado(const QString &name);
    void AddControlado(QObject *component);

    // --- configuration kind and scope ---------------------------------------------
    void setScreenConfig(int tipo);
    int getScreenConfig() const { return m_tipo; }
    void setEmpresa(int empresa) { m_empresa = empresa; }
    int getEmpresa() const { return m_empresa; }
    void setSequencia(int sequencia) { m_sequencia = sequencia; }
    int getSequencia() const { return m_sequencia; }
    // The default configuration of an export screen (TEMPRESA_ITENSEXP_CONFIG).
    void setConfigPadraoExportacao(bool on) { m_padraoExportacao = on; }

    void SetNotSave(bool notSave) { m_notSave = notSave; }
    bool GetNotSave() const { return m_notSave; }
    // Whether controlComponentsScreen may change enabled states (default true).
    void setCanControlConfig(bool can) { m_canControl = can; }
    bool getCanControlConfig() const { return m_canControl; }

    // --- loading and saving ----------------------------------------------------------
    bool LoadAll();
    bool loadComponentsValue() { return LoadAll(); }
    bool Save();
    // incluirNaoSalvos: also the components of the never-save list.
    bool saveComponentsValue(bool incluirNaoSalvos = false);

    // The value saved under a name (registered or not), "" when none; found
    // tells whether there was one. aplicar: also apply it to the registered
    // component of that name (with OnAfterLoadComponent).
    QString Load(const QString &name, bool &found, bool aplicar = false);
    QString Load(const QString &name);
    // Saves one value under a name (registered or not).
    bool Save(const QString &name, const QString &value);

    // Whether anything is saved for the screen in the current kind and scope.
    bool ExisteConfiguracao();
    // Whether the company has a default configuration of the screen.
    bool ExisteConfigPadrao();
    bool ExistConfigExport();

    // Enables (or locks) the configured components: the controlled list and
    // the components the last load gave a value to.
    void controlComponentsScreen(bool habilitar);

    QString LastError() const { return m_lastError; }

    // --- events ---------------------------------------------------------------------
    std::function<void(TScreenUserConfig &, QObject *component, QString &value, bool &salvar)> OnBeforeSaveComponent;
    std::function<void(TScreenUserConfig &, QObject *component, const QString &value)> OnAfterLoadComponent;
    std::function<void(TScreenUserConfig &)> OnAfterAllConfigScreen;
    void SetOnAfterAllConfigScreen(QObject *component, std::function<void(QObject *component)> handler);

    // --- values -----------------------------------------------------------------------
    // The value of a component as it is kept (the first row of a list).
    static QString ValorComponente(const QObject *component);
    // Applies a kept value; false when it does not fit (an index out of range,
    // a text that is no date).
    static bool AplicarValor(QObject *component, const QString &value);

private:
    using Linha = TLinhaConfigTela;
    using Escopo = TEscopoConfigTela;
    struct Registro {
        QString nome;
        QPointer<QObject> objeto;
        std::function<void(QObject *)> afterAll;
    };

    Connection &conexao() const;
    Escopo escopo(Connection &c, bool paraGravar);
    std::vector<Linha> lerLinhas(const QString &nome = QString());
    void falhou(const QString &acao, const std::exception &e);
    Registro *registro(const QString &name);
    void aplicar(Registro &r, const std::vector<Linha> &linhas);

    static std::vector<Linha> linhasDe(const QObject *component, const QString &nome);
    static bool aplicarLinhas(QObject *component, const QString &nome, const std::vector<Linha> &linhas);

    QString m_tela;
    Connection *m_connection = nullptr;
    std::vector<Registro> m_componentes;
    QStringList m_naoSalvar;
    QStringList m_controlados;
    QStringList m_carregados;
    int m_tipo = tscUser;
    int m_empresa = 0;
    int m_sequencia = 0;
    bool m_padraoExportacao = false;
    bool m_notSave = false;
    bool m_canControl = true;
    QString m_lastError;
};

// What the query of saved exports needs to bring one back into its screen:
// the screen's settings component, its folder edit, the screen's class
// name, the query's caption, the company, and what to do after loading.
class TDadosAdicionais : public QObject {
    Q_OBJECT
public:
    explicit TDadosAdicionais(QObject *owner = nullptr) : QObject(owner) {}

    TScreenUserConfig *ScreenUserConfig = nullptr;
    QLineEdit *Diretorio = nullptr;
    QString Tela;
    QString Caption;
    int Empresa = 0;
    std::function<void()> AfterLoad;

    // Loads the values of export `sequencia` of the company into the screen
    // (kind tscExportacao), runs AfterLoad and puts the kind back.
    bool Load(QObject *owner, int empresa, int sequencia);
};

} // namespace zorv
