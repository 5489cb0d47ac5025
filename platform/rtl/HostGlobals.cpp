/*
 * Holds one process-wide settings record and turns dates and system sets into plain numbers. A
 * system set is a bit mask: Texto() writes it out as numbers and DeTexto() reads them back, both
 * walking the same table of known systems.
 */
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Relogio.h"

#include "platform/rtl/Excecao.h"

#include <QStringList>

namespace zorv {

HostGlobals &hostGlobals()
{
    // Built on the first call and shared by all callers; no lock guards its fields.
    static HostGlobals globals;
    return globals;
}

// 15 March 2024 gives 2024 * 100 + 3 = 202403.
int GetRefMicro(const QDate &dia) { return dia.year() * 100 + dia.month(); }

int GetRefMicro() { return GetRefMicro(DataAtualQZM()); }

namespace {
// Texto() writes in this order, so it must stay ascending. An enumerator left out here would be
// dropped by Texto() and refused by DeTexto().
constexpr TTypeSistema kSistemasConhecidos[] = {TTypeSistema::Financeiro, TTypeSistema::Folha, TTypeSistema::Fiscal,
                                               TTypeSistema::Zorvanta,   TTypeSistema::Lalur, TTypeSistema::Incorporadora};
} // namespace

TSistemas::TSistemas(std::initializer_list<TTypeSistema> sistemas)
{
    for (TTypeSistema s : sistemas)
        Inclui(s);
}

QString TSistemas::Texto() const
{
    QStringList partes;
    for (TTypeSistema s : kSistemasConhecidos)
        if (Contem(s))
            partes << QString::number(static_cast<int>(s));
    return partes.join(QLatin1Char(','));
}

TSistemas TSistemas::DeTexto(const QString &texto)
{
    // Empty parts are skipped and repeats set the same bit, so "2,,2" holds one system.
    TSistemas r;
    const QStringList partes = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        bool conhecido = false;
        for (TTypeSistema s : kSistemasConhecidos)
            if (ok && static_cast<int>(s) == n) {
                r.Inclui(s);
                conhecido = true;
            }
        if (!conhecido)
            throw EZorvanta(QStringLiteral("Sistema desconhecido: ~%1~.").arg(p.trimmed()));
    }
    return r;
}

} // namespace zorv
