/*
 * Checks, formats and parses index references and stores indexes with their values. A reference is
 * one integer holding either a month (yyyymm) or a day (yyyymmdd), told apart by size alone.
 * ReferenciaValida is the rule the others lean on: TextoReferencia and LeReferencia pass through
 * it, and Grava refuses a list that breaks it. Values are stored as the raw integer of Currency,
 * so reading and writing must both use the raw form.
 */
#include "platform/accounting/TIndicesValoresMGR.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zorv {

bool TIndicesValoresMGR::ReferenciaValida(int referencia)
{
    // Six digits are a month: 202412 passes, 202413 does not.
    if (referencia >= 100000 && referencia <= 999912) {
        const int mes = referencia % 100;
        return mes >= 1 && mes <= 12;
    }
    // Eight digits are split into a date: 20240229 becomes 2024, 2, 29 and passes, while 20240230
    // is no calendar day. Seven-digit numbers fall between the ranges and fail.
    if (referencia >= 10000101 && referencia <= 99991231)
        return QDate(referencia / 10000, referencia / 100 % 100, referencia % 100).isValid();
    return false;
}

QString TIndicesValoresMGR::TextoReferencia(int referencia)
{
    if (!ReferenciaValida(referencia))
        return QString();
    // After the validity check, size is enough to choose the form: 202403 gives "03/2024" and
    // 20240305 gives "05/03/2024".
    if (referencia <= 999912)
        return QStringLiteral("%1/%2").arg(referencia % 100, 2, 10, QLatin1Char('0')).arg(referencia / 100, 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1/%2/%3")
        .arg(referencia % 100, 2, 10, QLatin1Char('0'))
        .arg(referencia / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(referencia / 10000, 4, 10, QLatin1Char('0'));
}

int TIndicesValoresMGR::LeReferencia(const QString &texto)
{
    static const QRegularExpression mes(QStringLiteral("^(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression dia(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    QString t = texto;
    // Spaces go first, so "3 / 2024" reads as 202403.
    t.remove(QLatin1Char(' '));
    int ref = 0;
    if (const auto m = mes.match(t); m.hasMatch())
        ref = m.captured(2).toInt() * 100 + m.captured(1).toInt();
    else if (const auto d = dia.match(t); d.hasMatch())
        ref = d.captured(3).toInt() * 10000 + d.captured(2).toInt() * 100 + d.captured(1).toInt();
    // Zero stands for unreadable text and for impossible dates alike: "31/02/2024" matches the day
    // pattern, becomes 20240231 and is turned down here.
    return ReferenciaValida(ref) ? ref : 0;
}

std::optional<Indice> TIndicesValoresMGR::Carrega(Connection &c, int codigo)
{
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDNOMIND, BDSIGLAIND FROM TINDICES WHERE BDCODIND = ?"), {codigo});
    if (!q.next())
        return std::nullopt;
    Indice i;
    i.codigo = codigo;
    i.nome = q.value(0).toString();
    i.sigla = q.value(1).toString();
    // Ends the first select before the second one runs on the same connection.
    q.finish();
    QSqlQuery v = Sql::query(c, QStringLiteral("SELECT BDREFIND, BDVALIND FROM TINDVAL WHERE BDCODIND = ? ORDER BY BDREFIND"),
                             {codigo});
    while (v.next())
        i.valores << ValorIndice{v.value(0).toInt(), Currency::fromRaw(v.value(1).toLongLong())};
    // An index without values comes back with an empty list; nullopt is kept for a code that does
    // not exist.
    return i;
}

void TIndicesValoresMGR::Grava(Connection &c, const Indice &indice)
{
    if (indice.codigo <= 0)
        throw EIndices(QStringLiteral("Informe o código do índice."));
    if (indice.nome.trimmed().isEmpty())
        throw EIndices(QStringLiteral("Informe o nome do índice."));
    // The whole list is checked before the transaction opens, so a refused index changes nothing
    // in the tables.
    QSet<int> vistas;
    for (const ValorIndice &v : indice.valores) {
        if (!ReferenciaValida(v.referencia))
            throw EIndices(QStringLiteral("A referência %1 não é um mês (mm/aaaa) nem um dia (dd/mm/aaaa).").arg(v.referencia));
        if (vistas.contains(v.referencia))
            throw EIndices(QStringLiteral("A referência %1 foi informada mais de uma vez para o índice.")
                               .arg(TextoReferencia(v.referencia)));
        vistas.insert(v.referencia);
    }
    Transaction tx(c);
    // Inserts a new code or updates the name and short name of an existing one; a blank short name
    // is stored as NULL.
    Sql::exec(c,
              QStringLiteral("INSERT INTO TINDICES (BDCODIND, BDNOMIND, BDSIGLAIND) VALUES (?, ?, ?) "
                             "ON CONFLICT (BDCODIND) DO UPDATE SET BDNOMIND = EXCLUDED.BDNOMIND, BDSIGLAIND = EXCLUDED.BDSIGLAIND"),
              {indice.codigo, indice.nome.trimmed(),
               indice.sigla.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(indice.sigla.trimmed())});
    // The given list replaces the stored one completely: a reference left out is removed, and an
    // empty list clears the index's values.
    Sql::exec(c, QStringLiteral("DELETE FROM TINDVAL WHERE BDCODIND = ?"), {indice.codigo});
    for (const ValorIndice &v : indice.valores)
        Sql::exec(c, QStringLiteral("INSERT INTO TINDVAL (BDCODIND, BDREFIND, BDVALIND) VALUES (?, ?, ?)"),
                  {indice.codigo, v.referencia, v.valor.raw()});
    tx.commit();
}

bool TIndicesValoresMGR::Exclui(Connection &c, int codigo)
{
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("DELETE FROM TINDVAL WHERE BDCODIND = ?"), {codigo});
    // The result rests on this count, not on the values deleted before it, so an index that had no
    // values still returns true.
    const int n = Sql::exec(c, QStringLiteral("DELETE FROM TINDICES WHERE BDCODIND = ?"), {codigo});
    tx.commit();
    return n > 0;
}

std::optional<Currency> TIndicesValoresMGR::Valor(Connection &c, int codigo, int referencia)
{
    // The match is exact: asking for 202403 does not find a value stored for 20240315. A missing
    // value gives nullopt, which keeps it apart from a stored zero.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDVALIND FROM TINDVAL WHERE BDCODIND = ? AND BDREFIND = ?"),
                             {codigo, referencia});
    if (!q.next())
        return std::nullopt;
    return Currency::fromRaw(q.value(0).toLongLong());
}

} // namespace zorv
