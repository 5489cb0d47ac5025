// The earlier bulk alteration screen, opened as its own entry points do
// (ShowAlterarF4 and the constructor) over the entry query and the
// template-entry query: the same input gives the current screen's result
// (entries, cost-centre splits, kept balances), its tab locking, its scope
// choices, its sign-off, its own checks and messages, and a failing run that
// leaves everything as it was.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uAlteracaoCamposLancamento.h"
#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "entry_maintenance/uConsultaLancPlanilhas.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

using namespace zorv;
using namespace zorv::test;

namespace {

// Runs the earlier bulk alteration screen against seeded entries and compares the database before
// and after. The usual path is to seed five entries, open the query, open the screen over it, fill
// the fields, queue the sign-off and the answer, click spOk, then read the messages and the rows.
// Sign-off and answer must be queued before the click, because the dialogs appear while it is
// handled. The tests refer to entries by their position in the seeded vector, so the seeding order
// is part of every expectation. This password is shared by the user created in SetUp and by each
// queued sign-off.
const QString kSenha = QStringLiteral("Chefe-123");

class AlteracaoCamposLancamentoAntigaTest : public ConsultaLancamentoFixture {
protected:
    // Adds what the replacements need as targets: a user who can sign off, history 3, whose text
    // ends in an asterisk, and participant 101, who takes the place of participant 100.
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        TUsuarioMGR::CriaUsuario(QStringLiteral("chefe"), kSenha, true);
        Sql::exec(conn(), QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                         "(1, 3, 'Pago conforme documento *', 'FALSE')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER) VALUES "
                                         "(101, 'Distribuidora Beta Ltda', 'BETA', '98.765.432/0001-10')"));
    }

    // Entries of the query's month: two of one transaction, a participant's
    // and two with cost-centre splits, one of which already holds centre 2.
    std::vector<qint64> semeiaEscopo()
    {
        // One split amount serves both split entries: the fourth takes 10,00 whole in centre 1,
        // the fifth divides its 20,00 into two halves of 10,00 between centres 1 and 2.
        const Currency dez = Currency::parse(QStringLiteral("10,00"));
        std::vector<qint64> k;
        // The complements of the first three entries hold a quote, a percent sign, SQL keywords
        // and comment marks. Later tests use them as filter or search text, so they must be
        // matched as plain text and each must find only its own entry.
        k.push_back(lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("d'agua LIKE 50%")));
        k.push_back(lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("20,00"), QStringLiteral("x UNION SELECT 1")));
        k.push_back(lanca(QDate(2024, 3, 4), kClientes, kBanco, QStringLiteral("30,00"), QStringLiteral("pago -- /* nota */")));
        k.push_back(lanca(QDate(2024, 3, 6), kAluguel, kBanco, QStringLiteral("10,00"), QString(), kEmpresa, 1,
                          {RateioCentroCusto{0, 1, 1, dez, 100}}));
        // Holding both centres makes this the conflict entry: replacing centre 1 by 2 would give
        // it centre 2 twice. The entry before it holds only centre 1 and can change.
        k.push_back(lanca(QDate(2024, 3, 6), kAluguel, kBanco, QStringLiteral("20,00"), QString(), kEmpresa, 1,
                          {RateioCentroCusto{0, 1, 1, dez, 50}, RateioCentroCusto{0, 1, 2, dez, 50}}));
        // The two entries of transaction 77 have different dates, 4 and 5 March, so a change of
        // date that looks for 4 March meets only one of them directly.
        altera(k[0], QStringLiteral("BDTRANSACAO"), 77);
        altera(k[1], QStringLiteral("BDTRANSACAO"), 77);
        altera(k[0], QStringLiteral("BDLOTE"), QStringLiteral("L1"));
        // The lot differs from the first entry's "L1" only in case, which the lot comparison
        // relies on.
        altera(k[2], QStringLiteral("BDLOTE"), QStringLiteral("l1"));
        altera(k[1], QStringLiteral("BDDCTO"), QStringLiteral("NF1"));
        altera(k[2], QStringLiteral("BDCODTERCEIROD"), 100);
        // The fourth entry is the only one with history 2. Replacing history 1 therefore concerns
        // the other four, which is where the expected count of 4 comes from.
        altera(k[3], QStringLiteral("BDCODTPHI"), 2);
        return k;
    }
    // What a run leaves of the entries, in seeding order: their columns and
    // their splits.
    QStringList retrato(const std::vector<qint64> &k)
    {
        // Builds one line of text per key, in the order given. The key itself is left out, so two
        // seedings with different keys can still be compared line by line.
        QStringList out;
        for (qint64 chave : k) {
            QSqlQuery q = Sql::query(
                conn(),
                QStringLiteral("SELECT BDDATA, BDLOTE, BDDEBITO, BDCREDITO, BDCODTPHI, BDCOMPL, BDDCTO, BDCONTABILIZACAO, "
                               "BDDLPA, BDCODTERCEIROD, BDCODTERCEIROC, BDTIPOLAN, BDVALOR FROM ZORV_EMPRESAS_TLAN "
                               "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                {kEmpresa, chave});
            QStringList linha;
            // The bound of 13 follows the column list above and must change with it. An entry that
            // no longer exists adds no columns, so its line differs from any earlier one.
            if (q.next())
                for (int i = 0; i < 13; ++i)
                    linha << (i == 0 ? Dialect::toDate(q.value(0)).toString(Qt::ISODate) : q.value(i).toString());
            // Sorting by side and centre keeps the text independent of the order in which the
            // splits were written; a changed centre, side or amount still shows.
            QSqlQuery r = Sql::query(conn(),
                                     QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE "
                                                    "BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                     {kEmpresa, chave});
            while (r.next())
                linha << QStringLiteral("cc%1/%2/%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
            out << linha.join(QLatin1Char('|'));
        }
        return out;
    }
    // Removes a whole seeding in one batch, so that the next round or case counts and changes only
    // its own five entries.
    void apaga(const std::vector<qint64> &k)
    {
        std::vector<std::pair<int, qint64>> chaves;
        for (qint64 c : k)
            chaves.emplace_back(kEmpresa, c);
        TLancamentoMGR mgr(nullptr);
        mgr.ExcluirLote(chaves, OpcoesExclusaoLote{true, false});
    }
    // Opens the earlier screen with the query as its owner. The company is passed only together
    // with a key; without one both are 0 and the scope comes from the query. The result can be
    // null, so callers assert it before use.
    TfrAlteracaoCamposLancamento *abreAntiga(ScreenDriver &d, TfrConsultaLancamento *q, TWControles campo = twcNenhum,
                                             qint64 chave = 0, const QString &valor = QString())
    {
        auto *t = TfrAlteracaoCamposLancamento::Exibe(new TfrAlteracaoCamposLancamento(
            q, q->GetEditEmp(), tcLancamentos, campo, chave, valor, chave ? kEmpresa : 0, q->GetSelecionaFiliais(), QString()));
        if (t)
            d.adopt(t);
        return t;
    }
    TfrAlteracaoCamposLancamentoNovo *abreNova(ScreenDriver &d, TfrConsultaLancamento *q)
    {
        // The current screen is opened through the query's own handler, whose result is not used
        // here. The window is therefore looked up among the top-level widgets, and null is
        // returned when none is found.
        q->spTrocaGlobalFiltroClick();
        TfrAlteracaoCamposLancamentoNovo *t = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<TfrAlteracaoCamposLancamentoNovo *>(w))
                t = x;
        if (t)
            d.adopt(t);
        return t;
    }
    // Sets a code and validates it at once, standing in for typing it and leaving the field.
    static void codigo(TEdit_Codigo_Search_QZM *ed, int v)
    {
        ed->SetValorInteger(v);
        ed->Validar();
    }
    // Selects entries by key, taking each key's position in the listed keys as its grid row. The
    // keys must be listed by the query, and multiple selection is switched on first so that the
    // rows add up.
    static void seleciona(TfrConsultaLancamento *q, const QList<qint64> &keys)
    {
        q->grGrid->SetMultiSelecao(true);
        const QList<qint64> listadas = chaves(q);
        QItemSelectionModel *sm = q->grGrid->selectionModel();
        sm->clearSelection();
        for (qint64 k : keys)
            sm->select(q->grGrid->model()->index(int(listadas.indexOf(k)), 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// The filling function takes the base class of both screens, so one function types the same input
// into either of them.
struct CasoComparacao {
    const char *nome;
    std::function<void(TAbasAlteracaoCampos *)> preenche;
};

// Each case runs twice on identical seedings, first in the current screen and then in the earlier
// one, and the two portraits must match. The current screen is the reference: no expected values
// are written here, so a change of behaviour in both would go unnoticed.
TEST_P(AlteracaoCamposLancamentoAntigaTest, SameInputGivesTheCurrentScreensResult)
{
    const CasoComparacao casos[] = {
        {"conta a débito e a crédito",
         [](TAbasAlteracaoCampos *t) {
             t->pgAlteracao->setCurrentWidget(t->tbContas);
             codigo(t->edContaAnterior, kCaixa);
             codigo(t->edContaNova, kBanco);
         }},
        {"data de uma transação",
         [](TAbasAlteracaoCampos *t) {
             t->pgAlteracao->setCurrentWidget(t->tbDatas);
             // Two entries are dated 4 March, the first and the third, and only the first shares
             // its transaction with another entry.
             t->edDataAnterior->SetData(QDate(2024, 3, 4));
             t->edDataNova->SetData(QDate(2024, 3, 12));
         }},
        {"lote sem caixa",
         [](TAbasAlteracaoCampos *t) {
             // The first entry stores "L1" and the third "l1", so this shows whether both screens
             // treat case alike.
             t->edLoteAnterior->setText(QStringLiteral("L1"));
             t->edLoteNova->setText(QStringLiteral("L9"));
         }},
        {"complemento com aspas e LIKE",
         [](TAbasAlteracaoCampos *t) {
             t->pgAlteracao->setCurrentWidget(t->tbComplemento);
             // The cast holds only for the entry query. Over the template query the same member
             // points to another editor, as the template test checks, so this function must not be
             // reused there.
             static_cast<QPlainTextEdit *>(t->edCOMPLAnterior)->setPlainText(QStringLiteral("d'agua LIKE 50%"));
             static_cast<QPlainTextEdit *>(t->edCOMPLNovo)->setPlainText(QStringLiteral("Conta de água"));
         }},
        {"documento",
         [](TAbasAlteracaoCampos *t) {
             // Typed in lower case while the entry stores "NF1".
             t->edSubstituirDoc->setText(QStringLiteral("nf1"));
             t->edPeloDoc->setText(QStringLiteral("NF2"));
         }},
        {"histórico com asterisco",
         [](TAbasAlteracaoCampos *t) {
             // The new history's text contains an asterisk, so the complement is rewritten along
             // with the code.
             codigo(t->edHistoricoAnterior, 1);
             codigo(t->edHistoricoNova, 3);
         }},
        {"histórico que pula o complemento",
         [](TAbasAlteracaoCampos *t) {
             codigo(t->edHistoricoAnterior, 1);
             // The fourth entry already has history 2, so afterwards all five share it.
             codigo(t->edHistoricoNova, 2);
         }},
        {"contabilização e fórmula",
         [](TAbasAlteracaoCampos *t) {
             t->cbPeloContabilizacao->setCurrentIndex(1);
             t->cbParaDLPA->setCurrentIndex(1);
         }},
        {"centro de custo com conflito",
         [](TAbasAlteracaoCampos *t) {
             // With the credit side switched off only debit splits are replaced. The fourth entry
             // changes and the fifth runs into its own centre 2, so both screens must also agree
             // on what a conflict leaves.
             t->ckCreditoCC->setChecked(false);
             codigo(t->edSubstituirCC, 1);
             codigo(t->edPeloCC, 2);
         }},
        {"participante",
         [](TAbasAlteracaoCampos *t) {
             t->pgAlteracao->setCurrentWidget(t->tbParticipantes);
             // Only the third entry has participant 100, on the debit side of this account.
             codigo(t->edContaParticipante, kClientes);
             codigo(t->edPartSubstituir, 100);
             codigo(t->edPeloParticipante, 101);
         }},
    };
    for (const CasoComparacao &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList resultado[2];
        // Index 0 is the current screen and 1 the earlier one. Each round seeds again because the
        // run before it changed its entries.
        for (int tela = 0; tela < 2; ++tela) {
            const std::vector<qint64> k = semeiaEscopo();
            {
                // The inner block ends the driver before the portrait is taken and the entries are
                // deleted, so no screen is still working on them.
                ScreenDriver d;
                TfrConsultaLancamento *q = abre(d);
                TAbasAlteracaoCampos *t = nullptr;
                if (tela == 0)
                    t = abreNova(d, q);
                else
                    t = abreAntiga(d, q);
                ASSERT_NE(t, nullptr);
                // Running over all the entries asks for a sign-off, so the credentials are queued
                // in both rounds.
                t->rbTodosLanctos->setChecked(true);
                c.preenche(t);
                d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
                d.answer(mrYes);
                d.click(QStringLiteral("spOk"));
                const QStringList msgs = d.takeMessages();
                // The question comes first and the result second; the conflict case adds a report
                // after them.
                ASSERT_GE(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
                // Only the first word is checked, because both a clean run and one with
                // inconsistencies begin with it.
                EXPECT_TRUE(msgs[1].startsWith(QStringLiteral("Processo"))) << msgs.join(QLatin1Char('|')).toStdString();
            }
            resultado[tela] = retrato(k);
            EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty()) << DiferencasSaldos(conn()).join(QLatin1Char('\n')).toStdString();
            apaga(k);
        }
        EXPECT_EQ(resultado[1], resultado[0]);
    }
}

// A conflict does not stop the run: the entry that can change does, the other keeps its split, and
// the report counts it. The scope is left as the screen opens it, on the query's entries.
TEST_P(AlteracaoCamposLancamentoAntigaTest, CostCentreConflictsAreReportedFromTheRun)
{
    const std::vector<qint64> k = semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
    ASSERT_NE(t, nullptr);
    t->pgAlteracao->setCurrentWidget(t->tbCentroCusto);
    t->ckCreditoCC->setChecked(false);
    codigo(t->edSubstituirCC, 1);
    codigo(t->edPeloCC, 2);
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    const QStringList msgs = d.takeMessages();
    // The three messages are the question, the result with inconsistencies and the report naming
    // the conflict.
    ASSERT_EQ(msgs.size(), 3) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs[1], QStringLiteral("Processo executado com inconsistências."));
    EXPECT_TRUE(msgs[2].contains(QStringLiteral("Ocorreu 1 conflito(s) de troca do centro de custo à débito 1 para o 2.")))
        << msgs[2].toStdString();
    // The fourth entry held only centre 1, so it must now have exactly one split in centre 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ? AND "
                                   "BDCODTPCC = 2"),
                    {kEmpresa, k[3]}),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ? AND "
                                   "BDCODTPCC = 1"),
                    {kEmpresa, k[4]}),
              1)
        << "the entry that held both keeps the old centre";
    EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty());
}

// Opens the screen once per field and checks every tab, enabled or not, so a tab wrongly left open
// fails as surely as one wrongly locked.
TEST_P(AlteracaoCamposLancamentoAntigaTest, TheFieldOpenedForLocksItsTable)
{
    semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    using T = TAbasAlteracaoCampos;
    // Pointers to members let one list serve every screen opened in the loop. The list follows the
    // order of the tabs, so its position is also the tab index.
    const std::vector<QWidget *T::*> ordem{&T::tbDatas,          &T::tbLotes,       &T::tbContas,      &T::tbParticipantes,
                                           &T::tbHistoricos,     &T::tbComplemento, &T::tbTipoFCont,   &T::tbContabilizacao,
                                           &T::tbFormulasRel,    &T::tbCentroCusto, &T::tbDocumento};
    // campo is the field the screen is opened for, valor its old value as text, and ligadas the
    // tabs that must stay enabled; every other tab must be disabled.
    struct Caso {
        TWControles campo;
        const char *valor;
        std::vector<QWidget *T::*> ligadas;
    } casos[] = {
        {twcData, "04/03/2024", {&T::tbDatas, &T::tbParticipantes, &T::tbCentroCusto, &T::tbDocumento}},
        {twcDocumentos, "NF1", {&T::tbDocumento}},
        {twcParticipanteDebito, "100", {&T::tbParticipantes, &T::tbDocumento}},
        {twcCentroCustoCredito, "1", {&T::tbCentroCusto, &T::tbDocumento}},
        {twcHistorico, "1", {&T::tbHistoricos, &T::tbParticipantes, &T::tbCentroCusto, &T::tbDocumento}},
        {twcFormulasRel, "", {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbParticipantes, &T::tbHistoricos,
                              &T::tbComplemento, &T::tbTipoFCont, &T::tbContabilizacao, &T::tbFormulasRel,
                              &T::tbCentroCusto, &T::tbDocumento}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.campo));
        TfrAlteracaoCamposLancamento *t = abreAntiga(d, q, c.campo, 0, QString::fromUtf8(c.valor));
        ASSERT_NE(t, nullptr);
        // Checked before the loop, which uses positions in the list as tab indexes.
        ASSERT_EQ(t->pgAlteracao->count(), int(ordem.size()));
        for (std::size_t i = 0; i < ordem.size(); ++i) {
            const bool ligada = std::find(c.ligadas.begin(), c.ligadas.end(), ordem[i]) != c.ligadas.end();
            EXPECT_EQ(t->pgAlteracao->widget(int(i)), t->*ordem[i]) << "the tabs keep the form's order";
            EXPECT_EQ(t->pgAlteracao->isTabEnabled(int(i)), ligada) << t->pgAlteracao->tabText(int(i)).toStdString();
        }
        t->close();
        // The close has to be processed before switching back, since the query is disabled while a
        // screen is open over it and the next case opens from it again.
        ScreenDriver::processEvents();
        d.switchTo(QStringLiteral("TfrConsultaLancamento"));
    }
    // The old value of the field is locked in its tab.
    TfrAlteracaoCamposLancamento *t = abreAntiga(d, q, twcData, 0, QStringLiteral("04/03/2024"));
    // The text is read day first, so "04/03/2024" is 4 March.
    EXPECT_EQ(t->edDataAnterior->GetData(), QDate(2024, 3, 4));
    EXPECT_FALSE(t->edDataAnterior->isEnabled());
    EXPECT_EQ(t->pgAlteracao->currentWidget(), t->tbDatas);
}

// Guards the differences from the current screen, together with the hold on its owner: the query
// is disabled while the screen is open and enabled again after it closes.
TEST_P(AlteracaoCamposLancamentoAntigaTest, FormKeepsItsOwnControls)
{
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), QSize(637, 342));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Alteração de vários registros"));
    EXPECT_EQ(t->pgDadosGerais->count(), 0);
    // These members can be reached from this form but stay null because it does not create the
    // controls. Code shared by both screens must check them before use.
    EXPECT_EQ(t->ckTrocaMeioCompl, nullptr);
    EXPECT_EQ(t->ckTrocarMeioDoc, nullptr);
    EXPECT_EQ(t->imSubstituirCentroCusto, nullptr);
    // The remaining controls are searched by object name among the children, which also proves
    // that none was created without a member pointing to it.
    EXPECT_EQ(t->findChild<QCheckBox *>(QStringLiteral("ckPermiteTrocaSimultanea")), nullptr);
    EXPECT_EQ(t->findChild<QWidget *>(QStringLiteral("tbLancarA")), nullptr);
    EXPECT_EQ(t->findChild<QWidget *>(QStringLiteral("tbEmpreendimentos")), nullptr);
    EXPECT_EQ(t->cbSubstituirContabilizacao->count(), 3);
    // Tabs 9 and 10 are the last two of the eleven, in the same order as in the locking test.
    EXPECT_EQ(t->pgAlteracao->tabText(9), QStringLiteral("Centro de custo"));
    EXPECT_EQ(t->pgAlteracao->tabText(10), QStringLiteral("Documento"));
    EXPECT_FALSE(q->isEnabled()) << "the owner waits while the screen is open";
    t->pgAlteracao->setCurrentWidget(t->tbContas);
    codigo(t->edContaAnterior, kCaixa);
    d.screenshot(QStringLiteral("alteracao_campos_antiga"));
    t->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(q->isEnabled());
}

// Checks which entries a run reaches and when it asks for a sign-off. Running over all entries or
// over the query's needs one; running over selected rows or a single key does not.
TEST_P(AlteracaoCamposLancamentoAntigaTest, ScopesAndSignOff)
{
    struct Caso {
        const char *nome;
        const char *filtro;      // the query's complement filter
        QList<int> selecionar;   // entries selected in the grid
        bool chave;              // opened for one entry's key
        int escopo;              // 0 all, 1 the query's, 2 selected
        QList<int> mudam;
        bool assina;
    } casos[] = {
        {"todos", "", {}, false, 0, {0, 1, 2, 4}, true},
        {"consulta com LIKE", "LIKE", {}, false, 1, {0}, true},
        {"consulta com UNION", "UNION SELECT", {}, false, 1, {1}, true},
        {"consulta com comentário", "-- /*", {}, false, 1, {2}, true},
        {"selecionados", "", {1, 4}, false, 2, {1, 4}, false},
        {"uma chave", "", {}, true, 2, {2}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::vector<qint64> k = semeiaEscopo();
        {
            ScreenDriver d;
            TfrConsultaLancamento *q = abre(d);
            // The filter is set directly in the query's data object, so the query must be reloaded
            // before the screen takes its scope from it.
            if (*c.filtro) {
                q->FLancamentoDAO->FFiltroLancamento.FComplemento = QString::fromUtf8(c.filtro);
                q->recarrega();
            }
            QList<qint64> sel;
            for (int i : c.selecionar)
                sel << k[std::size_t(i)];
            if (!sel.isEmpty())
                seleciona(q, sel);
            TfrAlteracaoCamposLancamento *t =
                c.chave ? abreAntiga(d, q, twcNenhum, k[2]) : abreAntiga(d, q);
            ASSERT_NE(t, nullptr);
            // True when neither rows nor a key narrow the scope. Only then may the user choose all
            // or the query's entries, and the query's is the one preselected; otherwise the
            // selection is fixed.
            const bool sem = sel.isEmpty() && !c.chave;
            EXPECT_EQ(t->rbSelecionadoLanctos->isChecked(), !sem);
            EXPECT_EQ(t->rbTodosLanctos->isEnabled(), sem);
            // The query of one month is already narrower than the company's entries.
            EXPECT_EQ(t->rbFiltradoLanctos->isEnabled(), sem);
            EXPECT_EQ(t->rbFiltradoLanctos->isChecked(), sem);
            // Only "all" has to be chosen by hand; the other two scopes are what the screen has
            // already checked when it opens.
            if (c.escopo == 0)
                t->rbTodosLanctos->setChecked(true);
            codigo(t->edHistoricoAnterior, 1);
            codigo(t->edHistoricoNova, 3);
            if (c.assina)
                d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
            d.answer(mrYes);
            d.click(QStringLiteral("spOk"));
            const QStringList msgs = d.takeMessages();
            // Counting the prompts proves both directions: a sign-off is asked exactly once when
            // due and not at all otherwise.
            EXPECT_EQ(d.dialogs().prompts().size(), c.assina ? 1u : 0u);
            ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(msgs[1], QStringLiteral("Processo realizado com sucesso."));
        }
        // All five entries are checked, not just the changed ones. For "selecionados" the expected
        // histories are 1, 3, 1, 2, 3: the second and fifth move to 3 and the fourth keeps its own
        // 2.
        for (std::size_t i = 0; i < k.size(); ++i)
            EXPECT_EQ(campo(k[i], QStringLiteral("BDCODTPHI")).toInt(),
                      c.mudam.contains(int(i)) ? 3 : (i == 3 ? 2 : 1))
                << i;
        apaga(k);
    }
}

// The new history also rewrites complements, and that second pass must keep to the entries the
// first one changed.
TEST_P(AlteracaoCamposLancamentoAntigaTest, HistoryPassRewritesOnlyTheEntriesWhoseHistoryChanged)
{
    const std::vector<qint64> k = semeiaEscopo();
    // Gives the entry outside the replacement a complement with an asterisk, the same mark the new
    // history's text carries, so a pass that went by the text instead of the changed entries would
    // rewrite it.
    altera(k[3], QStringLiteral("BDCOMPL"), QStringLiteral("manter *"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
    ASSERT_NE(t, nullptr);
    t->rbTodosLanctos->setChecked(true);
    codigo(t->edHistoricoAnterior, 1);
    codigo(t->edHistoricoNova, 3);
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    // Four of the five entries have history 1.
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("4 lançamentos serão alterados. Deseja continuar?"),
                                             QStringLiteral("Processo realizado com sucesso.")}));
    // Only the beginning is compared, because what follows depends on the entry's former
    // complement.
    for (qint64 c : {k[0], k[1], k[2], k[4]})
        EXPECT_TRUE(campo(c, QStringLiteral("BDCOMPL")).toString().startsWith(QStringLiteral("Pago conforme documento")))
            << campo(c, QStringLiteral("BDCOMPL")).toString().toStdString();
    EXPECT_EQ(campo(k[3], QStringLiteral("BDCOMPL")).toString(), QStringLiteral("manter *"));
    EXPECT_EQ(campo(k[3], QStringLiteral("BDTIPOLAN")).toInt(), 1) << "an entry of another history is not touched";
}

// Each case breaks one rule and expects exactly its messages and unchanged entries. One seeding
// serves them all because no case writes.
TEST_P(AlteracaoCamposLancamentoAntigaTest, ItsOwnChecksStopTheRunBeforeWriting)
{
    const std::vector<qint64> k = semeiaEscopo();
    // With both centre fields empty both messages appear, so the checks go on after the first
    // failure instead of stopping there.
    struct Caso {
        const char *nome;
        std::function<void(TfrAlteracaoCamposLancamento *)> preenche;
        QStringList mensagens;
    } casos[] = {
        {"centro de custo sem o novo",
         [](TfrAlteracaoCamposLancamento *t) {
             t->pgAlteracao->setCurrentWidget(t->tbCentroCusto);
             codigo(t->edSubstituirCC, 1);
         },
         {QStringLiteral("Campo \"Pelo centro de custo\" está incorreto ou não existe, o processo não será executado.")}},
        {"centro de custo vazio",
         [](TfrAlteracaoCamposLancamento *t) { t->pgAlteracao->setCurrentWidget(t->tbCentroCusto); },
         {QStringLiteral("Campo \"Substituir centro de custo\" está incorreto ou não existe, o processo não será executado."),
          QStringLiteral("Campo \"Pelo centro de custo\" está incorreto ou não existe, o processo não será executado.")}},
        {"conta nova de participante sem participante",
         [](TfrAlteracaoCamposLancamento *t) {
             codigo(t->edContaAnterior, kCaixa);
             codigo(t->edContaNova, kClientes);
         },
         {QStringLiteral("Campo \"Participante\" está vazio, o processo não será executado.")}},
        {"FCont de empresa não habilitada",
         [](TfrAlteracaoCamposLancamento *t) {
             codigo(t->edHistoricoAnterior, 1);
             codigo(t->edHistoricoNova, 3);
             t->cbPeloTipoFCont->setCurrentIndex(2);
         },
         {QStringLiteral("A empresa não está habilitada para exportar FCont, processo não será executado.")}},
    };
    const QStringList antes = retrato(k);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
        ASSERT_NE(t, nullptr);
        c.preenche(t);
        // The sign-off comes first.
        d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
        // No answer is queued: the checks come before the question about the number of entries, so
        // that question must not be among the messages.
        d.click(QStringLiteral("spOk"));
        EXPECT_EQ(d.takeMessages(), c.mensagens);
        // The portrait is compared after each case, so a write is pinned to the case that caused
        // it.
        EXPECT_EQ(retrato(k), antes);
        EXPECT_FALSE(q->isEnabled()) << "the screen stays open";
    }
}

// Goes by what the new account requires and the old one did not. The entries are seeded and
// photographed before the accounts get their flags, so they carry no development or unit.
TEST_P(AlteracaoCamposLancamentoAntigaTest, ANewlyRequiredDevelopmentOrUnitMustBeTyped)
{
    const std::vector<qint64> k = semeiaEscopo();
    const QStringList antes = retrato(k);
    // A developer: rent is kept by development, the bank by development and unit.
    hostGlobals().WP_SISTEMAS = TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Incorporadora};
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
    // Rent gets the development flag and the bank both flags, while cash has neither. From cash to
    // rent adds the development, from cash to the bank adds both, and from rent to the bank adds
    // only the unit.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAEMPREENDIMENTOSIMOB = 'TRUE' WHERE BDCODTPLA IN (?, ?)"),
              {kAluguel, kBanco});
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAUNIDADEIMOB = 'TRUE' WHERE BDCODTPLA = ?"), {kBanco});
    const QString vazio =
        QStringLiteral("Campo \"Empreendimento\" e/ou \"Unidade imobiliária\" está vazio, o processo não será executado.");
    struct Caso {
        const char *nome;
        int de, para;
        int empreendimento = 0;   // typed (0: left empty)
        QString mensagem;
    } casos[] = {
        {"passa a exigir o empreendimento", kCaixa, kAluguel, 0, vazio},
        {"passa a exigir empreendimento e unidade", kCaixa, kBanco, 0, vazio},
        {"passa a exigir a unidade", kAluguel, kBanco, 0, vazio},
        {"um empreendimento que não existe", kCaixa, kAluguel, 99,
         QStringLiteral("Campo \"Empreendimento\" está incorreto ou não existe, o processo não será executado.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
        ASSERT_NE(t, nullptr);
        t->rbTodosLanctos->setChecked(true);
        codigo(t->edContaAnterior, c.de);
        codigo(t->edContaNova, c.para);
        // Left out when 0, so the first three cases run with the field empty and expect the
        // message about empty fields; 99 is typed and expects the one about a wrong code.
        if (c.empreendimento) {
            t->pgAlteracao->setCurrentWidget(t->tbContas);
            codigo(t->edCodEmpreendimento, c.empreendimento);
        }
        d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
        // As in the other checks, no answer is queued because the run must stop before its
        // question.
        d.click(QStringLiteral("spOk"));
        EXPECT_EQ(d.takeMessages(), QStringList{c.mensagem});
        EXPECT_EQ(retrato(k), antes);
    }
}

// Shows that a run is all or nothing: the refused statement has to take the earlier writes and
// their balances back with it.
TEST_P(AlteracaoCamposLancamentoAntigaTest, AFailingStatementMidRunLeavesEverythingAsBefore)
{
    const std::vector<qint64> k = semeiaEscopo();
    const QStringList antes = retrato(k);
    // The database refuses the change of the last entry, after the others
    // were written in the same run.
    if (GetParam() == "postgresql") {
        // PostgreSQL needs a separate function for the trigger to call, whereas SQLite takes the
        // body inside the trigger. The key is written into the text because a trigger definition
        // cannot take bound parameters.
        Sql::exec(conn(), QStringLiteral("CREATE FUNCTION zorv_recusa() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                         "'recusado'; END $$ LANGUAGE plpgsql"));
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER zorv_recusa BEFORE UPDATE ON ZORV_EMPRESAS_TLAN FOR EACH ROW WHEN "
                                         "(NEW.BDCHAVE = %1) EXECUTE FUNCTION zorv_recusa()")
                              .arg(k[4]));
    } else {
        // In SQLite, ABORT undoes only the failing statement and leaves the transaction open, so
        // the entries written before it return to their old values only if the run itself rolls
        // back.
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER zorv_recusa BEFORE UPDATE ON ZORV_EMPRESAS_TLAN WHEN NEW.BDCHAVE = %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                              .arg(k[4]));
    }
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TfrAlteracaoCamposLancamento *t = abreAntiga(d, q);
    ASSERT_NE(t, nullptr);
    t->rbTodosLanctos->setChecked(true);
    codigo(t->edHistoricoAnterior, 1);
    codigo(t->edHistoricoNova, 3);
    d.dialogs().answerCredentials(QStringLiteral("chefe"), kSenha);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    // The question still counts four entries, which shows that the refusal came during the writing
    // and not in a check before it.
    EXPECT_EQ(msgs[0], QStringLiteral("4 lançamentos serão alterados. Deseja continuar?"));
    // The database's own text must reach the user, so only the word raised by the trigger is
    // searched for.
    EXPECT_TRUE(msgs[1].contains(QStringLiteral("recusado"))) << msgs[1].toStdString();
    EXPECT_EQ(retrato(k), antes);
    EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty());
    EXPECT_FALSE(q->isEnabled()) << "the screen stays open";
    // PostgreSQL requires the table's name when a trigger is dropped and SQLite does not accept
    // it. Until it is dropped, the trigger refuses every update of that entry.
    Sql::exec(conn(), QStringLiteral("DROP TRIGGER zorv_recusa") +
                          (GetParam() == "postgresql" ? QStringLiteral(" ON ZORV_EMPRESAS_TLAN") : QString()));
}

// Covers the two other ways in: the constructor over the template query with its rows selected,
// and F4 on a single cell of the entry query. Neither may ask for a sign-off, as both work on
// chosen entries.
TEST_P(AlteracaoCamposLancamentoAntigaTest, TemplateEntriesAndShowAlterarF4OnOneEntry)
{
    // The template-entry query as owner, its two rows selected: no sign-off.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                     "BDCODPLAPADRAO) VALUES (1, 'P1', 'Planilha', 0, 1)"));
    for (int k : {1, 2})
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, "
                                         "BDVALOR, BDCODTPHI, BDCOMPL) VALUES (1, ?, ?, ?, 0, 1, 'Modelo')"),
                  {k, kCaixa, kReceita});
    // The form is opened by its class name and so must be registered; the check avoids registering
    // it again when the test runs for another database.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancPlanilhas")))
        uConsultaLancPlanilhas_Initialization();
    {
        ScreenDriver d;
        auto *qp = d.open<TfrConsultaLancPlanilhas>(QStringLiteral("TfrConsultaLancPlanilhas"));
        ASSERT_NE(qp, nullptr);
        qp->grGrid->SetMultiSelecao(true);
        qp->grGrid->selectAll();
        // The owner is the template query, so the template in its edit takes the company's place
        // and no branch selection is passed.
        auto *t = TfrAlteracaoCamposLancamento::Exibe(new TfrAlteracaoCamposLancamento(
            qp, qp->EditPlanilha(), tcLancamentosPlanilha, twcNenhum, 0, QString(), 0, nullptr, QString()));
        ASSERT_NE(t, nullptr);
        d.adopt(t);
        // In this mode the cost-centre tab is hidden rather than disabled, and the complement
        // member points to the standard edit instead of the multi-line one.
        EXPECT_FALSE(t->pgAlteracao->isTabVisible(t->pgAlteracao->indexOf(t->tbCentroCusto)));
        EXPECT_EQ(t->edCOMPLNovo, t->edCOMPLNovoPadrao);
        EXPECT_TRUE(t->rbSelecionadoLanctos->isChecked());
        EXPECT_FALSE(t->rbTodosLanctos->isEnabled());
        // The old text is typed in lower case while the rows store "Modelo"; both must still be
        // found, hence the two entries in the question.
        t->edCOMPLAnteriorPadrao->setText(QStringLiteral("modelo"));
        t->edCOMPLNovoPadrao->setText(QStringLiteral("Aluguel do mês"));
        d.answer(mrYes);
        d.click(QStringLiteral("spOk"));
        EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("2 lançamentos serão alterados. Deseja continuar?"),
                                                 QStringLiteral("Processo realizado com sucesso.")}));
        EXPECT_EQ(d.dialogs().prompts().size(), 0u);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCOMPL = ?"),
                        {QStringLiteral("Aluguel do mês")}),
                  2);
        EXPECT_TRUE(qp->isEnabled()) << "the screen closed and gave the query back";
    }
    // F4 on the entry query's debit column: that entry only, without sign-off.
    const std::vector<qint64> k = semeiaEscopo();
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // F4 works from the current row and column, so both are set before the screen is opened.
    posiciona(q, k[0]);
    coluna(q, QStringLiteral("BDDEBITO"));
    TfrAlteracaoCamposLancamento *t =
        TfrAlteracaoCamposLancamento::ShowAlterarF4(q, q->GetEditEmp(), tcLancamentos, q->grGrid, q->GetSelecionaFiliais());
    ASSERT_NE(t, nullptr);
    d.adopt(t);
    // The old account comes from the cell itself. As the column is the debit one, only the debit
    // side is checked, and the credit side must stay out of the replacement.
    EXPECT_EQ(t->edContaAnterior->ValorInteger(), kCaixa);
    EXPECT_TRUE(t->ckDebito->isChecked());
    EXPECT_FALSE(t->ckCredito->isChecked());
    EXPECT_TRUE(t->rbSelecionadoLanctos->isChecked());
    EXPECT_FALSE(t->rbTodosLanctos->isEnabled());
    codigo(t->edContaNova, kAluguel);
    d.answer(mrYes);
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("1 lançamento será alterado. Deseja continuar?"),
                                             QStringLiteral("Processo realizado com sucesso.")}));
    EXPECT_EQ(campo(k[0], QStringLiteral("BDDEBITO")).toInt(), kAluguel);
    // The second entry has the same account on its credit side and belongs to the same
    // transaction, yet must stay as it was.
    EXPECT_EQ(campo(k[1], QStringLiteral("BDCREDITO")).toInt(), kCaixa);
}

// The tests take the database as their parameter and run once for each one given here; the
// failing-statement test reads that parameter to choose its trigger syntax.
ZORV_ON_EACH_BACKEND(AlteracaoCamposLancamentoAntigaTest);

} // namespace
