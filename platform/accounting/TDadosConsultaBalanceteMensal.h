#pragma once
// The options of the comparative trial balance ("Consulta balancete
// comparativo"): what the parameter screen gathers and the query screen
// keeps, and the seventeen options of
// TContasPlanosMGR::getConsultaBalanceteComparativo, documented here once.
//
// The comparative is a trial balance of one company (or of a company and
// its branches) laid out in one column per month, quarter or year. Its
// figures come from the kept balances (ZORV_SALDOS_ANO for the years before
// the first month's, ZORV_SALDOS for the months from that year's January to
// the last month), so its cost grows with accounts × months, never with the
// entries. Every amount is read by the account's nature: groups 1 to 3
// (liabilities, equity, revenue) credit minus debit, the others debit minus
// credit, so a negative amount is exactly a balance against the nature.
//
// Options, in the order of the positional call:
//   1 Empresas            companies "1,4,7" (head office and the ticked branches)
//   2 RefIni, 3 RefFin    first and last month yyyymm (yearly: Y1×100+1, Y2×100+12)
//   4 TipoContabilizacao  0 fiscal (books 0 and 1), 1 corporate (0 and 2); the
//                         call takes the book (index + 1), see getConsultaBalanceteComparativo
//   5 CtaIni, 6 CtaFin    reduced codes of the range (0: that end open); the
//                         range runs by classification, the final account's
//                         descendants included
//   7 DetalharFilial      one set of rows per company (BDCODEMPFILIAL); otherwise
//                         the companies are summed under the first one's code
//   8 DetalharPartic      participant rows (BDTIPCTA 3) under the analytic accounts
//                         that take participants
//   9 AgruparTerCNPJ      participants of one CNPJ root (8 digits) as one row
//  10 IgnoraZerament      the year-end closing entries (type zeramento) of the
//                         period are left out of the period's movement, as the
//                         trial balance leaves them out; the previous balance
//                         keeps those before the first month
//  11 CtaConsolidada      also the consolidated accounts (BDTIPCTA 2), totalled
//                         like the synthetic ones
//  12 TipoSaldo           0 "Movimento": each column is the period's movement;
//                         1 "Saldo atual": the balance at the period's end;
//                         2 groups 0 to 2 (balance sheet) the balance, the
//                         result groups (3 and above) the movement
//  13 CtaSemMovimento     every account of the range, with figures or not;
//                         otherwise a row whose previous balance and period
//                         movements are all zero is left out
//  14 Modelo              TTipoPeriodicidade_QZM: 0 monthly, 1 quarterly, 3 yearly
//  15 EmpresaConta        0 rows by company then classification, 1 by
//                         classification then company
//  16 AgruparTerCPF       participants of one CPF as one row
//  17 ExibirSaldos        0 every row; 1 only rows none of whose amounts shown
//                         (previous balance and columns) is against the
//                         nature; 2 only rows with at least one such amount
//
// Columns of the rows: BDCODEMP (the first company), BDCODEMPFILIAL,
// BDNOMEMP, BDAPEEMP, BDCODPLAPADRAO, BDCODCTA, BDCTALON (participant rows:
// TContasPlanosMGR::getClassificacaoParticipante), BDNOMCTA, BDTIPCTA
// (0 synthetic, 1 analytic, 2 consolidated, 3 participant), BDGRPCTA,
// BDNIVEL, BDPARTICIPANTE, BDCODTER, BDCPFCNPJTER, BDSALDO_ANTERIOR (the
// balance before the first month), one BDSALDO + yyyymm per period (yyyymm
// of its first month), BDTOTALSALDO (the whole period: the sum of the
// columns for a movement, the last column for a balance) and BDORDEM.

#include <QObject>
#include <QString>

namespace zorv {

// The values, apart from the object that carries them in a parameter array.
struct CamposConsultaBalanceteMensal {
    QString Empresas;
    int RefIni = 0;
    int RefFin = 0;
    int CtaIni = 0;
    int CtaFin = 0;
    int PlanoConta = 0;
    int TipoSaldo = 0;
    int TipoContabilizacao = 0;
    int ApresentacaoSinais = 0;
    int MostrarConta = 0;
    bool DetalharFilial = false;
    bool DetalharPartic = false;
    bool AgruparTerCNPJ = false;
    bool AgruparTerCPF = false;
    bool IgnoraZerament = false;
    bool DestacarAnalit = false;
    bool CtaConsolidada = false;
    bool CtaSemMovimento = false;
    int Modelo = 0;
    int EmpresaConta = 0;
    bool DestacaInverso = false;
    int ExibirSaldos = 0;
};

class TDadosConsultaBalanceteMensal : public QObject, public CamposConsultaBalanceteMensal {
    Q_OBJECT
public:
    explicit TDadosConsultaBalanceteMensal(QObject *parent = nullptr) : QObject(parent) {}
    // Copies the values only (a copy has no parent).
    TDadosConsultaBalanceteMensal(const TDadosConsultaBalanceteMensal &o) : QObject(nullptr), CamposConsultaBalanceteMensal(o) {}
    TDadosConsultaBalanceteMensal &operator=(const TDadosConsultaBalanceteMensal &o)
    {
        CamposConsultaBalanceteMensal::operator=(o);
        return *this;
    }
};

} // namespace zorv
