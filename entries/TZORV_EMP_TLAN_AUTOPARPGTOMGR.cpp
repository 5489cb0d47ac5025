/*
 * Loads, validates, saves and posts the payments made for the instalments of an automatic entry. A
 * payment travels as a TPagamentoParcela, filled from the open row or from the change log of a
 * pending write, and ValidaPagamento judges its amounts without touching the database. Before a
 * row is posted to the data set, PreparaGravacao must complete it; ChangesApplying then rereads
 * the instalment and refuses the write by exception. Posting to accounting starts from a row
 * already stored and needs FProvisaoDAO to have been set by whoever opened the manager.
 */
#include "entries/TZORV_EMP_TLAN_AUTOPARPGTOMGR.h"

#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/DataModule.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"

namespace zorv {

namespace {

const char *const kPagamentoTemplate = "tbZORV_EMP_TLAN_AUTOPARPGTO";

// Null becomes 0, which ValidaPagamento takes as "no account or history given".
int pagamentoMgr_Inteiro(const Field &f) { return f.IsNull() ? 0 : int(f.AsInteger()); }

// A column absent from the log, or beyond the values supplied, gives a null QVariant, so toInt()
// later yields 0 and toDate() an invalid date, just as for an empty column.
QVariant pagamentoMgr_Valor(const ChangeLog &log, const std::vector<QVariant> &valores, const char *campo)
{
    const int i = log.fieldIndex(QString::fromLatin1(campo));
    if (i < 0 || std::size_t(i) >= valores.size())
        return QVariant();
    return valores[std::size_t(i)];
}

// The variant holds either a Currency or an integer in raw units; null counts as zero.
Currency pagamentoMgr_Moeda(const QVariant &v)
{
    if (v.isNull())
        return Currency();
    // canConvert alone only says that some conversion exists. The exact type test keeps plain
    // integers out of this branch, so they reach fromRaw below and are read as raw units.
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::fromRaw(v.toLongLong());
}

// The payment as the change log holds it (the row about to be written).
TPagamentoParcela pagamentoMgr_DaAlteracao(const ChangeLog &log, const std::vector<QVariant> &v)
{
    // The fields filled here mirror those in TPagamentoParcela::Le; a new payment column has to be
    // added in both.
    TPagamentoParcela p;
    auto inteiro = [&](const char *campo) { return pagamentoMgr_Valor(log, v, campo).toInt(); };
    p.empresa = inteiro("BDCODEMP");
    p.chave = pagamentoMgr_Valor(log, v, "BDCHAVE").toLongLong();
    p.ordem = inteiro("BDORDEMPAR");
    p.data = pagamentoMgr_Valor(log, v, "BDDATAPGTO").toDate();
    p.valor = pagamentoMgr_Moeda(pagamentoMgr_Valor(log, v, "BDVALOR"));
    p.juros = pagamentoMgr_Moeda(pagamentoMgr_Valor(log, v, "BDVALORJUROS"));
    p.multa = pagamentoMgr_Moeda(pagamentoMgr_Valor(log, v, "BDVALORMULTA"));
    p.desconto = pagamentoMgr_Moeda(pagamentoMgr_Valor(log, v, "BDVALORDESCONTO"));
    p.contaJuros = inteiro("BDCODTPLAJUROS");
    p.historicoJuros = inteiro("BDCODTPHIJUROS");
    p.contaMulta = inteiro("BDCODTPLAMULTA");
    p.historicoMulta = inteiro("BDCODTPHIMULTA");
    p.contaDesconto = inteiro("BDCODTPLADESCONTO");
    p.historicoDesconto = inteiro("BDCODTPHIDESCONTO");
    return p;
}

} // namespace

// Copies the current row. A closed or empty data set gives a default TPagamentoParcela, so callers
// that need a real payment must check for one first, as RealizaContabilizacao does.
TPagamentoParcela TPagamentoParcela::Le(const TDAOFactory &m)
{
    TPagamentoParcela p;
    if (!m.Active() || m.IsEmpty())
        return p;
    p.empresa = pagamentoMgr_Inteiro(m.FN("BDCODEMP"));
    // The key is 64-bit: pagamentoMgr_Inteiro would narrow it to int.
    p.chave = m.FN("BDCHAVE").IsNull() ? 0 : m.FN("BDCHAVE").AsInteger();
    p.ordem = pagamentoMgr_Inteiro(m.FN("BDORDEMPAR"));
    p.data = m.FN("BDDATAPGTO").AsDate();
    p.valor = m.FN("BDVALOR").AsCurrency();
    p.juros = m.FN("BDVALORJUROS").AsCurrency();
    p.multa = m.FN("BDVALORMULTA").AsCurrency();
    p.desconto = m.FN("BDVALORDESCONTO").AsCurrency();
    p.contaJuros = pagamentoMgr_Inteiro(m.FN("BDCODTPLAJUROS"));
    p.historicoJuros = pagamentoMgr_Inteiro(m.FN("BDCODTPHIJUROS"));
    p.contaMulta = pagamentoMgr_Inteiro(m.FN("BDCODTPLAMULTA"));
    p.historicoMulta = pagamentoMgr_Inteiro(m.FN("BDCODTPHIMULTA"));
    p.contaDesconto = pagamentoMgr_Inteiro(m.FN("BDCODTPLADESCONTO"));
    p.historicoDesconto = pagamentoMgr_Inteiro(m.FN("BDCODTPHIDESCONTO"));
    return p;
}

// Built on the first call, so the name is ready whenever a constructor asks for it, even during
// static initialization.
const QString &TZORV_EMP_TLAN_AUTOPARPGTOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMP_TLAN_AUTOPARPGTO");
    return t;
}

TZORV_EMP_TLAN_AUTOPARPGTOMGR::TZORV_EMP_TLAN_AUTOPARPGTOMGR(QObject *owner, const QString &dataModuleName,
                                                             const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMP_TLAN_AUTOPARPGTOMGR *TZORV_EMP_TLAN_AUTOPARPGTOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString ds = QString::fromLatin1(kPagamentoTemplate);
    // Without the framework's modules (a core run) the manager fetches
    // every row at once.
    const QString dm = TDataModule::ComTemplate(frameworkDataModule(editing), ds);
    // The data set name goes along only when a data module was found; otherwise both names are
    // empty.
    return new TZORV_EMP_TLAN_AUTOPARPGTOMGR(owner, dm, dm.isEmpty() ? QString() : ds);
}

bool TZORV_EMP_TLAN_AUTOPARPGTOMGR::SelectCadastro(int empresa, qint64 chave, int ordem)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTOPARPGTO "
                               "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDORDEMPAR = ?"),
                eaNone, false, {empresa, chave, ordem});
    return !IsEmpty();
}

// Starts from the instalments and left-joins the payments, so an unpaid instalment still yields a
// row. BDVALOR is the instalment's amount here and BDVALORPGTO the amount paid: an instalment of
// 100 settled with 107 shows 100 and 107. GetLinha on such a row would therefore take the original
// amount as the payment's valor.
void TZORV_EMP_TLAN_AUTOPARPGTOMGR::SelectConsulta(int empresa, qint64 chave)
{
    // BDVALORPGTO is an alias made by this query, so its type is declared before the query opens
    // the data set.
    SetFieldType(QStringLiteral("BDVALORPGTO"), FieldType::Currency);
    CommandText(QStringLiteral("SELECT P.BDCODEMP, P.BDCHAVE, P.BDORDEMPAR, P.BDDATA, G.BDDATAPGTO, P.BDVALOR, "
                               "G.BDVALOR AS BDVALORPGTO, "
                               "G.BDVALORJUROS, G.BDCODTPLAJUROS, G.BDCODTPHIJUROS, "
                               "G.BDVALORMULTA, G.BDCODTPLAMULTA, G.BDCODTPHIMULTA, "
                               "G.BDVALORDESCONTO, G.BDCODTPLADESCONTO, G.BDCODTPHIDESCONTO "
                               "FROM ZORV_EMP_TLAN_AUTOPAR P "
                               "LEFT JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP "
                               "AND G.BDCHAVE = P.BDCHAVE AND G.BDORDEMPAR = P.BDORDEMPAR "
                               "WHERE P.BDCODEMP = ? AND P.BDCHAVE = ? ORDER BY P.BDORDEMPAR"),
                eaNone, false, {empresa, chave});
}

// Unlike SelectConsulta, this reads the payment table alone: unpaid instalments do not appear and
// BDVALOR is the amount paid.
void TZORV_EMP_TLAN_AUTOPARPGTOMGR::SelectParcelas(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVE = ? "
                               "ORDER BY BDORDEMPAR"),
                eaNone, false, {empresa, chave});
}

// An unmet precondition gives false without a message, while exceptions from the posting pass
// through to the caller. A company already set on FProvisaoDAO is kept; just a zero is replaced.
bool TZORV_EMP_TLAN_AUTOPARPGTOMGR::RealizaContabilizacao(bool mostraMensagem)
{
    // Only a stored payment posts: the posting reads it from the table.
    if (!FProvisaoDAO || !Active() || IsEmpty() || GetState() == sdInsertDAO || UpdatesPending())
        return false;
    const TPagamentoParcela p = GetLinha();
    // The audit record of the run goes to the payment's company.
    if (FProvisaoDAO->FEmpresa == 0)
        FProvisaoDAO->FEmpresa = p.empresa;
    const bool contabilizou = FProvisaoDAO->ContabilizaPagamento(p.empresa, p.chave, p.ordem);
    if (contabilizou && mostraMensagem)
        DlgInfOk(QString::fromUtf8(lancauto::msg::SucessoContabilizacao()));
    return contabilizou;
}

// Checks the sum first, then interest, discount and fine, each with its account before its
// history. An extra amount of zero needs neither code.
QString TZORV_EMP_TLAN_AUTOPARPGTOMGR::ValidaPagamento(const TPagamentoParcela &p, Currency valorOriginal)
{
    // The comparison is exact. With an original value of 100, interest 5 and a fine of 2, the
    // payment must be 107; with a discount of 10 alone it must be 90.
    if (p.valor != valorOriginal + p.juros + p.multa - p.desconto)
        return MsgNaoFecha;
    if (p.juros > Currency() && p.contaJuros <= 0)
        return MsgContaJuros;
    if (p.juros > Currency() && p.historicoJuros <= 0)
        return MsgHistoricoJuros;
    if (p.desconto > Currency() && p.contaDesconto <= 0)
        return MsgContaDesconto;
    if (p.desconto > Currency() && p.historicoDesconto <= 0)
        return MsgHistoricoDesconto;
    if (p.multa > Currency() && p.contaMulta <= 0)
        return MsgContaMulta;
    if (p.multa > Currency() && p.historicoMulta <= 0)
        return MsgHistoricoMulta;
    return QString();
}

// Takes the connection as a parameter so that ChangesApplying can read through the one doing the
// write. A null parcela turns the call into an existence test, and when nothing is found *parcela
// stays untouched.
bool TZORV_EMP_TLAN_AUTOPARPGTOMGR::LeParcela(Connection &c, int empresa, qint64 chave, int ordem,
                                              TParcelaAutomatica *parcela)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                                            "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDORDEMPAR = ?"),
                             {empresa, chave, ordem});
    if (!q.next())
        return false;
    if (parcela) {
        parcela->ordem = q.value(0).toInt();
        // Ten characters are the yyyy-mm-dd part, so a time after it is dropped before parsing.
        // Text that does not parse gives an invalid QDate.
        parcela->data = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
        // Raw units, as pagamentoMgr_Moeda reads integers, so both sides of the comparison in
        // ValidaPagamento share one scale.
        parcela->valor = Currency::fromRaw(q.value(2).toLongLong());
    }
    return true;
}

void TZORV_EMP_TLAN_AUTOPARPGTOMGR::PreparaGravacao(int empresa)
{
    // Amounts left empty are stored as zero (the columns take no null).
    for (const char *campo : {"BDVALOR", "BDVALORJUROS", "BDVALORMULTA", "BDVALORDESCONTO"})
        if (FN(campo).IsNull())
            FN(campo).SetAsCurrency(Currency());
    const int planoContas = TEmpresasMGR::GetCodigoPlanoContas(this, empresa);
    const int planoHistoricos = TEmpresasMGR::GetCodigoPlanoHistoricos(this, empresa);
    // A code that is not positive is stored as null instead of 0.
    FN("BDCODPLAPADRAO").SetValue(planoContas > 0 ? QVariant(planoContas) : QVariant());
    FN("BDCODHIST").SetValue(planoHistoricos > 0 ? QVariant(planoHistoricos) : QVariant());
}

// Throws at the first refused payment, leaving the later changes of the log unexamined. Deletions
// are skipped because they write no amounts to check.
void TZORV_EMP_TLAN_AUTOPARPGTOMGR::ChangesApplying(Connection &c, const ChangeLog &log)
{
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete)
            continue;
        const TPagamentoParcela p = pagamentoMgr_DaAlteracao(log, ch.newValues);
        TParcelaAutomatica parcela;
        if (!LeParcela(c, p.empresa, p.chave, p.ordem, &parcela))
            throw EPagamentoParcelaRecusado(MsgParcelaInexistente);
        // Uses the value just read from the table, not the one a screen may have loaded earlier.
        const QString recusa = ValidaPagamento(p, parcela.valor);
        if (!recusa.isEmpty())
            throw EPagamentoParcelaRecusado(recusa);
    }
}

} // namespace zorv
