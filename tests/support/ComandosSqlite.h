#pragma once
// ComandosSqlite: records every statement an SQLite connection runs, with its
// bound values in place, for tests that check which statement (and which
// index) a path really uses. The trace functions are looked up at run time,
// so a build against an SQLite without them records nothing (ativo() false).

#include "platform/db/Connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <dlfcn.h>
#include <sqlite3.h>

namespace zorv::test {

class ComandosSqlite {
public:
    explicit ComandosSqlite(Connection &c)
    {
        const QVariant v = c.db().driver()->handle();
        m_h = *static_cast<sqlite3 *const *>(v.constData());
        m_trace = reinterpret_cast<Trace>(dlsym(RTLD_DEFAULT, "sqlite3_trace_v2"));
        m_expandida = reinterpret_cast<Expandida>(dlsym(RTLD_DEFAULT, "sqlite3_expanded_sql"));
        m_libera = reinterpret_cast<Libera>(dlsym(RTLD_DEFAULT, "sqlite3_free"));
        if (ativo())
            m_trace(m_h, SQLITE_TRACE_STMT, &ComandosSqlite::chamada, this);
    }
    ~ComandosSqlite()
    {
        if (ativo())
            m_trace(m_h, 0, nullptr, nullptr);
    }
    ComandosSqlite(const ComandosSqlite &) = delete;
    ComandosSqlite &operator=(const ComandosSqlite &) = delete;

    bool ativo() const { return m_trace && m_expandida && m_libera; }
    QStringList comandos;

private:
    using Trace = int (*)(sqlite3 *, unsigned, int (*)(unsigned, void *, void *, void *), void *);
    using Expandida = char *(*)(sqlite3_stmt *);
    using Libera = void (*)(void *);
    static int chamada(unsigned, void *ctx, void *p, void *)
    {
        auto *g = static_cast<ComandosSqlite *>(ctx);
        if (char *sql = g->m_expandida(static_cast<sqlite3_stmt *>(p))) {
            g->comandos << QString::fromUtf8(sql);
            g->m_libera(sql);
        }
        return 0;
    }
    sqlite3 *m_h = nullptr;
    Trace m_trace = nullptr;
    Expandida m_expandida = nullptr;
    Libera m_libera = nullptr;
};

} // namespace zorv::test
