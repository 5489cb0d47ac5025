#pragma once
// The closing of the result accounts (the year-end "zeramento") and its
// record, ZORV_EMPRESAS_TENCEXE (one row per closing and company).
//
// EncerrarExercicio closes one period in one book for the company of the
// parameters and the branches given (the head office included):
//
//  - the accounts closed are every analytic account whose classification
//    begins with the classification of an account of ContasZerar (a title
//    stands for its whole subtree, an analytic account for itself);
//  - each one's balance on DataFinal (all history up to that day) is read
//    per participant and per cost centre from the kept balances of the
//    book pass (Contabilizacao 1: books 0+1, 2: books 0+2); FormaAntiga
//    sums the entries and splits instead, and must come to the same;
//  - type-10 entries of that book dated DataLancamento bring every balance
//    to zero against the counterpart account Conta: with Contrapartida each
//    entry has both sides, without it the closed accounts get single-sided
//    entries and the counterpart one entry per side with the totals. The
//    part of a balance kept on a cost centre is zeroed with a split of that
//    centre, the part without centre with none;
//  - with Transferencia the result carried to the counterpart moves, dated
//    DataTransferenc, to Lucro (profit) or from Prejuizo (loss) by type-12
//    entries; with ConsolidarResult once, in the head office, for the sum
//    of the companies closed in the call;
//  - every entry carries the closing's key in BDCHAVEZER and one SPED
//    transaction per company and date; one closing row per company that had
//    something to zero keeps every option.
//
// Everything is posted through TLancamentoMGR::LancarLote (kept balances,
// locks, period checks, audit) and joins the caller's transaction: a run
// that fails leaves nothing behind once the caller rolls back.

#include "platform/db/TDAOFactory.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace zorv {

class TInconsistencias_QZM;
class TSQLMGR;
class TVerificadorBloqueio;

// The options of one closing as the screen fills them. Dates are texts
// "MM/DD/YYYY"; codes 0 mean none.
struct TParametrosTelaEnc {
    int Matriz = 0;
    int PlanoCentroCusto = 0, PlanoHistorico = 0, PlanoContas = 0;
    QString DataInicial, DataFinal, DataLancamento;
    int Conta = 0, Historico = 0;
    QString Complemento, Lote;
    bool Contrapartida = false, Transferencia = false;
    QString DataTransferenc;
    int Lucro = 0, Prejuizo = 0, HistoricoTrans = 0;
    QString ComplementoTrans, LoteTrans;
    int Contabilizacao = 1;       // 1 fiscal, 2 corporate
    QString ContasZerar;          // "10,11,25"
    int ReferenciaEmpresa = 0;
    bool FormaAntiga = false, ConsolidarResult = false;
    int CodigoPreparacao = 0, PlanoOnline = 0, TipoPreparacao = -1;
    int Empresa = 0;              // the company on the screen (0: Matriz)
};

class TEncExercicioMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();   // "ZORV_EMPRESAS_TENCEXE"

    explicit TEncExercicioMGR(QObject *owner, const QString &dataModuleName = QString(),
                              const QString &dataSetName = QStringLiteral("tbTENCEXE"));
    ~TEncExercicioMGR() override;

    // Over the query template when its data module exists (the closings are
    // written by EncerrarExercicio, not through the dataset), else none.
    static TEncExercicioMGR *CreateMgr(QObject *owner, bool editing = false);

    TParametrosTelaEnc ParametrosTela;
    bool FIsGLUVO = false;          // driven by the unattended task
    int FChaveZeramento = 0;        // the closing under way (0 none)
    QString FChavesZeramento;       // keys of the closings made, "12,13"

    // The screen's lock answerer (not owned): the counterpart and transfer
    // accounts are asked on their entry dates before anything is written.
    void SetBloqueioLancamento(TVerificadorBloqueio *bloqueio) { m_bloqueio = bloqueio; }

    // The accounts offered for closing: fields CONTA, BDCTALON, BDNOMCTA,
    // BDTIPCTA, in classification order. By default the top title of each
    // result group (04 Receitas, 05 Despesas, 09 Outros) of the company's
    // chart; todasTitulos: every title account of those groups. The
    // returned manager belongs to owner. referencia is accepted (the chart
    // is the company's).
    TSQLMGR *getContasPlanoContasZeramento(QObject *owner, int empresa, int referencia, bool todasTitulos);

    // One closing with ParametrosTela (see the top of this file). filiais:
    // the companies ticked (head office included); empty: Empresa (or
    // Matriz). Returns true when some account was zeroed. Problems of the
    // options go to inc as error lines (nothing posted for that company);
    // database and entry-store errors are raised. Joins the caller's
    // transaction. contasUnicas is accepted: ContasZerar is always read by
    // classification prefix.
    bool EncerrarExercicio(TInconsistencias_QZM *inc, const QList<int> &filiais, bool contasUnicas);

    // After a run: lines about the counterpart account's referential group
    // (unmapped, or mapped to a group other than equity or "others").
    void ValidaContaReferencial(TInconsistencias_QZM *inc);

    // Splits of entries in the period and book (1: books 0+1, 2: 0+2, 0:
    // any) whose cost-centre plan is not the company's current one.
    bool TemRateioOutroPlanoCentroCusto(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro);
    // Removes every split of the companies' entries in the period and book
    // through the entry store (kept balances follow); returns how many.
    // Joins the caller's transaction.
    int LimpaRateiosCentroCusto(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro);

    // --- query and undo (TEncExercicioMGR_Exclusao.cpp) ------------------------------
    TComandoSql GetConsultaZeramento(const QList<int> &empresas) const;
    bool ExisteExportacaoSped(QObject *tela, int empresa, const QDate &ini, const QDate &fim);
    // The branches' closings in the period: (company, key).
    QList<QPair<int, qint64>> EncerramentosFiliaisNoPeriodo(int empresa, const QDate &ini, const QDate &fim);
    // Undoes the closings whole in one transaction; returns how many.
    int ExcluirEncerramentos(const QList<QPair<int, qint64>> &encerramentos, const QStringList &linhasLog);

    // Test hook: called after each batch of entries posted.
    void SetAposLote(std::function<void()> f) { m_aposLote = std::move(f); }
    // Entries per batch handed to the entry store (tests make it small).
    void SetTamanhoLote(int n) { m_tamanhoLote = n > 0 ? n : 5000; }

    // A date of the parameters, "MM/DD/YYYY" (ISO "yyyy-MM-dd" accepted
    // too) into a date; null when invalid.
    static QDate DataParametro(const QString &texto);

private:
    TVerificadorBloqueio *m_bloqueio = nullptr;
    std::function<void()> m_aposLote;
    int m_tamanhoLote = 5000;
};

} // namespace zorv
