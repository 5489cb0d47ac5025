#pragma once
// TfrConsultaGeradorIntegracaoExtratosBancarios ("Consulta gerador de integração de extratos bancários"): the list of the bank-statement
// layouts, by code; the search screen of their code edit.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaGeradorIntegracaoExtratosBancarios : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorIntegracaoExtratosBancarios(QWidget *parent = nullptr);
    ~TfrConsultaGeradorIntegracaoExtratosBancarios() override;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaGeradorIntegracaoExtratosBancarios_Initialization();
void uConsultaGeradorIntegracaoExtratosBancarios_Finalization();

} // namespace zorv
