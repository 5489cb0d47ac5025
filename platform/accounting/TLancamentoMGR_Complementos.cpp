// The complements of an entry kept by the entry manager's aggregates
// (ComplementosLancamentoMGR.h): opened with the entry, keyed when a new
// entry gets its key, and deleted whole with it.
//
// The complement screens leave their manager filtered to a side
// (complemento::FiltroLado); a filter only hides rows from the cursor, so
// whatever must reach every row of the entry lifts it for the time it works.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"

#include <memory>
#include <vector>

namespace zorv {

namespace {

// The manager's filter lifted while the object lives, then put back.
class ComplementosLancSemFiltro {
public:
    explicit ComplementosLancSemFiltro(ClientDataSet &ds) : m_ds(ds), m_filtrado(ds.Filtered())
    {
        if (m_filtrado)
            m_ds.SetFiltered(false);
    }
    ~ComplementosLancSemFiltro()
    {
        if (m_filtrado)
            m_ds.SetFiltered(true);
    }
    ComplementosLancSemFiltro(const ComplementosLancSemFiltro &) = delete;
    ComplementosLancSemFiltro &operator=(const ComplementosLancSemFiltro &) = delete;

private:
    ClientDataSet &m_ds;
    bool m_filtrado;
};

bool complementosLancVazio(const Field &f) { return f.IsNull() || f.AsInteger() == 0; }

} // namespace

void TLancamentoMGR::Delete(bool, bool unused)
{
    // Every loaded row of the entry goes, also those a side filter hides.
    std::vector<std::unique_ptr<ComplementosLancSemFiltro>> semFiltro;
    for (TDAOFactory *a : Aggregates())
        if (a->Active())
            semFiltro.push_back(std::make_unique<ComplementosLancSemFiltro>(a->DataSet()));
    TDAOFactory::Delete(true, unused);
}

QList<TComplementoLancamentoMGR *> TLancamentoMGR::ComplementosAgregados() const
{
    QList<TComplementoLancamentoMGR *> out;
    for (TDAOFactory *a : Aggregates())
        if (auto *m = qobject_cast<TComplementoLancamentoMGR *>(a))
            out << m;
    return out;
}

void TLancamentoMGR::AbreComplementos(int empresa, qint64 chave)
{
    for (TComplementoLancamentoMGR *m : ComplementosAgregados())
        m->SelectLancamento(empresa, chave, m->LadoFixo());
}

void TLancamentoMGR::chaveiaComplementos()
{
    if (!Active() || IsEmpty())
        return;
    const qint64 empresa = FN("BDCODEMP").AsInteger();
    const qint64 chave = FN("BDCHAVE").AsInteger();
    if (empresa <= 0 || chave <= 0)
        return;
    for (TComplementoLancamentoMGR *m : ComplementosAgregados()) {
        if (!m->Active())
            continue;
        ClientDataSet &ds = m->DataSet();
        if (ds.State() == dsEdit || ds.State() == dsInsert)
            ds.Post();
        if (!ds.UpdatesPending())
            continue;
        ComplementosLancSemFiltro semFiltro(ds);
        const ClientDataSet::Bookmark marca = ds.GetBookmark();
        const bool temLado = m->LadoFixo() >= 0 && ds.FindField(QStringLiteral("BDDEBCRE"));
        for (ds.First(); !ds.EOF(); ds.Next()) {
            if (ds.GetUpdateStatus() != usInserted)
                continue;
            const bool semEmpresa = complementosLancVazio(ds.FN(u"BDCODEMP"));
            const bool semChave = complementosLancVazio(ds.FN(u"BDCHAVE"));
            const bool semLado = temLado && ds.FN(u"BDDEBCRE").IsNull();
            // A row already of another company is another entry's.
            if (!semEmpresa && ds.FN(u"BDCODEMP").AsInteger() != empresa)
                continue;
            if (!semEmpresa && !semChave && !semLado)
                continue;
            ds.Edit();
            if (semEmpresa)
                ds.FN(u"BDCODEMP").SetAsInteger(empresa);
            if (semChave)
                ds.FN(u"BDCHAVE").SetAsInteger(chave);
            if (semLado)
                ds.FN(u"BDDEBCRE").SetAsInteger(m->LadoFixo());
            ds.Post();
        }
        if (marca)
            ds.GotoBookmark(marca);
    }
}

} // namespace zorv
