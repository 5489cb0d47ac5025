#pragma once
// TfrConsultaInconDepAuto ("Consulta de inconsistências da depreciação
// automática"): per company, why the automatic depreciation of fixed assets
// of the previous month cannot be posted. On creation, and on spAtualizar
// (F5), the fixed-asset routine SP_KLEM_GERAR_INCON_TDEPAUTO is run for the
// month before today (TInconDepAutoMGR) and the work table
// TMP_KLEM_INCON_TDEPAUTO is listed; that listing is the screen's base
// query, so the search line and the filters work on it. A failed run is
// shown and leaves the list as it was.

#include "platform/accounting/TInconDepAutoMGR.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QElapsedTimer>

class QLabel;

namespace zorv {

class TSQLMGR;

class TfrConsultaInconDepAuto : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaInconDepAuto(QWidget *parent = nullptr);
    ~TfrConsultaInconDepAuto() override;

    // Runs the routine and, when it ran, lists the work table again.
    bool AtualizarInconsistencias();
    void spAtualizarClick() override;

    QString FReferencia;
    QString FDiaInicial;
    QString FDiaFinal;
    QString FDiaAtual;
    TSQLMGR *FSQLDAO = nullptr;
    QLabel *lbCronometro = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void AfterAddButtons() override;
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }

private:
    void pLigaCronometro();
    void ShowCronometro(const QString &caption);

    QElapsedTimer m_cronometro;
};

void uConsultaInconDepAuto_Initialization();
void uConsultaInconDepAuto_Finalization();

} // namespace zorv
