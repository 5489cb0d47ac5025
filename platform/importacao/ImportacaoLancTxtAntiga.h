#pragma once
// The older entry import from a text file, kept for the installations that
// ask for it: the same readers and checks as the import worker, no review,
// the entries posted at once when the file holds nothing to fix. Layout 0
// reads fields 1 … 7 split by the delimiter (date, debit, credit, value,
// history, complement, document); another code reads its stored layout.

#include <QString>

class QObject;

namespace zorv {

class Connection;
class TInconsistencias_QZM;

struct ParametrosImportacaoAntiga {
    int sistema = 4;
    QObject *edEmpresa = nullptr;
    QObject *edPlanoTroca = nullptr;
    QObject *edArquivo = nullptr;
    QString delimitador = QStringLiteral(",");
    bool rateioAutomatico = false;
    QObject *bloqueio = nullptr;          // TVerificadorBloqueio
    QObject *botaoTransacao = nullptr;    // "checked": automatic SPED transactions
    QString dataInicial, dataFinal;       // "dd/mm/yyyy"; blank: open
    QObject *selecionaFiliais = nullptr;
    int layout = 0;
    bool alterarComplemento = false;
};

// Runs the import; the findings go to lista (or to a list of its own, shown
// at the end, when null). True when the entries were posted.
bool ImportaLancamentosTxtAntiga(Connection &c, QObject *owner, const ParametrosImportacaoAntiga &p,
                                 TInconsistencias_QZM *lista = nullptr);

} // namespace zorv
