#pragma once
// TVALIDACAOSPED_AGENDAMENTOSMGR: requests for the automatic SPED runs.
//
// An export screen asks for the automatic validation of a SPED for some
// companies and a period; the request is recorded here, one row per company
// in TVALIDACAOSPED_AGENDAMENTOS, and the runner outside the module takes it
// from there. A company has one waiting request per kind and period: asking
// again refreshes its time instead of queueing a second run.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

namespace zorv {

class Connection;

enum TTiposValidacao : int {
    tvFiscal = 1,
    tvContribuicoes = 2,
    tvECD = 3,
    tvECF = 4,
};

struct TParamsAgendamento {
    QList<int> Empresas;
    QDate DataInicial;
    QDate DataFinal;
    int Referencia = 0;          // the year of the period
    TTiposValidacao Tipo = tvECD;
    QDateTime QuandoExecutar;    // invalid: as soon as the runner can
};

class TVALIDACAOSPED_AGENDAMENTOSMGR {
public:
    // A waiting or past request of one company.
    struct Agendamento {
        int codigo = 0;
        int empresa = 0;
        int tipo = 0;
        QDate dataInicial;
        QDate dataFinal;
        int referencia = 0;
        QDateTime quandoExecutar;
        int situacao = 0; // 0 waiting, 1 taken by the runner, 2 done
    };

    // Whether the screen may offer the automatic runs: some company code
    // above 0 in empresas ("1,2,3") and a period that starts no later than it
    // ends, within one year.
    static bool PodeHabilitarSpedAutomatico(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal);

    // Records the request for each company of the record, in one
    // transaction, and answers how many companies it holds. Raises
    // EZorvanta ("Informe ...") when there is no company, the period is not
    // valid or the kind is unknown; a company code not above 0 is refused.
    static int RodarSpedAutomatico(Connection &c, const TParamsAgendamento &params);

    // The waiting requests of a kind (0: every kind), oldest first.
    static std::vector<Agendamento> Pendentes(Connection &c, int tipo = 0);
};

} // namespace zorv
