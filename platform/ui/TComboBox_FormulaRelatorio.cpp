/*
 * Fills a combo with the text of each formula kind in numeric order, so index equals kind, and
 * starts unselected.
 */
#include "platform/ui/TComboBox_FormulaRelatorio.h"

#include "platform/accounting/TPlanoFormulaMGR.h"

namespace zorv {

TComboBox_FormulaRelatorio::TComboBox_FormulaRelatorio(QWidget *parent) : TComboBox_Padrao_QZM(parent)
{
    QStringList itens;
    for (int t = 0; t < kQuantidadeTiposPlanoFormula; ++t)
        itens << TextoTipoPlanoFormula(t);
    SetItems(itens);
    setCurrentIndex(-1);
}

} // namespace zorv
