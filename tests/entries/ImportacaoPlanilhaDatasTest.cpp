// The date-change dialog of the template import: the edit follows the item
// chosen, today's date on show, empty or impossible dates refused, and what
// the opener hears on confirm and cancel.

#include "entries/uPlanilhaLancTrocaDatas.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Relogio.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "tests/support/ScreenDriver.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// Registers the dialog class only when the registry lacks it, so each test can call this first
// whatever ran before it. The tests then open the dialog by that same class name.
void importacaoPlanilhaRegistraDatas()
{
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrPlanilhaLancTrocaDatas")))
        uPlanilhaLancTrocaDatas_Initialization();
}

} // namespace

TEST(ImportacaoPlanilhaDatas, ItemChosenSetsTheEditAndConfirmHandsItsText)
{
    importacaoPlanilhaRegistraDatas();
    // The clock stands at 14/03/2025 before the dialog opens; the year expected below comes from
    // it.
    TRelogioFixo hoje(QDate(2025, 3, 14));
    // An item of -1 means no click, so that case checks the choice the dialog starts with. 0
    // clicks rbData and any other value clicks rbAno.
    const struct {
        int item;
        const char *rotulo;
        TTipoData tipo;
        const char *digitado;
        // Equal to the typed text in each case: the opener gets "02/2025" or "2026" as text, not
        // completed to a full date.
        const char *entregue;
    } cases[] = {
        {-1, "Referência:", tdReferencia, "02/2025", "02/2025"}, // "Referência" is chosen at start
        {0, "Data:", tdData, "05/07/2027", "05/07/2027"},
        {2, "Ano:", tdAno, "2026", "2026"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.rotulo);
        // A new driver and dialog per case, so a choice made in one case cannot leak into the
        // next.
        ScreenDriver d;
        auto *dlg = d.open<TfrPlanilhaLancTrocaDatas>(QStringLiteral("TfrPlanilhaLancTrocaDatas"));
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Alterar datas planilha de lançamentos"));
        EXPECT_EQ(dlg->rgDatas->title(), QStringLiteral("Alterar"));
        if (k.item >= 0)
            d.click(k.item == 0 ? QStringLiteral("rbData") : QStringLiteral("rbAno"));
        EXPECT_EQ(dlg->lbDATA->text(), QString::fromUtf8(k.rotulo));
        EXPECT_EQ(dlg->dtDATA->TipoData(), k.tipo);
        // Today's date on show, in the kind chosen.
        EXPECT_EQ(dlg->dtDATA->GetData().year(), 2025);
        // A list rather than a single string, so a signal sent twice fails the comparison just as
        // a missing one does.
        QStringList recebido;
        QObject::connect(dlg, &TfrPlanilhaLancTrocaDatas::DataAlteracaoConfirmada,
                         [&](const QString &t) { recebido << t; });
        d.type(QStringLiteral("dtDATA"), QString::fromLatin1(k.digitado));
        if (k.item == 0)
            d.screenshot(QStringLiteral("planilha_troca_datas"), dlg);
        d.click(QStringLiteral("spConfirmar"));
        EXPECT_EQ(recebido, QStringList{QString::fromLatin1(k.entregue)});
        EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ImportacaoPlanilhaDatas, EmptyOrImpossibleDateIsRefusedAndCancelChangesNothing)
{
    importacaoPlanilhaRegistraDatas();
    // Nothing typed, a day that February lacks, and a month above 12.
    for (const char *digitado : {"", "31/02/2025", "13/13/2025"}) {
        SCOPED_TRACE(digitado);
        ScreenDriver d;
        auto *dlg = d.open<TfrPlanilhaLancTrocaDatas>(QStringLiteral("TfrPlanilhaLancTrocaDatas"));
        ASSERT_NE(dlg, nullptr);
        // The dialog starts on the month and year kind, so the full date must be chosen before a
        // day can be typed.
        d.click(QStringLiteral("rbData"));
        bool confirmado = false;
        QObject::connect(dlg, &TfrPlanilhaLancTrocaDatas::DataAlteracaoConfirmada, [&] { confirmado = true; });
        d.type(QStringLiteral("dtDATA"), QString::fromLatin1(digitado));
        d.click(QStringLiteral("spConfirmar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe uma data válida.")});
        EXPECT_FALSE(confirmado);
        // The refusal leaves the dialog open, which the click on Cancel below depends on.
        EXPECT_TRUE(dlg->isVisible());
        // Cancel: the opener hears it and the stored dates stand.
        bool cancelado = false;
        QObject::connect(dlg, &TfrPlanilhaLancTrocaDatas::DataAlteracaoCancelada, [&] { cancelado = true; });
        d.click(QStringLiteral("spCancelar"));
        EXPECT_TRUE(cancelado);
        // Checked again after the cancel, which must not send the confirmation as well.
        EXPECT_FALSE(confirmado);
    }
}

} // namespace zorv::test
