#pragma once
// TZORV_EMPRESAS_TOBSMGR: the notes on entry sides (ZORV_EMPRESAS_TOBS) of a
// reconciliation centre, and the selects of the centre's grid and balance
// work table.
//
// The manager keeps the centre's parameters (FParametersList) and the view
// filter the centre sets before each reload (FParametersFilter). GetSelect
// builds the select of the rows the centre shows: its text, its bound
// values and the types of its computed columns (TSelectConciliacao);
// AbrirSelect opens it on a data-access object. Every value is bound;
// the only names pasted into the text come from the fixed column list.
//
// The notes of the period are loaded into the manager's own data set
// (CarregarObservacoes) and edited there (SetObservacao,
// DeleteObservacao); they reach the table only with CommitRetanning, which
// runs inside the caller's transaction when there is one: the changes stay
// cached until the caller confirms its commit (ConfirmarCommitRetanning),
// so a rolled-back apply leaves them pending.

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"
#include "reconciliation/uParametersList.h"

#include <utility>

namespace zorv {

// A select ready to open: the text, its bound values in order, and the
// types of the result columns a data set cannot learn from the schema.
struct TSelectConciliacao {
    QString SQL;
    QVariantList Params;
    QList<std::pair<QString, FieldType>> Types;
};

class TZORV_EMPRESAS_TOBSMGR : public TDAOFactory {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TOBSMGR(QObject *owner = nullptr);

    // CreateMgr (owner, then three flags the notes manager ignores).
    static TZORV_EMPRESAS_TOBSMGR *CreateMgr(QObject *owner, bool = false, bool = false, bool = false)
    {
        return new TZORV_EMPRESAS_TOBSMGR(owner);
    }

    TParametersList FParametersList;
    TParametersFilter FParametersFilter;
    TLogEvent FLogEvent;
    bool FGravaLog = true;

    // The grid columns, in the order the grid select delivers them.
    static const QStringList &ColunasGrid();
    // The balance columns (grid false), in order.
    static const QStringList &ColunasSaldo();
    // The type of a grid or balance column (String for an unknown name).
    static FieldType TipoColuna(const QString &coluna);

    // Account group (BDGRUPOCTA 0..5) of the centre's account; read from the
    // chart on first use unless set. 1, 2 and 3 are credit-natured.
    int GetGrupoConta();
    void SetGrupoConta(int grupo)
    {
        m_grupoConta = grupo;
        m_grupoContaDe = -1; // kept whatever the account
    }
    static bool GrupoCredor(int grupo) { return grupo == 1 || grupo == 2 || grupo == 3; }

    // grid true: one row per entry side of the account with the grid columns
    // (ColunasGrid), the running balance BDSALDO starting at saldoInicial;
    // grid false: one row per entry of the period with the balance columns
    // (ColunasSaldo), BDDEBCRE 2 when both sides are on the account.
    // Throws EConciliacao on bad parameters (no company, account or dates,
    // a list that is not of integers, a filter or order column not in the
    // fixed lists).
    TSelectConciliacao GetSelect(bool grid, Currency saldoInicial = Currency(), bool flag = true);
    // Declares the column types on dao and opens the select.
    static void AbrirSelect(TDAOFactory &dao, const TSelectConciliacao &select);

    // --- notes ---------------------------------------------------------------
    // Loads the notes of the sides of the period (BDCODEMP, BDCHAVE,
    // BDDEBCRE, BDOBSERVACAO), indexed on company, key and side; cached
    // changes not yet committed are dropped.
    void CarregarObservacoes();
    // The note of a side, or a null QString when there is none.
    QString GetObservacao(int empresa, int chave, int debCre);
    bool TemObservacao(int empresa, int chave, int debCre);
    // Inserts or edits the note of a side in the cache.
    void SetObservacao(int empresa, int chave, int debCre, const QString &texto);
    // Removes the note of a side from the cache; false when there was none.
    bool DeleteObservacao(int empresa, int chave, int debCre);
    // Cached note changes not yet written.
    bool HasChanges() const;
    // Writes the cached changes (and, with FGravaLog, their audit record)
    // in one transaction, joining the caller's when one is open. Without a
    // caller's transaction the cache is confirmed at once; inside one it is
    // confirmed by ConfirmarCommitRetanning after the caller committed.
    // Returns the number of changes written.
    int CommitRetanning();
    // The caller's transaction committed: the written changes are no longer
    // pending.
    void ConfirmarCommitRetanning();
    // Forgets the cached changes.
    void DescartarObservacoes();

private:
    QString sqlLados(bool grid, QVariantList &params, QList<int> &empresas);
    void abrirVazio();
    void indexarObservacoes();
    bool localizar(int empresa, int chave, int debCre);
    void gravarLog(const ChangeLog &log);

    int m_grupoConta = -1;
    int m_grupoContaDe = -1; // the account m_grupoConta was read for
    bool m_indiceObservacoes = false;
};

} // namespace zorv
