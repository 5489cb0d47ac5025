// The line query's buttons that hand over to other screens by class name:
// the plan kind's report and the classification change (F4). Each answers
// with the launcher's message while its screen is not registered, and opens
// it once it is; the tool bar shows every caption whole.

#include "tests/formulas/FormulasTelasUiFixture.h"

#include "platform/accounting/TFormulaMGR.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QToolButton>

namespace zorv::test {
namespace {

// Stands in for a screen another subsystem registers: keeps what it was given.
class TelaSubstitutaFormulas : public TfrSimples_QZM {
public:
    explicit TelaSubstitutaFormulas(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        setObjectName(QStringLiteral("frSubstituta"));
    }
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        recebido = lista.Count() > 0 ? lista.Obj(0) : nullptr;
    }
    QPointer<QObject> recebido;
};

// Registers the stand-in under a name for the test's life.
class RegistroSubstituto {
public:
    explicit RegistroSubstituto(const QString &nome) : m_nome(nome)
    {
        EXPECT_TRUE(RegisterClass<TelaSubstitutaFormulas>(nome));
    }
    ~RegistroSubstituto() { UnRegisterClass(m_nome); }

private:
    QString m_nome;
};

QString telaIndisponivel(const char *classe)
{
    return QStringLiteral("A tela %1 não está disponível: o módulo que a registra não está carregado.")
        .arg(QLatin1String(classe));
}

class ConsultaFormulasBotoesTest : public FormulasTelasUiTest {
protected:
    void SetUp() override
    {
        FormulasTelasUiTest::SetUp();
        grava(linha(1, "1", 0));
        grava(linha(1, "1.01", 0));
        grava(linha(1, "1.01.001", 1, "CONTA(11)"));
        grava(linha(1, "1.02", 1, "CONTA(41)"));
    }
    TfrConsultaFormulasPlanoFormulas *abreConsulta(ScreenDriver &d)
    {
        auto *q = d.open<TfrConsultaFormulasPlanoFormulas>(QStringLiteral("TfrConsultaFormulasPlanoFormulas"));
        q->SetPlano(1);
        return q;
    }
    static void celula(TfrConsultaFormulasPlanoFormulas *q, int linha, const char *campo)
    {
        q->grGrid->setFocus();
        q->grGrid->setCurrentIndex(q->grGrid->model()->index(linha, q->grGrid->GetColunaPorNome(QLatin1String(campo))));
    }
};

TEST_P(ConsultaFormulasBotoesTest, RelatorioDoTipoDoPlanoAbrePeloNomeComOEditDoPlano)
{
    const struct {
        TTipoCodigo tipo;
        const char *tela;
    } relatorios[] = {
        {tcPlanoFormulaDRE, "TfrRelDRE"},
        {tcPlanoFormulaDMPL_CPC26, "TfrRelDMPLCPC26"},
        {tcPlanoFormulaDemonstracaoMensal, "TfrRelDMP"},
        {tcPlanoFormulaResEconomico, "TfrRelBalancoResultadoEconomico"},
        {tcPlanoFormulaCMV, ""},
    };
    for (const auto &r : relatorios)
        EXPECT_EQ(TEdit_Codigo_Search_ZorvantA::GetChamaRelatorio(r.tipo), QLatin1String(r.tela)) << r.tela;

    // The query of the editor's line edit: its master is the plan edit.
    ScreenDriver d;
    auto *editor = abreEditor(d, 1);
    d.focus(QStringLiteral("edCODFOR"));
    d.key(Qt::Key_F9);
    auto *q = qobject_cast<TfrConsultaFormulasPlanoFormulas *>(d.switchTo(QStringLiteral("TfrConsultaFormulasPlanoFormulas")));
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->TipoPlano(), 1);
    d.click(QStringLiteral("spConsultaDiferenca"));
    EXPECT_EQ(d.takeMessages(), QStringList{telaIndisponivel("TfrRelDRE")});

    RegistroSubstituto relatorio(QStringLiteral("TfrRelDRE"));
    d.click(QStringLiteral("spConsultaDiferenca"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // Opened with the query as its owner.
    auto *tela = dynamic_cast<TelaSubstitutaFormulas *>(q->findChild<QWidget *>(QStringLiteral("frSubstituta")));
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->recebido, editor->edCODPFOR);
}

TEST_P(ConsultaFormulasBotoesTest, F4NaClassificacaoAbreATrocaSobreALinhaAtual)
{
    ScreenDriver d;
    auto *q = abreConsulta(d);
    ASSERT_EQ(q->GetDAOFactory()->RecordCount(), 4);

    // Outside the classification column F4 does nothing.
    celula(q, 1, "BDNOMFOR");
    EXPECT_FALSE(q->spTrocaGrupoConta->isEnabled());
    d.key(Qt::Key_F4);
    EXPECT_TRUE(d.takeMessages().isEmpty());

    celula(q, 1, "BDCLAFOR");
    ASSERT_TRUE(q->spTrocaGrupoConta->isEnabled());
    d.key(Qt::Key_F4);
    EXPECT_EQ(d.takeMessages(), QStringList{telaIndisponivel("TfrTrocaClassificacao")});

    RegistroSubstituto troca(QStringLiteral("TfrTrocaClassificacao"));
    celula(q, 1, "BDCLAFOR");
    d.key(Qt::Key_F4);
    auto *tela = dynamic_cast<TelaSubstitutaFormulas *>(d.switchTo(QStringLiteral("frSubstituta")));
    ASSERT_NE(tela, nullptr);
    auto *mgr = qobject_cast<TFormulaMGR *>(tela->recebido.data());
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr, q->GetDAOFactory());
    ASSERT_EQ(mgr->GetCLAFOR(), QStringLiteral("1.01"));
    // What the change screen does with the classification typed there.
    EXPECT_TRUE(mgr->SetTrocaClassificacao(mgr->GetCLAFOR(), QStringLiteral("1.05")));
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("1:0"), QStringLiteral("1.02:0"), QStringLiteral("1.05:0"),
                                      QStringLiteral("1.05.001:0")}));
    EXPECT_EQ(mgr->GetCLAFOR(), QStringLiteral("1.05"));
}

TEST_P(ConsultaFormulasBotoesTest, BarraMostraCadaLegendaInteiraNoTamanhoPadrao)
{
    ScreenDriver d;
    auto *q = abreConsulta(d);
    auto *barra = q->findChild<Toolbar *>();
    ASSERT_NE(barra, nullptr);
    int botoes = 0;
    for (QToolButton *b : barra->findChildren<QToolButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        ++botoes;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString() << " " << b->text().toStdString();
    }
    EXPECT_GE(botoes, 10);
    d.screenshot(QStringLiteral("formulas_consulta_barra"));
}

ZORV_ON_EACH_BACKEND(ConsultaFormulasBotoesTest);

} // namespace
} // namespace zorv::test
