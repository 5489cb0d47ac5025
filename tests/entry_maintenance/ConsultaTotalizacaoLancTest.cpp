// The totals of the entries an entry query lists: the whole list through
// the aggregate over the query's own statement, picked rows through the
// grid, and the window the query opens.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "entry_maintenance/TotalizacaoLancamentos.h"
#include "entry_maintenance/uConsultaTotalizacaoLanc.h"

#include "platform/db/ClientDataSet.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QItemSelectionModel>
#include <QPointer>

namespace zorv::test {

namespace {

// An entry of a case: accounts (0: that side empty), value, type and the
// fiscal transaction it belongs to (0: none).
struct EntradaTotal {
    int debito;
    int credito;
    const char *valor;
    int tipo = 1;
    qint64 transacao = 0;
};

// What the window shows, as hand sums.
struct TotaisEsperados {
    qint64 linhas, debitos, creditos, geral, agrupados, grupos;
    const char *valorLinha, *valorDebito, *valorCredito, *valorGeral, *diferenca;
};

struct CasoTotal {
    const char *nome;
    std::vector<EntradaTotal> entradas;
    bool agrupar = false;          // integration type 100 grouped
    bool expandir = false;         // and its group of transaction 900 expanded
    std::vector<int> selecionadas; // rows picked (of the list in its order); empty: the whole list
    TotaisEsperados esperado;
};

constexpr int kCx = 10, kBc = 11, kRec = 50, kAlu = 60;

const std::vector<CasoTotal> &casosTotal()
{
    static const std::vector<CasoTotal> casos = {
        {"ListaVazia", {}, false, false, {}, {0, 0, 0, 0, 0, 0, "0,00", "0,00", "0,00", "0,00", "0,00"}},
        // Each entry with both accounts counts once per side and twice in the general count.
        {"AmbasAsContas",
         {{kCx, kRec, "100,00"}, {kBc, kRec, "50,5"}},
         false, false, {},
         {2, 2, 2, 4, 0, 0, "150,50", "150,50", "150,50", "150,50", "0,00"}},
        // One side empty: the value goes to one side only, and the difference shows the unbalance.
        {"UmLadoSoCreditoMaior",
         {{kCx, 0, "30,00"}, {0, kRec, "80,00"}, {kAlu, kCx, "10,00"}},
         false, false, {},
         {3, 2, 2, 4, 0, 0, "120,00", "40,00", "90,00", "120,00", "-50,00"}},
        {"UmLadoSoDebitoMaior",
         {{kCx, 0, "1.000,01"}, {0, kRec, "0,01"}},
         false, false, {},
         {2, 1, 1, 2, 0, 0, "1.000,02", "1.000,01", "0,01", "1.000,02", "1.000,00"}},
        // A group row (no key, no accounts by transaction) holds the value of its
        // three entries; it counts as a group of three.
        {"GrupoFechado",
         {{kCx, kRec, "10,00"}, {kBc, kRec, "20,00"}, {kCx, kRec, "5,00", 100, 900}, {kBc, kRec, "6,00", 100, 900},
          {kAlu, kCx, "7,00", 100, 900}},
         true, false, {},
         {2, 2, 2, 4, 3, 1, "48,00", "30,00", "30,00", "48,00", "0,00"}},
        // Expanded: its entries are rows of the list, but their value is the group row's.
        {"GrupoExpandido",
         {{kCx, kRec, "10,00"}, {kBc, kRec, "20,00"}, {kCx, kRec, "5,00", 100, 900}, {kBc, kRec, "6,00", 100, 900},
          {kAlu, kCx, "7,00", 100, 900}},
         true, true, {},
         {5, 5, 5, 10, 3, 1, "48,00", "30,00", "30,00", "48,00", "0,00"}},
        // Picked rows: the group row, one entry inside the expanded group
        // (not counted) and an ordinary entry.
        {"SelecaoComLinhaDentroDoGrupo",
         {{kCx, kRec, "10,00"}, {kCx, kRec, "5,00", 100, 900}, {kBc, kRec, "6,00", 100, 900},
          {kAlu, kCx, "7,00", 100, 900}},
         true, true, {0, 1, 4},
         {2, 1, 1, 2, 3, 1, "28,00", "10,00", "10,00", "28,00", "0,00"}},
        {"SelecaoUmLado",
         {{kCx, 0, "30,00"}, {0, kRec, "80,00"}, {kAlu, kCx, "10,00"}},
         false, false, {1, 2},
         {2, 1, 1, 2, 0, 0, "110,00", "30,00", "80,00", "110,00", "-50,00"}},
    };
    return casos;
}

QString texto(Currency v)
{
    TEdit_Numerico_Padrao_QZM ed;
    ed.SetAceitaNegativo(true);
    ed.SetValor(v);
    return ed.text();
}

} // namespace

class ConsultaTotalizacaoLancTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaTotalizacaoLanc")))
            uConsultaTotalizacaoLanc_Initialization();
    }

    // Each case has a month of 2023 of its own (the first case January).
    static QDate mesDoCaso(int caso) { return QDate(2023, caso + 1, 1); }

    void lancaCaso(const CasoTotal &c, int caso)
    {
        int dia = 1;
        for (const EntradaTotal &e : c.entradas) {
            const QDate mes = mesDoCaso(caso);
            const qint64 chave = lanca(QDate(mes.year(), mes.month(), e.tipo == 100 ? 15 : dia++), e.debito, e.credito,
                                       QString::fromLatin1(e.valor), QStringLiteral("caso"), kEmpresa, e.tipo);
            if (e.transacao)
                altera(chave, QStringLiteral("BDTRANSACAO"), e.transacao);
        }
    }

    static void descreve(TFiltroLancamentoMGR &f, const CasoTotal &c, int caso)
    {
        f.Clear();
        f.SetEmpresas(QList<int>{kEmpresa});
        f.FDataLanInicial = mesDoCaso(caso);
        f.FDataLanFinal = mesDoCaso(caso).addMonths(1).addDays(-1);
        f.FTipoConsulta = tcLancamentos;
        if (c.agrupar)
            f.FAgrupar = QStringLiteral("100");
        if (c.expandir) {
            f.Expandir.Transacao = 900;
            f.Expandir.Data = mesDoCaso(caso).addDays(14);
        }
    }

    static void confere(const TTotaisLancamentos &t, const TotaisEsperados &e)
    {
        EXPECT_EQ(t.Linhas, e.linhas);
        EXPECT_EQ(t.Debitos, e.debitos);
        EXPECT_EQ(t.Creditos, e.creditos);
        EXPECT_EQ(t.Geral, e.geral);
        EXPECT_EQ(t.Agrupados, e.agrupados);
        EXPECT_EQ(t.Grupos, e.grupos);
        EXPECT_EQ(texto(t.ValorLinha), QString::fromLatin1(e.valorLinha));
        EXPECT_EQ(texto(t.ValorDebito), QString::fromLatin1(e.valorDebito));
        EXPECT_EQ(texto(t.ValorCredito), QString::fromLatin1(e.valorCredito));
        EXPECT_EQ(texto(t.ValorGeral), QString::fromLatin1(e.valorGeral));
        EXPECT_EQ(texto(t.Diferenca()), QString::fromLatin1(e.diferenca));
    }

    // The totals window of the query, opened by its button.
    static TfrConsultaTotalizacaoLanc *abreTotais(ScreenDriver &d)
    {
        d.switchTo(QStringLiteral("TfrConsultaLancamento"));
        d.click(QStringLiteral("spTotLan"));
        return qobject_cast<TfrConsultaTotalizacaoLanc *>(d.switchTo(QStringLiteral("TfrConsultaTotalizacaoLanc")));
    }
};

// The cases that matter against hand sums, over the statement the entry
// query runs (its list, in its order) and the rows it lists.
TEST_P(ConsultaTotalizacaoLancTest, CasesAgainstHandSums)
{
    int caso = 0;
    for (const CasoTotal &c : casosTotal()) {
        SCOPED_TRACE(c.nome);
        lancaCaso(c, caso);
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&conn());
        descreve(mgr.FFiltroLancamento, c, caso);
        ++caso;
        const TComandoSql lista = mgr.getFiltroLancamentoFast(true, false, true, false);
        ASSERT_FALSE(lista.ordem.isEmpty()) << "the list has its order, which the totals leave out";
        if (c.selecionadas.empty()) {
            // What the window runs, and the same over the grid's own statement.
            confere(TotalizaLancamentos(mgr), c.esperado);
            confere(TotalizaLancamentos(conn(), lista, true), c.esperado);
        } else {
            mgr.CommandText(lista);
            QList<int> linhas(c.selecionadas.begin(), c.selecionadas.end());
            mgr.DataSet().SetRecNo(3);
            confere(TotalizaLinhas(mgr.DataSet(), linhas, mgr.FFiltroLancamento.Expandir), c.esperado);
            EXPECT_EQ(mgr.DataSet().GetRecNo(), 3) << "the cursor stays where it was";
        }
    }
}

// The window over the query: the whole list through the query's statement,
// the query's order flag as found, a negative difference with its sign, and
// the query waiting while the window is open.
TEST_P(ConsultaTotalizacaoLancTest, TheWindowTotalsTheQueryListAndLeavesTheQueryAsFound)
{
    lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("1.250,75"));
    lanca(QDate(2024, 3, 5), 0, kReceita, QStringLiteral("300,00"));
    lanca(QDate(2024, 3, 6), kAluguel, kBanco, QStringLiteral("49,25"));
    // Another company is not in the list.
    lanca(QDate(2024, 3, 6), kCaixa, kReceita, QStringLiteral("999,00"), QString(), kOutra);

    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    ASSERT_EQ(chaves(q).size(), 3);
    for (const bool ordem : {true, false}) {
        SCOPED_TRACE(ordem);
        q->FOrderByNormal = ordem;
        TfrConsultaTotalizacaoLanc *t = abreTotais(d);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Totalização dos lançamentos contidos na consulta"));
        EXPECT_EQ(q->FOrderByNormal, ordem) << "the query's order flag is left as it was";
        EXPECT_FALSE(q->isEnabled());
        EXPECT_FALSE(t->spCancelar->isVisible());
        EXPECT_EQ(t->FEditMaster.data(), q->GetEditEmp());
        EXPECT_EQ(t->FTipoConsulta, tcLancamentos);
        EXPECT_EQ(t->edTotalLanLinha->text(), QStringLiteral("3"));
        EXPECT_EQ(t->edTotalDebito->text(), QStringLiteral("2"));
        EXPECT_EQ(t->edTotalCredito->text(), QStringLiteral("3"));
        EXPECT_EQ(t->edTotalGeral->text(), QStringLiteral("5"));
        EXPECT_EQ(t->edValorTotalLinha->text(), QStringLiteral("1.600,00"));
        EXPECT_EQ(t->edValorTotalDebito->text(), QStringLiteral("1.300,00"));
        EXPECT_EQ(t->edValorTotalCredito->text(), QStringLiteral("1.600,00"));
        EXPECT_EQ(t->edValorTotalGeral->text(), QStringLiteral("1.600,00"));
        EXPECT_EQ(t->edDiferenca->text(), QStringLiteral("-300,00"));
        EXPECT_EQ(t->edTotalAgrupados->text(), QStringLiteral("0"));
        EXPECT_EQ(t->edTotalGrupos->text(), QStringLiteral("0"));
        EXPECT_FALSE(t->edDiferenca->isEnabled() && t->edDiferenca->focusPolicy() != Qt::NoFocus);
        if (ordem)
            d.screenshot(QStringLiteral("ConsultaTotalizacaoLanc"));
        QPointer<TfrConsultaTotalizacaoLanc> vivo(t);
        t->spConfirmarClick();
        ScreenDriver::processEvents();
        EXPECT_TRUE(vivo.isNull() || !vivo->isVisible());
        EXPECT_TRUE(q->isEnabled());
    }
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// Rows picked in the query's grid are totalled alone; a single selected row
// is only the cursor, and the whole list is totalled.
TEST_P(ConsultaTotalizacaoLancTest, PickedRowsOfTheGridAreTotalledAlone)
{
    const qint64 a = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("100,00"));
    const qint64 b = lanca(QDate(2024, 3, 5), kCaixa, 0, QStringLiteral("20,00"));
    lanca(QDate(2024, 3, 6), kAluguel, kBanco, QStringLiteral("3,00"));

    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    QItemSelectionModel *sel = q->grGrid->selectionModel();
    ASSERT_NE(sel, nullptr);
    const auto linha = [&](qint64 chave) {
        posiciona(q, chave);
        return q->FLancamentoDAO->DataSet().GetRecNo() - 1;
    };
    const int la = linha(a), lb = linha(b);
    const auto seleciona = [&](int l) {
        sel->select(q->grGrid->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    sel->clearSelection();
    seleciona(la);
    TfrConsultaTotalizacaoLanc *t = abreTotais(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->edTotalLanLinha->text(), QStringLiteral("3")) << "one selected row: the whole list";
    t->spConfirmarClick();
    ScreenDriver::processEvents();

    d.switchTo(QStringLiteral("TfrConsultaLancamento"));
    sel->clearSelection();
    seleciona(la);
    seleciona(lb);
    ASSERT_EQ(sel->selectedRows().size(), 2);
    t = abreTotais(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->edTotalLanLinha->text(), QStringLiteral("2"));
    EXPECT_EQ(t->edTotalDebito->text(), QStringLiteral("2"));
    EXPECT_EQ(t->edTotalCredito->text(), QStringLiteral("1"));
    EXPECT_EQ(t->edTotalGeral->text(), QStringLiteral("3"));
    EXPECT_EQ(t->edValorTotalLinha->text(), QStringLiteral("120,00"));
    EXPECT_EQ(t->edValorTotalDebito->text(), QStringLiteral("120,00"));
    EXPECT_EQ(t->edValorTotalCredito->text(), QStringLiteral("100,00"));
    EXPECT_EQ(t->edDiferenca->text(), QStringLiteral("20,00"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

ZORV_ON_EACH_BACKEND(ConsultaTotalizacaoLancTest);

} // namespace zorv::test
