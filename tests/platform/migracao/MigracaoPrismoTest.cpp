// The older line's migration manager on ";" fixture folders: entries
// posted through the chart and cost-centre mappings, opening balances,
// unmapped lines, companies not performed (no company mapping, another
// cost-centre plan, a refused posting rolled back whole), batches whose
// debits and credits differ, the compare of a second run, and the
// participant base.

#include "tests/platform/importacao/ImportacaoFixture.h"
#include "tests/support/ConferenciaSaldos.h"

#include "platform/migracao/TMigracaoLancamentosPrismoMgr.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::test;

namespace {

// Column order of every TLAN fixture row: thirteen fields, with the type after the colon where one
// is given. Empty fields still need their ";", so a row with nothing between the value and the
// last flag has eight separators after the value.
const char *const kMigPrismoCabecalho = "bdCHAVE:I;bdDATA:D;bdDEBITO:I;bdCREDITO:I;bdVALOR:N;bdCODHIS:I;bdCOMPL;bdLOTE:I;"
                                        "bdCODTERD:I;bdCODTERC:I;bdCCDEBITO:I;bdCCCREDITO:I;bdALTERADO:L";

// Writes one table as UTF-8 text, header first. Truncating lets a test call it again for the same
// table to replace the source between two runs.
void migPrismoGrava(const QString &arquivo, const QString &cabecalho, const QStringList &linhas)
{
    // QFile creates the file but not its folders, so the chain has to exist before open.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((cabecalho + u'\n' + linhas.join(u'\n') + u'\n').toUtf8());
}

// The tests write source tables with lancamentos, run the manager with executa, and read the
// result back through corridas, postados, migrados and inconsistencias. Those four turn rows into
// short texts, so a whole run can be compared with one list.
class MigracaoPrismo : public ImportacaoTest {
protected:
    // The base class goes first because conn() is used right after it. The mapping numbers
    // inserted here (1 for the chart, 2 for the cost centres) must agree with DeParaPlanoContas
    // and DeParaCC in parametros().
    void SetUp() override
    {
        ImportacaoTest::SetUp();
        Connection &c = conn();
        // Source accounts 100 -> 11 CAIXA, 101 unlinked, 102 -> 20 RECEITA,
        // 103 -> 12 CLIENTES (participants), 104 -> 10 (synthetic: refused
        // by the posting); source cost centre 50 -> 5, 51 unlinked.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, "
                                    "BDCTALONDE, BDNOMCTADE, BDCODTPLAPARA) VALUES (1, 1, 100, '1.01.001', 'Caixa', 11), "
                                    "(1, 1, 101, '1.01.002', 'Bancos', NULL), (1, 1, 102, '3.01', 'Vendas', 20), "
                                    "(1, 1, 103, '1.01.003', 'Clientes', 12), (1, 1, 104, '1', 'Ativo', 10)"));
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, "
                                    "BDCTALON_DE, BDNOMCTA_DE, BDCODTPCC_PARA) VALUES (1, 2, 50, '01.01', 'Loja', 5), "
                                    "(1, 2, 51, '01.02', 'Fábrica', NULL)"));
        // Company 1: older-line company 7, branch 0; company 3: company 8,
        // branch 1; company 4 uses another cost-centre plan; company 2 has
        // no mapping.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, BDCODFILIAL) "
                                    "VALUES (1, 7, 0), (3, 8, 1), (4, 9, 0)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (2, 'Outro plano')"));
        // This keeps company 4 apart from PlanoCentro = 1 in parametros(). Tests that want it to
        // get past that check set the column back to 1 themselves.
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODCENTRO = 2 WHERE BDCODEMP = 4"));
        ASSERT_TRUE(m_dir.isValid());
        // Only the paths are set here. The folders come into being when a test writes a table, so
        // a company without a lancamentos call has no folder at all.
        m_empresas = m_dir.path() + QStringLiteral("/QZM/ZORV/EMPRESAS");
        m_base = m_dir.path() + QStringLiteral("/QZM/KOYU/BASE");
        m_lista.SetSilencioso(true);
    }
    // The balance check runs after every test, including those whose postings were rolled back,
    // and has to come before the base class tears down.
    void TearDown() override
    {
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    // Both numbers are padded to four digits: company 7, branch 0 goes to 0007/TLAN0000.csv under
    // m_empresas. A second call for the same pair replaces the whole table.
    void lancamentos(int contabil, int filial, const QStringList &linhas)
    {
        migPrismoGrava(QStringLiteral("%1/%2/TLAN%3.csv")
                           .arg(m_empresas)
                           .arg(contabil, 4, 10, QLatin1Char('0'))
                           .arg(filial, 4, 10, QLatin1Char('0')),
                       QString::fromLatin1(kMigPrismoCabecalho), linhas);
    }

    // The common starting point, returned by value so that each test changes its own copy. Entries
    // dated before 1 February 2026 fall outside the migration and matter only when opening
    // balances are asked for.
    TParametrosTela parametros() const
    {
        TParametrosTela p;
        p.CodPlanoOnline = 7;
        p.CodPlanoContas = 1;
        p.CodMigracao = 3;
        p.Migracao = tiPrismo;
        p.MigrarPartirDe = QDate(2026, 2, 1);
        p.DeParaPlanoContas = 1;
        p.UtilizarCC = true;
        p.PlanoCentro = 1;
        p.DeParaCC = 2;
        // The folder typed in another case and with the other separator.
        p.DirEmpZorvanta = QDir::toNativeSeparators(m_dir.path()) + QStringLiteral("\\qzm\\zorv\\empresas");
        p.DirBaseTolvena = m_base;
        p.CodUsuario = 9;
        return p;
    }

    // Each call builds a new manager and deletes it after Execute, so a second run can know about
    // the first only through the database and m_lista. Connection, companies, parameters and list
    // are all handed over before Execute.
    void executa(const TParametrosTela &p, const QList<int> &empresas)
    {
        TMigracaoLancamentosPrismoMgr *m = TMigracaoLancamentosPrismoMgr::CreateMgr(&m_dono);
        m->SetConexao(&conn());
        m->SetEmpresas(empresas);
        m->SetParametrosTela(p);
        m->SetInconsistencias_QZM(&m_lista);
        m->Execute();
        delete m;
    }

    // "company:order:status" of every run, in order.
    QStringList corridas()
    {
        QStringList l;
        // Sorted by company and not by the order of execution: a run over {3, 1, 4} is read back
        // as 1, 3, 4.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDORDEM, BDCODSTATUS FROM "
                                                        "ZORV_EMP_TCONF_TLAN_MIGRACAO ORDER BY BDCODEMP, BDORDEM"));
        while (q.next())
            l << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        return l;
    }
    // Each text is the source key followed by the message, in the order of BDSEQ. Key 0 marks a
    // reason that concerns the run as a whole and not one entry. The ordem argument picks the run,
    // 1 being the company's first.
    QStringList inconsistencias(int empresa, int ordem = 1)
    {
        QStringList l;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDINCONSISTENCIA FROM ZORV_MIGRACAO_INCONSISTENCIAS "
                                                "WHERE BDCODEMP = ? AND BDORDEM = ? ORDER BY BDSEQ"),
                                 {empresa, ordem});
        while (q.next())
            l << QStringLiteral("%1 %2").arg(q.value(0).toLongLong()).arg(q.value(1).toString());
        return l;
    }
    // "edit status debit/credit [texts] posted value saldo origin" of a run.
    QStringList migrados(int empresa, int ordem = 1)
    {
        QStringList l;
        // BDCHAVE gives the order of the rows, which puts the opening balances ahead of the
        // entries in the expected lists.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDEDITCHAVE, BDSTATUS, BDDEBITO, BDCREDITO, BDDEBITOARQ, BDCREDITOARQ, "
                                                "BDCHAVELANC, BDVALOR, BDIMPSALDO, BDCHAVEORIGEM FROM ZORV_TLAN_MIGRACAO "
                                                "WHERE BDCODEMP = ? AND BDORDEM = ? ORDER BY BDCHAVE"),
                                 {empresa, ordem});
        // Only null becomes "-" here; a stored zero would show as "0", unlike the helper of the
        // same name in postados.
        auto cod = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        while (q.next())
            l << QStringLiteral("%1 s%2 %3/%4 [%5/%6] %7 %8 %9 %10")
                     .arg(q.value(0).toString())
                     .arg(q.value(1).toInt())
                     .arg(cod(q.value(2)), cod(q.value(3)), q.value(4).toString(), q.value(5).toString())
                     .arg(q.value(6).isNull() ? QStringLiteral("não-postado") : QStringLiteral("postado"))
                     .arg(moedaDaColuna(q.value(7)).toString())
                     .arg(q.value(8).toString(), q.value(9).toString());
        return l;
    }
    // "date debit/credit value history complement type [splits]" of a company's entries.
    QStringList postados(int empresa)
    {
        QStringList l;
        // Value breaks the tie between entries of one day, so 100,00 is listed before 150,00. Two
        // entries with the same date and value would have no fixed order, so the fixtures compared
        // in full avoid them.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCODTPHI, BDCOMPL, "
                                                "BDTIPOLAN, BDCODTERCEIROD, BDCODTERCEIROC FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP = ? ORDER BY BDDATA, BDVALOR"),
                                 {empresa});
        // Read whole first: PostgreSQL keeps one result open at a time.
        std::vector<QVariantList> linhas;
        while (q.next()) {
            QVariantList v;
            // The ten columns keep their SELECT positions, and v[0] to v[9] below depend on that
            // order.
            for (int i = 0; i < 10; ++i)
                v << q.value(i);
            linhas.push_back(v);
        }
        // Releases the result before the loop below opens a split query for each entry.
        q.finish();
        // Null and zero both print as "-", so the expected texts do not depend on which of the two
        // a column holds.
        auto cod = [](const QVariant &v) { return v.isNull() || v.toInt() == 0 ? QStringLiteral("-") : v.toString(); };
        for (const QVariantList &v : linhas) {
            QStringList rateios;
            // A split prints as side:centre=value. "0:5=200,00" is 200,00 on centre 5 for the
            // debit side, ordered by side and then by centre.
            QSqlQuery r = Sql::query(conn(),
                                     QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC "
                                                    "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                     {empresa, v[0]});
            while (r.next())
                rateios << QStringLiteral("%1:%2=%3").arg(r.value(0).toInt()).arg(r.value(1).toInt()).arg(
                    moedaDaColuna(r.value(2)).toString());
            l << QStringLiteral("%1 %2/%3 %4 h%5 '%6' t%7 p%8/%9 [%10]")
                     .arg(v[1].toDate().toString(QStringLiteral("dd/MM/yyyy")))
                     .arg(cod(v[2]), cod(v[3]))
                     .arg(moedaDaColuna(v[4]).toString())
                     .arg(cod(v[5]), v[6].toString())
                     .arg(v[7].toInt())
                     .arg(cod(v[8]), cod(v[9]))
                     .arg(rateios.join(u' '));
        }
        return l;
    }

    QTemporaryDir m_dir;
    QString m_empresas, m_base;
    // Shared by all the runs of one test, since executa passes the same list each time.
    TInconsistencias_QZM m_lista;
};

// Two companies of the older line and two that are not performed: the
// entries match the source through both mappings, the opening balances
// come in the day before the first date, an unmapped account leaves its
// line out (status 2), and the companies without a mapping or with another
// cost-centre plan end with their reason alone (status 5).
TEST_P(MigracaoPrismo, MigraEmpresasComMapeamentosESaldosAnteriores)
{
    // Entries 1 and 2 come before the first date and feed the opening balances only: account 100
    // gets 100 + 50 = 150 in debit, account 102 gets 100 in credit. Of the rest, 4 uses the
    // unlinked account 101 and 6 the unlinked centre 51.
    lancamentos(7, 0,
                {"1;15/01/2026;100;102;100.00;;;;;;;;F", "2;20/01/2026;100;;50.00;;;;;;;;F",
                 "3;01/02/2026;100;102;200.00;1;Venda balcão;1;;;50;;F", "4;02/02/2026;101;102;30.00;;;;;;;;F",
                 "5;03/02/2026;100;102;40.00;;;;;;;;T", "6;04/02/2026;100;102;10.00;;;;;;51;;F"});
    lancamentos(8, 1, {"9;05/02/2026;100;102;70.00;;;;;;;;F"});
    TParametrosTela p = parametros();
    p.ImplantarSaldoAnterior = true;
    p.CodHistorico = 1;
    // *T* is replaced by the date of the balance, giving "Saldo em 31/01/2026".
    p.Complemento = QStringLiteral("Saldo em *T*");
    executa(p, {1, 2, 3, 4});

    // Company 1 ends with 2 because some of its lines were left out while the others were posted;
    // company 3 had nothing to report and ends with 1.
    EXPECT_EQ(corridas(), (QStringList{"1:1:2", "2:1:5", "3:1:1", "4:1:5"}));
    // Each opening balance is a one-sided entry, with "-" for the other account. Source entries 4
    // and 6 are absent, and entry 3 carries its centre 50 as a split on centre 5.
    EXPECT_EQ(postados(1),
              (QStringList{"31/01/2026 -/20 100,00 h1 'Saldo em 31/01/2026' t85 p-/- []",
                           "31/01/2026 11/- 150,00 h1 'Saldo em 31/01/2026' t85 p-/- []",
                           "01/02/2026 11/20 200,00 h1 'Venda balcão' t85 p-/- [0:5=200,00]",
                           "03/02/2026 11/20 40,00 h- '' t85 p-/- []"}));
    // The last field identifies the source: company/branch/key for an entry,
    // company/branch/SALDO/account/date for a balance. A line left out shows "-/-" even when one
    // or both of its accounts are linked, as in entry 6. Entry 5, the one with bdALTERADO set, is
    // posted like the others but gets status 3.
    EXPECT_EQ(migrados(1),
              (QStringList{"Saldo 100 s1 11/- [100/] postado 150,00 TRUE 7/0/SALDO/100/2026-01-31",
                           "Saldo 102 s1 -/20 [/102] postado 100,00 TRUE 7/0/SALDO/102/2026-01-31",
                           "3 s1 11/20 [100/102] postado 200,00 FALSE 7/0/3",
                           "4 s2 -/- [101/102] não-postado 30,00 FALSE 7/0/4",
                           "5 s3 11/20 [100/102] postado 40,00 FALSE 7/0/5",
                           "6 s2 -/- [100/102] não-postado 10,00 FALSE 7/0/6"}));
    const QStringList inc1 = inconsistencias(1);
    // Stops here if the count is wrong, because both positions are read next.
    ASSERT_EQ(inc1.size(), 2) << inc1.join(u'\n').toStdString();
    EXPECT_TRUE(inc1[0].endsWith(QStringLiteral("Conta 101 sem vínculo no de/para do plano de contas."))) << inc1[0].toStdString();
    EXPECT_TRUE(inc1[1].endsWith(QStringLiteral("Centro de custo 51 sem vínculo no de/para do plano de centro de custo.")))
        << inc1[1].toStdString();
    EXPECT_EQ(postados(3), QStringList{"05/02/2026 11/20 70,00 h- '' t85 p-/- []"});
    // No opening balances for this company, although they were asked for: its source has nothing
    // before the first date.
    EXPECT_EQ(migrados(3), QStringList{"9 s1 11/20 [100/102] postado 70,00 FALSE 8/1/9"});
    EXPECT_EQ(inconsistencias(2), QStringList{"0 Empresa 2 sem de/para de empresas da linha Prismo."});
    EXPECT_EQ(inconsistencias(4),
              QStringList{"0 Empresa 4 utiliza plano de centro de custo diferente do plano 1 informado na migração."});
    EXPECT_TRUE(postados(2).isEmpty());
    EXPECT_TRUE(postados(4).isEmpty());
}

// A second run with the compare on posts nothing already migrated (the
// opening balances neither) and only what is new in the source.
TEST_P(MigracaoPrismo, CompararNaoLancaDuasVezes)
{
    // The first run posts three entries: one balance for each of the two accounts touched by entry
    // 1, and entry 3.
    lancamentos(7, 0, {"1;15/01/2026;100;102;100.00;;;;;;;;F", "3;01/02/2026;100;102;200.00;;;;;;;;F"});
    TParametrosTela p = parametros();
    p.ImplantarSaldoAnterior = true;
    p.CompararLancamentos = true;
    p.Complemento = QStringLiteral("Saldo anterior");
    executa(p, {1});
    ASSERT_EQ(postados(1).size(), 3);

    // The rewritten table repeats the old entries unchanged and adds key 7, so anything else
    // posted by the second run would be a duplicate.
    lancamentos(7, 0, {"1;15/01/2026;100;102;100.00;;;;;;;;F", "3;01/02/2026;100;102;200.00;;;;;;;;F",
                       "7;06/02/2026;100;102;5.00;;;;;;;;F"});
    executa(p, {1});
    // The second run of the same company takes order 2. It keeps status 1, so ignoring repeated
    // entries does not count as leaving lines out.
    EXPECT_EQ(corridas(), (QStringList{"1:1:1", "1:2:1"}));
    EXPECT_EQ(postados(1).size(), 4);
    EXPECT_EQ(migrados(1, 2), QStringList{"7 s1 11/20 [100/102] postado 5,00 FALSE 7/0/7"});
    // The three ignored are the two opening balances and entry 3, reported in one message under
    // key 0.
    EXPECT_EQ(inconsistencias(1, 2), QStringList{"0 3 lançamento(s) já importado(s) foram ignorados."});

    // Without the compare the same source is posted again.
    p.CompararLancamentos = false;
    // Two balances plus entries 3 and 7 are posted once more: 4 + 4 = 8.
    executa(p, {1});
    EXPECT_EQ(postados(1).size(), 8);
}

// Batches are checked as a whole; cost centres without "Utilizar centro de
// custo" are dropped only when asked to.
TEST_P(MigracaoPrismo, LotesComDiferencaECentrosSemUtilizarCC)
{
    // Entries 1 and 2 form batch 5, with 60 in debit against 50 in credit. Entry 3 belongs to no
    // batch and has a cost centre, so each option under test acts on its own lines.
    const QStringList fonte{"1;01/02/2026;100;;60.00;;;5;;;;;F", "2;01/02/2026;;102;50.00;;;5;;;;;F",
                            "3;02/02/2026;100;102;20.00;;;;;;50;;F"};
    const struct {
        bool comDiferenca, utilizaCC, semCCNexil;
        QStringList postados;
    } casos[] = {
        {false, true, false, {"02/02/2026 11/20 20,00 h- '' t85 p-/- [0:5=20,00]"}},
        {true, true, false,
         {"01/02/2026 -/20 50,00 h- '' t85 p-/- []", "01/02/2026 11/- 60,00 h- '' t85 p-/- []",
          "02/02/2026 11/20 20,00 h- '' t85 p-/- [0:5=20,00]"}},
        {true, false, false, {"01/02/2026 -/20 50,00 h- '' t85 p-/- []", "01/02/2026 11/- 60,00 h- '' t85 p-/- []"}},
        {true, false, true,
         {"01/02/2026 -/20 50,00 h- '' t85 p-/- []", "01/02/2026 11/- 60,00 h- '' t85 p-/- []",
          "02/02/2026 11/20 20,00 h- '' t85 p-/- []"}},
    };
    // One company per case, each with its own copy of the source.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODCENTRO = 1 WHERE BDCODEMP = 4"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TPREP_DEPARA_EMPRESAS (BDCODEMP, BDCODCONTABIL, BDCODFILIAL) "
                                     "VALUES (2, 10, 0)"));
    // The two arrays run in step with casos: position i gives the company and its source folder
    // and branch, which must match the company mapping rows.
    const int empresas[] = {1, 2, 3, 4};
    const int pastas[][2] = {{7, 0}, {10, 0}, {8, 1}, {9, 0}};
    for (int i = 0; i < 4; ++i) {
        const auto &caso = casos[i];
        const int empresa = empresas[i];
        // Adds the company number to any failure below, telling which case it came from.
        SCOPED_TRACE(empresa);
        lancamentos(pastas[i][0], pastas[i][1], fonte);
        TParametrosTela p = parametros();
        p.ImportarComDiferenca = caso.comDiferenca;
        p.UtilizarCC = caso.utilizaCC;
        p.LancSemCCNexil = caso.semCCNexil;
        executa(p, {empresa});
        EXPECT_EQ(postados(empresa), caso.postados);
        // The difference belongs to the batch, yet it is reported once for each of its entries,
        // and neither is posted.
        if (!caso.comDiferenca) {
            EXPECT_EQ(inconsistencias(empresa),
                      (QStringList{QStringLiteral("1 Lote 5 com diferença entre débito e crédito."),
                                   QStringLiteral("2 Lote 5 com diferença entre débito e crédito.")}));
        }
        // Entry 3 is left out whole rather than posted without its centre; dropping the centre
        // needs LancSemCCNexil.
        if (!caso.utilizaCC && !caso.semCCNexil) {
            EXPECT_EQ(inconsistencias(empresa),
                      QStringList{QStringLiteral("3 Lançamento com centro de custo não importado: a migração não utiliza "
                                                 "centro de custo.")});
        }
    }
    // Companies 1 and 3 each left something out, the batch and entry 3 respectively. An unbalanced
    // batch that is accepted leaves the status at 1.
    EXPECT_EQ(corridas(), (QStringList{"1:1:2", "2:1:1", "3:1:2", "4:1:1"}));
}

// With ContabilizarFilalMatriz the company takes every branch table of its
// folder, each entry keyed by its branch.
TEST_P(MigracaoPrismo, FiliaisContabilizadasNaMatriz)
{
    // Key 1 exists in both branch 0 and branch 2. If the compare looked at the key alone, the
    // second run would skip the entry of branch 2 as already migrated.
    lancamentos(7, 0, {"1;01/02/2026;100;102;10.00;;;;;;;;F"});
    lancamentos(7, 2, {"1;02/02/2026;100;102;20.00;;;;;;;;F"});
    lancamentos(7, 1, {"4;03/02/2026;100;102;30.00;;;;;;;;F"});
    TParametrosTela p = parametros();
    executa(p, {1});
    // Without the option only branch 0 is read, the one named in the company's mapping.
    EXPECT_EQ(migrados(1), QStringList{"1 s1 11/20 [100/102] postado 10,00 FALSE 7/0/1"});
    p.ContabilizarFilalMatriz = true;
    p.CompararLancamentos = true;
    executa(p, {1});
    // The branch 2 entry comes first because of its earlier date, not its branch number. The
    // displayed key gains the branch as a prefix, and the entry of branch 0 is not taken again.
    EXPECT_EQ(migrados(1, 2), (QStringList{"0002/1 s1 11/20 [100/102] postado 20,00 FALSE 7/2/1",
                                           "0001/4 s1 11/20 [100/102] postado 30,00 FALSE 7/1/4"}));
    EXPECT_EQ(postados(1).size(), 3);
}

// A posting refused halfway (an account mapped to a synthetic one) leaves
// nothing of that company but its status-5 run with the reason; the company
// migrated before it stays whole.
TEST_P(MigracaoPrismo, FalhaNoMeioDesfazAEmpresaInteira)
{
    // In company 1 the refused entry 2 stands between two valid ones, so the rollback has to undo
    // entry 1 as well as stop before entry 3.
    lancamentos(8, 1, {"9;05/02/2026;100;102;70.00;;;;;;;;F"});
    lancamentos(7, 0, {"1;01/02/2026;100;102;10.00;;;;;;;;F", "2;02/02/2026;104;102;20.00;;;;;;;;F",
                       "3;03/02/2026;100;102;30.00;;;;;;;;F"});
    // A folder the third company does not have.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODCENTRO = 1 WHERE BDCODEMP = 4"));
    // The failing company is in the middle of the list: the one before it must keep its entries
    // and the one after it must still be tried.
    executa(parametros(), {3, 1, 4});
    EXPECT_EQ(corridas(), (QStringList{"1:1:5", "3:1:1", "4:1:5"}));
    EXPECT_TRUE(postados(1).isEmpty());
    EXPECT_TRUE(migrados(1).isEmpty());
    const QStringList inc = inconsistencias(1);
    ASSERT_EQ(inc.size(), 1);
    // The reason is stored under key 0, as it speaks for the whole company, and it has to outlive
    // the rollback of the entries.
    EXPECT_TRUE(inc[0].startsWith(QStringLiteral("0 "))) << inc[0].toStdString();
    EXPECT_EQ(postados(3).size(), 1);
    const QStringList inc4 = inconsistencias(4);
    ASSERT_EQ(inc4.size(), 1);
    // The message may name either the missing table or the company folder; both forms are
    // accepted.
    EXPECT_TRUE(inc4[0].contains(QStringLiteral("TLAN0000"), Qt::CaseInsensitive)
                || inc4[0].contains(QStringLiteral("0009")))
        << inc4[0].toStdString();
}

// The participant base: customers and suppliers as asked, only active ones
// when asked, one found by its document, one created, one inconsistent;
// entries with participants take them (created once).
TEST_P(MigracaoPrismo, ParticipantesDaBaseEDosLancamentos)
{
    // With active customers and suppliers asked for, Gama drops out as inactive and Épsilon as
    // neither of the two. Alfa's document has no punctuation while Beta's has, and Delta's "123"
    // is too short to be valid.
    migPrismoGrava(m_base + QStringLiteral("/TTERCEIRO.csv"),
                   QStringLiteral("bdCODTER:I;bdNOME;bdAPELIDO;bdCNPJCPF;bdCLIENTE:L;bdFORNECEDOR:L;bdATIVO:L"),
                   {"1;Alfa Comércio;ALFA;11222333000181;T;F;T", "2;Beta Serviços;BETA2;987.654.321-00;F;T;T",
                    "3;Gama Inativa;GAMA;33.444.555/0001-10;T;F;F", "4;Delta;DELTA;123;T;F;T",
                    "5;Épsilon;EPS;44.555.666/0001-20;F;F;T"});
    // Two entries share participant 2, which must lead to one new register, and the third names
    // 99, a code missing from the base.
    lancamentos(7, 0, {"1;01/02/2026;103;102;10.00;;;;2;;;;F", "2;02/02/2026;103;102;20.00;;;;2;;;;F",
                       "3;03/02/2026;103;102;30.00;;;;99;;;;F"});
    TParametrosTela p = parametros();
    p.LancComParticipanes = true;
    p.ImpClientesTolvena = true;
    p.ImpFornecedorTolvena = true;
    p.SomentePartAtivos = true;
    // The highest code before the run; whatever is above it afterwards was created by the
    // migration.
    const int antes = Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCODTER) FROM TTERCEIRO")).toInt();
    executa(p, {1});

    // The base run is recorded under company 0, beside the run of company 1. Both end with 2, the
    // first because of Delta and the second because of participant 99.
    EXPECT_EQ(corridas(), (QStringList{"0:1:2", "1:1:2"}));
    // Beta was created once, for the entries, and found again by the base run.
    const int beta = Sql::scalar(conn(), QStringLiteral("SELECT BDCODTER FROM TTERCEIRO WHERE BDNOMETER = ?"),
                                 {QStringLiteral("Beta Serviços")})
                         .toInt();
    EXPECT_GT(beta, antes);
    // Exactly one new register: Beta is not repeated by the base run, and neither Alfa nor the
    // invalid Delta adds one.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TTERCEIRO WHERE BDCODTER > ?"), {antes}).toInt(), 1);
    // The new code appears on the debit side only, where the source had it. The entry with
    // participant 99 is not posted at all.
    EXPECT_EQ(postados(1), (QStringList{QStringLiteral("01/02/2026 12/20 10,00 h- '' t85 p%1/- []").arg(beta),
                                        QStringLiteral("02/02/2026 12/20 20,00 h- '' t85 p%1/- []").arg(beta)}));
    EXPECT_EQ(inconsistencias(1),
              QStringList{QStringLiteral("3 Participante 99 não encontrado na base do Prismo Tolvena.")});

    QStringList terceiros;
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTER, BDNOMETER, BDSTATUS FROM ZORV_TERCEIRO_MIGRACAO "
                                                    "WHERE BDCODEMP = 0 ORDER BY BDCODTER"));
    while (q.next())
        terceiros << QStringLiteral("%1 %2 s%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toInt());
    // Statuses here have their own scale: 0 for a participant accepted, whether found or created,
    // and 1 for one with an inconsistency. The filtered participants 3 and 5 leave no row.
    EXPECT_EQ(terceiros, (QStringList{"1 Alfa Comércio s0", "2 Beta Serviços s0", "4 Delta s1"}));
    QStringList incTer;
    QSqlQuery qi = Sql::query(conn(), QStringLiteral("SELECT BDCODTER, BDINCONSISTENCIA FROM ZORV_TERCEIRO_INCON_MIGRACAO "
                                                     "WHERE BDCODEMP = 0 ORDER BY BDSEQ"));
    while (qi.next())
        incTer << QStringLiteral("%1 %2").arg(qi.value(0).toInt()).arg(qi.value(1).toString());
    EXPECT_EQ(incTer, QStringList{"4 CNPJ/CPF inválido: 123."});
    // Alfa is participant 1 already (same document): no second register.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TTERCEIRO WHERE BDNOMETER = ?"),
                          {QStringLiteral("Alfa Comércio")})
                  .toInt(),
              0);
}

// The tests above are parameterized and run only once instantiated, here for each backend.
ZORV_ON_EACH_BACKEND(MigracaoPrismo);

} // namespace
