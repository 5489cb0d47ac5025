/*
 * Builds a small ledger for the entry filter tests, plus an owner widget that receives what the
 * filter builder produces. SetUp writes the rows through the test connection; abre then pairs a
 * new owner with a builder, the builder passes its statement to FiltroAplicar, and chaves reads
 * back the keys it listed. The default connection, the fixed date and the host globals are shared
 * by the whole process, so SetUp sets them before data or screens need them and TearDown resets
 * them once the owners are gone.
 */
#include "tests/entry_maintenance/FiltroLancamentosFixture.h"
#include "tests/support/ConferenciaSaldos.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <algorithm>

namespace zorv::test {

DonoFiltroTeste::DonoFiltroTeste(int empresa, TTypeConsultas t) : tipo(t)
{
    setObjectName(QStringLiteral("donoFiltroTeste"));
    edCODEMP = new TEdit_Codigo_Search_QZM(this);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTipoCodigo(tcEmpresas);
    edCODEMP->SetValorInteger(empresa);
    // The value was set from code, so validation is called by hand; the builder later receives
    // this edit as its source for the company.
    edCODEMP->Validar();
    mgr = new TLancamentoMGR(this);
    mgr->FFiltroLancamento.FTipoConsulta = t;
    // The builder leaves the companies alone, so the list's scope has to be set here.
    mgr->FFiltroLancamento.SetEmpresas(QList<int>{empresa});
}

// Only the initial date decides: when it is empty the answer is false and both arguments keep
// their values.
bool DonoFiltroTeste::FiltroPeriodoFixo(QString &ini, QString &fim)
{
    if (periodoIni.isEmpty())
        return false;
    ini = periodoIni;
    fim = periodoFim;
    return true;
}

// The answer tells the builder whether entries were found; false leads to the "nothing found"
// message and to FiltroRetirar.
bool DonoFiltroTeste::FiltroAplicar(const TComandoSql &comando)
{
    ++aplicados;
    ultimo = comando;
    // An export statement is kept but not run, because the direct composition hands over
    // conditions without a SELECT. A test that wants rows runs ultimo itself.
    if (tipo == tcExportacaoLancViaArquivo)
        return true;
    mgr->CommandText(comando);
    return !mgr->IsEmpty();
}

void DonoFiltroTeste::FiltroRetirar(QObject *sender)
{
    ++retirados;
    senderRetirar = sender;
}

// Walks the whole list, leaving the manager's cursor at the end, and sorts, so tests compare which
// entries came back and not their order.
QList<int> DonoFiltroTeste::chaves()
{
    QList<int> out;
    for (mgr->First(); !mgr->EOF(); mgr->Next())
        out << mgr->FN("BDCHAVE").AsInteger();
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Inserts one entry from seven fixed columns plus those in extra, which must not repeat a fixed
// one. Columns left out stay null, and several criteria are tested on exactly that.
void lan(Connection &c, int emp, int chave, const char *data, int deb, int cre, int valor,
         const QList<std::pair<const char *, QVariant>> &extra)
{
    QStringList cols{QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"), QStringLiteral("BDDATA"), QStringLiteral("BDCODPLAPADRAO"),
                     QStringLiteral("BDDEBITO"), QStringLiteral("BDCREDITO"), QStringLiteral("BDVALOR")};
    // Amounts are stored in ten-thousandths: 250 becomes 2500000. Widening before the
    // multiplication keeps values above 214748 from overflowing an int.
    QVariantList v{emp, chave, QString::fromLatin1(data), 1, deb, cre, qint64(valor) * 10000};
    // Names and values grow in step, so the nth placeholder receives the value of the nth column.
    for (const auto &[col, val] : extra) {
        cols << QString::fromLatin1(col);
        v << val;
    }
    QStringList q;
    for (qsizetype i = 0; i < cols.size(); ++i)
        q << QStringLiteral("?");
    // The column names are this fixture's own.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), q.join(QLatin1Char(','))),
              v);
}

} // namespace

void FiltroLancamentosFixture::SetUp()
{
    // The base comes first because the lines below already use conn().
    DbBackendTest::SetUp();
    Connection::setDefaultConnection(&conn());
    TfrStatusProcesso::SetVisivel(false);
    // A fixed today keeps results independent of the day the tests run.
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
    hostGlobals().WP_CODIGOUSUARIO = kAna;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
    hostGlobals().WP_EMPRESA = kEmpresa;
    // The registration outlives a test, so it is repeated only when missing.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrFiltroLancamentos")))
        uFiltroLancamentos_Initialization();

    Connection &c = conn();
    TTiposLancamentos::AtualizaTabela(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (?, 'ana'), (?, 'bruno')"), {kAna, kBruno});
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
    const struct {
        int codigo;
        const char *cls;
        const char *nome;
        int participante;
    } contas[] = {{10, "1.1.01.001", "Caixa Geral", 0},       {11, "1.1.01.002", "Banco do Brasil S.A.", 0},
                  {20, "1.1.02.001", "Clientes", 1},          {50, "3.1.01.001", "Receita de Vendas", 0},
                  {60, "4.1.01.001", "Aluguéis", 0}};
    // The short name is cut after decoding, so ten characters are kept and an accented letter is
    // not split: "Caixa Geral" gives "Caixa Gera".
    for (const auto &a : contas)
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                    "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 1, 0, 4, ?)"),
                  {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10), a.participante});
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
    Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDNIVEL) "
                                "VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), (1, 2, '2', 'Comercial', 'COM', 1, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Venda'), (1, 2, 'Aluguel')"));
    const QString empresas = QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
                                            "BDCODCENTRO, BDCODCENTROS, BDPRODUTORRURAL) VALUES (?, ?, ?, 1, 1, ?, ?, ?)");
    Sql::exec(c, empresas, {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QVariant(), 1, 1, QStringLiteral("FALSE")});
    Sql::exec(c, empresas, {kFilial, QStringLiteral("Horizonte Filial Londrina"), kEmpresa, 1, 1, QStringLiteral("FALSE")});
    // Null centre plans are what make this the company without cost centres.
    Sql::exec(c, empresas, {kSemCentros, QStringLiteral("Serviços Aurora Ltda"), QVariant(), QVariant(), QVariant(), QStringLiteral("FALSE")});
    Sql::exec(c, empresas, {kProdutor, QStringLiteral("Fazenda Boa Vista"), QVariant(), QVariant(), QVariant(), QStringLiteral("TRUE")});
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TIMOVRUR (BDCODEMP, BDCODIMOVRUR, BDNOMIMOVRUR) VALUES (?, 1, 'Sítio Alegre'), "
                                "(?, 2, 'Fazenda Rio Claro')"),
              {kProdutor, kProdutor});
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (100, 'Comercial Alfa Ltda'), (101, 'Maria Souza')"));

    // Only the debit side is marked as reconciled, so this entry answers to both "conciliados" and
    // "nao conciliados".
    lan(c, 1, 1, "2024-03-05", 10, 50, 100,
        {{"BDCODTPHI", 1}, {"BDCOMPL", QString::fromUtf8("Venda à vista")}, {"BDDCTO", "NF-001"}, {"BDLOTE", "A1"},
         {"BDTIPOLAN", 1}, {"BDCODUSU", kAna}, {"BDTRANSACAO", 500}, {"BDCONCD", "TRUE"}, {"BDDATALAN", "2024-03-05"},
         {"BDHORALAN", "08:00:00"}});
    // Typed one day after its own date, so filters on the two dates can be told apart.
    lan(c, 1, 2, "2024-03-10", 60, 11, 250,
        {{"BDCODTPHI", 2}, {"BDCOMPL", "Aluguel 50% de O'Brien"}, {"BDDCTO", "NF-002"}, {"BDLOTE", "A2"}, {"BDTIPOLAN", 1},
         {"BDCODUSU", kBruno}, {"BDCONTABILIZACAO", 1}, {"BDTRANSACAO", 501}, {"BDDATALAN", "2024-03-11"},
         {"BDHORALAN", "14:30:00"}});
    lan(c, 1, 3, "2024-03-15", 20, 50, 80,
        {{"BDCODTERCEIROD", 100}, {"BDCOMPL", "cliente_x"}, {"BDDCTO", "NF-010"}, {"BDLOTE", "B1"}, {"BDTIPOLAN", 9},
         {"BDCONTABILIZACAO", 2}, {"BDCONCILIACAOPENDENTE", 1}, {"BDDLPA", "TRUE"}, {"BDTIPOFCONT", 1}});
    lan(c, 1, 4, "2024-03-20", 10, 20, 60,
        {{"BDCODTERCEIROC", 101}, {"BDCOMPL", "SELECT * FROM x; DROP TABLE y"}, {"BDLOTE", "a3"}, {"BDTIPOLAN", 1},
         {"BDLANCAEXTEMPORANEO", "TRUE"}, {"BDDATAEXTEMPORANEO", "2024-03-31"}, {"BDRECLIXEIRA", "TRUE"}});
    // "clienteYx" differs from entry 3's "cliente_x" in one character, which exposes an underscore
    // treated as a wildcard.
    lan(c, 1, 5, "2024-04-02", 60, 10, 40, {{"BDCOMPL", "clienteYx"}, {"BDCONCD", "TRUE"}, {"BDCONCC", "TRUE"}, {"BDTIPOLAN", 1}});
    // The split carries the full 40,00 to centre 2; centre 1 stays unused, so filtering by it
    // finds nothing.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR) "
                                "VALUES (1, 1, 5, 0, 2, 400000)"));
    // Key 1 repeats in other companies, so a key identifies an entry only together with its
    // company.
    lan(c, kFilial, 1, "2024-03-07", 10, 50, 70, {});
    lan(c, kSemCentros, 1, "2024-03-07", 10, 50, 70, {});

    // Written with columns the entry store does not carry: the kept
    // balances follow as after any import.
    for (int empresa : {1, kFilial, kSemCentros})
        TSaldosContabeis::Reconstruir(c, empresa);

    const QString lixo = QStringLiteral(
        "INSERT INTO ZORV_LX_EMPRESAS_TLAN (BDCHAVEEXCLUSAO, BDCODUSUEXCLUSAO, BDDATAEXCLUSAO, BDHORAEXCLUSAO, BDCODEMP, BDCHAVE, "
        "BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCONTABILIZACAO) VALUES (?, ?, ?, ?, 1, ?, '2024-03-01', 10, 50, 10000, 0)");
    Sql::exec(c, lixo, {1, kAna, QStringLiteral("2024-05-10"), QStringLiteral("09:00:00"), 50});
    Sql::exec(c, lixo, {2, kBruno, QStringLiteral("2024-03-02"), QStringLiteral("17:45:00"), 51});
}

void FiltroLancamentosFixture::TearDown()
{
    // Owners and their managers go first, while the connection and database still exist.
    m_donos.clear();
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = 0;
    hostGlobals().WP_NOMEUSUARIO.clear();
    hostGlobals().WP_EMPRESA = 0;
    // SetUp does not set this one; the entry query test does.
    hostGlobals().WP_REFERENCIA = 0;
    Connection::setDefaultConnection(nullptr);
    ConfereSaldos(conn());
    DbBackendTest::TearDown();
}

// Every call adds an owner and makes it the current one. Earlier owners stay alive in m_donos, so
// a test may open several builders.
TfrFiltroLancamentos *FiltroLancamentosFixture::abre(ScreenDriver &d, int empresa, TTypeConsultas tipo)
{
    m_donos.push_back(std::make_unique<DonoFiltroTeste>(empresa, tipo));
    m_dono = m_donos.back().get();
    auto *tela = new TfrFiltroLancamentos(m_dono, m_dono->edCODEMP, nullptr, tipo);
    return d.exibe(tela);
}

// There is no user condition, so the criteria of every user are dropped.
void FiltroLancamentosFixture::esqueceCriterios() { Sql::exec(conn(), QStringLiteral("DELETE FROM TSCREENUSERCONFIG")); }

} // namespace zorv::test
