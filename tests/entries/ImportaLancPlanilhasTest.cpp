// The screen that imports a whole template by its code: Enter in the code
// enables the import, the plan check, and what the user sees and what is
// stored on success and on a refusal.

#include "tests/entries/LancamentoFixture.h"

#include "entries/uImportaLancPlanilhas.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace zorv::test {
namespace {

constexpr int kImpPlanilha = 3;          // chart 1, histories 1, cost centres 1
constexpr int kImpPlanilhaSemCentros = 4; // no cost-centre plan
constexpr int kImpPlanilhaOutroCentro = 5; // cost-centre plan 2
const QString kImpPlanosDiferentes =
    QStringLiteral("Planilha não utiliza os mesmos planos da empresa!\nSelecione outra planilha.");

// Adds three templates to the entry fixture, differing only in their cost-centre plan, each with
// two entries dated February 2024. The tests import them into April through the real screen and
// count the company's entries before and after. Every test ends with the balance check, so a
// refused import must leave the balances matching too.
class ImportaLancPlanilhasTest : public LancamentoFixture {
protected:
    void SetUp() override
    {
        LancamentoFixture::SetUp();
        Connection &c = conn();
        // A second cost-centre plan has to exist for the template that disagrees with the
        // company's plan.
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (2, 'Outro plano')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDCODCENTRO) VALUES (1, 'Configuração', 1, 1, 1)"));
        const struct {
            int codigo;
            const char *nome;
            // A variant rather than an int, so that an empty one is stored as NULL: a template
            // with no cost-centre plan.
            QVariant centros;
        } planilhas[] = {{kImpPlanilha, "Despesas do mês", 1},
                         {kImpPlanilhaSemCentros, "Sem centros", QVariant()},
                         {kImpPlanilhaOutroCentro, "Outros centros", 2}};
        for (const auto &p : planilhas) {
            Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                        "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES (?, 'P', ?, 1, 1, 1, ?)"),
                      {p.codigo, QString::fromUtf8(p.nome), p.centros});
            // The amounts are in cents: 120000 is 1.200,00 and 35000 is 350,00. The first date is
            // the leap day, which tests the move to another month.
            lancamentoPlanilha(p.codigo, 1, QDate(2024, 2, 29), kAluguel, kBanco, 120000);
            lancamentoPlanilha(p.codigo, 2, QDate(2024, 2, 10), kAluguel, kCaixa, 35000);
        }
    }
    void TearDown() override
    {
        // Runs before the base tears down, while the connection is still open.
        ConfereSaldos(conn());
        LancamentoFixture::TearDown();
    }
    // Stores one template entry. The value goes from cents to the raw form of Currency, the form
    // in which amounts are kept in the database.
    void lancamentoPlanilha(int planilha, int chave, const QDate &data, int debito, int credito, qint64 centavos)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, "
                                 "BDCOMPL, BDCODPLAPADRAO, BDCODHIST) VALUES (?, ?, ?, ?, ?, ?, 'Aluguel', 1, 1)"),
                  {planilha, chave, data.toString(Qt::ISODate), debito, credito, Currency::fromCents(centavos).raw()});
    }
    TfrImportaLancPlanilhas *abreTela(ScreenDriver &d, int empresa = kEmpresa, int planoCentros = 1)
    {
        // 202404 is the month the entries are imported into, whatever month the template's dates
        // have. A cost-centre plan of 0 stands for a company without one.
        return d.exibe(new TfrImportaLancPlanilhas(nullptr, empresa, 202404, kPlano, planoCentros, 1));
    }
    qint64 lancamentos(int empresa = kEmpresa)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {empresa})
            .toLongLong();
    }
};

TEST_P(ImportaLancPlanilhasTest, EnterNoCodigoHabilitaEPageDownImporta)
{
    ScreenDriver d;
    // The pointer turns null by itself if the screen is deleted on closing, so the check after the
    // import can accept either a deleted or a hidden screen.
    QPointer<TfrImportaLancPlanilhas> t = abreTela(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Importação de Lançamentos de Planilhas"));
    EXPECT_EQ(t->spOK->text(), QStringLiteral("Executa Importação (Page Down)"));
    EXPECT_FALSE(t->spOK->isEnabled());

    // A code put in the edit (as the query screen does) is not enough.
    t->edCODPLANILHA->SetValorInteger(kImpPlanilha);
    EXPECT_FALSE(t->spOK->isEnabled());
    // The key must respect the disabled button; otherwise Page Down would import a code that was
    // never looked up.
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(lancamentos(), 0);

    // 0 is not a template; Enter on the real code looks it up and enables.
    d.type(QStringLiteral("edCODPLANILHA"), QStringLiteral("0"));
    d.enter();
    EXPECT_FALSE(t->spOK->isEnabled());
    // Enter is what validates the code: it finds the template, shows its name and enables the
    // import.
    d.type(QStringLiteral("edCODPLANILHA"), QString::number(kImpPlanilha));
    d.enter();
    EXPECT_TRUE(t->spOK->isEnabled());
    EXPECT_EQ(t->pnDESCPLA->text(), QStringLiteral("Despesas do mês"));
    d.screenshot(QStringLiteral("importa_lanc_planilhas"));

    d.key(Qt::Key_PageDown);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lancamentos importados com sucesso!")});
    EXPECT_TRUE(t.isNull() || !t->isVisible());
    // Both entries, in April: 29/02 has no 29/04 problem, 10 stays 10.
    EXPECT_EQ(lancamentos(), 2);
    // The day is kept and the month replaced: 29/02 becomes 29/04 and 10/02 becomes 10/04. The
    // imported entries are stored with type 9.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDTIPOLAN = 9 "
                                                 "AND BDDATA IN ('2024-04-29', '2024-04-10')"))
                  .toInt(),
              2);
}

TEST_P(ImportaLancPlanilhasTest, EditarOCodigoDesabilitaDeNovo)
{
    ScreenDriver d;
    TfrImportaLancPlanilhas *t = abreTela(d);
    d.type(QStringLiteral("edCODPLANILHA"), QString::number(kImpPlanilha));
    d.enter();
    ASSERT_TRUE(t->spOK->isEnabled());
    // The lookup was made for the earlier code, so any edit cancels it and Enter is needed again.
    // Without this, the import could run for a code the user has not seen confirmed.
    d.type(QStringLiteral("edCODPLANILHA"), QString::number(kImpPlanilhaOutroCentro));
    EXPECT_FALSE(t->spOK->isEnabled());
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(ImportaLancPlanilhasTest, PlanosDaPlanilhaConferemComOsDaEmpresa)
{
    // The cost-centre plan is compared only when the company has one. With plan 1, a template with
    // plan 2 or with none is refused; with 0, both are accepted.
    const struct {
        int empresa, planoCentros, planilha;
        bool aceita;
    } casos[] = {
        {kEmpresa, 1, kImpPlanilha, true},                       // same plans
        {kEmpresa, 1, kImpPlanilhaOutroCentro, false},           // another cost-centre plan
        {kEmpresa, 1, kImpPlanilhaSemCentros, false},            // the company has a plan, the template none
        {kOutraEmpresa, 0, kImpPlanilhaSemCentros, true},        // no plan on either side
        {kOutraEmpresa, 0, kImpPlanilhaOutroCentro, true},       // a company without a plan takes any
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(testing::Message() << "empresa " << k.empresa << " planilha " << k.planilha);
        // The cases share one database, so each counts from its own start. The other company, for
        // instance, already has two entries when the last case begins.
        const qint64 antes = lancamentos(k.empresa);
        ScreenDriver d;
        QPointer<TfrImportaLancPlanilhas> t = abreTela(d, k.empresa, k.planoCentros);
        d.type(QStringLiteral("edCODPLANILHA"), QString::number(k.planilha));
        d.enter();
        d.click(QStringLiteral("spOK"));
        if (k.aceita) {
            EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Lancamentos importados com sucesso!")});
            EXPECT_EQ(lancamentos(k.empresa), antes + 2);
            EXPECT_TRUE(t.isNull() || !t->isVisible());
        } else {
            EXPECT_EQ(d.takeMessages(), QStringList{kImpPlanosDiferentes});
            EXPECT_EQ(lancamentos(k.empresa), antes);
            // The screen has to survive a plan refusal so that another template can be chosen,
            // with the focus back in the code. The pointer is checked first because the next line
            // uses it.
            ASSERT_FALSE(t.isNull());
            EXPECT_TRUE(t->isVisible());
            EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLANILHA"));
        }
    }
}

TEST_P(ImportaLancPlanilhasTest, RecusaDoImportadorMostraOMotivoENaoGravaNada)
{
    // A synthetic account: the entry store refuses the template whole.
    lancamentoPlanilha(kImpPlanilha, 3, QDate(2024, 2, 12), kAtivo, kBanco, 1000);
    ScreenDriver d;
    QPointer<TfrImportaLancPlanilhas> t = abreTela(d);
    d.type(QStringLiteral("edCODPLANILHA"), QString::number(kImpPlanilha));
    d.enter();
    d.click(QStringLiteral("spOK"));
    const QStringList mensagens = d.takeMessages();
    ASSERT_EQ(mensagens.size(), 1);
    // Only the prefix is checked; the reason after it comes from the importer.
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Erro: "))) << mensagens.first().toStdString();
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Lancamentos importados com sucesso!")));
    EXPECT_EQ(lancamentos(), 0);
    // Unlike a plan mismatch, a refusal during the import also closes the screen.
    EXPECT_TRUE(t.isNull() || !t->isVisible());
}

} // namespace

ZORV_ON_EACH_BACKEND(ImportaLancPlanilhasTest);

} // namespace zorv::test
