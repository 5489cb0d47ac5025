/*
 * Answers questions about formula plans for the plan register and the plan list, and keeps no
 * state between calls. The option rules and the choice of the last edit depend only on the
 * structure they receive, while the save check and the copy reminder also read plans through
 * TPlanoFormulaMGR on the caller's connection. The list side builds a statement with its bound
 * values and caption, and runs nothing. Refusals and reminders go back as text, empty when there
 * is nothing to say, so the caller decides how to show them.
 */
#include "formulas/PlanoFormulasRegras.h"

#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/db/Sql.h"

#include <QStringList>

namespace zorv::formulas {

namespace {

// Kinds for which a new plan may use the nature option. tpfDRE and tpfDemonstrativoMensal are not
// among them, and -1 (no kind selected) falls to the default as well.
bool permiteNatureza(int tipo)
{
    switch (tipo) {
    case tpfIndices: case tpfDLPA: case tpfDMPL: case tpfDOAR: case tpfDFC: case tpfDVA: case tpfDRA:
    case tpfBalancoPatrimonial:
        return true;
    default:
        return false;
    }
}

// An empty caption also has an effect on the filter: ConsultaPlanos then leaves the plan types out
// of the statement. A kind added to TTipoCodigo needs a case here before its types can narrow the
// list.
QString tituloDaConsulta(TTipoCodigo k)
{
    switch (k) {
    case tcPlanoFormulaDID: return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração de Índices Diversos");
    case tcPlanoFormulaDRE:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração do Resultado do Exercício");
    case tcPlanoFormulaDLPA:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração dos Lucros e Prejuízos Acumulados");
    case tcPlanoFormulaDMPL: case tcPlanoFormulaDMPL_CPC26: case tcPlanoFormulaDMPLeCPC26:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração das Mutações do Patrimônio Líquido");
    case tcPlanoFormulaDOAR:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração das Origens e Aplicações de Recursos");
    case tcPlanoFormulaDFC:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração do Fluxo de Caixa - DFC");
    case tcPlanoFormulaDVA:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração do Valor Adicionado - DVA");
    case tcPlanoFormulaResEconomico:
        return QStringLiteral("Consulta do Plano de Fórmulas do Balanço de Resultado Econômico");
    case tcPlanoFormulaDRA:
        return QStringLiteral("Consulta do Plano de Fórmulas da Demonstração de Resultado Abrangente");
    case tcPlanoFormulaDemonstracaoMensal:
        return QStringLiteral("Consulta do plano de fórmulas do demonstrativo mensal");
    case tcPlanoFormulaBalancoPatrimonial: return QStringLiteral("Consulta do plano de fórmulas do Balanço Patrimonial");
    case tcPlanoFormulaCMV: return QStringLiteral("Consulta do plano de fórmulas do CMV");
    case tcPlanoFormulaCPV: return QStringLiteral("Consulta do plano de fórmulas do CPV");
    case tcPlanoFormulaCSV: return QStringLiteral("Consulta do plano de fórmulas do CSV");
    case tcPlanoFormulaDREeBalancoPatrimonial:
        return QStringLiteral("Consulta do plano de fórmulas da Demonstração do Resultado do Exercício e do "
                              "Balanço Patrimonial");
    default:
        return QString();
    }
}

// Ends in a space and has neither where nor order by, so both overloads of ConsultaPlanos can
// append their own clauses directly.
const char *const kSelectPlanos = "select BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR "
                                  "from ZORV_BASE_TFORMULA ";

} // namespace

TOpcoesPlano OpcoesDoPlano(const TSituacaoPlano &s)
{
    TOpcoesPlano o;
    const int k = s.tipo;
    o.totalizador.habilitada = k == tpfDRE && s.itensTotalizador >= 2;

    // Without a base chart the link is disabled and cleared whatever the kind; with one, three
    // kinds enable it and the others clear it.
    if (s.semPlanoContas)
        o.vinculo = {false, true};
    else if (k == tpfDRE || k == tpfDemonstrativoMensal || k == tpfBalancoPatrimonial)
        o.vinculo = {true, false};
    else
        o.vinculo = {false, true};

    o.cpc26.habilitada = k == tpfDMPL;
    o.cpc26.limpa = !o.cpc26.habilitada;

    // Disabled does not imply cleared. For a stored DRE plan inserindo is false, so the box is
    // disabled, but limpa is also false and the stored tick stays visible; a stored plan of
    // another kind has it cleared.
    o.leiaute8.habilitada = s.inserindo && k == tpfDRE;
    o.leiaute8.limpa = !o.leiaute8.habilitada && (s.inserindo || k != tpfDRE);

    // A stored plan with a kind keeps its mark, locked; a new plan whose kind does not permit the
    // option loses it.
    o.natureza.habilitada = s.inserindo && permiteNatureza(k);
    o.natureza.limpa = !o.natureza.habilitada && (s.inserindo || k < 0);
    return o;
}

TUltimoEdit UltimoEdit(const TControlesHabilitados &h)
{
    if (h.totalizador)
        return TUltimoEdit::Totalizador;
    if (h.vinculo)
        return TUltimoEdit::Vinculo;
    if (h.copiaPlano)
        return TUltimoEdit::CopiaPlano;
    if (h.natureza)
        return TUltimoEdit::Natureza;
    if (h.leiaute8)
        return TUltimoEdit::Leiaute8;
    if (h.cpc26)
        return TUltimoEdit::CPC26;
    if (h.planoContas)
        return TUltimoEdit::PlanoContas;
    return TUltimoEdit::Tipo;
}

// Only the copy refusal sets informacao and foco; the refusals about the kind stay plain warnings
// with no control to return to.
TRecusaPlano ValidaGravacaoPlano(Connection &c, const TDadosGravacaoPlano &d)
{
    TRecusaPlano r;
    if (d.cpc26 && d.copiaDe > 0) {
        if (TPlanoFormulaMGR::EhEstruturaCPC26(c, d.copiaDe)) {
            r.mensagem = QStringLiteral("Não é possível copiar um plano de formulas do padrão DMPL ^CPC 26.");
            r.informacao = true;
            r.foco = TFocoRecusa::CopiaPlano;
        }
        return r;
    }
    // Only a stored plan that enters or leaves the monthly kind is examined; a change from DRE to
    // DFC asks the database nothing. Entering looks for ordinary lines and leaving looks for
    // monthly ones, so a plan without such lines may change.
    if (!d.inserindo && d.tipo != d.tipoArmazenado &&
        (d.tipo == tpfDemonstrativoMensal || d.tipoArmazenado == tpfDemonstrativoMensal)) {
        if (d.tipo == tpfDemonstrativoMensal && TPlanoFormulaMGR::TemLinhas(c, d.plano))
            r.mensagem = QStringLiteral(
                "Já existem cadastros de fórmulas. Não é possível alterar o tipo para demonstrativo mensal.");
        else if (d.tipoArmazenado == tpfDemonstrativoMensal && TPlanoFormulaMGR::TemLinhasMensais(c, d.plano))
            r.mensagem = QStringLiteral(
                "Já existem cadastros de fórmulas do demonstrativo mensal. Não é possível alterar o tipo.");
    }
    return r;
}

// Reminds without refusing anything. No copy source, or one that cannot be read, gives no text.
QString AvisoPlanoContasDaCopia(Connection &c, int copiaDe, int planoContas)
{
    if (copiaDe <= 0)
        return QString();
    const auto origem = TPlanoFormulaMGR::Le(c, copiaDe);
    if (!origem || origem->CODPLAPADRAO == planoContas)
        return QString();
    return QStringLiteral("O plano de contas informado difere do plano de contas a ser copiado. Não se esqueça de "
                          "verificar o plano de fórmulas.");
}

TConsultaPlanos ConsultaPlanos()
{
    return TConsultaPlanos{QString::fromLatin1(kSelectPlanos) + QStringLiteral(" order by BDCODPFOR"), {}, QString()};
}

TConsultaPlanos ConsultaPlanos(TTipoCodigo tipoCodigo, bool temMestre, const QVariant &planoContasMestre, int tag)
{
    TConsultaPlanos q;
    q.titulo = tituloDaConsulta(tipoCodigo);
    const QList<int> tipos = q.titulo.isEmpty() ? QList<int>() : TiposPlanoDoTipoCodigo(tipoCodigo);
    QStringList listaTipos;
    for (int t : tipos)
        listaTipos << QString::number(t); // numbers of a fixed table, never input
    QString where;
    // Example: master chart 5 and types 1 and 2 give "where ((BDCODPLAPADRAO = ?) or
    // (BDCODPLAPADRAO is null)) and bdTIPFOR in (1,2)" with 5 bound. A null master chart is bound
    // as 0, and plans without a chart are still listed.
    if (temMestre && tag != 1) {
        where = QStringLiteral("where ((BDCODPLAPADRAO = ?) or (BDCODPLAPADRAO is null))");
        q.params << (planoContasMestre.isNull() ? QVariant(0) : QVariant(planoContasMestre.toInt()));
        if (!listaTipos.isEmpty())
            where += QStringLiteral(" and bdTIPFOR in (%1)").arg(listaTipos.join(QLatin1Char(',')));
    } else if (!listaTipos.isEmpty())
        where = QStringLiteral("where bdTIPFOR in (%1)").arg(listaTipos.join(QLatin1Char(',')));
    const int cpc26 = FiltroCPC26DoTipoCodigo(tipoCodigo);
    // A negative answer means no filter; 0 also accepts plans whose flag is null. The clause may
    // still be empty at this point, hence the search for WHERE to choose between "and" and
    // "where".
    if (cpc26 >= 0) {
        const QString cond = cpc26 == 0 ? QStringLiteral(" ((Upper(BDESTRUTURADMPLCPC26) ='FALSE') or "
                                                         "(BDESTRUTURADMPLCPC26 is null))")
                                        : QStringLiteral(" (Upper(BDESTRUTURADMPLCPC26) ='TRUE')");
        where += (where.toUpper().contains(QLatin1String("WHERE")) ? QStringLiteral(" and") : QStringLiteral(" where")) +
                 cond;
    }
    q.sql = QString::fromLatin1(kSelectPlanos) + where + QStringLiteral(" order by BDCODPFOR");
    return q;
}

} // namespace zorv::formulas
