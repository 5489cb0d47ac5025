/*
 * Turns the text and check-box parameters of a reconciliation centre into lists and sets the rest
 * of the code can test. Company and participant lists go through one parser, and the single code
 * serves as fallback when the list is empty.
 */
#include "reconciliation/uParametersList.h"

namespace zorv {

QString GetNomeStatusConciliacao(int status)
{
    switch (status) {
    case scConciliadoBase: return QStringLiteral("Conciliado na base");
    case scNaoConciliadoBase: return QStringLiteral("Desconciliado na base");
    case scPendenteBase: return QStringLiteral("Pendente na base");
    case scConciliadoProcesso: return QStringLiteral("Conciliado no processo");
    case scNaoConciliadoProcesso: return QStringLiteral("Desconciliado no processo");
    case scPendenteProcesso: return QStringLiteral("Pendente no processo");
    case scBloqueado: return QStringLiteral("Bloqueado para conciliação");
    default: return QString();
    }
}

QList<int> TSetStatusConciliacao::toList() const
{
    QList<int> out;
    // Walking the ordinals upwards gives the ascending order, whatever order the states were
    // included in.
    for (int s = 0; s < C_STATUS_CONCILIACAO_COUNT; ++s)
        if (contains(s))
            out << s;
    return out;
}

// Only stored states go in: (true, false, true) gives {0, 2}. Marks 3 to 5 are never members, so
// test the set against a base state.
TSetStatusConciliacao TSetStatusConciliacao::FromExibir(bool conciliados, bool naoConciliados, bool pendentes)
{
    if (!conciliados && !naoConciliados && !pendentes)
        conciliados = naoConciliados = pendentes = true;
    TSetStatusConciliacao set;
    if (conciliados)
        set.include(scConciliadoBase);
    if (naoConciliados)
        set.include(scNaoConciliadoBase);
    if (pendentes)
        set.include(scPendenteBase);
    return set;
}

namespace {

// Duplicates keep their first position: "3, 5,,3" gives 3, 5. An item of blanks only is not
// skipped as empty and throws like any other non-integer.
QList<int> parametersIntList(const QString &text, const char *what)
{
    QList<int> out;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (!ok)
            throw EConciliacao(QStringLiteral("Lista de %1 inválida: %2").arg(QString::fromLatin1(what), text));
        if (!out.contains(v))
            out << v;
    }
    return out;
}

} // namespace

QList<int> TParametersList::GetEmpresas() const
{
    QList<int> out = parametersIntList(ListaFiliais, "empresas");
    if (out.isEmpty() && Empresa > 0)
        out << Empresa;
    return out;
}

QList<int> TParametersList::GetParticipantes() const
{
    QList<int> out = parametersIntList(Participantes, "participantes");
    if (out.isEmpty() && Participante > 0)
        out << Participante;
    return out;
}

} // namespace zorv
