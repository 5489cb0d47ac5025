#include "reconciliation/uSaldosCentralConciliacao.h"

#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

namespace zorv {

TSaldosCentralConciliacao::TSaldosCentralConciliacao(QObject *owner, TZORV_EMPRESAS_TOBSMGR *obs)
    : QObject(owner), FSaldosDAO(TSQLMGR::CreateMgr(this)), m_obs(obs)
{
}

void TSaldosCentralConciliacao::SetConnection(Connection *c)
{
    m_connection = c;
    FSaldosDAO->SetConnection(c);
}
void TSaldosCentralConciliacao::CalcularSaldoAnterior() {}
void TSaldosCentralConciliacao::SetSaldo() {}
bool TSaldosCentralConciliacao::TemSaldos() const { return false; }
void TSaldosCentralConciliacao::InsertSaldo(const ClientDataSet &, int) {}
void TSaldosCentralConciliacao::InsertSaldo(const QDate &, int, int, int, Currency) {}
void TSaldosCentralConciliacao::AtualizarTotais(int, int, Currency, int) {}
void TSaldosCentralConciliacao::AtualizarSaldoLinha(const ClientDataSet &, int) {}
void TSaldosCentralConciliacao::CalcularSaldos(const QDate &, const QDate &, int) {}
void TSaldosCentralConciliacao::CalcularSaldos() {}
QList<TNoMesConciliacao> TSaldosCentralConciliacao::SetNodes() { return {}; }
QList<int> TSaldosCentralConciliacao::CalcularNodes(const QDate &) { return {}; }
QString TSaldosCentralConciliacao::NomeNoStatus(int) { return {}; }
bool TSaldosCentralConciliacao::StatusExibido(int, int) const { return false; }

} // namespace zorv
