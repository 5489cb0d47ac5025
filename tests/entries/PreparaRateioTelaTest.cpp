// The prepared apportionment register typed as a person does: shares kept
// up to 100 %, the question on Esc for an incomplete account, the refusals
// by rollback with the focus on the field to correct, the delete of the
// list's item, and the company without cost-centre plan.

#include "tests/entries/LancamentoPostFixture.h"

#include "entries/uConsultaPreparaRateio.h"
#include "entries/uPreparaRateio.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include "platform/rtl/ClassRegistry.h"

#include <QSqlQuery>

#include <memory>

namespace zorv::test {
namespace {

class PreparaRateioTelaTest : public LancamentoFixture {
protected:
    TfrPreparaRateio *abreTela(ScreenDriver &d, int empresa = kEmpresa)
    {
        auto *s = d.open<TfrPreparaRateio>(QStringLiteral("TfrPreparaRateio"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        return s;
    }
    // One share of the account: centre and percentage, saved with spOK.
    void parte(ScreenDriver &d, int tpcc, const char *perc, int conta = kAluguel)
    {
        d.fill(QStringLiteral("edCODTPLA"), QString::number(conta));
        d.fill(QStringLiteral("edCODTPCC"), QString::number(tpcc));
        d.type(QStringLiteral("edPerc"), QString::fromLatin1(perc));
        d.click(QStringLiteral("spOK"));
    }
    QStringList guardadas()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTPLA, BDCODTPCC, BDPERC FROM ZORV_EMPRESAS_TRAT "
                                                        "ORDER BY BDCODTPLA, BDCODTPCC"));
        while (q.next())
            out << QStringLiteral("%1;%2;%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
        return out;
    }
    void SetUp() override
    {
        LancamentoFixture::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrPreparaRateio")))
            uPreparaRateio_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaPreparaRateio")))
            uConsultaPreparaRateio_Initialization();
        Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                         "BDTIPCTA, BDNIVEL) VALUES (1, 3, '3', 'Produção', 'PROD', 1, 1)"));
    }
};

TEST_P(PreparaRateioTelaTest, CompleteAccountLeavesWithoutQuestionAndAThirdShareIsRolledBack)
{
    ScreenDriver d;
    TfrPreparaRateio *s = abreTela(d);
    parte(d, 1, "60,00");
    parte(d, 2, "40,00");
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_EQ(s->edTotal->GetValor(), Currency(100));
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("60;1;60"), QStringLiteral("60;2;40")}));

    // 20 % more: nothing stored, no message, the account to correct.
    parte(d, 3, "20,00");
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_EQ(guardadas().size(), 2);
    EXPECT_EQ(txt(d.focusedName()), "edCODTPLA");

    // 0 %: the same, with the focus on the percentage.
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kReceita));
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("1"));
    d.type(QStringLiteral("edPerc"), QStringLiteral("0,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(guardadas().size(), 2);
    EXPECT_EQ(txt(d.focusedName()), "edPerc");

    d.screenshot(QStringLiteral("PreparaRateio"));
    // Complete: Esc on the account asks nothing.
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    d.focus(QStringLiteral("edCODTPLA"));
    EXPECT_FALSE(s->pTrataTotalPercentual());
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
}

TEST_P(PreparaRateioTelaTest, IncompleteAccountAsksOnEsc)
{
    ScreenDriver d;
    abreTela(d);
    parte(d, 1, "60,00");
    parte(d, 2, "30,00");
    d.takeMessages();
    d.focus(QStringLiteral("edCODTPLA"));
    d.answer(mrYes);
    d.key(Qt::Key_Escape);
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TfrPreparaRateio::PerguntaIncompleto()}));
    ASSERT_NE(d.screen(), nullptr) << "Yes keeps typing the account";
    EXPECT_EQ(txt(d.focusedName()), "edCODTPLA");
}

TEST_P(PreparaRateioTelaTest, DeleteRemovesTheListItemsShareOnly)
{
    ScreenDriver d;
    TfrPreparaRateio *s = abreTela(d);
    parte(d, 1, "50,00");
    parte(d, 2, "30,00");
    parte(d, 1, "100,00", kReceita);
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    // The edit holds centre 1; the list's item deleted is centre 2.
    s->edCODTPCC->SetValorInteger(1);
    s->RateioCentros1AfterDeleteItemList(2);
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("50;1;100"), QStringLiteral("60;1;50")}));
    EXPECT_EQ(s->edTotal->GetValor(), Currency(50));
}

TEST_P(PreparaRateioTelaTest, CompanyWithoutCostCentrePlanIsRefused)
{
    ScreenDriver d;
    abreTela(d, kOutraEmpresa);
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TfrPreparaRateio::MensagemSemCentro()}));
    ScreenDriver::processEvents();
    EXPECT_EQ(txt(d.focusedName()), "edCODEMP");
}

// F9 on the account opens the query on the register's company; the row
// chosen goes back to the account edit.
TEST_P(PreparaRateioTelaTest, QueryListsTheCompanysSharesAndReturnsTheAccount)
{
    {
        std::unique_ptr<TPreparaRateioMGR> m(TPreparaRateioMGR::CreateMgr(nullptr, true));
        m->SetConnection(&conn());
        m->Grava(kEmpresa, kPlano, kAluguel, 1, 1, Currency(70));
        m->Grava(kEmpresa, kPlano, kAluguel, 1, 2, Currency(30));
        m->Grava(kFilial, kPlano, kReceita, 1, 1, Currency(100));
    }
    ScreenDriver d;
    TfrPreparaRateio *s = abreTela(d);
    d.focus(QStringLiteral("edCODTPLA"));
    s->spConsulta_DigitacaoClick();
    ScreenDriver::processEvents();
    auto *c = qobject_cast<TfrConsultaPreparaRateio *>(d.switchTo(QStringLiteral("frConsultaPreparaRateio")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Empresa(), kEmpresa);
    EXPECT_EQ(c->GetDAOFactory()->RecordCount(), 2);
    d.screenshot(QStringLiteral("ConsultaPreparaRateio"));
    d.key(Qt::Key_Return);
    EXPECT_EQ(s->edCODTPLA->ValorInteger(), kAluguel);
}

ZORV_ON_EACH_BACKEND(PreparaRateioTelaTest);

} // namespace
} // namespace zorv::test
