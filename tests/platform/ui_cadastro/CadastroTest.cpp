// The register and typing bases over a real table: the key typed loads the
// record, OK saves, a refused validation keeps nothing, deletion asks first,
// leaving with changes asks, navigation in key order, and the typing screen
// going on to the next record.

#include "CadastroFixture.h"

#include "platform/ui/Dialogs.h"

#include <QToolButton>

using namespace zorv;
using namespace zorv::test;

namespace {

// The events one successful load is expected to record, in firing order. Tests compare the whole
// list, so an extra, missing or reordered event fails them.
const char *const kCarrega[] = {"BeforeLoadFields", "AfterLoadFields", "AfterPermissions"};

// Copies the array into a new Eventos, so that it compares by value with the list a screen
// recorded.
Eventos carrega() { return Eventos(std::begin(kCarrega), std::end(kCarrega)); }

// Adds nothing to CadastroTest. It supplies the suite name that the TEST_P bodies and the
// instantiation at the end of the file must share.
class Cadastro : public CadastroTest {};

// The key has two parts, the plan in edCODHIST and the code in edCODTPHI, and the lookup waits
// until the second is left. The driver's fill types and then leaves the control, while type stays
// in it, which is why the second half needs an explicit Enter.
TEST_P(Cadastro, TypingTheKeyLoadsTheRecordOnlyWhenTheKeyIsLeft)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODHIST"));

    // Anything recorded while the screen opened is dropped, so the checks below see just what the
    // typing causes.
    tela->eventos.clear();
    d.fill(QStringLiteral("edCODHIST"), QStringLiteral("1"));
    EXPECT_TRUE(tela->eventos.empty()) << "going from one key control to the next does not look up";
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("2"));
    EXPECT_EQ(tela->eventos, carrega());
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Recebimento de clientes"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edNOME"));

    // Enter leaves the key as Tab does.
    tela->eventos.clear();
    // The load left the focus on edNOME, so one step back returns to the code.
    d.shiftTab();
    d.type(QStringLiteral("edCODTPHI"), QStringLiteral("5"));
    d.enter();
    EXPECT_EQ(tela->eventos, carrega());
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Tarifas bancárias"));
    EXPECT_TRUE(d.messages().isEmpty());
    d.screenshot(QStringLiteral("cadastro_historicos"));
}

// Page Down takes the place of a click on OK. The saved row is checked in the table, because the
// screen has already been cleared for the next key by then.
TEST_P(Cadastro, OkSavesThroughTheContainerAndClearsForTheNextKey)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    abre(d, tela, QStringLiteral("1"), QStringLiteral("2"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Recebimento de duplicatas"));
    tela->eventos.clear();

    d.key(Qt::Key_PageDown);

    EXPECT_EQ(nome(1, 2).toString(), QStringLiteral("Recebimento de duplicatas"));
    // The order is part of the check: validation comes before the post, the confirmation events
    // follow the applied updates, and the fields are cleared last, when no handler needs them any
    // more.
    EXPECT_EQ(tela->eventos, (Eventos{"ValidateOK", "BeforeConfirmation", "BeforePost", "AfterApplyUpdates",
                                      "AfterConfirmationAggregates", "AfterConfirmation", "AfterPostClick",
                                      "ClearFields"}));
    EXPECT_TRUE(tela->edCODTPHI->text().isEmpty()) << "spLimpaCampos starts down on a register screen";
    EXPECT_TRUE(tela->edNOME->text().isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODHIST"));
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(Cadastro, WithTheClearToggleUpTheSavedRecordStaysOnScreen)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    // The toggle starts down, so a single click raises it. This has to come before the save, which
    // is when the clearing would happen.
    d.click(QStringLiteral("spLimpaCampos"));
    EXPECT_FALSE(tela->GetLimpaCampos());
    abre(d, tela, QStringLiteral("1"), QStringLiteral("1"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Pagamento a fornecedores"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(nome(1, 1).toString(), QStringLiteral("Pagamento a fornecedores"));
    // Table and screen must agree here: the new name was written, and both it and the code 1 are
    // still on show.
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Pagamento a fornecedores"));
    EXPECT_EQ(tela->edCODTPHI->text(), QStringLiteral("1"));
}

// Plan 1 has no code 9, so leaving the key starts an insert instead of a load. The refusal must
// then leave both the table and the typed text as they were.
TEST_P(Cadastro, ARefusedValidationWritesNothing)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    abre(d, tela, QStringLiteral("1"), QStringLiteral("9"));
    EXPECT_EQ(tela->eventos, (Eventos{"AfterInsert", "AfterPermissions"})) << "a key no record has starts a new one";
    d.type(QStringLiteral("edNOME"), QStringLiteral("Juros pagos"));
    // Set after the record is open, so that it is the coming OK that gets refused.
    tela->recusaValidacao = true;
    tela->eventos.clear();

    d.click(QStringLiteral("spOK"));

    // The list ends at ValidateOK: the post was not reached, and ClearFields did not wipe the
    // typed name either.
    EXPECT_EQ(tela->eventos, Eventos{"ValidateOK"});
    EXPECT_EQ(linhas(), 4);
    // An invalid value means that no row has this key, which is different from a row with an empty
    // name.
    EXPECT_FALSE(nome(1, 9).isValid());
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Juros pagos")) << "what was typed stays for the user to fix";
    EXPECT_TRUE(d.messages().isEmpty()) << "the validation handler tells the user itself";
}

// One answer to the deletion question, with whether the row must be gone afterwards.
struct CasoExclusao {
    const char *nome;
    int resposta;
    bool removido;
};


// The database is set up once for the whole test, not for each pass, so the order of the cases
// matters: No leaves row (1, 5) in place for the second pass to load, and Yes then removes it.
TEST_P(Cadastro, DeleteAsksFirstAndYesRemovesTheRow)
{
    for (const CasoExclusao c : {CasoExclusao{"Nao", mrNo, false}, CasoExclusao{"Sim", mrYes, true}}) {
        SCOPED_TRACE(c.nome);
        // Each pass gets its own driver and screen, so the message list checked below holds one
        // question and not those of both passes.
        ScreenDriver d;
        auto *tela = d.exibe(new TfrCadHistorico);
        abre(d, tela, QStringLiteral("1"), QStringLiteral("5"));
        tela->eventos.clear();
        // The answer has to be ready before the click, since the question comes up while the click
        // is being handled.
        d.answer(c.resposta);
        d.click(QStringLiteral("spExcluir"));

        EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
        // For Yes, removido is true and the lookup must find nothing. For No it must still find
        // the row.
        EXPECT_EQ(nome(1, 5).isValid(), !c.removido);
        if (c.removido) {
            EXPECT_EQ(tela->eventos, (Eventos{"BeforeDelete", "AfterDelete", "ClearFields"}));
            EXPECT_TRUE(tela->edNOME->text().isEmpty());
        } else {
            // A refusal comes before BeforeDelete, so no handler sees a deletion that does not
            // take place.
            EXPECT_TRUE(tela->eventos.empty());
            EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Tarifas bancárias"));
        }
    }
}

// No key was typed, so nothing is loaded. The warning is the sole message, which shows that the
// confirmation is not asked first, and the four starting rows remain.
TEST_P(Cadastro, DeleteWithNoSavedRecordOnScreenOnlyWarns)
{
    ScreenDriver d;
    d.exibe(new TfrCadHistorico);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Nenhum registro gravado está carregado para ser excluído.")});
    EXPECT_EQ(linhas(), 4);
}

// The same edit meets both answers in turn: No must leave the screen usable with the text intact,
// and Yes must close it without writing the text.
TEST_P(Cadastro, EscapeWithUnsavedChangesAsksAndNoKeepsTheScreen)
{
    ScreenDriver d;
    // Closing may delete the screen. A QPointer turns null in that case, where a plain pointer
    // would dangle in the checks after Escape.
    QPointer<TfrCadHistorico> tela = d.exibe(new TfrCadHistorico);
    abre(d, tela.data(), QStringLiteral("1"), QStringLiteral("1"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Alterado e nao gravado"));

    d.answer(mrNo);
    d.escape();
    // ASSERT ends the test here if the screen is gone, before the next lines go through the
    // pointer.
    ASSERT_TRUE(tela);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Alterado e nao gravado"));
    // Taking the messages also empties the list, so this question is not seen again by a later
    // check.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});

    d.answer(mrYes);
    d.escape();
    // Deleted and merely hidden both count as closed. The null test must come first, as isVisible
    // needs a live screen.
    EXPECT_TRUE(!tela || !tela->isVisible());
    EXPECT_EQ(nome(1, 1).toString(), QStringLiteral("Pagamento de fornecedores"));
}

// Loading a record fills the edits by program. This must not count as a change by the user, or
// each Escape after a load would ask.
TEST_P(Cadastro, EscapeWithoutChangesClosesWithoutAsking)
{
    ScreenDriver d;
    QPointer<TfrCadHistorico> tela = d.exibe(new TfrCadHistorico);
    abre(d, tela.data(), QStringLiteral("1"), QStringLiteral("1"));
    d.escape();
    EXPECT_TRUE(!tela || !tela->isVisible());
    EXPECT_TRUE(d.messages().isEmpty());
}

// Plan 1 holds the codes 1, 2 and 5, and plan 2 follows it in key order. With plan 1 on screen the
// buttons must stop at 1 and 5 and not run on into plan 2.
TEST_P(Cadastro, NavigationMovesInKeyOrderWithinTheFilledLeadingKey)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    abre(d, tela, QStringLiteral("1"), QStringLiteral("2"));
    // One click with its expected result. carregou is false where there is no record further on,
    // and then no event at all may be recorded.
    struct Passo {
        const char *botao;
        const char *codigo;   // the code on screen afterwards
        bool carregou;
    };
    // The steps form a chain, each starting where the one before ended. From code 2 the screen
    // goes 5, 5, 1, 1, 5, 2, so both ends are tried once with nowhere to go.
    const Passo passos[] = {
        {"spProximo_Digitacao", "5", true},  {"spProximo_Digitacao", "5", false}, // no record after the last
        {"spPrimeiro_Digitacao", "1", true}, {"spAnterior_Digitacao", "1", false},
        {"spUltimo_Digitacao", "5", true},   {"spAnterior_Digitacao", "2", true},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.botao);
        // Cleared for each step, as otherwise the events of an earlier load would hide that a step
        // at the end loaded nothing.
        tela->eventos.clear();
        d.click(QString::fromLatin1(p.botao));
        EXPECT_EQ(tela->edCODHIST->text(), QStringLiteral("1")) << "the plan stays fixed";
        EXPECT_EQ(tela->edCODTPHI->text(), QString::fromLatin1(p.codigo));
        EXPECT_EQ(tela->eventos, p.carregou ? carrega() : Eventos{});
    }
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Recebimento de clientes"));

    // Keyboard: Ctrl+Page Down is the next record.
    d.focus(QStringLiteral("edNOME"));
    // The walk ended on code 2, so the next one is 5. The modifier matters: plain Page Down saves,
    // as the OK test shows.
    d.key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tela->edCODTPHI->text(), QStringLiteral("5"));

    // With no plan typed the whole table is walked.
    d.type(QStringLiteral("edCODHIST"), QString());
    // With both parts of the key empty nothing limits the walk, so the last record is now that of
    // plan 2 and no longer code 5 of plan 1.
    d.type(QStringLiteral("edCODTPHI"), QString());
    d.click(QStringLiteral("spUltimo_Digitacao"));
    EXPECT_EQ(tela->edCODHIST->text(), QStringLiteral("2"));
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Depreciação do período"));
    EXPECT_TRUE(d.messages().isEmpty());
}

// In memory mode OK keeps the row in the manager's data set and leaves the table alone. Navigation
// must therefore walk the rows held there and must not replace them with what the table has.
TEST_P(Cadastro, NavigationAmongRowsKeptInMemoryKeepsThemAll)
{
    ScreenDriver d;
    auto *tela = new TfrCadHistorico;
    // Set before the screen is shown, so it opens already in this mode.
    tela->tipoPost = tpMemory;
    d.exibe(tela);
    // Taken before any typing, to be compared with the count at the end.
    const qint64 antes = linhas();
    // Three new records under plan 3, each confirmed with OK before the next key is typed.
    for (const char *codigo : {"7", "8", "9"}) {
        abre(d, tela, QStringLiteral("3"), QString::fromLatin1(codigo));
        d.type(QStringLiteral("edNOME"), QStringLiteral("Item ") + QString::fromLatin1(codigo));
        d.click(QStringLiteral("spOK"));
    }
    struct Passo {
        const char *botao;
        const char *codigo;
    };
    // The last typed was 9, and the walk gives 7, 8, 9, 9, 8, 7, 7. The repeated 9 and 7 are the
    // ends, where the row must stay on screen.
    const Passo passos[] = {{"spPrimeiro_Digitacao", "7"}, {"spProximo_Digitacao", "8"}, {"spUltimo_Digitacao", "9"},
                            {"spProximo_Digitacao", "9"},  {"spAnterior_Digitacao", "8"}, {"spAnterior_Digitacao", "7"},
                            {"spAnterior_Digitacao", "7"}};
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.botao);
        d.click(QString::fromLatin1(p.botao));
        EXPECT_EQ(tela->edCODTPHI->text(), QString::fromLatin1(p.codigo));
        // The name is built from the code, so a row showing another row's data would fail here.
        EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Item ") + QString::fromLatin1(p.codigo));
    }
    EXPECT_EQ(tela->mgr->DataSet().RecordCount(), 3) << "no typed row is lost";
    EXPECT_EQ(linhas(), antes) << "nothing reaches the table before the master applies";
    EXPECT_TRUE(d.messages().isEmpty());
}

// Moving to another record is a way of leaving too, so it asks as Escape does.
TEST_P(Cadastro, NavigationAsksBeforeLeavingUnsavedChanges)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrCadHistorico);
    abre(d, tela, QStringLiteral("1"), QStringLiteral("1"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Alterado"));
    d.answer(mrNo);
    d.click(QStringLiteral("spProximo_Digitacao"));
    EXPECT_EQ(tela->edCODTPHI->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Alterado"));

    // After No the edited record is still on screen, so the same click asks again. This time the
    // edit is dropped and code 2 is loaded.
    d.answer(mrYes);
    d.click(QStringLiteral("spProximo_Digitacao"));
    EXPECT_EQ(tela->edCODTPHI->text(), QStringLiteral("2"));
    // Yes means abandon, not save: the table still has the first name.
    EXPECT_EQ(nome(1, 1).toString(), QStringLiteral("Pagamento de fornecedores"));
}

// The search is started by its key, F9. With no search screen to open, the user gets a message and
// not a key that seems dead.
TEST_P(Cadastro, TheSearchButtonSaysSoWhenTheManagerNamesNoSearchScreen)
{
    ScreenDriver d;
    d.exibe(new TfrCadHistorico);
    d.key(Qt::Key_F9);
    EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Não há consulta disponível para este cadastro.")});
}

// --- the typing screen -----------------------------------------------------------------------------

TEST_P(Cadastro, TypingScreenGoesOnToTheNextRecordAfterEachSave)
{
    ScreenDriver d;
    auto *tela = new TfrDigHistorico;
    // Cleared before the screen is shown, unlike in the other tests, because the events raised by
    // showing it are what is checked next.
    tela->eventos.clear();
    d.exibe(tela);
    EXPECT_TRUE(tela->GetNovoCodigo());
    EXPECT_EQ(tela->eventos, (Eventos{"ClearFields", "AfterInsert", "AfterPermissions"})) << "a new record on show";
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODHIST"));
    // Leaving the control named here forwards is what saves. Filling edNOME moves on to it, and
    // the Tab after that leaves it.
    tela->FieldsContainer->setLastEdit(tela->ckPULACOMPL);

    // First record: the code is left empty and generated; leaving the last
    // edit forwards saves.
    tela->eventos.clear();
    d.fill(QStringLiteral("edCODHIST"), QStringLiteral("1"));
    // An empty code asks for a generated one. The highest code of plan 1 is 5, so the record is
    // saved as 6.
    d.fill(QStringLiteral("edCODTPHI"), QString());
    d.fill(QStringLiteral("edNOME"), QStringLiteral("Juros pagos"));
    d.tab();

    EXPECT_EQ(nome(1, 6).toString(), QStringLiteral("Juros pagos")) << "the next code of plan 1";
    // The first eight events are those of a save on the register screen. The last two belong to
    // the new record that this screen opens by itself afterwards.
    EXPECT_EQ(tela->eventos,
              (Eventos{"ValidateOK", "BeforeConfirmation", "BeforePost", "AfterApplyUpdates",
                       "AfterConfirmationAggregates", "AfterConfirmation", "AfterPostClick", "ClearFields",
                       "AfterInsert", "AfterPermissions"}));
    EXPECT_EQ(tela->edCODHIST->text(), QStringLiteral("1")) << "the master key stays for the next record";
    EXPECT_TRUE(tela->edCODTPHI->text().isEmpty());
    EXPECT_TRUE(tela->edNOME->text().isEmpty());
    // The plan is already filled in, so typing resumes at the code.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPHI"));

    // Second record, straight on; a code already used is not looked up
    // while spNovoCodigo is down.
    tela->eventos.clear();
    d.fill(QStringLiteral("edCODHIST"), QStringLiteral("2"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    EXPECT_TRUE(tela->eventos.empty());
    EXPECT_TRUE(tela->edNOME->text().isEmpty());
    // The used code is taken out again so that one is generated. Since type does not leave the
    // control, the Tab below does.
    d.type(QStringLiteral("edCODTPHI"), QString());
    d.tab();
    d.fill(QStringLiteral("edNOME"), QStringLiteral("Amortizacao de ativos"));
    d.tab();
    // Numbering is per plan: plan 2 had code 1, so this record gets 2 and not 7.
    EXPECT_EQ(nome(2, 2).toString(), QStringLiteral("Amortizacao de ativos"));
    // Four rows at the start and two saved here.
    EXPECT_EQ(linhas(), 6);
    EXPECT_TRUE(d.messages().isEmpty());
}

// While new codes are on, typing an existing key does not load its record. The screen stays on an
// insert with key (1, 2), and the clash comes out at the save, which must neither change the
// stored row nor clear the typed name.
TEST_P(Cadastro, TypingScreenShowsADuplicateKeyAsAnErrorAndKeepsWhatWasTyped)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrDigHistorico);
    d.fill(QStringLiteral("edCODHIST"), QStringLiteral("1"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("2"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Repetido"));
    d.key(Qt::Key_PageDown);

    // ASSERT and not EXPECT, because front on an empty list is undefined.
    ASSERT_EQ(d.dialogs().shown().size(), 1u);
    EXPECT_EQ(d.dialogs().shown().front().tipo, mtError);
    EXPECT_EQ(nome(1, 2).toString(), QStringLiteral("Recebimento de clientes"));
    EXPECT_EQ(linhas(), 4);
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Repetido"));
}

// The toggle decides what a typed key means: up, it opens the record; down, the screen is on a new
// one. The second half covers both ways the typing can end.
TEST_P(Cadastro, RaisingNewCodeLetsTheKeyOpenARecordAndLastRecordEndsTheTyping)
{
    ScreenDriver d;
    auto *tela = d.exibe(new TfrDigHistorico);
    d.click(QStringLiteral("spNovoCodigo"));
    EXPECT_FALSE(tela->GetNovoCodigo());
    // This load depends on the toggle being up. With it down, the same key would be kept as the
    // key of a new record.
    abre(d, tela, QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(tela->edNOME->text(), QStringLiteral("Recebimento de clientes"));

    // Down again: a new record starts at once.
    tela->eventos.clear();
    d.click(QStringLiteral("spNovoCodigo"));
    EXPECT_EQ(tela->eventos, (Eventos{"ClearFields", "AfterInsert", "AfterPermissions"}));
    EXPECT_EQ(tela->mgr->DataSet().State(), dsInsert);

    // "Concluir" with an untouched new record drops it; with one typed, saves it.
    d.click(QStringLiteral("spUltimoRegistro"));
    // Nothing was typed in the new record, so leaving insert state must not post a blank row, and
    // the count stays at four.
    EXPECT_NE(tela->mgr->DataSet().State(), dsInsert);
    EXPECT_EQ(linhas(), 4);
    d.fill(QStringLiteral("edCODHIST"), QStringLiteral("2"));
    // A code typed by hand is kept as it is: the row is saved as (2, 7), although the next
    // generated code would be 2.
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("7"));
    d.type(QStringLiteral("edNOME"), QStringLiteral("Baixa de ativo"));
    d.click(QStringLiteral("spUltimoRegistro"));
    EXPECT_EQ(nome(2, 7).toString(), QStringLiteral("Baixa de ativo"));
    EXPECT_NE(tela->mgr->DataSet().State(), dsInsert) << "no further record was left open";
    EXPECT_TRUE(d.messages().isEmpty());
}

// Runs the suite once for each database backend. GoogleTest runs no TEST_P body without such an
// instantiation.
ZORV_ON_EACH_BACKEND(Cadastro);

} // namespace
