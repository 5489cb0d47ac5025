#pragma once
// TfrRelatorio_Padrao_Formulas_Zorvanta: the base of the reports computed
// from a formula plan (the income statement and the statements of formula
// plans). Over the product's company report it puts, above the options:
//   "Plano de fórmulas:" edCODPFOR (kind tcPlanoFormula; a screen gives it
//   the plan kind it prints) with its name in pnNOMPFOR;
//   gbAno " Exercício " with edAnoIni and edAnoFin (years; the period of the
//   report runs from 1 January of the first to 31 December of the last), in
//   place of the base's dates (gbData is hidden);
//   gbPeriodoAnterior " Período anterior " (edPerAntIni, edPerAntFin: the
//   comparison period, optional);
//   gbNotasExplicativas with ckNotasExplicativas "Imprimir notas explicativas";
// and keeps the base's book (rgContabilizacao) and economic-group menu.
// inInconsistencias collects what a screen finds wrong before printing.
//
// After the user's values are restored (FormShow), edCODEMPAfterAllConfigScreen,
// edAnoIniAfterAllConfigScreen and edAnoFinAfterAllConfigScreen run (virtual;
// the base looks the company up again so its plan and groups follow).

#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TInconsistencias_QZM;

class TfrRelatorio_Padrao_Formulas_Zorvanta : public TfrRelatorio_Padrao_Empresa_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelatorio_Padrao_Formulas_Zorvanta(QWidget *parent = nullptr);
    ~TfrRelatorio_Padrao_Formulas_Zorvanta() override;

    // The group menu's handler: the base's choice, then the list of
    // findings is emptied (they were about the other companies).
    void OnClickPopupMenu(QObject *sender) override;
    // Whether the report details participants (a screen's "ckDetalharParticipante").
    virtual bool getDetalharParticipante();

    virtual void edCODEMPAfterAllConfigScreen();
    virtual void edAnoIniAfterAllConfigScreen();
    virtual void edAnoFinAfterAllConfigScreen();

    // The plan typed (0 when none).
    int GetPlanoFormula() const;
    bool GetPeriodoRelatorio(QDate &inicial, QDate &final) override;

    QFrame *pnFormula = nullptr;
    QLabel *lbCODPFOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPFOR = nullptr;
    QLabel *pnNOMPFOR = nullptr;
    QGroupBox *gbAno = nullptr;
    TEdit_Date_Padrao_QZM *edAnoIni = nullptr;
    TEdit_Date_Padrao_QZM *edAnoFin = nullptr;
    QGroupBox *gbPeriodoAnterior = nullptr;
    TEdit_Date_Padrao_QZM *edPerAntIni = nullptr;
    TEdit_Date_Padrao_QZM *edPerAntFin = nullptr;
    QGroupBox *gbNotasExplicativas = nullptr;
    QCheckBox *ckNotasExplicativas = nullptr;
    TInconsistencias_QZM *inInconsistencias = nullptr;

protected:
    void FormCreate() override;
};

} // namespace zorv
