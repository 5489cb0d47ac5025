// The filter of the reconciliation centre: what it refuses before opening,
// the lock asked company by company, the rules between its fields, the
// parameters it hands to the centre and the participants of one CNPJ root.

#include "reconciliation/FiltroCentralConciliacoesDados.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv::test {

// Stands in for the centre: keeps what the filter handed over.
class CentralFiltroStub : public TfrSimples_QZM {
    Q_OBJECT
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    // The base class gets the list first, then the stub keeps a copy and the parent it has at that
    // moment. It publishes itself in ultima() last, so a test that finds it there can already read
    // recebida and dono.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        recebida = lista;
        dono = parent();
        ultima() = this;
    }
    // One pointer serves the whole test program. Being a QPointer, it turns null when the stub it
    // names is destroyed, so a null here means that no centre was opened since the last reset, or
    // that the last one is gone. Tests that loop over cases reset it before clicking.
    static QPointer<CentralFiltroStub> &ultima()
    {
        static QPointer<CentralFiltroStub> p;
        return p;
    }
    TListaObj recebida;
    QPointer<QObject> dono;
};

// Each test gets its own seeded data, a fixed date and user 7 in company 1 as the host's state.
// Helpers open the filter, fill it with valid values and swap the class registered as the centre.
// Much of what SetUp changes is shared by the whole program (host globals, default connection,
// fixed date, registry), so whatever a test adds there must be undone in TearDown.
class FiltroCentralConciliacoesTest : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;   // head office, cost centres
    static constexpr int kFilial = 2;    // branch of 1
    static constexpr int kOutra = 3;     // alone, no cost centres
    static constexpr int kFilial2 = 4;   // branch of 1
    static constexpr int kBanco = 11;    // no participants
    static constexpr int kClientes = 20; // participants
    static constexpr int kUsuario = 7;
    static QDate hoje() { return QDate(2024, 3, 20); }

    std::unique_ptr<QObject> m_dms;
    // Three states: no value means that the test never touched the centre's name; a value with a
    // factory is the registration to put back; a value without a factory means that the name was
    // free before, so there is nothing to put back.
    std::optional<RegisteredClass> m_centralAntes;

    void SetUp() override
    {
        // The base SetUp comes first because everything after it uses conn(). The default
        // connection is set before the data modules are created, and TearDown undoes the two in
        // reverse order.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dms = std::make_unique<QObject>();
        createFrameworkDataModules(m_dms.get());
        TEdit_Date_Padrao_QZM::SetHoje(hoje());
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = kUsuario;
        g.WP_NOMEUSUARIO = QStringLiteral("ana");
        g.WP_EMPRESA = kEmpresa;
        // The registry outlives a single test while SetUp runs for every one, so the filter's
        // registration is done just when the name is still free.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrFiltroCentralConciliacoes")))
            uFiltroCentralConciliacoes_Initialization();
        semeia();
    }

    void TearDown() override
    {
        // The lock callbacks set by the tests capture local variables by reference. Clearing the
        // callback here keeps a later test from calling one whose variables no longer exist.
        TfrFiltroCentralConciliacoes::SetVerificaBloqueio({});
        restauraCentral();
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = 0;
        g.WP_NOMEUSUARIO.clear();
        g.WP_EMPRESA = 0;
        // The modules are destroyed while the default connection is still set; the connection is
        // let go afterwards, before the base class tears down the database.
        m_dms.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The centre's name answers with the stub (or with nothing) for this
    // test; whatever held the name before gets it back at the end.
    void trocaCentral(bool registrar)
    {
        const QString nome = QStringLiteral("TfrCentralConciliacoes");
        // Saved on the first call alone. A second call in the same test would otherwise take the
        // stub for the original registration, and restauraCentral would put the stub back for the
        // tests that follow.
        if (!m_centralAntes) {
            m_centralAntes = ClassRegistry::instance().find(nome);
            if (m_centralAntes) {
                // The original entry is removed under the module and group it was registered with.
                // This scope ends with the block, before the test's own scope opens below.
                ClassRegistry::Scope escopo(m_centralAntes->module, m_centralAntes->group);
                ClassRegistry::instance().unregisterClass(nome);
            } else {
                // An empty RegisteredClass marks "looked up, nothing there": the optional now has
                // a value, so the lookup is not repeated, and its missing factory tells
                // restauraCentral to register nothing.
                m_centralAntes = RegisteredClass{};
            }
        }
        ClassRegistry::Scope escopo(QStringLiteral("teste_filtro_central"));
        // Removes a stub left by an earlier call in the same test, so the name is free whether the
        // stub is registered again or the name is to stay unanswered.
        ClassRegistry::instance().unregisterClass(nome);
        if (registrar)
            RegisterClass<CentralFiltroStub>(nome);
    }
    void restauraCentral()
    {
        if (!m_centralAntes)
            return;
        const QString nome = QStringLiteral("TfrCentralConciliacoes");
        {
            // The stub is removed under the scope that registered it. The inner braces close that
            // scope before the original module's scope is opened, so the restored class is not
            // recorded as belonging to the test.
            ClassRegistry::Scope escopo(QStringLiteral("teste_filtro_central"));
            ClassRegistry::instance().unregisterClass(nome);
        }
        if (m_centralAntes->factory) {
            ClassRegistry::Scope escopo(m_centralAntes->module, m_centralAntes->group);
            ClassRegistry::instance().registerClass(nome, m_centralAntes->kind, m_centralAntes->factory);
        }
        // Back to "not touched": another call returns at once, and a later trocaCentral would save
        // the registration afresh.
        m_centralAntes.reset();
    }

    void semeia()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (?, 'ana', 'Ana Lima')"),
                  {kUsuario});
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // Account 1 differs from the other two in BDTIPCTA 0 and is the synthetic account that the
        // filter must refuse. Accounts 11 and 20 differ in BDPARTICIPANTE, 0 against 1, which
        // decides whether the participant field opens.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES "
                                    "(1, 1, '1', 'ATIVO', 'ATIVO', 0, 0, 1, 0), "
                                    "(1, 11, '1.1.01.002', 'Banco do Brasil S.A.', 'BB', 1, 0, 4, 0), "
                                    "(1, 20, '1.1.02.001', 'Clientes', 'CLIENTES', 1, 0, 4, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 5, '1', 'Administrativo', 'ADM', 1, 1)"));
        // The head office is the fourth value: null for companies 1 and 3, and 1 for companies 2
        // and 4, which makes those two the branches. The last two values are the cost centre
        // columns; company 3 has null in both, which is what closes the cost centre field for it.
        const QString empresas = QStringLiteral(
            "INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCODMATRIZ, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, "
            "BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, 1, ?, ?, '2015-01-01')");
        Sql::exec(c, empresas, {kEmpresa, QStringLiteral("Comercial Horizonte Ltda"), QStringLiteral("HORIZONTE"),
                                QVariant(), 1, 1});
        Sql::exec(c, empresas, {kFilial, QStringLiteral("Horizonte Londrina"), QStringLiteral("LONDRINA"), kEmpresa, 1, 1});
        Sql::exec(c, empresas, {kOutra, QStringLiteral("Serviços Aurora Ltda"), QStringLiteral("AURORA"), QVariant(),
                                QVariant(), QVariant()});
        Sql::exec(c, empresas, {kFilial2, QStringLiteral("Horizonte Maringá"), QStringLiteral("MARINGA"), kEmpresa, 1, 1});
        // 100 and 101 share the root 12345678, stored punctuated and bare;
        // 102 another root; 103 abroad; 104 without a tax number.
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) VALUES "
                                    "(100, 'Alfa Matriz', 'ALFA', '12.345.678/0001-95', 30), "
                                    "(101, 'Alfa Filial', 'ALFA2', '12345678000276', 30), "
                                    "(102, 'Beta Ltda', 'BETA', '98.765.432/0001-10', 30), "
                                    "(103, 'Gamma Inc', 'GAMMA', '12345678', 105), "
                                    "(104, 'Delta', 'DELTA', NULL, 30)"));
        // Copies the participants present at this point, so each of the five gets one row.
        // Participants that a test inserts later have no row here unless the test adds it.
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) "
                                    "SELECT BDCODTER, 201501, BDNOMETER, BDAPELIDOTER FROM TTERCEIRO"));
    }

    TfrFiltroCentralConciliacoes *abre(ScreenDriver &d)
    {
        return d.open<TfrFiltroCentralConciliacoes>(QStringLiteral("TfrFiltroCentralConciliacoes"));
    }
    // Everything a centre needs: company 1, March 2024, the bank account.
    static void preenche(TfrFiltroCentralConciliacoes *f, int conta = kBanco)
    {
        // Values set from code are followed by Validar, which applies the rules between the
        // fields. Without it a dependent field may keep its old state: it is the Validar on the
        // account that opens the participant for account 20 or empties it for account 11.
        f->edCODEMP->SetValorInteger(kEmpresa);
        f->edCODEMP->Validar();
        f->edDataIni->SetData(QDate(2024, 3, 1));
        f->edDataFim->SetData(QDate(2024, 3, 31));
        f->edConta->SetValorInteger(conta);
        f->edConta->Validar();
    }
    // Ticks only these companies of the head office's selection.
    static void marcaEmpresas(TfrFiltroCentralConciliacoes *f, const QList<int> &empresas)
    {
        // The branches come ticked when the filter loads, so the loop sets all three codes one way
        // or the other instead of just adding ticks. With {1, 4}, company 2 is explicitly
        // unticked. Company 3 is left out because it does not belong to this head office.
        f->SelecionaFiliais->getLista(false);
        TListaFiliais *lista = f->SelecionaFiliais->getFiliais();
        for (int codigo : {kEmpresa, kFilial, kFilial2})
            lista->setCheck(codigo, empresas.contains(codigo));
    }
};

// --- the check before opening ------------------------------------------------------------

TEST_P(FiltroCentralConciliacoesTest, RefusesWhatIsMissingWithEveryLineInOrder)
{
    const QString empresa = QStringLiteral("Atenção: O campo empresa é obrigatório!");
    const QString dataIni = QStringLiteral("Atenção: O campo data inicial é obrigatório!");
    const QString dataFim = QStringLiteral("Atenção: O campo data final é obrigatório!");
    const QString conta = QStringLiteral("Atenção: O campo conta é obrigatório!");
    const QString exibir = QStringLiteral("Atenção: Pelo menos uma das opções de conciliados precisa ser selecionada!");
    using Ajuste = std::function<void(TfrFiltroCentralConciliacoes *)>;
    // Shared by the first and last cases: the display options alone, and together with every other
    // missing field.
    const auto semExibir = [](TfrFiltroCentralConciliacoes *f) {
        f->ckConciliado->SetChecked(false);
        f->ckNaoConciliado->SetChecked(false);
        f->ckPendente->SetChecked(false);
    };
    // Each case starts from a filter that is completely filled in and spoils it with ajuste.
    // perguntaBloqueio tells whether the lock is consulted: it is when company, account and dates
    // are all valid, even with no display box ticked, and it is not when one of them is missing.
    // The last case fixes the order of the lines: company, initial date, final date, account,
    // display options.
    const struct {
        const char *caso;
        Ajuste ajuste;
        QStringList linhas;
        bool perguntaBloqueio;
    } casos[] = {
        {"no display box ticked, everything else filled", semExibir, {exibir}, true},
        {"no company", [](auto *f) { f->edCODEMP->SetCodigo(QString()); }, {empresa}, false},
        {"a company that does not exist", [](auto *f) { f->edCODEMP->SetValorInteger(999); }, {empresa}, false},
        {"no initial date", [](auto *f) { f->edDataIni->SetData(QDate()); }, {dataIni}, false},
        {"an impossible final date", [](auto *f) { f->edDataFim->setText(QStringLiteral("31/02/2024")); }, {dataFim},
         false},
        {"no account", [](auto *f) { f->edConta->SetCodigo(QString()); }, {conta}, false},
        {"a synthetic account is no account", [](auto *f) { f->edConta->SetValorInteger(1); }, {conta}, false},
        {"everything missing",
         [semExibir](auto *f) {
             f->edCODEMP->SetCodigo(QString());
             f->edDataIni->SetData(QDate());
             f->edDataFim->SetData(QDate());
             f->edConta->SetCodigo(QString());
             semExibir(f);
         },
         {empresa, dataIni, dataFim, conta, exibir},
         false},
    };
    trocaCentral(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        TfrFiltroCentralConciliacoes *f = abre(d);
        preenche(f);
        c.ajuste(f);
        int perguntas = 0;
        // Answers that nothing is held, so the lock adds no line of its own and the expected text
        // holds just the missing fields. The counter shows whether the question was asked at all.
        TfrFiltroCentralConciliacoes::SetVerificaBloqueio([&perguntas](const ChaveBloqueioCentral &) {
            ++perguntas;
            return false;
        });
        CentralFiltroStub::ultima() = nullptr;
        d.click(QStringLiteral("spOK"));
        // The lines come as one message joined by line breaks, not as one message per field: with
        // everything missing, a single message of five lines is expected.
        EXPECT_EQ(d.takeMessages(), QStringList{c.linhas.join(QLatin1Char('\n'))});
        EXPECT_EQ(perguntas > 0, c.perguntaBloqueio);
        EXPECT_TRUE(CentralFiltroStub::ultima().isNull()) << "nothing opens while a line is listed";
    }
}

TEST_P(FiltroCentralConciliacoesTest, AsksTheLockOncePerCompanyUntilTheFirstHeld)
{
    trocaCentral(true);
    const QString aberta = QStringLiteral("Atenção: A Central de Conciliações já se encontra aberta para esta mesma "
                                          "empresa, conta, participante e período.");
    // The companies are asked in the order 1, 2, 4 and the questions stop at the first one held.
    // With company 2 held, 1 and 2 are asked and 4 is not. In the last case company 2 is held too,
    // but it is not ticked, so 1 and 4 are asked and the centre opens. A presa of 0 matches no
    // company.
    const struct {
        const char *caso;
        QList<int> marcadas;
        int presa;               // the company a centre holds, 0 none
        QList<int> perguntadas;  // in order
        bool abre;
    } casos[] = {
        {"the second company of three held", {kEmpresa, kFilial, kFilial2}, kFilial, {kEmpresa, kFilial}, false},
        {"the first held: nothing more asked", {kEmpresa, kFilial, kFilial2}, kEmpresa, {kEmpresa}, false},
        {"none held: every company asked, the centre opens", {kEmpresa, kFilial, kFilial2}, 0,
         {kEmpresa, kFilial, kFilial2}, true},
        {"a company left out of the selection is not asked", {kEmpresa, kFilial2}, kFilial, {kEmpresa, kFilial2}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        TfrFiltroCentralConciliacoes *f = abre(d);
        preenche(f, kClientes);
        // Set after preenche because the participant field opens once account 20 has been
        // validated.
        f->edParticipante->SetValorInteger(100);
        f->edParticipante->Validar();
        marcaEmpresas(f, c.marcadas);
        QList<int> perguntadas;
        std::vector<ChaveBloqueioCentral> chaves;
        // Stands in for the stored locks and records each key in the order asked, so both the
        // sequence of companies and the rest of the key can be checked after the click.
        TfrFiltroCentralConciliacoes::SetVerificaBloqueio([&](const ChaveBloqueioCentral &k) {
            perguntadas << k.empresa;
            chaves.push_back(k);
            return k.empresa == c.presa;
        });
        CentralFiltroStub::ultima() = nullptr;
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(perguntadas, c.perguntadas);
        // Between one question and the next just the company changes; account, participant and
        // period are those of the filter.
        for (const ChaveBloqueioCentral &k : chaves) {
            EXPECT_EQ(k.conta, kClientes);
            EXPECT_EQ(k.participante, 100);
            EXPECT_EQ(k.dataIni, QDate(2024, 3, 1));
            EXPECT_EQ(k.dataFim, QDate(2024, 3, 31));
        }
        EXPECT_EQ(d.takeMessages(), c.abre ? QStringList() : QStringList{aberta});
        EXPECT_EQ(!CentralFiltroStub::ultima().isNull(), c.abre);
    }
}

TEST_P(FiltroCentralConciliacoesTest, ACentreHoldingTheKeyRefusesASecondOne)
{
    trocaCentral(true);
    // No callback is set in this test, so the filter consults the stored locks and finds the one
    // taken here. The key must equal the filter's own: participant 0 stands for the empty field,
    // and the dates are those of preenche. The lock is taken by user 7, the same user as the
    // filter's, so a user's own open centre refuses a second one as well.
    TBloqueioCentralConciliacao outraCentral(conn());
    ASSERT_TRUE(outraCentral.AddBloqueio_CentralConciliacoes({kEmpresa, kBanco, 0, QDate(2024, 3, 1), QDate(2024, 3, 31)},
                                                             kUsuario));
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    preenche(f);
    // Leaves company 1 alone, the one company in the key held above, so the refusal can come from
    // no other.
    marcaEmpresas(f, {kEmpresa});
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Atenção: A Central de Conciliações já se encontra aberta para esta mesma "
                                         "empresa, conta, participante e período.")});
    EXPECT_TRUE(CentralFiltroStub::ultima().isNull());

    // Another period of the same account is free.
    f->edDataIni->SetData(QDate(2024, 4, 1));
    // April shares no day with the held March period, while company and account stay the same, so
    // it is the dates that make the key free.
    f->edDataFim->SetData(QDate(2024, 4, 30));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_FALSE(CentralFiltroStub::ultima().isNull());
}

// --- rules between the fields ----------------------------------------------------------------

TEST_P(FiltroCentralConciliacoesTest, CompanyAccountAndParticipantEnableWhatFollowsThem)
{
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    ASSERT_EQ(f->edCODEMP->ValorInteger(), kEmpresa) << "the host's company comes in";
    EXPECT_TRUE(f->edCentroCusto->isEnabled()) << "company 1 keeps cost centres";
    // Gives the field a value first, so that the blank expected after changing to company 3 proves
    // it was cleared and not merely empty from the start.
    d.fill(QStringLiteral("edCentroCusto"), QStringLiteral("5"));

    // A company without cost centres clears and closes the cost centre.
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    EXPECT_FALSE(f->edCentroCusto->isEnabled());
    EXPECT_TRUE(f->edCentroCusto->IsBlank());
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    EXPECT_TRUE(f->edCentroCusto->isEnabled());

    // The participant opens with an account that controls participants.
    EXPECT_FALSE(f->edParticipante->isEnabled());
    EXPECT_FALSE(f->ckBuscarParticipantes->isEnabled());
    d.fill(QStringLiteral("edConta"), QStringLiteral("20"));
    EXPECT_TRUE(f->edParticipante->isEnabled());
    EXPECT_FALSE(f->ckBuscarParticipantes->isEnabled()) << "no participant yet";

    // A participant of the home country may be searched by its CNPJ root.
    d.fill(QStringLiteral("edParticipante"), QStringLiteral("100"));
    EXPECT_TRUE(f->ckBuscarParticipantes->isEnabled());
    // Ticked on purpose: the next step must show that a participant from abroad unticks the box as
    // well as disabling it.
    f->ckBuscarParticipantes->SetChecked(true);

    // One abroad may not: the box is unticked and closed.
    d.fill(QStringLiteral("edParticipante"), QStringLiteral("103"));
    EXPECT_FALSE(f->ckBuscarParticipantes->isEnabled());
    EXPECT_FALSE(f->ckBuscarParticipantes->Checked());

    // A code no participant has cannot be searched by root either.
    d.type(QStringLiteral("edParticipante"), QStringLiteral("999"));
    d.shiftTab();
    EXPECT_FALSE(f->ckBuscarParticipantes->isEnabled());

    // Back to a domestic one, ticked; then an account without participants
    // clears the participant and closes the box.
    d.fill(QStringLiteral("edParticipante"), QStringLiteral("101"));
    ASSERT_TRUE(f->ckBuscarParticipantes->isEnabled());
    f->ckBuscarParticipantes->SetChecked(true);
    // One change of account has to cascade through two levels: account 11 controls no
    // participants, so 101 is cleared, and without a participant the ticked box is cleared and
    // closed.
    d.fill(QStringLiteral("edConta"), QStringLiteral("11"));
    EXPECT_FALSE(f->edParticipante->isEnabled());
    EXPECT_TRUE(f->edParticipante->IsBlank());
    EXPECT_FALSE(f->ckBuscarParticipantes->isEnabled());
    EXPECT_FALSE(f->ckBuscarParticipantes->Checked());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(FiltroCentralConciliacoesTest, LeavingTheMinimumValueCopiesItIntoTheMaximum)
{
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    // A maximum is already there, and it is higher than the minimum about to be typed. The copy
    // must replace it all the same: 5000 becomes 100, so the rule is neither "fill when empty" nor
    // "raise when lower".
    f->edValorMaximo->SetValor(Currency::parse(QStringLiteral("5000")));
    d.fill(QStringLiteral("edValorMinimo"), QStringLiteral("100,00"));
    EXPECT_EQ(f->edValorMaximo->GetValor(), Currency::parse(QStringLiteral("100")));
    EXPECT_EQ(f->edValorMaximo->text(), QStringLiteral("100,00"));
    // The maximum may then be raised by hand; leaving it copies nothing back.
    d.fill(QStringLiteral("edValorMaximo"), QStringLiteral("250,50"));
    EXPECT_EQ(f->edValorMinimo->GetValor(), Currency::parse(QStringLiteral("100")));
    EXPECT_EQ(f->edValorMaximo->GetValor(), Currency::parse(QStringLiteral("250,50")));
}

// --- what the centre receives ------------------------------------------------------------------

TEST_P(FiltroCentralConciliacoesTest, OpensTheCentreWithTheParametersOfEveryControl)
{
    trocaCentral(true);
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    preenche(f, kClientes);
    // Skipping company 2 gives "1,4", which shows that the list follows the ticks and not a range
    // of codes.
    marcaEmpresas(f, {kEmpresa, kFilial2});
    f->edParticipante->SetValorInteger(100);
    f->edParticipante->Validar();
    f->ckBuscarParticipantes->SetChecked(true);
    f->edCentroCusto->SetValorInteger(5);
    f->edCentroCusto->Validar();
    f->rgContabilizacao->SetItemIndex(1);
    f->rgConciliar->SetItemIndex(2);
    f->ckDestacarLancamentos->SetChecked(true);
    // The spaces around both texts are there to be trimmed: the centre must receive "NF 123", with
    // its inner space kept, and "tarifa".
    f->edDocumento->setText(QStringLiteral("  NF 123  "));
    f->edComplemento->setText(QStringLiteral(" tarifa "));
    f->edValorMinimo->SetValor(Currency::parse(QStringLiteral("10,50")));
    f->edValorMaximo->SetValor(Currency::parse(QStringLiteral("999,99")));
    f->ckConciliado->SetChecked(false);
    f->rgSinais->SetItemIndex(2);
    d.screenshot(QStringLiteral("FiltroCentralConciliacoes"));

    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    CentralFiltroStub *central = CentralFiltroStub::ultima();
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->dono.data(), f) << "the filter owns the centre";
    const TListaObj &lista = central->recebida;
    // The positions are a contract with the centre: 0 holds the parameters object, 1 the company
    // field, 2 the initial date and 3 the final date. The last three are the filter's own
    // controls, not copies, hence the comparison of pointers.
    ASSERT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista.Obj(1), f->edCODEMP);
    EXPECT_EQ(lista.Obj(2), f->edDataIni);
    EXPECT_EQ(lista.Obj(3), f->edDataFim);
    auto *obj = lista.As<TParametersListObj>(0);
    ASSERT_NE(obj, nullptr);
    const TParametersList &p = obj->Parametros;
    EXPECT_EQ(p.Empresa, kEmpresa);
    EXPECT_EQ(p.ListaFiliais, QStringLiteral("1,4"));
    EXPECT_EQ(p.PlanoContas, 1);
    EXPECT_EQ(p.Conta, kClientes);
    EXPECT_EQ(p.DataIni, QDate(2024, 3, 1));
    EXPECT_EQ(p.DataFim, QDate(2024, 3, 31));
    EXPECT_EQ(p.Contabilizacao, 1);
    EXPECT_EQ(p.Conciliar, 2);
    EXPECT_EQ(p.Participante, 100);
    // Participant 103 is listed although it is from abroad: its stored number is the bare
    // 12345678, the same eight digits as the root of 100. The country decides whether the box may
    // be ticked, not who enters the list.
    EXPECT_EQ(p.Participantes, QStringLiteral("100,101,103"));
    EXPECT_EQ(p.CentroCusto, 5);
    // The display set mirrors the three boxes. With ckConciliado unticked, the two remaining
    // states are passed on.
    EXPECT_EQ(p.ExibirLancamentos, (TSetStatusConciliacao{scNaoConciliadoBase, scPendenteBase}));
    EXPECT_TRUE(p.DestacarConciliados);
    EXPECT_TRUE(p.BuscarParticipanteCNPJ);
    EXPECT_EQ(p.Documento, QStringLiteral("NF 123"));
    EXPECT_EQ(p.ValorMinimo, Currency::parse(QStringLiteral("10,50")));
    EXPECT_EQ(p.ValorMaximo, Currency::parse(QStringLiteral("999,99")));
    EXPECT_EQ(p.Complemento, QStringLiteral("tarifa"));
    EXPECT_EQ(p.Sinais, 2);
    EXPECT_EQ(p.Central, 0);
    // Opening a centre adds one to this user's count; the second centre opened below takes it to
    // 2.
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), 3, 4, kUsuario), 1);

    // The filter stays open; a second centre may be opened from it.
    f->edConta->SetValorInteger(kBanco);
    // Validating the bank account clears the participant and the root box, so the second set of
    // parameters must carry nothing over from the first.
    f->edConta->Validar();
    d.click(QStringLiteral("spOK"));
    ASSERT_NE(CentralFiltroStub::ultima(), central);
    const TParametersList &q = CentralFiltroStub::ultima()->recebida.As<TParametersListObj>(0)->Parametros;
    EXPECT_EQ(q.Conta, kBanco);
    EXPECT_EQ(q.Participante, 0) << "the bank controls no participant";
    EXPECT_TRUE(q.Participantes.isEmpty());
    EXPECT_FALSE(q.BuscarParticipanteCNPJ);
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), 3, 4, kUsuario), 2);
}

TEST_P(FiltroCentralConciliacoesTest, WithoutTheRootBoxTheListIsTheParticipantAlone)
{
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    preenche(f, kClientes);
    f->edParticipante->SetValorInteger(100);
    f->edParticipante->Validar();
    // The parameters are built directly, without pressing OK, so no centre is opened and no stub
    // is needed. The ticks are left as the filter loads them, which is why all three companies and
    // all three states are expected.
    const TParametersList p = f->CriaParametros();
    EXPECT_EQ(p.Participantes, QStringLiteral("100"));
    EXPECT_FALSE(p.BuscarParticipanteCNPJ);
    EXPECT_EQ(p.ListaFiliais, QStringLiteral("1,2,4")) << "every branch ticked on load";
    EXPECT_EQ(p.ExibirLancamentos, (TSetStatusConciliacao{scConciliadoBase, scNaoConciliadoBase, scPendenteBase}));
}

TEST_P(FiltroCentralConciliacoesTest, WithoutACentreRegisteredTheLauncherAnswersAndNothingIsCounted)
{
    // Leaves the centre's name without a class. The answer must be one message that names the
    // missing class, and the count must stay at zero, so a failed opening uses up nothing.
    trocaCentral(false);
    ScreenDriver d;
    TfrFiltroCentralConciliacoes *f = abre(d);
    preenche(f);
    d.click(QStringLiteral("spOK"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs.first().contains(QStringLiteral("TfrCentralConciliacoes"))) << msgs.first().toStdString();
    EXPECT_EQ(TResourceCountQZM::Quantidade(conn(), 3, 4), 0);
}

// --- participants of one CNPJ root --------------------------------------------------------------

TEST(RaizCNPJ, IsTheFirstEightDigitsWhateverThePunctuation)
{
    // Digits are taken in order and everything else is skipped, spaces included. At least eight
    // are needed: "1234567" has seven and gives an empty root, while the CPF's eleven digits give
    // the first eight, 12345678.
    const struct {
        const char *documento;
        const char *raiz;
    } casos[] = {
        {"12.345.678/0001-95", "12345678"},
        {"12345678000195", "12345678"},
        {" 12 345 678 0001 95", "12345678"},
        {"123.456.789-09", "12345678"},  // a CPF has a root too
        {"1234567", ""},
        {"", ""},
        {"ABC", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RaizCNPJ(QString::fromLatin1(c.documento)), QString::fromLatin1(c.raiz)) << c.documento;
}

TEST_P(FiltroCentralConciliacoesTest, TheRootListMatchesBothStoredFormats)
{
    // Participant 106 has the digits 01234567800010, where 12345678 begins at the second digit, so
    // a search for the root anywhere in the number would wrongly bring it in. Its own root is
    // 01234567. Participant 107 has three digits and therefore no root.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER, BDCODPAIS) VALUES "
                                     "(105, 'Alfa Sul', '12.345.678/0003-57', 30), "
                                     // the same digits further on are another root
                                     "(106, 'Omega', '01.234.567/8000-10', 30), "
                                     "(107, 'Curto', '123', 30)"));
    // A participant with no root, whether the number is null or too short, still gets a list with
    // its own code, so a filter by participant stays in force. Just code 0, meaning no
    // participant, gives an empty list.
    const struct {
        const char *caso;
        int participante;
        const char *lista;
    } casos[] = {
        {"punctuated: the bare one and the other branch come too", 100, "100,101,103,105"},
        {"bare: the punctuated ones come too", 101, "100,101,103,105"},
        {"a root of its own", 102, "102"},
        {"no tax number: the participant alone", 104, "104"},
        {"too short to have a root: the participant alone", 107, "107"},
        {"no participant", 0, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ParticipantesMesmaRaizCNPJ(conn(), c.participante), QString::fromLatin1(c.lista)) << c.caso;
}

// Creates the TEST_P cases for each database backend. The RaizCNPJ test is a plain TEST without a
// database and runs once.
ZORV_ON_EACH_BACKEND(FiltroCentralConciliacoesTest);

} // namespace zorv::test

#include "FiltroCentralConciliacoesTest.moc"
