// The fields of the entry screen as the user types them: reference period,
// company (plans, FCont), branch entry, accounts and participants, the
// floating counterpart, history, complement (shortcuts, variables, the
// last complements), the freezing rule, the value keys and the switches.

#include "tests/entries/LancamentoFixture.h"

#include "platform/db/Sql.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace zorv::test {
namespace {

// Drives the entry screen field by field and checks what each field does to its neighbours, the
// focus and the user messages. A test puts the database rows it needs in place, opens the screen
// through the fixture, fills or clicks widgets by name with a ScreenDriver, and reads the results
// straight from the TfrLancamento members. Database changes have to come before the step that
// makes the screen read them, usually before it opens. takeMessages hands over the messages
// gathered so far and removes them, so a later check sees only new ones. The last test types a
// whole entry and reads the stored row back.
class LancamentoCamposTest : public LancamentoFixture {
protected:
    // A new entry of company 1 dated 05/03/2024, the focus on the debit.
    TfrLancamento *novo(ScreenDriver &d)
    {
        // The company goes in before the date, the same order the keyboard test follows. The
        // closing focus call makes callers start on the debit wherever leaving the date would have
        // put the focus.
        TfrLancamento *t = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("05/03/2024"));
        d.focus(QStringLiteral("edDebito"));
        return t;
    }
    void clica(QWidget *w)
    {
        // Takes the widget itself rather than its name, which suits labels and check boxes reached
        // through the screen's members. Pending events are run before returning, so whatever the
        // click queued has happened when the caller checks.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenDriver::processEvents();
    }
};

TEST_P(LancamentoCamposTest, MesDeReferenciaVazioOuZeroFicaAberto)
{
    // Pairs of typed text and text left in the field. Blank and 0 both end as 00, one digit is
    // padded (3 becomes 03) and two digits stay. All cases run on one screen, so each value is
    // typed over the result of the case before it.
    const std::pair<QString, QString> casos[] = {
        {QString(), QStringLiteral("00")},
        {QStringLiteral("0"), QStringLiteral("00")},
        {QStringLiteral("3"), QStringLiteral("03")},
        {QStringLiteral("11"), QStringLiteral("11")},
    };
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    for (const auto &[digitado, fica] : casos) {
        d.fill(QStringLiteral("dtMes"), digitado);
        EXPECT_EQ(t->dtMes->text(), fica) << digitado.toStdString();
    }
}

TEST_P(LancamentoCamposTest, AnoArquivadoMantemOFocoNoAno)
{
    // The archived period covers the whole of 2023 for this company. The year 2023 therefore falls
    // inside it, while 2024 starts just after its end and must pass.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TARQUIVAMENTO_CONTABIL (BDCODEMP, BDCODARQ, BDDATAINICIAL, BDDATAFINAL) "
                                     "VALUES (?, 1, '2023-01-01', '2023-12-31')"),
              {kEmpresa});
    ScreenDriver d;
    abre(d);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    // The archive tells the user itself; the screen keeps the focus on the year.
    d.fill(QStringLiteral("dtAno"), QStringLiteral("2023"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtAno"));
    // Drops the archive's own notice, whose wording is not checked here. Without this the check
    // after 2024 would still find the message raised by 2023.
    d.takeMessages();
    d.fill(QStringLiteral("dtAno"), QStringLiteral("2024"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_NE(d.focusedName(), QStringLiteral("dtAno"));
}

// One screen goes through three states: the company with plans but no FCont, another company
// without a cost-centre plan, then the first company again with the FCont export switched on.
// Going through the other company makes the last fill a real change of company.
TEST_P(LancamentoCamposTest, EmpresaMostraSeusPlanosEOFCont)
{
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    EXPECT_EQ(t->edPC->text(), QStringLiteral("(1)"));
    EXPECT_EQ(t->edPH->text(), QStringLiteral("(1)"));
    EXPECT_EQ(t->edPCC->text(), QStringLiteral("(1)"));
    EXPECT_EQ(t->edDadosEmpresa->text(), QStringLiteral("Curitiba/PR  -  11.222.333/0001-81"));
    EXPECT_TRUE(t->edPC->isVisibleTo(t));
    // This company does not export the FCont: no FCont type.
    EXPECT_FALSE(t->cbTipoFCont->isEnabled());
    // An index of -1 is a combo with nothing selected, which differs from index 0, the first type,
    // expected once the company exports the FCont.
    EXPECT_EQ(t->cbTipoFCont->currentIndex(), -1);
    EXPECT_TRUE(t->spCC100->isEnabled());
    // The list is split at the commas so that 1 has to be a whole item; a plain text search would
    // also accept 10 or 21.
    EXPECT_TRUE(t->FEmpresas.split(QLatin1Char(',')).contains(QStringLiteral("1")));

    // Without a cost-centre plan: no plan label and no direct cost centre.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kOutraEmpresa));
    EXPECT_TRUE(t->edPCC->text().isEmpty());
    EXPECT_FALSE(t->spCC100->isEnabled());

    // A company that exports the FCont may choose the type.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODENQFED) VALUES (?, 201501, 'TRUE')"),
              {kEmpresa});
    // The reference row was inserted while the screen was already open, so the type can only
    // become available if entering the company reads the table again.
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    EXPECT_TRUE(t->cbTipoFCont->isEnabled());
    EXPECT_EQ(t->cbTipoFCont->currentIndex(), 0);
    // The hint follows the combo's index: 0 explains the first type, 1 the X type, and -1, no
    // selection, gives an empty text.
    EXPECT_EQ(t->fHintFCont(0), QStringLiteral("Não exporta no FCont"));
    EXPECT_TRUE(t->fHintFCont(1).startsWith(QStringLiteral("X-Lançamento de eXpurgo.\r")));
    EXPECT_TRUE(t->fHintFCont(-1).isEmpty());
}

TEST_P(LancamentoCamposTest, LancarNaFilialSoComGrupoEContas)
{
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    // A company without branches never offers "Lançar a:".
    d.fill(QStringLiteral("edCODEMP"), QString::number(kOutraEmpresa));
    EXPECT_FALSE(t->cbTipoLancFilial->isEnabled());

    // This opens the screen again, so t is reassigned and the checks below read the new entry
    // instead of the one for the company without branches.
    t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    EXPECT_FALSE(t->cbTipoLancFilial->isEnabled());   // the credit is still missing
    d.fill(QStringLiteral("edCredito"), QString::number(kBanco));
    // The combo needs both accounts: with the debit alone it was still off, and the credit turns
    // it on. The test stops here if it is not, since the index changes below would prove nothing.
    ASSERT_TRUE(t->cbTipoLancFilial->isEnabled());
    EXPECT_TRUE(t->lbTIPOLANCFILIAL->isEnabled());
    EXPECT_FALSE(t->edFILIAL->isEnabled());
    // Setting the index from code still emits the combo's change signal, so the screen reacts
    // without a mouse. Index 2 opens the branch edit and index 0 closes it again.
    t->cbTipoLancFilial->setCurrentIndex(2);
    EXPECT_TRUE(t->edFILIAL->isEnabled());
    EXPECT_TRUE(t->lbFILIAL->isEnabled());
    t->cbTipoLancFilial->setCurrentIndex(0);
    EXPECT_FALSE(t->edFILIAL->isEnabled());
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoCamposTest, FilialRecusadaParaContaDeEmpreendimento)
{
    // Both accounts are flagged before the screen opens, so either side has a reason to refuse.
    // That shows which side each choice checks: index 1 names the debit and index 2 the credit,
    // with one message each time.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAEMPREENDIMENTOSIMOB = 'TRUE' WHERE BDCODTPLA IN (?, ?)"),
              {kAluguel, kBanco});
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCredito"), QString::number(kBanco));
    ASSERT_TRUE(t->cbTipoLancFilial->isEnabled());
    // Both accounts are development accounts: each side names its own refusal.
    t->cbTipoLancFilial->setCurrentIndex(1);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é permitido efetuar o lançamento na filial quando a "
                                                           "conta a débito é do tipo empreendimento imobiliário")});
    // The refusal also puts the combo back to 0. The next choice is therefore a change from 0 to
    // 2, and the branch edit never stays open after a refused choice.
    EXPECT_EQ(t->cbTipoLancFilial->currentIndex(), 0);
    EXPECT_FALSE(t->edFILIAL->isEnabled());
    t->cbTipoLancFilial->setCurrentIndex(2);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é permitido efetuar o lançamento na filial quando a "
                                                           "conta a crédito é do tipo empreendimento imobiliário")});
    EXPECT_EQ(t->cbTipoLancFilial->currentIndex(), 0);
}

TEST_P(LancamentoCamposTest, ParticipanteExigidoPelaConta)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    // An account without participants leaves the participant off.
    d.fill(QStringLiteral("edDebito"), QString::number(kCaixa));
    EXPECT_FALSE(t->edCODTERCEIROD->isEnabled());
    // One that takes participants asks for it, and a missing one is told.
    d.shiftTab();
    d.fill(QStringLiteral("edDebito"), QString::number(kClientes));
    // The two accounts differ in whether they take participants, so the edit is switched by the
    // account just entered. The focus checks that follow only make sense if it is enabled, hence
    // the assert.
    ASSERT_TRUE(t->edCODTERCEIROD->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTERCEIROD"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Participante a débito não informado!")});
    // A blank participant does not let the user go on: the message is given and the focus remains
    // on the edit, until a valid code is typed and the name shows beside it.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTERCEIROD"));
    d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(kAlfa));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(t->pnCODTERCEIROD->text(), QStringLiteral("Comercial Alfa Ltda"));
    // Back to an account without participants: the participant is cleared.
    d.fill(QStringLiteral("edDebito"), QString::number(kCaixa));
    EXPECT_FALSE(t->edCODTERCEIROD->isEnabled());
    // Switching the edit off is not enough. The code typed for the earlier account has to go too,
    // or it would stay behind on an account that takes none.
    EXPECT_TRUE(t->edCODTERCEIROD->text().isEmpty());
}

TEST_P(LancamentoCamposTest, LadoVazioSegueParaOProximo)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    // An entry with one side only: an empty debit goes on to the credit...
    d.fill(QStringLiteral("edDebito"), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCredito"));
    // ...and an empty credit on to the value.
    d.fill(QStringLiteral("edCredito"), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edVALOR"));
    EXPECT_FALSE(t->edCODTERCEIROC->isEnabled());
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoCamposTest, ContraPartidaFlutuantePreencheUmLadoVazio)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    // The floating account is set directly on the screen once the new entry is ready. It is then
    // applied when a side is left, so each step below sets up the two sides and leaves the debit.
    t->wContaFlutuante = kBanco;
    // The debit left empty takes the floating account.
    d.fill(QStringLiteral("edDebito"), QString());
    EXPECT_EQ(t->edDebito->ValorInteger(), kBanco);
    EXPECT_EQ(t->pnDebito->text(), QStringLiteral("Banco do Brasil S.A."));
    // The debit is the floating account: the credit is not filled.
    d.focus(QStringLiteral("edDebito"));
    d.tab();
    // Filling the credit here would put the same account on both sides of the entry.
    EXPECT_TRUE(t->edCredito->text().isEmpty());
    // Another debit with an empty credit: the credit takes it.
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    EXPECT_EQ(t->edCredito->ValorInteger(), kBanco);
    // With the credit filled in automatically there is nothing to type there, so the focus passes
    // over it and lands on the value.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edVALOR"));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("10,00"));
    // A credit of 0 typed is not replaced.
    t->edCredito->setText(QStringLiteral("0"));
    d.focus(QStringLiteral("edDebito"));
    d.tab();
    // The rule looks at the text and not at the number: an empty edit is filled, while a typed 0
    // counts as an answer and is kept.
    EXPECT_EQ(t->edCredito->text(), QStringLiteral("0"));
}

TEST_P(LancamentoCamposTest, ContraPartidaSoEmLancamentoNovoComData)
{
    // The entry is stored before the screen opens, and its key is then typed to load it. The
    // floating account is set after loading, so only the editing state can explain the debit
    // staying empty.
    const qint64 chave = lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("10,00"), QStringLiteral("x"));
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    digitaChave(d, kEmpresa, chave);
    t->wContaFlutuante = kBanco;
    d.fill(QStringLiteral("edDebito"), QString());
    // A loaded entry is being edited, not inserted: nothing is filled.
    EXPECT_TRUE(t->edDebito->text().isEmpty());
}

TEST_P(LancamentoCamposTest, HistoricoQueDispensaComplemento)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCredito"), QString::number(kBanco));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("35,90"));
    d.focus(QStringLiteral("edCOMPL"));
    d.type(QStringLiteral("edCOMPL"), QStringLiteral("texto antigo"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("2"));
    // History 2 needs no complement, so the edit is switched off, the text already typed is
    // dropped and the focus goes past it to the document number.
    EXPECT_FALSE(t->edCOMPL->isEnabled());
    EXPECT_TRUE(t->edCOMPL->toPlainText().isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDCTO"));
    // A history that needs its complement brings the complement back.
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    EXPECT_TRUE(t->edCOMPL->isEnabled());
}

TEST_P(LancamentoCamposTest, HistoricoModeloVaiParaOComplemento)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kBanco));
    d.fill(QStringLiteral("edCredito"), QString::number(kReceita));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("3"));
    // The description is copied whole, with its asterisk still in place for the user to replace.
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Recebimento ref. NF *"));
    // A description without "*" is not copied.
    t->edCOMPL->clear();
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    EXPECT_TRUE(t->edCOMPL->toPlainText().isEmpty());
}

TEST_P(LancamentoCamposTest, AtalhosDoComplemento)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kClientes));
    d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(kAlfa));
    d.fill(QStringLiteral("edCredito"), QString::number(kReceita));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("10,00"));
    d.focus(QStringLiteral("edCOMPL"));
    t->edCOMPL->clear();
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mod;
        QString inserido;
    };
    // Expected texts for a debit with participant Alfa, a credit without one and the date
    // 05/03/2024: F2 gives the full date, F3 its month and Alt+F2 the month before, 02/2024. With
    // F6 and F9, Alt means the credit side. Each inserted text ends in a space so that typing can
    // go on.
    const Caso casos[] = {
        {Qt::Key_F8, Qt::NoModifier, QStringLiteral("Clientes ")},
        {Qt::Key_F9, Qt::AltModifier, QStringLiteral("VENDAS ")},
        {Qt::Key_F2, Qt::NoModifier, QStringLiteral("05/03/2024 ")},
        {Qt::Key_F3, Qt::NoModifier, QStringLiteral("03/2024 ")},
        {Qt::Key_F2, Qt::AltModifier, QStringLiteral("02/2024 ")},
        {Qt::Key_F6, Qt::NoModifier, QStringLiteral("Comercial Alfa Ltda ")},
        {Qt::Key_F6, Qt::ShiftModifier, QStringLiteral("12.345.678/0001-95 ")},
        // The credit has no participant: nothing is inserted.
        {Qt::Key_F6, Qt::AltModifier, QString()},
        // Ctrl+F8 is handled by the key handler as F8.
        {Qt::Key_F8, Qt::ControlModifier, QStringLiteral("Clientes ")},
    };
    for (const Caso &c : casos) {
        // Emptied before each key, so the comparison sees one insertion and not the texts of
        // earlier cases joined together.
        t->edCOMPL->clear();
        d.key(c.tecla, c.mod);
        EXPECT_EQ(t->edCOMPL->toPlainText(), c.inserido) << c.tecla << " " << int(c.mod);
    }
    // The text goes in at the caret, replacing the selection.
    t->edCOMPL->setPlainText(QStringLiteral("Recebido de X em"));
    QTextCursor cur = t->edCOMPL->textCursor();
    // Positions 12 to 14 select the X and the space after it. The inserted name brings its own
    // trailing space, so taking the old one out leaves a single space before "em".
    cur.setPosition(12);
    cur.setPosition(14, QTextCursor::KeepAnchor);
    // textCursor returns a copy, so the selection has no effect on the edit until it is set back.
    t->edCOMPL->setTextCursor(cur);
    d.key(Qt::Key_F6);
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Recebido de Comercial Alfa Ltda em"));
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(LancamentoCamposTest, VariaveisDoComplemento)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCredito"), QString::number(kBanco));
    // With the date 05/03/2024, #M# gives that month and #N# the one before it; #AD# and #AC# give
    // the short names of the debit and credit accounts.
    t->edCOMPL->setPlainText(QStringLiteral("Aluguel #M# (#N#) #AD# a #AC#"));
    EXPECT_EQ(t->edCOMPL->GetTextoSubstituido(), QStringLiteral("Aluguel 03/2024 (02/2024) ALUGUEL a BB"));
}

TEST_P(LancamentoCamposTest, UltimosComplementosComCtrlSetas)
{
    // The two entries have different dates, so their order is certain. Ctrl+Left starts at the
    // newest and steps back to the older one, and Ctrl+Right returns towards the newest.
    lanca(QDate(2024, 3, 1), kCaixa, kReceita, QStringLiteral("1,00"), QStringLiteral("Primeiro complemento"));
    lanca(QDate(2024, 3, 2), kCaixa, kReceita, QStringLiteral("2,00"), QStringLiteral("Segundo complemento"));
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.focus(QStringLiteral("edCOMPL"));
    d.key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Segundo complemento"));
    d.key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Primeiro complemento"));
    d.key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(t->edCOMPL->toPlainText(), QStringLiteral("Segundo complemento"));
}

TEST_P(LancamentoCamposTest, NoMaximoDoisEntreValorHistoricoEComplemento)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    clica(t->lbVALOR);
    clica(t->lbCODTPHI);
    EXPECT_TRUE(t->lbVALOR->Congelado());
    EXPECT_TRUE(t->lbCODTPHI->Congelado());
    clica(t->lbCOMPL);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O valor, o histórico e o complemento não podem ser "
                                                           "congelados simultaneamente")});
    // A refused freeze must leave no half state: the label is not frozen and its edit can still be
    // used.
    EXPECT_FALSE(t->lbCOMPL->Congelado());
    EXPECT_TRUE(t->edCOMPL->isEnabled());
    // Releasing one lets the third freeze.
    clica(t->lbVALOR);
    EXPECT_FALSE(t->lbVALOR->Congelado());
    clica(t->lbCOMPL);
    EXPECT_TRUE(t->lbCOMPL->Congelado());
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // With the balances switch down, a frozen value tells that no balance shows.
    t->spTotLan->setChecked(true);
    // At this point history and complement are frozen. Releasing the complement first leaves room
    // for the value, so the only message is the one about balances and not the limit of two.
    clica(t->lbCOMPL);
    clica(t->lbVALOR);
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O campo valor está congelado, neste caso não será apresentado os saldos.")});
}

TEST_P(LancamentoCamposTest, AltF11CopiaADiferencaDoDia)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    d.focus(QStringLiteral("edVALOR"));
    // The caption is written by hand, so no real daily difference is needed. The thousands point
    // and the trailing D are dropped: 1.234,56D becomes 1234,56 in the value.
    t->lbDiferencaDt->setText(QStringLiteral("1.234,56D"));
    d.key(Qt::Key_F11, Qt::AltModifier);
    EXPECT_EQ(t->edVALOR->GetValor(), Currency::parse(QStringLiteral("1234,56")));
    // A caption that is not an amount changes nothing.
    t->lbDiferencaDt->setText(QStringLiteral("---"));
    d.key(Qt::Key_F11, Qt::AltModifier);
    EXPECT_EQ(t->edVALOR->GetValor(), Currency::parse(QStringLiteral("1234,56")));
}

TEST_P(LancamentoCamposTest, DataExtemporaneaDependeDasContas)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    EXPECT_FALSE(t->ckLancaExtemporaneo->isEnabled());
    d.fill(QStringLiteral("edDebito"), QString::number(kCaixa));
    ASSERT_TRUE(t->ckLancaExtemporaneo->isEnabled());
    EXPECT_FALSE(t->dtDataExtemporaneo->isEnabled());
    // The date edit follows the check box, so one click opens it and a second closes it. The box
    // itself depends on the accounts: it was off with none typed and came on with the debit.
    clica(t->ckLancaExtemporaneo);
    EXPECT_TRUE(t->dtDataExtemporaneo->isEnabled());
    clica(t->ckLancaExtemporaneo);
    EXPECT_FALSE(t->dtDataExtemporaneo->isEnabled());
}

TEST_P(LancamentoCamposTest, ChavesDeFormulasENotaExplicativa)
{
    ScreenDriver d;
    TfrLancamento *t = novo(d);
    EXPECT_FALSE(t->gbConstar->isEnabled());
    d.click(QStringLiteral("spFormulasRelatorio"));
    EXPECT_TRUE(t->gbConstar->isEnabled());
    EXPECT_TRUE(t->ckLalur->isEnabled());
    t->ckDLPA->setChecked(true);
    d.click(QStringLiteral("spFormulasRelatorio"));
    EXPECT_FALSE(t->gbConstar->isEnabled());
    // Raising the switch also clears the boxes inside the group, so a mark made earlier cannot
    // remain in a group the user can no longer reach.
    EXPECT_FALSE(t->ckDLPA->isChecked());
    d.click(QStringLiteral("spNe"));
    EXPECT_TRUE(t->edDESCRICAO->isEnabled());
    // The button's tag property mirrors its down state, 1 while the note is open for typing.
    EXPECT_EQ(t->spNe->property("tag").toInt(), 1);
    d.click(QStringLiteral("spNe"));
    EXPECT_FALSE(t->edDESCRICAO->isEnabled());
}

TEST_P(LancamentoCamposTest, DigitacaoCompletaPeloTeclado)
{
    // An accountant types an entry with the keyboard only: Enter moves on,
    // Tab leaves the complement, leaving the last field posts the entry.
    ScreenDriver d;
    TfrLancamento *t = abre(d);
    // The whole sequence relies on where the focus starts, so a wrong first field ends the test
    // instead of sending every later key to the wrong edit.
    ASSERT_EQ(d.focusedName(), QStringLiteral("edCODEMP"));
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtMes"));
    // Two Enter keys, one for the month and one for the year; both keep the values the screen
    // proposed.
    d.enter();
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("dtDATA"));
    d.type(QStringLiteral("dtDATA"), QStringLiteral("05/03/2024"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDebito"));
    d.type(QStringLiteral("edDebito"), QString::number(kAluguel));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCredito"));
    d.type(QStringLiteral("edCredito"), QString::number(kBanco));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edVALOR"));
    d.type(QStringLiteral("edVALOR"), QStringLiteral("250,00"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbCONTABILIZACAO"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPHI"));
    d.type(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCOMPL"));
    d.type(QStringLiteral("edCOMPL"), QStringLiteral("Aluguel de março"));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDCTO"));
    d.type(QStringLiteral("edDCTO"), QStringLiteral("NF 881"));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edLOTE"));
    d.tab();
    // The company has a branch: "Lançar a:" is the last field.
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbTipoLancFilial"));
    // The last field is worked out from the fields in use and not fixed. Both accounts are filled,
    // so the branch combo is enabled and comes last, and the Tab that leaves it posts the entry
    // with no click on a button.
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->cbTipoLancFilial);
    d.tab();
    // MAX over no rows still returns one row holding NULL, so the null check is what detects that
    // nothing was posted. The fields are then read from the table, not from the screen.
    const QVariant chave = Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"),
                                       {kEmpresa});
    ASSERT_FALSE(chave.isNull());
    EXPECT_EQ(campo(chave.toLongLong(), QStringLiteral("BDDEBITO")).toInt(), kAluguel);
    EXPECT_EQ(campo(chave.toLongLong(), QStringLiteral("BDCREDITO")).toInt(), kBanco);
    EXPECT_EQ(campo(chave.toLongLong(), QStringLiteral("BDCOMPL")).toString(), QStringLiteral("Aluguel de março"));
    EXPECT_EQ(campo(chave.toLongLong(), QStringLiteral("BDDCTO")).toString(), QStringLiteral("NF 881"));
    EXPECT_EQ(campo(chave.toLongLong(), QStringLiteral("BDCODTPHI")).toInt(), 1);
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('|')).toStdString();
}

// Value-parameterised tests need an instantiation to run. This one supplies the database backends,
// so every test above runs once on each.
ZORV_ON_EACH_BACKEND(LancamentoCamposTest);

} // namespace
} // namespace zorv::test
