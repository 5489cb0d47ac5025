/*
 * Gives the tests of the profit-distribution screens a base fixture with a filled database and a
 * fixed date. SetUp opens the database, makes its connection the default, creates the framework's
 * data modules, sets the host company and today's date, and finally inserts the data through
 * criaDados. TearDown gives back the shared state, which is global to the process, and closes in
 * the opposite order. A derived fixture that overrides either method has to call this one, first
 * in SetUp and last in TearDown.
 */
#pragma once
// The small world of the profit-distribution screens: company 1 (city 100)
// on chart 10, history plan 1, two participants and two partners with their
// register accounts and quotas of January 2025.
//
//   account  name                        kind   participant  abbreviation
//   3        Passivo                     title  0
//   21       Lucros a distribuir         anal.  0            LUCDIST
//   31       Sócios a pagar              anal.  1            SOCPAG
//   32       Convênios a pagar           anal.  1
//   33       IRRF a recolher             anal.  0
//   34       IR a compensar de sócios    anal.  0
//   35       Adiantamento a sócios       anal.  0
//
//   partner  name          register: net 31/part. 501, agreement 32/502,
//   7        Maria Souza   IRRF 33, IR to compensate 34; quota 60 %
//   8        João Lima     net 31/part. 502, nothing else; quota 40 %
//
// (Shares are CURRENCY columns: 60 % is stored as 600000.)
//
// Histories of plan 1: 5 "Distribuição de lucros * conforme ata",
// 6 "Pagamento de lucros". Participants 501 "Maria Souza" (CPF
// 111.222.333-44) and 502 "Plano Saúde Ltda".

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

// Holds no tests itself; derived fixtures add them and may insert further rows once this SetUp has
// finished.
class DistribuicaoTelaBase : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Saved before it is overwritten so TearDown can put it back. The screens then start with
        // host company 0, whatever an earlier test left there.
        m_empresaHost = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_EMPRESA = 0;
        // Pins the current day inside January 2025, the month of the partners' quotas, so results
        // do not depend on the day the tests run.
        TEdit_Date_Padrao_QZM::SetHoje(QDate(2025, 1, 15));
        criaDados();
    }

    // The date and the host company are global, so leaving them set would leak into tests of other
    // fixtures. The modules are released before the default connection is cleared.
    void TearDown() override
    {
        TEdit_Date_Padrao_QZM::SetHoje(QDate());
        hostGlobals().WP_EMPRESA = m_empresaHost;
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // Inserts the rows that others refer to first: chart, histories, company and participants,
    // then the partners with their names and quotas.
    void criaDados()
    {
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        const struct {
            int code;
            const char *cl, *name, *ape;
            int kind, group, part;
        } plano[] = {
            {3, "2", "Passivo", "", 0, 2, 0},
            {21, "2.1", "Lucros a distribuir", "LUCDIST", 1, 2, 0},
            {31, "2.2", "Sócios a pagar", "SOCPAG", 1, 2, 1},
            {32, "2.3", "Convênios a pagar", "CONVPAG", 1, 2, 1},
            {33, "2.4", "IRRF a recolher", "IRRF", 1, 2, 0},
            {34, "1.1", "IR a compensar de sócios", "IRCOMP", 1, 1, 0},
            {35, "1.2", "Adiantamento a sócios", "ADIANT", 1, 1, 0},
        };
        // The level is derived from the classification, dots plus one: "2" gives 1 and "2.4" gives
        // 2.
        for (const auto &a : plano)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), QString::fromUtf8(a.ape), a.kind,
                       a.group, int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1, a.part});
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 5, ?)"),
                  {QStringLiteral("Distribuição de lucros * conforme ata")});
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 6, ?)"),
                  {QStringLiteral("Pagamento de lucros")});
        Sql::exec(c,
                  QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCID) "
                                 "VALUES (1, 'Empresa Um', 10, 1, 100)"));
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (501, ?, ?)"),
                  {QStringLiteral("Maria Souza"), QStringLiteral("111.222.333-44")});
        Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDCGCTER) VALUES (502, ?, ?)"),
                  {QStringLiteral("Plano Saúde Ltda"), QStringLiteral("12.345.678/0001-90")});
        // Copies each name from the participant rows just inserted, so it must run after them; for
        // a missing participant the SELECT would insert nothing and report no error. The reference
        // 202401 lies a year before the fixed date, so the names are already in force.
        for (int ter : {501, 502})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER) "
                                        "SELECT BDCODTER, 202401, BDNOMETER FROM TTERCEIRO WHERE BDCODTER = ?"),
                      {ter});
        // The fully configured partner: its own account and participant, the agreement pair 32/502
        // and both income-tax accounts.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID, "
                                 "BDCODCTA, BDCODTER, BDCODCTACONV, BDCODTERCONV, BDIRRETIDO, BDIRACOMPENSAR) "
                                 "VALUES (1, 7, '111.222.333-44', 'FALSE', 100, 31, 501, 32, 502, 33, 34)"));
        // The columns left out stay unset, so this partner covers the case without agreement and
        // tax accounts. Its participant 502 is also the first partner's agreement participant.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID, "
                                 "BDCODCTA, BDCODTER) VALUES (1, 8, '222.333.444-55', 'FALSE', 100, 31, 502)"));
        // The partners' names are stored by reference period and not in the partner rows, so a
        // partner without a row here would have no name.
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) "
                                    "VALUES (1, 7, 202401, 'Maria Souza')"));
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC) "
                                    "VALUES (1, 8, 202401, ?)"),
                  {QStringLiteral("João Lima")});
        // The two quotas add up to 1000000, which is 100 % at this scale (60 % is 600000), so a
        // distribution is shared out in full.
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA) "
                                    "VALUES (1, 7, 202501, 600000)"));
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA) "
                                    "VALUES (1, 8, 202501, 400000)"));
    }

    // Protected like the rest, so derived fixtures can reach it; its lifetime is managed by SetUp
    // and TearDown.
    std::unique_ptr<QObject> m_modulos;
    int m_empresaHost = 0;
};

} // namespace zorv::test
