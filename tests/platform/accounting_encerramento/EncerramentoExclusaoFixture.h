#pragma once
// A small group of companies for the undo of closings: a chart (plan 10)
// with revenue and expense titles and analytic accounts, an equity
// counterpart and profit/loss accounts; cost-centre plan 5; company 1 the
// head office, 2 its branch, 3 a company of its own. Each gets a year of
// result entries in every book, with participants and cost-centre splits,
// and entries of the next year that no closing of the year may touch.

#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zorv::test::encexcl {

enum : int {
    kCaixa = 11,          // 1.1       asset
    kResultado = 31,      // 2.1       equity: the closings' counterpart
    kLucros = 32,         // 2.2       equity: profit
    kPrejuizos = 33,      // 2.3       equity: loss
    kReceitas = 4,        // 4         title
    kVendas = 41,         // 4.1       revenue, takes participants
    kServicos = 42,       // 4.2       revenue
    kDespesas = 5,        // 5         title
    kAluguel = 51,        // 5.1       expense
    kSalarios = 52,       // 5.2       expense
};
constexpr int kPlano = 10;
constexpr int kPlanoCC = 5;
constexpr int kUsuario = 7;

inline Currency Rs(const char *texto) { return Currency::parse(QString::fromUtf8(texto)); }

class EncerramentoExclusaoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        m_usuarioAntes = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_CODIGOUSUARIO = kUsuario;
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        const struct {
            int code;
            const char *cl;
            const char *name;
            int kind;
            int group;
        } plano[] = {
            {1, "1", "Ativo", 0, 0},       {kCaixa, "1.1", "Caixa", 1, 0},       {2, "2", "Patrimônio", 0, 2},
            {kResultado, "2.1", "Resultado do exercício", 1, 2},                  {kLucros, "2.2", "Lucros", 1, 2},
            {kPrejuizos, "2.3", "Prejuízos", 1, 2},                               {kReceitas, "4", "Receitas", 0, 3},
            {kVendas, "4.1", "Vendas", 1, 3}, {kServicos, "4.2", "Serviços", 1, 3}, {kDespesas, "5", "Despesas", 0, 4},
            {kAluguel, "5.1", "Aluguel", 1, 4}, {kSalarios, "5.2", "Salários", 1, 4},
        };
        for (const auto &a : plano)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1, a.code == kVendas ? 1 : 0});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (5, 'Centros')"));
        for (const auto &[code, cl, kind] : {std::tuple{1, "1", 0}, std::tuple{10, "1.01", 1}, std::tuple{11, "1.02", 1}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (5, ?, ?, ?, ?)"),
                      {code, QString::fromUtf8(cl), QStringLiteral("Centro %1").arg(code), kind});
        for (const auto &[emp, matriz] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, "
                                     "BDCODMATRIZ) VALUES (?, ?, 10, 5, 5, ?)"),
                      {emp, QStringLiteral("Empresa %1").arg(emp), matriz > 0 ? QVariant(matriz) : QVariant()});
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'ANA')"), {kUsuario});

        mgr = std::make_unique<TLancamentoMGR>(nullptr);
        mgr->SetConnection(&c);
        for (int emp : {1, 2, 3})
            lancaMovimento(emp);
    }

    void TearDown() override
    {
        mgr.reset();
        ConfereSaldos(conn());
        hostGlobals().WP_CODIGOUSUARIO = m_usuarioAntes;
        DbBackendTest::TearDown();
    }

    static Lancamento entrada(int emp, const QDate &data, int debito, int credito, const char *valor, int livro)
    {
        Lancamento l;
        l.empresa = emp;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.valor = Rs(valor);
        l.contabilizacao = livro;
        l.complemento = QStringLiteral("Movimento");
        return l;
    }

    // A year of results in every book, with participants and splits, and
    // the first days of the next year. Amounts differ per company so that a
    // company's entries never stand in for another's.
    void lancaMovimento(int emp)
    {
        const QString f = QString::number(emp);
        std::vector<Lancamento> lote;
        Lancamento venda = entrada(emp, QDate(2024, 3, 10), kCaixa, kVendas, "1000,00", 0);
        venda.valor *= emp;
        venda.terceiroCredito = 5;
        lote.push_back(venda);
        Lancamento venda2 = entrada(emp, QDate(2024, 7, 2), kCaixa, kVendas, "250,10", 1);
        venda2.terceiroCredito = 6;
        lote.push_back(venda2);
        lote.push_back(entrada(emp, QDate(2024, 9, 30), kCaixa, kServicos, "333,33", 2));
        Lancamento aluguel = entrada(emp, QDate(2024, 4, 5), kAluguel, kCaixa, "600,00", 0);
        aluguel.rateios = {{0, 0, 10, Rs("400,00"), 0}, {0, 0, 11, Rs("150,00"), 0}};   // 50,00 without centre
        lote.push_back(aluguel);
        Lancamento salarios = entrada(emp, QDate(2024, 11, 30), kSalarios, kCaixa, "420,00", 1);
        salarios.rateios = {{0, 0, 11, Rs("420,00"), 0}};
        lote.push_back(salarios);
        lote.push_back(entrada(emp, QDate(2024, 12, 20), kSalarios, kCaixa, "80,00", 2));
        lote.push_back(entrada(emp, QDate(2025, 1, 15), kCaixa, kVendas, "77,00", 0));
        for (Lancamento &l : lote)
            l.complemento += QLatin1Char(' ') + f;
        mgr->LancarLote(lote);
    }

    // One closing of 2024 by the engine, as the closing run makes it: in
    // its own transaction, companies and book as given.
    QStringList encerra(int empresa, const QList<int> &filiais, int livro, bool contrapartida = true,
                        bool transferencia = true)
    {
        TEncExercicioMGR enc(nullptr);
        enc.SetConnection(&conn());
        TParametrosTelaEnc &p = enc.ParametrosTela;
        p.Empresa = empresa;
        p.Matriz = empresa;
        p.PlanoContas = kPlano;
        p.PlanoCentroCusto = kPlanoCC;
        p.DataInicial = QStringLiteral("01/01/2024");
        p.DataFinal = QStringLiteral("12/31/2024");
        p.DataLancamento = QStringLiteral("12/31/2024");
        p.Conta = kResultado;
        p.Complemento = QStringLiteral("Zeramento");
        p.Contrapartida = contrapartida;
        p.Transferencia = transferencia;
        p.DataTransferenc = QStringLiteral("12/31/2024");
        p.Lucro = kLucros;
        p.Prejuizo = kPrejuizos;
        p.ComplementoTrans = QStringLiteral("Transferência");
        p.Contabilizacao = livro;
        p.ContasZerar = QStringLiteral("%1,%2").arg(kReceitas).arg(kDespesas);
        TInconsistencias_QZM inc;
        Transaction tx(conn());
        const bool zerou = enc.EncerrarExercicio(&inc, filiais, false);
        tx.commit();
        EXPECT_TRUE(zerou);
        EXPECT_EQ(inc.Count(), 0);
        return enc.FChavesZeramento.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // A closing made by hand, for the undo alone: every result entry of
    // 2024 in books 0 and livro is zeroed against the counterpart by a
    // type-10 entry of that book (same participant, the splits on the
    // other side), the entries marked with the key, the row and its
    // accounts written. Returns the key.
    qint64 encerraManual(int empresa, int livro, qint64 chave)
    {
        Connection &c = conn();
        std::vector<Lancamento> lote;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDDATA <= ? "
                                                "AND BDCHAVEZER IS NULL AND (BDCONTABILIZACAO = 0 OR BDCONTABILIZACAO = ?) ORDER BY BDCHAVE"),
                                 {empresa, QStringLiteral("2024-12-31"), livro});
        std::vector<qint64> origem;
        while (q.next())
            origem.push_back(q.value(0).toLongLong());
        for (qint64 k : origem) {
            const Lancamento o = *mgr->Ler(empresa, k);
            Lancamento z;
            z.empresa = empresa;
            z.data = QDate(2024, 12, 31);
            z.valor = o.valor;
            z.contabilizacao = livro;
            z.tipoLancamento = 10;
            z.complemento = QStringLiteral("Zeramento");
            z.chaveZer = chave;
            if (o.credito >= kVendas) {          // revenue on the credit side
                z.debito = o.credito;
                z.terceiroDebito = o.terceiroCredito;
                z.credito = kResultado;
            } else if (o.debito >= kVendas) {    // expense on the debit side
                z.debito = kResultado;
                z.credito = o.debito;
                z.terceiroCredito = o.terceiroDebito;
                for (RateioCentroCusto r : o.rateios)
                    if (r.debCre == 0) {
                        r.debCre = 1;
                        z.rateios.push_back(r);
                    }
            } else {
                continue;
            }
            lote.push_back(z);
        }
        Transaction tx(c);
        mgr->LancarLote(lote);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                                 "BDCONTABILIZACAO, BDDATALANCZER, BDCODTPLA, BDCODUSU, BDCODPLANOS) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {empresa, chave, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), livro,
                   QStringLiteral("2024-12-31"), kResultado, kUsuario, kPlano});
        for (int cta : {kReceitas, kDespesas})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_TENCEXE_CONTAS (BDCODEMP, BDCHAVEZER, BDCODPLAPADRAO, BDCTAENC, BDTIPO) "
                                     "VALUES (?, ?, 10, ?, 0)"),
                      {empresa, chave, cta});
        tx.commit();
        return chave;
    }

    // The closings of a company, by key.
    QList<QPair<int, qint64>> encerramentos(int empresa)
    {
        QList<QPair<int, qint64>> out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODEMP, BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE WHERE BDCODEMP = ? "
                                                "ORDER BY BDCHAVEZER"),
                                 {empresa});
        while (q.next())
            out.append({q.value(0).toInt(), q.value(1).toLongLong()});
        return out;
    }

    qint64 conta(const QString &tabela, const QString &onde = QString(), const QVariantList &params = {})
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                               (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
                           params)
            .toLongLong();
    }

    // Every row of the entry, split and kept-balance tables, every column,
    // as sorted text: two pictures are equal exactly when the tables are.
    QString retrato()
    {
        QStringList out;
        for (const char *tabela : {"ZORV_EMPRESAS_TLAN", "ZORV_EMPRESAS_TLCC", "ZORV_SALDOS", "ZORV_SALDOS_ANO",
                                   "ZORV_SALDOS_CC", "ZORV_TENCEXE_CONTAS", "ZORV_EMPRESAS_TENCEXE"}) {
            QStringList linhas;
            QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabela));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.record().fieldName(i) + QLatin1Char('=') +
                                (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                linhas << cols.join(QLatin1Char(';'));
            }
            std::sort(linhas.begin(), linhas.end());
            out << QStringLiteral("== ") + QString::fromLatin1(tabela) << linhas;
        }
        return out.join(QLatin1Char('\n'));
    }

    std::unique_ptr<TLancamentoMGR> mgr;

private:
    int m_usuarioAntes = 0;
};

} // namespace zorv::test::encexcl
