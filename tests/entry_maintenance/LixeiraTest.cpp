// The recovery screen and the trash query, driven as a person would: the
// period checks, the filter by entry or deletion date, ticking and
// recovering, deleting for good.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "entries/uRateioLan.h"
#include "entry_maintenance/uConsultaLixeiraLancamento.h"
#include "entry_maintenance/uRecuperarLancamentos.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TRateioCentros_ZorvantA.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace zorv::test {
namespace {

// Drives the recovery screen and the trash query against entries that were really posted and then
// deleted. SetUp posts four entries, records the balances and moves three entries to the trash;
// each test then opens a screen through ScreenDriver, acts on it, and checks both what it shows
// and what the manager finds in the database. The query's current row is shared by its ticks, its
// buttons and the helpers here, so the tests place it before acting. Session globals, the default
// connection and the date edits' notion of today are process-wide, so TearDown has to put them
// back.
class LixeiraTela : public EntriesTest {
protected:
    // The order matters: the default connection is set before the data modules are created, and
    // the balances are recorded between posting and deleting.
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        Connection::setDefaultConnection(&c);
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Fixes today for the date edits only, which makes the screen's default period
        // predictable. Deletions are still stamped from the real clock, so checks on the deletion
        // date use QDate::currentDate().
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        // Copied before the first assignment below, so that TearDown restores the values from
        // before the test.
        m_globais = hostGlobals();
        hostGlobals().WP_CODIGOUSUARIO = 3;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        hostGlobals().WP_EMPRESA = 1;
        hostGlobals().WP_NOMEEMPRESA = QStringLiteral("Empresa 1");
        // The registry is a single instance that outlives each test, so a screen class is
        // registered only when an earlier test has not already done it.
        for (const auto &[classe, inicia] :
             {std::pair{"TfrRecuperarLancamentos", &uRecuperarLancamentos_Initialization},
              std::pair{"TfrConsultaLixeiraLancamento", &uConsultaLixeiraLancamento_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe)))
                inicia();
        // User 3 matches WP_CODIGOUSUARIO above. The grid test relies on this row to see the name
        // ana in place of the code.
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (3, 'ana')"));

        // In the trash: a of last year and b of March (company 1), c of
        // company 2; d stays posted.
        a = entry(1, QDate(2023, 6, 10), kCaixa, kVendas, "10,00");
        b = entry(1, QDate(2024, 3, 5), kBanco, kVendas, "20,00");
        // One split puts the whole 20,00, that is 100 percent, on cost centre 10. It is the only
        // split in the fixture, which lets the tests check that splits follow an entry into and
        // out of the trash.
        b.rateios = {RateioCentroCusto{0, kPlanoCC, 10, R("20,00"), 100.0}};
        cc = entry(2, QDate(2024, 3, 7), kCaixa, kVendas, "30,00");
        d = entry(1, QDate(2024, 3, 8), kAluguel, kCaixa, "40,00");
        // The loop goes through pointers so that the manager works on the members themselves,
        // whose chave the deletions and the tests read afterwards.
        for (Lancamento *l : {&a, &b, &cc, &d})
            mgr->Lancar(*l);
        // Taken while all four entries are posted. Once the three deleted ones are recovered, a
        // new snapshot must equal this one.
        saldosComTodos = snapshot();
        for (Lancamento *l : {&a, &b, &cc})
            mgr->Excluir(l->empresa, l->chave);
    }
    // The data modules are destroyed while the default connection is still set, and the base
    // fixture is torn down last.
    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals() = m_globais;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }
    // Owner of the framework's data modules, as the host creates them.
    std::unique_ptr<QObject> m_modulos;

    // Builds the query's opening parameters. The values carry no names, so their order is the
    // contract: companies, first date, last date, then the filter, where 0 selects by entry date.
    static TListaObj parametros(const QString &empresas, const QDate &ini, const QDate &fim, int porExclusao)
    {
        TListaObj l;
        l.AddNew<TString_Padrao_QZM>()->SetValor(empresas);
        l.AddNew<TDateTime_QZM>()->SetData(ini);
        l.AddNew<TDateTime_QZM>()->SetData(fim);
        l.AddInteger(porExclusao);
        return l;
    }

    // The keys the trash query lists, in its order.
    static QList<qint64> chaves(TfrConsultaLixeiraLancamento *q)
    {
        QList<qint64> out;
        TLancamentoMGR *m = q->FLancamentoDAO;
        // The walk below moves the cursor of the dataset the screen itself uses. The position is
        // kept and put back, so listing the keys does not change which row the next click acts on.
        const int rec = m->GetRecNo();
        for (m->First(); !m->EOF(); m->Next())
            out << m->FN("BDCHAVE").AsInteger();
        m->SetRecNo(rec);
        return out;
    }

    // Successive searches can leave more than one query under the same owner, so the last one
    // found is taken as the latest. Null means that none was opened, which is how the refused
    // period is checked.
    static TfrConsultaLixeiraLancamento *lixeiraDe(QWidget *dono)
    {
        const auto filhas = dono->findChildren<TfrConsultaLixeiraLancamento *>();
        return filhas.isEmpty() ? nullptr : filhas.last();
    }

    Lancamento a, b, cc, d;
    QString saldosComTodos;

private:
    // The session globals as they stood before SetUp changed the user and company.
    HostGlobals m_globais;
};

// Runs several searches from one open recovery screen, changing only the period and the filter
// between them.
TEST_P(LixeiraTela, RecoveryScreenChecksThePeriodAndOpensTheTrash)
{
    ScreenDriver drv;
    auto *tela = drv.open<TfrRecuperarLancamentos>(QStringLiteral("TfrRecuperarLancamentos"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Recuperação de lançamentos"));
    // With today fixed at 20 March 2024, the default period is that whole month, from the 1st to
    // the 31st.
    EXPECT_EQ(tela->edDATINI->GetData(), QDate(2024, 3, 1));
    EXPECT_EQ(tela->edDATFIN->GetData(), QDate(2024, 3, 31));
    EXPECT_EQ(tela->rgFiltrar->ItemIndex(), 0);
    EXPECT_EQ(tela->rgFiltrar->Items(), (QStringList{QStringLiteral("Data do lançamento"), QStringLiteral("Data da exclusão")}));
    EXPECT_FALSE(tela->spConsulta->isVisible());
    EXPECT_EQ(tela->edCODEMP->ValorInteger(), 1);

    // A reversed period is refused before anything opens.
    tela->edDATINI->SetData(QDate(2024, 3, 10));
    tela->edDATFIN->SetData(QDate(2024, 3, 9));
    drv.click(QStringLiteral("spOK"));
    EXPECT_EQ(drv.takeMessages(), QStringList{QStringLiteral("Referencia inicial não pode ser maior que a final")});
    EXPECT_EQ(lixeiraDe(tela), nullptr);

    // By entry date: March of company 1 holds b only.
    tela->edDATINI->SetData(QDate(2024, 3, 1));
    tela->edDATFIN->SetData(QDate(2024, 3, 31));
    drv.click(QStringLiteral("spOK"));
    TfrConsultaLixeiraLancamento *q = lixeiraDe(tela);
    ASSERT_NE(q, nullptr);
    // Of the others, a is dated June 2023, cc belongs to company 2, and d falls in March but was
    // never deleted.
    EXPECT_EQ(chaves(q), QList<qint64>{b.chave});
    EXPECT_TRUE(tela->isVisible()); // stays open for another period

    // By deletion date: everything of company 1 deleted today, last year's entry included.
    const QDate hoje = QDate::currentDate();
    // The real date is needed here because SetUp deleted the entries under the real clock, not on
    // the fixed 20 March 2024.
    tela->edDATINI->SetData(hoje);
    tela->edDATFIN->SetData(hoje);
    tela->rgFiltrar->SetItemIndex(1);
    drv.click(QStringLiteral("spOK"));
    TfrConsultaLixeiraLancamento *q2 = lixeiraDe(tela);
    // Another search opens another query instead of refilling the first.
    ASSERT_NE(q2, q);
    QList<qint64> lista = chaves(q2);
    // Both entries were deleted on the same day and their relative order is not what is checked,
    // so both lists are sorted before comparing.
    std::sort(lista.begin(), lista.end());
    QList<qint64> esperado{a.chave, b.chave};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(lista, esperado);

    // The same dates as entry dates find nothing.
    tela->rgFiltrar->SetItemIndex(0);
    drv.click(QStringLiteral("spOK"));
    EXPECT_TRUE(chaves(lixeiraDe(tela)).isEmpty());
    drv.takeMessages();
}

// Exercises every tick command, then recovers a, b and cc in turn until the balances are back to
// those of SetUp.
TEST_P(LixeiraTela, TicksAndRecoveryOfTheTickedEntries)
{
    ScreenDriver drv;
    auto *q = drv.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"),
                                                     parametros(QStringLiteral("1"), QDate(2023, 1, 1), QDate(2024, 12, 31), 0));
    // Drops anything raised while opening, so that later message checks see only what the actions
    // cause.
    drv.takeMessages();
    EXPECT_EQ(q->GetCaptionTela(), QStringLiteral("Consulta da lixeira de lançamentos da empresa"));
    EXPECT_EQ(q->GetTipoConsulta(), tcLixeiraLancamentos);
    EXPECT_EQ(q->GetTipoMasterRateio(), tcLixeira);
    EXPECT_EQ(chaves(q), (QList<qint64>{b.chave, a.chave})); // newest date first, company 2 left out
    EXPECT_FALSE(q->btIniciar->isEnabled());
    EXPECT_EQ(q->spExcluir->toolTip().left(47), QStringLiteral("Exclusão de lançamentos da lixeira (Delete - F3)").left(47));
    for (QWidget *w : std::initializer_list<QWidget *>{q->spAgruparLancamento, q->spTotLan, q->spConciliacao,
                                                       q->spTrocaGlobalFiltro, q->spGerarTransacao, q->spCopiar})
        if (w) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }

    // A ticked item is company, entry key and trash key joined by semicolons. The trash key is
    // looked up now, while both entries are still in the trash.
    const QString itemB = QStringLiteral("1;%1;%2").arg(b.chave).arg(TLancamentoMGR::ChavesLixeira(conn(), 1, b.chave).first());
    const QString itemA = QStringLiteral("1;%1;%2").arg(a.chave).arg(TLancamentoMGR::ChavesLixeira(conn(), 1, a.chave).first());

    // "Above" on the first row ticks that row alone.
    q->FLancamentoDAO->First();
    q->miSelecionarAcima->trigger();
    EXPECT_EQ(q->ListaLixeira(), QStringList{itemB});
    EXPECT_TRUE(q->btIniciar->isEnabled());
    // The tick commands must leave the current row where it was.
    EXPECT_EQ(q->FLancamentoDAO->GetRecNo(), 1);
    q->miTirarSelecaoTodos->trigger();
    EXPECT_TRUE(q->ListaLixeira().isEmpty());
    EXPECT_FALSE(q->btIniciar->isEnabled());
    q->miSelecionarTodos->trigger();
    // Items come in grid order, b before a, not in the order of posting.
    EXPECT_EQ(q->ListaLixeira(), (QStringList{itemB, itemA}));
    q->miInverterSelecao->trigger();
    EXPECT_TRUE(q->ListaLixeira().isEmpty());
    q->FLancamentoDAO->Last();
    // The mirror of the first-row case: from the last row, "below" ticks that row alone.
    q->miSelecionarAbaixo->trigger();
    EXPECT_EQ(q->ListaLixeira(), QStringList{itemA});
    EXPECT_EQ(q->FLancamentoDAO->GetRecNo(), 2);

    drv.click(QStringLiteral("btIniciar"));
    EXPECT_TRUE(drv.takeMessages().isEmpty());
    // Recovery posts a again and takes its row off the list, while the unticked b stays in the
    // trash. The ticks are cleared too, which disables the button until another row is ticked.
    EXPECT_TRUE(mgr->Ler(1, a.chave));
    EXPECT_FALSE(mgr->Ler(1, b.chave));
    EXPECT_EQ(chaves(q), QList<qint64>{b.chave});
    EXPECT_TRUE(q->ListaLixeira().isEmpty());
    EXPECT_FALSE(q->btIniciar->isEnabled());

    // b with its split, then c through the recovery screen's company.
    q->FLancamentoDAO->First();
    q->MarcaRegistroAtual();
    drv.click(QStringLiteral("btIniciar"));
    EXPECT_EQ(mgr->Ler(1, b.chave)->rateios.size(), 1u);
    EXPECT_TRUE(chaves(q).isEmpty());
    // The open query covers company 1 only, so cc is recovered directly through the manager, which
    // takes the trash key and not the entry key.
    mgr->RecuperarLixeira(TLancamentoMGR::ChavesLixeira(conn(), 2, cc.chave).first());
    // All three deleted entries are posted again, so the balances must match those recorded before
    // any deletion, for both companies.
    EXPECT_EQ(snapshot(), saldosComTodos);
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

TEST_P(LixeiraTela, DeleteFromTheTrashForGood)
{
    // An integration entry in the trash as well.
    Lancamento folha = entry(1, QDate(2024, 2, 1), kSalarios, kBanco, "99,00");
    // This type makes the query treat the entry as an integration one, which it refuses to delete.
    folha.tipoLancamento = 200;
    mgr->Lancar(folha);
    mgr->Excluir(1, folha.chave);

    ScreenDriver drv;
    auto *q = drv.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"),
                                                     parametros(QStringLiteral("1"), QDate(2023, 1, 1), QDate(2024, 12, 31), 0));
    drv.takeMessages();
    ASSERT_EQ(chaves(q), (QList<qint64>{b.chave, folha.chave, a.chave}));

    // Record numbers start at 1 and the newest date comes first, so the entry of 1 February 2024
    // sits second, between b of March 2024 and a of June 2023.
    q->FLancamentoDAO->SetRecNo(2);
    drv.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(drv.takeMessages(), QStringList{QStringLiteral("Este lançamento é de integração, e não pode ser excluído.")});
    // The refusal comes without asking for confirmation, and the entry keeps its one trash record.
    EXPECT_EQ(TLancamentoMGR::ChavesLixeira(conn(), 1, folha.chave).size(), 1);

    q->FLancamentoDAO->First();
    // The answer is queued before the click, because the question is raised and answered while the
    // click is being handled.
    drv.answer(mrNo);
    drv.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(drv.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro selecionado?")});
    EXPECT_EQ(chaves(q).size(), 3);

    drv.answer(mrYes);
    drv.click(QStringLiteral("spExcluir"));
    drv.takeMessages();
    EXPECT_EQ(chaves(q), (QList<qint64>{folha.chave, a.chave}));
    EXPECT_TRUE(TLancamentoMGR::ChavesLixeira(conn(), 1, b.chave).isEmpty());
    // b held the only split, so an empty table shows that its splits were deleted along with it.
    EXPECT_EQ(count(QStringLiteral("ZORV_LX_EMPRESAS_TLCC")), 0);
    EXPECT_FALSE(mgr->Ler(1, b.chave));
}

TEST_P(LixeiraTela, GridHeadsWithTheRecoveryTickAndEndsWithWhoDeletedAndWhen)
{
    ScreenDriver drv;
    auto *q = drv.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"),
                                                     parametros(QStringLiteral("1"), QDate(2023, 1, 1), QDate(2024, 12, 31), 0));
    drv.takeMessages();
    TDBGrid_Padrao_QZM *g = q->grGrid;
    // More than four columns keeps the two checked at the front apart from the three at the end:
    // with five, those are 0 and 1, then 2, 3 and 4.
    ASSERT_GT(g->ColunaCount(), 4);
    EXPECT_EQ(g->Coluna(0).FieldName, QStringLiteral("BDCHECK"));
    EXPECT_EQ(g->Coluna(0).Caption, QStringLiteral("Recuperar"));
    EXPECT_EQ(g->Coluna(1).Caption, QStringLiteral("Chave"));
    const int n = g->ColunaCount();
    EXPECT_EQ(g->Coluna(n - 3).Caption, QStringLiteral("Exclusão"));
    EXPECT_EQ(g->Coluna(n - 2).Caption, QStringLiteral("Data de exclusão"));
    EXPECT_EQ(g->Coluna(n - 1).Caption, QStringLiteral("Hora de exclusão"));
    // Who deleted it reads as the user's name.
    q->FLancamentoDAO->First();
    EXPECT_EQ(g->TextoCelula(0, n - 3), QStringLiteral("ana"));
    EXPECT_EQ(g->TextoCelula(0, n - 2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // A click on the tick, or Space on it, ticks and unticks the row.
    const QString itemB = QStringLiteral("1;%1;%2").arg(b.chave).arg(TLancamentoMGR::ChavesLixeira(conn(), 1, b.chave).first());
    // The unticked image is remembered and compared, so the test does not depend on particular
    // image numbers.
    const int branco = g->ImagemCelula(0, 0);
    emit g->CellClick(0);
    EXPECT_EQ(q->ListaLixeira(), QStringList{itemB});
    EXPECT_TRUE(q->btIniciar->isEnabled());
    EXPECT_NE(g->ImagemCelula(0, 0), branco);
    // The key goes to the focused widget and acts on the selected column, so both are set to the
    // tick before Space is sent.
    g->setFocus();
    g->SetSelectedIndex(0);
    drv.key(Qt::Key_Space);
    EXPECT_TRUE(q->ListaLixeira().isEmpty());
    EXPECT_FALSE(q->btIniciar->isEnabled());
    EXPECT_EQ(g->ImagemCelula(0, 0), branco);
}

TEST_P(LixeiraTela, ApportionmentOfADeletedEntryShowsTheSplitsItKeptWhenDeleted)
{
    ScreenDriver drv;
    auto *q = drv.open<TfrConsultaLixeiraLancamento>(QStringLiteral("TfrConsultaLixeiraLancamento"),
                                                     parametros(QStringLiteral("1"), QDate(2023, 1, 1), QDate(2024, 12, 31), 0));
    drv.takeMessages();
    ASSERT_EQ(chaves(q), (QList<qint64>{b.chave, a.chave}));
    // Row 1 is b, the only deleted entry with a split.
    q->FLancamentoDAO->SetRecNo(1);
    ASSERT_TRUE(q->spRateio->isEnabled());
    drv.click(QStringLiteral("spRateio"));
    const auto visoes = q->findChildren<TfrRateioLan *>();
    ASSERT_EQ(visoes.size(), 1);
    TfrRateioLan *v = visoes.first();
    EXPECT_EQ(v->FTipoRateio, trAmbos);
    // The splits must be read from the trash, since b is no longer posted.
    EXPECT_EQ(v->rcD->TipoCodigoMaster(), tcLixeira);
    // The single split appears on one side only: rcD holds centre 10 with the full 20,00 and rcC
    // stays empty.
    ASSERT_EQ(v->rcD->Count(), 1);
    EXPECT_EQ(v->rcD->ItemCentro(0), 10);
    EXPECT_EQ(v->rcD->getValorTotal(), R("20,00"));
    EXPECT_EQ(v->rcC->Count(), 0);
    EXPECT_TRUE(drv.messages().isEmpty());
}

// TEST_P cases run only once their suite is instantiated, so this line is what makes the tests
// above run, once for each backend.
ZORV_ON_EACH_BACKEND(LixeiraTela);

} // namespace
} // namespace zorv::test
