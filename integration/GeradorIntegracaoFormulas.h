#pragma once
// The formula edits of the import layout screens: one line of the layout
// language (platform/importacao/FormulaLayout.h) each, upper case, at most
// 1024 characters, checked when the layout is saved.

#include "platform/ui/TEdit_Formula_Padrao_QZM.h"

#include <QFontMetrics>
#include <QWidget>

namespace zorv {

using TEditFormulaLayout = TEdit_Formula_Padrao_QZM;

inline TEditFormulaLayout *novaFormulaLayout(QWidget *parent, const char *nome)
{
    auto *e = new TEditFormulaLayout(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setFixedHeight(QFontMetrics(e->font()).lineSpacing() + 12);
    e->setMinimumWidth(220);
    return e;
}

// The formula dialect of the platform's product (the layout language is
// the same for all; the edit records the choice).
inline void formulaLayoutSistema(TEditFormulaLayout *e, int sistema) { e->SetSistema(sistema); }

// Whether CAMPO(n) may be used: the layout is delimited.
inline void formulaLayoutDelimitado(TEditFormulaLayout *e, bool delimitado) { e->SetDelimitado(delimitado); }

} // namespace zorv
