#pragma once
// TfrConsultaBloqueioAutomatico ("Consulta de bloqueio automático"): the
// configurations of automatic period locks, each with its companies below
// (reloaded as the row moves); the search screen of the record screen
// TfrConfigBloqueioAutomatico, whose access rights it follows.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TZORV_CONFIG_BLOQUEIO_AUTOMGR;
class TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR;

class TfrConsultaBloqueioAutomatico : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaBloqueioAutomatico(QWidget *parent = nullptr);
    ~TfrConsultaBloqueioAutomatico() override;

    QString NomePermissao() const override { return QStringLiteral("TfrConfigBloqueioAutomatico"); }

    // The companies of the configuration on the master row.
    void AtualizaEmpresas();

    TDBGrid_Padrao_QZM *grEmpresas = nullptr;
    TZORV_CONFIG_BLOQUEIO_AUTOMGR *FConfiguracaoDAO = nullptr;
    TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR *FEmpresasDAO = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaBloqueioAutomatico_Initialization();
void uConsultaBloqueioAutomatico_Finalization();

} // namespace zorv
