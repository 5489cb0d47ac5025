#pragma once
// TSP_Retorna_Saldo: the balance of an account (of one participant or of a
// participant list) over a set of companies before a date, in fiscal or
// corporate accounting. It reads the kept balances (whole years before
// the date's year from the yearly sums, the months of that year before the
// date's month from the monthly ones) and sums the entries of the days of
// the date's month before the date. The balance is given in the account's
// own sign: debit minus credit for debit-natured groups, credit minus debit
// for credit-natured ones (BDGRUPOCTA 1, 2, 3).

#include "platform/db/Connection.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace zorv {

// A balance asked with bad parameters (companies, date, book).
class ESaldoAnterior : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class TSP_Retorna_Saldo : public QObject {
    Q_OBJECT
public:
    explicit TSP_Retorna_Saldo(QObject *owner = nullptr) : QObject(owner) {}
    static TSP_Retorna_Saldo *Create(QObject *owner) { return new TSP_Retorna_Saldo(owner); }

    // The connection it reads: the one set, else the session's.
    void SetConnection(Connection *c) { m_connection = c; }

    // Computes the balance. empresas: company codes joined by ","; dataIni
    // and dataFim: the date before which the balance is read, as dd/MM/yyyy
    // or yyyy-MM-dd, also mm/dd/yyyy; dataFim ends the period read for the
    // getters below; contabilizacao: 1 fiscal, 2
    // corporate; participante: 0 for every participant (unless
    // participantes lists them); participantes: participant codes joined
    // by ",". The arguments in between are accepted and ignored. Throws
    // EConciliacao on bad arguments.
    void ExecutarSQL(const QString &empresas, int conta, const QString &dataIni, const QString &dataFim,
                     int contabilizacao, bool ignoraZeramento = false, const QString & = QString(), int participante = 0,
                     int = 0, int = 0, bool = false, const QString & = QString(), bool = false,
                     const QString &participantes = QString());
    // The balance computed by the last ExecutarSQL.
    Currency GetSaldoAnterior() const { return m_saldo; }
    // The period from dataIni to dataFim (both included; nothing when dataFim
    // is missing or before dataIni, or with several participants): its
    // debits and credits (without the year-end closing entries when
    // ignoraZeramento), the balance after it in the account's own sign, and
    // the movement, current less previous balance.
    Currency GetSaldoAtual() const { return m_saldoAtual; }
    Currency GetDebito() const { return m_debito; }
    Currency GetCredito() const { return m_credito; }
    Currency GetMovimento() const { return m_saldoAtual - m_saldo; }
    // The same before sign: debits minus credits.
    Currency GetSaldoDevedor() const { return m_saldoDevedor; }
    // The account group found (-1 when the account is not in the chart).
    int GetGrupoConta() const { return m_grupo; }

private:
    Connection &conexao() const;

    Connection *m_connection = nullptr;
    Currency m_saldo;
    Currency m_saldoDevedor;
    Currency m_saldoAtual;
    Currency m_debito;
    Currency m_credito;
    int m_grupo = -1;
};

} // namespace zorv
