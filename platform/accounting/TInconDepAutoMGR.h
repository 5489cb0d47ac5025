#pragma once
// The inconsistencies of the automatic depreciation of fixed assets: why a
// company's depreciation of a month cannot be posted. The work belongs to
// the fixed-asset product, whose routine SP_KLEM_GERAR_INCON_TDEPAUTO fills
// the work table TMP_KLEM_INCON_TDEPAUTO (BDCODEMP, BDNOMEMP,
// BDINCONSISTENCIA); this system calls it by name and lists the table.
//
// When that product has not registered its routine, Registra() registers a
// stand-in: it empties the work table and, when the asset register
// KLEM_TBEM (BDCODEMP, BDCODBEM, BDDESCRICAO, BDDATAAQUISICAO,
// BDCTADEPRECIACAO) is in the database, writes one line per asset acquired
// up to the month's last day that has no depreciation account. Without the
// register the table stays empty.
//
// Arguments of the routine, by position: the reference (yyyymm text), the
// first and the last day of the month ("MM/DD/YYYY") and the current day of
// the month ("dd").

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace zorv {

// The month before today, as the routine takes it.
struct PeriodoInconDepAuto {
    QString FReferencia; // yyyymm
    QString FDiaInicial; // MM/01/yyyy
    QString FDiaFinal;   // MM/last/yyyy
    QString FDiaAtual;   // dd of today

    static PeriodoInconDepAuto DoMesAnterior(const QDate &hoje);
};

class TInconDepAutoMGR {
public:
    static const QString &NomeProcedimento(); // "SP_KLEM_GERAR_INCON_TDEPAUTO"
    static const QString &SelectInconsistencias(); // the work table's rows

    // Registers the stand-in when no routine of that name is registered.
    static void Registra();
    static void Remove();

    // Runs the routine for the period, in one transaction.
    static void GerarInconsistencias(Connection &c, const PeriodoInconDepAuto &periodo);
};

} // namespace zorv
