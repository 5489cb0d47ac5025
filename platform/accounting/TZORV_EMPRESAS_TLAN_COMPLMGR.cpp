/*
 * Stores, removes and reads the long complements of entries, and builds the SQL expression that
 * chooses between the short and the long text. CriarRegistro and DeleteRegistro only pick a
 * connection and pass the work to GravaComplemento and ApagaComplemento. The length is not tested
 * here: the caller decides where a text belongs, and must leave BDCOMPL of the entry empty when it
 * stores a long row, because reading prefers BDCOMPL.
 */
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"

#include <QRegularExpression>

namespace zorv {

namespace {

// A name that may be pasted into a statement: letters, digits, underscore.
QString nome(const QString &n)
{
    // Identifiers cannot be bound as parameters, hence the check. "BDCOMPL" passes; "1A" (leading
    // digit), "A.B" and names over 63 characters raise EDatabase.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!re.match(n).hasMatch())
        throw EDatabase(QStringLiteral("Nome inválido numa instrução SQL: \"%1\".").arg(n));
    return n;
}

} // namespace

const QString &TZORV_EMPRESAS_TLAN_COMPLMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL");
    return t;
}

TZORV_EMPRESAS_TLAN_COMPLMGR::TZORV_EMPRESAS_TLAN_COMPLMGR(QObject *owner, const QString &dataModuleName,
                                                           const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMPRESAS_TLAN_COMPLMGR *TZORV_EMPRESAS_TLAN_COMPLMGR::CreateMgr(QObject *owner, bool editing, bool, bool)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_EMPRESAS_TLAN_COMPL");
    return new TZORV_EMPRESAS_TLAN_COMPLMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

QString TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(const QString &aliasLancamento,
                                                                const QString &aliasComplemento, const QString &coluna,
                                                                bool comAlias)
{
    const QString lan = nome(aliasLancamento);
    const QString compl_ = nome(aliasComplemento);
    const QString col = nome(coluna);
    // NULLIF turns an empty short text into NULL so that COALESCE goes on to the long row; without
    // it the empty string would win.
    QString out = QStringLiteral("COALESCE(NULLIF(%1.%3, ''), %2.%3)").arg(lan, compl_, col);
    if (comAlias)
        out += QStringLiteral(" AS ") + col;
    return out;
}

void TZORV_EMPRESAS_TLAN_COMPLMGR::CriarRegistro(QObject *owner, int empresa, qint64 chave, const QString &complemento)
{
    GravaComplemento(owner ? ConexaoDoDono(owner) : GetConnection(), empresa, chave, complemento);
}

void TZORV_EMPRESAS_TLAN_COMPLMGR::DeleteRegistro(QObject *owner, int empresa, qint64 chave)
{
    ApagaComplemento(owner ? ConexaoDoDono(owner) : GetConnection(), empresa, chave);
}

void TZORV_EMPRESAS_TLAN_COMPLMGR::GravaComplemento(Connection &c, int empresa, qint64 chave, const QString &complemento)
{
    // Built once, at the first call, and reused for each connection. Company and key identify the
    // row, so a second call for the same entry replaces BDCOMPL.
    static const QString sql =
        Dialect::upsert(Tabela(), {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"), QStringLiteral("BDCOMPL")},
                        {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE")});
    Sql::prepared(c, sql).exec({empresa, chave, complemento});
}

void TZORV_EMPRESAS_TLAN_COMPLMGR::ApagaComplemento(Connection &c, int empresa, qint64 chave)
{
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND BDCHAVE = ?")).exec({empresa, chave});
}

// Looks only at the long row: an entry whose text fits in BDCOMPL gives an empty string.
// ComplementoCompleto covers both places.
QString TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplemento(int empresa, qint64 chave)
{
    return Sql::scalar(GetConnection(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                       {empresa, chave})
        .toString();
}

QString TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(Connection &c, int empresa, qint64 chave)
{
    // The LEFT JOIN keeps entries that have no long row; an inner join would return nothing for
    // short complements. The aliases L and C must match those in the FROM clause.
    return Sql::scalar(c,
                       QStringLiteral("SELECT ") + GetComplementoCampoSelect(QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("BDCOMPL"), false) +
                           QStringLiteral(" FROM ZORV_EMPRESAS_TLAN L LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL C "
                                          "ON C.BDCODEMP = L.BDCODEMP AND C.BDCHAVE = L.BDCHAVE "
                                          "WHERE L.BDCODEMP = ? AND L.BDCHAVE = ?"),
                       {empresa, chave})
        .toString();
}

} // namespace zorv
