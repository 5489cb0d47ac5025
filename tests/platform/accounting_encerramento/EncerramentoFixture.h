/*
 * Prepares the database that year-end closing tests start from and turns what a closing leaves
 * behind into amounts and text that can be compared. SetUp writes the chart, centres and companies
 * with plain SQL, then posts the movement through the entry manager, and last creates the closing
 * manager, all on one connection. opcoes gives the parameters of a closing, while saldo,
 * pecasNaoZeradas and lancamentosZeramento read its effect straight from the tables, without going
 * through the manager under test. TearDown checks the kept balances once more while the connection
 * is still open.
 */
#pragma once
// A company with a branch for the year-end closing tests.
//
// Chart 10 (classification, kind, group):
//   1 "1" Ativo (title)            11 "1.1" Caixa        13 "1.2" Clientes
//   2 "2" Passivo (title)          21 "2.1" Fornecedores
//   3 "3" PL (title)               31 "3.1" Lucros acumulados   32 "3.2" Prejuízos acumulados
//   4 "4" Receitas (title, 04)     40 "4.1" Operacionais (title)  400 "4.1.1" Vendas (title)
//        41 "4.1.1.01" Mercadorias (participants)   42 "4.1.1.02" Serviços   43 "4.2" Financeiras
//   5 "5" Despesas (title, 05)     50 "5.1" Operacionais (title)
//        51 "5.1.01" Aluguel   52 "5.1.02" Salários   53 "5.10" Outras despesas
//   9 "9" Outros (title, 09)       91 "9.1" Apuração do resultado (the counterpart)
// Cost centres: plan 5 (centres 10, 11), plan 6 (centre 60, not the
// companies' plan). Company 1 is the head office, 2 its branch.
//
// The entries (book in brackets; "cc" a split on the result side):
//   company 1
//     2023-06-10  Caixa / Mercadorias p7          1000,00 [0]
//     2024-01-15  Caixa / Mercadorias p7           500,00 [0] cc10 300,00
//     2024-02-10  Caixa / Mercadorias p8           200,00 [1]
//     2024-03-05  Aluguel / Caixa                  150,00 [0] cc10 100,00, cc11 50,00
//     2024-05-20  Salários / Caixa                 400,00 [2] cc11 400,00
//     2024-07-01  Caixa / Serviços                 250,00 [0]
//     2024-08-01  Outras despesas / Caixa           30,00 [0]
//     2024-09-10  Caixa / Financeiras              100,00 [0] cc10 100,00
//     2024-09-10  Financeiras / Caixa              100,00 [0] cc11 100,00   (zero in total, not per centre)
//     2024-11-11  Clientes p7 / Mercadorias p7     600,00 [0]
//   company 2
//     2024-04-01  Caixa / Serviços                 800,00 [0] cc11 800,00
//     2024-10-01  Aluguel / Caixa                  300,00 [1]
//
// Results of 2024 closing "4,5" (all history up to 31/12/2024):
//   company 1 fiscal    (books 0+1): revenue 2550,00, expenses 180,00 -> profit 2370,00
//   company 1 corporate (books 0+2): revenue 2350,00, expenses 580,00 -> profit 1770,00
//   company 2 fiscal: 800,00 - 300,00 = 500,00;  company 2 corporate: 800,00

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

// These are account codes, not classifications, and the two do not sort alike: ctVendas is 400 but
// stands above ctMercadorias, 41. The enum is unscoped over int so the values go directly into SQL
// parameters and integer lists.
enum : int {
    ctCaixa = 11,
    ctClientes = 13,
    ctLucro = 31,
    ctPrejuizo = 32,
    ctReceitas = 4,
    ctOperacionais = 40,
    ctVendas = 400,
    ctMercadorias = 41,
    ctServicos = 42,
    ctFinanceiras = 43,
    ctDespesas = 5,
    ctDespOperacionais = 50,
    ctAluguel = 51,
    ctSalarios = 52,
    // Classification 5.10 starts with the same text as 5.1 but is its sibling, not its child.
    // Matching children by bare prefix, without the dot, would count this account under
    // ctDespOperacionais.
    ctOutras = 53,
    ctOutros = 9,
    ctApuracao = 91,
};
constexpr int kPlanoCCEnc = 5;
constexpr int kOutroPlanoCCEnc = 6;

// Reads the database form with a decimal point, as in 1000.00, not the comma form used on screen.
// The result is dereferenced at once, so the text must be a valid amount.
inline Currency Rs(const char *db) { return *Currency::tryParseDb(QString::fromLatin1(db)); }

// Each test gets its own companies, movement and managers. The kept balances are not inserted by
// hand: they come from posting through lan, so the readers below see what real entries produce.
class EncerramentoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Accounts, centres and companies must exist before the entries that refer to them are
        // posted.
        criaCadastros();
        lan = std::make_unique<TLancamentoMGR>(nullptr);
        // lancaMovimento posts through lan, so the connection is set before it runs.
        lan->SetConnection(&conn());
        lancaMovimento();
        mgr = std::make_unique<TEncExercicioMGR>(nullptr);
        mgr->SetConnection(&conn());
    }
    void TearDown() override
    {
        // Both managers hold on to the connection given in SetUp, so they go first. The balance
        // check still needs the database and therefore comes before the base TearDown.
        mgr.reset();
        lan.reset();
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // Writes parents before children: the chart before its accounts, the centre plans before their
    // centres, the head office before the branch that points to it.
    void criaCadastros()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano de teste')"));
        // Kind 0 is a title and kind 1 an account that takes entries. The counterpart 9.1 lies
        // outside titles 4 and 5, so closing those two does not take in the account it posts
        // against.
        const struct {
            int code;
            const char *cl;
            const char *name;
            int kind;
            int group;
        } chart[] = {
            {1, "1", "Ativo", 0, 0},
            {ctCaixa, "1.1", "Caixa", 1, 0},
            {ctClientes, "1.2", "Clientes", 1, 0},
            {2, "2", "Passivo", 0, 1},
            {21, "2.1", "Fornecedores", 1, 1},
            {3, "3", "Patrimônio líquido", 0, 2},
            {ctLucro, "3.1", "Lucros acumulados", 1, 2},
            {ctPrejuizo, "3.2", "Prejuízos acumulados", 1, 2},
            {ctReceitas, "4", "Receitas", 0, 3},
            {ctOperacionais, "4.1", "Receitas operacionais", 0, 3},
            {ctVendas, "4.1.1", "Vendas", 0, 3},
            {ctMercadorias, "4.1.1.01", "Vendas de mercadorias", 1, 3},
            {ctServicos, "4.1.1.02", "Vendas de serviços", 1, 3},
            {ctFinanceiras, "4.2", "Receitas financeiras", 1, 3},
            {ctDespesas, "5", "Despesas", 0, 4},
            {ctDespOperacionais, "5.1", "Despesas operacionais", 0, 4},
            {ctAluguel, "5.1.01", "Aluguel", 1, 4},
            {ctSalarios, "5.1.02", "Salários", 1, 4},
            {ctOutras, "5.10", "Outras despesas", 1, 4},
            {ctOutros, "9", "Outros", 0, 5},
            {ctApuracao, "9.1", "Apuração do resultado", 1, 5},
        };
        for (const auto &a : chart)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1,
                       a.code == ctMercadorias || a.code == ctClientes ? 1 : 0});
        for (int plano : {kPlanoCCEnc, kOutroPlanoCCEnc})
            Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (?, 'Centros')"), {plano});
        // Classification 1 is a title in plan 5 but a centre that takes splits in plan 6, so a
        // centre has to be looked up together with its plan.
        const struct {
            int plano, code;
            const char *cl;
            int kind;
        } centros[] = {{kPlanoCCEnc, 1, "1", 0}, {kPlanoCCEnc, 10, "1.01", 1}, {kPlanoCCEnc, 11, "1.02", 1}, {kOutroPlanoCCEnc, 60, "1", 1}};
        for (const auto &cc : centros)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {cc.plano, cc.code, QString::fromLatin1(cc.cl), QStringLiteral("Centro %1").arg(cc.code), cc.kind});
        // The head office leaves BDCODMATRIZ unset; the value 1 in the next insert is what makes
        // company 2 its branch.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS) "
                                    "VALUES (1, 'Matriz', 10, 5, 5)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, "
                                    "BDCODMATRIZ) VALUES (2, 'Filial', 10, 5, 5, 1)"));
    }

    // Builds an entry without posting it. Participant 0 stands for none, and fields not set here
    // keep the defaults of Lancamento.
    Lancamento entrada(int emp, const QDate &d, int deb, int tdeb, int cre, int tcre, const char *valor, int livro,
                       std::vector<RateioCentroCusto> rateios = {})
    {
        Lancamento l;
        l.empresa = emp;
        l.data = d;
        l.debito = deb;
        l.terceiroDebito = tdeb;
        l.credito = cre;
        l.terceiroCredito = tcre;
        l.valor = Rs(valor);
        l.contabilizacao = livro;
        l.complemento = QStringLiteral("Movimento");
        l.rateios = std::move(rateios);
        return l;
    }
    // Side 0 is the debit and 1 the credit. Mind the names: the field centro takes the plan, while
    // the centre itself goes into tpcc.
    static RateioCentroCusto cc(int lado, int centro, const char *valor, int plano = kPlanoCCEnc)
    {
        RateioCentroCusto r;
        r.debCre = lado;
        r.centro = plano;
        r.tpcc = centro;
        r.valor = Rs(valor);
        return r;
    }

    void lancaMovimento()
    {
        // Fiscal revenue of company 1 is 1000 + 500 + 200 + 250 + 600 = 2550, with the two
        // Financeiras entries cancelling out, and expenses are 150 + 30 = 180. The entry of 2023
        // counts because nothing closed it before. The sale of 500,00 puts 300,00 in centre 10 and
        // leaves 200,00 without a centre, so a closing has to handle partly split amounts as well.
        std::vector<Lancamento> v{
            entrada(1, QDate(2023, 6, 10), ctCaixa, 0, ctMercadorias, 7, "1000.00", 0),
            entrada(1, QDate(2024, 1, 15), ctCaixa, 0, ctMercadorias, 7, "500.00", 0, {cc(1, 10, "300.00")}),
            entrada(1, QDate(2024, 2, 10), ctCaixa, 0, ctMercadorias, 8, "200.00", 1),
            entrada(1, QDate(2024, 3, 5), ctAluguel, 0, ctCaixa, 0, "150.00", 0, {cc(0, 10, "100.00"), cc(0, 11, "50.00")}),
            entrada(1, QDate(2024, 5, 20), ctSalarios, 0, ctCaixa, 0, "400.00", 2, {cc(0, 11, "400.00")}),
            entrada(1, QDate(2024, 7, 1), ctCaixa, 0, ctServicos, 0, "250.00", 0),
            entrada(1, QDate(2024, 8, 1), ctOutras, 0, ctCaixa, 0, "30.00", 0),
            entrada(1, QDate(2024, 9, 10), ctCaixa, 0, ctFinanceiras, 0, "100.00", 0, {cc(1, 10, "100.00")}),
            entrada(1, QDate(2024, 9, 10), ctFinanceiras, 0, ctCaixa, 0, "100.00", 0, {cc(0, 11, "100.00")}),
            entrada(1, QDate(2024, 11, 11), ctClientes, 7, ctMercadorias, 7, "600.00", 0),
            entrada(2, QDate(2024, 4, 1), ctCaixa, 0, ctServicos, 0, "800.00", 0, {cc(1, 11, "800.00")}),
            entrada(2, QDate(2024, 10, 1), ctAluguel, 0, ctCaixa, 0, "300.00", 1),
        };
        // The whole movement is posted as one batch, so a new entry belongs in the list above, and
        // the totals in the header have to follow it.
        lan->LancarLote(v);
    }

    // The options of an annual closing of 2024 of "4,5" against 9.1 with the
    // transfer to 3.1 / 3.2.
    static TParametrosTelaEnc opcoes(int livro, bool contrapartida, const QString &ini = QStringLiteral("01/01/2024"),
                                     const QString &fim = QStringLiteral("12/31/2024"))
    {
        TParametrosTelaEnc p;
        // Company 1 is both the company and the head office. The struct is returned by value, so a
        // test can change any option without affecting another.
        p.Matriz = 1;
        p.Empresa = 1;
        p.PlanoCentroCusto = kPlanoCCEnc;
        p.PlanoContas = 10;
        // Dates are text with the month first, so 12/31/2024 is the last day of the year. The end
        // date also serves as the date of the closing entries and of the transfer.
        p.DataInicial = ini;
        p.DataFinal = fim;
        p.DataLancamento = fim;
        p.Conta = ctApuracao;
        p.Complemento = QStringLiteral("Zeramento");
        p.Lote = QStringLiteral("Z1");
        p.Contrapartida = contrapartida;
        // The transfer is always on here, while the counterpart is left to the caller, so both
        // ways of closing can be run with otherwise equal options.
        p.Transferencia = true;
        p.DataTransferenc = fim;
        p.Lucro = ctLucro;
        p.Prejuizo = ctPrejuizo;
        p.ComplementoTrans = QStringLiteral("Transferência do resultado");
        p.LoteTrans = QStringLiteral("T1");
        p.Contabilizacao = livro;
        p.ContasZerar = QStringLiteral("4,5");
        return p;
    }

    // The balance on the day of an account of a company in a book (signed,
    // debit minus credit), from the kept balances; participant -1: all.
    Currency saldo(int emp, int conta, int livro, const QDate &ate, int terceiro = -1)
    {
        // The values follow the order of the question marks below; the participant is added last
        // because its condition is. Balances are kept by month, so a day in the middle of a month
        // takes in that whole month.
        QVariantList params{emp, conta, anoMesDe(ate), livro};
        // Book 0 belongs to every book, so it is always added to the one asked for. Mercadorias of
        // company 1 in the fiscal book up to December 2024 gives -2300,00 before a closing:
        // 2100,00 of book 0 and 200,00 of book 1, all credits. With no rows the sum is null and
        // COALESCE makes it zero.
        QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(BDVLRDEB - BDVLRCRE), 0) AS BIGINT) FROM ZORV_SALDOS "
                                     "WHERE BDCODEMP = ? AND BDCODTPLA = ? AND BDANOMES <= ? AND BDCONTABILIZACAO IN (0, ?)");
        // Participant 0 is a real filter, for the balance without a participant, which is why the
        // value for all is negative.
        if (terceiro >= 0) {
            sql += QStringLiteral(" AND BDCODTERCEIRO = ?");
            params << terceiro;
        }
        return Currency::fromRaw(Sql::scalar(conn(), sql, params).toLongLong());
    }
    // Gives a number that sorts by time across years: 202312 comes before 202401.
    static int anoMesDe(const QDate &d) { return d.year() * 100 + d.month(); }

    // Every non-zero piece (participant or cost centre) of the result
    // accounts of a company and book up to the month of ate, as text; empty
    // when the closing left them all at zero.
    QStringList pecasNaoZeradas(int emp, int livro, const QDate &ate, const QList<int> &contas)
    {
        // Looks at pieces because an account can be zero in total and still be open inside. Before
        // a closing Financeiras nets to zero, yet centre 10 holds -100,00 and centre 11 holds
        // 100,00, and both are reported.
        QStringList out;
        // Shared by both queries, which must therefore keep the same order of placeholders:
        // company, month, book, then the accounts.
        QVariantList base{emp, anoMesDe(ate), livro};
        QString in;
        // Adds one question mark per account, so the values stay bound parameters and only the
        // length of the list enters the SQL text.
        for (int c : contas) {
            in += (in.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("?");
            base << c;
        }
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODTPLA, BDCODTERCEIRO, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) FROM ZORV_SALDOS "
                                                "WHERE BDCODEMP = ? AND BDANOMES <= ? AND BDCONTABILIZACAO IN (0, ?) AND BDCODTPLA IN (%1) "
                                                "GROUP BY BDCODTPLA, BDCODTERCEIRO")
                                     .arg(in),
                                 base);
        // Pieces that net to zero are skipped, so a closed account does not show up merely because
        // it has rows.
        while (q.next())
            if (q.value(2).toLongLong() != 0)
                out << QStringLiteral("conta %1 participante %2: %3")
                           .arg(q.value(0).toInt())
                           .arg(q.value(1).toInt())
                           .arg(Currency::fromRaw(q.value(2).toLongLong()).toDbString(2));
        // The same test by cost centre, grouped by plan as well, since a centre code has meaning
        // only within its plan.
        QSqlQuery r = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODTPLA, BDCODCENTRO, BDCODTPCC, CAST(SUM(BDVLRDEB - BDVLRCRE) AS BIGINT) "
                                                "FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? AND BDANOMES <= ? AND BDCONTABILIZACAO IN (0, ?) "
                                                "AND BDCODTPLA IN (%1) GROUP BY BDCODTPLA, BDCODCENTRO, BDCODTPCC")
                                     .arg(in),
                                 base);
        while (r.next())
            if (r.value(3).toLongLong() != 0)
                out << QStringLiteral("conta %1 centro %2/%3: %4")
                           .arg(r.value(0).toInt())
                           .arg(r.value(1).toInt())
                           .arg(r.value(2).toInt())
                           .arg(Currency::fromRaw(r.value(3).toLongLong()).toDbString(2));
        return out;
    }
    static QList<int> contasResultado()
    {
        // The accounts under titles 4 and 5 that take entries. Titles hold no entries of their
        // own, and the counterpart 91 is left out because it receives the result.
        return {ctMercadorias, ctServicos, ctFinanceiras, ctAluguel, ctSalarios, ctOutras};
    }

    // The closing entries as text, one line each (splits included), sorted:
    // what two ways of closing must both post.
    QStringList lancamentosZeramento(const QString &condicao = QStringLiteral("L.BDCHAVEZER IS NOT NULL"))
    {
        QStringList out;
        // The condition goes into the SQL as it is, so it has to be written against the alias L.
        // BDCHAVE is read to find the splits but stays out of the text, so the same entries posted
        // under other keys compare equal.
        QSqlQuery q = Sql::query(
            conn(), QStringLiteral("SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, L.BDTIPOLAN, L.BDCONTABILIZACAO, COALESCE(L.BDDEBITO, 0), "
                                   "COALESCE(L.BDCODTERCEIROD, 0), COALESCE(L.BDCREDITO, 0), COALESCE(L.BDCODTERCEIROC, 0), L.BDVALOR, "
                                   "COALESCE(L.BDLOTE, ''), COALESCE(L.BDCOMPL, '') FROM ZORV_EMPRESAS_TLAN L WHERE %1")
                        .arg(condicao));
        // The rows are copied out and the query finished before the splits are read, so no result
        // is still open on the connection while further queries run for each entry.
        std::vector<std::vector<QVariant>> linhas;
        while (q.next()) {
            std::vector<QVariant> v;
            for (int i = 0; i < q.record().count(); ++i)
                v.push_back(q.value(i));
            linhas.push_back(std::move(v));
        }
        q.finish();
        for (const std::vector<QVariant> &l : linhas) {
            const auto valor = [&l](int i) { return l.at(std::size_t(i)); };
            QStringList rateios;
            // Ordered by side, plan and centre, so the order in which splits were stored does not
            // alter the line. A credit of 300,00 in centre 10 of plan 5 reads 1:5/10=300.00.
            QSqlQuery r = Sql::query(conn(),
                                     QStringLiteral("SELECT BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC "
                                                    "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY 1, 2, 3"),
                                     {valor(0), valor(1)});
            while (r.next())
                rateios << QStringLiteral("%1:%2/%3=%4")
                               .arg(r.value(0).toInt())
                               .arg(r.value(1).toInt())
                               .arg(r.value(2).toInt())
                               .arg(Currency::fromRaw(r.value(3).toLongLong()).toDbString(2));
            // The last three texts are filled in by a single arg call, so a percent sign in a
            // batch name or description is not mistaken for a placeholder.
            out << QStringLiteral("emp %1 %2 tipo %3 livro %4 D %5/%6 C %7/%8 %9 lote %10 %11 [%12]")
                       .arg(valor(0).toInt())
                       .arg(Dialect::toDate(valor(2)).toString(Qt::ISODate))
                       .arg(valor(3).toInt())
                       .arg(valor(4).toInt())
                       .arg(valor(5).toInt())
                       .arg(valor(6).toInt())
                       .arg(valor(7).toInt())
                       .arg(valor(8).toInt())
                       .arg(Currency::fromRaw(valor(9).toLongLong()).toDbString(2))
                       .arg(valor(10).toString(), valor(11).toString(), rateios.join(QLatin1Char(' ')));
        }
        // The query sets no order, so sorting makes two lists comparable. Equal lines are kept,
        // and an entry posted twice therefore shows.
        out.sort();
        return out;
    }

    // Takes a complete statement that yields one number, not a table name.
    qint64 conta(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }

    std::unique_ptr<TLancamentoMGR> lan;
    std::unique_ptr<TEncExercicioMGR> mgr;
};

} // namespace zorv::test
