/*
 * Extends the text-entry review with participants the import creates and with rural-producer item
 * rows. On import, GetChaveServidor takes participant codes first and entry keys second, then
 * GetAposChaveServidor replaces the provisional participant codes in the entries with the new
 * ones. Each replacement is kept in m_trocas, from which DesfazAposChaveServidor can put the old
 * values back. The item rows live in a memory dataset built by the constructor and linked to the
 * entries by SetLancamentos; two methods hold the rules for editing them.
 */
#include "integration/UtilImportacao_LancEF_TXT_Treeview.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/importacao/RevisaoLancamentos.h"

namespace zorv {

ClientDataSet *CriaProdutorRuralRevisao(QObject *owner)
{
    using T = FieldType;
    auto *ds = new ClientDataSet(owner);
    ds->setObjectName(QStringLiteral("ProdutorRural"));
    const std::vector<FieldDef> campos = {
        {QStringLiteral("BDCHAVE"), T::Integer},          {QStringLiteral("BDCODEMP"), T::Integer},
        {QStringLiteral("BDCODIMOVRUR"), T::Integer},     {QStringLiteral("BDTIPDOC"), T::Integer},
        {QStringLiteral("BDTIPLAN"), T::Integer},         {QStringLiteral("BDTIPMOV"), T::Integer},
        {QStringLiteral("BDCTACOR"), T::Integer},         {QStringLiteral("BDTIPOPARTICIPANTE"), T::Integer},
        {QStringLiteral("BDCODTER"), T::Integer},         {QStringLiteral("BDCPFMANUAL"), T::String, 18},
        {QStringLiteral("BDTIPOPE"), T::Integer},         {QStringLiteral("BDTRANSTIPOPE"), T::Integer},
    };
    for (const auto &c : campos)
        ds->AddFieldDef(c);
    ds->CreateDataSet();
    return ds;
}

TUtilImportacao_LancEF_TXT_Treeview::TUtilImportacao_LancEF_TXT_Treeview(QObject *owner)
    : TUtilImportacao_Lanc_TXT_Treeview(owner)
{
    // Created here, so ProdutorRural() already has its dataset before SetLancamentos links it to
    // the entries.
    m_produtorRural = CriaProdutorRuralRevisao(this);
}

TUtilImportacao_LancEF_TXT_Treeview::~TUtilImportacao_LancEF_TXT_Treeview() = default;

void TUtilImportacao_LancEF_TXT_Treeview::SetLancamentos(ClientDataSet *lancamentos, ClientDataSet *rateios,
                                                         ClientDataSet *participantes)
{
    // The base makes the same test, but too late for this class: without it here, a second call
    // would add the participants' group again before the base returned.
    if (m_lancamentos || !lancamentos)
        return;
    // Added before the base adds the entries, because participants come first in the tree.
    if (participantes)
        AddGrupoExterno(C_GRUPO_PARTICIPANTES, participantes);
    TUtilImportacao_Lanc_TXT_Treeview::SetLancamentos(lancamentos, rateios, participantes);
    // Needs the entries' group, which the base call above has just added.
    AddDetalheChave(C_GRUPO_LANCAMENTOS, m_produtorRural, QStringLiteral("BDCHAVE"));
}

void TUtilImportacao_LancEF_TXT_Treeview::GetChaveServidor(Connection &c)
{
    // The base's own key step: the participants' codes.
    if (m_participantes) {
        // A row still being edited is posted first, so the count and the keys are taken from
        // finished rows.
        if (m_participantes->State() == dsEdit || m_participantes->State() == dsInsert)
            m_participantes->Post();
        const int n = m_participantes->RecordCount();
        // All n codes are reserved in one call; an empty dataset reserves none.
        if (n > 0)
            SetChaveServidor(m_participantes, QStringLiteral("BDCODTER"), ReservaChavesParticipantes(c, n), false, 0, 0,
                             nullptr, QString());
    }
    ChavesLancamentos(c);
}

void TUtilImportacao_LancEF_TXT_Treeview::GetAposChaveServidor(Connection &c)
{
    Q_UNUSED(c);
    // Replacements of an earlier run are forgotten, so an undo touches only what this run changed.
    m_trocas.clear();
    if (!m_lancamentos || !FListaChavesImportacao.contains(C_GRUPO_PARTICIPANTES))
        return;
    ClientDataSet &ds = *m_lancamentos;
    // Each side pairs the field holding the participant's code with the flag that is 1 while that
    // code is provisional.
    const struct {
        int codigo, alterado;
    } lados[] = {{ds.FN("bdCODTERCEIROD").Index(), ds.FN("bdALTTERD").Index()},
                 {ds.FN("bdCODTERCEIROC").Index(), ds.FN("bdALTTERC").Index()}};
    const ClientDataSet::Bookmark atual = ds.GetBookmark();
    // Handles both sides of the current row under a single Edit and Post, and opens the edit only
    // when a side really changes. For example, with debit code 3, flag 1 and a server key of 501
    // for 3, the code becomes 501, the flag 0, and m_trocas keeps 3 and 1.
    auto troca = [&] {
        bool mudou = false;
        for (const auto &lado : lados) {
            if (ds.Fields(lado.alterado).AsInteger() != 1)
                continue;
            // A result of 0 or less means there is no new code for this one, so the side keeps its
            // code and flag.
            const qint64 chave = ChaveServidor(C_GRUPO_PARTICIPANTES, ds.Fields(lado.codigo).AsInteger());
            if (chave <= 0)
                continue;
            if (!mudou)
                ds.Edit();
            mudou = true;
            // Must come before the two assignments below, as it saves the values they overwrite.
            m_trocas.push_back({ds.GetBookmark(), lado.codigo, ds.Fields(lado.codigo).AsVariant(),
                                ds.Fields(lado.alterado).AsVariant()});
            ds.Fields(lado.codigo).SetAsInteger(chave);
            // The code is now the participant's own: the posting takes it as it is.
            ds.Fields(lado.alterado).SetAsInteger(0);
        }
        if (mudou)
            ds.Post();
    };
    // With no index, filter or range, a changed code cannot move or hide the row, so rows are
    // changed during the walk itself.
    if (ds.IndexName().isEmpty() && ds.IndexFieldNames().isEmpty() && !ds.Filtered() && !ds.RangeActive()) {
        for (ds.First(); !ds.EOF(); ds.Next())
            troca();
    } else {
        // A new code may move a row in an index: the rows that change are
        // found first.
        std::vector<ClientDataSet::Bookmark> marcas;
        for (ds.First(); !ds.EOF(); ds.Next())
            for (const auto &lado : lados)
                if (ds.Fields(lado.alterado).AsInteger() == 1) {
                    marcas.push_back(ds.GetBookmark());
                    // One bookmark per row is enough even when both sides are flagged, since troca
                    // treats both.
                    break;
                }
        for (ClientDataSet::Bookmark m : marcas) {
            ds.GotoBookmark(m);
            troca();
        }
    }
    // Puts the cursor back on the row that was current before the walk.
    if (atual)
        ds.GotoBookmark(atual);
}

void TUtilImportacao_LancEF_TXT_Treeview::DesfazAposChaveServidor()
{
    if (!m_lancamentos)
        return;
    ClientDataSet &ds = *m_lancamentos;
    const int fAlterado[2] = {ds.FN("bdALTTERD").Index(), ds.FN("bdALTTERC").Index()};
    const int fCodigoD = ds.FN("bdCODTERCEIROD").Index();
    // Goes from the last replacement to the first, each one restoring one side of one row; a row
    // whose bookmark is no longer found is skipped.
    for (auto it = m_trocas.rbegin(); it != m_trocas.rend(); ++it) {
        if (!ds.GotoBookmark(it->marca))
            continue;
        ds.Edit();
        ds.Fields(it->campo).SetValue(it->codigo);
        // Only the code's field index was stored, so the matching flag is worked out from it: the
        // debit code gives entry 0, the credit code entry 1.
        ds.Fields(fAlterado[it->campo == fCodigoD ? 0 : 1]).SetValue(it->alterado);
        ds.Post();
    }
    m_trocas.clear();
}

bool TUtilImportacao_LancEF_TXT_Treeview::EmpresaProdutorRural(Connection &c) const
{
    const int empresa = OpcoesGravacao().empresa;
    if (empresa <= 0)
        return false;
    // The flag is compared as text, ignoring case and outer spaces. A company that is not
    // registered or has a null flag yields an empty string and so false.
    return Sql::scalar(c, QStringLiteral("SELECT BDPRODUTORRURAL FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa})
               .toString()
               .trimmed()
               .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

bool TUtilImportacao_LancEF_TXT_Treeview::PodeEditarProdutorRural(const QString &campo) const
{
    ClientDataSet &ds = *m_produtorRural;
    if (ds.IsEmpty())
        return false;
    // The participant type opens one field at most: 0 opens the code, 2 the typed document, and 1
    // neither. These tests mirror what ProdutorRuralEditado clears, so change both together.
    if (campo.compare(QLatin1String("BDCODTER"), Qt::CaseInsensitive) == 0)
        return ds.FN("BDTIPOPARTICIPANTE").AsInteger() == 0;
    if (campo.compare(QLatin1String("BDCPFMANUAL"), Qt::CaseInsensitive) == 0)
        return ds.FN("BDTIPOPARTICIPANTE").AsInteger() == 2;
    if (campo.compare(QLatin1String("BDCTACOR"), Qt::CaseInsensitive) == 0)
        return ds.FN("BDTIPMOV").AsInteger() == 1;
    // Other fields are open if the dataset has them, except the key that ties the item to its
    // entry and the company.
    return ds.FindField(campo).has_value() && campo.compare(QLatin1String("BDCHAVE"), Qt::CaseInsensitive) != 0 &&
           campo.compare(QLatin1String("BDCODEMP"), Qt::CaseInsensitive) != 0;
}

void TUtilImportacao_LancEF_TXT_Treeview::ProdutorRuralEditado(const QString &campo, const QVariant &valor)
{
    ClientDataSet &ds = *m_produtorRural;
    if (ds.IsEmpty())
        return;
    // An edit already open is reused rather than restarted; in both cases the row is posted at the
    // end.
    const bool editando = ds.State() == dsEdit || ds.State() == dsInsert;
    if (!editando)
        ds.Edit();
    ds.FN(campo).SetValue(valor);
    // An empty or non-numeric value converts to 0, so the rules below treat it as 0.
    const qint64 v = valor.toLongLong();
    if (campo.compare(QLatin1String("BDTIPOPARTICIPANTE"), Qt::CaseInsensitive) == 0) {
        // Type 1 meets both conditions and clears both fields; 0 keeps the code and 2 keeps the
        // typed document.
        if (v == 0 || v == 1)
            ds.FN("BDCPFMANUAL").Clear();
        if (v == 1 || v == 2)
            ds.FN("BDCODTER").Clear();
    } else if (campo.compare(QLatin1String("BDTIPMOV"), Qt::CaseInsensitive) == 0) {
        if (v != 1)
            ds.FN("BDCTACOR").Clear();
    } else if (campo.compare(QLatin1String("BDTIPOPE"), Qt::CaseInsensitive) == 0) {
        // Operation 0 gives 1 here, and any other value gives 0.
        ds.FN("BDTRANSTIPOPE").SetAsInteger(v == 0 ? 1 : 0);
    }
    ds.Post();
}

} // namespace zorv
