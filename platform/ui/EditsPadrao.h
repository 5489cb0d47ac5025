#pragma once
// The framework's plain edits: text, folder/file, complement memo with
// variables, account classification, and the currency caption. Each edit
// knows how it was entered and left (ControlExit.h).

#include "platform/rtl/Currency.h"
#include "platform/ui/ControlExit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVector>

#include <functional>

namespace zorv {

// A one-line text edit. With SetUpperCase(true) what is typed turns to
// capitals as it is typed.
class TEdit_String_Padrao : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_String_Padrao(QWidget *parent = nullptr);

    bool UpperCase() const { return m_upper; }
    void SetUpperCase(bool on);
    QString Texto() const { return text(); }
    void SetTexto(const QString &t) { setText(t); }

    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    ControlExit *m_exit = nullptr;
    bool m_upper = false;
};

// A folder or file name with a button that opens the chooser (F3 does the
// same). The chooser is a hook (SetEscolher) that tests replace; the default
// is Qt's own (non-native) file dialog when a display exists, and nothing
// without one. Leaving forwards with getValidar() checks the name: a folder
// to open must exist ("A pasta "X" não existe."), a folder to save in must
// exist or, with SetCriarPasta(true), is created; a file to open must exist;
// a file to save needs its folder. A blank name passes unless
// SetAceitaVazio(false). A failure is reported through the dialog service
// and the focus returns.
enum TTipoDiretorio { todAbrirPasta, todSalvarPasta, todAbrirArquivo, todSalvarArquivo };

class TEdit_Diretorio_Padrao_QZM : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_Diretorio_Padrao_QZM(QWidget *parent = nullptr);

    TTipoDiretorio Tipo() const { return m_tipo; }
    void SetTipo(TTipoDiretorio tipo) { m_tipo = tipo; }
    // File dialogs' filter, e.g. "Arquivos texto (*.txt)".
    QString Filtro() const { return m_filtro; }
    void SetFiltro(const QString &filtro) { m_filtro = filtro; }
    QString Titulo() const { return m_titulo; }
    void SetTitulo(const QString &titulo) { m_titulo = titulo; }
    bool getValidar() const { return m_validar; }
    void setValidar(bool on) { m_validar = on; }
    bool GetAceitaVazio() const { return m_aceitaVazio; }
    void SetAceitaVazio(bool on) { m_aceitaVazio = on; }
    bool GetCriarPasta() const { return m_criarPasta; }
    void SetCriarPasta(bool on) { m_criarPasta = on; }

    QString Diretorio() const { return text().trimmed(); }
    void SetDiretorio(const QString &path) { setText(path); }

    // Opens the chooser; true when a name was chosen (it is then the text).
    bool Escolher();
    // Checks the name (see above); with mostrar the failure goes to the dialog service.
    bool Validar(bool mostrar = false);
    QString MensagemValidacao() const { return m_mensagem; }

    // The chooser: (edit, current name) -> chosen name, empty for none.
    using Chooser = std::function<QString(TEdit_Diretorio_Padrao_QZM &, const QString &atual)>;
    static void SetEscolher(Chooser chooser);

    QAction *Botao() const { return m_botao; }
    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);
    void validated(bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onLeaving(TExitKind kind);

    ControlExit *m_exit = nullptr;
    QAction *m_botao = nullptr;
    TTipoDiretorio m_tipo = todAbrirPasta;
    QString m_filtro;
    QString m_titulo;
    bool m_validar = true;
    bool m_aceitaVazio = true;
    bool m_criarPasta = false;
    QString m_mensagem;
};

// A complement memo whose text may name variables that other controls of
// the screen fill. A variable is written between '#': "Pagamento NF #DCTO#
// a #FORNECEDOR#". Names are letters, digits and '_' (compared ignoring
// case); "##" writes one '#'; a name that is not registered, or a lone '#',
// stays as typed.
//
//     edCOMPL->EditsComplemento().Add("DCTO", edDCTO);
//     edCOMPL->EditsComplemento().Add("D", edDEBITO, [](const auto &item) { return contaDe(item); });
//     QString texto = edCOMPL->GetTextoSubstituido();
//
// The value of a variable is what its OnAlterando handler returns; without
// a handler, its control's text (a line edit's text, a combo's current
// text, a memo's plain text, a label's text, a check box's "Sim"/"Não").
// With SetSubstituirAoSair(true), leaving the memo forwards replaces the
// variables in place. Enter makes a new line; Tab leaves.
class TEditComplementoItem {
public:
    QString Variavel;
    QPointer<QWidget> Controle;
    std::function<QString(const TEditComplementoItem &)> OnAlterando;

    // The value the variable stands for now.
    QString Valor() const;
};

class TEditsComplemento {
public:
    TEditComplementoItem &Add(const QString &variavel, QWidget *controle,
                              std::function<QString(const TEditComplementoItem &)> onAlterando = {});
    const TEditComplementoItem *Find(const QString &variavel) const;
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const QVector<TEditComplementoItem> &Items() const { return m_items; }
    // The text with every registered variable replaced (see above).
    QString Substituir(const QString &texto) const;

private:
    QVector<TEditComplementoItem> m_items;
};

class TEdit_Memo_Complemento_QZM : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TEdit_Memo_Complemento_QZM(QWidget *parent = nullptr);

    TEditsComplemento &EditsComplemento() { return m_edits; }
    const TEditsComplemento &EditsComplemento() const { return m_edits; }
    QString Texto() const { return toPlainText(); }
    void SetTexto(const QString &t) { setPlainText(t); }
    QString GetTextoSubstituido() const { return m_edits.Substituir(toPlainText()); }
    // Replaces the variables in the text itself.
    void SubstituirVariaveis();
    // The names of the variables the text uses (registered or not), in order.
    QStringList VariaveisUsadas() const;

    // The longest text accepted (0: no limit); longer typing is cut.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int n);
    bool GetSubstituirAoSair() const { return m_substituirAoSair; }
    void SetSubstituirAoSair(bool on) { m_substituirAoSair = on; }

    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    void enforceMax();

    ControlExit *m_exit = nullptr;
    TEditsComplemento m_edits;
    int m_maxLength = 0;
    bool m_substituirAoSair = false;
};

// An account classification ("1.1.01.001") typed against the chart's mask,
// where each '9' is a digit and '.' separates the levels ("9.9.99.999").
// The points are put in as the digits are typed; a code need not exist in
// the chart (this edit types new classifications too). Without a mask any
// digits and points are taken as typed.
class TEdit_Classificacao_Zorvanta : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_Classificacao_Zorvanta(QWidget *parent = nullptr);

    QString Mascara() const { return m_mascara; }
    // Reformats the text to the new mask.
    void SetMascara(const QString &mascara);
    // The digits laid out over the mask ("11011" with "9.9.99.999" -> "1.1.01.1").
    static QString Formatar(const QString &digitos, const QString &mascara);

    QString GetClassificacao() const { return text(); }
    void SetClassificacao(const QString &c);
    // The number of levels typed (0 when blank).
    int Nivel() const;
    // Every level of the mask is complete.
    bool Completa() const;
    // The classification one level up ("1.1.01" -> "1.1"), empty at the top.
    QString GetNivelAcima() const;

    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);

private:
    void onEdited(const QString &t);

    ControlExit *m_exit = nullptr;
    QString m_mascara;
};

// A caption that shows a value of money ("1.234,56", right-aligned; a
// negative value in red).
class TDBText_Padrao_QZM : public QLabel {
    Q_OBJECT
public:
    explicit TDBText_Padrao_QZM(QWidget *parent = nullptr);

    void SetValorCurr(Currency valor, int decimais = 2);
    Currency GetValorCurr() const { return m_valor; }
    void Limpar();

private:
    Currency m_valor;
};

} // namespace zorv
