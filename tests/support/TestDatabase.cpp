#include "tests/support/TestDatabase.h"

#include "platform/db/Migrations.h"
#include "platform/db/Sql.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace zorv {

namespace {
QString freshSchemaName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zt_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

QString withSchema(const QString &server, const QString &schema)
{
    QUrl u(server);
    QUrlQuery q(u);
    q.removeAllQueryItems(QStringLiteral("schema"));
    q.addQueryItem(QStringLiteral("schema"), schema);
    u.setQuery(q);
    return u.toString();
}
} // namespace

QString TestDatabase::postgresServer() { return qEnvironmentVariable("ZORV_TEST_PG").trimmed(); }

std::vector<std::string> TestDatabase::backends()
{
    std::vector<std::string> b{"sqlite"};
    if (!postgresServer().isEmpty())
        b.push_back("postgresql");
    return b;
}

TestDatabase::TestDatabase(const std::string &backend) : TestDatabase(backend, Options{}) {}

TestDatabase::TestDatabase(const std::string &backend, Options options) : m_backend(backend)
{
    try {
        open(options);
    } catch (...) {
        close(); // the destructor will not run
        throw;
    }
}

void TestDatabase::open(Options options)
{
    const std::string &backend = m_backend;
    if (backend == "sqlite") {
        if (options.storage == Storage::File) {
            m_dir = std::make_unique<QTemporaryDir>();
            if (!m_dir->isValid())
                throw EDatabase("Não foi possível criar a pasta temporária do banco de teste.");
            m_url = m_dir->filePath(QStringLiteral("test.db"));
            m_conn = std::make_unique<Connection>(m_url);
        } else {
            m_conn = std::make_unique<Connection>(QStringLiteral(":memory:"));
        }
    } else if (backend == "postgresql") {
        const QString server = postgresServer();
        if (server.isEmpty())
            throw EDatabase("ZORV_TEST_PG não está definida: não há servidor PostgreSQL para o teste.");
        m_admin = std::make_unique<Connection>(server);
        m_schema = freshSchemaName();
        Sql::exec(*m_admin, QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
        m_url = withSchema(server, m_schema);
        m_conn = std::make_unique<Connection>(m_url);
    } else {
        throw EDatabase(QStringLiteral("Banco de teste desconhecido: ") + QString::fromStdString(backend));
    }
    if (options.migrate)
        Migrations::apply(*m_conn);
}

TestDatabase::~TestDatabase() { close(); }

void TestDatabase::close()
{
    m_conn.reset();
    if (m_admin && !m_schema.isEmpty()) {
        try {
            Sql::exec(*m_admin, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "Não foi possível apagar o esquema de teste " << m_schema.toStdString() << ": " << e.what();
        }
    }
    m_admin.reset();
    m_schema.clear();
}

std::unique_ptr<Connection> TestDatabase::connect() const
{
    if (m_url.isEmpty())
        throw EDatabase("Um banco SQLite em memória não aceita outra conexão; peça Storage::File.");
    return std::make_unique<Connection>(m_url);
}

} // namespace zorv
