/*
 * Evaluates one template formula by checking its text, then its accounts, and handing it to a
 * TParserZorvanta created on first need. execute runs ValidaPlanilha, sets the month of the entry
 * on the evaluator and calls SetSource and Run. The evaluator holds the balances of one company
 * and one choice of books, so changing either drops it, while the date may change freely between
 * calls. A wrong formula leaves execute as EFormulaPlanilha.
 */
#include "platform/accounting/TParserPlanilhaZorvanta.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TParserZorvanta_Gramatica.h"
#include "platform/db/Sql.h"

#include <vector>

namespace zorv {

namespace pzg = formula_gramatica;

EFormulaPlanilha::EFormulaPlanilha(const TErroFormula &erro)
    : EZorvanta(TParserPlanilhaZorvanta::TextoErro(erro)), m_erro(erro)
{
}

TParserPlanilhaZorvanta::TParserPlanilhaZorvanta(QObject *owner, Connection *conexao)
    : QObject(owner), m_conexao(conexao)
{
}

TParserPlanilhaZorvanta::~TParserPlanilhaZorvanta() = default;

void TParserPlanilhaZorvanta::setEmpresa(int empresa)
{
    if (empresa != m_empresa)
        m_parser.reset();
    m_empresa = empresa;
}

// The balances are loaded without a limit by month and execute picks the month on each call, so a
// new date needs no new evaluator.
void TParserPlanilhaZorvanta::setData(const QDate &data) { m_data = data; }

void TParserPlanilhaZorvanta::setContabilizacao(int contabilizacao)
{
    if (contabilizacao != m_contabilizacao)
        m_parser.reset();
    m_contabilizacao = contabilizacao;
}

QString TParserPlanilhaZorvanta::TextoErro(const TErroFormula &erro)
{
    return QStringLiteral("Fórmula inválida na posição %1: %2").arg(erro.posicao).arg(erro.mensagem);
}

TErroFormula TParserPlanilhaZorvanta::Valida(const QString &formula)
{
    const pzg::Leitura lida = pzg::ler(formula.toUpper(), false);
    if (!lida.ok())
        return {lida.posicao, lida.mensagem};
    std::vector<const pzg::No *> funcoes;
    pzg::chamadas(lida.raiz.get(), funcoes);
    for (const pzg::No *f : funcoes) {
        const TFuncaoFormula *fn = TParserZorvanta::FuncaoPorCodigo(f->funcao);
        if (fn && fn->contas)
            continue;
        // Line references only mean something inside a formula plan.
        const int onde = f->codigos.empty() ? f->posicao : f->codigos.front().posicao;
        return {onde, QStringLiteral("A função %1 só pode ser usada nas linhas de um plano de fórmulas.")
                          .arg(fn ? fn->nome : QString())};
    }
    return {};
}

int TParserPlanilhaZorvanta::planoContasPlanilha(int planilha)
{
    if (planilha <= 0)
        return 0;
    const auto it = m_planos.constFind(planilha);
    if (it != m_planos.constEnd())
        return it.value();
    Connection &c = m_conexao ? *m_conexao : ConexaoDoDono(parent());
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = ?"),
                             {planilha});
    // A template without a row is kept as chart 0, so it too is queried only once.
    const int plano = q.next() ? q.value(0).toInt() : 0;
    m_planos.insert(planilha, plano);
    return plano;
}

TErroFormula TParserPlanilhaZorvanta::ValidaPlanilha(int planilha, const QString &formula)
{
    const TErroFormula sintaxe = Valida(formula);
    if (!sintaxe.valido())
        return sintaxe;
    const int plano = planoContasPlanilha(planilha);
    // Without a chart there is nothing to check the accounts against, so a text that passed Valida
    // is accepted.
    if (plano <= 0)
        return {};
    return avaliador().ValidaFormula(formula.toUpper(), plano);
}

TParserZorvanta &TParserPlanilhaZorvanta::avaliador()
{
    if (!m_parser) {
        Connection &c = m_conexao ? *m_conexao : ConexaoDoDono(parent());
        m_parser = std::make_unique<TParserZorvanta>(nullptr, nullptr, &c);
        m_parser->CalcParams.Contabilizacao = m_contabilizacao;
        m_parser->CalcParams.Tipo_Calculo = psAtual;
        // No company: nothing is loaded and every balance reads 0.
        const QString empresas = m_empresa > 0 ? QString::number(m_empresa) : QString();
        m_parser->DREFields.bdCODEMP = empresas;
        // Invalid dates leave DREFields as it is; execute sets the period before each Run. The
        // call is made without a company too, as it marks the empty balances as loaded.
        m_parser->setSaldo(nullptr, empresas, QString(), QDate(), QDate(), m_contabilizacao);
    }
    return *m_parser;
}

Currency TParserPlanilhaZorvanta::execute(int planilha, const QString &formula, bool arredonda)
{
    const QString texto = formula.trimmed().toUpper();
    if (texto.isEmpty())
        return Currency();
    const TErroFormula erro = ValidaPlanilha(planilha, texto);
    if (!erro.valido())
        throw EFormulaPlanilha(erro);
    TParserZorvanta &p = avaliador();
    // The balance at the entry's date: everything kept up to its month.
    const QDate data = m_data.isValid() ? m_data : QDate(2000, 1, 1);
    // For 15/03/2024 the period is 01/03 to 31/03/2024, and psAtual adds what came before the
    // period to what is in it, which gives the balance at the end of March.
    p.DREFields.bdDATINI = QDate(data.year(), data.month(), 1);
    p.DREFields.bdDATFIN = QDate(data.year(), data.month(), data.daysInMonth());
    p.CalcParams.Tipo_Calculo = psAtual;
    p.pLimpaFormCalculadas();
    p.SetSource(texto);
    Currency valor;
    try {
        valor = p.Run();
    } catch (const EFormula &e) {
        // Run reports a wrong formula as EFormula; it is passed on with the same position, so
        // callers have a single type to catch.
        throw EFormulaPlanilha(TErroFormula{e.posicao(), e.mensagem()});
    }
    return arredonda ? TNumeric_QZM::GetArredonda(valor, 2) : valor;
}

} // namespace zorv
