#pragma once
// Template entries (ZORV_PLANILHAS_TLAN with their splits in
// ZORV_PLANILHAS_TLCC) turned into journal entries of one company.
//
// Importa takes the rows chosen (template code, key, entry date), reads each
// template entry with bound parameters and builds its journal entry: value
// from the template formula when there is one (evaluated for the company at
// the entry date, rounded to cents), else the stored value; complement with
// its asterisk placeholders filled; entry type 9 (template); the logged-in
// user; book, document, batch and the seven statement flags copied; the
// splits of the template on the template's cost-centre plan (a value that
// came from the formula has its splits redone by the split rule over their
// percentages, a stored value keeps the stored split values); the
// explanatory note.
//
// Every row is first asked to the lock checker, debit side then credit
// side; a locked row is skipped and listed with the sentence
//   Lançamento com a chave <key> na data "dd/mm/yyyy", não pode ser importado pois o mesmo está bloqueado.
// (or, with setTudoOuNada, stops the whole import).
//
// Everything the import writes (entries, splits, kept balances, notes and,
// when asked, the accounting transactions of the period imported) goes in
// ONE transaction, joining the caller's: entry keys are reserved in one call
// for the entries actually written. An entry the entry store refuses (the
// framework's validation) is added to the inconsistency list as an error and
// nothing at all is stored.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zorv {

class Connection;
class TInconsistencias_QZM;
class TVerificadorBloqueio;

// The entry type of entries that came from a template (BDTIPOLAN).
constexpr int C_TIPOLAN_PLANILHA = 9;

// The date of a template entry after a date change:
//   "dd/mm/yyyy"  that date replaces it;
//   "mm/yyyy"     same day in that month, or the month's last day when the
//                 day does not exist there (31/01 -> 02/2025 gives 28/02/2025);
//   "yyyy"        same day and month in that year (29/02 becomes 28/02 in a
//                 year without it);
//   ""            no change.
// Anything else (an invalid text) gives a null date.
QDate NovaDataPlanilha(const QDate &data, const QString &alteracao);

// One template entry to import; data: the entry date to use (null: the
// template entry's own date).
struct TLinhaImportacaoPlanilha {
    int planilha = 0;
    qint64 chave = 0;
    QDate data;
};

struct TResultadoImportacaoPlanilha {
    int importados = 0;
    QStringList bloqueados;          // the lock sentences, in the order met
    bool inconsistente = false;      // the entry store refused the batch: nothing stored
    std::vector<qint64> chaves;      // the new entry keys, in the order imported
    QDate dataInicial;               // earliest and latest entry dates imported
    QDate dataFinal;
};

// A template a company may import from.
struct TPlanilhaDaEmpresa {
    int codigo = 0;
    QString nome;
};

// Evaluates a template formula for the company at the entry date (rounded to
// cents); throws EZorvanta on a bad formula.
using TAvaliaFormulaPlanilha =
    std::function<Currency(int planilha, const QString &formula, int empresa, const QDate &data)>;

class TImportaPlanilhaLancamentos {
public:
    TImportaPlanilhaLancamentos(QObject *owner, int empresa, TInconsistencias_QZM *inconsistencias);
    ~TImportaPlanilhaLancamentos();

    // Accounting transactions (GerarTransacoes) for the period imported, in
    // the import's transaction. Off by default.
    void setGerarTransacao(bool gerar) { m_gerarTransacao = gerar; }
    // A lock stops the whole import (nothing stored) instead of skipping
    // the locked rows.
    void setTudoOuNada(bool tudoOuNada) { m_tudoOuNada = tudoOuNada; }
    // The lock checker (not owned). None: the period locks of the database
    // are asked directly for the screen "frLancamento".
    void setVerificadorBloqueio(TVerificadorBloqueio *verificador) { m_verificador = verificador; }
    // The date change applied to the stored date of a row given without
    // one (NovaDataPlanilha): "", "dd/mm/yyyy", "mm/yyyy" or "yyyy".
    void setAlteracaoData(const QString &alteracao) { m_alteracao = alteracao; }
    // The connection written on; none: the owner's (ConexaoDoDono).
    void setConnection(Connection *c) { m_conn = c; }
    // The formula evaluator. None: TParserPlanilhaZorvanta.
    void setAvaliaFormula(TAvaliaFormulaPlanilha avalia) { m_avalia = std::move(avalia); }

    // Imports the rows in the order given (the screen passes template code,
    // then key). Rows whose template entry no longer exists are skipped.
    TResultadoImportacaoPlanilha Importa(const std::vector<TLinhaImportacaoPlanilha> &linhas);

    // The templates whose plans fit the company's data valid in the month
    // referencia (yyyymm; 0: the current month, GetRefMicro): the company's
    // TEMPRESAS_REF row with the greatest BDREFEMP not after it gives the
    // chart and histories plan, which must be the template's; the template's
    // cost-centre plan is the company's or none. By template code.
    static std::vector<TPlanilhaDaEmpresa> PlanilhasDaEmpresa(Connection &c, int empresa, int referencia = 0);

    // The statement of PlanilhasDaEmpresa (values: company, company, yyyymm).
    static QString SqlPlanilhasDaEmpresa();
    // The entries of one template as the import screen lists them (value:
    // the template code): check column BDCHECK 0, the accounts'
    // classification and name (BDCTALOND/BDNOMCTAD, BDCTALONC/BDNOMCTAC),
    // the history's name (BDNOMEHIST).
    static QString SqlLancamentosPlanilha();

    // The lock sentence of a template key at a date.
    static QString LinhaBloqueio(qint64 chavePlanilha, const QDate &data);

private:
    Connection &conexao() const;

    QPointer<QObject> m_owner;
    Connection *m_conn = nullptr;
    int m_empresa = 0;
    QPointer<TInconsistencias_QZM> m_inconsistencias;
    bool m_gerarTransacao = false;
    bool m_tudoOuNada = false;
    TVerificadorBloqueio *m_verificador = nullptr;
    TAvaliaFormulaPlanilha m_avalia;
    QString m_alteracao;
};

} // namespace zorv
