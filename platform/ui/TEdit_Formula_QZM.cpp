/*
 * Keeps a formula in upper case on its way in and checks it on request. Typed lowercase letters,
 * pasted text and calls written by the dialog meet in InsereTexto(), which converts them.
 * Verifica() finds the first mistake without showing it, using the validator set or else the
 * evaluator, and Valida() adds the message and the cursor move. Master edits and the button are
 * held by guarded pointers, as they are not owned.
 */
#include "platform/ui/TEdit_Formula_QZM.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>

namespace zorv {

namespace {

// The evaluator's check: the plan and the line come from the masters; a
// print condition may compare.
TErroTextoFormula validaPeloAvaliador(const QString &texto, const TEdit_Formula_QZM &edit)
{
    TParserZorvanta parser(const_cast<TEdit_Formula_QZM *>(&edit));
    const TErroFormula e = parser.ValidaFormula(texto, edit.PlanoContas(), edit.ValorMaster(0), edit.ValorMaster(1),
                                                edit.TipoFormula() == tfsNenhum);
    return TErroTextoFormula{e.posicao, e.mensagem};
}

} // namespace

TEdit_Formula_QZM::TEdit_Formula_QZM(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString TEdit_Formula_QZM::ClasseDialogo() const
{
    return m_tipo == tfsContabilFormulasSaldo ? QStringLiteral("TfrConfiguracaoFormulasContabilFormulasSaldo")
                                              : QString();
}

void TEdit_Formula_QZM::SetEditsMaster(const QList<QWidget *> &masters)
{
    m_masters.clear();
    for (QWidget *w : masters)
        m_masters << QPointer<QWidget>(w);
}

QList<QWidget *> TEdit_Formula_QZM::EditsMaster() const
{
    QList<QWidget *> r;
    // A destroyed master stays in the list as null, so the positions of the others, which carry
    // their meaning, do not shift.
    for (const auto &p : m_masters)
        r << p.data();
    return r;
}

QWidget *TEdit_Formula_QZM::EditMaster(int i) const
{
    return (i >= 0 && i < m_masters.size()) ? m_masters.at(i).data() : nullptr;
}

int TEdit_Formula_QZM::ValorMaster(int i) const
{
    if (auto *le = qobject_cast<QLineEdit *>(EditMaster(i)))
        return le->text().trimmed().toInt();
    return 0;
}

void TEdit_Formula_QZM::SetBotaoEditar(QAbstractButton *botao)
{
    // Without this the former button would still open the dialog, and setting the same button
    // twice would open it twice per click.
    if (m_botao)
        disconnect(m_botao, nullptr, this, nullptr);
    m_botao = botao;
    if (botao)
        connect(botao, &QAbstractButton::clicked, this, [this] { AbreDialogo(); });
}

QWidget *TEdit_Formula_QZM::AbreDialogo()
{
    const QString classe = ClasseDialogo();
    if (classe.isEmpty())
        return nullptr;
    return TPackagesUtil::CarregaFormParamsObj(classe, this, TListaObj());
}

void TEdit_Formula_QZM::InsereTexto(const QString &texto)
{
    QTextCursor c = textCursor();
    // A selection is replaced by the inserted text.
    c.insertText(texto.toUpper());
    setTextCursor(c);
}

TErroTextoFormula TEdit_Formula_QZM::Verifica() const
{
    const QString texto = toPlainText();
    if (texto.trimmed().isEmpty())
        return {};
    // Points at the first character too many: position 256 for the default limit of 255.
    if (texto.size() > m_max)
        return TErroTextoFormula{m_max + 1, QStringLiteral("a fórmula passa de %1 caracteres").arg(m_max)};
    return m_validador ? m_validador(texto, *this) : validaPeloAvaliador(texto, *this);
}

QString TEdit_Formula_QZM::MensagemErro(const TErroTextoFormula &erro)
{
    return QStringLiteral("Fórmula inválida na posição %1: %2").arg(erro.posicao).arg(erro.mensagem);
}

bool TEdit_Formula_QZM::Valida()
{
    const TErroTextoFormula erro = Verifica();
    if (erro.valido())
        return true;
    DlgWarOk(MensagemErro(erro));
    QTextCursor c = textCursor();
    // Positions are 1-based and the cursor 0-based; the bound keeps a position outside the text
    // from being passed on.
    c.setPosition(qBound(0, erro.posicao - 1, int(toPlainText().size())));
    setTextCursor(c);
    if (isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
    return false;
}

void TEdit_Formula_QZM::keyPressEvent(QKeyEvent *event)
{
    // Enter leaves the edit like the other fields: a formula is one line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget, and no line break enters the text.
        event->ignore();
        return;
    }
    const QString t = event->text();
    // Keys with Ctrl stay with the base class so that its shortcuts work.
    if (!t.isEmpty() && t.at(0).isLetter() && t != t.toUpper() && !(event->modifiers() & Qt::ControlModifier)) {
        InsereTexto(t);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TEdit_Formula_QZM::insertFromMimeData(const QMimeData *source)
{
    // simplified() turns line breaks into single spaces, so a formula pasted from two lines stays
    // on one.
    if (source && source->hasText())
        InsereTexto(source->text().simplified());
}

} // namespace zorv
