#pragma once
// TfrConsultaPlanoFormulas: the list of formula plans ("Consulta de plano
// de fórmulas"). Opened by a plan code-search edit, it lists the plans that
// edit may take: of the kinds its code kind names, of the chart of its
// master edit (and of no chart) unless the edit is the register's copy
// source, and for a DMPL edit of one structure or both. Access rights are
// those of the plan register.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaPlanoFormulas : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaPlanoFormulas(QWidget *parent = nullptr);
    ~TfrConsultaPlanoFormulas() override;

    QString NomePermissao() const override { return QStringLiteral("TfrCadPlanoFormulas"); }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaPlanoFormulas_Initialization();
void uConsultaPlanoFormulas_Finalization();

} // namespace zorv
