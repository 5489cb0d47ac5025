/*
 * Replaces old values with new ones in a company's entries. The calls build on each other: Valida
 * comes first, since the others do not check the values again; Seleciona reads the keys and counts
 * what stays out; Pergunta words the confirmation; Executa hands the keys to the entry manager;
 * Resumo reports its result. Seleciona and Executa need the same DadosSubstituicao, because one
 * searches by its old values and the other rebuilds the change from it. A field takes part only
 * when its old value is filled, as the four small helpers decide.
 */
#include "entry_maintenance/SubstituirLancamentosDados.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <algorithm>

namespace zorv {

namespace {

// Upper limit of keys in one IN list; a longer selection is read in several queries.
constexpr std::size_t kChavesSubstituicao = 500;

bool temDataSub(const DadosSubstituicao &d) { return d.data.isValid(); }
bool temContaSub(const DadosSubstituicao &d) { return d.conta > 0; }
bool temHistoricoSub(const DadosSubstituicao &d) { return d.historico > 0; }
bool temLoteSub(const DadosSubstituicao &d) { return !d.lote.isEmpty(); }

} // namespace

QString SubstituirLancamentosDados::Valida(const DadosSubstituicao &d)
{
    // The first failing check gives the message, so the company is tested before the values and
    // the scope comes last.
    if (d.empresa <= 0)
        return QStringLiteral("A consulta de lançamentos não tem empresa; abra a substituição pela consulta de lançamentos.");
    if (!temDataSub(d) && !temContaSub(d) && !temHistoricoSub(d) && !temLoteSub(d))
        return QStringLiteral("Preencha o valor a substituir em ao menos uma das abas.");
    if (temDataSub(d) && !d.dataPor.isValid())
        return QStringLiteral("Informe a nova data em \"Por data:\".");
    if (temContaSub(d) && d.contaPor <= 0)
        return QStringLiteral("Informe a nova conta em \"Por conta:\".");
    // lsNenhum is -1, below lsDebito, so an unchosen side stops here; only 0 to 2 pass.
    if (temContaSub(d) && (d.lado < lsDebito || d.lado > lsDebitoCredito))
        return QStringLiteral("Escolha se a conta será substituída a débito, a crédito ou a débito e crédito.");
    if (temHistoricoSub(d) && d.historicoPor <= 0)
        return QStringLiteral("Informe o novo histórico em \"Por histórico:\".");
    if (d.aplicarSobre == asConsulta && d.consulta.isEmpty())
        return QStringLiteral("A consulta não tem lançamentos listados.");
    if (d.aplicarSobre == asSelecionados && d.selecionados.empty())
        return QStringLiteral("Nenhum lançamento está selecionado na consulta.");
    return QString();
}

AlteracaoLote SubstituirLancamentosDados::Alteracao(const DadosSubstituicao &d)
{
    AlteracaoLote a;
    if (temDataSub(d))
        a.data = TrocaLote<QDate>{d.data, d.dataPor};
    if (temContaSub(d)) {
        if (d.lado == lsDebito || d.lado == lsDebitoCredito)
            a.debito = TrocaLote<int>{d.conta, d.contaPor};
        if (d.lado == lsCredito || d.lado == lsDebitoCredito)
            a.credito = TrocaLote<int>{d.conta, d.contaPor};
        // Matches the OR that Seleciona uses for both sides: an entry with the old account only on
        // debit still qualifies, although both swaps are set.
        a.contaEmQualquerLado = d.lado == lsDebitoCredito;
    }
    if (temHistoricoSub(d))
        a.historico = TrocaLote<int>{d.historico, d.historicoPor};
    if (temLoteSub(d))
        a.lote = TrocaLote<QString>{d.lote, d.lotePor};
    return a;
}

PreviaSubstituicao SubstituirLancamentosDados::Seleciona(Connection &c, const DadosSubstituicao &d)
{
    PreviaSubstituicao out;
    // The lambda below reads these four columns by position, 0 to 3, so their order must not
    // change alone.
    QString sql = QStringLiteral("SELECT LAN.BDCHAVE, LAN.BDTIPOLAN, LAN.BDDATAEXTEMPORANEO, LAN.BDTIPOLANCFILIAL "
                                 "FROM ZORV_EMPRESAS_TLAN LAN WHERE LAN.BDCODEMP = ?");
    // Each condition below appends its value together with its text, because placeholders are
    // matched by position: date and batch give company, date, batch.
    QVariantList params{d.empresa};
    if (temDataSub(d)) {
        sql += QStringLiteral(" AND LAN.BDDATA = ?");
        params << Dialect::dateValue(d.data);
    }
    if (temContaSub(d)) {
        switch (d.lado) {
        case lsDebito: sql += QStringLiteral(" AND LAN.BDDEBITO = ?"); params << d.conta; break;
        case lsCredito: sql += QStringLiteral(" AND LAN.BDCREDITO = ?"); params << d.conta; break;
        // Both sides need the account bound twice, once per placeholder.
        default: sql += QStringLiteral(" AND (LAN.BDDEBITO = ? OR LAN.BDCREDITO = ?)"); params << d.conta << d.conta; break;
        }
    }
    if (temHistoricoSub(d)) {
        sql += QStringLiteral(" AND LAN.BDCODTPHI = ?");
        params << d.historico;
    }
    if (temLoteSub(d)) {
        sql += QStringLiteral(" AND LAN.BDLOTE = ?");
        params << d.lote;
    }
    // Runs one statement and sorts its rows: a row with no reason to stay out adds its key, the
    // others only raise a counter. Results accumulate in out, so it can run once per block of
    // keys.
    auto le = [&](const QString &texto, const QVariantList &valores) {
        QSqlQuery q = Sql::query(c, texto, valores);
        while (q.next()) {
            const QDate extemp = q.value(2).isNull() ? QDate() : Dialect::toDate(q.value(2));
            switch (TLancamentoMGR::MotivoForaDoLote(q.value(1).toInt(), extemp, q.value(3).toInt())) {
            case ForaDoLote::Extemporaneo: ++out.extemporaneos; break;
            case ForaDoLote::TipoGerado: ++out.tiposGerados; break;
            case ForaDoLote::Filial: ++out.filiais; break;
            case ForaDoLote::Nenhum: out.chaves.emplace_back(d.empresa, q.value(0).toLongLong()); break;
            }
        }
    };
    switch (d.aplicarSobre) {
    case asConsulta: {
        // The keys of the company among the rows of the query's statement,
        // its bound values in their places.
        QVariantList p = params;
        // The list's own values go between the old values and the final company, the order in
        // which their placeholders appear in the full text.
        p << d.consulta.params << d.empresa;
        le(sql + QStringLiteral(" AND LAN.BDCHAVE IN (SELECT Q.BDCHAVE FROM (") + d.consulta.corpo +
               QStringLiteral(") Q WHERE Q.BDCODEMP = ? AND Q.BDCHAVE IS NOT NULL)"),
           p);
        break;
    }
    case asSelecionados: {
        std::vector<qint64> chaves = d.selecionados;
        // Repeats are dropped over the whole selection first, since a key falling in two blocks
        // would be read and counted twice. With 1200 distinct keys the blocks hold 500, 500 and
        // 200.
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        for (std::size_t i = 0; i < chaves.size(); i += kChavesSubstituicao) {
            const std::size_t n = std::min(kChavesSubstituicao, chaves.size() - i);
            QVariantList p = params;
            for (std::size_t k = 0; k < n; ++k)
                p << chaves[i + k];
            le(sql + QStringLiteral(" AND LAN.BDCHAVE IN (%1)").arg(Sql::marcadores(qsizetype(n))), p);
        }
        break;
    }
    default: le(sql, params); break;
    }
    // The company is the same in each pair, so this orders by key, whichever scope found them.
    std::sort(out.chaves.begin(), out.chaves.end());
    return out;
}

ResultadoAlteracaoLote SubstituirLancamentosDados::Executa(TLancamentoMGR &mgr, const PreviaSubstituicao &p,
                                                          const DadosSubstituicao &d,
                                                          std::function<void(int, int)> progresso)
{
    OpcoesAlteracaoLote op;
    op.progresso = std::move(progresso);
    op.processo = QStringLiteral("Substituição de dados");
    return mgr.AlterarLote(p.chaves, Alteracao(d), op);
}

QString SubstituirLancamentosDados::Pergunta(const PreviaSubstituicao &p)
{
    QString texto = p.chaves.size() == 1
                        ? QStringLiteral("Será alterado ~1~ lançamento.")
                        : QStringLiteral("Serão alterados ~%1~ lançamentos.").arg(p.chaves.size());
    // With 12 keys, 2 extemporaneous entries and 1 branch entry, the question speaks of 12 to
    // change and 3 left out.
    if (p.foraDoLote() > 0)
        texto += QStringLiteral(" Ficarão de fora ~%1~ lançamento(s) extemporâneo(s), de tipo gerado por outra rotina ou "
                                "lançado(s) na filial.")
                     .arg(p.foraDoLote());
    return texto + QStringLiteral(" Deseja continuar?");
}

QString SubstituirLancamentosDados::Resumo(const ResultadoAlteracaoLote &r)
{
    QString texto = QStringLiteral("Lançamentos alterados: ~%1~.").arg(r.alterados);
    // A kind with a zero count gets no line, so a run that left nothing out shows only the number
    // changed.
    if (r.extemporaneos)
        texto += QStringLiteral("\nExtemporâneos (não alterados): ~%1~.").arg(r.extemporaneos);
    if (r.tiposGerados)
        texto += QStringLiteral("\nGerados por outra rotina (não alterados): ~%1~.").arg(r.tiposGerados);
    if (r.filiais)
        texto += QStringLiteral("\nLançados na filial (não alterados): ~%1~.").arg(r.filiais);
    return texto;
}

} // namespace zorv
