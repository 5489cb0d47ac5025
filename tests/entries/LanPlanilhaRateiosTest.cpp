// The template apportionment editor: the list and totals, the shares redone
// in cents after the entry's value changed, the close within and outside the
// 0.01 tolerance, typing a share with its proposals, a template entry not
// stored yet, and no screen at all for a value of 0.

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/uLanPlanilhaRate.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

// A template on chart 1 and cost-centre plan 1 (centres 1 Administrativo,
// 2 Comercial, 3 Industrial); its entries debit 60 Aluguéis and credit 10 Caixa.
class LanPlanilhaRateiosTest : public DbBackendTest {
protected:
    // These codes must match the rows inserted in SetUp: the template, its debit account and its
    // credit account.
    static constexpr int kPlanilha = 5;
    static constexpr int kAluguel = 60;
    static constexpr int kCaixa = 10;

    // Builds the surroundings the editor needs, with the default connection set before the data
    // modules are created. The chart, the centres and the template are the same for all tests;
    // each test stores its own entry if it needs one.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // A plain QObject serves as owner of the framework's data modules, so resetting it in
        // TearDown releases them together.
        m_dmFramework = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmFramework.get());
        m_dm = std::make_unique<TdmZorvantaEmpresas>();
        m_dmConsulta = std::make_unique<TdmZorvantaConsultaEmpresas>();
        TfrStatusProcesso::SetVisivel(false);
        // User 7 is the one inserted into TUSUARIO a few lines below; the code and the name must
        // agree with that row.
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLanPlanilhaRateios")))
            uLanPlanilhaRate_Initialization();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES "
                                    "(1, 10, '1.1.01.001', 'Caixa Geral', 'CAIXA', 1, 0, 4, 0), "
                                    "(1, 60, '4.1.01.001', ?, 'ALUGUEL', 1, 4, 4, 0)"),
                  {QStringLiteral("Aluguéis")});
        // Three centres in plan 1, enough for a split into thirds, where rounding leaves a cent
        // over.
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1), (1, 3, '3', 'Industrial', 'IND', 1, 1)"));
        // Ties the template to chart 1 and cost-centre plan 1. The editor is expected to show that
        // plan in edCODCENTRO.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                    "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, 'ALUGUEIS', ?, 1, 1, NULL, 1)"),
                  {kPlanilha, QStringLiteral("Aluguéis mensais")});
    }

    // Takes things down in reverse: first the widget that owns the edits, then the data modules,
    // and the default connection only once the objects created under it are gone. The user globals
    // are reset so that the next fixture does not inherit user 7.
    void TearDown() override
    {
        m_dono.reset();
        m_dm.reset();
        m_dmConsulta.reset();
        m_dmFramework.reset();
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A stored template entry of value `valor` with its debit shares
    // (cost centre, value, percentage).
    struct Share {
        int tpcc;
        const char *valor;
        const char *percentual;
    };
    // Writes the entry and its shares straight into the tables, without the manager. Nothing
    // compares the shares with the value, so a test can store sums that do not close, such as
    // three times 33.33 for 100. The shares always go to the debit side (BDDEBCRE 0).
    void gravaLancamento(qint64 chave, const char *valor, std::initializer_list<Share> shares)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, "
                                         "BDCREDITO, BDVALOR, BDCONTABILIZACAO, BDCODPLAPADRAO) "
                                         "VALUES (?, ?, '2024-03-05', ?, ?, ?, 0, 1)"),
                  {kPlanilha, chave, kAluguel, kCaixa, Currency::parseDb(QString::fromLatin1(valor)).raw()});
        for (const Share &s : shares)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                             "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (?, ?, 0, ?, 1, ?, ?)"),
                      {kPlanilha, chave, s.tpcc, Currency::parseDb(QString::fromLatin1(s.valor)).raw(),
                       QString::fromLatin1(s.percentual).toDouble()});
    }

    // The template entry screen's side of the hand-over: the manager on the
    // entry (chave 0: a new one), the side selected, and the edits of the
    // parameter array; `valor` is what the value edit holds.
    TfrLanPlanilhaRateios *abre(ScreenDriver &d, qint64 chave, const QString &valor, int lado = 0)
    {
        // Replacing the owner destroys the widget of the previous call with the edits parented to
        // it, so pointers from an earlier call must not be used after this.
        m_dono = std::make_unique<QWidget>();
        m_mgr = TLancamentoPlanilhaMGR::CreateMGR(m_dono.get(), true);
        if (chave > 0) {
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
            // function returns a pointer.
            EXPECT_TRUE(m_mgr->getLancamento(kPlanilha, chave));
        } else {
            // With key 0 there is no stored entry to find, so the result is ignored; a new record
            // is appended and given its template code by hand.
            m_mgr->getLancamento(kPlanilha, 0);
            m_mgr->Append();
            m_mgr->FN("BDCODPLANILHA").SetAsInteger(kPlanilha);
        }
        // 0 selects the debit side and 1 the credit side. It is set before the screen opens, which
        // takes the side and its account from here.
        m_mgr->SetCentroCusto_DEBCRE(lado);
        auto *planilha = new TEdit_Codigo_Search_ZorvantA(m_dono.get());
        planilha->SetTipoCodigo(tcPlanilhas);
        planilha->SetValorInteger(kPlanilha);
        auto *debito = new TEdit_Codigo_Search_ZorvantA(m_dono.get());
        debito->SetValorInteger(kAluguel);
        auto *credito = new TEdit_Codigo_Search_ZorvantA(m_dono.get());
        credito->SetValorInteger(kCaixa);
        m_valor = new TEdit_Numerico_Padrao_QZM(m_dono.get());
        m_valor->SetDigitosInteiros(9);
        m_valor->SetDigitosDecimais(2);
        // The edit's value is independent of the stored one. Passing another value than the entry
        // was stored with is how the tests simulate a value changed on the entry screen before the
        // editor opens.
        m_valor->SetValor(Currency::parseDb(valor));
        auto *edChave = new TEdit_Codigo_Search_ZorvantA(m_dono.get());
        // For a new entry the key edit stays empty, and the editor then reads the key as 0.
        if (chave > 0)
            edChave->SetValorInteger(int(chave));
        TListaObj params;
        // The order is the contract with the editor: manager, template, debit account, credit
        // account, value, key. The places are told apart by position only.
        params.AddRef(m_mgr).AddRef(planilha).AddRef(debito).AddRef(credito).AddRef(m_valor).AddRef(edChave);
        m_params = params;
        return d.exibe(new TfrLanPlanilhaRateios(m_dono.get()), params);
    }

    // The side's shares as the manager holds them: cost centre -> value.
    std::vector<std::pair<int, Currency>> shares(int lado = 0) const
    {
        std::vector<std::pair<int, Currency>> out;
        TLancamentoCCPlanilhaMGR *m = lado == 0 ? m_mgr->getCentroCustoDebito() : m_mgr->getCentroCustoCredito();
        // The local keeps the returned TRateio alive while the loop walks its lines.
        const TRateio rateio = m->getRateios();
        for (const RateioCentroCusto &l : rateio.Linhas())
            out.emplace_back(l.tpcc, l.valor);
        return out;
    }

    // Turns pairs such as {3, "33.34"} into the form shares() returns, so the comparison is exact
    // to the cent and covers the order of the shares as well.
    static std::vector<std::pair<int, Currency>> esperado(std::initializer_list<std::pair<int, const char *>> l)
    {
        std::vector<std::pair<int, Currency>> out;
        for (const auto &[tpcc, v] : l)
            out.emplace_back(tpcc, Currency::parseDb(QString::fromLatin1(v)));
        return out;
    }

    // The list as shown: one "code|name|value|%" line per share.
    static QStringList lista(TfrLanPlanilhaRateios *s)
    {
        QStringList out;
        for (int i = 0; i < s->lvRateios->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = s->lvRateios->topLevelItem(i);
            out << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join(QLatin1Char('|'));
        }
        return out;
    }

    std::unique_ptr<QObject> m_dmFramework;
    std::unique_ptr<TdmZorvantaEmpresas> m_dm;
    std::unique_ptr<TdmZorvantaConsultaEmpresas> m_dmConsulta;
    // Owner of the edits and the screen made by abre(), which replaces it on every call.
    std::unique_ptr<QWidget> m_dono;
    // Not owned by the fixture. It is set again with each new owner widget and must not be used
    // once that widget is gone.
    TLancamentoPlanilhaMGR *m_mgr = nullptr;
    TEdit_Numerico_Padrao_QZM *m_valor = nullptr;
    TListaObj m_params;
};

TEST_P(LanPlanilhaRateiosTest, TercosListaTotaisEFechamentoNoUltimo)
{
    // Three shares of 33.33 add up to 99.99, one cent short of the entry's 100. The list below
    // already shows that cent in the last share, 33,34, as soon as the screen opens.
    gravaLancamento(1, "100", {{1, "33.33", "33.33"}, {2, "33.33", "33.33"}, {3, "33.33", "33.33"}});
    ScreenDriver d;
    TfrLanPlanilhaRateios *s = abre(d, 1, QStringLiteral("100"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Rateio de contas"));
    EXPECT_EQ(lista(s), (QStringList{QStringLiteral("1|Administrativo|33,33|33,33"),
                                     QStringLiteral("2|Comercial|33,33|33,33"),
                                     QStringLiteral("3|Industrial|33,34|33,34")}));
    EXPECT_EQ(s->edTotalVlr->GetValor(), Currency(100));
    // The percentages total 99,99 although the value total is 100: the three stored percentages of
    // 33.33 are added up, and the cent given to the last value does not enter here.
    EXPECT_EQ(s->edTotalPerc->GetValor(), Currency::parseDb(QStringLiteral("99.99")));
    EXPECT_EQ(s->edCODPLANILHA->ValorInteger(), kPlanilha);
    EXPECT_EQ(s->edCODCENTRO->ValorInteger(), 1);
    EXPECT_EQ(s->edCHAVE->ValorInteger(), 1);
    EXPECT_EQ(s->cbDEBCRE->currentText(), QStringLiteral("Débito"));
    EXPECT_EQ(s->edCODTPLA->ValorInteger(), kAluguel);
    // The screen starts on the cost-centre code, ready for typing a share.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPCC"));
    // The first share is on screen, its percentage and value from the list.
    EXPECT_EQ(s->edCODTPCC->ValorInteger(), 1);
    EXPECT_EQ(s->pnCODTPCC->text(), QStringLiteral("Administrativo"));
    EXPECT_EQ(s->edPERCENTUAL->GetValor(), Currency::parseDb(QStringLiteral("33.33")));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency::parseDb(QStringLiteral("33.33")));
    d.screenshot(QStringLiteral("LanPlanilhaRateios"));

    // The values now add up to 100, so the close asks nothing and hands the shares to the manager,
    // the last one with its extra cent.
    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(d.messages().isEmpty());
    EXPECT_EQ(shares(), esperado({{1, "33.33"}, {2, "33.33"}, {3, "33.34"}}));

    // The template entry's confirmation writes them.
    m_mgr->Edit();
    // Closing the editor only changed what the manager holds; posting and committing the entry
    // brings the shares into the table, where the third one is read back.
    m_mgr->Post();
    m_mgr->Commit();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDVALOR FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ? "
                                                 "AND BDCHAVE = 1 AND BDDEBCRE = 0 AND BDCODTPCC = 3"),
                          {kPlanilha})
                  .toLongLong(),
              Currency::parseDb(QStringLiteral("33.34")).raw());
}

TEST_P(LanPlanilhaRateiosTest, FechamentoDentroEForaDaTolerancia)
{
    // The entry is worth 100 in every case, and the sum of the two values decides. 50 + 50.01 is
    // over by 0.01, so the last share drops to 50; 50 + 49.99 is short by 0.01 and the last rises
    // to 50. At a difference of 0.02, as in 50 + 49.98, nothing is adjusted and the question
    // comes. The stored percentages are 50/50 throughout, even for 60 + 30, so they do not settle
    // it.
    const struct {
        const char *caso;
        const char *v1;
        const char *v2;
        bool pergunta;
        int resposta;      // to the question
        bool fecha;
        const char *final2; // the second share after closing (or staying)
    } casos[] = {
        {"100,01 fecha tirando 0,01 do último", "50", "50.01", false, 0, true, "50"},
        {"100,00 fecha sem mudar nada", "50", "50", false, 0, true, "50"},
        {"99,99 fecha completando o último", "50", "49.99", false, 0, true, "50"},
        {"99,98 pergunta; Sim fecha como está", "50", "49.98", true, mrYes, true, "49.98"},
        {"99,98 pergunta; Não fica", "50", "49.98", true, mrNo, false, "49.98"},
        {"100,02 pergunta; Sim fecha como está", "50", "50.02", true, mrYes, true, "50.02"},
        {"60 + 30 não completa", "60", "30", true, mrYes, true, "30"},
    };
    qint64 chave = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case stores its entry under a new key, because all of them share one database
        // within the test.
        ++chave;
        gravaLancamento(chave, "100", {{1, c.v1, "50"}, {2, c.v2, "50"}});
        ScreenDriver d;
        TfrLanPlanilhaRateios *s = abre(d, chave, QStringLiteral("100"));
        // The answer has to be queued before the close, since the question comes up while
        // closeScreen() is running.
        if (c.pergunta)
            d.answer(c.resposta);
        // The result tells whether the screen really closed; only the answer No keeps it open.
        EXPECT_EQ(d.closeScreen(), c.fecha);
        if (c.pergunta)
            EXPECT_EQ(d.messages(), QStringList{QStringLiteral("O rateio não fechou em 100%. Deseja continuar?")});
        else
            EXPECT_TRUE(d.messages().isEmpty());
        // After No the user is back at the cost-centre code and can go on correcting the shares.
        if (!c.fecha) {
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPCC"));
        }
        // The first share must come out as stored in each case; any correction lands on the last
        // one alone.
        EXPECT_EQ(shares(), esperado({{1, c.v1}, {2, c.final2}}));
    }
}

TEST_P(LanPlanilhaRateiosTest, ValorAlteradoRefazAsParcelasEmCentavos)
{
    // Each share is its percentage of the new value rounded to cents, and the last takes what is
    // left. 25 % of 50 gives 12.50 and leaves 37.50. 33.33 % of 0.01 rounds to 0 twice, so the
    // whole cent falls to the third share, which then shows 100,00 %. 33.3333 % of 1000 gives
    // 333.33 twice and leaves 333.34.
    const struct {
        const char *caso;
        const char *gravado;
        std::initializer_list<Share> antes;
        const char *novoValor;
        std::vector<std::pair<int, const char *>> depois;
        QStringList lista;
        const char *totalPerc;
    } casos[] = {
        {"25/75 de 100 para 200", "100", {{1, "25", "25"}, {2, "75", "75"}}, "200",
         {{1, "50"}, {2, "150"}},
         {QStringLiteral("1|Administrativo|50,00|25,00"), QStringLiteral("2|Comercial|150,00|75,00")}, "100"},
        {"25/75 de 100 para 50", "100", {{1, "25", "25"}, {2, "75", "75"}}, "50",
         {{1, "12.50"}, {2, "37.50"}},
         {QStringLiteral("1|Administrativo|12,50|25,00"), QStringLiteral("2|Comercial|37,50|75,00")}, "100"},
        {"terços de 100 para 0,01", "100", {{1, "33.33", "33.33"}, {2, "33.33", "33.33"}, {3, "33.34", "33.34"}}, "0.01",
         {{1, "0"}, {2, "0"}, {3, "0.01"}},
         {QStringLiteral("1|Administrativo|0,00|0,00"), QStringLiteral("2|Comercial|0,00|0,00"),
          QStringLiteral("3|Industrial|0,01|100,00")},
         "100"},
        {"33,3333/33,3333/33,3334 de 3 para 1.000", "3",
         {{1, "1", "33.3333"}, {2, "1", "33.3333"}, {3, "1", "33.3334"}}, "1000",
         {{1, "333.33"}, {2, "333.33"}, {3, "333.34"}},
         {QStringLiteral("1|Administrativo|333,33|33,33"), QStringLiteral("2|Comercial|333,33|33,33"),
          QStringLiteral("3|Industrial|333,34|33,34")},
         "99.99"},   // the sum of the rounded share percentages
    };
    qint64 chave = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++chave;
        // The entry is stored with the old value and the screen opened with the new one; that
        // difference is what makes the editor redo the shares.
        gravaLancamento(chave, c.gravado, c.antes);
        ScreenDriver d;
        TfrLanPlanilhaRateios *s = abre(d, chave, QString::fromLatin1(c.novoValor));
        std::vector<std::pair<int, Currency>> depois;
        for (const auto &[tpcc, v] : c.depois)
            depois.emplace_back(tpcc, Currency::parseDb(QString::fromLatin1(v)));
        // Checked before any input: the shares are redone in the manager on opening, not on
        // closing.
        EXPECT_EQ(shares(), depois);
        EXPECT_EQ(lista(s), c.lista);
        EXPECT_EQ(s->edTotalVlr->GetValor(), Currency::parseDb(QString::fromLatin1(c.novoValor)));
        EXPECT_EQ(s->edTotalPerc->GetValor(), Currency::parseDb(QString::fromLatin1(c.totalPerc)));
        // Shares that sum to V close without a question.
        EXPECT_TRUE(d.closeScreen());
        EXPECT_TRUE(d.messages().isEmpty());
        // Closing must leave the redone shares as they are, since their sum already equals the new
        // value.
        EXPECT_EQ(shares(), depois);
    }
}

TEST_P(LanPlanilhaRateiosTest, NovoLancamentoDigitaParcelasComChaveVazia)
{
    ScreenDriver d;
    // Key 0 makes a new entry worth 250, and side 1 opens the editor on its credit side, so the
    // account shown below is the one from the credit edit.
    TfrLanPlanilhaRateios *s = abre(d, 0, QStringLiteral("250"), 1);
    EXPECT_EQ(s->edCHAVE->ValorInteger(), 0);
    EXPECT_EQ(s->cbDEBCRE->currentText(), QStringLiteral("Crédito"));
    EXPECT_EQ(s->edCODTPLA->ValorInteger(), kCaixa);
    EXPECT_EQ(s->lvRateios->topLevelItemCount(), 0);

    // First share: 40 % proposed from 100 % and typed over.
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("2"));
    EXPECT_EQ(s->pnCODTPCC->text(), QStringLiteral("Comercial"));
    // With no share yet, the whole is proposed: 100 % and all of the 250.
    EXPECT_EQ(s->edPERCENTUAL->GetValor(), Currency(100));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency(250));
    d.fill(QStringLiteral("edPERCENTUAL"), QStringLiteral("40"));
    // Typing a percentage recomputes the value: 40 % of 250 is 100.
    EXPECT_EQ(s->edVALOR->GetValor(), Currency(100));
    d.tab();   // leaving the value confirms the share
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lista(s), QStringList{QStringLiteral("2|Comercial|100,00|40,00")});

    // Second share: the rest, 60 %, proposed with its value.
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("3"));
    // What the first share left open is proposed: 100 - 40 = 60 %, and 60 % of 250 is 150.
    EXPECT_EQ(s->edPERCENTUAL->GetValor(), Currency(60));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency(150));
    d.tab();
    // Two tabs here, since the proposed percentage is passed over without typing; leaving the
    // value after it confirms the share.
    d.tab();
    EXPECT_EQ(lista(s), (QStringList{QStringLiteral("2|Comercial|100,00|40,00"), QStringLiteral("3|Industrial|150,00|60,00")}));
    EXPECT_EQ(s->edTotalVlr->GetValor(), Currency(250));

    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(d.messages().isEmpty());
    TLancamentoCCPlanilhaMGR *m = m_mgr->getCentroCustoCredito();
    // Fatal if the count differs, because a loop over an empty data set would check nothing and
    // still pass.
    ASSERT_EQ(m->getRateios().Linhas().size(), 2u);
    ClientDataSet &ds = m->DataSet();
    // Every share carries the template, the credit side and the centre plan of its entry, with key
    // 0 standing in because the new entry has no key yet.
    for (ds.First(); !ds.EOF(); ds.Next()) {
        EXPECT_EQ(ds.FN(u"BDCHAVE").AsInteger(), 0);
        EXPECT_EQ(ds.FN(u"BDCODPLANILHA").AsInteger(), kPlanilha);
        EXPECT_EQ(ds.FN(u"BDDEBCRE").AsInteger(), 1);
        EXPECT_EQ(ds.FN(u"BDCODCENTRO").AsInteger(), 1);
    }
    EXPECT_EQ(shares(1), esperado({{2, "100"}, {3, "150"}}));
    // Splitting the credit side must not leave anything on the debit side.
    EXPECT_TRUE(m_mgr->getCentroCustoDebito()->getRateios().Linhas().empty());
}

TEST_P(LanPlanilhaRateiosTest, ValorDigitadoSobreAPropostaLevaSeuPercentual)
{
    ScreenDriver d;
    // The new entry has no stored value of 250, so the editor sees a changed value, the condition
    // under which shares are redone.
    TfrLanPlanilhaRateios *s = abre(d, 0, QStringLiteral("250"));
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("1"));
    d.fill(QStringLiteral("edPERCENTUAL"), QStringLiteral("40"));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency(100));
    // Overwrites the 100 derived from 40 %. The typed value wins and the percentage follows it: 90
    // / 250 = 36 %.
    d.type(QStringLiteral("edVALOR"), QStringLiteral("90"));
    d.tab();
    // Rebuilt (the entry's value differs from the one stored) without losing 90.
    EXPECT_EQ(lista(s), QStringList{QStringLiteral("1|Administrativo|90,00|36,00")});
    ClientDataSet &ds = m_mgr->getCentroCustoDebito()->DataSet();
    ds.First();
    // The percentage is stored as a floating-point number, so it is brought to Currency before the
    // comparison with 36.
    EXPECT_EQ(Currency::fromDouble(ds.FN(u"BDPERCENTUAL").AsFloat()), Currency(36));
    // 90 is far from 250, so the close will ask; the Yes queued here lets it finish with the share
    // unchanged.
    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(shares(), esperado({{1, "90"}}));
}

TEST_P(LanPlanilhaRateiosTest, ValorZeroNaoAbreATela)
{
    // The stored entry is worth 100 with a complete share, so the refusal below can only come from
    // the value edit.
    gravaLancamento(1, "100", {{1, "100", "100"}});
    // "0" puts an explicit zero into the edit, while the empty text leaves the edit as created;
    // both must be refused alike.
    for (const char *valor : {"0", ""}) {
        SCOPED_TRACE(valor);
        ScreenDriver d;
        // abre() is not used because it constructs the editor directly. Here the screen has to be
        // requested by class name, as the refusal shows in that call returning no form.
        auto dono = std::make_unique<QWidget>();
        m_mgr = TLancamentoPlanilhaMGR::CreateMGR(dono.get(), true);
        ASSERT_TRUE(m_mgr->getLancamento(kPlanilha, 1));
        auto *planilha = new TEdit_Codigo_Search_ZorvantA(dono.get());
        planilha->SetTipoCodigo(tcPlanilhas);
        planilha->SetValorInteger(kPlanilha);
        auto *edValor = new TEdit_Numerico_Padrao_QZM(dono.get());
        if (*valor)
            edValor->SetValor(Currency());
        TListaObj params;
        // The account edits and the key edit are passed as nil; their places must still be filled
        // so that the value edit stays fifth.
        params.AddRef(m_mgr).AddRef(planilha).AddNil().AddNil().AddRef(edValor).AddNil();
        EXPECT_EQ(TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLanPlanilhaRateios"), dono.get(), params), nullptr);
        EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Informe o valor do lançamento antes do rateio.")});
        // The owner must be usable again after the refusal, not left disabled behind a screen that
        // never appeared.
        EXPECT_TRUE(dono->isEnabled());
        // Nothing was bound to the side's split manager, nor changed.
        EXPECT_EQ(m_mgr->getCentroCustoDebito()->GetFieldsContainer(), nullptr);
        // The share is still the stored 100; a rebuild for a value of 0 would have wiped it.
        EXPECT_EQ(shares(), esperado({{1, "100"}}));
    }
}

} // namespace

// Runs every test of the fixture once per database backend, which is why the tests are written
// with TEST_P.
ZORV_ON_EACH_BACKEND(LanPlanilhaRateiosTest);

} // namespace zorv::test
