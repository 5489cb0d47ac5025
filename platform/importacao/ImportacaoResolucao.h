#pragma once
// The inner stage of the entry-import worker: each record of a reader is
// converted, translated by the exchange plan and resolved against the
// receiving company's registers (loaded once per run into hash maps), and
// appended to the review datasets in blocks.
//
// What stops the run (EImportacao, the first one): a text that is no value,
// date, book or reconciled flag; a branch not found or not selected; an
// unknown cost centre or splits over the entry value; an extra spreadsheet
// value without its preparation; a text longer than its column.
// What goes to the review with the code null and one error finding: an
// unknown or synthetic account, an unknown participant on an account that
// takes one, an unknown history. A date outside the period: the line is
// left out with an information finding.
//
// A run posted without review (a migration) may take the rows as entries
// instead (SetSaidaDireta): the same rows, in the same order, with what the
// review datasets would hold of them.

#include "platform/importacao/PostagemImportacao.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;
class TVerificadorBloqueio;

struct ParametrosResolucao {
    int empresa = 0;
    int planoTroca = 0;
    QDate dataInicial, dataFinal;          // null: open
    int sequenciaParticipante = 0;         // TSeqValidacaoParticipante
    bool alterarComplemento = false;
    bool migracao = false;
    bool planilha = false;                 // extra values read (spreadsheet rows)
    bool temSelecaoFiliais = false;        // false: every branch of the company may receive
    QList<int> filiaisSelecionadas;
    TVerificadorBloqueio *verificador = nullptr;   // null: the period locks of the entry store
};

struct AchadoImportacao {
    int tipo = 0;      // 0 error, 2 information
    QString texto;
};

struct ResultadoResolucao {
    std::vector<AchadoImportacao> achados;
    std::vector<LinhaNaoImportada> naoImportadas;
    int lancamentos = 0;
};

using TITrataMigracao = ITrataMigracaoImportacao *;

class TResolucaoImportacao {
public:
    TResolucaoImportacao(Connection &c, const ParametrosResolucao &p, ClientDataSet &lancamentos,
                         ClientDataSet &rateios);
    ~TResolucaoImportacao();

    // The rows go to resolvidos (emptied first) instead of the datasets:
    // for a run posted without review, which then needs neither.
    void SetSaidaDireta(LancamentosImportacaoResolvidos *resolvidos);

    // Reads every record; EImportacao on the first fault that stops the run
    // (in migration mode a fault of one record is offered to trata first).
    ResultadoResolucao Executa(ILeitorRegistros &leitor, TITrataMigracao trata = nullptr);

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

} // namespace zorv
