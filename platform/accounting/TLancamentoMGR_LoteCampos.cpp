// The field alteration of many entries (AlterarLote with `campos`): the
// entries of the keys are read again inside one transaction, the steps run
// over their images in a fixed order, each seeing what the earlier ones
// left; months that are locked or archived keep their entries (and every
// transaction that touches them) as they were; the changed rows, their
// cost-centre splits and long complements are written, the kept balances
// move by the difference of the old and new images, and one audit record
// tells what the run did.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/Carimbo.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace zorv {

namespace {

// Bounds the values of one in-list, for keys as well as for transactions, so a long selection does
// not become one statement with thousands of parameters.
constexpr std::size_t kChavesPorLeitura = 500;
constexpr int kLinhasPorAvisoCampos = 1000;
// BDCOMPL holds this much; a longer complement lives in ZORV_EMPRESAS_TLAN_COMPL.
constexpr int kTamanhoComplemento = 200;

// Blocks of sorted keys: a dense run (the keys of a query usually are) is
// read as a range of two bound values, a sparse one as an in-list of at
// most kChavesPorLeitura values. A range brings rows of keys not asked for,
// which the reader leaves.
struct BlocoChaves {
    // A stretch of the sorted key list: i is its first index and n its length. With faixa set,
    // only its first and last key are bound.
    std::size_t i = 0, n = 0;
    bool faixa = false;
};

// Cuts the list into blocks that cover each key once, in order. The list must be sorted and free
// of repeats, or the distance between the ends would say nothing about how dense the stretch is.
std::vector<BlocoChaves> blocosDeChaves(const std::vector<qint64> &lista)
{
    constexpr std::size_t kFaixa = 20000;
    std::vector<BlocoChaves> out;
    for (std::size_t i = 0; i < lista.size();) {
        const std::size_t n = std::min(kFaixa, lista.size() - i);
        // A range is used when at least half of the numbers it spans are wanted. Keys 1 to 10 span
        // 10, within 2 * 10, and are read as a range; keys 10 and 5000 span 4991, above 2 * 2, and
        // go into an in-list.
        if (n > 1 && std::size_t(lista[i + n - 1] - lista[i]) + 1 <= 2 * n) {
            out.push_back({i, n, true});
            i += n;
            continue;
        }
        // A sparse window gives up only its first 500 keys here; the next turn tries for a range
        // again from there, so a dense run further on is still found.
        const std::size_t m = std::min(kChavesPorLeitura, lista.size() - i);
        out.push_back({i, m, false});
        i += m;
    }
    return out;
}

// "BDCHAVE BETWEEN ? AND ?" or "BDCHAVE IN (?, …)", its values appended to p.
QString condicaoBloco(const BlocoChaves &b, const std::vector<qint64> &lista, QVariantList &p)
{
    // The values go behind what p already holds. Callers put the company first, so the company
    // placeholder must stand before this condition in their SQL.
    if (b.faixa) {
        p << lista[b.i] << lista[b.i + b.n - 1];
        return QStringLiteral("BDCHAVE BETWEEN ? AND ?");
    }
    for (std::size_t k = 0; k < b.n; ++k)
        p << lista[b.i + k];
    return QStringLiteral("BDCHAVE IN (%1)").arg(Sql::marcadores(qsizetype(b.n)));
}

// One cost-centre split of an entry. An absent percentual is a stored NULL, kept apart from 0
// because the removal of a centre treats the two differently.
struct RateioCampos {
    int debCre = 0;
    int centro = 0;
    int tpcc = 0;
    Currency valor;
    std::optional<double> percentual;
    // Compares every field, and vectors of splits compare element by element. Two equal sets in a
    // different order would count as a change, hence the fixed order in the SELECT and the sort
    // after the centre step.
    bool operator==(const RateioCampos &o) const
    {
        return debCre == o.debCre && centro == o.centro && tpcc == o.tpcc && valor == o.valor &&
               percentual == o.percentual;
    }
};

// What the steps may change of an entry.
struct ValoresCampos {
    QDate data;
    // Zero means no account or no participant; a NULL column reads as zero as well.
    int debito = 0, credito = 0, terD = 0, terC = 0;
    QString lote, complemento_, dcto;
    int tphi = 0;
    int fcont = 0;
    int contab = 0;
    // The index follows CamposLote::ColunasFormula() and the last seven columns of the SELECT. A
    // new order in one of them has to be made in all three.
    std::array<bool, 7> formulas{};
    std::vector<RateioCampos> rateios;
    // Development and unit of each side (ZORV_EMPRESAS_TLINCORP); none: no row.
    std::array<std::optional<std::pair<int, int>>, 2> incorp;
};

// An entry as read and as the steps leave it. The steps write only to depois, and putting antes
// back into it undoes everything they did; comparing the two decides what is written.
struct LinhaCampos {
    int empresa = 0;
    qint64 chave = 0;
    qint64 transacao = 0;
    int plano = 0;
    int tipo = 0;
    int ladoFilial = 0;
    QDate extemporaneo;
    Currency valor;
    bool complementoLongo = false;   // a ZORV_EMPRESAS_TLAN_COMPL row exists
    // Set for entries whose key was asked for. It stays false for those read only because they
    // share a transaction: they can take a new date or book with it, but no other step touches
    // them.
    bool noEscopo = false;
    bool lancarA = false;            // posted to the branch by the run
    // An account change left the producer's books: its rural-producer row goes.
    bool apagaRural = false;
    ForaDoLote fora = ForaDoLote::Nenhum;
    ValoresCampos antes, depois;
    // Posting to the branch counts as a change even when no value differs; otherwise such an entry
    // would be dropped before the branch posting runs.
    bool mudou() const { return lancarA || mudouValores(); }
    bool mudouValores() const
    {
        // A field that a step may change must be compared here. One left out would be altered in
        // memory and never written.
        const ValoresCampos &a = antes, &d = depois;
        return a.data != d.data || a.debito != d.debito || a.credito != d.credito || a.terD != d.terD ||
               a.terC != d.terC || a.lote != d.lote || a.complemento_ != d.complemento_ || a.dcto != d.dcto || a.tphi != d.tphi ||
               a.fcont != d.fcont || a.contab != d.contab || a.formulas != d.formulas || !(a.rateios == d.rateios) ||
               a.incorp != d.incorp;
    }
    // Only the development rows changed: the entry itself is not stamped.
    bool somenteEmpreendimento() const
    {
        // Puts the old development rows back into a copy and asks whether any difference remains.
        // If none does, they were the only change.
        ValoresCampos d = depois;
        d.incorp = antes.incorp;
        LinhaCampos x = *this;
        x.depois = d;
        x.lancarA = false;
        return antes.incorp != depois.incorp && !x.mudouValores();
    }
};

using ChaveCampos = std::pair<int, qint64>;

// NULL is read as empty text, and the two helpers below write empty text and zero back as NULL.
// The steps therefore cannot tell a stored empty value from a missing one.
QString textoCampos(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
QVariant vazioNuloCampos(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant zeroNuloCampos(int v) { return v ? QVariant(v) : QVariant(); }

// An empty search text matches only an empty field, also in partial mode, where contains() would
// otherwise accept every text.
bool textoConfereCampos(const QString &valor, const CamposLote::Texto &t)
{
    if (t.de.isEmpty())
        return valor.isEmpty();
    if (t.meio)
        return valor.contains(t.de, Qt::CaseInsensitive);
    return valor.compare(t.de, Qt::CaseInsensitive) == 0;
}

// In partial mode every occurrence is replaced, whatever its case: "NF 10 nf" with nf to NFe gives
// "NFe 10 NFe". The work is done on a copy, since the caller may still reject the result for its
// length.
QString textoNovoCampos(const QString &valor, const CamposLote::Texto &t)
{
    if (t.meio && !t.de.isEmpty()) {
        QString out = valor;
        return out.replace(t.de, t.para, Qt::CaseInsensitive);
    }
    return t.para;
}

// Builds the image the balance code works on from one set of values. The amount comes from the
// entry because no step changes it, and the book passes through livroSaldo, so codes that share a
// balance book give equal images.
ImagemLancamento imagemCampos(const LinhaCampos &l, const ValoresCampos &v)
{
    ImagemLancamento i;
    i.empresa = l.empresa;
    i.chave = l.chave;
    i.data = v.data;
    i.debito = v.debito;
    i.terceiroDebito = v.terD;
    i.credito = v.credito;
    i.terceiroCredito = v.terC;
    i.valor = l.valor;
    i.contabilizacao = livroSaldo(QVariant(v.contab));
    return i;
}

QString nomeLadoCampos(int lado) { return lado == 0 ? QStringLiteral("Débito") : QStringLiteral("Crédito"); }

// Absent and zero both become empty, in line with the steps, which read an absent account as an
// empty side.
QString textoOptCampos(const std::optional<int> &v) { return v && *v ? QString::number(*v) : QString(); }

// The audit lines of the steps of a run.
QStringList linhasDosCampos(const CamposLote &c)
{
    QStringList out;
    // A step that was not asked for adds no line. The lines repeat the request and not its effect,
    // so a step that matched no entry is listed too.
    auto conta = [&](const std::optional<CamposLote::Conta> &x, int lado) {
        if (x)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Conta ") + nomeLadoCampos(lado), textoOptCampos(x->de), textoOptCampos(x->para));
    };
    conta(c.contaDebito, 0);
    conta(c.contaCredito, 1);
    auto centro = [&](const std::optional<CamposLote::CentroCusto> &x, int lado) {
        if (x)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Centro de custo ") + nomeLadoCampos(lado), textoOptCampos(x->de),
                                             textoOptCampos(x->para));
    };
    centro(c.centroDebito, 0);
    centro(c.centroCredito, 1);
    auto part = [&](const std::optional<CamposLote::Participante> &x, int lado) {
        if (x)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Participante ") + nomeLadoCampos(lado), textoOptCampos(x->de),
                                             textoOptCampos(x->para));
    };
    part(c.participanteDebito, 0);
    part(c.participanteCredito, 1);
    if (c.data)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Data"), c.data->de ? formatDMY(*c.data->de) : QString(),
                                         formatDMY(c.data->para));
    if (c.lote)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Lote"), c.lote->de, c.lote->para);
    if (c.complemento)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Complemento"), c.complemento->de, c.complemento->para);
    if (c.documento)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Documento"), c.documento->de, c.documento->para);
    if (c.historico)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Histórico"), textoOptCampos(c.historico->de),
                                         textoOptCampos(c.historico->para));
    if (c.tipoFCont)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Tipo FCont"), textoOptCampos(c.tipoFCont->de),
                                         QString::number(c.tipoFCont->para));
    // An absent or negative old book is shown as "Nenhum"; with such a value the book step does
    // not run at all.
    if (c.contabilizacao)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Contabilização"),
                                         c.contabilizacao->de && *c.contabilizacao->de >= 0
                                             ? QString::number(*c.contabilizacao->de)
                                             : QStringLiteral("Nenhum"),
                                         QString::number(c.contabilizacao->para));
    for (const CamposLote::Formula &f : c.formulas)
        out << TLogEvent::LinhaAlteracao(f.coluna, Dialect::boolText(f.de), Dialect::boolText(f.para));
    auto empreendimento = [&](const std::optional<CamposLote::EmpreendimentoUnidade> &x, int lado) {
        if (x)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Empreendimento/Unidade imobiliária ") + nomeLadoCampos(lado),
                                             QStringLiteral("%1/%2").arg(x->deEmpreendimento).arg(x->deUnidade),
                                             QStringLiteral("%1/%2").arg(x->paraEmpreendimento).arg(x->paraUnidade));
    };
    empreendimento(c.empreendimentoDebito, 0);
    empreendimento(c.empreendimentoCredito, 1);
    if (c.lancarA)
        out << QStringLiteral("Lançar a: %1 na empresa %2").arg(c.lancarA->lado == 0 ? QStringLiteral("Débito")
                                                                                     : QStringLiteral("Crédito"))
                   .arg(c.lancarA->filial);
    return out;
}

// Analytic accounts of a chart, and their group, read once.
class ContasCampos {
public:
    // Serves the account steps and the development check of one run. It keeps accounts that were
    // not found as well, with existe false, so each one is asked for once.
    explicit ContasCampos(Connection &c) : m_c(c) {}
    struct Conta {
        bool existe = false;
        int tipo = 1;
        int grupo = 0;
        bool rural = false;   // a rural-producer cash or bank account
        bool empreendimento = false;   // kept by development (BDCTAEMPREENDIMENTOSIMOB)
        QString classificacao;
    };
    const Conta &conta(int plano, int codigo)
    {
        const auto k = std::make_pair(plano, codigo);
        auto it = m_contas.find(k);
        if (it != m_contas.end())
            return it->second;
        Conta ct;
        // The flags are stored as text and may be NULL, so the statement turns them into 1 or 0
        // itself. The two rural flags are merged, because either one makes the account rural.
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT BDTIPCTA, BDGRUPOCTA, CASE WHEN UPPER(COALESCE(BDCTACAIXAPR, 'FALSE')) = "
                                                "'TRUE' OR UPPER(COALESCE(BDCTABANCOPR, 'FALSE')) = 'TRUE' THEN 1 ELSE 0 "
                                                "END, CASE WHEN UPPER(COALESCE(BDCTAEMPREENDIMENTOSIMOB, 'FALSE')) = 'TRUE' THEN 1 ELSE 0 "
                                                "END, BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                 {plano, codigo});
        if (q.next()) {
            ct.existe = true;
            ct.tipo = q.value(0).toInt();
            ct.grupo = q.value(1).toInt();
            ct.rural = q.value(2).toInt() == 1;
            ct.empreendimento = q.value(3).toInt() == 1;
            ct.classificacao = q.value(4).toString();
        }
        return m_contas.emplace(k, ct).first->second;
    }

private:
    Connection &m_c;
    std::map<std::pair<int, int>, Conta> m_contas;
};

// A flag of the companies of a run (BDPRODUTORRURAL, BDINCORPORADORAS), read
// once per company.
class FlagEmpresaCampos {
public:
    // One object answers for one flag. The company is its call argument, and the answer is kept in
    // m_valores until the end of the run.
    enum Coluna { ProdutorRural, Incorporadora };
    FlagEmpresaCampos(Connection &c, Coluna coluna) : m_c(c), m_coluna(coluna) {}
    bool operator()(int empresa)
    {
        auto it = m_valores.find(empresa);
        if (it == m_valores.end()) {
            const QString sql = m_coluna == ProdutorRural
                                    ? QStringLiteral("SELECT BDPRODUTORRURAL FROM TEMPRESAS WHERE BDCODEMP = ?")
                                    : QStringLiteral("SELECT BDINCORPORADORAS FROM TEMPRESAS WHERE BDCODEMP = ?");
            it = m_valores.emplace(empresa, Dialect::toBool(Sql::scalar(m_c, sql, {empresa}))).first;
        }
        return it->second;
    }

private:
    Connection &m_c;
    Coluna m_coluna;
    std::map<int, bool> m_valores;
};

// The run changes developments on their own tab, or with the account.
bool empreendimentosPorAba(const CamposLote &c) { return c.empreendimentoDebito || c.empreendimentoCredito; }
// Covers the account steps that also set a development, on either side. The flag must be set on
// the step; a plain change of account does not count.
bool empreendimentosPorConta(const CamposLote &c)
{
    return (c.contaDebito && c.contaDebito->alteraEmpreendimento) || (c.contaCredito && c.contaCredito->alteraEmpreendimento);
}

// The classifications of the development accounts the entries use.
QStringList getContasSelecIncorp(const std::vector<LinhaCampos *> &ls, int plano, ContasCampos &contas)
{
    // Reads the accounts from antes, as the question is which development accounts the entries
    // were on before the run. Each classification is listed once.
    QStringList cls;
    for (const LinhaCampos *l : ls)
        for (int conta : {l->antes.debito, l->antes.credito})
            if (conta && contas.conta(plano, conta).empreendimento &&
                !cls.contains(contas.conta(plano, conta).classificacao))
                cls << contas.conta(plano, conta).classificacao;
    return cls;
}

// Whether the entries of one company and chart that a run changes fall in
// months holding a construction-progress process. The months asked: those
// of the entries' old dates when developments change (by the development
// tab or with the account), with the tab's account or else the old and
// then the new account; those of the old and then the new date when only
// dates change, with the development accounts of the entries.
bool getExisteBloqueioContaIncorp(Connection &c, const CamposLote &campos, int empresa, int plano,
                                  const std::vector<LinhaCampos *> &ls, ContasCampos &contas)
{
    // An account that was not given yields an empty text, which the question below drops.
    auto classificacao = [&](const std::optional<int> &conta) {
        return conta && *conta ? contas.conta(plano, *conta).classificacao : QString();
    };
    // With no classification left the answer is no and the database is not asked.
    auto pergunta = [&](int ini, int fim, const QStringList &cls) {
        QStringList validas;
        for (const QString &x : cls)
            if (!x.isEmpty() && !validas.contains(x))
                validas << x;
        return !validas.isEmpty() && TContasPlanosMGR::getMovProcessoIncorp(c, plano, empresa, ini, fim, validas);
    };
    const bool porAba = empreendimentosPorAba(campos), porConta = empreendimentosPorConta(campos);
    if (porAba || porConta) {
        QDate ini, fim;
        // The earliest and latest old date of the group give one span of months for all its
        // entries. The group is never empty, since it is created by its first entry.
        for (const LinhaCampos *l : ls) {
            if (!ini.isValid() || l->antes.data < ini)
                ini = l->antes.data;
            if (!fim.isValid() || l->antes.data > fim)
                fim = l->antes.data;
        }
        // The development tab comes first. When it is used, the accounts changed in the same run
        // are not asked about.
        if (porAba) {
            QStringList cls;
            for (const auto *e : {&campos.empreendimentoDebito, &campos.empreendimentoCredito})
                if (*e)
                    cls << classificacao((*e)->conta);
            return pergunta(anoMes(ini), anoMes(fim), cls);
        }
        QStringList antigas, novas;
        for (const auto *x : {&campos.contaDebito, &campos.contaCredito})
            if (*x && (*x)->alteraEmpreendimento) {
                antigas << classificacao((*x)->de);
                novas << classificacao((*x)->para);
            }
        // The old accounts are asked first, and the new ones only when those gave no hit.
        return pergunta(anoMes(ini), anoMes(fim), antigas) || pergunta(anoMes(ini), anoMes(fim), novas);
    }
    if (!campos.data || !campos.data->de)
        return false;
    const QStringList cls = getContasSelecIncorp(ls, plano, contas);
    // Just the two months themselves are asked, not those between. For 15/01/2024 to 10/04/2024
    // the questions are 202401 and 202404.
    const int de = anoMes(*campos.data->de), para = anoMes(campos.data->para);
    return pergunta(de, de, cls) || pergunta(para, para, cls);
}

// A developer company whose changed entries fall in such months keeps all
// its entries of the run.
template <typename Deixa>
void verificaProcessosIncorp(Connection &c, const CamposLote &campos, std::map<ChaveCampos, LinhaCampos> &linhas,
                             ContasCampos &contas, Deixa &deixa, ResultadoAlteracaoLote &res)
{
    const bool porAba = empreendimentosPorAba(campos), porConta = empreendimentosPorConta(campos);
    // Without a development change or a date exchange there is nothing to ask, and no company flag
    // is read.
    if (!porAba && !porConta && !(campos.data && campos.data->de))
        return;
    // Split by chart as well as by company, since the classification of an account number depends
    // on the chart it is looked up in.
    std::map<std::pair<int, int>, std::vector<LinhaCampos *>> grupos;   // (company, chart)
    for (auto &[k, l] : linhas)
        if (l.mudou())
            grupos[{l.empresa, l.plano}].push_back(&l);
    FlagEmpresaCampos incorporadora(c, FlagEmpresaCampos::Incorporadora);
    bool recusouAba = false;
    for (auto &[k, ls] : grupos) {
        const auto [empresa, plano] = k;
        if (!incorporadora(empresa) || !getExisteBloqueioContaIncorp(c, campos, empresa, plano, ls, contas))
            continue;
        // Asked again for each entry because deixa puts back a whole transaction: an entry later
        // in the list may already be restored by then.
        for (LinhaCampos *l : ls)
            if (l->mudou()) {
                ++res.bloqueados;
                deixa(*l);
            }
        // A refusal on the development tab is reported once per side after the loop, not once per
        // company.
        if (porAba)
            recusouAba = true;
        else
            res.avisos << QStringLiteral("Empresa %1: lançamentos não alterados, pois existem processos de POC no período "
                                         "selecionado para troca.")
                              .arg(empresa);
    }
    if (recusouAba)
        for (int lado : {0, 1})
            if (lado == 0 ? bool(campos.empreendimentoDebito) : bool(campos.empreendimentoCredito))
                res.avisos << QStringLiteral("Alteração de Empreendimento/Unidade imobiliária %1 >> Não existem registros que "
                                             "satisfaçam as condições para alteração, pois existem processos de POC no "
                                             "período selecionado para troca.")
                                  .arg(nomeLadoCampos(lado));
}

} // namespace

// The only columns a formula change may name, in the order the SELECT reads them. The position in
// this list is also the index into ValoresCampos::formulas.
const QStringList &CamposLote::ColunasFormula()
{
    static const QStringList c{QStringLiteral("BDDLPA"), QStringLiteral("BDDMPL"), QStringLiteral("BDDOAR"),
                               QStringLiteral("BDDFC"),  QStringLiteral("BDDVA"),  QStringLiteral("BDBE"),
                               QStringLiteral("BDLALUR")};
    return c;
}

ResultadoAlteracaoLote TLancamentoMGR::alterarCamposLote(const std::vector<std::pair<int, qint64>> &chaves,
                                                         const CamposLote &campos, const OpcoesAlteracaoLote &opcoes)
{
    // A worksheet run uses the same steps on another table, with the worksheet number in the place
    // of the company. It has no transactions, splits, stamps or kept balances, so those parts are
    // passed over below.
    const bool planilha = opcoes.planilha;
    const QString tabela = planilha ? QStringLiteral("ZORV_PLANILHAS_TLAN") : Tabela();
    const QString colEmpresa = planilha ? QStringLiteral("BDCODPLANILHA") : QStringLiteral("BDCODEMP");
    const int tamanhoLote = planilha ? 10 : 20;
    const int tamanhoDocumento = planilha ? 15 : 60;

    // What is asked is checked before anything is read.
    std::vector<int> formulaIndice;
    // The name is looked up in the fixed list because the column goes into the UPDATE as text and
    // cannot be bound. formulaIndice stays parallel to campos.formulas: entry i of one belongs to
    // entry i of the other.
    for (const CamposLote::Formula &f : campos.formulas) {
        const int i = int(CamposLote::ColunasFormula().indexOf(f.coluna));
        if (i < 0)
            throw ELancamento(QStringLiteral("Coluna de fórmula desconhecida: %1.").arg(f.coluna));
        formulaIndice.push_back(i);
    }
    if (campos.data && !campos.data->para.isValid())
        throw ELancamento(QStringLiteral("A nova data dos lançamentos não é válida."));
    if (campos.lote && campos.lote->para.size() > tamanhoLote)
        throw ELancamento(QStringLiteral("O lote pode ter no máximo %1 caracteres.").arg(tamanhoLote));
    if (campos.documento && campos.documento->para.size() > tamanhoDocumento)
        throw ELancamento(QStringLiteral("O documento pode ter no máximo %1 caracteres.").arg(tamanhoDocumento));
    // Only worksheets have a limit here. A company entry puts a longer complement into its own
    // table, which worksheets lack.
    if (planilha && campos.complemento && campos.complemento->para.size() > kTamanhoComplemento)
        throw ELancamento(QStringLiteral("O complemento pode ter no máximo %1 caracteres.").arg(kTamanhoComplemento));
    if (campos.contabilizacao && (campos.contabilizacao->para < 0 || campos.contabilizacao->para > 2))
        throw ELancamento(QStringLiteral("A nova contabilização não é válida."));
    if (campos.tipoFCont && (campos.tipoFCont->para < 0 || campos.tipoFCont->para > 2))
        throw ELancamento(QStringLiteral("O novo tipo FCont não é válido."));
    if (planilha && (campos.centroDebito || campos.centroCredito || campos.tipoFCont))
        throw ELancamento(QStringLiteral("Lançamentos de planilha não têm centro de custo nem tipo FCont."));

    ResultadoAlteracaoLote res;
    // As in AlterarLote, an empty selection returns an untouched result before any connection is
    // used.
    if (chaves.empty())
        return res;
    Connection &c = GetConnection();
    if (!planilha &&
        !(PermissoesUsuario::Permissoes(c, TelaPermissaoLote(), hostGlobals().WP_CODIGOUSUARIO) & pmAlterar))
        throw ELancamento(QStringLiteral("Você não tem permissão para alterar lançamentos."));

    // Opened for a mere count as well, which ends it with a rollback.
    Transaction tx(c);
    const bool postgres = c.kind() == DatabaseKind::PostgreSQL;
    // Ordered by company and key. The lists built from it come out sorted, as the block reader
    // needs, and pointers to its entries stay valid because map nodes do not move.
    std::map<ChaveCampos, LinhaCampos> linhas;

    // Both lists have the same 26 positions, so one reader serves both tables. A worksheet fills
    // what it lacks with 0 or NULL: transaction, branch side, type, extemporaneous date and FCont
    // type. A new column has to take the same place in both.
    const QString colunas =
        planilha ? QStringLiteral("BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, "
                                  "BDVALOR, BDCONTABILIZACAO, BDCODPLAPADRAO, 0, 0, 0, NULL, BDCODTPHI, BDLOTE, BDCOMPL, "
                                  "BDDCTO, 0, BDDLPA, BDDMPL, BDDOAR, BDDFC, BDDVA, BDBE, BDLALUR")
                 : QStringLiteral("BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, "
                                  "BDVALOR, BDCONTABILIZACAO, BDCODPLAPADRAO, BDTRANSACAO, BDTIPOLANCFILIAL, BDTIPOLAN, "
                                  "BDDATAEXTEMPORANEO, BDCODTPHI, BDLOTE, BDCOMPL, BDDCTO, BDTIPOFCONT, BDDLPA, BDDMPL, "
                                  "BDDOAR, BDDFC, BDDVA, BDBE, BDLALUR");
    // Reads rows into linhas. It is called first for the keys asked for and then, with noEscopo
    // false, for the other entries of their transactions. When somente is given it must be sorted.
    auto lerLinhas = [&](const QString &where, const QVariantList &params, bool noEscopo,
                         const std::vector<qint64> *somente = nullptr) {
        QString sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") +
                      where;
        // Holds the rows until the commit or rollback, so nobody can change them between this read
        // and the UPDATE.
        if (postgres)
            sql += QStringLiteral(" FOR UPDATE");
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next()) {
            const ChaveCampos k{q.value(0).toInt(), q.value(1).toLongLong()};
            // A range block also returns keys nobody asked for; they are dropped here and never
            // enter the run.
            if (somente && !std::binary_search(somente->begin(), somente->end(), k.second))
                continue;
            // A row met a second time keeps its first values. It can gain the scope flag but not
            // lose it, so reading the transactions does not take an asked-for entry out of scope.
            auto [it, novo] = linhas.try_emplace(k);
            LinhaCampos &l = it->second;
            if (noEscopo)
                l.noEscopo = true;
            if (!novo)
                continue;
            l.empresa = k.first;
            l.chave = k.second;
            ValoresCampos &v = l.antes;
            v.data = q.value(2).isNull() ? QDate() : Dialect::toDate(q.value(2));
            v.debito = q.value(3).toInt();
            v.terD = q.value(4).toInt();
            v.credito = q.value(5).toInt();
            v.terC = q.value(6).toInt();
            // The amount is read as a raw integer and stays in fixed point, without passing
            // through a double.
            l.valor = Currency::fromRaw(q.value(7).toLongLong());
            v.contab = q.value(8).toInt();
            l.plano = q.value(9).toInt();
            l.transacao = q.value(10).toLongLong();
            l.ladoFilial = q.value(11).toInt();
            l.tipo = q.value(12).toInt();
            l.extemporaneo = q.value(13).isNull() ? QDate() : Dialect::toDate(q.value(13));
            v.tphi = q.value(14).toInt();
            v.lote = textoCampos(q.value(15));
            v.complemento_ = textoCampos(q.value(16));
            v.dcto = textoCampos(q.value(17));
            v.fcont = q.value(18).toInt();
            for (int i = 0; i < 7; ++i)
                v.formulas[std::size_t(i)] = Dialect::toBool(q.value(19 + i));
            // Worksheet rows keep the default Nenhum, as the reasons rest on columns they do not
            // have.
            if (!planilha)
                l.fora = MotivoForaDoLote(l.tipo, l.extemporaneo, l.ladoFilial);
        }
    };

    // The keys, by company, in blocks.
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : chaves)
        porEmpresa[empresa].push_back(chave);
    // The sort serves both the cutting into blocks and the binary search in lerLinhas; dropping
    // repeats keeps the density test true.
    for (auto &[empresa, lista] : porEmpresa) {
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
        for (const BlocoChaves &b : blocosDeChaves(lista)) {
            QVariantList p{empresa};
            const QString cond = condicaoBloco(b, lista, p);
            lerLinhas(colEmpresa + QStringLiteral(" = ? AND ") + cond, p, true, &lista);
        }
    }

    // The other entries of the transactions a date or book change reaches.
    const bool porTransacao = !planilha && (campos.data || campos.contabilizacao);
    // Without a list from the caller, the transactions are followed only within the companies of
    // the keys.
    QList<int> empresasTransacao = campos.empresasTransacao;
    if (empresasTransacao.isEmpty())
        for (const auto &[empresa, lista] : porEmpresa)
            empresasTransacao << empresa;
    if (porTransacao) {
        // Entries that may not change do not pull in their transaction, and a transaction number
        // of 0 means that the entry stands alone.
        std::set<qint64> transacoes;
        for (const auto &[k, l] : linhas)
            if (l.transacao > 0 && l.fora == ForaDoLote::Nenhum)
                transacoes.insert(l.transacao);
        const std::vector<qint64> lista(transacoes.begin(), transacoes.end());
        for (std::size_t i = 0; i < lista.size(); i += kChavesPorLeitura) {
            const std::size_t n = std::min(kChavesPorLeitura, lista.size() - i);
            QVariantList p;
            // The company values come first because the condition below names the companies before
            // the transactions.
            for (int e : empresasTransacao)
                p << e;
            for (std::size_t k = 0; k < n; ++k)
                p << lista[i + k];
            lerLinhas(QStringLiteral("BDCODEMP IN (%1) AND BDTRANSACAO IN (%2)")
                          .arg(Sql::marcadores(empresasTransacao.size()), Sql::marcadores(qsizetype(n))),
                      p, false);
        }
    }

    // Satellites the steps read: long complements and cost-centre splits.
    const bool leComplementos =
        !planilha && (campos.complemento || (campos.historico && (campos.historicoRefazComplemento ||
                                                                  campos.historicoPulaComplemento)));
    // Includes the entries that came in by their transaction. The order of linhas leaves each
    // company's list sorted.
    std::map<int, std::vector<qint64>> chavesLidas;
    for (const auto &[k, l] : linhas)
        chavesLidas[k.first].push_back(k.second);
    // Runs a statement per company and block and hands over the rows of wanted keys. The statement
    // must take the company as its first parameter, hold %1 where the key condition goes, and
    // return BDCHAVE as its first column.
    auto porBlocos = [&](const QString &sqlBase, auto &&porLinha, const std::map<int, std::vector<qint64>> &quais) {
        for (const auto &[empresa, lista] : quais)
            for (const BlocoChaves &b : blocosDeChaves(lista)) {
                QVariantList p{empresa};
                const QString cond = condicaoBloco(b, lista, p);
                QSqlQuery q = Sql::query(c, sqlBase.arg(cond), p);
                while (q.next())
                    if (std::binary_search(lista.begin(), lista.end(), q.value(0).toLongLong()))
                        porLinha(empresa, q);
            }
    };
    if (leComplementos)
        porBlocos(QStringLiteral("SELECT BDCHAVE, BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND %1"),
                  [&](int empresa, QSqlQuery &q) {
                      auto it = linhas.find({empresa, q.value(0).toLongLong()});
                      if (it == linhas.end())
                          return;
                      // Noted even when the long text is empty: the row exists and has to be
                      // deleted once the complement gets short.
                      it->second.complementoLongo = true;
                      const QString longo = textoCampos(q.value(1));
                      // A long text takes the place of what BDCOMPL held, so the steps search and
                      // replace in the full complement.
                      if (!longo.isEmpty())
                          it->second.antes.complemento_ = longo;
                  },
                  chavesLidas);
    // The splits: read before the steps when a step changes them, else
    // only for the entries whose balances move (the count needs none).
    auto lerRateios = [&](const std::map<int, std::vector<qint64>> &quais, bool tambemDepois) {
        // The rows come in the order that the centre step sorts by, so untouched splits compare as
        // equal. Before the steps only antes is filled; after them both sides are, or each split
        // would look like a removal.
        porBlocos(QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR, BDPERCENTUAL FROM "
                                 "ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND %1 "
                                 "ORDER BY BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC"),
                  [&](int empresa, QSqlQuery &q) {
                      auto it = linhas.find({empresa, q.value(0).toLongLong()});
                      if (it == linhas.end())
                          return;
                      RateioCampos r{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                               Currency::fromRaw(q.value(4).toLongLong()), std::nullopt};
                      if (!q.value(5).isNull())
                          r.percentual = q.value(5).toDouble();
                      it->second.antes.rateios.push_back(r);
                      if (tambemDepois)
                          it->second.depois.rateios.push_back(r);
                  },
                  quais);
    };
    const bool temEmpreendimentos =
        !planilha && (campos.empreendimentoDebito || campos.empreendimentoCredito ||
                      (campos.contaDebito && campos.contaDebito->alteraEmpreendimento) ||
                      (campos.contaCredito && campos.contaCredito->alteraEmpreendimento));
    if (temEmpreendimentos)
        porBlocos(QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB FROM ZORV_EMPRESAS_TLINCORP "
                                 "WHERE BDCODEMP = ? AND %1"),
                  [&](int empresa, QSqlQuery &q) {
                      auto it = linhas.find({empresa, q.value(0).toLongLong()});
                      const int lado = q.value(1).toInt();
                      // Only sides 0 and 1 have a place in the array; a row with another value is
                      // passed over.
                      if (it != linhas.end() && (lado == 0 || lado == 1))
                          it->second.antes.incorp[std::size_t(lado)] =
                              std::make_pair(q.value(2).toInt(), q.value(3).toInt());
                  },
                  chavesLidas);
    const bool temCentros = campos.centroDebito || campos.centroCredito;
    if (!planilha && temCentros)
        lerRateios(chavesLidas, false);
    // Must come after the satellite reads above and before the first step. Anything read into
    // antes alone after this point would show up as a change.
    for (auto &[k, l] : linhas)
        l.depois = l.antes;

    // An entry asked for but gone: changed by another user when it was counted.
    std::set<ChaveCampos> esperadas;
    if (opcoes.esperadas)
        esperadas.insert(opcoes.esperadas->begin(), opcoes.esperadas->end());
    // Only keys the caller expected are reported when missing. Any other key that is gone is
    // passed over without a notice.
    for (const auto &[empresa, lista] : porEmpresa)
        for (qint64 chave : lista)
            if (!linhas.count({empresa, chave}) && esperadas.count({empresa, chave})) {
                ++res.alteradosPorOutro;
                res.avisos << QStringLiteral("Lançamento %1 da empresa %2 não alterado: foi excluído por outro usuário.")
                                  .arg(chave)
                                  .arg(empresa);
            }
    // The entries the steps work on. Those left out are counted by reason, but they stay in
    // linhas, where they can hold back their transaction.
    std::vector<LinhaCampos *> escopo;
    for (auto &[k, l] : linhas) {
        if (!l.noEscopo)
            continue;
        switch (l.fora) {
        case ForaDoLote::Extemporaneo: ++res.extemporaneos; continue;
        case ForaDoLote::TipoGerado: ++res.tiposGerados; continue;
        case ForaDoLote::Filial: ++res.filiais; continue;
        case ForaDoLote::Nenhum: break;
        }
        escopo.push_back(&l);
    }
    // Holds all entries read of each transaction, also those outside the selection and those that
    // may not change. The date and book steps and deixa rely on finding the whole group here.
    std::map<qint64, std::vector<LinhaCampos *>> daTransacao;
    if (porTransacao)
        for (auto &[k, l] : linhas)
            if (l.transacao > 0)
                daTransacao[l.transacao].push_back(&l);

    ContasCampos contas(c);
    // An account of 0 passes, as it clears the side. An invalid one throws and ends the whole run,
    // unlike the steps that leave an entry out with a notice.
    auto validaConta = [&](const LinhaCampos &l, int conta, int lado) {
        if (planilha || conta == 0)
            return;
        const ContasCampos::Conta &ct = contas.conta(l.plano, conta);
        if (!ct.existe || ct.tipo == 0)
            throw ELancamento(QStringLiteral("A conta %1 %2 não existe ou é sintética no plano de contas %3 da "
                                             "empresa %4.")
                                  .arg(lado == 0 ? QStringLiteral("a débito") : QStringLiteral("a crédito"))
                                  .arg(conta)
                                  .arg(l.plano)
                                  .arg(l.empresa));
    };

    // --- the steps, in their order -----------------------------------------------------
    FlagEmpresaCampos produtorRural(c, FlagEmpresaCampos::ProdutorRural);
    // Exchanges the account of one side. It works on depois, so the credit step already sees the
    // account that the debit step put in.
    auto passoConta = [&](const std::optional<CamposLote::Conta> &x, int lado) {
        if (!x)
            return;
        for (LinhaCampos *l : escopo) {
            ValoresCampos &v = l->depois;
            int &deste = lado == 0 ? v.debito : v.credito;
            const int outro = lado == 0 ? v.credito : v.debito;
            // An absent old account means 0, so such a step fills sides that are still empty.
            if (deste != x->de.value_or(0))
                continue;
            // Keeps the entry meaningful: the new account may not equal the other side, and a side
            // may not be cleared when the other is empty. With debit 100 and credit 200, a change
            // of the debit to 200 is passed over.
            if (x->para ? outro == *x->para : outro == 0)
                continue;
            validaConta(*l, x->para.value_or(0), lado);
            // A producer's entry leaving its rural accounts loses its rural
            // row, unless the other side still moves a rural cash or bank
            // account; one entering them is pointed out for the entry screen.
            if (!planilha && produtorRural(l->empresa)) {
                // Both questions have to be asked before deste gets the new account, as deste is a
                // reference to the field itself.
                const bool eraRural = deste > 0 && contas.conta(l->plano, deste).rural;
                const bool ficaRural = x->para.value_or(0) > 0 && contas.conta(l->plano, *x->para).rural;
                if (eraRural && !ficaRural)
                    l->apagaRural = !(outro > 0 && contas.conta(l->plano, outro).rural);
                else if (!eraRural && ficaRural)
                    res.avisos << QStringLiteral("Empresa: %1. Código: %2. Deve ser adicionado/alterado o lançamento de "
                                                 "produtor rural do lançamento.")
                                      .arg(l->empresa)
                                      .arg(l->chave);
            }
            deste = x->para.value_or(0);
            int &ter = lado == 0 ? v.terD : v.terC;
            // A given participant wins over clearing. With neither, the old participant stays on
            // the new account.
            if (x->participante)
                ter = *x->participante;
            else if (x->limpaParticipante)
                ter = 0;
            if (x->alteraEmpreendimento && !planilha) {
                auto &row = v.incorp[std::size_t(lado)];
                // A pair of zeros takes the development row of this side away; any other pair
                // replaces it.
                if (x->empreendimento == 0 && x->unidade == 0)
                    row.reset();
                else
                    row = std::make_pair(x->empreendimento, x->unidade);
            }
        }
    };
    // Adds, exchanges or removes a cost centre on one side. Only splits of that side and of the
    // centre plan named in the request are looked at, and sides without an account are skipped.
    auto alteraCentroCusto = [&](const std::optional<CamposLote::CentroCusto> &x, int lado) {
        if (!x || planilha)
            return;
        for (LinhaCampos *l : escopo) {
            ValoresCampos &v = l->depois;
            const int conta = lado == 0 ? v.debito : v.credito;
            if (conta <= 0)
                continue;
            // Finds the split with this cost centre, or with a negative argument any split of the
            // side in the plan.
            auto doLado = [&](int tpcc) {
                return std::find_if(v.rateios.begin(), v.rateios.end(), [&](const RateioCampos &r) {
                    return r.debCre == lado && r.centro == x->plano && (tpcc < 0 || r.tpcc == tpcc);
                });
            };
            // The new centre is already on the side, so an exchange would leave it there twice. It
            // counts as a conflict only when the old centre is there too.
            if (x->para > 0 && doLado(x->para) != v.rateios.end()) {
                if (x->de > 0 && doLado(x->de) != v.rateios.end())
                    ++res.conflitosCentro[lado];
                continue;   // already there
            }
            // Without an old centre the step only adds, and only where the side has no split in
            // the plan yet. The new split carries the entry's full value at 100 percent.
            if (x->de == 0) {
                if (doLado(-1) != v.rateios.end())
                    continue;
                v.rateios.push_back(RateioCampos{lado, x->plano, x->para, l->valor, 100.0});
                continue;
            }
            auto it = doLado(x->de);
            if (it == v.rateios.end())
                continue;
            // Limits the step to accounts of group 3 and above. An account missing from the chart
            // has group 0 and is left alone as well.
            if (x->somenteGrupo3 && contas.conta(l->plano, conta).grupo < 3)
                continue;
            // An exchange keeps value and percentage. A removal needs the split to cover the whole
            // side, that is 100 percent or no percentage. With splits of 60 and 40, taking one
            // away would leave the side only partly divided, so the entry stays and a notice is
            // added.
            if (x->para > 0) {
                it->tpcc = x->para;
            } else if (!it->percentual || qFuzzyCompare(*it->percentual, 100.0)) {
                v.rateios.erase(it);
            } else if (*it->percentual > 0) {
                res.avisos << QStringLiteral("Lançamento não alterado pois possui rateio entre mais de um centro de custo. "
                                             "Chave lançamento: %1")
                                  .arg(l->chave);
            }
        }
        // Exchanging or adding a centre can break the order in which the splits were read.
        // Restoring it keeps the comparison of old and new lists meaningful.
        for (LinhaCampos *l : escopo)
            std::sort(l->depois.rateios.begin(), l->depois.rateios.end(), [](const RateioCampos &a, const RateioCampos &b) {
                return std::tie(a.debCre, a.centro, a.tpcc) < std::tie(b.debCre, b.centro, b.tpcc);
            });
    };
    // Changes the participant of a side that still has the named account after the account steps.
    // An entry with that account on both sides is left out, and an absent new participant clears
    // the field.
    auto alteraParticipante = [&](const std::optional<CamposLote::Participante> &x, int lado) {
        if (!x || !x->de)
            return;
        for (LinhaCampos *l : escopo) {
            ValoresCampos &v = l->depois;
            const int deste = lado == 0 ? v.debito : v.credito;
            const int outro = lado == 0 ? v.credito : v.debito;
            int &ter = lado == 0 ? v.terD : v.terC;
            if (deste != x->conta || outro == x->conta || ter != *x->de)
                continue;
            ter = x->para.value_or(0);
        }
    };
    // A change of date or book: entries outside transactions by themselves,
    // a transaction once and whole, unless one of its entries may not change.
    auto passoTransacao = [&](auto &&confere, auto &&aplica, const QString &nome) {
        std::set<qint64> feitas;
        for (LinhaCampos *l : escopo) {
            if (!confere(l->depois))
                continue;
            if (l->transacao <= 0 || planilha) {
                aplica(l->depois);
                continue;
            }
            // Marked before the group is tested, so a refused transaction gives one notice and not
            // one per entry.
            if (!feitas.insert(l->transacao).second)
                continue;
            const std::vector<LinhaCampos *> &todas = daTransacao[l->transacao];
            const bool inteira = std::all_of(todas.begin(), todas.end(),
                                             [](const LinhaCampos *o) { return o->fora == ForaDoLote::Nenhum; });
            if (!inteira) {
                res.avisos << QStringLiteral("Alteração de %1 >> A transação %2 não foi alterada: possui lançamento que "
                                             "não pode ser alterado em lote.")
                                  .arg(nome)
                                  .arg(l->transacao);
                continue;
            }
            for (LinhaCampos *o : todas)
                aplica(o->depois);
        }
    };
    // Works on the text field named by a member pointer; a limit of 0 means none. A new text that
    // is too long is not cut: the entry keeps the old one and a notice is added.
    auto passoTexto = [&](const std::optional<CamposLote::Texto> &x, QString ValoresCampos::*campo, int limite,
                          const QString &nome) {
        if (!x)
            return;
        for (LinhaCampos *l : escopo) {
            QString &valor = l->depois.*campo;
            if (!textoConfereCampos(valor, *x))
                continue;
            const QString novo = textoNovoCampos(valor, *x);
            if (limite > 0 && novo.size() > limite) {
                res.avisos << QStringLiteral("Alteração de %1 >> Lançamento %2 não alterado: o novo texto passa de %3 "
                                             "caracteres.")
                                  .arg(nome)
                                  .arg(l->chave)
                                  .arg(limite);
                continue;
            }
            valor = novo;
        }
    };

    // The order of the calls is part of the result. The participant and development steps compare
    // with the accounts set here, and the history step builds its text from the new accounts,
    // date, lot and document.
    passoConta(campos.contaDebito, 0);
    passoConta(campos.contaCredito, 1);
    alteraCentroCusto(campos.centroDebito, 0);
    alteraCentroCusto(campos.centroCredito, 1);
    alteraParticipante(campos.participanteDebito, 0);
    alteraParticipante(campos.participanteCredito, 1);
    // Without an old date there is nothing to compare with, so the step does not run.
    if (campos.data && campos.data->de) {
        const QDate de = *campos.data->de, para = campos.data->para;
        passoTransacao([&](const ValoresCampos &v) { return v.data == de; }, [&](ValoresCampos &v) { v.data = para; },
                       QStringLiteral("Data"));
    }
    passoTexto(campos.lote, &ValoresCampos::lote, tamanhoLote, QStringLiteral("Lote"));
    passoTexto(campos.complemento, &ValoresCampos::complemento_, planilha ? kTamanhoComplemento : 0, QStringLiteral("Complemento"));
    passoTexto(campos.documento, &ValoresCampos::dcto, tamanhoDocumento, QStringLiteral("Documento"));
    if (campos.historico) {
        // Created for the first entry that needs a text and then used again, so runs without
        // rebuilt complements never set it up.
        std::unique_ptr<TSubstituiAsterisco> asterisco;
        const bool refaz = campos.historicoRefazComplemento || campos.historicoPulaComplemento;
        for (LinhaCampos *l : escopo) {
            ValoresCampos &v = l->depois;
            if (v.tphi != campos.historico->de.value_or(0))
                continue;
            // An absent old history matches entries without one. The rebuilding below needs a
            // positive new history; taking the history off leaves the complement as it was.
            v.tphi = campos.historico->para;
            if (!refaz || campos.historico->para <= 0)
                continue;
            // Emptying the complement wins when both options are set.
            if (campos.historicoPulaComplemento) {
                v.complemento_.clear();
                continue;
            }
            if (!asterisco) {
                asterisco = std::make_unique<TSubstituiAsterisco>();
                asterisco->SetConnection(&c);
            }
            // The object serves many entries, so its variables are reset before the values of this
            // one go in.
            asterisco->InicializaVariaveis(false);
            if (planilha)
                asterisco->FCodPlanilha = l->empresa;
            else
                asterisco->FCodEmp = l->empresa;
            asterisco->FChave = l->chave;
            // All values but the amount and chart come from depois, so the text speaks of the
            // entry as it will be stored.
            asterisco->SetData(v.data);
            asterisco->SetDebito(v.debito);
            asterisco->SetCredito(v.credito);
            asterisco->SetParticipanteDebito(v.terD);
            asterisco->SetParticipanteCredito(v.terC);
            asterisco->SetDocumento(v.dcto);
            asterisco->SetLote(v.lote);
            asterisco->SetValor(l->valor);
            asterisco->SetPlanoContas(l->plano);
            QString novo = asterisco->GetComplementoAsterisco(planilha ? 0 : l->empresa, campos.historicoTexto,
                                                              planilha ? 0 : l->chave);
            // A rebuilt worksheet complement is cut to the column size, while a replaced text that
            // is too long is refused by passoTexto.
            if (planilha && novo.size() > kTamanhoComplemento)
                novo.truncate(kTamanhoComplemento);
            v.complemento_ = novo;
        }
    }
    // An absent old type means 0, and each entry changes by itself: this field does not have to
    // agree within a transaction.
    if (campos.tipoFCont && !planilha) {
        const int de = campos.tipoFCont->de.value_or(0);
        for (LinhaCampos *l : escopo)
            if (l->depois.fcont == de)
                l->depois.fcont = campos.tipoFCont->para;
    }
    // Unlike the FCont type, an absent or negative old book switches the step off instead of
    // meaning 0.
    if (campos.contabilizacao && campos.contabilizacao->de.value_or(-1) >= 0) {
        const int de = *campos.contabilizacao->de, para = campos.contabilizacao->para;
        passoTransacao([&](const ValoresCampos &v) { return v.contab == de; }, [&](ValoresCampos &v) { v.contab = para; },
                       QStringLiteral("contabilização"));
    }
    // Sets the flag where it still has the old value. Rules run in the order given, so a later one
    // on the same column sees the result of an earlier one.
    auto alteraFormulasRelatorio = [&](std::size_t i) {
        const std::size_t ix = std::size_t(formulaIndice[i]);
        for (LinhaCampos *l : escopo)
            if (l->depois.formulas[ix] == campos.formulas[i].de)
                l->depois.formulas[ix] = campos.formulas[i].para;
    };
    for (std::size_t i = 0; i < campos.formulas.size(); ++i)
        alteraFormulasRelatorio(i);
    // Compares the side's account after the account steps and its development pair, where a
    // missing row counts as 0/0. A change from 0/0 therefore reaches entries that have no row yet.
    auto alteraLancIncorporadoras = [&](const std::optional<CamposLote::EmpreendimentoUnidade> &x, int lado) {
        if (!x || planilha)
            return;
        for (LinhaCampos *l : escopo) {
            ValoresCampos &v = l->depois;
            if ((lado == 0 ? v.debito : v.credito) != x->conta)
                continue;
            auto &row = v.incorp[std::size_t(lado)];
            const std::pair<int, int> atual = row.value_or(std::make_pair(0, 0));
            if (atual.first != x->deEmpreendimento || atual.second != x->deUnidade)
                continue;
            row = std::make_pair(x->paraEmpreendimento, x->paraUnidade);
        }
    };
    alteraLancIncorporadoras(campos.empreendimentoDebito, 0);
    alteraLancIncorporadoras(campos.empreendimentoCredito, 1);
    // "Lançar a": entries with both sides, of a company that has the branch,
    // not yet linked.
    std::unique_ptr<TZORV_EMPRESAS_TLANCARAMGR> entreEmpresas;
    if (campos.lancarA && !planilha) {
        entreEmpresas = std::make_unique<TZORV_EMPRESAS_TLANCARAMGR>(nullptr, QString(), QString());
        entreEmpresas->SetConnection(&c);
        // Whether a company has the branch is looked up once per company; the link between
        // companies is asked per entry. A company is never taken as its own branch.
        std::map<int, bool> temFilial;
        for (LinhaCampos *l : escopo) {
            if (l->depois.debito <= 0 || l->depois.credito <= 0)
                continue;
            auto it = temFilial.find(l->empresa);
            if (it == temFilial.end())
                it = temFilial
                         .emplace(l->empresa, campos.lancarA->filial != l->empresa &&
                                                  TEmpresasMGR::getEmpresasFiliais(this, l->empresa)
                                                      .contains(campos.lancarA->filial))
                         .first;
            if (it->second && !entreEmpresas->GetLancadoEntreEmpresas(l->empresa, l->chave))
                l->lancarA = true;
        }
        if (std::none_of(escopo.begin(), escopo.end(), [](const LinhaCampos *l) { return l->lancarA; }))
            res.avisos << QStringLiteral("Alteração de Lançar a >> Não existem registros que satisfaçam as condições para "
                                         "alteração.");
    }

    // --- what may be written -----------------------------------------------------------
    // Leaving an entry of a transaction leaves the whole transaction.
    auto deixa = [&](LinhaCampos &l) {
        std::vector<LinhaCampos *> grupo{&l};
        if (porTransacao && l.transacao > 0)
            grupo = daTransacao[l.transacao];
        for (LinhaCampos *o : grupo) {
            o->depois = o->antes;
            o->lancarA = false;
        }
    };
    // Only what the user agreed to, when the count was asked first.
    if (opcoes.esperadas) {
        // An entry that would change now but was not in the agreed list goes back to its stored
        // values, together with its transaction.
        for (auto &[k, l] : linhas)
            if (l.mudou() && !esperadas.count(k))
                deixa(l);
        // A second pass, after all of those are put back, so it also reports agreed entries that
        // were undone along with an unexpected one.
        for (auto &[k, l] : linhas)
            if (esperadas.count(k) && !l.mudou()) {
                ++res.alteradosPorOutro;
                res.avisos << QStringLiteral("Lançamento %1 da empresa %2 não alterado: foi alterado por outro usuário "
                                             "depois da contagem.")
                                  .arg(l.chave)
                                  .arg(l.empresa);
            }
    }
    // Locks and archives, per company and month of every image touched.
    if (!planilha) {
        // Gathers one date range per company and month, with the accounts and participants used
        // there, so the check runs once per month and not once per entry.
        struct Mes {
            QDate inicio, fim;
            std::set<int> contas, participantes;
        };
        std::map<std::pair<int, int>, Mes> meses;
        // Called with the old and the new image, so an entry moved from March to April counts in
        // both months.
        auto soma = [&](const LinhaCampos &l, const ValoresCampos &v) {
            Mes &m = meses[{l.empresa, anoMes(v.data)}];
            if (!m.inicio.isValid() || v.data < m.inicio)
                m.inicio = v.data;
            if (!m.fim.isValid() || v.data > m.fim)
                m.fim = v.data;
            for (int conta : {v.debito, v.credito})
                if (conta)
                    m.contas.insert(conta);
            for (int t : {v.terD, v.terC})
                if (t)
                    m.participantes.insert(t);
        };
        for (const auto &[k, l] : linhas)
            if (l.mudou()) {
                soma(l, l.antes);
                soma(l, l.depois);
            }
        // Refusals are collected instead of thrown: a closed month keeps its own entries back and
        // the rest of the run goes on. AlterarLote stops at the first one.
        std::map<std::pair<int, int>, QString> recusados;
        for (const auto &[k, m] : meses) {
            VerificacaoPeriodo v;
            v.empresa = k.first;
            v.dataInicial = m.inicio;
            v.dataFinal = m.fim;
            for (int conta : m.contas)
                v.contas << conta;
            for (int t : m.participantes)
                v.participantes << t;
            const QString erro = verificaPeriodo(c, v);
            if (!erro.isEmpty())
                recusados.emplace(k, erro);
        }
        if (!recusados.empty()) {
            // The month key is year * 100 + month, so 202403 is shown as 03/2024.
            for (const auto &[k, erro] : recusados)
                res.avisos << QStringLiteral("Empresa %1, mês %2: lançamentos não alterados. %3")
                                  .arg(k.first)
                                  .arg(QStringLiteral("%1/%2").arg(k.second % 100, 2, 10, QLatin1Char('0')).arg(k.second / 100))
                                  .arg(erro);
            // Either month is enough to hold an entry back. mudou() is asked at each turn, as an
            // entry put back with its transaction no longer counts as changed.
            for (auto &[k, l] : linhas)
                if (l.mudou() && (recusados.count({l.empresa, anoMes(l.antes.data)}) ||
                                  recusados.count({l.empresa, anoMes(l.depois.data)}))) {
                    ++res.bloqueados;
                    deixa(l);
                }
        }
    }
    // A developer's months that hold the postings of a construction-progress
    // process keep their development accounts and dates: rewriting them
    // would leave the process's figures apart from the books.
    if (!planilha && hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora))
        verificaProcessosIncorp(c, campos, linhas, contas, deixa, res);

    // Taken only after every restriction has had its say. An entry whose steps cancelled each
    // other out is missing here as well, since it equals its stored values.
    std::vector<LinhaCampos *> mudadas;
    for (auto &[k, l] : linhas)
        if (l.mudou()) {
            mudadas.push_back(&l);
            res.chaves.emplace_back(k);
        }
    // A count goes through the same reading, steps and checks as a real run and stops here. Its
    // answer is in res.chaves and the notices, as alterados grows only while writing. The rollback
    // also lets go of the rows read.
    if (opcoes.somenteContar || mudadas.empty()) {
        tx.rollback();
        return res;
    }
    // Without a centre step the splits were not read before. Now only entries whose balances may
    // move need them, and they go into both images so that they do not count as changed.
    if (!planilha && !temCentros) {
        std::map<int, std::vector<qint64>> movem;
        for (const LinhaCampos *l : mudadas) {
            const ValoresCampos &a = l->antes, &d = l->depois;
            if (a.data != d.data || a.debito != d.debito || a.credito != d.credito || a.terD != d.terD ||
                a.terC != d.terC || a.contab != d.contab)
                movem[l->empresa].push_back(l->chave);
        }
        lerRateios(movem, true);
    }

    // --- writing -------------------------------------------------------------------------
    QStringList sets;
    // One account or participant step writes all four columns. Those that did not change get their
    // stored values back.
    const bool contas_ = campos.contaDebito || campos.contaCredito || campos.participanteDebito ||
                         campos.participanteCredito;
    if (contas_)
        sets << QStringLiteral("BDDEBITO = ?") << QStringLiteral("BDCODTERCEIROD = ?") << QStringLiteral("BDCREDITO = ?")
             << QStringLiteral("BDCODTERCEIROC = ?");
    if (campos.data)
        sets << QStringLiteral("BDDATA = ?");
    if (campos.lote)
        sets << QStringLiteral("BDLOTE = ?");
    // The same condition as for reading the long complements. An entry changed by another step
    // thus has its full text in memory and does not lose it when BDCOMPL is written.
    const bool complementos = campos.complemento || (campos.historico && (campos.historicoRefazComplemento ||
                                                                          campos.historicoPulaComplemento));
    if (complementos)
        sets << QStringLiteral("BDCOMPL = ?");
    if (campos.documento)
        sets << QStringLiteral("BDDCTO = ?");
    if (campos.historico)
        sets << QStringLiteral("BDCODTPHI = ?");
    if (campos.tipoFCont)
        sets << QStringLiteral("BDTIPOFCONT = ?");
    if (campos.contabilizacao)
        sets << QStringLiteral("BDCONTABILIZACAO = ?");
    for (int ix : formulaIndice)
        sets << CamposLote::ColunasFormula().at(ix) + QStringLiteral(" = ?");
    if (!planilha)
        sets << QStringLiteral("BDTIPOLAN = ?") << QStringLiteral("BDCODUSUALTERACAO = ?")
             << QStringLiteral("BDDATALANALT = ?") << QStringLiteral("BDHORALANALT = ?");
    // Stays empty when a worksheet run has no column to set; company runs always have at least the
    // type and the stamp.
    std::unique_ptr<Sql::Statement> update;
    if (!sets.isEmpty())
        update = std::make_unique<Sql::Statement>(c, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") +
                                                         sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                                         colEmpresa + QStringLiteral(" = ? AND BDCHAVE = ?"));
    // One stamp for all rows of the run; a user of 0 is stored as NULL.
    const Carimbo ca = Carimbo::agora();
    const QVariant usuario = ca.usuario > 0 ? QVariant(ca.usuario) : QVariant();
    DeltaSaldos delta;
    int feitos = 0;
    const int total = int(mudadas.size());
    QVariantList v;
    for (LinhaCampos *l : mudadas) {
        const ValoresCampos &d = l->depois;
        v.clear();
        if (contas_)
            v << zeroNuloCampos(d.debito) << zeroNuloCampos(d.terD) << zeroNuloCampos(d.credito) << zeroNuloCampos(d.terC);
        if (campos.data)
            v << Dialect::dateValue(d.data);
        if (campos.lote)
            v << vazioNuloCampos(d.lote);
        // A complement of 200 characters still fits the column. One of 250 leaves BDCOMPL NULL and
        // goes to ZORV_EMPRESAS_TLAN_COMPL below.
        const bool longo = !planilha && d.complemento_.size() > kTamanhoComplemento;
        if (complementos)
            v << (longo ? QVariant() : vazioNuloCampos(d.complemento_));
        if (campos.documento)
            v << vazioNuloCampos(d.dcto);
        if (campos.historico)
            v << zeroNuloCampos(d.tphi);
        if (campos.tipoFCont)
            v << d.fcont;
        if (campos.contabilizacao)
            v << d.contab;
        for (int ix : formulaIndice)
            v << Dialect::boolText(d.formulas[std::size_t(ix)]);
        if (!planilha)
            v << 2000 << usuario << ca.data << ca.hora;
        v << l->empresa << l->chave;
        // Comes before the UPDATE because an entry with no other change leaves the loop right
        // after. Each side that differs has its row deleted and, if a pair remains, inserted
        // again.
        if (!planilha && d.incorp != l->antes.incorp)
            for (std::size_t lado = 0; lado < 2; ++lado) {
                if (d.incorp[lado] == l->antes.incorp[lado])
                    continue;
                Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLINCORP WHERE BDCODEMP = ? AND BDCHAVE = ? AND "
                                                "BDDEBCRE = ?"))
                    .exec({l->empresa, l->chave, int(lado)});
                if (d.incorp[lado])
                    Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLINCORP (BDCODEMP, BDCHAVE, BDDEBCRE, "
                                                    "BDCODEMPREENDIMENTO, BDCODIGOUNIIMOB) VALUES (?, ?, ?, ?, ?)"))
                        .exec({l->empresa, l->chave, int(lado), zeroNuloCampos(d.incorp[lado]->first),
                               zeroNuloCampos(d.incorp[lado]->second)});
            }
        if (!l->mudouValores() || l->somenteEmpreendimento()) {
            // Only posted to the branch (below, its manager writes the entry)
            // or only its development rows: the entry keeps its stamp.
            ++res.alterados;
            continue;
        }
        // Anything but exactly one row means that the entry is gone, and the exception ends the
        // run before its commit. Only PostgreSQL locked the rows while reading, so on other
        // databases this can still happen.
        if (update && update->exec(v) != 1)
            throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 foi alterado ou excluído por outro usuário; "
                                             "atualize a consulta e repita a operação.")
                                  .arg(l->chave)
                                  .arg(l->empresa));
        // The flag was set when the account step took the entry out of its rural accounts.
        if (l->apagaRural)
            Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLPR WHERE BDCODEMP = ? AND BDCHAVE = ?"))
                .exec({l->empresa, l->chave});
        // A long text is inserted or replaced. Once the text is short, an existing long row has to
        // go, because the reader prefers it to BDCOMPL and would bring the old text back.
        if (!planilha && complementos && d.complemento_ != l->antes.complemento_) {
            if (longo)
                Sql::prepared(c, Dialect::upsert(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL"),
                                                 {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE"),
                                                  QStringLiteral("BDCOMPL")},
                                                 {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE")}))
                    .exec({l->empresa, l->chave, d.complemento_});
            else if (l->complementoLongo)
                Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = ? AND BDCHAVE = ?"))
                    .exec({l->empresa, l->chave});
        }
        // The splits of the entry are written anew as a set, so added, exchanged and removed
        // centres need no separate handling.
        if (!planilha && temCentros && !(d.rateios == l->antes.rateios)) {
            Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?"))
                .exec({l->empresa, l->chave});
            for (const RateioCampos &r : d.rateios)
                Sql::prepared(c, QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, "
                                                "BDCODTPCC, BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, ?, ?, ?)"))
                    .exec({l->empresa, r.centro, l->chave, r.debCre, r.tpcc, r.valor.raw(),
                           r.percentual ? QVariant(*r.percentual) : QVariant()});
        }
        if (!planilha) {
            // Compared as balance images and not as raw fields, so a new book code that leads to
            // the same balance book moves nothing.
            const ImagemLancamento a = imagemCampos(*l, l->antes), n = imagemCampos(*l, d);
            const bool move = a.data != n.data || a.debito != n.debito || a.credito != n.credito ||
                              a.terceiroDebito != n.terceiroDebito || a.terceiroCredito != n.terceiroCredito ||
                              a.contabilizacao != n.contabilizacao;
            if (move) {
                delta.addLancamento(a, -1);
                delta.addLancamento(n, +1);
            }
            // The splits move with the entry and also when only they changed. The old ones are
            // taken out under the old image and the new ones put in under the new image, so both
            // halves hit the keys they belong to.
            if (move || !(d.rateios == l->antes.rateios)) {
                for (const RateioCampos &r : l->antes.rateios)
                    delta.addRateio(a, ImagemRateio{r.debCre, r.centro, r.tpcc, r.valor}, -1);
                for (const RateioCampos &r : d.rateios)
                    delta.addRateio(n, ImagemRateio{r.debCre, r.centro, r.tpcc, r.valor}, +1);
            }
        }
        ++res.alterados;
        if (++feitos % kLinhasPorAvisoCampos == 0 && opcoes.progresso)
            opcoes.progresso(feitos, total);
    }
    if (opcoes.progresso && feitos % kLinhasPorAvisoCampos != 0)
        opcoes.progresso(feitos, total);
    // The differences of all entries are applied in one go, after the last row is written.
    if (!planilha)
        res.linhasSaldo = delta.aplicar(c);
    if (entreEmpresas)
        for (const LinhaCampos *l : mudadas)
            if (l->lancarA) {
                // Runs after the entry's own UPDATE, so the entry is already stored with its new
                // values when it is posted to the branch.
                entreEmpresas->SetLancamentoEntreEmpresas(l->empresa, campos.lancarA->filial, l->chave,
                                                          campos.lancarA->lado);
                // The origin tells which side went to which branch.
                Sql::prepared(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDFILIAL = ?, BDTIPOLANCFILIAL = ? WHERE "
                                                "BDCODEMP = ? AND BDCHAVE = ?"))
                    .exec({campos.lancarA->filial, campos.lancarA->lado + 1, l->empresa, l->chave});
                ++res.lancadosFilial;
            }

    // One record covers the whole run, unlike the one per company of AlterarLote. It is filed
    // under the lowest company number, or 0 for worksheets, and names all companies in its text.
    // The set cannot be empty, since a run without changes has already returned.
    if (opcoes.registrarLog) {
        QStringList linhasLog;
        if (!opcoes.processo.isEmpty())
            linhasLog << QStringLiteral("Processo: %1").arg(opcoes.processo);
        std::set<int> empresas;
        for (const LinhaCampos *l : mudadas)
            empresas.insert(l->empresa);
        QStringList listaEmpresas;
        for (int e : empresas)
            listaEmpresas << QString::number(e);
        linhasLog << QStringLiteral("%1: %2").arg(planilha ? QStringLiteral("Planilhas") : QStringLiteral("Empresas"),
                                                  listaEmpresas.join(QStringLiteral(", ")));
        linhasLog << QStringLiteral("Lançamentos alterados: %1").arg(res.alterados);
        linhasLog << linhasDosCampos(campos);
        Logger(c).log(TAcaoLog::Alteracao, tabela, planilha ? 0 : *empresas.begin(), linhasLog);
    }
    // Rows, satellites, balances, branch postings and the audit record take effect together; an
    // exception anywhere above leaves before this point.
    tx.commit();
    return res;
}

} // namespace zorv
