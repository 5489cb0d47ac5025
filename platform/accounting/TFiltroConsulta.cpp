/*
 * Turns the filter's company list into comma text and back, and returns every criterion to its
 * default.
 */
#include "platform/accounting/TFiltroConsulta.h"

#include <QStringList>

namespace zorv {

QString TFiltroConsulta::EmpresasTexto() const
{
    QStringList partes;
    for (int e : Empresas)
        partes << QString::number(e);
    return partes.join(QLatin1Char(','));
}

bool TFiltroConsulta::SetEmpresasTexto(const QString &texto)
{
    // Codes gather in a local list, so an early return leaves Empresas untouched; "3, 1,,3" gives
    // 3,1, and an empty text succeeds with an empty list.
    QList<int> lidas;
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = parte.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int e = t.toInt(&ok);
        if (!ok || e <= 0)
            return false;
        if (!lidas.contains(e))
            lidas << e;
    }
    Empresas = lidas;
    return true;
}

// Repeats the defaults of the class declaration, so a new field needs its reset here too.
void TFiltroConsulta::Limpa()
{
    Empresas.clear();
    DatIni = QDate();
    DatFin = QDate();
    PlanoContas = 0;
    Contabilizacao = 0;
    IgnoraZer = false;
    CtaIni = CtaFin = CCIni = CCFin = 0;
    DetalharParticipante = AgruparPorCNPJ = AgruparPorCPF = ContasSemCC = false;
    ColunasSaldo.clear();
    Sinais = 0;
}

} // namespace zorv
