/*
 * Builds the option controls that account reports share: two radio groups and one entry-type row.
 * Each builder names its controls and sets their starting state before handing them back, so a
 * caller only has to place them.
 */
#include "platform/ui/OpcoesRelatorioContas.h"

#include "platform/ui/LookupKinds.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QFrame>
#include <QLabel>

namespace zorv {

TRadioGroup_Padrao_QZM *radioOrdemContas(QWidget *parent)
{
    auto *r = new TRadioGroup_Padrao_QZM(QStringLiteral("Ordem contas"),
                                         {QStringLiteral("Classificação"), QStringLiteral("Alfabética")}, parent);
    r->setObjectName(QStringLiteral("rgOrdemContas"));
    r->SetColumns(2);
    r->SetItemIndex(0);
    return r;
}

TRadioGroup_Padrao_QZM *radioImpContaCC(QWidget *parent)
{
    // The order of the captions fixes the item index: 0 "Curta", 1 "Longa", 2 "Ambas", 3
    // "Nenhuma". Reordering them changes what a stored or compared index means.
    auto *r = new TRadioGroup_Padrao_QZM(
        QStringLiteral("Imprimir conta centro de custo"),
        {QStringLiteral("Curta"), QStringLiteral("Longa"), QStringLiteral("Ambas"), QStringLiteral("Nenhuma")}, parent);
    r->setObjectName(QStringLiteral("rgImpContaCC"));
    r->SetColumns(4);
    r->SetItemIndex(0);
    return r;
}

LinhaTipoLancamento linhaTipoLancamento(QWidget *parent, const char *nomePainel)
{
    LinhaTipoLancamento l;
    l.rotulo = new QLabel(QStringLiteral("Tipo de lançamento:"), parent);
    l.edit = new TEdit_Codigo_Search_ZorvantA(parent);
    l.edit->setObjectName(QStringLiteral("edCodTipoLancamento"));
    l.edit->SetTypeCodeZorvantA(tcTipoLancamentoPadrao);
    l.edit->SetDigitos(8);
    l.edit->setFixedWidth(90);
    l.edit->SetAceitaRetornoNulo(true);
    l.edit->SetCampoRetorno(QStringLiteral("BDCODTIPO"));
    l.edit->SetMultiSelecao(true);
    l.rotulo->setBuddy(l.edit);
    l.painel = new QLabel(parent);
    // The caller names the panel while the edit's name is fixed, so two rows under one parent can
    // be told apart by name only through their panels.
    l.painel->setObjectName(QString::fromLatin1(nomePainel));
    l.painel->setFrameShape(QFrame::StyledPanel);
    l.painel->setFrameShadow(QFrame::Sunken);
    l.painel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l.edit->SetPainelDescricao(l.painel);
    return l;
}

} // namespace zorv
