/*
 * Edits a decimal number, or a calculation that starts with "=", as Brazilian-format text.
 * Interpretar() is the central step: it parses or calculates, rounds to the field's decimals and
 * applies the sign and size limits, and the getters, Calcular(), Passo() and onLeaving() build on
 * it. While typing, partialOk() applies a looser test that lets unfinished text stand. Amounts are
 * Currency values counted in ten-thousandths, which is why powers of ten with a 4 in the exponent
 * recur.
 */
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace zorv {

namespace {

// Zero or a negative n gives 1. The digit limits of the setters keep n at 18 or less, which fits a
// qint64.
qint64 pow10(int n)
{
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// Recursive descent over "+ - * / ( )" and Brazilian numbers.
class Calculadora {
public:
    explicit Calculadora(const QString &text) : m_t(text) {}

    // The parsing steps report mistakes by throwing, and this is where a throw becomes an empty
    // result plus its text in erro, which may be null.
    std::optional<Currency> run(QString *erro)
    {
        try {
            skip();
            Currency v = expr();
            skip();
            // expr() stops at the first symbol it cannot use, so leftovers must be refused: "2 3"
            // reads 2, stops at the 3 and fails.
            if (m_p != m_t.size())
                throw std::invalid_argument("símbolo inesperado");
            return v;
        } catch (const std::exception &e) {
            if (erro)
                *erro = QString::fromUtf8(e.what());
            return std::nullopt;
        }
    }

private:
    void skip()
    {
        while (m_p < m_t.size() && m_t[m_p].isSpace())
            ++m_p;
    }
    // Moves past c only when it is the next symbol after spaces; otherwise only the spaces are
    // consumed, so callers can try one operator after another.
    bool take(QChar c)
    {
        skip();
        if (m_p < m_t.size() && m_t[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // Works from left to right, so 10-2-3 is 5. Operands come from term(), which is what makes
    // 2+3*4 equal 14.
    Currency expr()
    {
        Currency v = term();
        for (;;) {
            if (take(QLatin1Char('+')))
                v += term();
            else if (take(QLatin1Char('-')))
                v -= term();
            else
                return v;
        }
    }
    Currency term()
    {
        Currency v = factor();
        for (;;) {
            if (take(QLatin1Char('*'))) {
                v = v.mulRate(factor());
            } else if (take(QLatin1Char('/'))) {
                const Currency d = factor();
                if (d.isZero())
                    throw std::invalid_argument("divisão por zero");
                v = v.divRate(d);
            } else {
                return v;
            }
        }
    }
    // Signs are read here, tighter than * and /, and may repeat: 2*-3 gives -6 and --5 gives 5.
    Currency factor()
    {
        if (take(QLatin1Char('-')))
            return -factor();
        if (take(QLatin1Char('+')))
            return factor();
        if (take(QLatin1Char('('))) {
            Currency v = expr();
            if (!take(QLatin1Char(')')))
                throw std::invalid_argument("falta fechar o parêntese");
            return v;
        }
        skip();
        const int start = m_p;
        // Only gathers digits and separators; whether they form a number is left to tryParse().
        while (m_p < m_t.size() && (m_t[m_p].isDigit() || m_t[m_p] == QLatin1Char(',') || m_t[m_p] == QLatin1Char('.')))
            ++m_p;
        if (m_p == start)
            throw std::invalid_argument("número esperado");
        const auto n = Currency::tryParse(m_t.mid(start, m_p - start));
        if (!n)
            throw std::invalid_argument("número inválido");
        return *n;
    }

    QString m_t;
    int m_p = 0;
};

} // namespace

TEdit_Numerico_Padrao_QZM::TEdit_Numerico_Padrao_QZM(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Numerico_Padrao_QZM::OnEnter);
    connect(m_exit, &ControlExit::leaving, this, &TEdit_Numerico_Padrao_QZM::onLeaving);
    connect(m_exit, &ControlExit::exited, this, &TEdit_Numerico_Padrao_QZM::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TEdit_Numerico_Padrao_QZM::SetDigitosInteiros(int digits)
{
    // 14 integer digits and the 4 decimals of Currency make 18 digits, so ValorMaximo() stays
    // within a qint64. The text already shown is not reformatted.
    m_inteiros = qBound(1, digits, 14);
}

void TEdit_Numerico_Padrao_QZM::SetDigitosDecimais(int digits)
{
    m_decimais = qBound(0, digits, 4);
}

void TEdit_Numerico_Padrao_QZM::SetSeparadorMilhar(bool on)
{
    // Changes the flag first, as Calcular() rewrites the text through format(), which reads it.
    // Text that cannot be interpreted stays as it is.
    m_milhar = on;
    if (!IsBlank())
        Calcular();
}

// With 3 integer and 2 decimal digits this is 10000000 - 100 = 9999900 ten-thousandths, or 999,99.
Currency TEdit_Numerico_Padrao_QZM::ValorMaximo() const
{
    // 10^inteiros - 10^-decimais, in ten-thousandths.
    return Currency::fromRaw(pow10(m_inteiros + 4) - pow10(4 - m_decimais));
}

QString TEdit_Numerico_Padrao_QZM::format(Currency v) const
{
    QString s = v.rounded(m_decimais).format(m_decimais);
    // The dot is the thousands separator and the comma the decimal one, so removing dots turns
    // 1.234,50 into 1234,50 without changing the value.
    if (!m_milhar)
        s.remove(QLatin1Char('.'));
    return s;
}

std::optional<Currency> TEdit_Numerico_Padrao_QZM::AvaliarExpressao(const QString &expr, QString *erro)
{
    return Calculadora(expr).run(erro);
}

// Blank text is a valid zero; an empty optional means the text was refused, with the reason in
// erro when given.
std::optional<Currency> TEdit_Numerico_Padrao_QZM::Interpretar(QString *erro) const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return Currency();
    std::optional<Currency> v;
    if (t.startsWith(QLatin1Char('='))) {
        QString motivo;
        v = AvaliarExpressao(t.mid(1), &motivo);
        if (!v) {
            if (erro)
                *erro = QStringLiteral("Cálculo inválido: %1.").arg(motivo);
            return std::nullopt;
        }
    } else {
        v = Currency::tryParse(t);
        if (!v) {
            if (erro)
                *erro = QStringLiteral("Valor inválido.");
            return std::nullopt;
        }
    }
    // Rounding comes before the limits, so they judge the value that will be shown: with a maximum
    // of 999,99, a typed result of 999,994 still passes.
    const Currency r = v->rounded(m_decimais);
    if (r.isNegative() && !m_negativo) {
        if (erro)
            *erro = QStringLiteral("Valor negativo não permitido.");
        return std::nullopt;
    }
    // The limit is the same on both sides of zero, hence the second comparison with the sign
    // turned.
    if (r > ValorMaximo() || -r > ValorMaximo()) {
        if (erro)
            *erro = QStringLiteral("O valor excede o máximo permitido (%1).").arg(format(ValorMaximo()));
        return std::nullopt;
    }
    return r;
}

Currency TEdit_Numerico_Padrao_QZM::GetValor() const
{
    // Blank and refused text both read as zero here; GetValorDB() gives a null QVariant for them
    // instead.
    return Interpretar().value_or(Currency());
}

void TEdit_Numerico_Padrao_QZM::SetValor(Currency value)
{
    setText(format(value));
}

// -2,75 is -27500 ten-thousandths and gives -2.
qint64 TEdit_Numerico_Padrao_QZM::GetValorInteger() const
{
    // Whole units, the decimals dropped toward zero.
    return GetValor().raw() / 10000;
}

QVariant TEdit_Numerico_Padrao_QZM::GetValorDB() const
{
    if (IsBlank())
        return QVariant();
    const auto v = Interpretar();
    return v ? QVariant::fromValue(*v) : QVariant();
}

bool TEdit_Numerico_Padrao_QZM::Calcular()
{
    if (IsBlank())
        return true;
    const auto v = Interpretar();
    if (!v)
        return false;
    const QString s = format(*v);
    // Skipping an equal text leaves the cursor where it is, since setText() would move it to the
    // end.
    if (s != text())
        setText(s);
    return true;
}

void TEdit_Numerico_Padrao_QZM::Passo(int passos)
{
    const auto base = Interpretar();
    if (!base)
        return;   // the text must be fixed first
    // One step is one unit of the last decimal shown: 100 ten-thousandths, or 0,01, with 2
    // decimals, and 1 with none. A blank field steps from zero.
    Currency v = *base + Currency::fromRaw(pow10(4 - m_decimais)) * passos;
    // Stepping stops at the limits instead of failing, so the text written can be read back by
    // Interpretar().
    if (v.isNegative() && !m_negativo)
        v = Currency();
    if (v > ValorMaximo())
        v = ValorMaximo();
    if (-v > ValorMaximo())
        v = -ValorMaximo();
    SetValor(v);
}

bool TEdit_Numerico_Padrao_QZM::partialOk(const QString &t) const
{
    if (t.startsWith(QLatin1Char('='))) {
        // Only the characters are checked, as a calculation is incomplete for most of its typing;
        // its form is judged by Interpretar().
        for (QChar c : t.mid(1))
            if (!(c.isDigit() || QStringLiteral(".,+-*/() ").contains(c)))
                return false;
        return true;
    }
    int i = 0;
    if (i < t.size() && t[i] == QLatin1Char('-')) {
        if (!m_negativo)
            return false;
        ++i;
    }
    int inteiros = 0;
    int decimais = 0;
    bool virgula = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            (virgula ? decimais : inteiros)++;
        } else if (c == QLatin1Char(',')) {
            if (virgula || m_decimais == 0)
                return false;
            virgula = true;
        } else if (c == QLatin1Char('.')) {
            // Dots are accepted anywhere before the comma and not counted as digits, because
            // grouping is uneven while a number is being typed.
            if (virgula)
                return false;
        } else {
            return false;
        }
    }
    // A lone "-" passes with no digits, which it must, or a negative number could not be begun.
    return inteiros <= m_inteiros && decimais <= m_decimais;
}

bool TEdit_Numerico_Padrao_QZM::emptyOrAllSelected() const
{
    // A fully selected text counts as empty because the next key typed would replace it.
    return IsBlank() || selectedText() == text();
}

void TEdit_Numerico_Padrao_QZM::keyPressEvent(QKeyEvent *event)
{
    // Inside a calculation "+", "-" and "=" are ordinary text, so the special handling below is
    // skipped.
    const bool calculando = text().startsWith(QLatin1Char('='));
    // Keypad and Shift are masked out, as "+" or "=" may come from the keypad or need Shift on
    // some keyboard layouts.
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
        SetValor(ValorMaximo());
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && !calculando) {
        if (event->text() == QLatin1String("=") && m_calculo && emptyOrAllSelected()) {
            setText(QStringLiteral("="));
            event->accept();
            return;
        }
        if (event->text() == QLatin1String("+")) {
            Passo(1);
            event->accept();
            return;
        }
        if (event->text() == QLatin1String("-")) {
            // "-" begins a negative number on an empty or fully selected field that allows one;
            // otherwise it steps down. On a blank field without negatives the key is swallowed.
            if (m_negativo && emptyOrAllSelected())
                setText(QStringLiteral("-"));
            else if (!IsBlank())
                Passo(-1);
            event->accept();
            return;
        }
    }
    // The base class edits first and the result is judged afterwards, so keyboard pasting and
    // deleting are covered by the same test. A refused change puts back the former text and
    // cursor.
    const QString antes = text();
    const int cursor = cursorPosition();
    QLineEdit::keyPressEvent(event);
    if (text() != antes && !partialOk(text())) {
        setText(antes);
        setCursorPosition(cursor);
    }
}

void TEdit_Numerico_Padrao_QZM::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The return from a popup such as the context menu must not replace the user's selection, and
    // a click keeps its cursor position.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TEdit_Numerico_Padrao_QZM::onLeaving(TExitKind kind)
{
    QString erro;
    const auto v = Interpretar(&erro);
    // Formatting happens on every kind of exit and before OnValidar, so the handler sees the final
    // text. A blank field stays blank and is not turned into zero.
    if (v && !IsBlank())
        setText(format(*v));
    if (!isForwardExit(kind))
        return;
    bool ok = v.has_value();
    if (!ok) {
        DlgWarOk(erro);
    } else if (OnValidar) {
        // Starts true, so a handler that leaves it alone accepts the value. A refusal by the
        // handler shows no dialog here, but brings the focus back.
        bool valido = true;
        OnValidar(*this, valido);
        ok = valido;
    }
    if (!ok) {
        QPointer<TEdit_Numerico_Padrao_QZM> self(this);
        // Waits until the current focus change is over, then returns only to an edit that can
        // still take the focus.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible() && self->isEnabled()) {
                self->setFocus(Qt::OtherFocusReason);
                self->selectAll();
            }
        });
    }
    // Sent on forward exits only, and before the delayed return of the focus.
    emit validated(ok);
}

} // namespace zorv
