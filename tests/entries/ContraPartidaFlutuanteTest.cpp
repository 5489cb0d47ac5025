// The floating counterpart dialog: what it hands back to the entry screen
// on confirming and cancelling, the account check, and the tab cycle.

#include "tests/entries/LancamentoFixture.h"

#include "entries/uContraPartidaFlutuante.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QLabel>
#include <QToolButton>

namespace zorv::test {
namespace {

// Each test opens the dialog from the entry screen and then looks at wContaFlutuante there, the
// field through which the dialog's result comes back: an account code, or 0 for no floating
// account.
class ContraPartidaFlutuanteTest : public LancamentoFixture {
protected:
    // F2 in the key field opens the dialog; the driver then drives it.
    TfrContraPartidaFlutuante *abreDialogo(ScreenDriver &d, TfrLancamento *&tela)
    {
        // The entry screen goes back through the reference because the tests read its field after
        // the dialog has been used.
        tela = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
        d.focus(QStringLiteral("edCHAVE"));
        d.key(Qt::Key_F2);
        // The cast gives null when F2 opened no such dialog, so each test checks the pointer
        // before going on.
        return qobject_cast<TfrContraPartidaFlutuante *>(d.switchTo(QStringLiteral("frContraPartidaFlutuante")));
    }
};

TEST_P(ContraPartidaFlutuanteTest, ConfirmarDefineAContaFlutuante)
{
    ScreenDriver d;
    TfrLancamento *t = nullptr;
    TfrContraPartidaFlutuante *dlg = abreDialogo(d, t);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Contra partida flutuante"));
    d.type(QStringLiteral("edContaFlutuante"), QString::number(kBanco));
    // Leaving the field is what looks up the account and shows its name.
    d.tab();
    EXPECT_EQ(dlg->pnContaFlutuante->text(), QStringLiteral("Banco do Brasil S.A."));
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(t->wContaFlutuante, kBanco);
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(ContraPartidaFlutuanteTest, ContaVaziaOuCancelarDesligam)
{
    for (bool cancelar : {false, true}) {
        SCOPED_TRACE(cancelar ? "cancelar" : "confirmar vazio");
        ScreenDriver d;
        TfrLancamento *t = nullptr;
        TfrContraPartidaFlutuante *dlg = abreDialogo(d, t);
        ASSERT_NE(dlg, nullptr);
        // An account is set beforehand, so the 0 at the end proves that it was cleared and not
        // merely never set.
        t->wContaFlutuante = kCaixa;
        if (cancelar) {
            // A valid account is typed before cancelling, to show that it is not handed over.
            d.type(QStringLiteral("edContaFlutuante"), QString::number(kBanco));
            d.click(QStringLiteral("spCancelar"));
        } else {
            d.type(QStringLiteral("edContaFlutuante"), QString());
            d.click(QStringLiteral("spConfirmar"));
        }
        EXPECT_EQ(t->wContaFlutuante, 0);
    }
}

TEST_P(ContraPartidaFlutuanteTest, ContaSinteticaERecusada)
{
    ScreenDriver d;
    TfrLancamento *t = nullptr;
    TfrContraPartidaFlutuante *dlg = abreDialogo(d, t);
    ASSERT_NE(dlg, nullptr);
    // A synthetic account exists in the chart but cannot take entries. One message is shown, the
    // dialog stays open for another try, and the entry screen's account remains 0.
    d.type(QStringLiteral("edContaFlutuante"), QString::number(kAtivo));
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_EQ(dlg->ModalResult(), mrCancel);
    EXPECT_EQ(t->wContaFlutuante, 0);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_P(ContraPartidaFlutuanteTest, TabNaoSaiDaConta)
{
    ScreenDriver d;
    TfrLancamento *t = nullptr;
    TfrContraPartidaFlutuante *dlg = abreDialogo(d, t);
    ASSERT_NE(dlg, nullptr);
    d.type(QStringLiteral("edContaFlutuante"), QString::number(kCaixa));
    // Two Tabs, because the first could return to the field by chance of the starting position;
    // the focus must still be there after the second.
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edContaFlutuante"));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edContaFlutuante"));
}

ZORV_ON_EACH_BACKEND(ContraPartidaFlutuanteTest);

} // namespace
} // namespace zorv::test
