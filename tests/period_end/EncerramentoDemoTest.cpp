// The year-end closing from end to end on the demonstration database: the
// preparation the demonstration carries, the year closed with the result
// carried to equity through the closing screen, the trial balance with and
// without the closing, the undo to the cent, and a month closed by the
// unattended task.

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/uAutoThreadEncerramentoExercicio.h"
#include "period_end/uEncExercicio.h"

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMap>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// The demonstration's year ends in November 2024: 2024 is still open.
constexpr int kUltimoMesDemo = 202411;
const QDate kInicio2024(2024, 1, 1);
const QDate kFim2024(2024, 12, 31);

class EncerramentoDemo : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        m_empresaHost = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_EMPRESA = 0;
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2025, 1, 20));
        m_registrouTela = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrEncExercicio"));
        if (m_registrouTela)
            uEncExercicio_Initialization();
        DemoDatabase::create(conn(), kUltimoMesDemo);
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        if (m_registrouTela)
            uEncExercicio_Finalization();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_EMPRESA = m_empresaHost;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The fiscal trial balance of the head office and its branches, one
    // line per row: company, account, debit and credit movement, balance.
    QStringList balancete(const QDate &inicio, const QDate &fim, const QList<ZeramentoSelecionado> &ignorados = {})
    {
        TContasPlanosMGR bal(nullptr, QString(), QString());
        bal.SetConnection(&conn());
        BalanceteParametros b;
        b.empresas = QStringLiteral("1,2,3");
        b.empresa = 1;
        b.dataInicial = inicio;
        b.dataFinal = fim;
        b.contabilizacao = 1;
        b.consolidaFiliais = false;
        b.consideraZeramento = ignorados.isEmpty();
        b.zeramentosIgnorados = ignorados;
        EXPECT_TRUE(bal.getBalancete(nullptr, b));
        QStringList out;
        ClientDataSet &ds = bal.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(ds.FN("BDCODEMPFILIAL").AsString(), ds.FN("BDCTALON").AsString(),
                            ds.FN("BDSALDO_DEB").AsCurrency().toDbString(2), ds.FN("BDSALDO_CRE").AsCurrency().toDbString(2),
                            ds.FN("BDSALDO_ATUAL").AsCurrency().toDbString(2));
        return out;
    }

    // Debits minus credits of an account in a company's fiscal books (0 and
    // 1) up to the day, from the entries.
    Currency saldo(int empresa, int conta, const QDate &dia)
    {
        return Currency::fromRaw(
            Sql::scalar(conn(),
                        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BDDEBITO = ? THEN BDVALOR ELSE 0 END), 0) - "
                                       "COALESCE(SUM(CASE WHEN BDCREDITO = ? THEN BDVALOR ELSE 0 END), 0) "
                                       "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDDATA <= ? "
                                       "AND COALESCE(BDCONTABILIZACAO, 0) IN (0, 1)"),
                        {conta, conta, empresa, Dialect::dateValue(dia)})
                .toLongLong());
    }

    // The result accounts of the demonstration's chart with a fiscal
    // balance in the company on the day.
    QStringList contasResultadoComSaldo(int empresa, const QDate &dia)
    {
        QStringList out;
        for (const DemoAccount &a : DemoDatabase::chart())
            if (a.kind == 1 && a.group >= 3 && !saldo(empresa, a.code, dia).isZero())
                out << a.classification;
        return out;
    }

    QList<ZeramentoSelecionado> encerramentos(const QDate &inicio)
    {
        QList<ZeramentoSelecionado> r;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODEMP, BDCHAVEZER FROM ZORV_EMPRESAS_TENCEXE WHERE BDDATAINIZER = ? "
                                                "ORDER BY BDCODEMP, BDCHAVEZER"),
                                 {Dialect::dateValue(inicio)});
        while (q.next())
            r << ZeramentoSelecionado(q.value(0).toInt(), q.value(1).toLongLong());
        return r;
    }

private:
    std::unique_ptr<QObject> m_modulos;
    int m_empresaHost = 0;
    bool m_registrouTela = false;
};

TEST_P(EncerramentoDemo, TheYearClosedThroughTheScreenIsSeenWithoutItAndUndoneToTheCent)
{
    // The demonstration's online plan carries a complete preparation for
    // every periodicity.
    for (int periodicidade : {1, 2, 3})
        EXPECT_TRUE(TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(conn(), demoEncerramento::kPlanoOnline,
                                                                         periodicidade))
            << periodicidade;
    const demoEncerramento::ContasEncerramento contas = demoEncerramento::contas();
    const QStringList antes = balancete(kInicio2024, kFim2024);
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_FALSE(contasResultadoComSaldo(1, kFim2024).isEmpty());
    const Currency resultadoAntes = saldo(1, contas.resultado, kFim2024);
    const Currency lucrosAntes = saldo(1, contas.lucros, kFim2024);
    const Currency prejuizosAntes = saldo(1, contas.prejuizos, kFim2024);
    // The year's result of the head office: credits minus debits of its result accounts.
    Currency resultadoAno;
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.kind == 1 && a.group >= 3)
            resultadoAno -= saldo(1, a.code, kFim2024);

    // The user closes 2024 with the saved preparation, every offered account ticked.
    {
        ScreenDriver d;
        auto *t = d.open<TfrEncExercicio>(QStringLiteral("TfrEncExercicio"));
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        ASSERT_EQ(t->GetEmpresa(), 1);
        t->cbEncerramento->setCurrentIndex(1);
        t->cbEncerramentoExit();
        ASSERT_TRUE(t->ckPreparacao->isEnabled());
        t->ckPreparacao->setChecked(true);
        t->ckPreparacaoClick();
        d.fill(QStringLiteral("edDataIni"), QStringLiteral("01/01/2024"));
        d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2024"));
        if (t->edDataTrans->isEnabled())
            d.fill(QStringLiteral("edDataTrans"), QStringLiteral("31/12/2024"));
        t->lvLista->CheckAll(true);
        ASSERT_GT(t->lvLista->CheckedCount(), 0);
        d.screenshot(QStringLiteral("encerramento_demo_antes"));
        d.click(QStringLiteral("spZeramento"));
        EXPECT_TRUE(d.messages().contains(QStringLiteral("Encerramento das contas de resultado concluído com sucesso.")))
            << d.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(t->FFezZeramento);
    }

    const QList<ZeramentoSelecionado> chaves = encerramentos(kInicio2024);
    ASSERT_FALSE(chaves.isEmpty());
    // Every result account of the head office ends the year at zero in the
    // fiscal books; the result went through the counterpart to equity.
    EXPECT_EQ(contasResultadoComSaldo(1, kFim2024), QStringList());
    EXPECT_EQ(saldo(1, contas.resultado, kFim2024), resultadoAntes) << "the counterpart passes the result on";
    if (resultadoAno.isPositive())
        EXPECT_EQ(saldo(1, contas.lucros, kFim2024), lucrosAntes - resultadoAno);
    else
        EXPECT_EQ(saldo(1, contas.prejuizos, kFim2024), prejuizosAntes - resultadoAno);

    // The trial balance that leaves the closing out is the one of before.
    EXPECT_NE(balancete(kInicio2024, kFim2024), antes);
    EXPECT_EQ(balancete(kInicio2024, kFim2024, chaves), antes);

    // Undone: every entry, row and closed account of the closing goes.
    TEncExercicioMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    QList<QPair<int, qint64>> desfazer;
    for (const ZeramentoSelecionado &z : chaves)
        desfazer << QPair<int, qint64>(z.first, z.second);
    EXPECT_EQ(mgr.ExcluirEncerramentos(desfazer, {QStringLiteral("Exclusão do encerramento de 2024")}), chaves.size());
    EXPECT_TRUE(encerramentos(kInicio2024).isEmpty());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDDATA = ? AND BDTIPOLAN IN (10, 12)"),
                          {Dialect::dateValue(kFim2024)})
                  .toInt(),
              0);
    EXPECT_EQ(balancete(kInicio2024, kFim2024), antes);
    EXPECT_EQ(saldo(1, contas.lucros, kFim2024), lucrosAntes);

    // Nobody at the screen: the task closes October with the monthly preparation.
    {
        auto anteriores = setDialogService(std::make_unique<TaskDialogs>());
        TAutoThreadEncerramentoExercicio tarefa;
        tarefa.SetConnection(&conn());
        EXPECT_NO_THROW(tarefa.runTask({{QStringLiteral("cod_empresa"), QStringLiteral("1")},
                                        {QStringLiteral("referencia"), QStringLiteral("202410")},
                                        {QStringLiteral("rgPreparacao"), QStringLiteral("2")}}));
        setDialogService(std::move(anteriores));
        EXPECT_EQ(tarefa.LinhasLog().value(1), QStringLiteral("Data: 01/10/2024 a 31/10/2024"));
        EXPECT_EQ(tarefa.LinhasLog().value(2), QStringLiteral("Processo finalizado"));
    }
    EXPECT_FALSE(encerramentos(QDate(2024, 10, 1)).isEmpty());
    EXPECT_EQ(contasResultadoComSaldo(1, QDate(2024, 10, 31)), QStringList());
    EXPECT_FALSE(contasResultadoComSaldo(1, QDate(2024, 11, 30)).isEmpty()) << "November stays open";
}

ZORV_ON_EACH_BACKEND(EncerramentoDemo);

} // namespace
} // namespace zorv::test
