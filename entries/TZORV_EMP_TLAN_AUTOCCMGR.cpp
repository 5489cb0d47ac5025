/*
 * Holds the cost-centre shares of one side and part of an automatic entry and copies them to a
 * grid. settingDados chooses the side and part, and SelectRateio then combines them with the
 * entry's company and key to open the rows, so it has to be called second. FDados carries these
 * four values between the calls.
 */
#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/TModuloInstance.h"

namespace zorv {

namespace {
const QString kAutoCCTemplate = QStringLiteral("tbZORV_EMP_TLAN_AUTOCC");
} // namespace

TZORV_EMP_TLAN_AUTOCC TZORV_EMP_TLAN_AUTOCC::Le(const TDAOFactory &m)
{
    TZORV_EMP_TLAN_AUTOCC r;
    // With no current row the defaults are returned, all zero.
    if (!m.Active() || m.IsEmpty())
        return r;
    r.empresa = int(m.FN("BDCODEMP").AsInteger());
    r.chave = m.FN("BDCHAVE").AsInteger();
    r.debCre = int(m.FN("BDDEBCRE").AsInteger());
    r.provPar = int(m.FN("BDPROVPAR").AsInteger());
    r.ordem = int(m.FN("BDORDEM").AsInteger());
    r.codTpcc = int(m.FN("BDCODTPCC").AsInteger());
    r.valor = m.FN("BDVALOR").AsCurrency();
    // An empty percentage becomes zero; a stored one passes through a double on its way to
    // Currency.
    r.percentual = m.FN("BDPERCENTUAL").IsNull() ? Currency() : Currency::fromDouble(m.FN("BDPERCENTUAL").AsFloat());
    r.planoCentros = int(m.FN("BDCODCENTROS").AsInteger());
    return r;
}

const QString &TZORV_EMP_TLAN_AUTOCCMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMP_TLAN_AUTOCC");
    return t;
}

TZORV_EMP_TLAN_AUTOCCMGR::TZORV_EMP_TLAN_AUTOCCMGR(QObject *owner, const QString &dataModuleName,
                                                   const QString &dataSetName, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
}

TZORV_EMP_TLAN_AUTOCCMGR *TZORV_EMP_TLAN_AUTOCCMGR::CreateMgr(QObject *owner, bool editing, bool memoria)
{
    // Without the framework's data modules (a process, a test) every row is
    // fetched at once.
    const QString dm = frameworkDataModule(editing);
    const bool existe = TModuloInstance::findDataModule(dm) != nullptr;
    return new TZORV_EMP_TLAN_AUTOCCMGR(owner, existe ? dm : QString(), existe ? kAutoCCTemplate : QString(),
                                        memoria ? tpMemory : tpTable);
}

void TZORV_EMP_TLAN_AUTOCCMGR::settingDados(int debCre, int provPar)
{
    // Only the selection is noted: rows already open stay as they are until the next SelectRateio.
    FDados.FDebCre = debCre;
    FDados.FProvPar = provPar;
}

void TZORV_EMP_TLAN_AUTOCCMGR::SelectRateio(int empresa, qint64 chave)
{
    FDados.FEmpresa = empresa;
    FDados.FChave = chave;
    // The values are bound in the order of the placeholders: company, key, side, part.
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE = ? "
                               "AND BDDEBCRE = ? AND BDPROVPAR = ? ORDER BY BDORDEM"),
                eaNone, false, {empresa, chave, FDados.FDebCre, FDados.FProvPar});
}

void TZORV_EMP_TLAN_AUTOCCMGR::LimparDadosMemoria()
{
    if (!Active())
        return;
    // A row still being typed is cancelled first, so the loop below deals only with posted rows.
    // Each deletion shrinks the set, and the loop ends when it is empty.
    if (DataSet().State() == dsInsert || DataSet().State() == dsEdit)
        Cancel();
    First();
    while (!IsEmpty())
        Delete(true);
}

void TZORV_EMP_TLAN_AUTOCCMGR::SetDaoFactoryGridCadMemory(TDAOFactory *grid) const
{
    // A copy of the side's rows as they stand in memory (typed, not yet
    // posted ones included), for a grid that must not move this manager's
    // cursor.
    if (!grid)
        return;
    // The grid is emptied before the check on this manager, so a closed one leaves an empty grid
    // and not the previous rows.
    grid->SelectVazio();
    if (!Active())
        return;
    ClientDataSet cursor;
    // The clone has its own position over the same rows, which lets this const method walk them
    // without moving the original.
    cursor.CloneCursor(DataSet(), true);
    const ClientDataSet &origem = DataSet();
    for (cursor.First(); !cursor.EOF(); cursor.Next()) {
        grid->Append();
        for (const auto &def : origem.FieldDefs()) {
            const QString nome = def.name;
            // Columns are matched by name, and those the grid does not have are skipped, so its
            // dataset may be narrower than this one.
            if (grid->DataSet().FindField(nome))
                grid->FN(nome).SetValue(cursor.FN(nome).AsVariant());
        }
        grid->Post();
    }
    // The appends leave the grid on its last row, so it is put back on the first.
    grid->First();
}

} // namespace zorv
