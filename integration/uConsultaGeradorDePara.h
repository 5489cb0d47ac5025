#pragma once
// The search screens of the chart and cost-centre file layouts:
// TfrConsultaGeradorPlanoContas ("Consulta do gerador do plano de contas")
// and TfrConsultaGeradorCentroCusto ("Consulta do gerador de centro de
// custo"), every layout by code; a row opens its layout screen.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <functional>

namespace zorv {

class TGeradorDeParaMgr;

class TfrConsultaGeradorDePara : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    TfrConsultaGeradorDePara(const QString &cadastro, std::function<TGeradorDeParaMgr *(QObject *)> criaMgr,
                             QWidget *parent);

    QString NomePermissao() const override { return FCadastro; }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;

private:
    QString FCadastro;
    std::function<TGeradorDeParaMgr *(QObject *)> FCriaMgr;
};

class TfrConsultaGeradorPlanoContas : public TfrConsultaGeradorDePara {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorPlanoContas(QWidget *parent = nullptr);
};

class TfrConsultaGeradorCentroCusto : public TfrConsultaGeradorDePara {
    Q_OBJECT
public:
    explicit TfrConsultaGeradorCentroCusto(QWidget *parent = nullptr);
};

void uConsultaGeradorPlanoContas_Initialization();
void uConsultaGeradorPlanoContas_Finalization();
void uConsultaGeradorCentroCusto_Initialization();
void uConsultaGeradorCentroCusto_Finalization();

} // namespace zorv
