#pragma once
// TfrConsultaDeParaEmpresas ("Consulta preparação de/para empresas PRISMO"):
// the company mappings of the older product line, by company; the search
// screen of the mapping register, which it opens to add or edit a row.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaDeParaEmpresas : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaDeParaEmpresas(QWidget *parent = nullptr);
    ~TfrConsultaDeParaEmpresas() override;

    QString NomePermissao() const override { return QStringLiteral("TfrCadPreparacaoDeParaEmpresas"); }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
};

void uConsultaDeParaEmpresas_Initialization();
void uConsultaDeParaEmpresas_Finalization();

} // namespace zorv
