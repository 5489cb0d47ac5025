#pragma once
// The rules and the writing of one formula line (ZORV_BASE_TFORMULA_TPFO)
// for the line editor, free of widgets.
//
// GravaLinhaFormula writes, in one transaction, the line (a new line takes
// its code from its own insert), its participants (ZORV_BASE_TFORMULA_TPFO_TER,
// only codes that exist in TTERCEIRO) and, for an edited title line, the
// move and the nature of its subordinate lines: all of it or nothing.

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv {

// What the editor needs to know of the line's plan.
struct TPlanoDaLinha {
    int codigo = 0;
    int tipo = 0;               // BDTIPFOR of the plan (0..13)
    int planoContas = 0;        // 0: not tied to a chart
    bool cadAutomatico = false; // automatic link with the chart
    bool leiaute8 = false;      // BDDRELEIAUTE8
    bool cpc26 = false;         // BDESTRUTURADMPLCPC26
};

// One line as the editor writes it.
struct TLinhaEdicaoFormula {
    int plano = 0;
    int codigo = 0;             // 0: a new line
    QString classificacao;
    int tipo = 1;               // 0 title, 1 analytic
    QString nome;
    QString apelido;
    QString formula;
    QString condicao;
    QVariant contaReferencia;   // BDCODTPLA
    bool negrito = false;
    bool sublinhado = false;
    bool semValor = false;
    int natureza = 0;           // 0 debit, 1 credit
    bool apuracao = false;      // BDAPURAFOR
    bool lucroPrejuizo = false; // BDCTALUCROPREJ
    QString notaExplicativa;
    bool participante = false;  // BDTERCEIRO
    int tipoParticipante = 0;   // BDTIPFOR_TERC
    int contaParticipante = 0;  // BDCODTPLA_TERC
    int dlpaEcd = 0;            // BDDLPAECD
    QList<int> participantes;   // ZORV_BASE_TFORMULA_TPFO_TER
};

std::optional<TPlanoDaLinha> LePlanoDaLinha(Connection &c, int plano);

// The information that keeps a plan out of the editor (a monthly plan or a
// DMPL CPC 26 one); empty when it may be edited.
QString MensagemPlanoNaoEditavel(const TPlanoDaLinha &plano);

// Whether the line (codigo; 0 for a new one) may take the profit-or-loss
// mark (income statements, one line per plan) / the cost-calculation mark
// (CMV, CPV, CSV plans, one line per plan).
bool PodeMarcarLucroPrejuizo(Connection &c, const TPlanoDaLinha &plano, int codigo);
bool PodeMarcarApuracao(Connection &c, const TPlanoDaLinha &plano, int codigo);
// Participant lines: cash-flow plans with a chart, analytic lines.
bool PodeSerParticipante(const TPlanoDaLinha &plano, int tipoLinha);

// A title line with an analytic line right under its classification.
bool EhTituloUltimoNivel(Connection &c, int plano, const QString &classificacao);
// A synthetic account of the chart with an analytic account under it.
bool ContaReferenciaValida(Connection &c, int planoContas, int conta);

// The first rule the line breaks, as the message to show; empty when none.
// In order: an analytic line at level 1; the classification's format, its
// parent line and its uniqueness in the plan; a second level-1 line under
// layout 8; a participant line without its account; a second line with
// the same DLPA ECD indicator; a second profit-or-loss or cost-calculation
// line.
QString ValidaLinhaFormula(Connection &c, const TPlanoDaLinha &plano, const TLinhaEdicaoFormula &linha);

// The inactive participants among the codes, ascending.
QList<int> ParticipantesInativos(Connection &c, const QList<int> &codigos);
// The refusal for a new line / the question for an edited one.
QString MensagemParticipantesInativosNovo(const QList<int> &inativos);
QString MensagemParticipantesInativosAlteracao(const QList<int> &inativos);
// The participants stored for a line.
QList<int> ParticipantesDaLinha(Connection &c, int plano, int codigo);

// See above. classificacaoAntiga/naturezaAntiga: the title line as it was
// loaded (ignored for a new line). Returns the line's code. Throws EDatabase
// (nothing written) on a failure.
int GravaLinhaFormula(Connection &c, const TLinhaEdicaoFormula &linha, const QString &classificacaoAntiga = QString(),
                      int naturezaAntiga = -1);

} // namespace zorv
