/*
 * Collects the lines of an audit record in memory and writes them as one row of ZORV_LOG_EVENT.
 * Lines and the table name lose their markers on entry, the screen name only when the stored text
 * is built. LogProcesso, LogDelete and Logger() all end in gravaPadrao, which writes on the
 * default connection and then empties the lines; a direct Gravar leaves the object as it was. The
 * class Logger builds a fresh event for each call.
 */
#include "platform/db/TLogEvent.h"

#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/TextMarkers.h"

namespace zorv {

QString nomeAcao(TAcaoLog acao)
{
    switch (acao) {
    case TAcaoLog::Inclusao:
        return QStringLiteral("Inclusão");
    case TAcaoLog::Alteracao:
        return QStringLiteral("Alteração");
    case TAcaoLog::Exclusao:
        return QStringLiteral("Exclusão");
    case TAcaoLog::Processo:
        return QStringLiteral("Processo");
    case TAcaoLog::Exportacao:
        return QStringLiteral("Exportação");
    case TAcaoLog::Importacao:
        return QStringLiteral("Importação");
    case TAcaoLog::Erro:
        return QStringLiteral("Erro");
    case TAcaoLog::Consulta:
        return QStringLiteral("Consulta");
    case TAcaoLog::Impressao:
        return QStringLiteral("Impressão");
    case TAcaoLog::Estorno:
        return QStringLiteral("Estorno");
    }
    // A value outside the enumerators, such as 42 cast to TAcaoLog, matches no case and comes back
    // as its number, "42".
    return QString::number(static_cast<int>(acao));
}

TLogEvent::TLogEvent(TAcaoLog acao, const QString &tabela, int empresa) : m_acao(acao), m_empresa(empresa)
{
    SetTabela(tabela);
}

// Markers go before the cut, so they use up none of the 100 characters; a longer name is shortened
// without an error.
void TLogEvent::SetTabela(const QString &tabela) { m_tabela = removeMarkers(tabela).left(100); }

void TLogEvent::Add(const QString &linha) { m_linhas << removeMarkers(linha); }

void TLogEvent::AddAlteracao(const QString &caption, const QString &de, const QString &para)
{
    Add(LinhaAlteracao(caption, de, para));
}

void TLogEvent::Clear()
{
    m_linhas.clear();
}

// Kind numbers differ from the stored ones, so a kind must not be cast to TAcaoLog: kind 1 gives
// Alteracao, stored as 2, and so does kind 8, although 8 as a TAcaoLog is Consulta.
TAcaoLog TLogEvent::AcaoDoTipo(int tipo)
{
    switch (tipo) {
    case 0:
        return TAcaoLog::Inclusao;
    case 1:
    case 8:
        return TAcaoLog::Alteracao;
    case 2:
        return TAcaoLog::Exclusao;
    case 4:
        return TAcaoLog::Processo;
    case 5:
        return TAcaoLog::Exportacao;
    case 6:
        return TAcaoLog::Importacao;
    default:
        throw EZorvanta(QStringLiteral("Tipo de ação do registro de auditoria desconhecido: %1.").arg(tipo));
    }
}

void TLogEvent::SetTipoAcao(int tipo) { m_acao = AcaoDoTipo(tipo); }

// Table and user survive even with limparTela, so a reused object carries them into the next
// record until they are set again.
void TLogEvent::InicializaVariaveis(bool limparTela)
{
    m_linhas.clear();
    m_acao = TAcaoLog::Processo;
    m_gravar = true;
    if (limparTela) {
        m_tela.clear();
        m_empresa = 0;
    }
}

// With screen "frX" and lines "a" and "b" the result is "Tela: frX", "a", "b" on three lines.
QString TLogEvent::TextoGravado() const
{
    if (m_tela.isEmpty())
        return Texto();
    QStringList linhas{QStringLiteral("Tela: ") + removeMarkers(m_tela)};
    linhas << m_linhas;
    return linhas.join(QLatin1Char('\n'));
}

// The lines are dropped even when nothing is written, but if Gravar throws they stay, because the
// clear is never reached. The writing switch is not reset here.
qint64 TLogEvent::gravaPadrao()
{
    qint64 codigo = 0;
    Connection *c = Connection::defaultConnection();
    if (m_gravar && c)
        codigo = Gravar(*c);
    m_linhas.clear();
    return codigo;
}

qint64 TLogEvent::LogProcesso(const QString &texto, int tipo)
{
    // Comes first so that an unknown kind throws before the text is added or a record written.
    SetTipoAcao(tipo);
    if (!texto.isEmpty())
        Add(texto);
    return gravaPadrao();
}

qint64 TLogEvent::LogDelete()
{
    // The action stays Exclusao afterwards, so a later Logger() on the same object records a
    // deletion too unless the action is changed.
    m_acao = TAcaoLog::Exclusao;
    return gravaPadrao();
}

qint64 TLogEvent::Logger() { return gravaPadrao(); }

QString TLogEvent::LinhaAlteracao(const QString &caption, const QString &de, const QString &para)
{
    return caption + QStringLiteral("[DE: ") + de + QStringLiteral("] <-> [PARA: ") + para + QLatin1Char(']');
}

namespace {
// The key of a new record. PostgreSQL takes it from a sequence, which
// locks nothing: a counter row would make every writing transaction wait
// for the others to commit. SQLite keeps the counter, since it lets one
// writer at a time in anyway.
qint64 novaChave(Connection &c)
{
    // Company 0 is passed whatever the record's own company, so one counter numbers them all.
    if (c.kind() == DatabaseKind::SQLite)
        return KeyService::reserve(c, 0, QStringLiteral("ZORV_LOG_EVENT"), 1);
    Sql::Statement &s = Sql::prepared(c, QStringLiteral("SELECT nextval('ZORV_LOG_EVENT_SEQ')"));
    s.exec();
    if (!s.next())
        throw EDatabase("A sequência de chaves do registro de auditoria não devolveu uma chave.");
    const qint64 chave = s.value(0).toLongLong();
    s.finish();
    return chave;
}
} // namespace

qint64 TLogEvent::Gravar(Connection &c) const
{
    // Only a negative m_usuario falls back to the logged-in user; 0 counts as a user set on
    // purpose.
    const int usuario = m_usuario >= 0 ? m_usuario : hostGlobals().WP_CODIGOUSUARIO;
    // If the key or the insert throws, this guard ends uncommitted and marks a surrounding
    // transaction as failed, so a caller that swallows the error still cannot commit its own work.
    Transaction tx(c);
    const qint64 codigo = novaChave(c);
    Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_LOG_EVENT "
                                    "(BDCODIGO, BDACAO, BDTABELA, BDCODEMP, BDCODUSUARIO, BDDATAHORA, BDTEXTO) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"))
        .exec({codigo, static_cast<int>(m_acao), m_tabela, m_empresa, usuario,
               Dialect::timestampValue(QDateTime::currentDateTime()), TextoGravado()});
    tx.commit();
    return codigo;
}

// Goes straight to Gravar, so no writing switch or screen line applies, and the user is the
// logged-in one.
qint64 Logger::log(TAcaoLog acao, const QString &tabela, int empresa, const QStringList &linhas) const
{
    TLogEvent e(acao, tabela, empresa);
    for (const QString &l : linhas)
        e.Add(l);
    return e.Gravar(m_c);
}

} // namespace zorv
