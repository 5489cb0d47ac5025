#pragma once
// TContasPlanosMGR: the charts of accounts (PLANOS_TPLA) — finding accounts,
// reading their columns, walking classifications. The ledger and balance
// queries of the chart join this class as further operations on the same
// manager and its dataset.
//
// An account is the code BDCODTPLA within the chart BDCODPLAPADRAO, with a
// dotted classification BDCTALON whose level is its number of points plus
// one; BDTIPCTA is 0 for synthetic and 1 for analytic accounts, BDGRUPOCTA
// its group (0 assets, 1 liabilities, 2 equity, 3 and above results).
// Classifications order the chart as texts compared character by character
// ("1.1.02" before "1.1.10", "1.1" before "1.1.01"); charts write their
// segments with leading zeros so that this is the chart's order.
//
// The positioning operations open the manager's dataset on the account found
// and answer whether there was one; the getters read the current row (0 or
// empty when there is none). Class functions take an owner only to find
// their connection (see ConexaoDoDono).

#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

class TContasPlanosMGR : public TDAOFactory {
    Q_OBJECT
public:
    TContasPlanosMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                     const QString &tableName = QStringLiteral("PLANOS_TPLA"), TDataBaseType dbType = dtFireBird,
                     TTypePost typePost = tpTable, const QString &keyField = QString());

    // On the template "tbTPLA" of dmQZM (editing) or dmQZMConsulta.
    static TContasPlanosMGR *CreateMgr(QObject *owner, bool editing = false);

    // --- positioning -------------------------------------------------------------
    // The account of that code, or of that classification.
    bool getConta(int plano, int conta);
    bool getConta(int plano, const QString &classificacao);
    // The same account as getConta by code, opened for editing.
    bool Select_Edit(int plano, int conta);
    // The first and the last account of the chart.
    bool getFirst(int plano);
    bool getLast(int plano);
    // The first account of a group (getContaGrupo(plano, 0): the first asset account).
    bool getContaGrupo(int plano, int grupo);
    // The last account at or under a classification: a synthetic account's
    // last descendant, an analytic account itself.
    bool getLastCtaLon(int plano, const QString &classificacao);
    // One row per company of the list (BDCODEMPFILIAL, BDNOMEMP and the chart
    // BDCODPLAPADRAO valid at the month; 0: the current month), by code.
    bool GetPlanoContasEmpresas(const QList<int> &empresas, int referencia = 0);
    bool GetPlanoContasEmpresas(const QString &empresas, int referencia = 0);

    // --- the current account -----------------------------------------------------
    int GetCODPLAPADRAO() const;
    int GetCODTPLA() const;
    QString GetCTALON() const;
    QString GetNOMCTA() const;
    int GetPARTICIPANTE() const;
    int GetTIPCTA() const;
    int GetGRUPOCTA() const;

    // --- class functions ---------------------------------------------------------
    // One column of an account; null when the account does not exist. The
    // column is named in any case and must be one of ColunasConsultaveis():
    // any other name throws EDatabase before a statement is run.
    static QVariant GetCampoConta(QObject *owner, int plano, int conta, const QString &coluna);
    static const QStringList &ColunasConsultaveis();
    static bool GetExisteConta(QObject *owner, int plano, int conta);
    // A new manager (owned by owner) positioned on the account; its dataset is
    // empty when the account does not exist.
    static TContasPlanosMGR *GetContaDAO(QObject *owner, int plano, int conta);
    // BDTIPCTA of the account (1 analytic); -1 when it does not exist.
    static int getTipoConta(QObject *owner, int plano, int conta);
    // The classification one level up: "1.1.02.001" → "1.1.02"; "" for a
    // first-level classification.
    static QString GetNivelAcimaConta(const QString &classificacao);
    // The level of a classification: its number of points plus one (0 for "").
    static int GetNivelConta(const QString &classificacao);
    // The classification of the nearest account of the chart above this
    // classification (a level with no account of its own is skipped); "" at
    // the top.
    static QString GetGrupoConta(QObject *owner, int plano, const QString &classificacao);
    // The classification under which a participant of a participant account
    // is reported: the account's classification, ".", and the participant's
    // code in nine digits. getClassificacaoParticipante(c, 1) and
    // (c, 999999999) bound every participant of the account.
    static QString getClassificacaoParticipante(const QString &classificacao, int participante);

protected:
    // "BDCTALON" ordered as the chart orders it (byte order on every database).
    QString ordemClassificacao(bool descendente) const;
    bool abrir(const QString &sql, const QVariantList &params);
};

} // namespace zorv
