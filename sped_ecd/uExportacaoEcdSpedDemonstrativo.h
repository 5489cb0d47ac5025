#pragma once
// TfrExportacaoEcdSpedDemonstrativo "Exportação demonstrativo Sped": the
// formula statements that go into register J800 of the ECD as RTF files.
// The export screen creates it for one export and frees it at once: the
// constructor does the whole work and the screen is never shown.
//
// For each ticked plan of the formula-plan list and each period (the whole
// export period, or its quarters) it writes one RTF file into the host
// folder's "Temp" sub-folder and appends "prefix + written file" ticked to
// the attachment list (prefix by the plan's kind: 1 "001 - ", 5 "002 - ",
// 6 "003 - ", others "099 - "). Formula findings go to the inconsistency
// list when one is given.
//
// The formula-plan list: each item's text begins with the plan code followed
// by "-" ("12 - Fluxo de caixa"); the item may carry the plan's kind under
// PapelTipoFormula (an int); without it the kind is read from the plan.
//
// The files are named "Plano de fórmulas: <plan> - <title> EMPRESA <company
// in 4 digits> de <start> a <end>" (dates dd/mm/yyyy), made a valid file
// name (NomeArquivoValido: the colon dropped, the date slashes turned into
// "-") with ".rtf" added, in PastaTemporaria() (the host's folder +
// "/Temp", created when missing).

#include "platform/report/TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta.h"

#include <QDate>
#include <QPointer>
#include <QVector>

class QAbstractButton;
class QListWidget;
class QListWidgetItem;

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TInconsistencias_QZM;

// The item data role of the formula-plan list that holds the plan's kind
// (the export screen's kRoleTipoFormula; the plan code is under Qt::UserRole).
inline constexpr int PapelTipoFormula = Qt::UserRole + 1;

// The formula kind an item of the formula-plan list carries.
struct TTipoFormula {
    int TipoFor = -1; // -1: not carried
    static TTipoFormula De(const QListWidgetItem *item);
    static void Grava(QListWidgetItem *item, int tipoFor);
};

class TfrExportacaoEcdSpedDemonstrativo : public TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta {
    Q_OBJECT
public:
    // tipoPeriodo: 0 one period from the start to the end date, 1 quarters.
    // livro: item index of the export's book radio group. inconsistencias
    // may be null. saldoAnteriorAnual: the export's "Saldo anterior anual" box.
    TfrExportacaoEcdSpedDemonstrativo(QWidget *owner, int empresa, int tipoPeriodo, TEdit_Date_Padrao_QZM *dataIni,
                                      TEdit_Date_Padrao_QZM *dataFim, bool exportaZeradas,
                                      QListWidget *checkListPlaFormula, QListWidget *checkListJ800, int livro,
                                      TInconsistencias_QZM *inconsistencias, QAbstractButton *saldoAnteriorAnual);
    ~TfrExportacaoEcdSpedDemonstrativo() override;

    // The statement title of a formula kind (any other kind keeps FTitulo).
    void GetTitulo(int tipoFor);
    // The J800 prefix of a formula kind.
    static QString GetIDSped(int tipoFor);
    // The folder the files are written to.
    static QString PastaTemporaria();

    QString fNameFormRel() override;
    QString getTituloRelatorio() override;
    bool getSaldoAnteriorAnual() override;

    struct TPeriodoRel {
        int Trimestre = 0;
        QDate Inicio;
        QDate Fim;
    };

    QPointer<QListWidget> FCheckListPlaFormula;
    QPointer<QListWidget> FCheckListJ800;
    QVector<TPeriodoRel> FPeriodoRel;
    QString FTitulo;
    QPointer<TInconsistencias_QZM> FInconsistencia;
    QPointer<QAbstractButton> FSaldoAnteriorAnual;

protected:
    void FormCreate() override;

private:
    void GeraExportacao();
    int tipoDoItem(const QListWidgetItem *item, int plano);

    int FEmpresa = 0;
};

} // namespace zorv
