#pragma once
// TfrGeradorIntegracaoExtratosBancarios ("Gerador de integração de extrato
// bancário"): the bank-statement layouts read by the statement import.
// Per movement field one formula over the file's line (date, value,
// history, document, D/C); the first line read, the lines discarded at the
// end and whether a D/C other than 'D' or 'C' keeps the line out. Saving
// checks the delimiter and then each formula, as the entries layouts do.

#include "integration/GeradorIntegracaoFormulas.h"
#include "platform/ui/TfrGeradorIntegracao_Padrao_QZM.h"

#include <QList>

class QCheckBox;
class QLineEdit;

namespace zorv {

class TZORV_TCONFIG_IMP_EXTMGR;

class TfrGeradorIntegracaoExtratosBancarios : public TfrGeradorIntegracao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracaoExtratosBancarios(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoExtratosBancarios() override;

    void FuncoesDelimitador() override;
    QList<TEditFormulaLayout *> EditsFormula() const { return m_formulas; }
    TZORV_TCONFIG_IMP_EXTMGR *ExtratoDAO() const { return FExtratoDAO; }

    QLineEdit *edLINHA_INICIAL = nullptr;
    QLineEdit *edDESCARTAR_LINHAS = nullptr;
    QCheckBox *ckNAOIMPORT_DIF_DC = nullptr;
    TEditFormulaLayout *edDATA_HIST = nullptr;
    TEditFormulaLayout *edVALOR_HIST = nullptr;
    TEditFormulaLayout *edHISTORICO_HIST = nullptr;
    TEditFormulaLayout *edNDOC_HIST = nullptr;
    TEditFormulaLayout *edDC_HIST = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    void FormClose() override;
    bool ValidaLayout() override;

private:
    TZORV_TCONFIG_IMP_EXTMGR *FExtratoDAO = nullptr;
    QList<TEditFormulaLayout *> m_formulas;
};

void uGeradorIntegracaoExtratosBancarios_Initialization();
void uGeradorIntegracaoExtratosBancarios_Finalization();

} // namespace zorv
