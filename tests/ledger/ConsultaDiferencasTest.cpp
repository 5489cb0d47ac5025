// The days with differences, opened from the entry screen of company 1
// (which has branch 2): the book chosen, the branches ticked, and from a day
// to the entry query and back to the entry screen.

#include "tests/ledger/LedgerFixture.h"

#include "entries/uLancamento.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "ledger/uConsultaDiferencas.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QApplication>
#include <QToolButton>

namespace zorv::test {
namespace {

// Posts entries with only one side, so that some days do not balance, and checks which days the
// differences screen lists for each book and set of branches. The screens are chained by
// ownership: the entry screen owns the differences screen, which owns the entry query, and
// findChild follows that path. The choice made in the last one travels back to the first. Rows are
// compared as text built from the screen's dataset.
class ConsultaDiferencasTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // std::pair decays the literals to const char *, so names of different lengths still give
        // the list one element type.
        for (auto [nome, inicia] : {std::pair{"TfrLancamento", &uLancamento_Initialization},
                                    std::pair{"TfrConsultaLancamento", &uConsultaLancamento_Initialization},
                                    std::pair{"TfrConsultaDiferencas", &uConsultaDiferencas_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome)))
                inicia();
        // Single sides that leave days unbalanced: 10/01 debit 100,00 in both
        // books, credits 40,00 fiscal and 70,00 corporate; the branch's 12/01
        // debit 9,00.
        lancaEm(kEmpresa, QDate(2024, 1, 10), kCaixa, 0, "100.00", 0);
        // Book 0 counts in both books, 1 in the fiscal and 2 in the corporate one. The day is
        // therefore short by 100 - 40 = 60,00 in the first and by 100 - 70 = 30,00 in the second.
        lancaEm(kEmpresa, QDate(2024, 1, 10), 0, kReceita, "40.00", 1);
        lancaEm(kEmpresa, QDate(2024, 1, 10), 0, kReceita, "70.00", 2);
        m_filial = lancaEm(kFilial, QDate(2024, 1, 12), kCaixa, 0, "9.00", 0);
    }
    // Posts one entry and returns its key. An account of 0 leaves that side out, which is how a
    // day is made not to balance. The amount must be a valid number with a decimal point, because
    // the parsed value is used without a check.
    qint64 lancaEm(int empresa, QDate data, int debito, int credito, const char *valor, int livro)
    {
        TLancamentoMGR mgr(nullptr);
        Lancamento l;
        l.empresa = empresa;
        l.data = data;
        l.debito = debito;
        l.credito = credito;
        l.contabilizacao = livro;
        l.valor = *Currency::tryParseDb(QString::fromLatin1(valor));
        return mgr.Lancar(l);
    }
    // Writes each row as company, day, debit, credit, difference and total. The last arg call
    // fills %3 to %6 together. The cursor ends past the last row, so a test must position it
    // before choosing one.
    static QStringList linhas(TfrConsultaDiferencas *t)
    {
        QStringList out;
        ClientDataSet &ds = t->LancamentoDAO()->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(ds.FN("prEmpresa").AsInteger())
                       .arg(ds.FN("prData").AsDate().toString(QStringLiteral("dd/MM")))
                       .arg(ds.FN("prDebito").AsCurrency().toString(), ds.FN("prCredito").AsCurrency().toString(),
                            ds.FN("prDiferenca").AsCurrency().toString(), ds.FN("prtotal").AsCurrency().toString());
        return out;
    }
    qint64 m_filial = 0;
};

TEST_P(ConsultaDiferencasTest, ByBookAndBranchIntoTheEntryQueryAndBack)
{
    ScreenDriver d;
    auto *lan = d.open<TfrLancamento>(QStringLiteral("TfrLancamento"));
    // The company is set and validated before the differences are opened, since the screen takes
    // its company and branches from the entry screen.
    lan->edCODEMP->SetValorInteger(kEmpresa);
    lan->edCODEMP->Validar();
    lan->spConsultaDiferencaClick();
    ScreenDriver::processEvents();
    auto *t = lan->findChild<TfrConsultaDiferencas *>();
    ASSERT_NE(t, nullptr);
    // The window was created by the entry screen and not by the driver, so it is handed to the
    // driver here.
    d.adopt(t);
    // The whole current month when shown (the clock of the tests: 15/02/2024).
    EXPECT_EQ(t->edDataInicial->GetData(), QDate(2024, 2, 1));
    EXPECT_EQ(t->edDataFinal->GetData(), QDate(2024, 2, 29));
    EXPECT_TRUE(t->spFiliais->isEnabled());
    // Everything is unticked first, so that company 1 stands alone and the branch's day cannot
    // appear yet.
    t->SelecionaFiliais->getFiliais()->CheckTodos(false);
    t->SelecionaFiliais->getFiliais()->setCheck(kEmpresa, true);
    // February balances: nothing.
    t->pConsultaDiferencas();
    EXPECT_TRUE(linhas(t).isEmpty());
    t->edDataInicial->SetData(QDate(2024, 1, 1));
    t->edDataFinal->SetData(QDate(2024, 1, 31));
    // Changing the book runs the query at once.
    t->cbCONTABILIZACAO->SetItemIndex(1);
    // Called by hand after the index is set. The new rows appear without a call to
    // pConsultaDiferencas, which shows that the change itself runs the query.
    t->cbCONTABILIZACAOChange();
    EXPECT_EQ(linhas(t), QStringList{QStringLiteral("1 10/01 100,00 70,00 30,00 30,00")});
    // The dates go to the procedure with the month first, so 31 January is 01/31/2024. endsWith
    // leaves out whatever stands before the procedure's name.
    EXPECT_TRUE(t->UltimoComando().endsWith(QStringLiteral("SP_RETORNA_DIFERENCAS_ZORV_TLAN('1','01/01/2024','01/31/2024',2,1,0)")))
        << t->UltimoComando().toStdString();
    t->cbCONTABILIZACAO->SetItemIndex(0);
    t->cbCONTABILIZACAOChange();
    EXPECT_EQ(linhas(t), QStringList{QStringLiteral("1 10/01 100,00 40,00 60,00 60,00")});
    // With the branch ticked its day comes too.
    t->SelecionaFiliais->getFiliais()->setCheck(kFilial, true);
    // Unlike a change of book, ticking a branch does not refresh the rows in this test, so the
    // query is run explicitly.
    t->pConsultaDiferencas();
    EXPECT_EQ(linhas(t), (QStringList{QStringLiteral("1 10/01 100,00 40,00 60,00 60,00"),
                                      QStringLiteral("2 12/01 9,00 0,00 9,00 9,00")}));
    d.screenshot(QStringLiteral("consulta_diferencas"), t);

    // Enter on the branch's day: the entry query of that company and date.
    t->LancamentoDAO()->DataSet().Last();
    // The branch's day is the last of the two rows, and the cursor was just moved there because
    // EscolheRegistro works on the current row.
    t->grGrid->setFocus();
    ScreenDriver::processEvents();
    t->EscolheRegistro();
    ScreenDriver::processEvents();
    auto *q = t->findChild<TfrConsultaLancamento *>();
    ASSERT_NE(q, nullptr);
    d.adopt(q);
    ClientDataSet &lq = q->FLancamentoDAO->DataSet();
    ASSERT_EQ(lq.RecordCount(), 1);
    EXPECT_EQ(lq.FN("BDCODEMP").AsInteger(), kFilial);
    EXPECT_EQ(lq.FN("BDCHAVE").AsInteger(), m_filial);
    // Choosing it gives the entry screen that company and key.
    static_cast<TfrConsulta_Padrao_QZM *>(q)->EscolheRegistro();
    ScreenDriver::processEvents();
    // The entry screen started on company 1 and must now show company 2 with the key kept in
    // SetUp.
    EXPECT_EQ(lan->edCODEMP->ValorInteger(), kFilial);
    EXPECT_EQ(lan->edCHAVE->text().toLongLong(), m_filial);
    d.takeMessages();
}

// Opened on its own, the screen has no entry screen to take a company from. The company list goes
// out empty, and no row comes back although January has days that do not balance.
TEST_P(ConsultaDiferencasTest, OpenedElsewhereTheCompaniesAreTheTickedBranchesOnly)
{
    ScreenDriver d;
    auto *t = d.open<TfrConsultaDiferencas>(QStringLiteral("TfrConsultaDiferencas"));
    EXPECT_FALSE(t->spFiliais->isEnabled());
    t->edDataInicial->SetData(QDate(2024, 1, 1));
    t->edDataFinal->SetData(QDate(2024, 1, 31));
    t->pConsultaDiferencas();
    EXPECT_TRUE(linhas(t).isEmpty());
    EXPECT_TRUE(t->UltimoComando().endsWith(QStringLiteral("('','01/01/2024','01/31/2024',0,1,0)")))
        << t->UltimoComando().toStdString();
}

// Instantiates the suite for the backends; the TEST_P bodies above do not run without it.
ZORV_ON_EACH_BACKEND(ConsultaDiferencasTest);

} // namespace
} // namespace zorv::test
