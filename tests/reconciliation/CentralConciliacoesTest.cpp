// The reconciliation centre as the accountant drives it: the marking table
// through clicks, keys and menus, blocked rows, the balances of the
// hand-worked accounts, the apply round trip, the lock and the close
// question.

#include "tests/reconciliation/CentralFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TBloqueioCentralConciliacao.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TPackagesUtil.h"
#include "entry_maintenance/uConsultaLancamentoAtual.h"
#include "reconciliation/uFiltroCentralConciliacoes.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace zorv::test {
namespace {

const QString kMsgCentralAberta = QStringLiteral(
    "A Central de Conciliações já se encontra aberta para esta mesma empresa, conta, participante e período.");

class CentralConciliacoesTest : public CentralFixture {
protected:
    // The action of a pop-up menu by its caption.
    static QAction *acao(QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        ADD_FAILURE() << "menu sem " << caption.toStdString();
        return nullptr;
    }
    // A click on the state cell of the current row.
    static void clicaEstado(TfrCentralConciliacoes *t)
    {
        const int col = t->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"));
        const QRect r = t->grGrid->visualRect(t->grGrid->model()->index(t->grGrid->LinhaAtual(), col));
        QTest::mouseClick(t->grGrid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The pending value of a side in the centre, -1 when it has none.
    static int pendente(TfrCentralConciliacoes *t, qint64 chave, int lado)
    {
        int v = -1;
        if (!t->MantemConciliacao()->TryGetValue(TChaveLadoConciliacao::Texto(kEmpresa, chave, lado), v))
            return -1;
        return v;
    }
    static QString saldos(TfrCentralConciliacoes *t)
    {
        QStringList out;
        for (const char *c : {"Saldo anterior:", "Saldo atual:", "Saldo conciliação:", "Saldo a conciliar:",
                              "Saldo pendente:"})
            out << t->ValorRotulo(QString::fromUtf8(c));
        return out.join(QStringLiteral(" | "));
    }
    // The node of the tree with this text (depth first).
    static QTreeWidgetItem *no(TfrCentralConciliacoes *t, const QString &texto, QTreeWidgetItem *sob = nullptr)
    {
        const int n = sob ? sob->childCount() : t->tvGrupos->topLevelItemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *c = sob ? sob->child(i) : t->tvGrupos->topLevelItem(i);
            if (c->text(0) == texto)
                return c;
            if (QTreeWidgetItem *achado = no(t, texto, c))
                return achado;
        }
        return nullptr;
    }
};

// The marking table: stored state b and current state c, and what each
// command leaves (-1: unchanged). Every row runs through every way of giving
// its command: a click, Enter and Space for the toggle, "P" and "p" for
// pending, and the pop-up menus of the selected rows.
TEST_P(CentralConciliacoesTest, TabelaDeMarcacaoPorCliquesTeclasEMenus)
{
    struct Caso {
        int b, c, inverter, conciliar, desconciliar, pendente;
    };
    const Caso tabela[] = {
        {0, 0, 4, -1, 4, 5}, {0, 3, 4, -1, 4, 5}, {0, 4, 0, 0, -1, 5}, {0, 5, 3, 0, 4, 5},
        {1, 1, 3, 3, -1, 5}, {1, 3, 1, -1, 1, 5}, {1, 5, 3, 3, 1, 5},
        {2, 2, 3, 3, 4, 2},  {2, 3, 4, -1, 4, 2}, {2, 4, 3, 3, -1, 2},
    };
    // The Banco side stored in each state: E1 debit 0, E2 credit 1, E3 debit 2.
    const std::pair<qint64, int> ladoDoEstado[] = {{e1, 0}, {e2, 1}, {e3, 0}};

    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    ASSERT_NE(t, nullptr);

    struct Via {
        const char *nome;
        int coluna; // the command of the table
        std::function<void()> faz;
    };
    const std::vector<Via> vias = {
        {"clique", 0, [&] { clicaEstado(t); }},
        {"Enter", 0, [&] { t->grGrid->setFocus(); d.key(Qt::Key_Return); }},
        {"Espaço", 0, [&] { t->grGrid->setFocus(); d.key(Qt::Key_Space); }},
        {"menu Inverter", 0, [&] { acao(t->pmOpcoes, QStringLiteral("Inverter conciliação dos selecionados"))->trigger(); }},
        {"menu Conciliar", 1, [&] { acao(t->pmOpcoes, QStringLiteral("Conciliar os selecionados"))->trigger(); }},
        {"menu Desconciliar", 2, [&] { acao(t->pmOpcoes, QStringLiteral("Desconciliar os selecionados"))->trigger(); }},
        {"P", 3, [&] { t->grGrid->setFocus(); d.key(Qt::Key_P, Qt::ShiftModifier); }},
        {"p", 3, [&] { t->grGrid->setFocus(); d.key(Qt::Key_P); }},
    };

    for (const Caso &caso : tabela) {
        const auto [chave, lado] = ladoDoEstado[caso.b];
        for (const Via &via : vias) {
            SCOPED_TRACE(QStringLiteral("b=%1 c=%2 via %3").arg(caso.b).arg(caso.c).arg(QString::fromUtf8(via.nome)).toStdString());
            ASSERT_TRUE(vaiPara(t, chave, lado));
            ASSERT_EQ(estadoBase(t), caso.b);
            t->SetConciliar(caso.c, false);
            ASSERT_EQ(estado(t), caso.c);
            via.faz();
            const int esperado[] = {caso.inverter, caso.conciliar, caso.desconciliar, caso.pendente};
            const int novo = esperado[via.coluna] < 0 ? caso.c : esperado[via.coluna];
            ASSERT_TRUE(vaiPara(t, chave, lado));
            EXPECT_EQ(estado(t), novo);
            // A side back at its stored state has no pending change.
            EXPECT_EQ(pendente(t, chave, lado), novo == caso.b ? -1 : novo);
        }
        // Back to the stored state for the next row.
        ASSERT_TRUE(vaiPara(t, chave, lado));
        t->SetConciliar(caso.b, false);
    }
    EXPECT_EQ(t->MantemConciliacao()->Count(), 0);
    EXPECT_FALSE(t->btIniciar->isEnabled());
}

// Toggling a stored pending side alternates 3 and 4 and never gets back to
// 2; only "P" does. Other keys typed in the state column change nothing and
// do not search.
TEST_P(CentralConciliacoesTest, LadoPendenteNaBaseSoVoltaComP)
{
    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    QStringList vistos;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(vaiPara(t, e3, 0));
        clicaEstado(t);
        vistos << QString::number(estado(t));
    }
    EXPECT_EQ(vistos.join(QLatin1Char(',')), QStringLiteral("3,4,3,4"));
    t->grGrid->setFocus();
    d.key(Qt::Key_X);
    EXPECT_EQ(estado(t), 4);
    EXPECT_TRUE(t->edSearch->text().isEmpty());
    d.key(Qt::Key_P);
    EXPECT_EQ(estado(t), 2);
    EXPECT_EQ(pendente(t, e3, 0), -1);
}

// "Conciliar todos" marks every row of the grid that is not reconciled yet;
// a reconciled row inside a locked period shows the blocked picture and no
// command (click, keys, menus, "todos") touches it.
TEST_P(CentralConciliacoesTest, LinhaBloqueadaIgnoraTodosOsComandos)
{
    TNovoBloqueio bloqueio;
    bloqueio.empresa = kEmpresa;
    bloqueio.dataInicial = QDate(2024, 3, 1);
    bloqueio.dataFinal = QDate(2024, 3, 10);
    bloqueio.motivo = QStringLiteral("Fechamento de março");
    TBloqLanMGR::Bloquear(conn(), bloqueio);

    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    ASSERT_TRUE(vaiPara(t, e1, 0));
    const int col = t->grGrid->GetColunaPorNome(QStringLiteral("BDCONCILIADO"));
    EXPECT_EQ(t->grGrid->ImagemCelula(t->grGrid->LinhaAtual(), col), int(scBloqueado));
    EXPECT_TRUE(t->LinhaBloqueada());

    clicaEstado(t);
    t->grGrid->setFocus();
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_P)}) {
        ASSERT_TRUE(vaiPara(t, e1, 0));
        d.key(k);
    }
    for (const char *c : {"Desconciliar os selecionados", "Inverter conciliação dos selecionados"}) {
        ASSERT_TRUE(vaiPara(t, e1, 0));
        acao(t->pmOpcoes, QString::fromUtf8(c))->trigger();
    }
    acao(t->pmOpcoesTodos, QStringLiteral("Inverter conciliação"))->trigger();
    acao(t->pmOpcoesTodos, QStringLiteral("Desconciliar todos"))->trigger();
    ASSERT_TRUE(vaiPara(t, e1, 0));
    EXPECT_EQ(estado(t), 0);
    EXPECT_EQ(pendente(t, e1, 0), -1);

    // The not reconciled side of the same locked day is free.
    acao(t->pmOpcoesTodos, QStringLiteral("Conciliar todos"))->trigger();
    ASSERT_TRUE(vaiPara(t, e2, 1));
    EXPECT_EQ(estado(t), 3);
    ASSERT_TRUE(vaiPara(t, e1, 0));
    EXPECT_EQ(estado(t), 0);
    // Every other Banco side is reconciled now: E2 credit, E3 debit, E4
    // credit (its debit was), E5 credit.
    EXPECT_EQ(t->MantemConciliacao()->Count(), 4);
    EXPECT_TRUE(t->btIniciar->isEnabled());
}

// The balances of Banco worked out by hand in the fixture, for the whole
// period, a day and a status node; marks move them.
TEST_P(CentralConciliacoesTest, SaldosDoBancoPorNoEPorMarcacao)
{
    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    EXPECT_EQ(t->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("11 - Banco Horizonte"));
    EXPECT_EQ(saldos(t), QStringLiteral("1.000,00 | 1.480,00 | 550,00 | 370,00 | 300,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Débito:")), QStringLiteral("850,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Crédito:")), QStringLiteral("370,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Quantidade:")), QStringLiteral("6"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Central de conciliações: 1 - Comercial Horizonte Ltda"));

    // Marking E2's credit reconciled: it leaves "a conciliar" and counts
    // negative among the reconciled movement of an asset account.
    ASSERT_TRUE(vaiPara(t, e2, 1));
    clicaEstado(t);
    EXPECT_EQ(saldos(t), QStringLiteral("1.000,00 | 1.480,00 | 350,00 | 170,00 | 300,00"));
    // E3 (pending) marked reconciled.
    ASSERT_TRUE(vaiPara(t, e3, 0));
    clicaEstado(t);
    EXPECT_EQ(saldos(t), QStringLiteral("1.000,00 | 1.480,00 | 650,00 | 170,00 | 0,00"));

    // A day: the balance before it and at its end; its status nodes.
    QTreeWidgetItem *dia = no(t, QStringLiteral("04/03/2024"));
    ASSERT_NE(dia, nullptr);
    t->SelecionaNodo(dia);
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo anterior:")), QStringLiteral("1.000,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo atual:")), QStringLiteral("1.300,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Quantidade:")), QStringLiteral("2"));
    QStringList filhos;
    for (int i = 0; i < dia->childCount(); ++i)
        filhos << dia->child(i)->text(0);
    EXPECT_EQ(filhos, (QStringList{QStringLiteral("Conciliados"), QStringLiteral("Não conciliados")}));
    // The stored-reconciled node counts only E1 (E2, stored not reconciled, is outside it).
    t->SelecionaNodo(dia->child(0));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Quantidade:")), QStringLiteral("1"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo conciliação:")), QStringLiteral("500,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo a conciliar:")), QStringLiteral("0,00"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo pendente:")), QStringLiteral("0,00"));
    d.screenshot(QStringLiteral("central_conciliacoes_no_status"));

    t->SelecionaNodo(t->tvGrupos->topLevelItem(0));
    d.screenshot(QStringLiteral("central_conciliacoes"));
}

// A liability account: its credit balance shows positive, a reconciled debit
// side counts negative, in each sign style.
TEST_P(CentralConciliacoesTest, SaldosDeFornecedoresNosTresEstilosDeSinal)
{
    const struct {
        int sinais;
        const char *conciliado;
    } estilos[] = {{0, "-120,00"}, {1, "120,00-"}, {2, "(120,00)"}};
    for (const auto &e : estilos) {
        SCOPED_TRACE(e.sinais);
        ScreenDriver d;
        TParametersList p = parametros(kFornecedores);
        p.Sinais = e.sinais;
        TfrCentralConciliacoes *t = abre(d, p);
        EXPECT_EQ(t->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("30 - Fornecedores"));
        EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo anterior:")), QStringLiteral("0,00"));
        EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo atual:")), QStringLiteral("280,00"));
        ASSERT_TRUE(vaiPara(t, e5, 0));
        clicaEstado(t);
        EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo conciliação:")), QString::fromUtf8(e.conciliado));
        EXPECT_EQ(t->ValorRotulo(QStringLiteral("Saldo a conciliar:")), QStringLiteral("400,00"));
        d.answer(mrYes); // the close question: drop the mark
        EXPECT_TRUE(d.closeScreen());
    }
}

// Apply through the screen: the entries carry the new flags and kinds, the
// marks are gone, and a centre opened again shows the stored states.
TEST_P(CentralConciliacoesTest, AplicarGravaEReabreComOsEstadosGravados)
{
    {
        ScreenDriver d;
        TfrCentralConciliacoes *t = abre(d);
        ASSERT_TRUE(vaiPara(t, e2, 1));
        clicaEstado(t); // 1 -> 3
        ASSERT_TRUE(vaiPara(t, e3, 0));
        acao(t->pmOpcoes, QStringLiteral("Conciliar os selecionados"))->trigger(); // 2 -> 3
        ASSERT_TRUE(vaiPara(t, e1, 0));
        acao(t->pmOpcoes, QStringLiteral("Desconciliar os selecionados"))->trigger(); // 0 -> 4
        ASSERT_TRUE(t->btIniciar->isEnabled());
        d.answer(mrYes); // "Deseja aplicar todas as alterações?"
        d.answer(mrYes); // debit 300 and credit 200 reconciled differ
        t->grGrid->setFocus();
        d.key(Qt::Key_F12);
        EXPECT_EQ(d.takeMessages(),
                  (QStringList{QStringLiteral("Deseja aplicar todas as alterações?"),
                               QStringLiteral("Existem diferenças entre débito e crédito nos lançamentos à serem "
                                              "conciliados. Deseja conciliá-los mesmo assim?")}));
        EXPECT_EQ(t->MantemConciliacao()->Count(), 0);
        EXPECT_FALSE(t->btIniciar->isEnabled());
        ASSERT_TRUE(vaiPara(t, e2, 1));
        EXPECT_EQ(estado(t), 0);
        EXPECT_TRUE(d.closeScreen());
    }
    EXPECT_EQ(armazenado(e2), QStringLiteral("FALSE|TRUE|0|2"));
    EXPECT_EQ(armazenado(e3), QStringLiteral("TRUE|FALSE|0|1"));
    EXPECT_EQ(armazenado(e1), QStringLiteral("FALSE|FALSE|0|0"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TMP_ZORV_CENTRAL_CONCILIACAO")).toInt(), 0);

    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    const std::tuple<qint64, int, int> esperado[] = {{e1, 0, 1}, {e2, 1, 0}, {e3, 0, 0}};
    for (const auto &[chave, lado, st] : esperado) {
        ASSERT_TRUE(vaiPara(t, chave, lado));
        EXPECT_EQ(estado(t), st) << chave;
        EXPECT_EQ(estadoBase(t), st) << chave;
    }
}

// A second centre on the same company, account, participant and period is
// refused with the message and holds nothing; another period opens.
TEST_P(CentralConciliacoesTest, SegundaCentralNaMesmaChaveERecusada)
{
    ScreenDriver d;
    TfrCentralConciliacoes *primeira = abre(d);
    ASSERT_NE(primeira, nullptr);

    TListaObj lista;
    lista.AddOwned(new TParametersListObj(parametros()));
    EXPECT_EQ(TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCentralConciliacoes"), nullptr, lista), nullptr);
    EXPECT_EQ(d.takeMessages(), QStringList{kMsgCentralAberta});

    TParametersList fevereiro = parametros();
    fevereiro.DataIni = QDate(2024, 2, 1);
    fevereiro.DataFim = QDate(2024, 2, 29);
    TListaObj outra;
    outra.AddOwned(new TParametersListObj(fevereiro));
    auto *segunda = qobject_cast<TfrCentralConciliacoes *>(
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCentralConciliacoes"), nullptr, outra));
    ASSERT_NE(segunda, nullptr);
    EXPECT_NE(segunda->CentralNumero(), primeira->CentralNumero());
    EXPECT_NE(segunda->CentralNumero(), 0);
    d.adopt(segunda);
}

// An opening refused on the second company of the selection, and one that
// fails after taking its locks, leave no lock behind.
TEST_P(CentralConciliacoesTest, AberturaQueFalhaNaoSeguraNada)
{
    ScreenDriver d;
    TParametersList filial = parametros();
    filial.ListaFiliais = QString::number(kFilial);
    ASSERT_NE(abre(d, filial), nullptr);

    TParametersList ambas = parametros();
    ambas.ListaFiliais = QStringLiteral("1,2");
    TListaObj lista;
    lista.AddOwned(new TParametersListObj(ambas));
    EXPECT_EQ(TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCentralConciliacoes"), nullptr, lista), nullptr);
    EXPECT_EQ(d.takeMessages(), QStringList{kMsgCentralAberta});

    TBloqueioCentralConciliacao verifica(conn());
    ChaveBloqueioCentral chave;
    chave.conta = kBanco;
    chave.dataIni = QDate(2024, 3, 1);
    chave.dataFim = QDate(2024, 3, 31);
    EXPECT_EQ(verifica.VerifyBloqueioEmpresas({kEmpresa}, chave), 0);

    // A participant list that is not of codes fails after the lock was taken.
    TParametersList ruim = parametros();
    ruim.Participantes = QStringLiteral("abc");
    TListaObj lista2;
    lista2.AddOwned(new TParametersListObj(ruim));
    EXPECT_EQ(TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCentralConciliacoes"), nullptr, lista2), nullptr);
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_EQ(verifica.VerifyBloqueioEmpresas({kEmpresa}, chave), 0);
    EXPECT_NE(abre(d), nullptr);
}

// Closing with marks not applied asks once; "Não" keeps the centre open,
// "Sim" closes it, drops the marks and gives the lock back.
TEST_P(CentralConciliacoesTest, FecharComMarcasPerguntaUmaVez)
{
    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    ASSERT_TRUE(vaiPara(t, e2, 1));
    clicaEstado(t);
    d.answer(mrNo);
    EXPECT_FALSE(d.closeScreen());
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->MantemConciliacao()->Count(), 1);

    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(d.takeMessages().size(), 1);
    ScreenDriver::processEvents();
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TMP_ZORV_CENTRAL_CONCILIACAO")).toInt(), 0);
    EXPECT_EQ(armazenado(e2), QStringLiteral("FALSE|FALSE|0|0"));
    // The lock went with the screen.
    EXPECT_NE(abre(d), nullptr);
}

// The search on the date column takes ddmmyyyy as dd/mm/yyyy; Ctrl+C copies
// an amount without thousands separators; the selection sum.
TEST_P(CentralConciliacoesTest, PesquisaDataCopiaValorESomaSelecionados)
{
    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    t->spPesquisaInicio->setChecked(true);
    t->grGrid->SetSelectedIndex(t->grGrid->GetColunaPorNome(QStringLiteral("BDDATA")));
    t->SearchFilter(QStringLiteral("BDDATA"), QStringLiteral("04032024"));
    EXPECT_EQ(t->edSearch->text(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Quantidade:")), QStringLiteral("2"));
    t->imCloseClick();
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Quantidade:")), QStringLiteral("6"));

    ASSERT_TRUE(vaiPara(t, e1, 0));
    t->grGrid->setFocus();
    t->grGrid->SetSelectedIndex(t->grGrid->GetColunaPorNome(QStringLiteral("BDVALOR")));
    d.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("500,00"));

    t->grGrid->selectAll();
    t->SumSelected();
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Lançamentos selecionados:")), QStringLiteral("6"));
    EXPECT_EQ(t->ValorRotulo(QStringLiteral("Soma dos lançamentos selecionados:")), QStringLiteral("1.220,00"));
}

// F9 in the grid shows the stored entry of the current row, with the centre
// disabled while the view is open.
TEST_P(CentralConciliacoesTest, F9MostraOLancamentoDaLinhaAtual)
{
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancamentoAtual")))
        uConsultaLancamentoAtual_Initialization();
    ScreenDriver d;
    TfrCentralConciliacoes *t = abre(d);
    ASSERT_TRUE(vaiPara(t, e3, 0));
    t->grGrid->setFocus();
    d.key(Qt::Key_F9);
    QWidget *vista = d.switchTo(QStringLiteral("TfrConsultaLancamentoAtual"));
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edCHAVE"))->text(), QString::number(e3));
    EXPECT_FALSE(t->isEnabled());
    EXPECT_TRUE(d.closeScreen());
    EXPECT_TRUE(t->isEnabled());
}

ZORV_ON_EACH_BACKEND(CentralConciliacoesTest);

} // namespace
} // namespace zorv::test
