// The journal-entry screen: opening complement and split screens without
// waiting for them, one at a time.
#include "entries/uLancamento.h"

#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

namespace zorv {

TfrSimples_QZM *TfrLancamento::AbreTelaComplemento(const QString &classe, const QList<TDAOFactory *> *daos,
                                                   const TListaObj &params, TPackages_Padrao_QZM *pacote)
{
    QPointer<TfrLancamento> eu(this);
    auto aoFechar = [eu](TfrSimples_QZM &tela) {
        if (eu)
            eu->ComplementoFechado(tela);
    };
    TfrSimples_QZM *tela = nullptr;
    if (pacote)
        tela = daos ? pacote->CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : pacote->CarregaFormParamsObj(classe, this, params, aoFechar);
    else
        tela = daos ? TPackagesUtil::CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : TPackagesUtil::CarregaFormParamsObj(classe, this, params, aoFechar);
    FTelaComplemento = tela;
    return tela;
}

void TfrLancamento::ComplementoFechado(TfrSimples_QZM &tela)
{
    if (FTelaComplemento == &tela)
        FTelaComplemento = nullptr;
    pProximaAbertura();
}

void TfrLancamento::EnfileiraAberturas(std::vector<PassoAbertura> passos)
{
    for (auto &p : passos)
        FAberturas.push_back(std::move(p));
    if (!FTelaComplemento)
        pProximaAbertura();
}

void TfrLancamento::pProximaAbertura()
{
    while (!FAberturas.empty() && !FTelaComplemento) {
        PassoAbertura passo = std::move(FAberturas.front());
        FAberturas.pop_front();
        if (passo() && FTelaComplemento)
            return;
    }
}

bool TfrLancamento::ComplementoAberto() const { return FTelaComplemento || !FAberturas.empty(); }

} // namespace zorv
