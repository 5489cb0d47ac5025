#pragma once
// TFormulaMGR: the lines of the formula plans (ZORV_BASE_TFORMULA_TPFO, key
// BDCODPFOR + BDCODFOR). A line is a title (BDTIPFOR 0) or an analytic line
// (1) with a formula text; lines are ordered and nested by their dotted
// classification BDCLAFOR, unique in its plan, whose level (BDNIVELFOR) is
// the number of points plus one. BDGRUPOFOR is the nature: 0 debit, 1
// credit.
//
// The bulk operations (lines from chart accounts, moving or re-natured
// subordinates) each run in one transaction with bound values; a line's
// code comes from its own insert. Each line written marks its plan as owing
// a new validation.

#include "platform/db/LinhasFormula.h"
#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

class Connection;

// A line as stored.
struct TFormula {
    int CODPFOR = 0;
    int CODFOR = 0;
    QString CLAFOR;
    QString NOMFOR;
    QString APEFOR;
    int TIPFOR = 1;
    int GRUPOFOR = 0;
    QString DESCFOR;
    QVariant CODTPLA;

    int GetTIPFOR() const { return TIPFOR; }
    QString GetCLAFOR() const { return CLAFOR; }
    int GetGRUPOFOR() const { return GRUPOFOR; }
    QVariant GetCODTPLA() const { return CODTPLA; }
};

class TFormulaMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_BASE_TFORMULA_TPFO"

    TFormulaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TFormulaMGR *CreateMgr(QObject *owner, bool editing = false);

    // The plan's lines in classification order; false when it has none.
    bool Select_Plano(int plano);
    // One line; false when there is none.
    bool Select_Edit(int plano, int codigo);

    // The current row (zeros and empty texts when there is none).
    TFormula FormulaAtual() const;
    int GetCODPFOR() const;
    int GetCODFOR() const;
    int GetTIPFOR() const;
    QString GetCLAFOR() const;
    int GetGRUPOFOR() const;
    QVariant GetCODTPLA() const;
    // Writes the chart on the current row (it must be in Edit or Append).
    void SetCODPLAPADRAO(const QVariant &plano);

    // Inserts one line and returns the code its own insert took (the
    // plan's highest + 1). A classification already in the plan is refused
    // (EDatabase). Joins the caller's transaction, or runs in its own.
    static int InsereLinha(Connection &c, const TLinhaFormula &linha);
    // The lines made from the chart's accounts with these classifications
    // (BDCTALON), in classification order: synthetic accounts give title
    // lines without formula, analytic ones "CONTA(code)"; nature from the
    // account's group. Classifications the plan already has (lines a copy
    // brought) are skipped. One transaction: all lines or none. Returns how
    // many were made.
    static int AdicionaContasDoPlano(Connection &c, int plano, int planoContas, const QStringList &classificacoes);

    // Opens the line editor for a new line next to the current one: [0]
    // owner, [1] plan, [2] the suggested classification, [3] type, [4]
    // nature. Returns the editor, or null when it could not be opened.
    static QObject *AdicionaNovaConta(QObject *owner, int plano, const QString &classificacao, int natureza, int tipo);
    // The classification offered for a new line after the one given: the
    // next free sibling (1.01.001 -> 1.01.002), keeping the width of the
    // last part; for a title line its first free child.
    static QString SugereClassificacao(Connection &c, int plano, const QString &classificacao, int tipo);

    // Moves every line under the old classification (the line itself
    // excluded) to the new prefix, in one transaction. A move that would
    // give a classification already used elsewhere in the plan is refused
    // and nothing changes. Returns how many lines moved.
    static int AlteraFormulasSubordinadas(Connection &c, int plano, const QString &antiga, const QString &nova);
    // Gives every line under the classification the nature, in one transaction.
    static int AlteraGrupoFormulasSubordinadas(Connection &c, int plano, const QString &classificacao, int natureza);
    // Opens the classification change ("TfrTrocaClassificacao", by class
    // name) over this manager, positioned on the line to move: [0] this
    // manager. The screen takes the new classification and calls
    // SetTrocaClassificacao. Returns the screen, or null when it could not
    // be opened (the launcher has told the user why).
    QObject *GetTrocaClassificacao();
    // Renames the line classified atual in the current row's plan to nova,
    // with its subordinates, in one transaction (refused when nova is taken);
    // the manager is reloaded and positioned on the line. Returns false when
    // either is empty or they are equal.
    bool SetTrocaClassificacao(const QString &atual, const QString &nova);
};

} // namespace zorv
