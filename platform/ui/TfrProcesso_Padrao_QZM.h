#pragma once
// The process bases: a screen that gathers options in pnCadastro_Padrao and
// runs one process when the user confirms (spOK, "Confirmar", Page Down).
// TfrProcesso_Empresa_Padrao_QZM adds the company edit and the branch
// selector above the panel.
//
// Creation: FormCreate runs CreateDAO, where the subclass creates the
// managers the process uses (controls are built in the constructor).
//
// Confirming (spOKClick / ExecutaProcesso) runs, in this order, and stops at
// the first step that says no:
//   1. PodeIniciarProcesso      false stops (the base's: GetInconsistencia,
//                               the validation hook, must find nothing);
//   2. the question             when GetPerguntaConfirmaProcesso is true,
//                               GetMsgConfirmacaoProcesso is asked Yes/No
//                               through the dialog service; No stops;
//   3. GetProcesso              the last check (it may ask its own question);
//                               false stops;
//   4. InicioProcesso, ChamaProcesso, SelectProcesso, Processo, FimProcesso,
//      PosicionaFocus;
//   5. when CloseAfterExecute answers true, the screen closes.
// While a run is going on, the confirm button is disabled, a second confirm
// is ignored and the screen cannot be closed.
//
// Permission (TfrSimples_QZM): running the process changes data, so spOK
// and ExecutaProcesso need pmAlterar; without it the button stays disabled
// (also after a run) and a run asked for otherwise is refused with the
// user's name followed by ", você não tem permissão para executar este
// processo.".
//
// Failures. An exception in any step stops the run there: the steps after
// it do not run - FimProcesso and PosicionaFocus included, since the end
// step is where a screen reports success - and the message is shown through
// the dialog service as an error: GetMsgErroProcesso, a line break and the
// exception's text (the service interprets the "^" and "~" markers).
// AbortaProcesso() stops the run silently (the screen has already told the
// user why). Whatever the outcome, the base's own cleanup runs: the progress
// window opened with AbreStatusProcesso is always closed and the confirm
// button enabled again. In a background task, where the dialog service
// raises, the task's exception goes out of ExecutaProcesso unchanged.
//
// Keys (when the focused control does not use them): Enter moves to the
// next control, Page Down confirms, Esc closes.
//
// Also at hand: the entry-lock component BloqueioLancamento_Padrao_QZM
// (system tsZorvanta; the company variant binds it to edCODEMP) and the
// inconsistency list Inconsistencias_QZM, for the steps to use.
//
// The company variant (TfrProcesso_Empresa_Padrao_QZM) puts a company bar
// above pnCadastro_Padrao: "Empresa:" edCODEMP (TEdit_Codigo_Search_ZorvantA,
// kind tcEmpresas, its name in pnDESCEMP), and the toolbar button spFiliais
// with the branch selector SelecionaFiliais bound to edCODEMP. On show an
// empty edCODEMP takes the host's current company (WP_EMPRESA). Its
// PodeIniciarProcesso refuses, before anything of the subclass runs, an
// empty company ("Informe a empresa.") and one the company edit does not
// accept (the edit's own message), putting the focus on edCODEMP. spFiliais
// opens the branch chooser; FEmpresas() gives the ticked companies.

#include "platform/db/TLogEvent.h"
#include "platform/rtl/Excecao.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QString>

#include <exception>
#include <memory>

class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zorv {

class TBloqueioLancamento_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TInconsistencias_QZM;
class TSelecionaFiliais_QZM;
class TfrStatusProcesso;
class Toolbar;

// Thrown by AbortaProcesso: ends the run without a message.
class EAbortaProcesso : public EZorvanta {
public:
    EAbortaProcesso() : EZorvanta(QStringLiteral("processo interrompido")) {}
};

class TfrProcesso_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrProcesso_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrProcesso_Padrao_QZM() override;

    // The confirm sequence above; true when every step ran.
    bool ExecutaProcesso();
    bool EmExecucao() const { return m_executando; }
    // The progress window of the run, or null.
    TfrStatusProcesso *StatusProcesso() const { return m_status.get(); }

    // The button handlers (a subclass's override calls the inherited one).
    virtual void spOKClick();
    virtual void spCancelarClick();
    // The query button, hidden until a subclass shows it; the base does nothing.
    virtual void spConsultaClick() {}
    void RecusaPermissao(int permissao) override;

    // --- controls ------------------------------------------------------------
    Toolbar *tlbProcesso = nullptr;
    QToolButton *spOK = nullptr;
    QToolButton *spOk = nullptr;          // the same button as spOK
    QToolButton *spConfirmar = nullptr;   // the same button as spOK
    QToolButton *spConsulta = nullptr;
    // The task write-off configuration and its separator: hidden; the
    // scheduler's part.
    QToolButton *spConfigBaixaTarefa = nullptr;
    QWidget *spSeparadorConfigBaixaTarefa = nullptr;
    QToolButton *spCancelar = nullptr;
    // Where the subclass's controls go.
    QFrame *pnCadastro_Padrao = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_Padrao_QZM = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

    // Stops the run without a message.
    [[noreturn]] static void AbortaProcesso() { throw EAbortaProcesso(); }

protected:
    // --- the process's steps -------------------------------------------------
    virtual void CreateDAO() {}
    virtual bool PodeIniciarProcesso();
    // The validation hook of PodeIniciarProcesso: true when something is
    // wrong (the hook has told the user what).
    virtual bool GetInconsistencia() { return false; }
    virtual bool GetPerguntaConfirmaProcesso() { return true; }
    virtual QString GetMsgConfirmacaoProcesso();
    virtual bool GetProcesso() { return true; }
    virtual void InicioProcesso() {}
    virtual void ChamaProcesso() {}
    virtual void SelectProcesso() {}
    virtual void Processo() {}
    // The base closes the progress window (a subclass that reports success
    // calls it first, so the message shows over a quiet screen).
    virtual void FimProcesso();
    // The base puts the focus on the first control of pnCadastro_Padrao
    // that takes it.
    virtual void PosicionaFocus();
    // The text before the exception's message when a step fails.
    virtual QString GetMsgErroProcesso();
    // True: the screen closes after a run that completed.
    virtual bool CloseAfterExecute() { return false; }
    // False keeps the screen open when the user closes it.
    virtual bool PodeFecharForm() { return true; }
    // Whether the screen takes part in the scheduler's task write-off step.
    virtual bool ExecutaBaixaTarefa() { return false; }

    // Opens the run's progress window (kinds of TfrStatusProcesso); the base
    // closes it at the end of the run in every case.
    TfrStatusProcesso *AbreStatusProcesso(int kind, const QString &caption = QString());
    void FechaStatusProcesso();

    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormKeyDown(QKeyEvent *event) override;

    QVBoxLayout *LayoutTela() const { return m_layout; }
    // The run's audit record, for the steps to fill and write.
    TLogEvent FLogEvent;
    // The separator before spCancelar: a screen's own buttons go before it
    // (tlbProcesso->MoveBefore(button, SeparadorCancelar())).
    QWidget *SeparadorCancelar() const { return m_separadorCancelar; }

private:
    bool executa();

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_separadorCancelar = nullptr;
    std::unique_ptr<TfrStatusProcesso> m_status;
    bool m_executando = false;
};

class TfrProcesso_Empresa_Padrao_QZM : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrProcesso_Empresa_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrProcesso_Empresa_Padrao_QZM() override;

    // The branch chooser (spFiliais).
    virtual void spFiliaisClick();
    // The ticked companies "1,2,3" (the company alone when the user
    // unticked everything); empty without a valid company.
    QString FEmpresas() const;

    QFrame *pnEmpresa = nullptr;
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QToolButton *spFiliais = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;

protected:
    bool PodeIniciarProcesso() override;
    void FormShow() override;
};

} // namespace zorv
