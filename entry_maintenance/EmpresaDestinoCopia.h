#pragma once
// The destination-company line of the two copy screens: the company bar
// with its search button named and captioned as both screens show it.

#include "platform/ui/BarraEmpresa.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QLayout>
#include <QToolButton>

namespace zorv {

template <class Tela> void montaEmpresaDestinoCopia(Tela *tela, QLayout *layout, TTipoCodigo tipo)
{
    const BarraEmpresa barra = criaBarraEmpresa(tela->pnCadastro_Padrao, QStringLiteral("pnDESCEMP"), QMargins(0, 0, 0, 0));
    tela->lbCODEMP = barra.lbCODEMP;
    tela->edCODEMP = barra.edCODEMP;
    tela->pnDESCEMP = barra.painelNome;
    tela->spConsulta_Digitacao = barra.spConsultaEmpresa;
    tela->spConsulta_Digitacao->setObjectName(QStringLiteral("spConsulta_Digitacao"));
    tela->spConsulta_Digitacao->setText(QStringLiteral("Consultar"));
    tela->spConsulta_Digitacao->setToolTip(QStringLiteral("Consultar"));
    tela->edCODEMP->SetTipoCodigo(tipo);
    tela->edCODEMP->SetDigitos(6);
    tela->edCODEMP->SetCampoRetorno(QStringLiteral("BDCODEMP"));
    layout->addWidget(barra.pnEmpresa);
}

} // namespace zorv
