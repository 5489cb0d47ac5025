#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"

namespace zorv {

TSaldoDC TSaldoDC::deAssinado(Currency assinado)
{
    if (assinado.isNegative())
        return {Currency() - assinado, QStringLiteral("C")};
    return {assinado, QStringLiteral("D")};
}

void TItensSaldoI157::LiberaItensSaldo()
{
    FItensSaldo.clear();
    FArquivo.clear();
}

QList<TItemSaldoI157> TItensSaldoI157::ItensDaConta(const QString &classificacao) const
{
    QList<TItemSaldoI157> out;
    for (const TItemSaldoI157 &i : FItensSaldo)
        if (i.BDCTALON == classificacao)
            out << i;
    return out;
}

void TListaSomaSaldosI157::adiciona(int conta, int participante, Currency assinado)
{
    if (conta <= 0)
        return;
    const int p = participante > 0 ? participante : 0;
    for (TSomaSaldoI157 &s : m_itens)
        if (s.conta == conta && s.participante == p) {
            s.assinado += assinado;
            return;
        }
    m_itens.push_back({conta, p, assinado});
}

const QString &TPLANOS_TPLA_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_ECD_I157");
    return t;
}

TPLANOS_TPLA_ECD_I157MGR::TPLANOS_TPLA_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                   const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_ECD_I157MGR *TPLANOS_TPLA_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TPLANOS_TPLA_ECD_I157MGR(owner);
}

bool TPLANOS_TPLA_ECD_I157MGR::SelectPreparacao(int, int) { return false; }

TSaldoDC TPLANOS_TPLA_ECD_I157MGR::SomaItensSemCentroCusto(const QList<TItemSaldoI157> &) { return {Currency(), QStringLiteral("D")}; }

QList<TLinhaCentroCustoI157> TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto(const QList<TItemSaldoI157> &, bool &manterLinhaConta)
{
    manterLinhaConta = true;
    return {};
}

std::unique_ptr<TListaSomaSaldosI157> TPLANOS_TPLA_ECD_I157MGR::criaListaSomaSaldos()
{
    return std::make_unique<TListaSomaSaldosI157>();
}

void TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(TListaSomaSaldosI157 &, TDAOFactory &) {}

QStringList TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(QObject *, const TListaSomaSaldosI157 &,
                                                              TPLANOS_TPLA_ECD_I157MGR &, const QString &, int, int,
                                                              bool &temInconsistencia, int)
{
    temInconsistencia = false;
    return {};
}

} // namespace zorv
