/*
 * Keeps the mapping that ties each account of a chart to a referential group and account for one
 * year and plan, and builds the list a grid shows of it. Reading starts from one fixed select, to
 * which filters are appended together with their bound values; the finished statement is opened
 * and also handed back to the caller. Writing goes through one method that checks the change,
 * stores it for the account and, on request, for the accounts below it, all in one transaction.
 * Both sides meet in the validation mark: an edit drops it, MarcarValidado sets it and
 * VerificarValidacaoContas reads it.
 */
#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Every account of the chart with its mapping for one year and plan; binds
// year, plan and chart, in that order.
const char *const kSelectPlanoEmpresaECF =
    "SELECT PLANO.BDCODPLAPADRAO, PLANO.BDCODTPLA, PLANO.BDCTALON, PLANO.BDTIPCTA, PLANO.BDNOMCTA, PLANO.BDGRUPOCTA, "
    "PLANO.BDCTACOMP, ECF.BDANO, ECF.BDCODPLAPADRAOREF, ECF.BDCODGRUPOCTA, ECF.BDCODTPLAREF, ECF.BDVALIDARPLANOREF, "
    "GRP.BDNOME AS BDNOMEGRUPO, GRP.BDCODGRUPOCTAEXP, ECF.BDCODTPLAREF AS BDCONTAREF, RPA.BDCTALON AS BDCTALONREF, "
    "RPA.BDNOMCTA AS BDNOMCTAREF, RPA.BDDTFIMVALIDADE "
    "FROM PLANOS_TPLA PLANO "
    "LEFT JOIN PLANOS_TPLA_ECF ECF ON ECF.BDCODPLAPADRAO = PLANO.BDCODPLAPADRAO AND ECF.BDCODTPLA = PLANO.BDCODTPLA "
    "AND ECF.BDANO = ? AND ECF.BDCODPLAPADRAOREF = ? "
    "LEFT JOIN TGRUPOCTA_ECF GRP ON GRP.BDCODGRUPOCTA = ECF.BDCODGRUPOCTA "
    "LEFT JOIN PLANOS_TPLA_ECF_PADRAO RPA ON RPA.BDCODPLAPADRAOREF = ECF.BDCODPLAPADRAOREF "
    "AND RPA.BDCODTPLAREF = ECF.BDCODTPLAREF "
    "WHERE PLANO.BDCODPLAPADRAO = ?";

// The text starts with a space because it is joined after the WHERE conditions, and it relies on
// the alias PLANO of the fixed select. Byte order puts "1.1" before "1.1.10" and that before
// "1.1.2", so a title comes ahead of its accounts.
QString ordemPlanoECF(Connection &c)
{
    // Classifications compare as bytes on both databases.
    return c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ORDER BY PLANO.BDCTALON COLLATE \"C\"")
                                                : QStringLiteral(" ORDER BY PLANO.BDCTALON");
}

// "1,2,3" -> {1, 2, 3}; empty text -> empty list; anything else throws.
QList<int> empresasDoTexto(const QString &texto)
{
    QList<int> out;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return out;
    // An empty piece is an error too: "1,,2" throws because "" does not convert to a number.
    for (const QString &parte : t.split(QLatin1Char(','))) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        if (!ok || codigo <= 0)
            throw EDatabase(QStringLiteral("A lista de empresas \"%1\" não é uma lista de códigos.").arg(texto));
        // Repeated codes are dropped and the order of the text is kept: "3,1,3" gives {3, 1}. The
        // caller sizes its IN list by this result.
        if (!out.contains(codigo))
            out << codigo;
    }
    return out;
}

QVariant inteiroNulo() { return QVariant(); }

// The value of a mapping column: empty text is null, otherwise a positive code.
QVariant valorCodigo(const QString &coluna, const QString &valor)
{
    // Only blank text clears a column. "0" is not a way to clear it: it converts, fails the
    // positive test and throws.
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return inteiroNulo();
    bool ok = false;
    const int codigo = t.toInt(&ok);
    if (!ok || codigo <= 0)
        throw EDatabase(QStringLiteral("O valor \"%1\" não é um código válido para %2.").arg(valor, coluna));
    return codigo;
}

// The file code of a referential group (0 when the group does not exist).
int codigoExportacaoGrupo(Connection &c, const QVariant &grupo)
{
    if (grupo.isNull())
        return 0;
    // A missing row and a row whose file code is null both convert to 0, so the update refuses
    // either as an unknown group.
    return Sql::scalar(c, QStringLiteral("SELECT BDCODGRUPOCTAEXP FROM TGRUPOCTA_ECF WHERE BDCODGRUPOCTA = ?"), {grupo})
        .toInt();
}

// Code 0, which an account without a group yields, is not among these, so such an account may
// still receive a referential account.
bool grupoSemContaReferencial(int codigoExportacao) { return codigoExportacao == 5 || codigoExportacao == 9; }

} // namespace

const QString &TPLANOS_TPLA_ECFMGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_ECF");
    return t;
}

TPLANOS_TPLA_ECFMGR::TPLANOS_TPLA_ECFMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_ECFMGR *TPLANOS_TPLA_ECFMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmQZM"), QStringLiteral("dmQZMConsulta"));
    const QString ds = QStringLiteral("tbPLANOS_TPLA_ECF");
    return new TPLANOS_TPLA_ECFMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

const QStringList &TPLANOS_TPLA_ECFMGR::ColunasAlteraveis()
{
    static const QStringList colunas = {QStringLiteral("BDCODTPLAREF"), QStringLiteral("BDCODGRUPOCTA")};
    return colunas;
}

TComandoSql TPLANOS_TPLA_ECFMGR::GetSelectPlanoEmpresa(int plano, int ano, int planoReferencial) const
{
    TComandoSql cmd;
    cmd.corpo = QString::fromLatin1(kSelectPlanoEmpresaECF);
    // The values follow the order of the markers in the text: year and plan stand in the join,
    // ahead of the chart in the WHERE clause. Since year and plan restrict the join and not the
    // WHERE, accounts without a mapping stay in the list with null columns.
    cmd.params = {ano, planoReferencial, plano};
    cmd.ordem = ordemPlanoECF(GetConnection());
    return cmd;
}

TComandoSql TPLANOS_TPLA_ECFMGR::GetConsultaPlanoEmpresa(int plano, int ano, int planoReferencial,
                                                         const TFiltroPlanoEmpresaECF &filtro, bool exportaZeradas,
                                                         const QString &empresas, int contaAjuste)
{
    // Each condition is appended to the body, ahead of the ordering that is kept apart, and its
    // values must be appended in the same order as its markers.
    TComandoSql cmd = GetSelectPlanoEmpresa(plano, ano, planoReferencial);
    if (filtro.conta > 0) {
        cmd.corpo += QStringLiteral(" AND PLANO.BDCODTPLA = ?");
        cmd.params << filtro.conta;
    }
    if (filtro.somenteSemGrupo)
        cmd.corpo += QStringLiteral(" AND ECF.BDCODGRUPOCTA IS NULL");
    // An analytic account in a group with file code 1 and no referential account is listed; the
    // same account in group 5 or 9 counts as prepared.
    if (filtro.somenteNaoPreparadas)
        cmd.corpo += QStringLiteral(" AND PLANO.BDTIPCTA = 1 AND (ECF.BDCODGRUPOCTA IS NULL OR "
                                    "(GRP.BDCODGRUPOCTAEXP NOT IN (5, 9) AND ECF.BDCODTPLAREF IS NULL))");
    const QList<int> codigos = empresasDoTexto(empresas);
    if (!exportaZeradas && !codigos.isEmpty()) {
        // The analytic accounts with balance in the year: movement in one of
        // its months (a kept month whose sums both reach zero is removed) or
        // an opening balance from the years before. A title account stays
        // when one of its accounts below does.
        const QString emp = Sql::marcadores(codigos.size());
        // The company markers occur twice, once on each side of the UNION, and the GROUP BY and
        // HAVING belong to the second side only. Opening balances are summed over all the listed
        // companies together, so 100 of debit in one and 100 of credit in another come out as
        // zero.
        const QString comSaldo =
            QStringLiteral("SELECT S.BDCODTPLA FROM ZORV_SALDOS S WHERE S.BDCODEMP IN (%1) AND S.BDANOMES BETWEEN ? AND ? "
                           "UNION SELECT A.BDCODTPLA FROM ZORV_SALDOS_ANO A WHERE A.BDCODEMP IN (%1) AND A.BDANO < ? "
                           "GROUP BY A.BDCODTPLA HAVING SUM(A.BDVLRDEB) <> SUM(A.BDVLRCRE)")
                .arg(emp);
        // The dot in the pattern keeps the match to whole levels: title "1.1" is kept by a balance
        // in "1.1.02" but not by one in "1.10". The equality covers an account that has the
        // balance itself.
        cmd.corpo += QStringLiteral(" AND (PLANO.BDCODTPLA = ? OR EXISTS (SELECT 1 FROM (%1) NZ JOIN PLANOS_TPLA D "
                                    "ON D.BDCODPLAPADRAO = PLANO.BDCODPLAPADRAO AND D.BDCODTPLA = NZ.BDCODTPLA "
                                    "WHERE D.BDCTALON = PLANO.BDCTALON OR D.BDCTALON LIKE PLANO.BDCTALON || '.%'))")
                         .arg(comSaldo);
        // The marker for this account is in the statement in any case, so a value has to be bound
        // even when no account was asked for; 0 fills that place.
        cmd.params << (contaAjuste > 0 ? contaAjuste : 0);
        for (int e : codigos)
            cmd.params << e;
        // Months are stored as year times 100 plus month: for 2023 the range is 202301 to 202312.
        // The binding order is companies, first month, last month, companies again, year.
        cmd.params << ano * 100 + 1 << ano * 100 + 12;
        for (int e : codigos)
            cmd.params << e;
        cmd.params << ano;
    }
    CommandText(cmd.sql(), eaOpen, false, cmd.params);
    First();
    return cmd;
}

TFiltroPlanoEmpresaECF TPLANOS_TPLA_ECFMGR::GetFiltroPadrao()
{
    TFiltroPlanoEmpresaECF f;
    f.somenteNaoPreparadas = true;
    return f;
}

void TPLANOS_TPLA_ECFMGR::UpdateCampoContaECF(int planoReferencial, int ano, int plano, int conta,
                                              const QString &classificacao, const QString &coluna,
                                              const QString &valor, bool &replicarTitulo, bool apagarContaRef,
                                              bool sobrescreverSubordinadas)
{
    Q_UNUSED(classificacao); // the stored classification decides, read inside the transaction
    // The column name is placed into the SQL text, where it cannot be a bound value, so only names
    // from ColunasAlteraveis get through. Case and surrounding blanks in the argument do not
    // matter.
    const QString nome = coluna.trimmed().toUpper();
    if (!ColunasAlteraveis().contains(nome))
        throw EDatabase(QStringLiteral("A coluna \"%1\" não pode ser alterada na preparação referencial.").arg(coluna));
    const bool contaRef = nome == QLatin1String("BDCODTPLAREF");
    const QVariant novo = valorCodigo(nome, valor);

    Connection &c = GetConnection();
    // The checks and writes up to the commit belong together: a throw on the way leaves before the
    // commit, so neither the account nor its subordinates are changed.
    Transaction tx(c);
    QSqlQuery qc = Sql::query(c, QStringLiteral("SELECT BDTIPCTA, BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                              {plano, conta});
    if (!qc.next())
        throw EDatabase(QStringLiteral("A conta %1 não existe no plano de contas %2.").arg(conta).arg(plano));
    const int tipo = qc.value(0).toInt();
    const QString ctalon = qc.value(1).toString().trimmed();
    qc.finish();

    // Clearing needs no lookup; a new value must exist, and a referential account must exist in
    // the same referential plan the mapping is for.
    if (!novo.isNull()) {
        if (contaRef) {
            if (Sql::scalar(c, QStringLiteral("SELECT 1 FROM PLANOS_TPLA_ECF_PADRAO WHERE BDCODPLAPADRAOREF = ? AND BDCODTPLAREF = ?"),
                            {planoReferencial, novo})
                    .isNull())
                throw EDatabase(QStringLiteral("A conta referencial %1 não existe no plano referencial %2.")
                                    .arg(novo.toInt())
                                    .arg(planoReferencial));
        } else if (codigoExportacaoGrupo(c, novo) == 0) {
            throw EDatabase(QStringLiteral("O grupo referencial %1 não existe.").arg(novo.toInt()));
        }
    }

    // The group each account has now, as stored.
    const QString grupoAtualSql = QStringLiteral(
        "SELECT G.BDCODGRUPOCTAEXP FROM PLANOS_TPLA_ECF E JOIN TGRUPOCTA_ECF G ON G.BDCODGRUPOCTA = E.BDCODGRUPOCTA "
        "WHERE E.BDANO = ? AND E.BDCODPLAPADRAO = ? AND E.BDCODTPLA = ? AND E.BDCODPLAPADRAOREF = ?");
    // A group that takes no referential account (files 05 and 09) always
    // clears it: no row may hold both.
    const bool apagar =
        !contaRef && (apagarContaRef || (!novo.isNull() && grupoSemContaReferencial(codigoExportacaoGrupo(c, novo))));
    // Tested before the first write against the group stored now. Clearing the referential account
    // is allowed in any group.
    if (contaRef && !novo.isNull()
        && grupoSemContaReferencial(Sql::scalar(c, grupoAtualSql, {ano, plano, conta, planoReferencial}).toInt()))
        throw EDatabase(QStringLiteral("Para as contas dos grupos \"05 Contas de Compensação\" ou \"09 Outras\" não é "
                                       "permitido indicar uma conta referencial."));

    // One statement per row, touching only the named columns.
    QString upsert = QStringLiteral("INSERT INTO PLANOS_TPLA_ECF (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF, %1")
                         .arg(nome);
    QString valores = QStringLiteral(") VALUES (?, ?, ?, ?, ?");
    QString conflito = QStringLiteral(") ON CONFLICT (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF) DO UPDATE SET "
                                      "%1 = excluded.%1")
                           .arg(nome);
    // Column list, markers and update list must grow together, and gravar must add a matching
    // value. Setting group 9 gives six columns and six markers, the last bound to null, so an
    // existing row loses its referential account in the same statement.
    if (apagar) {
        upsert += QStringLiteral(", BDCODTPLAREF");
        valores += QStringLiteral(", ?");
        conflito += QStringLiteral(", BDCODTPLAREF = excluded.BDCODTPLAREF");
    }
    Sql::Statement grava(c, upsert + valores + conflito);
    // The first four values are the row's key in the order of the INSERT columns. A null value is
    // written as null: clearing a column keeps the row, or even creates one, rather than deleting
    // it.
    auto gravar = [&](int codigo) {
        QVariantList p{ano, plano, codigo, planoReferencial, novo};
        if (apagar)
            p << inteiroNulo();
        grava.exec(p);
    };
    gravar(conta);

    bool replicou = false;
    if (replicarTitulo && (tipo == 0 || tipo == 2)) {
        // The pattern takes accounts at every depth below the title, titles among them, but not
        // the title itself, which is already written. The left joins keep accounts that have no
        // mapping row yet; their current value reads as null and so counts as empty.
        QSqlQuery qs = Sql::query(
            c,
            QStringLiteral("SELECT D.BDCODTPLA, E.%1, G.BDCODGRUPOCTAEXP FROM PLANOS_TPLA D "
                           "LEFT JOIN PLANOS_TPLA_ECF E ON E.BDCODPLAPADRAO = D.BDCODPLAPADRAO AND E.BDCODTPLA = D.BDCODTPLA "
                           "AND E.BDANO = ? AND E.BDCODPLAPADRAOREF = ? "
                           "LEFT JOIN TGRUPOCTA_ECF G ON G.BDCODGRUPOCTA = E.BDCODGRUPOCTA "
                           "WHERE D.BDCODPLAPADRAO = ? AND D.BDCTALON LIKE ?")
                .arg(nome),
            {ano, planoReferencial, plano, ctalon + QStringLiteral(".%")});
        // The codes are collected first and the query is finished before gravar writes to the
        // table it was reading.
        QList<int> subordinadas;
        while (qs.next()) {
            // Only the column being written decides here. When a group is passed on together with
            // the clearing, a subordinate without a group but with a referential account gets the
            // group and loses that account.
            if (!sobrescreverSubordinadas && !qs.value(1).isNull())
                continue;
            // The referential account is withheld per subordinate, so one title can pass it to
            // some accounts and leave out those in groups 05 and 09.
            if (contaRef && !novo.isNull() && grupoSemContaReferencial(qs.value(2).toInt()))
                continue;
            subordinadas << qs.value(0).toInt();
        }
        qs.finish();
        for (int codigo : subordinadas)
            gravar(codigo);
        replicou = !subordinadas.isEmpty();
    }
    // The parameter now carries the answer instead of the request, so a caller that reuses the
    // variable for another account must set it again.
    replicarTitulo = replicou;

    // An edited mapping must be validated again.
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA_ECF SET BDVALIDARPLANOREF = NULL WHERE BDANO = ? AND BDCODPLAPADRAO = ? "
                                "AND BDCODPLAPADRAOREF = ?"),
              {ano, plano, planoReferencial});
    // The new values and the dropped validation marks take effect together, so no edited mapping
    // is stored as still validated.
    tx.commit();
}

int TPLANOS_TPLA_ECFMGR::ExcluirPreparacao(int plano, int planoReferencial, int ano)
{
    Connection &c = GetConnection();
    Transaction tx(c);
    const int n = Sql::exec(c, QStringLiteral("DELETE FROM PLANOS_TPLA_ECF WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOREF = ? "
                                              "AND BDANO = ?"),
                            {plano, planoReferencial, ano});
    tx.commit();
    return n;
}

bool TPLANOS_TPLA_ECFMGR::SelectExistsPreparacao(int plano, int planoReferencial, int ano)
{
    CommandText(QStringLiteral("SELECT * FROM PLANOS_TPLA_ECF WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOREF = ? AND BDANO = ?"),
                eaOpen, false, {plano, planoReferencial, ano});
    First();
    return !IsEmpty();
}

bool TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(int plano, int ano, int planoReferencial)
{
    return VerificarValidacaoContas(GetConnection(), plano, ano, planoReferencial);
}

bool TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(Connection &c, int plano, int ano, int planoReferencial)
{
    // Looks for one row that contradicts the validation; finding none means validated. The IS NULL
    // test is needed because in SQL a null compared with <> 1 is not true, and rows reset by an
    // edit would otherwise go unnoticed.
    return Sql::scalar(c,
                       QStringLiteral("SELECT 1 FROM PLANOS_TPLA_ECF WHERE (BDVALIDARPLANOREF IS NULL OR BDVALIDARPLANOREF <> 1) "
                                      "AND BDANO = ? AND BDCODPLAPADRAO = ? AND BDCODPLAPADRAOREF = ?")
                           + QStringLiteral(" LIMIT 1"),
                       {ano, plano, planoReferencial})
        .isNull();
}

// Sets the mark without checking anything, so the caller must have validated the mapping first.
// Without rows it changes nothing.
void TPLANOS_TPLA_ECFMGR::MarcarValidado(Connection &c, int plano, int ano, int planoReferencial)
{
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA_ECF SET BDVALIDARPLANOREF = 1 WHERE BDANO = ? AND BDCODPLAPADRAO = ? "
                                "AND BDCODPLAPADRAOREF = ?"),
              {ano, plano, planoReferencial});
    tx.commit();
}

} // namespace zorv
