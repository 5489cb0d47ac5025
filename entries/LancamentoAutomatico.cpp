/*
 * Turns the current row of a manager into a TLancAutomatico and works out the value and dates of
 * its instalments. Le does the reading; the functions in lancauto are pure arithmetic, apart from
 * two fixed table names, and touch no data. ValorParcela proposes the rounded value, and
 * GeraParcelas spreads the total with it, leaving the rounding difference to the last row.
 */
#include "entries/LancamentoAutomatico.h"

#include "platform/db/TDAOFactory.h"

namespace zorv {

namespace {
// A null or blank column becomes an empty text and so reads as false.
bool lancAutoVerdadeiro(const QVariant &v)
{
    return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// The manager has a current row (a row being appended counts).
bool lancAutoTemLinha(const TDAOFactory &m) { return m.Active() && (!m.IsEmpty() || m.GetState() == sdInsertDAO); }
} // namespace

// Without a current row the defaults of the struct come back, so a zero chave tells the caller
// that nothing was read.
TLancAutomatico TLancAutomatico::Le(const TDAOFactory &m)
{
    TLancAutomatico r;
    if (!lancAutoTemLinha(m))
        return r;
    const ClientDataSet &ds = m.DataSet();
    // These readers look for the column first, so a query that selects fewer columns gives zero or
    // empty values and not an error.
    auto inteiro = [&](const char *c) { return ds.FindField(QString::fromLatin1(c)) ? int(m.FN(c).AsInteger()) : 0; };
    auto texto = [&](const char *c) {
        return !ds.FindField(QString::fromLatin1(c)) || m.FN(c).IsNull() ? QString() : m.FN(c).AsString();
    };
    auto data = [&](const char *c) { return ds.FindField(QString::fromLatin1(c)) ? m.FN(c).AsDate() : QDate(); };
    auto moeda = [&](const char *c) { return ds.FindField(QString::fromLatin1(c)) ? m.FN(c).AsCurrency() : Currency(); };
    auto flag = [&](const char *c) { return ds.FindField(QString::fromLatin1(c)) && lancAutoVerdadeiro(m.FN(c).AsVariant()); };
    r.empresa = inteiro("BDCODEMP");
    // Read apart from the other integers because the key is 64 bits wide and inteiro would cut it
    // to int.
    r.chave = ds.FindField(u"BDCHAVE") ? m.FN("BDCHAVE").AsInteger() : 0;
    r.tipo = inteiro("BDTIPO");
    r.operacao = inteiro("BDOPERACAO");
    r.descricao = texto("BDDESCRICAO");
    r.dataProv = data("BDDATAPROV");
    r.debitoProv = inteiro("BDDEBITOPROV");
    r.terceiroDebitoProv = inteiro("BDCODTERDPROV");
    r.creditoProv = inteiro("BDCREDITOPROV");
    r.terceiroCreditoProv = inteiro("BDCODTERCPROV");
    r.historicoProv = inteiro("BDCODTPHIPROV");
    r.complementoProv = texto("BDCOMPLPROV");
    r.valorProv = moeda("BDVALORPROV");
    r.contabilizacaoProv = inteiro("BDCONTABILIZACAOPROV");
    r.gluvoProv = flag("BDGLUVOPROV");
    r.dataPar = data("BDDATAPAR");
    r.debitoPar = inteiro("BDDEBITOPAR");
    r.terceiroDebitoPar = inteiro("BDCODTERDPAR");
    r.creditoPar = inteiro("BDCREDITOPAR");
    r.terceiroCreditoPar = inteiro("BDCODTERCPAR");
    r.historicoPar = inteiro("BDCODTPHIPAR");
    r.complementoPar = texto("BDCOMPLPAR");
    r.valorPar = moeda("BDVALORPAR");
    r.contabilizacaoPar = inteiro("BDCONTABILIZACAOPAR");
    r.qtdPar = inteiro("BDQTDPAR");
    r.gluvoPar = flag("BDGLUVOPAR");
    r.planoContas = inteiro("BDCODPLAPADRAO");
    r.planoHistoricos = inteiro("BDCODHIST");
    return r;
}

namespace lancauto {

const QString &TabelaLinkProvisao()
{
    static const QString t = QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO");
    return t;
}

const QString &TabelaLinkPagamento()
{
    static const QString t = QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO");
    return t;
}

// Rounding down keeps the sum of the equal instalments from passing the total: 100.00 in 3 gives
// 33.33, never 33.34.
Currency ValorParcela(Currency total, int quantidade)
{
    if (quantidade < 1)
        return Currency();
    return TNumeric_QZM::GetArredondaAcimaAbaixo(total / quantidade, 2, taAbaixo);
}

QDate IncMonth(const QDate &data, int meses)
{
    // QDate::addMonths already clamps the day to the target month's length.
    return data.isValid() ? data.addMonths(meses) : data;
}

// 100.00 in 3 of 33.33 gives 33.33, 33.33 and 33.34. With a single instalment valorParcela is
// ignored and the row takes the total. A value too high for the total shows in the last row: 3 of
// 60.00 leave it at -20.00, returned as it is.
std::vector<TParcelaAutomatica> GeraParcelas(Currency total, Currency valorParcela, int quantidade, const QDate &inicio)
{
    std::vector<TParcelaAutomatica> parcelas;
    if (quantidade < 1)
        return parcelas;
    parcelas.reserve(std::size_t(quantidade));
    Currency acumulado;
    for (int ordem = 1; ordem <= quantidade; ++ordem) {
        TParcelaAutomatica p;
        p.ordem = ordem;
        // Counted from the first date and not from the previous row, so the 31st returns after a
        // short month: 31 January, 28 February, 31 March.
        p.data = IncMonth(inicio, ordem - 1);
        if (ordem == quantidade) {
            // The last instalment carries what the rounded-down ones left.
            p.valor = total - acumulado;
        } else {
            p.valor = valorParcela;
            acumulado += valorParcela;
        }
        parcelas.push_back(p);
    }
    return parcelas;
}

} // namespace lancauto
} // namespace zorv
