#pragma once
// The entry-import worker: reads a file through a stored layout (a text
// layout of ZORV_TCONFIG_IMP_LANC or a spreadsheet layout of
// ZORV_TCONFIG_IMP_LANC_PLAN), checks and resolves every line, fills the
// review datasets (RevisaoLancamentos.h) and opens the review, or posts
// directly when there is no one to review (background, migration, the
// older routine).
//
// The import screens hand it their controls (as QObject*, read at Execute:
// line edits by "text", check boxes and tool buttons by "checked"; the
// entry-lock component through TVerificadorBloqueio; the branch selector
// through its "checkedItens" property). Tasks and tests give values instead
// (the Set…Valor setters); a value given wins over a control.
//
// Execute:
//   1. checks the options (company, layout, file) into the inconsistency list;
//   2. reads every line; the first fault of the file (EImportacao) stops the
//      run: its one message is the list's error, nothing reaches the review;
//   3. converts and resolves each line (values, dates, book, reconciled
//      flags, exchange plan, accounts, participants, histories, branches,
//      splits, extra spreadsheet values); an unknown account, participant or
//      history keeps the row for the review with the code null and one error
//      line; a line outside the period is skipped with an information line;
//   4. fills "Lançamentos" and "Rateios";
//   5. opens "TfrConsultaImportaLancTXT" through the screen launcher, or
//      without one (or in migration mode) posts at once when the list holds
//      no error.
// Answers whether the run got through (review opened or entries posted).
//
// Migration mode (FIsMigracao): no review, the entry type the migration
// sets (SetTypeLancamento), and FDAOTrataMigracao (an
// ITrataMigracaoImportacao) sees every line first: it may translate its
// accounts and cost centres, refuse it or skip it (PreparaRegistro). A line
// that cannot be resolved is handed to it instead of stopping the posting;
// the handler's answer decides whether the line is dropped (true) or stays
// an error. The posting runs on the handler's connection, joining its
// transaction; afterwards each posted entry is reported to the handler
// (LancamentoPostado), and a refused posting too (FalhaPostagem).

#include "platform/importacao/PostagemImportacao.h"
#include "platform/importacao/RegistroImportado.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;
class TInconsistencias_QZM;
class TVerificadorBloqueio;

// What a migration decides about a source line before it is resolved.
enum class DecisaoMigracao {
    Importa,     // resolve it (with the codes of TraducaoMigracao)
    Recusa,      // the handler recorded it as not integrated: leave it out
    Ignora,      // already migrated (compare): leave it out without a trace
};

// Codes a migration gives a line in place of the source texts (the texts
// stay what the file says, for the messages and the migrated-entry rows).
// centros: one per split of the line, in order; semRateios drops the splits.
struct TraducaoMigracao {
    std::optional<int> debito, credito;
    std::vector<std::optional<int>> centros;
    bool semRateios = false;
};

// An entry the worker posted in migration mode (the first posted entry of
// a source line; extra spreadsheet values post more entries of that line).
struct LancamentoPostadoMigracao {
    qint64 linha = 0;           // the source line (RegistroImportado::linha)
    qint64 chave = 0;           // the posted entry's key (BDCHAVE)
    QDate data;
    std::optional<int> debito, credito, terceiroD, terceiroC, historico;
    QString debitoArq, creditoArq, historicoArq, complemento, lote;
    Currency valor;
};

// Who takes the lines a migration cannot resolve (an account, participant
// or history unknown, a line refused). True: the line was taken care of and
// is left out of the posting; false: it stays an error.
//
// The other hooks (defaults: nothing translated, nothing skipped, nothing
// kept) let a migration handler translate a line's accounts and cost
// centres before resolution (PreparaRegistro), learn the key of each posted
// entry (LancamentoPostado, after the posting, in the order of the lines),
// and hear of a refused posting (FalhaPostagem). ConexaoMigracao, when not
// null, is the connection the worker posts on: the handler holds the
// company's transaction there and the posting joins it.
class ITrataMigracaoImportacao {
public:
    virtual ~ITrataMigracaoImportacao() = default;
    virtual bool TrataLinhaNaoImportada(const RegistroImportado &registro, const QString &motivo) = 0;
    virtual DecisaoMigracao PreparaRegistro(RegistroImportado &registro, TraducaoMigracao &traducao)
    {
        (void)registro;
        (void)traducao;
        return DecisaoMigracao::Importa;
    }
    // Runs on the reading thread for every line read, ahead of
    // PreparaRegistro: it may fill what of the line alone it needs later,
    // and must touch nothing of the handler's own.
    virtual void PreparaNaLeitura(RegistroImportado &registro) const { (void)registro; }
    virtual void LancamentoPostado(const LancamentoPostadoMigracao &lancamento) { (void)lancamento; }
    virtual void FalhaPostagem(const QString &motivo) { (void)motivo; }
    virtual Connection *ConexaoMigracao() { return nullptr; }
};

// The order in which a participant text is looked up.
enum TSeqValidacaoParticipante : int {
    svpCnpjApelidoCodigo = 0,
    svpApelidoCnpjCodigo = 1,
    svpCodigoApelidoCnpj = 2,
};

// A line of the file that was not imported, and why.
struct LinhaNaoImportada {
    RegistroImportado registro;
    QString motivo;
};

class TImportacaoLancamentoContabilTxtMgr : public QObject, public IImportacaoRevisada {
    Q_OBJECT
public:
    explicit TImportacaoLancamentoContabilTxtMgr(QObject *owner = nullptr);
    ~TImportacaoLancamentoContabilTxtMgr() override;

    static TImportacaoLancamentoContabilTxtMgr *CreateMgr(QObject *owner);

    // --- what the screens give (in the order they give it) -----------------------
    void SetOwner(QObject *owner);
    void SetTypeSistema(int sistema) { m_sistema = sistema; }
    void SetTypeLancamento(int tipo) { m_tipoLancamento = tipo; }
    void SetCodEmp(QObject *edit) { m_edEmpresa = edit; }
    void SetEditCodPlaTrocaInt(QObject *edit) { m_edPlanoTroca = edit; }
    void SetArquivo(QObject *edit) { m_edArquivo = edit; }
    void SetEditCkRateioAutomatico(QObject *check) { m_ckRateioAutomatico = check; }
    void SetBloqueioLancamento(QObject *bloqueio) { m_bloqueio = bloqueio; }
    void SetToolButtonTransacaoAut(QObject *botao) { m_spTransacao = botao; }
    void SetDataIni(QObject *edit) { m_edDataIni = edit; }
    void SetDataFim(QObject *edit) { m_edDataFim = edit; }
    void SetSelecionaFiliais(QObject *seletor) { m_seletorFiliais = seletor; }
    // Null: no text layout (the spreadsheet screen).
    void SetEditCodGeradorImpLanc(QObject *edit) { m_edLayoutTexto = edit; }
    void SetEditCodGeradorImpLancPlan(QObject *edit) { m_edLayoutPlanilha = edit; }
    void SetEditCkAlterarComplemento(QObject *check) { m_ckAlterarComplemento = check; }
    void SetInconsistencias_QZM(TInconsistencias_QZM *lista);
    void SetSeqValidacaoParticipante(int sequencia) { m_seqParticipante = sequencia; }

    // --- values (tasks and tests); a value given wins over the control ----------
    void SetCodEmpValor(int empresa) { m_empresa = empresa; }
    void SetPlanoTrocaValor(int plano) { m_planoTroca = plano; }
    void SetArquivoValor(const QString &arquivo) { m_arquivo = arquivo; }
    void SetDataIniValor(const QDate &d) { m_dataIni = d; m_temDataIni = true; }
    void SetDataFimValor(const QDate &d) { m_dataFim = d; m_temDataFim = true; }
    void SetFiliaisValor(const QList<int> &filiais) { m_filiais = filiais; m_temFiliais = true; }
    void SetLayoutTextoValor(int codigo) { m_layoutTexto = codigo; }
    void SetLayoutPlanilhaValor(int codigo) { m_layoutPlanilha = codigo; }
    void SetRateioAutomaticoValor(bool on) { m_rateioAutomatico = on; }
    void SetAlterarComplementoValor(bool on) { m_alterarComplemento = on; }
    void SetTransacaoAutomaticaValor(bool on) { m_transacaoAutomatica = on; }
    void SetVerificadorBloqueio(TVerificadorBloqueio *v) { m_verificador = v; }
    void SetConexao(Connection *c) { m_conexao = c; }
    // The older import: text layout 0 reads fields 1 … 7 split by this
    // delimiter (LayoutTextoLancamento::Padrao).
    void SetLayoutPadraoValor(QChar delimitador) { m_delimitadorPadrao = delimitador; }
    // Post at once, never opening the review (the older import).
    void SetSemRevisao(bool on) { m_semRevisao = on; }
    // A reader given by the caller (the older routine, tests) instead of the
    // one the layout names; the worker owns it.
    void SetLeitor(std::unique_ptr<ILeitorRegistros> leitor);

    // Text put between the cells of a spreadsheet converted to text.
    QString FReplace;
    // Field delimiter of text read as cells (the spreadsheet screen: ";").
    QString FLimitador;
    // Write "<name>_nao_importados.xlsx" beside the file after posting.
    bool FGerarPlanilhaRejeitados = false;
    bool FIsMigracao = false;
    QObject *FDAOTrataMigracao = nullptr;

    // Resets the worker for the next run: datasets emptied, findings and the
    // lines not imported forgotten (the controls and values stay).
    void Inicializa();

    bool Execute();

    // --- what the review reads -----------------------------------------------------
    ClientDataSet *Lancamentos() override;
    ClientDataSet *Rateios() override;
    ClientDataSet *Participantes() override;
    OpcoesGravacaoImportacao OpcoesGravacao() const override;
    // After the review posted: the rejected-lines spreadsheet, when asked.
    void AposGravar(const ResultadoGravacaoImportacao &resultado) override;

    // --- what the run found ----------------------------------------------------------
    TInconsistencias_QZM *Inconsistencias() const;
    const std::vector<LinhaNaoImportada> &LinhasNaoImportadas() const { return m_naoImportadas; }
    // Lines read in the last run, and the result of its direct posting.
    qint64 LinhasLidas() const { return m_linhasLidas; }
    bool Postou() const { return m_postou; }
    const ResultadoGravacaoImportacao &UltimaGravacao() const;
    // Path of the rejected-lines spreadsheet for a file.
    static QString ArquivoRejeitados(const QString &arquivo);

    // --- value conversions (every text trimmed first; EImportacao naming
    // the line and the field on a fault) -------------------------------------------
    static Currency ConverteValor(const QString &texto, qint64 linha, const QString &campo = QStringLiteral("Valor:"));
    // The same, zero allowed (the extra values of a spreadsheet row).
    static Currency ConverteValorOpcional(const QString &texto, qint64 linha, const QString &campo);
    static QDate ConverteData(const QString &texto, qint64 linha, const QString &campo = QStringLiteral("Data:"));
    static int ConverteContabilizacao(const QString &texto, qint64 linha);
    // 0 none, 1 debit, 2 credit, 3 both.
    static int ConverteConciliado(const QString &texto, qint64 linha);

private:
    struct Execucao;
    friend struct Execucao;

    Connection &conexao() const;
    bool executa();
    void posta();
    // The handler learns each posted row's key and what it came from.
    void informaPostados(ITrataMigracaoImportacao &trata);

    int m_sistema = 4;
    int m_tipoLancamento = 8;
    QPointer<QObject> m_edEmpresa, m_edPlanoTroca, m_edArquivo, m_ckRateioAutomatico, m_bloqueio, m_spTransacao,
        m_edDataIni, m_edDataFim, m_seletorFiliais, m_edLayoutTexto, m_edLayoutPlanilha, m_ckAlterarComplemento;
    QPointer<TInconsistencias_QZM> m_lista;
    TInconsistencias_QZM *m_listaPropria = nullptr;
    int m_seqParticipante = 0;

    std::optional<int> m_empresa, m_planoTroca, m_layoutTexto, m_layoutPlanilha;
    std::optional<QString> m_arquivo;
    QDate m_dataIni, m_dataFim;
    bool m_temDataIni = false, m_temDataFim = false;
    QList<int> m_filiais;
    bool m_temFiliais = false;
    std::optional<bool> m_rateioAutomatico, m_alterarComplemento, m_transacaoAutomatica;
    TVerificadorBloqueio *m_verificador = nullptr;
    Connection *m_conexao = nullptr;
    std::unique_ptr<ILeitorRegistros> m_leitor;
    std::optional<QChar> m_delimitadorPadrao;
    bool m_semRevisao = false;

    ClientDataSet *m_lancamentos = nullptr;
    ClientDataSet *m_rateios = nullptr;
    ClientDataSet *m_participantes = nullptr;
    std::vector<LinhaNaoImportada> m_naoImportadas;
    // A migration's rows: it has no review, so they go straight from the
    // resolution to the posting (the datasets stay empty).
    LancamentosImportacaoResolvidos m_resolvidos;
    bool m_direto = false;
    ResultadoGravacaoImportacao m_gravacao;
    qint64 m_linhasLidas = 0;
    bool m_postou = false;
    // Resolved at Execute, kept for OpcoesGravacao / AposGravar.
    int m_empresaExec = 0;
    QString m_arquivoExec;
    QDate m_dataIniExec, m_dataFimExec;
    bool m_transacaoExec = true;
};

} // namespace zorv
