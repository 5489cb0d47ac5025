#pragma once
// The cost-centre sub-layouts of an entries layout (ZORV_TCONFIG_IMP_CC),
// key (BDCODIMPLANC, BDCODIMPCC): how a cost-centre line of the file gives
// the centre (BDCENTRO), the split percentage (BDRATEIO) and the split value
// (BDVALOR), each a formula of the layout language. A cost-centre line uses
// the sub-layout whose code equals the text of its "Identificador CC:"
// formula read as a number, else the lowest code of the layout.
//
// The entries layout screen keeps these rows in memory (CreateMgr with
// memory = true) as an aggregate of the layout, so they are written, or
// deleted, with it.

#include "platform/db/TDAOFactory.h"

#include <QString>

#include <vector>

namespace zorv {

class Connection;

class TZORV_TCONFIG_IMP_CC {
public:
    int CODIMPLANC = 0;
    int CODIMPCC = 0;
    QString MODELO;
    QString CENTRO, RATEIO, VALOR;   // formulas
};

class TZORV_TCONFIG_IMP_CCMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TCONFIG_IMP_CC"

    TZORV_TCONFIG_IMP_CCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                            TTypePost typePost = tpTable);
    // On the template tbZORV_TCONFIG_IMP_CC of dmZorvantA (editing) or
    // dmZorvantaConsulta (query); memory: kept until the master applies
    // (tpMemory), keyed by layout and sub-layout code.
    static TZORV_TCONFIG_IMP_CCMGR *CreateMgr(QObject *owner, bool editing = false, bool memory = false);

    // Opens the sub-layouts of the layout, by code (none for a layout code
    // below 1, with the table's columns).
    void Consulta(int codigoLayout);
    // The sub-layout of the current row (an empty value when there is none).
    TZORV_TCONFIG_IMP_CC GetRegistro() const;

    // The stored sub-layouts of the layout, by code.
    static std::vector<TZORV_TCONFIG_IMP_CC> Lista(Connection &c, int codigoLayout);
    // Writes the sub-layout (inserts it or replaces the row of its key).
    static void Grava(Connection &c, const TZORV_TCONFIG_IMP_CC &subLayout);
};

} // namespace zorv
