#pragma once
// The audit log: one ZORV_LOG_EVENT record per process, change or error.
//
//     TLogEvent log;
//     log.SetAcao(TAcaoLog::Alteracao);
//     log.SetTabela("ZORV_EMPRESAS_TLAN");
//     log.SetEmpresa(empresa);
//     log.Add(TLogEvent::LinhaAlteracao("Histórico", antigo, novo));
//     log.Gravar(conn);   // inside the process's transaction
//
// The record carries the logged-in user (HostGlobals::WP_CODIGOUSUARIO) and
// the moment it was written. Its key (BDCODIGO) comes from a sequence on
// PostgreSQL, so writers in open transactions never wait for each other to
// log, and from the ZORV_CHAVES counter on SQLite. Every text goes in with its "^" and "~"
// markers removed. Gravar joins the caller's Transaction, so the record
// stands or falls with the work it describes.
//
// Screens keep one log per screen and speak to it in the framework's terms:
//
//     FLog.InicializaVariaveis();          // new record, the screen kept
//     FLog.SetTipoAcao(4);                 // 0 insert, 1 edit, 2 delete, 4 process
//     FLog.SetEmpresaAtual(empresa);
//     FLog.AddAcao("Empresa de origem: 1");
//     FLog.LogProcesso(QString(), 4);      // one record on the default connection
//
// LogProcesso, LogDelete and Logger write what was collected as one record
// and start the next one empty (table, screen and company stay).
// GravarLog(false) turns the writing off: a process that did nothing
// leaves no record; they then write nothing and answer 0. The screen's
// name, when set, opens the record's text ("Tela: frX").

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QStringList>

namespace zorv {

// BDACAO: what kind of event the record describes.
enum class TAcaoLog : int {
    Inclusao = 1,
    Alteracao = 2,
    Exclusao = 3,
    Processo = 4,
    Exportacao = 5,
    Importacao = 6,
    Erro = 7,
    Consulta = 8,
    Impressao = 9,
    Estorno = 10,
};

// The Portuguese name of an action ("Inclusão", "Alteração", …).
QString nomeAcao(TAcaoLog acao);

class TLogEvent {
public:
    TLogEvent() = default;
    TLogEvent(TAcaoLog acao, const QString &tabela, int empresa);

    void SetAcao(TAcaoLog acao) { m_acao = acao; }
    void SetTabela(const QString &tabela);
    void SetEmpresa(int empresa) { m_empresa = empresa; }
    // The user is the logged-in one unless set.
    void SetUsuario(int usuario) { m_usuario = usuario; }
    void Add(const QString &linha);
    // Adds LinhaAlteracao(caption, de, para).
    void AddAlteracao(const QString &caption, const QString &de, const QString &para);
    void Clear();

    // --- the framework's names ----------------------------------------------
    // The action by the framework's kind number: 0 insert, 1 edit,
    // 2 delete, 4 process, 5 export, 6 import, 8 bulk change (an edit).
    // Any other number is refused (EZorvanta): a wrong kind in an audit
    // record would be silent.
    void SetTipoAcao(int tipo);
    static TAcaoLog AcaoDoTipo(int tipo);
    void SetEmpresaAtual(int empresa) { SetEmpresa(empresa); }
    void AddAcao(const QString &linha) { Add(linha); }
    void ClearAcao() { Clear(); }
    // The screen the record comes from ("frExportacaoX").
    void setNomeTela(const QString &tela) { m_tela = tela; }
    QString NomeTela() const { return m_tela; }
    // Starts a new record: no lines, action process, writing on; with
    // limparTela the screen and company are forgotten as well.
    void InicializaVariaveis(bool limparTela = false);
    // Whether the next record is written at all.
    void GravarLog(bool gravar) { m_gravar = gravar; }
    bool GetGravarLog() const { return m_gravar; }
    // Write one record on the default connection (see above); the key, or
    // 0 when nothing was written (writing off, no connection).
    qint64 LogProcesso(const QString &texto, int tipo);
    qint64 LogDelete();
    qint64 Logger();

    TAcaoLog Acao() const { return m_acao; }
    QString Tabela() const { return m_tabela; }
    int Empresa() const { return m_empresa; }
    const QStringList &Linhas() const { return m_linhas; }
    // The lines joined by line breaks, as BDTEXTO stores them.
    QString Texto() const { return m_linhas.join(QLatin1Char('\n')); }

    // Writes the record and returns its BDCODIGO.
    qint64 Gravar(Connection &c) const;
    // The text as stored: the screen line (when a screen is set) and the lines.
    QString TextoGravado() const;

    // The line of a changed value: "caption[DE: old] <-> [PARA: new]".
    static QString LinhaAlteracao(const QString &caption, const QString &de, const QString &para);

private:
    TAcaoLog m_acao = TAcaoLog::Processo;
    QString m_tabela;
    int m_empresa = 0;
    int m_usuario = -1; // -1: the logged-in user
    QStringList m_linhas;
    QString m_tela;
    bool m_gravar = true;

    qint64 gravaPadrao();
};

// Writes audit records of one connection in one call each.
class Logger {
public:
    explicit Logger(Connection &c) : m_c(c) {}
    qint64 log(TAcaoLog acao, const QString &tabela, int empresa, const QStringList &linhas) const;
    qint64 error(const QString &tabela, int empresa, const QString &mensagem) const
    {
        return log(TAcaoLog::Erro, tabela, empresa, {mensagem});
    }

private:
    Connection &m_c;
};

} // namespace zorv
