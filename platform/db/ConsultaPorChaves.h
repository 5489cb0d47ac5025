#pragma once
// ConsultaPorChaves: the statements the generic record and query screens
// run over the table (or base statement) a descendant screen declares. The
// screens pass names and values; the statements are composed here, every
// table and column name checked to be an identifier, in any case (EDatabase
// otherwise),
// and every value bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

class Connection;

// A key column and its value as stored; an invalid value: the key is empty.
struct TChaveConsulta {
    QString coluna;
    QVariant valor;
};

struct TConsultaMontada {
    QString sql;
    QVariantList params;
};

enum class TSentidoNavegacao { Primeiro, Anterior, Proximo, Ultimo };

class ConsultaPorChaves {
public:
    // The record of these key columns: "SELECT * FROM T WHERE A = ? AND B = ?"
    // (the values bound by the caller, in the columns' order).
    static QString Registro(const QString &tabela, const QStringList &colunas);

    // The highest value of a column among the rows with these key columns
    // (bound by the caller, in order); no filter: the whole table.
    static QString Maior(const QString &tabela, const QString &coluna, const QStringList &filtro);

    // Runs Maior with the filter's values: the highest value, or a null
    // QVariant when no row matches.
    static QVariant MaiorValor(Connection &c, const QString &tabela, const QString &coluna,
                               const std::vector<TChaveConsulta> &filtro);

    // The keys of the record next to the one given, one row at most, its
    // columns in the keys' order. The filled keys before the last stay fixed
    // (equal to their values); the rest move together: the first or last
    // of the table for Primeiro/Ultimo, the first above (Proximo) or below
    // (Anterior) the current values when every key is filled, else the
    // first or last.
    static TConsultaMontada Vizinho(const QString &tabela, const std::vector<TChaveConsulta> &chaves,
                                    TSentidoNavegacao sentido);

    // Runs Vizinho: the keys found, or nullopt when there is no such record.
    static std::optional<QVariantList> ChavesVizinhas(Connection &c, const QString &tabela,
                                                      const std::vector<TChaveConsulta> &chaves,
                                                      TSentidoNavegacao sentido);

    // The base statement of a query narrowed by conditions (each a
    // condition over the base's columns with its own values), all of them
    // required: "SELECT * FROM (base) FQ WHERE (c1) AND (c2)…"; without
    // conditions the base as it is. The values follow the base's.
    static TConsultaMontada Filtrada(const QString &base, const QVariantList &paramsBase,
                                     const QList<std::pair<QString, QVariantList>> &condicoes);
};

} // namespace zorv
