// From the sample company, as an accountant works: a 12-instalment loan
// registered on "Lançamentos automáticos" with its instalment debit side
// split over two cost centres before its first save, its provision posted from the posting
// screen, its first instalment settled with interest and posted from the
// settlement screen, then the scheduler's task run twice for the month: each
// posting exists once (one link, one entry), the second run posts nothing,
// and the budget query shows January's budget against what was realised.
// Also the sample's own loan opened on the screen with its 12 instalments.
//
// Everything goes through the screens' own buttons (the split, the posting
// screen and the settlement are opened from the automatic entry screen) and
// the task created by class name, as the menu and the scheduler do.

#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/uLancamentoAutomatico.h"
#include "module/UnitTable.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoLancamentosAutomaticos.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/Relogio.h"
#include "platform/services/Dialogs.h"
#include "platform/tasks/TAutoThreadPadrao.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace {

constexpr int kFimAutoEmpresa = 1;
constexpr int kFimAutoUltimoMes = 202601;

int fimAutoConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    return 0;
}

// The shown window of a screen class the screen under test opened.
QWidget *fimAutoJanela(const char *classe)
{
    const QString nome = QStringLiteral("zorv::") + QLatin1String(classe);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == nome)
            return w;
    return nullptr;
}

// Saves <ZORV_SCREENSHOTS>/<name>.png of the screen with the sub-screen it
// opened drawn over it, as a person sees them (offscreen windows are
// grabbed one by one).
void fimAutoSobreposta(QWidget *tela, QWidget *sub, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZORV_SCREENSHOTS");
    if (pasta.isEmpty() || !tela || !sub)
        return;
    QPixmap fundo = tela->window()->grab();
    const QPixmap frente = sub->window()->grab();
    QImage img(qMax(fundo.width(), frente.width() + 60), qMax(fundo.height(), frente.height() + 80),
               QImage::Format_ARGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    p.drawPixmap(0, 0, fundo);
    p.fillRect(QRect(58, 78, frente.width() + 4, frente.height() + 4), QColor(0, 0, 0, 90));
    p.drawPixmap(60, 80, frente);
    p.end();
    QDir().mkpath(pasta);
    EXPECT_TRUE(img.save(QDir(pasta).filePath(nome + QStringLiteral(".png")), "PNG"));
}

Currency fimAutoValor(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

// A label's amount as the screen wrote it ("60.000,00", " 60000.00").
Currency fimAutoRotulo(const QString &texto)
{
    QString t = texto.simplified().remove(QLatin1Char(' '));
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Currency::parseDb(t);
}

class LancamentoAutomaticoFimAFim : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kFimAutoUltimoMes);
        Connection::setDefaultConnection(&conn());
        createFrameworkDataModules(&m_owner);
        new TdmZorvantaEmpresas(&m_owner);
        new TdmZorvantaConsultaEmpresas(&m_owner);
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ADMIN");
        hostGlobals().WP_EMPRESA = kFimAutoEmpresa;
        hostGlobals().WP_REFERENCIA = kFimAutoUltimoMes;
        // The module's units register the screens and the task, as the
        // module's load does; once for the binary.
        static bool registrados = false;
        if (!registrados && !ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamentoAutomatico"))) {
            moduleUnits().Initialize();
            registrados = true;
        }
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    qint64 n(const QString &sql, const QVariantList &p = {}) { return Sql::scalar(conn(), sql, p).toLongLong(); }

    void rodaTarefa(int referencia)
    {
        QObject dono;
        std::unique_ptr<QObject> obj(
            ClassRegistry::instance().create(QStringLiteral("TAutoThreadLancamentoAutomatico"), &dono));
        auto *tarefa = dynamic_cast<TAutoThreadPadrao *>(obj.get());
        ASSERT_NE(tarefa, nullptr) << "TAutoThreadLancamentoAutomatico não está registrada como tarefa";
        tarefa->SetConnection(&conn());
        tarefa->runTask({{QStringLiteral("cod_empresa"), QString::number(kFimAutoEmpresa)},
                         {QStringLiteral("referencia"), QString::number(referencia)},
                         {QStringLiteral("rgDataLancamento"), QStringLiteral("0")},
                         {QStringLiteral("rgTipoLancamento"), QStringLiteral("0")}});
        EXPECT_EQ(tarefa->LinhasLog().value(tarefa->LinhasLog().size() - 1), QStringLiteral("Processo finalizado"));
    }

    // Every link of the company points at one live entry and no entry is
    // linked twice; answers the number of links.
    qint64 confereVinculos()
    {
        for (const char *tabela : {"TOL_ZORV_EMP_TLAN_AUTO", "TOL_ZORV_EMP_TLAN_AUTOPARPGTO"}) {
            const QString t = QString::fromLatin1(tabela);
            EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 V WHERE V.BDCODEMP = ? AND NOT EXISTS (SELECT 1 FROM "
                                       "ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP = V.BDCODEMP AND L.BDCHAVE = V.BDCHAVE)")
                            .arg(t),
                        {kFimAutoEmpresa}),
                      0)
                << tabela;
        }
        const qint64 vinculos =
            n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ?"), {kFimAutoEmpresa}) +
            n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ?"), {kFimAutoEmpresa});
        const qint64 distintos = n(QStringLiteral("SELECT COUNT(DISTINCT BDCHAVE) FROM (SELECT BDCHAVE FROM TOL_ZORV_EMP_TLAN_AUTO "
                                                  "WHERE BDCODEMP = ? UNION ALL SELECT BDCHAVE FROM "
                                                  "TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ?) X"),
                                   {kFimAutoEmpresa, kFimAutoEmpresa});
        EXPECT_EQ(distintos, vinculos) << "an entry linked twice";
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDTIPOLAN IN (27, 29)"),
                    {kFimAutoEmpresa}),
                  vinculos)
            << "every entry of an automatic entry is linked once";
        return vinculos;
    }

    QObject m_owner;
};

TEST_P(LancamentoAutomaticoFimAFim, EmprestimoProvisaoBaixaComJurosTarefaDuasVezesEOrcamento)
{
    TRelogioFixo relogio(QDate(2026, 1, 31));
    const int banco = fimAutoConta("1.1.1.02.001");
    const int emprestimos = fimAutoConta("2.1.2.01.001");
    const int juros = fimAutoConta("4.3.1.01.004");
    ASSERT_GT(banco * emprestimos * juros, 0);
    const qint64 antes = n(QStringLiteral("SELECT COALESCE(MAX(BDCHAVE), 0) FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ?"),
                           {kFimAutoEmpresa});

    ScreenDriver d;
    // 1. The loan: 12,000.00 received on 05/01, 12 instalments of 1,000.00
    // from 15/01, the instalments marked for the scheduler.
    QWidget *tela = d.open(QStringLiteral("TfrLancamentoAutomatico"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kFimAutoEmpresa));
    d.focus(QStringLiteral("edCHAVE"));
    d.tab();
    d.find<QComboBox>(QStringLiteral("cbTipo"))->setCurrentIndex(1);     // "Parcelamento"
    d.find<QComboBox>(QStringLiteral("cbOperacao"))->setCurrentIndex(0); // "Pagamento"
    d.fill(QStringLiteral("edDescricao"), QStringLiteral("Empréstimo de capital de giro"));
    d.fill(QStringLiteral("dtDATAPROV"), QStringLiteral("05/01/2026"));
    d.fill(QStringLiteral("edDebitoPROV"), QString::number(banco));
    d.fill(QStringLiteral("edCreditoPROV"), QString::number(emprestimos));
    d.fill(QStringLiteral("edCOMPLPROV"), QStringLiteral("Empréstimo recebido"));
    d.fill(QStringLiteral("edVALORPROV"), QStringLiteral("12000,00"));
    d.fill(QStringLiteral("dtDATAPAR"), QStringLiteral("15/01/2026"));
    d.fill(QStringLiteral("edDebitoPAR"), QString::number(emprestimos));
    d.fill(QStringLiteral("edCreditoPAR"), QString::number(banco));
    d.fill(QStringLiteral("edCOMPLPAR"), QStringLiteral("Parcela do empréstimo"));
    d.fill(QStringLiteral("edQtdPar"), QStringLiteral("12"));
    EXPECT_EQ(fimAutoRotulo(d.find<QLineEdit>(QStringLiteral("edVALORPAR"))->text()), fimAutoValor("1000.00"));
    auto *hub = qobject_cast<TfrLancamentoAutomatico *>(tela);
    ASSERT_NE(hub, nullptr);

    // Before the first save, the instalments' debit side split 60/40
    // between the board and finance: with the quantity focused "CC débito"
    // opens the instalments' side; the rows wait in memory for the save.
    d.focus(QStringLiteral("edQtdPar"));
    d.click(QStringLiteral("spRateioDebito"));
    QWidget *rateio = d.switchTo(QStringLiteral("TfrLancamentoAutomaticoRateio"));
    EXPECT_TRUE(rateio->isEnabled());
    EXPECT_FALSE(hub->edDescricao->isEnabled()) << "the entry's own controls wait for the split";
    for (const auto &[centro, perc] : {std::pair{"2", "60"}, std::pair{"3", "40"}}) {
        d.fill(QStringLiteral("edORDEMCC"), QString());  // a new row
        d.fill(QStringLiteral("edCODTPCC"), QString::fromLatin1(centro));
        ScreenDriver::processEvents();
        d.fill(QStringLiteral("edPERCENTUAL"), QString::fromLatin1(perc));
        d.tab();
        ScreenDriver::processEvents();
    }
    fimAutoSobreposta(tela, rateio, QStringLiteral("fimafim_rateio_sobre_lancamento"));
    ASSERT_TRUE(d.closeScreen());
    d.switchTo(QStringLiteral("TfrLancamentoAutomatico"));
    EXPECT_EQ(hub->TelasAbertas(), 0);
    EXPECT_TRUE(hub->edDescricao->isEnabled());

    d.click(QStringLiteral("ckGLUVOPAR"));
    d.answer(mrNo);  // "…, deseja efetuar a configuração do Gluvo agora?"
    d.click(QStringLiteral("spOK"));
    d.takeMessages();
    const qint64 chave = n(QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ?"), {kFimAutoEmpresa});
    ASSERT_GT(chave, antes) << "the loan was not saved";
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDVALOR = ?"),
                {kFimAutoEmpresa, chave, fimAutoValor("1000.00").raw()}),
              12);
    EXPECT_EQ(n(QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = 0 "
                               "AND BDPROVPAR = 1"),
                {kFimAutoEmpresa, chave}),
              fimAutoValor("1000.00").raw())
        << "the split typed before the first save was saved with the loan";
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                {kFimAutoEmpresa, chave}),
              2);

    const auto abreEmprestimo = [&] {
        ASSERT_TRUE(d.closeScreen());
        TListaObj params;
        params.AddOwned(new TInteger_Padrao_QZM(kFimAutoEmpresa)).AddOwned(new TInteger_Padrao_QZM(chave));
        tela = d.open(QStringLiteral("TfrLancamentoAutomatico"), params);
        ASSERT_EQ(d.find<QLineEdit>(QStringLiteral("edDescricao"))->text(), QStringLiteral("Empréstimo de capital de giro"));
        hub = qobject_cast<TfrLancamentoAutomatico *>(tela);
    };
    // Loaded again, "Parcelas..." from the drop-down of "CC débito" shows
    // the two stored shares.
    abreEmprestimo();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(hub->miParcelasDebito->isEnabled());
    hub->miParcelasDebito->trigger();
    ScreenDriver::processEvents();
    d.switchTo(QStringLiteral("TfrLancamentoAutomaticoRateio"));
    EXPECT_EQ(hub->FLancamentoDAOCC_Deb_Par->RecordCount(), 2);
    ASSERT_TRUE(d.closeScreen());
    d.switchTo(QStringLiteral("TfrLancamentoAutomatico"));

    // 2. The provision posted from the posting screen ("Importar"; a
    // "Parcelamento" lists no unpaid instalment).
    d.click(QStringLiteral("spImportarGrid"));
    QWidget *contabilizacao = d.switchTo(QStringLiteral("TfrConsultaContabilizacaoLancamentoAutomatico"));
    d.screenshot(QStringLiteral("fimafim_contabilizacao"));
    fimAutoSobreposta(tela, contabilizacao, QStringLiteral("fimafim_contabilizacao_sobre_lancamento"));
    d.click(QStringLiteral("spOk"));
    EXPECT_TRUE(d.takeMessages().contains(QStringLiteral("Contabilização realizada com sucesso!")));
    d.switchTo(QStringLiteral("TfrLancamentoAutomatico"));
    EXPECT_EQ(hub->TelasAbertas(), 0);
    const qint64 provisao = n(QStringLiteral("SELECT BDCHAVE FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                                             "AND BDORDEMPAR = 0 AND BDSEQ = 0"),
                              {kFimAutoEmpresa, chave});
    ASSERT_GT(provisao, 0);
    QSqlQuery p = Sql::query(conn(),
                             QStringLiteral("SELECT BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE "
                                            "BDCODEMP = ? AND BDCHAVE = ?"),
                             {kFimAutoEmpresa, provisao});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toDate(), QDate(2026, 1, 5));
    EXPECT_EQ(p.value(1).toInt(), banco);
    EXPECT_EQ(p.value(2).toInt(), emprestimos);
    EXPECT_EQ(p.value(3).toLongLong(), fimAutoValor("12000.00").raw());
    EXPECT_EQ(p.value(4).toInt(), 27);
    p.finish();

    // 3. Instalment 1 paid on 15/01 with 15.00 of interest ("Baixa"), then
    // posted from the settlement screen.
    d.click(QStringLiteral("spBaixarParcela"));
    QWidget *baixa = d.switchTo(QStringLiteral("TfrBaixaLancamentoAutomatico"));
    d.fill(QStringLiteral("edORDEMPAR"), QStringLiteral("1"));
    d.fill(QStringLiteral("edDATAPGTO"), QStringLiteral("15/01/2026"));
    d.fill(QStringLiteral("edValor"), QStringLiteral("1015,00"));
    d.fill(QStringLiteral("edVALORJUROS"), QStringLiteral("15,00"));
    d.fill(QStringLiteral("edCODTPLAJUROS"), QString::number(juros));
    d.fill(QStringLiteral("edCODTPHIJUROS"), QStringLiteral("14"));
    d.click(QStringLiteral("spOK"));
    ASSERT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                {kFimAutoEmpresa, chave}),
              1)
        << d.messages().join(QLatin1Char('\n')).toStdString();
    d.fill(QStringLiteral("edORDEMPAR"), QStringLiteral("1"));
    // The stored payment comes back with the names of its interest account
    // and history, as they read when typed.
    EXPECT_FALSE(d.find<QLabel>(QStringLiteral("pnCODTPLAJUROS"))->text().isEmpty());
    EXPECT_FALSE(d.find<QLabel>(QStringLiteral("pnCODTPHIJUROS"))->text().isEmpty());
    fimAutoSobreposta(tela, baixa, QStringLiteral("fimafim_baixa_sobre_lancamento"));
    d.click(QStringLiteral("spImportarGrid"));
    d.takeMessages();
    ASSERT_TRUE(d.closeScreen());
    d.switchTo(QStringLiteral("TfrLancamentoAutomatico"));
    EXPECT_EQ(hub->TelasAbertas(), 0);
    EXPECT_TRUE(hub->edDescricao->isEnabled());
    // The main entry moves the bank by the paid value less the interest
    // entry's, the interest comes out of the loan's side: the bank is
    // credited 1,015.00 in all, the loan debited 1,000.00.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND "
                               "BDORDEMPAR = 1"),
                {kFimAutoEmpresa, chave}),
              2);
    const auto movimento = [&](int conta, const char *lado) {
        return n(QStringLiteral("SELECT COALESCE(SUM(L.BDVALOR), 0) FROM ZORV_EMPRESAS_TLAN L JOIN TOL_ZORV_EMP_TLAN_AUTOPARPGTO V "
                                "ON V.BDCODEMP = L.BDCODEMP AND V.BDCHAVE = L.BDCHAVE WHERE V.BDCODEMP = ? AND V.BDCHAVELAN = ? "
                                "AND L.%1 = ?")
                     .arg(QLatin1String(lado)),
                 {kFimAutoEmpresa, chave, conta});
    };
    EXPECT_EQ(movimento(banco, "BDCREDITO") - movimento(banco, "BDDEBITO"), fimAutoValor("1015.00").raw());
    EXPECT_EQ(movimento(emprestimos, "BDDEBITO") - movimento(emprestimos, "BDCREDITO"), fimAutoValor("1000.00").raw());
    EXPECT_EQ(movimento(juros, "BDDEBITO"), fimAutoValor("15.00").raw());
    d.screenshot(QStringLiteral("fimafim_lancamento_automatico"));

    // 4. The scheduler's task for January, twice. The first run posts what
    // falls due and is not posted yet: the sample's insurance (its
    // provision and first instalment); the loan's provision and payment
    // were posted by hand and stay as they are. The second posts nothing.
    const qint64 vinculosAntes = confereVinculos();
    EXPECT_EQ(vinculosAntes, 3);
    rodaTarefa(202601);
    const qint64 vinculosDepois = confereVinculos();
    EXPECT_EQ(vinculosDepois, vinculosAntes + 2);
    const qint64 seguro = n(QStringLiteral("SELECT BDCHAVE FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDDESCRICAO = ?"),
                            {kFimAutoEmpresa, QString::fromUtf8(demoLancamentosAutomaticos::kDescricaoSeguro)});
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDSEQ = 0"),
                {kFimAutoEmpresa, seguro}),
              2);
    rodaTarefa(202601);
    EXPECT_EQ(confereVinculos(), vinculosDepois);
    // Each posting once: one main link per (automatic entry, instalment).
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT BDCHAVELAN, BDORDEMPAR FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? "
                               "AND BDSEQ = 0 GROUP BY BDCHAVELAN, BDORDEMPAR HAVING COUNT(*) > 1) X"),
                {kFimAutoEmpresa}),
              0);
    // One audit record per run that posted: the screen's, the settlement's
    // and the task's first run.
    EXPECT_GE(n(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'ZORV_EMP_TLAN_AUTO'")), 2);
    ASSERT_TRUE(d.closeScreen());

    // 5. The budget query from "Orçamentos" for 2026: January's salaries
    // budget against the month's kept movement of the account.
    d.open(QStringLiteral("TfrLancamentoOrcamento"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kFimAutoEmpresa));
    d.fill(QStringLiteral("edANO"), QStringLiteral("2026"));
    d.focus(QStringLiteral("edCODTPLA"));
    d.type(QStringLiteral("edCODTPLA"), QString::number(fimAutoConta(demoLancamentosAutomaticos::kContaSalarios)));
    d.key(Qt::Key_F9, Qt::AltModifier);  // "Alt + F9 Consulta orçamentos"
    QWidget *consulta = fimAutoJanela("TfrConsultaLancOrcamento");
    ASSERT_NE(consulta, nullptr);
    d.adopt(consulta);
    d.screenshot(QStringLiteral("fimafim_orcamento"));
    const QString conta = d.find<QLabel>(QStringLiteral("lbConta"))->text();
    ASSERT_TRUE(conta.startsWith(QStringLiteral("Conta - "))) << conta.toStdString();
    const int contaLinha = conta.mid(8).section(QLatin1Char(' '), 0, 0).toInt();
    const qint64 orcado = n(QStringLiteral("SELECT BDMES01 FROM ZORV_EMPRESAS_TORC WHERE BDCODEMP = ? AND BDANO = 2026 AND "
                                           "BDCODTPLA = ? AND BDCODTPCC = 0"),
                            {kFimAutoEmpresa, contaLinha});
    const qint64 realizado = n(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BDDEBITO = ? THEN BDVALOR ELSE 0 END), 0) - "
                                              "COALESCE(SUM(CASE WHEN BDCREDITO = ? THEN BDVALOR ELSE 0 END), 0) FROM "
                                              "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDDATA BETWEEN '2026-01-01' AND "
                                              "'2026-01-31' AND (BDDEBITO = ? OR BDCREDITO = ?)"),
                               {contaLinha, contaLinha, kFimAutoEmpresa, contaLinha, contaLinha});
    EXPECT_GT(orcado, 0);
    EXPECT_GT(realizado, 0) << "the budgeted account moves in January";
    EXPECT_EQ(fimAutoRotulo(d.find<QLabel>(QStringLiteral("lbOrc01"))->text()).raw(), orcado);
    EXPECT_EQ(fimAutoRotulo(d.find<QLabel>(QStringLiteral("lbRea01"))->text()).raw(), realizado);
    EXPECT_EQ(fimAutoRotulo(d.find<QLabel>(QStringLiteral("lbFalta01"))->text()).raw(), orcado - realizado);
    // February is after the clock's month: nothing realised yet.
    EXPECT_EQ(fimAutoRotulo(d.find<QLabel>(QStringLiteral("lbRea02"))->text()), Currency());
}

TEST_P(LancamentoAutomaticoFimAFim, EmprestimoDaDemonstracaoAbreComDozeParcelas)
{
    const qint64 chave = n(QStringLiteral("SELECT BDCHAVE FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDDESCRICAO = ?"),
                           {kFimAutoEmpresa, QString::fromUtf8(demoLancamentosAutomaticos::kDescricaoEmprestimo)});
    ASSERT_GT(chave, 0);
    ScreenDriver d;
    TListaObj params;
    params.AddOwned(new TInteger_Padrao_QZM(kFimAutoEmpresa)).AddOwned(new TInteger_Padrao_QZM(chave));
    d.open(QStringLiteral("TfrLancamentoAutomatico"), params);
    EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edDescricao"))->text(),
              QString::fromUtf8(demoLancamentosAutomaticos::kDescricaoEmprestimo));
    auto *grade = d.find<QAbstractItemView>(QStringLiteral("grLancamentos"));
    ASSERT_NE(grade->model(), nullptr);
    EXPECT_EQ(grade->model()->rowCount(), 12);
    // "Baixa de parcelas" is there for a "Parcelamento".
    EXPECT_TRUE(d.find(QStringLiteral("spBaixarParcela"))->isEnabled());
    d.screenshot(QStringLiteral("fimafim_emprestimo_demo"));
}

} // namespace

ZORV_ON_EACH_BACKEND(LancamentoAutomaticoFimAFim);

} // namespace zorv
