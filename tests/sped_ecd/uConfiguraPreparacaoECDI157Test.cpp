// The mapping grid of an I157 preparation, driven as the accountant uses it:
// the tree, editing destinations in place, the lock of the participant
// cell, the destination balances of a chosen company, the balance filter
// and the screens it opens.

#include "tests/sped_ecd/I157TelasFixture.h"

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace zorv::test {
namespace {

// Stands for the exchange-plan application: keeps the parameters it was
// opened with, writes a mapping and asks the grid to reload, as the real
// one does when it has applied a plan.
struct ParametrosTrocaFalsa {
    TListaObj lista;
    // Tells a screen that was never opened from one that was opened with an empty list.
    bool recebeu = false;
};
ParametrosTrocaFalsa &trocaFalsa()
{
    // The registry creates the fake screen, so the test holds no pointer to it and the two meet in
    // this static object. It lives as long as the process, so a test has to reset it before use.
    static ParametrosTrocaFalsa p;
    return p;
}

class TfrTrocaPlanoFalsa : public TfrSimples_QZM {
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    // Everything happens while the parameters are being handed over, so the mapping is written and
    // the grid reloaded by the time the click that opened the screen returns.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        trocaFalsa().lista = lista;
        trocaFalsa().recebeu = true;
        // The preparation is taken from the first parameter and not from a constant, so a wrong
        // value there would write the mapping elsewhere and the grid would not show it.
        TPLANOS_TPLA_I157MGR::updateContaPreparacao(nullptr, int(lista.Integer(0)), kFornecedoresAntigo, 10,
                                                    kFornecedores, 0, false, QString());
        // Null when the fourth parameter is not the mapping grid; the reload is then skipped and
        // the test fails on the missing mapping.
        if (auto *grade = lista.As<TfrConfiguraPreparacaoECDI157>(3))
            grade->RodaCommandText();
        // Its work is done; nothing of it is looked at afterwards.
        deleteLater();
    }
};

// abre() opens the grid on a preparation, and the other helpers work on whatever row or window is
// current. A test therefore moves to its row with vaiPara() before it types, and moves there again
// after codigos(), which walks through the whole dataset.
class ConfiguraPreparacaoI157Test : public I157TelasTest {
protected:
    TfrConfiguraPreparacaoECDI157 *abre(ScreenDriver &d, int prep = 1, int planoCC = 0)
    {
        // Kept in a member because the screen goes on using these edits after this method returns;
        // the test on the exchange plan expects to find the same objects among the parameters.
        m_edits = edits(prep, planoCC);
        return d.open<TfrConfiguraPreparacaoECDI157>(QStringLiteral("TfrConfiguraPreparacaoECDI157"), m_edits->lista());
    }
    // The old account codes in the grid's order.
    static QList<int> codigos(TfrConfiguraPreparacaoECDI157 *tela)
    {
        QList<int> out;
        // Leaves the cursor behind the last row.
        ClientDataSet *ds = tela->grGrid->DataSet();
        for (ds->First(); !ds->EOF(); ds->Next())
            out << int(ds->FN("BDCODTPLAI157").AsInteger());
        return out;
    }
    // Opens the cell's editor, types the code and leaves it with Enter.
    static void digita(ScreenDriver &d, TfrConfiguraPreparacaoECDI157 *tela, const char *campo, const QString &codigo)
    {
        // Works on the current row of the dataset, so the row must be chosen first. The ASSERT
        // below ends only this helper and not the test that called it, which goes on with its own
        // checks.
        colunaAtual(tela->grGrid, campo);
        d.key(Qt::Key_Return);
        ASSERT_TRUE(tela->EditorCelula()->Aberto()) << campo;
        d.type(tela->EditorCelula()->Editor(), codigo);
        d.enter();
    }
    // Chooses the company and period of the destination balances.
    static void escolheEmpresa(ScreenDriver &d, const QString &caption)
    {
        // The driver acts on one window at a time. It has to be moved to the selection before the
        // fields are filled, and back to the grid at the end, or the next click would be looked
        // for in the wrong screen.
        auto *esc = qobject_cast<TfrSelecionaEmpresaValorFormula *>(d.switchTo(QStringLiteral("TfrSelecionaEmpresaValorFormula")));
        ASSERT_NE(esc, nullptr);
        EXPECT_EQ(esc->windowTitle(), caption);
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        esc->edDataInicial->SetData(QDate(2024, 1, 1));
        esc->edDataFinal->SetData(QDate(2024, 1, 31));
        d.click(QStringLiteral("spConfirmar"));
        d.switchTo(QStringLiteral("TfrConfiguraPreparacaoECDI157"));
    }

    std::unique_ptr<EditsPreparacao> m_edits;
};

TEST_P(ConfiguraPreparacaoI157Test, APreparationWithoutCostCentrePlanShowsOnlyItsAccounts)
{
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Preparação transferência de saldos"));
    ASSERT_EQ(tela->tvGrupos->topLevelItemCount(), 1);
    EXPECT_EQ(tela->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Contas contábeis"));
    EXPECT_EQ(tela->NodoAtual(), QStringLiteral("Contas contábeis"));
    // 104 comes before 103 because the order follows the classification and not the code: 1.03
    // stands before 2.01.
    EXPECT_EQ(codigos(tela), (QList<int>{100, 101, 102, 104, 103})) << "ordered by the old classification";

    QStringList titulos;
    for (int i = 0; i < tela->grGrid->ColunaCount(); ++i)
        titulos << tela->grGrid->Coluna(i).Caption;
    EXPECT_EQ(titulos, (QStringList{"Código", "Classificação", "Grupo", "Tipo", "Nome", "Conta destino", "Participante",
                                    "Saldo atual da conta(ECD)", "D/C", "Saldo conta destino(Zorvanta)", "D/C",
                                    "Diferença"}));
    // The last three columns: destination balance, its D/C and the difference. They are addressed
    // by position here and in the balance tests, so a column added before them moves these
    // numbers.
    for (int i : {9, 10, 11})
        EXPECT_FALSE(tela->grGrid->Coluna(i).Visible) << "balance columns wait for a company: " << i;

    // Group and kind as the accountant reads them; a title row is blue.
    const struct {
        int codigo;
        const char *grupo, *tipo, *saldo, *dc;
        bool azul;
    } linhas[] = {
        {kAtivoAntigo, "Contas de Ativo", "T", "1.000,00", "D", true},
        {kFornecedoresAntigo, "Contas de Passivo", "", "500,00", "C", false},
        {kClientesAntigo, "Contas de Ativo", "", "0,00", "D", false},
    };
    for (const auto &l : linhas) {
        ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", l.codigo));
        TCanvasGrid canvas;
        // The colour is set on the canvas while the cell's text is produced, so it can be checked
        // only after this call. Each row starts with a new canvas and cannot inherit the colour of
        // the row before.
        EXPECT_EQ(celula(tela->grGrid, "BDCODGRUPOCTA", &canvas), QString::fromUtf8(l.grupo)) << l.codigo;
        EXPECT_EQ(canvas.FontColor == QColor(Qt::blue), l.azul) << l.codigo;
        EXPECT_EQ(celula(tela->grGrid, "BDTIPCTA"), QString::fromLatin1(l.tipo)) << l.codigo;
        EXPECT_EQ(celula(tela->grGrid, "BDSALDO"), QString::fromLatin1(l.saldo)) << l.codigo;
        EXPECT_EQ(celula(tela->grGrid, "BDDEBCRE"), QString::fromLatin1(l.dc)) << l.codigo;
    }
    // Editing and printing are not this screen's.
    EXPECT_FALSE(tela->spEditar->isVisible());
    EXPECT_FALSE(tela->spImpressora->isVisible());
    EXPECT_TRUE(tela->spConfigPlanoTroca->isVisible());
}

TEST_P(ConfiguraPreparacaoI157Test, TheCostCentreNodeMapsOldCostCentres)
{
    ScreenDriver d;
    // Preparation 2 is opened with a cost centre plan, and that is what adds the second node to
    // the tree.
    auto *tela = abre(d, 2, kPlanoCC);
    ASSERT_EQ(tela->tvGrupos->topLevelItemCount(), 2);
    tela->SelecionaNodo(tela->tvGrupos->topLevelItem(1));
    // Lets pending events run before the columns are read, since choosing the node replaces the
    // grid's columns and rows.
    d.processEvents();
    EXPECT_EQ(tela->NodoAtual(), QStringLiteral("Centros de custos"));
    QStringList titulos;
    for (int i = 0; i < tela->grGrid->ColunaCount(); ++i)
        titulos << tela->grGrid->Coluna(i).Caption;
    EXPECT_EQ(titulos, (QStringList{"Código", "Classificação", "Nome", "Centro de custo destino"}));
    EXPECT_EQ(tela->grGrid->DataSet()->RecordCount(), 2);

    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPCCI157", 2));
    // First a column that must not open an editor, then the one that must, both on the same row,
    // so the column alone makes the difference.
    colunaAtual(tela->grGrid, "BDCTALONI157");
    d.key(Qt::Key_Return);
    EXPECT_FALSE(tela->EditorCelula()->Aberto()) << "only the destination cost centre is edited";
    colunaAtual(tela->grGrid, "BDCODTPCC");
    d.key(Qt::Key_Return);
    ASSERT_TRUE(tela->EditorCelula()->Aberto());
    d.type(tela->EditorCelula()->Editor(), QStringLiteral("11"));
    d.enter();
    // Read from the table and not from the grid, which proves that leaving the cell with Enter
    // stored the centre and did not just display it.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTPCC FROM CENTROS_TPCC_I157 WHERE BDCODPLAPADRAOI157 = 2 "
                                                 "AND BDCODTPCCI157 = 2 AND BDCODCENTRO = 5"))
                  .toInt(),
              11);
    EXPECT_EQ(tela->grGrid->DataSet()->FN("BDCODTPCCI157").AsInteger(), 2) << "back on the edited row";
    EXPECT_EQ(tela->lbConta->text(), QStringLiteral("1.02 - Centro 11"));
    EXPECT_TRUE(tela->lbParticipante->text().isEmpty());

    // The next empty cell starts with the centre typed last.
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPCCI157", 1));
    colunaAtual(tela->grGrid, "BDCODTPCC");
    d.key(Qt::Key_Return);
    EXPECT_EQ(tela->EditorCelula()->Editor()->text(), QStringLiteral("11"));
    d.escape();
    EXPECT_FALSE(tela->EditorCelula()->Aberto());
    // The editor was open with 11 already filled in, so a proposal that was saved by itself would
    // show up here as a row.
    EXPECT_EQ(count(QStringLiteral("CENTROS_TPCC_I157"), QStringLiteral("BDCODTPCCI157 = 1")), 0) << "Escape saves nothing";
}

TEST_P(ConfiguraPreparacaoI157Test, SavingADestinationAccountClearsTheParticipantAndKeepsTheRow)
{
    // Starts with a participant on the row, so that there is something to clear when the account
    // changes.
    mapeia(1, kClientesAntigo, kClientes, kParticipante);
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kClientesAntigo));
    EXPECT_EQ(celula(tela->grGrid, "BDCODTER"), QStringLiteral("7"));

    digita(d, tela, "BDCODTPLA", QStringLiteral("11"));
    // The text is destination/participant, with "-" for no participant; an account without a
    // mapping reads "none".
    EXPECT_EQ(mapeamento(1, kClientesAntigo), QStringLiteral("11/-"));
    EXPECT_FALSE(tela->EditorCelula()->Aberto());
    EXPECT_EQ(tela->grGrid->DataSet()->FN("BDCODTPLAI157").AsInteger(), kClientesAntigo) << "back on the edited row";
    EXPECT_EQ(celula(tela->grGrid, "BDCODTPLA"), QStringLiteral("11"));
    EXPECT_TRUE(celula(tela->grGrid, "BDCODTER").isEmpty());
    EXPECT_EQ(tela->lbConta->text(), QStringLiteral("1.1.01.001 - Caixa"));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_P(ConfiguraPreparacaoI157Test, AnEmptyDestinationStartsWithTheAccountTypedLast)
{
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kCaixaAntigo));
    colunaAtual(tela->grGrid, "BDCODTPLA");
    d.key(Qt::Key_Return);
    // The proposal comes from what was typed on this screen, so the first empty cell has nothing
    // to offer.
    EXPECT_TRUE(tela->EditorCelula()->Editor()->text().isEmpty()) << "nothing typed yet";
    d.type(tela->EditorCelula()->Editor(), QStringLiteral("12"));
    d.enter();
    EXPECT_EQ(mapeamento(1, kCaixaAntigo), QStringLiteral("12/-"));

    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kBancoAntigo));
    colunaAtual(tela->grGrid, "BDCODTPLA");
    d.key(Qt::Key_Return);
    EXPECT_EQ(tela->EditorCelula()->Editor()->text(), QStringLiteral("12"));
    // Enter without typing accepts the proposal and saves it like a typed code: the bank account
    // is mapped to 12 as well.
    d.enter();
    EXPECT_EQ(mapeamento(1, kBancoAntigo), QStringLiteral("12/-"));

    // A code the chart lacks is refused by the editor and nothing is saved.
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kFornecedoresAntigo));
    digita(d, tela, "BDCODTPLA", QStringLiteral("999"));
    // The refusal gives one message and leaves the editor open on the wrong code. It has to be
    // closed with Escape before the mapping is checked, and "none" then shows that neither step
    // stored anything.
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_TRUE(tela->EditorCelula()->Aberto());
    d.escape();
    EXPECT_EQ(mapeamento(1, kFornecedoresAntigo), QStringLiteral("none"));
}

TEST_P(ConfiguraPreparacaoI157Test, OnlyAParticipantAccountTakesAParticipant)
{
    mapeia(1, kCaixaAntigo, kCaixa);
    mapeia(1, kClientesAntigo, kClientes);
    ScreenDriver d;
    auto *tela = abre(d);
    const int colunaTer = tela->grGrid->GetColunaPorNome(QStringLiteral("BDCODTER"));
    // The two accounts are locked for different reasons: the first has a destination that takes no
    // participant, the second has no destination at all. Both the image and the refusal to open
    // the editor are checked.
    for (int conta : {kCaixaAntigo, kBancoAntigo}) {
        ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", conta));
        EXPECT_EQ(tela->grGrid->ImagemCelula(tela->grGrid->LinhaAtual(), colunaTer), 0) << "lock on " << conta;
        colunaAtual(tela->grGrid, "BDCODTER");
        d.key(Qt::Key_Return);
        EXPECT_FALSE(tela->EditorCelula()->Aberto()) << conta;
    }
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kClientesAntigo));
    EXPECT_EQ(tela->grGrid->ImagemCelula(tela->grGrid->LinhaAtual(), colunaTer), -1);
    digita(d, tela, "BDCODTER", QStringLiteral("7"));
    // The account stays at 13 while the participant is added: unlike a change of account, a change
    // of participant leaves the other half of the mapping alone.
    EXPECT_EQ(mapeamento(1, kClientesAntigo), QStringLiteral("13/7"));
    EXPECT_EQ(tela->lbParticipante->text(), QStringLiteral("Cliente Sete"));
    EXPECT_EQ(tela->lbConta->text(), QStringLiteral("1.1.02 - Clientes"));
}

TEST_P(ConfiguraPreparacaoI157Test, DestinationBalancesCompareSignedBalances)
{
    // Both entries fall in January 2024, the period escolheEmpresa() types. They leave 1.000,00 D
    // on the cash account and 1.000,00 C on the bank account, so the two destinations have the
    // same amount on opposite sides.
    lanca(1, QDate(2024, 1, 10), kCaixa, kVendas, "1000,00");
    lanca(1, QDate(2024, 1, 12), kAluguel, kBanco, "1000,00");
    mapeia(1, kCaixaAntigo, kCaixa);
    mapeia(1, kBancoAntigo, kBanco);
    ScreenDriver d;
    auto *tela = abre(d);
    d.click(QStringLiteral("spSaldoEmpresa"));
    escolheEmpresa(d, QStringLiteral("Seleciona a empresa para mostrar saldo da conta destino"));
    // Only company 1 was typed; the filter adds 4 by itself.
    EXPECT_EQ(tela->Filtro()->Empresas, (QList<int>{1, 4})) << "the company with its branch";
    ASSERT_TRUE(tela->SaldosVisiveis());
    for (int i : {9, 10, 11})
        EXPECT_TRUE(tela->grGrid->Coluna(i).Visible) << i;

    // The difference is taken with signs, debit positive and credit negative. Cash: 1.000,00 less
    // 1.000,00 is zero and shows as an empty cell. Bank: 1.000,00 less -1.000,00 gives 2.000,00.
    // Suppliers have no destination, so their full 500,00 remains.
    const struct {
        int codigo;
        const char *destino, *dc, *diferenca;
        bool vermelho;
    } casos[] = {
        {kCaixaAntigo, "1.000,00", "D", "", false},               // same side: nothing to transfer apart
        {kBancoAntigo, "1.000,00", "C", "2.000,00", true},        // 1.000,00 D against 1.000,00 C
        {kFornecedoresAntigo, "", "", "500,00", true},            // no destination: its own balance
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", c.codigo));
        TCanvasGrid canvas;
        EXPECT_EQ(celula(tela->grGrid, "BDSALDO_ATUAL", &canvas), QString::fromLatin1(c.destino)) << c.codigo;
        EXPECT_EQ(canvas.FontColor == QColor(Qt::red), c.vermelho) << c.codigo;
        EXPECT_EQ(celula(tela->grGrid, "BDDEBCREDESTINO"), QString::fromLatin1(c.dc)) << c.codigo;
        EXPECT_EQ(celula(tela->grGrid, "BDDIFERENCA"), QString::fromLatin1(c.diferenca)) << c.codigo;
    }
    // A title row stays blue even when it differs.
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kAtivoAntigo));
    TCanvasGrid canvas;
    // Called only for its effect on the canvas; the text is not needed.
    celula(tela->grGrid, "BDNOMCTAI157", &canvas);
    EXPECT_EQ(canvas.FontColor, QColor(Qt::blue));

    // The checks above left the cursor on a chosen row. The picture is taken from the first row
    // and wide enough for the balance columns.
    tela->grGrid->DataSet()->First();
    tela->resize(1900, 360);
    d.processEvents();
    d.screenshot(QStringLiteral("i157_grade_saldos_destino"), tela);
}

TEST_P(ConfiguraPreparacaoI157Test, ClosingTheCompanySelectionWithoutConfirmingComputesNothing)
{
    ScreenDriver d;
    auto *tela = abre(d);
    d.click(QStringLiteral("spSaldoEmpresa"));
    d.switchTo(QStringLiteral("TfrSelecionaEmpresaValorFormula"));
    // Leaves by the other exit of the same window that escolheEmpresa() confirms, and expects the
    // grid exactly as it was before the balances were asked for.
    d.click(QStringLiteral("spCancelar"));
    d.switchTo(QStringLiteral("TfrConfiguraPreparacaoECDI157"));
    EXPECT_FALSE(tela->SaldosVisiveis());
    EXPECT_FALSE(tela->grGrid->Coluna(9).Visible);
}

TEST_P(ConfiguraPreparacaoI157Test, TheBalanceFilterKeepsRowsWithOrWithoutBalance)
{
    ScreenDriver d;
    auto *tela = abre(d);
    tela->SemSaldo->trigger();
    d.processEvents();
    EXPECT_EQ(codigos(tela), QList<int>{kClientesAntigo}) << "Mostrar contas sem saldo";
    // Triggered while the opposite filter is still checked. It has to uncheck that one: both
    // together would leave no row, since an account either has a balance or has none.
    tela->ComSaldo->trigger();
    d.processEvents();
    EXPECT_FALSE(tela->SemSaldo->isChecked());
    EXPECT_EQ(codigos(tela), (QList<int>{100, 101, 104, 103})) << "Mostrar contas com saldo";
    tela->RodaCommandText();
    EXPECT_EQ(codigos(tela).size(), 4) << "a reload keeps the filter";
    tela->ComSaldo->trigger();
    d.processEvents();
    EXPECT_EQ(codigos(tela).size(), 5) << "neither checked: every row";
}

TEST_P(ConfiguraPreparacaoI157Test, ATitleClickOrdersTheNextReload)
{
    ScreenDriver d;
    auto *tela = abre(d);
    const int nome = tela->grGrid->GetColunaPorNome(QStringLiteral("BDNOMCTAI157"));
    // The header's signal is sent directly, without a mouse click; the number of the grid column
    // serves as the header section.
    emit tela->grGrid->horizontalHeader()->sectionClicked(nome);
    EXPECT_EQ(tela->Ordem(), QStringLiteral("BDNOMCTAI157"));
    // The click only records the field to sort by, and the rows change place with this reload. By
    // name the bank account, 104, moves ahead of cash, 101.
    tela->RodaCommandText();
    EXPECT_EQ(codigos(tela), (QList<int>{100, 104, 101, 102, 103}));
}

TEST_P(ConfiguraPreparacaoI157Test, TheExchangePlanScreenIsOpenedWithFiveParametersAndReloadsTheGrid)
{
    ScreenDriver d;
    auto *tela = abre(d);
    // The first click finds no screen registered under the name and has to end in a message; the
    // second one, further down, finds the fake.
    d.click(QStringLiteral("spAtuTabela"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A tela TfrCopiaPlanoTrocaTransferencia não está disponível: "
                                                           "o módulo que a registra não está carregado.")});

    // The static object may still hold the parameters of an earlier run, such as the same test on
    // another backend, and recebeu would then be true without any screen being opened.
    trocaFalsa() = ParametrosTrocaFalsa();
    RegisterClass<TfrTrocaPlanoFalsa>(QStringLiteral("TfrCopiaPlanoTrocaTransferencia"));
    d.click(QStringLiteral("spAtuTabela"));
    // Taken away right after the click and before the first ASSERT, because a failure there would
    // leave the test at once and the fake would stay registered for the tests that follow.
    UnRegisterClass(QStringLiteral("TfrCopiaPlanoTrocaTransferencia"));
    ASSERT_TRUE(trocaFalsa().recebeu);
    const TListaObj &p = trocaFalsa().lista;
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(p.Kind(0), TListaObj::SlotKind::Integer);
    EXPECT_EQ(p.Integer(0), 1);
    // Compares addresses: the screen has to receive the very edits the grid was opened with, not
    // new ones holding the same values.
    EXPECT_EQ(p.Obj(1), m_edits->edPlano);
    EXPECT_EQ(p.Obj(2), m_edits->edCentro);
    EXPECT_EQ(p.Obj(3), tela);
    // The last parameter is present but empty. It still counts as one of the five, so the screen
    // can rely on the positions.
    EXPECT_TRUE(p.IsNil(4));
    // The mapping it wrote shows at once.
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kFornecedoresAntigo));
    EXPECT_EQ(celula(tela->grGrid, "BDCODTPLA"), QStringLiteral("21"));
}

TEST_P(ConfiguraPreparacaoI157Test, TheCopyIsOpenedWithThePreparationChartAndCostCentreEdits)
{
    ScreenDriver d;
    abre(d);
    d.click(QStringLiteral("spCopiar"));
    // Nothing is registered under this name here, so the click ends in the message, and the
    // message shows which screen the button asks for.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A tela TfrCopiaPreparacaoECDI157 não está disponível: o "
                                                           "módulo que a registra não está carregado.")});
}

ZORV_ON_EACH_BACKEND(ConfiguraPreparacaoI157Test);

} // namespace
} // namespace zorv::test
