/*
 * Seeds a small accounting database for each budget test and offers helpers that post entries and
 * store budget rows. SetUp points process-wide state (default connection, clock, date edits, user
 * code) at the test, then inserts users, accounts, centres and companies; TearDown checks the
 * balances while that state still stands, then undoes it. Entries go through the accounting
 * manager and budget rows through the budget manager, so both take the application's own saving
 * path. The seed holds no entries or budget rows: a test calls lancaMovimento() or orcamento() for
 * what it needs.
 */
#pragma once
// A small company with a year of hand-worked entries, for the budget tests.
//
//   companies  1 "Comercial Horizonte Ltda" (chart 1, cost-centre plan 1),
//              3 "Serviços Aurora Ltda" (chart 1, no cost-centre plan);
//   chart 1    10 Caixa Geral (asset), 50 Receita de Vendas (revenue),
//              60 Aluguéis (expense);
//   centres    1 "Administrativo", 2 "Comercial", 12 "Filial Norte" (plan 1).
//
// Entries of company 1 posted by lancaMovimento() (2024):
//   10/01 D60 C10 1.000,00 (splits: centre 1 600,00, centre 2 400,00)
//   20/01 D60 C10   200,00
//   05/02 D60 C10   400,00      12/02 D10 C60 100,00 (a reversal)
//   14/02 D10 C50   300,00 (fiscal book)
//   10/03 D60 C10   150,00
//   15/05 D60 C10   700,00 (after the reference month of the fixed clock)
// so account 60 moves 1.200 / 300 / 150 / 0 / (700) and centre 1 600 in January.
// "Today" is 15/04/2024: reference month 202404.

#include "entries/TZORV_EMPRESAS_TORCMGR.h"
#include "entries/uConsultaLancOrcamento.h"
#include "entries/uLancamentoOrcamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Relogio.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QDate>

#include <memory>

namespace zorv::test {

// Joined with a separator line, so a failed comparison prints readable text and shows where one
// element ends and the next begins.
inline std::string txt(const QStringList &linhas) { return linhas.join(QStringLiteral("\n----\n")).toStdString(); }
inline std::string txt(const QString &texto) { return texto.toStdString(); }

// Derived tests are run per backend through ZORV_ON_EACH_BACKEND, so the SQL here has to work on
// both SQLite and PostgreSQL.
class OrcamentoFixture : public DbBackendTest {
protected:
    // These codes must agree with the rows SetUp inserts and with the literals in the tests'
    // expected texts, such as "Conta - 60".
    static constexpr int kEmpresa = 1;
    static constexpr int kSemCentros = 3;
    static constexpr int kCaixa = 10;
    static constexpr int kReceita = 50;
    static constexpr int kAluguel = 60;
    static QDate hoje() { return QDate(2024, 4, 15); }

    void SetUp() override
    {
        // The base runs first because conn() is used from the next line on.
        DbBackendTest::SetUp();
        // lanca() builds its manager without naming a connection, so it depends on this default.
        Connection::setDefaultConnection(&conn());
        m_relogio = std::make_unique<TRelogioFixo>(hoje());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(hoje());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        // The registry is one instance for the whole process; a screen registered by an earlier
        // test is still there and is not registered twice.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamentoOrcamento")))
            uLancamentoOrcamento_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancOrcamento")))
            uConsultaLancOrcamento_Initialization();

        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // Type 0 is the heading ATIVO, type 1 the accounts the tests post to; group 3 goes with
        // revenue and 4 with expense.
        const struct {
            int codigo;
            const char *cls;
            const char *nome;
            int tipo;
            int grupo;
        } contas[] = {{1, "1", "ATIVO", 0, 0},
                      {kCaixa, "1.1.01.001", "Caixa Geral", 1, 0},
                      {kReceita, "3.1.01.001", "Receita de Vendas", 1, 3},
                      {kAluguel, "4.1.01.001", "Aluguéis", 1, 4}};
        for (const auto &a : contas) {
            const QString cls = QString::fromLatin1(a.cls);
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 0)"),
                      {a.codigo, cls, QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10), a.tipo, a.grupo,
                       int(cls.count(QLatin1Char('.'))) + 1});
        }
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1), (1, 12, '12', 'Filial Norte', 'NORTE', 1, 1)"));
        const QString empresas = QStringLiteral(
            "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, "
            "BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, 1, ?, ?, '2015-01-01')");
        Sql::exec(c, empresas,
                  {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
                   QStringLiteral("11.222.333/0001-81"), 1, 1});
        // Null variants store NULL in both centre columns, which is what leaves this company
        // without a cost-centre plan.
        Sql::exec(c, empresas,
                  {kSemCentros, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"),
                   QStringLiteral("44.555.666/0001-10"), QVariant(), QVariant()});
    }

    void TearDown() override
    {
        // Whatever the test posted, the kept balances must match a rebuild.
        ConfereSaldos(conn());
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        m_relogio.reset();
        hostGlobals().WP_CODIGOUSUARIO = 0;
        // Cleared before the base TearDown, so the default does not outlive the test's connection.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Posts for company 1 only. The amount is text with a decimal comma, and book 0 stands for
    // both books, 1 for fiscal.
    qint64 lanca(QDate data, int debito, int credito, const char *valor, int livro = 0,
                 std::vector<RateioCentroCusto> rateios = {})
    {
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = kEmpresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.valor = Currency::parse(QString::fromLatin1(valor));
        l.contabilizacao = livro;
        l.complemento = QStringLiteral("Movimento do orçamento");
        l.rateios = std::move(rateios);
        return mgr.Lancar(l);
    }

    void lancaMovimento()
    {
        // The splits add up to the entry: 600,00 + 400,00 = 1000,00, and 60 + 40 percent.
        lanca(QDate(2024, 1, 10), kAluguel, kCaixa, "1000,00", 0,
              {{0, 1, 1, Currency::parse(QStringLiteral("600,00")), 60.0},
               {0, 1, 2, Currency::parse(QStringLiteral("400,00")), 40.0}});
        lanca(QDate(2024, 1, 20), kAluguel, kCaixa, "200,00");
        lanca(QDate(2024, 2, 5), kAluguel, kCaixa, "400,00");
        // Debit and credit are swapped, so February of account 60 nets 400 - 100 = 300.
        lanca(QDate(2024, 2, 12), kCaixa, kAluguel, "100,00");
        lanca(QDate(2024, 2, 14), kCaixa, kReceita, "300,00", 1);
        lanca(QDate(2024, 3, 10), kAluguel, kCaixa, "150,00");
        lanca(QDate(2024, 5, 15), kAluguel, kCaixa, "700,00");
    }

    // A budget row stored through the manager, as the screen stores it.
    void orcamento(int conta, qint64 centro, int livro, const std::array<const char *, 12> &meses,
                   int empresa = kEmpresa, int ano = 2024)
    {
        std::unique_ptr<TZORV_EMPRESAS_TORCMGR> m(TZORV_EMPRESAS_TORCMGR::CreateMgr(nullptr, true));
        m->SetConnection(&conn());
        m->SelectVazio();
        m->Append();
        m->FN("BDCODEMP").SetAsInteger(empresa);
        m->FN("BDANO").SetAsInteger(ano);
        m->FN("BDCODTPLA").SetAsInteger(conta);
        m->FN("BDCODTPCC").SetAsInteger(centro);
        m->FN("BDCONTABILIZACAO").SetAsInteger(livro);
        // Month numbers are padded to two digits: i = 0 fills BDMES01, i = 11 fills BDMES12.
        for (int i = 0; i < 12; ++i)
            m->FN(QStringLiteral("BDMES%1").arg(i + 1, 2, 10, QLatin1Char('0')))
                .SetAsCurrency(Currency::parse(QString::fromLatin1(meses[std::size_t(i)])));
        m->FN("BDCODPLAPADRAO").SetAsInteger(1);
        // Any company other than 1 gets centre plan 0 here, not NULL as in its TEMPRESAS row.
        m->FN("BDCODCENTRO").SetAsInteger(empresa == kEmpresa ? 1 : 0);
        m->Post();
        // The duplicate rule is checked in Commit, and EOrcamentoDuplicado is not caught here: a
        // test that seeds a clashing row fails at this call.
        m->Commit();
    }

    // Counts rows of every company, year and book, read from the table and not from a manager's
    // row set.
    int linhasOrcamento()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TORC")).toInt();
    }

private:
    // Reset explicitly in TearDown, since the fixture's destructor would run only after the base
    // TearDown.
    std::unique_ptr<TRelogioFixo> m_relogio;
};

} // namespace zorv::test
