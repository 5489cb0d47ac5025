/*
 * Builds a small accounting database and the distribution object under test, and gives the tests
 * short helpers to add rows, load the grid and read it back. SetUp points the default connection,
 * the host globals and the dialog service at test values, seeds the chart, then creates mgr and
 * dist; TearDown checks balances and dialogs and undoes those settings. A test adds partners with
 * socio(), then earlier payments or distributions if it needs them, then calls carrega(). Rows
 * that a load should see must be inserted before it. linha(), campo() and grava() share the grid's
 * one cursor and move it.
 */
#pragma once
// A company with partners ready for a profit distribution, on every backend.
//
//   Company 1 "Empresa Sócios" (chart 1, history plan 1, online plan 7),
//   branch 2 "Filial Sócios" (same plans).
//
// Chart 1:
//   1 "1" ATIVO · 2 "1.1.01" Caixa · 3 "1.1.02" IR a compensar de sócios
//   · 5 "2" PASSIVO · 6 "2.1.01" Dividendos a pagar · 7 "2.1.02" IRRF a
//   recolher · 8 "2.1.03" Convênios a pagar · 9 "2.1.04" Sócios (requires a
//   participant) · 10 "2.3" PATRIMÔNIO · 11 "2.3.01" Lucros acumulados (the
//   distribution account) · 20 "3" RECEITAS · 21 "3.1.01" Vendas · 22
//   "3.9.01" Lucro apurado (formula CONTA(21)-CONTA(31)) · 30 "4" DESPESAS
//   · 31 "4.1.01" Custos.
// Groups: 0 asset, 1 liability, 2 equity, 3 revenue, 4 expense.
//
// Partners are added by the tests (socio()), each with accounts 6 (net),
// 8 (agreement), 7 (IRRF), 3 (IR to compensate) unless told otherwise and
// a quota from 202001. Withholding on distributions: the seeded rows are
// replaced by a test row — resident individuals, 10 % of a month above
// R$ 50.000,00 from 01/01/2025.
//
// The host's month is 202601; the user is "ANA", full name "Ana Souza".
// The scripted dialog service is installed. Every test ends by comparing
// the kept balances with a rebuild.

#include "period_end/DistribuicaoLucros.h"
#include "period_end/TZORV_TDIST_LUCROMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace zorv {

// Amounts are written the Brazilian way, dot for thousands and comma for decimals: "1.234,5678" is
// 1234.5678, with four decimals kept.
inline Currency dlR(const char *texto) { return Currency::parse(QString::fromUtf8(texto)); }

// A typed value of January 2026, receipt on the 20th, fiscal book, posted
// from account 11.
inline TOpcoesDistribuicao opcoesDistribuicaoTeste(const char *valor)
{
    TOpcoesDistribuicao o;
    o.empresa = 1;
    o.cidadeEmpresa = 3550308;
    // A test that moves the run to another month changes all three dates, as the December 2025
    // tests do. The quota row is expected under the month of the receipt, here 202601.
    o.dataInicial = QDate(2026, 1, 1);
    o.dataFinal = QDate(2026, 1, 31);
    o.dataRecibo = QDate(2026, 1, 20);
    // Book 0 in the options and the header appears as BDCONTABILIZACAO 1 on the entries: the
    // posting test counts entries with any other value and expects none.
    o.contabilizacao = 0;
    o.conta = 11;
    o.tipoSaldo = tsdValorInformado;
    o.valor = dlR(valor);
    o.possuiConfigPadrao = true;
    o.chartOfAccounts = 1;
    o.nomeUsuario = QStringLiteral("Ana Souza");
    return o;
}

// One partner for socio(). The constructor takes what the tests vary; the account fields keep
// their defaults unless changed on the object before the call. A number of 0 or less is stored as
// null, so irRetido = 0 gives a partner without that account.
struct SocioTeste {
    SocioTeste(int codigo_, const QString &nome_, const QString &documento_, bool exterior_, int cidade_,
               Currency percentual_)
        : codigo(codigo_), nome(nome_), documento(documento_), exterior(exterior_), cidade(cidade_),
          percentual(percentual_)
    {
    }
    int codigo = 0;
    QString nome;
    QString documento;
    bool exterior = false;
    int cidade = 3550308;
    Currency percentual;
    // The participants default to none, which is enough for accounts 6 and 8. Account 9 is the
    // seeded one that requires a participant.
    int conta = 6, participante = 0, contaConvenio = 8, participanteConvenio = 0;
    int irRetido = 7, irCompensar = 3;
    // Left unset it is an invalid date, which socio() stores as null.
    QDate saida;
};

class DistribuicaoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // conn() belongs to the base fixture, so the base goes first.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_owner = std::make_unique<QObject>();
        m_modules = createFrameworkDataModules(m_owner.get());
        // Copied before the assignments below because TearDown writes this copy back; taken later
        // it would carry test values into the next test.
        m_globais = hostGlobals();
        hostGlobals().WP_REFERENCIA = 202601;
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ANA");
        // The options carry the same name in nomeUsuario, and the messages the tests expect begin
        // with it.
        hostGlobals().WP_NOMECOMPLETOUSUARIO = QStringLiteral("Ana Souza");
        auto d = std::make_unique<ScriptedDialogs>();
        // Keep the plain pointer before ownership moves to the dialog service. It stays valid
        // until TearDown installs the previous service.
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
        inc = std::make_unique<TInconsistencias_QZM>();
        inc->SetSilencioso(true);
        seed();
        mgr.reset(TSociosMGR::CreateMgr(m_owner.get()));
        mgr->SetConnection(&conn());
        dist = std::make_unique<TDistribuicaoLucros>(conn(), *mgr);
    }
    void TearDown() override
    {
        // Runs while the connection is still open, and also after tests whose run was refused or
        // undone, so those must leave right balances too.
        ConfereSaldos(conn());
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        // An answer nobody asked for fails the test. Queuing mrYes therefore also proves that the
        // question came up.
        EXPECT_EQ(dialogs->pendingAnswers(), 0);
        // The order is deliberate: dist was built on *mgr, and mgr was created with m_owner as its
        // owner. m_owner is declared after both, so leaving this to the destructor would release
        // the owner first.
        dist.reset();
        mgr.reset();
        inc.reset();
        // The scripted service handed back by this call is dropped at once, so dialogs must not be
        // used below this line.
        setDialogService(std::move(m_dialogosAnteriores));
        m_owner.reset();
        hostGlobals() = m_globais;
        // Cleared before the base fixture tears down, so the default does not point at a
        // connection that is gone.
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    QObject *owner() const { return m_owner.get(); }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        // Reads one whole number, not only a COUNT: tests also fetch columns such as BDCODREC with
        // it. A null reads as 0.
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    Currency soma(const QString &sql, const QVariantList &params = {})
    {
        // The inserts bind amounts as raw(); moedaDaColuna() turns the stored form back into
        // Currency, so comparisons are exact.
        return moedaDaColuna(Sql::scalar(conn(), sql, params));
    }

    void socio(const SocioTeste &s)
    {
        // Missing accounts and participants must be null in the table rather than 0.
        auto nz = [](int v) { return v > 0 ? QVariant(v) : QVariant(); };
        // The abroad flag is stored as the text TRUE or FALSE, and the date as ISO text.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID, "
                                 "BDCODCTA, BDCODTER, BDCODCTACONV, BDCODTERCONV, BDIRRETIDO, BDIRACOMPENSAR, "
                                 "BDDATASAISOC) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {s.codigo, s.documento, s.exterior ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), s.cidade,
                   nz(s.conta), nz(s.participante), nz(s.contaConvenio), nz(s.participanteConvenio), nz(s.irRetido),
                   nz(s.irCompensar), s.saida.isValid() ? QVariant(s.saida.toString(Qt::ISODate)) : QVariant()});
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) "
                                 "VALUES (1, ?, 202001, ?)"),
                  {s.codigo, s.nome});
        // 202001 lies before every period the tests use, so each partner has a share in force.
        cota(s.codigo, 202001, s.percentual);
    }
    void cota(int socio, int ref, Currency percentual)
    {
        // Only the percentage varies; quantity and value are fixed.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA, BDQTDCOTA, "
                                 "BDVALORCOTA) VALUES (1, ?, ?, ?, 10, ?)"),
                  {socio, ref, percentual.raw(), Currency(1000).raw()});
    }
    // Three resident partners with 50 / 30 / 20 %.
    void tresSocios()
    {
        // With 120.000,00 this gives 60.000 / 36.000 / 24.000. Only the first passes the 50.000,00
        // limit, and the 10 % falls on its whole amount: 6.000,00.
        socio({1, QStringLiteral("Ana Lima"), QStringLiteral("111.111.111-11"), false, 3550308, Currency(50)});
        socio({2, QStringLiteral("Bruno Reis"), QStringLiteral("222.222.222-22"), false, 3550308, Currency(30)});
        socio({3, QStringLiteral("Carla Dias"), QStringLiteral("333.333.333-33"), false, 3550308, Currency(20)});
    }

    // An earlier distribution of the company with one posted base per partner.
    qint64 distribuicaoAnterior(const QDate &recibo, const QList<std::pair<int, Currency>> &bases, int livro = 0)
    {
        // Taken from the same key sequence as a real run, so a run made afterwards gets the next
        // key instead of this one.
        const qint64 chave = KeyService::reserve(conn(), 1, QStringLiteral("ZORV_TDIST_LUCRO"));
        TZORV_TDIST_LUCRO h;
        h.BDCODEMP = 1;
        h.BDDISTLUCRO = chave;
        h.BDDATAINI = QDate(recibo.year(), recibo.month(), 1);
        h.BDDATAFIN = recibo;
        h.BDDATAREC = recibo;
        h.BDCONTABILIZACAO = livro;
        h.BDCODPLAPADRAO = 1;
        h.BDCODTPLA = 11;
        h.BDCONTABILIZADO = 1;
        TZORV_TDIST_LUCROMGR::Insere(conn(), h);
        // Made-up entry keys, kept apart by distribution: key 1 uses 900101, 900102 and on, key 2
        // starts at 900201. No entries are stored under them, so the balances do not move.
        qint64 lanc = 900000 + chave * 100;
        // The base is also stored as the row's value. An empty list leaves the header alone.
        for (const auto &[socio, base] : bases)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO TOL_ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDCHAVE, BDCODSOC, "
                                     "BDCODEMPSOC, BDVALOR, BDVALORBASE) VALUES (1, ?, ?, ?, 1, ?, ?)"),
                      {chave, ++lanc, socio, base.raw(), base.raw()});
        return chave;
    }
    // A payment of a partner's quota month that left IRRF for the next one.
    void pagamento(int socio, int ref, int ordem, Currency valor, Currency irRetido, Currency irSeguinte)
    {
        // The month splits into a date: 202512 gives 2025 and 12, hence 2025-12-10. BDDISTLUCRO
        // stays unset, so the payment belongs to no distribution.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, "
                                 "BDDATAPGTO, BDVALOR, BDVALORIRRETIDO, BDVALORIRSEGUINTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                  {socio, ref, ordem, QDate(ref / 100, ref % 100, 10).toString(Qt::ISODate), valor.raw(), irRetido.raw(),
                   irSeguinte.raw()});
    }
    void compensacao(int socio, int ref, int ordem, int seq, Currency compensado, Currency aCompensar)
    {
        // socio, ref and ordem are those of the payment being compensated; seq tells apart several
        // rows of one payment.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO_IR (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDSEQ, "
                                 "BDVALCOMPENSADO, BDVALACOMPENSAR) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                  {socio, ref, ordem, seq, compensado.raw(), aCompensar.raw()});
    }
    // A health-plan entry of a partner with its dependants' amounts.
    void planoSaude(int chave, int socio, const QList<Currency> &valores)
    {
        // A test picks this entry by writing the same chave in BDLANCPLANSAU of the partner's grid
        // row.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE (BDCODEMP, BDCHAVE, BDCODSOC, BDDATA, BDDESCRICAO) "
                                 "VALUES (1, ?, ?, '2026-01-05', 'Plano')"),
                  {chave, socio});
        int seq = 0;
        for (Currency v : valores)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE_DEP (BDCODEMP, BDCHAVE, BDSEQ, BDNOMEDEP, "
                                     "BDVALORPLANO) VALUES (1, ?, ?, 'Dependente', ?)"),
                      {chave, ++seq, v.raw()});
    }
    // One entry of the company (both books) through the entry store.
    void lanca(const QDate &data, int debito, int credito, Currency valor, int empresa = 1, int tipo = 1)
    {
        // Goes through the entry store rather than a plain INSERT so that the kept balances
        // follow, as the comparison in TearDown demands.
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.valor = valor;
        l.contabilizacao = 0;
        l.historico = 1;
        l.transacao = 1;
        l.tipoLancamento = tipo;
        std::unique_ptr<TLancamentoMGR> m(TLancamentoMGR::CreateMgr(owner()));
        m->SetConnection(&conn());
        std::vector<Lancamento> ls{l};
        m->LancarLote(ls);
    }

    TOpcoesDistribuicao opcoes(const char *valor = "100.000,00") const { return opcoesDistribuicaoTeste(valor); }
    // Loads the grid with the quotas of the period and computes it.
    ClientDataSet &carrega(const TOpcoesDistribuicao &o)
    {
        // Load first, compute second: RecalculaTodos() works on the rows this call puts in the
        // grid.
        dist->CarregaSocios(o, false);
        dist->RecalculaTodos(o);
        return dist->Linhas();
    }
    // Positions the grid on a partner.
    ClientDataSet &linha(int socio)
    {
        // Leaves the cursor on the partner, which RecalculaLinha() relies on. A partner missing
        // from the grid is reported as a failure, but the test goes on with the cursor where it
        // was.
        ClientDataSet &ds = dist->Linhas();
        EXPECT_TRUE(ds.Locate(QStringLiteral("BDCODSOC"), socio)) << "partner " << socio;
        return ds;
    }
    Currency campo(int socio, const char *nome) { return linha(socio).FN(nome).AsCurrency(); }
    void grava(int socio, const char *nome, const QVariant &v)
    {
        // Sets a single field. A test that needs the dependent columns calls RecalculaLinha() with
        // the column's name afterwards.
        ClientDataSet &ds = linha(socio);
        ds.Edit();
        ds.FN(nome).SetValue(v);
        ds.Post();
    }

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TInconsistencias_QZM> inc;
    std::unique_ptr<TSociosMGR> mgr;
    std::unique_ptr<TDistribuicaoLucros> dist;

private:
    void seed()
    {
        Connection &c = conn();
        const QString emp = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
                                           "BDCODCENTRO, BDCODCENTROS, BDCODPLANOONLINE) VALUES (?, ?, ?, 1, 1, 1, 1, 7)");
        // The third value is the head office: null for company 1, and 1 for its branch 2.
        Sql::exec(c, emp, {1, QStringLiteral("Empresa Sócios"), QVariant()});
        Sql::exec(c, emp, {2, QStringLiteral("Filial Sócios"), 1});
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Distribuição')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros')"));
        const QString conta = QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                             "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE, BDFORMULA) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
        // tipo is 0 for a heading and 1 for an account that takes entries; participante 1 makes a
        // participant compulsory.
        struct Conta {
            int codigo;
            const char *cl, *nome;
            int tipo, grupo, participante;
            const char *formula;
        };
        const Conta contas[] = {
            {1, "1", "ATIVO", 0, 0, 0, nullptr},
            {2, "1.1.01", "Caixa", 1, 0, 0, nullptr},
            {3, "1.1.02", "IR a compensar de sócios", 1, 0, 0, nullptr},
            {5, "2", "PASSIVO", 0, 1, 0, nullptr},
            {6, "2.1.01", "Dividendos a pagar", 1, 1, 0, nullptr},
            {7, "2.1.02", "IRRF a recolher", 1, 1, 0, nullptr},
            {8, "2.1.03", "Convênios a pagar", 1, 1, 0, nullptr},
            {9, "2.1.04", "Sócios", 1, 1, 1, nullptr},
            {10, "2.3", "PATRIMÔNIO", 0, 2, 0, nullptr},
            {11, "2.3.01", "Lucros acumulados", 1, 2, 0, nullptr},
            {20, "3", "RECEITAS", 0, 3, 0, nullptr},
            {21, "3.1.01", "Vendas", 1, 3, 0, nullptr},
            {22, "3.9.01", "Lucro apurado", 1, 3, 0, "CONTA(21)-CONTA(31)"},
            {30, "4", "DESPESAS", 0, 4, 0, nullptr},
            {31, "4.1.01", "Custos", 1, 4, 0, nullptr},
        };
        for (const Conta &k : contas) {
            const QString cl = QString::fromUtf8(k.cl);
            // The level is the number of dots plus one: "2" is level 1, "2.3" level 2 and "2.1.01"
            // level 3.
            Sql::exec(c, conta,
                      {k.codigo, cl, QString::fromUtf8(k.nome), k.tipo, k.grupo, int(cl.count(QLatin1Char('.'))) + 1,
                       k.participante, k.formula ? QVariant(QString::fromLatin1(k.formula)) : QVariant()});
        }
        // Cleared first so that the row below is the one rule of type 0 and the expected figures
        // do not depend on the seeded rates.
        Sql::exec(c, QStringLiteral("DELETE FROM ZORV_ALIQUOTA_IRRF_SOCIO WHERE BDTIPO = 0"));
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_ALIQUOTA_IRRF_SOCIO (BDTIPO, BDTIPOSOCIO, BDDATAINICIO, BDLIMITEMENSAL, "
                                 "BDALIQUOTA) VALUES (0, 0, '2025-01-01', ?, ?)"),
                  {Currency(50000).raw(), Currency(10).raw()});
    }

    std::unique_ptr<QObject> m_owner;
    FrameworkDataModules m_modules;
    HostGlobals m_globais;
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

} // namespace zorv
