// The realised side of the budget: the routine ZORV_SP_RETORNA_SALDO_CONS_ORCA
// over the hand-worked movement of the fixture (months on the account's
// nature, cost centres from their kept balances, nothing after the reference
// month), and the summary panel of the budget query that shows it.

#include "tests/entries_orcamento/OrcamentoFixture.h"

#include "platform/accounting/OrcamentoRealizado.h"
#include "platform/db/StoredProcedures.h"
#include "platform/services/Dialogs.h"

#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>

namespace zorv::test {
namespace {

class OrcamentoRealizadoTest : public OrcamentoFixture {
protected:
    static QStringList textos(const ResultRows &r)
    {
        QStringList out;
        for (int m = 1; m <= 12; ++m)
            out << r.value(0, QStringLiteral("bdsal%1").arg(m, 2, 10, QLatin1Char('0'))).value<Currency>().format(2);
        return out;
    }
    ResultRows chama(int conta, qint64 centro, int ano, int referencia)
    {
        OrcamentoRealizado::Registra();
        return StoredProcedures::call(OrcamentoRealizado::Nome(), conn(),
                                      {kEmpresa, conta, centro, ano, referencia, 99, 0});
    }
    // The same months summed over the entries themselves (or their splits).
    QStringList somaLancamentos(int conta, int grupoCredor, qint64 centro, int referencia)
    {
        std::array<Currency, 12> meses{};
        const QString sql =
            centro > 0 ? QStringLiteral("SELECT L.BDDATA, L.BDDEBITO, L.BDCREDITO, R.BDVALOR, R.BDDEBCRE FROM "
                                        "ZORV_EMPRESAS_TLAN L JOIN ZORV_EMPRESAS_TLCC R ON R.BDCODEMP = L.BDCODEMP AND "
                                        "R.BDCHAVE = L.BDCHAVE WHERE L.BDCODEMP = ? AND R.BDCODTPCC = ?")
                       : QStringLiteral("SELECT BDDATA, BDDEBITO, BDCREDITO, BDVALOR, -1 FROM ZORV_EMPRESAS_TLAN "
                                        "WHERE BDCODEMP = ? AND ? = 0");
        QSqlQuery q = Sql::query(conn(), sql, {kEmpresa, centro});
        while (q.next()) {
            const QDate d = QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
            if (d.year() != 2024 || d.year() * 100 + d.month() > referencia)
                continue;
            const Currency v = Currency::fromRaw(q.value(3).toLongLong());
            const int lado = q.value(4).toInt();
            Currency mov;
            if (q.value(1).toInt() == conta && lado != 1)
                mov += v;
            if (q.value(2).toInt() == conta && lado != 0)
                mov -= v;
            meses[std::size_t(d.month() - 1)] += grupoCredor ? -mov : mov;
        }
        QStringList out;
        for (const Currency &c : meses)
            out << c.format(2);
        return out;
    }
};

TEST_P(OrcamentoRealizadoTest, MonthsOnTheAccountsNatureUpToTheReference)
{
    lancaMovimento();
    const QStringList aluguel{"1.200,00", "300,00", "150,00", "0,00", "0,00", "0,00",
                              "0,00",     "0,00",   "0,00",   "0,00", "0,00", "0,00"};
    EXPECT_EQ(textos(chama(kAluguel, 0, 2024, 202404)), aluguel);
    // Revenue is read credit minus debit; the fiscal entry counts once.
    EXPECT_EQ(textos(chama(kReceita, 0, 2024, 202404))[1], "300,00");
    // The cash account of the same movement, debit minus credit.
    EXPECT_EQ(textos(chama(kCaixa, 0, 2024, 202404))[0], "-1.200,00");
    // A later reference brings May in; an earlier one leaves March out.
    EXPECT_EQ(textos(chama(kAluguel, 0, 2024, 202412))[4], "700,00");
    EXPECT_EQ(textos(chama(kAluguel, 0, 2024, 202402))[2], "0,00");
    // A year after the reference is all zeros; the constants change nothing.
    EXPECT_EQ(textos(chama(kAluguel, 0, 2025, 202404)), QStringList(12, QStringLiteral("0,00")));
    const ResultRows outros = StoredProcedures::call(OrcamentoRealizado::Nome(), conn(),
                                                     {kEmpresa, kAluguel, 0, 2024, 202404, 1, 5});
    EXPECT_EQ(textos(outros), aluguel);
    // Cost centres: from the kept cost-centre balances.
    EXPECT_EQ(textos(chama(kAluguel, 1, 2024, 202404))[0], "600,00");
    EXPECT_EQ(textos(chama(kAluguel, 2, 2024, 202404))[0], "400,00");
    EXPECT_EQ(textos(chama(kAluguel, 12, 2024, 202404)), QStringList(12, QStringLiteral("0,00")));
}

TEST_P(OrcamentoRealizadoTest, EqualsTheSumOverTheEntries)
{
    lancaMovimento();
    for (int referencia : {202401, 202404, 202412}) {
        EXPECT_EQ(textos(chama(kAluguel, 0, 2024, referencia)), somaLancamentos(kAluguel, false, 0, referencia));
        EXPECT_EQ(textos(chama(kReceita, 0, 2024, referencia)), somaLancamentos(kReceita, true, 0, referencia));
        EXPECT_EQ(textos(chama(kAluguel, 1, 2024, referencia)), somaLancamentos(kAluguel, false, 1, referencia));
    }
}

TEST_P(OrcamentoRealizadoTest, WrongNumberOfArgumentsIsAnError)
{
    OrcamentoRealizado::Registra();
    EXPECT_THROW(StoredProcedures::call(OrcamentoRealizado::Nome(), conn(), {kEmpresa, kAluguel}), EDatabase);
}

class OrcamentoPainelTest : public OrcamentoRealizadoTest {
protected:
    QStringList linha(const std::array<QLabel *, 12> &labels)
    {
        QStringList out;
        for (QLabel *l : labels)
            out << l->text();
        return out;
    }
    static bool vermelho(QLabel *l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); }
};

// The query opened from the budget screen on account 60 of 2024, fiscal:
// budget 1.200 / 1.000 / 0 / then 500 a month against 1.200 / 300 / 150.
TEST_P(OrcamentoPainelTest, BudgetAgainstRealisedWithColours)
{
    lancaMovimento();
    orcamento(kAluguel, 0, 1,
              {"1200,00", "1000,00", "0", "500,00", "500,00", "500,00", "500,00", "500,00", "500,00", "500,00",
               "500,00", "500,00"});
    // Rows of other books, years and centres the filter leaves out.
    orcamento(kReceita, 0, 2, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
    orcamento(kReceita, 12, 0, {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"});
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TORC SET BDCONTAREDUTORA = 'TRUE' WHERE BDCODTPCC = 12"));

    ScreenDriver d;
    auto *tela = d.open<TfrLancamentoOrcamento>(QStringLiteral("TfrLancamentoOrcamento"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edANO"), QStringLiteral("2024"));
    tela->cbCONTABILIZACAO->setCurrentIndex(1);
    d.focus(QStringLiteral("edCODTPLA"));
    d.type(QStringLiteral("edCODTPLA"), QString::number(kAluguel));
    d.key(Qt::Key_F9, Qt::AltModifier);
    auto *q = qobject_cast<TfrConsultaLancOrcamento *>(d.switchTo(QStringLiteral("TfrConsultaLancOrcamento")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->TelaOrcamento(), tela);
    EXPECT_EQ(txt(q->windowTitle()), "Consulta de orçamentos Empresa: 1 - Comercial Horizonte Ltda  Ano: 2024");
    EXPECT_EQ(q->GetDAOFactory()->RecordCount(), 1) << "Fiscal or Ambas rows without cost centre";

    EXPECT_EQ(txt(q->lbConta->text()), "Conta - 60  Aluguéis");
    EXPECT_EQ(linha(q->lbOrc), (QStringList{"1.200,00", "1.000,00", "0,00", "500,00", "500,00", "500,00", "500,00",
                                            "500,00", "500,00", "500,00", "500,00", "500,00"}));
    EXPECT_EQ(linha(q->lbRea), (QStringList{"1.200,00", "300,00", "150,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                            "0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(linha(q->lbFalta), (QStringList{"0,00", "700,00", "-150,00", "500,00", "500,00", "500,00", "500,00",
                                              "500,00", "500,00", "500,00", "500,00", "500,00"}));
    EXPECT_EQ(linha(q->lbPer), (QStringList{"100,00", "30,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                            "0,00", "0,00", "0,00", "0,00"}));
    // Reached (January) and overspent without budget (March): red; the rest not.
    for (int m : {0, 2}) {
        EXPECT_TRUE(vermelho(q->lbFalta[std::size_t(m)])) << m;
        EXPECT_TRUE(vermelho(q->lbPer[std::size_t(m)])) << m;
    }
    for (int m : {1, 3, 11}) {
        EXPECT_FALSE(vermelho(q->lbFalta[std::size_t(m)])) << m;
        EXPECT_FALSE(vermelho(q->lbPer[std::size_t(m)])) << m;
    }
    EXPECT_EQ(txt(q->lbTotOrcado->text()), "6.700,00");
    EXPECT_EQ(txt(q->lbTotRealizado->text()), "1.650,00");
    EXPECT_EQ(txt(q->lbTotArealizar->text()), "5.050,00");
    EXPECT_EQ(txt(q->lbTotPer->text()), "24,63");
    EXPECT_FALSE(vermelho(q->lbTotArealizar));
    EXPECT_EQ(txt(q->lbNomeMes[1]->text()), "Feveiro");
    d.screenshot(QStringLiteral("ConsultaLancOrcamento"));

    // "Retirar filtro c.c.": every row of the year, whatever book or centre.
    d.click(QStringLiteral("spRetirarFiltroCC"));
    EXPECT_EQ(q->GetDAOFactory()->RecordCount(), 3);
    // "Conta redutora" reads as the framework's Boolean columns, not as the
    // stored text.
    {
        const int redutora = q->grGrid->GetColunaPorNome(QStringLiteral("BDCONTAREDUTORA"));
        ASSERT_GE(redutora, 0);
        QStringList textos;
        for (int r = 0; r < 3; ++r)
            textos << q->grGrid->TextoCelula(r, redutora);
        textos.sort();
        EXPECT_EQ(textos, (QStringList{QStringLiteral("Não"), QStringLiteral("Não"), QStringLiteral("Sim")}));
    }
    // Deleting the listed rows leaves no figures of a row no longer shown.
    for (int i = 0; i < 3; ++i) {
        d.answer(mrYes);
        d.click(QStringLiteral("spExcluir"));
    }
    d.takeMessages();
    ASSERT_EQ(q->GetDAOFactory()->RecordCount(), 0);
    EXPECT_EQ(txt(q->lbConta->text()), "");
    EXPECT_EQ(txt(q->lbOrc[0]->text()), "0,00");
    EXPECT_EQ(txt(q->lbTotRealizado->text()), "0,00");
    EXPECT_EQ(linhasOrcamento(), 0);
}

// Opened on a cost centre: only that centre's rows, realised from its kept
// balances; a budget reached over the year paints the total red.
TEST_P(OrcamentoPainelTest, CostCentreRowReadsItsCentre)
{
    lancaMovimento();
    orcamento(kAluguel, 1, 0, {"600,00", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    ScreenDriver d;
    d.open<TfrLancamentoOrcamento>(QStringLiteral("TfrLancamentoOrcamento"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    d.fill(QStringLiteral("edANO"), QStringLiteral("2024"));
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("1"));
    d.focus(QStringLiteral("edCODTPLA"));
    d.key(Qt::Key_F9, Qt::AltModifier);
    auto *q = qobject_cast<TfrConsultaLancOrcamento *>(d.switchTo(QStringLiteral("TfrConsultaLancOrcamento")));
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->GetDAOFactory()->RecordCount(), 1);
    EXPECT_EQ(txt(q->lbConta->text()), "Conta - 60  Aluguéis         Centro de custo - 1  Administrativo");
    EXPECT_EQ(txt(q->lbRea[0]->text()), "600,00");
    EXPECT_EQ(txt(q->lbTotArealizar->text()), "0,00");
    EXPECT_TRUE(vermelho(q->lbTotArealizar));
}

ZORV_ON_EACH_BACKEND(OrcamentoRealizadoTest);
ZORV_ON_EACH_BACKEND(OrcamentoPainelTest);

} // namespace
} // namespace zorv::test
