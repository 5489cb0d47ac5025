#pragma once
// TfrConsultaGeradorIntegracaoLancContabeisPlan: the list of the
// spreadsheet layouts, the search screen of the layout screen's code and of
// the import screens' layout edits.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaGeradorIntegracaoLancContabeisPlan : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorIntegracaoLancContabeisPlan(QWidget *parent = nullptr);
    ~TfrConsultaGeradorIntegracaoLancContabeisPlan() override;

    QString NomePermissao() const override { return QStringLiteral("TfrGeradorIntegracaoLancContabilPlan"); }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
};

void uConsultaGeradorIntegracaoLancContabeisPlan_Initialization();
void uConsultaGeradorIntegracaoLancContabeisPlan_Finalization();

} // namespace zorv
