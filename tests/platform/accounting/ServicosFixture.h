#pragma once
// The entry-store company (EntriesFixture: plan 10, companies 1 and 2, cost
// centres 5) grown into a group for the services of the entry screen:
// company 4 is a branch of 1, company 5 a company of its own on the same
// chart; history plan 7 with three histories; user 3 logged in. The
// session's connection is the test database and messages go to a scripted
// dialog service.

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"

namespace zorv::test {

// The day the services tests post on.
inline const QDate kDia(2024, 3, 10);

class ServicosTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, BDCODMATRIZ, "
                                    "BDCODHIST) VALUES (4, 'Filial da 1', 10, 5, 5, 1, 7)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCENTRO, BDCODCENTROS, BDCODHIST) "
                                    "VALUES (5, 'Outra', 10, 5, 5, 7)"));
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = 7 WHERE BDCODEMP IN (1, 2)"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (7, 'Históricos')"));
        for (const auto &[code, name, pula] : {std::tuple{1, "Pagamento", "FALSE"}, std::tuple{2, "Recebimento *", "FALSE"},
                                               std::tuple{5, "Tarifa", "TRUE"}})
            Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES (7, ?, ?, ?)"),
                      {code, QString::fromUtf8(name), QString::fromLatin1(pula)});
        m_usuarioAnterior = hostGlobals().WP_CODIGOUSUARIO;
        hostGlobals().WP_CODIGOUSUARIO = 3;
        Connection::setDefaultConnection(&c);
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_dialogosAnteriores));
        dialogs = nullptr;
        Connection::setDefaultConnection(nullptr);
        hostGlobals().WP_CODIGOUSUARIO = m_usuarioAnterior;
        EntriesTest::TearDown();
    }

    // Posts an entry (single-sided when an account is 0) in a transaction.
    qint64 lanca(int emp, const QDate &date, int debit, int credit, const char *value, qint64 transacao = 0, int book = 0)
    {
        Lancamento l = entry(emp, date, debit, credit, value, book);
        l.transacao = transacao;
        return mgr->Lancar(l);
    }

    // The closed mark of an entry ('TRUE', 'FALSE' or empty for null).
    QString marca(int emp, qint64 chave)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT BDTRANFECHADA FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {emp, chave})
            .toString();
    }

    QVariant coluna(const char *col, int emp, qint64 chave)
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(QString::fromLatin1(col)),
                           {emp, chave});
    }

    ScriptedDialogs *dialogs = nullptr;

private:
    std::unique_ptr<DialogService> m_dialogosAnteriores;
    int m_usuarioAnterior = 0;
};

} // namespace zorv::test
