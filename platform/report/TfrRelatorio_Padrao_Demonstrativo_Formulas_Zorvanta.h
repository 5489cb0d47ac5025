#pragma once
// TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta: the base of the
// statements printed from a formula plan (DLPA, DMPL, DOAR, DFC, DVA, DRA,
// DID). Over the formula report it adds the options every statement shares:
// ckCtaZer "Imprimir contas zeradas", ckIgnZer "Ignorar zeramento" and the
// list of the plan's sequences clSequencia (ticked ones are printed).
//
// The figures come from the formula evaluator (FParser), which the product
// does not have yet: until a screen gives the report its rows, the preview
// finds no data and says so. A statement screen sets its caption, its plan
// kind (edCODPFOR) and its title key.

#include "platform/report/TfrRelatorio_Padrao_Formulas_Zorvanta.h"

class QListWidget;

namespace zorv {

class TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta : public TfrRelatorio_Padrao_Formulas_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(QWidget *parent = nullptr);
    ~TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta() override;

    // Whether the previous balance is the previous year's (default false).
    virtual bool getSaldoAnteriorAnual() { return false; }
    // The ticked sequences of clSequencia, "1,2" (empty when none is listed).
    QString GetSequenciasMarcadas() const;

    QCheckBox *ckCtaZer = nullptr;
    QCheckBox *ckIgnZer = nullptr;
    QListWidget *clSequencia = nullptr;
    // The formula evaluator of the run (none yet).
    QObject *FParser = nullptr;
    // The run prints (true) or only prepares the figures.
    bool FPrint = true;
    // The run was started by an export screen.
    bool FOpenExpForm = false;
};

} // namespace zorv
