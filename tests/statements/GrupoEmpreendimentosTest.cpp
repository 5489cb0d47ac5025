// The developments-and-units option group the ledger and the trial balance
// share: the same controls under the same names, and the same enable and
// clear rule on both screens.

#include "tests/statements/RelBalanceteFixture.h"

#include "ledger/uRelRazao.h"
#include "platform/ui/GrupoEmpreendimentos.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <functional>

namespace zorv::test {

namespace {

// The group's members as a screen keeps them, and its own rule.
struct Alvo {
    const char *tela;
    QWidget *janela;
    QCheckBox *ckEmp;
    QCheckBox *ckUni;
    QLabel *lbEmp;
    TEdit_Codigo_Search_QZM *edEmp;
    QLabel *lbUni;
    TEdit_Codigo_Search_QZM *edUni;
    std::function<void(bool)> habilitar;
};

// Picks a development as F11 does: the code joins the multi-selection and
// the edit empties. (No development table exists yet, so the pick is made
// through a plain code edit.)
void escolheComF11(TEdit_Codigo_Search_QZM *ed, int codigo)
{
    const TTipoCodigo tipo = ed->TipoCodigo();
    ed->SetTipoCodigo(tcNenhum);
    ed->SetCodigo(QString::number(codigo));
    ASSERT_TRUE(ed->AdicionarMultiSelecao());
    ed->SetTipoCodigo(tipo);
}

} // namespace

class GrupoEmpreendimentosTest : public RelBalanceteFixture {
protected:
    std::vector<Alvo> alvos(ScreenDriver &d)
    {
        TfrRelBalancete *b = abre(d);
        auto *r = d.exibe(new TfrRelRazao());
        return {
            {"balancete", b, b->ckDetalharEmpreendimento, b->ckDetalharUnidadeImobiliaria, b->lbEmpreendimento,
             b->edEmpreendimento, b->lbUnidImobiliaria, b->edUnidImobiliaria,
             [b](bool limpar) { b->HabilitarCamposEmpreeUnidImob(limpar); }},
            {"razao", r, r->ckDetalharEmpreendimento, r->ckDetalharUnidadeImobiliaria, r->lbEmpreendimento,
             r->edEmpreendimento, r->lbUnidImobiliaria, r->edUnidImobiliaria,
             [r](bool limpar) { r->HabilitarCamposEmpreeUnidImob(limpar); }},
        };
    }
};

// Both screens build the group alike: the names, captions, masters and the
// closed start.
TEST_P(GrupoEmpreendimentosTest, MesmosControlesNasDuasTelas)
{
    ScreenDriver d;
    for (const Alvo &a : alvos(d)) {
        SCOPED_TRACE(a.tela);
        auto *gb = a.janela->findChild<QGroupBox *>(QStringLiteral("gbSelecionaEmpreendimentos"));
        ASSERT_NE(gb, nullptr);
        EXPECT_EQ(gb->title(), QStringLiteral("Seleciona empreendimentos e unidades imobiliárias"));
        EXPECT_EQ(a.edEmp->parentWidget(), gb);
        EXPECT_EQ(a.edUni->parentWidget(), gb);
        EXPECT_EQ(a.edEmp->objectName(), QStringLiteral("edEmpreendimento"));
        EXPECT_EQ(a.edUni->objectName(), QStringLiteral("edUnidImobiliaria"));
        EXPECT_EQ(a.lbEmp->text(), QStringLiteral("Empreendimento:"));
        EXPECT_EQ(a.lbUni->text(), QStringLiteral("Unidade Imobiliária:"));
        EXPECT_EQ(a.ckEmp->text(), QStringLiteral("Detalhar por empreendimentos"));
        EXPECT_EQ(a.ckUni->text(), QStringLiteral("Detalhar por unidades imobiliárias"));
        EXPECT_EQ(a.edEmp->TipoCodigo(), tcEmpImobiliarios);
        EXPECT_EQ(a.edUni->TipoCodigo(), tcUnidImobiliarias);
        EXPECT_EQ(a.edUni->EditMaster(), a.edEmp) << "units belong to the development";
        EXPECT_TRUE(a.edEmp->MultiSelecao());
        EXPECT_TRUE(a.edUni->MultiSelecao());
        // Company 1 is no developer: the whole group stays closed.
        for (QWidget *w : {static_cast<QWidget *>(a.ckEmp), static_cast<QWidget *>(a.ckUni),
                           static_cast<QWidget *>(a.lbEmp), static_cast<QWidget *>(a.edEmp),
                           static_cast<QWidget *>(a.lbUni), static_cast<QWidget *>(a.edUni)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
}

// The rule, case by case, on both screens.
TEST_P(GrupoEmpreendimentosTest, MesmaRegraNasDuasTelas)
{
    const struct {
        const char *nome;
        bool porEmpreendimento, porUnidade;
        QList<int> escolhidos;   // picked with F11
        QString digitado;        // typed in the development edit
        bool limpar;
        bool empreendimentoHabilitado, unidadeHabilitada;
        QString empreendimentoDepois, unidadeDepois;   // the edits' texts ("3" typed in the unit edit)
        int escolhidosDepois;
    } casos[] = {
        {"nada marcado limpa tudo", false, false, {7}, QStringLiteral("8"), true, false, false, {}, {}, 0},
        {"sem limpar guarda o empreendimento", false, true, {}, QStringLiteral("7"), false, false, false,
         QStringLiteral("7"), {}, 0},
        {"so empreendimento", true, false, {}, QStringLiteral("7"), true, true, false, QStringLiteral("7"), {}, 0},
        {"um empreendimento digitado", true, true, {}, QStringLiteral("7"), true, true, true, QStringLiteral("7"),
         QStringLiteral("3"), 0},
        {"um empreendimento com F11", true, true, {7}, {}, true, true, true, {}, QStringLiteral("3"), 1},
        {"o mesmo escolhido e digitado", true, true, {7}, QStringLiteral("7"), true, true, true, QStringLiteral("7"),
         QStringLiteral("3"), 1},
        {"dois empreendimentos", true, true, {7}, QStringLiteral("8"), true, true, false, QStringLiteral("8"), {}, 1},
        {"nenhum empreendimento", true, true, {}, {}, true, true, false, {}, {}, 0},
        {"codigo zero", true, true, {}, QStringLiteral("0"), true, true, false, QStringLiteral("0"), {}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        for (const Alvo &a : alvos(d)) {
            SCOPED_TRACE(a.tela);
            a.ckEmp->setChecked(c.porEmpreendimento);
            a.ckUni->setChecked(c.porUnidade);
            for (int e : c.escolhidos)
                escolheComF11(a.edEmp, e);
            a.edEmp->SetCodigo(c.digitado);
            a.edUni->SetCodigo(QStringLiteral("3"));
            a.habilitar(c.limpar);
            EXPECT_EQ(a.edEmp->isEnabled(), c.empreendimentoHabilitado);
            EXPECT_EQ(a.lbEmp->isEnabled(), c.empreendimentoHabilitado);
            EXPECT_EQ(a.edUni->isEnabled(), c.unidadeHabilitada);
            EXPECT_EQ(a.lbUni->isEnabled(), c.unidadeHabilitada);
            EXPECT_EQ(a.edEmp->text(), c.empreendimentoDepois);
            EXPECT_EQ(a.edUni->text(), c.unidadeDepois);
            EXPECT_EQ(a.edEmp->GetMultiSelecao().size(), c.escolhidosDepois);
        }
    }
}

ZORV_ON_EACH_BACKEND(GrupoEmpreendimentosTest);

} // namespace zorv::test
