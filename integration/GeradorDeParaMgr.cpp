/*
 * Keeps layout rows and their column assignments in step: on open, the assignment rows are spread
 * over 26 integer columns of the dataset, and on commit those columns are turned back into rows.
 * The table names and the field list come from the structure given to the constructor, and the
 * order of that list gives the numbers in those columns their meaning. Looking up one layout by
 * code also copies its values into members that can be read afterwards. The second class opens the
 * assignment rows of one layout directly, without that conversion.
 */
#include "integration/GeradorDeParaMgr.h"

#include "platform/db/Connection.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"

#include <QHash>

namespace zorv {

const QString &TGeradorDeParaMgr::CampoLimpar()
{
    static const QString s = QStringLiteral("Limpar");
    return s;
}

// Pads the number to two digits, so 3 gives BDCOLUNA03. Reading and writing both build the names
// here, which keeps the two sides in agreement.
QString TGeradorDeParaMgr::NomeColuna(int coluna)
{
    return QStringLiteral("BDCOLUNA%1").arg(coluna, 2, 10, QLatin1Char('0'));
}

TGeradorDeParaMgr::TGeradorDeParaMgr(QObject *owner, const TGeradorDeParaTabelas &tabelas)
    : TDAOFactory(owner, QString(), QString(), tabelas.tabela), m_tabelas(tabelas)
{
    preparaColunas();
}

// Hooks both ends of an open: the extra columns must be defined before the rows arrive and can be
// filled only afterwards. A definition already there is left alone.
void TGeradorDeParaMgr::preparaColunas()
{
    ClientDataSet &ds = DataSet();
    ds.BeforeOpen = [](ClientDataSet &d) {
        for (int c = 1; c <= C_COLUNAS; ++c)
            if (!d.FindField(NomeColuna(c)))
                d.AddFieldDef(NomeColuna(c), FieldType::Integer);
    };
    ds.AfterOpen = [this](ClientDataSet &) { preencheColunas(); };
}

// Fills the assignment columns of the rows just read and takes them as the
// rows' loaded values, so that they count as changes only when the user
// changes them.
void TGeradorDeParaMgr::preencheColunas()
{
    if (m_preenchendo)
        return;
    ClientDataSet &ds = DataSet();
    // A select without the layout code has nothing to match assignments by, so its extra columns
    // are not filled.
    if (ds.IsEmpty() || !ds.FindField(QStringLiteral("BDCODGERADOR")))
        return;
    m_preenchendo = true;
    try {
        Connection &c = GetConnection();
        QHash<int, QList<ColunaGerador>> porGerador;
        // One row needs just its own assignments; with more rows the whole table is read once and
        // grouped by code, instead of one query per layout.
        if (ds.RecordCount() == 1) {
            const int codigo = int(ds.FN("BDCODGERADOR").AsInteger());
            porGerador.insert(codigo, CarregaColunas(c, m_tabelas.tabelaColunas, codigo));
        } else {
            QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODGERADOR, BDCAMPO, BDCOLUNA FROM ") +
                                            m_tabelas.tabelaColunas);
            while (q.next())
                porGerador[q.value(0).toInt()].append({q.value(1).toString(), q.value(2).toInt()});
        }
        const ClientDataSet::Bookmark onde = ds.GetBookmark();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            const QList<ColunaGerador> colunas = porGerador.value(int(ds.FN("BDCODGERADOR").AsInteger()));
            ds.Edit();
            for (int col = 1; col <= C_COLUNAS; ++col)
                ds.FN(NomeColuna(col)).SetAsInteger(0);
            for (const ColunaGerador &cg : colunas) {
                const int indice = m_tabelas.campos.indexOf(cg.campo);
                // Stores the list position plus one: a caption at index 2 assigned to column 3
                // puts 3 in BDCOLUNA03. A caption that isn't in the list, or a column outside 1 to
                // 26, is ignored.
                if (cg.coluna >= 1 && cg.coluna <= C_COLUNAS && indice >= 0)
                    ds.FN(NomeColuna(cg.coluna)).SetAsInteger(indice + 1);
            }
            ds.Post();
        }
        ds.MergeChangeLog();
        ds.GotoBookmark(onde);
    } catch (...) {
        // Without this reset, an error here would make later opens skip the filling.
        m_preenchendo = false;
        throw;
    }
    m_preenchendo = false;
}

QList<ColunaGerador> TGeradorDeParaMgr::CarregaColunas(Connection &c, const QString &tabelaColunas, int codigo)
{
    QList<ColunaGerador> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCAMPO, BDCOLUNA FROM ") + tabelaColunas +
                                 QStringLiteral(" WHERE BDCODGERADOR = ? ORDER BY BDCOLUNA, BDCAMPO"),
                             {codigo});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt()});
    return out;
}

bool TGeradorDeParaMgr::getPlanilha_Gerador(const QString &codigo)
{
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    // The loaded values are cleared before the query, so a failed lookup leaves nothing of the
    // previous layout behind.
    m_linhaInicial = 0;
    m_descartarLinhas = 0;
    m_arquivo.clear();
    m_modelo.clear();
    m_colunas.clear();
    // Text that isn't a number is searched as -1, and the result is then false whatever the query
    // finds.
    CommandText(QStringLiteral("SELECT * FROM ") + m_tabelas.tabela + QStringLiteral(" WHERE BDCODGERADOR = ?"), eaOpen,
                false, {ok ? cod : -1});
    if (!ok || IsEmpty())
        return false;
    First();
    m_linhaInicial = int(FN("BDLINHA_INICIAL").AsInteger());
    m_descartarLinhas = int(FN("BDDESCARTAR_LINHAS").AsInteger());
    m_arquivo = FN("BDARQUIVO").AsString();
    m_modelo = FN("BDMODELO").AsString();
    m_colunas = CarregaColunas(GetConnection(), m_tabelas.tabelaColunas, cod);
    return true;
}

// Compares captions exactly, case included; the list is in column order, so a repeated caption
// gives its lowest column.
int TGeradorDeParaMgr::ColunaDoCampo(const QString &campo) const
{
    for (const ColunaGerador &c : m_colunas)
        if (c.campo == campo)
            return c.coluna;
    return 0;
}

std::pair<QString, QVariantList> TGeradorDeParaMgr::selectConsulta() const
{
    return {QStringLiteral("SELECT BDCODGERADOR, BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDARQUIVO FROM ") +
                m_tabelas.tabela + QStringLiteral(" ORDER BY BDCODGERADOR"),
            {}};
}

QList<std::pair<int, int>> TGeradorDeParaMgr::PreparacoesQueUsam(int codigo)
{
    QList<std::pair<int, int>> out;
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT ") + m_tabelas.colunaPlano + QStringLiteral(", BDCODPREP FROM ") +
                                 m_tabelas.tabelaPreparacoes + QStringLiteral(" WHERE BDCODGERADOR = ? ORDER BY ") +
                                 m_tabelas.colunaPlano + QStringLiteral(", BDCODPREP"),
                             {codigo});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt()});
    return out;
}

int TGeradorDeParaMgr::chaveServidor(Connection &c, const QString &tipoChave)
{
    return int(KeyService::reserve(c, 0, tipoChave));
}

void TGeradorDeParaMgr::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // Taken out first: a record is never written twice, not even by a later
    // Commit after this one failed.
    std::optional<TLogEvent> registro = std::move(m_registro);
    // Moving from an optional leaves it engaged, so the reset is what really drops the record.
    m_registro.reset();
    if (registro && registro->GetGravarLog())
        registro->Gravar(c);
    const int chave = log.fieldIndex(u"BDCODGERADOR");
    if (chave < 0)
        return;
    std::vector<int> indiceColuna(C_COLUNAS + 1, -1);
    bool temColunas = false;
    for (int col = 1; col <= C_COLUNAS; ++col) {
        indiceColuna[size_t(col)] = log.fieldIndex(NomeColuna(col));
        temColunas = temColunas || indiceColuna[size_t(col)] >= 0;
    }
    const QString apaga =
        QStringLiteral("DELETE FROM ") + m_tabelas.tabelaColunas + QStringLiteral(" WHERE BDCODGERADOR = ?");
    const QString insere = QStringLiteral("INSERT INTO ") + m_tabelas.tabelaColunas +
                           QStringLiteral(" (BDCODGERADOR, BDCAMPO, BDCOLUNA) VALUES (?, ?, ?)");
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete) {
            Sql::exec(c, apaga, {ch.oldValues[size_t(chave)]});
            continue;
        }
        // Rows written without the assignment columns keep their assignments.
        if (!temColunas)
            continue;
        const QVariant codigo = ch.newValues[size_t(chave)];
        // When the code itself changed, the assignments under the former code must go too, or they
        // would stay behind without their layout.
        if (ch.kind == Change::Modify && ch.oldValues[size_t(chave)] != codigo)
            Sql::exec(c, apaga, {ch.oldValues[size_t(chave)]});
        // Clearing first makes the inserts below a full replacement, so a row whose columns are
        // all 0 ends up without assignments.
        Sql::exec(c, apaga, {codigo});
        // Captions already written for this row: with one field in columns 2 and 5, column 2 is
        // kept and 5 is skipped.
        QStringList gravados;
        for (int col = 1; col <= C_COLUNAS; ++col) {
            const int idx = indiceColuna[size_t(col)];
            if (idx < 0)
                continue;
            // Goes back from the 1-based position to a list index: 3 becomes 2, while 0 or null
            // becomes -1 and is skipped.
            const int campo = ch.newValues[size_t(idx)].toInt() - 1;
            if (campo < 0 || campo >= m_tabelas.campos.size())
                continue;
            const QString nome = m_tabelas.campos[campo];
            // "Limpar" frees a column; a field sits in one column only.
            if (nome == CampoLimpar() || gravados.contains(nome))
                continue;
            Sql::exec(c, insere, {codigo, nome, col});
            gravados << nome;
        }
    }
}

// --- the assignment rows -------------------------------------------------------------------------

TGeradorColunasDeParaMgr::TGeradorColunasDeParaMgr(QObject *owner, const QString &tabelaColunas)
    : TDAOFactory(owner, QString(), QString(), tabelaColunas)
{
}

bool TGeradorColunasDeParaMgr::SelectGerador(int codigo)
{
    CommandText(QStringLiteral("SELECT * FROM ") + TableName() +
                    QStringLiteral(" WHERE BDCODGERADOR = ? ORDER BY BDCOLUNA, BDCAMPO"),
                eaOpen, false, {codigo});
    First();
    return !IsEmpty();
}

} // namespace zorv
