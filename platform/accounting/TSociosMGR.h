#pragma once
// TSociosMGR: the partners of a company as the payment processes see them
// (profit distribution and interest on equity): the grids' lists, the
// withholding rates, the readers of earlier payments and the two posting
// services.
//
// ---------------------------------------------------------------------------
// What a posted profit distribution leaves (SetLancamentoDistribuicaoLucros)
// ---------------------------------------------------------------------------
// The query, receipt and undo of distributions read these rows; keep them so.
//
// Per partner row with BDMOVIMENTO > 0, all entries of the company dated on
// the receipt date, BDCONTABILIZACAO = the book argument (1 fiscal,
// 2 corporate), type tlDistribuicaoLucros (47), BDCHAVEONLINE = the
// distribution key as text, the row's history (BDHISTORICO), complement
// (BDCOMPL) and document (BDDCTO), and one SPED transaction number shared by
// the partner's entries:
//   - a debit-only entry worth BDMOVIMENTO on BDDEBITO (else the distribution
//     account argument), participant BDTERDEB — the "division value" entry;
//   - credit-only entries, each only when its value is above 0:
//       net          BDCREDITO     else BDCODCTA,     participant BDTERCRE     else BDCODTER,     BDLIQUIDO
//       agreement    BDCREDITOCONV else BDCODCTACONV, participant BDTERCRECONV else BDCODTERCONV, BDCONVENIO + BDVAL_TOTAL_LANC
//       IRRF         bdCodIRRFCred else BDIRRETIDO,   BDIRRF
//       IR to compensate (asset) bdCodIRSocAtivo else BDIRACOMPENSAR, BDIRRFANT
//   - when BDLIQUIDO is negative (the IRRF is more than what is left to pay):
//     no net entry, and a debit-only entry worth -BDLIQUIDO on the
//     IR-to-compensate account: the IRRF the partner still owes, which is the
//     payment's BDVALORIRSEGUINTE.
//   So each partner's entries balance: debits = credits.
//
// TOL_ZORV_TDIST_LUCRO: one row per entry (BDCHAVE), BDVALOR = that entry's
// value, BDCODEMPSOC = the company. The partner's figures (BDVALORBASE =
// BDBASECALC, BDVALORIRRF, BDVALORCONV, BDVALORPLANSAU = BDVAL_TOTAL_LANC,
// BDVALORIRRFANT, BDVALORLIQ) are on the row of the division-value entry
// only, 0 on the partner's other rows: summing per partner never counts twice.
//
// EMPRESAS_TSOCCOTAS, row (company, partner, receipt month yyyymm) — created
// when missing with BDPERCCOTA/BDQTDCOTA/BDVALORCOTA of the quota in force —
// ADDED to: BDVALORDISTRIBLUCRO += BDMOVIMENTO, BDVALORIRRETIDO += BDIRRF,
// BDBASECALCULOIRRF += BDBASECALC, BDVALORCONVENIO += BDCONVENIO; BDCODREC,
// BDCODRECCONVENIO and BDCOMPENVIO set (0 → null).
//
// EMPRESAS_TSOCCOTAS_PGTO: one row per partner (next BDORDEM of the month):
// BDDATAPGTO receipt date, BDVALOR = BDMOVIMENTO, BDVALORIRRETIDO = BDIRRF,
// BDVALORIRSEGUINTE = max(0, -BDLIQUIDO), BDDISTLUCRO = the key.
//
// EMPRESAS_TSOCCOTAS_PGTO_IR: when BDIRRFANT > 0, the compensation is taken
// from the partner's earlier payments that still have something left (see
// IrrfACompensar), oldest first; one row per payment touched (next BDSEQ):
// BDVALCOMPENSADO = what was taken, BDVALACOMPENSAR = what that payment still
// has left afterwards, BDDISTLUCRO = the key.
//
// Recorded without posting (contabilizar false): PAR_ZORV_TDIST_LUCRO only,
// one row per partner row (BDVALOR = BDMOVIMENTO, BDPERVLR = BDPERSOC).
//
// ---------------------------------------------------------------------------
// What a posted interest on equity leaves (SetLancamentoJurosSobCap)
// ---------------------------------------------------------------------------
// Per row with BDBRUTO > 0, when posting: entries of type tlJurosSobCap (48)
// dated on the receipt date, book argument, BDCHAVEONLINE = the run's key as
// text, one SPED transaction per partner:
//   (a) debit the expense account, credit the partner's account (BDCREDITO
//       else BDJUROSSOBCAP; participant BDTERCRE else BDTERJUROSSOBCAP),
//       value BDBRUTO;
//   (b) when BDIRRF > 0: debit the partner's account (same participant),
//       credit the IRRF account, value BDIRRF — the DARF finds the withheld
//       tax as "the entry worth the IRRF with a credit account".
// TOL_ZORV_TJUROS_SOB_CAP: one row per entry. PAR_ZORV_TJUROS_SOB_CAP: one
// row per partner ALWAYS, posting or not (BDVALOR = BDBRUTO, BDPERVLR =
// BDPERSOC, BDIRRF). When posting, the quota row of the receipt month
// (created as above) gets BDVALORJUROSSOBCAP += BDBRUTO and
// BDVALORIRJUROSSOBCAP += BDIRRF.
//
// Both services join the caller's transaction (alone, they write all or
// nothing in their own) and raise ESociosLancamento on a failure, naming the
// partner ("Sócio 2 - Maria: …"); the caller's guard rolls back. A row whose
// figures do not balance (division value against net, agreement, health
// plan, IRRF and compensation) is refused the same way, never posted
// unbalanced. A row with neither history nor complement gets the complement
// "Recibo de distribuição de lucros para <name>" (interest on equity:
// "Juros sobre capital próprio de <name>"): SPED entries need one of them.

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace zorv {

class Connection;
class ClientDataSet;

// How a partner is taxed on what the company pays it.
enum TTipoSocio : int { tsPessoaFisica = 0, tsExterior = 1, tsPessoaJuridica = 2 };

// A posting of partners that could not be made (accounts missing, an entry
// refused): the message names the partner.
class ESociosLancamento : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class TSociosMGR : public TDAOFactory {
    Q_OBJECT
public:
    TSociosMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
               const QString &tableName = QString(), TDataBaseType dbType = dtFireBird,
               TTypePost typePost = tpMemory, const QString &keyField = QStringLiteral("BDCODSOC"));

    // A manager without template and without table: the grid's rows are
    // fetched at once and its edits stay in memory (nothing is applied).
    static TSociosMGR *CreateMgr(QObject *owner, bool editing = false, bool first0 = false);

    // --- the grids' lists ------------------------------------------------------
    // The distribution grid: every column of its data model, rows ordered by
    // partner code. Partners that left on or before dataInicial are left out
    // (a null date lists everyone). The name comes from the partner's
    // reference row in force at the manager's competence (GetCompentencia(),
    // yyyymm; 0: the latest). comCotas false: BDPERSOC 0; true: the quota of
    // the competence month (the quota row with the greatest BDREFCOTA <= that
    // month, else the partner's first; 0 competence: the latest).
    // Columns: BDCODSOC, BDNOMSOC, BDEXTERIORSOC, BDCODCID, BDCGCCEISOC,
    // BDPERSOC, BDCODCTA, BDCODCTACONV, BDCODTERCONV, BDCODTER, BDIRRETIDO,
    // BDIRACOMPENSAR, BDCODSOCFILTRO, BDMOVIMENTO, BDIRRF, BDCONVENIO,
    // BDLANCPLANSAU, BDIRRFANT, BDLIQUIDO, BDBASECALC, BDVAL_TOTAL_LANC,
    // BDDEBITO, BDCREDITO, BDCREDITOCONV, BDTERDEB, BDTERCRE, BDTERCRECONV,
    // BDHISTORICO, bdCodIRRFCred, bdCodIRSocAtivo, BDCOMPL, BDDCTO.
    void AbreSociosDistribuicao(int empresa, const QDate &dataInicial, bool comCotas);
    // The interest-on-equity grid, same rules, BDPERSOC always from the quotas.
    // Columns: BDCODSOC, BDNOMSOC, BDCGCCEISOC, BDEXTERIORSOC, BDCODCID,
    // BDTAXA, BDMOVIMENTO, BDPERSOC, BDBRUTO, BDIRRF, BDLIQUIDO,
    // BDTERJUROSSOBCAP, BDJUROSSOBCAP, BDDEBITO, BDCREDITO, BDCREDITOCONV,
    // BDTERDEB, BDTERCRE, BDTERCRECONV, BDHISTORICO, BDCOMPL, BDDCTO,
    // BDVAL_TOTAL_LANC, BDCODSOCFILTRO.
    void AbreSociosJurosSobCap(int empresa, const QDate &dataInicial);
    // The grid's dataset (the same as DataSet()).
    ClientDataSet *Socios();

    // --- rates -----------------------------------------------------------------
    // BDEXTERIORSOC or city 999999 → abroad; else a document of 18 characters
    // (a formatted CNPJ) → legal entity; else resident individual.
    static TTipoSocio TipoSocio(const QString &documento, bool exterior, int cidade);
    // The multiplier of the withholding on a distribution of `valor` in the
    // partner's month (10 % → 0.1000); 0 when nothing is withheld: company
    // abroad (city 999999), no rate row in force for the partner's kind on
    // the receipt date, valor not above the row's monthly threshold, rate 0.
    Currency RetornaTaxaIrrfSocioEmp(int cidadeEmpresa, int empresa, int socio, Currency valor, const QDate &dataRecibo);
    // The percent in force (15.0000, 17.5000) of ZORV_ALIQUOTA_IRRF_SOCIO;
    // tipo 0 distribution, 1 interest on equity; 0 when no row is in force.
    static Currency AliquotaIrrf(Connection &c, int tipo, int tipoSocio, const QDate &data);
    // The text of the first of the two that holds a non-null value, else padrao.
    static QString FirstOrDefault(const QVariant &campo1, const QVariant &campo2,
                                  const QString &padrao = QStringLiteral("null"));

    // --- readers of earlier payments -------------------------------------------
    // Sum of the partner's IRRF bases (TOL BDVALORBASE > 0) over the company's
    // distributions with a receipt date in [de, ate].
    Currency BasesAnteriores(int empresa, int socio, const QDate &de, const QDate &ate);
    // The IRRF carried from the partner's earlier payments (BDREFCOTA <=
    // mesRecibo, yyyymm): the SUM over the payments of what each still has to
    // compensate (no compensation yet: its BDVALORIRSEGUINTE; else the least
    // BDVALACOMPENSAR of its compensations).
    Currency IrrfACompensar(int empresa, int socio, int mesRecibo);
    // The dependants' amounts of a health-plan entry (0 unless company and
    // key are positive); socio > 0 limits it to the entry of that partner.
    Currency ValorLancamentosPlanoSaude(int empresa, int chave, int socio);

    // --- posting -----------------------------------------------------------------
    struct ResultadoLancamentoSocios {
        int lancamentos = 0;       // entries posted
        int socios = 0;            // partner rows handled
        qint64 primeiraChave = 0;  // the first entry's key (0: none)
    };
    // Both join the caller's transaction; `linhas` is the grid as the caller
    // filtered it: every visible row with a value (BDMOVIMENTO, BDBRUTO above
    // 0) is handled, the cursor and filter are left as they were. `ini`,
    // `fim`, `socios` and `reservado` are kept for the call's shape and
    // change nothing. Raise ESociosLancamento on failure. The header row
    // (ZORV_TDIST_LUCRO / ZORV_TJUROS_SOB_CAP, key `chave`) is the caller's
    // and must exist first: the link rows refer to it.
    ResultadoLancamentoSocios SetLancamentoDistribuicaoLucros(int empresa, const QDate &ini, const QDate &fim,
                                                             const QDate &recibo, int conta, const QString &socios,
                                                             int livro, ClientDataSet &linhas, bool reservado,
                                                             qint64 chave, int codRec, int codRecConvenio,
                                                             int compEnvio, bool contabilizar);
    ResultadoLancamentoSocios SetLancamentoJurosSobCap(int empresa, const QDate &ini, const QDate &fim,
                                                      const QDate &recibo, int contaDespesa, const QString &socios,
                                                      int livro, ClientDataSet &linhas, bool reservado, qint64 chave,
                                                      bool contabilizar, int contaIRRF);

private:
    void abreLista(const QString &sql, const QVariantList &params);
};

} // namespace zorv
