#pragma once
// TfrGeradorIntegracaoLancContabeis ("Gerador de integração de lançamentos
// contábeis"): the entries layouts. Per entry field one formula over the
// file's line; the first line read and the lines discarded at the end; the
// cost-centre sub-layouts (spRateio) and the rural-producer sub-layout
// (spProdutorRural), edited on their own screens over this screen's
// managers and saved with the layout.
//
// "Identificador de centro de custo por linha:" (ckIdentificadoCC) is not
// stored: it is ticked exactly when the layout has an "Identificador CC:"
// formula, and unticking it clears that formula.
//
// Saving checks the delimiter (the base) and then every formula in screen
// order: the first invalid one shows its message, takes the focus and
// nothing is saved (the sub-layouts typed stay in memory). Leaving a layout
// whose sub-layouts were changed but not saved asks first, as the fields do.

#include "integration/GeradorIntegracaoFormulas.h"
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

class TZORV_TCONFIG_IMP_CCMGR;
class TZORV_TCONFIG_IMP_LANCMGR;

class TfrGeradorIntegracaoLancContabeis : public TfrGeradorIntegracao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracaoLancContabeis(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoLancContabeis() override;

    void FuncoesDelimitador() override;
    void ckIdentificadoCCClick();
    void spRateioClick();
    void spProtocoloSaidaEmpresaClick();
    void spProdutorRuralClick();

    // The fifteen formula edits in screen order.
    QList<TEditFormulaLayout *> EditsFormula() const;
    TZORV_TCONFIG_IMP_LANCMGR *LayoutDAO() const { return FLayoutDAO; }
    TZORV_TCONFIG_IMP_CCMGR *CentrosDAO() const { return FCentrosDAO; }

    TEditFormulaLayout *edDATA = nullptr;
    TEditFormulaLayout *edDEBITO = nullptr;
    TEditFormulaLayout *edCREDITO = nullptr;
    TEditFormulaLayout *edPARTICIPANTED = nullptr;
    TEditFormulaLayout *edPARTICIPANTEC = nullptr;
    TEditFormulaLayout *edVALOR = nullptr;
    TEditFormulaLayout *edCONTABILIZACAO = nullptr;
    TEditFormulaLayout *edHISTORICO = nullptr;
    TEditFormulaLayout *edDOCUMENTO = nullptr;
    TEditFormulaLayout *edCOMPLEMENTO = nullptr;
    TEditFormulaLayout *edLOTE = nullptr;
    TEditFormulaLayout *edCONCILIADO = nullptr;
    TEditFormulaLayout *edFILIAL = nullptr;
    TEditFormulaLayout *edNOTAEXP = nullptr;
    QCheckBox *ckIdentificadoCC = nullptr;
    QLabel *lbIDENTCC = nullptr;
    TEditFormulaLayout *edIDENTCC = nullptr;
    QLineEdit *edLINHA_INICIAL = nullptr;
    QLineEdit *edDESCARTAR_LINHAS = nullptr;
    QToolButton *spRateio = nullptr;
    QToolButton *spProtocoloSaidaEmpresa = nullptr;
    QToolButton *spProdutorRural = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    void FormClose() override;
    bool ValidaLayout() override;
    bool BuscaChave() override;
    void FormCloseQuery(bool &canClose) override;

private:
    void montaPainelFormulas();
    void montaBotoes();
    void ligaContainer();
    // Opens the sub-layouts of the layout on screen (none for a new one).
    void abreCentros();
    void defineUltimoEdit();
    // The layout row is being edited or inserted, so a sub-layout screen
    // writes into it; a loaded layout is put in edition first.
    void editaLayout();
    // A layout code is on screen (else the user is told and the focus goes there).
    bool temLayoutNaTela();
    // Opens a sub-layout screen over dao with the code edit as [0].
    void abreSubLayout(const QString &classe, TDAOFactory *dao);
    // Sub-layouts confirmed on their screens but not saved with the layout.
    bool subLayoutsAlterados() const;
    // Whether what the sub-layout screens changed may go (asks the user
    // when the fields of the screen itself are unchanged: otherwise the
    // field container asks); true when nothing is pending or the user let go.
    bool abandonaSubLayouts();

    TZORV_TCONFIG_IMP_LANCMGR *FLayoutDAO = nullptr;
    TZORV_TCONFIG_IMP_CCMGR *FCentrosDAO = nullptr;
    QList<TEditFormulaLayout *> m_formulas;
    int m_codigoNaTela = 0;
};

void uGeradorIntegracaoLancContabeis_Initialization();
void uGeradorIntegracaoLancContabeis_Finalization();

} // namespace zorv
