#pragma once
// TBloqueioLancamento_QZM: the entry-lock component of a screen. Bound to
// the screen's company edit, date edits and account edits, it asks the
// period locks (TBloqLanMGR) whether the work about to be done may touch
// the books, and tells the user itself when it may not.
//
//     BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
//     BloqueioLancamento_QZM->SetEditEmpresa(edCODEMP);
//     BloqueioLancamento_QZM->SetEditData(dtDATA);
//     BloqueioLancamento_QZM->AddConta(edDebito, participanteDebito);
//     BloqueioLancamento_QZM->AddConta(edCredito, participanteCredito);
//     if (BloqueioLancamento_QZM->Execute(true, 1, true)) return;   // locked
//
// Every form of Execute answers true when the work is locked, and lands on
// the one check Verificar(TVerificacaoBloqueio):
//   Execute(verificaContas, tipoLancamento, novo)       the bound controls
//   Execute(empresa, inicio, fim, contas, tipo, novo)   values
//   Execute(empresa, inicio, fim, debito, credito, tipo, novo)
//   Execute(tela, empresa, inicio, fim, nomeTela, usuario, sistema,
//           mostrarEmpresa, contas, centroCusto, …, participante, …)
//   Execute(empresa, usuario, nomeTela, inicio, fim)
//
// What is asked. A lock applies to a company and a period and may be
// narrowed to screens, users, accounts and participants (TBloqLanMGR.h).
// The work asked about is the company, the period, the screen (Tela(), by
// default the owner screen's name: "frLancamento"), the user (by default
// the logged-in one), the system (Sistema, 4 by default) and the accounts
// and participants:
//   - accounts named: locks of other accounts do not stop the work;
//   - no account named: the work may touch any account, so a lock on some
//     accounts stops it too;
//   - Execute(false, …) on the controls (the accounts are still being
//     typed, the screen checks them again on confirming): only locks that
//     cover every account and every participant stop;
//   - participants: a code above 0 with an account names the participant
//     of that side; 0 says the side has none; -1 (the single account edit,
//     or a value form without a participant) leaves it open.
// A company code below 1 or a missing date asks nothing: the answer is
// false (the screen's own checks refuse such input).
//
// The entry type and the new-entry flag of the short forms, the cost centre
// and the flags of the long form do not narrow any lock of this system;
// they are accepted so every caller's argument list lands here.
//
// When a lock is found, FMensagemBloqueio holds the sentence and
// MotivoBloqueio() the reason (mbPeriodoBloqueado 1; mbZeramento 4 when the
// period-end subsystem reports a closing through SetVerificacaoZeramento).
// Then, in order:
//   - ContabilizaPeriodoFechado on: the work may post in closed periods;
//     the answer is false and nothing is shown;
//   - the sentence is reported when ShowMessages is on: as a warning through
//     the dialog service (tmbMensagem), or as a line of the inconsistency
//     list (tmbInconsistencia: an error line when the lock stops the work,
//     attention otherwise);
//   - the answer is true when BloqueiaProcesso is on (the default); with it
//     off the lock is only reported and the answer is false.
// ShowEmpresa adds the company's code and name to the sentence.

#include "platform/services/VerificacaoBloqueio.h"

#include <QDate>
#include <QList>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace zorv {

class Connection;
class TInconsistencias_QZM;

class TBloqueioLancamento_QZM : public QObject, public TVerificadorBloqueio {
    Q_OBJECT
public:
    explicit TBloqueioLancamento_QZM(QObject *owner = nullptr, Connection *connection = nullptr);
    ~TBloqueioLancamento_QZM() override;

    void SetConnection(Connection *connection) { m_connection = connection; }

    // --- bindings -----------------------------------------------------------------
    void SetEditEmpresa(QLineEdit *edit) { m_empresa = edit; }
    QLineEdit *EditEmpresa() const { return m_empresa; }
    // Dates: the framework's date edit (GetData), a line edit with dd/mm/yyyy
    // or mm/yyyy, or a QDateEdit. Without a final edit the initial is both.
    void SetEditData(QWidget *edit) { m_dataInicial = edit; }
    void SetEditDataInicial(QWidget *edit) { m_dataInicial = edit; }
    void SetEditDataFinal(QWidget *edit) { m_dataFinal = edit; }
    // The single account edit (no participant known); null removes it.
    void SetEditConta(QLineEdit *edit) { m_conta = edit; }
    QLineEdit *EditConta() const { return m_conta; }
    // The account list: an account edit with the participant of that side
    // (0 none).
    void AddConta(QLineEdit *edit, int participante = 0);
    void ClearContas() { m_contas.clear(); }

    // --- properties -----------------------------------------------------------------
    // The screen name the locks know ("frLancamento"); empty: the owner's.
    void SetTela(const QString &tela) { m_tela = tela; }
    QString Tela() const;
    // 0: the logged-in user.
    void SetUsuario(int usuario) { m_usuario = usuario; }
    int Sistema() const { return m_sistema; }
    void SetSistema(int sistema) { m_sistema = sistema; }
    bool ShowMessages() const override { return m_showMessages; }
    void SetShowMessages(bool on) override { m_showMessages = on; }
    bool ShowEmpresa() const { return m_showEmpresa; }
    void SetShowEmpresa(bool on) { m_showEmpresa = on; }
    bool BloqueiaProcesso() const { return m_bloqueiaProcesso; }
    void SetBloqueiaProcesso(bool on) { m_bloqueiaProcesso = on; }
    bool ContabilizaPeriodoFechado() const { return m_contabilizaFechado; }
    void SetContabilizaPeriodoFechado(bool on) { m_contabilizaFechado = on; }
    int TipoMensagem() const { return m_tipoMensagem; }
    void SetTipoMensagem(int tipo) { m_tipoMensagem = tipo; }
    // The list of tmbInconsistencia (not owned).
    void SetInconsistencias(TInconsistencias_QZM *lista);
    TInconsistencias_QZM *Inconsistencias() const;

    // --- the check --------------------------------------------------------------------
    bool Execute(bool verificaContas, int tipoLancamento = 0, bool novoLancamento = false);
    bool Execute(int empresa, const QDate &dataInicial, const QDate &dataFinal, const QList<int> &contas,
                 int tipoLancamento = 0, bool novoLancamento = false);
    bool Execute(int empresa, const QDate &dataInicial, const QDate &dataFinal, int debito, int credito,
                 int tipoLancamento, bool novoLancamento = false);
    bool Execute(QObject *tela, int empresa, const QDate &dataInicial, const QDate &dataFinal, const QString &nomeTela,
                 int usuario, int sistema = tsZorvanta, bool mostrarEmpresa = false, const QList<int> &contas = {},
                 int centroCusto = 0, bool opcao1 = false, const QString &opcao2 = QString(), bool opcao3 = false,
                 int participante = -1, bool opcao4 = false);
    bool Execute(int empresa, int usuario, const QString &nomeTela, const QDate &dataInicial, const QDate &dataFinal);
    bool Verificar(const TVerificacaoBloqueio &pergunta) override;
    QString MensagemBloqueio() const override { return FMensagemBloqueio; }

    // The text and reason of the last lock found ("" / mbNenhum when the
    // last check found none).
    QString FMensagemBloqueio;
    int MotivoBloqueio() const { return m_motivo; }

    // Whether a year-end closing of the company (its key) may no longer be
    // undone; false unless the period-end subsystem answers.
    bool getZeramentoBloqueado(QObject *tela, int empresa, qint64 chaveZeramento);

    // The period-end subsystem tells the framework about closings:
    //   periodo: the sentence when a closing of the company covers the period
    //            (reason mbZeramento), "" otherwise;
    //   bloqueado: whether a closing may no longer be undone.
    struct TVerificacaoZeramento {
        std::function<QString(Connection &, int empresa, const QDate &inicio, const QDate &fim)> periodo;
        std::function<bool(Connection &, int empresa, qint64 chaveZeramento)> bloqueado;
    };
    static void SetVerificacaoZeramento(TVerificacaoZeramento verificacao);

    // The date a date control stands for (null when none).
    static QDate DataDe(const QWidget *edit, bool final = false);

private:
    struct ContaEdit {
        QPointer<QLineEdit> edit;
        int participante = 0;
    };

    Connection &conexao() const;
    void reportar(const QString &texto, bool bloqueia);

    Connection *m_connection = nullptr;
    QPointer<QLineEdit> m_empresa;
    QPointer<QWidget> m_dataInicial;
    QPointer<QWidget> m_dataFinal;
    QPointer<QLineEdit> m_conta;
    std::vector<ContaEdit> m_contas;
    QString m_tela;
    int m_usuario = 0;
    int m_sistema = tsZorvanta;
    bool m_showMessages = true;
    bool m_showEmpresa = false;
    bool m_bloqueiaProcesso = true;
    bool m_contabilizaFechado = false;
    int m_tipoMensagem = tmbMensagem;
    QPointer<TInconsistencias_QZM> m_inconsistencias;
    int m_motivo = mbNenhum;
};

} // namespace zorv
