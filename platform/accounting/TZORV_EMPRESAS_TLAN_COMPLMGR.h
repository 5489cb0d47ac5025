#pragma once
// TZORV_EMPRESAS_TLAN_COMPLMGR: complements too long for the entry row.
//
// BDCOMPL of ZORV_EMPRESAS_TLAN holds C_TAMANHO_COMPL_LANCAMENTO characters.
// A longer complement is kept whole in ZORV_EMPRESAS_TLAN_COMPL (one row per
// entry) and BDCOMPL of the entry is left empty; a complement that fits is
// kept in BDCOMPL and the entry has no long row. The full complement of an
// entry is therefore BDCOMPL when it is not empty, else the long row's.

#include "platform/db/TDAOFactory.h"

#include <QString>

namespace zorv {

// The size of BDCOMPL in ZORV_EMPRESAS_TLAN (VARCHAR(200)): a complement
// longer than this goes to ZORV_EMPRESAS_TLAN_COMPL.
inline constexpr int C_TAMANHO_COMPL_LANCAMENTO = 200;

class TZORV_EMPRESAS_TLAN_COMPLMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TLAN_COMPL"

    TZORV_EMPRESAS_TLAN_COMPLMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // The flags after the first are accepted for the callers that pass them.
    static TZORV_EMPRESAS_TLAN_COMPLMGR *CreateMgr(QObject *owner, bool editing = false, bool flag2 = false,
                                                   bool flag3 = false);

    // The select expression of the full complement, for a statement that
    // reads the entry as aliasLancamento left-joined with its long row as
    // aliasComplemento:
    //   GetComplementoCampoSelect("LAN", "COMPL", "BDCOMPL", true)
    //   → "COALESCE(NULLIF(LAN.BDCOMPL, ''), COMPL.BDCOMPL) AS BDCOMPL"
    // Without comAlias the " AS column" is left out. The names must be plain
    // identifiers (letters, digits, underscore); anything else raises
    // EDatabase, so no text from outside reaches a statement.
    static QString GetComplementoCampoSelect(const QString &aliasLancamento, const QString &aliasComplemento,
                                             const QString &coluna, bool comAlias);

    // Stores the entry's long complement (inserts or replaces its row). The
    // entry must exist by the end of the caller's transaction. owner: whose
    // connection to use (ConexaoDoDono), null for this manager's.
    void CriarRegistro(QObject *owner, int empresa, qint64 chave, const QString &complemento);
    // Removes the entry's long row, when it has one.
    void DeleteRegistro(QObject *owner, int empresa, qint64 chave);
    // The long complement of the entry; empty when it has none.
    QString GetComplemento(int empresa, qint64 chave);

    // The full complement of an entry (BDCOMPL, else the long row); empty
    // when the entry does not exist.
    static QString ComplementoCompleto(Connection &c, int empresa, qint64 chave);

    // The same writes on a given connection (inside its transaction): the
    // entry manager keeps long complements through them.
    static void GravaComplemento(Connection &c, int empresa, qint64 chave, const QString &complemento);
    static void ApagaComplemento(Connection &c, int empresa, qint64 chave);
};

} // namespace zorv
