// The trial balance over a secondary chart: getBalanceteSecundario reworks
// the rows of the last getBalancete (over the company's chart) into rows of
// the secondary chart. The ledger's side of secondary charts lives in
// TContasPlanosMGR_Razao.cpp (the ledgers are keyed by the secondary account
// from the start); both read the mapping through
// TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.

#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/TPLANOS_TPLA_SECUNDARIOMGR.h"
#include "platform/accounting/TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Guarda.h"
#include "platform/services/Dialogs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace zorv {

namespace {

// Previous balance (debit minus credit), debits and credits.
struct Figuras {
    Currency anterior, debitos, creditos;
    // Previous 100, debits 30 and credits 50 give 80; a negative result is a credit balance.
    Currency atual() const { return anterior + debitos - creditos; }
    // Stricter than a zero current balance: debits 50 against credits 50 leave atual() at zero,
    // but the account did move.
    bool zero() const { return anterior.isZero() && debitos.isZero() && creditos.isZero(); }
    Figuras &operator+=(const Figuras &o)
    {
        anterior += o.anterior;
        debitos += o.debitos;
        creditos += o.creditos;
        return *this;
    }
};

// One block of the trial balance: the company (or consolidated companies)
// and the cost centre its rows belong to.
using ChaveBloco = std::tuple<qint64, qint64, qint64, qint64>;

// The model is the first analytic row met for the block. Every new row starts as a copy of it, so
// a column that is not overwritten later keeps that row's value.
struct Bloco {
    QVariantList modelo;                  // a row of the block: company and cost-centre columns
    std::map<int, Figuras> porSecundaria; // secondary account (as mapped) → figures
    std::map<int, int> grupo;             // secondary account → group of its first company account
};

// The level selection of the trial balance ("1,3": analytic accounts and
// the synthetic accounts of level 2; "9999" or "" everything).
struct Niveis {
    // The early returns of the constructor rely on these defaults to mean "show everything".
    bool todos = true;
    bool analiticas = true;
    QSet<int> sinteticas;

    explicit Niveis(const QString &texto)
    {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return;
        // Text that is not a number becomes 0, which matches neither the analytic position nor a
        // synthetic level and so selects nothing.
        QSet<int> posicoes;
        for (const QString &p : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
            posicoes.insert(p.trimmed().toInt());
        if (posicoes.contains(9999))
            return;
        todos = false;
        analiticas = posicoes.contains(1);
        // Position 1 is taken by the analytic accounts, so the synthetic levels are shifted by
        // one: "1,3" gives analiticas = true and sinteticas = {2}.
        for (int p : posicoes)
            if (p >= 2)
                sinteticas.insert(p - 1);
    }
    // An analytic account is shown or hidden whatever its level; the level counts for synthetic
    // accounts only.
    bool mostra(int tipo, int nivel) const { return todos || (tipo == 1 ? analiticas : sinteticas.contains(nivel)); }
};

} // namespace

// Works in place: the data set must hold the rows of the company's chart on entry and holds those
// of the secondary chart afterwards. Load the trial balance again before another call, since
// BDCODCTA would by then carry secondary codes and the mapping would be applied to the wrong
// accounts. False means an unknown chart, no rows to start from or to show, or that the user chose
// to prepare the accounts first.
bool TContasPlanosMGR::getBalanceteSecundario(int tipo, int empresa, int plano, int planoSecundario,
                                              const QString &classificacaoInicial, const QString &classificacaoFinal,
                                              const QString &niveis, const QString &texto, bool b9, QObject *valor,
                                              bool b11, bool b12, const QDate &dataFinal)
{
    Q_UNUSED(tipo);
    Q_UNUSED(texto);
    Q_UNUSED(valor);
    Q_UNUSED(b11);
    Q_UNUSED(b12);
    ClientDataSet &ds = DataSet();
    const bool temLinhas = ds.Active() && !ds.IsEmpty();
    // Without a secondary chart the rows stay untouched and the result only tells whether there
    // are any.
    if (planoSecundario <= 0)
        return temLinhas;
    if (!TPLANOS_TPLA_SECUNDARIOMGR::ExistePlano(this, planoSecundario)) {
        DlgWarOk(QStringLiteral("O plano de contas secundário ~%1~ não está cadastrado.").arg(planoSecundario));
        return false;
    }
    if (!temLinhas)
        return false;

    Connection &c = GetConnection();
    ds.First();
    // A missing company or chart is taken from the first row. The mapping is then read once, for
    // that pair, and serves all blocks, even when the rows span several companies.
    if (empresa <= 0)
        empresa = int(ds.FN("BDCODEMP").AsInteger());
    if (plano <= 0)
        plano = int(ds.FN("BDCODPLAPADRAO").AsInteger());
    const QHash<int, int> mapa = TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::Mapeamento(c, empresa, plano, planoSecundario);
    const std::vector<TPLANOS_TPLA_SECUNDARIOMGR::Conta> contas =
        TPLANOS_TPLA_SECUNDARIOMGR::Contas(c, planoSecundario, dataFinal.isValid() ? dataFinal.year() : 0);
    // Both lookups hold positions in contas, so that vector must not be reordered. If a
    // classification is repeated, the last account with it receives the sums of the accounts
    // below.
    QHash<int, std::size_t> indice;
    QHash<QString, std::size_t> porClassificacao;
    for (std::size_t i = 0; i < contas.size(); ++i) {
        indice.insert(contas[i].codigo, i);
        porClassificacao.insert(contas[i].classificacao, i);
    }

    // The analytic rows of each block, summed by the secondary account they
    // are mapped to. Synthetic, consolidated and participant rows are
    // totals of the company's chart: they are rebuilt from the analytic ones.
    const int nCampos = ds.FieldCount();
    // Gives -1 when the data set lacks the column, which poe() below takes as "skip".
    auto coluna = [&](const char *nome) {
        for (int i = 0; i < nCampos; ++i)
            if (ds.FieldDefs()[std::size_t(i)].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // The map finds a block by its key; ordemBlocos remembers the order in which blocks first
    // appeared, which the map's own sorting would lose.
    std::map<ChaveBloco, Bloco> blocos;
    std::vector<ChaveBloco> ordemBlocos;
    QSet<int> naoPreparadas;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        if (ds.FN("BDTIPOLINHA").AsInteger() != 0 || ds.FN("BDTIPCTA").AsInteger() != 1)
            continue;
        const ChaveBloco k{ds.FN("BDCODMATRIZ").AsInteger(), ds.FN("BDCODEMP").AsInteger(),
                           ds.FN("BDCODEMPFILIAL").AsInteger(), ds.FN("BDCODTPCC").AsInteger()};
        auto it = blocos.find(k);
        if (it == blocos.end()) {
            Bloco b;
            for (int i = 0; i < nCampos; ++i)
                b.modelo << ds.Fields(i).AsVariant();
            it = blocos.emplace(k, std::move(b)).first;
            ordemBlocos.push_back(k);
        }
        const Figuras f{ds.FN("BDSALDO_ANTERIOR").AsCurrency(), ds.FN("BDSALDO_DEB").AsCurrency(),
                        ds.FN("BDSALDO_CRE").AsCurrency()};
        const int conta = int(ds.FN("BDCODCTA").AsInteger());
        const int secundaria = mapa.value(conta, 0);
        // An account with no mapping, or mapped to a code absent from the secondary chart, adds
        // nothing to the result. It is reported only when it has figures, so idle accounts do not
        // raise the question below.
        if (secundaria <= 0 || !indice.contains(secundaria)) {
            if (!f.zero())
                naoPreparadas.insert(conta);
            continue;
        }
        it->second.porSecundaria[secundaria] += f;
        // Several company accounts may share one secondary account: their figures add up, while
        // emplace leaves the group set by the first of them.
        it->second.grupo.emplace(secundaria, int(ds.FN("BDGRPCTA").AsInteger()));
    }

    // With b9 set the question is skipped. A yes leaves the company's rows in place and raises the
    // flag for the caller; a no goes on without the figures of the unprepared accounts.
    if (!naoPreparadas.isEmpty() && !b9 &&
        TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::PerguntaPrepararContas(parent(), empresa, plano, planoSecundario)) {
        FClicouSimPlanoSecundario = true;
        return false;
    }

    // The range, by unique classification (the final account's descendants
    // included), and the options of the trial balance the rows came from.
    const QString clIni = classificacaoInicial.trimmed();
    const QString clFin = classificacaoFinal.trimmed();
    // With a final "1.2", the account "1.2.05" is greater as text but passes by its prefix; the
    // added point keeps "1.20" out.
    auto naFaixa = [&](const TPLANOS_TPLA_SECUNDARIOMGR::Conta &k) {
        if (!clIni.isEmpty() && k.unica < clIni)
            return false;
        return clFin.isEmpty() || k.unica <= clFin || k.unica.startsWith(clFin + QLatin1Char('.'));
    };
    const Niveis selecao(niveis);
    // With no record of a last trial balance, all three options are off.
    const bool todasContas = m_ultimoBalancete && m_ultimoBalancete->todasContas;
    const bool contasSemSaldo = m_ultimoBalancete && m_ultimoBalancete->contasSemSaldo;
    const bool alfabetica = m_ultimoBalancete && m_ultimoBalancete->ordemContas == 1;

    // Positions are sorted instead of the accounts, which keeps the lookups valid. The stable sort
    // leaves equal names in chart order.
    std::vector<std::size_t> ordem;
    for (std::size_t i = 0; i < contas.size(); ++i)
        ordem.push_back(i);
    if (alfabetica)
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](std::size_t a, std::size_t b) { return contas[a].nome.toUpper() < contas[b].nome.toUpper(); });

    const int iConta = coluna("BDCODCTA"), iCl = coluna("BDCTALON"), iClExibe = coluna("BDCTALON_EXIBE"),
              iNome = coluna("BDNOMCTA"), iApelido = coluna("BDAPECTA"), iClaNom = coluna("BDCLANOM"),
              iTipo = coluna("BDTIPCTA"), iNivel = coluna("BDNIVEL"), iGrupo = coluna("BDGRPCTA"),
              iRelacao = coluna("BDRELCTA"), iFormula = coluna("BDFORMULA"), iComp = coluna("BDCTACOMP"),
              iPart = coluna("BDPARTICIPANTE"), iTerceiro = coluna("BDCODTER"), iCpfCnpj = coluna("BDCPFCNPJTER"),
              iRaiz = coluna("BDRAIZCNPJPARTICIPANTE"), iAnt = coluna("BDSALDO_ANTERIOR"),
              iAntDeb = coluna("BDSALDO_ANT_DEB"), iAntCre = coluna("BDSALDO_ANT_CRE"), iDeb = coluna("BDSALDO_DEB"),
              iCre = coluna("BDSALDO_CRE"), iMov = coluna("BDMOVIMENTO"), iAtual = coluna("BDSALDO_ATUAL"),
              iDCAnt = coluna("BDDC_ANTERIOR"), iDCAtual = coluna("BDDC_ATUAL"), iNatureza = coluna("BDNATUREZA"),
              iUltima = coluna("BDDATAULTLAN"), iLinha = coluna("BDTIPOLINHA"), iOrdem = coluna("BDORDEM");
    auto poe = [](QVariantList &r, int i, const QVariant &v) {
        if (i >= 0)
            r[i] = v;
    };

    std::vector<QVariantList> novas;
    for (const ChaveBloco &k : ordemBlocos) {
        const Bloco &b = blocos[k];
        // Every account's figures: its own and those of the accounts under it.
        std::vector<Figuras> figuras(contas.size());
        std::vector<int> grupos(contas.size(), -1);
        // Visited by ascending secondary code, so a synthetic account takes its group from the
        // lowest-coded account under it that has rows in the block.
        for (const auto &[secundaria, f] : b.porSecundaria) {
            const std::size_t i = indice.value(secundaria);
            const int grupo = b.grupo.at(secundaria);
            const QString &cl = contas[i].classificacao;
            auto soma = [&](std::size_t j) {
                figuras[j] += f;
                if (grupos[j] < 0)
                    grupos[j] = grupo;
            };
            soma(i);
            // Climbs by cutting at each point: "1.1.02" adds to "1.1", then to "1". A level
            // missing from the chart is skipped and the climb goes on. Stopping at p > 0 matters,
            // because a start of -1 would make lastIndexOf search from the end again.
            for (qsizetype p = cl.lastIndexOf(QLatin1Char('.')); p > 0; p = cl.lastIndexOf(QLatin1Char('.'), p - 1)) {
                const auto acima = porClassificacao.constFind(cl.left(p));
                if (acima != porClassificacao.constEnd() && *acima != i)
                    soma(*acima);
            }
        }
        for (std::size_t i : ordem) {
            const TPLANOS_TPLA_SECUNDARIOMGR::Conta &ct = contas[i];
            // Range and levels only hide rows. The sums are already made, so a visible synthetic
            // account still includes accounts that are not listed.
            if (!naFaixa(ct) || !selecao.mostra(ct.tipo == 1 ? 1 : 0, ct.nivel))
                continue;
            const Figuras &f = figuras[i];
            // An account with debits 50, credits 50 and no previous balance ends at zero: it needs
            // contasSemSaldo to appear. One without any figures needs todasContas.
            const bool mantem = todasContas || !f.atual().isZero() || (contasSemSaldo && !f.zero());
            if (!mantem)
                continue;
            // Accounts that received no figures still hold -1 here and are given group 0.
            const int grupo = std::max(grupos[i], 0);
            QVariantList r = b.modelo;
            poe(r, iConta, ct.codigo);
            poe(r, iCl, ct.classificacao);
            poe(r, iClExibe, ct.classificacao);
            poe(r, iNome, ct.nome);
            // Columns that describe the company's own account are cleared or reset here and below;
            // otherwise the model row's nickname, formula or participant would show up on every
            // secondary account.
            poe(r, iApelido, QVariant());
            poe(r, iClaNom, ct.nome.toUpper() + QLatin1Char(' ') + ct.classificacao);
            poe(r, iTipo, ct.tipo == 1 ? 1 : 0);
            poe(r, iNivel, ct.nivel);
            poe(r, iGrupo, grupo);
            poe(r, iRelacao, QVariant());
            poe(r, iFormula, QVariant());
            poe(r, iComp, QStringLiteral("FALSE"));
            poe(r, iPart, 0);
            poe(r, iTerceiro, 0);
            poe(r, iCpfCnpj, QVariant());
            poe(r, iRaiz, QVariant());
            const Currency atual = f.atual();
            poe(r, iAnt, QVariant::fromValue(f.anterior));
            // The signed balance is split into two unsigned columns: -80 gives 0 on the debit side
            // and 80 on the credit side.
            poe(r, iAntDeb, QVariant::fromValue(f.anterior.isPositive() ? f.anterior : Currency()));
            poe(r, iAntCre, QVariant::fromValue(f.anterior.isNegative() ? -f.anterior : Currency()));
            poe(r, iDeb, QVariant::fromValue(f.debitos));
            poe(r, iCre, QVariant::fromValue(f.creditos));
            poe(r, iMov, QVariant::fromValue(f.debitos - f.creditos));
            poe(r, iAtual, QVariant::fromValue(atual));
            poe(r, iDCAnt, letraDC(f.anterior));
            poe(r, iDCAtual, letraDC(atual));
            poe(r, iNatureza, grupo >= 1 && grupo <= 3 ? QStringLiteral("C") : QStringLiteral("D"));
            poe(r, iUltima, QVariant());
            poe(r, iLinha, 0);
            // The control characters sort below points, digits and letters when compared by code:
            // "1.1" comes before "1.1.01", and in alphabetical order a name comes before a longer
            // one that begins with it.
            poe(r, iOrdem, (alfabetica ? ct.nome.toUpper() + QChar(1) + ct.classificacao : ct.classificacao) + QChar(2));
            novas.push_back(std::move(r));
        }
    }

    // The index is dropped while the rows are replaced, then restored, so its fields must be saved
    // before they are cleared.
    const QString indiceCampos = ds.IndexFieldNames();
    ds.DisableControls();
    {
        auto habilita = aoSair([&] { ds.EnableControls(); });
        ds.SetIndexFieldNames(QString());
        ds.EmptyDataSet();
        for (const QVariantList &r : novas)
            ds.AppendRecord(r);
        ds.SetIndexFieldNames(indiceCampos);
    }
    ds.First();
    // False here means that range, levels and options left no row; the company's rows are gone by
    // then.
    return !ds.IsEmpty();
}

} // namespace zorv
