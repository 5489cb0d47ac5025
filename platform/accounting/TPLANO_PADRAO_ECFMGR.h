#pragma once
// TPLANO_PADRAO_ECFMGR: the referential plans (TPLANO_PADRAO_ECF), the
// government's charts of accounts onto which a company maps its own chart for
// the ECD and the ECF, one per kind of legal entity (PJ em Geral, Financeiras,
// Seguradoras, …). The plan code BDCODPLAPADRAOREF is the plan's 1-based
// position in GetListaContaReferencialECF, which is how screens turn a combo
// item into a plan code (item index + 1); BDCODEXP is the code the files
// carry (0000.COD_PLAN_REF); BDAPELIDO the short name shown beside a company.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/TArrayOfArrayOfString.h"

namespace zorv {

class Connection;

class TPLANO_PADRAO_ECFMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "TPLANO_PADRAO_ECF"

    TPLANO_PADRAO_ECFMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPLANO_PADRAO_ECFMGR *CreateMgr(QObject *owner, bool editing = false);

    // Columns of each row of GetListaContaReferencialECF.
    enum ColunaLista { lcCodigo = 0, lcNome = 1, lcApelido = 2, lcCodExp = 3 };

    // The referential plans in code order, one row per plan:
    // [0] BDCODPLAPADRAOREF, [1] BDNOME, [2] BDAPELIDO, [3] BDCODEXP.
    // The owner only gives the connection (ConexaoDoDono).
    static TArrayOfArrayOfString GetListaContaReferencialECF(QObject *owner);
    static TArrayOfArrayOfString GetListaContaReferencialECF(Connection &c);

    // The name (BDNOME) of a plan code in a list of the above; empty when the
    // code is not in the list.
    static QString NomePlano(const TArrayOfArrayOfString &lista, int planoReferencial);
};

} // namespace zorv
