/*
 * Masks a line edit for one of several document kinds and carries the content over when the kind
 * changes. SetTipo, ProximaMascara and SetDocumento settle m_tipo first and then go through
 * aplicaMascara, which installs the mask, puts the digits back and places the cursor.
 * OnTipoAlterado goes out after that, so a listener already sees the new mask. The CCP number is
 * the exception: it has no mask and is kept as trimmed text instead of digits.
 */
#include "platform/ui/TEdit_CNPJ_CPF_QZM.h"

#include <QKeyEvent>

namespace zorv {

TEdit_CNPJ_CPF_QZM::TEdit_CNPJ_CPF_QZM(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_CNPJ_CPF_QZM::OnEnter);
    connect(m_exit, &ControlExit::exited, this, &TEdit_CNPJ_CPF_QZM::OnExit);
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
    m_aceitos = TCNPJ_CPF_CEI_CAEPF_QZM::Tipos();
    setToolTip(HintPadrao());
    aplicaMascara(QString());
}

QString TEdit_CNPJ_CPF_QZM::HintPadrao()
{
    return QStringLiteral("Digite um CPF|F5 - Muda a máscara (CNPJ/CPF/CEI/CAEPF/Número do processo/Número CCP)");
}

void TEdit_CNPJ_CPF_QZM::SetTiposAceitos(const QList<TTipoDocumento_QZM> &tipos)
{
    QList<TTipoDocumento_QZM> ordenados;
    // Walking Tipos() instead of the argument gives the fixed order and drops repeats. An empty
    // result is refused, because ProximaMascara divides by the size of m_aceitos.
    for (TTipoDocumento_QZM t : TCNPJ_CPF_CEI_CAEPF_QZM::Tipos())
        if (tipos.contains(t))
            ordenados << t;
    if (ordenados.isEmpty())
        return;
    m_aceitos = ordenados;
    if (!m_aceitos.contains(m_tipo))
        SetTipo(m_aceitos.first());
}

void TEdit_CNPJ_CPF_QZM::SetTipo(TTipoDocumento_QZM tipo)
{
    if (tipo == m_tipo)
        return;
    // Taken before m_tipo changes: leaving a CCP number passes its whole text on, and
    // aplicaMascara strips it to digits if the new kind has a mask.
    const QString conteudo = m_tipo == tdNumeroCCP ? text() : Digitos();
    m_tipo = tipo;
    aplicaMascara(conteudo);
    emit OnTipoAlterado(m_tipo);
}

void TEdit_CNPJ_CPF_QZM::ProximaMascara()
{
    const qsizetype i = m_aceitos.indexOf(m_tipo);
    SetTipo(m_aceitos.at((i + 1) % m_aceitos.size()));
}

QString TEdit_CNPJ_CPF_QZM::Digitos() const { return TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(text()); }

QString TEdit_CNPJ_CPF_QZM::TextoComMascara() const
{
    return m_tipo == tdNumeroCCP ? text().trimmed() : TCNPJ_CPF_CEI_CAEPF_QZM::Formata(text(), m_tipo);
}

void TEdit_CNPJ_CPF_QZM::SetDocumento(const QString &texto)
{
    TTipoDocumento_QZM tipo = m_tipo;
    if (TCNPJ_CPF_CEI_CAEPF_QZM::GetTipo(texto, tipo) && m_aceitos.contains(tipo) && tipo != m_tipo) {
        m_tipo = tipo;
        aplicaMascara(texto);
        emit OnTipoAlterado(m_tipo);
        return;
    }
    aplicaMascara(texto);
}

bool TEdit_CNPJ_CPF_QZM::GetInconsistencia() const
{
    if (Vazio())
        return false;
    return !TCNPJ_CPF_CEI_CAEPF_QZM::GetDocumento_OK(TextoComMascara(), m_tipo);
}

void TEdit_CNPJ_CPF_QZM::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        ProximaMascara();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEdit_CNPJ_CPF_QZM::aplicaMascara(const QString &conteudo)
{
    const int n = TCNPJ_CPF_CEI_CAEPF_QZM::Tamanho(m_tipo);
    if (m_tipo == tdNumeroCCP) {
        setInputMask(QString());
        setMaxLength(n);
        setText(conteudo.trimmed().left(n));
        return;
    }
    // Our '9' (a digit) is Qt's optional digit '0', so a number can be typed
    // in part; the literals stay where the mask puts them.
    QString qt = TCNPJ_CPF_CEI_CAEPF_QZM::Mascara(m_tipo);
    qt.replace(QLatin1Char('9'), QLatin1Char('0'));
    setInputMask(qt + QStringLiteral(";_"));
    const QString digitos = TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(conteudo).left(n);
    setText(digitos);
    // Typing goes on after the last digit given.
    const QString mascara = TCNPJ_CPF_CEI_CAEPF_QZM::Mascara(m_tipo);
    // Counts digit places until one is found that has no digit yet. With the mask 999.999.999-99
    // and three digits given, places 0 to 2 are filled, the dot at 3 is skipped and the cursor
    // stops at 4. With the mask full the loop runs out and the cursor goes to the end.
    int posicao = 0;
    for (int vistos = 0; posicao < mascara.size(); ++posicao) {
        if (mascara.at(posicao) != QLatin1Char('9'))
            continue;
        if (vistos++ == digitos.size())
            break;
    }
    setCursorPosition(posicao);
}

} // namespace zorv
