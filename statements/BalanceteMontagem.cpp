// The trial balance's lists, engine calls and post-processing.

#include "statements/BalanceteMontagem.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportIdiomas.h"
#include "platform/rtl/TPeriodicidade_QZM.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zorv {

namespace {

// BDTIPCTA of the engine's total and blank lines.
constexpr int kTipoLinhaExtraBalancete = 9;

// A comma list of integers, or "" : anything else is refused before it can
// reach a statement.
QList<int> inteiros(const QString &lista, const QString &oque)
{
    // Blank pieces between commas are skipped, but a piece holding only spaces is not: "1,,2"
    // gives 1 and 2, while "1, ,2" throws because the trimmed piece is no number. An empty text
    // gives an empty list, which callers must handle.
    QList<int> out;
    for (const QString &parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EBalancete(QStringLiteral("A lista de %1 \"%2\" não é uma lista de códigos.").arg(oque, lista));
        out << v;
    }
    return out;
}

// The month periods of a range: each month's part of [ini, fim].
std::unique_ptr<ClientDataSet> novoDataSet(const QString &nome)
{
    // Only creates and names the data set; fields and CreateDataSet are left to whoever calls it.
    // The caller owns the result.
    auto ds = std::make_unique<ClientDataSet>();
    ds->setObjectName(nome);
    return ds;
}

} // namespace

// Both engine managers work on the same connection. The branch and mandatory-account sets get
// their structure here because each run only empties and refills them; the three summary sets are
// merely created and named at this point.
TBalanceteMontagem::TBalanceteMontagem(Connection &conexao, const OpcoesBalancete &opcoes, QObject *owner)
    : QObject(owner), m_conn(conexao), m_op(opcoes)
{
    m_dao = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
    m_dao->SetConnection(&m_conn);
    m_daoCC = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
    m_daoCC->SetConnection(&m_conn);
    m_filiais = novoDataSet(QStringLiteral("Filiais"));
    m_ctaObrig = novoDataSet(QStringLiteral("ContasObrigatorias"));
    m_resTot = novoDataSet(QStringLiteral("cdsResumoTotais"));
    m_resDeb = novoDataSet(QStringLiteral("cdsResumoDebitos"));
    m_resCre = novoDataSet(QStringLiteral("cdsResumoCreditos"));
    m_filiais->AddFieldDef(QStringLiteral("BDCODEMPFILIAL"), FieldType::Integer);
    m_filiais->AddFieldDef(QStringLiteral("BDNOMEMP"), FieldType::String, 150);
    m_filiais->AddFieldDef(QStringLiteral("BDCNPJEMP"), FieldType::String, 18);
    m_filiais->AddFieldDef(QStringLiteral("BDAPEEMP"), FieldType::String, 60);
    m_filiais->CreateDataSet();
    m_filiais->SetLogChanges(false);
    m_ctaObrig->AddFieldDef(QStringLiteral("BDCODTPLA"), FieldType::Integer);
    m_ctaObrig->AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 60);
    m_ctaObrig->AddFieldDef(QStringLiteral("BDNOMCTA"), FieldType::String, 300);
    m_ctaObrig->CreateDataSet();
    m_ctaObrig->SetLogChanges(false);
}

TBalanceteMontagem::~TBalanceteMontagem()
{
    // The detail follows the main data set: unlink before either goes.
    if (m_daoCC)
        m_daoCC->DataSet().SetMasterSource(nullptr, QString(), QString());
}

QString TBalanceteMontagem::mensagemContasReferenciais()
{
    return QStringLiteral("As contas referenciais ainda não estão disponíveis neste sistema: a preparação do plano "
                          "de contas referencial não faz parte dele. Desmarque a opção \"Imprimir contas "
                          "referenciais\" para gerar o balancete.");
}

// Text of the EBalancete that passeNormal throws when the detail by development finds no cost
// centre at all.
QString TBalanceteMontagem::mensagemTomador()
{
    return QStringLiteral("Ao selecionar a opção \"^Detalhar por centro de custo e \rempreendimento/unidade "
                          "imobiliária\", é necessário que \rpelo menos um dos empreendimentos tenha o \"^Tomador\" "
                          "\rcadastrado no \"^Cadastro de empreendimento\".\r^Para isso, acesse o ^Módulo ^Fiscal: menu "
                          "^Cadastros > ^Operações ^Imobiliárias > ^Empreendimentos e ^Unidades ^Imobiliárias.");
}

// --- lists -------------------------------------------------------------------------

void TBalanceteMontagem::lerEmpresa()
{
    // The chart of the options wins; otherwise the company's default chart is read. With neither a
    // chart nor a company the value stays as given, and a company without a default chart gives 0.
    // contasDoIntervalo and the engine arguments depend on this value, so it is read first in a
    // run.
    m_plano = m_op.plano;
    if (m_plano <= 0 && m_op.edCODEMP > 0)
        m_plano = Sql::scalar(m_conn, QStringLiteral("SELECT BDCODPLAPADRAO FROM TEMPRESAS WHERE BDCODEMP = ?"),
                              {m_op.edCODEMP})
                      .toInt();
}

// Settles the companies by precedence: the list passed to Executar, then the ticked branches, then
// the selection callback (only with ckFilial), then the main company. With edCODEMP 5 and nothing
// else given the result is "5".
QString TBalanceteMontagem::getCodigoEmpresas()
{
    QString lista = m_filiaisPassadas.trimmed().isEmpty() ? m_op.filiaisMarcadas.trimmed() : m_filiaisPassadas.trimmed();
    if (lista.isEmpty()) {
        if (m_op.ckFilial && onSelecionarFiliais)
            lista = onSelecionarFiliais().trimmed();
        if (lista.isEmpty())
            lista = QString::number(m_op.edCODEMP);
    }
    // The economic group replaces the list found so far and is not merged with it: with "5" above
    // and a group of "1,2,3" the run uses "1,2,3".
    if (m_op.spGEEnabled && m_op.grupoEconomico > 0 && !m_op.empresasGrupoEconomico.trimmed().isEmpty())
        lista = m_op.empresasGrupoEconomico.trimmed();
    // Goes through the integer check whatever the source was, so a callback or a passed text
    // holding something else throws here, before it becomes m_empresas.
    return juntar(inteiros(lista, QStringLiteral("empresas")));
}

// A typed list is checked and used as it is; otherwise the company's developments are read in code
// order. Without the developments table the answer is empty, so databases that lack it still run.
QString TBalanceteMontagem::listaEmpreendimentos()
{
    if (!m_op.edEmpreendimento.trimmed().isEmpty())
        return juntar(inteiros(m_op.edEmpreendimento, QStringLiteral("empreendimentos")));
    if (!tableExists(m_conn, QStringLiteral("QJF_EMP_TCADEMPREENDIMENTO")))
        return QString();
    QList<int> out;
    QSqlQuery q = Sql::query(m_conn,
                             QStringLiteral("SELECT BDCODEMPREENDIMENTO FROM QJF_EMP_TCADEMPREENDIMENTO WHERE BDCODEMP = ? "
                                            "ORDER BY BDCODEMPREENDIMENTO"),
                             {m_op.edCODEMP});
    while (q.next())
        out << q.value(0).toInt();
    return juntar(out);
}

// Finds the cost centres tied to the developments. The plain form returns centre codes; the ledger
// form returns classifications and also takes the centres below. There the dot in '.%' keeps
// neighbours apart: under "1.1" it takes "1.1.2" but not "1.10".
QString TBalanceteMontagem::GetCCDetalharEmpreendimento(const QString &empreendimentos, bool formaRazao)
{
    const QList<int> devs = inteiros(empreendimentos, QStringLiteral("empreendimentos"));
    if (!tableExists(m_conn, QStringLiteral("QJF_EMP_TCADEMPREENDIMENTO")))
        return QString();
    // An empty list or a lone 0 means no restriction by development. A 0 among other codes has no
    // such meaning: "0,5" filters on 0 and 5.
    const bool todos = devs.isEmpty() || (devs.size() == 1 && devs.first() == 0);
    QVariantList params{m_op.edCODEMP};
    QString filtro;
    if (!todos) {
        // One placeholder per code. The company is already the first parameter and this text is
        // appended after its condition, so the order of params matches the order of the question
        // marks; keep both in step when adding a condition.
        filtro = QStringLiteral(" AND EMP.BDCODEMPREENDIMENTO IN (") + Sql::marcadores(devs.size()) + QLatin1Char(')');
        for (int d : devs)
            params << d;
    }
    QStringList out;
    if (!formaRazao) {
        QSqlQuery q = Sql::query(m_conn,
                                 QStringLiteral("SELECT DISTINCT CC.BDCODTPCC FROM QJF_EMP_TCADEMPREENDIMENTO EMP "
                                                "JOIN CENTROS_TPCC CC ON (EMP.BDCODCENTRO = CC.BDCODCENTRO AND "
                                                "EMP.BDCODTPCC = CC.BDCODTPCC) WHERE EMP.BDCODEMP = ?") +
                                     filtro + QStringLiteral(" ORDER BY CC.BDCODTPCC"),
                                 params);
        while (q.next())
            out << QString::number(q.value(0).toInt());
        return out.join(QLatin1Char(','));
    }
    // The ledger: the development's centre and every centre under its classification.
    QSqlQuery q = Sql::query(m_conn,
                             QStringLiteral("SELECT DISTINCT CC2.BDCTALON FROM QJF_EMP_TCADEMPREENDIMENTO EMP "
                                            "JOIN CENTROS_TPCC CC ON (EMP.BDCODCENTRO = CC.BDCODCENTRO AND "
                                            "EMP.BDCODTPCC = CC.BDCODTPCC) "
                                            "JOIN CENTROS_TPCC CC2 ON (CC2.BDCODCENTRO = CC.BDCODCENTRO AND "
                                            "(CC2.BDCODTPCC = CC.BDCODTPCC OR CC2.BDCTALON LIKE CC.BDCTALON || '.%')) "
                                            "WHERE EMP.BDCODEMP = ?") +
                                 filtro + QStringLiteral(" ORDER BY 1"),
                             params);
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char(','));
}

QString TBalanceteMontagem::listaCentrosCusto(const QString &passada)
{
    // The callback is reached only with ckCC on and nothing passed; with ckCC off and nothing
    // passed the list stays empty and nobody is asked. It receives m_empresas, so the companies
    // must be settled before this call.
    QString lista;
    if (m_op.ckCC || !passada.trimmed().isEmpty()) {
        lista = passada.trimmed();
        if (lista.isEmpty() && onSelecionarCentrosCusto)
            lista = onSelecionarCentrosCusto(m_empresas).trimmed();
    }
    return lista;
}

QString TBalanceteMontagem::listaTiposLancamento() const
{
    // A single entry type typed by code takes precedence over the ticked ones, which are then not
    // even checked. With neither, the list is empty.
    if (m_op.edCodTipoLancamento > 0)
        return QString::number(m_op.edCodTipoLancamento);
    return juntar(inteiros(m_op.tiposLancamentoMarcados, QStringLiteral("tipos de lançamento")));
}

void TBalanceteMontagem::contasDoIntervalo()
{
    // Needs m_plano, so it must run after lerEmpresa. It leaves the range both as account codes,
    // for the engine, and as classifications, for the secondary chart and the formula filter.
    m_contaInicial = m_op.edCODCTAINI;
    m_contaFinal = m_op.edCODCTAFIN;
    TContasPlanosMGR aux(nullptr, QString(), QString());
    aux.SetConnection(&m_conn);
    // With a secondary chart the chosen range is set aside and the main chart is taken from its
    // first to its last account. An empty chart gives 0 at both ends.
    if (m_op.planoSecundario > 0) {
        m_contaInicial = aux.getFirst(m_plano) ? aux.GetCODTPLA() : 0;
        m_contaFinal = aux.getLast(m_plano) ? aux.GetCODTPLA() : 0;
    }
    // An account code of 0, or one not found in the chart, leaves the classification empty.
    // regraParaFormulas reads an empty bound as no limit on that side.
    m_clsInicial = m_contaInicial > 0 && aux.getConta(m_plano, m_contaInicial) ? aux.GetCTALON() : QString();
    m_clsFinal = m_contaFinal > 0 && aux.getConta(m_plano, m_contaFinal) ? aux.GetCTALON() : QString();
}

// --- engine arguments --------------------------------------------------------------

BalanceteParametros TBalanceteMontagem::parametros(TChamada chamada, const QDate &inicio, const QDate &fim) const
{
    // Fills the arguments from the options and the lists settled by Executar, then the switch at
    // the end takes away what a given kind of call must not carry. A new option therefore reaches
    // the main call by itself, but has to be judged for the monthly and detail calls.
    const OpcoesBalancete &o = m_op;
    BalanceteParametros p;
    p.empresas = m_empresas;
    p.dataInicial = inicio;
    p.dataFinal = fim;
    p.contaInicial = m_contaInicial;
    p.contaFinal = m_contaFinal;
    p.moeda = o.moeda;
    p.centrosCusto = m_centrosCusto;
    p.consideraZeramento = !o.ckIgnoraZeramento;
    p.totalizaEmBaixo = o.ckTotBaixo;
    p.linhaEspaco = o.ckPulLin;
    // Branches are merged only when a list was passed and the detail by branch is off: "1,2"
    // passed with ckFilial off gives true, the same list with ckFilial on gives false. Without a
    // passed list it is false either way.
    p.consolidaFiliais = !o.ckFilial && !m_filiaisPassadas.trimmed().isEmpty();
    // Same rule for the centres, but m_ccPassados falls back to the ticked centres in Executar, so
    // ticked centres count here as well.
    p.consolidaCentrosCusto = !o.ckCC && !m_ccPassados.trimmed().isEmpty();
    p.lancamentoSemCC = o.ckLancamentoSemCC ? 1 : 0;
    p.modeloCC = o.rgModeloCC;
    p.semContasCompensacao = !o.ckMostraContaComp;
    p.ordemContas = o.rgOrdemContas;
    p.contasConsolidadas = o.ckConsolidada;
    p.contabilizacao = o.contabilizacao();
    p.detalharParticipante = o.ckDetalharParticipante ? 1 : 0;
    p.agruparPorCNPJ = o.ckAgruparPorCNPJ ? 1 : 0;
    p.constante22 = false;
    // Summing formulas into the titles needs every title: the levels are
    // then kept after the sum (aplicarFormulas).
    p.niveis = o.planoSecundario > 0 || (o.ckFormulas && o.ckSomarFormulas) ? QStringLiteral("9999") : o.niveis;
    p.somarFormulas = o.ckSomarFormulas;
    p.todasContas = o.ckTodasContas;
    p.detalheCentroCusto = false;
    p.contasSemSaldo = o.ckCtaSemSaldo;
    p.detalharEmpreendimento = o.ckDetalharEmpreendimento ? 1 : 0;
    p.detalharUnidadeImobiliaria = o.ckDetalharUnidadeImobiliaria ? 1 : 0;
    p.formulas = o.ckFormulas;
    p.mostrarProprietario = o.ckMostrarPropUnidade;
    p.agruparPorCPF = o.ckAgruparPorCPF;
    // The choice counts from 0, so one is added to keep 0 free for "no totals by centre": choice 0
    // is sent as 1 and choice 2 as 3.
    p.nivelTotalizacaoCC = o.ckTotalizaCC ? o.cbNivelTotalizacaoCC + 1 : 0;
    p.zeramentosIgnorados = o.zeramentosIgnorados;
    p.empreendimentos = m_empreendimentos;
    p.unidadesImobiliarias = o.edUnidImobiliaria.trimmed();
    p.plano = m_plano;
    p.empresa = o.edCODEMP;
    p.grupoEconomico = o.grupoEconomico;
    p.consolidaConformeFiltro = o.ckConsolidaConformeFiltro;
    p.lancCCSemFiltro = o.ckLancCCSemFiltro;
    p.cpfCnpjParticipante = o.ckCPFCNPJParticipante ? 1 : 0;
    p.dataUltimoLancamento = o.ckDataUltLancamento;
    p.detalharCCEmpreendimento = o.ckDetalharCCEmpreend ? 1 : 0;
    p.empreendimentosEscolhidos = !o.edEmpreendimento.trimmed().isEmpty();
    p.tiposLancamento = m_tiposLancamento;

    // Changes p in place, so it has to run after the assignments above; the same goes for
    // semEmpresa.
    auto semExtras = [&] {
        p.consolidaConformeFiltro = false;
        p.lancCCSemFiltro = false;
        p.cpfCnpjParticipante = 0;
        p.detalharCCEmpreendimento = 0;
    };
    auto semEmpresa = [&] {
        // The chart still follows the companies (the engine's 0 means "the
        // company's chart"), so these calls stay within it.
        p.plano = 0;
        p.empresa = 0;
        p.grupoEconomico = 0;
    };
    // chPrincipal passes everything as filled in above; the monthly call differs from it only by
    // the extras.
    switch (chamada) {
    case chPrincipal:
        break;
    case chMensal:
        semExtras();
        break;
    case chModelo1Principal:
        // One row per account: the centres come in the detail. (The engine's
        // per-centre set would repeat every account once per centre here.)
        p.centrosCusto.clear();
        p.consolidaCentrosCusto = false;
        p.lancamentoSemCC = 0;
        p.nivelTotalizacaoCC = 0;
        semEmpresa();
        semExtras();
        break;
    case chModelo1DetalheComCC:
        p.detalheCentroCusto = true;
        semEmpresa();
        semExtras();
        break;
    // Same as the detail with centres, except that the company list is "0" instead of the
    // companies of the run.
    case chModelo1DetalheSemCC:
        p.empresas = QStringLiteral("0");
        p.detalheCentroCusto = true;
        semEmpresa();
        semExtras();
        break;
    // Unlike the two detail calls of model 1, this one keeps the chart, company and economic group
    // of the options; it drops the grouping by CNPJ and the extras.
    case chDetalhe:
        p.empresas = QStringLiteral("0");
        p.agruparPorCNPJ = 0;
        p.detalheCentroCusto = true;
        semExtras();
        break;
    }
    return p;
}

// --- the run -------------------------------------------------------------------------

bool TBalanceteMontagem::Executar(const QString &prCodEmp, const QString &prCodTPCC)
{
    // Clears what an earlier run left, so a run that stops halfway cannot show old results.
    // Pointers obtained from CreateCloneDAO before this call are no longer valid. m_mensal is not
    // cleared here: the first month empties it in setDSBalanceteMensal.
    m_dados = false;
    m_paisagem = false;
    m_paradoSecundario = false;
    m_pivo.reset();
    m_clone.reset();
    // The detail may still be linked to the data set of the manager that is replaced a few lines
    // below; without unlinking first it would keep a pointer to a destroyed master.
    m_daoCC->DataSet().SetMasterSource(nullptr, QString(), QString());
    m_filiaisPassadas = prCodEmp;
    // The ticked centres stand in when none are passed, and from here on both are treated alike.
    m_ccPassados = prCodTPCC.trimmed().isEmpty() ? m_op.centrosCustoMarcados : prCodTPCC;
    // The engine manager is made anew for every run.
    m_dao = std::make_unique<TContasPlanosMGR>(nullptr, QString(), QString());
    m_dao->SetConnection(&m_conn);

    // The order matters: contasDoIntervalo searches in the chart that lerEmpresa sets, and
    // listaCentrosCusto hands m_empresas to its callback. Each list that fails its check throws
    // from here, before the engine is called.
    lerEmpresa();
    m_empresas = getCodigoEmpresas();
    m_empreendimentos = listaEmpreendimentos();
    m_tiposLancamento = listaTiposLancamento();
    contasDoIntervalo();
    m_centrosCusto = listaCentrosCusto(m_ccPassados);

    // Both passes return false only when the secondary chart step fails; a period without data
    // still returns true, with m_dados false.
    const bool continuar = m_op.ckBalanceteMensal ? passeMensal() : passeNormal(prCodEmp, m_ccPassados);
    if (!continuar) {
        m_dados = false;
        // Read before anything else touches the manager, as the flag lives in m_dao, which the
        // next run replaces.
        m_paradoSecundario = m_dao->FClicouSimPlanoSecundario;
        return false;
    }
    // Can still turn m_dados to false, so the result is returned only after it. The branch list is
    // built even when there is no data.
    posProcessar();
    montarFiliais();
    return m_dados;
}

bool TBalanceteMontagem::passeMensal()
{
    // Runs the engine once per month and piles the rows up in m_mensal, then puts the pile behind
    // m_dao's data set, so that the later steps treat the months as one balance.
    TPeriodicidade_QZM periodos(nullptr, tpsMensal, m_op.edDatIni, m_op.edDatFin);
    for (periodos.Start(); periodos.GetNext();) {
        const QDate ini = periodos.GetDataInicial();
        const QDate fim = periodos.GetDataFinal();
        const bool dados = m_dao->getBalancete(nullptr, parametros(chMensal, ini, fim));
        if (dados && m_op.ckFormulas)
            aplicarFormulas(true);
        if (m_op.ckContasReferenciais)
            m_dao->getBalanceteContasRefereciais(m_plano, m_op.edDatIni.year(), m_op.planoReferencial, m_op.rgOrdemContas);
        // One month failing on the secondary chart ends the whole run: the months already
        // collected are not shown, because Executar then sets m_dados to false.
        if (m_op.planoSecundario > 0 && dados &&
            !m_dao->getBalanceteSecundario(0, m_op.edCODEMP, m_plano, m_op.planoSecundario, m_clsInicial, m_clsFinal,
                                           m_op.niveisSecundario, QString(), false, nullptr, false, false, m_op.edDatFin))
            return false;
        // Comes after the month's engine calls because the structure is copied from the data set
        // as they left it. On a later run the same call empties the rows of the run before.
        if (ini == m_op.edDatIni)
            setDSBalanceteMensal();
        setBalanceteMensal(ini);
    }
    // No month was collected, so there is nothing to clone. The pass still counts as finished, and
    // m_dados keeps the false given by Executar.
    if (!m_mensal)
        return true;

    ClientDataSet &ds = m_dao->DataSet();
    // From here on m_dao's data set shows the collected months instead of the last month alone,
    // which is what posProcessar, Dados and DadosBalancete then read.
    ds.CloneCursor(*m_mensal, false);
    m_dados = !ds.IsEmpty();
    const bool alfa = m_op.rgOrdemContas == 1;
    const QString conta = alfa ? QStringLiteral("bdclanom") : QStringLiteral("bdctalon");
    const IndexOptions ci{true, false};
    const QList<QPair<QString, QString>> indices{
        {QStringLiteral("iTotal"), QStringLiteral("bdcodmatriz;bdcodemp;bdcodempfilial;bdcodtpcc;") + conta + QStringLiteral(";bdrefbalancete")},
        {QStringLiteral("iEmpresa"), QStringLiteral("bdcodtpcc;") + conta + QStringLiteral(";bdrefbalancete")},
        {QStringLiteral("iEmpresa_Alpha"), alfa ? QStringLiteral("bdcodtpcc;bdclanom;bdrefbalancete") : QString()},
        {QStringLiteral("iCC"), QStringLiteral("bdcodmatriz;bdcodemp;bdcodempfilial;") + conta + QStringLiteral(";bdrefbalancete")},
        {QStringLiteral("iEmpresa_cc"), conta + QStringLiteral(";bdrefbalancete")},
    };
    // Each index is dropped before it is added, since the data set may already have one of that
    // name with fields that lack the month.
    for (const auto &[nome, campos] : indices) {
        try {
            ds.DeleteIndex(nome);
        } catch (const EDataSet &) {
            // not defined on the source: nothing to replace
        }
        // An empty field list means drop only: in classification order iEmpresa_Alpha is removed
        // and not rebuilt.
        if (!campos.isEmpty())
            ds.AddIndex(nome, campos, ci);
    }
    const QString ordem = (alfa ? QStringLiteral("BDCLANOM") : QStringLiteral("BDCTALON")) + QStringLiteral(";bdrefbalancete");
    // Built only to read the two consolidation flags, so that the sort follows the same rule as
    // the engine calls; the dates play no part here.
    const BalanceteParametros p = parametros(chMensal, m_op.edDatIni, m_op.edDatFin);
    QString sort;
    // A level that was merged away leaves the sort. With both merged only account and month
    // remain; with only the centres merged, bdcodtpcc is left out. The month comes last in each
    // case, so the months of one account stand together in date order.
    if (!p.consolidaFiliais && !p.consolidaCentrosCusto)
        sort = QStringLiteral("bdcodmatriz;bdcodemp;bdcodempfilial;bdcodtpcc;") + ordem;
    else if (!p.consolidaFiliais)
        sort = QStringLiteral("bdcodmatriz;bdcodemp;bdcodempfilial;") + ordem;
    else if (p.consolidaCentrosCusto)
        sort = ordem;
    else
        sort = QStringLiteral("bdcodtpcc;bdctalon;bdrefbalancete");
    ds.SetIndexFieldNames(sort);
    ds.First();
    return true;
}

void TBalanceteMontagem::setDSBalanceteMensal()
{
    // A set from an earlier run or month is emptied and keeps its fields; the structure is copied
    // only the first time.
    if (m_mensal) {
        m_mensal->EmptyDataSet();
        return;
    }
    m_mensal = novoDataSet(QStringLiteral("FDSBalanceteMensal"));
    for (const FieldDef &d : m_dao->DataSet().FieldDefs())
        m_mensal->AddFieldDef(d.name, d.type, d.size, d.required);
    // The one field the engine's set does not have: it tells the months apart once their rows
    // share one data set, and closes each sort key.
    m_mensal->AddFieldDef(QStringLiteral("bdREFBALANCETE"), FieldType::Date);
    m_mensal->CreateDataSet();
    m_mensal->SetLogChanges(false);
}

void TBalanceteMontagem::setBalanceteMensal(const QDate &inicioMes)
{
    // Covers the case where the first period does not start exactly on the initial date, so that
    // the set was not created by passeMensal.
    if (!m_mensal)
        setDSBalanceteMensal();
    ClientDataSet &ds = m_dao->DataSet();
    if (!ds.Active())
        return;
    // Columns are matched by name once, before the loop, because positions may differ between the
    // two sets. A column that m_mensal lacks gets a negative index and is skipped when the rows
    // are copied.
    const int n = ds.FieldCount();
    QList<int> destino;
    for (int i = 0; i < n; ++i)
        destino << m_mensal->FieldIndex(ds.Fields(i).Name());
    const int ref = m_mensal->FieldIndex(u"bdREFBALANCETE");
    for (ds.First(); !ds.EOF(); ds.Next()) {
        m_mensal->Append();
        for (int i = 0; i < n; ++i)
            if (destino[i] >= 0)
                m_mensal->Fields(destino[i]).SetValue(ds.Fields(i).AsVariant());
        // The rows of one call share the same date, the start of its period, whatever the dates of
        // the entries behind them.
        m_mensal->Fields(ref).SetAsDate(inicioMes);
        m_mensal->Post();
    }
}

bool TBalanceteMontagem::passeNormal(const QString &filiaisPassadas, const QString &ccPassados)
{
    // The lists are read from members already settled by Executar, so the parameters have no use
    // here. Next, the centres are dropped when ckCC is off; with ckCC on, no centre chosen and
    // ckLancamentoSemCC set, the list becomes "0".
    Q_UNUSED(filiaisPassadas);
    Q_UNUSED(ccPassados);
    // The list as the run uses it.
    if (!m_op.ckCC)
        m_centrosCusto.clear();
    else if (m_centrosCusto.isEmpty() && m_op.ckLancamentoSemCC)
        m_centrosCusto = QStringLiteral("0");
    // Replaces whatever centres were chosen with those of the developments. An empty result stops
    // the run with a message instead of going on with an empty centre list.
    if (m_op.ckDetalharCCEmpreend) {
        m_centrosCusto = GetCCDetalharEmpreendimento(m_empreendimentos, false);
        if (m_centrosCusto.trimmed().isEmpty())
            throw EBalancete(mensagemTomador());
    }

    // In model 1 the main set has one row per account and the centres come from the detail built
    // at the end of this pass.
    const bool modelo1 = m_op.rgModeloCC == mcContaCentroCusto;
    m_dados = m_dao->getBalancete(nullptr, parametros(modelo1 ? chModelo1Principal : chPrincipal, m_op.edDatIni,
                                                       m_op.edDatFin));
    if (m_op.ckContasReferenciais)
        m_dao->getBalanceteContasRefereciais(m_plano, m_op.edDatIni.year(), m_op.planoReferencial, m_op.rgOrdemContas);
    // Skipped without data. A false here ends the run, and Executar copies the manager's flag that
    // tells whether the user chose to set up the secondary chart.
    if (m_op.planoSecundario > 0 && m_dados) {
        m_dados = m_dao->getBalanceteSecundario(0, m_op.edCODEMP, m_plano, m_op.planoSecundario, m_clsInicial, m_clsFinal,
                                                m_op.niveisSecundario, QString(), false, nullptr, false, false,
                                                m_op.edDatFin);
        if (!m_dados)
            return false;
    }
    // The sort is saved and put back around the formulas, because montarDetalheCC builds the link
    // between main set and detail from these very index fields.
    if (m_dados && m_op.ckFormulas) {
        ClientDataSet &ds = m_dao->DataSet();
        const QString indice = ds.IndexFieldNames();
        aplicarFormulas(m_op.ckFilial && m_op.ckFilialEnabled);
        ds.SetIndexFieldNames(indice);
    }
    // Runs last, when the main set has its final order: the detail copies that order for its link.
    montarDetalheCC(modelo1 && m_op.ckCC);
    return true;
}

void TBalanceteMontagem::montarDetalheCC(bool modelo1ComCC)
{
    ClientDataSet &principal = m_dao->DataSet();
    ClientDataSet &det = m_daoCC->DataSet();
    // The detail is filled unlinked; a link left in place would limit it to the rows of one main
    // account while it is being built.
    det.SetMasterSource(nullptr, QString(), QString());
    const bool semPlanoSec = m_op.planoSecundario <= 0;
    // Names are translated only for the main chart, and only when a language is chosen.
    auto traduzir = [&] {
        if (m_op.idioma > 0 && semPlanoSec && det.Active()) {
            TPLANO_PADRAO_IDIOMASMGR tr;
            tr.SetIdioma(m_op.idioma);
            tr.GetTraduzNomeContas(det, tptCentroCustos, m_plano, -1, QStringLiteral("BDCODTPCC"),
                                   QStringLiteral("BDNOMTPCC"));
        }
    };
    auto secundario = [&] {
        if (!semPlanoSec)
            m_daoCC->getBalanceteSecundario(0, m_op.edCODEMP, m_plano, m_op.planoSecundario, m_clsInicial, m_clsFinal,
                                            m_op.niveisSecundario, QString(), false, nullptr, false, false, m_op.edDatFin);
    };
    QString camposMestre;
    if (modelo1ComCC) {
        bool dados = m_daoCC->getBalancete(nullptr, parametros(chModelo1DetalheComCC, m_op.edDatIni, m_op.edDatFin));
        secundario();
        // The detail lists the centres of each account: no titles.
        for (det.First(); !det.EOF();) {
            // Delete leaves the cursor on the following row, so Next is called only when the row
            // stays; calling both would skip one row for each title removed.
            if (det.FN("BDTIPCTA").AsInteger() == 0)
                det.Delete();
            else
                det.Next();
        }
        // Taking the titles out may leave nothing, so the result of the engine call alone is not
        // enough.
        dados = dados && !det.IsEmpty();
        if (dados)
            m_daoCC->getBalanceteContasComMovimento(nullptr, !m_op.ckFilial, m_op.ckConsolidada, false, false,
                                                    m_op.ckCtaSemSaldo, m_op.ckTodasContas, nullptr, false);
        // Compared without regard to case or outer blanks, so the index is set again only when the
        // fields really differ.
        const QString campos = principal.IndexFieldNames().toUpper().trimmed();
        if (det.IndexFieldNames().toUpper().trimmed() != campos)
            det.SetIndexFieldNames(principal.IndexFieldNames());
        // The same field list serves both sides of the link, so it must name columns that exist in
        // the main set and in the detail.
        camposMestre = det.IndexFieldNames();
        const IndexOptions ci{true, false};
        // Two ready orders for the centres inside an account, by name and by classification. Both
        // begin with the link fields.
        for (const auto &[nome, extra] : {qMakePair(QStringLiteral("iCC_Alf"), QStringLiteral(";bdcentrocusto;bdnomtpcc")),
                                          qMakePair(QStringLiteral("iCC_Cla"), QStringLiteral(";bdcentrocusto;bdtpcclon"))}) {
            try {
                det.DeleteIndex(nome);
            } catch (const EDataSet &) {
            }
            det.AddIndex(nome, camposMestre + extra, ci);
        }
        // The link fields have to lead the index for the master to select its rows; the centre
        // only orders them within the account. With a main sort of "BDCODEMP;BDCTALON" and
        // rgOrdemContas 1 the result is "BDCODEMP;BDCTALON;bdcentrocusto;bdnomtpcc".
        det.SetIndexFieldNames(camposMestre + (m_op.rgOrdemContas == 1 ? QStringLiteral(";bdcentrocusto;bdnomtpcc")
                                                                        : QStringLiteral(";bdcentrocusto;bdtpcclon")));
        if (dados)
            traduzir();
    } else {
        // On this path camposMestre stays empty, so the detail is not linked and removerSemCCUnico
        // leaves it alone.
        const TChamada c = m_op.rgModeloCC == mcContaCentroCusto ? chModelo1DetalheSemCC : chDetalhe;
        if (m_daoCC->getBalancete(nullptr, parametros(c, m_op.edDatIni, m_op.edDatFin)))
            traduzir();
        secundario();
    }
    // Linking is the last step, after the loops and indexes that need the full detail.
    if (!camposMestre.isEmpty() && principal.Active() && det.Active())
        det.SetMasterSource(&principal, camposMestre, camposMestre);
}

// --- post-processing ---------------------------------------------------------------

QString TBalanceteMontagem::ultimaClassificacaoSob(const QString &classificacao) const
{
    // The last account at or under the classification, in the company's
    // chart only (another chart may have longer branches under the same text).
    TContasPlanosMGR aux(nullptr, QString(), QString());
    aux.SetConnection(&m_conn);
    // When nothing is found the classification itself serves as the limit.
    return aux.getLastCtaLon(m_plano, classificacao) ? aux.GetCTALON() : classificacao;
}

// The steps build on each other: formulas first, then their sum into the titles, then the cut to
// the wanted levels. parametros asks for every title when summing, so without the last step the
// unwanted levels would stay. An empty level list is passed when all levels are ticked.
void TBalanceteMontagem::aplicarFormulas(bool detalheTotaliza)
{
    const bool detalharFilial = m_op.ckFilial && m_op.ckFilialEnabled;
    m_dao->getBalanceteParser(nullptr, m_op.edDatIni, m_op.edDatFin, m_op.contabilizacao(), nullptr, detalharFilial);
    if (!m_op.ckSomarFormulas)
        return;
    m_dao->getBalanceteParserTotaliza(nullptr, detalheTotaliza);
    m_dao->getBalanceteNiveisConta(nullptr, m_op.todosNiveisMarcados ? QString() : m_op.niveisMarcados.join(QLatin1Char(',')),
                                   m_plano);
}

// Limits the balance to the chosen account range by a filter on the classification. Without an
// active data set, or with both ends open, nothing is filtered.
void TBalanceteMontagem::regraParaFormulas()
{
    TContasPlanosMGR aux(nullptr, QString(), QString());
    aux.SetConnection(&m_conn);
    // With the detail by participant, an end that is a participant account is moved to participant
    // 1 at the start and 999999999 at the end, so that the participant lines under it fall inside
    // the range.
    QString ini = m_clsInicial;
    if (m_contaInicial > 0 && aux.getConta(m_plano, m_contaInicial) && aux.GetPARTICIPANTE() != 0 &&
        m_op.ckDetalharParticipante)
        ini = TContasPlanosMGR::getClassificacaoParticipante(ini, 1);
    // The comparison is between texts, where "3.1" is greater than "3". A final account "3" would
    // cut off its own sub-accounts, so the limit is moved to the last classification under it.
    QString fim = m_clsFinal.isEmpty() ? QString() : ultimaClassificacaoSob(m_clsFinal);
    if (!fim.isEmpty() && aux.getConta(m_plano, fim) && aux.GetPARTICIPANTE() != 0 && m_op.ckDetalharParticipante)
        fim = TContasPlanosMGR::getClassificacaoParticipante(fim, 999999999);
    ClientDataSet &ds = m_dao->DataSet();
    if (!ds.Active())
        return;
    // The classifications are the chart's; a quote is doubled all the same.
    auto q = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    // From "1.1" to "2.3" the filter reads " ((bdctalon >= '1.1') and (bdctalon <= '2.3'))"; with
    // one end open only the other condition remains. It stays on after this method, so later walks
    // through the set see just these rows.
    QStringList partes;
    if (!ini.isEmpty())
        partes << QStringLiteral("(bdctalon >= ") + q(ini) + QLatin1Char(')');
    if (!fim.isEmpty())
        partes << QStringLiteral("(bdctalon <= ") + q(fim) + QLatin1Char(')');
    if (partes.isEmpty())
        return;
    ds.SetFilter(QStringLiteral(" (") + partes.join(QStringLiteral(" and ")) + QLatin1Char(')'));
    ds.SetFiltered(true);
}

// Works in a fixed order on the set the pass left in m_dao. Once m_dados is false the remaining
// engine steps are skipped, while the clean-up of the mandatory accounts and the return to the
// first row still happen.
void TBalanceteMontagem::posProcessar()
{
    const OpcoesBalancete &o = m_op;
    if (o.ckFormulas)
        regraParaFormulas();
    // Either of these options adds a column, and the report then needs the wider page.
    m_paisagem = o.ckCPFCNPJParticipante || o.ckDataUltLancamento;
    // A difference reported between assets and liabilities counts as no data: m_dados turns false
    // and Executar returns false.
    if (m_dados)
        m_dados = !m_dao->getBalanceteDiferencaAtivoPassivo(nullptr, m_plano, o.planoSecundario,
                                                            o.ckContasReferenciais ? o.planoReferencial : 0);
    if (m_dados && o.idioma > 0 && o.planoSecundario <= 0) {
        TPLANO_PADRAO_IDIOMASMGR tr;
        tr.SetIdioma(o.idioma);
        tr.GetTraduzNomeContas(m_dao->DataSet(), tptContas, m_plano);
    }
    // Skipped when all accounts are wanted, since this step is the one that looks at which
    // accounts have movement.
    if (m_dados && !o.ckTodasContas)
        m_dao->getBalanceteContasComMovimento(nullptr, !o.ckFilial, o.ckConsolidada, false, false, o.ckCtaSemSaldo,
                                              o.todosNiveisMarcados, nullptr, false);
    if (m_dados && o.ckTotBaixo) {
        TCONF_ITENS_IDIOMASMGR itens;
        itens.SetIdioma(o.idioma);
        m_dao->getBalanceteTotalizaEmBaixo(nullptr, itens.GetCampoIdiomaItens(QStringLiteral("C_TOTAL")));
    }
    if (m_dados && o.ckPulLin)
        m_dao->getBalanceteLinhaEspaco(nullptr);
    // Emptied even when the check is off, so that the list of an earlier run does not stay behind.
    m_ctaObrig->EmptyDataSet();
    if (m_dados && o.ckControlaCtaObrig)
        contasObrigatorias();
    // The monthly pass builds no detail by centre, so there is nothing to tidy up there.
    if (o.ckCC && !o.ckBalanceteMensal)
        removerSemCCUnico();
    m_dao->DataSet().First();
    if (m_dados)
        pCalculaResumo(m_empresas, o.edDatIni, o.edDatFin);
}

void TBalanceteMontagem::contasObrigatorias()
{
    // Lists the mandatory accounts that did not move in the period. The accounts come from the
    // callback; without one the list stays empty.
    if (!onContasObrigatorias)
        return;
    ClientDataSet &ds = m_dao->DataSet();
    TContasPlanosMGR aux(nullptr, QString(), QString());
    aux.SetConnection(&m_conn);
    for (int conta : onContasObrigatorias(m_op.edCODEMP, m_plano)) {
        // Moved in the period: it is in the trial balance with debits or credits.
        bool movimentada = false;
        // The same account may have several rows, one per branch or centre, and a single one with
        // an amount is enough: 0,00 in one branch and a debit of 150,00 in another counts as
        // moved. The loop stops at that row, so a later one cannot undo the result.
        for (ds.First(); !ds.EOF() && !movimentada; ds.Next())
            movimentada = ds.FN("BDCODCTA").AsInteger() == conta &&
                          (!ds.FN("BDSALDO_DEB").AsCurrency().isZero() || !ds.FN("BDSALDO_CRE").AsCurrency().isZero());
        if (movimentada)
            continue;
        m_ctaObrig->Append();
        m_ctaObrig->FN("BDCODTPLA").SetAsInteger(conta);
        // An account that the chart does not have is still listed, with its code alone.
        if (aux.getConta(m_plano, conta)) {
            m_ctaObrig->FN("BDCTALON").SetAsString(aux.GetCTALON());
            m_ctaObrig->FN("BDNOMCTA").SetAsString(aux.GetNOMCTA());
        }
        m_ctaObrig->Post();
    }
    m_ctaObrig->First();
}

// Removes a detail that would only repeat its account: a single row, without centre, with the same
// four amounts. An account of 500,00 whose only detail row is 500,00 without centre loses that
// row; with a second centre both rows stay.
void TBalanceteMontagem::removerSemCCUnico()
{
    ClientDataSet &ds = m_dao->DataSet();
    ClientDataSet &det = m_daoCC->DataSet();
    // Without the link the detail would hold the rows of many accounts at once, and the count
    // below would say nothing about the current one.
    if (!ds.Active() || !det.Active() || det.MasterSource() != &ds)
        return;
    static const char *const valores[] = {"BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE", "BDSALDO_ATUAL"};
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // Moving the main set moves the linked detail with it, so this counts the rows of the
        // current account only.
        if (det.RecordCount() != 1)
            continue;
        det.First();
        if (det.FN("BDCODTPCC").AsInteger() != 0)
            continue;
        bool iguais = true;
        for (const char *c : valores)
            iguais = iguais && det.FN(c).AsCurrency() == ds.FN(c).AsCurrency();
        if (iguais)
            det.Delete();
    }
}

void TBalanceteMontagem::montarFiliais()
{
    // Refills the list with the companies of this run. A code that TEMPRESAS does not have simply
    // gives no row.
    m_filiais->EmptyDataSet();
    const QList<int> lista = inteiros(m_empresas, QStringLiteral("empresas"));
    if (lista.isEmpty())
        return;
    QSqlQuery q = Sql::query(m_conn,
                             QStringLiteral("SELECT BDCODEMP, BDNOMEMP, BDCNPJEMP, BDAPEEMP FROM TEMPRESAS WHERE BDCODEMP IN (") +
                                 Sql::marcadores(lista.size()) + QStringLiteral(") ORDER BY BDCODEMP"),
                             [&] {
                                 // The values follow the order of the placeholders, one for each
                                 // code of the list.
                                 QVariantList v;
                                 for (int e : lista)
                                     v << e;
                                 return v;
                             }());
    while (q.next())
        m_filiais->AppendRecord({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    m_filiais->First();
}

// --- data sets -----------------------------------------------------------------------

ClientDataSet &TBalanceteMontagem::Dados() const { return m_pivo ? *m_pivo : m_dao->DataSet(); }
// The engine's own set, even when a pivot exists and Dados returns that one instead.
ClientDataSet &TBalanceteMontagem::DadosBalancete() const { return m_dao->DataSet(); }
ClientDataSet &TBalanceteMontagem::LancamentosCC() const { return m_daoCC->DataSet(); }

// Copies the account rows into a small indexed set, so that look-ups do not move the cursor the
// report is printing from. The object stays the owner: the pointer is valid until the next
// CreateCloneDAO or Executar. Call it after a run, since the rows are copied as they stand at that
// moment.
ClientDataSet *TBalanceteMontagem::CreateCloneDAO()
{
    m_clone = novoDataSet(QStringLiteral("FCloneDAO"));
    ClientDataSet &c = *m_clone;
    c.AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
    c.AddFieldDef(QStringLiteral("BDCODTPCC"), FieldType::Integer);
    c.AddFieldDef(QStringLiteral("BDCODCTA"), FieldType::Integer);
    c.AddFieldDef(QStringLiteral("BDCTALON"), FieldType::String, 100);
    c.AddFieldDef(QStringLiteral("BDGRPCTA"), FieldType::Integer);
    static const char *const valores[] = {"BDSALDO_ATUAL", "BDMOVIMENTO", "BDSALDO_ANTERIOR", "BDSALDO_DEB", "BDSALDO_CRE"};
    for (const char *v : valores)
        c.AddFieldDef(QString::fromLatin1(v), FieldType::Currency);
    c.CreateDataSet();
    c.SetLogChanges(false);
    ClientDataSet &ds = Dados();
    if (ds.Active()) {
        const bool filial = m_op.ckFilial;
        // Not each layout has the centre column; without it the field stays null in the clone,
        // although it is part of the index.
        const bool temCC = ds.FindField(u"BDCODTPCC").has_value();
        for (ds.First(); !ds.EOF(); ds.Next()) {
            // Total and blank lines are no accounts: a look-up by group or
            // account must never land on one.
            if (ds.FN("BDTIPCTA").AsInteger() == kTipoLinhaExtraBalancete)
                continue;
            c.Append();
            c.FN("BDCODEMP").SetValue(ds.FN(filial ? "BDCODEMPFILIAL" : "BDCODEMP").AsVariant());
            if (temCC)
                c.FN("BDCODTPCC").SetValue(ds.FN("BDCODTPCC").AsVariant());
            c.FN("BDCODCTA").SetValue(ds.FN("BDCODCTA").AsVariant());
            c.FN("BDCTALON").SetValue(ds.FN("BDCTALON").AsVariant());
            c.FN("BDGRPCTA").SetValue(ds.FN("BDGRPCTA").AsVariant());
            // An amount the source does not have is left null.
            for (const char *v : valores)
                if (ds.FindField(QString::fromLatin1(v)))
                    c.FN(v).SetValue(ds.FN(v).AsVariant());
            c.Post();
        }
        // The walk above moved the source's cursor, so it goes back to the first row; a position
        // held by the caller is lost.
        ds.First();
    }
    // Company, centre, account: a look-up through this index has to give its values in that order.
    c.AddIndex(QStringLiteral("iPADRAO"), QStringLiteral("BDCODEMP;BDCODTPCC;BDCODCTA"));
    c.SetIndexName(QStringLiteral("iPADRAO"));
    c.First();
    return m_clone.get();
}

} // namespace zorv
