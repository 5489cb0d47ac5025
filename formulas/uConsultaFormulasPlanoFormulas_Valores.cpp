/*
 * Evaluates a formula plan and turns balances and codes into the text shown for them.
 * CalculaValoresPlanoFormulas sets up the parser, loads balances if needed, runs it and returns
 * signed balances by classification. ValorExibidoFormula later splits one such balance into an
 * unsigned amount and a D or C, so the sign must be kept until then.
 */
#include "formulas/uConsultaFormulasPlanoFormulas_Valores.h"

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/accounting/TParserZorvanta.h"

namespace zorv {

// Zero does not count as negative, so it falls on the line's own side. A balance of -1234.56 gives
// "1.234,56" with "C" for nature 0 and "D" for any other nature.
TValorExibidoFormula ValorExibidoFormula(const std::optional<Currency> &saldo, int natureza)
{
    if (!saldo)
        return {};
    const bool negativo = *saldo < Currency();
    TValorExibidoFormula r;
    r.valor = saldo->abs().toString();
    if (natureza == 0)
        r.dc = negativo ? QStringLiteral("C") : QStringLiteral("D");
    else
        r.dc = negativo ? QStringLiteral("D") : QStringLiteral("C");
    return r;
}

QString TextoNaturezaFormula(int natureza)
{
    return natureza == 0 ? QStringLiteral("Devedor") : QStringLiteral("Credor");
}

QString TextoTipoFormulaParticipante(bool participante, int tipo)
{
    if (!participante)
        return QString();
    switch (tipo) {
    case 0: return QStringLiteral("Saldo atual");
    case 1: return QStringLiteral("Saldo anterior");
    case 2: return QStringLiteral("Movimento");
    case 3: return QStringLiteral("Saldo a débito");
    case 4: return QStringLiteral("Saldo a crédito");
    default: return QString();
    }
}

QString TextoIndicadorSaldo(int indicador)
{
    switch (indicador) {
    case 1: return QStringLiteral("Saldo inicial");
    case 2: return QStringLiteral("Saldo final");
    default: return QStringLiteral("Nenhum");
    }
}

// The period, accounting choice and closing option go to both the parser fields and setSaldo, so
// the two must be kept in step.
QHash<QString, Currency> CalculaValoresPlanoFormulas(TParserZorvanta &parser, const TFiltroConsulta &filtro, int plano,
                                                     bool recarregaSaldos)
{
    parser.Tipo_Calculo = {psAtual};
    parser.SomenteUmaColunaRel = true;
    parser.CalcParams.IgnoraZeramento = filtro.IgnoraZer;
    parser.CalcParams.Plano_Formula = plano;
    parser.CalcParams.Tipo_Relatorio = 0;
    parser.CalcParams.Ignore_CODEMP = true;
    parser.CalcParams.Contabilizacao = filtro.Contabilizacao + 1;
    parser.CalcParams.DetalharParticipante = false;
    parser.CalcParams.ParticipanteHabilitado = false;
    parser.CalcParams.Indice = 0;
    parser.CalcParams.Tipo_Calculo = psAtual;

    const QString empresas = filtro.EmpresasTexto().trimmed();
    parser.DREFields.bdCODEMP = empresas;
    parser.DREFields.bdCODTPCC.clear();
    parser.DREFields.bdCODPLAFOR = plano;
    parser.DREFields.bdCODCTAINI = parser.getCtaIni(0, plano);
    parser.DREFields.bdCODCTAFIN = parser.getCtaFin(0, plano);
    parser.DREFields.bdDATINI = filtro.DatIni;
    parser.DREFields.bdDATFIN = filtro.DatFin;
    parser.DREFields.bdIGNZER = filtro.IgnoraZer;
    parser.DREFields.bdCONTABILIZACAO = filtro.Contabilizacao + 1;
    parser.FAgrupaEmpresas = true;

    // Reused balances are not compared with the filter. A caller that changed companies or period
    // must pass true, or the old balances are evaluated.
    if (recarregaSaldos || !parser.SaldoCarregado())
        parser.setSaldo(nullptr, empresas, QString(), filtro.DatIni, filtro.DatFin, filtro.Contabilizacao + 1,
                        filtro.IgnoraZer);
    parser.ClearResult();
    QHash<QString, Currency> valores;
    // A failed run returns an empty hash, which the grid shows as blank values.
    if (!parser.Execute(true, QStringLiteral("9999"), false, false))
        return valores;
    ClientDataSet &r = *parser.FResult;
    // If two result rows share a classification, the later one replaces the earlier.
    for (r.First(); !r.EOF(); r.Next())
        valores.insert(r.FN("BDCLAFOR").AsString().trimmed(), r.FN("BDSALATU").AsCurrency());
    return valores;
}

} // namespace zorv
