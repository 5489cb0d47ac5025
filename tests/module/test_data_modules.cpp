// The four shared data modules as the host creates them.

#include "module/DataModuleTemplates.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "module/udmZorvantaConsultaEmpresas.h"
#include "module/udmZorvantaEmpresas.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/TModuloInstance.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zorv;

namespace {

// Builds the shared data modules and checks the state their construction leaves behind: packet
// size and on-demand fetching of the templates, the global variables and TModuloInstance lookups
// that lead to the live instance, and the wiring to providers, commands and data sources. Most
// tests walk a table of cases and look templates up by name, so a mismatch is reported with the
// name concerned. The modules are locals built before any lookup, because the lookups answer with
// those same instances.
void expectPackets(const TDataModule &dm, int packet, int templates)
{
    const auto all = dm.Templates();
    EXPECT_EQ(all.size(), templates) << dm.objectName().toStdString();
    for (const TClientDataSet *t : all) {
        EXPECT_EQ(t->PacketRecords, packet) << t->objectName().toStdString();
        EXPECT_TRUE(t->FetchOnDemand) << t->objectName().toStdString();
    }
}

TEST(DataModules, CreationSetsPacketsFetchOnDemandVariablesAndAnnouncements)
{
    {
        // The modules sit in an inner block so that their destructors run before the last two
        // checks, which need the announcements already withdrawn.
        TdmZorvantA editBase;
        TdmZorvantaConsulta queryBase;
        TdmZorvantaEmpresas editCompany;
        TdmZorvantaConsultaEmpresas queryCompany;

        expectPackets(editBase, 1, 22);
        expectPackets(queryBase, 50, 22);
        // The helper demands FetchOnDemand on all 33 templates, so construction must have switched
        // it on whatever the stored form holds.
        expectPackets(editCompany, 1, 33);   // the editing module's stored form fetches nothing on demand
        expectPackets(queryCompany, 50, 33); // the spare ClientDataSet1 included
        ASSERT_NE(queryCompany.Template(QStringLiteral("ClientDataSet1")), nullptr);
        ASSERT_NE(editCompany.Template(QStringLiteral("ClientDataSet2")), nullptr);

        // Identity is compared, not content: the global variable and the getter must both yield
        // the address of this very object.
        EXPECT_EQ(dmZorvantA, &editBase);
        EXPECT_EQ(dmZorvantaConsultaEmpresas, &queryCompany);
        EXPECT_EQ(TModuloInstance::GetDMZORVANTA(), &editBase);
        EXPECT_EQ(TModuloInstance::GetDMZORVANTACONSULTA(), &queryBase);
        EXPECT_EQ(TModuloInstance::GetDMZORVANTAEMPRESAS(), &editCompany);
        EXPECT_EQ(TModuloInstance::GetDMZORVANTACONSULTAEMPRESAS(), &queryCompany);
        EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("dmZorvanta")), &editBase)
            << "a manager naming dmZorvanta reaches dmZorvantA";
        EXPECT_EQ(editBase.Template(QStringLiteral("tbTGRUPOCTA_ECF"))->RemoteServer,
                  QStringLiteral("dmProviders.dsContabilidadeCadastro"));
        EXPECT_EQ(queryCompany.Template(QStringLiteral("tbTLAN"))->RemoteServer,
                  QStringLiteral("dmProviders.dsContabilidadeEmpresaConsulta"));

        // A manager binds by the module's name in any case.
        EXPECT_NO_THROW(TDAOFactory(nullptr, QStringLiteral("dmZorvanta"), QStringLiteral("tbPlanilhas"),
                                    QStringLiteral("ZORV_BASE_TPLANILHAS")));
    }
    // With the block closed, both routes must give null again, otherwise later code could reach a
    // destroyed module.
    EXPECT_EQ(dmZorvantA, nullptr) << "the variable does not outlive the module";
    EXPECT_EQ(TModuloInstance::GetDMZORVANTA(), nullptr);
}

// One expectation: query picks the module to ask, templ is the lookup key, and the other two
// fields are compared with the template as exact text.
struct ProviderCase {
    bool query;
    const char *templ;
    const char *provider;
    const char *command;
};

TEST(DataModules, BaseTemplatesNameTheirProvidersAndCommands)
{
    TdmZorvantA edit;
    TdmZorvantaConsulta query;
    // The same template name may be wired differently in the two modules: tbTLancPlanilhas_ZRV
    // uses dspZORV_PLANILHAS_TLAN_ZRV for editing but dspTLancPlanilhas for querying. A command
    // with "first 0" selects no rows, only the columns.
    const ProviderCase cases[] = {
        {false, "tbTFormulas", "dspPlanoZorv", ""},
        {false, "tbTGERASS", "dspGerass", ""},
        {false, "tbTLancPlanilhas_ZRV", "dspZORV_PLANILHAS_TLAN_ZRV", ""},
        {true, "tbTLancPlanilhas_ZRV", "dspTLancPlanilhas", "select first 0 * from ZORV_PLANILHAS_TLAN"},
        {true, "tbTGRUPOCTA_ECF", "dspTGRUPOCTA_ECF", "select first 0 * from TGRUPOCTA_ECF"},
        {false, "tbZORV_EMPRESAS_TOBS", "dspZORV_EMPRESAS_TOBS", "select first 0 * from ZORV_EMPRESAS_TOBS"},
    };
    for (const ProviderCase &c : cases) {
        // The cast gives both branches of the conditional a common type; the two module classes
        // are different types, and edit then converts to the base reference by itself.
        const TClientDataSet *t = (c.query ? static_cast<TDataModule &>(query) : edit).Template(QString::fromLatin1(c.templ));
        ASSERT_NE(t, nullptr) << c.templ;
        EXPECT_EQ(t->ProviderName, QString::fromLatin1(c.provider)) << c.templ;
        EXPECT_EQ(t->CommandText, QString::fromLatin1(c.command)) << c.templ;
    }
    EXPECT_EQ(edit.DataSourceNamed(QStringLiteral("dsDadosEmpresas"))->DataSet, edit.Template(QStringLiteral("tbDadosEmpresa")));
    EXPECT_EQ(edit.DataSourceNamed(QStringLiteral("dsTGerass"))->DataSet, edit.Template(QStringLiteral("tbTGERASS")));
    // Existence is asserted first, so that the null DataSet that follows means a data source with
    // nothing attached, not a missing data source.
    ASSERT_NE(query.DataSourceNamed(QStringLiteral("dsZORV_EMPRESAS_TOBS")), nullptr);
    EXPECT_EQ(query.DataSourceNamed(QStringLiteral("dsZORV_EMPRESAS_TOBS"))->DataSet, nullptr);
}

TEST(DataModules, CompanyTemplatesKeepTheirOddProvidersAndDataSources)
{
    TdmZorvantaEmpresas edit;
    TdmZorvantaConsultaEmpresas query;
    // These pairings are pinned as they are, including the spelling dpsTLHI and templates whose
    // provider carries another table's name. Do not tidy a row without changing the module it
    // describes.
    const ProviderCase cases[] = {
        {false, "tbTLHI", "dpsTLHI", ""},
        {true, "tbTENCEXE", "dspTEncExe", ""},
        {false, "tbZORV_EMPRESAS_TNOT_EXPLICATIVAS", "dspZORV_EMPRESAS_TRANSLAN", ""},
        {true, "tbZORV_EMPRESAS_TNOT_EXPLICATIVAS", "dspZORV_EMPRESAS_TNOT_EXPLICATIVAS", ""},
        {false, "tbZORV_EMPRESAS_VALORPRESENTE", "dspZORV_EMPRESAS_TGRPECO", ""},
        {true, "tbZORV_EMPRESAS_VALORPRESENTE", "dspZORV_EMPRESAS_VALORPRESENTE", ""},
        {false, "ClientDataSet2", "dspZORV_EMPRESAS_VALORPRESENTE", ""},
        {true, "ClientDataSet1", "dspZORV_EMPRESAS_TGRPECO", ""},
        {true, "tbPLANOS_TFOR_EMP_IBGE", "dspPLANOS_TFOR_EMP_IBGE", "select first 0 * from PLANOS_TFOR_EMP_IBGE"},
    };
    for (const ProviderCase &c : cases) {
        const TClientDataSet *t = (c.query ? static_cast<TDataModule &>(query) : edit).Template(QString::fromLatin1(c.templ));
        ASSERT_NE(t, nullptr) << c.templ;
        EXPECT_EQ(t->ProviderName, QString::fromLatin1(c.provider)) << c.templ;
        EXPECT_EQ(t->CommandText, QString::fromLatin1(c.command)) << c.templ;
    }
    // In the editing module the data sources cross over: dsZORV_EMPRESAS_VALORPRESENTE leads to
    // ClientDataSet2, which uses dspZORV_EMPRESAS_VALORPRESENTE, while DataSource1 leads to the
    // template of that name, which uses dspZORV_EMPRESAS_TGRPECO.
    EXPECT_EQ(edit.DataSourceNamed(QStringLiteral("DataSource1"))->DataSet, edit.Template(QStringLiteral("tbZORV_EMPRESAS_VALORPRESENTE")));
    EXPECT_EQ(edit.DataSourceNamed(QStringLiteral("dsZORV_EMPRESAS_VALORPRESENTE"))->DataSet,
              edit.Template(QStringLiteral("ClientDataSet2")));
    EXPECT_EQ(query.DataSourceNamed(QStringLiteral("DataSource1"))->DataSet, query.Template(QStringLiteral("ClientDataSet1")));
    EXPECT_EQ(query.DataSourceNamed(QStringLiteral("dsTLCC"))->DataSet, query.Template(QStringLiteral("tbTLCC")));
}

// Every manager the module binds finds its template in its data module, on
// its own table; the editing and query modules are told apart.
TEST(DataModules, ManagersBindByNameToTheirTemplateAndTable)
{
    // All four modules must be alive here, because a binding stores only the name of its data
    // module and the instance is looked up at run time.
    TdmZorvantA editBase;
    TdmZorvantaConsulta queryBase;
    TdmZorvantaEmpresas editCompany;
    TdmZorvantaConsultaEmpresas queryCompany;
    for (const TemplateBinding &b : templateBindings()) {
        SCOPED_TRACE(std::string(b.manager) + " " + b.table);
        auto *dm = TModuloInstance::findDataModule<TDataModule>(QString::fromLatin1(b.dataModule));
        ASSERT_NE(dm, nullptr);
        EXPECT_NE(dm->Template(QString::fromLatin1(b.templ)), nullptr);
    }

    // The key is manager, table and mode together. TZORV_EMP_TLAN_SPED_I015MGR is bound for
    // editing but not for querying, and TPlanilhasMGR is bound to ZORV_BASE_TPLANILHAS but not to
    // ZORV_EMPRESAS_TLAN.
    const struct {
        const char *manager;
        const char *table;
        bool editing;
        const char *dataModule; // null: no binding
        const char *templ;
    } casos[] = {
        {"TPlanilhasMGR", "ZORV_BASE_TPLANILHAS", true, "dmZorvantA", "tbPlanilhas"},
        {"TPlanilhasMGR", "ZORV_BASE_TPLANILHAS", false, "dmZorvantaConsulta", "tbPlanilhas"},
        {"TPreparaRateioMGR", "ZORV_EMPRESAS_TRAT", true, "dmZorvantaEmpresas", "tbTRAT"},
        {"TLancamentoCCPlanilhaMGR", "ZORV_PLANILHAS_TLCC", false, "dmZorvantaConsultaEmpresas", "tbTLancCCPlanilhas"},
        {"TPLANO_PADRAO_ECD_I157MGR", "zorv_empresas_tlan", false, "dmZorvantaConsultaEmpresas", "tbTORC"},
        {"TZORV_EMP_TLAN_SPED_I015MGR", "ZORV_EMP_TLAN_SPED_I015", true, "dmZorvantaEmpresas", "tbTLAN_SPED_I015"},
        {"TZORV_EMP_TLAN_SPED_I015MGR", "ZORV_EMP_TLAN_SPED_I015", false, nullptr, nullptr},
        {"TEncExercicioMGR", "ZORV_EMPRESAS_TENCEXE", true, nullptr, nullptr},
        {"TPlanilhasMGR", "ZORV_EMPRESAS_TLAN", true, nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.manager) + (c.editing ? " editing" : " query"));
        const QString manager = QString::fromLatin1(c.manager), table = QString::fromLatin1(c.table);
        const TemplateBinding *b = findTemplateBinding(manager, table, c.editing);
        if (!c.dataModule) {
            EXPECT_EQ(b, nullptr);
            // Without a binding the factory function must throw instead of handing out a manager
            // tied to no template.
            EXPECT_THROW(criaGerenciadorLigado(nullptr, manager, table, c.editing), EDataSet);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->dataModule, c.dataModule);
        EXPECT_STREQ(b->templ, c.templ);
        // The test owns the returned manager, which is destroyed at the end of each pass, while
        // the data module it was bound to still exists.
        std::unique_ptr<TDAOFactory> mgr(criaGerenciadorLigado(nullptr, manager, table, c.editing));
        EXPECT_EQ(mgr->DataSetName(), QString::fromLatin1(c.templ));
        // Both sides are upper-cased because one row gives its table in lower case. That row also
        // shows the point of the check: its template is tbTORC, yet the manager must report
        // zorv_empresas_tlan.
        EXPECT_EQ(mgr->TableName().toUpper(), table.toUpper()) << "the table is the manager's, not the template's";
    }
}

} // namespace
