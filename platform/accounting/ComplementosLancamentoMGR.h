#pragma once
// The aggregate managers of an entry's complements (see
// ComplementosLancamento.h). Each keeps the rows of one complement table of
// the entry in memory (tpMemory): the entry manager loads them with the entry
// and writes, deletes and trashes them with it, in its transaction. The
// value record each one carries is filled by the entry screen (or another
// opener) before a complement screen is opened on it.
//
// A side-bound manager (Y570, subaccounts, real estate, DES-IF, Carnê-Leão)
// holds the rows of both sides or of one side, as its opener loads it;
// SelectLancamento opens the rows of one entry (side -1: both).

#include "platform/accounting/ComplementosLancamento.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/db/TDAOFactory.h"

#include <QDate>

#include <set>

namespace zorv {

// Common ground of the complement managers: the rows of one entry.
class TComplementoLancamentoMGR : public TDAOFactory {
    Q_OBJECT
public:
    TComplementoLancamentoMGR(QObject *owner, const QString &tabela, TTypePost typePost = tpMemory);
    // Opens the rows of (company, key) in this manager's table; side -1 takes
    // both sides (or the table has none). Key 0 opens an empty set. A filter
    // left from an earlier entry is lifted (the rows all show).
    void SelectLancamento(int empresa, qint64 chave, int lado = -1);
    // Whether the manager holds a row of the side (its current filter
    // aside); side -1: any row.
    bool TemLinhaLado(int lado);

    // The side this manager keeps when the entry screen holds one manager
    // per side (0 debit, 1 credit), -1 (the default) when it holds both:
    // TLancamentoMGR::AbreComplementos opens it on that side, and its new
    // rows without a side get it when the entry posts.
    void SetLadoFixo(int lado) { m_ladoFixo = lado; }
    int LadoFixo() const { return m_ladoFixo; }

private:
    int m_ladoFixo = -1;
};

// ECF Y570: ZORV_EMPRESAS_TLAN_Y570.
class TZORV_EMPRESAS_TLAN_Y570MGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLAN_Y570MGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLAN_Y570MGR *CreateMgr(QObject *owner, bool memory = true);
    TY570Values Y570Values;
};

// Auxiliary ledger of subaccounts: ZORV_EMPRESAS_TLSUBCTA.
class TZORV_EMPRESAS_TLSUBCTAMGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLSUBCTAMGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLSUBCTAMGR *CreateMgr(QObject *owner, bool memory = true);
    TRASValues RASValues;
};

// Real-estate development and unit: ZORV_EMPRESAS_TLINCORP.
class TZORV_EMPRESAS_TLINCORPMGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLINCORPMGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLINCORPMGR *CreateMgr(QObject *owner, bool memory = true);
    TIncorpValues IncorpValues;
};

// DES-IF: ZORV_EMPRESAS_TLDESIF.
class TZORV_EMPRESAS_TLDESIFMGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLDESIFMGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLDESIFMGR *CreateMgr(QObject *owner, bool memory = true);
    TDESIFValues DESIFValues;
};

// Carnê-Leão: ZORV_EMPRESAS_TLCARNELEAO (one manager per side on the entry
// screen).
class TLancamentoCarneLeaoMGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TLancamentoCarneLeaoMGR(QObject *owner, TTypePost typePost = tpMemory);
    static TLancamentoCarneLeaoMGR *CreateMgr(QObject *owner, bool memory = true);
    TValuesAgregados Values;
};

// Equity method (ECF Y620): ZORV_EMPRESAS_TLY620, one row per entry.
class TZORV_EMPRESAS_TLY620MGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLY620MGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLY620MGR *CreateMgr(QObject *owner, bool memory = true);
};

// Rural-producer book data: ZORV_EMPRESAS_TLPR, one row per entry.
class TZORV_EMPRESAS_TLPRMGR : public TComplementoLancamentoMGR {
    Q_OBJECT
public:
    explicit TZORV_EMPRESAS_TLPRMGR(QObject *owner, TTypePost typePost = tpMemory);
    static TZORV_EMPRESAS_TLPRMGR *CreateMgr(QObject *owner, bool memory = true);

    // --- checks of the producer's book (the entry critique) ------------------------------
    // The rule codes of what the book's row lacks: 19 no property (0 or
    // less), 20 no document type, 21 no entry type, 22 no CPF (empty once
    // its punctuation is gone), 23 no bank account, 24 no operation type.
    static std::set<int> GetInconsistencia(int prImovel, bool prTipoDocumentoNulo, bool prTipoLancamentoNulo,
                                           const QString &prCPF, bool prContaBancariaNula, bool prTipoOperacaoNulo);
    // The statement of the book's rows of the company's entries from
    // prDataIni to prDataFin that condicao (over ZORV_EMPRESAS_TLAN tlan,
    // with its values) also chooses, one row per entry, by company and key:
    // BDCODEMP, BDCHAVE, BDCHAVEPR (the book row's key, 0 when the entry has
    // none), BDDEBITO / BDCREDITO (1 when that side's account is one of the
    // producer's cash, bank or transfer accounts of prPlano), BDCODIMOVRUR,
    // BDTIPDOC, BDTIPLAN, BDCPFPR (the participant's document, the
    // producer's own for kind 1, the typed one for kind 2), BDCTACOR,
    // BDTIPOPE, BDCTACORTRANS, BDTRANSTIPOPE and the entry's BDDATA. prCNPJ: the producer's
    // document; prLivro 99 any book, 1 or 2 those and both books'. The
    // text and flag arguments are accepted for the callers.
    static TComandoSql GetSQLExportacao(const QString &prCNPJ, int prEmpresa, const QDate &prDataIni,
                                        const QString &prTexto, const QDate &prDataFin, int prPlano, int prLivro,
                                        bool prFlag, const TComandoSql &condicao);
};

namespace complemento {
// The first aggregate of the entry manager of class T (the complement screens
// find theirs this way); null when it has none.
template <class T> T *Agregado(const TDAOFactory *lancamento)
{
    if (!lancamento)
        return nullptr;
    for (TDAOFactory *a : lancamento->Aggregates())
        if (T *m = qobject_cast<T *>(a))
            return m;
    return nullptr;
}
} // namespace complemento

} // namespace zorv
