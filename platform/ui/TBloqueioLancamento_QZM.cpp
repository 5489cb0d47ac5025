/*
 * Gathers a screen's bound edits, or plain values, into one TVerificacaoBloqueio and hands it to
 * Verificar, which fills the lock filter, runs the check and decides between reporting and
 * stopping. The sentence and reason are reset at the start of each check, so they speak only of
 * the latest one. The period-end callbacks sit in one holder shared by all instances, and a
 * closing is seen only by checks made after they are registered.
 */
#include "platform/ui/TBloqueioLancamento_QZM.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/VerificacaoBloqueioLancamento.h"
#include "platform/db/Connection.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QDateEdit>

#include <utility>

namespace zorv {

namespace {

TBloqueioLancamento_QZM::TVerificacaoZeramento &verificacaoZeramento()
{
    // Built on first use, so a registration made early in start-up finds it ready.
    static TBloqueioLancamento_QZM::TVerificacaoZeramento v;
    return v;
}

// Empty, non-numeric or overflowing text gives 0, which the callers treat as no code: " 12 " gives
// 12, "12a" gives 0.
int codigoDe(const QLineEdit *edit) { return edit ? edit->text().trimmed().toInt() : 0; }

} // namespace

TBloqueioLancamento_QZM::TBloqueioLancamento_QZM(QObject *owner, Connection *connection)
    : QObject(owner), m_connection(connection)
{
}

TBloqueioLancamento_QZM::~TBloqueioLancamento_QZM() = default;

void TBloqueioLancamento_QZM::AddConta(QLineEdit *edit, int participante)
{
    if (edit)
        m_contas.push_back({edit, participante});
}

QString TBloqueioLancamento_QZM::Tela() const
{
    return m_tela.isEmpty() ? TResourceCountQZM::NomeTela(parent()) : m_tela;
}

void TBloqueioLancamento_QZM::SetInconsistencias(TInconsistencias_QZM *lista) { m_inconsistencias = lista; }

TInconsistencias_QZM *TBloqueioLancamento_QZM::Inconsistencias() const { return m_inconsistencias.data(); }

// The default connection is looked up at each call, not kept. A missing one throws, because a
// reference cannot stand for none.
Connection &TBloqueioLancamento_QZM::conexao() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EDatabase("Não há conexão com o banco de dados para verificar os bloqueios de lançamentos.");
    return *c;
}

// Final matters only where the control holds less than a full day: in a plain line edit "02/2024"
// gives 01/02/2024, or 29/02/2024 when final, while "10/02/2024" gives that day either way. Text
// that parses as neither, or another kind of widget, gives a null date.
QDate TBloqueioLancamento_QZM::DataDe(const QWidget *edit, bool final)
{
    if (!edit)
        return QDate();
    if (auto *d = qobject_cast<const TEdit_Date_Padrao_QZM *>(edit)) {
        // A month or a year used as a whole period ends on its last day.
        if (final && d->TipoData() == tdReferencia && d->GetData_AnoMesBD() != 0)
            return lastDayOfMonth(d->GetData_AnoMesBD());
        if (final && d->TipoData() == tdAno && d->GetData_Ano() != 0)
            return QDate(d->GetData_Ano(), 12, 31);
        return d->GetData();
    }
    if (auto *d = qobject_cast<const QDateEdit *>(edit))
        return d->date();
    if (auto *e = qobject_cast<const QLineEdit *>(edit)) {
        if (const auto data = parseDMY(e->text()))
            return *data;
        if (const auto mes = parseRefComBarras(e->text()))
            return final ? lastDayOfMonth(*mes) : firstDayOfMonth(*mes);
    }
    return QDate();
}

bool TBloqueioLancamento_QZM::Execute(bool verificaContas, int tipoLancamento, bool novoLancamento)
{
    Q_UNUSED(tipoLancamento);
    Q_UNUSED(novoLancamento);
    TVerificacaoBloqueio p;
    p.empresa = codigoDe(m_empresa);
    p.dataInicial = DataDe(m_dataInicial, false);
    // With no final edit the initial one is read again as a period end, so a single month edit
    // holding 02/2024 covers 01/02 to 29/02 and not just its first day.
    p.dataFinal = DataDe(m_dataFinal ? m_dataFinal.data() : m_dataInicial.data(), true);
    // Returns before any account edit is read, so half-typed codes cannot influence this form.
    if (!verificaContas) {
        p.somenteGerais = true;
        return Verificar(p);
    }
    bool participanteAberto = false;
    for (const ContaEdit &ce : m_contas) {
        const int conta = codigoDe(ce.edit);
        if (conta <= 0)
            continue;
        p.contas << conta;
        // A participant already listed, or 0, adds nothing here; the account itself has been added
        // above.
        if (ce.participante > 0 && !p.participantes.contains(ce.participante))
            p.participantes << ce.participante;
        else if (ce.participante < 0)
            participanteAberto = true;
    }
    // The single account edit adds to the list and does not replace it. Its participant is
    // unknown, so the question becomes open.
    if (const int conta = codigoDe(m_conta); conta > 0) {
        p.contas << conta;
        participanteAberto = true;
    }
    // Accounts 101 with participant 7 and 205 with 0 give participantes {7} and participante 0.
    // One negative side turns participante into -1, though 7 stays listed.
    p.participante = (participanteAberto || p.contas.isEmpty()) ? -1 : 0;
    return Verificar(p);
}

bool TBloqueioLancamento_QZM::Execute(int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                      const QList<int> &contas, int tipoLancamento, bool novoLancamento)
{
    Q_UNUSED(tipoLancamento);
    Q_UNUSED(novoLancamento);
    TVerificacaoBloqueio p;
    p.empresa = empresa;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    // Codes below 1 are dropped, so a list holding only zeros asks the same as an empty one.
    for (int conta : contas)
        if (conta > 0)
            p.contas << conta;
    return Verificar(p);
}

bool TBloqueioLancamento_QZM::Execute(int empresa, const QDate &dataInicial, const QDate &dataFinal, int debito,
                                      int credito, int tipoLancamento, bool novoLancamento)
{
    // A side given as 0 is dropped by the list form: debit 101 with credit 0 asks about account
    // 101 alone.
    return Execute(empresa, dataInicial, dataFinal, QList<int>{debito, credito}, tipoLancamento, novoLancamento);
}

bool TBloqueioLancamento_QZM::Execute(QObject *tela, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                      const QString &nomeTela, int usuario, int sistema, bool mostrarEmpresa,
                                      const QList<int> &contas, int centroCusto, bool opcao1, const QString &opcao2,
                                      bool opcao3, int participante, bool opcao4)
{
    Q_UNUSED(tela);
    Q_UNUSED(centroCusto);
    Q_UNUSED(opcao1);
    Q_UNUSED(opcao2);
    Q_UNUSED(opcao3);
    Q_UNUSED(opcao4);
    TVerificacaoBloqueio p;
    p.empresa = empresa;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.tela = nomeTela;
    p.usuario = usuario;
    p.sistema = sistema;
    p.mostrarEmpresa = mostrarEmpresa;
    for (int conta : contas)
        if (conta > 0)
            p.contas << conta;
    p.participante = participante < 0 ? -1 : participante;
    return Verificar(p);
}

bool TBloqueioLancamento_QZM::Execute(int empresa, int usuario, const QString &nomeTela, const QDate &dataInicial,
                                      const QDate &dataFinal)
{
    TVerificacaoBloqueio p;
    p.empresa = empresa;
    p.usuario = usuario;
    p.tela = nomeTela;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    return Verificar(p);
}

// Every form of Execute ends here. A true answer needs a lock found, m_contabilizaFechado off and
// m_bloqueiaProcesso on.
bool TBloqueioLancamento_QZM::Verificar(const TVerificacaoBloqueio &p)
{
    FMensagemBloqueio.clear();
    m_motivo = mbNenhum;
    QDate inicio = p.dataInicial;
    QDate fim = p.dataFinal.isValid() ? p.dataFinal : p.dataInicial;
    // Comes after the reset and before conexao(), so incomplete input clears the old result and
    // answers without needing a database connection.
    if (p.empresa <= 0 || !inicio.isValid())
        return false;
    // A missing final date has already become the initial one, giving a one-day period. Reversed
    // dates are swapped: 31/03 to 01/03 is asked as 01/03 to 31/03.
    if (fim < inicio)
        std::swap(inicio, fim);

    Connection &c = conexao();
    TFiltroBloqueio f;
    f.empresas = {p.empresa};
    f.dataInicial = inicio;
    f.dataFinal = fim;
    f.tela = p.tela.isEmpty() ? Tela() : p.tela;
    // Here 0 counts as a given system and only a negative value falls back to the component's own.
    // For the user below, 0 means not given: the question's user comes first, then the
    // component's, then the logged-in one.
    f.sistema = p.sistema >= 0 ? p.sistema : m_sistema;
    f.usuario = p.usuario > 0 ? p.usuario : (m_usuario > 0 ? m_usuario : hostGlobals().WP_CODIGOUSUARIO);
    if (!p.somenteGerais) {
        f.contas = p.contas;
        f.participantes = p.participantes;
        f.participante = p.participante;
    }

    const TBloqueioVerificado r = VerificacaoBloqueioLancamento::Verifica(
        c, f, p.somenteGerais, p.mostrarEmpresa || m_showEmpresa, verificacaoZeramento().periodo);
    m_motivo = r.motivo;
    const QString &mensagem = r.mensagem;
    if (mensagem.isEmpty())
        return false;

    // Stored before the switches below are looked at, so MensagemBloqueio() and MotivoBloqueio()
    // still tell of a lock when the answer is false.
    FMensagemBloqueio = mensagem;
    if (m_contabilizaFechado)
        return false;
    if (m_showMessages)
        reportar(mensagem, m_bloqueiaProcesso);
    return m_bloqueiaProcesso;
}

void TBloqueioLancamento_QZM::reportar(const QString &texto, bool bloqueia)
{
    // If the list was never set or has since been destroyed, the QPointer is null and the sentence
    // goes to the dialog instead of being lost.
    if (m_tipoMensagem == tmbInconsistencia && m_inconsistencias) {
        if (bloqueia)
            m_inconsistencias->Add_Erro(texto);
        else
            m_inconsistencias->Add_Atencao(texto);
        return;
    }
    DlgWarOk(texto);
}

bool TBloqueioLancamento_QZM::getZeramentoBloqueado(QObject *tela, int empresa, qint64 chaveZeramento)
{
    Q_UNUSED(tela);
    const auto &bloqueado = verificacaoZeramento().bloqueado;
    // The connection is resolved only when a callback is registered; without one the answer is
    // false even with no database.
    return bloqueado ? bloqueado(conexao(), empresa, chaveZeramento) : false;
}

// Replaces both callbacks together: a member left empty in the new value switches that question
// off.
void TBloqueioLancamento_QZM::SetVerificacaoZeramento(TVerificacaoZeramento verificacao)
{
    verificacaoZeramento() = std::move(verificacao);
}

} // namespace zorv
