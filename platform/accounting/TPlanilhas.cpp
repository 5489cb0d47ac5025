/*
 * Runs the import of one template as a chain of checks inside one transaction: its header must
 * exist, its plans must match those given to the constructor, the reference month must be valid
 * and there must be entries. Only then do the entry keys and their moved dates go to
 * TImportaPlanilhaLancamentos. Its result and the growth of the error list together decide between
 * commit and rollback. The outcome stays in the object until the next run resets it.
 */
#include "platform/accounting/TPlanilhas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QSqlQuery>

namespace zorv {

TPlanilhas::TPlanilhas(int planilha, int empresa, int referencia, int planoContas, int planoCentros, int planoHist)
    : m_planilha(planilha), m_empresa(empresa), m_referencia(referencia), m_planoContas(planoContas),
      m_planoCentros(planoCentros), m_planoHist(planoHist)
{
}

QDate TPlanilhas::DataNaReferencia(const QDate &data, int referencia)
{
    // The reference is yyyymm, so 202402 splits into year 2024 and month 2, while 202413 gives
    // month 13 and a null date.
    const int ano = referencia / 100;
    const int mes = referencia % 100;
    if (ano < 1 || mes < 1 || mes > 12)
        return {};
    // A template entry without a date falls on the first day of the month.
    if (!data.isValid())
        return QDate(ano, mes, 1);
    // The target month goes in as zero-padded text, "02/2024" for 202402.
    return NovaDataPlanilha(data, QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0')));
}

bool TPlanilhas::exportaLancamentosPlanilha(QObject *owner, TInconsistencias_QZM *inc)
{
    // Cleared first, so a run that stops at an early check does not leave the keys of the previous
    // run in Resultado().
    m_resultado = {};
    TInconsistencias_QZM local;
    TInconsistencias_QZM &lista = inc ? *inc : local;
    const bool ok = importa(owner, lista);
    if (!ok && !inc)
        lista.Execute();
    return ok;
}

bool TPlanilhas::importa(QObject *owner, TInconsistencias_QZM &inc)
{
    Connection *c = &ConexaoDoDono(owner);
    // The caller's list may arrive with errors from earlier work, so only errors added after this
    // count make the import fail.
    const int errosAntes = inc.CountErros();

    // The template is read inside the import's transaction, so the entries
    // written are exactly the ones it holds at that moment.
    Transaction tx(*c);
    QSqlQuery cab = Sql::query(*c,
                               QStringLiteral("SELECT BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS FROM ZORV_BASE_TPLANILHAS "
                                              "WHERE BDCODPLANILHA = ?"),
                               {m_planilha});
    if (!cab.next()) {
        inc.Add_Erro(QStringLiteral("Planilha %1 não cadastrada.").arg(m_planilha));
        tx.rollback();
        return false;
    }
    const int planoContas = cab.value(0).toInt();
    const int planoHist = cab.value(1).toInt();
    const int planoCentros = cab.value(2).toInt();
    cab.finish();
    if (planoContas != m_planoContas || planoHist != m_planoHist || (m_planoCentros != 0 && planoCentros != m_planoCentros)) {
        inc.Add_Erro(QStringLiteral("Planilha não utiliza os mesmos planos da empresa!"));
        tx.rollback();
        return false;
    }
    // With a null date the result depends on the reference alone, so a bad month is refused once,
    // before any entry is read.
    if (!DataNaReferencia(QDate(), m_referencia).isValid()) {
        inc.Add_Erro(QStringLiteral("Referência inválida para importar a planilha."));
        tx.rollback();
        return false;
    }

    std::vector<TLinhaImportacaoPlanilha> linhas;
    QSqlQuery lan = Sql::query(*c,
                               QStringLiteral("SELECT BDCHAVE, BDDATA FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ? "
                                              "ORDER BY BDCHAVE"),
                               {m_planilha});
    while (lan.next()) {
        TLinhaImportacaoPlanilha l;
        l.planilha = m_planilha;
        l.chave = lan.value(0).toLongLong();
        l.data = DataNaReferencia(lan.value(1).toDate(), m_referencia);
        linhas.push_back(l);
    }
    lan.finish();
    if (linhas.empty()) {
        inc.Add_Erro(QStringLiteral("A planilha %1 não tem lançamentos.").arg(m_planilha));
        tx.rollback();
        return false;
    }

    TImportaPlanilhaLancamentos importador(owner, m_empresa, &inc);
    // The importer must write on the connection that holds the transaction, otherwise the
    // rollbacks below would not undo its entries.
    importador.setConnection(c);
    importador.setTudoOuNada(true);
    importador.setGerarTransacao(m_gerarTransacao);
    if (m_verificador)
        importador.setVerificadorBloqueio(m_verificador);
    if (m_avalia)
        importador.setAvaliaFormula(m_avalia);
    m_resultado = importador.Importa(linhas);

    // All or nothing: a lock, a refusal or an entry left out undoes the
    // whole template, and the list says why.
    const QStringList linhasLista = inc.Linhas();
    // A lock the importer already listed, perhaps with text in front of it, is recognised by its
    // ending and not added again.
    for (const QString &bloqueio : std::as_const(m_resultado.bloqueados)) {
        bool listado = false;
        for (const QString &l : linhasLista)
            listado = listado || l.endsWith(bloqueio);
        if (!listado)
            inc.Add_Erro(bloqueio);
    }
    const bool completo = !m_resultado.inconsistente && m_resultado.bloqueados.isEmpty()
                          && m_resultado.importados == int(linhas.size());
    if (!completo || inc.CountErros() > errosAntes) {
        // The general message is added only when no specific reason was, so a failed import never
        // ends without an explanation.
        if (inc.CountErros() == errosAntes)
            inc.Add_Erro(QStringLiteral("Nem todos os lançamentos da planilha %1 puderam ser importados; nada foi gravado.")
                             .arg(m_planilha));
        tx.rollback();
        // The rollback removed the entries, so their count and keys must go too; the lock lines
        // stay for the caller.
        m_resultado.importados = 0;
        m_resultado.chaves.clear();
        return false;
    }
    tx.commit();
    return true;
}

} // namespace zorv
