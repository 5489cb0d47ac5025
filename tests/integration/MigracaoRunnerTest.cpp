// The runner of a migration from another system's spreadsheet: companies
// run one after the other through the chart and cost-centre mappings; a
// company on another cost-centre plan is not performed, unmapped lines
// stay out, a failing company does not stop the next one, and a compare
// re-run posts nothing twice.

#include "tests/platform/importacao/ImportacaoFixture.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"

#include "integration/ImportacaoMigracaoLancContabeis.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"
#include "platform/report/ReportExports.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::test;

namespace {

// Runs TImportacaoMigracaoLancContabeis on a small spreadsheet written by the fixture. The tests
// change the values given by parametros, run them with executa, and read the outcome back as text
// through corridas, lancamentos and inconsistencia, so that a failed comparison shows whole rows.
class MigracaoRunner : public ImportacaoTest {
protected:
    void SetUp() override
    {
        ImportacaoTest::SetUp();
        Connection &c = conn();
        // Company 4 keeps its books on cost-centre plan 2.
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (2, 'Outros centros')"));
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODCENTRO = 2 WHERE BDCODEMP = 4"));
        // Account 100 goes to 11 and 102 to 20, while 101 exists in the mapping without a target.
        // That is the case of an account that is known but not linked.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, "
                                    "BDCTALONDE, BDCODTPLAPARA) VALUES (1, 1, 100, '1.01.001', 11), "
                                    "(1, 1, 101, '1.01.002', NULL), (1, 1, 102, '3.01', 20)"));
        // The cost-centre mapping is preparation 2 and the chart mapping preparation 1, so using
        // one number in place of the other would find no lines.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, "
                                    "BDCTALON_DE, BDCODTPCC_PARA) VALUES (1, 2, 50, '01.01', 5), (1, 2, 51, '01.02', 6)"));
        // Layout 3: A date, B debit, C credit, D value, E complement, F cost
        // centre, G split value; data from row 2.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, "
                                    "BDA, BDB, BDC, BDD, BDE, BDF, BDG) VALUES (3, 'Outro sistema', 2, ?, ?, ?, ?, ?, ?, ?)"),
                  {int(opData), int(opDebito), int(opCredito), int(opValor), int(opComplemento), int(opCentroCusto),
                   int(opValorRateio)});
        ASSERT_TRUE(m_dir.isValid());
        m_arquivo = m_dir.filePath(QStringLiteral("livros.xlsx"));
        // Sheet row 2 names its accounts by code and row 3 by classification, and both must reach
        // 11/20. Row 2 also has a cost centre, 50, which maps to 5. Row 4 debits the unlinked 101,
        // and row 5 lies before the first date of the migration.
        planilha(m_arquivo, {{"Data", "Débito", "Crédito", "Valor", "Complemento", "Centro", "Valor CC"},
                             {"10/03/2026", "100", "102", "150,00", "Venda balcão", "50", "150,00"},
                             {"11/03/2026", "1.01.001", "3.01", "20,00", "Venda à vista", "", ""},
                             {"12/03/2026", "101", "102", "5,00", "Depósito", "", ""},
                             {"15/01/2026", "100", "102", "9,00", "Antes da migração", "", ""}});
        // Silent as it is, the list still collects its text, which the first test reads through
        // Texto.
        m_lista.SetSilencioso(true);
    }
    // Checks the balances after every test while the connection is still open, so the tests don't
    // call it themselves.
    void TearDown() override
    {
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    // Writes the rows as text cells in seven columns. A shorter row is filled up with empty
    // values, and cells beyond the seventh are left out.
    static void planilha(const QString &arquivo, const std::vector<QStringList> &linhas)
    {
        XlsxOptions o;
        // The writer's own title row is turned off because the first row given already holds the
        // titles. With both, the data would begin on row 3, while the layout starts reading on row
        // 2.
        o.header = false;
        XlsxWriter w(arquivo, o);
        std::vector<ExportColumn> cols(7);
        for (int i = 0; i < 7; ++i)
            cols[size_t(i)].title = QStringLiteral("C%1").arg(i + 1);
        w.begin(cols);
        for (const QStringList &l : linhas) {
            std::vector<QVariant> celulas(7);
            for (int i = 0; i < l.size() && i < 7; ++i)
                celulas[size_t(i)] = l[i];
            w.row(celulas);
        }
        w.finish();
    }

    // The numbers must match what SetUp inserted: chart preparation 1, cost-centre preparation 2,
    // cost-centre plan 1 and layout 3. Tests copy the result and change only what they are about.
    TParametrosTela parametros() const
    {
        TParametrosTela p;
        p.CodPlanoOnline = 7;
        p.CodPlanoContas = 1;
        p.CodMigracao = 3;
        p.Migracao = tiGerador;
        // Falls between the spreadsheet's January line and its March lines, so exactly one line is
        // too early.
        p.MigrarPartirDe = QDate(2026, 2, 1);
        p.DeParaPlanoContas = 1;
        p.UtilizarCC = true;
        p.PlanoCentro = 1;
        p.DeParaCC = 2;
        p.CodGerador = 3;
        p.Arquivo = m_arquivo;
        p.CodUsuario = 9;
        return p;
    }

    // Runs the companies (as code edits, the way the definition screen
    // hands them); answers the messages shown.
    QStringList executa(const TParametrosTela &p, const QList<int> &empresas, bool interrompe = false)
    {
        ScreenDriver d;
        QObject tela;
        // Has to outlive the runner, which holds plain pointers to the edits, and is therefore
        // declared before it.
        std::vector<std::unique_ptr<QLineEdit>> edits;
        TImportacaoMigracaoLancContabeis r(&tela);
        for (int e : empresas) {
            edits.push_back(std::make_unique<QLineEdit>(QString::number(e)));
            r.FEmpresas.append(edits.back().get());
        }
        r.SetConexao(&conn());
        r.SetParametrosTela(p);
        r.SetInconsistencias_QZM(&m_lista);
        // The break flag sits on an object reached through the runner, so Inicializar is called
        // first and the flag is already set when Execute starts.
        if (interrompe) {
            r.Inicializar();
            r.TrataMigracao()->FBreakMigracao = true;
        }
        r.Execute();
        // Nothing of the interactive import's extras reached the worker.
        if (!interrompe && !empresas.isEmpty()) {
            // Looked at only after a run that had companies to process and was not interrupted.
            const OpcoesGravacaoImportacao o = r.Worker()->OpcoesGravacao();
            EXPECT_FALSE(o.transacaoAutomatica);
            EXPECT_FALSE(o.dataFinal.isValid());
        }
        return d.messages();
    }

    QStringList corridas()
    {
        QStringList l;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDORDEM, BDCODSTATUS FROM "
                                                        "ZORV_EMP_TCONF_TLAN_MIGRACAO ORDER BY BDCODEMP, BDORDEM"));
        while (q.next())
            l << QStringLiteral("%1/%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        return l;
    }
    // "date debit/credit value complement [cost centres]" of a company's entries.
    QStringList lancamentos(int empresa)
    {
        QStringList l;
        // The inner query answers the smallest cost centre of the entry's splits, and null when it
        // has none, which is printed as empty brackets. Ordering by key gives the entries in the
        // order they were numbered.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT L.BDDATA, L.BDDEBITO, L.BDCREDITO, L.BDVALOR, L.BDCOMPL, "
                                                "(SELECT MIN(T.BDCODTPCC) FROM ZORV_EMPRESAS_TLCC T WHERE "
                                                "T.BDCODEMP = L.BDCODEMP AND T.BDCHAVE = L.BDCHAVE), L.BDTIPOLAN "
                                                "FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP = ? ORDER BY L.BDCHAVE"),
                                 {empresa});
        while (q.next())
            l << QStringLiteral("%1 %2/%3 %4 %5 [%6] t%7")
                     .arg(q.value(0).toDate().toString(Qt::ISODate))
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(moedaDaColuna(q.value(3)).toString(), q.value(4).toString())
                     .arg(q.value(5).isNull() ? QString() : q.value(5).toString())
                     .arg(q.value(6).toInt());
        return l;
    }
    QString inconsistencia(int empresa, int ordem)
    {
        // Each text is the line's key followed by the message, joined by a bar in sequence order.
        // Messages about the run as a whole carry key 0.
        QStringList l;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDINCONSISTENCIA FROM ZORV_MIGRACAO_INCONSISTENCIAS "
                                                "WHERE BDCODEMP = ? AND BDORDEM = ? ORDER BY BDSEQ"),
                                 {empresa, ordem});
        while (q.next())
            l << QStringLiteral("%1 %2").arg(q.value(0).toLongLong()).arg(q.value(1).toString());
        return l.join(QLatin1Char('|'));
    }

    QTemporaryDir m_dir;
    QString m_arquivo;
    // Belongs to the fixture and not to executa, so a test can read its text after the run is
    // over.
    TInconsistencias_QZM m_lista;
};

const QString kMigracaoRunnerSucesso = QStringLiteral("Migração de dados realizada com sucesso!");

TEST_P(MigracaoRunner, DuasEmpresasOutroPlanoDeCentroEContaSemVinculo)
{
    // Company 4 comes first on purpose: it is the one not performed, and company 1 must still be
    // migrated after it.
    EXPECT_EQ(executa(parametros(), {4, 1}), QStringList{kMigracaoRunnerSucesso});

    EXPECT_EQ(corridas(), (QStringList{QStringLiteral("1/1:2"), QStringLiteral("4/1:5")}));
    // Company 4: opened and finished on the handler, nothing imported.
    EXPECT_EQ(inconsistencia(4, 1), QStringLiteral("0 Processo não realizado pois a empresa utiliza um plano de centro "
                                                   "de custo diferente do informado para o processo."));
    EXPECT_TRUE(lancamentos(4).isEmpty());
    // Company 1: the source entries through the mappings; the unlinked
    // account's line not integrated; the line before the first date left out.
    EXPECT_EQ(lancamentos(1), (QStringList{QStringLiteral("2026-03-10 11/20 150,00 Venda balcão [5] t85"),
                                           QStringLiteral("2026-03-11 11/20 20,00 Venda à vista [] t85")}));
    // The '4' is the spreadsheet row, counted with the title row. The line keeps the source
    // account 101 and has no entry key, since nothing was posted for it.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDEBITOARQ FROM ZORV_TLAN_MIGRACAO WHERE BDCODEMP = 1 AND "
                                                 "BDSTATUS = 2 AND BDEDITCHAVE = '4' AND BDCHAVELANC IS NULL"))
                  .toString(),
              QStringLiteral("101"));
    // Key 3 is the line's place among the lines taken in, after the two that were posted.
    EXPECT_EQ(inconsistencia(1, 1), QStringLiteral("3 Conta 101 sem vínculo no de/para do plano de contas."));
    // Two posted lines and the unlinked one. The January line is not stored at all, and company 4
    // adds none.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TLAN_MIGRACAO")).toInt(), 3);
    // The screen's list: one line per company, in order.
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Empresa 4: processo não realizado. Processo não realizado pois a "
                                              "empresa utiliza um plano de centro de custo diferente do informado "
                                              "para o processo.\nAtenção: Empresa 1: migração realizada com "
                                              "inconsistências."));

    // Compared with what was migrated, the same spreadsheet posts nothing.
    TParametrosTela p = parametros();
    // The second run finds the two posted lines again and leaves them out. The unlinked line was
    // never posted, so it is reported once more, now with key 1 as the only line left, and the two
    // ignored ones are summed up under key 0.
    p.CompararLancamentos = true;
    executa(p, {1});
    EXPECT_EQ(lancamentos(1).size(), 2);
    EXPECT_EQ(inconsistencia(1, 2), QStringLiteral("1 Conta 101 sem vínculo no de/para do plano de contas.|"
                                                   "0 2 lançamento(s) já importado(s) foram ignorados."));
}

TEST_P(MigracaoRunner, SemCentroDeCustoTodasImportamEUmaEmpresaComFalhaNaoParaAsSeguintes)
{
    TParametrosTela p = parametros();
    p.UtilizarCC = false;
    // Company 99 does not exist and is put first, so the other two show that its failure did not
    // end the run. Company 4 is no longer held back by its plan, because cost centres are not
    // used.
    EXPECT_EQ(executa(p, {99, 4, 1}), QStringList{kMigracaoRunnerSucesso});
    // The run of a company that does not exist is recorded too, with status 5, and comes last only
    // because the list is sorted by code.
    EXPECT_EQ(corridas(), (QStringList{QStringLiteral("1/1:2"), QStringLiteral("4/1:2"), QStringLiteral("99/1:5")}));
    EXPECT_EQ(inconsistencia(99, 1), QStringLiteral("0 Empresa 99 não cadastrada."));
    // Whatever their cost-centre plan; the splits dropped.
    for (int e : {1, 4})
        EXPECT_EQ(lancamentos(e), (QStringList{QStringLiteral("2026-03-10 11/20 150,00 Venda balcão [] t85"),
                                               QStringLiteral("2026-03-11 11/20 20,00 Venda à vista [] t85")}))
            << e;
}

TEST_P(MigracaoRunner, ListaVaziaMostraSucessoEInterrupcaoNaoMostraNada)
{
    EXPECT_EQ(executa(parametros(), {}), QStringList{kMigracaoRunnerSucesso});
    // An interrupted run must not show the success message that even the empty list gets, and must
    // leave neither a run nor an entry behind.
    EXPECT_TRUE(executa(parametros(), {1}, true).isEmpty());
    EXPECT_TRUE(corridas().isEmpty());
    EXPECT_TRUE(lancamentos(1).isEmpty());
}

} // namespace

// Runs the three tests above once for each backend.
ZORV_ON_EACH_BACKEND(MigracaoRunner);
