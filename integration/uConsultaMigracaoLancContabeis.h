#pragma once
// TfrConsultaMigracaoLancContabeis ("Consulta migração contábil para o" +
// the system's name): the migration definitions of the chart-configuration
// plan typed on the definition screen that opened it (none when another
// screen opened it), with their kind ("Prismo" or "Outros"); the search
// screen of the definition screen.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaMigracaoLancContabeis : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaMigracaoLancContabeis(QWidget *parent = nullptr);
    ~TfrConsultaMigracaoLancContabeis() override;

    QString NomePermissao() const override { return QStringLiteral("TfrMigracaoLancamentosContabeis"); }
    // The plan listed (0: none).
    int Plano() const { return m_plano; }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    int m_plano = 0;
};

void uConsultaMigracaoLancContabeis_Initialization();
void uConsultaMigracaoLancContabeis_Finalization();

} // namespace zorv
