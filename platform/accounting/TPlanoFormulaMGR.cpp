/*
 * Reads formula plans in two ways: through the dataset the manager is bound to, and through static
 * queries on a given connection that leave that dataset alone. Both ways build a TPlanoFormula
 * from one shared column list, whose order the row conversion relies on. Two tables indexed by
 * plan kind translate a kind into its display text and its code-search kind, and the reverse
 * lookup searches the second of them.
 */
#include "platform/accounting/TPlanoFormulaMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

// Indexed directly by the stored BDTIPFOR value, so the order must follow TTipoPlanoFormula: entry
// 3 is the text for tpfDMPL. A text inserted in the middle would relabel the plans of every later
// kind.
const char *const kTextosTipoPlano[kQuantidadeTiposPlanoFormula] = {
    "Demonstração de Índices",
    "Demonstração do Resultado do Exercício - DRE",
    "Demonstração dos Lucros e Prejuízos Acumulados - DLPA",
    "Demonstração das Mutações do Patrimônio Líquido - DMPL",
    "Demonstração das Origens e Aplicações de Recursos - DOAR",
    "Demonstração do Fluxo de Caixa - DFC",
    "Demonstração do Valor Adicionado - DVA",
    "Balanço do Resultado Econômico",
    "Demonstração de Resultado Abrangente - DRA",
    "Demonstrativo mensal",
    "Balanço Patrimonial",
    "Custo da mercadoria vendida - CMV",
    "Custo do produto vendido - CPV",
    "Custo do serviço vendido - CSV",
};

// The code-search kind of each plan kind, in plan-kind order.
const TTipoCodigo kTipoCodigoDoPlano[kQuantidadeTiposPlanoFormula] = {
    tcPlanoFormulaDID, tcPlanoFormulaDRE,          tcPlanoFormulaDLPA,
    tcPlanoFormulaDMPL, tcPlanoFormulaDOAR,        tcPlanoFormulaDFC,
    tcPlanoFormulaDVA, tcPlanoFormulaResEconomico, tcPlanoFormulaDRA,
    tcPlanoFormulaDemonstracaoMensal, tcPlanoFormulaBalancoPatrimonial, tcPlanoFormulaCMV,
    tcPlanoFormulaCPV, tcPlanoFormulaCSV,
};

// The columns GetCampoPlanoFormulas may read.
const QStringList &colunasPlano()
{
    // This order is a contract with planoDaLinha, which reads by position. The list also forms the
    // SELECT of Le and limits the names GetCampoPlanoFormulas accepts, so a new column belongs at
    // the end, together with its own read there.
    static const QStringList c{
        QStringLiteral("BDCODPFOR"),        QStringLiteral("BDAPEPFOR"),         QStringLiteral("BDNOMPFOR"),
        QStringLiteral("BDCODPLAPADRAO"),   QStringLiteral("BDTIPFOR"),          QStringLiteral("BDCADAUTOMATICO"),
        QStringLiteral("BDESTRUTURADMPLCPC26"), QStringLiteral("BDDRELEIAUTE8"), QStringLiteral("BDTOTALIZADORECD"),
        QStringLiteral("BDDESCONSNATTITULO"), QStringLiteral("BDREALIZOUVALIDACAO"),
    };
    return c;
}

// Expects the eleven values in colunasPlano order; a shorter list would be read out of range. A
// null chart becomes 0, meaning the plan is tied to none.
TPlanoFormula planoDaLinha(const QVariantList &v)
{
    TPlanoFormula p;
    p.CODPFOR = v.at(0).toInt();
    p.APEPFOR = v.at(1).toString();
    p.NOMPFOR = v.at(2).toString();
    p.CODPLAPADRAO = v.at(3).isNull() ? 0 : v.at(3).toInt();
    p.TIPFOR = v.at(4).toInt();
    p.CADAUTOMATICO = Dialect::toBool(v.at(5));
    p.ESTRUTURADMPLCPC26 = Dialect::toBool(v.at(6));
    p.DRELEIAUTE8 = Dialect::toBool(v.at(7));
    p.TOTALIZADORECD = v.at(8).toInt();
    p.DESCONSNATTITULO = Dialect::toBool(v.at(9));
    p.REALIZOUVALIDACAO = Dialect::toBool(v.at(10));
    return p;
}

// A null scalar is taken as "no row", so the query must select something that cannot be null, such
// as the constant 1. Its single placeholder receives the plan code.
bool existeLinha(Connection &c, const QString &sql, int plano) { return !Sql::scalar(c, sql, {plano}).isNull(); }

} // namespace

QString TextoTipoPlanoFormula(int tipo)
{
    if (tipo < 0 || tipo >= kQuantidadeTiposPlanoFormula)
        return QString();
    return QString::fromUtf8(kTextosTipoPlano[tipo]);
}

TTipoCodigo GetTipoFormulaParaTipoCodigoZorvanta(int tipoPlano)
{
    if (tipoPlano < 0 || tipoPlano >= kQuantidadeTiposPlanoFormula)
        return tcPlanoFormula;
    return kTipoCodigoDoPlano[tipoPlano];
}

// The switch handles kinds the table cannot answer: the CPC 26 variants have no entry there, and
// one kind covers two plan kinds. Without these cases the loop would find nothing and return an
// empty list, which means every kind. Other kinds are searched by value, so tcPlanoFormulaDRA is
// found at index 8 and gives {8}.
QList<int> TiposPlanoDoTipoCodigo(TTipoCodigo tipoCodigo)
{
    switch (tipoCodigo) {
    case tcPlanoFormulaDMPL:
    case tcPlanoFormulaDMPL_CPC26:
    case tcPlanoFormulaDMPLeCPC26:
        return {tpfDMPL};
    case tcPlanoFormulaDREeBalancoPatrimonial:
        return {tpfDRE, tpfBalancoPatrimonial};
    default:
        break;
    }
    for (int t = 0; t < kQuantidadeTiposPlanoFormula; ++t)
        if (kTipoCodigoDoPlano[t] == tipoCodigo)
            return {t};
    return {};
}

// Complements TiposPlanoDoTipoCodigo, which returns tpfDMPL for all three DMPL kinds.
// tcPlanoFormulaDMPLeCPC26 falls through to -1, so it keeps plans with and without the structure.
int FiltroCPC26DoTipoCodigo(TTipoCodigo tipoCodigo)
{
    if (tipoCodigo == tcPlanoFormulaDMPL)
        return 0;
    if (tipoCodigo == tcPlanoFormulaDMPL_CPC26)
        return 1;
    return -1;
}

const QString &TPlanoFormulaMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_BASE_TFORMULA");
    return t;
}

TPlanoFormulaMGR::TPlanoFormulaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPlanoFormulaMGR *TPlanoFormulaMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = editing ? TModuloInstance::DMZORVANTA : TModuloInstance::DMZORVANTACONSULTA;
    const QString ds = QStringLiteral("tbTFormulas");
    return new TPlanoFormulaMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// Leaves the dataset on the plan found, which is the row PlanoAtual and the getters then read.
bool TPlanoFormulaMGR::Select_Edit(int plano)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), eaNone, false, {plano});
    return !IsEmpty();
}

// A closed dataset, an empty one and a cursor past the end all count as no plan. Fields are
// fetched by name in colunasPlano order, so the column order of the SELECT * does not matter.
std::optional<TPlanoFormula> TPlanoFormulaMGR::PlanoAtual() const
{
    if (!Active() || IsEmpty() || EOF())
        return std::nullopt;
    QVariantList v;
    for (const QString &col : colunasPlano())
        v << FN(col).AsVariant();
    return planoDaLinha(v);
}

int TPlanoFormulaMGR::GetCODPFOR() const
{
    const auto p = PlanoAtual();
    return p ? p->CODPFOR : 0;
}

// Without a current row this gives 0, which is also tpfIndices; PlanoAtual tells the two apart.
int TPlanoFormulaMGR::GetTIPFOR() const
{
    const auto p = PlanoAtual();
    return p ? p->TIPFOR : 0;
}

// Queries the table directly, so the result does not depend on which row the dataset is on.
std::optional<TPlanoFormula> TPlanoFormulaMGR::Le(Connection &c, int plano)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT %1 FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?")
                                 .arg(colunasPlano().join(QStringLiteral(", "))),
                             {plano});
    if (!q.next())
        return std::nullopt;
    QVariantList v;
    for (int i = 0; i < colunasPlano().size(); ++i)
        v << q.value(i);
    return planoDaLinha(v);
}

QVariant TPlanoFormulaMGR::GetCampoPlanoFormulas(Connection &c, int plano, const QString &coluna)
{
    // A column name cannot be a bound parameter and goes into the SQL text, so it must match the
    // fixed list first. Trimming and upper-casing let " bdtipfor " match BDTIPFOR.
    const QString col = coluna.trimmed().toUpper();
    if (!colunasPlano().contains(col))
        throw EDatabase(QStringLiteral("Coluna ~%1~ desconhecida no plano de fórmulas.").arg(coluna));
    return Sql::scalar(c, QStringLiteral("SELECT %1 FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?").arg(col), {plano});
}

QVariant TPlanoFormulaMGR::GetCampoPlanoFormulas(QObject *owner, int plano, const QString &coluna)
{
    return GetCampoPlanoFormulas(ConexaoDoDono(owner), plano, coluna);
}

bool TPlanoFormulaMGR::TemLinhas(Connection &c, int plano)
{
    return existeLinha(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? LIMIT 1"), plano);
}

bool TPlanoFormulaMGR::TemLinhasMensais(Connection &c, int plano)
{
    return existeLinha(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TMENSAL WHERE BDCODPFOR = ? LIMIT 1"), plano);
}

// Stops at the first table that has a row for the plan, so the later queries run only while
// nothing has been found.
bool TPlanoFormulaMGR::TemEstruturaOuLinhas(Connection &c, int plano)
{
    return TemLinhas(c, plano) ||
           existeLinha(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TCOLUNAS WHERE BDCODPFOR = ? LIMIT 1"), plano) ||
           existeLinha(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TLINHAS WHERE BDCODPFOR = ? LIMIT 1"), plano) ||
           existeLinha(c, QStringLiteral("SELECT 1 FROM ZORV_BASE_FORMULA_TLINCOL WHERE BDCODPFOR = ? LIMIT 1"), plano);
}

// A missing plan, a null option and a 'FALSE' option all yield no row, and so false.
bool TPlanoFormulaMGR::EhEstruturaCPC26(Connection &c, int plano)
{
    return existeLinha(c,
                       QStringLiteral("SELECT 1 FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ? AND "
                                      "UPPER(BDESTRUTURADMPLCPC26) = 'TRUE'"),
                       plano);
}

// Null levels are left out because toInt would turn them into a level 0. Stored levels 3, 1, null
// and 1 give 1, 3.
QList<int> TPlanoFormulaMGR::NiveisDasLinhas(Connection &c, int plano)
{
    QList<int> out;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT DISTINCT BDNIVELFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                            "AND BDNIVELFOR IS NOT NULL ORDER BY BDNIVELFOR"),
                             {plano});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Goes past the highest code and does not fill gaps: codes 1, 2 and 7 give 8. On an empty table
// MAX is null, COALESCE makes it 0 and the result is 1.
int TPlanoFormulaMGR::ProximoCodigo(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COALESCE(MAX(BDCODPFOR), 0) + 1 FROM ZORV_BASE_TFORMULA")).toInt();
}

// The flag is stored as the dialect's text form, which planoDaLinha turns back with
// Dialect::toBool. A code with no plan updates no row and raises no error here.
void TPlanoFormulaMGR::SetRealizouValidacao(Connection &c, int plano, bool realizou)
{
    Sql::exec(c, QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDREALIZOUVALIDACAO = ? WHERE BDCODPFOR = ?"),
              {Dialect::boolText(realizou), plano});
}

} // namespace zorv
