// The asterisk expander: the template syntax on its own, then the variables
// filled from a posted entry, the two switches and the reset between entries.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"

#include <optional>

namespace zorv::test {
namespace {

// Substituir is static and needs neither database nor entry: the caller's function supplies the
// values. Each text is expanded twice, first without the third argument, which leaves bare markers
// as typed, then with "X", which takes the place of each bare marker.
TEST(SubstituiAsteriscoSintaxe, VariablesBareMarkersAndEscapes)
{
    // The function has three answers: a text, an empty text for a known variable without a value,
    // and nullopt for an unknown name. It compares with upper-case names only, so "*dc*" can give
    // "NF 77" only if the expander upper-cases the name before asking.
    const auto valor = [](const QString &nome) -> std::optional<QString> {
        if (nome == QLatin1String("DC"))
            return QStringLiteral("NF 77");
        if (nome == QLatin1String("M"))
            return QStringLiteral("03/2024");
        // A known but empty variable vanishes and its surroundings stay: "de *PD* a" becomes "de
        // a" with both spaces. Returning nullopt here would leave "*PD*" in the text instead.
        if (nome == QLatin1String("PD"))
            return QString();
        return std::nullopt;
    };
    // Two asterisks together are one literal asterisk, also when a marker text is given: "Taxa
    // 10**" gives "Taxa 10*" both times. When a name is unknown or holds a space, its two
    // asterisks count as bare markers, so "*XYZ*" becomes "XXYZX" and "*D C*" becomes "XD CX".
    const struct {
        const char *texto;
        const char *semMarcador;
        const char *comMarcador;   // bare markers replaced by "X"
    } casos[] = {
        {"Pagamento *DC*", "Pagamento NF 77", "Pagamento NF 77"},
        {"*dc* ref *m*", "NF 77 ref 03/2024", "NF 77 ref 03/2024"},
        {"Sem variáveis", "Sem variáveis", "Sem variáveis"},
        {"NF *", "NF *", "NF X"},
        {"* ref *M*", "* ref 03/2024", "X ref 03/2024"},
        {"Taxa 10**", "Taxa 10*", "Taxa 10*"},
        {"*XYZ*", "*XYZ*", "XXYZX"},
        {"de *PD* a", "de  a", "de  a"},
        {"* e *", "* e *", "X e X"},
        {"*D C*", "*D C*", "XD CX"},
        {"**DC**", "*DC*", "*DC*"},
        {"", "", ""},
    };
    for (const auto &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(TSubstituiAsterisco::Substituir(texto, valor), QString::fromUtf8(c.semMarcador)) << c.texto;
        EXPECT_EQ(TSubstituiAsterisco::Substituir(texto, valor, QStringLiteral("X")), QString::fromUtf8(c.comMarcador))
            << c.texto;
    }
}

TEST(HistoricoComplemento, HistoryAndComplementAsOneText)
{
    // Both parts are trimmed and joined by one space, and a long complement replaces the short one
    // rather than following it. When the history holds a marker and there is a complement, the
    // complement stands alone, since it already carries the history's words; without one the
    // template itself is shown.
    const struct {
        const char *historico, *complemento, *longo, *esperado;
    } casos[] = {
        {"Pagamento", "NF 1", "", "Pagamento NF 1"},
        {" Pagamento ", " NF 1 ", "Contrato longo", "Pagamento Contrato longo"},
        {"", "NF 1", "", "NF 1"},
        {"Pagamento", "", "", "Pagamento"},
        {"Recebimento *", "Recebimento NF 9", "", "Recebimento NF 9"},   // a template stands in its complement
        {"Recebimento *", "", "", "Recebimento *"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TContasPlanosMGR::getHistoricoComplemento(QString::fromUtf8(c.historico), QString::fromUtf8(c.complemento),
                                                            QString::fromUtf8(c.longo)),
                  QString::fromUtf8(c.esperado))
            << c.historico << "|" << c.complemento;
}

// Company 1 (chart 10, history plan 7): participants, abbreviations and an
// entry that carries every value the variables read.
class SubstituiAsteriscoTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (100, 'Alfa Comércio', "
                                    "'11.222.333/0001-81')"));
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDAPECTA = 'CLI' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
                  {int(kClientes)});
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDAPECTA = 'VND' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
                  {int(kVendas)});
        // The entry has a participant on the debit side only, so the tests can tell a filled
        // participant variable from an empty one. Its complement is itself a template, used when a
        // call passes no text.
        Lancamento l = entry(1, kDia, kClientes, kVendas, "1234,56");
        l.terceiroDebito = 100;
        l.documento = QStringLiteral("NF 77");
        l.lote = 5;
        l.planoHistorico = 7;
        l.historico = 1;
        l.complemento = QStringLiteral("Venda *DC* a *PD*");
        chave = mgr->Lancar(l);
        s = std::make_unique<TSubstituiAsterisco>();
        s->SetConnection(&conn());
    }
    void TearDown() override
    {
        // The expander was given the test's connection, so it is destroyed before the base class
        // takes the database down.
        s.reset();
        ServicosTest::TearDown();
    }

    qint64 chave = 0;
    std::unique_ptr<TSubstituiAsterisco> s;
};

TEST_P(SubstituiAsteriscoTest, EveryVariableIsFilledFromThePostedEntry)
{
    // Neighbouring variables such as "*PC**CNPJCPF_PC*" show that the scan runs from left to
    // right: the first of the two middle asterisks closes *PC* and the second opens the next name,
    // so the pair is not read as an escape. Both are empty here because the credit side has no
    // participant.
    const struct {
        const char *modelo;
        const char *esperado;
    } casos[] = {
        {"Venda *DC*", "Venda NF 77"},
        {"*D* x *C*", "13 x 41"},
        {"*ND* / *NC*", "Clientes / Vendas"},
        {"*AD*-*AC*", "CLI-VND"},
        {"Em *T*, ref *M*, ant *N*, até *F*", "Em 10/03/2024, ref 03/2024, ant 02/2024, até 31/03/2024"},
        {"*PD* (*CNPJCPF_PD*)*PC**CNPJCPF_PC*", "Alfa Comércio (11.222.333/0001-81)"},
        {"Valor *V* lote *L*", "Valor 1.234,56 lote 5"},
        {"*EMP_D**UND_C**ADQ_D**CTT_C*", ""},
        {"10** de *xyz* e *", "10* de *xyz* e *"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(s->GetComplementoAsterisco(1, QString::fromUtf8(c.modelo), chave), QString::fromUtf8(c.esperado))
            << c.modelo;
    // Without a text of its own, the entry's complement is the template.
    EXPECT_EQ(s->GetComplementoAsterisco(1, QString(), chave), QStringLiteral("Venda NF 77 a Alfa Comércio"));
    // The static form, as the report functions call it.
    EXPECT_EQ(TSubstituiAsterisco::GetComplementoAsterisco(nullptr, 1, QStringLiteral("*DC*"), chave), QStringLiteral("NF 77"));
}

TEST_P(SubstituiAsteriscoTest, MonthsRollOverTheYearAndSettersOverrideTheEntry)
{
    // January is the edge for *N*, the month before: 01/2024 must give 12/2023, not month zero.
    // Only the date and the debit account are set, so *NC* still comes from the entry and shows
    // Vendas.
    s->SetData(QDate(2024, 1, 15));
    s->SetDebito(kCaixa);
    EXPECT_EQ(s->GetComplementoAsterisco(1, QStringLiteral("*N* *M* *F* *ND* *NC*"), chave),
              QStringLiteral("12/2023 01/2024 31/01/2024 Caixa Vendas"));
    // A second date in the leap year checks that *F* takes the month's real last day, 29/02/2024,
    // and that a new setter call replaces the value used by the expansion before.
    s->SetData(QDate(2024, 2, 10));
    EXPECT_EQ(s->GetComplementoAsterisco(1, QStringLiteral("*F*"), chave), QStringLiteral("29/02/2024"));

    // The reset forgets what was set: the entry's values again.
    s->InicializaVariaveis(false);
    EXPECT_EQ(s->GetComplementoAsterisco(1, QStringLiteral("*T* *ND*"), chave), QStringLiteral("10/03/2024 Clientes"));
    // The key may come through the public fields.
    s->FCodEmp = 1;
    // With zero passed for both company and key, the call falls back to the values held in these
    // two fields and finds the same entry.
    s->FChave = chave;
    EXPECT_EQ(s->GetComplementoAsterisco(0, QStringLiteral("*DC*"), 0), QStringLiteral("NF 77"));
}

TEST_P(SubstituiAsteriscoTest, HistoryTemplateTakesTheComplementAndSkipEmptiesIt)
{
    // No entry: the values given, the company's chart and history plan.
    auto prepara = [this](int historico, bool substitui, bool pula) {
        // Values set on the expander outlive a call, as the test above shows, so each case starts
        // from a reset; otherwise the history or a switch of one case would leak into the next.
        s->InicializaVariaveis(false);
        s->SetHistorico(historico);
        s->SetDocumento(QStringLiteral("DOC-9"));
        s->SetDebito(kCaixa);
        s->SetSubstituiComplemento(substitui);
        s->SetPulaComplemento(pula);
    };
    // The complement is expanded first and then put in the history's marker: "123 *DC*" becomes
    // "123 DOC-9", and "Recebimento *" becomes "Recebimento 123 DOC-9". With an empty complement
    // the space before the marker goes too. A history without a marker leaves the complement
    // alone, unless the skip switch empties it.
    const struct {
        int historico;
        bool substitui, pula;
        const char *complemento;
        const char *esperado;
    } casos[] = {
        {2, true, false, "123 *DC*", "Recebimento 123 DOC-9"},  // "Recebimento *"
        {2, true, false, "Recebimento NF 9", "Recebimento NF 9"}, // already written from the template
        {2, true, false, "", "Recebimento"},
        {2, false, false, "abc *", "abc *"},                      // no substitution: the complement alone
        {1, true, false, "*ND* *DC*", "Caixa DOC-9"},             // "Pagamento" has no marker
        {5, true, true, "Tarifa do mês", ""},                     // "Tarifa" needs no complement
        {5, true, false, "Tarifa do mês", "Tarifa do mês"},
    };
    for (const auto &c : casos) {
        prepara(c.historico, c.substitui, c.pula);
        EXPECT_EQ(s->GetComplementoAsterisco(1, QString::fromUtf8(c.complemento), 0), QString::fromUtf8(c.esperado))
            << c.historico << " " << c.complemento;
    }
}

TEST_P(SubstituiAsteriscoTest, LongComplementAndRealEstateSidesComeFromTheirTables)
{
    // The short complement is blanked so that the text can only come from the long-complement
    // table. The 250 letters after the variable show that a long text arrives whole, with its
    // variables expanded.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCOMPL = '' WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {chave});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (1, ?, ?)"),
              {chave, QStringLiteral("Contrato longo *DC* ") + QString(250, QLatin1Char('x'))});
    // BDDEBCRE 0 ties the row to the debit side, so 3 and 8 feed *EMP_D* and *UND_D* and leave the
    // credit variables empty.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLINCORP (BDCODEMP, BDCHAVE, BDDEBCRE, BDCODEMPREENDIMENTO, "
                                     "BDCODIGOUNIIMOB) VALUES (1, ?, 0, 3, 8)"),
              {chave});
    EXPECT_EQ(s->GetComplementoAsterisco(1, QString(), chave), QStringLiteral("Contrato longo NF 77 ") + QString(250, QLatin1Char('x')));
    // Fields set by hand join the values read from the table. A unit of "0" counts as no unit and
    // prints nothing, hence "Torre A/" with an empty right side. The fields stay set for the next
    // call, where the entry does not exist.
    s->FEmpreendimentoC = QStringLiteral("Torre A");
    s->FUnidImobiliariaC = QStringLiteral("0");
    s->FNrContratoD = QStringLiteral("CT-12");
    EXPECT_EQ(s->GetComplementoAsterisco(1, QStringLiteral("*EMP_D*/*UND_D* *EMP_C*/*UND_C* *CTT_D*"), chave),
              QStringLiteral("3/8 Torre A/ CT-12"));
    // An entry that does not exist fills nothing but what was set.
    EXPECT_EQ(s->GetComplementoAsterisco(1, QStringLiteral("[*DC*] *EMP_C*"), 999999), QStringLiteral("[] Torre A"));
}

ZORV_ON_EACH_BACKEND(SubstituiAsteriscoTest);

} // namespace
} // namespace zorv::test
