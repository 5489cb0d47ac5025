#pragma once
// Small builders shared by the entry-typing screens (journal entries and
// template entries): named controls, description panels, framework labels
// and code edits shaped alike.

#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

#include <QFrame>
#include <QLabel>
#include <QString>

namespace zorv::lancamento {

template <class T>
T *nomeia(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The sunken panel that shows a code's description.
inline QLabel *descricao(QWidget *parent, const char *nome)
{
    auto *l = nomeia(new QLabel(parent), nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

inline TLabel_Padrao_QZM *rotulo(QWidget *parent, const char *nome, const QString &texto, QWidget *campo,
                                 bool congela = false)
{
    auto *l = nomeia(new TLabel_Padrao_QZM(texto, parent), nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (campo)
        l->setBuddy(campo);
    l->SetPodeCongelar(congela);
    return l;
}

template <class Edit = TEdit_Codigo_Search_QZM>
Edit *codigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos, int largura)
{
    auto *e = nomeia(new Edit(parent), nome);
    e->SetTipoCodigo(tipo);
    e->SetDigitos(digitos);
    e->setFixedWidth(largura);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace zorv::lancamento
