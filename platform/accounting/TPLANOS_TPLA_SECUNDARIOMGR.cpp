/*
 * Reads the accounts of secondary charts in classification order and answers single questions
 * about a chart or an account. SelectContas opens its rows on the manager itself, while the static
 * functions only need a connection, given directly or found through an owner. Two rules exist both
 * in SQL and in C++ and must be changed together: validity in a year (kCondicaoAno and
 * ValidaNoAno) and the character-by-character order (ordemClassificacao and the sort in Contas).
 */
#include "platform/accounting/TPLANOS_TPLA_SECUNDARIOMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace zorv {

namespace {

// The validity of an account in a year, as a condition with three
// placeholders for the year.
const char *const kCondicaoAno =
    " AND (COALESCE(BDANOINIVALCOSIF, 0) = 0 OR BDANOINIVALCOSIF = ?"
    " OR (BDANOINIVALCOSIF <= ? AND (COALESCE(BDANOFIMVALCOSIF, 0) = 0 OR BDANOFIMVALCOSIF >= ?)))";

// Gives only the expression that goes after ORDER BY. Compared as bytes, "1.1.01" comes before
// "1.10", because the point sorts below the digits, so an account stays next to those beneath it.
QString ordemClassificacao(Connection &c, bool descendente)
{
    // PostgreSQL compares texts by the database's locale, which may skip the
    // points of a classification; "C" compares them as bytes, like SQLite.
    QString ordem = c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral("BDCTALON COLLATE \"C\"") : QStringLiteral("BDCTALON");
    return descendente ? ordem + QStringLiteral(" DESC") : ordem;
}

} // namespace

const QString &TPLANOS_TPLA_SECUNDARIOMGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_SECUNDARIO");
    return t;
}

TPLANOS_TPLA_SECUNDARIOMGR::TPLANOS_TPLA_SECUNDARIOMGR(QObject *owner, const QString &dataModuleName,
                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_SECUNDARIOMGR *TPLANOS_TPLA_SECUNDARIOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmQZM"), QStringLiteral("dmQZMConsulta"));
    const QString ds = QStringLiteral("tbPLANOS_TPLA_SECUNDARIO");
    return new TPLANOS_TPLA_SECUNDARIOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TPLANOS_TPLA_SECUNDARIOMGR::SelectContas(int planoSecundario, int ano)
{
    QString sql = QStringLiteral("SELECT * FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?");
    QVariantList params{planoSecundario};
    // The condition has three placeholders, so the year is bound three times, after the chart. For
    // 2020, an account that starts in 2018 with no end year passes through the last branch.
    // Without a year, neither the condition nor its values are added.
    if (ano > 0) {
        sql += QString::fromLatin1(kCondicaoAno);
        params << ano << ano << ano;
    }
    sql += QStringLiteral(" ORDER BY ") + ordemClassificacao(GetConnection(), false);
    CommandText(sql, eaOpen, false, params);
    First();
    return !IsEmpty();
}

// A missing chart yields a null that toInt turns into 0, so the result alone does not tell it from
// a chart whose BDTIPO is 0; ExistePlano does.
int TPLANOS_TPLA_SECUNDARIOMGR::GetTipoPlano(QObject *owner, int planoSecundario)
{
    if (planoSecundario <= 0)
        return 0;
    return Sql::scalar(ConexaoDoDono(owner), QStringLiteral("SELECT BDTIPO FROM TPLANO_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?"),
                       {planoSecundario})
        .toInt();
}

bool TPLANOS_TPLA_SECUNDARIOMGR::ExistePlano(QObject *owner, int planoSecundario)
{
    if (planoSecundario <= 0)
        return false;
    return !Sql::scalar(ConexaoDoDono(owner),
                        QStringLiteral("SELECT 1 FROM TPLANO_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?"), {planoSecundario})
                .isNull();
}

int TPLANOS_TPLA_SECUNDARIOMGR::GetFirstConta(QObject *owner, int planoSecundario, bool ultima)
{
    if (planoSecundario <= 0)
        return 0;
    Connection &c = ConexaoDoDono(owner);
    // The last account is the first row of the descending order, so one row is enough in both
    // directions. A chart without accounts gives a null, read as 0.
    return Sql::scalar(c,
                       QStringLiteral("SELECT BDCODTPLA FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? ORDER BY %1")
                               .arg(ordemClassificacao(c, ultima))
                           + Dialect(c.kind()).limit(1),
                       {planoSecundario})
        .toInt();
}

const QStringList &TPLANOS_TPLA_SECUNDARIOMGR::ColunasConsultaveis()
{
    // Only these names ever reach the statement of GetRetornaCampo.
    static const QStringList colunas = {
        QStringLiteral("BDCODPLAPADRAO_SEC"), QStringLiteral("BDCODTPLA"),        QStringLiteral("BDCTALON"),
        QStringLiteral("BDCTALON_UNICO"),     QStringLiteral("BDTIPCTA"),         QStringLiteral("BDNOMCTA"),
        QStringLiteral("BDANOINIVALCOSIF"),   QStringLiteral("BDANOFIMVALCOSIF"), QStringLiteral("BDCODCOSIF"),
    };
    return colunas;
}

QVariant TPLANOS_TPLA_SECUNDARIOMGR::GetRetornaCampo(QObject *owner, int planoSecundario, int conta,
                                                     const QString &coluna)
{
    // A column name cannot be bound as a parameter and has to be written into the statement, so it
    // is normalised and checked against the list first. " bdnomcta " is accepted as BDNOMCTA.
    const QString nome = coluna.trimmed().toUpper();
    if (!ColunasConsultaveis().contains(nome))
        throw EDatabase(
            QStringLiteral("A coluna \"%1\" não pode ser consultada no plano de contas secundário.").arg(coluna));
    Connection &c = ConexaoDoDono(owner);
    QString expr = nome;
    // An empty unique classification stands for the classification.
    if (nome == QLatin1String("BDCTALON_UNICO"))
        expr = QStringLiteral("COALESCE(NULLIF(BDCTALON_UNICO, ''), BDCTALON)");
    return Sql::scalar(c,
                       QStringLiteral("SELECT %1 FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ? AND BDCODTPLA = ?")
                           .arg(expr),
                       {planoSecundario, conta});
}

// Null years convert to 0 and count as no limit, and ano 0 or less switches the test off. With
// start 2018 and end 2020, the year 2019 is valid while 2017 and 2021 are not. The start year is
// accepted before the end year is looked at, so start 2018 with end 2016 is still valid in 2018.
bool TPLANOS_TPLA_SECUNDARIOMGR::ValidaNoAno(const QVariant &anoInicial, const QVariant &anoFinal, int ano)
{
    const int ini = anoInicial.toInt();
    const int fim = anoFinal.toInt();
    if (ano <= 0 || ini <= 0 || ano == ini)
        return true;
    return ano >= ini && (fim <= 0 || ano <= fim);
}

std::vector<TPLANOS_TPLA_SECUNDARIOMGR::Conta> TPLANOS_TPLA_SECUNDARIOMGR::Contas(Connection &c, int planoSecundario,
                                                                                   int ano)
{
    std::vector<Conta> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDCTALON_UNICO, BDNOMCTA, BDTIPCTA, BDANOINIVALCOSIF, "
                                            "BDANOFIMVALCOSIF FROM PLANOS_TPLA_SECUNDARIO WHERE BDCODPLAPADRAO_SEC = ?"),
                             {planoSecundario});
    while (q.next()) {
        // The year is tested here, row by row, and not in the statement; columns 5 and 6 are the
        // start and end years of the SELECT above.
        if (!ValidaNoAno(q.value(5), q.value(6), ano))
            continue;
        Conta k;
        k.codigo = q.value(0).toInt();
        k.classificacao = q.value(1).toString().trimmed();
        k.unica = q.value(2).toString().trimmed();
        // Done after trimming, so a unique classification made only of spaces also falls back to
        // the classification.
        if (k.unica.isEmpty())
            k.unica = k.classificacao;
        k.nome = q.value(3).toString();
        k.tipo = q.value(4).toInt();
        // "1.1.01" has two points and so is level 3; a classification without points is level 1.
        k.nivel = int(k.classificacao.count(QLatin1Char('.'))) + 1;
        out.push_back(std::move(k));
    }
    // Ordered here, character by character, whatever the database's collation.
    std::sort(out.begin(), out.end(), [](const Conta &a, const Conta &b) {
        // Accounts that share a classification, as happens across years of validity, are ordered
        // by the unique one. Two accounts equal in both come in no fixed order, since std::sort is
        // not stable.
        return std::tie(a.classificacao, a.unica) < std::tie(b.classificacao, b.unica);
    });
    return out;
}

} // namespace zorv
