#pragma once
// Data modules: plain containers of template datasets. A template names the
// provider and remote server a manager fetches through, the packet size and,
// for some, a command that selects no row; a manager copies its settings into
// a dataset of its own and chooses the table itself.

#include <QObject>
#include <QPointer>
#include <QString>

namespace zorv {

// A template client dataset of a data module.
class TClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject *owner = nullptr) : QObject(owner) {}

    QString ProviderName;
    QString RemoteServer;  // provider module and connection, e.g. "dmProviders.dsContabilidadeCadastro"
    int PacketRecords = -1; // -1: every row at once
    bool FetchOnDemand = false;
    QString CommandText;    // a template command selecting no row, or empty
};

// A data source beside a template; it only points at a dataset.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *owner = nullptr) : QObject(owner) {}
    QPointer<TClientDataSet> DataSet;
};

class TDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDataModule(QObject *owner = nullptr) : QObject(owner) {}

    // The module's template of that name (exact component name), or null.
    TClientDataSet *Template(const QString &name) const;
    QList<TClientDataSet *> Templates() const;
    TDataSource *DataSourceNamed(const QString &name) const;
    // dataModuleName when the registered module of that name holds the
    // template dataSetName, else empty: a manager then binds to the
    // template, or works on its table alone.
    static QString ComTemplate(const QString &dataModuleName, const QString &dataSetName);

    // Builders for the stored form of a module.
    TClientDataSet *addTemplate(const QString &name, const QString &provider, const QString &remoteServer,
                                const QString &commandText = QString(), bool fetchOnDemand = false);
    TDataSource *addDataSource(const QString &name, TClientDataSet *dataSet);

protected:
    // The creation event: every template fetches on demand in packets of
    // the module's size.
    void applyPacketSettings(int packetRecords);
};

} // namespace zorv
