// Transferring an entry to another company and undoing the transfer.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"

namespace zorv::test {
namespace {


// Copies an entry from one company to another and keeps a row pairing the two. setTransferencia
// posts the copy and records the pair, getTransferido loads that pair from either end for the
// getters to read, and DeleteTransferido forgets it, with or without deleting the copy. Unlike a
// move, the origin keeps both its accounts. Refused transfers must leave neither a copy nor a pair
// behind.
class TransLanTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        trans.reset(TZORV_EMPRESA_TTRANSLANMGR::CreateMgr(nullptr));
        trans->SetConnection(&conn());
    }
    void TearDown() override
    {
        // Released while the connection it was given still exists.
        trans.reset();
        ServicosTest::TearDown();
    }
    std::unique_ptr<TZORV_EMPRESA_TTRANSLANMGR> trans;
};

TEST_P(TransLanTest, TheCopyGoesToTheReceivingCompanyAndBothEndsFindThePair)
{
    Lancamento l = entry(1, kDia, kCaixa, kVendas, "75,00", 1);
    l.documento = QStringLiteral("D-1");
    l.historico = 2;
    l.transacao = 4;
    const qint64 chave = mgr->Lancar(l);
    // Emptying the short complement leaves the text in the long row alone. Its 250 characters show
    // that a transfer carries the separate table along too.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDLOTE = 'A-9', BDCOMPL = NULL WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {chave});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
              {chave, QString(250, QLatin1Char('c'))});

    const qint64 copia = trans->setTransferencia(1, chave, 5);
    EXPECT_EQ(coluna("BDDEBITO", 5, copia).toInt(), kCaixa);
    EXPECT_EQ(coluna("BDCREDITO", 5, copia).toInt(), kVendas);
    EXPECT_EQ(coluna("BDCONTABILIZACAO", 5, copia).toInt(), 1);
    EXPECT_EQ(coluna("BDDCTO", 5, copia).toString(), QStringLiteral("D-1"));
    EXPECT_EQ(coluna("BDLOTE", 5, copia).toString(), QStringLiteral("A-9"));
    EXPECT_EQ(coluna("BDCODTPHI", 5, copia).toInt(), 2);
    // Transaction 4 groups entries of company 1, so the copy starts without one.
    EXPECT_TRUE(coluna("BDTRANSACAO", 5, copia).isNull());
    EXPECT_EQ(coluna("BDTIPOLAN", 5, copia).toInt(), TTiposLancamentos::getCodigoTipoLancamento(tlTransferenciaEntreEmpresas));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = 5 AND BDCHAVE = ?"), {copia})
                  .toString(),
              QString(250, QLatin1Char('c')));
    EXPECT_EQ(coluna("BDDEBITO", 1, chave).toInt(), kCaixa); // the origin stays
    expectBalancesMatchEntries(5);

    // The same pair must load whether the search starts at the origin or at the copy, with company
    // 1 as the giver and 5 as the receiver in both cases.
    for (const auto &[emp, k] : {std::pair{1, chave}, std::pair{5, copia}}) {
        ASSERT_TRUE(trans->getTransferido(emp, k));
        EXPECT_EQ(trans->GetCODEMP(), 1);
        EXPECT_EQ(trans->GetCHAVE(), chave);
        EXPECT_EQ(trans->GetCODEMPREC(), 5);
        EXPECT_EQ(trans->GetCHAVEREC(), copia);
    }
    // An entry takes part in one transfer at most, on either end: the origin cannot be sent again
    // and the copy cannot be sent further.
    EXPECT_THROW(trans->setTransferencia(1, chave, 2), ELancamento);  // already transferred
    EXPECT_THROW(trans->setTransferencia(5, copia, 2), ELancamento);  // a copy is not passed on

    // The last argument decides the fate of the copy: true deletes it together with the pair.
    EXPECT_TRUE(trans->DeleteTransferido(1, chave, true));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 5")), 0);
    EXPECT_FALSE(trans->getTransferido(1, chave));
    // A look-up that finds nothing must also clear the values loaded before; otherwise the getter
    // would still say 5.
    EXPECT_EQ(trans->GetCODEMPREC(), 0);
    EXPECT_FALSE(trans->DeleteTransferido(1, chave, true));
    expectBalancesMatchEntries(5);
}

TEST_P(TransLanTest, ForgettingATransferMayKeepTheCopy)
{
    const qint64 chave = lanca(1, kDia, kCaixa, kVendas, "5,00");
    const qint64 copia = trans->setTransferencia(1, chave, 2);
    // With false the pair is forgotten but the copy stays in company 2 as an entry of its own,
    // with its 5,00 untouched.
    EXPECT_TRUE(trans->DeleteTransferido(1, chave, false));
    EXPECT_EQ(coluna("BDVALOR", 2, copia).toLongLong(), R("5,00").raw());
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TRANSLAN")), 0);
}

TEST_P(TransLanTest, RefusalsWriteNothing)
{
    const qint64 chave = lanca(1, kDia, kCaixa, kVendas, "5,00");
    const qint64 sintetica = lanca(1, kDia, kCaixa, kVendas, "5,00");
    // Done after both posts, so the entries already exist when type 0 makes kVendas an account
    // that takes no postings. The filter is on the account alone, so the change reaches it in
    // whichever chart it appears.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDTIPCTA = 0 WHERE BDCODTPLA = ?"), {kVendas});
    const QString antes = snapshot();
    // Refused in turn: the entry's own company as receiver, a company that does not exist, and an
    // entry that does not exist.
    EXPECT_THROW(trans->setTransferencia(1, chave, 1), ELancamento);
    EXPECT_THROW(trans->setTransferencia(1, chave, 99), ELancamento);
    EXPECT_THROW(trans->setTransferencia(1, 999, 2), ELancamento);
    // The receiving chart refuses the account: nothing is left behind.
    EXPECT_THROW(trans->setTransferencia(1, sintetica, 2), ELancamento);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TRANSLAN")), 0);
    // The snapshot was taken after the account change, so equality means that the four refusals
    // changed nothing it holds.
    EXPECT_EQ(snapshot(), antes);
}

ZORV_ON_EACH_BACKEND(TransLanTest);

} // namespace
} // namespace zorv::test
