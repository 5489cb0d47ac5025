#pragma once
// The configurations of automatic period locks (ZORV_CONFIG_BLOQUEIO_AUTO,
// key BDCHAVE) and their companies (ZORV_CONFIG_BLOQUEIO_AUTO_EMP). A
// configuration names its first month (BDREFERENCIA, yyyymm) and the day of
// the month (BDDIA) on which the scheduler locks the month before.
//
// A configuration, the companies handed to SetEmpresas and the audit record
// handed to SetRegistroAuditoria are written by one Commit, in one
// transaction: all of them or none. Without SetEmpresas the stored
// companies stay as they are. New codes come from the key service, so two
// users never get the same one.

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zorv {

class Connection;

// One configuration as stored.
struct TZORV_CONFIG_BLOQUEIO_AUTO {
    int BDCHAVE = 0;
    int BDREFERENCIA = 0;
    int BDDIA = 0;
};

class TZORV_CONFIG_BLOQUEIO_AUTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();         // "ZORV_CONFIG_BLOQUEIO_AUTO"
    static const QString &TabelaEmpresas(); // "ZORV_CONFIG_BLOQUEIO_AUTO_EMP"

    TZORV_CONFIG_BLOQUEIO_AUTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_CONFIG_BLOQUEIO_AUTOMGR *CreateMgr(QObject *owner, bool editing = false);

    // Every configuration, by key.
    bool SelectConsulta();
    // The next code of a new configuration, reserved for it.
    int GetCodigo();
    static int GetCodigo(Connection &c);

    // The companies the next Commit stores for the configuration (replacing
    // the stored ones); forgotten after it.
    void SetEmpresas(const QList<int> &empresas) { m_empresas = empresas; }
    void LimpaEmpresas() { m_empresas.reset(); }
    // The audit record the next Commit writes (then dropped).
    void SetRegistroAuditoria(const TLogEvent &registro)
    {
        m_registro = registro;
        m_gravado = false;
    }
    void LimpaRegistroAuditoria() { m_registro.reset(); }

    static std::optional<TZORV_CONFIG_BLOQUEIO_AUTO> Carrega(Connection &c, int chave);
    static QList<int> Empresas(Connection &c, int chave);

    // The first automatic lock of a configuration: day BDDIA of the month
    // after the reference, or that month's last day when it is shorter.
    static QDate PrimeiroBloqueio(int referencia, int dia);
    // The question asked before a configuration is stored.
    static QString MensagemConfirmacao(int referencia, int dia);

protected:
    void ChangesApplied(Connection &c, const ChangeLog &log) override;
    void ChangesCommitted() override;

private:
    void gravaEmpresas(Connection &c, int chave);

    bool m_gravado = false;
    std::optional<QList<int>> m_empresas;
    std::optional<TLogEvent> m_registro;
};

class TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR : public TDAOFactory {
    Q_OBJECT
public:
    TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR *CreateMgr(QObject *owner, bool editing = false);

    // The companies of a configuration (BDCHAVE, BDCODEMP, BDNOMEMP), by code.
    bool SelectCodigo(int chave);
    // The statement of the company selection of a configuration: every
    // company (code, name, 'TRUE' when the configuration has it), by code.
    static QString SqlSelecaoEmpresas(int chave, QVariantList &params);
};

} // namespace zorv
