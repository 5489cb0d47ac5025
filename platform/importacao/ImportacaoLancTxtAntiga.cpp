/*
 * Runs the older text-file entry import by filling one import worker from a parameter set and
 * executing it without review. GetImportacaoLancTxt packs its loose arguments into that set and
 * passes no findings list, so the import function makes its own and shows it once the worker is
 * done. Every setting reaches the worker before Execute is called.
 */
#include "platform/importacao/ImportacaoLancTxtAntiga.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QDate>
#include <QObject>

#include <memory>

namespace zorv {

namespace {

// A masked field left blank, such as "__/__/____", loses its underscores, becomes "//" and gives a
// null QDate. A partly filled one fails to parse and comes back invalid as well.
QDate importacaoAntigaData(const QString &texto)
{
    QString t = texto;
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    if (t.isEmpty() || t == QLatin1String("//"))
        return QDate();
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool ImportaLancamentosTxtAntiga(Connection &c, QObject *owner, const ParametrosImportacaoAntiga &p,
                                 TInconsistencias_QZM *lista)
{
    // Declared before the worker, so it is destroyed after it: the worker is handed a plain
    // pointer to this list.
    std::unique_ptr<TInconsistencias_QZM> propria;
    if (!lista) {
        propria = std::make_unique<TInconsistencias_QZM>(owner);
        lista = propria.get();
    }
    // The worker lives for this run only.
    std::unique_ptr<TImportacaoLancamentoContabilTxtMgr> w(TImportacaoLancamentoContabilTxtMgr::CreateMgr(nullptr));
    w->SetConexao(&c);
    w->SetTypeSistema(p.sistema);
    w->SetTypeLancamento(tlIntegracao_TXT);
    w->SetCodEmp(p.edEmpresa);
    w->SetEditCodPlaTrocaInt(p.edPlanoTroca);
    w->SetArquivo(p.edArquivo);
    w->SetRateioAutomaticoValor(p.rateioAutomatico);
    w->SetBloqueioLancamento(p.bloqueio);
    w->SetToolButtonTransacaoAut(p.botaoTransacao);
    w->SetDataIniValor(importacaoAntigaData(p.dataInicial));
    w->SetDataFimValor(importacaoAntigaData(p.dataFinal));
    w->SetSelecionaFiliais(p.selecionaFiliais);
    w->SetLayoutTextoValor(p.layout);
    // One character is used, so ";|" splits on ";". The comma for an empty text also keeps front()
    // from being called on an empty string.
    const QString delim = p.delimitador.isEmpty() ? QStringLiteral(",") : p.delimitador;
    w->SetLayoutPadraoValor(delim.front());
    w->SetAlterarComplementoValor(p.alterarComplemento);
    w->SetInconsistencias_QZM(lista);
    w->SetSemRevisao(true);
    const bool ok = w->Execute();
    // The list made here is shown whether or not the entries were posted; a list passed in is left
    // to the caller.
    if (propria)
        propria->Execute();
    return ok;
}

bool TLancamentoMGR::GetImportacaoLancTxt(int sistema, QObject *edEmpresa, QObject *edPlanoTroca, QObject *edArquivo,
                                          QObject *owner, const QString &delimitador, bool rateioAutomatico,
                                          QObject *bloqueio, QObject *botaoTransacao, const QString &dataInicial,
                                          const QString &dataFinal, QObject *selecionaFiliais, int layout,
                                          bool alterarComplemento)
{
    ParametrosImportacaoAntiga p;
    p.sistema = sistema;
    p.edEmpresa = edEmpresa;
    p.edPlanoTroca = edPlanoTroca;
    p.edArquivo = edArquivo;
    p.delimitador = delimitador;
    p.rateioAutomatico = rateioAutomatico;
    p.bloqueio = bloqueio;
    p.botaoTransacao = botaoTransacao;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.selecionaFiliais = selecionaFiliais;
    p.layout = layout;
    p.alterarComplemento = alterarComplemento;
    return ImportaLancamentosTxtAntiga(GetConnection(), owner, p);
}

} // namespace zorv
