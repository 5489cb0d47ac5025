// From the sample company, the round of cost-centre splits and entry
// templates: the expense account's prepared split taken by an entry, a
// monthly template kept through its entry manager and imported into the
// next month; the kept cost-centre figures equal the entries' splits to the
// cent.

#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/TPlanilhasMGR.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"
#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPlanilhas.h"
#include "platform/accounting/DemoPlanilhas.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace zorv {
namespace {

// Runs one scenario on each database backend, over a sample database built up to January 2026,
// with each stage feeding the next. The proposed shares become the splits of a January entry and,
// unchanged, those of a template line; the code the template gets on commit then drives the import
// into February, and the key that returns leads to the imported entry. Balances are compared as
// raw integers, so no rounding can hide a missing cent. TearDown checks the company balances again
// while the connection is still there.
constexpr int kFimEmpresa = 1;
constexpr int kFimUltimoMes = 202601;

// Walks the sample chart for an exact classification match. 0 means no such account, which is why
// the test asserts that the expense code is above 0 before using it.
int fimAFimConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    return 0;
}

// The text takes a point as decimal separator, as in "333.33".
Currency fimAFimValor(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

class PlanilhasFimAFim : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base must run first, since the next line already uses conn().
        DbBackendTest::SetUp();
        DemoDatabase::create(conn(), kFimUltimoMes);
        Connection::setDefaultConnection(&conn());
        createFrameworkDataModules(&m_owner);
        new TdmZorvantaEmpresas(&m_owner);
        new TdmZorvantaConsultaEmpresas(&m_owner);
        hostGlobals().WP_CODIGOUSUARIO = 1;
    }
    void TearDown() override
    {
        // Must come before the base TearDown, as the check still reads through conn().
        ConfereSaldos(conn());
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }
    // Per cost centre: the kept debit movement of the account against the
    // sum of the entries' debit splits, both for the company.
    void confereCentros(int conta)
    {
        // Joins on company and key together, then keeps the debit side (BDDEBCRE 0) of entries
        // that debit this account. One row comes back per centre, with its amounts summed over all
        // dates.
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT R.BDCODTPCC, SUM(R.BDVALOR) FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L "
                                                "ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE WHERE R.BDCODEMP = ? AND "
                                                "R.BDDEBCRE = 0 AND L.BDDEBITO = ? GROUP BY R.BDCODTPCC"),
                                 {kFimEmpresa, conta});
        int centros = 0;
        while (q.next()) {
            ++centros;
            // COALESCE turns a centre without any kept balance into 0, so it fails the comparison
            // below as a plain difference instead of reading a null.
            const qint64 kept = Sql::scalar(conn(),
                                            QStringLiteral("SELECT COALESCE(SUM(BDVLRDEB), 0) FROM ZORV_SALDOS_CC WHERE BDCODEMP = ? "
                                                           "AND BDCODTPLA = ? AND BDCODTPCC = ?"),
                                            {kFimEmpresa, conta, q.value(0)})
                                    .toLongLong();
            EXPECT_EQ(kept, q.value(1).toLongLong()) << "centro " << q.value(0).toInt();
        }
        // With no splits found the loop would compare nothing and the check would pass; this makes
        // an empty result fail.
        EXPECT_GT(centros, 0);
    }

    // Being a fixture member, it is destroyed after TearDown, so what it still owns outlives the
    // test body.
    QObject m_owner;
};

TEST_P(PlanilhasFimAFim, RateioPreparadoLancamentoEPlanilhaImportadaNoMesSeguinte)
{
    const int plano = DemoDatabase::kChart;
    const int centros = DemoDatabase::kCostCentrePlan;
    const int energia = fimAFimConta(demoPlanilhas::kContaRateada);
    const int banco = fimAFimConta("1.1.1.02.001");
    ASSERT_GT(energia, 0);

    // 1. The prepared split of the sample's electricity expense (40/35/25),
    // proposed for an entry of 333.33 exactly as the apportionment editor
    // asks the entry manager: 133.33 + 116.67 + 83.33, closing on the value.
    TLancamentoMGR lancamentos(&m_owner);
    lancamentos.SetConnection(&conn());
    // The last argument is the side, 0 for debit; the lines come back carrying it and can go into
    // the entry as they are.
    const std::vector<RateioCentroCusto> proposta =
        lancamentos.getPreparacaoRateio(kFimEmpresa, energia, fimAFimValor("333.33"), 0);
    // ASSERT, not EXPECT: the lines below index three elements, and a shorter vector would be read
    // past its end.
    ASSERT_EQ(proposta.size(), 3u);
    // 40 % of 333.33 is 133.332, 35 % is 116.6655 and 25 % is 83.3325. To the cent they give
    // 133.33, 116.67 and 83.33, which add up to 333.33 with nothing left over.
    EXPECT_EQ(proposta[0].valor, fimAFimValor("133.33"));
    EXPECT_EQ(proposta[1].valor, fimAFimValor("116.67"));
    EXPECT_EQ(proposta[2].valor, fimAFimValor("83.33"));
    Lancamento l;
    l.empresa = kFimEmpresa;
    l.data = QDate(2026, 1, 20);
    l.debito = energia;
    l.credito = banco;
    l.valor = fimAFimValor("333.33");
    l.historico = 10;
    l.complemento = QStringLiteral("Energia de janeiro");
    l.rateios = proposta;
    lancamentos.Lancar(l);

    // 2. A monthly template on the sample's online configuration, its
    // electricity entry split as prepared, dated on the 31st.
    std::unique_ptr<TPlanilhasMGR> cabecalho(TPlanilhasMGR::CreateMgr(&m_owner, true));
    cabecalho->SetConnection(&conn());
    cabecalho->SelectVazio();
    cabecalho->Append();
    // Code 0 is a placeholder: with SetGerarCodigo(true) the manager assigns the real code, which
    // CodigoGravado gives after Commit. The template lines need that code, so the header is
    // committed first.
    cabecalho->FN("BDCODPLANILHA").SetValue(0);
    cabecalho->FN("BDAPELIDO").SetValue(QStringLiteral("ENERGIA"));
    cabecalho->FN("BDNOME").SetValue(QStringLiteral("Energia mensal"));
    cabecalho->FN("BDCODPLANOONLINE").SetValue(demoEncerramento::kPlanoOnline);
    cabecalho->FN("BDCODPLAPADRAO").SetValue(plano);
    cabecalho->FN("BDCODHIST").SetValue(DemoDatabase::kHistoryPlan);
    cabecalho->FN("BDCODCENTROS").SetValue(centros);
    cabecalho->SetGerarCodigo(true);
    cabecalho->Commit();
    const int planilha = cabecalho->CodigoGravado();
    ASSERT_GT(planilha, 0);

    std::unique_ptr<TLancamentoPlanilhaMGR> tlan(TLancamentoPlanilhaMGR::CreateMGR(&m_owner, true));
    tlan->SetConnection(&conn());
    tlan->getLancamentos(planilha);
    tlan->Append();
    tlan->FN("BDCODPLANILHA").SetAsInteger(planilha);
    tlan->FN("BDDATA").SetAsDate(QDate(2026, 1, 31));
    tlan->FN("BDDEBITO").SetAsInteger(energia);
    tlan->FN("BDCREDITO").SetAsInteger(banco);
    tlan->FN("BDVALOR").SetAsCurrency(fimAFimValor("333.33"));
    tlan->FN("BDCODTPHI").SetAsInteger(10);
    tlan->FN("BDCOMPL").SetAsString(QStringLiteral("Energia elétrica"));
    // The chart and history plan reach the line's manager through setters, not as fields of the
    // row, and are given before Post.
    tlan->SetCODPLAPADRAO(plano);
    tlan->SetCODHIST(DemoDatabase::kHistoryPlan);
    tlan->Post();
    // Chooses the debit side before the split manager is fetched; the rows appended below carry
    // the same 0 in BDDEBCRE.
    tlan->SetCentroCusto_DEBCRE(0);
    TLancamentoCCPlanilhaMGR *cc = tlan->getCentroCusto();
    for (const RateioCentroCusto &r : proposta) {
        cc->Append();
        cc->FN("BDCODPLANILHA").SetAsInteger(planilha);
        cc->FN("BDDEBCRE").SetAsInteger(0);
        cc->FN("BDCODTPCC").SetAsInteger(r.tpcc);
        cc->FN("BDCODCENTRO").SetAsInteger(centros);
        cc->FN("BDVALOR").SetAsCurrency(r.valor);
        // Worked back from the rounded share, not copied from the preparation: 133.33 of 333.33 is
        // about 39.9994 %, not 40.
        cc->FN("BDPERCENTUAL").SetAsCurrency(rateio::Percentual(fimAFimValor("333.33"), r.valor));
        cc->Post();
    }
    // The splits were only posted on their own manager; this single Commit stores them along with
    // the line, as the count below confirms.
    tlan->Commit();
    ASSERT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ?"), {planilha})
                  .toInt(),
              3);

    // 3. Imported into February: the 31st becomes 28/02.
    TInconsistencias_QZM inc;
    inc.SetSilencioso(true);
    TPlanilhas importa(planilha, kFimEmpresa, 202602, plano, centros, DemoDatabase::kHistoryPlan);
    ASSERT_TRUE(importa.exportaLancamentosPlanilha(&m_owner, &inc)) << inc.Texto().toStdString();
    // One template line must give one entry. ASSERT also protects front(), which is undefined on
    // an empty vector.
    ASSERT_EQ(importa.Resultado().chaves.size(), 1u);
    const qint64 chave = importa.Resultado().chaves.front();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDATA FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                          {kFimEmpresa, chave})
                  .toDate(),
              QDate(2026, 2, 28));
    // The sum does not filter by side. It equals the entry's value once because only the debit is
    // split; splits on the credit side too would double it.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT SUM(BDVALOR) FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                          {kFimEmpresa, chave})
                  .toLongLong(),
              fimAFimValor("333.33").raw());

    // 4. Cost-centre totals equal the entries to the cent.
    confereCentros(energia);
}

} // namespace

// A TEST_P body runs only when its suite is instantiated; this does so for the backends.
ZORV_ON_EACH_BACKEND(PlanilhasFimAFim);

} // namespace zorv
