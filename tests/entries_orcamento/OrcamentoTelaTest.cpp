// The budget screen typed as a person does: the month fill of a new row,
// the duplicate refusals with the focus on the account, the company without
// cost-centre plan, editing a stored row, and the cost centre and book picked
// in the budget query coming back when the screen is active again.

#include "tests/entries_orcamento/OrcamentoFixture.h"

#include "platform/services/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>

namespace zorv::test {
namespace {

class OrcamentoTelaTest : public OrcamentoFixture {
protected:
    static constexpr std::array<const char *, 12> kZeros{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};

    TfrLancamentoOrcamento *abre(ScreenDriver &d, int empresa = kEmpresa)
    {
        auto *s = d.open<TfrLancamentoOrcamento>(QStringLiteral("TfrLancamentoOrcamento"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        d.fill(QStringLiteral("edANO"), QStringLiteral("2024"));
        return s;
    }
    static QStringList meses(TfrLancamentoOrcamento *s)
    {
        QStringList out;
        for (auto *ed : s->edMES)
            out << ed->GetValor().format(2);
        return out;
    }
    static QString mes(int m) { return QStringLiteral("edMES%1").arg(m, 2, 10, QLatin1Char('0')); }
    // The stored rows: "account;centre;book;January;March;December".
    QStringList guardadas()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTPCC, BDCONTABILIZACAO, "
                                                        "BDMES01, BDMES03, BDMES12, BDCODPLAPADRAO, BDCODCENTRO, "
                                                        "BDORDEM FROM ZORV_EMPRESAS_TORC ORDER BY 1, 2, 3, 4"));
        while (q.next())
            out << QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9;%10")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toLongLong())
                       .arg(q.value(3).toInt())
                       .arg(Currency::fromRaw(q.value(4).toLongLong()).format(2),
                            Currency::fromRaw(q.value(5).toLongLong()).format(2),
                            Currency::fromRaw(q.value(6).toLongLong()).format(2))
                       .arg(q.value(7).toInt())
                       .arg(q.value(8).toInt())
                       .arg(q.value(9).toInt());
        return out;
    }
};

TEST_P(OrcamentoTelaTest, MonthFillWhileTypingANewRow)
{
    ScreenDriver d;
    TfrLancamentoOrcamento *s = abre(d);
    EXPECT_EQ(s->cbCONTABILIZACAO->currentText(), QStringLiteral("Ambas"));
    EXPECT_EQ(s->edMES01->text(), QStringLiteral("0,00"));
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    d.fill(mes(1), QStringLiteral("100,00"));
    EXPECT_EQ(meses(s), QStringList(12, QStringLiteral("100,00")));
    d.focus(mes(3));
    d.fill(mes(3), QStringLiteral("200,00"));
    EXPECT_EQ(meses(s), (QStringList{"100,00", "100,00", "200,00", "200,00", "200,00", "200,00", "200,00", "200,00",
                                     "200,00", "200,00", "200,00", "200,00"}));
    // December has no fill: leaving it backwards changes nothing else.
    d.type(mes(12), QStringLiteral("50,00"));
    d.shiftTab();
    EXPECT_EQ(meses(s)[10], "200,00");
    EXPECT_EQ(meses(s)[11], "50,00");
    d.screenshot(QStringLiteral("LancamentoOrcamento"));

    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_EQ(guardadas(), QStringList{QStringLiteral("1;60;0;0;100,00;200,00;50,00;1;1;0")});
}

// A stored row loaded by its keys: its months are edited one by one and
// saving it asks nothing of the duplicate rule.
TEST_P(OrcamentoTelaTest, EditingAStoredRowNeitherFillsNorChecksDuplicates)
{
    orcamento(kAluguel, 12, 2, {"10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10"});
    ScreenDriver d;
    TfrLancamentoOrcamento *s = d.open<TfrLancamentoOrcamento>(QStringLiteral("TfrLancamentoOrcamento"));
    d.click(QStringLiteral("spNovoCodigo"));   // raised: leaving the keys looks the row up
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edANO"), QStringLiteral("2024"));
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("12"));
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    ASSERT_FALSE(s->ContainerOrcamento->IsNovo());
    ASSERT_EQ(s->cbCONTABILIZACAO->currentIndex(), 2);
    d.fill(mes(1), QStringLiteral("300,00"));
    EXPECT_EQ(meses(s)[1], "10,00");
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_EQ(guardadas(), QStringList{QStringLiteral("1;60;12;2;300,00;10,00;10,00;1;1;0")});
}

TEST_P(OrcamentoTelaTest, DuplicatesAreRefusedWithTheFocusOnTheAccount)
{
    orcamento(kAluguel, 0, 1, kZeros);
    ScreenDriver d;
    TfrLancamentoOrcamento *s = abre(d);
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    d.fill(mes(1), QStringLiteral("10,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeFiscalSocietaria()}));
    EXPECT_EQ(txt(d.focusedName()), "edCODTPLA");
    EXPECT_EQ(guardadas().size(), 1);

    // Fiscal again: the same-book message.
    s->cbCONTABILIZACAO->setCurrentIndex(1);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeContabilizacao()}));
    EXPECT_EQ(guardadas().size(), 1);

    // Societária beside the fiscal row is accepted.
    s->cbCONTABILIZACAO->setCurrentIndex(2);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("1;60;0;1;0,00;0,00;0,00;1;1;0"),
                                        QStringLiteral("1;60;0;2;10,00;10,00;10,00;1;1;0")}));
}

TEST_P(OrcamentoTelaTest, CompanyWithoutCostCentrePlan)
{
    orcamento(kAluguel, 0, 0, kZeros, kSemCentros);
    ScreenDriver d;
    TfrLancamentoOrcamento *s = abre(d, kSemCentros);
    EXPECT_FALSE(s->lbCODTPCC->isEnabled());
    EXPECT_FALSE(s->edCODTPCC->isEnabled());
    EXPECT_FALSE(s->pnCCD->isEnabled());
    d.fill(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    s->cbCONTABILIZACAO->setCurrentIndex(1);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{TZORV_EMPRESAS_TORCMGR::MsgDuplicidadeAmbas()}));

    // The company with a plan enables them again when the year is entered.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.focus(QStringLiteral("edANO"));
    EXPECT_TRUE(s->edCODTPCC->isEnabled());
    EXPECT_TRUE(s->lbCODTPCC->isEnabled());
}

// Enter on a row with cost centre 12 and book "Societária" in the query:
// the budget screen shows them when it is active again, and clears the
// cost centre on every later activation until a query is opened again.
TEST_P(OrcamentoTelaTest, PickUpFromTheQuery)
{
    orcamento(kAluguel, 12, 2, kZeros);
    orcamento(kReceita, 0, 0, kZeros);
    ScreenDriver d;
    TfrLancamentoOrcamento *s = abre(d);
    d.focus(QStringLiteral("edCODTPLA"));
    d.type(QStringLiteral("edCODTPLA"), QString::number(kReceita));
    d.key(Qt::Key_F9, Qt::AltModifier);
    auto *q = qobject_cast<TfrConsultaLancOrcamento *>(d.switchTo(QStringLiteral("TfrConsultaLancOrcamento")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetDAOFactory()->RecordCount(), 1) << "rows without cost centre";
    EXPECT_TRUE(q->spRetirarFiltroCC->isVisible());
    d.click(QStringLiteral("spRetirarFiltroCC"));
    ASSERT_EQ(q->GetDAOFactory()->RecordCount(), 2);
    ASSERT_TRUE(q->GetDAOFactory()->SearchKey(QStringLiteral("BDCODTPLA"), {kAluguel}));
    q->grGrid->setFocus();
    d.key(Qt::Key_Return);
    EXPECT_TRUE(s->FBuscaCCLanc);

    d.switchTo(QStringLiteral("TfrLancamentoOrcamento"));
    ScreenDriver::processEvents();
    EXPECT_EQ(s->edCODTPLA->ValorInteger(), kAluguel) << "the query returns the account";
    EXPECT_EQ(s->edCODTPCC->ValorInteger(), 12);
    EXPECT_EQ(s->cbCONTABILIZACAO->currentText(), QStringLiteral("Societária"));
    EXPECT_EQ(s->FCODTPCCLanc, 0);
}

ZORV_ON_EACH_BACKEND(OrcamentoTelaTest);

} // namespace
} // namespace zorv::test
