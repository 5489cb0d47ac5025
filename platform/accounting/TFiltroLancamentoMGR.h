#pragma once
// The description of a list of journal entries: which entries a screen
// wants (companies, period, the criteria of the filter builder, the
// incremental search), in what order, and how integration entries are
// grouped. The entry manager turns it into one statement
// (TLancamentoMGR::getFiltroLancamentoFast) whose every typed value is
// bound, never pasted: a complement holding quotes, "%" or SQL words is
// searched as plain text.
//
// Conventions of the fields: a code or a number 0 means "not given", an
// empty text or a null date likewise; item indexes follow the controls of
// the filter builder (0 is always "all"). Clear() gives the empty
// description back (the companies and the list kind stay).

#include "platform/rtl/Excecao.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <stdexcept>

namespace zorv {

// The lists of entries a screen can show.
enum TTypeConsultas {
    tcLancamentos = 0,              // entries of the companies (ZORV_EMPRESAS_TLAN)
    tcLancamentosPlanilha = 1,      // entries of one entry template (ZORV_PLANILHAS_TLAN)
    tcExportacaoLancViaArquivo = 2, // the entries the export to a text file writes
    tcLixeiraLancamentos = 3,       // deleted entries (ZORV_LX_EMPRESAS_TLAN)
};

// A statement with its bound values ("?" placeholders, in order). The order
// is kept apart so that a caller that wraps the statement (a sub-select, an
// aggregate over it) takes corpo and never has to cut text; ordem binds
// nothing. sql() is the whole statement.
struct TComandoSql {
    QString corpo;
    QString ordem;          // " ORDER BY …" or empty
    QVariantList params;

    QString sql() const { return corpo + ordem; }
    bool isEmpty() const { return corpo.isEmpty(); }
};

// An invalid description (a company list that is not a list of codes, …);
// the message is a Portuguese sentence for the user.
class EFiltroLancamento : public EZorvanta {
public:
    explicit EFiltroLancamento(const QString &mensagem) : EZorvanta(mensagem) {}
    QString mensagem() const { return message(); }
};

// The integration group shown expanded in a grouped list: a payroll-like
// group by its key, date and accounts; a fiscal group by its transaction and
// date. Empty text and zeros: none.
struct TExpandirRecord {
    QString ChaveOnLine;
    QDate Data;
    int Debito = 0;
    int Credito = 0;
    qint64 Transacao = 0;

    bool vazio() const { return ChaveOnLine.isEmpty() && Transacao <= 0; }
    void Clear() { *this = TExpandirRecord{}; }
};

class TFiltroLancamentoMGR {
public:
    // Reconciliation kinds (FLancamentoConciliados).
    enum { ConciliacaoTodos = 0, ConciliacaoConciliados = 1, ConciliacaoNaoConciliados = 2, ConciliacaoPendente = 3 };
    // Apportionment kinds (FLancamentoRateados).
    enum { RateioTodos = 0, RateioRateados = 1, RateioNaoRateados = 2 };
    // FCont kinds (FTipoFCont): the items of the builder's combo.
    enum { FContTodos = 0, FContNaoExporta = 1, FContExpurgo = 2, FContFiscal = 3 };
    // Transaction state (FStatusTransacao).
    enum { TransacaoTodas = 0, TransacaoAberta = 1, TransacaoFechada = 2 };
    // Orders (setOrdem), the items of the builder's "Ordenar por:".
    enum { OrdemChave = 0, OrdemData = 1, OrdemHistorico = 2, OrdemLote = 3, OrdemValor = 4, OrdemCentroCusto = 5 };

    // --- scope ------------------------------------------------------------------
    // Companies as the screens hold them, "1, 4,7": every part must be a
    // company code; anything else raises EFiltroLancamento and keeps the
    // previous list. An empty text empties the list.
    void SetEmpresas(const QString &empresas);
    void SetEmpresas(const QList<int> &empresas) { m_empresas = empresas; }
    const QList<int> &GetEmpresas() const { return m_empresas; }
    QString GetEmpresasTexto() const;

    TTypeConsultas FTipoConsulta = tcLancamentos;
    int FPlanilha = 0;                 // the template (kind 1)

    // --- period ------------------------------------------------------------------
    int FReferencia = 0;               // yyyymm: only that month (0: none)
    QDate FDataLanInicial, FDataLanFinal;

    // --- criteria of the filter builder ------------------------------------------
    qint64 FTransacaoInicial = 0, FTransacaoFinal = 0;
    qint64 FChaveInicial = 0, FChaveFinal = 0;
    QString FLoteInicial, FLoteFinal;  // compared as upper-case texts
    int FLancamentoRateados = RateioTodos;
    int FLancamentoConciliados = ConciliacaoTodos;
    QString FObservacaoPendente;       // kept for the screens; no notes are stored to search
    QString FChaveLancConciliado;      // "12,15": only these keys (reconciled-entries view)
    bool FListaLanc = false;           // only the keys its opener wrote into the work table LISTA_LANC
    bool FAmbas = false, FFiscal = false, FSocietaria = false;   // books 0, 1, 2
    int FDebito = 0, FCredito = 0;     // accounts (BDCODTPLA)
    int FContaContabilInicial = 0, FContaContabilFinal = 0;      // an account range on either side
    bool FInverteFiltroContas = false;
    bool FChavesDiferentes = false;    // debit and credit account matched each on its own entry
    int FPartIniDeb = 0, FPartFinDeb = 0, FPartIniCre = 0, FPartFinCre = 0;
    int FEmpreendimentoDeb = 0, FEmpreendimentoCre = 0, FUnidImobDeb = 0, FUnidImobCre = 0;
    int FCodTPHI = 0;
    bool FInverteFiltroHistoricos = false;
    Currency FValorIgual, FValorMaior, FValorMenor;              // 0: not given
    QString FComplemento;              // contained, ignoring case (also in the long complement)
    int FTipoLanc = 0;                 // BDTIPOLAN
    int FCodUsu = 0;
    QString FDCTO, FDCTOAte;           // both equal: that document; else a range
    int FTipoFCont = FContTodos;
    QDate FDataDigInicial, FDataDigFinal;
    QString FHoraInicial, FHoraFinal;  // "HH:MM:SS" as typed; blanks and ':' only: not given
    bool FApenasExtemporaneo = false;
    QDate FDataExtemporaneo;
    bool FApenasMEP = false;           // only entries with equity-method data
    bool FApenasLixeira = false;       // only entries restored from the trash
    QString FCentroCusto;              // "10,11": entries split to one of these cost centres
    QString FImoveisRurais;            // "3,4": rural-producer entries of these properties
    bool FDLPA = false, FDMPL = false, FDOAR = false, FDFC = false, FDVA = false, FBE = false, FLalur = false;
    bool FLancSemFormula = false;      // entries in no statement at all
    int FTipoContaContabilDeb = 0, FTipoContaContabilCre = 0;    // kept for the screens
    bool FLancaIncorporadora = false;  // the real-estate columns are wanted
    int FStatusTransacao = TransacaoTodas;

    // --- trash (kind 3) ------------------------------------------------------------
    int FUsuarioExclusao = 0;
    QDate FDataExclusaoInicial, FDataExclusaoFinal;
    QString FHoraExclusao;

    // --- incremental search of the grid ------------------------------------------
    QString FFilterField;              // a column of the list (checked against the schema)
    QString FFilterContent;
    bool FFilterStart = false;         // the column starts with the text (else contains it)
    bool FFilterEnabled = false;
    int FTypeFilter = 0;               // data type of the column in the grid (informative)

    // --- order and grouping ------------------------------------------------------
    // The order of the builder's "Ordenar por:" (an index out of range gives
    // the key). Used when FOrdenarPor is on; otherwise the normal order
    // (newest date first, then the newest key).
    void setOrdem(int indice);
    int getOrdem() const { return m_ordem; }
    bool FOrdenarPor = false;

    // Grouped entry types ("100,200"); empty: no grouping.
    QString FAgrupar;
    TExpandirRecord Expandir;
    // The grouped types as codes; parts that are not codes are left out.
    QList<int> getTiposAgrupados() const;

    // Back to no criteria; companies and list kind stay.
    void Clear();

    // "1, 2,3" into codes; raises EFiltroLancamento naming what (the
    // Portuguese name of the list) when a part is not a code.
    static QList<int> listaCodigos(const QString &texto, const QString &oQue);

private:
    QList<int> m_empresas;
    int m_ordem = OrdemChave;
};

// A typed text for a LIKE ... ESCAPE '\' pattern: its \, % and _ are
// plain characters.
QString likeEscapado(const QString &texto);
// A time typed in a mask: nothing but blanks and ':' means not given.
bool horaInformada(const QString &hora);

} // namespace zorv
