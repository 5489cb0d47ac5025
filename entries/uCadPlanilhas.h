#pragma once
// TfrCadPlanilhas: the register of entry templates ("Planilhas de
// lançamentos"). A template is bound to an online-plan configuration, from
// which its chart, histories plan and cost-centre plan are always derived.
// A new template may take a copy of another template's entries (same three
// plans), stored together with its header.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QLabel;
class QLineEdit;

namespace zorv {

class TCriaPlanosCopiaZorv;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TPlanilhasMGR;

class TfrCadPlanilhas : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadPlanilhas(QWidget *parent = nullptr);
    ~TfrCadPlanilhas() override;

    QLabel *lbCodPlanilha = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodPlanilha = nullptr;
    QLabel *lbAPELIDO = nullptr;
    QLineEdit *edAPELIDO = nullptr;
    QLabel *lbNOME = nullptr;
    QLineEdit *edNOME = nullptr;
    QLabel *lbCODPLANOONLINE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANOONLINE = nullptr;
    QLabel *pnNomPlanoOnline = nullptr;
    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnNomPlaPadrao = nullptr;
    QLabel *lbCODHIST = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODHIST = nullptr;
    QLabel *pnNomHist = nullptr;
    QLabel *lbCODCENTROS = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCENTROS = nullptr;
    QLabel *pnNomCentros = nullptr;
    QLabel *lbCopiaPlanilha = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCopiaPlanilha = nullptr;
    QLabel *pnNomCopiaPlanilha = nullptr;

    bool Inserindo() const { return FInserindo; }

    // Handlers (public so that the screen's tests can name them).
    void edCodPlanilhaEnter();
    void edCodPlanilhaExit();
    void edNOMEExit();
    void edCODPLANOONLINEAfterSearch(TEdit_Codigo_Search_QZM &edit, TDAOFactory *encontrado);

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormClose() override;

private:
    void montaPainelPlanilha();
    void montaPainelPlanos();
    void ligaContainer();
    void habilitaCopia(bool habilita);
    void mostraPlano(TEdit_Codigo_Search_QZM *edit, int plano);
    void ContainerCamposValidateOK(bool &inconsistente);
    void ContainerCamposBeforePost(bool &abortar);
    void ContainerCamposAfterConfirmation();
    int codigoPlanilha() const;

    TPlanilhasMGR *FPlanilhaDAO = nullptr;
    TCriaPlanosCopiaZorv *FCopiaPlanilha = nullptr;
    bool FInserindo = false;
    bool FCodigoGerado = false;   // the code was left empty: the store numbers it
};

void uCadPlanilhas_Initialization();
void uCadPlanilhas_Finalization();

} // namespace zorv
