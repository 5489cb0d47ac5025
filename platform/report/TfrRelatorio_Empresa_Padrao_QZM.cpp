/*
 * Builds the text that identifies a company report for its protocol: the evaluated title when
 * there is one, else the plain title, with the company's name after it when known.
 */
#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

namespace zorv {

TfrRelatorio_Empresa_Padrao_QZM::TfrRelatorio_Empresa_Padrao_QZM(QWidget *parent)
    : TfrRelatorio_Empresa_Padrao(parent)
{
}

TfrRelatorio_Empresa_Padrao_QZM::~TfrRelatorio_Empresa_Padrao_QZM() = default;

QString TfrRelatorio_Empresa_Padrao_QZM::ObservacaoProtocolo()
{
    const QString empresa = getNomeEmpresa();
    const QString titulo = TituloAvaliado().isEmpty() ? getTituloRelatorio() : TituloAvaliado();
    return empresa.isEmpty() ? titulo : titulo + QStringLiteral(" - ") + empresa;
}

} // namespace zorv
