#pragma once
// TBloqLanMGR: period locks (closed periods) of the companies.
//
// A lock (TBLOQLAN_EMPRESA, code BDCODBLE) closes a period of one company,
// BDDATAINICIAL to BDDATAFINAL. By default it covers everything; four lists
// narrow it, each only when it holds rows:
//   - TBLOQLAN_EMPRESA_RECURSO: the lockable screens (TBLOQLAN) it covers;
//   - TBLOQLAN_EMPRESA_USUARIO: the users it holds back (others pass);
//   - TBLOQLAN_EMPRESA_CONTA: the accounts (BDCODTPLA of the company's chart);
//   - TBLOQLAN_EMPRESA_TERCEIRO: the participants.
//
// The lock test (ExisteBloqueio, behind the entry-lock component
// TBloqueioLancamento_QZM) asks about a period of some companies, and
// optionally a screen, a user, accounts and a participant. What the question
// leaves open counts as "any": a lock on some accounts stops a question that
// names no account, since the work asked about may touch them. A lock
// applies when its company is asked about, its period overlaps the one
// asked, and each of its lists is empty or meets the question.

#include "platform/db/TDAOFactory.h"
#include "platform/accounting/TBloqLanMGR_Dados.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// The question of the lock test.
struct TFiltroBloqueio {
    QList<int> empresas;   // at least one
    QDate dataInicial;     // the period asked about (one day: both the same)
    QDate dataFinal;
    QString tela;          // screen name as TBLOQLAN.BDRECURSO knows it ("frLancamento"); empty: any
    int sistema = 0;       // system of the screen (4 accounting); 0: any
    int usuario = 0;       // 0: any user
    QList<int> contas;     // empty: any account
    int participante = -1; // -1: any; 0: the work has no participant
    QList<int> participantes; // when not empty, in place of participante: the work's participants
};

// A new lock.
struct TNovoBloqueio {
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QList<int> recursos;      // BDCODBLQ of TBLOQLAN; empty: every screen
    QList<int> usuarios;      // empty: every user
    QList<int> contas;        // empty: every account
    QList<int> participantes; // empty: every participant
    QString motivo;
};

// A lock found by the test.
struct TBloqueioEncontrado {
    int codigo = 0;
    int empresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QString motivo;
};

class TBloqLanMGR : public TDAOFactory {
    Q_OBJECT
public:
    // The accounting system in TSISTEMA (2 payroll, 3 fiscal).
    static constexpr int kSistemaContabil = 4;

    TBloqLanMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                const QString &tableName = QStringLiteral("TBLOQLAN_EMPRESA"), TDataBaseType dbType = dtFireBird,
                TTypePost typePost = tpTable, const QString &keyField = QString());

    // On the template "tbTBloqLan" of dmQZM (editing) or dmQZMConsulta.
    static TBloqLanMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the locks that apply to the question (columns of TBLOQLAN_EMPRESA),
    // by company, start and code; true when there is any.
    bool getBloqueio(const TFiltroBloqueio &filtro);

    // Writes a lock with its lists in one transaction, with its audit record,
    // and returns its code. Throws std::invalid_argument (nothing written) for
    // a company below 1, a missing date or a period that ends before it starts.
    static int Bloquear(Connection &c, const TNovoBloqueio &bloqueio);
    // Removes a lock with its lists; false when there was none of that code.
    static bool Desbloquear(Connection &c, int codigo);

    // The locks that apply to the question, by company, start and code.
    static std::vector<TBloqueioEncontrado> Bloqueios(Connection &c, const TFiltroBloqueio &filtro);
    // The lock test: true when some lock applies. mensagem receives the
    // sentence that tells the user about the first lock found.
    static bool ExisteBloqueio(Connection &c, const TFiltroBloqueio &filtro, QString *mensagem = nullptr);
    // The sentence for a lock found.
    static QString MensagemBloqueio(const TBloqueioEncontrado &bloqueio);

    // The check of a write to the books: may entries of these accounts and
    // participants (none: entries without participant) be written in this
    // period of the company, on that screen, by that user (0: the logged-in
    // one)? Returns the reason of the refusal — a lock, or the period's
    // archived bookkeeping — or an empty text when the write may go on.
    static QString VerificaPeriodoLancamento(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                             const QList<int> &contas, const QList<int> &participantes,
                                             const QString &tela = QStringLiteral("frLancamento"), int usuario = 0);

    // --- automatic locks and the lock report (TBloqLanMGR_Automatico.cpp) ---
    // Holds back, until the caller's transaction ends, every other session
    // that takes the same company's turn: the check for an existing lock and
    // the new lock then see each other's work. Needs an open Transaction.
    static void TravaEmpresa(Connection &c, int empresa);
    // The first lock of the company (whatever it covers) whose period
    // touches inicio..fim; nothing when none does.
    static std::optional<TBloqueioEncontrado> BloqueioNoPeriodo(Connection &c, int empresa, const QDate &inicio,
                                                                const QDate &fim);
    // Writes a lock of the company for the period over the checked screens
    // of menus (items with a CODBLQ) and the checked users of usuarios
    // (items with a CodUsuario), through Bloquear; codigo receives its code.
    // Refuses (std::invalid_argument, nothing written) lock data that names
    // no user: an empty user list would hold back every user.
    static void ProcessoBloquear(Connection &c, int empresa, const QDate &inicio, const QDate &fim,
                                 const TDadosBloqueio &menus, const TDadosBloqueio &usuarios, int &codigo,
                                 const QString &motivo = QString());
    // The rows of the lock report, one per lock and screen it covers, in
    // this manager's dataset: the locks of the company (0: every one) that
    // touch the period (an empty date leaves that side open), of the system
    // (-1: any) and the screen (0: any). With usuarios, the users and
    // groups each lock holds back as well. Columns: BDCODBLE, BDCODEMP,
    // BDNOMEMP, BDDATAINICIAL, BDDATAFINAL, BDNOMUSU (who locked),
    // BDDATAHORA, BDMOTIVO, BDNOMSIS, BDTELA, BDUSUARIOS, BDGRUPOS.
    void getRelatorio(int empresa, const QDate &dataInicial, const QDate &dataFinal, int sistema, int tela,
                      bool usuarios);
    // The scheduler's runs of the automatic locks due on a day: for each
    // configuration (ZORV_CONFIG_BLOQUEIO_AUTO) whose day is that day (the
    // month's last day when the month is shorter) and whose first month is
    // not after the month before it, each of its companies, with the first
    // day of that month before (the task's "cod_empresa" and "data_bloq").
    struct TExecucaoBloqueioAutomatico {
        int empresa = 0;
        QDate dataBloq;
    };
    static std::vector<TExecucaoBloqueioAutomatico> ExecucoesBloqueioAutomatico(Connection &c, const QDate &dia);

private:
    // The statement of the question and its values.
    static QString consulta(const TFiltroBloqueio &filtro, QVariantList &params);
};

} // namespace zorv
