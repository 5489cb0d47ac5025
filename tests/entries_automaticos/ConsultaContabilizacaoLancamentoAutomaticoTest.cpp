// The posting screen of automatic entries: the prepared rows listed under
// one node, the two marks that exclude each other, the selection menu, the
// "was it posted?" cache, the lock check that stops a confirmation, and the
// posting inquiry screen opened from the entries' origins.

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/uConsultaContabilizacaoLancamentoAutomatico.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/FrameworkCadastros.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrConsultaContabilizacao.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ScreenDriver.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

namespace zorv::test {

// Stands in for the journal-entry screen: records the company and key it
// was opened with.
class TfrLancamentoConsultaContabFalso : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrLancamentoConsultaContabFalso(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    // The base class takes the list first, then positions 0 and 1 are kept as company and key. The
    // screen is opened by its registered name, so the test holds no pointer to it and reads the
    // result through the class.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        abertoCom() = {lista.Integer(0), lista.Integer(1)};
    }
    // One list shared by every instance, living until the process ends. It keeps the values of an
    // earlier opening, so a test clears it before the step it wants to observe.
    static QList<qint64> &abertoCom()
    {
        static QList<qint64> v;
        return v;
    }
};

// Fixture for company 1 and automatic entry 7. Rows reach the screen in one of two ways: prepara
// builds them in memory, while gravaAutomatico stores the entry and lets the manager prepare them.
// Use one or the other in a test; postado adds postings beside the in-memory rows.
class ConsultaContabilizacaoTela : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Process-wide setting, so TearDown has to clear it again. The manager below gets the same
        // connection explicitly.
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 0;
        // The registration stays in place from one test to the next, so it is done only when
        // missing. The framework screens are different: they are registered for each test and
        // removed in TearDown.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaContabilizacaoLancamentoAutomatico")))
            uConsultaContabilizacaoLancamentoAutomatico_Initialization();
        RegistraCadastrosFramework();
        lanAuto.reset(TZORV_EMP_TLAN_AUTOMGR::CreateMgr(nullptr, true));
        lanAuto->SetConnection(&conn());
    }
    void TearDown() override
    {
        // The manager holds a pointer to the test connection, so it goes first, before the default
        // connection is cleared and the base fixture is torn down.
        lanAuto.reset();
        RemoveCadastrosFramework();
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    // The rows the manager would prepare for automatic entry 7: the
    // provision and four instalments, one a month from January, given in
    // the order listed (the screen orders them by instalment).
    void prepara(const QList<int> &ordens, const QString &marcas = QStringLiteral("TTTTT"))
    {
        auto *linhas = new TDAOFactory(lanAuto.get(), QString(), QString(), QString());
        ClientDataSet &ds = linhas->DataSet();
        for (const QString &c : TZORV_EMP_TLAN_AUTOMGR::ColunasContabilizacao()) {
            // A column not named here becomes Integer. If ColunasContabilizacao gains a text, date
            // or money column, it needs its own case, or the rows would be built with the wrong
            // type.
            const FieldType tipo = c == QLatin1String("BDDATA")    ? FieldType::Date
                                   : c == QLatin1String("BDVALOR") ? FieldType::Currency
                                   : c == QLatin1String("BDCHECK") || c == QLatin1String("BDEXCLUIR") ||
                                           c == QLatin1String("BDCOMPL")
                                       ? FieldType::String
                                       : FieldType::Integer;
            ds.AddFieldDef(c, tipo, tipo == FieldType::String ? 200 : 0);
        }
        // The field definitions must be complete at this point, since the dataset is created from
        // them and the rows appended below rely on each column.
        ds.CreateDataSet();
        for (int i = 0; i < ordens.size(); ++i) {
            // The instalment number, not the row position, drives the values below. With {3, 0, 4,
            // 1, 2} the first row appended is instalment 3, dated 10/04/2025, and the provision
            // comes second.
            const int o = ordens[i];
            ds.Append();
            // The marks are indexed by instalment number too, so "TTTFF" marks the provision and
            // instalments 1 and 2 whatever the order of the rows. The string must reach the
            // highest number listed: instalment 4 needs five characters.
            ds.FN("BDCHECK").SetAsString(marcas.at(o) == QLatin1Char('T') ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            ds.FN("BDEXCLUIR").SetAsString(QStringLiteral("FALSE"));
            ds.FN("BDORDEMPAR").SetAsInteger(o);
            // Number 0 gives 10/01/2025 and number 4 gives 10/05/2025. Numbers above 11 would ask
            // for a month past December and yield an invalid date.
            ds.FN("BDDATA").SetAsDate(QDate(2025, 1 + o, 10));
            ds.FN("BDDEBITO").SetAsInteger(kAluguel);
            ds.FN("BDCREDITO").SetAsInteger(kFornecedores);
            // No participant: the core prepares the rows with 0.
            ds.FN("BDCODTERD").SetAsInteger(0);
            ds.FN("BDCODTERC").SetAsInteger(0);
            ds.FN("BDCONTABILIZACAO").SetAsInteger(0);
            // The provision is the sum of the four instalments, 4 x 100,00.
            ds.FN("BDVALOR").SetAsCurrency(o == 0 ? R("400,00") : R("100,00"));
            ds.FN("BDCOMPL").SetAsString(QStringLiteral("Aluguel"));
            ds.FN("BDCODEMP").SetAsInteger(1);
            ds.FN("BDCHAVE").SetAsInteger(7);
            ds.Post();
        }
        lanAuto->FDAOContabilizacao = linhas;
    }
    // A posting of the instalment as the posting core leaves it.
    void postado(int ordem, const char *tabela = "TOL_ZORV_EMP_TLAN_AUTO")
    {
        // The date follows the same rule as in prepara, so postado(1) posts on 10/02/2025 and
        // postado(2) on 10/03/2025. The inquiry test checks those two dates.
        Lancamento l = entry(1, QDate(2025, 1 + ordem, 10), kAluguel, kFornecedores, "100,00");
        // The entry is posted for real before the link is written, because the link row stores the
        // key that Lancar returns.
        const qint64 chave = mgr->Lancar(l);
        // The table name is put into the text because SQL placeholders bind values, not
        // identifiers. The instalment number and the key are bound.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO %1 (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCHAVE) VALUES (1, 7, ?, 0, ?)")
                      .arg(QString::fromLatin1(tabela)),
                  {ordem, chave});
    }
    // Automatic entry 7 as stored: a provision of 300,00 on 10/01/2025 and
    // three instalments of 100,00 from 10/02/2025.
    void gravaAutomatico()
    {
        // The provision debits the expense and credits the supplier; the instalments debit the
        // supplier and credit cash. Amounts are stored in their raw integer form, which
        // linksProvisao turns back with fromRaw. The eight bound values must stay in the order of
        // the question marks, since literals are mixed in between them.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, "
                                 "BDDATAPROV, BDDEBITOPROV, BDCREDITOPROV, BDCOMPLPROV, BDVALORPROV, BDDATAPAR, "
                                 "BDDEBITOPAR, BDCREDITOPAR, BDCOMPLPAR, BDVALORPAR, BDQTDPAR, BDCODPLAPADRAO) VALUES "
                                 "(1, 7, 0, 0, 'Aluguel', ?, ?, ?, 'Provisão', ?, ?, ?, ?, 'Parcela', ?, 3, 10)"),
                  {Dialect::dateValue(QDate(2025, 1, 10)), kAluguel, kFornecedores, R("300,00").raw(),
                   Dialect::dateValue(QDate(2025, 2, 10)), kFornecedores, kCaixa, R("100,00").raw()});
        // Instalments 1 to 3 fall on 10/02, 10/03 and 10/04/2025, and their total of 300,00
        // matches the provision.
        for (int o = 1; o <= 3; ++o)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                     "VALUES (1, 7, ?, ?, ?)"),
                      {o, Dialect::dateValue(QDate(2025, 1 + o, 10)), R("100,00").raw()});
        // Loads the stored entry into the manager, which PreparaContabilizacao needs afterwards. A
        // fatal assertion in a helper leaves only the helper, so the calling test would still go
        // on after a failure here.
        ASSERT_TRUE(lanAuto->SelectCadastro(1, 7));
    }
    QStringList linksProvisao()
    {
        // Gives one text per link, such as "0 300,00" for the provision. The inner join drops a
        // link whose entry no longer exists, so a line here proves that both the link and its
        // posting are present.
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT T.BDORDEMPAR, L.BDVALOR FROM TOL_ZORV_EMP_TLAN_AUTO T "
                                                        "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = T.BDCODEMP AND "
                                                        "L.BDCHAVE = T.BDCHAVE WHERE T.BDCODEMP = 1 AND T.BDCHAVELAN = 7 "
                                                        "ORDER BY T.BDORDEMPAR"));
        while (q.next())
            out << QStringLiteral("%1 %2").arg(q.value(0).toString(),
                                               Currency::fromRaw(q.value(1).toLongLong()).toString());
        return out;
    }
    TfrConsultaContabilizacaoLancamentoAutomatico *abre(ScreenDriver &d)
    {
        // The manager is the screen's only parameter: the prepared rows are reached through it, so
        // they must be in place before this call.
        TListaObj params;
        params.AddRef(lanAuto.get());
        return d.open<TfrConsultaContabilizacaoLancamentoAutomatico>(
            QStringLiteral("TfrConsultaContabilizacaoLancamentoAutomatico"), params);
    }
    // The marks of every row in grid order: "C" posting, "X" deletion, "-" neither.
    static QString marcas(TfrConsultaContabilizacaoLancamentoAutomatico *t)
    {
        // Reads by row index and does not position the cursor, so it can be called between vaiPara
        // and the action that depends on the current row.
        ClientDataSet &ds = t->FDAOFactory->DataSet();
        QString out;
        const int c = ds.FieldIndex(u"BDCHECK"), x = ds.FieldIndex(u"BDEXCLUIR");
        for (int r = 0; r < ds.VisibleCount(); ++r) {
            const bool ch = ds.ValueAt(r, c).toString() == QLatin1String("TRUE");
            const bool ex = ds.ValueAt(r, x).toString() == QLatin1String("TRUE");
            // "!" stands for a row with both marks set. No test expects it, so a break of the
            // exclusion shows up plainly in the failure message.
            out += ch && ex ? QLatin1Char('!') : ch ? QLatin1Char('C') : ex ? QLatin1Char('X') : QLatin1Char('-');
        }
        return out;
    }
    static void vaiPara(TfrConsultaContabilizacaoLancamentoAutomatico *t, int recno, const char *campo)
    {
        // Record numbers start at 1 and the provision takes the first, so record 2 is instalment
        // 1. Grid rows passed to TextoCelula and ImagemCelula start at 0 instead.
        t->FDAOFactory->DataSet().SetRecNo(recno);
        // The column matters as much as the row for the keyboard steps: Space acts on the mark of
        // the selected column.
        t->grGrid->SetSelectedIndex(t->grGrid->GetColunaPorNome(QString::fromLatin1(campo)));
    }

    std::unique_ptr<TZORV_EMP_TLAN_AUTOMGR> lanAuto;
};

TEST_P(ConsultaContabilizacaoTela, ListsThePreparedRowsUnderOneNodeInInstalmentOrder)
{
    // Given out of order on purpose, so that the sequence checked further down can only come from
    // the screen's own sorting.
    prepara({3, 0, 4, 1, 2});
    // Only instalment 1, grid row 1, has a posting. That is the single row where a deletion
    // picture is expected.
    postado(1);
    ScreenDriver d;
    auto *t = abre(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Lançamentos automáticos"));
    ASSERT_EQ(t->tvGrupos->topLevelItemCount(), 1);
    EXPECT_EQ(t->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Lançamentos"));

    TDBGrid_Padrao_QZM *g = t->grGrid;
    QStringList titulos;
    // Hidden columns are skipped, so the list checks what the user sees and in what order.
    for (int i = 0; i < g->ColunaCount(); ++i)
        if (g->Coluna(i).Visible)
            titulos << g->Coluna(i).Caption;
    EXPECT_EQ(titulos, (QStringList{"Contabilizar", "Excluir contabilização", "Parcela", "Data", "Débito",
                                    "Participante Débito", "Crédito", "Participante Crédito", "Contabilização", "Valor",
                                    "Histórico", "Complemento"}));
    const int parcela = g->GetColunaPorNome(QStringLiteral("BDORDEMPAR"));
    QStringList ordem;
    for (int r = 0; r < 5; ++r)
        ordem << g->TextoCelula(r, parcela);
    EXPECT_EQ(ordem, (QStringList{"Provisão", "1", "2", "3", "4"}));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDVALOR"))), QStringLiteral("400,00"));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDCONTABILIZACAO"))), QStringLiteral("Ambas"));
    // A side without participant shows an empty cell, not 0.
    for (const char *participante : {"BDCODTERD", "BDCODTERC"})
        EXPECT_EQ(g->TextoCelula(1, g->GetColunaPorNome(QString::fromLatin1(participante))), QString()) << participante;

    // Pictures: the posting mark on every row; the deletion mark only where
    // there is a posting to delete.
    const int ch = g->GetColunaPorNome(QStringLiteral("BDCHECK")), ex = g->GetColunaPorNome(QStringLiteral("BDEXCLUIR"));
    // The mark is drawn as a picture only; the stored "TRUE" must not appear as text beside it.
    EXPECT_EQ(g->TextoCelula(0, ch), QString());
    EXPECT_EQ(g->ImagemCelula(0, ch), t->iChecked);
    EXPECT_EQ(g->ImagemCelula(1, ex), t->iUnChecked);
    // -1 means no picture at all, unlike iUnChecked, which offers a mark that can be set. The
    // provision and instalment 2 have no posting to delete.
    EXPECT_EQ(g->ImagemCelula(0, ex), -1);
    EXPECT_EQ(g->ImagemCelula(2, ex), -1);
    d.screenshot(QStringLiteral("contabilizacao_lancamento_automatico"), t);

    // Repainting asks the cache, not the database, once per row.
    const int consultas = t->FContabilizacoes->QuantidadeConsultas();
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 5; ++r)
            g->ImagemCelula(r, ex);
    EXPECT_EQ(t->FContabilizacoes->QuantidadeConsultas(), consultas);
    EXPECT_LE(consultas, 5);
}

TEST_P(ConsultaContabilizacaoTela, PostingAndDeletionMarksExcludeEachOther)
{
    prepara({0, 1, 2, 3, 4}, QStringLiteral("TTTFF"));
    postado(1);
    // Instalment 3 is posted only through the payment table and starts unmarked, so it shows both
    // that this link is recognised and that deletion works without a posting mark to clear.
    postado(3, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO");
    ScreenDriver d;
    auto *t = abre(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(marcas(t), QStringLiteral("CCC--"));

    // Deleting the posting of instalment 1 clears its posting mark, and
    // posting it again clears the deletion.
    vaiPara(t, 2, "BDEXCLUIR");
    // AlternaSelecao takes the column by name and works on the current record, here instalment 1.
    t->AlternaSelecao(QStringLiteral("BDEXCLUIR"));
    EXPECT_EQ(marcas(t), QStringLiteral("CXC--"));
    t->SetSelected(true, QStringLiteral("BDCHECK"));
    EXPECT_EQ(marcas(t), QStringLiteral("CCC--"));
    // The payment's link counts as posted too.
    vaiPara(t, 4, "BDEXCLUIR");
    // Row 4 had no posting mark, so only the "X" appears. Taking it off below returns the row to
    // "-", not to "C".
    t->SetSelected(true, QStringLiteral("BDEXCLUIR"));
    EXPECT_EQ(marcas(t), QStringLiteral("CCCX-"));
    // Unmarking leaves the other mark as it is.
    t->SetSelected(false, QStringLiteral("BDEXCLUIR"));
    EXPECT_EQ(marcas(t), QStringLiteral("CCC--"));

    // Never posted: the deletion mark cannot be set, by call or by key.
    vaiPara(t, 1, "BDEXCLUIR");
    // Row 1 is the provision, tried by call; row 5 is instalment 4, tried by key. Neither has a
    // link in either table, so both attempts must leave the marks unchanged.
    t->SetSelected(true, QStringLiteral("BDEXCLUIR"));
    vaiPara(t, 5, "BDEXCLUIR");
    // Key presses go to the focused control, so the grid needs the focus before the first Space.
    // The later presses rely on it staying there.
    t->grGrid->setFocus();
    d.key(Qt::Key_Space);
    EXPECT_EQ(marcas(t), QStringLiteral("CCC--"));
    // Space in the posting column toggles it.
    vaiPara(t, 5, "BDCHECK");
    d.key(Qt::Key_Space);
    EXPECT_EQ(marcas(t), QStringLiteral("CCC-C"));
    vaiPara(t, 2, "BDEXCLUIR");
    d.key(Qt::Key_Space);
    EXPECT_EQ(marcas(t), QStringLiteral("CXC-C"));
    // The prepared rows keep their own marks: the screen works on a copy.
    EXPECT_EQ(lanAuto->FDAOContabilizacao->DataSet().Lookup(QStringLiteral("BDORDEMPAR"), {1}, QStringLiteral("BDCHECK")),
              QVariant(QStringLiteral("TRUE")));
}

TEST_P(ConsultaContabilizacaoTela, SelectionMenuFromTheMiddleRow)
{
    ScreenDriver d;
    prepara({0, 1, 2, 3, 4}, QStringLiteral("TFTFF"));
    auto *t = abre(d);
    ASSERT_NE(t, nullptr);
    QStringList itens;
    for (QAction *a : t->pmSelecao->actions())
        itens << a->text();
    // The order is part of the check, because the cases below pick each action by its position in
    // this list.
    EXPECT_EQ(itens, (QStringList{"» Selecionar todos", "» Tirar seleção de todos", "» Inverter seleção",
                                  "» Selecionar todos acima", "» Tirar seleção de todos acima",
                                  "» Selecionar todos abaixo", "» Tirar seleção de todos abaixo"}));

    // The starting marks are "C-C--" with the cursor on row 3. Item 2 flips each row, giving
    // "-C-CC". Items 4 and 6 also clear row 3, which proves that "acima" and "abaixo" include the
    // current row; items 3 and 5 cannot show it, as row 3 is already marked.
    const struct {
        int item;
        const char *esperado;
    } casos[] = {{0, "CCCCC"}, {1, "-----"}, {2, "-C-CC"}, {3, "CCC--"},
                 {4, "-----"}, {5, "C-CCC"}, {6, "C----"}};
    for (const auto &c : casos) {
        // Each case starts from the prepared marks, on row 3.
        t->spAtualizarClick();
        // Fatal, unlike the checks after the action: if the refresh did not restore the prepared
        // marks, the results of the remaining cases would mean nothing.
        ASSERT_EQ(marcas(t), QStringLiteral("C-C--"));
        vaiPara(t, 3, "BDCHECK");
        t->pmSelecao->actions().at(c.item)->trigger();
        EXPECT_EQ(marcas(t), QString::fromLatin1(c.esperado)) << "item " << c.item;
        // The action changes other rows, yet the user must end up on the row where the menu was
        // used.
        EXPECT_EQ(t->FDAOFactory->DataSet().GetRecNo(), 3) << "item " << c.item;
    }
}

TEST_P(ConsultaContabilizacaoTela, MarkedRowInALockedPeriodStopsTheConfirmation)
{
    prepara({0, 1, 2, 3, 4}, QStringLiteral("TTTTT"));
    TNovoBloqueio b;
    // The lock covers March 2025 only. Instalment 2, dated 10/03/2025, falls inside it, while the
    // rows of January, February, April and May are free.
    b.empresa = 1;
    b.dataInicial = QDate(2025, 3, 1);
    b.dataFinal = QDate(2025, 3, 31);
    b.motivo = QStringLiteral("Fechado");
    TBloqLanMGR::Bloquear(conn(), b);
    ScreenDriver d;
    auto *t = abre(d);
    ASSERT_NE(t, nullptr);
    t->spOkClick();
    const QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1) << m.join(QLatin1Char('\n')).toStdString();
    // Nothing posted, the screen open with every row shown and its marks.
    EXPECT_TRUE(t->isVisible());
    // The provision and instalment 1 are outside the lock, yet they are not posted either: the
    // check of the marked rows comes before any writing.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(count(QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO")), 0);
    // A filter left on would hide rows from the user, and marcas, which walks the visible rows,
    // would come out shorter than five.
    EXPECT_FALSE(t->FDAOFactory->DataSet().Filtered());
    EXPECT_EQ(marcas(t), QStringLiteral("CCCCC"));
    TfrStatusProcesso *p = t->FProcesso.get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->finalized());
    // A single step in the history shows that neither the deletion nor the posting step was
    // started.
    EXPECT_EQ(p->history(), QStringList{QStringLiteral("Validando bloqueios...")});
    // Stopped at the first locked row (the third marked).
    EXPECT_EQ(p->primaryPosition(), 3);
}

TEST_P(ConsultaContabilizacaoTela, ConfirmationPostsTheMarkedRowsAndDeletesMarkedPostings)
{
    gravaAutomatico();
    // Builds four rows from the stored entry, the provision and three instalments, so the mark
    // strings in this test have four characters.
    lanAuto->PreparaContabilizacao();
    {
        // Nothing marked: both steps run on an empty set, nothing is
        // written and no success is claimed.
        ScreenDriver d;
        // Confirming closes the screen and may destroy it. QPointer then becomes null, where a
        // plain pointer would dangle, so the checks after the click accept either a destroyed or a
        // hidden screen.
        QPointer<TfrConsultaContabilizacaoLancamentoAutomatico> t = abre(d);
        ASSERT_TRUE(t);
        t->SetSelecao(1);
        d.click(QStringLiteral("spOk"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
        EXPECT_TRUE(!t || !t->isVisible());
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    }
    {
        ScreenDriver d;
        QPointer<TfrConsultaContabilizacaoLancamentoAutomatico> t = abre(d);
        ASSERT_TRUE(t);
        // The rows were not prepared again after the first block cleared the marks. They come back
        // marked because that screen changed only its own copy.
        EXPECT_EQ(marcas(t), QStringLiteral("CCCC"));
        // Leaves instalment 3 out, so three of the four rows are posted and one stays pending for
        // the next block.
        vaiPara(t, 4, "BDCHECK");
        t->AlternaSelecao(QStringLiteral("BDCHECK"));
        d.click(QStringLiteral("spOk"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Contabilização realizada com sucesso!")});
        EXPECT_TRUE(!t || !t->isVisible());
        // The history can be read only while the screen object still exists. It fixes the order of
        // the steps: locks first, then deletions, then postings.
        if (t) {
            EXPECT_EQ(t->FProcesso->history(), (QStringList{"Validando bloqueios...", "Excluindo contabilização...",
                                                            "Realizando contabilização..."}));
        }
    }
    EXPECT_EQ(linksProvisao(), (QStringList{"0 300,00", "1 100,00", "2 100,00"}));

    // The marks are set when the rows are prepared, so the manager has to prepare them again to
    // take the three new postings into account.
    lanAuto->PreparaContabilizacao();
    {
        // Posted rows come unmarked; deleting instalment 1's posting and
        // posting nothing new.
        ScreenDriver d;
        QPointer<TfrConsultaContabilizacaoLancamentoAutomatico> t = abre(d);
        ASSERT_TRUE(t);
        EXPECT_EQ(marcas(t), QStringLiteral("---C"));
        vaiPara(t, 2, "BDEXCLUIR");
        t->AlternaSelecao(QStringLiteral("BDEXCLUIR"));
        // Instalment 3 came marked because it is still pending. Without this step the confirmation
        // would post it as well as delete.
        vaiPara(t, 4, "BDCHECK");
        t->AlternaSelecao(QStringLiteral("BDCHECK"));
        EXPECT_EQ(marcas(t), QStringLiteral("-X--"));
        d.click(QStringLiteral("spOk"));
        // The success message belongs to posting; a confirmation that only deletes closes the
        // screen without one.
        EXPECT_TRUE(d.takeMessages().isEmpty());
        EXPECT_TRUE(!t || !t->isVisible());
    }
    EXPECT_EQ(linksProvisao(), (QStringList{"0 300,00", "2 100,00"}));
    // The provision and instalment 2 remain. Counting the entries as well as the links shows that
    // the posting itself was deleted, not just its link.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1")), 2);
}

TEST_P(ConsultaContabilizacaoTela, InquiryListsTheEntriesOfTheOriginAndOpensOne)
{
    postado(1);
    postado(2, "TOL_ZORV_EMP_TLAN_AUTOPARPGTO");
    // An entry with no link to any origin. It must stay out of the inquiry, which is why two
    // records are expected although three were posted.
    Lancamento solto = entry(1, QDate(2025, 2, 1), kCaixa, kVendas, "5,00");
    mgr->Lancar(solto);
    ScreenDriver d;
    QWidget dono;
    // Each origin gives a link table, its alias and the conditions on it. Both share the alias
    // PGTO. The payment table comes first although its posting is the later one, so the February
    // row at the top of the grid shows that the rows do not follow the order of the origins.
    const QList<TOrigemContabilizacao> origens{
        {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO"), QStringLiteral("PGTO"),
         {{QStringLiteral("PGTO.BDCODEMP"), 1}, {QStringLiteral("PGTO.BDCHAVELAN"), 7}}},
        {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"), QStringLiteral("PGTO"),
         {{QStringLiteral("PGTO.BDCODEMP"), 1}, {QStringLiteral("PGTO.BDCHAVELAN"), 7}}}};
    auto *t = qobject_cast<TfrConsultaContabilizacao *>(
        TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL(&dono, origens, 1));
    ASSERT_NE(t, nullptr);
    d.adopt(t);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de contabilização"));
    TDBGrid_Padrao_QZM *g = t->grGrid;
    ASSERT_EQ(t->GetDAOFactory()->RecordCount(), 2);
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDDATA"))), QStringLiteral("10/02/2025"));
    EXPECT_EQ(g->TextoCelula(1, g->GetColunaPorNome(QStringLiteral("BDDATA"))), QStringLiteral("10/03/2025"));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDVALOR"))), QStringLiteral("100,00"));
    d.screenshot(QStringLiteral("consulta_contabilizacao"), t);

    // Choosing a row opens it on the entry screen: [company, key].
    const bool real = ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamento"));
    if (!real) {
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        RegisterClass<TfrLancamentoConsultaContabFalso>(QStringLiteral("TfrLancamento"));
    }
    // ValueAt counts rows from 0 and SetRecNo from 1, so index 1 here and record 2 below are the
    // same row.
    const qint64 segunda = t->GetDAOFactory()->DataSet().ValueAt(1, t->GetDAOFactory()->DataSet().FieldIndex(u"BDCHAVE")).toLongLong();
    t->GetDAOFactory()->SetRecNo(2);
    if (!real) {
        TfrLancamentoConsultaContabFalso::abertoCom().clear();
        t->EscolheRegistro();
        EXPECT_EQ(TfrLancamentoConsultaContabFalso::abertoCom(), (QList<qint64>{1, segunda}));
        ClassRegistry::Scope scope(QStringLiteral("testes"));
        UnRegisterClass(QStringLiteral("TfrLancamento"));
    }

    // A table outside the link tables never reaches a screen.
    EXPECT_THROW(TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL(
                     &dono, {{QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("L"), {}}}, 1),
                 EDataSet);
}

// The tests are parameterised by backend, so their bodies run only through this instantiation,
// once for each backend.
ZORV_ON_EACH_BACKEND(ConsultaContabilizacaoTela);

} // namespace zorv::test

#include "ConsultaContabilizacaoLancamentoAutomaticoTest.moc"
