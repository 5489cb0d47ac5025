/*
 * Caps the text at 200 characters and cuts it on demand into printed lines, the last possibly
 * shorter; empty text gives none.
 */
#include "platform/ui/TEdit_String_Complemento_ZorvantA.h"

namespace zorv {

TEdit_String_Complemento_ZorvantA::TEdit_String_Complemento_ZorvantA(QWidget *parent) : TEdit_String_Padrao(parent)
{
    setMaxLength(200);
}

QStringList TEdit_String_Complemento_ZorvantA::Linhas() const
{
    QStringList r;
    const QString t = text();
    for (qsizetype i = 0; i < t.size(); i += m_tamanhoLinha)
        r << t.mid(i, m_tamanhoLinha);
    return r;
}

} // namespace zorv
