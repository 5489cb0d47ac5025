#pragma once
// TPLANOS_TPLA_ECF_PADRAOMGR: the accounts of the referential plans
// (PLANOS_TPLA_ECF_PADRAO). Each account belongs to one plan
// (BDCODPLAPADRAOREF), has a code (BDCODTPLAREF, what the mapping stores and
// the search edit types), a classification (BDCTALON, what the files carry),
// its referential group (BDGRPCTA, a TGRUPOCTA_ECF code, with BDNOME the
// group's name) and a validity in years: from BDANOINIVALIDADE on, up to the
// year of BDDTFIMVALIDADE (BDANOFIMVALIDADE; none: still valid).

#include "platform/db/TDAOFactory.h"

#include <QVariant>

namespace zorv {

class Connection;

class TPLANOS_TPLA_ECF_PADRAOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_ECF_PADRAO"

    TPLANOS_TPLA_ECF_PADRAOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPLANOS_TPLA_ECF_PADRAOMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the accounts of the plan valid in the year (ano 0: every year),
    // by classification: BDCODPLAPADRAOREF, BDCODTPLAREF, BDCTALON, BDNOMCTA,
    // BDTIPCTA, BDGRPCTA, BDNOME, BDANOINIVALIDADE, BDANOFIMVALIDADE,
    // BDDTFIMVALIDADE. A client index "iIndex" on BDCODTPLAREF,
    // case-insensitive, serves FindKey. The last argument is kept for the
    // callers' form and must be 0. Answers whether rows came back.
    bool GetConsulta(int planoReferencial, int ano, int reservado = 0);

    // Positions on the account of the open result whose BDCODTPLAREF is the
    // value (through "iIndex"); false, and the cursor unchanged, when absent.
    bool FindKey(const QVariant &contaReferencial);

    // One column of a referential account; null when the account does not
    // exist. The column must be one of ColunasConsultaveis() (any other name
    // throws EDatabase before a statement runs).
    static QVariant GetCampoContaRef(QObject *owner, const QString &coluna, int planoReferencial,
                                     const QVariant &contaReferencial);
    static QVariant GetCampoContaRef(Connection &c, const QString &coluna, int planoReferencial,
                                     const QVariant &contaReferencial);
    static const QStringList &ColunasConsultaveis();

private:
    bool m_indiceCriado = false;
};

} // namespace zorv
