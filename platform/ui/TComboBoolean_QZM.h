#pragma once
// TComboBoolean_QZM: a "Não"/"Sim" combo over a boolean column kept as the
// texts 'FALSE'/'TRUE' (GetValorDB gives the text the column stores).

#include "platform/ui/TComboBox_Padrao_QZM.h"

namespace zorv {

class TComboBoolean_QZM : public TComboBox_Padrao_QZM {
    Q_OBJECT
public:
    explicit TComboBoolean_QZM(QWidget *parent = nullptr);
    bool Valor() const { return currentIndex() == 1; }
    void SetValor(bool on) { setCurrentIndex(on ? 1 : 0); }
    // 'TRUE' or 'FALSE'.
    QString GetValorDB() const;
};

} // namespace zorv
