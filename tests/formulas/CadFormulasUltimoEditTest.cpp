// The line editor's last edit and its participant controls: leaving the
// last edit forwards saves as the OK button does, the participant account
// takes only accounts that control participants, and inactive participants
// are refused on a new line and asked about on a saved one, on leaving the
// participant edit.

#include "tests/formulas/FormulasTelasUiFixture.h"

#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QComboBox>

namespace zorv::test {
namespace {

class CadFormulasUltimoEditTest : public FormulasTelasUiTest {
protected:
    // BDCODTER of the line's participants, ascending.
    QList<int> participantes(int plano, int linha) { return ParticipantesDaLinha(conn(), plano, linha); }
    // An analytic participant line 1.01 of the cash-flow plan 3 under the
    // title 1, on account 13 (the fixture's participant account).
    int gravaLinhaParticipante(const QList<int> &terceiros)
    {
        grava(linha(3, "1", 0));
        auto l = linha(3, "1.01", 1);
        l.participante = true;
        l.contaParticipante = 13;
        l.participantes = terceiros;
        return grava(l);
    }
    TfrCadFormulasPlanoFormulas *abreLinha(ScreenDriver &d, int plano, int linha)
    {
        TListaObj p;
        p.AddNew<TInteger_QZM>(plano);
        p.AddNew<TInteger_QZM>(linha);
        return d.open<TfrCadFormulasPlanoFormulas>(QStringLiteral("TfrCadFormulasPlanoFormulas"), p);
    }
};

TEST_P(CadFormulasUltimoEditTest, OUltimoEditSegueOsControlesDeParticipanteHabilitados)
{
    ScreenDriver d;
    const struct {
        int plano;
        int tipo;        // of the line
        bool terceiro;   // the participant box ticked
        const char *ultimo;
    } casos[] = {
        {1, 1, false, "ckLINSEMVALFOR"},   // income statement: no participant lines
        {3, 0, false, "ckLINSEMVALFOR"},   // cash flow, title line
        {3, 1, false, "ckTerceiro"},       // cash flow, analytic line: the box may be ticked
        {3, 1, true, "edParticipante"},    // ticked: the participant edit
    };
    for (const auto &c : casos) {
        auto *s = abreEditor(d, c.plano);
        s->cbTIPFOR->setCurrentIndex(c.tipo);
        if (c.terceiro)
            d.click(QStringLiteral("ckTerceiro"));
        ASSERT_NE(s->UltimoEdit(), nullptr);
        EXPECT_EQ(s->UltimoEdit()->objectName(), QString::fromLatin1(c.ultimo)) << c.plano << " " << c.tipo;
        d.takeMessages();
    }
}

TEST_P(CadFormulasUltimoEditTest, SairDoUltimoEditParaFrenteGravaParaTrasNao)
{
    ScreenDriver d;
    auto *s = abreEditor(d, 1);
    d.type(QStringLiteral("edCLAFOR"), QStringLiteral("3"));
    s->cbTIPFOR->setCurrentIndex(0);
    d.type(QStringLiteral("edNOMFOR"), QStringLiteral("Receitas"));

    d.focus(QStringLiteral("ckLINSEMVALFOR"));
    d.shiftTab();
    EXPECT_EQ(linhasDoPlano(1), 0);

    // A refused line stays on screen: nothing is written.
    s->cbTIPFOR->setCurrentIndex(1);
    d.focus(QStringLiteral("ckLINSEMVALFOR"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Verifique a classificação da conta!")});
    EXPECT_EQ(linhasDoPlano(1), 0);

    s->cbTIPFOR->setCurrentIndex(0);
    d.focus(QStringLiteral("ckLINSEMVALFOR"));
    d.enter();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(linhasDoPlano(1), 1);
    // Saved once, and the editor is ready for the next line of the plan.
    EXPECT_EQ(s->edCODPFOR->ValorInteger(), 1);
    EXPECT_TRUE(s->edCLAFOR->text().isEmpty());
}

TEST_P(CadFormulasUltimoEditTest, ContaDeParticipanteSoAceitaContaQueControlaParticipantes)
{
    grava(linha(3, "1", 0));
    ScreenDriver d;
    auto *s = abreEditor(d, 3);
    d.type(QStringLiteral("edCLAFOR"), QStringLiteral("1.01"));
    s->cbTIPFOR->setCurrentIndex(1);
    d.type(QStringLiteral("edNOMFOR"), QStringLiteral("Clientes"));
    d.click(QStringLiteral("ckTerceiro"));
    ASSERT_TRUE(s->edCODTPLA_TERC->isEnabled());
    EXPECT_EQ(s->edCODTPLA_TERC->TipoCodigo(), tcContasPlanoContasParticipantes);

    // 11 is an account of the chart, but takes no participants.
    d.fill(QStringLiteral("edCODTPLA_TERC"), QStringLiteral("11"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Código 11 não cadastrado.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPLA_TERC"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Código 11 não cadastrado.")});
    EXPECT_EQ(linhasDoPlano(3), 1);

    // Leaving the participant edit, the last edit, saves the line.
    d.fill(QStringLiteral("edCODTPLA_TERC"), QStringLiteral("13"));
    d.fill(QStringLiteral("edParticipante"), QStringLiteral("100"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(linhasDoPlano(3), 2);
    const int codigo = Sql::scalar(conn(), QStringLiteral("SELECT BDCODFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 3 "
                                                          "AND BDCLAFOR = '1.01'"))
                           .toInt();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTPLA_TERC FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = 3 "
                                                 "AND BDCODFOR = ?"),
                          {codigo})
                  .toInt(),
              13);
    EXPECT_EQ(participantes(3, codigo), QList<int>{100});
}

TEST_P(CadFormulasUltimoEditTest, ParticipanteInativoAoSairDoEdit)
{
    const int codigo = gravaLinhaParticipante({100});
    {
        // A saved line: the user is asked; No keeps the edit and saves nothing.
        ScreenDriver d;
        auto *s = abreLinha(d, 3, codigo);
        ASSERT_TRUE(s->edParticipante->isEnabled());
        ASSERT_EQ(s->edParticipante->ValorInteger(), 100);
        d.answer(mrNo);
        d.fill(QStringLiteral("edParticipante"), QStringLiteral("101"));
        EXPECT_EQ(d.takeMessages(),
                  QStringList{QStringLiteral("O participante 101, está inativo, deseja salvar este lançamento?")});
        EXPECT_EQ(d.focusedName(), QStringLiteral("edParticipante"));
        EXPECT_EQ(s->edParticipante->selectedText(), QStringLiteral("101"));
        EXPECT_EQ(participantes(3, codigo), QList<int>{100});

        // Yes saves at once, without asking a second time.
        d.answer(mrYes);
        d.tab();
        EXPECT_EQ(d.takeMessages(),
                  QStringList{QStringLiteral("O participante 101, está inativo, deseja salvar este lançamento?")});
        EXPECT_EQ(participantes(3, codigo), QList<int>{101});
    }
    {
        // A new line: refused on leaving the edit, in the plural for several.
        ScreenDriver d;
        auto *s = abreEditor(d, 3);
        d.type(QStringLiteral("edCLAFOR"), QStringLiteral("1.02"));
        s->cbTIPFOR->setCurrentIndex(1);
        d.type(QStringLiteral("edNOMFOR"), QStringLiteral("Fornecedores"));
        d.click(QStringLiteral("ckTerceiro"));
        d.fill(QStringLiteral("edCODTPLA_TERC"), QStringLiteral("13"));
        for (int t : {101, 102}) {
            s->edParticipante->setText(QString::number(t));
            ASSERT_TRUE(s->edParticipante->AdicionarMultiSelecao());
        }
        s->edParticipante->clear();
        d.fill(QStringLiteral("edParticipante"), QString());
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral(
                                        "Os participantes 101, 102, estão inativos e não podem ser selecionados!")});
        EXPECT_EQ(d.focusedName(), QStringLiteral("edParticipante"));
        EXPECT_EQ(linhasDoPlano(3), 2);
    }
}

ZORV_ON_EACH_BACKEND(CadFormulasUltimoEditTest);

} // namespace
} // namespace zorv::test
