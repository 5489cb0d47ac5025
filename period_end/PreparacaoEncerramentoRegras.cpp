/*
 * Checks the options typed for a closing preparation and returns the findings as text-and-control
 * pairs, so an empty list means the options passed. One table of period names ties the code
 * together: a kind indexes it, ValidaPeriodoPreparacao builds message prefixes and control names
 * from it, and AbaDoControlePreparacao turns such control names back into a tab name. The only
 * thing kept between calls is constant text built on first use.
 */
#include "period_end/PreparacaoEncerramentoRegras.h"

namespace zorv {

const QStringList &C_PERIODOS_ENC()
{
    // Position carries the meaning: the index is the preparation kind, so reordering or inserting
    // names would change both the messages and the control names.
    static const QStringList nomes{QStringLiteral("Anual"), QStringLiteral("T1"), QStringLiteral("T2"),
                                   QStringLiteral("T3"),    QStringLiteral("T4"), QStringLiteral("Mensal")};
    return nomes;
}

const QStringList &C_TIPOS_PREP_PARTIDO()
{
    static const QStringList nomes{QStringLiteral("Anual"), QStringLiteral("1º trimestre"),
                                   QStringLiteral("2º trimestre"), QStringLiteral("3º trimestre"),
                                   QStringLiteral("4º trimestre")};
    return nomes;
}

QString TextoTipoPreparacaoPartido(int tipo)
{
    const QStringList &t = C_TIPOS_PREP_PARTIDO();
    return tipo >= 0 && tipo < t.size() ? t.at(tipo) : QString();
}

QList<int> TiposDaPeriodicidade(int periodicidade)
{
    switch (periodicidade) {
    case PeriodicidadeAnual: return {0};
    case PeriodicidadeTrimestral: return {1, 2, 3, 4};
    case PeriodicidadeMensal: return {5};
    default: return {};
    }
}

namespace {

const QString &textoPrepContaHistorico()
{
    static const QString t = QStringLiteral("Deve ser informada a conta e o histórico");
    return t;
}

const QString &textoPrepTransferencia()
{
    static const QString t =
        QStringLiteral("Devem ser informadas as contas contábeis e os históricos de transferência e patrimônio líquido");
    return t;
}

} // namespace

QList<LinhaValidacaoPrep> ValidaPeriodoPreparacao(int tipo, const OpcoesPreparacaoEnc &o)
{
    QList<LinhaValidacaoPrep> linhas;
    if (tipo < 0 || tipo >= C_PERIODOS_ENC().size())
        return linhas;
    const QString periodo = C_PERIODOS_ENC().at(tipo);
    const bool temConta = o.Conta > 0, temHist = o.Historico > 0;
    // Exactly one of the two filled is the error; both empty passes. With tipo 2, Conta 10 and
    // Historico 0, the finding points to edT2Conta.
    if (temConta != temHist)
        linhas.append({periodo + QStringLiteral(": ") + textoPrepContaHistorico(),
                       QStringLiteral("ed") + periodo + QStringLiteral("Conta")});
    // A transfer makes the account and history mandatory as well: with both empty this is the only
    // line, while a half-filled pair gets both lines.
    if (o.Transferencia && (o.Lucro <= 0 || o.Prejuizo <= 0 || o.HistoricoTrans <= 0 || !temConta || !temHist))
        linhas.append({periodo + QStringLiteral(": ") + textoPrepTransferencia(),
                       QStringLiteral("ed") + periodo + QStringLiteral("Lucro")});
    return linhas;
}

QList<LinhaValidacaoPrep> ValidaPreparacaoPartido(const OpcoesPreparacaoEnc &o, int contasMarcadas)
{
    QList<LinhaValidacaoPrep> linhas;
    if (o.Conta <= 0 || o.Historico <= 0)
        linhas.append({textoPrepContaHistorico(), QStringLiteral("edCODTPLA")});
    if (o.Transferencia && (o.Lucro <= 0 || o.Prejuizo <= 0 || o.HistoricoTrans <= 0))
        linhas.append({textoPrepTransferencia(), QStringLiteral("edPLCTALUCRO")});
    if (contasMarcadas <= 0)
        linhas.append({QStringLiteral("Pelo menos uma conta para encerramento deve ser selecionada"),
                       QStringLiteral("lvLista")});
    return linhas;
}

QString AbaDoControlePreparacao(const QString &controle)
{
    if (controle.contains(QLatin1String("Anual"), Qt::CaseInsensitive))
        return QStringLiteral("tsDadosGerais");
    // The longest name first: none of the names is a prefix of another
    // after "ed"/"ck", but "T1" must not be taken from inside another word.
    for (int i = 1; i < C_PERIODOS_ENC().size(); ++i) {
        // For edT2Conta the match is "ed" + "T2", which gives tsT2. Index 0 is left out because
        // Anual was handled above.
        const QString &p = C_PERIODOS_ENC().at(i);
        if (controle.startsWith(QStringLiteral("ed") + p) || controle.startsWith(QStringLiteral("ck") + p))
            return QStringLiteral("ts") + p;
    }
    return QString();
}

} // namespace zorv
