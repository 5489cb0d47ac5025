#pragma once
// TCentros_TPCCMGR: the cost centres of a cost-centre plan (CENTROS_TPCC).
// A cost centre is the code BDCODTPCC within the plan BDCODCENTRO, with a
// dotted classification BDCTALON whose levels work as an account's do.
//
// The positioning operations open the manager's dataset and answer whether
// it has rows; the getters read the current row (0 or empty when there is
// none).

#include "platform/db/TDAOFactory.h"

#include <QStringList>

namespace zorv {

class TCentros_TPCCMGR : public TDAOFactory {
    Q_OBJECT
public:
    TCentros_TPCCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template "tbTPCC" of dmQZM (editing) or dmQZMConsulta.
    static TCentros_TPCCMGR *CreateMgr(QObject *owner, bool editing = false);

    // The cost centre of that code.
    bool getConta(int plano, int codigo);
    // The cost centres of the plan whose classifications are in the list
    // (a centre and the levels above it, say), in classification order, with
    // BDCODTPCC, BDCTALON and the name as BDNOMTPCC.
    bool getContasNivel(int plano, const QStringList &classificacoes);

    int GetCODTPCC() const;
    QString GetCTALON() const;
    QString GetNOMTPCC() const;

private:
    QString ordemClassificacao() const;
};

} // namespace zorv
