#pragma once
// TContasPlanosMGR: the charts of accounts (PLANOS_TPLA) — finding accounts,
// reading their columns, walking classifications. The ledger and balance
// queries of the chart join this class as further operations on the same
// manager and its dataset.
//
// An account is the code BDCODTPLA within the chart BDCODPLAPADRAO, with a
// dotted classification BDCTALON whose level is its number of points plus
// one; BDTIPCTA is 0 for synthetic and 1 for analytic accounts, BDGRUPOCTA
// its group (0 assets, 1 liabilities, 2 equity, 3 and above results).
// Classifications order the chart as texts compared character by character
// ("1.1.02" before "1.1.10", "1.1" before "1.1.01"); charts write their
// segments with leading zeros so that this is the chart's order.
//
// The positioning operations open the manager's dataset on the account found
// and answer whether there was one; the getters read the current row (0 or
// empty when there is none). Class functions take an owner only to find
// their connection (see ConexaoDoDono).

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/RazaoParametros.h"
#include "platform/accounting/TDadosConsultaBalanceteMensal.h"
#include "platform/accounting/TContasPlanos.h"
#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;
class RazaoProdutor;
struct ComandoRazaoVideo;
struct ContraRazaoVideo;
struct RazaoVideoChave;
struct RazaoVideoNodo;
struct RazaoVideoParametros;
class TInconsistencias_QZM;

class TContasPlanosMGR : public TDAOFactory {
    Q_OBJECT
public:
    TContasPlanosMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                     const QString &tableName = QStringLiteral("PLANOS_TPLA"), TDataBaseType dbType = dtFireBird,
                     TTypePost typePost = tpTable, const QString &keyField = QString());

    // On the template "tbTPLA" of dmQZM (editing) or dmQZMConsulta.
    static TContasPlanosMGR *CreateMgr(QObject *owner, bool editing = false);

    // --- positioning -------------------------------------------------------------
    // The account of that code, or of that classification.
    bool getConta(int plano, int conta);
    bool getConta(int plano, const QString &classificacao);
    // The same account as getConta by code, opened for editing.
    bool Select_Edit(int plano, int conta);
    // The first and the last account of the chart.
    bool getFirst(int plano);
    bool getLast(int plano);
    // The first account of a group (getContaGrupo(plano, 0): the first asset account).
    bool getContaGrupo(int plano, int grupo);
    // The last account at or under a classification: a synthetic account's
    // last descendant, an analytic account itself.
    bool getLastCtaLon(int plano, const QString &classificacao);
    // One row per company of the list (BDCODEMPFILIAL, BDNOMEMP and the chart
    // BDCODPLAPADRAO valid at the month; 0: the current month), by code.
    bool GetPlanoContasEmpresas(const QList<int> &empresas, int referencia = 0);
    bool GetPlanoContasEmpresas(const QString &empresas, int referencia = 0);

    // --- the current account -----------------------------------------------------
    // The current row as a value (an empty account when there is none).
    TContasPlanos GetContaAtual() const;
    int GetCODPLAPADRAO() const;
    int GetCODTPLA() const;
    QString GetCTALON() const;
    QString GetNOMCTA() const;
    int GetPARTICIPANTE() const;
    int GetTIPCTA() const;
    int GetGRUPOCTA() const;

    // --- class functions ---------------------------------------------------------
    // One column of an account; null when the account does not exist. The
    // column is named in any case and must be one of ColunasConsultaveis():
    // any other name throws EDatabase before a statement is run.
    static QVariant GetCampoConta(QObject *owner, int plano, int conta, const QString &coluna);
    static const QStringList &ColunasConsultaveis();
    static bool GetExisteConta(QObject *owner, int plano, int conta);
    // A new manager (owned by owner) positioned on the account; its dataset is
    // empty when the account does not exist.
    static TContasPlanosMGR *GetContaDAO(QObject *owner, int plano, int conta);
    // BDTIPCTA of the account (1 analytic); -1 when it does not exist.
    static int getTipoConta(QObject *owner, int plano, int conta);
    // The classification one level up: "1.1.02.001" → "1.1.02"; "" for a
    // first-level classification.
    static QString GetNivelAcimaConta(const QString &classificacao);
    // The level of a classification: its number of points plus one (0 for "").
    static int GetNivelConta(const QString &classificacao);
    // Whether classificacao lies under (or is) titulo, level by level: the
    // same text, or titulo followed by a level separator ("4.1" takes
    // "4.1.02" but not "4.10"); never under an empty titulo.
    static bool ClassificacaoDentroDe(const QString &classificacao, const QString &titulo);
    // The classification of the nearest account of the chart above this
    // classification (a level with no account of its own is skipped); "" at
    // the top.
    static QString GetGrupoConta(QObject *owner, int plano, const QString &classificacao);
    // The classification under which a participant of a participant account
    // is reported: the account's classification, ".", and the participant's
    // code in nine digits. getClassificacaoParticipante(c, 1) and
    // (c, 999999999) bound every participant of the account.
    static QString getClassificacaoParticipante(const QString &classificacao, int participante);
    // The history and the complement as one text (TContasPlanosMGR_Complemento.cpp):
    // the long complement when given, else the short one, after the history
    // and a blank. A history written as a template ("*" in its text) was
    // filled into the complement, which then stands alone.
    static QString getHistoricoComplemento(const QString &prHistorico, const QString &prComplemento,
                                           const QString &prComplementoBlob);
    // Whether the chart has consolidated accounts (BDTIPCTA 2).
    static bool getPossuiContasConsolidadas(QObject *owner, int plano);

    // --- real-estate developments (TContasPlanosMGR_Incorporacao.cpp) ---------------
    // Whether a construction-progress process (the appropriation of revenue
    // and costs by the percentage of completion) has posted in the company
    // in the months refInicial..refFinal (yyyymm) on an account of the chart
    // at or under one of the classifications (a list joined by ","): such
    // months may not have their development accounts or dates rewritten, or
    // the process's figures would no longer match the books. The process's
    // entries are those that carry its run (BDCHAVEPROCEVOLUCOBRA).
    static bool getMovProcessoIncorp(QObject *owner, int plano, int empresa, int refInicial, int refFinal,
                                     const QString &classificacoes);
    static bool getMovProcessoIncorp(Connection &c, int plano, int empresa, int refInicial, int refFinal,
                                     const QStringList &classificacoes);

    // --- general ledger (TContasPlanosMGR_Razao.cpp) -----------------------------
    // Fills this manager's dataset with the ledger rows and answers whether
    // there are any. Per ledger (an account, split further by company with
    // detalharFilial or the print order by company, by participant with detalharParticipante or a CNPJ/CPF
    // grouping, by cost centre with detalharCentroCusto, by development and
    // unit when asked): one opening row (BDORDSALDO 0) and one row per entry
    // side touching the account in the period (BDORDSALDO 1), in the order
    // of BDORDEM then date, key and side. Opening balance: the kept balances
    // up to the month before the first date plus that month's entries before
    // it (all entries before it with real-estate detail, which is not kept).
    // The period filters (closing entries, entry types, reconciliation) act
    // on the period's rows, not on the opening balance.
    //
    // Columns: BDORDEM (text sort key of the ledger), BDORDSALDO, BDCODEMP
    // (the ledger's company: the branch with detalharFilial, else the
    // screen's), BDEMPRESA (the entry's company), BDCONTA, BDCLASSIFICACAO,
    // BDNOME_CONTA, BDGRUPOCONTA, BDCOD_TERCEIRO_CONTA, BDNOME_TERCEIRO,
    // BDCNPJPART, BDCODTPCC, BDEMPREENDIMENTO, BDUNIDIMOB, BDCHAVE, BDDATA,
    // BDREF (yyyymm), BDDEBCRE (0 debit side, 1 credit side), BDDCTO, BDLOTE,
    // BDTRANSACAO, BDCODHIST, BDCODTPHI, BDHISTORICO, BDCOMPL (the long
    // complement when the entry has one), BDHISTCOMPL, BDCONTRA (counterpart
    // account), BDDEBITO and BDCREDITO (one of them null), BDSALDOANTERIOR
    // and BDSALDO (before and after the row, as the account's nature reads
    // it: credit minus debit for groups 1 to 3), BDDC ("D", "C" or "" for the
    // side of the balance after the row), BDTIPOLAN, BDFILIAL, BDCONCILIADO
    // ('TRUE'/'FALSE' of the row's side), BDCONCILIACAOPENDENTE, BDCHAVEONLINE,
    // BDQTDAGRUPADOS (entries merged into a grouped row, 1 otherwise), and the
    // ledger's BDTOTALDEBITO, BDTOTALCREDITO and BDSALDOFINAL on every row.
    //
    // Throws ERazao for a list argument that is not a list of integers, a
    // missing or reversed period; EDatabase for database errors.
    bool getRazao(QObject *owner, const RazaoParametros &p);
    // The positional form of the screens: argument n is RazaoParametros'
    // member numbered n.
    bool getRazao(QObject *owner, const QString &empresas, int contaInicial, int contaFinal, const QDate &dataInicial,
                  const QDate &dataFinal, int moeda, const QString &centrosCusto, TTiposRazao tipoConciliacao,
                  int ordemImpressao, bool detalharParticipante, bool agruparPorCNPJ, int contabilizacao,
                  bool detalharFilial, bool dcDoisLancamentos, bool contasSemMovimento, bool codigoCurto,
                  int participanteInicial, int participanteFinal, const QString &grupoTipoLancamento,
                  bool detalharCentroCusto, bool ignoraZeramento, bool ignoraSaldoAnterior, bool lancamentoSemCC,
                  int ordemContas, bool detalharEmpreendimento, bool detalharUnidadeImobiliaria,
                  bool mostrarProprietario, bool soSemEmpreendimento, bool constante, bool ordemNatureza,
                  bool livroCaixaRural, const QString &filtroImoveis, const QString &participantesSelecionados,
                  bool agruparPorCPF, bool mostraCC, bool numeroDocumento, int empresa, int planoSecundario,
                  const QString &empreendimentos, const QString &unidadesImobiliarias, bool semDadosProdutorRural,
                  const QString &tiposLancamento);

    // On-screen ledger: with a callback installed, getRazao hands it the
    // statement of the period's entry sides (with its bound values) and this
    // manager instead of filling the dataset; the callback runs it where it
    // wants the rows. nullptr (or an empty function) removes it.
    using TOnRazaoVideo = std::function<void(const QString &sql, const QVariantList &params, TContasPlanosMGR *&mgr)>;
    void SetOnRazaoVideo(TOnRazaoVideo callback, QObject *objeto = nullptr);

    // The on-screen ledger reads pages of a node instead (RazaoVideo.h): the
    // statement of a node's rows after or before a key, at most `linhas`
    // (getRazaoVideo), the grouping statement of its days with their sums
    // (getRazaoVideoGrupos), and the counterparts of single-sided entries
    // of the rows' transactions (ControlaContraRazao). Text and bound values.
    static ComandoRazaoVideo getRazaoVideo(const RazaoVideoParametros &p, const RazaoVideoNodo &nodo,
                                           const std::optional<RazaoVideoChave> &de, bool avancar, int linhas);
    static ComandoRazaoVideo getRazaoVideoGrupos(const RazaoVideoParametros &p, const RazaoVideoNodo &nodo);
    static void ControlaContraRazao(Connection &c, std::vector<ContraRazaoVideo> &linhas);
    // The counterpart the ledgers show for a single-sided entry of a
    // transaction of exactly two entries, one debit only and one credit
    // only: for a debit side (lado 0) the other entry's credit account, for
    // a credit side its debit account; 0 for any other transaction.
    // entradas: (debit, credit) of each entry of the transaction.
    static int ContraPartidaDaTransacao(const std::vector<std::pair<int, int>> &entradas, int lado);

    // Accounts with a balance but no movement in the period, for
    // getRazaoContasSemMovimento: this manager's dataset gets one row per
    // analytic account of the range (per company with detalharFilial) whose
    // opening balance is not zero and which has no entry side in the period
    // (book filter applied), ordered by BDORDEM as getRazao orders its
    // ledgers, with BDORDEM, BDCODEMP, BDCONTA, BDCLASSIFICACAO,
    // BDNOME_CONTA, BDGRUPOCONTA, BDCODTPCC (0) and BDSALDO (as the nature
    // reads it). The least part of the trial balance the merge needs; the
    // trial balance proper (getBalancete) is its own query.
    bool getContasSemMovimentoRazao(QObject *owner, const RazaoParametros &p);
    // Merges the rows of such a trial balance into this manager's ledger
    // rows: every account of the balance (from its current row on) whose
    // BDORDEM sorts before the current ledger row is inserted ahead of it as
    // an opening row (BDORDSALDO 0, totals zero, BDSALDOFINAL its balance);
    // on the last ledger row, or an empty ledger, the rest is appended too.
    // The cursor goes to the first row inserted ahead (unmoved when none
    // was). classificacoes: the selected accounts' classifications joined
    // by "," (empty: every account), an account under one of them counts.
    // The three var cursors receive the company, cost centre and
    // classification of the last account merged; all three at 0/0/"" restart
    // the balance from its first row. Answers whether rows were inserted.
    // detalharFilial, centroCusto and ordem are those of getRazao (the rows
    // carry their own BDORDEM); a participant range (partIni/partFin above
    // 0) merges nothing, as the balance is per account.
    bool getRazaoContasSemMovimento(TContasPlanosMGR *balancete, const QString &classificacoes, bool detalharFilial,
                                    bool centroCusto, int ordem, int &empresaAnterior, int &centroCustoAnterior,
                                    QString &classificacaoAnterior, int partIni, int partFin, int empresa);

    // --- the ledger in packets (TContasPlanosMGR_Razao.cpp) ----------------------
    // With a packet size above 0, getRazao leaves in the dataset only the
    // first `linhas` rows of the ledger and keeps a cursor over the rest: the
    // entry sides are read account by account in windows of days of a
    // bounded number of rows, so neither the dataset nor the manager ever
    // holds the whole ledger. 0 (the default) fills the dataset with every
    // row, as the on-screen ledger and the other readers expect.
    void SetTamanhoPacoteRazao(int linhas);
    int TamanhoPacoteRazao() const { return m_tamanhoPacoteRazao; }
    // Whether rows of the last getRazao are still to be fetched.
    bool TemMaisRazao() const;
    // Moves the packet window: when the dataset sits on its last row and
    // more rows exist, the current row is copied aside, the dataset emptied,
    // the row copied back as its first and the next packet appended after
    // it (the cursor stays on the copied row). Answers whether it moved.
    bool pAtualizaDao();
    // Keeps the dataset within its packet while rows are merged into it
    // (accounts without movement): once the cursor has gone past more than a
    // packet of rows, the rows behind it are let go.
    void ControlarMemoria();
    // Forgets the position ControlarMemoria last saw (after a window move).
    void ResetRecNoAnterior() { m_recNoAnterior = 0; }
    // Runs the last getRazao again from its first packet (a report read
    // twice); answers whether there are rows.
    bool ReiniciaRazao();
    // Whether the dataset still holds the first packet exactly as getRazao
    // left it (no window moved, no row let go).
    bool RazaoNoPrimeiroPacote() const { return m_razaoNoPrimeiroPacote; }

    // --- trial balance (TContasPlanosMGR_Balancete*.cpp) -------------------------
    // Fills this manager's dataset with the trial balance and answers whether
    // it has rows. One row per account of the chart in the range (analytic,
    // synthetic of the levels asked, consolidated with contasConsolidadas),
    // per block: per company unless consolidaFiliais, per cost centre when
    // a list is given unconsolidated or detalheCentroCusto; participant rows
    // (BDTIPCTA 3) under their account when asked. Synthetic accounts total
    // the analytic accounts under them. Figures come from the kept balances:
    // the previous balance is every month before the first date's plus that
    // month's entries before it; the movement is the kept months of the
    // period corrected by the entries of the partial months' smaller part;
    // the closings to ignore and an entry-type filter act on the movement
    // only.
    // Rows whose figures are all zero are dropped unless todasContas, those
    // with a zero current balance unless contasSemSaldo.
    //
    // Columns: BDCODMATRIZ, BDCODEMP (the screen's company), BDCODEMPFILIAL
    // (the row's company; the screen's when consolidated), BDNOMEMP,
    // BDCNPJEMP, BDAPEEMP, BDCODPLAPADRAO, BDCODCTA, BDCTALON (participant
    // rows: getClassificacaoParticipante), BDCTALON_EXIBE, BDNOMCTA, BDAPECTA,
    // BDCLANOM, BDTIPCTA (0 synthetic, 1 analytic, 2 consolidated,
    // 3 participant, 9 total or blank line), BDNIVEL, BDGRPCTA, BDRELCTA,
    // BDFORMULA, BDCTACOMP, BDPARTICIPANTE, BDCODTER, BDCPFCNPJTER,
    // BDRAIZCNPJPARTICIPANTE, BDCODTPCC, BDCODTPCC_FILTRO, BDCENTROCUSTO,
    // BDNOMTPCC, BDTPCCLON, BDNIVELTOTALIZACAOCC, BDSALDO_ANTERIOR,
    // BDSALDO_ANT_DEB, BDSALDO_ANT_CRE, BDSALDO_DEB, BDSALDO_CRE,
    // BDMOVIMENTO, BDSALDO_ATUAL, BDDC_ANTERIOR, BDDC_ATUAL, BDNATUREZA,
    // BDDATAULTLAN, BDTIPOLINHA (0 account, 1 participant, 2 total, 3 blank)
    // and BDORDEM (the sort key within a block). Balances are signed debit
    // minus credit (BDSALDO_ANTERIOR, BDMOVIMENTO, BDSALDO_ATUAL); BDDC_* give
    // their side ("D", "C", "" for zero) and BDNATUREZA the account's nature
    // ("C" for groups 1 to 3). The dataset's index field names are the block
    // fields and BDORDEM, as the screens read them for the detail link.
    //
    // Throws EBalancete for a list that is not a list of integers or a
    // missing or reversed period; EDatabase for database errors.
    bool getBalancete(QObject *owner, const BalanceteParametros &p);
    // The positional form of the screens: argument n is BalanceteParametros'
    // member numbered n.
    bool getBalancete(QObject *owner, const QString &empresas, const QDate &dataInicial, const QDate &dataFinal,
                      int contaInicial, int contaFinal, int moeda, const QString &centrosCusto, bool consideraZeramento,
                      bool totalizaEmBaixo, bool linhaEspaco, bool consolidaFiliais, bool consolidaCentrosCusto,
                      int lancamentoSemCC, int modeloCC, bool semContasCompensacao, int ordemContas,
                      bool contasConsolidadas, int contabilizacao, int detalharParticipante, int agruparPorCNPJ,
                      bool constante22, const QString &niveis, bool somarFormulas, bool todasContas, int constante26,
                      bool detalheCentroCusto, bool contasSemSaldo, bool constante29, int detalharEmpreendimento,
                      int detalharUnidadeImobiliaria, bool formulas, bool mostrarProprietario, int constante34,
                      bool agruparPorCPF, int nivelTotalizacaoCC, int constante37,
                      const QList<ZeramentoSelecionado> &zeramentosIgnorados, const QString &empreendimentos,
                      const QString &unidadesImobiliarias, int plano, int empresa, int grupoEconomico,
                      const QString &texto44, bool consolidaConformeFiltro, bool lancCCSemFiltro,
                      int cpfCnpjParticipante, bool dataUltimoLancamento, int detalharCCEmpreendimento,
                      bool empreendimentosEscolhidos, int constante51, const QString &tiposLancamento,
                      const QString &texto53);

    // Formula accounts (BDFORMULA) of the rows of the last getBalancete
    // (TContasPlanosMGR_Formulas.cpp): each row's formula is evaluated by
    // TParserZorvanta over the kept balances of the row's companies (its
    // branch with detalharFilial, else the trial balance's companies) and
    // cost centre, for the period and book given; the previous and current
    // balances are the formula's values read on the account's nature, the
    // movement their difference (on the debit or credit column by its
    // sign). A wrong formula is reported in inconsistencias (an error line
    // naming the account) and its row keeps zeros; without a list it raises
    // EFormula. ParserTotaliza adds the formula accounts' figures into the
    // synthetic accounts above them, block by block. Both answer whether
    // there are rows.
    bool getBalanceteParser(QObject *owner, const QDate &dataInicial, const QDate &dataFinal, int contabilizacao,
                            TInconsistencias_QZM *inconsistencias, bool detalharFilial);
    bool getBalanceteParserTotaliza(QObject *owner, bool detalharFilial);
    // Keeps only the rows of the ticked levels, given by their captions
    // ("Analíticas", "Nível 2", …, separated by commas or line breaks; the
    // caption "Nível k" is the level k - 1, see BalanceteParametros.h).
    // Empty keeps everything.
    bool getBalanceteNiveisConta(QObject *owner, const QString &niveis, int plano);
    // Referential accounts: no referential chart is kept in this system; the
    // rows stay as they are. Answers whether there are rows.
    bool getBalanceteContasRefereciais(int plano, int ano, int planoReferencial, int ordem);
    // The trial balance over a secondary chart (TContasPlanosMGR_Secundario.cpp):
    // the rows of the last getBalancete (over the company's chart, every level)
    // become rows of the secondary chart. Per block (company, cost centre),
    // each company account's analytic figures go to the secondary account it
    // is mapped to for the company and chart (ZORV_PREPARACAO_TPLA_SECUNDARIO);
    // every secondary account totals its own and those under it by
    // classification. Kept: the accounts valid in the year of dataFinal, in
    // the range of unique classifications (BDCTALON_UNICO; the final one's
    // descendants included; empty: open), of the levels asked (niveis as
    // getBalancete's), without zero figures as getBalancete keeps them.
    // BDCODCTA, BDCTALON, BDNOMCTA, BDTIPCTA and BDNIVEL are then the
    // secondary account's; BDGRPCTA is the group of the first company account
    // mapped onto it; participant rows are not carried over.
    // Company accounts with figures but no mapping are left out; unless b9,
    // the user is first asked whether to map them now: Yes sets
    // FClicouSimPlanoSecundario, opens "TfrConfiguraPreparacaoContasSecundario"
    // ([0] company, [1] chart, [2] secondary chart, [3] 1) and answers false.
    // Chart 0: the rows stay as they are. A chart not registered: the warning
    // "O plano de contas secundário N não está cadastrado." and false.
    // Answers whether rows remain. tipo (0 trial balance, 1 balance sheet,
    // 3 comparative) gives the same rows; texto, valor, b11 and b12 are
    // carried only.
    bool getBalanceteSecundario(int tipo, int empresa, int plano, int planoSecundario, const QString &classificacaoInicial,
                                const QString &classificacaoFinal, const QString &niveis, const QString &texto,
                                bool b9, QObject *valor, bool b11, bool b12, const QDate &dataFinal);
    // Drops the rows of mgr (this manager when null) that getBalancete would
    // not keep: all figures zero, or a zero current balance unless
    // contasSemSaldo. Participant rows follow the same rule; totals and blank
    // lines stay. Answers whether rows remain. The other flags are carried.
    bool getBalanceteContasComMovimento(QObject *owner, bool consolidaFiliais, bool contasConsolidadas, bool b4, bool b5,
                                        bool contasSemSaldo, bool todosNiveis, TContasPlanosMGR *mgr = nullptr,
                                        bool b9 = false);
    // Whether the books of the last trial balance do not balance: over the
    // whole chart (range and levels aside), per company block, the current
    // balances of the analytic accounts must add up to zero. When they do
    // not, the question "O balancete apresenta diferença …" is asked; Yes
    // (print anyway) answers false, No true. No difference: false, silently.
    bool getBalanceteDiferencaAtivoPassivo(QObject *owner, int plano, int planoSecundario, int planoReferencial);
    // One total row (BDTIPOLINHA 2, BDNOMCTA the text) at the end of each
    // block: the sums of its analytic and consolidated rows. Answers whether
    // there are rows.
    bool getBalanceteTotalizaEmBaixo(QObject *owner, const QString &textoTotal);
    // A blank row (BDTIPOLINHA 3) ahead of every synthetic account but the
    // first of each block.
    bool getBalanceteLinhaEspaco(QObject *owner);

    // Summaries into the three client datasets, recreated with the fields
    // BDORDEM, BDGRPCTA, BDDESCRICAO, BDCODEMPFILIAL, BDCODTPCC,
    // BDSALDO_ANTERIOR, BDSALDO_DEB, BDSALDO_CRE, BDSALDO_ATUAL: totais one
    // row per account group and a "Total" row (per block for the branch and
    // cost-centre forms), debitos the groups whose current balance is a
    // debit, creditos those whose balance is a credit (shown positive).
    // ignoraSaldoAnterior zeroes the previous balance (current = movement).
    // getBalanceteResumo computes afresh from the kept balances over the
    // companies, period and classification range given (the final one with
    // its descendants); the other two use the parameters of this manager's
    // last getBalancete, per branch or per cost centre. Answer: rows found.
    bool getBalanceteResumo(QObject *owner, const QString &empresas, const QDate &dataInicial, const QDate &dataFinal,
                            bool ignoraSaldoAnterior, ClientDataSet *debitos, ClientDataSet *creditos,
                            ClientDataSet *totais, int contabilizacao, int moeda, bool contasConsolidadas,
                            int formaTributacao, bool naoSomarFormulas, const QString &classificacaoInicial,
                            const QString &classificacaoFinal, bool somarFormulas);
    bool getBalanceteResumoPorFiliais(QObject *owner, bool ignoraSaldoAnterior, ClientDataSet *debitos,
                                      ClientDataSet *creditos, ClientDataSet *totais, int formaTributacao,
                                      bool contasConsolidadas, bool naoSomarFormulas);
    bool getBalanceteResumoPorCentroCusto(QObject *owner, bool detalharCentroCusto, bool ignoraSaldoAnterior,
                                          ClientDataSet *debitos, ClientDataSet *creditos, ClientDataSet *totais,
                                          int formaTributacao, bool contasConsolidadas, bool naoSomarFormulas,
                                          bool detalharFilial, bool consolidaConformeFiltro);
    // Positions the trial balance on the account row of a block (branch,
    // cost centre, classification); false when there is none.
    bool FindKeyBalancete(int empresaFilial, int centroCusto, const QString &classificacao);
    // Debits minus credits of the companies' entries in the period and book
    // (kept balances and the partial months' entries): zero when the books
    // balance.
    Currency getDiferencaDebitoCredito(QObject *owner, const QString &empresas, const QDate &dataInicial,
                                       const QDate &dataFinal, int contabilizacao);
    // The same question over the rows of an entry import's review
    // ("Lançamentos", RevisaoLancamentos.h) before they are posted: per
    // company and date, the values of the rows with a debit account against
    // those of the rows with a credit account. When any date differs, one
    // warning lists each such date with its debit, credit and difference and
    // the answer is true (the import stops); false when every date balances.
    // opcao and the four values after it are accepted for the callers that
    // pass them (1, 0, 0, 0, 0). The dataset's cursor is not moved.
    // TContasPlanosMGR_Importacao.cpp.
    static bool getDiferencaDebitoCredito(QObject *owner, ClientDataSet &lancamentos, int opcao, int reservado1 = 0,
                                          int reservado2 = 0, int reservado3 = 0, int reservado4 = 0);

    // The auxiliary ledger of subaccounts of a company's period in a book
    // (1 fiscal, 2 corporate: that book's entries and those of both books):
    // the accounts whose entry sides carry subaccount data, in chart order;
    // then the rows, one per such side (account, date, key, side, value,
    // correlated account and nature of the account, and the side's
    // subaccount data). Both open the manager's dataset and answer whether
    // it has rows. TContasPlanosMGR_RazaoSubcontas.cpp.
    bool GetContasRazaoAuxiliarSubcontas(QObject *owner, int empresa, const QDate &dataInicial,
                                         const QDate &dataFinal, int contabilizacao, QObject *status = nullptr);
    bool GetRazaoAuxiliarSubcontas(QObject *owner, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                   int contabilizacao, QObject *status = nullptr);

    // --- comparative trial balance (TContasPlanosMGR_BalanceteComparativo.cpp) ---
    // The comparative of the months, quarters or years of a period from the
    // kept balances; options and columns: TDadosConsultaBalanceteMensal.h.
    // The rows go to destino's dataset, or to this manager's own when
    // destino is null, ordered and indexed as FinalizaBalanceteMensal leaves
    // them. contabilizacao is the book (1 fiscal, 2 corporate). Answers
    // whether there are rows. Throws EBalancete for a company list that is
    // not a list of integers or a missing or reversed period.
    bool getConsultaBalanceteComparativo(TDAOFactory *destino, const QString &empresas, int refIni, int refFin,
                                         int contabilizacao, int ctaIni, int ctaFin, bool detalharFilial,
                                         bool detalharPartic, bool agruparTerCNPJ, bool ignoraZerament,
                                         bool ctaConsolidada, int tipoSaldo, bool ctaSemMovimento, int modelo,
                                         int empresaConta, bool agruparTerCPF, int exibirSaldos);
    // The same from an options record (its book index + 1).
    bool getConsultaBalanceteComparativo(TDAOFactory *destino, const TDadosConsultaBalanceteMensal &f);
    // Moves the comparative's rows of origem into destino's dataset (which
    // takes origem's fields) and indexes them on the classification (on the
    // branch company and classification when rows are per branch in the
    // "Empresa/Conta" order). origem is left empty.
    static void FinalizaBalanceteMensal(ClientDataSet &origem, TDAOFactory *destino, bool detalharFilial,
                                        int empresaConta);
    // The index fields FinalizaBalanceteMensal gives.
    static QString IndiceBalanceteMensal(bool detalharFilial, int empresaConta);
    // --- monthly and daily movement of an account (TContasPlanosMGR_Movimento.cpp) --
    // The inquiries of one account (MovimentoConta.h: a synthetic account
    // sums its analytic ones) over the companies of the list ("1" or
    // "1,2,3"), one participant (0: every one) and the book (1 fiscal, 2
    // corporate). Movement is debits minus credits and every balance is
    // signed as the kept balances are (debit minus credit), so that each
    // column adds up. Both fill this manager's dataset and answer whether it
    // has rows; a company list that is not a list of integers throws
    // EMovimentoConta before a statement runs.
    //
    // Monthly: one row per year from anoInicial to anoFinal (none when they
    // are reversed or more than 100 years apart), with bdano; bddebant,
    // bdcreant and bdsalant, every debit and credit before the year and
    // their balance; bddebMM, bdcreMM, bdmovMM and bdsalMM for each month MM
    // ("01" to "12"): its debits, credits, movement and balance at its end;
    // bdsaltotdeb, bdsaltotcre, bdsaltotmov and bdsaltotatu, the year's
    // debits, credits, movement and final balance. centrosCusto: the
    // cost-centre codes ("" none); zeramento 0 leaves the year-end closing
    // entries out of the movement (1 keeps them). Each year opens on the
    // balance the previous one closed with.
    bool getRetornaMovimentoMensal(QObject *owner, const QString &empresas, int conta, const QString &centrosCusto,
                                   int anoInicial, int anoFinal, int zeramento, int contabilizacao, int participante);
    // Daily: one row per day from dataInicial to dataFinal (only the days
    // with movement when apenasComMovimento), with data, deb, cre and sal
    // (the balance at the end of the day), and on every row debant, creant
    // and salant, every debit and credit before dataInicial and their
    // balance; mov and movant, the movement of the day and before it, for
    // the print. The balance before the first date comes from the kept
    // balances and that month's entries before it; the days from the entries.
    bool getRetornaMovimentoDiario(QObject *owner, const QString &empresas, int conta, const QDate &dataInicial,
                                   const QDate &dataFinal, int contabilizacao, bool apenasComMovimento,
                                   int participante);
    // Every account of the chart in classification order (the list the
    // inquiries' account navigation walks); answers whether there is one.
    bool getTodasContas(int plano);
    // --- balance conference, accounts with movement, balances by day ----------
    // (TContasPlanosMGR_Conferencia.cpp)
    //
    // The analytic balance conference: this manager's dataset gets, from the
    // kept balances (as getBalancete reads them), one row per account of
    // the range with figures, per company of filiais (the ticked branches,
    // "1,4"; empty: the company alone) and, when the company has a
    // cost-centre plan and a centre range is given, per centre of the range
    // (centroInicial and centroFinal are codes of that plan, the range runs
    // by classification, the final one's descendants included; contasSemCC
    // adds the part without centre as centre 0). Synthetic accounts total
    // their analytic ones. With detalharParticipante, an analytic account
    // that takes participants is given as one analytic row per participant
    // (BDCODTER; 0 for the part without one), grouped by CNPJ root or CPF
    // when asked; participants are not split per cost centre.
    // consideraZeramento false leaves out the year-end closing entries.
    // Rows whose figures are all zero are left out.
    // Columns: BDCODEMP (the company), BDCODEMPFILIAL (the row's company),
    // BDCODCTA and BDCODTPLA (the account), BDCTALON (participant rows: the
    // account's classification, ".", the participant in nine digits),
    // BDNOMCTA, BDTIPCTA (0 synthetic, 1 analytic), BDGRUPOCTA, BDCODTER,
    // BDCODTPCC, BDNOMTPCC, BDSALDO_ANTERIOR, BDMOVIMENTO, BDSALDO_ATUAL
    // (signed debit minus credit). Throws EBalancete for a list that is not
    // a list of codes or a missing or reversed period. Answers whether
    // there are rows.
    bool getConferenciaSaldos(QObject *owner, int empresa, int plano, int planoCentros, const QString &filiais,
                              const QDate &dataInicial, const QDate &dataFinal, int contaInicial, int contaFinal,
                              int centroInicial, int centroFinal, int contabilizacao, bool detalharParticipante,
                              bool agruparPorCNPJ, bool agruparPorCPF, bool contasSemCC, bool consideraZeramento);

    // Accounts with movement per company: for every company whose chart is
    // plano, the analytic accounts of the classification range (the final
    // one's descendants included) or, in multi-account mode, of the
    // selection (classificacoes: "'1.1.01', '2.1'", an account under one
    // of them counts; the text is read, never pasted into a statement)
    // that have debits or credits in the period and book, from the kept
    // balances (partial months at the ends from the entries). Participant
    // codes above 0 narrow the sides to that participant range.
    // Rows (BDTIPOLINHA 0), per company and account, or per participant
    // too with detalharParticipante: BDCODPLAPADRAO, BDCODEMP, BDNOMEMP,
    // BDCODCTA, BDCTALON, BDNOMCTA, BDCODTER, BDNOMETER, BDDEBITO,
    // BDCREDITO (the sums). With mostrarLancamentos (and not
    // participantesSemLancamentos) each is followed by its entry sides
    // (BDTIPOLINHA 1: BDCHAVE, BDDATA, BDDEBCRE, BDVALOR, BDCODHIST,
    // BDHISTORICO, BDCOMPL, BDCOMPLBLOB, BDEXCLUIDO "0") and, with
    // lancamentosExcluidos, by the sides of its deleted entries of the
    // period (BDEXCLUIDO "1"; a company and account with deleted entries
    // only get their row with zero sums). BDTAG on every entry row: company,
    // key, deleted flag and company name separated by "|". Ordered by
    // account, company, participant, row kind, date and key (BDORDEM).
    // Answers whether there are rows.
    bool GetContasMovimentadas(int plano, const QString &classificacaoInicial, const QString &classificacaoFinal,
                               const QDate &dataInicial, const QDate &dataFinal, int contabilizacao,
                               bool mostrarLancamentos, int participanteInicial, int participanteFinal,
                               bool multiContas, const QString &classificacoes, int detalharParticipante,
                               int participantesSemLancamentos, int lancamentosExcluidos);
    // The quoted list of GetContasMovimentadas read back: "'1.1', '2'" gives
    // {"1.1", "2"} (blanks, empty items and repeats dropped).
    static QStringList LeClassificacoesCitadas(const QString &texto);

    // Balances by day of one account: the statement (text and bound values)
    // of the days of the period, with the account's entries, on which the
    // company's balance of the account ends contrary to its nature (a
    // credit balance for groups 0, 4 and 5, a debit one for groups 1 to 3):
    // bddata, bdsaldo_anterior (before the day), bdsaldo_deb, bdsaldo_cre
    // (the day's sides), bdsaldo_atual (after it), bdgrupocta. The balances
    // are read on the account's nature (credit minus debit for groups 1 to
    // 3), so a contrary balance is negative. The opening balance comes from
    // the kept balances and the first month's entries before the first
    // date. reservado is carried (0 by the callers). An account the chart
    // does not have (0 included) gives no day. Throws std::invalid_argument
    // for a company that is not a code or a missing or reversed period.
    struct ComandoSaldoCredor {
        QString sql;
        QVariantList params;
    };
    static ComandoSaldoCredor getGrupoSaldoCredor(QObject *owner, const QString &empresa, const QDate &dataInicial,
                                                  const QDate &dataFinal, int reservado, int plano, int conta,
                                                  int contabilizacao);

    // Set when the user answers Yes to the engine's secondary-chart question.
    bool FClicouSimPlanoSecundario = false;

private:
    std::optional<BalanceteParametros> m_ultimoBalancete;
    TOnRazaoVideo m_onRazaoVideo;
    // The cursor of the last getRazao in packets (see SetTamanhoPacoteRazao).
    std::shared_ptr<RazaoProdutor> m_razao;
    std::optional<RazaoParametros> m_razaoParametros;
    int m_tamanhoPacoteRazao = 0;
    int m_recNoAnterior = 0;
    bool m_razaoNoPrimeiroPacote = false;
    bool preencheRazao();

protected:
    // "BDCTALON" ordered as the chart orders it (byte order on every database).
    QString ordemClassificacao(bool descendente) const;
    bool abrir(const QString &sql, const QVariantList &params);
};

} // namespace zorv
