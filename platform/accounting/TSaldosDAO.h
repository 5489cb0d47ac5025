#pragma once
// TSaldosDAO: the balance calculator of the balance inquiry screens. The
// screen hands it the company, the account and the options, then the period
// (two dates, or a range of years), runs the computation and reads the
// amounts of the last one.
//
// Balances are read on the account's nature (groups 1 to 3 — liabilities,
// equity, revenue — credit minus debit, the others debit minus credit), and
// the movement is the current balance less the previous one, so that
// previous + movement = current. A synthetic account sums its analytic
// accounts. The figures are MovimentoConta's over the fiscal book unless
// another is set.
//
// Options without effect here: the currency selection (amounts stay in the
// books' currency) and the sum of formula accounts into the titles (formula
// accounts are the trial balance's; this calculator reads kept balances).

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

namespace zorv {

// The balance kinds a caller may ask of the calculator (GetSaldo).
enum TTipoSaldo {
    tsSaldoAnterior,
    tsSaldoAtual,
    tsSaldoAnteriorDebito,   // the previous balance when it is a debit one (else zero)
    tsSaldoAnteriorCredito,  // the previous balance when it is a credit one, shown positive
    tsSaldoDebito,
    tsSaldoCredito,
    tsMovimento
};

class TSaldosDAO : public QObject {
    Q_OBJECT
public:
    // One month of CalculaSaldosMensais.
    struct SaldoMes {
        int anoMes = 0;      // yyyymm
        Currency debitos;
        Currency creditos;
        Currency atual;      // the balance at the month's end, on the account's nature
    };

    explicit TSaldosDAO(QObject *owner = nullptr) : QObject(owner) {}

    // The connection read: the one set, else the session's.
    void SetConnection(Connection *c) { m_connection = c; }

    void SetCodEmp(int empresa) { m_empresa = empresa; }
    void SetConta(int conta) { m_conta = conta; }
    void SetIgnoraZeramento(bool ignora) { m_ignoraZeramento = ignora; }
    void SetSomaFormulaTitulo(bool soma) { m_somaFormulaTitulo = soma; }
    void SetSelecaoMoedas(bool marcada) { m_selecaoMoedas = marcada; }
    // Whether the cost-centre selection (SetCentrosCusto) narrows the figures.
    void SetSelecaoCentroCusto(bool marcada) { m_selecaoCentroCusto = marcada; }
    void SetCentrosCusto(const QList<int> &centros) { m_centros = centros; }
    // 1 fiscal (the default), 2 corporate.
    void SetContabilizacao(int contabilizacao) { m_contabilizacao = contabilizacao; }
    // Dates as year-month-day texts ("2024-01-31").
    void SetDataInicial(const QString &data) { m_dataInicial = QDate::fromString(data.trimmed(), Qt::ISODate); }
    void SetDataFinal(const QString &data) { m_dataFinal = QDate::fromString(data.trimmed(), Qt::ISODate); }

    // The balances between the two dates. Throws EMovimentoConta for a
    // missing date or a final date before the initial one (nothing is
    // computed: the amounts of the last computation become zeros).
    void CalculaSaldos();
    // The months of the years from anoInicial to anoFinal (at most 100 years;
    // reversed years throw EMovimentoConta). GetSaldoAnterior then gives the
    // balance before the first month, GetSaldoAtual the one after the last.
    void CalculaSaldosMensais(int anoInicial, int anoFinal);

    Currency GetSaldoAnterior() const { return m_anterior; }
    Currency GetSaldoAtual() const { return m_atual; }
    Currency GetSaldoDebito() const { return m_debito; }
    Currency GetSaldoCredito() const { return m_credito; }
    Currency GetMovimento() const { return m_atual - m_anterior; }
    // One amount of the last computation by its kind. The previous balance's
    // debit or credit side reads the balance debit minus credit.
    Currency GetSaldo(TTipoSaldo tipo) const;
    const std::vector<SaldoMes> &GetSaldosMensais() const { return m_meses; }

    bool GetIgnoraZeramento() const { return m_ignoraZeramento; }
    bool GetSomaFormulaTitulo() const { return m_somaFormulaTitulo; }
    bool GetSelecaoMoedas() const { return m_selecaoMoedas; }
    bool GetSelecaoCentroCusto() const { return m_selecaoCentroCusto; }

private:
    Connection &conexao() const;
    void zera();

    Connection *m_connection = nullptr;
    int m_empresa = 0;
    int m_conta = 0;
    int m_contabilizacao = 1;
    bool m_ignoraZeramento = false;
    bool m_somaFormulaTitulo = false;
    bool m_selecaoMoedas = false;
    bool m_selecaoCentroCusto = false;
    QList<int> m_centros;
    QDate m_dataInicial;
    QDate m_dataFinal;
    Currency m_anterior, m_atual, m_debito, m_credito;
    Currency m_anteriorDevedor;   // the previous balance, debit minus credit
    std::vector<SaldoMes> m_meses;
};

} // namespace zorv
