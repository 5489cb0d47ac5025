/*
 * Fills a shared data module with named dataset templates and data sources, and works out which
 * template a manager class is opened on. The two public builders are driven by row tables: build()
 * first adds a template for each row, then the builder adds the data sources, which find those
 * templates by name, so that order must hold. The editing flag picks between the two variants of a
 * module and decides providers, commands and a few irregular links. Separately, a binding table is
 * searched by manager, table and editing flag, and the entry found gives the names a TDAOFactory
 * is created with. Those names must match the template names the builders use.
 */
#include "module/DataModuleTemplates.h"

#include "platform/db/DataModule.h"
#include "platform/db/TDAOFactory.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

namespace {

// A plain aggregate of string literals, so rows can be written as brace lists and may leave out
// the last field.
struct TemplateRow {
    // The key dm->Template() is asked for later. It needs a two-character prefix, because
    // sourceName() drops the first two characters whatever they are.
    const char *name;
    // Required in each row, since it also serves the query module when providerQuery is null.
    const char *providerEditing;
    const char *providerQuery; // null: same as editing
    const char *command;       // template command, or null
    // Keeps the command out of the editing module. It has no effect on a row whose command is
    // null.
    bool queryOnlyCommand = false;
};

// Adds the templates in row order and creates no data sources; the callers do that afterwards,
// because some sources do not follow the row's own name.
void build(TDataModule *dm, bool editing, const char *remoteServer, const std::vector<TemplateRow> &rows)
{
    for (const TemplateRow &r : rows) {
        // For tbTLancPlanilhas_ZRV this gives dspZORV_PLANILHAS_TLAN_ZRV when editing and
        // dspTLancPlanilhas when querying; tbTaxas has no query provider and gets dspTaxas in
        // both.
        const char *provider = editing || !r.providerQuery ? r.providerEditing : r.providerQuery;
        QString command;
        // A row with a command keeps it in both modules unless queryOnlyCommand is set. So
        // tbTGRUPOCTA_ECF has its command in both, while tbTLancPlanilhas_ZRV has one in the query
        // module and an empty string in the editing module.
        if (r.command && (!r.queryOnlyCommand || !editing))
            command = QString::fromLatin1(r.command);
        dm->addTemplate(QString::fromLatin1(r.name), QString::fromLatin1(provider), QString::fromLatin1(remoteServer),
                        command, !editing); // stored form: the editing modules do not fetch on demand
    }
}

// "tbX" -> "dsX"
QString sourceName(const QString &templateName) { return QStringLiteral("ds") + templateName.mid(2); }

} // namespace

// Works in two passes over the same rows, templates first and then one data source per row. The
// flag changes the provider and command of tbTLancPlanilhas_ZRV and the target of the
// tbZORV_EMPRESAS_TOBS source, besides the last argument build() passes.
void buildBaseTemplates(TDataModule *dm, bool editing, const char *remoteServer)
{
    // Built on the first call and shared by both variants, so a changed row reaches the editing
    // and the query module alike. The "select first 0 *" commands yield the columns of a table
    // without any of its rows.
    static const std::vector<TemplateRow> rows = {
        {"tbDadosEmpresa", "dspDadosEmpresa", nullptr, nullptr},
        {"tbPlanoZorv", "dspPlanoZorv", nullptr, nullptr},
        {"tbTFormulas", "dspPlanoZorv", nullptr, nullptr},
        {"tbTaxas", "dspTaxas", nullptr, nullptr},
        {"tbTGERASS", "dspGerass", nullptr, nullptr},
        {"tbPlanilhas", "dspPlanilhas", nullptr, nullptr},
        {"tbTFormulaTPFO", "dspFormulaTPFO", nullptr, nullptr},
        {"tbZORV_BASE_TNOTAEXPLICATIVA", "dspZORV_BASE_TNOTAEXPLICATIVA", nullptr, nullptr},
        {"tbZORV_PLANOTROCA_TINTACOES", "dspZORV_PLANOTROCA_TINTACOES", nullptr, nullptr},
        {"tbZORV_TCONFIG_IMP_LANC", "dspZORV_TCONFIG_IMP_LANC", nullptr, nullptr},
        {"tbZORV_TCONFIG_IMP_EXT", "dspZORV_TCONFIG_IMP_EXT", nullptr, nullptr},
        {"tbZORV_BASE_TGRPECO", "dspZORV_BASE_TGRPECO", nullptr, nullptr},
        {"tbZORV_TCONFIG_IMP_CC", "dspZORV_TCONFIG_IMP_CC", nullptr, nullptr},
        {"tbPLANOS_TFOR_ECF", "dspPLANOS_TFOR_ECF", nullptr, nullptr},
        {"tbPLANOS_TFOR_ECF_PADRAO", "dspPLANOS_TFOR_ECF_PADRAO", nullptr, nullptr},
        {"tbTPLANO_FOR_PADRAO_ECF", "dspTPLANO_FOR_PADRAO_ECF", nullptr, nullptr},
        {"tbTGRUPOCTA_ECF", "dspTGRUPOCTA_ECF", nullptr, "select first 0 * from TGRUPOCTA_ECF"},
        {"tbTLancPlanilhas_ZRV", "dspZORV_PLANILHAS_TLAN_ZRV", "dspTLancPlanilhas",
         "select first 0 * from ZORV_PLANILHAS_TLAN", true},
        {"tbTNATSUBCONTA_ECD", "dspTNATSUBCONTA_ECD", nullptr, "select first 0 * from TNATSUBCONTA_ECD"},
        {"tbZORV_PLANOS_CTACURR_ECD", "dspZORV_PLANOS_CTACURR_ECD", nullptr,
         "select first 0 * from ZORV_PLANOS_CTACURR_ECD"},
        {"tbZORV_EMPRESAS_TPRE_ECF_Y665", "dspZORV_EMPRESAS_TPRE_ECF_Y665", nullptr,
         "select first 0 * from ZORV_EMPRESAS_TPRE_ECF_Y665"},
        {"tbZORV_EMPRESAS_TOBS", "dspZORV_EMPRESAS_TOBS", nullptr, "select first 0 * from ZORV_EMPRESAS_TOBS"},
    };
    // Must run before the loop below, which looks each template up by name.
    build(dm, editing, remoteServer, rows);
    // Most sources take their name from sourceName(), as tbTaxas becomes dsTaxas. Two are spelled
    // out because the rule would give another name: it would turn tbDadosEmpresa into
    // dsDadosEmpresa without the final s, and tbTGERASS into dsTGERASS in capitals.
    for (const TemplateRow &r : rows) {
        const QString name = QString::fromLatin1(r.name);
        if (name == QLatin1String("tbDadosEmpresa"))
            dm->addDataSource(QStringLiteral("dsDadosEmpresas"), dm->Template(name));
        else if (name == QLatin1String("tbTGERASS"))
            dm->addDataSource(QStringLiteral("dsTGerass"), dm->Template(name));
        else if (name == QLatin1String("tbZORV_EMPRESAS_TOBS") && !editing)
            dm->addDataSource(sourceName(name), nullptr); // the query module's points at no dataset
        else
            dm->addDataSource(sourceName(name), dm->Template(name));
    }
}

// Follows the same two passes as buildBaseTemplates(), then adds one dataset outside the rows and
// the extra source DataSource1. The flag also decides which of the two, the spare or the
// tbZORV_EMPRESAS_VALORPRESENTE template, each of the two sources concerned is linked to.
void buildCompanyTemplates(TDataModule *dm, bool editing, const char *remoteServer)
{
    // A third column that is not null gives the query module a provider of its own, so an edit to
    // such a row has to consider both columns.
    static const std::vector<TemplateRow> rows = {
        {"tbTCCS", "dspTCCS", nullptr, nullptr},
        {"tbTLAN", "dspTLAN", nullptr, nullptr},
        {"tbTLCC", "dspTLCC", nullptr, nullptr},
        {"tbTLHI", "dpsTLHI", nullptr, nullptr}, // the provider is named so on the server
        {"tbTLIM", "dspTLIM", nullptr, nullptr},
        {"tbTORC", "dspTORC", nullptr, nullptr},
        {"tbTPARAM", "dspTPARAM", nullptr, nullptr},
        {"tbTLancPlanilhas", "dspTLancPlanilhas", nullptr, nullptr},
        {"tbTLancCCPlanilhas", "dspTLancCCPlanilhas", nullptr, nullptr},
        {"tbTRAT", "dspTRAT", nullptr, nullptr},
        {"tbTTRF", "dspTTRF", nullptr, nullptr},
        {"tbTZER", "dspTZER", nullptr, nullptr},
        {"tbTPFO", "dspTPFO", nullptr, nullptr},
        {"tbTENCEXE", "dspTEncExe", nullptr, nullptr},
        {"tbTENCEXECT", "dspTEncExeCt", nullptr, nullptr},
        {"tbTLAN_SPED_I012", "dspTLAN_SPED_I012", nullptr, nullptr},
        {"tbTLAN_SPED_I015", "dspTLAN_SPED_I015", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TCONTROLECONTAS", "dspZORV_EMPRESAS_TCONTROLECONTAS", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TRANSLAN", "dspZORV_EMPRESAS_TRANSLAN", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TPRE_EXT_BANCARIO", "dspZORV_EMPRESAS_TPRE_EXT_BANCARIO", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TNOT_EXPLICATIVAS", "dspZORV_EMPRESAS_TRANSLAN", "dspZORV_EMPRESAS_TNOT_EXPLICATIVAS", nullptr},
        {"tbZORV_REL_CONS_ANUAL_CONF", "dspZORV_REL_CONS_ANUAL_CONF", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TGRPECO", "dspZORV_EMPRESAS_TGRPECO", nullptr, nullptr},
        {"tbZORV_EMPRESAS_TVINCTRANSACAO", "dspZORV_EMPRESAS_TVINCTRANSACAO", nullptr, nullptr},
        {"tbZORV_EMPRESAS_VALORPRESENTE", "dspZORV_EMPRESAS_TGRPECO", "dspZORV_EMPRESAS_VALORPRESENTE", nullptr},
        {"tbZORV_IBGE_PACSIM_CAD", "dspZORV_IBGE_PACSIM_CAD", nullptr, "select first 0 * from ZORV_IBGE_PACSIM_CAD"},
        {"tbZORV_IBGE_PAS_CAD", "dspZORV_IBGE_PAS_CAD", nullptr, "select first 0 * from ZORV_IBGE_PAS_CAD"},
        {"tbZORV_IBGE_PIASIM_CAD", "dspZORV_IBGE_PIASIM_CAD", nullptr, "select first 0 * from ZORV_IBGE_PIASIM_CAD"},
        {"tbZORV_IBGE_PIACOM_CAD", "dspZORV_IBGE_PIACOM_CAD", nullptr, "select first 0 * from ZORV_IBGE_PIACOM_CAD"},
        {"tbZORV_IBGE_PAIC_CAD", "dspZORV_IBGE_PAIC_CAD", nullptr, "select first 0 * from ZORV_IBGE_PAIC_CAD"},
        {"tbZORV_IBGE_PACCOM_CAD", "dspZORV_IBGE_PACCOM_CAD", nullptr, "select first 0 * from ZORV_IBGE_PACCOM_CAD"},
        {"tbPLANOS_TFOR_EMP_IBGE", "dspPLANOS_TFOR_EMP_IBGE", nullptr, "select first 0 * from PLANOS_TFOR_EMP_IBGE"},
    };
    // The rows' templates come first, as both the loop and DataSource1 look them up by name.
    build(dm, editing, remoteServer, rows);
    // The spare dataset of each module.
    TClientDataSet *spare =
        editing ? dm->addTemplate(QStringLiteral("ClientDataSet2"), QStringLiteral("dspZORV_EMPRESAS_VALORPRESENTE"),
                                  QString::fromLatin1(remoteServer), QString(), false)
                : dm->addTemplate(QStringLiteral("ClientDataSet1"), QStringLiteral("dspZORV_EMPRESAS_TGRPECO"),
                                  QString::fromLatin1(remoteServer), QString(), true);
    // The spare has no row, so this loop gives it no source under its own name; it is reached
    // through one of the two special links below.
    for (const TemplateRow &r : rows) {
        const QString name = QString::fromLatin1(r.name);
        // When editing, the tbZORV_EMPRESAS_VALORPRESENTE template is on dspZORV_EMPRESAS_TGRPECO
        // and the spare ClientDataSet2 is on dspZORV_EMPRESAS_VALORPRESENTE. Linking to the spare
        // makes dsZORV_EMPRESAS_VALORPRESENTE lead to the provider of the same name, as it does in
        // the query module through the template itself.
        if (name == QLatin1String("tbZORV_EMPRESAS_VALORPRESENTE") && editing)
            dm->addDataSource(sourceName(name), spare); // the editing module's points at its spare
        else
            dm->addDataSource(sourceName(name), dm->Template(name));
    }
    // Takes whichever dataset the loop left without a source. In both modules that one is on
    // dspZORV_EMPRESAS_TGRPECO: the template when editing, ClientDataSet1 when querying.
    dm->addDataSource(QStringLiteral("DataSource1"),
                      editing ? dm->Template(QStringLiteral("tbZORV_EMPRESAS_VALORPRESENTE")) : spare);
}

// Hands out a reference to one table that is not changed after it is built, which is why
// findTemplateBinding() can return pointers into it.
const std::vector<TemplateBinding> &templateBindings()
{
    // Order matters where manager, table and module repeat. TLancamentoMGR on ZORV_EMPRESAS_TLAN
    // is listed in the query module for tbTLAN and then for tbTLancPlanilhas, so a lookup gives
    // tbTLAN; swapping the rows would change the template without any error. Rows naming
    // TDAOFactory serve callers that ask for the base class by that name.
    static const std::vector<TemplateBinding> bindings = {
        // editing base
        {"dmZorvantA", "tbPlanilhas", "ZORV_BASE_TPLANILHAS", "TPlanilhasMGR"},
        {"dmZorvantA", "tbTFormulas", "ZORV_BASE_TFORMULA", "TPlanoFormulaMGR"},
        {"dmZorvantA", "tbTFormulaTPFO", "ZORV_BASE_TFORMULA_TPFO", "TFormulaMGR"},
        {"dmZorvantA", "tbZORV_PLANOTROCA_TINTACOES", "ZORV_PLANOTROCA_TINTACOES", "TZORV_PLANOTROCA_TINTACOESMGR"},
        {"dmZorvantA", "tbZORV_TCONFIG_IMP_CC", "ZORV_TCONFIG_IMP_CC", "TZORV_TCONFIG_IMP_CCMGR"},
        {"dmZorvantA", "tbZORV_TCONFIG_IMP_LANC", "ZORV_TCONFIG_IMP_LANC", "TZORV_TCONFIG_IMP_LANCMGR"},
        {"dmZorvantA", "tbZORV_TCONFIG_IMP_EXT", "ZORV_TCONFIG_IMP_EXT", "TZORV_TCONFIG_IMP_EXTMGR"},
        // query base
        {"dmZorvantaConsulta", "tbPlanilhas", "ZORV_BASE_TPLANILHAS", "TPlanilhasMGR"},
        {"dmZorvantaConsulta", "tbTFormulas", "ZORV_BASE_TFORMULA", "TPlanoFormulaMGR"},
        {"dmZorvantaConsulta", "tbTFormulaTPFO", "ZORV_BASE_TFORMULA_TPFO", "TFormulaMGR"},
        {"dmZorvantaConsulta", "tbZORV_TCONFIG_IMP_LANC", "ZORV_TCONFIG_IMP_LANC", "TZORV_TCONFIG_IMP_LANCMGR"},
        {"dmZorvantaConsulta", "tbZORV_TCONFIG_IMP_CC", "ZORV_TCONFIG_IMP_CC", "TZORV_TCONFIG_IMP_CCMGR"},
        {"dmZorvantaConsulta", "tbZORV_TCONFIG_IMP_EXT", "ZORV_TCONFIG_IMP_EXT", "TZORV_TCONFIG_IMP_EXTMGR"},
        // editing company
        {"dmZorvantaEmpresas", "tbTLCC", "ZORV_EMPRESAS_TLCC", "TLancamentoCentroCustoMGR"},
        {"dmZorvantaEmpresas", "tbTRAT", "ZORV_EMPRESAS_TRAT", "TPreparaRateioMGR"},
        {"dmZorvantaEmpresas", "tbTLancCCPlanilhas", "ZORV_PLANILHAS_TLCC", "TLancamentoCCPlanilhaMGR"},
        {"dmZorvantaEmpresas", "tbTLAN_SPED_I015", "ZORV_EMP_TLAN_SPED_I015", "TZORV_EMP_TLAN_SPED_I015MGR"},
        // query company
        {"dmZorvantaConsultaEmpresas", "tbTLAN", "ZORV_EMPRESAS_TLAN", "TLancamentoMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTLancPlanilhas", "ZORV_EMPRESAS_TLAN", "TLancamentoMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTLAN", "ZORV_EMPRESAS_TLAN", "TDAOFactory"},
        {"dmZorvantaConsultaEmpresas", "tbTORC", "ZORV_EMPRESAS_TLAN", "TPLANO_PADRAO_ECD_I157MGR"},
        {"dmZorvantaConsultaEmpresas", "tbTLancPlanilhas", "ZORV_PLANILHAS_TLAN", "TLancamentoMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTLCC", "ZORV_EMPRESAS_TLCC", "TLancamentoCentroCustoMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTRAT", "ZORV_EMPRESAS_TRAT", "TPreparaRateioMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTRAT", "ZORV_EMPRESAS_TRAT", "TDAOFactory"},
        {"dmZorvantaConsultaEmpresas", "tbTENCEXE", "ZORV_EMPRESAS_TENCEXE", "TEncExercicioMGR"},
        {"dmZorvantaConsultaEmpresas", "tbTLancCCPlanilhas", "ZORV_PLANILHAS_TLCC", "TLancamentoCCPlanilhaMGR"},
    };
    return bindings;
}

namespace {
// Decides by the module's name alone. A name that matches neither constant counts as a query
// module, so a misspelled editing row would be found only by query lookups. Case is ignored, so
// the rows need not repeat the constants' capitals.
bool moduloDeEdicao(const char *dataModule)
{
    const QString dm = QString::fromLatin1(dataModule);
    return dm.compare(TModuloInstance::DMZORVANTA, Qt::CaseInsensitive) == 0 ||
           dm.compare(TModuloInstance::DMZORVANTAEMPRESAS, Qt::CaseInsensitive) == 0;
}
} // namespace

// The manager must match exactly, the table in any case. TLancamentoCentroCustoMGR on
// "zorv_empresas_tlcc" with editing true gives tbTLCC of dmZorvantaEmpresas. TEncExercicioMGR is
// listed for the query module only, so the same call with editing true gives null. The result
// points into the static table and must not be deleted.
const TemplateBinding *findTemplateBinding(const QString &manager, const QString &table, bool editing)
{
    // A linear scan that stops at the first match. The module name is tested last, so it is
    // converted only for rows whose manager and table already fit.
    for (const TemplateBinding &b : templateBindings())
        if (manager == QLatin1String(b.manager) && table.compare(QLatin1String(b.table), Qt::CaseInsensitive) == 0 &&
            moduloDeEdicao(b.dataModule) == editing)
            return &b;
    // A missing binding is an ordinary answer here; criaGerenciadorLigado() is what turns it into
    // an exception.
    return nullptr;
}

// The manager name serves only as a search key: the object created is a plain TDAOFactory even
// when the binding names a more specific class, so the result must not be cast to that class.
TDAOFactory *criaGerenciadorLigado(QObject *owner, const QString &manager, const QString &table, bool editing)
{
    const TemplateBinding *b = findTemplateBinding(manager, table, editing);
    // Checked before anything is created, so a failed lookup leaves nothing to clean up. The
    // message quotes the manager and table as the caller gave them.
    if (!b)
        throw EDataSet(QStringLiteral("Nenhum modelo de dados para ~%1~ sobre ~%2~.").arg(manager, table));
    // The table name passed on is the one from the binding, so a caller's different capitals do
    // not reach the factory.
    return new TDAOFactory(owner, QString::fromLatin1(b->dataModule), QString::fromLatin1(b->templ),
                           QString::fromLatin1(b->table));
}

} // namespace zorv
