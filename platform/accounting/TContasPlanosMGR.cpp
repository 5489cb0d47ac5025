/*
 * Finds accounts of a chart in PLANOS_TPLA, reads their columns and does the text arithmetic on
 * dotted classifications. The positioning methods build a statement and hand it to abrir, which
 * replaces what the manager's dataset holds; the getters and GetContaAtual then read the current
 * row, so a positioning has to come first and the next one discards its result. The static
 * functions leave such a dataset alone: they run one small query on the owner's connection, or
 * work on the text alone. GetContaDAO joins the two styles by returning a new manager already
 * positioned.
 */
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/SaldoMatrizFilial.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"

namespace zorv {

namespace {

// The current row's column as an integer, 0 without a row.
int inteiro(const TDAOFactory &mgr, const char *coluna) { return mgr.IsEmpty() ? 0 : int(mgr.FN(coluna).AsInteger()); }

} // namespace

TContasPlanosMGR::TContasPlanosMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                                   const QString &tableName, TDataBaseType dbType, TTypePost typePost,
                                   const QString &keyField)
    : TDAOFactory(owner, dataModuleName, dataSetName, tableName, dbType, typePost, keyField)
{
    // The screens that read a balance by name create this manager first.
    SaldoMatrizFilial::Registra();
}

TContasPlanosMGR *TContasPlanosMGR::CreateMgr(QObject *owner, bool editing)
{
    // The arguments not given here fall to the constructor's defaults, so the table is PLANOS_TPLA
    // and the key field is empty.
    return new TContasPlanosMGR(owner,
                                frameworkDataModule(editing),
                                QStringLiteral("tbTPLA"));
}

QString TContasPlanosMGR::ordemClassificacao(bool descendente) const
{
    // PostgreSQL compares texts by the database's locale, which may skip the
    // points of a classification; "C" compares them as bytes, like SQLite.
    QString ordem = GetConnection().kind() == DatabaseKind::PostgreSQL ? QStringLiteral("BDCTALON COLLATE \"C\"")
                                                                       : QStringLiteral("BDCTALON");
    return descendente ? ordem + QStringLiteral(" DESC") : ordem;
}

// The answer is taken from the dataset right after the statement is set, so true means the getters
// have a row to read. The values must come in the order of the question marks in the text.
bool TContasPlanosMGR::abrir(const QString &sql, const QVariantList &params)
{
    CommandText(sql, eaNone, false, params);
    return !IsEmpty();
}

bool TContasPlanosMGR::getConta(int plano, int conta)
{
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"), {plano, conta});
}

bool TContasPlanosMGR::getConta(int plano, const QString &classificacao)
{
    // Only the argument is trimmed; the match is on the whole stored text, so "1.1" finds neither
    // "1.1.01" nor a value stored with blanks around it.
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON = ?"),
                 {plano, classificacao.trimmed()});
}

// Runs the same read as getConta. The choice between the editing and the inquiry data module is
// made when the manager is created, not here.
bool TContasPlanosMGR::Select_Edit(int plano, int conta) { return getConta(plano, conta); }

bool TContasPlanosMGR::getFirst(int plano)
{
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? ORDER BY %1 LIMIT 1")
                     .arg(ordemClassificacao(false)),
                 {plano});
}

bool TContasPlanosMGR::getLast(int plano)
{
    // Reversing the order turns the last account into the first row, so a single row is fetched.
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? ORDER BY %1 LIMIT 1")
                     .arg(ordemClassificacao(true)),
                 {plano});
}

bool TContasPlanosMGR::getContaGrupo(int plano, int grupo)
{
    // Group 0 is a real group and is compared like the others; it does not mean "no filter".
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDGRUPOCTA = ? ORDER BY %1 LIMIT 1")
                     .arg(ordemClassificacao(false)),
                 {plano, grupo});
}

bool TContasPlanosMGR::getLastCtaLon(int plano, const QString &classificacao)
{
    const QString cl = classificacao.trimmed();
    if (cl.isEmpty())
        return getLast(plano);
    // The account itself, or one whose classification begins with it and a point
    // ("1.1" takes "1.1.01" but not "1.10").
    const QString raiz = cl + QLatin1Char('.');
    // With "1.1" the bound values are "1.1", 4 and "1.1.": out of "1.1", "1.1.01", "1.1.02" and
    // "1.10" the first three match and the descending order gives "1.1.02". Comparing a prefix
    // through SUBSTR, not LIKE, keeps "%" and "_" in a classification from acting as wildcards.
    return abrir(QStringLiteral("SELECT * FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                "AND (BDCTALON = ? OR SUBSTR(BDCTALON, 1, ?) = ?) ORDER BY %1 LIMIT 1")
                     .arg(ordemClassificacao(true)),
                 {plano, cl, int(raiz.size()), raiz});
}

bool TContasPlanosMGR::GetPlanoContasEmpresas(const QList<int> &empresas, int referencia)
{
    if (empresas.isEmpty()) {
        // An empty list would leave IN () without items, which PostgreSQL rejects. This statement
        // gives no row but keeps the same three column names, so the dataset is open with its
        // usual shape.
        CommandText(QStringLiteral("SELECT 0 AS BDCODEMPFILIAL, '' AS BDNOMEMP, 0 AS BDCODPLAPADRAO FROM TEMPRESAS LIMIT 0"));
        return false;
    }
    const int ref = referencia > 0 ? referencia : TEmpresasMGR::ReferenciaAtual();
    // The month is bound twice, once for each subselect, and both come before the company codes
    // because the IN list is last in the text: companies 1 and 4 at 202405 give 202405, 202405, 1,
    // 4.
    QVariantList params{ref, ref};
    for (int e : empresas)
        params << e;
    // BDNOMEMP is computed by a COALESCE instead of being read straight from a table column, so
    // its type is stated before the statement runs.
    SetFieldType(QStringLiteral("BDNOMEMP"), FieldType::String);
    // Each subselect takes the latest TEMPRESAS_REF row not after the month: with rows at 202301
    // and 202407, month 202405 reads the one of 202301. When there is no such row, or its value is
    // null, the value in TEMPRESAS is used, not that of an earlier month. A company missing from
    // TEMPRESAS gives no row, and a code repeated in the list gives one.
    return abrir(QStringLiteral("SELECT E.BDCODEMP AS BDCODEMPFILIAL, "
                                "COALESCE((SELECT R.BDNOMEMP FROM TEMPRESAS_REF R WHERE R.BDCODEMP = E.BDCODEMP "
                                "AND R.BDREFEMP <= ? ORDER BY R.BDREFEMP DESC LIMIT 1), E.BDNOMEMP) AS BDNOMEMP, "
                                "COALESCE((SELECT R.BDCODPLAPADRAO FROM TEMPRESAS_REF R WHERE R.BDCODEMP = E.BDCODEMP "
                                "AND R.BDREFEMP <= ? ORDER BY R.BDREFEMP DESC LIMIT 1), E.BDCODPLAPADRAO) AS BDCODPLAPADRAO "
                                "FROM TEMPRESAS E WHERE E.BDCODEMP IN (%1) ORDER BY E.BDCODEMP")
                     .arg(Sql::marcadores(empresas.size())),
                 params);
}

bool TContasPlanosMGR::GetPlanoContasEmpresas(const QString &empresas, int referencia)
{
    return GetPlanoContasEmpresas(TEmpresasMGR::ListaEmpresas(empresas), referencia);
}

// Copies the row into a value that no longer depends on the dataset. Without a row the defaults
// stay, so CODTPLA is 0 and Existe() answers false. After GetPlanoContasEmpresas only CODPLAPADRAO
// is filled, so Existe() is false there too even though a row is current.
TContasPlanos TContasPlanosMGR::GetContaAtual() const
{
    TContasPlanos conta;
    if (IsEmpty())
        return conta;
    // Positionings other than the account ones may lack a column: it stays empty.
    const auto inteiroSeHouver = [this](const char *coluna) {
        const std::optional<Field> f = DataSet().FindField(QString::fromLatin1(coluna));
        return f ? int(f->AsInteger()) : 0;
    };
    const auto textoSeHouver = [this](const char *coluna) {
        const std::optional<Field> f = DataSet().FindField(QString::fromLatin1(coluna));
        return f ? f->AsString() : QString();
    };
    conta.CODPLAPADRAO = inteiroSeHouver("BDCODPLAPADRAO");
    conta.CODTPLA = inteiroSeHouver("BDCODTPLA");
    conta.CTALON = textoSeHouver("BDCTALON");
    conta.NOMCTA = textoSeHouver("BDNOMCTA");
    conta.APECTA = textoSeHouver("BDAPECTA");
    conta.TIPCTA = inteiroSeHouver("BDTIPCTA");
    conta.GRUPOCTA = inteiroSeHouver("BDGRUPOCTA");
    conta.PARTICIPANTE = inteiroSeHouver("BDPARTICIPANTE");
    return conta;
}

// Unlike GetContaAtual, these getters do not first check that the result has the column, so they
// belong after an account positioning. A 0 is ambiguous for the type and the group, where it also
// means synthetic and the first group; IsEmpty() or GetCODTPLA() tells whether there is an
// account.
int TContasPlanosMGR::GetCODPLAPADRAO() const { return inteiro(*this, "BDCODPLAPADRAO"); }
int TContasPlanosMGR::GetCODTPLA() const { return inteiro(*this, "BDCODTPLA"); }
QString TContasPlanosMGR::GetCTALON() const { return IsEmpty() ? QString() : FN("BDCTALON").AsString(); }
QString TContasPlanosMGR::GetNOMCTA() const { return IsEmpty() ? QString() : FN("BDNOMCTA").AsString(); }
int TContasPlanosMGR::GetPARTICIPANTE() const { return inteiro(*this, "BDPARTICIPANTE"); }
int TContasPlanosMGR::GetTIPCTA() const { return inteiro(*this, "BDTIPCTA"); }
int TContasPlanosMGR::GetGRUPOCTA() const { return inteiro(*this, "BDGRUPOCTA"); }

// Names added here must be in upper case, because GetCampoConta converts the request to upper case
// before looking it up.
const QStringList &TContasPlanosMGR::ColunasConsultaveis()
{
    // The columns of an account that may be read one at a time. Only these
    // names ever reach the statement of GetCampoConta.
    static const QStringList colunas = {
        QStringLiteral("BDCODPLAPADRAO"),
        QStringLiteral("BDCODTPLA"),
        QStringLiteral("BDCTALON"),
        QStringLiteral("BDNOMCTA"),
        QStringLiteral("BDAPECTA"),
        QStringLiteral("BDTIPCTA"),
        QStringLiteral("BDGRUPOCTA"),
        QStringLiteral("BDNIVEL"),
        QStringLiteral("BDPARTICIPANTE"),
        QStringLiteral("BDCONTAMEP"),
        QStringLiteral("BDCTARATEIO"),
        QStringLiteral("BDABRIRPRODUTORRURAL"),
        QStringLiteral("BDCTABANCOPR"),
        QStringLiteral("BDCTACAIXAPR"),
        QStringLiteral("BDCTATRANSPR"),
        QStringLiteral("BDCTAEMPREENDIMENTOSIMOB"),
        QStringLiteral("BDCTAUNIDADEIMOB"),
        QStringLiteral("BDRELCTA"),
        QStringLiteral("BDFORMULA"),
        QStringLiteral("BDCODSUBCONTA"),
        QStringLiteral("BDCODNATSUBCONTA"),
        QStringLiteral("BDAPLIFIN"),
        QStringLiteral("BDCTACOMP"),
        QStringLiteral("BDCONCILIAAUTOMATICA"),
        QStringLiteral("BDDATACADCTA"),
        QStringLiteral("BDDTFIMVALIDADE"),
    };
    return colunas;
}

// A column name cannot be bound as a value, so it goes into the text only after the list has
// accepted it. A null result may also be a null stored in an existing account; GetExisteConta
// tells the two apart.
QVariant TContasPlanosMGR::GetCampoConta(QObject *owner, int plano, int conta, const QString &coluna)
{
    const QString nome = coluna.trimmed().toUpper();
    if (!ColunasConsultaveis().contains(nome))
        throw EDatabase(
            QStringLiteral("A coluna \"%1\" não pode ser consultada no plano de contas.").arg(coluna));
    Connection &c = ConexaoDoDono(owner);
    // A name on the list may still be absent from the connected database, so the schema is asked
    // first and the caller gets a clear message instead of an SQL error.
    if (!SchemaInfo::column(c, QStringLiteral("PLANOS_TPLA"), nome))
        throw EDatabase(QStringLiteral("O plano de contas deste banco de dados não tem a coluna \"%1\".").arg(nome));
    return Sql::scalar(c,
                       QStringLiteral("SELECT %1 FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?")
                           .arg(Dialect::identifier(nome)),
                       {plano, conta});
}

bool TContasPlanosMGR::GetExisteConta(QObject *owner, int plano, int conta)
{
    // The constant 1 is never null, so a null scalar can only mean that no row matched, whatever
    // the account's own columns hold.
    return !Sql::scalar(ConexaoDoDono(owner),
                        QStringLiteral("SELECT 1 FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"), {plano, conta})
                .isNull();
}

bool TContasPlanosMGR::getPossuiContasConsolidadas(QObject *owner, int plano)
{
    // A chart code of 0 or less answers before the connection is even looked up.
    if (plano <= 0)
        return false;
    Connection &c = ConexaoDoDono(owner);
    return !Sql::scalar(c,
                        QStringLiteral("SELECT 1 FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 2") +
                            Dialect(c.kind()).limit(1),
                        {plano})
                .isNull();
}

TContasPlanosMGR *TContasPlanosMGR::GetContaDAO(QObject *owner, int plano, int conta)
{
    Connection &c = ConexaoDoDono(owner);
    auto *mgr = CreateMgr(owner, false);
    // The connection has to be set before getConta, so that the account is read from the owner's
    // database. The result of getConta is dropped, so the caller checks IsEmpty() on the manager
    // it receives.
    mgr->SetConnection(&c);
    mgr->getConta(plano, conta);
    return mgr;
}

int TContasPlanosMGR::getTipoConta(QObject *owner, int plano, int conta)
{
    const QVariant v = Sql::scalar(ConexaoDoDono(owner),
                                   QStringLiteral("SELECT BDTIPCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                   {plano, conta});
    // -1 keeps a missing account apart from type 0, synthetic. An account whose BDTIPCTA is null
    // gives -1 as well.
    return v.isNull() ? -1 : v.toInt();
}

// Each call returns a shorter text and ends in an empty one, which is what stops the loop in
// GetGrupoConta.
QString TContasPlanosMGR::GetNivelAcimaConta(const QString &classificacao)
{
    const QString cl = classificacao.trimmed();
    const qsizetype ponto = cl.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? QString() : cl.left(ponto);
}

// Neither text is trimmed here, unlike in the neighbouring functions, so callers pass them without
// blanks around them.
bool TContasPlanosMGR::ClassificacaoDentroDe(const QString &classificacao, const QString &titulo)
{
    if (titulo.isEmpty() || !classificacao.startsWith(titulo))
        return false;
    // The order of the tests matters: once the sizes differ, startsWith guarantees that
    // classificacao is longer, so at() stays within the text. A titulo that already ends in a
    // point, such as "4.1.", has its separator inside the prefix and needs no further check.
    return classificacao.size() == titulo.size() || titulo.endsWith(QLatin1Char('.')) ||
           classificacao.at(titulo.size()) == QLatin1Char('.');
}

int TContasPlanosMGR::GetNivelConta(const QString &classificacao)
{
    const QString cl = classificacao.trimmed();
    return cl.isEmpty() ? 0 : int(cl.count(QLatin1Char('.'))) + 1;
}

QString TContasPlanosMGR::GetGrupoConta(QObject *owner, int plano, const QString &classificacao)
{
    QStringList acima;
    for (QString cl = GetNivelAcimaConta(classificacao); !cl.isEmpty(); cl = GetNivelAcimaConta(cl))
        acima << cl;
    if (acima.isEmpty())
        return QString();
    QVariantList params{plano};
    for (const QString &cl : acima)
        params << cl;
    QSqlQuery q = Sql::query(ConexaoDoDono(owner),
                             QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON IN (%1)")
                                 .arg(Sql::marcadores(acima.size())),
                             params);
    QString grupo;
    while (q.next()) {
        const QString cl = q.value(0).toString();
        // The candidates are all beginnings of the same classification, so the longest one found
        // is the nearest, and the rows may come in any order.
        if (cl.size() > grupo.size())
            grupo = cl;
    }
    return grupo;
}

// Participant 57 of "1.1.02" gives "1.1.02.000000057". The zero padding makes text order agree
// with the order of the codes. Nine is a minimum width, so a code above 999999999 would take ten
// digits and fall out of that order.
QString TContasPlanosMGR::getClassificacaoParticipante(const QString &classificacao, int participante)
{
    return classificacao.trimmed() + QLatin1Char('.') + QStringLiteral("%1").arg(participante, 9, 10, QLatin1Char('0'));
}

} // namespace zorv
