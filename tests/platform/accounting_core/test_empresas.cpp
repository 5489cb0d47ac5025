// Companies: head office and branches, company data by month, and the
// framework data modules the managers bind to.

#include "AccountingFixture.h"

#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/TModuloInstance.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zorv;

namespace {

// Covers what the company manager answers about head offices and branches, about company columns
// that change by month, and about the data modules its instances bind to. Most checks call static
// methods with owner() and compare plain values; the later ones create managers and look at the
// row or the module behind them. Company data has two sources, dated rows and the TEMPRESAS
// register, and the month checks show which one wins. Companies 1, 2 and 3 form one group under 1,
// while 4 stands alone.
class Empresas : public AccountingCore {};

TEST_P(Empresas, HeadOfficeAndBranches)
{
    QObject *o = owner();
    EXPECT_TRUE(TEmpresasMGR::getExisteFiliaisEmpresa(o, 1));
    EXPECT_TRUE(TEmpresasMGR::getExisteFiliaisEmpresa(o, QStringLiteral(" 1 ")));
    EXPECT_FALSE(TEmpresasMGR::getExisteFiliaisEmpresa(o, 2));
    EXPECT_FALSE(TEmpresasMGR::getExisteFiliaisEmpresa(o, 4)); // BDCODMATRIZ 0 is no head office of anyone
    // The text overload trims its argument, and empty text is simply no company: false and no
    // exception.
    EXPECT_FALSE(TEmpresasMGR::getExisteFiliaisEmpresa(o, QStringLiteral("")));

    EXPECT_EQ(TEmpresasMGR::GetCodigoMatriz(o, 2), 1);
    EXPECT_EQ(TEmpresasMGR::GetCodigoMatriz(o, 1), 1);
    // Company 4 records 0 as its head office and is answered as its own head office. Only an
    // unknown company gives 0.
    EXPECT_EQ(TEmpresasMGR::GetCodigoMatriz(o, 4), 4);
    EXPECT_EQ(TEmpresasMGR::GetCodigoMatriz(o, 99), 0);

    EXPECT_EQ(TEmpresasMGR::getEmpresasFiliais(o, 1), (QList<int>{1, 2, 3}));
    // This list goes downwards only: the company asked for, then its branches. Asked from branch 2
    // it gives 2 alone, whereas GetListaEmpresaMatrizFilial climbs to the head office first.
    EXPECT_EQ(TEmpresasMGR::getEmpresasFiliais(o, 2), (QList<int>{2}));
    EXPECT_TRUE(TEmpresasMGR::getEmpresasFiliais(o, 99).isEmpty());
    // The same companies as comma-separated text, the form an SQL IN list takes.
    EXPECT_EQ(TEmpresasMGR::getConsultaEmpresasFiliais(o, 1), QStringLiteral("1,2,3"));
    EXPECT_EQ(TEmpresasMGR::GetSQLEmpresaMatrizFilial(o, 4), QStringLiteral("4"));
    // From a branch the whole group: head office first.
    EXPECT_EQ(TEmpresasMGR::GetListaEmpresaMatrizFilial(o, 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(TEmpresasMGR::GetListaEmpresaMatrizFilial(o, 4), (QList<int>{4}));
    EXPECT_TRUE(TEmpresasMGR::GetListaEmpresaMatrizFilial(o, 99).isEmpty());

    // Names valid at the month: the head office was renamed in 07/2024.
    EXPECT_EQ(TEmpresasMGR::getEmpresasGrupo(o, 2, 202406),
              (QList<TEmpresaGrupo>{{1, QStringLiteral("Matriz Ltda"), 1},
                                    {2, QStringLiteral("Filial Norte"), 1},
                                    {3, QStringLiteral("Filial Sul"), 1}}));
    EXPECT_EQ(TEmpresasMGR::getEmpresasGrupo(o, 1, 202407).first().nome, QStringLiteral("Matriz Nova Ltda"));

    EXPECT_TRUE(TEmpresasMGR::fExisteEmpresa(o, 4));
    EXPECT_FALSE(TEmpresasMGR::fExisteEmpresa(o, 99));
    EXPECT_FALSE(TEmpresasMGR::fExisteEmpresa(o, 0));
}

TEST_P(Empresas, BranchOfCompanyAsTypedInEdits)
{
    struct Caso {
        const char *empresa, *filial;
        // aceitaPropria matters only when both codes are the same company: "1" with "1" is true or
        // false by this flag alone. It does not excuse an unknown company, so "99" with "99" stays
        // false even when the flag is set.
        bool aceitaPropria, esperado;
    } casos[] = {
        {"1", "2", true, true},   {"1", "3", false, true}, {"1", "1", true, true},  {"1", "1", false, false},
        {"1", "4", true, false},  {"2", "3", true, false}, // a sibling is no branch
        {"2", "1", true, false},  // nor the head office
        {"99", "99", true, false}, {"1", "", true, false}, {"1", "2a", true, false}, {"", "2", true, false},
        {" 1", "2 ", true, true},
    };
    // The codes are passed as text, so incomplete input such as "" or "2a" must answer false
    // without throwing, while spaces around a number are ignored.
    for (const Caso &k : casos)
        EXPECT_EQ(TEmpresasMGR::getFilialEmpresa(owner(), QString::fromLatin1(k.empresa), QString::fromLatin1(k.filial),
                                                 k.aceitaPropria),
                  k.esperado)
            << k.empresa << " / " << k.filial << " / " << k.aceitaPropria;
}

TEST_P(Empresas, CompanyDataValidAtTheMonth)
{
    QObject *o = owner();
    const QString plano = QStringLiteral("BDCODPLAPADRAO");
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 1, plano, 202212).toInt(), 5); // before any dated row: register
    // The dated row in force is the latest one not after the month. The plan is 1 from 01/2023 up
    // to 06/2024 and 5 from 07/2024.
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 1, plano, 202301).toInt(), 1);
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 1, plano, 202406).toInt(), 1);
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 1, QStringLiteral("bdcodplapadrao"), 202407).toInt(), 5);
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresa(o, 1, plano).toInt(), 1); // the host's month, 06/2024
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 4, plano, 202406).toInt(), 1); // no dated rows at all
    // Falling back to the register needs a company there; for an unknown one the value is null.
    EXPECT_TRUE(TEmpresasMGR::GetRetornaCampoEmpresaRef(o, 99, plano, 202406).isNull());
    // A column only the register keeps.
    EXPECT_EQ(TEmpresasMGR::GetRetornaCampoEmpresa(o, 1, QStringLiteral("BDCODWEB")).toString(), QStringLiteral("web-1"));

    EXPECT_EQ(TEmpresasMGR::GetCodigoPlanoContas(o, 1), 1);
    // Without a month argument the plan is that of the host's month; here 08/2024 is asked for
    // explicitly.
    EXPECT_EQ(TEmpresasMGR::GetCodigoPlanoHistoricos(o, 1, 202408), 3);
    // A plan the dated row leaves empty comes from the register.
    EXPECT_EQ(TEmpresasMGR::GetCodigoPlanoCentroCustos(o, 1, 202408), 1);
    // A plan that neither source fills in comes back as 0, so callers must treat 0 as no plan.
    EXPECT_EQ(TEmpresasMGR::GetCodigoPlanoCentroCustos(o, 4), 0);
    EXPECT_EQ(TEmpresasMGR::GetCodigoPlanoHistoricos(o, 4), 2);

    EXPECT_EQ(TEmpresasMGR::GetCodEmpresaWEB(o, 1), QStringLiteral("web-1"));
    EXPECT_EQ(TEmpresasMGR::GetCodEmpresaWEB(o, 4), QStringLiteral("4")); // blank web code

    // Column names are checked against the tables, never pasted.
    for (const char *ruim : {"BDNAOEXISTE", "BDNOMEMP FROM TEMPRESAS --", "1; DELETE FROM TEMPRESAS", ""})
        EXPECT_THROW(TEmpresasMGR::GetRetornaCampoEmpresa(o, 1, QString::fromLatin1(ruim)), EDatabase) << ruim;
    // All four companies are still there after the refused names, one of which carried a DELETE.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")), 4);
}

TEST_P(Empresas, ManagerRowAndCompanyLists)
{
    TEmpresasMGR *mgr = TEmpresasMGR::CreateMgr(owner());
    ASSERT_TRUE(mgr->Select_Edit(3));
    EXPECT_EQ(mgr->GetCODEMP(), 3);
    EXPECT_EQ(mgr->GetNOMEMP(), QStringLiteral("Filial Sul"));
    EXPECT_EQ(mgr->GetCODMATRIZ(), 1);
    // A failed selection must not leave company 3 readable; the code below goes back to 0.
    EXPECT_FALSE(mgr->Select_Edit(99));
    EXPECT_EQ(mgr->GetCODEMP(), 0);

    // Spaces are trimmed and repeats dropped, with the order of first appearance kept: " 3, 1,3 "
    // becomes 3, 1.
    EXPECT_EQ(TEmpresasMGR::ListaEmpresas(QStringLiteral(" 3, 1,3 ")), (QList<int>{3, 1}));
    // One bad item rejects the whole text instead of being skipped, and zero or negative codes
    // count as bad. The exception is std::invalid_argument, not the EDatabase used for refused
    // column names.
    for (const char *ruim : {"", "1;2", "1,,2", "0", "-1", "1) OR (1=1", "abc"})
        EXPECT_THROW(TEmpresasMGR::ListaEmpresas(QString::fromLatin1(ruim)), std::invalid_argument) << ruim;
}

TEST_P(Empresas, FrameworkDataModulesAreRegisteredByName)
{
    // Lookup ignores case: this module reports its name as "dmQZM" further down and is still found
    // in capitals.
    auto *dm = qobject_cast<TDataModule *>(TModuloInstance::findDataModule(QStringLiteral("DMQZM")));
    auto *dmc = qobject_cast<TDataModule *>(TModuloInstance::findDataModule(QStringLiteral("dmQZMConsulta")));
    ASSERT_EQ(dm, modules().dmQZM);
    ASSERT_EQ(dmc, modules().dmQZMConsulta);
    for (const char *t : {"tbTPLA", "tbTEmpresas", "tbLancamentos_QZM", "tbLancamentosCC_QZM", "tbTBloqLan", "TBSQL"}) {
        // ASSERT because the next line dereferences the template.
        ASSERT_NE(dm->Template(QString::fromLatin1(t)), nullptr) << t;
        EXPECT_EQ(dm->Template(QString::fromLatin1(t))->PacketRecords, 1) << t;
        // Both modules carry the same template names and differ in PacketRecords, 1 for editing
        // and 50 for reading, so picking the wrong module changes how many rows are fetched at a
        // time.
        EXPECT_EQ(dmc->Template(QString::fromLatin1(t))->PacketRecords, 50) << t;
    }
    // The second argument chooses the module: true binds to the editing one, false to the reading
    // one.
    TEmpresasMGR *editing = TEmpresasMGR::CreateMgr(owner(), true);
    EXPECT_EQ(editing->DataModuleName(), QStringLiteral("dmQZM"));
    EXPECT_EQ(editing->TableName(), QStringLiteral("TEMPRESAS"));

    // Deleting a module also takes its name out of the lookup. This stays at the end of the test
    // because no reading manager can be created afterwards; the attempt throws EDataSet.
    delete modules().dmQZMConsulta;
    EXPECT_EQ(TModuloInstance::findDataModule(QStringLiteral("dmQZMConsulta")), nullptr);
    EXPECT_THROW(TEmpresasMGR::CreateMgr(owner(), false), EDataSet);
}

ZORV_ON_EACH_BACKEND(Empresas);

} // namespace
