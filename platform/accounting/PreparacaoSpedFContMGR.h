#pragma once
// The chart preparations of the digital bookkeeping up to base year 2013
// (SPED, PLANOS_TPLA_SPED) and of the FCont (PLANOS_TPLA_FCONT): per chart of
// accounts and base year, an account of the company's chart is mapped to an
// analytic account of a referential chart and may be given an account group.
//
// The grid of a preparation (GetConsultaPlanoEmpresa) lists every account of
// the chart, one row each, ordered by classification, with the columns
//   BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA (0 synthetic, 1 analytic, 2 "C"),
//   BDDTFIMVALIDADE (inactive from that date), BDNOME (the group's name),
//   BDNOMCTA_SPED / BDNOMCTA_FCONT (the referential account as
//   "classification - name"), and the stored codes BDCODPLA_SPED,
//   BDCODTPLA_SPED, BDCODGRUPOCONTA_SPED (…_FCONT for the FCont).
// Export mode (somenteNaoPreparadas) keeps only the analytic accounts still
// without a referential account.
//
// Saving a cell (UpdateCampo…) takes the text the grid's lookup showed: a
// referential account as "classification - name" of the referential chart,
// a group by its name; an empty text clears the value. When the account is
// a title account (the flag), the value is carried to every account below it
// in the chart (classification starting with its classification and a
// point), synthetic and analytic alike, so that mapping a group of accounts
// is one edit; the title account keeps the value as well. Each save is one
// transaction with one audit record: chart, referential chart, year,
// account, "old para new" ("vazio" for none) and, for a title account,
// whether the value went to its subordinates.
//
// Copies to another base year run in one transaction: the target year's
// rows are replaced. A cancelled or failed copy leaves the target year as it
// was (nothing of the copy stays) and reports no success.

#include "platform/db/TDAOFactory.h"

#include <functional>

namespace zorv {

class Connection;

// What a SPED copy did.
struct ResultadoCopiaPreparacao {
    bool concluida = false;               // false: cancelled, the target year unchanged
    bool planoReferencialMudou = false;   // some row moved to referential chart 2
    int linhas = 0;                       // rows written to the new year
};

class TPLANOS_TPLA_SPEDMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_SPED"

    explicit TPLANOS_TPLA_SPEDMGR(QObject *owner);
    static TPLANOS_TPLA_SPEDMGR *CreateMgr(QObject *owner, bool editing = false);

    // The referential chart of a base year: 1 up to 2011, 2 from 2012 on.
    static int PlanoReferencialDoAno(int ano) { return ano > 2011 ? 2 : 1; }

    // The grid's statement and its bound values.
    static QString SelectConsultaPlanoEmpresa(Connection &c, int plano, int ano, bool somenteNaoPreparadas,
                                              QVariantList &params);
    // Opens the grid (above).
    void GetConsultaPlanoEmpresa(int plano, int ano, bool somenteNaoPreparadas);

    void UpdateCampoCodTPlaContaSped(int plano, int planoReferencial, int conta, int ano, const QString &classificacao,
                                     const QString &texto, bool sintetica);
    void UpdateCampoGrupoContaSped(int plano, int planoReferencial, int conta, int ano, const QString &classificacao,
                                   const QString &texto, bool sintetica);

    // The lookup lists: the analytic accounts of a referential chart as
    // "classification - name" by classification; the groups by code.
    static QStringList ContasReferenciais(Connection &c, int planoReferencial);
    static QStringList Grupos(Connection &c);

    // Deletes the preparation of the chart's year (one transaction, with its
    // audit record); the rows deleted.
    static int ExcluirPreparacao(Connection &c, int plano, int ano);

    // Copies the chart's preparation of anoAtual to novoAno, replacing what
    // novoAno had. A referential account or group 0 is written as null. When
    // novoAno is after 2011, a row whose referential chart is not 2 moves to
    // chart 2: its referential account becomes the chart-2 account of the
    // same classification (none when it had none or chart 2 lacks that
    // classification). continuar is asked after each row written (the rows
    // so far); false cancels: everything is rolled back. Errors are raised
    // after the rollback.
    static ResultadoCopiaPreparacao CopiaPreparacao(Connection &c, int plano, int anoAtual, int novoAno,
                                                    const std::function<bool(int linhas)> &continuar = {});
};

class TPLANOS_TPLA_FCONTMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_FCONT"
    // The one referential chart of the FCont.
    static constexpr int PlanoReferencial = 1;

    explicit TPLANOS_TPLA_FCONTMGR(QObject *owner);
    static TPLANOS_TPLA_FCONTMGR *CreateMgr(QObject *owner, bool editing = false);

    static QString SelectConsultaPlanoEmpresa(Connection &c, int plano, int ano, bool somenteNaoPreparadas,
                                              QVariantList &params);
    void GetConsultaPlanoEmpresa(int plano, int ano, bool somenteNaoPreparadas);

    void UpdateCampoCodTPlaContaFCONT(int plano, int ano, int planoReferencial, int conta, const QString &classificacao,
                                      const QString &texto, bool sintetica);
    void UpdateCampoGrupoContaFCONT(int plano, int ano, int planoReferencial, int conta, const QString &classificacao,
                                    const QString &texto, bool sintetica);

    static QStringList ContasReferenciais(Connection &c);
    static QStringList Grupos(Connection &c);

    static int ExcluirPreparacao(Connection &c, int plano, int ano);

    // Runs SP_ZORV_COPIA_CT_PLANO_FCONT(chart, year, new year) with the audit
    // record in one transaction; the rows copied.
    static int CopiaPreparacao(Connection &c, int plano, int anoAtual, int novoAno);
};

// SP_ZORV_COPIA_CT_PLANO_FCONT(chart, current year, new year): replaces the
// new year's FCont preparation of the chart with a copy of the current
// year's (0 written as null), in one transaction; answers QUANTIDADE, the
// rows copied. Registering twice is harmless.
void RegistraSP_ZORV_COPIA_CT_PLANO_FCONT();
void RemoveSP_ZORV_COPIA_CT_PLANO_FCONT();

} // namespace zorv
