#pragma once
// TfrConsultaPreparaRateio ("Consulta de rateios"): the prepared
// apportionment shares of one company. Its company comes from the owner: the
// prepared apportionment register (its company edit; the chosen row goes
// back to its account edit), or a code edit being looked up (the company of
// that edit's master; the chosen row goes back to the edit); else none.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>

namespace zorv {

class TPreparaRateioMGR;

class TfrConsultaPreparaRateio : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaPreparaRateio(QWidget *parent = nullptr);
    ~TfrConsultaPreparaRateio() override;

    QString NomePermissao() const override { return QStringLiteral("TfrPreparaRateio"); }
    // The company whose shares are listed.
    int Empresa() const { return m_empresa; }

    QPointer<TPreparaRateioMGR> FPreparaRateioDAO;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;

private:
    int m_empresa = 0;
};

void uConsultaPreparaRateio_Initialization();
void uConsultaPreparaRateio_Finalization();

} // namespace zorv
