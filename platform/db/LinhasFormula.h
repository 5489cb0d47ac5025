#pragma once
// Writing the lines of formula plans: one line at a time with the code its
// own insert takes, and lines made from chart accounts, both for the lines
// of a plan (ZORV_BASE_TFORMULA_TPFO) and for the monthly lines of a kind-9
// plan (ZORV_BASE_FORMULA_TMENSAL, by quadro). Every write marks the plan as
// owing a new validation, which also holds the plan's row for the rest of
// the transaction, so two sessions adding lines to one plan take turns.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

// The formula text the module writes for an account: "CONTA(<code>)".
QString FormulaDaConta(int codigoConta);
// A line's nature from an account's group: 1 (credit) for groups 1, 2 and
// 3, 0 (debit) for any other.
int NaturezaDoGrupoConta(const QVariant &grupo);
// The level of a dotted classification: points + 1 (0 for an empty text).
int NivelDaClassificacao(const QString &classificacao);

// One line to insert.
struct TLinhaFormula {
    int plano = 0;
    int quadro = -1;          // -1: a line of the plan; 0/1: a monthly line of that quadro
    QString classificacao;
    QString nome;
    QString apelido;          // empty: null
    int tipo = 1;             // 0 title, 1 analytic
    QString formula;          // empty: null
    int natureza = 0;         // 0 debit, 1 credit
    QVariant contaReferencia; // BDCODTPLA, null when none
    QVariant planoContas;     // BDCODPLAPADRAO, null when none
};

// The line a chart account becomes: its classification, name and short
// name (cut to the line's widths; empty texts stay null), a title line for
// a synthetic account (type 0) and an analytic one reading the account's
// balance otherwise, and the nature of its group.
TLinhaFormula LinhaDaConta(int plano, int quadro, int planoContas, int codigoConta, const QString &classificacao,
                           const QString &nome, const QString &apelido, int tipoConta, const QVariant &grupo);

// Marks the plan as owing a validation and holds its row; EDatabase when
// the plan does not exist.
void ReservaPlanoFormulas(Connection &c, int plano);
// Whether the classification is taken in the plan (or in its quadro).
bool ClassificacaoExiste(Connection &c, int plano, int quadro, const QString &classificacao);
// Inserts the line and returns its code (the plan's, or quadro's, highest +
// 1). A classification already taken is refused with EDatabase. Runs in the
// caller's transaction or in its own.
int InsereLinhaFormula(Connection &c, const TLinhaFormula &linha);

// Moves the lines under the old classification (and, with incluiPropria,
// the line of that classification itself) to the new prefix, their levels
// with them, in one transaction. When a moved line would land on a
// classification used by a line that does not move, EDatabase names it and
// nothing changes. Returns how many lines moved.
int MoveClassificacoes(Connection &c, int plano, int quadro, const QString &antiga, const QString &nova,
                       bool incluiPropria);
// Gives the lines under the classification (not the line itself) the
// nature; returns how many.
int AlteraNaturezaSubordinadas(Connection &c, int plano, int quadro, const QString &classificacao, int natureza);
// The classification offered for a new line beside the one given: for an
// analytic line (tipo 1) the next free sibling (1.01.001 -> 1.01.002, the
// last part keeping its width); for a title line the child after its last
// child (its first child, "<title>.01", when it has none), then the next
// free one.
QString SugereClassificacao(Connection &c, int plano, int quadro, const QString &classificacao, int tipo);

// The routine ZORV_SP_IMPORTAFORMULA(chart, plan, level above which, last
// level, first classification, last classification, quadro): the chart's
// accounts whose classification lies between the two (as text) and whose
// level is above the third argument and not above the fourth become lines
// of the plan, in classification order; for a monthly plan (kind 9) lines of
// the quadro. Classifications the plan already has are skipped. One
// transaction. Returns the number of lines made.
int ImportaFormulasDoPlanoContas(Connection &c, int planoContas, int plano, int nivelAcimaDe, int nivelAte,
                                 const QString &classificacaoInicial, const QString &classificacaoFinal, int quadro);

} // namespace zorv
