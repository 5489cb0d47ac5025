// The inquiry of one side of an entry's splits: caption and rows by the
// pressed button's side, an entry without splits, the owner disabled while
// it is open, Esc closing it.

#include "tests/entries/RateioLanFixture.h"

#include "entries/uConsultaRateioLancamento.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QToolButton>

namespace zorv::test {
namespace {

// The tests share one path: post entries, point a manager at one of them, then open the dialog
// with that manager's dataset and a button that names the side. In each test the manager is
// declared before the driver, so it is destroyed after it and the dataset is still there while the
// screens go away.
class RateioLanConsultaTest : public RateioLanFixture {
protected:
    void SetUp() override
    {
        RateioLanFixture::SetUp();
        // SetUp runs before every test on each backend, but the registry is a single shared
        // object, so the class is registered only when an earlier test has not done it.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaRateioLancamento")))
            uConsultaRateioLancamento_Initialization();
    }
    // The opener's entry dataset, positioned on the entry.
    std::unique_ptr<TLancamentoMGR> lancamento(qint64 chave)
    {
        // Built without an owner, so the unique_ptr alone decides when the manager dies.
        auto mgr = std::make_unique<TLancamentoMGR>(nullptr);
        mgr->CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone,
                         false, {kEmpresa, chave});
        return mgr;
    }
    // Opens the dialog by class name, as the inquiries do.
    static TfrConsultaRateioLancamento *abreConsulta(ScreenDriver &d, QWidget *dono, ClientDataSet *ds, int lado)
    {
        // The side travels in the Tag property: 0 for debit, 1 for credit. The button is a child
        // of dono and is destroyed with it.
        auto *botao = new QToolButton(dono);
        botao->setProperty("Tag", lado);
        // The order counts: the dataset goes first, the button second.
        TListaObj params;
        params.AddRef(ds).AddRef(botao);
        // The cast gives null when the loader returns nothing or a form of another class, so
        // callers assert on the result before using it.
        auto *c = qobject_cast<TfrConsultaRateioLancamento *>(
            TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaRateioLancamento"), dono, params));
        if (c)
            d.adopt(c);
        return c;
    }
    // Rows of the grid: code|name|value.
    static QStringList linhas(TfrConsultaRateioLancamento &c)
    {
        QStringList out;
        ClientDataSet &ds = *c.DBGrid_Padrao_QZM1->DataSet();
        // Walking the rows leaves the dataset at its end. Name and value go into one arg call, so
        // a percent sign inside a name cannot be taken for the place of the value.
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(ds.FN(u"BDCODTPCC").AsInteger())
                       .arg(ds.FN(u"BDNOMCTA").AsString(), ds.FN(u"BDVALOR").AsCurrency().toString());
        return out;
    }
};

TEST_P(RateioLanConsultaTest, TituloELinhasPeloLadoDoBotao)
{
    // The debit shares are posted with centre 2 before centre 1, while the expected rows start
    // with centre 1: the grid's order is not the posting order.
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "100,00", {{kComercial, "60,00"}, {kAdm, "40,00"}},
                                      {{kFinanceiro, "100,00"}});
    lancaRateado(kAluguel, kCaixa, "20,00", {{kFinanceiro, "20,00"}}, {});   // another entry
    const auto mgr = lancamento(chave);
    const struct {
        int lado;
        const char *titulo;
        QStringList linhas;
    } casos[] = {
        {0, "Consulta rateios a débito", {"1|Administrativo|40,00", "2|Comercial|60,00"}},
        {1, "Consulta rateios a crédito", {"3|Financeiro|100,00"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.lado);
        ScreenDriver d;
        auto *dono = d.adopt(new QWidget);
        TfrConsultaRateioLancamento *dlg = abreConsulta(d, dono, &mgr->DataSet(), c.lado);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(linhas(*dlg), c.linhas);
        ASSERT_EQ(dlg->DBGrid_Padrao_QZM1->ColunaCount(), 3);
        EXPECT_EQ(dlg->DBGrid_Padrao_QZM1->Coluna(0).Caption, QStringLiteral("Código"));
        EXPECT_EQ(dlg->DBGrid_Padrao_QZM1->Coluna(1).Caption, QStringLiteral("Descrição"));
        EXPECT_EQ(dlg->DBGrid_Padrao_QZM1->Coluna(2).Caption, QStringLiteral("Valor"));
        EXPECT_FALSE(dlg->spCancelar->isVisible());
        if (c.lado == 0)
            d.screenshot(QStringLiteral("TfrConsultaRateioLancamento"));
    }
}

TEST_P(RateioLanConsultaTest, LancamentoSemRateioOuSemLinhaDaGradeVazia)
{
    const qint64 semRateio = lanca(QDate(2024, 3, 6), kAluguel, kCaixa, QStringLiteral("55,00"), QStringLiteral("x"));
    // Puts a share in the table, so an empty grid shows that rows are filtered by entry and not
    // merely that there are none.
    lancaRateado(kAluguel, kCaixa, "20,00", {{kFinanceiro, "20,00"}}, {});
    // 9999 is the key of no posted entry, so the opener's dataset itself has no row.
    for (qint64 chave : {semRateio, qint64(9999)}) {
        SCOPED_TRACE(chave);
        const auto mgr = lancamento(chave);
        ScreenDriver d;
        auto *dono = d.adopt(new QWidget);
        TfrConsultaRateioLancamento *dlg = abreConsulta(d, dono, &mgr->DataSet(), 0);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(linhas(*dlg).isEmpty());
    }
}

TEST_P(RateioLanConsultaTest, DonoDesabilitadoEnquantoAbertaEscFecha)
{
    const qint64 chave = lancaRateado(kAluguel, kCaixa, "10,00", {{kAdm, "10,00"}}, {});
    const auto mgr = lancamento(chave);
    ScreenDriver d;
    auto *dono = d.adopt(new QWidget);
    // A QPointer turns null when the dialog is destroyed, so the check after Esc may accept either
    // a deleted dialog or a hidden one without touching freed memory.
    QPointer<TfrConsultaRateioLancamento> dlg = abreConsulta(d, dono, &mgr->DataSet(), 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dono->isEnabled());
    d.escape();
    ScreenDriver::processEvents();
    EXPECT_TRUE(dlg.isNull() || !dlg->isVisible());
    EXPECT_TRUE(dono->isEnabled());
    EXPECT_TRUE(d.messages().isEmpty());
}

ZORV_ON_EACH_BACKEND(RateioLanConsultaTest);

} // namespace
} // namespace zorv::test
