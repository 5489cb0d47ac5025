#pragma once
// TfrImportaLancPlanilhas ("Importação de Lançamentos de Planilhas"): every
// entry of one entry template written into one company's books for one
// reference month in a single step (TPlanilhas). The caller builds it with
// the company, the reference month (yyyymm) and the company's three plans.
//
// The user types the template code (or picks it in "TfrConsultaPlanilhas")
// and presses Enter in the code: only then is the import button enabled,
// and editing the code disables it again, so the import always runs on the
// template the user confirmed. The import refuses a template whose plans
// differ from the company's (the cost-centre plan only when the company has
// one); otherwise it runs TPlanilhas and closes the screen: with the success
// message when everything was written, with the importer's list of reasons
// (nothing stored) when not.

#include "platform/ui/TfrSimples_QZM.h"

class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class Toolbar;

class TfrImportaLancPlanilhas : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrImportaLancPlanilhas(QWidget *parent = nullptr);
    TfrImportaLancPlanilhas(QWidget *parent, int codEmpresa, int referencia, int codPlanoPadrao, int codPlanoCentros,
                            int codPlanoHist);
    ~TfrImportaLancPlanilhas() override;

    void setCodEmpresa(int codigo) { FCodEmpresa = codigo; }
    void setRefEmpresa(int referencia) { FReferencia = referencia; }
    void setCodPlanoPadrao(int codigo) { FCodPlanoPadrao = codigo; }
    void setCodPlanoCentros(int codigo) { FCodPlanoCentros = codigo; }
    void setCodPlanoHist(int codigo) { FCodPlanoHist = codigo; }

    void spConsulta_DigitacaoClick();
    void edCODPLANILHAKeyDown(QKeyEvent *event);
    void spOKClick();

    Toolbar *tbBotoes = nullptr;
    QToolButton *spOK = nullptr;
    QLabel *lbCODPLANILHA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANILHA = nullptr;
    QLabel *pnDESCPLA = nullptr;
    QToolButton *spConsulta_Digitacao = nullptr;

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    bool planosConferem();

    int FCodEmpresa = 0;
    int FReferencia = 0;
    int FCodPlanoPadrao = 0;
    int FCodPlanoCentros = 0;
    int FCodPlanoHist = 0;
};

void uImportaLancPlanilhas_Initialization();
void uImportaLancPlanilhas_Finalization();

} // namespace zorv
