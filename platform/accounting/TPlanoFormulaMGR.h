#pragma once
// TPlanoFormulaMGR: the formula plans (ZORV_BASE_TFORMULA), one row per
// plan: BDCODPFOR the code, BDAPEPFOR/BDNOMPFOR short name and name,
// BDTIPFOR the kind (0..13, TTipoPlanoFormula), BDCODPLAPADRAO the chart the
// plan is tied to (null: none) and the 'TRUE'/'FALSE' options. The lines of
// a plan are TFormulaMGR's (ZORV_BASE_TFORMULA_TPFO); those of a monthly
// plan (kind 9) are in ZORV_BASE_FORMULA_TMENSAL; a DMPL with the CPC 26
// structure keeps its grid in ZORV_BASE_FORMULA_TCOLUNAS/TLINHAS/TLINCOL.
//
// Bound to "tbTFormulas" of "dmZorvantA" when created for editing, of
// "dmZorvantaConsulta" otherwise (every row at once when the host has not
// created the module).

#include "platform/accounting/LookupKinds.h"
#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv {

class Connection;

// The plan kinds, as BDTIPFOR stores them (the kind combo's item index).
enum TTipoPlanoFormula : int {
    tpfIndices = 0,
    tpfDRE = 1,
    tpfDLPA = 2,
    tpfDMPL = 3,
    tpfDOAR = 4,
    tpfDFC = 5,
    tpfDVA = 6,
    tpfResultadoEconomico = 7,
    tpfDRA = 8,
    tpfDemonstrativoMensal = 9,
    tpfBalancoPatrimonial = 10,
    tpfCMV = 11,
    tpfCPV = 12,
    tpfCSV = 13,
};
inline constexpr int kQuantidadeTiposPlanoFormula = 14;

// The text a list shows for a kind ("" for a value out of 0..13).
QString TextoTipoPlanoFormula(int tipo);

// The plan code-search kind that lists the plans of one kind
// (tcPlanoFormulaDRE for 1, ...; tcPlanoFormula for a value out of 0..13).
TTipoCodigo GetTipoFormulaParaTipoCodigoZorvanta(int tipoPlano);
// The plan kinds a code-search kind lists (empty: every kind), and whether
// it narrows DMPL plans by their CPC 26 structure (-1 no, 0 plain only, 1
// CPC 26 only).
QList<int> TiposPlanoDoTipoCodigo(TTipoCodigo tipoCodigo);
int FiltroCPC26DoTipoCodigo(TTipoCodigo tipoCodigo);

// One plan as stored.
struct TPlanoFormula {
    int CODPFOR = 0;
    QString APEPFOR;
    QString NOMPFOR;
    int CODPLAPADRAO = 0;          // 0: not tied to a chart
    int TIPFOR = 0;
    bool CADAUTOMATICO = false;
    bool ESTRUTURADMPLCPC26 = false; // null counts as false
    bool DRELEIAUTE8 = false;
    int TOTALIZADORECD = 0;
    bool DESCONSNATTITULO = false;
    bool REALIZOUVALIDACAO = false;

    int GetCODPFOR() const { return CODPFOR; }
    int GetTIPFOR() const { return TIPFOR; }
};

class TPlanoFormulaMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_BASE_TFORMULA"

    TPlanoFormulaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPlanoFormulaMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the plan with that code; false when there is none.
    bool Select_Edit(int plano);
    // The plan of the current row, as loaded (nullopt when there is none).
    std::optional<TPlanoFormula> PlanoAtual() const;
    int GetCODPFOR() const;
    int GetTIPFOR() const;

    // The stored plan (nullopt when there is none).
    static std::optional<TPlanoFormula> Le(Connection &c, int plano);
    // One column of a plan, by name from the table's fixed list (EDatabase
    // for any other name); null when the plan does not exist.
    static QVariant GetCampoPlanoFormulas(Connection &c, int plano, const QString &coluna);
    static QVariant GetCampoPlanoFormulas(QObject *owner, int plano, const QString &coluna);

    // Whether the plan has lines (ZORV_BASE_TFORMULA_TPFO), monthly lines
    // (ZORV_BASE_FORMULA_TMENSAL), or anything of a CPC 26 grid or lines.
    static bool TemLinhas(Connection &c, int plano);
    static bool TemLinhasMensais(Connection &c, int plano);
    static bool TemEstruturaOuLinhas(Connection &c, int plano);
    // The plan exists and has the CPC 26 structure.
    static bool EhEstruturaCPC26(Connection &c, int plano);
    // The distinct levels of the plan's lines, ascending.
    static QList<int> NiveisDasLinhas(Connection &c, int plano);
    // The next free plan code (1 for the first).
    static int ProximoCodigo(Connection &c);
    // Marks whether the last validation of the plan found nothing.
    static void SetRealizouValidacao(Connection &c, int plano, bool realizou);
};

} // namespace zorv
