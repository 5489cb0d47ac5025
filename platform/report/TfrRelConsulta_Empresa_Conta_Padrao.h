#pragma once
// TfrRelConsulta_Empresa_Conta_Padrao: the report of one account of one
// company (and of the inquiries printed by account). Under the company bar
// it puts "Conta:" edCODCTA, an account of the company's chart (kind
// tcContasPlanoContas, its master edCODEMP), with the account's name in
// pnNOMCTAINI. A company that changes clears an account of the old chart.

#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

namespace zorv {

class TfrRelConsulta_Empresa_Conta_Padrao : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelConsulta_Empresa_Conta_Padrao(QWidget *parent = nullptr);
    ~TfrRelConsulta_Empresa_Conta_Padrao() override;

    // The account's code when the edit holds a valid account, else 0.
    int GetConta();
    // The account's classification ("1.1.01.001"), empty when none.
    QString GetClassificacaoConta();

    virtual void edCODCTAExit();
    virtual void edCODCTAAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos);
    void edCODEMPExit() override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;

    QFrame *pnConta = nullptr;
    QLabel *lbCODCTA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTA = nullptr;
    QToolButton *spConsultaConta = nullptr;
    QLabel *pnNOMCTAINI = nullptr;
};

} // namespace zorv
