#pragma once
// TEdit_Date_Padrao_QZM: the date edit of the framework, a QLineEdit with an
// input mask (TFieldsContainer binds it as a line edit: ltDate reads
// "dd/MM/yyyy"). Three kinds:
//
//   tdData        full date   "dd/mm/aaaa"   mask "99/99/9999;_"
//   tdReferencia  month       "mm/aaaa"      mask "99/9999;_"
//   tdAno         year        "aaaa"         mask "9999;_"
//
// GetData() gives a QDate: a month gives its first day, or its last day when
// the edit is a final edit (EditDataFinal, or given an initial edit with
// setEditInicial); a year gives 1 January, or 31 December with UltimoDiaAno
// (or as a final edit). A blank or impossible date gives a null QDate.
//
// Typing shortcuts (applied when the edit is left, or by Completar()):
//   - only the day ("15")                 -> that day of the current month and year;
//   - day and month ("15/03")             -> in the current year;
//   - a two-digit year ("15/03/24")       -> 2000-2049 for 00-49, 1950-1999 for 50-99;
//   - only the month of a month edit      -> in the current year;
//   - "+" / "-"                           -> one day (month, year) later / earlier;
//     on a blank edit they start from today.
// "The current" date comes from the clock, or from SetHoje() in tests.
//
// Leaving forwards (Tab, Enter, down arrow) with getValidar() on checks the
// date: an impossible date ("Data inválida.") or a final date before the
// initial one ("A data final não pode ser anterior à data inicial.") is
// reported through the dialog service and the focus returns to the edit.
// A blank edit is accepted unless SetAceitaVazio(false). Leaving backwards,
// with Escape or the mouse never complains. Then the signal OnExit(kind).

#include "platform/ui/ControlExit.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

namespace zorv {

enum TTipoData { tdData = 0, tdReferencia = 1, tdAno = 2 };

class TEdit_Date_Padrao_QZM : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_Date_Padrao_QZM(QWidget *parent = nullptr);
    explicit TEdit_Date_Padrao_QZM(TTipoData kind, QWidget *parent = nullptr);

    TTipoData TipoData() const { return m_tipo; }
    // Changing the kind keeps the date when it has one.
    void SetTipoData(TTipoData kind);

    // --- value --------------------------------------------------------------------
    QDate GetData() const;
    // A null date clears the edit.
    void SetData(const QDate &date);
    // The text without mask characters ("" when blank).
    QString Texto() const;
    bool IsBlank() const;
    // yyyymm of the date (0 when none).
    int GetData_AnoMesBD() const;
    void SetData_AnoMesBD(int anoMes);
    int GetData_Ano() const;   // 0 when none
    // 'MM/DD/YYYY', "mm/aaaa", "aaaa-mm-dd", "dd/mm/aaaa" or "ddmmaaaa";
    // empty when there is no date.
    QString GetData_Americano() const;
    QString GetData_MesAno_ComBarra() const;
    QString GetData_AnoMesDia() const;
    QString GetData_DiaMesAno(bool comBarras = true) const;

    // --- checks -------------------------------------------------------------------
    // True when the text is a possible date (blank counts when AceitaVazio)
    // and, for a final edit, not before its initial edit. With mostrar, a
    // failure is reported through the dialog service.
    bool ValidaData(bool mostrar = false);
    // The reason ValidaData failed, empty when it passed.
    QString MensagemValidacao() const;
    // Whether leaving forwards validates (default true).
    bool getValidar() const { return m_validar; }
    void setValidar(bool on) { m_validar = on; }
    bool GetAceitaVazio() const { return m_aceitaVazio; }
    void SetAceitaVazio(bool on) { m_aceitaVazio = on; }

    // --- ranges --------------------------------------------------------------------
    bool EditDataFinal() const { return m_final; }
    void SetEditDataFinal(bool on) { m_final = on; }
    bool UltimoDiaAno() const { return m_ultimoDiaAno; }
    void SetUltimoDiaAno(bool on) { m_ultimoDiaAno = on; }
    // Makes this the final edit of a range that starts at inicial.
    void setEditInicial(TEdit_Date_Padrao_QZM *inicial);
    TEdit_Date_Padrao_QZM *getEditInicial() const { return m_inicial.data(); }

    // --- typing ---------------------------------------------------------------------
    // Applies the shortcuts above to the text; false when it cannot be made a date.
    bool Completar();
    // One day / month / year (by kind) later or earlier.
    void Incrementar(int passos);
    // "Today" for the shortcuts (a null date restores the clock).
    static void SetHoje(const QDate &date);
    static QDate Hoje();

    // --- entering and leaving ---------------------------------------------------------
    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);
    // The date was checked on leaving: ok tells the result.
    void validated(bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void init(TTipoData kind);
    void onLeaving(TExitKind kind);
    // The date the text stands for (null when impossible or blank).
    QDate parse(bool *blank, bool *possible) const;

    ControlExit *m_exit = nullptr;
    TTipoData m_tipo = tdData;
    bool m_validar = true;
    bool m_aceitaVazio = true;
    bool m_final = false;
    bool m_ultimoDiaAno = false;
    QPointer<TEdit_Date_Padrao_QZM> m_inicial;
    QString m_mensagem;
};

} // namespace zorv
