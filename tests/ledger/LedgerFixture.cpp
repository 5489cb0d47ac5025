/*
 * Builds a complete small accounting world before a test and takes it down again afterwards. SetUp
 * first points global state at it (default connection, data modules, fixed date, signed-in user,
 * registered screens), then writes the master rows by plain SQL, and last posts entries through
 * lanca, whose keys stay in e0 to e4. Those posts refer to the company, accounts, participant and
 * cost centre, so the rows must exist first. The remaining helpers open screens through a
 * ScreenDriver or write reconciliation flags on the stored keys. TearDown resets the globals and
 * checks the balances while the connection is still there.
 */
#include "tests/ledger/LedgerFixture.h"
#include "tests/support/ConferenciaSaldos.h"

#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

namespace zorv::test {

void LedgerFixture::SetUp()
{
    // The base goes first, since the next line already uses conn().
    DbBackendTest::SetUp();
    Connection::setDefaultConnection(&conn());
    m_modulos = std::make_unique<QObject>();
    createFrameworkDataModules(m_modulos.get());
    TfrStatusProcesso::SetVisivel(false);
    // Freezes the current date inside the period the tests use, so defaults derived from it don't
    // depend on the day of the run. TearDown puts back a null date.
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 2, 15));
    // User 7 and the name "ana" match the TUSUARIO row inserted below; keep the two in step.
    hostGlobals().WP_CODIGOUSUARIO = 7;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
    hostGlobals().WP_EMPRESA = kEmpresa;
    // The registry outlives a single test and TearDown doesn't unregister these classes, so later
    // tests find them already present and must not register them twice.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelatorio_Contas_Zorvanta")))
        uRelatorio_Contas_Zorvanta_Initialization();
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelRazao")))
        uRelRazao_Initialization();
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelRazaoConciliacao")))
        uRelRazaoConciliacao_Initialization();

    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial'), "
                                "(2, 'Plano rural')"));
    // A tipo of 0 marks a synthetic account and 1 an analytic one; only Clientes has participante
    // 1. Codes are unique together with plano.
    const struct {
        int plano, codigo;
        const char *cls, *nome;
        int tipo, grupo, participante;
    } contas[] = {
        {1, kAtivo, "1", "ATIVO", 0, 0, 0},
        {1, kCirculante, "1.1", "ATIVO CIRCULANTE", 0, 0, 0},
        {1, kDisponivel, "1.1.01", "DISPONÍVEL", 0, 0, 0},
        {1, kCaixa, "1.1.01.001", "Caixa Geral", 1, 0, 0},
        {1, kBanco, "1.1.01.002", "Banco do Brasil", 1, 0, 0},
        {1, kClientes, "1.1.02.001", "Clientes", 1, 0, 1},
        {1, kCapital, "2.3.01.001", "Capital Social", 1, 2, 0},
        {1, kReceita, "3.1.01.001", "Receita de Vendas", 1, 3, 0},
        {1, kAluguel, "4.1.01.001", "Aluguéis", 1, 4, 0},
        {2, 100, "1", "ATIVO", 0, 0, 0},
        {2, 110, "1.1.01", "Caixa Rural", 1, 0, 0},
    };
    for (const auto &a : contas) {
        const QString cls = QString::fromUtf8(a.cls);
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.plano, a.codigo, cls, QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10), a.tipo,
                   a.grupo, int(cls.count(QLatin1Char('.'))) + 1, a.participante});
    }
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
    Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                "BDNIVEL) VALUES (1, 1, '01.001', 'Administrativo', 'ADM', 1, 2)"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
    // One statement serves the four companies. Histories plan, city, state and start date are
    // fixed in it; an empty QVariant stands for a null head office or cost-centre plan.
    const QString empresas = QStringLiteral(
        "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
        "BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP, BDPRODUTORRURAL, BDINCORPORADORAS, "
        "BDORGAOEMP) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, 'Curitiba', 'PR', '2015-01-01', ?, ?, ?)");
    Sql::exec(c, empresas,
              {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
               QStringLiteral("11.222.333/0001-81"), QVariant(), 1, 1, 1, QStringLiteral("FALSE"),
               QStringLiteral("FALSE"), QStringLiteral("JUNTA")});
    Sql::exec(c, empresas,
              {kFilial, QStringLiteral("Horizonte Filial Londrina"), QStringLiteral("HORIZONTE LDA"),
               QStringLiteral("11.222.333/0002-62"), kEmpresa, 1, 1, 1, QStringLiteral("FALSE"),
               QStringLiteral("FALSE"), QStringLiteral("JUNTA")});
    Sql::exec(c, empresas,
              {kRural, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"),
               QStringLiteral("44.555.666/0001-10"), QVariant(), 2, QVariant(), QVariant(), QStringLiteral("TRUE"),
               QStringLiteral("FALSE"), QStringLiteral("CARTÓRIO")});
    Sql::exec(c, empresas,
              {kIncorp, QStringLiteral("Incorporadora Sol Ltda"), QStringLiteral("SOL"),
               QStringLiteral("55.666.777/0001-20"), QVariant(), 1, QVariant(), QVariant(), QStringLiteral("FALSE"),
               QStringLiteral("TRUE"), QStringLiteral("JUNTA")});
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) VALUES "
                                "(?, 'Comercial Alfa Ltda', 'ALFA', '12.345.678/0001-95', 30), "
                                "(?, 'Export Corp', 'EXPORT', '', 249)"),
              {kAlfa, kExport});

    // E0 falls in the year before, so it is what gives Caixa its opening of 1.000,00 in 2024. E4
    // is posted after E3 but dated before it, so key order is not date order.
    e0 = lanca(QDate(2023, 12, 15), kCaixa, kCapital, "1000.00", QStringLiteral("Integralização de capital"));
    e1 = lanca(QDate(2024, 1, 5), kBanco, kCaixa, "300.00", QStringLiteral("Depósito"), QStringLiteral("DEP-1"));
    e2 = lanca(QDate(2024, 1, 20), kCaixa, kReceita, "500.00", QStringLiteral("Venda à vista"), QStringLiteral("NF 10"));
    e3 = lanca(QDate(2024, 2, 10), kAluguel, kCaixa, "200.00", QStringLiteral("Aluguel fevereiro"), QString(), 0, 1);
    e4 = lanca(QDate(2024, 1, 25), kClientes, kReceita, "150.00", QStringLiteral("Venda a prazo"), QString(), kAlfa);
}

void LedgerFixture::TearDown()
{
    // This limit is static and SetUp doesn't reset it, so a value set by one test would reach the
    // next.
    TfrRelRazao::SetLimiteLinhasCSV(0);
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = 0;
    hostGlobals().WP_EMPRESA = 0;
    hostGlobals().WP_NOMEUSUARIO.clear();
    // The modules are destroyed while the default connection is still set.
    m_modulos.reset();
    Connection::setDefaultConnection(nullptr);
    // Runs after the test body, so entries a test posts itself are covered too. It takes the
    // connection as an argument because the default one is already cleared, and must precede the
    // base TearDown.
    ConfereSaldos(conn());
    DbBackendTest::TearDown();
}

// Returns the key the manager gives the entry. Only the debit side can carry a participant or a
// cost centre.
qint64 LedgerFixture::lanca(QDate data, int debito, int credito, const char *valor, const QString &complemento,
                            const QString &documento, int terceiroDebito, int centro)
{
    TLancamentoMGR mgr(nullptr);
    Lancamento l;
    l.empresa = kEmpresa;
    l.data = data;
    l.debito = debito;
    l.credito = credito;
    l.terceiroDebito = terceiroDebito;
    // The parsed value is dereferenced at once, so valor must be valid database text with a
    // decimal point, such as "300.00", not "300,00".
    l.valor = *Currency::tryParseDb(QString::fromLatin1(valor));
    l.complemento = complemento;
    l.documento = documento;
    if (centro > 0) {
        // A single apportionment on the debit side takes the whole value: E3 gives 200.00, or 100
        // %, to centre 1. With centro 0 the entry has none.
        RateioCentroCusto r;
        r.debCre = 0;
        r.tpcc = centro;
        r.percentual = 100;
        r.valor = l.valor;
        l.rateios.push_back(r);
    }
    return mgr.Lancar(l);
}

TfrRelRazao *LedgerFixture::abreRazao(ScreenDriver &d, int empresa)
{
    auto *tela = d.open<TfrRelRazao>(QStringLiteral("TfrRelRazao"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 2, 29));
    return tela;
}

void LedgerFixture::contas(ScreenDriver &d, int inicial, int final)
{
    // Zero or less empties the edit, so contas(d, 10, 0) sets a first account and leaves the last
    // one blank.
    d.fill(QStringLiteral("edCODCTAINI"), inicial > 0 ? QString::number(inicial) : QString());
    d.fill(QStringLiteral("edCODCTAFIN"), final > 0 ? QString::number(final) : QString());
}

void LedgerFixture::concilia(qint64 chave, bool debito, bool credito, int pendente)
{
    auto flag = [](bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    // Writes the row directly, without the entry manager. All three columns are replaced, so
    // leaving out pendente also clears an earlier pending state.
    Sql::exec(conn(),
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDCONCC = ?, BDCONCILIACAOPENDENTE = ? "
                             "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {flag(debito), flag(credito), pendente, kEmpresa, chave});
}

void LedgerFixture::conciliacaoDoCaixa()
{
    // Caixa is on the credit side of E1 but on the debit side of E2, hence the credit flag here
    // and pending side 1 on the next line.
    concilia(e1, false, true);
    concilia(e2, false, false, 1);
    concilia(e3, false, false);
}

TfrRelRazaoConciliacao *LedgerFixture::abreConciliacao(ScreenDriver &d, int empresa)
{
    auto *tela = d.open<TfrRelRazaoConciliacao>(QStringLiteral("TfrRelRazaoConciliacao"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
    tela->edDatIni->SetData(QDate(2024, 1, 1));
    tela->edDatFin->SetData(QDate(2024, 2, 29));
    return tela;
}

} // namespace zorv::test
