#pragma once
// TLancamentoPlanilhaMGR: the entries of the entry templates
// (ZORV_PLANILHAS_TLAN; key template code BDCODPLANILHA + entry key BDCHAVE).
//
// A new entry whose key is empty (null or 0) gets its key from KeyService
// (kind "ZORV_PLANILHAS_TLAN", company = the template code) inside the
// Commit's transaction, so a rolled-back post hands out nothing and two
// users never get the same key; a key typed by the user moves the counter
// above it. The two side split managers (getCentroCusto) are aggregates:
// their rows are written and deleted with the entry in the same transaction.

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <QDate>

namespace zorv {

class Connection;

// The plans of a template (ZORV_BASE_TPLANILHAS): chart, histories plan and
// cost-centre plan (0 when the template has none).
struct TPlanosPlanilha {
    bool existe = false;
    int planoContas = 0;
    int planoHistoricos = 0;
    int planoCentros = 0;
};

class TLancamentoPlanilhaMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();     // "ZORV_PLANILHAS_TLAN"
    static const QString &TipoChave();  // the KeyService kind: "ZORV_PLANILHAS_TLAN"

    TLancamentoPlanilhaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);

    // On "tbTLancPlanilhas" of dmZorvantaEmpresas (edicao) or
    // dmZorvantaConsultaEmpresas; creates the debit and credit split
    // managers (in memory) and registers them as aggregates, debit first.
    static TLancamentoPlanilhaMGR *CreateMGR(QObject *owner, bool edicao);

    static TPlanosPlanilha PlanosPlanilha(Connection &c, int planilha);

    // Opens one template entry / all entries of a template in key order.
    bool getLancamento(int planilha, qint64 chave);
    void getLancamentos(int planilha);

    // Written into the current row before every post: the template's chart
    // and histories plan.
    void SetCODPLAPADRAO(int plano);
    void SetCODHIST(int plano);

    // Which side getCentroCusto exposes: 0 debit, 1 credit.
    void SetCentroCusto_DEBCRE(int lado);
    int GetCentroCusto_DEBCRE() const { return m_lado; }
    // The split manager of the selected side (an aggregate of this one),
    // opened on the current entry's rows of that side (empty for a new one).
    TLancamentoCCPlanilhaMGR *getCentroCusto();
    TLancamentoCCPlanilhaMGR *getCentroCustoDebito() const { return m_ccDeb; }
    TLancamentoCCPlanilhaMGR *getCentroCustoCredito() const { return m_ccCre; }
    // Re-opens both side managers on the current entry's rows.
    void CarregaCentrosCusto();

    // Whether the apportionment screen of a side should open by itself when
    // the value is left: the template has a cost-centre plan, the value is
    // above 0, the side has no split yet, and the account (in the template's
    // chart) asks for apportionment (BDCTARATEIO) or has a prepared
    // apportionment over the template's cost-centre plan in some company.
    // referencia: the month asked about (kept for the callers; templates
    // have no period).
    bool getRateios(int planilha, int referencia, qint64 chave, int conta, int lado, Currency valor);

    // After a confirmation: a side with a direct cost centre (codTpcc > 0)
    // has exactly one split row, of the entry's whole value, on it, written
    // in one transaction with the entry's stored value re-read inside it;
    // codTpcc 0 leaves the side's splits alone. The current row must be a
    // stored entry.
    void setCC100(int planoCentros, int codTpcc, int lado);

    // Current row.
    int GetCODPLANILHA() const;
    qint64 GetCHAVE() const;
    int GetDEBITO() const;
    int GetCREDITO() const;
    Currency GetVALOR() const;
    QDate GetDATA() const;
    QString GetFORMULA() const;

protected:
    void ChangesApplying(Connection &c, const ChangeLog &log) override;

private:
    TLancamentoCCPlanilhaMGR *m_ccDeb = nullptr;
    TLancamentoCCPlanilhaMGR *m_ccCre = nullptr;
    int m_lado = 0;
};

} // namespace zorv
