/*
 * Turns the masked text of a line edit into a QDate and back. parse() is the one reader of the
 * text: the getters, the validation, the completion and the stepping go through it, and SetData()
 * writes the result in the format of the kind in m_tipo. ControlExit drives the end of an edit,
 * where onLeaving() first completes the text and then, on a forward exit, validates it. The fixed
 * "today" is shared by all edits of the process, while the final flag and the initial edit belong
 * to one edit.
 */
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace zorv {

namespace {

// A function-local static that starts as a null QDate, which Hoje() takes as "use the clock".
// SetHoje() writes through the reference, so one call changes the default month and year for every
// edit.
QDate &hojeFixo()
{
    static QDate d;
    return d;
}

// Two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999.
int expandYear(const QString &y, bool *ok)
{
    *ok = false;
    // "24" gives 2000 + 24 = 2024 and "75" gives 1900 + 75 = 1975. One or three digits match
    // neither length, so ok stays false and the caller rejects the year.
    if (y.size() == 2) {
        const int v = y.toInt(ok);
        return v < 50 ? 2000 + v : 1900 + v;
    }
    if (y.size() == 4) {
        const int v = y.toInt(ok);
        // QDate has no year 0, so "0000" is refused here although it converts to a number.
        if (v < 1)
            *ok = false;
        return v;
    }
    return 0;
}

// Drops the blanks the mask leaves in a partly filled group, so a group without typed digits
// becomes an empty string, which parse() reads as "not given".
QString digitsOf(const QString &group)
{
    QString out;
    for (QChar c : group)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

TEdit_Date_Padrao_QZM::TEdit_Date_Padrao_QZM(QWidget *parent) : QLineEdit(parent)
{
    init(tdData);
}

TEdit_Date_Padrao_QZM::TEdit_Date_Padrao_QZM(TTipoData kind, QWidget *parent) : QLineEdit(parent)
{
    init(kind);
}

// Expects m_exit to be unset, as it creates the ControlExit, owned by this edit. The kind is set
// last, through SetTipoData(), which also installs the mask.
void TEdit_Date_Padrao_QZM::init(TTipoData kind)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Date_Padrao_QZM::OnEnter);
    connect(m_exit, &ControlExit::leaving, this, &TEdit_Date_Padrao_QZM::onLeaving);
    connect(m_exit, &ControlExit::exited, this, &TEdit_Date_Padrao_QZM::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    m_tipo = kind;
    SetTipoData(kind);
}

void TEdit_Date_Padrao_QZM::SetTipoData(TTipoData kind)
{
    // The date must be read before m_tipo and the mask change, because parse() splits the old text
    // by the old kind. Parts the new kind does not show are lost: 15/03/2024 turned into a year
    // and back gives 01/01/2024, or 31/12/2024 on a final edit.
    const QDate keep = IsBlank() ? QDate() : GetData();
    m_tipo = kind;
    switch (kind) {
    // The character after the semicolon is the mask's blank, here a space, which digitsOf() later
    // drops.
    case tdData: setInputMask(QStringLiteral("99/99/9999; ")); break;
    case tdReferencia: setInputMask(QStringLiteral("99/9999; ")); break;
    case tdAno: setInputMask(QStringLiteral("9999; ")); break;
    }
    SetData(keep);
}

void TEdit_Date_Padrao_QZM::SetHoje(const QDate &date)
{
    hojeFixo() = date;
}

QDate TEdit_Date_Padrao_QZM::Hoje()
{
    return hojeFixo().isValid() ? hojeFixo() : QDate::currentDate();
}

QString TEdit_Date_Padrao_QZM::Texto() const
{
    return digitsOf(text());
}

bool TEdit_Date_Padrao_QZM::IsBlank() const
{
    return Texto().isEmpty();
}

// blank and possible separate the two reasons for a null result: nothing typed, or digits that
// make no date. Early returns leave possible false, so a caller may rely on it without looking at
// the date.
QDate TEdit_Date_Padrao_QZM::parse(bool *blank, bool *possible) const
{
    *blank = IsBlank();
    *possible = false;
    if (*blank)
        return QDate();
    const QStringList groups = text().split(QLatin1Char('/'));
    QStringList g;
    for (const QString &s : groups)
        g << digitsOf(s);
    const QDate hoje = Hoje();
    bool ok = false;
    QDate d;
    switch (m_tipo) {
    case tdData: {
        // The day has no default. With today at 10/03/2024, the groups "15", "" and "" give
        // 15/03/2024.
        if (g.size() != 3 || g[0].isEmpty())
            return QDate();
        const int day = g[0].toInt();
        const int month = g[1].isEmpty() ? hoje.month() : g[1].toInt();
        const int year = g[2].isEmpty() ? hoje.year() : expandYear(g[2], &ok);
        // ok is set only by expandYear(), which is not called for an empty year, so the group must
        // be tested as well or the default year would be refused.
        if (!g[2].isEmpty() && !ok)
            return QDate();
        d = QDate(year, month, day);
        break;
    }
    case tdReferencia: {
        if (g.size() != 2 || g[0].isEmpty())
            return QDate();
        const int month = g[0].toInt();
        const int year = g[1].isEmpty() ? hoje.year() : expandYear(g[1], &ok);
        if (!g[1].isEmpty() && !ok)
            return QDate();
        d = QDate(year, month, 1);
        // Validity comes first because the last day is taken from d itself: month 02 of 2024 gives
        // 29/02/2024, while month 13 stays invalid.
        if (d.isValid() && m_final)
            d = QDate(year, month, d.daysInMonth());
        break;
    }
    case tdAno: {
        if (g.size() != 1)
            return QDate();
        const int year = expandYear(g[0], &ok);
        if (!ok)
            return QDate();
        d = (m_final || m_ultimoDiaAno) ? QDate(year, 12, 31) : QDate(year, 1, 1);
        break;
    }
    }
    *possible = d.isValid();
    return d.isValid() ? d : QDate();
}

QDate TEdit_Date_Padrao_QZM::GetData() const
{
    bool blank = false;
    bool possible = false;
    return parse(&blank, &possible);
}

// Writes only what the kind shows; the day of a month edit is worked out again by parse() at the
// next read.
void TEdit_Date_Padrao_QZM::SetData(const QDate &date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    switch (m_tipo) {
    case tdData: setText(date.toString(QStringLiteral("dd/MM/yyyy"))); break;
    case tdReferencia: setText(date.toString(QStringLiteral("MM/yyyy"))); break;
    case tdAno: setText(date.toString(QStringLiteral("yyyy"))); break;
    }
}

int TEdit_Date_Padrao_QZM::GetData_AnoMesBD() const
{
    const QDate d = GetData();
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}

void TEdit_Date_Padrao_QZM::SetData_AnoMesBD(int anoMes)
{
    // 202403 splits into year 2024 and month 3. Zero, the "no date" value of GetData_AnoMesBD(),
    // makes an invalid date and clears the edit.
    const QDate d(anoMes / 100, anoMes % 100, 1);
    if (!d.isValid()) {
        clear();
        return;
    }
    // Only a full date shows its day, so only there must the last day be written for a final edit;
    // in the other kinds parse() derives it.
    SetData(m_tipo == tdData && m_final ? QDate(d.year(), d.month(), d.daysInMonth()) : d);
}

int TEdit_Date_Padrao_QZM::GetData_Ano() const
{
    const QDate d = GetData();
    return d.isValid() ? d.year() : 0;
}

QString TEdit_Date_Padrao_QZM::GetData_Americano() const
{
    const QDate d = GetData();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString TEdit_Date_Padrao_QZM::GetData_MesAno_ComBarra() const
{
    const QDate d = GetData();
    return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString();
}

QString TEdit_Date_Padrao_QZM::GetData_AnoMesDia() const
{
    const QDate d = GetData();
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TEdit_Date_Padrao_QZM::GetData_DiaMesAno(bool comBarras) const
{
    const QDate d = GetData();
    if (!d.isValid())
        return QString();
    return d.toString(comBarras ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("ddMMyyyy"));
}

void TEdit_Date_Padrao_QZM::setEditInicial(TEdit_Date_Padrao_QZM *inicial)
{
    // An edit cannot be its own initial edit, so that case counts as none. Passing null drops the
    // link but leaves m_final as it was.
    m_inicial = inicial == this ? nullptr : inicial;
    if (m_inicial)
        m_final = true;
}

QString TEdit_Date_Padrao_QZM::MensagemValidacao() const
{
    return m_mensagem;
}

bool TEdit_Date_Padrao_QZM::ValidaData(bool mostrar)
{
    // The message describes the latest call only, and the return value is derived from it, so it
    // must start empty.
    m_mensagem.clear();
    bool blank = false;
    bool possible = false;
    const QDate d = parse(&blank, &possible);
    if (blank) {
        if (!m_aceitaVazio)
            m_mensagem = QStringLiteral("Informe a data.");
    } else if (!possible) {
        m_mensagem = QStringLiteral("Data inválida.");
    } else if (m_inicial) {
        const QDate ini = m_inicial->GetData();
        // An initial edit that is blank or impossible gives a null date and sets no lower limit.
        // Equal dates pass.
        if (ini.isValid() && d < ini)
            m_mensagem = QStringLiteral("A data final não pode ser anterior à data inicial.");
    }
    if (!m_mensagem.isEmpty() && mostrar)
        DlgWarOk(m_mensagem);
    return m_mensagem.isEmpty();
}

bool TEdit_Date_Padrao_QZM::Completar()
{
    bool blank = false;
    bool possible = false;
    const QDate d = parse(&blank, &possible);
    if (blank)
        return true;
    if (!possible)
        return false;
    // A final month edit shows the month, not the last day it stands for.
    SetData(d);
    return true;
}

// Steps from the date parse() gives, so shortcuts count without Completar(). On a blank edit
// passos is ignored and today is written.
void TEdit_Date_Padrao_QZM::Incrementar(int passos)
{
    QDate d = GetData();
    if (!d.isValid()) {
        if (!IsBlank())
            return;   // an impossible date is left for the user to fix
        SetData(Hoje());
        return;
    }
    switch (m_tipo) {
    case tdData: d = d.addDays(passos); break;
    // addMonths() shortens the day when needed, so the last day of January steps to the last day
    // of February and not into March.
    case tdReferencia: d = d.addMonths(passos); break;
    case tdAno: d = d.addYears(passos); break;
    }
    SetData(d);
}

void TEdit_Date_Padrao_QZM::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) {
        Incrementar(event->key() == Qt::Key_Plus ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit_Date_Padrao_QZM::focusInEvent(QFocusEvent *event)
{
    // The selection waits for a zero timer so that it is made after the focus event has been
    // handled. A click is left out and keeps the cursor where it was put.
    QLineEdit::focusInEvent(event);
    // Typing starts at the beginning of the mask, as a date is typed.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::OtherFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TEdit_Date_Padrao_QZM::onLeaving(TExitKind kind)
{
    // Completion runs for every kind of exit and before the check, so shortcuts are written out
    // even when nothing is validated. An impossible text stays as typed.
    Completar();
    if (!isForwardExit(kind) || !m_validar)
        return;
    const bool ok = ValidaData(true);
    if (!ok) {
        QPointer<TEdit_Date_Padrao_QZM> self(this);
        // Focus is moving away during this call, so taking it back is put off to the event loop.
        // By then the edit may be hidden or disabled, hence the tests.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible() && self->isEnabled()) {
                self->setFocus(Qt::OtherFocusReason);
                self->selectAll();
            }
        });
    }
    emit validated(ok);
}

} // namespace zorv
