// The monthly and daily movement of one account (TContasPlanosMGR.h). The
// figures are MovimentoConta's; here they become the rows the inquiry
// screens read, all read in one snapshot of the database.

#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/MovimentoConta.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ListaInteiros.h"

namespace zorv {

namespace {

// Turns a bad list into an EMovimentoConta. Callers do this before they touch the dataset, so a
// refused list leaves its rows as they were.
QList<int> listaMovimento(const QString &texto, const QString &oQue)
{
    const ListaInteiros l = lerListaInteiros(texto, oQue);
    if (!l.erro.isEmpty())
        throw EMovimentoConta(l.erro);
    return l.valores;
}

// Rebuilds the dataset as an in-memory table with the given columns. The provider, index and
// filter of an earlier use are dropped first, since they may refer to fields that no longer exist.
void recriaCamposMov(ClientDataSet &ds, const std::vector<std::pair<QString, FieldType>> &campos)
{
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    ds.SetIndexFieldNames(QString());
    ds.SetFiltered(false);
    for (const auto &[nome, tipo] : campos)
        ds.AddFieldDef(nome, tipo);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

// Pads the month to two digits for the column names: 3 gives 03, as in bddeb03.
QString mes2Mov(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

QVariant valorMov(Currency c) { return QVariant::fromValue(c); }

} // namespace

// Returns one row per year, with twelve months side by side. Opening balance and months are read
// first, and the rows are then built from memory with a running balance that passes from one year
// to the next.
bool TContasPlanosMGR::getRetornaMovimentoMensal(QObject *owner, const QString &empresas, int conta,
                                                 const QString &centrosCusto, int anoInicial, int anoFinal,
                                                 int zeramento, int contabilizacao, int participante)
{
    Q_UNUSED(owner);
    FiltroMovimentoConta f;
    f.empresas = listaMovimento(empresas, QStringLiteral("empresas"));
    f.centros = listaMovimento(centrosCusto, QStringLiteral("centros de custo"));
    f.conta = conta;
    f.participante = participante;
    f.contabilizacao = contabilizacao;
    f.consideraZeramento = zeramento != 0;

    // The order of this list is a contract: the rows below are filled by position, so a column
    // added or moved here shifts the indexes used there.
    std::vector<std::pair<QString, FieldType>> campos{{QStringLiteral("bdano"), FieldType::Integer},
                                                      {QStringLiteral("bddebant"), FieldType::Currency},
                                                      {QStringLiteral("bdcreant"), FieldType::Currency},
                                                      {QStringLiteral("bdsalant"), FieldType::Currency}};
    // Four blocks of twelve columns, starting at positions 4, 16, 28 and 40; the four year totals
    // follow at 52 to 55.
    for (const char *prefixo : {"bddeb", "bdcre", "bdmov", "bdsal"})
        for (int m = 1; m <= 12; ++m)
            campos.push_back({QLatin1String(prefixo) + mes2Mov(m), FieldType::Currency});
    for (const char *nome : {"bdsaltotdeb", "bdsaltotcre", "bdsaltotmov", "bdsaltotatu"})
        campos.push_back({QLatin1String(nome), FieldType::Currency});
    ClientDataSet &ds = DataSet();
    // The columns are created before the arguments are checked, so a false return still leaves an
    // open, empty dataset with the expected fields.
    recriaCamposMov(ds, campos);
    // A span of 2000 to 2100 passes, giving 101 rows; 2000 to 2101 is refused.
    if (f.empresas.isEmpty() || conta <= 0 || anoInicial <= 0 || anoFinal < anoInicial || anoFinal - anoInicial > 100)
        return false;

    Connection &c = GetConnection();
    // Opening balance and months must come from the same snapshot, or a posting saved between the
    // two reads could be missed or counted twice.
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    MovimentoConta mov(c, f);
    if (!mov.contaExiste())
        return false;
    DebitoCredito acumulado = mov.anterior(QDate(anoInicial, 1, 1));
    // Months are keyed as year times 100 plus month, so March 2024 is 202403.
    const std::map<int, DebitoCredito> meses = mov.meses(anoInicial * 100 + 1, anoFinal * 100 + 12);
    tx.commit();

    ds.DisableControls();
    for (int ano = anoInicial; ano <= anoFinal; ++ano) {
        QVariantList r(campos.size());
        r[0] = ano;
        // The accumulated figures still stand at the end of the previous year here, which makes
        // them this year's opening.
        r[1] = valorMov(acumulado.debitos);
        r[2] = valorMov(acumulado.creditos);
        r[3] = valorMov(acumulado.saldo());
        DebitoCredito doAno;
        for (int m = 1; m <= 12; ++m) {
            const auto it = meses.find(ano * 100 + m);
            // A month absent from the map counts as zero, and its balance column repeats that of
            // the month before.
            const DebitoCredito dm = it == meses.end() ? DebitoCredito{} : it->second;
            doAno += dm;
            acumulado += dm;
            // The offsets map month 1 to 4, 16, 28 and 40, and month 12 to 15, 27, 39 and 51.
            r[3 + m] = valorMov(dm.debitos);
            r[15 + m] = valorMov(dm.creditos);
            r[27 + m] = valorMov(dm.saldo());
            r[39 + m] = valorMov(acumulado.saldo());
        }
        r[52] = valorMov(doAno.debitos);
        r[53] = valorMov(doAno.creditos);
        r[54] = valorMov(doAno.saldo());
        r[55] = valorMov(acumulado.saldo());
        ds.AppendRecord(r);
    }
    ds.EnableControls();
    ds.First();
    return !ds.IsEmpty();
}

// The daily counterpart: one row per day, with the running balance after that day and the same
// opening figures repeated on every row.
bool TContasPlanosMGR::getRetornaMovimentoDiario(QObject *owner, const QString &empresas, int conta,
                                                 const QDate &dataInicial, const QDate &dataFinal, int contabilizacao,
                                                 bool apenasComMovimento, int participante)
{
    Q_UNUSED(owner);
    FiltroMovimentoConta f;
    f.empresas = listaMovimento(empresas, QStringLiteral("empresas"));
    f.conta = conta;
    f.participante = participante;
    f.contabilizacao = contabilizacao;

    ClientDataSet &ds = DataSet();
    recriaCamposMov(ds, {{QStringLiteral("data"), FieldType::Date},
                      {QStringLiteral("deb"), FieldType::Currency},
                      {QStringLiteral("cre"), FieldType::Currency},
                      {QStringLiteral("sal"), FieldType::Currency},
                      {QStringLiteral("debant"), FieldType::Currency},
                      {QStringLiteral("creant"), FieldType::Currency},
                      {QStringLiteral("salant"), FieldType::Currency},
                      {QStringLiteral("mov"), FieldType::Currency},
                      {QStringLiteral("movant"), FieldType::Currency}});
    if (f.empresas.isEmpty() || conta <= 0 || !dataInicial.isValid() || !dataFinal.isValid() || dataFinal < dataInicial)
        return false;

    Connection &c = GetConnection();
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    MovimentoConta mov(c, f);
    if (!mov.contaExiste())
        return false;
    const DebitoCredito anterior = mov.anterior(dataInicial);
    const std::map<QDate, DebitoCredito> dias = mov.dias(dataInicial, dataFinal);
    tx.commit();

    ds.DisableControls();
    Currency saldo = anterior.saldo();
    // Adds the day to the running balance before writing it, so the calls have to come in date
    // order. An opening of 100 and a day with debits of 30 and credits of 50 shows 80.
    auto linha = [&](const QDate &d, const DebitoCredito &v) {
        saldo += v.saldo();
        ds.AppendRecord({d, valorMov(v.debitos), valorMov(v.creditos), valorMov(saldo), valorMov(anterior.debitos),
                         valorMov(anterior.creditos), valorMov(anterior.saldo()), valorMov(v.saldo()),
                         valorMov(anterior.saldo())});
    };
    if (apenasComMovimento) {
        for (const auto &[d, v] : dias)
            linha(d, v);
    } else {
        // Walks the calendar and the sorted map together, moving the iterator only on a match.
        // Days without postings get a zero movement and carry the balance forward.
        auto it = dias.begin();
        for (QDate d = dataInicial; d <= dataFinal; d = d.addDays(1)) {
            DebitoCredito v;
            if (it != dias.end() && it->first == d)
                v = (it++)->second;
            linha(d, v);
        }
    }
    ds.EnableControls();
    ds.First();
    // With only the days that have movement requested, a period without postings gives no rows and
    // returns false.
    return !ds.IsEmpty();
}

// The account code breaks ties between equal classifications, which keeps the order stable.
bool TContasPlanosMGR::getTodasContas(int plano)
{
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? ORDER BY ") + ordemClassificacao(false) +
                     QStringLiteral(", BDCODTPLA"),
                 {plano});
}

} // namespace zorv
