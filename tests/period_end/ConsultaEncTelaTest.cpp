// The closing query, its undo and the companies overview, driven as a user
// drives them. The query's owner is a small stand-in of the closing screen
// (objectName "frEncExercicio" with the controls the query reads and fills).
//
// Fixture: chart 10 (Caixa 11, Resultado 31, Lucros 32, Prejuízos 33,
// titles 4 and 5, Vendas 41, Aluguel 51), online plan 7; company 1 the head
// office, 2 its branch, 3 another company. Each closing below has a sale and
// its zeroing entry (carrying the key) posted through the entry store:
//
//   company key  period                   book  transfer  preparation
//   1       101  2024-01-01..2024-12-31   1     yes       -
//   1       102  2023-01-01..2023-12-31   1     no        -
//   1       103  2024-01-01..2024-03-31   2     no        21 (kind 1: 41, 51)
//   2       201  2024-01-01..2024-12-31   1     no        -
//   3       301  2024-01-01..2024-12-31   1     no        -

#include "period_end/uConsultaEncExercicio.h"
#include "period_end/uConsultaEncerramentoTreeView.h"
#include "period_end/uFiltroConsultaEncerramentos.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv::test {
namespace {

// Both users of the fixture get this password, so an authorisation in these tests differs only in
// who signs it.
const QString kSenhaEnc = QStringLiteral("Senha-forte-123");
// RefusedRowsStay compares this text character by character, uneven line breaks included. The name
// at its start is in capitals although SetUp stores it as "Ana"; the booking-chart message in the
// same test keeps the stored spelling.
const QString kPerguntaSped = QStringLiteral(
    "ANA, você está realizando a exclusão do encerramento do exercício - zeramento em um período que já possui "
    "exportação do Sped ECD e ECF.\r\nA exclusão do processo poderá acarretar na alteração de saldos contábeis e "
    "impactar no Sped ECD/ECF atual e posteriores.\r\n\rVocê confirma a exclusão do processo?");

// The controls of the closing screen the query reads and fills.
class DonoEncerramento : public QWidget {
public:
    // Builds the controls as direct children first and lays them out at the end. Each object name
    // equals its member name, so a control can be found either way.
    DonoEncerramento()
    {
        setObjectName(QStringLiteral("frEncExercicio"));
        auto *l = new QVBoxLayout(this);
        // This must come before the other code edits: edCODEMP is passed to them as their master,
        // and the pointer holds nothing until this assignment.
        edCODEMP = codigo("edCODEMP", tcEmpresas, nullptr);
        edContaContrapartida = codigo("edContaContrapartida", tcContasPlanoContas, edCODEMP);
        edHist = codigo("edHist", tcHistPlanoHistoricos, edCODEMP);
        edCOMPL = texto("edCOMPL");
        edLote = texto("edLote");
        ckLancContraPartida = caixa("ckLancContraPartida");
        ckTransferencia = caixa("ckTransferencia");
        edLucro = codigo("edLucro", tcContasPlanoContas, edCODEMP);
        edPrejuizo = codigo("edPrejuizo", tcContasPlanoContas, edCODEMP);
        edHistTrans = codigo("edHistTrans", tcHistPlanoHistoricos, edCODEMP);
        edComplTrans = texto("edComplTrans");
        edLoteTrans = texto("edLoteTrans");
        ckConsolidarResultado = caixa("ckConsolidarResultado");
        edDataIni = new TEdit_Date_Padrao_QZM(this);
        edDataIni->setObjectName(QStringLiteral("edDataIni"));
        // Direct children only, so that the inner widgets of a composite edit stay in their own
        // parent's layout instead of being pulled into this one. A control created after this loop
        // would not be laid out.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            l->addWidget(w);
    }
    // Creates one code edit. A null master, as for the company itself, leaves it independent; the
    // accounts and histories are tied to the company edit.
    TEdit_Codigo_Search_QZM *codigo(const char *nome, TTipoCodigo tipo, TEdit_Codigo_Search_QZM *master)
    {
        auto *e = new TEdit_Codigo_Search_QZM(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetTipoCodigo(tipo);
        e->SetAceitaRetornoNulo(true);
        if (master)
            e->SetEditMaster(master);
        return e;
    }
    QLineEdit *texto(const char *nome)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    }
    QCheckBox *caixa(const char *nome)
    {
        auto *c = new QCheckBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    }

    // Raw pointers without a delete: each control has this widget as its Qt parent and is
    // destroyed with it.
    TEdit_Codigo_Search_QZM *edCODEMP, *edContaContrapartida, *edHist, *edLucro, *edPrejuizo, *edHistTrans;
    QLineEdit *edCOMPL, *edLote, *edComplTrans, *edLoteTrans;
    QCheckBox *ckLancContraPartida, *ckTransferencia, *ckConsolidarResultado;
    TEdit_Date_Padrao_QZM *edDataIni;
};

// Each test gets a database filled by SetUp, opens the screens through a ScreenDriver and then
// compares both what the screen lists and what the tables hold. Tests that delete or add rows in a
// loop call TearDown and SetUp themselves between cases, so both must be able to run more than
// once on the same object.
class ConsultaEncTela : public DbBackendTest {
protected:
    // The steps depend on each other: the connection comes first, then the modules and screen
    // classes, then the chart and companies, then the users, and last the closings, which need all
    // of these.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        // Set for the whole test and cleared in TearDown before the base class takes its turn, so
        // the default never outlives the connection it points to.
        Connection::setDefaultConnection(&c);
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Registers the screen classes by name, which is how abre and the driver open them. The
        // finaliser is kept only for a class registered here, so a class that was already
        // registered stays so after TearDown.
        for (const auto &[nome, ini, fim] :
             {std::tuple{"TfrConsultaEncExercicio", &uConsultaEncExercicio_Initialization, &uConsultaEncExercicio_Finalization},
              std::tuple{"TfrFiltroConsultaEncerramentos", &uFiltroConsultaEncerramentos_Initialization,
                         &uFiltroConsultaEncerramentos_Finalization},
              std::tuple{"TfrConsultaEncerramentoTreeView", &uConsultaEncerramentoTreeView_Initialization,
                         &uConsultaEncerramentoTreeView_Finalization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                m_finais.push_back(fim);
            }
        // The copy has to be taken before the user code and name are changed below, because
        // TearDown writes it back whole.
        m_globais = hostGlobals();

        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        // kind 0 marks a title and 1 an account that takes entries. The closings post to 11, 31
        // and 41, while their own account lists hold the titles 4 and 5.
        const struct {
            int code;
            const char *cl, *name;
            int kind, group;
        } contas[] = {{1, "1", "Ativo", 0, 0},          {11, "1.1", "Caixa", 1, 0},      {2, "2", "Patrimônio", 0, 2},
                      {31, "2.1", "Resultado", 1, 2},   {32, "2.2", "Lucros", 1, 2},     {33, "2.3", "Prejuízos", 1, 2},
                      {4, "4", "Receitas", 0, 3},       {41, "4.1", "Vendas", 1, 3},     {5, "5", "Despesas", 0, 4},
                      {51, "5.1", "Aluguel", 1, 4}};
        // The level is the number of dots in the classification plus one: "4" gives 1 and "4.1"
        // gives 2.
        for (const auto &a : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL) VALUES (10, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1});
        // A matriz of 0 is written as NULL, so companies 1 and 3 have no head office and only
        // company 2 points to company 1. All three share online plan 7, under which the
        // preparation is stored further down.
        for (const auto &[emp, matriz] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODMATRIZ, "
                                     "BDCODPLANOONLINE) VALUES (?, ?, 10, ?, 7)"),
                      {emp, QStringLiteral("Empresa %1").arg(emp), matriz > 0 ? QVariant(matriz) : QVariant()});
        // The last argument separates the administrator from the ordinary user, which the
        // authorisation cases rely on. The returned code is kept because every closing row records
        // it as its user, so the users must exist before the closings.
        m_ana = TUsuarioMGR::CriaUsuario(QStringLiteral("Ana"), kSenhaEnc, true);
        TUsuarioMGR::CriaUsuario(QStringLiteral("Bia"), kSenhaEnc, false);
        hostGlobals().WP_CODIGOUSUARIO = m_ana;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");

        // Created before the first encerramento call, since that method posts its entries through
        // this object.
        m_lan = std::make_unique<TLancamentoMGR>(nullptr);
        m_lan->SetConnection(&c);
        // Keys 101, 201 and 301 share period and book on purpose: undoing 101 may reach the
        // branch's 201 but must leave the unrelated company's 301. Key 102 differs in year, 103 in
        // length and book.
        encerramento(1, 101, QDate(2024, 1, 1), QDate(2024, 12, 31), 1, true, 0);
        encerramento(1, 102, QDate(2023, 1, 1), QDate(2023, 12, 31), 1, false, 0);
        encerramento(1, 103, QDate(2024, 1, 1), QDate(2024, 3, 31), 2, false, 21);
        encerramento(2, 201, QDate(2024, 1, 1), QDate(2024, 12, 31), 1, false, 0);
        encerramento(3, 301, QDate(2024, 1, 1), QDate(2024, 12, 31), 1, false, 0);
        // Closing 103 points to preparation 21 and has no account rows of its own, so these two
        // rows are the only place its accounts can come from.
        for (int cta : {41, 51})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                     "BDCODPLAPADRAO, BDCTAENC) VALUES (7, 21, 1, 10, ?)"),
                      {cta});
    }

    // Takes things down in reverse order of need. As some tests call it between cases, the balance
    // check below covers the state each case leaves and not just the last one.
    void TearDown() override
    {
        m_lan.reset();
        // Runs while the connection is still open and the data is as the test left it, so an undo
        // that removed entries without correcting the balances would show up here.
        ConfereSaldos(conn());
        hostGlobals() = m_globais;
        for (auto fim : m_finais)
            fim();
        // The modules go before the default connection is cleared and the base class closes down,
        // so that they are destroyed while it is still available.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A closing as the engine leaves it: a sale of the period, its zeroing
    // entry carrying the key, the row and (without a preparation) its accounts.
    void encerramento(int emp, qint64 chave, const QDate &ini, const QDate &fim, int livro, bool transferiu, qint64 prep)
    {
        Connection &c = conn();
        // One transaction spans the two entries, the closing row and its accounts; nothing counts
        // as recorded until the commit at the end.
        Transaction tx(c);
        // Entry 0 is the sale and entry 1 its zeroing, posted together as one batch.
        std::vector<Lancamento> lote(2);
        lote[0].empresa = emp;
        // Nine days after the start, so a period beginning on 2024-01-01 has its sale on
        // 2024-01-10, inside the period even for the quarterly closing.
        lote[0].data = ini.addDays(9);
        lote[0].debito = 11;
        lote[0].credito = 41;
        // With the keys used here the amount equals the key: company 2 with key 201 gives 200 + 1
        // = 201,00. Every closing thus has its own amount, and a mix-up between them changes the
        // balances.
        lote[0].valor = Currency::parse(QStringLiteral("%1,00").arg(100 * emp + int(chave % 100)));
        lote[0].contabilizacao = livro;
        lote[0].complemento = QStringLiteral("Venda");
        // Copying keeps company, amount and book equal, so debiting 41 for what the sale credited
        // brings the account back to zero. The key is set on the copy alone; the sale stays
        // without one and must survive an undo.
        lote[1] = lote[0];
        lote[1].data = fim;
        lote[1].debito = 41;
        lote[1].credito = 31;
        lote[1].tipoLancamento = 10;
        lote[1].chaveZer = chave;
        lote[1].complemento = QStringLiteral("Zeramento");
        m_lan->LancarLote(lote);
        // transferiu decides several columns together: with it the row carries accounts 32 and 33,
        // the texts "Transf 101" and "T101" for key 101, and the head-office consolidation;
        // without it the accounts are NULL, the texts empty and both flags 'FALSE'. The history is
        // always 0, which the template test expects to arrive as an empty field.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                                 "BDCONTABILIZACAO, BDDATALANCZER, BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, BDCP, BDTRANSPL, "
                                 "BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE, BDCONSMATRIZ, BDCODUSU, "
                                 "BDCODPLANOS, BDCHAVEPREP) VALUES (?, ?, ?, ?, ?, ?, 31, 0, ?, ?, 'TRUE', ?, ?, ?, 0, ?, "
                                 "?, ?, ?, 10, ?)"),
                  {emp, chave, Dialect::dateValue(ini), Dialect::dateValue(fim), livro, Dialect::dateValue(fim),
                   QStringLiteral("Zeramento %1").arg(chave), QStringLiteral("L%1").arg(chave),
                   transferiu ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), transferiu ? QVariant(32) : QVariant(),
                   transferiu ? QVariant(33) : QVariant(), transferiu ? QStringLiteral("Transf %1").arg(chave) : QString(),
                   transferiu ? QStringLiteral("T%1").arg(chave) : QString(),
                   transferiu ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), m_ana, prep});
        // Only a closing without a preparation gets its own accounts. They are the titles 4 and 5
        // and not 41 and 51, so a test can tell from the codes which of the two sources the screen
        // read.
        if (prep == 0)
            for (int cta : {4, 5})
                Sql::exec(c,
                          QStringLiteral("INSERT INTO ZORV_TENCEXE_CONTAS (BDCODEMP, BDCHAVEZER, BDCODPLAPADRAO, "
                                         "BDCTAENC, BDTIPO) VALUES (?, ?, 10, ?, 0)"),
                          {emp, chave, cta});
        tx.commit();
    }

    // The owner with company emp, adopted by the driver, and the query it opens.
    TfrConsultaEncExercicio *abre(ScreenDriver &d, int emp = 1)
    {
        // Each call builds a new owner and overwrites dono, so a test that loops works with the
        // controls of its latest call.
        dono = d.adopt(new DonoEncerramento);
        // The code is set and validated before the query is loaded, because the query takes its
        // company from the owner when it opens.
        dono->edCODEMP->SetCodigo(QString::number(emp));
        dono->edCODEMP->Validar();
        // The class is found by its registered name and created with the owner as argument. The
        // result is null if the name yields no such screen, and only a loaded screen is handed to
        // the driver.
        auto *t = qobject_cast<TfrConsultaEncExercicio *>(TPackagesUtil::CarregaForm(dono, QStringLiteral("TfrConsultaEncExercicio")));
        if (t)
            d.adopt(t);
        return t;
    }

    // Rows listed, as "company/key".
    static QStringList linhas(TDAOFactory *mgr)
    {
        // A missing or closed data set gives the same empty list as an open one without rows, so
        // an expectation of "empty" does not tell them apart.
        QStringList out;
        if (!mgr || !mgr->Active())
            return out;
        ClientDataSet &ds = mgr->DataSet();
        // Reading moves the cursor, so the position is saved and put back; otherwise listing the
        // rows would change which closing a following click acts on. Record numbers start at 1,
        // and an empty set has no position to restore.
        const int rec = ds.GetRecNo();
        for (int n = 1; n <= ds.RecordCount(); ++n) {
            ds.SetRecNo(n);
            out << QStringLiteral("%1/%2").arg(ds.FN("BDCODEMP").AsInteger()).arg(ds.FN("BDCHAVEZER").AsInteger());
        }
        if (rec > 0)
            ds.SetRecNo(rec);
        return out;
    }
    // Returns "code name" for each account, in the order of the data set. Unlike linhas it leaves
    // the cursor at the end.
    static QStringList colunaContas(TDAOFactory *mgr)
    {
        QStringList out;
        if (!mgr || !mgr->Active())
            return out;
        for (mgr->First(); !mgr->EOF(); mgr->Next())
            out << mgr->FN("BDCTAENC").AsString() + QLatin1Char(' ') + mgr->FN("BDNOMCTA").AsString();
        return out;
    }
    // Moves the query to the row of the key.
    static void vaiPara(TfrConsultaEncExercicio *t, qint64 chave)
    {
        // Stops on the first row with the key. A key that is not listed raises no error here, so
        // callers must pass one that the query shows.
        TDAOFactory *m = t->GetDAOFactory();
        for (m->First(); !m->EOF(); m->Next())
            if (m->FN("BDCHAVEZER").AsInteger() == chave)
                break;
        // Lets events caused by the move be handled first; the explicit call after it then loads
        // the accounts of the new row, so the test does not depend on when the screen would do
        // that itself.
        ScreenDriver::processEvents();
        t->CarregaContas();
    }

    // Returns the first value of the query as an integer; used for the COUNT queries below.
    qint64 conta(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    // The keys of the closings still recorded, and of the entries that carry one.
    QStringList restantes()
    {
        // The closing rows come before the "|" and the entries after it. Both halves must hold the
        // same keys: a key only on the left means a closing lost its entries, one only on the
        // right means entries outlived their closing.
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE ORDER BY BDCHAVEZER"));
        while (q.next())
            out << q.value(0).toString();
        out << QStringLiteral("|");
        QSqlQuery e = Sql::query(conn(), QStringLiteral("SELECT DISTINCT BDCHAVEZER FROM ZORV_EMPRESAS_TLAN "
                                                        "WHERE BDCHAVEZER IS NOT NULL ORDER BY BDCHAVEZER"));
        while (e.next())
            out << e.value(0).toString();
        return out;
    }
    // The exported period exists only inside the description, as in "De: 01/01/2023 a 31/12/2024";
    // the row has no columns for it. The wording of the argument therefore decides which closings
    // count as already exported.
    void exportacaoSped(int emp, const char *descricao)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TEXPORTACAO_HISTORICO (BDCODEMP, BDTELA, BDSEQUENCIA, BDDESCRICAO, "
                                 "BDDATAHORA) VALUES (?, 'frExportacaoSpedZorv', 1, ?, ?)"),
                  {emp, QString::fromUtf8(descricao), Dialect::timestampValue(QDateTime(QDate(2025, 5, 1), QTime(10, 0)))});
    }

    // Null until abre has run, and then the owner of the query opened last.
    DonoEncerramento *dono = nullptr;
    int m_ana = 0;

private:
    // Parent of the framework's data modules; resetting it in TearDown destroys them together.
    std::unique_ptr<QObject> m_modulos;
    std::unique_ptr<TLancamentoMGR> m_lan;
    std::vector<void (*)()> m_finais;
    HostGlobals m_globais;
};

TEST_P(ConsultaEncTela, ListsTheCompanysClosingsWithTheirAccountsAndEntries)
{
    ScreenDriver d;
    auto *t = abre(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta encerramento do exercício"));
    EXPECT_EQ(t->FCodEmpresa, 1);
    EXPECT_EQ(t->FPlanoOnline, 7);
    // Keys 201 and 301 are missing because the query starts with the owner's company alone;
    // branches come in only on request.
    EXPECT_EQ(linhas(t->GetDAOFactory()), (QStringList{"1/101", "1/102", "1/103"}));
    EXPECT_TRUE(t->spOnline->isEnabled());

    // Display rules, in the grid as read.
    const auto celula = [&](int linha, const char *campo) {
        // Looks the column up by field name, so a change in column order does not break the
        // checks.
        return t->grGrid->TextoCelula(linha, t->grGrid->GetColunaPorNome(QString::fromLatin1(campo)));
    };
    EXPECT_EQ(celula(0, "BDCONTABILIZACAO"), QStringLiteral("Fiscal"));
    EXPECT_EQ(celula(2, "BDCONTABILIZACAO"), QStringLiteral("Societária"));
    EXPECT_EQ(celula(0, "BDTRANSPL"), QStringLiteral("Sim"));
    EXPECT_EQ(celula(1, "BDTRANSPL"), QStringLiteral("Não"));
    // Follows the transfer flag, because encerramento writes both columns from the same argument.
    EXPECT_EQ(celula(0, "BDCONSMATRIZ"), QStringLiteral("Sim"));
    EXPECT_EQ(celula(0, "BDCP"), QStringLiteral("Sim"));
    EXPECT_EQ(celula(0, "BDNOMUSU"), QStringLiteral("Ana"));

    // Accounts: its own, then a political-parties closing's preparation.
    vaiPara(t, 101);
    EXPECT_EQ(colunaContas(t->FContasDAO), (QStringList{"4 Receitas", "5 Despesas"}));
    vaiPara(t, 103);
    EXPECT_EQ(colunaContas(t->FContasDAO), (QStringList{"41 Vendas", "51 Aluguel"}));
    d.screenshot(QStringLiteral("consulta_encerramento"), t);

    // The entries of the closing: only its zeroing entry.
    vaiPara(t, 101);
    // Acts on the current row, which is why the query was moved back to 101 after 103 had been
    // shown.
    d.click(QStringLiteral("spOnline"));
    auto *lan = qobject_cast<TfrConsultaLancamentosEncerramento *>(d.switchTo(QStringLiteral("frConsultaLancamentosEncerramento")));
    ASSERT_NE(lan, nullptr);
    TDAOFactory *m = lan->GetDAOFactory();
    // Two entries were posted for this closing, but the sale has no key, so just the zeroing one
    // belongs here.
    ASSERT_EQ(m->RecordCount(), 1);
    m->First();
    EXPECT_EQ(m->FN("BDCOMPL").AsString(), QStringLiteral("Zeramento"));
    EXPECT_EQ(m->FN("BDPLANOCONTA").AsInteger(), 10);
    EXPECT_FALSE(lan->spExcluir->isVisible());
}

// Pressing Enter on a row copies that closing's settings into the closing screen. The owner's
// fields are filled beforehand with values no closing contains, so a field that was overwritten
// can be told from one left alone.
TEST_P(ConsultaEncTela, ReturningAClosingAsTemplate)
{
    const struct {
        const char *nome;
        qint64 chave;
        bool transferencia;
        QString lucro, complTrans, loteTrans;
        bool consolidar;
    } casos[] = {
        // The transfer's fields come only from a closing that transferred.
        {"with transfer", 101, true, QStringLiteral("32"), QStringLiteral("Transf 101"), QStringLiteral("T101"), true},
        // Without transfer the screen's transfer fields stay as they were.
        {"without transfer", 102, false, QStringLiteral("11"), QStringLiteral("antes"), QStringLiteral("X"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        auto *t = abre(d);
        dono->edLucro->SetCodigo(QStringLiteral("11"));
        dono->edComplTrans->setText(QStringLiteral("antes"));
        dono->edLoteTrans->setText(QStringLiteral("X"));
        // The closings store history 0, so this 9 has to disappear; without it the check for an
        // empty field would pass even if nothing were copied.
        dono->edHist->SetCodigo(QStringLiteral("9"));
        vaiPara(t, c.chave);
        // The query may be destroyed when it returns its row, and a plain pointer would then
        // dangle. The check below accepts both outcomes, destroyed or merely hidden.
        QPointer<TfrConsultaEncExercicio> consulta(t);
        d.focus(QStringLiteral("grGrid"));
        d.key(Qt::Key_Return);
        EXPECT_TRUE(consulta.isNull() || !consulta->isVisible());
        EXPECT_EQ(dono->edContaContrapartida->Codigo(), QStringLiteral("31"));
        EXPECT_EQ(dono->edHist->Codigo(), QString());   // 0: cleared
        EXPECT_EQ(dono->edCOMPL->text(), QStringLiteral("Zeramento %1").arg(c.chave));
        EXPECT_EQ(dono->edLote->text(), QStringLiteral("L%1").arg(c.chave));
        EXPECT_TRUE(dono->ckLancContraPartida->isChecked());
        EXPECT_EQ(dono->ckTransferencia->isChecked(), c.transferencia);
        EXPECT_EQ(dono->edLucro->Codigo(), c.lucro);
        EXPECT_EQ(dono->edComplTrans->text(), c.complTrans);
        EXPECT_EQ(dono->edLoteTrans->text(), c.loteTrans);
        EXPECT_EQ(dono->ckConsolidarResultado->isChecked(), c.consolidar);
        // The copy leaves out the period, and the focus lands on its start date for the user to
        // type.
        EXPECT_EQ(dono->focusWidget(), dono->edDataIni);
    }
}

// Deletes 101 once with and once without the branch's closing of the same period. 301 has that
// period too but belongs to no branch of company 1, so it stays in both cases.
TEST_P(ConsultaEncTela, DeletingUndoesTheClosingAndOnRequestItsBranchesInOneGo)
{
    const struct {
        const char *nome;
        int resposta;
        QStringList restam;
    } casos[] = {
        {"branches too", mrYes, {"102", "103", "301", "|", "102", "103", "301"}},
        {"the head office alone", mrNo, {"102", "103", "201", "301", "|", "102", "103", "201", "301"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        auto *t = abre(d);
        vaiPara(t, 101);
        // Answers are queued before the click and used in the order the dialogs appear, so these
        // two lines cannot be swapped.
        d.answer(mrYes);        // the base's confirmation
        d.answer(c.resposta);   // the branches
        d.click(QStringLiteral("spExcluir"));
        const auto &mostradas = d.dialogs().shown();
        // An ASSERT, since the next lines index the second dialog and would read past the end if
        // it had not appeared.
        ASSERT_EQ(mostradas.size(), 2u);
        EXPECT_EQ(mostradas[1].text, QStringLiteral("Deseja excluir zeramento das filiais no mesmo período?"));
        EXPECT_EQ(mostradas[1].captions, (QStringList{"Sim", "Não"}));
        EXPECT_EQ(restantes(), c.restam);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TENCEXE_CONTAS WHERE BDCHAVEZER = 101")), 0);
        // The same in both cases: 201 never was in this list, so whether the branch was undone
        // shows only in the tables.
        EXPECT_EQ(linhas(t->GetDAOFactory()), (QStringList{"1/102", "1/103"}));
        // The audit record of the undo.
        EXPECT_GE(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'ZORV_EMPRESAS_TENCEXE'")), 1);
        d.closeScreen();
        // Put the fixture back for the next case.
        TearDown();
        SetUp();
    }
}

// The answer "yes to all" holds for one deletion run and no longer. Deleting a single row and then
// all the others must therefore ask and authorise twice in total, not once and not three times.
TEST_P(ConsultaEncTela, YesToAllAsksAndAuthorisesOnceAndTheNextDeletionAsksAgain)
{
    // The described period covers 2023 and 2024, so every closing of company 1 falls under the
    // export.
    exportacaoSped(1, "G - Diário Geral - De: 01/01/2023 a 31/12/2024 - Anual");
    ScreenDriver d;
    auto *t = abre(d);

    // One row first: asked and authorised.
    vaiPara(t, 102);
    // No answer for the branches is queued here: company 2 has no closing for 2023, the period of
    // 102.
    d.answer(mrYes);
    d.dialogs().answerButton(QStringLiteral("Sim para todos"));
    d.dialogs().answerCredentials(QStringLiteral("Ana"), kSenhaEnc);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(linhas(t->GetDAOFactory()), (QStringList{"1/101", "1/103"}));
    EXPECT_EQ(d.dialogs().prompts().size(), 1u);

    // Every row left: the question again, once, and one authorisation.
    d.dialogs().clear();
    d.answer(mrYes);                                  // the base's confirmation
    d.dialogs().answerButton(QStringLiteral("Sim para todos")); // asked once for both rows
    d.dialogs().answerCredentials(QStringLiteral("Ana"), kSenhaEnc);
    // Needed once only: the branch's 201 matches 101 in period, whereas 103 covers just the first
    // quarter.
    d.answer(mrNo);                                   // 101's branches stay
    d.click(QStringLiteral("spExcluirTodos"));
    // Counted by text, because the confirmation and the branch question are among the shown
    // dialogs as well.
    int perguntasSped = 0;
    for (const auto &s : d.dialogs().shown())
        perguntasSped += s.text.contains(QStringLiteral("exportação do Sped ECD e ECF")) ? 1 : 0;
    EXPECT_EQ(perguntasSped, 1);
    EXPECT_EQ(d.dialogs().prompts().size(), 1u);
    EXPECT_TRUE(linhas(t->GetDAOFactory()).isEmpty());
    EXPECT_FALSE(t->spOnline->isEnabled());
    // Back to 0 after the run, so the remembered answer cannot carry over to a later deletion.
    EXPECT_EQ(t->Exclusao().FverificaMsgExclusao, 0);
    EXPECT_EQ(restantes(), (QStringList{"201", "301", "|", "201", "301"}));
    // Who authorised is in the audit.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTEXTO LIKE ?"),
                    {QStringLiteral("%Usuário liberado: Ana%")}),
              2);
}

TEST_P(ConsultaEncTela, RefusedRowsStay)
{
    // Each value picks the rows prepared for the case and the answers queued for it.
    enum Caso { Arquivado, TrocaPlano, SpedNao, NaoAdministrador };
    const struct {
        const char *nome;
        Caso caso;
        QStringList mensagens; // after the base's confirmation
    } casos[] = {
        {"archived period: nothing asked or said", Arquivado, {}},
        {"booking-chart change", TrocaPlano,
         {QStringLiteral("Ana, não é possível excluir este zeramento pois houve troca de plano de contabilização nesse período.")}},
        {"SPED question answered No", SpedNao, {kPerguntaSped}},
        {"authorised by someone who is not an administrator", NaoAdministrador, {kPerguntaSped}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // This case gets no export row, so the booking-chart message is the only thing that can
        // stop it. The archived case gets both an export and an archive; its empty message list
        // shows that the archive is checked before the SPED question is asked.
        if (c.caso == TrocaPlano)
            Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_BACKUP_ONLINE (BDCODEMP, BDREFPROCESSO) VALUES (1, 202501)"));
        else
            exportacaoSped(1, "G - Diário Geral - De: 01/01/2024 a 31/12/2024 - Anual");
        // The archive covers January 2024 alone while closing 101 runs through December, so an
        // overlap is enough to block the deletion.
        if (c.caso == Arquivado)
            Sql::exec(conn(), QStringLiteral("INSERT INTO TARQUIVAMENTO_CONTABIL (BDCODEMP, BDCODARQ, BDDATAINICIAL, "
                                             "BDDATAFINAL) VALUES (1, 1, ?, ?)"),
                      {Dialect::dateValue(QDate(2024, 1, 1)), Dialect::dateValue(QDate(2024, 1, 31))});
        ScreenDriver d;
        auto *t = abre(d);
        vaiPara(t, 101);
        d.answer(mrYes);
        if (c.caso == SpedNao)
            d.answer(mrNo);
        // The question is answered Yes here, so the refusal comes from the authorising user alone,
        // whose password is correct. No message follows it.
        if (c.caso == NaoAdministrador) {
            d.answer(mrYes);
            d.dialogs().answerCredentials(QStringLiteral("Bia"), kSenhaEnc);
        }
        d.click(QStringLiteral("spExcluir"));
        // Skips the first message, the base's confirmation, which appears in all four cases.
        EXPECT_EQ(d.messages().mid(1), c.mensagens);
        EXPECT_EQ(linhas(t->GetDAOFactory()), (QStringList{"1/101", "1/102", "1/103"}));
        // The list could look right while the tables had changed, so the closings and their
        // entries are compared as well.
        EXPECT_EQ(restantes(), (QStringList{"101", "102", "103", "201", "301", "|", "101", "102", "103", "201", "301"}));
        d.closeScreen();
        TearDown();
        SetUp();
    }
}

TEST_P(ConsultaEncTela, BranchRowsAreListedButOnlyTheCompanysOwnAreDeleted)
{
    // Replaces the display of the selection dialog by a function that accepts it at once. The
    // previous one is restored at the end; the checks in between are EXPECTs, which carry on after
    // a failure, so a failed check does not skip that step.
    const ExibeSelecao antes = setExibeSelecao([](QDialog &) { return true; });
    ScreenDriver d;
    auto *t = abre(d);
    d.click(QStringLiteral("spFiliais"));
    EXPECT_EQ(linhas(t->GetDAOFactory()), (QStringList{"1/101", "1/102", "1/103", "2/201"}));
    vaiPara(t, 201);
    d.click(QStringLiteral("spExcluir"));
    // The refusal is the only message: no confirmation comes before it, so no answer is queued.
    EXPECT_EQ(d.messages(), (QStringList{"Este lançamento foi originado na empresa 2 - Empresa 2.\r"
                                         "Para excluí-lo favor selecionar a mesma."}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE WHERE BDCHAVEZER = 201")), 1);
    setExibeSelecao(antes);
}

// ---------------------------------------------------------------------------
// The filter and the overview
// ---------------------------------------------------------------------------

TEST_P(ConsultaEncTela, FilterOpensTheOverviewOfTheCompaniesWithClosings)
{
    ScreenDriver d;
    auto *f = d.open<TfrFiltroConsultaEncerramentos>(QStringLiteral("TfrFiltroConsultaEncerramentos"));
    // The filter proposes the whole previous calendar year, so the expected dates are computed
    // from today and not written as constants.
    const int ano = QDate::currentDate().year() - 1;
    EXPECT_EQ(f->edDatIni->GetData(), QDate(ano, 1, 1));
    EXPECT_EQ(f->edDatFin->GetData(), QDate(ano, 12, 31));
    EXPECT_EQ(f->rgContabilizacao->ItemIndex(), 0);
    EXPECT_EQ(f->rgContabilizacao->Items(), (QStringList{"Todas", "Fiscal", "Societária"}));

    // Each company is typed, validated and then added to the multiple selection, in that order.
    // The list passed on must hold both, in the order they were added.
    f->edCODEMP->SetCodigo(QStringLiteral("1"));
    f->edCODEMP->Validar();
    f->edCODEMP->AdicionarMultiSelecao();
    f->edCODEMP->SetCodigo(QStringLiteral("2"));
    f->edCODEMP->Validar();
    f->edCODEMP->AdicionarMultiSelecao();
    f->edDatIni->SetData(QDate(2024, 1, 1));
    f->edDatFin->SetData(QDate(2024, 12, 31));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.messages(), QStringList());
    auto *v = qobject_cast<TfrConsultaEncerramentoTreeView *>(d.switchTo(QStringLiteral("frConsultaEncerramentoTreeView")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Filtro().Empresas, (QList<int>{1, 2}));
    EXPECT_EQ(v->PlanoOnline(), 7);
    EXPECT_EQ(v->ContadorStatus(), 0);

    ASSERT_EQ(v->tvGrupos->topLevelItemCount(), 1);
    QTreeWidgetItem *raiz = v->tvGrupos->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Todas"));
    ASSERT_EQ(raiz->childCount(), 2);
    EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("1 - Empresa 1"));
    EXPECT_EQ(raiz->child(1)->text(0), QStringLiteral("2 - Empresa 2"));
    // 102 drops out because it lies in 2023. 103 ends in March but falls inside the filter's year
    // and stays, as book index 0 does not restrict the book.
    EXPECT_EQ(linhas(v->GetDAOFactory()), (QStringList{"1/101", "1/103", "2/201"}));
    EXPECT_TRUE(v->spOnline->isEnabled());
    EXPECT_EQ(v->grGrid->TextoCelula(0, v->grGrid->GetColunaPorNome(QStringLiteral("BDNOMEMP"))), QStringLiteral("Empresa 1"));
    d.screenshot(QStringLiteral("consulta_encerramento_arvore"), v);

    // Choosing a company's node narrows the same data set to that company, and the detail set
    // follows to the accounts of its closing.
    v->SelecionaNodo(raiz->child(1));
    EXPECT_EQ(linhas(v->GetDAOFactory()), (QStringList{"2/201"}));
    EXPECT_EQ(colunaContas(v->GetDAOFactoryDetalhe()), (QStringList{"4 Receitas", "5 Despesas"}));
    EXPECT_EQ(v->ContadorStatus(), 0);
}

// Each case leaves the overview empty for a different reason: 2020 has no closing, the only
// closing in book 2 belongs to company 1, which {2, 3} leaves out, and an empty company list
// selects nothing instead of everything.
TEST_P(ConsultaEncTela, OverviewWithoutClosingsShowsTheSingleNode)
{
    const struct {
        const char *nome;
        QList<int> empresas;
        int livro;
        QDate ini, fim;
    } casos[] = {
        {"no closing in the period", {1, 2, 3}, 0, QDate(2020, 1, 1), QDate(2020, 12, 31)},
        {"no closing in the book", {2, 3}, 2, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"no company", {}, 0, QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        // The parameters go by position: the filter first, then the online plan. The list creates
        // the filter object, and the test fills it through the returned pointer before opening the
        // screen.
        TListaObj params;
        auto *filtro = params.AddNew<TFiltroConsulta>();
        filtro->Empresas = c.empresas;
        filtro->Contabilizacao = c.livro;
        filtro->DatIni = c.ini;
        filtro->DatFin = c.fim;
        params.AddInteger(7);
        auto *v = d.open<TfrConsultaEncerramentoTreeView>(QStringLiteral("TfrConsultaEncerramentoTreeView"), params);
        ASSERT_EQ(v->tvGrupos->topLevelItemCount(), 1);
        EXPECT_EQ(v->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Sem encerramentos no período"));
        // The placeholder node is also the selected one, so the screen has a valid selection even
        // without data.
        EXPECT_EQ(v->NodoSelecionado(), v->tvGrupos->topLevelItem(0));
        EXPECT_FALSE(v->spOnline->isEnabled());
        EXPECT_FALSE(v->spPreviaImpressao->isEnabled());
        EXPECT_FALSE(v->grGrid->isEnabled());
        EXPECT_TRUE(linhas(v->GetDAOFactory()).isEmpty());
    }
}

// The tests above are parameterised, and such tests run only once instantiated with parameters;
// this line does that for the backends.
ZORV_ON_EACH_BACKEND(ConsultaEncTela);

} // namespace
} // namespace zorv::test
