// The entry query as the reconciliation of customers and suppliers opens
// it, the user's choices kept between openings, and the grouping of
// integration entries. (The screens of the ledger that open it are driven
// in ConsultaLancamentoDonosTest.)

#include "tests/entry_maintenance/ConsultaLancamentoFixture.h"

#include "platform/accounting/TListaLanc.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace zorv::test {

// The reconciliation of customers and suppliers is not built yet: this
// stands in for it, with the members the query reads by name.
class TfrConciliacaoClientesFornecedores : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class ConsultaLancamentoAbridoresTest : public ConsultaLancamentoFixture {
protected:
    // A company edit on company 1 (looked up), child of the given opener.
    static TEdit_Codigo_Search_QZM *editEmpresa(QWidget *dono, const char *nome = "edCODEMP")
    {
        auto *ed = new TEdit_Codigo_Search_QZM(dono);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetTipoCodigo(tcEmpresas);
        ed->SetValorInteger(kEmpresa);
        ed->Validar();
        return ed;
    }
    static TEdit_Codigo_Search_QZM *editConta(QWidget *dono, const char *nome, int conta)
    {
        auto *ed = new TEdit_Codigo_Search_QZM(dono);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetValorInteger(conta);
        return ed;
    }
    static QList<qint64> ordenadas(TfrConsultaLancamento *q)
    {
        QList<qint64> r = chaves(q);
        std::sort(r.begin(), r.end());
        return r;
    }
    static QAction *item(TfrConsultaLancamento *q, const char *nome)
    {
        return q->findChild<QAction *>(QString::fromLatin1(nome));
    }
    // Opens the query as an opener does, and makes it the driver's screen.
    static TfrConsultaLancamento *abrePor(ScreenDriver &d, QObject *dono, const TListaObj &params = TListaObj())
    {
        // A query with nothing to show closes (and goes) by itself.
        QPointer<TfrConsultaLancamento> q = qobject_cast<TfrConsultaLancamento *>(
            params.IsEmpty() ? TPackagesUtil::CarregaForm(dono, QStringLiteral("TfrConsultaLancamento"))
                             : TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), dono, params));
        ScreenDriver::processEvents();
        return q ? d.adopt(q.data()) : nullptr;
    }
};

// --- the user's choices ------------------------------------------------------------------

TEST_P(ConsultaLancamentoAbridoresTest, ColoursGroupingAndPanelsComeBackForTheSameUserOnly)
{
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("100,00"), QStringLiteral("venda"));
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        // Defaults of a first opening.
        EXPECT_FALSE(q->mmLancPlanilhas->isChecked());
        EXPECT_TRUE(q->miVisualizar->isChecked());
        EXPECT_FALSE(q->spDestacar->isChecked());
        q->mmLancPlanilhas->setChecked(true);
        q->mmLancConciliados->setChecked(true);
        q->miVisualizar->setChecked(false);
        q->spDestacar->setChecked(true);
        q->spConciliacao->setChecked(true);
        item(q, "mmIntEscFis")->setChecked(true);
        ASSERT_TRUE(d.closeScreen());
    }
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        EXPECT_TRUE(q->mmLancPlanilhas->isChecked());
        EXPECT_TRUE(q->mmLancConciliados->isChecked());
        EXPECT_FALSE(q->mmLancZeramento->isChecked());
        // The flags the cells are painted by follow the restored items.
        EXPECT_TRUE(q->FPintaLanPla);
        EXPECT_TRUE(q->FPintaLanConciliado);
        EXPECT_FALSE(q->FPintaLanZera);
        EXPECT_FALSE(q->miVisualizar->isChecked());
        EXPECT_FALSE(q->pnCentroCusto->isVisibleTo(q));
        EXPECT_TRUE(q->spDestacar->isChecked());
        EXPECT_TRUE(q->pnComplementoCompleto->isVisibleTo(q));
        EXPECT_EQ(q->mmComplementoCompleto->toPlainText(), QStringLiteral("venda"));
        // The list opened grouped and with the reconciliation columns.
        EXPECT_EQ(q->FAgrupar, QStringLiteral("100"));
        EXPECT_FALSE(q->grGrid->isColumnHidden(q->grGrid->GetColunaPorNome(QStringLiteral("BDCONCD"))));
        ASSERT_TRUE(d.closeScreen());
    }
    // Another user opens the screen as it comes.
    hostGlobals().WP_CODIGOUSUARIO = kUsuario + 1;
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        EXPECT_FALSE(q->mmLancPlanilhas->isChecked());
        EXPECT_FALSE(q->FPintaLanPla);
        EXPECT_TRUE(q->miVisualizar->isChecked());
        EXPECT_FALSE(q->spDestacar->isChecked());
        EXPECT_TRUE(q->FAgrupar.isEmpty());
        ASSERT_TRUE(d.closeScreen());
    }
    // ...and the first user's choices are still there.
    hostGlobals().WP_CODIGOUSUARIO = kUsuario;
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    EXPECT_TRUE(q->mmLancPlanilhas->isChecked());
}

// --- grouping ------------------------------------------------------------------------------

TEST_P(ConsultaLancamentoAbridoresTest, FiscalIntegrationEntriesFoldIntoOneRowPerTransactionAndDay)
{
    // Three entries of the fiscal integration in transaction 5 on one day,
    // one in transaction 6, and an ordinary entry.
    QList<qint64> t5;
    for (const char *valor : {"10,00", "20,50", "30,00"}) {
        t5 << lanca(QDate(2024, 3, 5), kCaixa, kReceita, QString::fromLatin1(valor), QString(), kEmpresa, 100);
        altera(t5.constLast(), QStringLiteral("BDTRANSACAO"), 5);
    }
    const qint64 t6 = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("7,00"), QString(), kEmpresa, 100);
    altera(t6, QStringLiteral("BDTRANSACAO"), 6);
    const qint64 avulso = lanca(QDate(2024, 3, 6), kBanco, kAluguel, QStringLiteral("99,00"));

    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    item(q, "mmIntEscFis")->trigger();
    ASSERT_EQ(q->FAgrupar, QStringLiteral("100"));
    // The group column comes first and shows.
    const int colGrupo = q->grGrid->GetColunaPorNome(QStringLiteral("BDGRUPO"));
    EXPECT_EQ(q->grGrid->horizontalHeader()->visualIndex(colGrupo), 0);
    EXPECT_FALSE(q->grGrid->isColumnHidden(colGrupo));
    // Dragged elsewhere, it comes back first.
    q->grGrid->horizontalHeader()->moveSection(0, 3);
    EXPECT_EQ(q->grGrid->horizontalHeader()->visualIndex(colGrupo), 0);

    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    ds.FetchAll();
    // Per transaction: the entries in the group and their sum as the grid shows it.
    QMap<qint64, QPair<qint64, QString>> g;
    for (int i = 0; i < ds.VisibleCount(); ++i)
        if (!ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).isNull() && ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).toInt() == 1)
            g[ds.ValueAt(i, ds.FieldIndex(u"BDTRANSACAO")).toLongLong()] = {
                ds.ValueAt(i, ds.FieldIndex(u"BDTOTLAN")).toLongLong(),
                q->grGrid->TextoCelula(i, q->grGrid->GetColunaPorNome(QStringLiteral("bdVALOR")))};
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g.value(5).first, 3);
    EXPECT_EQ(g.value(5).second, QStringLiteral("60,50"));   // 10,00 + 20,50 + 30,00
    EXPECT_EQ(g.value(6).first, 1);
    EXPECT_EQ(g.value(6).second, QStringLiteral("7,00"));
    EXPECT_TRUE(chaves(q).contains(avulso));
    EXPECT_EQ(ds.VisibleCount(), 3);   // two group rows and the ordinary entry

    // A click on the group's plus lists its entries under it...
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDTRANSACAO;BDAGRUPADOR"), {5, 1}));
    emit q->grGrid->CellClick(colGrupo);
    ds.FetchAll();
    EXPECT_EQ(ds.VisibleCount(), 6);
    QList<qint64> membros;
    for (int i = 0; i < ds.VisibleCount(); ++i)
        if (!ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).isNull() && ds.ValueAt(i, ds.FieldIndex(u"BDAGRUPADOR")).toInt() == 0)
            membros << ds.ValueAt(i, ds.FieldIndex(u"BDCHAVE")).toLongLong();
    std::sort(membros.begin(), membros.end());
    EXPECT_EQ(membros, t5);
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.Expandir.Transacao, 5);
    // ...and a click on the same group folds it again.
    ASSERT_TRUE(ds.Locate(QStringLiteral("BDTRANSACAO;BDAGRUPADOR"), {5, 1}));
    emit q->grGrid->CellClick(colGrupo);
    ds.FetchAll();
    EXPECT_EQ(ds.VisibleCount(), 3);
    EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.Expandir.Transacao, 0);

    // Titles do not sort a grouped list.
    q->grGrid->horizontalHeader()->sectionClicked(q->grGrid->GetColunaPorNome(QStringLiteral("bdVALOR")));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Com o agrupamento habilitado a ordenação por coluna é desabilitado.")});
    // Without grouping every entry is a row of its own.
    item(q, "mmIntEscFis")->trigger();
    EXPECT_TRUE(q->FAgrupar.isEmpty());
    EXPECT_EQ(ordenadas(q), (QList<qint64>{t5.value(0), t5.value(1), t5.value(2), t6, avulso}));
}

// --- the reconciliation of customers and suppliers ------------------------------------

TEST_P(ConsultaLancamentoAbridoresTest, ReconciliationOfCustomersAndSuppliersLendsItsCompanyPeriodAndAccount)
{
    const qint64 a = lanca(QDate(2024, 2, 5), kClientes, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 3, 5), kCaixa, kClientes, QStringLiteral("20,00"));
    const qint64 fora = lanca(QDate(2024, 3, 6), kCaixa, kClientes, QStringLiteral("25,00"));   // not chosen
    const qint64 depois = lanca(QDate(2024, 4, 5), kClientes, kReceita, QStringLiteral("30,00"));   // after the months
    lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("40,00"));      // another account
    // The reconciliation's own selection, written before it opens the query
    // (an entry outside the months too: the period still holds).
    TListaLanc::Grava(conn(), {{kEmpresa, a, 0}, {kEmpresa, b, 0}, {kEmpresa, depois, 0}, {kEmpresa, b, 0}});
    ASSERT_EQ(TListaLanc::Quantidade(conn()), 3);

    TfrConciliacaoClientesFornecedores dono;
    TEdit_Codigo_Search_QZM *ed = editEmpresa(&dono);
    auto *seletor = new TSelecionaFiliais_QZM(&dono);
    seletor->setObjectName(QStringLiteral("SelecionaFiliais"));
    seletor->SetEditEmpresa(ed);
    QToolButton botaoDoDono(&dono);
    seletor->setSPFiliais(&botaoDoDono);
    auto *ini = new TEdit_Date_Padrao_QZM(tdReferencia, &dono);
    ini->setObjectName(QStringLiteral("edDataInicial"));
    ini->SetData_AnoMesBD(202402);
    auto *fim = new TEdit_Date_Padrao_QZM(tdReferencia, &dono);
    fim->setObjectName(QStringLiteral("edDataFinal"));
    fim->SetData_AnoMesBD(202403);
    editConta(&dono, "edContaInicial", kClientes);
    editConta(&dono, "edContaFinal", kClientes);
    {
        ScreenDriver d;
        TfrConsultaLancamento *q = abrePor(d, &dono);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->GetEditEmp(), ed);
        EXPECT_EQ(q->GetSelecionaFiliais(), seletor);
        EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FDataLanInicial, QDate(2024, 2, 1));
        EXPECT_EQ(q->FLancamentoDAO->FFiltroLancamento.FDataLanFinal, QDate(2024, 3, 31));
        EXPECT_EQ(ordenadas(q), (QList<qint64>{a, b}));
        EXPECT_FALSE(chaves(q).contains(fora));
        EXPECT_EQ(seletor->SPFiliais(), q->spFiliais);
        // Removing the filter keeps to the reconciliation's entries.
        q->spRetirarFiltroClick(q->spRetirarFiltro);
        EXPECT_FALSE(chaves(q).contains(fora));
        EXPECT_TRUE(q->FLancamentoDAO->FFiltroLancamento.FListaLanc);
    }
    EXPECT_EQ(seletor->SPFiliais(), &botaoDoDono);
    // Clearing empties it for the next selection.
    TListaLanc::Limpa(conn());
    EXPECT_EQ(TListaLanc::Quantidade(conn()), 0);
}

ZORV_ON_EACH_BACKEND(ConsultaLancamentoAbridoresTest);

} // namespace zorv::test

#include "ConsultaLancamentoAbridoresTest.moc"
