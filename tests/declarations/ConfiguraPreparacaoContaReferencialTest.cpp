// The referential mapping grid driven as a user: cell refusals and questions,
// the pre-fill of the last referential account, the group questions, the
// audit log, the deletion with the security confirmation, the validation and
// the close question.

#include "tests/declarations/ReferencialFixture.h"

#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"

#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/db/Sql.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TUtilForms_QZM.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QToolButton>

namespace zorv::test {
namespace {

// Drives the referential mapping grid through a ScreenDriver, the way a user would, and compares
// the messages, the stored rows and the audit log with what each action should leave behind. Rows
// are seeded with prepara before abre opens the screen, and dialog answers are queued before the
// click or key that raises the question. takeMessages empties the message list, so each check sees
// just what was shown since the previous call. Row edits depend on the grid's cursor, which the
// helpers move before they open a cell.
const QString kGrupo = QStringLiteral("BDNOMEGRUPO");
const QString kContaRef = QStringLiteral("BDCONTAREF");

class ConfiguraReferencialTest : public ReferencialTest {
protected:
    // Opens the grid on chart 10, year 2024, plan 1, every account listed.
    TfrConfiguraPreparacaoContaReferencialECF *abre(ScreenDriver &d, qint64 filtro = 0)
    {
        // The screen reads its parameters by position: chart in [0], the year's edit in [1], plan
        // in [2], quick-filter flag in [3] and the account to start on in [6]. The nil slots must
        // stay, because dropping one would shift the account.
        TListaObj p;
        p.AddInteger(10).AddRef(edAno).AddInteger(1).AddInteger(filtro).AddNil().AddNil().AddNil();
        return d.open<TfrConfiguraPreparacaoContaReferencialECF>(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), p);
    }
    // Puts the grid on the account and opens the editor of the cell.
    static bool edita(TfrConfiguraPreparacaoContaReferencialECF *tela, int conta, const QString &campo)
    {
        // EditaCelula receives just the field name and works on the current row, so the cursor has
        // to move first. The result is false when the screen refuses to open the editor, which
        // lets a test tell a refusal from an open edit.
        tela->PosicionaNaConta(conta);
        return tela->EditaCelula(campo);
    }
    // Chooses a group in the open group editor and leaves it with Enter.
    static void escolheGrupo(ScreenDriver &d, TfrConfiguraPreparacaoContaReferencialECF *tela, const QString &nome)
    {
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
        // selection. A misspelt group name therefore acts like an emptied group instead of failing
        // here.
        tela->cbGrupoCta->setCurrentIndex(tela->cbGrupoCta->findText(nome));
        // Enter commits the cell and may raise a question at once, so the caller must have queued
        // its answer before calling this helper.
        d.key(Qt::Key_Return);
    }
    static int contaAtual(TfrConfiguraPreparacaoContaReferencialECF *tela)
    {
        // Reads the dataset's current row, so the value follows the cursor and shows where the
        // last positioning or reload left it.
        return tela->Preparacao()->FN("BDCODTPLA").AsString().toInt();
    }
};

TEST_P(ConfiguraReferencialTest, TheReferentialCellRefusesRowsWithoutAGroupAndGroupsThatTakeNoAccount)
{
    // The arguments are account, group and referential account, with 0 for no referential account.
    // Account 111 is left unprepared on purpose, to provide the row without a group.
    prepara(112, 5, 0);   // "05-Contas Compensação"
    prepara(211, 6, 0);   // "09-Outras": internal code 6, exported 09
    ScreenDriver d;
    auto *tela = abre(d);
    const QString semGrupo = QStringLiteral("Não há grupo referencial ECD/ECF informado.");
    const QString proibido = QStringLiteral("Para as contas dos grupos \"05 Contas de Compensação\" ou \"09 Outras\" não é "
                                            "permitido indicar uma conta referencial.");
    const struct {
        int conta;
        QString mensagem;
    } casos[] = {{111, semGrupo}, {112, proibido}, {211, proibido}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_FALSE(edita(tela, c.conta, kContaRef));
        // The whole list is compared, so a second message for the same refusal would fail too.
        EXPECT_EQ(d.takeMessages(), QStringList{c.mensagem});
        // A refusal must leave no cell in edit and no editor showing; otherwise the next account
        // in the loop would start from a half-open edit.
        EXPECT_TRUE(tela->CampoEmEdicao().isEmpty());
        EXPECT_FALSE(tela->edContaRef->isVisible());
    }
}

TEST_P(ConfiguraReferencialTest, AnEmptyReferentialCellIsPrefilledWithTheLastAccountAndEscRestoresIt)
{
    prepara(111, 1, 0);
    prepara(112, 1, 0);
    ScreenDriver d;
    auto *tela = abre(d);
    // This first save gives the screen a last referential account, 5, which the empty cell of
    // account 112 is then offered.
    ASSERT_TRUE(edita(tela, 111, kContaRef));
    d.type(tela->edContaRef, QStringLiteral("5"));
    d.key(Qt::Key_Return);
    EXPECT_EQ(contaRefGravada(111), 5);
    EXPECT_EQ(d.takeMessages(), QStringList{});

    ASSERT_TRUE(edita(tela, 112, kContaRef));
    EXPECT_EQ(tela->edContaRef->Codigo(), QStringLiteral("5")) << "the empty cell takes the last account typed";
    // Counted with the editor already open and pre-filled, so the later comparison covers just
    // what Esc does.
    const int logs = quantidadeLogs();
    d.key(Qt::Key_Escape);
    EXPECT_TRUE(tela->edContaRef->Codigo().isEmpty()) << "Esc puts the empty value back";
    // An empty referential account reads back as 0. The pre-filled 5 lived in the editor alone and
    // never reached the row.
    EXPECT_EQ(contaRefGravada(112), 0);
    EXPECT_EQ(quantidadeLogs(), logs) << "an abandoned edit writes nothing";

    // Confirmed this time: the pre-filled account is saved.
    ASSERT_TRUE(edita(tela, 112, kContaRef));
    d.key(Qt::Key_Return);
    EXPECT_EQ(contaRefGravada(112), 5);
}

TEST_P(ConfiguraReferencialTest, SavingAReferentialAccountWritesTheAuditLinesAndShowsItBelowTheGrid)
{
    prepara(111, 1, 0);
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(edita(tela, 111, kContaRef));
    d.type(tela->edContaRef, QStringLiteral("5"));
    d.key(Qt::Key_Return);
    EXPECT_EQ(contaRefGravada(111), 5);
    const QString log = ultimoLog();
    // Each expected line is searched for separately, so the order of the lines in the record is
    // not checked. The literals are plain char arrays with accented letters, hence the fromUtf8.
    for (const char *linha : {"Plano de contas: 10", "Plano de contas referencial: PJ em Geral", "Ano: 2024",
                              "Conta contábil: 111 - 1.1.01", "Conta referencial: de \"vazio\" para \"5 - 1.01.01.01.01\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Replicar"))) << "an analytic account replicates nothing";
    EXPECT_EQ(contaAtual(tela), 111) << "the grid stays on the account after the reload";
    // The label joins the referential account's internal code, its classification and its name: 5,
    // 1.01.01.01.01 and Caixa. The number typed in the cell is the code, not the classification.
    EXPECT_EQ(tela->lbDescricao->text(), QStringLiteral("5 - 1.01.01.01.01 - Caixa"));
    EXPECT_EQ(tela->lbGrupoCtaDesc->text(), QStringLiteral("Ativo"));
}

TEST_P(ConfiguraReferencialTest, Group5OnANonCompensationAccountAnsweredCadastroDeContasOpensTheSyntheticAncestor)
{
    prepara(111, 1, 0);
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(edita(tela, 111, kGrupo));
    // The third button is chosen by its caption, while the Yes and No answers elsewhere are queued
    // as modal results.
    d.dialogs().answerButton(QStringLiteral("Cadastro de contas"));
    escolheGrupo(d, tela, QStringLiteral("Contas Compensação"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs.first(),
              QStringLiteral("Ana, a conta contábil 111 - 1.1.01 - Caixa, não pertence ao grupo \"Contas de Compensação\". "
                             "Para vincular a conta neste grupo, a opção \"Conta de compensação\" deve estar marcada no "
                             "cadastro da conta, na aba \"Adicionais\". A preparação incorreta da conta contábil em relação "
                             "ao grupo referencial pode gerar erros na validação do Sped ECD. Deseja continuar?"));
    // The captions are compared in order, so moving a button or renaming it breaks this check even
    // when the message text is unchanged.
    EXPECT_EQ(d.dialogs().shown().back().captions,
              (QStringList{QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Cadastro de contas")}));
    EXPECT_EQ(grupoGravado(111), 1) << "the row is left as it was";
    // The recorder notes the form name followed by its parameters: chart 10 and account 110. The
    // account being edited is 111 (1.1.01), and 110 is the code of its parent 1.1.
    EXPECT_EQ(TelaReferencialGravadora::aberturas(), QStringList{QStringLiteral("TfrCadContasPlanoContas 10 110")})
        << "the analytic account's nearest synthetic ancestor is 1.1";

    // The person closes the registration and comes back to the grid; "Sim" goes on and saves.
    if (QWidget *cadastro = TUtilForms_QZM::FindChildForm(QStringLiteral("TfrCadContasPlanoContas")))
        cadastro->close();
    // The grid must be the active window again, with pending events handled, before a cell is
    // edited, because the Enter key that follows has to reach its editor.
    tela->activateWindow();
    d.processEvents();
    ASSERT_TRUE(edita(tela, 111, kGrupo));
    d.answer(mrYes);
    escolheGrupo(d, tela, QStringLiteral("Contas Compensação"));
    // The question was already checked in full above, so here the list is just emptied and the
    // stored group is what counts.
    d.takeMessages();
    EXPECT_EQ(grupoGravado(111), 5);
}

TEST_P(ConfiguraReferencialTest, AnotherGroupOnACompensationAccountAsksAndNoKeepsTheRow)
{
    // The reverse of the previous test: account 911 is a compensation account already in group 5,
    // so the move to "Ativo" is what raises the question.
    prepara(911, 5, 0);
    ScreenDriver d;
    auto *tela = abre(d);
    ASSERT_TRUE(edita(tela, 911, kGrupo));
    d.answer(mrNo);
    escolheGrupo(d, tela, QStringLiteral("Ativo"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Ana, a conta contábil 911 - 9.1 - Avais, pertence ao grupo \"Contas de "
                                         "Compensação\". A preparação incorreta da conta contábil em relação ao grupo "
                                         "referencial pode gerar erros na validação do Sped ECD. Deseja continuar?")});
    EXPECT_EQ(grupoGravado(911), 5);
}

TEST_P(ConfiguraReferencialTest, GroupChangesOnARowWithAReferentialAccountAskBeforeRemovingIt)
{
    // The row holds both a group and a referential account, which is what makes a group change
    // need a question.
    prepara(111, 1, 5);
    ScreenDriver d;
    auto *tela = abre(d);
    // One case for each way the account stops fitting: no group, a group it does not belong to,
    // and a group that takes no account. The second question names the referential account, 5,
    // while the third names the accounting account, 111.
    const struct {
        QString grupo;
        QString pergunta;
    } casos[] = {
        {QString(), QStringLiteral("Deseja excluir esse grupo? A conta referencial será excluída também.")},
        {QStringLiteral("Passivo"), QStringLiteral("A conta 5 não pertence ao grupo selecionado. Deseja removê-la?")},
        {QStringLiteral("Outras"),
         QStringLiteral("Para as contas dos grupos \"05 Contas de Compensação\" ou \"09 Outras\" não é permitido indicar "
                        "uma conta referencial. Deseja remover a conta 111?")},
    };
    const int logs = quantidadeLogs();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grupo.toStdString());
        ASSERT_TRUE(edita(tela, 111, kGrupo));
        // No leaves both fields as they were, so each case starts from the same row: group 1 with
        // referential account 5.
        d.answer(mrNo);
        escolheGrupo(d, tela, c.grupo);
        EXPECT_EQ(d.takeMessages(), QStringList{c.pergunta});
        EXPECT_EQ(grupoGravado(111), 1);
        EXPECT_EQ(contaRefGravada(111), 5);
    }
    EXPECT_EQ(quantidadeLogs(), logs) << "a refused change writes no audit record";

    // Yes to emptying the group removes the account with it.
    ASSERT_TRUE(edita(tela, 111, kGrupo));
    d.answer(mrYes);
    escolheGrupo(d, tela, QString());
    d.takeMessages();
    // Both fields go back to 0, and the audit record writes the emptied group as "vazio".
    EXPECT_EQ(grupoGravado(111), 0);
    EXPECT_EQ(contaRefGravada(111), 0);
    EXPECT_TRUE(ultimoLog().contains(QStringLiteral("Grupo: de \"Ativo\" para \"vazio\""))) << ultimoLog().toStdString();
}

TEST_P(ConfiguraReferencialTest, PosicionaNaContaFindsTheAccountOrStopsAtTheEnd)
{
    ScreenDriver d;
    auto *tela = abre(d);
    tela->PosicionaNaConta(211);
    EXPECT_EQ(contaAtual(tela), 211);
    // 999 is not in the chart. Callers that need a valid row have to test for the end of the
    // dataset after positioning.
    tela->PosicionaNaConta(999);
    EXPECT_TRUE(tela->Preparacao()->EOF()) << "an account not in the grid leaves the cursor at the end";

    // A validation line's double click locates its account.
    tela->Inconsistencias_QZM->Add_Atencao(QStringLiteral("x"), true, nullptr, 0, QJsonObject{{QStringLiteral("CODIGO"), 112}});
    tela->Inconsistencias_QZMExecuteItem(0);
    EXPECT_EQ(contaAtual(tela), 112);
}

TEST_P(ConfiguraReferencialTest, DeletingTheMappingNeedsBothTheQuestionAndTheSecurityConfirmation)
{
    // Two prepared accounts, so that the final pass can show the deletion covering the whole plan
    // and not just the current row.
    prepara(111, 1, 5);
    prepara(112, 1, 7);
    ScreenDriver d;
    abre(d);
    const QString pergunta =
        QStringLiteral("Deseja realmente excluir a preparação de todas as contas do plano atual para o Sped ECD/ECF?");

    d.answer(mrNo);
    d.click(QStringLiteral("spCancelar"));
    EXPECT_EQ(d.takeMessages(), QStringList{pergunta});
    EXPECT_EQ(grupoGravado(111), 1);

    // The password prompt cancelled: nothing deleted, nothing logged.
    const int logs = quantidadeLogs();
    // Yes to the question leads to the credentials prompt, so both replies are queued before the
    // click.
    d.answer(mrYes);
    d.dialogs().cancelCredentials();
    d.click(QStringLiteral("spCancelar"));
    // Empties the list, so that the last pass can compare its messages exactly.
    d.takeMessages();
    EXPECT_EQ(grupoGravado(111), 1);
    EXPECT_EQ(quantidadeLogs(), logs);

    d.answer(mrYes);
    d.dialogs().answerCredentials(QStringLiteral("Ana"), kSenhaReferencial);
    d.click(QStringLiteral("spCancelar"));
    EXPECT_EQ(d.takeMessages(), (QStringList{pergunta, QStringLiteral("Preparação excluída com sucesso!")}));
    EXPECT_EQ(grupoGravado(111), 0);
    EXPECT_EQ(grupoGravado(112), 0);
    // One record for the whole deletion, not one per account: two rows were emptied and the count
    // rises by one.
    EXPECT_EQ(quantidadeLogs(), logs + 1);
    EXPECT_TRUE(ultimoLog().contains(QStringLiteral("Plano de contas referencial: PJ em Geral")));
}

TEST_P(ConfiguraReferencialTest, TheValidationButtonListsTheFindingsAndMarksTheMappingValidated)
{
    prepara(111, 2, 0);   // an asset prepared as a liability, and no referential account
    prepara(112, 1, 5);
    prepara(211, 2, 76);
    ScreenDriver d;
    auto *tela = abre(d);
    // Refusing the question must leave the mapping unvalidated, which is checked through the
    // manager with chart 10, year 2024 and plan 1.
    d.answer(mrNo);
    d.click(QStringLiteral("spConsultaeSocial"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja realizar a validação do plano referencial?")});
    EXPECT_FALSE(TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(conn(), 10, 2024, 1));

    d.answer(mrYes);
    d.click(QStringLiteral("spConsultaeSocial"));
    const QStringList msgs = d.takeMessages();
    // The first message is the question and the second the findings. The success message must not
    // appear when there are findings.
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs.at(1).contains(QStringLiteral("Conta contábil 111-1.1.01-Caixa"))) << msgs.at(1).toStdString();
    EXPECT_FALSE(msgs.contains(QStringLiteral("Validação realizada com sucesso!")));
    ASSERT_GT(tela->Inconsistencias_QZM->Count(), 0);
    // CODIGO is the same key that the double click uses to locate an account, so it has to be
    // filled in each finding that points to a row.
    EXPECT_EQ(tela->Inconsistencias_QZM->Item(0).detalhes.value(QStringLiteral("CODIGO")).toInt(), 111);
    EXPECT_TRUE(TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(conn(), 10, 2024, 1))
        << "validated even with findings, so the next close does not ask";
    d.screenshot(QStringLiteral("preparacao_referencial_validada"));
    // The findings as the desktop lists them beside the grid.
    tela->Inconsistencias_QZM->MostraJanela();
    // The window is reached through a cast that gives null when there is no widget to show; the
    // screenshot is then skipped and the test goes on.
    if (auto *janela = qobject_cast<QWidget *>(tela->Inconsistencias_QZM->Janela())) {
        d.processEvents();
        d.screenshot(QStringLiteral("preparacao_referencial_inconsistencias"), janela);
        tela->Inconsistencias_QZM->Fecha();
    }

    // Validated: closing asks nothing.
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(d.takeMessages(), QStringList{});
}

TEST_P(ConfiguraReferencialTest, ClosingAnUnvalidatedMappingAsksAndStaysOpenOnFindings)
{
    // Account 111 is an asset placed in the liabilities group without a referential account, which
    // gives the validation something to report.
    prepara(111, 2, 0);
    const QString pergunta =
        QStringLiteral("Não foi realizada a validação da preparação do plano referencial. Deseja realizar agora?");
    {
        ScreenDriver d;
        abre(d);
        d.answer(mrYes);
        EXPECT_FALSE(d.closeScreen()) << "findings keep the screen open";
        const QStringList msgs = d.takeMessages();
        ASSERT_EQ(msgs.size(), 2);
        EXPECT_EQ(msgs.first(), pergunta);
    }
    // A validation with findings still marks the mapping as validated, so the mark is cleared
    // here. Without this the second screen would close without asking.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA_ECF SET BDVALIDARPLANOREF = NULL"));
    ScreenDriver d;
    abre(d);
    d.answer(mrNo);
    // No declines the validation but still lets the screen close, unlike Yes with findings.
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(d.takeMessages(), QStringList{pergunta});
}

TEST_P(ConfiguraReferencialTest, TheCopyMenuOpensItsScreensWithTheGridsParameters)
{
    ScreenDriver d;
    auto *tela = abre(d);
    EXPECT_TRUE(tela->miOutroTipoPlano->isEnabled()) << "plans 1 and 2 may be copied to another plan type";
    tela->miBasePadraoQZM->trigger();
    // The copy screen receives the grid's own seven slots in the same order, then the manager
    // class as an eighth. The year's edit is recorded as edAnoDoDono because it is passed by
    // reference, not as a number.
    EXPECT_EQ(TelaReferencialGravadora::aberturas(),
              QStringList{QStringLiteral("TfrCopiaPreparacaoBasePadraoQZMECF 10 edAnoDoDono 1 0 nil nil nil "
                                         "zorv::TPLANOS_TPLA_ECFMGR")});
    // A screen whose class is not registered gives a message to the user and leaves the grid
    // working.
    tela->miOutroAno->trigger();
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("A tela TfrCopiaPreparacaoAnoBaseECF não está disponível: o módulo que a "
                                         "registra não está carregado.")});
}

TEST_P(ConfiguraReferencialTest, OpenedFromTheTrialBalanceOrTheClosingItPositionsOnTheAccountOfSlot6)
{
    // Both openers send the account in [6]; [3] stays the quick-filter flag,
    // so an account whose low byte is not zero no longer presses the filter.
    for (const bool encerramento : {false, true}) {
        SCOPED_TRACE(encerramento ? "year-end closing" : "trial balance");
        // Both possible owners are declared before the driver, so they are destroyed after it.
        TfrRelBalancete balancete;
        TfrEncExercicio encExercicio;
        // The two branches have unrelated pointer types, so one is cast to QWidget to give the
        // conditional a common type.
        QWidget *dono = encerramento ? static_cast<QWidget *>(&encExercicio) : &balancete;
        ScreenDriver d;
        TListaObj p;
        // 211 is 0xD3, so its low byte is not zero, which is the case described above. It goes in
        // [6], with 0 in [3].
        p.AddInteger(10).AddRef(edAno).AddInteger(1).AddInteger(0).AddNil().AddNil().AddInteger(211);
        // Loaded directly instead of through abre because the owner matters here. adopt then hands
        // the finished screen to the driver.
        auto *tela = qobject_cast<TfrConfiguraPreparacaoContaReferencialECF *>(
            TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), dono, p));
        ASSERT_NE(tela, nullptr);
        d.adopt(tela);
        EXPECT_EQ(contaAtual(tela), 211);
        EXPECT_FALSE(tela->spFiltroRapido->isChecked());
        EXPECT_EQ(tela->windowTitle(),
                  QStringLiteral("Preparação de exportação do plano de contas referencial para ECD/ECF - Ano base 2024"));
    }
}

ZORV_ON_EACH_BACKEND(ConfiguraReferencialTest);

} // namespace
} // namespace zorv::test
