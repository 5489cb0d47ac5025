#pragma once
// TTransacaoContabil: the keeper of one SPED transaction while entries are
// typed, corrected or deleted.
//
// A SPED transaction groups entries of a company (or of a head office and its
// branches) that must balance: the sum of the values of the entries that have
// a debit account equals the sum of those that have a credit account. Every
// entry of the transaction carries its number in BDTRANSACAO of
// ZORV_EMPRESAS_TLAN and the closed mark BDTRANFECHADA ('TRUE' closed,
// 'FALSE' or null open); the mark is the same on every entry of a
// transaction. Numbers are handed out by TLancamentoMGR::GetTransacaoContabil.
//
// The keeper holds the transaction in FRecordTransacao. The screen changes
// the record in memory while an entry is edited (adds or takes out its value,
// sets the new date, book and closed wish); the database is the truth:
// SetTransacao and UpdateTransacao read the totals from the entries, so a
// record that went wrong in memory is put right by the next call.
//
// Companies are given as text, the way the screens pass them: one code
// ("12") or a comma-separated list ("12,13"); anything else raises
// std::invalid_argument. Statements bind every value.
//
// The keeper works on the connection of its owner (ConexaoDoDono: a manager
// among the owner and its parents, else the session's), or on the one set.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <utility>
#include <vector>

namespace zorv {

class Connection;

// The transaction as the screen sees it. "Atu" is the state it is being
// brought to, "Ant" the state it had when the current entry was loaded.
struct TRecordTransacao {
    qint64 Transacao = 0;        // 0: no transaction is current
    Currency VlrDebito;          // sum of the values of the entries with a debit account
    Currency VlrCredito;         // sum of the values of the entries with a credit account
    Currency VlrDebitoAnt;       // the current entry's value on the debit side as loaded (0 for a new entry)
    Currency VlrCreditoAnt;      // the same on the credit side
    bool TranFechadaAnt = false;
    bool TranFechadaAtu = false;
    bool PodeFechar = true;      // the user allows closing (manual numbering asks)
    QDate DataLancAtu;           // the transaction's entry date
    QDate DataLancAnt;
    int QtdRegistros = 0;        // entries in the transaction
    bool TranOnline = false;     // an entry of the transaction is of a generated (online) type
    bool TranEntreEmp = false;   // the transaction's entries belong to more than one company
    QDate DataExtemporaneoAtu;   // extemporaneous date of the transaction (invalid: none)
    QDate DataExtemporaneoAnt;
    int ContabilizacaoAtu = -1;  // book of the transaction (0 both, 1 fiscal, 2 corporate; -1 none)
    int ContabilizacaoAnt = -1;
};

// What the entries of a transaction add up to, read from the database.
struct TotaisTransacao {
    Currency debito;
    Currency credito;
    int quantidade = 0;
    int empresas = 0;            // distinct companies
    bool fechada = false;        // every entry is marked closed (and there is one)
    bool online = false;         // an entry is of a generated type
    QDate data;                  // the latest entry date
    QDate dataExtemporaneo;      // the extemporaneous date of the latest entry that has one
    int contabilizacao = -1;     // the book of the latest entry (by key)
    bool balanceada() const { return quantidade > 0 && debito == credito; }
};

class TTransacaoContabil : public QObject {
    Q_OBJECT
public:
    explicit TTransacaoContabil(QObject *owner = nullptr);
    static TTransacaoContabil *Create(QObject *owner) { return new TTransacaoContabil(owner); }

    // The connection used (default: the owner's, see above).
    void SetConnection(Connection *c) { m_connection = c; }
    Connection &GetConnection() const;

    TRecordTransacao FRecordTransacao;

    // Forgets the current transaction (Transacao 0, totals 0, books -1).
    void LimpaRecordTransacao();
    bool TemTransacao() const { return FRecordTransacao.Transacao > 0; }

    // The latest open transaction that the user left: the transaction of the
    // user's latest entry (BDCODUSU) of the companies whose transaction is
    // not marked closed, does not balance and holds no entry of a generated
    // type; 0 when there is none. transacaoIgnorada: a number not to offer
    // (0: none).
    qint64 GetTransacaoAbertaUsuario(const QString &empresas, qint64 transacaoIgnorada, int usuario);

    // Makes the transaction current, read from its entries in the companies:
    // totals, count, closed state (Atu and Ant alike), date, extemporaneous
    // date, book, online and inter-company flags; VlrDebitoAnt and
    // VlrCreditoAnt become 0 and PodeFechar True (the screen then records the
    // loaded entry's own values as Ant).
    //  - chaveExcluida > 0: that entry (of the first company of the list) is
    //    left out of the totals and the count (an entry being moved in);
    //  - data, dataExtemporaneo, contabilizacao (invalid or -1: not given):
    //    with usarInformados they replace what the entries say; without it
    //    they are used only when the transaction has no entries yet.
    // A transaction number of 0 or less clears the record. Returns whether
    // the transaction has entries.
    bool SetTransacao(const QString &empresas, qint64 transacao, qint64 chaveExcluida = 0, const QDate &data = QDate(),
                      const QDate &dataExtemporaneo = QDate(), int contabilizacao = -1, bool usarInformados = true);

    // Whether an entry of the transaction has a debit or credit account of a
    // result group (BDGRUPOCTA above 2, in the entry's chart). With
    // apenasOutros the entry `chave` of the first company of the list is not
    // looked at.
    bool GetPertenceGrupoResultado(bool apenasOutros, const QString &empresas, qint64 transacao, qint64 chave);

    // Brings the transaction's entries to the state the screen settled, in
    // one database transaction (joining the caller's):
    //  1. when dataLancAnt is valid and dataLancAtu differs from it, every
    //     entry of the transaction dated otherwise takes dataLancAtu;
    //  2. every entry takes the extemporaneous date dataExtemporaneoAtu
    //     (BDLANCAEXTEMPORANEO 'TRUE'), or loses it when it is invalid;
    //  3. when contabilizacaoAtu >= 0 every entry takes that book;
    //  4. the totals are read again and the transaction is marked closed on
    //     every entry when fecha is set and the totals balance, open
    //     otherwise.
    // Date and book changes go through the entry manager, so kept balances,
    // period locks and the audit follow them (a locked period raises
    // ELancamento and nothing changes). FRecordTransacao takes the totals,
    // count and closed state read (TranFechadaAtu). Returns the closed state.
    bool UpdateTransacao(const QString &empresas, const QString &transacao, bool fecha, const QDate &dataLancAtu,
                         const QDate &dataLancAnt, const QDate &dataExtemporaneoAtu, int contabilizacaoAtu);

    // Reads the totals of the current transaction again (after an entry was
    // deleted or changed elsewhere) without touching dates, books or the
    // closed wish; TranFechadaAtu becomes the stored mark. False when no
    // transaction is current.
    bool RecarregaTotais(const QString &empresas);

    // Takes the current entry out of the totals in memory (a deletion):
    // VlrDebito -= VlrDebitoAnt, VlrCredito -= VlrCreditoAnt (signed, never
    // an absolute value), then both Ant values become 0.
    void RetiraLancamentoDosTotais();

    // Recomputes a transaction from its entries and marks every entry closed
    // exactly when they balance. Returns the closed state (false when the
    // transaction has no entries left).
    bool RecalculaTransacao(const QString &empresas, qint64 transacao);

    // Deletions that touch transactions: remember each (company, transaction)
    // and recompute them all at the end of the deletion process.
    void AddTransacoesExcluidas(int empresa, qint64 transacao);
    // Recomputes the remembered transactions (RecalculaTransacao) and
    // forgets them; returns how many were recomputed.
    int UpdateTransacoesLancExcluidos();

    // The totals of a transaction of the companies (chaveExcluida as above,
    // in empresas.first()).
    static TotaisTransacao Totais(Connection &c, const QList<int> &empresas, qint64 transacao, qint64 chaveExcluida = 0);

    // The companies that share the SPED transaction numbering of a company:
    // its head office (or itself) first, then the head office's branches.
    static QList<int> GrupoNumeracao(Connection &c, int empresa);
    // Recomputes the closed mark of a SPED transaction of the company's
    // numbering group from its entries: every entry closed exactly when
    // they balance. Joins the caller's transaction (the entry manager calls
    // it inside a deletion's). Returns the closed state.
    static bool RecalculaMarcas(Connection &c, int empresa, qint64 transacao);

private:
    Connection *m_connection = nullptr;
    std::vector<std::pair<int, qint64>> m_excluidas;
};

} // namespace zorv
