#pragma once
// TfrConsultaGeradorIntegracaoCentrosCustos ("Consulta gerador de integração de centros de custos"): the stored cost-centre
// sub-layouts of the layout shown on the sub-layout screen that opened it
// (its code edit or the screen itself as owner), by code; choosing one
// returns its sub-layout code.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaGeradorIntegracaoCentrosCustos : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorIntegracaoCentrosCustos(QWidget *parent = nullptr);
    ~TfrConsultaGeradorIntegracaoCentrosCustos() override;
    // The layout whose sub-layouts are listed (0: none).
    int CodigoLayout() const;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
};

void uConsultaGeradorIntegracaoCentrosCustos_Initialization();
void uConsultaGeradorIntegracaoCentrosCustos_Finalization();

} // namespace zorv
