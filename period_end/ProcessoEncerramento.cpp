/*
 * Runs the closing of result accounts for one or more companies, by accounting book and period,
 * inside a single database transaction. Executar resolves the plans, tests the entry locks, then
 * for each book fills the manager's shared ParametrosTela and calls EncerrarExercicio; the keys
 * that come back are gathered for salvaContas. Cancelling or an error leaves by exception before
 * the commit, so the transaction is rolled back. Finaliza comes after Executar and works from its
 * result and the inconsistency list to show messages and offer follow-up screens.
 */
#include "period_end/ProcessoEncerramento.h"

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"
#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TPeriodicidade_QZM.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QSqlQuery>

#include <memory>
#include <optional>

namespace zorv {

namespace {

// Thrown inside the run when cancel was pressed: the guard rolls back.
struct CancelamentoEncerramento {};

const QString kQuebra = QStringLiteral("\n");
// Written into the cleanup record beside the answer given. The dialog in Executar spells the same
// question out in its own pieces, so a change of wording has to be made in both places.
const QString kPerguntaCentroCusto = QStringLiteral(
    "A empresa utiliza centro de custo na contabilidade? Caso não utilize centros de custos na contabilidade, "
    "os mesmos podem ser excluídos dos lançamentos contábeis?");
const QString kPerguntaRealmente = QStringLiteral("Realmente deseja efetuar o processo?");

// Options of one closing preparation (ordinary or political parties).
struct PreparacaoEnc {
    // chave, tipo and planoOnline are filled only for political-parties preparations; an ordinary
    // one leaves them at zero, and its kind is known from the period that asked for it.
    qint64 chave = 0;
    int tipo = 0;
    int planoOnline = 0;
    int conta = 0, historico = 0;
    QString complemento, lote;
    bool contrapartida = false, transferencia = false;
    int lucro = 0, prejuizo = 0, historicoTrans = 0;
    QString complementoTrans, loteTrans;
};

bool textoVerdadeiro(const Field &f) { return f.AsString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

// The options of the preparation row the manager is on.
PreparacaoEnc preparacaoDaLinha(const TDAOFactory &m, bool comChave)
{
    PreparacaoEnc p;
    if (comChave) {
        p.chave = m.FN("BDCHAVEZER").AsInteger();
        p.tipo = m.FN("BDTIPO").AsInteger();
        p.planoOnline = m.FN("BDCODPLANOONLINE").AsInteger();
    }
    p.conta = m.FN("BDCODTPLA").AsInteger();
    p.historico = m.FN("BDCODTPHI").AsInteger();
    p.complemento = m.FN("BDCOMPL").AsString();
    p.lote = m.FN("BDLOTE").AsString();
    p.contrapartida = textoVerdadeiro(m.FN("BDCP"));
    p.transferencia = textoVerdadeiro(m.FN("BDTRANSPL"));
    p.lucro = m.FN("BDPLCTALUCRO").AsInteger();
    p.prejuizo = m.FN("BDPLCTAPREJUIZO").AsInteger();
    p.historicoTrans = m.FN("BDPLHIST").AsInteger();
    p.complementoTrans = m.FN("BDPLCOMPL").AsString();
    p.loteTrans = m.FN("BDPLLOTE").AsString();
    return p;
}

// The ordinary preparation of a period kind (0 annual, 1-4 quarter, 5 monthly).
std::optional<PreparacaoEnc> preparacaoOrdinaria(Connection &c, int planoOnline, int tipo)
{
    std::unique_ptr<TZORV_EMPRESAS_TENCEXE_PREPMGR> m(TZORV_EMPRESAS_TENCEXE_PREPMGR::CreateMgr(nullptr));
    m->SetConnection(&c);
    // Finding no row is an expected case: in the closing loop Executar then falls back to the
    // values typed on the screen.
    if (!m->GetPreparacao(planoOnline, tipo))
        return std::nullopt;
    return preparacaoDaLinha(*m, false);
}

// The political-parties preparations of a period kind.
QList<PreparacaoEnc> preparacoesPartidos(Connection &c, int planoOnline, int plano, int tipo)
{
    std::unique_ptr<TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR> m(TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::CreateMgr(nullptr));
    m->SetConnection(&c);
    m->carregaPreparacoes(planoOnline, plano, tipo);
    QList<PreparacaoEnc> out;
    for (m->First(); !m->EOF(); m->Next()) {
        PreparacaoEnc p = preparacaoDaLinha(*m, false);
        p.chave = m->GetCHAVEZER();
        p.tipo = m->GetTIPO();
        p.planoOnline = m->GetCODPLANOONLINE();
        out << p;
    }
    return out;
}

QStringList contasPreparacaoPartidos(Connection &c, int planoOnline, int plano, int tipo, qint64 chave)
{
    std::unique_ptr<TZORV_TENCEXE_PREP_CONTAS_PPLTMGR> m(TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::CreateMgr(nullptr));
    m->SetConnection(&c);
    m->carregaContasPreparadas(planoOnline, plano, tipo, int(chave));
    QStringList out;
    for (m->First(); !m->EOF(); m->Next())
        out << QString::number(m->FN("BDCTAENC").AsInteger());
    return out;
}

// Kind of a preparation for a period: 0 annual, the quarter, 5 monthly.
int tipoPreparacaoDoPeriodo(int periodicidade, const QDate &ini)
{
    if (periodicidade == peAnual)
        return 0;
    // Integer division groups the months: August gives (8 - 1) / 3 + 1 = 3, the third quarter, and
    // January to March give 1. Only the first date of the period is looked at.
    if (periodicidade == peTrimestral)
        return (ini.month() - 1) / 3 + 1;
    return 5;
}

// The month comes first: 31 March 2024 becomes 03/31/2024. An invalid date becomes an empty
// string, so an unset transfer date reaches the manager as empty text.
QString dataParametro(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

QString listaTexto(const QList<int> &codigos)
{
    QStringList s;
    for (int v : codigos)
        s << QString::number(v);
    return s.join(QLatin1Char(','));
}

QString nomeLivro(int livro) { return livro == 1 ? QStringLiteral("Fiscal") : QStringLiteral("Societária"); }

QString nomeDoUsuario(const TOpcoesEncerramento &op)
{
    return op.NomeUsuario.isEmpty() ? hostGlobals().WP_NOMEUSUARIO : op.NomeUsuario;
}

} // namespace

// What a run keeps while it walks books and periods.
struct TProcessoEncerramento::Estado {
    Estado(const TOpcoesEncerramento &o, TInconsistencias_QZM *i) : op(o), inc(i) {}
    const TOpcoesEncerramento &op;
    TInconsistencias_QZM *inc;
    // Borrowed from the unique_ptr inside the transaction block of Executar; it dangles once that
    // block ends and must not be used afterwards.
    TEncExercicioMGR *mgr = nullptr;
    TResultadoEncerramento r;
    QList<int> empresas;
    QString empresasTexto;
    QString contas; // wCta
    int matriz = 0;
};

TProcessoEncerramento::TProcessoEncerramento(Connection &c) : m_c(c) {}
TProcessoEncerramento::~TProcessoEncerramento() = default;

QString TProcessoEncerramento::EnderecoAjuda(const char *chave)
{
    return EnderecoConfigurado(QString::fromLatin1(chave), QString::fromLatin1(kAjudaEncerramentoPadrao));
}

// Reduces a comma-separated list of account codes to the lowest ones ticked, returned in
// classification order. It reads the classifications from the plan, sorted, and compares each
// account with its successor. Codes missing from the plan drop out, but if no code is numeric or
// none is found the text comes back unchanged, so callers must accept an unfiltered list.
QString TProcessoEncerramento::CarregaUltimasContas(Connection &c, int planoContas, const QString &contas)
{
    QList<QVariant> codigos;
    for (const QString &p : contas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (ok)
            codigos << v;
    }
    if (codigos.isEmpty())
        return contas;
    // One placeholder is written per code, so three codes give "?, ?, ?". They match the values
    // added to params after the plan number, whose own placeholder comes first in the query.
    QString marcas;
    for (qsizetype i = 0; i < codigos.size(); ++i)
        marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
    QVariantList params{planoContas};
    params += codigos;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "AND BDCODTPLA IN (%1) ORDER BY BDCTALON")
                                 .arg(marcas),
                             params);
    struct Linha {
        int codigo;
        QString classificacao;
    };
    QList<Linha> linhas;
    while (q.next())
        linhas.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    if (linhas.isEmpty())
        return contas;
    // A title is dropped when the next account (classification order) lies
    // beneath it: its ticked sub-titles stand for it. The last one is kept.
    QStringList mantidas;
    // Worked case: with 3, 3.1, 3.1.01 and 3.2 in this order, 3 and 3.1 each have a sub-title next
    // and are dropped, while 3.1.01 and 3.2 stay. Looking one row ahead is enough because the sort
    // puts a title before its own sub-titles.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (i + 1 < linhas.size()) {
            const QString &anterior = linhas[i].classificacao;
            const QString &atual = linhas[i + 1].classificacao;
            // The added dot keeps 3.1 from being taken as the parent of 3.10; the level test asks
            // as well that the next account be deeper.
            if (atual.startsWith(anterior + QLatin1Char('.')) &&
                TContasPlanosMGR::GetNivelConta(anterior) < TContasPlanosMGR::GetNivelConta(atual))
                continue;
        }
        mantidas << QString::number(linhas[i].codigo);
    }
    return mantidas.join(QLatin1Char(','));
}

// A lock, an invalid period and a cancel all return normally, with Bloqueado, Executou and
// Cancelado in the result to tell them apart; errors are thrown. The method itself tests inc and
// bloqueio for null: without bloqueio the entry-lock test is skipped, and without inc a book with
// missing transactions is noted only in LivrosSemTransacao.
TResultadoEncerramento TProcessoEncerramento::Executar(const TOpcoesEncerramento &op, TInconsistencias_QZM *inc,
                                                       TVerificadorBloqueio *bloqueio)
{
    Estado e{op, inc};
    auto status = [&](const QString &t) {
        if (m_status)
            m_status(t);
    };

    // --- options that do not depend on the period -------------------------------
    e.empresas = op.Filiais.isEmpty() ? QList<int>{op.Empresa} : op.Filiais;
    e.empresasTexto = listaTexto(e.empresas);
    // A positive value in the options wins for the reference and for each plan below; zero or less
    // is looked up. The reference has to come first because the plan lookups depend on it.
    const int referencia = op.Referencia > 0 ? op.Referencia : TEmpresasMGR::ReferenciaAtual();
    const int planoContas =
        op.PlanoContas > 0 ? op.PlanoContas : TEmpresasMGR::GetCodigoPlanoContas(m_owner, op.Empresa, referencia);
    const int planoHistorico =
        op.PlanoHistorico > 0 ? op.PlanoHistorico : TEmpresasMGR::GetCodigoPlanoHistoricos(m_owner, op.Empresa, referencia);
    const int planoCentroCusto = op.PlanoCentroCusto > 0
                                     ? op.PlanoCentroCusto
                                     : TEmpresasMGR::GetCodigoPlanoCentroCustos(m_owner, op.Empresa, referencia);
    const int planoOnline =
        op.PlanoOnline > 0 ? op.PlanoOnline : TEmpresasMGR::GetCODPLANOONLINE(m_owner, op.Empresa, referencia);
    e.matriz = op.Empresa;
    {
        const int m = TEmpresasMGR::GetRetornaCampoEmpresa(m_owner, op.Empresa, QStringLiteral("BDCODMATRIZ")).toInt();
        if (m > 0)
            e.matriz = m;
    }

    // Ticked titles are narrowed to their lowest ticked level only when all accounts are closed.
    // Political-parties runs skip this because each of their preparations brings its own account
    // list, filtered in the period loop.
    e.contas = listaTexto(op.ContasMarcadas);
    if (!op.PartidosPoliticos && op.TodasContas)
        e.contas = CarregaUltimasContas(m_c, planoContas, e.contas);

    // Manual falls into monthly here as well, which does not affect the closing: the manual path
    // uses the whole range from the options and never steps through periodos.
    const TTipoPeriodicidade tipoIter = op.Periodicidade == peAnual         ? tpsAnual
                                        : op.Periodicidade == peTrimestral ? tpsTrimestral
                                                                            : tpsMensal;
    TPeriodicidade_QZM periodos(nullptr, tipoIter, op.DataInicial, op.DataFinal);

    // --- entry locks, before anything is written ----------------------------------
    if (bloqueio) {
        // Tests one account between two dates, for op.Empresa only. An unset account, zero or
        // less, counts as unlocked because there is nothing to test.
        auto bloqueada = [&](int conta, const QDate &ini, const QDate &fim) {
            if (conta <= 0)
                return false;
            TVerificacaoBloqueio p;
            p.empresa = op.Empresa;
            p.dataInicial = ini;
            p.dataFinal = fim;
            p.contas = {conta};
            return bloqueio->Verificar(p);
        };
        bool travou = false;
        if (op.Preparacao && op.Periodicidade != peManual) {
            for (periodos.Start(); !travou && periodos.GetNext();) {
                const auto prep = preparacaoOrdinaria(
                    m_c, planoOnline, tipoPreparacaoDoPeriodo(op.Periodicidade, periodos.GetDataInicial()));
                if (!prep)
                    continue;
                travou = bloqueada(prep->conta, periodos.GetDataInicial(), periodos.GetDataFinal()) ||
                         (prep->transferencia && (bloqueada(prep->lucro, periodos.GetDataInicial(), periodos.GetDataFinal()) ||
                                                  bloqueada(prep->prejuizo, periodos.GetDataInicial(), periodos.GetDataFinal())));
            }
            // Thrown before the try block and the transaction, so there is nothing to roll back
            // and the message reaches the caller unchanged.
            if (travou && op.Desassistido)
                throw EZorvanta(bloqueio->MensagemBloqueio());
        } else {
            // Outside the preparation branch the screen's accounts are tested on a single day: the
            // posting date when valid, else the end of the range.
            const QDate data = op.DataLancamento.isValid() ? op.DataLancamento : op.DataFinal;
            travou = bloqueada(op.Conta, data, data) ||
                     (op.Transferencia && (bloqueada(op.Lucro, data, data) || bloqueada(op.Prejuizo, data, data)));
        }
        if (travou) {
            e.r.Bloqueado = true;
            return e.r;
        }
    }

    // Executou means the lock test was passed, not that something was closed: an invalid or
    // reversed range still returns with it set.
    e.r.Executou = true;
    if (inc)
        inc->Clear();
    // The period must make sense before anything runs.
    if (!op.DataInicial.isValid() || !op.DataFinal.isValid() || op.DataInicial > op.DataFinal)
        return e.r;

    try {
        Transaction tx(m_c);
        std::unique_ptr<TEncExercicioMGR> mgr(TEncExercicioMGR::CreateMgr(m_owner, false));
        // The manager has to share m_c, otherwise its writes would fall outside tx and survive a
        // rollback.
        mgr->SetConnection(&m_c);
        mgr->SetBloqueioLancamento(bloqueio);
        mgr->FIsGLUVO = op.Desassistido;
        e.mgr = mgr.get();
        QStringList chaves;
        QStringList linhasLog;

        // Writes the fields that stay the same from period to period, plus the accounts to zero.
        // It also sets DataTransferenc, so code that wants the period's end there must assign it
        // after this call.
        auto setInformacoesPadroes = [&](TParametrosTelaEnc &p, const QString &contas) {
            p.Matriz = e.matriz;
            p.Empresa = op.Empresa;
            p.PlanoCentroCusto = planoCentroCusto;
            p.PlanoHistorico = planoHistorico;
            p.PlanoContas = planoContas;
            p.ContasZerar = contas;
            p.ReferenciaEmpresa = referencia;
            p.FormaAntiga = op.FormaAntiga;
            p.DataTransferenc = dataParametro(op.DataTransferencia);
        };
        auto valoresTela = [&](TParametrosTelaEnc &p) {
            p.Conta = op.Conta;
            p.Historico = op.Historico;
            p.Complemento = op.Complemento;
            p.Lote = op.Lote;
            p.Contrapartida = op.Contrapartida;
            p.Transferencia = op.Transferencia;
            p.Lucro = op.Lucro;
            p.Prejuizo = op.Prejuizo;
            p.HistoricoTrans = op.HistoricoTrans;
            p.ComplementoTrans = op.ComplementoTrans;
            p.LoteTrans = op.LoteTrans;
            p.ConsolidarResult = op.ConsolidarResult;
        };
        // Fills the same fields as valoresTela but from a stored preparation; ConsolidarResult has
        // no stored counterpart and comes from the options. A field added to one of the two must
        // be added to the other, or a value from an earlier period would remain in the shared
        // parameters.
        auto valoresPreparacao = [&](TParametrosTelaEnc &p, const PreparacaoEnc &prep) {
            p.Conta = prep.conta;
            p.Historico = prep.historico;
            p.Complemento = prep.complemento;
            p.Lote = prep.lote;
            p.Contrapartida = prep.contrapartida;
            p.Transferencia = prep.transferencia;
            p.Lucro = prep.lucro;
            p.Prejuizo = prep.prejuizo;
            p.HistoricoTrans = prep.historicoTrans;
            p.ComplementoTrans = prep.complementoTrans;
            p.LoteTrans = prep.loteTrans;
            p.ConsolidarResult = op.ConsolidarResult;
        };
        // Does one closing with whatever ParametrosTela holds at the moment, so the caller must
        // finish filling it first. Cancel is looked at before the work starts, not during it, and
        // it unwinds the books and periods already done in this run.
        auto encerra = [&](bool contasUnicas, int livro) {
            if (m_cancelado && m_cancelado())
                throw CancelamentoEncerramento();
            // Both are cleared so that the keys read after the call belong to this closing alone.
            mgr->FChaveZeramento = 0;
            mgr->FChavesZeramento.clear();
            const bool zerou = mgr->EncerrarExercicio(inc, e.empresas, contasUnicas);
            // The keys come back as comma-separated text. Repeated ones are added once, so
            // salvaContas handles each key a single time.
            for (const QString &k : mgr->FChavesZeramento.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!chaves.contains(k.trimmed()))
                    chaves << k.trimmed();
            if (zerou)
                e.r.ZerouContas = true;
            // The hook runs inside the open transaction after each closing, whether or not
            // accounts were zeroed, so what it writes through m_c is kept or undone with the run.
            if (m_apos)
                m_apos(livro, TEncExercicioMGR::DataParametro(mgr->ParametrosTela.DataInicial),
                       TEncExercicioMGR::DataParametro(mgr->ParametrosTela.DataFinal));
        };

        // Any choice other than fiscal or societária closes both books, fiscal first, in the same
        // transaction.
        QList<int> livros;
        if (op.Contabilizacao == ceFiscal)
            livros = {1};
        else if (op.Contabilizacao == ceSocietaria)
            livros = {2};
        else
            livros = {1, 2};

        for (int livro : livros) {
            TParametrosTelaEnc &p = mgr->ParametrosTela;
            // p refers to the manager's own parameters, so this reset is what keeps values of the
            // previous book out of the next one.
            p = TParametrosTelaEnc();
            setInformacoesPadroes(p, e.contas);
            p.Contabilizacao = livro;
            // These three values stand for no stored preparation. The kind is -1 because 0 already
            // means annual.
            p.CodigoPreparacao = 0;
            p.TipoPreparacao = -1;
            p.PlanoOnline = 0;
            status(QStringLiteral("Verificando transações..."));

            std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> vinc(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr));
            vinc->SetConnection(&m_c);
            // A book whose entries lack a transaction is left out and the next one is still tried;
            // in an unattended run the exception ends the whole run instead. Finaliza later uses
            // LivrosSemTransacao to decide whether to offer the linking screen.
            if (vinc->GetLancamentoSemTransacao(e.empresasTexto, op.DataInicial, op.DataFinal, livro)) {
                const QString base = QStringLiteral("Existem lançamentos sem transação no período para a contabilização ") +
                                     nomeLivro(livro);
                if (op.Desassistido)
                    throw EZorvanta(base + QStringLiteral(". Deve acessar o menu ‘Processos / Vínculo de transação sped’ "
                                                          "para ajustar a situação."));
                if (inc)
                    inc->Add_Erro(base + QStringLiteral(". Clique aqui para ajustar a situação para realizar o processo."));
                e.r.LivrosSemTransacao << nomeLivro(livro);
                continue;
            }

            // Splits on another cost-centre plan than the company's would stop
            // the zeroing: offer to remove them from the period's entries.
            if (mgr->TemRateioOutroPlanoCentroCusto(e.empresas, op.DataInicial, op.DataFinal, livro)) {
                // The question below needs someone to answer it, so an unattended run stops here,
                // and a fiscal book already closed in it is rolled back too.
                if (op.Desassistido)
                    throw EZorvanta(QStringLiteral(" Empresa ") + QString::number(op.Empresa) +
                                    QStringLiteral(" possui inconsistências com relação ao Centro de custos"));
                // Recorded whatever the answer, so that Finaliza does not add its message about
                // missing entries after this dialog.
                e.r.PerguntouCentroCusto = true;
                const QString usuario = nomeDoUsuario(op);
                TTaskDialog d;
                d.titulo = QStringLiteral("Confirmação!");
                d.textos = {usuario,
                            QStringLiteral(", esta empresa possui lançamentos com centro de custo na contabilidade, porém em "),
                            QStringLiteral("planos de centro de custos diferentes e com isso não será possível efetuar o zeramento dessa forma. "),
                            QStringLiteral("Para conseguir efetuar o zeramento, é necessário excluir os centros de custos dos lançamentos contábeis "),
                            QStringLiteral("se a empresa não utilizar os mesmos no Contábil."),
                            kQuebra + kQuebra,
                            QStringLiteral("A empresa utiliza centro de custo na contabilidade? Caso não utilize centros de custos na contabilidade, "),
                            QStringLiteral("os mesmos podem ser excluídos dos lançamentos contábeis?"),
                            kQuebra + kQuebra,
                            QStringLiteral("Caso a empresa utilize centro de custo na contabilidade, clique em "),
                            QStringLiteral("\"Não\" nesta mensagem."),
                            kQuebra + kQuebra,
                            QStringLiteral("Importante: Caso selecione que sim, os centros de custos vinculados aos lançamentos serão excluídos "),
                            QStringLiteral("somente do módulo Contábil e para o período do zeramento sendo efetuado e conseguirá realizar o processo "),
                            QStringLiteral("de zeramento. As alocações de colaboradores e centro de custo automático não serão afetadas."),
                            kQuebra + kQuebra,
                            QStringLiteral("Para saber mais, <a href=\""),
                            EnderecoAjuda(kChaveAjudaCentroCusto),
                            QStringLiteral("\">clique aqui.</a>")};
                d.tipo = mtConfirmation;
                d.botoes = mbYesNo;
                d.padrao = mrNo;
                QString respostas;
                // limpa turns true only after two confirmations and a passed security check; a
                // refusal at either step leaves it false. respostas collects the answers for the
                // record as they are given.
                bool limpa = false;
                if (TaskDialogQZM(d) == mrYes) {
                    respostas = QStringLiteral("  ") + kPerguntaCentroCusto + QStringLiteral(": [Sim]") + kQuebra;
                    if (DlgConfSimNao(kPerguntaRealmente) == mrYes) {
                        respostas += QStringLiteral("  ") + kPerguntaRealmente + QStringLiteral(": [Sim]") + kQuebra;
                        // An installed m_seguranca replaces the standard prompt. The lambda after
                        // the colon is called on the spot, and only when no hook is set.
                        limpa = m_seguranca ? m_seguranca() : [&] {
                            QString nome;
                            int codigo = 0;
                            return TUsuarioMGR::ShowSegurancaSoQzm(m_owner, &nome, &codigo, true, true);
                        }();
                    } else {
                        respostas += QStringLiteral("  ") + kPerguntaRealmente + QStringLiteral(": [Não]") + kQuebra;
                    }
                } else {
                    respostas = QStringLiteral("  ") + kPerguntaCentroCusto + QStringLiteral(": [Não]") + kQuebra;
                }
                const QString texto = QStringLiteral("[Limpeza dos centros de custo]") + kQuebra +
                                      QStringLiteral("  Empresas: ") + e.empresasTexto + kQuebra +
                                      QStringLiteral("  Período: '") + op.DataInicial.toString(QStringLiteral("dd/MM/yyyy")) +
                                      QStringLiteral("' e '") + op.DataFinal.toString(QStringLiteral("dd/MM/yyyy")) +
                                      QStringLiteral("'") + kQuebra + respostas + kQuebra + QStringLiteral("[Fim]");
                if (!limpa) {
                    DlgInfOk(usuario + QStringLiteral(", favor entrar em contato com o suporte da QZM para resolver a "
                                                      "situação dos lançamentos de centro de custo."));
                    continue; // this book is not closed
                }
                // The removal belongs to the run's transaction, so a later cancel or error takes
                // it back together with the closings.
                mgr->LimpaRateiosCentroCusto(e.empresas, op.DataInicial, op.DataFinal, livro);
                e.r.LimpouCentroCusto = true;
                linhasLog << texto;
            }

            // Manual closing is one pass over the whole range with the typed posting date, whereas
            // the periodic path below posts on each period's last day. The transfer date was
            // already set by setInformacoesPadroes.
            if (op.Periodicidade == peManual) {
                valoresTela(p);
                p.DataInicial = dataParametro(op.DataInicial);
                p.DataFinal = dataParametro(op.DataFinal);
                p.DataLancamento = dataParametro(op.DataLancamento);
                encerra(op.TodasContas, livro);
                continue;
            }

            for (periodos.Start(); periodos.GetNext();) {
                const QDate ini = periodos.GetDataInicial();
                const QDate fim = periodos.GetDataFinal();
                p.CodigoPreparacao = 0;
                p.TipoPreparacao = -1;
                p.PlanoOnline = 0;
                status(nomeLivro(livro) + QStringLiteral(". Período de ") + ini.toString(QStringLiteral("MM/yyyy")) +
                       QStringLiteral(" até ") + fim.toString(QStringLiteral("MM/yyyy")));
                const int tipo = tipoPreparacaoDoPeriodo(op.Periodicidade, ini);
                if (op.PartidosPoliticos) {
                    for (const PreparacaoEnc &prep : preparacoesPartidos(m_c, planoOnline, planoContas, tipo)) {
                        valoresPreparacao(p, prep);
                        const QStringList contas = contasPreparacaoPartidos(m_c, prep.planoOnline, planoContas, prep.tipo, prep.chave);
                        if (contas.isEmpty())
                            continue;
                        // Replaces the accounts set for the book with those of this preparation.
                        // It comes before the DataTransferenc assignment because it writes that
                        // field too.
                        setInformacoesPadroes(p, CarregaUltimasContas(m_c, planoContas, contas.join(QLatin1Char(','))));
                        p.DataInicial = dataParametro(ini);
                        p.DataFinal = dataParametro(fim);
                        p.DataLancamento = p.DataFinal;
                        p.CodigoPreparacao = int(prep.chave);
                        p.TipoPreparacao = prep.tipo;
                        p.PlanoOnline = prep.planoOnline;
                        if (!op.DataTransferenciaHabilitada)
                            p.DataTransferenc = p.DataFinal;
                        encerra(true, livro);
                    }
                    continue;
                }
                if (op.Preparacao) {
                    // The stored preparation of the period wins and the typed values fill in when
                    // there is none, so a quarterly run can mix both from quarter to quarter.
                    const auto prep = preparacaoOrdinaria(m_c, planoOnline, tipo);
                    if (prep)
                        valoresPreparacao(p, *prep);
                    else
                        valoresTela(p);
                } else {
                    valoresTela(p);
                }
                p.DataInicial = dataParametro(ini);
                p.DataFinal = dataParametro(fim);
                // A period ending on 31 March 2024 is posted on 03/31/2024, and its transfer gets
                // the same date unless a separate transfer date was enabled.
                p.DataLancamento = p.DataFinal;
                p.DataTransferenc = op.DataTransferenciaHabilitada ? dataParametro(op.DataTransferencia) : p.DataFinal;
                encerra(op.TodasContas, livro);
            }
        }

        // Ending inside the transaction: the closed accounts and the audit record.
        salvaContas(op, planoContas, chaves);
        if (e.r.ZerouContas) {
            TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_EMPRESAS_TLAN"), op.Empresa);
            log.setNomeTela(QStringLiteral("frEncExercicio"));
            for (const QString &l : linhasLog)
                log.Add(l);
            log.Gravar(m_c);
            e.r.LogLimpeza = linhasLog.join(kQuebra);
        }
        // This is the last point where cancel counts, since the commit makes the run final. Chaves
        // and UltimosParametros are filled only after it, so the result never carries keys of a
        // run that was not stored.
        if (m_cancelado && m_cancelado())
            throw CancelamentoEncerramento();
        tx.commit();
        e.r.Chaves = chaves;
        e.r.UltimosParametros = mgr->ParametrosTela;
    } catch (const CancelamentoEncerramento &) {
        // Rolled back by the guard: nothing of the run stays.
        e.r.Cancelado = true;
        // These flags were raised while the closings ran and would otherwise report work that has
        // been undone.
        e.r.ZerouContas = false;
        e.r.LimpouCentroCusto = false;
        e.r.Chaves.clear();
        return e.r;
    } catch (const EZorvanta &err) {
        // In an unattended run an error whose text mentions TLCC is replaced by the cost-centre
        // message naming the company. Other errors are passed on as they came, and in both cases
        // the transaction has already been rolled back.
        if (op.Desassistido && err.message().contains(QLatin1String("TLCC")))
            throw EZorvanta(QStringLiteral(" Empresa ") + QString::number(op.Empresa) +
                            QStringLiteral(" possui inconsistências com relação ao Centro de custos"));
        throw;
    }
    return e.r;
}

// Stores the ticked accounts under each closing key, through m_c and thus inside the transaction
// of Executar, which must not have committed yet. The list saved is ContasMarcadas as ticked, not
// the reduced one the closing may have used. Nothing is written if no key came back or no account
// was ticked.
void TProcessoEncerramento::salvaContas(const TOpcoesEncerramento &op, int planoContas, const QStringList &chaves)
{
    if (chaves.isEmpty() || op.ContasMarcadas.isEmpty())
        return;
    TZORV_TENCEXE_CONTASMGR contas(nullptr, true);
    contas.SetConnection(&m_c);
    const int tipo = TZORV_TENCEXE_CONTASMGR::TipoPeriodo(op.DataInicial, op.DataFinal);
    for (const QString &k : chaves) {
        // toLongLong gives 0 for text that is not a number, so the test below drops such a key
        // along with zero and negative ones.
        const qint64 chave = k.toLongLong();
        if (chave <= 0)
            continue;
        // The row goes to the company that owns the key.
        const QVariant dono = Sql::scalar(m_c, QStringLiteral("SELECT BDCODEMP FROM ZORV_EMPRESAS_TENCEXE WHERE BDCHAVEZER = ?"),
                                          {chave});
        // When no owner is found the row goes to op.Empresa. With several branches the owner can
        // differ from key to key, hence one query for each.
        contas.GravaContas(dono.isNull() ? op.Empresa : dono.toInt(), chave, planoContas, op.ContasMarcadas, tipo);
    }
}

// Meant to be called with the result of Executar, once its transaction has ended. It does not look
// at Bloqueado, Cancelado or Executou, so the caller decides whether to call it for such results.
// Both callbacks may be empty, in which case a yes opens nothing.
void TProcessoEncerramento::Finaliza(const TOpcoesEncerramento &op, const TResultadoEncerramento &r,
                                     TInconsistencias_QZM *inc, Connection &c,
                                     const std::function<void()> &abrirCadastroEmpresa,
                                     const std::function<void()> &abrirVinculoTransacao)
{
    // Taken before ValidaContaReferencial can add lines, so the choice of message rests on the
    // findings of the closing itself. A null inc counts as having no lines.
    const bool semLinhas = !inc || inc->Count() == 0;
    if (semLinhas) {
        if (r.ZerouContas) {
            DlgInfOk(QStringLiteral("Encerramento das contas de resultado concluído com sucesso."));
        } else if (!r.PerguntouCentroCusto) {
            DlgInfOk(QStringLiteral("Não existem lançamentos na(s) conta(s) analíticas dos grupos selecionados."));
        }
        if (r.ZerouContas && r.LimpouCentroCusto) {
            TTaskDialog d;
            d.titulo = QStringLiteral("Confirmação!");
            d.textos = {nomeDoUsuario(op),
                        QStringLiteral(", caso a empresa utilize alocações de centro de custos "),
                        QStringLiteral("na folha e não utilize centros de custos nos lançamentos "),
                        QStringLiteral("contábeis, deve marcar a opção de \"Não contabilizar por "),
                        QStringLiteral("centro de custo (somente lançamentos da folha)\" no menu "),
                        QStringLiteral("\"Cadastros/Empresas\" na aba \"Planos\". Para salvar por "),
                        QStringLiteral("referência deve selecionar a referência desejada no "),
                        QStringLiteral("calendário do sistema. Deseja marcar esse parâmetro no "),
                        QStringLiteral("cadastro de empresa?"),
                        kQuebra + kQuebra,
                        QStringLiteral("Para saber mais, <a href=\""),
                        EnderecoAjuda(kChaveAjudaNaoContabilizarCC),
                        QStringLiteral("\">clique aqui.</a>")};
            if (TaskDialogQZM(d) == mrYes && abrirCadastroEmpresa)
                abrirCadastroEmpresa();
        }
    }
    // After the success message the counterpart account's referential group is checked.
    if (semLinhas && r.ZerouContas && inc) {
        std::unique_ptr<TEncExercicioMGR> mgr(TEncExercicioMGR::CreateMgr(nullptr, false));
        mgr->SetConnection(&c);
        // A new manager starts without the run's parameters, so the ones saved after the commit
        // are handed over; they describe the last book and period the run set up.
        mgr->ParametrosTela = r.UltimosParametros;
        mgr->ValidaContaReferencial(inc);
    }
    // Applies when at least one book was left out for missing transactions. Count is read afresh
    // here instead of reusing semLinhas, which was fixed at the start.
    if (inc && inc->Count() > 0 && !r.LivrosSemTransacao.isEmpty()) {
        const QString texto =
            QStringLiteral("Existem lançamentos contábeis sem número de transação Sped no período e no tipo de "
                           "contabilização informados para o ^Zeramento. Caso a empresa realize a entrega Sped ECD e "
                           "ECF, é obrigatório que possua essa informação nos lançamentos contábeis.") +
            kQuebra + kQuebra + QStringLiteral("Deseja abrir a tela de vínculo de transação Sped para criar as transações?");
        if (DlgConfSimNao(texto) == mrYes && abrirVinculoTransacao)
            abrirVinculoTransacao();
    }
}

} // namespace zorv
