#pragma once
// Controls the option panels of the account-range reports build the same
// way: a code-search edit of a lookup kind and the sunken panel beside it
// that shows the name of what was found.

#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QFrame>
#include <QLabel>
#include <QSizePolicy>

namespace zorv {

inline TEdit_Codigo_Search_ZorvantA *editCodigo(QWidget *parent, const char *name, TTipoCodigo tipo, int digitos)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(digitos);
    e->setFixedWidth(90);
    e->SetAceitaRetornoNulo(true);
    return e;
}

inline QLabel *painel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

} // namespace zorv
