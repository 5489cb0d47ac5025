// The comparative trial balance on screen: the parameter screen's rules and
// record, the query screen's tree, grids, checks, refresh and entries, and
// its charts with their print. Company 1 of the ledger fixture (entries
// E0 to E4, worked by hand in LedgerFixture.h); January and February 2024:
//
//                      anterior   01/2024   02/2024
//   Caixa Geral        1000,00     200,00   -200,00
//   Banco do Brasil       0,00     300,00      0,00
//   Clientes              0,00     150,00      0,00
//   Capital Social     1000,00       0,00      0,00   (credit nature)
//   Receita de Vendas     0,00     650,00      0,00   (credit nature)
//   Aluguéis              0,00       0,00    200,00

#include "tests/ledger/LedgerFixture.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "ledger/uConsultaBalanceteMensal.h"
#include "ledger/uFiltroConsultaBalanceteMensal.h"
#include "ledger/uRelGrafico.h"

#include "platform/db/Sql.h"
#include "platform/report/ReportOutputService.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace zorv::test {
namespace {

// Each test drives the real screens through its own ScreenDriver: abreFiltro opens the parameter
// screen on January and February 2024, and confirma presses OK and returns the query screen, which
// the test then passes to adopt. SetUp registers the screen classes and swaps the report output
// for a recorder, so a print can be examined through saida; TearDown undoes both.
class BalanceteComparativoTelaTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        auto &reg = ClassRegistry::instance();
        const std::pair<const char *, void (*)()> unidades[] = {
            {"TfrFiltroConsultaBalanceteMensal", &uFiltroConsultaBalanceteMensal_Initialization},
            {"TfrConsultaBalanceteMensal", &uConsultaBalanceteMensal_Initialization},
            {"TfrRelGrafico", &uRelGrafico_Initialization},
            {"TfrConsultaLancamento", &uConsultaLancamento_Initialization}};
        // A class that is already registered is left alone and not noted in m_unidades, so
        // TearDown finalizes only what this fixture initialized itself.
        for (const auto &[nome, inicia] : unidades)
            if (!reg.isRegistered(QString::fromLatin1(nome))) {
                inicia();
                m_unidades << QString::fromLatin1(nome);
            }
        auto r = std::make_unique<RecordingReportOutput>();
        // The raw pointer is taken before the move because r is null afterwards. From then on the
        // installed service owns the recorder and saida only looks at it.
        saida = r.get();
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        // The previous service goes back in and the recorder, handed back as the return value, is
        // destroyed on this line. Nothing may read saida after it.
        setReportOutputService(std::move(m_anterior));
        // The units are finalized in the reverse of the order of the table in SetUp, each one only
        // if its name was noted there.
        if (m_unidades.contains(QStringLiteral("TfrConsultaLancamento")))
            uConsultaLancamento_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrRelGrafico")))
            uRelGrafico_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrConsultaBalanceteMensal")))
            uConsultaBalanceteMensal_Finalization();
        if (m_unidades.contains(QStringLiteral("TfrFiltroConsultaBalanceteMensal")))
            uFiltroConsultaBalanceteMensal_Finalization();
        // The base goes last, as it was set up first: the screens' units are finalized while the
        // ledger fixture still stands.
        LedgerFixture::TearDown();
    }

    // Gives the parameter screen filled for company 1. A month is set through its first day, so 1
    // February stands for the whole reference 202402. Tests that need the branch detail also call
    // edCODEMPExit, which is what enables ckFilial.
    TfrFiltroConsultaBalanceteMensal *abreFiltro(ScreenDriver &d)
    {
        auto *f = d.open<TfrFiltroConsultaBalanceteMensal>(QStringLiteral("TfrFiltroConsultaBalanceteMensal"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        f->edReferenciaIni->SetData(QDate(2024, 1, 1));
        f->edReferenciaFim->SetData(QDate(2024, 2, 1));
        return f;
    }

    // OK on the parameter screen; the query screen it opened.
    TfrConsultaBalanceteMensal *confirma(ScreenDriver &d)
    {
        d.click(QStringLiteral("spOK"));
        // The click returns nothing, so the new screen is looked up among all widgets. The first
        // visible one is taken, so no other query screen may be showing at that moment. Null means
        // that OK opened none, and most callers then print the driver's messages to show the
        // reason.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *q = qobject_cast<TfrConsultaBalanceteMensal *>(w); q && q->isVisible())
                return q;
        return nullptr;
    }

    // Lists the classifications of the rows the query screen shows now, in their order, so a test
    // can see the effect of a selected node or of the checks.
    static QStringList classificacoes(TfrConsultaBalanceteMensal *q)
    {
        QStringList out;
        ClientDataSet &ds = q->BalanceteDAO()->DataSet();
        // The walk moves the cursor of the screen's own dataset, so the row is remembered here and
        // restored after the loop.
        const int linha = ds.GetRecNo();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << ds.FN("BDCTALON").AsString();
        ds.SetRecNo(linha);
        return out;
    }

    // Searches all levels of the tree for the whole text, so "ATIVO" does not catch "ATIVO
    // CIRCULANTE". If several nodes carry the text the first is taken; if none does, the result is
    // null.
    static QTreeWidgetItem *nodo(TfrConsultaBalanceteMensal *q, const QString &texto)
    {
        const QList<QTreeWidgetItem *> achados = q->tvGrupos->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    // The folder for the chart images, created on demand. With ZORV_SCREENSHOTS unset or empty the
    // result is empty, and the callers then save nothing.
    static QString pasta()
    {
        const QString p = qEnvironmentVariable("ZORV_SCREENSHOTS");
        if (!p.isEmpty())
            QDir().mkpath(p);
        return p;
    }

    // Not owned: the installed report service holds the object, from SetUp until TearDown.
    RecordingReportOutput *saida = nullptr;
    // The service that was active before the test, kept only to be put back.
    std::unique_ptr<ReportOutputService> m_anterior;
    // Names of the classes this fixture registered, which are the ones TearDown has to finalize.
    QStringList m_unidades;
};

TEST_P(BalanceteComparativoTelaTest, ParameterScreenRulesAndTheRecordItHandsOver)
{
    ScreenDriver d;
    auto *f = abreFiltro(d);
    d.screenshot(QStringLiteral("TfrFiltroConsultaBalanceteMensal"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Consulta balancete comparativo"));
    EXPECT_EQ(f->rgTipo->Items(), (QStringList{"Mensal", "Trimestral", "Anual"}));
    EXPECT_EQ(f->rgTipoSaldo->Items(),
              (QStringList{"Movimento", "Saldo atual", "Ativo e Passivo - Saldo Atual Resultado - Movimento"}));
    EXPECT_EQ(f->rgExibirSaldos->Items(), (QStringList{"Todos", "Da mesma natureza", "Inverso da sua natureza"}));
    EXPECT_FALSE(f->ckAgruparPorCNPJ->isEnabled());
    EXPECT_FALSE(f->rgModelo->isEnabled());

    // The participant groupings follow the detail.
    f->ckDetalharParticipante->setChecked(true);
    EXPECT_TRUE(f->ckAgruparPorCNPJ->isEnabled());
    f->ckAgruparPorCPF->setChecked(true);
    // Taking the detail away must clear the grouping as well as disable it, or a tick the user can
    // no longer reach would remain set.
    f->ckDetalharParticipante->setChecked(false);
    EXPECT_FALSE(f->ckAgruparPorCPF->isEnabled());
    EXPECT_FALSE(f->ckAgruparPorCPF->isChecked());

    // Company 1 has a branch: the branch detail opens, and with it the order.
    f->edCODEMPExit();
    ASSERT_TRUE(f->ckFilial->isEnabled());
    f->ckFilial->setChecked(true);
    EXPECT_TRUE(f->rgModelo->isEnabled());
    f->rgModelo->SetItemIndex(1);
    // Order 1 was chosen while the branch detail was on, which gives EmpresaConta 1 in
    // BranchesInTheAccountCompanyOrder. With the detail off again the record must say 0.
    f->ckFilial->setChecked(false);
    TDadosConsultaBalanceteMensal dados;
    f->PreencheDados(dados);
    EXPECT_EQ(dados.EmpresaConta, 0);
    EXPECT_FALSE(dados.DetalharFilial);

    // "Anual": years in the edits, the whole years in the record.
    f->rgTipo->Button(2)->click();
    EXPECT_EQ(f->gbDatas->title(), QStringLiteral("Anos"));
    EXPECT_EQ(f->edReferenciaIni->TipoData(), tdAno);
    // The edits now hold years, so both ends are set again to the same one. 2024 must become
    // 202401 at the start and 202412 at the end, twelve months from a single year.
    f->edReferenciaIni->SetData(QDate(2024, 1, 1));
    f->edReferenciaFim->SetData(QDate(2024, 1, 1));
    f->PreencheDados(dados);
    EXPECT_EQ(dados.RefIni, 202401);
    EXPECT_EQ(dados.RefFin, 202412);
    // The record does not carry the button's index: the third button, index 2, is Modelo 3.
    EXPECT_EQ(dados.Modelo, 3);
    f->rgTipo->Button(0)->click();
    EXPECT_EQ(f->gbDatas->title(), QStringLiteral("Referências"));

    // A company that restricts its accounts never asks for those without balance.
    f->ckCtaSemSaldo->setChecked(true);
    // The row has to exist before edCODEMPAfterSearch runs, as that call is where the screen takes
    // the restriction in. The box was ticked beforehand, so the check on the record shows that an
    // earlier tick does not get through either.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_CONTAS_EMPRESA (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA) VALUES (1, 1, 10)"));
    f->edCODEMPAfterSearch();
    EXPECT_FALSE(f->ckCtaSemSaldo->isEnabled());
    f->PreencheDados(dados);
    EXPECT_FALSE(dados.CtaSemMovimento);
}

TEST_P(BalanceteComparativoTelaTest, AccountRangeIsCompletedAndKeptInOrder)
{
    ScreenDriver d;
    auto *f = abreFiltro(d);
    // With both ends still blank, leaving the first one fills it with the start of the chart.
    f->edCODCTAINIExit();
    EXPECT_EQ(f->edCODCTAINI->ValorInteger(), kAtivo) << "the chart's first account";
    f->edCODCTAINI->SetCodigo(QString::number(kCaixa));
    f->edCODCTAINI->Validar();
    f->edCODCTAINIExit();
    EXPECT_EQ(f->edCODCTAFIN->ValorInteger(), kCaixa) << "an analytic account is the whole range";
    f->edCODCTAINI->SetCodigo(QString::number(kBanco));
    f->edCODCTAINI->Validar();
    // The end still holds kCaixa from the step before, and kBanco comes after it in the chart, so
    // the range is now reversed. Leaving the end field is what reports it.
    f->edCODCTAFINExit();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A conta final deve ser posterior ou igual à conta inicial.")});
    f->edCODCTAFIN->SetCodigo(QString());
    // A blank end is completed rather than refused, even though the field has just been rejected
    // with another value.
    f->edCODCTAFINExit();
    EXPECT_EQ(f->edCODCTAFIN->ValorInteger(), kAluguel) << "the chart's last account";
    // The refusal was already collected above, so an empty list here means that completing the end
    // raised no message of its own.
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(BalanceteComparativoTelaTest, MissingReferencesAreListedTogether)
{
    ScreenDriver d;
    auto *f = abreFiltro(d);
    f->edReferenciaIni->clear();
    f->edReferenciaFim->clear();
    d.click(QStringLiteral("spOK"));
    // Joining the messages makes the checks independent of whether the two texts arrive in one
    // message or in two. What matters is that one missing date does not hide the other.
    const QString texto = d.takeMessages().join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("O campo data inicial é obrigatório!"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("O campo data final é obrigatório!"))) << texto.toStdString();
}

TEST_P(BalanceteComparativoTelaTest, OneYearlyPeriodLeavesOnlyThePie)
{
    ScreenDriver d;
    auto *f = abreFiltro(d);
    f->rgTipo->Button(2)->click();
    f->edReferenciaIni->SetData(QDate(2024, 1, 1));
    f->edReferenciaFim->SetData(QDate(2024, 1, 1));
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    EXPECT_EQ(q->Filtros()->RefIni, 202401);
    EXPECT_EQ(q->Filtros()->RefFin, 202412);
    // The record spans twelve months, but in the yearly type they make one period, and a single
    // point shows no evolution.
    EXPECT_FALSE(q->btGraficoEvolutivo->isEnabled());
    EXPECT_EQ(q->btGraficoEvolutivo->toolTip(),
              QStringLiteral("Para visualizar o gráfico evolutivo é necessário que mais de um período seja selecionado "
                             "para consulta."));
    // The previous balance and the single year. In this type the period's caption is the year
    // alone, without a month.
    EXPECT_EQ(q->grGrid->ColunaCount(), 2);
    EXPECT_EQ(q->grGrid->Coluna(1).Caption, QStringLiteral("2024"));
    q->btGraficoComparativo->click();
    EXPECT_TRUE(q->GraficoVisivel());
    EXPECT_EQ(q->Grafico().kind, ChartKind::Pie);
}

TEST_P(BalanceteComparativoTelaTest, TreeNodesNarrowTheGridsAndCellsFollowTheOptions)
{
    ScreenDriver d;
    auto *f = abreFiltro(d);
    // The options are set before OK because the query screen works from the record handed over at
    // that moment. Here they ask for red on inverse balances, negatives in parentheses, and both
    // the code and the classification columns.
    f->ckDestacaSaldoInverso->setChecked(true);
    f->rgSinais->SetItemIndex(2);
    f->rgMostarConta->SetItemIndex(2);
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    d.screenshot(QStringLiteral("TfrConsultaBalanceteMensal"), q);
    const QStringList todas = classificacoes(q);
    EXPECT_EQ(todas, (QStringList{"1", "1.1", "1.1.01", "1.1.01.001", "1.1.01.002", "1.1.02.001", "2.3.01.001",
                                  "3.1.01.001", "4.1.01.001"}));
    EXPECT_EQ(q->grGridFixo->Coluna(0).Caption, QStringLiteral("Código"));
    EXPECT_EQ(q->grGridFixo->Coluna(1).Caption, QStringLiteral("Classificação"));
    // Column 0 is the balance before the period and the months follow, so column 1 is 01/2024 and
    // column 2 is 02/2024.
    EXPECT_EQ(q->grGrid->Coluna(0).Caption, QStringLiteral("Saldo anterior"));
    EXPECT_EQ(q->grGrid->Coluna(2).Caption, QStringLiteral("02/2024"));

    // A node and everything under it.
    QTreeWidgetItem *disponivel = nodo(q, QStringLiteral("DISPONÍVEL"));
    ASSERT_TRUE(disponivel);
    q->SelecionaNodo(disponivel);
    EXPECT_EQ(classificacoes(q), (QStringList{"1.1.01", "1.1.01.001", "1.1.01.002"}));
    q->SelecionaNodo(nodo(q, QStringLiteral("ATIVO")));
    // The six rows whose classification starts with 1. Coming from the three of DISPONÍVEL, this
    // also shows that a new node replaces the former filter instead of narrowing it further.
    EXPECT_EQ(classificacoes(q).size(), 6);

    // Caixa in February: against its nature, in parentheses and red.
    q->SelecionaNodo(nodo(q, QStringLiteral("Caixa Geral")));
    // A leaf leaves one row, so row 0 below is the account itself. The same canvas serves both
    // cells on purpose: the red set for February must not remain when the previous balance is
    // drawn.
    TCanvasGrid canvas;
    EXPECT_EQ(q->grGrid->TextoCelula(0, 2, &canvas), QStringLiteral("(200,00)"));
    EXPECT_EQ(canvas.FontColor, QColor(0xFF, 0, 0));
    EXPECT_EQ(q->grGrid->TextoCelula(0, 0, &canvas), QStringLiteral("1.000,00"));
    EXPECT_NE(canvas.FontColor, QColor(0xFF, 0, 0));
    // Capital (credit nature) shows its credit balance positive.
    q->SelecionaNodo(nodo(q, QStringLiteral("Capital Social")));
    EXPECT_EQ(q->grGrid->TextoCelula(0, 0), QStringLiteral("1.000,00"));
}

TEST_P(BalanceteComparativoTelaTest, ChecksStopAtOneHundredAndTheCompanyLevelIsRefused)
{
    // 101 more analytic accounts, shown without balance.
    for (int i = 0; i < 101; ++i)
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, "
                                 "BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, 1, 0, 4, 0)"),
                  {1000 + i, QStringLiteral("1.1.01.%1").arg(100 + i), QStringLiteral("Conta %1").arg(100 + i)});
    ScreenDriver d;
    auto *f = abreFiltro(d);
    // The new accounts have no entries, so without this option they would not be listed and there
    // would be nothing to check.
    f->ckCtaSemSaldo->setChecked(true);
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    QTreeWidgetItem *empresa = q->tvGrupos->topLevelItem(0);
    // The origin ocUsuario makes the change count as the user's own. The false result is the
    // refusal, and for the company level a message goes with it.
    EXPECT_FALSE(q->tvGrupos->ChangeCheck(empresa, true, TOrigemCheck::ocUsuario));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é possível selecionar o primeiro nível!")});
    // "Conta 100" to "Conta 199" fill the limit exactly, and each of these checks must still be
    // accepted.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(q->tvGrupos->ChangeCheck(nodo(q, QStringLiteral("Conta %1").arg(100 + i)), true, TOrigemCheck::ocUsuario));
    }
    EXPECT_EQ(q->ListCheck().size(), 100);
    // Once there are checks the grid holds the checked accounts alone: 100 rows, without the
    // synthetic accounts above them.
    EXPECT_EQ(classificacoes(q).size(), 100);
    // The 101st account, one past the limit.
    QTreeWidgetItem *ultima = nodo(q, QStringLiteral("Conta 200"));
    EXPECT_FALSE(q->tvGrupos->ChangeCheck(ultima, true, TOrigemCheck::ocUsuario));
    EXPECT_TRUE(d.takeMessages().isEmpty()) << "refused silently";
    // Unchecking frees a place: the count drops to 99, and the account refused a moment ago brings
    // it back to 100.
    EXPECT_TRUE(q->tvGrupos->ChangeCheck(nodo(q, QStringLiteral("Conta 100")), false, TOrigemCheck::ocUsuario));
    EXPECT_TRUE(q->tvGrupos->ChangeCheck(ultima, true, TOrigemCheck::ocUsuario));
    EXPECT_EQ(q->ListCheck().size(), 100);
    EXPECT_FALSE(classificacoes(q).contains(QStringLiteral("1.1.01.100")));
    EXPECT_TRUE(classificacoes(q).contains(QStringLiteral("1.1.01.200")));
}

TEST_P(BalanceteComparativoTelaTest, RefreshReturnsToTheSameRowOrTheLast)
{
    ScreenDriver d;
    abreFiltro(d);
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q);
    d.adopt(q);
    ClientDataSet &ds = q->BalanceteDAO()->DataSet();
    ds.SetRecNo(5);
    // The answer is given in advance because the question is asked inside spAtualizarClick, which
    // would otherwise have no reply to go on with.
    d.answer(mrYes);
    q->spAtualizarClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Atualizar a visualização do balancete comparativo?")});
    EXPECT_EQ(ds.GetRecNo(), 5);
    EXPECT_EQ(ds.FN("BDCTALON").AsString(), QStringLiteral("1.1.01.002"));

    // Fewer rows now: Aluguéis' only entry goes; the last row is taken.
    ds.SetRecNo(9);
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    // The entry is deleted behind the open screen, whose dataset stands on row 9 until the refresh
    // reads the ledger again.
    mgr.Excluir(kEmpresa, e3);
    d.answer(mrYes);
    q->spAtualizarClick();
    d.takeMessages();
    EXPECT_EQ(ds.RecordCount(), 8);
    // Row 9 no longer exists among the eight that remain, so the cursor falls back to the last
    // one.
    EXPECT_EQ(ds.GetRecNo(), 8);
}

TEST_P(BalanceteComparativoTelaTest, EntriesOpenForTheFocusedColumnsPeriod)
{
    // The focused column decides the period. A month's column asks for that month alone; the
    // previous balance (column 0) and the fixed grid ask for the whole range consulted. In the
    // quarterly case column 1 is the first quarter, so it runs from 202401 to 202403.
    const struct {
        int modelo;
        int coluna;   // of grGrid; -1 the fixed grid
        int ini, fim;
    } casos[] = {
        {0, 2, 202402, 202402}, {0, 0, 202401, 202402}, {0, -1, 202401, 202402}, {1, 1, 202401, 202403},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna);
        // The driver belongs to the round, and both screens are adopted by it. The lookups accept
        // whatever query or entries screen is visible, so one left showing from an earlier round
        // could be mistaken for the new one.
        ScreenDriver d;
        auto *f = abreFiltro(d);
        f->rgTipo->Button(c.modelo)->click();
        f->edReferenciaIni->SetData(QDate(2024, 1, 1));
        // The quarterly case ends in March, to cover its quarter; the monthly ones end in
        // February.
        f->edReferenciaFim->SetData(QDate(c.modelo == 1 ? 2024 : 2024, c.modelo == 1 ? 3 : 2, 1));
        TfrConsultaBalanceteMensal *q = confirma(d);
        ASSERT_TRUE(q);
        d.adopt(q);
        q->SelecionaNodo(nodo(q, QStringLiteral("Caixa Geral")));
        // AbreConsultaLancamento goes by the grid that has the focus, so choosing a column is not
        // enough: the focus must be put on the right grid first.
        if (c.coluna >= 0) {
            q->grGrid->setFocus();
            q->grGrid->SetSelectedIndex(c.coluna);
        } else {
            q->grGridFixo->setFocus();
        }
        // Lets the focus change be processed before the screen is asked which grid is current.
        ScreenDriver::processEvents();
        q->AbreConsultaLancamento();
        TfrConsultaLancamento *lanc = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *l = qobject_cast<TfrConsultaLancamento *>(w); l && l->isVisible())
                lanc = l;
        ASSERT_TRUE(lanc) << d.messages().join('|').toStdString();
        QStringList filtro;
        for (const QVariant &v : q->FiltroLancamentos)
            filtro << v.toString();
        // The filter is the companies, the first and last reference, and the account. The branch
        // is among the companies although the branch detail was not requested.
        EXPECT_EQ(filtro, (QStringList{"1,2", QString::number(c.ini), QString::number(c.fim), QString::number(kCaixa)}));
        // The entries screen works with dates, so both references of the filter have to reach it
        // converted.
        EXPECT_EQ(lanc->FDtIni, TDateTime_QZM::GetDataPrimeiroDia(c.ini));
        EXPECT_EQ(lanc->FDtFim, TDateTime_QZM::GetUltimoDiaData(c.fim));
        d.adopt(lanc);
        d.takeMessages();
    }
}

TEST_P(BalanceteComparativoTelaTest, ChartsMarksPieDrillDownAndThePrint)
{
    ScreenDriver d;
    abreFiltro(d);
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q);
    d.adopt(q);
    q->resize(1100, 640);
    q->SelecionaNodo(nodo(q, QStringLiteral("Caixa Geral")));

    // Lines of the account, marks shown.
    q->miGraficoEvolutivoLinhas->trigger();
    ASSERT_TRUE(q->GraficoVisivel());
    const ReportChart &g = q->Grafico();
    EXPECT_EQ(g.kind, ChartKind::Line);
    EXPECT_EQ(g.title, QStringLiteral("Evolução da conta - Caixa Geral"));
    EXPECT_EQ(g.axisYTitle, QStringLiteral("Movimento (R$)"));
    EXPECT_EQ(g.axisXTitle, QStringLiteral("Referência (Mês)"));
    EXPECT_EQ(g.categories, (QStringList{"01/2024", "02/2024"}));
    ASSERT_EQ(g.series.size(), 1u);
    // One value per month, January and then February. The previous balance of 1000 is no point of
    // the evolution.
    EXPECT_EQ(g.series[0].values, (std::vector<double>{200, -200}));
    EXPECT_TRUE(g.series[0].marksVisible);
    EXPECT_EQ(g.series[0].penWidth, 3);
    // The axis goes 20 beyond the extreme values on each side: from -200 to -220 and from 200 to
    // 220.
    EXPECT_DOUBLE_EQ(g.axisYMin, -220);
    EXPECT_DOUBLE_EQ(g.axisYMax, 220);
    if (!pasta().isEmpty())
        g.savePng(pasta() + QStringLiteral("/grafico_linhas.png"), QSize(900, 560));

    // Values hidden: no mark; a click on the series shows its marks alone.
    q->spReembolso->click();
    // spReembolso is the button that switches the values on the chart on and off.
    EXPECT_FALSE(q->Grafico().series[0].marksVisible);
    // The arguments are the series and the point in it. With the values hidden, one click shows
    // the marks of that series and the next hides them again.
    q->chGraficoClickSeries(0, 1);
    EXPECT_TRUE(q->Grafico().series[0].marksVisible);
    q->chGraficoClickSeries(0, 1);
    EXPECT_FALSE(q->Grafico().series[0].marksVisible);
    // Values back on, so the charts that follow start from the same state as the first.
    q->spReembolso->click();

    q->miGraficoEvolutivoBarras->trigger();
    EXPECT_EQ(q->Grafico().kind, ChartKind::Bar);
    EXPECT_EQ(q->Grafico().series[0].penWidth, 0);
    if (!pasta().isEmpty())
        q->Grafico().savePng(pasta() + QStringLiteral("/grafico_barras.png"), QSize(900, 560));

    // The pie of the company: its first-level synthetic accounts; a slice
    // drills down to that child until a node of analytic children.
    q->SelecionaNodo(q->tvGrupos->topLevelItem(0));
    q->btGraficoComparativo->click();
    ASSERT_TRUE(q->GraficoVisivel());
    EXPECT_EQ(q->Grafico().kind, ChartKind::Pie);
    EXPECT_EQ(q->Grafico().categories, QStringList{QStringLiteral("ATIVO")});
    EXPECT_TRUE(q->Grafico().legendPercent);
    EXPECT_EQ(q->Grafico().title, QStringLiteral("Comparativo de 01/2024 até 02/2024"));
    if (!pasta().isEmpty())
        q->Grafico().savePng(pasta() + QStringLiteral("/grafico_pizza.png"), QSize(900, 560));
    // A click on a slice selects its node in the tree and draws the pie again for that node's
    // children, so the tree and the chart move down together.
    q->chGraficoClickSeries(0, 0);
    EXPECT_EQ(q->NodoSelecionado()->text(0), QStringLiteral("ATIVO"));
    EXPECT_EQ(q->Grafico().categories, QStringList{QStringLiteral("ATIVO CIRCULANTE")});
    q->chGraficoClickSeries(0, 0);
    EXPECT_EQ(q->NodoSelecionado()->text(0), QStringLiteral("ATIVO CIRCULANTE"));
    EXPECT_EQ(q->Grafico().categories, QStringList{QStringLiteral("DISPONÍVEL")});
    q->chGraficoClickSeries(0, 0);
    // The last click still moves the selection, although the node it reaches has no pie to draw.
    EXPECT_EQ(q->NodoSelecionado()->text(0), QStringLiteral("DISPONÍVEL"));
    EXPECT_FALSE(q->GraficoVisivel()) << "nothing to compare: back to the grid";

    // The print of the chart shown.
    q->SelecionaNodo(nodo(q, QStringLiteral("Caixa Geral")));
    // The drill-down ended on the grid, so a chart has to be shown again before it can be printed.
    q->miGraficoEvolutivoLinhas->trigger();
    ASSERT_TRUE(q->ImprimeGrafico());
    // Exactly one output: drawing the charts and saving their images sent nothing to the report
    // service.
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join('|').toStdString();
    // The report form is a child of the query screen and outlives the print, which lets the test
    // look at the chart it received.
    TfrRelGrafico *rel = q->findChild<TfrRelGrafico *>();
    ASSERT_TRUE(rel);
    ReportChart *impresso = rel->GetChartObject();
    EXPECT_EQ(impresso->series[0].values, (std::vector<double>{200, -200}));
    EXPECT_EQ(impresso->categories, (QStringList{"01/2024", "02/2024"}));
    EXPECT_EQ(impresso->title, q->Grafico().title);
    if (!pasta().isEmpty())
        rel->ImagemGrafico(QSize(1200, 720)).save(pasta() + QStringLiteral("/grafico_impresso.png"));
    // This comes last because it takes the chart away from the report: GetChartObject gives null
    // from here on, so the image has to be made before it.
    rel->SetTemGrafico(false);
    EXPECT_EQ(rel->GetChartObject(), nullptr);
    d.takeMessages();
}

// Rows per branch in the "Conta/Empresa" order: one top node, no check
// boxes, the company column, and a pie of the account by company.
TEST_P(BalanceteComparativoTelaTest, BranchesInTheAccountCompanyOrder)
{
    {
        // The branch's sale must be in the ledger before the query screen reads it. It adds 60,00
        // to Caixa in February, the branch's only movement in the figures below.
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&conn());
        Lancamento l;
        l.empresa = kFilial;
        l.data = QDate(2024, 2, 12);
        l.debito = kCaixa;
        l.credito = kReceita;
        l.valor = Currency::parse(QStringLiteral("60,00"));
        l.complemento = QStringLiteral("Venda da filial");
        mgr.Lancar(l);
    }
    ScreenDriver d;
    auto *f = abreFiltro(d);
    f->edCODEMPExit();
    ASSERT_TRUE(f->ckFilial->isEnabled());
    f->ckFilial->setChecked(true);
    f->rgModelo->SetItemIndex(1);
    TfrConsultaBalanceteMensal *q = confirma(d);
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    EXPECT_EQ(q->Filtros()->Empresas, QStringLiteral("1,2"));
    EXPECT_EQ(q->Filtros()->EmpresaConta, 1);
    ASSERT_EQ(q->tvGrupos->topLevelItemCount(), 1);
    EXPECT_TRUE(q->tvGrupos->topLevelItem(0)->text(0).endsWith(QStringLiteral("Todas")));
    EXPECT_FALSE(q->tvGrupos->CheckBoxes());
    // The column is reached through the count, so the check holds however many account columns
    // come before it.
    EXPECT_EQ(q->grGridFixo->Coluna(q->grGridFixo->ColunaCount() - 1).Caption, QStringLiteral("Empresa"));
    // The account once in the tree, once per company in the grid.
    q->SelecionaNodo(nodo(q, QStringLiteral("Caixa Geral")));
    EXPECT_EQ(classificacoes(q), (QStringList{"1.1.01.001", "1.1.01.001"}));
    q->btGraficoComparativo->click();
    ASSERT_TRUE(q->GraficoVisivel());
    EXPECT_EQ(q->Grafico().categories, (QStringList{"HORIZONTE", "HORIZONTE LDA"}));
    // Each slice adds up the movement of the whole period. The company has 200 in January and -200
    // in February, which gives 0; the branch has 0 and 60, which gives 60.
    EXPECT_EQ(q->Grafico().series[0].values, (std::vector<double>{0, 60}));
    EXPECT_EQ(q->Grafico().title, QStringLiteral("Comparativo de 01/2024 até 02/2024 - Caixa Geral"));
    // The evolution of the account, one series per company.
    q->miGraficoEvolutivoLinhas->trigger();
    ASSERT_EQ(q->Grafico().series.size(), 2u);
    EXPECT_TRUE(q->Grafico().legendVisible);
    // The same two numbers as in the pie, but read differently: here they are the branch's January
    // and February, not the two companies.
    EXPECT_EQ(q->Grafico().series[1].values, (std::vector<double>{0, 60}));
}

// Gives the TEST_P cases above their backends. Without this line they would have no parameter to
// run with.
ZORV_ON_EACH_BACKEND(BalanceteComparativoTelaTest);

} // namespace
} // namespace zorv::test
