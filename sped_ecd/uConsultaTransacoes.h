#pragma once
// TfrConsultaTransacoes: the open SPED transactions of the company, one row
// per transaction with its debit and credit totals and their difference
// (caption "Transações abertas"). Opened by class name without parameters;
// the company is the one of the opener's company edit ("edCODEMP") when the
// opener has one with a code, else the host's current company, always with
// its branches (a head office numbers its branches' transactions). It
// deletes nothing; F5 and the refresh button list again.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaTransacoes : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaTransacoes(QWidget *parent = nullptr);

    // The company whose transactions are listed (0: none).
    int Empresa() const { return FEmpresa; }

protected:
    void FormCreate() override;
    void FormShow() override;
    TDAOFactory *SetDAOFactory() override;
    bool PodeDeletarRegistro() override { return false; }

private:
    int empresaDoDono() const;

    int FEmpresa = 0;
};

void uConsultaTransacoes_Initialization();
void uConsultaTransacoes_Finalization();

} // namespace zorv
