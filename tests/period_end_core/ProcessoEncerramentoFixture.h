/*
 * Builds the surroundings a closing needs before each test and takes them down in reverse
 * afterwards. Setting up publishes the connection, creates the data modules, replaces host globals
 * and the dialog service, and seeds the company last. Tests then shape entries with entrada(),
 * post them with lanca(), start from opcoesAno() and read results with count(). A derived SetUp
 * must call this one first, because the owner, the dialogs and the chart exist only after it.
 */
#pragma once
// A company ready to be closed, on every backend:
//
//   1 "Matriz Encerra" head office (chart 1, history plan 1, cost-centre
//     plan 1, online plan 7), branch 2 "Filial Encerra" (same plans).
//
// Chart 1 (classification order):
//   1 "1" ATIVO · 2 "1.1.01" Caixa · 5 "2" PASSIVO/PL · 6 "2.3.01" Lucros
//   · 7 "2.3.02" Prejuízos · 8 "2.3.03" Resultado do exercício (the
//   counterpart) · 10 "3" RECEITAS · 11 "3.1" · 12 "3.1.1" · 13 "3.1.1.01"
//   Vendas · 14 "3.2" · 15 "3.2.01" Outras receitas · 20 "4" DESPESAS
//   · 21 "4.1.01" Custos.
// Cost centres: plan 1 centre 1 "Adm"; plan 2 centre 1 "Velho".
//
// Entries are posted through the entry store with a SPED transaction
// number (unless told otherwise); every test ends by comparing the kept
// balances with a rebuild. The scripted dialog service is installed.

#include "period_end/ProcessoEncerramento.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace zorv {

// The default connection, the host globals and the dialog service belong to the whole process, so
// two of these tests cannot run at once in one process.
class ProcessoEncerramentoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Comes before the data modules and the seeding, so code that asks for the default
        // connection finds this test's database.
        Connection::setDefaultConnection(&conn());
        m_owner = std::make_unique<QObject>();
        m_modules = createFrameworkDataModules(m_owner.get());
        // A copy by value, taken before the fields below change; TearDown writes it back whole.
        m_globais = hostGlobals();
        hostGlobals().WP_REFERENCIA = 202412;
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ANA");
        auto d = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to the dialog service on the next line.
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
        inc = std::make_unique<TInconsistencias_QZM>();
        inc->SetSilencioso(true);
        seed();
    }
    void TearDown() override
    {
        // Runs first, while the entries and the connection are still there to rebuild the balances
        // from.
        ConfereSaldos(conn());
        // Must come before the previous service is put back: that destroys the scripted one and
        // leaves dialogs dangling.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        inc.reset();
        setDialogService(std::move(m_dialogosAnteriores));
        // Deletes what was created under owner() while the default connection is still set.
        m_owner.reset();
        hostGlobals() = m_globais;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    QObject *owner() const { return m_owner.get(); }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        // A null result reads as 0. Tests also use this to fetch a single number, not only a
        // COUNT.
        return Sql::scalar(conn(), sql, params).toLongLong();
    }

    // One entry of value reais; livro 0 both books; transacao 0 leaves it without one.
    Lancamento entrada(const QDate &data, int debito, int credito, qint64 reais, int livro = 1, qint64 transacao = 1,
                       int empresa = 1)
    {
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        // Whole reais become cents: 1000 is stored as 100000 cents.
        l.valor = Currency::fromCents(reais * 100);
        l.contabilizacao = livro;
        l.historico = 1;
        l.transacao = transacao;
        return l;
    }
    // Posts through the entry store instead of plain INSERTs, so the kept balances move with the
    // entries and the comparison in TearDown holds. The vector is a copy, so the caller's entries
    // stay as they were.
    void lanca(std::vector<Lancamento> ls)
    {
        std::unique_ptr<TLancamentoMGR> m(TLancamentoMGR::CreateMgr(owner()));
        m->SetConnection(&conn());
        m->LancarLote(ls);
    }

    // The options of a manual closing of 2024 of every result title, with
    // counterpart 8 and the result transferred to 6 / 7.
    TOpcoesEncerramento opcoesAno(int contabilizacao = ceTodos) const
    {
        TOpcoesEncerramento op;
        op.Empresa = 1;
        op.Periodicidade = peManual;
        op.DataInicial = QDate(2024, 1, 1);
        op.DataFinal = QDate(2024, 12, 31);
        op.DataLancamento = QDate(2024, 12, 31);
        op.Contabilizacao = contabilizacao;
        op.Conta = 8;
        op.Historico = 1;
        op.Complemento = QStringLiteral("Zeramento");
        op.Contrapartida = true;
        // The titles "3" and "4"; the accounts that receive entries, 13, 15 and 21, lie beneath
        // them.
        op.ContasMarcadas = {10, 20};
        // The same name as in the host globals; prompts that address the user start with "ANA, ".
        op.NomeUsuario = QStringLiteral("ANA");
        return op;
    }

    // Zeroing entries (type 10) and closing rows in the database.
    qint64 zeramentos() { return count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDTIPOLAN = 10")); }
    qint64 encerramentos() { return count(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE")); }

    // Not owned, and valid only until TearDown puts the earlier service back.
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TInconsistencias_QZM> inc;

private:
    void seed()
    {
        Connection &c = conn();
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
                                           "BDCODCENTROS, BDCODPLANOONLINE) VALUES (?, ?, ?, 1, 1, 1, 7)");
        // The head office has a null BDCODMATRIZ, while the branch below points to company 1.
        Sql::exec(c, emp, {1, QStringLiteral("Matriz Encerra"), QVariant()});
        Sql::exec(c, emp, {2, QStringLiteral("Filial Encerra"), 1});
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Zeramento')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Atual')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (2, 'Antigo')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (1, 1, '1', 'Adm', 1, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (2, 1, '1', 'Velho', 1, 1)"));
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                             "BDGRUPOCTA, BDNIVEL) VALUES (1, ?, ?, ?, ?, ?, ?)");
        struct Conta {
            int codigo;
            const char *cl, *nome;
            int tipo, grupo;
        };
        // Type 0 is a title and type 1 an account that takes entries. Groups 4 and 5 are revenue
        // and expense, the result accounts that a closing brings to zero.
        const Conta contas[] = {
            {1, "1", "ATIVO", 0, 1},          {2, "1.1.01", "Caixa", 1, 1},
            {5, "2", "PASSIVO", 0, 2},        {6, "2.3.01", "Lucros", 1, 2},
            {7, "2.3.02", "Prejuízos", 1, 2}, {8, "2.3.03", "Resultado do exercício", 1, 2},
            {10, "3", "RECEITAS", 0, 4},      {11, "3.1", "Receita bruta", 0, 4},
            {12, "3.1.1", "Vendas", 0, 4},    {13, "3.1.1.01", "Vendas de mercadorias", 1, 4},
            {14, "3.2", "Outras", 0, 4},      {15, "3.2.01", "Outras receitas", 1, 4},
            {20, "4", "DESPESAS", 0, 5},      {21, "4.1.01", "Custos", 1, 5},
        };
        for (const Conta &k : contas) {
            const QString cl = QString::fromUtf8(k.cl);
            Sql::exec(c, conta,
                      {k.codigo, cl, QString::fromUtf8(k.nome), k.tipo, k.grupo, int(cl.count(QLatin1Char('.'))) + 1});
        }
    }

    std::unique_ptr<QObject> m_owner;
    FrameworkDataModules m_modules;
    HostGlobals m_globais;
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

} // namespace zorv
