/*
 * Holds the rows of an import as named groups and stores them in one transaction, whose steps
 * subclasses fill in. While it runs, SetChaveServidor only records old and new keys and queues the
 * dataset in m_renumeracoes; the rows keep their import keys. After the commit aplicaChaves walks
 * that queue and rewrites the rows and their details. The pair list, the lookup hash and the queue
 * belong to one run and are cleared together.
 */
#include "platform/services/TUtilImportacao_Padrao_Treeview.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QPointer>

namespace zorv {

TUtilImportacao_Padrao_Treeview::TUtilImportacao_Padrao_Treeview(QObject *owner) : QObject(owner) {}

TUtilImportacao_Padrao_Treeview::~TUtilImportacao_Padrao_Treeview() = default;

ClientDataSet *TUtilImportacao_Padrao_Treeview::AddGrupo(const QString &nome)
{
    auto *linhas = new ClientDataSet(this);
    // SetChaveServidor files the keys under this object name, so it must equal the group's name.
    linhas->setObjectName(nome);
    AddGrupoExterno(nome, linhas);
    return linhas;
}

void TUtilImportacao_Padrao_Treeview::AddGrupoExterno(const QString &nome, ClientDataSet *linhas)
{
    // The search trims the name given and ignores case, so "contas" is refused once "Contas"
    // exists.
    if (nome.trimmed().isEmpty() || !linhas || PesquisaDAONodo(nome))
        throw EZorvanta(QStringLiteral("Grupo de importação inválido ou repetido: ~%1~.").arg(nome));
    m_grupos.push_back({nome, linhas});
}

ClientDataSet *TUtilImportacao_Padrao_Treeview::PesquisaDAONodo(const QString &nome) const
{
    for (const Grupo &g : m_grupos)
        if (g.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return g.linhas;
    return nullptr;
}

QStringList TUtilImportacao_Padrao_Treeview::Grupos() const
{
    QStringList r;
    for (const Grupo &g : m_grupos)
        r << g.nome;
    return r;
}

std::vector<TUtilImportacao_Padrao_Treeview::DAOImportacao> TUtilImportacao_Padrao_Treeview::ListaDAO() const
{
    std::vector<DAOImportacao> r;
    for (const Grupo &g : m_grupos)
        r.push_back({g.nome, g.linhas});
    return r;
}

void TUtilImportacao_Padrao_Treeview::AddDetalheChave(const QString &grupo, ClientDataSet *detalhe, const QString &campo)
{
    if (detalhe)
        m_detalhes.push_back({grupo, detalhe, campo});
}

bool TUtilImportacao_Padrao_Treeview::Consiste()
{
    TInconsistencias_QZM semTela;
    TInconsistencias_QZM &lista = m_lista ? *m_lista : semTela;
    // Only errors added from here on count; those already in the list do not fail the check.
    const int antes = lista.CountErros();
    ConsisteDados(lista);
    return lista.CountErros() == antes;
}

void TUtilImportacao_Padrao_Treeview::RegistraGrupoImportado(const QString &grupo, int antes, int depois)
{
    m_importados.push_back({grupo, antes, depois});
}

int TUtilImportacao_Padrao_Treeview::SetChaveServidor(ClientDataSet *ds, const QString &campo, qint64 primeira,
                                                      bool comDetalhes, int empresa, int reservado, QStringList *lista,
                                                      const QString &filtro)
{
    Q_UNUSED(reservado);
    Q_UNUSED(filtro);
    if (!ds)
        return 0;
    // Posts an edit still open, so that the loop below reads the row's final values.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
    const int fChave = ds->FN(campo).Index();
    // A negative index switches the company filter off.
    const int fEmpresa = empresa > 0 ? ds->FieldIndex(u"bdCODEMP") : -1;
    // AddGrupoExterno does not set the object name, so the owner of an external dataset must give
    // it the group's name, or ChaveServidor and the details will not find these keys.
    const QString grupo = ds->objectName();
    QList<QPair<qint64, qint64>> &pares = FListaChavesImportacao[grupo];
    int n = 0;
    const int linhas = ds->RecordCount();
    for (int r = 0; r < linhas; ++r) {
        if (fEmpresa >= 0 && ds->ValueAt(r, fEmpresa).toLongLong() != empresa)
            continue;
        const qint64 antiga = ds->ValueAt(r, fChave).toLongLong();
        // n advances only for rows that pass the filter, so skipped rows leave no gap: with
        // primeira 500, empresa 1 and rows of companies 1, 2, 1, the keys are 500 and 501 and the
        // result is 2.
        const qint64 nova = primeira + n++;
        pares.append({antiga, nova});
        // When an import key repeats, the pair list keeps both pairs but this lookup keeps the
        // last one.
        m_novasChaves[grupo].insert(antiga, nova);
        if (lista)
            *lista << QStringLiteral("%1=%2").arg(antiga).arg(nova);
    }
    // The same dataset and field must not be queued twice: with pairs 1 to 2 and 2 to 3, a second
    // pass would turn the row already changed to 2 into 3.
    bool jaMarcado = false;
    for (const Renumeracao &x : m_renumeracoes)
        jaMarcado = jaMarcado || (x.linhas == ds && x.campo == campo);
    if (!jaMarcado)
        m_renumeracoes.push_back({ds, campo, grupo, comDetalhes});
    return n;
}

qint64 TUtilImportacao_Padrao_Treeview::ChaveServidor(const QString &grupo, qint64 chaveImportacao) const
{
    const auto it = m_novasChaves.constFind(grupo);
    // An unknown group and an unknown key both give 0.
    return it == m_novasChaves.constEnd() ? 0 : it->value(chaveImportacao);
}

namespace {

// Replaces the keys of field campo in every row of ds by the new key of the
// pair (under an index, filter or range, where a new key may move a row,
// through bookmarks taken first); not logged as changes to apply.
void utilImportacaoRenumera(ClientDataSet &ds, const QString &campo, const QHash<qint64, qint64> &novas)
{
    const int f = ds.FN(campo).Index();
    const bool registrar = ds.LogChanges();
    // The new keys are already in the stored rows, so rewriting them here must not leave changes
    // waiting to be applied.
    ds.SetLogChanges(false);
    const ClientDataSet::Bookmark atual = ds.GetBookmark();
    auto muda = [&] {
        const auto it = novas.constFind(ds.Fields(f).AsInteger());
        // A key without a pair stays as it is, for example in rows of another company.
        if (it == novas.constEnd())
            return;
        ds.Edit();
        ds.Fields(f).SetAsInteger(*it);
        ds.Post();
    };
    if (ds.IndexName().isEmpty() && ds.IndexFieldNames().isEmpty() && !ds.Filtered() && !ds.RangeActive()) {
        for (ds.First(); !ds.EOF(); ds.Next())
            muda();
    } else {
        // With an index on the key and pairs 1 to 5 and 2 to 6, posting 5 moves the first row
        // behind the second, and a plain Next could then miss key 2. Bookmarks fix the set of rows
        // before any of them moves.
        std::vector<ClientDataSet::Bookmark> marcas;
        for (ds.First(); !ds.EOF(); ds.Next())
            marcas.push_back(ds.GetBookmark());
        for (ClientDataSet::Bookmark m : marcas) {
            ds.GotoBookmark(m);
            muda();
        }
    }
    if (atual)
        ds.GotoBookmark(atual);
    ds.SetLogChanges(registrar);
}

} // namespace

void TUtilImportacao_Padrao_Treeview::aplicaChaves()
{
    for (const Renumeracao &x : m_renumeracoes) {
        const QHash<qint64, qint64> novas = m_novasChaves.value(x.grupo);
        if (novas.isEmpty())
            continue;
        utilImportacaoRenumera(*x.linhas, x.campo, novas);
        if (!x.comDetalhes)
            continue;
        // Details hold the same import keys as their group, so the same lookup serves them.
        for (const Detalhe &d : m_detalhes)
            if (d.grupo.compare(x.grupo, Qt::CaseInsensitive) == 0)
                utilImportacaoRenumera(*d.linhas, d.campo, novas);
    }
}

bool TUtilImportacao_Padrao_Treeview::Importar(Connection &c)
{
    if (!Consiste())
        return false;
    // Cleared only after the checks pass: an import stopped by Consiste keeps the pairs and the
    // imported groups of the run before.
    FListaChavesImportacao.clear();
    m_novasChaves.clear();
    m_renumeracoes.clear();
    m_importados.clear();
    bool aposChave = false;
    try {
        Transaction tx(c);
        GetChaveServidor(c);
        // Set before the step is called, so a step that fails halfway is undone as well.
        aposChave = true;
        GetAposChaveServidor(c);
        Grava(c);
        GetAntesFinalizarProcesso(c);
        tx.commit();
    } catch (...) {
        // The transaction object was destroyed when the exception left the try block, so the undo
        // runs after it has ended.
        if (aposChave)
            DesfazAposChaveServidor();
        FListaChavesImportacao.clear();
        m_novasChaves.clear();
        m_renumeracoes.clear();
        m_importados.clear();
        throw;
    }
    aplicaChaves();
    ++m_importacoes;
    return true;
}

} // namespace zorv
