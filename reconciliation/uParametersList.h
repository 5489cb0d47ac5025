#pragma once
// What a reconciliation centre is opened on (built by the filter screen and
// kept by the centre's notes manager), the states of an entry side in the
// centre, and the view filter the centre sets before each reload.

#include "platform/db/Field.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace zorv {

// Errors of the reconciliation core (bad parameters, a failed write).
class EConciliacao : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

// State of an entry side. 0..2 are the stored states, 3..5 the marks of an
// open centre not yet applied; 6 is only drawn (reconciled inside a locked
// period). The ordinals are stored in BDCONCILIADO, in the pending changes
// and in TMP_ZORV_CENTRAL_CONCILIACAO.
enum TStatusConciliacao : int {
    scConciliadoBase = 0,
    scNaoConciliadoBase = 1,
    scPendenteBase = 2,
    scConciliadoProcesso = 3,
    scNaoConciliadoProcesso = 4,
    scPendenteProcesso = 5,
    scBloqueado = 6,
};

constexpr int C_STATUS_CONCILIACAO_COUNT = 7;

// Legend caption of a state ("" outside 0..6).
QString GetNomeStatusConciliacao(int status);
// States grouped as the balances count them.
inline bool IsStatusConciliado(int s) { return s == scConciliadoBase || s == scConciliadoProcesso; }
inline bool IsStatusPendente(int s) { return s == scPendenteBase || s == scPendenteProcesso; }
inline bool IsStatusNaoConciliado(int s) { return s == scNaoConciliadoBase || s == scNaoConciliadoProcesso; }

// A set of TStatusConciliacao.
class TSetStatusConciliacao {
public:
    TSetStatusConciliacao() = default;
    TSetStatusConciliacao(std::initializer_list<TStatusConciliacao> states)
    {
        for (TStatusConciliacao s : states)
            include(s);
    }
    bool contains(int s) const { return s >= 0 && s < C_STATUS_CONCILIACAO_COUNT && (m_bits & (1u << unsigned(s))) != 0; }
    bool isEmpty() const { return m_bits == 0; }
    void include(int s)
    {
        if (s >= 0 && s < C_STATUS_CONCILIACAO_COUNT)
            m_bits |= 1u << unsigned(s);
    }
    void exclude(int s)
    {
        if (s >= 0 && s < C_STATUS_CONCILIACAO_COUNT)
            m_bits &= ~(1u << unsigned(s));
    }
    // The members in ascending order.
    QList<int> toList() const;
    friend bool operator==(const TSetStatusConciliacao &, const TSetStatusConciliacao &) = default;

    // The set of the three display choices; nothing ticked counts as all three.
    static TSetStatusConciliacao FromExibir(bool conciliados, bool naoConciliados, bool pendentes);

private:
    unsigned m_bits = 0;
};

// Parameters of one reconciliation centre.
class TParametersList {
public:
    int Empresa = 0;
    QString ListaFiliais;          // company codes joined by ","
    int PlanoContas = 0;
    int Conta = 0;
    QDate DataIni;
    QDate DataFim;
    int Contabilizacao = 0;        // 0 fiscal, 1 corporate
    int Conciliar = 0;             // 0 both sides, 1 debit, 2 credit
    int Participante = 0;          // 0: none
    QString Participantes;         // participant codes joined by ","
    int CentroCusto = 0;           // 0: none
    TSetStatusConciliacao ExibirLancamentos;
    bool DestacarConciliados = false;
    bool BuscarParticipanteCNPJ = false;
    QString Documento;
    Currency ValorMinimo;
    Currency ValorMaximo;
    QString Complemento;
    int Sinais = 0;
    int Central = 0;               // number of the centre that holds these

    // The companies of ListaFiliais, or Empresa alone when it is empty.
    // Throws EConciliacao when the list holds anything but integers.
    QList<int> GetEmpresas() const;
    // The participants: Participantes when filled, else Participante (empty
    // when there is none). Throws EConciliacao on a non-integer item.
    QList<int> GetParticipantes() const;
};

// The view filter the centre sets before each reload of its grid.
struct TParametersFilter {
    bool FilterEnabled = true;
    bool InnerJoin = false;
    bool SemComplemento = false;
    int Nivel = 0;                 // level of the selected tree node (0..3)
    QDate DataIni;
    QDate DataFim;
    int Conciliado = -1;           // stored state of a selected status node
    QString OrderField;
    bool OrderIndex = true;        // true ascending
    QString FilterField;
    QString FilterContent;
    bool FilterStart = false;      // search from the start of the column text
    FieldType TypeFilter = FieldType::String; // type of the searched column
};

} // namespace zorv
