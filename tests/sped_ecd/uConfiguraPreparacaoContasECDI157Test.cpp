// The check grid of the I157 balances: rows split by old cost centre or
// netted per account, the comparison with the books, the two layouts and
// the editing it shares with the mapping grid.

#include "tests/sped_ecd/I157TelasFixture.h"

#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QLabel>
#include <QToolButton>

namespace zorv::test {
namespace {

// The amount carries no sign: the side, D or C, is a separate argument that comes before it.
TItemSaldoI157 item(const char *conta, const char *cc, const char *dc, const char *saldo)
{
    return {QString::fromLatin1(conta), QString::fromLatin1(cc), QString::fromLatin1(dc), R(saldo)};
}

// abreA() builds the objects the export would hand over and keeps them in members, and linhas()
// reads the resulting grid back as text. The members outlive the ScreenDriver of a test body, so
// the screen does not lose its parameters while it is open.
class ConferenciaI157Test : public I157TelasTest {
protected:
    // Layout A, as the export's I157 step opens it.
    TfrConfiguraPreparacaoContasECDI157 *abreA(ScreenDriver &d, int prep, const QList<TItemSaldoI157> &itens)
    {
        // Owner of the edits, the manager and the branch list created below. The plain member
        // pointers are valid only as long as it lives, and a second call of abreA() replaces the
        // whole set.
        m_exportacao = std::make_unique<TfrProcesso_Padrao_QZM>();
        m_exportacao->setObjectName(QStringLiteral("frExportacaoI157"));
        m_edPrep = new TEdit_Codigo_Search_QZM(m_exportacao.get());
        m_edPrep->SetValorInteger(prep);
        m_edEmp = new TEdit_Codigo_Search_QZM(m_exportacao.get());
        m_edEmp->setObjectName(QStringLiteral("edCODEMP"));
        m_edEmp->SetTipoCodigo(tcEmpresas);
        m_edEmp->SetValorInteger(1);
        m_contas = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(m_exportacao.get());
        // The balances are handed over directly as items; this helper writes no file under the
        // name given next.
        m_contas->FItensSaldo = itens;
        m_contas->FArquivo = QStringLiteral("entregue.txt");
        m_contas->FDataInicial = QDate(2024, 1, 1);
        m_contas->FDataFinal = QDate(2024, 12, 31);
        m_filiais = new TListaFiliais(m_exportacao.get());
        m_filiais->Add(1, QStringLiteral("Empresa 1"), true);
        TListaObj p;
        // The parameters are told apart by position, so their order must not change. Layout A gets
        // these six, while the layout B test passes only three.
        p.AddRef(m_exportacao.get()).AddRef(m_edPrep).AddRef(m_edEmp).AddRef(m_contas).AddRef(m_filiais).AddInteger(0);
        return d.open<TfrConfiguraPreparacaoContasECDI157>(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"), p);
    }
    // "classification cc_ant cc_atu balance side" per row, in the grid's order.
    static QStringList linhas(TfrConfiguraPreparacaoContasECDI157 *tela)
    {
        QStringList out;
        // Reading the rows leaves the cursor behind the last one, so a test that needs a current
        // row has to position it afterwards. An empty old centre shows as two spaces in a row and
        // an unmapped new one as "-".
        ClientDataSet *ds = tela->grGrid->DataSet();
        for (ds->First(); !ds->EOF(); ds->Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(ds->FN("BDCTALONI157").AsString(), ds->FN("BDCC_ANT").AsString(),
                            ds->FN("BDCC_ATU").IsNull() ? QStringLiteral("-") : ds->FN("BDCC_ATU").AsString(),
                            ds->FN("BDSALDO").AsCurrency().toString(), ds->FN("BDDEBCRE").AsString());
        return out;
    }

    std::unique_ptr<TfrProcesso_Padrao_QZM> m_exportacao;
    TEdit_Codigo_Search_QZM *m_edPrep = nullptr;
    TEdit_Codigo_Search_QZM *m_edEmp = nullptr;
    TPLANOS_TPLA_ECD_I157MGR *m_contas = nullptr;
    TListaFiliais *m_filiais = nullptr;
};

TEST_P(ConferenciaI157Test, CostCentreBalancesBecomeRowsOfTheirOwn)
{
    // Done before the screen opens, so that the rows of CC1 already show 10 as their new centre
    // while CC2, which is not mapped, shows "-".
    TCENTROS_TPCC_I157MGR::updatePreparacao(nullptr, 2, 10, kPlanoCC, 1, 10);
    ScreenDriver d;
    // The two accounts cover both ways of splitting: 1.01 has balances on cost centres only, and
    // 1.03 has one part without a centre and one on CC1. The sides of 1.03 are not netted, 100,00
    // D and 50,00 C, because they belong to different rows.
    auto *tela = abreA(d, 2,
                       {item("1.01", "CC1", "D", "300,00"), item("1.01", "CC2", "D", "200,00"),
                        item("1.03", "", "D", "100,00"), item("1.03", "CC1", "C", "50,00")});
    EXPECT_TRUE(tela->UsaCentroCusto());
    EXPECT_TRUE(tela->grGrid->Coluna(tela->grGrid->GetColunaPorNome(QStringLiteral("BDCC_ANT"))).Visible);
    EXPECT_EQ(linhas(tela), (QStringList{
                                "1  - 1.000,00 D",        // no items: as the preparation has it
                                "1.01 CC1 10 300,00 D",   // only cost centres: the account's own row goes
                                "1.01 CC2 - 200,00 D",    // an old centre not mapped yet
                                "1.02  - 0,00 D",
                                "1.03  - 100,00 D",       // the part without centre stays on the account
                                "1.03 CC1 10 50,00 C",
                                "2.01  - 500,00 C",
                            }));
    EXPECT_TRUE(d.messages().isEmpty()) << "nothing mapped: nothing to compare";
}

TEST_P(ConferenciaI157Test, WithoutCostCentresTheItemsAreNettedOnOneRow)
{
    ScreenDriver d;
    // Both items fall on the same row, so the sides are set against each other: 300,00 D less
    // 500,00 C leaves 200,00 on the credit side.
    auto *tela = abreA(d, 1, {item("1.01", "", "D", "300,00"), item("1.01", "", "C", "500,00")});
    EXPECT_FALSE(tela->UsaCentroCusto());
    EXPECT_FALSE(tela->grGrid->Coluna(tela->grGrid->GetColunaPorNome(QStringLiteral("BDCC_ANT"))).Visible);
    EXPECT_FALSE(tela->grGrid->Coluna(tela->grGrid->GetColunaPorNome(QStringLiteral("BDCC_ATU"))).Visible);
    const QStringList l = linhas(tela);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l.at(1), QStringLiteral("1.01  - 200,00 C")) << "300,00 D and 500,00 C";
    // With cost centres in use the same account showed the 1.000,00 of the preparation; here an
    // account without items shows zero.
    EXPECT_EQ(l.at(0), QStringLiteral("1  - 0,00 D")) << "an account without items";
}

TEST_P(ConferenciaI157Test, VerifyingComparesTheMappedBalancesWithTheBooks)
{
    // Only mapped accounts are compared, and the first comparison already runs while the screen
    // opens, so the mapping has to exist before abreA().
    mapeia(1, kCaixaAntigo, kCaixa);
    ScreenDriver d;
    abreA(d, 1, {item("1.01", "", "D", "1000,00")});
    // The books have nothing on Caixa before the export starts.
    const QStringList primeira = d.takeMessages();
    ASSERT_EQ(primeira.size(), 1) << "the comparison at opening";
    EXPECT_FALSE(primeira.first().isEmpty());

    // Dated before the first day of the period, 1 January 2024, and therefore part of the balance
    // the file's 1.000,00 D is compared with.
    lanca(1, QDate(2023, 12, 20), kCaixa, kVendas, "1000,00");
    d.click(QStringLiteral("spVerificaSaldos"));
    EXPECT_TRUE(d.takeMessages().isEmpty()) << "the books now agree";

    lanca(1, QDate(2023, 12, 21), kCaixa, kVendas, "1,00");
    d.click(QStringLiteral("spVerificaSaldos"));
    EXPECT_EQ(d.takeMessages().size(), 1) << "one cent of difference is reported";
}

TEST_P(ConferenciaI157Test, LayoutBShowsThePreparationAndComparesNothing)
{
    // Gives the screen a mapped account whose balance the books do not have, so that the absence
    // of messages at the end shows that nothing was compared.
    mapeia(1, kCaixaAntigo, kCaixa);
    // Declared before the driver and so destroyed after it: the screen keeps references to these
    // edits.
    auto e = edits(1, 0);
    TListaObj p;
    p.AddRef(e->dono.get()).AddRef(e->edPrep).AddRef(e->edPlano);
    ScreenDriver d;
    auto *tela = d.open<TfrConfiguraPreparacaoContasECDI157>(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"), p);
    EXPECT_FALSE(tela->LayoutA());
    EXPECT_FALSE(tela->spVerificaSaldos->isEnabled());
    // The 1.000,00 comes from the preparation, as this layout receives no items. value() gives an
    // empty text if the row is missing, so the check fails without reading past the list.
    EXPECT_EQ(linhas(tela).value(1), QStringLiteral("1.01  - 1.000,00 D"));
    // Shown here although this preparation has no cost centre plan; layout A hides the column in
    // that case.
    EXPECT_TRUE(tela->grGrid->Coluna(tela->grGrid->GetColunaPorNome(QStringLiteral("BDCC_ANT"))).Visible);
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(ConferenciaI157Test, EditingFollowsTheMappingGridsRules)
{
    mapeia(1, kClientesAntigo, kClientes, kParticipante);
    ScreenDriver d;
    auto *tela = abreA(d, 1, {item("1.02", "", "D", "40,00")});
    // Discards what the comparison at opening reported, so that the last check sees only messages
    // caused by the edit.
    d.takeMessages();
    const int colunaTer = tela->grGrid->GetColunaPorNome(QStringLiteral("BDCODTER"));
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kCaixaAntigo));
    EXPECT_EQ(tela->grGrid->ImagemCelula(tela->grGrid->LinhaAtual(), colunaTer), 0) << "no destination: locked";
    ASSERT_TRUE(vaiPara(tela->grGrid, "BDCODTPLAI157", kClientesAntigo));
    // Image 0 is the lock and -1 means no image: this row has a destination that takes a
    // participant.
    EXPECT_EQ(tela->grGrid->ImagemCelula(tela->grGrid->LinhaAtual(), colunaTer), -1);

    colunaAtual(tela->grGrid, "BDCODTPLA");
    d.key(Qt::Key_Return);
    ASSERT_TRUE(tela->EditorCelula()->Aberto());
    d.type(tela->EditorCelula()->Editor(), QStringLiteral("11"));
    d.enter();
    EXPECT_EQ(mapeamento(1, kClientesAntigo), QStringLiteral("11/-")) << "a new account clears the participant";
    EXPECT_EQ(tela->grGrid->DataSet()->FN("BDCODTPLAI157").AsInteger(), kClientesAntigo) << "back on the row";
    // The preparation itself has 0,00 for this account. Seeing 40,00 after the save shows that the
    // reload went through the items again and did not fall back on the stored balance.
    EXPECT_EQ(celula(tela->grGrid, "BDSALDO"), QStringLiteral("40,00")) << "rebuilt with the file's balances";
    EXPECT_EQ(tela->lbConta->text(), QStringLiteral("1.1.01.001 - Caixa"));
    EXPECT_TRUE(d.takeMessages().isEmpty()) << "a saved cell does not compare";
}

ZORV_ON_EACH_BACKEND(ConferenciaI157Test);

} // namespace
} // namespace zorv::test
