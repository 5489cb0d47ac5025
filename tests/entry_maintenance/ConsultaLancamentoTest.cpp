// The entry query: opening, what the rows show, the scope of the list, the
// search as plain text, deletion into the trash under the locks, the actions'
// refusals and the F3/F5 round trip with the entry screen.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TPackagesUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>

namespace zorv::test {

// Adds readers for what the grid displays and for the kept balances. The two cell readers move the
// grid's current row, so a test that depends on the row must position it again afterwards.
class ConsultaLancamentoTest : public ConsultaLancamentoFixture {
protected:
    // The value of a cell as the grid shows it.
    static QString celula(TfrConsultaLancamento *q, qint64 chave, const QString &campo, int empresa = kEmpresa)
    {
        // TextoCelula takes a column only and reads the current row, so the row has to be set
        // first.
        posiciona(q, chave, empresa);
        return q->TextoCelula(campo);
    }
    static int icone(TfrConsultaLancamento *q, qint64 chave, const QString &campo)
    {
        posiciona(q, chave);
        // Record numbers start at 1 and grid rows at 0: the entry with record number 1 is asked
        // for as row 0.
        return q->grGrid->ImagemCelula(q->FLancamentoDAO->GetRecNo() - 1, q->grGrid->GetColunaPorNome(campo));
    }
    // The kept balances of the company as text, for exact comparisons.
    QString saldos()
    {
        QStringList linhas;
        // Ordered by the first four columns so that equal contents give equal text. There is no
        // condition on the company, and a row left behind with zero amounts would make two texts
        // differ as well.
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT * FROM ZORV_SALDOS ORDER BY 1, 2, 3, 4"));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i).toString();
            linhas << l.join(QLatin1Char('|'));
        }
        return linhas.join(QLatin1Char('\n'));
    }
};

// --- opening from the host menu ---------------------------------------------------

TEST_P(ConsultaLancamentoTest, HostMenuListsTheCompanyAndBranchesOfTheTwoYearsAround)
{
    const qint64 marco = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("100,00"), QStringLiteral("venda"));
    // On the first day of the period, so it has to be listed, while the entry of 31/12/2022, one
    // day earlier, must not be. The entry of company 3 lies inside the period but belongs to no
    // branch of company 1.
    const qint64 anoPassado = lanca(QDate(2023, 1, 1), kCaixa, kReceita, QStringLiteral("10,00"));
    const qint64 filial = lanca(QDate(2024, 2, 1), kCaixa, kReceita, QStringLiteral("20,00"), QString(), kFilial);
    lanca(QDate(2022, 12, 31), kCaixa, kReceita, QStringLiteral("30,00"));   // before the period
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("40,00"), QString(), kOutra);

    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Consulta lançamentos da empresa 1 - Comercial Horizonte Ltda"));
    EXPECT_EQ(q->FCodEmpresa, kEmpresa);
    EXPECT_TRUE(q->FAbertoPeloMenuConsultas);
    // Two periods are at work: these fields hold the current month, while the filter behind the
    // list spans 01/01/2023 to 31/12/2024.
    EXPECT_EQ(q->FDtIni, QDate(2024, 3, 1));
    EXPECT_EQ(q->FDtFim, QDate(2024, 3, 31));
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FDataLanInicial, QDate(2023, 1, 1));
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FDataLanFinal, QDate(2024, 12, 31));
    // Sorted because only the set of keys matters here; the order is checked below by the date of
    // the first row.
    QList<qint64> lista = chaves(q);
    std::sort(lista.begin(), lista.end());
    QList<qint64> esperadas{marco, anoPassado};
    if (filial == marco || filial == anoPassado)
        esperadas << filial;   // keys are per company: the branch may repeat one
    else
        esperadas << filial;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(lista, esperadas);
    // Newest date first.
    EXPECT_EQ(q->FLancamentoDAO->DataSet().ValueAt(0, q->FLancamentoDAO->DataSet().FieldIndex(u"BDDATA")).toDate(),
              QDate(2024, 3, 5));
    d.screenshot(QStringLiteral("consulta_lancamentos"));
}

TEST_P(ConsultaLancamentoTest, HostMenuWithoutCompanyListsNothingAndDisablesCompanyButtons)
{
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("100,00"));
    // Has to be cleared before the query opens, since it picks its company then. The entry posted
    // above makes sure an empty list is due to the missing company and not to an empty table.
    hostGlobals().WP_EMPRESA = 0;
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    EXPECT_EQ(q->FCodEmpresa, 0);
    EXPECT_TRUE(chaves(q).isEmpty());
    EXPECT_FALSE(q->spFiliais->isEnabled());
    EXPECT_FALSE(q->spRateio->isEnabled());
    EXPECT_FALSE(q->pnCentroCusto->isVisible());
}

// --- rows ----------------------------------------------------------------------------

TEST_P(ConsultaLancamentoTest, CellsShowTheDescriptionsOfTheCodes)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("1234,56"), QStringLiteral("venda"));
    const qint64 b = lanca(QDate(2024, 3, 6), kBanco, kReceita, QStringLiteral("1,00"));
    // The two entries take different codes in each column, so one opening shows two texts per
    // column: BDTIPOFCONT 1 and 2, BDTIPOLANCFILIAL 2 and 1, BDCONTABILIZACAO 1 and 2. They are
    // set before the query opens, so the first load already has them.
    altera(a, QStringLiteral("BDTIPOFCONT"), 1);
    altera(a, QStringLiteral("BDTIPOLANCFILIAL"), 2);
    altera(a, QStringLiteral("BDCONTABILIZACAO"), 1);
    altera(b, QStringLiteral("BDTIPOFCONT"), 2);
    altera(b, QStringLiteral("BDTIPOLANCFILIAL"), 1);
    altera(b, QStringLiteral("BDCONTABILIZACAO"), 2);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    struct Caso {
        qint64 chave;
        const char *campo;
        const char *texto;
    } casos[] = {
        {a, "BDVALOR", "1.234,56"},
        {a, "BDDATA", "05/03/2024"},
        {a, "BDTIPOFCONT", "X-Lançamento de eXpurgo"},
        {b, "BDTIPOFCONT", "F-Lançamento Fiscal"},
        {a, "BDTIPOLANCFILIAL", "Crédito"},
        {b, "BDTIPOLANCFILIAL", "Débito"},
        {a, "BDCONTABILIZACAO", "Fiscal"},
        {b, "BDCONTABILIZACAO", "Societária"},
        {a, "BDTRANFECHADA", ""},
        {a, "BDCOMPL", "venda"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(celula(q, c.chave, QString::fromLatin1(c.campo)), QString::fromUtf8(c.texto))
            << c.chave << " " << c.campo;
    }

    // The remaining two values: 0 in BDCONTABILIZACAO and null in BDTIPOFCONT both have a text of
    // their own and do not show as blank.
    altera(a, QStringLiteral("BDCONTABILIZACAO"), 0);
    altera(a, QStringLiteral("BDTIPOFCONT"), QVariant());
    // The rows were changed behind the open query, so it has to read them again before the cells
    // can follow.
    q->RepeteConsultaNoRegistro();
    EXPECT_EQ(celula(q, a, QStringLiteral("BDCONTABILIZACAO")), QStringLiteral("Ambas"));
    EXPECT_EQ(celula(q, a, QStringLiteral("BDTIPOFCONT")), QStringLiteral("Não exporta"));
}

TEST_P(ConsultaLancamentoTest, ReconciliationIconsFollowThePendingSides)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    // With 1 only the debit side is pending: its icon is the warning, while the credit side still
    // shows its own tick from BDCONCC.
    altera(a, QStringLiteral("BDCONCILIACAOPENDENTE"), 1);
    altera(a, QStringLiteral("BDCONCC"), QStringLiteral("TRUE"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    EXPECT_EQ(icone(q, a, QStringLiteral("BDCONCD")), q->FBMPIndex.Warning);
    EXPECT_EQ(icone(q, a, QStringLiteral("BDCONCC")), q->FBMPIndex.Checked);
    // With 3 both sides are pending. BDCONCC is still TRUE, yet its icon turns into the warning:
    // pending wins over the tick.
    altera(a, QStringLiteral("BDCONCILIACAOPENDENTE"), 3);
    q->RepeteConsultaNoRegistro();
    EXPECT_EQ(icone(q, a, QStringLiteral("BDCONCC")), q->FBMPIndex.Warning);
    // With 0 nothing is pending and the icon falls back to the side's own mark. The debit side was
    // never ticked, so it shows as unchecked.
    altera(a, QStringLiteral("BDCONCILIACAOPENDENTE"), 0);
    q->RepeteConsultaNoRegistro();
    EXPECT_EQ(icone(q, a, QStringLiteral("BDCONCD")), q->FBMPIndex.UnChecked);
}

TEST_P(ConsultaLancamentoTest, DescriptionPanelNamesAccountsAndHistory)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("NF 12"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, a);
    q->pMostraDescricao_ContaHistorico();
    // Code, classification, short name and name, joined by " - ". The history line below is the
    // text of history 1, which lanca gives each entry, followed by the complement.
    EXPECT_EQ(q->lbDebito->text(), QStringLiteral("10 - 1.1.01.001 - CAIXA - Caixa Geral"));
    EXPECT_EQ(q->lbCredito->text(), QStringLiteral("50 - 3.1.01.001 - VENDAS - Receita de Vendas"));
    EXPECT_EQ(q->lbHistorico->text(), QStringLiteral("Pagamento de fornecedor NF 12"));
}

TEST_P(ConsultaLancamentoTest, CtrlCCopiesTheFullComplementOnlyWhenTheGridCutItAt200)
{
    // A complement longer than the column: the entry keeps its first 200
    // characters, the whole text lives in ZORV_EMPRESAS_TLAN_COMPL.
    const QString longo = QString(200, QLatin1Char('x')) + QString(60, QLatin1Char('z'));
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"), longo.left(200));
    // Written directly by SQL: the entry itself holds only the first 200 characters, so the 60
    // trailing z can reach the clipboard only from this row.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (?, ?, ?)"),
              {kEmpresa, a, longo});
    // One character short of the limit. The grid shows this text complete and the test stores no
    // longer one for it, so the copy has to be the 199 characters of the cell.
    const qint64 b = lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("10,00"), QString(199, QLatin1Char('y')));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // Chosen once for both copies, as positioning on another entry changes the row and keeps the
    // column.
    coluna(q, QStringLiteral("BDCOMPL"));
    posiciona(q, a);
    q->CopiarCelula();
    EXPECT_EQ(QApplication::clipboard()->text(), longo);
    posiciona(q, b);
    q->CopiarCelula();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(199, QLatin1Char('y')));
}

// --- scope and totals ------------------------------------------------------------------

TEST_P(ConsultaLancamentoTest, BranchSelectionNarrowsTheListAndTheTotalsMatchHandSums)
{
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("100,10"));
    lanca(QDate(2024, 3, 6), kBanco, kReceita, QStringLiteral("200,20"));
    lanca(QDate(2024, 3, 7), kAluguel, kCaixa, QStringLiteral("0,70"));
    lanca(QDate(2024, 3, 7), kCaixa, kReceita, QStringLiteral("55,55"), QString(), kFilial);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // Adds up the amounts as displayed, so it sees formatting and scope together. It works in
    // Currency because sums in floating point could miss the exact comparison.
    auto soma = [q] {
        Currency total;
        ClientDataSet &ds = q->FLancamentoDAO->DataSet();
        ds.FetchAll();
        for (int i = 0; i < ds.VisibleCount(); ++i)
            total = total + Currency::parse(ds.DisplayTextAt(i, ds.FieldIndex(u"BDVALOR")));
        return total;
    };
    // 100,10 + 200,20 + 0,70 for the head office plus 55,55 for the branch.
    EXPECT_EQ(soma(), Currency::parse(QStringLiteral("356,55")));
    // Only the head office ticked.
    q->SelecionaFiliais->getFiliais()->setCheck(kFilial, false);
    // Clearing the tick changes only the selection; the list follows on reload. Without the branch
    // 301,00 in three rows is left.
    q->recarrega();
    EXPECT_EQ(soma(), Currency::parse(QStringLiteral("301,00")));
    EXPECT_EQ(chaves(q).size(), 3);
}

// --- the search is plain text ----------------------------------------------------------

TEST_P(ConsultaLancamentoTest, SearchTextWithQuotesPercentAndKeywordsIsPlainText)
{
    // Holds characters that mean something to SQL or to LIKE: a percent sign, quotes, a semicolon
    // and a comment mark.
    const qint64 alvo = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"),
                              QStringLiteral("Desconto 50% 'off'; DROP TABLE TEMPRESAS --"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("Desconto 5 reais"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    coluna(q, QStringLiteral("BDCOMPL"));
    // With the option off, the text may stand anywhere in the complement: "50% 'off'" is found
    // although the complement starts with "Desconto".
    q->spPesquisaInicio->setChecked(false);
    q->spFiltrar->setChecked(true);
    // The number is the rows expected among the two entries. "%" gives 1, since only one
    // complement contains the character; as a wildcard it would give 2. "desconto" gives 2, so
    // letter case does not matter.
    struct Caso {
        const char *texto;
        int linhas;
    } casos[] = {
        {"50% 'off'; DROP", 1},
        {"%", 1},
        {"' OR '1'='1", 0},
        {"x'; DELETE FROM ZORV_EMPRESAS_TLAN; --", 0},
        {"desconto", 2},
    };
    for (const Caso &c : casos) {
        q->edSearch->setText(QString::fromUtf8(c.texto));
        QTest::qWait(600);   // the delayed search runs once typing pauses
        EXPECT_EQ(chaves(q).size(), c.linhas) << c.texto;
    }
    q->edSearch->setText(QStringLiteral("50% 'off'"));
    QTest::qWait(600);
    EXPECT_EQ(chaves(q), QList<qint64>{alvo});
    // Both posted entries and the three seeded companies are still there, so none of the
    // statements typed as search text was run.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")), 3);
}

// --- deletion ---------------------------------------------------------------------------

TEST_P(ConsultaLancamentoTest, DeletingOneMovesItToTheTrashWithItsSplitsAndBalances)
{
    const qint64 fica = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("7,00"));
    // Taken after the entry that stays and before the one to be deleted, so deletion has to bring
    // the balances back to exactly this text.
    const QString antes = saldos();
    // The two splits add up to the entry: 120,00 is 40 percent of 300,00 and 180,00 is 60 percent.
    const qint64 a = lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("300,00"), QStringLiteral("aluguel"),
                           kEmpresa, 1, {{0, 1, 1, Currency::parse(QStringLiteral("120,00")), 40},
                                         {0, 1, 2, Currency::parse(QStringLiteral("180,00")), 60}});
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, a);
    // The answer is queued before the click, because the click itself runs the dialog and returns
    // only once it is answered.
    d.answer(mrYes);
    q->spExcluirClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro selecionado?")});
    EXPECT_EQ(existe(a), 0);
    EXPECT_EQ(lixeira(a), 1);
    // Counted without a key, as these are the only splits in the database. Both have to follow
    // their entry into the trash.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LX_EMPRESAS_TLCC")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")), 0);
    EXPECT_EQ(saldos(), antes);
    EXPECT_EQ(chaves(q), QList<qint64>{fica});
    // The deletion left an audit record after the answer.
    EXPECT_GE(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDACAO = 3")), 1);
}

TEST_P(ConsultaLancamentoTest, NoAnswerDeletesNothing)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // Counted once the query is open, so that a record written by the opening is not taken for one
    // of the deletion.
    const qint64 logs = conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT"));
    posiciona(q, a);
    d.answer(mrNo);
    q->spExcluirClick();
    EXPECT_EQ(existe(a), 1);
    EXPECT_EQ(lixeira(a), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT")), logs);
}

TEST_P(ConsultaLancamentoTest, DeletingAllIsOneTransaction)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("20,00"));
    const qint64 c = lanca(QDate(2024, 3, 7), kCaixa, kReceita, QStringLiteral("30,00"));
    const QString antes = saldos();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // The second entry of the run is refused by the period check.
    TLancamentoMGR::SetVerificaPeriodoPadrao([](Connection &, const VerificacaoPeriodo &v) {
        // A text refuses the entry and an empty one lets it pass. Only the entry of 06/03 is
        // refused, so the run meets a failure with accepted entries on both sides of it by date.
        return v.dataInicial == QDate(2024, 3, 6) ? QStringLiteral("Período de teste fechado.") : QString();
    });
    d.answer(mrYes);
    q->spExcluirTodosClick();
    // Withdrawn before the first ASSERT, which could leave the test early and keep this static
    // check in force for later tests.
    TLancamentoMGR::SetVerificaPeriodoPadrao({});
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs.at(0).startsWith(QStringLiteral("Confirma a exclusão de todos os"))) << msgs.at(0).toStdString();
    EXPECT_TRUE(msgs.at(1).contains(QStringLiteral("Período de teste fechado."))) << msgs.at(1).toStdString();
    // Whichever entries were handled before the refused one must be back as well: three in the
    // table, none in the trash.
    for (qint64 k : {a, b, c}) {
        EXPECT_EQ(existe(k), 1) << k;
        EXPECT_EQ(lixeira(k), 0) << k;
    }
    EXPECT_EQ(saldos(), antes);

    // The same run without the check goes through, which shows that the refusal alone had held it
    // back and that the failed run left the query usable.
    d.answer(mrYes);
    q->spExcluirTodosClick();
    d.takeMessages();
    for (qint64 k : {a, b, c})
        EXPECT_EQ(lixeira(k), 1) << k;
    EXPECT_TRUE(chaves(q).isEmpty());
}

TEST_P(ConsultaLancamentoTest, LockedPeriodRefusesDeletionWithTheLockMessage)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TNovoBloqueio bl;
    bl.empresa = kEmpresa;
    bl.dataInicial = QDate(2024, 3, 1);
    bl.dataFinal = QDate(2024, 3, 31);
    bl.motivo = QStringLiteral("Fechamento de março");
    // Locked only after the query has opened, so the entry is already listed and the lock has to
    // be noticed at the moment of deletion.
    TBloqLanMGR::Bloquear(conn(), bl);
    posiciona(q, a);
    // No answer is queued: the lock is checked before the confirmation, so the one message must
    // not be the question.
    q->spExcluirClick();
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_FALSE(msgs.at(0).startsWith(QStringLiteral("Confirma"))) << msgs.at(0).toStdString();
    EXPECT_EQ(existe(a), 1);
    q->spExcluirTodosClick();
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_EQ(existe(a), 1);
}

// --- refusals of the actions ---------------------------------------------------------

TEST_P(ConsultaLancamentoTest, ActionsRefuseWithTheirMessages)
{
    const qint64 integracao = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"));
    const qint64 extemporaneo = lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("10,00"));
    const qint64 online = lanca(QDate(2024, 3, 7), kCaixa, kReceita, QStringLiteral("10,00"));
    // Each entry gets one trait that blocks an action: type 200 blocks deletion, an extemporaneous
    // date blocks changing the amount here, and type 5 blocks changing it at all.
    altera(integracao, QStringLiteral("BDTIPOLAN"), 200);
    altera(extemporaneo, QStringLiteral("BDDATAEXTEMPORANEO"), QDate(2024, 2, 1));
    altera(online, QStringLiteral("BDTIPOLAN"), 5);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);

    // An empty start means that only the number of messages is checked. The last start ends in an
    // open quote because the text after it is left unchecked.
    struct Caso {
        qint64 chave;
        const char *coluna;
        std::function<void()> acao;
        QString inicio;   // the message starts with it
    } casos[] = {
        {integracao, "BDCHAVE", [q] { q->spExcluirClick(); }, QString()},
        {extemporaneo, "BDVALOR", [q] { q->AlterarOuCopiarLancamento(); },
         QStringLiteral("Este lançamento só pode ser alterado pela tela de lançamento, por se tratar de um lançamento "
                        "extemporâneo.")},
        {online, "BDVALOR", [q] { q->AlterarOuCopiarLancamento(); },
         QStringLiteral("Este lançamento não pode ser alterado por se tratar de um \"")},
    };
    for (const Caso &c : casos) {
        posiciona(q, c.chave);
        coluna(q, QString::fromLatin1(c.coluna));
        c.acao();
        // Taking the messages also empties the queue, so each case counts only its own.
        const QStringList msgs = d.takeMessages();
        ASSERT_EQ(msgs.size(), 1) << c.chave;
        if (!c.inicio.isEmpty()) {
            EXPECT_TRUE(msgs.at(0).startsWith(c.inicio)) << msgs.at(0).toStdString();
        }
        EXPECT_EQ(existe(c.chave), 1);
    }
}

TEST_P(ConsultaLancamentoTest, CopyOfMoreThan300SelectedRowsIsRefused)
{
    // One row more than the 300 allowed. The rows are posted as a batch with keys 1000 to 1300 set
    // by hand, a debit account only and the smallest amount.
    std::vector<Lancamento> lote(301);
    for (int i = 0; i < 301; ++i) {
        lote[std::size_t(i)].empresa = 1;
        lote[std::size_t(i)].chave = 1000 + i;
        lote[std::size_t(i)].data = QDate(2024, 3, 1);
        lote[std::size_t(i)].debito = 10;
        lote[std::size_t(i)].valor = Currency::fromRaw(1);
    }
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    mgr.LancarLote(lote);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // All rows have to be loaded before selectAll; a selection of only the rows fetched so far
    // could stay within the limit.
    q->FLancamentoDAO->DataSet().FetchAll();
    q->grGrid->selectAll();
    q->pAbrirCopia(0);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Limite máximo para copiar/recortar atingido. Nesta situação recomendamos "
                                         "exportar os lançamentos e depois importar.")});
}

// --- reconciliation tick -------------------------------------------------------------

TEST_P(ConsultaLancamentoTest, TickingAPendingSideAsksFirst)
{
    // This entry has no credit account (0), the next one has both sides. The debit side is pending
    // in both, yet only the tick on this one asks.
    const qint64 a = lanca(QDate(2024, 3, 5), kCaixa, 0, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("10,00"));
    altera(a, QStringLiteral("BDCONCILIACAOPENDENTE"), 1);
    altera(b, QStringLiteral("BDCONCILIACAOPENDENTE"), 1);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // The selected column decides which side is ticked, here the debit.
    coluna(q, QStringLiteral("BDCONCD"));
    posiciona(q, a);
    d.answer(mrYes);
    q->setLancamentoConciliado();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lançamento com conciliação pendente, deseja alterá-lo?")});
    EXPECT_EQ(campo(a, QStringLiteral("BDCONCD")).toString(), QStringLiteral("TRUE"));
    posiciona(q, b);
    // No answer is queued and no message is expected: the entry with both accounts is ticked
    // straight away, and the stored column is checked to prove it.
    q->setLancamentoConciliado();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(campo(b, QStringLiteral("BDCONCD")).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(q->TextoCelula(QStringLiteral("BDCONCD")).isEmpty(), false);
}

// --- the entry screen's search ---------------------------------------------------------

class ConsultaLancamentoBuscaTest : public ConsultaLancamentoFixture {
protected:
    // The entry screen on company and month, the cursor in the field.
    TfrLancamento *abreLancamento(ScreenDriver &d)
    {
        auto *l = d.open<TfrLancamento>(QStringLiteral("TfrLancamento"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        // Month and year also become part of the key under which a filter is kept, so the month is
        // written with its leading zero: "03".
        l->dtMes->setText(QStringLiteral("03"));
        l->dtAno->setText(QStringLiteral("2024"));
        return l;
    }
    // Opens the search as the entry screen does on F3/F5 in a field.
    TfrConsultaLancamento *busca(ScreenDriver &d, TfrLancamento *l, int tecla, int campo, TDadosLancamento *dados)
    {
        // This object and dados are handed over to the parameter list, which owns them from
        // AddOwned on. Callers therefore fill a new TDadosLancamento for each search and do not
        // delete it.
        auto *p = new tParametrosBuscaLancTecla;
        p->FTecla = tecla;
        p->FBuscaLancTecla = TBuscaLancTecla(campo);
        // The edit itself is passed and not its text, so the entry screen has to stay alive while
        // the query uses it.
        p->FCodEmp = l->edCODEMP;
        dados->FCodEmp = kEmpresa;
        TListaObj params;
        params.AddOwned(dados).AddOwned(p);
        // The key field goes along as the control that asked for the search; it is where the
        // chosen key arrives on Enter. The cast gives null if no query was created, so callers
        // assert the result.
        auto *q = qobject_cast<TfrConsultaLancamento *>(
            TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), l->edCHAVE, params));
        ScreenDriver::processEvents();
        // A message during the opening counts as a failure. The queue is empty afterwards, so a
        // test sees only the messages of its own actions.
        for (const QString &m : d.takeMessages())
            ADD_FAILURE() << m.toStdString();
        // Adopting makes the query the driver's current screen, so that keys and closeScreen go to
        // it and no longer to the entry screen.
        return q ? d.adopt(q) : nullptr;
    }
};

TEST_P(ConsultaLancamentoBuscaTest, F3ListsTheEntriesOfTheSearchedFieldAndEnterReturnsTheKey)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("20,00"));
    const qint64 b = lanca(QDate(2024, 3, 7), kBanco, kAluguel, QStringLiteral("30,00"));
    lanca(QDate(2024, 4, 7), kBanco, kAluguel, QStringLiteral("40,00"));   // another month
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    auto *dados = new TDadosLancamento;
    // Only the debit is given, so both March entries on kBanco match in spite of different credits
    // and amounts. The April entry falls outside the month typed on the entry screen.
    dados->FDebito = kBanco;
    TfrConsultaLancamento *q = busca(d, l, 114, blDebito, dados);
    ASSERT_TRUE(q);
    QList<qint64> lista = chaves(q);
    std::sort(lista.begin(), lista.end());
    EXPECT_EQ(lista, (QList<qint64>{a, b}));
    EXPECT_TRUE(q->GetRegistrosFiltrados());

    posiciona(q, a);
    // The key press goes to the focused control, so without this Enter might not reach the grid.
    q->grGrid->setFocus();
    d.key(Qt::Key_Return);
    EXPECT_EQ(l->edCHAVE->text(), QString::number(a));
    EXPECT_TRUE(l->isEnabled());
    // The entry screen is on that entry now.
    ASSERT_TRUE(l->FLancamentoDAO->Active());
    EXPECT_EQ(l->FLancamentoDAO->GetCHAVE(), a);
    EXPECT_EQ(l->FLancamentoDAO->GetDEBITO(), kBanco);
}

TEST_P(ConsultaLancamentoBuscaTest, F5MatchesEveryTypedField)
{
    // Differs from the wanted entry in the amount, and the third one differs in the credit
    // account. A search by debit alone would list all three.
    lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 7), kBanco, kReceita, QStringLiteral("30,00"));
    lanca(QDate(2024, 3, 7), kBanco, kAluguel, QStringLiteral("30,00"));
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    auto *dados = new TDadosLancamento;
    dados->FDebito = kBanco;
    dados->FCredito = kReceita;
    dados->FValor = Currency::parse(QStringLiteral("30,00"));
    TfrConsultaLancamento *q = busca(d, l, 116, blValor, dados);
    ASSERT_TRUE(q);
    EXPECT_EQ(chaves(q), QList<qint64>{b});
}

TEST_P(ConsultaLancamentoBuscaTest, EnterOnAnotherCompanysEntryWarnsAndKeepsTheEntryScreen)
{
    // Posted in the branch. The search from company 1 lists it because branches are in its scope,
    // yet the entry screen cannot take its key.
    const qint64 outra = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"), QString(), kFilial);
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    auto *dados = new TDadosLancamento;
    dados->FDebito = kBanco;
    TfrConsultaLancamento *q = busca(d, l, 114, blDebito, dados);
    ASSERT_TRUE(q);
    posiciona(q, outra, kFilial);
    // Remembered before Enter, since the point is that the key field is not touched.
    const QString antes = l->edCHAVE->text();
    q->grGrid->setFocus();
    d.key(Qt::Key_Return);
    const QString msg = d.lastMessage();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Este lançamento foi originado na empresa 2 - Horizonte Filial Londrina.")))
        << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QStringLiteral("F4 sobre a chave."))) << msg.toStdString();
    EXPECT_EQ(l->edCHAVE->text(), antes);
    // The query stays open after the warning, so another entry can be chosen.
    EXPECT_TRUE(q->isVisible());
}

TEST_P(ConsultaLancamentoBuscaTest, SearchMayDeleteOnlyEntriesOfTheEntryScreensCompany)
{
    const qint64 outra = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"), QString(), kFilial);
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    auto *dados = new TDadosLancamento;
    dados->FDebito = kBanco;
    TfrConsultaLancamento *q = busca(d, l, 114, blDebito, dados);
    ASSERT_TRUE(q);
    posiciona(q, outra, kFilial);
    q->spExcluirClick();
    // The click is ignored without a word: neither the confirmation nor a refusal appears, and the
    // entry is still there.
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(existe(outra, kFilial), 1);
}

TEST_P(ConsultaLancamentoBuscaTest, KeepFilterRestoresTheListOnlyForTheSameCompanyAndMonth)
{
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("20,00"));
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    auto *dados = new TDadosLancamento;
    dados->FDebito = kBanco;
    TfrConsultaLancamento *q = busca(d, l, 114, blDebito, dados);
    ASSERT_TRUE(q);
    // Enabled by hand because the button may be off in a new search; it is off, for instance, when
    // no kept filter applies. The filter is saved when the screen closes, not when the button is
    // pressed.
    q->spFiltroRapido->setEnabled(true);
    q->spFiltroRapido->setChecked(true);
    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(TLancamentoMGR::FSalvaFazFiltro);
    // Company, year and month run together: 1, 2024 and 03.
    EXPECT_EQ(TLancamentoMGR::FSalvaCodEmp_Mes_ano, QStringLiteral("1202403"));

    // Same company and month, the other field: the kept list comes back.
    d.adopt(l);
    auto *dados2 = new TDadosLancamento;
    // This criterion alone would list both entries, since both have kReceita as credit. Getting
    // only the first proves that the kept debit search was used in its place.
    dados2->FCredito = kReceita;
    TfrConsultaLancamento *q2 = busca(d, l, 114, blCredito, dados2);
    ASSERT_TRUE(q2);
    EXPECT_EQ(chaves(q2), QList<qint64>{a});
    EXPECT_TRUE(q2->spFiltroRapido->isEnabled());
    ASSERT_TRUE(d.closeScreen());

    // Another month: dropped.
    d.adopt(l);
    // The entry screen is now on 2024/04, which no longer matches the kept "1202403".
    l->dtMes->setText(QStringLiteral("04"));
    // Switched on by hand so that the different month is the only reason left to drop the filter.
    TLancamentoMGR::FSalvaFazFiltro = true;
    TfrConsultaLancamento *q3 = busca(d, l, 114, blCredito, new TDadosLancamento);
    ASSERT_TRUE(q3);
    EXPECT_TRUE(TLancamentoMGR::FSalvaConsultaSQL.isEmpty());
    EXPECT_FALSE(q3->spFiltroRapido->isEnabled());
}

// Parameterised tests need an instantiation to run, and each fixture class needs its own: without
// the second line the tests of the entry screen's search would not run.
ZORV_ON_EACH_BACKEND(ConsultaLancamentoTest);
ZORV_ON_EACH_BACKEND(ConsultaLancamentoBuscaTest);

} // namespace zorv::test
