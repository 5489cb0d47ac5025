// The layout formula edit: checked in the layout language, CAMPO allowed
// only while the layout's delimiter box is ticked, the mistake shown with
// its position and the cursor put there, upper case, 1024 characters.

#include "tests/support/ScreenDriver.h"

#include "platform/ui/TEdit_Formula_Padrao_QZM.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

TEST(FormulaPadraoEdit, ValidaNaLinguagemDoLeiauteSeguindoACaixaDoDelimitador)
{
    ScreenDriver d;
    auto *host = new QWidget;
    auto *lay = new QVBoxLayout(host);
    auto *ck = new QCheckBox(QStringLiteral("Com delimitador"), host);
    ck->setChecked(true);
    auto *ed = new TEdit_Formula_Padrao_QZM(host);
    ed->setObjectName(QStringLiteral("edDATA"));
    lay->addWidget(ck);
    lay->addWidget(ed);
    ed->SetCheckDelimitador(ck);
    d.adopt(host);

    EXPECT_EQ(ed->maxLength(), 1024);
    EXPECT_EQ(ed->TipoFormula(), tfsNenhum);
    EXPECT_TRUE(ed->ClasseDialogo().isEmpty());
    ed->setProperty("Sistema", 1);
    EXPECT_EQ(ed->Sistema(), 1);

    d.type(QStringLiteral("edDATA"), QStringLiteral("trim(campo(2)) + \"/\""));
    EXPECT_EQ(ed->Texto(), QStringLiteral("TRIM(CAMPO(2)) + \"/\""));
    EXPECT_TRUE(ed->Valida());

    ck->setChecked(false);
    EXPECT_FALSE(ed->Valida());
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral(
                  "Fórmula inválida na posição 6: CAMPO não pode ser usada em leiaute sem delimitador")});
    EXPECT_EQ(ed->textCursor().position(), 5);

    ed->SetTexto(QStringLiteral("POSICAO(1, 8) + SUBTEXTO(POSICAO(9, 4), 0, 1)"));
    EXPECT_FALSE(ed->Valida());
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Fórmula inválida na posição 41: o número deve ser maior que zero")});
    EXPECT_EQ(ed->textCursor().position(), 40);

    ed->SetTexto(QStringLiteral("POSICAO(1, 8)"));
    EXPECT_TRUE(ed->Valida());
    ed->SetTexto(QString());
    EXPECT_TRUE(ed->Valida()) << "an empty formula leaves the field empty";
    ed->SetTexto(QStringLiteral("\"") + QString(1023, QLatin1Char('A')) + QStringLiteral("\""));
    EXPECT_EQ(ed->Verifica().posicao, 1025) << "1025 characters";
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Without a check box the edit follows the value set.
    auto *solto = new TEdit_Formula_Padrao_QZM(host);
    solto->SetTexto(QStringLiteral("CAMPO(1)"));
    EXPECT_TRUE(solto->Verifica().valido()) << "delimited unless told";
    solto->SetDelimitado(false);
    EXPECT_EQ(solto->Verifica().posicao, 1);
}

} // namespace
} // namespace zorv::test
