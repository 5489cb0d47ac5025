/*
 * Turns the company list typed on a screen into codes and back, keeps the sort index in range,
 * reads the grouped types and resets the filter. The two parsers differ: listaCodigos refuses the
 * whole text at the first bad part, while getTiposAgrupados drops bad parts and goes on.
 * SetEmpresas assigns after the parse returns, so an exception leaves m_empresas as it was.
 */
#include "platform/accounting/TFiltroLancamentoMGR.h"

#include <QStringList>

namespace zorv {

QList<int> TFiltroLancamentoMGR::listaCodigos(const QString &texto, const QString &oQue)
{
    QList<int> codigos;
    if (texto.trimmed().isEmpty())
        return codigos;
    // This split keeps empty parts, so "1,,2" and "1," raise; so does a number above 2147483647,
    // because toInt fails.
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        const QString p = parte.trimmed();
        bool ok = false;
        const int codigo = p.toInt(&ok);
        // Only plain digits: "+1", "1e3" or " " are not codes.
        bool digitos = !p.isEmpty();
        for (const QChar ch : p)
            digitos = digitos && ch.isDigit() && ch.unicode() < 128;
        if (!ok || !digitos || codigo < 0)
            throw EFiltroLancamento(QStringLiteral("A lista de %1 \"%2\" é inválida: informe códigos numéricos separados por vírgula.")
                                        .arg(oQue, texto.left(60)));
        codigos << codigo;
    }
    return codigos;
}

void TFiltroLancamentoMGR::SetEmpresas(const QString &empresas)
{
    m_empresas = listaCodigos(empresas, QStringLiteral("empresas"));
}

QString TFiltroLancamentoMGR::GetEmpresasTexto() const
{
    QStringList partes;
    for (int e : m_empresas)
        partes << QString::number(e);
    return partes.join(QLatin1Char(','));
}

void TFiltroLancamentoMGR::setOrdem(int indice)
{
    m_ordem = (indice >= OrdemChave && indice <= OrdemCentroCusto) ? indice : OrdemChave;
}

QList<int> TFiltroLancamentoMGR::getTiposAgrupados() const
{
    QList<int> tipos;
    for (const QString &parte : FAgrupar.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int t = parte.trimmed().toInt(&ok);
        // "100, x,0,100" gives just 100.
        if (ok && t > 0 && !tipos.contains(t))
            tipos << t;
    }
    return tipos;
}

void TFiltroLancamentoMGR::Clear()
{
    // The fresh object assigned below resets the sort index and Expandir too, so what must survive
    // is copied out first, FPlanilha included.
    const QList<int> empresas = m_empresas;
    const TTypeConsultas tipo = FTipoConsulta;
    const int planilha = FPlanilha;
    *this = TFiltroLancamentoMGR{};
    m_empresas = empresas;
    FTipoConsulta = tipo;
    FPlanilha = planilha;
}

} // namespace zorv
