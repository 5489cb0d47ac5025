#include "sped_ecd/uExportacaoEcdSpedDemonstrativo.h"

#include <QAbstractButton>
#include <QListWidget>

namespace zorv {

TTipoFormula TTipoFormula::De(const QListWidgetItem *item)
{
    TTipoFormula t;
    if (item) {
        const QVariant v = item->data(PapelTipoFormula);
        if (v.isValid())
            t.TipoFor = v.toInt();
    }
    return t;
}

void TTipoFormula::Grava(QListWidgetItem *item, int tipoFor)
{
    if (item)
        item->setData(PapelTipoFormula, tipoFor);
}

TfrExportacaoEcdSpedDemonstrativo::TfrExportacaoEcdSpedDemonstrativo(
    QWidget *owner, int empresa, int tipoPeriodo, TEdit_Date_Padrao_QZM *dataIni, TEdit_Date_Padrao_QZM *dataFim,
    bool exportaZeradas, QListWidget *checkListPlaFormula, QListWidget *checkListJ800, int livro,
    TInconsistencias_QZM *inconsistencias, QAbstractButton *saldoAnteriorAnual)
    : TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(owner)
{
    Q_UNUSED(empresa);
    Q_UNUSED(tipoPeriodo);
    Q_UNUSED(dataIni);
    Q_UNUSED(dataFim);
    Q_UNUSED(exportaZeradas);
    Q_UNUSED(livro);
    FCheckListPlaFormula = checkListPlaFormula;
    FCheckListJ800 = checkListJ800;
    FInconsistencia = inconsistencias;
    FSaldoAnteriorAnual = saldoAnteriorAnual;
}

TfrExportacaoEcdSpedDemonstrativo::~TfrExportacaoEcdSpedDemonstrativo() = default;

void TfrExportacaoEcdSpedDemonstrativo::FormCreate() { TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::FormCreate(); }

void TfrExportacaoEcdSpedDemonstrativo::GetTitulo(int tipoFor) { Q_UNUSED(tipoFor); }

QString TfrExportacaoEcdSpedDemonstrativo::GetIDSped(int tipoFor)
{
    Q_UNUSED(tipoFor);
    return QStringLiteral("099 - ");
}

QString TfrExportacaoEcdSpedDemonstrativo::fNameFormRel() { return QStringLiteral("frRelDemonstrativo"); }

QString TfrExportacaoEcdSpedDemonstrativo::getTituloRelatorio() { return FTitulo; }

bool TfrExportacaoEcdSpedDemonstrativo::getSaldoAnteriorAnual()
{
    return FSaldoAnteriorAnual && FSaldoAnteriorAnual->isChecked();
}

void TfrExportacaoEcdSpedDemonstrativo::GeraExportacao() {}

} // namespace zorv
