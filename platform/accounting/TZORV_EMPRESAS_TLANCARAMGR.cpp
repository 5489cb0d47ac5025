/*
 * Moves one side of a complete entry to another company of the same group and records the pair in
 * ZORV_EMPRESAS_TLANCARA. SetLancamentoEntreEmpresas posts the counterpart, clears the moved side
 * of the origin and writes the link in one transaction. DeleteLancamentoEntreEmpresas follows that
 * link from the origin to remove the counterpart. The GetLancado queries load the matching links
 * into this manager's own dataset, so each call replaces the rows of the one before.
 */
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// Turns zero and negative codes into NULL, so a link row has no account or third party 0.
QVariant nuloSeZero(qint64 v) { return v > 0 ? QVariant(v) : QVariant(); }

} // namespace

const QString &TZORV_EMPRESAS_TLANCARAMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TLANCARA");
    return t;
}

TZORV_EMPRESAS_TLANCARAMGR::TZORV_EMPRESAS_TLANCARAMGR(QObject *owner, const QString &dataModuleName,
                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMPRESAS_TLANCARAMGR *TZORV_EMPRESAS_TLANCARAMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_EMPRESAS_TLANCARA");
    return new TZORV_EMPRESAS_TLANCARAMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// The pair is bound twice because the entry may be the origin or the counterpart. The links found
// stay loaded in the dataset for the caller to read.
bool TZORV_EMPRESAS_TLANCARAMGR::GetLancadoEntreEmpresas(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLANCARA WHERE (BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?) "
                               "OR (BDCODEMPDESTINO = ? AND BDCHAVELANDESTINO = ?)"),
                eaNone, false, {empresa, chave, empresa, chave});
    return !IsEmpty();
}

bool TZORV_EMPRESAS_TLANCARAMGR::GetLancadoEntreEmpresasDestino(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLANCARA WHERE BDCODEMPDESTINO = ? AND BDCHAVELANDESTINO = ?"),
                eaNone, false, {empresa, chave});
    return !IsEmpty();
}

bool TZORV_EMPRESAS_TLANCARAMGR::GetLancadoEntreEmpresasOrigem(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLANCARA WHERE BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?"),
                eaNone, false, {empresa, chave});
    return !IsEmpty();
}

bool TZORV_EMPRESAS_TLANCARAMGR::DebitoCreditoEmpresas(int empresa, qint64 chave)
{
    return GetLancadoEntreEmpresas(empresa, chave);
}

// Gives a cost centre only when the side has exactly one row. One row with centre 7 returns 7;
// rows with 7 and 9 return 0, as does no row, so 0 means there is no single centre.
int TZORV_EMPRESAS_TLANCARAMGR::GetCC100(int empresa, qint64 chave, int debCre)
{
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT BDCODTPCC FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = ?"),
                             {empresa, chave, debCre});
    int centro = 0;
    int linhas = 0;
    while (q.next()) {
        centro = q.value(0).toInt();
        if (++linhas > 1)
            return 0;
    }
    return linhas == 1 ? centro : 0;
}

qint64 TZORV_EMPRESAS_TLANCARAMGR::SetLancamentoEntreEmpresas(int empresa, int filial, qint64 chave, int debCre)
{
    // The code below treats whatever is not 0 as credit in most choices, so other values must stop
    // here.
    if (debCre != 0 && debCre != 1)
        throw ELancamento(QStringLiteral("O lado do lançamento na filial deve ser 0 (débito) ou 1 (crédito)."));
    Connection &c = GetConnection();
    // The tests run left to right, so the head offices are compared only for a branch that exists
    // and differs from the origin's company.
    if (filial <= 0 || filial == empresa || !TEmpresasMGR::fExisteEmpresa(this, filial) ||
        TEmpresasMGR::GetCodigoMatriz(this, filial) != TEmpresasMGR::GetCodigoMatriz(this, empresa))
        throw ELancamento(QStringLiteral("A empresa %1 não é uma filial do grupo da empresa %2.").arg(filial).arg(empresa));
    // Looks at both ends of the links, so an entry that is itself a counterpart cannot be moved
    // on, and an origin cannot be split twice.
    if (!Sql::scalar(c,
                     QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLANCARA WHERE (BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?) "
                                    "OR (BDCODEMPDESTINO = ? AND BDCHAVELANDESTINO = ?)"),
                     {empresa, chave, empresa, chave})
             .isNull())
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 já foi lançado entre empresas.").arg(chave).arg(empresa));

    Transaction tx(c);
    // This manager has no owner, so it is given the connection of tx explicitly; its reads and its
    // later Post and Commit then belong to the same transaction. The other managers below are set
    // up likewise.
    TLancamentoMGR origem(nullptr);
    origem.SetConnection(&c);
    origem.SetEmpresaLog(GetEmpresaLog());
    origem.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone, false,
                       {empresa, chave});
    if (origem.IsEmpty())
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 não existe.").arg(chave).arg(empresa));
    const int debito = int(origem.FN("BDDEBITO").AsInteger());
    const int credito = int(origem.FN("BDCREDITO").AsInteger());
    // One account leaves and the other stays, so with only one of them an entry would be left
    // without any account.
    if (debito <= 0 || credito <= 0)
        throw ELancamento(QStringLiteral("O lançamento %1 precisa das contas a débito e a crédito para ser lançado na filial.")
                              .arg(chave));
    // These names come from fixed literals. centroCol is later joined into the UPDATE text, since
    // a column name cannot be bound as a parameter.
    const QString contaCol = debCre == 0 ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO");
    const QString terceiroCol = debCre == 0 ? QStringLiteral("BDCODTERCEIROD") : QStringLiteral("BDCODTERCEIROC");
    const QString centroCol = debCre == 0 ? QStringLiteral("BDCCD") : QStringLiteral("BDCCC");
    const int conta = debCre == 0 ? debito : credito;
    const int terceiro = int(origem.FN(terceiroCol).AsInteger());

    // The counterpart: the moved side, everything else as in the origin.
    Lancamento l;
    l.empresa = filial;
    l.data = origem.FN("BDDATA").AsDate();
    (debCre == 0 ? l.debito : l.credito) = conta;
    (debCre == 0 ? l.terceiroDebito : l.terceiroCredito) = terceiro;
    l.valor = origem.FN("BDVALOR").AsCurrency();
    l.contabilizacao = int(origem.FN("BDCONTABILIZACAO").AsInteger());
    // The counterpart gets the branch entry type instead of the origin's type.
    l.tipoLancamento = TTiposLancamentos::getCodigoTipoLancamento(tlLancamentoFilial);
    l.plano = int(origem.FN("BDCODPLAPADRAO").AsInteger());
    l.planoHistorico = int(origem.FN("BDCODHIST").AsInteger());
    l.historico = int(origem.FN("BDCODTPHI").AsInteger());
    l.complemento = origem.FN("BDCOMPL").AsString();
    l.documento = origem.FN("BDDCTO").AsString();
    // Both halves carry the same transaction number.
    l.transacao = origem.FN("BDTRANSACAO").AsInteger();
    // Must run before the block below deletes these splits. Splits of the side that stays are not
    // copied.
    for (const ImagemRateio &r : TLancamentoMGR::LerRateios(c, empresa, chave))
        if (r.debCre == debCre)
            l.rateios.push_back(RateioCentroCusto{r.debCre, r.centro, r.tpcc, r.valor, 0.0});

    // The splits of the moved side leave the origin first (their kept
    // balances with them), then the side itself.
    {
        TLancamentoCentroCustoMGR rateios(nullptr, QString(), QStringLiteral("tbTLCC"));
        rateios.SetConnection(&c);
        rateios.getConsultaRateio(empresa, chave, debCre);
        // The row after a deleted one becomes the first, so the loop goes back to the start until
        // the set is empty.
        while (!rateios.IsEmpty()) {
            rateios.First();
            rateios.Delete();
        }
        if (rateios.UpdatesPending())
            rateios.Commit();
    }
    TLancamentoMGR destino(nullptr);
    destino.SetConnection(&c);
    destino.SetEmpresaLog(GetEmpresaLog());
    const qint64 novaChave = destino.Lancar(l);
    // These columns are not set on the Lancamento above, so they are copied once the new key is
    // known. origem must still hold its old values here: centroCol is cleared a few steps below.
    Sql::exec(c,
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDLOTE = ?, BDTRANFECHADA = ?, BDDATAEXTEMPORANEO = ?, "
                             "BDLANCAEXTEMPORANEO = ?, BDTIPOFCONT = ?, " ) +
                  centroCol + QStringLiteral(" = ? WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {origem.FN("BDLOTE").AsVariant(), origem.FN("BDTRANFECHADA").AsVariant(),
               Dialect::dateValue(origem.FN("BDDATAEXTEMPORANEO").AsDate()), origem.FN("BDLANCAEXTEMPORANEO").AsVariant(),
               origem.FN("BDTIPOFCONT").AsVariant(), origem.FN(centroCol).AsVariant(), filial, novaChave});
    // An entry with a long complement has BDCOMPL empty, so l.complemento alone would lose the
    // text. The plain INSERT relies on the new entry having no long row yet.
    const QString longo = Sql::scalar(c, QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                                      {empresa, chave})
                              .toString();
    if (!longo.isEmpty())
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLAN_COMPL (BDCODEMP, BDCHAVE, BDCOMPL) VALUES (?, ?, ?)"),
                  {filial, novaChave, longo});

    // Clears account, third party and centre of the moved side only after the values have been
    // used above. The amount and the other side stay.
    origem.Edit();
    origem.FN(contaCol).Clear();
    origem.FN(terceiroCol).Clear();
    origem.FN(centroCol).Clear();
    origem.Post();
    origem.Commit();

    // Only the columns of the moved side are filled. Moving credit 20 stores BDCREDITO 20 and
    // leaves BDDEBITO and BDCODTERCEIROD NULL.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANCARA (BDCODEMPORIGEM, BDCHAVELANORIGEM, BDCODEMPDESTINO, "
                             "BDCHAVELANDESTINO, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {empresa, chave, filial, novaChave, debCre == 0 ? nuloSeZero(conta) : QVariant(),
               debCre == 0 ? nuloSeZero(terceiro) : QVariant(), debCre == 1 ? nuloSeZero(conta) : QVariant(),
               debCre == 1 ? nuloSeZero(terceiro) : QVariant()});
    tx.commit();
    return novaChave;
}

// Takes the key of the origin; the key of a counterpart finds nothing and returns false. The
// origin's own entry is not changed here, so its moved side stays cleared.
bool TZORV_EMPRESAS_TLANCARAMGR::DeleteLancamentoEntreEmpresas(int empresa, qint64 chave)
{
    Connection &c = GetConnection();
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODEMPDESTINO, BDCHAVELANDESTINO FROM ZORV_EMPRESAS_TLANCARA "
                                            "WHERE BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?"),
                             {empresa, chave});
    if (!q.next())
        return false;
    const int destino = q.value(0).toInt();
    const qint64 chaveDestino = q.value(1).toLongLong();
    // The two values are already copied, so the result set is released before the deletes start on
    // the same connection.
    q.finish();
    Transaction tx(c);
    // The counterpart may already be gone; then just the link is removed and the result is still
    // true.
    if (!Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), {destino, chaveDestino})
             .isNull()) {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&c);
        mgr.SetEmpresaLog(GetEmpresaLog());
        mgr.Excluir(destino, chaveDestino);
    }
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLANCARA WHERE BDCODEMPORIGEM = ? AND BDCHAVELANORIGEM = ?"),
              {empresa, chave});
    tx.commit();
    return true;
}

} // namespace zorv
