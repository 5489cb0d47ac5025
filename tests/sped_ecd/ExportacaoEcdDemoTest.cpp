// The sample database end to end: an accountant opens the ECD export on the
// sample head office, chooses the sample year, a folder and the statement
// formula plans, answers the questions and confirms. No check stops it, the
// file carries the statements as J800 attachments, the attachments' own
// files are gone afterwards, the export is recorded with its book number,
// and the I155 comparison with the file delivered the year before finds no
// difference.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Sql.h"
#include "platform/legal/LeitorECD.h"
#include "platform/legal/NomeArquivoECD.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/uExportacaoSpedZorv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

class ExportacaoEcdDemoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        ASSERT_TRUE(m_pasta.isValid());
        // The sample's delivered file of the year before goes to the
        // application's data folder: this test's own.
        m_dadosAnterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_pasta.filePath(QStringLiteral("dados")).toUtf8());
        m_aplicacaoAnterior = hostGlobals().applicationFolder;
        hostGlobals().applicationFolder = m_pasta.filePath(QStringLiteral("aplicacao"));
        QDir().mkpath(hostGlobals().applicationFolder + QStringLiteral("/Temp"));
        DemoDatabase::create(conn(), 202412);

        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        m_nomeCompletoAnterior = hostGlobals().WP_NOMECOMPLETOUSUARIO;
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Marina");
        hostGlobals().WP_NOMECOMPLETOUSUARIO = QStringLiteral("Marina Duarte Figueiredo");
        hostGlobals().WP_EMPRESA = 0;
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrExportacaoSpedZorv"))) {
            uExportacaoSpedZorv_Initialization();
            m_registrou = true;
        }
    }
    void TearDown() override
    {
        if (m_registrou)
            UnRegisterClass(QStringLiteral("TfrExportacaoSpedZorv"));
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        hostGlobals().WP_NOMECOMPLETOUSUARIO = m_nomeCompletoAnterior;
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        hostGlobals().applicationFolder = m_aplicacaoAnterior;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        if (m_dadosAnterior.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dadosAnterior);
        DbBackendTest::TearDown();
    }

    qint64 conta(const char *sql) { return Sql::scalar(conn(), QString::fromLatin1(sql)).toLongLong(); }

    QTemporaryDir m_pasta;
    std::unique_ptr<QObject> m_modulos;
    QByteArray m_dadosAnterior;
    QString m_aplicacaoAnterior, m_nomeAnterior, m_nomeCompletoAnterior;
    int m_empresaAnterior = 0;
    bool m_registrou = false;
};

// The records of one kind in a file, split into fields as the comparison
// reads them (the kind at 1).
QList<QStringList> registros(const QString &arquivo, const QByteArray &tipo)
{
    QList<QStringList> out;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QByteArray linha = f.readLine();
        if (linha.startsWith("|" + tipo + "|"))
            out << TCOMPARATIVOSALDOSI155DBMGR::SepararCampos(QString::fromLatin1(linha).trimmed());
    }
    return out;
}

TEST_P(ExportacaoEcdDemoTest, TheSampleYearIsExportedWithItsStatementsAndAgreesWithLastYearsFile)
{
    const QString destino = m_pasta.filePath(QStringLiteral("ecd2024"));
    ASSERT_TRUE(QDir().mkpath(destino));

    ScreenDriver d;
    auto *t = d.open<TfrExportacaoSpedZorv>(QStringLiteral("TfrExportacaoSpedZorv"));
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    d.fill(QStringLiteral("edDataIni"), QStringLiteral("01/01/2024"));
    d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2024"));
    t->edArquivo->SetDiretorio(destino);
    t->ckECDDefinitiva->setChecked(true);
    t->edNumeroLivroDiario->setText(QStringLiteral("2"));

    // Every statement plan of the sample ticked.
    QStringList planos;
    for (int i = 0; i < t->clbPlanoFormula->count(); ++i) {
        QListWidgetItem *item = t->clbPlanoFormula->item(i);
        const int tipo = TfrExportacaoSpedZorv::TipoFormulaItem(item).TipoFor;
        if (tipo == tpfDFC || tipo == tpfDVA) {
            item->setCheckState(Qt::Checked);
            planos << item->text();
        }
    }
    ASSERT_EQ(planos.size(), 2) << "the sample's DFC and DVA plans";
    const QStringList antes = d.takeMessages();

    d.answer(mrYes); // "Deseja exportar o arquivo?"
    t->spConfirmarClick();
    d.processEvents();
    const QStringList mensagens = antes + d.takeMessages();
    QStringList achados;
    for (const TItemInconsistencia &i : t->inInconsistencias_QZM->Itens())
        achados << i.texto;
    const std::string relato =
        ("messages:\n" + mensagens.join(QLatin1Char('\n')) + "\nfindings:\n" + achados.join(QLatin1Char('\n'))).toStdString();
    ASSERT_TRUE(t->Exportou()) << relato;
    // Nothing to correct: the sample has no balance-sheet or income-statement
    // plan, so only those two statements are told as left out; the
    // referential validation is the accountant's own step.
    QStringList atencao;
    for (const TItemInconsistencia &i : t->inInconsistencias_QZM->Itens())
        if (i.tipo == tiErro || i.tipo == tiAtencao)
            atencao << i.texto;
    EXPECT_EQ(atencao, (QStringList{
                           QStringLiteral("Não foi informado o plano de fórmulas do balanço patrimonial; o registro J100 não "
                                          "foi exportado."),
                           QStringLiteral("Não foi informado o plano de fórmulas da DRE; o registro J150 não foi exportado."),
                       }))
        << relato;

    // The file under its name, with the two statements attached.
    const QString arquivo = QDir(destino).filePath(NomeArquivoECD(1, QLatin1Char('G'), 2024, 12));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("ECD000001_G_2024_12.txt"));
    ASSERT_TRUE(QFile::exists(arquivo)) << relato;
    QStringList tipos;
    for (const QStringList &r : registros(arquivo, "J800")) {
        tipos << r.value(2);
        EXPECT_FALSE(r.value(3).trimmed().isEmpty()) << "a statement's description";
    }
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("002"), QStringLiteral("003")})) << relato;
    // The head office keeps its books at the board of trade: the opening
    // says so and the opening term carries its NIRE.
    EXPECT_EQ(registros(arquivo, "0000").value(0).value(13), QStringLiteral("1"));
    EXPECT_EQ(registros(arquivo, "I030").value(0).value(7), QStringLiteral("35212345678"));
    // Signed by the company's own accountant and its responsible partner.
    QStringList signatarios;
    for (const QStringList &r : registros(arquivo, "J930"))
        signatarios << r.value(2) + QLatin1Char(' ') + r.value(5);
    EXPECT_EQ(signatarios, (QStringList{QStringLiteral("Marina Duarte Figueiredo 900"),
                                        QStringLiteral("Ricardo Almeida Torres 203")}));
    // Only the export's file stays in the folder; the statements' own
    // documents were removed once attached.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QFileInfo(arquivo).fileName()});
    EXPECT_TRUE(QDir(hostGlobals().applicationFolder + QStringLiteral("/Temp"))
                    .entryList(QStringList{QStringLiteral("*.rtf")}, QDir::Files)
                    .isEmpty());
    EXPECT_EQ(t->clbListaArquivos->count(), 0);

    // Recorded once, with the diary book's number.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TEXPORTACAO_HISTORICO WHERE BDCODEMP = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TLIVRO WHERE BDCODEMP = 1 AND BDCODREL = 9 AND BDCODLIVRO = 2 "
                    "AND BDREFERENCIA = 202412"),
              1);

    // Last year's delivered file against this one: the closing balances of
    // 2023 are the opening balances of 2024.
    const QString anterior = QDir(m_pasta.filePath(QStringLiteral("dados")))
                                 .filePath(QStringLiteral("%1/ecd/%2").arg(QCoreApplication::applicationName(),
                                                                           NomeArquivoECD(1, QLatin1Char('G'), 2023, 12)));
    ASSERT_TRUE(QFile::exists(anterior)) << anterior.toStdString();
    const QString atual = TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(t->edArquivo->Diretorio(), t->edDataFim->text(), t->edCODEMP->text());
    EXPECT_EQ(atual, arquivo);
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(anterior, atual), QString());
    TComparativoI155Dados dados;
    QString erro;
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), anterior, {}, dados, true, &erro))
        << erro.toStdString();
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), atual, {}, dados, false, &erro))
        << erro.toStdString();
    const QList<LinhaComparativoI155> linhas = TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), dados.Sessao());
    EXPECT_FALSE(linhas.isEmpty());
    const QStringList diferencas = TCOMPARATIVOSALDOSI155DBMGR::Verificar(linhas);
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::SemDiferencas(), QStringLiteral("Não existem diferenças nos saldos das contas."));
    TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(conn(), dados.Sessao());
}

} // namespace

ZORV_ON_EACH_BACKEND(ExportacaoEcdDemoTest);

} // namespace zorv::test
