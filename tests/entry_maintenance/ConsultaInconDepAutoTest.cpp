// The query of the automatic depreciation's inconsistencies: the month
// before today handed to the fixed-asset routine, the work table listed,
// and a refresh or a failed run.

#include "entry_maintenance/uConsultaInconDepAuto.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TInconDepAutoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorv::test::incon_dep_auto {
namespace {

// The month before today, as the routine receives it.
TEST(PeriodoInconDepAutoTest, PreviousMonthWrittenMonthFirst)
{
    // The rows cover the month arithmetic where it can slip: January goes back to December of the
    // year before, February ends on 29 in 2024 and on 28 in 2023, and the 31st of March or May has
    // no counterpart in the month before. The last column is the day of today itself, two digits
    // wide, so 5 March gives "05" next to a February period.
    const struct {
        QDate hoje;
        const char *referencia, *inicial, *final, *dia;
    } casos[] = {
        {QDate(2025, 1, 15), "202412", "12/01/2024", "12/31/2024", "15"},
        {QDate(2024, 3, 5), "202402", "02/01/2024", "02/29/2024", "05"},
        {QDate(2023, 3, 31), "202302", "02/01/2023", "02/28/2023", "31"},
        {QDate(2024, 11, 1), "202410", "10/01/2024", "10/31/2024", "01"},
        {QDate(2024, 5, 31), "202404", "04/01/2024", "04/30/2024", "31"},
    };
    for (const auto &c : casos) {
        // Names the failing row by its date, since all rows share the same expectations.
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString());
        const PeriodoInconDepAuto p = PeriodoInconDepAuto::DoMesAnterior(c.hoje);
        EXPECT_EQ(p.FReferencia, QString::fromLatin1(c.referencia));
        EXPECT_EQ(p.FDiaInicial, QString::fromLatin1(c.inicial));
        EXPECT_EQ(p.FDiaFinal, QString::fromLatin1(c.final));
        EXPECT_EQ(p.FDiaAtual, QString::fromLatin1(c.dia));
    }
}

class ConsultaInconDepAutoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because conn() is used from the next line on.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dms = std::make_unique<QObject>();
        createFrameworkDataModules(m_dms.get());
        TfrStatusProcesso::SetVisivel(false);
        // Fixes today, so the expected arguments do not depend on the clock: 20 January 2025 gives
        // period 202412 and day "20".
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2025, 1, 20));
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        // The class registration outlasts a single test, while this set-up runs again for each
        // test and backend.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaInconDepAuto")))
            uConsultaInconDepAuto_Initialization();
        Sql::exec(conn(), QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        // Starts every test without a registered routine, whatever ran before it.
        if (StoredProcedures::isRegistered(TInconDepAutoMGR::NomeProcedimento()))
            StoredProcedures::unregisterProcedure(TInconDepAutoMGR::NomeProcedimento());
    }
    void TearDown() override
    {
        // The double captures this fixture, so it must leave the registry before the fixture is
        // destroyed.
        if (StoredProcedures::isRegistered(TInconDepAutoMGR::NomeProcedimento()))
            StoredProcedures::unregisterProcedure(TInconDepAutoMGR::NomeProcedimento());
        // The fixed date and the host user are shared beyond this fixture; both are replaced here
        // so that the next test does not inherit them.
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals() = HostGlobals();
        // Released while the connection is still open and still the default one.
        m_dms.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The fixed-asset product's routine, as a double: records its arguments
    // and writes the lines it is given (or fails).
    void registraDuplo()
    {
        StoredProcedures::registerProcedure(TInconDepAutoMGR::NomeProcedimento(), [this](Connection &c, const QVariantList &args) {
            // Recorded before the failure check, so a failed run counts as a call too.
            chamadas << args;
            // Throws before the DELETE, which leaves the lines of the last good run in the work
            // table.
            if (falhar)
                throw EDatabase(QStringLiteral("tabela do imobilizado indisponível"));
            // Each good run replaces the whole table: after two lines and then one, only the one
            // remains.
            Sql::exec(c, QStringLiteral("DELETE FROM TMP_KLEM_INCON_TDEPAUTO"));
            for (const auto &[empresa, texto] : linhas)
                Sql::exec(c, QStringLiteral("INSERT INTO TMP_KLEM_INCON_TDEPAUTO (BDCODEMP, BDNOMEMP, BDINCONSISTENCIA) "
                                            "VALUES (?, ?, ?)"),
                          {empresa, QStringLiteral("Empresa %1").arg(empresa), texto});
            // The result set is empty because the lines travel through the work table.
            return ResultRows();
        });
    }

    // Returns the rows as "company text", for example "1 Bem 7 sem conta de depreciação.". It
    // walks the screen's own dataset and leaves its cursor at the end.
    static QStringList grade(TfrConsultaInconDepAuto *t)
    {
        QStringList out;
        ClientDataSet &ds = t->GetDAOFactory()->DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << ds.FN("BDCODEMP").AsString() + QLatin1Char(' ') + ds.FN("BDINCONSISTENCIA").AsString();
        return out;
    }

    std::unique_ptr<QObject> m_dms;
    QList<QVariantList> chamadas;
    std::vector<std::pair<int, QString>> linhas;
    bool falhar = false;
};

// Opened on 20/01/2025: the routine gets December 2024 and today's day; the
// grid lists what it wrote; a refresh runs it again; a failed run is shown
// and keeps the list.
TEST_P(ConsultaInconDepAutoTest, RunsTheRoutineForThePreviousMonthAndListsItsLines)
{
    // Set before the screen opens, because opening it already runs the routine.
    linhas = {{1, QStringLiteral("Bem 7 sem conta de depreciação.")}, {2, QStringLiteral("Taxa de depreciação zerada.")}};
    registraDuplo();
    ScreenDriver d;
    auto *t = d.open<TfrConsultaInconDepAuto>(QStringLiteral("TfrConsultaInconDepAuto"));
    // Stops the test here if no call was made, since the next line reads the first one.
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas.at(0), (QVariantList{"202412", "12/01/2024", "12/31/2024", "20"}));
    EXPECT_EQ(grade(t), (QStringList{"1 Bem 7 sem conta de depreciação.", "2 Taxa de depreciação zerada."}));
    EXPECT_EQ(t->grGrid->Coluna(2).Caption, QStringLiteral("Inconsistência"));
    EXPECT_EQ(t->tbBarraConsulta->Hint(t->spAtualizar), QStringLiteral("Atualizar inconsistências (F5)"));
    EXPECT_TRUE(t->lbCronometro->text().startsWith(QStringLiteral("Geração de inconsistências: ")));
    EXPECT_EQ(TfrStatusProcesso::ultimo(), nullptr);

    // Changing the list alone does not touch the work table; the new line appears only after F5
    // calls the double again.
    linhas = {{3, QStringLiteral("Bem baixado com saldo.")}};
    d.key(Qt::Key_F5);
    EXPECT_EQ(chamadas.size(), 2) << "F5 runs it once";
    EXPECT_EQ(grade(t), QStringList{"3 Bem baixado com saldo."});

    falhar = true;
    // Uses the button where the previous refresh used the key, so both ways of refreshing are
    // exercised.
    t->spAtualizar->click();
    EXPECT_EQ(chamadas.size(), 3);
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs.first().contains(QStringLiteral("tabela do imobilizado indisponível")));
    EXPECT_EQ(grade(t), QStringList{"3 Bem baixado com saldo."});
    EXPECT_EQ(TfrStatusProcesso::ultimo(), nullptr) << "the progress window is closed";
}

// Without the fixed-asset product the stand-in routine leaves the table
// empty (the grid too); with its asset register it lists the assets
// acquired up to the month's end that have no depreciation account.
TEST_P(ConsultaInconDepAutoTest, StandInRoutineReadsTheAssetRegisterWhenItExists)
{
    Sql::exec(conn(), QStringLiteral("INSERT INTO TMP_KLEM_INCON_TDEPAUTO (BDCODEMP, BDINCONSISTENCIA) VALUES (9, 'antiga')"));
    {
        // The block ends the first driver before a second one opens the screen again.
        ScreenDriver d;
        auto *t = d.open<TfrConsultaInconDepAuto>(QStringLiteral("TfrConsultaInconDepAuto"));
        EXPECT_TRUE(grade(t).isEmpty());
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDDATAINIATIVEMP) VALUES (1, 'Comercial Horizonte Ltda', '2015-01-01')"));
    Sql::exec(conn(), QStringLiteral("CREATE TABLE KLEM_TBEM (BDCODEMP INTEGER, BDCODBEM INTEGER, BDDESCRICAO VARCHAR(100), "
                                     "BDDATAAQUISICAO DATE, BDCTADEPRECIACAO INTEGER)"));
    // The table was created after the first opening, so schema details read earlier must be
    // dropped for it to be noticed.
    SchemaInfo::invalidate(conn());
    // Only asset 7 meets both conditions for the period ending 31 December 2024: asset 8 has
    // account 120, and asset 9 was acquired on 5 January 2025.
    Sql::exec(conn(), QStringLiteral("INSERT INTO KLEM_TBEM VALUES (1, 7, 'Veículo', '2024-06-01', NULL), "
                                     "(1, 8, 'Máquina', '2024-06-01', 120), (1, 9, 'Computador', '2025-01-05', NULL)"));
    ScreenDriver d;
    auto *t = d.open<TfrConsultaInconDepAuto>(QStringLiteral("TfrConsultaInconDepAuto"));
    EXPECT_EQ(grade(t), QStringList{"1 Bem 7 - Veículo sem conta de depreciação."});
    // KLEM_TBEM has no company name column; the name comes from the TEMPRESAS row inserted above.
    EXPECT_EQ(t->GetDAOFactory()->FN("BDNOMEMP").AsString(), QStringLiteral("Comercial Horizonte Ltda"));
}

// Instantiates the TEST_P cases of this fixture once per database backend; the plain TEST at the
// top needs no database and runs once.
ZORV_ON_EACH_BACKEND(ConsultaInconDepAutoTest);

} // namespace
} // namespace zorv::test::incon_dep_auto
