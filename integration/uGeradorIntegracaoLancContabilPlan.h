#pragma once
// TfrGeradorIntegracaoLancContabilPlan ("Gerador de integração de
// lançamentos contábeis por planilha"): the spreadsheet layouts of the entry
// import. A spreadsheet layout screen (TfrCadastro_Padrao_Planilha_QZM) over
// the 78 columns A … BZ, whose fields are the options of C_OPCOES (nested
// menu paths; "Nenhum" frees a column). A column's option is stored in the
// layout's own row (BDA … BDBZ, the option's index, 0 for none).

#include "platform/ui/IFormComSetaTamanhoTelaCheia.h"
#include "platform/ui/TfrCadastro_Padrao_Planilha_QZM.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Diretorio_Padrao_QZM;
class TZORV_TCONFIG_IMP_LANC_PLANMGR;

class TfrGeradorIntegracaoLancContabilPlan : public TfrCadastro_Padrao_Planilha_QZM,
                                             public IFormComSetaTamanhoTelaCheia {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracaoLancContabilPlan(QWidget *parent = nullptr);
    ~TfrGeradorIntegracaoLancContabilPlan() override;

    void setaTamanhoTelaCheia(QWidget *form) override;

    // --- controls ------------------------------------------------------------------
    QLabel *lbCodImportacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodImportacao = nullptr;
    QLabel *lbModelo = nullptr;
    QLineEdit *edModelo = nullptr;
    QLabel *lbLinha_Inicial = nullptr;
    QSpinBox *edLinha_Inicial = nullptr;
    QLabel *lbDescartar_Linhas = nullptr;
    QSpinBox *edDescartar_Linhas = nullptr;
    QLabel *lbARQUIVO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVO = nullptr;

    TZORV_TCONFIG_IMP_LANC_PLANMGR *FCadastroDAO = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    QString CampoDaColuna(int coluna) const override;

private:
    void montaPainelCampos();
};

void uGeradorIntegracaoLancContabilPlan_Initialization();
void uGeradorIntegracaoLancContabilPlan_Finalization();

} // namespace zorv
