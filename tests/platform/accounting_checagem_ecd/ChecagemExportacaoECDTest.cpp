// The checks before an ECD export: the stops with their focus, the
// findings of the closings, registers and entries, and the conditions of
// the questions, on the company of the services fixture (1 with branch 4,
// chart 10).

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/ChecagemExportacaoECD.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace zorv::test {
namespace {

// Flattens findings into plain strings so that one comparison covers wording, number and order. A
// finding with erro set gets the prefix "E:", which lets an expected list tell errors from other
// findings; a text without the prefix therefore also asserts that erro is false.
QStringList textosAchados(const QList<AchadoChecagemECD> &l)
{
    QStringList out;
    for (const AchadoChecagemECD &a : l)
        out << (a.erro ? QStringLiteral("E:") : QString()) + a.texto;
    return out;
}

// Fixture of the ECD export checks. It fills company 1 with the data the checks compare against
// and prepares a plain request for the year 2023. The tests work on a copy of that request and
// change the few fields they are about.
class ChecagemEcdTest : public ServicosTest {
protected:
    // The parent's SetUp has to come first, because the UPDATE below changes the row of company 1
    // and would touch nothing if that row did not exist yet.
    void SetUp() override
    {
        ServicosTest::SetUp();
        // Several cases lean on these values: the CNPJ is repeated in the SCP cases, 35200000001
        // is the register number that the NIRE case must collide with, and referential plan 1 is
        // what the account preparations are made for.
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCNPJEMP = '11.222.333/0001-81', BDDESCCARTEMP = '35200000001', "
                                         "BDORGAOEMP = 'JUNTA', BDCODPLAPADRAOREF = 1 WHERE BDCODEMP = 1"));
        base.op.empresa = 1;
        base.op.dataIni = QDate(2023, 1, 1);
        base.op.dataFim = QDate(2023, 12, 31);
        // The checked companies travel as a comma-separated text, apart from op.empresa, which is
        // the company being exported. Tests that narrow or widen the search change this list.
        base.empresas = QStringLiteral("1,4");
    }

    // A closing entry (kind 10) of the company on a day.
    void encerra(int emp, const QDate &dia)
    {
        // Built through the fixture's entry helper and turned into a closing before it is posted.
        // What matters to the checks is the kind, the company and the day; the accounts and the
        // amount of 1,00 are filler.
        Lancamento l = entry(emp, dia, kVendas, kFornecedores, "1,00");
        l.tipoLancamento = 10;
        mgr->Lancar(l);
    }

    // Starting point for the tests. They copy it into a local variable, and some assign it again
    // midway to drop the changes made for an earlier check.
    EntradaChecagemECD base;
};

// --- the stopping checks ----------------------------------------------------

struct CasoParada {
    // Shown through SCOPED_TRACE when a case fails. The leading number groups the cases that
    // belong to the same check.
    const char *nome;
    // Receives a fresh copy of base, so a case states just its differences from a request that
    // passes.
    std::function<void(EntradaChecagemECD &)> ajusta;
    const char *mensagem; // null: no stop
    // Tab and control that should get the focus. Both are empty strings when the stop names no
    // place, and neither is looked at when mensagem is null.
    const char *aba;
    const char *controle;
};

// Runs a table of requests through VerificaParadas, which returns an empty optional when the
// export may go on. Most checks appear with a stopping case and a near neighbour that passes, so
// both sides of the condition are held.
TEST_P(ChecagemEcdTest, EachStopNamesItsMessageTabAndControl)
{
    // The directory is removed when this object is destroyed, so it has to live until the loop has
    // run the last case, which needs the file inside it.
    QTemporaryDir dir;
    const QString j801 = dir.filePath(QStringLiteral("j801.rtf"));
    // A real file is needed because check 18 looks at whether the path exists, not just at whether
    // one was given. It is closed before the cases run.
    QFile f(j801);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1}");
    f.close();
    // This closing on 31/12/2023 serves the cases of check 15. It lies inside the full year of
    // base but outside the periods that end on 30/06, which is how those cases come to have no
    // closing entry.
    encerra(1, QDate(2023, 12, 31));

    // The table is local and not static because the last case captures j801 from this test by
    // reference.
    const CasoParada casos[] = {
        {"nothing wrong", [](EntradaChecagemECD &) {}, nullptr, "", ""},
        {"9 SCP form outside 2014", [](EntradaChecagemECD &e) { e.op.formaEscrituracao = 4; },
         "Esta forma de escrituração é válida apenas para o ano-calendário de 2014", "Abertura", "cbEscrituracao"},
        {"9 SCP form in 2014 passes",
         [](EntradaChecagemECD &e) {
             // The same form as in the case before. With the period moved to 2014 the stop
             // disappears, so it hangs on the year and not on the form alone.
             e.op.formaEscrituracao = 4;
             e.op.dataIni = QDate(2014, 1, 1);
             e.op.dataFim = QDate(2014, 12, 31);
         },
         nullptr, "", ""},
        {"10 two years", [](EntradaChecagemECD &e) { e.op.dataFim = QDate(2024, 1, 31); },
         "Somente é permitida exportação dentro do mesmo ano!", "", ""},
        {"11 NIRE missing", [](EntradaChecagemECD &e) { e.op.finalidade = 3; },
         "Campo obrigatório para a finalidade da escrituração informada!", "Abertura", "edNireSubst"},
        {"12 stock account missing", [](EntradaChecagemECD &e) { e.op.formaEscrituracao = 6; },
         "Campo obrigatório para a finalidade da escrituração informada!", "Adicionais", "edCTAESTOQUE"},
        {"12 multi-selected stock accounts pass",
         [](EntradaChecagemECD &e) {
             // The list satisfies the required stock account by itself; contaEstoque is left as
             // base has it.
             e.op.formaEscrituracao = 6;
             e.op.contasEstoque = QStringList{QStringLiteral("1.1.02")};
         },
         nullptr, "", ""},
        {"13 inventory before 2015",
         [](EntradaChecagemECD &e) {
             e.op.formaEscrituracao = 6;
             // The stock account is filled in so that its absence cannot be the reason for the
             // stop. What remains is the year 2014, below the 2015 limit.
             e.op.contaEstoque = QStringLiteral("1.1.02");
             e.op.dataIni = QDate(2014, 1, 1);
             e.op.dataFim = QDate(2014, 12, 31);
         },
         "Esta forma de escrituração é válida apenas para o ano-calendário igual ou superior à 2015", "Abertura",
         "cbEscrituracao"},
        {"14 same NIRE as the register",
         [](EntradaChecagemECD &e) {
             e.op.finalidade = 3;
             // Equal to the register number set in SetUp apart from the spaces around it. The
             // expected stop shows that such spaces do not make the two numbers different.
             e.op.nireSubstituida = QStringLiteral(" 35200000001 ");
         },
         "Para a finalidade da escrituração informada não é permitido o mesmo código ^NIRE^ que o do cadastro de empresas.",
         "", ""},
        {"15 social closing with a closing entry and J210 none",
         [](EntradaChecagemECD &e) { e.op.dataEncerramentoSocial = QDate(2023, 12, 31); },
         "O registro ^J210 deve ser diferente de \"Nenhum\" no caso de a empresa ter tido encerramento de exercício social",
         "Demonstrações contábeis", "cbTipoDemons"},
        {"15 quarterly without closing entry stops too",
         [](EntradaChecagemECD &e) {
             // The period ends on 30/06, so the closing of 31/12 is not in it. The stop is still
             // expected, because with apuracao 1 the social closing date is enough.
             e.op.dataEncerramentoSocial = QDate(2023, 6, 30);
             e.op.apuracao = 1;
             e.op.dataIni = QDate(2023, 1, 1);
             e.op.dataFim = QDate(2023, 6, 30);
         },
         "O registro ^J210 deve ser diferente de \"Nenhum\" no caso de a empresa ter tido encerramento de exercício social",
         "Demonstrações contábeis", "cbTipoDemons"},
        {"15 annual without closing entry passes",
         [](EntradaChecagemECD &e) {
             // Same dates as the quarterly case, but apuracao stays as in base. Here a closing
             // entry in the period is needed for the stop, and there is none.
             e.op.dataEncerramentoSocial = QDate(2023, 6, 30);
             e.op.dataFim = QDate(2023, 6, 30);
         },
         nullptr, "", ""},
        {"15 form R is exempt",
         [](EntradaChecagemECD &e) {
             // The closing date that stops the first case of check 15, now with form 1. The
             // different result comes from the form alone.
             e.op.dataEncerramentoSocial = QDate(2023, 12, 31);
             e.op.formaEscrituracao = 1;
         },
         nullptr, "", ""},
        {"16 SCP type with subaccount ledger",
         [](EntradaChecagemECD &e) {
             e.op.tipoECD = 2;
             e.op.formaEscrituracao = 5;
         },
         "O tipo da ECD não poderá ser \"2 - ECD da ^SCP^\" quando a forma da escrituração for \"^Z - ^Razão auxiliar das "
         "subcontas\"",
         "Adicionais", "cbTipoECD"},
        {"17 ostensible partner with the company's CNPJ",
         [](EntradaChecagemECD &e) {
             e.op.tipoECD = 2;
             // The company's own CNPJ, as written in SetUp.
             e.cnpjSCP = QStringLiteral("11.222.333/0001-81");
         },
         "O ^CNPJ^ da ^Sócia ^Ostensiva não poderá ser o mesmo da empresa que está sendo exportada.", "Adicionais", "edCNPJSCP"},
        {"17 an SCP company chosen passes",
         [](EntradaChecagemECD &e) {
             e.op.tipoECD = 2;
             e.cnpjSCP = QStringLiteral("11.222.333/0001-81");
             // The CNPJ is still the company's own. Giving a company code for the SCP is what
             // lifts the stop.
             e.empresaSCP = 5;
         },
         nullptr, "", ""},
        {"18 substitute without J801 file", [](EntradaChecagemECD &e) { e.op.finalidade = 1; },
         "Quando a ^Finalidade da ^Escrituração for ^Substituta, é obrigatório informar o arquivo de substituição da ECD.", "",
         ""},
        {"18 substitute with a J801 file that does not exist",
         [](EntradaChecagemECD &e) {
             // A path that is filled in but leads nowhere gets the same message as no path at all.
             e.op.finalidade = 1;
             e.op.arquivoJ801 = QStringLiteral("/nao/existe/j801.rtf");
         },
         "Quando a ^Finalidade da ^Escrituração for ^Substituta, é obrigatório informar o arquivo de substituição da ECD.", "",
         ""},
        {"18 substitute with its file passes",
         [&](EntradaChecagemECD &e) {
             e.op.finalidade = 1;
             e.op.arquivoJ801 = j801;
         },
         nullptr, "", ""},
    };
    for (const CasoParada &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A copy per case keeps one case's changes from leaking into the next.
        EntradaChecagemECD e = base;
        caso.ajusta(e);
        const auto p = ChecagemExportacaoECD::VerificaParadas(conn(), e);
        if (!caso.mensagem) {
            // The conditional in the failure text is needed because reading p->mensagem from an
            // empty optional is undefined behaviour.
            EXPECT_FALSE(p.has_value()) << (p ? p->mensagem.toStdString() : std::string());
            continue;
        }
        // ASSERT and not EXPECT, since the next lines dereference p. A failure here leaves the
        // whole test, so the cases after it are not run.
        ASSERT_TRUE(p.has_value());
        // The expected text keeps its ^ markers, as mensagem carries them. It is decoded as UTF-8
        // because the table holds plain char literals with accented letters.
        EXPECT_EQ(p->mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(p->aba, QString::fromUtf8(caso.aba));
        EXPECT_EQ(p->controle, QString::fromUtf8(caso.controle));
    }
}

// textoExcecao gives the message of a stop without the ^ marks that mensagem has around words such
// as CNPJ. The CNPJ is given here as bare digits and still matches the punctuated one in the
// register, so punctuation plays no part in the comparison.
TEST_P(ChecagemEcdTest, TheUnattendedTextOfAStopHasNoMarkers)
{
    EntradaChecagemECD e = base;
    e.op.tipoECD = 2;
    e.cnpjSCP = QStringLiteral("11222333000181");
    const auto p = ChecagemExportacaoECD::VerificaParadas(conn(), e);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->textoExcecao(), QStringLiteral("O CNPJ da Sócia Ostensiva não poderá ser o mesmo da empresa que está sendo exportada."));
}

// --- closings and broken dates ---------------------------------------------------

struct CasoEncerramento {
    const char *nome;
    // Export period of the case, both days included.
    QDate ini, fim;
    int apuracao;
    int situacao;
    // Days on which a closing entry is posted before the check runs. An empty list means the
    // company has no closing.
    QList<QDate> encerramentos;
    // Runs after the other fields have been copied into the request, so it may override them.
    std::function<void(EntradaChecagemECD &)> ajusta;
    // The complete list of findings in order; empty means that none may appear.
    QStringList esperado;
};

// AchadosEncerramento reports either a broken date or the closings missing from the period. The
// table varies the dates, apuracao, situacaoEspecial and the posted closings, and compares the
// whole list, so an extra finding fails a case as much as a missing one.
TEST_P(ChecagemEcdTest, ClosingsAreLookedForByCalculationAndSpecialSituation)
{
    const QString faltaAno = QStringLiteral("Faltou fazer o encerramento do exercício do período informado.");
    // Builds the expected text for quarter n: tri(4) ends in "do 4º trimestre.".
    const auto tri = [](int n) { return QStringLiteral("Faltou fazer o encerramento do exercício do %1º trimestre.").arg(n); };
    const auto nada = [](EntradaChecagemECD &) {};
    // A full quarterly year is judged by 31/12: one closing that day clears it, while one on
    // 30/12, or three at the ends of March, June and September, leaves the 4th quarter missing. A
    // half year is judged per quarter: a closing on 31/05 settles the 2nd and the 1st stays
    // reported. In the merger cases the period starts on 15/02, which cuts the 1st quarter, so
    // just the 2nd is asked for.
    const CasoEncerramento casos[] = {
        {"annual ending on the 30th is a broken date", QDate(2023, 1, 1), QDate(2023, 12, 30), 0, 0, {}, nada,
         {QStringLiteral("Não pode ser informada data quebrada.")}},
        {"annual starting mid-month with the first-day indicator", QDate(2023, 1, 15), QDate(2023, 12, 31), 0, 0, {}, nada,
         {QStringLiteral("Não pode ser informada data quebrada.")}},
        {"annual starting mid-month after an opening", QDate(2023, 1, 15), QDate(2023, 12, 31), 0, 0, {},
         [](EntradaChecagemECD &e) { e.op.indicadorInicioPeriodo = 1; }, {faltaAno}},
        {"annual without closing", QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, {}, nada, {faltaAno}},
        {"annual closed by the branch", QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, {QDate(2023, 12, 31)},
         nada, {}},
        {"annual with a social closing date and J210 none", QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, {},
         [](EntradaChecagemECD &e) { e.op.dataEncerramentoSocial = QDate(2023, 12, 31); }, {}},
        {"annual with a social closing date and J210 chosen", QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, {},
         [](EntradaChecagemECD &e) {
             // The social closing date silenced the missing closing in the case before. Choosing a
             // J210 type next to it brings the finding back.
             e.op.dataEncerramentoSocial = QDate(2023, 12, 31);
             e.op.tipoDemonstracaoJ210 = 1;
         },
         {faltaAno}},
        {"annual ending before December", QDate(2023, 1, 1), QDate(2023, 6, 30), 0, 0, {}, nada, {}},
        {"annual construction inventory", QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, {},
         [](EntradaChecagemECD &e) { e.op.formaEscrituracao = 6; }, {}},
        {"annual with a special situation", QDate(2023, 3, 15), QDate(2023, 12, 20), 0, 2, {}, nada, {}},
        {"quarterly year missing the 4th", QDate(2023, 1, 1), QDate(2023, 12, 31), 1, 0,
         {QDate(2023, 3, 31), QDate(2023, 6, 30), QDate(2023, 9, 30)}, nada, {tri(4)}},
        {"quarterly year closed on 31/12 alone", QDate(2023, 1, 1), QDate(2023, 12, 31), 1, 0, {QDate(2023, 12, 31)}, nada, {}},
        {"quarterly year closed on 30/12 does not count", QDate(2023, 1, 1), QDate(2023, 12, 31), 2, 0, {QDate(2023, 12, 30)},
         nada, {tri(4)}},
        {"quarterly half year without closings", QDate(2023, 1, 1), QDate(2023, 6, 30), 1, 0, {}, nada, {tri(1), tri(2)}},
        {"quarterly half year closed in the 2nd", QDate(2023, 1, 1), QDate(2023, 6, 30), 1, 0, {QDate(2023, 5, 31)}, nada,
         {tri(1)}},
        {"merger looks at whole quarters only", QDate(2023, 2, 15), QDate(2023, 6, 30), 1, 2, {}, nada, {tri(2)}},
        {"merger with the 2nd closed", QDate(2023, 2, 15), QDate(2023, 6, 30), 1, 2, {QDate(2023, 6, 30)}, nada, {}},
        {"quarterly construction inventory", QDate(2023, 1, 1), QDate(2023, 6, 30), 1, 0, {},
         [](EntradaChecagemECD &e) { e.op.formaEscrituracao = 6; }, {}},
    };
    // Each case on a company (and branch) of its own, so its closings stay its own.
    int emp = 100;
    // The counter goes up before use, so companies start at 101 and their branches at 201. The two
    // ranges stay apart as long as the table has no more than 100 cases.
    for (const CasoEncerramento &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++emp;
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, BDCODHIST) "
                                         "VALUES (?, 'Caso', 10, 5, 5, 7)"),
                  {emp});
        // The branch is tied to its company through BDCODMATRIZ and numbered 100 above it.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, BDCODHIST, "
                                         "BDCODMATRIZ) VALUES (?, 'Filial', 10, 5, 5, 7, ?)"),
                  {emp + 100, emp});
        // Compared as std::string because == between two char pointers would compare addresses.
        // The text must stay equal to the name in the table: otherwise the closing is posted on
        // the company itself and the case passes without trying the branch.
        const bool naFilial = caso.nome == std::string("annual closed by the branch");
        for (const QDate &d : caso.encerramentos)
            encerra(naFilial ? emp + 100 : emp, d);
        EntradaChecagemECD e = base;
        e.op.empresa = emp;
        e.empresas = QString::number(emp);
        e.op.dataIni = caso.ini;
        e.op.dataFim = caso.fim;
        e.op.apuracao = caso.apuracao;
        e.op.situacaoEspecial = caso.situacao;
        caso.ajusta(e);
        // The closing sits on the branch, so the branch must be among the checked companies for it
        // to be found. The other cases check their own company alone.
        if (naFilial)
            e.empresas = QStringLiteral("%1,%2").arg(emp).arg(emp + 100);
        EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosEncerramento(conn(), e)), caso.esperado);
    }
}

// TemEncerramento depends on three things, tried one at a time here: the kind of the entry, the
// company list and the period, whose last day counts.
TEST_P(ChecagemEcdTest, TemEncerramentoLooksAtTheCheckedCompaniesInThePeriod)
{
    encerra(4, QDate(2023, 12, 31));
    // An ordinary entry inside the period. It must not be taken for a closing, which is why
    // company 1 alone gives false below.
    lanca(1, QDate(2023, 11, 30), kCaixa, kVendas, "5,00");
    EXPECT_TRUE(ChecagemExportacaoECD::TemEncerramento(conn(), {1, 4}, QDate(2023, 1, 1), QDate(2023, 12, 31)));
    EXPECT_FALSE(ChecagemExportacaoECD::TemEncerramento(conn(), {1}, QDate(2023, 1, 1), QDate(2023, 12, 31)));
    // The period stops one day before the closing of 31/12, so it is out of reach even with
    // company 4 in the list.
    EXPECT_FALSE(ChecagemExportacaoECD::TemEncerramento(conn(), {1, 4}, QDate(2023, 1, 1), QDate(2023, 12, 30)));
    EXPECT_TRUE(ChecagemExportacaoECD::TemEncerramentoNoDia(conn(), {4}, QDate(2023, 12, 31)));
}

// --- registers --------------------------------------------------------------------

TEST_P(ChecagemEcdTest, CompanyAccountantAndPartnerFindings)
{
    Connection &c = conn();
    // The register number is emptied and the organ is written in lower case, with spaces around it
    // and a dot. The finding about the missing number is still expected with that spelling.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDDESCCARTEMP = '', BDORGAOEMP = ' junta. ' WHERE BDCODEMP = 1"));
    EntradaChecagemECD e = base;
    // No accountant at all: no qualification.
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosEmpresaContador(c, e)),
              (QStringList{QStringLiteral("No cadastro da empresa não foi informado o número do registro na junta."),
                           QStringLiteral("No cadastro do contador não foi informado a qualificação Sped.")}));

    // An accountant (exported as 900) with nothing filled in but the qualification.
    Sql::exec(c, QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDQUALIFICACAOSOC, BDFONECONT) "
                                "VALUES (12, 'Contador', 1, '33334444')"));
    // Links accountant 12 to the company from reference 202001 on. The export is of 2023, so a row
    // that began earlier is expected to be found for it.
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF, "
                                "BDCODCONT) VALUES (1, 202001, 'Empresa 1', 10, 1, 12)"));
    // Fills the register number again so that the list below holds findings of the accountant
    // alone.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDDESCCARTEMP = '123' WHERE BDCODEMP = 1"));
    // The phone is reported although BDFONECONT already holds '33334444'. The update below changes
    // the area code and the form of the number together, so this test does not show which of the
    // two settles it.
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosEmpresaContador(c, e)),
              (QStringList{QStringLiteral("No cadastro do contador não foi informado o CRC."),
                           QStringLiteral("No cadastro do contador não foi informado o email."),
                           QStringLiteral("No cadastro do contador não foi informado o DDD."),
                           QStringLiteral("No cadastro do contador não foi informado o telefone."),
                           QStringLiteral("No cadastro do contador não foi informada a indicação do CRC."),
                           QStringLiteral("No cadastro do contador não foi informada a data de validade da declaração de "
                                          "contabilista.")}));
    // There is no WHERE, so it reaches all the accountants in the table. The date goes in as a
    // parameter through Dialect::dateValue because the test runs on more than one backend.
    Sql::exec(c, QStringLiteral("UPDATE TCONTADOR_PADRAO SET BDCRCCONT = 'SP1', BDDDDCONT = '11', BDEMAILCONT = 'a@b.c', "
                                "BDFONECONT = '3333-4444', BDINDCRC = 'SP/2020/1', BDDATAVALIDACONT = ?"),
             {Dialect::dateValue(QDate(2024, 6, 30))});
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosEmpresaContador(c, e).isEmpty());

    // The responsible partner: none, one without a SPED qualification, one
    // with it kept under the backup company.
    const QString semSocio = QStringLiteral("No cadastro do sócio responsável não foi informado a qualificação Sped.");
    // With no partner registered the message is the same as for a partner who lacks the
    // qualification.
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosSocioResponsavel(c, e)), QStringList{semSocio});
    // A partner takes two rows: the link to the company here and the dated data in
    // EMPRESAS_TSOC_REF, where the qualification is 0 and the responsible flag is set.
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC) VALUES (1, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, BDQUALISPEDSOC, "
                                "BDRESPONSAVELSOC) VALUES (1, 1, 202001, 'Sócio', 0, 'TRUE')"));
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosSocioResponsavel(c, e)), QStringList{semSocio});
    // The same partner code under company 5, this time with qualification 4. The
    // TEMPRESAS_BACKUP_ONLINE row then pairs company 5 with company 1.
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC) VALUES (5, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, BDQUALISPEDSOC, "
                                "BDRESPONSAVELSOC) VALUES (5, 1, 202001, 'Sócio', 4, 'TRUE')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_BACKUP_ONLINE (BDCODEMP, BDCODEMPBKP) VALUES (5, 1)"));
    // Company 1's own row still has qualification 0, so the empty result has to come from the data
    // of company 5.
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosSocioResponsavel(c, e).isEmpty());
}

TEST_P(ChecagemEcdTest, ScpAuditorInstitutionPlanDateI157AndTaxationFindings)
{
    Connection &c = conn();
    // Without punctuation this number has 12 digits, where a CNPJ has 14. The second SCP has the
    // full 14 and must not show up in the findings.
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_SCP (BDCODEMP, BDCODSCP, BDIDENTIFICACAOSCP) VALUES (1, 1, '12.345.678/0001')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_SCP (BDCODEMP, BDCODSCP, BDIDENTIFICACAOSCP) VALUES (1, 2, '11.222.333/0001-81')"));
    EntradaChecagemECD e = base;
    // With type 1 the registered SCPs are gone through. The expected text quotes the faulty number
    // as bare digits, and its "E:" says the finding counts as an error.
    e.op.tipoECD = 1;
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosSCP(c, e)),
              QStringList{QStringLiteral("E:O tamanho do campo está incorreto para o CNPJ da SCP (123456780001)")});
    // With type 2 it is the CNPJ in the request that matters, no longer the list: the short number
    // is still registered, yet it is not reported.
    e.op.tipoECD = 2;
    // Differs in the last digit from the number accepted just below, which is also the one
    // registered for SCP 2.
    e.cnpjSCP = QStringLiteral("11.222.333/0001-80");
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosSCP(c, e)), QStringList{QStringLiteral("Não foi informado o código da SCP")});
    e.cnpjSCP = QStringLiteral("11.222.333/0001-81");
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosSCP(c, e).isEmpty());

    e = base;
    // Eleven digits, a CPF, which makes the CVM registration compulsory. Filling in
    // inscricaoAuditor below clears the finding.
    e.op.cnpjAuditor = QStringLiteral("123.456.789-09");
    e.tipoDocumentoAuditor = 0;
    // The two spaces after "informar" belong to the message and must stay for the comparison to
    // hold.
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosAuditor(e)),
              QStringList{QStringLiteral("Quando informado o CPF do auditor, é obrigatório informar  a inscrição do auditor na CVM.")});
    e.op.inscricaoAuditor = QStringLiteral("CVM-1");
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosAuditor(e).isEmpty());

    e = base;
    e.op.codigoInstituicao = 5;
    EXPECT_EQ(ChecagemExportacaoECD::AchadosInstituicao(c, e).size(), 1);
    // Institution code 5 clashed with referential plan 1 and agrees with plan 9. The row keeps
    // plan 9 for the rest of this test, since assigning base again resets the request and not the
    // database.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODPLAPADRAOREF = 9 WHERE BDCODEMP = 1"));
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosInstituicao(c, e).isEmpty());

    e = base;
    // The same day as the start of the export. The plan date must be strictly earlier, so equality
    // is reported and 31/12/2022 passes.
    e.op.dataPlano = QDate(2023, 1, 1);
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosDataPlano(e)),
              QStringList{QStringLiteral("A data do plano de contas informada deve ser menor que a data inicial.")});
    e.op.dataPlano = QDate(2022, 12, 31);
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosDataPlano(e).isEmpty());

    e = base;
    // The export starts on 01/01/2023, so a file ending on 30/12 leaves one day uncovered. Ending
    // on 31/12/2022 makes the two periods follow on.
    e.fimArquivoI157 = QDate(2022, 12, 30);
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosI157(e)),
              QStringList{QStringLiteral("O período que consta no arquivo informado não é sequencial ao período da exportação.")});
    e.fimArquivoI157 = QDate(2022, 12, 31);
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosI157(e).isEmpty());

    // Taxation: lucro presumido (1) from 2023 on, referential plan 1 then.
    e = base;
    Sql::exec(c, QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES (1, 202001, 2)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES (1, 202301, 1)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF) VALUES (1, 202001, 10, 2)"));
    // The taxation in force is 1, from the 202301 row, and the plan in force is 2, from 202001.
    // That pair is accepted.
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosFormaTributacao(c, e).isEmpty());
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF) VALUES (1, 202306, 10, 1)"));
    // The new row sets plan 1 from 202306, in the middle of the exported year, and the finding
    // appears. The plan is thus not read at the first month of the period alone.
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosFormaTributacao(c, e)),
              QStringList{QStringLiteral("A forma de tributação selecionada difere do plano referencial informado no cadastro da empresa.")});
}

TEST_P(ChecagemEcdTest, EntriesBeforeTheStartOfActivitiesAndWithoutTransaction)
{
    Connection &c = conn();
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDDATAINIATIVEMP = ? WHERE BDCODEMP IN (1, 4)"), {Dialect::dateValue(QDate(2023, 3, 1))});
    // The one entry that should be reported: it lies inside the exported year and before
    // 01/03/2023. Its key is kept because the message quotes it.
    const qint64 k1 = lanca(4, QDate(2023, 2, 10), kCaixa, kVendas, "5,00", 77);
    // Dated on the very day activities start, which is allowed.
    lanca(1, QDate(2023, 3, 1), kCaixa, kVendas, "5,00", 78);
    // Earlier than the start of activities but in 2022, outside the export period, so it is left
    // out.
    lanca(1, QDate(2022, 2, 10), kCaixa, kVendas, "5,00", 79);
    EntradaChecagemECD e = base;
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosInicioAtividades(c, e)),
              QStringList{QStringLiteral("Lançamento %1 - Empresa 4: Possui data inferior à data de início das atividades informada no "
                                         "cadastro da empresa. Ajuste a data do lançamento para que o relatório seja gerado com os "
                                         "valores corretos.")
                              .arg(k1)});
    // The three entries so far were posted with a last argument (77 to 79). The next one omits it
    // and is the one found to have no transaction.
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosSemTransacao(c, e).isEmpty());
    lanca(4, QDate(2023, 5, 10), kCaixa, kVendas, "5,00");
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosSemTransacao(c, e)),
              QStringList{QStringLiteral("Existem lançamentos sem transação. Favor ajustar essa situação para realizar o processo.")});
    // The entry without transaction belongs to company 4, so checking company 1 alone finds
    // nothing.
    e.empresas = QStringLiteral("1");
    EXPECT_TRUE(ChecagemExportacaoECD::AchadosSemTransacao(c, e).isEmpty());
}

// --- preparations, questions and the economic group -----------------------------------

TEST_P(ChecagemEcdTest, UnpreparedAccountsAreCountedWithTheDefaultFilter)
{
    Connection &c = conn();
    // 7 analytic accounts; 4 of them prepared (group 5 takes no referential account).
    for (int conta : {kCaixa, kBanco, kClientes, kFornecedores})
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                    "VALUES (2023, 10, ?, 1, 5)"),
                  {conta});
    EntradaChecagemECD e = base;
    e.op.exportaZeradas = true;
    // Seven analytic accounts less the four prepared for 2023 leave 3.
    EXPECT_EQ(ChecagemExportacaoECD::ContasNaoPreparadas(c, e), 3);
    // The flag chooses between the bare sentence and the one with the F6 hint. The hint is joined
    // by a lone carriage return, and its ^ marker is part of the returned text.
    EXPECT_EQ(ChecagemExportacaoECD::MensagemContasNaoPreparadas(3, true), QStringLiteral("Faltou preparar 3 conta(s) para exportação."));
    EXPECT_EQ(ChecagemExportacaoECD::MensagemContasNaoPreparadas(3, false),
              QStringLiteral("Faltou preparar 3 conta(s) para exportação.\rTecle ^F6 para preparar"));
    // Without the referential export only accounts without a group count
    // (title accounts too).
    e.op.exportaReferencial = false;
    // The 3 unprepared analytic accounts are still counted, so the other 6 of the 9 are title
    // accounts.
    EXPECT_EQ(ChecagemExportacaoECD::ContasNaoPreparadas(c, e), 9);
}

TEST_P(ChecagemEcdTest, QuestionsAndTheEconomicGroupStop)
{
    Connection &c = conn();
    // One request is carried through the whole test and gathers settings as it goes. The order of
    // the blocks matters, since a later question sees what earlier ones set.
    EntradaChecagemECD e = base;
    e.op.dataIni = QDate(2019, 1, 1);
    e.op.dataFim = QDate(2019, 12, 31);
    // The question needs this flag and an export without cost centres; switching the export on
    // below withdraws it.
    e.exportarCCHabilitado = true;
    EXPECT_TRUE(ChecagemExportacaoECD::PerguntaCentroCusto(e));
    e.op.exportarCentroCusto = true;
    EXPECT_FALSE(ChecagemExportacaoECD::PerguntaCentroCusto(e));

    // A changed chart of accounts raises the question about I157, and having accounts for it
    // answers the question in advance.
    e.op.mudancaPlanoContas = 1;
    EXPECT_TRUE(ChecagemExportacaoECD::PerguntaI157(e));
    e.temContasI157 = true;
    EXPECT_FALSE(ChecagemExportacaoECD::PerguntaI157(e));

    e.encerramentoAnual = true;
    // An annual closing is not enough by itself. The question comes up after the company's
    // taxation is set to 1, and goes away once an adjustment account is given.
    EXPECT_FALSE(ChecagemExportacaoECD::PerguntaContaAjuste(c, e));
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDFORMATRIBUTACAO = 1 WHERE BDCODEMP = 1"));
    EXPECT_TRUE(ChecagemExportacaoECD::PerguntaContaAjuste(c, e));
    e.op.contaAjusteECF = kFornecedores;
    EXPECT_FALSE(ChecagemExportacaoECD::PerguntaContaAjuste(c, e));

    e.op.consolidadora = true;
    EXPECT_TRUE(ChecagemExportacaoECD::PerguntaConsolidadora(e));
    // No economic group has been chosen yet, so there is nothing to verify and no stop, even for a
    // consolidating company.
    EXPECT_FALSE(ChecagemExportacaoECD::VerificaGrupoEconomico(c, e).has_value());

    e.op.grupoEconomico = 3;
    EXPECT_FALSE(ChecagemExportacaoECD::PerguntaConsolidadora(e));
    // Only another member's percentages: the company's own are missing.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TGRPECO (BDCODEMPGRPECO, BDCODGRPECO, BDCODEMP) VALUES (1, 3, 4)"));
    // Group 3 of company 1 has a row for member 4 alone. The stop asks for the exporting company's
    // own row, which the later INSERT adds.
    const auto p = ChecagemExportacaoECD::VerificaGrupoEconomico(c, e);
    ASSERT_TRUE(p.has_value());
    // The ~ signs around the company are part of mensagem, like the ^ signs in other stops.
    EXPECT_EQ(p->mensagem, QStringLiteral("Empresa ~1 - Empresa 1~ não possui os percentuais informados no grupo econômico."));
    EXPECT_EQ(p->controle, QStringLiteral("edCODGRPECO"));
    EXPECT_EQ(p->aba, QStringLiteral("Abertura"));
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TGRPECO (BDCODEMPGRPECO, BDCODGRPECO, BDCODEMP) VALUES (1, 3, 1)"));
    EXPECT_FALSE(ChecagemExportacaoECD::VerificaGrupoEconomico(c, e).has_value());
}

// The compensation flag on the account and group 5 in its 2023 preparation must go together. Caixa
// has the group without the flag and Banco the flag without the group, so each gets its own
// message. Clientes has both and is silent. Vendas has the group in 2022 only and is silent too.
TEST_P(ChecagemEcdTest, CompensationAccountsMustAgreeWithTheirGroup)
{
    Connection &c = conn();
    // Flags Banco and Clientes. Caixa and Vendas stay unflagged, which is what sets up the four
    // combinations.
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCTACOMP = 'true' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA IN (?, ?)"),
              {kBanco, kClientes});
    Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                "VALUES (2023, 10, ?, 1, 5)"),
              {kCaixa});
    // Group 1 instead of 5: Banco is prepared, but in a group that does not match its flag.
    Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                "VALUES (2023, 10, ?, 1, 1)"),
              {kBanco});
    Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                "VALUES (2023, 10, ?, 1, 5)"),
              {kClientes});
    // Another year's preparation does not count.
    Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, BDCODGRUPOCTA) "
                                "VALUES (2022, 10, ?, 1, 5)"),
              {kVendas});
    EXPECT_EQ(textosAchados(ChecagemExportacaoECD::AchadosContasCompensacao(c, base)),
              (QStringList{QStringLiteral("A conta 11 - 1.1.01.001 - Caixa, está vinculada ao grupo “Contas de compensação”, mas a "
                                          "opção correspondente não está marcada na aba “Adicionais”. Para evitar erros no Sped ECD, "
                                          "marque a opção com um duplo clique."),
                           QStringLiteral("A conta 12 - 1.1.01.002 - Banco, pertence ao grupo “Contas de compensação”, mas não está "
                                          "preparada no grupo correspondente. Para evitar erros no Sped ECD, ajuste com um duplo "
                                          "clique.")}));
}

// --- what an export leaves behind ---------------------------------------------------

TEST_P(ChecagemEcdTest, AWrittenExportLeavesItsValuesHistoryAndBookInOneTransaction)
{
    // Grava is meant to run in the caller's transaction, together with the screen values saved by
    // Salvar. The test goes through a failed write, a committed one, and one where the book is
    // withheld.
    Connection &c = conn();
    const QString tela = QStringLiteral("frExportacaoSpedZorv");
    RegistroExportacaoECD r;
    r.empresa = 1;
    r.tela = tela;
    // The sequence is the key under which both the screen values and the history row of this
    // export are stored and read back.
    r.sequencia = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, tela);
    r.planoI157 = QStringLiteral("3");
    r.arquivoI157 = QStringLiteral("/tmp/ecd2022.txt");
    r.detalhadoCC = true;
    // The last argument adds the suffix "Detalhado por CC"; the dates are written as dd/MM/yyyy.
    r.descricao = TRegistroExportacaoECD::Descricao(QStringLiteral("G - Livro Diário"), QDate(2023, 1, 1), QDate(2023, 12, 31),
                                                     QStringLiteral("Anual"), true);
    EXPECT_EQ(r.descricao, QStringLiteral("G - Livro Diário - De: 01/01/2023 a 31/12/2023 - Apuração: Anual - Detalhado por CC"));
    r.ecdDefinitiva = true;
    r.livro = 7;
    r.dataIni = QDate(2023, 1, 1);
    r.dataFim = QDate(2023, 12, 31);

    // A book already recorded for another month: nothing of the export stays,
    // not even the values the screen saved in the same transaction.
    Sql::exec(c, QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA, BDPAGINICIAL, BDPAGFINAL) "
                                "VALUES (1, 9, 7, 202112, 0, 0)"));
    {
        // The block ends without commit. The macro swallows the exception from Grava, so it is the
        // destruction of tx that rolls the work back.
        Transaction tx(c);
        TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, tela, r.sequencia, {TLinhaConfigTela{QStringLiteral("ckCOSIF"), 0, QStringLiteral("False")}});
        EXPECT_ANY_THROW(TRegistroExportacaoECD::Grava(c, r));
    }
    // Zero rows here proves that the value written by Salvar, which succeeded on its own, went
    // away with the rest.
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG")), 0);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_HISTORICO")), 0);
    // The one book left is the row inserted before the transaction was opened.
    EXPECT_EQ(count(QStringLiteral("TLIVRO")), 1);

    // A free book number, so the clash that made Grava throw is gone while the rest of the record
    // stays the same.
    r.livro = 8;
    {
        Transaction tx(c);
        TEXPORTACAO_ITEMSTELA_CONFIGMGR::Salvar(c, 1, tela, r.sequencia, {TLinhaConfigTela{QStringLiteral("ckCOSIF"), 0, QStringLiteral("False")}});
        EXPECT_TRUE(TRegistroExportacaoECD::Grava(c, r));
        // Without this the block would undo the work just as the first one did.
        tx.commit();
    }
    EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, 1, tela, r.sequencia, QStringLiteral("edPlanoI157")), QStringLiteral("3"));
    EXPECT_EQ(TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, 1, tela, r.sequencia, QStringLiteral("edArquivo")), QStringLiteral("/tmp/ecd2022.txt"));
    // One row from Salvar (ckCOSIF) and two from Grava: edPlanoI157 and edArquivo.
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_ITEMSTELA_CONFIG")), 3);
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT BDDESCRICAO FROM TEXPORTACAO_HISTORICO WHERE BDCODEMP = 1 AND BDSEQUENCIA = ?"),
                          {r.sequencia}).toString(), r.descricao);
    // The reference is the year and month of the end date: 31/12/2023 becomes 202312.
    EXPECT_EQ(count(QStringLiteral("TLIVRO"), QStringLiteral("BDCODREL = 9 AND BDCODLIVRO = 8 AND BDREFERENCIA = 202312")), 1);

    // With a book for the month before the start no book is recorded.
    Sql::exec(c, QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA, BDPAGINICIAL, BDPAGFINAL) "
                                "VALUES (1, 9, 9, 202312, 0, 0)"));
    // A new sequence, so this export gets a history row of its own beside the first.
    r.sequencia = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, tela);
    // The month before this start is 202312, where books are now recorded.
    r.dataIni = QDate(2024, 1, 1);
    r.dataFim = QDate(2024, 12, 31);
    // Number 10 is unused, so the missing book cannot be put down to a repeated number.
    r.livro = 10;
    // False means that no book was recorded, not that the write failed: the history still grows to
    // 2 rows, as checked below.
    EXPECT_FALSE(TRegistroExportacaoECD::Grava(c, r));
    EXPECT_EQ(count(QStringLiteral("TLIVRO"), QStringLiteral("BDREFERENCIA = 202412")), 0);
    EXPECT_EQ(count(QStringLiteral("TEXPORTACAO_HISTORICO")), 2);
}

} // namespace

// Instantiates the parameterised tests above for the backends. TEST_P bodies do not run without an
// instantiation, so the line must stay for this suite to test anything.
ZORV_ON_EACH_BACKEND(ChecagemEcdTest);

} // namespace zorv::test
