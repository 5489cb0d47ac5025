#pragma once
// TEmpresasMGR: companies, their head offices and branches (TEMPRESAS) and the
// company data valid per month (TEMPRESAS_REF).
//
// A branch names its head office in BDCODMATRIZ; a head office, and a company
// outside any group, has it null or 0. The group of a company is its head
// office with every branch of that head office.
//
// A company's data at a month comes from its TEMPRESAS_REF row with the
// greatest BDREFEMP not after that month. A column that TEMPRESAS_REF does
// not keep, a value it leaves null, and a company with no row valid at that
// month read the register (TEMPRESAS) instead.
//
// Class functions take an owner only to find their connection (see
// ConexaoDoDono): a manager passes itself and stays inside its transaction.
// Column names asked for by name are checked against the tables' real
// columns and never pasted as given; values are always bound.

#include "platform/db/TDAOFactory.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

// A company of a group, as a branch selection lists it.
struct TEmpresaGrupo {
    int codigo = 0;
    QString nome;
    int matriz = 0; // the head office's code; its own code for the head office

    friend bool operator==(const TEmpresaGrupo &, const TEmpresaGrupo &) = default;
};

class TEmpresasMGR : public TDAOFactory {
    Q_OBJECT
public:
    TEmpresasMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                 const QString &tableName = QStringLiteral("TEMPRESAS"), TDataBaseType dbType = dtFireBird,
                 TTypePost typePost = tpTable, const QString &keyField = QString());

    // On the template "tbTEmpresas" of dmQZM (editing) or dmQZMConsulta.
    static TEmpresasMGR *CreateMgr(QObject *owner, bool editing = false);

    // --- the manager's row -----------------------------------------------------
    // Opens the register row of the company; false when it does not exist.
    bool Select_Edit(int empresa);
    int GetCODEMP() const;
    QString GetNOMEMP() const;
    QString GetCNPJEMP() const;
    // The head office as stored (0 for a head office or a company outside any group).
    int GetCODMATRIZ() const;

    // --- companies -------------------------------------------------------------
    static bool fExisteEmpresa(QObject *owner, int empresa);
    // The head office of the company: BDCODMATRIZ when set, else the company
    // itself; 0 when the company does not exist.
    static int GetCodigoMatriz(QObject *owner, int empresa);
    // Whether other companies name this one as their head office.
    static bool getExisteFiliaisEmpresa(QObject *owner, int empresa);
    static bool getExisteFiliaisEmpresa(QObject *owner, const QString &empresa);
    // Whether filial is a branch of empresa (both given as the texts of their
    // edits). aceitaPropria: the company itself is accepted too. A text that
    // is not a code, or a company that does not exist, is no branch.
    static bool getFilialEmpresa(QObject *owner, const QString &empresa, const QString &filial, bool aceitaPropria);

    // The company and its branches, by code (the company first); empty when
    // it does not exist.
    static QList<int> getEmpresasFiliais(QObject *owner, int empresa);
    // The same as the text "1,2,3" that statements and branch selections take.
    static QString getConsultaEmpresasFiliais(QObject *owner, int empresa);
    static QString GetSQLEmpresaMatrizFilial(QObject *owner, int empresa) { return getConsultaEmpresasFiliais(owner, empresa); }
    // The whole group of the company: its head office first, then every branch.
    static QList<int> GetListaEmpresaMatrizFilial(QObject *owner, int empresa);
    // The group with the names valid at the month, for a branch selection.
    static QList<TEmpresaGrupo> getEmpresasGrupo(QObject *owner, int empresa, int referencia = 0);

    // --- entry screen services ---------------------------------------------------
    // fExisteEmpresa (company, show): with mostrar, a company that does not
    // exist is told to the user ("Empresa n não cadastrada.").
    static bool fExisteEmpresa(QObject *owner, int empresa, bool mostrar);
    // getConsultaEmpresasFiliais (company, 1): incluirPropria 1 gives the
    // company and its branches (as above), 0 the branches only.
    static QString getConsultaEmpresasFiliais(QObject *owner, int empresa, int incluirPropria);
    // Whether the company numbers its SPED transactions by hand
    // (BDTRANSACAOMANUAL 'TRUE'); a branch follows its head office.
    static bool GetTransacaoManual(QObject *owner, int empresa);
    // The company's activity start (BDDATAINIATIVEMP); invalid when not set.
    static QDate GetDataInicioAtividade(QObject *owner, int empresa);

    // --- company data ------------------------------------------------------------
    // One column of the company's data valid at the month (yyyymm; 0: the
    // current month). Null when the company does not exist. Throws EDatabase
    // for a column that neither table has.
    static QVariant GetRetornaCampoEmpresaRef(QObject *owner, int empresa, const QString &coluna, int referencia = 0);
    // The same at the current month.
    static QVariant GetRetornaCampoEmpresa(QObject *owner, int empresa, const QString &coluna);
    // The company's plans at the month (0 when it has none).
    static int GetCodigoPlanoContas(QObject *owner, int empresa, int referencia = 0);
    static int GetCodigoPlanoHistoricos(QObject *owner, int empresa, int referencia = 0);
    static int GetCodigoPlanoCentroCustos(QObject *owner, int empresa, int referencia = 0);
    static int GetCODPLANOONLINE(QObject *owner, int empresa, int referencia = 0);
    // The company as the web services know it: BDCODWEB, or its own code
    // when it has none.
    static QString GetCodEmpresaWEB(QObject *owner, int empresa);

    // --- helpers for callers that receive companies as text ---------------------
    // "1, 2,3" → {1, 2, 3}. Throws std::invalid_argument for anything that is
    // not a comma-separated list of positive codes.
    static QList<int> ListaEmpresas(const QString &texto);
    // The month the company data is read at when none is given: the host's
    // reference month, else the month of today.
    static int ReferenciaAtual();
};

} // namespace zorv
