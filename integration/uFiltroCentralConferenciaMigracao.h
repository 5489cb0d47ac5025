#pragma once
// TfrFiltroCentralConferenciaMigracao: "Central de conferência migrações",
// the filter through which the accountant opens the migration conference
// centre: companies (edCODEMP, several with F11; Ctrl+F11 clears them) and
// the period of the runs. Confirming, and going on from the final date,
// open "TfrMigracaoCentralConferiencia" by class name with this screen as
// owner and [edCODEMP, edDataIni, edDataFim]: the centre reads the filter's
// controls on each reload, and each confirmation opens a new centre.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;

namespace zorv {

class TEdit_Date_Padrao_QZM;

class TfrFiltroCentralConferenciaMigracao : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrFiltroCentralConferenciaMigracao(QWidget *parent = nullptr);
    ~TfrFiltroCentralConferenciaMigracao() override;

    // Opens the centre; the centre opened, or null when it could not open.
    QWidget *AbreCentral();

    QLabel *lbDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    QLabel *lbDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;

protected:
    bool GetPerguntaConfirmaProcesso() override { return false; }
    // No company is needed: without one the centre lists every company.
    bool PodeIniciarProcesso() override;
    void Processo() override;
    void FormShow() override;
};

void uFiltroCentralConferenciaMigracao_Initialization();
void uFiltroCentralConferenciaMigracao_Finalization();

} // namespace zorv
