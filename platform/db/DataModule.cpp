/*
 * Builds and finds the datasets and data sources that a data module holds as Qt children. The
 * parent link serves as both ownership and registry: builders create each object under the module
 * and name it, and lookups search the direct children by that name. ComTemplate starts from a
 * module name instead, which TModuloInstance resolves.
 */
#include "platform/db/DataModule.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

TClientDataSet *TDataModule::Template(const QString &name) const
{
    return findChild<TClientDataSet *>(name, Qt::FindDirectChildrenOnly);
}

QList<TClientDataSet *> TDataModule::Templates() const
{
    return findChildren<TClientDataSet *>(QString(), Qt::FindDirectChildrenOnly);
}

TDataSource *TDataModule::DataSourceNamed(const QString &name) const
{
    return findChild<TDataSource *>(name, Qt::FindDirectChildrenOnly);
}

TClientDataSet *TDataModule::addTemplate(const QString &name, const QString &provider, const QString &remoteServer,
                                         const QString &commandText, bool fetchOnDemand)
{
    // PacketRecords stays at its default of -1 until applyPacketSettings runs.
    auto *t = new TClientDataSet(this);
    t->setObjectName(name);
    t->ProviderName = provider;
    t->RemoteServer = remoteServer;
    t->CommandText = commandText;
    t->FetchOnDemand = fetchOnDemand;
    return t;
}

TDataSource *TDataModule::addDataSource(const QString &name, TClientDataSet *dataSet)
{
    auto *ds = new TDataSource(this);
    ds->setObjectName(name);
    ds->DataSet = dataSet;
    return ds;
}

void TDataModule::applyPacketSettings(int packetRecords)
{
    // Reaches only the templates already added, so it has to run after the builders. It also
    // overrides a fetchOnDemand of false given to addTemplate.
    for (TClientDataSet *t : Templates()) {
        t->PacketRecords = packetRecords;
        t->FetchOnDemand = true;
    }
}

QString TDataModule::ComTemplate(const QString &dataModuleName, const QString &dataSetName)
{
    auto *m = TModuloInstance::findDataModule<TDataModule>(dataModuleName);
    return (m && m->Template(dataSetName)) ? dataModuleName : QString();
}

} // namespace zorv
