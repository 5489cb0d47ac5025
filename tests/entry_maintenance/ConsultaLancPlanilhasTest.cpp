// The template-entry query: opened as the search of the template-entry
// screen's key edit, the list of one template newest first, the key handed
// back, the filter builder on it, the cost-centre features that follow the
// template's plan, the highlight, and what the bulk alteration receives.

#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/uCadLancPlanilhas.h"
#include "entries/uConsultaPlanilhas.h"
#include "entries/uRateioLan.h"
#include "entry_maintenance/uConsultaLancPlanilhas.h"
#include "entry_maintenance/uFiltroLancamentos.h"

#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include "tests/support/TestPrinters.h"

namespace zorv::test {

namespace consulta_lanc_planilhas {

// What the bulk alteration was handed, read as the real screen reads it
// (by position), kept after the list is gone.
struct Recebido {
    int vezes = 0;
    int count = 0;
    QList<TListaObj::SlotKind> tipos;
    QList<QPointer<QObject>> objetos;
    QList<qint64> inteiros;
    QStringList textos;
    QPointer<QWidget> dono;
};
Recebido g_recebido;

// Stands in for the bulk alteration screen, under its class name and its
// registered name.
class TfrAlteracaoCamposLancamentoNovo : public TfrSimples_QZM {
public:
    explicit TfrAlteracaoCamposLancamentoNovo(QWidget *parent = nullptr) : TfrSimples_QZM(parent)
    {
        setObjectName(QStringLiteral("frAlteracaoDuplo"));
    }
    void SetListaObj(const TListaObj &l) override
    {
        TfrSimples_QZM::SetListaObj(l);
        Recebido &r = g_recebido;
        ++r.vezes;
        r.dono = parentWidget();
        r.count = l.Count();
        r.tipos.clear();
        r.objetos.clear();
        r.inteiros.clear();
        r.textos.clear();
        for (int i = 0; i < l.Count(); ++i) {
            r.tipos << l.Kind(i);
            r.objetos << QPointer<QObject>(l.Obj(i));
            r.inteiros << (l.Kind(i) == TListaObj::SlotKind::Integer ? l.Integer(i) : -1);
            auto *s = l.As<TString_QZM>(i);
            r.textos << (s ? s->GetValor() : QString());
        }
    }
};

const QString kAlteracao = QStringLiteral("TfrAlteracaoCamposLancamentoNovo");

} // namespace consulta_lanc_planilhas

using namespace consulta_lanc_planilhas;

class ConsultaLancPlanilhasTest : public DbBackendTest {
protected:
    static constexpr int kComCentros = 1;  // "Despesas mensais": chart 1, histories 1, cost centres 1
    static constexpr int kSemCentros = 2;  // "Sem centros": no cost-centre plan
    static constexpr int kVazia = 3;       // no entries

    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        TfrStatusProcesso::SetVisivel(false);
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 3, 20));
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_EMPRESA = 0;
        for (auto [nome, init] : {std::pair{"TfrCadLancPlanilhas", &uCadLancPlanilhas_Initialization},
                                  std::pair{"TfrConsultaLancPlanilhas", &uConsultaLancPlanilhas_Initialization},
                                  std::pair{"TfrConsultaPlanilhas", &uConsultaPlanilhas_Initialization},
                                  std::pair{"TfrFiltroLancamentos", &uFiltroLancamentos_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome)))
                init();
        g_recebido = Recebido();

        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (7, 'ana')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                    "BDGRUPOCTA, BDNIVEL) VALUES (1, 10, '1.1.01.001', 'Caixa Geral', 'CAIXA', 1, 0, 4), "
                                    "(1, 50, '3.1.01.001', 'Receita de Vendas', 'RECEITA', 1, 0, 4), "
                                    "(1, 60, '4.1.01.001', 'Aluguéis', 'ALUGUEL', 1, 0, 4)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros por área')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, "
                                    "BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Venda'), (1, 2, 'Aluguel')"));
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                    "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES "
                                    "(1, 'MENSAL', 'Despesas mensais', 1, 1, 1, 1), (2, 'SEMCC', 'Sem centros', 1, 1, 1, NULL), "
                                    "(3, 'VAZIA', 'Planilha vazia', 1, 1, 1, 1)"));
        // Template 1: keys 1..4 (2 split twice on the debit side, 4 once on
        // the credit side); template 2 has keys 1 and 2 of its own.
        lanc(kComCentros, 1, 10, 50, "100,00", "Venda balcão", 0);
        lanc(kComCentros, 2, 60, 10, "250,00", "Aluguel loja", 1);
        lanc(kComCentros, 3, 10, 50, "80,00", "Venda prazo", 2);
        lanc(kComCentros, 4, 60, 10, "40,00", "Aluguel depósito", 0);
        lanc(kSemCentros, 1, 60, 10, "300,00", "Aluguel sede", 0);
        lanc(kSemCentros, 2, 10, 50, "90,00", "Venda outra", 0);
        rateio(kComCentros, 2, 0, 1, "100,00");
        rateio(kComCentros, 2, 0, 2, "150,00");
        rateio(kComCentros, 4, 1, 2, "40,00");
        // The filter builder starts with no criteria kept for the user.
        Sql::exec(c, QStringLiteral("DELETE FROM TSCREENUSERCONFIG"));
    }

    void TearDown() override
    {
        if (ClassRegistry::instance().isRegistered(kAlteracao) && m_duplo)
            UnRegisterClass(kAlteracao);
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void lanc(int planilha, int chave, int debito, int credito, const char *valor, const char *complemento, int contabilizacao)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, "
                                         "BDVALOR, BDCODTPHI, BDCOMPL, BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODHIST, BDLOTE, "
                                         "BDDCTO) VALUES (?, ?, '2024-03-05', ?, ?, ?, 1, ?, ?, 1, 1, 'M03', ?)"),
                  {planilha, chave, debito, credito, QVariant::fromValue(Currency::parse(QString::fromLatin1(valor)).raw()),
                   QString::fromUtf8(complemento), contabilizacao,
                   QStringLiteral("NF-%1").arg(chave, 3, 10, QLatin1Char('0'))});
    }
    void rateio(int planilha, int chave, int lado, int tpcc, const char *valor)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, BDCODCENTRO, "
                                         "BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, 1, ?, 50)"),
                  {planilha, chave, lado, tpcc, QVariant::fromValue(Currency::parse(QString::fromLatin1(valor)).raw())});
    }

    // The template-entry screen with the template typed, and the query its
    // key edit's search (F9 on the key) opened, as a user gets there.
    TfrConsultaLancPlanilhas *abrePelaChave(ScreenDriver &d, int planilha)
    {
        m_cad = d.open<TfrCadLancPlanilhas>(QStringLiteral("TfrCadLancPlanilhas"));
        if (m_cad->spNovoCodigo->isChecked())
            d.click(QStringLiteral("spNovoCodigo"));
        d.fill(QStringLiteral("edCODPLANILHA"), QString::number(planilha));
        d.focus(QStringLiteral("edCHAVE"));
        d.key(Qt::Key_F9);
        auto *q = qobject_cast<TfrConsultaLancPlanilhas *>(d.switchTo(QStringLiteral("TfrConsultaLancPlanilhas")));
        return q;
    }

    static QList<int> chaves(TfrConsultaLancPlanilhas *q)
    {
        QList<int> out;
        ClientDataSet &ds = q->FConsLancDAO->DataSet();
        ds.FetchAll();
        const int rec = ds.GetRecNo();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << int(ds.FN(QStringLiteral("BDCHAVE")).AsInteger());
        if (rec > 0)
            ds.SetRecNo(rec);
        return out;
    }

    // Moves the grid (and the cursor) to the entry with this key.
    static void vaiPara(TfrConsultaLancPlanilhas *q, int chave)
    {
        ASSERT_TRUE(q->FConsLancDAO->DataSet().Locate(QStringLiteral("BDCHAVE"), QVariant(chave)));
    }

    void registraDuplo()
    {
        if (ClassRegistry::instance().isRegistered(kAlteracao))
            UnRegisterClass(kAlteracao);
        ASSERT_TRUE(RegisterClass<TfrAlteracaoCamposLancamentoNovo>(kAlteracao));
        m_duplo = true;
    }

    TfrCadLancPlanilhas *m_cad = nullptr;
    bool m_duplo = false;
};

// F9 on the key edit opens the query of the typed template: its entries
// only, newest first, the template's name in the caption; Enter on an
// entry writes its key into the edit and closes the query, and leaving the
// key loads the entry.
TEST_P(ConsultaLancPlanilhasTest, BuscaDaChaveListaAPlanilhaEDevolveAChave)
{
    ScreenDriver d;
    TfrConsultaLancPlanilhas *q = abrePelaChave(d, kComCentros);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->parent(), m_cad->edCHAVE);
    EXPECT_EQ(q->FCodPlanilha, kComCentros);
    EXPECT_EQ(q->EditPlanilha(), m_cad->edCODPLANILHA);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Lançamentos de planilha 1 - Despesas mensais"));
    EXPECT_EQ(chaves(q), (QList<int>{4, 3, 2, 1}));
    // The columns as the user reads them: the template code and the split key hidden.
    TDBGrid_Padrao_QZM *g = q->grGrid;
    EXPECT_FALSE(g->Coluna(g->GetColunaPorNome(QStringLiteral("BDCODPLANILHA"))).Visible);
    EXPECT_FALSE(g->Coluna(g->GetColunaPorNome(QStringLiteral("bdCHAVE_1"))).Visible);
    const int valor = g->GetColunaPorNome(QStringLiteral("BDVALOR"));
    const int livro = g->GetColunaPorNome(QStringLiteral("BDCONTABILIZACAO"));
    QStringList linhas;
    for (int r = 0; r < 4; ++r)
        linhas << g->TextoCelula(r, valor) + QStringLiteral(" ") + g->TextoCelula(r, livro);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("40,00 Ambas"), QStringLiteral("80,00 Societária"),
                                   QStringLiteral("250,00 Fiscal"), QStringLiteral("100,00 Ambas")}));
    d.screenshot(QStringLiteral("TfrConsultaLancPlanilhas"));

    // Typing in the grid searches the key column.
    EXPECT_EQ(q->lbPesquisa->text(), QStringLiteral("Pesquisar por Chave:"));
    g->setFocus();
    d.key(Qt::Key_3);
    EXPECT_EQ(q->FConsLancDAO->FN("BDCHAVE").AsInteger(), 3);
    d.key(Qt::Key_Escape);

    // Entries are not deleted from here (their splits go with them only in
    // the template-entry screen): Delete does nothing.
    EXPECT_TRUE(q->spExcluir->isHidden());
    d.key(Qt::Key_Delete);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN WHERE BDCODPLANILHA = 1")).toInt(), 4);

    vaiPara(q, 2);
    QPointer<TfrConsultaLancPlanilhas> guard(q);
    g->setFocus();
    d.key(Qt::Key_Return);
    EXPECT_TRUE(guard.isNull() || guard->isHidden()) << "the query closes after the choice";
    EXPECT_EQ(m_cad->edCHAVE->Codigo().trimmed(), QStringLiteral("2"));
    d.switchTo(QStringLiteral("TfrCadLancPlanilhas"));
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCHAVE"));
    // Leaving the key with it loads that entry of the template.
    d.tab();
    EXPECT_EQ(m_cad->edVALOR->text(), QStringLiteral("250,00"));
    EXPECT_EQ(m_cad->edCOMPL->toPlainText(), QStringLiteral("Aluguel loja"));
    EXPECT_EQ(d.takeMessages(), QStringList());
}

// The search of the template code lists the templates, never a template's
// entries, whose key would land in the template field.
TEST_P(ConsultaLancPlanilhasTest, BuscaDoCodigoDaPlanilhaListaAsPlanilhas)
{
    ScreenDriver d;
    m_cad = d.open<TfrCadLancPlanilhas>(QStringLiteral("TfrCadLancPlanilhas"));
    if (m_cad->spNovoCodigo->isChecked())
        d.click(QStringLiteral("spNovoCodigo"));
    d.focus(QStringLiteral("edCODPLANILHA"));
    d.key(Qt::Key_F3);
    QWidget *aberta = d.switchTo(QStringLiteral("TfrConsultaPlanilhas"));
    ASSERT_NE(aberta, nullptr);
    EXPECT_EQ(aberta->parent(), m_cad->edCODPLANILHA);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrConsultaLancPlanilhas *>(w), nullptr);
}

// Who opened it decides the template; the cost-centre features follow the
// template's cost-centre plan; an empty template gives an empty list.
TEST_P(ConsultaLancPlanilhasTest, PlanilhaECentrosDeCustoPorAbridor)
{
    const struct {
        const char *caso;
        int planilha;      // 0: opened by the host (no key edit)
        int esperada;
        bool usaCC;
        QList<int> chaves;
        const char *titulo;
    } casos[] = {
        {"host", 0, kComCentros, true, {4, 3, 2, 1}, "Lançamentos de planilha 1 - Despesas mensais"},
        {"template with a cost-centre plan", kComCentros, kComCentros, true, {4, 3, 2, 1},
         "Lançamentos de planilha 1 - Despesas mensais"},
        {"template without one", kSemCentros, kSemCentros, false, {2, 1}, "Lançamentos de planilha 2 - Sem centros"},
        {"template without entries", kVazia, kVazia, true, {}, "Lançamentos de planilha 3 - "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        TfrConsultaLancPlanilhas *q = c.planilha == 0 ? d.open<TfrConsultaLancPlanilhas>(QStringLiteral("TfrConsultaLancPlanilhas"))
                                                      : abrePelaChave(d, c.planilha);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->FCodPlanilha, c.esperada);
        ASSERT_NE(q->EditPlanilha(), nullptr);
        EXPECT_EQ(q->EditPlanilha()->ValorInteger(), c.esperada);
        EXPECT_EQ(q->FUsaCC, c.usaCC);
        EXPECT_EQ(q->mmLancRateios->isEnabled(), c.usaCC);
        EXPECT_EQ(q->spRateio->isVisible(), c.usaCC);
        EXPECT_EQ(chaves(q), c.chaves);
        EXPECT_EQ(q->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(d.takeMessages(), QStringList());
    }
}

// "Lançamentos com Rateio": each entry once with its split key beside it
// (hidden), blue when it has splits; off again, nothing is painted. A
// template without a cost-centre plan paints nothing.
TEST_P(ConsultaLancPlanilhasTest, DestaqueDosLancamentosComRateio)
{
    auto cores = [](TfrConsultaLancPlanilhas *q) {
        TDBGrid_Padrao_QZM *g = q->grGrid;
        g->SetSelectedIndex(g->GetColunaPorNome(QStringLiteral("BDCHAVE")));
        const int col = g->GetColunaPorNome(QStringLiteral("BDCOMPL"));
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            TCanvasGrid canvas;
            g->TextoCelula(r, col, &canvas);
            out << (canvas.FontColor == QColor(Qt::blue) ? QStringLiteral("azul") : QStringLiteral("-"));
        }
        return out;
    };
    {
        ScreenDriver d;
        TfrConsultaLancPlanilhas *q = abrePelaChave(d, kComCentros);
        ASSERT_NE(q, nullptr);
        q->mmLancRateios->trigger();
        EXPECT_TRUE(q->FPintaLCC);
        EXPECT_EQ(chaves(q), (QList<int>{4, 3, 2, 1})) << "key 2 has two split rows and is listed once";
        EXPECT_FALSE(q->grGrid->Coluna(q->grGrid->GetColunaPorNome(QStringLiteral("BDCHAVE_1"))).Visible);
        EXPECT_EQ(cores(q), (QStringList{QStringLiteral("azul"), QStringLiteral("-"), QStringLiteral("azul"), QStringLiteral("-")}));
        q->FConsLancDAO->Last();
        d.screenshot(QStringLiteral("TfrConsultaLancPlanilhas_rateios"));
        q->mmLancRateios->trigger();
        EXPECT_FALSE(q->FPintaLCC);
        EXPECT_LT(q->FConsLancDAO->DataSet().FieldIndex(QStringLiteral("BDCHAVE_1")), 0);
        EXPECT_EQ(cores(q), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    }
    {
        // The apportionment viewer of the current entry shows the sides it has.
        lanc(kComCentros, 5, 60, 0, "10,00", "Só débito", 0);
        lanc(kComCentros, 6, 0, 10, "10,00", "Só crédito", 0);
        ScreenDriver d;
        TfrConsultaLancPlanilhas *q = abrePelaChave(d, kComCentros);
        ASSERT_NE(q, nullptr);
        const struct {
            int chave;
            TTypeRateio lado;
        } casos[] = {{2, trAmbos}, {5, trDebito}, {6, trCredito}};
        for (const auto &c : casos) {
            SCOPED_TRACE(c.chave);
            vaiPara(q, c.chave);
            d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
            d.click(QStringLiteral("spRateio"));
            const auto visoes = q->findChildren<TfrRateioLan *>();
            ASSERT_EQ(visoes.size(), 1);
            EXPECT_EQ(visoes.first()->FTipoRateio, c.lado);
            delete visoes.first();
        }
    }
    {
        // No cost-centre plan: the item is disabled, and even a list
        // carrying split keys is not painted.
        rateio(kSemCentros, 1, 0, 1, "300,00");
        ScreenDriver d;
        TfrConsultaLancPlanilhas *q = abrePelaChave(d, kSemCentros);
        ASSERT_NE(q, nullptr);
        EXPECT_FALSE(q->mmLancRateios->isEnabled());
        q->mmLancRateios->setChecked(true);
        q->mmLancRateiosClick();
        EXPECT_EQ(cores(q), (QStringList{QStringLiteral("-"), QStringLiteral("-")}));
        // Nor does the apportionment viewer open.
        q->spRateioClick();
        EXPECT_TRUE(q->findChildren<TfrRateioLan *>().isEmpty());
    }
}

// The filter builder narrows the template's list (never another
// template's entries); a filter that finds nothing tells so and lists the
// whole template again; "Retirar filtro" does too.
TEST_P(ConsultaLancPlanilhasTest, FiltroDeLancamentosNaPlanilha)
{
    ScreenDriver d;
    TfrConsultaLancPlanilhas *q = abrePelaChave(d, kComCentros);
    ASSERT_NE(q, nullptr);
    auto filtra = [&](const QString &complemento) {
        d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
        d.click(QStringLiteral("spFiltrar"));
        auto *f = qobject_cast<TfrFiltroLancamentos *>(d.switchTo(QStringLiteral("frFiltroLancamentos")));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetTipoConsulta(), tcLancamentosPlanilha);
        EXPECT_EQ(f->FEditMaster.data(), m_cad->edCODPLANILHA);
        EXPECT_EQ(f->Dono(), q);
        d.type(QStringLiteral("edComplemento"), complemento);
        d.click(QStringLiteral("spOk"));
    };

    filtra(QStringLiteral("aluguel"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(chaves(q), (QList<int>{4, 2})) << "template 2's \"Aluguel sede\" is not listed";
    EXPECT_TRUE(q->GetRegistrosFiltrados());
    EXPECT_FALSE(q->pnRegistrosFiltrados->isHidden());

    filtra(QStringLiteral("nada assim"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Nenhum registro encontrado de acordo com os parâmetros definidos.")});
    EXPECT_EQ(chaves(q), (QList<int>{4, 3, 2, 1}));
    EXPECT_FALSE(q->GetRegistrosFiltrados());

    // Removing the filter while the builder is open (a bulk alteration
    // does) closes the builder.
    d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
    d.click(QStringLiteral("spFiltrar"));
    QPointer<QWidget> aberto = d.switchTo(QStringLiteral("frFiltroLancamentos"));
    q->spRetirarFiltroClick(nullptr);
    ScreenDriver::processEvents();
    EXPECT_TRUE(aberto.isNull() || aberto->isHidden());
    EXPECT_TRUE(q->isEnabled());

    filtra(QStringLiteral("venda"));
    EXPECT_EQ(chaves(q), (QList<int>{3, 1}));
    d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
    d.click(QStringLiteral("spRetirarFiltro"));
    EXPECT_EQ(chaves(q), (QList<int>{4, 3, 2, 1}));
    EXPECT_TRUE(q->pnRegistrosFiltrados->isHidden());
    EXPECT_EQ(d.takeMessages(), QStringList());
}

// "Alteração por filtro" and F4 hand the bulk alteration the template edit
// and the template kind; its refresh runs the current (filtered) statement
// again, and its filter removal lists the whole template.
TEST_P(ConsultaLancPlanilhasTest, AlteracaoEmMassaRecebeParametrosDaPlanilha)
{
    registraDuplo();
    ScreenDriver d;
    TfrConsultaLancPlanilhas *q = abrePelaChave(d, kComCentros);
    ASSERT_NE(q, nullptr);

    d.click(QStringLiteral("spTrocaGlobalFiltro"));
    const Recebido r = g_recebido;
    ASSERT_EQ(r.vezes, 1);
    EXPECT_EQ(r.dono, q);
    ASSERT_EQ(r.count, 11);
    EXPECT_EQ(r.objetos[0], m_cad->edCODPLANILHA);
    using K = TListaObj::SlotKind;
    // kind, field (none), key, value, company, branches, second value, change kind, debit, credit
    EXPECT_EQ(r.inteiros.mid(1, 3), (QList<qint64>{tcLancamentosPlanilha, 0, 0}));
    EXPECT_EQ(r.textos[4], QString());
    EXPECT_EQ(r.inteiros[5], 0);
    EXPECT_TRUE(r.tipos[6] == K::Nil || (r.tipos[6] == K::Reference && r.objetos[6].isNull()));
    EXPECT_EQ(r.textos[7], QString());
    EXPECT_EQ(r.inteiros.mid(8), (QList<qint64>{0, 0, 0}));

    // F4 on the value of entry 3.
    d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
    vaiPara(q, 3);
    q->grGrid->SetSelectedIndex(q->grGrid->GetColunaPorNome(QStringLiteral("BDVALOR")));
    q->grGrid->setFocus();
    d.key(Qt::Key_F4);
    const Recebido f4 = g_recebido;
    ASSERT_EQ(f4.vezes, 2);
    ASSERT_EQ(f4.count, 8);
    EXPECT_EQ(f4.objetos[0], m_cad->edCODPLANILHA);
    EXPECT_EQ(f4.inteiros[1], tcLancamentosPlanilha);
    EXPECT_EQ(f4.objetos[2], q->grGrid);
    EXPECT_TRUE(f4.objetos[3].isNull());
    EXPECT_EQ(f4.inteiros[4], 0);
    EXPECT_EQ(f4.textos[5], QStringLiteral("BDVALOR"));
    EXPECT_EQ(f4.inteiros.mid(6), (QList<qint64>{0, 3}));

    // A filtered list, changed behind it by the alteration: the refresh
    // keeps the filter and shows the new values.
    d.switchTo(QStringLiteral("frConsultaLancPlanilhas"));
    d.click(QStringLiteral("spFiltrar"));
    d.switchTo(QStringLiteral("frFiltroLancamentos"));
    d.type(QStringLiteral("edComplemento"), QStringLiteral("aluguel"));
    d.click(QStringLiteral("spOk"));
    ASSERT_EQ(chaves(q), (QList<int>{4, 2}));
    vaiPara(q, 2);
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_PLANILHAS_TLAN SET BDVALOR = ? WHERE BDCODPLANILHA = 1 AND BDCHAVE IN (2, 4)"),
              {QVariant::fromValue(Currency::parse(QStringLiteral("77,00")).raw())});
    TfrAlteracaoCamposLancamentoNovo alteracao;
    q->spRepetePesquisaClick(&alteracao);
    EXPECT_EQ(chaves(q), (QList<int>{4, 2}));
    EXPECT_EQ(q->FConsLancDAO->FN("BDCHAVE").AsInteger(), 2) << "the same record stays current";
    EXPECT_EQ(q->FConsLancDAO->FN("BDVALOR").AsCurrency(), Currency::parse(QStringLiteral("77,00")));
    EXPECT_TRUE(q->GetRegistrosFiltrados());

    q->spRetirarFiltroClick(&alteracao);
    EXPECT_EQ(chaves(q), (QList<int>{4, 3, 2, 1}));
    EXPECT_FALSE(q->GetRegistrosFiltrados());
    EXPECT_EQ(d.takeMessages(), QStringList());
}

ZORV_ON_EACH_BACKEND(ConsultaLancPlanilhasTest);

} // namespace zorv::test
