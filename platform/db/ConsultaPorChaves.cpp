/*
 * Composes the SELECTs that fetch a record by its key columns, find a column's maximum, step to a
 * neighbouring record and narrow a base statement. Registro, Maior, Vizinho and Filtrada only
 * build text, while MaiorValor and ChavesVizinhas also hand that text and its values to Sql.
 * Values meet their ? marks by position, so text and parameters must grow in the same order. Table
 * and column names pass through nomeDeclarado first; Filtrada's base and conditions enter as
 * given.
 */
#include "platform/db/ConsultaPorChaves.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// A table or column name the screen declared, as it was written: unquoted
// names are compared without regard to case by both databases, so the
// check is on the upper-case form.
QString nomeDeclarado(const QString &nome)
{
    if (!Dialect::isIdentifier(nome.toUpper()))
        throw EDatabase(QStringLiteral("Identificador inválido em comando SQL: \"%1\".").arg(nome));
    return nome;
}

QString igualdadesChaves(const QStringList &colunas)
{
    QStringList partes;
    for (const QString &coluna : colunas)
        partes << nomeDeclarado(coluna) + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

QString listaOuTupla(const QStringList &itens)
{
    return itens.size() == 1 ? itens.first() : QLatin1Char('(') + itens.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QString ConsultaPorChaves::Registro(const QString &tabela, const QStringList &colunas)
{
    // With no columns the WHERE would have nothing after it, so this throws before any text is
    // composed.
    if (colunas.isEmpty())
        throw EDatabase("A tabela não tem colunas chave para localizar o registro.");
    return QStringLiteral("SELECT * FROM %1 WHERE %2").arg(nomeDeclarado(tabela), igualdadesChaves(colunas));
}

QString ConsultaPorChaves::Maior(const QString &tabela, const QString &coluna, const QStringList &filtro)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(nomeDeclarado(coluna), nomeDeclarado(tabela));
    if (!filtro.isEmpty())
        sql += QStringLiteral(" WHERE ") + igualdadesChaves(filtro);
    return sql;
}

QVariant ConsultaPorChaves::MaiorValor(Connection &c, const QString &tabela, const QString &coluna,
                                       const std::vector<TChaveConsulta> &filtro)
{
    // Both lists are filled in one loop, so the nth ? written by igualdadesChaves gets the nth
    // value.
    QStringList colunas;
    QVariantList params;
    for (const TChaveConsulta &k : filtro) {
        colunas << k.coluna;
        params << k.valor;
    }
    return Sql::scalar(c, Maior(tabela, coluna, colunas), params);
}

TConsultaMontada ConsultaPorChaves::Vizinho(const QString &tabela, const std::vector<TChaveConsulta> &chaves,
                                             TSentidoNavegacao sentido)
{
    if (chaves.empty())
        throw EDatabase("A tabela não tem colunas chave para navegar.");
    // The filled keys before the last stay fixed; the rest move.
    std::size_t fixos = 0;
    // Stops at the first empty key and never passes the last one, so at least one key is left to
    // move. Keys (1, 5, empty) give 2, (1, empty, 7) give 1, and a single key gives 0.
    while (fixos + 1 < chaves.size() && chaves[fixos].valor.isValid())
        ++fixos;
    // A gap among the moving keys means there is no current position to compare with: (1, empty,
    // 7) yields the first or last record under the fixed key 1.
    bool temAtual = true;
    for (std::size_t i = fixos; i < chaves.size(); ++i)
        temAtual = temAtual && chaves[i].valor.isValid();

    // The nearest greater key comes first in ascending order and the nearest smaller one in
    // descending order, so the direction of the sort and the comparison must agree for LIMIT 1 to
    // pick the neighbour.
    const bool crescente = sentido == TSentidoNavegacao::Primeiro || sentido == TSentidoNavegacao::Proximo;
    const bool relativo = sentido == TSentidoNavegacao::Anterior || sentido == TSentidoNavegacao::Proximo;
    TConsultaMontada out;
    QStringList condicoes, ordem, todas, moveis, marcas;
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        const QString coluna = nomeDeclarado(chaves[i].coluna);
        todas << coluna;
        if (i < fixos) {
            condicoes << coluna + QStringLiteral(" = ?");
            out.params << chaves[i].valor;
        } else {
            moveis << coluna;
            marcas << QStringLiteral("?");
            ordem << coluna + (crescente ? QString() : QStringLiteral(" DESC"));
        }
    }
    // When this holds, the loop above stopped at the last key: A = 1 and B = 5 give "A = ? AND B >
    // ?" for Proximo, with 1 and then 5 as values.
    if (relativo && temAtual) {
        condicoes << listaOuTupla(moveis) + (crescente ? QStringLiteral(" > ") : QStringLiteral(" < ")) + listaOuTupla(marcas);
        for (std::size_t i = fixos; i < chaves.size(); ++i)
            out.params << chaves[i].valor;
    }
    out.sql = QStringLiteral("SELECT %1 FROM %2").arg(todas.join(QStringLiteral(", ")), nomeDeclarado(tabela));
    if (!condicoes.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // The fixed columns are left out of the ordering because they are equal in every row that
    // passes the WHERE.
    out.sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1");
    return out;
}

std::optional<QVariantList> ConsultaPorChaves::ChavesVizinhas(Connection &c, const QString &tabela,
                                                              const std::vector<TChaveConsulta> &chaves,
                                                              TSentidoNavegacao sentido)
{
    const TConsultaMontada consulta = Vizinho(tabela, chaves, sentido);
    QSqlQuery q = Sql::query(c, consulta.sql, consulta.params);
    if (!q.next())
        return std::nullopt;
    QVariantList out;
    // Vizinho selects every key, fixed ones included, in the order of chaves, so column i is the
    // value of key i.
    for (int i = 0; i < int(chaves.size()); ++i)
        out << q.value(i);
    return out;
}

TConsultaMontada ConsultaPorChaves::Filtrada(const QString &base, const QVariantList &paramsBase,
                                              const QList<std::pair<QString, QVariantList>> &condicoes)
{
    TConsultaMontada out{base, paramsBase};
    if (condicoes.isEmpty())
        return out;
    QStringList conds;
    for (const auto &[condicao, params] : condicoes) {
        // The parentheses keep an OR inside one condition from reaching across the ANDs that join
        // them.
        conds << QStringLiteral("(") + condicao + QStringLiteral(")");
        out.params += params;
    }
    // The base is concatenated, not passed through arg(), so a "%1" inside it stays as text. As a
    // subquery, its computed columns can be used in the conditions too.
    out.sql = QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") FQ WHERE ") + conds.join(QStringLiteral(" AND "));
    return out;
}

} // namespace zorv
