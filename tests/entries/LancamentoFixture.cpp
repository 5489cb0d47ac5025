/*
 * Prepares the database and the process-wide state that the entry tests run on, and gives them
 * helpers to post, alter, read and open entries. SetUp seeds a head office, its branch and a
 * separate company, with the accounts, cost centres, histories and third parties they use. The
 * posting helpers go through TLancamentoMGR without handing it a connection, so they depend on the
 * default one set in SetUp. TearDown compares the kept balances with a rebuild before it undoes
 * the shared state.
 */
#include "tests/entries/LancamentoFixture.h"

#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"

namespace zorv::test {

// The base class goes first because everything after it needs conn(). Globals are set before the
// rows, and parent rows are inserted before the rows that refer to them.
void LancamentoFixture::SetUp()
{
    DbBackendTest::SetUp();
    Connection::setDefaultConnection(&conn());
    TfrStatusProcesso::SetVisivel(false);
    // A fixed today keeps date-dependent results the same whatever day the tests run.
    TEdit_Date_Padrao_QZM::SetHoje(hoje());
    hostGlobals().WP_CODIGOUSUARIO = kUsuario;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
    // The registry is a singleton that outlives a single test, so the unit is initialised only
    // when its class is not there yet. abre() later finds the screen by this name.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamento")))
        uLancamento_Initialization();

    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (?, ?, ?)"),
              {kUsuario, QStringLiteral("ana"), QStringLiteral("Ana Lima")});
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
    const struct {
        int codigo;
        const char *cls;
        const char *nome;
        const char *apelido;
        int tipo;
        int grupo;
        int participante;
    } contas[] = {
        {kAtivo, "1", "ATIVO", "ATIVO", 0, 0, 0},
        {kCaixa, "1.1.01.001", "Caixa Geral", "CAIXA", 1, 0, 0},
        {kBanco, "1.1.01.002", "Banco do Brasil S.A.", "BB", 1, 0, 0},
        {kClientes, "1.1.02.001", "Clientes", "CLIENTES", 1, 0, 1},
        {kFornecedores, "2.1.01.001", "Fornecedores", "FORNEC", 1, 1, 1},
        {kCapital, "2.3.01.001", "Capital Social", "CAPITAL", 1, 2, 0},
        {kReceita, "3.1.01.001", "Receita de Vendas", "VENDAS", 1, 3, 0},
        {kAluguel, "4.1.01.001", "Aluguéis", "ALUGUEL", 1, 4, 0},
    };
    for (const auto &a : contas) {
        const QString cls = QString::fromLatin1(a.cls);
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.codigo, cls, QString::fromUtf8(a.nome), QString::fromUtf8(a.apelido), a.tipo, a.grupo,
                   int(cls.count(QLatin1Char('.'))) + 1, a.participante});
    }
    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
    Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                "BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                "(1, 2, '2', 'Comercial', 'COM', 1, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
    // The three histories differ on purpose: only 2 has BDPULACOMPL 'TRUE', and only 3 has an
    // asterisk in its text.
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                "(1, 1, 'Pagamento de fornecedor', 'FALSE'), (1, 2, ?, 'TRUE'), (1, 3, ?, 'FALSE')"),
              {QStringLiteral("Tarifa bancária"), QStringLiteral("Recebimento ref. NF *")});
    // Plan 1 and history set 1 are fixed for every company; the ten placeholders must be bound in
    // column order, with the head office fifth.
    const QString empresas = QStringLiteral(
        "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
        "BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)");
    Sql::exec(c, empresas,
              {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
               QStringLiteral("11.222.333/0001-81"), QVariant(), 1, 1, QStringLiteral("Curitiba"), QStringLiteral("PR"),
               QStringLiteral("2015-01-01")});
    // BDCODMATRIZ points at kEmpresa, the link that makes this company a branch.
    Sql::exec(c, empresas,
              {kFilial, QStringLiteral("Horizonte Filial Londrina"), QStringLiteral("HORIZONTE LDA"),
               QStringLiteral("11.222.333/0002-62"), kEmpresa, 1, 1, QStringLiteral("Londrina"), QStringLiteral("PR"),
               QStringLiteral("2015-01-01")});
    // No head office and null cost centre columns: the company that stands apart from the other
    // two.
    Sql::exec(c, empresas,
              {kOutraEmpresa, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"),
               QStringLiteral("44.555.666/0001-10"), QVariant(), QVariant(), QVariant(), QStringLiteral("Maringá"),
               QStringLiteral("PR"), QStringLiteral("2018-06-01")});
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER) VALUES "
                                "(?, 'Comercial Alfa Ltda', 'ALFA', '12.345.678/0001-95'), "
                                "(?, 'Maria Souza', 'MARIA', '123.456.789-09')"),
              {kAlfa, kMaria});
}

// The balance check needs the rows and the connection, so it runs before anything is undone. The
// default connection is cleared before the base teardown so that it does not go on pointing at
// this test's connection.
void LancamentoFixture::TearDown()
{
    // Whatever the test wrote, the kept balances must match a rebuild.
    ConfereSaldos(conn());
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = 0;
    hostGlobals().WP_NOMEUSUARIO.clear();
    Connection::setDefaultConnection(nullptr);
    DbBackendTest::TearDown();
}

// Posts through the manager, so the kept balances follow, then writes the user code straight into
// the row. The value is text with a decimal comma, such as "100,00".
qint64 LancamentoFixture::lanca(QDate data, int debito, int credito, const QString &valor, const QString &complemento,
                                int historico, int tipo, int empresa)
{
    TLancamentoMGR mgr(nullptr);
    Lancamento l;
    l.empresa = empresa;
    l.data = data;
    l.debito = debito;
    l.credito = credito;
    l.valor = Currency::parse(valor);
    l.complemento = complemento;
    l.historico = historico;
    l.tipoLancamento = tipo;
    const qint64 chave = mgr.Lancar(l);
    altera(chave, QStringLiteral("BDCODUSU"), kUsuario, empresa);
    return chave;
}

// Takes the entry by value, so filling in the company leaves the caller's copy alone. Company 0
// means kEmpresa, and the update must use the filled-in company or it would miss the row.
qint64 LancamentoFixture::lanca(Lancamento l)
{
    if (l.empresa == 0)
        l.empresa = kEmpresa;
    TLancamentoMGR mgr(nullptr);
    const qint64 chave = mgr.Lancar(l);
    altera(chave, QStringLiteral("BDCODUSU"), kUsuario, l.empresa);
    return chave;
}

// Bypasses the manager, so the kept balances are not adjusted: changing an account, value or date
// this way would leave them out of step and fail the check in TearDown.
void LancamentoFixture::altera(qint64 chave, const QString &coluna, const QVariant &valor, int empresa)
{
    // The column names come from the tests themselves.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET %1 = ? WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(coluna),
              {valor, empresa, chave});
}

// Reads the column as stored, without going through the manager; the caller converts the QVariant.
QVariant LancamentoFixture::campo(qint64 chave, const QString &coluna, int empresa)
{
    return Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(coluna),
                       {empresa, chave});
}

TfrLancamento *LancamentoFixture::abre(ScreenDriver &d, const TListaObj &params)
{
    return d.open<TfrLancamento>(QStringLiteral("TfrLancamento"), params);
}

// Enters the company before the key, since a key only identifies an entry within its company, then
// tabs on. A key of 0 or less is typed as empty text, not as "0".
void LancamentoFixture::digitaChave(ScreenDriver &d, int empresa, qint64 chave)
{
    d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
    d.type(QStringLiteral("edCHAVE"), chave > 0 ? QString::number(chave) : QString());
    d.tab();
}

} // namespace zorv::test
