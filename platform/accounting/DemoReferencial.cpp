/*
 * Writes the mapping of the sample chart to referential plan 1 for two years and then records that
 * plan on the companies that use the chart. create owns the transaction and runs mapeiaAno for
 * both years inside it, so the mapping and the company update are committed together. mapeiaAno
 * turns classifications into account codes and hands the rows of two constant tables to the
 * mapping manager, groups first and accounts second. Row order matters: a title's value goes down
 * to the accounts below it, and later rows replace it where they differ.
 */
#include "platform/accounting/DemoReferencial.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QHash>

namespace zorv {

namespace {

// Referential groups by the sample chart's top accounts, passed on to
// every account below them.
const struct {
    // Must be spelled exactly as in the chart, since the account code is found by comparing this
    // text.
    const char *classificacao;
    // Account 2 is split at its second level because its branches differ: 2.1 and 2.2 share group
    // 2, while 2.3 takes group 3.
    int grupo;
} kGruposDemo[] = {
    {"1", 1}, {"2.1", 2}, {"2.2", 2}, {"2.3", 3}, {"3", 4}, {"4", 4}, {"5", 5},
};

// Referential accounts (codes of plan 1) by account of the sample chart: a
// title passes its account on to the accounts below it, then the analytic
// accounts listed after it take their own.
const struct {
    const char *classificacao;
    int contaRef;
} kContasDemo[] = {
    {"1.1.1.01", 5},       {"1.1.1.02", 7},       {"1.1.1.03", 9},
    {"1.1.2.01", 12},      {"1.1.2.01.004", 13},  {"1.1.2.01.005", 14},
    {"1.1.2.02", 16},      {"1.1.2.02.002", 17},  {"1.1.2.02.003", 17},  {"1.1.2.02.004", 17},
    {"1.1.2.02.005", 18},  {"1.1.2.02.006", 19},
    {"1.1.2.03", 27},      {"1.1.2.03.001", 21},  {"1.1.2.03.002", 22},  {"1.1.2.03.003", 23},
    {"1.1.2.03.004", 24},  {"1.1.2.03.005", 25},  {"1.1.2.03.006", 26},  {"1.1.2.03.007", 26},
    {"1.1.3.01", 30},      {"1.1.3.01.002", 31},  {"1.1.3.01.003", 32},  {"1.1.3.01.004", 33},
    {"1.1.3.01.005", 34},  {"1.1.3.01.006", 34},  {"1.1.3.01.007", 35},
    {"1.1.4.01", 38},
    {"1.2.1.01", 45},      {"1.2.1.01.001", 42},  {"1.2.1.01.002", 43},  {"1.2.1.01.004", 44},
    {"1.2.2.01", 50},      {"1.2.2.01.001", 48},  {"1.2.2.01.002", 49},
    {"1.2.2.02", 52},
    {"1.2.3.01", 57},      {"1.2.3.01.001", 55},  {"1.2.3.01.002", 56},  {"1.2.3.01.004", 58},
    {"1.2.3.01.005", 59},  {"1.2.3.01.006", 60},
    {"1.2.3.02", 61},      {"1.2.3.03", 62},
    {"1.2.4.01", 68},      {"1.2.4.01.002", 69},  {"1.2.4.01.003", 70},
    {"1.2.4.02", 71},
    {"2.1.1.01", 76},      {"2.1.1.01.002", 77},  {"2.1.1.01.003", 92},
    {"2.1.2.01", 79},      {"2.1.2.01.005", 80},
    {"2.1.3.01", 82},      {"2.1.3.01.003", 83},  {"2.1.3.01.004", 83},
    {"2.1.3.02", 84},
    {"2.1.4.01", 86},      {"2.1.4.01.006", 87},  {"2.1.4.01.007", 88},
    {"2.1.4.02", 89},      {"2.1.4.03", 90},
    {"2.1.5.01", 92},      {"2.1.5.01.006", 93},
    {"2.1.5.02", 95},      {"2.1.5.02.001", 94},  {"2.1.5.02.002", 94},
    {"2.2.1.01", 99},      {"2.2.1.01.003", 100},
    {"2.2.1.02", 101},     {"2.2.1.02.002", 102},
    {"2.3.1.01", 106},     {"2.3.1.01.002", 107},
    {"2.3.2.01", 110},
    {"2.3.2.02", 112},     {"2.3.2.02.001", 111},
    {"2.3.3.01", 115},
    {"2.3.4.01", 118},     {"2.3.4.01.002", 119},
    {"3.1.1.01", 124},     {"3.1.1.02", 125},
    {"3.1.1.03", 126},     {"3.1.1.03.002", 127},
    {"3.2.1.01", 129},
    {"3.2.1.02", 135},     {"3.2.1.02.002", 130}, {"3.2.1.02.003", 131}, {"3.2.1.02.004", 132},
    {"3.2.1.02.005", 133},
    {"3.3.1.01", 159},     {"3.3.1.01.003", 160}, {"3.3.1.01.004", 161},
    {"3.3.2.01", 172},     {"3.3.2.01.001", 169}, {"3.3.2.01.004", 171},
    {"4.1.1.01", 138},     {"4.1.1.01.002", 139}, {"4.1.1.01.003", 140},
    {"4.1.1.02", 139},
    {"4.2.1.01", 143},     {"4.2.1.02", 144},     {"4.2.1.03", 145},
    {"4.2.2.01", 147},     {"4.2.2.02", 148},
    {"4.2.2.03", 149},     {"4.2.2.03.010", 150}, {"4.2.2.03.011", 151},
    {"4.2.3.01", 153},     {"4.2.3.01.002", 154}, {"4.2.3.01.003", 155}, {"4.2.3.01.005", 156},
    {"4.2.4.01", 151},
    {"4.3.1.01", 163},     {"4.3.1.01.002", 164}, {"4.3.1.01.003", 165}, {"4.3.1.01.005", 166},
    {"4.4.1.01", 173},     {"4.4.1.01.001", 170},
    {"4.5.1.01", 178},     {"4.5.1.01.002", 177},
    // Left for the validation to report: a production cost mapped to the
    // rural activities (check 1).
    {"4.1.1.02.001", 186},
};

} // namespace

// Opens no transaction of its own, so a caller that needs the year written as a whole must hold
// one on c, as create does.
void DemoReferencial::mapeiaAno(Connection &c, int ano)
{
    // A classification absent from the chart would come out of this hash as code 0 without an
    // error, so the tables above may name existing accounts only.
    QHash<QString, int> codigos;
    for (const DemoAccount &a : DemoDatabase::chart())
        codigos.insert(a.classification, a.code);
    TPLANOS_TPLA_ECFMGR mgr(nullptr, QString(), QStringLiteral("tbPLANOS_TPLA_ECF"));
    // Puts the manager's writes on the caller's connection, and so inside create's transaction.
    mgr.SetConnection(&c);
    const int plano = DemoDatabase::kChart;
    // Sends one column of one account to the manager with replication to lower accounts requested.
    // An empty valor clears the column's content; apagar set to true asks for removal instead,
    // which the last call below uses.
    auto grava = [&](const QString &classificacao, const char *coluna, const QString &valor, bool apagar = false) {
        bool replicar = true;
        mgr.UpdateCampoContaECF(kPlanoReferencial, ano, plano, codigos.value(classificacao), classificacao,
                                QString::fromLatin1(coluna), valor, replicar, apagar, true);
    };
    for (const auto &g : kGruposDemo)
        grava(QString::fromLatin1(g.classificacao), "BDCODGRUPOCTA", QString::number(g.grupo));
    for (const auto &k : kContasDemo)
        grava(QString::fromLatin1(k.classificacao), "BDCODTPLAREF", QString::number(k.contaRef));
    // Also left for the validation: checks received as an asset without a
    // referential account (check 6, group without account) and the
    // contingency provisions without any mapping (check 6, nothing given).
    grava(QStringLiteral("1.1.2.01.003"), "BDCODTPLAREF", QString());
    // Has to follow both loops: by then this account has group 2 from 2.2 and referential account
    // 102 from its own row.
    grava(QStringLiteral("2.2.1.02.002"), "BDCODGRUPOCTA", QString(), true);
}

void DemoReferencial::create(Connection &c, int anoBase)
{
    Transaction tx(c);
    // A base year of 2015 maps 2014 and then 2015.
    for (int ano : {anoBase - 1, anoBase})
        mapeiaAno(c, ano);
    // Companies on another chart keep the referential plan they had.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODPLAPADRAOREF = ? WHERE BDCODPLAPADRAO = ?"),
              {kPlanoReferencial, DemoDatabase::kChart});
    tx.commit();
}

} // namespace zorv
