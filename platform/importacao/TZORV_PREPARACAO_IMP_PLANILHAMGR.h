#pragma once
// The spreadsheet preparations (ZORV_PREPARACAO_IMP_PLANILHA): per online
// plan, the debit and credit accounts (BDCODTPLA of the plan's chart) and
// the history (BDCODTPHI) of each extra value a spreadsheet line may carry
// beside its main value: fine, interest, discount and five more.

#include "platform/db/TDAOFactory.h"

#include <array>

namespace zorv {

class Connection;

// The extra values of a spreadsheet line, in the order of the table's
// column groups (BDMULTA…, BDJUROS…, BDDESC…, BDV1… … BDV5…).
enum TValorAdicionalPlanilha : int {
    vaMulta = 0,
    vaJuros,
    vaDesconto,
    vaValor1,
    vaValor2,
    vaValor3,
    vaValor4,
    vaValor5,
    vaQuantidade
};

// The accounts and history of one extra value; 0 where none is set.
struct ContasValorAdicional {
    int debito = 0;
    int credito = 0;
    int historico = 0;
};

struct PreparacaoImpPlanilha {
    int planoOnline = 0;
    std::array<ContasValorAdicional, vaQuantidade> valores{};
};

class TZORV_PREPARACAO_IMP_PLANILHAMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_PREPARACAO_IMP_PLANILHA"
    // The column-name prefix of an extra value: "BDMULTA", "BDJUROS",
    // "BDDESC", "BDV1" … "BDV5" (followed by "DEB", "CRED", "HIST").
    static QString PrefixoColunas(TValorAdicionalPlanilha valor);

    TZORV_PREPARACAO_IMP_PLANILHAMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_PREPARACAO_IMP_PLANILHAMGR *CreateMgr(QObject *owner, bool editing = false);

    // Lists every preparation with the name of its online plan
    // (BDDESCRICAO_PLANO), by plan.
    bool Select_Consulta();

    // The preparation of an online plan; false (and an empty one) when the
    // plan has none.
    static bool Carrega(Connection &c, int planoOnline, PreparacaoImpPlanilha &out);
    // The chart of accounts of an online plan and the history plan of the
    // companies booked through it (the first such company's); false when
    // the plan does not exist.
    static bool PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas, int *planoHistorico);
};

} // namespace zorv
