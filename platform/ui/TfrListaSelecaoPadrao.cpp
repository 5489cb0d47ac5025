/*
 * Shows a copy of a company collection as a tick list and returns another copy carrying the
 * current ticks.
 */
#include "platform/ui/TfrListaSelecaoPadrao.h"

namespace zorv {

TfrListaSelecaoPadrao::TfrListaSelecaoPadrao(QWidget *owner, const QString &caption,
                                             const TListaDadosEmpresas &oferecidas)
    : TfrLista_Selecao_Padrao_QZM(owner), FOferecidas(oferecidas)
{
    setObjectName(QStringLiteral("frListaSelecaoPadrao"));
    SetTitulo(caption);
    SetColunas({QStringLiteral("Código"), QStringLiteral("Empresa")});
    for (const TEmpresaDoGrupo &e : FOferecidas)
        AddItem({QString::number(e.codigo), e.nome}, e.marcada);
}

TListaDadosEmpresas TfrListaSelecaoPadrao::Escolhidas() const
{
    TListaDadosEmpresas escolhidas = FOferecidas;
    // Rows were added in FOferecidas order, so row i is company i; adding, removing or reordering
    // rows would put ticks on the wrong companies.
    for (size_t i = 0; i < escolhidas.size(); ++i)
        escolhidas[i].marcada = Marcado(int(i));
    return escolhidas;
}

} // namespace zorv
