#pragma once
// TZORV_EMPRESAS_TVINCTRANSACAOMGR: the runs that group entries into SPED
// transactions (ZORV_EMPRESAS_TVINCTRANSACAO, one row per run: BDCHAVEVINC,
// company, user, period, date and time of the run, BDTIPOVINC 0 automatic or
// 1 manual) and the grouping itself.
//
// Automatic grouping (GerarTransacoes, kind 0) of the entries of a company's
// period that have no transaction (with refazer, also those whose
// transaction lies wholly inside the period — entries of generated types
// keep theirs):
//  - an entry with both a debit and a credit account is a transaction of
//    its own, closed;
//  - the entries with one side only are grouped by date, book and
//    extemporaneous date; a group whose debits equal its credits becomes one
//    closed transaction; a group that does not balance becomes one open
//    transaction (BDTRANFECHADA 'FALSE'), so that it shows among the open
//    transactions for the user to put right.
// Every entry grouped gets the run's key in BDCHAVEVINC. Numbers come from
// TLancamentoMGR::GetTransacaoContabil of the head office. With consolidar
// the head office and its branches are grouped together (a group may then
// span companies). Everything runs in one database transaction: all or
// nothing.
//
// Manual grouping (kind 1) is the user's work on the transaction-link tree
// "TfrConsultaVincTranTreeView": GerarTransacoes opens it by class name
// through the launcher with [company edit, first date (TDateTime_QZM),
// last date, nil company list, branch selector or nil]; while that screen
// is not registered the launcher tells the user so.

#include "platform/db/TDAOFactory.h"

#include <QDate>
#include <QString>

namespace zorv {


class TZORV_EMPRESAS_TVINCTRANSACAOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_EMPRESAS_TVINCTRANSACAO"

    TZORV_EMPRESAS_TVINCTRANSACAOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template "tbZORV_EMPRESAS_TVINCTRANSACAO" of the module's editing
    // ("dmZorvantaEmpresas") or query ("dmZorvantaConsultaEmpresas") data
    // module when that exists, else without a template.
    static TZORV_EMPRESAS_TVINCTRANSACAOMGR *CreateMgr(QObject *owner, bool editing = false);

    // A new run key (n consecutive keys reserved; the first is returned).
    qint64 GetNovaChaveVinc(int n = 1);

    // Groups the entries of the company from dataInicial to dataFinal into
    // transactions (see above). owner: the screen that asks (owner of the
    // manual tree); empresa: the company; tipoVinculo 0
    // automatic, 1 manual; refazer: regroup the period's own transactions;
    // semMensagem: no message at the end (imports); consolidar: head office
    // and branches together; filiais: the branch selector handed to the
    // manual tree (may be null); reservado: kept for the callers (0).
    // Returns the number of transactions formed (0 in manual mode). The
    // automatic mode tells the user "n transação(ões) Sped gerada(s)." unless
    // semMensagem. An invalid period or company raises ELancamento.
    int GerarTransacoes(QObject *owner, int empresa, const QDate &dataInicial, const QDate &dataFinal, int tipoVinculo,
                        bool refazer, bool semMensagem, bool consolidar, QObject *filiais = nullptr,
                        int reservado = 0);

    // The link runs of the companies ("1,2,3"), newest first.
    bool Select_Consulta(const QString &empresas);

    // Whether an entry of the companies in the period has no transaction.
    bool GetLancamentoSemTransacao(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal);
    // The same for one book (1 fiscal, 2 corporate; entries of both books
    // count for either; 0 any book). TZORV_EMPRESAS_TVINCTRANSACAOMGR_Livro.cpp.
    bool GetLancamentoSemTransacao(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal,
                                   int contabilizacao);
};

} // namespace zorv
