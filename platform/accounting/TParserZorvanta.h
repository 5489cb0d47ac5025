#pragma once
// TParserZorvanta: the formula evaluator of the statements built from
// formula plans (ZORV_BASE_TFORMULA / ZORV_BASE_TFORMULA_TPFO) and of the
// chart's formula accounts (PLANOS_TPLA.BDFORMULA).
//
// The language
//   number      digits with an optional decimal point: 12, 1250.75 (a comma
//               is never a decimal separator: "1,5" is refused)
//   operators   + - * / with the usual precedence, unary sign, parentheses
//   functions   NOME(args): a comma list of codes, optionally ending in a
//               period 'dd/mm/aaaa','dd/mm/aaaa' that replaces the report's
//               period for that call
//   conditions  (print conditions, BDCONDICAO) comparisons = <> < > <= >=
//               between expressions, joined by E / OU, in parentheses when
//               needed; a condition is true or false
//   Names are read in any case; blanks are free between tokens.
//
// The function table (Funcoes(): code, name, arguments, dialog text) is the
// one every user shares: the formula edit's lookup, the balance-function
// dialog, the validation and the evaluation.
//   156 CONTA(n…)    the balances of chart accounts; a synthetic account
//                    brings the analytic accounts of its whole subtree
//   157 FORMULA(n…)  the values of lines of the same plan
//
// Values are Currency (ten-thousandths), never double.
//   CONTA gives, in the column's kind (Tipo_Calculo), the balance read on the
//   side of the account's nature: credit minus debit for groups 1 to 3,
//   debit minus credit for the others. The debit and credit kinds give the
//   sums of debits or credits as positive amounts.
//   A title line without a formula of its own adds the values of its direct
//   lines (one level below), subtracting those whose nature (BDGRUPOFOR)
//   differs from its own; with the plan's BDDESCONSNATTITULO set it adds them
//   as they are, disregarding the nature.
//   A participant line (BDTERCEIRO) takes the balance of BDCODTPLA_TERC for
//   its participants (ZORV_BASE_TFORMULA_TPFO_TER; every participant when it
//   lists none) in the kind BDTIPFOR_TERC, whatever the column: 0 current,
//   1 previous, 2 movement (on the account's nature), 3 the current balances
//   of the participants that stand on the debit side, 4 those on the credit
//   side (both positive).
//   Products and quotients round to 4 decimals, half away from zero.
//   Dividing by zero gives 0 and an attention line naming the line.
//
// Balances come only from the kept balances (ZORV_SALDOS per company,
// account, participant, month and book; ZORV_SALDOS_CC per cost centre),
// read once by setSaldo; Execute and Run may then run many times. The kept
// balances are monthly: a period is taken by the months of its dates.
// Closing entries are counted as the kept balances have them, unless
// setSaldo is told to ignore them (ignoraZeramento, without cost centres):
// the closings dated in its period are then taken back out, which gives the
// result accounts as they stood before the closing.
//
// Lines come through a source (TFonteFormulas): the plan's lines from the
// database (TFonteFormulasBanco), a plan held in memory (tests, the monthly
// statements' quadros through FDemonstracaoMensal), or none for single
// formulas (SetSource/Run).

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zorv {

class Connection;
class TInconsistencias_QZM;

// The balance kind of one column (Tipo_Calculo).
enum TSaldoPZrv : int {
    psAtual = 0,     // current balance at the period's end
    psDebAnt = 1,    // debits before the period
    psCreAnt = 2,    // credits before the period
    psAnterior = 3,  // balance before the period
    psDebAtu = 4,    // debits of the period
    psCreAtu = 5,    // credits of the period
    psMovPer = 6,    // movement of the period
    psOrcado = 22,   // budgeted value (no budget is kept yet: 0)
};

// One entry of the function table.
struct TFuncaoFormula {
    int codigo = 0;          // BDCODFOR of the formula edit's lookup
    QString nome;            // "CONTA"
    QString argumentos;      // "n…[,'dd/mm/aaaa','dd/mm/aaaa']"
    QString texto;           // what the function dialog shows
    bool contas = false;     // its codes are chart accounts (else lines of the plan)
};

// A mistake in a formula: where (1-based character position) and what.
struct TErroFormula {
    int posicao = 0;
    QString mensagem;
    bool valido() const { return posicao == 0 && mensagem.isEmpty(); }
};

// One line of a formula plan as the evaluator reads it.
struct TLinhaPlanoFormula {
    int codigo = 0;                   // BDCODFOR
    QString classificacao;            // BDCLAFOR, dotted
    int tipo = 1;                     // BDTIPFOR: 0 title, 1 analytic
    QString nome;                     // BDNOMFOR
    QString apelido;                  // BDAPEFOR
    QString formula;                  // BDDESCFOR
    QString condicao;                 // BDCONDICAO (print condition)
    int natureza = 0;                 // BDGRUPOFOR: 0 debit, 1 credit
    bool negrito = false;             // BDNEGFOR
    bool sublinhado = false;          // BDSUBLFOR
    bool semValor = false;            // BDLINSEMVALFOR
    bool lucroPrejuizo = false;       // BDCTALUCROPREJ
    bool participante = false;        // BDTERCEIRO
    int tipoParticipante = 0;         // BDTIPFOR_TERC (0..4)
    int contaParticipante = 0;        // BDCODTPLA_TERC
    QList<int> participantes;         // ZORV_BASE_TFORMULA_TPFO_TER.BDCODTER
    QString notaExplicativa;          // BDNOTAEXP

    int nivel() const { return int(classificacao.count(QLatin1Char('.'))) + 1; }
};

// A plan's header as the evaluator reads it.
struct TPlanoFormulas {
    int codigo = 0;                          // BDCODPFOR
    int tipo = 0;                            // BDTIPFOR (plan kind)
    int planoContas = 0;                     // BDCODPLAPADRAO (0: not tied to a chart)
    bool desconsideraNaturezaTitulo = false; // BDDESCONSNATTITULO
    std::vector<TLinhaPlanoFormula> linhas;       // in classification order
};

// Where the lines come from.
class TFonteFormulas {
public:
    virtual ~TFonteFormulas() = default;
    // The plan with its lines; nullopt when the plan does not exist.
    virtual std::optional<TPlanoFormulas> Plano(int plano) = 0;
    // Records that the plan passed validation (BDREALIZOUVALIDACAO).
    virtual void MarcaValidado(int plano) { (void)plano; }
};

// Plans held in memory.
class TFonteFormulasMemoria : public TFonteFormulas {
public:
    void Adiciona(TPlanoFormulas plano);
    std::optional<TPlanoFormulas> Plano(int plano) override;
    void MarcaValidado(int plano) override { m_validados.push_back(plano); }
    const std::vector<int> &Validados() const { return m_validados; }

private:
    std::unordered_map<int, TPlanoFormulas> m_planos;
    std::vector<int> m_validados;
};

// Plans of the database: ZORV_BASE_TFORMULA, ZORV_BASE_TFORMULA_TPFO and
// ZORV_BASE_TFORMULA_TPFO_TER.
class TFonteFormulasBanco : public TFonteFormulas {
public:
    explicit TFonteFormulasBanco(Connection &c) : m_c(c) {}
    std::optional<TPlanoFormulas> Plano(int plano) override;
    void MarcaValidado(int plano) override;

private:
    Connection &m_c;
};

// Options of an evaluation (the screens fill them before setSaldo/Execute).
struct TCalcParams {
    bool IgnoraZeramento = false;
    int Plano_Formula = 0;
    int Tipo_Relatorio = 0;
    int DRE = 0;
    int Centro_Custo = 0;
    bool Ignore_CODEMP = false;        // the companies are several (comma list)
    int Contabilizacao = 1;            // 1 fiscal (books 0 and 1), 2 corporate (0 and 2), else every book
    int Indice = 0;                    // currency index (0: the book's currency)
    bool DetalharParticipante = false;
    bool ParticipanteHabilitado = false;
    TSaldoPZrv Tipo_Calculo = psAtual; // the kind Run evaluates in
};

// The statement's fields.
struct TDREFields {
    QString bdCODEMP;      // comma list of companies
    QString bdCODTPCC;     // comma list of cost centres; empty: every entry
    int bdCODPLAFOR = 0;   // plan
    int bdCODCTAINI = 0;   // first line (code) of the range printed; 0 open
    int bdCODCTAFIN = 0;   // last line (code); 0 open
    QDate bdDATINI;
    QDate bdDATFIN;
    bool bdIGNZER = false;
    int bdCONTABILIZACAO = 1;
};

class TParserZorvanta : public QObject {
    Q_OBJECT
public:
    // owner: whose connection is used (ConexaoDoDono) unless one is given;
    // inconsistencias: where attention lines (division by zero) go; may be null.
    explicit TParserZorvanta(QObject *owner = nullptr, TInconsistencias_QZM *inconsistencias = nullptr,
                             Connection *conexao = nullptr);
    ~TParserZorvanta() override;

    // --- the function table -------------------------------------------------------------
    static const std::vector<TFuncaoFormula> &Funcoes();
    static const TFuncaoFormula *FuncaoPorCodigo(int codigo);
    static const TFuncaoFormula *FuncaoPorNome(const QString &nome);

    // --- parameters -------------------------------------------------------------------------
    TCalcParams CalcParams;
    TDREFields DREFields;
    QList<TSaldoPZrv> Tipo_Calculo{psAtual};  // one per column, in column order
    bool SomenteUmaColunaRel = false;
    bool FAgrupaEmpresas = false;             // the companies are summed into one statement
    bool FDemonstracaoMensal = false;         // lines of a monthly statement's quadro (its source serves them)

    // The source of the plans; the database's by default. Not owned.
    void SetFonte(TFonteFormulas *fonte);
    TFonteFormulas *Fonte();

    // --- balances -----------------------------------------------------------------------------
    // Reads the kept balances of the companies (comma list) for the books of
    // contabilizacao, by month, once; cost centres (comma list) restrict them
    // to those centres. The chart is the first company's. Later Execute/Run
    // calls read what was loaded here.
    void setSaldo(ClientDataSet *dataSet, const QString &empresas, const QString &centrosCusto = QString(),
                  const QDate &dataInicial = QDate(), const QDate &dataFinal = QDate(), int contabilizacao = 1,
                  bool ignoraZeramento = false, int reservado1 = 0, bool reservado2 = false, int reservado3 = 0,
                  int detalheCentroCusto = 0, bool reservado4 = false, const QDate &outraInicial = QDate(),
                  const QDate &outraFinal = QDate());
    bool SaldoCarregado() const;

    // --- the plan ------------------------------------------------------------------------------
    // Empties FResult.
    void ClearResult();
    // Evaluates the plan of CalcParams.Plano_Formula (DREFields.bdCODPLAFOR
    // when 0) over the loaded balances for DREFields' period: one row per
    // line (per company unless grouped) in classification order, within the
    // line range of DREFields and the levels given ("9999" or empty: all;
    // else a comma list of levels). True when rows were produced. Throws
    // EFormula when a formula of the plan is wrong.
    bool Execute(bool agrupaEmpresas = true, const QString &niveis = QStringLiteral("9999"),
                 bool semCentroCusto = false, bool detalheCentroCusto = false);
    // The result: BDCODEMP, BDCODEMPFILIAL, BDNOMEMP, BDCNPJEMP, BDCODPFOR,
    // BDCODFOR, BDCLAFOR, BDCLANOM, BDTIPFOR, BDNOMFOR, BDAPEFOR, BDDESCFOR,
    // BDGRUPOFOR, BDGRPCTA, BDNIVEL, BDCODCC, BDNOMCC, BDTPCCLON, BDNOTAEXP,
    // BDNEGFOR, BDSUBLFOR, BDLINSEMVALFOR, BDIMPRIME (the print condition),
    // and the money columns BDSALANT, BDMOVPER, BDSALATU, BDDEBANT, BDCREANT,
    // BDDEBATU, BDCREATU, BDORCADO (filled for the kinds of Tipo_Calculo).
    ClientDataSet *FResult = nullptr;

    // First and last line codes of a plan in classification order (0 when none).
    int getCtaIni(int empresa, int plano);
    int getCtaFin(int empresa, int plano);
    // The classification of a line of DREFields.bdCODPLAFOR (empty when none).
    QString GetClassFormula(int codigo);

    // --- single formulas -------------------------------------------------------------------
    // The text Run evaluates (a chart formula account, a base account's formula).
    void SetSource(const QString &formula);
    // Evaluates the source in CalcParams.Tipo_Calculo over the loaded
    // balances and DREFields' period; the value also stays in FVResult.
    // Throws EFormula on a wrong formula.
    Currency Run();
    Currency FVResult;
    // Forgets the line values computed so far (they are kept between Run calls).
    void pLimpaFormCalculadas();

    // --- validation ---------------------------------------------------------------------------
    // One formula text: nothing, or the first mistake. planoContas: the chart
    // whose accounts CONTA may name (0: any); plano: the plan whose lines
    // FORMULA may name (0: none may be named); codigoLinha: the line being
    // written (it may not name itself, nor close a cycle through others).
    // condicao: the text is a print condition (comparisons allowed).
    TErroFormula ValidaFormula(const QString &texto, int planoContas, int plano = 0, int codigoLinha = 0,
                               bool condicao = false);
    // The whole plan: every formula and condition, cycles, and with balances
    // loaded the profit-or-loss line against the trial balance's result. Adds
    // every fault to inconsistencias as an error; marks the plan validated
    // only when it found none. True when none.
    bool ValidaPlanoFormulaDRE(TInconsistencias_QZM *inconsistencias, int plano, int planoContas);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A wrong formula met while evaluating: the line, the position, the message.
// message() reads "Fórmula da linha 1.01 (código 5), posição 7: …".
class EFormula : public EZorvanta {
public:
    EFormula(const QString &mensagem, int posicao, int linha = 0, const QString &classificacao = QString());
    int posicao() const { return m_posicao; }
    int linha() const { return m_linha; }
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
    int m_posicao = 0;
    int m_linha = 0;
};

} // namespace zorv
