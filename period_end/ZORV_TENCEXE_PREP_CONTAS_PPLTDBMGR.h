#pragma once
// The accounts to close of each political-parties preparation
// (ZORV_TENCEXE_PREP_CONTAS_PPLT): plan, key, kind, chart and account
// (BDCTAENC, a title account of the chart's result groups).

#include "platform/db/TDAOFactory.h"

#include <QHash>
#include <QList>

namespace zorv {

class Connection;

// An account already prepared for a kind: the preparation that owns it and
// its classification in the chart.
struct ContaPreparadaPartido {
    int chave = 0;
    int conta = 0;
    QString classificacao;
};

class TZORV_TENCEXE_PREP_CONTAS_PPLTMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TENCEXE_PREP_CONTAS_PPLT"

    explicit TZORV_TENCEXE_PREP_CONTAS_PPLTMGR(QObject *owner, TTypePost typePost = tpTable);
    static TZORV_TENCEXE_PREP_CONTAS_PPLTMGR *CreateMgr(QObject *owner, bool editing = false);

    // The accounts of one preparation (field BDCTAENC), by account.
    void carregaContasPreparadas(int planoOnline, int plano, int tipo, int chave);

    // The rows of one preparation whatever its chart (the screen edits them).
    void AbreContasDaPreparacao(int planoOnline, int tipo, int chave);

    // Opens on dao the accounts a political-parties preparation may close:
    // the title accounts (BDTIPCTA 0) of the chart's result groups 3, 4 and 5,
    // by classification, with CONTA, BDCTALON, BDNOMCTA.
    static void AbreContasTitulosResultado(TDAOFactory &dao, int plano);

    // Every account prepared for the plan's kind, with its owner and
    // classification (from the chart of the row), by account code.
    static QList<ContaPreparadaPartido> ContasPreparadasDoTipo(Connection &c, int planoOnline, int tipo);

    // Replaces the accounts of one preparation (joins the caller's
    // transaction): the preparation's rows go, one row per account comes.
    static void SalvaContas(Connection &c, int planoOnline, int tipo, int chave, int plano, const QList<int> &contas);
};

// Whether a list item (account code, classification) counts as prepared:
// its code is among the rows, or some row's classification begins with the
// item's (an account below it is prepared).
bool ContaJaPreparada(const QList<ContaPreparadaPartido> &preparadas, int conta, const QString &classificacao);
// Prepared in another preparation than the one being edited (chaveEditada,
// 0 when none is): some row that makes the item prepared belongs to another
// key. Such items are greyed and cannot be ticked.
bool ContaPreparadaEmOutra(const QList<ContaPreparadaPartido> &preparadas, int conta, const QString &classificacao,
                           int chaveEditada);

} // namespace zorv
