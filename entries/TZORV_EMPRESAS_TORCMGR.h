#pragma once
// TZORV_EMPRESAS_TORCMGR: the budget (ZORV_EMPRESAS_TORC): twelve monthly
// amounts per company, year, account, cost centre (0 none) and book.
//
// For one company, year, account and cost centre there is either one row
// for both books (book 0) or at most one fiscal and one corporate row. The
// screen checks it before saving (VerificaDuplicidade); the manager checks
// it again inside the transaction that inserts the row, holding back other
// writers of the same account, so two users typing the same budget at once
// never both store it.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <array>

namespace zorv {

class Connection;

// A budget row refused by the duplicate rule (its message for the user).
class EOrcamentoDuplicado : public EZorvanta {
public:
    explicit EOrcamentoDuplicado(const QString &mensagem) : EZorvanta(mensagem) {}
};

// One budget row as the manager's current row holds it.
struct TZORV_EMPRESAS_TORC {
    int empresa = 0;
    int ano = 0;
    int conta = 0;           // BDCODTPLA
    qint64 centroCusto = 0;  // BDCODTPCC, 0 none
    int contabilizacao = 0;  // 0 both books, 1 fiscal, 2 corporate
    std::array<Currency, 12> meses{};
    bool contaRedutora = false;
    int planoContas = 0;     // BDCODPLAPADRAO
    int planoCentros = 0;    // BDCODCENTRO
    // The current row (an empty row when the manager has none).
    static TZORV_EMPRESAS_TORC Le(const TDAOFactory &m);
};

class TZORV_EMPRESAS_TORCMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TORC"

    TZORV_EMPRESAS_TORCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_EMPRESAS_TORCMGR *CreateMgr(QObject *owner, bool editing);

    // The budget rows of the query (company, year, book and cost-centre
    // conditions given as values, not text).
    struct FiltroOrcamento {
        int empresa = 0;
        int ano = 0;
        int contabilizacao = 0;      // 0: every book; else rows of book 0 or this one
        bool porCentroCusto = false; // false: every cost centre
        bool semCentroCusto = false; // rows whose cost centre is 0 or empty
        int planoCentros = 0;
        qint64 centroCusto = 0;
    };
    void GetConsultaOrcamento(const FiltroOrcamento &filtro);
    // The statement GetConsultaOrcamento runs, with its bound values.
    static QString SqlConsultaOrcamento(const FiltroOrcamento &filtro, QVariantList &params);

    // The duplicate rule of a new row: "" when allowed, else the refusal.
    static QString VerificaDuplicidade(Connection &c, int empresa, int ano, int conta, qint64 centroCusto,
                                       int contabilizacao);

    // The name of a cost centre of a plan ("" when there is none).
    static QString NomeCentroCusto(Connection &c, int planoCentros, qint64 centroCusto);
    // The book as the query shows it: "Fiscal" 1, "Societária" 2, else "Ambas".
    static QString NomeContabilizacao(int contabilizacao);

    // The refusals of the duplicate rule.
    static QString MsgDuplicidadeAmbas();          // "Já existe lançamento para esta conta com a contabilização Ambas."
    static QString MsgDuplicidadeContabilizacao(); // "Já existe lançamento para esta conta com esta contabilização."
    static QString MsgDuplicidadeFiscalSocietaria(); // "... com a contabilização Fiscal/Societária."

protected:
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
};

} // namespace zorv
