#pragma once
// The kinds of code that the code-search edits look up, and one table that
// says, for each kind, where its rows come from: the statement over the
// tables, the key column (the code typed), the description column (what the
// description panel shows), the columns of the lookup list with captions and
// widths, and what the kind needs from the master edit (the company's chart
// of accounts, cost-centre plan or history plan, or the master's own code).
//
// Every statement is fixed text of this table. Values (the code, the master
// code) are always bound. A kind whose table does not exist yet has no
// statement: looking it up reports it unavailable (LookupKind::available()).
//
// The numbers of the kinds that screens pass as numbers are kept: 1 companies,
// 3 charts, 8 accounts of the chart, 12 cost centres, 13 accountants,
// 18 accounting offices, 19 title accounts, 20 analytic accounts,
// 42 participants, 221 accounts of a referential plan, 356 formula lines, 395/396/397 secondary charts and their
// accounts, 439 branches of a company.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zorv {

enum TTipoCodigo : int {
    tcNenhum = 0,
    tcEmpresas = 1,
    tcPlanoContas = 3,
    tcContasPlanoContas = 8,
    tcCentroPlanoCentroCustos = 12,
    tcContador = 13,
    tcEscritorioContabil = 18,
    tcContasPlanoContasTitulo = 19,
    tcContasPlanoContasAnalitica = 20,
    tcPreparacaoPlanoContas = 24,
    tcPrepIncorporadora = 31,
    tcParticipante = 42,
    tcPlanosTrocaContabil = 193,
    tcContasPlanoReferencialECF = 221,
    tcFormulaPlanoFormula = 356,
    tcPlanosTrocaContabilOnLine = 370,
    tcPlanoSecundario = 395,
    tcContasPlanoSecundario = 396,
    tcContasPlanoSecundarioAnalitica = 397,
    tcEmpresas_Filiais = 439,
    tcLancamentoPlanoSaude = 440,

    // Kinds screens only name (numbers of our own).
    tcEmpresasMatriz = 1000,
    tcEmpresasMatrizMesmoPlano,
    tcEmpresasMesmoPlanoContasIncorp,
    tcLancamento,
    tcTransacao,
    tcPlanoCentroCustos,
    tcCentroPlanoCentroCustosAnalitica,
    tcPlanoHistorico,
    tcHistPlanoHistoricos,
    tcFornecedor,
    tcMultiParticipante,
    tcPlanilhas,
    tcConfOnline,
    tcTipoLancamentoPadrao,
    tcEmpImobiliarios,
    tcEmpImobiliariosDistrato,
    tcUnidImobiliarias,
    tcUnidImobiliariasDistrato,
    tcSocio,
    tcNatSubCta,
    tcUsuarios,
    tcBancos,
    tcPlanoFormula,
    tcFormulaPlanoFormulaTitulo,
    tcContasPlanoContasDemonstracao,
    tcContasPlanoContasAnaliticaFormula,
    tcContasPlanoContasEmpreendOuUnidadesImob,
    tcContasPlanoContasTituloEmpreendimentos,
    tcContasPlanoContasUnidadesImob,
    tcGeradorExtenso,
    tcOFCMultiLanc,
    tcPlanoECD,
    tcPlanoECDIncorp,
    tcPlanoECFMultiContador,
    tcCodCtaCurrECD,
    tcIndices,
    tcImposto,
    tcCodigoReceita,
    tcAcoesPlanosTroca,
    tcReciboDistribuicaoLucros,
    tcGeradorImportExtrato,
    tcGeradorImportLancamento,
    tcGeradorImportPlanoContas,
    tcGeradorPlanocontas,
    tcGeradorCentroCusto,
    // Formula plans of one kind (or of the kinds named), for the plan edits
    // of the statement screens; tcPlanoFormula lists every plan.
    tcPlanoFormulaDID,
    tcPlanoFormulaDRE,
    tcPlanoFormulaDLPA,
    tcPlanoFormulaDMPL,
    tcPlanoFormulaDMPL_CPC26,
    tcPlanoFormulaDMPLeCPC26,
    tcPlanoFormulaDOAR,
    tcPlanoFormulaDFC,
    tcPlanoFormulaDVA,
    tcPlanoFormulaResEconomico,
    tcPlanoFormulaDRA,
    tcPlanoFormulaDemonstracaoMensal,
    tcPlanoFormulaBalancoPatrimonial,
    tcPlanoFormulaCMV,
    tcPlanoFormulaCPV,
    tcPlanoFormulaCSV,
    tcPlanoFormulaDREeBalancoPatrimonial,
    // Accounts of the chart that control participants (BDPARTICIPANTE 1).
    tcContasPlanoContasParticipantes,
    // Political-parties closing preparations of an online plan (the master edit).
    tcPrepEncExePartPoliticos,
    // Import layouts of spreadsheets, and the cost-centre sub-layouts of a
    // text layout (the master edit).
    tcGeradorImportLancamentoPlanilha,
    tcGeradorImportCentro,
    // Mapping preparations of a cost-centre plan (the master edit), the
    // migration definitions of an online plan (the master edit), and the
    // I157 preparations of a chart (the master edit).
    tcPreparacaoCentroCusto,
    tcMigracaoLancContabil,
    tcPreparacaoECDI157,
    // Every company that keeps the master company's chart.
    tcEmpresasMesmoPlanoContas,
};

// The module's edits name the same kinds by this name.
using TTypeCodeZorvantA = TTipoCodigo;

// What a kind needs from its master edit before it can look a code up.
enum class TMasterLookup {
    None,               // no master: the code alone identifies the row
    PlanoContas,        // the company's chart of accounts (or a chart edit's code)
    PlanoCentroCustos,  // the company's cost-centre plan (or a plan edit's code)
    PlanoHistoricos,    // the company's history plan (or a plan edit's code)
    CodigoMaster,       // the master edit's own code (e.g. the company of a branch)
    // The master edit's code and its own master's code, bound in that order
    // (a unit: its development, and the development's company).
    CodigoMasterEMestre,
};

struct LookupColumn {
    QString name;     // column of the statement's result (upper case)
    QString caption;  // Portuguese heading of the lookup list
    int width = 80;   // pixels
};

struct LookupKind {
    TTipoCodigo kind = tcNenhum;
    QString name;            // "tcEmpresas"
    QString titulo;          // caption of the lookup window: "Empresas"
    QString tabela;          // the main table (empty: not available yet)
    // "SELECT ... FROM ... WHERE <fixed conditions>" without ORDER BY; the
    // master condition and " AND <keyColumn> = ?" are appended to it.
    QString select;
    QString keyColumn;       // the code the user types (e.g. "BDCODEMP")
    bool keyIsText = false;  // codes compared as text, not integers
    QString descColumn;      // what the description panel shows
    // "BDCODPLAPADRAO = ?": every "?" is bound to the master's value.
    QString masterCondition;
    TMasterLookup master = TMasterLookup::None;
    QString orderBy;         // "BDCODEMP"
    QVector<LookupColumn> columns;

    bool available() const { return !select.isEmpty(); }
    // The column of the result named by a key column name (case-insensitive).
    bool hasColumn(const QString &column) const;
};

// The entry of a kind (for an unknown number: an unavailable entry named
// after the number).
const LookupKind &lookupKind(TTipoCodigo kind);
// By name ("tcEmpresas"), case-insensitive; null when unknown.
const LookupKind *lookupKindByName(const QString &name);
// Every kind in the table, in enumeration order.
QVector<TTipoCodigo> allLookupKinds();
// "tcEmpresas", or the number as text for a kind the table does not name.
QString lookupKindName(TTipoCodigo kind);

// The statement that lists the rows of a kind, with its bound values (a
// list as master value binds its items to the condition's "?" in order):
// ordered by the kind's order; with a master value when the kind needs one
// (a kind that needs a master and has none lists nothing); with a code, only
// that row. Empty sql when the kind is unavailable.
struct LookupStatement {
    QString sql;
    QVariantList params;
};
LookupStatement lookupStatement(const LookupKind &kind, const QVariant &masterValue, const QVariant &code = QVariant());

} // namespace zorv
