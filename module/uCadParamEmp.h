#pragma once
// TfrCadParamEmp: the register of the accounting parameters of a company
// ("Parâmetros das empresas"). It shows the company and its parameters in
// the field container ContainerCampos, every item read-only and none a key;
// the module binds no manager to it, so the screen loads and saves nothing.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

class TfrCadParamEmp : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadParamEmp(QWidget *parent = nullptr);
    ~TfrCadParamEmp() override;

    // The base's field container, by the screen's name for it.
    TFieldsContainer *ContainerCampos = nullptr;

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnNomEmp = nullptr;
    QCheckBox *ckBLOQLANRAT = nullptr;
    QCheckBox *ckCONTROBRA = nullptr;
    QCheckBox *ckEMILIVCX = nullptr;
    QCheckBox *ckLANCLOTE = nullptr;
    QCheckBox *ckNRODOCLAN = nullptr;
    QGroupBox *gbLimites = nullptr;
    QLabel *lbREFBLOQLANLIM = nullptr;
    TEdit_Date_Padrao_QZM *edREFBLOQLANLIM = nullptr;

protected:
    void FormCreate() override;
    void FormClose() override;
};

void uCadParamEmp_Initialization();
void uCadParamEmp_Finalization();

} // namespace zorv
