// The bulk alteration of rural-producer data: each tab replacing its old
// value, the entries whose accounts are not rural-producer ones staying as
// they were, transfers between two rural accounts, the period lock refusing
// a tab, and a failure in the middle rolling the caller's transaction back.

#include "entry_maintenance/AlteracaoProdutorRural.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace zorv;

namespace {

// Accounts of plan 10.
enum : int {
    kCaixaPR = 11,     // rural-producer cash
    kBancoPR = 12,     // rural-producer bank
    kClientes = 13,    // takes participants
    kCaixaComum = 14,  // cash outside the rural books
    kTransitoPR = 15,  // rural-producer transfer account
    kVendas = 41,
    kDespesas = 51,
};
constexpr int kUsuario = 5;
// The rural rows inserted by SetUp hold participant 3, so a 7 found in BDCODTER must have come
// from the accounting entry eSemLinha.
constexpr int kTerceiro = 7;

// Seeds one company with five entries that differ in how their accounts relate to the rural books,
// runs the alteration over them and reads the rows back. The expected values and refusal counts in
// the tests follow from the seeds in SetUp: property 1, bank number 100, document type 0.
class AlteracaoProdutorRuralTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano rural')"));
        const struct {
            int code;
            const char *cl;
            int kind;
            int participante;
            const char *caixa, *banco, *trans;
        } chart[] = {
            {1, "1", 0, 0, "FALSE", "FALSE", "FALSE"},
            {kCaixaPR, "1.1", 1, 0, "TRUE", "FALSE", "FALSE"},
            {kBancoPR, "1.2", 1, 0, "FALSE", "TRUE", "FALSE"},
            {kClientes, "1.3", 1, 1, "FALSE", "FALSE", "FALSE"},
            {kCaixaComum, "1.4", 1, 0, "FALSE", "FALSE", "FALSE"},
            {kTransitoPR, "1.5", 1, 0, "FALSE", "FALSE", "TRUE"},
            {kVendas, "4.1", 1, 0, "FALSE", "FALSE", "FALSE"},
            {kDespesas, "5.1", 1, 0, "FALSE", "FALSE", "FALSE"},
        };
        for (const auto &a : chart)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE, BDCTACAIXAPR, BDCTABANCOPR, BDCTATRANSPR) "
                                     "VALUES (10, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromLatin1(a.cl), QStringLiteral("Conta %1").arg(a.code), a.kind,
                       int(QString::fromLatin1(a.cl).count(QLatin1Char('.'))) + 1, a.participante,
                       QString::fromLatin1(a.caixa), QString::fromLatin1(a.banco), QString::fromLatin1(a.trans)});
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (1, 'Fazenda', 10)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'rui')"), {kUsuario});
        hostGlobals().WP_CODIGOUSUARIO = kUsuario;
        mgr = std::make_unique<TLancamentoMGR>(nullptr);
        mgr->SetConnection(&c);

        // Rural by its debit, by its credit, not rural, a transfer between
        // two rural accounts, and a rural entry without a rural row yet.
        eDebito = posta(kCaixaPR, kVendas);
        eCredito = posta(kDespesas, kBancoPR);
        eComum = posta(kDespesas, kCaixaComum);
        // Both sides are rural, so unticking one side of a tab still leaves this entry rural by
        // the other.
        eTransf = posta(kBancoPR, kCaixaPR);
        eSemLinha = posta(kClientes, kCaixaPR, kTerceiro);
        // The three rows are identical, eComum's included. It therefore matches the same old
        // values as eDebito, and just its accounts can keep it out; it is the one refusal in the
        // case that moves property 1 to 2.
        for (qint64 k : {eDebito, eCredito, eComum})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV, BDCTACOR, "
                                     "BDCODTER, BDTIPDOC, BDTIPLAN, BDTIPOPE, BDTRANSTIPOPE, BDTIPOPARTICIPANTE, "
                                     "BDTRANSFERENCIA) VALUES (1, ?, 1, 1, 100, 3, 0, 0, 0, 1, 0, 'FALSE')"),
                      {k});
        // The transfer already has BDTIPOPE 1, so a change of operation from 0 to 1 does not pick
        // it. The BDTRANS columns give the transfer tab something to find.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV, BDCTACOR, "
                                 "BDTIPDOC, BDTIPLAN, BDTIPOPE, BDTRANSTIPOPE, BDTRANSTIPMOV, BDTRANSCTACOR, "
                                 "BDTRANSFERENCIA) VALUES (1, ?, 1, 1, 100, 0, 0, 1, 0, 1, 100, 'TRUE')"),
                  {eTransf});
        escopo = {{1, eDebito}, {1, eCredito}, {1, eComum}, {1, eTransf}, {1, eSemLinha}};
    }
    void TearDown() override
    {
        // The manager was given the address of the connection, so it is released first, and the
        // balance check comes before the base class tears down.
        mgr.reset();
        hostGlobals().WP_CODIGOUSUARIO = 0;
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    qint64 posta(int deb, int cred, int terceiroD = 0)
    {
        Lancamento l;
        l.empresa = 1;
        l.data = QDate(2024, 3, 5);
        l.debito = deb;
        l.credito = cred;
        l.terceiroDebito = terceiroD;
        l.valor = Currency::parse(QStringLiteral("10,00"));
        l.complemento = QStringLiteral("Rural");
        return mgr->Lancar(l);
    }

    QVariant pr(qint64 chave, const char *coluna)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLPR WHERE BDCODEMP = 1 AND BDCHAVE = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {chave});
    }
    // A changed entry is expected to have BDTIPOLAN 2000. A null reads as 0 here and so counts as
    // not stamped.
    int tipo(qint64 chave)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                           {chave})
            .toInt();
    }
    // The rural rows and the entries' stamps as text, to compare before and after.
    QString estado()
    {
        QStringList out;
        // SELECT * takes in every column of the rural rows, so added or removed rows show up too,
        // and the ordering keeps two snapshots comparable.
        for (const char *sql : {"SELECT * FROM ZORV_EMPRESAS_TLPR ORDER BY BDCODEMP, BDCHAVE",
                                "SELECT BDCHAVE, BDTIPOLAN, BDCODUSUALTERACAO, BDHORALANALT FROM ZORV_EMPRESAS_TLAN "
                                "ORDER BY BDCHAVE"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                // A null is written out as a word; otherwise a column turned from null into an
                // empty text would look unchanged.
                for (int i = 0; i < q.record().count(); ++i)
                    cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                out << cols.join(QLatin1Char(';'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
    // Runs one alteration in its own transaction and commits it, so a later call in the same test
    // sees the earlier changes. If Executa throws, the commit is not reached and the transaction
    // ends without it, which the failure tests rely on. prepara gets the object before the run, in
    // time to install hooks. Messages gather in the shared inc, which is not cleared here.
    TResultadoProdutorRural roda(const TValoresProdutorRural &v,
                                 std::function<void(TAlteracaoProdutorRural &)> prepara = {})
    {
        Transaction tx(conn());
        TAlteracaoProdutorRural alt(conn(), 1, inc);
        if (prepara)
            prepara(alt);
        const TResultadoProdutorRural r = alt.Executa(escopo, v);
        tx.commit();
        return r;
    }
    int linhasNaoRural()
    {
        int n = 0;
        for (const QString &l : inc.Linhas())
            n += l.contains(QStringLiteral("Lançamento em que as contas contábeis não são de produtor rural!")) ? 1 : 0;
        return n;
    }

    std::unique_ptr<TLancamentoMGR> mgr;
    TInconsistencias_QZM inc;
    qint64 eDebito = 0, eCredito = 0, eComum = 0, eTransf = 0, eSemLinha = 0;
    std::vector<std::pair<int, qint64>> escopo;
};

// Runs each case over the same scope with one tab filled in. The expected entries must hold the
// new value and the stamp, the others must have no stamp, and a column the tab does not own must
// keep its value.
TEST_P(AlteracaoProdutorRuralTest, EachTabReplacesItsOldValueOnRuralEntriesOnly)
{
    // Each case starts from the same rows: its writes are rolled back.
    const QString inicial = estado();
    struct Caso {
        const char *nome;
        std::function<void(TValoresProdutorRural &)> valores;
        const char *coluna;
        std::map<qint64 *, QVariant> esperado;   // entries changed, by their fixture key
        const char *outra = nullptr;             // another column, unchanged where the row existed
        int naoRural = 0;                        // entries refused: accounts not rural
    };
    // As an expected value this asks for a null column, not merely a zero; the loop compares the
    // nulls before the numbers.
    const QVariant nulo;
    // In the first case eComum has property 1 but is refused for its accounts, and eSemLinha has
    // no row to match: three changes, one refusal. An empty old value picks just eSemLinha, which
    // has no property yet and gets a row. With the credit side unticked, eCredito is rural by a
    // side that no longer counts and joins eComum among the refused, giving 2. Document and entry
    // types are list positions counted from 0, so position 2 is stored as 2.
    const Caso casos[] = {
        {"imovel 1 -> 2", [](TValoresProdutorRural &v) { v.edImovelAnt = 1; v.edImovelAtu = 2; }, "BDCODIMOVRUR",
         {{&eDebito, 2}, {&eCredito, 2}, {&eTransf, 2}}, "BDCODTER", 1},
        {"imovel vazio -> 3 cria a linha", [](TValoresProdutorRural &v) { v.edImovelAtu = 3; }, "BDCODIMOVRUR",
         {{&eSemLinha, 3}}, nullptr, 0},
        {"so a debito", [](TValoresProdutorRural &v) { v.edImovelAnt = 1; v.edImovelAtu = 2; v.ckCreditoImovel = false; },
         "BDCODIMOVRUR", {{&eDebito, 2}, {&eTransf, 2}}, nullptr, 2},
        {"tipo de documento 1 -> 3 mantem o participante",
         [](TValoresProdutorRural &v) { v.cbDocumentoAnt = 0; v.cbDocumentoAtu = 2; }, "BDTIPDOC",
         {{&eDebito, 2}, {&eCredito, 2}, {&eTransf, 2}}, "BDCODTER", 1},
        {"tipo de lancamento 1 -> 2", [](TValoresProdutorRural &v) { v.cbLancamentoAnt = 0; v.cbLancamentoAtu = 1; },
         "BDTIPLAN", {{&eDebito, 1}, {&eCredito, 1}, {&eTransf, 1}}, "BDCODIMOVRUR", 1},
        {"so o banco 100 -> 200",
         [](TValoresProdutorRural &v) {
             // The kind of account is 1 before and after, so BDTIPMOV must stay while the bank
             // number goes from 100 to 200. In the case after this one the kind goes from 1 to 0,
             // and the bank number has to become null with it.
             v.rgContaAnt = v.rgContaAtu = 1;
             v.edContaBancariaAnt = 100;
             v.edContaBancariaAtu = 200;
         },
         "BDCTACOR", {{&eDebito, 200}, {&eCredito, 200}, {&eTransf, 200}}, "BDTIPMOV", 1},
        {"em especie limpa o banco", [](TValoresProdutorRural &v) { v.rgContaAnt = 1; v.rgContaAtu = 0; }, "BDCTACOR",
         {{&eDebito, nulo}, {&eCredito, nulo}, {&eTransf, nulo}}, nullptr, 1},
        {"transferencia bancaria -> em especie",
         [](TValoresProdutorRural &v) { v.rgContaAntTrans = 1; v.rgContaAtuTrans = 0; }, "BDTRANSTIPMOV",
         {{&eTransf, 0}}, "BDCODIMOVRUR", 0},
        {"operacao entrada -> saida", [](TValoresProdutorRural &v) { v.rgTipoOperacaoAnt = 0; v.rgTipoOperacaoAtu = 1; },
         "BDTIPOPE", {{&eDebito, 1}, {&eCredito, 1}}, nullptr, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // inc outlives a case, so without this the refusals of earlier cases would be added to the
        // count compared with naoRural.
        inc.Clear();
        TValoresProdutorRural v;
        caso.valores(v);
        std::map<qint64, QVariant> antes;
        if (caso.outra)
            for (qint64 k : {eDebito, eCredito, eComum, eTransf})
                antes[k] = pr(k, caso.outra);
        // roda would commit, so the transaction is handled here: the checks read the uncommitted
        // rows on the same connection, and the rollback restores them for the next case.
        Transaction tx(conn());
        TAlteracaoProdutorRural alt(conn(), 1, inc);
        const TResultadoProdutorRural r = alt.Executa(escopo, v);
        EXPECT_TRUE(r.wExecutouTroca);
        EXPECT_EQ(r.abasExecutadas.size(), 1);
        EXPECT_EQ(r.lancamentosCarimbados, int(caso.esperado.size()));
        EXPECT_EQ(linhasNaoRural(), caso.naoRural) << inc.Texto().toStdString();
        for (const auto &[chave, valor] : caso.esperado) {
            EXPECT_EQ(pr(*chave, caso.coluna).isNull(), valor.isNull()) << *chave;
            if (!valor.isNull()) {
                EXPECT_EQ(pr(*chave, caso.coluna).toLongLong(), valor.toLongLong()) << *chave;
            }
            EXPECT_EQ(tipo(*chave), 2000) << *chave;
        }
        for (qint64 k : {eDebito, eCredito, eComum, eTransf, eSemLinha}) {
            // The map is keyed by the address of a fixture field, so the key behind the pointer is
            // compared, not the pointer.
            const bool mudou = std::any_of(caso.esperado.begin(), caso.esperado.end(),
                                           [&](const auto &e) { return *e.first == k; });
            if (!mudou) {
                EXPECT_NE(tipo(k), 2000) << k;
            }
            if (caso.outra && antes.count(k)) {
                EXPECT_EQ(pr(k, caso.outra), antes[k]) << k;
            }
        }
        // The operation is stored with its counterpart: as BDTIPOPE goes from 0 to 1,
        // BDTRANSTIPOPE goes from 1 to 0. The std::string makes this a comparison of text; two
        // char pointers would compare addresses.
        if (caso.coluna == std::string("BDTIPOPE")) {
            EXPECT_EQ(pr(eDebito, "BDTRANSTIPOPE").toInt(), 0);
        }
        if (caso.coluna == std::string("BDCODIMOVRUR") && caso.esperado.count(&eSemLinha)) {
            EXPECT_EQ(pr(eSemLinha, "BDTRANSFERENCIA").toString(), QStringLiteral("FALSE"));
        }
        // The entry is still a transfer after the change, but its second bank number, 100 until
        // now, is emptied.
        if (caso.coluna == std::string("BDTRANSTIPMOV")) {
            EXPECT_EQ(pr(eTransf, "BDTRANSFERENCIA").toString(), QStringLiteral("TRUE"));
            EXPECT_TRUE(pr(eTransf, "BDTRANSCTACOR").isNull());
        }
        tx.rollback();
    }
    EXPECT_EQ(estado(), inicial);
}

// The same two tabs are filled in for both runs. In the first the operation tab is passed over and
// BDTIPOPE stays 0; in the second both are written, the property first.
TEST_P(AlteracaoProdutorRuralTest, WithoutSimultaneousChangeOnlyTheFirstTabRuns)
{
    TValoresProdutorRural v;
    v.edImovelAnt = 1;
    v.edImovelAtu = 2;
    v.rgTipoOperacaoAnt = 0;
    v.rgTipoOperacaoAtu = 1;
    TResultadoProdutorRural r = roda(v);
    EXPECT_EQ(r.abasExecutadas, QList<TAbaProdutorRural>{apImovel});
    EXPECT_EQ(pr(eDebito, "BDCODIMOVRUR").toInt(), 2);
    EXPECT_EQ(pr(eDebito, "BDTIPOPE").toInt(), 0);

    v.ckPermiteTrocaSimultanea = true;
    // The first run was committed, so the old property to look for is now 2.
    v.edImovelAnt = 2;
    v.edImovelAtu = 4;
    r = roda(v);
    EXPECT_EQ(r.abasExecutadas, (QList<TAbaProdutorRural>{apImovel, apOperacao}));
    EXPECT_EQ(pr(eDebito, "BDCODIMOVRUR").toInt(), 4);
    EXPECT_EQ(pr(eDebito, "BDTIPOPE").toInt(), 1);
    EXPECT_EQ(pr(eDebito, "BDTRANSTIPOPE").toInt(), 0);
    // One entry touched by two tabs is stamped once per run.
    EXPECT_EQ(r.lancamentosCarimbados, 3);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODUSUALTERACAO FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = ?"),
                          {eDebito})
                  .toInt(),
              kUsuario);
}

// Unticking both sides of the property tab brings a message and leaves property 1 in place, while
// the entry type tab still goes from 0 to 2.
TEST_P(AlteracaoProdutorRuralTest, ATabWithNoSideChosenIsSkippedAndTheOthersRun)
{
    TValoresProdutorRural v;
    v.ckPermiteTrocaSimultanea = true;
    v.edImovelAnt = 1;
    v.edImovelAtu = 2;
    v.ckDebitoImovel = v.ckCreditoImovel = false;
    v.cbLancamentoAnt = 0;
    v.cbLancamentoAtu = 2;
    const TResultadoProdutorRural r = roda(v);
    EXPECT_TRUE(inc.Texto().contains(TAlteracaoProdutorRural::MensagemSemLado()));
    EXPECT_EQ(pr(eDebito, "BDCODIMOVRUR").toInt(), 1);
    EXPECT_EQ(pr(eDebito, "BDTIPLAN").toInt(), 2);
    EXPECT_EQ(r.abasExecutadas, QList<TAbaProdutorRural>{apTipoLancamento});

    // Nothing to alter: the screen tells so.
    inc.Clear();
    v.ckPermiteTrocaSimultanea = false;
    v.ckDebitoImovel = true;
    // No row has property 99. The entry type values are still filled in, but without simultaneous
    // change the property tab is the one that counts, so the run has nothing to do.
    v.edImovelAnt = 99;
    EXPECT_FALSE(roda(v).wExecutouTroca);
}

// The box takes the participant from the accounting entry, and three outcomes are told apart:
// eSemLinha has 7 on its debit, eDebito has no account that takes participants, and eTransf is a
// transfer.
TEST_P(AlteracaoProdutorRuralTest, TheEntrysParticipantFillsTheDocumentTabWhereOneSideTakesParticipants)
{
    TValoresProdutorRural v;
    v.cbDocumentoAnt = 6;   // "Nenhum": every entry in scope anyway, the box lifts the condition
    v.cbDocumentoAtu = 1;
    v.ckPartLancamentoContabil = true;
    const TResultadoProdutorRural r = roda(v);
    EXPECT_TRUE(r.wExecutouTroca);
    EXPECT_EQ(pr(eSemLinha, "BDCODTER").toInt(), kTerceiro);
    EXPECT_EQ(pr(eSemLinha, "BDTIPDOC").toInt(), 1);
    EXPECT_EQ(pr(eSemLinha, "BDTIPOPARTICIPANTE").toInt(), 0);
    // Neither side takes participants: the participant is the one typed (none).
    EXPECT_TRUE(pr(eDebito, "BDCODTER").isNull());
    EXPECT_EQ(pr(eDebito, "BDTIPDOC").toInt(), 1);
    // A transfer keeps no participant and says so.
    EXPECT_TRUE(pr(eTransf, "BDCODTER").isNull());
    EXPECT_TRUE(inc.Texto().contains(QStringLiteral("Chave %1: Alteração de tipo de documento >> Lançamentos de "
                                                    "transferência entre contas contábeis de produtor rural")
                                         .arg(eTransf)));
    EXPECT_EQ(pr(eComum, "BDTIPDOC").toInt(), 0);
    EXPECT_NE(tipo(eComum), 2000);
}

// The first run goes from kind 0 to 2 and must clear participant 3 while leaving the document type
// alone. The second keeps kind 2 and changes just the CPF; it depends on the first, which has
// brought eCredito to kind 2.
TEST_P(AlteracaoProdutorRuralTest, ANewKindOfParticipantClearsWhatItNoLongerUses)
{
    TValoresProdutorRural v;
    v.rgTipoParticipanteAnt = 0;
    v.rgTipoParticipanteAtu = 2;
    v.edCPFMANUALAtu = QStringLiteral("529.982.247-25");
    roda(v);
    EXPECT_EQ(pr(eDebito, "BDTIPOPARTICIPANTE").toInt(), 2);
    EXPECT_TRUE(pr(eDebito, "BDCODTER").isNull());
    EXPECT_EQ(pr(eDebito, "BDCPFMANUAL").toString(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(pr(eDebito, "BDTIPDOC").toInt(), 0);

    // Back from the typed CPF to nothing: an empty mask is an empty CPF.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLPR SET BDCPFMANUAL = '   .   .   -' WHERE BDCHAVE = ?"),
              {eCredito});
    TValoresProdutorRural w;
    // The old CPF is the bare mask, so eCredito with its blanked number is picked and eDebito,
    // which holds a full one, is not.
    w.rgTipoParticipanteAnt = w.rgTipoParticipanteAtu = 2;
    w.edCPFMANUALAnt = QStringLiteral("   .   .   -");
    w.edCPFMANUALAtu = QStringLiteral("111.444.777-35");
    roda(w);
    EXPECT_EQ(pr(eCredito, "BDCPFMANUAL").toString(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(pr(eDebito, "BDCPFMANUAL").toString(), QStringLiteral("529.982.247-25"));
}

// The lock covers the whole of March 2024 and the entries are dated the 5th. They were posted by
// SetUp before the lock was made.
TEST_P(AlteracaoProdutorRuralTest, ALockedMonthRefusesTheTabAndChangesNothing)
{
    TNovoBloqueio b;
    b.empresa = 1;
    b.dataInicial = QDate(2024, 3, 1);
    b.dataFinal = QDate(2024, 3, 31);
    TBloqLanMGR::Bloquear(conn(), b);
    const QString antes = estado();
    TValoresProdutorRural v;
    v.edImovelAnt = 1;
    v.edImovelAtu = 2;
    const TResultadoProdutorRural r = roda(v);
    EXPECT_FALSE(r.wExecutouTroca);
    EXPECT_EQ(r.abasBloqueadas, QList<TAbaProdutorRural>{apImovel});
    // One error for the refused tab, not one for each of the five entries in scope.
    EXPECT_EQ(inc.CountErros(), 1) << inc.Texto().toStdString();
    EXPECT_EQ(estado(), antes);
}

TEST_P(AlteracaoProdutorRuralTest, AFailureMidwayLeavesEveryRowAsItWas)
{
    const QString antes = estado();
    TValoresProdutorRural v;
    v.ckPermiteTrocaSimultanea = true;
    v.edImovelAnt = 1;
    v.edImovelAtu = 2;
    v.rgTipoOperacaoAnt = 0;
    v.rgTipoOperacaoAtu = 1;
    EXPECT_THROW(roda(v,
                      [](TAlteracaoProdutorRural &alt) {
                          alt.SetAposAba([](TAbaProdutorRural aba) {
                              // The property tab runs before the operation tab, so by the time
                              // this throws there are written rows to undo.
                              if (aba == apOperacao)
                                  throw EZorvanta(QStringLiteral("falha no meio"));
                          });
                      }),
                 EZorvanta);
    EXPECT_EQ(estado(), antes);

    // Values no screen can give are refused before anything is read.
    TValoresProdutorRural w;
    w.rgContaAtu = 3;
    EXPECT_THROW(roda(w), EZorvanta);
    EXPECT_EQ(estado(), antes);
}

// The alteration has to notice, when it writes, that eCredito no longer has the property 1 it was
// chosen for. Going on would overwrite the other user's 5 with 2.
TEST_P(AlteracaoProdutorRuralTest, ARowChangedAfterItWasReadFailsTheRun)
{
    TValoresProdutorRural v;
    v.edImovelAnt = 1;
    v.edImovelAtu = 2;
    const QString antes = estado();
    // Another user moves one entry to property 5 between the reading and the writing.
    EXPECT_THROW(roda(v,
                      [&](TAlteracaoProdutorRural &alt) {
                          alt.SetAposCandidatas([&](TAbaProdutorRural) {
                              // This runs on the test's own connection, inside the transaction of
                              // roda, so it is undone with the rest: eCredito ends with property
                              // 1, neither 5 nor 2.
                              Sql::exec(conn(),
                                        QStringLiteral("UPDATE ZORV_EMPRESAS_TLPR SET BDCODIMOVRUR = 5 WHERE BDCHAVE = ?"),
                                        {eCredito});
                          });
                      }),
                 ELancamento);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(pr(eCredito, "BDCODIMOVRUR").toInt(), 1);
}

ZORV_ON_EACH_BACKEND(AlteracaoProdutorRuralTest);

} // namespace
