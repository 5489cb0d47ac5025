// The entry manager's part in apportioning a side over cost centres: the
// proposal from the prepared apportionment and the side the editor works on.

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPreparaRateioMGR.h"

#include <QVariant>

namespace zorv {

std::vector<RateioCentroCusto> TLancamentoMGR::getPreparacaoRateio(int empresa, int conta, Currency valor, int debCre,
                                                                   int plano, int centro)
{
    std::vector<RateioCentroCusto> linhas;
    if (empresa <= 0 || conta <= 0 || valor.isZero())
        return linhas;
    if (plano <= 0)
        plano = TEmpresasMGR::GetCodigoPlanoContas(this, empresa);
    if (centro <= 0)
        centro = TEmpresasMGR::GetCodigoPlanoCentroCustos(this, empresa);
    if (plano <= 0 || centro <= 0)
        return linhas;
    const std::vector<PreparaRateioItem> itens = TPreparaRateioMGR::Preparacao(GetConnection(), empresa, plano, conta, centro);
    std::vector<Currency> percentuais;
    percentuais.reserve(itens.size());
    for (const PreparaRateioItem &i : itens)
        percentuais.push_back(i.percentual);
    const std::vector<Currency> parcelas = rateio::Divide(valor, percentuais, rateio::ToleranciaLancamento());
    for (std::size_t i = 0; i < itens.size(); ++i) {
        RateioCentroCusto r;
        r.debCre = debCre;
        r.centro = centro;
        r.tpcc = itens[i].tpcc;
        r.valor = parcelas[i];
        r.percentual = itens[i].percentual.toDouble();
        linhas.push_back(r);
    }
    return linhas;
}

void TLancamentoMGR::SetLancamentoCC(int debCre, TLancamentoCentroCustoMGR *manager)
{
    setProperty("FLancamentoCC_DEBCRE", debCre);
    setProperty("FLancamentoCC", QVariant::fromValue<QObject *>(manager));
}

int TLancamentoMGR::GetLancamentoCC_DEBCRE() const
{
    return property("FLancamentoCC_DEBCRE").toInt();
}

TLancamentoCentroCustoMGR *TLancamentoMGR::getLancamentoCC() const
{
    return qobject_cast<TLancamentoCentroCustoMGR *>(property("FLancamentoCC").value<QObject *>());
}

} // namespace zorv
