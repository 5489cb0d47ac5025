// The trash of deleted entries: a deletion keeps the entry whole, a
// recovery brings it back exactly (rows, splits, satellites, kept balances),
// locks and invalid entries are refused, and deleting for good removes it.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QSet>

namespace zorv::test {
namespace {

// Value-parameterised fixture: each test runs once per database backend, through the instantiation
// at the end of the file. The helpers build an entry that has a row in every satellite table, turn
// stored rows into comparable text, and delete through the table cursor as an alternative to
// mgr->Excluir.
class LixeiraLancamento : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // The user code is process-wide, so the earlier value is kept for TearDown; otherwise code
        // 3 would leak into tests that run later.
        m_usuarioAnterior = hostGlobals().WP_CODIGOUSUARIO;
        // A deletion records this user, and the first test expects to read 3 back from
        // BDCODUSUEXCLUSAO.
        hostGlobals().WP_CODIGOUSUARIO = 3;
    }
    void TearDown() override
    {
        hostGlobals().WP_CODIGOUSUARIO = m_usuarioAnterior;
        EntriesTest::TearDown();
    }

    // An entry of company 1 with splits on both sides, columns no posting
    // path fills, and one row in every satellite table.
    qint64 lancamentoCompleto(const QDate &data = QDate(2024, 5, 10))
    {
        // The third argument is the debit account and the fourth the credit account.
        Lancamento l = entry(1, data, kAluguel, kCaixa, "1.234,56");
        l.historico = 0;
        l.documento = QStringLiteral("NF 77");
        // The first field of a split is the side: 0 for debit, 1 for credit. Each side adds up to
        // the entry: 1.000,00 + 234,56 = 1.234,56 with 81 + 19 = 100 percent, and one split of 100
        // percent on the other side. They become the three ZORV_EMPRESAS_TLCC rows that the first
        // test counts.
        l.rateios = {RateioCentroCusto{0, kPlanoCC, 10, R("1.000,00"), 81.0},
                     RateioCentroCusto{0, kPlanoCC, 11, R("234,56"), 19.0},
                     RateioCentroCusto{1, kPlanoCC, 10, R("1.234,56"), 100.0}};
        // The entry must be posted first, because the UPDATE and the satellite rows below all need
        // the key it receives.
        const qint64 k = mgr->Lancar(l);
        Connection &c = conn();
        // Written by direct SQL because posting leaves these columns unfilled. BDIDEXTRATOWEB gets
        // 9000000000, which does not fit in 32 bits, so a copy that narrowed it on the way to the
        // trash or back would show.
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = 'TRUE', BDTIPOCONC = 2, BDCHAVEONLINE = 'ABC-1', "
                                    "BDIDWEB = 'web-9', BDIDEXTRATOWEB = 9000000000, BDDATAEXTEMPORANEO = ?, BDINCONSISTENTE = 1 "
                                    "WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {Dialect::dateValue(QDate(2024, 6, 1)), k});
        // Company and key together, for the inserts whose other values are all literals.
        const QVariantList ek{1, k};
        // 260 characters go past the common 255 limit, so a trash column or copy that shortened
        // the text would be noticed.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (?, ?, ?)"),
                  {1, k, QString(260, QLatin1Char('x'))});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (?, ?, 'Nota')"), ek);
        // Amounts are bound in their raw integer form, the same form the first test compares when
        // it reads BDVALOR from the trash.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_Y570 (BDCODEMP, BDCHAVE, BDDEBCRE, BDCNPJ, BDINDICADOR, BDNOME, "
                                    "BDCODREC, BDVLRRENDIMENTO, BDVLRIR) VALUES (?, ?, 1, '11.222.333/0001-81', 1, 'Fonte', 1708, ?, ?)"),
                  {1, k, R("1.234,56").raw(), R("18,52").raw()});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLINCORP (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODEMPREENDIMENTO, "
                                    "BDCODIGOUNIIMOB) VALUES (?, ?, 0, 3, 101)"),
                  ek);
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODPATRIMONIAL, "
                                    "BDDATARECONHECIMENTO, BDVLRPARCELA) VALUES (?, ?, 0, 'P-1', ?, ?)"),
                  {1, k, Dialect::dateValue(QDate(2024, 1, 2)), R("10,01").raw()});
        // BDCTACOR is another value too large for 32 bits.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDCODIMOVRUR, BDTIPMOV, BDCTACOR, "
                                    "BDVALORORIGINAL) VALUES (?, ?, 4, 1, 123456789012, ?)"),
                  {1, k, R("1.234,56").raw()});
        // A fractional percentage and a negative amount, so that both decimals and sign have to
        // survive the round trip.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLY620 (BDCODEMP, BDCHAVE, BDDATAEVENTO, BDPERCAPITALTOTAL, "
                                    "BDVALORRESULTADO) VALUES (?, ?, ?, 12.5, ?)"),
                  {1, k, Dialect::dateValue(QDate(2024, 5, 10)), R("-3,00").raw()});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLDESIF (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTARBAN, BDVALORUNIT) "
                                    "VALUES (?, ?, 1, 77, ?)"),
                  {1, k, R("0,01").raw()});
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCARNELEAO (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTER, BDCODDEP) "
                                    "VALUES (?, ?, 0, 8, 2)"),
                  ek);
        return k;
    }

    // Every row of the entry in a live table, every column as text.
    QStringList linhas(const QString &tabela, qint64 chave, const QString &semColuna = QString())
    {
        // Only the table name goes in through arg, since SQL cannot bind an identifier; the key
        // stays a bound parameter.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT * FROM %1 WHERE BDCODEMP = 1 AND BDCHAVE = ?").arg(tabela),
                                 {chave});
        QStringList out;
        while (q.next()) {
            QStringList cols;
            // Each value carries its column name, so a failed comparison shows which column
            // differs. With the default semColuna no field name matches and every column is kept.
            for (int i = 0; i < q.record().count(); ++i)
                if (q.record().fieldName(i).compare(semColuna, Qt::CaseInsensitive) != 0)
                    cols << q.record().fieldName(i).toUpper() + QLatin1Char('=') + q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        // The query has no ORDER BY, and rows put back by a recovery may come out in another
        // order; sorting makes two pictures comparable.
        out.sort();
        return out;
    }

    // The entry and its satellites as stored (BDRECLIXEIRA left out: the
    // recovery marks it).
    std::map<QString, QStringList> retrato(qint64 chave)
    {
        std::map<QString, QStringList> r;
        // The main table is added by hand because TabelasLixeira is used here for the satellite
        // pairs. BDRECLIXEIRA has to be left out, as it turns TRUE on recovery and would make
        // every before-and-after comparison fail.
        r[TLancamentoMGR::Tabela()] = linhas(TLancamentoMGR::Tabela(), chave, QStringLiteral("BDRECLIXEIRA"));
        for (const auto &[viva, lixeira] : TLancamentoMGR::TabelasLixeira())
            r[viva] = linhas(viva, chave);
        return r;
    }

    QString coluna(qint64 chave, const char *col)
    {
        // The column name becomes part of the SQL text, so callers pass literals only.
        return Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?")
                                       .arg(QLatin1String(col)),
                           {chave})
            .toString();
    }

    qint64 naLixeira(const QString &where = QString(), const QVariantList &params = {})
    {
        // Counts deleted entries, not satellite rows; without a filter it covers every company.
        return count(QStringLiteral("ZORV_LX_EMPRESAS_TLAN"), where, params);
    }

    void excluiPeloGerenciador(const QList<qint64> &chaves)
    {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&conn());
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 ORDER BY BDCHAVE"));
        for (m.First(); !m.EOF();) {
            // Next is called only when nothing was deleted: after Delete the loop expects the
            // cursor to stand on the following row already. Calling Next in both cases would skip
            // a row when neighbouring entries are deleted.
            if (chaves.contains(m.FN("BDCHAVE").AsInteger()))
                m.Delete();
            else
                m.Next();
        }
        // A single Commit closes all the deletions of the call, which is what the all-or-nothing
        // test exercises.
        m.Commit();
    }

    int m_usuarioAnterior = 0;
};

// Both ways of deleting fill the trash; the recovery restores everything
// exactly, balances included, and empties the trash.
TEST_P(LixeiraLancamento, DeleteAndRecoverRestoreTheEntryWhole)
{
    for (const bool peloGerenciador : {false, true}) {
        SCOPED_TRACE(peloGerenciador ? "Delete + Commit" : "Excluir");
        // Taken before the entry exists: the deletion must bring the balances back to exactly this
        // state.
        const QString saldosSemLancamento = snapshot();
        const qint64 k = lancamentoCompleto();
        const auto antes = retrato(k);
        const QString saldosAntes = snapshot();
        ASSERT_EQ(antes.at(QStringLiteral("ZORV_EMPRESAS_TLCC")).size(), 3);
        // Guards the comparison further down: a table empty from the start would match after the
        // recovery without proving anything. A satellite newly added to TabelasLixeira fails here
        // until lancamentoCompleto gives it a row.
        for (const auto &[tabela, rows] : antes)
            EXPECT_FALSE(rows.isEmpty()) << tabela.toStdString();

        if (peloGerenciador)
            excluiPeloGerenciador({k});
        else
            mgr->Excluir(1, k);

        for (const auto &[tabela, rows] : retrato(k))
            EXPECT_TRUE(rows.isEmpty()) << tabela.toStdString();
        EXPECT_EQ(snapshot(), saldosSemLancamento);
        // A deletion has its own key, BDCHAVEEXCLUSAO, distinct from the entry key. It ties the
        // trash rows of the entry and its satellites together, and it is what the recovery takes.
        const QList<qint64> chaves = TLancamentoMGR::ChavesLixeira(conn(), 1, k);
        // ASSERT rather than EXPECT, since first() must not be called on an empty list.
        ASSERT_EQ(chaves.size(), 1);
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODUSUEXCLUSAO, BDDATAEXCLUSAO, BDHORAEXCLUSAO, BDVALOR, BDIDEXTRATOWEB "
                                                "FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCHAVEEXCLUSAO = ?"),
                                 {chaves.first()});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        EXPECT_EQ(Dialect::toDate(q.value(1)), QDate::currentDate());
        EXPECT_TRUE(QTime::fromString(q.value(2).toString(), QStringLiteral("HH:mm:ss")).isValid());
        EXPECT_EQ(q.value(3).toLongLong(), R("1.234,56").raw());
        EXPECT_EQ(q.value(4).toLongLong(), 9000000000LL);
        EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLCC"), QStringLiteral("BDCHAVEEXCLUSAO = ?"), {chaves.first()}), 3);

        // Takes the deletion key and returns the entry key, which is still k because nobody has
        // used it in the meantime.
        EXPECT_EQ(mgr->RecuperarLixeira(chaves.first()), k);
        EXPECT_EQ(retrato(k), antes);
        EXPECT_EQ(snapshot(), saldosAntes);
        EXPECT_EQ(coluna(k, "BDRECLIXEIRA"), QStringLiteral("TRUE"));
        EXPECT_EQ(naLixeira(), 0);
        for (const auto &[viva, lixeira] : TLancamentoMGR::TabelasLixeira())
            EXPECT_EQ(count(lixeira), 0) << lixeira.toStdString();
        expectBalancesMatchEntries();

        mgr->Excluir(1, k); // out of the way of the next round
        // The second Excluir put the entry in the trash again. Left there, it would break the
        // check for an empty trash in the next round.
        mgr->ExcluirLixeira(TLancamentoMGR::ChavesLixeira(conn(), 1, k));
    }
}

// Entries deleted together go together: one refused entry leaves every one
// in place and the trash empty.
TEST_P(LixeiraLancamento, SeveralDeletionsAreOneTransaction)
{
    Lancamento a = entry(1, QDate(2024, 2, 5), kCaixa, kVendas, "10,00");
    Lancamento b = entry(1, QDate(2024, 3, 5), kBanco, kVendas, "20,00");
    Lancamento d = entry(1, QDate(2024, 4, 5), kAluguel, kBanco, "30,00");
    // Looping over pointers lets Lancar work on a, b and d themselves, whose chave is read below;
    // a loop over copies would lose the keys.
    for (Lancamento *l : {&a, &b, &d})
        mgr->Lancar(*l);
    const QString saldos = snapshot();

    TNovoBloqueio bloqueio;
    bloqueio.empresa = 1;
    // The lock covers April only, so d alone is refused while a and b could have been deleted on
    // their own.
    bloqueio.dataInicial = QDate(2024, 4, 1);
    bloqueio.dataFinal = QDate(2024, 4, 30);
    const int codigo = TBloqLanMGR::Bloquear(conn(), bloqueio);
    EXPECT_THROW(excluiPeloGerenciador({a.chave, b.chave, d.chave}), ELancamento);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 3);
    EXPECT_EQ(naLixeira(), 0);
    EXPECT_EQ(snapshot(), saldos);

    TBloqLanMGR::Desbloquear(conn(), codigo);
    excluiPeloGerenciador({a.chave, b.chave, d.chave});
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(naLixeira(), 3);
    // Even within one transaction each entry gets its own deletion key, so they can later be
    // recovered separately.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(DISTINCT BDCHAVEEXCLUSAO) FROM ZORV_LX_EMPRESAS_TLAN")).toInt(), 3);
    // The balance rows themselves must be gone, not merely brought down to zero.
    EXPECT_EQ(count(QStringLiteral("ZORV_SALDOS")), 0);

    // Recovered together through the list of the trash query.
    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    // An item of the list is the company and the entry key separated by a semicolon, not the
    // deletion key.
    const QStringList itens{QStringLiteral("1;%1").arg(a.chave), QStringLiteral("1;%1").arg(b.chave),
                            QStringLiteral("1;%1").arg(d.chave)};
    EXPECT_EQ(mgr->RecuperarLancamentosLixeira(nullptr, 1, itens, nullptr, &lista, nullptr), 3);
    // A recovery under the original key is silent; messages appear only for refusals and changed
    // keys.
    EXPECT_EQ(lista.Count(), 0) << lista.Texto().toStdString();
    EXPECT_EQ(snapshot(), saldos);
    EXPECT_EQ(naLixeira(), 0);
}

// A locked period or an entry no longer valid stays in the trash with the
// reason; the others of the same run come back.
TEST_P(LixeiraLancamento, RefusedEntriesStayInTheTrashWithTheirReason)
{
    Lancamento marco = entry(1, QDate(2024, 3, 15), kCaixa, kVendas, "50,00");
    Lancamento abril = entry(1, QDate(2024, 4, 15), kCaixa, kVendas, "60,00");
    Lancamento salario = entry(1, QDate(2024, 4, 20), kSalarios, kBanco, "70,00");
    // Posting and deleting come before the lock and the account change below, which would
    // otherwise stand in the way of these steps themselves.
    for (Lancamento *l : {&marco, &abril, &salario}) {
        mgr->Lancar(*l);
        mgr->Excluir(1, l->chave);
    }
    TNovoBloqueio bloqueio;
    bloqueio.empresa = 1;
    bloqueio.dataInicial = QDate(2024, 3, 1);
    bloqueio.dataFinal = QDate(2024, 3, 31);
    bloqueio.motivo = QStringLiteral("Março entregue");
    TBloqLanMGR::Bloquear(conn(), bloqueio);
    // The reason is asked from the lock check itself, so the expected message follows its wording
    // instead of repeating it here.
    const QString motivoBloqueio =
        TBloqLanMGR::VerificaPeriodoLancamento(conn(), 1, marco.data, marco.data, {kCaixa, kVendas}, {});
    ASSERT_FALSE(motivoBloqueio.isEmpty());
    // The salary account became synthetic after the deletion.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDTIPCTA = 0 WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"), {kSalarios});
    const QString saldos = snapshot();

    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    // Five items, one for each outcome: locked period, recoverable, invalid account, not in the
    // trash, and unreadable key. Only abril comes back, hence 1.
    const int n = mgr->RecuperarLancamentosLixeira(
        nullptr, 1,
        {QStringLiteral("1;%1").arg(marco.chave), QStringLiteral("1;%1").arg(abril.chave),
         QStringLiteral("1;%1").arg(salario.chave), QStringLiteral("1;999"), QStringLiteral("1;x")},
        nullptr, &lista, nullptr);
    EXPECT_EQ(n, 1);
    // The order is part of the expectation. The items that match no trash entry are reported first
    // although they are passed last; the entries whose recovery was refused follow.
    const QStringList esperado{
        QStringLiteral("O lançamento 999 da empresa 1 não está na lixeira."),
        QStringLiteral("O item \"1;x\" da lista de recuperação não é válido."),
        QStringLiteral("O lançamento %1 da empresa 1 não foi recuperado: %2").arg(marco.chave).arg(motivoBloqueio),
        QStringLiteral("O lançamento %1 da empresa 1 não foi recuperado: A conta a débito %2 é sintética; lançamentos só "
                       "podem ser feitos em contas analíticas.")
            .arg(salario.chave)
            .arg(kSalarios),
    };
    QStringList obtido;
    for (const TItemInconsistencia &i : lista.Itens()) {
        EXPECT_EQ(i.tipo, tiErro);
        obtido << i.texto;
    }
    EXPECT_EQ(obtido, esperado);
    EXPECT_TRUE(mgr->Ler(1, abril.chave));
    EXPECT_FALSE(mgr->Ler(1, marco.chave));
    // Three entries were deleted and one came back, so marco and salario remain.
    EXPECT_EQ(naLixeira(), 2);
    EXPECT_NE(snapshot(), saldos);
    expectBalancesMatchEntries();

    // The single-entry form raises the same reason.
    try {
        // Here the refusal is an exception instead of a list item; reaching the next line means
        // that nothing was thrown.
        mgr->RecuperarLixeira(TLancamentoMGR::ChavesLixeira(conn(), 1, marco.chave).first());
        ADD_FAILURE() << "a recuperação num período bloqueado deveria ser recusada";
    } catch (const ELancamento &e) {
        EXPECT_EQ(e.mensagem(), esperado[2]);
    }
}

// When the key is in use again the entry comes back under a new key, with
// its splits and satellites, and the user is told.
TEST_P(LixeiraLancamento, TakenKeyGivesANewKey)
{
    const qint64 k = lancamentoCompleto();
    const auto antes = retrato(k);
    mgr->Excluir(1, k);
    Lancamento outro = entry(1, QDate(2024, 7, 1), kBanco, kVendas, "5,00");
    // Setting the key beforehand makes the new entry occupy k, which the deletion had freed.
    outro.chave = k;
    mgr->Lancar(outro);

    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    EXPECT_EQ(mgr->RecuperarLancamentosLixeira(nullptr, 1, {QStringLiteral("1;%1").arg(k)}, nullptr, &lista, nullptr), 1);
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Item(0).tipo, tiInformativo);
    // The new key travels in the details of the message as a number read as double, which is exact
    // for integers up to 2^53.
    const qint64 nova = qint64(lista.Item(0).detalhes.value(QStringLiteral("CHAVE")).toDouble());
    EXPECT_GT(nova, k);
    // Both %1 markers are filled by the first arg, so k appears twice and nova once.
    EXPECT_EQ(lista.Item(0).texto, QStringLiteral("O lançamento %1 da empresa 1 foi recuperado com a chave %2, pois a chave %1 "
                                                  "já está em uso.")
                                       .arg(k)
                                       .arg(nova));
    // Everything but the key is as it was.
    auto depois = retrato(nova);
    // The new key is swapped for the old one in the text. All rows of a table carry the same key,
    // so the swap does not disturb their sorted order.
    for (auto &[tabela, rows] : depois)
        for (QString &r : rows)
            r.replace(QStringLiteral("BDCHAVE=%1").arg(nova), QStringLiteral("BDCHAVE=%1").arg(k));
    EXPECT_EQ(depois, antes);
    // The entry that took the key must be left untouched by the recovery.
    EXPECT_EQ(mgr->Ler(1, k)->valor, R("5,00"));
    expectBalancesMatchEntries();
}

// Deleting for good removes the trash rows and nothing else.
TEST_P(LixeiraLancamento, DeleteForGood)
{
    const qint64 k = lancamentoCompleto();
    Lancamento fica = entry(1, QDate(2024, 5, 11), kCaixa, kVendas, "1,00");
    mgr->Lancar(fica);
    mgr->Excluir(1, k);
    mgr->Excluir(1, fica.chave);
    const QString saldos = snapshot();
    const qint64 logs = count(QStringLiteral("ZORV_LOG_EVENT"));

    // 424242 is appended as a key that is not in the trash: it is passed over without an error,
    // and the result counts only the deletion really removed.
    EXPECT_EQ(mgr->ExcluirLixeira(TLancamentoMGR::ChavesLixeira(conn(), 1, k) << 424242), 1);
    EXPECT_EQ(naLixeira(), 1);
    EXPECT_EQ(TLancamentoMGR::ChavesLixeira(conn(), 1, fica.chave).size(), 1);
    // Trash rows keep the original BDCHAVE, so leftovers of k can be found without its deletion
    // key.
    for (const auto &[viva, lixeira] : TLancamentoMGR::TabelasLixeira())
        EXPECT_EQ(count(lixeira, QStringLiteral("BDCHAVE = ?"), {k}), 0) << lixeira.toStdString();
    EXPECT_EQ(snapshot(), saldos);
    // One removal leaves one event in the log; the unknown key adds none.
    EXPECT_EQ(count(QStringLiteral("ZORV_LOG_EVENT")), logs + 1);
    EXPECT_EQ(mgr->ExcluirLixeira({}), 0);
}

// The trash tables keep every column of their live tables: a column added
// to one and not the other would be lost on the way.
TEST_P(LixeiraLancamento, TrashTablesKeepEveryColumn)
{
    // A copy of the satellite list, so that the main table can join it and go through the same
    // check.
    std::vector<std::pair<QString, QString>> pares = TLancamentoMGR::TabelasLixeira();
    pares.insert(pares.begin(), {TLancamentoMGR::Tabela(), QStringLiteral("ZORV_LX_EMPRESAS_TLAN")});
    for (const auto &[viva, lixeira] : pares) {
        QSet<QString> lx;
        for (const ColumnInfo &c : SchemaInfo::columns(conn(), lixeira))
            lx.insert(c.name);
        // Without this column the trash rows could not be tied to their deletion.
        ASSERT_TRUE(lx.contains(QStringLiteral("BDCHAVEEXCLUSAO"))) << lixeira.toStdString();
        // The check runs one way only: the trash may have more columns than the live table, such
        // as the user, date and time of the deletion.
        for (const ColumnInfo &c : SchemaInfo::columns(conn(), viva))
            EXPECT_TRUE(lx.contains(c.name)) << viva.toStdString() << "." << c.name.toStdString();
    }
}

// Test bodies written with TEST_P do not run until they are instantiated; this gives the fixture
// its backends.
ZORV_ON_EACH_BACKEND(LixeiraLancamento);

} // namespace
} // namespace zorv::test
