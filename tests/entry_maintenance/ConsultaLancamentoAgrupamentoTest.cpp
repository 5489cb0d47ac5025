// Grouping of the integration entries in the entry query: which kinds the
// installation offers, the kinds' captions, and how a click on the group
// column or Enter opens and folds a group and where the cursor goes back.

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "entry_maintenance/ConsultaLancamentoConsultas.h"
#include "platform/rtl/ListaObj.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

namespace zorv::test {

// --- the expand/fold rules, as one table -------------------------------------------------

namespace {

using G = TGestoGrupoLancamento;

const QDate kDia(2024, 3, 5);

TLinhaGrupoLancamento fiscal(int agrupador, qint64 transacao, int totLan = 3)
{
    TLinhaGrupoLancamento l;
    l.agrupador = agrupador;
    l.tipoLancamento = 100;
    l.data = kDia;
    l.debito = 10;
    l.credito = 50;
    l.transacao = transacao;
    l.totLan = totLan;
    return l;
}

TLinhaGrupoLancamento folha(int agrupador, const char *chave, int totLan = 2)
{
    TLinhaGrupoLancamento l;
    l.agrupador = agrupador;
    l.tipoLancamento = 200;
    l.chaveOnLine = QString::fromLatin1(chave);
    l.chaveOnLineNula = false;
    l.data = kDia;
    l.debito = 60;
    l.credito = 11;
    l.totLan = totLan;
    return l;
}

TEstadoGrupoLancamento aberto(const TLinhaGrupoLancamento &l, int recNo, int tot, bool porTransacao)
{
    TEstadoGrupoLancamento e;
    e.FRecNoExpandir = recNo;
    e.FTotLanExpandir = tot;
    if (porTransacao) {
        e.Expandir.Transacao = l.transacao;
        e.Expandir.Data = l.data;
    } else {
        e.Expandir.ChaveOnLine = l.chaveOnLine;
        e.Expandir.Data = l.data;
        e.Expandir.Debito = l.debito;
        e.Expandir.Credito = l.credito;
    }
    return e;
}

struct CasoGrupo {
    const char *nome;
    G gesto;
    TLinhaGrupoLancamento linha;
    int recNo;
    TEstadoGrupoLancamento antes;
    // After: the group left open (empty: none), the record to return to and the size kept.
    qint64 transacao;
    const char *chave;
    int recNoExpandir;
    int totLanExpandir;
};

} // namespace

TEST(ConsultaLancamentoGrupoRegras, ClickAndEnterOpenFoldAndPlaceTheCursor)
{
    const TEstadoGrupoLancamento nada;
    const CasoGrupo casos[] = {
        {"click opens a folded fiscal group by transaction", G::Clique, fiscal(1, 5), 3, nada, 5, "", 3, 3},
        {"click on the open fiscal group folds it", G::Clique, fiscal(1, 5), 3, aberto(fiscal(1, 5), 3, 3, true), 0, "", 3,
         0},
        {"click on another fiscal group opens that one; the rows of the first vanish above", G::Clique, fiscal(1, 6, 1),
         5, aberto(fiscal(1, 5), 1, 3, true), 6, "", 2, 1},
        {"click on an entry inside the open fiscal group folds it", G::Clique, fiscal(0, 5), 4,
         aberto(fiscal(1, 5), 3, 3, true), 0, "", 3, 0},
        {"click opens a payroll group by its key, date and accounts", G::Clique, folha(1, "F|7"), 2, nada, 0, "F|7", 2, 2},
        {"click on the open payroll group folds it", G::Clique, folha(1, "F|7"), 2, aberto(folha(1, "F|7"), 2, 2, false), 0,
         "", 2, 0},
        {"click on an entry inside the open payroll group folds it", G::Clique, folha(0, "F|7"), 3,
         aberto(folha(1, "F|7"), 2, 2, false), 0, "", 2, 0},
        {"opening below an open group of 4 returns 4 records higher", G::Clique, folha(1, "F|9"), 8,
         aberto(folha(1, "F|7"), 2, 4, false), 0, "F|9", 4, 2},
        {"Enter opens a fiscal group with all five members of the row", G::Enter, fiscal(1, 5), 3, nada, 5, "", 3, 3},
        {"Enter on the open fiscal group folds it and forgets its size", G::Enter, fiscal(1, 5), 3,
         aberto(fiscal(1, 5), 3, 3, true), 0, "", 3, 0},
        {"Enter on the open payroll group folds it and forgets its size", G::Enter, folha(1, "F|7"), 2,
         aberto(folha(1, "F|7"), 2, 2, false), 0, "", 2, 0},
        {"Enter on an entry inside the open group folds it", G::Enter, folha(0, "F|7"), 4,
         aberto(folha(1, "F|7"), 2, 2, false), 0, "", 2, 0},
        {"Enter on another payroll group opens it", G::Enter, folha(1, "F|8", 5), 6, aberto(folha(1, "F|7"), 2, 2, false), 0,
         "F|8", 4, 5},
    };
    for (const CasoGrupo &c : casos) {
        SCOPED_TRACE(c.nome);
        const TEstadoGrupoLancamento e = expandeOuRecolheGrupoLancamento(c.gesto, c.linha, c.recNo, c.antes);
        EXPECT_EQ(e.Expandir.Transacao, c.transacao);
        EXPECT_EQ(e.Expandir.ChaveOnLine, QString::fromLatin1(c.chave));
        EXPECT_EQ(e.FRecNoExpandir, c.recNoExpandir);
        EXPECT_EQ(e.FTotLanExpandir, c.totLanExpandir);
        // What stays open is drawn open: the group row clicked, when it was opened.
        EXPECT_EQ(linhaDoGrupoExpandido(c.linha, e.Expandir), c.transacao > 0 || *c.chave != '\0');
        if (e.Expandir.vazio()) {
            EXPECT_FALSE(e.Expandir.Data.isValid());
            EXPECT_EQ(e.Expandir.Debito, 0);
            EXPECT_EQ(e.Expandir.Credito, 0);
        }
    }
}

// After Enter folded a group, opening one lower down keeps the cursor on
// the row clicked: no entries of a folded group vanish above it.
TEST(ConsultaLancamentoGrupoRegras, FoldingWithEnterDoesNotShiftALaterOpening)
{
    TEstadoGrupoLancamento e = expandeOuRecolheGrupoLancamento(G::Enter, folha(1, "F|7", 4), 2, {});
    e = expandeOuRecolheGrupoLancamento(G::Enter, folha(1, "F|7", 4), 2, e);
    ASSERT_TRUE(e.Expandir.vazio());
    e = expandeOuRecolheGrupoLancamento(G::Clique, folha(1, "F|9"), 5, e);
    EXPECT_EQ(e.FRecNoExpandir, 5);
    EXPECT_EQ(e.Expandir.ChaveOnLine, QStringLiteral("F|9"));
}

// --- the screen ----------------------------------------------------------------------

class ConsultaLancamentoAgrupamentoTest : public ConsultaLancamentoFixture {
protected:
    static QAction *item(TfrConsultaLancamento *q, const char *nome)
    {
        return q->findChild<QAction *>(QString::fromLatin1(nome));
    }
};

TEST_P(ConsultaLancamentoAgrupamentoTest, KindsOfferedFollowTheSystemsInstalled)
{
    // The user's saved choice: both kinds ticked.
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        item(q, "mmIntEscFis")->setChecked(true);
        item(q, "mmIntRecHum")->setChecked(true);
        ASSERT_TRUE(d.closeScreen());
    }
    const struct {
        const char *nome;
        TSistemas sistemas;
        bool fiscal, folha, botao;
        const char *agrupar;
    } casos[] = {
        {"accounting alone", TSistemas{TTypeSistema::Zorvanta}, false, false, false, ""},
        {"fiscal books", TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Fiscal}, true, false, true, "100"},
        {"payroll", TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Folha}, false, true, true, "200"},
        {"both", TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Fiscal, TTypeSistema::Folha}, true, true, true, "100,200"},
        {"LALUR alone", TSistemas{TTypeSistema::Zorvanta, TTypeSistema::Lalur}, false, false, true, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        hostGlobals().WP_SISTEMAS = c.sistemas;
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        EXPECT_EQ(item(q, "mmIntEscFis")->isEnabled(), c.fiscal);
        EXPECT_EQ(item(q, "mmIntRecHum")->isEnabled(), c.folha);
        EXPECT_EQ(q->spAgruparLancamento->isEnabled(), c.botao);
        // A kind not offered is unticked; the financial and condominium kinds never are.
        EXPECT_EQ(item(q, "mmIntEscFis")->isChecked(), c.fiscal);
        EXPECT_FALSE(item(q, "mmIntGesFin")->isEnabled());
        EXPECT_FALSE(item(q, "mmIntAdmCond")->isVisible());
        EXPECT_EQ(q->FAgrupar, QString::fromLatin1(c.agrupar));
        EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FAgrupar, QString::fromLatin1(c.agrupar));
        // Back to the saved choice for the next installation.
        item(q, "mmIntEscFis")->setChecked(true);
        item(q, "mmIntRecHum")->setChecked(true);
        ASSERT_TRUE(d.closeScreen());
    }
}

TEST_P(ConsultaLancamentoAgrupamentoTest, KindsCarryTheStandardWordingOfTheirSystems)
{
    EXPECT_EQ(TString_QZM::GetFormataTextoPadraoQZM(QStringLiteral("FISCAL"), true), QStringLiteral("escrita fiscal"));
    EXPECT_EQ(TString_QZM::GetFormataTextoPadraoQZM(QStringLiteral("folha"), false), QStringLiteral("Folha de pagamento"));
    EXPECT_EQ(TString_QZM::GetFormataTextoPadraoQZM(QStringLiteral("OUTRO"), false), QStringLiteral("Outro"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    EXPECT_EQ(item(q, "mmIntEscFis")->text(), QStringLiteral("Integração escrita fiscal"));
    EXPECT_EQ(item(q, "mmIntGesFin")->text(), QStringLiteral("Integração gestão financeira"));
    EXPECT_EQ(item(q, "mmIntRecHum")->text(), QStringLiteral("Integração folha de pagamento"));
}

// Enter on the grid opens and folds like the click, gives the grid the
// focus, and after folding a later opening lower down puts the cursor on
// the row chosen.
TEST_P(ConsultaLancamentoAgrupamentoTest, EnterOpensAndFoldsAndTheCursorStaysOnTheGroup)
{
    // Transaction 5 (three entries) and transaction 6 (two), the fiscal integration.
    for (int i = 0; i < 3; ++i)
        altera(lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("10,00"), QString(), kEmpresa, 100),
               QStringLiteral("BDTRANSACAO"), 5);
    for (int i = 0; i < 2; ++i)
        altera(lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("20,00"), QString(), kEmpresa, 100),
               QStringLiteral("BDTRANSACAO"), 6);
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    item(q, "mmIntEscFis")->trigger();
    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    ASSERT_EQ(ds.VisibleCount(), 2);
    const auto linhaDoGrupo = [&](qint64 t) {
        ds.FetchAll();
        for (int i = 0; i < ds.VisibleCount(); ++i)
            if (ds.ValueAt(i, ds.FieldIndex(u"BDTRANSACAO")).toLongLong() == t &&
                ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).toInt() == 1)
                return i + 1;
        return 0;
    };
    const int grupo5 = linhaDoGrupo(5);
    const int grupo6 = linhaDoGrupo(6);
    ASSERT_GT(grupo5, 0);
    ASSERT_GT(grupo6, 0);
    // The group listed first opens; its entries come right under it.
    const qint64 primeiro = grupo5 < grupo6 ? 5 : 6;
    const qint64 segundo = primeiro == 5 ? 6 : 5;
    q->FLancamentoDAO->SetRecNo(1);
    q->grGrid->setFocus();
    d.key(Qt::Key_Return);
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.Expandir.Transacao, primeiro);
    ds.FetchAll();
    EXPECT_EQ(ds.VisibleCount(), 2 + (primeiro == 5 ? 3 : 2));
    EXPECT_EQ(q->FLancamentoDAO->GetRecNo(), 1);
    EXPECT_TRUE(q->grGrid->hasFocus());
    // The entries under the open group are drawn on the group's background.
    const QColor menu = QApplication::palette().color(QPalette::Button);
    const int colValor = q->grGrid->GetColunaPorNome(QStringLiteral("bdVALOR"));
    for (int i = 0; i < ds.VisibleCount(); ++i) {
        if (ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).toInt() != 0)
            continue;
        TCanvasGrid canvas;
        q->grGrid->TextoCelula(i, colValor, &canvas);
        EXPECT_EQ(canvas.BrushColor, menu) << "row " << i;
    }
    // Enter again on it folds it.
    d.key(Qt::Key_Return);
    EXPECT_TRUE(q->FLancamentoDAO->FFiltroLancamento.Expandir.vazio());
    EXPECT_EQ(q->FTotLanExpandir, 0);
    ASSERT_EQ(ds.VisibleCount(), 2);
    // The second group, at record 2, opens with the cursor on it.
    q->FLancamentoDAO->SetRecNo(2);
    d.key(Qt::Key_Return);
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.Expandir.Transacao, segundo);
    EXPECT_EQ(q->FLancamentoDAO->GetRecNo(), 2);
    EXPECT_EQ(q->FLancamentoDAO->FN("BDTRANSACAO").AsInteger(), segundo);
    EXPECT_EQ(q->FLancamentoDAO->FN("BDAGRUPADOR").AsInteger(), 1);
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

ZORV_ON_EACH_BACKEND(ConsultaLancamentoAgrupamentoTest);

} // namespace zorv::test
