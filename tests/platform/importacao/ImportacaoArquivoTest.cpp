// Whole runs of the worker over files: a broken file gives its one message
// and leaves nothing; a good file is posted at once when nobody reviews it
// (consecutive keys, the kept balances right); a locked month is refused;
// the older routine and the migration mode.
#include "ImportacaoFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/importacao/ImportacaoLancTxtAntiga.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::test;

namespace {

// Each test gets its own directory, list and database state, and the kept balances are compared
// after each one, including the runs that must post nothing.
class ImportacaoArquivo : public ImportacaoTest {
protected:
    void SetUp() override
    {
        // The base comes first because the layout below is inserted through its connection.
        ImportacaoTest::SetUp();
        // Layout 5: date; debit; credit; value; complement; history.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, "
                                         "BDDELIMITADOR, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCOMPLEMENTO, BDHISTORICO) "
                                         "VALUES (5, 'Cliente', 'TRUE', ';', 'CAMPO(1)', 'CAMPO(2)', 'CAMPO(3)', "
                                         "'CAMPO(4)', 'CAMPO(5)', 'CAMPO(6)')"));
        m_lista.SetSilencioso(true);
    }
    void TearDown() override
    {
        // The balance check needs the connection, so it runs before the base takes its state down.
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    // Writes the bytes untouched, so a test chooses the encoding and may include null bytes. The
    // same name is truncated and reused. The QFile closes when the function returns, which puts
    // the content on disk before a worker opens the path.
    QString arquivo(const QByteArray &conteudo, const QString &nome = QStringLiteral("lanc.txt"))
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }

    // A new worker for company 1 and layout 5. The list is shared by all the workers of a test, so
    // a test that counts messages clears it between runs.
    TImportacaoLancamentoContabilTxtMgr *worker(const QString &caminho)
    {
        auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
        w->SetConexao(&conn());
        w->SetInconsistencias_QZM(&m_lista);
        w->SetCodEmpValor(1);
        w->SetLayoutTextoValor(5);
        w->SetArquivoValor(caminho);
        w->SetTransacaoAutomaticaValor(false);
        return w;
    }

    // Counts the entries of every company, so one posted under the wrong company would be seen
    // too.
    qint64 entradas() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(); }

    QTemporaryDir m_dir;
    TInconsistencias_QZM m_lista;
};

} // namespace

// Most cases put good lines before the fault, to show that lines already read are dropped with the
// rest and do not reach the datasets or the tables.
TEST_P(ImportacaoArquivo, ArquivoQuebradoDaAUmaMensagemENadaEGravado)
{
    const QByteArray boa = "01/03/2026;11;20;10,00;ok;1\n";
    // The length is given explicitly, and the zero bytes are appended after it. A null byte this
    // early refuses the file as a whole, while one further on is reported as a fault of its line.
    QByteArray binario("PK\x03\x04", 4);
    binario.append(QByteArray(64, '\0'));
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem;   // %1: the file's path
    } casos[] = {
        {"data impossível", boa + "31/02/2026;11;20;5;x;1\n",
         QStringLiteral("Linha 2, campo \"Data:\": data inválida \"31/02/2026\".")},
        {"três decimais", boa + boa + "02/03/2026;11;20;10,123;x;1\n",
         QStringLiteral("Linha 3, campo \"Valor:\": valor inválido \"10,123\".")},
        {"valor com letras", "02/03/2026;11;20;dez;x;1\n",
         QStringLiteral("Linha 1, campo \"Valor:\": valor inválido \"dez\".")},
        {"coluna faltando", boa + "02/03/2026;11;20\n",
         QStringLiteral("Linha 2, campo \"Valor:\": a linha tem 3 campos; a coluna 4 não existe.")},
        {"lixo binário", binario, QStringLiteral("O arquivo %1 não é um arquivo de texto.")},
        {"linha de 1 MB", boa + "02/03/2026;11;20;1;" + QByteArray(1 << 20, 'x') + "\n",
         QStringLiteral("Linha 2: a linha tem mais de 65536 bytes.")},
        {"byte nulo depois do início", boa + QByteArray(5000, ' ') + QByteArray("\n02/03/2026;11;20;1;a\0b;1\n", 26),
         QStringLiteral("Linha 3: a linha contém um caractere nulo.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString caminho = arquivo(c.conteudo);
        auto *w = worker(caminho);
        // The list outlives the worker of each case, and exactly one message is expected below.
        m_lista.Clear();
        EXPECT_FALSE(w->Execute());
        // Must stop the test when it fails, because Item(0) is read next.
        ASSERT_EQ(m_lista.Count(), 1) << qPrintable(m_lista.Texto());
        EXPECT_EQ(m_lista.Item(0).tipo, tiErro);
        // Only the message about the whole file has a place for the path; the others are compared
        // as they stand.
        const QString esperada = c.mensagem.contains(QLatin1String("%1")) ? c.mensagem.arg(caminho) : c.mensagem;
        EXPECT_EQ(m_lista.Item(0).texto, esperada);
        EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
        EXPECT_FALSE(w->Postou());
        EXPECT_EQ(entradas(), 0);
    }
}

TEST_P(ImportacaoArquivo, ArquivoBomEGravadoSemRevisaoComChavesSeguidas)
{
    // Windows-1252 text (the complement's accents) reads right.
    const QByteArray texto = "01/03/2026;11;20;10,00;A\xe7\xe3o;1\n"
                             "\n"
                             "05/03/2026;caixa;3.1.01;2.500,50;;\n"
                             "2026-03-31;21;11;0,01;fim;\n";
    auto *w = worker(arquivo(texto));
    ASSERT_TRUE(w->Execute()) << qPrintable(m_lista.Texto());
    EXPECT_TRUE(w->Postou());
    EXPECT_EQ(w->UltimaGravacao().lancamentos, 3);
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCHAVE, BDDEBITO, BDCREDITO, BDCOMPL, BDTIPOLAN "
                                                    "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 ORDER BY BDCHAVE"));
    std::vector<qint64> chaves;
    QStringList complementos;
    while (q.next()) {
        chaves.push_back(q.value(0).toLongLong());
        complementos << q.value(3).toString();
        // Every entry from this import carries type 8.
        EXPECT_EQ(q.value(4).toInt(), 8);
    }
    ASSERT_EQ(chaves.size(), 3u);
    // The keys are compared with the first one and not with fixed numbers, so the test holds
    // wherever the numbering starts.
    EXPECT_EQ(chaves[1], chaves[0] + 1);
    EXPECT_EQ(chaves[2], chaves[0] + 2);
    EXPECT_EQ(complementos.value(0), QStringLiteral("Ação"));
    EXPECT_EQ(m_lista.CountErros(), 0);

    // A second run goes on after the keys of the first.
    auto *w2 = worker(arquivo("06/03/2026;11;20;1;x;\n", QStringLiteral("b.txt")));
    // A separate worker, so the next key has to come from what is in the database and not from a
    // counter kept by the first run.
    ASSERT_TRUE(w2->Execute()) << qPrintable(m_lista.Texto());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN")).toLongLong(),
              chaves[2] + 1);
}

TEST_P(ImportacaoArquivo, PendenciasEMesBloqueadoNaoGravamNada)
{
    // An unknown account: the review would fix it; without one nothing is posted.
    auto *w = worker(arquivo("01/03/2026;11;20;10;a;\n02/03/2026;BANCO;20;5;b;\n"));
    // The file reads through, but one unresolved account stops the posting of the good line as
    // well. Unlike a broken file, both lines stay in the dataset, as the count of 2 shows.
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Linha 2: conta débito \"BANCO\" não encontrada no plano de contas 1."));
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 2);
    EXPECT_EQ(entradas(), 0);

    // A locked month is named before anything is posted.
    TNovoBloqueio b;
    // Locks the whole of March 2026 for company 1.
    b.empresa = 1;
    b.dataInicial = QDate(2026, 3, 1);
    b.dataFinal = QDate(2026, 3, 31);
    b.motivo = QStringLiteral("Fechamento");
    TBloqLanMGR::Bloquear(conn(), b);
    m_lista.Clear();
    // The first line falls in February, which is open, and the second in the locked March. The
    // lock refuses the whole file, so the February line is not posted either.
    auto *w2 = worker(arquivo("01/02/2026;11;20;10;a;\n10/03/2026;11;20;5;b;\n", QStringLiteral("b.txt")));
    EXPECT_FALSE(w2->Execute());
    ASSERT_EQ(m_lista.CountErros(), 1) << qPrintable(m_lista.Texto());
    // Only the company and month are fixed here; the rest of the sentence is left free.
    EXPECT_TRUE(m_lista.Item(0).texto.startsWith(QStringLiteral("Empresa 1, 03/2026: "))) << qPrintable(m_lista.Texto());
    EXPECT_FALSE(w2->Postou());
    EXPECT_EQ(entradas(), 0);
}

TEST_P(ImportacaoArquivo, RotinaAntigaLeAsSeteColunasPorVirgulaEGrava)
{
    // The value is quoted because its decimal comma is also the delimiter. Columns five to seven
    // are history, complement and document, empty in the second line. The accents are UTF-8 here,
    // where the earlier test used Windows-1252.
    const QString caminho = arquivo("01/03/2026,11,20,\"1.234,56\",1,Venda à vista,NF 9\n"
                                    "02/03/2026,21,11,10,,,\n");
    QObject edEmpresa, edArquivo, spTransacao;
    // Plain objects with "text" and "checked" properties take the place of the screen's controls,
    // so no widgets are needed.
    edEmpresa.setProperty("text", QStringLiteral("1"));
    edArquivo.setProperty("text", caminho);
    spTransacao.setProperty("checked", false);
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    EXPECT_TRUE(mgr.GetImportacaoLancTxt(4, &edEmpresa, nullptr, &edArquivo, &m_dono, QStringLiteral(","), false, nullptr,
                                         &spTransacao, QStringLiteral("  /  /    "), QString(), nullptr, 0, false));
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDDEBITO, BDCREDITO, BDVALOR, BDCODTPHI, BDCOMPL, BDDCTO "
                                                    "FROM ZORV_EMPRESAS_TLAN ORDER BY BDCHAVE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 11);
    EXPECT_EQ(q.value(1).toInt(), 20);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Venda à vista"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("NF 9"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 21);
    EXPECT_FALSE(q.next());
}

namespace {
// Records each line handed over, with its number before the reason. The reason names the line
// itself, which is why the expected text reads "2: Linha 2: ...".
class ImportacaoArquivoTrata : public QObject, public ITrataMigracaoImportacao {
public:
    bool TrataLinhaNaoImportada(const RegistroImportado &r, const QString &motivo) override
    {
        linhas << QStringLiteral("%1: %2").arg(r.linha).arg(motivo);
        return true;
    }
    QStringList linhas;
};
} // namespace

TEST_P(ImportacaoArquivo, MigracaoGravaORestoEEntregaALinhaNaoMapeavel)
{
    ImportacaoArquivoTrata trata;
    // Account 77 does not exist. In a normal run this would stop everything, as "BANCO" does
    // above; with the migration flag and a handler the line goes to the handler and the other two
    // are posted.
    auto *w = worker(arquivo("01/03/2026;11;20;10;a;\n02/03/2026;77;20;5;b;\n03/03/2026;11;20;7;c;\n"));
    w->FIsMigracao = true;
    w->FDAOTrataMigracao = &trata;
    ASSERT_TRUE(w->Execute()) << qPrintable(m_lista.Texto());
    EXPECT_EQ(trata.linhas, QStringList{QStringLiteral("2: Linha 2: conta débito \"77\" não encontrada no plano de contas 1.")});
    EXPECT_EQ(entradas(), 2);
    // The worker also keeps the line it handed over, so it can be read after the run.
    ASSERT_EQ(w->LinhasNaoImportadas().size(), 1u);
    EXPECT_EQ(w->LinhasNaoImportadas()[0].registro.linha, 2);
}

// The TEST_P cases above run only through an instantiation, which this line gives for the database
// backends.
ZORV_ON_EACH_BACKEND(ImportacaoArquivo);
