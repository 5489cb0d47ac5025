#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TPLANOS_TPLA_ECFMGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_ECF");
    return t;
}

TPLANOS_TPLA_ECFMGR::TPLANOS_TPLA_ECFMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_ECFMGR *TPLANOS_TPLA_ECFMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmQZM"), QStringLiteral("dmQZMConsulta"));
    const QString ds = QStringLiteral("tbPLANOS_TPLA_ECF");
    return new TPLANOS_TPLA_ECFMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

const QStringList &TPLANOS_TPLA_ECFMGR::ColunasAlteraveis()
{
    static const QStringList colunas = {QStringLiteral("BDCODTPLAREF"), QStringLiteral("BDCODGRUPOCTA")};
    return colunas;
}

TComandoSql TPLANOS_TPLA_ECFMGR::GetConsultaPlanoEmpresa(int, int, int, const TFiltroPlanoEmpresaECF &, bool,
                                                         const QString &, int)
{
    return {};
}

TComandoSql TPLANOS_TPLA_ECFMGR::GetSelectPlanoEmpresa(int, int, int) const { return {}; }

TFiltroPlanoEmpresaECF TPLANOS_TPLA_ECFMGR::GetFiltroPadrao()
{
    TFiltroPlanoEmpresaECF f;
    f.somenteNaoPreparadas = true;
    return f;
}

void TPLANOS_TPLA_ECFMGR::UpdateCampoContaECF(int, int, int, int, const QString &, const QString &, const QString &,
                                              bool &replicarTitulo, bool, bool)
{
    replicarTitulo = false;
}

int TPLANOS_TPLA_ECFMGR::ExcluirPreparacao(int, int, int) { return 0; }

bool TPLANOS_TPLA_ECFMGR::SelectExistsPreparacao(int, int, int) { return false; }

bool TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(int plano, int ano, int planoReferencial)
{
    return VerificarValidacaoContas(GetConnection(), plano, ano, planoReferencial);
}

bool TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(Connection &, int, int, int) { return true; }

void TPLANOS_TPLA_ECFMGR::MarcarValidado(Connection &, int, int, int) {}

} // namespace zorv
