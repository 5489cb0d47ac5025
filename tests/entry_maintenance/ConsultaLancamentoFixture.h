/*
 * Sets up the database rows and process-wide host state that the entry query's tests run on, and
 * resets that state afterwards. SetUp installs the test connection as the default, fills the
 * globals, clears the entry manager's saved filter and then seeds the tables; TearDown resets the
 * globals and ends with a check of the kept balances. Tests post entries through TLancamentoMGR
 * with lanca and altera, open the query with abre, and compare what its data set lists with what
 * SQL reads from the tables. Because the state is shared by the whole process, a subclass with its
 * own TearDown has to call this one.
 */
#pragma once
// A small bookkeeping for the tests of the entry query: two companies of a
// group and one on its own, a chart, histories, cost centres, a user, and
// the entry query opened the way the host opens it (by class name, through
// the launcher).
//
//   companies  1 "Comercial Horizonte Ltda" (head office, chart 1, histories
//              1, cost centres 1), 2 its branch "Horizonte Filial Londrina",
//              3 "Serviços Aurora Ltda" (no branches, no cost centres);
//   chart 1    10 Caixa Geral, 11 Banco do Brasil S.A., 20 Clientes
//              (participants), 30 Fornecedores (participants), 50 Receita
//              de Vendas, 60 Aluguéis;
//   histories  1 "Pagamento de fornecedor", 2 "Tarifa bancária";
//   user       7 "ana", logged in; the host's company is 1.
// "Today" is 20/03/2024.

#include "entries/uLancamento.h"
#include "entry_maintenance/uConsultaLancamento.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "tests/support/TestPrinters.h"

namespace zorv::test {

class ConsultaLancamentoFixture : public DbBackendTest {
protected:
    // These codes are the very keys semeia inserts, so an entry posted with them refers to rows
    // that exist. Changing one here changes the seeded row with it, except where the SQL text
    // spells the number out.
    static constexpr int kEmpresa = 1;
    static constexpr int kFilial = 2;
    static constexpr int kOutra = 3;
    static constexpr int kUsuario = 7;
    static constexpr int kCaixa = 10;
    static constexpr int kBanco = 11;
    static constexpr int kClientes = 20;
    static constexpr int kFornecedores = 30;
    static constexpr int kReceita = 50;
    static constexpr int kAluguel = 60;

    static QDate hoje() { return QDate(2024, 3, 20); }
    // Owned here and not by a test, so that TearDown can destroy the modules at a fixed point,
    // before the default connection is cleared.
    std::unique_ptr<QObject> m_dms;   // the host's framework data modules
    TSistemas m_sistemas;             // the host's systems before the test

    void SetUp() override
    {
        // The base goes first because conn() is used from the next line on.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dms = std::make_unique<QObject>();
        createFrameworkDataModules(m_dms.get());
        TfrStatusProcesso::SetVisivel(false);
        // The date edits and the query each have their own source for the current date. Both get
        // the same fixed day, so the periods the tests expect do not depend on the day they run.
        TEdit_Date_Padrao_QZM::SetHoje(hoje());
        TfrConsultaLancamento::SetDataAtual([] { return hoje(); });
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = kUsuario;
        g.WP_NOMEUSUARIO = QStringLiteral("ana");
        g.WP_EMPRESA = kEmpresa;
        g.WP_NOMEEMPRESA = QStringLiteral("Comercial Horizonte Ltda");
        // Year and month of hoje() in one number: 2024 * 100 + 3. Keep the two in step.
        g.WP_REFERENCIA = 202403;
        // An office that also keeps the fiscal books and the payroll: the
        // query offers grouping of both integrations.
        m_sistemas = g.WP_SISTEMAS;
        g.WP_SISTEMAS = TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Fiscal, TTypeSistema::Folha};
        for (const char *classe : {"TfrLancamento", "TfrConsultaLancamento"})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe))) {
                // Registration is skipped for a class already in the registry, since an earlier
                // test of the same process may have added it.
                if (QLatin1String(classe) == QLatin1String("TfrLancamento"))
                    uLancamento_Initialization();
                else
                    uConsultaLancamento_Initialization();
            }
        // The filter kept between two openings of the query lives in static members, so one left
        // by an earlier test would otherwise come back in the next test's list.
        TLancamentoMGR::FSalvaFazFiltro = false;
        TLancamentoMGR::FSalvaConsultaSQL = TComandoSql();
        TLancamentoMGR::FSalvaCodEmp_Mes_ano.clear();
        TLancamentoMGR::FSalvaEdSearch.clear();
        semeia();
    }

    void TearDown() override
    {
        // An invalid date and an empty function take the place of the fixed day, so that it does
        // not reach tests built on other fixtures.
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        TfrConsultaLancamento::SetDataAtual({});
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = 0;
        g.WP_NOMEUSUARIO.clear();
        g.WP_EMPRESA = 0;
        g.WP_NOMEEMPRESA.clear();
        g.WP_REFERENCIA = 0;
        g.WP_SISTEMAS = m_sistemas;
        // Reverse order of SetUp: the modules were created with the default connection in place
        // and go before it is cleared.
        m_dms.reset();
        Connection::setDefaultConnection(nullptr);
        // Runs after each test of the fixture, whatever the test itself checked. It is handed
        // conn() directly, so it works with the default connection already cleared, but it has to
        // come before the base tears the database down.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // The chart, the cost centres and the histories go in before the companies, whose rows carry
    // their codes.
    void semeia()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (?, ?, ?)"),
                  {kUsuario, QStringLiteral("ana"), QStringLiteral("Ana Lima")});
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // Each of these rows goes in with BDTIPCTA 1 and level 4, unlike the single 'ATIVO' row
        // above them, which has 0 and level 1. Names are read as UTF-8 because of accents such as
        // the one in "Aluguéis"; the classifications are plain ASCII.
        const struct {
            int codigo;
            const char *cls;
            const char *nome;
            const char *apelido;
            int participante;
        } contas[] = {
            {kCaixa, "1.1.01.001", "Caixa Geral", "CAIXA", 0},
            {kBanco, "1.1.01.002", "Banco do Brasil S.A.", "BB", 0},
            {kClientes, "1.1.02.001", "Clientes", "CLIENTES", 1},
            {kFornecedores, "2.1.01.001", "Fornecedores", "FORNEC", 1},
            {kReceita, "3.1.01.001", "Receita de Vendas", "VENDAS", 0},
            {kAluguel, "4.1.01.001", "Aluguéis", "ALUGUEL", 0},
        };
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, 1, '1', 'ATIVO', 'ATIVO', "
                                    "0, 0, 1, 0)"));
        for (const auto &a : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 1, 0, 4, ?)"),
                      {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome), QString::fromUtf8(a.apelido),
                       a.participante});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                    "(1, 1, 'Pagamento de fornecedor', 'FALSE'), (1, 2, ?, 'TRUE')"),
                  {QStringLiteral("Tarifa bancária")});
        // Ten values are bound; chart 1 and histories 1 are fixed in the text for all three
        // companies. A null QVariant stands for no head office and, in company 3, for no cost
        // centres.
        const QString empresas = QStringLiteral(
            "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
            "BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)");
        Sql::exec(c, empresas,
                  {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
                   QStringLiteral("11.222.333/0001-81"), QVariant(), 1, 1, QStringLiteral("Curitiba"),
                   QStringLiteral("PR"), QStringLiteral("2015-01-01")});
        // The head office code kEmpresa makes this a branch of company 1, which is why a query
        // opened on company 1 lists its entries too.
        Sql::exec(c, empresas,
                  {kFilial, QStringLiteral("Horizonte Filial Londrina"), QStringLiteral("HORIZONTE LDA"),
                   QStringLiteral("11.222.333/0002-62"), kEmpresa, 1, 1, QStringLiteral("Londrina"),
                   QStringLiteral("PR"), QStringLiteral("2015-01-01")});
        Sql::exec(c, empresas,
                  {kOutra, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"),
                   QStringLiteral("44.555.666/0001-10"), QVariant(), QVariant(), QVariant(), QStringLiteral("Maringá"),
                   QStringLiteral("PR"), QStringLiteral("2018-06-01")});
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER) VALUES "
                                    "(100, 'Comercial Alfa Ltda', 'ALFA', '12.345.678/0001-95')"));
    }

    // Posts an entry through the entry manager (kept balances included).
    qint64 lanca(QDate data, int debito, int credito, const QString &valor, const QString &complemento = QString(),
                 int empresa = kEmpresa, int tipo = 1, std::vector<RateioCentroCusto> rateios = {})
    {
        // No connection is given to this manager, unlike the one in altera, so posting relies on
        // the default connection from SetUp.
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        // Amounts are text with a decimal comma, as a user types them: "1234,56" is later shown by
        // the grid as "1.234,56".
        l.valor = Currency::parse(valor);
        l.complemento = complemento;
        l.tipoLancamento = tipo;
        // Fixed for each posted entry, so the history description in the query starts with
        // "Pagamento de fornecedor".
        l.historico = 1;
        l.rateios = std::move(rateios);
        const qint64 chave = mgr.Lancar(l);
        // The user is written in a second step, on the stored row. The company goes along because
        // the key alone does not identify an entry. If altera cannot find the row, the test is
        // marked as failed but the key is still returned.
        altera(chave, QStringLiteral("BDCODUSU"), kUsuario, empresa);
        return chave;
    }
    // Sets a column of a stored entry through the entry manager, so the
    // kept balances follow a column they depend on.
    void altera(qint64 chave, const QString &coluna, const QVariant &valor, int empresa = kEmpresa)
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&conn());
        mgr.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                        {empresa, chave});
        // Leaves altera alone, not the test that called it: the failure is recorded and the caller
        // runs on. The macro also needs a function returning void.
        ASSERT_FALSE(mgr.IsEmpty());
        mgr.Edit();
        mgr.FN(coluna).SetValue(valor);
        mgr.Post();
        mgr.Commit();
    }
    // Reads the stored row and not the grid, so no reload is needed first. The column name is
    // pasted into the SQL, as an identifier cannot be bound; pass only literal names.
    QVariant campo(qint64 chave, const QString &coluna, int empresa = kEmpresa)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(coluna),
                           {empresa, chave});
    }
    qint64 conta(const QString &sql, const QVariantList &params = {})
    {
        // A null or non-numeric result turns into 0 here, so use it for counts and not to tell
        // null from zero.
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    // Read together with existe: a deleted entry gives 1 here and 0 there, a refused deletion the
    // opposite.
    qint64 lixeira(qint64 chave, int empresa = kEmpresa)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                     {empresa, chave});
    }
    qint64 existe(qint64 chave, int empresa = kEmpresa)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                     {empresa, chave});
    }
    // The entry query from the host menu.
    TfrConsultaLancamento *abre(ScreenDriver &d, const TListaObj &params = TListaObj())
    {
        // Without parameters the query takes its company from WP_EMPRESA, so a test that wants
        // another company has to change the global before this call.
        return d.open<TfrConsultaLancamento>(QStringLiteral("TfrConsultaLancamento"), params);
    }
    // The keys listed, in the grid's order.
    static QList<qint64> chaves(TfrConsultaLancamento *q)
    {
        QList<qint64> r;
        ClientDataSet &ds = q->FLancamentoDAO->DataSet();
        // Fetched in full first, so the count covers the whole list and not just the rows loaded
        // so far. Keys are unique only within a company, so the result may hold one twice.
        ds.FetchAll();
        for (int i = 0; i < ds.VisibleCount(); ++i)
            r << ds.ValueAt(i, ds.FieldIndex(u"BDCHAVE")).toLongLong();
        return r;
    }
    // Moves the grid to the entry of that key.
    static void posiciona(TfrConsultaLancamento *q, qint64 chave, int empresa = kEmpresa)
    {
        // A miss fails the test but returns only from this helper; the caller goes on with the
        // grid on whatever row it had.
        ASSERT_TRUE(q->FLancamentoDAO->DataSet().Locate(QStringLiteral("BDCODEMP;BDCHAVE"), {empresa, chave}));
    }
    // Selects a column of the grid.
    static void coluna(TfrConsultaLancamento *q, const QString &campo)
    {
        q->grGrid->SetSelectedIndex(q->grGrid->GetColunaPorNome(campo));
    }
};

} // namespace zorv::test
