// Posting a profit distribution and an interest-on-equity run: the entries
// balance per partner, the link rows carry what the query, the receipt and
// the DARF read, the quota months add up, the carried IRRF is taken from the
// oldest payments, and a failure leaves nothing once the caller rolls back.

#include "tests/platform/socios/SociosFixture.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"

#include <initializer_list>
#include <utility>

namespace zorv {
namespace {

using SociosCampos = std::initializer_list<std::pair<const char *, const char *>>;

// Runs the two postings of TSociosMGR on each database backend and reads the result back by SQL. A
// test opens a grid, edits rows through linha, filters it with soComValor and hands the same data
// set to the posting, inside a Transaction that commits only when nothing was thrown. The readers
// then turn the written rows into short strings, so one literal shows accounts, participants and
// amounts together. Grid edits must come before the filter, and the filter before the posting.
class SociosLancamentoTest : public SociosFixture {
protected:
    // The distribution grid of company 1 for March 2026.
    TSociosMGR *gradeDistribuicao()
    {
        // The competence has to be set before the grid is opened, because opening is what loads
        // the name and share of that month into the rows.
        TSociosMGR *m = novoSociosMgr();
        m->SetCompentencia(202603);
        // The last argument asks for the shares; with false the rows would come with BDPERSOC at
        // 0.00.
        m->AbreSociosDistribuicao(1, QDate(2026, 3, 1), true);
        return m;
    }
    // Interest counterpart of gradeDistribuicao, for January 2026. It passes no flag for the
    // shares, since this list loads them in any case.
    TSociosMGR *gradeJuros()
    {
        TSociosMGR *m = novoSociosMgr();
        m->SetCompentencia(202601);
        m->AbreSociosJurosSobCap(1, QDate(2026, 1, 1));
        return m;
    }
    // Sets the row of a partner as the screens leave it.
    static void linha(TSociosMGR &m, int socio, SociosCampos campos)
    {
        // Works on the manager's own data set, so the edits are what the posting later reads.
        // Columns left out of campos keep their loaded state: amounts 0, overrides null.
        ClientDataSet &ds = *m.Socios();
        // A failed ASSERT returns from this helper only, which is also why it must be void; the
        // calling test carries on. Locate needs the grid still unfiltered, as a row with value 0
        // would be hidden by soComValor.
        ASSERT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), socio));
        ds.Edit();
        for (const auto &[nome, valor] : campos) {
            Field f = ds.FN(nome);
            const QString v = QString::fromUtf8(valor);
            // The text is converted by the column's own type: "60000.00" becomes a Currency, "502"
            // an integer, and the remaining columns take the string as it is.
            if (f.DataType() == FieldType::Currency)
                f.SetAsCurrency(sociosR(valor));
            else if (f.DataType() == FieldType::Integer)
                f.SetAsInteger(v.toLongLong());
            else
                f.SetAsString(v);
        }
        ds.Post();
    }
    static void soComValor(TSociosMGR &m, const char *coluna)
    {
        // Rows at 0 drop out of the data set the posting receives. In the first distribution three
        // of the four listed partners have a value, so three are posted.
        m.Socios()->SetFilter(QString::fromLatin1(coluna) + QStringLiteral(" > 0"));
        m.Socios()->SetFiltered(true);
    }
    TSociosMGR::ResultadoLancamentoSocios distribui(TSociosMGR &m, qint64 chave, const QDate &recibo, bool contabilizar,
                                                    int codRec = 5706, int codRecConvenio = 561, int compEnvio = 202603)
    {
        // If the posting throws, commit is not reached and tx is destroyed on the way out, which
        // undoes what was written. The failure test depends on this scope ending before its catch
        // block runs.
        Transaction tx(conn());
        // Written inside the transaction, so a posting that fails takes the distribution's own row
        // back with the entries.
        insereDistribuicao(1, chave, QDate(2026, 3, 1), QDate(2026, 3, 31), recibo, 0, contabilizar);
        // The 1 after the partner list is the book and ends up in BDCONTABILIZACAO; chave ends up
        // in BDCHAVEONLINE of the entries and in BDDISTLUCRO of the link rows. The three codes are
        // copied to the month's quota row.
        const auto r = m.SetLancamentoDistribuicaoLucros(1, QDate(2026, 3, 1), QDate(2026, 3, 31), recibo,
                                                         SociosContas::LucrosAcumulados, QStringLiteral("1,2,3"), 1,
                                                         *m.Socios(), false, chave, codRec, codRecConvenio, compEnvio,
                                                         contabilizar);
        tx.commit();
        return r;
    }
    // Per partner of a distribution: "debits=credits" of its entries.
    QStringList fechamentoPorSocio(qint64 chave)
    {
        // Goes from the link rows to their entries, so an entry without a link row is not counted.
        // An entry with both accounts filled adds to both sums, and ELSE 0 keeps a side with no
        // account from summing to null.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT T.BDCODSOC, "
                                                "SUM(CASE WHEN L.BDDEBITO IS NOT NULL THEN L.BDVALOR ELSE 0 END), "
                                                "SUM(CASE WHEN L.BDCREDITO IS NOT NULL THEN L.BDVALOR ELSE 0 END) "
                                                "FROM TOL_ZORV_TDIST_LUCRO T JOIN ZORV_EMPRESAS_TLAN L "
                                                "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                                "WHERE T.BDCODEMP = 1 AND T.BDDISTLUCRO = ? GROUP BY T.BDCODSOC ORDER BY T.BDCODSOC"),
                                 {chave});
        // Amounts are stored as raw integers, so the sums are exact and are turned into Currency
        // only for display, as in "2: 1500.00=1500.00".
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1: %2=%3")
                       .arg(q.value(0).toInt())
                       .arg(Currency::fromRaw(q.value(1).toLongLong()).toDbString(2),
                            Currency::fromRaw(q.value(2).toLongLong()).toDbString(2));
        return out;
    }
    // The entries of a distribution's partner: "D20 60000.00", "C11/101 53000.00", …
    QStringList lancamentosDoSocio(const QString &tabela, const QString &coluna, qint64 chave, int socio)
    {
        // Table and key column are spliced in with arg because identifiers cannot be bound, which
        // lets one query serve distributions and interest; the key and the partner are bound.
        // Ordering by BDCHAVE makes the sequence of the entries part of what is compared.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT L.BDDEBITO, L.BDCODTERCEIROD, L.BDCREDITO, L.BDCODTERCEIROC, L.BDVALOR "
                                                "FROM %1 T JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                                "WHERE T.BDCODEMP = 1 AND T.%2 = ? AND T.BDCODSOC = ? ORDER BY L.BDCHAVE")
                                     .arg(tabela, coluna),
                                 {chave, socio});
        QStringList out;
        while (q.next()) {
            QString s;
            // A null account reads as 0 and the side is skipped; a null participant likewise drops
            // the "/101" part. Each side ends in a space, so an entry with two sides prints as
            // "D30 C14/101 200.00" and one with a single side as "D20 60000.00".
            auto lado = [&](const char *letra, int conta, int ter) {
                if (conta == 0)
                    return;
                s += QString::fromLatin1(letra) + QString::number(conta);
                if (ter != 0)
                    s += QLatin1Char('/') + QString::number(ter);
                s += QLatin1Char(' ');
            };
            lado("D", q.value(0).toInt(), q.value(1).toInt());
            lado("C", q.value(2).toInt(), q.value(3).toInt());
            out << s + Currency::fromRaw(q.value(4).toLongLong()).toDbString(2);
        }
        return out;
    }
    // "distrib irretido base convenio codrec codrecconv compenvio perc" of a quota month.
    QString cota(int socio, int mes)
    {
        // Ten figures are returned: after the percentage come the month's interest on equity and
        // its IRRF, so one string shows that a distribution leaves the interest alone and the
        // other way round.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDVALORDISTRIBLUCRO, BDVALORIRRETIDO, BDBASECALCULOIRRF, BDVALORCONVENIO, "
                                                "BDCODREC, BDCODRECCONVENIO, BDCOMPENVIO, BDPERCCOTA, BDVALORJUROSSOBCAP, "
                                                "BDVALORIRJUROSSOBCAP FROM EMPRESAS_TSOCCOTAS "
                                                "WHERE BDCODEMP = 1 AND BDCODSOC = ? AND BDREFCOTA = ?"),
                                 {socio, mes});
        // A missing row gets its own text, so it cannot be confused with a row full of zeros.
        if (!q.next())
            return QStringLiteral("(nenhuma)");
        // r prints a null amount as 0.00, while n keeps null visible. The codes need that
        // difference, because a run with code 0 is expected to leave null in the row.
        auto r = [&](int i) { return Currency::fromRaw(q.value(i).toLongLong()).toDbString(2); };
        auto n = [&](int i) { return q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString(); };
        return QStringList{r(0), r(1), r(2), r(3), n(4), n(5), n(6), r(7), r(8), r(9)}.join(QLatin1Char(' '));
    }
    QStringList pagamentos(int socio)
    {
        // BDORDEM numbers the payments within a month and BDVALORIRSEGUINTE is the IRRF left for
        // later payments, so the order of the rows shows how the month was built up.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDREFCOTA, BDORDEM, BDDATAPGTO, BDVALOR, BDVALORIRRETIDO, BDVALORIRSEGUINTE, "
                                                "BDDISTLUCRO FROM EMPRESAS_TSOCCOTAS_PGTO WHERE BDCODEMP = 1 AND BDCODSOC = ? "
                                                "ORDER BY BDREFCOTA, BDORDEM"),
                                 {socio});
        // Reads as month/order, date, value, IRRF, IRRF left over and the distribution: "202603/2
        // 2026-03-20 10000.00 1000.00 0.00 d2".
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2 %3 %4 %5 %6 d%7")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(Dialect::toDate(q.value(2)).toString(Qt::ISODate),
                            Currency::fromRaw(q.value(3).toLongLong()).toDbString(2),
                            Currency::fromRaw(q.value(4).toLongLong()).toDbString(2),
                            Currency::fromRaw(q.value(5).toLongLong()).toDbString(2))
                       .arg(q.value(6).toInt());
        return out;
    }
    QStringList compensacoes(int socio)
    {
        // The month and order are those of the payment the IRRF is taken from, not of the payment
        // that uses it; BDDISTLUCRO names the distribution that used it.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDREFCOTA, BDORDEM, BDSEQ, BDVALCOMPENSADO, BDVALACOMPENSAR, BDDISTLUCRO "
                                                "FROM EMPRESAS_TSOCCOTAS_PGTO_IR WHERE BDCODEMP = 1 AND BDCODSOC = ? "
                                                "ORDER BY BDREFCOTA, BDORDEM, BDSEQ"),
                                 {socio});
        // "202603/1#1 300.00 resta 200.00 d2" means that distribution 2 took 300.00 from the first
        // payment of March and left 200.00 there.
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2#%3 %4 resta %5 d%6")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(Currency::fromRaw(q.value(3).toLongLong()).toDbString(2),
                            Currency::fromRaw(q.value(4).toLongLong()).toDbString(2))
                       .arg(q.value(5).toInt());
        return out;
    }
    qint64 linhasGravadas()
    {
        // A sum of counts is enough because the tests expect 0, and counts cannot cancel out.
        // Quota rows are counted for 202603 alone, since the fixture already holds quotas of other
        // months.
        return contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TDIST_LUCRO")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TDIST_LUCRO")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_TJUROS_SOB_CAP")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS_PGTO_IR")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM EMPRESAS_TSOCCOTAS WHERE BDREFCOTA = 202603"));
    }
};

// Two runs in one month, where the second builds on what the first left: its quota totals, payment
// numbers and Bruno's open IRRF. The checks on the first run therefore have to stand before the
// second posting.
TEST_P(SociosLancamentoTest, DistribuicaoLancaPorSocioEAcumulaNoMes)
{
    // First run, 10/03/2026: Ana with agreement and IRRF, Bruno with more
    // IRRF than his division value, Carla with a health plan; Diego gets nothing.
    TSociosMGR *m = gradeDistribuicao();
    // The net must close against the division value: 60000.00 - 6000.00 - 1000.00 = 53000.00.
    linha(*m, 1, {{"BDMOVIMENTO", "60000.00"}, {"BDIRRF", "6000.00"}, {"BDCONVENIO", "1000.00"}, {"BDLIQUIDO", "53000.00"},
                  {"BDBASECALC", "60000.00"}});
    // 1000.00 - 1500.00 = -500.00: a negative net is accepted here. This row also brings its own
    // complement and document number.
    linha(*m, 2, {{"BDMOVIMENTO", "1000.00"}, {"BDIRRF", "1500.00"}, {"BDLIQUIDO", "-500.00"}, {"BDBASECALC", "1000.00"},
                  {"BDCOMPL", "Pagamento Bruno"}, {"BDDCTO", "R-2"}});
    // 20000.00 - 350.00 = 19650.00. BDTERCRE replaces the participant on the net entry, and no
    // BDBASECALC is given, so the base stays 0.
    linha(*m, 3, {{"BDMOVIMENTO", "20000.00"}, {"BDLANCPLANSAU", "502"}, {"BDVAL_TOTAL_LANC", "350.00"},
                  {"BDLIQUIDO", "19650.00"}, {"BDTERCRE", "909"}});
    soComValor(*m, "BDMOVIMENTO");
    const auto r1 = distribui(*m, 1, QDate(2026, 3, 10), true);
    EXPECT_EQ(r1.socios, 3);
    // Four entries for Ana and three each for Bruno and Carla: a part worth 0 gets no entry.
    EXPECT_EQ(r1.lancamentos, 10);
    EXPECT_GT(r1.primeiraChave, 0);

    // One debit of the full division value against one credit per part: 53000.00 net, 1000.00
    // agreement and 6000.00 IRRF, together 60000.00.
    EXPECT_EQ(lancamentosDoSocio(QStringLiteral("TOL_ZORV_TDIST_LUCRO"), QStringLiteral("BDDISTLUCRO"), 1, 1),
              (QStringList{"D20 60000.00", "C11/101 53000.00", "C12 1000.00", "C13 6000.00"}));
    // The IRRF above the division value is owed by the partner: an asset.
    EXPECT_EQ(lancamentosDoSocio(QStringLiteral("TOL_ZORV_TDIST_LUCRO"), QStringLiteral("BDDISTLUCRO"), 1, 2),
              (QStringList{"D20 1000.00", "D3 500.00", "C13 1500.00"}));
    // The health plan is credited to account 12, the same one that took Ana's agreement.
    EXPECT_EQ(lancamentosDoSocio(QStringLiteral("TOL_ZORV_TDIST_LUCRO"), QStringLiteral("BDDISTLUCRO"), 1, 3),
              (QStringList{"D20 20000.00", "C11/909 19650.00", "C12 350.00"}));
    // Bruno closes at 1500.00 and not at his 1000.00, because the 500.00 he owes is a second debit
    // beside the division value.
    EXPECT_EQ(fechamentoPorSocio(1), (QStringList{"1: 60000.00=60000.00", "2: 1500.00=1500.00", "3: 20000.00=20000.00"}));

    // Every entry: the receipt date, the fiscal book, type 47, the run's key,
    // one SPED transaction per partner; history or complement always there.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDDATA = ? AND BDCONTABILIZACAO = 1 "
                                    "AND BDTIPOLAN = 47 AND BDCHAVEONLINE = '1' AND BDTRANSACAO IS NOT NULL"),
                     {Dialect::dateValue(QDate(2026, 3, 10))}),
              10);
    // Three transactions for ten entries: the entries of one partner share a number.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT BDTRANSACAO) FROM ZORV_EMPRESAS_TLAN")), 3);
    // Ana's row has no BDCOMPL, so her four entries carry the text made from her name.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCOMPL = ?"),
                     {QStringLiteral("Recibo de distribuição de lucros para Ana Souza")}),
              4);
    // A complement typed in the row replaces that text, and it is repeated with the document on
    // all three of Bruno's entries.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCOMPL = 'Pagamento Bruno' AND BDDCTO = 'R-2'")),
              3);

    // Link rows: the entry's value on each; the partner's figures once, on
    // the division-value entry.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO T JOIN ZORV_EMPRESAS_TLAN L "
                                    "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                    "WHERE T.BDVALOR = L.BDVALOR AND T.BDCODEMPSOC = 1")),
              10);
    // The IS NULL test is needed: for an entry with only a credit, NULL <> 20 is not true, and
    // without it those rows would escape the check.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TDIST_LUCRO T JOIN ZORV_EMPRESAS_TLAN L "
                                    "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE WHERE (L.BDDEBITO IS NULL OR L.BDDEBITO <> 20) "
                                    "AND (T.BDVALORBASE <> 0 OR T.BDVALORIRRF <> 0 OR T.BDVALORCONV <> 0 OR T.BDVALORPLANSAU <> 0 "
                                    "OR T.BDVALORIRRFANT <> 0 OR T.BDVALORLIQ <> 0)")),
              0);
    // Summing works because one link row per partner holds the figures. There is no filter on the
    // distribution, so it gives these values only while the first run is the only one posted.
    auto figuras = [&](int socio) {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT SUM(BDVALORBASE), SUM(BDVALORIRRF), SUM(BDVALORCONV), SUM(BDVALORPLANSAU), "
                                                "SUM(BDVALORIRRFANT), SUM(BDVALORLIQ) FROM TOL_ZORV_TDIST_LUCRO WHERE BDCODSOC = ?"),
                                 {socio});
        QStringList out;
        if (q.next())
            for (int i = 0; i < 6; ++i)
                out << Currency::fromRaw(q.value(i).toLongLong()).toDbString(2);
        return out.join(QLatin1Char(' '));
    };
    // In order: base, IRRF, agreement, health plan, earlier IRRF and net, as they stood in the
    // grid row.
    EXPECT_EQ(figuras(1), QStringLiteral("60000.00 6000.00 1000.00 0.00 0.00 53000.00"));
    EXPECT_EQ(figuras(2), QStringLiteral("1000.00 1500.00 0.00 0.00 0.00 -500.00"));
    // The base is 0.00 although 20000.00 was distributed: it is taken from BDBASECALC and not
    // derived from the division value.
    EXPECT_EQ(figuras(3), QStringLiteral("0.00 0.00 0.00 350.00 0.00 19650.00"));

    // The month's quota rows are created from the quota in force (202601).
    EXPECT_EQ(cota(1, 202603), QStringLiteral("60000.00 6000.00 60000.00 1000.00 5706 561 202603 40.00 0.00 0.00"));
    // IRRF and base are kept whole, even where the IRRF exceeds the value; the 40.00 is the share
    // brought over from the 202601 quota.
    EXPECT_EQ(cota(2, 202603), QStringLiteral("1000.00 1500.00 1000.00 0.00 5706 561 202603 40.00 0.00 0.00"));
    // Diego was filtered out of the grid, so no quota row is created for him either.
    EXPECT_EQ(cota(4, 202603), QStringLiteral("(nenhuma)"));
    // The IRRF beyond the payment is left for later: 1500.00 - 1000.00 = 500.00.
    EXPECT_EQ(pagamentos(2), (QStringList{"202603/1 2026-03-10 1000.00 1500.00 500.00 d1"}));
    // A separate manager does the reading, so the figures come from the database and not from the
    // state of the one that posted.
    TSociosMGR *leitor = novoSociosMgr();
    EXPECT_EQ(leitor->IrrfACompensar(1, 2, 202603), sociosR("500.00"));

    // Second run in the same month: Bruno compensates 300,00 of the 500,00.
    TSociosMGR *m2 = gradeDistribuicao();
    linha(*m2, 1, {{"BDMOVIMENTO", "10000.00"}, {"BDIRRF", "1000.00"}, {"BDLIQUIDO", "9000.00"}, {"BDBASECALC", "10000.00"}});
    // Compensated IRRF lowers the net like a withholding does: 2000.00 - 300.00 = 1700.00. There
    // is no new IRRF and no base in this row.
    linha(*m2, 2, {{"BDMOVIMENTO", "2000.00"}, {"BDIRRFANT", "300.00"}, {"BDLIQUIDO", "1700.00"}});
    soComValor(*m2, "BDMOVIMENTO");
    // Zeros for the three codes, to show what a run without them does to a quota row that already
    // has them.
    const auto r2 = distribui(*m2, 2, QDate(2026, 3, 20), true, 0, 0, 0);
    // Three entries each: Ana has no agreement this time, and Bruno's compensation is an entry of
    // its own.
    EXPECT_EQ(r2.lancamentos, 6);
    // The 300.00 is credited to account 3, which was debited 500.00 in the first run, so the
    // partner's debt falls to 200.00.
    EXPECT_EQ(lancamentosDoSocio(QStringLiteral("TOL_ZORV_TDIST_LUCRO"), QStringLiteral("BDDISTLUCRO"), 2, 2),
              (QStringList{"D20 2000.00", "C11/102 1700.00", "C3 300.00"}));
    EXPECT_EQ(fechamentoPorSocio(2), (QStringList{"1: 10000.00=10000.00", "2: 2000.00=2000.00"}));
    // Amounts add up, 60000.00 + 10000.00 and 6000.00 + 1000.00, but the codes are replaced: the
    // last run's zeros turn them into null.
    EXPECT_EQ(cota(1, 202603), QStringLiteral("70000.00 7000.00 70000.00 1000.00 null null null 40.00 0.00 0.00"));
    // Only the distributed value grows, to 3000.00. The compensated 300.00 is not counted as IRRF
    // withheld in the month, which stays at 1500.00.
    EXPECT_EQ(cota(2, 202603), QStringLiteral("3000.00 1500.00 1000.00 0.00 null null null 40.00 0.00 0.00"));
    // The second payment of the month gets order 2 and leaves the first one untouched.
    EXPECT_EQ(pagamentos(1), (QStringList{"202603/1 2026-03-10 60000.00 6000.00 0.00 d1",
                                         "202603/2 2026-03-20 10000.00 1000.00 0.00 d2"}));
    EXPECT_EQ(pagamentos(2), (QStringList{"202603/1 2026-03-10 1000.00 1500.00 500.00 d1",
                                         "202603/2 2026-03-20 2000.00 0.00 0.00 d2"}));
    // The compensation is recorded under the first payment, where the IRRF came from: 500.00 -
    // 300.00 = 200.00. The payment row itself still says 500.00, so the remainder has to be read
    // from here.
    EXPECT_EQ(compensacoes(2), (QStringList{"202603/1#1 300.00 resta 200.00 d2"}));
    EXPECT_EQ(leitor->IrrfACompensar(1, 2, 202603), sociosR("200.00"));
    // The month's bases as the next computation reads them.
    EXPECT_EQ(leitor->BasesAnteriores(1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)), sociosR("70000.00"));
    // The grid is left as the caller filtered it.
    EXPECT_TRUE(m2->Socios()->Filtered());
}

// Needs IRRF left in two different months, so that the amount asked for uses up one payment and
// only part of the other.
TEST_P(SociosLancamentoTest, CompensacaoTiraDosPagamentosMaisAntigosPrimeiro)
{
    // The payments are inserted directly for partner 2, each as the first of its month;
    // BDVALORIRSEGUINTE is the amount that can be compensated.
    const QString pgto = QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDVALOR, "
                                        "BDVALORIRRETIDO, BDVALORIRSEGUINTE) VALUES (1, 2, ?, 1, ?, ?, ?)");
    // The later month goes in first, so taking the payments in order of insertion would give a
    // different result from taking them by month.
    Sql::exec(conn(), pgto, {202602, sociosR("500.00").raw(), sociosR("600.00").raw(), sociosR("250.00").raw()});
    Sql::exec(conn(), pgto, {202601, sociosR("400.00").raw(), sociosR("500.00").raw(), sociosR("100.00").raw()});
    TSociosMGR *m = gradeDistribuicao();
    // Asks for 300.00 of the 350.00 open, 100.00 from January and 250.00 from February.
    linha(*m, 2, {{"BDMOVIMENTO", "1000.00"}, {"BDIRRFANT", "300.00"}, {"BDLIQUIDO", "700.00"}});
    soComValor(*m, "BDMOVIMENTO");
    distribui(*m, 1, QDate(2026, 3, 5), true);
    // January is emptied first, 100.00 - 100.00 = 0.00; the missing 200.00 comes from February,
    // 250.00 - 200.00 = 50.00.
    EXPECT_EQ(compensacoes(2), (QStringList{"202601/1#1 100.00 resta 0.00 d1", "202602/1#1 200.00 resta 50.00 d1"}));
    EXPECT_EQ(novoSociosMgr()->IrrfACompensar(1, 2, 202603), sociosR("50.00"));
}

// With contabilizar false the run records who got how much and at which share, and touches neither
// the entries nor the quota months.
TEST_P(SociosLancamentoTest, SemContabilizarGravaSoAsParticipacoes)
{
    TSociosMGR *m = gradeDistribuicao();
    // The share is overwritten by hand, 60.00 in place of the quota's 40.00, which shows that
    // BDPERVLR is taken from the grid row.
    linha(*m, 1, {{"BDPERSOC", "60.00"}, {"BDMOVIMENTO", "600.00"}, {"BDLIQUIDO", "600.00"}});
    linha(*m, 2, {{"BDPERSOC", "40.00"}, {"BDMOVIMENTO", "400.00"}, {"BDLIQUIDO", "400.00"}});
    soComValor(*m, "BDMOVIMENTO");
    const auto r = distribui(*m, 7, QDate(2026, 3, 10), false);
    // Partners are still counted when nothing is posted, so the two results must not be read as
    // one.
    EXPECT_EQ(r.lancamentos, 0);
    EXPECT_EQ(r.socios, 2);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODSOC, BDVALOR, BDPERVLR FROM PAR_ZORV_TDIST_LUCRO "
                                                    "WHERE BDCODEMP = 1 AND BDDISTLUCRO = 7 ORDER BY BDCODSOC"));
    QStringList par;
    while (q.next())
        par << QStringLiteral("%1 %2 %3")
                   .arg(q.value(0).toInt())
                   .arg(Currency::fromRaw(q.value(1).toLongLong()).toDbString(2),
                        Currency::fromRaw(q.value(2).toLongLong()).toDbString(2));
    // Ends the open result before the next queries run on the same connection.
    q.finish();
    EXPECT_EQ(par, (QStringList{"1 600.00 60.00", "2 400.00 40.00"}));
    // Payments are checked along with entries and links, because a payment row would change the
    // IRRF open for later runs.
    for (const char *tabela : {"ZORV_EMPRESAS_TLAN", "TOL_ZORV_TDIST_LUCRO", "EMPRESAS_TSOCCOTAS_PGTO"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_EQ(cota(1, 202603), QStringLiteral("(nenhuma)"));
}

// Interest entries have both sides filled, unlike the one-sided entries of a distribution. The
// second half posts the same grid again without accounting, so it relies on the rows and filter
// set here.
TEST_P(SociosLancamentoTest, JurosSobCapitalLancaBrutoEIrrfPorSocio)
{
    // The interest run's own row is written beforehand, under the key 4 that is passed to the
    // posting.
    insereJurosSobCap(1, 4, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15));
    TSociosMGR *m = gradeJuros();
    // 200.00 gross - 35.00 IRRF = 165.00 net.
    linha(*m, 1, {{"BDBRUTO", "200.00"}, {"BDIRRF", "35.00"}, {"BDLIQUIDO", "165.00"}});
    linha(*m, 2, {{"BDBRUTO", "200.00"}, {"BDIRRF", "35.00"}, {"BDLIQUIDO", "165.00"}, {"BDCREDITO", "11"},
                  {"BDTERCRE", "702"}});
    // No IRRF in this row, so only the gross entry is expected.
    linha(*m, 3, {{"BDBRUTO", "100.00"}, {"BDLIQUIDO", "100.00"}});
    soComValor(*m, "BDBRUTO");
    TSociosMGR::ResultadoLancamentoSocios r;
    {
        Transaction tx(conn());
        // The 2 is the book checked in BDCONTABILIZACAO below, 4 is the run's key and the last
        // argument is the account credited with the IRRF.
        r = m->SetLancamentoJurosSobCap(1, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15), SociosContas::DespesaJcp,
                                        QStringLiteral("1,2,3"), 2, *m->Socios(), false, 4, true, SociosContas::Irrf);
        tx.commit();
    }
    EXPECT_EQ(r.socios, 3);
    // Two entries each for Ana and Bruno, and one for Carla, who has no IRRF.
    EXPECT_EQ(r.lancamentos, 5);
    const QString tol = QStringLiteral("TOL_ZORV_TJUROS_SOB_CAP"), col = QStringLiteral("BDJUROSSOBCAP");
    // The gross is credited to the partner's account and the IRRF debited from that same account
    // and participant, which leaves the net there: 200.00 - 35.00 = 165.00.
    EXPECT_EQ(lancamentosDoSocio(tol, col, 4, 1), (QStringList{"D30 C14/101 200.00", "D14/101 C13 35.00"}));
    // The row's own account and participant win over the register's.
    EXPECT_EQ(lancamentosDoSocio(tol, col, 4, 2), (QStringList{"D30 C11/702 200.00", "D11/702 C13 35.00"}));
    // Without an override the account is 14 and the participant 103, and no entry of 0.00 is
    // written for the IRRF.
    EXPECT_EQ(lancamentosDoSocio(tol, col, 4, 3), (QStringList{"D30 C14/103 100.00"}));
    // LIKE covers the three partners' names; all five entries carry the text, the IRRF ones
    // included.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 48 AND BDCHAVEONLINE = '4' "
                                    "AND BDCONTABILIZACAO = 2 AND BDDATA = ? AND BDCOMPL LIKE 'Juros sobre capital próprio de %'"),
                     {Dialect::dateValue(QDate(2026, 1, 15))}),
              5);
    // What the DARF reads: per partner, the entry worth the IRRF with a credit account.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP P JOIN TOL_ZORV_TJUROS_SOB_CAP T "
                                    "ON T.BDCODEMP = P.BDCODEMP AND T.BDJUROSSOBCAP = P.BDJUROSSOBCAP AND T.BDCODSOC = P.BDCODSOC "
                                    "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                    "WHERE P.BDIRRF > 0 AND L.BDVALOR = P.BDIRRF AND L.BDCREDITO IS NOT NULL")),
              2);
    // The share is compared in raw form too: Currency(40) is the 40.00 of the 202601 quota.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP WHERE BDJUROSSOBCAP = 4 AND BDCODSOC = 1 "
                                    "AND BDVALOR = ? AND BDPERVLR = ? AND BDIRRF = ?"),
                     {sociosR("200.00").raw(), Currency(40).raw(), sociosR("35.00").raw()}),
              1);
    // January already has a quota row, so the two interest columns are filled in it and the
    // distribution columns stay at zero.
    EXPECT_EQ(cota(1, 202601), QStringLiteral("0.00 0.00 0.00 0.00 null null null 40.00 200.00 35.00"));
    EXPECT_EQ(cota(3, 202601), QStringLiteral("0.00 0.00 0.00 0.00 null null null 20.00 100.00 0.00"));

    // Recorded without posting: the shares only, every time.
    insereJurosSobCap(1, 5, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15), false);
    {
        Transaction tx(conn());
        // Same grid and filter under key 5, with accounting off.
        r = m->SetLancamentoJurosSobCap(1, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15), SociosContas::DespesaJcp,
                                        QStringLiteral("1,2,3"), 1, *m->Socios(), false, 5, false, SociosContas::Irrf);
        tx.commit();
    }
    EXPECT_EQ(r.lancamentos, 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PAR_ZORV_TJUROS_SOB_CAP WHERE BDJUROSSOBCAP = 5")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_TJUROS_SOB_CAP WHERE BDJUROSSOBCAP = 5")), 0);
    // Still the five entries of run 4.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), 5);
    // Unchanged at 200.00 and 35.00: a run without accounting does not add to the quota, which
    // would otherwise show 400.00.
    EXPECT_EQ(cota(1, 202601), QStringLiteral("0.00 0.00 0.00 0.00 null null null 40.00 200.00 35.00"));
}

// Each case fails for the second partner posted, when Ana's entries have already been written, so
// the empty tables prove a rollback and not just an early check. The unbalanced case asks for a
// net of 1000.00 where 1000.00 - 100.00 gives 900.00; the compensation case asks for 10.00 with
// nothing open.
TEST_P(SociosLancamentoTest, UmaFalhaNaoDeixaNadaQuandoOChamadorDesfaz)
{
    // Ana's row is always good and posts first: the failure comes after it.
    struct Caso {
        const char *nome;
        int socio;
        // An initializer_list only points at its elements. Brace initialisation of the aggregate
        // keeps them alive as long as casos; giving Caso a constructor would leave the lists
        // dangling.
        SociosCampos campos;
        // Start of the expected message: it names the partner and, in most cases, the reason.
        const char *mensagem;
    } casos[] = {
        {"conta inexistente", 2,
         {{"BDMOVIMENTO", "1000.00"}, {"BDLIQUIDO", "1000.00"}, {"BDDEBITO", "999"}},
         "Sócio 2 - Bruno Lima Neto: "},
        {"plano de saúde sem conta de convênio", 4,
         {{"BDMOVIMENTO", "1000.00"}, {"BDLANCPLANSAU", "500"}, {"BDVAL_TOTAL_LANC", "350.00"}, {"BDLIQUIDO", "650.00"}},
         "Sócio 4 - Diego Abroad: não há conta de convênio"},
        {"valores que não fecham", 2,
         {{"BDMOVIMENTO", "1000.00"}, {"BDIRRF", "100.00"}, {"BDLIQUIDO", "1000.00"}},
         "Sócio 2 - Bruno Lima Neto: os valores não fecham"},
        {"compensação acima do que há", 2,
         {{"BDMOVIMENTO", "1000.00"}, {"BDIRRFANT", "10.00"}, {"BDLIQUIDO", "990.00"}},
         "Sócio 2 - Bruno Lima Neto: a compensação do IRRF anterior"},
        {"IRRF sem conta", 3,
         {{"BDMOVIMENTO", "1000.00"}, {"BDIRRF", "100.00"}, {"BDLIQUIDO", "900.00"}},
         "Sócio 3 - Carla Participações S.A.: não há conta de IR retido"},
    };
    for (const Caso &k : casos) {
        // Adds the case name to failures inside the loop, which would otherwise all point at the
        // same lines.
        SCOPED_TRACE(k.nome);
        TSociosMGR *m = gradeDistribuicao();
        // 5000.00 - 500.00 = 4500.00, so this row closes and gets through.
        linha(*m, 1, {{"BDMOVIMENTO", "5000.00"}, {"BDIRRF", "500.00"}, {"BDLIQUIDO", "4500.00"}, {"BDBASECALC", "5000.00"}});
        linha(*m, k.socio, k.campos);
        soComValor(*m, "BDMOVIMENTO");
        // Starts empty for each case: if nothing is thrown it stays empty and the startsWith check
        // fails.
        QString erro;
        try {
            // Key 3 serves every case, which works because the round before left no row behind.
            distribui(*m, 3, QDate(2026, 3, 10), true);
        } catch (const ESociosLancamento &e) {
            erro = e.message();
        }
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(k.mensagem))) << erro.toStdString();
        // Runs after distribui has unwound, when its transaction is already gone.
        EXPECT_EQ(linhasGravadas(), 0);
    }

    // Interest on equity with IRRF but no IRRF account.
    TSociosMGR *m = gradeJuros();
    // No IRRF in this row, so the missing account does not stop Ana and the failure waits for
    // Bruno.
    linha(*m, 1, {{"BDBRUTO", "200.00"}, {"BDLIQUIDO", "200.00"}});
    linha(*m, 2, {{"BDBRUTO", "200.00"}, {"BDIRRF", "35.00"}, {"BDLIQUIDO", "165.00"}});
    soComValor(*m, "BDBRUTO");
    QString erro;
    try {
        // Declared inside the try block, so it is destroyed before the handler runs and the checks
        // below see the database after the rollback.
        Transaction tx(conn());
        insereJurosSobCap(1, 9, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15));
        // The final 0 stands for no IRRF account; Bruno's 35.00 then has nowhere to be credited.
        m->SetLancamentoJurosSobCap(1, QDate(2026, 1, 1), QDate(2026, 1, 31), QDate(2026, 1, 15), SociosContas::DespesaJcp,
                                    QStringLiteral("1,2"), 1, *m->Socios(), false, 9, true, 0);
        tx.commit();
    } catch (const ESociosLancamento &e) {
        erro = e.message();
    }
    EXPECT_EQ(erro, QStringLiteral("Sócio 2 - Bruno Lima Neto: não há conta de IRRF."));
    EXPECT_EQ(linhasGravadas(), 0);
    // Ana's interest goes into a January quota row that already exists. A row count cannot see
    // such an update, so the column's sum has to be back at 0.
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(BDVALORJUROSSOBCAP) FROM EMPRESAS_TSOCCOTAS")), 0);
}

// TEST_P bodies run only when the suite is instantiated, here once per backend, so the same
// literals must hold on each of them.
ZORV_ON_EACH_BACKEND(SociosLancamentoTest);

} // namespace
} // namespace zorv
