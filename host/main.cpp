// zorvanta: the host application. Opens the database, loads the accounting
// module, creates its shared data modules, logs the user in and shows the
// main window; it also lists the registered classes, runs one background
// task and creates the first administrator on request.
//
// Start-up order: arguments and password files -> module (Initialize) ->
// the users the database holds, only read -> database (migrations) -> data
// modules -> dialog service -> [GUI: first administrator, login, the demo on
// an empty database, main window]. Everything that can refuse a start is
// checked before the database is created or written, so a refused start
// leaves no file, folder or migration behind.

#include "host/LoginFlow.h"
#include "host/MainWindow.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"
#include "platform/db/UserCompetence.h"
#include "platform/report/FrameworkReports.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ModuleLoader.h"
#include "platform/tasks/BackgroundTask.h"
#include "platform/tasks/AgendaTarefas.h"
#include "platform/tasks/TAutoThreadPadrao.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Login.h"
#include "platform/ui/TAplicacao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <list>
#include <memory>

using namespace zorv;

namespace {

constexpr int kExitFailure = 1; // the work itself failed
constexpr int kExitSetup = 2;   // nothing was done: bad arguments, module or database

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

int fail(int code, const QString &message)
{
    err() << message << Qt::endl;
    return code;
}

bool isGuiCommand(int argc, char **argv)
{
    // The first word that is not an option (nor an option's value) is the command.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--db" || a == "--user" || a == "--module" || a == "--company" || a == "--admin-password-file" ||
            a == "--admin-user" || a == "--password-file" || a == "--user-name" || a == "--date") {
            ++i;
            continue;
        }
        if (a == "--help" || a == "-h" || a == "--help-all")
            return false; // only prints
        if (a.startsWith('-'))
            continue;
        return false;
    }
    return true;
}

// The database of the user's data folder. The folder is made only when the
// start goes on (createDefaultDatabaseFolder), never for a refused one.
QString defaultDatabasePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("zorvanta.db"));
}

bool createDefaultDatabaseFolder()
{
    return QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Without a display nobody could answer a question.
bool noDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// name=value words of a task; false with the reason in *erro for the first
// word that is not one.
bool parseTaskParameters(const QStringList &words, TaskParameters *params, QString *erro)
{
    for (const QString &a : words) {
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            *erro = QStringLiteral("Parâmetro de tarefa inválido: \"%1\". Use nome=valor.").arg(a);
            return false;
        }
        params->insert(a.left(eq), a.mid(eq + 1));
    }
    return true;
}

// Data modules created by the host live until the module is finalized.
class DataModules {
public:
    ~DataModules() { clear(); }
    void createAll()
    {
        for (const RegisteredClass &c : ClassRegistry::instance().classes())
            if (c.kind == ClassKind::DataModule)
                m_objects.emplace_back(ClassRegistry::instance().create(c.name, nullptr));
    }
    void clear()
    {
        while (!m_objects.empty())
            m_objects.pop_back(); // reverse order of creation
    }

private:
    std::list<std::unique_ptr<QObject>> m_objects;
};

int runTask(const QString &className, const TaskParameters &params)
{
    std::unique_ptr<QObject> obj(ClassRegistry::instance().create(className, nullptr));
    auto *task = dynamic_cast<IBackgroundTask *>(obj.get());
    if (!task)
        return fail(kExitSetup, QStringLiteral("A classe %1 não é uma tarefa.").arg(className));
    try {
        task->runTask(params);
    } catch (const EExceptionTratadaInformativa_QZM &e) {
        // The task ended early on purpose (nothing to do, say): information, not a failure.
        out() << QStringLiteral("Tarefa %1 encerrada: %2").arg(className, e.Mensagem()) << Qt::endl;
        return 0;
    } catch (const std::exception &e) {
        return fail(kExitFailure, QStringLiteral("Falha na tarefa %1: %2").arg(className, QString::fromUtf8(e.what())));
    }
    out() << QStringLiteral("Tarefa %1 concluída.").arg(className) << Qt::endl;
    return 0;
}

// The scheduler's day: the runs due on it, each on a connection of its own.
int runSchedule(Connection &c, const QDate &dia)
{
    std::vector<TExecucaoAgendada> execucoes = AgendaTarefas::ExecucoesDoDia(c, dia);
    AgendaTarefas::Executa(c.url(), execucoes);
    int falhas = 0;
    for (const TExecucaoAgendada &x : execucoes) {
        const QString empresa = x.parametros.value(QStringLiteral("cod_empresa"));
        switch (x.resultado) {
        case TExecucaoAgendada::Concluida:
            out() << QStringLiteral("Tarefa %1 da empresa %2 concluída.").arg(x.tarefa, empresa) << Qt::endl;
            break;
        case TExecucaoAgendada::Informativa:
            out() << QStringLiteral("Tarefa %1 da empresa %2 encerrada: %3").arg(x.tarefa, empresa, x.mensagem) << Qt::endl;
            break;
        default:
            ++falhas;
            err() << QStringLiteral("Falha na tarefa %1 da empresa %2: %3").arg(x.tarefa, empresa, x.mensagem) << Qt::endl;
            break;
        }
    }
    if (execucoes.empty())
        out() << QStringLiteral("Nenhuma tarefa agendada para %1.").arg(dia.toString(QStringLiteral("dd/MM/yyyy")))
              << Qt::endl;
    return falhas > 0 ? kExitFailure : 0;
}

int createDemo(Connection &c)
{
    try {
        DemoDatabase::create(c);
    } catch (const std::exception &e) {
        return fail(kExitFailure, QStringLiteral("Não foi possível criar o banco de demonstração: %1").arg(QString::fromUtf8(e.what())));
    }
    out() << QStringLiteral("Banco de demonstração criado em %1.").arg(c.displayUrl()) << Qt::endl;
    return 0;
}

int verifyBalances(Connection &c, int company, bool repair)
{
    try {
        const bool exists = Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODEMP = ?"), {company}).toInt() > 0;
        if (!exists)
            return fail(kExitSetup, QStringLiteral("Empresa %1 não cadastrada.").arg(company));
        const std::vector<DiferencaSaldo> differences = TSaldosContabeis::Verificar(c, company);
        const bool differs = !differences.empty();
        for (const QString &line : TSaldosContabeis::TextoVerificacao(company, differences))
            out() << line << Qt::endl;
        if (differs && repair) {
            const int fixed = TSaldosContabeis::Reconstruir(c, company);
            // The repair is confirmed by the same check that found the differences.
            const std::vector<DiferencaSaldo> left = TSaldosContabeis::Verificar(c, company);
            if (!left.empty()) {
                for (const QString &line : TSaldosContabeis::TextoVerificacao(company, left))
                    err() << line << Qt::endl;
                return fail(kExitFailure, QStringLiteral("A reconstrução não eliminou as diferenças da empresa %1.").arg(company));
            }
            out() << QStringLiteral("%1 saldo(s) reconstruído(s) a partir dos lançamentos.").arg(fixed) << Qt::endl;
            return 0;
        }
        return differs ? kExitFailure : 0;
    } catch (const std::exception &e) {
        return fail(kExitFailure, QString::fromUtf8(e.what()));
    }
}

void printClasses()
{
    for (const RegisteredClass &c : ClassRegistry::instance().classes())
        out() << c.name << '\t' << classKindName(c.kind) << '\t' << c.group << '\t' << c.module << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    const bool gui = isGuiCommand(argc, argv);
    if (!gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // commands run without a display

    // An error a screen does not catch is shown, and the screen goes on.
    TAplicacao_QZM app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zorvanta Contábil"));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("Banco de dados: arquivo SQLite ou postgresql://usuario@servidor/banco (a senha "
                                     "do servidor vem de PGPASSWORD ou do arquivo ~/.pgpass)."),
                      QStringLiteral("banco")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("Código do usuário (comandos sem janela)."),
                      QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("user-name"), QStringLiteral("Usuário que entra (com --password-file)."),
                      QStringLiteral("nome")});
    parser.addOption({QStringLiteral("password-file"),
                      QStringLiteral("Entra sem perguntar, com a senha da primeira linha do arquivo."),
                      QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("admin-user"),
                      QStringLiteral("Nome do administrador criado no primeiro acesso (padrão ADMIN)."),
                      QStringLiteral("nome")});
    parser.addOption({QStringLiteral("admin-password-file"),
                      QStringLiteral("Cria o administrador do primeiro acesso com a senha da primeira linha do "
                                     "arquivo (abertura do sistema e create-admin)."),
                      QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("quit-after-start"),
                      QStringLiteral("Abre o sistema, escreve o usuário e a empresa da sessão e sai (scripts e testes).")});
    parser.addOption({QStringLiteral("module"), QStringLiteral("Carrega também este módulo."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Empresa (verify-balances; empresa inicial ao abrir o sistema)."),
                      QStringLiteral("codigo")});
    parser.addOption({QStringLiteral("repair"), QStringLiteral("Reconstrói os saldos que não conferem (verify-balances).")});
    parser.addOption({QStringLiteral("sistemas"),
                      QStringLiteral("Sistemas instalados além do contábil, por número (2 folha, 3 fiscal, 7 Lalur, "
                                     "8 incorporadora), separados por vírgula. Padrão: a variável ZORV_SISTEMAS."),
                      QStringLiteral("lista")});
    parser.addOption({QStringLiteral("date"), QStringLiteral("Dia das tarefas agendadas (schedule). Padrão: hoje."),
                      QStringLiteral("dd/mm/aaaa")});
    parser.addPositionalArgument(QStringLiteral("comando"),
                                 QStringLiteral("(nenhum) abre o sistema; classes lista as classes registradas; "
                                                "task CLASSE nome=valor ... executa uma tarefa; demo cria o banco de "
                                                "demonstração; verify-balances --company N confere os saldos; "
                                                "create-admin --admin-password-file ARQUIVO cria o administrador; schedule "
                                                "[--date DD/MM/AAAA] executa as tarefas agendadas do dia."));
    // An option the host does not know, or one without its value, refuses
    // the start like any other bad argument.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(kExitSetup, QStringLiteral("Argumento inválido: %1").arg(parser.errorText()));
    if (parser.isSet(help))
        parser.showHelp(0);

    // --- the arguments: nothing is touched yet -------------------------------
    const QStringList words = parser.positionalArguments();
    const QString command = words.value(0);
    static const QStringList kCommands{QStringLiteral("classes"), QStringLiteral("task"), QStringLiteral("demo"),
                                       QStringLiteral("verify-balances"), QStringLiteral("create-admin"),
                                       QStringLiteral("schedule")};
    if (!command.isEmpty() && !kCommands.contains(command))
        return fail(kExitSetup, QStringLiteral("Comando desconhecido: %1").arg(command));
    const bool isTask = command == QLatin1String("task");
    const bool isCreateAdmin = command == QLatin1String("create-admin");
    int verifyCompany = 0;
    if (command == QLatin1String("verify-balances")) {
        bool ok = false;
        verifyCompany = parser.value(QStringLiteral("company")).toInt(&ok);
        if (!ok || verifyCompany <= 0)
            return fail(kExitSetup, QStringLiteral("Informe a empresa: zorvanta verify-balances --company N"));
    }
    QDate scheduleDate = QDate::currentDate();
    if (command == QLatin1String("schedule") && parser.isSet(QStringLiteral("date"))) {
        scheduleDate = QDate::fromString(parser.value(QStringLiteral("date")).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!scheduleDate.isValid())
            return fail(kExitSetup, QStringLiteral("Data inválida: %1").arg(parser.value(QStringLiteral("date"))));
    }
    if (isTask && words.size() < 2)
        return fail(kExitSetup, QStringLiteral("Informe a classe da tarefa: zorvanta task CLASSE nome=valor ..."));
    TaskParameters taskParams;
    if (isTask) {
        QString erro;
        if (!parseTaskParameters(words.mid(2), &taskParams, &erro))
            return fail(kExitSetup, erro);
    }
    LoginOptions login;
    login.adminPasswordFile = parser.value(QStringLiteral("admin-password-file"));
    login.adminUser = parser.value(QStringLiteral("admin-user"));
    login.passwordFile = parser.value(QStringLiteral("password-file"));
    login.userName = parser.value(QStringLiteral("user-name"));
    if (isCreateAdmin && login.adminPasswordFile.isEmpty())
        return fail(kExitSetup, QStringLiteral("Informe o arquivo com a senha do administrador: zorvanta create-admin "
                                               "--admin-password-file ARQUIVO [--admin-user NOME]"));
    // The window opens only to somebody who logged in: a bare code would skip it.
    if (gui && parser.isSet(QStringLiteral("user")))
        return fail(kExitSetup, QStringLiteral("A opção --user vale só para os comandos sem janela. Para abrir o sistema "
                                               "sem perguntar, use --user-name NOME --password-file ARQUIVO."));
    int startCompany = 0;
    if (gui && parser.isSet(QStringLiteral("company"))) {
        bool ok = false;
        startCompany = parser.value(QStringLiteral("company")).toInt(&ok);
        if (!ok || startCompany <= 0)
            return fail(kExitSetup, QStringLiteral("Código de empresa inválido: %1").arg(parser.value(QStringLiteral("company"))));
    }
    int userCode = 0;
    if (parser.isSet(QStringLiteral("user"))) {
        bool ok = false;
        userCode = parser.value(QStringLiteral("user")).toInt(&ok);
        if (!ok || userCode <= 0)
            return fail(kExitSetup, QStringLiteral("Código de usuário inválido: %1").arg(parser.value(QStringLiteral("user"))));
    }
    // Only the window start, demo and create-admin may fall back on the
    // database of the user's data folder: a task or a check run against a
    // database made up on the spot would report on nothing.
    const bool mayUseDefaultDatabase = gui || command == QLatin1String("demo") || isCreateAdmin;
    const bool dbGiven = parser.isSet(QStringLiteral("db"));
    if (command != QLatin1String("classes") &&
        (dbGiven ? parser.value(QStringLiteral("db")).trimmed().isEmpty() : !mayUseDefaultDatabase))
        return fail(kExitSetup, QStringLiteral("Informe o banco de dados: --db ARQUIVO ou --db "
                                               "postgresql://usuario@servidor/banco."));

    // The password files this start reads, checked now; the login reads them
    // again when its turn comes.
    const bool usesAdminFile = (gui || isCreateAdmin) && !login.adminPasswordFile.isEmpty();
    const bool usesPasswordFile = !isCreateAdmin && command != QLatin1String("classes") && !login.passwordFile.isEmpty();
    QString adminPassword;
    QString loginPassword;
    {
        QString erro;
        if (usesAdminFile && !LeSenhaDeArquivo(login.adminPasswordFile, &adminPassword, &erro))
            return fail(kExitSetup, erro);
        if (usesAdminFile && adminPassword.size() < TUsuarioMGR::TamanhoMinimoSenha)
            return fail(kExitSetup, QStringLiteral("A senha do arquivo \"%1\" deve ter pelo menos %2 caracteres.")
                                        .arg(login.adminPasswordFile)
                                        .arg(TUsuarioMGR::TamanhoMinimoSenha));
        if (usesAdminFile && login.administrador().size() > TUsuarioMGR::TamanhoMaximoNome)
            return fail(kExitSetup, QStringLiteral("O nome do usuário pode ter no máximo %1 caracteres.")
                                        .arg(TUsuarioMGR::TamanhoMaximoNome));
        if (usesPasswordFile && !LeSenhaDeArquivo(login.passwordFile, &loginPassword, &erro))
            return fail(kExitSetup, erro);
    }
    // A window start that would have to ask, with nobody to answer.
    if (gui && noDisplay() && login.passwordFile.isEmpty() && login.adminPasswordFile.isEmpty())
        return fail(kExitSetup, QStringLiteral("O sistema não foi aberto: sem tela para pedir o usuário e a senha. Use "
                                               "--user-name NOME --password-file ARQUIVO."));

    HostGlobals &globals = hostGlobals();
    globals.applicationFolder = QCoreApplication::applicationDirPath();
    // The systems present beside the accounting one decide which of its
    // integrations the screens offer.
    {
        const QString sistemas = parser.isSet(QStringLiteral("sistemas")) ? parser.value(QStringLiteral("sistemas"))
                                                                           : qEnvironmentVariable("ZORV_SISTEMAS");
        try {
            globals.WP_SISTEMAS = TSistemas::DeTexto(sistemas);
        } catch (const std::exception &e) {
            return fail(kExitSetup, QString::fromUtf8(e.what()));
        }
        globals.WP_SISTEMAS.Inclui(TTypeSistema::Zorvanta);
    }

    // The module next: an unknown class or a missing module must stop us
    // before the database is created or touched.
    std::list<ModuleLoader> modules;
    QStringList modulePaths{QDir(globals.applicationFolder).filePath(QStringLiteral("libzorvanta_contabil.so"))};
    modulePaths << parser.values(QStringLiteral("module"));
    for (const QString &path : modulePaths) {
        ModuleLoader &m = modules.emplace_back();
        try {
            m.load(path);
        } catch (const std::exception &e) {
            modules.clear();
            return fail(kExitSetup, QString::fromUtf8(e.what()));
        }
        for (const QString &e : m.initialize())
            err() << QStringLiteral("Aviso: ") << e << Qt::endl;
    }
    // Finalize in reverse order of loading when main returns.
    struct Unloader {
        std::list<ModuleLoader> &m;
        ~Unloader()
        {
            while (!m.empty())
                m.pop_back();
        }
    } unloader{modules};

    if (command == QLatin1String("classes")) {
        printClasses();
        return 0;
    }
    if (isTask) {
        const std::optional<RegisteredClass> cls = ClassRegistry::instance().find(words.at(1));
        if (!cls)
            return fail(kExitSetup, QStringLiteral("Classe %1 não encontrada.").arg(words.at(1)));
        if (cls->kind != ClassKind::Task)
            return fail(kExitSetup, QStringLiteral("A classe %1 não é uma tarefa.").arg(words.at(1)));
    }

    // --- the users the database holds, only read ------------------------------
    const bool defaultDatabase = !dbGiven;
    const QString dbUrl = defaultDatabase ? defaultDatabasePath() : parser.value(QStringLiteral("db"));
    {
        UsuariosCadastrados users;
        try {
            users = UsuariosCadastrados::le(dbUrl);
        } catch (const std::exception &e) {
            return fail(kExitSetup, QString::fromUtf8(e.what()));
        }
        const QString wrongLogin = QStringLiteral("Usuário ou senha inválidos.");
        const QString usersExist = QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado.");
        if (userCode) {
            const std::optional<UsuariosCadastrados::Usuario> u = users.porCodigo(userCode);
            if (!u)
                return fail(kExitSetup, QStringLiteral("Usuário %1 não cadastrado.").arg(userCode));
            if (u->inativo)
                return fail(kExitSetup, QStringLiteral("Usuário %1 inativo.").arg(userCode));
        }
        if (isCreateAdmin && !users.vazio())
            return fail(kExitSetup, usersExist);
        if (gui && users.vazio()) {
            // First start: the administrator comes from its file, or from the
            // person, who must be there to type it.
            if (login.adminPasswordFile.isEmpty() && noDisplay())
                return fail(kExitSetup, QStringLiteral("O sistema não foi aberto: o banco de dados não tem usuários e "
                                                       "não há tela para cadastrar o administrador. Use "
                                                       "--admin-password-file ARQUIVO."));
            if (!login.adminPasswordFile.isEmpty() && usesPasswordFile &&
                (login.usuario().compare(login.administrador(), Qt::CaseInsensitive) != 0 ||
                 loginPassword != adminPassword))
                return fail(kExitSetup, wrongLogin);
        } else if (gui && !login.adminPasswordFile.isEmpty() && login.passwordFile.isEmpty()) {
            return fail(kExitSetup, usersExist);
        } else if (usesPasswordFile && !users.confere(login.usuario(), loginPassword)) {
            return fail(kExitSetup, wrongLogin);
        }
    }
    loginPassword.fill(u'\0');
    adminPassword.fill(u'\0');

    // --- from here on the database is made and written -----------------------
    globals.WP_CODIGOUSUARIO = userCode;
    if (defaultDatabase && !createDefaultDatabaseFolder())
        return fail(kExitSetup, QStringLiteral("Não foi possível criar a pasta de dados %1.")
                                    .arg(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    std::unique_ptr<Connection> connection;
    try {
        connection = std::make_unique<Connection>(dbUrl);
    } catch (const std::exception &e) {
        return fail(kExitSetup, QString::fromUtf8(e.what()));
    }
    try {
        // The schema is brought up to date at every start; each migration
        // either applies whole or leaves the database as it was.
        Migrations::apply(*connection);
    } catch (const std::exception &e) {
        return fail(kExitSetup, QStringLiteral("Não foi possível atualizar o banco de dados: %1").arg(QString::fromUtf8(e.what())));
    }
    Connection::setDefaultConnection(connection.get());
    globals.databaseUrl = connection->displayUrl();

    // The framework's own data modules, then the module's.
    QObject frameworkOwner;
    DataModules dataModules;
    // The framework's own report screens (the generic query report), for
    // the whole run.
    struct RelatoriosFramework {
        RelatoriosFramework() { RegistraRelatoriosFramework(); }
        ~RelatoriosFramework() { RemoveRelatoriosFramework(); }
    } relatoriosFramework;
    // And its own register screens (index values), which processes open by name.
    struct CadastrosFramework {
        CadastrosFramework() { RegistraCadastrosFramework(); }
        ~CadastrosFramework() { RemoveCadastrosFramework(); }
    } cadastrosFramework;
    try {
        createFrameworkDataModules(&frameworkOwner);
        TTiposLancamentos::AtualizaTabela(*connection);
        dataModules.createAll();
    } catch (const std::exception &e) {
        return fail(kExitSetup, QString::fromUtf8(e.what()));
    }
    // Messages go through the dialog service: boxes on the desktop; in a
    // command or a task what cannot be shown raises with its text.
    if (!gui) {
        setDialogService(std::make_unique<TaskDialogs>());
        TfrStatusProcesso::SetVisivel(false);
    }
    TArquivamentoContabil::SetMostraMensagem([](const QString &text) { DlgWarOk(text); });

    if (isCreateAdmin) {
        QString erro;
        if (!criaAdministrador(login, &erro))
            return fail(kExitSetup, erro);
        out() << QStringLiteral("Administrador %1 criado.").arg(login.administrador()) << Qt::endl;
        return 0;
    }
    if (!gui && !login.passwordFile.isEmpty()) {
        // A command may run as a user who proves who they are.
        QString erro;
        if (!entraPorArquivo(login, &erro))
            return fail(kExitSetup, erro);
    }
    // The month-dependent views answer for the session user's competence month.
    UserCompetence::setSessionUser(*connection, globals.WP_CODIGOUSUARIO);
    if (isTask)
        return runTask(words.at(1), taskParams);
    if (command == QLatin1String("schedule"))
        return runSchedule(*connection, scheduleDate);
    if (command == QLatin1String("demo"))
        return createDemo(*connection);
    if (command == QLatin1String("verify-balances"))
        return verifyBalances(*connection, verifyCompany, parser.isSet(QStringLiteral("repair")));

    // Nobody reaches the data without logging in; the first start creates
    // the administrator.
    {
        QString erro;
        if (!iniciaSessao(login, nullptr, &erro))
            return fail(kExitSetup, erro);
    }
    UserCompetence::setSessionUser(*connection, globals.WP_CODIGOUSUARIO);
    if (const int mes = UserCompetence::month(*connection, globals.WP_CODIGOUSUARIO))
        globals.WP_REFERENCIA = mes;

    // A first start on an empty database shows the product working at once.
    if (DemoDatabase::isEmpty(*connection) && createDemo(*connection) != 0)
        return kExitFailure;

    if (startCompany)
        globals.WP_EMPRESA = startCompany;
    if (globals.WP_REFERENCIA == 0) {
        globals.WP_REFERENCIA = GetRefMicro();
    }
    MainWindow window;
    window.show();
    if (parser.isSet(QStringLiteral("quit-after-start"))) {
        // Scripts and tests: the session reached the main window.
        QTimer::singleShot(0, &window, [&window] {
            out() << window.windowTitle() << QStringLiteral(" aberto. ") << window.statusText() << Qt::endl;
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
