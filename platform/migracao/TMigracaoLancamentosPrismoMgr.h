#pragma once
// TMigracaoLancamentosPrismoMgr: migrates the books of the older product
// line into this product, company by company, for one migration definition
// (TParametrosTela), and, when asked, its participant base.
//
// What it reads of the older line, always through TTabelaLinhaAntiga (the
// Paradox table or its ";" twin, names in any case):
//
//   Company folder: <DirEmpZorvanta>/<BDCODCONTABIL as %.4d>, where
//   BDCODCONTABIL and BDCODFILIAL come from the company mapping
//   ZORV_TPREP_DEPARA_EMPRESAS of the company being migrated.
//
//   Entries: table "TLAN" + BDCODFILIAL as %.4d in the company folder, one
//   record per entry (a single debit/credit pair):
//     bdCHAVE     I  the entry's key in the older line (unique per table)
//     bdDATA      D  entry date
//     bdDEBITO    I  debit account code of the older chart (null: none)
//     bdCREDITO   I  credit account code of the older chart (null: none)
//     bdVALOR     N  amount (two decimals)
//     bdCODHIS    I  history code (kept as it is; null: none)
//     bdCOMPL     A  complement
//     bdLOTE      I  batch; the entries of one batch are posted together
//                    (null: the entry is a batch of its own)
//     bdCODTERD   I  participant of the debit (code of the TTERCEIRO base)
//     bdCODTERC   I  participant of the credit
//     bdCCDEBITO  I  cost centre of the debit (code of the older plan)
//     bdCCCREDITO I  cost centre of the credit
//     bdALTERADO  L  the older line changed the entry after it was created
//   Only bdCHAVE, bdDATA, bdDEBITO, bdCREDITO and bdVALOR are required; the
//   other fields may be absent from the table.
//
//   Participant base: table "TTERCEIRO" in DirBaseTolvena:
//     bdCODTER     I  participant code in the base
//     bdNOME       A  name
//     bdAPELIDO    A  short name
//     bdCNPJCPF    A  CNPJ or CPF (digits, with or without punctuation)
//     bdCLIENTE    L  is a customer
//     bdFORNECEDOR L  is a supplier
//     bdATIVO      L  is active (absent or null: active)
//
// A company run is one transaction, opened and closed by the migration
// handler (TTrataDeParaMigracaoLancamentos): the entries (posted only
// through TLancamentoMGR::LancarLote, type tlMigracaoContabil), the
// participants they create, one ZORV_TLAN_MIGRACAO row per source entry,
// the inconsistencies and the run row. A failure rolls the company back
// whole and leaves its run row alone with status 5 and the reason; the
// next company is migrated all the same.
//
// What a company run does:
// - a company without a company mapping, or (with cost centres) whose
//   cost-centre plan is not the definition's, is not performed (status 5,
//   the reason as its line);
// - the entries from MigrarPartirDe on are read in date order; with
//   ContabilizarFilalMatriz every "TLAN####" table of the company's folder
//   is read (its branches' entries are posted in the company), else only
//   its own branch's;
// - accounts and cost centres go through the handler's mappings; an
//   unmapped one leaves the entry out (ZORV_TLAN_MIGRACAO status 2 and its
//   line). Without "Utilizar centro de custo" an entry with cost centres is
//   posted without them only with LancSemCCNexil; otherwise it is left out
//   with its line;
// - with LancComParticipanes the participants (bdCODTERD/bdCODTERC, codes
//   of the TTERCEIRO base) are found here by CNPJ/CPF, else created; one the
//   base lacks leaves the entry out;
// - a batch (bdLOTE) whose debits and credits differ is left out whole
//   unless ImportarComDiferenca;
// - with ImplantarSaldoAnterior, one single-sided entry per source account
//   with a balance the day before MigrarPartirDe (debit for a debit
//   balance), dated that day, with the definition's history and complement
//   (its *variables* filled for that entry);
// - everything posted goes in one LancarLote (type tlMigracaoContabil); an
//   entry the older line marked bdALTERADO is recorded with status 3.
// BDEDITCHAVE is the entry's bdCHAVE ("<branch>/<bdCHAVE>" for another
// branch's table; "Saldo <account>" for an opening balance). The compare
// key (BDCHAVEORIGEM) is "<BDCODCONTABIL>/<BDCODFILIAL>/<bdCHAVE>" with the
// branch of the table read, and "<BDCODCONTABIL>/<BDCODFILIAL>/SALDO/
// <account>/<yyyy-mm-dd>" for an opening balance.
//
// Participant run (ImpClientesTolvena / ImpFornecedorTolvena), company 0:
// the base's customers and/or suppliers (only the active ones with
// SomentePartAtivos), each found here by CNPJ/CPF or created; one without a
// name or with a CNPJ/CPF that is neither 11 nor 14 digits is recorded as
// inconsistent (BDSTATUS 1) with its line.

#include "platform/migracao/MigracaoTipos.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zorv {

class Connection;
class TInconsistencias_QZM;

class TMigracaoLancamentosPrismoMgr : public QObject {
    Q_OBJECT
public:
    explicit TMigracaoLancamentosPrismoMgr(QObject *owner = nullptr);
    ~TMigracaoLancamentosPrismoMgr() override;

    static TMigracaoLancamentosPrismoMgr *CreateMgr(QObject *owner);

    void SetOwner(QObject *owner);
    // The companies to migrate, in order.
    void SetEmpresas(const QList<int> &empresas);
    // The same, from company code-search edits (their numeric value).
    void SetEmpresas(const QList<QObject *> &edits);
    void SetParametrosTela(const TParametrosTela &parametros);
    // Where the run-level lines go (who ran what, companies not performed);
    // optional.
    void SetInconsistencias_QZM(TInconsistencias_QZM *inconsistencias);
    // Tests; the default connection otherwise.
    void SetConexao(Connection *conexao);

    // Per company: the handler's IniciaMigracao … FinalizaMigracao around
    // the company's entries (and its opening balances); then, when the
    // definition asks for customers or suppliers, the participant run
    // (company 0). Never throws for a company's fault: that company ends
    // with status 5 and the next one goes on.
    void Execute();

private:
    struct Impl;
    Impl *d;
};

} // namespace zorv
