#pragma once
// TContasPlanos: one account of a chart (a row of PLANOS_TPLA) as a plain
// value, filled by the chart manager from its current row
// (TContasPlanosMGR::GetContaAtual). It outlives the manager and its
// dataset, so a screen may position a short-lived manager, take the account
// and free the manager at once.

#include <QString>

namespace zorv {

class TContasPlanos {
public:
    int CODPLAPADRAO = 0;
    int CODTPLA = 0;       // 0: no account
    QString CTALON;        // classification, as stored
    QString NOMCTA;
    QString APECTA;
    int TIPCTA = 0;        // 0 synthetic, 1 analytic, 2 consolidated
    int GRUPOCTA = 0;
    int PARTICIPANTE = 0;  // 1: the account controls participants

    bool Existe() const { return CODTPLA != 0; }
    int GetCODPLAPADRAO() const { return CODPLAPADRAO; }
    int GetCODTPLA() const { return CODTPLA; }
    QString GetCTALON() const { return CTALON; }
    QString GetNOMCTA() const { return NOMCTA; }
    QString GetAPECTA() const { return APECTA; }
    int GetTIPCTA() const { return TIPCTA; }
    int GetGRUPOCTA() const { return GRUPOCTA; }
    int GetPARTICIPANTE() const { return PARTICIPANTE; }
};

} // namespace zorv
