// The template import screen: the templates listed for the company, rows
// checked across templates and imported in code and key order with their
// splits and notes, the date change, and the refusals that store nothing.

#include "entries/uImportacaoPlanilha.h"
#include "entries/uPlanilhaLancTrocaDatas.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Relogio.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ScreenDriver.h"

#include <QLineEdit>
#include <QToolButton>

namespace zorv::test {

// Fixture with company 1 and three templates that differ in their cost-centre plan. The rows
// differ in date, value and debit account, so the text built by lancamentos() tells which template
// row became which entry.
class ImportacaoPlanilhaTela : public EntriesTest {
protected:
    // The base class goes first because the inserts below use its connection. The default
    // connection is set before a test opens a screen.
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 0;
        // Each class is registered only if the registry lacks it, since SetUp runs once per test
        // and backend. The conditional picks the initialization that belongs to the name.
        for (const char *cls : {"TfrImportacaoPlanilha", "TfrPlanilhaLancTrocaDatas"})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(cls)))
                QString::fromLatin1(cls) == QLatin1String("TfrImportacaoPlanilha") ? uImportacaoPlanilha_Initialization()
                                                                                  : uPlanilhaLancTrocaDatas_Initialization();
        Connection &c = conn();
        // Company 1 works with chart 10 and cost-centre plan 5; the templates below are matched
        // against these.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODCENTROS) "
                                    "VALUES (1, 202401, 10, 5)"));
        // Template 3 has the company's plan 5, template 7 has none (NULL) and template 9 has plan
        // 6, one case each of equal, absent and different.
        for (auto [p, centros] : {std::pair{3, QVariant(5)}, std::pair{7, QVariant()}, std::pair{9, QVariant(6)}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO, BDCODCENTROS) VALUES (?, 'X', ?, 1, 10, ?)"),
                      {p, QStringLiteral("Planilha %1").arg(p), centros});
        modelo(3, 1, QDate(2025, 1, 31), kAluguel, kBanco, "100,00", "Contrato");
        // Two debit splits, 40,00 and 60,00, add up to the row's 100,00. No other template row has
        // splits, so the count after an import can only come from this one.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                    "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (3, 1, 0, 10, 5, ?, 40), (3, 1, 0, 11, 5, ?, 60)"),
                  {R("40,00").raw(), R("60,00").raw()});
        // Key 2 is inserted before key 1 and carries the later date, so rows taken in insertion
        // order would not pass for rows in key order.
        modelo(7, 2, QDate(2025, 1, 15), kSalarios, kCaixa, "20,00");
        modelo(7, 1, QDate(2025, 1, 10), kSalarios, kCaixa, "10,00");
        // Template 9 gets a row too, so its absence from the list cannot be put down to its being
        // empty.
        modelo(9, 1, QDate(2025, 1, 10), kSalarios, kCaixa, "10,00");
        edEmpresa.setText(QStringLiteral("1"));
    }
    // The default connection is cleared before the base class tears down, so nothing can reach
    // this fixture's connection through it afterwards.
    void TearDown() override
    {
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }
    // Stores one template row. The value is given as "100,00" and stored as the raw integer of the
    // currency type; chart 10 and the text 'Folha' are the same for all rows. The note is empty
    // unless given.
    void modelo(int p, int k, const QDate &d, int deb, int cre, const char *v, const char *nota = "")
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, "
                                 "BDCOMPL, BDDESCRICAO, BDCODPLAPADRAO) VALUES (?, ?, ?, ?, ?, ?, 'Folha', ?, 10)"),
                  {p, k, Dialect::dateValue(d), deb, cre, R(v).raw(), QString::fromUtf8(nota)});
    }
    // Opens the screen with the parameter array it expects: nil in the first place, the company
    // edit in the second. The callers check the result for null.
    TfrImportacaoPlanilha *abre(ScreenDriver &d)
    {
        TListaObj params;
        params.AddNil();
        params.AddRef(&edEmpresa);
        return d.open<TfrImportacaoPlanilha>(QStringLiteral("TfrImportacaoPlanilha"), params);
    }
    // Renders the entries of company 1 as date, debit account, value and entry type, for instance
    // "31/01/2025 51 100,00 t9". Sorting by BDCHAVE makes the list show the order in which the
    // import numbered them.
    QStringList lancamentos()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDDATA, BDDEBITO, BDVALOR, BDTIPOLAN FROM ZORV_EMPRESAS_TLAN "
                                                        "WHERE BDCODEMP = 1 ORDER BY BDCHAVE"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 t%4")
                       .arg(Dialect::toDate(q.value(0)).toString(QStringLiteral("dd/MM/yyyy")), q.value(1).toString(),
                            Currency::fromRaw(q.value(2).toLongLong()).toString(), q.value(3).toString());
        return out;
    }

    // Passed to the screen by reference, so it is a fixture member that lives through the whole
    // test body.
    QLineEdit edEmpresa;
};

TEST_P(ImportacaoPlanilhaTela, RowsOfTwoTemplatesImportInCodeAndKeyOrder)
{
    // No template row has this date, so an entry stored with today's date instead of its own would
    // show.
    TRelogioFixo hoje(QDate(2025, 2, 5));
    ScreenDriver d;
    TfrImportacaoPlanilha *t = abre(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Importação de planilha"));
    // Template 9 uses another cost-centre plan; 7 has none and is listed.
    ASSERT_EQ(t->tvGrupos->topLevelItemCount(), 2);
    EXPECT_TRUE(t->tvGrupos->topLevelItem(0)->text(0).contains(QStringLiteral("Planilha 3")));
    EXPECT_TRUE(t->tvGrupos->topLevelItem(1)->text(0).contains(QStringLiteral("Planilha 7")));
    // The button is off while nothing is checked, which is why the handler is called directly for
    // the refusal below.
    EXPECT_FALSE(t->spOk->isEnabled());

    // Nothing checked.
    t->spOkClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Selecione o(s) lançamento(s) que deseja importar.")});

    // Selecting a template's node loads its rows into FLancDAO and shows the note of the current
    // one.
    t->SelecionaNodo(t->tvGrupos->topLevelItem(0));
    EXPECT_EQ(t->FLancDAO->DataSet().RecordCount(), 1);
    EXPECT_EQ(t->edDESCRICAO->toPlainText(), QStringLiteral("Contrato"));
    t->AlternaLinhaAtual();
    EXPECT_TRUE(t->spOk->isEnabled());
    t->SelecionaNodo(t->tvGrupos->topLevelItem(1));
    EXPECT_EQ(t->FLancDAO->DataSet().RecordCount(), 2);
    t->setSelecao(0); // all of template 7; template 3's row stays checked
    // One row of template 3 plus the two of template 7.
    EXPECT_EQ(t->FCheckedLan.size(), 3u);
    t->setSelecao(2); // invert: none of 7
    EXPECT_EQ(t->FCheckedLan.size(), 1u);
    // The second inversion checks both rows of template 7 again, so three rows go into the import.
    t->setSelecao(2);
    d.screenshot(QStringLiteral("importacao_planilha"), t);

    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lançamentos importados com sucesso.")});
    // Template 3 first, then 7 by key; the stored dates.
    EXPECT_EQ(lancamentos(), (QStringList{"31/01/2025 51 100,00 t9", "10/01/2025 52 10,00 t9", "15/01/2025 52 20,00 t9"}));
    // Both splits belong to the row of template 3; the rows of template 7 add none.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLANNE"), QStringLiteral("BDDESCRICAO = 'Contrato'")), 1);
    expectBalancesMatchEntries();
}

TEST_P(ImportacaoPlanilhaTela, DateChangeMovesTheRowsAndTheImport)
{
    TRelogioFixo hoje(QDate(2025, 2, 5));
    ScreenDriver d;
    TfrImportacaoPlanilha *t = abre(d);
    ASSERT_NE(t, nullptr);
    // The row is checked before the date changes, and the import further down shows that the check
    // survives the change.
    t->SelecionaNodo(t->tvGrupos->topLevelItem(0));
    t->AlternaLinhaAtual();
    d.click(QStringLiteral("spCalendario"));
    // The calendar button opens the second dialog; the driver has to be pointed at it before
    // typing.
    d.switchTo(QStringLiteral("frPlanilhaLancTrocaDatas"));
    d.type(QStringLiteral("dtDATA"), QStringLiteral("02/2025"));
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(t->wDataAlteracao, QStringLiteral("02/2025"));
    // The grid shows the new date; the stored row keeps its own.
    EXPECT_EQ(t->FLancDAO->DataSet().FN("BDDATA").AsDate(), QDate(2025, 2, 28));
    // Only month and year are replaced where the day exists: the 15th stays the 15th, while 31/01
    // above becomes 28/02 because February 2025 has 28 days.
    EXPECT_EQ(t->fRetornaDataAlteracao(QStringLiteral("15/01/2025")), QStringLiteral("15/02/2025"));
    EXPECT_EQ(Dialect::toDate(Sql::scalar(conn(), QStringLiteral("SELECT BDDATA FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = 3"))),
              QDate(2025, 1, 31));
    t->spOkClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lançamentos importados com sucesso.")});
    // The import takes the changed date from the screen, not the 31/01 still stored in the
    // template.
    EXPECT_EQ(lancamentos(), QStringList{"28/02/2025 51 100,00 t9"});
    expectBalancesMatchEntries();
}

TEST_P(ImportacaoPlanilhaTela, AllLockedStoresNothingAndShowsTheLines)
{
    TRelogioFixo hoje(QDate(2025, 2, 5));
    // The lock covers all of January 2025, so both rows of template 7, dated the 10th and the
    // 15th, fall inside it. It is stored before the screen opens.
    TNovoBloqueio b;
    b.empresa = 1;
    b.dataInicial = QDate(2025, 1, 1);
    b.dataFinal = QDate(2025, 1, 31);
    b.motivo = QStringLiteral("Fechado");
    TBloqLanMGR::Bloquear(conn(), b);
    ScreenDriver d;
    TfrImportacaoPlanilha *t = abre(d);
    ASSERT_NE(t, nullptr);
    t->SelecionaNodo(t->tvGrupos->topLevelItem(1));
    t->setSelecao(0);
    t->spOkClick();
    const QStringList m = d.takeMessages();
    // Both refused rows are reported in a single message, one line each, instead of one message
    // per row.
    ASSERT_EQ(m.size(), 1) << m.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral(
        "Lançamento com a chave 1 na data \"10/01/2025\", não pode ser importado pois o mesmo está bloqueado.")));
    EXPECT_TRUE(m[0].contains(QStringLiteral("chave 2 na data \"15/01/2025\"")));
    EXPECT_FALSE(m[0].contains(QStringLiteral("sucesso")));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_TRUE(t->isVisible()); // the list is not empty: the screen stays
}

ZORV_ON_EACH_BACKEND(ImportacaoPlanilhaTela);

} // namespace zorv::test
