/*
 * Turns the scope chosen on the screen into a clean list of keys and words the question and the
 * closing lines of the run. Chaves reads the keys from the whole table, from the wrapped statement
 * or from the selected rows, and its list feeds the bulk path. The result of that path then comes
 * back to Pergunta before the change and to Deixados for what was left out.
 */
#include "entry_maintenance/AlteracaoCamposLancamentoDados.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace zorv {

std::vector<std::pair<int, qint64>> AlteracaoCamposLancamentoDados::Chaves(Connection &c, const EscopoAlteracaoCampos &e)
{
    std::vector<std::pair<int, qint64>> out;
    const bool planilha = e.tipo == tcLancamentosPlanilha;
    // Expects the company or template in column 0 and the key in column 1; rows without a key are
    // skipped.
    auto le = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next())
            if (!q.value(1).isNull())
                out.emplace_back(q.value(0).toInt(), q.value(1).toLongLong());
    };
    switch (e.aplicarEm) {
    case aeTodosLanctos:
        le(planilha ? QStringLiteral("SELECT BDCODPLANILHA, BDCHAVE FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = ?")
                    : QStringLiteral("SELECT BDCODEMP, BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"),
           {e.codigo});
        break;
    case aeFiltradoLanctos: {
        // No statement gives no keys, rather than falling back to the whole company.
        if (e.consulta.isEmpty())
            break;
        // The statement's own rows, its values bound in their places.
        const QString empresa = planilha ? QStringLiteral("Q.BDCODPLANILHA") : QStringLiteral("Q.BDCODEMP");
        // The wrapped statement must expose BDCHAVE and the company or template column under these
        // names.
        le(QStringLiteral("SELECT ") + empresa + QStringLiteral(", Q.BDCHAVE FROM (") + e.consulta.corpo +
               QStringLiteral(") Q"),
           e.consulta.params);
        break;
    }
    case aeSelecionadoLanctos: out = e.selecionados; break;
    default: break;
    }
    // Sorting must come first, since unique removes only neighbours that are equal. A statement
    // whose joins repeat an entry thus yields it once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString AlteracaoCamposLancamentoDados::Pergunta(const ResultadoAlteracaoLote &contagem)
{
    const auto n = contagem.chaves.size();
    return n == 1 ? QStringLiteral("~1~ lançamento será alterado. Deseja continuar?")
                  : QStringLiteral("~%1~ lançamentos serão alterados. Deseja continuar?").arg(n);
}

QStringList AlteracaoCamposLancamentoDados::Deixados(const ResultadoAlteracaoLote &r)
{
    QStringList out;
    if (r.extemporaneos)
        out << QStringLiteral("%1 lançamento(s) extemporâneo(s) não foram alterados.").arg(r.extemporaneos);
    if (r.tiposGerados)
        out << QStringLiteral("%1 lançamento(s) de tipo que não pode ser alterado em lote não foram alterados.")
                   .arg(r.tiposGerados);
    if (r.filiais)
        out << QStringLiteral("%1 lançamento(s) lançados na filial não foram alterados.").arg(r.filiais);
    out << r.avisos;
    return out;
}

bool AlteracaoCamposLancamentoDados::EmpresaExportaFCont(Connection &c, int empresa)
{
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODENQFED FROM VW_TEMP_SPED_FCONT_REF WHERE BDCODEMP = ?"), {empresa});
    // No row for the company counts as not enabled.
    return q.next() && q.value(0).toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace zorv
