// The complementary-data dialog: validation before storing, the outcome the
// opener reads, and the code after an inherited handler running on a live
// dialog.

#include "platform/ui/Dialogs.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"
#include "tests/support/ScreenDriver.h"

#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// A small dialog with an account and a batch edit that reports through pointers set by the test.
// Because they point to the test's own variables, which must outlive the dialog, the results can
// still be read after it has closed. Each pointer may stay null, and that report is then skipped.
class TfrContaFlutuante : public TfrDadosComplementaresPadrao {
public:
    explicit TfrContaFlutuante(QWidget *parent = nullptr) : TfrDadosComplementaresPadrao(parent)
    {
        setWindowTitle(QStringLiteral("Contra partida flutuante"));
        // The layout goes on the inherited inner panel, the one the first test expects to be
        // enabled and to take the focus.
        auto *form = new QFormLayout(pnCadastro_Padrao);
        edContaFlutuante = new QLineEdit(pnCadastro_Padrao);
        // The driver finds controls and reports the focus by object name, so this name must match
        // the strings in the tests.
        edContaFlutuante->setObjectName(QStringLiteral("edContaFlutuante"));
        edLOTE = new QLineEdit(pnCadastro_Padrao);
        edLOTE->setObjectName(QStringLiteral("edLOTE"));
        form->addRow(QStringLiteral("Conta:"), edContaFlutuante);
        form->addRow(QStringLiteral("Lote:"), edLOTE);
    }

    QLineEdit *edContaFlutuante = nullptr;
    QLineEdit *edLOTE = nullptr;
    // Outside the dialog, which is deleted once it closes.
    int *destino = nullptr;
    // Records which steps ran and in what order.
    QStringList *chamadas = nullptr;
    bool *vivoAposConfirmar = nullptr;

    // The inherited handler runs the validation and, if it passes, the storing step and the
    // closing. The lines after it use the dialog's members, so the dialog must still exist when it
    // returns.
    void spConfirmarClick() override
    {
        TfrDadosComplementaresPadrao::spConfirmarClick();
        // The subclass's part after the inherited confirm.
        if (vivoAposConfirmar)
            *vivoAposConfirmar = isVisible();
        // The account is copied only on mrOk, so a refused confirm leaves the target as it was.
        // toInt gives 0 for text that is not a number.
        if (ModalResult() == mrOk && destino)
            *destino = edContaFlutuante->text().toInt();
    }

protected:
    // Returning false refuses the confirm: ProcessoConfirma is not called and the dialog stays
    // open. The call is recorded before the check, so a refused attempt shows in the list too.
    bool ExecutarProcesso() override
    {
        if (chamadas)
            *chamadas << QStringLiteral("ExecutarProcesso");
        if (edContaFlutuante->text().isEmpty()) {
            DlgWarOk(QStringLiteral("Informe a conta."));
            return false;
        }
        return true;
    }
    // Reached after ExecutarProcesso has returned true.
    void ProcessoConfirma() override
    {
        if (chamadas)
            *chamadas << QStringLiteral("ProcessoConfirma");
    }
};

// Goes through a refused confirm and then an accepted one on the same dialog.
TEST(DadosComplementares, ConfirmValidatesStoresAndClosesAfterTheHandler)
{
    ScreenDriver d;
    // Minus one marks a value that nothing has written yet.
    int conta = -1;
    int resultado = -1;
    bool vivo = false;
    QStringList chamadas;
    auto *dlg = new TfrContaFlutuante;
    dlg->destino = &conta;
    dlg->chamadas = &chamadas;
    dlg->vivoAposConfirmar = &vivo;
    QPointer<TfrContaFlutuante> p = d.exibe(dlg);
    // The result is read in the callback, while the dialog is still there to ask. The cast holds
    // because the dialog shown is a TfrContaFlutuante.
    p->AddAfterClose([&](TfrSimples_QZM &s) { resultado = static_cast<TfrContaFlutuante &>(s).ModalResult(); });
    EXPECT_TRUE(p->pnCadastro_Padrao->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edContaFlutuante")) << "the inner panel's first control";

    // Nothing typed: the validation refuses and the dialog stays.
    d.key(Qt::Key_PageDown);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("ExecutarProcesso")});
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe a conta.")});
    // Still the starting value, so the close callback has not run.
    EXPECT_EQ(resultado, -1);

    d.type(QStringLiteral("edContaFlutuante"), QStringLiteral("1205"));
    d.enter();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edLOTE"));
    // Drops the refused attempt, so the next check sees the calls of the second confirm alone.
    chamadas.clear();
    d.click(QStringLiteral("spConfirmar"));

    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("ExecutarProcesso"), QStringLiteral("ProcessoConfirma")}));
    EXPECT_TRUE(vivo) << "the dialog closes from the event loop, after the handler";
    EXPECT_EQ(conta, 1205);
    EXPECT_EQ(resultado, mrOk);
    EXPECT_TRUE(!p || !p->isVisible());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The account is filled in, so validation would pass if it ran. The empty call list and the
// untouched conta therefore show that Escape goes round both steps.
TEST(DadosComplementares, EscapeCancelsWithoutValidatingOrStoring)
{
    ScreenDriver d;
    int resultado = -1;
    QStringList chamadas;
    int conta = -1;
    auto *dlg = new TfrContaFlutuante;
    dlg->chamadas = &chamadas;
    dlg->destino = &conta;
    QPointer<TfrContaFlutuante> p = d.exibe(dlg);
    p->AddAfterClose([&](TfrSimples_QZM &s) { resultado = static_cast<TfrContaFlutuante &>(s).ModalResult(); });
    d.type(QStringLiteral("edContaFlutuante"), QStringLiteral("1205"));
    d.escape();
    EXPECT_EQ(resultado, mrCancel);
    EXPECT_TRUE(!p || !p->isVisible());
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(conta, -1);
}

} // namespace
