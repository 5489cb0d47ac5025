// The ledger query panel (TfrConsultaRazao) over the ledger rows of a small
// hand-worked company (chart 10 of the entry-store fixture, company 1,
// fiscal book):
//
//   entry date        debit        credit       value
//   E0    2023-12-15  Caixa 11     Vendas 41     400,00   (before the period)
//   E1    2024-01-10  Caixa 11     Vendas 41    1000,00
//   E2    2024-01-10  Banco 12     Caixa 11      200,00
//   E3    2024-02-05  Aluguel 51   Caixa 11      300,00
//   E4    2024-02-20  Caixa 11     Banco 12       50,00
//
// Ledger of Caixa and Banco (accounts 11 to 12), 01/01/2024 to 29/02/2024:
//
//   Caixa  opening 400,00 | E1 +1000 = 1.400 | E2 -200 = 1.200 | E3 -300 = 900 | E4 +50 = 950
//   Banco  opening   0,00 | E2 +200 = 200 | E4 -50 = 150
//
// The opening row carries the first day of the period, so each account has
// a day node for 01/01/2024 as well.

#include "ledger/uConsultaRazao.h"

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace zorv::test {
namespace {

// Runs each test against the five entries above. SetUp books them and builds the manager the panel
// reads, abre opens the panel, and escolhe moves its tree. The static readers arvore, noAtual,
// chavesDaGrade and totais turn what is on screen into plain strings and keys, so a test compares
// whole states at once. Tests that need other parameters start from params() and change only what
// differs.
class ConsultaRazaoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base comes first because lanca books through mgr and conn() is used from the next
        // line on.
        EntriesTest::SetUp();
        // Lasts for one test: TearDown clears it again, so no later test is left with a pointer to
        // this test's connection.
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        // The registry is a singleton that outlives the test, so only the first test to get here
        // registers the class.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaRazao")))
            uConsultaRazao_Initialization();
        // Keys are kept as Lancar returns them, and the tests name rows by these keys rather than
        // by fixed numbers. E0 lies before the period, so it shows up only inside Caixa's opening
        // 400,00.
        e0 = lanca(QDate(2023, 12, 15), kCaixa, kVendas, "400,00");
        e1 = lanca(QDate(2024, 1, 10), kCaixa, kVendas, "1000,00");
        e2 = lanca(QDate(2024, 1, 10), kBanco, kCaixa, "200,00");
        e3 = lanca(QDate(2024, 2, 5), kAluguel, kCaixa, "300,00");
        e4 = lanca(QDate(2024, 2, 20), kCaixa, kBanco, "50,00");
        // Created without an owner, so the fixture deletes it, unless a test has done so already
        // and set the pointer to null.
        razao = new TContasPlanosMGR(nullptr, QString(), QString());
        razao->SetConnection(&conn());
        // A bare widget plays the print screen that AbrirRazaoVideo takes as its first argument.
        // EmptyResultOpensNothing later searches its children for a panel.
        relatorio = new QWidget;
        relatorio->setObjectName(QStringLiteral("frRelRazao"));
    }
    void TearDown() override
    {
        // The driver goes first because it has adopted the panel. The manager goes last of the
        // three, since deleting it makes an open panel close itself.
        driver.reset();
        delete relatorio;
        delete razao;
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    // Books v, a text with a decimal comma, in company 1 and returns the new entry's key. The type
    // defaults to 1; only the grouping test passes another.
    qint64 lanca(const QDate &d, int deb, int cre, const char *v, int tipo = 1)
    {
        Lancamento l = entry(1, d, deb, cre, v, 0);
        l.tipoLancamento = tipo;
        return mgr->Lancar(l);
    }

    // The query of the header table: accounts 11 to 12, both included, over two months. It returns
    // a fresh copy, so a test can change fields without touching the others.
    static RazaoParametros params()
    {
        RazaoParametros p;
        p.empresas = QStringLiteral("1");
        p.empresa = 1;
        p.contaInicial = kCaixa;
        p.contaFinal = kBanco;
        p.dataInicial = QDate(2024, 1, 1);
        p.dataFinal = QDate(2024, 2, 29);
        p.contabilizacao = 1;
        return p;
    }

    // The panel opened as the print screen opens it, driven like a user.
    TfrConsultaRazao *abre(const RazaoParametros &p = params())
    {
        // Without this reset the new driver would be built while the old one was still alive,
        // because the assignment below evaluates its right side first.
        driver.reset();
        driver = std::make_unique<ScreenDriver>();
        // The result is null when the query finds nothing to show. It is passed on unadopted, and
        // the test decides whether that is a failure.
        TfrConsultaRazao *painel = TfrConsultaRazao::AbrirRazaoVideo(relatorio, razao, p);
        if (painel)
            driver->adopt(painel);
        return painel;
    }

    // Gives one text per root with its days after a colon, such as "12 - Banco: 01/01/2024,
    // 10/01/2024, 20/02/2024". A root with no children still gives its line, ending in the colon
    // and a space.
    static QStringList arvore(const TfrConsultaRazao *t)
    {
        QStringList out;
        for (int i = 0; i < t->tvGrupos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *raiz = t->tvGrupos->topLevelItem(i);
            QStringList dias;
            for (int k = 0; k < raiz->childCount(); ++k)
                dias << raiz->child(k)->text(0);
            out << raiz->text(0) + QStringLiteral(": ") + dias.join(QStringLiteral(", "));
        }
        return out;
    }

    // Finds a root by position, or one of its days by exact text in the form dd/MM/yyyy. It
    // returns null when either is absent, which escolhe turns into a failure.
    static QTreeWidgetItem *no(TfrConsultaRazao *t, int raiz, const QString &dia = QString())
    {
        QTreeWidgetItem *r = t->tvGrupos->topLevelItem(raiz);
        // An index out of range already gives null here, so the children are never walked through
        // a null root.
        if (dia.isEmpty() || !r)
            return r;
        for (int k = 0; k < r->childCount(); ++k)
            if (r->child(k)->text(0) == dia)
                return r->child(k);
        return nullptr;
    }

    // Chooses a node with the tree focused, as a click on it would.
    void escolhe(TfrConsultaRazao *t, int raiz, const QString &dia = QString())
    {
        QTreeWidgetItem *alvo = no(t, raiz, dia);
        // A failed ASSERT returns from this helper only; the calling test carries on with whatever
        // node was current before.
        ASSERT_NE(alvo, nullptr) << dia.toStdString();
        // Focus has to come before the choice, because the year, month and day totals depend on
        // which control has it. Events are processed in between so that the focus change has been
        // handled.
        t->tvGrupos->setFocus();
        ScreenDriver::processEvents();
        t->tvGrupos->setCurrentItem(alvo);
        ScreenDriver::processEvents();
    }

    // Gives "11 - Caixa / 05/02/2024" for a day, "11 - Caixa" for an account, and an empty text
    // when no node is current.
    static QString noAtual(const TfrConsultaRazao *t)
    {
        const QTreeWidgetItem *n = t->tvGrupos->currentItem();
        if (!n)
            return QString();
        return n->parent() ? n->parent()->text(0) + QStringLiteral(" / ") + n->text(0) : n->text(0);
    }

    // The keys of the grid's rows in order (0 for the opening row).
    static QList<qint64> chavesDaGrade(const TfrConsultaRazao *t)
    {
        QList<qint64> out;
        ClientDataSet *ds = t->grRazao->DataSet();
        const int f = ds->FieldIndex(u"BDCHAVE");
        // VisibleCount covers only the rows that the chosen node's filter lets through, so the
        // list shows the filter at work.
        for (int r = 0; r < ds->VisibleCount(); ++r)
            out << ds->ValueAt(r, f).toLongLong();
        return out;
    }

    // Holds the ten figures under the grid as the labels show them: opening and current balance,
    // then debit and credit for the account, year, month and day. Keeping them as text also checks
    // the thousands separator and tells "-" apart from "0,00".
    struct Totais {
        QString anterior, atual, debCta, creCta, debAno, creAno, debMes, creMes, debDia, creDia;
        friend bool operator==(const Totais &, const Totais &) = default;
        // Found by GoogleTest through argument-dependent lookup, so a mismatch prints the ten
        // texts side by side instead of the raw bytes of the object.
        friend void PrintTo(const Totais &x, std::ostream *os)
        {
            *os << QStringList{x.anterior, x.atual, x.debCta, x.creCta, x.debAno, x.creAno, x.debMes, x.creMes, x.debDia,
                               x.creDia}
                       .join(QStringLiteral(" | "))
                       .toStdString();
        }
    };
    static Totais totais(const TfrConsultaRazao *t)
    {
        // The order must match the fields of Totais. They are all QString, so two swapped labels
        // would still compile and would only show as wrong figures.
        return {t->lbSaldo->text(),     t->lbSaldoAtual->text(), t->lbTotDebCta->text(), t->lbTotCreCta->text(),
                t->lbTotDebAno->text(), t->lbTotCreAno->text(),  t->lbTotDebMes->text(), t->lbTotCreMes->text(),
                t->lbTotDebDia->text(), t->lbTotCreDia->text()};
    }

    // Writes the date straight into the table, past the manager, so an open panel keeps showing
    // the old day until its query runs again.
    void mudaData(qint64 chave, const QDate &d)
    {
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDATA = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {d.toString(Qt::ISODate), chave});
    }

    qint64 e0 = 0, e1 = 0, e2 = 0, e3 = 0, e4 = 0;
    TContasPlanosMGR *razao = nullptr;
    QWidget *relatorio = nullptr;
    // Held by pointer so that abre can replace it within a test, as the loop over the refilter
    // cases does.
    std::unique_ptr<ScreenDriver> driver;
};

TEST_P(ConsultaRazaoTest, TreeHasOneRootPerAccountAndOneChildPerDay)
{
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Razão em Vídeo"));
    // E2 and E4 move money between the two accounts, so 10/01 and 20/02 appear under both roots.
    // The day of E0 has no node because it lies before the period.
    EXPECT_EQ(arvore(t), (QStringList{QStringLiteral("11 - Caixa: 01/01/2024, 10/01/2024, 05/02/2024, 20/02/2024"),
                                      QStringLiteral("12 - Banco: 01/01/2024, 10/01/2024, 20/02/2024")}));
    // The first node is chosen and the grid shows its account.
    EXPECT_EQ(noAtual(t), QStringLiteral("11 - Caixa"));
    // The opening row leads with key 0, and E1 comes before E2 although both fall on the same day.
    EXPECT_EQ(chavesDaGrade(t), (QList<qint64>{0, e1, e2, e3, e4}));
    EXPECT_TRUE(t->spExpandir->isEnabled());
    EXPECT_TRUE(t->spCumprimir->isEnabled());
    // Only the text before the first separator counts, so an account name that itself contains " -
    // " does not disturb the code.
    EXPECT_EQ(TfrConsultaRazao::getCodCta(QStringLiteral("11 - Caixa - filial")), QStringLiteral("11"));
}

TEST_P(ConsultaRazaoTest, ChosenNodeFiltersTheGridAndFillsTheTotals)
{
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    // A day node limits the grid to that day, while the account and year sums run from the start
    // of the period through that day. The month sums start with the day's month.
    const struct {
        int raiz;
        const char *dia;
        QList<qint64> grade;
        // For Caixa on 05/02 the debits are E1's 1.000 and the credits 200 + 300 = 500, so the
        // balance is 400 + 1.000 - 500 = 900. February holds only E3 by then, hence 0,00 and
        // 300,00 for both month and day. The opening 400 never counts as a debit, as the case of
        // 01/01 shows.
        Totais esperado;
    } casos[] = {
        // Caixa up to 05/02: opening 400, E1, E2, E3.
        {0, "05/02/2024", {e3},
         {"400,00", "900,00", "1.000,00", "500,00", "1.000,00", "500,00", "0,00", "300,00", "0,00", "300,00"}},
        {0, "10/01/2024", {e1, e2},
         {"400,00", "1.200,00", "1.000,00", "200,00", "1.000,00", "200,00", "1.000,00", "200,00", "1.000,00", "200,00"}},
        // The opening day: only the opening row.
        {0, "01/01/2024", {0}, {"400,00", "400,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        // A whole account: its totals, and no year, month or day.
        {0, "", {0, e1, e2, e3, e4}, {"400,00", "950,00", "1.050,00", "500,00", "-", "-", "-", "-", "-", "-"}},
        {1, "", {0, e2, e4}, {"0,00", "150,00", "200,00", "50,00", "-", "-", "-", "-", "-", "-"}},
        {1, "20/02/2024", {e4}, {"0,00", "150,00", "200,00", "50,00", "200,00", "50,00", "0,00", "50,00", "0,00", "50,00"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.raiz).arg(QLatin1String(c.dia)).toStdString());
        // All cases run on one panel, so each also checks that the filter and totals of the case
        // before it are fully replaced.
        escolhe(t, c.raiz, QLatin1String(c.dia));
        EXPECT_EQ(chavesDaGrade(t), c.grade);
        EXPECT_EQ(totais(t), c.esperado);
    }
    // Relies on the last case having left Banco on 20/02. An argument of 0 takes the account and
    // upper date from that node, while an account code gives a filter on that account alone.
    EXPECT_EQ(t->getFiltro(0), QStringLiteral("bdconta = 12 and bddata <= '20/02/2024'"));
    EXPECT_EQ(t->getFiltro(11), QStringLiteral("bdconta = 11"));
}

TEST_P(ConsultaRazaoTest, GridFocusTakesTheYearMonthAndDayOfItsRow)
{
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    escolhe(t, 0, QStringLiteral("20/02/2024"));
    // With the grid focused, the day comes from its current row, E4: the year has 1.000 + 50
    // against 200 + 300, February 50 against 300, and the day 50 against nothing.
    t->grRazao->setFocus();
    ScreenDriver::processEvents();
    // Every row of Caixa up to 20/02; the row is E4 (20/02).
    EXPECT_EQ(totais(t), (Totais{"400,00", "950,00", "1.050,00", "500,00", "1.050,00", "500,00", "50,00", "300,00",
                                 "50,00", "0,00"}));
    // Focus elsewhere: only the account's sums.
    t->grRazao->clearFocus();
    // Called directly so the totals are worked out with neither the grid nor the tree focused.
    // Year, month and day then read "0,00", unlike the "-" of a whole-account node.
    t->setTotais();
    EXPECT_EQ(totais(t), (Totais{"400,00", "950,00", "1.050,00", "500,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                                 "0,00"}));
}

TEST_P(ConsultaRazaoTest, OneAccountOnOneDayGivesOneRootWithOneChild)
{
    RazaoParametros p = params();
    // The only day is both the opening day and the day of E2, so the two rows share one node and
    // the grid shows both for it.
    p.contaInicial = p.contaFinal = kBanco;
    p.dataInicial = p.dataFinal = QDate(2024, 1, 10);
    TfrConsultaRazao *t = abre(p);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(arvore(t), QStringList{QStringLiteral("12 - Banco: 10/01/2024")});
    escolhe(t, 0, QStringLiteral("10/01/2024"));
    EXPECT_EQ(chavesDaGrade(t), (QList<qint64>{0, e2}));
    // Banco has no movement before 10/01, so it opens at 0,00 and E2 alone makes the 200,00 in
    // every column.
    EXPECT_EQ(totais(t), (Totais{"0,00", "200,00", "200,00", "0,00", "200,00", "0,00", "200,00", "0,00", "200,00",
                                 "0,00"}));
}

TEST_P(ConsultaRazaoTest, EmptyResultOpensNothing)
{
    RazaoParametros p = params();
    // Both accounts still carry balances into 2025, 950,00 and 150,00, but without movement in the
    // period the panel is not opened.
    p.dataInicial = QDate(2025, 1, 1);
    p.dataFinal = QDate(2025, 1, 31);
    EXPECT_EQ(abre(p), nullptr);
    // A null result is not enough: no half-built panel may remain under the print screen either.
    EXPECT_TRUE(relatorio->findChildren<TfrConsultaRazao *>().isEmpty());
}

TEST_P(ConsultaRazaoTest, PrintOrderByCompanyListsTheAccountsByName)
{
    RazaoParametros p = params();
    // Banco comes before Caixa by name although its code 12 is higher than 11, so this order
    // cannot be mistaken for the order by code.
    p.ordemImpressao = oiEmpresa;
    TfrConsultaRazao *t = abre(p);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->tvGrupos->topLevelItemCount(), 2);
    EXPECT_EQ(t->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("12 - Banco"));
    EXPECT_EQ(t->tvGrupos->topLevelItem(1)->text(0), QStringLiteral("11 - Caixa"));
}

TEST_P(ConsultaRazaoTest, ReFiltrarRunsTheQueryAgainAndKeepsTheNode)
{
    // Node chosen, entries moved, node expected after the re-run.
    const struct {
        int raiz;
        const char *dia;
        // The number is an index into chaves below, where E0 takes place 0 so that 3 means E3.
        std::vector<std::pair<int, QDate>> mudancas;   // entry number (E1..E4), new date
        // With 05/02 moved, Caixa has 01/01, 10/01, 07/02 and 20/02, and the choice steps back
        // from the third to 10/01. With 10/01 moved, stepping back from the second would land on
        // the opening day, so the choice stays on 12/01.
        const char *esperado;
    } casos[] = {
        {0, "05/02/2024", {}, "11 - Caixa / 05/02/2024"},
        {0, "", {}, "11 - Caixa"},
        // 05/02 is gone: the first later day (07/02) is the third, so the day before it.
        {0, "05/02/2024", {{3, QDate(2024, 2, 7)}}, "11 - Caixa / 10/01/2024"},
        // 10/01 is gone: the first later day (12/01) is the second, so that day.
        {0, "10/01/2024", {{1, QDate(2024, 1, 12)}, {2, QDate(2024, 1, 12)}},
         "11 - Caixa / 12/01/2024"},
        // No later day: the last one.
        {1, "20/02/2024", {{4, QDate(2024, 2, 18)}}, "12 - Banco / 18/02/2024"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        // Dates back as the fixture has them.
        mudaData(e1, QDate(2024, 1, 10));
        // The changes of the previous case are still in the table, so every case puts all four
        // dates back before it opens its panel.
        mudaData(e2, QDate(2024, 1, 10));
        mudaData(e3, QDate(2024, 2, 5));
        mudaData(e4, QDate(2024, 2, 20));
        TfrConsultaRazao *t = abre();
        ASSERT_NE(t, nullptr);
        escolhe(t, c.raiz, QLatin1String(c.dia));
        const qint64 chaves[] = {e0, e1, e2, e3, e4};
        // The entries move only after the node is chosen, so the tree still holds the old day when
        // ReFiltrar has to find its place again.
        for (const auto &[n, data] : c.mudancas)
            mudaData(chaves[n], data);
        t->ReFiltrar();
        EXPECT_EQ(noAtual(t), QLatin1String(c.esperado));
        // The grid and the totals follow the kept node.
        ASSERT_NE(t->tvGrupos->currentItem(), nullptr);
        // Only a day node has a parent. An account node spans several days, so there is no single
        // date to compare its rows with.
        if (t->tvGrupos->currentItem()->parent()) {
            const QDate d = QDate::fromString(t->tvGrupos->currentItem()->text(0), QStringLiteral("dd/MM/yyyy"));
            ClientDataSet *ds = t->grRazao->DataSet();
            for (int r = 0; r < ds->VisibleCount(); ++r)
                EXPECT_EQ(ds->ValueAt(r, ds->FieldIndex(u"BDDATA")).toDate(), d);
        }
        driver.reset();
    }
}

TEST_P(ConsultaRazaoTest, ReFiltrarShowsWhatChangedInTheEntries)
{
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    escolhe(t, 0);
    // A second manager on the same connection makes the change, so the panel can learn of it only
    // by reading the entries again.
    TLancamentoMGR outro(nullptr);
    outro.SetConnection(&conn());
    Lancamento l = *outro.Ler(1, e3);
    l.valor = Currency::parse(QStringLiteral("350,00"));
    outro.Alterar(l);
    t->ReFiltrar();
    EXPECT_EQ(noAtual(t), QStringLiteral("11 - Caixa"));
    // The credits become 200 + 350 = 550, and the balance 400 + 1.050 - 550 = 900.
    EXPECT_EQ(t->lbTotCreCta->text(), QStringLiteral("550,00"));
    EXPECT_EQ(t->lbSaldoAtual->text(), QStringLiteral("900,00"));
}

TEST_P(ConsultaRazaoTest, GroupedRowAndOpeningRowOpenNoEntry)
{
    // Two entries of a grouped type on the same day and side make one row.
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlIntegracaoOnlineFolha);
    // Booked before the panel opens, so that its first query already finds both entries.
    lanca(QDate(2024, 2, 25), kSalarios, kBanco, "10,00", tipo);
    lanca(QDate(2024, 2, 25), kSalarios, kBanco, "15,00", tipo);
    RazaoParametros p = params();
    p.contaInicial = p.contaFinal = kSalarios;
    // Grouping is requested by listing the type's code as text; params() alone leaves the list
    // unset.
    p.grupoTipoLancamento = QString::number(tipo);
    TfrConsultaRazao *t = abre(p);
    ASSERT_NE(t, nullptr);
    escolhe(t, 0);
    // One opening row and one row standing for both entries; ungrouped there would be three.
    EXPECT_EQ(chavesDaGrade(t).size(), 2);

    t->grRazao->setFocus();
    t->FDataSet->First();   // the opening row
    QTest::keyClick(t->grRazao, Qt::Key_Return);
    EXPECT_TRUE(driver->takeMessages().isEmpty());
    // Enter on the opening row is ignored silently, while the grouped row below explains why it
    // cannot be edited. In neither case is an entry screen created.
    EXPECT_FALSE(t->FLancamento);

    t->FDataSet->Last();    // the grouped row
    QTest::keyClick(t->grRazao, Qt::Key_Return);
    EXPECT_EQ(driver->takeMessages(),
              QStringList{QStringLiteral("Lançamentos agrupados não podem ser editados pelo razão: desmarque o "
                                         "agrupamento do tipo de lançamento para editar cada um.")});
    EXPECT_FALSE(t->FLancamento);
}

TEST_P(ConsultaRazaoTest, EnterOpensTheEntryAndItsCloseRefreshesThePanel)
{
    // Set for the entry screen that this test opens and put back to 0 at the end, because these
    // globals are shared with other tests.
    hostGlobals().WP_CODIGOUSUARIO = 7;
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamento")))
        uLancamento_Initialization();
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    // This day has a single row, E3, so Enter has only one entry it can open.
    escolhe(t, 0, QStringLiteral("05/02/2024"));
    t->grRazao->setFocus();
    ScreenDriver::processEvents();
    QTest::keyClick(t->grRazao, Qt::Key_Return);
    ScreenDriver::processEvents();
    ASSERT_TRUE(t->FLancamento);
    EXPECT_FALSE(t->FLantoClose);
    ASSERT_TRUE(ehDaClasse(t->FLancamento.data(), QLatin1String("TfrLancamento")));
    EXPECT_TRUE(t->FLancamento->isVisible());
    // From here on find and closeScreen act on the entry screen instead of the panel.
    driver->adopt(t->FLancamento.data());
    EXPECT_EQ(driver->find<TEdit_Codigo_Search_QZM>(QStringLiteral("edCODEMP"))->ValorInteger(), 1);
    EXPECT_EQ(driver->find<TEdit_Codigo_Search_QZM>(QStringLiteral("edCHAVE"))->ValorInteger(), int(e3));

    // The entry moved to another day while it was open: the panel, asked to
    // refresh, shows the new day and keeps Caixa.
    mudaData(e3, QDate(2024, 2, 6));
    // The answer must be waiting before the close, because closing is what makes the panel ask.
    driver->answer(mrYes);
    EXPECT_TRUE(driver->closeScreen());
    EXPECT_TRUE(driver->messages().contains(QStringLiteral("Atualizar a visualização do razão em vídeo?")));
    EXPECT_EQ(arvore(t).value(0), QStringLiteral("11 - Caixa: 01/01/2024, 10/01/2024, 06/02/2024, 20/02/2024"));
    // Only the account is checked, since the chosen day 05/02 no longer exists and the choice
    // moves to a neighbouring day.
    EXPECT_TRUE(noAtual(t).startsWith(QStringLiteral("11 - Caixa")));
    hostGlobals().WP_CODIGOUSUARIO = 0;
}

TEST_P(ConsultaRazaoTest, KeysOfThePanel)
{
    TfrConsultaRazao *t = abre();
    ASSERT_NE(t, nullptr);
    // Ctrl+L switches the grid's lines off (bold titles) and back.
    t->grRazao->setFocus();
    // The starting state is read rather than assumed. Bold titles are the opposite of grid lines,
    // so after the first key bold equals the old value of the lines, and after the second its
    // negation.
    const bool linhas = t->grRazao->showGrid();
    QTest::keyClick(t->grRazao, Qt::Key_L, Qt::ControlModifier);
    EXPECT_NE(t->grRazao->showGrid(), linhas);
    EXPECT_EQ(t->grRazao->horizontalHeader()->font().bold(), linhas);
    QTest::keyClick(t->grRazao, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(t->grRazao->showGrid(), linhas);
    EXPECT_EQ(t->grRazao->horizontalHeader()->font().bold(), !linhas);

    // F11 goes to the tree.
    QTest::keyClick(t->grRazao, Qt::Key_F11);
    ScreenDriver::processEvents();
    EXPECT_TRUE(t->tvGrupos->hasFocus());

    // Expand and collapse every node.
    t->spExpandir->click();
    EXPECT_TRUE(t->tvGrupos->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(t->tvGrupos->topLevelItem(1)->isExpanded());
    t->spCumprimir->click();
    EXPECT_FALSE(t->tvGrupos->topLevelItem(0)->isExpanded());

    // The whole screen when shown on its own.
    driver->screenshot(QStringLiteral("consulta_razao"), t);
}

TEST_P(ConsultaRazaoTest, ClosesWhenTheManagerGoesAway)
{
    // A guarded pointer is needed because closing may delete the panel, after which a plain
    // pointer could not even be tested.
    QPointer<TfrConsultaRazao> t = abre();
    ASSERT_TRUE(t);
    t->setAttribute(Qt::WA_DeleteOnClose);
    delete razao;
    // Set to null so that the delete in TearDown does nothing.
    razao = nullptr;
    ScreenDriver::processEvents();
    // Either outcome counts as closed: the panel already deleted, or merely hidden.
    EXPECT_TRUE(!t || !t->isVisible());
}

// The TEST_P bodies above are only patterns and run once they are instantiated with parameters, as
// here.
ZORV_ON_EACH_BACKEND(ConsultaRazaoTest);

} // namespace
} // namespace zorv::test
