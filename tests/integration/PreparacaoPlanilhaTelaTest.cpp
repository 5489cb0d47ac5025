// The spreadsheet preparation screen: the plan is required (on leaving it
// and on saving), a preparation needs at least one code besides the plan,
// accounts come from the plan's own chart, and a saved preparation reloads
// and is read back by the import through the manager.

#include "tests/integration/GeradorPlanilhaFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/importacao/TZORV_PREPARACAO_IMP_PLANILHAMGR.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace zorv::test {
namespace {

using TelaPreparacao = TfrCadPreparacaoImpLancPlanilha;

// The screen is asked for by its class name but returned as its concrete type, so a test can drive
// widgets by name and also reach members such as pcPreparacao, FPlanoContas and Valor().
TelaPreparacao *abrePreparacao(ScreenDriver &d)
{
    return d.open<TelaPreparacao>(QStringLiteral("TfrCadPreparacaoImpLancPlanilha"));
}
// Counts the rows of all plans, which is enough because these tests save at most one preparation:
// 0 after a refusal, 1 after a save.
int linhasPreparacao(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORV_PREPARACAO_IMP_PLANILHA")).toInt();
}

// Screen behaviour: SQLite only.
class PreparacaoPlanilhaTela : public ::testing::Test, protected TelasPlanilhaBase {
protected:
    // The database has to exist before preparaAmbiente receives its connection.
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>("sqlite");
        preparaAmbiente(m_db->connection());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the environment is closed while its connection still exists,
        // then the database is destroyed.
        encerraAmbiente();
        m_db.reset();
    }
    Connection &conn() { return m_db->connection(); }
    int linhas() { return linhasPreparacao(conn()); }
    std::unique_ptr<TestDatabase> m_db;
};

// Storing preparations: on each backend.
class PreparacaoPlanilhaGravacao : public DbBackendTest, protected TelasPlanilhaBase {
protected:
    void SetUp() override
    {
        // The base class goes first because conn() is used right after it, and it goes last in
        // TearDown for the same reason.
        DbBackendTest::SetUp();
        preparaAmbiente(conn());
    }
    void TearDown() override
    {
        encerraAmbiente();
        DbBackendTest::TearDown();
    }
    int linhas() { return linhasPreparacao(conn()); }
};

TEST_F(PreparacaoPlanilhaTela, PlanoObrigatorio)
{
    ScreenDriver d;
    auto *t = abrePreparacao(d);
    // The plan has the focus as soon as the screen opens, so the first Tab already counts as
    // leaving it.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLANOONLINE"));
    // Leaving the plan forwards without a code: told, and the focus stays.
    d.tab();
    // Taking the messages also empties the list, so the later isEmpty() check sees only what
    // Shift+Tab produced.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Necessário informar o Plano de contabilização!")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLANOONLINE"));
    // Leaving it backwards says nothing.
    d.shiftTab();
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Saving without a plan, even with accounts typed, is refused.
    t->pcPreparacao->setCurrentWidget(t->tsPrincipal);
    // edMULTADEB is on the main tab, so that page is made current before the field is given the
    // focus.
    d.focus(QStringLiteral("edMULTADEB"));
    d.type(QStringLiteral("edMULTADEB"), QStringLiteral("5"));
    d.click(QStringLiteral("spOK"));
    // value(0) gives an empty string when there is no message, so a missing warning fails the
    // comparison instead of reading outside the list.
    EXPECT_EQ(d.takeMessages().value(0), QStringLiteral("Necessário informar o Plano de contabilização!"));
    EXPECT_EQ(linhas(), 0);
}

TEST_F(PreparacaoPlanilhaTela, SoOPlanoNaoBastaParaGravar)
{
    ScreenDriver d;
    abrePreparacao(d);
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // Plan 7 passes the check made on leaving the field, so the refusal that follows spOK can only
    // concern the missing codes.
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("pnNomPlanoOnline"))->text(), QStringLiteral("Contabilização geral"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Preencha corretamente os campos para salvar a preparação!")});
    EXPECT_EQ(linhas(), 0);
}

TEST_F(PreparacaoPlanilhaTela, ContasSaoDoPlanoDeContasDoPlanoEscolhido)
{
    ScreenDriver d;
    auto *t = abrePreparacao(d);
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // Choosing plan 7 also sets its chart (10) and its history plan (20). The lookups below are
    // limited by these two, so the plan has to be filled before any account or history.
    EXPECT_EQ(t->FPlanoContas, 10);
    EXPECT_EQ(t->FPlanoHistorico, 20);
    // 901 is an account of another chart; 1 is a title account of this one.
    for (const char *conta : {"901", "1"}) {
        // A refused code keeps the focus in the field, which lets the next pass type over it. For
        // "901" the expected text is "Código 901 não cadastrado.".
        d.type(QStringLiteral("edMULTADEB"), QString::fromLatin1(conta));
        d.tab();
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Código %1 não cadastrado.").arg(QLatin1String(conta))});
        EXPECT_EQ(d.focusedName(), QStringLiteral("edMULTADEB"));
    }
    d.type(QStringLiteral("edMULTADEB"), QStringLiteral("5"));
    d.tab();
    // An accepted account says nothing and puts its name in the label beside the field.
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("pnNomMULTADEB"))->text(), QStringLiteral("Caixa"));
    // Histories of the plan's companies' history plan: 9 belongs to another.
    d.type(QStringLiteral("edMULTAHIST"), QStringLiteral("9"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Código 9 não cadastrado.")});
}

TEST_P(PreparacaoPlanilhaGravacao, GravaRecarregaELeAPreparacao)
{
    {
        // This driver lives only inside the block, so the screen opened further down has to get
        // its values from the stored row and not from widgets left over here.
        ScreenDriver d;
        auto *t = abrePreparacao(d);
        d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
        d.fill(QStringLiteral("edMULTADEB"), QStringLiteral("5"));
        d.fill(QStringLiteral("edMULTACRED"), QStringLiteral("41"));
        d.fill(QStringLiteral("edMULTAHIST"), QStringLiteral("1"));
        t->pcPreparacao->setCurrentWidget(t->tsAdicionais);
        // One code from the additional tab is saved together with the main ones, to show that both
        // pages end up in the same row.
        d.fill(QStringLiteral("edV5CRED"), QStringLiteral("6"));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    // Stops the test here if nothing was stored, since all that follows reads that row.
    ASSERT_EQ(linhas(), 1);
    PreparacaoImpPlanilha p;
    ASSERT_TRUE(TZORV_PREPARACAO_IMP_PLANILHAMGR::Carrega(conn(), 7, p));
    EXPECT_EQ(p.valores[vaMulta].debito, 5);
    EXPECT_EQ(p.valores[vaMulta].credito, 41);
    EXPECT_EQ(p.valores[vaMulta].historico, 1);
    // Codes that were never typed are read back as 0.
    EXPECT_EQ(p.valores[vaJuros].debito, 0);
    EXPECT_EQ(p.valores[vaValor5].credito, 6);
    EXPECT_EQ(p.valores[vaValor5].debito, 0);
    // The same p is passed again on purpose. Plan 8 has no preparation, so Carrega returns false
    // and must also wipe what plan 7 left in p: the fine's debit goes from 5 to 0.
    EXPECT_FALSE(TZORV_PREPARACAO_IMP_PLANILHAMGR::Carrega(conn(), 8, p));
    EXPECT_EQ(p.valores[vaMulta].debito, 0);

    ScreenDriver d;
    auto *t = abrePreparacao(d);
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("7"));
    // Filling in the plan is enough to bring its saved codes and their names back to the screen.
    EXPECT_EQ(t->Valor(vaMulta).credito->text(), QStringLiteral("41"));
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("pnNomMULTACRED"))->text(), QStringLiteral("Multas recebidas"));
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("pnNomMULTAHIST"))->text(), QStringLiteral("Multa recebida"));
    EXPECT_EQ(t->Valor(vaValor5).credito->text(), QStringLiteral("6"));
    // On the screen a code that was not saved is an empty text, while Carrega reports it as 0.
    EXPECT_EQ(t->Valor(vaValor4).credito->text(), QString());
    d.screenshot(QStringLiteral("preparacao_planilha"));

    // The query lists it with the plan's name.
    TZORV_PREPARACAO_IMP_PLANILHAMGR *m = TZORV_PREPARACAO_IMP_PLANILHAMGR::CreateMgr(t, false);
    ASSERT_TRUE(m->Select_Consulta());
    EXPECT_EQ(m->RecordCount(), 1);
    EXPECT_EQ(m->FN("BDDESCRICAO_PLANO").AsString(), QStringLiteral("Contabilização geral"));
    EXPECT_EQ(m->FN("BDV5CRED").AsInteger(), 6);
}

TEST_F(PreparacaoPlanilhaTela, AbasEGruposDaTela)
{
    ScreenDriver d;
    auto *t = abrePreparacao(d);
    ASSERT_EQ(t->pcPreparacao->count(), 2);
    EXPECT_EQ(t->pcPreparacao->tabText(0), QStringLiteral("Principal"));
    EXPECT_EQ(t->pcPreparacao->tabText(1), QStringLiteral("Adicionais"));
    // The titles are indexed by TValorAdicionalPlanilha, so they must keep the enum's order and
    // have one entry for each value below vaQuantidade.
    const char *const titulos[] = {"Multa", "Juros", "Descontos", "Valor 1", "Valor 2", "Valor 3", "Valor 4", "Valor 5"};
    for (int v = 0; v < vaQuantidade; ++v) {
        const auto &e = t->Valor(TValorAdicionalPlanilha(v));
        EXPECT_EQ(e.grupo->title(), QString::fromUtf8(titulos[v]));
        // Kinds up to vaDesconto belong to the main tab and the later ones to the additional tab,
        // so the enum's order also decides the page. A failure prints the kind's number.
        EXPECT_EQ(e.grupo->parentWidget(), v <= vaDesconto ? t->tsPrincipal : t->tsAdicionais) << v;
    }
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("lbCODPLANOONLINE"))->text(), QStringLiteral("* Plano de contabilização:"));
    t->pcPreparacao->setCurrentWidget(t->tsAdicionais);
    d.screenshot(QStringLiteral("preparacao_planilha_adicionais"));
}

// The parameterised test runs only through this instantiation; the TEST_F cases above do not need
// it.
ZORV_ON_EACH_BACKEND(PreparacaoPlanilhaGravacao);

} // namespace
} // namespace zorv::test
