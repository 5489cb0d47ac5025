// Deleting an entry on the entry screen (its splits, satellites and kept
// balances go with it; locks and types that may not be deleted here refuse),
// the SPED transaction after a deletion, the refresh of the screen that
// opened the entry screen when it closes, and the small tools.

#include "entries/uLancamento.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/db/Sql.h"
#include "platform/report/TfrRelatorio_Padrao_QZM.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorv {
namespace teste_exclusao {

// Openers of the entry screen, recognised by their class names.

class TfrConsultaRazao : public TfrSimples_QZM, public TfrLancamento::IAtualizaAbridor {
    Q_OBJECT
public:
    explicit TfrConsultaRazao(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void ReFiltrar() override { chamadas << QStringLiteral("ReFiltrar"); }
    QStringList chamadas;
};

class TfrCentralConciliacoes : public TfrSimples_QZM, public TfrLancamento::IAtualizaAbridor {
    Q_OBJECT
public:
    explicit TfrCentralConciliacoes(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void SetSaldo(QObject *progresso) override
    {
        chamadas << (progresso ? QStringLiteral("SetSaldo(janela)") : QStringLiteral("SetSaldo(nil)"));
    }
    void ReloadGroups() override { chamadas << QStringLiteral("ReloadGroups"); }
    QStringList chamadas;
};

class TfrSelecionaEmpresaCopiaLanc : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrSelecionaEmpresaCopiaLanc(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
};

class TfrRelTesteRazao : public TfrRelatorio_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelTesteRazao(QWidget *parent = nullptr) : TfrRelatorio_Padrao_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Razão analítico"));
    }
    void spPreviaImpressaoClick(QObject *) override { ++previas; }
    int previas = 0;
};

// The entry query opened to edit entries: its manager lists the company's
// entries by key.
class TfrConsultaLancamento : public TfrSimples_QZM {
    Q_OBJECT
    Q_PROPERTY(bool FConsultaParaCadastro MEMBER FConsultaParaCadastro)
public:
    explicit TfrConsultaLancamento(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        FLancamentoDAO = new TLancamentoMGR(this, QString::fromLatin1(TdmQZMConsulta::kName),
                                            QStringLiteral("tbLancamentos_QZM"));
        FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
        FLancamentoDAO->CommandText(
            QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? ORDER BY BDCHAVE"), eaNone, false, {1});
    }
    bool FConsultaParaCadastro = true;
    TLancamentoMGR *FLancamentoDAO = nullptr;
};

} // namespace teste_exclusao

namespace {

using namespace teste_exclusao;

class LancamentoExclusao : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        m_anterior = Connection::defaultConnection();
        Connection::setDefaultConnection(&conn());
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_EMPRESA = 1;
        DemoDatabase::create(conn(), [](Connection &, std::vector<Lancamento> &) {}, 202403);
        for (const DemoAccount &a : DemoDatabase::chart())
            m_conta.insert(a.classification, a.code);
        despesa = conta("4.2.2.03.002");
        banco = conta("1.1.1.02.001");
        driver = std::make_unique<ScreenDriver>();
        // As the host does, an opened screen goes to a window of its own,
        // out of its opener (a disabled opener would disable it too).
        TPackagesUtil::SetShowScreen([](TfrSimples_QZM *tela) {
            tela->setParent(nullptr, Qt::Window);
            tela->show();
        });
    }
    void TearDown() override
    {
        TPackagesUtil::SetShowScreen({});
        driver.reset();
        m_dms.reset();
        ConfereSaldos(conn());
        Connection::setDefaultConnection(m_anterior);
        DbBackendTest::TearDown();
    }

    int conta(const char *classificacao) const { return m_conta.value(QString::fromLatin1(classificacao)); }

    qint64 lanca(int debito, int credito, qint64 centavos, qint64 transacao = 0, int empresa = 1,
                 std::vector<RateioCentroCusto> rateios = {}, int tipo = 1)
    {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&conn());
        Lancamento l;
        l.empresa = empresa;
        l.data = QDate(2024, 3, 12);
        l.debito = debito;
        l.credito = credito;
        l.valor = Currency::fromCents(centavos);
        l.historico = 10;
        l.complemento = QStringLiteral("Material de escritório");
        l.transacao = transacao;
        l.tipoLancamento = tipo;
        l.rateios = std::move(rateios);
        return mgr.Lancar(l);
    }

    // The entry screen opened on an entry, as the entry query opens it.
    TfrLancamento *abre(qint64 chave, int empresa = 1, QWidget *dono = nullptr)
    {
        TListaObj params;
        params.AddOwned(new TDadosLancamento(empresa, int(chave)));
        return driver->exibe(new TfrLancamento(dono), params);
    }

    qint64 numero(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }
    bool existe(qint64 chave, int empresa = 1)
    {
        return numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                     {empresa, chave}) == 1;
    }
    // Every kept balance of the company, as text rows.
    QStringList saldos()
    {
        QStringList out;
        for (const char *sql : {"SELECT BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                "FROM ZORV_SALDOS WHERE BDCODEMP = 1 "
                                "ORDER BY BDCODTPLA, BDCODTERCEIRO, BDANOMES, BDCONTABILIZACAO",
                                "SELECT BDCODTPLA, BDCODTPCC, BDANOMES, BDCONTABILIZACAO, BDVLRDEB, BDVLRCRE "
                                "FROM ZORV_SALDOS_CC WHERE BDCODEMP = 1 "
                                "ORDER BY BDCODTPLA, BDCODTPCC, BDANOMES, BDCONTABILIZACAO"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < 6; ++i)
                    campos << q.value(i).toString();
                out << campos.join(QLatin1Char(';'));
            }
        }
        return out;
    }
    void excluiPelaTela()
    {
        driver->answer(mrYes);
        driver->click(QStringLiteral("spExcluir"));
    }
    // The framework's data modules, whose query templates fetch in packets.
    void criaModulosDeDados()
    {
        m_dms = std::make_unique<QObject>();
        createFrameworkDataModules(m_dms.get());
    }

    std::unique_ptr<ScreenDriver> driver;
    int despesa = 0, banco = 0;

private:
    Connection *m_anterior = nullptr;
    QHash<QString, int> m_conta;
    std::unique_ptr<QObject> m_dms;
};

// ---------------------------------------------------------------------------
// Deleting
// ---------------------------------------------------------------------------

// The entry goes with its splits and satellites in one transaction; the
// kept balances are back to what they were before it was posted, and the
// deletion is in the audit log of the company.
TEST_P(LancamentoExclusao, DeletesEntryWithSplitsSatellitesAndBalances)
{
    lanca(despesa, banco, 5000);   // another entry that must stay
    const QStringList antes = saldos();
    const qint64 chave = lanca(despesa, banco, 12345, 0, 1,
                               {{0, 0, 3, Currency::fromCents(10000), 81.0}, {0, 0, 4, Currency::fromCents(2345), 19.0}});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (1, ?, ?)"),
              {chave, QStringLiteral("Nota explicativa")});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
              {chave, QString(300, QLatin1Char('x'))});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLSUBCTA (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODPATRIMONIAL) "
                                     "VALUES (1, ?, 0, 'SUB1')"),
              {chave});
    ASSERT_NE(saldos(), antes);
    const qint64 auditoria = numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDCODEMP = 1 AND BDACAO = 3"));

    abre(chave);
    excluiPelaTela();

    EXPECT_EQ(driver->messages().value(0), QStringLiteral("Confirma a exclusão do registro?"));
    EXPECT_FALSE(existe(chave));
    for (const char *tabela : {"ZORV_EMPRESAS_TLCC", "ZORV_EMPRESAS_TLANNE", "ZORV_EMPRESAS_TLAN_COMPL",
                               "ZORV_EMPRESAS_TLSUBCTA"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCODEMP = 1 AND BDCHAVE = ?")
                            .arg(QLatin1String(tabela)),
                        {chave}),
                  0)
            << tabela;
    EXPECT_EQ(saldos(), antes);
    EXPECT_TRUE(TSaldosContabeis::Verificar(conn(), 1).empty());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDCODEMP = 1 AND BDACAO = 3")),
              auditoria + 1);
}

// A locked period keeps the entry, with the lock's own sentence.
TEST_P(LancamentoExclusao, LockedPeriodRefusesTheDeletion)
{
    const qint64 chave = lanca(despesa, banco, 12345);
    const QStringList antes = saldos();
    TNovoBloqueio b;
    b.empresa = 1;
    b.dataInicial = QDate(2024, 3, 1);
    b.dataFinal = QDate(2024, 3, 31);
    b.motivo = QStringLiteral("Balancete de março entregue");
    TBloqLanMGR::Bloquear(conn(), b);
    TFiltroBloqueio f;
    f.empresas = {1};
    f.dataInicial = f.dataFinal = QDate(2024, 3, 12);
    QString sentenca;
    ASSERT_TRUE(TBloqLanMGR::ExisteBloqueio(conn(), f, &sentenca));

    abre(chave);
    excluiPelaTela();

    EXPECT_TRUE(existe(chave));
    EXPECT_EQ(saldos(), antes);
    const QStringList mensagens = driver->messages();
    EXPECT_TRUE(mensagens.join(QLatin1Char('\n')).contains(sentenca)) << mensagens.join(QLatin1Char('\n')).toStdString();
}

// A copy received by transfer from another company is deleted only by
// undoing the transfer: the manager's reason is shown and nothing goes.
TEST_P(LancamentoExclusao, EntryTypeRefusedHereKeepsTheEntry)
{
    const qint64 origem = lanca(despesa, banco, 12345);
    const qint64 copia = lanca(despesa, banco, 12345, 0, 4);
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRANSLAN (BDCODEMP, BDCHAVE, BDCODEMPREC, BDCHAVEREC) "
                                     "VALUES (1, ?, 4, ?)"),
              {origem, copia});
    TLancamentoMGR mgr(nullptr);
    const QString motivo =
        mgr.GetInconsistenciaExclusaoTipo(nullptr, 1, 4, copia, 4, QStringLiteral("tela de lançamentos"));
    ASSERT_FALSE(motivo.isEmpty());

    abre(copia, 4);
    excluiPelaTela();

    EXPECT_TRUE(existe(copia, 4));
    EXPECT_EQ(driver->lastMessage(), motivo);
}

// ---------------------------------------------------------------------------
// The SPED transaction after a deletion
// ---------------------------------------------------------------------------

// A closed transaction that loses an entry and no longer balances is open
// again: the totals hold what is left (signed, never an absolute value),
// the entries left are stored open, and the transaction stays current on
// the screen with its date frozen for the entry that will balance it.
TEST_P(LancamentoExclusao, DeletionReopensAnUnbalancedTransaction)
{
    const qint64 t = 900;
    lanca(despesa, 0, 10000, t);
    const qint64 credito60 = lanca(0, banco, 6000, t);
    lanca(0, banco, 4000, t);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'TRUE' WHERE BDCODEMP = 1 AND BDTRANSACAO = ?"),
              {t});

    TfrLancamento *tela = abre(credito60);
    ASSERT_EQ(tela->FTransacao->FRecordTransacao.Transacao, t);
    excluiPelaTela();

    const TRecordTransacao &rt = tela->FTransacao->FRecordTransacao;
    EXPECT_EQ(rt.Transacao, t);
    EXPECT_EQ(rt.VlrDebito, Currency::fromCents(10000));
    EXPECT_EQ(rt.VlrCredito, Currency::fromCents(4000));
    EXPECT_FALSE(rt.TranFechadaAtu);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTRANSACAO = ? "
                                   "AND BDTRANFECHADA = 'FALSE'"),
                    {t}),
              2);
    EXPECT_EQ(tela->edTransacao->ValorInteger(), int(t));
    EXPECT_FALSE(tela->edTransacao->isEnabled());
    EXPECT_TRUE(tela->lbDATA->Congelado());
    EXPECT_EQ(tela->dtDATA->GetData(), QDate(2024, 3, 12));
}

// An entry whose transaction still balances without it lets the
// transaction go: nothing is current and the transaction edit is empty.
TEST_P(LancamentoExclusao, DeletionThatLeavesTheTransactionBalancedClearsIt)
{
    const qint64 t = 901;
    const qint64 completo = lanca(despesa, banco, 5000, t);
    lanca(despesa, 0, 7000, t);
    lanca(0, banco, 7000, t);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANFECHADA = 'TRUE' WHERE BDCODEMP = 1 AND BDTRANSACAO = ?"),
              {t});

    TfrLancamento *tela = abre(completo);
    excluiPelaTela();

    EXPECT_EQ(tela->FTransacao->FRecordTransacao.Transacao, 0);
    EXPECT_TRUE(tela->edTransacao->IsBlank());
    EXPECT_FALSE(tela->edTransacao->isEnabled());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTRANSACAO = ? "
                                   "AND BDTRANFECHADA = 'TRUE'"),
                    {t}),
              2);
}

// ---------------------------------------------------------------------------
// Closing: the opener is refreshed when the user wants it
// ---------------------------------------------------------------------------

// The ledger query runs its filter again, the reconciliation centre its
// balances and groups, a report previews again; "Não" leaves each as it was.
TEST_P(LancamentoExclusao, ClosingRefreshesTheOpenerWhenAsked)
{
    const qint64 chave = lanca(despesa, banco, 5000);
    for (const int resposta : {mrYes, mrNo}) {
        SCOPED_TRACE(resposta);
        auto *razao = driver->adopt(new TfrConsultaRazao);
        abre(chave, 1, razao);
        driver->takeMessages();
        driver->answer(resposta);
        ASSERT_TRUE(driver->closeScreen());
        EXPECT_EQ(driver->takeMessages(), QStringList{QStringLiteral("Atualizar a visualização do razão em vídeo?")});
        EXPECT_EQ(razao->chamadas, resposta == mrYes ? QStringList{QStringLiteral("ReFiltrar")} : QStringList{});

        auto *central = driver->adopt(new TfrCentralConciliacoes);
        abre(chave, 1, central);
        driver->takeMessages();
        driver->answer(resposta);
        ASSERT_TRUE(driver->closeScreen());
        EXPECT_EQ(driver->takeMessages(),
                  QStringList{QStringLiteral("Atualizar a visualização da central de conciliação?")});
        EXPECT_EQ(central->chamadas, resposta == mrYes ? (QStringList{QStringLiteral("SetSaldo(nil)"),
                                                                      QStringLiteral("ReloadGroups")})
                                                       : QStringList{});

        auto *relatorio = driver->adopt(new TfrRelTesteRazao);
        abre(chave, 1, relatorio);
        driver->takeMessages();
        driver->answer(resposta);
        ASSERT_TRUE(driver->closeScreen());
        EXPECT_EQ(driver->takeMessages(),
                  QStringList{QStringLiteral("Atualizar a visualização do relatório Razão analítico?")});
        EXPECT_EQ(relatorio->previas, resposta == mrYes ? 1 : 0);
    }
}

// The copy selector waited disabled; it comes back without a question.
TEST_P(LancamentoExclusao, ClosingEnablesTheCopySelector)
{
    const qint64 chave = lanca(despesa, banco, 5000);
    auto *seletor = driver->adopt(new TfrSelecionaEmpresaCopiaLanc);
    seletor->setEnabled(false);
    abre(chave, 1, seletor);
    driver->takeMessages();
    ASSERT_TRUE(driver->closeScreen());
    EXPECT_TRUE(seletor->isEnabled());
    EXPECT_TRUE(driver->takeMessages().isEmpty());
}

// The entry query opened for editing runs its query again and returns to
// the same row number, fetching the packets that row needs; when it now
// holds fewer rows than that number (the entry was deleted) it keeps its
// own position.
TEST_P(LancamentoExclusao, ClosingReloadsTheEntryQueryOnTheSameRow)
{
    criaModulosDeDados();
    std::vector<Lancamento> lote;
    for (int i = 0; i < 200; ++i) {
        Lancamento l;
        l.empresa = 1;
        l.data = QDate(2024, 3, 1 + i % 28);
        l.debito = despesa;
        l.credito = banco;
        l.valor = Currency::fromCents(1000 + i);
        l.historico = 10;
        lote.push_back(l);
    }
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    mgr.LancarLote(lote);

    auto *consulta = driver->adopt(new TfrConsultaLancamento);
    consulta->FLancamentoDAO->SetRecNo(110);
    const qint64 chave = consulta->FLancamentoDAO->GetCHAVE();
    abre(chave, 1, consulta);
    EXPECT_FALSE(consulta->isEnabled());
    // Changed meanwhile: the query must show the row as it is now.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDCTO = 'NF 77' WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
              {chave});
    ASSERT_TRUE(driver->closeScreen());

    EXPECT_TRUE(consulta->isEnabled());
    EXPECT_EQ(consulta->FLancamentoDAO->GetRecNo(), 110);
    EXPECT_EQ(consulta->FLancamentoDAO->GetCHAVE(), chave);
    EXPECT_EQ(consulta->FLancamentoDAO->FN("BDDCTO").AsString(), QStringLiteral("NF 77"));
    EXPECT_LT(consulta->FLancamentoDAO->DataSet().VisibleCount(), 200);

    // The last row, deleted on the entry screen: the query keeps its first row.
    consulta->FLancamentoDAO->Last();
    const qint64 ultima = consulta->FLancamentoDAO->GetCHAVE();
    ASSERT_EQ(consulta->FLancamentoDAO->GetRecNo(), 200);
    TfrLancamento *outra = abre(ultima, 1, consulta);
    ASSERT_TRUE(outra->FieldsContainer->Excluir());
    ASSERT_FALSE(existe(ultima));
    ASSERT_TRUE(driver->closeScreen());
    EXPECT_EQ(consulta->FLancamentoDAO->GetRecNo(), 1);
}

// ---------------------------------------------------------------------------
// Tools
// ---------------------------------------------------------------------------

// The automatic reconciliation is one state: the button down means on, and
// the tag and the hint follow it both ways.
TEST_P(LancamentoExclusao, AutomaticReconciliationIsOneFlag)
{
    TfrLancamento *tela = driver->exibe(new TfrLancamento);
    tela->spConciliacaoAut->setChecked(false);
    tela->spConciliacaoAutClick();
    ASSERT_FALSE(tela->spConciliacaoAut->isChecked());

    driver->click(QStringLiteral("spConciliacaoAut"));
    EXPECT_TRUE(tela->spConciliacaoAut->isChecked());
    EXPECT_EQ(tela->spConciliacaoAut->property("tag").toInt(), 1);
    EXPECT_TRUE(tela->spConciliacaoAut->toolTip().contains(QStringLiteral("Ativada")));

    driver->click(QStringLiteral("spConciliacaoAut"));
    EXPECT_FALSE(tela->spConciliacaoAut->isChecked());
    EXPECT_EQ(tela->spConciliacaoAut->property("tag").toInt(), 0);
    EXPECT_TRUE(tela->spConciliacaoAut->toolTip().contains(QStringLiteral("Desativada")));
}

// A Carnê-Leão data screen open on either side keeps the entry screen waiting.
TEST_P(LancamentoExclusao, CarneLeaoScreenKeepsTheEntryScreenWaiting)
{
    TfrLancamento *tela = driver->exibe(new TfrLancamento);
    tela->FCarneLeaoDAOCre->setProperty("FFormAberto", true);
    tela->AgregadosChangeFormAberto(tela->FCarneLeaoDAOCre);
    EXPECT_FALSE(tela->isEnabled());
    tela->FCarneLeaoDAOCre->setProperty("FFormAberto", false);
    tela->AgregadosChangeFormAberto(tela->FCarneLeaoDAOCre);
    EXPECT_TRUE(tela->isEnabled());
}

ZORV_ON_EACH_BACKEND(LancamentoExclusao);

} // namespace
} // namespace zorv

#include "LancamentoExclusaoTest.moc"
