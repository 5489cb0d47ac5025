// The current-entry view against kinds of entries: which of its buttons
// are there and enabled, what its controls show, and what each button hands
// to the screen it opens (or the launcher's warning when that screen's
// module is not loaded).

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "entry_maintenance/uConsultaLancamentoAtual.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <functional>

namespace zorv::test {

namespace {

// Stands in for the screens the view opens: keeps what it was handed.
class TelaAbertaPelaVisao : public TfrSimples_QZM {
    Q_OBJECT
public:
    using TfrSimples_QZM::TfrSimples_QZM;
    // Besides what arrives, this records the parent, which is how the tests learn which widget the
    // launcher made the owner. The owner is taken only here, so a screen handed nothing but a
    // manager list would leave it at the last value.
    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        recebida() = lista;
        dono() = parent();
    }
    // Managers travel apart from the object list. The spY570 button fills both, so its checks read
    // both places.
    void SetListaDAO(const QList<TDAOFactory *> &lista) override
    {
        TfrSimples_QZM::SetListaDAO(lista);
        daos() = lista;
    }
    // Function-local statics keep what was handed per class and not per screen, so a test can read
    // it without holding the screen the launcher created. The price is that values survive from
    // one click to the next and have to be reset before each one.
    static TListaObj &recebida()
    {
        static TListaObj l;
        return l;
    }
    static QList<TDAOFactory *> &daos()
    {
        static QList<TDAOFactory *> l;
        return l;
    }
    // Returns a reference to the pointer so that a test can assign nullptr through it. The pointer
    // is only compared, not followed.
    static QObject *&dono()
    {
        static QObject *o = nullptr;
        return o;
    }
};

// An owner that names its entry itself, as the reconciliation centre does.
class DonoQueNomeiaOLancamento : public QWidget, public ILancamentoAtual {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Both outputs are written even when there is no entry; the result tells the caller whether
    // they count. A key of 0, the default, answers false.
    bool LancamentoAtual(int &empresa, qint64 &chave) override
    {
        empresa = FEmpresa;
        chave = FChave;
        return chave > 0;
    }
    int FEmpresa = 0;
    qint64 FChave = 0;
};

// Picks the way abreVisao reaches the view: a click in the entry query, a click in the trash
// query, or the launcher called directly with an owner that names the entry.
enum class Abertura { Consulta, Lixeira, Central };

// One row of the table below. Rows are filled by position, so a field added or moved here shifts
// the meaning of the booleans in every row.
struct CasoVisao {
    const char *nome;
    Abertura abertura;
    // Posts the entry (and what hangs on it); returns its key.
    std::function<qint64(ConsultaLancamentoFixture &)> prepara;
    // Enabled state, except for y620Visivel, lixeira and contrapartida, which are visibility. The
    // equity-method button needs both kinds because it may be shown yet disabled. lixeira is false
    // in every row, DaLixeira included: the label marks an entry restored from the trash, not one
    // still lying in it.
    bool rateioDebito, rateioCredito, y620Visivel, y620, produtorRural, lixeira, contrapartida;
    // Accounts the view must show, which may differ from the stored ones: EntreEmpresasUmLado
    // expects kReceita as credit although the stored entry has none.
    int debito, credito;
};

} // namespace

class ConsultaLancamentoAtualBotoesTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        // The registry is shared by the whole process and this runs again for each test and
        // backend, so each module is initialized only when its class is not there yet.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancamentoAtual")))
            uConsultaLancamentoAtual_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLixeiraLancamento")))
            uConsultaLixeiraLancamento_Initialization();
        // Taken after the base set-up, so that TearDown puts back the value this test started
        // with.
        m_sistemas = hostGlobals().WP_SISTEMAS;
    }
    void TearDown() override
    {
        // The real-estate test overwrites this global; without the restore, the developer system
        // would stay switched on for whatever test runs next.
        hostGlobals().WP_SISTEMAS = m_sistemas;
        ConsultaLancamentoFixture::TearDown();
    }
    TSistemas m_sistemas;

    // Opens the view over the entry, from the entry query, the trash query
    // or an owner that names it; the owner is returned in *dono.
    TfrConsultaLancamentoAtual *abreVisao(ScreenDriver &d, Abertura a, qint64 chave, QWidget **dono)
    {
        // No query and no button take part here: the view is created by class name with this
        // owner, whose fields must be filled first because the view may ask for them as it loads.
        if (a == Abertura::Central) {
            auto *o = d.adopt(new DonoQueNomeiaOLancamento);
            o->FEmpresa = kEmpresa;
            o->FChave = chave;
            *dono = o;
            return qobject_cast<TfrConsultaLancamentoAtual *>(
                d.adopt(TPackagesUtil::CarregaForm(o, QStringLiteral("TfrConsultaLancamentoAtual"))));
        }
        TfrConsultaLancamento *q = nullptr;
        // The trash query reads its parameters by position, so the order of these four additions
        // matters. The two dates span 2024, which takes in the deleted entry of 6 March.
        if (a == Abertura::Lixeira) {
            TListaObj l;
            l.AddNew<TString_Padrao_QZM>()->SetValor(QStringLiteral("1"));
            l.AddNew<TDateTime_QZM>()->SetData(QDate(2024, 1, 1));
            l.AddNew<TDateTime_QZM>()->SetData(QDate(2024, 12, 31));
            l.AddInteger(0);
            q = d.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"), l);
            // Drops whatever opening the trash query reported, so that the caller's check for no
            // messages speaks of the view alone.
            d.takeMessages();
        } else {
            q = abre(d);
        }
        if (!q)
            return nullptr;
        // The cursor has to be on the entry before the click, since the view shows the row its
        // owner stands on.
        posiciona(q, chave);
        *dono = q;
        d.click(QStringLiteral("spLancAtual"));
        // Gives null when the screen now in front is not the view; callers assert on that before
        // touching any control.
        return qobject_cast<TfrConsultaLancamentoAtual *>(d.switchTo(QStringLiteral("TfrConsultaLancamentoAtual")));
    }
};

// Every row adds its entry to the same database, so earlier entries are still there when later
// rows run and the key is what tells them apart. A failed expectation lets the next row run, while
// a view that did not open ends the whole test.
TEST_P(ConsultaLancamentoAtualBotoesTest, KindsOfEntriesAgainstControlsAndButtons)
{
    // Builds a single split carrying the whole value of the entry. Side 0 is the debit and side 1
    // the credit, so rateio(0, "90,00") should enable only spRateioDebito.
    const auto rateio = [](int lado, const char *valor) {
        return std::vector<RateioCentroCusto>{RateioCentroCusto{lado, 0, 1, Currency::parse(QString::fromLatin1(valor)), 100.0}};
    };
    const std::vector<CasoVisao> casos = {
        {"RateioSoNoDebito", Abertura::Consulta,
         [&](ConsultaLancamentoFixture &) {
             return lanca(QDate(2024, 3, 5), kAluguel, kCaixa, QStringLiteral("90,00"), QStringLiteral("aluguel"), kEmpresa,
                          1, rateio(0, "90,00"));
         },
         true, false, true, false, false, false, false, kAluguel, kCaixa},
        // Deleted: listed by the trash query, read from the trash with its splits.
        {"DaLixeira", Abertura::Lixeira,
         [&](ConsultaLancamentoFixture &) {
             // Same kind of split as the first row but on side 1, which should enable only the
             // credit button.
             const qint64 c = lanca(QDate(2024, 3, 6), kAluguel, kBanco, QStringLiteral("75,00"), QStringLiteral("apagado"),
                                    kEmpresa, 1, rateio(1, "75,00"));
             TLancamentoMGR mgr(nullptr);
             // Deleting comes last, once the splits are stored with the entry. The key is still
             // valid afterwards: the trash query is positioned by it and the view must show it.
             mgr.Excluir(kEmpresa, c);
             return c;
         },
         false, true, true, false, false, false, false, kAluguel, kBanco},
        // Only the debit stays; the credit went to the branch and is shown from the link.
        {"EntreEmpresasUmLado", Abertura::Consulta,
         [&](ConsultaLancamentoFixture &) {
             const qint64 c = lanca(QDate(2024, 3, 7), kCaixa, kReceita, QStringLiteral("40,00"), QStringLiteral("filial"));
             TZORV_EMPRESAS_TLANCARAMGR link(nullptr, QString(), QString());
             link.SetConnection(&conn());
             // After this call the posted entry has lost its credit account and a row in
             // ZORV_EMPRESAS_TLANCARA leads to the key created in the branch. The checks on
             // contrapartida below rely on both effects.
             link.SetLancamentoEntreEmpresas(kEmpresa, kFilial, c, 1);
             return c;
         },
         false, false, true, false, false, false, true, kCaixa, kReceita},
        {"MetodoEquivalencia", Abertura::Consulta,
         [&](ConsultaLancamentoFixture &) {
             const qint64 c = lanca(QDate(2024, 3, 8), kCaixa, kReceita, QStringLiteral("15,00"), QStringLiteral("mep"));
             // The row is tied to the entry by company and key; its presence is what turns spY620
             // from visible but disabled into enabled.
             Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLY620 (BDCODEMP, BDCHAVE, BDINDRELACIONAMENTO) "
                                              "VALUES (?, ?, 2)"),
                       {kEmpresa, c});
             return c;
         },
         false, false, true, true, false, false, false, kCaixa, kReceita},
        // The same from an owner that is not the entry query: no equity-method button.
        {"MetodoEquivalenciaPelaCentral", Abertura::Central,
         [&](ConsultaLancamentoFixture &) {
             // Data identical to the previous row, so the owner is the only thing that can explain
             // the button being hidden and disabled.
             const qint64 c = lanca(QDate(2024, 3, 8), kCaixa, kReceita, QStringLiteral("15,00"), QStringLiteral("mep"));
             Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLY620 (BDCODEMP, BDCHAVE, BDINDRELACIONAMENTO) "
                                              "VALUES (?, ?, 2)"),
                       {kEmpresa, c});
             return c;
         },
         false, false, false, false, false, false, false, kCaixa, kReceita},
        {"ProdutorRural", Abertura::Consulta,
         [&](ConsultaLancamentoFixture &) {
             const qint64 c = lanca(QDate(2024, 3, 9), kCaixa, kReceita, QStringLiteral("12,00"), QStringLiteral("rural"));
             Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDTIPMOV) VALUES (?, ?, 1)"),
                       {kEmpresa, c});
             return c;
         },
         false, false, true, false, true, false, false, kCaixa, kReceita},
    };
    for (const CasoVisao &c : casos) {
        SCOPED_TRACE(c.nome);
        // The entry must exist before any screen opens, so that the query finds it when it loads.
        const qint64 chave = c.prepara(*this);
        // A driver per row keeps the screens of one case from being found by the clicks of the
        // next.
        ScreenDriver d;
        QWidget *dono = nullptr;
        TfrConsultaLancamentoAtual *v = abreVisao(d, c.abertura, chave, &dono);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->edCHAVE->text(), QString::number(chave));
        EXPECT_EQ(v->edDebito->ValorInteger(), c.debito);
        EXPECT_EQ(v->edCredito->ValorInteger(), c.credito);
        EXPECT_EQ(v->spRateioDebito->isEnabled(), c.rateioDebito);
        EXPECT_EQ(v->spRateioCredito->isEnabled(), c.rateioCredito);
        // isVisibleTo asks whether the control would show if the view did, so the answer does not
        // depend on the view itself being on screen.
        EXPECT_EQ(v->spY620->isVisibleTo(v), c.y620Visivel);
        EXPECT_EQ(v->spY620->isEnabled(), c.y620);
        EXPECT_EQ(v->spProdutorRural->isEnabled(), c.produtorRural);
        EXPECT_FALSE(v->spLanIncorporadoras->isEnabled()) << "no real-estate developer system";
        EXPECT_EQ(v->lbLixeira->isVisibleTo(v), c.lixeira);
        EXPECT_EQ(v->lbTipoLan->isVisibleTo(v), c.contrapartida);
        if (c.contrapartida) {
            // The branch's key is assigned when the link is made, so it is read back from the link
            // table and not written into the expected text.
            const qint64 destino = conta(QStringLiteral("SELECT BDCHAVELANDESTINO FROM ZORV_EMPRESAS_TLANCARA WHERE "
                                                        "BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?"),
                                         {kEmpresa, chave});
            EXPECT_EQ(v->lbTipoLan->text(),
                      QStringLiteral("Este lançamento possui uma contrapartida na empresa 2, chave %1.").arg(destino));
            // Null and 0 both count as no account. Since edCredito showed kReceita above, that
            // account can only have come through the link.
            EXPECT_TRUE(campo(chave, QStringLiteral("BDCREDITO")).isNull() ||
                        campo(chave, QStringLiteral("BDCREDITO")).toInt() == 0)
                << "the stored entry has no credit account";
            d.screenshot(QStringLiteral("ConsultaLancamentoAtualEntreEmpresas"));
        }
        // The owner is held disabled in all three ways of opening, not just from the entry query.
        EXPECT_FALSE(dono->isEnabled());
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
}

// Each button opens its screen by class name with this view as owner and
// what that screen reads; a screen whose module is not loaded is the
// launcher's warning and nothing more.
TEST_P(ConsultaLancamentoAtualBotoesTest, ButtonsHandTheirScreensWhatTheyReadOrTheLauncherSaysTheyAreMissing)
{
    // One entry gets both an equity-method row and a rural-producer row, so that both buttons are
    // enabled in the same view.
    const qint64 chave = lanca(QDate(2024, 3, 8), kCaixa, kReceita, QStringLiteral("15,00"), QStringLiteral("mep"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLY620 (BDCODEMP, BDCHAVE, BDINDRELACIONAMENTO) VALUES (?, ?, 2)"),
              {kEmpresa, chave});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLPR (BDCODEMP, BDCHAVE, BDTIPMOV) VALUES (?, ?, 1)"),
              {kEmpresa, chave});
    ScreenDriver d;
    QWidget *dono = nullptr;
    TfrConsultaLancamentoAtual *v = abreVisao(d, Abertura::Consulta, chave, &dono);
    ASSERT_NE(v, nullptr);
    auto *q = qobject_cast<TfrConsultaLancamento *>(dono);
    ASSERT_NE(q, nullptr);

    for (const char *classe : {"TfrMetodoEquivalenciaPatrimonial", "TfrLancamentoProdutorRuralZorvanta"}) {
        SCOPED_TRACE(classe);
        // With the class registered, the click would open a screen and there would be no warning
        // to check.
        ASSERT_FALSE(ClassRegistry::instance().isRegistered(QString::fromLatin1(classe)));
        // Clicks go to the screen in front, so the view is brought back there before each one.
        d.switchTo(QStringLiteral("TfrConsultaLancamentoAtual"));
        d.click(QLatin1String(classe) == QLatin1String("TfrMetodoEquivalenciaPatrimonial") ? QStringLiteral("spY620")
                                                                                            : QStringLiteral("spProdutorRural"));
        const QStringList m = d.takeMessages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m.first().contains(QLatin1String(classe))) << m.first().toStdString();
    }

    ClassRegistry::Scope escopo(QStringLiteral("teste_botoes_lancamento_atual"));
    for (const char *classe : {"TfrMetodoEquivalenciaPatrimonial", "TfrLancamentoProdutorRuralZorvanta", "TfrLancamentoY570"})
        RegisterClass<TelaAbertaPelaVisao>(QString::fromLatin1(classe));
    const auto clica = [&](const char *botao) {
        // Clearing first makes a button that opens nothing fail its checks, where leftovers from
        // the previous click could let it pass.
        TelaAbertaPelaVisao::recebida() = TListaObj();
        TelaAbertaPelaVisao::daos().clear();
        TelaAbertaPelaVisao::dono() = nullptr;
        d.switchTo(QStringLiteral("TfrConsultaLancamentoAtual"));
        d.click(QString::fromLatin1(botao));
    };

    clica("spY620");
    EXPECT_EQ(TelaAbertaPelaVisao::dono(), v);
    // The second position is handed over empty and still counts, hence a count of 2 with a nil at
    // index 1.
    ASSERT_EQ(TelaAbertaPelaVisao::recebida().Count(), 2);
    EXPECT_EQ(TelaAbertaPelaVisao::recebida().Obj(0), q->FLancamentoDAO) << "the query's entry manager";
    EXPECT_TRUE(TelaAbertaPelaVisao::recebida().IsNil(1));

    clica("spProdutorRural");
    auto *rural = TelaAbertaPelaVisao::recebida().As<TZORV_EMPRESAS_TLPRMGR>(0);
    ASSERT_NE(rural, nullptr);
    // Same object and not merely equal data: the rural screen works on the view's own manager,
    // already loaded with this entry.
    EXPECT_EQ(rural, v->FDAOProdutorRural);
    ASSERT_FALSE(rural->DataSet().IsEmpty());
    EXPECT_EQ(rural->DataSet().FN("BDCHAVE").AsInteger(), chave);

    clica("spY570");
    ASSERT_EQ(TelaAbertaPelaVisao::daos().size(), 2);
    auto *y570 = qobject_cast<TZORV_EMPRESAS_TLAN_Y570MGR *>(TelaAbertaPelaVisao::daos().at(0));
    ASSERT_NE(y570, nullptr);
    // Side 1 is the credit, which is why the account expected below is kReceita: the entry debits
    // kCaixa and credits kReceita with 15,00.
    EXPECT_EQ(y570->Y570Values.FDebCre, 1);
    EXPECT_EQ(y570->Y570Values.FCodEmp, kEmpresa);
    EXPECT_EQ(y570->Y570Values.FChave, chave);
    EXPECT_EQ(y570->Y570Values.FConta, kReceita);
    EXPECT_EQ(y570->Y570Values.FValor, Currency::parse(QStringLiteral("15,00")));
    EXPECT_EQ(y570->DataSet().IndexName(), QStringLiteral("iIndex"));
    // Here the manager is the view's own, whereas spY620 passed on the one belonging to the query.
    EXPECT_EQ(TelaAbertaPelaVisao::daos().at(1), v->FLancamentoDAO);
    auto *somenteLeitura = TelaAbertaPelaVisao::recebida().As<TBoolean_QZM>(0);
    ASSERT_NE(somenteLeitura, nullptr);
    EXPECT_TRUE(somenteLeitura->GetValor()) << "read-only";
    // The next backend runs this same test and begins by asserting that the first two names are
    // not registered.
    for (const char *classe : {"TfrMetodoEquivalenciaPatrimonial", "TfrLancamentoProdutorRuralZorvanta", "TfrLancamentoY570"})
        UnRegisterClass(QString::fromLatin1(classe));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The real-estate button: only with the developer system, for a developer
// company, when both accounts are development or unit accounts.
TEST_P(ConsultaLancamentoAtualBotoesTest, RealEstateButtonNeedsTheSystemTheCompanyAndBothAccounts)
{
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
    // Each account gets a different mark, development for kCaixa and unit for kReceita, while
    // kBanco stays ordinary. The first entry thus has two qualifying accounts of different kinds,
    // and the second has only its debit.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAEMPREENDIMENTOSIMOB = 'TRUE' WHERE BDCODTPLA = ?"), {kCaixa});
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAUNIDADEIMOB = 'TRUE' WHERE BDCODTPLA = ?"), {kReceita});
    const qint64 ambas = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("500,00"), QStringLiteral("unidade"));
    const qint64 uma = lanca(QDate(2024, 3, 6), kCaixa, kBanco, QStringLiteral("50,00"), QStringLiteral("uma"));
    // The first two rows share an entry and differ only in the system; the last two share the
    // system and differ only in the entry. Each refusal therefore has a single cause.
    const struct {
        const char *nome;
        bool sistema;
        qint64 chave;
        bool habilitado;
    } casos[] = {
        {"SemOSistema", false, ambas, false},
        {"AmbasAsContas", true, ambas, true},
        {"UmaContaComum", true, uma, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before the view opens, so that the view finds it when deciding on the button.
        hostGlobals().WP_SISTEMAS = c.sistema ? TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Incorporadora}
                                              : TSistemas{TTypeSistema::Zorvanta};
        ScreenDriver d;
        QWidget *dono = nullptr;
        TfrConsultaLancamentoAtual *v = abreVisao(d, Abertura::Consulta, c.chave, &dono);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->spLanIncorporadoras->isEnabled(), c.habilitado);
        // A disabled button opens nothing, so only the AmbasAsContas row goes on to the click.
        if (!c.habilitado)
            continue;
        ClassRegistry::Scope escopo(QStringLiteral("teste_incorporadoras"));
        RegisterClass<TelaAbertaPelaVisao>(QStringLiteral("TfrConsultaLancAtualIncorporadoras"));
        TelaAbertaPelaVisao::recebida() = TListaObj();
        d.click(QStringLiteral("spLanIncorporadoras"));
        // This screen receives the owning query itself, not one of its managers.
        EXPECT_EQ(TelaAbertaPelaVisao::recebida().Obj(0), dono) << "the entry query";
        UnRegisterClass(QStringLiteral("TfrConsultaLancAtualIncorporadoras"));
        d.screenshot(QStringLiteral("ConsultaLancamentoAtualBotoes"));
    }
}

// TEST_P bodies run only once instantiated; this makes each of them run against every backend.
ZORV_ON_EACH_BACKEND(ConsultaLancamentoAtualBotoesTest);

} // namespace zorv::test

#include "ConsultaLancamentoAtualBotoesTest.moc"
