// The ledger's complement functions on its rows: asterisk variables filled
// from the row's entry, and grouped payroll entries read as their run.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "module/RelatoriosZorvanta.h"
#include "platform/accounting/TComplementoOnline.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"

#include <QListWidget>

namespace zorv::test {
namespace {

// A one-band layout, 6 high, whose only text prints BDHISTCOMPL. SetUp registers it as a function
// pointer under the ledger's template names, so a preview finds a template whichever name it asks
// for.
ReportDefinition modeloComplemento()
{
    ReportDefinition def;
    def.detail.height = 6;
    def.detail.addText(QRectF(0, 0, 120, 6), QStringLiteral("[BDHISTCOMPL]"));
    return def;
}

// Prepares two process-wide things around the ledger fixture, the report templates and the report
// output service. TearDown undoes both in the reverse order of SetUp.
class RazaoComplementoTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // Names the library already has are left alone. Only the ones added here go into
        // m_registrados, so TearDown cannot remove a template that something else registered.
        for (const char *m : kRelRazaoModelos)
            if (!ReportLibrary::instance().hasTemplate(QString::fromLatin1(kBibliotecaRelatoriosZorvanta),
                                                       QString::fromLatin1(m))) {
                RegistraModeloZorvanta(QString::fromLatin1(m), &modeloComplemento);
                m_registrados << QString::fromLatin1(m);
            }
        // setReportOutputService hands back the service it replaces. It is kept until TearDown,
        // since the recorder would otherwise serve the tests that run later in this process.
        m_anterior = setReportOutputService(std::make_unique<RecordingReportOutput>());
    }
    void TearDown() override
    {
        setReportOutputService(std::move(m_anterior));
        for (const QString &n : m_registrados)
            RemoveModeloZorvanta(n);
        LedgerFixture::TearDown();
    }

    // Positions the ledger rows on the entry side of that key.
    static bool linhaDaChave(TfrRelRazao *tela, qint64 chave)
    {
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        // On a match the cursor stays on that row, and UserFunction then works from it. When
        // nothing matches the cursor is left past the end, so callers assert the result first.
        // BDORDSALDO 1 sets the entry sides apart from the opening row, which has 0.
        for (ds.First(); !ds.EOF(); ds.Next())
            if (ds.FN("BDORDSALDO").AsInteger() == 1 && ds.FN("BDCHAVE").AsInteger() == chave)
                return true;
        return false;
    }

private:
    std::unique_ptr<ReportOutputService> m_anterior;
    QStringList m_registrados;
};

TEST_P(RazaoComplementoTest, ComplementoFillsTheVariablesOfTheRowsEntry)
{
    // Debit Caixa, credit Receita. Read from Caixa's ledger, *DC* gives the document NF 99, *T*
    // the entry's date as 15/01/2024, and *NC* the account on the other side, Receita de Vendas.
    const qint64 k = lanca(QDate(2024, 1, 15), kCaixa, kReceita, "80.00", QStringLiteral("Venda *DC* em *T* (*NC*)"),
                           QStringLiteral("NF 99"));
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    tela->spPreviaImpressaoClick(nullptr);
    ASSERT_TRUE(linhaDaChave(tela, k));
    const QString posto = tela->FContasPlanosDAO->DataSet().FN("BDCOMPL").AsString();
    EXPECT_EQ(tela->UserFunction(QStringLiteral("Complemento"), {posto}).toString(),
              QStringLiteral("Venda NF 99 em 15/01/2024 (Receita de Vendas)"));
    // A row of another entry fills from that entry.
    ASSERT_TRUE(linhaDaChave(tela, e2));
    // The text passed here is not the row's own, yet *DC* gives NF 10 and not NF 99: the values
    // come from the current row. The capitals show that the function's name is matched without
    // regard to case.
    EXPECT_EQ(tela->UserFunction(QStringLiteral("COMPLEMENTO"), {QStringLiteral("Doc *DC*")}).toString(),
              QStringLiteral("Doc NF 10"));
    // Text with no asterisk variable comes back as it went in.
    EXPECT_EQ(tela->UserFunction(QStringLiteral("Complemento"), {QStringLiteral("Venda à vista")}).toString(),
              QStringLiteral("Venda à vista"));
    // The parts are joined with one blank, and the empty third part leaves no blank at the end.
    EXPECT_EQ(tela->UserFunction(QStringLiteral("GetComplementoHistorico"),
                                 {QStringLiteral("Pagamento"), QStringLiteral("NF 1"), QString()})
                  .toString(),
              QStringLiteral("Pagamento NF 1"));
}

TEST_P(RazaoComplementoTest, ComplementoOnLineNamesTheGroupedPayrollRun)
{
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlIntegracaoOnlineFolha);
    for (const char *valor : {"40.00", "60.00"}) {
        const qint64 k = lanca(QDate(2024, 2, 5), kAluguel, kCaixa, valor, QStringLiteral("Salários"));
        // lanca has no argument for the online key, so both fields are written straight to the
        // entry. The two entries share type, key, date and accounts, and so can print as one row.
        Sql::exec(conn(),
                  QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = ?, BDCHAVEONLINE = 'FOLHA-202401-1-2' "
                                 "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                  {tipo, kEmpresa, k});
    }
    // The entry types the grouping list offers.
    TTiposLancamentos::AtualizaTabela(conn());
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);

    // Without grouping there is no run to read: the row's own complement.
    tela->spPreviaImpressaoClick(nullptr);
    // The expander exists only once a run has grouped something, so a null pointer here is the
    // normal state of an ungrouped ledger.
    EXPECT_TRUE(tela->FComplementoOnline.isNull());
    ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
    ds.Last();
    // Argument and expected text are read from the same row, so the check holds whichever row
    // comes last.
    EXPECT_EQ(tela->UserFunction(QStringLiteral("ComplementoOnLine"), {ds.FN("BDCHAVEONLINE").AsString()}).toString(),
              ds.FN("BDCOMPL").AsString());

    // The item is found by the type code in its UserRole data, not by its position, which depends
    // on the types in the table.
    for (int i = 0; i < tela->clAgrupaTipoLancamento->count(); ++i)
        if (tela->clAgrupaTipoLancamento->item(i)->data(Qt::UserRole).toInt() == tipo)
            tela->clAgrupaTipoLancamento->item(i)->setCheckState(Qt::Checked);
    tela->spPreviaImpressaoClick(nullptr);
    ASSERT_FALSE(tela->FComplementoOnline.isNull());
    EXPECT_EQ(tela->FComplementoOnline->GetCodEmp(), kEmpresa);
    // Without this flag the loop would pass when no row had been grouped at all.
    bool achou = false;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // The entries of 40.00 and 60.00 become one row that counts 2; the other rows are passed
        // over.
        if (ds.FN("BDQTDAGRUPADOS").AsInteger() != 2)
            continue;
        achou = true;
        EXPECT_EQ(ds.FN("BDCHAVEONLINE").AsString(), QStringLiteral("FOLHA-202401-1-2"));
        // The period named is the one in the key, 202401, although the entries are dated February
        // 5.
        EXPECT_EQ(tela->UserFunction(QStringLiteral("ComplementoOnLine"), {ds.FN("BDCHAVEONLINE").AsString()}).toString(),
                  QStringLiteral("Folha de pagamento - Mensal - competência 01/2024"));
    }
    EXPECT_TRUE(achou) << "the two payroll entries print as one row";
    // The same company runs again on the expander it has.
    QPointer<TComplementoOnline> antes = tela->FComplementoOnline;
    // antes is a QPointer and turns null if its object is destroyed, so a new expander that
    // happened to get the same address could not pass for the old one.
    tela->spPreviaImpressaoClick(nullptr);
    EXPECT_EQ(tela->FComplementoOnline, antes);
}

// Instantiates the parameterised tests above; a TEST_P that is never instantiated does not run.
ZORV_ON_EACH_BACKEND(RazaoComplementoTest);

} // namespace
} // namespace zorv::test
