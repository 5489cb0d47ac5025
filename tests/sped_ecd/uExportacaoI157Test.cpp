// The export's I157 step: the preparation and the delivered file chosen,
// their messages, the balances loaded into the export's managers and the
// values handed back to the export.

#include "tests/sped_ecd/I157TelasFixture.h"

#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QComboBox>
#include <QToolButton>

namespace zorv::test {
namespace {

// What the export screen hands over and reads back.
struct ExportacaoFalsa {
    // Parent of the widgets and managers created below. It is declared first, so it exists before
    // them, and it frees them when the struct goes.
    std::unique_ptr<QWidget> tela = std::make_unique<QWidget>();
    TListaFiliais *filiais = nullptr;
    QComboBox *forma = nullptr;
    TPLANOS_TPLA_ECD_I157MGR *contas = nullptr;
    TEdit_Codigo_Search_QZM *edCODEMP = nullptr;
    TEMPRESAS_CONTAS_ECD_I157MGR *contasIncorp = nullptr;
    TListaObj lista;

    explicit ExportacaoFalsa(int preparacao = 0, const QString &arquivo = QString())
    {
        tela->setObjectName(QStringLiteral("frExportacaoSpedZorv"));
        filiais = new TListaFiliais(tela.get());
        filiais->Add(1, QStringLiteral("Empresa 1"), true);
        forma = new QComboBox(tela.get());
        forma->addItem(QStringLiteral("G - Livro Diário"));
        contas = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(tela.get());
        // The export covers 2024, while the delivered files built in these tests are dated 2023:
        // the balances come from the year before.
        contas->FDataInicial = QDate(2024, 1, 1);
        contas->FDataFinal = QDate(2024, 12, 31);
        edCODEMP = new TEdit_Codigo_Search_QZM(tela.get());
        edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
        edCODEMP->SetTipoCodigo(tcEmpresas);
        // The company whose preparations the screen looks up.
        edCODEMP->SetValorInteger(1);
        contasIncorp = TEMPRESAS_CONTAS_ECD_I157MGR::CreateMgr(tela.get());
        // The screen finds its arguments by position, so the order is fixed: branches at 0, book
        // form at 1, balance manager at 2, company edit at 3, the number 2 at 4 and the
        // developers' manager at 5.
        lista.AddRef(filiais).AddRef(forma).AddRef(contas).AddRef(edCODEMP).AddInteger(2).AddRef(contasIncorp);
        // Positions 6 and 7 are boxed values because they work both ways: the screen starts from
        // them and writes its choices back into them after a successful run.
        lista.AddNew<TInteger_Padrao_QZM>(preparacao);
        lista.AddNew<TString_QZM>(arquivo);
    }
    // The index must match the order in which the constructor fills the list; an item inserted
    // before it would shift both readers.
    qint64 preparacao() const { return lista.As<TInteger_Padrao_QZM>(6)->GetValor(); }
    QString arquivo() const { return lista.As<TString_QZM>(7)->GetValor(); }
};

// Compared as a whole string with each message, so any change in the wording breaks the test.
const QString kInfoCentroCusto = QStringLiteral(
    "A ECD anterior foi entregue com centro de custo. Para garantir a consistência das informações e evitar erros de "
    "validação no Sped ECD, a implantação de saldos também deve ser realizada com centro de custo.");

class ExportacaoI157Test : public I157TelasTest {
protected:
    // A file of preparation 1's old accounts with one balance each.
    QString arquivo(const QString &nome, const char *saldoCaixa, bool comCentro = false, bool i100No9900 = false)
    {
        // One synthetic account and two analytic ones. Only the analytic accounts, 1.01 and 2.01,
        // get a balance record below.
        const QStringList contas{QStringLiteral("|I050|01012023|01|S|1|1||Ativo antigo|"),
                                 QStringLiteral("|I050|01012023|01|A|2|1.01|1|Caixa antigo|"),
                                 QStringLiteral("|I050|01012023|02|A|2|2.01||Fornecedores antigo|")};
        // Only the cash balance varies from file to file; the supplier's 500,00 is constant. With
        // a cost centre, "CC1" fills the field after the account of the cash record.
        const QStringList saldos{
            QStringLiteral("|I155|1.01|%1|0,00|D|0,00|0,00|%2|D|").arg(comCentro ? QStringLiteral("CC1") : QString(),
                                                                       QString::fromLatin1(saldoCaixa)),
            QStringLiteral("|I155|2.01||0,00|C|0,00|0,00|500,00|C|")};
        // The centre is declared only when the balances use it. The last flag of the helper is
        // independent of this, so a file can name I100 in its count line without having such a
        // record.
        const QStringList centros = comCentro ? QStringList{QStringLiteral("|I100|01012023|CC1|Centro um|")} : QStringList{};
        return arquivoECD(nome, contas, saldos, centros, i100No9900);
    }
    TfrExportacaoI157 *abre(ScreenDriver &d, ExportacaoFalsa &e)
    {
        return d.open<TfrExportacaoI157>(QStringLiteral("TfrExportacaoI157"), e.lista);
    }
    // The balance items the export's manager holds: "account cc side balance".
    static QStringList itens(const TPLANOS_TPLA_ECD_I157MGR &m)
    {
        QStringList out;
        // An empty cost centre leaves two spaces in a row, as in "1.01  D 1.000,00", and the
        // expected texts rely on that.
        for (const TItemSaldoI157 &i : m.FItensSaldo)
            out << QStringLiteral("%1 %2 %3 %4").arg(i.BDCTALON, i.BDCC, i.BDDEBCRE, i.BDSALDO.toString());
        return out;
    }
};

TEST_P(ExportacaoI157Test, WithoutAPreparationNothingIsLoaded)
{
    ExportacaoFalsa e;
    ScreenDriver d;
    auto *tela = abre(d, e);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Exportação do I157 – Transferência de saldos"));
    EXPECT_EQ(tela->TipoPreparacao(), tcPreparacaoECDI157) << "a company that is not a developer";
    // The file is a good one, so the missing preparation is the only reason left for the refusal.
    tela->edARQUIVO->setText(arquivo(QStringLiteral("a.txt"), "1000,00"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Ana, é necessário selecionar o Plano I157")});
    // The focus goes to the field the user has to fill in.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLAPADRAOI157"));
    EXPECT_TRUE(e.contas->FItensSaldo.isEmpty());
    EXPECT_EQ(e.preparacao(), 0);
}

TEST_P(ExportacaoI157Test, APreparationOfAnotherChartIsRefusedAndAKnownOneBringsItsFile)
{
    const QString arquivo1 = arquivo(QStringLiteral("prep1.txt"), "1000,00");
    // Stores the path on preparation 1 before the screen opens, so that choosing the preparation
    // can bring it up.
    Sql::exec(conn(), QStringLiteral("UPDATE TPLANO_PADRAO_ECD_I157 SET BDARQUIVO = ? WHERE BDCODPLAPADRAOI157 = 1"),
              {arquivo1});
    ExportacaoFalsa e;
    ScreenDriver d;
    auto *tela = abre(d, e);
    // Some text must be there first, or the check that an unknown code clears the field would
    // prove nothing.
    tela->edARQUIVO->setText(QStringLiteral("/algum/arquivo.txt"));
    d.fill(QStringLiteral("edCODPLAPADRAOI157"), QStringLiteral("9"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhum plano cadastrado pra empresa informada")});
    EXPECT_TRUE(tela->edARQUIVO->text().isEmpty());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODPLAPADRAOI157"));

    d.fill(QStringLiteral("edCODPLAPADRAOI157"), QStringLiteral("1"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(tela->edARQUIVO->text(), arquivo1);
    EXPECT_EQ(tela->pnCODPLAPADRAOI157->text(), QStringLiteral("Plano antigo"));

    // The search offers the preparations of the company's chart.
    QStringList oferecidas;
    // Stands in for the search dialog: it notes the names on offer and answers with code 2, as if
    // the user had picked that row.
    TEdit_Codigo_Search_QZM::SetChooser([&](TEdit_Codigo_Search_QZM &, TDAOFactory &rows) {
        for (rows.First(); !rows.EOF(); rows.Next())
            oferecidas << rows.FN("BDNOME").AsString();
        return QVariant(2);
    });
    d.click(QStringLiteral("spConsultaCODPLAPADRAOI157"));
    // The chooser is static and its lambda refers to a local variable, so it has to be removed
    // before the test ends.
    TEdit_Codigo_Search_QZM::SetChooser({});
    EXPECT_EQ(oferecidas, (QStringList{"Plano antigo", "Plano antigo com centros"}));
    EXPECT_EQ(tela->edCODPLAPADRAOI157->ValorInteger(), 2);
    EXPECT_EQ(tela->pnCODPLAPADRAOI157->text(), QStringLiteral("Plano antigo com centros"));
    // Choosing a preparation replaces the path even when the new one has none; the file of
    // preparation 1 must not linger.
    EXPECT_TRUE(tela->edARQUIVO->text().isEmpty()) << "preparation 2 has no file";
}

TEST_P(ExportacaoI157Test, ARealEstateDeveloperLooksAmongItsOwnPreparations)
{
    // Turns company 1 into a developer before the screen opens, which changes the type of
    // preparation it searches.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = 1"));
    ExportacaoFalsa e;
    ScreenDriver d;
    auto *tela = abre(d, e);
    EXPECT_TRUE(tela->Incorporadora());
    EXPECT_EQ(tela->TipoPreparacao(), tcPrepIncorporadora);
    // The same code 1 is accepted for an ordinary company; here only the developer flag differs.
    d.fill(QStringLiteral("edCODPLAPADRAOI157"), QStringLiteral("1"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nenhum plano cadastrado pra empresa informada")})
        << "the chart's preparation 1 is not the company's";
}

TEST_P(ExportacaoI157Test, ARunLoadsTheBalancesHandsBackItsChoicesAndOpensTheCheckGrid)
{
    const QString a = arquivo(QStringLiteral("a.txt"), "1000,00");
    ExportacaoFalsa e(1, a);
    ScreenDriver d;
    auto *tela = abre(d, e);
    EXPECT_EQ(tela->edCODPLAPADRAOI157->ValorInteger(), 1) << "[6] fills the preparation";
    EXPECT_EQ(tela->edARQUIVO->text(), a) << "[7] fills the file";
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // Both balances of the file arrive, each with its own side. The synthetic account 1 brings no
    // item.
    EXPECT_EQ(itens(*e.contas), (QStringList{"1.01  D 1.000,00", "2.01  C 500,00"}));
    EXPECT_EQ(e.preparacao(), 1);
    EXPECT_EQ(e.arquivo(), a);
    EXPECT_EQ(tela->ArquivoCarregado(), a);

    auto *grade = qobject_cast<TfrConfiguraPreparacaoContasECDI157 *>(
        d.switchTo(QStringLiteral("TfrConfiguraPreparacaoContasECDI157")));
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->LayoutA());
    // The grid holds the export's own manager, not a copy, so both work on the same balances.
    EXPECT_EQ(grade->DAOPreparacao(), e.contas);
    EXPECT_EQ(grade->Empresas(), QStringLiteral("1"));
    EXPECT_TRUE(grade->spVerificaSaldos->isEnabled());
    d.closeScreen();

    // Another file: the balances held go and the new file is read.
    const QString b = arquivo(QStringLiteral("b.txt"), "250,00");
    // The first screen is still open under the grid, so a second run starts from the state the
    // first one left.
    d.switchTo(QStringLiteral("TfrExportacaoI157"));
    tela->edARQUIVO->setText(b);
    d.click(QStringLiteral("spOK"));
    // Still two items, not four: the cash balance went from 1.000,00 to 250,00 because the old
    // items were dropped before the new file was read.
    EXPECT_EQ(itens(*e.contas), (QStringList{"1.01  D 250,00", "2.01  C 500,00"}));
    EXPECT_EQ(tela->ArquivoCarregado(), b);
    EXPECT_EQ(e.arquivo(), b);
    // The second run opened the grid again, and it has to be closed too.
    d.switchTo(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"));
    d.closeScreen();
}

TEST_P(ExportacaoI157Test, AFileDeliveredWithCostCentresIsPointedOut)
{
    // The columns after the name are a real cost centre, I100 named only in the count line, and
    // whether the notice is expected. The middle case guards against a plain text search for
    // "I100".
    const struct {
        const char *nome;
        bool comCentro, i100No9900, informa;
    } casos[] = {
        {"com_centro.txt", true, false, true},
        {"so_contagem.txt", false, true, false},   // I100 only named by the 9900 count line
        {"sem_centro.txt", false, false, false},
    };
    for (const auto &c : casos) {
        // Each case gets its own arguments and driver, so no balances or messages carry over from
        // the one before.
        ExportacaoFalsa e(1, arquivo(QString::fromLatin1(c.nome), "1000,00", c.comCentro, c.i100No9900));
        ScreenDriver d;
        abre(d, e);
        d.click(QStringLiteral("spOK"));
        const QStringList msgs = d.takeMessages();
        // Looks for the notice among the messages instead of requiring it to be the only one; on
        // failure the file name and all messages are printed.
        EXPECT_EQ(msgs.contains(kInfoCentroCusto), c.informa) << c.nome << ": " << msgs.join(QLatin1Char('|')).toStdString();
        // The run goes on to the check grid in all three cases: the notice informs and does not
        // stop it.
        d.switchTo(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"));
        d.closeScreen();
    }
}

TEST_P(ExportacaoI157Test, AnUnfitFileStopsTheRunWithTheReason)
{
    // No closing record: the file is incomplete.
    const QString caminho = m_pasta.filePath(QStringLiteral("incompleto.txt"));
    {
        // The inner block closes the file, and so flushes it, before the screen reads it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the opening record is written, so nothing marks the end of the file.
        f.write("|0000|LECD|01012023|31122023|X|12345678000195|SP||3550308|||0|1|0||0|0||N|N|0|0|1|\r\n");
    }
    // Preparation 1 is valid, which leaves the file as the only cause of the refusal.
    ExportacaoFalsa e(1);
    ScreenDriver d;
    auto *tela = abre(d, e);
    tela->edARQUIVO->setText(caminho);
    d.click(QStringLiteral("spOK"));
    // Only the number of messages is fixed here, not the wording of the reason.
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_TRUE(e.contas->FItensSaldo.isEmpty());
    EXPECT_TRUE(e.arquivo().isEmpty()) << "nothing handed back either";
}

ZORV_ON_EACH_BACKEND(ExportacaoI157Test);

} // namespace
} // namespace zorv::test
