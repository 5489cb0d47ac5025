#pragma once
// TPLANOS_TPLA_ECFMGR: the referential mapping of a chart of accounts
// (PLANOS_TPLA_ECF). One row per base year (BDANO), chart (BDCODPLAPADRAO),
// account (BDCODTPLA) and referential plan (BDCODPLAPADRAOREF) holds the
// account's referential group (BDCODGRUPOCTA, a TGRUPOCTA_ECF code; null:
// none) and referential account (BDCODTPLAREF, an account of
// PLANOS_TPLA_ECF_PADRAO; null: none). BDVALIDARPLANOREF is 1 on every row
// of a chart/plan/year once its mapping was validated; any change through
// UpdateCampoContaECF clears it for the whole chart/plan/year, so an edited
// mapping is validated again.
//
// The grid's list (GetConsultaPlanoEmpresa) is every account of the chart
// with its mapping for the year and plan, when it has one. Its columns:
//   chart:   BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDTIPCTA, BDNOMCTA,
//            BDGRUPOCTA, BDCTACOMP
//   mapping: BDANO, BDCODPLAPADRAOREF, BDCODGRUPOCTA, BDCODTPLAREF,
//            BDVALIDARPLANOREF (null when the account has no row)
//   display: BDNOMEGRUPO (group name), BDCODGRUPOCTAEXP (its file code, 1..5
//            or 9), BDCONTAREF (the referential account code, what the
//            search edit of the grid types), BDCTALONREF and BDNOMCTAREF (its
//            classification and name), BDDTFIMVALIDADE (its end of validity)
// ordered by classification.

#include "platform/accounting/TFiltroLancamentoMGR.h" // TComandoSql
#include "platform/db/TDAOFactory.h"

#include <QVariant>

namespace zorv {

class Connection;

// What narrows the grid's list beyond chart, year and plan. Typed values
// only: a filter never carries statement text.
struct TFiltroPlanoEmpresaECF {
    int conta = 0;                     // only this account of the chart (0: all)
    // The default condition (GetFiltroPadrao): the analytic accounts not yet
    // prepared, i.e. without a referential group, or in a group that takes a
    // referential account (file code other than 05 and 09) without one.
    bool somenteNaoPreparadas = false;
    bool somenteSemGrupo = false;      // accounts without a referential group
    bool isEmpty() const { return conta == 0 && !somenteNaoPreparadas && !somenteSemGrupo; }
};

class TPLANOS_TPLA_ECFMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_ECF"

    TPLANOS_TPLA_ECFMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPLANOS_TPLA_ECFMGR *CreateMgr(QObject *owner, bool editing = false);

    // The columns UpdateCampoContaECF may write.
    static const QStringList &ColunasAlteraveis(); // BDCODTPLAREF, BDCODGRUPOCTA

    // --- the grid's list -----------------------------------------------------------
    // Opens the list (see above) and answers its statement with its bound
    // values, for a screen that installs it as its base query.
    //   exportaZeradas false leaves out the accounts without balance in the
    //     year for the companies: an analytic account without movement in the
    //     year and with a zero opening balance (kept balances, every book and
    //     participant), a title account whose analytic accounts are all so.
    //     Without companies nothing is left out.
    //   empresas: "1,2,3" or "7" (codes separated by commas; empty: none);
    //     any other text throws EDatabase.
    //   contaAjuste > 0: that account is always listed, balance or not.
    TComandoSql GetConsultaPlanoEmpresa(int plano, int ano, int planoReferencial, const TFiltroPlanoEmpresaECF &filtro,
                                        bool exportaZeradas, const QString &empresas, int contaAjuste);
    // The unfiltered list of the chart, year and plan (every account), not opened.
    TComandoSql GetSelectPlanoEmpresa(int plano, int ano, int planoReferencial) const;
    // The grid's quick filter: the accounts not yet prepared.
    static TFiltroPlanoEmpresaECF GetFiltroPadrao();

    // --- writing ------------------------------------------------------------------
    // Writes one column of the account's mapping (creating the row when the
    // account has none), in one transaction:
    //   coluna: "BDCODTPLAREF" (valor: a referential account of the plan, or
    //     empty to clear) or "BDCODGRUPOCTA" (valor: a group code of
    //     TGRUPOCTA_ECF, or empty to clear). Another column, a group or
    //     account that does not exist, or a referential account for an
    //     account whose group's file code is 05 or 09, throws EDatabase and
    //     writes nothing.
    //   apagarContaRef: with BDCODGRUPOCTA, the referential account is
    //     cleared too (always so for a group whose file code is 05 or 09).
    //   replicarTitulo: on entry, whether a title account (kind 0 or 2)
    //     passes the value on to its subordinate accounts (classification
    //     under the title's); on return, true only when the value did reach
    //     at least one subordinate account (false for an analytic account or
    //     a title without subordinates). A subordinate whose group's file code
    //     is 05 or 09 is skipped when the column is BDCODTPLAREF.
    //   sobrescreverSubordinadas: false passes the value only to subordinates
    //     whose column is still empty; true to all of them.
    // Clears BDVALIDARPLANOREF for the chart/plan/year. Each row is written
    // by one statement that touches only the named columns, so a change
    // another session made meanwhile to the other column of the row is kept;
    // the account's kind and classification are read inside the transaction.
    void UpdateCampoContaECF(int planoReferencial, int ano, int plano, int conta, const QString &classificacao,
                             const QString &coluna, const QString &valor, bool &replicarTitulo, bool apagarContaRef,
                             bool sobrescreverSubordinadas);

    // Deletes the whole mapping of the chart, plan and year; answers the rows removed.
    int ExcluirPreparacao(int plano, int planoReferencial, int ano);

    // Opens the rows of the mapping of the chart, plan and year; answers
    // whether there is any (the manager is then not empty).
    bool SelectExistsPreparacao(int plano, int planoReferencial, int ano);

    // --- validation ---------------------------------------------------------------
    // Whether the mapping of the chart, year and plan is validated: no row
    // has BDVALIDARPLANOREF empty or other than 1 (a chart/plan/year without
    // rows counts as validated).
    bool VerificarValidacaoContas(int plano, int ano, int planoReferencial);
    static bool VerificarValidacaoContas(Connection &c, int plano, int ano, int planoReferencial);
    // Marks every row of the chart, plan and year validated.
    static void MarcarValidado(Connection &c, int plano, int ano, int planoReferencial);
};

} // namespace zorv
