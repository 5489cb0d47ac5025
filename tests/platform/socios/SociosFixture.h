/*
 * Builds, before each test, a small company with partners, chart, quotas and health-plan entries,
 * and offers helpers that write run headers and tax rates and read results back. Setup makes the
 * test's connection the default one, creates the data modules under one owner object, saves the
 * host globals and only then overwrites and seeds. Teardown checks the kept balances first, while
 * connection and seeded rows are still in place, then undoes the setup. Amounts go into the tables
 * as raw currency integers and are read back the same way.
 */
#pragma once
// A company with partners ready to be paid, on every backend:
//
//   1 "Alfa Comércio Ltda" (city 3550308, chart 1, history plan 1)
//   2 "Beta Offshore Ltd"  (city 999999: abroad, chart 1)
//
// Chart 1 (analytic unless told):
//   1 "1" ATIVO (title) · 2 "1.1.01" Caixa · 3 "1.1.05" IR a compensar de
//   sócios · 10 "2" PASSIVO (title) · 11 "2.1.01" Lucros a pagar (asks for a
//   participant) · 12 "2.1.02" Convênios a pagar · 13 "2.1.03" IRRF a recolher
//   · 14 "2.1.04" JCP a pagar (participant) · 20 "2.4.01" Lucros acumulados
//   · 30 "4.1.01" Despesa de JCP
//
// Partners of company 1 (names by month in EMPRESAS_TSOC_REF):
//   1 Ana Souza      CPF, net 11/101, agreement 12, IRRF 13, to compensate 3, JCP 14/101
//   2 Bruno Lima     CPF, net 11/102, agreement 12, IRRF 13, to compensate 3, JCP 14/102;
//                    "Bruno Lima Neto" from 202601
//   3 Carla Part. S.A. CNPJ (18 characters), net 11/103, agreement 12, JCP 14/103
//   4 Diego Abroad   BDEXTERIORSOC 'TRUE', net 11/104, no quota
//   5 Eva Saiu       left on 10/01/2026, net 11/105
// Quotas (percent): 202501: 1 50, 2 30, 3 20, 5 0; 202601: 1 40, 2 40, 3 20.
// Health-plan entries of company 1: 500 of partner 1 (200,00 + 150,00),
// 502 of partner 3 (350,00).
//
// The host's reference month is 202603 and user 1 is logged in. Every test
// ends by comparing the kept balances with a rebuild.

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QDate>

#include <memory>

namespace zorv {

// The fixture's account codes.
struct SociosContas {
    // These codes repeat the numbers typed into the account table of semeiaSocios. Changing one
    // side alone would leave tests posting to an account that isn't seeded or is a different one.
    static constexpr int Caixa = 2;
    static constexpr int IrCompensar = 3;
    static constexpr int LucrosPagar = 11;
    static constexpr int Convenios = 12;
    static constexpr int Irrf = 13;
    static constexpr int JcpPagar = 14;
    static constexpr int LucrosAcumulados = 20;
    static constexpr int DespesaJcp = 30;
};

// Money from a text in machine form ("1234.56").
inline Currency sociosR(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

// A derived fixture that overrides SetUp has to call this one before using the helpers: until then
// owner() is null and the tables lack the partners.
class SociosFixture : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because everything after it works through conn().
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_owner = std::make_unique<QObject>();
        m_modules = createFrameworkDataModules(m_owner.get());
        // The copy has to be taken before the two assignments below. Taken later, it would hold
        // the test's own month and user, and TearDown would hand those on to the next test.
        m_globais = hostGlobals();
        // Written as year and month in one integer. March 2026 falls after partner 5 left (10
        // January 2026), under the 202601 quotas, and in the month of both health-plan entries.
        hostGlobals().WP_REFERENCIA = 202603;
        hostGlobals().WP_CODIGOUSUARIO = 1;
        semeiaSocios();
    }
    void TearDown() override
    {
        // Runs before anything is dismantled, so it sees every posting the test made.
        ConfereSaldos(conn());
        // Destroys the owner and with it the QObjects still parented to it, while the default
        // connection and host globals they were created under are still set.
        m_owner.reset();
        hostGlobals() = m_globais;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The fixture keeps ownership. Objects parented here must not be used after TearDown.
    QObject *owner() const { return m_owner.get(); }
    // A partners manager owned by the fixture.
    TSociosMGR *novoSociosMgr() { return TSociosMGR::CreateMgr(owner()); }
    // A null result, or one that isn't a number, comes back as 0, so a count of 0 alone doesn't
    // show that the query matched what was meant.
    qint64 contar(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    // For money columns that hold raw currency integers, or sums of them. The number is taken as
    // already scaled: a query returning plain units, such as COUNT(*), would give a wrong amount.
    // A SUM over no rows is null and gives zero.
    Currency valorSql(const QString &sql, const QVariantList &params = {})
    {
        return Currency::fromRaw(Sql::scalar(conn(), sql, params).toLongLong());
    }
    // The header of a run, as the processes write it before posting.
    void insereDistribuicao(int empresa, qint64 chave, const QDate &ini, const QDate &fim, const QDate &recibo,
                            int livroIndice = 0, bool contabilizado = true)
    {
        // BDCONTABILIZACAO takes the book index, while the similarly named BDCONTABILIZADO takes
        // the 0 or 1 flag. The account is fixed at 20, retained profits, and the balance starts at
        // 0.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDDATAINI, BDDATAFIN, BDDATAREC, "
                                 "BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODTPLA, BDVLRSAL, BDCONTABILIZADO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0, ?)"),
                  {empresa, chave, Dialect::dateValue(ini), Dialect::dateValue(fim), Dialect::dateValue(recibo),
                   livroIndice, SociosContas::LucrosAcumulados, contabilizado ? 1 : 0});
    }
    // Unlike the profit header, this one takes no book index (BDCONTABILIZACAO is fixed at 0) and
    // stores no account.
    void insereJurosSobCap(int empresa, qint64 chave, const QDate &ini, const QDate &fim, const QDate &recibo,
                           bool contabilizado = true)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_TJUROS_SOB_CAP (BDCODEMP, BDJUROSSOBCAP, BDDATAINI, BDDATAFIN, BDDATAREC, "
                                 "BDCONTABILIZACAO, BDCODPLAPADRAO, BDVLRSAL, BDCONTABILIZADO) VALUES (?, ?, ?, ?, ?, 0, 1, 0, ?)"),
                  {empresa, chave, Dialect::dateValue(ini), Dialect::dateValue(fim), Dialect::dateValue(recibo),
                   contabilizado ? 1 : 0});
    }
    // A rate row of the withholding table (rates in percent, money scale).
    void insereAliquota(int tipo, int tipoSocio, const QDate &inicio, Currency limite, Currency aliquota)
    {
        // Both amounts are stored raw, so a rate of 15 percent is passed as Currency(15), not as
        // 0.15.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_ALIQUOTA_IRRF_SOCIO (BDTIPO, BDTIPOSOCIO, BDDATAINICIO, BDLIMITEMENSAL, "
                                 "BDALIQUOTA) VALUES (?, ?, ?, ?, ?)"),
                  {tipo, tipoSocio, Dialect::dateValue(inicio), limite.raw(), aliquota.raw()});
    }

private:
    // Accounts go in before the partners that cite them, partners before their names and quotas,
    // and health-plan entries before their dependants. All the partners belong to company 1;
    // company 2 has none.
    void semeiaSocios()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TCIDADE (BDCODCID, BDNOMCID) VALUES (3550308, 'São Paulo')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCIDADE (BDCODCID, BDNOMCID) VALUES (999999, 'Exterior')"));
        // Chart and history plan are fixed at 1 in the statement, so both companies share the
        // single chart seeded below.
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCID) "
                                           "VALUES (?, ?, 1, 1, ?)");
        Sql::exec(c, emp, {1, QStringLiteral("Alfa Comércio Ltda"), 3550308});
        Sql::exec(c, emp, {2, QStringLiteral("Beta Offshore Ltd"), 999999});

        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                             "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
        struct Conta {
            int codigo;
            const char *cl, *nome;
            // tipo is 0 for a title and 1 for an analytic account. grupo doesn't follow the first
            // digit of the classification: 2.4.01 is in group 2, the other accounts under 2 in
            // group 1.
            int tipo, grupo, participante;
        };
        const Conta contas[] = {
            {1, "1", "ATIVO", 0, 0, 0},
            {2, "1.1.01", "Caixa", 1, 0, 0},
            {3, "1.1.05", "IR a compensar de sócios", 1, 0, 0},
            {10, "2", "PASSIVO", 0, 1, 0},
            {11, "2.1.01", "Lucros a pagar", 1, 1, 1},
            {12, "2.1.02", "Convênios a pagar", 1, 1, 0},
            {13, "2.1.03", "IRRF a recolher", 1, 1, 0},
            {14, "2.1.04", "JCP a pagar", 1, 1, 1},
            {20, "2.4.01", "Lucros acumulados", 1, 2, 0},
            {30, "4.1.01", "Despesa de JCP", 1, 4, 0},
        };
        for (const Conta &k : contas) {
            const QString cl = QString::fromLatin1(k.cl);
            // The short name is the first ten characters, cut after decoding so an accented letter
            // counts as one: "Lucros acumulados" gives "Lucros acu". The level is the number of
            // dots plus one: "1" is level 1, "1.1.01" level 3.
            Sql::exec(c, conta,
                      {k.codigo, cl, QString::fromUtf8(k.nome), QString::fromUtf8(k.nome).left(10), k.tipo, k.grupo,
                       int(cl.count(QLatin1Char('.'))) + 1, k.participante});
        }

        // Mind the order of the pairs: the net and agreement accounts come before their
        // participants, but for interest on capital the participant (BDTERJUROSSOBCAP) comes
        // before the account.
        const QString soc = QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID, "
                                           "BDCODCTA, BDCODTER, BDCODCTACONV, BDCODTERCONV, BDIRRETIDO, BDIRACOMPENSAR, "
                                           "BDTERJUROSSOBCAP, BDJUROSSOBCAP, BDDATASAISOC) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant nulo;
        Sql::exec(c, soc, {1, 1, QStringLiteral("123.456.789-09"), QStringLiteral("FALSE"), 3550308, 11, 101, 12, nulo, 13, 3,
                           101, 14, nulo});
        Sql::exec(c, soc, {1, 2, QStringLiteral("987.654.321-00"), QStringLiteral("FALSE"), 3550308, 11, 102, 12, nulo, 13, 3,
                           102, 14, nulo});
        Sql::exec(c, soc, {1, 3, QStringLiteral("12.345.678/0001-90"), QStringLiteral("FALSE"), 3550308, 11, 103, 12, nulo,
                           nulo, nulo, 103, 14, nulo});
        // Only the BDEXTERIORSOC flag marks this partner as foreign; the city is the same as the
        // others'.
        Sql::exec(c, soc, {1, 4, QStringLiteral("X-7781"), QStringLiteral("TRUE"), 3550308, 11, 104, nulo, nulo, 13, 3, 104,
                           14, nulo});
        Sql::exec(c, soc, {1, 5, QStringLiteral("111.222.333-44"), QStringLiteral("FALSE"), 3550308, 11, 105, nulo, nulo, 13,
                           3, 105, 14, Dialect::dateValue(QDate(2026, 1, 10))});

        const QString ref = QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) VALUES (1, ?, ?, ?)");
        Sql::exec(c, ref, {1, 202401, QStringLiteral("Ana Souza")});
        Sql::exec(c, ref, {2, 202401, QStringLiteral("Bruno Lima")});
        // A second row for the same partner: 202512 still falls under the first name, 202601 under
        // this one.
        Sql::exec(c, ref, {2, 202601, QStringLiteral("Bruno Lima Neto")});
        Sql::exec(c, ref, {3, 202401, QStringLiteral("Carla Participações S.A.")});
        Sql::exec(c, ref, {4, 202401, QStringLiteral("Diego Abroad")});
        Sql::exec(c, ref, {5, 202401, QStringLiteral("Eva Saiu")});

        const QString cota = QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA, BDQTDCOTA, "
                                            "BDVALORCOTA) VALUES (1, ?, ?, ?, ?, ?)");
        // Takes whole percents only and gives them in raw currency scale.
        auto pct = [](int p) { return Currency(p).raw(); };
        Sql::exec(c, cota, {1, 202501, pct(50), 500, Currency(50000).raw()});
        Sql::exec(c, cota, {2, 202501, pct(30), 300, Currency(30000).raw()});
        Sql::exec(c, cota, {3, 202501, pct(20), 200, Currency(20000).raw()});
        // An explicit zero quota, as opposed to partner 4, who has no row at all. Each month's
        // percentages add up to 100: 50 + 30 + 20 + 0, then 40 + 40 + 20.
        Sql::exec(c, cota, {5, 202501, pct(0), 0, 0});
        Sql::exec(c, cota, {1, 202601, pct(40), 400, Currency(40000).raw()});
        Sql::exec(c, cota, {2, 202601, pct(40), 400, Currency(40000).raw()});
        Sql::exec(c, cota, {3, 202601, pct(20), 200, Currency(20000).raw()});

        const QString plano = QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE (BDCODEMP, BDCHAVE, BDCODSOC, BDDATA, BDDESCRICAO) "
                                             "VALUES (1, ?, ?, ?, ?)");
        Sql::exec(c, plano, {500, 1, Dialect::dateValue(QDate(2026, 3, 1)), QStringLiteral("Plano Ana")});
        Sql::exec(c, plano, {502, 3, Dialect::dateValue(QDate(2026, 3, 1)), QStringLiteral("Plano Carla")});
        const QString dep = QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE_DEP (BDCODEMP, BDCHAVE, BDSEQ, BDNOMEDEP, BDVALORPLANO) "
                                           "VALUES (1, ?, ?, ?, ?)");
        // The amounts are only on the dependants' rows, tied to the entry by BDCHAVE. Entry 500
        // needs both rows summed, 200,00 + 150,00 = 350,00, which equals entry 502's single row,
        // so the total alone doesn't tell the partners apart.
        Sql::exec(c, dep, {500, 1, QStringLiteral("Filho"), sociosR("200.00").raw()});
        Sql::exec(c, dep, {500, 2, QStringLiteral("Filha"), sociosR("150.00").raw()});
        Sql::exec(c, dep, {502, 1, QStringLiteral("Cônjuge"), sociosR("350.00").raw()});
    }

    std::unique_ptr<QObject> m_owner;
    FrameworkDataModules m_modules;
    HostGlobals m_globais;
};

} // namespace zorv
