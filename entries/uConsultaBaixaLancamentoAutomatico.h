#pragma once
// TfrConsultaBaixaLancamentoAutomatico: the lookup of a payment of an
// automatic entry's instalment ("Consulta de baixas do lançamento
// automático"), opened by an instalment edit whose master is the automatic
// entry's key edit (itself tied to the company edit). It lists the stored
// payments of that automatic entry and hands the chosen instalment back.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaBaixaLancamentoAutomatico : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaBaixaLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrConsultaBaixaLancamentoAutomatico() override;

    int FEmpresa = 0;
    qint64 FChave = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    // A lookup only chooses: automatic entries, instalments and payments are
    // removed on their own screens, with what hangs on them.
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }
};

void uConsultaBaixaLancamentoAutomatico_Initialization();
void uConsultaBaixaLancamentoAutomatico_Finalization();

} // namespace zorv
