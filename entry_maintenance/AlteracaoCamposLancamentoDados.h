#pragma once
// The core of the bulk alteration of entry fields ("Alteração de vários
// registros"): the keys of the scope the user chose, whether the process
// sign-off is asked, and the texts of the question and of the end. The
// alteration itself is the entry manager's bulk path (TLancamentoMGR::
// AlterarLote with CamposLote), which reads the entries again, leaves out
// what no bulk change may touch and keeps the balances.
//
// The scope is always a list of keys: the company's entries (or the
// template's), the rows of the owner query's current statement (wrapped
// with its bound values, never read back as text), or the selected rows.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"

#include <QString>

#include <utility>
#include <vector>

namespace zorv {

class Connection;

// The items of the scope group (" Aplicar alterações em: ").
enum TAplicarAlteracaoEm { aeTodosLanctos = 0, aeFiltradoLanctos = 1, aeSelecionadoLanctos = 2 };

struct EscopoAlteracaoCampos {
    TTypeConsultas tipo = tcLancamentos;
    int codigo = 0;                 // the company, or the template plan (tcLancamentosPlanilha)
    int aplicarEm = aeTodosLanctos;
    TComandoSql consulta;           // the owner's current statement (aeFiltradoLanctos)
    std::vector<std::pair<int, qint64>> selecionados;   // (company or plan, key) of the selected rows
};

class AlteracaoCamposLancamentoDados {
public:
    // The sign-off is asked before changing the company's or the query's
    // entries, whatever the filter; never for selected rows.
    static bool PedeSegurancaProcesso(int aplicarEm) { return aplicarEm != aeSelecionadoLanctos; }
    // The keys of the scope, in key order, without repetitions. A failed
    // read raises (never an empty scope).
    static std::vector<std::pair<int, qint64>> Chaves(Connection &c, const EscopoAlteracaoCampos &e);
    // The question before writing, with the count the run will change.
    static QString Pergunta(const ResultadoAlteracaoLote &contagem);
    // The lines of what was left out (late-dated, unalterable types, branch
    // entries, locked months, changed by another user), for the list of
    // inconsistencies.
    static QStringList Deixados(const ResultadoAlteracaoLote &r);
    // The company is enabled to export the FCont (BDCODENQFED 'TRUE').
    static bool EmpresaExportaFCont(Connection &c, int empresa);
};

} // namespace zorv
