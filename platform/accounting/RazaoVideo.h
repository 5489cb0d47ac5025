#pragma once
// The data of the on-screen ledger: the tree's nodes, the rows of the
// selected node in pages read from the database, their running balances
// and the node's totals. No widget: the screen shows what this gives.
//
// A node (an account, optionally one participant of it, narrowed to a month
// or a day) is a key range on the (company, account, date, key) indexes of
// ZORV_EMPRESAS_TLAN. Its rows are read a page at a time by key (the last
// key seen, never an OFFSET), and only a few pages are kept: memory stays
// flat however far the user scrolls.
//
//     TRazaoVideoFonte fonte(conn, grupo->DataSet(), parametros);
//     for (const RazaoVideoNodo &n : fonte.Nodos()) ...        // level 0
//     fonte.Seleciona(nodo);            // first page in the dataset
//     fonte.Totais();                   // debits, credits, opening, current
//     fonte.Proxima(); fonte.Ultima();  // scrolling, Ctrl+End
//
// Balances read as the account's nature reads them (credit minus debit for
// groups 1 to 3), as the printed ledger gives them. Where a page starts, its
// balance is the node's opening (kept balances plus the first month's
// entries before the first date) plus the per-day sums of the node's
// grouping statement plus the entries of that day before the page: never a
// walk over the rows before it.
//
// Filters of the period (reconciliation kinds, entry types, the quick
// filter) narrow the rows but not the opening balance, as in the print.

#include "platform/accounting/MarcasConciliacao.h"
#include "platform/accounting/RazaoParametros.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;

struct RazaoVideoParametros {
    QList<int> empresas;            // the company or its ticked branches
    int empresa = 0;                // the screen's company (its chart); 0: the first of the list
    int contaInicial = 0;           // account codes; the range runs by classification, the
    int contaFinal = 0;             // final account's descendants included (0: open)
    QDate dataInicial;
    QDate dataFinal;
    int contabilizacao = 1;         // 1 fiscal (books 0 and 1), 2 corporate (0 and 2), 0 every book
    TTiposRazao tipoConciliacao{trTodos};
    bool detalharParticipante = false;
    int participanteInicial = 0;    // participant range, 0 open
    int participanteFinal = 0;
    QList<int> tiposLancamento;     // BDTIPOLAN filter; empty: every type
    bool dcDoisLancamentos = false; // counterpart of single-sided entries of a transaction
    // Cost-centre detail: only the sides apportioned to one of these cost
    // centres (BDCODTPCC), and, with semCentroCusto, the sides apportioned
    // to none. Empty: no cost-centre condition.
    QList<int> centrosCusto;
    bool semCentroCusto = false;
    // One node per development (and unit) of the account's sides
    // (ZORV_EMPRESAS_TLINCORP). Not kept in balances: the opening of such a
    // node sums its entries before the first date.
    bool detalharEmpreendimento = false;
    bool detalharUnidadeImobiliaria = false;
    int ordemImpressao = 0;         // 0 classification, 1 account name
    // The quick filter of the grid, as a condition: a column of
    // ColunasFiltroRapido() containing the text (case-insensitive).
    QString filtroColuna;
    QString filtroTexto;

    static const QStringList &ColunasFiltroRapido();
};

// A node of the tree. Level 0: an account (with participant detail, one
// participant of it); months and days narrow its dates.
struct RazaoVideoNodo {
    int conta = 0;
    QString classificacao;
    QString nome;
    int grupo = 0;
    int participante = -1;  // -1: every participant; else that one (0: sides without one)
    int empreendimento = -1; // -1: every development; else that one (0: sides without one)
    int unidade = -1;        // likewise, the real-estate unit
    QDate de, ate;          // the node's dates within the period
    bool credora() const { return grupo >= 1 && grupo <= 3; }
    // The text of the level-0 node: "code - name", "code-participant - name",
    // "code-development[-unit] - name" with real-estate detail.
    QString Texto() const;
};

// Sums of a set of rows.
struct RazaoVideoSomas {
    Currency debitos, creditos;
    int quantidade = 0;
    Currency debitosConc, creditosConc;
    int quantidadeConc = 0;
    RazaoVideoSomas &operator+=(const RazaoVideoSomas &o);
};

// One month or one day of a node, from its grouping statement.
struct RazaoVideoGrupo {
    QDate de, ate;
    RazaoVideoSomas somas;
    // "MM/YYYY" for a month, "DD/MM/YYYY" for a day.
    QString texto;
};

struct RazaoVideoTotais {
    RazaoVideoSomas somas;
    Currency saldoInicial;   // "Início período"
    Currency saldoAtual;     // "Atual"
    Currency saldoAConciliar;
    Currency saldoConciliado;
    // By the account's nature: credits minus debits for groups 1 to 3.
    Currency diferenca;
    // Reconciled debits minus reconciled credits, signed.
    Currency diferencaConc;
};

// The order of the rows: date, key, company, side.
struct RazaoVideoChave {
    QDate data;
    qint64 chave = 0;
    int empresa = 0;
    int lado = 0;
    friend bool operator==(const RazaoVideoChave &, const RazaoVideoChave &) = default;
    friend bool operator<(const RazaoVideoChave &a, const RazaoVideoChave &b);
};

// A statement and its bound values.
struct ComandoRazaoVideo {
    QString sql;
    QVariantList params;
};

// The statements of the on-screen ledger. Every value is bound; the only
// identifiers pasted are the fixed side columns and the quick filter's
// column from its fixed list. Both run on SQLite and PostgreSQL.
namespace razao_video {
// The rows of a node after (avancar) or before `de` (none: from the
// start, or from the end backwards), at most `linhas`, in key order
// (backwards: reversed). One arm per company and side, each an index range.
// completo false: only the key, value and flags (the first eleven columns,
// the joined ones left out), for walks over a whole node.
ComandoRazaoVideo sqlLinhas(const RazaoVideoParametros &p, const RazaoVideoNodo &n,
                            const std::optional<RazaoVideoChave> &de, bool avancar, int linhas, bool completo = true);
// Per side and day of the node's dates: count, sum and reconciled sums.
ComandoRazaoVideo sqlGrupos(const RazaoVideoParametros &p, const RazaoVideoNodo &n);
// The same sums over the node's rows of one day before a key.
ComandoRazaoVideo sqlSomaAntes(const RazaoVideoParametros &p, const RazaoVideoNodo &n, const RazaoVideoChave &ate);
} // namespace razao_video

// The items of the grid's selection menu.
enum class TSelecaoRazao { Todos, TirarTodos, Inverter, TodosAcima, TirarTodosAcima, TodosAbaixo, TirarTodosAbaixo };

class TRazaoVideoFonte {
public:
    // linhas: the dataset the grid shows (the screen's grouped manager's);
    // its fields are defined here.
    TRazaoVideoFonte(Connection &c, ClientDataSet &linhas, RazaoVideoParametros p);

    // Rows per page (a few hundred) and pages kept in the dataset.
    void SetTamanhoPagina(int linhas) { m_tamanhoPagina = std::max(1, linhas); }
    void SetPaginasMantidas(int paginas) { m_paginasMantidas = std::max(1, paginas); }
    int TamanhoPagina() const { return m_tamanhoPagina; }

    const RazaoVideoParametros &Parametros() const { return m_p; }
    // The grid's quick filter (a column of ColunasFiltroRapido(), empty text
    // removes it): the node's sums are read again and its first page shown.
    void SetFiltroRapido(const QString &coluna, const QString &texto);

    // The level-0 nodes: accounts (and participants) with rows in the
    // period, in the print order. Empty: "Sem movimento no período".
    std::vector<RazaoVideoNodo> Nodos();
    // The months of a level-0 node and the days of one of its months, from
    // its grouping statement (run once per node, on first need).
    std::vector<RazaoVideoGrupo> Meses(const RazaoVideoNodo &nodo);
    std::vector<RazaoVideoGrupo> Dias(const RazaoVideoNodo &nodo, const QDate &mes);

    // Selects a node (its dates: the period, a month or a day) and fills
    // the dataset with its first page.
    void Seleciona(const RazaoVideoNodo &nodo);
    const std::optional<RazaoVideoNodo> &NodoAtual() const { return m_nodo; }
    // Empties the dataset (no node, or "Sem movimento no período").
    void Limpa();

    // Moves the kept window. Each answers whether a page was read.
    bool Proxima();
    bool Anterior();
    bool Primeira();
    bool Ultima();
    bool NoInicio() const { return m_noInicio; }
    bool NoFim() const { return m_noFim; }

    // Totals of the selected node (aggregates, never a walk over rows).
    RazaoVideoTotais Totais();

    // Reads the node again from the first row of the kept window (after an
    // edit, a deletion, a mark); the cursor returns to the same record
    // number when it still exists.
    void Recarrega();

    // The balance (nature-signed) before a row of the selected node.
    Currency SaldoAntes(const RazaoVideoChave &k);

    static QStringList Campos();

    // --- reconciliation marks ----------------------------------------------------
    // The key of the dataset's current row; none on an empty dataset.
    std::optional<RazaoVideoChave> ChaveAtual() const;
    // Whether the current row is pending on its side (the screen asks
    // "Lançamento com conciliação pendente, deseja alterá-lo?" first).
    bool PendenteLinhaAtual() const;
    // The mark of the current row: the side is the credit side only when
    // the row's credit is a non-zero amount (else the debit side); novo
    // empty toggles the row's BDCONCILIADO.
    std::optional<MarcaConciliacao> MarcaDaLinhaAtual(std::optional<bool> novo) const;
    // The marks of a selection-menu item over the node's rows (not only the
    // kept pages): every row, or those from the first row to the current one
    // (above) or from the current one to the last (below). Rows already
    // holding the value are left out.
    std::vector<MarcaConciliacao> MarcasDaSelecao(TSelecaoRazao item);
    // Stores marks through the service and reads the window again (same
    // node, same page, same record number), so rows and totals show what
    // the database holds.
    TMarcasConciliacao::Resultado Marca(TMarcasConciliacao &servico, const std::vector<MarcaConciliacao> &marcas);

private:
    struct Linha {
        RazaoVideoChave k;
        Currency valor;
        int contra = 0, terceiro = 0, tipoLan = 0, pendente = 0, codHist = 0, codTphi = 0, tipoConc = 0;
        qint64 transacao = 0;
        QString concD, concC, complemento, dcto, lote, historico, observacao;
        Currency saldoAnterior, saldo, aConciliar, conciliado;
        bool conciliadoLado() const;
    };
    struct Pagina {
        std::vector<Linha> linhas;
    };
    struct Cache {
        Currency abertura; // nature-signed, at the first date of the period
        std::map<QDate, std::pair<RazaoVideoSomas, RazaoVideoSomas>> dias; // debit side sums, credit side sums
    };

    std::vector<Linha> ler(const std::optional<RazaoVideoChave> &de, bool avancar);
    void saldos(std::vector<Linha> &ls, Currency saldo, Currency conc, Currency aConc) const;
    void preenche();
    Cache &cache(const RazaoVideoNodo &nodo);
    Currency abertura(const RazaoVideoNodo &nodo);
    RazaoVideoSomas somaDias(const RazaoVideoNodo &nodo, const QDate &de, const QDate &ate, bool antes);
    void carregaContas();
    std::vector<RazaoVideoNodo> nodosImobiliarios();
    void contrapartidas(std::vector<Linha> &ls);
    int sinal() const { return m_nodo && m_nodo->credora() ? -1 : 1; }
    Currency assinado(const RazaoVideoSomas &s) const { return (s.debitos - s.creditos) * sinal(); }
    Currency assinadoConc(const RazaoVideoSomas &s) const { return (s.debitosConc - s.creditosConc) * sinal(); }

    Connection &m_c;
    ClientDataSet &m_ds;
    RazaoVideoParametros m_p;
    int m_plano = 0;
    struct Conta {
        int codigo;
        QString classificacao, nome;
        int grupo;
    };
    std::vector<Conta> m_contas;
    bool m_contasCarregadas = false;
    int m_tamanhoPagina = 300;
    int m_paginasMantidas = 3;
    std::optional<RazaoVideoNodo> m_nodo;
    std::deque<Pagina> m_paginas;
    bool m_noInicio = true, m_noFim = true;
    std::map<std::tuple<int, int, int, int>, Cache> m_cache; // (account, participant, development, unit)
    static std::tuple<int, int, int, int> chaveCache(const RazaoVideoNodo &n)
    {
        return {n.conta, n.participante, n.empreendimento, n.unidade};
    }
};

// Counterparts of single-sided entries ("Débito/Crédito em dois
// lançamentos"): a row with no counterpart whose transaction has exactly
// two single-sided entries, one debit and one credit, takes the other
// entry's account. Read for the given rows' transactions only.
struct ContraRazaoVideo {
    int empresa = 0;
    qint64 transacao = 0;
    int lado = 0;
    int contra = 0;
};
void ControlaContraRazao(Connection &c, std::vector<ContraRazaoVideo> &linhas);

// Deleting the entry of a ledger row. Refused (nothing deleted, the
// message given) when the entry manager refuses its type for the company
// and key against the edit's company, when it is an integration entry
// (types 100 and 200), when another user deleted it, or when the entry
// manager refuses the deletion (period locks, archive). Otherwise, in one
// transaction: the transfer link (DeleteTransferido), the entry with its
// trash copy, kept balances and audit (TLancamentoMGR::ExcluirLote) and the
// recomputation of its accounting transaction.
struct ResultadoExclusaoRazao {
    bool excluido = false;
    QString mensagem;
};
// confirma, when given, is asked once the checks passed and before anything
// is deleted; false deletes nothing and gives no message.
ResultadoExclusaoRazao ExcluiLancamentoRazaoVideo(Connection &c, QObject *owner, int empresa, qint64 chave,
                                                  int empresaEdit, const std::function<bool()> &confirma = {});

// The value formatter of the on-screen ledger (sign presentation 0 to 3).
// Index 3 puts "D" or "C" after the absolute value by the account group's
// nature (debit: 0, 4 and 6; credit: 1, 3 and 5; others none); zero takes
// no letter. Any other index gives an empty text.
QString fFormataValorRazao(Currency valor, int apresentacaoSinais, int grupoConta);

} // namespace zorv
