/*
 * Decides how a session starts and reads the users of a database without going through the login.
 * iniciaSessao turns exceptions into error text around abreSessao, which creates a first
 * administrator when there are no users and then logs in from a file or by asking.
 * UsuariosCadastrados::le takes a separate path: it loads the user rows into memory, from a
 * PostgreSQL server or an SQLite file, and porCodigo and confere answer from that copy. The
 * session functions write through erro without testing it, so callers must pass a valid pointer.
 */
#include "host/LoginFlow.h"

#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/rtl/SenhaHash.h"
#include "platform/ui/Login.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <exception>

namespace zorv {

// A name made only of spaces counts as not given, and outer spaces are removed from any other.
QString LoginOptions::administrador() const
{
    return adminUser.trimmed().isEmpty() ? QStringLiteral("ADMIN") : adminUser.trimmed();
}

// Falls back in two steps: a blank user name with adminUser "CHEFE" gives "CHEFE", and with both
// blank the result is "ADMIN".
QString LoginOptions::usuario() const { return userName.trimmed().isEmpty() ? administrador() : userName.trimmed(); }

// A refusal arrives either as false with a reason or as an exception. Both end in motivo, and the
// general text is used only when neither brought a reason.
bool criaAdministrador(const LoginOptions &options, QString *erro)
{
    if (options.adminPasswordFile.isEmpty()) {
        *erro = QStringLiteral("Informe o arquivo com a senha do administrador: "
                               "zorvanta create-admin --admin-password-file ARQUIVO [--admin-user NOME]");
        return false;
    }
    QString motivo;
    try {
        if (CriaAdministradorDeArquivo(options.administrador(), options.adminPasswordFile, &motivo))
            return true;
    } catch (const std::exception &e) {
        motivo = QString::fromUtf8(e.what());
    }
    *erro = motivo.isEmpty() ? QStringLiteral("Não foi possível criar o administrador.") : motivo;
    return false;
}

// Does not test for an empty path itself; abreSessao calls it only when it has a file to give.
bool entraPorArquivo(const LoginOptions &options, QString *erro)
{
    QString motivo;
    try {
        if (EfetuaLoginDeArquivo(options.usuario(), options.passwordFile, &motivo))
            return true;
    } catch (const std::exception &e) {
        motivo = QString::fromUtf8(e.what());
    }
    *erro = motivo.isEmpty() ? QStringLiteral("Usuário ou senha incorretos.") : motivo;
    return false;
}

namespace {

// Two questions settle the route: whether a user exists and which files were given. On an empty
// database with both files, the administrator is created from one and the login then uses the
// other. With users present and both files given, the administrator's file is not used.
bool abreSessao(const LoginOptions &options, QWidget *parent, QString *erro)
{
    if (!TUsuarioMGR::ExisteUsuario()) {
        // First start: somebody has to be the administrator.
        if (!options.adminPasswordFile.isEmpty()) {
            // The reason is already in erro when this fails, so nothing is added here.
            if (!criaAdministrador(options, erro))
                return false;
            if (options.passwordFile.isEmpty()) {
                // Whoever gave the administrator's password logs in as it.
                LoginOptions comoAdministrador = options;
                // The change is made on a copy because the options are const. The name is set
                // explicitly so that a userName given by the caller does not take the place of the
                // administrator just created.
                comoAdministrador.userName = options.administrador();
                comoAdministrador.passwordFile = options.adminPasswordFile;
                return entraPorArquivo(comoAdministrador, erro);
            }
        } else if (!CriaAdministradorInicial(parent)) {
            *erro = QStringLiteral("O sistema não foi aberto: nenhum administrador foi cadastrado.");
            return false;
        }
    } else if (!options.adminPasswordFile.isEmpty() && options.passwordFile.isEmpty()) {
        // The administrator's file is no login once users exist.
        *erro = QStringLiteral("Já existe usuário cadastrado; o administrador inicial não foi criado.");
        return false;
    }
    if (!options.passwordFile.isEmpty())
        return entraPorArquivo(options, erro);
    // Reached without a password file, either with existing users or right after the administrator
    // was created by dialog.
    if (!EfetuaLogin(parent)) {
        *erro = QStringLiteral("O sistema não foi aberto: usuário não identificado.");
        return false;
    }
    return true;
}

} // namespace

bool iniciaSessao(const LoginOptions &options, QWidget *parent, QString *erro)
{
    // A question that cannot be shown (no display) or a database failure
    // ends the start with its text.
    try {
        return abreSessao(options, parent, erro);
    } catch (const std::exception &e) {
        *erro = QStringLiteral("O sistema não foi aberto: %1").arg(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {

// Accepts a boolean value, which QVariant renders as "true", as well as the text "TRUE" in any
// case or with spaces around it. Null, "1" and "T" all count as false.
bool verdadeiro(const QVariant &v) { return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

// Reads the users through a connection of its own, with SELECTs only.
class LeitorUsuarios {
public:
    // Qt keeps connections by name, and a second one under the same name would replace the first.
    // The counter gives each reader its own, such as zorv_usuarios_1 and zorv_usuarios_2.
    LeitorUsuarios() : m_nome(QStringLiteral("zorv_usuarios_%1").arg(++s_contador)) {}
    ~LeitorUsuarios()
    {
        // Qt requires that no QSqlDatabase object still refers to a connection when it is removed,
        // so the member is reset before removeDatabase. This also runs when sqlite() throws, as
        // the reader is already constructed by then.
        if (m_db.isValid()) {
            m_db.close();
            m_db = QSqlDatabase();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }

    // An existing SQLite file, opened as it is. No pragma is set and nothing
    // is written; as the last connection to close it the driver removes the
    // journal files it made, so the folder is left as it was found.
    std::vector<UsuariosCadastrados::Usuario> sqlite(const QString &caminho)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        m_db.setDatabaseName(caminho);
        // The timeout is in milliseconds: a file locked by another process is waited for up to 30
        // seconds before the read fails.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!m_db.open())
            throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.")
                                .arg(caminho, m_db.lastError().text()));
        // Both sides are in upper case, so the table is found however its name was written when it
        // was created.
        const QString existe =
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND UPPER(name) = ?");
        return usuarios(m_db, existe, QStringLiteral("TUSUARIO"), caminho);
    }

    // Static because it works on the caller's connection and needs none of its own. PostgreSQL
    // folds unquoted names to lower case, hence "tusuario" here, while the later SELECT can still
    // write TUSUARIO.
    static std::vector<UsuariosCadastrados::Usuario> postgres(Connection &c)
    {
        const QString existe = QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                              "WHERE table_schema = current_schema() AND table_name = ?");
        return usuarios(c.db(), existe, QStringLiteral("tusuario"), c.displayUrl());
    }

private:
    static QSqlQuery executa(QSqlDatabase &db, const QString &sql, const QVariantList &valores, const QString &onde)
    {
        QSqlQuery q(db);
        // Must be set before the query is executed. The rows are read once from start to end, so
        // the driver need not keep them for moving back.
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw EDatabase(QStringLiteral("Não foi possível ler os usuários de %1: %2.")
                                .arg(onde, q.lastError().text()));
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (!q.exec())
            throw EDatabase(QStringLiteral("Não foi possível ler os usuários de %1: %2.")
                                .arg(onde, q.lastError().text()));
        return q;
    }

    static std::vector<UsuariosCadastrados::Usuario> usuarios(QSqlDatabase &db, const QString &sqlExiste,
                                                              const QString &tabela, const QString &onde)
    {
        std::vector<UsuariosCadastrados::Usuario> lidos;
        {
            // The inner block ends this query before the next one starts on the same connection.
            QSqlQuery existe = executa(db, sqlExiste, {tabela}, onde);
            if (!existe.next() || existe.value(0).toInt() == 0)
                return lidos; // a database the program has not prepared yet
        }
        QSqlQuery q = executa(
            db, QStringLiteral("SELECT BDCODUSU, BDNOMUSU, BDSENHAHASH, BDSENHASAL, BDINATIVO FROM TUSUARIO"), {}, onde);
        // The columns are selected in the order of the fields of Usuario, because push_back fills
        // the struct by position. Changing one order requires changing the other.
        while (q.next())
            lidos.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             verdadeiro(q.value(4))});
        return lidos;
    }

    static inline std::atomic<int> s_contador{0};
    QString m_nome;
    QSqlDatabase m_db;
};

// An existing, non-empty file must start with the SQLite header.
void exigeArquivoSqlite(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: %2.")
                            .arg(caminho, f.errorString()));
    // The signature has 15 characters and a closing zero byte, which is why the length 16 is given
    // explicitly. A shorter file yields fewer bytes and is refused too. SQLite itself may not
    // notice a foreign file until the first statement runs.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        throw EDatabase(QStringLiteral("Não foi possível abrir o banco de dados %1: o arquivo não é um banco de dados SQLite.")
                            .arg(caminho));
}

} // namespace

UsuariosCadastrados UsuariosCadastrados::le(const QString &url)
{
    UsuariosCadastrados lidos;
    // Tested first, since a server URL is not a path and would look like a missing file below.
    if (Connection::isPostgresUrl(url)) {
        // Connecting to a server writes nothing.
        Connection c(url);
        lidos.m_usuarios = LeitorUsuarios::postgres(c);
        return lidos;
    }
    const QFileInfo arquivo(url);
    // Returning before any open matters: SQLite would create a missing file. A file of zero bytes
    // is a valid empty SQLite database and would fail the header check.
    if (!arquivo.exists() || (arquivo.isFile() && arquivo.size() == 0))
        return lidos; // a database still to be made
    if (arquivo.isFile())
        exigeArquivoSqlite(url);
    LeitorUsuarios leitor;
    lidos.m_usuarios = leitor.sqlite(url);
    return lidos;
}

// Returns a copy of the first user with that code, or nullopt when there is none.
std::optional<UsuariosCadastrados::Usuario> UsuariosCadastrados::porCodigo(int codigo) const
{
    for (const Usuario &u : m_usuarios)
        if (u.codigo == codigo)
            return u;
    return std::nullopt;
}

bool UsuariosCadastrados::confere(const QString &nome, const QString &senha) const
{
    const QString procurado = nome.trimmed();
    for (const Usuario &u : m_usuarios) {
        // A blank name matches nobody, not even a stored user whose name is blank.
        if (procurado.isEmpty() || u.nome.trimmed().compare(procurado, Qt::CaseInsensitive) != 0)
            continue;
        // Leaves the loop instead of going on: the first user with the name decides, and one
        // without a stored hash cannot enter.
        if (u.hash.isEmpty())
            break;
        // The password is checked before the inactive flag, so an inactive user goes through the
        // same hash comparison and is refused afterwards.
        return SenhaHash::confere(senha, u.hash, u.sal) && !u.inativo;
    }
    // Reached for an unknown or blank name and for a user without a hash. The result of the call
    // is not used; the answer is false whatever the password.
    SenhaHash::confereFicticio(senha);
    return false;
}

} // namespace zorv
