/*
 * Computes the lines of a formula plan, or a single formula, from monthly account balances.
 * setSaldo loads the balances and the chart of the first company; Execute or Run then gets the
 * plan through the TFonteFormulas in use and walks the parsed texts with avalia, which calls conta
 * for accounts and linha for other lines. Line values are kept in calculadas under code, balance
 * kind and a key for companies and months, and emCalculo stops circular references. ValidaFormula
 * and ValidaPlanoFormulaDRE check the texts beforehand, the latter also comparing the profit line
 * with the balances.
 */
#include "platform/accounting/TParserZorvanta.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TParserZorvanta_Gramatica.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>

namespace zorv {

namespace pzg = formula_gramatica;

namespace parser_zorvanta_detalhe {

// Pieces that are not whole numbers and repeated codes are dropped, and the order of first
// appearance is kept: \"3, x,7,3\" gives 3 and 7. The order matters to setSaldo, which takes the
// chart of the first company in the list.
QList<int> listaCodigos(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (ok && !out.contains(v))
            out << v;
    }
    return out;
}

// March 2024 becomes 202403, so months compare as plain integers in calendar order. An invalid
// date gives 0, which as a start month leaves nothing before the period.
int anoMes(const QDate &d) { return d.isValid() ? d.year() * 100 + d.month() : 0; }

// "linha 1.01 (código 5)"
QString nomeLinha(const TLinhaPlanoFormula &l)
{
    return QStringLiteral("linha %1 (código %2)").arg(l.classificacao).arg(l.codigo);
}

// One month of one account of one participant (0: none), summed over the
// companies and books read.
struct MesSaldo {
    int anoMes = 0;
    int terceiro = 0;
    Currency debito;
    Currency credito;
};

// An account of the chart. tipo 0 marks a synthetic account, whose balance is the sum of the
// analytic accounts under its classificacao; somas reads any other tipo as analytic.
struct ContaPlano {
    int codigo = 0;
    QString classificacao;
    int tipo = 1;
    int grupo = 0;
    int relacao = 0;
    // Groups 1 to 3 have credit nature, so their balances are given as credit minus debit; every
    // other group, 0 included, is debit minus credit.
    bool credora() const { return grupo >= 1 && grupo <= 3; }
};

// Sums of an account set over a period: before it and in it.
struct Somas {
    Currency debAnt, creAnt, debPer, crePer;
    void operator+=(const Somas &o)
    {
        debAnt += o.debAnt;
        creAnt += o.creAnt;
        debPer += o.debPer;
        crePer += o.crePer;
    }
};

Currency naNatureza(bool credora, Currency debitoMenosCredito) { return credora ? -debitoMenosCredito : debitoMenosCredito; }

// The balance kinds are signed by the account's nature, while the debit and credit kinds are plain
// sums. For a credit account with 100 debit and 300 credit before the period and 50 debit and 20
// credit in it, psAnterior gives 200, psMovPer -30 and psAtual 170.
Currency valorDoTipo(TSaldoPZrv tipo, bool credora, const Somas &s)
{
    switch (tipo) {
    case psAtual: return naNatureza(credora, s.debAnt + s.debPer - s.creAnt - s.crePer);
    case psAnterior: return naNatureza(credora, s.debAnt - s.creAnt);
    case psMovPer: return naNatureza(credora, s.debPer - s.crePer);
    case psDebAnt: return s.debAnt;
    case psCreAnt: return s.creAnt;
    case psDebAtu: return s.debPer;
    case psCreAtu: return s.crePer;
    // No budget figures are among the sums, so this kind is worth 0.
    case psOrcado: return Currency();
    }
    return Currency();
}

} // namespace parser_zorvanta_detalhe

namespace pzd = parser_zorvanta_detalhe;

// --- exceptions -----------------------------------------------------------------------------

namespace {
// Builds the whole sentence, such as \"Fórmula da linha 1.01 (código 5), posição 3: \" followed by
// the message. A linha or posicao of 0 means not known, and that part is left out.
QString textoEFormula(const QString &mensagem, int posicao, int linha, const QString &classificacao)
{
    QString s;
    if (linha > 0)
        s = QStringLiteral("Fórmula da linha %1 (código %2)").arg(classificacao).arg(linha);
    else
        s = QStringLiteral("Fórmula");
    if (posicao > 0)
        s += QStringLiteral(", posição %1").arg(posicao);
    return s + QStringLiteral(": ") + mensagem;
}
} // namespace

EFormula::EFormula(const QString &mensagem, int posicao, int linha, const QString &classificacao)
    : EZorvanta(textoEFormula(mensagem, posicao, linha, classificacao)), m_mensagem(mensagem), m_posicao(posicao),
      m_linha(linha)
{
}

// --- sources --------------------------------------------------------------------------------

void TFonteFormulasMemoria::Adiciona(TPlanoFormulas plano)
{
    // linha looks for a title's lines from the title onwards, so the plan must be in text order of
    // classification, with a title before what is under it. Equal classifications keep the order
    // they came in.
    std::stable_sort(plano.linhas.begin(), plano.linhas.end(),
                     [](const TLinhaPlanoFormula &a, const TLinhaPlanoFormula &b) { return a.classificacao < b.classificacao; });
    const int codigo = plano.codigo;
    m_planos[codigo] = std::move(plano);
}

std::optional<TPlanoFormulas> TFonteFormulasMemoria::Plano(int plano)
{
    const auto it = m_planos.find(plano);
    if (it == m_planos.end())
        return std::nullopt;
    return it->second;
}

std::optional<TPlanoFormulas> TFonteFormulasBanco::Plano(int plano)
{
    QSqlQuery p = Sql::query(m_c,
                             QStringLiteral("SELECT BDTIPFOR, BDCODPLAPADRAO, BDDESCONSNATTITULO FROM ZORV_BASE_TFORMULA "
                                            "WHERE BDCODPFOR = ?"),
                             {plano});
    if (!p.next())
        return std::nullopt;
    TPlanoFormulas out;
    out.codigo = plano;
    out.tipo = p.value(0).toInt();
    out.planoContas = p.value(1).toInt();
    out.desconsideraNaturezaTitulo = Dialect::toBool(p.value(2));

    // Participants are read in one query and grouped by line code first, so the loop over the
    // lines needs no query of its own.
    QHash<int, QList<int>> participantes;
    QSqlQuery t = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODFOR, BDCODTER FROM ZORV_BASE_TFORMULA_TPFO_TER WHERE BDCODPFOR = ? "
                                            "ORDER BY BDCODFOR, BDCODTER"),
                             {plano});
    while (t.next())
        participantes[t.value(0).toInt()] << t.value(1).toInt();

    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, BDAPEFOR, BDDESCFOR, BDCONDICAO, "
                                            "BDGRUPOFOR, BDNEGFOR, BDSUBLFOR, BDLINSEMVALFOR, BDCTALUCROPREJ, BDTERCEIRO, "
                                            "BDTIPFOR_TERC, BDCODTPLA_TERC, BDNOTAEXP FROM ZORV_BASE_TFORMULA_TPFO "
                                            "WHERE BDCODPFOR = ? ORDER BY BDCLAFOR"),
                             {plano});
    while (q.next()) {
        TLinhaPlanoFormula l;
        l.codigo = q.value(0).toInt();
        l.classificacao = q.value(1).toString().trimmed();
        l.tipo = q.value(2).toInt();
        l.nome = q.value(3).toString();
        l.apelido = q.value(4).toString();
        l.formula = q.value(5).toString();
        l.condicao = q.value(6).toString();
        // Reduced to 0 or 1, since linha and ValidaPlanoFormulaDRE treat the nature as a two-way
        // choice; a null reads as 0.
        l.natureza = q.value(7).toInt() == 0 ? 0 : 1;
        l.negrito = Dialect::toBool(q.value(8));
        l.sublinhado = Dialect::toBool(q.value(9));
        l.semValor = Dialect::toBool(q.value(10));
        l.lucroPrejuizo = Dialect::toBool(q.value(11));
        l.participante = Dialect::toBool(q.value(12));
        l.tipoParticipante = q.value(13).toInt();
        l.contaParticipante = q.value(14).toInt();
        l.notaExplicativa = q.value(15).toString();
        l.participantes = participantes.value(l.codigo);
        out.linhas.push_back(std::move(l));
    }
    // The database's collation may order classifications otherwise; the
    // evaluator reads them in plain text order.
    std::stable_sort(out.linhas.begin(), out.linhas.end(),
                     [](const TLinhaPlanoFormula &a, const TLinhaPlanoFormula &b) { return a.classificacao < b.classificacao; });
    return out;
}

void TFonteFormulasBanco::MarcaValidado(int plano)
{
    Sql::exec(m_c, QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDREALIZOUVALIDACAO = ? WHERE BDCODPFOR = ?"),
              {QStringLiteral("TRUE"), plano});
}

// --- the evaluator's state ------------------------------------------------------------------

struct TParserZorvanta::Impl {
    Connection *conexao = nullptr;
    // A QPointer turns null when the object that receives the warnings is destroyed first, and
    // avisaDivisao then stays silent.
    QPointer<TInconsistencias_QZM> inconsistencias;
    std::unique_ptr<TFonteFormulasBanco> fonteBanco;
    TFonteFormulas *fonte = nullptr;

    // Balances loaded by setSaldo.
    bool carregado = false;
    QList<int> empresas;
    int planoContas = 0;
    // The months of an account must be in ascending order before somas and participante read them,
    // because both stop at the first month past the end of the period. setSaldo sorts them as its
    // last step.
    std::unordered_map<int, std::unordered_map<int, std::vector<pzd::MesSaldo>>> saldos; // company -> account -> months
    std::unordered_map<int, pzd::ContaPlano> contas;                                      // of planoContas
    std::unordered_map<int, std::vector<int>> analiticasSob;                        // synthetic -> analytic accounts
    QHash<int, std::pair<QString, QString>> dadosEmpresa;                            // name, CNPJ

    // Charts read for validation (chart -> accounts).
    std::unordered_map<int, std::unordered_map<int, pzd::ContaPlano>> planosLidos;

    // The plan being evaluated and its parsed formulas.
    std::optional<TPlanoFormulas> plano;
    std::unordered_map<int, std::size_t> indiceLinha;   // code -> position in plano->linhas
    // Trees read, by text (formulas and conditions apart): a plan read again
    // after a line changed parses only what changed.
    QHash<QString, std::shared_ptr<pzg::Leitura>> arvores;
    QHash<QString, std::shared_ptr<pzg::Leitura>> condicoes;

    // Values of lines computed (code, kind, companies key) -> value.
    QHash<QString, Currency> calculadas;
    // Codes of the lines now being computed. An exception leaves them in the set, so Execute and
    // Run clear it before they start.
    QSet<int> emCalculo;
    QSet<int> avisadasDivisao;

    QString fonteTexto;
    std::shared_ptr<pzg::Leitura> fonteArvore;

    Connection &c() { return *conexao; }

    const std::unordered_map<int, pzd::ContaPlano> &planoContasLido(int plano);
    void carregaPlanoFormulas(int codigo);
    std::shared_ptr<pzg::Leitura> leitura(const QString &texto, bool condicao);
    std::shared_ptr<pzg::Leitura> arvore(const TLinhaPlanoFormula &l);
    TErroFormula validaTexto(const QString &texto, int planoContas, const TPlanoFormulas *p, int codigoLinha,
                             bool condicao, std::unordered_map<int, std::vector<int>> &dependencias);

    // The evaluation.
    struct Contexto {
        QList<int> empresas;
        int mesIni = 0, mesFim = 0;
        TSaldoPZrv tipo = psAtual;
        // Stands for the companies and months in the keys of calculadas. Code that changes either
        // within a run must change this too, or linha would return a value computed for another
        // period.
        QString chave;
    };
    pzd::Somas somas(const QList<int> &emps, int conta, int mesIni, int mesFim, const QList<int> *terceiros);
    Currency conta(const Contexto &cx, int codigo, const QDate &ini, const QDate &fim);
    Currency avalia(const Contexto &cx, const pzg::No *no, const TLinhaPlanoFormula *linha);
    Currency linha(const Contexto &cx, int codigo, int posicao, const TLinhaPlanoFormula *quem);
    Currency participante(const Contexto &cx, const TLinhaPlanoFormula &l);
    void avisaDivisao(const TLinhaPlanoFormula *linha);
    void descontaEncerramentos(const QVariantList &empresas, int contabilizacao, const QDate &ini, const QDate &fim);
};

// The balances as they stood before the closings (BDTIPOLAN 10) dated in
// the period: their amounts are taken back out of the loaded months. The
// kept balances cannot tell a closing apart, so the entries are read.
void TParserZorvanta::Impl::descontaEncerramentos(const QVariantList &empresas, int contabilizacao, const QDate &ini,
                                                  const QDate &fim)
{
    const QString mes = c().dialect().yearMonth(QStringLiteral("BDDATA"));
    const QString marcas = Sql::marcadores(empresas.size());
    QString filtro = QStringLiteral("BDCODEMP IN (%1) AND BDTIPOLAN = 10 AND BDDATA BETWEEN ? AND ?").arg(marcas);
    // The filter stands in both halves of the UNION, so its values are listed once here, in the
    // order of its markers, and bound twice as lado + lado.
    QVariantList lado = empresas;
    lado << Dialect::dateValue(ini) << Dialect::dateValue(fim);
    if (contabilizacao > 0) {
        filtro += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        lado << contabilizacao;
    }
    // Each entry is split into a debit row and a credit row, then summed by company, account,
    // participant and month, the same grain as MesSaldo. Both texts go in with one arg call, so a
    // marker such as %1 inside either of them is not replaced in turn.
    const QString sql =
        QStringLiteral("SELECT EMP, CONTA, TERCEIRO, ANOMES, CAST(SUM(DEB) AS BIGINT), CAST(SUM(CRE) AS BIGINT) FROM ("
                       " SELECT BDCODEMP AS EMP, BDDEBITO AS CONTA, COALESCE(BDCODTERCEIROD, 0) AS TERCEIRO, %1 AS ANOMES,"
                       " BDVALOR AS DEB, CAST(0 AS BIGINT) AS CRE FROM ZORV_EMPRESAS_TLAN WHERE %2 AND BDDEBITO <> 0"
                       " UNION ALL"
                       " SELECT BDCODEMP, BDCREDITO, COALESCE(BDCODTERCEIROC, 0), %1, CAST(0 AS BIGINT), BDVALOR"
                       " FROM ZORV_EMPRESAS_TLAN WHERE %2 AND BDCREDITO <> 0"
                       ") X GROUP BY EMP, CONTA, TERCEIRO, ANOMES")
            .arg(mes, filtro);
    QSqlQuery q = Sql::query(c(), sql, lado + lado);
    while (q.next()) {
        std::vector<pzd::MesSaldo> &meses = saldos[q.value(0).toInt()][q.value(1).toInt()];
        const int terceiro = q.value(2).toInt();
        const int anoMes = q.value(3).toInt();
        auto it = std::find_if(meses.begin(), meses.end(),
                               [&](const pzd::MesSaldo &m) { return m.anoMes == anoMes && m.terceiro == terceiro; });
        // A closing may fall in a month or participant that the loaded balances do not have. It
        // gets a new entry at the end, out of month order, so setSaldo sorts after this call.
        // push_back may move the vector's elements, hence the iterator is taken again.
        if (it == meses.end()) {
            meses.push_back(pzd::MesSaldo{anoMes, terceiro, Currency(), Currency()});
            it = meses.end() - 1;
        }
        it->debito -= Currency::fromRaw(q.value(4).toLongLong());
        it->credito -= Currency::fromRaw(q.value(5).toLongLong());
    }
}

// Gives a chart by account code: the one loaded with the balances when it is the same, else a copy
// in planosLidos, read once per chart. The reference stays good while other charts are added, as
// std::unordered_map does not move its elements, but a call to setSaldo may end it.
const std::unordered_map<int, pzd::ContaPlano> &TParserZorvanta::Impl::planoContasLido(int plano)
{
    if (carregado && plano == planoContas)
        return contas;
    auto it = planosLidos.find(plano);
    if (it != planosLidos.end())
        return it->second;
    std::unordered_map<int, pzd::ContaPlano> m;
    QSqlQuery q = Sql::query(c(),
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDTIPCTA, BDGRUPOCTA, BDRELCTA FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ?"),
                             {plano});
    while (q.next()) {
        pzd::ContaPlano ct;
        ct.codigo = q.value(0).toInt();
        ct.classificacao = q.value(1).toString().trimmed();
        ct.tipo = q.value(2).toInt();
        ct.grupo = q.value(3).toInt();
        ct.relacao = q.value(4).toInt();
        m.emplace(ct.codigo, ct);
    }
    return planosLidos.emplace(plano, std::move(m)).first->second;
}

void TParserZorvanta::Impl::carregaPlanoFormulas(int codigo)
{
    // Read again at every evaluation: the lines may have changed since
    // (the line editor closes and the query recomputes).
    plano = fonte->Plano(codigo);
    indiceLinha.clear();
    calculadas.clear();
    if (!plano)
        throw EZorvanta(QStringLiteral("Plano de fórmulas %1 não encontrado.").arg(codigo));
    for (std::size_t i = 0; i < plano->linhas.size(); ++i)
        indiceLinha.emplace(plano->linhas[i].codigo, i);
}

// Parses a text once and keeps the result also when it is wrong, with its position and message.
// The key is the text itself, so lines with the same formula share one tree.
std::shared_ptr<pzg::Leitura> TParserZorvanta::Impl::leitura(const QString &texto, bool condicao)
{
    QHash<QString, std::shared_ptr<pzg::Leitura>> &cache = condicao ? condicoes : arvores;
    auto it = cache.constFind(texto);
    if (it != cache.constEnd())
        return *it;
    auto a = std::make_shared<pzg::Leitura>(pzg::ler(texto, condicao));
    cache.insert(texto, a);
    return a;
}

std::shared_ptr<pzg::Leitura> TParserZorvanta::Impl::arvore(const TLinhaPlanoFormula &l)
{
    auto a = leitura(l.formula, false);
    if (!a->ok())
        throw EFormula(a->mensagem, a->posicao, l.codigo, l.classificacao);
    return a;
}

// Adds the months up to mesFim of the given companies, those before mesIni as opening sums and the
// rest as movement. An account missing from contas is read as a single analytic one, and a company
// or account without balances adds nothing. A null or empty terceiros means no restriction by
// participant.
pzd::Somas TParserZorvanta::Impl::somas(const QList<int> &emps, int codigo, int mesIni, int mesFim, const QList<int> *terceiros)
{
    pzd::Somas s;
    std::vector<int> unica{codigo};
    const std::vector<int> *analiticas = &unica;
    const auto ct = contas.find(codigo);
    if (ct != contas.end() && ct->second.tipo == 0) {
        auto sob = analiticasSob.find(codigo);
        if (sob == analiticasSob.end()) {
            std::vector<int> v;
            const QString prefixo = ct->second.classificacao + QLatin1Char('.');
            for (const auto &[cod, outra] : contas)
                if (outra.tipo != 0 && outra.classificacao.startsWith(prefixo))
                    v.push_back(cod);
            sob = analiticasSob.emplace(codigo, std::move(v)).first;
        }
        analiticas = &sob->second;
    }
    for (const int e : emps) {
        const auto pe = saldos.find(e);
        if (pe == saldos.end())
            continue;
        for (const int a : *analiticas) {
            const auto pa = pe->second.find(a);
            if (pa == pe->second.end())
                continue;
            for (const pzd::MesSaldo &m : pa->second) {
                // The months are sorted, so nothing after this one can be in range.
                if (m.anoMes > mesFim)
                    break;
                if (terceiros && !terceiros->isEmpty() && !terceiros->contains(m.terceiro))
                    continue;
                // For the period 202403 to 202405, February 2024 goes to the opening sums and
                // March to May to the movement.
                if (m.anoMes < mesIni) {
                    s.debAnt += m.debito;
                    s.creAnt += m.credito;
                } else {
                    s.debPer += m.debito;
                    s.crePer += m.credito;
                }
            }
        }
    }
    return s;
}

// Dates written in the formula replace the period of the context, each on its own. An account
// missing from contas is valued with debit nature.
Currency TParserZorvanta::Impl::conta(const Contexto &cx, int codigo, const QDate &ini, const QDate &fim)
{
    const int mi = ini.isValid() ? pzd::anoMes(ini) : cx.mesIni;
    const int mf = fim.isValid() ? pzd::anoMes(fim) : cx.mesFim;
    const auto ct = contas.find(codigo);
    const bool credora = ct != contas.end() && ct->second.credora();
    return pzd::valorDoTipo(cx.tipo, credora, somas(cx.empresas, codigo, mi, mf, nullptr));
}

// Warns once per line, although the same division may be met again for other companies and balance
// kinds. A null line is a free formula and is remembered under 0.
void TParserZorvanta::Impl::avisaDivisao(const TLinhaPlanoFormula *l)
{
    const int chave = l ? l->codigo : 0;
    if (avisadasDivisao.contains(chave))
        return;
    avisadasDivisao.insert(chave);
    if (!inconsistencias)
        return;
    const QString onde = l ? QStringLiteral("na fórmula da ") + pzd::nomeLinha(*l) : QStringLiteral("na fórmula");
    inconsistencias->Add_Atencao(QStringLiteral("Divisão por zero %1: o valor considerado é zero.").arg(onde));
}

// Computes a node from its operands, depth first; a null node is worth 0. quem is the line that
// owns the formula, null for a free one, and serves only to name it in warnings and errors.
// Comparisons and logic give 1 for true and 0 for false.
Currency TParserZorvanta::Impl::avalia(const Contexto &cx, const pzg::No *no, const TLinhaPlanoFormula *quem)
{
    if (!no)
        return Currency();
    const auto um = [](bool b) { return b ? Currency(1) : Currency(); };
    switch (no->tipo) {
    case pzg::TipoNo::Numero: return no->numero;
    case pzg::TipoNo::Negativo: return -avalia(cx, no->esq.get(), quem);
    case pzg::TipoNo::Soma: return avalia(cx, no->esq.get(), quem) + avalia(cx, no->dir.get(), quem);
    case pzg::TipoNo::Subtracao: return avalia(cx, no->esq.get(), quem) - avalia(cx, no->dir.get(), quem);
    case pzg::TipoNo::Produto: return avalia(cx, no->esq.get(), quem) * avalia(cx, no->dir.get(), quem);
    case pzg::TipoNo::Quociente: {
        const Currency a = avalia(cx, no->esq.get(), quem);
        const Currency b = avalia(cx, no->dir.get(), quem);
        // A zero divisor gives 0 and a warning instead of an exception, so the other lines of the
        // plan are still computed.
        if (b.isZero()) {
            avisaDivisao(quem);
            return Currency();
        }
        return a / b;
    }
    case pzg::TipoNo::Comparacao: {
        const Currency a = avalia(cx, no->esq.get(), quem);
        const Currency b = avalia(cx, no->dir.get(), quem);
        switch (no->comparador) {
        case pzg::Comparador::Igual: return um(a == b);
        case pzg::Comparador::Diferente: return um(a != b);
        case pzg::Comparador::Menor: return um(a < b);
        case pzg::Comparador::Maior: return um(a > b);
        case pzg::Comparador::MenorIgual: return um(a <= b);
        case pzg::Comparador::MaiorIgual: return um(a >= b);
        }
        return Currency();
    }
    // Any value but zero counts as true. The right side is not evaluated when the left one
    // decides, so the lines it names are not computed and raise no error or warning then.
    case pzg::TipoNo::E:
        return um(!avalia(cx, no->esq.get(), quem).isZero() && !avalia(cx, no->dir.get(), quem).isZero());
    case pzg::TipoNo::Ou:
        return um(!avalia(cx, no->esq.get(), quem).isZero() || !avalia(cx, no->dir.get(), quem).isZero());
    case pzg::TipoNo::Funcao: {
        Currency total;
        const TFuncaoFormula *f = TParserZorvanta::FuncaoPorCodigo(no->funcao);
        for (const pzg::Codigo &cod : no->codigos) {
            if (f && f->contas) {
                total += conta(cx, cod.valor, no->dataInicial, no->dataFinal);
            } else if (no->dataInicial.isValid()) {
                // Dates on a FORMULA call value the named line for another period, and with it
                // what that line reads, unless dates are given there too. The months are added to
                // the key, \"1,2\" becoming \"1,2|202401-202403\", so these values do not mix with
                // those of the outer period.
                Contexto outro = cx;
                outro.mesIni = pzd::anoMes(no->dataInicial);
                outro.mesFim = pzd::anoMes(no->dataFinal);
                outro.chave = cx.chave + QStringLiteral("|%1-%2").arg(outro.mesIni).arg(outro.mesFim);
                total += linha(outro, cod.valor, cod.posicao, quem);
            } else {
                total += linha(cx, cod.valor, cod.posicao, quem);
            }
        }
        return total;
    }
    }
    return Currency();
}

// Values a line by one account restricted to the line's participants. Kinds 0 to 2 net all of them
// together as current, opening or period balance, signed by the account's nature; kinds 3 and 4
// need each participant's own balance first, because a net sum would hide opposite ones.
Currency TParserZorvanta::Impl::participante(const Contexto &cx, const TLinhaPlanoFormula &l)
{
    const auto ct = contas.find(l.contaParticipante);
    const bool credora = ct != contas.end() && ct->second.credora();
    switch (l.tipoParticipante) {
    case 0: return pzd::valorDoTipo(psAtual, credora, somas(cx.empresas, l.contaParticipante, cx.mesIni, cx.mesFim, &l.participantes));
    case 1:
        return pzd::valorDoTipo(psAnterior, credora, somas(cx.empresas, l.contaParticipante, cx.mesIni, cx.mesFim, &l.participantes));
    case 2: return pzd::valorDoTipo(psMovPer, credora, somas(cx.empresas, l.contaParticipante, cx.mesIni, cx.mesFim, &l.participantes));
    default: break;
    }
    // Debit or credit balances: each participant's own current balance.
    std::map<int, Currency> porTerceiro;
    for (const int e : cx.empresas) {
        const auto pe = saldos.find(e);
        if (pe == saldos.end())
            continue;
        const auto pa = pe->second.find(l.contaParticipante);
        if (pa == pe->second.end())
            continue;
        for (const pzd::MesSaldo &m : pa->second) {
            if (m.anoMes > cx.mesFim)
                break;
            if (!l.participantes.isEmpty() && !l.participantes.contains(m.terceiro))
                continue;
            porTerceiro[m.terceiro] += m.debito - m.credito;
        }
    }
    Currency total;
    for (const auto &[terceiro, saldo] : porTerceiro) {
        (void)terceiro;
        // With participants at 100, 50 and -30, debit minus credit, kind 3 gives 150 and kind 4
        // gives 30, both as positive amounts, where netting would give 120. Any other kind that
        // gets here gives 0.
        if (l.tipoParticipante == 3 && saldo.isPositive())
            total += saldo;
        else if (l.tipoParticipante == 4 && saldo.isNegative())
            total -= saldo;
    }
    return total;
}

// Gives the value of a line, computing it once per balance kind and context key. The steps go in
// this order: unknown code, value already kept, circular reference, then the computing itself.
// posicao and quem belong to the reference in the calling formula, so an error names the line that
// wrote it.
Currency TParserZorvanta::Impl::linha(const Contexto &cx, int codigo, int posicao, const TLinhaPlanoFormula *quem)
{
    const auto pos = indiceLinha.find(codigo);
    if (pos == indiceLinha.end()) {
        throw EFormula(QStringLiteral("A fórmula %1 não existe neste plano de fórmulas.").arg(codigo), posicao,
                       quem ? quem->codigo : 0, quem ? quem->classificacao : QString());
    }
    const QString chave = QStringLiteral("%1|%2|%3").arg(codigo).arg(int(cx.tipo)).arg(cx.chave);
    const auto feita = calculadas.constFind(chave);
    if (feita != calculadas.constEnd())
        return *feita;
    const TLinhaPlanoFormula &l = plano->linhas[pos->second];
    // A line met again while still being computed depends on itself, and without this test the
    // recursion would not end. The set holds codes alone, so a line that reads itself for another
    // period is refused as well.
    if (emCalculo.contains(codigo)) {
        throw EFormula(QStringLiteral("Referência circular: a %1 depende do próprio valor.").arg(pzd::nomeLinha(l)), posicao,
                       quem ? quem->codigo : 0, quem ? quem->classificacao : QString());
    }
    emCalculo.insert(codigo);
    Currency v;
    if (l.participante) {
        v = participante(cx, l);
    } else if (l.tipo == 0 && l.formula.trimmed().isEmpty()) {
        // A title adds its direct lines, those of the other nature subtracted.
        const QString prefixo = l.classificacao + QLatin1Char('.');
        // In text order what is under a title comes after it, so the search can start at the next
        // line.
        for (std::size_t i = pos->second + 1; i < plano->linhas.size(); ++i) {
            const TLinhaPlanoFormula &f = plano->linhas[i];
            if (!f.classificacao.startsWith(prefixo))
                continue;
            if (f.classificacao.indexOf(QLatin1Char('.'), prefixo.size()) >= 0)
                continue;
            const Currency vf = linha(cx, f.codigo, 0, &l);
            // In a title of natureza 1, a line worth 500 with natureza 1 and one worth 200 with
            // natureza 0 give 300, or 700 when the plan sets desconsideraNaturezaTitulo.
            if (plano->desconsideraNaturezaTitulo || f.natureza == l.natureza)
                v += vf;
            else
                v -= vf;
        }
    } else {
        v = avalia(cx, arvore(l)->raiz.get(), &l);
    }
    emCalculo.remove(codigo);
    calculadas.insert(chave, v);
    return v;
}

// --- the evaluator --------------------------------------------------------------------------

TParserZorvanta::TParserZorvanta(QObject *owner, TInconsistencias_QZM *inconsistencias, Connection *conexao)
    : QObject(owner), d(std::make_unique<Impl>())
{
    d->conexao = conexao ? conexao : &ConexaoDoDono(owner);
    d->inconsistencias = inconsistencias;
    FResult = new ClientDataSet(this);
    FResult->setObjectName(QStringLiteral("FResult"));
    const auto campo = [this](const char *nome, FieldType tipo, int tamanho = 0) {
        FResult->AddFieldDef(QString::fromLatin1(nome), tipo, tamanho);
    };
    campo("BDCODEMP", FieldType::Integer);
    campo("BDCODEMPFILIAL", FieldType::Integer);
    campo("BDNOMEMP", FieldType::String, 100);
    campo("BDCNPJEMP", FieldType::String, 20);
    campo("BDCODPFOR", FieldType::Integer);
    campo("BDCODFOR", FieldType::Integer);
    campo("BDCLAFOR", FieldType::String, 40);
    campo("BDCLANOM", FieldType::String, 120);
    campo("BDTIPFOR", FieldType::Integer);
    campo("BDNOMFOR", FieldType::String, 65);
    campo("BDAPEFOR", FieldType::String, 20);
    campo("BDDESCFOR", FieldType::String, 255);
    campo("BDGRUPOFOR", FieldType::Integer);
    campo("BDGRPCTA", FieldType::Integer);
    campo("BDNIVEL", FieldType::Integer);
    campo("BDCODCC", FieldType::Integer);
    campo("BDNOMCC", FieldType::String, 100);
    campo("BDTPCCLON", FieldType::String, 40);
    campo("BDNOTAEXP", FieldType::String, 6);
    campo("BDNEGFOR", FieldType::Boolean);
    campo("BDSUBLFOR", FieldType::Boolean);
    campo("BDLINSEMVALFOR", FieldType::Boolean);
    campo("BDIMPRIME", FieldType::Boolean);
    campo("BDSALANT", FieldType::Currency);
    campo("BDMOVPER", FieldType::Currency);
    campo("BDSALATU", FieldType::Currency);
    campo("BDDEBANT", FieldType::Currency);
    campo("BDCREANT", FieldType::Currency);
    campo("BDDEBATU", FieldType::Currency);
    campo("BDCREATU", FieldType::Currency);
    campo("BDORCADO", FieldType::Currency);
    FResult->CreateDataSet();
    FResult->SetLogChanges(false);
}

// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
TParserZorvanta::~TParserZorvanta() = default;

// The functions of the language. The last value of each row, contas, tells whether the codes in
// the call are chart accounts or lines of the plan; avalia and validaTexto branch on it. The parse
// tree refers to a function by codigo, so the numbers must agree with the grammar.
const std::vector<TFuncaoFormula> &TParserZorvanta::Funcoes()
{
    static const std::vector<TFuncaoFormula> tabela = {
        {156, QStringLiteral("CONTA"), QStringLiteral("n…[,'dd/mm/aaaa','dd/mm/aaaa']"),
         QStringLiteral("Saldo de contas do plano de contas (uma conta sintética traz as contas abaixo dela)"), true},
        {157, QStringLiteral("FORMULA"), QStringLiteral("n…[,'dd/mm/aaaa','dd/mm/aaaa']"),
         QStringLiteral("Valor de linhas do plano de fórmulas"), false},
    };
    return tabela;
}

const TFuncaoFormula *TParserZorvanta::FuncaoPorCodigo(int codigo)
{
    for (const TFuncaoFormula &f : Funcoes())
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

const TFuncaoFormula *TParserZorvanta::FuncaoPorNome(const QString &nome)
{
    const QString n = nome.trimmed().toUpper();
    for (const TFuncaoFormula &f : Funcoes())
        if (f.nome == n)
            return &f;
    return nullptr;
}

// The source is not owned here and must live as long as it is used; null goes back to the database
// one. The plan is dropped so that Run reads it again from the new source.
void TParserZorvanta::SetFonte(TFonteFormulas *fonte)
{
    d->fonte = fonte;
    d->plano.reset();
}

// Falls back to the database source when none was given. carregaPlanoFormulas uses d->fonte
// directly, so this must have run before it.
TFonteFormulas *TParserZorvanta::Fonte()
{
    if (!d->fonte) {
        if (!d->fonteBanco)
            d->fonteBanco = std::make_unique<TFonteFormulasBanco>(d->c());
        d->fonte = d->fonteBanco.get();
    }
    return d->fonte;
}

// Replaces all that was loaded before with the balances of the companies, for all their months,
// and the chart of the first one. The dates do not limit the load: they go to DREFields, where an
// invalid one leaves the old value, and they bound the closings taken out when ignoraZeramento is
// set. An empty list of companies still counts as loaded, with nothing in the balances.
void TParserZorvanta::setSaldo(ClientDataSet *dataSet, const QString &empresas, const QString &centrosCusto,
                               const QDate &dataInicial, const QDate &dataFinal, int contabilizacao, bool ignoraZeramento,
                               int reservado1, bool reservado2, int reservado3, int detalheCentroCusto, bool reservado4,
                               const QDate &outraInicial, const QDate &outraFinal)
{
    Q_UNUSED(dataSet);
    Q_UNUSED(reservado1);
    Q_UNUSED(reservado2);
    Q_UNUSED(reservado3);
    Q_UNUSED(detalheCentroCusto);
    Q_UNUSED(reservado4);
    Q_UNUSED(outraInicial);
    Q_UNUSED(outraFinal);
    if (dataInicial.isValid())
        DREFields.bdDATINI = dataInicial;
    if (dataFinal.isValid())
        DREFields.bdDATFIN = dataFinal;

    d->saldos.clear();
    d->contas.clear();
    d->analiticasSob.clear();
    d->calculadas.clear();
    d->dadosEmpresa.clear();
    d->empresas = pzd::listaCodigos(empresas);
    d->carregado = true;
    if (d->empresas.isEmpty()) {
        d->planoContas = 0;
        return;
    }
    Connection &c = d->c();
    const QString marcas = Sql::marcadores(d->empresas.size());
    QVariantList emps;
    for (const int e : d->empresas)
        emps << e;

    QSqlQuery qe = Sql::query(c, QStringLiteral("SELECT BDCODEMP, BDNOMEMP, BDCNPJEMP, BDCODPLAPADRAO FROM TEMPRESAS "
                                                "WHERE BDCODEMP IN (%1)").arg(marcas),
                              emps);
    QHash<int, int> planoDe;
    while (qe.next()) {
        d->dadosEmpresa.insert(qe.value(0).toInt(), {qe.value(1).toString(), qe.value(2).toString()});
        planoDe.insert(qe.value(0).toInt(), qe.value(3).toInt());
    }
    // One chart serves all the companies: accounts of the others are valued with the natures and
    // classifications of the first one's chart. A first company that is not found gives chart 0.
    d->planoContas = planoDe.value(d->empresas.first());
    d->planosLidos.erase(d->planoContas);
    QSqlQuery qc = Sql::query(c,
                              QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDTIPCTA, BDGRUPOCTA, BDRELCTA FROM PLANOS_TPLA "
                                             "WHERE BDCODPLAPADRAO = ?"),
                              {d->planoContas});
    while (qc.next()) {
        pzd::ContaPlano ct;
        ct.codigo = qc.value(0).toInt();
        ct.classificacao = qc.value(1).toString().trimmed();
        ct.tipo = qc.value(2).toInt();
        ct.grupo = qc.value(3).toInt();
        ct.relacao = qc.value(4).toInt();
        d->contas.emplace(ct.codigo, ct);
    }

    QString livro;
    QVariantList params = emps;
    // 1 reads books 0 and 1, 2 reads books 0 and 2, and any other value reads all books.
    if (contabilizacao == 1 || contabilizacao == 2) {
        livro = QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        params << contabilizacao;
    }
    const QList<int> centros = pzd::listaCodigos(centrosCusto);
    QString sql;
    if (centros.isEmpty()) {
        sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES, SUM(BDVLRDEB), SUM(BDVLRCRE) "
                             "FROM ZORV_SALDOS WHERE BDCODEMP IN (%1)%2 "
                             "GROUP BY BDCODEMP, BDCODTPLA, BDCODTERCEIRO, BDANOMES")
                  .arg(marcas, livro);
    } else {
        sql = QStringLiteral("SELECT BDCODEMP, BDCODTPLA, 0, BDANOMES, SUM(BDVLRDEB), SUM(BDVLRCRE) "
                             "FROM ZORV_SALDOS_CC WHERE BDCODEMP IN (%1)%2 AND BDCODTPCC IN (%3) "
                             "GROUP BY BDCODEMP, BDCODTPLA, BDANOMES")
                  .arg(marcas, livro, Sql::marcadores(centros.size()));
        // The markers stand in the order companies, book, cost centres, and params must be filled
        // in that same order.
        for (const int cc : centros)
            params << cc;
    }
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        pzd::MesSaldo m;
        m.terceiro = q.value(2).toInt();
        m.anoMes = q.value(3).toInt();
        m.debito = Currency::fromRaw(q.value(4).toLongLong());
        m.credito = Currency::fromRaw(q.value(5).toLongLong());
        d->saldos[q.value(0).toInt()][q.value(1).toInt()].push_back(m);
    }
    // Closings are taken out only from balances not restricted by cost centre and with both dates
    // given. This comes before the sort because it may add months out of order. The book is passed
    // as 0, no filter, when the balances were read from all books.
    if (ignoraZeramento && centros.isEmpty() && dataInicial.isValid() && dataFinal.isValid())
        d->descontaEncerramentos(emps, livro.isEmpty() ? 0 : contabilizacao, dataInicial, dataFinal);
    for (auto &[e, porConta] : d->saldos) {
        (void)e;
        for (auto &[conta, meses] : porConta) {
            (void)conta;
            std::sort(meses.begin(), meses.end(), [](const pzd::MesSaldo &a, const pzd::MesSaldo &b) { return a.anoMes < b.anoMes; });
        }
    }
}

bool TParserZorvanta::SaldoCarregado() const { return d->carregado; }

// Execute appends to FResult without emptying it, so the rows of successive runs add up until this
// is called. The filter is removed too, as an old one would go on hiding new rows.
void TParserZorvanta::ClearResult()
{
    FResult->SetFiltered(false);
    FResult->SetFilter(QString());
    FResult->EmptyDataSet();
}

// Appends one row to FResult per group of companies and selected line, in the order of the plan,
// with a value for each requested balance kind. Throws EZorvanta when the plan is not found and
// EFormula when a formula cannot be evaluated; rows already appended then stay. The answer is true
// when at least one row was written.
bool TParserZorvanta::Execute(bool agrupaEmpresas, const QString &niveis, bool semCentroCusto, bool detalheCentroCusto)
{
    Q_UNUSED(semCentroCusto);
    Q_UNUSED(detalheCentroCusto);
    const int codigoPlano = CalcParams.Plano_Formula > 0 ? CalcParams.Plano_Formula : DREFields.bdCODPLAFOR;
    Fonte();
    d->carregaPlanoFormulas(codigoPlano);
    d->calculadas.clear();
    // An earlier run that threw may have left codes here, and linha would now report them as
    // circular references.
    d->emCalculo.clear();
    d->avisadasDivisao.clear();
    const TPlanoFormulas &plano = *d->plano;

    QList<int> empresas = pzd::listaCodigos(DREFields.bdCODEMP);
    if (empresas.isEmpty())
        empresas = d->empresas;
    std::vector<QList<int>> grupos;
    // Grouped companies are summed into one set of rows, shown under the first of them; ungrouped,
    // companies 1 and 2 give a set of rows each.
    if (agrupaEmpresas || FAgrupaEmpresas || empresas.size() <= 1)
        grupos.push_back(empresas);
    else
        for (const int e : empresas)
            grupos.push_back({e});

    QSet<int> niveisPedidos;
    bool todosNiveis = true;
    // 9999 anywhere in the list means all levels, and so does a list without any number.
    for (const int n : pzd::listaCodigos(niveis)) {
        if (n == 9999) {
            todosNiveis = true;
            niveisPedidos.clear();
            break;
        }
        todosNiveis = false;
        niveisPedidos.insert(n);
    }
    const auto classificacaoDe = [&](int codigo) {
        const auto it = d->indiceLinha.find(codigo);
        return it == d->indiceLinha.end() ? QString() : plano.linhas[it->second].classificacao;
    };
    const QString clIni = DREFields.bdCODCTAINI > 0 ? classificacaoDe(DREFields.bdCODCTAINI) : QString();
    const QString clFin = DREFields.bdCODCTAFIN > 0 ? classificacaoDe(DREFields.bdCODCTAFIN) : QString();
    const auto naFaixa = [&](const QString &cl) {
        if (!clIni.isEmpty() && cl < clIni)
            return false;
        if (!clFin.isEmpty() && cl > clFin && !cl.startsWith(clFin + QLatin1Char('.')))
            return false;
        return true;
    };

    const QList<TSaldoPZrv> tipos = Tipo_Calculo.isEmpty() ? QList<TSaldoPZrv>{psAtual} : Tipo_Calculo;
    const auto colunaDe = [](TSaldoPZrv t) -> const char * {
        switch (t) {
        case psAtual: return "BDSALATU";
        case psAnterior: return "BDSALANT";
        case psMovPer: return "BDMOVPER";
        case psDebAnt: return "BDDEBANT";
        case psCreAnt: return "BDCREANT";
        case psDebAtu: return "BDDEBATU";
        case psCreAtu: return "BDCREATU";
        case psOrcado: return "BDORCADO";
        }
        return "BDSALATU";
    };

    const int mesIni = pzd::anoMes(DREFields.bdDATINI);
    // Without an end date 999912 lies past any real month, so no balance is cut off.
    const int mesFim = DREFields.bdDATFIN.isValid() ? pzd::anoMes(DREFields.bdDATFIN) : 999912;
    int linhas = 0;
    // A guard object, so that the controls are enabled again also when a formula throws.
    struct SemControles {
        ClientDataSet *ds;
        explicit SemControles(ClientDataSet *d_) : ds(d_) { ds->DisableControls(); }
        ~SemControles() { ds->EnableControls(); }
        SemControles(const SemControles &) = delete;
        SemControles &operator=(const SemControles &) = delete;
    } semControles(FResult);
    for (const QList<int> &grupo : grupos) {
        Impl::Contexto cx;
        cx.empresas = grupo;
        cx.mesIni = mesIni;
        cx.mesFim = mesFim;
        QStringList partes;
        for (const int e : grupo)
            partes << QString::number(e);
        const QString chaveGrupo = partes.join(QLatin1Char(','));
        const int empresa = grupo.isEmpty() ? 0 : grupo.first();
        const auto dados = d->dadosEmpresa.value(empresa);
        for (const TLinhaPlanoFormula &l : plano.linhas) {
            if (!naFaixa(l.classificacao) || (!todosNiveis && !niveisPedidos.contains(l.nivel())))
                continue;
            QVariantList r(FResult->FieldCount());
            const auto poe = [&](const char *nome, const QVariant &v) { r[FResult->FieldIndex(QString::fromLatin1(nome))] = v; };
            poe("BDCODEMP", empresa);
            poe("BDCODEMPFILIAL", empresa);
            poe("BDNOMEMP", dados.first);
            poe("BDCNPJEMP", dados.second);
            poe("BDCODPFOR", plano.codigo);
            poe("BDCODFOR", l.codigo);
            poe("BDCLAFOR", l.classificacao);
            poe("BDCLANOM", l.nome.toUpper() + QLatin1Char(' ') + l.classificacao);
            poe("BDTIPFOR", l.tipo);
            poe("BDNOMFOR", l.nome);
            poe("BDAPEFOR", l.apelido);
            poe("BDDESCFOR", l.formula);
            poe("BDGRUPOFOR", l.natureza);
            poe("BDGRPCTA", l.natureza);
            poe("BDNIVEL", l.nivel());
            poe("BDCODCC", 0);
            poe("BDNOTAEXP", l.notaExplicativa);
            poe("BDNEGFOR", l.negrito);
            poe("BDSUBLFOR", l.sublinhado);
            poe("BDLINSEMVALFOR", l.semValor);
            // Each kind is a separate evaluation of the line. The kind is part of the key in
            // calculadas, so the values of different kinds do not mix.
            for (const TSaldoPZrv t : tipos) {
                cx.tipo = t;
                cx.chave = chaveGrupo;
                poe(colunaDe(t), QVariant::fromValue(d->linha(cx, l.codigo, 0, nullptr)));
            }
            bool imprime = true;
            if (!l.condicao.trimmed().isEmpty()) {
                const auto a = d->leitura(l.condicao, true);
                if (!a->ok())
                    throw EFormula(a->mensagem, a->posicao, l.codigo, l.classificacao);
                // The condition is judged on the first requested kind alone, since a row has a
                // single BDIMPRIME. A false condition does not drop the row, it only marks it.
                cx.tipo = tipos.first();
                cx.chave = chaveGrupo;
                imprime = !d->avalia(cx, a->raiz.get(), &l).isZero();
            }
            poe("BDIMPRIME", imprime);
            FResult->AppendRecord(r);
            ++linhas;
        }
    }
    FResult->First();
    return linhas > 0;
}

// The sources here give the lines in classification order, so this is the code of the line with
// the lowest classification, which need not be the lowest code. 0 when the plan is missing or has
// no lines.
int TParserZorvanta::getCtaIni(int empresa, int plano)
{
    Q_UNUSED(empresa);
    const auto p = Fonte()->Plano(plano);
    return p && !p->linhas.empty() ? p->linhas.front().codigo : 0;
}

int TParserZorvanta::getCtaFin(int empresa, int plano)
{
    Q_UNUSED(empresa);
    const auto p = Fonte()->Plano(plano);
    return p && !p->linhas.empty() ? p->linhas.back().codigo : 0;
}

QString TParserZorvanta::GetClassFormula(int codigo)
{
    const auto p = Fonte()->Plano(DREFields.bdCODPLAFOR);
    if (!p)
        return QString();
    for (const TLinhaPlanoFormula &l : p->linhas)
        if (l.codigo == codigo)
            return l.classificacao;
    return QString();
}

void TParserZorvanta::SetSource(const QString &formula)
{
    d->fonteTexto = formula;
    d->fonteArvore.reset();
}

// Evaluates the text given to SetSource with the companies, period and kind now in DREFields and
// CalcParams; with no companies there, those of setSaldo are used. Line values from earlier calls
// are reused until pLimpaFormCalculadas, setSaldo or a new reading of the plan clears them.
Currency TParserZorvanta::Run()
{
    if (!d->fonteArvore) {
        auto a = std::make_shared<pzg::Leitura>(pzg::ler(d->fonteTexto, false));
        if (!a->ok())
            throw EFormula(a->mensagem, a->posicao);
        d->fonteArvore = a;
    }
    Impl::Contexto cx;
    QList<int> empresas = pzd::listaCodigos(DREFields.bdCODEMP);
    cx.empresas = empresas.isEmpty() ? d->empresas : empresas;
    cx.mesIni = pzd::anoMes(DREFields.bdDATINI);
    cx.mesFim = DREFields.bdDATFIN.isValid() ? pzd::anoMes(DREFields.bdDATFIN) : 999912;
    cx.tipo = CalcParams.Tipo_Calculo;
    QStringList partes;
    for (const int e : cx.empresas)
        partes << QString::number(e);
    // The period may change from one Run to the next without calculadas being emptied, so here the
    // months are part of the key from the start.
    cx.chave = partes.join(QLatin1Char(',')) + QStringLiteral("|%1-%2").arg(cx.mesIni).arg(cx.mesFim);
    const int codigoPlano = CalcParams.Plano_Formula > 0 ? CalcParams.Plano_Formula : DREFields.bdCODPLAFOR;
    // Only FORMULA needs a plan, so a plan code of 0 is accepted. When the code matches the loaded
    // plan it is not read again, and the line values already computed stay in use.
    if (codigoPlano > 0 && (!d->plano || d->plano->codigo != codigoPlano)) {
        Fonte();
        d->carregaPlanoFormulas(codigoPlano);
    }
    d->emCalculo.clear();
    FVResult = d->avalia(cx, d->fonteArvore->raiz.get(), nullptr);
    return FVResult;
}

void TParserZorvanta::pLimpaFormCalculadas() { d->calculadas.clear(); }

// --- validation -------------------------------------------------------------------------------

TErroFormula TParserZorvanta::ValidaFormula(const QString &texto, int planoContas, int plano, int codigoLinha,
                                            bool condicao)
{
    // With plano 0, or one that is not found, any FORMULA in the text is refused, as there are no
    // lines to look in.
    std::optional<TPlanoFormulas> p;
    if (plano > 0)
        p = Fonte()->Plano(plano);
    std::unordered_map<int, std::vector<int>> dependencias;
    return d->validaTexto(texto, planoContas, p ? &*p : nullptr, codigoLinha, condicao, dependencias);
}

// Checks one text in three steps and returns the first mistake: the syntax, then each code it
// names, then circular references. The last step needs a plan and a line code and is skipped
// without them. Accounts are looked up only when a chart is given.
TErroFormula TParserZorvanta::Impl::validaTexto(const QString &texto, int planoContas, const TPlanoFormulas *p,
                                                int codigoLinha, bool condicao,
                                                std::unordered_map<int, std::vector<int>> &dependencias)
{
    const std::shared_ptr<pzg::Leitura> lida = leitura(texto, condicao);
    if (!lida->ok())
        return {lida->posicao, lida->mensagem};
    std::vector<const pzg::No *> funcoes;
    pzg::chamadas(lida->raiz.get(), funcoes);

    std::unordered_map<int, const TLinhaPlanoFormula *> linhas;
    if (p)
        for (const TLinhaPlanoFormula &l : p->linhas)
            linhas.emplace(l.codigo, &l);

    for (const pzg::No *f : funcoes) {
        const TFuncaoFormula *fn = FuncaoPorCodigo(f->funcao);
        for (const pzg::Codigo &cod : f->codigos) {
            if (fn && fn->contas) {
                if (planoContas <= 0)
                    continue;
                const auto &contas = planoContasLido(planoContas);
                if (contas.find(cod.valor) == contas.end())
                    return {cod.posicao, QStringLiteral("A conta %1 não existe no plano de contas %2 do plano de fórmulas.")
                                             .arg(cod.valor)
                                             .arg(planoContas)};
                continue;
            }
            if (!p)
                return {cod.posicao, QStringLiteral("A função %1 só pode ser usada nas linhas de um plano de fórmulas.")
                                         .arg(fn ? fn->nome : QString())};
            // Tested before the existence check, so a line not yet in the plan that names itself
            // gets this message and not the one for a missing line.
            if (codigoLinha > 0 && cod.valor == codigoLinha)
                return {cod.posicao, QStringLiteral("A fórmula não pode usar a própria linha (código %1).").arg(cod.valor)};
            if (linhas.find(cod.valor) == linhas.end())
                return {cod.posicao, QStringLiteral("A fórmula %1 não existe neste plano de fórmulas.").arg(cod.valor)};
        }
    }
    if (!p || codigoLinha <= 0)
        return {};

    // A cycle: from each line this text names, can the lines' own formulas
    // (and the titles' sums of their direct lines) lead back to this line?
    // dependencias (line -> lines it reads) is shared by the calls of one
    // validation; the line being written is read from its new text.
    const auto dependenciasDe = [&](const TLinhaPlanoFormula &l) -> const std::vector<int> & {
        auto it = dependencias.find(l.codigo);
        if (it != dependencias.end())
            return it->second;
        std::vector<int> v;
        // A participant line reads balances and no other line, so its list stays empty.
        if (l.participante) {
        } else if (l.tipo == 0 && l.formula.trimmed().isEmpty()) {
            // The rule for direct lines is the one linha uses. The two must agree, or a cycle
            // through a title could pass here and fail in the evaluation.
            const QString prefixo = l.classificacao + QLatin1Char('.');
            for (const TLinhaPlanoFormula &f : p->linhas)
                if (f.classificacao.startsWith(prefixo) && f.classificacao.indexOf(QLatin1Char('.'), prefixo.size()) < 0)
                    v.push_back(f.codigo);
        } else {
            const std::shared_ptr<pzg::Leitura> outra = leitura(l.formula, false);
            std::vector<const pzg::No *> fs;
            pzg::chamadas(outra->raiz.get(), fs);
            for (const pzg::No *f : fs) {
                const TFuncaoFormula *fn = FuncaoPorCodigo(f->funcao);
                if (fn && !fn->contas)
                    for (const pzg::Codigo &cod : f->codigos)
                        v.push_back(cod.valor);
            }
        }
        // busca goes on iterating over the returned vector while deeper calls add entries to
        // dependencias. std::unordered_map leaves its elements in place on insertion, which this
        // relies on.
        return dependencias.emplace(l.codigo, std::move(v)).first->second;
    };
    for (const pzg::No *f : funcoes) {
        const TFuncaoFormula *fn = FuncaoPorCodigo(f->funcao);
        if (!fn || fn->contas)
            continue;
        for (const pzg::Codigo &cod : f->codigos) {
            // Depth-first search with the path, to name the cycle.
            std::vector<int> caminho{codigoLinha, cod.valor};
            // Lines stay in vistos also after their path is given up, so each is opened once per
            // search, and the search ends even when other lines form a cycle among themselves.
            QSet<int> vistos{cod.valor};
            std::function<bool(int)> busca = [&](int atual) -> bool {
                const auto it = linhas.find(atual);
                if (it == linhas.end())
                    return false;
                for (const int prox : dependenciasDe(*it->second)) {
                    if (prox == codigoLinha) {
                        caminho.push_back(prox);
                        return true;
                    }
                    if (vistos.contains(prox))
                        continue;
                    vistos.insert(prox);
                    caminho.push_back(prox);
                    if (busca(prox))
                        return true;
                    // A dead end leaves the path, so that only the lines of the cycle remain when
                    // one is found.
                    caminho.pop_back();
                }
                return false;
            };
            if (busca(cod.valor)) {
                QStringList nomes;
                for (const int c : caminho)
                    nomes << QString::number(c);
                return {cod.posicao, QStringLiteral("Referência circular entre fórmulas: %1.")
                                         .arg(nomes.join(QStringLiteral(" → ")))};
            }
        }
    }
    return {};
}

// Checks every line and reports up to one mistake per text; only if none was found does it compare
// the profit line with the balances. faltas also counts when inconsistencias is null, so the
// answer does not depend on having a receiver for the messages. The plan is marked as validated
// only when the count ends at 0.
bool TParserZorvanta::ValidaPlanoFormulaDRE(TInconsistencias_QZM *inconsistencias, int plano, int planoContas)
{
    const auto p = Fonte()->Plano(plano);
    int faltas = 0;
    const auto erro = [&](const QString &texto) {
        ++faltas;
        if (inconsistencias)
            inconsistencias->Add_Erro(texto);
    };
    if (!p) {
        erro(QStringLiteral("Plano de fórmulas %1 não encontrado.").arg(plano));
        return false;
    }
    // Points into p, which lives to the end of the method. With more than one flagged line the
    // last one counts.
    const TLinhaPlanoFormula *lucro = nullptr;
    std::unordered_map<int, std::vector<int>> dependencias;
    for (const TLinhaPlanoFormula &l : p->linhas) {
        if (l.lucroPrejuizo)
            lucro = &l;
        if (l.participante) {
            if (planoContas > 0) {
                const auto &contas = d->planoContasLido(planoContas);
                if (contas.find(l.contaParticipante) == contas.end())
                    erro(QStringLiteral("Linha %1 (código %2): a conta de participante %3 não existe no plano de contas %4.")
                             .arg(l.classificacao)
                             .arg(l.codigo)
                             .arg(l.contaParticipante)
                             .arg(planoContas));
            }
        } else if (!l.formula.trimmed().isEmpty()) {
            const TErroFormula e = d->validaTexto(l.formula, planoContas, &*p, l.codigo, false, dependencias);
            if (!e.valido())
                erro(QStringLiteral("Linha %1 (código %2), posição %3: %4")
                         .arg(l.classificacao)
                         .arg(l.codigo)
                         .arg(e.posicao)
                         .arg(e.mensagem));
        }
        if (!l.condicao.trimmed().isEmpty()) {
            const TErroFormula e = d->validaTexto(l.condicao, planoContas, &*p, l.codigo, true, dependencias);
            if (!e.valido())
                erro(QStringLiteral("Linha %1 (código %2), condição de impressão, posição %3: %4")
                         .arg(l.classificacao)
                         .arg(l.codigo)
                         .arg(e.posicao)
                         .arg(e.mensagem));
        }
    }

    // The profit-or-loss line against the result of the trial balance
    // (movement of the income-statement accounts, credit minus debit).
    if (faltas == 0 && lucro && d->carregado) {
        const int mesIni = pzd::anoMes(DREFields.bdDATINI);
        const int mesFim = DREFields.bdDATFIN.isValid() ? pzd::anoMes(DREFields.bdDATFIN) : 999912;
        Currency resultado;
        // Only accounts of tipo 1 are added, so no amount comes in again through a synthetic
        // account. Taking them all with credit nature gives credit minus debit: 1000 credit and
        // 700 debit make a result of 300.
        for (const auto &[codigo, ct] : d->contas)
            if (ct.tipo == 1 && ct.relacao == 1)
                resultado += pzd::valorDoTipo(psMovPer, true, d->somas(d->empresas, codigo, mesIni, mesFim, nullptr));
        // linha works on d->plano and not on p, so the plan is loaded into the evaluator first,
        // which also empties the values kept from other runs.
        d->plano.reset();
        d->carregaPlanoFormulas(plano);
        Impl::Contexto cx;
        cx.empresas = d->empresas;
        cx.mesIni = mesIni;
        cx.mesFim = mesFim;
        cx.tipo = psMovPer;
        try {
            const Currency v = d->linha(cx, lucro->codigo, 0, nullptr);
            // A line of natureza 0 is turned to the credit side before the comparison: a value of
            // -300 there matches a result of 300.
            const Currency noCredito = lucro->natureza == 1 ? v : -v;
            if (noCredito != resultado)
                erro(QStringLiteral("Linha %1 (código %2): o lucro/prejuízo da DRE (%3) difere do resultado do balancete (%4).")
                         .arg(lucro->classificacao)
                         .arg(lucro->codigo)
                         .arg(noCredito.format(2), resultado.format(2)));
        } catch (const EFormula &e) {
            // A formula that fails during the comparison counts as a mistake of the plan instead
            // of reaching the caller as an exception.
            erro(e.message());
        }
    }
    if (faltas == 0)
        Fonte()->MarcaValidado(plano);
    return faltas == 0;
}

} // namespace zorv
