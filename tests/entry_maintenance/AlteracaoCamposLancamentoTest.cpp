// The bulk alteration screen driven from the entry query as a user does:
// the three scopes over filters that hold quotes, LIKE, UNION and comment
// markers (exactly the expected entries, the sign-off where it belongs), the
// F4 opening on a grid column, the question with the count, the end of the
// run, template entries opened directly, the FCont refusal, and pictures of
// both pages.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <set>

using namespace zorv;
using namespace zorv::test;

namespace {

// Shared by SetUp, which creates the user with it, and by the tests that answer the sign-off, so
// both sides always agree.
const QString kSenhaChefe = QStringLiteral("Chefe-123");

// Seeds a known set of entries, opens the alteration screen from the query and reads the result
// back from the database. A test seeds first, then opens the query, then the screen, because the
// query lists what is stored when it loads. Answers to the sign-off and the question are queued
// before spOk is clicked, as both come up while that click is handled.
class AlteracaoCamposLancamentoTest : public ConsultaLancamentoFixture {
protected:
    // The base SetUp goes first because the user is added to what it prepares. "chefe" is the user
    // whose credentials answer the sign-off.
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        TUsuarioMGR::CriaUsuario(QStringLiteral("chefe"), kSenhaChefe, true);
    }
    // Three entries of the query's month with complements that look like SQL,
    // one long before it, and one of the branch.
    void semeiaEscopo()
    {
        // The accounts are debit, then credit. e1 and e3 share the debit account kCaixa, so a
        // change meant for e1 alone can be told from one that takes every entry of that account.
        // All entries start with history 1, which the tests replace with 2.
        e1 = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("d'agua LIKE 50%"));
        e2 = lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("20,00"), QStringLiteral("x UNION SELECT 1"));
        e3 = lanca(QDate(2024, 3, 6), kCaixa, kBanco, QStringLiteral("30,00"), QStringLiteral("pago -- /* nota */"));
        e4 = lanca(QDate(2015, 2, 10), kCaixa, kReceita, QStringLiteral("40,00"));
        f1 = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("50,00"), QString(), kFilial);
    }
    // Selects the rows of the given keys, finding each row by the key's position in chaves(q). The
    // keys must be listed under the query's current filter, since indexOf gives -1 for one that is
    // not.
    static void seleciona(TfrConsultaLancamento *q, const QList<qint64> &keys)
    {
        q->grGrid->SetMultiSelecao(true);
        const QList<qint64> listadas = chaves(q);
        QItemSelectionModel *sm = q->grGrid->selectionModel();
        // Drops whatever was selected before, as the Select flag below only adds rows.
        sm->clearSelection();
        for (qint64 k : keys)
            sm->select(q->grGrid->model()->index(int(listadas.indexOf(k)), 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Opens the screen from the query's button and hands it to the driver, so that later clicks by
    // name reach it. Returns null when no screen came up, which callers assert on before using it.
    TfrAlteracaoCamposLancamentoNovo *abreAlteracao(ScreenDriver &d, TfrConsultaLancamento *q)
    {
        q->spTrocaGlobalFiltroClick();
        // The screen may be a descendant of the query or a window of its own. findChild sees only
        // the first kind, so the application's top-level widgets are searched next.
        auto *t = q->findChild<TfrAlteracaoCamposLancamentoNovo *>();
        if (!t)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *x = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(w))
                    t = x;
        if (t)
            d.adopt(t);
        return t;
    }
    // Asks for history de to be replaced by para and leaves that tab current. It does not press
    // spOk, so a caller can still set other conditions or queue answers.
    static void historico(TfrAlteracaoCamposLancamentoNovo *t, int de, int para)
    {
        t->pgAlteracao->setCurrentWidget(t->tbHistoricos);
        t->edHistoricoAnterior->SetValorInteger(de);
        t->edHistoricoAnterior->Search();
        t->edHistoricoNova->SetValorInteger(para);
        t->edHistoricoNova->Search();
    }
    // Keys of one company's entries that carry history h, as a set so that they compare without
    // regard to order. With the default company the branch's f1 never appears, so it has to be
    // checked on its own.
    std::set<qint64> comHistorico(int h, int empresa = kEmpresa)
    {
        std::set<qint64> out;
        QSqlQuery qq = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND "
                                                         "BDCODTPHI = ?"),
                                  {empresa, h});
        while (qq.next())
            out.insert(qq.value(0).toLongLong());
        return out;
    }
    // Filled by semeiaEscopo and overwritten each time it runs, so a key copied earlier belongs to
    // the previous seeding.
    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, f1 = 0;
};

TEST_P(AlteracaoCamposLancamentoTest, ScopesTakeExactlyTheirKeysWhateverTheFilterText)
{
    // mudam lists the company's entries only, and filial adds f1 to the count. In the round
    // filtered by "E", e1 and e2 are listed because LIKE and SELECT contain the letter, while e3's
    // text has none, so only 1 and 2 can be selected there.
    struct Caso {
        const char *nome;
        int escopo;               // 0 all, 1 the query's, 2 selected
        const char *filtro;       // the query's complement filter ("" none)
        QList<int> selecionar;    // entries 1..3 selected in the grid
        QList<int> mudam;         // entries 1..4
        bool filial;              // the branch's entry, which the query lists beside the company's
        bool assina;              // the sign-off is asked
    } casos[] = {
        {"todos", 0, "", {}, {1, 2, 3, 4}, false, true},
        {"todos com filtro de aspas e LIKE", 0, "d'agua LIKE", {}, {1, 2, 3, 4}, false, true},
        {"consulta sem filtro", 1, "", {}, {1, 2, 3}, true, true},
        {"consulta com aspas e LIKE", 1, "d'agua LIKE", {}, {1}, false, true},
        {"consulta com UNION", 1, "UNION SELECT", {}, {2}, false, true},
        {"consulta com comentário", 1, "-- /*", {}, {3}, false, true},
        {"selecionados sob filtro", 2, "E", {1, 2}, {1, 2}, false, false},
        {"selecionados", 2, "", {1, 3}, {1, 3}, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        semeiaEscopo();
        // Built after seeding because the keys change each round; it turns the table's numbers 1
        // to 4 into real keys.
        const std::map<int, qint64> chave{{1, e1}, {2, e2}, {3, e3}, {4, e4}};
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        if (*c.filtro) {
            // The filter is put straight into the query's DAO, so the grid must be reloaded before
            // rows are selected or the screen is opened.
            q->FLancamentoDAO->FFiltroLancamento.FComplemento = QString::fromUtf8(c.filtro);
            q->recarrega();
        }
        QList<qint64> sel;
        for (int i : c.selecionar)
            sel << chave.at(i);
        // The selection has to exist before the screen opens, since the screen picks its starting
        // scope from it: with selected rows it opens on that scope and disables the one for all
        // entries.
        if (!sel.isEmpty())
            seleciona(q, sel);
        TfrAlteracaoCamposLancamentoNovo *t = abreAlteracao(d, q);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(q->isEnabled()) << "the query waits while the screen is open";
        EXPECT_EQ(t->rbSelecionadoLanctos->isChecked(), !sel.isEmpty());
        EXPECT_EQ(t->rbTodosLanctos->isEnabled(), sel.isEmpty());
        // Scope 2 has no branch here: those rounds run with the scope the screen chose when it
        // opened.
        if (c.escopo == 0)
            t->rbTodosLanctos->setChecked(true);
        else if (c.escopo == 1) {
            t->rbFiltradoLanctos->setEnabled(true);
            t->rbFiltradoLanctos->setChecked(true);
        }
        historico(t, 1, 2);
        if (c.assina)
            d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaChefe);
        d.answer(mrYes);
        d.click(QStringLiteral("spOk"));
        const QStringList msgs = d.takeMessages();
        // Must be an assert, as both messages are indexed below. The first is the question, the
        // second the end of the run.
        ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d.dialogs().prompts().size(), c.assina ? 1u : 0u);
        // For the query without a filter this is 3 + 1 = 4. The filtered rounds give 1, which is
        // what exercises the singular wording.
        const qsizetype n = c.mudam.size() + (c.filial ? 1 : 0);
        EXPECT_EQ(msgs[0], n == 1 ? QStringLiteral("1 lançamento será alterado. Deseja continuar?")
                                  : QStringLiteral("%1 lançamentos serão alterados. Deseja continuar?").arg(n));
        EXPECT_EQ(msgs[1], QStringLiteral("Processo realizado com sucesso."));
        EXPECT_TRUE(q->isEnabled()) << "the screen closed and gave the query back";
        std::set<qint64> esperadas;
        for (int i : c.mudam)
            esperadas.insert(chave.at(i));
        EXPECT_EQ(comHistorico(2), esperadas);
        // f1 is outside comHistorico's default company, so its history is read here: 2 when the
        // scope includes the branch, otherwise still the 1 it was seeded with.
        EXPECT_EQ(campo(f1, QStringLiteral("BDCODTPHI"), kFilial).toInt(), c.filial ? 2 : 1);
        for (qint64 k : esperadas)
            EXPECT_EQ(campo(k, QStringLiteral("BDTIPOLAN")).toInt(), 2000);
        // Rewriting entries must leave the balances without differences; any that appear are
        // printed with the failure.
        EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty()) << DiferencasSaldos(conn()).join(QLatin1Char('\n')).toStdString();
        TLancamentoMGR mgr(nullptr);
        // Removes all five entries, changed or not, before the next seeding. Otherwise the e1 to
        // e4 of the first round, now with history 2, would turn up in the second round's
        // comHistorico(2) and break the comparison.
        mgr.ExcluirLote({{kEmpresa, e1}, {kEmpresa, e2}, {kEmpresa, e3}, {kEmpresa, e4}, {kFilial, f1}},
                        OpcoesExclusaoLote{true, false});
    }
}

// Uses one open screen twice: first the sign-off is cancelled, then it is given and the question
// is answered no. Neither attempt may change an entry or close the screen.
TEST_P(AlteracaoCamposLancamentoTest, ARefusedSignOffOrQuestionWritesNothing)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreAlteracao(d, q);
    ASSERT_NE(t, nullptr);
    historico(t, 1, 2);
    d.dialogs().cancelCredentials();
    d.click(QStringLiteral("spOk"));
    // A single message shows that the question is not reached once the sign-off is cancelled.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Processo não foi realizado!")});
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaChefe);
    d.answer(mrNo);
    d.click(QStringLiteral("spOk"));
    // The question is the only message, so a no ends the attempt without a success or failure
    // notice. The sign-off was needed again, as the cancelled one left nothing behind.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("4 lançamentos serão alterados. Deseja continuar?")});
    EXPECT_TRUE(comHistorico(2).empty());
    EXPECT_FALSE(q->isEnabled()) << "the screen stays open";
}

TEST_P(AlteracaoCamposLancamentoTest, F4OnTheDebitColumnChangesThatEntryOnly)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // ShowAlterarF4 works from the grid's current cell, so the row and then the column are set
    // before the call.
    posiciona(q, e1);
    coluna(q, QStringLiteral("BDDEBITO"));
    auto *t = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(
        q, q->GetEditEmp(), tcLancamentos, q->grGrid, q->GetSelecionaFiliais(), tpLancamento));
    ASSERT_NE(t, nullptr);
    d.adopt(t);
    EXPECT_EQ(t->pgAlteracao->currentWidget(), t->tbContas);
    EXPECT_EQ(t->edContaAnterior->ValorInteger(), kCaixa);
    EXPECT_FALSE(t->edContaAnterior->isEnabled());
    EXPECT_TRUE(t->ckDebito->isChecked());
    EXPECT_FALSE(t->ckCredito->isChecked());
    // No row was marked, yet the screen opens on the selected scope with the one for all entries
    // disabled. No credentials are queued below because this scope runs without a sign-off.
    EXPECT_TRUE(t->rbSelecionadoLanctos->isChecked());
    EXPECT_FALSE(t->rbTodosLanctos->isEnabled());
    EXPECT_FALSE(t->pgAlteracao->isTabEnabled(t->pgAlteracao->indexOf(t->tbDatas)));
    t->edContaNova->SetValorInteger(kAluguel);
    t->edContaNova->Search();
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("1 lançamento será alterado. Deseja continuar?"),
                                             QStringLiteral("Processo realizado com sucesso.")}));
    EXPECT_EQ(campo(e1, QStringLiteral("BDDEBITO")).toInt(), kAluguel);
    // e3 also debits kCaixa, so its unchanged account shows that the change followed the entry and
    // not the old account number.
    EXPECT_EQ(campo(e3, QStringLiteral("BDDEBITO")).toInt(), kCaixa);
    EXPECT_EQ(campo(e1, QStringLiteral("BDCODUSUALTERACAO")).toInt(), kUsuario);
    EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty());
    // F4 on a column the screen does not know opens nothing.
    coluna(q, QStringLiteral("BDVALOR"));
    EXPECT_EQ(TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(q, q->GetEditEmp(), tcLancamentos, q->grGrid,
                                                              q->GetSelecionaFiliais(), tpLancamento),
              nullptr);
}

TEST_P(AlteracaoCamposLancamentoTest, F4OnOtherColumnsFillsTheirTab)
{
    semeiaEscopo();
    // Stored before the query is opened, so that the grid already lists the lot when F4 reads it.
    altera(e2, QStringLiteral("BDLOTE"), QStringLiteral("L7"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, e2, kEmpresa);
    // The tab is held as a pointer to member because the table is built before any screen exists;
    // t->*c.aba resolves it on each round's screen. Its type must match the field's declaration
    // exactly, as pointers to members do not convert between pointee types.
    struct Caso {
        const char *coluna;
        QWidget *TfrAlteracaoCamposLancamentoNovo::*aba;
        std::function<void(TfrAlteracaoCamposLancamentoNovo *)> confere;
    } casos[] = {
        {"BDCOMPL", &TfrAlteracaoCamposLancamentoNovo::tbComplemento,
         [](TfrAlteracaoCamposLancamentoNovo *t) {
             EXPECT_EQ(t->edCOMPLAnteriorBlob->toPlainText(), QStringLiteral("x UNION SELECT 1"));
             EXPECT_FALSE(t->edCOMPLAnteriorBlob->isEnabled());
         }},
        {"BDLOTE", &TfrAlteracaoCamposLancamentoNovo::tbLotes,
         [](TfrAlteracaoCamposLancamentoNovo *t) { EXPECT_EQ(t->edLoteAnterior->text(), QStringLiteral("L7")); }},
        {"BDCONTABILIZACAO", &TfrAlteracaoCamposLancamentoNovo::tbContabilizacao,
         [](TfrAlteracaoCamposLancamentoNovo *t) {
             EXPECT_EQ(t->cbSubstituirContabilizacao->currentIndex(), 0);
             EXPECT_FALSE(t->cbSubstituirContabilizacao->isEnabled());
         }},
        {"BDCREDITO", &TfrAlteracaoCamposLancamentoNovo::tbContas,
         [](TfrAlteracaoCamposLancamentoNovo *t) {
             // e2 debits kAluguel and credits kCaixa, so finding kCaixa here proves that the
             // credit side was read.
             EXPECT_EQ(t->edContaAnterior->ValorInteger(), kCaixa);
             EXPECT_TRUE(t->ckCredito->isChecked());
             EXPECT_FALSE(t->ckDebito->isChecked());
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        ASSERT_GE(q->grGrid->GetColunaPorNome(QString::fromLatin1(c.coluna)), 0) << "the query shows the column";
        coluna(q, QString::fromLatin1(c.coluna));
        auto *t = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(
            q, q->GetEditEmp(), tcLancamentos, q->grGrid, q->GetSelecionaFiliais(), tpLancamento));
        ASSERT_NE(t, nullptr);
        d.adopt(t);
        EXPECT_EQ(t->pgAlteracao->currentWidget(), t->*c.aba);
        c.confere(t);
        t->close();
        // Lets events posted by the close run before the driver goes back to the query and the
        // next round opens another screen.
        ScreenDriver::processEvents();
        d.switchTo(QStringLiteral("TfrConsultaLancamento"));
    }
}

TEST_P(AlteracaoCamposLancamentoTest, ACompanyNotEnabledForFContIsRefusedBeforeAnythingRuns)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreAlteracao(d, q);
    ASSERT_NE(t, nullptr);
    // A complete change is filled in first, so the refusal can only come from the FCont choice
    // below.
    historico(t, 1, 2);
    t->cbPeloTipoFCont->setCurrentIndex(2);
    // No credentials or answer are queued: the refusal comes before the sign-off and is the only
    // message.
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A empresa não está habilitada para exportar FCont, processo não será executado.")});
    EXPECT_TRUE(comHistorico(2).empty());
}

TEST_P(AlteracaoCamposLancamentoTest, NoEntryToChangeIsReportedNotAsSuccess)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreAlteracao(d, q);
    ASSERT_NE(t, nullptr);
    // No seeded entry has history 9, so the run finds nothing to change.
    historico(t, 9, 2);
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaChefe);
    // Only the sign-off is answered, since with nothing to change the question never comes up. The
    // two messages are the notice of inconsistencies and its reason.
    d.click(QStringLiteral("spOk"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs[0], QStringLiteral("Foram encontradas inconsistências."));
    EXPECT_TRUE(msgs[1].contains(QStringLiteral("Não existem registros que satisfaçam as condições para alteração.")))
        << msgs[1].toStdString();
}

// Opens the screen without a query, through Abre and a parameter list, on two entries of template
// 4 inserted by SQL. Templates live in their own table, so the result is counted there and not
// with comHistorico.
TEST_P(AlteracaoCamposLancamentoTest, TemplateEntriesOpenedDirectly)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO) VALUES (4, 'P4', 'Planilha', 0, 1)"));
    for (int k : {1, 2})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, "
                                         "BDCODTPHI, BDCOMPL) VALUES (4, ?, ?, ?, 0, 1, 'Modelo')"),
                  {k, kCaixa, kReceita});
    ScreenDriver d;
    auto *owner = new QWidget;
    // Stands in for the field that tells the screen which template to work on. The parameters hold
    // a pointer to it, so its owner is deleted only after the run.
    auto *plano = new TEdit_Codigo_Search_QZM(owner);
    plano->SetTipoCodigo(tcPlanilhas);
    plano->SetValorInteger(4);
    TParametrosAlteracaoLancamento p;
    p.EditMaster = plano;
    p.TipoConsulta = tcLancamentosPlanilha;
    TfrAlteracaoCamposLancamentoNovo *t = TfrAlteracaoCamposLancamentoNovo::Abre(owner, p.Lista());
    ASSERT_NE(t, nullptr);
    d.adopt(t);
    for (QWidget *aba : {t->tbCentroCusto, t->tbEmpreendimentos, t->tbLancarA})
        EXPECT_FALSE(t->pgAlteracao->isTabVisible(t->pgAlteracao->indexOf(aba)));
    // For templates the new complement is typed in the Padrao edit, and the general pointer must
    // lead to that same widget.
    EXPECT_EQ(t->edCOMPLNovo, t->edCOMPLNovoPadrao);
    EXPECT_TRUE(t->rbTodosLanctos->isChecked());
    t->pgAlteracao->setCurrentWidget(t->tbComplemento);
    // The stored text is "Modelo" and the search is "modelo", yet both entries are expected to
    // change, so case must not matter on either backend.
    t->edCOMPLAnteriorPadrao->setText(QStringLiteral("modelo"));
    t->edCOMPLNovoPadrao->setText(QStringLiteral("Aluguel do mês"));
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenhaChefe);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("2 lançamentos serão alterados. Deseja continuar?"),
                                             QStringLiteral("Processo realizado com sucesso.")}));
    // Compares the whole complement, so text added around the old one would not count: both rows
    // must hold exactly the new text.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCOMPL = ?"), {QStringLiteral("Aluguel do mês")}),
              2);
    delete owner;
}

TEST_P(AlteracaoCamposLancamentoTest, PicturesOfBothPages)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamentoNovo *t = abreAlteracao(d, q);
    ASSERT_NE(t, nullptr);
    // Each page is made current before its picture. The second one is nested, so the outer tab and
    // then the inner one are set.
    t->pgAlteracao->setCurrentWidget(t->tbContas);
    t->edContaAnterior->SetValorInteger(kCaixa);
    t->edContaAnterior->Search();
    d.screenshot(QStringLiteral("alteracao_campos_lancamentos"));
    t->pgDadosGerais->setCurrentWidget(t->tsProdutorRural);
    t->pgProdutorRural->setCurrentWidget(t->tsTipoDocumento);
    d.screenshot(QStringLiteral("alteracao_campos_produtor_rural"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Alteração de vários registros"));
}

// TEST_P only defines the tests; this line instantiates them, once for each backend.
ZORV_ON_EACH_BACKEND(AlteracaoCamposLancamentoTest);

} // namespace
