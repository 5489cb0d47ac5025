/*
 * Keeps a choice of closings as a set of (company, code) pairs, next to the filter it was made
 * under. New filter values enter through alterarDados, which compares them with the stored ones,
 * empties the set if the choice no longer applies, and only then stores them. The pairs leave as a
 * sorted list or as an SQL condition with bound values. Changes to the set can be undone from a
 * snapshot taken beforehand.
 */
#include "statements/DadosSelecaoEncerramento.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace zorv {

// ---------------------------------------------------------------------------
// TListaEmpresaCodigo
// ---------------------------------------------------------------------------

TListaEmpresaCodigo::TListaEmpresaCodigo(const QString &campoEmpresa, const QString &campoCodigo)
    : m_campoEmpresa(campoEmpresa), m_campoCodigo(campoCodigo)
{
    // The names go into SQL text: only plain column names are accepted.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(campoEmpresa).hasMatch() || !nome.match(campoCodigo).hasMatch())
        throw std::invalid_argument("TListaEmpresaCodigo: nome de coluna inválido");
}

void TListaEmpresaCodigo::AddValue(int empresa, qint64 codigo) { m_pares.insert({empresa, codigo}); }

void TListaEmpresaCodigo::RemoveValue(int empresa, qint64 codigo) { m_pares.remove({empresa, codigo}); }

bool TListaEmpresaCodigo::Contem(int empresa, qint64 codigo) const { return m_pares.contains({empresa, codigo}); }

void TListaEmpresaCodigo::Clear() { m_pares.clear(); }

// Only one snapshot is held: a second start replaces the first.
void TListaEmpresaCodigo::StartTransacao() { m_inicio = m_pares; }

void TListaEmpresaCodigo::CommitTransacao() { m_inicio.reset(); }

// Does nothing without a snapshot. Clear leaves the snapshot alone, so a list emptied after
// StartTransacao comes back too.
void TListaEmpresaCodigo::RollbackTransacao()
{
    if (m_inicio) {
        m_pares = *m_inicio;
        m_inicio.reset();
    }
}

int TListaEmpresaCodigo::CountEmpresas() const
{
    QSet<int> empresas;
    for (const ZeramentoSelecionado &p : m_pares)
        empresas.insert(p.first);
    return int(empresas.size());
}

QList<ZeramentoSelecionado> TListaEmpresaCodigo::Pares() const
{
    QList<ZeramentoSelecionado> lista(m_pares.cbegin(), m_pares.cend());
    // QSet has no defined order; sorting gives the same list, and the same SQL, for the same
    // content.
    std::sort(lista.begin(), lista.end());
    return lista;
}

// Example: pairs (1,10) and (2,5) with prefix "ENC." give "((ENC.BDCODEMP = ? AND ENC.BDCHAVEZER =
// ?) OR (...))" and append 1, 10, 2, 5 to params. The outer brackets keep the ORs together when
// the caller adds an AND.
QString TListaEmpresaCodigo::getSQL(QVariantList &params, const QString &prefixo) const
{
    if (m_pares.isEmpty())
        return QStringLiteral("(1 = 0)");
    const QString par = QStringLiteral("(%1%2 = ? AND %1%3 = ?)").arg(prefixo, m_campoEmpresa, m_campoCodigo);
    QStringList partes;
    for (const ZeramentoSelecionado &p : Pares()) {
        partes << par;
        params << p.first << p.second;
    }
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// ---------------------------------------------------------------------------
// TDadosSelecaoEncerramento
// ---------------------------------------------------------------------------

TDadosSelecaoEncerramento::TDadosSelecaoEncerramento(QObject *owner)
    : QObject(owner), FListaEmpresaCodigo(QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVEZER"))
{
}

TDadosSelecaoEncerramento::~TDadosSelecaoEncerramento() = default;

QList<int> TDadosSelecaoEncerramento::parseEmpresas(const QString &texto)
{
    QList<int> empresas;
    const QStringList partes = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        const QString t = parte.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int codigo = t.toInt(&ok);
        // toInt accepts "+5", so the sign is refused separately; "1 2" and numbers too big for an
        // int already fail in toInt.
        if (!ok || codigo < 0 || t.startsWith(QLatin1Char('+')))
            throw std::invalid_argument(
                QStringLiteral("A lista de empresas \"%1\" não é válida.").arg(texto).toStdString());
        // Repeats are dropped and the order of first appearance is kept: "2,1,2" gives 2, 1.
        // alterarDados compares in order, so "1,2" after "2,1" counts as a change.
        if (!empresas.contains(codigo))
            empresas << codigo;
    }
    return empresas;
}

void TDadosSelecaoEncerramento::alterarDados(const QString &prEmpresa, const QDate &prDataInicial,
                                             const QDate &prDataFinal, int prContabilizacao, bool prIgnorarZeramento)
{
    // Parsing runs first, so invalid text throws before the filter or the choice is touched.
    alterarDados(parseEmpresas(prEmpresa), prDataInicial, prDataFinal, prContabilizacao, prIgnorarZeramento);
}

void TDadosSelecaoEncerramento::alterarDados(const QList<int> &prEmpresas, const QDate &prDataInicial,
                                             const QDate &prDataFinal, int prContabilizacao, bool prIgnorarZeramento)
{
    // The closings are chosen per year: another day or month of the same
    // years keeps the choice, anything else makes it meaningless.
    const auto ano = [](const QDate &d) { return d.isValid() ? d.year() : 0; };
    // Must be worked out before the assignments below overwrite the old filter. An invalid date
    // counts as year 0, so two invalid dates are equal.
    const bool mudou = prEmpresas != FDadosTela.Empresas || ano(prDataInicial) != ano(FDadosTela.DatIni) ||
                       ano(prDataFinal) != ano(FDadosTela.DatFin) ||
                       prContabilizacao != FDadosTela.Contabilizacao || prIgnorarZeramento != FDadosTela.IgnoraZer;
    if (mudou)
        FListaEmpresaCodigo.Clear();
    FDadosTela.Empresas = prEmpresas;
    FDadosTela.DatIni = prDataInicial;
    FDadosTela.DatFin = prDataFinal;
    FDadosTela.Contabilizacao = prContabilizacao;
    FDadosTela.IgnoraZer = prIgnorarZeramento;
}

} // namespace zorv
