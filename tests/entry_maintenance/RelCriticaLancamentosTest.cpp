// The entry critique report as a person uses it: the control rules of the
// models, the checks before a run, the analytic and Normal previews with
// their figures, the jump from a fault to its entry, and the opening from
// the rural producer's cash-book export.
//
// ZORV_RELATORIOS_PNG=<dir> keeps a page of the analytic critique as a picture.

#include "entries/uLancamento.h"
#include "entry_maintenance/uRelCriticaLancamentos.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportOutputService.h"
#include "platform/services/Dialogs.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

// What the rural producer's cash-book export shows its owned critique: its
// company edit and period (the export itself is another screen).
class TfrExportacaoLCDProdutorRural : public QWidget {
    Q_OBJECT
public:
    // The object names match the member names, so a child screen that receives this widget as
    // parent can find the edits by name as well as through the fields. The edits are children of
    // the widget and are deleted with it.
    TfrExportacaoLCDProdutorRural()
    {
        edCODEMP = new TEdit_Codigo_Search_QZM(this);
        edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
        edDataIni = new TEdit_Date_Padrao_QZM(tdData, this);
        edDataIni->setObjectName(QStringLiteral("edDataIni"));
        edDataFim = new TEdit_Date_Padrao_QZM(tdData, this);
        edDataFim->setObjectName(QStringLiteral("edDataFim"));
    }
    TEdit_Codigo_Search_QZM *edCODEMP;
    TEdit_Date_Padrao_QZM *edDataIni;
    TEdit_Date_Padrao_QZM *edDataFim;
};

namespace {

// Seeds two companies, a four-account chart and four January entries, three of them with a
// deliberate gap, then swaps the report output for one that records. The keys in chaves follow the
// seeding order: 0 is the sale, 1 debits account 99, which the chart lacks, 2 has no credit side,
// and 3 has no text. The tests pick their expected faults by these positions.
class RelCriticaLancamentosTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because conn() is used right after it.
        DbBackendTest::SetUp();
        Connection &c = conn();
        Connection::setDefaultConnection(&c);
        // This plain object owns the data modules, so resetting it in TearDown deletes them
        // together.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // The current day is pinned so that nothing in a test depends on the day it runs.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2024, 1, 20));
        HostGlobals &g = hostGlobals();
        g.WP_CODIGOUSUARIO = 1;
        g.WP_NOMEUSUARIO = QStringLiteral("teste");
        g.WP_EMPRESA = 1;
        g.WP_REFERENCIA = 202401;
        // SetUp runs again for each test while the registry lasts as long as the process, so the
        // class is registered just the first time.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelCriticaLancamentos")))
            uRelCriticaLancamentos_Initialization();
        auto saida = std::make_unique<RecordingReportOutput>();
        // The raw pointer is taken before the move, because ownership passes to the service slot.
        // It stays usable until TearDown puts the previous service back.
        m_saida = saida.get();
        m_saida->setPastaPdf(m_dir.path());
        m_anterior = setReportOutputService(std::move(saida));

        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        // Account 99 is absent on purpose, which makes the second entry point to an unknown
        // account. Caixa (11) is the one account flagged as the producer's cash account, and the
        // critique opened from the cash book depends on that flag.
        const struct {
            int code;
            const char *cl, *name;
            int kind;
            const char *caixaPR;
        } chart[] = {{1, "1", "Ativo", 0, "FALSE"},          {11, "1.1", "Caixa", 1, "TRUE"},
                     {41, "4.1", "Vendas", 1, "FALSE"},      {51, "5.1", "Aluguel", 1, "FALSE"}};
        // The level is worked out from the classification by counting its dots and adding one: "1"
        // gives level 1 and "1.1" gives level 2.
        for (const auto &a : chart)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDNIVEL, BDCTACAIXAPR) VALUES (10, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1, QString::fromLatin1(a.caixaPR)});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (5, 'Centros')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (5, 10, '1', 'Lavoura', 1, 1)"));
        // Company 1 is flagged as a rural producer and linked to the cost centres. Company 2 below
        // gets neither, so the tests can switch between the two kinds.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCNPJEMP, BDPRODUTORRURAL, "
                                    "BDCODCENTRO, BDCODCENTROS) VALUES (1, 'Fazenda Boa Vista', 10, '11.222.333/0001-81', "
                                    "'TRUE', 5, 5)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (2, 'Comércio', 10)"));
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&c);
        // Builds an entry of company 1 in January 2024. An account of 0 leaves that side empty,
        // and no history code is set, so an empty text leaves the entry with no description at
        // all.
        auto l = [](int dia, int deb, int cre, const char *valor, const char *texto) {
            Lancamento x;
            x.empresa = 1;
            x.data = QDate(2024, 1, dia);
            x.debito = deb;
            x.credito = cre;
            x.valor = Currency::parse(QString::fromUtf8(valor));
            x.complemento = QString::fromUtf8(texto);
            return x;
        };
        // By day, debits and credits agree on the 5th (1.500,00), the 8th (250,00) and the 12th
        // (40,00). The 9th has 80,00 in debits against nothing, which makes it the one day with a
        // difference.
        std::vector<Lancamento> ls{l(5, 11, 41, "1.500,00", "Venda de soja"), l(8, 99, 41, "250,00", "Conta apagada"),
                                   l(9, 51, 0, "80,00", "Aluguel sem contrapartida"), l(12, 51, 11, "40,00", "")};
        OpcoesLote o;
        // Validation is off because the batch is faulty by design: one entry uses an account
        // outside the chart and another lacks its credit side.
        o.validar = false;
        mgr.LancarLote(ls, o);
        // The keys are read after the batch is posted, since LancarLote fills them into the same
        // vector.
        for (const Lancamento &x : ls)
            chaves.push_back(x.chave);
    }
    void TearDown() override
    {
        // Putting the previous service back gives up the recording one, so m_saida must not be
        // used from here on.
        setReportOutputService(std::move(m_anterior));
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        // The user, company and reference month set in SetUp are global, so they return to their
        // defaults before another test reads them.
        hostGlobals() = HostGlobals();
        // The modules go while the default connection is still set, and the connection is cleared
        // after them.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        // The balance check needs the test database, so it runs before the base class tears it
        // down.
        ConfereSaldos(conn());
        DbBackendTest::TearDown();
    }

    // Opens the screen through its registered name and sets company 1 and the whole of January, a
    // period that covers the four seeded entries. Tests that need another period change the dates
    // afterwards.
    TfrRelCriticaLancamentos *abre(ScreenDriver &d)
    {
        auto *t = d.open<TfrRelCriticaLancamentos>(QStringLiteral("TfrRelCriticaLancamentos"));
        d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
        t->edDatIni->SetData(QDate(2024, 1, 1));
        t->edDatFin->SetData(QDate(2024, 1, 31));
        return t;
    }

    // The texts drawn on the pages of the last output.
    QStringList textos(TfrRelCriticaLancamentos *t)
    {
        // The engine has boxes to return just when setRecordTextBoxes(true) was called before the
        // preview ran, so a test has to switch it on before the click.
        QStringList out;
        for (const ReportTextBox &b : t->FReport->Engine().textBoxes())
            out << b.text;
        return out;
    }

    QTemporaryDir m_dir;
    // Not owned: it points into the service installed by SetUp.
    RecordingReportOutput *m_saida = nullptr;
    // Holds the service that was active before the test, until TearDown hands it back.
    std::unique_ptr<ReportOutputService> m_anterior;
    std::unique_ptr<QObject> m_modulos;
    std::vector<qint64> chaves;
};

TEST_P(RelCriticaLancamentosTest, ModeloAnaliticoDesligaAsOpcoesDoNormal)
{
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Relatório Crítica de Lançamentos"));
    EXPECT_EQ(t->cbContabilizacao->currentText(), QStringLiteral("Todos"));
    // The screen opens on the Normal model (index 0), where the choice of analytic critique is
    // locked.
    EXPECT_FALSE(t->rgModelo2->isEnabled());
    // "Data" order: the day, month and year totals.
    t->rgOrdemContas->SetItemIndex(1);
    // The click signal is emitted by hand after the index is set, so the handler that updates the
    // dependent controls runs as it would for a user.
    emit t->rgOrdemContas->OnClick(1);
    EXPECT_TRUE(t->cktotdia->isEnabled());
    EXPECT_FALSE(t->cktotcta->isEnabled());
    t->cktotdia->setChecked(true);
    t->ckImpResumo->setChecked(true);
    ASSERT_TRUE(t->ckCC->isEnabled());
    t->ckCC->setChecked(true);
    // QCheckBox::setChecked emits toggled but not clicked, so the click handler is called
    // directly.
    t->ckCCClick();
    // Ticking ckCC moves the value column to option 1 and locks it there.
    EXPECT_EQ(t->rgColunaValores->ItemIndex(), 1);
    EXPECT_FALSE(t->rgColunaValores->isEnabled());
    // Choosing a specific transaction makes the option for entries without one pointless, so it is
    // disabled.
    t->cbTransacao->SetItemIndex(1);
    EXPECT_FALSE(t->ckImprimirLancSemTrans->isEnabled());

    t->rgModelos->SetItemIndex(1);
    emit t->rgModelos->OnClick(1);
    EXPECT_TRUE(t->rgModelo2->isEnabled());
    // These boxes were enabled or ticked under Normal. The analytic model has to clear them as
    // well as disable them, or a hidden tick would still carry into the run.
    for (QCheckBox *c : {t->ckCC, t->ckImpResumo, t->ckDatasDif, t->cktotdia}) {
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    }
    // The column choice falls back from 1 to 0 now that ckCC is cleared, yet stays locked.
    EXPECT_EQ(t->rgColunaValores->ItemIndex(), 0);
    EXPECT_FALSE(t->rgColunaValores->isEnabled());
    // Company 1 is a rural producer; company 2 is not: its book cannot be chosen.
    t->rgModelo2->SetItemIndex(2);
    t->setControles();
    // A second pass of setControles keeps option 2 because company 1 is a producer. The change to
    // company 2 below is what resets it to 0.
    EXPECT_EQ(t->rgModelo2->ItemIndex(), 2);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    EXPECT_EQ(t->rgModelo2->ItemIndex(), 0);
}

TEST_P(RelCriticaLancamentosTest, DatasInvalidasENenhumDiaComDiferenca)
{
    ScreenDriver d;
    auto *t = abre(d);
    // The end date falls one day before the start date of 1 January.
    t->edDatFin->SetData(QDate(2023, 12, 31));
    d.click(QStringLiteral("spPreviaImpressao"));
    // The order matters: the date refusal comes first, followed by the notice that there is
    // nothing to print.
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("A data final deve ser posterior ou igual à data inicial."),
                                             QStringLiteral("Não há dados a serem impressos.")}));
    EXPECT_TRUE(m_saida->saidas().empty());
    // Only the days with differences, and February has none.
    t->edDatIni->SetData(QDate(2024, 2, 1));
    t->edDatFin->SetData(QDate(2024, 2, 29));
    // The seed sets no transaction on its entries, so the option for entries without one is ticked
    // to keep them in the search.
    t->ckImprimirLancSemTrans->setChecked(true);
    t->ckDatasDif->setChecked(true);
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não há dados a serem impressos.")});
    EXPECT_TRUE(m_saida->saidas().empty());
}

TEST_P(RelCriticaLancamentosTest, NormalSomenteDiasComDiferencaComResumo)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->ckImprimirLancSemTrans->setChecked(true);
    t->ckDatasDif->setChecked(true);
    t->ckImpResumo->setChecked(true);
    // Recording has to be on before the preview, because textos() reads what the engine kept
    // during that run.
    t->FReport->Engine().setRecordTextBoxes(true);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(m_saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t->TituloAvaliado(), QStringLiteral("Crítica de lançamentos de 01/01/2024 a 31/01/2024"));
    ASSERT_TRUE(t->DiasComDiferenca());
    // On the 9th, debits are 80,00 and credits 0,00. The 8th is not listed although its debit
    // account is unknown, since its two sides still agree.
    EXPECT_EQ(*t->DiasComDiferenca(), QList<QDate>{QDate(2024, 1, 9)});
    const QStringList tx = textos(t);
    EXPECT_TRUE(tx.contains(QStringLiteral("Aluguel sem contrapartida"))) << tx.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(tx.contains(QStringLiteral("Venda de soja")));
    // The summary covers the printed day alone, not the month: one entry of 80,00, one debit, no
    // credit, and 80,00 - 0,00 = 80,00 of difference.
    EXPECT_EQ(t->TextoResumo(), QStringLiteral("Empresa 1: 1 lançamentos (80,00); débitos 1 (80,00); créditos 0 (0,00); "
                                               "geral 1 (80,00); diferença 80,00"));
    // The title writes dates with slashes, but the file name uses hyphens because a slash would
    // split the path.
    EXPECT_TRUE(t->GetNomeArquivoPDF().endsWith(QStringLiteral(" de 01-01-2024 até 31-01-2024")));
}

TEST_P(RelCriticaLancamentosTest, AnaliticoImprimeAsFalhasEAbreOLancamento)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->rgModelos->SetItemIndex(1);
    // The controls are refreshed after the model changes, which unlocks rgModelo2 before its
    // option 3 is chosen.
    t->setControles();
    t->rgModelo2->SetItemIndex(3);
    t->FReport->Engine().setRecordTextBoxes(true);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(m_saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    const QStringList tx = textos(t);
    // Fault 4 comes from the entry on account 99, fault 10 from the entry with neither history nor
    // text, and fault 18 from movements on the producer's cash account.
    for (const char *s : {"4 - Conta a débito não cadastrada", "10 - Histórico e complemento não preenchidos",
                          "18 - Dados de produtor rural não informados", "Conta apagada"})
        EXPECT_TRUE(tx.contains(QString::fromUtf8(s))) << s << "\n" << tx.join(QLatin1Char('|')).toStdString();
    if (const QByteArray dir = qgetenv("ZORV_RELATORIOS_PNG"); !dir.isEmpty())
        t->FReport->Engine().exportPng(QString::fromLocal8Bit(dir) + QStringLiteral("/critica_analitica"), 80);
    // The description is asked for directly, since no seeded entry has an apportionment that could
    // raise fault 15.
    EXPECT_EQ(t->UserFunction(QStringLiteral("GETDESCERRO"), {15}).toString(),
              QStringLiteral("O valor rateado difere do valor do lançamento"));
    QVariant v;
    // The template reads its variables by name through this call, which returns the value in its
    // second argument.
    t->frxUserDataSetGetValue(QStringLiteral("Impressão em Vídeo"), v);
    EXPECT_TRUE(v.toBool());

    // A click on a fault's key: the entry screen on that entry.
    ReportClick click;
    click.objectName = QStringLiteral("mmChave");
    // The tag carries the company and the key separated by a comma. Here it names the entry of 8
    // January, the one on account 99.
    click.tag = QStringLiteral("1,%1").arg(chaves[1]);
    t->ReportClickObject(click);
    TfrLancamento *lanc = t->TelaLancamento();
    ASSERT_TRUE(lanc);
    EXPECT_EQ(lanc->parent(), t);
    EXPECT_EQ(lanc->edCODEMP->ValorInteger(), 1);
    EXPECT_EQ(lanc->edCHAVE->ValorInteger(), int(chaves[1]));
    // The answer is queued before close(), because the question comes up while the screen is
    // closing.
    d.answer(mrNo);   // the entry screen offers to refresh the report it came from
    lanc->close();
    // Other objects and malformed tags open nothing.
    click.objectName = QStringLiteral("mmOutro");
    t->ReportClickObject(click);
    click.objectName = QStringLiteral("MMCHAVE");
    click.tag = QStringLiteral("1;2");
    t->ReportClickObject(click);
}

TEST_P(RelCriticaLancamentosTest, AbertoPelaExportacaoDoLivroCaixaCriticaOProdutor)
{
    ScreenDriver d;
    TfrExportacaoLCDProdutorRural dono;
    dono.edCODEMP->SetValorInteger(1);
    dono.edDataIni->SetData(QDate(2024, 1, 1));
    dono.edDataFim->SetData(QDate(2024, 1, 31));
    // The screen is built with the export as its parent instead of through the registry. That
    // parent is how it learns where it was opened from, and it also deletes the screen at the end
    // of the test.
    auto *t = new TfrRelCriticaLancamentos(&dono);
    d.exibe(t);
    // No button was clicked: showing the screen under this owner is enough to run the critique.
    ASSERT_EQ(m_saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t->edCODEMP->ValorInteger(), 1);
    EXPECT_EQ(t->edDatFin->GetData(), QDate(2024, 1, 31));
    // The analytic model and the producer's book are preselected, and company and period come from
    // the owner's edits.
    EXPECT_EQ(t->rgModelos->ItemIndex(), 1);
    EXPECT_EQ(t->rgModelo2->ItemIndex(), 2);
    ClientDataSet *ds = t->frxDBDados;
    ASSERT_TRUE(ds);
    // The producer's cash account moved without its book's data: code 18 only.
    std::vector<std::pair<int, qint64>> linhas;
    for (ds->First(); !ds->EOF(); ds->Next())
        linhas.emplace_back(int(ds->FN("BDERRO").AsInteger()), ds->FN("PRCHAVE").AsInteger());
    // Entry 0 debits Caixa and entry 3 credits it, so both are listed. Entries 1 and 2 do not
    // touch that account, and the missing text of entry 3 is not reported in this mode.
    EXPECT_EQ(linhas, (std::vector<std::pair<int, qint64>>{{18, chaves[0]}, {18, chaves[3]}}));
    t->close();
}

ZORV_ON_EACH_BACKEND(RelCriticaLancamentosTest);

} // namespace
} // namespace zorv::test

#include "RelCriticaLancamentosTest.moc"
