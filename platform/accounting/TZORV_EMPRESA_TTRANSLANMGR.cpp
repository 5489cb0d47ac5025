/*
 * Copies an accounting entry into another company and keeps the link between the two, so that the
 * transfer can be found from either side and undone from the origin. Writing and deleting entries
 * goes through a TLancamentoMGR set to this manager's own connection, while the link rows are
 * written directly; one transaction covers both. The getters depend on the row that getTransferido
 * opened, whereas setTransferencia and DeleteTransferido run their own queries and do not need it.
 */
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"

#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &TZORV_EMPRESA_TTRANSLANMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TRANSLAN");
    return t;
}

TZORV_EMPRESA_TTRANSLANMGR::TZORV_EMPRESA_TTRANSLANMGR(QObject *owner, const QString &dataModuleName,
                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMPRESA_TTRANSLANMGR *TZORV_EMPRESA_TTRANSLANMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_EMPRESAS_TRANSLAN");
    return new TZORV_EMPRESA_TTRANSLANMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_EMPRESA_TTRANSLANMGR::getTransferido(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TRANSLAN WHERE (BDCODEMP = ? AND BDCHAVE = ?) "
                               "OR (BDCODEMPREC = ? AND BDCHAVEREC = ?)"),
                eaNone, false, {empresa, chave, empresa, chave});
    return !IsEmpty();
}

// Like the three getters below, gives 0 when the dataset is closed or empty, so 0 means that there
// is no current pair; call getTransferido first.
int TZORV_EMPRESA_TTRANSLANMGR::GetCODEMP() const { return Active() && !IsEmpty() ? int(FN("BDCODEMP").AsInteger()) : 0; }
qint64 TZORV_EMPRESA_TTRANSLANMGR::GetCHAVE() const { return Active() && !IsEmpty() ? FN("BDCHAVE").AsInteger() : 0; }
int TZORV_EMPRESA_TTRANSLANMGR::GetCODEMPREC() const
{
    return Active() && !IsEmpty() ? int(FN("BDCODEMPREC").AsInteger()) : 0;
}
qint64 TZORV_EMPRESA_TTRANSLANMGR::GetCHAVEREC() const { return Active() && !IsEmpty() ? FN("BDCHAVEREC").AsInteger() : 0; }

qint64 TZORV_EMPRESA_TTRANSLANMGR::setTransferencia(int empresa, qint64 chave, int empresaRecebedora)
{
    Connection &c = GetConnection();
    // The code comparisons come first, so the company lookup runs only for a positive code other
    // than the origin's.
    if (empresaRecebedora <= 0 || empresaRecebedora == empresa || !TEmpresasMGR::fExisteEmpresa(this, empresaRecebedora))
        throw ELancamento(QStringLiteral("Empresa %1 inválida para receber a transferência do lançamento %2.")
                              .arg(empresaRecebedora)
                              .arg(chave));
    // Either side of a pair blocks a new transfer. If entry 50 of company 1 became entry 80 of
    // company 2, then both (1, 50) and (2, 80) are refused here, so copies cannot be chained.
    if (!Sql::scalar(c,
                     QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TRANSLAN WHERE (BDCODEMP = ? AND BDCHAVE = ?) "
                                    "OR (BDCODEMPREC = ? AND BDCHAVEREC = ?)"),
                     {empresa, chave, empresa, chave})
             .isNull())
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 já foi transferido.").arg(chave).arg(empresa));

    TLancamentoMGR mgr(nullptr);
    // Sharing the connection lets the copy fall under the transaction opened below, together with
    // its link row.
    mgr.SetConnection(&c);
    mgr.SetEmpresaLog(GetEmpresaLog());
    std::optional<Lancamento> origem = mgr.Ler(empresa, chave);
    if (!origem)
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 não existe.").arg(chave).arg(empresa));

    Transaction tx(c);
    // Whatever is not reset below is carried over from the origin entry.
    Lancamento copia = *origem;
    copia.empresa = empresaRecebedora;
    copia.chave = 0;
    copia.plano = 0;          // the receiving company's chart and history plan
    copia.planoHistorico = 0;
    copia.transacao = 0;      // transactions are numbered per group
    copia.lote = 0;           // the batch is a text: copied below
    copia.tipoLancamento = TTiposLancamentos::getCodigoTipoLancamento(tlTransferenciaEntreEmpresas);
    // Has to run before the two statements below, which need the new key. The update marks the
    // copy closed only when it has both accounts: debit 10 and credit 20 give 'TRUE', debit 10 and
    // credit 0 give 'FALSE'.
    const qint64 novaChave = mgr.Lancar(copia);
    // Columns the direct call does not carry.
    Sql::exec(c,
              QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDLOTE = (SELECT O.BDLOTE FROM ZORV_EMPRESAS_TLAN O "
                             "WHERE O.BDCODEMP = ? AND O.BDCHAVE = ?), BDTRANFECHADA = ? WHERE BDCODEMP = ? AND BDCHAVE = ?"),
              {empresa, chave, copia.debito > 0 && copia.credito > 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
               empresaRecebedora, novaChave});
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRANSLAN (BDCODEMP, BDCHAVE, BDCODEMPREC, BDCHAVEREC) VALUES (?, ?, ?, ?)"),
              {empresa, chave, empresaRecebedora, novaChave});
    tx.commit();
    return novaChave;
}

bool TZORV_EMPRESA_TTRANSLANMGR::DeleteTransferido(int empresa, qint64 chave, bool excluirCopia)
{
    Connection &c = GetConnection();
    // Looks at the origin side only: called with the key of a copy, it finds no row and answers
    // false.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODEMPREC, BDCHAVEREC FROM ZORV_EMPRESAS_TRANSLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {empresa, chave});
    if (!q.next())
        return false;
    const int recebedora = q.value(0).toInt();
    const qint64 chaveCopia = q.value(1).toLongLong();
    q.finish();
    Transaction tx(c);
    // The copy may already have been deleted on its own; then only the link is removed.
    if (excluirCopia &&
        !Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), {recebedora, chaveCopia})
             .isNull()) {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&c);
        mgr.SetEmpresaLog(GetEmpresaLog());
        mgr.Excluir(recebedora, chaveCopia);
    }
    // Without excluirCopia the copy stays as an entry with no link, and both entries can be
    // transferred again.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TRANSLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), {empresa, chave});
    tx.commit();
    return true;
}

} // namespace zorv
