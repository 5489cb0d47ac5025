#pragma once
// The destination balances of the I157 mapping grid: for each old account
// row, the books' current balance of the account (and participant) it is
// mapped to, and the difference from the balance the delivered file gave.
//
// Calcula runs the trial balance three times for the companies and period
// chosen (every level, "9999"): per account with the year-end zeroing
// entries left out; per account and participant, likewise; per account and
// participant with the zeroing entries kept. The grid reads them by index
// while it paints (Avalia), never per cell from the database.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace zorv {

class TContasPlanosMGR;

// What one row of the grid shows in its balance columns.
struct TSaldoDestinoI157 {
    bool encontrado = false;  // the destination account is in the per-account set
    Currency saldo;           // |destination balance| (0 when not found)
    QString debCre;           // "D", "C", or "" for zero / not found
    Currency diferenca;       // |old signed − destination signed|
    Currency diferencaAssinada; // old signed − destination signed (debit positive)
    bool vermelho() const { return !diferenca.isZero(); }
};

class TSaldosDestinoI157 : public QObject {
    Q_OBJECT
public:
    explicit TSaldosDestinoI157(QObject *owner = nullptr);

    // The three trial balances (companies "1,2,3", the period, the chart;
    // book: contabilizacao as getBalancete takes it).
    void Calcula(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal, int plano,
                 int contabilizacao = 0);
    bool Calculado() const { return m_calculado; }

    // The rule of one row: ECD group 3 (equity) reads the set with the
    // zeroing entries kept at (account, participant); a row with a
    // participant the participant set; any other the per-account set. A row
    // not found there has a destination balance of 0. The side follows the
    // balance (credit-natured chart groups 1, 2 and 3 read it on their
    // nature, which gives the same side). The difference compares SIGNED
    // balances: 1.000,00 D against a destination of 1.000,00 C is 2.000,00.
    // A row without destination account (conta <= 0) differs by its own
    // balance.
    TSaldoDestinoI157 Avalia(int grupoEcd, int conta, int participante, Currency saldoOriginal,
                             const QString &debCreOriginal) const;

    // The three sets, indexed "BDCODCTA", "BDCODCTA;BDCODTER" and
    // "BDCODCTA;BDCODTER" (participant 0: the account's own row).
    TContasPlanosMGR *FDAOSaldoDestino = nullptr;
    TContasPlanosMGR *FDAOPaticipante = nullptr;
    TContasPlanosMGR *FDAOPartSemIgnZrmt = nullptr;

private:
    bool m_calculado = false;
};

} // namespace zorv
