/*
 * Reads companies, their groups and their monthly data from TEMPRESAS and TEMPRESAS_REF. Group
 * questions first resolve the head office and then list the companies that name it, one level
 * deep. Plan codes and the names in a group go through a single column reader, which tries the
 * monthly row and then the register; ReferenciaAtual supplies the month when the caller gives
 * none. The row getters instead depend on the row the manager has open, so Select_Edit comes
 * before them.
 */
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/services/Dialogs.h"

#include <QStringList>

#include <stdexcept>

namespace zorv {

namespace {

const QString kEmpresas = QStringLiteral("TEMPRESAS");
const QString kEmpresasRef = QStringLiteral("TEMPRESAS_REF");

// A code typed in an edit: a positive integer, else 0.
int codigoDoTexto(const QString &texto)
{
    bool ok = false;
    // A number too large for int fails the conversion like any other bad text. " 12 " gives 12;
    // "abc", "-3" and an empty edit give 0, which callers read as no code.
    const int codigo = texto.trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

bool existe(Connection &c, int empresa)
{
    // Codes not above 0 are answered without a query.
    return empresa > 0
        && !Sql::scalar(c, QStringLiteral("SELECT 1 FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).isNull();
}

int inteiroOuZero(const QVariant &v) { return v.isNull() ? 0 : v.toInt(); }

} // namespace

TEmpresasMGR::TEmpresasMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                           const QString &tableName, TDataBaseType dbType, TTypePost typePost, const QString &keyField)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField)
{
}

TEmpresasMGR *TEmpresasMGR::CreateMgr(QObject *owner, bool editing)
{
    return new TEmpresasMGR(owner,
                            frameworkDataModule(editing),
                            QStringLiteral("tbTEmpresas"));
}

bool TEmpresasMGR::Select_Edit(int empresa)
{
    CommandText(QStringLiteral("SELECT * FROM TEMPRESAS WHERE BDCODEMP = ?"), eaNone, false, {empresa});
    return !IsEmpty();
}

// The getters test for a row before they read a field, so with none open they answer 0 or an empty
// text.
int TEmpresasMGR::GetCODEMP() const { return IsEmpty() ? 0 : int(FN("BDCODEMP").AsInteger()); }
QString TEmpresasMGR::GetNOMEMP() const { return IsEmpty() ? QString() : FN("BDNOMEMP").AsString(); }
QString TEmpresasMGR::GetCNPJEMP() const { return IsEmpty() ? QString() : FN("BDCNPJEMP").AsString(); }
int TEmpresasMGR::GetCODMATRIZ() const { return IsEmpty() ? 0 : int(FN("BDCODMATRIZ").AsInteger()); }

bool TEmpresasMGR::fExisteEmpresa(QObject *owner, int empresa) { return existe(ConexaoDoDono(owner), empresa); }

int TEmpresasMGR::GetCodigoMatriz(QObject *owner, int empresa)
{
    Connection &c = ConexaoDoDono(owner);
    // A query rather than a scalar, because a missing company (0) must differ from a null
    // BDCODMATRIZ (the company itself). If 7 names 3 as head office, 7 gives 3; 3, with none
    // stored, gives 3; an unknown 99 gives 0.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
    if (!q.next())
        return 0;
    const int matriz = inteiroOuZero(q.value(0));
    return matriz > 0 ? matriz : empresa;
}

bool TEmpresasMGR::getExisteFiliaisEmpresa(QObject *owner, int empresa)
{
    // Needed for 0: BDCODMATRIZ may be stored as 0 for companies without a head office, and the
    // query would take them for branches of company 0.
    if (empresa <= 0)
        return false;
    // The second condition keeps a company that names itself as head office from counting as its
    // own branch.
    return !Sql::scalar(ConexaoDoDono(owner),
                        QStringLiteral("SELECT 1 FROM TEMPRESAS WHERE BDCODMATRIZ = ? AND BDCODEMP <> ? LIMIT 1"),
                        {empresa, empresa})
                .isNull();
}

bool TEmpresasMGR::getExisteFiliaisEmpresa(QObject *owner, const QString &empresa)
{
    // A text that is not a code becomes 0, which the other overload answers with false.
    return getExisteFiliaisEmpresa(owner, codigoDoTexto(empresa));
}

bool TEmpresasMGR::getFilialEmpresa(QObject *owner, const QString &empresa, const QString &filial, bool aceitaPropria)
{
    const int matriz = codigoDoTexto(empresa);
    const int codigo = codigoDoTexto(filial);
    if (matriz == 0 || codigo == 0)
        return false;
    Connection &c = ConexaoDoDono(owner);
    // Settled before the branch query, since a head office normally has no BDCODMATRIZ pointing to
    // itself. With aceitaPropria false the answer is false whatever the row holds.
    if (codigo == matriz)
        return aceitaPropria && existe(c, matriz);
    return !Sql::scalar(c, QStringLiteral("SELECT 1 FROM TEMPRESAS WHERE BDCODEMP = ? AND BDCODMATRIZ = ?"),
                        {codigo, matriz})
                .isNull();
}

QList<int> TEmpresasMGR::getEmpresasFiliais(QObject *owner, int empresa)
{
    Connection &c = ConexaoDoDono(owner);
    QList<int> out;
    // Also stops 0, which would otherwise collect the companies whose BDCODMATRIZ is stored as 0.
    if (!existe(c, empresa))
        return out;
    out << empresa;
    // The company is already in the list, so it is left out here to avoid a duplicate. Only the
    // branches are sorted: company 5 with branches 9 and 2 gives 5, 2, 9.
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODEMP FROM TEMPRESAS WHERE BDCODMATRIZ = ? AND BDCODEMP <> ? ORDER BY BDCODEMP"),
        {empresa, empresa});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

QString TEmpresasMGR::getConsultaEmpresasFiliais(QObject *owner, int empresa)
{
    return juntar(getEmpresasFiliais(owner, empresa));
}

QList<int> TEmpresasMGR::GetListaEmpresaMatrizFilial(QObject *owner, int empresa)
{
    // One step up, then down again: for company 7 with head office 3 and a sister branch 9 the
    // result is 3, 7, 9. An unknown company gives 0 here and so an empty list.
    const int matriz = GetCodigoMatriz(owner, empresa);
    return matriz > 0 ? getEmpresasFiliais(owner, matriz) : QList<int>();
}

QList<TEmpresaGrupo> TEmpresasMGR::getEmpresasGrupo(QObject *owner, int empresa, int referencia)
{
    QList<TEmpresaGrupo> out;
    const QList<int> grupo = GetListaEmpresaMatrizFilial(owner, empresa);
    // The head office leads the list, so grupo.first() is the matriz of each entry; it is reached
    // only when the list has entries. Each name costs its own lookup, because each company has its
    // own monthly rows.
    for (int codigo : grupo)
        out << TEmpresaGrupo{codigo, GetRetornaCampoEmpresaRef(owner, codigo, QStringLiteral("BDNOMEMP"), referencia).toString(),
                             grupo.first()};
    return out;
}

QVariant TEmpresasMGR::GetRetornaCampoEmpresaRef(QObject *owner, int empresa, const QString &coluna, int referencia)
{
    Connection &c = ConexaoDoDono(owner);
    // The normalised name serves both the schema lookup and the statement; the error message keeps
    // the caller's spelling.
    const QString nome = coluna.trimmed().toUpper();
    const bool naRef = SchemaInfo::column(c, kEmpresasRef, nome).has_value();
    const bool noCadastro = SchemaInfo::column(c, kEmpresas, nome).has_value();
    if (!naRef && !noCadastro)
        throw EDatabase(QStringLiteral("A coluna \"%1\" não existe nos dados das empresas.").arg(coluna));
    // Checked against the schema above: safe to write into the statement.
    const QString col = Dialect::identifier(nome);
    if (naRef) {
        // Months as yyyymm compare in calendar order, so the first row in descending order is the
        // latest one already valid. With rows at 202301 and 202306, month 202304 reads 202301,
        // while 202212 finds none and goes on to the register.
        const QVariant v = Sql::scalar(c,
                                       QStringLiteral("SELECT %1 FROM TEMPRESAS_REF WHERE BDCODEMP = ? AND BDREFEMP <= ? "
                                                      "ORDER BY BDREFEMP DESC LIMIT 1")
                                           .arg(col),
                                       {empresa, referencia > 0 ? referencia : ReferenciaAtual()});
        // Null may mean no valid row or an empty value; both fall through to the register. When
        // the register lacks the column the null is returned here, as the statement below would
        // fail on it.
        if (!v.isNull() || !noCadastro)
            return v;
    }
    return Sql::scalar(c, QStringLiteral("SELECT %1 FROM TEMPRESAS WHERE BDCODEMP = ?").arg(col), {empresa});
}

QVariant TEmpresasMGR::GetRetornaCampoEmpresa(QObject *owner, int empresa, const QString &coluna)
{
    return GetRetornaCampoEmpresaRef(owner, empresa, coluna, ReferenciaAtual());
}

int TEmpresasMGR::GetCodigoPlanoContas(QObject *owner, int empresa, int referencia)
{
    // Null turns into 0, so an unknown company and one without a plan look the same to the caller.
    // The three functions below work alike.
    return inteiroOuZero(GetRetornaCampoEmpresaRef(owner, empresa, QStringLiteral("BDCODPLAPADRAO"), referencia));
}

int TEmpresasMGR::GetCodigoPlanoHistoricos(QObject *owner, int empresa, int referencia)
{
    return inteiroOuZero(GetRetornaCampoEmpresaRef(owner, empresa, QStringLiteral("BDCODHIST"), referencia));
}

int TEmpresasMGR::GetCodigoPlanoCentroCustos(QObject *owner, int empresa, int referencia)
{
    return inteiroOuZero(GetRetornaCampoEmpresaRef(owner, empresa, QStringLiteral("BDCODCENTROS"), referencia));
}

int TEmpresasMGR::GetCODPLANOONLINE(QObject *owner, int empresa, int referencia)
{
    return inteiroOuZero(GetRetornaCampoEmpresaRef(owner, empresa, QStringLiteral("BDCODPLANOONLINE"), referencia));
}

QString TEmpresasMGR::GetCodEmpresaWEB(QObject *owner, int empresa)
{
    // Read from the register alone, without a monthly row. Blanks count as not set, and an unknown
    // company also gets its own number back: 12 gives "12".
    const QString web =
        Sql::scalar(ConexaoDoDono(owner), QStringLiteral("SELECT BDCODWEB FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa})
            .toString()
            .trimmed();
    return web.isEmpty() ? QString::number(empresa) : web;
}

QList<int> TEmpresasMGR::ListaEmpresas(const QString &texto)
{
    QList<int> out;
    const QStringList partes = texto.split(QLatin1Char(','));
    for (const QString &parte : partes) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        // One bad part rejects the whole list. An empty text splits into one empty part and so
        // throws too, as does "1,,2".
        if (!ok || codigo <= 0)
            throw std::invalid_argument(
                QStringLiteral("A lista de empresas \"%1\" não é válida: informe os códigos separados por vírgula.")
                    .arg(texto)
                    .toStdString());
        // Repeated codes are dropped and the first position is kept: "3,1,3" gives 3, 1. Whether
        // the companies exist is not checked.
        if (!out.contains(codigo))
            out << codigo;
    }
    return out;
}

int TEmpresasMGR::ReferenciaAtual()
{
    // The host's month counts only when it is a valid one; otherwise the date of this machine
    // decides.
    const int host = hostGlobals().WP_REFERENCIA;
    return isValidAnoMes(host) ? host : anoMes(QDate::currentDate());
}

// --- entry screen services ---------------------------------------------------

bool TEmpresasMGR::fExisteEmpresa(QObject *owner, int empresa, bool mostrar)
{
    // Two arguments select the silent overload, so this is no recursion.
    const bool ok = fExisteEmpresa(owner, empresa);
    if (!ok && mostrar)
        DlgWarOk(QStringLiteral("Empresa %1 não cadastrada.").arg(empresa));
    return ok;
}

QString TEmpresasMGR::getConsultaEmpresasFiliais(QObject *owner, int empresa, int incluirPropria)
{
    QList<int> lista = getEmpresasFiliais(owner, empresa);
    // Any value other than 0 keeps the company in the list. An unknown company gives an empty text
    // either way.
    if (incluirPropria == 0)
        lista.removeAll(empresa);
    return juntar(lista);
}

bool TEmpresasMGR::GetTransacaoManual(QObject *owner, int empresa)
{
    Connection &c = ConexaoDoDono(owner);
    // Without this check the statement below would fail on a database whose TEMPRESAS lacks the
    // column.
    if (!SchemaInfo::column(c, QStringLiteral("TEMPRESAS"), QStringLiteral("BDTRANSACAOMANUAL")))
        return false;
    // A branch numbers its transactions as its head office does.
    const QVariant v = Sql::scalar(c,
                                   QStringLiteral("SELECT COALESCE(M.BDTRANSACAOMANUAL, E.BDTRANSACAOMANUAL) FROM TEMPRESAS E "
                                                  "LEFT JOIN TEMPRESAS M ON M.BDCODEMP = E.BDCODMATRIZ AND E.BDCODMATRIZ > 0 "
                                                  "WHERE E.BDCODEMP = ?"),
                                   {empresa});
    // The head office's value wins when it has one: a branch with 'FALSE' under a head office with
    // 'TRUE' counts as 'TRUE'. A head office that leaves it null, or no head office at all, lets
    // the company's own value through.
    return Dialect::toBool(v.toString().trimmed().toUpper());
}

QDate TEmpresasMGR::GetDataInicioAtividade(QObject *owner, int empresa)
{
    // Taken from the register, so the reference month has no influence on it.
    return Dialect::toDate(
        Sql::scalar(ConexaoDoDono(owner), QStringLiteral("SELECT BDDATAINIATIVEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}));
}

} // namespace zorv
