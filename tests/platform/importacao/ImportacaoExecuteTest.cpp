// The worker's run: its options checked, the first fault of a file as the
// one message with nothing left for the review, the findings of a file that
// reads through.
#include "ImportacaoFixture.h"

#include <QTemporaryDir>

#include "platform/rtl/ListaObj.h"
#include "platform/services/LancadorTelas.h"
#include "platform/services/VerificacaoBloqueio.h"

using namespace zorv;
using namespace zorv::test;

namespace {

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
    qint64 entradas() { return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toLongLong(); }
    TInconsistencias_QZM m_lista;
};

} // namespace

TEST_P(ImportacaoExecute, OpcoesConferidasAntesDaLeitura)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lanc.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01/03/2026;11;20;10\n");
    }
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO) VALUES (5, 'Modelo')"));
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
        EXPECT_EQ(m_lista.Texto(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    }

    // The controls of the screen are read (by their "text") when no value
    // is given.
    QObject edEmpresa, edArquivo, edLayout;
    edEmpresa.setProperty("text", QStringLiteral(" 4"));
    edArquivo.setProperty("text", dir.filePath(QStringLiteral("outro.txt")));
    edLayout.setProperty("text", QStringLiteral("5"));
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
    quebrado[1].linha = -1;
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
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 2);
    EXPECT_FALSE(w->Postou());
    EXPECT_EQ(entradas(), 0);

    // Inicializa leaves the worker ready for the next run.
    w->Inicializa();
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    EXPECT_EQ(m_lista.Count(), 0);
}

namespace {
// Locks March 2026 of company 1 and tells the user itself unless asked not to.
class ImportacaoExecuteBloqueio : public QObject, public TVerificadorBloqueio {
public:
    bool ShowMessages() const override { return mostra; }
    void SetShowMessages(bool on) override { mostra = on; }
    bool Verificar(const TVerificacaoBloqueio &q) override
    {
        perguntas << QStringLiteral("%1 %2 %3 %4")
                         .arg(q.empresa)
                         .arg(q.dataInicial.toString(Qt::ISODate), q.dataFinal.toString(Qt::ISODate))
                         .arg(mostra);
        return q.empresa == 1 && q.dataInicial == QDate(2026, 3, 1);
    }
    QString MensagemBloqueio() const override { return QStringLiteral("Período bloqueado para lançamentos."); }
    bool mostra = true;
    QStringList perguntas;
};
} // namespace

TEST_P(ImportacaoExecute, MesBloqueadoPeloComponenteDaTelaUmaVezPorEmpresaEMes)
{
    ImportacaoExecuteBloqueio bloqueio;
    // The screen's selector names its ticked companies through "checkedItens".
    QObject filiais;
    filiais.setProperty("checkedItens", QStringLiteral("1,2"));
    RegistroImportado f = registro(4, "02/03/2026", "11", "20", "1");
    f.filial = QStringLiteral("11.111.111/0002-72");
    auto *w = worker();
    w->SetBloqueioLancamento(&bloqueio);
    w->SetSelecionaFiliais(&filiais);
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(std::vector<RegistroImportado>{
        registro(1, "10/03/2026", "11", "20", "1"), registro(2, "31/03/2026", "11", "20", "1"),
        registro(3, "01/04/2026", "11", "20", "1"), f}));
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Empresa 1, 03/2026: Período bloqueado para lançamentos."));
    // Asked once per company and month, silently; its own setting restored.
    EXPECT_EQ(bloqueio.perguntas, (QStringList{QStringLiteral("1 2026-03-01 2026-03-31 0"),
                                               QStringLiteral("1 2026-04-01 2026-04-30 0"),
                                               QStringLiteral("2 2026-03-01 2026-03-31 0")}));
    EXPECT_TRUE(bloqueio.mostra);
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 4);
    EXPECT_EQ(entradas(), 0);

    // A branch the selector does not tick is refused.
    filiais.setProperty("checkedItens", QStringLiteral("1"));
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(std::vector<RegistroImportado>{f}));
    EXPECT_FALSE(w->Execute());
    EXPECT_EQ(m_lista.Texto(), QStringLiteral("Erro: Linha 4, campo \"CNPJ da filial:\": filial não encontrada ou não "
                                              "selecionada \"11.111.111/0002-72\"."));
}

namespace {
// Records what the worker asks to open.
class ImportacaoExecuteLancador : public TLancadorTelas {
public:
    QObject *abre(const QString &className, QObject *, const TListaObj &params, AoFechar) override
    {
        classe = className;
        parametros = params;
        return &tela;
    }
    QString classe;
    TListaObj parametros;
    QObject tela;
};
} // namespace

TEST_P(ImportacaoExecute, RevisaoAbertaComOTrabalhadorEAsOpcoes)
{
    ImportacaoExecuteLancador lancador;
    setLancadorTelas(&lancador);
    QObject edEmpresa, edIni, edFim, spTransacao;
    edEmpresa.setProperty("text", QStringLiteral("1"));
    edIni.setProperty("text", QStringLiteral("01/03/2026"));
    edFim.setProperty("text", QStringLiteral("__/__/____"));
    spTransacao.setProperty("checked", false);
    auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
    w->SetConexao(&conn());
    w->SetInconsistencias_QZM(&m_lista);
    w->SetCodEmp(&edEmpresa);
    w->SetDataIni(&edIni);
    w->SetDataFim(&edFim);
    w->SetToolButtonTransacaoAut(&spTransacao);
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(std::vector<RegistroImportado>{
        registro(1, "28/02/2026", "11", "20", "1"), registro(2, "10/03/2026", "BANCO", "20", "2")}));
    const bool aberta = w->Execute();
    setLancadorTelas(nullptr);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(lancador.classe, QStringLiteral("TfrConsultaImportaLancTXT"));
    ASSERT_EQ(lancador.parametros.Count(), 7);
    EXPECT_EQ(lancador.parametros.Obj(0), w);
    EXPECT_EQ(lancador.parametros.Obj(1), &m_lista);
    EXPECT_EQ(lancador.parametros.Obj(2), &edEmpresa);
    EXPECT_TRUE(lancador.parametros.IsNil(3));
    ASSERT_NE(lancador.parametros.As<TBoolean_QZM>(4), nullptr);
    EXPECT_FALSE(lancador.parametros.As<TBoolean_QZM>(4)->GetValor());
    EXPECT_EQ(lancador.parametros.Obj(5), &edIni);
    EXPECT_EQ(lancador.parametros.Obj(6), &edFim);
    // Nothing posted: the review does it. Its rows and options come from the worker.
    EXPECT_EQ(entradas(), 0);
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 1);   // February is out of the period
    const OpcoesGravacaoImportacao o = w->OpcoesGravacao();
    EXPECT_EQ(o.empresa, 1);
    EXPECT_EQ(o.dataInicial, QDate(2026, 3, 1));
    EXPECT_FALSE(o.dataFinal.isValid());
    EXPECT_FALSE(o.transacaoAutomatica);
    EXPECT_EQ(o.tipoLancamento, 8);
    EXPECT_EQ(m_lista.CountErros(), 1);
    EXPECT_EQ(m_lista.CountInformativo(), 1);
}

ZORV_ON_EACH_BACKEND(ImportacaoExecute);
