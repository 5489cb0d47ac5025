#pragma once
// TZORV_EMPRESA_TTRANSLANMGR: entries transferred to another company of the
// group (ZORV_EMPRESAS_TRANSLAN: origin company and key, receiving company
// and the key the copy got there).
//
// Transferring an entry copies it into the receiving company (same date,
// accounts, participants, value, book, history, complement, document and
// batch, type "Lançamento transferido para outra empresa", under a new key
// of that company, in that company's chart) and records the pair; the
// origin entry stays where it is. The copy is written through the entry
// manager (validation, kept balances, period locks): an account that the
// receiving company's chart lacks refuses the transfer with ELancamento.
//
// getTransferido opens the manager on the pair the entry belongs to (as
// origin or as copy); the getters read that row.

#include "platform/db/TDAOFactory.h"

#include <QString>

namespace zorv {

class TZORV_EMPRESA_TTRANSLANMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TRANSLAN"

    TZORV_EMPRESA_TTRANSLANMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_EMPRESA_TTRANSLANMGR *CreateMgr(QObject *owner, bool editing = false);

    // The entry was transferred (it is the origin) or is a transferred copy;
    // positions the manager on that pair.
    bool getTransferido(int empresa, qint64 chave);
    // The current pair: origin company and key, receiving company and key.
    int GetCODEMP() const;
    qint64 GetCHAVE() const;
    int GetCODEMPREC() const;
    qint64 GetCHAVEREC() const;

    // Copies the entry into the receiving company and records the pair;
    // returns the copy's key. Refused (ELancamento, nothing written) when
    // the entry does not exist, the receiving company does not exist or is
    // the company itself, or the entry is already transferred (remove the
    // transfer first).
    qint64 setTransferencia(int empresa, qint64 chave, int empresaRecebedora);

    // Forgets the transfer of the origin entry; with excluirCopia the copy in
    // the receiving company is deleted too (kept balances follow). Returns
    // whether there was a transfer.
    bool DeleteTransferido(int empresa, qint64 chave, bool excluirCopia);
};

} // namespace zorv
