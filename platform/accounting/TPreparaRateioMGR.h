#pragma once
// TPreparaRateioMGR: the prepared apportionments of the companies (how an
// entry on a configured account is split over cost centres by itself).
// Here only the question the import screens ask: does the company have any?
// The register of the preparations (table ZORV_EMPRESAS_TRAT) is not part of
// this database yet; while the table does not exist, no company has one.

class QObject;

namespace zorv {

class TPreparaRateioMGR {
public:
    // True when the company has at least one prepared apportionment. owner:
    // whose connection to use (ConexaoDoDono).
    static bool GetPossuiRateio(QObject *owner, int empresa);
};

} // namespace zorv
