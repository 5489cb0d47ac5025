#pragma once
// Applying the marks of a reconciliation centre: the pending states of the
// loaded entry sides are written into the entries (BDCONCD / BDCONCC,
// BDTIPOCONC, BDCONCILIACAOPENDENTE), the cached notes are committed, one
// audit record is written per kind of change (cut into chunks of keys), and
// the applied keys leave the pending changes — all in one transaction, or
// nothing at all.
//
// The screen walks it in two steps, asking its questions in between:
//
//     TAplicaConciliacao aplica(conn, *FMantemConciliacao, FObsDAO);
//     TPlanoAplicacao plano = aplica.Prepara(TAplicaConciliacao::LinhasDoDataSet(grid));
//     if (aplica.PerguntarDiferenca(plano) && !DlgConfSimNao(…)) return;
//     QString erro = aplica.Aplica(plano);    // "" when saved
//
// Every write reads the stored entry inside the transaction: the kind and the
// pending flags are derived from what is stored, and an entry whose side no
// longer stands as the centre loaded it (another session changed or deleted
// it) fails the whole apply with the "alterado ou excluído por outro usuário"
// message.

#include "platform/db/Connection.h"
#include "platform/rtl/Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace zorv {

class ClientDataSet;
class TLogEvent;
class TStringList_CentralConciliacao;
class TZORV_EMPRESAS_TOBSMGR;

// Keys of an audit record are cut into chunks of at least this many
// characters, ending before a comma.
constexpr int C_TAM_LOG = 50000;
// Statements between two progress reports of the apply.
constexpr int C_LOTE_APLICACAO = 5000;

// One loaded grid row: an entry side of the centre's account.
struct TLinhaAplicacao {
    int empresa = 0;
    qint64 chave = 0;
    int debCre = 0;         // BDDEBCRE: 0 debit, 1 credit
    Currency valor;         // BDVALOR
    int conciliado = 0;     // BDCONCILIADO: state in the centre (0..5)
    int conciliadoBase = 0; // BDCONCILIADOBASE: stored state (0..2)
    int tipoConc = 0;       // BDTIPOCONC as loaded
};

// One line of the audit: its company, the line and the entry keys it covers
// joined by ", ".
class TObjChaves {
public:
    TObjChaves(int codEmp, const QString &desc, const QString &chave) : FCodEmp(codEmp), FDesc(desc), FChaves(chave) {}
    int FCodEmp;
    QString FDesc;
    QString FChaves;
};

// The audit lines in the order first met; owns its objects.
class TListaLogConciliacao {
public:
    // Adds the key to the line's object, making it when the line is new.
    void Adiciona(int empresa, const QString &linha, const QString &chave);
    int Count() const { return int(m_itens.size()); }
    const TObjChaves &Item(int i) const { return *m_itens[size_t(i)]; }
    bool isEmpty() const { return m_itens.empty(); }

private:
    std::vector<std::unique_ptr<TObjChaves>> m_itens;
    QHash<QString, int> m_indice;
};

// A side whose pending state differs from the stored one.
struct TAlteracaoLado {
    int empresa = 0;
    qint64 chave = 0;
    int lado = 0;     // 0 debit, 1 credit
    int base = 0;     // stored state as loaded (0..2)
    int novo = 0;     // state to store (3, 4 or 5)
};

// What an apply will write, computed from the loaded rows.
struct TPlanoAplicacao {
    Currency somaDebito;  // state-3 rows on the debit side
    Currency somaCredito; // state-3 rows on the credit side
    std::vector<TAlteracaoLado> alteracoes;
    TListaLogConciliacao log;
    QStringList chaves;   // side keys applied ("empresa;chave;lado")
    bool pendentesVaziosNoInicio = true;
    bool notasAlteradas = false;
};

// The log name of a state: "Conciliado", "Não conciliado", "Pendente".
QString NomeEstadoLogConciliacao(int estado);
// "Lançamento alterado > Empresa: 12 Conciliado: [DE: …] <-> [PARA: …]".
QString LinhaLogConciliacao(int empresa, int base, int novo);
// The chunks of a key list: each runs for at least `tamanho` characters and
// then to just before the next comma (to the end when none follows); the
// next starts after that comma.
QStringList CortaChavesLog(const QString &chaves, int tamanho = C_TAM_LOG);
// The stored state of a side from the entry's columns, as the centre's
// select reads it: 0 reconciled (a flag neither NULL, empty nor beginning
// with F), 2 pending (its bit of BDCONCILIACAOPENDENTE, 1 debit / 2 credit),
// else 1.
int EstadoGravadoLado(const QVariant &flag, int pendente, int lado);

class TAplicaConciliacao {
public:
    // c: the connection of the centre (the pending changes' one). notas may
    // be null (no cached notes).
    TAplicaConciliacao(Connection &c, TStringList_CentralConciliacao &pendentes, TZORV_EMPRESAS_TOBSMGR *notas = nullptr);
    ~TAplicaConciliacao();

    // The status window: a label, the position and the maximum of its bar.
    using Progresso = std::function<void(const QString &rotulo, int posicao, int maximo)>;
    void SetProgresso(Progresso p) { m_progresso = std::move(p); }
    // The audit writer (the notes manager's, normally: its table and screen
    // name go into the records). An own one is used when none is set.
    void SetLogEvent(TLogEvent *log) { m_log = log; }

    // The rows of the centre's grid data (BDCODEMP, BDCHAVE, BDDEBCRE,
    // BDVALOR, BDCONCILIADO, BDCONCILIADOBASE, BDTIPOCONC), all of them.
    static std::vector<TLinhaAplicacao> LinhasDoDataSet(ClientDataSet &ds);

    // Walks the rows: sums of the state-3 rows per side, the changed sides
    // (pending value different from the stored state) with their audit lines.
    TPlanoAplicacao Prepara(const std::vector<TLinhaAplicacao> &linhas) const;
    // Whether the screen must ask about the debit/credit difference.
    static bool PerguntarDiferenca(const TPlanoAplicacao &plano);

    // Writes the plan in one transaction. "" when saved: the entries carry
    // the new flags, the notes are committed, the audit written and the
    // applied keys gone from the pending changes. Otherwise the database's
    // message, and nothing changed: entries, notes, audit and every pending
    // mark stay as they were.
    QString Aplica(const TPlanoAplicacao &plano);

    // The audit records of the log list, through log, on c (joins the
    // caller's transaction).
    static void GravaLog(Connection &c, const TListaLogConciliacao &lista, TLogEvent &log);

private:
    void aplicaNaTransacao(const TPlanoAplicacao &plano);
    void progresso(const QString &rotulo, int posicao, int maximo) const;

    Connection &m_c;
    TStringList_CentralConciliacao &m_pendentes;
    TZORV_EMPRESAS_TOBSMGR *m_notas;
    TLogEvent *m_log = nullptr;
    Progresso m_progresso;
};

} // namespace zorv
