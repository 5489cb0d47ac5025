#pragma once
// TCachedSQLMGR<T>: answers a question asked by SQL once per distinct
// statement (its text plus its bound values) and from memory after that.
// A grid that asks "was this row posted?" on every repaint runs each query
// once. The cache owns its TSQLMGR; after a query runs, the callback reads
// the manager's result and says what to keep. Nothing is ever evicted: the
// cache lives as long as its owner (a screen), whose data does not change
// under it except through that screen (which calls Limpa when it does).
//
//     auto *cache = TCachedSQLMGR<bool>::Create(this, [](TSQLMGR &m) { return !m.IsEmpty(); });
//     bool postado = cache->CommandText("select 1 from T where A = ?", {7});

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace zorv {

class Connection;
class TSQLMGR;

// What every instance shares, compiled once.
class TCachedSQLMGRBase : public QObject {
    Q_OBJECT
public:
    explicit TCachedSQLMGRBase(QObject *owner);
    ~TCachedSQLMGRBase() override;

    // The manager the queries run on (owned by the cache).
    TSQLMGR &SQLMgr() const { return *m_sql; }
    // Runs the queries on c instead of the host's connection.
    void SetConnection(Connection *c);
    // How many queries really ran (the rest came from memory).
    int QuantidadeConsultas() const { return m_consultas; }

protected:
    // The key of a statement: its text and the type and value of each bound
    // value, so 1 and "1", or ("a,b") and ("a", "b"), never meet.
    static QString Chave(const QString &sql, const QVariantList &params);
    // Opens the select on the manager.
    void Executa(const QString &sql, const QVariantList &params);

private:
    TSQLMGR *m_sql = nullptr;
    int m_consultas = 0;
};

template <class T>
class TCachedSQLMGR : public TCachedSQLMGRBase {
public:
    // Reads the manager after the query ran and answers the value to keep.
    using TOnSelectCache = std::function<T(TSQLMGR &)>;

    TCachedSQLMGR(QObject *owner, TOnSelectCache onSelect)
        : TCachedSQLMGRBase(owner), m_onSelect(std::move(onSelect))
    {
    }
    static TCachedSQLMGR *Create(QObject *owner, TOnSelectCache onSelect)
    {
        return new TCachedSQLMGR(owner, std::move(onSelect));
    }

    // The stored answer for the statement, or runs it once and keeps the
    // callback's answer.
    T CommandText(const QString &sql, const QVariantList &params = {})
    {
        const QString chave = Chave(sql, params);
        const auto it = m_valores.constFind(chave);
        if (it != m_valores.constEnd())
            return it.value();
        Executa(sql, params);
        T valor = m_onSelect(SQLMgr());
        m_valores.insert(chave, valor);
        return valor;
    }
    // Whether the statement's answer is already kept.
    bool Contem(const QString &sql, const QVariantList &params = {}) const
    {
        return m_valores.contains(Chave(sql, params));
    }
    // Forgets every answer (the data behind them changed).
    void Limpa() { m_valores.clear(); }
    int Tamanho() const { return static_cast<int>(m_valores.size()); }

private:
    TOnSelectCache m_onSelect;
    QHash<QString, T> m_valores;
};

} // namespace zorv
