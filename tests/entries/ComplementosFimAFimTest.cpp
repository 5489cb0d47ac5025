// From the sample database's head office, on the real entry screen: an
// entry taking the electricity expense's prepared split, one charged
// directly to a cost centre per side, one on a subaccount whose data screen
// opens by itself; the auxiliary ledger of subaccounts shows the last; each
// complement button opens its screen (doubles under the real names while
// their subsystems are missing) or, with nothing registered, the launcher's
// message. The kept balances and cost-centre balances equal the entries.

#include "entries/uLanRateio.h"
#include "entries/uLancamento.h"
#include "ledger/uRazaoAuxiliarSubcontas.h"
#include "ledger/uRelRazaoAuxiliarSubcontas.h"
#include "platform/accounting/DemoComplementos.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoPlanilhas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ComplementosDuplos.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QAction>
#include <QMenu>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorv {
namespace {

constexpr int kCfEmpresa = demoComplementos::kEmpresa;
// Year and month as yyyymm, handed to the sample database as its last month. The fixed today
// (20/01/2026), the typed entry dates and the ledger's date range all fall in this month, so they
// must move together with it.
constexpr int kCfUltimoMes = 202601;
constexpr int kCfHistorico = 10;

// Scans the sample chart and returns the code of the first account with this classification. A
// classification that is not in the chart gives 0 and raises nothing here, so a wrong constant
// shows up only later, when 0 is typed as an account.
int cfConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    return 0;
}

// Joins the lines with line breaks, so that a list can be compared as one text and a failure
// prints it whole. An empty list becomes "", which is how the tests state that no message was
// shown.
std::string cfTexto(const QStringList &linhas) { return linhas.join(QStringLiteral("\n")).toStdString(); }

// Each test builds the sample database, drives the real entry screen through a ScreenDriver, and
// reads the posted rows back with SQL. A test usually goes abreLancamento, digitaAteValor, the
// complement screen fetched by aberta, then terminaEGrava, whose key finds the entry's rows. The
// driver has one current screen at a time, so control must be handed back with adopt after another
// screen has been used. TearDown compares the kept balances with the entries after every test.
class ComplementosFimAFim : public DbBackendTest {
protected:
    // The base comes first because the lines below use its connection. Today is pinned to
    // 20/01/2026, the day the tests type, so results do not depend on the machine's clock. The
    // user and the default connection are process-wide settings, which is why TearDown puts them
    // back.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kCfUltimoMes);
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2026, 1, 20));
        hostGlobals().WP_CODIGOUSUARIO = 1;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        // The registry outlives a single test, and the suite runs again for each backend. Each
        // class is therefore registered only when its name is still absent.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamento")))
            uLancamento_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLanRateio")))
            uLanRateio_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRazaoAuxiliarSubcontas")))
            uRazaoAuxiliarSubcontas_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelRazaoAuxiliarSubcontas")))
            uRelRazaoAuxiliarSubcontas_Initialization();
    }
    // The balance checks run first, while the connection and the data still exist, and so they
    // cover each test without being called from it. The global settings are cleared afterwards and
    // the base goes last, so the next test starts with no user, no fixed day and no pointer to a
    // closed connection.
    void TearDown() override
    {
        ConfereSaldos(conn());
        confereCentros();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Per account, side and cost centre: the kept cost-centre movement equals
    // the sum of the entries' splits.
    void confereCentros()
    {
        // Side 0 is the debit and 1 the credit, as stored in BDDEBCRE. The side selects both the
        // entry's account column and the matching movement column of the cost-centre balances, and
        // the two choices must stay paired.
        for (int lado : {0, 1}) {
            const QString conta = lado == 0 ? QStringLiteral("L.BDDEBITO") : QStringLiteral("L.BDCREDITO");
            const QString coluna = lado == 0 ? QStringLiteral("BDVLRDEB") : QStringLiteral("BDVLRCRE");
            // Column names cannot be bound as parameters, so the account column is put in by arg,
            // which fills both places marked %1; the company and the side are bound. The grouping
            // leaves one row per account and centre that has splits on this side.
            QSqlQuery q = Sql::query(conn(),
                                     QStringLiteral("SELECT %1, R.BDCODTPCC, SUM(R.BDVALOR) FROM ZORV_EMPRESAS_TLCC R JOIN "
                                                    "ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE "
                                                    "WHERE R.BDCODEMP = ? AND R.BDDEBCRE = ? GROUP BY %1, R.BDCODTPCC")
                                         .arg(conta),
                                     {kCfEmpresa, lado});
            while (q.next()) {
                // COALESCE turns a missing balance row into 0, so a split whose movement was not
                // kept fails as a plain difference. The sum has no month filter because the splits
                // above are added up over all dates too.
                const qint64 mantido =
                    Sql::scalar(conn(),
                                QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? AND "
                                               "BDCODTPLA = ? AND BDCODTPCC = ?")
                                    .arg(coluna),
                                {kCfEmpresa, q.value(0), q.value(1)})
                        .toLongLong();
                // Both sides are raw integer amounts, so the comparison is exact and involves no
                // rounding.
                EXPECT_EQ(mantido, q.value(2).toLongLong())
                    << "conta " << q.value(0).toInt() << " lado " << lado << " centro " << q.value(1).toInt();
            }
        }
    }

    // Opens the entry screen and fills in the company before anything else. Messages raised up to
    // that point are thrown away, so later checks see only what their own steps caused.
    TfrLancamento *abreLancamento(ScreenDriver &d)
    {
        auto *s = d.open<TfrLancamento>(QStringLiteral("TfrLancamento"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kCfEmpresa));
        d.takeMessages();
        return s;
    }
    // Date, accounts and the value typed; the focus stays in the value.
    void digitaAteValor(ScreenDriver &d, int debito, int credito, const char *valor)
    {
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("20/01/2026"));
        d.fill(QStringLiteral("edDebito"), QString::number(debito));
        d.fill(QStringLiteral("edCredito"), QString::number(credito));
        // Nothing leaves the value here. The callers decide what comes next: a Tab, which sets off
        // the complement that opens by itself, or a complement button pressed while the value
        // still has the focus.
        d.type(QStringLiteral("edVALOR"), QString::fromLatin1(valor));
    }
    // Back on the entry screen: history, complement, OK; returns the new key.
    qint64 terminaEGrava(ScreenDriver &d, TfrLancamento *s, const QString &complemento)
    {
        // The driver may still point at a complement screen, so the entry screen is made current
        // before its fields are looked up by name.
        d.adopt(s);
        // The key is read before and after OK, and only a higher one proves that a row was posted.
        // The check does not stop the test: when posting fails, the older key is returned and the
        // row checks that follow fail as well.
        const qint64 antes = ultimaChave();
        d.fill(QStringLiteral("edCODTPHI"), QString::number(kCfHistorico));
        d.type(QStringLiteral("edCOMPL"), complemento);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(cfTexto(d.takeMessages()), "");
        const qint64 chave = ultimaChave();
        EXPECT_GT(chave, antes) << "the entry was not posted";
        return chave;
    }
    // The highest entry key of the company. MAX over no rows is NULL, which COALESCE turns into 0,
    // so the comparison in terminaEGrava also holds for a company without entries.
    qint64 ultimaChave()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COALESCE(MAX(BDCHAVE), 0) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"),
                           {kCfEmpresa})
            .toLongLong();
    }
    // The entry's splits as "side;centre;value".
    QStringList rateios(qint64 chave)
    {
        // The order by side and then centre makes the text independent of the order of insertion.
        // For example, 400 on centre 2 of the debit side reads "0;2;400,00".
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? "
                                                "AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                 {kCfEmpresa, chave});
        while (q.next())
            out << QStringLiteral("%1;%2;%3")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(Currency::fromRaw(q.value(2).toLongLong()).format(2));
        return out;
    }
    // The visible screen of this class the entry screen opened, made current.
    template <class T>
    T *aberta(ScreenDriver &d, TfrLancamento *s)
    {
        // Pending events run first, so that a screen whose opening or closing is still queued has
        // settled. A closed screen may remain as a child of the entry screen, hence the test for
        // visibility. With none visible the result is null and the driver's current screen is left
        // as it was.
        ScreenDriver::processEvents();
        for (T *t : s->findChildren<T *>())
            if (t->isVisible())
                return d.adopt(t);
        return nullptr;
    }
};

// (a) The electricity expense has a prepared split (40/35/25): leaving the
// value opens the editor with the proposal; OK; the entry posts it.
TEST_P(ComplementosFimAFim, RateioPreparadoAbreAoSairDoValorEGrava)
{
    ScreenDriver d;
    TfrLancamento *s = abreLancamento(d);
    digitaAteValor(d, cfConta(demoPlanilhas::kContaRateada), cfConta(demoPlanilhas::kContaBanco), "1.000,00");
    // Leaving the value is what opens the split editor; no button is pressed.
    d.tab();
    TfrLanRateio *r = aberta<TfrLanRateio>(d, s);
    ASSERT_NE(r, nullptr) << "the split editor did not open on leaving the value";
    EXPECT_FALSE(s->edVALOR->isEnabled()) << "the entry screen waits while the editor is open";
    // The total to be split must be the value just typed, 1.000,00.
    EXPECT_EQ(r->getValTotCC(), Currency(1000));
    // Nothing is edited before closing, so what gets posted is the proposal itself.
    ASSERT_TRUE(d.closeScreen());
    EXPECT_EQ(cfTexto(d.takeMessages()), "");
    const qint64 chave = terminaEGrava(d, s, QStringLiteral("Energia de janeiro"));
    // 40, 35 and 25 per cent of 1.000,00 give 400,00, 350,00 and 250,00 on centres 2, 3 and 7.
    // There is no line starting with 1 because the bank account on the credit side receives no
    // split.
    EXPECT_EQ(cfTexto(rateios(chave)), "0;2;400,00\n0;3;350,00\n0;7;250,00");
}

// (b) Direct cost centres: one per side, the whole value on each.
TEST_P(ComplementosFimAFim, CentrosDeCustoDiretosUmPorLado)
{
    ScreenDriver d;
    TfrLancamento *s = abreLancamento(d);
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("20/01/2026"));
    d.fill(QStringLiteral("edDebito"), QString::number(cfConta(demoPlanilhas::kContaAluguel)));
    d.fill(QStringLiteral("edCredito"), QString::number(cfConta(demoPlanilhas::kContaBanco)));
    // Direct mode is switched on before the value is filled in, since the split editor would open
    // on leaving the value.
    d.click(QStringLiteral("spCC100"));
    ASSERT_TRUE(s->spCC100->isChecked());
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("3.500,00"));
    EXPECT_EQ(aberta<TfrLanRateio>(d, s), nullptr) << "direct mode opens no split editor";
    d.adopt(s);
    // One centre for the debit side and a different one for the credit side, so that swapped sides
    // would show in the stored rows.
    d.fill(QStringLiteral("edCCD"), QStringLiteral("2"));
    d.fill(QStringLiteral("edCCC"), QStringLiteral("3"));
    d.adopt(s);
    d.screenshot(QStringLiteral("ComplementosFimAFim_CentrosDiretos"));
    const qint64 chave = terminaEGrava(d, s, QStringLiteral("Aluguel de janeiro"));
    // Neither side is divided: 3.500,00 goes whole to centre 2 on the debit and whole to centre 3
    // on the credit.
    EXPECT_EQ(cfTexto(rateios(chave)), "0;2;3.500,00\n1;3;3.500,00");
}

// (c) The goodwill subaccount: leaving the value opens the real subaccount
// screen on the debit side with the entry's data; filled and saved, the row
// is posted with the entry.
TEST_P(ComplementosFimAFim, SubcontaAbreAoSairDoValorEGravaComOLancamento)
{
    using namespace demoComplementos;
    const int maisValia = cfConta(kContaMaisValia);
    ScreenDriver d;
    TfrLancamento *s = abreLancamento(d);
    digitaAteValor(d, maisValia, cfConta(demoPlanilhas::kContaBanco), "2.000,00");
    // Only the debit account is a subaccount, so the menu offers the debit item and keeps the
    // credit one off.
    ASSERT_TRUE(s->miRASD->isEnabled());
    EXPECT_FALSE(s->miRASC->isEnabled());
    // The menu is shown only for the picture. popup returns at once, unlike exec, so the events
    // are run to let it appear, and it is hidden again before the Tab below has to reach the value
    // field.
    s->pmRAS->popup(s->spRAS->mapToGlobal(QPoint(0, s->spRAS->height())));
    ScreenDriver::processEvents();
    d.screenshot(QStringLiteral("ComplementosFimAFim_MenuSubcontas"), s->pmRAS);
    s->pmRAS->hide();
    d.screenshot(QStringLiteral("ComplementosFimAFim_BotoesComplemento"));
    d.tab();

    auto *r = aberta<TfrRazaoAuxiliarSubcontas>(d, s);
    ASSERT_NE(r, nullptr) << "the subaccount screen did not open on leaving the value";
    // The screen must arrive filled in from the entry and the chart: the debit account as the
    // subaccount, its related investment account, the nature, the whole value as the instalment,
    // and the entry's date.
    EXPECT_EQ(r->edSubconta->ValorInteger(), maisValia);
    EXPECT_EQ(r->edContaCorrelata->ValorInteger(), cfConta(kContaInvestimento));
    EXPECT_EQ(r->edCodNatSubCta->ValorInteger(), kNaturezaMaisValia);
    EXPECT_EQ(r->edVlrParcela->GetValor(), Currency(2000));
    EXPECT_EQ(r->edData->GetData(), QDate(2026, 1, 20));
    EXPECT_TRUE(r->edChave->IsBlank()) << "a new entry has no key yet";
    EXPECT_TRUE(r->emCNPJInvestida->isEnabled()) << "nature 60 asks for the investee's CNPJ";
    // The expectation above does not stop the test, so typing is skipped when the field is off and
    // the remaining checks still run.
    if (r->emCNPJInvestida->isEnabled())
        d.type(QStringLiteral("emCNPJInvestida"), QStringLiteral("12345678000195"));
    d.type(QStringLiteral("edCodPatrimonial"), QStringLiteral("MV-001"));
    d.type(QStringLiteral("edDescResumida"), QStringLiteral("Mais-valia Aurora Logística"));
    d.screenshot(QStringLiteral("ComplementosFimAFim_Subconta"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(cfTexto(d.takeMessages()), "");
    ScreenDriver::processEvents();
    EXPECT_EQ(aberta<TfrRazaoAuxiliarSubcontas>(d, s), nullptr) << "saving closes the subaccount screen";

    const qint64 chave = terminaEGrava(d, s, QStringLiteral("Mais-valia na aquisição da Aurora Logística"));
    // The subaccount screen had no key when it was saved, so the row can be looked for only now,
    // under the key that posting gave the entry.
    QSqlQuery q = Sql::query(conn(),
                             QStringLiteral("SELECT BDDEBCRE, BDCODPATRIMONIAL, BDDESCRESUMIDA, BDVLRPARCELA, BDCNPJINVESTIDA "
                                            "FROM ZORV_EMPRESAS_TLSUBCTA WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {kCfEmpresa, chave});
    ASSERT_TRUE(q.next()) << "no subaccount row with the entry";
    // Side 0, the debit, where the subaccount was typed.
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("MV-001"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Mais-valia Aurora Logística"));
    EXPECT_EQ(q.value(3).toLongLong(), Currency(2000).raw());
    EXPECT_FALSE(q.next()) << "one row: the debit side";

    // The auxiliary ledger of subaccounts of the month shows that row.
    QObject modulos;   // the report reads through the framework's query data module
    createFrameworkDataModules(&modulos);
    // The folder and the exported file are deleted when this object goes out of scope, so the file
    // is read within the same test.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("razao_subcontas.csv"));
    auto *rel = d.open<TfrRelRazaoAuxiliarSubcontas>(QStringLiteral("TfrRelRazaoAuxiliarSubcontas"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kCfEmpresa));
    // The first and last day of the month that holds the entry of 20/01.
    rel->edDatIni->SetData(QDate(2026, 1, 1));
    rel->edDatFin->SetData(QDate(2026, 1, 31));
    d.screenshot(QStringLiteral("ComplementosFimAFim_RazaoSubcontas"), rel);
    // The file name has to be waiting before the export starts, because the dialog asks for it
    // during the handler's call.
    d.dialogs().answerFile(arquivo);
    // The handler is called directly with the CSV button as its sender, and the message checked
    // next confirms that a file was written rather than a preview shown.
    rel->spPreviaImpressaoClick(rel->spExportaCSV);
    EXPECT_EQ(cfTexto(d.takeMessages()), cfTexto({QStringLiteral("Relatório gerado no arquivo %1.").arg(arquivo)}));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the ledger was not exported";
    // Lines end in CR LF, and skipping empty parts keeps the final line break from counting as a
    // line.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList doLancamento;
    // Only lines with the asset code typed earlier are kept, so headings and totals do not matter.
    // Exactly one must remain, and it must also carry the description and the entry's key.
    for (const QString &l : linhas)
        if (l.contains(QStringLiteral("MV-001")))
            doLancamento << l;
    ASSERT_EQ(doLancamento.size(), 1) << cfTexto(linhas);
    EXPECT_TRUE(doLancamento[0].contains(QStringLiteral("Mais-valia Aurora Logística"))) << cfTexto(doLancamento);
    EXPECT_TRUE(doLancamento[0].contains(QString::number(chave))) << cfTexto(doLancamento);
}

// Each complement the sample's accounts call for, from its button or menu
// item while the value has the focus: with the doubles registered under the
// real names the screen opens on the right side with the entry's data, the
// entry screen waiting; with nothing registered, the launcher's message.
TEST_P(ComplementosFimAFim, BotoesDeComplementoAbremSuasTelas)
{
    using namespace demoComplementos;
    // One complement to try: what to press, the two accounts that call for it, the class it should
    // open and the journal line expected from the double.
    struct Caso {
        const char *botao;
        const char *item;      // the menu item; null: the button itself
        const char *debito;
        const char *credito;
        const char *classe;
        const char *abertura;  // as the doubles' journal words it
        int conta;             // 0: no side account (equity method)
    };
    const char *banco = demoPlanilhas::kContaBanco;
    // The bank sits on the side that calls for nothing, so each case exercises one side only. The
    // letter after the class name in the journal is that side, D or C; the equity method has
    // neither a letter nor a side account.
    const Caso casos[] = {
        {"spY620", nullptr, kContaInvestimento, banco, "TfrMetodoEquivalenciaPatrimonial", "TfrMetodoEquivalenciaPatrimonial",
         0},
        {"spY570", nullptr, banco, kContaAplicacao, "TfrLancamentoY570", "TfrLancamentoY570 C", 2},
        {"spLanIncorporadoras", "miLancIncD", kContaImoveis, banco, "TfrLancamentoIncorporadoras",
         "TfrLancamentoIncorporadoras D", 1},
        {"spTarifaBanDESIF", "miLanDESIFC", banco, kContaTarifas, "TfrLancamentoDESIF", "TfrLancamentoDESIF C", 2},
    };
    // Types an entry of 500,00 and presses the button or menu item with the focus still in the
    // value. The fatal check inside leaves only this lambda, not the test, so the callers check
    // for the opened screen or the message themselves.
    auto aciona = [&](ScreenDriver &d, TfrLancamento *s, const Caso &caso) {
        digitaAteValor(d, cfConta(caso.debito), cfConta(caso.credito), "500,00");
        // Messages caused by typing are dropped, so the callers see only those of the button.
        d.takeMessages();
        auto *botao = s->findChild<QToolButton *>(QString::fromLatin1(caso.botao));
        EXPECT_TRUE(botao && botao->isEnabled()) << "button off";
        if (!caso.item) {
            d.click(QString::fromLatin1(caso.botao));
            return;
        }
        auto *item = s->findChild<QAction *>(QString::fromLatin1(caso.item));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << "menu item off";
        // The action is triggered directly, so no popup menu has to be opened and closed.
        item->trigger();
        ScreenDriver::processEvents();
    };

    {
        // The doubles live only inside this block. The second loop needs the same names to be
        // unregistered, so it must stay outside.
        teste::ComplementosDuplos duplos;
        // The script of this double is set before any screen opens; it holds the development and
        // the unit it is to work with.
        duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras")).empreendimento = kEmpreendimento;
        duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras")).unidade = kUnidade;
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.classe);
            ScreenDriver d;
            TfrLancamento *s = abreLancamento(d);
            aciona(d, s, caso);
            teste::TfrComplementoDuplo *tela = duplos.aberta();
            // Stops the test here because the screen is used right below; a failure prints what
            // the launcher said instead.
            ASSERT_NE(tela, nullptr) << cfTexto(d.takeMessages());
            EXPECT_EQ(cfTexto(d.takeMessages()), "");
            ASSERT_FALSE(duplos.ordem().isEmpty());
            // The doubles are shared by all the cases and their journal keeps growing, so the
            // opening just made is the last line.
            EXPECT_EQ(duplos.ordem().last(), QString::fromLatin1(caso.abertura));
            const teste::AberturaComplemento &r = tela->Registro();
            EXPECT_EQ(r.empresa, kCfEmpresa);
            EXPECT_TRUE(r.temGerenteLado);
            EXPECT_TRUE(r.temLancamento);
            // 1 picks the debit account and 2 the credit one. In the Y570 case the value is 2, so
            // the double must have received the investment account typed as the credit and not the
            // bank.
            if (caso.conta) {
                EXPECT_EQ(r.conta, cfConta(caso.conta == 1 ? caso.debito : caso.credito));
            }
            EXPECT_FALSE(s->edVALOR->isEnabled()) << "the entry screen waits";
            // The double must agree to close, and the events then run so that the entry screen can
            // learn of it before its value field is checked.
            EXPECT_TRUE(tela->Fecha()) << cfTexto(d.takeMessages());
            ScreenDriver::processEvents();
            // Once the complement screen has gone, the entry screen is usable again.
            if (!duplos.aberta()) {
                EXPECT_TRUE(s->edVALOR->isEnabled()) << "the entry screen is back";
            }
        }
    }

    // Nothing registered under those names: the launcher says so, and the
    // entry screen goes on.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.classe);
        ScreenDriver d;
        TfrLancamento *s = abreLancamento(d);
        aciona(d, s, caso);
        // The message names the class that was asked for, and it must be the only one shown.
        EXPECT_EQ(cfTexto(d.takeMessages()),
                  cfTexto({QStringLiteral("A tela %1 não está disponível: o módulo que a registra não está carregado.")
                               .arg(QString::fromLatin1(caso.classe))}));
        // A failed launch must leave no complement marked as open, or the entry screen would go on
        // waiting for a screen that never appeared.
        EXPECT_FALSE(s->ComplementoAberto());
        EXPECT_TRUE(s->isEnabled());
    }
}

} // namespace

// TEST_P bodies run only through an instantiation; this one runs the whole suite once for each
// backend.
ZORV_ON_EACH_BACKEND(ComplementosFimAFim);

} // namespace zorv
