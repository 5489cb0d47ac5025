#pragma once
// TfrCadPreparacaoDeParaEmpresas ("Preparação de/para empresas - Linha
// PRISMO"): for a company of this product, the accounting company and the
// branch that identify it in the older product line, used when its books are
// migrated from there. The company may be one not registered yet (its name
// panel then stays empty); 0 is a valid older-line code, and a code left
// blank is stored as 0.
//
// Every save and deletion leaves one audit record, written in the same
// transaction as the change: the company and the two older-line codes, a
// code of 0 reading "Vazio".

#include "integration/TZORV_TPREP_DEPARA_EMPRESASMGR.h"
#include "platform/db/TLogEvent.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QGridLayout;
class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrCadPreparacaoDeParaEmpresas : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadPreparacaoDeParaEmpresas(QWidget *parent = nullptr);
    ~TfrCadPreparacaoDeParaEmpresas() override;

    // Handlers (public so that tests can name them).
    void edCODEMPExit(TExitKind como);
    void FieldsContainerAfterLoadFields(TFieldsContainer &sender);
    void FieldsContainerBeforePost(TFieldsContainer &sender, bool &abortar);
    void FieldsContainerBeforeDelete(TFieldsContainer &sender, bool &recusar);
    // Prepares the audit record of the record on screen for the manager's
    // state (sdEditDAO: edit, sdInsertDAO: insert, sdDelete: deletion); the
    // manager writes it with the change.
    void GravarLog(TStateDAO estado);

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnNomEmp = nullptr;
    QLabel *lbCODCONTABIL = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCONTABIL = nullptr;
    QLabel *lbCODFILIAL = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODFILIAL = nullptr;

    TZORV_TPREP_DEPARA_EMPRESASMGR *FDeParaEmpresasMGR = nullptr;
    TLogEvent FLogEvent;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;

private:
    void montaPainelEmpresa();
    void montaPainelPrismo();

    QGridLayout *m_grade = nullptr;
};

void uCadPreparacaoDeParaEmpresas_Initialization();
void uCadPreparacaoDeParaEmpresas_Finalization();

} // namespace zorv
