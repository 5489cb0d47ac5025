#pragma once
// TEdit_Formula_QZM: the edit of a formula text (a formula line's BDDESCFOR,
// a print condition). Text is kept in upper case. Its kind says which
// function dialog its edit button opens and how its text is validated:
//   tfsContabilFormulasSaldo  balance formulas of a formula plan: the button
//                             opens "TfrConfiguracaoFormulasContabilFormulasSaldo"
//                             (owner: this edit), which writes a function
//                             call at the cursor;
//   tfsNenhum                 no dialog (a print condition).
// Master edits (not owned): [0] the plan edit, [1] the line-code edit; the
// validation reads the plan, its chart and the line from them.
//
// Valida() checks the text through the evaluator (TParserZorvanta::ValidaFormula
// by default; SetValidador replaces it, e.g. in tests). A mistake is shown
// through the dialog service as "Fórmula inválida na posição <n>: <message>",
// the cursor is put at that position and the edit takes the focus; Valida()
// then gives false. An empty text is valid.

#include <QList>
#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QAbstractButton;

namespace zorv {

enum TTipoFormulaSistema { tfsNenhum = 0, tfsContabilFormulasSaldo = 1 };

// A mistake found in a formula: 1-based position and text; position 0 and
// an empty text mean none.
struct TErroTextoFormula {
    int posicao = 0;
    QString mensagem;
    bool valido() const { return posicao == 0 && mensagem.isEmpty(); }
};

class TEdit_Formula_QZM : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TEdit_Formula_QZM(QWidget *parent = nullptr);

    TTipoFormulaSistema TipoFormula() const { return m_tipo; }
    void SetTipoFormula(TTipoFormulaSistema tipo) { m_tipo = tipo; }
    // The class of the function dialog of the kind (empty for tfsNenhum).
    QString ClasseDialogo() const;

    // Master edits, in order: the plan edit, then the line-code edit.
    void SetEditsMaster(const QList<QWidget *> &masters);
    QList<QWidget *> EditsMaster() const;
    QWidget *EditMaster(int i) const;
    // The integer value of a master (0 when missing or not a number).
    int ValorMaster(int i) const;

    // The chart whose accounts the text may name (0: any); set by the screen.
    int PlanoContas() const { return m_planoContas; }
    void SetPlanoContas(int plano) { m_planoContas = plano; }

    // The button that opens the function dialog. Not owned.
    void SetBotaoEditar(QAbstractButton *botao);
    QAbstractButton *BotaoEditar() const { return m_botao.data(); }
    // Opens the function dialog of the kind; null for tfsNenhum.
    QWidget *AbreDialogo();

    QString Texto() const { return toPlainText(); }
    void SetTexto(const QString &texto) { setPlainText(texto.toUpper()); }
    // Writes text at the cursor (a function call from the dialog).
    void InsereTexto(const QString &texto);

    // The validation in use: (text, this edit) -> the first mistake.
    using Validador = std::function<TErroTextoFormula(const QString &texto, const TEdit_Formula_QZM &edit)>;
    void SetValidador(Validador v) { m_validador = std::move(v); }
    // The first mistake of the text (none when valid), without messages.
    TErroTextoFormula Verifica() const;
    // See above: shows the mistake and gives false.
    bool Valida();
    static QString MensagemErro(const TErroTextoFormula &erro);

    int maxLength() const { return m_max; }
    void setMaxLength(int n) { m_max = n; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    TTipoFormulaSistema m_tipo = tfsNenhum;
    QList<QPointer<QWidget>> m_masters;
    QPointer<QAbstractButton> m_botao;
    Validador m_validador;
    int m_planoContas = 0;
    int m_max = 255;
};

} // namespace zorv
