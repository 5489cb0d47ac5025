// The entry screen and its complement screens: the automatic openings on
// leaving the value run one screen at a time while the entry screen waits
// (disabled, posting nothing), the Y570 question, the real-estate texts read
// back when that screen closes, the warning of a developer without
// developments, and which accounts take DES-IF data (group-7 secondary
// accounts valid in the entry's year). The complement screens are the test
// doubles.

#include "tests/entries/LancamentoPostFixture.h"

#include "entries/LancamentoConsultas.h"
#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "tests/entries/ContasComplementosFixture.h"
#include "tests/support/ComplementosDuplos.h"

#include <QAction>
#include <QApplication>

namespace zorv::test {
namespace {

using teste::ComplementosDuplos;

constexpr int kTelaInvestimento = 70;  // equity method, takes participants
constexpr int kTelaAplicacao = 71;     // financial investment (Y570)
constexpr int kTelaSubconta = 72;      // subaccount of 70
constexpr int kTelaImoveis = 73;       // controlled by development
constexpr int kTelaUnidades = 74;      // controlled by development and unit
constexpr int kTelaTarifas = 75;       // mapped to a group-7 secondary account
constexpr int kTelaEmpreendimento = 5;
constexpr int kTelaUnidade = 9;

const QString kTelaMEP = QStringLiteral("TfrMetodoEquivalenciaPatrimonial");

class LancamentoComplementosTela : public LancamentoPost {
protected:
    void SetUp() override
    {
        LancamentoPost::SetUp();
        Connection &c = conn();
        insereContasComplemento(c, {
            {kTelaInvestimento, "1.2.01.001", "Investimento em controlada", 1},
            {kTelaAplicacao, "1.1.03.001", "Aplicação financeira CDB", 0},
            {kTelaSubconta, "1.2.01.002", "Mais-valia de ativos", 0},
            {kTelaImoveis, "1.1.04.001", "Imóveis a comercializar", 0},
            {kTelaUnidades, "1.1.04.002", "Unidades vendidas a receber", 0},
            {kTelaTarifas, "3.1.02.001", "Receita de tarifas bancárias", 0},
        });
        auto marca = [&](int conta, const char *coluna, const QVariant &valor) {
            marcaContaComplemento(c, conta, coluna, valor);
        };
        const QString verdade = QStringLiteral("TRUE");
        marca(kTelaInvestimento, "BDCONTAMEP", verdade);
        marca(kTelaAplicacao, "BDAPLIFIN", verdade);
        marca(kTelaSubconta, "BDCODSUBCONTA", kTelaInvestimento);
        marca(kTelaSubconta, "BDCODNATSUBCONTA", 2);
        marca(kTelaImoveis, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTelaUnidades, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTelaUnidades, "BDCTAUNIDADEIMOB", verdade);

        // Secondary charts: chart 1 has group-7 accounts with and without
        // bounds of validity and a group-3 one; chart 2 a group-7 one.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) VALUES "
                                    "(1, 'COSIF', 1), (2, 'Outro', 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, BDTIPCTA, "
                                    "BDNOMCTA, BDANOINIVALCOSIF, BDANOFIMVALCOSIF) VALUES "
                                    "(1, 900, '7.1.7.10.00-9', 1, 'Rendas de tarifas', 2020, NULL), "
                                    "(1, 901, '7.1.7.20.00-2', 1, 'Rendas de cadastro', 2010, 2019), "
                                    "(1, 902, '3.1.1.10.00-6', 1, 'Aplicações', NULL, NULL), "
                                    "(1, 903, '7.1.9.99.00-1', 1, 'Outras rendas', 0, 0), "
                                    "(2, 900, '7.9.9.99.00-9', 1, 'Rendas', NULL, NULL)"));
        // conta → (secondary chart, secondary account)
        const struct {
            int conta, plano, secundaria;
        } mapa[] = {{kTelaTarifas, 1, 900}, {kReceita, 1, 901}, {kCaixa, 1, 902},
                    {kAluguel, 1, 903},     {kBanco, 2, 900}};
        for (const auto &m : mapa)
            Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, "
                                        "BDCODPLAPADRAO_SEC, BDCODTPLA, BDCODTPLA_SEC) VALUES (?, 1, ?, ?, ?)"),
                      {kEmpresa, m.plano, m.conta, m.secundaria});
    }

    // A real-estate developer, with or without its development and unit.
    void incorporadora(bool comEmpreendimento)
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
        if (comEmpreendimento) {
            Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TCADEMPREENDIMENTO (BDCODEMP, BDCODEMPREENDIMENTO, "
                                        "BDNOMEEMPRE) VALUES (?, ?, 'Residencial Aurora')"),
                      {kEmpresa, kTelaEmpreendimento});
            Sql::exec(c, QStringLiteral("INSERT INTO QJF_BASE_TCADUNIDIMOBILIARIA (BDCODEMP, BDCODEMPREENDIMENTO, "
                                        "BDCODIGOUNIIMOB, BDDESCRICAO) VALUES (?, ?, ?, 'Apartamento 101')"),
                      {kEmpresa, kTelaEmpreendimento, kTelaUnidade});
        }
    }

    // Company, date and accounts typed; the value is left to the test.
    TfrLancamento *contas(ScreenDriver &d, int debito, int participanteD, int credito)
    {
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.fill(QStringLiteral("edDebito"), QString::number(debito));
        if (participanteD > 0)
            d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(participanteD));
        d.fill(QStringLiteral("edCredito"), QString::number(credito));
        d.takeMessages();
        return s;
    }
};

// The question as the dialog service records it (the ^ marks rendered).
QString perguntaY570()
{
    const QChar cr(QLatin1Char('\r'));
    return hostGlobals().WP_NOMEUSUARIO +
           QStringLiteral(", você está efetuando um lançamento à crédito para uma conta de aplicação financeira. ") + cr +
           QStringLiteral("^Caso este lançamento seja de ^Imposto de ^Renda ^Retido na ^Fonte e esta empresa realize a "
                          "entrega do ^Sped ^ECF, ") +
           cr +
           QStringLiteral("esta informação deve ser enviada ao registro ^Y570 - ^Demonstrativo do ^Imposto de ^Renda e "
                          "^CSLL ^Retidos na ^Fonte. ") +
           cr + QStringLiteral("^Deseja preencher as informações para serem enviadas ao registro ^Y570?");
}
QString perguntaY570Vista()
{
    return perguntaY570().remove(QLatin1Char('^'));
}

// Two screens due: the second opens only when the first has closed; the
// entry screen is disabled meanwhile and Page Down posts nothing; after the
// last one the entry posts with both rows.
TEST_P(LancamentoComplementosTela, OpeningsRunOneAtATimeWhileTheEntryWaits)
{
    ComplementosDuplos duplos(true);
    duplos.roteiro(kTelaMEP).campos = {{QStringLiteral("BDINDRELACIONAMENTO"), 2}};
    duplos.roteiro(QStringLiteral("TfrRazaoAuxiliarSubcontas")).campos = {
        {QStringLiteral("BDDESCRESUMIDA"), QStringLiteral("Mais-valia do terreno")}};
    ScreenDriver d;
    TfrLancamento *s = contas(d, kTelaInvestimento, kAlfa, kTelaSubconta);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));

    ASSERT_EQ(duplos.ordem(), QStringList{kTelaMEP});
    ASSERT_TRUE(duplos.aberta());
    EXPECT_TRUE(s->ComplementoAberto());
    for (const char *nome : {"edDebito", "edCredito", "edVALOR", "edCOMPL"})
        EXPECT_FALSE(d.find(QString::fromLatin1(nome))->isEnabled()) << nome;
    EXPECT_TRUE(duplos.aberta()->isEnabled()) << "the complement itself stays usable";
    s->spOKClick();
    d.key(Qt::Key_PageDown);
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));

    ASSERT_TRUE(duplos.aberta()->Fecha());
    d.processEvents();
    EXPECT_EQ(duplos.ordem(), (QStringList{kTelaMEP, QStringLiteral("TfrRazaoAuxiliarSubcontas C")}));
    ASSERT_TRUE(duplos.aberta());
    EXPECT_FALSE(s->edDebito->isEnabled());
    s->spOKClick();
    EXPECT_EQ(lancamentos(), 0);

    ASSERT_TRUE(duplos.aberta()->Fecha());
    d.processEvents();
    EXPECT_FALSE(duplos.aberta());
    EXPECT_FALSE(s->ComplementoAberto());
    EXPECT_TRUE(s->edDebito->isEnabled());
    EXPECT_TRUE(s->edCOMPL->isEnabled());

    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    d.type(QStringLiteral("edCOMPL"), QStringLiteral("Equivalência e subconta"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    ASSERT_EQ(lancamentos(), 1);
    const qint64 chave = ultimaChave();
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLY620"), QStringLiteral("BDCODEMP = ? AND BDCHAVE = ?"),
                       {kEmpresa, chave}),
              1);
    EXPECT_EQ(contagem(QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"),
                       QStringLiteral("BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = 1"), {kEmpresa, chave}),
              1);
    EXPECT_EQ(duplos.ordem().size(), 2) << "leaving the value again opened nothing more";
    esperaSaldosCorretos();
}

// The Y570 question: its exact text, only for a credit to an investment
// account, only while the entry has no Y570 row; Yes opens, No does not.
TEST_P(LancamentoComplementosTela, Y570QuestionOnlyWhileTheCreditHasNoY570Row)
{
    const struct {
        const char *nome;
        int debito, credito, resposta;
        QStringList abre;
    } casos[] = {
        {"Sim abre", kCaixa, kTelaAplicacao, mrYes, {QStringLiteral("TfrLancamentoY570 C")}},
        {"Não não abre", kCaixa, kTelaAplicacao, mrNo, {}},
        {"aplicação a débito não pergunta", kTelaAplicacao, kCaixa, 0, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ComplementosDuplos duplos;
        duplos.roteiro(QStringLiteral("TfrLancamentoY570")).campos = {{QStringLiteral("BDCODREC"), 5706}};
        ScreenDriver d;
        TfrLancamento *s = contas(d, caso.debito, 0, caso.credito);
        if (caso.resposta)
            d.answer(caso.resposta);
        d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
        EXPECT_EQ(d.takeMessages(), caso.resposta ? QStringList{perguntaY570Vista()} : QStringList());
        EXPECT_EQ(duplos.ordem(), caso.abre);
        if (duplos.aberta()) {
            ASSERT_TRUE(duplos.aberta()->Fecha());
            d.processEvents();
            // With its row the question is not asked again.
            d.focus(QStringLiteral("edVALOR"));
            d.tab();
            EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
            EXPECT_EQ(duplos.ordem(), caso.abre);
        }
        EXPECT_FALSE(s->ComplementoAberto());
    }
}

// The real-estate screen returns before it closes: the side's texts are read
// from what it wrote back, when it closes.
TEST_P(LancamentoComplementosTela, RealEstateTextsFollowWhatTheScreenWroteBack)
{
    incorporadora(true);
    ComplementosDuplos duplos;
    auto &r = duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras"));
    r.empreendimento = kTelaEmpreendimento;
    r.unidade = kTelaUnidade;
    r.adquirente = QStringLiteral("Maria Souza");
    r.contrato = QStringLiteral("CT-2024/17");
    ScreenDriver d;
    TfrLancamento *s = contas(d, kCaixa, 0, kTelaUnidades);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    ASSERT_EQ(duplos.ordem(), QStringList{QStringLiteral("TfrLancamentoIncorporadoras C")});
    EXPECT_TRUE(s->FEmpreendimentoC.isEmpty()) << "nothing to read before it closes";
    ASSERT_TRUE(duplos.aberta()->Fecha());
    d.processEvents();
    EXPECT_EQ(s->FCodEmpreend, kTelaEmpreendimento);
    EXPECT_EQ(s->FEmpreendimentoC, QStringLiteral("Residencial Aurora"));
    EXPECT_EQ(s->FUnidImobiliariaC, QStringLiteral("Apartamento 101"));
    EXPECT_EQ(s->FAdquirenteC, QStringLiteral("Maria Souza"));
    EXPECT_EQ(s->FNrContratoC, QStringLiteral("CT-2024/17"));
    EXPECT_TRUE(s->FEmpreendimentoD.isEmpty());
    EXPECT_TRUE(s->FUnidImobiliariaD.isEmpty());
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
}

// A developer without developments: one warning, the focus back on the
// account, and no real-estate screen.
TEST_P(LancamentoComplementosTela, DeveloperWithoutDevelopmentsWarnsAndFocusesTheAccount)
{
    incorporadora(false);
    ComplementosDuplos duplos;
    ScreenDriver d;
    TfrLancamento *s = contas(d, kTelaImoveis, 0, kCaixa);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    d.processEvents();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Conta é do tipo empreendimento/unidade porém não há nenhum "
                                                           "empreendimento cadastrado para esta empresa.")});
    EXPECT_EQ(QApplication::focusWidget(), s->edDebito);
    EXPECT_TRUE(duplos.ordem().isEmpty());
    EXPECT_FALSE(s->ComplementoAberto());
}

// Which accounts take DES-IF data: mapped in the company's preparation of
// secondary chart 1 to a group-7 account valid in the entry's year.
TEST_P(LancamentoComplementosTela, DesifAccountsAreGroupSevenValidInTheYear)
{
    const struct {
        const char *nome;
        int conta, ano;
        bool desif;
    } casos[] = {
        {"7 válida desde 2020, em 2024", kTelaTarifas, 2024, true},
        {"7 válida desde 2020, em 2019", kTelaTarifas, 2019, false},
        {"7 válida até 2019, em 2024", kReceita, 2024, false},
        {"7 válida até 2019, em 2015", kReceita, 2015, true},
        {"7 com limites 0: sempre", kAluguel, 2024, true},
        {"mapeada a uma conta 3", kCaixa, 2024, false},
        {"não mapeada", kFornecedores, 2024, false},
        {"7 só no plano secundário 2", kBanco, 2024, false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(contaSecundariaGrupoSete(conn(), kEmpresa, caso.conta, caso.ano), caso.desif) << caso.nome;
    EXPECT_FALSE(contaSecundariaGrupoSete(conn(), kOutraEmpresa, kTelaTarifas, 2024)) << "another company's preparation";

    // On the screen: the items follow the accounts when the value is entered.
    ComplementosDuplos duplos;
    ScreenDriver d;
    TfrLancamento *s = contas(d, kTelaTarifas, 0, kReceita);
    d.focus(QStringLiteral("edVALOR"));
    EXPECT_TRUE(s->miLanDESIFD->isEnabled());
    EXPECT_FALSE(s->miLanDESIFC->isEnabled());
    EXPECT_TRUE(s->spTarifaBanDESIF->isEnabled());
    d.type(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    d.screenshot(QStringLiteral("lancamento_complementos"));
    d.tab();
    EXPECT_EQ(duplos.ordem(), QStringList{QStringLiteral("TfrLancamentoDESIF D")});
    EXPECT_FALSE(s->spTarifaBanDESIF->isEnabled()) << "the buttons go off with the value";
    ASSERT_TRUE(duplos.aberta());
    ASSERT_TRUE(duplos.aberta()->Fecha());
    d.processEvents();
}

// Closing the entry screen while a complement is open takes the complement
// with it; nothing calls back into the screen that is gone.
TEST_P(LancamentoComplementosTela, ClosingTheEntryWithAComplementOpen)
{
    ComplementosDuplos duplos;
    ScreenDriver d;
    TfrLancamento *s = contas(d, kTelaInvestimento, kAlfa, kCaixa);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    QPointer<QWidget> complemento(duplos.aberta());
    ASSERT_TRUE(complemento);
    QPointer<TfrLancamento> tela(s);
    delete s;
    d.processEvents();
    EXPECT_FALSE(tela);
    EXPECT_FALSE(complemento);
    EXPECT_EQ(lancamentos(), 0);
}

ZORV_ON_EACH_BACKEND(LancamentoComplementosTela);

} // namespace
} // namespace zorv::test
