/*
 * Turns a formula plan into the rows and the page layout of a financial statement. The calculation
 * sets up the parser, loads the balances, evaluates the current period and, when asked, the
 * previous one, then writes the rows worth printing to the output dataset. The plan's type decides
 * both which balance is taken and how values are formatted. The layout refers to the dataset's
 * columns by name, so the field names written by the calculation and those bound in the layout
 * must stay the same.
 */
#include "platform/report/DemonstrativoFormulas.h"

#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportModel.h"

namespace zorv {

QString TituloDemonstrativoFormulas(int tipoFor)
{
    switch (tipoFor) {
    case tpfIndicesDiversos: return QStringLiteral("Demonstrativo de índices diversos");
    case tpfDRE: return QStringLiteral("Demonstração do Resultado do Exercício");
    case tpfDLPA: return QStringLiteral("Demonstração dos lucros e prejuízos acumulados");
    case tpfDMPL: return QStringLiteral("Demonstração das mutações do patrimônio líquido");
    case tpfDOAR: return QStringLiteral("Demonstração das origens e aplicações de recursos");
    case tpfDFC: return QStringLiteral("Demonstração dos fluxos de caixa");
    case tpfDVA: return QStringLiteral("Demonstração do valor adicionado");
    case tpfResultadoEconomico: return QStringLiteral("Balanço do resultado econômico");
    case tpfResultadoAbrangente: return QStringLiteral("Demonstração de resultado abrangente");
    case tpfDemonstrativoMensal: return QStringLiteral("Demonstrativo mensal");
    case tpfBalancoPatrimonial: return QStringLiteral("Balanço Patrimonial");
    default: return QString();
    }
}

// The balance sheet and the diverse indices use the current balance, a position at a date; the
// other types use the movement of the period.
TSaldoPZrv TipoCalculoDemonstrativo(int tipoFor)
{
    return tipoFor == tpfBalancoPatrimonial || tipoFor == tpfIndicesDiversos ? psAtual : psMovPer;
}

// With anual the result is the whole calendar year before the start date's year, and the end date
// is only checked for validity. Otherwise both dates move back one year. If either date is
// invalid, both results are invalid dates, which the calculation treats as no previous column.
void PeriodoAnteriorDemonstrativo(const QDate &inicio, const QDate &fim, bool anual, QDate &anteriorInicio,
                                  QDate &anteriorFim)
{
    if (!inicio.isValid() || !fim.isValid()) {
        anteriorInicio = anteriorFim = QDate();
        return;
    }
    if (anual) {
        anteriorInicio = QDate(inicio.year() - 1, 1, 1);
        anteriorFim = QDate(inicio.year() - 1, 12, 31);
        return;
    }
    anteriorInicio = inicio.addYears(-1);
    anteriorFim = fim.addYears(-1);
    // Keeps a month end a month end across leap years: 28/02/2025 goes back to 28/02/2024 and is
    // then moved to 29/02/2024. In the other direction, addYears already turns 29/02/2024 into
    // 28/02/2023.
    if (fim.day() == fim.daysInMonth())
        anteriorFim = QDate(anteriorFim.year(), anteriorFim.month(), anteriorFim.daysInMonth());
}

// Gives -1 both for a plan code that is not positive and for a plan the parser's source does not
// find.
int TipoPlanoFormulas(TParserZorvanta &parser, int plano)
{
    if (plano <= 0)
        return -1;
    const auto p = parser.Fonte()->Plano(plano);
    return p ? p->tipo : -1;
}

namespace {

// The value column the evaluator fills for a balance kind.
const char *colunaDoTipoCalculo(TSaldoPZrv t)
{
    switch (t) {
    case psMovPer: return "BDMOVPER";
    case psAnterior: return "BDSALANT";
    default: return "BDSALATU";
    }
}

struct LinhaDemonstrativo {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1;
    int nivel = 1;
    bool negrito = false;
    bool semValor = false;
    bool imprime = true;
    Currency atual;
    Currency anterior;
};

// Runs the parser for one period and copies its result rows into memory. The copy is needed
// because the next run on the same parser clears the result. An evaluation that fails gives an
// empty list, the same as one without rows.
std::vector<LinhaDemonstrativo> avaliaPeriodo(TParserZorvanta &p, const QDate &inicio, const QDate &fim)
{
    // The period is the only setting changed here; the others must already be on the parser.
    p.DREFields.bdDATINI = inicio;
    p.DREFields.bdDATFIN = fim;
    p.ClearResult();
    p.pLimpaFormCalculadas();
    std::vector<LinhaDemonstrativo> out;
    if (!p.Execute(true))
        return out;
    // Must be the kind the parser was set to calculate, since it selects the column read below as
    // the row's value.
    const TSaldoPZrv tipo = p.Tipo_Calculo.value(0, psAtual);
    ClientDataSet &r = *p.FResult;
    for (r.First(); !r.EOF(); r.Next()) {
        LinhaDemonstrativo l;
        l.codigo = int(r.FN("BDCODFOR").AsInteger());
        l.classificacao = r.FN("BDCLAFOR").AsString();
        l.nome = r.FN("BDNOMFOR").AsString();
        l.tipo = int(r.FN("BDTIPFOR").AsInteger());
        l.nivel = int(r.FN("BDNIVEL").AsInteger());
        l.negrito = r.FN("BDNEGFOR").AsBoolean();
        l.semValor = r.FN("BDLINSEMVALFOR").AsBoolean();
        l.imprime = r.FN("BDIMPRIME").AsBoolean();
        l.atual = r.FN(QString::fromLatin1(colunaDoTipoCalculo(tipo))).AsCurrency();
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace

// Returns true when at least one row was written. The output is rebuilt from scratch and left open
// with its fields even when the answer is false, so a caller can bind to it either way. The parser
// keeps the settings made here and the last period evaluated.
bool CalculaDemonstrativoFormulas(TParserZorvanta &parser, const TOpcoesDemonstrativoFormulas &o,
                                  ClientDataSet &saida)
{
    saida.Close();
    saida.ClearFieldDefs();
    saida.AddFieldDef(QStringLiteral("BDCODFOR"), FieldType::Integer);
    saida.AddFieldDef(QStringLiteral("BDCLAFOR"), FieldType::String, 60);
    saida.AddFieldDef(QStringLiteral("BDNOMFOR"), FieldType::String, 300);
    saida.AddFieldDef(QStringLiteral("BDTIPFOR"), FieldType::Integer);
    saida.AddFieldDef(QStringLiteral("BDNIVEL"), FieldType::Integer);
    saida.AddFieldDef(QStringLiteral("BDNEGFOR"), FieldType::Boolean);
    saida.AddFieldDef(QStringLiteral("BDVALATU"), FieldType::Currency);
    saida.AddFieldDef(QStringLiteral("BDVALANT"), FieldType::Currency);
    saida.CreateDataSet();
    if (o.plano <= 0 || o.empresas.trimmed().isEmpty())
        return false;

    const int tipoFor = TipoPlanoFormulas(parser, o.plano);
    parser.CalcParams.Plano_Formula = o.plano;
    parser.CalcParams.IgnoraZeramento = o.ignoraZeramento;
    parser.CalcParams.Contabilizacao = o.contabilizacao;
    // True for a list such as "1,2", false for a single company such as "5".
    parser.CalcParams.Ignore_CODEMP = o.empresas.contains(QLatin1Char(','));
    parser.DREFields.bdCODPLAFOR = o.plano;
    parser.DREFields.bdCODEMP = o.empresas;
    parser.DREFields.bdIGNZER = o.ignoraZeramento;
    parser.DREFields.bdCONTABILIZACAO = o.contabilizacao;
    parser.DREFields.bdCODCTAINI = 0;
    parser.DREFields.bdCODCTAFIN = 0;
    parser.FAgrupaEmpresas = true;
    parser.SomenteUmaColunaRel = true;
    parser.Tipo_Calculo = {TipoCalculoDemonstrativo(tipoFor)};
    // The kept balances are monthly and read whole: one load serves both periods.
    parser.setSaldo(nullptr, o.empresas, QString(), o.inicio, o.fim, o.contabilizacao, o.ignoraZeramento);

    std::vector<LinhaDemonstrativo> linhas = avaliaPeriodo(parser, o.inicio, o.fim);
    const bool anterior = o.colunaAnterior && o.anteriorInicio.isValid() && o.anteriorFim.isValid();
    if (anterior) {
        const std::vector<LinhaDemonstrativo> ant = avaliaPeriodo(parser, o.anteriorInicio, o.anteriorFim);
        // The periods are matched by position, not by formula code, so both runs must list the
        // same rows in the same order. Rows beyond the shorter list keep the default previous
        // value.
        for (std::size_t i = 0; i < linhas.size() && i < ant.size(); ++i)
            linhas[i].anterior = ant[i].atual;
    }

    int impressas = 0;
    for (const LinhaDemonstrativo &l : linhas) {
        if (!l.imprime)
            continue;
        // With a previous column, a row counts as zero only when both values are zero: 0 now and
        // 150 before is still printed. Rows without value are kept regardless, as they carry only
        // text.
        const bool zerada = l.atual.isZero() && (!anterior || l.anterior.isZero());
        if (zerada && !l.semValor && !o.contasZeradas)
            continue;
        // Two blanks per level below the first: level 3 gets four, level 1 or lower none. The
        // indent becomes part of the stored name.
        const QString recuo(2 * std::max(0, l.nivel - 1), QLatin1Char(' '));
        // Type 0 rows are bold whatever their own flag says. Null, rather than zero, marks a value
        // that does not apply: a text row, or the previous column when it is not calculated.
        saida.AppendRecord({l.codigo, l.classificacao, recuo + l.nome, l.tipo, l.nivel, l.negrito || l.tipo == 0,
                            l.semValor ? QVariant() : QVariant::fromValue(l.atual),
                            l.semValor || !anterior ? QVariant() : QVariant::fromValue(l.anterior)});
        ++impressas;
    }
    saida.First();
    return impressas > 0;
}

// Describes the statement twice: as page bands and as a plain column list. Both bind the same
// fields, so a column added to or removed from one must change in the other too. colunaAnterior
// should agree with the option used in the calculation, or the extra column has only nulls to
// show.
ReportDefinition MontaLayoutDemonstrativo(int tipoFor, bool colunaAnterior)
{
    ReportDefinition def;
    def.name = QStringLiteral("frRelDemonstrativo");
    const qreal largura = def.bodyWidthMm();
    const qreal valor = 35;
    // The description takes what the value columns leave: the body width less 35 mm, or less 70 mm
    // with the previous column.
    const qreal descricao = largura - valor * (colunaAnterior ? 2 : 1);
    ReportFormat formato = ReportFormat::number(tipoFor == tpfIndicesDiversos ? 4 : 2);

    def.reportTitle.height = 9;
    ReportObject &titulo = def.reportTitle.addText(QRectF(0, 0, largura, 7), QStringLiteral("[Titulo]"),
                                                   Qt::AlignHCenter | Qt::AlignVCenter);
    titulo.font = ReportDefinition::defaultFont(11, true);

    def.columnHeader.height = 6;
    auto cabecalho = [&](qreal x, qreal w, const QString &texto, Qt::Alignment a) {
        ReportObject &o = def.columnHeader.addText(QRectF(x, 0, w, 6), texto, a | Qt::AlignVCenter);
        o.font = ReportDefinition::defaultFont(8, true);
        o.frame = ReportFrame::bottomLine();
    };
    cabecalho(0, descricao, QStringLiteral("Descrição"), Qt::AlignLeft);
    cabecalho(descricao, valor, QStringLiteral("Saldo Atual"), Qt::AlignRight);
    if (colunaAnterior)
        cabecalho(descricao + valor, valor, QStringLiteral("Saldo Anterior"), Qt::AlignRight);

    def.detail.height = 5;
    ReportObject &nome = def.detail.addText(QRectF(0, 0, descricao, 5), QStringLiteral("[BDNOMFOR]"));
    nome.boldIf = QStringLiteral("BDNEGFOR");
    ReportObject &atual = def.detail.addText(QRectF(descricao, 0, valor, 5), QStringLiteral("[BDVALATU]"),
                                             Qt::AlignRight | Qt::AlignVCenter);
    atual.format = formato;
    atual.boldIf = QStringLiteral("BDNEGFOR");
    if (colunaAnterior) {
        ReportObject &ant = def.detail.addText(QRectF(descricao + valor, 0, valor, 5), QStringLiteral("[BDVALANT]"),
                                               Qt::AlignRight | Qt::AlignVCenter);
        ant.format = formato;
        ant.boldIf = QStringLiteral("BDNEGFOR");
    }

    ReportColumn cDescricao{QStringLiteral("Descrição"), QStringLiteral("[BDNOMFOR]"), 60, Qt::AlignLeft, {}};
    cDescricao.format.kind = ReportFormat::Text;
    def.columns.push_back(cDescricao);
    def.columns.push_back({QStringLiteral("Saldo Atual"), QStringLiteral("[BDVALATU]"), 18, Qt::AlignRight, formato});
    if (colunaAnterior)
        def.columns.push_back(
            {QStringLiteral("Saldo Anterior"), QStringLiteral("[BDVALANT]"), 18, Qt::AlignRight, formato});
    return def;
}

// Makes a title usable as a file name: "DRE 01/2024: Filial*" becomes "DRE 01-2024 Filial_". The
// result may be empty, for instance for "..." or ":", so the caller needs a name to fall back on.
QString NomeArquivoValido(const QString &nome)
{
    QString out;
    out.reserve(nome.size());
    for (const QChar ch : nome) {
        if (ch == u':')
            continue;
        if (ch == u'/' || ch == u'\\')
            out += QLatin1Char('-');
        else if (ch.unicode() < 0x20 || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' || ch == u'|')
            out += QLatin1Char('_');
        else
            out += ch;
    }
    // Runs after the replacements, so the blanks left around a dropped colon collapse into one.
    // Tabs and line breaks have already become underscores by then.
    out = out.simplified();
    // Windows does not keep a dot or blank at the end of a file name. The loop handles mixed
    // endings, so "Balanço. ." ends as "Balanço".
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    return out;
}

} // namespace zorv
