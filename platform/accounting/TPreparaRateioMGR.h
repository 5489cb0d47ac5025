#pragma once
// TPreparaRateioMGR: the prepared apportionments of the companies
// (ZORV_EMPRESAS_TRAT), the standing split of one account of a company over
// the cost centres of its plan, in percentages.
//
// The rules hold in the manager, inside the Commit's transaction, whoever
// writes: a share of 0 % is refused, and the shares of one (company, chart,
// account, cost-centre plan) total at most 100 %. The total is read from the
// table after this Commit's rows reached it, so two users adding shares to
// the same account at once cannot pass 100 together (on PostgreSQL the
// account's writers are serialised by a transaction lock first).
//
// Percentages are Currency numbers (four decimals, what BDPERC keeps).

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <utility>
#include <vector>

class QObject;

namespace zorv {

// A share the rules refuse; the message is for the user.
class EPreparaRateio : public EZorvanta {
public:
    explicit EPreparaRateio(const QString &mensagem) : EZorvanta(mensagem) {}
};

// One prepared share: a cost centre and its percentage.
// One prepared share, as read from a manager's current row.
struct TPreparaRateio {
    int empresa = 0;         // BDCODEMP
    int planoContas = 0;     // BDCODPLAPADRAO
    int conta = 0;           // BDCODTPLA
    int planoCentros = 0;    // BDCODCENTRO
    int codTpcc = 0;         // BDCODTPCC
    Currency percentual;     // BDPERC, four decimals

    static TPreparaRateio Le(const TDAOFactory &m);
};

struct PreparaRateioItem {
    int tpcc = 0;
    Currency percentual;
};

class TPreparaRateioMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();   // "ZORV_EMPRESAS_TRAT"

    TPreparaRateioMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName = QStringLiteral("tbTRAT"),
                      TTypePost typePost = tpTable);
    // On the template "tbTRAT" of "dmZorvantaEmpresas" (editing) or
    // "dmZorvantaConsultaEmpresas"; without those data modules, no template.
    static TPreparaRateioMGR *CreateMgr(QObject *owner, bool editing = false);

    // True when the company has at least one prepared apportionment. owner:
    // whose connection to use (ConexaoDoDono).
    static bool GetPossuiRateio(QObject *owner, int empresa);

    // The stored total percentage of the account (0 when it has no share).
    Currency getPercentualTotal(int empresa, int plano, int conta, int centro);
    static Currency PercentualTotal(Connection &c, int empresa, int plano, int conta, int centro);

    // The account's shares, in cost-centre order.
    std::vector<PreparaRateioItem> Preparacao(int empresa, int plano, int conta, int centro);
    static std::vector<PreparaRateioItem> Preparacao(Connection &c, int empresa, int plano, int conta, int centro);

    // Stores one share (inserted, or its percentage replaced) in its own
    // transaction, under the rules above (EPreparaRateio).
    void Grava(int empresa, int plano, int conta, int centro, int tpcc, Currency percentual);
    // Removes one share; true when it existed.
    bool Exclui(int empresa, int plano, int conta, int centro, int tpcc);

    // The messages of the rules.
    static QString MensagemPercentualZero();   // "O percentual do rateio deve ser maior que zero."
    static QString MensagemTotalAcima();       // "O total do rateio da conta não pode passar de 100%."

protected:
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    struct Grupo {
        int empresa, plano, conta, centro;
        auto operator<=>(const Grupo &) const = default;
    };
    static std::vector<Grupo> gruposDoLog(const ChangeLog &log);
    static void travaGrupo(Connection &c, const Grupo &g);
    static void validaGrupo(Connection &c, const Grupo &g);
};

} // namespace zorv
