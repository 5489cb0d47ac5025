// The by-name registries: stored procedures and the module's data modules.
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/TModuloInstance.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

namespace {

TEST(StoredProcedures, CalledByNameInAnyCaseOnTheCallersConnection)
{
    TestDatabase db;
    Sql::exec(db.connection(), QStringLiteral("CREATE TABLE T_CONTA (CODIGO VARCHAR(10), SALDO BIGINT)"));
    Sql::exec(db.connection(), QStringLiteral("INSERT INTO T_CONTA VALUES ('1.1', 10), ('1.2', 20), ('2.1', 5)"));

    // The lambda uses the connection it is handed and captures nothing, so the registry, which
    // outlives this test, holds no reference to db.
    StoredProcedures::registerProcedure(QStringLiteral("SP_SALDOS_GRUPO"), [](Connection &c, const QVariantList &args) {
        // The argument 1. becomes the pattern 1.%, which finds 1.1 and 1.2 but not 2.1. Called
        // without arguments, value(0) would be an invalid QVariant and the pattern a bare %,
        // matching every code.
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT CODIGO, SALDO FROM T_CONTA WHERE CODIGO LIKE ? ORDER BY CODIGO"),
                                 {args.value(0).toString() + QLatin1Char('%')});
        // The query ends with the lambda, so its rows have to be taken out before returning.
        return ResultRows::fromQuery(q);
    });
    // Removes the procedure however the test ends, including the early return of a failed ASSERT.
    // The name is in another case than at registration, since lookups ignore case.
    struct Unregister {
        ~Unregister() { StoredProcedures::unregisterProcedure(QStringLiteral("sp_saldos_grupo")); }
    } unregister;

    EXPECT_TRUE(StoredProcedures::isRegistered(QStringLiteral("Sp_Saldos_Grupo")));
    const ResultRows r = StoredProcedures::call(QStringLiteral("sp_saldos_grupo"), db.connection(), {QStringLiteral("1.")});
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("SALDO")}));
    ASSERT_EQ(r.size(), 2);
    // Rows count from 0, and a column is found in any case.
    EXPECT_EQ(r.value(1, QStringLiteral("codigo")).toString(), QStringLiteral("1.2"));
    EXPECT_EQ(r.value(1, QStringLiteral("SALDO")).toLongLong(), 20);
    // An unknown column throws, so a misspelled name cannot pass for a NULL.
    EXPECT_THROW(r.value(0, QStringLiteral("NADA")), EDatabase);

    // The same name in another case is a duplicate, and a duplicate is refused, not replaced.
    EXPECT_THROW(StoredProcedures::registerProcedure(QStringLiteral("sp_saldos_GRUPO"),
                                                     [](Connection &, const QVariantList &) { return ResultRows{}; }),
                 EDatabase);
    try {
        StoredProcedures::call(QStringLiteral("SP_NAO_REGISTRADO"), db.connection());
        ADD_FAILURE() << "no error";
    } catch (const EDatabase &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("SP_NAO_REGISTRADO"))) << e.what();
    }
}

TEST(TModuloInstance, DataModulesAreFoundInAnyCaseAndForgottenWhenDestroyed)
{
    // The registry is shared by the whole process, so entries from an earlier test have to go
    // first.
    TModuloInstance::Clear();
    // Owned by pointer so that it can be destroyed in the middle of the test.
    auto dm = std::make_unique<QObject>();
    auto consulta = std::make_unique<QObject>();
    TModuloInstance::SetDMZORVANTA(dm.get());
    TModuloInstance::SetDMZORVANTACONSULTA(consulta.get());

    EXPECT_EQ(TModuloInstance::GetDMZORVANTA(), dm.get());
    EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("dmZorvanta")), dm.get());
    EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("DMZORVANTA")), dm.get());
    EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("dmzorvantaconsulta")), consulta.get());
    // A slot not yet filled gives a null pointer, as does an unknown name on the next line;
    // neither throws.
    EXPECT_EQ(TModuloInstance::GetDMZORVANTAEMPRESAS(), nullptr);
    EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("dmOutro")), nullptr);

    // Registered by name, replaced by name.
    QObject other;
    // The name and the fixed getter reach the same entry.
    TModuloInstance::RegisterDataModule(QStringLiteral("dmZorvantaEmpresas"), &other);
    EXPECT_EQ(TModuloInstance::GetDMZORVANTAEMPRESAS(), &other);
    auto replacement = std::make_unique<QObject>();
    TModuloInstance::SetDMZORVANTACONSULTA(replacement.get());
    EXPECT_EQ(TModuloInstance::GetDMZORVANTACONSULTA(), replacement.get());

    // Nobody tells the registry about this. It has to notice the destruction itself, or the getter
    // would return a dangling pointer.
    dm.reset();
    EXPECT_EQ(TModuloInstance::GetDMZORVANTA(), nullptr);
    QStringList names = TModuloInstance::Names();
    // Sorted here because the test does not rely on the order of Names(). The destroyed module is
    // gone from the list, and the spelling is dmZorvantaConsulta although it was set through an
    // upper case method.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("dmZorvantaConsulta"), QStringLiteral("dmZorvantaEmpresas")}));

    // Setting null empties the slot while the object still lives.
    TModuloInstance::SetDMZORVANTAEMPRESAS(nullptr);
    EXPECT_EQ(TModuloInstance::GetDMZORVANTAEMPRESAS(), nullptr);
    TModuloInstance::Clear();
    EXPECT_EQ(TModuloInstance::GetDMZORVANTACONSULTA(), nullptr);
}

} // namespace
