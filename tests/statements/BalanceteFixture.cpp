/*
 * Fills a test database with a small set of postings whose balances can be checked by hand, and
 * turns trial-balance rows and text files into strings that tests can compare. The fixture's
 * set-up runs the base set-up first, then adds companies, participants and entries, and keeps the
 * key of the closing entry. Entries go through the entry manager, while companies, participants
 * and the closing-run mark are written with direct SQL. The remaining helpers are independent of
 * that data: they build an empty data set, format its rows or read a file.
 */
#include "tests/statements/BalanceteFixture.h"

#include "platform/accounting/TTiposLancamentos.h"

#include <QTextStream>

#include <QFile>

namespace zorv::test {

namespace {

// The amount must be text that tryParseDb accepts, with a dot as in "1000.00", because the result
// is dereferenced without a check. The debit participant comes before the credit one, and 0 is
// passed for a side that has none.
qint64 lanca(TLancamentoMGR &mgr, int emp, const QDate &d, int deb, int cre, const char *v, int book, int partD = 0,
             int partC = 0, int tipo = 1, std::vector<RateioCentroCusto> rateios = {})
{
    Lancamento l;
    l.empresa = emp;
    l.data = d;
    l.debito = deb;
    l.credito = cre;
    l.valor = *Currency::tryParseDb(QString::fromLatin1(v));
    l.contabilizacao = book;
    l.complemento = QStringLiteral("Teste");
    l.terceiroDebito = partD;
    l.terceiroCredito = partC;
    l.tipoLancamento = tipo;
    l.rateios = rateios;
    return mgr.Lancar(l);
}

} // namespace

qint64 popularEmpresaBalancete(Connection &c, TLancamentoMGR &mgr)
{
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP IN (1, 2)"));
    Sql::exec(c,
              QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, "
                             "BDCODMATRIZ) VALUES (4, 'Empresa 4', 10, 5, 5, 1)"));
    for (const auto &[cod, nome, doc] : {std::tuple{kParticipanteAlfa, "Alfa", "11.222.333/0001-81"},
                                        std::tuple{kParticipanteAlfaFilial, "Alfa filial", "11.222.333/0002-62"}})
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (?, ?, ?)"),
                  {cod, QString::fromUtf8(nome), QString::fromUtf8(doc)});
    // Dated before 2024, so in a first-quarter balance it counts only as previous balance. Caixa
    // then goes 1000 + (500 + 40 + 30) - (200 + 30) = 1340.
    lanca(mgr, 1, QDate(2023, 12, 15), kCaixa, kFornecedores, "1000.00", 0);
    lanca(mgr, 1, QDate(2024, 1, 10), kCaixa, kVendas, "500.00", 0);
    lanca(mgr, 1, QDate(2024, 1, 20), kClientes, kVendas, "300.00", 0, kParticipanteAlfa, 0);
    // The split adds up to the entry: 150 + 50 = 200, and 75 + 25 = 100 percent.
    lanca(mgr, 1, QDate(2024, 2, 5), kAluguel, kCaixa, "200.00", 0, 0, 0, 1,
          {{0, kPlanoCC, 10, R("150,00"), 75}, {0, kPlanoCC, 11, R("50,00"), 25}});
    lanca(mgr, 1, QDate(2024, 2, 10), kBanco, kClientes, "120.00", 1, 0, kParticipanteAlfa);
    // Book 2 stays out of the fiscal figures, so Banco ends at 120 there; counting this entry
    // would give 120 - 80 = 40.
    lanca(mgr, 1, QDate(2024, 2, 15), kSalarios, kBanco, "80.00", 2);
    lanca(mgr, 1, QDate(2024, 2, 20), kCaixa, kClientes, "40.00", 0, 0, kParticipanteAlfaFilial);
    lanca(mgr, 1, QDate(2024, 3, 5), kSalarios, kCaixa, "30.00", 0);
    lanca(mgr, 1, QDate(2024, 3, 6), kCaixa, kSalarios, "30.00", 0);
    const qint64 e9 = lanca(mgr, 1, QDate(2024, 3, 31), kVendas, kAluguel, "100.00", 0, 0, 0,
                            TTiposLancamentos::getCodigoTipoLancamento(tlZeramento));
    // The run number is set on the stored row afterwards, since lanca has no parameter for it;
    // this needs the key just returned.
    Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCHAVEZER = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {kRodadaZeramento, e9});
    // Branch postings use the same accounts as company 1, so a balance that wrongly mixed them in
    // would show: Caixa would be 1400 instead of 1340.
    lanca(mgr, kFilial2, QDate(2024, 2, 12), kCaixa, kVendas, "60.00", 0);
    lanca(mgr, kFilial4, QDate(2024, 3, 10), kBanco, kVendas, "25.00", 0);
    return e9;
}

QString linhaBalancete(const ClientDataSet &ds)
{
    auto v = [&](const char *c) { return ds.FN(c).AsCurrency().toDbString(2); };
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(ds.FN("BDCTALON").AsString())
        .arg(ds.FN("BDTIPCTA").AsInteger())
        .arg(v("BDSALDO_ANTERIOR"), v("BDSALDO_DEB"), v("BDSALDO_CRE"), v("BDSALDO_ATUAL"), ds.FN("BDDC_ATUAL").AsString());
}

// Walks the data set in its current order and leaves the cursor at the end, hence the non-const
// parameter.
QStringList linhasBalancete(ClientDataSet &ds)
{
    QStringList out;
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDTIPOLINHA").AsInteger() < 2)
            out << linhaBalancete(ds);
    return out;
}

void BalanceteFixture::SetUp()
{
    // Must come first: the postings need the connection, the manager and the base chart and
    // companies.
    EntriesTest::SetUp();
    chaveZeramento = popularEmpresaBalancete(conn(), *mgr);
}

void criaLinhasBalancete(ClientDataSet &ds)
{
    const std::pair<const char *, FieldType> campos[] = {
        {"BDCODEMP", FieldType::Integer},          {"BDCODEMPFILIAL", FieldType::Integer},
        {"BDNOMEMP", FieldType::String},           {"BDCNPJEMP", FieldType::String},
        {"BDCODTPCC", FieldType::Integer},         {"BDNOMTPCC", FieldType::String},
        {"BDTPCCLON", FieldType::String},          {"BDCODCTA", FieldType::Integer},
        {"BDCTALON", FieldType::String},           {"BDAPECTA", FieldType::String},
        {"BDNOMCTA", FieldType::String},           {"BDTIPCTA", FieldType::Integer},
        {"BDTIPOLINHA", FieldType::Integer},       {"BDGRPCTA", FieldType::Integer},
        {"BDCODTER", FieldType::Integer},          {"BDCPFCNPJTER", FieldType::String},
        {"BDSALDO_ANTERIOR", FieldType::Currency}, {"BDSALDO_DEB", FieldType::Currency},
        {"BDSALDO_CRE", FieldType::Currency},      {"BDMOVIMENTO", FieldType::Currency},
        {"BDSALDO_ATUAL", FieldType::Currency},    {"BDDATAULTLAN", FieldType::Date},
    };
    for (const auto &[n, t] : campos)
        ds.AddFieldDef(QString::fromLatin1(n), t);
    // Field definitions have to be in place before the data set is created from them.
    ds.CreateDataSet();
}

QStringList linhasDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    // An unreadable file and an empty one both give an empty list, so a caller can't tell them
    // apart.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList l;
    QTextStream in(&f);
    while (!in.atEnd())
        l << in.readLine();
    return l;
}

} // namespace zorv::test
