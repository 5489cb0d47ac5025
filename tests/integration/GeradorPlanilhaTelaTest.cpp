// The spreadsheet-layout screen driven as a person drives it: the preview
// of a sample spreadsheet (ten lines at most, 78 columns, cells cut to 100
// characters), the option menu on the column titles (an option held by one
// column at a time, empty branches gone, only while a layout is on screen),
// saving and reloading a layout, and files that cannot be previewed.

#include "tests/integration/GeradorPlanilhaFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

namespace zorv::test {
namespace {

using TelaGerador = TfrGeradorIntegracaoLancContabilPlan;

TelaGerador *gpAbre(ScreenDriver &d) { return d.open<TelaGerador>(QStringLiteral("TfrGeradorIntegracaoLancContabilPlan")); }
// Types a layout code and leaves it: the layout is loaded or a new one starts.
void gpCodigo(ScreenDriver &d, int codigo)
{
    d.fill(QStringLiteral("edCodImportacao"), QString::number(codigo));
}
void gpArquivo(ScreenDriver &d, const QString &arquivo) { d.fill(QStringLiteral("edARQUIVO"), arquivo); }
// A click on a column's title, then the option's item.
void gpClicaTitulo(TelaGerador *t, int coluna)
{
    QHeaderView *h = t->grGridCad->horizontalHeader();
    const int x = h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2;
    if (x > 0 && x < h->viewport()->width())
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
    else
        emit h->sectionClicked(coluna);   // a title scrolled out of view
    ScreenDriver::processEvents();
}
bool gpEscolhe(TelaGerador *t, int coluna, int opcao)
{
    gpClicaTitulo(t, coluna);
    EXPECT_EQ(t->ColunaClicada(), coluna);
    QAction *a = t->AcaoDaOpcao(opcao);
    if (!a) {
        t->pmGrid->hide();   // the person closes the menu
        return false;
    }
    a->trigger();
    ScreenDriver::processEvents();
    return true;
}
QString gpCelula(TelaGerador *t, int linha, const QString &coluna)
{
    ClientDataSet &ds = t->PreviaDAO()->DataSet();
    return ds.ValueAt(linha, ds.FieldIndex(coluna)).toString();
}
// The submenu titles of the menu's first level.
QStringList gpRamos(TelaGerador *t)
{
    QStringList r;
    for (QAction *a : t->pmGrid->actions())
        if (a->menu())
            r << a->text();
    return r;
}
QStringList gpItens(QMenu *m)
{
    QStringList r;
    for (QAction *a : m->actions())
        r << a->text();
    return r;
}
QMenu *gpRamo(TelaGerador *t, const QString &titulo)
{
    for (QAction *a : t->pmGrid->actions())
        if (a->menu() && a->text() == titulo)
            return a->menu();
    return nullptr;
}

// Screen behaviour: SQLite only.
class GeradorPlanilhaTela : public ::testing::Test, protected TelasPlanilhaBase {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>("sqlite");
        preparaAmbiente(m_db->connection());
    }
    void TearDown() override
    {
        encerraAmbiente();
        m_db.reset();
    }
    Connection &conn() { return m_db->connection(); }
    std::unique_ptr<TestDatabase> m_db;
};

// Storing layouts: on each backend.
class GeradorPlanilhaGravacao : public DbBackendTest, protected TelasPlanilhaBase {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        preparaAmbiente(conn());
    }
    void TearDown() override
    {
        encerraAmbiente();
        DbBackendTest::TearDown();
    }
};

TEST_F(GeradorPlanilhaTela, PreviaMostraAteDezLinhasNumeradas)
{
    struct Caso {
        int linhas;
        int esperadas;
    };
    for (const Caso c : {Caso{3, 3}, Caso{100, 10}}) {
        SCOPED_TRACE(c.linhas);
        ScreenDriver d;
        auto *t = gpAbre(d);
        gpCodigo(d, 1);
        gpArquivo(d, planilhaNumerada(QStringLiteral("p%1.xlsx").arg(c.linhas), c.linhas, 3));
        EXPECT_TRUE(d.takeMessages().isEmpty());
        ClientDataSet &ds = t->PreviaDAO()->DataSet();
        ASSERT_EQ(ds.RecordCount(), c.esperadas);
        for (int r = 0; r < c.esperadas; ++r) {
            EXPECT_EQ(ds.ValueAt(r, ds.FieldIndex(QStringLiteral("BDNUMERO"))).toInt(), r + 1);
            EXPECT_EQ(gpCelula(t, r, QStringLiteral("BDA")), QStringLiteral("L%1C1").arg(r + 1));
            EXPECT_EQ(gpCelula(t, r, QStringLiteral("BDC")), QStringLiteral("L%1C3").arg(r + 1));
            EXPECT_EQ(gpCelula(t, r, QStringLiteral("BDD")), QString());
        }
        EXPECT_EQ(t->grGridCad->model()->rowCount(), c.esperadas);
    }
}

TEST_F(GeradorPlanilhaTela, PreviaLimitaColunasETamanhoDasCelulas)
{
    QStringList larga;
    for (int c = 1; c <= 80; ++c)
        larga << QStringLiteral("c%1").arg(c);
    larga[0] = QString(150, QLatin1Char('x'));
    larga[77] = QStringLiteral("ultima");
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 1);
    gpArquivo(d, planilha(QStringLiteral("larga.xlsx"), {larga}));
    ClientDataSet &ds = t->PreviaDAO()->DataSet();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(gpCelula(t, 0, QStringLiteral("BDA")), QString(100, QLatin1Char('x')));
    EXPECT_EQ(gpCelula(t, 0, QStringLiteral("BDZ")), QStringLiteral("c26"));
    EXPECT_EQ(gpCelula(t, 0, QStringLiteral("BDAA")), QStringLiteral("c27"));
    EXPECT_EQ(gpCelula(t, 0, QStringLiteral("BDBA")), QStringLiteral("c53"));
    EXPECT_EQ(gpCelula(t, 0, QStringLiteral("BDBZ")), QStringLiteral("ultima"));
    // 78 text columns and the line number; the 79th and 80th cells are nowhere.
    EXPECT_EQ(ds.FieldCount(), 79);
    for (int f = 0; f < ds.FieldCount(); ++f)
        EXPECT_NE(ds.ValueAt(0, f).toString(), QStringLiteral("c79"));

    // The grid: the 78 columns titled by their letters, 77 px, centred titles, Courier New.
    ASSERT_EQ(t->grGridCad->ColunaCount(), 78);
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("A"));
    EXPECT_EQ(t->TituloColuna(27), QStringLiteral("AB"));
    EXPECT_EQ(t->TituloColuna(77), QStringLiteral("BZ"));
    EXPECT_EQ(t->grGridCad->Coluna(40).Width, 77);
    QHeaderView *h = t->grGridCad->horizontalHeader();
    EXPECT_EQ(h->model()->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    EXPECT_EQ(h->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("F"));
    EXPECT_EQ(t->grGridCad->TextoCelula(0, 25), QStringLiteral("c26"));
    EXPECT_EQ(t->grGridCad->font().family(), QStringLiteral("Courier New"));
}

TEST_F(GeradorPlanilhaTela, OpcaoPertenceAUmaColunaPorVez)
{
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 3);
    ASSERT_TRUE(t->PodeEscolherOpcao());

    ASSERT_TRUE(gpEscolhe(t, 0, opDebito));
    EXPECT_EQ(t->OpcaoDaColuna(0), int(opDebito));
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("Conta débito"));
    EXPECT_EQ(t->grGridCad->horizontalHeader()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Conta débito"));
    EXPECT_FALSE(t->pmGrid->isVisible());
    // Column C cannot take it: the option is no longer in the menu.
    EXPECT_EQ(t->AcaoDaOpcao(opDebito), nullptr);
    EXPECT_FALSE(gpEscolhe(t, 2, opDebito));
    EXPECT_EQ(t->OpcaoDaColuna(2), 0);

    // Another option for A puts the first one back, in its place in the list.
    ASSERT_TRUE(gpEscolhe(t, 0, opCredito));
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("Conta crédito"));
    EXPECT_EQ(gpItens(gpRamo(t, QStringLiteral("Lançamento"))).mid(0, 3),
              (QStringList{QStringLiteral("Data"), QStringLiteral("Conta débito"), QStringLiteral("Valor")}));

    // "Nenhum" frees A's option and titles A with its letter again; C may take it now.
    ASSERT_TRUE(gpEscolhe(t, 0, opNenhum));
    EXPECT_EQ(t->OpcaoDaColuna(0), 0);
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("A"));
    ASSERT_NE(t->AcaoDaOpcao(opNenhum), nullptr);
    ASSERT_TRUE(gpEscolhe(t, 2, opCredito));
    EXPECT_EQ(t->OpcaoDaColuna(2), int(opCredito));
    EXPECT_EQ(t->TituloColuna(2), QStringLiteral("Conta crédito"));
}

TEST_F(GeradorPlanilhaTela, RamoSemItensSaiDoMenuEVoltaComEles)
{
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 3);
    const QStringList todos = gpRamos(t);
    EXPECT_EQ(todos.first(), QStringLiteral("Lançamento"));
    ASSERT_TRUE(todos.contains(QStringLiteral("Participantes")));
    // "Nenhum" is an item of the first level itself, first.
    EXPECT_EQ(t->pmGrid->actions().first()->text(), QStringLiteral("Nenhum"));

    ASSERT_TRUE(gpEscolhe(t, 4, opParticipanteDebito));
    EXPECT_TRUE(gpRamos(t).contains(QStringLiteral("Participantes")));
    ASSERT_TRUE(gpEscolhe(t, 5, opParticipanteCredito));
    EXPECT_FALSE(gpRamos(t).contains(QStringLiteral("Participantes")));

    ASSERT_TRUE(gpEscolhe(t, 5, opNenhum));
    EXPECT_EQ(gpRamos(t), todos);
    EXPECT_EQ(gpItens(gpRamo(t, QStringLiteral("Participantes"))), QStringList{QStringLiteral("Participante crédito")});
}

TEST_F(GeradorPlanilhaTela, EscolhaSoComUmLayoutNaTela)
{
    ScreenDriver d;
    auto *t = gpAbre(d);
    // No code typed: no layout is on screen (the click on the title starts
    // an empty record, as leaving the code edit does), the choice changes nothing.
    EXPECT_FALSE(t->PodeEscolherOpcao());
    ASSERT_TRUE(gpEscolhe(t, 1, opValor));
    EXPECT_EQ(t->OpcaoDaColuna(1), 0);
    EXPECT_EQ(t->TituloColuna(1), QStringLiteral("B"));
    EXPECT_NE(t->AcaoDaOpcao(opValor), nullptr);
}

TEST_P(GeradorPlanilhaGravacao, GravaERecarregaOLayout)
{
    const QString amostra = planilhaNumerada(QStringLiteral("amostra.xlsx"), 4, 3);
    {
        ScreenDriver d;
        auto *t = gpAbre(d);
        gpCodigo(d, 5);
        d.fill(QStringLiteral("edModelo"), QStringLiteral("Extrato do cliente"));
        t->edLinha_Inicial->setValue(2);
        t->edDescartar_Linhas->setValue(1);
        gpArquivo(d, amostra);
        ASSERT_TRUE(gpEscolhe(t, 0, opData));
        ASSERT_TRUE(gpEscolhe(t, 1, opDebito));
        ASSERT_TRUE(gpEscolhe(t, 77, opValor));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDARQUIVO, BDA, "
                                                    "BDB, BDC, BDBZ FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = 5"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Extrato do cliente"));
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), amostra);
    EXPECT_EQ(q.value(4).toInt(), int(opData));
    EXPECT_EQ(q.value(5).toInt(), int(opDebito));
    EXPECT_EQ(q.value(6).toInt(), 0);
    EXPECT_EQ(q.value(7).toInt(), int(opValor));

    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 5);
    EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edModelo"))->text(), QStringLiteral("Extrato do cliente"));
    EXPECT_EQ(t->edLinha_Inicial->value(), 2);
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("Data"));
    EXPECT_EQ(t->TituloColuna(1), QStringLiteral("Conta débito"));
    EXPECT_EQ(t->TituloColuna(2), QStringLiteral("C"));
    EXPECT_EQ(t->TituloColuna(77), QStringLiteral("Valor"));
    for (int o : {int(opData), int(opDebito), int(opValor)})
        EXPECT_EQ(t->AcaoDaOpcao(o), nullptr) << o;
    EXPECT_NE(t->AcaoDaOpcao(opCredito), nullptr);
    // The layout's own file is previewed on load.
    EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 4);
    d.screenshot(QStringLiteral("gerador_planilha_previa"));

    // Freeing a column and saving stores 0 for it; the rest stays.
    ASSERT_TRUE(gpEscolhe(t, 1, opNenhum));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDB FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = 5")).toInt(), 0);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDBZ FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = 5")).toInt(),
              int(opValor));

    // Clearing the screen gives every option back and the letters.
    d.click(QStringLiteral("spLimpaCampos"));
    t->FieldsContainer->ClearFields(true);
    EXPECT_EQ(t->TituloColuna(0), QStringLiteral("A"));
    EXPECT_NE(t->AcaoDaOpcao(opData), nullptr);
    EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 0);
}

TEST_F(GeradorPlanilhaTela, ArquivoQueNaoEPlanilhaAvisaEMantemOLayout)
{
    const QString lixo = m_dir.filePath(QStringLiteral("lixo.xlsx"));
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04 nada de planilha aqui", 30));
    }
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 9);
    ASSERT_TRUE(gpEscolhe(t, 0, opData));
    gpArquivo(d, lixo);
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("O arquivo ")) && msgs[0].contains(QStringLiteral("não é uma planilha válida")))
        << qPrintable(msgs[0]);
    EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 0);
    EXPECT_EQ(t->OpcaoDaColuna(0), int(opData));
    // A name that is no file previews nothing and says nothing.
    gpArquivo(d, m_dir.filePath(QStringLiteral("nao_existe.xlsx")));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_F(GeradorPlanilhaTela, ArquivoQueNaoAbreMostraOMotivoDoSistema)
{
    const QString arquivo_ = planilhaNumerada(QStringLiteral("trancada.xlsx"), 2, 2);
    QFile::setPermissions(arquivo_, QFileDevice::Permissions());
    {
        QFile f(arquivo_);
        if (f.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this user reads files whatever their permissions";
    }
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 9);
    gpArquivo(d, arquivo_);
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("Não foi possível abrir o arquivo "))) << qPrintable(msgs[0]);
    EXPECT_EQ(t->PreviaDAO()->DataSet().RecordCount(), 0);
}

TEST_F(GeradorPlanilhaTela, LayoutSemModeloNaoEGravado)
{
    ScreenDriver d;
    auto *t = gpAbre(d);
    gpCodigo(d, 4);
    ASSERT_TRUE(gpEscolhe(t, 0, opData));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe o modelo.")});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TCONFIG_IMP_LANC_PLAN")).toInt(), 0);
    // The choice made stays on screen for the next try.
    EXPECT_EQ(t->OpcaoDaColuna(0), int(opData));
}

TEST_F(GeradorPlanilhaTela, ConsultaListaOsLayoutsDaTabela)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO) VALUES (1, 'Banco'), "
                                     "(2, 'Cartão')"));
    ScreenDriver d;
    auto *c = d.open<TfrConsultaGeradorIntegracaoLancContabeisPlan>(
        QStringLiteral("TfrConsultaGeradorIntegracaoLancContabeisPlan"));
    EXPECT_EQ(c->GetFilterSearch(), QStringLiteral("select * from ZORV_TCONFIG_IMP_LANC_PLAN"));
    ASSERT_EQ(c->grGrid->model()->rowCount(), 2);
    EXPECT_EQ(c->grGrid->TextoCelula(1, c->grGrid->GetColunaPorNome(QStringLiteral("BDMODELO"))), QStringLiteral("Cartão"));
}

ZORV_ON_EACH_BACKEND(GeradorPlanilhaGravacao);

} // namespace
} // namespace zorv::test
