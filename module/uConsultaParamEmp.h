#pragma once
// TfrConsultaParamEmp: the query of the companies' accounting parameters
// ("Consulta parâmetros das empresas"). The module gives it no manager:
// the list is empty until the parameters have a table of their own.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaParamEmp : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaParamEmp(QWidget *parent = nullptr);
    ~TfrConsultaParamEmp() override;

protected:
    TDAOFactory *SetDAOFactory() override { return nullptr; }
    void FormCreate() override;
    void FormClose() override;
};

void uConsultaParamEmp_Initialization();
void uConsultaParamEmp_Finalization();

} // namespace zorv
