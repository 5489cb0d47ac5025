// The referential mapping of a chart (plan 10 of the entry-store fixture)
// onto the referential plans: the catalogue, the mapping writes, the grid's
// list with its filters, the six checks and the company's registration.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/CadastroEmpresaReferencial.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECF_PADRAOMGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECFMGR.h"
#include "platform/accounting/ValidacaoPreparacaoReferencial.h"

#include <QSet>

namespace zorv::test {
namespace {

// Accounts the referential fixture adds to plan 10.
enum : int {
    kCapital = 61,      // "3"  equity, analytic
    kComodato = 71,     // "8"  compensation (BDCTACOMP TRUE), analytic
    kContaNova = 81,    // "9"  asset, registered on 2024-02-01, analytic
};
// Accounts of referential plan 1 (migration data).
enum : int {
    rCaixa = 5,            // 1.01.01.01.01 group 1
    rBancos = 7,           // group 1
    rClientes = 12,        // group 1
    rFornecedores = 76,    // group 2
    rCapital = 106,        // group 3
    rVendas = 124,         // group 4
    rOutrosTributos = 134, // valid 2014 to 2018
    rSimples = 135,        // valid from 2019
    rAluguel = 147,        // group 4
    rRural = 182,          // 3.1.01.01.01 group 4, rural activities
};
constexpr int kAno = 2024;

class ReferencialTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        const struct {
            int code;
            const char *cl, *name;
            int group;
            const char *comp;
            QVariant cadastro;
        } extra[] = {
            {kCapital, "3", "Capital", 2, "FALSE", QVariant()},
            {kComodato, "8", "Bens em comodato", 5, "TRUE", QVariant()},
            {kContaNova, "9", "Conta nova", 0, "FALSE", QDate(2024, 2, 1)},
        };
        for (const auto &a : extra)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, "
                                     "BDNIVEL, BDCTACOMP, BDDATACADCTA) VALUES (10, ?, ?, ?, 1, ?, 1, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.group, QString::fromLatin1(a.comp),
                       a.cadastro});
        ecf = std::make_unique<TPLANOS_TPLA_ECFMGR>(nullptr, QString(), QStringLiteral("tbPLANOS_TPLA_ECF"));
        ecf->SetConnection(&c);
    }
    void TearDown() override
    {
        ecf.reset();
        EntriesTest::TearDown();
    }

    // Writes a column as the grid does; answers what the manager left in
    // the replication flag.
    bool grava(int conta, const char *coluna, const QString &valor, bool replicar = false, bool apagar = false,
               int planoRef = 1, int ano = kAno, bool sobrescrever = true)
    {
        const QString cl = Sql::scalar(conn(), QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 10 AND "
                                                              "BDCODTPLA = ?"),
                                       {conta})
                               .toString();
        ecf->UpdateCampoContaECF(planoRef, ano, 10, conta, cl, QString::fromLatin1(coluna), valor, replicar, apagar,
                                 sobrescrever);
        return replicar;
    }
    void mapeia(int conta, int grupo, int contaRef, int planoRef = 1, int ano = kAno)
    {
        if (grupo)
            grava(conta, "BDCODGRUPOCTA", QString::number(grupo), false, false, planoRef, ano);
        if (contaRef)
            grava(conta, "BDCODTPLAREF", QString::number(contaRef), false, false, planoRef, ano);
    }
    // "group/account" of the stored row; "-" for no row, "" for a null part.
    QString mapa(int conta, int planoRef = 1, int ano = kAno)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODGRUPOCTA, BDCODTPLAREF FROM PLANOS_TPLA_ECF WHERE BDANO = ? AND "
                                                "BDCODPLAPADRAO = 10 AND BDCODTPLA = ? AND BDCODPLAPADRAOREF = ?"),
                                 {ano, conta, planoRef});
        if (!q.next())
            return QStringLiteral("-");
        auto texto = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        return texto(0) + QLatin1Char('/') + texto(1);
    }
    // The codes of the open list, in its order.
    QList<int> codigos()
    {
        QList<int> out;
        for (ecf->First(); !ecf->EOF(); ecf->Next())
            out << ecf->FN("BDCODTPLA").AsInteger();
        return out;
    }
    void lanca(int emp, const QDate &d, int deb, int cre, const char *valor)
    {
        Lancamento l = entry(emp, d, deb, cre, valor);
        mgr->Lancar(l);
    }

    std::unique_ptr<TPLANOS_TPLA_ECFMGR> ecf;
};

// ---- catalogue -------------------------------------------------------------------

TEST_P(ReferencialTest, TheTenPlansInFileOrderWithTheNamesTheTaxationCheckLooksUp)
{
    const TArrayOfArrayOfString lista = TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(conn());
    ASSERT_EQ(lista.size(), 10);
    const char *const nomes[] = {"PJ em Geral", "PJ em Geral - Lucro Presumido", "Financeiras", "Seguradoras",
                                 "Imunes e isentas em geral", "Financeiras - Imunes e Isentas",
                                 "Seguradoras - Imunes e Isentas", "Entidades Fechadas de Previdência Complementar",
                                 "Partidos Políticos", "Financeiras - Lucro Presumido"};
    for (int i = 0; i < 10; ++i) {
        // The item index + 1 is the plan code and the file's COD_PLAN_REF.
        EXPECT_EQ(lista[i][TPLANO_PADRAO_ECFMGR::lcCodigo].toInt(), i + 1);
        EXPECT_EQ(lista[i][TPLANO_PADRAO_ECFMGR::lcCodExp].toInt(), i + 1);
        EXPECT_EQ(lista[i][TPLANO_PADRAO_ECFMGR::lcNome], QString::fromUtf8(nomes[i]));
        EXPECT_FALSE(lista[i][TPLANO_PADRAO_ECFMGR::lcApelido].isEmpty());
    }
    EXPECT_EQ(TPLANO_PADRAO_ECFMGR::NomePlano(lista, 2), QStringLiteral("PJ em Geral - Lucro Presumido"));
    EXPECT_EQ(TPLANO_PADRAO_ECFMGR::NomePlano(lista, 11), QString());
    // The six groups with their file codes.
    QStringList grupos;
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODGRUPOCTA, BDCODGRUPOCTAEXP FROM TGRUPOCTA_ECF ORDER BY 1"));
    while (q.next())
        grupos << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    EXPECT_EQ(grupos.join(QLatin1Char(' ')), QStringLiteral("1:1 2:2 3:3 4:4 5:5 6:9"));
}

TEST_P(ReferencialTest, TheReferentialChartOfAYearHoldsOnlyTheAccountsValidThatYear)
{
    TPLANOS_TPLA_ECF_PADRAOMGR rpa(nullptr, QString(), QStringLiteral("tbPLANOS_TPLA_ECF_PADRAO"));
    rpa.SetConnection(&conn());
    ASSERT_TRUE(rpa.GetConsulta(1, 2018, 0));
    EXPECT_TRUE(rpa.FindKey(rOutrosTributos));
    EXPECT_FALSE(rpa.FindKey(rSimples));
    ASSERT_TRUE(rpa.GetConsulta(1, kAno, 0));
    ASSERT_TRUE(rpa.FindKey(QStringLiteral(" 135 ")));
    EXPECT_EQ(rpa.FN("BDCTALON").AsString(), QStringLiteral("3.01.01.03.07"));
    EXPECT_EQ(rpa.FN("BDNOME").AsString(), QStringLiteral("Contas de Resultado"));
    // A code not in the year leaves the cursor where it was.
    const int antes = rpa.GetRecNo();
    EXPECT_FALSE(rpa.FindKey(rOutrosTributos));
    EXPECT_FALSE(rpa.FindKey(QStringLiteral("abc")));
    EXPECT_EQ(rpa.GetRecNo(), antes);
    EXPECT_FALSE(rpa.GetConsulta(3, kAno, 0)); // a plan whose chart is not loaded

    EXPECT_EQ(TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(conn(), QStringLiteral("bdgrpcta"), 1, rCapital).toInt(), 3);
    EXPECT_TRUE(TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(conn(), QStringLiteral("BDGRPCTA"), 1, 9999).isNull());
    EXPECT_THROW(TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(conn(), QStringLiteral("BDGRPCTA FROM X; --"), 1, 5),
                 EDatabase);

    // The search of referential accounts lists the accounts of the year only.
    const LookupKind &k = lookupKind(tcContasPlanoReferencialECF);
    ASSERT_TRUE(k.available());
    auto achados = [&](int ano, int codigo) {
        const LookupStatement st = lookupStatement(k, ano, codigo);
        QSqlQuery r = Sql::query(conn(), st.sql, st.params);
        int n = 0;
        while (r.next())
            ++n;
        return n;
    };
    EXPECT_EQ(achados(2018, rOutrosTributos), 2); // plans 1 and 2; the edit's reference filter keeps one
    EXPECT_EQ(achados(2019, rOutrosTributos), 0);
    EXPECT_EQ(achados(2019, rSimples), 2);
    EXPECT_EQ(achados(2018, rSimples), 0);
}

// ---- writing the mapping ---------------------------------------------------------

TEST_P(ReferencialTest, AWriteCreatesTheRowThenChangesOnlyItsColumn)
{
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("-"));
    EXPECT_FALSE(grava(kCaixa, "BDCODGRUPOCTA", QStringLiteral("1"), true)); // analytic: nothing to replicate
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/"));
    grava(kCaixa, "BDCODTPLAREF", QString::number(rCaixa));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/5"));
    grava(kCaixa, "bdcodtplaref", QString::number(rBancos));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/7"));
    // Other years and plans are other rows.
    EXPECT_EQ(mapa(kCaixa, 2), QStringLiteral("-"));
    EXPECT_EQ(mapa(kCaixa, 1, kAno + 1), QStringLiteral("-"));
    // An empty value clears the column alone.
    grava(kCaixa, "BDCODTPLAREF", QString());
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/"));
}

TEST_P(ReferencialTest, ATitleAccountPassesItsValueToTheAccountsBelowIt)
{
    mapeia(kBanco, 2, 0); // already prepared, differently
    // "1.1.01" reaches 1.1.01.001 and 1.1.01.002, not 1.1.02 nor 1.1.
    EXPECT_TRUE(grava(kCaixaBancos, "BDCODGRUPOCTA", QStringLiteral("1"), true, false, 1, kAno, false));
    EXPECT_EQ(mapa(kCaixaBancos), QStringLiteral("1/"));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/"));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("2/")); // kept: only empty ones were filled
    EXPECT_EQ(mapa(kClientes), QStringLiteral("-"));
    EXPECT_EQ(mapa(2), QStringLiteral("-"));

    EXPECT_TRUE(grava(kCaixaBancos, "BDCODGRUPOCTA", QStringLiteral("1"), true));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("1/")); // overwritten

    // Replication off: the title alone.
    EXPECT_FALSE(grava(kCaixaBancos, "BDCODTPLAREF", QString::number(rCaixa), false));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/"));
    // A referential account skips the accounts below in groups 05 and 09.
    mapeia(kBanco, 5, 0);
    EXPECT_TRUE(grava(kCaixaBancos, "BDCODTPLAREF", QString::number(rCaixa), true));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/5"));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("5/"));
    // A title with nothing below it reports no replication.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, "
                                     "BDNIVEL) VALUES (10, 90, '1.9', 'Título vazio', 0, 0, 2)"));
    EXPECT_FALSE(grava(90, "BDCODGRUPOCTA", QStringLiteral("1"), true));
}

TEST_P(ReferencialTest, ClearingTheGroupWithTheDeleteFlagTakesTheReferentialAccountToo)
{
    mapeia(kCaixa, 1, rCaixa);
    mapeia(kBanco, 1, rBancos);
    grava(kCaixa, "BDCODGRUPOCTA", QString(), false, true);
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("/"));
    // Without the flag another group keeps the account…
    grava(kBanco, "BDCODGRUPOCTA", QStringLiteral("2"));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("2/7"));
    // …except a group that takes none.
    grava(kBanco, "BDCODGRUPOCTA", QStringLiteral("6"));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("6/"));
}

TEST_P(ReferencialTest, RefusedWritesLeaveEverythingAsItWas)
{
    mapeia(kCaixa, 5, 0);
    ecf->MarcarValidado(conn(), 10, kAno, 1);
    const struct {
        int conta;
        const char *coluna;
        const char *valor;
    } casos[] = {
        {kCaixa, "BDANO", "2025"},                // not a column the grid writes
        {kCaixa, "BDCODGRUPOCTA; DELETE", "1"},   // nor text around one
        {kBanco, "BDCODGRUPOCTA", "7"},           // no such group
        {kBanco, "BDCODGRUPOCTA", "x"},           // not a code
        {kBanco, "BDCODTPLAREF", "9999"},         // not in the plan
        {kCaixa, "BDCODTPLAREF", "5"},            // group 05 takes no account
        {999, "BDCODGRUPOCTA", "1"},              // not in the chart
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.coluna);
        bool replicar = true;
        EXPECT_THROW(ecf->UpdateCampoContaECF(1, kAno, 10, k.conta, QString(), QString::fromLatin1(k.coluna),
                                              QString::fromLatin1(k.valor), replicar, false, true),
                     EDatabase);
    }
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("5/"));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("-"));
    EXPECT_TRUE(ecf->VerificarValidacaoContas(10, kAno, 1));
}

TEST_P(ReferencialTest, AnyChangeAsksForTheMappingToBeValidatedAgain)
{
    mapeia(kCaixa, 1, rCaixa);
    mapeia(kCaixa, 1, rCaixa, 2);
    EXPECT_FALSE(ecf->VerificarValidacaoContas(10, kAno, 1));
    ecf->MarcarValidado(conn(), 10, kAno, 1);
    ecf->MarcarValidado(conn(), 10, kAno, 2);
    EXPECT_TRUE(ecf->VerificarValidacaoContas(10, kAno, 1));
    // Writing another account clears the flag of the whole chart/plan/year.
    mapeia(kBanco, 1, 0);
    EXPECT_FALSE(ecf->VerificarValidacaoContas(10, kAno, 1));
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDVALIDARPLANOREF FROM PLANOS_TPLA_ECF WHERE BDCODTPLA = ? AND "
                                                   "BDCODPLAPADRAOREF = 1"),
                            {kCaixa})
                    .isNull());
    EXPECT_TRUE(ecf->VerificarValidacaoContas(10, kAno, 2)); // another plan keeps its flag

    EXPECT_TRUE(ecf->SelectExistsPreparacao(10, 1, kAno));
    EXPECT_EQ(ecf->ExcluirPreparacao(10, 1, kAno), 2);
    EXPECT_FALSE(ecf->SelectExistsPreparacao(10, 1, kAno));
    EXPECT_TRUE(ecf->SelectExistsPreparacao(10, 2, kAno));
}

// Two sessions on one database: each write touches only its own column and
// reads the account as it is stored.
class ReferencialSessoesTest : public ReferencialTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File;
        return o;
    }
};

TEST_P(ReferencialSessoesTest, AnotherSessionsChangeToTheOtherColumnIsKept)
{
    // This session lists the account without group…
    ecf->GetConsultaPlanoEmpresa(10, kAno, 1, {}, true, QString(), 0);
    ASSERT_TRUE(ecf->SearchKey(QStringLiteral("BDCODTPLA"), {kCaixa}));
    EXPECT_TRUE(ecf->FN("BDCODGRUPOCTA").AsVariant().isNull());
    {
        // …another gives it a group and makes its title an analytic account…
        std::unique_ptr<Connection> outra = db().connect();
        TPLANOS_TPLA_ECFMGR mgr2(nullptr, QString(), QStringLiteral("tbPLANOS_TPLA_ECF"));
        mgr2.SetConnection(outra.get());
        bool replicar = false;
        mgr2.UpdateCampoContaECF(1, kAno, 10, kCaixa, QStringLiteral("1.1.01.001"), QStringLiteral("BDCODGRUPOCTA"),
                                 QStringLiteral("1"), replicar, false, true);
        Sql::exec(*outra, QStringLiteral("UPDATE PLANOS_TPLA SET BDTIPCTA = 1 WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
                  {kCaixaBancos});
    }
    // …and this session's referential account joins that group.
    grava(kCaixa, "BDCODTPLAREF", QString::number(rCaixa));
    EXPECT_EQ(mapa(kCaixa), QStringLiteral("1/5"));
    // The kind read at the write decides: no longer a title, nothing replicated.
    EXPECT_FALSE(grava(kCaixaBancos, "BDCODGRUPOCTA", QStringLiteral("2"), true));
    EXPECT_EQ(mapa(kBanco), QStringLiteral("-"));
}

ZORV_ON_EACH_BACKEND(ReferencialSessoesTest);

// ---- the grid's list ------------------------------------------------------------

TEST_P(ReferencialTest, TheListShowsEveryAccountWithItsMappingAndNarrowsByTypedFilters)
{
    mapeia(kCaixa, 1, rCaixa);
    mapeia(kBanco, 1, 0);
    mapeia(kComodato, 5, 0);
    mapeia(kVendas, 4, rOutrosTributos);
    mapeia(kClientes, 1, rClientes, 1, kAno - 1); // another year is not this list's

    const TComandoSql todas = ecf->GetConsultaPlanoEmpresa(10, kAno, 1, {}, true, QString(), 0);
    EXPECT_EQ(ecf->RecordCount(), 16);
    EXPECT_EQ(codigos().first(), kAtivo); // by classification
    ASSERT_TRUE(ecf->SearchKey(QStringLiteral("BDCODTPLA"), {kVendas}));
    EXPECT_EQ(ecf->FN("BDNOMEGRUPO").AsString(), QStringLiteral("Contas de Resultado"));
    EXPECT_EQ(ecf->FN("BDCODGRUPOCTAEXP").AsInteger(), 4);
    EXPECT_EQ(ecf->FN("BDCONTAREF").AsInteger(), rOutrosTributos);
    EXPECT_EQ(ecf->FN("BDCTALONREF").AsString(), QStringLiteral("3.01.01.03.06"));
    EXPECT_EQ(ecf->FN("BDNOMCTAREF").AsString(), QStringLiteral("(-) Outros tributos sobre a receita"));
    EXPECT_EQ(ecf->FN("BDDTFIMVALIDADE").AsDate(), QDate(2018, 12, 31));
    ASSERT_TRUE(ecf->SearchKey(QStringLiteral("BDCODTPLA"), {kClientes}));
    EXPECT_TRUE(ecf->FN("BDCODGRUPOCTA").AsVariant().isNull());
    // The statement handed back runs again to the same rows.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM (") + todas.corpo + QStringLiteral(") Q"), todas.params)
                  .toInt(),
              16);
    EXPECT_EQ(ecf->GetSelectPlanoEmpresa(10, kAno, 1).sql(), todas.sql());

    TFiltroPlanoEmpresaECF uma;
    uma.conta = kBanco;
    ecf->GetConsultaPlanoEmpresa(10, kAno, 1, uma, true, QString(), 0);
    EXPECT_EQ(codigos(), QList<int>{kBanco});

    // Not prepared: analytic, without group, or with a group that needs an
    // account and has none (Banco); Comodato's group 05 needs none.
    ecf->GetConsultaPlanoEmpresa(10, kAno, 1, TPLANOS_TPLA_ECFMGR::GetFiltroPadrao(), true, QString(), 0);
    EXPECT_EQ(codigos(), (QList<int>{kBanco, kClientes, kFornecedores, kCapital, kAluguel, kSalarios, kContaNova}));

    TFiltroPlanoEmpresaECF semGrupo;
    semGrupo.somenteSemGrupo = true;
    ecf->GetConsultaPlanoEmpresa(10, kAno, 1, semGrupo, true, QString(), 0);
    EXPECT_FALSE(codigos().contains(kCaixa));
    EXPECT_TRUE(codigos().contains(kAtivo));
    EXPECT_FALSE(codigos().contains(kComodato));
}

TEST_P(ReferencialTest, ZeroedAccountsAreThoseWithoutBalanceInTheYearForTheCompanies)
{
    lanca(1, QDate(2024, 3, 5), kCaixa, kVendas, "100,00");
    // Company 2: a supplier paid off within 2023 and a rent still open at its end.
    lanca(2, QDate(2023, 5, 2), kBanco, kFornecedores, "50,00");
    lanca(2, QDate(2023, 6, 2), kFornecedores, kBanco, "50,00");
    lanca(2, QDate(2023, 7, 2), kAluguel, kFornecedores, "20,00");

    auto lista = [&](int ano, const QString &empresas, int ajuste = 0) {
        ecf->GetConsultaPlanoEmpresa(10, ano, 1, {}, false, empresas, ajuste);
        return codigos();
    };
    EXPECT_EQ(lista(kAno, QStringLiteral("1")), (QList<int>{kAtivo, 2, kCaixaBancos, kCaixa, 6, kVendas}));
    EXPECT_EQ(lista(kAno, QStringLiteral("1"), kSalarios), (QList<int>{kAtivo, 2, kCaixaBancos, kCaixa, 6, kVendas, kSalarios}));
    // 2024 for company 2: the balances brought from 2023 only; the bank was
    // paid off.
    EXPECT_EQ(lista(kAno, QStringLiteral("2")), (QList<int>{4, kFornecedores, 7, kAluguel}));
    // 2023: the bank moved in the year, even ending at zero.
    EXPECT_EQ(lista(2023, QStringLiteral("2")), (QList<int>{kAtivo, 2, kCaixaBancos, kBanco, 4, kFornecedores, 7, kAluguel}));
    EXPECT_EQ(lista(kAno, QStringLiteral(" 1, 2 ")).size(), 10);
    EXPECT_EQ(lista(2022, QStringLiteral("1,2")), QList<int>{});
    // Without companies nothing is left out.
    EXPECT_EQ(lista(kAno, QString()).size(), 16);
    EXPECT_THROW(lista(kAno, QStringLiteral("1) OR (1=1")), EDatabase);
}

// ---- the checks ------------------------------------------------------------------

class ValidacaoReferencialTest : public ReferencialTest {
protected:
    // One account per finding (Conta nova is reported twice: it was never
    // prepared and has no mapping this year).
    void preparaCasos(int planoRef)
    {
        mapeia(kCaixa, 1, rCaixa, planoRef);             // right
        mapeia(kVendas, 4, rRural, planoRef);            // 1: rural
        mapeia(kFornecedores, 1, rCaixa, planoRef);      // 2: liability in the assets group
        mapeia(kBanco, 1, rFornecedores, planoRef);      // 3: account of another group
        mapeia(kComodato, 6, 0, planoRef);               // 4: compensation outside 05
        mapeia(kClientes, 0, rClientes, planoRef);       // 6a: account without group
        mapeia(kAluguel, 4, 0, planoRef);                // 6b: group without account
        mapeia(kCapital, 1, rCaixa, planoRef);           // equity: never reported by 2
        // kSalarios and kContaNova: no row (6c); titles: no row, not reported.
    }
    static QString resumo(const TResultadoValidacaoReferencial &r)
    {
        QStringList out;
        for (const TInconsistenciaReferencial &i : r.inconsistencias)
            out << QStringLiteral("%1:%2").arg(i.passo).arg(i.codigo);
        return out.join(QLatin1Char(' '));
    }
};

TEST_P(ValidacaoReferencialTest, SixChecksInOrderWithTheirExactMessages)
{
    preparaCasos(1);
    QStringList progresso;
    const TResultadoValidacaoReferencial r =
        ValidarPreparacaoReferencial(conn(), 10, 1, kAno, [&](int pos, const QString &texto) {
            progresso << QString::number(pos) + QLatin1Char(' ') + texto;
            return true;
        });
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(resumo(r), QStringLiteral("1:41 2:21 3:12 4:71 5:81 6:13 6:51 6:52 6:81"));
    EXPECT_EQ(progresso, (QStringList{
                             QStringLiteral("1 Verificando Inconsistências Contas Rurais..."),
                             QStringLiteral("2 Verificando Inconsistências Plano Referencial X Plano de Contas..."),
                             QStringLiteral("3 Verificando Inconsistências Plano Referencia X Contas do Plano Ref. ..."),
                             QStringLiteral("4 Verificando Inconsistências Contas de Compensação..."),
                             QStringLiteral("6 Verificando Inconsistências Contas sem Preparação..."),
                             QStringLiteral("5 Verificando Inconsistências Grupo ou Conta sem Preparação..."),
                             QStringLiteral("7 Verificando Inconsistências..."),
                         }));
    ASSERT_EQ(r.inconsistencias.size(), 9);
    const QStringList esperadas = {
        QStringLiteral("A Conta contábil 41-4.1-Vendas, preparada para uma Conta referencial ECD/ECF do grupo de Atividades "
                       "Rurais. Verifique e ajuste a preparação!"),
        QStringLiteral("Conta contábil 21-2.1-Fornecedores, está preparada para o grupo referencial \"01-Ativo\", porém no plano "
                       "de contas contábil o grupo é \"Passivo\".  Verifique se a preparação está correta!"),
        QStringLiteral("Para a Conta contábil 12-1.1.01.002-Banco, a Conta referencial ECD/ECF preparada não pertence ao Grupo "
                       "referencial preparado. Verifique e ajuste a preparação!"),
        QStringLiteral("A Conta contábil 71-8-Bens em comodato, está marcada com a opção \"Conta de compensação\" no plano de "
                       "contas contábil e no Grupo referencial não está preparada como 05-Contas de compensação. Verifique e "
                       "ajuste a preparação!"),
        QStringLiteral("Conta contábil 81-9-Conta nova, não possui preparação informada. Verifique e ajuste a preparação!"),
        QStringLiteral("Conta contábil 13-1.1.02-Clientes, está preparada com a conta referencial \"1.01.02.01.01-Clientes, \" "
                       "porém não possui referencial informado. Verifique e ajuste a preparação!"),
        QStringLiteral("Conta contábil 51-5.1-Aluguel, está preparada para o grupo referencial \"Contas de Resultado\", porém "
                       "não possui conta referencial informada. Verifique e ajuste a preparação!"),
        QStringLiteral("Conta contábil 52-5.2-Salários, não possui referencial informado. Verifique e ajuste a preparação!"),
        QStringLiteral("Conta contábil 81-9-Conta nova, não possui referencial informado. Verifique e ajuste a preparação!"),
    };
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(r.inconsistencias[i].mensagem, esperadas[i]) << i;
    EXPECT_EQ(r.inconsistencias[2].classificacao, QStringLiteral("1.1.01.002"));
    EXPECT_EQ(r.inconsistencias[2].nome, QStringLiteral("Banco"));
}

TEST_P(ValidacaoReferencialTest, EdgeCasesOfTheChecks)
{
    // A plan without rural activities is not checked for them, even with an
    // account under 3.1.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_ECF_PADRAO (BDCODPLAPADRAOREF, BDCODTPLAREF, BDCTALON, BDNOMCTA, "
                                     "BDTIPCTA, BDGRPCTA) VALUES (3, 900, '3.1.01.01.01', 'Rural', 1, 4)"));
    mapeia(kVendas, 4, 900, 3);
    QList<int> posicoes;
    const auto r3 = ValidarPreparacaoReferencial(conn(), 10, 3, kAno, [&](int pos, const QString &) {
        posicoes << pos;
        return true;
    });
    EXPECT_EQ(posicoes, (QList<int>{2, 3, 4, 6, 5, 7}));
    EXPECT_FALSE(resumo(r3).contains(QStringLiteral("1:")));
    // The same account under plan 2 is reported.
    mapeia(kVendas, 4, rRural, 2);
    EXPECT_TRUE(resumo(ValidarPreparacaoReferencial(conn(), 10, 2, kAno)).startsWith(QStringLiteral("1:41")));

    // Equity mapped to any group is never reported by check 2; a synthetic
    // account without a row is never reported by check 6.
    for (int g : {1, 2, 4, 6}) {
        mapeia(kCapital, g, 0);
        const auto r = ValidarPreparacaoReferencial(conn(), 10, 1, kAno);
        QSet<int> contas;
        for (const TInconsistenciaReferencial &i : r.inconsistencias) {
            EXPECT_FALSE(i.passo == 2 && i.codigo == kCapital) << g;
            contas.insert(i.codigo);
        }
        EXPECT_TRUE(contas.contains(kSalarios)); // analytic without a row
        for (int titulo : {int(kAtivo), 2, int(kCaixaBancos), 4, 6, 7})
            EXPECT_FALSE(contas.contains(titulo)) << titulo;
    }

    // An account prepared in another year or plan is not "never prepared".
    mapeia(kContaNova, 1, rCaixa, 2, kAno - 1);
    EXPECT_FALSE(resumo(ValidarPreparacaoReferencial(conn(), 10, 1, kAno)).contains(QStringLiteral("5:81")));
}

TEST_P(ValidacaoReferencialTest, CancellingStopsBeforeTheNextCheckAndMarkingIsSeparate)
{
    preparaCasos(1);
    const auto r = ValidarPreparacaoReferencial(conn(), 10, 1, kAno, [](int pos, const QString &) { return pos < 3; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(resumo(r), QStringLiteral("1:41 2:21"));
    // Marked validated even with findings, and the flag holds until a change.
    EXPECT_FALSE(TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(conn(), 10, kAno, 1));
    TPLANOS_TPLA_ECFMGR::MarcarValidado(conn(), 10, kAno, 1);
    EXPECT_TRUE(TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(conn(), 10, kAno, 1));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA_ECF WHERE BDVALIDARPLANOREF = 1")).toInt(), 8);
}

// ---- the company's registration --------------------------------------------------

TEST_P(ReferencialTest, TheRegistrationValidInDecemberOfTheYear)
{
    Connection &c = conn();
    for (const auto &[ref, planoRef] : {std::pair{202301, 1}, std::pair{202407, 2}, std::pair{202501, 5}})
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF) "
                                    "VALUES (1, ?, 'Empresa 1 Ltda', 10, ?)"),
                  {ref, planoRef});
    Sql::exec(c, QStringLiteral("INSERT INTO TENQFED (BDCODEMP, BDREFEMP, BDFORMATRIBUTACAO) VALUES (1, 202407, 1)"));

    const auto r = CarregaInformacoesEmpresaReferencial(c, 1, 2024);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->BDREFEMP, 202407);
    EXPECT_EQ(r->BDNOMEMP, QStringLiteral("Empresa 1 Ltda"));
    EXPECT_EQ(r->BDCODPLAPADRAO, 10);
    EXPECT_EQ(r->BDNOMEPLANO, QStringLiteral("Plano de teste"));
    EXPECT_EQ(r->BDCODPLAPADRAOREF, 2);
    EXPECT_EQ(r->BDAPELIDO, QStringLiteral("PJ GERAL LP"));
    EXPECT_EQ(r->BDFORMATRIBUTACAO, ftLucroPres);

    const auto antes = CarregaInformacoesEmpresaReferencial(c, 1, 2023);
    ASSERT_TRUE(antes.has_value());
    EXPECT_EQ(antes->BDCODPLAPADRAOREF, 1);
    EXPECT_EQ(antes->BDFORMATRIBUTACAO, ftNone);
    EXPECT_FALSE(CarregaInformacoesEmpresaReferencial(c, 1, 2022).has_value());
    EXPECT_FALSE(CarregaInformacoesEmpresaReferencial(c, 2, 2024).has_value());
}

// ---- the sample database -----------------------------------------------------------

class DemoReferencialTest : public DbBackendTest {};

TEST_P(DemoReferencialTest, TheSampleChartIsMappedWithThreeFindingsLeftToShow)
{
    DemoDatabase::create(conn(), [](Connection &, std::vector<Lancamento> &) {}, 202412);
    for (int ano : {2023, 2024}) {
        SCOPED_TRACE(ano);
        const auto r = ValidarPreparacaoReferencial(conn(), DemoDatabase::kChart, 1, ano);
        QStringList achados;
        for (const auto &i : r.inconsistencias)
            achados << QStringLiteral("%1:%2").arg(i.passo).arg(i.classificacao);
        EXPECT_EQ(achados.join(QLatin1Char(' ')), QStringLiteral("1:4.1.1.02.001 6:1.1.2.01.003 6:2.2.1.02.002"));
        // Every other analytic account has a group, and an account unless
        // its group takes none.
        EXPECT_EQ(Sql::scalar(conn(),
                              QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA P JOIN PLANOS_TPLA_ECF E ON "
                                             "E.BDCODPLAPADRAO = P.BDCODPLAPADRAO AND E.BDCODTPLA = P.BDCODTPLA "
                                             "WHERE P.BDTIPCTA = 1 AND E.BDANO = ? AND E.BDCODPLAPADRAOREF = 1 AND "
                                             "E.BDCODGRUPOCTA IS NOT NULL AND (E.BDCODTPLAREF IS NOT NULL OR "
                                             "E.BDCODGRUPOCTA = 5)"),
                              {ano})
                      .toInt(),
                  Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA WHERE BDTIPCTA = 1")).toInt() - 2);
    }
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODPLAPADRAOREF = 1")).toInt(), 4);
}

ZORV_ON_EACH_BACKEND(ReferencialTest);
ZORV_ON_EACH_BACKEND(ValidacaoReferencialTest);
ZORV_ON_EACH_BACKEND(DemoReferencialTest);

} // namespace
} // namespace zorv::test
