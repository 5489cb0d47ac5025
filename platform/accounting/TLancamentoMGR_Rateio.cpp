// The entry manager's part in apportioning a side over cost centres: the
// proposal from the prepared apportionment, the side the editor works on and
// the direct cost centre of a side.

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/db/ClientDataSet.h"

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

bool TLancamentoMGR::getPreparacaoRateio(QObject *owner, int empresa, int referencia, qint64 chave, int conta,
                                         int debCre, Currency valor)
{
    Q_UNUSED(owner);
    Q_UNUSED(referencia);
    Q_UNUSED(chave);
    Q_UNUSED(debCre);
    Q_UNUSED(valor);
    if (empresa <= 0 || conta <= 0)
        return false;
    const int plano = TEmpresasMGR::GetCodigoPlanoContas(this, empresa);
    const int centro = TEmpresasMGR::GetCodigoPlanoCentroCustos(this, empresa);
    if (plano <= 0 || centro <= 0)
        return false;
    return !TPreparaRateioMGR::Preparacao(GetConnection(), empresa, plano, conta, centro).empty();
}

namespace {
const char *lancMgrPropriedadeLado(int lado) { return lado == 0 ? "FLancamentoCC_D" : "FLancamentoCC_C"; }

// The split manager that holds a side's rows among the entry manager's
// aggregates: the one last given for that side (SetLancamentoCC), else,
// with one manager per side (the entry screen's way), the first is the
// debit's and the second the credit's; a single one holds both sides.
TLancamentoCentroCustoMGR *lancMgrRateioDoLado(const TLancamentoMGR &lancamento, int lado)
{
    QList<TLancamentoCentroCustoMGR *> lados;
    for (TDAOFactory *a : lancamento.Aggregates())
        if (auto *m = qobject_cast<TLancamentoCentroCustoMGR *>(a))
            lados << m;
    auto *dado = qobject_cast<TLancamentoCentroCustoMGR *>(
        lancamento.property(lancMgrPropriedadeLado(lado)).value<QObject *>());
    if (dado && lados.contains(dado))
        return dado;
    if (lados.isEmpty())
        return nullptr;
    return lados.size() == 1 ? lados.front() : lados.at(lado == 0 ? 0 : 1);
}
} // namespace

void TLancamentoMGR::setCC100(int planoCentros, int codTpcc, int lado)
{
    lado = lado == 0 ? 0 : 1;
    ClientDataSet &ds = DataSet();
    if (!Active() || (ds.IsEmpty() && ds.State() != dsInsert))
        return;
    const int conta = lado == 0 ? GetDEBITO() : GetCREDITO();
    const bool temCentro = codTpcc > 0 && planoCentros > 0 && conta > 0;

    TLancamentoCentroCustoMGR *m = lancMgrRateioDoLado(*this, lado);
    if (!m) {
        if (!temCentro)
            return;
        // Alone (no screen gave it split managers): one in memory, posted
        // with the entry like the screen's.
        m = new TLancamentoCentroCustoMGR(this, QString(), QStringLiteral("tbTLCC"), tpMemory);
        AddAggregateDAO(m);
    }
    if (!m->Active())
        m->SelectVazio();

    // The side's rows: the one of the same centre is kept (its value
    // follows the entry's), the others go. Keeping it avoids removing and
    // inserting the same row in one Commit.
    bool mantida = false;
    m->First();
    while (!m->EOF()) {
        const bool doLado = m->FN("BDDEBCRE").AsInteger() == lado;
        if (doLado && temCentro && !mantida && m->FN("BDCODTPCC").AsInteger() == codTpcc &&
            m->FN("BDCODCENTRO").AsInteger() == planoCentros) {
            mantida = true;
            if (m->FN("BDVALOR").AsCurrency() != GetVALOR() || m->FN("BDPERCENTUAL").AsFloat() != 100.0) {
                m->Edit();
                m->FN("BDVALOR").SetAsCurrency(GetVALOR());
                m->FN("BDPERCENTUAL").SetAsFloat(100.0);
                m->Post();
            }
            m->Next();
        } else if (doLado) {
            m->Delete(true, true);
        } else {
            m->Next();
        }
    }
    if (!temCentro || mantida)
        return;
    m->Append();
    m->FN("BDCODEMP").SetAsInteger(GetCODEMP());
    m->FN("BDCODCENTRO").SetAsInteger(planoCentros);
    m->FN("BDCHAVE").SetAsInteger(GetCHAVE());
    m->FN("BDDEBCRE").SetAsInteger(lado);
    m->FN("BDCODTPCC").SetAsInteger(codTpcc);
    m->FN("BDVALOR").SetAsCurrency(GetVALOR());
    m->FN("BDPERCENTUAL").SetAsFloat(100.0);
    m->Post();
}

void TLancamentoMGR::SetLancamentoCC(int debCre, TLancamentoCentroCustoMGR *manager)
{
    setProperty("FLancamentoCC_DEBCRE", debCre);
    setProperty("FLancamentoCC", QVariant::fromValue<QObject *>(manager));
    if (manager)
        setProperty(lancMgrPropriedadeLado(debCre == 0 ? 0 : 1), QVariant::fromValue<QObject *>(manager));
}

void TLancamentoMGR::SetLancamentoCC_DEBCRE(int debCre)
{
    debCre = debCre == 0 ? 0 : 1;
    setProperty("FLancamentoCC_DEBCRE", debCre);
    setProperty("FLancamentoCC", QVariant::fromValue<QObject *>(lancMgrRateioDoLado(*this, debCre)));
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
