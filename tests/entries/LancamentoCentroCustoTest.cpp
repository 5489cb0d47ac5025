// Cost centres on the entry screen: direct mode over splits already typed,
// the apportionment editor the prepared splits, the company or the account
// open by themselves when the value is left (one side at a time), the group
// refusal, the labels' freeze per side, and the direct centre stored as one
// split of the whole value per side (kept in the cost-centre balances).

#include "tests/entries/LancamentoPostFixture.h"

#include "entries/uLanRateio.h"
#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Relogio.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// Stands in for the apportionment editor: records which side the entry
// manager was set to when it opened, and stays open until the test closes it.
class LancCCEditorDuplo : public TfrSimples_QZM {
public:
    explicit LancCCEditorDuplo(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}

    void SetListaObj(const TListaObj &lista) override
    {
        TfrSimples_QZM::SetListaObj(lista);
        auto *lanc = lista.As<TLancamentoMGR>(0);
        lados().push_back(lanc ? lanc->GetLancamentoCC_DEBCRE() : -1);
        aberto() = this;
    }

    static std::vector<int> &lados()
    {
        static std::vector<int> v;
        return v;
    }
    static QPointer<LancCCEditorDuplo> &aberto()
    {
        static QPointer<LancCCEditorDuplo> p;
        return p;
    }
};

class LancamentoCentroCusto : public LancamentoPost {
protected:
    void SetUp() override
    {
        LancamentoPost::SetUp();
        LancCCEditorDuplo::lados().clear();
    }

    void TearDown() override
    {
        if (m_duplo) {
            UnRegisterClass(QStringLiteral("TfrLanRateio"));
            uLanRateio_Initialization();
        }
        LancamentoPost::TearDown();
    }

    // The apportionment editor replaced by the recording double.
    void usaDuplo()
    {
        UnRegisterClass(QStringLiteral("TfrLanRateio"));
        RegisterClass<LancCCEditorDuplo>(QStringLiteral("TfrLanRateio"));
        m_duplo = true;
    }

    // Closes every editor the double shows, one after the other (closing
    // one lets the next queued opening run); the sides opened, in order.
    std::vector<int> fechaEditores()
    {
        for (int i = 0; i < 4 && LancCCEditorDuplo::aberto(); ++i) {
            QPointer<LancCCEditorDuplo> tela = LancCCEditorDuplo::aberto();
            LancCCEditorDuplo::aberto() = nullptr;
            tela->close();
            ScreenDriver::processEvents();
        }
        return LancCCEditorDuplo::lados();
    }

    void flagEmpresa(const char *coluna, bool valor)
    {
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET %1 = ? WHERE BDCODEMP = 1").arg(QLatin1String(coluna)),
                  {valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
    }
    void contaDeRateio(int conta)
    {
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTARATEIO = 'TRUE' WHERE BDCODPLAPADRAO = 1 AND "
                                         "BDCODTPLA = ?"),
                  {conta});
    }
    void prepara(int conta)
    {
        std::unique_ptr<TPreparaRateioMGR> m(TPreparaRateioMGR::CreateMgr(nullptr, true));
        m->SetConnection(&conn());
        m->Grava(kEmpresa, kPlano, conta, 1, 1, Currency::fromUnits(60));
        m->Grava(kEmpresa, kPlano, conta, 1, 2, Currency::fromUnits(40));
    }

    // Split rows typed into a side's manager, as the editor leaves them.
    static void poeRateios(TfrLancamento *s, int lado, int linhas)
    {
        TLancamentoCentroCustoMGR *m = lado == 0 ? s->FLanCC_DEBDAO : s->FLanCC_CREDAO;
        if (!m->Active())
            m->SelectVazio();
        for (int i = 1; i <= linhas; ++i) {
            m->Append();
            m->FN("BDCODEMP").SetAsInteger(kEmpresa);
            m->FN("BDCODCENTRO").SetAsInteger(1);
            m->FN("BDDEBCRE").SetAsInteger(lado);
            m->FN("BDCODTPCC").SetAsInteger(i);
            m->FN("BDVALOR").SetAsCurrency(Currency(10));
            m->Post();
        }
    }

    // "side;centre;value" of the stored splits of an entry.
    QStringList rateiosGravados(qint64 chave)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC WHERE "
                                                "BDCODEMP = 1 AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                 {chave});
        while (q.next())
            out << QStringLiteral("%1;%2;%3")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(Currency::fromRaw(q.value(2).toLongLong()).format(2));
        return out;
    }

    static QStringList linhas(TLancamentoCentroCustoMGR *m)
    {
        QStringList out;
        if (!m->Active())
            return out;
        for (m->First(); !m->EOF(); m->Next())
            out << QStringLiteral("%1;%2;%3")
                       .arg(m->FN("BDDEBCRE").AsInteger())
                       .arg(m->FN("BDCODTPCC").AsInteger())
                       .arg(m->FN("BDVALOR").AsCurrency().format(2));
        return out;
    }

    bool m_duplo = false;
};

const QString kPergunta = QStringLiteral("Já existe rateios para esse lançamento. Deseja realmente lançar a 100%?");
const QString kRecusaGrupo = QStringLiteral("Não é permitido fazer o rateio nas contas de ativo, passivo e patrimônio "
                                            "líquido. Verificar o cadastro de empresas a aba planos.");

// Direct mode over splits typed: one row per side goes straight in (the
// rows are dropped, a single row being what direct mode writes anyway); two
// on either side ask, No leaves rows and mode as they were, Yes empties both.
TEST_P(LancamentoCentroCusto, DirectModeOverTypedSplits)
{
    struct Caso {
        int debito, credito;   // rows typed per side
        int resposta;          // answer to the question, when asked
        bool pergunta;
        bool direto;           // spCC100 down afterwards
        int restamD, restamC;
    };
    const Caso casos[] = {
        {1, 1, mrYes, false, true, 0, 0},
        {0, 1, mrYes, false, true, 0, 0},
        {2, 0, mrNo, true, false, 2, 0},
        {1, 2, mrNo, true, false, 1, 2},
        {2, 1, mrYes, true, true, 0, 0},
        {0, 3, mrYes, true, true, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.debito << "/" << c.credito << " answer " << c.resposta);
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
        d.fill(QStringLiteral("edCredito"), QString::number(kReceita));
        d.takeMessages();
        poeRateios(s, 0, c.debito);
        poeRateios(s, 1, c.credito);
        if (c.pergunta)
            d.answer(c.resposta);
        d.click(QStringLiteral("spCC100"));
        EXPECT_EQ(txt(d.takeMessages()), txt(c.pergunta ? QStringList{kPergunta} : QStringList()));
        EXPECT_EQ(s->spCC100->isChecked(), c.direto);
        EXPECT_EQ(s->spCC100->property("tag").toInt(), c.direto ? 1 : 0);
        EXPECT_EQ(s->QtdRateios(0), c.restamD);
        EXPECT_EQ(s->QtdRateios(1), c.restamC);
        EXPECT_EQ(s->edCCD->isEnabled(), c.direto);
        EXPECT_EQ(s->lbCCD->isEnabled(), c.direto);
    }
}

// Leaving the value: which apportionment editors open, in order, each when
// the one before it closed.
TEST_P(LancamentoCentroCusto, EditorsOpenedOnLeavingTheValue)
{
    usaDuplo();
    // The prepared split is looked up for the current month: fix the day.
    TRelogioFixo relogio(hoje());
    struct Caso {
        const char *nome;
        int debito, credito;
        std::function<void()> prepara;         // data before the screen opens
        std::function<void(ScreenDriver &, TfrLancamento *)> antes;   // on the screen before the value
        bool saiParaChave;                     // the focus goes to the key edit
        std::vector<int> abertos;
    };
    const Caso casos[] = {
        {"credit account asks", kAluguel, kCaixa, [&] { contaDeRateio(kCaixa); }, {}, false, {1}},
        {"not in direct mode", kAluguel, kCaixa, [&] { contaDeRateio(kCaixa); },
         [](ScreenDriver &d, TfrLancamento *) { d.click(QStringLiteral("spCC100")); }, false, {}},
        {"not towards the key", kAluguel, kCaixa, [&] { contaDeRateio(kCaixa); }, {}, true, {}},
        {"company asks: both sides, debit first", kAluguel, kCaixa, [&] { flagEmpresa("BDABRIRRATEIO", true); }, {},
         false, {0, 1}},
        {"group 2 side skipped", kCapital, kAluguel,
         [&] {
             flagEmpresa("BDABRIRRATEIO", true);
             flagEmpresa("BDNAOPERMITERATEIOGRUPO", true);
         },
         {}, false, {1}},
        {"prepared split", kAluguel, kCaixa, [&] { prepara(kAluguel); }, {}, false, {0}},
        {"prepared split, centre edit disabled holding a centre", kAluguel, kCaixa, [&] { prepara(kAluguel); },
         [](ScreenDriver &, TfrLancamento *s) {
             s->edCCD->SetValorInteger(2);
             s->edCCD->setEnabled(false);
         },
         false, {0}},
        {"prepared split, a loaded centre in the enabled edit", kAluguel, kCaixa, [&] { prepara(kAluguel); },
         [](ScreenDriver &, TfrLancamento *s) {
             s->edCCD->SetValorInteger(2);
             s->edCCD->setEnabled(true);
         },
         false, {}},
        {"the account asks whatever the centre edit holds", kAluguel, kCaixa, [&] { contaDeRateio(kAluguel); },
         [](ScreenDriver &, TfrLancamento *s) {
             s->edCCD->SetValorInteger(2);
             s->edCCD->setEnabled(true);
         },
         false, {0}},
        {"nothing asks", kAluguel, kCaixa, {}, {}, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDABRIRRATEIO = 'FALSE', BDNAOPERMITERATEIOGRUPO = 'FALSE'"));
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTARATEIO = 'FALSE'"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRAT"));
        LancCCEditorDuplo::lados().clear();
        if (c.prepara)
            c.prepara();
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.fill(QStringLiteral("edDebito"), QString::number(c.debito));
        d.fill(QStringLiteral("edCredito"), QString::number(c.credito));
        if (c.antes)
            c.antes(d, s);
        d.takeMessages();
        if (c.saiParaChave) {
            d.type(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
            d.focus(QStringLiteral("edCHAVE"));
        } else {
            d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
        }
        // One at a time: while the first is open the second waits.
        if (c.abertos.size() > 1) {
            EXPECT_EQ(LancCCEditorDuplo::lados(), std::vector<int>{c.abertos.front()});
            EXPECT_TRUE(s->ComplementoAberto());
        }
        EXPECT_EQ(fechaEditores(), c.abertos);
        EXPECT_FALSE(s->ComplementoAberto());
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    }
}

// A group-2 debit account where the company refuses splits there: no
// centre in direct mode, no automatic editor, and the button's refusal.
TEST_P(LancamentoCentroCusto, EquityDebitRefusedUnderCompanyRule)
{
    usaDuplo();
    flagEmpresa("BDNAOPERMITERATEIOGRUPO", true);
    flagEmpresa("BDABRIRRATEIO", true);
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
    d.click(QStringLiteral("spCC100"));
    d.fill(QStringLiteral("edDebito"), QString::number(kCapital));
    d.fill(QStringLiteral("edCredito"), QString::number(kAluguel));
    EXPECT_FALSE(s->edCCD->isEnabled());
    EXPECT_TRUE(s->edCCC->isEnabled());
    d.click(QStringLiteral("spCC100"));   // back to splits
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    EXPECT_EQ(fechaEditores(), std::vector<int>{1});
    d.takeMessages();
    LancCCEditorDuplo::lados().clear();
    s->spRateioDebitoClick();
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{kRecusaGrupo}));
    EXPECT_TRUE(LancCCEditorDuplo::lados().empty());
    s->spRateioCreditoClick();
    EXPECT_EQ(fechaEditores(), std::vector<int>{1});
}

// Freezing a side's label keeps only that side's centre edit closed.
TEST_P(LancamentoCentroCusto, FrozenDebitLabelLeavesCreditEditAlone)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
    d.click(QStringLiteral("spCC100"));
    s->lbCCD->Congelar(true);
    d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCredito"), QString::number(kCaixa));
    EXPECT_FALSE(s->edCCD->isEnabled());
    EXPECT_TRUE(s->edCCC->isEnabled());
    EXPECT_TRUE(s->lbCCD->isEnabled());
    EXPECT_TRUE(s->lbCCC->isEnabled());
    d.screenshot(QStringLiteral("LancamentoCentroCustoDireto"));
}

// Direct mode stored: one split of the whole value per side, replaced (not
// added to) when the entry is altered; the kept balances follow.
TEST_P(LancamentoCentroCusto, DirectCentresStoredAsOneSplitPerSide)
{
    qint64 chave = 0;
    {
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        d.fill(QStringLiteral("dtDATA"), QStringLiteral("15/03/2024"));
        d.click(QStringLiteral("spCC100"));
        d.fill(QStringLiteral("edDebito"), QString::number(kAluguel));
        d.fill(QStringLiteral("edCCD"), QStringLiteral("2"));
        d.fill(QStringLiteral("edCredito"), QString::number(kCaixa));
        d.fill(QStringLiteral("edCCC"), QStringLiteral("1"));
        d.fill(QStringLiteral("edVALOR"), QStringLiteral("120,00"));
        d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
        d.type(QStringLiteral("edCOMPL"), QStringLiteral("Aluguel de março"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
        ASSERT_EQ(lancamentos(), 1);
        chave = ultimaChave();
        EXPECT_EQ(txt(rateiosGravados(chave)), txt(QStringList{QStringLiteral("0;2;120,00"), QStringLiteral("1;1;120,00")}));
        Q_UNUSED(s);
    }
    {
        ScreenDriver d;
        TListaObj p;
        p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
        TfrLancamento *s = abre(d, p);
        ASSERT_TRUE(s->spCC100->isChecked());
        d.focus(QStringLiteral("edVALOR"));
        d.fill(QStringLiteral("edVALOR"), QStringLiteral("150,00"));
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    }
    EXPECT_EQ(valorDe(chave), Currency(150));
    EXPECT_EQ(txt(rateiosGravados(chave)), txt(QStringList{QStringLiteral("0;2;150,00"), QStringLiteral("1;1;150,00")}));
    esperaSaldosCorretos();
}

// The entry manager's direct centre: a side's rows end as one row of the
// whole value, replaced by a second call, removed by centre 0, and go to
// the table with the entry's Commit.
TEST_P(LancamentoCentroCusto, SetCC100ReplacesTheSideRows)
{
    Lancamento l;
    l.data = QDate(2024, 3, 5);
    l.debito = kAluguel;
    l.credito = kCaixa;
    l.valor = Currency(300);
    l.complemento = QStringLiteral("aluguel");
    l.rateios = {RateioCentroCusto{0, 1, 1, Currency(100), 0}, RateioCentroCusto{0, 1, 2, Currency(200), 0},
                 RateioCentroCusto{1, 1, 2, Currency(300), 100}};
    const qint64 chave = lanca(l);

    ScreenDriver d;
    TListaObj p;
    p.AddOwned(new TDadosLancamento(kEmpresa, int(chave)));
    TfrLancamento *s = abre(d, p);
    TLancamentoMGR *m = s->FLancamentoDAO;
    ASSERT_EQ(s->QtdRateios(0), 2);

    m->setCC100(1, 2, 0);
    EXPECT_EQ(txt(linhas(s->FLanCC_DEBDAO)), txt(QStringList{QStringLiteral("0;2;300,00")}));
    m->setCC100(1, 1, 0);
    EXPECT_EQ(txt(linhas(s->FLanCC_DEBDAO)), txt(QStringList{QStringLiteral("0;1;300,00")}));
    EXPECT_EQ(txt(linhas(s->FLanCC_CREDAO)), txt(QStringList{QStringLiteral("1;2;300,00")})) << "the other side stays";
    m->setCC100(1, 0, 1);
    EXPECT_TRUE(linhas(s->FLanCC_CREDAO).isEmpty());

    m->Commit();
    EXPECT_EQ(txt(rateiosGravados(chave)), txt(QStringList{QStringLiteral("0;1;300,00")}));
    esperaSaldosCorretos();
}

ZORV_ON_EACH_BACKEND(LancamentoCentroCusto);

} // namespace
} // namespace zorv::test
