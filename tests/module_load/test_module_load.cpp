// The module loaded through dlopen exactly as the host loads it.

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ModuleLoader.h"
#include "platform/rtl/PackageUnits.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/db/Connection.h"
#include "tests/support/TestDatabase.h"

#include <QWidget>

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <map>

using namespace zorv;

namespace {

// Loads the built module library from the build's binary directory and checks the contract between
// loader, class registry and package table. Loading only exposes unit names and package
// information; initialize then registers the classes unit by unit, and finalize removes them in
// reverse unit order. The fixture listens to the process-wide ClassRegistry and records its
// events, which the tests compare with a hand-kept table of units. Since that registry is shared,
// each test has to leave it empty, either by finalizing or by letting its ModuleLoader go out of
// scope.
const QString kBin = QStringLiteral(ZORV_BIN_DIR);

// The units of the module that register classes, in unit order, with what
// each one registers. A unit the module holds must be listed here.
struct ExpectedUnit {
    const char *unit;
    // Names in the order the unit registers them. An empty list is valid and means that the unit
    // is known but contributes no events.
    std::vector<const char *> classes;
};

// The table is a function-local static, built once and never changed, so pointers to its rows stay
// valid and the distance between two of them can serve as a position. A new unit goes in at its
// place in the module's unit order; adding it at the end would fail the order check if other units
// follow it in the module.
const std::vector<ExpectedUnit> &expectedUnits()
{
    static const std::vector<ExpectedUnit> units = {
        // Module frame and shared data
        {"uConsultaParamEmp", {"TfrConsultaParamEmp"}},
        {"uCadParamEmp", {"TfrCadParamEmp"}},
        {"udmZorvantA", {"TdmZorvantA"}},
        {"udmZorvantaConsulta", {"TdmZorvantaConsulta"}},
        {"udmZorvantaConsultaEmpresas", {"TdmZorvantaConsultaEmpresas"}},
        {"udmZorvantaEmpresas", {"TdmZorvantaEmpresas"}},
        {"uRelTeste", {"TfrRelTeste"}},
        // Journal entries
        {"uImportaLancPlanilhas", {"TfrImportaLancPlanilhas"}},
        {"uContraPartidaFlutuante", {"TfrContraPartidaFlutuante"}},
        {"uLancamento", {"TfrLancamento"}},
        {"uRateioLan", {"TfrRateioLan"}},
        {"uLanPlanilhaRate", {"TfrLanPlanilhaRateios"}},
        {"uCadLancPlanilhas", {"TfrCadLancPlanilhas"}},
        {"uCadPlanilhas", {"TfrCadPlanilhas"}},
        {"uPreparaRateio", {"TfrPreparaRateio"}},
        {"uConsultaPlanilhas", {"TfrConsultaPlanilhas"}},
        {"uConsultaPreparaRateio", {"TfrConsultaPreparaRateio"}},
        {"uLanRateio", {"TfrLanRateio"}},
        {"uPlanilhaLancTrocaDatas", {"TfrPlanilhaLancTrocaDatas"}},
        {"uImportacaoPlanilha", {"TfrImportacaoPlanilha"}},
        {"uLancamentoOrcamento", {"TfrLancamentoOrcamento"}},
        {"uConsultaLancOrcamento", {"TfrConsultaLancOrcamento"}},
        {"uConsultaRateioLancamento", {"TfrConsultaRateioLancamento"}},
        {"uAutoThreadLancamentoAutomatico", {"TAutoThreadLancamentoAutomatico"}},
        {"uLancamentoAutomatico", {"TfrLancamentoAutomatico"}},
        {"uLancamentoAutomaticoRateio", {"TfrLancamentoAutomaticoRateio"}},
        {"uBaixaLancamentoAutomatico", {"TfrBaixaLancamentoAutomatico"}},
        {"uConsultaContabilizacaoLancamentoAutomatico", {"TfrConsultaContabilizacaoLancamentoAutomatico"}},
        {"uConsultaLancamentoAutomatico", {"TfrConsultaLancamentoAutomatico"}},
        {"uConsultaBaixaLancamentoAutomatico", {"TfrConsultaBaixaLancamentoAutomatico"}},
        {"uConsultaParcelasLancamentoAutomatico", {"TfrConsultaParcelasLancamentoAutomatico"}},
        // Ledger and balances
        {"uRelatorio_Contas_Zorvanta", {"TfrRelatorio_Contas_Zorvanta"}},
        {"uRazaoVideo", {"TfrRazaoVideo"}},
        {"uConsultaRazao", {"TfrConsultaRazao"}},
        {"uRelRazao", {"TfrRelRazao"}},
        {"uRelRazaoConciliacao", {"TfrRelRazaoConciliacao"}},
        {"uRazaoAuxiliarSubcontas", {"TfrRazaoAuxiliarSubcontas"}},
        {"uRelRazaoAuxiliarSubcontas", {"TfrRelRazaoAuxiliarSubcontas"}},
        {"uConsultaDiferencas", {"TfrConsultaDiferencas"}},
        {"uRelGrafico", {"TfrRelGrafico"}},
        {"uConsultaBalanceteMensal", {"TfrConsultaBalanceteMensal"}},
        {"uConferenciaSaldosTreeview", {"TfrConferenciaSaldosTreeview"}},
        {"uConsultaRazaoVideo", {"TfrConsultaRazaoVideo"}},
        {"uConsultaSaldosPadrao", {"TfrConsultaSaldosPadrao"}},
        {"uConsultaSaldos", {"TfrConsultaSaldos"}},
        {"uConsultaSaldosMensal", {"TfrConsultaSaldosMensal"}},
        {"uRelConsultaMovimentoDiario", {"TfrRelConsultaMovimentoDiario"}},
        {"uRelConsultaSaldo", {"TfrRelConsultaSaldo"}},
        {"uRelDiario", {"TfrRelDiario"}},
        {"uRelTermo", {"TfrRelTermo"}},
        {"uFiltroSaldoCredor", {"TfrFiltroSaldoCredor"}},
        {"uConsultaSaldoCredor", {"TfrConsultaSaldoCredor"}},
        {"uRelRazaoAuxiliarSubcontas", {"TfrRelRazaoAuxiliarSubcontas"}},
        {"uRazaoAuxiliarSubcontas", {"TfrRazaoAuxiliarSubcontas"}},
        {"uRelRazaoAuxiliarSubcontas", {"TfrRelRazaoAuxiliarSubcontas"}},
        {"uRelContasMovimentadas", {"TfrRelContasMovimentadas"}},
        {"uRelConsultaMovimentoMensal", {"TfrRelConsultaMovimentoMensal"}},
        {"uFiltroConsultaBalanceteMensal", {"TfrFiltroConsultaBalanceteMensal"}},
        {"uConfiguraConsultaConferencia", {"TfrConfiguraConsultaConferencia"}},
        // Card-statement import query: the unit that registers two classes
        {"uConsultaImportacaoExtratoCredito",
         {"TfrConsultaImportacaoExtratoCredito", "TUtilImportacao_CartaoCredito_Treeview"}},
        // Entry query and maintenance
        {"uConsultaLancamento", {"TfrConsultaLancamento"}},
        {"uConsultaLixeiraLancamento", {"TfrConsultaLixeiraLancamento"}},
        {"uRecuperarLancamentos", {"TfrRecuperarLancamentos"}},
        {"uFiltroLancamentos", {"TfrFiltroLancamentos"}},
        {"uConsultaLancPlanilhas", {"TfrConsultaLancPlanilhas"}},
        {"uConsultaLancamentoAtual", {"TfrConsultaLancamentoAtual"}},
        {"uConsultaTotalizacaoLanc", {"TfrConsultaTotalizacaoLanc"}},
        {"uCopiaLancamentoContabil", {"TfrCopiaLancamentoContabil"}},
        {"uSelecionaEmpresaCopiaLanc", {"TfrSelecionaEmpresaCopiaLanc"}},
        {"uSubistituirLancamentos", {"TfrSubistituirLancamentos"}},
        {"uAlteracaoCamposLancamento", {"TfrAlteracaoCamposLancamento"}},
        {"uAlteracaoCamposLancamentoNovo", {"TfrAlteracaoCamposLancamentoNovo"}},
        {"uControleContasObrigatoria", {"TfrControleContasObrigatoria"}},
        {"uConsultaControleContasObrigatoria", {"TfrConsultaControleContasObrigatoria"}},
        {"uConsultaInconDepAuto", {"TfrConsultaInconDepAuto"}},
        // Automatic period locks and the lock report
        {"uConsultaBloqueioAutomatico", {"TfrConsultaBloqueioAutomatico"}},
        {"uConfigBloqueioAutomatico", {"TfrConfigBloqueioAutomatico"}},
        {"uAutoThreadBloqueioAutomatico", {"TAutoThreadBloqueioAutomatico"}},
        {"uRelBloqLan", {"TfrRelBloqLan"}},
        {"uRelCriticaLancamentos", {"TfrRelCriticaLancamentos"}},
        // Formula plans (the account selection and the import register nothing)
        {"uConsultaPlanoFormulas", {"TfrConsultaPlanoFormulas"}},
        {"uCadPlanoFormulas", {"TfrCadPlanoFormulas"}},
        {"uSelecionaContasFormulas", {}},
        {"uImportaFormulas", {}},
        {"uCadFormulasPlanoFormulas", {"TfrCadFormulasPlanoFormulas"}},
        {"uConsultaFormulasPlanoFormulas", {"TfrConsultaFormulasPlanoFormulas"}},
        {"uSelecionaEmpresaValorFormula", {"TfrSelecionaEmpresaValorFormula"}},
        {"uConfiguracaoFormulasContabilFormulasSaldo", {"TfrConfiguracaoFormulasContabilFormulasSaldo"}},
        // Trial balance and financial statements
        {"uRelBalancete", {"TfrRelBalancete"}},
        {"uConsultaSelecaoEncExercicio", {"TfrConsultaSelecaoEncExercicio"}},
        // Reconciliation and bank statements
        {"uFiltroCentralConciliacoes", {"TfrFiltroCentralConciliacoes"}},
        {"uCentralConciliacoes", {"TfrCentralConciliacoes"}},
        // SPED ECD
        {"uConsultaTransacoes", {"TfrConsultaTransacoes"}},
        {"uProcessoVinculoTransacao", {"TfrProcessoVinculoTransacao"}},
        {"uPreparacaoContasSped", {"TfrPreparacaoContasSped"}},
        {"uConfiguraPreparacaoContasSped", {"TfrConfiguraPreparacaoContasSped"}},
        {"uCopiaPreparacaoContasSped", {"TfrCopiaPreparacaoContasSped"}},
        {"uPreparacaoContasFCont", {"TfrPreparacaoContasFCont"}},
        {"uConfiguraPreparacaoContasFCont", {"TfrConfiguraPreparacaoContasFCont"}},
        {"uCopiaPreparacaoContasFCont", {"TfrCopiaPreparacaoContasFCont"}},
        {"uConfiguraPreparacaoECDI157", {"TfrConfiguraPreparacaoECDI157"}},
        {"uExportacaoI157", {"TfrExportacaoI157"}},
        {"uConfiguraPreparacaoContasECDI157", {"TfrConfiguraPreparacaoContasECDI157"}},
        {"uExportacaoSpedZorv", {"TfrExportacaoSpedZorv"}},
        {"uComparativoSaldosI155", {"TfrComparativoSaldosI155"}},
        {"uConsultaComparativoSaldosI155", {"TfrConsultaComparativoSaldosI155"}},
        // ECF and declarations
        {"uConfiguraPreparacaoContaReferencialECF", {"TfrConfiguraPreparacaoContaReferencialECF"}},
        {"uPreparacaoContasReferencialECF", {"TfrPreparacaoContasReferencialECF"}},
        // Year-end closing: query, undo and companies overview
        {"uConsultaEncExercicio", {"TfrConsultaEncExercicio"}},
        {"uFiltroConsultaEncerramentos", {"TfrFiltroConsultaEncerramentos"}},
        {"uConsultaEncerramentoTreeView", {"TfrConsultaEncerramentoTreeView"}},
        // Period-end closing
        {"uEncExercicio", {"TfrEncExercicio"}},
        {"uPreparacaoEncerramentoExe", {"TfrPreparacaoEncerramentoExe"}},
        {"uConsultaPrepEncExePartPoliticos", {"TfrConsultaPrepEncExePartPoliticos"}},
        {"uPreEncExePartidoPolitico", {"TfrPreEncExePartidoPolitico"}},
        {"uAutoThreadEncerramentoExercicio", {"TAutoThreadEncerramentoExercicio"}},
        {"uLancamentoDistribuicaoLucros", {"TfrLancamentoDistribuicaoLucros"}},
        {"uProcessoDistribuicaoLucros", {"TfrProcessoDistribuicaoLucros"}},
        {"uProcessoJurosSobCap", {"TfrProcessoJurosSobCap"}},
        // Integration and migration: text import layouts
        {"uConsultaGeradorIntegracaoLancamentosContabeis", {"TfrConsultaGeradorIntegracaoLancamentosContabeis"}},
        {"uConsultaGeradorIntegracaoCentrosCustos", {"TfrConsultaGeradorIntegracaoCentrosCustos"}},
        {"uGeradorIntegracaoCentrosCustos", {"TfrGeradorIntegracaoCentrosCustos"}},
        {"uGeradorIntegracaoProdRural", {"TfrGeradorIntegracaoProdRural"}},
        {"uGeradorIntegracaoLancContabeis", {"TfrGeradorIntegracaoLancContabeis"}},
        {"uConsultaGeradorIntegracaoExtratosBancarios", {"TfrConsultaGeradorIntegracaoExtratosBancarios"}},
        {"uGeradorIntegracaoExtratosBancarios", {"TfrGeradorIntegracaoExtratosBancarios"}},
        // Integration and migration: spreadsheet layouts and preparations
        {"uConsultaGeradorIntegracaoLancContabeisPlan", {"TfrConsultaGeradorIntegracaoLancContabeisPlan"}},
        {"uGeradorIntegracaoLancContabilPlan", {"TfrGeradorIntegracaoLancContabilPlan"}},
        {"uConsultaPreparacaoImpPlanilha", {"TfrConsultaPreparacaoImpPlanilha"}},
        {"uCadPreparacaoImpLancPlanilha", {"TfrCadPreparacaoImpLancPlanilha"}},
        // Integration and migration: entry imports
        {"uImportacaoLancamentoViaArquivo", {"TfrImportacaoLancamentoViaArquivo"}},
        {"uImportacaoLancamentoViaPlanilha", {"TfrImportacaoLancamentoViaPlanilha"}},
        {"uConsultaImportaLancTXT", {"TfrConsultaImportaLancTXT"}},
        {"uConsultaImportaLancEscritaTXT", {"TfrConsultaImportaLancEscritaTXT"}},
        // Integration and migration: company mapping of the older product line
        {"uConsultaDeParaEmpresas", {"TfrConsultaDeParaEmpresas"}},
        {"uCadPreparacaoDeParaEmpresas", {"TfrCadPreparacaoDeParaEmpresas"}},
        // Integration and migration: conference of the migration runs
        {"uMigracaoCentralConferiencia", {"TfrMigracaoCentralConferiencia"}},
        {"uFiltroCentralConferenciaMigracao", {"TfrFiltroCentralConferenciaMigracao"}},
        // Integration and migration: migration definitions
        {"uConsultaMigracaoLancContabeis", {"TfrConsultaMigracaoLancContabeis"}},
        {"uMigracaoLancamentosContabeis", {"TfrMigracaoLancamentosContabeis"}},
        // Integration and migration: linking a chart mapping
        {"uPreparacaoDeParaPlanoContasTreeView", {"TfrPreparacaoDeParaPlanoContasTreeView"}},
        {"uConsultaGeradorPlanoContas", {"TfrConsultaGeradorPlanoContas"}},
        {"uGeradorPlanoContas", {"TfrGeradorPlanoContas"}},
        {"uConsultaGeradorCentroCusto", {"TfrConsultaGeradorCentroCusto"}},
        {"uGeradorCentroCusto", {"TfrGeradorCentroCusto"}},
        {"uConsultaPreparacaoDeParaPlanoContas", {"TfrConsultaPreparacaoDeParaPlanoContas"}},
        {"uPreparacaoDeParaPlanoContas", {"TfrPreparacaoDeParaPlanocontas"}},
        {"uConsultaPreparacaoDeParaCentroCusto", {"TfrConsultaPreparacaoDeParaCentroCusto"}},
        {"uPreparacaoDeParaCentroCusto", {"TfrPreparacaoDeParaCentroCusto"}},
    };
    return units;
}

// Records registry events as text, for example "register TdmZorvantA", in the order they happen.
// Tests clear the list between phases to look at one phase alone.
class ModuleLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds a pointer to this fixture while the registry outlives it, so the
        // listener must not remain installed after the test.
        ClassRegistry::instance().setListener(
            [this](const QString &ev, const QString &name) { events.push_back(ev + QLatin1Char(' ') + name); });
    }
    // Runs after the test body's locals are gone, so events raised by a ModuleLoader destructor
    // still find a live fixture. Only then is the listener replaced by an empty one.
    void TearDown() override { ClassRegistry::instance().setListener({}); }

    std::vector<QString> events;
};

TEST_F(ModuleLoad, RegistersExactlyTheClassesOfItsUnitsInUnitOrder)
{
    ModuleLoader module;
    module.load(QDir(kBin).filePath(QStringLiteral("libzorvanta_contabil.so")));
    // Unit names are readable before initialize, which lets the test work out the expected events
    // before any class is registered.
    const QStringList units = module.unitNames();
    // An empty unit list would make both expected sequences empty, and the comparisons below could
    // then pass without testing anything.
    ASSERT_FALSE(units.isEmpty());
    EXPECT_TRUE(ClassRegistry::instance().names().isEmpty()) << "loading alone registers nothing";

    std::map<QString, const ExpectedUnit *> byUnit;
    // Indexes the table by unit name. Assignment overwrites, so a unit listed more than once is
    // represented by its last row, and that row's position is the one used in the order check.
    for (const ExpectedUnit &u : expectedUnits())
        byUnit[QString::fromLatin1(u.unit)] = &u;

    // The module's unit order must follow the listed order.
    std::vector<QString> expected;
    // Starts below the first valid position so that a unit at index 0 passes the strict
    // comparison.
    int lastIndex = -1;
    for (const QString &unit : units) {
        auto it = byUnit.find(unit);
        // Stops the test for a unit missing from the table, since the iterator is dereferenced
        // next. The reverse is tolerated: a listed unit that the module does not hold is simply
        // never visited.
        ASSERT_NE(it, byUnit.end()) << "unit not listed in the expected class table: " << unit.toStdString();
        // Turns the row pointer back into its position in the table; this works because the map
        // points into the same vector.
        const int index = static_cast<int>(it->second - expectedUnits().data());
        // Positions must rise but may skip. Units at 0, 1 and 4 pass, while 0, 4, 1 fails at the
        // third, and a unit reported twice fails because its position does not grow.
        EXPECT_GT(index, lastIndex) << "unit out of order: " << unit.toStdString();
        lastIndex = index;
        for (const char *c : it->second->classes)
            expected.push_back(QStringLiteral("register ") + QString::fromLatin1(c));
    }

    // initialize reports refused registrations as a list of messages, so an empty result means
    // that every class was accepted.
    EXPECT_TRUE(module.initialize().isEmpty());
    // Comparing the whole sequence catches a missing class, an extra one and a wrong order at
    // once.
    EXPECT_EQ(events, expected);

    // Finalize unregisters in reverse unit order.
    events.clear();
    // Called explicitly, not left to the destructor, so that the unregister events can be examined
    // while the test is still running.
    module.finalize();
    std::vector<QString> reversed;
    // Only the units are reversed; classes within a unit keep their listed order. For
    // uConsultaImportacaoExtratoCredito, TfrConsultaImportacaoExtratoCredito is therefore expected
    // to leave before TUtilImportacao_CartaoCredito_Treeview. Indexing the map with [] finds a row
    // each time, because the first loop has already asserted that every unit is present.
    for (auto it = units.crbegin(); it != units.crend(); ++it)
        for (const char *c : byUnit[*it]->classes)
            reversed.push_back(QStringLiteral("unregister ") + QString::fromLatin1(c));
    EXPECT_EQ(events, reversed);
    EXPECT_TRUE(ClassRegistry::instance().names().isEmpty());
}

// Shows that the module counts its initializations: the second one registers nothing new, and the
// classes stay until Finalize has been called as often as Initialize. The exports are called
// directly so that the state between the two Finalize calls can be seen, which means that the
// counters must be put back before the loader cleans up.
TEST_F(ModuleLoad, SecondInitializeNeedsTwoFinalizes)
{
    const QString path = QDir(kBin).filePath(QStringLiteral("libzorvanta_contabil.so"));
    ModuleLoader module;
    module.load(path);
    module.initialize();
    const QStringList registered = ClassRegistry::instance().names();
    // Guards the comparisons that follow, since two empty lists would also be equal.
    ASSERT_FALSE(registered.isEmpty());
    EXPECT_TRUE(module.initialize().isEmpty()) << "no class is registered twice";
    EXPECT_EQ(ClassRegistry::instance().names(), registered);

    // Drive the export by hand: the first Finalize leaves every class registered.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle only if the library is already resident, so this also proves
    // that the handle refers to the copy the loader opened and not to a fresh one with its own
    // counters.
    ASSERT_NE(handle, nullptr);
    auto finalize = reinterpret_cast<ZorvFinalizeFn>(dlsym(handle, "Finalize"));
    ASSERT_NE(finalize, nullptr);
    // Drops the events of the registration phase, so that an empty list after the next call means
    // that Finalize unregistered nothing.
    events.clear();
    // Takes the count from 2 to 1, so the names must still equal the snapshot taken after the
    // first initialize.
    finalize();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ClassRegistry::instance().names(), registered);
    // Takes the count from 1 to 0, and only now do the classes leave the registry.
    finalize();
    EXPECT_TRUE(ClassRegistry::instance().names().isEmpty());
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TdmZorvantA")));
    // The loader still counts two open initializations: open them again by
    // hand so that its two Finalize calls leave the counters at 0.
    auto initialize = reinterpret_cast<ZorvInitializeFn>(dlsym(handle, "Initialize"));
    // These two calls raise the count from 0 back to 2, matching what the loader believes. Its own
    // two Finalize calls then bring it to 0 and unregister the classes again.
    initialize();
    initialize();
    // Gives back only the reference taken by the dlopen above. The loader keeps its own, so the
    // library stays mapped for the Finalize calls still to come.
    dlclose(handle);
}

TEST_F(ModuleLoad, ASecondModuleCannotTakeANameTheFirstHolds)
{
    // Declared outside the inner block so that it holds its classes for the whole life of the
    // second module and is the last to go.
    ModuleLoader contabil;
    contabil.load(QDir(kBin).filePath(QStringLiteral("libzorvanta_contabil.so")));
    contabil.initialize();
    {
        ModuleLoader other;
        other.load(QDir(kBin).filePath(QStringLiteral("libzorv_test_module.so")));
        const QStringList errors = other.initialize();
        // Exactly one clash is expected, and the assertion also protects the access to errors[0]
        // that follows.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("TdmZorvantA"))) << errors[0].toStdString();
        // The entry must still name the first module as its owner: a refused registration may not
        // replace or alter the existing one.
        EXPECT_EQ(ClassRegistry::instance().find(QStringLiteral("TdmZorvantA"))->module, QStringLiteral("zorvanta_contabil"));
        // One refused name does not abort the rest of the module, whose other class is registered
        // normally.
        EXPECT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TTarefaTeste")));
    } // the other module is finalized and unloaded here
    // The second module's own class goes with it, while the contested name survives, because
    // unregistering has to respect which module holds the entry.
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TTarefaTeste")));
    EXPECT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TdmZorvantA")))
        << "finalizing the other module must not remove what it never held";
}

TEST_F(ModuleLoad, MissingOrForeignFileIsAClearError)
{
    // One loader serves both attempts, so the failed first load must leave it able to try another
    // file and report that file's own error.
    ModuleLoader module;
    EXPECT_THROW(module.load(QStringLiteral("/nao/existe/libnada.so")), EModuleLoad);
    // A try block is used instead of EXPECT_THROW because the message is checked too; FAIL covers
    // the case where load returns normally.
    try {
        module.load(QDir(kBin).filePath(QStringLiteral("libzplatform.so"))); // a library, but no module
        FAIL();
    } catch (const EModuleLoad &e) {
        // The text is decoded as UTF-8 because the expected phrase contains accented letters,
        // which a Latin-1 reading would garble.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("não é um módulo")));
    }
    // Opening a library that turns out not to be a module must not leave the loader claiming that
    // it has one.
    EXPECT_FALSE(module.isLoaded());
}

// The package's type table names every class the units register, in unit
// order; the menus learn from it which screens they offer and under which
// caption, and each caption is the one its screen shows.
TEST_F(ModuleLoad, TypeTableAndMenuCaptionsFollowTheRegisteredClasses)
{
    // Declared before the loader and therefore destroyed after it, so the database outlives the
    // screens and the module that may use the default connection.
    TestDatabase db;
    Connection::setDefaultConnection(&db.connection());
    ModuleLoader module;
    module.load(QDir(kBin).filePath(QStringLiteral("libzorvanta_contabil.so")));
    // The type table belongs to the library itself and is available after load alone, before any
    // class is registered.
    const ZorvPackageInfo *info = module.packageInfo();
    ASSERT_NE(info, nullptr);
    // The names are copied into a list first, so that they can be compared with the registry as a
    // whole and walked again afterwards.
    QStringList tipos;
    for (int i = 0; i < info->TypeCount; ++i)
        tipos << QString::fromUtf8(info->TypeNames[i]);
    EXPECT_FALSE(PackageUnits::TelaMenu(QStringLiteral("TfrLancamento")).has_value()) << "known only once initialized";

    // An assertion, because the loop below creates objects from the registered classes and would
    // be meaningless after a partial registration.
    ASSERT_TRUE(module.initialize().isEmpty());
    EXPECT_EQ(tipos, ClassRegistry::instance().names()) << "the type table lists what Initialize registers, in order";

    // Counts the types whose noMenu flag is true. That flag selects a screen for the caption
    // check; types where it is false are skipped, and the last loop ties false to classes opened
    // only by their owner.
    int noMenu = 0;
    for (const QString &tipo : tipos) {
        const std::optional<TTelaMenu> m = PackageUnits::TelaMenu(tipo);
        // Every registered type needs an entry, even one that no menu offers; a missing entry is
        // an error and not another way of saying false.
        ASSERT_TRUE(m.has_value()) << tipo.toStdString();
        if (!m->noMenu)
            continue;
        ++noMenu;
        // Creates the real screen without an owner, so the unique_ptr must delete it. That happens
        // at the end of each pass, well before finalize takes the class away.
        std::unique_ptr<QObject> obj(ClassRegistry::instance().create(tipo, nullptr));
        // The cast gives null for anything that is not a widget, so a data module flagged for the
        // menu would fail here instead of being asked for a window title.
        auto *w = qobject_cast<QWidget *>(obj.get());
        ASSERT_NE(w, nullptr) << tipo.toStdString();
        // Markers are removed from both captions, so a difference in markers alone does not count,
        // while any difference in the remaining text does.
        EXPECT_EQ(removeMarkers(m->caption), removeMarkers(w->windowTitle())) << tipo.toStdString();
    }
    // Without at least one such screen the loop would have compared no captions and still passed.
    EXPECT_GT(noMenu, 0);
    // Samples the other side of the flag with two screens and a data module: each must have an
    // entry, but with noMenu false.
    for (const char *soDono : {"TfrRelatorio_Contas_Zorvanta", "TfrConsultaRazao", "TdmZorvantA"}) {
        const std::optional<TTelaMenu> m = PackageUnits::TelaMenu(QString::fromLatin1(soDono));
        ASSERT_TRUE(m.has_value()) << soDono;
        EXPECT_FALSE(m->noMenu) << soDono << " is opened only by its owner";
    }

    // Finalizing here instead of in the destructor lets the next check see that the menu entries
    // disappear together with their units.
    module.finalize();
    EXPECT_FALSE(PackageUnits::TelaMenu(QStringLiteral("TfrLancamento")).has_value()) << "gone with the unit";
    // The default connection points into the local database object, so it is cleared before that
    // object is destroyed at the end of the test.
    Connection::setDefaultConnection(nullptr);
}

} // namespace
