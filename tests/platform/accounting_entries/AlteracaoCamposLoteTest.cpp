// The field alteration of many entries through the entry manager's bulk
// path: each family of fields, the order of the steps, transactions changed
// whole, what is left out (late-dated, generated types, branch entries,
// locked months, entries changed after the count), cost-centre splits,
// template entries, the one audit record, and failures that leave every
// row and balance as it was. Every case ends with the kept balances equal
// to a rebuild.

#include "EntriesFixture.h"

#include "platform/accounting/PermissoesUsuario.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"

#include <functional>

using namespace zorv;
using namespace zorv::test;

namespace {

// Fixture for bulk alteration over companies 1 and 2. Tests post entries with posta, describe the
// change in a CamposLote, run it with altera and read rows back through col, longo and rateios.
// estado takes a text picture of the data for the tests that must prove nothing was written, and
// balancos compares the kept balances with the entries.
class AlteracaoCamposLoteTest : public EntriesTest {
protected:
    static constexpr int kUsuario = 6;
    void SetUp() override
    {
        EntriesTest::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'ana')"), {kUsuario});
        // The run stamps this user on the entries it changes, in BDCODUSUALTERACAO, and the last
        // check of the failures test takes the right to change entries from the same user.
        hostGlobals().WP_CODIGOUSUARIO = kUsuario;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = 0;
        EntriesTest::TearDown();
    }
    qint64 posta(int emp, const QDate &d, int deb, int cred, const char *v, std::function<void(Lancamento &)> f = {})
    {
        Lancamento l = entry(emp, d, deb, cred, v);
        l.historico = 1;
        l.loteTexto = QStringLiteral("L1");
        // The caller's function runs after the defaults, so it can override history 1 and batch L1
        // as well as set a transaction, a key, a book or cost-centre splits.
        if (f)
            f(l);
        return mgr->Lancar(l);
    }
    QVariant col(qint64 chave, const char *coluna, int emp = 1)
    {
        // The column name is spliced in because an identifier cannot be bound. Keys are looked up
        // within a company, so an entry of company 2 needs emp passed.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {emp, chave});
    }
    QVariant longo(qint64 chave, int emp = 1)
    {
        // Gives a null value when the entry has no long row, which the complement test uses to
        // tell that the text is kept in the entry's own column.
        return Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND "
                                                  "BDCHAVE = ?"),
                           {emp, chave});
    }
    // Writes the splits of an entry as side:centre:value, side 0 being the debit. A 60/40 split of
    // 30,00 reads "0:10:18.00 0:11:12.00", and an entry without splits gives an empty text. The
    // query's ordering keeps the result comparable with a literal.
    QString rateios(qint64 chave, int emp = 1)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? "
                                                "AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                 {emp, chave});
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(
                       Currency::fromRaw(q.value(2).toLongLong()).toDbString(2));
        return out.join(QLatin1Char(' '));
    }
    QString estado()
    {
        // Balances, entries, splits and long complements go in row by row, the audit log only as a
        // count, which is enough to show an added record. The ordering by key makes two pictures
        // of the same data equal as text.
        QStringList out{snapshot()};
        for (const char *sql : {"SELECT * FROM ZORV_EMPRESAS_TLAN ORDER BY BDCODEMP, BDCHAVE",
                                "SELECT * FROM ZORV_EMPRESAS_TLCC ORDER BY BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTPCC",
                                "SELECT * FROM ZORV_EMPRESAS_TLAN_COMPL ORDER BY BDCODEMP, BDCHAVE",
                                "SELECT COUNT(*) FROM ZORV_LOG_EVENT"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                // Columns are taken from the result itself, so a change in any column of these
                // tables shows up in the comparison.
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                out << cols.join(QLatin1Char(';'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
    ResultadoAlteracaoLote altera(const std::vector<std::pair<int, qint64>> &chaves, const CamposLote &c,
                                  OpcoesAlteracaoLote op = {})
    {
        zorv::AlteracaoLote a;
        a.campos = c;
        return mgr->AlterarLote(chaves, a, op);
    }
    void balancos()
    {
        // Both companies are compared even when a test names only one, so a balance moved by
        // mistake in the other is noticed.
        expectBalancesMatchEntries(1);
        expectBalancesMatchEntries(2);
    }
};

// Runs one account replacement per case and checks accounts, debit participant, type and user.
// Account 0 stands for an empty side and participant 0 for none. Cases that must stay untouched
// are recognised by having the same accounts before and after.
TEST_P(AlteracaoCamposLoteTest, AccountsOfEachSideWithTheirParticipants)
{
    struct Caso {
        const char *nome;
        int deb, cred, terD;
        std::function<void(CamposLote &)> prepara;
        int debDepois, credDepois, terDDepois;
    } casos[] = {
        {"debit replaced", kAluguel, kBanco, 0,
         [](CamposLote &c) { c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false}; }, kSalarios, kBanco, 0},
        {"new debit is the credit: not a candidate", kAluguel, kBanco, 0,
         [](CamposLote &c) { c.contaDebito = CamposLote::Conta{kAluguel, kBanco, {}, false}; }, kAluguel, kBanco, 0},
        {"clearing the credit of an entry without debit: not a candidate", 0, kBanco, 0,
         [](CamposLote &c) { c.contaCredito = CamposLote::Conta{kBanco, std::nullopt, {}, false}; }, 0, kBanco, 0},
        {"credit replaced where the old one differs: untouched", kAluguel, kCaixa, 0,
         [](CamposLote &c) { c.contaCredito = CamposLote::Conta{kBanco, kSalarios, {}, false}; }, kAluguel, kCaixa, 0},
        {"participant account to a plain one clears the participant", kClientes, kVendas, 7,
         [](CamposLote &c) { c.contaDebito = CamposLote::Conta{kClientes, kCaixa, {}, true}; }, kCaixa, kVendas, 0},
        {"plain account to a participant account takes the participant typed", kCaixa, kVendas, 0,
         [](CamposLote &c) { c.contaDebito = CamposLote::Conta{kCaixa, kClientes, 9, false}; }, kClientes, kVendas, 9},
    };
    for (const Caso &k : casos) {
        // Entries of earlier cases stay in the database; the run is given only this case's key, so
        // they are out of its reach.
        const qint64 ch = posta(1, QDate(2024, 3, 5), k.deb, k.cred, "10,00", [&](Lancamento &l) { l.terceiroDebito = k.terD; });
        CamposLote c;
        k.prepara(c);
        altera({{1, ch}}, c);
        EXPECT_EQ(col(ch, "BDDEBITO").toInt(), k.debDepois) << k.nome;
        EXPECT_EQ(col(ch, "BDCREDITO").toInt(), k.credDepois) << k.nome;
        EXPECT_EQ(col(ch, "BDCODTERCEIROD").toInt(), k.terDDepois) << k.nome;
        // A changed entry turns from type 1 to type 2000 and carries the user. An entry that was
        // not a candidate keeps type 1 and has no user, which toInt reads as 0.
        const bool mudou = k.debDepois != k.deb || k.credDepois != k.cred;
        EXPECT_EQ(col(ch, "BDTIPOLAN").toInt(), mudou ? 2000 : 1) << k.nome;
        EXPECT_EQ(col(ch, "BDCODUSUALTERACAO").toInt(), mudou ? kUsuario : 0) << k.nome;
        balancos();
    }
}

// Entries that share the old value but were not asked for must stay, however the keys are read
// from the database. All seven start with history 1, so the key filter is the only thing that
// tells them apart.
TEST_P(AlteracaoCamposLoteTest, OnlyTheKeysAskedForChangeWhetherDenseOrSparse)
{
    std::vector<qint64> k;
    for (int i = 0; i < 7; ++i)
        k.push_back(posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "1,00"));
    CamposLote c;
    c.historico = TrocaLote<int>{1, 3};
    // A dense run with holes (read as a range), then keys far apart (an in-list).
    EXPECT_EQ(altera({{1, k[0]}, {1, k[2]}, {1, k[3]}, {1, k[5]}}, c).alterados, 4);
    for (std::size_t i = 0; i < k.size(); ++i)
        EXPECT_EQ(col(k[i], "BDCODTPHI").toInt(), (i == 0 || i == 2 || i == 3 || i == 5) ? 3 : 1) << i;
    // A fixed key of 900000 puts a wide gap after the first seven keys, which makes the next
    // request sparse.
    const qint64 longe = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "1,00", [](Lancamento &l) { l.chave = 900000; });
    c.historico = TrocaLote<int>{1, 4};
    EXPECT_EQ(altera({{1, k[1]}, {1, longe}}, c).alterados, 2);
    // This key lies between the two asked for and still holds history 1, so it would have matched
    // had the gap been read as a range.
    EXPECT_EQ(col(k[4], "BDCODTPHI").toInt(), 1);
    EXPECT_EQ(col(longe, "BDCODTPHI").toInt(), 4);
    balancos();
}

TEST_P(AlteracaoCamposLoteTest, EachStepSeesWhatTheEarlierOnesLeft)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kCaixa, kVendas, "10,00");
    CamposLote c;
    // The account step gives the participant 7; the participant step then
    // finds the entry by the new account and replaces 7 by 8.
    c.contaDebito = CamposLote::Conta{kCaixa, kClientes, 7, false};
    c.participanteDebito = CamposLote::Participante{kClientes, 7, 8};
    const ResultadoAlteracaoLote r = altera({{1, a}}, c);
    // Two steps changed the entry, yet it counts once: the counter is of entries, not of changes.
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(col(a, "BDDEBITO").toInt(), kClientes);
    EXPECT_EQ(col(a, "BDCODTERCEIROD").toInt(), 8);
    balancos();
}

// A date change is decided for the transaction as a whole. Entries outside the request follow it,
// one in the branch included, and a single late-dated entry keeps the rest of its transaction in
// place. The run is counted first and then carried out with the counted keys.
TEST_P(AlteracaoCamposLoteTest, ADateChangeReachesTheWholeTransactionOrLeavesItWhole)
{
    // Transaction 70: one entry in scope, one outside it, one in the branch.
    auto trans = [](qint64 t) { return [t](Lancamento &l) { l.transacao = t; }; };
    const qint64 noEscopo = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00", trans(70));
    const qint64 fora = posta(1, QDate(2024, 3, 5), kSalarios, kBanco, "5,00", trans(70));
    const qint64 filial = posta(2, QDate(2024, 3, 5), kSalarios, kCaixa, "4,00", trans(70));
    const qint64 solta = posta(1, QDate(2024, 3, 5), kAluguel, kCaixa, "3,00");
    // Transaction 71 holds a late-dated entry: it stays whole.
    const qint64 t71 = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "2,00", trans(71));
    // This entry is not among the keys passed to the run. It still holds t71 back, so the check
    // must look at the whole transaction and not just at the request.
    const qint64 t71extemp = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "1,00", trans(71));
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATAEXTEMPORANEO = '2024-03-31' WHERE BDCHAVE = ?"),
              {t71extemp});
    CamposLote c;
    c.data = TrocaLote<QDate>{QDate(2024, 3, 5), QDate(2024, 4, 20)};
    // These are the companies where the transaction's other entries are sought; company 2 is
    // listed so that the branch's entry moves with the others.
    c.empresasTransacao = {1, 2};
    OpcoesAlteracaoLote conta;
    conta.somenteContar = true;
    // The picture is taken after the direct update above and before the count, so any difference
    // later comes from the counting run.
    const QString antes = estado();
    const ResultadoAlteracaoLote contagem = altera({{1, noEscopo}, {1, solta}, {1, t71}}, c, conta);
    // Three keys go in and four come out: transaction 70 brings its two other entries, the loose
    // entry counts for itself, and t71 drops out because of its late-dated partner.
    EXPECT_EQ(contagem.chaves.size(), 4u);
    EXPECT_EQ(estado(), antes) << "counting writes nothing";
    OpcoesAlteracaoLote op;
    // The real run is held to the entries the count found, and must change the same four.
    op.esperadas = contagem.chaves;
    const ResultadoAlteracaoLote r = altera({{1, noEscopo}, {1, solta}, {1, t71}}, c, op);
    EXPECT_EQ(r.alterados, 4);
    // The company goes with the key here because the branch's entry belongs to company 2 and would
    // not be found under company 1.
    for (auto [emp, ch] : {std::pair{1, noEscopo}, {1, fora}, {2, filial}, {1, solta}})
        EXPECT_EQ(Dialect::toDate(col(ch, "BDDATA", emp)), QDate(2024, 4, 20)) << ch;
    for (qint64 ch : {t71, t71extemp})
        EXPECT_EQ(Dialect::toDate(col(ch, "BDDATA")), QDate(2024, 3, 5)) << ch;
    EXPECT_TRUE(r.avisos.join(QLatin1Char('\n')).contains(QStringLiteral("A transação 71 não foi alterada")))
        << r.avisos.join(QLatin1Char('\n')).toStdString();
    balancos();
}

// The book follows the transaction as the date does: b is not passed but changes with a, as both
// are in transaction 80. An entry without a transaction changes alone.
TEST_P(AlteracaoCamposLoteTest, ABookChangeReachesTheTransactionAndAnEntryOutsideOneByItself)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00", [](Lancamento &l) { l.transacao = 80; });
    const qint64 b = posta(1, QDate(2024, 3, 6), kSalarios, kBanco, "5,00", [](Lancamento &l) { l.transacao = 80; });
    const qint64 solta = posta(1, QDate(2024, 3, 5), kAluguel, kCaixa, "3,00");
    const qint64 fiscal = posta(1, QDate(2024, 3, 5), kAluguel, kCaixa, "3,00", [](Lancamento &l) { l.contabilizacao = 1; });
    CamposLote c;
    c.contabilizacao = TrocaLote<int>{0, 2};
    // Three keys in and three changes, but not the same three: a and the loose entry come from the
    // request, b comes through the transaction, and fiscal stays because it holds book 1, not the
    // old value 0.
    EXPECT_EQ(altera({{1, a}, {1, solta}, {1, fiscal}}, c).alterados, 3);
    for (qint64 ch : {a, b, solta})
        EXPECT_EQ(col(ch, "BDCONTABILIZACAO").toInt(), 2) << ch;
    EXPECT_EQ(col(fiscal, "BDCONTABILIZACAO").toInt(), 1);
    // "Nenhum": no stored entry is without a valid book.
    CamposLote nenhum;
    // After the first run the books held are 2 and 1, so an old value of -1 finds no entry and
    // nothing may change.
    nenhum.contabilizacao = TrocaLote<int>{-1, 0};
    EXPECT_EQ(altera({{1, a}, {1, solta}, {1, fiscal}}, nenhum).alterados, 0);
    balancos();
}

// Locks are asked for by company and month, and only the entries under a lock stay behind; the
// rest of the run goes on. A date change is stopped by a lock on the new month even when the old
// month is open.
TEST_P(AlteracaoCamposLoteTest, LocksOfAnyCompanyAndMonthTouchedLeaveTheirEntries)
{
    const qint64 marco = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 filialMarco = posta(2, QDate(2024, 3, 5), kAluguel, kBanco, "7,00");
    const qint64 maio = posta(1, QDate(2024, 5, 5), kAluguel, kBanco, "6,00");
    // The branch's March is locked, and June (a new date) for company 1.
    mgr->SetVerificaPeriodo([](Connection &, const VerificacaoPeriodo &v) {
        // Two ranges overlap when each starts before the other ends, so the test holds for a
        // single day as well as for a longer period touching March. A text returned means locked,
        // an empty one means free.
        if (v.empresa == 2 && v.dataInicial <= QDate(2024, 3, 31) && v.dataFinal >= QDate(2024, 3, 1))
            return QStringLiteral("Período bloqueado.");
        if (v.empresa == 1 && v.dataInicial <= QDate(2024, 6, 30) && v.dataFinal >= QDate(2024, 6, 1))
            return QStringLiteral("Período bloqueado.");
        return QString();
    });
    CamposLote c;
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false};
    // March of company 1 and May are open and change; only the branch's March entry is blocked,
    // although it has the same date and accounts as the first one.
    ResultadoAlteracaoLote r = altera({{1, marco}, {2, filialMarco}, {1, maio}}, c);
    EXPECT_EQ(r.alterados, 2);
    EXPECT_EQ(r.bloqueados, 1);
    EXPECT_EQ(col(filialMarco, "BDDEBITO", 2).toInt(), kAluguel);
    EXPECT_EQ(col(marco, "BDDEBITO").toInt(), kSalarios);
    // A date change into the locked month changes nothing.
    CamposLote d;
    // The entry's own month, May, is open. The block comes from 10 June, the date it would move
    // to.
    d.data = TrocaLote<QDate>{QDate(2024, 5, 5), QDate(2024, 6, 10)};
    r = altera({{1, maio}}, d);
    EXPECT_EQ(r.alterados, 0);
    EXPECT_EQ(r.bloqueados, 1);
    EXPECT_EQ(Dialect::toDate(col(maio, "BDDATA")), QDate(2024, 5, 5));
    mgr->SetVerificaPeriodo({});
    balancos();
}

// The four entries are posted alike except for the amount, and three are then altered by direct
// update so that each has a single reason to be left out. Every reason has its own counter in the
// result.
TEST_P(AlteracaoCamposLoteTest, LeavesOutLateDatedGeneratedAndBranchPostedEntries)
{
    const qint64 normal = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 extemp = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "11,00");
    const qint64 gerado = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "12,00");
    const qint64 filial = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "13,00");
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATAEXTEMPORANEO = '2024-03-31' WHERE BDCHAVE = ?"),
              {extemp});
    // Type 10 is used here as a generated type: the entry must be counted in tiposGerados and keep
    // its history.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 10 WHERE BDCHAVE = ?"), {gerado});
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLANCFILIAL = 1, BDFILIAL = 2 WHERE BDCHAVE = ?"),
              {filial});
    CamposLote c;
    c.historico = TrocaLote<int>{1, 4};
    // All four hold history 1 and would match the change, so the three left behind can only have
    // been stopped by their late date, type or branch link.
    const ResultadoAlteracaoLote r = altera({{1, normal}, {1, extemp}, {1, gerado}, {1, filial}}, c);
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(r.extemporaneos, 1);
    EXPECT_EQ(r.tiposGerados, 1);
    EXPECT_EQ(r.filiais, 1);
    for (qint64 k : {extemp, gerado, filial})
        EXPECT_EQ(col(k, "BDCODTPHI").toInt(), 1) << k;
    balancos();
}

// One table covers the text fields, the FCont type and the formula flags. Each case may write a
// starting value into the column, runs the change on a fresh entry and expects the new value and
// type 2000.
TEST_P(AlteracaoCamposLoteTest, BatchesDocumentsFContAndFormulaFlags)
{
    struct Caso {
        const char *nome;
        std::function<void(CamposLote &)> prepara;
        const char *coluna;
        // An invalid value leaves the column as posta left it, which for the batch is L1. A null
        // string is still a valid QVariant, so it does get written, as a database null.
        QVariant antes;   // written before the run (null: as posted)
        QVariant depois;
    } casos[] = {
        {"batch ignoring case", [](CamposLote &c) { c.lote = CamposLote::Texto{QStringLiteral("l1"), QStringLiteral("L9")}; },
         "BDLOTE", QVariant(), QStringLiteral("L9")},
        {"empty batch matches none", [](CamposLote &c) { c.lote = CamposLote::Texto{QString(), QStringLiteral("L2")}; },
         "BDLOTE", QVariant(QMetaType::fromType<QString>()), QStringLiteral("L2")},
        {"document exact", [](CamposLote &c) { c.documento = CamposLote::Texto{QStringLiteral("nf 10"), QStringLiteral("NF 11")}; },
         "BDDCTO", QStringLiteral("NF 10"), QStringLiteral("NF 11")},
        {"document in the middle",
         [](CamposLote &c) { c.documento = CamposLote::Texto{QStringLiteral("10"), QStringLiteral("99"), true}; },
         "BDDCTO", QStringLiteral("NF 10/A"), QStringLiteral("NF 99/A")},
        {"quotes in a document are text", [](CamposLote &c) {
             // Both texts contain a quote, which would end a literal early if they were spliced
             // into the statement. The column must come out holding them character for character.
             c.documento = CamposLote::Texto{QStringLiteral("a'b"), QStringLiteral("c'd')--")};
         },
         "BDDCTO", QStringLiteral("a'b"), QStringLiteral("c'd')--")},
        {"FCont", [](CamposLote &c) { c.tipoFCont = TrocaLote<int>{0, 2}; }, "BDTIPOFCONT", QVariant(), 2},
        {"BRE writes BDBE", [](CamposLote &c) { c.formulas = {{QStringLiteral("BDBE"), false, true}}; }, "BDBE",
         QVariant(), QStringLiteral("TRUE")},
        {"DLPA back to false", [](CamposLote &c) { c.formulas = {{QStringLiteral("BDDLPA"), true, false}}; }, "BDDLPA",
         QStringLiteral("TRUE"), QStringLiteral("FALSE")},
    };
    for (const Caso &k : casos) {
        const qint64 ch = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
        // isValid tells "leave as posted" from "write something". The empty batch case goes
        // through here with a null string, which the inner test turns into a plain null, so L1 is
        // removed before the run.
        if (k.antes.isValid())
            Sql::exec(conn(),
                      QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET %1 = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?")
                          .arg(QString::fromLatin1(k.coluna)),
                      {k.antes.toString().isEmpty() ? QVariant() : k.antes, ch});
        CamposLote c;
        k.prepara(c);
        altera({{1, ch}}, c);
        EXPECT_EQ(col(ch, k.coluna).toString(), k.depois.toString()) << k.nome;
        EXPECT_EQ(col(ch, "BDTIPOLAN").toInt(), 2000) << k.nome;
    }
    balancos();
}

// A complement of up to 200 characters is kept in the entry's own column and a longer one in
// ZORV_EMPRESAS_TLAN_COMPL, with the other place left empty. The cases cross that limit in both
// directions and stand right at it with 199, 200 and 201.
TEST_P(AlteracaoCamposLoteTest, ComplementsAcrossTheLengthOfTheColumn)
{
    const QString velho = QStringLiteral("Pagamento de aluguel");
    struct Caso {
        const char *nome;
        int tamanhoAntes;     // 0: the short text above
        int tamanhoNovo;      // of the new complement
        bool meio;
        bool longoDepois;     // the long row holds the complement
    } casos[] = {
        {"199 stays in the column", 0, 199, false, false},
        {"200 stays in the column", 0, 200, false, false},
        {"201 goes to the long row", 0, 201, false, true},
        {"250 replaced by 20", 250, 20, false, false},
        {"20 replaced by 300", 0, 300, false, true},
    };
    for (const Caso &k : casos) {
        const QString antes = k.tamanhoAntes ? QString(k.tamanhoAntes, QLatin1Char('a')) : velho;
        const qint64 ch = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
        // A starting text over the limit is placed by hand the way the program keeps it: the
        // column is emptied and the text goes to the long row. Of the cases, only the one starting
        // at 250 takes this path.
        if (k.tamanhoAntes > 200) {
            Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = NULL WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                      {ch});
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
                      {ch, antes});
        } else {
            Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                      {antes, ch});
        }
        const QString novo(k.tamanhoNovo, QLatin1Char('b'));
        CamposLote c;
        // The old text is given in capitals while the stored one is in small letters, so a match
        // also shows that case is ignored, for the long row as well as for the column.
        c.complemento = CamposLote::Texto{antes.toUpper(), novo, k.meio};
        EXPECT_EQ(altera({{1, ch}}, c).alterados, 1) << k.nome;
        // Both places are checked. When 250 characters become 20, the column must hold the new
        // text and the long row must be gone, or the entry would have two complements.
        if (k.longoDepois) {
            EXPECT_TRUE(col(ch, "BDCOMPL").isNull()) << k.nome;
            EXPECT_EQ(longo(ch).toString(), novo) << k.nome;
        } else {
            EXPECT_EQ(col(ch, "BDCOMPL").toString(), novo) << k.nome;
            EXPECT_TRUE(longo(ch).isNull()) << k.nome;
        }
    }
    // The middle of a complement, ignoring case; a complement that does not
    // hold the text is untouched.
    const qint64 meio = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 outro = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = ? WHERE BDCHAVE = ?"), {velho, meio});
    CamposLote c;
    // With the last field true the text may stand anywhere and only that part is replaced:
    // "Pagamento de aluguel" becomes "Pagamento de condomínio". The other entry keeps the
    // complement it was posted with.
    c.complemento = CamposLote::Texto{QStringLiteral("ALUGUEL"), QStringLiteral("condomínio"), true};
    EXPECT_EQ(altera({{1, meio}, {1, outro}}, c).alterados, 1);
    EXPECT_EQ(col(meio, "BDCOMPL").toString(), QStringLiteral("Pagamento de condomínio"));
    EXPECT_EQ(col(outro, "BDCOMPL").toString(), QStringLiteral("Teste"));
    balancos();
}

// The two entries differ only in their debit account, so different complements after the run show
// that the marked part of the history text was filled from each entry and not once for the whole
// run.
TEST_P(AlteracaoCamposLoteTest, AHistoryWithAnAsteriskFillsTheComplementAgain)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 b = posta(1, QDate(2024, 3, 5), kSalarios, kBanco, "10,00");
    CamposLote c;
    c.historico = TrocaLote<int>{1, 5};
    c.historicoRefazComplemento = true;
    // The words before the first asterisk must survive as they are, while the part between
    // asterisks is replaced, leaving no asterisk in the result.
    c.historicoTexto = QStringLiteral("Despesa conta *D*");
    EXPECT_EQ(altera({{1, a}, {1, b}}, c).alterados, 2);
    EXPECT_EQ(col(a, "BDCODTPHI").toInt(), 5);
    const QString ca = col(a, "BDCOMPL").toString(), cb = col(b, "BDCOMPL").toString();
    EXPECT_TRUE(ca.startsWith(QStringLiteral("Despesa conta "))) << ca.toStdString();
    EXPECT_FALSE(ca.contains(QLatin1Char('*'))) << ca.toStdString();
    EXPECT_NE(ca, cb);
    // A history that skips the complement empties it.
    CamposLote pula;
    // The first run left the entry on history 5, so that is the old value to look for now.
    pula.historico = TrocaLote<int>{5, 6};
    pula.historicoPulaComplemento = true;
    altera({{1, a}}, pula);
    EXPECT_TRUE(col(a, "BDCOMPL").isNull());
    balancos();
}

// Covers filling, removing and replacing a centre on the debit side. Three starting states are
// used: no split, one of 100 % and one of 60/40. Later steps build on what earlier ones left, so
// their order matters.
TEST_P(AlteracaoCamposLoteTest, CostCentresOfOneSide)
{
    auto rateio = [](std::vector<RateioCentroCusto> r) { return [r](Lancamento &l) { l.rateios = r; }; };
    const qint64 vazio = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 cem = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "20,00", rateio({{0, kPlanoCC, 10, R("20,00"), 100}}));
    // Values and percentages agree: 60 % of 30,00 is 18,00 and 40 % is 12,00.
    const qint64 dividido = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "30,00",
                                  rateio({{0, kPlanoCC, 10, R("18,00"), 60}, {0, kPlanoCC, 11, R("12,00"), 40}}));
    // Empty to 10 on the debit side: the entries without a debit split.
    CamposLote c;
    // Centre 0 as the old value means no split on that side. Only the first entry qualifies, and
    // its new split takes the full 10,00.
    c.centroDebito = CamposLote::CentroCusto{kPlanoCC, 0, 10, false};
    EXPECT_EQ(altera({{1, vazio}, {1, cem}, {1, dividido}}, c).alterados, 1);
    EXPECT_EQ(rateios(vazio), QStringLiteral("0:10:10.00"));
    EXPECT_EQ(col(vazio, "BDTIPOLAN").toInt(), 2000);
    balancos();
    // 10 to nothing: the 100 % split goes, the 60/40 one stays and is listed.
    CamposLote remove;
    // Centre 0 as the new value means removal. Removing 10 from the 60/40 entry would leave 12,00
    // of 30,00 split, so that entry is kept whole and named in a notice.
    remove.centroDebito = CamposLote::CentroCusto{kPlanoCC, 10, 0, false};
    const ResultadoAlteracaoLote r = altera({{1, cem}, {1, dividido}}, remove);
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(rateios(cem), QString());
    EXPECT_EQ(rateios(dividido), QStringLiteral("0:10:18.00 0:11:12.00"));
    EXPECT_EQ(col(dividido, "BDTIPOLAN").toInt(), 1);
    EXPECT_TRUE(r.avisos.join(QString()).contains(
        QStringLiteral("Lançamento não alterado pois possui rateio entre mais de um centro de custo. Chave lançamento: %1")
            .arg(dividido)))
        << r.avisos.join(QLatin1Char('\n')).toStdString();
    balancos();
    // 10 to 11 where 11 is already on the side: not a candidate.
    CamposLote troca;
    // Swapping 10 for 11 would give the entry two splits on the same centre, so it is passed over.
    troca.centroDebito = CamposLote::CentroCusto{kPlanoCC, 10, 11, false};
    EXPECT_EQ(altera({{1, dividido}}, troca).alterados, 0);
    // The head office's flag: accounts below group 3 keep their splits.
    const qint64 banco = posta(1, QDate(2024, 3, 5), kBanco, kVendas, "9,00", rateio({{0, kPlanoCC, 10, R("9,00"), 100}}));
    const qint64 despesa = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "9,00", rateio({{0, kPlanoCC, 10, R("9,00"), 100}}));
    CamposLote grupo;
    // The last field turns the group rule on. The bank account is below group 3 and keeps centre
    // 10, while the rent account is above it and moves to 11, although both entries hold the same
    // split.
    grupo.centroDebito = CamposLote::CentroCusto{kPlanoCC, 10, 11, true};
    EXPECT_EQ(altera({{1, banco}, {1, despesa}}, grupo).alterados, 1);
    EXPECT_EQ(rateios(banco), QStringLiteral("0:10:9.00"));
    EXPECT_EQ(rateios(despesa), QStringLiteral("0:11:9.00"));
    balancos();
}

// Posting to a branch and a history change share one run, and the entries newly linked to the
// branch must still receive the history. Afterwards, a second request for the same entries and a
// request for an unknown branch must add nothing.
TEST_P(AlteracaoCamposLoteTest, LancarAPostsASideToTheBranchInTheSameRun)
{
    // Company 1 becomes the head office of itself and of company 2, which is what makes 2 a valid
    // branch for it.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP IN (1, 2)"));
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 semCredito = posta(1, QDate(2024, 3, 5), kAluguel, 0, "5,00");
    const qint64 b = posta(1, QDate(2024, 3, 6), kSalarios, kBanco, "7,00");
    CamposLote c;
    // The first number is the branch and the second the side, 1 being the credit. This is why the
    // entry without a credit account cannot be posted to the branch.
    c.lancarA = CamposLote::LancarA{2, 1};
    c.historico = TrocaLote<int>{1, 3};
    OpcoesAlteracaoLote conta;
    conta.somenteContar = true;
    // The count is 3 although only two can go to the branch, because the entry without a credit is
    // still a candidate for the history change.
    EXPECT_EQ(altera({{1, a}, {1, semCredito}, {1, b}}, c, conta).chaves.size(), 3u);
    const ResultadoAlteracaoLote r = altera({{1, a}, {1, semCredito}, {1, b}}, c);
    EXPECT_EQ(r.lancadosFilial, 2);
    for (qint64 k : {a, b}) {
        // The link type is 2 after the run, while the entries left out as branch postings in the
        // earlier test carry type 1.
        EXPECT_EQ(col(k, "BDTIPOLANCFILIAL").toInt(), 2) << k;
        EXPECT_EQ(col(k, "BDCODTPHI").toInt(), 3) << k;
    }
    EXPECT_EQ(col(semCredito, "BDTIPOLANCFILIAL").toInt(), 0);
    // Two links and two entries in company 2: one of each per posted side.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANCARA")), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 2")), 2);
    balancos();
    // Already linked (and now posted to the branch): nothing more, and the line says so.
    CamposLote outra;
    // The other side is asked for this time. The existing link is enough to stop it, so the number
    // of links must stay at 2.
    outra.lancarA = CamposLote::LancarA{2, 0};
    const ResultadoAlteracaoLote r2 = altera({{1, a}, {1, b}}, outra);
    EXPECT_EQ(r2.lancadosFilial, 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANCARA")), 2);
    // A company without that branch: no candidates.
    CamposLote semFilial;
    semFilial.lancarA = CamposLote::LancarA{3, 0};
    const ResultadoAlteracaoLote r3 = altera({{1, semCredito}}, semFilial);
    EXPECT_EQ(r3.lancadosFilial, 0);
    EXPECT_TRUE(r3.avisos.contains(
        QStringLiteral("Alteração de Lançar a >> Não existem registros que satisfaçam as condições para alteração.")));
    balancos();
}

// A development row can change in two ways: along with a replacement of the account, or through
// its own tab. The first removes or creates the row, the second replaces the codes on rows that
// match, without marking the entry as altered.
TEST_P(AlteracaoCamposLoteTest, DevelopmentRowsFollowTheAccountOrTheirOwnTab)
{
    // Here emp is the development's code, not a company; the company is fixed at 1. lado is the
    // side, 0 for the debit.
    auto incorp = [&](qint64 k, int lado, int emp, int uni) {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLINCORP (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODEMPREENDIMENTO, "
                                         "BDCODIGOUNIIMOB) VALUES (1, ?, ?, ?, ?)"),
                  {k, lado, emp, uni});
    };
    // Gives development and unit as "7/8", or "-" when the side has no row, so that a missing row
    // cannot be mistaken for one holding zeros.
    auto linha = [&](qint64 k, int lado) {
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB FROM ZORV_EMPRESAS_TLINCORP "
                                                        "WHERE BDCODEMP = 1 AND BDCHAVE = ? AND BDDEBCRE = ?"),
                                 {k, lado});
        return q.next() ? QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt()) : QStringLiteral("-");
    };
    const qint64 comLinha = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    incorp(comLinha, 0, 5, 6);
    const qint64 semLinha = posta(1, QDate(2024, 3, 5), kAluguel, kCaixa, "10,00");
    // The account leaves the development: the row goes; the other entry takes one.
    CamposLote c;
    // Zero for both codes means the new account takes no development, so the old 5/6 row must go.
    // The codes hold for the whole run, which is why the second entry gets a run of its own with 7
    // and 8.
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false, true, 0, 0};
    altera({{1, comLinha}}, c);
    EXPECT_EQ(linha(comLinha, 0), QStringLiteral("-"));
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false, true, 7, 8};
    altera({{1, semLinha}}, c);
    EXPECT_EQ(linha(semLinha, 0), QStringLiteral("7/8"));
    // The tab: the sides of the account holding 7/8 take 9/10; the entry keeps its type.
    const qint64 outro = posta(1, QDate(2024, 3, 5), kSalarios, kBanco, "3,00");
    incorp(outro, 0, 5, 6);
    const qint64 daAba = posta(1, QDate(2024, 3, 5), kSalarios, kBanco, "4,00");
    incorp(daAba, 0, 7, 8);
    CamposLote aba;
    aba.empreendimentoDebito = CamposLote::EmpreendimentoUnidade{kSalarios, 7, 8, 9, 10};
    // Two match 7/8: the entry that received it from the account change above and the one given it
    // by hand. The entry on 5/6 has the right account but the wrong pair.
    EXPECT_EQ(altera({{1, semLinha}, {1, outro}, {1, daAba}}, aba).alterados, 2);
    EXPECT_EQ(linha(semLinha, 0), QStringLiteral("9/10"));
    EXPECT_EQ(linha(daAba, 0), QStringLiteral("9/10"));
    EXPECT_EQ(linha(outro, 0), QStringLiteral("5/6"));
    // The entry checked is the one that had no earlier account change; the other was already
    // altered by that run and could not show that the tab leaves type and user alone.
    EXPECT_EQ(col(daAba, "BDTIPOLAN").toInt(), 1);
    EXPECT_TRUE(col(daAba, "BDCODUSUALTERACAO").isNull());
    balancos();
}

// Between the count and the run, one counted entry stops matching and one that was not counted
// starts to. The run may change only entries that were counted and still match.
TEST_P(AlteracaoCamposLoteTest, AnEntryChangedAfterTheCountIsLeftAndListed)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 b = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 c3 = posta(1, QDate(2024, 3, 5), kCaixa, kBanco, "10,00");
    CamposLote c;
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false};
    OpcoesAlteracaoLote conta;
    conta.somenteContar = true;
    // The third entry debits cash, not rent, so it is not counted even though its key is passed.
    const ResultadoAlteracaoLote contagem = altera({{1, a}, {1, b}, {1, c3}}, c, conta);
    ASSERT_EQ(contagem.chaves.size(), 2u);
    // Another user moves b away from the old account, and c3 onto it.
    zorv::AlteracaoLote outro;
    // This uses the plain debit field of the request, not the field groups in campos, to play the
    // other user's change.
    outro.debito = TrocaLote<int>{kAluguel, kCaixa};
    mgr->AlterarLote({{1, b}}, outro);
    outro.debito = TrocaLote<int>{kCaixa, kAluguel};
    mgr->AlterarLote({{1, c3}}, outro);
    OpcoesAlteracaoLote op;
    op.esperadas = contagem.chaves;
    const ResultadoAlteracaoLote r = altera({{1, a}, {1, b}, {1, c3}}, c, op);
    EXPECT_EQ(r.alterados, 1);
    // Only b is reported as changed by someone else. c3 was not in the count, so it is neither
    // altered nor listed here.
    EXPECT_EQ(r.alteradosPorOutro, 1);
    EXPECT_EQ(col(a, "BDDEBITO").toInt(), kSalarios);
    EXPECT_EQ(col(b, "BDDEBITO").toInt(), kCaixa);
    // Not counted, so not changed although it now holds the old account.
    EXPECT_EQ(col(c3, "BDDEBITO").toInt(), kAluguel);
    balancos();
}

// Two companies and two kinds of change in one run must still leave a single audit record, whose
// text names the process, both companies, the number of entries and the old and new batch.
TEST_P(AlteracaoCamposLoteTest, OneAuditRecordForARunOverSeveralCompanies)
{
    const qint64 a = posta(1, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    const qint64 b = posta(2, QDate(2024, 3, 5), kAluguel, kBanco, "10,00");
    // The log is counted after the postings, so any records they made are not taken for the run's
    // own.
    const qint64 antes = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toLongLong();
    CamposLote c;
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false};
    c.lote = CamposLote::Texto{QStringLiteral("L1"), QStringLiteral("L7")};
    OpcoesAlteracaoLote op;
    op.processo = QStringLiteral("Alteração de vários registros");
    EXPECT_EQ(altera({{1, a}, {2, b}}, c, op).alterados, 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")).toLongLong(), antes + 1);
    const QString texto =
        Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO DESC LIMIT 1")).toString();
    for (const QString &t : {QStringLiteral("Processo: Alteração de vários registros"), QStringLiteral("Empresas: 1, 2"),
                             QStringLiteral("Lançamentos alterados: 2"),
                             TLogEvent::LinhaAlteracao(QStringLiteral("Lote"), QStringLiteral("L1"), QStringLiteral("L7"))})
        EXPECT_TRUE(texto.contains(t)) << texto.toStdString();
    balancos();
}

// Stops a large run in three ways: by an exception from the progress report, by an account the
// manager refuses and by a missing right. After each, the picture from estado must equal the one
// taken before, audit count included.
TEST_P(AlteracaoCamposLoteTest, FailuresLeaveEntriesSplitsAndBalancesAsTheyWere)
{
    std::vector<std::pair<int, qint64>> chaves;
    std::vector<Lancamento> lote;
    // Past the first progress report (every 1000 rows), where the run stops.
    for (int i = 0; i < 1100; ++i) {
        // Days go from 1 to 28, so every date is valid in February too. Entries fall on 2 February
        // when i leaves 1 on division by 84, which gives 14 of the 1100 for the date change, and
        // every third entry has a split for the centre change.
        Lancamento l = entry(1, QDate(2024, 1 + i % 12, 1 + i % 28), kAluguel, kBanco, "2,00");
        if (i % 3 == 0)
            l.rateios = {{0, kPlanoCC, 10, R("2,00"), 100}};
        lote.push_back(l);
    }
    mgr->LancarLote(lote);
    // Keys are read from the vector after the posting, so this depends on LancarLote writing them
    // into the elements it was given.
    for (const Lancamento &l : lote)
        chaves.emplace_back(1, l.chave);
    const QString antes = estado();
    CamposLote c;
    c.contaDebito = CamposLote::Conta{kAluguel, kSalarios, {}, false};
    c.centroDebito = CamposLote::CentroCusto{kPlanoCC, 10, 11, false};
    c.data = TrocaLote<QDate>{QDate(2024, 2, 2), QDate(2024, 8, 8)};
    OpcoesAlteracaoLote op;
    // With 1100 entries the report at 1000 is reached while work remains, so the exception falls
    // in the middle of the run. It must come out to the caller and undo what was already written.
    op.progresso = [](int feitos, int) {
        if (feitos >= 1000)
            throw EZorvanta(QStringLiteral("interrompido"));
    };
    EXPECT_THROW(altera(chaves, c, op), EZorvanta);
    EXPECT_EQ(estado(), antes);
    // A statement the database refuses midway (an invalid new account).
    CamposLote invalida;
    invalida.contaDebito = CamposLote::Conta{kAluguel, kAtivo, {}, false};
    EXPECT_THROW(altera(chaves, invalida), ELancamento);
    EXPECT_EQ(estado(), antes);
    // No right to change entries.
    PermissoesUsuario::GravaUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmAcessar);
    EXPECT_THROW(altera(chaves, c), ELancamento);
    EXPECT_EQ(estado(), antes);
}

// The same request works on template rows when planilha is set. The first number of each key is
// then the template, 3, and not a company. The rows are inserted directly, so no company entry
// exists in this test.
TEST_P(AlteracaoCamposLoteTest, TemplateEntriesTakeOnlyTheFieldsTyped)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO) VALUES (3, 'P3', 'Planilha', 0, 10)"));
    for (int k : {1, 2})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, "
                                         "BDCODTPHI, BDCOMPL, BDLOTE) VALUES (3, ?, ?, ?, 0, 1, 'abc', 'A')"),
                  {k, kAluguel, kBanco});
    CamposLote c;
    c.historico = TrocaLote<int>{1, 8};
    // Templates follow the same rule for batches as entries do: a small "a" finds the stored "A".
    c.lote = CamposLote::Texto{QStringLiteral("a"), QStringLiteral("B")};
    OpcoesAlteracaoLote op;
    op.planilha = true;
    EXPECT_EQ(altera({{3, 1}, {3, 2}}, c, op).alterados, 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCODTPHI = 8 AND BDLOTE = 'B'"))
                  .toInt(),
              2);
    // Nothing of the company entries moved.
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);
}

// A producer's entry whose account change leaves its rural accounts loses
// its rural-producer row, unless the other side still moves a rural cash or
// bank account; one entering them is pointed out, nothing created; a company
// that keeps no producer's books keeps every row.
TEST_P(AlteracaoCamposLoteTest, RuralRowsFollowAnAccountChangeOfAProducer)
{
    // Cash and bank are marked as a producer's rural accounts; rent and sales are not, and serve
    // as the plain side in the cases.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTACAIXAPR = 'TRUE' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
              {kCaixa});
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTABANCOPR = 'TRUE' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
              {kBanco});
    // de and para are the debit before and after, comLinha says whether the entry starts with a
    // rural row, and the last two fields say whether a row remains and whether a notice is
    // expected. In the second case the debit leaves the bank, but the credit is still cash, so the
    // row has to stay.
    struct Caso {
        const char *nome;
        bool produtor;
        int deb, cred;
        bool comLinha;
        int de, para;
        bool linhaDepois, aviso;
    } casos[] = {
        {"rural cash to an expense: the row goes", true, kCaixa, kVendas, true, kCaixa, kAluguel, false, false},
        {"the credit still a rural cash: the row stays", true, kBanco, kCaixa, true, kBanco, kAluguel, true, false},
        {"an expense to rural cash: pointed out, nothing created", true, kAluguel, kVendas, false, kAluguel, kCaixa,
         false, true},
        {"no producer's books: the row stays", false, kCaixa, kVendas, true, kCaixa, kAluguel, true, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Set anew for each case, since the last one depends on the company keeping no producer's
        // books and the others on the opposite.
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDPRODUTORRURAL = ? WHERE BDCODEMP = 1"),
                  {k.produtor ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
        const qint64 e = posta(1, QDate(2024, 3, 5), k.deb, k.cred, "10,00");
        if (k.comLinha)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV) "
                                             "VALUES (1, ?, 1, 1)"),
                      {e});
        CamposLote c;
        c.contaDebito = CamposLote::Conta{k.de, k.para, {}, false};
        const ResultadoAlteracaoLote r = altera({{1, e}}, c);
        // The account changes in all four cases; only the rural row and the notice differ.
        EXPECT_EQ(r.alterados, 1);
        EXPECT_EQ(col(e, "BDDEBITO").toInt(), k.para);
        const int linhas = Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLPR WHERE BDCODEMP = 1 "
                                                              "AND BDCHAVE = ?"),
                                       {e})
                               .toInt();
        EXPECT_EQ(linhas, k.linhaDepois ? 1 : 0);
        // The notice carries the entry's key, so it can only be matched by this case's own entry,
        // and its absence is checked as strictly as its presence.
        const QString aviso = QStringLiteral("Empresa: 1. Código: %1. Deve ser adicionado/alterado o lançamento de produtor "
                                             "rural do lançamento.")
                                  .arg(e);
        EXPECT_EQ(r.avisos.contains(aviso), k.aviso) << r.avisos.join(QLatin1Char('|')).toStdString();
    }
    balancos();
}

ZORV_ON_EACH_BACKEND(AlteracaoCamposLoteTest);

} // namespace
