/*
 * Builds a small hand-worked ledger for the reconciliation screen tests and gives them helpers to
 * drive the screen and read its results. SetUp posts seven entries through the entry manager and
 * then writes their stored reconciliation flags directly by SQL. A test opens the screen with
 * abre, moves to one side of an entry with vaiPara, and reads that row with estado or estadoBase;
 * armazenado reads the database instead. The expected balances in the tests depend on these exact
 * amounts, dates and flags.
 */
#include "tests/reconciliation/CentralFixture.h"
#include "tests/support/ConferenciaSaldos.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"

#include <QSqlQuery>

namespace zorv::test {

void CentralFixture::SetUp()
{
    DbBackendTest::SetUp();
    // The default connection is set before the data modules are created and is cleared only after
    // they are destroyed in TearDown.
    Connection::setDefaultConnection(&conn());
    m_modulos = std::make_unique<QObject>();
    createFrameworkDataModules(m_modulos.get());
    TfrStatusProcesso::SetVisivel(false);
    // A fixed current date keeps date fields independent of the day the tests run; TearDown puts
    // back a null date.
    TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 31));
    hostGlobals().WP_CODIGOUSUARIO = 7;
    hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
    hostGlobals().WP_EMPRESA = kEmpresa;
    // The registry is a singleton that outlives one test, so the screen class is registered only
    // the first time.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrCentralConciliacoes")))
        uCentralConciliacoes_Initialization();

    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
    const struct {
        int codigo;
        const char *cls, *nome;
        int tipo, grupo;
    } contas[] = {
        {1, "1", "ATIVO", 0, 0},
        {10, "1.1.01.001", "Caixa Geral", 1, 0},
        {kBanco, "1.1.01.002", "Banco Horizonte", 1, 0},
        {2, "2", "PASSIVO", 0, 1},
        {kFornecedores, "2.1.01.001", "Fornecedores", 1, 1},
        {kCapital, "2.3.01.001", "Capital Social", 1, 2},
        {kReceita, "3.1.01.001", "Receita de Vendas", 1, 3},
        {kAluguel, "4.1.01.001", "Aluguéis", 1, 4},
    };
    for (const auto &a : contas) {
        const QString cls = QString::fromUtf8(a.cls);
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 0)"),
                  {a.codigo, cls, QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10), a.tipo, a.grupo,
                   int(cls.count(QLatin1Char('.'))) + 1});
    }
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
    const QString empresas = QStringLiteral(
        "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODHIST, "
        "BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP, BDPRODUTORRURAL, BDINCORPORADORAS, BDORGAOEMP) "
        "VALUES (?, ?, ?, ?, ?, 1, 1, 'Curitiba', 'PR', '2015-01-01', 'FALSE', 'FALSE', 'JUNTA')");
    Sql::exec(c, empresas,
              {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
               QStringLiteral("11.222.333/0001-81"), QVariant()});
    // The branch names kEmpresa as its head office, while the first company has a null there.
    Sql::exec(c, empresas,
              {kFilial, QStringLiteral("Horizonte Filial Londrina"), QStringLiteral("HORIZONTE LDA"),
               QStringLiteral("11.222.333/0002-62"), kEmpresa});

    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) VALUES "
                                "(100, 'Comercial Alfa Ltda', 'ALFA', '12.345.678/0001-95', 30), "
                                "(101, 'Comercial Beta Ltda', 'BETA', '98.765.432/0001-10', 30)"));

    // e0 falls before March, so it appears only as the bank's opening balance of 1000. March then
    // adds 500 - 200 + 300 + 50 - 50 - 120, which closes at 1480. e4 has the bank on both sides
    // and so yields two rows with one key. e6 does not touch the bank; with e5 it leaves suppliers
    // at 400 - 120 = 280.
    e0 = lanca(QDate(2024, 2, 10), kBanco, kCapital, "1000.00");
    e1 = lanca(QDate(2024, 3, 4), kBanco, kReceita, "500.00", QStringLiteral("DEP-1"));
    e2 = lanca(QDate(2024, 3, 4), kAluguel, kBanco, "200.00", QStringLiteral("ALU-3"));
    e3 = lanca(QDate(2024, 3, 15), kBanco, kCaixa, "300.00", QStringLiteral("DEP-2"));
    e4 = lanca(QDate(2024, 3, 20), kBanco, kBanco, "50.00", QStringLiteral("TRF-1"), 100, 101);
    e5 = lanca(QDate(2024, 3, 28), kFornecedores, kBanco, "120.00", QStringLiteral("PAG-9"));
    e6 = lanca(QDate(2024, 3, 5), kAluguel, kFornecedores, "400.00", QStringLiteral("NF-77"));
    // On the bank this leaves 500 + 50 reconciled (e1 and the debit of e4), 300 pending (e3) and
    // 200 + 50 + 120 = 370 still to reconcile.
    concilia(e0, false, false);
    concilia(e1, true, false);
    concilia(e2, false, false);
    concilia(e3, false, false, 1);
    concilia(e4, true, false);
    concilia(e5, false, false);
    concilia(e6, false, false);
}

void CentralFixture::TearDown()
{
    TEdit_Date_Padrao_QZM::SetHoje(QDate());
    hostGlobals().WP_CODIGOUSUARIO = 0;
    hostGlobals().WP_EMPRESA = 0;
    hostGlobals().WP_NOMEUSUARIO.clear();
    m_modulos.reset();
    Connection::setDefaultConnection(nullptr);
    // Runs after each test's own work, and before the base teardown because it still needs the
    // connection.
    ConfereSaldos(conn());
    DbBackendTest::TearDown();
}

qint64 CentralFixture::lanca(QDate data, int debito, int credito, const char *valor, const QString &documento,
                             int terceiroDebito, int terceiroCredito)
{
    TLancamentoMGR mgr(nullptr);
    Lancamento l;
    l.empresa = kEmpresa;
    l.data = data;
    l.debito = debito;
    l.credito = credito;
    l.terceiroDebito = terceiroDebito;
    l.terceiroCredito = terceiroCredito;
    // The parse result is dereferenced unchecked, so valor must be database-style text with a
    // decimal point, such as "1000.00".
    l.valor = *Currency::tryParseDb(QString::fromLatin1(valor));
    l.complemento = QStringLiteral("Lançamento ") + documento;
    l.documento = documento;
    return mgr.Lancar(l);
}

// Overwrites the four reconciliation columns of one entry without going through the screen. The
// type column is derived from the flags: 1 for debit only, 2 for credit only, 3 for both, 0 for
// neither; pendente does not affect it.
void CentralFixture::concilia(qint64 chave, bool debito, bool credito, int pendente)
{
    auto flag = [](bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    Sql::exec(conn(),
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDCONCC = ?, BDCONCILIACAOPENDENTE = ?, "
                             "BDTIPOCONC = ? WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {flag(debito), flag(credito), pendente, debito && credito ? 3 : debito ? 1 : credito ? 2 : 0, kEmpresa,
               chave});
}

// Covers March 2024 for kEmpresa alone and asks for the three stored states, so no row is hidden
// by its status. Tests alter the returned copy to vary the period, companies or participants.
TParametersList CentralFixture::parametros(int conta) const
{
    TParametersList p;
    p.Empresa = kEmpresa;
    p.ListaFiliais = QString::number(kEmpresa);
    p.PlanoContas = 1;
    p.Conta = conta;
    p.DataIni = QDate(2024, 3, 1);
    p.DataFim = QDate(2024, 3, 31);
    p.ExibirLancamentos = TSetStatusConciliacao{scConciliadoBase, scNaoConciliadoBase, scPendenteBase};
    return p;
}

TfrCentralConciliacoes *CentralFixture::abre(ScreenDriver &d, const TParametersList &p)
{
    TListaObj lista;
    lista.AddOwned(new TParametersListObj(p));
    lista.AddNil();
    lista.AddNil();
    lista.AddNil();
    return d.open<TfrCentralConciliacoes>(QStringLiteral("TfrCentralConciliacoes"), lista);
}

// Finds the row by key and side, since the key alone is ambiguous when an account is on both
// sides, as in e4. On success the dataset and the grid both stand on that row; on failure the
// dataset is left at its end and the grid is not moved.
bool CentralFixture::vaiPara(TfrCentralConciliacoes *t, qint64 chave, int lado)
{
    ClientDataSet &ds = t->GetDAOFactory()->DataSet();
    for (ds.First(); !ds.EOF(); ds.Next())
        if (ds.FN("BDCHAVE").AsInteger() == chave && ds.FN("BDDEBCRE").AsInteger() == lado) {
            // Record numbers start at 1 and model rows at 0, so record 3 is row 2. The state
            // column is chosen so that keys typed next act as marking commands.
            t->grGrid->setCurrentIndex(t->grGrid->model()->index(ds.GetRecNo() - 1,
                                                                 t->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"))));
            return true;
        }
    return false;
}

// Reads the state with unapplied marks from the dataset's current record, so call vaiPara first.
int CentralFixture::estado(TfrCentralConciliacoes *t)
{
    return int(t->GetDAOFactory()->DataSet().FN("BDCONCILIADO").AsInteger());
}

// Reads the stored state of the same current record, which marking leaves alone until the marks
// are applied.
int CentralFixture::estadoBase(TfrCentralConciliacoes *t)
{
    return int(t->GetDAOFactory()->DataSet().FN("BDCONCILIADOBASE").AsInteger());
}

// Joins debit flag, credit flag, pending value and type in that order, so e1 as set up reads
// "TRUE|FALSE|0|1". An entry that does not exist gives an empty string.
QString CentralFixture::armazenado(qint64 chave)
{
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDCONCD, BDCONCC, BDCONCILIACAOPENDENTE, BDTIPOCONC FROM "
                                            "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {kEmpresa, chave});
    QStringList out;
    if (q.next())
        for (int i = 0; i < 4; ++i)
            out << q.value(i).toString();
    return out.join(QLatin1Char('|'));
}

} // namespace zorv::test
