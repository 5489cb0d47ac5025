#pragma once
// The substitution of entry data ("Substituir dados"): old values that
// choose the entries of one company and the new values they take (date,
// debit and/or credit account, history, batch). The screen gathers the
// values; this core checks them, finds the entries in the scope the user
// chose and runs the change through the entry manager's bulk alteration
// (TLancamentoMGR::AlterarLote), which reads the entries again, leaves out
// what no bulk change may touch, keeps the balances and writes the audit.
//
// The entries changed are those of the company (never of its branches)
// that carry every old value given; with the accounts on "Débito e
// crédito" an entry needs the old account on either side, and each side
// that holds it takes the new one.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace zorv {

class Connection;

// " Aplicar sobre ": the items of rgLacamentos.
enum TAplicarSobre { asTodos = 0, asConsulta = 1, asSelecionados = 2 };
// rgTipoConta: -1 none chosen.
enum TLadoSubstituicao { lsNenhum = -1, lsDebito = 0, lsCredito = 1, lsDebitoCredito = 2 };

struct DadosSubstituicao {
    int empresa = 0;
    QDate data, dataPor;           // "Datas": an invalid date is an empty edit
    int conta = 0, contaPor = 0;   // "Contas": 0 is an empty edit
    int lado = lsNenhum;
    int historico = 0, historicoPor = 0;
    QString lote, lotePor;         // "Lote": empty text is an empty edit
    int aplicarSobre = asTodos;
    TComandoSql consulta;          // the query's statement (asConsulta)
    std::vector<qint64> selecionados;   // keys of the selected rows (asSelecionados)
};

// The entries a substitution would change.
struct PreviaSubstituicao {
    std::vector<std::pair<int, qint64>> chaves;
    int extemporaneos = 0;
    int tiposGerados = 0;
    int filiais = 0;
    int foraDoLote() const { return extemporaneos + tiposGerados + filiais; }
};

class SubstituirLancamentosDados {
public:
    // Empty when the values may run, else the message for the user.
    static QString Valida(const DadosSubstituicao &d);
    // The change the bulk alteration runs.
    static AlteracaoLote Alteracao(const DadosSubstituicao &d);
    // The entries of the scope that carry every old value, read with bound
    // values (the query's statement is wrapped, never read back as text).
    static PreviaSubstituicao Seleciona(Connection &c, const DadosSubstituicao &d);
    // Runs the change on the entries of the preview.
    // progresso: told (done, total) as the rows are written.
    static ResultadoAlteracaoLote Executa(TLancamentoMGR &mgr, const PreviaSubstituicao &p, const DadosSubstituicao &d,
                                          std::function<void(int, int)> progresso = {});
    // The question asked before running.
    static QString Pergunta(const PreviaSubstituicao &p);
    // The information shown at the end.
    static QString Resumo(const ResultadoAlteracaoLote &r);
};

} // namespace zorv
