/*
 * Holds, for each kind of code the lookup edits search, the select, key, description, order and
 * grid columns, and turns such an entry into a statement with its bound values. buildTable
 * composes the entries with make, withQuery and withMaster, and table() keeps the result for the
 * life of the process. lookupKind, lookupKindByName and allLookupKinds read that table.
 * lookupStatement appends the master's condition, the code's condition and the order to the
 * entry's select. This works because the selects already have a WHERE clause and no placeholder of
 * their own, so values are bound master first, then code.
 */
#include "platform/accounting/LookupKinds.h"

#include "platform/db/Sql.h"

#include <map>

namespace zorv {

namespace {

using Cols = QVector<LookupColumn>;

// Name, heading and width of each grid column. The names must exist in every select that uses the
// list: the chart accounts and the secondary chart accounts both do, and both return these four
// columns.
const Cols kColsConta = {{"BDCODTPLA", "Código", 70},
                         {"BDCTALON", "Classificação", 130},
                         {"BDTIPCTA", "Tipo", 40},
                         {"BDNOMCTA", "Nome", 320}};
// Differs from the account list in the code column, BDCODTPCC instead of BDCODTPLA, so the two
// cannot be exchanged.
const Cols kColsCentro = {{"BDCODTPCC", "Código", 70},
                          {"BDCTALON", "Classificação", 130},
                          {"BDTIPCTA", "Tipo", 40},
                          {"BDNOMCTA", "Nome", 320}};
// These names carry no table alias, because they name columns of the result. The E. prefix belongs
// in conditions and order alone.
const Cols kColsEmpresa = {{"BDCODEMP", "Código", 70},
                           {"BDNOMEMP", "Nome", 320},
                           {"BDAPEEMP", "Apelido", 120},
                           {"BDCNPJEMP", "CNPJ/CPF", 130}};
// Fits the participant view, whose select returns these four names.
const Cols kColsTerceiro = {{"BDCODTER", "Código", 70},
                            {"BDNOMETER", "Nome", 320},
                            {"BDAPELIDOTER", "Apelido", 120},
                            {"BDCGCTER", "CNPJ/CPF", 130}};

// The company row carries what the company edit answers (plans, flags).
const char *const kSelectEmpresas =
    "SELECT E.BDCODEMP, E.BDNOMEMP, E.BDAPEEMP, E.BDNOMFANEMP, E.BDCNPJEMP, E.BDCODMATRIZ, "
    "E.BDCODPLAPADRAO, E.BDCODPLAPADRAOREF, E.BDCODHIST, E.BDCODCENTRO, "
    "COALESCE(E.BDCODCENTROS, E.BDCODCENTRO) AS BDCODCENTROS, E.BDCODPLANOONLINE, "
    "E.BDFORMATRIBUTACAO, E.BDABRIRRATEIO, E.BDNAOPERMITERATEIOGRUPO, E.BDCARNELEAO, "
    "E.BDPRODUTORRURAL, E.BDINCORPORADORAS, E.BDDPX, E.BDSIGLAUF, E.BDNOMCID "
    "FROM TEMPRESAS E WHERE 1 = 1";

// The columns beyond the four in the grid travel with the row found. The text is converted with
// fromLatin1, so it has to stay plain ASCII. Further conditions are appended after "1 = 1".
const char *const kSelectContas =
    "SELECT BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDGRUPOCTA, BDRELCTA, "
    "BDNIVEL, BDPARTICIPANTE, BDCODSUBCONTA, BDCODNATSUBCONTA, BDCTARATEIO, BDCTAEMPREENDIMENTOSIMOB, "
    "BDCTAUNIDADEIMOB, BDABRIRPRODUTORRURAL, BDCTACOMP, BDCONCILIAAUTOMATICA, BDDTFIMVALIDADE "
    "FROM PLANOS_TPLA WHERE 1 = 1";

// BDCODCENTRO is the cost-centre plan and BDCODTPCC the centre in it. The plan is the master's
// condition, the centre the key.
const char *const kSelectCentros =
    "SELECT BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDNIVEL "
    "FROM CENTROS_TPCC WHERE 1 = 1";

// Starts an entry with its identity alone. Until withQuery fills the rest, it has no statement,
// which is how tcNenhum and the pending kinds stay. The name is read as Latin-1 and must be ASCII,
// while the title arrives as a QString and may have accents.
LookupKind make(TTipoCodigo kind, const char *name, const QString &titulo)
{
    LookupKind k;
    k.kind = kind;
    k.name = QString::fromLatin1(name);
    k.titulo = titulo;
    return k;
}

// Takes the entry by value and returns it filled, so calls can be nested. tabela is stored beside
// the select and may differ from what the select reads: partners name EMPRESAS_TSOC but read a
// view. The select must contain a WHERE clause, since conditions are later added with AND.
LookupKind withQuery(LookupKind k, const QString &tabela, const QString &select, const QString &key,
                     const QString &desc, const QString &order, Cols cols)
{
    k.tabela = tabela;
    k.select = select;
    k.keyColumn = key;
    k.descColumn = desc;
    k.orderBy = order;
    k.columns = std::move(cols);
    return k;
}

// The condition holds one placeholder for each value to bind, and is added by lookupStatement when
// a master value is present. It leaves the query fields alone, so it can wrap the result of
// withQuery.
LookupKind withMaster(LookupKind k, TMasterLookup master, const QString &condition)
{
    k.master = master;
    k.masterCondition = condition;
    return k;
}

// Builds the entries in one pass. The map is keyed by the number of the kind, so their order here
// does not matter to a search, and listings come out in numeric order.
std::map<int, LookupKind> buildTable()
{
    std::map<int, LookupKind> t;
    // A kind added twice would keep the later entry, without any notice.
    auto add = [&t](LookupKind k) { t[int(k.kind)] = std::move(k); };
    const QString empresas = QString::fromLatin1(kSelectEmpresas);
    const QString contas = QString::fromLatin1(kSelectContas);
    const QString centros = QString::fromLatin1(kSelectCentros);

    // The neutral kind has a title and no statement.
    add(make(tcNenhum, "tcNenhum", "Código"));

    // Companies.
    add(withQuery(make(tcEmpresas, "tcEmpresas", "Empresas"), "TEMPRESAS", empresas, "BDCODEMP", "BDNOMEMP",
                  "E.BDCODEMP", kColsEmpresa));
    // A head office is a company whose BDCODMATRIZ is null or 0; COALESCE makes the two cases one.
    add(withQuery(make(tcEmpresasMatriz, "tcEmpresasMatriz", "Empresas matrizes"), "TEMPRESAS",
                  empresas + " AND COALESCE(E.BDCODMATRIZ, 0) = 0", "BDCODEMP", "BDNOMEMP", "E.BDCODEMP",
                  kColsEmpresa));
    // A company and its branches (the master is the company).
    add(withMaster(withQuery(make(tcEmpresas_Filiais, "tcEmpresas_Filiais", "Empresa e filiais"), "TEMPRESAS",
                             empresas, "BDCODEMP", "BDNOMEMP", "E.BDCODEMP", kColsEmpresa),
                   TMasterLookup::CodigoMaster, "(E.BDCODEMP = ? OR E.BDCODMATRIZ = ?)"));
    // Head offices that keep the master company's chart.
    add(withMaster(withQuery(make(tcEmpresasMatrizMesmoPlano, "tcEmpresasMatrizMesmoPlano",
                                  "Empresas matrizes do mesmo plano de contas"),
                             "TEMPRESAS", empresas + " AND COALESCE(E.BDCODMATRIZ, 0) = 0", "BDCODEMP", "BDNOMEMP",
                             "E.BDCODEMP", kColsEmpresa),
                   TMasterLookup::PlanoContas, "E.BDCODPLAPADRAO = ?"));
    // Every company that keeps the master company's chart.
    add(withMaster(withQuery(make(tcEmpresasMesmoPlanoContas, "tcEmpresasMesmoPlanoContas",
                                  "Empresas do mesmo plano de contas"),
                             "TEMPRESAS", empresas, "BDCODEMP", "BDNOMEMP", "E.BDCODEMP", kColsEmpresa),
                   TMasterLookup::PlanoContas, "E.BDCODPLAPADRAO = ?"));
    // The flag is compared with the exact text 'TRUE', so a null or a different spelling leaves
    // the company out.
    add(withMaster(withQuery(make(tcEmpresasMesmoPlanoContasIncorp, "tcEmpresasMesmoPlanoContasIncorp",
                                  "Incorporadoras do mesmo plano de contas"),
                             "TEMPRESAS", empresas + " AND E.BDINCORPORADORAS = 'TRUE'", "BDCODEMP", "BDNOMEMP",
                             "E.BDCODEMP", kColsEmpresa),
                   TMasterLookup::PlanoContas, "E.BDCODPLAPADRAO = ?"));

    // Charts and their accounts.
    add(withQuery(make(tcPlanoContas, "tcPlanoContas", "Planos de contas"), "TPLANO_PADRAO",
                  "SELECT BDCODPLAPADRAO, BDNOME, BDAPELIDO FROM TPLANO_PADRAO WHERE 1 = 1", "BDCODPLAPADRAO",
                  "BDNOME", "BDCODPLAPADRAO",
                  {{"BDCODPLAPADRAO", "Código", 70}, {"BDNOME", "Nome", 320}, {"BDAPELIDO", "Apelido", 120}}));
    // The account kinds share select, key, order and master, and differ in this one condition,
    // which is appended to the select. It must begin with " AND ", leading blank included, or be
    // empty.
    struct ContaKind {
        TTipoCodigo kind;
        const char *name;
        const char *titulo;
        const char *cond;
    };
    // Conditions on text flags compare with 'TRUE' and so drop nulls. BDTIPCTA is 0 for the title
    // accounts and 1 for the analytic ones, as the titles and conditions of the first rows show.
    const ContaKind contaKinds[] = {
        {tcContasPlanoContas, "tcContasPlanoContas", "Contas do plano de contas", ""},
        {tcContasPlanoContasTitulo, "tcContasPlanoContasTitulo", "Contas sintéticas do plano de contas",
         " AND BDTIPCTA = 0"},
        {tcContasPlanoContasAnalitica, "tcContasPlanoContasAnalitica", "Contas analíticas do plano de contas",
         " AND BDTIPCTA = 1"},
        {tcContasPlanoContasUnidadesImob, "tcContasPlanoContasUnidadesImob", "Contas de unidades imobiliárias",
         " AND BDCTAUNIDADEIMOB = 'TRUE'"},
        {tcContasPlanoContasEmpreendOuUnidadesImob, "tcContasPlanoContasEmpreendOuUnidadesImob",
         "Contas de empreendimentos ou unidades imobiliárias",
         " AND (BDCTAEMPREENDIMENTOSIMOB = 'TRUE' OR BDCTAUNIDADEIMOB = 'TRUE')"},
        {tcContasPlanoContasTituloEmpreendimentos, "tcContasPlanoContasTituloEmpreendimentos",
         "Contas sintéticas de empreendimentos", " AND BDTIPCTA = 0 AND BDCTAEMPREENDIMENTOSIMOB = 'TRUE'"},
        {tcContasPlanoContasParticipantes, "tcContasPlanoContasParticipantes",
         "Contas do plano de contas que controlam participantes", " AND BDPARTICIPANTE = 1"},
        // The base account of a profit distribution: its formula gives the value.
        {tcContasPlanoContasAnaliticaFormula, "tcContasPlanoContasAnaliticaFormula", "Contas analíticas e fórmulas",
         " AND BDTIPCTA = 1 AND TRIM(COALESCE(BDFORMULA, '')) <> ''"},
    };
    // The title is read as UTF-8 because it has accents, the condition as Latin-1 because it has
    // none. The list is ordered by classification, while the search by code goes by BDCODTPLA
    // within the master's chart.
    for (const auto &c : contaKinds)
        add(withMaster(withQuery(make(c.kind, c.name, QString::fromUtf8(c.titulo)), "PLANOS_TPLA",
                                 contas + QString::fromLatin1(c.cond), "BDCODTPLA", "BDNOMCTA", "BDCTALON", kColsConta),
                       TMasterLookup::PlanoContas, "BDCODPLAPADRAO = ?"));

    // Cost-centre plans and cost centres.
    add(withQuery(make(tcPlanoCentroCustos, "tcPlanoCentroCustos", "Planos de centros de custos"), "TCENTROS",
                  "SELECT BDCODCENTRO, BDNOME, BDAPELIDO FROM TCENTROS WHERE 1 = 1", "BDCODCENTRO", "BDNOME",
                  "BDCODCENTRO",
                  {{"BDCODCENTRO", "Código", 70}, {"BDNOME", "Nome", 320}, {"BDAPELIDO", "Apelido", 120}}));
    // Lists title and analytic centres alike, in classification order, for the master's
    // cost-centre plan.
    add(withMaster(withQuery(make(tcCentroPlanoCentroCustos, "tcCentroPlanoCentroCustos", "Centros de custos"),
                             "CENTROS_TPCC", centros, "BDCODTPCC", "BDNOMCTA", "BDCTALON", kColsCentro),
                   TMasterLookup::PlanoCentroCustos, "BDCODCENTRO = ?"));
    // The same list without the titles: BDTIPCTA = 1 keeps the centres marked analytic, and a null
    // type does not pass.
    add(withMaster(withQuery(make(tcCentroPlanoCentroCustosAnalitica, "tcCentroPlanoCentroCustosAnalitica",
                                  "Centros de custos analíticos"),
                             "CENTROS_TPCC", centros + " AND BDTIPCTA = 1", "BDCODTPCC", "BDNOMCTA", "BDCTALON",
                             kColsCentro),
                   TMasterLookup::PlanoCentroCustos, "BDCODCENTRO = ?"));

    // History plans and histories.
    add(withQuery(make(tcPlanoHistorico, "tcPlanoHistorico", "Planos de históricos"), "THIST",
                  "SELECT BDCODHIST, BDNOME, BDAPELIDO FROM THIST WHERE 1 = 1", "BDCODHIST", "BDNOME", "BDCODHIST",
                  {{"BDCODHIST", "Código", 70}, {"BDNOME", "Nome", 320}, {"BDAPELIDO", "Apelido", 120}}));
    // BDPULACOMPL is returned with the row but not shown in the grid, so hasColumn answers false
    // for it.
    add(withMaster(withQuery(make(tcHistPlanoHistoricos, "tcHistPlanoHistoricos", "Históricos padrão"), "HIST_TPHI",
                             "SELECT BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL FROM HIST_TPHI WHERE 1 = 1",
                             "BDCODTPHI", "BDNOME", "BDCODTPHI",
                             {{"BDCODTPHI", "Código", 70}, {"BDNOME", "Histórico", 400}}),
                   TMasterLookup::PlanoHistoricos, "BDCODHIST = ?"));

    // Online configurations of a chart.
    add(withQuery(make(tcConfOnline, "tcConfOnline", "Configurações on-line"), "TPLANO_CONF_ONLINE",
                  "SELECT BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO "
                  "FROM TPLANO_CONF_ONLINE WHERE 1 = 1",
                  "BDCODPLANOONLINE", "BDDESCRICAO", "BDCODPLANOONLINE",
                  {{"BDCODPLANOONLINE", "Código", 70},
                   {"BDDESCRICAO", "Descrição", 320},
                   {"BDCODPLAPADRAO", "Plano de contas", 90}}));

    // Chart and cost-centre mappings of another system's books: their ";"
    // file layouts, their preparations, and the migration definitions.
    add(withQuery(make(tcGeradorPlanocontas, "tcGeradorPlanocontas", "Geradores de plano de contas"),
                  "ZORV_GERADOR_PLANO_CONTAS",
                  "SELECT BDCODGERADOR, BDMODELO, BDARQUIVO FROM ZORV_GERADOR_PLANO_CONTAS WHERE 1 = 1", "BDCODGERADOR",
                  "BDMODELO", "BDCODGERADOR",
                  {{"BDCODGERADOR", "Código", 70}, {"BDMODELO", "Modelo", 300}, {"BDARQUIVO", "Arquivo", 300}}));
    // Has the same shape as the chart generators above but reads its own table, so a generator's
    // code has to be kept together with its kind.
    add(withQuery(make(tcGeradorCentroCusto, "tcGeradorCentroCusto", "Geradores de centros de custos"),
                  "ZORV_GERADOR_CENTRO_CUSTO",
                  "SELECT BDCODGERADOR, BDMODELO, BDARQUIVO FROM ZORV_GERADOR_CENTRO_CUSTO WHERE 1 = 1", "BDCODGERADOR",
                  "BDMODELO", "BDCODGERADOR",
                  {{"BDCODGERADOR", "Código", 70}, {"BDMODELO", "Modelo", 300}, {"BDARQUIVO", "Arquivo", 300}}));
    // The chart is both selected and used as the master's condition, so a code is searched among
    // the preparations of one chart. BDSISTEMA comes with the row but has no grid column.
    add(withMaster(withQuery(make(tcPreparacaoPlanoContas, "tcPreparacaoPlanoContas", "Preparações de/para do plano de contas"),
                             "ZORV_INT_PREPARACAO_PLANO_CONTAS",
                             "SELECT BDCODPLAPADRAO, BDCODPREP, BDDESCRICAO, BDSISTEMA FROM ZORV_INT_PREPARACAO_PLANO_CONTAS "
                             "WHERE 1 = 1",
                             "BDCODPREP", "BDDESCRICAO", "BDCODPREP",
                             {{"BDCODPREP", "Código", 70}, {"BDDESCRICAO", "Descrição", 320}}),
                   TMasterLookup::PlanoContas, "BDCODPLAPADRAO = ?"));
    // The counterpart for cost centres: here the master is the cost-centre plan and not the chart.
    add(withMaster(withQuery(make(tcPreparacaoCentroCusto, "tcPreparacaoCentroCusto", "Preparações de/para do plano de centros de custos"),
                             "ZORV_INT_PREPARACAO_CENTRO_CUSTO",
                             "SELECT BDCODCENTRO, BDCODPREP, BDDESCRICAO, BDSISTEMA FROM ZORV_INT_PREPARACAO_CENTRO_CUSTO "
                             "WHERE 1 = 1",
                             "BDCODPREP", "BDDESCRICAO", "BDCODPREP",
                             {{"BDCODPREP", "Código", 70}, {"BDDESCRICAO", "Descrição", 320}}),
                   TMasterLookup::PlanoCentroCustos, "BDCODCENTRO = ?"));
    // The master value is compared directly with BDCODPLANOONLINE, so the caller passes the number
    // of the online plan, not a company. The key is BDCODIGO.
    add(withMaster(withQuery(make(tcMigracaoLancContabil, "tcMigracaoLancContabil", "Migrações contábeis"),
                             "ZORV_TMIGRACAO_LANCAMENTOS",
                             "SELECT BDCODPLANOONLINE, BDCODIGO, BDDESCRICAO, BDTIPO FROM ZORV_TMIGRACAO_LANCAMENTOS "
                             "WHERE 1 = 1",
                             "BDCODIGO", "BDDESCRICAO", "BDCODIGO",
                             {{"BDCODIGO", "Código", 70}, {"BDDESCRICAO", "Descrição", 320}}),
                   TMasterLookup::CodigoMaster, "BDCODPLANOONLINE = ?"));

    // Political-parties closing preparations of the online plan the master
    // edit names; the kind is shown as its text.
    add(withMaster(withQuery(make(tcPrepEncExePartPoliticos, "tcPrepEncExePartPoliticos",
                                  "Preparações de encerramento para partidos políticos"),
                             "ZORV_EMPRESAS_TENCEXE_PREP_PPLT",
                             "SELECT BDCHAVEZER, BDCODPLANOONLINE, BDTIPO, CASE BDTIPO WHEN 0 THEN 'Anual' "
                             "WHEN 1 THEN '1º trimestre' WHEN 2 THEN '2º trimestre' WHEN 3 THEN '3º trimestre' "
                             "WHEN 4 THEN '4º trimestre' ELSE '' END AS BDDESCTIPO, BDCODTPLA, BDCODTPHI "
                             "FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT WHERE 1 = 1",
                             "BDCHAVEZER", "BDDESCTIPO", "BDCHAVEZER",
                             {{"BDCHAVEZER", "Código", 70},
                              {"BDDESCTIPO", "Encerramento", 140},
                              {"BDCODTPLA", "Conta", 80},
                              {"BDCODTPHI", "Histórico", 80}}),
                   TMasterLookup::CodigoMaster, "BDCODPLANOONLINE = ?"));

    // Exchange plans: all of them, or those of the online plan of the master
    // company.
    const QString planosTroca = QStringLiteral(
        "SELECT P.BDCODPLATROCAINT, P.BDDESCRICAO, P.BDCODPLANOONLINE, O.BDCODPLAPADRAO "
        "FROM ZORV_PLANOTROCA_TINTEGRACOES P LEFT JOIN TPLANO_CONF_ONLINE O "
        "ON O.BDCODPLANOONLINE = P.BDCODPLANOONLINE WHERE 1 = 1");
    // Shared by the two kinds of exchange plan below. The chart joined from the online
    // configuration is in the select but not in the grid.
    const Cols colsPlanosTroca = {{"BDCODPLATROCAINT", "Código", 70},
                                  {"BDDESCRICAO", "Descrição", 320},
                                  {"BDCODPLANOONLINE", "Plano on-line", 90}};
    // Without a master, plans of every online configuration are listed. The left join keeps a plan
    // whose configuration is missing, with a null chart. The order is written with the alias P,
    // which lookupStatement reuses for the search by code.
    add(withQuery(make(tcPlanosTrocaContabil, "tcPlanosTrocaContabil", "Planos de troca"),
                  "ZORV_PLANOTROCA_TINTEGRACOES", planosTroca, "BDCODPLATROCAINT", "BDDESCRICAO",
                  "P.BDCODPLATROCAINT", colsPlanosTroca));
    // The master value is a company, and the subquery goes from it to its online plan. If company
    // 7 uses online plan 3, the exchange plans with BDCODPLANOONLINE 3 are listed. A company
    // without an online plan gets none, since a comparison with null does not match.
    add(withMaster(withQuery(make(tcPlanosTrocaContabilOnLine, "tcPlanosTrocaContabilOnLine",
                                  "Planos de troca on-line"),
                             "ZORV_PLANOTROCA_TINTEGRACOES", planosTroca, "BDCODPLATROCAINT", "BDDESCRICAO",
                             "P.BDCODPLATROCAINT", colsPlanosTroca),
                   TMasterLookup::CodigoMaster,
                   "P.BDCODPLANOONLINE = (SELECT E.BDCODPLANOONLINE FROM TEMPRESAS E WHERE E.BDCODEMP = ?)"));

    // Import layouts: text entries, spreadsheet entries, bank statements, and
    // the cost-centre sub-layouts of the master's entries layout.
    const Cols colsGerador = {{"CODIGO", "Código", 70}, {"BDMODELO", "Modelo", 320}};
    // The key is selected twice, under its own name and as CODIGO. The alias lets one column list
    // serve the four kinds of generator, while the search by code still uses the real column,
    // because a WHERE clause cannot rely on a select alias.
    add(withQuery(make(tcGeradorImportLancamento, "tcGeradorImportLancamento",
                       "Geradores de importação de lançamentos"),
                  "ZORV_TCONFIG_IMP_LANC",
                  "SELECT BDCODIMPLANC, BDCODIMPLANC AS CODIGO, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                  "FROM ZORV_TCONFIG_IMP_LANC WHERE 1 = 1",
                  "BDCODIMPLANC", "BDMODELO", "BDCODIMPLANC", colsGerador));
    // Its key has the same column name as the text layouts but lives in another table, so equal
    // codes in the two kinds are different layouts.
    add(withQuery(make(tcGeradorImportLancamentoPlanilha, "tcGeradorImportLancamentoPlanilha",
                       "Geradores de importação de lançamentos por planilha"),
                  "ZORV_TCONFIG_IMP_LANC_PLAN",
                  "SELECT BDCODIMPLANC, BDCODIMPLANC AS CODIGO, BDMODELO, BDARQUIVO "
                  "FROM ZORV_TCONFIG_IMP_LANC_PLAN WHERE 1 = 1",
                  "BDCODIMPLANC", "BDMODELO", "BDCODIMPLANC", colsGerador));
    // The key is BDCODEXTBANC here; the grid does not notice, since it reads CODIGO.
    add(withQuery(make(tcGeradorImportExtrato, "tcGeradorImportExtrato", "Geradores de importação de extrato"),
                  "ZORV_TCONFIG_IMP_EXT",
                  "SELECT BDCODEXTBANC, BDCODEXTBANC AS CODIGO, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                  "FROM ZORV_TCONFIG_IMP_EXT WHERE 1 = 1",
                  "BDCODEXTBANC", "BDMODELO", "BDCODEXTBANC", colsGerador));
    // BDCODIMPLANC is the entries layout the master supplies and BDCODIMPCC the sub-layout's own
    // code. CODIGO must therefore stand for the latter, or the grid would show the same number on
    // every row.
    add(withMaster(withQuery(make(tcGeradorImportCentro, "tcGeradorImportCentro",
                                  "Geradores de importação de centros de custos"),
                             "ZORV_TCONFIG_IMP_CC",
                             "SELECT BDCODIMPLANC, BDCODIMPCC, BDCODIMPCC AS CODIGO, BDMODELO "
                             "FROM ZORV_TCONFIG_IMP_CC WHERE 1 = 1",
                             "BDCODIMPCC", "BDMODELO", "BDCODIMPCC", colsGerador),
                   TMasterLookup::CodigoMaster, "BDCODIMPLANC = ?"));

    // Participants (with the name in force in the competence month).
    const QString terceiros = QStringLiteral(
        "SELECT BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS, BDINATIVO FROM VW_TTERCEIRO WHERE 1 = 1");
    // The table named is TTERCEIRO, but the rows come from the view VW_TTERCEIRO. BDINATIVO is
    // returned and not filtered, so inactive participants are listed too.
    add(withQuery(make(tcParticipante, "tcParticipante", "Participantes"), "TTERCEIRO", terceiros, "BDCODTER",
                  "BDNOMETER", "BDCODTER", kColsTerceiro));
    // Uses the same statement as tcParticipante, with no condition that narrows it; name and title
    // are what differ.
    add(withQuery(make(tcFornecedor, "tcFornecedor", "Fornecedores"), "TTERCEIRO", terceiros, "BDCODTER",
                  "BDNOMETER", "BDCODTER", kColsTerceiro));
    // Again the same statement, and here even the title is equal, so code that must tell the kinds
    // apart has to use the kind or its name.
    add(withQuery(make(tcMultiParticipante, "tcMultiParticipante", "Participantes"), "TTERCEIRO", terceiros,
                  "BDCODTER", "BDNOMETER", "BDCODTER", kColsTerceiro));

    // Entries and transactions of the master company.
    add(withMaster(withQuery(make(tcLancamento, "tcLancamento", "Lançamentos"), "ZORV_EMPRESAS_TLAN",
                             "SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCODHIST, BDCODTPHI, "
                             "BDCOMPL, BDDCTO, BDLOTE, BDTRANSACAO, BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE 1 = 1",
                             "BDCHAVE", "BDCOMPL", "BDCHAVE",
                             {{"BDCHAVE", "Chave", 70},
                              {"BDDATA", "Data", 80},
                              {"BDDEBITO", "Débito", 70},
                              {"BDCREDITO", "Crédito", 70},
                              {"BDVALOR", "Valor", 100},
                              {"BDCOMPL", "Complemento", 300}}),
                   TMasterLookup::CodigoMaster, "BDCODEMP = ?"));
    // One row stands for many entries: three entries of transaction 12 with the same closed flag
    // give one row, but differing flags give one row per flag. The null test also serves as the
    // WHERE clause that the company's condition is appended to. The order column must stay in the
    // select, as PostgreSQL demands with DISTINCT.
    add(withMaster(withQuery(make(tcTransacao, "tcTransacao", "Transações"), "ZORV_EMPRESAS_TLAN",
                             "SELECT DISTINCT BDTRANSACAO, BDTRANFECHADA FROM ZORV_EMPRESAS_TLAN "
                             "WHERE BDTRANSACAO IS NOT NULL",
                             "BDTRANSACAO", "BDTRANFECHADA", "BDTRANSACAO",
                             {{"BDTRANSACAO", "Transação", 90}, {"BDTRANFECHADA", "Fechada", 70}}),
                   TMasterLookup::CodigoMaster, "BDCODEMP = ?"));

    // Kinds of entry, users, banks.
    add(withQuery(make(tcTipoLancamentoPadrao, "tcTipoLancamentoPadrao", "Tipos de lançamento"),
                  "TIPOS_LANCAMENTOS_PADRAO",
                  "SELECT BDCODTIPO, BDDESCRICAO FROM TIPOS_LANCAMENTOS_PADRAO WHERE 1 = 1", "BDCODTIPO",
                  "BDDESCRICAO", "BDCODTIPO", {{"BDCODTIPO", "Código", 70}, {"BDDESCRICAO", "Descrição", 320}}));
    // Never the password columns.
    add(withQuery(make(tcUsuarios, "tcUsuarios", "Usuários"), "TUSUARIO",
                  "SELECT BDCODUSU, BDNOMUSU, BDNOMECOMPLETO, BDINATIVO FROM TUSUARIO WHERE 1 = 1", "BDCODUSU",
                  "BDNOMUSU", "BDCODUSU",
                  {{"BDCODUSU", "Código", 70}, {"BDNOMUSU", "Usuário", 120}, {"BDNOMECOMPLETO", "Nome", 260}}));
    // A plain register with no master: code and name are all that is read.
    add(withQuery(make(tcBancos, "tcBancos", "Bancos"), "TBANCOS",
                  "SELECT BDCODBAN, BDNOMBAN FROM TBANCOS WHERE 1 = 1", "BDCODBAN", "BDNOMBAN", "BDCODBAN",
                  {{"BDCODBAN", "Código", 70}, {"BDNOMBAN", "Nome", 320}}));

    // Secondary charts and their accounts. The accounts of every secondary
    // chart share one list: the edits narrow it to the chosen chart with
    // their reference filter (" BDCODPLAPADRAO_SEC = n").
    add(withQuery(make(tcPlanoSecundario, "tcPlanoSecundario", "Planos secundários"), "TPLANO_SECUNDARIO",
                  "SELECT BDCODPLAPADRAO_SEC, BDNOME, BDTIPO FROM TPLANO_SECUNDARIO WHERE 1 = 1", "BDCODPLAPADRAO_SEC",
                  "BDNOME", "BDCODPLAPADRAO_SEC",
                  {{"BDCODPLAPADRAO_SEC", "Código", 70}, {"BDNOME", "Nome", 320}, {"BDTIPO", "Tipo", 40}}));
    {
        // The chart's number is selected along with the account, because this list has no master
        // and the same account code may occur in more than one chart.
        const QString contasSecundario = QStringLiteral(
            "SELECT BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, BDCTALON_UNICO, BDNOMCTA, BDTIPCTA, BDANOINIVALCOSIF, "
            "BDANOFIMVALCOSIF, BDCODCOSIF FROM PLANOS_TPLA_SECUNDARIO WHERE 1 = 1");
        // Ordering by chart first keeps the accounts of a chart together while the list is not
        // narrowed. The key is BDCODTPLA alone, so a search by code can return a row from several
        // charts unless the chart is filtered as well.
        add(withQuery(make(tcContasPlanoSecundario, "tcContasPlanoSecundario", "Contas do plano secundário"),
                      "PLANOS_TPLA_SECUNDARIO", contasSecundario, "BDCODTPLA", "BDNOMCTA",
                      "BDCODPLAPADRAO_SEC, BDCTALON", kColsConta));
        // The same list limited to BDTIPCTA = 1; key, order and columns do not change.
        add(withQuery(make(tcContasPlanoSecundarioAnalitica, "tcContasPlanoSecundarioAnalitica",
                           "Contas analíticas do plano secundário"),
                      "PLANOS_TPLA_SECUNDARIO", contasSecundario + QStringLiteral(" AND BDTIPCTA = 1"), "BDCODTPLA",
                      "BDNOMCTA", "BDCODPLAPADRAO_SEC, BDCTALON", kColsConta));
    }

    // Accounts of the referential plans (ECD/ECF). The master is the base
    // year: only the accounts valid in that year are listed. The edits narrow
    // the list to one plan with their reference filter
    // (" BDCODPLAPADRAOREF = n"); BDNOME is the account's referential group.
    add(withMaster(
        withQuery(make(tcContasPlanoReferencialECF, "tcContasPlanoReferencialECF", "Contas do plano referencial"),
                  "PLANOS_TPLA_ECF_PADRAO",
                  "SELECT RPA.BDCODPLAPADRAOREF, RPA.BDCODTPLAREF, RPA.BDCTALON, RPA.BDNOMCTA, RPA.BDTIPCTA, RPA.BDGRPCTA, "
                  "GRP.BDNOME, RPA.BDANOINIVALIDADE, RPA.BDANOFIMVALIDADE, RPA.BDDTFIMVALIDADE "
                  "FROM PLANOS_TPLA_ECF_PADRAO RPA LEFT JOIN TGRUPOCTA_ECF GRP ON GRP.BDCODGRUPOCTA = RPA.BDGRPCTA "
                  "WHERE 1 = 1",
                  "BDCODTPLAREF", "BDNOMCTA", "RPA.BDCODPLAPADRAOREF, RPA.BDCTALON",
                  {{"BDCODTPLAREF", "Código", 70},
                   {"BDCTALON", "Classificação", 130},
                   {"BDTIPCTA", "Tipo", 40},
                   {"BDNOMCTA", "Nome", 320},
                   {"BDNOME", "Grupo", 140},
                   {"BDDTFIMVALIDADE", "Data da inativação", 110}}),
        TMasterLookup::CodigoMaster,
        "RPA.BDANOINIVALIDADE <= ? AND (RPA.BDANOFIMVALIDADE IS NULL OR RPA.BDANOFIMVALIDADE >= ?)"));

    // Formula plans, every kind or those of one statement, and the lines of a plan.
    {
        // Chart and report type are shown because the formula plan kinds do not filter by chart,
        // and the first of them mixes the types.
        const Cols colsPlano{{"BDCODPFOR", "Código", 70},
                             {"BDAPEPFOR", "Apelido", 120},
                             {"BDNOMPFOR", "Nome", 280},
                             {"BDCODPLAPADRAO", "Plano de contas", 90},
                             {"BDTIPFOR", "Relatório", 60}};
        // BDESTRUTURADMPLCPC26 is selected and also tested in the conditions of type 3 below.
        // Those conditions are added after "1 = 1".
        const QString planos = QStringLiteral(
            "SELECT BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, BDESTRUTURADMPLCPC26 "
            "FROM ZORV_BASE_TFORMULA WHERE 1 = 1");
        // Every formula plan, whatever its type; the kinds in the next table narrow this same
        // select.
        add(withQuery(make(tcPlanoFormula, "tcPlanoFormula", "Planos de fórmulas"), "ZORV_BASE_TFORMULA", planos,
                      "BDCODPFOR", "BDNOMPFOR", "BDCODPFOR", colsPlano));
        // Pairs a kind with the condition appended to the select. There is no title here, as these
        // kinds share one.
        struct PorTipo {
            TTipoCodigo kind;
            const char *name;
            const char *condicao;
        };
        // Type 3 is split by the CPC26 flag: false or null goes to tcPlanoFormulaDMPL, true to
        // tcPlanoFormulaDMPL_CPC26, and tcPlanoFormulaDMPLeCPC26 takes both. UPPER makes the
        // flag's case irrelevant, so 'True' counts as true. The null test is needed because a
        // comparison with null would leave the plan out of both halves. The IN form lets a kind
        // cover several types, as the last row does with 1 and 10.
        const PorTipo porTipo[] = {
            {tcPlanoFormulaDID, "tcPlanoFormulaDID", " AND BDTIPFOR IN (0)"},
            {tcPlanoFormulaDRE, "tcPlanoFormulaDRE", " AND BDTIPFOR IN (1)"},
            {tcPlanoFormulaDLPA, "tcPlanoFormulaDLPA", " AND BDTIPFOR IN (2)"},
            {tcPlanoFormulaDMPL, "tcPlanoFormulaDMPL",
             " AND BDTIPFOR IN (3) AND ((UPPER(BDESTRUTURADMPLCPC26) = 'FALSE') OR (BDESTRUTURADMPLCPC26 IS NULL))"},
            {tcPlanoFormulaDMPL_CPC26, "tcPlanoFormulaDMPL_CPC26",
             " AND BDTIPFOR IN (3) AND (UPPER(BDESTRUTURADMPLCPC26) = 'TRUE')"},
            {tcPlanoFormulaDMPLeCPC26, "tcPlanoFormulaDMPLeCPC26", " AND BDTIPFOR IN (3)"},
            {tcPlanoFormulaDOAR, "tcPlanoFormulaDOAR", " AND BDTIPFOR IN (4)"},
            {tcPlanoFormulaDFC, "tcPlanoFormulaDFC", " AND BDTIPFOR IN (5)"},
            {tcPlanoFormulaDVA, "tcPlanoFormulaDVA", " AND BDTIPFOR IN (6)"},
            {tcPlanoFormulaResEconomico, "tcPlanoFormulaResEconomico", " AND BDTIPFOR IN (7)"},
            {tcPlanoFormulaDRA, "tcPlanoFormulaDRA", " AND BDTIPFOR IN (8)"},
            {tcPlanoFormulaDemonstracaoMensal, "tcPlanoFormulaDemonstracaoMensal", " AND BDTIPFOR IN (9)"},
            {tcPlanoFormulaBalancoPatrimonial, "tcPlanoFormulaBalancoPatrimonial", " AND BDTIPFOR IN (10)"},
            {tcPlanoFormulaCMV, "tcPlanoFormulaCMV", " AND BDTIPFOR IN (11)"},
            {tcPlanoFormulaCPV, "tcPlanoFormulaCPV", " AND BDTIPFOR IN (12)"},
            {tcPlanoFormulaCSV, "tcPlanoFormulaCSV", " AND BDTIPFOR IN (13)"},
            {tcPlanoFormulaDREeBalancoPatrimonial, "tcPlanoFormulaDREeBalancoPatrimonial", " AND BDTIPFOR IN (1, 10)"},
        };
        // None of these gets a master, so plans of other charts are listed too. Key, order and
        // columns are those of tcPlanoFormula, so a plan's code means the same in all of them.
        for (const PorTipo &p : porTipo)
            add(withQuery(make(p.kind, p.name, QStringLiteral("Planos de fórmulas")), "ZORV_BASE_TFORMULA",
                          planos + QString::fromLatin1(p.condicao), "BDCODPFOR", "BDNOMPFOR", "BDCODPFOR", colsPlano));
        // The master value is the formula plan's code. Lines are listed by their classification,
        // BDCLAFOR, but found by BDCODFOR.
        add(withMaster(withQuery(make(tcFormulaPlanoFormula, "tcFormulaPlanoFormula", "Fórmulas do plano de fórmulas"),
                                 "ZORV_BASE_TFORMULA_TPFO",
                                 "SELECT BDCODPFOR, BDCODFOR, BDCLAFOR, BDNOMFOR, BDTIPFOR FROM ZORV_BASE_TFORMULA_TPFO "
                                 "WHERE 1 = 1",
                                 "BDCODFOR", "BDNOMFOR", "BDCLAFOR",
                                 {{"BDCODFOR", "Código", 70}, {"BDCLAFOR", "Classificação", 120}, {"BDNOMFOR", "Nome", 300}}),
                       TMasterLookup::CodigoMaster, "BDCODPFOR = ?"));
    }

    // I157 preparations: the standard ones of a chart (the master's chart)
    // and a real-estate developer's (the master company's own).
    {
        // The columns common to both I157 kinds; the second kind adds one of its own.
        const Cols colsI157 = {{"BDCODPLAPADRAOI157", "Plano", 70}, {"BDNOME", "Nome", 300}, {"BDARQUIVO", "Arquivo", 300}};
        // The master here is a chart. BDCODCENTRO is returned with the row without being shown.
        add(withMaster(withQuery(make(tcPreparacaoECDI157, "tcPreparacaoECDI157", "Preparações I157 do plano de contas"),
                                 "TPLANO_PADRAO_ECD_I157",
                                 "SELECT BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDNOME, BDARQUIVO, BDCODCENTRO "
                                 "FROM TPLANO_PADRAO_ECD_I157 WHERE 1 = 1",
                                 "BDCODPLAPADRAOI157", "BDNOME", "BDCODPLAPADRAOI157", colsI157),
                       TMasterLookup::PlanoContas, "BDCODPLAPADRAO = ?"));
        // The master is the company itself, and the rows come from another table. A preparation's
        // code is therefore meaningful together with its kind, even though both kinds call the key
        // BDCODPLAPADRAOI157. The sum of the two lists places the cost centre after the shared
        // columns.
        add(withMaster(withQuery(make(tcPrepIncorporadora, "tcPrepIncorporadora", "Preparações de incorporadoras"),
                                 "EMPRESAS_ECD_I157",
                                 "SELECT BDCODEMP, BDCODPLAPADRAOI157, BDNOME, BDARQUIVO, BDCENTROCUSTO "
                                 "FROM EMPRESAS_ECD_I157 WHERE 1 = 1",
                                 "BDCODPLAPADRAOI157", "BDNOME", "BDCODPLAPADRAOI157",
                                 colsI157 + Cols{{"BDCENTROCUSTO", "Centro de custo", 90}}),
                       TMasterLookup::CodigoMaster, "BDCODEMP = ?"));
    }

    // Partners of a company (their data in force) and the registers that
    // paying them reads.
    add(withMaster(withQuery(make(tcSocio, "tcSocio", "Sócios"), "EMPRESAS_TSOC",
                             "SELECT BDCODEMP, BDCODSOC, BDNOMSOC, BDCGCCEISOC, BDDATASAISOC FROM VW_EMPRESAS_TSOC_REF "
                             "WHERE 1 = 1",
                             "BDCODSOC", "BDNOMSOC", "BDCODSOC",
                             {{"BDCODSOC", "Código", 70}, {"BDNOMSOC", "Nome", 320}, {"BDCGCCEISOC", "CPF/CNPJ", 130}}),
                   TMasterLookup::CodigoMaster, "BDCODEMP = ?"));
    // The company is the only filter. BDCODSOC is shown so that the user can tell the partners
    // apart, since entries of all the company's partners come together.
    add(withMaster(withQuery(make(tcLancamentoPlanoSaude, "tcLancamentoPlanoSaude", "Lançamentos de plano de saúde"),
                             "QJF_EMP_TLAN_PLASAUDE",
                             "SELECT BDCODEMP, BDCHAVE, BDCODSOC, BDDATA, BDDESCRICAO FROM QJF_EMP_TLAN_PLASAUDE "
                             "WHERE 1 = 1",
                             "BDCHAVE", "BDDESCRICAO", "BDCHAVE",
                             {{"BDCHAVE", "Chave", 70},
                              {"BDCODSOC", "Sócio", 70},
                              {"BDDATA", "Data", 80},
                              {"BDDESCRICAO", "Descrição", 300}}),
                   TMasterLookup::CodigoMaster, "BDCODEMP = ?"));
    // The plans in the select travel with the chosen row, while the grid shows code, nickname and
    // name. No master narrows the list.
    add(withQuery(make(tcPlanilhas, "tcPlanilhas", "Planilhas de lançamentos"), "ZORV_BASE_TPLANILHAS",
                  "SELECT BDCODPLANILHA, BDNOME, BDAPELIDO, BDCODPLANOONLINE, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS "
                  "FROM ZORV_BASE_TPLANILHAS WHERE 1 = 1",
                  "BDCODPLANILHA", "BDNOME", "BDCODPLANILHA",
                  {{"BDCODPLANILHA", "Código", 70}, {"BDAPELIDO", "Apelido", 120}, {"BDNOME", "Nome", 300}}));
    // The description is the index's name; its abbreviation is a grid column, so hasColumn accepts
    // it too.
    add(withQuery(make(tcIndices, "tcIndices", "Índices"), "TINDICES",
                  "SELECT BDCODIND, BDNOMIND, BDSIGLAIND FROM TINDICES WHERE 1 = 1", "BDCODIND", "BDNOMIND", "BDCODIND",
                  {{"BDCODIND", "Código", 70}, {"BDNOMIND", "Nome", 300}, {"BDSIGLAIND", "Sigla", 90}}));
    // BDCODREC is shown as a plain number here; the description of a revenue code comes from the
    // next kind.
    add(withQuery(make(tcImposto, "tcImposto", "Impostos"), "TIMPOSTO",
                  "SELECT BDCODIMP, BDDESCRICAO, BDCODREC FROM TIMPOSTO WHERE 1 = 1", "BDCODIMP", "BDDESCRICAO",
                  "BDCODIMP", {{"BDCODIMP", "Código", 70}, {"BDDESCRICAO", "Descrição", 300}, {"BDCODREC", "Receita", 80}}));
    // Code and description only, with no master.
    add(withQuery(make(tcCodigoReceita, "tcCodigoReceita", "Códigos de receita"), "TCODRECEITA",
                  "SELECT BDCODREC, BDDESCRICAO FROM TCODRECEITA WHERE 1 = 1", "BDCODREC", "BDDESCRICAO", "BDCODREC",
                  {{"BDCODREC", "Código", 70}, {"BDDESCRICAO", "Descrição", 360}}));

    // Two codes are shown: BDCODNATSUBCONTA is the key that a search compares, and BDCODEXP is
    // there for display.
    add(withQuery(make(tcNatSubCta, "tcNatSubCta", "Naturezas de subconta"), "TNATSUBCONTA_ECD",
                  "SELECT BDCODNATSUBCONTA, BDDESCRICAO, BDCODEXP FROM TNATSUBCONTA_ECD WHERE 1 = 1",
                  "BDCODNATSUBCONTA", "BDDESCRICAO", "BDCODNATSUBCONTA",
                  {{"BDCODNATSUBCONTA", "Código", 70}, {"BDCODEXP", "Código ECD", 80}, {"BDDESCRICAO", "Descrição", 360}}));

    // A developer company's developments, and the units of a development.
    add(withMaster(withQuery(make(tcEmpImobiliarios, "tcEmpImobiliarios", "Empreendimentos imobiliários"),
                             "QJF_EMP_TCADEMPREENDIMENTO",
                             "SELECT BDCODEMP, BDCODEMPREENDIMENTO, BDNOMEEMPRE FROM QJF_EMP_TCADEMPREENDIMENTO WHERE 1 = 1",
                             "BDCODEMPREENDIMENTO", "BDNOMEEMPRE", "BDCODEMPREENDIMENTO",
                             {{"BDCODEMPREENDIMENTO", "Código", 70}, {"BDNOMEEMPRE", "Nome", 300}}),
                   TMasterLookup::CodigoMaster, "BDCODEMP = ?"));
    // Needs two master values, passed as a list in the order of the placeholders: development
    // first, then company. Development 4 of company 9 is the list 4, 9. A single value would be
    // bound to both columns, so it does not select the right units.
    add(withMaster(withQuery(make(tcUnidImobiliarias, "tcUnidImobiliarias", "Unidades imobiliárias"),
                             "QJF_BASE_TCADUNIDIMOBILIARIA",
                             "SELECT BDCODEMP, BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB, BDDESCRICAO FROM "
                             "QJF_BASE_TCADUNIDIMOBILIARIA WHERE 1 = 1",
                             "BDCODIGOUNIIMOB", "BDDESCRICAO", "BDCODIGOUNIIMOB",
                             {{"BDCODIGOUNIIMOB", "Código", 70}, {"BDDESCRICAO", "Descrição", 300}}),
                   TMasterLookup::CodigoMasterEMestre, "BDCODEMPREENDIMENTO = ? AND BDCODEMP = ?"));

    // Kinds whose tables belong to subsystems not built yet: named, with no
    // statement, so that a search reports them unavailable.
    struct Pending {
        // Carries the kind of master without a condition, since there is no statement to add one
        // to.
        TTipoCodigo kind;
        const char *name;
        const char *titulo;
        TMasterLookup master;
    };
    // To make one of these available, move it out of this list and add it above with withQuery. If
    // it stayed here as well, this later entry would replace the complete one.
    const Pending pending[] = {
        {tcContador, "tcContador", "Contadores", TMasterLookup::None},
        {tcEscritorioContabil, "tcEscritorioContabil", "Escritórios contábeis", TMasterLookup::None},
        {tcEmpImobiliariosDistrato, "tcEmpImobiliariosDistrato", "Empreendimentos imobiliários (distrato)",
         TMasterLookup::CodigoMaster},
        {tcUnidImobiliariasDistrato, "tcUnidImobiliariasDistrato", "Unidades imobiliárias (distrato)",
         TMasterLookup::CodigoMaster},
        {tcFormulaPlanoFormulaTitulo, "tcFormulaPlanoFormulaTitulo", "Fórmulas sintéticas",
         TMasterLookup::CodigoMaster},
        {tcContasPlanoContasDemonstracao, "tcContasPlanoContasDemonstracao", "Contas de demonstração",
         TMasterLookup::PlanoContas},
        {tcGeradorExtenso, "tcGeradorExtenso", "Geradores de extenso", TMasterLookup::None},
        {tcOFCMultiLanc, "tcOFCMultiLanc", "Lançamentos múltiplos de extrato", TMasterLookup::CodigoMaster},
        {tcPlanoECD, "tcPlanoECD", "Planos referenciais", TMasterLookup::None},
        {tcPlanoECDIncorp, "tcPlanoECDIncorp", "Planos referenciais de incorporadoras", TMasterLookup::None},
        {tcPlanoECFMultiContador, "tcPlanoECFMultiContador", "Contadores do plano referencial", TMasterLookup::None},
        {tcCodCtaCurrECD, "tcCodCtaCurrECD", "Contas correntes do plano referencial", TMasterLookup::None},
        {tcAcoesPlanosTroca, "tcAcoesPlanosTroca", "Ações do plano de troca", TMasterLookup::CodigoMaster},
        {tcReciboDistribuicaoLucros, "tcReciboDistribuicaoLucros", "Recibos de distribuição de lucros",
         TMasterLookup::CodigoMaster},
        {tcGeradorImportPlanoContas, "tcGeradorImportPlanoContas", "Geradores de importação de plano de contas",
         TMasterLookup::None},
    };
    // The master is set directly because withMaster would also ask for a condition.
    for (const auto &p : pending) {
        LookupKind k = make(p.kind, p.name, QString::fromUtf8(p.titulo));
        k.master = p.master;
        add(std::move(k));
    }
    return t;
}

// The way the rest of the code reaches the entries. They are built on the first call and do not
// change afterwards.
const std::map<int, LookupKind> &table()
{
    // A local static is built once, even if two threads arrive together. References and pointers
    // to its entries stay valid until the process ends, which the functions below depend on when
    // they return them.
    static const std::map<int, LookupKind> t = buildTable();
    return t;
}

} // namespace

// Looks through the grid columns first, then the key and the description, which need not be in the
// grid: for tcGeradorImportLancamento the key BDCODIMPLANC is found this way, as the grid shows
// CODIGO. Case is ignored. A column that is merely selected gives false.
bool LookupKind::hasColumn(const QString &column) const
{
    for (const auto &c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return keyColumn.compare(column, Qt::CaseInsensitive) == 0 || descColumn.compare(column, Qt::CaseInsensitive) == 0;
}

// Gives an entry for any number, so callers need no null test, but they must check available()
// before searching.
const LookupKind &lookupKind(TTipoCodigo kind)
{
    const auto &t = table();
    auto it = t.find(int(kind));
    if (it != t.end())
        return it->second;
    // Unknown numbers get an unavailable entry of their own, kept for the
    // life of the process (a handful at most).
    // (std::map keeps references valid as it grows.)
    static std::map<int, LookupKind> unknown;
    // The same unknown number gets the same entry on each call.
    auto u = unknown.find(int(kind));
    if (u == unknown.end()) {
        // The entry has the number as its name, for example "999", and no statement. It is kept
        // apart from the table, so lookupKindByName and allLookupKinds do not see it.
        LookupKind k;
        k.kind = kind;
        k.name = QString::number(int(kind));
        k.titulo = QStringLiteral("Código");
        // emplace returns the iterator to the new entry, so the return below serves both cases.
        u = unknown.emplace(int(kind), std::move(k)).first;
    }
    return u->second;
}

// Walks the table and compares names without regard to case. The pointer belongs to the table and
// must not be deleted. It is null for an unknown name, unlike lookupKind, which always has an
// entry to give.
const LookupKind *lookupKindByName(const QString &name)
{
    for (const auto &[num, k] : table())
        if (k.name.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Lists the kinds in ascending number, the order of the map. tcNenhum and the pending kinds are
// included, so a caller that wants searchable kinds has to filter with available().
QVector<TTipoCodigo> allLookupKinds()
{
    QVector<TTipoCodigo> out;
    for (const auto &[num, k] : table())
        out.push_back(k.kind);
    return out;
}

// An unknown kind gives its number as text and not an empty name.
QString lookupKindName(TTipoCodigo kind)
{
    return lookupKind(kind).name;
}

// For tcEmpresas_Filiais with master 5 and code 12 the select is followed by "AND (E.BDCODEMP = ?
// OR E.BDCODMATRIZ = ?) AND E.BDCODEMP = ? ORDER BY E.BDCODEMP", with the values 5, 5, 12. Without
// a code the whole list of the master is returned.
LookupStatement lookupStatement(const LookupKind &kind, const QVariant &masterValue, const QVariant &code)
{
    LookupStatement st;
    // An unavailable kind returns a statement with nothing filled in, which the caller must not
    // run.
    if (!kind.available())
        return st;
    st.sql = kind.select;
    // A kind without a master ignores masterValue, so passing one does no harm.
    if (kind.master != TMasterLookup::None && !kind.masterCondition.isEmpty()) {
        // A missing master gives an empty list instead of the rows of all masters. No value is
        // bound here, but a code given as well is still added below, with its placeholder.
        if (masterValue.isNull() || !masterValue.isValid()) {
            // No master: nothing can match.
            st.sql += QStringLiteral(" AND 1 = 0");
        } else {
            st.sql += QStringLiteral(" AND ") + kind.masterCondition;
            // The number of placeholders in the condition decides how many values are bound, not
            // the number of values received.
            const int n = Sql::positionalPlaceholders(kind.masterCondition);
            // A master may be one value or a list. A single value is wrapped so that the loop
            // below handles both in the same way.
            const QVariantList valores =
                masterValue.typeId() == QMetaType::QVariantList ? masterValue.toList() : QVariantList{masterValue};
            // The remainder reuses values when placeholders outnumber them. Base year 2020 for
            // tcContasPlanoReferencialECF has two placeholders and one value, so both limits get
            // 2020; a list of two fills two placeholders in order.
            for (int i = 0; i < n; ++i)
                st.params << valores.at(i % valores.size());
        }
    }
    // Without a code there is no condition on the key. A code of 0 is valid and not null, so it is
    // searched like any other.
    if (code.isValid() && !code.isNull()) {
        // The key column may carry a table alias in the select; the order
        // column is written the way the select names it.
        QString keyExpr = kind.keyColumn;
        // For companies the key is BDCODEMP and the order E.BDCODEMP, so the aliased form is used.
        // Accounts are ordered by BDCTALON, so their plain key stays. The whole order text becomes
        // the expression, so an order that ends in the aliased key must consist of that one
        // column.
        if (kind.orderBy.endsWith(QLatin1Char('.') + kind.keyColumn, Qt::CaseInsensitive))
            keyExpr = kind.orderBy;
        // The code's value goes after the master's, matching the place of its condition in the
        // text.
        st.sql += QStringLiteral(" AND ") + keyExpr + QStringLiteral(" = ?");
        st.params << code;
    }
    // The order closes the statement, so a further condition has to be put in before it and not
    // appended to the result.
    if (!kind.orderBy.isEmpty())
        st.sql += QStringLiteral(" ORDER BY ") + kind.orderBy;
    return st;
}

} // namespace zorv
