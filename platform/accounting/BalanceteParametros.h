#pragma once
// The options of a trial balance (TContasPlanosMGR::getBalancete).
//
// The trial-balance screens call getBalancete positionally with an owner,
// the company text and 51 further values; BalanceteParametros holds those
// 53 arguments by name. The number in front of each member is its position
// in the positional call (1 is the owner, which is not a member). Several
// positions are constants in every call the screens make; they are kept so
// that a positional call reads as the screens write it, and are documented
// as having no effect here.
//
// Lists that reach SQL (companies, cost centres, developments, units, entry
// types) are texts of integers separated by commas: anything else is
// refused with EBalancete before a statement runs. The cost-centre
// selector's fixed text RazaoParametros::CentrosCustoSelecionados() is also
// accepted for the cost centres (recognised, never pasted into a statement).
//
// Levels (position 23) are the 1-based positions of the ticked items of the
// level list, which shows "Analíticas" and then one item per level of the
// chart from the first on: position 1 selects the analytic accounts,
// position p >= 2 the synthetic accounts of level p - 1. "9999" and the
// empty text select every level.

#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace zorv {

// A trial balance refused before it ran (Portuguese message for the user).
class EBalancete : public EZorvanta {
public:
    explicit EBalancete(const QString &mensagem) : EZorvanta(mensagem) {}
    QString mensagem() const { return message(); }
};

// Models of the cost-centre detail (position 15).
enum TModeloCentroCusto { mcCentroCustoConta = 0, mcContaCentroCusto = 1, mcCentroCustoPorColuna = 2 };

// A year-end closing chosen to be ignored: the company and the closing run
// (BDCHAVEZER of the entries the closing posted).
using ZeramentoSelecionado = QPair<int, qint64>;

struct BalanceteParametros {
    /*  2 */ QString empresas;                  // "1" or "1,4,7": the company, its ticked branches or the
                                                // companies of an economic group; "0" gives an empty result
    /*  3 */ QDate dataInicial;
    /*  4 */ QDate dataFinal;
    /*  5 */ int contaInicial = 0;              // account codes (BDCODTPLA) of the chart; the range runs by
    /*  6 */ int contaFinal = 0;                // classification, the final account's descendants included;
                                                // 0 leaves that end open
    /*  7 */ int moeda = 0;                     // report currency index; amounts stay in the books' currency
    /*  8 */ QString centrosCusto;              // "": no cost-centre split; "10,11": those centres ("0" is the
                                                // part of the entries without a cost centre)
    /*  9 */ bool consideraZeramento = true;    // false: leave out the year-end closing entries of the period
                                                // (those of zeramentosIgnorados when it names any, else every
                                                // entry of the closing type)
    /* 10 */ bool totalizaEmBaixo = false;      // carried; the screen calls getBalanceteTotalizaEmBaixo
    /* 11 */ bool linhaEspaco = false;          // carried; the screen calls getBalanceteLinhaEspaco
    /* 12 */ bool consolidaFiliais = false;     // true: the companies summed into one set of rows; false: one
                                                // block of rows per company (BDCODEMPFILIAL)
    /* 13 */ bool consolidaCentrosCusto = false;// with a cost-centre list: true sums the listed centres into
                                                // one row per account; false gives one block per centre
    /* 14 */ int lancamentoSemCC = 0;           // 1: the part without cost centre ("0") joins the list
    /* 15 */ int modeloCC = mcCentroCustoConta; // carried (the screen builds the detail per model)
    /* 16 */ bool semContasCompensacao = false; // leave out the compensation accounts (BDCTACOMP 'TRUE')
    /* 17 */ int ordemContas = 0;               // 0 classification, 1 alphabetical
    /* 18 */ bool contasConsolidadas = false;   // also the consolidated accounts (BDTIPCTA 2)
    /* 19 */ int contabilizacao = 1;            // 1 fiscal (books 0 and 1), 2 corporate (0 and 2), else every book
    /* 20 */ int detalharParticipante = 0;      // 1: participant rows (BDTIPCTA 3) under the accounts that take
                                                // participants
    /* 21 */ int agruparPorCNPJ = 0;            // 1: participants of one CNPJ root (8 digits) as one row
    /* 22 */ bool constante22 = false;          // always False by the callers; no effect
    /* 23 */ QString niveis;                    // see the top of this file
    /* 24 */ bool somarFormulas = false;        // carried (formula lines: see getBalanceteParser)
    /* 25 */ bool todasContas = false;          // every account of the chart, with or without figures
    /* 26 */ int constante26 = 0;               // always 0 by the callers; no effect
    /* 27 */ bool detalheCentroCusto = false;   // the cost-centre detail set: one row per account and centre,
                                                // the part without centre as centre 0 (centrosCusto empty: all)
    /* 28 */ bool contasSemSaldo = false;       // also accounts whose current balance is zero but that have a
                                                // previous balance or movement (cleared: those are dropped)
    /* 29 */ bool constante29 = false;          // always False by the callers; no effect
    /* 30 */ int detalharEmpreendimento = 0;    // real-estate splits are not kept: no effect (see getBalancete)
    /* 31 */ int detalharUnidadeImobiliaria = 0;// likewise
    /* 32 */ bool formulas = false;             // carried (formula lines: see getBalanceteParser)
    /* 33 */ bool mostrarProprietario = false;  // no owner register in this system: no effect
    /* 34 */ int constante34 = 0;               // always 0 by the callers; no effect
    /* 35 */ bool agruparPorCPF = false;        // participants of one CPF as one row
    /* 36 */ int nivelTotalizacaoCC = 0;        // carried for the templates (BDNIVELTOTALIZACAOCC)
    /* 37 */ int constante37 = 0;               // always 0 by the callers; no effect
    /* 38 */ QList<ZeramentoSelecionado> zeramentosIgnorados; // the closings chosen (see position 9)
    /* 39 */ QString empreendimentos;           // validated, otherwise no effect (see 30)
    /* 40 */ QString unidadesImobiliarias;      // validated, otherwise no effect (see 30)
    /* 41 */ int plano = 0;                     // chart of accounts; 0: the chart of the company (42, else the first)
    /* 42 */ int empresa = 0;                   // the screen's company (0: the first of the list): BDCODEMP of
                                                // every row
    /* 43 */ int grupoEconomico = 0;            // carried (the companies come in position 2)
    /* 44 */ QString texto44;                   // always empty by the callers; no effect
    /* 45 */ bool consolidaConformeFiltro = false; // carried (cost-centre templates)
    /* 46 */ bool lancCCSemFiltro = false;      // carried
    /* 47 */ int cpfCnpjParticipante = 0;       // carried: BDCPFCNPJTER is always filled on participant rows
    /* 48 */ bool dataUltimoLancamento = false; // BDDATAULTLAN: the date of the account's last entry up to the end
    /* 49 */ int detalharCCEmpreendimento = 0;  // carried (see 30)
    /* 50 */ bool empreendimentosEscolhidos = false; // carried
    /* 51 */ int constante51 = 0;               // always 0 by the callers; no effect
    /* 52 */ QString tiposLancamento;           // entry types (BDTIPOLAN) whose entries make the period's
                                                // movement; empty: every type. The previous balance is never
                                                // filtered
    /* 53 */ QString texto53;                   // always empty by the callers; no effect
};

} // namespace zorv
