// The apportionment viewer: which tabs it fills and shows for the sides of
// an entry, what it hands back to the entry screen on closing, and that
// closing it from an inquiry changes nothing.

#include "tests/entries/RateioLanFixture.h"

#include "entries/uRateioLan.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TRateioCentros_ZorvantA.h"

#include <QLabel>
#include <QTabWidget>

namespace zorv::test {
namespace {

// The viewer takes its owner, an optional code edit, the debit and credit accounts, the company,
// the entry's key, the sides to show and the kind of entry. The owner makes the difference between
// the tests: a plain widget stands for an inquiry and gets nothing back, while a TfrLancamento
// receives the shares in FRateiosD and FRateiosC when the viewer is confirmed.
class RateioLanTest : public RateioLanFixture {};

TEST_P(RateioLanTest, AbreOsLadosDoLancamentoNaAbaCerta)
{
    const qint64 ambos = lancaRateado(kAluguel, kCaixa, "100,00", {{kAdm, "60,00"}, {kComercial, "40,00"}},
                                      {{kFinanceiro, "100,00"}});
    // Account 0 leaves a side out, so this entry has only a credit side and the next one only a
    // debit side.
    const qint64 soCredito = lancaRateado(0, kReceita, "80,00", {}, {{kComercial, "30,00"}, {kFinanceiro, "50,00"}});
    const qint64 soDebito = lancaRateado(kAluguel, 0, "10,00", {{kAdm, "10,00"}}, {});
    const qint64 semRateio = lanca(QDate(2024, 3, 6), kAluguel, kCaixa, QStringLiteral("55,00"), QStringLiteral("x"));
    // Expected result per entry. For the credit-only case, debit account 0 gives an empty debit
    // caption and 0 debit rows, and the credit tab is in front with 2 rows. With trAmbos and a
    // plain widget as owner the debit tab is in front, even when the entry has no shares.
    const struct {
        const char *caso;
        qint64 chave;
        int debito, credito;
        TTypeRateio tipo;
        bool abaCredito;
        int linhasD, linhasC;
        const char *contaD, *contaC;
    } casos[] = {
        {"ambos, de uma consulta", ambos, kAluguel, kCaixa, trAmbos, false, 2, 1, "Aluguéis", "Caixa Geral"},
        {"só crédito", soCredito, 0, kReceita, trCredito, true, 0, 2, "", "Receita de Vendas"},
        {"só débito", soDebito, kAluguel, 0, trDebito, false, 1, 0, "Aluguéis", ""},
        {"sem rateio", semRateio, kAluguel, kCaixa, trAmbos, false, 0, 0, "Aluguéis", "Caixa Geral"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        auto *consulta = d.adopt(new QWidget);
        auto *v = d.exibe(new TfrRateioLan(consulta, nullptr, c.debito, c.credito, kEmpresa, c.chave, c.tipo, tcEmpresa));
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Consulta rateio de contas"));
        EXPECT_EQ(v->FTipoRateio, c.tipo);
        EXPECT_EQ(v->PageControl1->currentWidget(), c.abaCredito ? v->tsCredito : v->tsDebito);
        EXPECT_EQ(v->PageControl1->tabText(1), QStringLiteral("Crédito"));
        EXPECT_EQ(v->rcD->Count(), c.linhasD);
        EXPECT_EQ(v->rcC->Count(), c.linhasC);
        EXPECT_EQ(v->pnContaD->text(), QString::fromUtf8(c.contaD));
        EXPECT_EQ(v->pnContaC->text(), QString::fromUtf8(c.contaC));
        EXPECT_FALSE(v->edCODTPLAD->isEnabled());
        EXPECT_FALSE(v->edCODTPLAC->isEnabled());
        EXPECT_TRUE(v->rcD->ReadOnly() && v->rcD->CheckPercentual() && v->rcD->ShowColunaValor());
        EXPECT_TRUE(d.messages().isEmpty());
    }
}

TEST_P(RateioLanTest, MostraValoresEPercentuaisDoLancamento)
{
    // On an entry of 100,00 each share's percentage equals its value, and 33,33 + 66,67 closes at
    // exactly 100, so the total can be compared without a tolerance.
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "100,00", {{kAdm, "33,33"}, {kComercial, "66,67"}},
                                      {{kFinanceiro, "100,00"}});
    ScreenDriver d;
    auto *consulta = d.adopt(new QWidget);
    auto *v = d.exibe(new TfrRateioLan(consulta, nullptr, kAluguel, kCaixa, kEmpresa, chave, trAmbos, tcEmpresa));
    d.screenshot(QStringLiteral("TfrRateioLan"));
    const TRateio debito = v->rcD->getRateios();
    EXPECT_EQ(partes(debito), (std::vector<std::pair<int, QString>>{{kAdm, "33,33"}, {kComercial, "66,67"}}));
    EXPECT_EQ(v->rcD->getPercentualTotal(), Currency::fromUnits(100));
    EXPECT_TRUE(v->rcD->PercentualFechado());
    EXPECT_EQ(partes(v->rcC->getRateios()), (std::vector<std::pair<int, QString>>{{kFinanceiro, "100,00"}}));
    // Kept in a named object because a temporary inside the range expression could be destroyed
    // before the loop body runs, leaving a reference into its rows dangling.
    const TRateio credito = v->rcC->getRateios();
    for (const RateioCentroCusto &r : credito.Linhas())
        EXPECT_EQ(r.debCre, 1);
}

TEST_P(RateioLanTest, FecharDeUmaConsultaNaoMudaNada)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "90,00", {{kAdm, "45,00"}, {kComercial, "45,00"}},
                                      {{kFinanceiro, "90,00"}});
    // Counts the share rows of all entries, so a row added or removed anywhere shows up as a
    // difference.
    const auto linhas = [this] {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")).toInt();
    };
    const int antes = linhas();
    ScreenDriver d;
    auto *consulta = d.adopt(new QWidget);
    d.exibe(new TfrRateioLan(consulta, nullptr, kAluguel, kCaixa, kEmpresa, chave, trAmbos, tcEmpresa));
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(linhas(), antes);
    EXPECT_TRUE(d.messages().isEmpty());
    // The kept balances are checked against a rebuild when the test ends.
}

TEST_P(RateioLanTest, FecharDevolveAoLancamentoOsLadosMostrados)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "100,00", {{kAdm, "70,00"}, {kComercial, "30,00"}},
                                      {{kFinanceiro, "100,00"}});
    for (TTypeRateio tipo : {trAmbos, trDebito, trCredito}) {
        SCOPED_TRACE(int(tipo));
        ScreenDriver d;
        TfrLancamento *t = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        // A marker share with centre 99 and no value, put on both sides before the viewer opens. A
        // side the viewer hands back loses it; a side it does not show must still hold it, read as
        // 99 with 0,00.
        RateioCentroCusto antigo;
        antigo.tpcc = 99;
        t->FRateiosD = TRateio({antigo});
        t->FRateiosC = TRateio({antigo});
        auto *v = d.exibe(new TfrRateioLan(t, t->edCODEMP, kAluguel, kCaixa, kEmpresa, chave, tipo, tcEmpresa));
        // The debit account is passed in all three rounds, yet trCredito leaves its caption empty:
        // the requested sides decide, not the account.
        EXPECT_EQ(v->pnContaD->text(), tipo == trCredito ? QString() : QStringLiteral("Aluguéis"));
        d.click(QStringLiteral("spOK"));
        const std::vector<std::pair<int, QString>> debito{{kAdm, "70,00"}, {kComercial, "30,00"}};
        const std::vector<std::pair<int, QString>> credito{{kFinanceiro, "100,00"}};
        const std::vector<std::pair<int, QString>> intocado{{99, "0,00"}};
        // With trCredito the debit side keeps the marker; with trDebito, on the next line, the
        // credit side does. With trAmbos both are replaced.
        EXPECT_EQ(partes(t->FRateiosD), tipo == trCredito ? intocado : debito);
        EXPECT_EQ(partes(t->FRateiosC), tipo == trDebito ? intocado : credito);
    }
}

TEST_P(RateioLanTest, AmbosAbreNoCreditoQuandoOLancamentoEstavaNoCredito)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "100,00", {{kAdm, "100,00"}}, {{kFinanceiro, "100,00"}});
    for (bool noCredito : {false, true}) {
        SCOPED_TRACE(noCredito ? "edCredito" : "outro controle");
        ScreenDriver d;
        TfrLancamento *t = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        if (noCredito)
            t->edCredito->setFocus();
        // Checks the starting point before the viewer is built, since the tab it opens on depends
        // on the control the entry screen had in focus. focusWidget gives the child last focused
        // within the screen, so the window need not be active.
        ASSERT_EQ(t->focusWidget() == t->edCredito, noCredito);
        auto *v = d.exibe(new TfrRateioLan(t, t->edCODEMP, kAluguel, kCaixa, kEmpresa, chave, trAmbos, tcEmpresa));
        EXPECT_EQ(v->PageControl1->currentWidget(), noCredito ? v->tsCredito : v->tsDebito);
        EXPECT_EQ(v->rcD->Count(), 1);
        EXPECT_EQ(v->rcC->Count(), 1);
    }
}

TEST_P(RateioLanTest, ExcluirSoPoeOCodigoDoUltimoCentroNaConta)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "100,00", {{kAdm, "50,00"}, {kComercial, "50,00"}},
                                      {{kFinanceiro, "100,00"}});
    ScreenDriver d;
    auto *consulta = d.adopt(new QWidget);
    auto *v = d.exibe(new TfrRateioLan(consulta, nullptr, kAluguel, kCaixa, kEmpresa, chave, trAmbos, tcEmpresa));
    // The click acts on the tab in front. With centres 1 and 2 listed on the debit side, the last
    // one, 2, goes into the debit account edit, the credit edit keeps its account and both rows
    // stay in the list.
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(v->edCODTPLAD->ValorInteger(), kComercial);
    EXPECT_EQ(v->edCODTPLAC->ValorInteger(), kCaixa);
    EXPECT_EQ(v->rcD->Count(), 2);
    // Bringing the credit tab forward sends the same button to the other side.
    v->PageControl1->setCurrentWidget(v->tsCredito);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(v->edCODTPLAC->ValorInteger(), kFinanceiro);
    // The 2 debit shares and 1 credit share are still stored after both clicks.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")).toInt(), 3);
}

TEST_P(RateioLanTest, PeloNomeRecebeOsMesmosParametros)
{
    const qint64 chave = lancaRateado(0, kReceita, "80,00", {}, {{kComercial, "30,00"}, {kFinanceiro, "50,00"}});
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRateioLan")))
        uRateioLan_Initialization();
    ScreenDriver d;
    // The same values as the constructor's, in the same order after the owner. AddNil keeps the
    // place of the code edit; leaving it out would shift every later parameter by one.
    TListaObj params;
    params.AddNil().AddInteger(0).AddInteger(kReceita).AddInteger(kEmpresa).AddInteger(chave).AddInteger(trCredito)
        .AddInteger(tcEmpresa);
    auto *v = d.open<TfrRateioLan>(QStringLiteral("TfrRateioLan"), params);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PageControl1->currentWidget(), v->tsCredito);
    EXPECT_EQ(v->rcC->Count(), 2);
    EXPECT_EQ(v->rcD->Count(), 0);
    EXPECT_EQ(v->pnContaC->text(), QStringLiteral("Receita de Vendas"));
}

TEST_P(RateioLanTest, LinhaDePlanilhaPeloEditDaPlanilha)
{
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (4, 'ALUG', 'Aluguéis mensais', 1, 1, 1, 1)"));
    // Amounts are bound through raw, the integer form in which the money columns are stored.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR) "
                                "VALUES (4, 1, ?, ?, ?)"),
              {kAluguel, kCaixa, Currency::parse(QStringLiteral("200,00")).raw()});
    // A single share, on the credit side (BDDEBCRE 1), for centre 2 with the full 200,00 and 100
    // percent. The debit side has none, hence the 0 debit rows expected below.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                "BDVALOR, BDPERCENTUAL) VALUES (4, 1, 1, 2, 1, ?, 100)"),
              {Currency::parse(QStringLiteral("200,00")).raw()});
    ScreenDriver d;
    auto *dono = d.adopt(new QWidget);
    auto *edPlanilha = new TEdit_Codigo_Search_ZorvantA(dono);
    // The kind of code is set before the value, so that Validar looks up 4 as a sheet.
    edPlanilha->SetTypeCodeZorvantA(tcPlanilhas);
    edPlanilha->SetValorInteger(4);
    ASSERT_TRUE(edPlanilha->Validar());
    // Company 0 and key 1 do not tell which sheet is meant; its code, 4, reaches the viewer only
    // through the edit, which therefore has to be validated first.
    auto *v = d.exibe(new TfrRateioLan(dono, edPlanilha, kAluguel, kCaixa, 0, 1, trAmbos, tcPlanilha));
    EXPECT_EQ(v->pnContaD->text(), QStringLiteral("Aluguéis"));
    EXPECT_EQ(v->pnContaC->text(), QStringLiteral("Caixa Geral"));
    EXPECT_EQ(v->rcD->Count(), 0);
    EXPECT_EQ(partes(v->rcC->getRateios()), (std::vector<std::pair<int, QString>>{{kComercial, "200,00"}}));
    EXPECT_EQ(v->rcC->getPercentualTotal(), Currency::fromUnits(100));
}

ZORV_ON_EACH_BACKEND(RateioLanTest);

} // namespace
} // namespace zorv::test
