#pragma once
// The options of a general-ledger query (TContasPlanosMGR::getRazao).
//
// getRazao is called positionally by the ledger screens with an owner, the
// company text and 41 values; RazaoParametros holds those 43 arguments by
// name. The number in front of each member is its position in the
// positional call (1 is the owner, which is not a member).
//
// Lists that reach SQL (companies, cost centres, entry types, participants,
// developments, units) are texts of integers separated by commas: anything
// else is refused with ERazao before a statement runs. The one exception is
// the cost-centre selector's fixed text CentrosCustoSelecionados, which is
// recognised as that text and never pasted into a statement as given.

#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <stdexcept>

namespace zorv {

// Reconciliation kinds of a ledger row (used as a set).
enum TTipoRazao { trTodos = 0, trConciliados = 1, trNaoConciliados = 2, trPendentes = 3, trNormal = 4 };

// A set of TTipoRazao.
class TTiposRazao {
public:
    TTiposRazao() = default;
    TTiposRazao(std::initializer_list<TTipoRazao> kinds)
    {
        for (TTipoRazao k : kinds)
            m_bits |= bit(k);
    }
    bool contains(TTipoRazao k) const { return (m_bits & bit(k)) != 0; }
    bool isEmpty() const { return m_bits == 0; }
    TTiposRazao &operator<<(TTipoRazao k)
    {
        m_bits |= bit(k);
        return *this;
    }
    // Whether the set restricts the rows at all: empty, trTodos and trNormal
    // show every entry side.
    bool filtra() const { return !isEmpty() && !contains(trTodos) && !contains(trNormal); }
    friend bool operator==(const TTiposRazao &, const TTiposRazao &) = default;

private:
    static unsigned bit(TTipoRazao k) { return 1u << unsigned(k); }
    unsigned m_bits = 0;
};

// The set of the three reconciliation boxes of a screen; nothing ticked is
// [trTodos].
TTiposRazao GetBoolToTiposRazao(bool conciliados, bool naoConciliados, bool pendentes);

// Print order (argument 10).
enum TOrdemImpressao { oiConta = 0, oiEmpresa = 1 };

// A ledger query refused before it ran (Portuguese message for the user).
class ERazao : public EZorvanta {
public:
    explicit ERazao(const QString &mensagem) : EZorvanta(mensagem) {}
    QString mensagem() const { return message(); }
};

struct RazaoParametros {
    // The cost-centre selector keeps the ticked centres in this per-session
    // table; this exact text stands for them (argument 8).
    static QString CentrosCustoSelecionados() { return QStringLiteral("SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT"); }

    /*  2 */ QString empresas;                 // "1" or "1,4,7": the company or its ticked branches
    /*  3 */ int contaInicial = 0;             // account codes (BDCODTPLA); the range runs by
    /*  4 */ int contaFinal = 0;               // classification, the final account's descendants included
    /*  5 */ QDate dataInicial;
    /*  6 */ QDate dataFinal;
    /*  7 */ int moeda = 0;                    // report currency index; amounts stay in the books' currency
    /*  8 */ QString centrosCusto;             // "", "0" (entries without cost centre), "10,11" or
                                               // CentrosCustoSelecionados()
    /*  9 */ TTiposRazao tipoConciliacao{trTodos};
    /* 10 */ int ordemImpressao = oiConta;     // oiEmpresa: one ledger per company, companies first
    /* 11 */ bool detalharParticipante = false;
    /* 12 */ bool agruparPorCNPJ = false;      // participants of one CNPJ (root of 8 digits) as one
    /* 13 */ int contabilizacao = 1;           // 1 fiscal (books 0 and 1), 2 corporate (0 and 2), 0 every book
    /* 14 */ bool detalharFilial = false;      // one ledger per company of the list
    /* 15 */ bool dcDoisLancamentos = false;   // counterpart of single-sided entries closing a transaction
    /* 16 */ bool contasSemMovimento = false;  // the screen merges them afterwards (getRazaoContasSemMovimento)
    /* 17 */ bool codigoCurto = true;          // the report prints the short code (carried only)
    /* 18 */ int participanteInicial = 0;      // participant range, 0 open
    /* 19 */ int participanteFinal = 0;
    /* 20 */ QString grupoTipoLancamento;      // entry types printed grouped: one row per day, account and side
    /* 21 */ bool detalharCentroCusto = false; // one ledger per cost centre of the splits
    /* 22 */ bool ignoraZeramento = false;     // leave out the closing entries of the period
    /* 23 */ bool ignoraSaldoAnterior = false; // opening balances at zero
    /* 24 */ bool lancamentoSemCC = false;     // with cost-centre detail: also the sides without split
    /* 25 */ int ordemContas = 0;              // 0 classification, 1 alphabetical
    /* 26 */ bool detalharEmpreendimento = false;   // per real-estate development of the side
    /* 27 */ bool detalharUnidadeImobiliaria = false;
    /* 28 */ bool mostrarProprietario = false;      // no owner register in this system: ignored
    /* 29 */ bool soSemEmpreendimento = false;      // only sides without development
    /* 30 */ bool constante = true;            // always True by the callers; no effect
    /* 31 */ bool ordemNatureza = false;       // accounts by group (nature) before classification
    /* 32 */ bool livroCaixaRural = false;     // rural cash book: only entries with rural-producer data
    /* 33 */ QString filtroImoveis;            // rural properties (EMPRESAS_TIMOVRUR codes)
    /* 34 */ QString participantesSelecionados;// multiple participant selection, list of integers
    /* 35 */ bool agruparPorCPF = false;       // participants of one CPF as one
    /* 36 */ bool mostraCC = false;            // the report shows the single cost centre (carried only)
    /* 37 */ bool numeroDocumento = false;     // the report shows the document (carried only)
    /* 38 */ int empresa = 0;                  // the screen's company (0: the first of the list)
    /* 39 */ int planoSecundario = 0;          // secondary chart (0 none): the accounts 3 and 4 are then of
                                               // it and each ledger is a secondary account, with the
                                               // entries of the company accounts mapped onto it
                                               // (ZORV_PREPARACAO_TPLA_SECUNDARIO); unmapped ones are left out
    /* 40 */ QString empreendimentos;          // developments, list of integers
    /* 41 */ QString unidadesImobiliarias;     // real-estate units, list of integers
    /* 42 */ bool semDadosProdutorRural = false;// hide entries without rural-producer data
    /* 43 */ QString tiposLancamento;          // entry-type filter (BDTIPOLAN), list of integers
};

} // namespace zorv
