#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

namespace zorv {

TZORV_EMPRESAS_TOBSMGR::TZORV_EMPRESAS_TOBSMGR(QObject *owner)
    : TDAOFactory(owner, QString(), QString(), QStringLiteral("ZORV_EMPRESAS_TOBS"))
{
}

const QStringList &TZORV_EMPRESAS_TOBSMGR::ColunasGrid()
{
    static const QStringList c;
    return c;
}
const QStringList &TZORV_EMPRESAS_TOBSMGR::ColunasSaldo()
{
    static const QStringList c;
    return c;
}
FieldType TZORV_EMPRESAS_TOBSMGR::TipoColuna(const QString &) { return FieldType::String; }
int TZORV_EMPRESAS_TOBSMGR::GetGrupoConta() { return m_grupoConta; }
TSelectConciliacao TZORV_EMPRESAS_TOBSMGR::GetSelect(bool, Currency, bool) { return {}; }
void TZORV_EMPRESAS_TOBSMGR::AbrirSelect(TDAOFactory &, const TSelectConciliacao &) {}
void TZORV_EMPRESAS_TOBSMGR::CarregarObservacoes() {}
QString TZORV_EMPRESAS_TOBSMGR::GetObservacao(int, int, int) { return {}; }
bool TZORV_EMPRESAS_TOBSMGR::TemObservacao(int, int, int) { return false; }
void TZORV_EMPRESAS_TOBSMGR::SetObservacao(int, int, int, const QString &) {}
bool TZORV_EMPRESAS_TOBSMGR::DeleteObservacao(int, int, int) { return false; }
bool TZORV_EMPRESAS_TOBSMGR::HasChanges() const { return false; }
int TZORV_EMPRESAS_TOBSMGR::CommitRetanning() { return 0; }
void TZORV_EMPRESAS_TOBSMGR::ConfirmarCommitRetanning() {}
void TZORV_EMPRESAS_TOBSMGR::DescartarObservacoes() {}

} // namespace zorv
