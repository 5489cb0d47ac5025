#pragma once
// TEdit_Formula_Padrao_QZM: the formula edit of the import layouts. Upper
// case, at most 1024 characters, no function dialog; its text is checked
// in the layout formula language (platform/importacao/FormulaLayout.h):
// Valida() shows "Fórmula inválida na posição <n>: <message>" and puts the
// cursor at the position (see TEdit_Formula_QZM).
//
// Whether CAMPO(n) is allowed depends on the layout being delimited: the
// screen either sets it (SetDelimitado) or gives the layout's delimiter
// check box (SetCheckDelimitador), which is then read at each check. With
// neither, the layout counts as delimited.
//
// Sistema: the formula dialect the screen asks for (the layout screens set
// 1, the platform's, when shown); the layout language is the same for every
// dialect, so it only records the choice.

#include "platform/ui/TEdit_Formula_QZM.h"

#include <QPointer>

class QAbstractButton;

namespace zorv {

class TEdit_Formula_Padrao_QZM : public TEdit_Formula_QZM {
    Q_OBJECT
    Q_PROPERTY(int Sistema READ Sistema WRITE SetSistema)
public:
    explicit TEdit_Formula_Padrao_QZM(QWidget *parent = nullptr);

    int Sistema() const { return m_sistema; }
    void SetSistema(int sistema) { m_sistema = sistema; }

    void SetDelimitado(bool delimitado) { m_delimitado = delimitado; }
    void SetCheckDelimitador(QAbstractButton *check) { m_check = check; }
    // Delimited: the check box when given, else the value set.
    bool Delimitado() const;

private:
    int m_sistema = 0;
    bool m_delimitado = true;
    QPointer<QAbstractButton> m_check;
};

} // namespace zorv
