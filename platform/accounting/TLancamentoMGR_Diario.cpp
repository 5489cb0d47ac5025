// The printed journal of the entry manager: its rows as a forward source
// (RelatorioDiario.h) and the entry types it may group.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/RelatorioDiario.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Turns text such as "1, 2,,3" into 1, 2, 3, keeping order and duplicates. Empty pieces are
// skipped, but a piece holding only spaces fails the conversion and throws, as any non-integer
// does.
QList<int> diarioInteiros(const QString &texto, const char *oque)
{
    QList<int> out;
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EDatabase(QStringLiteral("Lista de %1 inválida para o diário: %2.").arg(QString::fromLatin1(oque), texto));
        out << v;
    }
    return out;
}

} // namespace

bool TLancamentoMGR::GetRelatorioDiario(int prEmpresa, const QDate &prDataIni, const QDate &prDataFin,
                                        const QString &prFiliais, const QString &prCentrosCusto, int prDetalharFilial,
                                        int prModelo, int prDetalharParticipante, int prContabilizacao,
                                        bool prOrdenarFilial, bool prOrdem, const QString &prGrupoTipoLancamento)
{
    Q_UNUSED(prOrdem);
    ParametrosDiario p;
    p.empresa = prEmpresa;
    p.dataInicial = prDataIni;
    p.dataFinal = prDataFin;
    p.empresas = diarioInteiros(prFiliais, "filiais");
    // With no branch listed, the journal covers just the company passed in, so this list is never
    // empty.
    if (p.empresas.isEmpty())
        p.empresas << prEmpresa;
    p.centrosCusto = prCentrosCusto.trimmed();
    // Ordering by branch also turns branch detail on, even when prDetalharFilial is 0.
    p.detalharFilial = prDetalharFilial != 0 || prOrdenarFilial;
    p.modelo = prModelo;
    p.detalharParticipante = prDetalharParticipante != 0;
    // Only 2 is kept; any other value, such as 0 or 3, becomes 1.
    p.contabilizacao = prContabilizacao == 2 ? 2 : 1;
    p.gruposTipo = diarioInteiros(prGrupoTipoLancamento, "tipos de lançamento");
    // Both lists are parsed before this point, so a malformed one throws with the previous source
    // still in place.
    m_fonteDiario = std::make_shared<FonteDiario>(GetConnection(), p);
    return m_fonteDiario->TemLinhas();
}

// The caller gets a borrowed pointer: the next GetRelatorioDiario replaces the source, so fetch it
// again after each call.
ReportDataSource *TLancamentoMGR::FonteRelatorioDiario() const { return m_fonteDiario.get(); }

QList<TLancamentoMGR::GrupoTipoLancamento> TLancamentoMGR::setGrupoTipoLancamento(Connection &c, const QString &prEmpresa)
{
    Q_UNUSED(prEmpresa);
    QList<GrupoTipoLancamento> tipos;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTIPO, BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO ORDER BY "
                                               "BDCODTIPO"));
    while (q.next())
        tipos.append({q.value(0).toInt(), q.value(1).toString()});
    return tipos;
}

// Builds the text that GetRelatorioDiario parses back into gruposTipo; no marked types gives an
// empty string, hence an empty list there.
QString TLancamentoMGR::getGrupoTipoLancamento(const QList<int> &marcados)
{
    QStringList s;
    for (int c : marcados)
        s << QString::number(c);
    return s.join(QLatin1Char(','));
}

} // namespace zorv
