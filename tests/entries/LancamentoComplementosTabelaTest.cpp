// Which complement screens the entry screen opens by itself when the value
// is left, in which order, and what each one receives: account and company
// flags × value, one row each. The complement screens are the test doubles;
// each row closes them one at a time (the next opens only when the previous
// has closed) and ends with nothing left open or queued.

#include "tests/entries/LancamentoPostFixture.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "tests/entries/ContasComplementosFixture.h"
#include "tests/support/ComplementosDuplos.h"

#include <functional>

namespace zorv::test {
namespace {

using teste::AberturaComplemento;
using teste::ComplementosDuplos;

// Accounts of chart 1 that call for complements (beside the fixture's).
constexpr int kTabInvestimento = 70;   // equity method, takes participants
constexpr int kTabAplicacao = 71;      // financial investment (Y570)
constexpr int kTabSubcontaA = 72;      // subaccount of 70, nature 2
constexpr int kTabSubcontaB = 78;      // subaccount of 70, nature 3
constexpr int kTabImoveis = 73;        // controlled by development
constexpr int kTabUnidades = 74;       // controlled by development and unit
constexpr int kTabTarifas = 75;        // mapped to a secondary "7" account valid from 2020
constexpr int kTabTarifasAntiga = 79;  // mapped to a secondary "7" account valid until 2019
constexpr int kTabHonorarios = 76;     // Carnê-Leão
constexpr int kTabCaixaRural = 77;     // rural producer's cash
constexpr int kTabTerrenos = 81;       // controlled by development, takes participants
constexpr int kTabTudo = 80;           // equity method, subaccount, development, DES-IF and Carnê-Leão at once

constexpr int kTabEmpreendimento = 5;
// The fixture's participants and revenue account.
constexpr int kTabAlfa = 100;
constexpr int kTabMaria = 101;
constexpr int kTabReceita = 50;

// Company flags of a row.
enum TabEmpresa : unsigned {
    tabNenhuma = 0,
    tabCarneLeao = 1,
    tabIncorporadora = 2,
    tabComEmpreendimentos = 4,
    tabProdutorRural = 8,
};

struct LinhaTabela {
    const char *nome;
    unsigned empresa;
    int debito, participanteD, credito, participanteC;
    const char *valor;
    int respostaY570;           // 0: the question must not be asked
    int saidas;                 // times the value is left
    QStringList abre;           // what opens, in order
    QStringList mensagens;      // what the user is told (besides the Y570 question)
    std::function<void(const std::vector<AberturaComplemento> &)> confere;
};

const QString kTabMEP = QStringLiteral("TfrMetodoEquivalenciaPatrimonial");
const QString kTabY570 = QStringLiteral("TfrLancamentoY570 C");
const QString kTabRASD = QStringLiteral("TfrRazaoAuxiliarSubcontas D");
const QString kTabRASC = QStringLiteral("TfrRazaoAuxiliarSubcontas C");
const QString kTabIncD = QStringLiteral("TfrLancamentoIncorporadoras D");
const QString kTabIncC = QStringLiteral("TfrLancamentoIncorporadoras C");
const QString kTabDESIFD = QStringLiteral("TfrLancamentoDESIF D");
const QString kTabCLD = QStringLiteral("TfrLancamentoCarneLeao D");
const QString kTabSemEmpreendimento =
    QStringLiteral("Conta é do tipo empreendimento/unidade porém não há nenhum empreendimento cadastrado para esta empresa.");

class LancamentoComplementosTabela : public LancamentoPost {
protected:
    void SetUp() override
    {
        LancamentoPost::SetUp();
        Connection &c = conn();
        insereContasComplemento(c, {
            {kTabInvestimento, "1.2.01.001", "Investimento em controlada", 1},
            {kTabAplicacao, "1.1.03.001", "Aplicação financeira CDB", 0},
            {kTabSubcontaA, "1.2.01.002", "Mais-valia de ativos", 0},
            {kTabSubcontaB, "1.2.01.003", "Ágio por rentabilidade futura", 0},
            {kTabImoveis, "1.1.04.001", "Imóveis a comercializar", 0},
            {kTabUnidades, "1.1.04.002", "Unidades vendidas a receber", 0},
            {kTabTarifas, "3.1.02.001", "Receita de tarifas bancárias", 0},
            {kTabTarifasAntiga, "3.1.02.002", "Tarifas de cadastro", 0},
            {kTabHonorarios, "3.1.03.001", "Honorários recebidos", 1},
            {kTabCaixaRural, "1.1.01.003", "Caixa da atividade rural", 0},
            {kTabTudo, "1.2.01.009", "Conta de teste com todos os complementos", 1},
            {kTabTerrenos, "1.1.04.003", "Terrenos a comercializar", 1},
        });
        auto marca = [&](int conta, const char *coluna, const QVariant &valor) {
            marcaContaComplemento(c, conta, coluna, valor);
        };
        const QString verdade = QStringLiteral("TRUE");
        marca(kTabInvestimento, "BDCONTAMEP", verdade);
        marca(kTabAplicacao, "BDAPLIFIN", verdade);
        marca(kTabSubcontaA, "BDCODSUBCONTA", kTabInvestimento);
        marca(kTabSubcontaA, "BDCODNATSUBCONTA", 2);
        marca(kTabSubcontaB, "BDCODSUBCONTA", kTabInvestimento);
        marca(kTabSubcontaB, "BDCODNATSUBCONTA", 3);
        marca(kTabImoveis, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTabUnidades, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTabTerrenos, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTabUnidades, "BDCTAUNIDADEIMOB", verdade);
        marca(kTabHonorarios, "BDCARNELEAO", verdade);
        marca(kTabCaixaRural, "BDCTACAIXAPR", verdade);
        marca(kTabTudo, "BDCONTAMEP", verdade);
        marca(kTabTudo, "BDCODSUBCONTA", kTabInvestimento);
        marca(kTabTudo, "BDCODNATSUBCONTA", 2);
        marca(kTabTudo, "BDCTAEMPREENDIMENTOSIMOB", verdade);
        marca(kTabTudo, "BDCARNELEAO", verdade);

        // Secondary chart 1 (COSIF): revenue accounts of group 7, one valid
        // only until 2019; the company's preparation maps chart 1 onto it.
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) VALUES (1, 'COSIF', 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, BDTIPCTA, "
                                    "BDNOMCTA, BDANOINIVALCOSIF, BDANOFIMVALCOSIF) VALUES "
                                    "(1, 900, '7.1.7.10.00-9', 1, 'Rendas de tarifas bancárias', 2020, NULL), "
                                    "(1, 901, '7.1.7.20.00-2', 1, 'Rendas de cadastro', 2010, 2019), "
                                    "(1, 902, '1.1.1.10.00-6', 1, 'Caixa', NULL, NULL)"));
        for (const auto &[conta, secundaria] : {std::pair{kTabTarifas, 900}, std::pair{kTabTarifasAntiga, 901},
                                                std::pair{kTabTudo, 900}, std::pair{kCaixa, 902}})
            Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, "
                                        "BDCODPLAPADRAO_SEC, BDCODTPLA, BDCODTPLA_SEC) VALUES (?, 1, 1, ?, ?)"),
                      {kEmpresa, conta, secundaria});
    }

    // The company's flags and developments for a row.
    void empresa(unsigned flags)
    {
        Connection &c = conn();
        auto b = [](bool v) { return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCARNELEAO = ?, BDINCORPORADORAS = ?, BDPRODUTORRURAL = ? "
                                    "WHERE BDCODEMP = ?"),
                  {b(flags & tabCarneLeao), b(flags & tabIncorporadora), b(flags & tabProdutorRural), kEmpresa});
        Sql::exec(c, QStringLiteral("DELETE FROM QJF_EMP_TCADEMPREENDIMENTO WHERE BDCODEMP = ?"), {kEmpresa});
        if (flags & tabComEmpreendimentos)
            Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TCADEMPREENDIMENTO (BDCODEMP, BDCODEMPREENDIMENTO, BDNOMEEMPRE) "
                                        "VALUES (?, ?, 'Residencial Aurora')"),
                      {kEmpresa, kTabEmpreendimento});
    }

    // Runs each row on a fresh entry screen: what opens, in order, what
    // each screen received, and nothing left open or queued.
    void confereLinhas(const std::vector<LinhaTabela> &linhas);

    // Closes the open complements one at a time, as a person would; each
    // close lets the next queued opening run. Returns how many it closed.
    int fechaEmOrdem(ScreenDriver &d, ComplementosDuplos &duplos, TfrLancamento *s)
    {
        int n = 0;
        while (teste::TfrComplementoDuplo *aberta = duplos.aberta()) {
            EXPECT_FALSE(s->edDebito->isEnabled())
                << "the entry screen waits while " << aberta->Classe().toStdString() << " is open";
            EXPECT_TRUE(aberta->Fecha()) << aberta->Classe().toStdString();
            d.processEvents();
            if (++n > 20) {
                ADD_FAILURE() << "the openings do not end";
                break;
            }
        }
        return n;
    }
};

bool tabPerguntaY570(const QString &texto)
{
    return texto.startsWith(
               QStringLiteral("ana, você está efetuando um lançamento à crédito para uma conta de aplicação financeira.")) &&
           texto.contains(QStringLiteral("Y570?"));
}

const std::vector<LinhaTabela> &linhasTabela()
{
    static const std::vector<LinhaTabela> linhas = {
        {"MEP a débito: o participante do débito", tabNenhuma, kTabInvestimento, kTabAlfa, kCaixa, 0, "100,00", 0, 1,
         {kTabMEP}, {},
         [](const std::vector<AberturaComplemento> &a) { EXPECT_EQ(a.at(0).participanteProposto, kTabAlfa); }},
        {"MEP a crédito: o participante do crédito", tabNenhuma, kCaixa, 0, kTabInvestimento, kTabMaria, "100,00", 0, 1,
         {kTabMEP}, {},
         [](const std::vector<AberturaComplemento> &a) { EXPECT_EQ(a.at(0).participanteProposto, kTabMaria); }},
        // A value of 0 stops at the checks of the value: nothing opens, not
        // even the equity method (whose own test ignores the value).
        {"Valor zero: nada abre", tabCarneLeao, kTabTudo, kTabAlfa, kTabAplicacao, 0, "0,00", 0, 1, {},
         {QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):\n> Valor do lançamento "
                         "igual a 0.")},
         {}},
        {"Y570: Sim abre a tela com o crédito e o valor", tabNenhuma, kCaixa, 0, kTabAplicacao, 0, "1.500,25", mrYes, 1,
         {kTabY570}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).y570);
             EXPECT_EQ(a.at(0).y570->FDebCre, 1);
             EXPECT_EQ(a.at(0).y570->FCodEmp, 1);
             EXPECT_EQ(a.at(0).y570->FConta, kTabAplicacao);
             EXPECT_EQ(a.at(0).y570->FValor, Currency::parse(QStringLiteral("1.500,25")));
         }},
        {"Y570: Não deixa sem Y570", tabNenhuma, kCaixa, 0, kTabAplicacao, 0, "100,00", mrNo, 1, {}, {}, {}},
        {"Y570: aplicação a débito não pergunta", tabNenhuma, kTabAplicacao, 0, kCaixa, 0, "100,00", 0, 1, {}, {}, {}},
        {"Subcontas a débito e a crédito", tabNenhuma, kTabSubcontaA, 0, kTabSubcontaB, 0, "300,00", 0, 1,
         {kTabRASD, kTabRASC}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).ras && a.at(1).ras);
             EXPECT_EQ(a.at(0).ras->FSubconta, kTabSubcontaA);
             EXPECT_EQ(a.at(0).ras->FCorrelata, kTabInvestimento);
             EXPECT_EQ(a.at(0).ras->FNatureza, 2);
             EXPECT_EQ(a.at(0).ras->FData, QDate(2024, 3, 15));
             EXPECT_EQ(a.at(0).ras->FValor, Currency::parse(QStringLiteral("300,00")));
             EXPECT_EQ(a.at(1).ras->FSubconta, kTabSubcontaB);
             EXPECT_EQ(a.at(1).ras->FNatureza, 3);
             EXPECT_EQ(a.at(1).ras->FCodEmp, 1);
         }},
        {"Imobiliária: empreendimento a débito", tabIncorporadora | tabComEmpreendimentos, kTabImoveis, 0, kCaixa, 0,
         "100,00", 0, 1, {kTabIncD}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).incorp);
             EXPECT_TRUE(a.at(0).incorp->FEmpreendimento);
             EXPECT_FALSE(a.at(0).incorp->FUnidImob);
             EXPECT_EQ(a.at(0).incorp->FConta, kTabImoveis);
         }},
        // The same account on both sides (told apart by participant): the
        // second exit finds both rows on the same development without a
        // unit and reopens both.
        {"Imobiliária: a mesma conta nos dois lados reabre os dois", tabIncorporadora | tabComEmpreendimentos, kTabTerrenos,
         kTabAlfa, kTabTerrenos, kTabMaria, "100,00", 0, 2, {kTabIncD, kTabIncC, kTabIncD, kTabIncC}, {}, {}},
        {"Imobiliária: unidade a crédito", tabIncorporadora | tabComEmpreendimentos, kCaixa, 0, kTabUnidades, 0, "100,00",
         0, 1, {kTabIncC}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).incorp);
             EXPECT_TRUE(a.at(0).incorp->FUnidImob);
         }},
        {"Não incorporadora: nada", tabNenhuma, kTabImoveis, 0, kCaixa, 0, "100,00", 0, 1, {}, {}, {}},
        {"DES-IF reabre a cada saída; a conta fora da validade não", tabNenhuma, kTabTarifas, 0, kTabTarifasAntiga, 0,
         "100,00", 0, 2, {kTabDESIFD, kTabDESIFD}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).desif);
             EXPECT_EQ(a.at(0).desif->FConta, kTabTarifas);
         }},
        {"Carnê-Leão: empresa que não é", tabNenhuma, kTabHonorarios, kTabMaria, kCaixa, 0, "100,00", 0, 1, {}, {}, {}},
        {"Produtor rural: só pelo botão", tabProdutorRural, kTabCaixaRural, 0, kTabReceita, 0, "100,00", 0, 1, {}, {}, {}},
        {"Todos menos o Carnê-Leão, na ordem", tabIncorporadora | tabComEmpreendimentos, kTabTudo, kTabAlfa, kTabAplicacao,
         0, "100,00", mrYes, 1, {kTabMEP, kTabY570, kTabRASD, kTabIncD, kTabDESIFD}, {}, {}},
    };
    return linhas;
}

// Rows the entry screen does not meet yet: the chart keeps no Carnê-Leão flag
// of its own, and a developer without developments is warned twice.
const std::vector<LinhaTabela> &linhasTabelaCarneLeaoEImoveis()
{
    static const std::vector<LinhaTabela> linhas = {
        {"Imobiliária sem empreendimentos avisa e não abre", tabIncorporadora, kTabImoveis, 0, kCaixa, 0, "100,00", 0, 1,
         {}, {kTabSemEmpreendimento}, {}},
        {"Carnê-Leão: conta e empresa", tabCarneLeao, kTabHonorarios, kTabMaria, kCaixa, 0, "100,00", 0, 1, {kTabCLD}, {},
         [](const std::vector<AberturaComplemento> &a) {
             ASSERT_TRUE(a.at(0).carneLeao);
             EXPECT_EQ(a.at(0).carneLeao->Participante, kTabMaria);
             EXPECT_EQ(a.at(0).carneLeao->Conta, kTabHonorarios);
         }},
        {"Todos, na ordem", tabCarneLeao | tabIncorporadora | tabComEmpreendimentos, kTabTudo, kTabAlfa, kTabAplicacao, 0,
         "100,00", mrYes, 1, {kTabMEP, kTabY570, kTabRASD, kTabIncD, kTabDESIFD, kTabCLD}, {}, {}},
    };
    return linhas;
}

void LancamentoComplementosTabela::confereLinhas(const std::vector<LinhaTabela> &linhas)
{
    for (const LinhaTabela &linha : linhas) {
        SCOPED_TRACE(linha.nome);
        empresa(linha.empresa);
        ComplementosDuplos duplos(true);
        duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras")).empreendimento = kTabEmpreendimento;
        duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras")).unidade = 9;
        duplos.roteiro(QStringLiteral("TfrLancamentoProdutorRuralZorvanta")).campos = {{QStringLiteral("BDTIPMOV"), 0}};

        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.takeMessages();
        d.fill(QStringLiteral("edDebito"), QString::number(linha.debito));
        if (linha.participanteD > 0)
            d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(linha.participanteD));
        d.fill(QStringLiteral("edCredito"), QString::number(linha.credito));
        if (linha.participanteC > 0)
            d.fill(QStringLiteral("edCODTERCEIROC"), QString::number(linha.participanteC));
        // Entering the value already warns a developer without developments.
        QStringList mensagens = d.takeMessages();
        for (int saida = 0; saida < linha.saidas; ++saida) {
            if (saida > 0)
                d.focus(QStringLiteral("edVALOR"));
            // The question comes only while the entry has no Y570 row.
            if (linha.respostaY570 && saida == 0)
                d.answer(linha.respostaY570);
            d.fill(QStringLiteral("edVALOR"), QString::fromLatin1(linha.valor));
            fechaEmOrdem(d, duplos, s);
            mensagens << d.takeMessages();
        }
        const qsizetype perguntas = std::count_if(mensagens.begin(), mensagens.end(), tabPerguntaY570);
        EXPECT_EQ(perguntas, linha.respostaY570 != 0 ? 1 : 0) << txt(mensagens);
        mensagens.removeIf(tabPerguntaY570);
        EXPECT_EQ(txt(mensagens), txt(linha.mensagens));
        EXPECT_EQ(duplos.ordem(), linha.abre);
        if (linha.confere && duplos.aberturas().size() == static_cast<size_t>(linha.abre.size()))
            linha.confere(duplos.aberturas());
        for (const AberturaComplemento &a : duplos.aberturas()) {
            EXPECT_EQ(a.empresa, kEmpresa) << a.classe.toStdString();
            EXPECT_FALSE(a.somenteLeitura) << a.classe.toStdString();
            EXPECT_TRUE(a.temLancamento) << a.classe.toStdString();
        }
        // The split step ran last: nothing is left open or queued.
        EXPECT_FALSE(s->ComplementoAberto());
        EXPECT_TRUE(s->edDebito->isEnabled());
    }
}

TEST_P(LancamentoComplementosTabela, AccountsAndCompanyDecideWhatOpensInOrder) { confereLinhas(linhasTabela()); }

// Enabled once the chart keeps the Carnê-Leão flag and the warning comes once.
TEST_P(LancamentoComplementosTabela, CarneLeaoAndDeveloperWithoutDevelopments) { confereLinhas(linhasTabelaCarneLeaoEImoveis()); }

// An entry with a counterpart in another company: the subaccount screen
// gets the counterpart's company and key, the other screens this entry's.
TEST_P(LancamentoComplementosTabela, SubaccountsOfAnInterCompanyEntryGetTheCounterpart)
{
    empresa(tabNenhuma);
    const qint64 chave = lanca(QDate(2024, 3, 15), kCaixa, kTabSubcontaA, QStringLiteral("80,00"));
    // An earlier entry of the branch, so that the counterpart's key differs
    // from this entry's.
    lanca(QDate(2024, 3, 1), kCaixa, kTabReceita, QStringLiteral("10,00"), QString(), 0, 1, kFilial);
    const qint64 chaveCP = lanca(QDate(2024, 3, 15), kCaixa, kTabReceita, QStringLiteral("80,00"), QString(), 0, 1, kFilial);
    ASSERT_NE(chave, chaveCP);
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANCARA (BDCODEMPORIGEM, BDCHAVELANORIGEM, "
                                     "BDCODEMPDESTINO, BDCHAVELANDESTINO) VALUES (?, ?, ?, ?)"),
              {kEmpresa, chave, kFilial, chaveCP});
    ComplementosDuplos duplos(true);
    ScreenDriver d;
    TfrLancamento *s = abre(d);
    digitaChave(d, kEmpresa, chave);
    d.takeMessages();
    d.focus(QStringLiteral("edVALOR"));
    d.tab();
    EXPECT_EQ(fechaEmOrdem(d, duplos, s), 1) << txt(d.messages());
    ASSERT_EQ(duplos.ordem(), QStringList{kTabRASC});
    ASSERT_TRUE(duplos.aberturas().at(0).ras);
    const TRASValues &r = *duplos.aberturas().at(0).ras;
    EXPECT_EQ(r.FCodEmp, kFilial);
    EXPECT_EQ(r.FChave, chaveCP);
    EXPECT_EQ(r.FSubconta, kTabSubcontaA);
    EXPECT_EQ(r.FCorrelata, kTabInvestimento);
    EXPECT_EQ(r.FValor, Currency::parse(QStringLiteral("80,00")));
}

// An entry that calls for every side-bound complement: each screen, closed
// in turn, leaves its row, and all of them are stored with the entry, under
// its key, in its one post.
TEST_P(LancamentoComplementosTabela, EveryComplementTypedIsStoredWithTheEntry)
{
    empresa(tabIncorporadora | tabComEmpreendimentos);
    ComplementosDuplos duplos(true);
    duplos.roteiro(QStringLiteral("TfrMetodoEquivalenciaPatrimonial")).campos = {{QStringLiteral("BDINDRELACIONAMENTO"), 2}};
    duplos.roteiro(QStringLiteral("TfrLancamentoY570")).campos = {{QStringLiteral("BDCODREC"), 5706}};
    duplos.roteiro(QStringLiteral("TfrRazaoAuxiliarSubcontas")).campos = {
        {QStringLiteral("BDDESCRESUMIDA"), QStringLiteral("Mais-valia do terreno")}};
    duplos.roteiro(QStringLiteral("TfrLancamentoIncorporadoras")).empreendimento = kTabEmpreendimento;
    duplos.roteiro(QStringLiteral("TfrLancamentoDESIF")).campos = {{QStringLiteral("BDCODTARBAN"), 1234}};

    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
    d.fill(QStringLiteral("edDebito"), QString::number(kTabTudo));
    d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(kTabAlfa));
    d.fill(QStringLiteral("edCredito"), QString::number(kTabAplicacao));
    d.answer(mrYes);
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("250,00"));
    EXPECT_EQ(fechaEmOrdem(d, duplos, s), 5);
    d.takeMessages();
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    d.type(QStringLiteral("edCOMPL"), QStringLiteral("Todos os complementos"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));

    ASSERT_EQ(lancamentos(), 1);
    const qint64 chave = ultimaChave();
    auto linhas = [&](const char *tabela, const QString &onde = QString(), const QVariantList &extra = {}) {
        QVariantList p{kEmpresa, chave};
        p << extra;
        return contagem(QLatin1String(tabela), QStringLiteral("BDCODEMP = ? AND BDCHAVE = ?") + onde, p);
    };
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLY620", QStringLiteral(" AND BDCODTER = ? AND BDINDRELACIONAMENTO = 2"), {kTabAlfa}), 1);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLAN_Y570", QStringLiteral(" AND BDDEBCRE = 1 AND BDCODREC = 5706 AND BDVLRIR = ?"),
                     {Currency::parse(QStringLiteral("250,00")).raw()}),
              1);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLSUBCTA", QStringLiteral(" AND BDDEBCRE = 0")), 1);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLINCORP", QStringLiteral(" AND BDDEBCRE = 0 AND BDCODEMPREENDIMENTO = ?"),
                     {kTabEmpreendimento}),
              1);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLDESIF", QStringLiteral(" AND BDDEBCRE = 0 AND BDCODTARBAN = 1234")), 1);
    EXPECT_EQ(linhas("ZORV_EMPRESAS_TLDESIF") + linhas("ZORV_EMPRESAS_TLINCORP") + linhas("ZORV_EMPRESAS_TLSUBCTA"), 3)
        << "no row of the credit side was made up";
    esperaSaldosCorretos();
}

// The rural-producer screen opens from its button only, gets the entry
// screen's parameters, refuses to close without its row and writes back.
TEST_P(LancamentoComplementosTabela, RuralProducerOpensFromItsButtonAndWritesBack)
{
    empresa(tabProdutorRural);
    ComplementosDuplos duplos;
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
    d.fill(QStringLiteral("edDebito"), QString::number(kTabCaixaRural));
    d.fill(QStringLiteral("edCredito"), QString::number(kReceita));
    d.type(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    ASSERT_TRUE(s->spProdutorRural->isEnabled());
    d.click(QStringLiteral("spProdutorRural"));
    teste::TfrComplementoDuplo *tela = duplos.aberta();
    ASSERT_TRUE(tela);
    EXPECT_EQ(duplos.ordem(), QStringList{QStringLiteral("TfrLancamentoProdutorRuralZorvanta")});
    EXPECT_TRUE(duplos.aberturas().at(0).temGerenteLado) << "found among the entry manager's aggregates";
    EXPECT_FALSE(tela->Fecha());
    EXPECT_EQ(d.takeMessages(), QStringList{complemento::kMsgProdutorRuralObrigatorio});
    auto &r = duplos.roteiro(QStringLiteral("TfrLancamentoProdutorRuralZorvanta"));
    r.campos = {{QStringLiteral("BDTIPMOV"), 0}};
    r.copiar = true;
    r.valorOriginal = Currency::parse(QStringLiteral("100,00"));
    EXPECT_TRUE(tela->Fecha());
    d.processEvents();
    EXPECT_FALSE(s->ComplementoAberto());
}

ZORV_ON_EACH_BACKEND(LancamentoComplementosTabela);

} // namespace
} // namespace zorv::test
