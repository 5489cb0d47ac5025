#pragma once
// TPLANO_PADRAO_ECD_I157MGR: the I157 preparations of a chart
// (TPLANO_PADRAO_ECD_I157) and what is read into them from a delivered ECD.
//
// GetImportacaoPlanoContas reads the file once (LeitorECD) and writes the
// header, the old accounts (PLANOS_TPLA_ECD_I157) and the old cost centres
// (CENTROS_TPCC_ECD_I157) in one transaction: a file that cannot be read
// writes nothing. GetImportacaoSaldosTransferencia loads the export's
// accounts manager with the balance items of the file. Values read from a
// file are always bound, never part of a statement.

#include "platform/db/TDAOFactory.h"

#include <QString>

namespace zorv {

class TPLANOS_TPLA_ECD_I157MGR;

class TPLANO_PADRAO_ECD_I157MGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "TPLANO_PADRAO_ECD_I157"

    TPLANO_PADRAO_ECD_I157MGR(QObject *owner, const QString &dataModuleName = QString(),
                              const QString &dataSetName = QString());
    static TPLANO_PADRAO_ECD_I157MGR *CreateMgr(QObject *owner, bool editing = false);

    // --- the headers -------------------------------------------------------------
    bool getExistePlano(int plano, int preparacao);
    bool getExistePlanoECD(int plano, int preparacao) { return getExistePlano(plano, preparacao); }
    // The preparation has a cost-centre plan.
    bool getPlanoCentroCusto(int plano, int preparacao);
    // The cost-centre plan of the preparation; 0 when none.
    int GetCodigoCentroCusto(int plano, int preparacao);
    // Another preparation of the chart (not ignorar) has that name.
    bool getExisteNome(int plano, const QString &nome, int ignorar);
    // The code of the chart's last preparation; 0 when none.
    int getUltimoRegistro(int plano);
    // The next free code of the chart.
    int getProximoCodigo(int plano);
    // The file of the preparation; empty when it does not exist.
    static QString getArquivo(QObject *owner, int plano, int preparacao);
    // Removes the preparation with its old accounts, cost centres and mapping.
    static void deleteUltimoRegistro(QObject *owner, int plano, int preparacao);

    // --- reading a delivered file -----------------------------------------------
    // Whether the file is unfit for a preparation; the reason is shown
    // through the dialog service (a warning) and the answer is true: the
    // file does not exist or cannot be read, has no closing record 9999
    // (incomplete), is not signed (exigeAssinatura), has no balance period
    // I150 (exigeSaldos), or has no result balances I355 (exigeEncerramento).
    static bool GetArquivoInconsistente(QObject *owner, const QString &arquivo, bool exigeAssinatura = true,
                                        bool exigeSaldos = true, bool exigeEncerramento = false);
    // Whether the file is unfit for a preparation with cost centres (it has
    // no cost centre I100); the reason is shown and the answer is true.
    static bool GetArquivoInconsistenteCC(const QString &arquivo);

    // Reads the delivered file into the preparation (chart, code): new
    // (novo) writes the header when it does not exist yet (with nome, or the
    // file's name), replaces the old accounts and cost centres and records
    // the file and cost-centre plan; not new refreshes only the balances of
    // the old accounts already there (the stored file name does not change).
    // Old accounts: every I050 account with its physical classification,
    // kind, ECD group and superior; balances: the closing balances of the
    // file's last I150 period (fields 8 and 9), summed per account over its
    // cost centres and, for synthetic accounts, over the accounts under
    // them. Old cost centres: I100. Answers false, after showing why through
    // the dialog service, when the file was not taken; then nothing is
    // written.
    bool GetImportacaoPlanoContas(int plano, int preparacao, const QString &arquivo, QObject *owner, bool novo,
                                  int planoCentroCusto, const QString &nome = QString());

    // Loads into the export's accounts manager (contas) the balance items of
    // the file: one per old account and old cost centre of the last I150
    // period (closing balance, fields 8 and 9), replacing the items it held,
    // and remembers the file. The preparation must exist in the company's
    // chart. formaEscrituracao, filiais and contabilizacao are carried (the
    // items do not depend on them). Answers false, after showing why, when
    // nothing was loaded.
    static bool GetImportacaoSaldosTransferencia(const QString &formaEscrituracao, int preparacao,
                                                 const QString &filiais, int empresa, const QString &arquivo,
                                                 QObject *owner, TPLANOS_TPLA_ECD_I157MGR &contas,
                                                 int contabilizacao);
};

} // namespace zorv
