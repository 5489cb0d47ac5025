#pragma once
// TfrConsultaPlanilhas: the list of entry templates ("Consulta de
// planilhas"), with the plans each one is bound to. Opened by a template
// code edit whose master is an online-plan configuration edit, it lists
// only the templates of that configuration's plans. Access rights are those
// of the template register.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaPlanilhas : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaPlanilhas(QWidget *parent = nullptr);
    ~TfrConsultaPlanilhas() override;

    QString NomePermissao() const override;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
};

void uConsultaPlanilhas_Initialization();
void uConsultaPlanilhas_Finalization();

} // namespace zorv
