#pragma once
// The marks an open reconciliation centre has made and not yet applied: one
// state per entry side ("company;key;side", side 0 debit, 1 credit), mirrored
// row by row into the connection's temporary work table
// TMP_ZORV_CENTRAL_CONCILIACAO so that the centre's selects can join the
// pending states on the server.
//
// Invariant: outside a queue, every key of the dictionary has exactly one
// row with the same company, key, side and state under the centre's number,
// and no other row carries that number.
//
// Single marks run their statement at once. Many changes are queued:
//
//     pendentes.StartTransaction();
//     for (…) pendentes.SetValue(chave, estado);   // or Delete
//     pendentes.EndTransaction();                  // one transaction
//
// A queue that fails to run leaves the dictionary and the work table as they
// were before it opened (the dictionary changes made while queuing are
// undone) and shows the database's message.

#include "platform/db/Connection.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// An entry side taken from its key text: the digits of each part.
struct TChaveLadoConciliacao {
    int empresa = 0;
    qint64 chave = 0;
    int lado = 0; // 0 debit, 1 credit

    // Splits "12;4711;0" at ";" and keeps the digits of each part. Throws
    // EConciliacao when a part is missing or holds no digit.
    static TChaveLadoConciliacao Parse(const QString &key);
    // "12;4711;0".
    QString Texto() const;
    static QString Texto(int empresa, qint64 chave, int lado);
};

class TStringList_CentralConciliacao : public QObject {
    Q_OBJECT
public:
    // prOwner frees the object; prCodigoCentral is the centre's number (see
    // TNumeroCentralConciliacao); c the connection of the centre (the
    // session's when null). Creates the work table on the connection when it
    // has none yet.
    TStringList_CentralConciliacao(QObject *prOwner, int prCodigoCentral, Connection *c = nullptr);
    // Deletes the centre's rows of the work table: marks never applied are
    // dropped.
    ~TStringList_CentralConciliacao() override;

    // The temporary work table of a connection (CREATE … IF NOT EXISTS).
    static void CriaTabelaTrabalho(Connection &c);

    void SetValue(const QString &Key, int Value);
    // Removes the key when present and deletes the side's row in any case.
    void Delete(const QString &Key);
    // Ends an open queue (running it), then opens an empty one.
    void StartTransaction();
    // Runs the queue in one transaction and closes it (an empty one is
    // opened first when none is open). False when it failed: the warning was
    // shown and dictionary and work table are as before the queue opened.
    bool EndTransaction();
    // Queues the statement while a queue is open, else runs it at once.
    // A ";" is appended when the text does not end with one.
    void DoSQL(const QString &prSQL, const QVariantList &params = {});

    bool TryGetValue(const QString &key, int &value) const;
    bool ContainsKey(const QString &key) const { return m_valores.contains(key); }
    int Count() const { return int(m_valores.size()); }
    QStringList Keys() const { return m_valores.keys(); }
    const QHash<QString, int> &Valores() const { return m_valores; }

    int CodigoCentral() const { return FCodigoCentral; }
    bool EmTransacao() const { return FTransaction; }
    // The queued statements (texts as they will run).
    QStringList FilaSQL() const;
    // The database message of the last failed queue ("" after a good one).
    QString UltimoErro() const { return m_ultimoErro; }
    Connection &connection() const { return m_c; }

    // For the apply, which removes the applied keys inside its own
    // transaction: deletes the keys' rows of the work table (joining the
    // caller's transaction) and leaves the dictionary alone; after the commit
    // the caller drops them from the dictionary with RemoveDoDicionario.
    void ExcluiDaTabela(const QStringList &keys);
    void RemoveDoDicionario(const QStringList &keys);

private:
    struct Comando {
        QString sql;
        QVariantList params;
    };
    void executa(const Comando &cmd);
    void lembraAntes(const QString &key);

    Connection &m_c;
    int FCodigoCentral = 0;
    bool FTransaction = false;
    std::vector<Comando> FStringListTransaction;
    // Values of the keys touched while queuing, as they were before.
    std::vector<std::pair<QString, std::optional<int>>> m_antes;
    QHash<QString, int> m_valores;
    QString m_ultimoErro;
};

} // namespace zorv
