// The entry query opened by the screens that really open it, driven as a
// user drives them: the entry screen's F3, the differences query of an
// entry screen and on its own, the monthly comparative balance, the
// analytic balance check and the accounts with a balance against their
// nature. Each test checks what the query lists, what it gives back to its
// opener and which windows are enabled while it is open.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "entries/uLancamento.h"
#include "entry_maintenance/uSubistituirLancamentos.h"
#include "ledger/uConferenciaSaldosTreeview.h"
#include "ledger/uConfiguraConsultaConferencia.h"
#include "ledger/uConsultaBalanceteMensal.h"
#include "ledger/uConsultaDiferencas.h"
#include "ledger/uConsultaSaldoCredor.h"
#include "ledger/uFiltroConsultaBalanceteMensal.h"
#include "ledger/uFiltroSaldoCredor.h"

#include "platform/rtl/ListaObj.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace zorv::test {

// The tests share one pattern: lanca stores entries of which some must stay out of the list, the
// ScreenDriver works the opening screen, aberta finds the query that came up, and chaves gives the
// keys it lists. adopt makes a found window the one the driver's later key and closeScreen calls
// act on, so it has to be called again each time the test moves to another window.
class ConsultaLancamentoDonosTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // Pairs the class name each screen is opened by with the function that registers it. SetUp
        // runs before every test while the registry is a single instance, so only names not yet
        // registered are initialised.
        const std::pair<const char *, void (*)()> unidades[] = {
            {"TfrConsultaDiferencas", &uConsultaDiferencas_Initialization},
            {"TfrFiltroConsultaBalanceteMensal", &uFiltroConsultaBalanceteMensal_Initialization},
            {"TfrConsultaBalanceteMensal", &uConsultaBalanceteMensal_Initialization},
            {"TfrConfiguraConsultaConferencia", &uConfiguraConsultaConferencia_Initialization},
            {"TfrConferenciaSaldosTreeview", &uConferenciaSaldosTreeview_Initialization},
            {"TfrFiltroSaldoCredor", &uFiltroSaldoCredor_Initialization},
            {"TfrConsultaSaldoCredor", &uConsultaSaldoCredor_Initialization},
            {"TfrSubistituirLancamentos", &uSubistituirLancamentos_Initialization},
        };
        for (const auto &[nome, inicia] : unidades)
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome)))
                inicia();
        // The levels above the analytic accounts, which the balance screens
        // list as their tree.
        const struct {
            // nivel is the number of parts in the class code: "2" is level 1, "2.1" level 2 and
            // "2.1.01" level 3. Keep the two in step when adding a row.
            int codigo;
            const char *cls;
            const char *nome;
            int nivel;
        } sinteticas[] = {{101, "1.1", "CIRCULANTE", 2},     {102, "1.1.01", "DISPONIVEL", 3}, {103, "1.1.02", "CREDITOS", 3},
                          {201, "2", "PASSIVO", 1},          {202, "2.1", "CIRCULANTE P", 2},  {203, "2.1.01", "FORNEC", 3},
                          {301, "3", "RECEITAS", 1},         {302, "3.1", "OPERACIONAIS", 2}, {303, "3.1.01", "VENDAS", 3},
                          {401, "4", "DESPESAS", 1},         {402, "4.1", "ADMINISTRATIVAS", 2},
                          {403, "4.1.01", "OCUPACAO", 3}};
        // The base SetUp must have run, since it provides the connection used here. The name is
        // bound twice, once for BDNOMCTA and once for BDAPECTA; the account type, the group and
        // the participant mark are 0 in every row.
        for (const auto &s : sinteticas)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 0, 0, ?, 0)"),
                      {s.codigo, QString::fromLatin1(s.cls), QString::fromLatin1(s.nome), QString::fromLatin1(s.nome),
                       s.nivel});
    }

    // Finds an open window by its exact class: the comparison of class names turns away derived
    // classes that qobject_cast alone would accept. Hidden windows do not count, so a null result
    // also means "closed". With several matches the last one in Qt's list wins.
    template <class T> static T *aberta()
    {
        T *achada = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *r = qobject_cast<T *>(w); r && r->isVisible() &&
                                                QByteArray(r->metaObject()->className()) ==
                                                    QByteArray(T::staticMetaObject.className()))
                achada = r;
        return achada;
    }
    // For tests that care which entries are listed and not in what order. The expected lists are
    // written in the order of creation, so they rely on a later entry having a higher key.
    static QList<qint64> ordenadas(TfrConsultaLancamento *q)
    {
        QList<qint64> r = chaves(q);
        std::sort(r.begin(), r.end());
        return r;
    }
    // Setting the code is not enough for a search field; Validar then runs the field's own check
    // of the code, as the filter screens expect before they execute.
    static void pesquisa(TEdit_Codigo_Search_QZM *ed, int codigo)
    {
        ed->SetCodigo(QString::number(codigo));
        ed->Validar();
    }
    // The entry screen on company 1, March 2024.
    TfrLancamento *abreLancamento(ScreenDriver &d)
    {
        // The month and year typed here are what the searches opened from this screen derive their
        // period from, so a test for another month changes dtMes before it opens the query.
        auto *l = d.open<TfrLancamento>(QStringLiteral("TfrLancamento"));
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        l->dtMes->setText(QStringLiteral("03"));
        l->dtAno->setText(QStringLiteral("2024"));
        return l;
    }
};

// --- the entry screen --------------------------------------------------------------------

TEST_P(ConsultaLancamentoDonosTest, F3OnTheDebitAccountListsItsEntriesAndEnterGivesTheKeyBack)
{
    // Each entry that must stay out differs from the listed ones in one respect, the debit account
    // or the month, so a wrong list tells which condition was lost.
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("20,00"));   // another debit account
    const qint64 b = lanca(QDate(2024, 3, 7), kBanco, kAluguel, QStringLiteral("30,00"));
    lanca(QDate(2024, 4, 7), kBanco, kAluguel, QStringLiteral("40,00"));   // another month
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    l->edDebito->SetValorInteger(kBanco);
    l->edDebito->setFocus();
    // The key goes straight to the debit field, because F3 searches by the field it is pressed in.
    // Events are processed afterwards so that the query is on screen before it is looked for.
    QTest::keyClick(l->edDebito, Qt::Key_F3);
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    // If the query did not open, the messages shown so far usually tell why, so they are added to
    // the failure.
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    EXPECT_EQ(ordenadas(q), (QList<qint64>{a, b}));
    EXPECT_FALSE(l->isEnabled()) << "the entry screen waits for the search";
    EXPECT_TRUE(q->spFiltroRapido->isVisibleTo(q));
    // Enter on an entry: the key goes to the entry screen, which takes it
    // as typed (the debit typed there is given up) and is usable again.
    posiciona(q, b);
    q->grGrid->setFocus();
    // Queued before Enter, because the question about unsaved changes comes up while the key is
    // being handled. mrYes gives up the debit typed before F3.
    d.answer(mrYes);
    d.key(Qt::Key_Return);
    ScreenDriver::processEvents();
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(l->edCHAVE->text().trimmed(), QString::number(b));
    EXPECT_FALSE(aberta<TfrConsultaLancamento>());
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    EXPECT_EQ(l->edDebito->ValorInteger(), kBanco);
    // The credit is the telling field: only the debit had been typed, with the same account, so
    // kAluguel can only have come from the entry with the chosen key.
    EXPECT_EQ(l->edCredito->ValorInteger(), kAluguel);
}

// The entry screen's own search button: the entries of its company and
// month; the chosen key comes back as typed.
TEST_P(ConsultaLancamentoDonosTest, EntryScreensSearchButtonListsItsCompanyAndMonth)
{
    const qint64 mar = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    lanca(QDate(2024, 4, 5), kBanco, kReceita, QStringLiteral("20,00"));             // another month
    lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("30,00"), QString(), kOutra);   // another company
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    // The focus is put in the key field before the button's handler is called directly, so no
    // account field is the active one and no account narrows the list.
    l->edCHAVE->setFocus();
    l->spConsulta_DigitacaoClick();
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    EXPECT_EQ(chaves(q), QList<qint64>{mar});
    // The screen holds only 03 and 2024; the query must turn them into the whole month, from the
    // 1st to the 31st.
    EXPECT_EQ(q->GetDtIni(), QDate(2024, 3, 1));
    EXPECT_EQ(q->GetDtFim(), QDate(2024, 3, 31));
    EXPECT_FALSE(l->isEnabled());
    posiciona(q, mar);
    q->grGrid->setFocus();
    // No answer is queued here, unlike in the F3 test: no account was typed that taking the key
    // would discard.
    d.key(Qt::Key_Return);
    ScreenDriver::processEvents();
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(l->edCHAVE->text().trimmed(), QString::number(mar));
    EXPECT_EQ(l->edDebito->ValorInteger(), kBanco);
    d.takeMessages();
}

// F3 again for the same company and month with "Manter filtro" down brings
// the last list and its search text back, whatever field F3 is pressed in;
// for another month the kept list is dropped and "Manter filtro" is off.
TEST_P(ConsultaLancamentoDonosTest, KeepFilterCarriesTheListToTheNextF3OfTheSameMonth)
{
    // Both entries credit kReceita but only this one debits kBanco. That makes the second F3
    // conclusive: a fresh search on the credit would list two keys, the kept list only one.
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"), QStringLiteral("aluguel loja"));
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("20,00"));
    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    // Returns the adopted query, or null if none opened, which the callers check with ASSERT_TRUE.
    // Adopting it here is what makes the later closeScreen close the query and not the entry
    // screen.
    const auto f3 = [&](QWidget *campo) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_F3);
        ScreenDriver::processEvents();
        auto *q = aberta<TfrConsultaLancamento>();
        return q ? d.adopt(q) : nullptr;
    };
    l->edDebito->SetValorInteger(kBanco);
    TfrConsultaLancamento *q = f3(l->edDebito);
    ASSERT_TRUE(q);
    ASSERT_EQ(chaves(q), QList<qint64>{a});
    EXPECT_FALSE(q->spFiltroRapido->isEnabled()) << "nothing kept yet";
    // A key typed in the grid offers "Manter filtro"; the user presses it.
    q->grGrid->setFocus();
    QTest::keyClick(q->grGrid, Qt::Key_A);
    ScreenDriver::processEvents();
    ASSERT_TRUE(q->spFiltroRapido->isEnabled());
    // The button and the search text are both set before the query is closed, as closing it is the
    // last step before the next F3 has to bring them back.
    q->spFiltroRapido->setChecked(true);
    q->edSearch->setText(QStringLiteral("aluguel"));
    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(l->isEnabled());

    // The credit account this time: the kept list, not the credit's.
    d.adopt(l);
    // The debit is emptied and the credit filled, so the field and the account of this F3 both
    // differ from the first. Company and month alone decide whether the kept list returns.
    l->edDebito->SetValorInteger(0);
    l->edCredito->SetValorInteger(kReceita);
    TfrConsultaLancamento *q2 = f3(l->edCredito);
    ASSERT_TRUE(q2);
    EXPECT_EQ(chaves(q2), QList<qint64>{a});
    EXPECT_TRUE(q2->spFiltroRapido->isEnabled());
    EXPECT_TRUE(q2->spFiltroRapido->isChecked());
    EXPECT_EQ(q2->edSearch->text(), QStringLiteral("aluguel"));
    ASSERT_TRUE(d.closeScreen());

    // April: the credit's own list, nothing kept.
    d.adopt(l);
    // There is no entry in April, so the expected list is empty, and a kept list wrongly reused
    // would show up as the March entry. The query still opens with nothing to list, unlike when
    // the monthly balance opens it.
    l->dtMes->setText(QStringLiteral("04"));
    TfrConsultaLancamento *q3 = f3(l->edCredito);
    ASSERT_TRUE(q3);
    EXPECT_TRUE(chaves(q3).isEmpty());
    EXPECT_FALSE(q3->spFiltroRapido->isEnabled());
    // The kept list is a static member of TLancamentoMGR, shared by every query that opens, so it
    // has to be emptied itself and not just left unused by this one.
    EXPECT_TRUE(TLancamentoMGR::FSalvaConsultaSQL.isEmpty());
    d.takeMessages();
}

// --- the differences query ---------------------------------------------------------------

TEST_P(ConsultaLancamentoDonosTest, DifferencesOfTheEntryScreenDrillDownAndGiveCompanyAndKeyBack)
{
    // A debit without its credit on 05/03 in the branch; a balanced entry the same day.
    TLancamentoMGR mgr(nullptr);
    // Only the debit is set, which makes the entry one-sided. lanca takes a debit and a credit
    // account, so Lancar is called directly here and returns the new key.
    Lancamento s;
    s.empresa = kFilial;
    s.data = QDate(2024, 3, 5);
    s.debito = kCaixa;
    s.valor = Currency::parse(QStringLiteral("9,00"));
    const qint64 umLado = mgr.Lancar(s);
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"), QString(), kFilial);

    ScreenDriver d;
    TfrLancamento *l = abreLancamento(d);
    l->spConsultaDiferencaClick();
    ScreenDriver::processEvents();
    // findChild checks the ownership as well: the differences query must belong to the entry
    // screen, and further down the entry query must belong to the differences query.
    auto *t = l->findChild<TfrConsultaDiferencas *>();
    ASSERT_NE(t, nullptr);
    // The period is wider than the entry screen's March, so the check of 1 February to 31 March
    // below proves that the months come from here and not from the entry screen.
    t->edDataInicial->SetData(QDate(2024, 2, 1));
    t->edDataFinal->SetData(QDate(2024, 3, 31));
    // The entry screen is on kEmpresa while the difference is in kFilial, so every branch is
    // ticked to bring that row into the list.
    t->SelecionaFiliais->getFiliais()->CheckTodos(true);
    t->pConsultaDiferencas();
    // Moves the cursor to the branch's row. Enter drills down into the current row, so without
    // this it could open another company's entries.
    ASSERT_TRUE(t->LancamentoDAO()->DataSet().Locate(QStringLiteral("prEmpresa"), QVariant(kFilial)));
    t->grGrid->setFocus();
    QTest::keyClick(t->grGrid, Qt::Key_Return);
    ScreenDriver::processEvents();
    auto *q = t->findChild<TfrConsultaLancamento *>();
    ASSERT_NE(q, nullptr) << d.messages().join('|').toStdString();
    // Enter closes both windows and may delete them, so they are watched through QPointer, which
    // turns null by itself where a plain pointer would dangle.
    QPointer<TfrConsultaLancamento> consulta = q;
    QPointer<TfrConsultaDiferencas> diferencas = t;
    // The one-sided entries of that day; the period is the differences query's months.
    EXPECT_EQ(chaves(q), QList<qint64>{umLado});
    EXPECT_TRUE(q->wDiferenca);
    EXPECT_EQ(q->GetDtIni(), QDate(2024, 2, 1));
    EXPECT_EQ(q->GetDtFim(), QDate(2024, 3, 31));
    // The query works on the entry screen's own company field, not on a copy of its value. That is
    // how choosing the entry can change the screen from company kEmpresa to kFilial.
    EXPECT_EQ(q->GetEditEmp(), l->edCODEMP);
    // Enter: the entry screen gets the branch and the key, both queries go.
    q->grGrid->setFocus();
    QTest::keyClick(q->grGrid, Qt::Key_Return);
    // Two rounds, so that events posted while the first round closes one window are handled too
    // before the checks on both.
    ScreenDriver::processEvents();
    ScreenDriver::processEvents();
    EXPECT_EQ(l->edCODEMP->ValorInteger(), kFilial);
    EXPECT_EQ(l->edCHAVE->text().trimmed().toLongLong(), umLado);
    // Deleted or merely hidden both count as gone; the test does not fix which of the two happens.
    EXPECT_TRUE(!consulta || !consulta->isVisible());
    EXPECT_TRUE(!diferencas || !diferencas->isVisible());
    d.takeMessages();
}

// Opened elsewhere the list is the host company's; a row without a date
// lists the one-sided entries of the first day of the current month.
TEST_P(ConsultaLancamentoDonosTest, DifferencesElsewhereWithAnEmptyDateUseTheFirstDayOfTheMonth)
{
    TLancamentoMGR mgr(nullptr);
    Lancamento s;
    s.empresa = kEmpresa;
    // The row handed over below has no date, so this entry is found only because its day is the
    // first of the current month. The test therefore needs the program's date to lie in March
    // 2024.
    s.data = QDate(2024, 3, 1);
    // Here the debit is the missing side, the counterpart of the drill-down test, where the credit
    // is missing.
    s.credito = kReceita;
    s.valor = Currency::parse(QStringLiteral("5,00"));
    const qint64 primeiroDia = mgr.Lancar(s);
    Lancamento outro = s;
    // The copy is taken after s was stored, so its key is set to 0 and it goes in without the key
    // of another entry.
    outro.chave = 0;
    outro.data = QDate(2024, 3, 2);
    mgr.Lancar(outro);   // another day
    lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("10,00"));   // both sides

    ScreenDriver d;
    auto *t = d.open<TfrConsultaDiferencas>(QStringLiteral("TfrConsultaDiferencas"));
    // The fields of the row as the differences query hands them over.
    TListaObj params;
    // Each field of the row travels as an object with the two properties FieldName and Value. The
    // query finds them by name, so a misspelt FieldName would lose the field without any compile
    // error.
    QObject *empresa = params.AddNew<QObject>();
    empresa->setProperty("FieldName", QStringLiteral("PREMPRESA"));
    empresa->setProperty("Value", kEmpresa);
    QObject *data = params.AddNew<QObject>();
    data->setProperty("FieldName", QStringLiteral("PRDATA"));
    // 30/12/1899 is day zero of Delphi's dates, the form an empty date takes here. It is a valid
    // QDate, so isNull() or isValid() would not recognise it as empty.
    data->setProperty("Value", QDate(1899, 12, 30));
    // t is passed along as the opener. The loader works by class name and returns a general type,
    // so the cast gives null if another class or nothing came back.
    auto *q = qobject_cast<TfrConsultaLancamento *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), t, params));
    ScreenDriver::processEvents();
    ASSERT_TRUE(q);
    EXPECT_EQ(chaves(q), QList<qint64>{primeiroDia});
    // Closing it leaves the differences query open (only the drill-down of
    // an entry screen closes it).
    QPointer<TfrConsultaDiferencas> diferencas = t;
    // Closed without choosing an entry, and with no entry screen behind it, so the differences
    // query has nobody to hand a key to and must stay visible.
    q->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(diferencas && diferencas->isVisible());
    d.takeMessages();
}

// --- the balance screens -----------------------------------------------------------------

TEST_P(ConsultaLancamentoDonosTest, MonthlyBalanceOpensOnItsAccountAndMonthsAndEnterOpensTheEntry)
{
    // The two expected entries have kBanco on different sides, debit in February and credit in
    // March, so the account must be matched on either one. The second falls on 31/03, the last day
    // that counts; the one of 01/04 is just outside.
    const qint64 fev = lanca(QDate(2024, 2, 10), kBanco, kReceita, QStringLiteral("10,00"));
    const qint64 mar = lanca(QDate(2024, 3, 31), kCaixa, kBanco, QStringLiteral("20,00"));
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("30,00"));   // another account
    lanca(QDate(2024, 4, 1), kBanco, kReceita, QStringLiteral("40,00"));   // after the months

    ScreenDriver d;
    auto *f = d.open<TfrFiltroConsultaBalanceteMensal>(QStringLiteral("TfrFiltroConsultaBalanceteMensal"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    f->edReferenciaIni->SetData(QDate(2024, 2, 1));
    // References are months given by their first day. The end 01/03/2024 must reach the query as
    // 31/03/2024, or the March entry would be missing.
    f->edReferenciaFim->SetData(QDate(2024, 3, 1));
    d.click(QStringLiteral("spOK"));
    auto *b = aberta<TfrConsultaBalanceteMensal>();
    ASSERT_TRUE(b) << d.messages().join('|').toStdString();
    d.adopt(b);
    // The accounts hang below the levels inserted in SetUp, so the search has to be recursive, and
    // the node's text may hold more than the name, hence the match on a part of it.
    const auto achados = b->tvGrupos->findItems(QStringLiteral("Banco do Brasil S.A."), Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty());
    b->SelecionaNodo(achados.first());
    b->grGridFixo->setFocus();
    ScreenDriver::processEvents();
    b->spEditarClick();
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    d.adopt(q);
    EXPECT_TRUE(q->FConsultaParaCadastro);
    // Compares the objects themselves: the query uses the balance screen's company field and
    // branch selection, not copies of them.
    EXPECT_EQ(q->GetEditEmp(), b->EditEmpresa.data());
    EXPECT_EQ(q->GetSelecionaFiliais(), b->SelecionaFilial.data());
    EXPECT_EQ(q->GetDtIni(), QDate(2024, 2, 1));
    EXPECT_EQ(q->GetDtFim(), QDate(2024, 3, 31));
    EXPECT_EQ(ordenadas(q), (QList<qint64>{fev, mar}));
    // Enter opens the entry screen on the entry under the cursor.
    posiciona(q, mar);
    // With FConsultaParaCadastro set, Enter does not hand a key back to the opener as it does for
    // the entry screen; it opens a new entry screen, which has to show both the key and its
    // company.
    q->grGrid->setFocus();
    d.key(Qt::Key_Return);
    ScreenDriver::processEvents();
    auto *l = aberta<TfrLancamento>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->edCHAVE->text().trimmed(), QString::number(mar));
    EXPECT_EQ(l->edCODEMP->ValorInteger(), kEmpresa);
    d.adopt(l);
    d.takeMessages();
}

TEST_P(ConsultaLancamentoDonosTest, MonthlyBalanceOnAnAccountWithoutEntriesInTheMonthsWarnsAndCloses)
{
    // Without this January entry the account would have neither balance nor movement; with it the
    // account appears in the tree and can be selected, although February and March hold nothing
    // for it.
    lanca(QDate(2024, 1, 10), kAluguel, kCaixa, QStringLiteral("70,00"));   // before the months: a balance only
    lanca(QDate(2024, 2, 10), kBanco, kReceita, QStringLiteral("10,00"));
    ScreenDriver d;
    auto *f = d.open<TfrFiltroConsultaBalanceteMensal>(QStringLiteral("TfrFiltroConsultaBalanceteMensal"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    f->edReferenciaIni->SetData(QDate(2024, 2, 1));
    f->edReferenciaFim->SetData(QDate(2024, 3, 1));
    d.click(QStringLiteral("spOK"));
    auto *b = aberta<TfrConsultaBalanceteMensal>();
    ASSERT_TRUE(b) << d.messages().join('|').toStdString();
    d.adopt(b);
    const auto achados = b->tvGrupos->findItems(QStringLiteral("Aluguéis"), Qt::MatchContains | Qt::MatchRecursive);
    ASSERT_FALSE(achados.isEmpty());
    b->SelecionaNodo(achados.first());
    b->grGridFixo->setFocus();
    ScreenDriver::processEvents();
    b->spEditarClick();
    ScreenDriver::processEvents();
    // The exact list also checks that the warning comes once. The query closes by itself after it,
    // so there is no window to adopt.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não existem lançamentos para a conta no período.")});
    // One more round, so that a close posted behind the message is done before the query is looked
    // for.
    ScreenDriver::processEvents();
    EXPECT_FALSE(aberta<TfrConsultaLancamento>());
    // The balance screen must not keep FNaConsulta set after a query that closed at once, just as
    // after one that stayed open.
    EXPECT_FALSE(b->property("FNaConsulta").toBool());
}

TEST_P(ConsultaLancamentoDonosTest, BalanceCheckNarrowsToTheRowAndWaitsForTheQuery)
{
    const qint64 semRateio = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    lanca(QDate(2024, 4, 6), kBanco, kReceita, QStringLiteral("30,00"));   // after the period
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("40,00"));   // another account

    ScreenDriver d;
    auto *t = d.open<TfrConfiguraConsultaConferencia>(QStringLiteral("TfrConfiguraConsultaConferencia"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    t->edDatIni->SetData(QDate(2024, 3, 1));
    t->edDatFin->SetData(QDate(2024, 3, 31));
    // The account range runs from 1 to kAluguel and does not single out kBanco. The narrowing to
    // one account has to come from the row on which Enter is pressed.
    pesquisa(t->edCODCTAINI, 1);
    pesquisa(t->edCODCTAFIN, kAluguel);
    pesquisa(t->edCODTPCCINI, 1);
    pesquisa(t->edCODTPCCFIN, 2);
    t->ckCtaSemCC->setChecked(true);
    ASSERT_TRUE(t->ExecutaProcesso()) << d.messages().join('|').toStdString();
    auto *r = aberta<TfrConferenciaSaldosTreeview>();
    ASSERT_TRUE(r);
    // The cursor must be on the row of kBanco before Enter, since the row's account becomes the
    // account of the query.
    ASSERT_TRUE(r->ConferenciaDAO()->DataSet().Locate(QStringLiteral("BDCODCTA"), QVariant(kBanco)));
    r->grGrid->setFocus();
    QTest::keyClick(r->grGrid, Qt::Key_Return);
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    EXPECT_TRUE(q->FConsultaParaCadastro);
    EXPECT_EQ(q->GetDtIni(), QDate(2024, 3, 1));
    EXPECT_EQ(q->GetDtFim(), QDate(2024, 3, 31));
    // Cost centre "0": no restriction by centre.
    EXPECT_TRUE(q->FLancamentoDAO->FFiltroLancamento.FCentroCusto.isEmpty());
    EXPECT_EQ(chaves(q), QList<qint64>{semRateio});
    // The balance check waits by being disabled, while the query it opened must stay usable.
    // FNaConsulta is already false at this point, so it is not what holds the window back.
    EXPECT_FALSE(r->isEnabled());
    EXPECT_TRUE(q->isEnabled());
    EXPECT_FALSE(r->FNaConsulta);
    // A double click on the entry opens it in the entry screen.
    posiciona(q, semRateio);
    // visualRect gives coordinates of the viewport, so the double click must go to the viewport
    // and not to the grid itself, where the headers would shift it. posiciona has made the entry's
    // cell the current one.
    const QRect celula = q->grGrid->visualRect(q->grGrid->currentIndex());
    QTest::mouseDClick(q->grGrid->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
    ScreenDriver::processEvents();
    auto *l = aberta<TfrLancamento>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->edCHAVE->text().trimmed(), QString::number(semRateio));
    // The windows are closed from the inside out: first the entry screen through the driver, then
    // the query. Only the closing of the query may enable the balance check again.
    d.adopt(l);
    ASSERT_TRUE(d.closeScreen());
    q->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(r->isEnabled());
    d.takeMessages();
}

TEST_P(ConsultaLancamentoDonosTest, AccountAgainstItsNatureListsThatDayOfTheCompanyAlone)
{
    // Caixa stands at 50 on the 1st and at 50 - 80 = -30 on the 5th, which is against its nature.
    // The other two entries share that day but not the company or the account, so the day alone
    // would not leave them out.
    lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("50,00"));
    const qint64 dia = lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("80,00"));   // Caixa goes to -30
    lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("20,00"), QString(), kFilial);   // the branch
    lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("40,00"));                       // another account

    ScreenDriver d;
    auto *f = d.open<TfrFiltroSaldoCredor>(QStringLiteral("TfrFiltroSaldoCredor"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    f->edDATINI->SetData(QDate(2024, 3, 1));
    f->edDATFIN->SetData(QDate(2024, 3, 31));
    // Only the initial account is filled in, and the query is later expected to carry that same
    // account.
    pesquisa(f->edCODCTAINI, kCaixa);
    ASSERT_TRUE(f->ExecutaProcesso()) << d.messages().join('|').toStdString();
    auto *s = aberta<TfrConsultaSaldoCredor>();
    ASSERT_TRUE(s);
    ASSERT_GT(s->tvGrupos->topLevelItemCount(), 0);
    // The command works on the selected node, so one has to be selected first; the ASSERT before
    // it makes sure that the tree has one.
    s->SelecionaNodo(s->tvGrupos->topLevelItem(0));
    s->spEditarClick();
    ScreenDriver::processEvents();
    auto *q = aberta<TfrConsultaLancamento>();
    ASSERT_TRUE(q) << d.messages().join('|').toStdString();
    EXPECT_EQ(chaves(q), QList<qint64>{dia});
    // The selection holds company 1 alone, so the branch's entry of 20,00 on the same day stays
    // out.
    EXPECT_EQ(q->GetSelecionaFiliais()->getCheckedItens(), QStringLiteral("1"));
    // The filter screen asked for the whole of March, so the 5th must come from the node, as the
    // day on which the balance turned.
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FDataLanInicial, QDate(2024, 3, 5));
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FContaContabilInicial, kCaixa);
    q->close();
    ScreenDriver::processEvents();
    d.takeMessages();
}

// --- the substitution screen -------------------------------------------------------------

TEST_P(ConsultaLancamentoDonosTest, SubstitutionOpensOnTheQuerysCompanyAndSelection)
{
    // The third entry is listed but not selected. It must be missing from the selection handed
    // over, which shows that the rows and not the whole list are passed on.
    const qint64 a = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 6), kBanco, kReceita, QStringLiteral("20,00"));
    lanca(QDate(2024, 3, 7), kBanco, kReceita, QStringLiteral("30,00"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // Two rows selected, as with Ctrl and the mouse.
    const QList<qint64> listadas = chaves(q);
    // The selection is cleared first, so that a row selected by opening the query does not slip in
    // as a third one.
    QItemSelectionModel *sm = q->grGrid->selectionModel();
    sm->clearSelection();
    // Rows follow the order of the list, so each key is turned into its row through listadas.
    // Select adds to what is already selected, which is needed for the second key not to replace
    // the first, and Rows takes the whole line.
    for (qint64 chave : {a, b})
        sm->select(q->grGrid->model()->index(int(listadas.indexOf(chave)), 0),
                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    q->spSubistituirLancamentos->click();
    ScreenDriver::processEvents();
    auto *s = aberta<TfrSubistituirLancamentos>();
    ASSERT_TRUE(s) << d.messages().join('|').toStdString();
    d.adopt(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Substituir dados"));
    EXPECT_FALSE(q->isEnabled());
    // Read before anything is typed, so these are the values the screen starts with: the query's
    // company, and the selected entries as the target because a selection exists.
    const DadosSubstituicao dados = s->Dados();
    EXPECT_EQ(dados.empresa, kEmpresa);
    EXPECT_EQ(dados.aplicarSobre, asSelecionados);
    std::vector<qint64> selecionados = dados.selecionados;
    // The order in which the selected rows are handed over is not part of the check, so the keys
    // are sorted before they are compared.
    std::sort(selecionados.begin(), selecionados.end());
    EXPECT_EQ(selecionados, (std::vector<qint64>{a, b}));
    // Leaves the screen without substituting anything; what counts is that the query, disabled
    // until now, can be used again.
    s->BitBtn4Click();
    ScreenDriver::processEvents();
    EXPECT_TRUE(q->isEnabled());
}

// Runs every test of this class on each backend, so the lists and periods above have to come out
// the same whichever database answers.
ZORV_ON_EACH_BACKEND(ConsultaLancamentoDonosTest);

} // namespace zorv::test
