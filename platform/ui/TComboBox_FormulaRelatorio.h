#pragma once
// TComboBox_FormulaRelatorio: the kind of a formula plan ("Relatório"), the
// fourteen kinds in stored order: the item index is the value BDTIPFOR keeps.

#include "platform/ui/TComboBox_Padrao_QZM.h"

namespace zorv {

class TComboBox_FormulaRelatorio : public TComboBox_Padrao_QZM {
    Q_OBJECT
public:
    explicit TComboBox_FormulaRelatorio(QWidget *parent = nullptr);
    // The kind selected (-1: none).
    int TipoFormula() const { return currentIndex(); }
};

} // namespace zorv
