/*
 * Reads and writes cost-centre sub-layouts by two routes. Consulta and GetRegistro work through
 * the manager's dataset, so GetRegistro needs an open one placed on a row. Lista and Grava are
 * static and go straight to the connection they are given, past any rows a manager holds in
 * memory. Both routes identify a row by layout code and sub-layout code together.
 */
#include "platform/importacao/TZORV_TCONFIG_IMP_CCMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

const QString &TZORV_TCONFIG_IMP_CCMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TCONFIG_IMP_CC");
    return t;
}

TZORV_TCONFIG_IMP_CCMGR::TZORV_TCONFIG_IMP_CCMGR(QObject *owner, const QString &dataModuleName,
                                                 const QString &dataSetName, TTypePost typePost)
    // The whole key: a sub-layout code repeats from layout to layout, so a
    // row written by its own code alone would reach other layouts' rows.
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost,
                  QStringLiteral("BDCODIMPLANC;BDCODIMPCC"))
{
}

TZORV_TCONFIG_IMP_CCMGR *TZORV_TCONFIG_IMP_CCMGR::CreateMgr(QObject *owner, bool editing, bool memory)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_TCONFIG_IMP_CC");
    return new TZORV_TCONFIG_IMP_CCMGR(owner, TDataModule::ComTemplate(dm, ds), ds, memory ? tpMemory : tpTable);
}

void TZORV_TCONFIG_IMP_CCMGR::Consulta(int codigoLayout)
{
    // A code below 1 is replaced by -1, so 0 does not look for rows stored under 0. Lista passes
    // its code on unchanged.
    CommandText(QStringLiteral("SELECT * FROM ZORV_TCONFIG_IMP_CC WHERE BDCODIMPLANC = ? ORDER BY BDCODIMPCC"),
                eaNone, false, {codigoLayout > 0 ? codigoLayout : -1});
}

TZORV_TCONFIG_IMP_CC TZORV_TCONFIG_IMP_CCMGR::GetRegistro() const
{
    TZORV_TCONFIG_IMP_CC r;
    // Reading fields needs a current row; without one the default value goes back, with both codes
    // 0.
    if (!Active() || IsEmpty() || EOF())
        return r;
    r.CODIMPLANC = int(FN("BDCODIMPLANC").AsInteger());
    r.CODIMPCC = int(FN("BDCODIMPCC").AsInteger());
    r.MODELO = FN("BDMODELO").AsString();
    r.CENTRO = FN("BDCENTRO").AsString();
    r.RATEIO = FN("BDRATEIO").AsString();
    r.VALOR = FN("BDVALOR").AsString();
    return r;
}

std::vector<TZORV_TCONFIG_IMP_CC> TZORV_TCONFIG_IMP_CCMGR::Lista(Connection &c, int codigoLayout)
{
    std::vector<TZORV_TCONFIG_IMP_CC> out;
    // The row is built by position, so this column order must match the field order of
    // TZORV_TCONFIG_IMP_CC. The last four are all texts, and a swap among them would still
    // compile.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODIMPLANC, BDCODIMPCC, BDMODELO, BDCENTRO, BDRATEIO, BDVALOR "
                                            "FROM ZORV_TCONFIG_IMP_CC WHERE BDCODIMPLANC = ? ORDER BY BDCODIMPCC"),
                             {codigoLayout});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toString()});
    return out;
}

// The three formulas are stored in upper case and MODELO as given, so what Lista returns can
// differ in case from what was passed here. The values must follow the order of the first column
// list; the second list is the key that decides between insert and replace.
void TZORV_TCONFIG_IMP_CCMGR::Grava(Connection &c, const TZORV_TCONFIG_IMP_CC &s)
{
    Sql::exec(c,
              Dialect::upsert(Tabela(),
                              {QStringLiteral("BDCODIMPLANC"), QStringLiteral("BDCODIMPCC"), QStringLiteral("BDMODELO"),
                               QStringLiteral("BDCENTRO"), QStringLiteral("BDRATEIO"), QStringLiteral("BDVALOR")},
                              {QStringLiteral("BDCODIMPLANC"), QStringLiteral("BDCODIMPCC")}),
              {s.CODIMPLANC, s.CODIMPCC, s.MODELO, s.CENTRO.toUpper(), s.RATEIO.toUpper(), s.VALOR.toUpper()});
}

} // namespace zorv
