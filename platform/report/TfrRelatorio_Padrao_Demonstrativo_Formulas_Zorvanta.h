#pragma once
// TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta: the base of the
// statements printed from a formula plan (DLPA, DMPL, DOAR, DFC, DVA, DRA,
// DID, and the ECD's J800 statements). Over the formula report it adds the
// options every statement shares: ckCtaZer "Imprimir contas zeradas",
// ckIgnZer "Ignorar zeramento" and the column list clSequencia ("Saldo
// Atual", ticked, and "Saldo Anterior"; ticked ones are printed).
//
// Every output computes the statement first (CalculaDemonstrativo): the
// plan of edCODPFOR over the companies (GetEmpresasDemonstrativo: the
// ticked branches, or FEmpresasRel when a caller set it) for the period of
// edAnoIni..edAnoFin (years, or dates when the edits are date edits),
// through the evaluator FParser (DemonstrativoFormulas.h). The previous
// column covers edPerAntIni..edPerAntFin when both are given, else the year
// before (getSaldoAnteriorAnual: the whole previous year). A wrong formula
// goes to inInconsistencias (or FInconsistenciasRel) as an error and nothing
// is printed; a division by zero is an attention line there. The lines an
// output added are shown before it goes on (FMostraMensagens).
//
// The layout is the library's template fNameFormRel() when one is
// registered, else the shared statement layout of the plan's kind
// (MontaLayoutDemonstrativo).
//
// "Word" (spExportaWord) writes the statement as RTF (ReportRtf.h) into the
// name set by setExportFileName (".rtf" added), or asks for one; the file
// written is then ArquivoExportado() and FPrint tells that a document came
// out. FMostraMensagens off keeps the base from any message box (a caller
// that exports unseen).

#include "platform/report/TfrRelatorio_Padrao_Formulas_Zorvanta.h"

#include <QPointer>

class QListWidget;

namespace zorv {

class TParserZorvanta;

class TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta : public TfrRelatorio_Padrao_Formulas_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(QWidget *parent = nullptr);
    ~TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta() override;

    // Whether the previous balance is the previous year's (default false).
    virtual bool getSaldoAnteriorAnual() { return false; }
    // The ticked sequences of clSequencia, "1,2" (1 current, 2 previous).
    QString GetSequenciasMarcadas() const;
    // Whether the previous column is ticked.
    bool GetColunaAnterior() const;

    // The companies of the statement: FEmpresasRel, else the ticked branches.
    QString GetEmpresasDemonstrativo();
    // Computes the statement of the options into FDados; false (and nothing
    // to print) without a plan, without lines or on a wrong formula.
    bool CalculaDemonstrativo();
    // The plan's formula kind (-1 when none).
    int GetTipoPlanoFormula();

    // Outputs: Word is the RTF export; the others as the base's, after the
    // statement was computed.
    void spPreviaImpressaoClick(QObject *sender) override;
    ReportDefinition GetDefinicaoRelatorio() override;
    bool GetPeriodoRelatorio(QDate &inicial, QDate &final) override;

    // The RTF file the last Word export wrote (empty when none).
    QString ArquivoExportado() const { return FArquivoExportado; }

    QCheckBox *ckCtaZer = nullptr;
    QCheckBox *ckIgnZer = nullptr;
    QListWidget *clSequencia = nullptr;
    // The formula evaluator of the run (owned by the report; a caller may
    // put a fresh one in its place, deleting the old).
    TParserZorvanta *FParser = nullptr;
    // The statement's rows (owned).
    ClientDataSet *FDados = nullptr;
    // The last output produced a document.
    bool FPrint = false;
    // Whether the Word export asks for its file and says where it went; off,
    // it writes silently to the name set by setExportFileName (or nothing).
    bool FOpenExpForm = true;
    // Message boxes of the base (none when an export runs unseen).
    bool FMostraMensagens = true;
    // The companies "1,2" set by a caller (empty: the screen's choice).
    QString FEmpresasRel;
    // Where findings go instead of inInconsistencias (not owned; may be null).
    QPointer<TInconsistencias_QZM> FInconsistenciasRel;

protected:
    QString FArquivoExportado;

private:
    void ExportaWord();
    TInconsistencias_QZM *listaInconsistencias();
};

} // namespace zorv
