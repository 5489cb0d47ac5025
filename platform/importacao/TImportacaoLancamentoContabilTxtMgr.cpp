/*
 * Runs one entry import from its options to the review screen or the posting. Execute clears the
 * previous run, then executa settles and checks the options, reads records ahead on another thread
 * and hands them to TResolucaoImportacao, which fills the review datasets or, for a migration with
 * a handler, m_resolvidos. The run then opens the review or goes through posta, and a successful
 * posting ends in AposGravar. The options used are copied to the Exec members, because
 * OpcoesGravacao and AposGravar read them after executa has settled them. Problems gather in the
 * inconsistency list; the boolean answer tells only whether the run got through.
 */
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"

#include "platform/importacao/ImportacaoResolucao.h"
#include "platform/importacao/RevisaoLancamentos.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/services/LancadorTelas.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include "platform/importacao/LeituraAntecipada.h"
#include "platform/importacao/LeitorRegistrosTexto.h"
#include "platform/importacao/PlanilhaImportacao.h"
#include "platform/importacao/PlanilhaRejeitados.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <functional>

namespace zorv {


namespace {

// A missing control, a blank text and a text that is not a number all give 0: " 42 " gives 42,
// "abc" gives 0. For the company, 0 is then refused by the check in executa.
int importacaoMgrInteiro(QObject *o)
{
    return o ? o->property("text").toString().trimmed().toInt() : 0;
}

QString importacaoMgrTexto(QObject *o)
{
    return o ? o->property("text").toString().trimmed() : QString();
}

// padrao answers for a missing control and also for an object without a "checked" property, whose
// QVariant comes back invalid.
bool importacaoMgrMarcado(QObject *o, bool padrao)
{
    if (!o)
        return padrao;
    const QVariant v = o->property("checked");
    return v.isValid() ? v.toBool() : padrao;
}

// The date a date edit shows ("dd/mm/yyyy", mask characters ignored); null
// when blank or not a date.
QDate importacaoMgrData(QObject *o)
{
    if (!o)
        return QDate();
    QString t = o->property("text").toString();
    // An untouched mask such as "__/__/____" becomes "//" here, which the test below treats as
    // blank. An impossible date such as 31/02/2026 comes back from fromString as a null QDate.
    t.remove(QLatin1Char('_'));
    t = t.trimmed();
    if (t.isEmpty() || t == QLatin1String("//"))
        return QDate();
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// A file's records read ahead on a thread of their own while the run
// resolves the records already read. The counts are the reader's as they
// stood at each record, and its final ones at the end.
class ImportacaoLeitorAntecipado : public ILeitorRegistros {
public:
    // preparo, when given, runs on the reading thread for every line read.
    explicit ImportacaoLeitorAntecipado(std::unique_ptr<ILeitorRegistros> fonte,
                                        std::function<void(RegistroImportado &)> preparo = {})
        : m_fonte(abertura(std::move(fonte))), m_preparo(std::move(preparo)), m_leitura([this](Lido &l) { return le(l); })
    {
    }

    std::optional<RegistroImportado> Proximo() override
    {
        Lido l;
        if (!m_leitura.Proxima(l)) {
            // Written by the reading thread before it said it had ended.
            m_lidas = m_lidasFim;
            m_total = m_totalFim;
            return std::nullopt;
        }
        m_lidas = l.lidas;
        m_total = l.total;
        // The member is moved explicitly, because returning part of a local object would otherwise
        // copy the whole record with its texts and splits.
        return std::move(l.registro);
    }
    qint64 LinhasLidas() const override { return m_lidas; }
    qint64 TotalLinhas() const override { return m_total; }

private:
    // The record and its counts cross between the threads as one value, so the consumer never has
    // to ask the source for them while it is being read.
    struct Lido {
        RegistroImportado registro;
        qint64 lidas = 0;
        qint64 total = -1;
    };
    // Takes the starting counts while the source is still used by one thread only. It runs as the
    // initializer of m_fonte and writes m_lidas and m_total, which works because both are declared
    // before m_fonte; declared after it, their default values would overwrite what is stored here.
    std::unique_ptr<ILeitorRegistros> abertura(std::unique_ptr<ILeitorRegistros> fonte)
    {
        m_lidas = fonte->LinhasLidas();
        m_total = fonte->TotalLinhas();
        return fonte;
    }
    // On the reading thread.
    bool le(Lido &l)
    {
        std::optional<RegistroImportado> r = m_fonte->Proximo();
        if (!r) {
            // The final counts go to fields of their own, since the consumer may still be taking
            // earlier records and reading m_lidas and m_total.
            m_lidasFim = m_fonte->LinhasLidas();
            m_totalFim = m_fonte->TotalLinhas();
            return false;
        }
        l.registro = std::move(*r);
        // The preparation works on the record before it is handed over, so no other thread sees it
        // half filled.
        if (m_preparo)
            m_preparo(l.registro);
        l.lidas = m_fonte->LinhasLidas();
        l.total = m_fonte->TotalLinhas();
        return true;
    }

    qint64 m_lidas = 0;
    qint64 m_total = -1;
    qint64 m_lidasFim = 0;
    qint64 m_totalFim = -1;
    std::unique_ptr<ILeitorRegistros> m_fonte; // the reading thread's once reading starts
    std::function<void(RegistroImportado &)> m_preparo;
    // Kept as the last member: its callback uses the source, the preparation and the final counts,
    // so they must exist before it is constructed, and it is destroyed before them.
    LeituraAntecipada<Lido> m_leitura;
};

} // namespace

TImportacaoLancamentoContabilTxtMgr::TImportacaoLancamentoContabilTxtMgr(QObject *owner)
    : QObject(owner), FReplace(QStringLiteral("ç|ç@ç"))
{
    // The datasets are children of the worker and are only emptied between runs, never replaced,
    // so pointers obtained from Lancamentos, Rateios and Participantes hold as long as the worker
    // lives.
    m_lancamentos = CriaLancamentosRevisao(this);
    m_rateios = CriaRateiosRevisao(this);
    m_participantes = CriaParticipantesRevisao(this);
}

TImportacaoLancamentoContabilTxtMgr::~TImportacaoLancamentoContabilTxtMgr() = default;

TImportacaoLancamentoContabilTxtMgr *TImportacaoLancamentoContabilTxtMgr::CreateMgr(QObject *owner)
{
    return new TImportacaoLancamentoContabilTxtMgr(owner);
}

// The parent is more than the owner of the memory: conexao falls back to the parent's connection,
// so changing it can change the database the worker uses.
void TImportacaoLancamentoContabilTxtMgr::SetOwner(QObject *owner)
{
    if (owner != parent())
        setParent(owner);
}

// The list stays the caller's. It is held by a QPointer, so if it is destroyed the worker falls
// back to its own list instead of using a dangling pointer.
void TImportacaoLancamentoContabilTxtMgr::SetInconsistencias_QZM(TInconsistencias_QZM *lista)
{
    m_lista = lista;
}

// A given reader serves one run: executa moves it out once the option checks pass. A later run
// without a new one goes back to the layout and file.
void TImportacaoLancamentoContabilTxtMgr::SetLeitor(std::unique_ptr<ILeitorRegistros> leitor)
{
    m_leitor = std::move(leitor);
}

// The worker's own list is created at the first request and then kept. The method is const for its
// callers, which is why the creation goes through const_cast.
TInconsistencias_QZM *TImportacaoLancamentoContabilTxtMgr::Inconsistencias() const
{
    if (m_lista)
        return m_lista;
    if (!m_listaPropria) {
        auto *self = const_cast<TImportacaoLancamentoContabilTxtMgr *>(this);
        self->m_listaPropria = new TInconsistencias_QZM(self);
        self->m_listaPropria->SetSilencioso(true);
    }
    return m_listaPropria;
}

// The order of choice is the connection set explicitly, then the migration handler's, then the one
// of the worker's owner. A handler that gives no connection falls through to the last.
Connection &TImportacaoLancamentoContabilTxtMgr::conexao() const
{
    if (m_conexao)
        return *m_conexao;
    // A migration posts inside the company transaction its handler holds.
    if (FIsMigracao) {
        if (auto *trata = dynamic_cast<ITrataMigracaoImportacao *>(FDAOTrataMigracao))
            if (Connection *c = trata->ConexaoMigracao())
                return *c;
    }
    return ConexaoDoDono(parent() ? parent() : const_cast<TImportacaoLancamentoContabilTxtMgr *>(this));
}

ClientDataSet *TImportacaoLancamentoContabilTxtMgr::Lancamentos()
{
    return m_lancamentos;
}

ClientDataSet *TImportacaoLancamentoContabilTxtMgr::Rateios()
{
    return m_rateios;
}

ClientDataSet *TImportacaoLancamentoContabilTxtMgr::Participantes()
{
    return m_participantes;
}

const ResultadoGravacaoImportacao &TImportacaoLancamentoContabilTxtMgr::UltimaGravacao() const
{
    return m_gravacao;
}

QString TImportacaoLancamentoContabilTxtMgr::ArquivoRejeitados(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    // completeBaseName drops only the last suffix: "lanc.2026.txt" gives
    // "lanc.2026_nao_importados.xlsx" in the same folder.
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_nao_importados.xlsx"));
}

// Also clears the list the caller supplied, so findings wanted from an earlier run must be read
// before this. A reader given through SetLeitor is kept, which lets Execute call this first and
// still use it.
void TImportacaoLancamentoContabilTxtMgr::Inicializa()
{
    m_lancamentos->EmptyDataSet();
    m_rateios->EmptyDataSet();
    m_participantes->EmptyDataSet();
    m_naoImportadas.clear();
    m_resolvidos.clear();
    m_direto = false;
    m_gravacao = ResultadoGravacaoImportacao();
    m_linhasLidas = 0;
    m_postou = false;
    Inconsistencias()->Clear();
}

// Company, period, file and transaction flag come from the values kept by executa, not from the
// controls, so editing a control while the review is open does not change what is posted. The
// entry type is the exception: it is read as currently set.
OpcoesGravacaoImportacao TImportacaoLancamentoContabilTxtMgr::OpcoesGravacao() const
{
    OpcoesGravacaoImportacao o;
    o.empresa = m_empresaExec;
    o.tipoLancamento = m_tipoLancamento;
    o.transacaoAutomatica = m_transacaoExec;
    o.dataInicial = m_dataIniExec;
    o.dataFinal = m_dataFimExec;
    o.arquivo = m_arquivoExec;
    return o;
}

bool TImportacaoLancamentoContabilTxtMgr::Execute()
{
    Inicializa();
    const bool ok = executa();
    // The screens hand a silent list (they show nothing of their own): a run
    // refused for its errors must still say why, or a broken file would be
    // refused without a word. Without screens (a task, a core caller) the
    // caller reads the list.
    TInconsistencias_QZM &lista = *Inconsistencias();
    if (!ok && lancadorTelas() && lista.Silencioso() && lista.CountErros() > 0)
        DlgWarOk(QStringLiteral("Importação não realizada. Verifique o(s) seguinte(s) item(s):\n") + lista.TextoErros());
    return ok;
}

bool TImportacaoLancamentoContabilTxtMgr::executa()
{
    TInconsistencias_QZM &lista = *Inconsistencias();
    Connection &c = conexao();

    // --- the options ----------------------------------------------------------------
    ParametrosResolucao p;
    // What counts is whether a value was given, not what it is: an explicit 0 still wins over the
    // control. The dates follow the same rule through their flags, so a null date can be given on
    // purpose.
    p.empresa = m_empresa ? *m_empresa : importacaoMgrInteiro(m_edEmpresa);
    p.planoTroca = m_planoTroca ? *m_planoTroca : importacaoMgrInteiro(m_edPlanoTroca);
    p.dataInicial = m_temDataIni ? m_dataIni : importacaoMgrData(m_edDataIni);
    p.dataFinal = m_temDataFim ? m_dataFim : importacaoMgrData(m_edDataFim);
    p.sequenciaParticipante = m_seqParticipante;
    p.alterarComplemento = m_alterarComplemento ? *m_alterarComplemento
                                                : importacaoMgrMarcado(m_ckAlterarComplemento, false);
    p.migracao = FIsMigracao;
    // The flag keeps "no branch ticked" apart from "no selector": an empty "checkedItens" gives an
    // active selection with no branches, while an object without that property leaves the
    // selection off. A text such as "3, 7,,12" gives 3, 7 and 12.
    if (m_temFiliais) {
        p.filiaisSelecionadas = m_filiais;
        p.temSelecaoFiliais = true;
    } else if (m_seletorFiliais) {
        const QVariant v = m_seletorFiliais->property("checkedItens");
        if (v.isValid()) {
            p.temSelecaoFiliais = true;
            for (const QString &s : v.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.filiaisSelecionadas.append(s.trimmed().toInt());
        }
    }
    p.verificador = m_verificador ? m_verificador : dynamic_cast<TVerificadorBloqueio *>(m_bloqueio.data());
    const QString arquivo = m_arquivo ? *m_arquivo : importacaoMgrTexto(m_edArquivo);
    const int layoutTexto = m_layoutTexto ? *m_layoutTexto : importacaoMgrInteiro(m_edLayoutTexto);
    const int layoutPlanilha = m_layoutPlanilha ? *m_layoutPlanilha : importacaoMgrInteiro(m_edLayoutPlanilha);
    // The presence of the spreadsheet layout control is enough to choose a spreadsheet, even when
    // it is blank; the layout code is then 0 and is refused below. A reader given by the caller
    // overrides both kinds of layout.
    const bool planilha = (m_layoutPlanilha.has_value() || m_edLayoutPlanilha) && !m_leitor;

    m_empresaExec = p.empresa;
    m_arquivoExec = arquivo;
    m_dataIniExec = p.dataInicial;
    m_dataFimExec = p.dataFinal;
    // Without a value or a button the transaction is automatic.
    m_transacaoExec = m_transacaoAutomatica ? *m_transacaoAutomatica : importacaoMgrMarcado(m_spTransacao, true);

    if (p.empresa <= 0
        || !Sql::scalar(c, QStringLiteral("SELECT 1 FROM TEMPRESAS WHERE BDCODEMP = ?"), {p.empresa}).isValid()) {
        lista.Add_Erro(QStringLiteral("Empresa %1 não cadastrada.").arg(p.empresa), m_edEmpresa.data());
        return false;
    }
    // Compared only when both dates are valid. Equal dates pass, as a period of one day.
    if (p.dataInicial.isValid() && p.dataFinal.isValid() && p.dataFinal < p.dataInicial) {
        lista.Add_Erro(QStringLiteral("A data final deve ser maior ou igual à data inicial."), m_edDataFim.data());
        return false;
    }
    // With a given reader neither layout nor file is used, so neither is checked. Text layout 0
    // skips the table lookup only when a default delimiter was set; otherwise it must exist like
    // any other code.
    if (!m_leitor) {
        if (planilha) {
            if (layoutPlanilha <= 0
                || !Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE BDCODIMPLANC = ?"),
                                {layoutPlanilha})
                        .isValid()) {
                lista.Add_Erro(QStringLiteral("Gerador de integração por planilha %1 não encontrado.").arg(layoutPlanilha),
                               m_edLayoutPlanilha.data());
                return false;
            }
        } else if (!(layoutTexto == 0 && m_delimitadorPadrao)
                   && !Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_TCONFIG_IMP_LANC WHERE BDCODIMPLANC = ?"),
                                {layoutTexto})
                        .isValid()) {
            lista.Add_Erro(QStringLiteral("Gerador de integração %1 não encontrado.").arg(layoutTexto),
                           m_edLayoutTexto.data());
            return false;
        }
        if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
            lista.Add_Erro(QStringLiteral("Arquivo não encontrado ou inexistente."), m_edArquivo.data());
            return false;
        }
    }

    // --- reading, checks and resolution ------------------------------------------------
    ResultadoResolucao r;
    // Reading the layout, opening the file and resolving the lines share one try, because an
    // EImportacao from any of them ends the run the same way. The reader is a local of this block,
    // so it is released on both exits.
    try {
        std::unique_ptr<ILeitorRegistros> leitor = std::move(m_leitor);
        if (!leitor) {
            if (planilha) {
                leitor = std::make_unique<LeitorRegistrosPlanilha>(
                    arquivo, LayoutPlanilhaLancamento::Le(c, layoutPlanilha),
                    FLimitador.isEmpty() ? QStringLiteral(";") : FLimitador);
            } else {
                leitor = std::make_unique<LeitorRegistrosTexto>(
                    arquivo, layoutTexto == 0 && m_delimitadorPadrao ? LayoutTextoLancamento::Padrao(*m_delimitadorPadrao)
                                                                     : LayoutTextoLancamento::Le(c, layoutTexto));
            }
            // A migration's handler works out what of each line it can on
            // the reading thread, alongside the main one.
            std::function<void(RegistroImportado &)> preparo;
            if (FIsMigracao)
                if (const auto *t = dynamic_cast<ITrataMigracaoImportacao *>(FDAOTrataMigracao))
                    preparo = [t](RegistroImportado &r) { t->PreparaNaLeitura(r); };
            // Only a reader created here is read ahead. One given by the caller is used directly,
            // and PreparaNaLeitura is not called for its records.
            leitor = std::make_unique<ImportacaoLeitorAntecipado>(std::move(leitor), std::move(preparo));
        }
        p.planilha = planilha;
        TResolucaoImportacao resolucao(c, p, *m_lancamentos, *m_rateios);
        TITrataMigracao trata = nullptr;
        if (FIsMigracao)
            trata = dynamic_cast<ITrataMigracaoImportacao *>(FDAOTrataMigracao);
        // A migration is never reviewed: its rows need not pass through the
        // datasets on their way to the posting.
        m_direto = trata != nullptr;
        // Depends on the handler having been found, not on FIsMigracao alone: a migration without
        // a handler still goes through the datasets. posta reads the same flag to know where the
        // rows are.
        if (m_direto)
            resolucao.SetSaidaDireta(&m_resolvidos);
        r = resolucao.Executa(*leitor, trata);
        m_linhasLidas = leitor->LinhasLidas();
    } catch (const EImportacao &e) {
        m_lancamentos->EmptyDataSet();
        m_rateios->EmptyDataSet();
        m_resolvidos.clear();
        lista.Add_Erro(e.message());
        return false;
    }
    m_naoImportadas = std::move(r.naoImportadas);
    // Type 0 is an error and blocks the direct posting further down; the other findings are only
    // informative.
    for (const auto &f : r.achados)
        lista.Add(f.tipo == 0 ? tiErro : tiInformativo, f.texto);

    // --- review or direct posting ---------------------------------------------------------
    if (lancadorTelas() && !FIsMigracao && !m_semRevisao) {
        // The screen receives its parameters by position, so a missing control still takes its
        // place as nil; leaving it out would shift the ones after it. The worker and the list go
        // as references and stay owned outside the parameter list.
        TListaObj params;
        params.AddRef(this);
        params.AddRef(&lista);
        if (m_edEmpresa)
            params.AddRef(m_edEmpresa.data());
        else
            params.AddNil();
        params.AddNil();
        params.AddOwned(new TBoolean_QZM(m_transacaoExec));
        if (m_edDataIni)
            params.AddRef(m_edDataIni.data());
        else
            params.AddNil();
        if (m_edDataFim)
            params.AddRef(m_edDataFim.data());
        else
            params.AddNil();
        // True here means the review opened, not that anything was posted: m_postou stays false
        // until AposGravar is called.
        return AbreTelaPorNome(QStringLiteral("TfrConsultaImportaLancTXT"), parent(), params) != nullptr;
    }
    // One error is enough to stop the whole posting, including the lines that resolved well.
    if (lista.CountErros() > 0)
        return false;
    posta();
    // posta does not throw on a refused posting but records it in the list, so its outcome is read
    // from m_postou.
    return m_postou;
}

// Posts without a review, from m_resolvidos or from the datasets according to m_direto.
// m_resolvidos is emptied on success and on refusal alike, so its rows are not available
// afterwards.
void TImportacaoLancamentoContabilTxtMgr::posta()
{
    OpcoesGravacaoImportacao o = OpcoesGravacao();
    ResultadoGravacaoImportacao res;
    ITrataMigracaoImportacao *trata =
        FIsMigracao ? dynamic_cast<ITrataMigracaoImportacao *>(FDAOTrataMigracao) : nullptr;
    // A migration's keys follow its entries' dates (a large file in no date
    // order would otherwise scatter them over the key indexes).
    if (trata)
        o.chavesPorData = true;
    try {
        if (m_direto)
            res = GravaImportacaoLancamentos(conexao(), m_resolvidos, o);
        else
            res = GravaImportacaoLancamentos(conexao(), *m_lancamentos, m_rateios, m_participantes, o);
    } catch (const EZorvanta &e) {
        // Refused as a whole (a pending code, a locked period): nothing was
        // written, the reason is the finding. A migration's transaction is
        // now failed: its handler must know, to roll the company back.
        Inconsistencias()->Add_Erro(e.message());
        if (trata)
            trata->FalhaPostagem(e.message());
        m_resolvidos.clear();
        return;
    }
    // Has to come before the clear below, since the keys and source texts reported to the handler
    // are read from m_resolvidos.
    if (trata && m_direto)
        informaPostados(*trata);
    m_resolvidos.clear();
    AposGravar(res);
}

// The two vectors run in parallel: lancamentos[i] holds the posted codes and key, linhas[i] the
// source line and texts of the same entry. Any step that drops or reorders rows must do so in
// both.
void TImportacaoLancamentoContabilTxtMgr::informaPostados(ITrataMigracaoImportacao &trata)
{
    // In the resolved rows a code of 0 or less stands for none. An entry with debito 0 is reported
    // with an empty optional, so the handler cannot take 0 for an account.
    auto codigo = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
    const std::vector<Lancamento> &lancs = m_resolvidos.lancamentos;
    for (std::size_t i = 0; i < lancs.size(); ++i) {
        const Lancamento &l = lancs[i];
        const LinhaImportacaoResolvida &r = m_resolvidos.linhas[i];
        LancamentoPostadoMigracao p;
        p.linha = r.linha;
        p.chave = l.chave;
        p.data = l.data;
        p.debito = codigo(l.debito);
        p.credito = codigo(l.credito);
        p.terceiroD = codigo(l.terceiroDebito);
        p.terceiroC = codigo(l.terceiroCredito);
        p.historico = codigo(l.historico);
        p.valor = l.valor;
        p.lote = l.loteTexto;
        p.complemento = l.complemento;
        p.debitoArq = r.debitoArq;
        p.creditoArq = r.creditoArq;
        p.historicoArq = r.historicoArq;
        trata.LancamentoPostado(p);
    }
}

// The common end of both routes: posta calls it directly, and the review calls it through the
// interface after its own posting. This is where m_postou becomes true.
void TImportacaoLancamentoContabilTxtMgr::AposGravar(const ResultadoGravacaoImportacao &resultado)
{
    m_gravacao = resultado;
    m_postou = true;
    Inconsistencias()->Add_Informativo(QStringLiteral("%1 lançamento(s) importado(s).").arg(resultado.lancamentos));
    // Without a file name, as can happen with a reader given by the caller, there is no folder to
    // write the spreadsheet in.
    if (!FGerarPlanilhaRejeitados || m_arquivoExec.isEmpty() || m_naoImportadas.empty())
        return;
    // Headings and row values are matched by position only, nine of each, so a column added here
    // needs its value at the same place in the rows below.
    const QStringList titulos = {QStringLiteral("Linha"),     QStringLiteral("Data"),     QStringLiteral("Débito"),
                                 QStringLiteral("Crédito"),   QStringLiteral("Valor"),    QStringLiteral("Histórico"),
                                 QStringLiteral("Documento"), QStringLiteral("Complemento"), QStringLiteral("Motivo")};
    std::vector<QStringList> linhas;
    linhas.reserve(m_naoImportadas.size());
    for (const LinhaNaoImportada &l : m_naoImportadas) {
        // The cells are the texts as read, before conversion, so a value refused for its format
        // appears exactly as the record held it, next to the reason.
        const RegistroImportado &g = l.registro;
        linhas.push_back({QString::number(g.linha), g.data, g.debito, g.credito, g.valor, g.historico, g.documento,
                          g.complemento, l.motivo});
    }
    try {
        GravaPlanilhaRejeitados(ArquivoRejeitados(m_arquivoExec), titulos, linhas);
    } catch (const EImportacao &e) {
        // The entries are already posted at this point, so a spreadsheet that cannot be written
        // gives a notice and leaves the run successful.
        Inconsistencias()->Add_Atencao(e.message());
    }
}

} // namespace zorv
