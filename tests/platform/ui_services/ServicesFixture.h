#pragma once
// A migrated database of every backend as the session's connection, the
// host's globals kept and given back, and the scripted dialog service.

#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace zorv {

class ServicesTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_globais = hostGlobals();
        auto s = std::make_unique<ScriptedDialogs>();
        dialogs = s.get();
        m_anterior = setDialogService(std::move(s));
    }
    void TearDown() override
    {
        setDialogService(std::move(m_anterior));
        hostGlobals() = m_globais;
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    void logar(int usuario) { hostGlobals().WP_CODIGOUSUARIO = usuario; }
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toLongLong();
    }

    ScriptedDialogs *dialogs = nullptr;

private:
    HostGlobals m_globais;
    std::unique_ptr<DialogService> m_anterior;
};

} // namespace zorv
