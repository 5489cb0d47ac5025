#pragma once
// TfrConsultaGeradorIntegracaoLancamentosContabeis ("Consulta gerador de integração de lançamentos contábeis"): the list of the entries layouts, by code;
// the search screen of their code edit.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaGeradorIntegracaoLancamentosContabeis : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorIntegracaoLancamentosContabeis(QWidget *parent = nullptr);
    ~TfrConsultaGeradorIntegracaoLancamentosContabeis() override;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaGeradorIntegracaoLancamentosContabeis_Initialization();
void uConsultaGeradorIntegracaoLancamentosContabeis_Finalization();

} // namespace zorv
