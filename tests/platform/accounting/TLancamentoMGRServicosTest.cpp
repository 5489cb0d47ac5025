// What the entry manager offers the entry screen beyond posting: transaction
// numbers, the last complements, why an entry may not be deleted, the
// automatic reconciliation, the typed row setters and the open transactions.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/db/Transaction.h"

namespace zorv::test {
namespace {


// Drives the entry manager through the jobs around posting, on entries that each test posts
// itself. Most tests post with the fixture's helpers, change stored columns by direct SQL where
// posting does not give the state they need, then call the manager and read the columns back. The
// complement list is the one part with a position of its own, so the order of its calls matters.
// The typed setters instead build a row in the manager's data set, which reaches the database
// through Post and then Commit.
class LancamentoServicosTest : public ServicosTest {};

TEST_P(LancamentoServicosTest, TransactionNumbersAreConsecutivePerGroupAndAboveThoseInUse)
{
    // No number is in use yet in the group, so numbering starts at 1.
    EXPECT_EQ(mgr->GetTransacaoContabil(1), 1);
    // A branch's entry brought in number 40: the head office goes on above it.
    lanca(4, kDia, kCaixa, kVendas, "1,00", 40);
    // The second argument reserves a run of numbers. With 40 in use, three are taken, 41 to 43,
    // and 41 is returned; the next call therefore gives 44.
    EXPECT_EQ(mgr->GetTransacaoContabil(1, 3), 41);
    EXPECT_EQ(mgr->GetTransacaoContabil(1), 44);
    EXPECT_EQ(mgr->GetTransacaoContabil(5), 1); // a numbering of its own
    {
        // The static form takes its number inside the caller's transaction, so the reservation of
        // 45 is undone with it.
        Transaction tx(conn());
        EXPECT_EQ(TLancamentoMGR::GetTransacaoContabil(conn(), 1), 45);
        tx.rollback();
    }
    EXPECT_EQ(mgr->GetTransacaoContabil(1), 45); // the rolled-back number comes again
    // A run of no numbers and a company of 0 are both refused, with different exception types.
    EXPECT_THROW(mgr->GetTransacaoContabil(1, 0), std::invalid_argument);
    EXPECT_THROW(mgr->GetTransacaoContabil(0), ELancamento);
}

TEST_P(LancamentoServicosTest, TheLastComplementsOfTheUserAreWalkedNewestFirst)
{
    // Posts one entry with the given complement, then writes its user by SQL, so that an entry of
    // someone other than the logged-in user 3 can be made.
    auto com = [&](const char *compl_, int usuario = 3) {
        Lancamento l = entry(1, kDia, kCaixa, kVendas, "1,00");
        l.complemento = QString::fromUtf8(compl_);
        const qint64 k = mgr->Lancar(l);
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCODUSU = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {usuario, k});
        return k;
    };
    com("Aluguel");
    com("Luz");
    com("Aluguel"); // a repeat counts at its newest place
    com("");
    const qint64 longa = com("");
    // The long text is stored in the separate complement table while the entry is posted with an
    // empty one; the list has to find it there.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
              {longa, QString(300, QLatin1Char('x'))});
    com("De outro usuário", 9);

    // Six entries leave three texts: the repeated "Aluguel" counts once, the empty one is dropped,
    // and so is the one of user 9. The list runs from oldest to newest, so "Luz" comes before
    // "Aluguel", which takes the place of its repeat.
    EXPECT_EQ(mgr->getComplementoList(1), 3);
    EXPECT_EQ(mgr->getComplementoListItens(), (QStringList{QStringLiteral("Luz"), QStringLiteral("Aluguel"), QString(300, QLatin1Char('x'))}));
    // After loading, the position is past the newest text, so the first step back returns the
    // newest itself.
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QStringLiteral("Aluguel"));
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QStringLiteral("Luz"));
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QStringLiteral("Luz")); // stays at the oldest
    EXPECT_EQ(mgr->getComplementoListNextValue(), QStringLiteral("Aluguel"));
    EXPECT_EQ(mgr->getComplementoListNextValue(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(mgr->getComplementoListNextValue(), QString(300, QLatin1Char('x'))); // stays at the newest
    // This puts the position past the end again. Without it the next step back from the newest
    // would give "Aluguel".
    mgr->getComplementoListPosicionaFim();
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QString(300, QLatin1Char('x')));

    // Loading for a company without entries replaces the earlier list, and both directions then
    // return an empty text.
    EXPECT_EQ(mgr->getComplementoList(2), 0);
    EXPECT_EQ(mgr->getComplementoListPriorValue(), QString());
    EXPECT_EQ(mgr->getComplementoListNextValue(), QString());
}

TEST_P(LancamentoServicosTest, EntriesThatMayNotBeDeletedFromTheEntryScreenSayWhy)
{
    // Both entries are posted as plain ones. The type is an argument of the check, so the same
    // stored entry can be asked about as another type.
    const qint64 simples = lanca(1, kDia, kCaixa, kVendas, "1,00");
    const qint64 gerado = lanca(1, kDia, kCaixa, kVendas, "1,00");
    const int zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    const int distribuicao = TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros);
    const qint64 distVinculado = lanca(1, kDia, kCaixa, kVendas, "1,00");
    const qint64 distSolto = lanca(1, kDia, kCaixa, kVendas, "1,00");
    // The two profit distributions differ in BDCHAVEONLINE alone: the one that has a value there
    // is refused, the other may be deleted.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ?, BDCHAVEONLINE = 'DL-7' WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {distribuicao, distVinculado});
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {distribuicao, distSolto});
    const qint64 naFilial = lanca(4, kDia, kCaixa, 0, "1,00");
    // This row ties the branch's entry to its origin, entry "simples" of company 1, and the
    // message must name that company and key.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANCARA (BDCODEMPORIGEM, BDCHAVELANORIGEM, BDCODEMPDESTINO, "
                                     "BDCHAVELANDESTINO) VALUES (1, ?, 4, ?)"),
              {simples, naFilial});
    const qint64 copia = lanca(5, kDia, kCaixa, kVendas, "1,00");
    // BDCODEMP and BDCHAVE hold the source of the transfer, BDCODEMPREC and BDCHAVEREC the copy
    // received by company 5.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRANSLAN (BDCODEMP, BDCHAVE, BDCODEMPREC, BDCHAVEREC) VALUES (1, ?, 5, ?)"),
              {gerado, copia});
    const QString tela = QStringLiteral("tela de lançamentos");

    // An empty expected text means that the entry may be deleted. empresaEdit is the company the
    // screen works for; the last case passes 0 and gets no objection about the group.
    const struct {
        int tipo, empresa;
        qint64 chave;
        int empresaEdit;
        QString esperado;
    } casos[] = {
        {1, 1, simples, 1, QString()},
        {1, 4, naFilial, 1, QStringLiteral("O lançamento %1 foi originado na empresa 1, chave %2, e só pode ser excluído junto com o "
                                           "lançamento de origem.")
                                .arg(naFilial)
                                .arg(simples)},
        {zeramento, 1, gerado, 1,
         QStringLiteral("O lançamento %1 é do tipo 'Zeramento das contas de resultado' e foi gerado por outra rotina; ele não pode "
                        "ser excluído pela tela de lançamentos.")
             .arg(gerado)},
        {distribuicao, 1, distVinculado, 1,
         QStringLiteral("O lançamento %1 é do tipo 'Distribuição de lucros' e foi gerado por outra rotina; ele não pode ser "
                        "excluído pela tela de lançamentos.")
             .arg(distVinculado)},
        {distribuicao, 1, distSolto, 1, QString()},
        {1, 5, copia, 5,
         QStringLiteral("O lançamento %1 foi transferido da empresa 1, chave %2; desfaça a transferência na empresa de origem.")
             .arg(copia)
             .arg(gerado)},
        {1, 1, simples, 4, QString()}, // the branch reaches its head office's entries
        {1, 1, simples, 5, QStringLiteral("O lançamento %1 pertence à empresa 1, que não faz parte do grupo da empresa 5.").arg(simples)},
        {1, 1, simples, 0, QString()},
    };
    for (const auto &k : casos)
        EXPECT_EQ(mgr->GetInconsistenciaExclusaoTipo(nullptr, k.tipo, k.empresa, k.chave, k.empresaEdit, tela), k.esperado)
            << "tipo " << k.tipo << " empresa " << k.empresa << " chave " << k.chave << " edit " << k.empresaEdit;
}

TEST_P(LancamentoServicosTest, GeneratedTypesAreKnown)
{
    // The enumerator is turned into its stored code first, since EhTipoOnline takes codes. A
    // failure prints the enumerator's number, not the code.
    for (TTypeLancamentos t : {tlZeramento, tlTransferenciaResultado, tlIntegracaoAtivoImobilizado, tlIntegracaoEscritaFiscal,
                               tlItegracaoRecursosHumanos, tlIntegracao_com_Lalur_LR, tlLancamentoEmpreendimentoImob,
                               tlValorPresente, tlApuracaoCMVCPVCSV, tlVariacaoCambial})
        EXPECT_TRUE(TLancamentoMGR::EhTipoOnline(TTiposLancamentos::getCodigoTipoLancamento(t))) << int(t);
    // Type 1, used above for ordinary entries, is among the codes that must not count as
    // generated.
    for (int codigo : {0, 1, 9, 11, 38, 1000})
        EXPECT_FALSE(TLancamentoMGR::EhTipoOnline(codigo)) << codigo;
}

TEST_P(LancamentoServicosTest, AutomaticReconciliationJoinsTheSidesOfADocumentThatBalance)
{
    // Posts an entry of company 1 with a document and optional participants; 0 stands for no
    // participant on that side.
    auto doc = [&](int debit, int credit, const char *value, const char *dcto, int terD = 0, int terC = 0) {
        Lancamento l = entry(1, kDia, debit, credit, value);
        l.documento = QString::fromUtf8(dcto);
        l.terceiroDebito = terD;
        l.terceiroCredito = terC;
        return mgr->Lancar(l);
    };
    // On the bank account, document NF 10 has a debit of 100,00 against credits of 60,00 and
    // 40,00, so it balances. The second document ends in a space and must still match.
    const qint64 a = doc(kBanco, kVendas, "100,00", "NF 10");
    const qint64 b = doc(kFornecedores, kBanco, "60,00", "NF 10 ");
    const qint64 c = doc(kAluguel, kBanco, "40,00", "NF 10");
    const qint64 outro = doc(kBanco, kVendas, "7,00", "NF 11");

    // Unbalanced document: nothing.
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kBanco, 0, QStringLiteral("NF 11"), 1, true), 0);
    // A blank document joins nothing, and although the last argument allows a message, none is
    // shown when the count is 0.
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kBanco, 0, QStringLiteral(" "), 1, true), 0);
    EXPECT_TRUE(dialogs->shown().empty());

    // The leading space is ignored. The result counts entries, and the 2 is the reconciliation
    // type that is later read back from BDTIPOCONC.
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kBanco, 0, QStringLiteral(" NF 10"), 2, true), 3);
    ASSERT_EQ(dialogs->texts(), QStringList{QStringLiteral("Conciliação automática: 3 lançamento(s) conciliado(s) pelo documento NF 10.")});
    EXPECT_EQ(coluna("BDCONCD", 1, a).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(coluna("BDCONCC", 1, a).toString(), QStringLiteral("FALSE")); // the revenue side is not the bank's
    EXPECT_EQ(coluna("BDCONCC", 1, b).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(coluna("BDCONCD", 1, b).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(coluna("BDCONCC", 1, c).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(coluna("BDTIPOCONC", 1, c).toInt(), 2);
    EXPECT_EQ(coluna("BDCONCD", 1, outro).toString(), QStringLiteral("FALSE"));

    // Reconciled sides are not taken again.
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kBanco, 0, QStringLiteral("NF 10"), 1, false), 0);

    // The participant narrows the sides.
    doc(kClientes, kVendas, "5,00", "R1", 70);
    // The debit belongs to participant 70 and the credit to 71. Asking for 70 leaves 5,00 against
    // nothing, so no entry is joined; with 0 both sides are taken, 5,00 against 5,00, and two
    // entries are joined.
    doc(kCaixa, kClientes, "5,00", "R1", 0, 71);
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kClientes, 70, QStringLiteral("R1"), 1, false), 0);
    EXPECT_EQ(mgr->getConciliacaoAutomatica(nullptr, 1, kClientes, 0, QStringLiteral("R1"), 1, false), 2);
}

TEST_P(LancamentoServicosTest, TypedSettersWriteTheStoredForms)
{
    // The row is built field by field without loading an entry first. Key 500 is set by hand so
    // that the checks can find the row again.
    mgr->SelectVazio();
    mgr->Append();
    mgr->FN("BDCODEMP").SetAsInteger(1);
    mgr->FN("BDDATA").SetAsDate(kDia);
    mgr->FN("BDDEBITO").SetAsInteger(kCaixa);
    mgr->FN("BDCREDITO").SetAsInteger(kVendas);
    mgr->FN("BDVALOR").SetAsCurrency(R("12,34"));
    mgr->FN("BDCONTABILIZACAO").SetAsInteger(0);
    mgr->SetCHAVE(500);
    mgr->SetTRANSACAO(0);
    mgr->SetTRANFECHADA(true);
    mgr->SetCODPLAPADRAO(10);
    mgr->SetCODHIST(7);
    mgr->SetTIPOLAN(1);
    mgr->SetCODUSU(3);
    mgr->SetFILIAL(0);
    mgr->SetDATALANINICIAL(QDate(2024, 3, 9));
    mgr->SetHORALANINICIAL(QTime(9, 5, 7));
    mgr->SetCONCD(false);
    mgr->SetCONCC(true);
    mgr->SetTIPOCONC(0);
    mgr->SetCOMPL(QString());
    mgr->Post();
    mgr->Commit();

    // A 0 for the transaction or the branch and an empty complement are stored as null, while a 0
    // for the reconciliation type stays a real 0.
    EXPECT_TRUE(coluna("BDTRANSACAO", 1, 500).isNull());
    EXPECT_EQ(coluna("BDTRANFECHADA", 1, 500).toString(), QStringLiteral("TRUE"));
    EXPECT_TRUE(coluna("BDFILIAL", 1, 500).isNull());
    EXPECT_EQ(Dialect::toDate(coluna("BDDATALAN", 1, 500)), QDate(2024, 3, 9));
    // The time is stored as text with leading zeros, so 9:05:07 becomes "09:05:07".
    EXPECT_EQ(coluna("BDHORALAN", 1, 500).toString(), QStringLiteral("09:05:07"));
    EXPECT_EQ(coluna("BDCONCC", 1, 500).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(coluna("BDTIPOCONC", 1, 500).toInt(), 0);
    EXPECT_FALSE(coluna("BDTIPOCONC", 1, 500).isNull());
    EXPECT_TRUE(coluna("BDCOMPL", 1, 500).isNull());
    // An entry written through the row setters must move the kept balances just as one posted with
    // Lancar does.
    expectBalancesMatchEntries(1);

    // The row is read again from the database, so the getters are tested on stored values; the
    // same row is then edited.
    mgr->CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = 500"));
    EXPECT_EQ(mgr->GetCHAVE(), 500);
    EXPECT_TRUE(mgr->GetTRANFECHADA());
    EXPECT_TRUE(mgr->GetCONCC());
    EXPECT_FALSE(mgr->GetCONCD());
    EXPECT_EQ(mgr->GetVALOR(), R("12,34"));
    mgr->Edit();
    mgr->SetCODUSUALTERACAO(3);
    mgr->SetDATALANALT(QDate(2024, 3, 11));
    mgr->SetHORALANALT(QTime(18, 0, 1));
    mgr->Post();
    mgr->Commit();
    EXPECT_EQ(coluna("BDHORALANALT", 1, 500).toString(), QStringLiteral("18:00:01"));
    EXPECT_EQ(Dialect::toDate(coluna("BDDATALANALT", 1, 500)), QDate(2024, 3, 11));
}

TEST_P(LancamentoServicosTest, TheOpenTransactionsListGivesTotalsAndTheLastUser)
{
    // The entries are posted with user 3 logged in, and the list must show the name from this row.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (3, 'ANA')"));
    lanca(1, kDia, kCaixa, 0, "100,00", 7);
    lanca(4, kDia, 0, kVendas, "60,00", 7);
    lanca(1, kDia, kCaixa, kVendas, "5,00", 8);
    // Transaction 8 is marked closed and so must stay out of the list.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'TRUE' WHERE BDTRANSACAO = 8"));
    lanca(5, kDia, kCaixa, 0, "1,00", 9); // another group

    QVariantList params;
    // The function returns the statement and fills params with the values for its placeholders, so
    // the two must be passed on together.
    const QString sql = TLancamentoMGR::getFiltroTransacao({1, 4}, &params);
    QSqlQuery q = Sql::query(conn(), sql, params);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("ANA"));
    // The amounts come as raw integers and need Currency::fromRaw. Debits of 100,00 and credits of
    // 60,00, posted in two companies of the group, leave 40,00.
    EXPECT_EQ(Currency::fromRaw(q.value(2).toLongLong()), R("100,00"));
    EXPECT_EQ(Currency::fromRaw(q.value(3).toLongLong()), R("60,00"));
    EXPECT_EQ(Currency::fromRaw(q.value(4).toLongLong()), R("40,00"));
    EXPECT_FALSE(q.next());

    // With no company the statement must still run, and it gives no row.
    QSqlQuery vazio = Sql::query(conn(), TLancamentoMGR::getFiltroTransacao({}, &params), params);
    EXPECT_FALSE(vazio.next());
}

ZORV_ON_EACH_BACKEND(LancamentoServicosTest);

} // namespace
} // namespace zorv::test
