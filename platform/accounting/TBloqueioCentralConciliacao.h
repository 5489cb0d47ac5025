#pragma once
// The lock of the reconciliation centre: one open centre per company,
// account, participant and period.
//
// The key is the five values together; verify, take and release use the same
// key. A lock belongs to the connection (and so to the process) that took it,
// and goes away with it, so a crash or a dropped session never leaves an
// account locked:
//   - PostgreSQL: a session-level advisory lock on a 64-bit number derived
//     from the key and the schema the session works in. The server drops it
//     when the session ends.
//   - SQLite (several processes on one machine sharing the file): flock() on
//     one small file per key in a folder beside the database. The kernel
//     drops it when the process dies; closing the Connection that took it
//     closes the file as well. Every open file is a lock of its own, so two
//     connections of one process exclude each other like two processes do.
//   - An in-memory SQLite database is private to its connection: its locks
//     are kept in memory for that connection only.
//
//     TBloqueioCentralConciliacao bloqueio(conn);
//     if (!bloqueio.AddBloqueioEmpresas({1, 2}, chave, usuario))
//         … "A Central de Conciliações já se encontra aberta …"
//     … the centre works …
//     // released by RemoveTodos() or the destructor
//
// One object per centre: it remembers what it took and gives it back when it
// is destroyed.

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zorv {

class Connection;

// The company, account, participant (0 for none) and period of a centre.
struct ChaveBloqueioCentral {
    int empresa = 0;
    int conta = 0;
    int participante = 0;
    QDate dataIni;
    QDate dataFim;

    bool operator==(const ChaveBloqueioCentral &) const = default;
    // "empresa;conta;participante;yyyy-MM-dd;yyyy-MM-dd": the key as text.
    QString texto() const;
    // The 64-bit number of the key inside a database namespace (the schema).
    qint64 numero(const QString &espaco) const;
};

class TBloqueioCentralConciliacao {
public:
    // c: the connection the locks belong to (the session's, normally).
    // Closing it gives its locks back; this object then only forgets them
    // (it must not be asked anything more).
    explicit TBloqueioCentralConciliacao(Connection &c);
    // Releases every key this object still holds.
    ~TBloqueioCentralConciliacao();
    TBloqueioCentralConciliacao(const TBloqueioCentralConciliacao &) = delete;
    TBloqueioCentralConciliacao &operator=(const TBloqueioCentralConciliacao &) = delete;

    // Above 0 when a centre (of any connection or process, this one
    // included) holds the key; 0 when it is free. Takes nothing.
    int VerifyBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave);
    // Takes the key for this centre, atomically. False when another centre
    // already holds it (nothing is taken then). usuario is the one who
    // opens the centre, kept for messages.
    bool AddBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave, int usuario);
    // Gives the key back when this object holds it; nothing otherwise.
    void RemoveBloqueio_CentralConciliacoes(const ChaveBloqueioCentral &chave);

    // Takes the key for every company of the selection, or nothing: on the
    // first refusal what was taken is given back and false is returned, with
    // the refused company in *recusada when asked. base gives account,
    // participant and period; its company is ignored.
    bool AddBloqueioEmpresas(const QList<int> &empresas, const ChaveBloqueioCentral &base, int usuario,
                             int *recusada = nullptr);
    // The first company of the selection that another centre holds for
    // base's account, participant and period; 0 when none does.
    int VerifyBloqueioEmpresas(const QList<int> &empresas, const ChaveBloqueioCentral &base);
    // Gives back everything this object holds.
    void RemoveTodos();

    // Whether an open centre (of any connection or process, this one
    // included) covers one date of an account of a company: its key has
    // that company and account and its period holds the date. Other writers
    // of reconciliation marks ask this before they store one.
    // On PostgreSQL the keys are numbers that cannot be read back: a centre
    // also holds a shared lock on its company and account, and any centre
    // open on them counts (whatever its period), the safe side.
    static bool CentralCobre(Connection &c, int empresa, int conta, const QDate &data);

    // The keys this object holds, in the order taken.
    QList<ChaveBloqueioCentral> Chaves() const;
    int Usuario() const { return m_usuario; }

private:
    struct Mecanismo;
    Connection &m_c;
    std::unique_ptr<Mecanismo> m_mec;
    std::vector<ChaveBloqueioCentral> m_chaves;
    int m_usuario = 0;
};

// The number of an open centre: unique among the centres open in the
// process, never 0. It tells the rows of one centre apart in the pending
// changes' work table. Given back when the object is destroyed.
class TNumeroCentralConciliacao {
public:
    TNumeroCentralConciliacao();
    ~TNumeroCentralConciliacao();
    TNumeroCentralConciliacao(const TNumeroCentralConciliacao &) = delete;
    TNumeroCentralConciliacao &operator=(const TNumeroCentralConciliacao &) = delete;

    int numero() const { return m_numero; }
    // How many numbers are given out now (for tests).
    static int emUso();

private:
    int m_numero;
};

} // namespace zorv
