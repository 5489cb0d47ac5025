// The open screens: windows of their own and screens inside a document
// area count once each; hidden and closed ones do not.
#include "platform/ui/TUtilForms_QZM.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

TEST(TUtilForms_QZM, ChildrenFormsListaAsTelasAbertasDentroEForaDaAreaDeDocumentos)
{
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.show();

    auto *dentro = new TfrLista_Selecao_Padrao_QZM();
    area->addSubWindow(dentro)->show();
    auto solta = std::make_unique<TfrSimples_QZM>();
    solta->show();
    auto escondida = std::make_unique<TfrLista_Selecao_Padrao_QZM>(); // built, never shown

    const QList<TfrSimples_QZM *> telas = TUtilForms_QZM::ChildrenForms();
    EXPECT_EQ(telas.count(dentro), 1);
    EXPECT_EQ(telas.count(solta.get()), 1);
    EXPECT_FALSE(telas.contains(escondida.get()));

    EXPECT_EQ(TUtilForms_QZM::FindChildForm(QStringLiteral("TfrLista_Selecao_Padrao_QZM")), dentro);
    EXPECT_EQ(TUtilForms_QZM::NomeClasse(dentro), QStringLiteral("TfrLista_Selecao_Padrao_QZM"));
    // Only whole class names match, not a suffix of one.
    EXPECT_EQ(TUtilForms_QZM::FindChildForm(QStringLiteral("Padrao_QZM")), nullptr);

    solta->hide();
    EXPECT_FALSE(TUtilForms_QZM::ChildrenForms().contains(solta.get()));
}
