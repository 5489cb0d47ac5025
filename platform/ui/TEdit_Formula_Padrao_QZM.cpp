/*
 * Installs in the base edit a validator that asks Delimitado() at each check, so a later change of
 * the check box or flag counts at once.
 */
#include "platform/ui/TEdit_Formula_Padrao_QZM.h"

#include "platform/importacao/FormulaLayout.h"

#include <QAbstractButton>

namespace zorv {

TEdit_Formula_Padrao_QZM::TEdit_Formula_Padrao_QZM(QWidget *parent) : TEdit_Formula_QZM(parent)
{
    SetTipoFormula(tfsNenhum);
    setMaxLength(1024);
    SetValidador([](const QString &texto, const TEdit_Formula_QZM &edit) {
        const auto &self = static_cast<const TEdit_Formula_Padrao_QZM &>(edit);
        const TErroFormulaLayout e = TFormulaLayout::Verifica(texto, self.Delimitado());
        return TErroTextoFormula{e.posicao, e.mensagem};
    });
}

bool TEdit_Formula_Padrao_QZM::Delimitado() const
{
    // If the check box is destroyed, the QPointer turns null and m_delimitado decides.
    if (m_check)
        return m_check->isChecked();
    return m_delimitado;
}

} // namespace zorv
