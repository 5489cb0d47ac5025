#pragma once
// TPlanilhas: every entry of one entry template written into one company's
// books for one reference month, in a single step (the screen "Importação de
// Lançamentos de Planilhas" and processes that need the same).
//
// Each template entry keeps its day, moved into the reference month (a day
// the month lacks becomes its last day: 31/01 into February gives 28/02 or
// 29/02); entry type 9; a value from the template formula is evaluated at
// the new date with its splits redone over their percentages, a stored value
// keeps its stored split values; explanatory notes follow. It is all or
// nothing: the whole template goes in one transaction (joining the
// caller's), entry keys are reserved in one call, and a locked period, a
// template whose plans differ from the company's or an entry the entry
// store refuses stores nothing; the reasons are lines of the inconsistency
// list (the caller's, which the caller shows; without one, the list is
// shown here). It works on the owner's connection (ConexaoDoDono), so a
// caller's transaction on it is joined.

#include "platform/accounting/ImportaPlanilhaLancamentos.h"

#include <QObject>

namespace zorv {

class TInconsistencias_QZM;
class TVerificadorBloqueio;

class TPlanilhas {
public:
    // planoCentros 0: the company has no cost-centre plan (a template with
    // or without one fits); otherwise the template's must be the same.
    TPlanilhas(int planilha, int empresa, int referencia, int planoContas, int planoCentros, int planoHist);

    // The lock checker handed to the importer (not owned); none: the
    // database's period locks.
    void setVerificadorBloqueio(TVerificadorBloqueio *verificador) { m_verificador = verificador; }
    // Accounting transactions for the period imported, with the entries.
    void setGerarTransacao(bool gerar) { m_gerarTransacao = gerar; }
    // The formula evaluator handed to the importer (tests); none: the
    // importer's own.
    void setAvaliaFormula(TAvaliaFormulaPlanilha avalia) { m_avalia = std::move(avalia); }

    // Imports the whole template; true when every entry was written.
    bool exportaLancamentosPlanilha(QObject *owner, TInconsistencias_QZM *inc = nullptr);

    // What the last run did (keys, dates, lock lines).
    const TResultadoImportacaoPlanilha &Resultado() const { return m_resultado; }

    // The date a template entry takes in the reference month (yyyymm).
    static QDate DataNaReferencia(const QDate &data, int referencia);

private:
    bool importa(QObject *owner, TInconsistencias_QZM &inc);

    int m_planilha = 0;
    int m_empresa = 0;
    int m_referencia = 0;
    int m_planoContas = 0;
    int m_planoCentros = 0;
    int m_planoHist = 0;
    TVerificadorBloqueio *m_verificador = nullptr;
    bool m_gerarTransacao = false;
    TAvaliaFormulaPlanilha m_avalia;
    TResultadoImportacaoPlanilha m_resultado;
};

} // namespace zorv
