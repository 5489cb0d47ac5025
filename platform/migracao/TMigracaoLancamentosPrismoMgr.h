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
// The compare key of an entry (ZORV_TLAN_MIGRACAO.BDCHAVEORIGEM) is
// "<BDCODCONTABIL>/<BDCODFILIAL>/<bdCHAVE>".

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
