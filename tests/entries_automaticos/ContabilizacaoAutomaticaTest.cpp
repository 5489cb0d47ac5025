// Posting of automatic entries at manager level: what a provision and the
// instalments of an "Apropriação" post (dates, values, types, splits, links,
// audit), that a second run posts nothing, the marks, the locks, the
// deletion of a posting, and the payments of a "Parcelamento".

#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QThread>

#include <memory>
#include <thread>

namespace zorv::test {
namespace {

// The company inserted by SetUp. Several SQL texts below write it as a literal 1, so changing the
// constant alone is not enough.
constexpr int kCaEmpresa = 1;
// SetUp makes this the current user, and the links are expected to carry it in BDCODUSU. The
// default key of an automatic entry is also 7, but the two numbers are unrelated.
constexpr int kCaUsuario = 7;
// Chart 1.
constexpr int kCaCaixa = 10;
// Takes the place of the payable account when the operation is a receipt: it is then the side that
// is not cash.
constexpr int kCaClientes = 20;
constexpr int kCaAluguelPagar = 31;
constexpr int kCaEmprestimos = 32;
constexpr int kCaDescontos = 51;
constexpr int kCaAluguel = 60;
constexpr int kCaJuros = 61;
constexpr int kCaMultas = 62;

// Takes amounts with a decimal point, such as "1000.00", which keeps the expected values in these
// tests exact decimals.
Currency ca(const char *valor) { return Currency::parseDb(QString::fromLatin1(valor)); }

// An automatic entry as the screen stores it, with its instalments.
struct Automatico {
    // The default key is repeated as the default of chaveLink and in literal SQL and log texts, so
    // those must change with it.
    qint64 chave = 7;
    int tipo = tlaApropriacao;
    int operacao = olaPagamento;
    QDate dataProv = QDate(2024, 1, 10);
    // With these accounts the payable account closes: the provision credits it with 1,000.00, and
    // the three instalments debit it with 333.33, 333.33 and 333.34.
    int debitoProv = kCaAluguel, creditoProv = kCaAluguelPagar;
    Currency valorProv = ca("1000.00");
    QDate dataPar = QDate(2024, 2, 5);
    int debitoPar = kCaAluguelPagar, creditoPar = kCaCaixa;
    // Three times 333.33 is 999.99, one cent short of the provision. The default values are chosen
    // so that the last instalment has to differ from the others.
    Currency valorPar = ca("333.33");
    int qtdPar = 3;
    // Stored in BDGLUVOPROV and BDGLUVOPAR. A run with FIsGLUVO set picks up provisions or
    // instalments just where the matching flag is on, so tests of such runs must switch it on.
    bool gluvoProv = false, gluvoPar = false;
};

// Each test starts from one company with a small chart, two cost centres and four histories,
// writes automatic entries directly into the tables, runs the manager and then reads the tables
// back. TearDown checks the balances whatever the test did, so a posting that leaves them wrong
// fails even a test that does not look at them.
class ContabilizacaoAutomaticaTest : public DbBackendTest {
protected:
    // An in-memory SQLite database belongs by default to the connection that opened it, so the
    // second connection of the concurrency test would not see this one's tables.
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File; // two connections in one test
        return o;
    }

    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Many tests create a manager without giving it a connection and rely on this default.
        // TearDown clears it before the base fixture releases the connection, so that no dangling
        // pointer stays behind.
        Connection::setDefaultConnection(&conn());
        hostGlobals().WP_CODIGOUSUARIO = kCaUsuario;
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (?, 'ana', 'Ana Lima')"),
                  {kCaUsuario});
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // The codes are the kCa constants used as debit and credit throughout. The balance check
        // in TearDown needs the accounts to exist with their classification and group, not just as
        // numbers.
        const struct {
            int codigo;
            const char *cls;
            const char *nome;
            int grupo;
        } contas[] = {
            {kCaCaixa, "1.1.01.001", "Caixa Geral", 0},          {kCaClientes, "1.1.02.001", "Clientes", 0},
            {kCaAluguelPagar, "2.1.01.001", "Aluguéis a pagar", 1}, {kCaEmprestimos, "2.1.01.002", "Empréstimos", 1},
            {kCaDescontos, "3.1.01.001", "Descontos", 3},         {kCaAluguel, "4.1.01.001", "Aluguéis", 4},
            {kCaJuros, "4.1.01.002", "Juros", 4},                 {kCaMultas, "4.1.01.003", "Multas", 4},
        };
        for (const auto &a : contas)
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, 'X', 1, ?, 4, 0)"),
                      {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome), a.grupo});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        // Centres 1 and 2 are the two that the rateio rows split every side between.
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                    "BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        // The numbers matter to the payment tests: history 1 goes with the main entry, while the
        // pagamento helper writes 2, 3 and 4 for interest, fine and discount.
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                    "(1, 1, 'Aluguel', 'FALSE'), (1, 2, 'Juros', 'FALSE'), (1, 3, 'Multa', 'FALSE'), "
                                    "(1, 4, 'Desconto', 'FALSE')"));
        // Ties the company to chart 1, history set 1 and centre set 1, the same sets that grava,
        // rateio and pagamento write as literals.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP) VALUES "
                                    "(1, 'Comercial Horizonte Ltda', 'HORIZONTE', '11.222.333/0001-81', 1, 1, 1, 1, "
                                    "'Curitiba', 'PR', '2015-01-01')"));
    }

    void TearDown() override
    {
        // Runs first, while the connection is still usable. It covers postings, deletions and runs
        // that were rolled back alike.
        ConfereSaldos(conn());
        hostGlobals().WP_CODIGOUSUARIO = 0;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Stores the automatic entry and then its instalments, so one call leaves what the manager
    // needs to prepare rows. Flags are stored as the texts TRUE and FALSE, and money as the raw
    // value of Currency.
    void grava(const Automatico &a)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, BDDATAPROV, "
                                 "BDDEBITOPROV, BDCREDITOPROV, BDCODTPHIPROV, BDCOMPLPROV, BDVALORPROV, BDCONTABILIZACAOPROV, "
                                 "BDGLUVOPROV, BDDATAPAR, BDDEBITOPAR, BDCREDITOPAR, BDCODTPHIPAR, BDCOMPLPAR, BDVALORPAR, "
                                 "BDCONTABILIZACAOPAR, BDQTDPAR, BDGLUVOPAR, BDCODPLAPADRAO, BDCODHIST) VALUES "
                                 "(1, ?, ?, ?, 'Aluguel da loja', ?, ?, ?, 1, 'Provisão do aluguel', ?, 0, ?, ?, ?, ?, 1, "
                                 "'Parcela do aluguel', ?, 0, ?, ?, 1, 1)"),
                  {a.chave, a.tipo, a.operacao, a.dataProv.toString(Qt::ISODate), a.debitoProv, a.creditoProv,
                   a.valorProv.raw(), a.gluvoProv ? "TRUE" : "FALSE", a.dataPar.toString(Qt::ISODate), a.debitoPar,
                   a.creditoPar, a.valorPar.raw(), a.qtdPar, a.gluvoPar ? "TRUE" : "FALSE"});
        for (const TParcelaAutomatica &p : parcelas(a))
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                     "VALUES (1, ?, ?, ?, ?)"),
                      {a.chave, p.ordem, p.data.toString(Qt::ISODate), p.valor.raw()});
    }
    // The instalments a save leaves (written out here, not taken from the
    // code under test): v each, the last one the remainder, monthly.
    static std::vector<TParcelaAutomatica> parcelas(const Automatico &a)
    {
        // Holds the instalments built so far; t carries their sum, which the last one needs for
        // its remainder.
        std::vector<TParcelaAutomatica> r;
        Currency t;
        for (int i = 1; i <= a.qtdPar; ++i) {
            // With the defaults, t is 666.66 when i reaches 3, so the last instalment is 1000.00 -
            // 666.66 = 333.34. The instalments therefore add up to the provision exactly.
            const Currency v = i == a.qtdPar ? a.valorProv - t : a.valorPar;
            t += v;
            // Months are counted from the first date and not from the previous instalment, so a
            // day cut short by a brief month would not carry on: 31/01 gives 29/02 and then 31/03
            // in 2024.
            r.push_back({i, a.dataPar.addMonths(i - 1), v});
        }
        return r;
    }
    // One share of one side. debCre is 0 for debit and 1 for credit; provPar is 0 for the
    // provision and 1 for the instalments, which share a single set of shares whatever their
    // number; ordem gives the position within the side.
    void rateio(qint64 chave, int debCre, int provPar, int ordem, int centro, const char *valor, const char *percentual)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOCC (BDCODEMP, BDCHAVE, BDDEBCRE, BDPROVPAR, BDORDEM, BDCODTPCC, "
                                 "BDVALOR, BDPERCENTUAL, BDCODCENTROS) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 1)"),
                  {chave, debCre, provPar, ordem, centro, ca(valor).raw(), QString::fromLatin1(percentual).toDouble()});
    }
    // The accounts and histories of interest, fine and discount are written even when their value
    // is zero, so a zero amount alone must keep the manager from posting an extra entry.
    void pagamento(qint64 chave, int ordem, const QDate &data, const char *valor, const char *juros, const char *multa,
                   const char *desconto)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, "
                                 "BDVALORJUROS, BDCODTPLAJUROS, BDCODTPHIJUROS, BDVALORMULTA, BDCODTPLAMULTA, BDCODTPHIMULTA, "
                                 "BDVALORDESCONTO, BDCODTPLADESCONTO, BDCODTPHIDESCONTO, BDCODPLAPADRAO, BDCODHIST) VALUES "
                                 "(1, ?, ?, ?, ?, ?, ?, 2, ?, ?, 3, ?, ?, 4, 1, 1)"),
                  {chave, ordem, data.toString(Qt::ISODate), ca(valor).raw(), ca(juros).raw(), kCaJuros, ca(multa).raw(),
                   kCaMultas, ca(desconto).raw(), kCaDescontos});
    }

    // A manager positioned on one automatic entry (as the screen leaves it).
    std::unique_ptr<TZORV_EMP_TLAN_AUTOMGR> gerente(qint64 chave, Connection *c = nullptr)
    {
        // The query selects a single automatic entry, so PreparaContabilizacao builds rows for
        // that one. Runs by month do not use this helper: they set FIsGLUVO, company, reference
        // and type instead.
        auto m = std::make_unique<TZORV_EMP_TLAN_AUTOMGR>(nullptr, QString(), QString());
        m->SetConnection(c ? c : &conn());
        m->CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaOpen, false,
                       {kCaEmpresa, chave});
        return m;
    }
    // Sets a mark of the prepared row of an instalment (0 the provision).
    static void marca(TDAOFactory *linhas, int ordem, const char *campo, bool valor)
    {
        // Searches by instalment number alone, which is unique just while the rows belong to one
        // automatic entry. A failed ASSERT ends this helper but not the test that called it, so
        // the test goes on with the mark unset.
        ASSERT_TRUE(linhas->SearchKey(QStringLiteral("BDORDEMPAR"), {ordem}));
        linhas->Edit();
        linhas->FN(campo).SetAsString(valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        linhas->Post();
    }
    // Leaves the dataset past its last row. That does no harm to a following marca, which searches
    // for its own row.
    static void marcaTodas(TDAOFactory *linhas, const char *campo, bool valor)
    {
        for (linhas->First(); !linhas->EOF(); linhas->Next()) {
            linhas->Edit();
            linhas->FN(campo).SetAsString(valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            linhas->Post();
        }
    }

    // Serves for counts and for money alike, since amounts are stored as raw integers. A SUM over
    // no rows is NULL and reads as 0 here.
    qint64 conta(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    // Counts over the whole table, so it also notices an entry posted where none was expected.
    qint64 lancamentos() { return conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")); }
    // Debits minus credits of an account over every entry.
    Currency movimento(int c)
    {
        // The account is bound twice, once for each side. A positive result is a net debit: cash
        // that pays out 520.00 moves by -520.00. COALESCE makes an account without entries count
        // as zero instead of NULL.
        return Currency::fromRaw(
            conta(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BDDEBITO = ? THEN BDVALOR ELSE 0 END), 0) - "
                                 "COALESCE(SUM(CASE WHEN BDCREDITO = ? THEN BDVALOR ELSE 0 END), 0) FROM ZORV_EMPRESAS_TLAN"),
                  {c, c}));
    }
    // Limited to the records of automatic entries and sorted by code, so index 0 is the oldest and
    // tests can address a run's record by position.
    QStringList textosLog()
    {
        QStringList r;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = "
                                                        "'ZORV_EMP_TLAN_AUTO' ORDER BY BDCODIGO"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // The entry key linked to a posting (null when none).
    QVariant chaveLink(int ordem, int seq = 0, const char *tabela = "TOL_ZORV_EMP_TLAN_AUTO", qint64 chave = 7)
    {
        // Provisions and instalments of an "Apropriação" are linked in the default table, payments
        // in TOL_ZORV_EMP_TLAN_AUTOPARPGTO. BDSEQ is 0 for the main entry and, for payments, 1 for
        // interest, 2 for fine and 3 for discount. The table name goes in through arg because a
        // name cannot be a bound parameter.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT BDCHAVE FROM %1 WHERE BDCODEMP = 1 AND BDCHAVELAN = ? AND BDORDEMPAR = ? "
                                          "AND BDSEQ = ?")
                               .arg(QString::fromLatin1(tabela)),
                           {chave, ordem, seq});
    }

    // The hand-worked "Apropriação": provision 1,000.00 on 10/01/2024
    // (Aluguéis / Aluguéis a pagar) and 333.33, 333.33, 333.34 on 05/02,
    // 05/03, 05/04 (Aluguéis a pagar / Caixa), every side split in two.
    void apropriacaoComRateios(const Automatico &a = Automatico())
    {
        // The shares cover three situations: stored values that add up to the entry, stored values
        // that do not, and one set used for instalments of different values. For the last
        // instalment the stored 111.11 + 222.22 = 333.33 does not reach 333.34, so the shares must
        // be worked out again.
        grava(a);
        rateio(a.chave, 0, 0, 1, 1, "600.00", "60");     // provision debit: stored, sums to 1,000.00
        rateio(a.chave, 0, 0, 2, 2, "400.00", "40");
        rateio(a.chave, 1, 0, 1, 1, "450.00", "50");     // provision credit: stale (typed for 900.00)
        rateio(a.chave, 1, 0, 2, 2, "450.00", "50");
        rateio(a.chave, 0, 1, 1, 1, "111.11", "33.3333"); // instalments: redone per value
        rateio(a.chave, 0, 1, 2, 2, "222.22", "66.6667");
        rateio(a.chave, 1, 1, 1, 1, "166.67", "50");
        rateio(a.chave, 1, 1, 2, 2, "166.66", "50");
    }
};

// Follows one run from start to end: the prepared rows, the posted entries, their shares, the
// links and the audit record. It then repeats the run to show that nothing is posted twice.
TEST_P(ContabilizacaoAutomaticaTest, ApropriacaoPostaProvisaoEParcelasComRateiosLinksELog)
{
    apropriacaoComRateios();
    auto m = gerente(7);
    m->PreparaContabilizacao();
    // The rows belong to the manager. The pointer is read again after each later
    // PreparaContabilizacao instead of being kept across it.
    TDAOFactory *linhas = m->FDAOContabilizacao;
    ASSERT_NE(linhas, nullptr);
    // One row for the provision and one for each of the three instalments.
    ASSERT_EQ(linhas->RecordCount(), 4);
    for (const QString &coluna : TZORV_EMP_TLAN_AUTOMGR::ColunasContabilizacao())
        EXPECT_TRUE(linhas->DataSet().FindField(coluna).has_value()) << coluna.toStdString();
    // One line per expected posting, used twice: first against the prepared rows, then against the
    // entries in the table. Credit and type are compared in the second pass. Type 27 marks the
    // provision and 29 an instalment.
    const struct {
        int ordem;
        QDate data;
        const char *valor;
        int debito, credito, tipo;
    } esperado[] = {
        {0, QDate(2024, 1, 10), "1000.00", kCaAluguel, kCaAluguelPagar, 27},
        {1, QDate(2024, 2, 5), "333.33", kCaAluguelPagar, kCaCaixa, 29},
        {2, QDate(2024, 3, 5), "333.33", kCaAluguelPagar, kCaCaixa, 29},
        {3, QDate(2024, 4, 5), "333.34", kCaAluguelPagar, kCaCaixa, 29},
    };
    linhas->First();
    // The rows are read in sequence without a search, so their order is checked too: the provision
    // as 0, then the instalments by number.
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.ordem);
        EXPECT_EQ(linhas->FN("BDORDEMPAR").AsInteger(), e.ordem);
        EXPECT_EQ(linhas->FN("BDDATA").AsDate(), e.data);
        EXPECT_EQ(linhas->FN("BDVALOR").AsCurrency(), ca(e.valor));
        EXPECT_EQ(linhas->FN("BDDEBITO").AsInteger(), e.debito);
        EXPECT_EQ(linhas->FN("BDCHECK").AsString(), QStringLiteral("TRUE"));
        EXPECT_EQ(linhas->FN("BDEXCLUIR").AsString(), QStringLiteral("FALSE"));
        linhas->Next();
    }

    // True tells that something was posted; the repeated run further down, which finds everything
    // linked, returns false.
    EXPECT_TRUE(m->ConfirmarContabilizacao(linhas));
    EXPECT_EQ(lancamentos(), 4);
    // Cost-centre shares per entry and side: (order, side) → CC1, CC2.
    const struct {
        int ordem, lado;
        const char *cc1, *cc2;
    } rateios[] = {
        {0, 0, "600.00", "400.00"}, // stored shares that close are posted as they are
        {0, 1, "500.00", "500.00"}, // stale shares redone from their percentages
        {1, 0, "111.11", "222.22"}, {1, 1, "166.67", "166.66"},
        {3, 0, "111.11", "222.23"}, {3, 1, "166.67", "166.67"}, // the last share takes the cent
    };
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.ordem);
        // The entry is reached through its link and not by date or value, so the link itself is
        // proved to point to the right entry.
        const QVariant chave = chaveLink(e.ordem);
        ASSERT_FALSE(chave.isNull());
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDDATA, BDVALOR, BDDEBITO, BDCREDITO, BDTIPOLAN, BDCODTPHI, BDCOMPL "
                                                "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                                 {chave});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDate(), e.data);
        EXPECT_EQ(Currency::fromRaw(q.value(1).toLongLong()), ca(e.valor));
        EXPECT_EQ(q.value(2).toInt(), e.debito);
        EXPECT_EQ(q.value(3).toInt(), e.credito);
        EXPECT_EQ(q.value(4).toInt(), e.tipo);
        EXPECT_EQ(q.value(5).toInt(), 1);
        EXPECT_EQ(q.value(6).toString(), e.ordem == 0 ? QStringLiteral("Provisão do aluguel") : QStringLiteral("Parcela do aluguel"));
        // Both sides must add up to the full value of the entry. This also covers instalment 2,
        // which the table of single shares leaves out.
        for (int lado : {0, 1})
            EXPECT_EQ(Currency::fromRaw(conta(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 "
                                                             "AND BDCHAVE = ? AND BDDEBCRE = ?"),
                                              {chave, lado})),
                      ca(e.valor))
                << "side " << lado;
    }
    // For instalment 3, 33.3333% of 333.34 rounds to 111.11 and the second share takes the rest,
    // 222.23. The provision's credit was stored as 450.00 twice, 900.00 in all, and becomes 500.00
    // twice.
    for (const auto &r : rateios) {
        SCOPED_TRACE(testing::Message() << r.ordem << "/" << r.lado);
        const QVariant chave = chaveLink(r.ordem);
        for (int cc : {1, 2})
            EXPECT_EQ(Currency::fromRaw(conta(QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND "
                                                             "BDCHAVE = ? AND BDDEBCRE = ? AND BDCODTPCC = ?"),
                                              {chave, r.lado, cc})),
                      ca(cc == 1 ? r.cc1 : r.cc2));
    }
    // The first count fixes the content of the links, including the user, and the next one shows
    // that there are no others. The payment link table stays empty because an "Apropriação" posts
    // its instalments and not their payments.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = 1 AND BDCHAVELAN = 7 "
                                   "AND BDSEQ = 0 AND BDCHAVE IS NOT NULL AND BDCODUSU = 7")),
              4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO")), 0);
    // The whole run leaves one audit record, whose text has a line for each of the four postings.
    const QStringList log = textosLog();
    ASSERT_EQ(log.size(), 1);
    for (int ordem = 0; ordem <= 3; ++ordem) {
        const QString linha = QStringLiteral("Lançamento automático 7 - %1: lançamento %2")
                                  .arg(ordem == 0 ? QStringLiteral("Provisão") : QStringLiteral("Parcela %1").arg(ordem))
                                  .arg(chaveLink(ordem).toLongLong());
        EXPECT_TRUE(log[0].contains(linha)) << linha.toStdString() << "\n" << log[0].toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'ZORV_EMP_TLAN_AUTO' AND BDACAO = 4 "
                                   "AND BDCODEMP = 1")),
              1);

    // Prepared again: everything is posted, so nothing is marked; forcing
    // the marks posts nothing either (the links decide), and writes no
    // audit record.
    m->PreparaContabilizacao();
    linhas = m->FDAOContabilizacao;
    ASSERT_EQ(linhas->RecordCount(), 4);
    for (linhas->First(); !linhas->EOF(); linhas->Next())
        EXPECT_EQ(linhas->FN("BDCHECK").AsString(), QStringLiteral("FALSE"));
    // The marks are forced on to show that BDCHECK alone does not cause a posting when a link
    // already exists.
    marcaTodas(linhas, "BDCHECK", true);
    EXPECT_FALSE(m->ConfirmarContabilizacao(linhas));
    EXPECT_EQ(lancamentos(), 4);
    EXPECT_EQ(textosLog().size(), 1);
}

// Calls the two halves of a run separately: RealizarContabilizacao acts on BDCHECK and
// LimparContabilizacao on BDEXCLUIR. ConfirmarContabilizacao, used by the other screen tests,
// covers both together with the audit record.
TEST_P(ContabilizacaoAutomaticaTest, RealizarIgnoraExclusaoELimparIgnoraContabilizacao)
{
    apropriacaoComRateios();
    auto m = gerente(7);
    m->PreparaContabilizacao();
    TDAOFactory *linhas = m->FDAOContabilizacao;
    // Clears the marks that preparation sets on rows still to be posted, so that the marks set
    // next are the only ones in play.
    marcaTodas(linhas, "BDCHECK", false);
    marca(linhas, 0, "BDCHECK", true);
    marca(linhas, 1, "BDEXCLUIR", true); // not posted: nothing to delete, and not to post
    EXPECT_TRUE(m->RealizarContabilizacao(linhas));
    EXPECT_EQ(lancamentos(), 1);
    EXPECT_FALSE(chaveLink(0).isNull());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 1);
    const qint64 provisao = chaveLink(0).toLongLong();
    // Neither half writes the audit record by itself, so the test does it after each step. That is
    // why two records are expected at the end.
    m->GravarLogContabilizacao(conn());

    // Limpar only looks at BDEXCLUIR: the provision still marked to post stays.
    m->LimparContabilizacao(linhas);
    // Instalment 1 is still marked for deletion but was not posted, so this call finds nothing to
    // remove for it either.
    EXPECT_EQ(lancamentos(), 1);

    // Deleting the provision's posting: entry to the trash, link gone,
    // balances back (TearDown rebuilds them), one audit line; it can be
    // posted again afterwards.
    marca(linhas, 0, "BDCHECK", false);
    // The rows are the ones prepared before the provision was posted. The deletion must therefore
    // find the entry through the link as it is now, not through what was known at preparation.
    marca(linhas, 0, "BDEXCLUIR", true);
    m->LimparContabilizacao(linhas);
    m->GravarLogContabilizacao(conn());
    EXPECT_EQ(lancamentos(), 0);
    // The cost-centre shares must go with the entry, or they would remain without an owner.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 0);
    // The trash keeps the entry under its old key, which is why the key was saved before the
    // deletion removed the link.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {provisao}),
              1);
    // Balance rows may remain after the deletion, provided that their debit and credit are both
    // zero.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_SALDOS WHERE BDCODEMP = 1 AND (BDVLRDEB <> 0 OR BDVLRCRE <> 0)")),
              0);
    const QStringList log = textosLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].contains(QStringLiteral("Lançamento automático 7 - Exclusão da provisão: lançamento %1").arg(provisao)))
        << log[1].toStdString();

    m->PreparaContabilizacao();
    // Read without positioning first: with no posting left, each of the four rows is due again, so
    // the current row is marked whichever it is.
    EXPECT_EQ(m->FDAOContabilizacao->FN("BDCHECK").AsString(), QStringLiteral("TRUE"));
    EXPECT_TRUE(m->ConfirmarContabilizacao(m->FDAOContabilizacao));
    // The provision deleted above is posted again together with the three instalments.
    EXPECT_EQ(lancamentos(), 4);
}

// An entry someone deleted on the entry screen leaves its link behind:
// deleting the posting drops the link without failing, and the provision can
// be posted again.
TEST_P(ContabilizacaoAutomaticaTest, ExcluirPostagemCujoLancamentoJaFoiApagado)
{
    // No shares are stored here: an automatic entry without a cost-centre split is posted as well.
    grava(Automatico());
    auto m = gerente(7);
    m->PreparaContabilizacao();
    TDAOFactory *linhas = m->FDAOContabilizacao;
    marcaTodas(linhas, "BDCHECK", false);
    marca(linhas, 0, "BDCHECK", true);
    ASSERT_TRUE(m->ConfirmarContabilizacao(linhas));
    TLancamentoMGR lan(nullptr);
    // Deletes the entry through the entry manager, which works on the default connection and is
    // told nothing of the automatic entry it came from.
    lan.Excluir(kCaEmpresa, chaveLink(0).toLongLong());
    ASSERT_EQ(lancamentos(), 0);

    m->PreparaContabilizacao();
    linhas = m->FDAOContabilizacao;
    marcaTodas(linhas, "BDCHECK", false);
    marca(linhas, 0, "BDEXCLUIR", true);
    // The link still names an entry that is gone. Deleting the posting must accept that, since a
    // failure here would leave the provision blocked by its own link.
    EXPECT_NO_THROW(m->ConfirmarContabilizacao(linhas));
    EXPECT_TRUE(chaveLink(0).isNull());
    // Fresh rows are needed after the link is dropped. The instalments are then unmarked, so the
    // final count of 1 stands for the provision alone.
    m->PreparaContabilizacao();
    marcaTodas(m->FDAOContabilizacao, "BDCHECK", false);
    marca(m->FDAOContabilizacao, 0, "BDCHECK", true);
    EXPECT_TRUE(m->ConfirmarContabilizacao(m->FDAOContabilizacao));
    EXPECT_EQ(lancamentos(), 1);
}

// Shows that ConfirmarContabilizacao is all or nothing. The locked row is the last of four, so
// three postings have already been made when the refusal comes.
TEST_P(ContabilizacaoAutomaticaTest, BloqueioDoLancamentoDesfazATodaAExecucao)
{
    apropriacaoComRateios();
    TNovoBloqueio b;
    // No accounts are listed, so the lock is not narrowed to one, unlike the locks of the tests
    // further down.
    b.empresa = kCaEmpresa;
    b.dataInicial = QDate(2024, 4, 1);
    b.dataFinal = QDate(2024, 4, 30);
    b.motivo = QStringLiteral("Fechamento de abril");
    TBloqLanMGR::Bloquear(conn(), b);
    // Counted after the lock is in place, so anything the locking itself records is not mistaken
    // for a trace of the run.
    const qint64 logsAntes = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT"));

    auto m = gerente(7);
    m->PreparaContabilizacao();
    // The last instalment falls in the locked April: the entry manager
    // refuses it and nothing of the run stays, the earlier postings included.
    EXPECT_ANY_THROW(m->ConfirmarContabilizacao(m->FDAOContabilizacao));
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")), logsAntes);
    // The log lines collected in memory must go too. Otherwise a later GravarLogContabilizacao on
    // the same manager would report postings that were rolled back.
    EXPECT_TRUE(m->LinhasLog().isEmpty());
}

// In a scheduled run one locked automatic entry must not stop the others. VerificaContabilizacao
// takes the mark off the refused row beforehand, whereas the previous test, without that check,
// loses the whole run.
TEST_P(ContabilizacaoAutomaticaTest, TarefaVerificaDesmarcaOsBloqueadosEPostaOsOutros)
{
    Automatico a;
    a.gluvoPar = true;
    apropriacaoComRateios(a);
    // Entry 8 copies the dates and values of entry 7 and differs in its instalment debit account,
    // so that account alone decides which of the two the lock reaches.
    Automatico b = a;
    b.chave = 8;
    b.debitoPar = kCaEmprestimos;
    grava(b);
    // A lock on March for the loan account only: automatic entry 8's
    // instalment is refused, 7's goes on.
    TNovoBloqueio bl;
    bl.empresa = kCaEmpresa;
    bl.dataInicial = QDate(2024, 3, 1);
    bl.dataFinal = QDate(2024, 3, 31);
    bl.contas = {kCaEmprestimos};
    TBloqLanMGR::Bloquear(conn(), bl);

    TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
    m.FIsGLUVO = true;
    m.FEmpresa = kCaEmpresa;
    // The reference is year and month in one number: 202403 selects March 2024.
    m.FReferencia = 202403;
    m.FTipoContabilizacao = tcPagamento;
    m.PreparaContabilizacao();
    TDAOFactory *linhas = m.FDAOContabilizacao;
    // Instalment 2 of entries 7 and 8, both due on 05/03. Provisions are left out by the type, the
    // other instalments by the month.
    ASSERT_EQ(linhas->RecordCount(), 2);
    m.VerificaContabilizacao(linhas);
    // The count and the message are how a caller learns of the refusal, as no exception is raised.
    EXPECT_EQ(m.FQuantidadeBloqueio, 1);
    EXPECT_FALSE(m.FMensagemBloqueio.isEmpty());
    ASSERT_TRUE(linhas->SearchKey(QStringLiteral("BDCHAVE"), {8}));
    EXPECT_EQ(linhas->FN("BDCHECK").AsString(), QStringLiteral("FALSE"));

    // The caller holds the transaction here, so the posting and its audit record are committed
    // together or not at all.
    Transaction tx(conn());
    EXPECT_TRUE(m.RealizarContabilizacao(linhas));
    m.GravarLogContabilizacao(conn());
    tx.commit();
    EXPECT_EQ(lancamentos(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDDATA = '2024-03-05' AND BDTIPOLAN = 29 "
                                   "AND BDDEBITO = ?"),
                    {kCaAluguelPagar}),
              1);
    // Entry 8 must have no link: a link would make its instalment look posted and keep it out of
    // the next run.
    EXPECT_FALSE(chaveLink(2).isNull());
    EXPECT_TRUE(chaveLink(2, 0, "TOL_ZORV_EMP_TLAN_AUTO", 8).isNull());

    // The provision is not the scheduler's (BDGLUVOPROV off) and instalment
    // 2 of entry 7 is posted: a second run of the month prepares only 8's.
    m.PreparaContabilizacao();
    ASSERT_EQ(m.FDAOContabilizacao->RecordCount(), 1);
    EXPECT_EQ(m.FDAOContabilizacao->FN("BDCHAVE").AsInteger(), 8);
}

// A payment also posts on its interest account: a lock on that account
// alone refuses the row in the check, before the entry manager would refuse
// the whole run.
TEST_P(ContabilizacaoAutomaticaTest, TarefaVerificaAsContasDeJurosDoPagamento)
{
    Automatico a;
    a.tipo = tlaParcelamento;
    a.valorPar = ca("500.00");
    a.qtdPar = 2;
    a.gluvoPar = true;
    grava(a);
    // Instalment 1 is due on 05/02 but paid on 09/03. Preparing March must find it, so a
    // "Parcelamento" is selected by payment date and not by due date.
    pagamento(7, 1, QDate(2024, 3, 9), "520.00", "15.00", "5.00", "0");
    TNovoBloqueio bl;
    bl.empresa = kCaEmpresa;
    bl.dataInicial = QDate(2024, 3, 1);
    bl.dataFinal = QDate(2024, 3, 31);
    // The main entry uses accounts 31 and 10, which are free. Account 61 appears only in the extra
    // interest entry, so checking the row's own debit and credit would miss this lock.
    bl.contas = {kCaJuros};
    TBloqLanMGR::Bloquear(conn(), bl);

    TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
    m.FIsGLUVO = true;
    m.FEmpresa = kCaEmpresa;
    m.FReferencia = 202403;
    m.FTipoContabilizacao = tcPagamento;
    m.PreparaContabilizacao();
    ASSERT_EQ(m.FDAOContabilizacao->RecordCount(), 1);
    EXPECT_EQ(m.FDAOContabilizacao->FN("BDVALOR").AsCurrency(), ca("520.00"));
    m.VerificaContabilizacao(m.FDAOContabilizacao);
    EXPECT_EQ(m.FQuantidadeBloqueio, 1);
    // The single row lost its mark in the check, so there is nothing to post and the result is
    // false, not an exception.
    EXPECT_FALSE(m.RealizarContabilizacao(m.FDAOContabilizacao));
    EXPECT_EQ(lancamentos(), 0);
}

// Three automatic entries differ in one point each: 7 is due in January and flagged, 8 falls in
// February, 9 is not flagged. Only 7 may be selected.
TEST_P(ContabilizacaoAutomaticaTest, TarefaPreparaAsProvisoesDoMes)
{
    Automatico a;
    a.gluvoProv = true;
    grava(a);
    Automatico b = a;
    b.chave = 8;
    b.dataProv = QDate(2024, 2, 1); // another month
    grava(b);
    Automatico sem = a;
    sem.chave = 9;
    sem.gluvoProv = false;          // not the scheduler's
    grava(sem);

    TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
    m.FIsGLUVO = true;
    m.FEmpresa = kCaEmpresa;
    m.FReferencia = 202401;
    m.FTipoContabilizacao = tcProvisao;
    // Fills the manager's own dataset, which the checks below read directly. The rows for posting
    // are a separate dataset, built by PreparaContabilizacao.
    m.SelectProvisoesGLUVO();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FN("BDCHAVE").AsInteger(), 7);
    m.PreparaContabilizacao();
    ASSERT_EQ(m.FDAOContabilizacao->RecordCount(), 1);
    // BDORDEMPAR 0 stands for the provision; instalments count from 1.
    EXPECT_EQ(m.FDAOContabilizacao->FN("BDORDEMPAR").AsInteger(), 0);
    EXPECT_TRUE(m.RealizarContabilizacao(m.FDAOContabilizacao));
    EXPECT_EQ(lancamentos(), 1);
    // Posted: no longer due.
    m.SelectProvisoesGLUVO();
    // A provision that has its link is left out of the selection itself, so a repeated run for the
    // month starts with nothing.
    EXPECT_EQ(m.RecordCount(), 0);
}

// "Parcelamento": each payment posts the paid value on the instalment
// accounts and interest, fine and discount against the non-cash account, so
// that cash moves by the paid value and the non-cash account by 500.00.
TEST_P(ContabilizacaoAutomaticaTest, ParcelamentoPostaOPagamentoComJurosMultaEDesconto)
{
    // In each case the paid value is 500.00 plus interest and fine minus discount: 500 + 15 + 5 =
    // 520 and 500 - 20 = 480. The same three combinations are run for a payment and for a receipt,
    // where the sides are swapped.
    const struct {
        int operacao;
        const char *pago, *juros, *multa, *desconto;
    } casos[] = {
        {olaPagamento, "500.00", "0", "0", "0"},      {olaPagamento, "520.00", "15.00", "5.00", "0"},
        {olaPagamento, "480.00", "0", "0", "20.00"},  {olaRecebimento, "500.00", "0", "0", "0"},
        {olaRecebimento, "520.00", "15.00", "5.00", "0"}, {olaRecebimento, "480.00", "0", "0", "20.00"},
    };
    qint64 chave = 10;
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << k.operacao << " " << k.pago);
        // Clears the automatic entries and instalments but not the payments, links and posted
        // entries of the cases before. That is why each case takes a new key, from 11 to 16, and
        // why movements are compared as differences.
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMP_TLAN_AUTO"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMP_TLAN_AUTOPAR"));
        ++chave;
        Automatico a;
        a.chave = chave;
        a.tipo = tlaParcelamento;
        a.operacao = k.operacao;
        a.valorProv = ca("1000.00");
        a.valorPar = ca("500.00");
        a.qtdPar = 2;
        // The non-cash side: what is owed ("Pagamento") or receivable.
        const int naoCaixa = k.operacao == olaPagamento ? kCaAluguelPagar : kCaClientes;
        // A payment debits what is owed and credits cash; a receipt debits cash and credits the
        // customer account.
        a.debitoPar = k.operacao == olaPagamento ? kCaAluguelPagar : kCaCaixa;
        a.creditoPar = k.operacao == olaPagamento ? kCaCaixa : kCaClientes;
        grava(a);
        // Just the debit side is split, and for 500.00. When 520.00 is paid, the shares must be
        // worked out again from the percentages.
        rateio(chave, 0, 1, 1, 1, "250.00", "50");
        rateio(chave, 0, 1, 2, 2, "250.00", "50");
        pagamento(chave, 1, QDate(2024, 2, 7), k.pago, k.juros, k.multa, k.desconto);

        // The accounts already carry the entries of the earlier cases, so the state before the
        // posting is kept and subtracted afterwards.
        const Currency caixaAntes = movimento(kCaCaixa), naoCaixaAntes = movimento(naoCaixa);
        const Currency jurosAntes = movimento(kCaJuros), multaAntes = movimento(kCaMultas),
                       descontoAntes = movimento(kCaDescontos);
        const qint64 antes = lancamentos();
        TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
        // Needs no positioned dataset and no prepared rows: company, key and instalment are
        // enough. The three calls show the three outcomes: posted, already posted, and not paid.
        EXPECT_TRUE(m.ContabilizaPagamento(kCaEmpresa, chave, 1));
        EXPECT_FALSE(m.ContabilizaPagamento(kCaEmpresa, chave, 1)); // posted once
        EXPECT_FALSE(m.ContabilizaPagamento(kCaEmpresa, chave, 2)); // unpaid: nothing

        // Each comparison counts as 0 or 1, so the sum is the number of extra entries. With
        // interest and fine it is 2, which makes 3 entries with the main one.
        const int extras = (ca(k.juros) > Currency()) + (ca(k.multa) > Currency()) + (ca(k.desconto) > Currency());
        EXPECT_EQ(lancamentos() - antes, 1 + extras);
        // Turns the movements round for a receipt. For a payment of 520.00, cash moves by -520.00,
        // and the payable account by 520.00 - 15.00 - 5.00 = 500.00, because interest and fine are
        // credited to it. With a 20.00 discount it is 480.00 + 20.00 = 500.00.
        const int sinal = k.operacao == olaPagamento ? 1 : -1;
        EXPECT_EQ(movimento(kCaCaixa) - caixaAntes, ca(k.pago) * -sinal);
        EXPECT_EQ(movimento(naoCaixa) - naoCaixaAntes, ca("500.00") * sinal);
        EXPECT_EQ(movimento(kCaJuros) - jurosAntes, ca(k.juros) * sinal);
        EXPECT_EQ(movimento(kCaMultas) - multaAntes, ca(k.multa) * sinal);
        EXPECT_EQ(movimento(kCaDescontos) - descontoAntes, ca(k.desconto) * -sinal);

        // Main entry: paid value, on the payment date, split 50/50 redone
        // for it; the extras carry their own history and no split.
        const QVariant principal = chaveLink(1, 0, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO", chave);
        ASSERT_FALSE(principal.isNull());
        // The date is that of the payment, 07/02, and not the due date of 05/02 written by grava.
        EXPECT_EQ(conta(QStringLiteral("SELECT BDVALOR FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ? "
                                       "AND BDDATA = '2024-02-07' AND BDTIPOLAN = 29"),
                        {principal}),
                  ca(k.pago).raw());
        // Centre 1 has 50%, so its share is half the paid value: 260.00 for 520.00, although
        // 250.00 was stored.
        EXPECT_EQ(conta(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE = ? "
                                       "AND BDDEBCRE = 0 AND BDCODTPCC = 1"),
                        {principal}),
                  ca(k.pago).raw() / 2);
        // Ties each extra to its BDSEQ and to the history number that the pagamento helper wrote
        // for it.
        const struct {
            int seq, historico;
            const char *valor;
        } seqs[] = {{1, 2, k.juros}, {2, 3, k.multa}, {3, 4, k.desconto}};
        for (const auto &s : seqs) {
            const QVariant x = chaveLink(1, s.seq, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO", chave);
            // Works in both directions: an amount above zero must have its link, and a zero amount
            // must have none.
            EXPECT_EQ(x.isNull(), ca(s.valor) == Currency()) << "seq " << s.seq;
            if (x.isNull())
                continue;
            EXPECT_EQ(conta(QStringLiteral("SELECT BDCODTPHI FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {x}),
                      s.historico);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {x}), 0);
        }
        // Payments are linked in their own table, so the one for provisions and instalments stays
        // empty through all the cases.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 0);
    }
}

// Interest stored without its account would post a one-sided entry: the
// payment is refused whole, nothing written.
TEST_P(ContabilizacaoAutomaticaTest, PagamentoComJurosSemContaERecusado)
{
    Automatico a;
    a.tipo = tlaParcelamento;
    a.valorPar = ca("500.00");
    a.qtdPar = 2;
    grava(a);
    pagamento(7, 1, QDate(2024, 2, 7), "520.00", "15.00", "5.00", "0");
    // The update has no WHERE because this test stores a single payment.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMP_TLAN_AUTOPARPGTO SET BDCODTPLAJUROS = NULL"));
    TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
    // Written as try and catch to compare the message as well as the type. ADD_FAILURE is reached
    // if the call returns without throwing.
    try {
        m.ContabilizaPagamento(kCaEmpresa, 7, 1);
        ADD_FAILURE() << "posted";
    } catch (const EZorvanta &e) {
        EXPECT_EQ(e.message(), QStringLiteral("A conta de juros deve ser preenchida quando há juros!"));
    }
    // Not even the main entry of 520.00 may remain: without its interest entry the payable account
    // would be off by 15.00.
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO")), 0);
}

TEST_P(ContabilizacaoAutomaticaTest, ParcelamentoNaTelaListaSoAsPagasEExcluiTodosOsLancamentos)
{
    Automatico a;
    a.tipo = tlaParcelamento;
    a.valorPar = ca("500.00");
    a.qtdPar = 2;
    grava(a);
    // Instalment 2 is the paid one, so a row prepared for it cannot be there merely because it is
    // the first in order.
    pagamento(7, 2, QDate(2024, 3, 9), "520.00", "15.00", "5.00", "0");
    auto m = gerente(7);
    m->PreparaContabilizacao();
    TDAOFactory *linhas = m->FDAOContabilizacao;
    // The provision and the one paid instalment, on its payment.
    ASSERT_EQ(linhas->RecordCount(), 2);
    ASSERT_TRUE(linhas->SearchKey(QStringLiteral("BDORDEMPAR"), {2}));
    EXPECT_EQ(linhas->FN("BDDATA").AsDate(), QDate(2024, 3, 9));
    EXPECT_EQ(linhas->FN("BDVALOR").AsCurrency(), ca("520.00"));
    // With the provision out of the run, the count of 3 below is the payment alone: main entry,
    // interest and fine.
    marca(linhas, 0, "BDCHECK", false);
    EXPECT_TRUE(m->ConfirmarContabilizacao(linhas));
    EXPECT_EQ(lancamentos(), 3);
    // The keys are saved now because the deletion removes the links, while the audit text of the
    // deletion must still name the three entries.
    const qint64 k0 = chaveLink(2, 0, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO").toLongLong();
    const qint64 k1 = chaveLink(2, 1, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO").toLongLong();
    const qint64 k2 = chaveLink(2, 2, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO").toLongLong();

    m->PreparaContabilizacao();
    linhas = m->FDAOContabilizacao;
    // The provision was not posted, so preparing again marks it as due. It is unmarked once more
    // to leave the deletion as the only work of this run.
    marca(linhas, 0, "BDCHECK", false);
    marca(linhas, 2, "BDCHECK", false);
    marca(linhas, 2, "BDEXCLUIR", true);
    // False means that nothing was posted. The deletion took place all the same, as the counts and
    // the second audit record show.
    EXPECT_FALSE(m->ConfirmarContabilizacao(linhas));
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO")), 0);
    const QStringList log = textosLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains(QStringLiteral("Lançamento automático 7 - Parcela 2: lançamentos %1, %2, %3").arg(k0).arg(k1).arg(k2)))
        << log[0].toStdString();
    // A single mark on the instalment removes all the entries of its payment, and the record lists
    // them in the order of BDSEQ.
    EXPECT_TRUE(
        log[1].contains(QStringLiteral("Lançamento automático 7 - Exclusão da parcela 2: lançamentos %1, %2, %3").arg(k0).arg(k1).arg(k2)))
        << log[1].toStdString();
}

// Two runs over the same month at once, each on its own connection: the
// first holds its transaction open after posting; the second waits (SQLite:
// for the write lock; PostgreSQL: on the claimed link row) and then finds
// everything claimed. Whichever order the two really meet in, each entry
// exists once.
TEST_P(ContabilizacaoAutomaticaTest, DuasExecucoesAoMesmoTempoPostamCadaLancamentoUmaVez)
{
    Automatico a;
    a.gluvoPar = true;
    apropriacaoComRateios(a);
    // Both runs are set up alike: February 2024 and instalments only, which leaves instalment 1,
    // due on 05/02, as the single row.
    auto prepara = [](TZORV_EMP_TLAN_AUTOMGR &m) {
        m.FIsGLUVO = true;
        m.FEmpresa = kCaEmpresa;
        m.FReferencia = 202402;
        m.FTipoContabilizacao = tcPagamento;
        m.PreparaContabilizacao();
    };
    TZORV_EMP_TLAN_AUTOMGR primeiro(nullptr, QString(), QString());
    prepara(primeiro);
    ASSERT_EQ(primeiro.FDAOContabilizacao->RecordCount(), 1);

    // Stays open until the other thread has had time to start, so the first run's link is written
    // but not yet committed when the second one tries.
    Transaction tx(conn());
    ASSERT_TRUE(primeiro.RealizarContabilizacao(primeiro.FDAOContabilizacao));

    // Both start with values that fail the checks below, so a thread that stops early cannot pass
    // for a run that found nothing to post.
    bool segundoPostou = true;
    int segundoPreparou = -1;
    // An exception leaving a std::thread would terminate the process. The thread keeps the text
    // here instead, and the main thread checks it after the join.
    std::string erro;
    std::thread outro([&] {
        try {
            // The connection is opened inside the thread because a Qt SQL connection may be used
            // just by the thread that created it.
            std::unique_ptr<Connection> c = db().connect();
            {
                // The inner scope ends the manager's life before that of the connection it works
                // on.
                TZORV_EMP_TLAN_AUTOMGR segundo(nullptr, QString(), QString());
                segundo.SetConnection(c.get());
                prepara(segundo); // reads before the first commits: the row looks due
                segundoPreparou = segundo.FDAOContabilizacao->RecordCount();
                segundoPostou = segundo.RealizarContabilizacao(segundo.FDAOContabilizacao);
            }
        } catch (const std::exception &e) {
            erro = e.what();
        }
    });
    // Give the other run the chance to reach its wait; the outcome checked
    // below is the same if it has not.
    if (isPostgreSQL()) {
        // Polls up to 200 times with 20 ms between, about four seconds at most, until some session
        // of this database waits for a lock.
        for (int i = 0; i < 200 && conta(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                          "'Lock' AND datname = current_database()")) == 0;
             ++i)
            QThread::msleep(20);
    } else {
        // SQLite has no view that lists waiting connections, so a fixed pause takes the place of
        // the polling.
        QThread::msleep(200);
    }
    // The commit must come before the join: the second run waits for this transaction, and joining
    // first would leave each waiting for the other.
    tx.commit();
    outro.join();
    EXPECT_EQ(erro, "");
    // One prepared row shows that the second run did see the instalment as due, so the false
    // result below comes from the claimed link and not from an empty preparation.
    EXPECT_EQ(segundoPreparou, 1);
    EXPECT_FALSE(segundoPostou);
    EXPECT_EQ(lancamentos(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO")), 1);
}

TEST_P(ContabilizacaoAutomaticaTest, LeRateioDevolveAsPartesDoLadoEmOrdem)
{
    apropriacaoComRateios();
    // The last two arguments are the side and the provision or instalment flag: 0 and 1 ask for
    // the debit shares of the instalments. The shares come back as stored, 111.11 with 33.3333%,
    // without being fitted to an instalment's value.
    const std::vector<RateioCentroCusto> r = TZORV_EMP_TLAN_AUTOCCMGR::LeRateio(conn(), kCaEmpresa, 7, 0, 1);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].tpcc, 1);
    EXPECT_EQ(r[0].debCre, 0);
    EXPECT_EQ(r[0].centro, 1);
    EXPECT_EQ(r[0].valor, ca("111.11"));
    EXPECT_DOUBLE_EQ(r[0].percentual, 33.3333);
    EXPECT_EQ(r[1].tpcc, 2);
    // No shares are stored with a flag of 3, so the result is an empty list and not an error.
    EXPECT_TRUE(TZORV_EMP_TLAN_AUTOCCMGR::LeRateio(conn(), kCaEmpresa, 7, 1, 3).empty());
}

// Runs each test above once per backend. The concurrency test depends on this most, since the two
// databases make the second run wait in different ways.
ZORV_ON_EACH_BACKEND(ContabilizacaoAutomaticaTest);

} // namespace
} // namespace zorv::test
