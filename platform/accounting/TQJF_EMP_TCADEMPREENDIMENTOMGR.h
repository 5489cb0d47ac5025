#pragma once
// TQJF_EMP_TCADEMPREENDIMENTOMGR: the real-estate developments of a developer
// company (QJF_EMP_TCADEMPREENDIMENTO). The entry screen reads them to know
// whether an account controlled by development can take its real-estate
// complement at all.

#include "platform/db/TDAOFactory.h"

namespace zorv {

class TQJF_EMP_TCADEMPREENDIMENTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    explicit TQJF_EMP_TCADEMPREENDIMENTOMGR(QObject *owner, TTypePost typePost = tpTable);
    // editing and memory as the other managers take them; the developments
    // are only read here, so both are usually false.
    static TQJF_EMP_TCADEMPREENDIMENTOMGR *CreateMgr(QObject *owner, bool editing = false, bool memory = false);

    // Opens the company's developments in code order.
    void GetConsultaEmpreendimentos(int empresa);
};

} // namespace zorv
