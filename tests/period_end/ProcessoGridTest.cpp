// The company process base with a partners grid: cell editing through the
// subclass's hooks (refusal, validator message, recomputation), sorting by
// title, the incremental search and the zero menu's row ranges.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrProcesso_Empresa_Grid_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

using namespace zorv;

namespace {

// Four partners; BDPERSOC and BDLANCPLANSAU editable; the validator refuses
// a share above 100; a health-plan entry only while the share is 0; the
// division value follows the share (×10).
class TfrGradeSocios : public TfrProcesso_Empresa_Grid_QZM {
    Q_OBJECT
public:
    // The total label is made here, and AtualizaTotalizador writes to it later through the lbTotal
    // pointer. The data is not touched: mgr stays null until the base calls SetDadosGrid.
    explicit TfrGradeSocios(QWidget *parent = nullptr) : TfrProcesso_Empresa_Grid_QZM(parent)
    {
        setWindowTitle(QStringLiteral("Grade de sócios"));
        lbTotal = AddTotal(QStringLiteral("% Rateio:"), QStringLiteral("lbTotalRateio"));
    }

    TDAOFactory *mgr = nullptr;
    QLabel *lbTotal = nullptr;
    // Row ranges received by ZeraLinhas, in call order, 0-based and with both ends included.
    QList<std::pair<int, int>> faixas;
    // Fields whose edit reached the after-edit hook; a refused value must leave no entry here.
    QStringList posEdicao;
    // Number of calls to AtualizaTotalizador, compared before and after a menu command.
    int totais = 0;

    // Needs mgr, so it may be used once SetDadosGrid has run.
    ClientDataSet &ds() { return mgr->DataSet(); }
    // Lists the names in the current order and under the current filter, which makes it a check
    // for both. The walk moves the cursor to the end, so the row number is kept and restored for
    // tests that go on to check the current row.
    QStringList nomes()
    {
        QStringList r;
        const int atual = ds().GetRecNo();
        for (ds().First(); !ds().EOF(); ds().Next())
            r << ds().FN("BDNOMSOC").AsString();
        ds().SetRecNo(atual);
        return r;
    }

protected:
    // Builds the data in memory, so no database is needed. The order matters: fields before
    // CreateDataSet, records after it, and the set handed to the grid before its columns are
    // added.
    void SetDadosGrid() override
    {
        mgr = new TDAOFactory(this, QString(), QString(), QStringLiteral("EMPRESAS_TSOC"), dtFireBird, tpMemory);
        ClientDataSet &d = mgr->DataSet();
        d.AddFieldDef(QStringLiteral("BDCODSOC"), FieldType::Integer);
        d.AddFieldDef(QStringLiteral("BDNOMSOC"), FieldType::String, 150);
        d.AddFieldDef(QStringLiteral("BDPERSOC"), FieldType::Currency);
        d.AddFieldDef(QStringLiteral("BDMOVIMENTO"), FieldType::Currency);
        d.AddFieldDef(QStringLiteral("BDLANCPLANSAU"), FieldType::Integer);
        // A text copy of the code, with no column of its own: the code search filters it with
        // LIKE, which compares beginnings of text.
        d.AddFieldDef(QStringLiteral("BDCODSOCFILTRO"), FieldType::String, 20);
        d.CreateDataSet();
        // Codes in loading order 3, 12, 1, 25. Sorted as numbers they give 1, 3, 12, 25, but as
        // text 1, 12, 25, 3, so the sort test can tell the two apart; 1 and 12 share a first digit
        // for the search test.
        const std::pair<int, const char *> socios[] = {{3, "Carla"}, {12, "Álvaro"}, {1, "João d'Ávila"}, {25, "Bruno"}};
        for (const auto &[codigo, nome] : socios)
            d.AppendRecord({codigo, QString::fromUtf8(nome), QVariant::fromValue(Currency(25)),
                            QVariant::fromValue(Currency(250)), QVariant(), QString::number(codigo)});
        // Four shares of 25 make this sum 100; it feeds the label through AtualizaTotalizador.
        d.AddAggregate(QStringLiteral("BDSOMA_PERSOC"), QStringLiteral("SUM(BDPERSOC)"));
        d.First();
        SetGrid(mgr);
        // The order of these calls fixes the column indexes used by the tests: 0 code, 1 name, 2
        // share, 3 division value, 4 health-plan entry.
        grGrid->AddColuna(QStringLiteral("BDCODSOC"), QStringLiteral("Código"));
        grGrid->AddColuna(QStringLiteral("BDNOMSOC"), QStringLiteral("Sócio"));
        grGrid->AddColuna(QStringLiteral("BDPERSOC"), QStringLiteral("% Rateio"));
        grGrid->AddColuna(QStringLiteral("BDMOVIMENTO"), QStringLiteral("Valor da divisão"));
        grGrid->AddColuna(QStringLiteral("BDLANCPLANSAU"), QStringLiteral("Lançamento plano de saúde"));
    }
    bool ColunaEditavel(const QString &campo) const override
    {
        return campo == QLatin1String("BDPERSOC") || campo == QLatin1String("BDLANCPLANSAU");
    }
    // Withdraws consent but does not grant it: in the other cases aceita keeps the value it came
    // with. The comparison is strict, so a share of exactly 0 lets the entry through.
    void FieldsContainerBeforeEditField(const QString &campo, bool &aceita) override
    {
        if (campo == QLatin1String("BDLANCPLANSAU") && mgr->DataSet().FN("BDPERSOC").AsCurrency() > Currency())
            aceita = false;
    }
    // An empty result means the value is accepted; other text is shown as the message. Exactly 100
    // passes, since just larger values are refused.
    QString ValidaCelula(const QString &campo, const QVariant &valor) override
    {
        if (campo == QLatin1String("BDPERSOC") && valor.value<Currency>() > Currency(100))
            return QStringLiteral("Valor inválido!");
        return QString();
    }
    // Runs once the new value is in the row, so it reads the share from the data set: a share of
    // 40 gives 400. The row is put in edit state and posted again for the second field.
    void FieldsContainerAfterEditField(const QString &campo) override
    {
        posEdicao << campo;
        ClientDataSet &d = mgr->DataSet();
        d.Edit();
        d.FN("BDMOVIMENTO").SetAsCurrency(d.FN("BDPERSOC").AsCurrency() * 10);
        d.Post();
    }
    // Receives 0-based ends, both included, while SetRecNo counts from 1. The range {0, 2}
    // therefore visits records 1, 2 and 3. The cursor is left on the last of them.
    void ZeraLinhas(int primeira, int ultima) override
    {
        faixas << std::make_pair(primeira, ultima);
        ClientDataSet &d = mgr->DataSet();
        for (int i = primeira; i <= ultima; ++i) {
            d.SetRecNo(i + 1);   // the base must put the row back afterwards
            d.Edit();
            d.FN("BDPERSOC").SetAsCurrency(Currency());
            d.Post();
        }
    }
    // Formats the aggregate as it stands when called; with three of the four shares zeroed it is
    // 25.
    void AtualizaTotalizador() override
    {
        ++totais;
        lbTotal->setText(FormataTotal(mgr->DataSet().AggregateValue(QStringLiteral("BDSOMA_PERSOC"))));
    }
};

// Opens a new form for each test, so the four partners start with a share of 25 whatever another
// test did to them. The status window is hidden beforehand.
class ProcessoGrid : public ::testing::Test {
protected:
    void SetUp() override { TfrStatusProcesso::SetVisivel(false); }
    TfrGradeSocios *abre(ScreenDriver &d) { return d.exibe(new TfrGradeSocios()); }
};

TEST_F(ProcessoGrid, BuildsTheGridTheTotalsAndTheMenu)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->gbGrid->title(), QStringLiteral("Selecione a divisão dos sócios"));
    EXPECT_EQ(t->gbTotais->title(), QStringLiteral(" Totais"));
    // On opening, the label is expected to read 0,00 although the shares add up to 100, so it must
    // not be taken for the sum before a recomputation.
    EXPECT_EQ(t->lbTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(t->grGrid->DataSet(), &t->ds());
    EXPECT_TRUE(t->pnSearch->isHidden());
    EXPECT_EQ(t->miZerarTodos->text(), QStringLiteral("Zerar todos os sócios"));
    EXPECT_EQ(t->miZerarAcima->text(), QStringLiteral("Zerar sócios acima"));
    EXPECT_EQ(t->miZerarAbaixo->text(), QStringLiteral("Zerar sócios abaixo"));
    // -1 stands for no sorted column; after a title click the value is the column's index.
    EXPECT_EQ(t->GetIndice(), -1);
    EXPECT_EQ(TfrProcesso_Empresa_Grid_QZM::FormataTotal(QVariant()), QStringLiteral("0,00"));
    // The raw value carries four implied decimal places: 12345000 / 10000 = 1234.5, shown with a
    // point for thousands and a comma for decimals. A null, as in the check above, reads as zero.
    EXPECT_EQ(TfrProcesso_Empresa_Grid_QZM::FormataTotal(QVariant::fromValue(Currency::fromRaw(12345000))),
              QStringLiteral("1.234,50"));
    d.screenshot(QStringLiteral("processo_grid_base"));
}

// A click on a new title sorts upwards, and further clicks on the same one flip the direction. The
// cursor must follow its record, not its position.
TEST_F(ProcessoGrid, TitleClicksSortAscendingThenDescendingAndKeepTheRow)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->ds().SetRecNo(2);   // Álvaro
    t->OrdenaColuna(1);
    EXPECT_EQ(t->GetIndice(), 1);
    EXPECT_FALSE(t->OrdemDescendente());
    EXPECT_EQ(t->ds().FN("BDNOMSOC").AsString(), QStringLiteral("Álvaro"));
    // The ascending order is taken as found, so the test does not depend on where the accented Á
    // sorts; what is checked is that the second click gives the exact reverse and the third the
    // same list again.
    const QStringList asc = t->nomes();
    t->OrdenaColuna(1);
    EXPECT_TRUE(t->OrdemDescendente());
    QStringList desc = asc;
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(t->nomes(), desc);
    t->OrdenaColuna(1);
    EXPECT_FALSE(t->OrdemDescendente());
    EXPECT_EQ(t->nomes(), asc);
    // Another column starts ascending again.
    t->OrdenaColuna(1);
    // The name column was left descending by the click before, so the ascending order expected
    // next shows that the direction is not carried over to another column.
    t->OrdenaColuna(0);
    EXPECT_EQ(t->GetIndice(), 0);
    EXPECT_FALSE(t->OrdemDescendente());
    // Codes 1, 3, 12, 25: the column sorts as numbers.
    EXPECT_EQ(t->nomes(), (QStringList{QStringLiteral("João d'Ávila"), QStringLiteral("Carla"),
                                       QStringLiteral("Álvaro"), QStringLiteral("Bruno")}));
    EXPECT_EQ(t->ds().FN("BDNOMSOC").AsString(), QStringLiteral("Álvaro"));
}

TEST_F(ProcessoGrid, CharactersTheSearchAccepts)
{
    // The entries sit at the edges of the accepted ranges: ~ passes and the next code, 0x7F, does
    // not; Ä passes and Å does not. Ñ and ñ are refused, and so is Œ, which lies beyond Latin-1.
    const std::pair<char16_t, bool> casos[] = {
        {u' ', true},   {u'~', true},  {u'a', true},  {u'\'', true}, {u'\t', false}, {u'\x7f', false},
        {u'\xbf', false}, {u'À', true}, {u'Ä', true},  {u'Å', false}, {u'Æ', false},  {u'Ç', true},
        {u'Ï', true},   {u'Ð', false}, {u'Ñ', false}, {u'Ò', true},  {u'×', false},  {u'Ø', false},
        {u'Ù', true},   {u'Ü', true},  {u'Ý', false}, {u'ß', false}, {u'à', true},   {u'å', false},
        {u'ç', true},   {u'ï', true},  {u'ð', false}, {u'ñ', false}, {u'ò', true},   {u'ö', true},
        {u'÷', false},  {u'ù', true},  {u'ü', true},  {u'ý', false}, {u'ÿ', false},  {u'Œ', false},
    };
    for (const auto &[c, aceito] : casos)
        EXPECT_EQ(TfrProcesso_Empresa_Grid_QZM::CaracterePesquisaAceito(QChar(c)), aceito) << int(c);
}

// Keys typed over the code or name column grow a prefix that filters the rows, and Backspace
// shortens it. The panel shows the prefix while there is one, and closing it restores the full
// list.
TEST_F(ProcessoGrid, TypingInTheCodeOrNameColumnFiltersAndTheCloseImageClears)
{
    ScreenDriver d;
    auto *t = abre(d);
    // Clicking the code column searches its text copy.
    t->SelecionaColunaPesquisa(0);
    EXPECT_EQ(t->GetColunaFilter(), QStringLiteral("BDCODSOCFILTRO"));
    t->grGrid->setFocus();
    d.key(Qt::Key_1);
    EXPECT_EQ(t->GetSearchSpell(), QStringLiteral("1"));
    EXPECT_FALSE(t->pnSearch->isHidden());
    EXPECT_EQ(t->edSearch->text(), QStringLiteral("1"));
    // The prefix becomes a LIKE pattern on the text copy of the code.
    EXPECT_EQ(t->ds().Filter(), QStringLiteral(" UPPER(BDCODSOCFILTRO) LIKE '1%' "));
    EXPECT_EQ(t->ds().RecordCount(), 2);   // 12 and 1
    // The prefix is now 12, which leaves Álvaro's row; Backspace returns to 1 and to two rows.
    d.key(Qt::Key_2);
    EXPECT_EQ(t->ds().RecordCount(), 1);
    d.key(Qt::Key_Backspace);
    EXPECT_EQ(t->GetSearchSpell(), QStringLiteral("1"));
    EXPECT_EQ(t->ds().RecordCount(), 2);

    // The name column: upper case, and a quote stays a literal.
    t->LimpaPesquisa();
    t->SelecionaColunaPesquisa(1);
    EXPECT_TRUE(t->TeclaPesquisa(0, QStringLiteral("j")));
    EXPECT_TRUE(t->TeclaPesquisa(0, QStringLiteral("o")));
    // The typed letters are turned to upper case to match UPPER on the field, so a lower-case "jo"
    // finds João.
    EXPECT_EQ(t->ds().Filter(), QStringLiteral(" UPPER(BDNOMSOC) LIKE 'JO%' "));
    EXPECT_EQ(t->nomes(), QStringList{QStringLiteral("João d'Ávila")});
    for (const char *s : {"ã", "o", " ", "d", "'"})
        EXPECT_TRUE(t->TeclaPesquisa(0, QString::fromUtf8(s)));
    // The quote is doubled inside the SQL literal, so it is searched for as a character instead of
    // ending the text early.
    EXPECT_EQ(t->ds().Filter(), QStringLiteral(" UPPER(BDNOMSOC) LIKE 'JOÃO D''%' "));
    EXPECT_EQ(t->ds().RecordCount(), 1);
    // False tells the caller that the key was not used by the search; the prefix stays as it was.
    EXPECT_FALSE(t->TeclaPesquisa(0, QStringLiteral("\t")));

    d.click(QStringLiteral("imgFecharSearch"));
    EXPECT_TRUE(t->GetSearchSpell().isEmpty());
    EXPECT_TRUE(t->pnSearch->isHidden());
    EXPECT_FALSE(t->ds().Filtered());
    EXPECT_EQ(t->ds().RecordCount(), 4);

    // Another column: typing does not search.
    t->SelecionaColunaPesquisa(2);
    EXPECT_FALSE(t->TeclaPesquisa(0, QStringLiteral("a")));
    EXPECT_TRUE(t->GetSearchSpell().isEmpty());
}

// The three menu commands differ in the range they pass to ZeraLinhas. "Above" and "below" both
// include the current row: from record 3, index 2, they give {0, 2} and {2, 3}.
TEST_F(ProcessoGrid, ZeroMenuGivesTheRangeOfRowsAndPutsTheRowBack)
{
    const struct {
        // A pointer to a member, so the table can name the action before a form exists; it is
        // applied to the new form opened for each case.
        QAction *TfrGradeSocios::*acao;
        std::pair<int, int> faixa;
        QList<int> zerados;   // 1-based rows whose share went to 0
    } casos[] = {
        {&TfrGradeSocios::miZerarTodos, {0, 3}, {1, 2, 3, 4}},
        {&TfrGradeSocios::miZerarAcima, {0, 2}, {1, 2, 3}},
        {&TfrGradeSocios::miZerarAbaixo, {2, 3}, {3, 4}},
    };
    for (const auto &c : casos) {
        ScreenDriver d;
        auto *t = abre(d);
        t->ds().SetRecNo(3);
        const int antes = t->totais;
        (t->*c.acao)->trigger();
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(t->faixas.size(), 1);
        EXPECT_EQ(t->faixas.front(), c.faixa);
        // ZeraLinhas left the cursor on the last row it zeroed, so finding record 3 here shows
        // that the base restored it. The next check makes sure the controls were enabled again.
        EXPECT_EQ(t->ds().GetRecNo(), 3);
        EXPECT_FALSE(t->ds().ControlsDisabled());
        EXPECT_GT(t->totais, antes);
        for (int linha = 1; linha <= 4; ++linha) {
            t->ds().SetRecNo(linha);
            // The two sides must agree for a row: share zero exactly when the row is listed in
            // zerados.
            EXPECT_EQ(t->ds().FN("BDPERSOC").AsCurrency() == Currency(), c.zerados.contains(linha)) << linha;
        }
        // What remains is 25 for each row not zeroed: 0, 25 and 50 for the three cases.
        EXPECT_EQ(t->lbTotal->text(), TfrProcesso_Empresa_Grid_QZM::FormataTotal(
                                          QVariant::fromValue(Currency(25) * (4 - int(c.zerados.size())))));
    }
}

// A refused value must cost nothing: the row keeps 25, the after-edit hook does not run and the
// editor stays open, so that the value can be corrected and confirmed again.
TEST_F(ProcessoGrid, CellEditRefusedByTheValidatorKeepsTheRowAndTheEditorOpen)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->ds().SetRecNo(2);
    ASSERT_TRUE(t->EditaCelula(QStringLiteral("BDPERSOC")));
    EXPECT_EQ(t->EditorCelula(), t->edCelulaValor);
    EXPECT_TRUE(t->edCelulaValor->isVisible());
    t->edCelulaValor->SetValor(Currency(150));
    EXPECT_FALSE(t->ConfirmaCelula());
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_EQ(t->CampoEmEdicao(), QStringLiteral("BDPERSOC"));
    EXPECT_EQ(t->ds().FN("BDPERSOC").AsCurrency(), Currency(25));
    EXPECT_TRUE(t->posEdicao.isEmpty());
    // A value the validator takes goes into the row and the subclass recomputes it.
    t->edCelulaValor->SetValor(Currency(40));
    EXPECT_TRUE(t->ConfirmaCelula());
    EXPECT_TRUE(t->CampoEmEdicao().isEmpty());
    EXPECT_FALSE(t->edCelulaValor->isVisible());
    EXPECT_EQ(t->ds().GetRecNo(), 2);
    EXPECT_EQ(t->ds().FN("BDPERSOC").AsCurrency(), Currency(40));
    EXPECT_EQ(t->ds().FN("BDMOVIMENTO").AsCurrency(), Currency(400));
    EXPECT_EQ(t->posEdicao, QStringList{QStringLiteral("BDPERSOC")});
}

// Two refusals by different routes: BDNOMSOC is not an editable column, while BDLANCPLANSAU is one
// but depends on the share in the same row.
TEST_F(ProcessoGrid, ColumnsTheSubclassRefusesOpenNoEditor)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_FALSE(t->EditaCelula(QStringLiteral("BDNOMSOC")));
    // The share is above 0: the subclass refuses the health-plan entry, silently.
    EXPECT_FALSE(t->AlteraCelula(QStringLiteral("BDLANCPLANSAU"), 7));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(t->CampoEmEdicao().isEmpty());
    // Setting the share to 0 removes the condition that blocked the health-plan entry, so the same
    // column now opens.
    ASSERT_TRUE(t->AlteraCelula(QStringLiteral("BDPERSOC"), QVariant::fromValue(Currency())));
    // Integer columns edit through the code edit; empty reads as 0.
    ASSERT_TRUE(t->EditaCelula(QStringLiteral("BDLANCPLANSAU")));
    EXPECT_EQ(t->EditorCelula(), t->edCelulaCodigo);
    t->edCelulaCodigo->SetCodigo(QStringLiteral("7"));
    EXPECT_TRUE(t->ConfirmaCelula());
    EXPECT_EQ(t->ds().FN("BDLANCPLANSAU").AsInteger(), 7);
}

// Covers the keyboard path: Return opens the editor, Return again confirms and gives the focus
// back to the grid, a digit opens the editor with itself as first character, and Esc drops the
// edit.
TEST_F(ProcessoGrid, EnterOpensTheEditorTypingConfirmsEscAbandons)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->grGrid->setFocus();
    // Column 2 is the share, which is editable; Return there must open the value editor.
    t->grGrid->SetSelectedIndex(2);
    d.key(Qt::Key_Return);
    ASSERT_EQ(t->CampoEmEdicao(), QStringLiteral("BDPERSOC"));
    EXPECT_EQ(d.focused(), t->edCelulaValor);
    d.type(t->edCelulaValor, QStringLiteral("30"));
    d.key(Qt::Key_Return);
    EXPECT_TRUE(t->CampoEmEdicao().isEmpty());
    EXPECT_EQ(t->ds().FN("BDPERSOC").AsCurrency(), Currency(30));
    EXPECT_EQ(d.focused(), t->grGrid);

    d.key(Qt::Key_5);   // a digit in an editable column starts its editor with it
    ASSERT_EQ(t->CampoEmEdicao(), QStringLiteral("BDPERSOC"));
    // Compares the first character alone, so the check holds however the editor formats the rest.
    EXPECT_EQ(t->edCelulaValor->text().left(1), QStringLiteral("5"));
    // The 5 is thrown away and the row keeps the 30 confirmed before.
    d.key(Qt::Key_Escape);
    EXPECT_TRUE(t->CampoEmEdicao().isEmpty());
    EXPECT_EQ(t->ds().FN("BDPERSOC").AsCurrency(), Currency(30));
}

} // namespace

#include "ProcessoGridTest.moc"
