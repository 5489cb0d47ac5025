// The worker's run: its options checked, the first fault of a file as the
// one message with nothing left for the review, the findings of a file that
// reads through.
#include "ImportacaoFixture.h"

#include <QTemporaryDir>

using namespace zorv;
using namespace zorv::test;

namespace {

// The worker is fed records directly in most tests here, so its run can be checked without layouts
// or files.
class ImportacaoExecute : public ImportacaoTest {
protected:
    // A worker for company 1 with its own inconsistency list.
    TImportacaoLancamentoContabilTxtMgr *worker()
    {
        auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
        w->SetConexao(&conn());
        w->SetInconsistencias_QZM(&m_lista);
        m_lista.SetSilencioso(true);
        w->SetCodEmpValor(1);
        return w;
    }
    // Counts over all companies; the refused runs must leave it at zero.
    qint64 entradas() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(); }
    TInconsistencias_QZM m_lista;
};

} // namespace

TEST_P(ImportacaoExecute, OpcoesConferidasAntesDaLeitura)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lanc.txt"));
    {
        // The inner block closes the file, so its content is on disk before the worker looks for
        // it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01/03/2026;11;20;10\n");
    }
    // The layout has no formulas, which is enough: each case must be refused before a line is
    // read.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO) VALUES (5, 'Modelo')"));
    // Each case spoils one option and leaves the others good, so the message can only come from
    // that check. A missing file and an empty path give the same message.
    const struct {
        int empresa, layout;
        QString arquivo;
        const char *mensagem;
    } casos[] = {
        {9, 5, arquivo, "Erro: Empresa 9 não cadastrada."},
        {1, 6, arquivo, "Erro: Gerador de integração 6 não encontrado."},
        {1, 5, dir.filePath(QStringLiteral("falta.txt")), "Erro: Arquivo não encontrado ou inexistente."},
        {1, 5, QString(), "Erro: Arquivo não encontrado ou inexistente."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        auto *w = worker();
        w->SetCodEmpValor(c.empresa);
        w->SetLayoutTextoValor(c.layout);
        w->SetArquivoValor(c.arquivo);
        EXPECT_FALSE(w->Execute());
        // The list is not cleared between cases, so an exact match also requires that the messages
        // of the previous run are gone.
        EXPECT_EQ(m_lista.Texto(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    }

    // The controls of the screen are read (by their "text") when no value
    // is given.
    QObject edEmpresa, edArquivo, edLayout;
    // The leading space must not matter. The message expected below is about the file, so company
    // 4 and layout 5 were read from the controls and accepted first.
    edEmpresa.setProperty("text", QStringLiteral(" 4"));
    edArquivo.setProperty("text", dir.filePath(QStringLiteral("outro.txt")));
    edLayout.setProperty("text", QStringLiteral("5"));
    // Built by hand because worker() sets the company as a value, and the controls are read only
    // when no value is given.
    auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
    w->SetConexao(&conn());
    w->SetInconsistencias_QZM(&m_lista);
    w->SetCodEmp(&edEmpresa);
    w->SetArquivo(&edArquivo);
    w->SetEditCodGeradorImpLanc(&edLayout);
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Arquivo não encontrado ou inexistente."));
}

TEST_P(ImportacaoExecute, PrimeiraFalhaDoArquivoEAUnicaMensagemENadaVaiParaARevisao)
{
    // Good lines first: they must not stay in the review after the fault.
    std::vector<RegistroImportado> regs = {registro(1, "10/03/2026", "11", "20", "1"),
                                           registro(2, "10/03/2026", "99", "20", "1"),
                                           registro(3, "10/03/2026", "11", "20", "12,345"),
                                           registro(4, "31/02/2026", "11", "20", "1")};
    auto *w = worker();
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(regs));
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Linha 3, campo \"Valor:\": valor inválido \"12,345\"."));
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    EXPECT_EQ(w->Rateios()->RecordCount(), 0);
    EXPECT_FALSE(w->Postou());
    EXPECT_EQ(entradas(), 0);

    // A fault of the reader itself, after good lines.
    std::vector<RegistroImportado> quebrado = {registro(1, "10/03/2026", "11", "20", "1"), RegistroImportado()};
    // This record stands for the point where the reader fails with the message given to it below,
    // after one good line has been read.
    quebrado[1].linha = -1;
    // The same worker runs again with a new reader, so nothing of the first failed run may show in
    // the list or the dataset.
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(
        quebrado, QStringLiteral("Linha 2: a linha tem mais de 65536 bytes.")));
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Linha 2: a linha tem mais de 65536 bytes."));
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    EXPECT_EQ(entradas(), 0);
}

TEST_P(ImportacaoExecute, PendenciasVaoParaARevisaoEImpedemAGravacaoDireta)
{
    auto *w = worker();
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(std::vector<RegistroImportado>{
        registro(1, "10/03/2026", "11", "20", "1"), registro(2, "10/03/2026", "BANCO", "20", "2")}));
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Linha 2: conta débito \"BANCO\" não encontrada no plano de contas 1."));
    // Both lines are kept, the good one too, so that the review shows the whole file and not just
    // what is pending.
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 2);
    EXPECT_FALSE(w->Postou());
    EXPECT_EQ(entradas(), 0);

    // Inicializa leaves the worker ready for the next run.
    w->Inicializa();
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    EXPECT_EQ(m_lista.Count(), 0);
}

ZORV_ON_EACH_BACKEND(ImportacaoExecute);
