/*
 * Migrates one company's accounting entries inside a single transaction and leaves a run row that
 * tells how it ended. IniciaMigracao opens the transaction, writes the run row and loads the
 * de/para maps and the keys already migrated; the parameters, company and connection must be set
 * before it. PreparaRegistro then skips, refuses or accepts a source line, and LancamentoPostado
 * or TrataLinhaNaoImportada later stores the accepted one under the key reserved for it. Rows wait
 * in batches that FinalizaMigracao flushes before committing with status 1 or 2. A failure is
 * remembered rather than thrown: later rows are dropped, and FinalizaMigracao rolls back and
 * writes a new run row with status 5.
 */
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteDireto.h"
#include "platform/db/Transaction.h"
#include "platform/db/UserCompetence.h"
#include "platform/rtl/Excecao.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QCryptographicHash>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <utility>

namespace zorv {

namespace {

// A missing value becomes a null QVariant, which is stored as NULL and so stays distinct from a
// real 0.
QVariant trataDeParaNulo(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Empty text is stored as NULL. Longer text is cut to tamanho characters so that it fits the
// column: with tamanho 20, a text of 25 characters keeps its first 20.
QVariant trataDeParaTexto(const QString &s, int tamanho)
{
    if (s.isEmpty())
        return QVariant();
    return QVariant(s.left(tamanho));
}

// Rows of one table inserted many per statement, with bound values: a full
// block runs through a statement prepared once, the rest at the end. On
// SQLite the values go straight to SQLite's own interface (a million
// migrated entries would otherwise spend most of their time in the
// generic binding of every value).
class TrataDeParaLoteInsercao {
public:
    // linhasPorBloco decides when adiciona flushes by itself. The reserve is for a whole block, so
    // 7 columns and 200 rows make room for 1400 values.
    TrataDeParaLoteInsercao(QString tabela, QStringList colunas, int linhasPorBloco)
        : m_tabela(std::move(tabela)), m_colunas(std::move(colunas)), m_porBloco(linhasPorBloco)
    {
        m_valores.reserve(m_colunas.size() * m_porBloco);
    }
    ~TrataDeParaLoteInsercao() { finaliza(); }
    TrataDeParaLoteInsercao(const TrataDeParaLoteInsercao &) = delete;
    TrataDeParaLoteInsercao &operator=(const TrataDeParaLoteInsercao &) = delete;

    // The values are appended to one flat list, row after row, so linha must hold exactly one
    // value per column and in the order of colunas. One value more or less would shift the rows
    // that follow it in the block.
    void adiciona(Connection &c, QVariantList linha)
    {
        m_valores.append(std::move(linha));
        if (++m_linhas == m_porBloco)
            descarrega(c);
    }

    // Writes what is waiting and empties the batch; with nothing waiting it does nothing. The rows
    // are cleared only after the insert, so if it throws they stay queued until esquece drops
    // them.
    void descarrega(Connection &c)
    {
        if (m_linhas == 0)
            return;
        // A full block reuses one statement text, while a remainder needs its own. With 200 rows
        // per block, 450 rows run as two full blocks and a last statement of 50 rows.
        const bool bloco = m_linhas == m_porBloco;
        if (bloco && m_sqlBloco.isEmpty())
            m_sqlBloco = sql(m_porBloco);
        const QString comando = bloco ? m_sqlBloco : sql(m_linhas);
        // The 11 characters replaced are the leading "INSERT INTO" that sql() writes, so a change
        // to that prefix must be matched here.
        if (sqlite3 *h = c.sqliteHandle()) {
            executaSqlite(c, h, QString(comando).replace(0, 11, QStringLiteral("INSERT OR ROLLBACK INTO")), bloco);
        } else if (bloco) {
            Sql::prepared(c, m_sqlBloco).exec(m_valores);
        } else {
            Sql::exec(c, comando, m_valores);
        }
        m_valores.clear();
        m_linhas = 0;
    }

    // Drops the waiting rows without writing them. The statement text and the prepared block
    // statement are kept, since they hold no row data and serve the next run.
    void esquece()
    {
        m_valores.clear();
        m_linhas = 0;
    }

private:
    // Builds one INSERT with a group of placeholders per row. The placeholders run row by row, the
    // same order in which adiciona lays out m_valores.
    QString sql(int linhas) const
    {
        const QString umaLinha = QLatin1Char('(') + Sql::marcadores(m_colunas.size()) + QLatin1Char(')');
        QStringList linhasSql;
        linhasSql.reserve(linhas);
        for (int i = 0; i < linhas; ++i)
            linhasSql.append(umaLinha);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(m_tabela, m_colunas.join(QStringLiteral(", ")), linhasSql.join(QStringLiteral(", ")));
    }

    // Finalizing a null statement does nothing in SQLite, so this can run before anything was
    // prepared and again from the destructor. Clearing the handle makes the next full block
    // prepare its statement anew.
    void finaliza()
    {
        sqlite3_finalize(m_sBloco);
        m_sBloco = nullptr;
        m_hBloco = nullptr;
    }

    // OR ROLLBACK: a multi-row INSERT that may abort halfway would otherwise
    // keep a journal of every page it touches, which costs more than the
    // rows; a failure ends the whole transaction instead, which the company's
    // run wants anyway (SqliteDireto begins another for the guards to undo).
    void executaSqlite(Connection &c, sqlite3 *h, const QString &comando, bool bloco)
    {
        sqlite3_stmt *s = nullptr;
        if (bloco) {
            // A prepared statement belongs to the connection it was prepared on. When the handle
            // changes, the old statement is finalized and another is prepared for the new one.
            if (m_hBloco != h) {
                finaliza();
                m_sBloco = SqliteDireto::prepara(c, h, comando);
                m_hBloco = h;
            }
            s = m_sBloco;
        } else {
            s = SqliteDireto::prepara(c, h, comando, false);
        }
        // SQLite numbers its parameters from 1, not 0.
        int i = 1;
        for (const QVariant &v : std::as_const(m_valores)) {
            if (v.isNull()) {
                sqlite3_bind_null(s, i);
            } else {
                // Integer kinds and booleans are bound as 64-bit integers, a boolean thus as 0 or
                // 1. Other kinds go in as the UTF-8 text that toString gives, so a value that must
                // be stored as a number has to arrive as one of these integer types.
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::Bool:
                    sqlite3_bind_int64(s, i, v.toLongLong());
                    break;
                default: {
                    const QByteArray t = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite take its own copy. The byte array ends with
                    // this case, before the statement runs, so a mere pointer to it would dangle.
                    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            ++i;
        }
        const int rc = sqlite3_step(s);
        // The block statement is reset whether or not the step succeeded, because it must be ready
        // for the next block. Clearing the bindings lets go of the copied texts meanwhile. The
        // result code was saved first and is judged below.
        if (bloco) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        // An INSERT without returned rows ends in SQLITE_DONE, so another code means that the
        // block was not stored.
        if (rc != SQLITE_DONE) {
            SqliteDireto::falha(c, h, comando, bloco ? nullptr : s);
        }
        if (!bloco)
            sqlite3_finalize(s);
    }

    QString m_tabela;
    QStringList m_colunas;
    int m_porBloco;
    QString m_sqlBloco;
    // Values of the waiting rows in one flat list; its size is m_linhas times the number of
    // columns.
    QVariantList m_valores;
    int m_linhas = 0;
    // The connection on which m_sBloco was prepared; it is compared before the statement is used
    // again.
    sqlite3 *m_hBloco = nullptr;
    sqlite3_stmt *m_sBloco = nullptr;
};

// The migrated-entry rows of a run (ZORV_TLAN_MIGRACAO), one per source
// line: a million in a large migration. On SQLite they wait as they came and
// their values go straight to SQLite's own interface, a block of rows per
// statement prepared once (no list of generic values built per row and
// taken apart again); elsewhere they go through the generic blocks.
class TrataDeParaLoteMigrados {
public:
    static constexpr int kPorBloco = 100;
    // Must equal the number of names in colunas(), of values in valores() and of binds in
    // vincula(). It also gives the distance between two rows' parameters in a block.
    static constexpr int kColunas = 22;

    TrataDeParaLoteMigrados()
    {
        m_linhas.reserve(kPorBloco);
    }
    ~TrataDeParaLoteMigrados() { finaliza(); }
    TrataDeParaLoteMigrados(const TrataDeParaLoteMigrados &) = delete;
    TrataDeParaLoteMigrados &operator=(const TrataDeParaLoteMigrados &) = delete;

    // One row as it waits: the four numbers that identify the run, and the entry itself. The
    // optional fields and texts are turned into column values only when the row is written.
    struct Linha {
        int planoOnline = 0, codigo = 0, empresa = 0, ordem = 0;
        LancamentoMigrado l; // chave already given
    };

    // Without a SQLite handle the row goes to the generic batch, which flushes by its own count.
    // With one it waits in m_linhas, and the hundredth row triggers the flush.
    void adiciona(Connection &c, Linha linha)
    {
        if (!c.sqliteHandle()) {
            m_generico.adiciona(c, valores(linha));
            return;
        }
        m_linhas.push_back(std::move(linha));
        if (int(m_linhas.size()) == kPorBloco)
            descarrega(c);
    }

    // Both stores are flushed, since which of them holds rows depends on the connection; the empty
    // one costs nothing. Rows are cleared after the last insert, so an exception leaves them for
    // esquece to drop.
    void descarrega(Connection &c)
    {
        m_generico.descarrega(c);
        if (m_linhas.empty())
            return;
        sqlite3 *h = c.sqliteHandle();
        // finaliza must run before m_h changes, as the two statements belong to the old
        // connection. The new handle must be in place before prepara, which reads m_h.
        if (h != m_h) {
            finaliza();
            m_h = h;
        }
        // Just two statement shapes are ever prepared here: a full block and a single row. Of 250
        // rows, 200 go in two blocks of 100 and the last 50 run one by one through m_sUma, so no
        // statement is prepared for an odd count.
        if (int(m_linhas.size()) == kPorBloco) {
            if (!m_sBloco)
                m_sBloco = prepara(c, sql(kPorBloco));
            // Row r starts after r * 22 parameters: row 0 fills 1 to 22, row 3 fills 67 to 88.
            for (int r = 0; r < kPorBloco; ++r)
                vincula(m_sBloco, r * kColunas, m_linhas[std::size_t(r)]);
            executa(c, m_sBloco);
        } else {
            if (!m_sUma)
                m_sUma = prepara(c, sql(1));
            for (const Linha &l : m_linhas) {
                vincula(m_sUma, 0, l);
                executa(c, m_sUma);
            }
        }
        m_linhas.clear();
    }

    void esquece()
    {
        m_linhas.clear();
        m_generico.esquece();
    }

private:
    // The order of this list is a contract: valores() and vincula() supply their values by
    // position, so a column added or moved here must be added or moved in both, and kColunas
    // adjusted.
    static const QStringList &colunas()
    {
        static const QStringList c = {
            QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("BDCODIGO"),      QStringLiteral("BDCODEMP"),
            QStringLiteral("BDORDEM"),          QStringLiteral("BDCHAVE"),       QStringLiteral("BDEDITCHAVE"),
            QStringLiteral("BDDATA"),           QStringLiteral("BDDEBITO"),      QStringLiteral("BDDEBITOARQ"),
            QStringLiteral("BDCODTERCEIROD"),   QStringLiteral("BDCREDITO"),     QStringLiteral("BDCREDITOARQ"),
            QStringLiteral("BDCODTERCEIROC"),   QStringLiteral("BDVALOR"),       QStringLiteral("BDCODTPHI"),
            QStringLiteral("BDHISTARQ"),        QStringLiteral("BDCOMPL"),       QStringLiteral("BDLOTE"),
            QStringLiteral("BDSTATUS"),         QStringLiteral("BDIMPSALDO"),    QStringLiteral("BDCHAVELANC"),
            QStringLiteral("BDCHAVEORIGEM")};
        return c;
    }

    // The row as the generic blocks take it (the statement's columns' order).
    static QVariantList valores(const Linha &x)
    {
        const LancamentoMigrado &l = x.l;
        return {x.planoOnline, x.codigo, x.empresa, x.ordem, l.chave, trataDeParaTexto(l.editChave, 40),
                l.data.isValid() ? Dialect::dateValue(l.data) : QVariant(), trataDeParaNulo(l.debito),
                trataDeParaTexto(l.debitoArq, 100), trataDeParaNulo(l.terceiroD), trataDeParaNulo(l.credito),
                trataDeParaTexto(l.creditoArq, 100), trataDeParaNulo(l.terceiroC), l.valor.raw(),
                trataDeParaNulo(l.historico), trataDeParaTexto(l.historicoArq, 100),
                l.complemento.isEmpty() ? QVariant() : QVariant(l.complemento), trataDeParaNulo(l.lote), l.status,
                l.impSaldo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                l.chaveLancamento ? QVariant(*l.chaveLancamento) : QVariant(), trataDeParaTexto(l.chaveOrigem, 80)};
    }

    static QString sql(int linhas)
    {
        const QString umaLinha = QLatin1Char('(') + Sql::marcadores(kColunas) + QLatin1Char(')');
        QStringList linhasSql;
        for (int i = 0; i < linhas; ++i)
            linhasSql.append(umaLinha);
        // OR ROLLBACK: as in the generic blocks, a failure ends the whole
        // transaction instead of keeping a journal of every page a
        // multi-row statement touches.
        return QStringLiteral("INSERT OR ROLLBACK INTO ZORV_TLAN_MIGRACAO (%1) VALUES %2")
            .arg(colunas().join(QStringLiteral(", ")), linhasSql.join(QStringLiteral(", ")));
    }

    sqlite3_stmt *prepara(Connection &c, const QString &comando) { return SqliteDireto::prepara(c, m_h, comando); }

    // Binds NULL for a missing value, as trataDeParaNulo does on the generic path.
    static void inteiro(sqlite3_stmt *s, int i, const std::optional<int> &v)
    {
        if (v)
            sqlite3_bind_int64(s, i, *v);
        else
            sqlite3_bind_null(s, i);
    }
    // Text cut to the column's size (whole when tamanho is 0), NULL when empty.
    static void texto(sqlite3_stmt *s, int i, const QString &t, int tamanho)
    {
        if (t.isEmpty()) {
            sqlite3_bind_null(s, i);
            return;
        }
        // The cut is made on the characters of the QString, before the conversion to UTF-8.
        // Cutting the bytes instead could split an accented letter, and it would not agree with
        // what trataDeParaTexto stores.
        const QByteArray u = (tamanho > 0 ? QStringView(t).left(tamanho) : QStringView(t)).toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }

    // Binds one row into the 22 parameters that follow base. Since i is raised before each bind,
    // base 0 fills 1 to 22. Each branch must raise i exactly once, even for a NULL; otherwise the
    // later columns receive their neighbour's value.
    static void vincula(sqlite3_stmt *s, int base, const Linha &x)
    {
        const LancamentoMigrado &l = x.l;
        int i = base;
        sqlite3_bind_int64(s, ++i, x.planoOnline);
        sqlite3_bind_int64(s, ++i, x.codigo);
        sqlite3_bind_int64(s, ++i, x.empresa);
        sqlite3_bind_int64(s, ++i, x.ordem);
        sqlite3_bind_int64(s, ++i, l.chave);
        texto(s, ++i, l.editChave, 40);
        if (l.data.isValid()) {
            char data[16];
            int y = 0, m = 0, d = 0;
            l.data.getDate(&y, &m, &d);
            // What the ISO text of the date gives for the years a date edit takes.
            if (y >= 0 && y <= 9999) {
                // The date is zero-padded, so 5 March 2024 becomes "2024-03-05" and sorts as text
                // in date order. The 10 characters and the terminator fit in the 16 bytes, and n
                // is the length without the terminator.
                const int n = std::snprintf(data, sizeof data, "%04d-%02d-%02d", y, m, d);
                sqlite3_bind_text(s, ++i, data, n, SQLITE_TRANSIENT);
            } else {
                const QByteArray u = l.data.toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(s, ++i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        } else {
            sqlite3_bind_null(s, ++i);
        }
        inteiro(s, ++i, l.debito);
        texto(s, ++i, l.debitoArq, 100);
        inteiro(s, ++i, l.terceiroD);
        inteiro(s, ++i, l.credito);
        texto(s, ++i, l.creditoArq, 100);
        inteiro(s, ++i, l.terceiroC);
        // The raw integer of the value is stored, as on the generic path, so no rounding through a
        // floating-point number takes place.
        sqlite3_bind_int64(s, ++i, l.valor.raw());
        inteiro(s, ++i, l.historico);
        texto(s, ++i, l.historicoArq, 100);
        texto(s, ++i, l.complemento, 0);
        inteiro(s, ++i, l.lote);
        sqlite3_bind_int64(s, ++i, l.status);
        // These arrays are static and outlive the statement, which is why SQLITE_STATIC can be
        // used and no copy is made. The lengths 4 and 5 leave out the terminator.
        static const char kSim[] = "TRUE", kNao[] = "FALSE";
        if (l.impSaldo)
            sqlite3_bind_text(s, ++i, kSim, 4, SQLITE_STATIC);
        else
            sqlite3_bind_text(s, ++i, kNao, 5, SQLITE_STATIC);
        if (l.chaveLancamento)
            sqlite3_bind_int64(s, ++i, *l.chaveLancamento);
        else
            sqlite3_bind_null(s, ++i);
        texto(s, ++i, l.chaveOrigem, 80);
    }

    // As the generic blocks: a failure ends the transaction (OR ROLLBACK),
    // and SqliteDireto begins another for the guards to undo.
    void executa(Connection &c, sqlite3_stmt *s)
    {
        SqliteDireto::executa(c, m_h, s, QStringLiteral("INSERT INTO ZORV_TLAN_MIGRACAO"));
    }

    // Nulling both pointers makes descarrega prepare the statements again, and makes a second call
    // harmless.
    void finaliza()
    {
        sqlite3_finalize(m_sBloco);
        sqlite3_finalize(m_sUma);
        m_sBloco = m_sUma = nullptr;
    }

    // Rows waiting on SQLite, in the order in which they were added; on other databases this stays
    // empty and m_generico holds them.
    std::vector<Linha> m_linhas;
    TrataDeParaLoteInsercao m_generico{QStringLiteral("ZORV_TLAN_MIGRACAO"), colunas(), kPorBloco};
    sqlite3 *m_h = nullptr;
    sqlite3_stmt *m_sBloco = nullptr;
    sqlite3_stmt *m_sUma = nullptr;
};

using TrataDeParaResumo = std::array<unsigned char, 20>;

// The map compares the full 20 bytes for equality, so two summaries that share these first bytes
// only meet in a bucket and are still counted apart.
struct TrataDeParaHashResumo {
    std::size_t operator()(const TrataDeParaResumo &r) const noexcept
    {
        // A SHA-1 is spread evenly already: its first bytes are a hash.
        std::size_t h = 0;
        // memcpy is used because the byte array need not be aligned for a size_t. On a 64-bit
        // build it takes the first 8 of the 20 bytes.
        std::memcpy(&h, r.data(), sizeof h);
        return h;
    }
};

// The compare key: the summary in lower-case hex, "#", the occurrence.
QString trataDeParaChaveOrigem(const QByteArray &resumo, int ocorrencia)
{
    static const char digitos[] = "0123456789abcdef";
    const QString numero = QString::number(ocorrencia);
    QString chave(resumo.size() * 2 + 1 + numero.size(), Qt::Uninitialized);
    QChar *out = chave.data();
    for (const char c : resumo) {
        // The unsigned cast matters because a plain char may be negative, and shifting it would
        // give a negative index. Byte 0xaf yields "a" from its high half, then "f" from its low
        // half.
        const auto b = static_cast<unsigned char>(c);
        *out++ = QLatin1Char(digitos[b >> 4]);
        *out++ = QLatin1Char(digitos[b & 0xf]);
    }
    *out++ = QLatin1Char('#');
    for (const QChar c : numero)
        *out++ = c;
    return chave;
}

// A source line taken in by PreparaRegistro whose row waits for the
// posting (or for the worker to refuse it).
struct TrataDeParaPendente {
    qint64 linha = 0;
    qint64 chave = 0;
    QString chaveOrigem;
    bool gravado = false;
};

// The library's own exceptions carry their message as a QString, which is taken as it is. The
// others offer only bytes from what(), which are read in the local 8-bit encoding.
QString trataDeParaMensagem(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const EZorvanta *>(&e))
        return z->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// A larger SQLite page cache while a company's run is open: everything of
// the company stays dirty until the one commit, and a cache that cannot hold
// the pages of the entries and of the migrated-entry rows (whose compare-key
// index grows in no order) spills them to disk and reads them back.
class TrataDeParaCacheCorrida {
public:
    explicit TrataDeParaCacheCorrida(Connection &c) : m_c(c)
    {
        if (c.kind() != DatabaseKind::SQLite)
            return;
        const qint64 atual = Sql::scalar(c, QStringLiteral("PRAGMA cache_size")).toLongLong();
        const qint64 pagina = Sql::scalar(c, QStringLiteral("PRAGMA page_size")).toLongLong();
        // SQLite reports a negative cache_size in KiB and a positive one in pages. So -2000 means
        // 2000 KiB, while 2000 pages of 4096 bytes make 8000 KiB. The page size is taken as at
        // least 512, so a reading of 0 does not make the cache look empty.
        const qint64 kib = atual < 0 ? -atual : atual * std::max<qint64>(pagina, 512) / 1024;
        if (kib >= kKiB)
            return;
        // The former value is kept with its sign, so the restored setting has the same unit as
        // before.
        m_anterior = atual;
        m_mudou = true;
        Sql::exec(c, QStringLiteral("PRAGMA cache_size = -%1").arg(kKiB));
    }
    ~TrataDeParaCacheCorrida()
    {
        if (m_mudou) {
            // A destructor that lets an exception out ends the program, and a cache size that
            // could not be restored affects speed, not data.
            try {
                Sql::exec(m_c, QStringLiteral("PRAGMA cache_size = %1").arg(m_anterior));
            } catch (...) {
            }
        }
    }
    TrataDeParaCacheCorrida(const TrataDeParaCacheCorrida &) = delete;
    TrataDeParaCacheCorrida &operator=(const TrataDeParaCacheCorrida &) = delete;

private:
    static constexpr qint64 kKiB = 1048576;
    Connection &m_c;
    qint64 m_anterior = 0;
    bool m_mudou = false;
};

// State of one run. cache is declared before tx, so that even by the order of destruction the
// transaction ends before the cache shrinks.
struct TTrataDeParaMigracaoLancamentos::Impl {
    std::unique_ptr<TrataDeParaCacheCorrida> cache;
    std::unique_ptr<Transaction> tx;
    // True from IniciaMigracao until FinalizaMigracao takes over; it keeps a second finalize from
    // writing another run row.
    bool aberta = false;
    bool falhou = false;
    QString motivo;
    bool comInconsistencias = false;
    // Stays 0 until the run has ended. FinalizaMigracao reads 0 as "not committed", and Status()
    // prefers this value once it is set.
    int statusFinal = 0;
    // Counters for BDSEQ in the two inconsistency tables, raised before use so that they start at
    // 1. Notes from RegistraInformacao share the first one.
    int seqIncon = 0;
    int seqInconTerceiro = 0;

    // Source code or classification to destination code, loaded once per run so that no line needs
    // a query of its own.
    QHash<int, int> contaPorCodigo, centroPorCodigo;
    QHash<QString, int> contaPorClassificacao, centroPorClassificacao;
    // Source keys that the company has already migrated; filled only when CompararLancamentos is
    // on.
    QSet<QString> migrados;
    // Occurrences per entry summary (SHA-1), a million of them in a large
    // migration: the 20 bytes are the key themselves, nothing allocated
    // per key beyond its node.
    std::unordered_map<TrataDeParaResumo, int, TrataDeParaHashResumo> ocorrencias;
    // Accepted lines in the order PreparaRegistro took them. pendente() searches them by
    // bisection, so the line numbers must not go down from one record to the next.
    std::vector<TrataDeParaPendente> pendentes;
    size_t cursorPendente = 0;

    TrataDeParaLoteMigrados lancamentos;
    TrataDeParaLoteInsercao inconsistencias{
        QStringLiteral("ZORV_MIGRACAO_INCONSISTENCIAS"),
        {QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("BDCODIGOMIGRACAO"), QStringLiteral("BDCODEMP"),
         QStringLiteral("BDORDEM"), QStringLiteral("BDSEQ"), QStringLiteral("BDCHAVE"),
         QStringLiteral("BDINCONSISTENCIA")},
        200};
    TrataDeParaLoteInsercao terceiros{
        QStringLiteral("ZORV_TERCEIRO_MIGRACAO"),
        {QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("BDCODIGO"), QStringLiteral("BDCODEMP"),
         QStringLiteral("BDORDEM"), QStringLiteral("BDCODTER"), QStringLiteral("BDNOMETER"),
         QStringLiteral("BDAPELIDOTER"), QStringLiteral("BDCGCTER"), QStringLiteral("BDSTATUS")},
        200};
    TrataDeParaLoteInsercao inconsistenciasTerceiro{
        QStringLiteral("ZORV_TERCEIRO_INCON_MIGRACAO"),
        {QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("BDCODIGOMIGRACAO"), QStringLiteral("BDCODEMP"),
         QStringLiteral("BDORDEM"), QStringLiteral("BDSEQ"), QStringLiteral("BDCODTER"),
         QStringLiteral("BDINCONSISTENCIA")},
        200};

    // Resets what belongs to the previous run. aberta, tx and cache are left alone, as
    // IniciaMigracao handles those itself.
    void limpa()
    {
        falhou = false;
        motivo.clear();
        comInconsistencias = false;
        statusFinal = 0;
        seqIncon = 0;
        seqInconTerceiro = 0;
        contaPorCodigo.clear();
        centroPorCodigo.clear();
        contaPorClassificacao.clear();
        centroPorClassificacao.clear();
        migrados.clear();
        ocorrencias.clear();
        pendentes.clear();
        cursorPendente = 0;
        lancamentos.esquece();
        inconsistencias.esquece();
        terceiros.esquece();
        inconsistenciasTerceiro.esquece();
    }

    // Drops queued rows but keeps motivo, which FinalizaMigracao still has to write after the
    // rollback.
    void limpaLotes()
    {
        lancamentos.esquece();
        inconsistencias.esquece();
        terceiros.esquece();
        inconsistenciasTerceiro.esquece();
    }

    void descarrega(Connection &c)
    {
        lancamentos.descarrega(c);
        inconsistencias.descarrega(c);
        terceiros.descarrega(c);
        inconsistenciasTerceiro.descarrega(c);
    }

    // Finds the waiting record of a line, or null if the line was not accepted. The pointer refers
    // into the vector, so it must not be kept across a later PreparaRegistro, whose push_back may
    // move the elements.
    TrataDeParaPendente *pendente(qint64 linha)
    {
        // The worker reports the lines in the order they were read.
        while (cursorPendente < pendentes.size() && pendentes[cursorPendente].linha < linha)
            ++cursorPendente;
        if (cursorPendente < pendentes.size() && pendentes[cursorPendente].linha == linha)
            return &pendentes[cursorPendente];
        auto it = std::lower_bound(pendentes.begin(), pendentes.end(), linha,
                                   [](const TrataDeParaPendente &p, qint64 l) { return p.linha < l; });
        if (it != pendentes.end() && it->linha == linha)
            return &*it;
        return nullptr;
    }
};

TTrataDeParaMigracaoLancamentos::TTrataDeParaMigracaoLancamentos(QObject *owner)
    : QObject(owner), m(std::make_unique<Impl>())
{
}

TTrataDeParaMigracaoLancamentos::~TTrataDeParaMigracaoLancamentos()
{
    // A run left open (FinalizaMigracao never called) is rolled back by the guard.
    m->tx.reset();
    m->cache.reset();
}

void TTrataDeParaMigracaoLancamentos::SetConexao(Connection *c)
{
    m_conexao = c;
}

Connection &TTrataDeParaMigracaoLancamentos::Conexao() const
{
    if (m_conexao)
        return *m_conexao;
    // Without a connection of its own, the object asks its parent for one, or itself when it has
    // no parent. The cast is needed because the method is const and the lookup takes a plain
    // pointer.
    return ConexaoDoDono(parent() ? parent() : const_cast<TTrataDeParaMigracaoLancamentos *>(this));
}

// To be called before IniciaMigracao. The parameters choose the maps loaded there, and they are
// also written into the rows, so a change during a run would detach later rows from the run row.
void TTrataDeParaMigracaoLancamentos::SetParametrosTela(const TParametrosTela &p)
{
    m_param = p;
}

// Like the parameters, the company must stay the same from IniciaMigracao to FinalizaMigracao, as
// both the run row and its final update are keyed by it.
void TTrataDeParaMigracaoLancamentos::setCodEmp(int empresa)
{
    m_empresa = empresa;
}

bool TTrataDeParaMigracaoLancamentos::Falhando() const
{
    return m->falhou;
}

// A finished run answers with its stored result. During a run the answer is provisional: 5 after a
// failure, else 2 once an inconsistency was seen, else 1.
int TTrataDeParaMigracaoLancamentos::Status() const
{
    if (m->statusFinal)
        return m->statusFinal;
    if (m->falhou)
        return 5;
    return m->comInconsistencias ? 2 : 1;
}

// Throws nothing for a database error raised inside the try: it is noted through Falhou, and the
// run stays open so that FinalizaMigracao can record it with status 5.
void TTrataDeParaMigracaoLancamentos::IniciaMigracao()
{
    // Ends a transaction left over from an earlier run before its state is cleared and a new one
    // begins.
    m->tx.reset();
    m->limpa();
    m_ordem = 0;
    m_ignorados = 0;
    m_proximaChave = 1;
    m->aberta = true;
    Connection &c = Conexao();
    try {
        m->cache = std::make_unique<TrataDeParaCacheCorrida>(c);
        m->tx = std::make_unique<Transaction>(c);
        // The run's number is one above the highest stored for this plan, migration and company,
        // and 1 for the first. It is read inside the transaction that also inserts the row.
        m_ordem = Sql::scalar(c,
                              QStringLiteral("SELECT COALESCE(MAX(BDORDEM), 0) + 1 FROM ZORV_EMP_TCONF_TLAN_MIGRACAO "
                                             "WHERE BDCODPLANOONLINE = ? AND BDCODIGO = ? AND BDCODEMP = ?"),
                              {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa})
                      .toInt();
        int usuario = m_param.CodUsuario > 0 ? m_param.CodUsuario : UserCompetence::sessionUser(c);
        // The run row goes in with a null status, which FinalizaMigracao fills before the commit.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMP_TCONF_TLAN_MIGRACAO (BDCODPLANOONLINE, BDCODIGO, BDCODEMP, "
                                 "BDORDEM, BDCODSTATUS, BDCODUSUARIO, BDDATAEXECUTADO, BDCONFERIDO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'FALSE')"),
                  {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem, QVariant(),
                   usuario > 0 ? QVariant(usuario) : QVariant(), Dialect::dateValue(QDate::currentDate())});

        {
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDCODTPLADE, BDCTALONDE, BDCODTPLAPARA FROM "
                                                    "ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODPLAPADRAO = ? AND "
                                                    "BDCODPREP = ? AND BDCODTPLAPARA IS NOT NULL"),
                                     {m_param.CodPlanoContas, m_param.DeParaPlanoContas});
            while (q.next()) {
                const int para = q.value(2).toInt();
                // When a code is repeated, the last row read wins, because insert replaces the
                // earlier value. For a classification the first row read wins, because of the
                // contains test.
                m->contaPorCodigo.insert(q.value(0).toInt(), para);
                const QString cl = q.value(1).toString().trimmed();
                if (!cl.isEmpty() && !m->contaPorClassificacao.contains(cl))
                    m->contaPorClassificacao.insert(cl, para);
            }
        }
        // The centre maps stay empty when cost centres are not used; PreparaRegistro then drops
        // the apportionments and does not consult them.
        if (m_param.UtilizarCC) {
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDCODTPCC_DE, BDCTALON_DE, BDCODTPCC_PARA FROM "
                                                    "ZORV_CONF_DE_PARA_CENTRO_CUSTO WHERE BDCODCENTRO = ? AND "
                                                    "BDCODPREP = ? AND BDCODTPCC_PARA IS NOT NULL"),
                                     {m_param.PlanoCentro, m_param.DeParaCC});
            while (q.next()) {
                const int para = q.value(2).toInt();
                m->centroPorCodigo.insert(q.value(0).toInt(), para);
                const QString cl = q.value(1).toString().trimmed();
                if (!cl.isEmpty() && !m->centroPorClassificacao.contains(cl))
                    m->centroPorClassificacao.insert(cl, para);
            }
        }
        // The search covers every earlier run of the company, whatever its plan or migration code.
        // Rows that were refused have status 2 and are left out, so a refused line can be migrated
        // by a later run once its link exists.
        if (m_param.CompararLancamentos && m_empresa > 0) {
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDCHAVEORIGEM FROM ZORV_TLAN_MIGRACAO WHERE BDCODEMP = ? "
                                                    "AND BDSTATUS IN (1, 3) AND BDCHAVEORIGEM IS NOT NULL"),
                                     {m_empresa});
            while (q.next())
                m->migrados.insert(q.value(0).toString());
        }
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
}

// Keeps the first reason, since later failures are often just consequences of it. Nothing is
// rolled back here; that waits for FinalizaMigracao.
void TTrataDeParaMigracaoLancamentos::Falhou(const QString &motivo)
{
    if (!m->falhou)
        m->motivo = motivo;
    m->falhou = true;
}

// With continua false the text becomes the reason for failing the whole run. Otherwise it is
// recorded under key 0, which ties it to no particular entry.
void TTrataDeParaMigracaoLancamentos::SetInconsistenciasMigracao(const QString &texto, bool continua)
{
    if (!continua) {
        Falhou(texto);
        return;
    }
    RegistraInconsistencia(0, texto);
}

// Goes into the inconsistency table but leaves comInconsistencias alone, so a run with nothing but
// such notes still ends with status 1.
void TTrataDeParaMigracaoLancamentos::RegistraInformacao(const QString &texto)
{
    if (m->falhou)
        return;
    try {
        m->inconsistencias.adiciona(Conexao(), {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem,
                                                ++m->seqIncon, qint64(0), texto.left(2000)});
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
}

void TTrataDeParaMigracaoLancamentos::RegistraInconsistencia(qint64 chave, const QString &texto)
{
    // Set before the failure test and before queuing, so the run counts as inconsistent even if
    // the text itself is not stored.
    m->comInconsistencias = true;
    if (m->falhou)
        return;
    try {
        m->inconsistencias.adiciona(Conexao(), {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem,
                                                ++m->seqIncon, chave, texto.left(2000)});
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
}

// Queues an entry and returns its key, also when the run has failed and nothing is queued. Errors
// from the batch become a run failure instead of reaching the caller.
qint64 TTrataDeParaMigracaoLancamentos::RegistraLancamento(const LancamentoMigrado &l)
{
    const qint64 chave = l.chave > 0 ? l.chave : m_proximaChave;
    // Keeps the counter above any key given from outside. With the counter at 5, an entry with key
    // 9 moves it to 10, while a reserved key 3 leaves it at 5.
    m_proximaChave = std::max(m_proximaChave, chave + 1);
    if (l.status == 2)
        m->comInconsistencias = true;
    if (m->falhou)
        return chave;
    try {
        TrataDeParaLoteMigrados::Linha linha{m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem, l};
        linha.l.chave = chave;
        m->lancamentos.adiciona(Conexao(), std::move(linha));
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
    return chave;
}

void TTrataDeParaMigracaoLancamentos::RegistraTerceiro(const TerceiroMigrado &t)
{
    // A third party with a status other than 0 makes the run end with inconsistencies, even if no
    // text is recorded for it.
    if (t.status != 0)
        m->comInconsistencias = true;
    if (m->falhou)
        return;
    try {
        m->terceiros.adiciona(Conexao(), {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem, t.codigo,
                                          trataDeParaTexto(t.nome, 150), trataDeParaTexto(t.apelido, 60),
                                          trataDeParaTexto(t.cgc, 20), t.status});
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
}

void TTrataDeParaMigracaoLancamentos::RegistraInconsistenciaTerceiro(int codTerceiro, const QString &texto)
{
    m->comInconsistencias = true;
    if (m->falhou)
        return;
    try {
        m->inconsistenciasTerceiro.adiciona(Conexao(), {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa,
                                                        m_ordem, ++m->seqInconTerceiro, codTerceiro,
                                                        texto.left(2000)});
    } catch (const std::exception &e) {
        Falhou(trataDeParaMensagem(e));
    }
}

// Ends the run and returns 1, 2 or 5. A call on a run that is not open just returns the current
// status, without touching the database or repeating the messages.
int TTrataDeParaMigracaoLancamentos::FinalizaMigracao()
{
    Connection &c = Conexao();
    if (!m->aberta)
        return Status();
    m->aberta = false;
    if (!m->falhou && m->tx) {
        try {
            // The note has to be queued before the flush, or it would stay behind in the batch.
            if (m_ignorados > 0)
                RegistraInformacao(QStringLiteral("%1 lançamento(s) já importado(s) foram ignorados.").arg(m_ignorados));
            m->descarrega(c);
            // Tested again because RegistraInformacao does not throw: its error would show only in
            // this flag, and the run must then not be committed.
            if (!m->falhou) {
                const int status = m->comInconsistencias ? 2 : 1;
                Sql::exec(c,
                          QStringLiteral("UPDATE ZORV_EMP_TCONF_TLAN_MIGRACAO SET BDCODSTATUS = ? WHERE "
                                         "BDCODPLANOONLINE = ? AND BDCODIGO = ? AND BDCODEMP = ? AND BDORDEM = ?"),
                          {status, m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem});
                m->tx->commit();
                m->tx.reset();
                m->cache.reset();
                // Set after the commit, so an exception on the way leaves it 0 and leads into the
                // failure branch below.
                m->statusFinal = status;
            }
        } catch (const std::exception &e) {
            Falhou(trataDeParaMensagem(e));
        }
    }
    if (m->falhou || !m->statusFinal) {
        // Gives the run a general reason when the failure came without a text, since the message
        // and the stored row both show motivo.
        if (m->motivo.isEmpty())
            m->motivo = QStringLiteral("Processo não realizado.");
        if (m->tx)
            m->tx->rollback();
        m->tx.reset();
        m->cache.reset();
        // Rows still waiting belong to the run just rolled back and must not reach the database
        // with a later flush.
        m->limpaLotes();
        try {
            // A transaction of its own keeps the failed run visible although its data are gone.
            // The number is read again because the first run row was rolled back: if 4 is the
            // highest stored, this row takes 5.
            Transaction t(c);
            m_ordem = Sql::scalar(c,
                                  QStringLiteral("SELECT COALESCE(MAX(BDORDEM), 0) + 1 FROM "
                                                 "ZORV_EMP_TCONF_TLAN_MIGRACAO WHERE BDCODPLANOONLINE = ? AND "
                                                 "BDCODIGO = ? AND BDCODEMP = ?"),
                                  {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa})
                          .toInt();
            const int usuario = m_param.CodUsuario > 0 ? m_param.CodUsuario : UserCompetence::sessionUser(c);
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_EMP_TCONF_TLAN_MIGRACAO (BDCODPLANOONLINE, BDCODIGO, "
                                     "BDCODEMP, BDORDEM, BDCODSTATUS, BDCODUSUARIO, BDDATAEXECUTADO, BDCONFERIDO) "
                                     "VALUES (?, ?, ?, ?, 5, ?, ?, 'FALSE')"),
                      {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem,
                       usuario > 0 ? QVariant(usuario) : QVariant(), Dialect::dateValue(QDate::currentDate())});
            // The sequence 1 and key 0 can be fixed, as the rollback removed the inconsistencies
            // queued under the run and this is the sole row of the new one.
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_MIGRACAO_INCONSISTENCIAS (BDCODPLANOONLINE, "
                                     "BDCODIGOMIGRACAO, BDCODEMP, BDORDEM, BDSEQ, BDCHAVE, BDINCONSISTENCIA) "
                                     "VALUES (?, ?, ?, ?, 1, 0, ?)"),
                      {m_param.CodPlanoOnline, m_param.CodMigracao, m_empresa, m_ordem, m->motivo.left(2000)});
            t.commit();
        } catch (const std::exception &e) {
            // Not even the run row could be kept: the list still says why.
            if (FInconsistencia)
                FInconsistencia->Add_Erro(QStringLiteral("Empresa %1: %2").arg(m_empresa).arg(trataDeParaMensagem(e)));
        }
        m->statusFinal = 5;
    }
    // Tells the user the outcome when a message list is set; the database rows do not depend on
    // it.
    if (FInconsistencia) {
        switch (m->statusFinal) {
        case 1:
            FInconsistencia->Add_Informativo(QStringLiteral("Empresa %1: migração realizada com sucesso.").arg(m_empresa));
            break;
        case 2:
            FInconsistencia->Add_Atencao(
                QStringLiteral("Empresa %1: migração realizada com inconsistências.").arg(m_empresa));
            break;
        default:
            FInconsistencia->Add_Erro(
                QStringLiteral("Empresa %1: processo não realizado. %2").arg(m_empresa).arg(m->motivo));
            break;
        }
    }
    return m->statusFinal;
}

// Text that reads as an integer is looked up by code alone, with no second try by classification.
// So "101" and "0101" both search code 101, while "1.1.01" searches the classifications. A number
// too large for an int also fails the conversion and is searched as a classification.
std::optional<int> TTrataDeParaMigracaoLancamentos::ContaDestino(const QString &contaOrigem) const
{
    const QString t = contaOrigem.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool inteiro = false;
    const int codigo = t.toInt(&inteiro);
    if (inteiro) {
        auto it = m->contaPorCodigo.constFind(codigo);
        return it == m->contaPorCodigo.constEnd() ? std::nullopt : std::optional<int>(*it);
    }
    auto it = m->contaPorClassificacao.constFind(t);
    return it == m->contaPorClassificacao.constEnd() ? std::nullopt : std::optional<int>(*it);
}

// Works as ContaDestino does, on the centre maps: an integer goes by code, other text by
// classification, and blank text or a missing link gives no value.
std::optional<int> TTrataDeParaMigracaoLancamentos::CentroDestino(const QString &centroOrigem) const
{
    const QString t = centroOrigem.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool inteiro = false;
    const int codigo = t.toInt(&inteiro);
    if (inteiro) {
        auto it = m->centroPorCodigo.constFind(codigo);
        return it == m->centroPorCodigo.constEnd() ? std::nullopt : std::optional<int>(*it);
    }
    auto it = m->centroPorClassificacao.constFind(t);
    return it == m->centroPorClassificacao.constEnd() ? std::nullopt : std::optional<int>(*it);
}

// Counts the line as ignored when it answers true, so it must be asked once per line. The total
// appears in the note that FinalizaMigracao adds.
bool TTrataDeParaMigracaoLancamentos::JaMigrado(const QString &chaveOrigem)
{
    if (!m_param.CompararLancamentos || chaveOrigem.isEmpty() || !m->migrados.contains(chaveOrigem))
        return false;
    ++m_ignorados;
    return true;
}

// The summary is stored in BDCHAVEORIGEM and compared by later runs. Changing the fields, their
// order, the trimming or the separator would make lines already migrated look new. The line number
// and the lot take no part, so a line moved within the file keeps its summary.
QByteArray TTrataDeParaMigracaoLancamentos::ResumoRegistro(const RegistroImportado &r)
{
    // Unit separators keep "1|23" and "12|3" apart.
    const QChar sep(0x1f);
    QString t;
    t.reserve(128);
    auto add = [&](const QString &s) {
        t += s.trimmed();
        t += sep;
    };
    add(r.data);
    add(r.debito);
    add(r.credito);
    add(r.participanteDebito);
    add(r.participanteCredito);
    add(r.valor);
    add(r.historico);
    add(r.complemento);
    add(r.documento);
    for (const RateioImportado &ra : r.rateios) {
        add(ra.identificador);
        add(ra.centro);
        add(ra.rateio);
        add(ra.valor);
    }
    return QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Sha1);
}

// Gives the same key PreparaRegistro would store for this record and occurrence, provided that the
// record still has its apportionments.
QString TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(const RegistroImportado &r, int ocorrencia)
{
    return trataDeParaChaveOrigem(ResumoRegistro(r), ocorrencia);
}

// Does the hashing ahead of PreparaRegistro, which then finds the summary ready. It touches the
// record alone and no state of the run.
void TTrataDeParaMigracaoLancamentos::PreparaNaLeitura(RegistroImportado &registro) const
{
    registro.resumoMigracao = ResumoRegistro(registro);
}

// Decides the fate of one source line and fills traducao with the destination codes. Lines must
// come in file order, as occurrences are counted and keys reserved on the way.
DecisaoMigracao TTrataDeParaMigracaoLancamentos::PreparaRegistro(RegistroImportado &registro,
                                                                  TraducaoMigracao &traducao)
{
    // The summary must be taken before the apportionments are cleared further down, as they are
    // part of it. A summary prepared at reading is moved out, which leaves the record's field
    // empty.
    const QByteArray resumo =
        registro.resumoMigracao.isEmpty() ? ResumoRegistro(registro) : std::exchange(registro.resumoMigracao, {});
    TrataDeParaResumo chaveResumo{};
    std::memcpy(chaveResumo.data(), resumo.constData(), std::min<std::size_t>(chaveResumo.size(), std::size_t(resumo.size())));
    // Equal lines are told apart by their count, starting at 1. Counting comes before the checks
    // for skipping: if a file had two equal lines migrated and now has three, "#1" and "#2" are
    // skipped and "#3" is imported.
    const int ocorrencia = ++m->ocorrencias[chaveResumo];
    const QString chaveOrigem = trataDeParaChaveOrigem(resumo, ocorrencia);

    // Lines before the first migrated date are not part of the migration.
    QDate data;
    try {
        data = TImportacaoLancamentoContabilTxtMgr::ConverteData(registro.data, registro.linha);
    } catch (const EImportacao &) {
        // Left to the worker, which refuses the line with its own reason.
    }
    // A date that could not be read leaves data invalid, so the line is not skipped here and goes
    // on to be judged. Lines skipped by date are not added to m_ignorados.
    if (data.isValid() && m_param.MigrarPartirDe.isValid() && data < m_param.MigrarPartirDe)
        return DecisaoMigracao::Ignora;
    if (JaMigrado(chaveOrigem))
        return DecisaoMigracao::Ignora;

    QStringList faltas;
    const QString deb = registro.debito.trimmed(), cre = registro.credito.trimmed();
    // A blank account is no fault at this point; an account that was given but has no link is. The
    // faults are collected rather than stopping at the first, so the user sees the line's missing
    // links together.
    if (!deb.isEmpty()) {
        traducao.debito = ContaDestino(deb);
        if (!traducao.debito)
            faltas << QStringLiteral("Conta %1 sem vínculo no de/para do plano de contas.").arg(deb);
    }
    if (!cre.isEmpty()) {
        traducao.credito = ContaDestino(cre);
        if (!traducao.credito)
            faltas << QStringLiteral("Conta %1 sem vínculo no de/para do plano de contas.").arg(cre);
    }
    // Without cost centres the apportionments are dropped from the record, and semRateios tells
    // the receiver so.
    if (!m_param.UtilizarCC) {
        registro.rateios.clear();
        traducao.semRateios = true;
    } else {
        traducao.centros.reserve(registro.rateios.size());
        for (const RateioImportado &ra : registro.rateios) {
            const QString cc = ra.centro.trimmed();
            std::optional<int> destino = CentroDestino(cc);
            if (!destino && !cc.isEmpty())
                faltas << QStringLiteral("Centro de custo %1 sem vínculo no de/para do plano de centro de custo.")
                              .arg(cc);
            // One entry is added per apportionment, even without a destination, so that centros
            // keeps the same positions as rateios. A blank centre adds an empty entry and no
            // fault.
            traducao.centros.push_back(destino);
        }
    }

    // The key is reserved now, for a refused and an accepted line alike, so keys follow the order
    // of the file even though accepted lines are stored later.
    const qint64 chave = m_proximaChave++;
    // A refused line is still stored with status 2, with the source accounts beside the links that
    // were found. Its faults become separate inconsistency rows under the same key.
    if (!faltas.isEmpty()) {
        LancamentoMigrado l;
        l.chave = chave;
        l.editChave = QString::number(registro.linha);
        l.data = data;
        l.debito = traducao.debito;
        l.credito = traducao.credito;
        l.debitoArq = deb;
        l.creditoArq = cre;
        l.historicoArq = registro.historico.trimmed();
        l.complemento = registro.complemento.trimmed();
        try {
            l.valor = TImportacaoLancamentoContabilTxtMgr::ConverteValor(registro.valor, registro.linha);
        } catch (const EImportacao &) {
        }
        bool loteOk = false;
        const int lote = registro.lote.trimmed().toInt(&loteOk);
        if (loteOk)
            l.lote = lote;
        l.status = 2;
        l.chaveOrigem = chaveOrigem;
        RegistraLancamento(l);
        for (const QString &f : faltas)
            RegistraInconsistencia(chave, f);
        return DecisaoMigracao::Recusa;
    }
    // Nothing is written yet for an accepted line; its row is recorded when the posting or a
    // refusal is reported.
    m->pendentes.push_back({registro.linha, chave, chaveOrigem, false});
    return DecisaoMigracao::Importa;
}

// Stores a line that was refused after being accepted, or that did not pass through
// PreparaRegistro. It returns true in either case, even when the run has already failed.
bool TTrataDeParaMigracaoLancamentos::TrataLinhaNaoImportada(const RegistroImportado &registro, const QString &motivo)
{
    TrataDeParaPendente *p = m->pendente(registro.linha);
    qint64 chave = 0;
    QString chaveOrigem;
    // The reserved key and source key are used just once. A line that is not waiting, or already
    // has its row, gets a fresh key and no source key.
    if (p && !p->gravado) {
        p->gravado = true;
        chave = p->chave;
        chaveOrigem = p->chaveOrigem;
    } else {
        chave = m_proximaChave++;
    }
    LancamentoMigrado l;
    l.chave = chave;
    l.editChave = QString::number(registro.linha);
    // The line may have been refused because of this very date or value, so a conversion error is
    // swallowed and the row is kept without it.
    try {
        l.data = TImportacaoLancamentoContabilTxtMgr::ConverteData(registro.data, registro.linha);
    } catch (const EImportacao &) {
    }
    l.debitoArq = registro.debito.trimmed();
    l.creditoArq = registro.credito.trimmed();
    l.historicoArq = registro.historico.trimmed();
    l.complemento = registro.complemento.trimmed();
    try {
        l.valor = TImportacaoLancamentoContabilTxtMgr::ConverteValor(registro.valor, registro.linha);
    } catch (const EImportacao &) {
    }
    l.status = 2;
    l.chaveOrigem = chaveOrigem;
    RegistraLancamento(l);
    RegistraInconsistencia(chave, motivo);
    return true;
}

// Records a posted entry with status 1, under the key reserved for its source line. When one line
// produces several postings, the first is kept as the line's row and the others are passed over.
void TTrataDeParaMigracaoLancamentos::LancamentoPostado(const LancamentoPostadoMigracao &p)
{
    TrataDeParaPendente *pend = m->pendente(p.linha);
    if (pend && pend->gravado)
        return; // an extra value of a line already kept
    LancamentoMigrado l;
    // For a line that is not waiting, the source key stays empty and is stored as NULL, so later
    // runs cannot recognise it as migrated.
    if (pend) {
        pend->gravado = true;
        l.chave = pend->chave;
        l.chaveOrigem = pend->chaveOrigem;
    }
    l.editChave = QString::number(p.linha);
    l.data = p.data;
    l.debito = p.debito;
    l.credito = p.credito;
    l.terceiroD = p.terceiroD;
    l.terceiroC = p.terceiroC;
    l.historico = p.historico;
    l.debitoArq = p.debitoArq;
    l.creditoArq = p.creditoArq;
    l.historicoArq = p.historicoArq;
    l.complemento = p.complemento;
    l.valor = p.valor;
    // A lot that is not an integer is left out instead of being stored as 0.
    bool loteOk = false;
    const int lote = p.lote.toInt(&loteOk);
    if (loteOk)
        l.lote = lote;
    l.status = 1;
    // Links the migrated row to the entry that was actually posted; rows recorded with status 2 in
    // this code have no such link.
    l.chaveLancamento = p.chave;
    RegistraLancamento(l);
}

// A posting failure condemns the whole company run: rows already queued or written are undone by
// the rollback in FinalizaMigracao.
void TTrataDeParaMigracaoLancamentos::FalhaPostagem(const QString &motivo)
{
    Falhou(motivo);
}

} // namespace zorv
