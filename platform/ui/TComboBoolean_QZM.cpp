/*
 * Fills a combo with two fixed texts in an order, no then yes, that makes index 1 mean true.
 */
#include "platform/ui/TComboBoolean_QZM.h"

namespace zorv {

TComboBoolean_QZM::TComboBoolean_QZM(QWidget *parent) : TComboBox_Padrao_QZM(parent)
{
    SetItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    setCurrentIndex(0);
}

QString TComboBoolean_QZM::GetValorDB() const { return Valor() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

} // namespace zorv
