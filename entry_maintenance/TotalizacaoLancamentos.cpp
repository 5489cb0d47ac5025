#include "entry_maintenance/TotalizacaoLancamentos.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// In a grouped list BDAGRUPADOR is null on ordinary entries, 1 on a group
// row and 0 on the entries of the expanded group: only the first two carry
// values of their own.
constexpr const char *kComValor = "COALESCE(BDAGRUPADOR, 1) = 1";

} // namespace

QString SelectTotalizacaoLancamentos(const QString &corpoLista, bool agrupada)
{
    if (!agrupada)
        return QStringLiteral("SELECT COUNT(BDCHAVE) AS BDQTDLINHA, COUNT(BDDEBITO) AS BDQTDDEB, COUNT(BDCREDITO) AS BDQTDCRE, "
                              "CAST(SUM(BDVALOR) AS BIGINT) AS BDVALLINHA, CAST(SUM(BDVALOR) AS BIGINT) AS BDVALGERAL, "
                              "CAST(SUM(CASE WHEN BDDEBITO IS NOT NULL THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALDEB, "
                              "CAST(SUM(CASE WHEN BDCREDITO IS NOT NULL THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALCRE, "
                              "0 AS BDAGRUPADOS, 0 AS BDGRUPOS FROM (")
               + corpoLista + QStringLiteral(") LST");
    const QString comValor = QString::fromLatin1(kComValor);
    // The sums are cast back to integers: PostgreSQL widens a sum of BIGINT
    // to NUMERIC, which the driver may hand over as a floating value.
    // One row for the whole list: the window shows only the sums, and a
    // grouping by company, branch and branch-posting kind would sort every
    // row of the list first.
    return QStringLiteral("SELECT COUNT(BDCHAVE) AS BDQTDLINHA, COUNT(BDDEBITO) AS BDQTDDEB, COUNT(BDCREDITO) AS BDQTDCRE, "
                          "CAST(SUM(CASE WHEN %1 THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALLINHA, "
                          "CAST(SUM(CASE WHEN %1 THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALGERAL, "
                          "CAST(SUM(CASE WHEN BDDEBITO IS NOT NULL AND %1 THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALDEB, "
                          "CAST(SUM(CASE WHEN BDCREDITO IS NOT NULL AND %1 THEN BDVALOR ELSE 0 END) AS BIGINT) AS BDVALCRE, "
                          "CAST(SUM(CASE WHEN BDAGRUPADOR = 1 THEN COALESCE(BDTOTLAN, 0) ELSE 0 END) AS BIGINT) AS BDAGRUPADOS, "
                          "COUNT(CASE WHEN BDAGRUPADOR = 1 THEN 1 END) AS BDGRUPOS "
                          "FROM (")
               .arg(comValor)
           + corpoLista + QStringLiteral(") LST");
}

TComandoSql ComandoTotalizacao(const TLancamentoMGR &mgr, bool *agrupada)
{
    const TFiltroLancamentoMGR &f = mgr.FFiltroLancamento;
    const bool grupos = f.FTipoConsulta == tcLancamentos && !f.getTiposAgrupados().isEmpty();
    if (agrupada)
        *agrupada = grupos;
    return grupos ? mgr.getFiltroLancamentoFast(true, false, false, false)
                  : mgr.getFiltroLancamentoFast(false, true, false, false);
}

TTotaisLancamentos TotalizaLancamentos(const TLancamentoMGR &mgr)
{
    bool agrupada = false;
    const TComandoSql lista = ComandoTotalizacao(mgr, &agrupada);
    return TotalizaLancamentos(mgr.GetConnection(), lista, agrupada);
}

TTotaisLancamentos TotalizaLancamentos(Connection &c, const TComandoSql &lista, bool agrupada)
{
    TTotaisLancamentos t;
    if (lista.isEmpty())
        return t;
    // The general count is the debit rows plus the credit rows, and the
    // difference the debit value minus the credit value: both follow from
    // the columns read.
    QSqlQuery wConsulta = Sql::query(c, SelectTotalizacaoLancamentos(lista.corpo, agrupada), lista.params);
    while (wConsulta.next()) {
        const qint64 deb = wConsulta.value(1).toLongLong();
        const qint64 cre = wConsulta.value(2).toLongLong();
        t.Linhas += wConsulta.value(0).toLongLong();
        t.Debitos += deb;
        t.Creditos += cre;
        t.Geral += deb + cre;
        t.ValorLinha += Currency::fromRaw(wConsulta.value(3).toLongLong());
        t.ValorGeral += Currency::fromRaw(wConsulta.value(4).toLongLong());
        t.ValorDebito += Currency::fromRaw(wConsulta.value(5).toLongLong());
        t.ValorCredito += Currency::fromRaw(wConsulta.value(6).toLongLong());
        t.Agrupados += wConsulta.value(7).toLongLong();
        t.Grupos += wConsulta.value(8).toLongLong();
    }
    return t;
}

TTotaisLancamentos TotalizaLinhas(ClientDataSet &ds, const QList<int> &linhas, const TExpandirRecord &expandido)
{
    TTotaisLancamentos t;
    if (!ds.Active() || ds.IsEmpty())
        return t;
    const int atual = ds.GetRecNo();
    const bool temAgrupador = ds.FieldIndex(u"BDAGRUPADOR") >= 0;
    const bool temGrupo = ds.FieldIndex(u"BDGRUPO") >= 0;
    const bool temChaveOnline = ds.FieldIndex(u"BDCHAVEONLINE") >= 0;
    const bool temTotLan = ds.FieldIndex(u"BDTOTLAN") >= 0;
    for (int linha : linhas) {
        ds.SetRecNo(linha + 1);
        if (ds.GetRecNo() != linha + 1)
            continue;
        if (temGrupo && !ds.FN("BDGRUPO").IsNull()) {
            // An entry listed inside the expanded group: its group row holds it.
            if (temAgrupador && !ds.FN("BDAGRUPADOR").IsNull() && ds.FN("BDAGRUPADOR").AsInteger() == 0)
                continue;
            if (!temAgrupador && temChaveOnline && !expandido.vazio() &&
                ds.FN("BDCHAVEONLINE").AsString() == expandido.ChaveOnLine && ds.FN("BDDATA").AsDate() == expandido.Data)
                continue;
        }
        const Currency valor = ds.FN("BDVALOR").IsNull() ? Currency() : ds.FN("BDVALOR").AsCurrency();
        ++t.Linhas;
        t.ValorLinha += valor;
        if (!ds.FN("BDDEBITO").IsNull()) {
            t.ValorDebito += valor;
            ++t.Debitos;
            ++t.Geral;
        }
        if (!ds.FN("BDCREDITO").IsNull()) {
            t.ValorCredito += valor;
            ++t.Creditos;
            ++t.Geral;
        }
        t.ValorGeral += valor;
        if (temTotLan && temGrupo) {
            if (!ds.FN("BDTOTLAN").IsNull())
                t.Agrupados += ds.FN("BDTOTLAN").AsInteger();
            if (!ds.FN("BDGRUPO").IsNull())
                ++t.Grupos;
        }
    }
    if (atual > 0)
        ds.SetRecNo(atual);
    return t;
}

} // namespace zorv
