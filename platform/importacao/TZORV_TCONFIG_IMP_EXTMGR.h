#pragma once
// The bank-statement layouts (ZORV_TCONFIG_IMP_EXT), key BDCODEXTBANC: how
// a statement text file gives the date, value, history, document and D/C
// of each movement (formulas of the layout language), with the same
// delimiter and first / discarded lines as the entries layouts.
// BDNAOIMPORT_DIF_DC 'TRUE': a line whose D/C is neither 'D' nor 'C' is
// not imported.

#include "platform/db/TDAOFactory.h"

#include <QString>

#include <optional>

namespace zorv {

class Connection;

class TZORV_TCONFIG_IMP_EXT {
public:
    int CODEXTBANC = 0;
    QString MODELO;
    bool COMDELIMITADOR = true;
    QString DELIMITADOR;
    int LINHA_INICIAL = 1;
    int DESCARTAR_LINHAS = 0;
    bool NAOIMPORT_DIF_DC = false;
    QString DATA_HIST, VALOR_HIST, HISTORICO_HIST, NDOC_HIST, DC_HIST;   // formulas

    QChar Delimitador() const;
};

class TZORV_TCONFIG_IMP_EXTMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TCONFIG_IMP_EXT"

    TZORV_TCONFIG_IMP_EXTMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_TCONFIG_IMP_EXT of dmZorvantA (editing) or
    // dmZorvantaConsulta (query).
    static TZORV_TCONFIG_IMP_EXTMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens every layout, by code (BDCODEXTBANC, BDMODELO, BDCOMDELIMITADOR,
    // BDDELIMITADOR).
    void Consulta();
    bool Localiza(int codigo);
    TZORV_TCONFIG_IMP_EXT GetRegistro() const;

    static std::optional<TZORV_TCONFIG_IMP_EXT> Le(Connection &c, int codigo);
    static void Grava(Connection &c, const TZORV_TCONFIG_IMP_EXT &layout);
};

} // namespace zorv
