// The substitution of entry data, driven from the entry query as a user
// does: which entries each scope, tab and side changes, the branch left
// alone, the question with the count, the refusals, the entries left out,
// and the query refreshed afterwards.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uSubistituirLancamentos.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QItemSelectionModel>
#include <QTabWidget>

#include <map>

using namespace zorv;
using namespace zorv::test;

namespace {

// Drives the substitution screen from an open entry query over five seeded entries. The entries
// differ in month, side, batch and company, so that a wrong scope or filter shows up as a wrong
// count or as a changed entry that should have kept its values.
class SubstituirLancamentosTest : public ConsultaLancamentoFixture {
protected:
    // No seeded entry uses this account, so finding it afterwards proves that the substitution
    // wrote it.
    static constexpr int kNova = kFornecedores;
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // The registry outlives a single test, so the registration is skipped once it has been
        // done.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrSubistituirLancamentos")))
            uSubistituirLancamentos_Initialization();
    }
    // e1..e3 in the query's month, e4 long before it, f1 in the branch.
    void semeia4()
    {
        // This entry debits Caixa and credits Receita, so replacing Caixa by Receita on the debit
        // side would leave both sides equal. The refusal test relies on that.
        e1 = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"));
        // The one entry with Caixa on the credit side, which separates the debit cases from the
        // credit ones.
        e2 = lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("20,00"), QString(), kEmpresa, 1,
                   {{1, 0, 1, Currency::parse(QStringLiteral("5,00")), 0}});
        // Shares its date with e2 but debits Caixa, so a filter on date and debit account together
        // leaves just this one.
        e3 = lanca(QDate(2024, 3, 5), kCaixa, kBanco, QStringLiteral("30,00"));
        // Matches the same account filters as e1 but lies outside the query's month, so it tells
        // the scope of all entries from the scope of the query.
        e4 = lanca(QDate(2015, 2, 10), kCaixa, kReceita, QStringLiteral("40,00"));
        // Repeats the date and accounts of e1 in the branch, so that nothing but the company keeps
        // it out of a substitution.
        f1 = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("50,00"), QString(), kFilial);
        // The batch is set on e1 alone, so a search for A1 must find a single entry.
        altera(e1, QStringLiteral("BDLOTE"), QStringLiteral("A1"));
    }
    TfrSubistituirLancamentos *abreSubstituicao(ScreenDriver &d, TfrConsultaLancamento *q)
    {
        // The form is created by its registered name with the query as owner, which is where the
        // substitution gets its entries from. The cast gives null when the form is missing or of
        // another type, and tests check that before using it.
        auto *s = qobject_cast<TfrSubistituirLancamentos *>(
            TPackagesUtil::CarregaForm(q, QStringLiteral("TfrSubistituirLancamentos")));
        // Once adopted, the form becomes the driver's current screen, which digita() and the
        // button clicks rely on.
        if (s)
            d.adopt(s);
        return s;
    }
    static void seleciona(TfrConsultaLancamento *q, const QList<qint64> &keys)
    {
        // Multiple selection must be on before rows are added, or the grid could not hold more
        // than one.
        q->grGrid->SetMultiSelecao(true);
        // A key's position in this list is also its row in the grid. The keys passed in must be
        // listed, since indexOf gives -1 for others and no row would be selected.
        const QList<qint64> listadas = chaves(q);
        QItemSelectionModel *sm = q->grGrid->selectionModel();
        sm->clearSelection();
        // Select without clearing adds each row to the earlier ones, and Rows extends the
        // selection over the full width of the grid.
        for (qint64 k : keys)
            sm->select(q->grGrid->model()->index(int(listadas.indexOf(k)), 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Types into an edit of a tab, bringing its tab to the front first.
    static void digita(ScreenDriver &d, const QString &nome, const QString &texto)
    {
        auto *s = qobject_cast<TfrSubistituirLancamentos *>(d.screen());
        QWidget *w = d.find(nome);
        // Climbs from the edit through its parents until it reaches a widget that is a page of the
        // tab control, then shows that page. An edit outside the tabs matches no page and leaves
        // the current tab as it is.
        for (QWidget *p = w; s && p; p = p->parentWidget())
            if (s->pcDadosFiltro->indexOf(p) >= 0)
                s->pcDadosFiltro->setCurrentWidget(p);
        d.type(w, texto);
    }
    // The key alone does not identify an entry, so the company goes with it. Entries of the branch
    // need kFilial passed explicitly.
    int deb(qint64 k, int emp = kEmpresa) { return campo(k, QStringLiteral("BDDEBITO"), emp).toInt(); }
    int cre(qint64 k, int emp = kEmpresa) { return campo(k, QStringLiteral("BDCREDITO"), emp).toInt(); }

    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, f1 = 0;
};

TEST_P(SubstituirLancamentosTest, ScopeTabsAndSidesChangeExactlyTheEntriesThatCarryTheOldValues)
{
    // One row of the table: what to type, in which scope, and which entries must change. An empty
    // text or a zero means that tab is left untouched.
    struct Caso {
        const char *nome;
        int escopo;                 // rgLacamentos
        QList<int> selecionar;      // entries (1..3) selected in the grid
        const char *data, *dataPor; // "Datas"
        // The side is 0 for debit, 1 for credit and 2 for both. Rows that do not use the account
        // tab carry -1, and the control is then not set.
        int conta, lado;            // "Contas" (to kNova)
        int historico, historicoPor;
        // An empty new batch is a valid request when the old one is given: it clears the batch
        // instead of being refused as incomplete.
        const char *lote, *lotePor;
        QList<int> mudam;           // entries (1..4) changed
    } casos[] = {
        {"todos, débito", asTodos, {}, "", "", kCaixa, 0, 0, 0, "", "", {1, 3, 4}},
        {"consulta, débito", asConsulta, {}, "", "", kCaixa, 0, 0, 0, "", "", {1, 3}},
        {"consulta, crédito", asConsulta, {}, "", "", kCaixa, 1, 0, 0, "", "", {2}},
        {"selecionados, débito e crédito", asSelecionados, {1, 2}, "", "", kCaixa, 2, 0, 0, "", "", {1, 2}},
        {"todos, data e conta juntas", asTodos, {}, "05032024", "20032024", kCaixa, 0, 0, 0, "", "", {3}},
        {"todos, histórico", asTodos, {}, "", "", 0, -1, 1, 2, "", "", {1, 2, 3, 4}},
        {"consulta, lote esvaziado", asConsulta, {}, "", "", 0, -1, 0, 0, "A1", "", {1}},
        {"selecionados, data", asSelecionados, {2, 3}, "05032024", "06032024", 0, -1, 0, 0, "", "", {2, 3}},
    };
    // Filled tabs combine, and an entry must match them all. With date 05/03 and debit Caixa, e1
    // has the account but not the date, e2 has the date but debits Aluguel, and e3 alone meets
    // both.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case seeds its own entries, and the end of the loop deletes them, so changes from
        // one case cannot feed the next.
        semeia4();
        // Gives the entry numbers used in the table their real keys, which differ from case to
        // case.
        const std::map<int, qint64> chave{{1, e1}, {2, e2}, {3, e3}, {4, e4}};
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        ASSERT_FALSE(chaves(q).contains(e4)) << "the query lists only its month";
        QList<qint64> sel;
        for (int i : c.selecionar)
            sel << chave.at(i);
        // The selection has to be made before the substitution opens, because the screen picks its
        // starting scope from it.
        if (!sel.isEmpty())
            seleciona(q, sel);
        TfrSubistituirLancamentos *s = abreSubstituicao(d, q);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(q->isEnabled()) << "the query waits while the screen is open";
        // With two entries selected the screen starts on the selected ones; with none it starts on
        // the entries of the query. The case then sets its own scope.
        EXPECT_EQ(s->rgLacamentos->ItemIndex(), sel.size() > 1 ? int(asSelecionados) : int(asConsulta));
        s->rgLacamentos->SetItemIndex(c.escopo);
        // Tests the first character, so an empty text skips the tab.
        if (*c.data) {
            digita(d, QStringLiteral("edData"), QString::fromLatin1(c.data));
            digita(d, QStringLiteral("edDataPor"), QString::fromLatin1(c.dataPor));
        }
        if (c.conta) {
            digita(d, QStringLiteral("edConta"), QString::number(c.conta));
            digita(d, QStringLiteral("edContaPor"), QString::number(kNova));
            s->rgTipoConta->SetItemIndex(c.lado);
        }
        if (c.historico) {
            digita(d, QStringLiteral("edCODTPHI"), QString::number(c.historico));
            digita(d, QStringLiteral("edCODTPHIPor"), QString::number(c.historicoPor));
        }
        // The decision rests on the old batch alone. The new one may be empty, and typing it empty
        // is part of the case.
        if (*c.lote) {
            digita(d, QStringLiteral("edLote"), QString::fromLatin1(c.lote));
            digita(d, QStringLiteral("edLotePor"), QString::fromLatin1(c.lotePor));
        }
        // The values before the run, from which the expected ones are derived. Unchanged entries
        // are compared with them too.
        struct Antes {
            int deb, cre, hist;
            QDate data;
            QVariant lote;
        };
        std::map<int, Antes> antes;
        for (const auto &[i, k] : chave)
            antes[i] = {deb(k), cre(k), campo(k, QStringLiteral("BDCODTPHI")).toInt(),
                        Dialect::toDate(campo(k, QStringLiteral("BDDATA"))), campo(k, QStringLiteral("BDLOTE"))};
        // The answer is queued before the click, since the confirmation comes up while the click
        // is still being handled.
        d.answer(mrYes);
        d.click(QStringLiteral("BitBtn3"));
        const QStringList msgs = d.takeMessages();
        // Two messages are expected in order: the question with the count and the final result. A
        // refusal would leave a different number, and its text is printed on failure.
        ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
        // The wording has a singular form, so a case that changes one entry expects another
        // sentence.
        EXPECT_EQ(msgs[0], c.mudam.size() == 1
                               ? QStringLiteral("Será alterado 1 lançamento. Deseja continuar?")
                               : QStringLiteral("Serão alterados %1 lançamentos. Deseja continuar?").arg(c.mudam.size()));
        EXPECT_EQ(msgs[1], QStringLiteral("Lançamentos alterados: %1.").arg(c.mudam.size()));
        EXPECT_TRUE(q->isEnabled()) << "the screen closed and gave the query back";
        // The loop covers the four entries and not just the changed ones, so an entry altered by
        // mistake also fails the case.
        for (const auto &[i, k] : chave) {
            const bool muda = c.mudam.contains(i);
            const Antes &a = antes[i];
            int esperaDeb = a.deb, esperaCre = a.cre;
            if (muda && c.conta) {
                // A side changes just where it held the old account. With both sides requested, e1
                // gets the new account as debit and keeps Receita as credit, while e2 keeps
                // Aluguel and gets the new account as credit.
                if ((c.lado == 0 || c.lado == 2) && a.deb == c.conta)
                    esperaDeb = kNova;
                if ((c.lado == 1 || c.lado == 2) && a.cre == c.conta)
                    esperaCre = kNova;
            }
            EXPECT_EQ(deb(k), esperaDeb) << "entry " << i;
            EXPECT_EQ(cre(k), esperaCre) << "entry " << i;
            EXPECT_EQ(campo(k, QStringLiteral("BDCODTPHI")).toInt(), muda && c.historico ? c.historicoPor : a.hist)
                << "entry " << i;
            // The stored date goes through Dialect::toDate so that the comparison works on a QDate
            // whichever backend returned it.
            EXPECT_EQ(Dialect::toDate(campo(k, QStringLiteral("BDDATA"))),
                      muda && *c.data ? QDate::fromString(QString::fromLatin1(c.dataPor), QStringLiteral("ddMMyyyy")) : a.data)
                << "entry " << i;
            if (muda && *c.lote) {
                // A cleared batch is stored as NULL, not as an empty text.
                EXPECT_TRUE(campo(k, QStringLiteral("BDLOTE")).isNull()) << "entry " << i;
            }
            // The user who made the change is recorded on changed entries. On the others the
            // column is still empty and reads as 0.
            EXPECT_EQ(campo(k, QStringLiteral("BDCODUSUALTERACAO")).toInt(), muda ? kUsuario : 0) << "entry " << i;
        }
        // The branch's entry carries every old value and is never touched.
        EXPECT_EQ(deb(f1, kFilial), kCaixa);
        EXPECT_EQ(campo(f1, QStringLiteral("BDCODTPHI"), kFilial).toInt(), 1);
        // The query shows the entries as they are now.
        if (c.conta && c.lado == 0 && c.escopo == asConsulta) {
            // Without the refresh, the query's data set would still hold Caixa as the debit of e1.
            ASSERT_TRUE(q->FLancamentoDAO->DataSet().Locate(QStringLiteral("BDCODEMP;BDCHAVE"), {kEmpresa, e1}));
            EXPECT_EQ(q->FLancamentoDAO->FN("BDDEBITO").AsInteger(), kNova);
        }
        // Moving an entry to another account or date also moves its amounts, so the stored
        // balances must still agree with the entries.
        EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty()) << DiferencasSaldos(conn()).join(QLatin1Char('\n')).toStdString();
        TLancamentoMGR mgr(nullptr);
        // Leftovers would be counted by the later cases whose scope is all entries: the history
        // case expects exactly 4, and earlier seeds with the same history would raise that number.
        mgr.ExcluirLote({{kEmpresa, e1}, {kEmpresa, e2}, {kEmpresa, e3}, {kEmpresa, e4}, {kFilial, f1}},
                        OpcoesExclusaoLote{true, false});
    }
}

TEST_P(SubstituirLancamentosTest, RefusesIncompleteTabsBeforeAnythingRuns)
{
    // Seeding once is enough here, because no case is allowed to change an entry.
    semeia4();
    // Each case fills the screen incompletely and names the refusal it expects. An empty message
    // marks the case that passes the screen's own checks and is refused later, by the bulk
    // alteration.
    struct Caso {
        const char *nome;
        std::function<void(ScreenDriver &, TfrSubistituirLancamentos *)> preenche;
        QString mensagem;
    } casos[] = {
        {"nada", [](ScreenDriver &, TfrSubistituirLancamentos *) {},
         QStringLiteral("Preencha o valor a substituir em ao menos uma das abas.")},
        {"data sem a nova",
         [](ScreenDriver &d, TfrSubistituirLancamentos *) { digita(d, QStringLiteral("edData"), QStringLiteral("04032024")); },
         QStringLiteral("Informe a nova data em \"Por data:\".")},
        {"conta sem a nova",
         [](ScreenDriver &d, TfrSubistituirLancamentos *s) {
             digita(d, QStringLiteral("edConta"), QString::number(kCaixa));
             // The side is chosen so that the new account is the one thing still missing.
             s->rgTipoConta->SetItemIndex(0);
         },
         QStringLiteral("Informe a nova conta em \"Por conta:\".")},
        {"conta sem lado",
         [](ScreenDriver &d, TfrSubistituirLancamentos *) {
             // Both accounts are given and the side is left unset, so the refusal can come from
             // nothing but the side.
             digita(d, QStringLiteral("edConta"), QString::number(kCaixa));
             digita(d, QStringLiteral("edContaPor"), QString::number(kBanco));
         },
         QStringLiteral("Escolha se a conta será substituída a débito, a crédito ou a débito e crédito.")},
        {"histórico sem o novo",
         [](ScreenDriver &d, TfrSubistituirLancamentos *) { digita(d, QStringLiteral("edCODTPHI"), QStringLiteral("1")); },
         QStringLiteral("Informe o novo histórico em \"Por histórico:\".")},
        {"conta que deixa débito e crédito iguais",
         [](ScreenDriver &d, TfrSubistituirLancamentos *s) {
             digita(d, QStringLiteral("edConta"), QString::number(kCaixa));
             digita(d, QStringLiteral("edContaPor"), QString::number(kReceita));
             s->rgTipoConta->SetItemIndex(0);
             // This case is complete as far as the tabs go, so it reaches the confirmation and
             // needs an answer.
             d.answer(mrYes);
         },
         QString()},
    };
    // Takes the first eight columns of the entry table as text, ordered by company and key, so
    // that two snapshots can be compared as plain lists.
    const QStringList antes = [&] {
        QStringList out;
        QSqlQuery r = Sql::query(conn(), QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN ORDER BY BDCODEMP, BDCHAVE"));
        while (r.next())
            for (int i = 0; i < 8; ++i)
                out << r.value(i).toString();
        return out;
    }();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        TfrSubistituirLancamentos *s = abreSubstituicao(d, q);
        ASSERT_NE(s, nullptr);
        // The dates open empty.
        EXPECT_FALSE(s->edData->GetData().isValid());
        EXPECT_FALSE(s->edDataPor->GetData().isValid());
        // No side is preselected, which forces the user to choose one before an account can be
        // replaced.
        EXPECT_EQ(s->rgTipoConta->ItemIndex(), -1);
        c.preenche(d, s);
        d.click(QStringLiteral("BitBtn3"));
        const QStringList msgs = d.takeMessages();
        // The first message is the confirmation already answered with yes, so the refusal is the
        // second.
        if (c.mensagem.isEmpty()) {
            // The bulk alteration refuses the new image (e1 would debit and credit Receita).
            ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(msgs[1].contains(QStringLiteral("são a mesma"))) << msgs[1].toStdString();
        } else {
            EXPECT_EQ(msgs, QStringList{c.mensagem});
        }
        EXPECT_TRUE(s->isVisible()) << "a refusal keeps the screen open";
        QStringList depois;
        QSqlQuery r = Sql::query(conn(), QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN ORDER BY BDCODEMP, BDCHAVE"));
        while (r.next())
            for (int i = 0; i < 8; ++i)
                depois << r.value(i).toString();
        // The comparison also shows that the batch is all or nothing: e3 could have taken Receita
        // as its debit, but it stays as it was because e1 was refused.
        EXPECT_EQ(depois, antes);
    }
}

TEST_P(SubstituirLancamentosTest, LateDatedAndGeneratedEntriesAreLeftOutAndCounted)
{
    semeia4();
    // Marks e1 as late-dated, which takes it out of what the substitution may change.
    altera(e1, QStringLiteral("BDDATAEXTEMPORANEO"), QDate(2024, 3, 31));
    // The type is written straight to the table, making e3 look like an entry generated by another
    // routine.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTIPOLAN = 10 WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {kEmpresa, e3});
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrSubistituirLancamentos *s = abreSubstituicao(d, q);
    // With the scope of all entries, the debit of Caixa matches e1, e3 and e4 in this company. The
    // first two are left out, so the question must announce 1 change and 2 exclusions. The
    // branch's entry does not add to that count.
    s->rgLacamentos->SetItemIndex(asTodos);
    digita(d, QStringLiteral("edConta"), QString::number(kCaixa));
    digita(d, QStringLiteral("edContaPor"), QString::number(kNova));
    s->rgTipoConta->SetItemIndex(0);
    // No: nothing changes.
    d.answer(mrNo);
    // Answering no leaves the screen open with its fields filled, so the same button can be
    // clicked again below.
    d.click(QStringLiteral("BitBtn3"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Será alterado 1 lançamento. Ficarão de fora 2 lançamento(s) extemporâneo(s), de "
                                         "tipo gerado por outra rotina ou lançado(s) na filial. Deseja continuar?")});
    EXPECT_EQ(deb(e4), kCaixa);
    d.answer(mrYes);
    d.click(QStringLiteral("BitBtn3"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[1], QStringLiteral("Lançamentos alterados: 1."));
    EXPECT_EQ(deb(e4), kNova);
    // Confirming does not bring the excluded entries back in: they keep Caixa after the run.
    EXPECT_EQ(deb(e1), kCaixa);
    EXPECT_EQ(deb(e3), kCaixa);
}

TEST_P(SubstituirLancamentosTest, WithoutTheEntryQueryOrTheRightToChangeEntriesNothingRuns)
{
    semeia4();
    const QString semConsulta =
        QStringLiteral("A substituição de dados trabalha sobre a consulta de lançamentos; abra-a por ela.");
    {
        ScreenDriver d;
        // Created without an owner, the form has no query to work on.
        auto *s = qobject_cast<TfrSubistituirLancamentos *>(
            TPackagesUtil::CarregaForm(nullptr, QStringLiteral("TfrSubistituirLancamentos")));
        ASSERT_NE(s, nullptr);
        d.adopt(s);
        // Both history fields are filled so that the incomplete-tab refusal cannot hide the one
        // being tested.
        digita(d, QStringLiteral("edCODTPHI"), QStringLiteral("1"));
        digita(d, QStringLiteral("edCODTPHIPor"), QStringLiteral("2"));
        d.click(QStringLiteral("BitBtn3"));
        EXPECT_EQ(d.takeMessages(), QStringList{semConsulta});
    }
    // The right is granted on the entry screen, not on the substitution: the user may open entries
    // but not change them.
    PermissoesUsuario::GravaUsuario(conn(), kUsuario, QStringLiteral("TfrLancamento"), pmAcessar);
    // This switch is static, so it is turned off again below. Left on, it would apply permissions
    // in the tests that follow.
    TControleUsuario::SetAplicaPermissoes(true);
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        // The result is not needed, since digita() and click() reach the form through the driver.
        abreSubstituicao(d, q);
        digita(d, QStringLiteral("edCODTPHI"), QStringLiteral("1"));
        digita(d, QStringLiteral("edCODTPHIPor"), QStringLiteral("2"));
        d.click(QStringLiteral("BitBtn3"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Você não tem permissão para alterar lançamentos.")});
    }
    TControleUsuario::SetAplicaPermissoes(false);
    // The history is still 1 after both attempts, so neither refusal came after a write.
    EXPECT_EQ(campo(e1, QStringLiteral("BDCODTPHI")).toInt(), 1);
}

TEST_P(SubstituirLancamentosTest, Screenshot)
{
    semeia4();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrSubistituirLancamentos *s = abreSubstituicao(d, q);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Substituir dados"));
    // The screen opens on the batch tab, so the accounts tab has to be brought forward before the
    // picture is taken.
    EXPECT_EQ(s->pcDadosFiltro->tabText(s->pcDadosFiltro->currentIndex()), QStringLiteral("Lote"));
    s->pcDadosFiltro->setCurrentWidget(s->tsContas);
    digita(d, QStringLiteral("edConta"), QString::number(kCaixa));
    digita(d, QStringLiteral("edContaPor"), QString::number(kBanco));
    s->rgTipoConta->SetItemIndex(2);
    d.screenshot(QStringLiteral("substituir-dados"), s);
    // The fields are complete at this point, so the absence of messages and the unchanged debit
    // show that this button leaves without running the substitution.
    d.click(QStringLiteral("BitBtn4"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(deb(e1), kCaixa);
}

// Runs the tests above once for each database backend, which is why they are written with TEST_P.
ZORV_ON_EACH_BACKEND(SubstituirLancamentosTest);

} // namespace
