// The ledger print: option rules, refusals, the ledger query's arguments,
// the printed figures of the hand-worked company, the CSV split of the
// "Conta" model and the opening by class name.

#include "tests/ledger/LedgerFixture.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "module/RelatoriosZorvanta.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace zorv::test {
namespace {

// A plain template over the ledger rows, for the models whose own template
// is not registered.
ReportDefinition modeloTeste()
{
    ReportDefinition def;
    const qreal w = def.bodyWidthMm();
    def.pageHeader = CabecalhoPadraoZorvanta(w);
    def.detail.height = 6;
    def.detail.addText(QRectF(0, 0, 20, 6), QStringLiteral("[BDCONTA]"));
    def.detail.addText(QRectF(20, 0, 25, 6), QStringLiteral("[BDDATA]"));
    def.detail.addText(QRectF(45, 0, 60, 6), QStringLiteral("[BDHISTCOMPL]"));
    def.detail.addText(QRectF(105, 0, 25, 6), QStringLiteral("[BDDEBITO]"), Qt::AlignRight);
    def.detail.addText(QRectF(130, 0, 25, 6), QStringLiteral("[BDCREDITO]"), Qt::AlignRight);
    def.detail.addText(QRectF(155, 0, 25, 6), QStringLiteral("[BDSALDO] [BDDC]"), Qt::AlignRight);
    return def;
}

class RelRazaoTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
            if (!ReportLibrary::instance().hasTemplate(QString::fromLatin1(kBibliotecaRelatoriosZorvanta),
                                                       QString::fromLatin1(kRelRazaoModelos[m]))) {
                RegistraModeloZorvanta(QString::fromLatin1(kRelRazaoModelos[m]), &modeloTeste);
                m_registrados << QString::fromLatin1(kRelRazaoModelos[m]);
            }
        auto r = std::make_unique<RecordingReportOutput>();
        saida = r.get();
        saida->setPastaPdf(m_dir.path());
        m_anterior = setReportOutputService(std::move(r));
    }
    void TearDown() override
    {
        setReportOutputService(std::move(m_anterior));
        for (const QString &n : m_registrados)
            RemoveModeloZorvanta(n);
        LedgerFixture::TearDown();
    }

    // The ledger rows as the report reads them: account, kind of row, key,
    // debit, credit, balance and side.
    static QStringList linhas(TfrRelRazao *tela)
    {
        QStringList out;
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            auto v = [&](const char *f) {
                const Field c = ds.FN(f);
                return c.AsVariant().isNull() ? QString() : c.AsCurrency().toDbString(2);
            };
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(ds.FN("BDCONTA").AsInteger())
                       .arg(ds.FN("BDORDSALDO").AsInteger())
                       .arg(ds.FN("BDDATA").AsVariant().toDate().toString(QStringLiteral("dd/MM")))
                       .arg(v("BDDEBITO"), v("BDCREDITO"), v("BDSALDO"), ds.FN("BDDC").AsString());
        }
        return out;
    }

    QString pdfTexto(int n) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(n)), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    RecordingReportOutput *saida = nullptr;
    QTemporaryDir m_dir;

private:
    std::unique_ptr<ReportOutputService> m_anterior;
    QStringList m_registrados;
};

// --- refusals ------------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, RefusalsStopTheRunWithTheirMessages)
{
    const struct {
        const char *caso;
        std::function<void(ScreenDriver &, TfrRelRazao *)> prepara;
        const char *mensagem;
    } casos[] = {
        {"final date before the initial one",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->edDatIni->SetData(QDate(2024, 2, 1));
             t->edDatFin->SetData(QDate(2024, 1, 31));
         },
         "A data final deve ser posterior ou igual à data inicial."},
        {"terms without the closing date",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->ckTermos->setChecked(true);
             t->edDtEncerraExeSocial->clear();
         },
         "Favor inserir uma data de encerramento do exercício social válida."},
        {"no accounts",
         [](ScreenDriver &, TfrRelRazao *t) {
             t->edCODCTAINI->SetCodigo(QString());
             t->edCODCTAFIN->SetCodigo(QString());
         },
         "Informe as contas contábeis!"},
        {"nothing to print",
         [](ScreenDriver &d, TfrRelRazao *t) {
             d.fill(QStringLiteral("edCODCTAINI"), QStringLiteral("60"));
             t->edDatFin->SetData(QDate(2024, 1, 31));
         },
         "Não há dados a serem impressos."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        auto *tela = abreRazao(d);
        contas(d, kCaixa, kCaixa);
        c.prepara(d, tela);
        d.takeMessages();
        tela->spPreviaImpressaoClick(tela->spPreviaImpressao);
        EXPECT_EQ(d.takeMessages(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(saida->saidas().empty());
    }
}

// --- option rules ----------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, InvertedCashBookIsOneAccountRelabelled)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kBanco);
    tela->rgModelo->SetItemIndex(4);
    EXPECT_FALSE(tela->edCODCTAFIN->isEnabled());
    EXPECT_EQ(tela->lbCTAINI->text(), QStringLiteral("Conta inverter:"));
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->pnNOMCTAFIN->text(), tela->pnNOMCTAINI->text());
    tela->rgModelo->SetItemIndex(0);
    EXPECT_TRUE(tela->edCODCTAFIN->isEnabled());
    EXPECT_EQ(tela->lbCTAINI->text(), QStringLiteral("Inicial:"));
}

TEST_P(RelRazaoTest, AuditModelFixesItsOptions)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    for (QCheckBox *c : {tela->ckChave, tela->ckLote, tela->ckNumDoc, tela->ckMostraContaTitulo})
        c->setChecked(true);
    tela->rgModelo->SetItemIndex(6);
    EXPECT_TRUE(tela->ckColDebCre->isChecked());
    EXPECT_TRUE(tela->ckContra->isChecked());
    for (QCheckBox *c : {tela->ckChave, tela->ckLote, tela->ckNumDoc, tela->ckTransacao, tela->ckMostraContaTitulo,
                         tela->ckCNPJParticipante, tela->ckCPFCNPJParticipante, tela->ckMostraCC}) {
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_FALSE(c->isChecked());
    }
    EXPECT_FALSE(tela->ckChave->isEnabled());
    EXPECT_FALSE(tela->ckColDebCre->isEnabled());
    EXPECT_FALSE(tela->rgImpCta->isEnabled());
}

TEST_P(RelRazaoTest, ExclusiveOptionPairs)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    d.click(QStringLiteral("ckChave"));
    EXPECT_FALSE(tela->ckTransacao->isEnabled());
    d.click(QStringLiteral("ckChave"));
    d.click(QStringLiteral("ckTransacao"));
    EXPECT_FALSE(tela->ckChave->isChecked());
    EXPECT_FALSE(tela->ckChave->isEnabled());

    d.click(QStringLiteral("ckCNPJParticipante"));
    EXPECT_FALSE(tela->ckCPFCNPJParticipante->isEnabled());
    d.click(QStringLiteral("ckCNPJParticipante"));
    EXPECT_TRUE(tela->ckCPFCNPJParticipante->isEnabled());
    d.click(QStringLiteral("ckCPFCNPJParticipante"));
    EXPECT_FALSE(tela->ckCNPJParticipante->isEnabled());

    d.click(QStringLiteral("ckQuebraPaginaPorDia"));
    EXPECT_FALSE(tela->ckQuebraPaginaPorMes->isEnabled());
}

TEST_P(RelRazaoTest, RuralCashBookOnlyForRuralProducersAndFallsBackToNormal)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    EXPECT_TRUE(tela->rgModelo->Button(7)->isEnabled());
    tela->rgModelo->SetItemIndex(7);
    EXPECT_TRUE(tela->ckLancSemDadosProdRural->isEnabled());
    EXPECT_FALSE(tela->ckDetalharParticipante->isEnabled());
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    EXPECT_FALSE(tela->rgModelo->Button(7)->isEnabled());
    EXPECT_EQ(tela->rgModelo->ItemIndex(), 0);
    EXPECT_FALSE(tela->ckLancSemDadosProdRural->isEnabled());
}

TEST_P(RelRazaoTest, ParticipantControlsFollowTheRangeAndForeignParticipantsCannotBeGrouped)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kBanco);
    EXPECT_FALSE(tela->edPartIni->isEnabled()) << "no account of the range takes participants";
    EXPECT_FALSE(tela->ckDetalharParticipante->isEnabled());

    contas(d, kCaixa, kClientes);
    ASSERT_TRUE(tela->edPartIni->isEnabled());
    d.click(QStringLiteral("ckDetalharParticipante"));
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
    d.fill(QStringLiteral("edPartIni"), QString::number(kExport));
    d.fill(QStringLiteral("edPartFin"), QString::number(kExport));
    EXPECT_FALSE(tela->ckAgruparPorCNPJ->isEnabled());
    EXPECT_FALSE(tela->ckAgruparPorCPF->isEnabled());
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));
    EXPECT_TRUE(tela->ckAgruparPorCNPJ->isEnabled());
}

TEST_P(RelRazaoTest, DefaultConfigurationLocksTheContaAndAuditoriaModels)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->rgModelo->SetItemIndex(5);
    tela->FMatricial = true;
    tela->controlaModelo();
    EXPECT_FALSE(tela->rgModelo->Button(5)->isEnabled());
    EXPECT_FALSE(tela->rgModelo->Button(6)->isEnabled());
    EXPECT_EQ(tela->rgModelo->ItemIndex(), 0);
}

TEST_P(RelRazaoTest, TermsFollowTheRegistryBody)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    tela->PageControl1->setCurrentWidget(tela->tsTermos);
    d.click(QStringLiteral("ckTermos"));
    EXPECT_TRUE(tela->ckImpDefinitiva->isEnabled());
    EXPECT_TRUE(tela->ckNaoImprimirEndNaAssinatura->isEnabled()) << "CARTÓRIO";
    EXPECT_FALSE(tela->ckCarimboHomologacao->isEnabled());
    EXPECT_EQ(tela->edDtEncerraExeSocial->text(), tela->edDatFin->text());
}

// --- the query's arguments ---------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, TheLedgerQueryReceivesTheControls)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    // A synthetic start: an analytic one would make a range of one account.
    contas(d, kDisponivel, kClientes);
    tela->rgContabilizacao->SetItemIndex(1);
    tela->ckIgnoraSalAnt->setChecked(true);
    tela->ckIgnoraZeramento->setChecked(true);
    tela->ckOrdemNatureza->setChecked(true);
    tela->ckNumDoc->setChecked(true);
    tela->ckContasSemMovimento->setChecked(true);
    tela->rgImpCta->SetItemIndex(1);
    tela->rgOrdemContas->SetItemIndex(1);
    d.click(QStringLiteral("ckDetalharParticipante"));
    d.fill(QStringLiteral("edPartIni"), QString::number(kAlfa));
    d.fill(QStringLiteral("edPartFin"), QString::number(kAlfa));

    QList<RazaoParametros> chamadas;
    tela->SetConsultaRazao([&](TContasPlanosMGR &mgr, const RazaoParametros &p) {
        chamadas << p;
        return mgr.getRazao(tela, p);
    });
    for (int modelo : {0, 3, 5}) {
        tela->rgModelo->SetItemIndex(modelo);
        tela->spPreviaImpressaoClick(nullptr);
    }
    ASSERT_EQ(chamadas.size(), 3);
    const RazaoParametros &p = chamadas[0];
    EXPECT_EQ(p.empresas, QStringLiteral("1,2")) << "the company with its ticked branch";
    EXPECT_EQ(p.contaInicial, kDisponivel);
    EXPECT_EQ(p.contaFinal, kClientes);
    EXPECT_EQ(p.dataInicial, QDate(2024, 1, 1));
    EXPECT_EQ(p.dataFinal, QDate(2024, 2, 29));
    EXPECT_EQ(p.centrosCusto, QString());
    EXPECT_EQ(p.tipoConciliacao, TTiposRazao{trTodos});
    EXPECT_EQ(p.contabilizacao, 2);
    EXPECT_TRUE(p.detalharParticipante);
    EXPECT_EQ(p.participanteInicial, kAlfa);
    EXPECT_EQ(p.participanteFinal, kAlfa);
    EXPECT_TRUE(p.ignoraSaldoAnterior);
    EXPECT_TRUE(p.ignoraZeramento);
    EXPECT_TRUE(p.ordemNatureza);
    EXPECT_TRUE(p.numeroDocumento);
    EXPECT_TRUE(p.contasSemMovimento);
    EXPECT_FALSE(p.codigoCurto);
    EXPECT_EQ(p.ordemContas, 1);
    EXPECT_TRUE(p.constante);
    EXPECT_EQ(p.empresa, kEmpresa);
    EXPECT_EQ(p.planoSecundario, 0);
    EXPECT_FALSE(p.livroCaixaRural);
    EXPECT_EQ(p.tiposLancamento, QString());
    for (const auto &c : chamadas)
        EXPECT_EQ(c.contaFinal, kClientes);
}

TEST_P(RelRazaoTest, CostCentreTextAndRuralBook)
{
    ScreenDriver d;
    auto *tela = abreRazao(d, kRural);
    contas(d, 100, 110);
    tela->rgModelo->SetItemIndex(7);
    RazaoParametros p = tela->MontaParametrosRazao(QStringLiteral("3"), QStringLiteral("0"));
    EXPECT_TRUE(p.livroCaixaRural);
    EXPECT_EQ(p.centrosCusto, QStringLiteral("0"));
    p = tela->MontaParametrosRazao(QStringLiteral("3"), QStringLiteral("1,2"));
    EXPECT_EQ(p.centrosCusto, RazaoParametros::CentrosCustoSelecionados());
    EXPECT_EQ(tela->MontaParametrosRazao(QStringLiteral("3"), QString()).centrosCusto, QString());
}

// --- figures -------------------------------------------------------------------------------------------------------

TEST_P(RelRazaoTest, TheHandWorkedLedgerOfCaixaForEveryModel)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    const QStringList esperado = {
        QStringLiteral("10|0|01/01|||1000.00|D"),     QStringLiteral("10|1|05/01||300.00|700.00|D"),
        QStringLiteral("10|1|20/01|500.00||1200.00|D"), QStringLiteral("10|1|10/02||200.00|1000.00|D"),
    };
    for (int modelo : {0, 1, 2, 3, 5, 6}) {
        SCOPED_TRACE(modelo);
        tela->rgModelo->SetItemIndex(modelo);
        tela->spPreviaImpressaoClick(nullptr);
        EXPECT_EQ(linhas(tela), esperado);
        ClientDataSet &ds = tela->FContasPlanosDAO->DataSet();
        ds.First();
        EXPECT_EQ(ds.FN("BDTOTALDEBITO").AsCurrency().toDbString(2), QStringLiteral("500.00"));
        EXPECT_EQ(ds.FN("BDTOTALCREDITO").AsCurrency().toDbString(2), QStringLiteral("500.00"));
        EXPECT_EQ(ds.FN("BDSALDOFINAL").AsCurrency().toDbString(2), QStringLiteral("1000.00"));
    }
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(RelRazaoTest, AccountsWithoutMovementAreMergedInOrder)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kDisponivel, kCapital);
    tela->ckContasSemMovimento->setChecked(true);
    tela->spPreviaImpressaoClick(nullptr);
    const QStringList l = linhas(tela);
    // Capital has its balance and no entry in the period: one opening row after the others.
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.last(), QStringLiteral("40|0||||1000.00|C"));
    EXPECT_TRUE(l.contains(QStringLiteral("11|1|05/01|300.00||300.00|D")));
    EXPECT_TRUE(l.contains(QStringLiteral("20|1|25/01|150.00||150.00|D")));
}

TEST_P(RelRazaoTest, PreviewPrintsTheFiguresAndTheTitle)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u);
    EXPECT_EQ(saida->saidas()[0].relatorio.toLower(), QString::fromLatin1(kRelRazaoModelo0).toLower());
    // Every branch of the company is ticked: the consolidated ledger.
    EXPECT_EQ(tela->TituloAvaliado(), QStringLiteral("Razão consolidado Número 1 de 01/01/2024 a 29/02/2024"));
    const QString texto = pdfTexto(1);
    for (const char *s : {"Razão consolidado Número 1", "1.000,00", "300,00", "1.200,00", "200,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    if (const QByteArray dir = qgetenv("ZORV_RELATORIOS_PNG"); !dir.isEmpty())
        tela->FReport->Engine().exportPng(QString::fromLocal8Bit(dir) + QStringLiteral("/razao"));
}

// Each model as the screen prints it: the hand-worked ledger of Caixa, its
// running balances with their side and the grand total with the balance it
// leaves. ZORV_RELATORIOS_PNG=<dir> keeps the pages as pictures to look at.
TEST_P(RelRazaoTest, EveryModelPrintsTheLedgerOfCaixaFromTheScreen)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    tela->ckColDebCre->setChecked(true);
    tela->cktotmes->setChecked(true);
    tela->cktotcta->setChecked(true);
    tela->ckNumDoc->setChecked(true);
    tela->ckContra->setChecked(true);
    tela->ckChave->setChecked(true);
    const QByteArray png = qgetenv("ZORV_RELATORIOS_PNG");
    // The rural cash book belongs to rural producers (its template is
    // checked on its own); every other model prints from this company.
    for (int modelo = 0; modelo < 7; ++modelo) {
        SCOPED_TRACE(testing::Message() << "modelo " << modelo);
        tela->rgModelo->SetItemIndex(modelo);
        d.click(QStringLiteral("spPreviaImpressao"));
        ASSERT_EQ(saida->saidas().size(), std::size_t(modelo + 1)) << d.messages().join(QLatin1Char('\n')).toStdString();
        const QString texto = pdfTexto(modelo + 1);
        const auto linha = [&](const QString &com) {
            for (const QString &l : texto.split(QLatin1Char('\n')))
                if (l.contains(com))
                    return l.simplified();
            return QString();
        };
        // The inverted cash book reads Caixa from the other side.
        const QString dc = modelo == 4 ? QStringLiteral("C") : QStringLiteral("D");
        EXPECT_TRUE(linha(QStringLiteral("Saldo anterior")).endsWith(QStringLiteral("1.000,00 ") + dc)) << texto.toStdString();
        EXPECT_TRUE(linha(QStringLiteral("Depósito")).endsWith(QStringLiteral("300,00 700,00 ") + dc)) << texto.toStdString();
        EXPECT_TRUE(linha(QStringLiteral("Venda à vista")).endsWith(QStringLiteral("500,00 1.200,00 ") + dc));
        EXPECT_TRUE(linha(QStringLiteral("Aluguel fevereiro")).endsWith(QStringLiteral("200,00 1.000,00 ") + dc));
        EXPECT_EQ(linha(QStringLiteral("Total geral")), QStringLiteral("Total geral 500,00 500,00 1.000,00 ") + dc)
            << texto.toStdString();
        if (!png.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                               m_dir.filePath(QStringLiteral("saida_%1.pdf").arg(modelo + 1)),
                               QString::fromLocal8Bit(png) + QStringLiteral("/razao_modelo%1").arg(modelo)});
    }
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(RelRazaoTest, TitlesFileNameAndTitleAccounts)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    contas(d, kCaixa, kCaixa);
    tela->rgModelo->SetItemIndex(3);
    EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_RAZAO_CONSOLIDADO>)]")))
        << "every branch ticked";
    tela->SelecionaFiliais->getFiliais()->setCheck(kFilial, false);
    EXPECT_TRUE(tela->getTituloRelatorio().startsWith(QStringLiteral("[CampoIdiomaItens(<C_TITULO_LIVRO_CAIXA>)]")));
    tela->ckContabilizacaoTitulo->setChecked(true);
    EXPECT_TRUE(tela->getTituloRelatorio().contains(QStringLiteral(" [CampoIdiomaItens(<C_CONTABILIZACAO_FISCAL>)]")));
    EXPECT_EQ(tela->GetNomeArquivoPDF(), QStringLiteral("Razao_HORIZONTE_20240101_20240229_10_10__"));

    tela->ckMostraContaTitulo->setChecked(true);
    tela->GetContasTitulos();
    tela->edMostraContaTitulo->setValue(1);
    EXPECT_EQ(tela->GetContaTitulo(kCaixa), QStringLiteral("3 - DISPONÍVEL\r\n"));
    tela->edMostraContaTitulo->setValue(3);
    EXPECT_EQ(tela->GetContaTitulo(kCaixa), QStringLiteral("3 - DISPONÍVEL\r\n")) << "cached for the same account";
    EXPECT_EQ(tela->GetContaTitulo(kBanco),
              QStringLiteral("1 - ATIVO\r\n2 - ATIVO CIRCULANTE\r\n3 - DISPONÍVEL\r\n"));
    EXPECT_EQ(tela->GetContaTitulo(kAtivo), QString());
}

TEST_P(RelRazaoTest, BookPagesCountFrontAndBack)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->FConfig.Pagina.NumeroInicial = 1;
    tela->FConfig.Pagina.Folha = true;
    tela->FConfig.Pagina.FrenteVerso = true;
    tela->ckTermos->setChecked(true);
    QList<int> paginas;
    for (int p = 1; p <= 5; ++p) {
        tela->UserFunction(QStringLiteral("ADDNRPAGIMP"), {p});
        paginas << tela->UserFunction(QStringLiteral("GETPAGIMP"), {}).toInt();
    }
    EXPECT_EQ(paginas, (QList<int>{1, 2, 2, 3, 3}));
    tela->ckTermos->setChecked(false);
    tela->FConfig.Pagina.NumeroInicial = 10;
    tela->AddNrPagImp(3);
    EXPECT_EQ(tela->getPagImp(), 12);
}

TEST_P(RelRazaoTest, SingleCostCentreOfAnEntrySide)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    tela->GetLancamentoCC100(QStringLiteral("1"));
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e1, 7, 0), QStringLiteral("7"));
    tela->ckMostraCC->setEnabled(true);
    tela->ckMostraCC->setChecked(true);
    tela->rgImpContaCC->setEnabled(true);
    tela->rgImpContaCC->SetItemIndex(1);
    EXPECT_EQ(tela->GetImpCC100(kEmpresa, e3, 0, 0), QStringLiteral("01.001"));
}

// --- CSV split of the "Conta" model --------------------------------------------------------------------------------

TEST_P(RelRazaoTest, ContaCsvIsSplitAtTheSpreadsheetLimit)
{
    // Scaled down: a limit of 4 lines stands for 1,048,576.
    TfrRelRazao::SetLimiteLinhasCSV(4);
    const struct {
        int linhas;   // header included
        QList<int> partes;
    } casos[] = {{3, {3}}, {4, {4, 1}}, {5, {4, 2}}, {8, {4, 4, 2}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        ScreenDriver d;
        auto *tela = abreRazao(d);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("razao.csv"));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QTextStream s(&f);
            s << "Conta;Data;Valor\r\n";
            for (int i = 1; i < c.linhas; ++i) {
                s << "10;0" << i << "/01/2024;" << i << ",00\r\n";
                s << ";;;\r\n";   // separator-only lines are dropped
            }
        }
        const QStringList arquivos = tela->DivideCSVConta(arquivo);
        ASSERT_EQ(arquivos.size(), c.partes.size());
        for (int i = 0; i < arquivos.size(); ++i) {
            QFile f(arquivos[i]);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            EXPECT_EQ(l.size(), c.partes[i]);
            EXPECT_EQ(l.value(0), QStringLiteral("Conta;Data;Valor"));
        }
        if (c.partes.size() > 1) {
            EXPECT_FALSE(QFile::exists(arquivo)) << "the original goes once every part is written";
            EXPECT_EQ(arquivos[0], dir.filePath(QStringLiteral("razao_1.csv")));
        }
        // The limit reached is told once; below it nothing is said.
        const QStringList msgs = d.takeMessages();
        EXPECT_EQ(msgs.size(), c.linhas * 2 - 1 >= 4 ? 1 : 0);
    }
}

// --- opening ----------------------------------------------------------------------------------------------------------

// A secondary chart onto which only Caixa is mapped: Banco moves in the
// period without a secondary account, so the run first asks whether to map
// it. "Sim" goes to the mapping screen and prints nothing; "Não" prints the
// ledger of the secondary account, which holds Caixa's figures.
TEST_P(RelRazaoTest, UnmappedAccountsOfASecondaryChartAreAskedAboutFirst)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) "
                                     "VALUES (5, 'Gerencial', 0)"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, "
                                     "BDCTALON_UNICO, BDTIPCTA, BDNOMCTA) VALUES (5, 500, '1', '1', 0, 'Ativo gerencial'), "
                                     "(5, 510, '1.1', '1.1', 1, 'Disponível gerencial')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, "
                                     "BDCODPLAPADRAO_SEC, BDCODTPLA, BDCODTPLA_SEC) VALUES (?, ?, 5, ?, 510)"),
              {kEmpresa, kPlano, kCaixa});
    ScreenDriver d;
    auto *tela = abreRazao(d);
    QAction *gerencial = nullptr;
    for (QAction *a : tela->pmPlanoSecundario->actions())
        if (a->property("Tag").toInt() == 5)
            gerencial = a;
    ASSERT_NE(gerencial, nullptr);
    gerencial->trigger();
    ASSERT_EQ(tela->getCodigoPlanoSecundario(), 5);
    contas(d, 510, 510);
    const QString pergunta = QStringLiteral("existem contas contábeis que possuem movimento e/ou saldo e que não foram "
                                            "preparadas para as contas do plano secundário. Deseja preparar agora?");

    d.answer(mrYes);
    d.click(QStringLiteral("spPreviaImpressao"));
    EXPECT_TRUE(saida->saidas().empty());
    QStringList mensagens = d.takeMessages();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(mensagens.front().contains(pergunta)) << mensagens.join(QLatin1Char('\n')).toStdString();

    d.answer(mrNo);
    d.click(QStringLiteral("spPreviaImpressao"));
    ASSERT_EQ(saida->saidas().size(), 1u) << d.messages().join(QLatin1Char('\n')).toStdString();
    mensagens = d.takeMessages();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.front().contains(pergunta));
    const QString texto = pdfTexto(1);
    for (const char *s : {"Disponível gerencial", "1.000,00", "300,00", "1.200,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Banco"))) << texto.toStdString();
}

TEST_P(RelRazaoTest, OpeningWithAnAccountAndReferencesPreviewsAtOnce)
{
    ScreenDriver d;
    TListaObj params;
    params.AddNew<TString_Padrao_QZM>(QStringLiteral("10.0.0.0"));
    params.AddNil();
    params.AddInteger(202401);
    params.AddInteger(202403);
    auto *tela = d.open<TfrRelRazao>(QStringLiteral("TfrRelRazao"), params);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Razão e Livro Caixa"));
    EXPECT_EQ(tela->edCODCTAINI->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->edCODCTAFIN->ValorInteger(), kCaixa);
    EXPECT_EQ(tela->edDatIni->GetData(), QDate(2024, 1, 1));
    EXPECT_EQ(tela->edDatFin->GetData(), QDate(2024, 3, 31));
    EXPECT_FALSE(tela->ckDetalharParticipante->isChecked());
    EXPECT_EQ(saida->saidas().size(), 1u);
}

ZORV_ON_EACH_BACKEND(RelRazaoTest);

// --- the books printed in definitive -------------------------------------------------------------------------------

// On a database file, so that a second connection sees what the first wrote.
class LivrosRazaoTest : public RelRazaoTest {
protected:
    TestDatabase::Options options() const override
    {
        TestDatabase::Options o;
        o.storage = TestDatabase::Storage::File;
        return o;
    }

    // A definitive print of the Caixa ledger to PDF, with the terms.
    void impressaoDefinitiva(ScreenDriver &d, TfrRelRazao *tela, const QString &arquivo)
    {
        contas(d, kCaixa, kCaixa);
        tela->PageControl1->setCurrentWidget(tela->tsTermos);
        d.click(QStringLiteral("ckTermos"));
        tela->edDtEncerraExeSocial->SetData(QDate(2024, 12, 31));
        ASSERT_TRUE(tela->ckImpDefinitiva->isEnabled());
        d.click(QStringLiteral("ckImpDefinitiva"));
        // No file is asked for when the print is refused before it runs.
        if (!arquivo.isEmpty())
            d.dialogs().answerFile(m_dir.filePath(arquivo));
        d.click(QStringLiteral("spPDF"));
    }
};

TEST_P(LivrosRazaoTest, TheBookMovesOnOnlyForwardAndKeepsEachPrint)
{
    LivrosRazao livros(conn());
    EXPECT_EQ(livros.Atual(kEmpresa).numero, 1) << "book 1, empty, before any definitive print";
    EXPECT_EQ(livros.Atual(kEmpresa).ultimaPagina, 0);
    livros.RegistraImpressao(kEmpresa, 1, 202401, 2, 9, 1);
    livros.RegistraImpressao(kEmpresa, 1, 202402, 10, 14, 1);
    // A print of earlier pages and months does not bring the book back.
    livros.RegistraImpressao(kEmpresa, 1, 202312, 1, 1, 1);
    LivroRazao l = livros.Atual(kEmpresa);
    EXPECT_EQ(l.numero, 1);
    EXPECT_EQ(l.ultimaPagina, 14);
    EXPECT_EQ(l.ultimaReferencia, 202402);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LIVROS_RAZAO_IMPRESSOES WHERE BDCODEMP = ?"),
                          {kEmpresa})
                  .toInt(),
              3);
    // A new book is the current one; the old keeps its figures; other
    // companies have their own.
    livros.RegistraImpressao(kEmpresa, 2, 202403, 1, 3, 1);
    EXPECT_EQ(livros.Atual(kEmpresa).numero, 2);
    EXPECT_EQ(livros.Atual(kEmpresa).ultimaPagina, 3);
    EXPECT_EQ(livros.Livro(kEmpresa, 1).ultimaPagina, 14);
    EXPECT_EQ(livros.Atual(kIncorp).numero, 1);
    EXPECT_EQ(livros.Atual(kIncorp).ultimaPagina, 0);
}

TEST_P(LivrosRazaoTest, ADefinitivePrintIsKeptForANewScreenAndANewConnection)
{
    ScreenDriver d;
    auto *tela = abreRazao(d);
    EXPECT_EQ(tela->edNumLiv->text(), QStringLiteral("1"));
    impressaoDefinitiva(d, tela, QStringLiteral("livro1.pdf"));
    d.takeMessages();
    const int paginas = tela->FNrPaginaImp;
    ASSERT_GT(paginas, 0);

    // Another connection reads the book where the print left it.
    {
        std::unique_ptr<Connection> outra = db().connect();
        const LivroRazao l = LivrosRazao(*outra).Atual(kEmpresa);
        EXPECT_EQ(l.numero, 1);
        EXPECT_EQ(l.ultimaPagina, paginas);
        EXPECT_EQ(l.ultimaReferencia, 202402);
        QSqlQuery q = Sql::query(*outra,
                                 QStringLiteral("SELECT BDPAGINICIAL, BDPAGFINAL, BDREF FROM ZORV_LIVROS_RAZAO_IMPRESSOES "
                                                "WHERE BDCODEMP = ? AND BDNUMLIVRO = 1"),
                                 {kEmpresa});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), paginas);
        EXPECT_EQ(q.value(2).toInt(), 202402);
        EXPECT_FALSE(q.next());
    }

    // A new screen starts the book's next page, and refuses the months
    // already printed in definitive.
    d.closeScreen();
    auto *nova = abreRazao(d);
    EXPECT_EQ(nova->edNumLiv->text(), QStringLiteral("1"));
    EXPECT_EQ(nova->FNrPagina, paginas);
    EXPECT_EQ(nova->FConfig.Pagina.NumeroInicial, paginas + 1);
    const std::size_t antes = saida->saidas().size();
    impressaoDefinitiva(d, nova, QString());
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O livro razão número 1 já foi impresso em definitivo até 02/2024.")});
    EXPECT_EQ(saida->saidas().size(), antes);
    EXPECT_EQ(LivrosRazao(conn()).Atual(kEmpresa).ultimaPagina, paginas);
}

ZORV_ON_EACH_BACKEND(LivrosRazaoTest);

} // namespace
} // namespace zorv::test
