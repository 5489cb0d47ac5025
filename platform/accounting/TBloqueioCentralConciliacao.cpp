// The lock of the reconciliation centre (see the header for the mechanisms).

#include "platform/accounting/TBloqueioCentralConciliacao.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <set>

namespace zorv {

// The text is the identity of a key: it indexes the locks held by a connection, feeds the
// PostgreSQL number and names the lock file. An unset date leaves its part empty, as in
// "1;20;-1;2024-01-01;". textoCobre reads the parts back by position, so order and separator must
// change in both places together.
QString ChaveBloqueioCentral::texto() const
{
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(empresa)
        .arg(conta)
        .arg(participante)
        .arg(dataIni.toString(Qt::ISODate), dataFim.toString(Qt::ISODate));
}

// Folds the first eight bytes of the hash, highest first, into the 64-bit number that PostgreSQL
// advisory locks take. espaco keeps equal keys of two schemas apart, since those locks are shared
// by the whole database.
qint64 ChaveBloqueioCentral::numero(const QString &espaco) const
{
    const QByteArray h = QCryptographicHash::hash((QStringLiteral("centralconciliacao|") + espaco + u'|' + texto()).toUtf8(),
                                                  QCryptographicHash::Sha256);
    quint64 n = 0;
    // The cast to quint8 matters: a negative char would be sign-extended and overwrite the bytes
    // already shifted in.
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | quint8(h.at(i));
    return qint64(n);
}

namespace {

// --- SQLite: the locks of one connection ------------------------------------

// What one SQLite connection holds: per key text, the open lock file (-1 for
// an in-memory database, whose locks need no file). It lives as long as the
// connection: a function registered on the connection owns it, and SQLite
// destroys that function, closing the files, when the connection closes.
struct BloqueiosConexaoSqlite {
    QString pasta; // empty: in-memory database
    QHash<QString, int> arquivos;
};

// One mutex for the whole process guards the map of connections, the lock state of each connection
// and the set of centre numbers.
std::mutex &mutexBloqueios()
{
    static std::mutex m;
    return m;
}

// The pointers are borrowed; the function registered on each connection owns the state. Keying by
// handle makes the objects built on one connection share the same set of locks.
std::map<sqlite3 *, BloqueiosConexaoSqlite *> &bloqueiosPorConexao()
{
    static std::map<sqlite3 *, BloqueiosConexaoSqlite *> m;
    return m;
}

// -1 stands for a lock without a file. The explicit unlock frees the lock even if a forked process
// still has a copy of the descriptor, where closing alone would not.
void fechaArquivoBloqueio(int fd)
{
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
}

// Called by SQLite when the connection closes (or the function is replaced).
void liberaBloqueiosConexaoSqlite(void *p)
{
    auto *estado = static_cast<BloqueiosConexaoSqlite *>(p);
    std::lock_guard lock(mutexBloqueios());
    auto &mapa = bloqueiosPorConexao();
    // SQLite passes the state and not the handle, so the entry is searched by value. It has to go
    // before the delete, or a new connection at the same address would find a dangling pointer.
    for (auto it = mapa.begin(); it != mapa.end();) {
        if (it->second == estado)
            it = mapa.erase(it);
        else
            ++it;
    }
    for (int fd : std::as_const(estado->arquivos))
        fechaArquivoBloqueio(fd);
    delete estado;
}

// The function mostly serves to tie the state to the connection's life; called from SQL, it
// returns the number of keys this connection holds.
void funcaoBloqueiosCentral(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *estado = static_cast<BloqueiosConexaoSqlite *>(sqlite3_user_data(ctx));
    sqlite3_result_int(ctx, estado ? int(estado->arquivos.size()) : 0);
}

// The folder of the lock files of a database file.
QString pastaBloqueios(const QString &arquivoBanco)
{
    // The absolute path lets processes with different working directories meet in one folder:
    // "/dados/base.db" gives "/dados/base.db.centrais".
    return QFileInfo(arquivoBanco).absoluteFilePath() + QStringLiteral(".centrais");
}

// The number of the shared lock a centre holds on its company and account
// (PostgreSQL), beside the one of its whole key.
qint64 numeroConta(const QString &espaco, int empresa, int conta)
{
    // With a fixed participant and no dates, centres of one account share this number whatever
    // their period. The suffix keeps it apart from the number of a whole key with the same fields.
    ChaveBloqueioCentral k;
    k.empresa = empresa;
    k.conta = conta;
    k.participante = -1;
    return k.numero(espaco + QStringLiteral("|conta"));
}

// Whether a key text ("e;c;p;ini;fim") has the company and account and a
// period holding the date.
bool textoCobre(const QString &texto, int empresa, int conta, const QDate &data)
{
    // The participant is not compared. An empty date still counts as a part, so a valid text
    // splits into five.
    const QStringList p = texto.split(u';');
    if (p.size() != 5 || p[0].toInt() != empresa || p[1].toInt() != conta)
        return false;
    const QDate ini = QDate::fromString(p[3], Qt::ISODate), fim = QDate::fromString(p[4], Qt::ISODate);
    // A missing end is open: "1;20;-1;2024-01-01;" holds any date from 1 January 2024 on.
    return (!ini.isValid() || ini <= data) && (!fim.isValid() || data <= fim);
}

// Numbers and ISO dates contain no underscore, so CentralCobre can turn the name back into the key
// text. Example: "1_20_-1_2024-01-01_2024-01-31.lock".
QString nomeArquivoBloqueio(const QString &pasta, const ChaveBloqueioCentral &k)
{
    QString nome = k.texto();
    nome.replace(u';', u'_');
    return pasta + u'/' + nome + QStringLiteral(".lock");
}

} // namespace

// --- the mechanism of one connection ----------------------------------------

struct TBloqueioCentralConciliacao::Mecanismo {
    explicit Mecanismo(Connection &conexao)
        : c(conexao), pg(conexao.kind() == DatabaseKind::PostgreSQL), nomeConexao(conexao.db().connectionName())
    {
        if (pg) {
            espaco = Sql::scalar(c, QStringLiteral("SELECT current_database() || '.' || current_schema()")).toString();
            return;
        }
        handle = c.sqliteHandle();
        std::lock_guard lock(mutexBloqueios());
        auto &mapa = bloqueiosPorConexao();
        auto it = mapa.find(handle);
        // The existing state must be reused: registering the function again would make SQLite
        // destroy the old state and close the files of centres still open.
        if (it != mapa.end()) {
            estado = it->second;
            return;
        }
        auto *novo = new BloqueiosConexaoSqlite;
        const QString url = c.url();
        // Other processes cannot reach an in-memory database, so its locks stay in the
        // connection's own table and pasta remains empty.
        if (!url.isEmpty() && url != QLatin1String(":memory:") && !url.startsWith(QLatin1String("file::memory:")))
            novo->pasta = pastaBloqueios(url);
        // The destroy callback of the function frees the state with the
        // connection; on failure it has already run.
        if (sqlite3_create_function_v2(handle, "zorv_bloqueios_central", 0, SQLITE_UTF8, novo, funcaoBloqueiosCentral,
                                       nullptr, nullptr, liberaBloqueiosConexaoSqlite) != SQLITE_OK)
            throw EDatabase(QStringLiteral("Não foi possível preparar o bloqueio da central de conciliações."));
        mapa[handle] = novo;
        estado = novo;
    }

    bool postgres() const { return pg; }

    // pg_locks shows a 64-bit key as two unsigned halves, the high one in classid and the low one
    // in objid. Going through quint64 keeps negative numbers right: -1 gives 4294967295 twice.
    static QVariantList partes(qint64 n)
    {
        const quint64 u = quint64(n);
        return {qint64(u >> 32), qint64(u & 0xffffffffu)};
    }

    bool sessaoDetem(qint64 n)
    {
        // objsubid 1 marks locks taken with one 64-bit key; those taken with two integers, as in
        // TravaEmpresa, carry 2 and must not be counted.
        return Sql::scalar(c,
                           QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                          "AND pid = pg_backend_pid() AND objsubid = 1 "
                                          "AND CAST(classid AS BIGINT) = ? AND CAST(objid AS BIGINT) = ?"),
                           partes(n))
                   .toInt() > 0;
    }

    int verifica(const ChaveBloqueioCentral &k)
    {
        if (postgres()) {
            return Sql::scalar(c,
                               QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                              "AND database = (SELECT oid FROM pg_database WHERE datname = "
                                              "current_database()) AND objsubid = 1 "
                                              "AND CAST(classid AS BIGINT) = ? AND CAST(objid AS BIGINT) = ?"),
                               partes(k.numero(espaco)))
                .toInt();
        }
        const QString texto = k.texto();
        std::lock_guard lock(mutexBloqueios());
        // For an in-memory database this table is the sole record of a lock, so it has to be asked
        // before any file.
        if (estado->arquivos.contains(texto))
            return 1;
        if (estado->pasta.isEmpty())
            return 0;
        const QByteArray caminho = QFile::encodeName(nomeArquivoBloqueio(estado->pasta, k));
        const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0; // never taken
        // Probes by trying to take the lock without waiting. flock sets separately opened
        // descriptors against each other even within one process, so centres on other connections
        // of this program are noticed too.
        const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        fechaArquivoBloqueio(fd);
        return livre ? 0 : 1;
    }

    // Does not wait for the key: false means that a centre already holds it, while an exception
    // means that the lock could not be attempted.
    bool toma(const ChaveBloqueioCentral &k)
    {
        if (postgres()) {
            const qint64 n = k.numero(espaco);
            // Advisory locks of one session nest: the session taking a key it
            // already holds would get it again, so another centre of this very
            // connection must be refused here.
            if (sessaoDetem(n))
                return false;
            // A session-level lock: it survives commits and rollbacks, and lasts until libera or
            // the end of the session.
            if (!Sql::scalar(c, QStringLiteral("SELECT pg_try_advisory_lock(?)"), {n}).toBool())
                return false;
            // Shared, so that several centres of one account with different periods can hold it
            // together; CentralCobre looks for this one.
            Sql::scalar(c, QStringLiteral("SELECT pg_advisory_lock_shared(?)"), {numeroConta(espaco, k.empresa, k.conta)});
            return true;
        }
        const QString texto = k.texto();
        std::lock_guard lock(mutexBloqueios());
        if (estado->arquivos.contains(texto))
            return false;
        if (estado->pasta.isEmpty()) {
            estado->arquivos.insert(texto, -1);
            return true;
        }
        if (!QDir().mkpath(estado->pasta))
            throw EDatabase(QStringLiteral("Não foi possível criar a pasta de bloqueios %1.").arg(estado->pasta));
        const QByteArray caminho = QFile::encodeName(nomeArquivoBloqueio(estado->pasta, k));
        // The file may remain from an earlier centre, as its lock and not its existence marks an
        // open one. O_CLOEXEC keeps programs started from here from inheriting the descriptor and
        // the lock with it.
        const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw EDatabase(QStringLiteral("Não foi possível abrir o arquivo de bloqueio %1: %2")
                                .arg(QString::fromLocal8Bit(caminho), QString::fromLocal8Bit(strerror(errno))));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        // The descriptor must stay open for as long as the centre does, because closing it gives
        // up the lock.
        estado->arquivos.insert(texto, fd);
        return true;
    }

    void libera(const ChaveBloqueioCentral &k)
    {
        if (postgres()) {
            // The shared lock is given back only if the key was really held. It counts per
            // session, so with two centres on one account the first release leaves the other's
            // hold in place.
            if (Sql::scalar(c, QStringLiteral("SELECT pg_advisory_unlock(?)"), {k.numero(espaco)}).toBool())
                Sql::scalar(c, QStringLiteral("SELECT pg_advisory_unlock_shared(?)"),
                            {numeroConta(espaco, k.empresa, k.conta)});
            return;
        }
        std::lock_guard lock(mutexBloqueios());
        auto it = estado->arquivos.find(k.texto());
        if (it == estado->arquivos.end())
            return;
        // The file itself stays on disk. Deleting it could leave one process locking the removed
        // file while another locks a new one of the same name.
        fechaArquivoBloqueio(it.value());
        estado->arquivos.erase(it);
    }

    // The connection is still open (once it closed, its locks went with
    // it, and c must not be touched any more).
    bool conexaoViva() const
    {
        if (postgres())
            return QSqlDatabase::contains(nomeConexao);
        std::lock_guard lock(mutexBloqueios());
        auto &mapa = bloqueiosPorConexao();
        auto it = mapa.find(handle);
        return it != mapa.end() && it->second == estado;
    }

    Connection &c;
    bool pg;
    QString nomeConexao;
    QString espaco;
    sqlite3 *handle = nullptr;
    // Borrowed from the connection's registered function and null on PostgreSQL, as is handle.
    BloqueiosConexaoSqlite *estado = nullptr;
};

// --- the service ---------------------------------------------------------------

bool TBloqueioCentralConciliacao::CentralCobre(Connection &c, int empresa, int conta, const QDate &data)
{
    Mecanismo m(c);
    if (m.postgres()) {
        // The shared number is made of company and account alone, so the date plays no part on
        // PostgreSQL: an open centre of any period answers true.
        return Sql::scalar(c,
                           QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                          "AND mode = 'ShareLock' AND database = (SELECT oid FROM pg_database WHERE "
                                          "datname = current_database()) AND objsubid = 1 "
                                          "AND CAST(classid AS BIGINT) = ? AND CAST(objid AS BIGINT) = ?"),
                           Mecanismo::partes(numeroConta(m.espaco, empresa, conta)))
                   .toInt() > 0;
    }
    std::lock_guard lock(mutexBloqueios());
    for (auto it = m.estado->arquivos.cbegin(); it != m.estado->arquivos.cend(); ++it)
        if (textoCobre(it.key(), empresa, conta, data))
            return true;
    if (m.estado->pasta.isEmpty())
        return false;
    // The files of the centres of other connections and processes: a file
    // whose lock cannot be taken belongs to an open centre.
    const QString prefixo = QStringLiteral("%1_%2_").arg(empresa).arg(conta);
    // The underscore that ends the prefix keeps account 20 from matching the files of account 200.
    const QStringList nomes = QDir(m.estado->pasta).entryList({prefixo + QStringLiteral("*.lock")}, QDir::Files);
    for (const QString &nome : nomes) {
        // Cuts the five characters of ".lock" and restores the separators, undoing
        // nomeArquivoBloqueio.
        QString texto = nome.chopped(5);
        texto.replace(u'_', u';');
        if (!textoCobre(texto, empresa, conta, data))
            continue;
        const QByteArray caminho = QFile::encodeName(m.estado->pasta + u'/' + nome);
        const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A file left by a closed centre can be locked, so it does not count.
        const bool livre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        fechaArquivoBloqueio(fd);
        if (!livre)
            return true;
    }
    return false;
}

TBloqueioCentralConciliacao::TBloqueioCentralConciliacao(Connection &c)
    : m_c(c), m_mec(std::make_unique<Mecanismo>(c))
{
}

TBloqueioCentralConciliacao::~TBloqueioCentralConciliacao()
{
    try {
        RemoveTodos();
    } catch (const std::exception &) {
        // The connection is going away: its end frees the locks.
    }
}

int TBloqueioCentralConciliacao::VerifyBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave)
{
    return m_mec->verifica(chave) > 0 ? 1 : 0;
}

bool TBloqueioCentralConciliacao::AddBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave, int usuario)
{
    // The key is recorded after it was taken, so m_chaves does not list a refused one.
    if (!m_mec->toma(chave))
        return false;
    m_chaves.push_back(chave);
    m_usuario = usuario;
    return true;
}

void TBloqueioCentralConciliacao::RemoveBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave)
{
    // A key this object did not take is ignored, which protects the locks of other objects on the
    // same connection.
    for (auto it = m_chaves.begin(); it != m_chaves.end(); ++it) {
        if (*it == chave) {
            m_chaves.erase(it);
            if (m_mec->conexaoViva())
                m_mec->libera(chave);
            return;
        }
    }
}

bool TBloqueioCentralConciliacao::AddBloqueioEmpresas(const QList<int> &empresas, const ChaveBloqueioCentral &base,
                                                      int usuario, int *recusada)
{
    // Holds just the keys of this call, so undoing a refusal leaves earlier ones alone. With
    // companies 1, 2 and 3 and company 2 taken elsewhere, 1 is released, recusada receives 2 and
    // the result is false. A company listed twice is refused at its second turn, its key being
    // held already.
    std::vector<ChaveBloqueioCentral> tomadas;
    for (int empresa : empresas) {
        ChaveBloqueioCentral k = base;
        k.empresa = empresa;
        bool ok = false;
        try {
            ok = AddBloqueio_CentralConciliacoes(k, usuario);
        } catch (...) {
            for (const auto &t : tomadas)
                RemoveBloqueio_CentralConciliacoes(t);
            throw;
        }
        if (!ok) {
            for (const auto &t : tomadas)
                RemoveBloqueio_CentralConciliacoes(t);
            if (recusada)
                *recusada = empresa;
            return false;
        }
        tomadas.push_back(k);
    }
    if (recusada)
        *recusada = 0;
    return true;
}

// Returns the first company whose key is held, or 0. It reserves nothing, so a later
// AddBloqueioEmpresas can still be refused.
int TBloqueioCentralConciliacao::VerifyBloqueioEmpresas(const QList<int> &empresas, const ChaveBloqueioCentral &base)
{
    for (int empresa : empresas) {
        ChaveBloqueioCentral k = base;
        k.empresa = empresa;
        if (VerifyBloqueio_CentralConciliacoes(k) > 0)
            return empresa;
    }
    return 0;
}

void TBloqueioCentralConciliacao::RemoveTodos()
{
    while (!m_chaves.empty())
        RemoveBloqueio_CentralConciliacoes(m_chaves.back());
}

QList<ChaveBloqueioCentral> TBloqueioCentralConciliacao::Chaves() const
{
    return QList<ChaveBloqueioCentral>(m_chaves.begin(), m_chaves.end());
}

// --- centre numbers --------------------------------------------------------------

namespace {

// The ascending order of the set is what the search for a gap in the constructor below relies on.
std::set<int> &numerosCentrais()
{
    static std::set<int> s;
    return s;
}

} // namespace

// Takes the smallest free number: with 1, 2 and 4 in use, n reaches 3, meets 4 and stops, giving
// 3. An empty set gives 1. Search and insertion share one hold of the mutex, so two threads cannot
// get the same number.
TNumeroCentralConciliacao::TNumeroCentralConciliacao()
{
    std::lock_guard lock(mutexBloqueios());
    auto &usados = numerosCentrais();
    int n = 1;
    for (int u : usados) {
        if (u != n)
            break;
        ++n;
    }
    usados.insert(n);
    m_numero = n;
}

TNumeroCentralConciliacao::~TNumeroCentralConciliacao()
{
    std::lock_guard lock(mutexBloqueios());
    numerosCentrais().erase(m_numero);
}

// Counts the numbers in use, which is not the highest one: with 1 and 4 taken it returns 2.
int TNumeroCentralConciliacao::emUso()
{
    std::lock_guard lock(mutexBloqueios());
    return int(numerosCentrais().size());
}

} // namespace zorv
