// The automatic entry screen driven as a person would: the validation list,
// participants following the accounts, the cost-centre buttons, the import
// button, the key not found, saving (instalments in the grid), the
// scheduler's question and the warning about entries already posted.

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"
#include "entries/uLancamentoAutomatico.h"

#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrConsultaContabilizacao.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorv::test {

// Fixture for the screen tests below, each run once per database backend. SetUp seeds one small
// set of master data, abre opens the screen, novo types the company, and preenche types a Dados
// through the screen's own fields, so the screen's reactions run as they would for a user. Results
// are then checked from three sides: the messages taken from the driver, the widgets, and the
// tables through conta.
class LancamentoAutomaticoTelaTest : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;       // chart 1, histories 1, cost centres 1
    static constexpr int kSemCentros = 3;    // chart 1, histories 1, no cost-centre plan
    // These account codes are the BDCODTPLA values seeded in SetUp. Dados repeats some of them as
    // text ("60", "11", "30", and "100" for the third party), so changing a number here means
    // changing the defaults there too.
    static constexpr int kCaixa = 10;
    static constexpr int kBanco = 11;
    static constexpr int kClientes = 20;     // takes participants
    static constexpr int kFornecedores = 30; // takes participants
    static constexpr int kAluguel = 60;
    static constexpr int kAlfa = 100;

    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void SetUp() override
    {
        // The base runs first because the rest of this method already works on conn().
        DbBackendTest::SetUp();
        // The tests build TZORV_EMP_TLAN_AUTOMGR without handing it conn(), yet check the outcome
        // through conn(). Making it the default connection puts both on the same database.
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        // Pins "today", so that no result depends on the day the tests run. TearDown passes a null
        // date to undo it.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        // The user name is visible in a result: the scheduler's question asserted further down
        // begins with "ana, ".
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        // The class registry outlives a single test while SetUp runs before each one, so the
        // screen is registered only when an earlier test has not done it.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamentoAutomatico")))
            uLancamentoAutomatico_Initialization();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // The last column decides whether an account takes a participant. Only Clientes and
        // Fornecedores have 1, and the tests rely on that to switch the participant fields on and
        // off.
        const struct {
            int codigo;
            const char *cls;
            const char *nome;
            int grupo;
            int participante;
        } contas[] = {
            {kCaixa, "1.1.01.001", "Caixa Geral", 0, 0},       {kBanco, "1.1.01.002", "Banco do Brasil", 0, 0},
            {kClientes, "1.1.02.001", "Clientes", 0, 1},       {kFornecedores, "2.1.01.001", "Fornecedores", 1, 1},
            {kAluguel, "4.1.01.001", "Aluguéis", 4, 0},
        };
        // The names are decoded from UTF-8 before being cut, so left(10) counts characters and not
        // bytes: "Banco do Brasil" gives "Banco do B", and the accent in "Aluguéis" cannot be
        // split.
        for (const auto &a : contas)
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 1, ?, 4, ?)"),
                      {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome), QString::fromUtf8(a.nome).left(10),
                       a.grupo, a.participante});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                    "BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                    "(1, 1, 'Pagamento de aluguel', 'FALSE')"));
        // Both companies share this statement. Chart and history plan are fixed at 1, and only the
        // two cost-centre columns are bound, since that is where the companies differ.
        const QString empresas = QStringLiteral(
            "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO, "
            "BDCODCENTROS, BDNOMCID, BDSIGLAUF, BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, 1, 1, ?, ?, 'Curitiba', 'PR', '2015-01-01')");
        Sql::exec(c, empresas,
                  {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
                   QStringLiteral("11.222.333/0001-81"), 1, 1});
        // The null QVariants store NULL in both cost-centre columns, which makes this the company
        // without a cost-centre plan.
        Sql::exec(c, empresas,
                  {kSemCentros, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"),
                   QStringLiteral("44.555.666/0001-10"), QVariant(), QVariant()});
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER) VALUES "
                                    "(?, 'Comercial Alfa Ltda', 'ALFA', '12.345.678/0001-95')"),
                  {kAlfa});
    }

    // Undoes the process-wide settings so the next test starts clean. The default connection is
    // dropped before the base tears down, so the global pointer does not outlast the connection it
    // refers to.
    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Opens the screen by its registered class name. With no params it starts on an empty record;
    // with the company and then the key, in that order, it loads the stored entry.
    TfrLancamentoAutomatico *abre(ScreenDriver &d, const TListaObj &params = TListaObj())
    {
        return d.open<TfrLancamentoAutomatico>(QStringLiteral("TfrLancamentoAutomatico"), params);
    }

    // A new record of the company: company typed, the key left empty.
    void novo(ScreenDriver &d, int empresa = kEmpresa)
    {
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        d.tab();
    }

    // The defaults form an entry the screen accepts: rent against the bank for the provision,
    // supplier 30 with participant 100 against the bank for three instalments. A test changes only
    // the fields its case is about. Values are text because they are typed, and an empty string
    // stands for a field left blank.
    struct Dados {
        QString debProv = QStringLiteral("60"), credProv = QStringLiteral("11"), terDProv, terCProv;
        // The provision has a history and no complement, while the instalments have a complement
        // and no history. Validation asks for at least one of the two on each side, so clearing a
        // single field is enough to break either side.
        QString histProv = QStringLiteral("1"), complProv;
        QString total = QStringLiteral("1.000,00");
        QString debPar = QStringLiteral("30"), credPar = QStringLiteral("11"), terDPar = QStringLiteral("100"), terCPar;
        QString histPar, complPar = QStringLiteral("Parcela do aluguel");
        QString quantidade = QStringLiteral("3");
        QString descricao = QStringLiteral("Aluguel da sede");
    };

    // Types the fields from top to bottom, and the order matters. An account has to come before
    // its participant, because the account decides whether the participant field is enabled. The
    // instalment value is not typed here: the screen works it out from total and quantity.
    void preenche(ScreenDriver &d, const Dados &x)
    {
        auto campo = [&](const char *nome, const QString &v) {
            const QString n = QString::fromLatin1(nome);
            // A disabled field is passed over, as a user could not type in it. With account 60 the
            // participant field stays disabled, so a value given for it in Dados is silently
            // dropped; a test must not count on it having been entered.
            if (!d.find(n)->isEnabled())
                return;
            d.fill(n, v);
        };
        campo("edDescricao", x.descricao);
        campo("dtDATAPROV", QStringLiteral("05/01/2024"));
        campo("edDebitoPROV", x.debProv);
        campo("edCODTERCEIRODPROV", x.terDProv);
        campo("edCreditoPROV", x.credProv);
        campo("edCODTERCEIROCPROV", x.terCProv);
        campo("edCODTPHIPROV", x.histProv);
        campo("edCOMPLPROV", x.complProv);
        campo("edVALORPROV", x.total);
        // The first instalment falls on the 31st on purpose: the following months then show how
        // the screen treats a month with fewer days.
        campo("dtDATAPAR", QStringLiteral("31/01/2024"));
        campo("edDebitoPAR", x.debPar);
        campo("edCODTERCEIRODPAR", x.terDPar);
        campo("edCreditoPAR", x.credPar);
        campo("edCODTERCEIROCPAR", x.terCPar);
        campo("edCODTPHIPAR", x.histPar);
        campo("edCOMPLPAR", x.complPar);
        campo("edQtdPar", x.quantidade);
    }

    // toInt turns NULL or non-numeric text into 0. An expected 0 therefore proves something only
    // when the query is a COUNT; for a plain column it could also mean that nothing was found.
    int conta(const QString &sql, const QVariantList &params = {}) { return Sql::scalar(conn(), sql, params).toInt(); }

    // Reads the instalments from the screen's own dataset, one line per row as order, date and
    // value, for example "1 31/01/2024 1.000,00". It moves the dataset's cursor and leaves it at
    // the end, so code that needs a current row afterwards must position it again.
    QStringList grade(TfrLancamentoAutomatico *s)
    {
        QStringList out;
        TDAOFactory *m = s->FConsultaDAO;
        for (m->First(); !m->EOF(); m->Next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(m->FN("BDORDEMPAR").AsInteger())
                       .arg(m->FN("BDDATA").AsDate().toString(QStringLiteral("dd/MM/yyyy")), m->FN("BDVALOR").AsCurrency().toString());
        return out;
    }
};

namespace {
// Builds the text the screen shows for a list of inconsistencies: each line gets the prefix "Erro:
// " and the lines are joined by newlines into one message. The order of the arguments is therefore
// part of what a test asserts.
QString lancAutoTelaErros(std::initializer_list<const char *> linhas)
{
    QStringList out;
    for (const char *l : linhas)
        out << QStringLiteral("Erro: ") + QString::fromUtf8(l);
    return out.join(QLatin1Char('\n'));
}
} // namespace

TEST_P(LancamentoAutomaticoTelaTest, ValidacaoListaAsInconsistenciasENaoGrava)
{
    using D = Dados;
    // Returns a copy of the default Dados with the given change applied, so no case can affect
    // another.
    auto com = [](auto f) {
        D x;
        f(x);
        return x;
    };
    // Each case expects its complete list of errors, so an extra or reordered line fails as well.
    // In the first case the empty accounts yield a third error per side, because two blank
    // accounts also count as equal.
    const struct {
        const char *caso;
        D dados;
        QString mensagem;
    } casos[] = {
        {"sem contas",
         com([](D &x) { x.debProv = x.credProv = x.debPar = x.credPar = x.terDPar = QString(); }),
         lancAutoTelaErros({"Contas débito da provisão deve ser informada.", "Contas crédito da provisão deve ser informada.",
                            "Contas débito/crédito e/ou participantes iguais na provisão.",
                            "Contas débito da parcela deve ser informada.", "Contas crédito da parcela deve ser informada.",
                            "Contas débito/crédito e/ou participantes iguais na parcela."})},
        {"mesma conta nos dois lados",
         com([](D &x) {
             // Puts account 60 on both provision sides and 11 on both instalment sides. Neither
             // takes a participant that could tell the sides apart, so only the two equality
             // errors remain.
             x.credProv = x.debProv;
             x.debPar = x.credPar = QStringLiteral("11");
             x.terDPar = QString();
         }),
         lancAutoTelaErros({"Contas débito/crédito e/ou participantes iguais na provisão.",
                            "Contas débito/crédito e/ou participantes iguais na parcela."})},
        {"participantes pedidos e vazios",
         com([](D &x) {
             // Accounts 20 and 30 both take participants and the provision's are blank by default.
             // The instalments use 30 and 20 with the default participant removed, so four
             // participants are missing. The accounts differ on each side, which keeps the
             // equality errors out of the list.
             x.debProv = QStringLiteral("20");
             x.credProv = QStringLiteral("30");
             x.terDPar = QString();
             x.credPar = QStringLiteral("20");
         }),
         lancAutoTelaErros({"Participante a débito da provisão não informado.",
                            "Participante a crédito da provisão não informado.",
                            "Participante a débito da parcela não informado.",
                            "Participante a crédito da parcela não informado."})},
        {"sem histórico nem complemento",
         com([](D &x) {
             // Removes the one field of each pair that was filled by default, leaving both
             // provision and instalments without history and complement.
             x.histProv = QString();
             x.complPar = QString();
         }),
         lancAutoTelaErros({"Provisão sem histórico e complemento. Pelo menos um deve ser preenchido, pois é obrigatório "
                            "para o Sped-ECD.",
                            "Parcelas sem histórico e complemento. Pelo menos um deve ser preenchido, pois é obrigatório "
                            "para o Sped-ECD."})},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new driver and screen per case, so fields typed for the previous one do not carry
        // over.
        ScreenDriver d;
        abre(d);
        novo(d);
        preenche(d, c.dados);
        // Discards whatever the typing may have produced, so the next assertion sees only the
        // messages of the save.
        d.takeMessages();
        d.click(QStringLiteral("spOK"));
        // The expected list has one element: the errors arrive in a single message with line
        // breaks, not one dialog each.
        EXPECT_EQ(d.takeMessages(), QStringList{c.mensagem});
        // Checked inside the loop, so a case that saved in spite of its errors is reported under
        // its own trace.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO")), 0);
    }
}

// Covers two refusals that depend on the total: an instalment plan that does not fit into it, and
// a provision with both accounts but no value.
TEST_P(LancamentoAutomaticoTelaTest, UltimaParcelaInvalidaETotalZeroSaoRecusados)
{
    ScreenDriver d;
    auto *s = abre(d);
    novo(d);
    Dados x;
    x.debProv = x.credProv = QString();
    x.total = QStringLiteral("0,00");
    preenche(d, x);
    // Without a total the instalment value is typed: 3 x 50,00 of nothing.
    ASSERT_TRUE(s->edVALORPAR->isEnabled());
    // The quantity is still the default 3. Against a total of 0,00 the first two instalments
    // already take 100,00, so nothing positive is left for the last one.
    d.fill(QStringLiteral("edVALORPAR"), QStringLiteral("50,00"));
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{lancAutoTelaErros({"Contas débito da provisão deve ser informada.",
                                             "Contas crédito da provisão deve ser informada.",
                                             "Contas débito/crédito e/ou participantes iguais na provisão.",
                                             "A última parcela ficaria com valor zero ou negativo."})});
    // Both provision accounts and no total: the value check comes first.
    d.fill(QStringLiteral("edDebitoPROV"), QStringLiteral("60"));
    // With both accounts present the refusal changes form: one plain sentence without the "Erro: "
    // prefix, and no list, even though the instalments still do not fit the total. The screen also
    // puts the focus on the field to correct.
    d.fill(QStringLiteral("edCreditoPROV"), QStringLiteral("11"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O campo valor deve ser preenchido quando o débito e crédito estiverem preenchidos.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edVALORPROV"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO")), 0);
    // The instalment table is checked as well, so a refusal that had already written child rows
    // would be noticed.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR")), 0);
}

// Runs the same cycle on the four account fields: disabled at first, enabled by an account that
// takes participants, then disabled and emptied by one that does not.
TEST_P(LancamentoAutomaticoTelaTest, ParticipanteSegueAContaESeLimpa)
{
    ScreenDriver d;
    auto *s = abre(d);
    novo(d);
    const struct {
        const char *conta;
        const char *terceiro;
    } pares[] = {{"edDebitoPROV", "edCODTERCEIRODPROV"},
                 {"edCreditoPROV", "edCODTERCEIROCPROV"},
                 {"edDebitoPAR", "edCODTERCEIRODPAR"},
                 {"edCreditoPAR", "edCODTERCEIROCPAR"}};
    for (const auto &p : pares) {
        SCOPED_TRACE(p.conta);
        const QString conta = QString::fromLatin1(p.conta), ter = QString::fromLatin1(p.terceiro);
        auto *edTer = d.find<QLineEdit>(ter);
        // The label's name comes from the edit's by swapping the prefix: edCODTERCEIRODPROV
        // becomes lbCODTERCEIRODPROV. Renaming either component on the form breaks this lookup,
        // and the ASSERT stops the test before a null pointer is used.
        auto *lb = qobject_cast<QWidget *>(s->GetComponentByName(QStringLiteral("lb") + ter.mid(2)));
        ASSERT_NE(lb, nullptr);
        EXPECT_FALSE(edTer->isEnabled());
        d.fill(conta, QString::number(kClientes));
        EXPECT_TRUE(edTer->isEnabled());
        EXPECT_TRUE(lb->isEnabled());
        d.fill(ter, QString::number(kAlfa));
        // Confirms that the participant was really entered; otherwise the emptiness check after
        // the next account would pass without proving anything.
        EXPECT_EQ(edTer->text().trimmed(), QString::number(kAlfa));
        d.fill(conta, QString::number(kAluguel));
        EXPECT_FALSE(edTer->isEnabled());
        EXPECT_FALSE(lb->isEnabled());
        EXPECT_TRUE(edTer->text().trimmed().isEmpty()) << "a disabled participant is cleared";
    }
    // The lookup by name ignores case, as the upper-case spelling finds the same widget, and an
    // unknown name gives null.
    EXPECT_EQ(s->GetComponentByName(QStringLiteral("EDCODTERCEIROCPAR")), s->edCODTERCEIROCPAR);
    EXPECT_EQ(s->GetComponentByName(QStringLiteral("naoExiste")), nullptr);
}

// Separates two rules: the buttons depend on which value field has the focus, while the menu items
// depend only on accounts and values. Both need a company with a cost-centre plan.
TEST_P(LancamentoAutomaticoTelaTest, BotoesDeCentroDeCustoSeguemOFocoEOsValores)
{
    // The second company repeats the steps with the same accounts and values, so the missing plan
    // is the only reason left for the buttons to stay disabled.
    for (const int empresa : {kEmpresa, kSemCentros}) {
        SCOPED_TRACE(empresa);
        const bool temCentros = empresa == kEmpresa;
        ScreenDriver d;
        auto *s = abre(d);
        novo(d, empresa);
        // The provision gets a debit account only. Its credit side must stay disabled even for the
        // company with cost centres.
        d.fill(QStringLiteral("edDebitoPROV"), QString::number(kAluguel));
        d.fill(QStringLiteral("edDebitoPAR"), QString::number(kBanco));
        d.fill(QStringLiteral("edCreditoPAR"), QString::number(kCaixa));
        // Uses type and not fill, since the checks that follow need the focus to stay in the
        // total; the tab further down leaves the field.
        d.type(QStringLiteral("edVALORPROV"), QStringLiteral("1.200,00"));
        // Total focused: the provision's sides; the credit has no account yet.
        EXPECT_EQ(s->spRateioDebito->isEnabled(), temCentros);
        EXPECT_FALSE(s->spRateioCredito->isEnabled());
        d.tab();
        d.fill(QStringLiteral("edQtdPar"), QStringLiteral("12"));
        // 1.200,00 over 12 instalments gives 100,00, worked out by the screen without anyone
        // typing it. The instalment sides need this value to be enabled.
        EXPECT_EQ(s->edVALORPAR->GetValor(), Currency::parse(QStringLiteral("100,00")));
        // Quantity focused: the instalments' sides.
        d.focus(QStringLiteral("edQtdPar"));
        EXPECT_EQ(s->spRateioDebito->isEnabled(), temCentros);
        EXPECT_EQ(s->spRateioCredito->isEnabled(), temCentros);
        // Elsewhere: none.
        d.focus(QStringLiteral("edDescricao"));
        EXPECT_FALSE(s->spRateioDebito->isEnabled());
        EXPECT_FALSE(s->spRateioCredito->isEnabled());
        // The menus follow the values and accounts whatever the focus.
        EXPECT_EQ(s->miProvisaoDebito->isEnabled(), temCentros);
        EXPECT_FALSE(s->miProvisaoCredito->isEnabled());
        EXPECT_EQ(s->miParcelasDebito->isEnabled(), temCentros);
        EXPECT_EQ(s->miParcelasCredito->isEnabled(), temCentros);
        // A quantity below one leaves no instalment value: no instalment side.
        d.fill(QStringLiteral("edQtdPar"), QStringLiteral("0"));
        EXPECT_TRUE(s->edVALORPAR->GetValor().isZero());
        // This check only tells something for the company with cost centres; for the other one the
        // item was already disabled before the quantity changed.
        EXPECT_FALSE(s->miParcelasDebito->isEnabled());
    }
}

// Walks through provision only, both, and instalments only. Importing is blocked just while both
// scheduler boxes are ticked, and unticking either side has to bring it back.
TEST_P(LancamentoAutomaticoTelaTest, ImportarDesabilitadoComAsDuasMarcasDoAgendador)
{
    ScreenDriver d;
    auto *s = abre(d);
    novo(d);
    EXPECT_TRUE(s->spImportarGrid->isEnabled());
    d.click(QStringLiteral("ckGLUVOPROV"));
    EXPECT_TRUE(s->spImportarGrid->isEnabled());
    d.click(QStringLiteral("ckGLUVOPAR"));
    EXPECT_FALSE(s->spImportarGrid->isEnabled());
    d.click(QStringLiteral("ckGLUVOPROV"));
    EXPECT_TRUE(s->spImportarGrid->isEnabled());
}

// Saves a complete entry and follows it through the key, the grid, the stored codes and the
// scheduler's question, which is raised because the instalments are ticked for the scheduler.
TEST_P(LancamentoAutomaticoTelaTest, GravaDozeParcelasEPerguntaPeloAgendador)
{
    ScreenDriver d;
    auto *s = abre(d);
    // The saved record stays on screen.
    d.click(QStringLiteral("spNovoCodigo"));
    d.click(QStringLiteral("spLimpaCampos"));
    novo(d);
    Dados x;
    x.total = QStringLiteral("12.000,00");
    x.quantidade = QStringLiteral("12");
    x.descricao = QStringLiteral("Empréstimo bancário");
    preenche(d, x);
    d.click(QStringLiteral("ckGLUVOPAR"));
    d.takeMessages();
    // The scheduler's plan screen is not part of this module.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    const QStringList msgs = d.takeMessages();
    // An ASSERT, because the following lines index into the list.
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs[0], QStringLiteral("ana, deseja efetuar a configuração do Gluvo agora?"));
    EXPECT_TRUE(msgs[1].contains(QLatin1String("TfrCadastroPlanoGluvov2")) &&
                msgs[1].contains(QStringLiteral("não está disponível")))
        << msgs[1].toStdString();
    EXPECT_EQ(s->edCHAVE->Codigo().trimmed(), QStringLiteral("1")) << "the key service's first key";
    // The grid must be bound to the very dataset that grade reads; otherwise the rows checked
    // below might not be the ones on display.
    EXPECT_EQ(s->grLancamentos->DAOFactory(), s->FConsultaDAO);
    const QStringList g = grade(s);
    ASSERT_EQ(g.size(), 12);
    EXPECT_EQ(g.first(), QStringLiteral("1 31/01/2024 1.000,00"));
    // February 2024 has 29 days, so the 31st is pulled back to the 29th. The twelfth instalment is
    // on the 31st again, which shows that the dates are counted from the first one: stepping from
    // the shortened date would have stayed on the 29th.
    EXPECT_EQ(g.at(1), QStringLiteral("2 29/02/2024 1.000,00"));
    EXPECT_EQ(g.last(), QStringLiteral("12 31/12/2024 1.000,00"));
    // Nobody typed the chart or the history plan. Both codes must have been taken from the
    // company's record, where SetUp stored 1.
    EXPECT_EQ(conta(QStringLiteral("SELECT BDCODPLAPADRAO FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT BDCODHIST FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = 1")), 1);
    // The tick is stored as the text TRUE, so it is compared as a string; conta would turn it into
    // 0.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDGLUVOPAR FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = 1")).toString(),
              QStringLiteral("TRUE"));
}

TEST_P(LancamentoAutomaticoTelaTest, AbertaPelaChaveAvisaQueHaLancamentosGerados)
{
    // A 12-instalment loan of the "Parcelamento" type, stored through its manager.
    {
        // The block ends the manager's life before the screen opens, so the screen has to load the
        // entry from the database.
        TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
        m.SelectVazio();
        m.Append();
        const struct {
            const char *coluna;
            QVariant valor;
        } campos[] = {
            {"BDCODEMP", kEmpresa}, {"BDTIPO", int(tlaParcelamento)}, {"BDDESCRICAO", QStringLiteral("Empréstimo bancário")},
            {"BDDATAPROV", QDate(2024, 1, 5)}, {"BDDEBITOPROV", kBanco}, {"BDCREDITOPROV", kFornecedores},
            {"BDCODTERCPROV", kAlfa}, {"BDCODTPHIPROV", 1}, {"BDDATAPAR", QDate(2024, 1, 31)}, {"BDDEBITOPAR", kFornecedores},
            {"BDCODTERDPAR", kAlfa}, {"BDCREDITOPAR", kBanco}, {"BDCOMPLPAR", QStringLiteral("Parcela do empréstimo")},
            {"BDQTDPAR", 12},
        };
        // The key is left out of the columns; the entry gets 1, the first one handed out, and the
        // rest of the test uses that number.
        for (const auto &c : campos)
            m.FN(c.coluna).SetValue(c.valor);
        m.FN("BDVALORPROV").SetAsCurrency(Currency::parse(QStringLiteral("12.000,00")));
        m.FN("BDVALORPAR").SetAsCurrency(Currency::parse(QStringLiteral("1.000,00")));
        m.Post();
        m.Commit();
    }
    // This row ties entry 1 of company 1 to a posting. It is what makes TemOnline true and brings
    // up the warning when the entry is saved.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCHAVE) "
                                     "VALUES (1, 1, 0, 0, 900)"));
    ScreenDriver d;
    TListaObj params;
    params.AddNew<TInteger_Padrao_QZM>(kEmpresa);
    params.AddNew<TInteger_Padrao_QZM>(1);
    auto *s = abre(d, params);
    EXPECT_EQ(s->edDescricao->text(), QStringLiteral("Empréstimo bancário"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edDescricao"));
    // Only the entry itself was stored above, with a quantity of 12. The twelve rows were derived
    // from it.
    EXPECT_EQ(grade(s).size(), 12);
    EXPECT_TRUE(s->spBaixarParcela->isEnabled()) << "instalments of a \"Parcelamento\" are settled";
    EXPECT_TRUE(s->edCODTERCEIROCPROV->isEnabled());
    // The participant field is emptied when its account takes none, so loading must not trigger
    // that by accident: supplier 30 takes participants and Alfa has to survive.
    EXPECT_EQ(s->edCODTERCEIROCPROV->Codigo().trimmed(), QString::number(kAlfa)) << "a loaded participant stays";
    EXPECT_TRUE(s->TemOnline());
    d.screenshot(QStringLiteral("lancamento_automatico_12_parcelas"));
    d.fill(QStringLiteral("edDescricao"), QStringLiteral("Empréstimo bancário (aditivo)"));
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    // The warning does not stop the save; it only says that entries already posted keep their old
    // content until they are imported again.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Para que as alterações realizadas tenham efeito os lançamentos devem ser importados novamente.")});
    // Still 12 and not 24: saving a second time must not add another set of instalments.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCHAVE = 1")), 12);
}

// Plays both answers to the question in one session. After No the key is emptied and keeps the
// focus; after Yes a new record begins, but under a key the service assigns.
TEST_P(LancamentoAutomaticoTelaTest, ChaveNaoEncontradaPerguntaAntesDeCriar)
{
    ScreenDriver d;
    auto *s = abre(d);
    // A typed key is looked up only with the new-code toggle raised.
    d.click(QStringLiteral("spNovoCodigo"));
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    // Queued before the key is typed, because the lookup, and with it the question, happens during
    // the fill.
    d.answer(mrNo);
    d.fill(QStringLiteral("edCHAVE"), QStringLiteral("77"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Chave de lançamento não encontrada, deseja gerar um registro novo?")});
    EXPECT_TRUE(s->edCHAVE->Codigo().trimmed().isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));

    d.answer(mrYes);
    d.fill(QStringLiteral("edCHAVE"), QStringLiteral("77"));
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_TRUE(s->edCHAVE->Codigo().trimmed().isEmpty()) << "the new record takes the key service's key";
    Dados x;
    preenche(d, x);
    d.click(QStringLiteral("spOK"));
    // The typed 77 is not kept. The record is saved under key 1, with the three instalments that
    // Dados asks for by default.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = 77")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCHAVE = 1")), 3);
}

TEST_P(LancamentoAutomaticoTelaTest, ImportarSemNadaAContabilizarAvisaEContabilAbreAConsulta)
{
    // Nothing to post: no provision value, no instalments.
    {
        TZORV_EMP_TLAN_AUTOMGR m(nullptr, QString(), QString());
        m.SelectVazio();
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(kEmpresa);
        m.FN("BDDESCRICAO").SetAsString(QStringLiteral("Seguro anual"));
        m.FN("BDDATAPROV").SetAsDate(QDate(2024, 1, 5));
        m.Post();
        m.Commit();
    }
    // SetUp registers only the entry screen, so the consultation screen is added here, with the
    // same guard against a second registration.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaContabilizacao")))
        RegisterClass<TfrConsultaContabilizacao>(QStringLiteral("TfrConsultaContabilizacao"), ClassKind::Other);
    ScreenDriver d;
    TListaObj params;
    params.AddNew<TInteger_Padrao_QZM>(kEmpresa);
    params.AddNew<TInteger_Padrao_QZM>(1);
    auto *s = abre(d, params);
    ASSERT_EQ(s->edDescricao->text(), QStringLiteral("Seguro anual"));
    d.takeMessages();
    d.click(QStringLiteral("spImportarGrid"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há lançamentos a serem contabilizados!")});
    // Having nothing to post must leave the screen as it was: no child screen open and the form
    // still enabled, ready for the next click.
    EXPECT_EQ(s->TelasAbertas(), 0);
    EXPECT_TRUE(s->isEnabled());
    d.click(QStringLiteral("spOnline"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_NE(d.switchTo(QStringLiteral("TfrConsultaContabilizacao")), nullptr);
}

// Instantiates the TEST_P cases for the backends; without this line none of them would run.
ZORV_ON_EACH_BACKEND(LancamentoAutomaticoTelaTest);

} // namespace zorv::test
