// Copying and cutting entries into another company: the copy is the source
// whole (splits, complements, participants) under a new key, all or none,
// and a cut leaves the source in the trash, from where it comes back.

#include "EntriesFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/services/TInconsistencias_QZM.h"

namespace zorv::test {
namespace {

// Works on entries posted in company 1, which the tests copy or cut with CopiarLancamentos and
// then compare with their sources. The checks go partly through Ler and partly through plain SQL,
// because some of what has to follow a copy is written here by SQL and not through Lancamento.
class CopiaLancamentos : public EntriesTest {
protected:
    void SetUp() override
    {
        // Has to run first: the inserts below need the connection and refer to chart 10, which
        // this method does not create.
        EntriesTest::SetUp();
        // Company 4 keeps chart 10 but a cost-centre plan without centre 11.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (6, 'Outros centros')"));
        // Plan 6 gets centre 10 and no other, so of the splits that lancamentoCompleto posts,
        // those on centre 10 find a match in company 4 and the one on centre 11 does not.
        Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                         "VALUES (6, 10, '1.01', 'Centro 10', 1)"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, "
                                         "BDCODCENTROS) VALUES (4, 'Empresa 4', 10, 6, 6)"));
    }

    // Builds the text by which CopiarLancamentos is told what to copy: item(1, 999) gives
    // "(BDCODEMP = 1) and(BDCHAVE = 999)". It looks like an SQL condition, but a text of another
    // shape is refused, as the last case of the refusal test shows.
    static QString item(int empresa, qint64 chave)
    {
        return QStringLiteral("(BDCODEMP = %1) and(BDCHAVE = %2)").arg(empresa).arg(chave);
    }

    // The by-value parameter gives Lancar a named object to work on, so callers can pass the
    // result of entry() directly.
    qint64 posta(Lancamento l)
    {
        return mgr->Lancar(l);
    }

    // The entry of the rich case: both sides, a participant on the debit,
    // splits on both sides, a complement longer than the row takes, a note,
    // and complement rows of its own.
    qint64 lancamentoCompleto()
    {
        Lancamento l = entry(1, QDate(2024, 3, 5), kClientes, kVendas, "1.500,00");
        l.terceiroDebito = 77;
        // 260 letters and the four characters of " fim" make 264. The ending differs from the
        // rest, so a copy cut short anywhere compares unequal.
        l.complemento = QString(260, u'c') + QStringLiteral(" fim");
        l.notaExplicativa = QStringLiteral("Nota da venda");
        l.documento = QStringLiteral("NF 12");
        l.historico = 3;
        // Each side adds up to the entry's 1.500,00: the debit (0) as 1.000,00 plus 500,00, the
        // credit (1) in one piece.
        l.rateios = {RateioCentroCusto{0, 5, 10, R("1.000,00"), 66.6667}, RateioCentroCusto{0, 5, 11, R("500,00"), 33.3333},
                     RateioCentroCusto{1, 5, 10, R("1.500,00"), 100.0}};
        const qint64 k = posta(l);
        // The complement rows are keyed by company and entry key, so they can only be written once
        // posta has returned the key. The amount is bound as the raw integer of the Currency, and
        // the copy test reads it back in the same form.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_Y570 (BDCODEMP, BDCHAVE, BDDEBCRE, BDCNPJ, "
                                         "BDNOME, BDVLRIR) VALUES (1, ?, 1, '12.345.678/0001-95', 'Fonte', ?)"),
                  {k, R("22,50").raw()});
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE, "
                                         "BDCODPATRIMONIAL) VALUES (1, ?, 0, 'PAT-9')"),
                  {k});
        // Mixes two kinds of columns on purpose. BDTIPOTERD and BDDLPA describe the entry and must
        // reach the copy, while the transaction and reconciliation columns tie it to other records
        // and must not.
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOTERD = 2, BDDLPA = 'TRUE', BDTRANSACAO = 41, "
                                         "BDCONCD = 'TRUE', BDTIPOCONC = 1 WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {k});
        return k;
    }

    // The column name is placed in the SQL text because an identifier cannot be bound as a
    // parameter, so pass literals only. Company and key are bound.
    QVariant coluna(int empresa, qint64 chave, const QString &col)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(col),
                           {empresa, chave});
    }
};

TEST_P(CopiaLancamentos, TheCopyIsTheSourceWholeUnderANewKeyOfTheDestination)
{
    const qint64 rico = lancamentoCompleto();
    const qint64 simples = posta(entry(1, QDate(2024, 3, 6), kCaixa, kBanco, "10,00"));
    // Compared again after the copy, where it must differ; the refusal test makes the opposite
    // check with the same function.
    const QString antes = snapshot();

    // The second item is in lower case with other spacing, so the reading of items must not depend
    // on either. The third repeats the first.
    const auto r = mgr->CopiarLancamentos(false, false, {item(1, rico), QStringLiteral(" ( bdcodemp=1 )AND( bdchave = %1 ) ").arg(simples), item(1, rico)},
                                          2, nullptr, 0);
    ASSERT_EQ(r.size(), 2u) << "an entry listed twice is copied once";
    EXPECT_EQ(r[0].chaveOrigem, rico);
    EXPECT_EQ(r[1].chaveOrigem, simples);
    EXPECT_EQ(r[1].chaveNova, r[0].chaveNova + 1) << "one reservation of consecutive keys";

    const std::optional<Lancamento> o = mgr->Ler(1, rico);
    const std::optional<Lancamento> c = mgr->Ler(2, r[0].chaveNova);
    // Both optionals are dereferenced from here on, so the test has to stop if either entry is
    // missing.
    ASSERT_TRUE(o && c);
    EXPECT_EQ(c->data, o->data);
    EXPECT_EQ(c->debito, kClientes);
    EXPECT_EQ(c->terceiroDebito, 77);
    EXPECT_EQ(c->credito, kVendas);
    EXPECT_EQ(c->valor, R("1.500,00"));
    EXPECT_EQ(c->complemento, o->complemento);
    EXPECT_EQ(c->notaExplicativa, QStringLiteral("Nota da venda"));
    EXPECT_EQ(c->documento, QStringLiteral("NF 12"));
    EXPECT_EQ(c->historico, 3);
    ASSERT_EQ(c->rateios.size(), 3u);
    // Splits are compared by position, so the copy must also keep the order in which Ler returns
    // those of the source.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c->rateios[i].debCre, o->rateios[i].debCre);
        EXPECT_EQ(c->rateios[i].tpcc, o->rateios[i].tpcc);
        EXPECT_EQ(c->rateios[i].valor, o->rateios[i].valor);
    }
    // What ties the original to others stays with it.
    EXPECT_EQ(c->transacao, 0);
    EXPECT_FALSE(c->conciliadoDebito);
    // The row's own marks and the complements follow.
    EXPECT_EQ(coluna(2, r[0].chaveNova, QStringLiteral("BDTIPOTERD")).toInt(), 2);
    EXPECT_EQ(coluna(2, r[0].chaveNova, QStringLiteral("BDDLPA")).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDVLRIR FROM ZORV_EMPRESAS_TLAN_Y570 WHERE BDCODEMP = 2 AND BDCHAVE = ?"),
                          {r[0].chaveNova})
                  .toLongLong(),
              R("22,50").raw());
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"), QStringLiteral("BDCODEMP = 2 AND BDCODPATRIMONIAL = 'PAT-9'")), 1);
    // The source is untouched.
    EXPECT_EQ(coluna(1, rico, QStringLiteral("BDTRANSACAO")).toInt(), 41);
    // Two entries remain in company 1, rico and simples: a copy, unlike a cut, removes nothing.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1")), 2);
    EXPECT_NE(snapshot(), antes);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);

    // One audit record, in the destination, naming every source and its new key.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTEXTO FROM ZORV_LOG_EVENT WHERE BDCODEMP = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), int(TAcaoLog::Processo));
    // One line for each pair of keys, in the order of the results, with no line break at the end.
    // Chaining arg works here because the inserted values are plain integers and bring no new
    // percent marks for the next call to replace.
    EXPECT_EQ(q.value(1).toString(),
              QStringLiteral("Cópia de lançamentos para a empresa 2\nEmpresa 1, lançamento %1: nova chave %2\n"
                             "Empresa 1, lançamento %3: nova chave %4")
                  .arg(rico)
                  .arg(r[0].chaveNova)
                  .arg(simples)
                  .arg(r[1].chaveNova));
    // With the ASSERT on the first next(), this proves that there is exactly one record for
    // company 2, although two entries were copied.
    EXPECT_FALSE(q.next());
}

TEST_P(CopiaLancamentos, ACutLeavesTheSourcesInTheTrashFromWhereTheyComeBack)
{
    const qint64 a = lancamentoCompleto();
    const qint64 b = posta(entry(1, QDate(2024, 3, 9), kAluguel, kCaixa, "300,00"));
    // The first argument turns the copy into a cut; the rest of the call is the same as for a
    // copy.
    const auto r = mgr->CopiarLancamentos(true, false, {item(1, a), item(1, b)}, 2, nullptr, 0);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 2")), 2);
    // The splits must leave the live table together with their entries, or they would stay behind
    // without an owner.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1")), 2);
    // The count has no company filter, so it also shows that posting the two sources left no audit
    // record.
    EXPECT_EQ(count(QStringLiteral("ZORV_LOG_EVENT")), 1) << "the cut is one audit record, deletion included";
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);

    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    // The trash takes its items in another form than the copy does, company and key joined by a
    // semicolon, such as "1;7". The return value is the number of entries brought back.
    EXPECT_EQ(mgr->RecuperarLancamentosLixeira(nullptr, 1, {QStringLiteral("1;%1").arg(a), QStringLiteral("1;%1").arg(b)},
                                               nullptr, &lista, nullptr),
              2);
    // The entry is looked up under its old key: coming back from the trash does not renumber it,
    // and its three splits return with it.
    const std::optional<Lancamento> volta = mgr->Ler(1, a);
    ASSERT_TRUE(volta.has_value());
    EXPECT_EQ(volta->rateios.size(), 3u);
    EXPECT_EQ(volta->valor, R("1.500,00"));
    expectBalancesMatchEntries(1);
}

// Whatever refuses one entry refuses the copy: nothing is written, and each
// entry refused is named.
TEST_P(CopiaLancamentos, ARefusalChangesNothingAndNamesTheEntries)
{
    const qint64 rico = lancamentoCompleto(); // centre 11 is not in company 4's plan
    const qint64 marco = posta(entry(1, QDate(2024, 3, 20), kCaixa, kVendas, "40,00"));
    const qint64 abril = posta(entry(1, QDate(2024, 4, 2), kCaixa, kVendas, "50,00"));
    TNovoBloqueio lock;
    lock.empresa = 2;
    lock.dataInicial = QDate(2024, 3, 1);
    lock.dataFinal = QDate(2024, 3, 31);
    lock.motivo = QStringLiteral("Março entregue");
    TBloqLanMGR::Bloquear(conn(), lock);
    // Starts as a copy of the first lock and keeps its reason, then narrows to a single day in
    // company 1, 2 April, the date of abril. That stops a cut of abril but not a plain copy, which
    // is why the copy cases can use it as their acceptable entry.
    TNovoBloqueio origem = lock;
    origem.empresa = 1;
    origem.dataInicial = origem.dataFinal = QDate(2024, 4, 2);
    TBloqLanMGR::Bloquear(conn(), origem);

    // Where a case lists two items, abril is the one that could go. That the entry count stays the
    // same therefore shows that the acceptable entry was held back along with the refused one.
    const struct {
        const char *caso;
        bool recortar;
        QStringList itens;
        int destino;
        QString refused; // the start of the first error line
    } casos[] = {
        {"a locked destination month", false, {item(1, abril), item(1, marco)}, 2,
         QStringLiteral("O lançamento %1 da empresa 1 não pode ser copiado").arg(marco)},
        {"a cost centre the destination's plan lacks", false, {item(1, abril), item(1, rico)}, 4,
         QStringLiteral("O lançamento %1 da empresa 1 não pode ser copiado").arg(rico)},
        {"a cut out of a locked source month", true, {item(1, abril)}, 4,
         QStringLiteral("O lançamento %1 da empresa 1 não pode ser recortado: na empresa de origem").arg(abril)},
        {"a cut into the entry's own company", true, {item(1, abril)}, 1,
         QStringLiteral("O lançamento %1 da empresa 1 já está na empresa de destino").arg(abril)},
        {"an entry another user deleted", false, {item(1, abril), item(1, 999)}, 4,
         QStringLiteral("O lançamento 999 da empresa 1 não existe")},
        {"a text that is not an item", false, {item(1, abril), QStringLiteral("(BDCODEMP = 1) or (1 = 1)")}, 4,
         QStringLiteral("O item \"(BDCODEMP = 1) or (1 = 1)\"")},
    };
    // The cases share one database, so a case that wrote anything would disturb the next. The
    // reference values are taken anew in each round.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString antes = snapshot();
        const qint64 entradas = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));
        const qint64 logs = count(QStringLiteral("ZORV_LOG_EVENT"));
        TInconsistencias_QZM lista;
        lista.SetSilencioso(true);
        // The automatic transaction is switched on in each case, so that the check on the link
        // table below also proves that a refusal leaves no transaction link behind.
        EXPECT_THROW(mgr->CopiarLancamentos(c.recortar, true, c.itens, c.destino, nullptr, 0, &lista), ECopiaLancamentos);
        // One error for the refused item and none for the acceptable one beside it. The ASSERT
        // also guards the read of Item(0).
        ASSERT_EQ(lista.CountErros(), 1);
        // Only the beginning is compared, enough to identify the entry; the reason that may follow
        // is left free.
        EXPECT_TRUE(lista.Item(0).texto.startsWith(c.refused)) << lista.Item(0).texto.toStdString();
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), entradas);
        EXPECT_EQ(count(QStringLiteral("ZORV_LOG_EVENT")), logs);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TVINCTRANSACAO")), 0);
        EXPECT_EQ(snapshot(), antes);
    }
}

// "Transação automática": the copies are grouped as the automatic
// generation groups entries, numbered by the destination's head office.
TEST_P(CopiaLancamentos, TheAutomaticTransactionGroupsTheCopies)
{
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODMATRIZ = 1 WHERE BDCODEMP = 2"));
    // Four sources make three groups: dupla balances by itself at 100,00, d1 and c1 balance each
    // other at 70,00 on the same date, and solta has a debit of 5,00 with nothing against it. An
    // account of 0 leaves that side empty.
    const qint64 dupla = posta(entry(1, QDate(2024, 3, 5), kCaixa, kVendas, "100,00"));
    const qint64 d1 = posta(entry(1, QDate(2024, 3, 6), kCaixa, 0, "70,00"));
    const qint64 c1 = posta(entry(1, QDate(2024, 3, 6), 0, kVendas, "70,00"));
    const qint64 solta = posta(entry(1, QDate(2024, 3, 7), kAluguel, 0, "5,00"));
    // Entries of the destination without a transaction are none of its business.
    const qint64 alheio = posta(entry(2, QDate(2024, 3, 6), kBanco, kVendas, "1,00"));

    const auto r = mgr->CopiarLancamentos(false, true, {item(1, dupla), item(1, d1), item(1, c1), item(1, solta)}, 2,
                                          nullptr, 0);
    ASSERT_EQ(r.size(), 4u);
    // A null column reads as 0 here, so the test for a number above 0 also fails when no
    // transaction was given.
    auto transacao = [&](qint64 k) { return coluna(2, k, QStringLiteral("BDTRANSACAO")).toLongLong(); };
    auto fechada = [&](qint64 k) { return coluna(2, k, QStringLiteral("BDTRANFECHADA")).toString(); };
    EXPECT_GT(transacao(r[0].chaveNova), 0);
    EXPECT_EQ(fechada(r[0].chaveNova), QStringLiteral("TRUE"));
    EXPECT_EQ(transacao(r[1].chaveNova), transacao(r[2].chaveNova));
    EXPECT_EQ(fechada(r[1].chaveNova), QStringLiteral("TRUE"));
    EXPECT_EQ(fechada(r[3].chaveNova), QStringLiteral("FALSE")) << "a group that does not balance stays open";
    // The third copy is left out because it shares the number of the second. The three groups must
    // have three different numbers.
    const std::set<qint64> numeros{transacao(r[0].chaveNova), transacao(r[1].chaveNova), transacao(r[3].chaveNova)};
    EXPECT_EQ(numeros.size(), 3u);
    // alheio has the date of the pair d1 and c1, so it stays without a transaction only if the
    // grouping is confined to the copies.
    EXPECT_TRUE(coluna(2, alheio, QStringLiteral("BDTRANSACAO")).isNull());
    // One link row serves the whole copy although it produced three transactions, and the next
    // check finds the same single link on the entries.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TVINCTRANSACAO"), QStringLiteral("BDCODEMP = 2 AND BDTIPOVINC = 0")), 1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT BDCHAVEVINC) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 2 "
                                                 "AND BDCHAVEVINC IS NOT NULL"))
                  .toInt(),
              1);
}

TEST_P(CopiaLancamentos, ThreeHundredEntriesGoInOneCopy)
{
    std::vector<Lancamento> lote;
    for (int i = 0; i < 300; ++i) {
        Lancamento l = entry(1, QDate(2024, 1, 1).addDays(i), kCaixa, kVendas, "1,00");
        // Replaces the amount given to entry(), so that no two entries have the same value. It has
        // to come before the split below, which takes its amount from l.valor.
        l.valor = Currency::fromRaw(10000 + i);
        // Indexes 0, 3, up to 297 get a split, 100 entries in all, which is the number of split
        // rows expected in the destination.
        if (i % 3 == 0)
            l.rateios = {RateioCentroCusto{0, 5, 10, l.valor, 100.0}};
        lote.push_back(l);
    }
    // LancarLote writes the new keys into the elements of lote, and the items below are built from
    // them.
    mgr->LancarLote(lote);
    QStringList itens;
    for (const Lancamento &l : lote)
        itens << item(1, l.chave);
    const auto r = mgr->CopiarLancamentos(true, false, itens, 2, nullptr, 0);
    ASSERT_EQ(r.size(), 300u);
    // 300 consecutive keys span 299, so a gap left by a second reservation would show here.
    EXPECT_EQ(r.back().chaveNova - r.front().chaveNova, 299);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 2")), 300);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 2")), 100);
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1")), 300);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

} // namespace

ZORV_ON_EACH_BACKEND(CopiaLancamentos);

} // namespace zorv::test
