#include "platform/accounting/FrameworkDataModules.h"

#include "platform/db/TDAOFactory.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

namespace {

// The templates of both modules. The table comes from each manager, not from
// the template; a template only gives the packet size and the provider.
struct TemplateRow {
    const char *name;
    const char *provider;
};

constexpr TemplateRow kTemplates[] = {
    {"tbTPLA", "dspTPLA"},                       // charts of accounts (PLANOS_TPLA)
    {"tbTEmpresas", "dspTEmpresas"},             // companies (TEMPRESAS)
    {"tbTExporta", "dspTEmpresas"},              // company-based exports
    {"tbLancamentos_QZM", "dspLancamentos"},     // entries (ZORV_EMPRESAS_TLAN)
    {"tbLancamentosCC_QZM", "dspLancamentosCC"}, // cost-centre splits (ZORV_EMPRESAS_TLCC)
    {"tbTPCC", "dspTPCC"},                       // cost centres (CENTROS_TPCC)
    {"tbTPHI", "dspTPHI"},                       // standard histories (HIST_TPHI)
    {"tbTerceiro", "dspTerceiro"},               // participants (TTERCEIRO)
    {"tbTUsuario", "dspTUsuario"},               // users (TUSUARIO)
    {"tbBancos", "dspBancos"},                   // banks; also the scratch template of reports
    {"tbTSOC", "dspTSOC"},                       // partners of a company
    {"tbTBloqLan", "dspTBloqLan"},               // period locks (TBLOQLAN_EMPRESA)
    {"TBSQL", "dspSQL"},                         // the ad-hoc SQL pseudo-table TSQL
    {"tbPQDRelatorios", "dspPQDRelatorios"},
    {"tbTDARFPADRAO", "dspTDARFPADRAO"},
    {"tbZORV_CHECKLIST_EMP", "dspZORV_CHECKLIST_EMP"},
    {"tbZORV_CONF_DE_PARA_PLANO_CONTAS", "dspZORV_CONF_DE_PARA_PLANO_CONTAS"},
    {"tbZORV_EMPRESAS_TDISTRATO", "dspZORV_EMPRESAS_TDISTRATO"},
    {"tbZORV_PREPARACAO_GRUPOECONOMICO", "dspZORV_PREPARACAO_GRUPOECONOMICO"},
    {"tbZORV_EMP_TLAN_AUTO", "dspZORV_EMP_TLAN_AUTO"},       // automatic entries
    {"tbZORV_EMP_TLAN_AUTOPAR", "dspZORV_EMP_TLAN_AUTOPAR"}, // their instalments
    {"tbZORV_EMPRESAS_TORC", "dspZORV_EMPRESAS_TORC"},   // budget (ZORV_EMPRESAS_TORC)
    {"tbZORV_EMP_TLAN_AUTOCC", "dspZORV_EMP_TLAN_AUTOCC"}, // cost-centre shares of automatic entries
    {"tbZORV_EMP_TLAN_AUTOPARPGTO", "dspZORV_EMP_TLAN_AUTOPARPGTO"}, // payments of automatic-entry instalments
};

void buildTemplates(TDataModule *dm, const char *remoteServer)
{
    for (const TemplateRow &r : kTemplates) {
        TClientDataSet *t = dm->addTemplate(QString::fromLatin1(r.name), QString::fromLatin1(r.provider),
                                            QString::fromLatin1(remoteServer));
        dm->addDataSource(QStringLiteral("ds") + t->objectName().mid(2), t);
    }
}

} // namespace

TdmQZM::TdmQZM(QObject *owner) : TDataModule(owner)
{
    setObjectName(QString::fromLatin1(kName));
    buildTemplates(this, kRemoteServer);
    applyPacketSettings(kPacketRecords);
    TModuloInstance::RegisterDataModule(objectName(), this);
}

TdmQZMConsulta::TdmQZMConsulta(QObject *owner) : TDataModule(owner)
{
    setObjectName(QString::fromLatin1(kName));
    buildTemplates(this, kRemoteServer);
    applyPacketSettings(kPacketRecords);
    TModuloInstance::RegisterDataModule(objectName(), this);
}

FrameworkDataModules createFrameworkDataModules(QObject *owner)
{
    FrameworkDataModules out;
    out.dmQZM = new TdmQZM(owner);
    out.dmQZMConsulta = new TdmQZMConsulta(owner);
    return out;
}

Connection &ConexaoDoDono(QObject *owner)
{
    for (QObject *o = owner; o; o = o->parent())
        if (auto *dao = qobject_cast<TDAOFactory *>(o))
            return dao->GetConnection();
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhum banco de dados está aberto.");
    return *c;
}

} // namespace zorv
