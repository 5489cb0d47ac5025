#pragma once
// Applying an exchange plan (ZORV_PLANOTROCA_TINTACOES) to imported entries.
//
// The plan's actions are read once, in key order. An action matches a record
// when each of its non-empty filters matches: the account filters the file's
// debit / credit texts, the cost-centre filters the split centre texts of
// that side, the participant filters the participant texts, the history
// filter (only when BDAPLICAFILTROHIST) the history text. A filter matches a
// value (trimmed) when it equals it, or when it is a list separated by ";"
// with one item equal to it; an item ending in "*" matches the values that
// begin with what comes before the "*". Case matters; blanks around items
// are ignored.
//
// "Conta única" (BDCTAUNICA): the debit filter and the debit action serve
// either side, each side matched on its own (the history, matched for no
// side, takes an action whose filter matches either). "Centro de custo
// único" likewise for the cost-centre filter and action; "Participante
// único" for the participant filter only (each side keeps its action).
// A cost-centre filter matches a record when a split of its side does; for
// a split's own centre, that split must match.
//
// For each field, the first action (in key order) that matches decides it,
// "keep" included; only actions with a cost-centre plan (BDCODCENTRO) decide
// centres. What it decides:
//   keep   the file's text goes on (also when no action matches)
//   blank  the field is emptied (also "fixed" without a code: nothing to fix)
//   fixed  a code of the receiving chart / plan, resolved already
// Participants: 0 keep, 1 (or 2) fixed.

#include <QHash>
#include <QString>

#include <vector>

namespace zorv {

class Connection;

enum class TDestinoTroca { Manter, Branco, Fixo };

struct ResultadoCampoTroca {
    TDestinoTroca destino = TDestinoTroca::Manter;
    QString texto;   // Manter: the file's text; Branco: empty
    int codigo = 0;  // Fixo: the code
};

struct EntradaTroca {
    QString debito, credito;
    QString participanteDebito, participanteCredito;
    QString historico;
    // The centre texts of the splits and their sides (false: debit).
    struct Rateio { QString centro; bool credito = false; };
    std::vector<Rateio> rateios;
};

struct ResultadoTroca {
    ResultadoCampoTroca debito, credito;
    ResultadoCampoTroca participanteDebito, participanteCredito;
    ResultadoCampoTroca historico;
    std::vector<ResultadoCampoTroca> rateios;   // one per EntradaTroca::rateios
    // Developments and units fixed by the action that decided each side's
    // account (0: none).
    int empreendimentoDebito = 0, unidadeDebito = 0, empreendimentoCredito = 0, unidadeCredito = 0;
};

class TAplicaPlanoTroca {
public:
    // Reads the plan's actions; a plan without actions keeps every text.
    TAplicaPlanoTroca(Connection &c, int planoTroca);

    ResultadoTroca Aplica(const EntradaTroca &e) const;

    int PlanoTroca() const { return m_plano; }
    int QuantidadeAcoes() const { return int(m_acoes.size()); }

    // One filter text against a value (the rule above); for the tests and
    // for whoever shows why an action matched.
    static bool FiltroAceita(const QString &filtro, const QString &valor);

    struct Filtro {
        QStringList iguais;
        QStringList prefixos;
        bool vazio = true;
        bool Aceita(const QString &valorAparado) const;
    };
    struct Acao {
        int chave = 0;
        bool temCC = false;
        bool ctaUnica = false, ccUnico = false, terUnico = false, aplicaHist = false;
        Filtro debito, credito, ccDeb, ccCre, terDeb, terCre, hist;
        int acaoDebito = 0, acaoCredito = 0, debitoFixo = 0, creditoFixo = 0;
        int acaoCCDeb = 0, acaoCCCre = 0, ccDebFixo = 0, ccCreFixo = 0;
        int acaoHist = 0, histFixo = 0;
        int acaoTerDeb = 0, acaoTerCre = 0, terDebFixo = 0, terCreFixo = 0;
        int empreeD = 0, empreeC = 0, uniD = 0, uniC = 0;
    };

private:
    int m_plano = 0;
    std::vector<Acao> m_acoes;
};

} // namespace zorv
