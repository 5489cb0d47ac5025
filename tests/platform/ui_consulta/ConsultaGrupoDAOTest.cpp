// The grouped manager of the tree queries: a statement's rows reloaded on
// the same row with its events around it, every row at once when asked,
// and the tree options a tree screen honours (the last node focused, the
// expanded nodes kept across a rebuild, the parents' values of a node).

#include "ConsultaFixture.h"

#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

using namespace zorv;
using namespace zorv::testes;

namespace {

class ConsultaGrupoDAO : public ConsultaFixture {
protected:
    void SetUp() override
    {
        ConsultaFixture::SetUp();
        // Three plans with 40 histories each make 120 rows, more than the 50 of one packet. Odd
        // codes get TRUE and even ones FALSE, so each plan splits into two groups of 20 in the
        // tree.
        for (int plano = 1; plano <= 3; ++plano)
            for (int codigo = 1; codigo <= 40; ++codigo)
                Sql::exec(conn(),
                          QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) "
                                         "VALUES (?, ?, ?, ?)"),
                          {plano, codigo, QStringLiteral("Histórico %1").arg(codigo),
                           codigo % 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
    }
    // The parameter is the highest plan to read, so 3 brings all 120 rows. The order makes row
    // numbers predictable: row (plan - 1) * 40 + code, so plan 2 with code 35 is row 75.
    static QString sqlHistoricos()
    {
        return QStringLiteral("SELECT BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL FROM HIST_TPHI WHERE BDCODHIST <= ? "
                              "ORDER BY BDCODHIST, BDCODTPHI");
    }
};

TEST_P(ConsultaGrupoDAO, ReloadNaMesmaLinhaComEventosETodosOsRegistros)
{
    std::unique_ptr<TConsultaGrupoDAO> dao(TConsultaGrupoDAO::CreateMgr(nullptr, true));
    EXPECT_EQ(dao->TypePost(), tpMemory);
    dao->Executa(sqlHistoricos(), {3});
    EXPECT_EQ(dao->DataSet().VisibleCount(), 50) << "one packet of the query module";
    dao->FTodosRegistros = true;
    // Without arguments the statement and parameter given before are run again, now without
    // stopping at 50 rows.
    dao->Executa();
    EXPECT_EQ(dao->DataSet().VisibleCount(), 120);

    QStringList eventos;
    // The handlers note the row number at the moment they run, so the check covers the position
    // around the reload as well as the order of the events.
    dao->SetonBeforeReload([&] { eventos << QStringLiteral("antes %1").arg(dao->GetRecNo()); });
    dao->SetonAfterReload([&] { eventos << QStringLiteral("depois %1").arg(dao->GetRecNo()); });
    dao->SetRecNo(75);
    // Written straight to the table, behind the dataset's back. The new name can only show up on
    // row 75 if the reload really reads from the database.
    Sql::exec(conn(), QStringLiteral("UPDATE HIST_TPHI SET BDNOME = 'Alterado' WHERE BDCODHIST = 2 AND BDCODTPHI = 35"));
    dao->Reload(true);
    EXPECT_EQ(dao->FN("BDNOME").AsString(), QStringLiteral("Alterado"));
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("antes 75"), QStringLiteral("depois 75")}));
    // With false the position is not kept, and the manager goes back to the first row.
    dao->Reload(false);
    EXPECT_EQ(dao->GetRecNo(), 1);
    // Fewer rows than the remembered number: the last one.
    dao->SetRecNo(110);
    // Leaves 80 rows. Row 110 was code 30 of plan 3 and is gone, so the current row becomes 80,
    // which is code 40 of plan 2.
    Sql::exec(conn(), QStringLiteral("DELETE FROM HIST_TPHI WHERE BDCODHIST = 3"));
    dao->Reload(true);
    EXPECT_EQ(dao->GetRecNo(), 80);
    EXPECT_EQ(dao->FN("BDCODTPHI").AsInteger(), 40);
}

// Histories by plan and flag over a grouped manager with its options.
class TfrArvoreGrupoDAOTeste : public TfrConsulta_Padrao_TreeView_QZM {
public:
    explicit TfrArvoreGrupoDAOTeste(bool focoUltimo) : TfrConsulta_Padrao_TreeView_QZM(nullptr), m_focoUltimo(focoUltimo)
    {
        setWindowTitle(QStringLiteral("Históricos por plano"));
    }
    // Null until setDaoFactory() has run, so tests use it only after Inicializar(). The manager is
    // created with the screen as its owner and is not deleted here.
    TConsultaGrupoDAO *dao = nullptr;

protected:
    TDAOFactory *setDaoFactory() override
    {
        dao = TConsultaGrupoDAO::CreateMgr(this, true);
        dao->FTodosRegistros = true;
        dao->FFocoUltimoNodo = m_focoUltimo;
        dao->FGuardaNodosExpandidos = true;
        dao->FListaNodosPai = true;
        dao->FPesquisaRapidaNodoAnterior = true;
        SetFilterSearch(QStringLiteral("SELECT BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL FROM HIST_TPHI "
                                       "ORDER BY BDCODHIST, BDCODTPHI"));
        return dao;
    }
    void setGroups(TGroups &groups, QString &groupSQL) override
    {
        Q_UNUSED(groupSQL);
        // Plans form the top level and the flag the level below, which gives three top nodes with
        // two children each.
        groups.Add(QStringLiteral("BDCODHIST"), QString(), FieldType::Integer);
        groups.Add(QStringLiteral("BDPULACOMPL"));
    }

private:
    bool m_focoUltimo;
};

TEST_P(ConsultaGrupoDAO, OpcoesDaArvore)
{
    TfrArvoreGrupoDAOTeste tela(true);
    tela.Inicializar();
    tela.SetListaObj(TListaObj());
    tela.show();
    QTreeWidget *tv = tela.tvGrupos;
    ASSERT_EQ(tv->topLevelItemCount(), 3);
    EXPECT_EQ(tv->currentItem(), tv->topLevelItem(2)) << "the last node";

    QTreeWidgetItem *plano1 = tv->topLevelItem(0);
    tv->setCurrentItem(plano1);
    ASSERT_EQ(plano1->childCount(), 2);
    tv->setCurrentItem(plano1->child(1));
    // Kept as text and not as an item, since the rebuild may replace the items. The checks after
    // ReloadGroups() fetch their nodes from the tree again for the same reason.
    const QString escolhido = plano1->child(1)->text(0);
    // The selected node sits on the flag level, so its one parent value is the plan, 1; the node's
    // own value is not in the list.
    ASSERT_EQ(tela.dao->ListaNodosPai.size(), 1);
    EXPECT_EQ(tela.dao->ListaNodosPai.at(0).toInt(), 1);
    EXPECT_TRUE(plano1->isExpanded());
    // Collapsed so that plan 1 is the only node left to remember, which the exact comparison of
    // NodosExpandidos below relies on.
    tv->topLevelItem(2)->setExpanded(false);

    tela.ReloadGroups(false);
    EXPECT_EQ(tela.dao->NodosExpandidos, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(tv->topLevelItem(0)->isExpanded()) << "expanded again";
    EXPECT_EQ(tv->currentItem()->text(0), escolhido) << "the node selected before is looked for";
    EXPECT_EQ(tv->currentItem()->parent(), tv->topLevelItem(0));
    tela.close();
}

ZORV_ON_EACH_BACKEND(ConsultaGrupoDAO);

} // namespace
