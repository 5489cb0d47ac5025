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

    TAcaoLog Acao() const { return m_acao; }
    QString Tabela() const { return m_tabela; }
    int Empresa() const { return m_empresa; }
    const QStringList &Linhas() const { return m_linhas; }
    // The lines joined by line breaks, as BDTEXTO stores them.
    QString Texto() const { return m_linhas.join(QLatin1Char('\n')); }

    // Writes the record and returns its BDCODIGO.
    qint64 Gravar(Connection &c) const;

    // The line of a changed value: "caption[DE: old] <-> [PARA: new]".
    static QString LinhaAlteracao(const QString &caption, const QString &de, const QString &para);

private:
    TAcaoLog m_acao = TAcaoLog::Processo;
    QString m_tabela;
    int m_empresa = 0;
    int m_usuario = -1; // -1: the logged-in user
    QStringList m_linhas;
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
