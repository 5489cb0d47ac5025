#pragma once
// MovimentoConta: the debits and credits of one account of the chart over a
// set of companies, before a date, per month and per day, for the movement
// and balance inquiries.
//
// A synthetic (or consolidated) account sums the analytic accounts under it
// by classification. Figures can be narrowed to one participant, to a list of
// cost centres of the company's cost-centre plan and to one book (1 fiscal:
// books 0 and 1; 2 corporate: books 0 and 2; anything else every book), and
// can leave out the year-end closing entries (consideraZeramento false):
// these then come out of the movement read, never out of a balance before
// the first date.
//
// Where the figures come from. Everything before a month comes from the kept
// balances (ZORV_SALDOS_ANO for whole years, ZORV_SALDOS for the months of
// the year; ZORV_SALDOS_CC with cost centres); the days of a partial month
// and the daily movement come from the entries, read side by side through
// the (company, account, date) indexes. Kept balances hold no participant of
// a cost-centre split, so with both a participant and cost centres every
// figure is read from the entries.
//
// The reads of one caller should run inside one ReadSnapshot transaction
// (the movement managers do) so that a balance and the movement after it
// see the same database.

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>

namespace zorv {

// A movement query refused before it ran (Portuguese message for the user).
class EMovimentoConta : public EZorvanta {
public:
    explicit EMovimentoConta(const QString &mensagem) : EZorvanta(mensagem) {}
};

struct FiltroMovimentoConta {
    QList<int> empresas;            // summed together (a head office and its branches)
    int conta = 0;                  // BDCODTPLA of the chart of the first company
    int participante = 0;           // 0: every participant
    QList<int> centros;             // BDCODTPCC; empty: no cost-centre filter (0 is ignored)
    int contabilizacao = 0;         // 1 fiscal, 2 corporate, else every book
    bool consideraZeramento = true; // false: the year-end closing entries leave the movement
};

struct DebitoCredito {
    Currency debitos;
    Currency creditos;
    // Debits minus credits, as the kept balances sign a balance.
    Currency saldo() const { return debitos - creditos; }
    bool zero() const { return debitos.isZero() && creditos.isZero(); }
    DebitoCredito &operator+=(const DebitoCredito &o)
    {
        debitos += o.debitos;
        creditos += o.creditos;
        return *this;
    }
    DebitoCredito &operator-=(const DebitoCredito &o)
    {
        debitos -= o.debitos;
        creditos -= o.creditos;
        return *this;
    }
};

class MovimentoConta {
public:
    // Validates the filter (companies, book) and resolves the account's
    // analytic accounts; throws EMovimentoConta for an empty company list.
    MovimentoConta(Connection &c, const FiltroMovimentoConta &f);

    // Whether the account is in the chart of the first company.
    bool contaExiste() const { return m_existe; }
    // BDGRUPOCTA of the account (-1 when it does not exist).
    int grupo() const { return m_grupo; }

    // Every debit and credit before the date.
    DebitoCredito anterior(const QDate &data);
    // The movement of each month from mesInicial to mesFinal (yyyymm), only
    // the months that have some.
    std::map<int, DebitoCredito> meses(int mesInicial, int mesFinal);
    // The movement of each day from inicio to fim, only the days that have some.
    std::map<QDate, DebitoCredito> dias(const QDate &inicio, const QDate &fim);
    // The movement from inicio to fim, both included.
    DebitoCredito periodo(const QDate &inicio, const QDate &fim);

private:
    enum class Zeramentos { Todos, Sem, Somente };
    // The entries' movement from de to ate (both included), per day or summed
    // under an invalid date.
    std::map<QDate, DebitoCredito> lerLancamentos(const QDate &de, const QDate &ate, bool porDia, Zeramentos z);
    DebitoCredito lerMantidosAntes(int anoMes);
    std::map<int, DebitoCredito> lerMantidosMeses(int de, int ate);
    QString filtroMantidos(QVariantList &params, bool porCentro) const;
    bool somenteLancamentos() const { return m_porCentro && m_f.participante > 0; }

    Connection &m_c;
    FiltroMovimentoConta m_f;
    QList<int> m_contas;            // the analytic accounts summed
    QList<int> m_centros;
    bool m_porCentro = false;
    int m_planoCentros = 0;
    int m_zeramento = 0;
    int m_grupo = -1;
    bool m_existe = false;
};

} // namespace zorv
