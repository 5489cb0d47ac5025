#pragma once
// TEdit_Numerico_Padrao_QZM: the number edit of the framework (amounts,
// rates, quantities), a QLineEdit (TFieldsContainer binds it as a line edit:
// ltCurrency reads "1.234,56", ltInteger the digits, ltFloat "1234,5").
//
// Shape: DigitosInteiros (default 13, at most 14) and DigitosDecimais
// (default 2, 0 to 4; 0 makes an integer edit). Negatives are refused unless
// SetAceitaNegativo(true). The text is shown in the Brazilian form
// "1.234,56" (SetSeparadorMilhar(false) drops the thousands points) and the
// value is exact: GetValor() is a Currency; GetValorFloat()/GetValorInteger()
// are conveniences.
//
// Keys:
//   digits, ',' and '.'  typing; a key that would make more digits than the
//                        shape allows is ignored;
//   F2                   the largest value the shape allows (999...9,99);
//   '+' / '-'            one unit of the last decimal more / less (one cent
//                        with two decimals); never below zero unless
//                        negatives are allowed. With negatives allowed, '-'
//                        on an empty (or wholly selected) edit starts a
//                        negative number instead; without, '-' on an empty
//                        edit does nothing;
//   '='                  on an empty (or wholly selected) edit starts a
//                        calculation when PermiteCalculo (default on):
//                        "=10+5*2", "=(1.200,00-200)/3" — + - * / and
//                        parentheses over Brazilian numbers, evaluated
//                        exactly and rounded half away from zero to the
//                        decimals when the edit is left or Enter is pressed.
//
// Leaving forwards with a text that is not a number, a failed calculation,
// a value over the largest one or a refused negative reports it through the
// dialog service and the focus returns to the edit; OnValidar(edit, valid)
// may refuse a good number as well (its handler shows its own message).
// Leaving backwards, with Escape or the mouse only reformats the text.

#include "platform/rtl/Currency.h"
#include "platform/ui/ControlExit.h"

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <optional>

namespace zorv {

class TEdit_Numerico_Padrao_QZM : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit_Numerico_Padrao_QZM(QWidget *parent = nullptr);

    // --- shape ----------------------------------------------------------------------
    int DigitosInteiros() const { return m_inteiros; }
    void SetDigitosInteiros(int digits);
    int DigitosDecimais() const { return m_decimais; }
    void SetDigitosDecimais(int digits);
    bool AceitaNegativo() const { return m_negativo; }
    void SetAceitaNegativo(bool on) { m_negativo = on; }
    bool PermiteCalculo() const { return m_calculo; }
    void SetPermiteCalculo(bool on) { m_calculo = on; }
    bool SeparadorMilhar() const { return m_milhar; }
    void SetSeparadorMilhar(bool on);
    // The largest value of the shape.
    Currency ValorMaximo() const;

    // --- value ----------------------------------------------------------------------
    // Zero when blank or not a number.
    Currency GetValor() const;
    // Shows value rounded to the decimals (zero shows "0,00"; see Limpar).
    void SetValor(Currency value);
    double GetValorFloat() const { return GetValor().toDouble(); }
    void SetValorFloat(double value) { SetValor(Currency::fromDouble(value)); }
    qint64 GetValorInteger() const;
    void SetValorInteger(qint64 value) { SetValor(Currency(value)); }
    // The value as stored: a Currency in a QVariant, null when blank.
    QVariant GetValorDB() const;
    bool IsBlank() const { return text().trimmed().isEmpty(); }
    void Limpar() { clear(); }

    // The value the text stands for (a calculation evaluated), or nothing
    // when it is not a number; *erro gets the reason.
    std::optional<Currency> Interpretar(QString *erro = nullptr) const;
    // Evaluates a calculation / reformats the text; false (text kept) when
    // it does not stand for a valid value.
    bool Calcular();
    // Adds passos units of the last decimal.
    void Passo(int passos);

    // --- entering and leaving --------------------------------------------------------
    ControlExit *Exit() const { return m_exit; }
    bool GetExitAcima() const { return m_exit->GetExitAcima(); }
    bool GetExitEscape() const { return m_exit->GetExitEscape(); }

    std::function<void(TEdit_Numerico_Padrao_QZM &, bool &valido)> OnValidar;

    // Evaluates a calculation text (without the '=') exactly, rounding each
    // product and quotient to four places; nothing on a syntax error or a
    // division by zero.
    static std::optional<Currency> AvaliarExpressao(const QString &expr, QString *erro = nullptr);

signals:
    void OnChange();
    void OnEnter(zorv::TExitKind how);
    void OnExit(zorv::TExitKind how);
    void validated(bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void onLeaving(TExitKind kind);
    bool partialOk(const QString &text) const;
    QString format(Currency v) const;
    bool emptyOrAllSelected() const;

    ControlExit *m_exit = nullptr;
    int m_inteiros = 13;
    int m_decimais = 2;
    bool m_negativo = false;
    bool m_calculo = true;
    bool m_milhar = true;
};

} // namespace zorv
