#pragma once
// The bulk alteration of the rural-producer data of company entries
// (ZORV_EMPRESAS_TLPR, one row per entry): the six tabs of the screen's
// "Produtor Rural" page, each replacing an old value by a new one in the
// rows of the entries in scope whose chosen sides move a rural-producer
// cash, bank or transfer account.
//
// The engine runs inside the caller's transaction (it opens a guard that
// joins it): every row it writes, and the alteration stamp of every entry
// whose row it wrote (BDTIPOLAN 2000, user, date, time, through
// TLancamentoMGR::CarimbarAlteracao), stand or fall together. A failed
// statement, a refused stamp or a lock that appears while it writes raise,
// and the caller's guard rolls everything back; nothing is ever reported
// as "no records" after a failure. A period lock (or archived books) found
// when a tab looks at its candidates refuses that whole tab: its line goes
// to the inconsistency list and the tab writes nothing.
//
// The scope is a list of entry keys (company, key) resolved by the screen
// from its grid or its query; the engine still leaves out what no bulk
// change may touch (late-dated entries, generated types, entries posted to
// a branch: TLancamentoMGR::MotivoForaDoLote).
//
// Wiring of the screen (TfrAlteracaoCamposLancamentoNovo, page
// tsProdutorRural, page control pgProdutorRural): each member below is
// named after the control that fills it.
//   ckPermiteTrocaSimultanea                   isChecked()
//   tsImovel:       edImovelAnt, edImovelAtu    the property code (0: empty)
//                   ckDebitoImovel, ckCreditoImovel
//   tsTipoDocumento: cbDocumentoAnt, cbDocumentoAtu   currentIndex() (-1: no item)
//                   rgTipoParticipanteAnt, rgTipoParticipanteAtu   the radio index
//                   edParticipanteAnt, edParticipanteAtu   the participant code (0: empty)
//                   edCPFMANUALAnt, edCPFMANUALAtu   TEdit_CNPJ_CPF_QZM::TextoComMascara()
//                   ckDebitoDocumento, ckCreditoDocumento, ckPartLancamentoContabil
//   tsTipoLancamento: cbLancamentoAnt, cbLancamentoAtu   currentIndex()
//                   ckDebitoTipoLancamento, ckCreditoTipoLancamento
//   tsContaBancaria: rgContaAnt, rgContaAtu     the radio index
//                   edContaBancariaAnt, edContaBancariaAtu   the bank-account key (0: empty)
//                   ckDebitoBanco, ckCreditoBanco
//   tsContaTransferencia: rgContaAntTrans, rgContaAtuTrans, edContaBancariaAntTrans,
//                   edContaBancariaAtuTrans
//   tsOperacao:     rgTipoOperacaoAnt, rgTipoOperacaoAtu, ckDebitoOperacao, ckCreditoOperacao
// pAlteraDados, for tpProdutorRural, after the guards and the inactive-
// participant check and with FInconsistencias cleared: opens its
// Transaction, builds the scope's keys, calls Executa, commits, and ends the
// run as for entry fields (wExecutouTroca of the result; when it is false,
// the information MensagemSemRegistros()). An exception: the guard rolls
// back and the screen shows the message.

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace zorv {

class Connection;
class TInconsistencias_QZM;

// The values of the six tabs, as the controls hold them (their defaults are
// the controls' state at design: first items, side boxes ticked).
struct TValoresProdutorRural {
    bool ckPermiteTrocaSimultanea = false;

    // Property ("Imóvel").
    int edImovelAnt = 0;
    int edImovelAtu = 0;
    bool ckDebitoImovel = true;
    bool ckCreditoImovel = true;

    // Document type ("Tipo de documento"). Old lists end with "Nenhum"
    // (document 6, kind of participant 3): the row has no value.
    int cbDocumentoAnt = 0;          // 0 "1 - Nota Fiscal" .. 5 "6 - Outros", 6 "Nenhum"
    int cbDocumentoAtu = 0;          // 0 .. 5
    int rgTipoParticipanteAnt = 0;   // 0 "Participante", 1 "CPF produtor rural", 2 "CPF/CNPJ manual", 3 "Nenhum"
    int rgTipoParticipanteAtu = 0;   // 0 .. 2
    int edParticipanteAnt = 0;
    int edParticipanteAtu = 0;
    QString edCPFMANUALAnt;          // with its mask ("123.456.789-09"); no digits: empty
    QString edCPFMANUALAtu;
    bool ckDebitoDocumento = true;
    bool ckCreditoDocumento = true;
    bool ckPartLancamentoContabil = false;

    // Entry type ("Tipo de lançamento").
    int cbLancamentoAnt = 0;         // 0 .. 2, 3 "Nenhum"
    int cbLancamentoAtu = 0;         // 0 .. 2
    bool ckDebitoTipoLancamento = true;
    bool ckCreditoTipoLancamento = true;

    // Account ("Conta").
    int rgContaAnt = 0;              // 0 "Em espécie", 1 "Conta bancária", 2 "Em trânsito", 3 "Nenhuma"
    int rgContaAtu = 0;              // 0 .. 2
    qint64 edContaBancariaAnt = 0;
    qint64 edContaBancariaAtu = 0;
    bool ckDebitoBanco = true;
    bool ckCreditoBanco = true;

    // The other account of a transfer ("Conta(transferência)"); no sides.
    int rgContaAntTrans = 0;         // as rgContaAnt
    int rgContaAtuTrans = 0;         // 0 "Em espécie", 1 "Conta bancária"
    qint64 edContaBancariaAntTrans = 0;
    qint64 edContaBancariaAtuTrans = 0;

    // Operation ("Operação").
    int rgTipoOperacaoAnt = 0;       // 0 "Entrada", 1 "Saída", 2 "Nenhuma"
    int rgTipoOperacaoAtu = 0;       // 0 .. 1
    bool ckDebitoOperacao = true;
    bool ckCreditoOperacao = true;
};

// What the values ask to change (trataCamposProdutorRural).
struct TFlagsProdutorRural {
    bool wAlteraImovel = true;
    bool wAlteraTipoDoc = true;
    bool wAlteraTipoDocPart = true;
    bool wAlteraTipoPart = true;
    bool wAlteraCPFPart = true;
    bool wAlteraTipoLanc = true;
    bool wAlteraTipoCtaBanco = true;
    bool wAlteraCtaBanco = true;
    bool wAlteraTipoCtaBancoTrans = true;
    bool wAlteraCtaBancoTrans = true;
    bool wAlteraOperacao = true;

    static TFlagsProdutorRural trataCamposProdutorRural(const TValoresProdutorRural &v);
};

// The tabs, in the order they run.
enum TAbaProdutorRural { apImovel, apTipoDocumento, apTipoLancamento, apConta, apContaTransferencia, apOperacao };

struct TResultadoProdutorRural {
    // Some tab found entries to alter (and no lock refused it).
    bool wExecutouTroca = false;
    QList<TAbaProdutorRural> abasExecutadas;   // tabs whose candidates were looked for
    QList<TAbaProdutorRural> abasBloqueadas;   // tabs a period lock refused
    int linhasGravadas = 0;                    // rural-producer rows written (one per entry and tab)
    int lancamentosCarimbados = 0;             // entries stamped
};

class TAlteracaoProdutorRural {
public:
    // empresa: the company of the screen (its chart for entries that name none).
    TAlteracaoProdutorRural(Connection &c, int empresa, TInconsistencias_QZM &inconsistencias);

    // Runs the tabs the values call for (all of them with
    // ckPermiteTrocaSimultanea, else the first) over the entries of escopo.
    // Raises on any failure (values out of range included), writing nothing
    // that survives the caller's rollback.
    TResultadoProdutorRural Executa(const std::vector<std::pair<int, qint64>> &escopo, const TValoresProdutorRural &v);

    // Called after each tab that wrote its rows; an exception thrown from it
    // ends the run like any failure.
    void SetAposAba(std::function<void(TAbaProdutorRural)> f) { m_aposAba = std::move(f); }
    // Called when a tab has read its candidates, before it writes (where
    // another session's change would fall).
    void SetAposCandidatas(std::function<void(TAbaProdutorRural)> f) { m_aposCandidatas = std::move(f); }

    // The tabs that would run, in order.
    static QList<TAbaProdutorRural> AbasAExecutar(const TValoresProdutorRural &v, const TFlagsProdutorRural &f);

    static QString MensagemSemRegistros();   // "Não há registros que satisfaçam as condições para alteração."
    static QString MensagemSemLado();        // "Deve ser selecionada uma opção a débito ou a crédito para alterar"
    // The process named in the audit records of the stamp.
    static QString NomeProcesso();           // "Troca global do produtor rural"

private:
    struct Candidata;
    struct Parte;
    struct Coluna;
    struct Aba;
    // The tabs (pAlterarAba*): each builds its condition and its columns
    // and hands them to executaAba.
    void pAlterarAbaImovel(const TValoresProdutorRural &v, Aba &a);
    void pAlterarAbaTipoDoc(const TValoresProdutorRural &v, const TFlagsProdutorRural &f, Aba &a);
    void pAlterarAbaTipoLan(const TValoresProdutorRural &v, Aba &a);
    void pAlterarAbaConta(const TValoresProdutorRural &v, const TFlagsProdutorRural &f, Aba &a);
    void pAlterarAbaContaTrans(const TValoresProdutorRural &v, const TFlagsProdutorRural &f, Aba &a);
    void pAlterarAbaOperacao(const TValoresProdutorRural &v, Aba &a);
    void executaAba(const Aba &a, const std::vector<std::pair<int, qint64>> &escopo, TResultadoProdutorRural &res);
    // The rural form of the candidate query (the screen's kind tvNormal,
    // side 0): the entries in scope meeting the condition, with what their
    // accounts are in the rural books.
    std::vector<Candidata> candidatas(const std::vector<std::pair<int, qint64>> &escopo, const QList<Parte> &partes,
                                      bool semCondicao);
    bool bloqueada(const std::vector<Candidata> &linhas);
    void grava(const Candidata &l, const QList<Coluna> &colunas, const QList<Parte> &partes, bool semCondicao);

    Connection &m_c;
    int m_empresa = 0;
    TInconsistencias_QZM &m_inc;
    std::function<void(TAbaProdutorRural)> m_aposAba;
    std::function<void(TAbaProdutorRural)> m_aposCandidatas;
    std::set<std::pair<int, qint64>> m_carimbar;
    int m_gravadas = 0;
};

} // namespace zorv
